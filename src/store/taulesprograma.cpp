#include "store/taulesprograma.h"
#include "store/nomsesquema.h"

namespace store {

namespace {

struct TaulaPrograma {
    const char *nom;
    const char *creacio;
    const char *indexos[2];
    // The fewest values a row may hold: the columns the table was first made with, where later
    // ones were added to it in place, so that the rows it held then keep fewer values (0: every
    // column, the table having been made again with its rows whenever a column was added).
    int valorsMinims = 0;
};

const TaulaPrograma Taules[] = {
    // The marks a scorer stored on an exercise not accepted yet.
    {"Correccions", "Create table if not exists Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                    "Columna TEXT COLLATE JET NOT NULL, IdGim INTEGER)",
     {"Create unique index if not exists CorreccionsClau on Correccions (IdGim, Aparell, Columna) where IdGim is not null",
      "Create unique index if not exists CorreccionsNum on Correccions (Num, Aparell, Columna) where IdGim is null"}},
    // The phones' marks a failed pass left owed (a fetch of every mark) of whichever service is
    // polled: an earlier version's debts, and those whose service cannot be told.
    {"NotesPendents", "Create table if not exists NotesPendents (Competicio TEXT COLLATE JET NOT NULL PRIMARY KEY, "
                      "Fallits INTEGER NOT NULL DEFAULT 0, Saldats INTEGER NOT NULL DEFAULT 0)",
     {}},
    // The same, owed of one service (its canonical address).
    {"NotesPendentsServei", "Create table if not exists NotesPendentsServei (Competicio TEXT COLLATE JET NOT NULL, "
                            "Servei TEXT NOT NULL, Fallits INTEGER NOT NULL DEFAULT 0, Saldats INTEGER NOT NULL DEFAULT 0, "
                            "primary key (Competicio, Servei))",
     {}},
    // The windows polling the phones' marks, each noted while it polls, with the service it polls
    // (its canonical address). Servei is last, so rows of a table from before it keep their shape.
    {"NotesEnCurs", "Create table if not exists NotesEnCurs (Nota TEXT NOT NULL PRIMARY KEY, "
                    "Competicio TEXT COLLATE JET NOT NULL, Ordinador TEXT, Login TEXT, Proces TEXT, Servei TEXT)",
     {},
     2},
    // Which participant each bib the phones know stands for; Servei, the service whose confirmed
    // export made the route (its canonical address; empty: a record taken made it, or an earlier
    // version). Servei is last, so rows of a table from before it keep their shape.
    {"RutesMobils", "Create table if not exists RutesMobils (Id INTEGER PRIMARY KEY, "
                    "Competicio TEXT COLLATE JET NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                    "Dorsal INTEGER, Vigent INTEGER NOT NULL DEFAULT 0, Exportacio TEXT, IdGim INTEGER, "
                    "DubteFins INTEGER, DubteBase TEXT, DubteMarca TEXT, DubteServei TEXT, Servei TEXT NOT NULL DEFAULT '')",
     {"Create index if not exists RutesMobilsNum on RutesMobils (Competicio, Num, Aparell)",
      "Create index if not exists RutesMobilsDorsal on RutesMobils (Dorsal)"}},
    // The phones' marks taken, and by which of those; Servei, the service that gave the record (its
    // canonical address: a new service numbers its records afresh), empty for a record an earlier
    // version noted. Servei is last, so rows of a table from before it keep their shape.
    {"NotesMobilsPreses", "Create table if not exists NotesMobilsPreses (Competicio TEXT COLLATE JET NOT NULL, "
                          "Id INTEGER NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, "
                          "Valor TEXT NOT NULL, Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, "
                          "Servei TEXT NOT NULL DEFAULT '', "
                          "primary key (Competicio, Servei, Id, Num, Aparell, Funcio, Valor))",
     {"Create index if not exists NotesMobilsPresesRuta on NotesMobilsPreses (Ruta)",
      "Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"}},
};

// The entry of the table named taula (as the engine compares names); null for none.
const TaulaPrograma *taulaPrograma(const QString &taula)
{
    for (const TaulaPrograma &t : Taules)
        if (mateixNom(taula, QLatin1String(t.nom)))
            return &t;
    return nullptr;
}

}  // namespace

QStringList taulesPrograma()
{
    QStringList out;
    for (const TaulaPrograma &t : Taules)
        out << QString::fromLatin1(t.nom);
    return out;
}

QString creacioTaulaPrograma(const QString &taula)
{
    const TaulaPrograma *t = taulaPrograma(taula);
    return t ? QString::fromLatin1(t->creacio) : QString();
}

struct TaulaAnterior {
    const char *creacio;
    int valorsMinims;  // as TaulaPrograma's
};

const TaulaAnterior Anteriors[] = {
    // The phones' marks taken, and the windows polling them, before they named their service.
    {"Create table if not exists NotesMobilsPreses (Competicio TEXT COLLATE JET NOT NULL, "
     "Id INTEGER NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, "
     "Valor TEXT NOT NULL, Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, "
     "primary key (Competicio, Id, Num, Aparell, Funcio, Valor))",
     0},
    {"Create table if not exists NotesEnCurs (Nota TEXT NOT NULL PRIMARY KEY, "
     "Competicio TEXT COLLATE JET NOT NULL, Ordinador TEXT, Login TEXT, Proces TEXT)",
     2},
    // The routes and the scorers' corrections before they named the participant by her key.
    {"Create table if not exists RutesMobils (Id INTEGER PRIMARY KEY, "
     "Competicio TEXT COLLATE JET NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
     "Dorsal INTEGER, Vigent INTEGER NOT NULL DEFAULT 0, Exportacio TEXT)",
     0},
    {"Create table if not exists Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
     "Columna TEXT COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))",
     0},
    // The routes with the key and the doubt added in place, before they named their service.
    {"Create table if not exists RutesMobils (Id INTEGER PRIMARY KEY, "
     "Competicio TEXT COLLATE JET NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
     "Dorsal INTEGER, Vigent INTEGER NOT NULL DEFAULT 0, Exportacio TEXT, IdGim INTEGER, "
     "DubteFins INTEGER, DubteBase TEXT, DubteMarca TEXT, DubteServei TEXT)",
     7},
};

QStringList creacionsAnteriorsPrograma()
{
    QStringList out;
    for (const TaulaAnterior &t : Anteriors)
        out << QString::fromLatin1(t.creacio);
    return out;
}

int valorsMinimsPrograma(const QString &creacio)
{
    for (const TaulaPrograma &t : Taules)
        if (creacio == QLatin1String(t.creacio))
            return t.valorsMinims;
    for (const TaulaAnterior &t : Anteriors)
        if (creacio == QLatin1String(t.creacio))
            return t.valorsMinims;
    return 0;
}

QStringList indexosTaulaPrograma(const QString &taula)
{
    QStringList out;
    if (const TaulaPrograma *t = taulaPrograma(taula))
        for (const char *index : t->indexos)
            if (index)
                out << QString::fromLatin1(index);
    return out;
}

}  // namespace store
