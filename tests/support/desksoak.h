#pragma once

// Two scoring desks and the judges' phones on one shared competition file, each desk in a process
// of its own, for as many steps or as long as asked. Desk 1 is the control computer: between its
// desk steps it runs the import of phone marks, every so many passes a reply is lost (cut short)
// and the next pass fetches every mark again, keeping the scorers' stored corrections; a complete
// exercise is accepted on its desk. Both desks look exercises up at random, type and store
// corrections, accept, follow exercises accepted elsewhere, and answer the question about a result
// accepted elsewhere at random; desk 1 also starts accepted exercises over now and then (a new round
// of marks), so that the run keeps exercises open.
//
// Triggers on the file (a test's own, never the program's) note every state an accepted row takes
// and every change of an accepted row's result. After the run: every noted state of an accepted
// row has the totals its marks give, every change of an accepted result follows a scorer's "replace"
// answer on that exercise, no pass wrote a phone mark over a correction noted when it checked the
// exercise, and every accepted row's participant shows its total.
//
// The desk's own words are counted: the typed marks it names when it leaves an exercise accepted
// elsewhere, and a validation with no total; any other message fails the run.
//
// Shared by the bounded run of the scoring tests and the long run of the benchmarks.

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

#include "common/messages.h"
#include "network/notesmobil.h"
#include "scoring/correccions.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "scoring/totals.h"
#include "store/database.h"
#include "support/fixture.h"

