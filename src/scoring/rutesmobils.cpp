#include "scoring/rutesmobils.h"

#include <QCryptographicHash>
#include <QPair>
#include <QSet>
#include <QUuid>
#include <optional>

#include "store/database.h"

namespace scoring {

namespace {

const QString TaulaRutes = QStringLiteral("RutesMobils");

// A route: the participant (by her bib now, null once she is gone) that a bib the phones know
// meant on an apparatus. In force (Vigent), pending while its export waits for the service
// (Exportacio, the export's mark), or out of force and kept only for the records taken by it.
void crearTaulesRutes(store::Database &db)
{
    db.execute(QStringLiteral("Create table if not exists RutesMobils (Id INTEGER PRIMARY KEY, "
                              "Competicio TEXT COLLATE JET NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                              "Dorsal INTEGER, Vigent INTEGER NOT NULL DEFAULT 0, Exportacio TEXT)"));
    db.execute(QStringLiteral("Create index if not exists RutesMobilsNum on RutesMobils (Competicio, Num, Aparell)"));
    db.execute(QStringLiteral("Create index if not exists RutesMobilsDorsal on RutesMobils (Dorsal)"));
    db.execute(QStringLiteral("Create table if not exists NotesMobilsPreses (Competicio TEXT COLLATE JET NOT NULL, "
                              "Id INTEGER NOT NULL, Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, "
                              "Valor TEXT NOT NULL, Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, "
                              "primary key (Competicio, Id, Num, Aparell, Funcio, Valor))"));
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesRuta on NotesMobilsPreses (Ruta)"));
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"));
}

// Where a route leads: to the participant under her bib, or nowhere.
void seguirRuta(RutaMobil &out, const QVariant &dorsal)
{
    if (dorsal.isNull()) {
        out.tipus = RutaMobil::Perduda;
        return;
    }
    out.tipus = RutaMobil::Participant;
    out.dorsal = dorsal.toLongLong();
}

// A record's value as its note keeps it: as the phone sent it when short (every judge's mark is), a
// longer one as a digest of fixed size, which no value kept as sent can be, so that a note takes
// the same room whatever the value.
constexpr int ValorNotatMax = 32;
QString valorNotat(const QString &valor)
{
    if (valor.size() <= ValorNotatMax)
        return valor;
    return QLatin1Char('#') + QString::fromLatin1(QCryptographicHash::hash(valor.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The record's key, for a note looked for: a note made before values were kept short holds a long
// value as it came, so both forms are looked for ("Valor in (?, ?)").
QVariantList clauRegistre(const QString &competicio, const RegistreMobil &r)
{
    return {competicio, r.id, r.num, r.aparell, r.funcio, valorNotat(r.valor), r.valor};
}

}  // namespace

bool taulesRutesMobils(store::Database &db)
{
    return db.scalar(QStringLiteral("Select count(*) from sqlite_master where type = 'table' and "
                                    "lower(name) in ('rutesmobils', 'notesmobilspreses')"))
               .toInt() == 2;
}

RutaMobil rutaRegistreMobil(store::Database &db, const QString &competicio, const RegistreMobil &r, bool taules)
{
    RutaMobil out;
    out.dorsal = r.num;
    out.taules = taules;
    // Two reads a record: this runs for every record of every pass.
    if (!taules)
        return out;
    // Taken before: the way it went then.
    const QList<QVariantList> presa = db.rows(
        QStringLiteral("Select p.Ruta, p.Dita, r.Dorsal from NotesMobilsPreses p left join RutesMobils r on r.Id = p.Ruta "
                       "where p.Competicio = ? and p.Id = ? and p.Num = ? and p.Aparell = ? and p.Funcio = ? and p.Valor in (?, ?)"),
        clauRegistre(competicio, r));
    if (!presa.isEmpty()) {
        out.presa = true;
        out.ruta = presa.first().value(0).toLongLong();
        out.dita = presa.first().value(1).toInt() != 0;
        seguirRuta(out, presa.first().value(2));
        return out;
    }
    // The route in force for the bib on the apparatus. Without one, a bib of the phones' list means
    // one participant on every apparatus: the one its routes on the other apparatus follow; when they
    // lead to different ones, she cannot be told.
    const QList<QVariantList> rutes =
        db.rows(QStringLiteral("Select Id, Dorsal, Aparell from RutesMobils where Competicio = ? and Num = ? and Vigent <> 0"),
                {competicio, r.num});
    for (const QVariantList &ruta : rutes)
        if (ruta.value(2).toInt() == r.aparell) {
            out.ruta = ruta.value(0).toLongLong();
            seguirRuta(out, ruta.value(1));
            return out;
        }
    if (rutes.isEmpty())
        return out;
    const QVariant dorsal = rutes.first().value(1);
    for (const QVariantList &ruta : rutes)
        if (ruta.value(1).isNull() != dorsal.isNull() || ruta.value(1).toLongLong() != dorsal.toLongLong()) {
            out.tipus = RutaMobil::Perduda;
            return out;
        }
    seguirRuta(out, dorsal);
    return out;
}

void anotarRegistreMobil(store::Database &db, const QString &competicio, const RegistreMobil &r, const RutaMobil &ruta)
{
    const bool perduda = ruta.tipus == RutaMobil::Perduda;
    std::optional<store::Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    if (ruta.presa) {
        if (perduda && !ruta.dita)
            db.execute(QStringLiteral("Update NotesMobilsPreses set Dita = 1 where Competicio = ? and Id = ? and Num = ? "
                                      "and Aparell = ? and Funcio = ? and Valor in (?, ?)"),
                       clauRegistre(competicio, r));
        if (tx)
            tx->commit();
        return;
    }
    if (!ruta.taules)
        crearTaulesRutes(db);
    qint64 id = ruta.ruta;
    if (id == 0) {
        db.execute(QStringLiteral("Insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent) values (?, ?, ?, ?, 1)"),
                   {competicio, r.num, r.aparell, perduda ? QVariant() : QVariant(ruta.dorsal)});
        id = db.lastInsertRowId();
    }
    db.execute(QStringLiteral("Insert or ignore into NotesMobilsPreses (Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {competicio, r.id, r.num, r.aparell, r.funcio, valorNotat(r.valor), id, perduda ? 1 : 0});
    if (tx)
        tx->commit();
}

QVector<qint64> dorsalsRutesMobils(store::Database &db, const QString &competicio)
{
    QVector<qint64> out;
    if (!db.hasTable(TaulaRutes))
        return out;
    for (const QVariantList &r : db.rows(QStringLiteral("Select distinct Num from RutesMobils where Competicio = ?"), {competicio}))
        out << r.value(0).toLongLong();
    return out;
}

int registresMobilsPresos(store::Database &db, const QString &competicio, qint64 num, int aparell)
{
    if (!db.hasTable(QStringLiteral("NotesMobilsPreses")))
        return 0;
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"));
    return db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses where Competicio = ? and Num = ? and Aparell = ?"),
                     {competicio, num, aparell})
        .toInt();
}

ClausPreses clausRegistresMobilsPresos(store::Database &db, const QString &competicio, qint64 num, int aparell)
{
    ClausPreses out;
    if (!db.hasTable(QStringLiteral("NotesMobilsPreses")))
        return out;
    // Through the index of the bib and apparatus: the key's own index, which holds every column
    // read here, would go through every record of the competition.
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"));
    for (const QVariantList &r : db.rows(QStringLiteral("Select Id, Funcio, Valor from NotesMobilsPreses indexed by "
                                                        "NotesMobilsPresesNum where Competicio = ? and Num = ? and Aparell = ?"),
                                         {competicio, num, aparell}))
        out.insert(ClauPresa{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

bool registreMobilEntre(const ClausPreses &claus, const RegistreMobil &r)
{
    return claus.contains(ClauPresa{r.id, r.funcio, valorNotat(r.valor)}) ||
           (r.valor.size() > ValorNotatMax && claus.contains(ClauPresa{r.id, r.funcio, r.valor}));
}

QString prepararRutesExportades(store::Database &db, const QString &competicio, const QVector<ExerciciExportat> &exercicis)
{
    const QString marca = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store::Transaction tx(db);
    crearTaulesRutes(db);
    // An export whose answer never came, or that this computer did not live to confirm.
    db.execute(QStringLiteral("Delete from RutesMobils where Competicio = ? and Exportacio is not null"), {competicio});
    for (const ExerciciExportat &e : exercicis) {
        const bool seva = db.scalar(QStringLiteral("Select count(*) from Rot where Num = ? and Aparell = ? and Nom is ? and "
                                                   "Categoria is ?"),
                                    {e.num, e.aparell, e.nom, e.categoria})
                              .toInt() > 0;
        db.execute(QStringLiteral("Insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, Exportacio) "
                                  "values (?, ?, ?, ?, 0, ?)"),
                   {competicio, e.num, e.aparell, seva ? QVariant(e.num) : QVariant(), marca});
    }
    tx.commit();
    return marca;
}

void confirmarRutesExportades(store::Database &db, const QString &competicio, const QString &exportacio)
{
    store::Transaction tx(db);
    crearTaulesRutes(db);
    // Sent again to the participant it follows: the route in force stays, with the records taken by it.
    db.execute(QStringLiteral("Delete from RutesMobils where Exportacio = ? and Competicio = ? and Dorsal is not null and "
                              "exists (Select * from RutesMobils v where v.Competicio = RutesMobils.Competicio and "
                              "v.Num = RutesMobils.Num and v.Aparell = RutesMobils.Aparell and v.Vigent <> 0 and "
                              "v.Dorsal = RutesMobils.Dorsal)"),
               {exportacio, competicio});
    db.execute(QStringLiteral("Update RutesMobils set Vigent = 0 where Vigent <> 0 and exists (Select * from RutesMobils p "
                              "where p.Exportacio = ? and p.Competicio = RutesMobils.Competicio and p.Num = RutesMobils.Num "
                              "and p.Aparell = RutesMobils.Aparell)"),
               {exportacio});
    db.execute(QStringLiteral("Update RutesMobils set Vigent = 1, Exportacio = null where Exportacio = ?"), {exportacio});
    // A route out of force that no record was taken by is of no further use.
    db.execute(QStringLiteral("Delete from RutesMobils where Vigent = 0 and Exportacio is null and not exists "
                              "(Select * from NotesMobilsPreses p where p.Ruta = RutesMobils.Id)"));
    tx.commit();
}

void descartarRutesExportades(store::Database &db, const QString &exportacio)
{
    if (!db.hasTable(TaulaRutes))
        return;
    db.execute(QStringLiteral("Delete from RutesMobils where Exportacio = ?"), {exportacio});
}

void oblidarRutesMobils(store::Database &db, const QString &competicio)
{
    if (!db.hasTable(TaulaRutes))
        return;
    store::Transaction tx(db);
    crearTaulesRutes(db);
    db.execute(QStringLiteral("Delete from NotesMobilsPreses where Competicio = ?"), {competicio});
    db.execute(QStringLiteral("Delete from RutesMobils where Competicio = ?"), {competicio});
    tx.commit();
}

void seguirRutesMobils(store::Database &db, const QHash<qint64, qint64> &nous)
{
    if (nous.isEmpty() || !db.hasTable(TaulaRutes))
        return;
    store::Transaction tx(db);
    // Every route that moves is read first and then written by its row, so that a bib moving onto
    // one that moves away in the same call never takes the other's routes.
    QList<QPair<qint64, qint64>> mogudes;
    for (const QVariantList &r : db.rows(QStringLiteral("Select Id, Dorsal from RutesMobils where Dorsal is not null")))
        if (nous.contains(r.value(1).toLongLong()))
            mogudes << qMakePair(r.value(0).toLongLong(), nous.value(r.value(1).toLongLong()));
    for (const auto &[id, dorsal] : mogudes)
        db.execute(QStringLiteral("Update RutesMobils set Dorsal = ? where Id = ?"), {dorsal, id});
    tx.commit();
}

void perdreRutesMobilsDelDorsal(store::Database &db, qint64 dorsal)
{
    if (!db.hasTable(TaulaRutes))
        return;
    db.execute(QStringLiteral("Update RutesMobils set Dorsal = null where Dorsal = ?"), {dorsal});
}

}  // namespace scoring
