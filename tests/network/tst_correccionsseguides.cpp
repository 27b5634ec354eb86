// The scorers' corrections noted in the competition file against every path that changes the
// order of passage's bibs or rows: bib changes, renumbering, deleted and re-added participants, a
// saved order of passage, copies of the competition and a participant's apparatus. After each, a
// fetch of every phone mark writes each judge's mark into every exercise except the box the scorer
// corrected, wherever that exercise now stands, and names only that box as kept.
#include <QtTest>

#include "competition_window/llista.h"
#include "network/notesmobil.h"
#include "participants/dades.h"
#include "participantsprova.h"
#include "passage_order/ordrepas.h"
#include "scoring/desk.h"
#include "shell/desarcompeticio.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

scoring::RecompteJutges jutgesCorreccions(int d, int e)
{
    scoring::RecompteJutges j;
    j.comptats = true;
    for (int a = 1; a <= 6; ++a) {
        j.d[a] = d;
        j.e[a] = e;
    }
    return j;
}

// What happens between the scorer's correction (D1 of bib 10 on apparatus 1, the gymnast "GIMNASTA
// 0, Nom") and the fetch.
enum class Cas {
    CanviDorsals,            // 10 -> 50, then 11 -> 10
    Renumerats,              // the list renumbered by name, backwards: 10 and 12 swap
    Esborrada,               // bib 10 deleted
    EsborradaIAfegida,       // bib 10 deleted, a new gymnast added (she takes bib 10) and placed
    OrdreDesat,              // the order of passage saved as it stands
    OrdreDesatSenseTotal,    // saved with her total erased: her marks stay, and so does the record
    OrdreDesatSenseResultats,  // saved with the results erased
    CopiaAmbResultats,       // a new competition copied from this one
    CopiaSenseResultats,     // copied without the results
    CopiaFinalAparells,      // an apparatus final that drops her apparatus 1, where she is put back
    AparellsCanviats,        // placed on apparatus 2 only, then on 1 and 2 again
    MateixosAparells,        // placed again on her two apparatus, in another order
};

QStringList correccionsAlFitxer(store::Database &db)
{
    QStringList out;
    if (!db.hasTable(QStringLiteral("Correccions")))
        return out;
    // Each record under the bib its participant holds now.
    for (const QVariantList &r : db.rows(QStringLiteral("select coalesce((select g.Dorsal from gim g where g.IdGim = c.IdGim), "
                                                        "c.Num) as n, Aparell, Columna from Correccions c order by n, Aparell, "
                                                        "Columna")))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toString());
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Cas)

