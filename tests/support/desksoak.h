#pragma once

// Two scoring desks and the judges' phones on one shared competition file, each desk in a process
// of its own, for as many steps or as long as asked. Desk 1 is the control computer: between its
// desk steps it runs the import of phone marks, every so many passes a reply is lost (cut short)
// and the next pass fetches every mark again, keeping the scorers' stored corrections; a complete
// exercise is accepted on its desk. Both desks look exercises up at random, type and store
// corrections, accept, follow exercises accepted elsewhere, answer the question about a result
// accepted elsewhere at random, now and then mark an exercise not to score, and their computers'
// lists change bibs under them: a bib changed, a bib given to another gymnast or to a namesake
// (same name and category, another licence, or no licence and every field the same), the list
// renumbered, the order of passage saved, a gymnast deleted (and a newcomer added, on a new bib or
// on hers and her apparatus, now and then one who agrees in every field with a gymnast without a
// licence), each followed by that computer's desk as its window follows it; desk 1 also starts
// accepted exercises over now and then (a new round of marks), so that the run keeps exercises open.
//
// Every participant carries a tag of the harness's own (gim.free3, never read by the program), and
// every check finds her by it, never by fields two participants may share. Triggers on the file (a test's own,
// never the program's) note every state an accepted row takes and every change of an accepted
// row's result; each desk's own connection notes every change its own writes make to a row. The
// checks:
// 1. No accepted result changes unless a desk that changed it was asked (and answered to replace
//    it) or had loaded the row as it stands.
// 2. A mark typed on a desk ends on the row of the gymnast whose exercise it loaded, or is named
//    to the scorer (or asked about), or is still pending on her strip; no write of a desk (a mark,
//    an acceptance, a do-not-score) changes another gymnast's row.
// 3. An acceptance stores the total the strip showed when the scorer validated (unless the scorer
//    was asked), and a validation of pending marks that accepts nothing says why.
// 4. Every accepted row's participant shows its total in the list (an open one shows none), and
//    every state an accepted row took has the totals its marks give; no re-fetch of the phones'
//    marks wrote over a correction noted when it checked the exercise.
//
// The desk's own words are counted by kind; any other message fails the run.
//
// Shared by the bounded run of the scoring tests and the long run of the benchmarks.

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "common/messages.h"
#include "network/notesmobil.h"
#include "scoring/correccions.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "scoring/totals.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/passosllista.h"

