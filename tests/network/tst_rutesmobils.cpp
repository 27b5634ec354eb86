// Which gymnast a phone's mark is for, around an export of the exercises to the web service while
// another computer's list swaps two bibs, or deletes a gymnast and gives her bib to a newcomer: the
// change falls before the export reads the rows, between that read and the note of its routes,
// while the service's answer is awaited, or after it; the service takes the export or not. The
// phones then hold the list the service took last, and their judges' marks reach the gymnast that
// list showed, or no one (named) when the program cannot tell who she is: never another gymnast.
#include <QSet>
#include <QtTest>

#include "common/marks.h"
#include "competition_window/llista.h"
#include "network/notesmobil.h"
#include "network/operacions.h"
#include "participants/dades.h"
#include "participantsprova.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

enum class Moment {
    AbansDeLlegir,       // before the export reads the rows
    AbansDAnotar,        // after the read, before its routes are noted
    DurantLEspera,       // while the service's answer is awaited
    DespresDeLaResposta  // after the answer
};

// The exercises of an export, each with the licence of the gymnast its row showed when read.
QList<QPair<network::NotaMobil, qint64>> llistaDelsMobils(store::Database &db, const QVector<scoring::ExerciciExportat> &e)
{
    QList<QPair<network::NotaMobil, qint64>> out;
    for (const scoring::ExerciciExportat &x : e) {
        network::NotaMobil n;
        n.dorsal = int(x.num);
        n.aparell = x.aparell;
        out << qMakePair(n, db.scalar(QStringLiteral("select Licencia from gim where Dorsal = ?"), {x.num}).toLongLong());
    }
    return out;
}

// The D mark a judge gives the gymnast of a licence on an apparatus.
QString marca(qint64 licencia, int aparell)
{
    return QStringLiteral("%1.%2").arg(licencia % 10 + 1).arg(aparell);
}

}  // namespace

Q_DECLARE_METATYPE(Moment)

class TstRutesMobils : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    void marquesDeLaLlistaQueTenenElsMobils_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("presa");  // the service took the export
        const QList<QPair<const char *, Moment>> moments{{"before the read", Moment::AbansDeLlegir},
                                                          {"between the read and the note", Moment::AbansDAnotar},
                                                          {"during the wait", Moment::DurantLEspera},
                                                          {"after the answer", Moment::DespresDeLaResposta}};
        for (const auto &[nom, moment] : moments)
            for (const bool presa : {true, false}) {
                QTest::addRow("swap %s, export %s", nom, presa ? "taken" : "refused") << "intercanvi" << moment << presa;
                QTest::addRow("newcomer on a deleted gymnast's bib %s, export %s", nom, presa ? "taken" : "refused")
                    << "nouvinguda" << moment << presa;
            }
    }
    void marquesDeLaLlistaQueTenenElsMobils()
    {
        QFETCH(QString, canvi);
        QFETCH(Moment, moment);
        QFETCH(bool, presa);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("rutes%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.apparatusPerIndividual = 2;
        spec.categories = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("77");
        network::OpcionsExportacio o;
        o.idCompeticio = competicio;
        o.jutges.comptats = true;
        for (int a = 1; a <= 6; ++a) {
            o.jutges.d[a] = 1;
            o.jutges.e[a] = 1;
        }
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};

        // Another computer's list.
        const auto canviar = [&] {
            if (canvi == QLatin1String("intercanvi")) {
                competition_window::llista::canviarDorsal(db, 10, 99);
                competition_window::llista::canviarDorsal(db, 11, 10);
                competition_window::llista::canviarDorsal(db, 99, 11);
                return;
            }
            QVERIFY(competition_window::llista::esborrar(db, {12}, true));
            participants::Participant p;
            p.nom = QStringLiteral("NOVA, Gimnasta");
            p.categoria = testsupport::fixtureCategory(0, spec);
            p.licencia = 100099;
            QCOMPARE(participants::afegir(db, p, 12), qint64(12));
            testnetwork::collocarA(db, 12, {1, 2});
        };

        // The export the phones hold first, taken by the service.
        const network::PeticioParticipants primera = network::construirPeticioParticipants(db, o, 0, servei);
        scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, primera.exercicis));
        const auto llistaPrimera = llistaDelsMobils(db, primera.exercicis);

        // The next export, with the other computer's change somewhere around it.
        if (moment == Moment::AbansDeLlegir)
            canviar();
        const network::PeticioParticipants segona = network::construirPeticioParticipants(db, o, 0, servei);
        const auto llistaSegona = llistaDelsMobils(db, segona.exercicis);
        if (moment == Moment::AbansDAnotar)
            canviar();
        const QString exportacio = scoring::prepararRutesExportades(db, competicio, segona.exercicis);
        if (moment == Moment::DurantLEspera)
            canviar();
        if (presa)
            scoring::confirmarRutesExportades(db, competicio, exportacio);
        else
            scoring::descartarRutesExportades(db, exportacio);
        if (moment == Moment::DespresDeLaResposta)
            canviar();
        if (QTest::currentTestFailed())
            return;

        // The judges mark every exercise on the list their phones hold.
        const auto &llista = presa ? llistaSegona : llistaPrimera;
        QString text;
        int id = 0;
        for (const auto &[nota, licencia] : llista)
            text += QStringLiteral("%1\t%2\t%3\tD1\t%4\t0|").arg(++id).arg(nota.dorsal).arg(nota.aparell).arg(marca(licencia, nota.aparell));
        network::OpcionsImportacio oi;
        oi.jutges = o.jutges;
        oi.xarxaMobil = 1;
        oi.idCompeticio = competicio;
        // Once the phones have had time to fetch the list.
        oi.araRutes = scoring::araRutesMobils() + scoring::DubteRutesMs + 1000;
        network::EntornImportacio entorn;
        QStringList perdudes;
        entorn.notaPerduda = [&](const network::NotaMobil &nota, bool) {
            perdudes << QStringLiteral("%1 %2").arg(nota.dorsal).arg(nota.aparell);
        };
        network::IMPORTARNOTESSERVICEWEB(db, text, oi, entorn);

        // Each gymnast holds her own marks (the list read names her by her key, whatever changed
        // since); the marks of a gymnast gone are named.
        const QStringList sense;
        QSet<qint64> presents;
        QStringList te, ha;
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Licencia from gim order by Licencia"))) {
            const qint64 licencia = g.value(1).toLongLong();
            presents << licencia;
            bool llistada = false;
            for (const auto &e : llista)
                llistada = llistada || e.second == licencia;
            for (int aparell = 1; aparell <= 2; ++aparell) {
                const QVariant d1 =
                    db.scalar(QStringLiteral("select D1 from Rot where Num = ? and Aparell = ?"), {g.value(0), aparell});
                const QString qui = QStringLiteral("%1/%2 ").arg(licencia).arg(aparell);
                te << qui + (d1.isNull() ? QStringLiteral("-") : d1.toString());
                ha << qui + (llistada && !sense.contains(QString::number(licencia))
                                 ? common::ComprovarNota(marca(licencia, aparell)).text
                                 : QStringLiteral("-"));
            }
        }
        QCOMPARE(te, ha);
        QStringList sensePropietaria;
        for (const auto &[nota, licencia] : llista)
            if (!presents.contains(licencia) || sense.contains(QString::number(licencia)))
                sensePropietaria << QStringLiteral("%1 %2").arg(nota.dorsal).arg(nota.aparell);
        QCOMPARE(perdudes, sensePropietaria);
    }
};

TORVEL_TEST_CLASS(TstRutesMobils)
#include "tst_rutesmobils.moc"