namespace testsupport::soak {

inline const char *const MarquesRot[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL", "PANALT", "PANALO"};
inline const char *const TotalsRot[] = {"TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};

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

// The competition: `participants` gymnasts on apparatus 1, no marks, two D and four E judges, and
// the test's triggers.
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
    db.execute(QStringLiteral("CREATE TABLE SoakSubstitucions (Num INTEGER, Abans TEXT, Despres TEXT)"));
    db.execute(QStringLiteral("CREATE TRIGGER SoakSubstitucio AFTER UPDATE ON Rot WHEN old.Control = 1 AND new.Control = 1 AND (") +
               canvis.join(QStringLiteral(" OR ")) +
               QStringLiteral(") BEGIN INSERT INTO SoakSubstitucions VALUES (new.Num, old.TOTAL, new.TOTAL); END"));
}

// What one desk process counts; printed as "fig <name> <value>" lines.
struct Xifres {
    QMap<QString, qint64> n;
    void operator()(const char *nom, qint64 d = 1) { n[QString::fromLatin1(nom)] += d; }
};

// One desk process. Prints "ok <bib>" for every "replace" answer, "trepitjada ..." for a phone mark
// written over a noted correction, the figures, and ends with 0 (anything else: the run failed).
inline int estacio(const QString &path, int qui, int participants, int passos, qint64 duradaMs, quint32 llavor)
{
    store::Database db = store::Database::open(path);
    scoring::Opcions opcions;
    opcions.totals = scoring::OpcionsTotals::de(10, 10, false);
    scoring::EntornFix entorn(db, opcions, scoring::ComptarJutges(db));
    QRandomGenerator rng(llavor * 7919u + quint32(qui));
    Xifres xifres;
    int dorsalActual = 0;
    struct Finestra : scoring::DeskUi {
        QRandomGenerator *rng = nullptr;
        Xifres *xifres = nullptr;
        int *dorsal = nullptr;
        int missatge(scoring::Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override
        {
            if (text.contains(common::Missatge(1115, 1))) {
                (*xifres)("preguntes");
                if (rng->bounded(2) == 0)
                    return scoring::BotoCancel;
                (*xifres)("substitucions");
                printf("ok %d\n", *dorsal);
                return scoring::BotoOk;
            }
            if (text.contains(common::Missatge(1141, 1)))
                (*xifres)("abandonades");
            else if (text.contains(common::Missatge(1192, 1)))
                (*xifres)("notesNoDesadesDites");  // the desk left an exercise accepted elsewhere
            else if (text.contains(common::Missatge(1193, 1)))
                (*xifres)("validacionsSenseTotal");
            else if (text.contains(common::Missatge(1203, 1)))
                (*xifres)("totalsCanviatsDits");  // marks came in under the strip: shown, and validated again
            else {
                (*xifres)("altresMissatges");
                fprintf(stderr, "message: %s\n", qPrintable(text));
            }
            return DeskUi::missatge(icona, titol, text, botons, perDefecte);
        }
    } finestra;
    finestra.rng = &rng;
    finestra.xifres = &xifres;
    finestra.dorsal = &dorsalActual;
    scoring::DeskEngine desk(entorn);
    desk.setUi(&finestra);
    desk.v().ConvertDeduccio = false;
    desk.v().RegistreVisible = true;
    desk.v().XarxaPC = true;
    desk.hooks().llistaFilaCanviada = [&](int) { xifres("acceptacions"); };

    const auto buscar = [&](int dorsal) {
        dorsalActual = dorsal;
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        return desk.teExercici() && desk.exercici().num == dorsal;
    };
    const auto teclejar = [&](int caixa, const QString &text) {
        const scoring::Caixa c = caixa < 4 ? scoring::Caixa{scoring::Caixa::D, caixa} : scoring::Caixa{scoring::Caixa::E, caixa - 4};
        desk.entrarCaixa(c);
        desk.setText(c, text);
        desk.sortirCaixa(c);
    };
    // A mark a judge or a scorer gives: D 3.000-6.900, E 7.000-9.900.
    const auto marca = [&](bool d) {
        return QStringLiteral("%1.%2").arg(d ? 3 + rng.bounded(4) : 7 + rng.bounded(3)).arg(rng.bounded(10) * 100, 3, 10, QLatin1Char('0'));
    };

    // The phones, on the control computer.
    const QStringList funcions{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("E1"),
                               QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4")};
    QString enviades;  // every record the service has given out (what a fetch of every mark returns)
    int registre = 0;
    bool pendents = false;
    const auto passada = [&](int num) {
        network::OpcionsImportacio o;
        o.jutges = entorn.jutges();
        o.convertDeduccio = false;
        o.notaMaximaE = 10;
        o.xarxaMobil = 2;
        QString text;
        const bool represa = pendents;
        if (represa) {
            text = enviades;
            xifres("represes");
        } else {
            for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i) {
                const QString f = funcions.at(rng.bounded(funcions.size()));
                text += QStringLiteral("%1\t%2\t1\t%3\t%4\t0|").arg(++registre).arg(10 + rng.bounded(participants)).arg(f,
                                                                                                                       marca(f.startsWith(QLatin1Char('D'))));
                xifres("marquesTelefon");
            }
            enviades += text;
            if (num % 12 == 11) {
                // The reply is cut short: the service counts these marks as sent.
                pendents = true;
                xifres("respostesTallades");
                return;
            }
        }
        pendents = false;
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
            if (!buscar(dorsal))
                return;
            desk.recalcularTotals();
            desk.v().ForcarAcceptacio = true;
            desk.AcceptarExercici();
            desk.v().ForcarAcceptacio = false;
            xifres("acceptacionsAutomatiques");
        };
        const network::LecturaNotes lectura = network::llegirNotes(text);
        QVector<network::ResultatNota> r;
        try {
            r = network::IMPORTARNOTESSERVICEWEB(db, text, o, e);
        } catch (const store::StoreError &err) {
            // The file was busy: the next pass fetches every mark again.
            pendents = true;
            xifres("passadesFallides");
            return;
        }
        int v = 0;
        for (int i = 0; i < r.size(); ++i) {
            if (r.at(i) == network::ResultatNota::Ignorada || r.at(i) == network::ResultatNota::Refusada)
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
                           QStringLiteral(", Control = 0, NumCon = null where Num = ? and Aparell = 1 and Control = 1"),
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
                novaRonda(10 + rng.bounded(participants));
            } catch (const store::StoreError &) {
            }
        }
        const int dorsal = 10 + rng.bounded(participants);
        if (!buscar(dorsal)) {
            fprintf(stderr, "bib %d: no exercise bound\n", dorsal);
            return 2;
        }
        // The control computer's polling pass comes while the exercise is on its strip (a complete
        // exercise of the pass is loaded there and accepted, and the scorer looks the exercise up
        // again).
        if (qui == 1 && rng.bounded(2) == 0) {
            passada(pas);
            if (desk.exercici().num != dorsal && !buscar(dorsal))
                return 2;
        }
        if (desk.exercici().control == 1) {
            // The follow of an exercise accepted elsewhere: loaded and accepted here without asking.
            if (rng.bounded(4) == 0) {
                desk.v().ForcarAcceptacio = true;
                desk.AcceptarExercici();
                desk.v().ForcarAcceptacio = false;
                xifres("seguiments");
            }
            continue;
        }
        const int accio = rng.bounded(10);
        if (accio < 6 && rng.bounded(2) == 0) {
            // A correction typed on the strip, in a judge's box it shows (the two D judges' boxes 1
            // and 3, the four E judges' artistry 1 and execution 1 to 3).
            const int caixa = rng.bounded(2) == 0 ? 2 * int(rng.bounded(2)) : 4 + scoring::caixaJutgeE(1 + int(rng.bounded(4)), 4);
            teclejar(caixa, marca(caixa < 4));
            xifres("correccionsTeclejades");
        }
        if (accio < 3) {
            desk.escriureNotes();  // the timer's store of the strip
            xifres("desades");
        } else if (accio < 6) {
            desk.AcceptarExercici();
            xifres("validacions");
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
    QMap<int, int> permeses;  // replace answers per bib
    for (const QByteArray &s : sortides)
        for (const QByteArray &l : s.split('\n')) {
            const QList<QByteArray> p = l.trimmed().split(' ');
            if (p.value(0) == "ok")
                ++permeses[p.value(1).toInt()];
            else if (p.value(0) == "fig")
                r.xifres[QString::fromLatin1(p.value(1))] += p.value(2).toLongLong();
            else if (p.value(0) == "trepitjada")
                r.faltes << QStringLiteral("phone mark written over a stored correction: bib %1 %2")
                                .arg(QString::fromLatin1(p.value(1)), QString::fromLatin1(p.value(2)));
        }
    store::Database db = store::Database::open(path);
    const scoring::OpcionsTotals o = scoring::OpcionsTotals::de(10, 10, false);
    const int marques = int(std::size(MarquesRot));
    const auto incoherent = [&](const QVariantList &f) {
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
    QMap<int, int> substitucions;
    for (const QVariantList &f : db.rows(QStringLiteral("select Num, Abans, Despres from SoakSubstitucions")))
        if (++substitucions[f.at(0).toInt()] > permeses.value(f.at(0).toInt()))
            r.faltes << QStringLiteral("accepted result replaced without the question: bib %1, %2 -> %3")
                            .arg(f.at(0).toInt())
                            .arg(f.at(1).toString(), f.at(2).toString());
    r.xifres[QStringLiteral("resultatsSubstituits")] = db.scalar(QStringLiteral("select count(*) from SoakSubstitucions")).toLongLong();
    qint64 acceptades = 0;
    for (const QVariantList &f : db.rows(QStringLiteral("select ") + columnesFila() + QStringLiteral(" from Rot where Control = 1"))) {
        ++acceptades;
        const QString e = incoherent(f);
        if (!e.isEmpty())
            r.faltes << QStringLiteral("accepted row at the end: ") + e;
        const QString llista = db.scalar(QStringLiteral("select Corda from gim where Dorsal = ?"), {f.at(0)}).toString();
        if (llista != f.at(1 + marques + 6).toString())
            r.faltes << QStringLiteral("bib %1: the list shows %2, the accepted total is %3")
                            .arg(f.at(0).toInt())
                            .arg(llista, f.at(1 + marques + 6).toString());
    }
    r.xifres[QStringLiteral("filesAcceptadesAlFinal")] = acceptades;
    if (r.xifres.value(QStringLiteral("altresMissatges")) > 0)
        r.faltes << QStringLiteral("%1 unexpected messages").arg(r.xifres.value(QStringLiteral("altresMissatges")));
    return r;
}

}  // namespace testsupport::soak