namespace testsupport::soak {

inline const char *const MarquesRot[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL", "PANALT", "PANALO"};
inline const char *const TotalsRot[] = {"TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};

// The place of a mark column ("D1" ... "PANALO") among MarquesRot (the order of the strip's boxes).
inline int indexMarca(const QString &columna)
{
    for (int i = 0; i < int(std::size(MarquesRot)); ++i)
        if (columna == QLatin1String(MarquesRot[i]))
            return i;
    return -1;
}

inline QString columnesFila()
{
    QStringList c{QStringLiteral("Num")};
    for (const char *m : MarquesRot)
        c << QString::fromLatin1(m);
    for (const char *t : TotalsRot)
        c << QString::fromLatin1(t);
    c << QStringLiteral("NoPuntuar");
    return c.join(QStringLiteral(", "));
}

// A newcomer added from bib `dorsal` on apparatus 1 (her name, category and licence; or, with a
// `model` bib, agreeing in every field with that participant, who has no licence) and tagged: the
// tag goes to the bib the list gave her, which is not the one asked for when a participant without
// an exercise on apparatus 1 holds that. Returns that bib (-1: nobody added, nobody tagged).
inline qint64 nouvingudaEtiquetada(store::Database &db, qint64 dorsal, const QString &nom, const QString &categoria, qint64 llicencia,
                                   qint64 model, const QString &etiqueta)
{
    const qint64 donat = model != 0 ? testsupport::passos::afegirIgual(db, dorsal, model, {1})
                                    : testsupport::passos::afegir(db, dorsal, nom, categoria, llicencia, {1});
    if (donat >= 0)
        db.execute(QStringLiteral("update gim set free3 = ? where Dorsal = ?"), {etiqueta, donat});
    return donat;
}

// The label the desk's messages name a mark column's box by ("E4" -> "E - 2").
inline QString etiquetaMarca(const QString &columna)
{
    return scoring::etiquetaCamp(scoring::Camp(indexMarca(columna)));
}

// The tag of the participant holding a bib, in a trigger's words.
inline QString etiquetaDeNum()
{
    return QStringLiteral("(select free3 from gim where Dorsal = new.Num)");
}

// The competition: `participants` gymnasts on apparatus 1, each tagged by her first bib ("T10"),
// every second one a namesake of the one before: her name and category with another licence, or,
// every other pair, no licence and every field the same; no marks, two D and four E judges, and the
// test's triggers.
inline void prepararFitxer(const QString &path, int participants)
{
    testsupport::FixtureSpec spec;
    spec.individuals = participants;
    spec.apparatusPerIndividual = 1;
    spec.withMarks = false;
    testsupport::buildCompetition(path, spec);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("delete from Jutges"));
    for (const char *j : {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"})
        db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"), {QString::fromLatin1(j)});
    db.execute(QStringLiteral("update gim set free3 = 'T' || Dorsal"));
    for (int d = 11; d < 10 + participants; d += 2) {
        if (d % 4 == 3) {
            db.execute(QStringLiteral("update gim set Licencia = null where Dorsal = ?"), {d - 1});
            db.execute(QStringLiteral("update gim set (Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, "
                                      "NoEquip) = (select Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, "
                                      "Conjunt, NoEquip from gim where Dorsal = ?) where Dorsal = ?"),
                       {d - 1, d});
        } else {
            const QVariantList a = db.rows(QStringLiteral("select Cognoms, Categoria from gim where Dorsal = ?"), {d - 1}).first();
            db.execute(QStringLiteral("update gim set Cognoms = ?, Categoria = ? where Dorsal = ?"), a + QVariantList{d});
        }
        db.execute(QStringLiteral("update Rot set (Nom, Club, Categoria, Grup) = (select Cognoms, Club, Categoria, Grup from gim "
                                  "where Dorsal = Rot.Num) where Num = ?"),
                   {d});
    }
    QStringList nous, tipus, canvis;
    for (const QString &c : columnesFila().split(QStringLiteral(", "))) {
        nous << QStringLiteral("new.") + c;
        tipus << c + QStringLiteral(" TEXT");
    }
    for (const char *m : MarquesRot)
        canvis << QStringLiteral("old.%1 IS NOT new.%1").arg(QString::fromLatin1(m));
    canvis << QStringLiteral("old.TOTAL IS NOT new.TOTAL");
    db.execute(QStringLiteral("CREATE TABLE SoakAcceptades (Seq INTEGER PRIMARY KEY AUTOINCREMENT, ") + tipus.join(QStringLiteral(", ")) +
               QStringLiteral(")"));
    db.execute(QStringLiteral("CREATE TRIGGER SoakAcceptada AFTER UPDATE ON Rot WHEN new.Control = 1 BEGIN "
                              "INSERT INTO SoakAcceptades (") +
               columnesFila() + QStringLiteral(") VALUES (") + nous.join(QStringLiteral(", ")) + QStringLiteral("); END"));
    db.execute(QStringLiteral("CREATE TABLE SoakSubstitucions (Etiqueta TEXT, Num INTEGER, Abans TEXT, Despres TEXT)"));
    db.execute(QStringLiteral("CREATE TRIGGER SoakSubstitucio AFTER UPDATE ON Rot WHEN old.Control = 1 AND new.Control = 1 AND (") +
               canvis.join(QStringLiteral(" OR ")) + QStringLiteral(") BEGIN INSERT INTO SoakSubstitucions VALUES (") + etiquetaDeNum() +
               QStringLiteral(", new.Num, old.TOTAL, new.TOTAL); END"));
}

// The rows of apparatus 1 with their participant's tag and mark in the list, as one reading of the
// file: the columns of columnesFila(), then Control, the tag and the list's mark.
inline QList<QVariantList> filesAmbLlista(store::Database &db)
{
    QStringList cols;
    for (const QString &c : columnesFila().split(QStringLiteral(", ")))
        cols << QStringLiteral("r.") + c;
    store::Transaction tx(db, false);
    QList<QVariantList> files = db.rows(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
                                        QStringLiteral(", r.Control, g.free3, g.Corda from Rot r join gim g on g.Dorsal = r.Num "
                                                       "where r.Aparell = 1"));
    tx.commit();
    return files;
}

// Every participant whose list's mark is not her exercise's accepted TOTAL (none when it is open).
inline QStringList llistaSenseElTotal(store::Database &db)
{
    QStringList out;
    for (const QVariantList &f : filesAmbLlista(db)) {
        const bool acceptada = f.at(f.size() - 3).toInt() == 1;
        const QString llista = f.at(f.size() - 1).toString();
        const QString total = acceptada ? f.at(1 + int(std::size(MarquesRot)) + 6).toString() : QString();
        if (llista != total)
            out << QStringLiteral("%1 (bib %2): the list shows %3, the accepted total is %4")
                       .arg(f.at(f.size() - 2).toString())
                       .arg(f.at(0).toInt())
                       .arg(llista, total);
    }
    return out;
}

// What one desk process counts; printed as "fig <name> <value>" lines.
struct Xifres {
    QMap<QString, qint64> n;
    void operator()(const char *nom, qint64 d = 1) { n[QString::fromLatin1(nom)] += d; }
};

// One desk process. Prints "ok <tag>" for every "replace" answer, "falta <text>" for every
// check that failed on its own steps, "trepitjada ..." for a phone mark written over a noted
// correction, the figures, and ends with 0 (anything else: the run failed).
inline int estacio(const QString &path, int qui, int participants, int passos, qint64 duradaMs, quint32 llavor)
{
    store::Database db = store::Database::open(path);
    scoring::Opcions opcions;
    opcions.totals = scoring::OpcionsTotals::de(10, 10, false);
    scoring::EntornFix entorn(db, opcions, scoring::ComptarJutges(db));
    QRandomGenerator rng(llavor * 7919u + quint32(qui));
    Xifres xifres;
    const auto falta = [&](const QString &text) {
        printf("falta %s\n", qPrintable(text));
        xifres("faltes");
    };
    struct Finestra : scoring::DeskUi {
        QRandomGenerator *rng = nullptr;
        Xifres *xifres = nullptr;
        std::function<QString()> etiqueta;  // the tag of the participant the strip is on
        QStringList dits;      // the texts shown since the harness last looked
        bool preguntat = false;  // the question about a result accepted elsewhere was asked since then
        bool substituir = false;  // and answered to replace it
        int missatge(scoring::Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override
        {
            dits << QString(text).replace(QChar(QChar::Nbsp), QLatin1Char(' ')).remove(QChar(0x2060));  // a named mark's blanks
            const auto conte = [&text](int code) { return text.contains(common::Missatge(code, 1)); };
            if (conte(1115) && conte(1116)) {
                (*xifres)("preguntes");
                preguntat = true;
                if (rng->bounded(2) == 0)
                    return scoring::BotoCancel;
                (*xifres)("substitucions");
                substituir = true;
                printf("ok %s\n", qPrintable(etiqueta()));
                return scoring::BotoOk;
            }
            if (conte(1141))
                (*xifres)("abandonades");
            else if (conte(1115))
                (*xifres)("noPuntuarsSobreAcceptades");  // the toggle found the exercise accepted elsewhere
            else if (conte(1192))
                (*xifres)("notesNoDesadesDites");  // the desk left an exercise accepted elsewhere
            else if (conte(1193))
                (*xifres)("validacionsSenseTotal");
            else if (conte(1203))
                (*xifres)("totalsCanviatsDits");  // marks came in under the strip: shown, validated again
            else if (conte(1196))
                (*xifres)("exercicisSeguits");  // its gymnast's bib changed elsewhere: followed
            else if (conte(1200))
                (*xifres)("exercicisDeixats");  // its gymnast no longer holds the bib: left
            else if (conte(243))
                (*xifres)("dorsalsDesapareguts");  // a bib looked up just as the other computer took it away
            else {
                (*xifres)("altresMissatges");
                fprintf(stderr, "message: %s\n", qPrintable(text));
            }
            return DeskUi::missatge(icona, titol, text, botons, perDefecte);
        }
    } finestra;
    scoring::DeskEngine desk(entorn);
    finestra.rng = &rng;
    finestra.xifres = &xifres;
    // The tag of the participant the desk's strip stands for: the row holding her key now ("" when
    // no row does).
    const auto etiquetaDelDesk = [&]() -> QString {
        if (!desk.teExercici())
            return QString();
        try {
            return db.scalar(QStringLiteral("select free3 from gim where IdGim = ?"), {desk.gimnasta().clau}).toString();
        } catch (const store::StoreError &) {
            return QStringLiteral("?");
        }
    };
    finestra.etiqueta = etiquetaDelDesk;
    desk.setUi(&finestra);
    desk.v().ConvertDeduccio = false;
    desk.v().RegistreVisible = true;
    desk.v().XarxaPC = true;
    int acceptacions = 0;
    desk.hooks().llistaFilaCanviada = [&](int) {
        xifres("acceptacions");
        ++acceptacions;
    };

    // Every row this desk's own writes touch in the order of passage, as written (this connection's
    // writes only; a later step of the other computer may change the row again).
    {
        QStringList cols{QStringLiteral("Etiqueta TEXT"), QStringLiteral("Num INTEGER")}, valors{etiquetaDeNum(), QStringLiteral("new.Num")};
        for (const char *c : MarquesRot) {
            cols << QString::fromLatin1(c) + QStringLiteral(" TEXT");
            valors << QStringLiteral("new.") + QString::fromLatin1(c);
        }
        for (const char *c : {"TOTAL", "Control", "NoPuntuar"}) {
            cols << QString::fromLatin1(c) + QStringLiteral(" TEXT");
            valors << QStringLiteral("new.") + QString::fromLatin1(c);
        }
        // What the row held before, when it was accepted and stays so with other marks or total.
        QStringList canvis{QStringLiteral("old.TOTAL IS NOT new.TOTAL")};
        for (const char *m : MarquesRot)
            canvis << QStringLiteral("old.%1 IS NOT new.%1").arg(QString::fromLatin1(m));
        cols << QStringLiteral("Substituida INTEGER");
        valors << QStringLiteral("old.Control = 1 AND new.Control = 1 AND (") + canvis.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        for (const char *c : MarquesRot) {
            cols << QStringLiteral("Abans") + QString::fromLatin1(c) + QStringLiteral(" TEXT");
            valors << QStringLiteral("old.") + QString::fromLatin1(c);
        }
        cols << QStringLiteral("AbansTOTAL TEXT");
        valors << QStringLiteral("old.TOTAL");
        db.execute(QStringLiteral("CREATE TEMP TABLE SoakEscrites (") + cols.join(QStringLiteral(", ")) + QStringLiteral(")"));
        db.execute(QStringLiteral("CREATE TEMP TRIGGER SoakEscrita AFTER UPDATE ON main.Rot BEGIN INSERT INTO SoakEscrites VALUES (") +
                   valors.join(QStringLiteral(", ")) + QStringLiteral("); END"));
    }
    const int colTotal = 2 + int(std::size(MarquesRot));
    const int colSubstituida = colTotal + 3;  // true (not 0), then the marks and the total the row held before
    const auto escrites = [&] {
        QList<QVariantList> r;
        try {
            r = db.rows(QStringLiteral("select * from SoakEscrites"));
            db.execute(QStringLiteral("delete from SoakEscrites"));
        } catch (const store::StoreError &) {
            // the file was busy: this desk's writes are read at the next look
        }
        return r;
    };

    // The marks typed on the strip and not yet stored or named: (column, mark), for the participant
    // the strip stands for.
    QList<QPair<QString, QString>> pendents;
    // One of the desk's actions, checked: what it wrote, what it said, what stays pending.
    const auto accio = [&](const char *nom, bool valida, const std::function<void()> &fer) {
        // The writes since the last action are the harness's own (a list step, a new round, the
        // phones' marks): none of them changes an accepted result.
        for (const QVariantList &e : escrites())
            if (e.value(colSubstituida).toInt() != 0)
                falta(QStringLiteral("a write outside the desk's actions replaced the accepted result of %1 (bib %2) with %3, "
                                     "before %4")
                          .arg(e.value(0).toString())
                          .arg(e.value(1).toLongLong())
                          .arg(e.value(colTotal).toString(), QString::fromLatin1(nom)));
        const QString etiqueta = etiquetaDelDesk();
        const qint64 clau = desk.teExercici() ? desk.gimnasta().clau : 0;
        const QString mostrat = desk.valor(scoring::CampTOTAL);
        const bool pendent = desk.teExercici() && desk.v().ExerciciModificat == 1;
        const scoring::FilaExercici carregada = desk.exercici();  // what the desk counts as loaded
        const bool carregadaAcceptada = desk.teExercici() && carregada.control == 1;
        finestra.dits.clear();
        finestra.preguntat = false;
        finestra.substituir = false;
        const int acceptadesAbans = acceptacions;
        fer();
        const QList<QVariantList> fetes = escrites();
        xifres("escritesComprovades", fetes.size());
        const QString dit = finestra.dits.join(QLatin1Char('\n'));
        bool totalMostrat = true;
        for (const QVariantList &e : fetes) {
            if (e.value(0).toString() != etiqueta || etiqueta.isEmpty())
                falta(QStringLiteral("%1 wrote on %2 (bib %3), the desk stood for %4")
                          .arg(QString::fromLatin1(nom), e.value(0).toString())
                          .arg(e.value(1).toLongLong())
                          .arg(etiqueta.isEmpty() ? QStringLiteral("nobody in the file") : etiqueta));
            else if (valida && e.value(colTotal + 1).toInt() == 1 && e.value(colTotal).toString() != mostrat)
                totalMostrat = false;
            if (e.value(colSubstituida).toInt() == 0 || finestra.substituir)
                continue;
            // An accepted result changed: only by the desk that loaded it as it stood.
            bool comCarregada = carregadaAcceptada && e.value(1).toInt() == carregada.num;
            for (int c = 0; c < int(std::size(MarquesRot)) && comCarregada; ++c)
                comCarregada = e.value(colSubstituida + 1 + c).toString() == carregada.valors[c];
            const QString abans = e.value(colSubstituida + 1 + int(std::size(MarquesRot))).toString();
            if (!comCarregada || abans != carregada.valors[scoring::CampTOTAL])
                falta(QStringLiteral("%1 replaced the accepted result of %2 (bib %3), %4 -> %5, without the question (the desk "
                                     "had loaded bib %6, %7, total %8)")
                          .arg(QString::fromLatin1(nom), e.value(0).toString())
                          .arg(e.value(1).toLongLong())
                          .arg(abans, e.value(colTotal).toString())
                          .arg(carregada.num)
                          .arg(carregadaAcceptada ? QStringLiteral("accepted") : QStringLiteral("open"), carregada.valors[scoring::CampTOTAL]));
        }
        if (!totalMostrat && !finestra.preguntat)
            falta(QStringLiteral("%1 accepted a total the strip did not show (%2), %3").arg(QString::fromLatin1(nom), mostrat, etiqueta));
        // Outside a lookup (which leaves the exercise wherever her bib went), the desk lets her
        // exercise go only once no row holds her key with it: a key never comes back, so she is
        // still without it now.
        if (clau != 0 && !QByteArray(nom).startsWith("the lookup") && dit.contains(common::Missatge(1200, 1))) {
            int seus = 0;
            try {
                seus = db.scalar(QStringLiteral("select count(*) from gim g join Rot r on r.Num = g.Dorsal and r.Aparell = 1 "
                                                "where g.IdGim = ?"),
                                 {clau})
                           .toInt();
            } catch (const store::StoreError &) {
            }
            if (seus > 0)
                falta(QStringLiteral("%1 let the exercise of %2 go as no longer hers while she holds it (said: %3)")
                          .arg(QString::fromLatin1(nom), etiqueta, QString(dit).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        if (valida && pendent && acceptacions == acceptadesAbans && finestra.dits.isEmpty())
            falta(QStringLiteral("%1 accepted nothing and said nothing, %2").arg(QString::fromLatin1(nom), etiqueta));
        const bool alSeu = desk.teExercici() && clau != 0 && desk.gimnasta().clau == clau;
        // What her row holds now in a mark column ("" when she has no exercise on apparatus 1).
        const auto alSeuFitxer = [&](const QString &columna) {
            try {
                return db.scalar(QStringLiteral("select r.[%1] from gim g join Rot r on r.Num = g.Dorsal and r.Aparell = 1 "
                                                "where g.IdGim = ?")
                                     .arg(columna),
                                 {clau})
                    .toString();
            } catch (const store::StoreError &) {
                return QString();
            }
        };
        QList<QPair<QString, QString>> queden;
        for (const auto &[columna, marca] : pendents) {
            const int c = indexMarca(columna);
            bool desada = false;
            for (const QVariantList &e : fetes)
                desada = desada || (e.value(0).toString() == etiqueta && !etiqueta.isEmpty() && e.value(2 + c).toString() == marca);
            if (desada || dit.contains(etiquetaMarca(columna) + QLatin1Char(' ') + marca) || finestra.preguntat)
                continue;
            // Her row holds the mark already (another computer stored the same): nothing lost.
            if (clau != 0 && alSeuFitxer(columna) == marca)
                continue;
            if (alSeu && desk.valor(scoring::Camp(c)) == marca) {
                queden << qMakePair(columna, marca);  // still on her strip, for a later store or naming
                continue;
            }
            falta(QStringLiteral("%1 lost the typed mark %2 %3 of %4 without a word (the desk then on %5, bib %6, "
                                 "showing %7, pending %8; %9 writes; said: %10)")
                      .arg(QString::fromLatin1(nom), columna, marca, etiqueta, etiquetaDelDesk())
                      .arg(desk.teExercici() ? desk.exercici().num : 0)
                      .arg(desk.valor(scoring::Camp(c)))
                      .arg(desk.v().ExerciciModificat)
                      .arg(fetes.size())
                      .arg(QString(dit).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        pendents = alSeu ? queden : QList<QPair<QString, QString>>();
    };

    // The bibs of the order of passage now.
    const auto dorsals = [&] {
        QList<int> out;
        try {
            for (const QVariantList &r : db.rows(QStringLiteral("select Num from Rot where Aparell = 1 and Num is not null order by Num")))
                out << r.value(0).toInt();
        } catch (const store::StoreError &) {
        }
        return out;
    };
    const auto algun = [&](const QList<int> &d) { return d.isEmpty() ? 0 : d.at(int(rng.bounded(int(d.size())))); };

    const auto buscar = [&](int dorsal) {
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        return desk.teExercici() && desk.exercici().num == dorsal;
    };
    const auto teclejar = [&](int caixa, const QString &text) {
        const scoring::Caixa c = caixa < 4 ? scoring::Caixa{scoring::Caixa::D, caixa} : scoring::Caixa{scoring::Caixa::E, caixa - 4};
        const int camp = int(scoring::campDeCaixa(c));
        const QString columna = QString::fromLatin1(MarquesRot[camp]);
        const QString abans = desk.valor(scoring::Camp(camp));
        desk.entrarCaixa(c);
        desk.setText(c, text);
        desk.sortirCaixa(c);
        const QString ara = desk.valor(scoring::Camp(camp));
        if (!desk.teExercici() || ara == abans)
            return;
        for (int i = 0; i < pendents.size(); ++i)
            if (pendents.at(i).first == columna)
                pendents.removeAt(i--);
        // A mark typed back to what her row holds needs no store.
        QString alFitxer;
        try {
            alFitxer = db.scalar(QStringLiteral("select [%1] from Rot where Num = ? and Aparell = 1").arg(columna), {desk.exercici().num})
                           .toString();
        } catch (const store::StoreError &) {
        }
        if (ara != alFitxer)
            pendents << qMakePair(columna, ara);
    };
    // A mark a judge or a scorer gives: D 3.000-6.900, E 7.000-9.900.
    const auto marca = [&](bool d) {
        return QStringLiteral("%1.%2").arg(d ? 3 + rng.bounded(4) : 7 + rng.bounded(3)).arg(rng.bounded(10) * 100, 3, 10, QLatin1Char('0'));
    };

    // This computer's list (or its order of passage) changes bibs, then its desk follows, as the
    // window makes it follow.
    qint64 novaLlicencia = qint64(qui) * 1000000;
    int nouvingudes = 0;
    const auto pasDeLlista = [&] {
        // Each step is one write of the file, its bibs read inside it: the other computer's steps
        // fall between two steps, never inside one (a bib chosen as free is still free, a
        // newcomer is placed under the bib she was given, an order of passage is saved as read).
        try {
            store::Transaction tx(db);
            const QList<int> d = dorsals();
            if (d.size() < 4)
                return;
            const int a = algun(d);
            const int lliure = d.last() + 1 + int(rng.bounded(5));
            // A newcomer, one in four a namesake of a gymnast in the list (her name and category),
            // one in four agreeing in every field with a gymnast without a licence, so that the
            // list keeps namesakes whatever it deleted; each with a tag of her own. Deletions thin
            // out the gymnasts without a licence at random and may leave none: the first newcomer
            // of each desk agrees with one of them, so that a run always holds such a newcomer (the
            // run's first newcomer finds all but one of those the file began with).
            const auto nouvinguda = [&](int dorsal) {
                const qint64 llicencia = ++novaLlicencia;
                QString nom = QStringLiteral("NOVA %1, Gimnasta").arg(llicencia);
                QString categoria = testsupport::fixtureCategory(0, testsupport::FixtureSpec());
                const int tria = nouvingudes == 0 ? 0 : rng.bounded(4);
                QList<int> sense;  // the gymnasts without a licence
                if (tria == 0)
                    for (const QVariantList &r : db.rows(QStringLiteral("select Dorsal from gim where Licencia is null and Dorsal <> ?"),
                                                         {dorsal}))
                        sense << r.value(0).toInt();
                const QList<QVariantList> h =
                    tria == 1 ? db.rows(QStringLiteral("select Cognoms, Categoria from gim where Dorsal = ?"), {algun(d)})
                              : QList<QVariantList>();
                if (!sense.isEmpty())
                    xifres("nouvingudesIguals");
                if (!h.isEmpty()) {
                    nom = h.first().value(0).toString();
                    categoria = h.first().value(1).toString();
                }
                nouvingudaEtiquetada(db, dorsal, nom, categoria, llicencia, sense.isEmpty() ? 0 : algun(sense),
                                     QStringLiteral("N%1.%2").arg(qui).arg(++nouvingudes));
            };
            const char *fet = nullptr;
            switch (rng.bounded(9)) {
            case 0:
            case 1:
                testsupport::passos::canviarDorsal(db, a, lliure);
                fet = "llistaDorsalsCanviats";
                break;
            case 2:
                testsupport::passos::donarDorsal(db, a, lliure, algun(d));
                fet = "llistaDorsalsDonats";
                break;
            case 3: {
                // A namesake takes her bib.
                const QList<QVariantList> h = db.rows(QStringLiteral(
                    "select a.Dorsal, b.Dorsal from gim a join gim b on a.Cognoms = b.Cognoms and a.Categoria = b.Categoria and "
                    "a.Dorsal <> b.Dorsal"));
                if (h.isEmpty())
                    return;
                const QVariantList &p = h.at(int(rng.bounded(int(h.size()))));
                testsupport::passos::donarDorsal(db, p.value(0).toInt(), lliure, p.value(1).toInt());
                fet = "llistaDorsalsDonatsAHomonimes";
                break;
            }
            case 4:
                testsupport::passos::renumerar(db, rng.bounded(2) ? QStringLiteral("Cognoms desc") : QStringLiteral("Cognoms asc"));
                fet = "llistaRenumeracions";
                break;
            case 5:
                testsupport::passos::desarOrdre(db);
                fet = "ordresDePasDesats";
                break;
            case 6:
                testsupport::passos::esborrar(db, a);
                nouvinguda(lliure);
                fet = "llistaEsborrades";
                break;
            default:
                // Deleted, and a newcomer on her bib and apparatus.
                testsupport::passos::esborrar(db, a);
                nouvinguda(a);
                fet = "llistaEsborradesINouvingudes";
                break;
            }
            tx.commit();
            xifres(fet);
        } catch (const store::StoreError &) {
            xifres("passosDeLlistaFallits");  // the file was busy: the step did not happen
            return;
        }
        escrites();
        accio("the follow of the list's change", false, [&] { desk.seguirExercici(); });
    };

    // The phones, on the control computer.
    const QStringList funcions{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("E1"),
                               QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4")};
    QString enviades;  // every record the service has given out (what a fetch of every mark returns)
    int registre = 0;
    bool pendentsTelefon = false;
    const auto passada = [&](int num) {
        network::OpcionsImportacio o;
        o.jutges = entorn.jutges();
        o.convertDeduccio = false;
        o.notaMaximaE = 10;
        o.xarxaMobil = 2;
        QString text;
        const bool represa = pendentsTelefon;
        if (represa) {
            text = enviades;
            xifres("represes");
        } else {
            const QList<int> d = dorsals();
            for (int i = 0, n = 1 + rng.bounded(3); i < n && !d.isEmpty(); ++i) {
                const QString f = funcions.at(rng.bounded(funcions.size()));
                text += QStringLiteral("%1\t%2\t1\t%3\t%4\t0|").arg(++registre).arg(algun(d)).arg(f, marca(f.startsWith(QLatin1Char('D'))));
                xifres("marquesTelefon");
            }
            enviades += text;
            if (num % 12 == 11) {
                // The reply is cut short: the service counts these marks as sent.
                pendentsTelefon = true;
                xifres("respostesTallades");
                return;
            }
        }
        pendentsTelefon = false;
        o.conservarCorreccions = represa;
        network::EntornImportacio e;
        QList<QStringList> vistes;  // the corrections each written record's exercise had at its check
        e.abansDEscriure = [&](int dorsal, int aparell) { vistes << scoring::correccionsDesades(db, dorsal, aparell); };
        if (represa)
            e.corregidaAlTaulell = [&](int dorsal, int aparell, const QString &columna) {
                return desk.columnesCorregides(dorsal, aparell).contains(columna);
            };
        e.acceptar = [&](int dorsal, int aparell) {
            Q_UNUSED(aparell);
            bool trobat = false;
            accio("the lookup of a complete exercise", false, [&] { trobat = buscar(dorsal); });
            if (!trobat)
                return;
            desk.recalcularTotals();
            accio("the acceptance of a complete exercise", true, [&] {
                desk.v().ForcarAcceptacio = true;
                desk.AcceptarExercici();
                desk.v().ForcarAcceptacio = false;
            });
            xifres("acceptacionsAutomatiques");
        };
        const network::LecturaNotes lectura = network::llegirNotes(text);
        QVector<network::ResultatNota> r;
        try {
            r = network::IMPORTARNOTESSERVICEWEB(db, text, o, e);
        } catch (const store::StoreError &err) {
            // The file was busy: the next pass fetches every mark again.
            pendentsTelefon = true;
            xifres("passadesFallides");
            return;
        }
        int v = 0;
        for (int i = 0; i < r.size(); ++i) {
            // Only the records that reached the check of their exercise noted what it held.
            if (r.at(i) != network::ResultatNota::Escrita && r.at(i) != network::ResultatNota::MassaGran &&
                r.at(i) != network::ResultatNota::Corregida && r.at(i) != network::ResultatNota::Tancada)
                continue;
            const QStringList vista = vistes.value(v++);
            if (r.at(i) == network::ResultatNota::Corregida)
                xifres("correccionsConservades");
            // The column the judge's mark went to: the second of the two D judges has D3, the second
            // to fourth of the four E judges E3 to E5.
            const network::NotaMobil &nota = lectura.notes.at(i);
            QString columna = nota.funcio;
            if (columna.startsWith(QLatin1Char('D')))
                columna = QStringLiteral("D%1").arg(scoring::caixaJutgeD(columna.mid(1).toInt(), o.jutges.numD(nota.aparell)) + 1);
            else if (columna.startsWith(QLatin1Char('E')))
                columna = QStringLiteral("E%1").arg(scoring::caixaJutgeE(columna.mid(1).toInt(), o.jutges.numE(nota.aparell)) + 1);
            if (represa && r.at(i) == network::ResultatNota::Escrita && vista.contains(columna)) {
                printf("trepitjada %d %s\n", lectura.notes.at(i).dorsal, qPrintable(lectura.notes.at(i).funcio));
                xifres("correccionsTrepitjades");
            }
        }
    };

    // A new round of an exercise, so that the run keeps exercises open: its row and the
    // participant's mark emptied, as before any mark (the harness's own write, not a desk's).
    const auto novaRonda = [&](int dorsal) {
        QStringList buides;
        for (const char *m : MarquesRot)
            buides << QStringLiteral("[%1] = null").arg(QString::fromLatin1(m));
        for (const char *t : TotalsRot)
            buides << QStringLiteral("[%1] = null").arg(QString::fromLatin1(t));
        store::Transaction tx(db);
        if (db.execute(QStringLiteral("update Rot set ") + buides.join(QStringLiteral(", ")) +
                           QStringLiteral(", Control = 0, NoPuntuar = 0, NumCon = null where Num = ? and Aparell = 1 and Control = 1"),
                       {dorsal}) == 0)
            return;
        db.execute(QStringLiteral("update gim set Corda = null where Dorsal = ?"), {dorsal});
        scoring::oblidarCorreccions(db, dorsal, 1);
        tx.commit();
        xifres("novesRondes");
    };

    QElapsedTimer rellotge;
    rellotge.start();
    int pas = 0;
    for (; (passos <= 0 || pas < passos) && (duradaMs <= 0 || rellotge.elapsed() < duradaMs); ++pas) {
        if (qui == 1 && rng.bounded(3) == 0) {
            try {
                novaRonda(algun(dorsals()));
            } catch (const store::StoreError &) {
            }
            escrites();
        }
        if (pas % 16 == 0) {
            // The list's marks and the totals, as the file holds them between any two writes.
            try {
                for (const QString &f : llistaSenseElTotal(db))
                    falta(QStringLiteral("during the run, ") + f);
                xifres("llistesComprovades");
            } catch (const store::StoreError &) {
            }
        }
        if (rng.bounded(8) == 0)
            pasDeLlista();  // with the exercise of the step before still on the strip
        const int dorsal = algun(dorsals());
        bool trobat = false;
        accio("the lookup (leaving the exercise)", false, [&] { trobat = buscar(dorsal); });
        if (!trobat) {
            xifres("exercicisNoTrobats");  // taken away by the other computer in the meantime
            continue;
        }
        // The control computer's polling pass comes while the exercise is on its strip (a complete
        // exercise of the pass is loaded there and accepted, and the scorer looks the exercise up
        // again).
        if (qui == 1 && rng.bounded(2) == 0) {
            passada(pas);
            escrites();
            pendents.clear();  // nothing is typed yet
            if ((!desk.teExercici() || desk.exercici().num != dorsal) && !buscar(dorsal))
                continue;
            escrites();
        }
        if (desk.exercici().control == 1) {
            // The follow of an exercise accepted elsewhere: loaded and accepted here without asking.
            if (rng.bounded(4) == 0) {
                accio("the follow of an acceptance", true, [&] {
                    desk.v().ForcarAcceptacio = true;
                    desk.AcceptarExercici();
                    desk.v().ForcarAcceptacio = false;
                });
                xifres("seguiments");
            }
            continue;
        }
        const int quina = rng.bounded(20);
        if (quina < 12 && rng.bounded(2) == 0) {
            // A correction typed on the strip, in a judge's box it shows (the two D judges' boxes 1
            // and 3, the four E judges' artistry 1 and execution 1 to 3).
            const int caixa = rng.bounded(2) == 0 ? 2 * int(rng.bounded(2)) : 4 + scoring::caixaJutgeE(1 + int(rng.bounded(4)), 4);
            teclejar(caixa, marca(caixa < 4));
            xifres("correccionsTeclejades");
        }
        if (rng.bounded(6) == 0)
            pasDeLlista();  // with marks typed on the strip
        if (!desk.teExercici())
            continue;
        if (quina < 6) {
            accio("the timer's store", false, [&] { desk.escriureNotes(); });
            xifres("desades");
        } else if (quina < 12) {
            accio("a validation", true, [&] { desk.AcceptarExercici(); });
            xifres("validacions");
        } else if (quina == 12 && desk.v().ExerciciModificat == 0 && desk.valor(scoring::CampTOTAL).isEmpty()) {
            accio("the do-not-score toggle", false, [&] { desk.TbAceptar_ButtonClick(17); });
            xifres("noPuntuar");
        }
        // Otherwise the next lookup leaves the exercise as it stands.
    }
    xifres("passos", pas);
    for (auto it = xifres.n.cbegin(); it != xifres.n.cend(); ++it)
        printf("fig %s %lld\n", qPrintable(it.key()), it.value());
    fflush(stdout);
    return 0;
}

// The outcome of a run: the figures summed over the desks and what went wrong.
struct Resultat {
    QMap<QString, qint64> xifres;
    QStringList faltes;
};

// Reads what the desk processes printed and checks the file.
inline Resultat comprovar(const QString &path, const QList<QByteArray> &sortides)
{
    Resultat r;
    QMap<QString, int> permeses;  // replace answers per tag
    for (const QByteArray &s : sortides)
        for (const QByteArray &l : s.split('\n')) {
            const QList<QByteArray> p = l.trimmed().split(' ');
            if (p.value(0) == "ok")
                ++permeses[QString::fromLatin1(p.value(1))];
            else if (p.value(0) == "fig")
                r.xifres[QString::fromLatin1(p.value(1))] += p.value(2).toLongLong();
            else if (p.value(0) == "falta")
                r.faltes << QString::fromLatin1(l.trimmed().mid(6));
            else if (p.value(0) == "trepitjada")
                r.faltes << QStringLiteral("phone mark written over a stored correction: bib %1 %2")
                                .arg(QString::fromLatin1(p.value(1)), QString::fromLatin1(p.value(2)));
        }
    store::Database db = store::Database::open(path);
    const scoring::OpcionsTotals o = scoring::OpcionsTotals::de(10, 10, false);
    const int marques = int(std::size(MarquesRot));
    const auto incoherent = [&](const QVariantList &f) {
        if (f.at(1 + marques + int(std::size(TotalsRot))).toInt() != 0)
            return QString();  // accepted as not scored: no total
        const QStringList esperats = scoring::calcularTotals(scoring::casellesDeFila(f, 1), o).enOrdre();
        for (int i = 0; i < esperats.size(); ++i)
            if (f.at(1 + marques + i).toString() != esperats.at(i))
                return QStringLiteral("bib %1: %2 %3, its marks give %4")
                    .arg(f.at(0).toInt())
                    .arg(QString::fromLatin1(TotalsRot[i]), f.at(1 + marques + i).toString(), esperats.at(i));
        return QString();
    };
    qint64 estats = 0;
    for (const QVariantList &f : db.rows(QStringLiteral("select ") + columnesFila() + QStringLiteral(" from SoakAcceptades order by Seq"))) {
        ++estats;
        const QString e = incoherent(f);
        if (!e.isEmpty())
            r.faltes << QStringLiteral("accepted row with totals its marks do not give (state %1): ").arg(estats) + e;
    }
    r.xifres[QStringLiteral("estatsAcceptatsComprovats")] = estats;
    QMap<QString, int> substitucions;
    for (const QVariantList &f : db.rows(QStringLiteral("select Etiqueta, Num, Abans, Despres from SoakSubstitucions")))
        if (++substitucions[f.at(0).toString()] > permeses.value(f.at(0).toString()))
            r.faltes << QStringLiteral("accepted result replaced without the question: %1 (bib %2), %3 -> %4")
                            .arg(f.at(0).toString())
                            .arg(f.at(1).toInt())
                            .arg(f.at(2).toString(), f.at(3).toString());
    r.xifres[QStringLiteral("resultatsSubstituits")] = db.scalar(QStringLiteral("select count(*) from SoakSubstitucions")).toLongLong();
    qint64 acceptades = 0;
    for (const QVariantList &f : filesAmbLlista(db)) {
        if (f.at(f.size() - 3).toInt() == 1) {
            ++acceptades;
            const QString e = incoherent(f);
            if (!e.isEmpty())
                r.faltes << QStringLiteral("accepted row at the end: ") + e;
        }
    }
    r.faltes << llistaSenseElTotal(db);
    r.xifres[QStringLiteral("filesAcceptadesAlFinal")] = acceptades;
    if (r.xifres.value(QStringLiteral("altresMissatges")) > 0)
        r.faltes << QStringLiteral("%1 unexpected messages").arg(r.xifres.value(QStringLiteral("altresMissatges")));
    return r;
}

}  // namespace testsupport::soak
