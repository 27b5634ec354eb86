// The results tools of the competition window: the selection by criterion, the check of the stored
// results and the all-around it recomputes.
#include <QtTest>

#include <memory>

#include "rankingfixture.h"
#include "ranking/criteri.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace rankingtest;

class TstRankingCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> m_env;

private slots:
    void initTestCase() { m_env = std::make_unique<testsupport::TestEnv>(); }

    // Typed values as the value box leaves them.
    void criteriValorTeclejat_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("teclejat");
        QTest::addColumn<QString>("esperat");
        const int nota = int(ranking::EntradaCriteri::Nota), total = int(ranking::EntradaCriteri::Total),
                  data = int(ranking::EntradaCriteri::Data);
        QTest::newRow("comma mark") << nota << "9,5" << "09.500";
        QTest::newRow("point mark") << nota << "9.5" << "09.500";
        QTest::newRow("three digits") << nota << "102.5" << "102.500";
        QTest::newRow("all-around") << total << "45.25" << " 45.250";
        QTest::newRow("all-around 100") << total << "102.5" << "102.500";
        QTest::newRow("zero stays") << nota << "0" << "0";
        QTest::newRow("date") << data << "3/2/2005" << "03/02/2005";
        QTest::newRow("not a date") << data << "31/31" << "31/31";
    }
    void criteriValorTeclejat()
    {
        QFETCH(int, entrada);
        QFETCH(QString, teclejat);
        QFETCH(QString, esperat);
        QCOMPARE(ranking::normalitzarValor(ranking::EntradaCriteri(entrada), teclejat), esperat);
    }

    void criteriValorRecuperat()
    {
        using ranking::EntradaCriteri;
        QVERIFY(ranking::valorAdequat(EntradaCriteri::Data, QStringLiteral("03/02/2005")));
        QVERIFY(!ranking::valorAdequat(EntradaCriteri::Nota, QStringLiteral("03/02/2005")));
        QVERIFY(ranking::valorAdequat(EntradaCriteri::Nota, QStringLiteral("09.500")));
        QVERIFY(ranking::valorAdequat(EntradaCriteri::Total, QStringLiteral(" 45.250")));
        QVERIFY(!ranking::valorAdequat(EntradaCriteri::Nota, QStringLiteral("9.")));
        QVERIFY(!ranking::valorAdequat(EntradaCriteri::Nota, QStringLiteral("Junior")));
    }

    // Positions follow the list order; values compare as texts of the same width; a missing value
    // never matches, not even "<>".
    void criteriSeleccio()
    {
        Fitxer f(m_env->path(QStringLiteral("criteri.mdb")));
        f.db().execute(QStringLiteral("delete from gim"));
        f.afegir({10, QStringLiteral("Aa"), QStringLiteral("A"), QStringLiteral("C1"), false, {QStringLiteral("09.500")}, {}});
        f.afegir({11, QStringLiteral("Bb"), QStringLiteral("B"), QStringLiteral("C1"), false, {QStringLiteral("10.250")}, {}});
        f.afegir({12, QStringLiteral("Cc"), QStringLiteral("A"), QStringLiteral("C2"), false, {QStringLiteral("09.450")}, {}});
        f.afegir({13, QStringLiteral("Dd"), QStringLiteral("B"), QStringLiteral("C2"), false, {}, {}});
        f.afegir({14, QString(), QStringLiteral("B"), QStringLiteral("C2"), false, {QStringLiteral("12.000")}, {}});
        f.db().execute(QStringLiteral("update gim set Dataneix = '15/01/2010' where Dorsal = 10"));
        f.db().execute(QStringLiteral("update gim set Dataneix = '02/12/2011' where Dorsal = 11"));
        const QString perNom = QStringLiteral("Cognoms asc");
        const QString perDorsalDesc = QStringLiteral("Dorsal desc");
        const QString valor = ranking::normalitzarValor(ranking::EntradaCriteri::Nota, QStringLiteral("9,5"));
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 2, valor, perNom), QVector<int>({0, 1}));
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 2, valor, perDorsalDesc),
                 QVector<int>({2, 3}));
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 3, valor, perNom), QVector<int>({0, 2}));
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 1, valor, perNom), QVector<int>({1, 2}));
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Categoria"), 0, QStringLiteral("B"), perNom),
                 QVector<int>({1, 3}));
        // Dates as texts: the day decides first.
        QCOMPARE(ranking::seleccionarCriteri(f.db(), QStringLiteral("Dataneix"), 2, QStringLiteral("10/06/2011"), perNom),
                 QVector<int>({0}));
        // No value, a column that is not offered, an order clause with other characters: nothing.
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 2, QString(), perNom).isEmpty());
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Cognoms"), 1, QStringLiteral("x"), perNom).isEmpty());
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 1, valor, QStringLiteral("1; drop table gim"))
                    .isEmpty());
        // A value with a quote is only a value.
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Club"), 0, QStringLiteral("C1' or '1'='1"), perNom)
                    .isEmpty());
    }
};

TORVEL_TEST_CLASS(TstRankingCheck)
#include "tst_ranking_check.moc"