class TstCorreccionsSeguides : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    void correctionsFollowTheirExercise_data()
    {
        QTest::addColumn<Cas>("cas");
        QTest::addColumn<bool>("segueix");  // the corrected exercise is still there with its marks
        QTest::newRow("bib changed, its old bib given to another") << Cas::CanviDorsals << true;
        QTest::newRow("bibs renumbered") << Cas::Renumerats << true;
        QTest::newRow("participant deleted") << Cas::Esborrada << false;
        QTest::newRow("deleted, and a new gymnast takes the bib") << Cas::EsborradaIAfegida << false;
        QTest::newRow("order of passage saved") << Cas::OrdreDesat << true;
        QTest::newRow("order of passage saved, her exercise without a total") << Cas::OrdreDesatSenseTotal << true;
        QTest::newRow("order of passage saved erasing the results") << Cas::OrdreDesatSenseResultats << false;
        QTest::newRow("copied with the results") << Cas::CopiaAmbResultats << true;
        QTest::newRow("copied without the results") << Cas::CopiaSenseResultats << false;
        QTest::newRow("apparatus final without the apparatus, put back") << Cas::CopiaFinalAparells << false;
        QTest::newRow("apparatus changed, then changed back") << Cas::AparellsCanviats << false;
        QTest::newRow("placed again on the same apparatus") << Cas::MateixosAparells << true;
    }
    void correctionsFollowTheirExercise()
    {
        QFETCH(Cas, cas);
        QFETCH(bool, segueix);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("seguides%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 2;
        spec.categories = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(fitxer, spec);
        {
            // The judges' marks already in from the phones, every exercise open.
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("Update Rot set Control = 0, D1 = '04.500', D3 = '04.000', E1 = '08.000', E3 = '08.000'"));
        }
        {
            // A desk: the scorer corrects D1 of bib 10 on apparatus 1 and moves on, the exercise open.
            store::Database db = store::Database::open(fitxer);
            scoring::Opcions o;
            o.totals = scoring::OpcionsTotals::de(10, 10, false);
            scoring::EntornFix entorn(db, o, jutgesCorreccions(2, 2));
            scoring::DeskEngine desk(entorn);
            desk.v().ConvertDeduccio = false;
            desk.v().ColumnaAparellDemanada = 6;
            desk.setTxNum(QStringLiteral("10"));
            desk.BuscarNum();
            QCOMPARE(desk.exercici().num, 10);
            desk.entrarCaixa({scoring::Caixa::D, 0});
            desk.setText({scoring::Caixa::D, 0}, QStringLiteral("5.5"));
            desk.sortirCaixa({scoring::Caixa::D, 0});
            desk.setTxNum(QStringLiteral("11"));
            desk.BuscarNum();
            QCOMPARE(correccionsAlFitxer(db), QStringList{QStringLiteral("10 1 D1")});
            QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                     QStringLiteral("05.500"));
        }

        QString desti = fitxer;
        const auto copiar = [&](const shell::OpcionsCopia &o) {
            shell::PeticioCreacio p;
            p.desti = env->path(QStringLiteral("seguides%1-copia.mdb").arg(n));
            p.origen = fitxer;
            p.titol = QStringLiteral("COPIA");
            p.identitat = QStringLiteral("COPIA");
            p.textCap = QStringLiteral("(Cap)");
            p.copia = o;
            const shell::ResultatCreacio r = shell::crearFitxerCompeticio(p);
            QVERIFY2(r.ok(), qPrintable(r.descripcio));
            desti = r.path;
        };
        {
            store::Database db = store::Database::open(fitxer);
            switch (cas) {
            case Cas::CanviDorsals:
                competition_window::llista::canviarDorsal(db, 10, 50);
                competition_window::llista::canviarDorsal(db, 11, 10);
                break;
            case Cas::Renumerats:
                competition_window::llista::renumerar(db, QStringLiteral("Cognoms desc"));
                break;
            case Cas::Esborrada:
                QVERIFY(competition_window::llista::esborrar(db, {10}, true));
                break;
            case Cas::EsborradaIAfegida: {
                QVERIFY(competition_window::llista::esborrar(db, {10}, true));
                participants::Participant p;
                p.nom = QStringLiteral("NOVA, Gimnasta");
                p.categoria = testsupport::fixtureCategory(0, spec);
                QCOMPARE(participants::afegir(db, p, 10), qint64(10));
                testnetwork::collocarA(db, 10, {1, 2});
                break;
            }
            case Cas::OrdreDesat:
            case Cas::OrdreDesatSenseTotal:
            case Cas::OrdreDesatSenseResultats: {
                if (cas == Cas::OrdreDesatSenseTotal)
                    db.execute(QStringLiteral("update Rot set TOTAL = null where Num = 10 and Aparell = 1"));
                passage_order::ModelOrdrePas model;
                passage_order::CarregarOrdrePas(db, model);
                passage_order::GravarOrdrePas(db, model, cas == Cas::OrdreDesatSenseResultats);
                break;
            }
            case Cas::CopiaAmbResultats:
                copiar(shell::OpcionsCopia{});
                break;
            case Cas::CopiaSenseResultats: {
                shell::OpcionsCopia o;
                o.resultats = false;
                copiar(o);
                break;
            }
            case Cas::CopiaFinalAparells: {
                // Bib 10 is a finalist on apparatus 2 only; the others on both.
                db.execute(QStringLiteral("update Dades set Qualificacio = true"));
                db.execute(QStringLiteral("update gim set QTot = 0, QCor = 1, QAro = 1"));
                db.execute(QStringLiteral("update gim set QCor = 0 where Dorsal = 10"));
                shell::OpcionsCopia o;
                o.classificar = true;
                o.tipus = 2;
                o.reserves = false;
                copiar(o);
                store::Database copia = store::Database::open(desti);
                QCOMPARE(copia.scalar(QStringLiteral("select count(*) from Rot where Num = 10 and Aparell = 1")).toInt(), 0);
                testnetwork::collocarA(copia, 10, {1, 2});
                break;
            }
            case Cas::AparellsCanviats:
                testnetwork::collocarA(db, 10, {2});
                testnetwork::collocarA(db, 10, {1, 2});
                break;
            case Cas::MateixosAparells:
                testnetwork::collocarA(db, 10, {2, 1});
                break;
            }
        }
        if (QTest::currentTestFailed())
            return;

        // Where the corrected exercise stands now: her bib, apparatus 1.
        store::Database db = store::Database::open(desti);
        const QVariant dorsal = db.scalar(QStringLiteral("select Dorsal from gim where Cognoms = 'GIMNASTA 0, Nom'"));
        const QString corregit = segueix ? QStringLiteral("%1 1 D1").arg(dorsal.toInt()) : QString();
        const QStringList anotades = correccionsAlFitxer(db);

        // The program's own fetch of every phone mark, one D1 for every exercise there is.
        QString text;
        int id = 0;
        const QList<QVariantList> exercicis = db.rows(QStringLiteral("select Num, Aparell from Rot order by Num, Aparell"));
        for (const QVariantList &e : exercicis)
            text += QStringLiteral("%1\t%2\t%3\tD1\t4.5\t0|").arg(++id).arg(e.value(0).toInt()).arg(e.value(1).toInt());
        network::OpcionsImportacio o;
        o.jutges = jutgesCorreccions(2, 2);
        o.convertDeduccio = false;
        o.xarxaMobil = 1;
        o.conservarCorreccions = true;
        QStringList conservades;
        network::EntornImportacio entorn;
        entorn.correccioConservada = [&](int d, int a, const QString &columna) {
            conservades << QStringLiteral("%1 %2 %3").arg(d).arg(a).arg(columna);
        };
        network::IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        // No correction written over, no judge's mark held back.
        QStringList d1, esperat;
        for (const QVariantList &e : exercicis) {
            const QString clau = QStringLiteral("%1 %2 D1").arg(e.value(0).toInt()).arg(e.value(1).toInt());
            d1 << clau + QLatin1Char(' ') +
                      db.scalar(QStringLiteral("select D1 from Rot where Num = ? and Aparell = ?"), e).toString();
            esperat << clau + QLatin1Char(' ') + (clau == corregit ? QStringLiteral("05.500") : QStringLiteral("04.500"));
        }
        QCOMPARE(d1, esperat);
        QCOMPARE(conservades, segueix ? QStringList{corregit} : QStringList());
        // The record names nothing else (a record of an exercise gone would catch a later one).
        QCOMPARE(anotades, segueix ? QStringList{corregit} : QStringList());
    }
};

TORVEL_TEST_CLASS(TstCorreccionsSeguides)
#include "tst_correccionsseguides.moc"
