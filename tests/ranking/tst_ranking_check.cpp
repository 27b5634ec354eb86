// The results tools of the competition window: the selection by criterion, the check of the stored
// results and the all-around it recomputes.
#include <QtTest>

#include <algorithm>
#include <memory>
#include <tuple>

#include <sqlite3.h>

#include "rankingfixture.h"
#include "common/apparatus.h"
#include "common/messages.h"
#include "ranking/concurs.h"
#include "ranking/criteri.h"
#include "ranking/verificacio.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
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
        // Birth dates as the list stores them.
        f.db().execute(QStringLiteral("update gim set Dataneix = '2010-01-15' where Dorsal = 10"));
        f.db().execute(QStringLiteral("update gim set Dataneix = '2011-12-02' where Dorsal = 11"));
        f.db().execute(QStringLiteral("update gim set Dataneix = '2010-05-03' where Dorsal = 12"));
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
        // Birth dates compare as dates with the value typed dd/mm/yyyy; a missing one never matches.
        const auto perData = [&](int operador, const QString &valor) {
            return ranking::seleccionarCriteri(f.db(), QStringLiteral("Dataneix"), operador, valor, perNom);
        };
        QCOMPARE(perData(0, QStringLiteral("03/05/2010")), QVector<int>({2}));
        QCOMPARE(perData(2, QStringLiteral("10/06/2011")), QVector<int>({1}));
        QCOMPARE(perData(3, QStringLiteral("10/06/2011")), QVector<int>({0, 2}));
        QCOMPARE(perData(1, QStringLiteral("03/05/2010")), QVector<int>({0, 1}));
        QVERIFY(perData(0, QStringLiteral("31/31")).isEmpty());
        // No value, a column that is not offered, an order clause with other characters: nothing.
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 2, QString(), perNom).isEmpty());
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Cognoms"), 1, QStringLiteral("x"), perNom).isEmpty());
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Corda"), 1, valor, QStringLiteral("1; drop table gim"))
                    .isEmpty());
        // A value with a quote is only a value.
        QVERIFY(ranking::seleccionarCriteri(f.db(), QStringLiteral("Club"), 0, QStringLiteral("C1' or '1'='1"), perNom)
                    .isEmpty());
    }
    // The selection by criterion in the list's order by category, over a category index of gim that
    // lost a participant's entry after the open: she is selected as over the sound file.
    void criteriOverADamagedCategoryIndex()
    {
        Fitxer f(m_env->path(QStringLiteral("criteridany.mdb")));
        f.db().execute(QStringLiteral("delete from gim"));
        f.afegir({10, QStringLiteral("Aa"), QStringLiteral("A"), QStringLiteral("C1"), false, {}, {}});
        f.afegir({11, QStringLiteral("Bb"), QStringLiteral("B"), QStringLiteral("C2"), false, {}, {}});
        f.afegir({12, QStringLiteral("Cc"), QStringLiteral("A"), QStringLiteral("C2"), false, {}, {}});
        testsupport::treureEntradesIndex(f.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 12"));
        QVector<qint64> claus;
        QVector<int> files;
        try {
            files = ranking::seleccionarCriteri(f.db(), QStringLiteral("Club"), 0, QStringLiteral("C2"), QStringLiteral("Categoria asc"), &claus);
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), 3049);
            return;
        }
        std::sort(claus.begin(), claus.end());
        QVector<qint64> esperades;
        for (const QVariantList &r : f.db().rows(QStringLiteral("select IdGim from gim not indexed where Club = 'C2' order by IdGim")))
            esperades << r.value(0).toLongLong();
        QCOMPARE(claus, esperades);
        QCOMPARE(files.size(), 2);
    }

    // The all-around the check stores.
    void totalVerificat_data()
    {
        QTest::addColumn<QStringList>("marques");  // six texts, "-" = Null
        QTest::addColumn<bool>("millors");
        QTest::addColumn<int>("n");
        QTest::addColumn<QVariant>("esperat");
        const QStringList buit{"-", "-", "-", "-", "-", "-"};
        QTest::newRow("two marks") << QStringList{"12.500", "13.000", "-", "", "-", "-"} << false << 0
                                   << QVariant(QStringLiteral(" 25.500"));
        QTest::newRow("best three of four") << QStringList{"12.500", "13.000", "11.000", "14.000", "-", "-"} << true << 3
                                            << QVariant(QStringLiteral(" 39.500"));
        QTest::newRow("best three of two") << QStringList{"12.500", "-", "-", "13.000", "-", "-"} << true << 3
                                           << QVariant(QStringLiteral(" 25.500"));
        QTest::newRow("none") << buit << false << 0 << QVariant();
        QTest::newRow("zeros") << QStringList{"0", "0", "-", "-", "-", "-"} << false << 0 << QVariant(QStringLiteral(" 0"));
        QTest::newRow("one digit") << QStringList{"05.200", "-", "-", "-", "-", "-"} << false << 0
                                   << QVariant(QStringLiteral(" 05.200"));
        QTest::newRow("hundred") << QStringList{"20.000", "20.000", "20.000", "20.000", "20.000", "03.450"} << false << 0
                                 << QVariant(QStringLiteral("103.450"));
    }
    void totalVerificat()
    {
        QFETCH(QStringList, marques);
        QFETCH(bool, millors);
        QFETCH(int, n);
        QFETCH(QVariant, esperat);
        QVariant m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = marques.at(i) == QLatin1String("-") ? QVariant() : QVariant(marques.at(i));
        const QVariant r = ranking::totalVerificat(m, millors, n);
        QCOMPARE(r.isNull(), esperat.isNull());
        QCOMPARE(r.toString(), esperat.toString());
    }

    // Scoring-desk mode: final marks copied and counted, an exercise without a mark listed and its
    // old mark cleared, all-arounds rewritten only where they differ; a second run corrects nothing.
    void verificacioEscriptori()
    {
        Fitxer f(m_env->path(QStringLiteral("veri.mdb")));
        store::Database &db = f.db();
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("delete from Rot"));
        // 10: rope mark missing in gim, ball exercise without a final mark but an old gim mark.
        f.afegir({10, QStringLiteral("Puig"), QStringLiteral("Junior"), QStringLiteral("Club A"), false,
                  {QVariant(), QVariant(), QStringLiteral("11.000")}, QStringLiteral(" 11.000")});
        // 11: in line already, its all-around right but without the leading blank.
        f.afegir({11, QStringLiteral("Vila"), QStringLiteral("Junior"), QStringLiteral("Club B"), false,
                  {QStringLiteral("12.000")}, QStringLiteral("12.000")});
        // 12: correct; 13: no surname (deleted).
        f.afegir({12, QStringLiteral("Soler"), QStringLiteral("Senior"), QStringLiteral("Club A"), false,
                  {QStringLiteral("10.000")}, QStringLiteral(" 10.000")});
        f.afegir({13, QString(), QStringLiteral("Senior"), QStringLiteral("Club A"), false, {}, {}});
        const auto exercici = [&](int num, int aparell, const QString &nom, const QVariant &total) {
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Club, Categoria, TOTAL) values (?, ?, ?, ?, ?, ?)"),
                       {num, aparell, nom, QStringLiteral("Club A"), QStringLiteral("Junior"), total});
        };
        exercici(10, 1, QStringLiteral("Puig"), QStringLiteral("09.500"));
        exercici(10, 3, QStringLiteral("Puig"), QVariant());
        exercici(11, 1, QStringLiteral("Vila"), QStringLiteral("12.000"));
        exercici(12, 1, QStringLiteral("Soler"), QStringLiteral("10.000"));
        exercici(13, 1, QStringLiteral("X"), QVariant());
        exercici(99, 1, QStringLiteral("Ningú"), QVariant());

        ranking::OpcionsVerificacio o;
        o.seguentTrobat = o.jutgesComptats = true;
        o.idioma = 1;
        o.acces[4] = false;
        ranking::ResultatVerificacio r = ranking::verificarResultats(db, o);
        QCOMPARE(int(r.mode), int(ranking::ModeVerificacio::Escriptori));
        // Rope copied into 10, 10's and 11's all-arounds rewritten.
        QCOMPARE(r.correccions, 3);
        QCOMPARE(f.text(10, QStringLiteral("Corda")), QStringLiteral("09.500"));
        QVERIFY(f.valor(10, QStringLiteral("Pilota")).isNull());
        QCOMPARE(f.text(10, QStringLiteral("Total")), QStringLiteral(" 09.500"));
        QCOMPARE(f.text(11, QStringLiteral("Total")), QStringLiteral(" 12.000"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = 13")).toInt(), 0);
        // The ball list names 10 in Catalan word order; 13 and 99 are passed over.
        QCOMPARE(r.llistes[2].linies,
                 QStringList{common::Missatge(463, 1) + QLatin1Char(' ') + common::apparatusName(3, 1).toUpper()
                             + QStringLiteral(" : 10  PUIG  CLUB A  JUNIOR")});
        QVERIFY(!r.llistes[2].tancada);
        QCOMPARE(ranking::dorsalDeLinia(r.llistes[2].linies.first()), QStringLiteral("10"));
        QVERIFY(r.llistes[0].tancada);
        QCOMPARE(r.llistes[0].linies.first(),
                 common::apparatusName(1, 1).toUpper() + QStringLiteral(" : ") + common::Missatge(460, 1).toUpper());
        // Nobody had a ribbon exercise, so the list without access still says nobody is missing.
        QCOMPARE(r.llistes[4].linies.first(),
                 common::apparatusName(5, 1).toUpper() + QStringLiteral(" : ") + common::Missatge(460, 1).toUpper());

        r = ranking::verificarResultats(db, o);
        QCOMPARE(r.correccions, 0);
    }

    // Another computer swaps two participants' bibs once the check has read the exercises: each
    // participant ends with her own mark and all-around, never the other's (the swap waits for the
    // check's write, or comes before it).
    void verificationWhileBibsAreSwapped()
    {
        Fitxer f(m_env->path(QStringLiteral("veri3.mdb")));
        store::Database &db = f.db();
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("delete from Rot"));
        f.afegir({10, QStringLiteral("Puig"), QStringLiteral("Junior"), QStringLiteral("Club A"), false, {}, {}});
        f.afegir({11, QStringLiteral("Vila"), QStringLiteral("Junior"), QStringLiteral("Club A"), false, {}, {}});
        for (const auto &[num, nom, total] : {std::tuple{10, "Puig", "09.500"}, std::tuple{11, "Vila", "12.000"}})
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Club, Categoria, TOTAL) values (?, 1, ?, 'Club A', 'Junior', ?)"),
                       {num, QString::fromLatin1(nom), QString::fromLatin1(total)});
        store::Database altre = store::Database::open(db.path());
        sqlite3_busy_timeout(altre.handle(), 0);
        const auto intercanviar = [&altre] { testsupport::intercanviarDorsals(altre, 10, 11); };
        bool pendent = false;
        ranking::verificacioHook() = [&] {
            try {
                intercanviar();
            } catch (const store::StoreError &) {
                pendent = true;  // the check holds the file: the swap comes after it
            }
        };
        const auto netejar = qScopeGuard([] { ranking::verificacioHook() = nullptr; });
        ranking::OpcionsVerificacio o;
        o.seguentTrobat = o.jutgesComptats = true;
        o.idioma = 1;
        ranking::verificarResultats(db, o);
        if (pendent)
            intercanviar();
        QCOMPARE(db.rows(QStringLiteral("select Cognoms, Dorsal, Corda, Total from gim order by Cognoms")),
                 (QList<QVariantList>{{QStringLiteral("Puig"), 11, QStringLiteral("09.500"), QStringLiteral(" 09.500")},
                                      {QStringLiteral("Vila"), 10, QStringLiteral("12.000"), QStringLiteral(" 12.000")}}));
    }

    // List mode in English: every empty apparatus listed, the apparatus name first; an apparatus
    // without access is a flag of its one line; an empty table gives the closing lines.
    void verificacioLlista()
    {
        Fitxer f(m_env->path(QStringLiteral("veri2.mdb")));
        store::Database &db = f.db();
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("delete from Rot"));
        f.afegir({20, QStringLiteral("Smith"), QStringLiteral("Senior"), QStringLiteral("Club C"), false,
                  {QStringLiteral("10.000"), QString()}, QVariant()});
        ranking::OpcionsVerificacio o;
        o.idioma = 3;
        o.acces[5] = false;
        ranking::ResultatVerificacio r = ranking::verificarResultats(db, o);
        QCOMPARE(int(r.mode), int(ranking::ModeVerificacio::Llista));
        QCOMPARE(r.correccions, 1);
        QCOMPARE(f.text(20, QStringLiteral("Total")), QStringLiteral(" 10.000"));
        QVERIFY(f.valor(20, QStringLiteral("Aro")).isNull());
        QCOMPARE(r.llistes[1].linies.first(), common::apparatusName(2, 3).toUpper() + QLatin1Char(' ')
                                                  + common::Missatge(463, 3) + QStringLiteral(" : 20  SMITH  CLUB C  SENIOR"));
        QCOMPARE(ranking::dorsalDeLinia(r.llistes[1].linies.first()), QStringLiteral("20"));
        QVERIFY(r.llistes[5].senseAcces && r.llistes[5].tancada);
        QCOMPARE(r.llistes[5].linies,
                 QStringList{common::apparatusName(6, 3).toUpper() + QStringLiteral(" : ") + common::Missatge(826, 3).toUpper()});
        QVERIFY(r.llistes[0].tancada);

        db.execute(QStringLiteral("delete from gim"));
        r = ranking::verificarResultats(db, o);
        for (int a = 1; a <= 6; ++a)
            QCOMPARE(r.llistes[a - 1].linies.first(),
                     common::apparatusName(a, 3).toUpper() + QStringLiteral(" : ") + common::Missatge(460, 3).toUpper());
    }
    // The contest per category: a new category gets a row without contest and closing asks about it
    // by name; a category no longer used loses its row; No keeps the numbers, which give the names
    // back at the next opening; every category with a contest selects the per-category option.
    void concursPerCategoria()
    {
        Fitxer f(m_env->path(QStringLiteral("concurs.mdb")));
        store::Database &db = f.db();
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("delete from Concurs"));
        f.afegir({10, QStringLiteral("A"), QStringLiteral("Junior"), QStringLiteral("C"), false, {}, {}});
        f.afegir({11, QStringLiteral("B"), QStringLiteral("Aleví d'Or"), QStringLiteral("C"), false, {}, {}});
        db.execute(QStringLiteral("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values "
                                  "('Junior', 'Contest I', 1, 2, 0), ('Old', 'Contest II', 2, 2, 0)"));
        const QStringList noms{QStringLiteral("Concurs I"), QStringLiteral("Concurs II")};
        ranking::obrirConcursos(db, noms);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Concurs where Categoria = 'Old'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select NomConcurs from Concurs where Categoria = 'Junior'")).toString(),
                 QStringLiteral("Concurs I"));
        ranking::TancamentConcurs t = ranking::tancarConcursos(db);
        QCOMPARE(int(t.opcio), int(ranking::TancamentConcurs::Preguntar));
        QCOMPARE(t.senseConcurs, QStringList{QStringLiteral("Aleví d'Or")});

        ranking::renunciarConcursos(db);
        QCOMPARE(int(ranking::tancarConcursos(db).opcio), int(ranking::TancamentConcurs::ConcursI));
        ranking::obrirConcursos(db, noms);
        QCOMPARE(db.scalar(QStringLiteral("select NomConcurs from Concurs where Categoria = 'Junior'")).toString(),
                 QStringLiteral("Concurs I"));
        db.execute(QStringLiteral("update Concurs set NomConcurs = 'Concurs II', Concurs = 2, Control = 0 "
                                  "where Categoria = 'Aleví d''Or'"));
        QCOMPARE(int(ranking::tancarConcursos(db).opcio), int(ranking::TancamentConcurs::PerCategoria));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Concurs where Control <> 0")).toInt(), 0);
    }

    // The contests opened over a category index of gim that lost the only member of a category
    // after the open: her category keeps its contest row and its number.
    void concursOverADamagedCategoryIndex()
    {
        Fitxer f(m_env->path(QStringLiteral("concursdany.mdb")));
        store::Database &db = f.db();
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("delete from Concurs"));
        f.afegir({10, QStringLiteral("A"), QStringLiteral("Junior"), QStringLiteral("C"), false, {}, {}});
        f.afegir({11, QStringLiteral("B"), QStringLiteral("Aleví"), QStringLiteral("C"), false, {}, {}});
        db.execute(QStringLiteral("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values "
                                  "('Junior', 'Contest I', 1, 2, 0)"));
        testsupport::treureEntradesIndex(f.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 10"));
        try {
            ranking::obrirConcursos(db, {QStringLiteral("Concurs I")});
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), 3049);
        }
        QCOMPARE(db.rows(QStringLiteral("select Concurs from Concurs not indexed where Categoria = 'Junior'")),
                 (QList<QVariantList>{{1}}));
    }
};

TORVEL_TEST_CLASS(TstRankingCheck)
#include "tst_ranking_check.moc"
