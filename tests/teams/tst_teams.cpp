// Team classification: counted marks per apparatus, the text forms of the team values, the cap on
// counted marks, the team ranking with its tie-break cascade and team qualification.
#include <QFile>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

#include "support/testmain.h"
#include "common/paths.h"
#include "teams/exclusio.h"
#include "teams/passadafinestres.h"
#include "teams/penalitzacions.h"
#include "teams/puntsequips.h"
#include "support/fixture.h"
#include "teams/classificacioequips.h"
#include "teams/modelequips.h"
#include "store/storeerror.h"
#include "teamsfixture.h"

using namespace teamstest;

namespace {

// The options the file holds, with a query file told by the caller.
teams::Opcions opcions(Database &db, bool consulta = false)
{
    teams::Opcions o = teams::llegirOpcions(db);
    o.consulta = consulta;
    return o;
}

}  // namespace

class TstTeams : public teamstest::TeamsFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QVERIFY(QFile::exists(testsupport::templatePath()));
    }

    // ------------------------------------------------------------------------------------------
    void values_data()
    {
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("short_");
        QTest::newRow("ordinary") << qint64(45350) << "045,350" << "45,350";
        QTest::newRow("zero") << qint64(0) << "000,000" << "00,000";
        QTest::newRow("below ten") << qint64(5000) << "005,000" << "05,000";
        QTest::newRow("a hundred or more") << qint64(105500) << "105,500" << "105,500";
        QTest::newRow("a thousand") << qint64(1234567) << "1234,567" << "1234,567";
        QTest::newRow("negative") << qint64(-1500) << "-001,500" << "-01,500";
    }
    void values()
    {
        QFETCH(qint64, thousandths);
        QFETCH(QString, full);
        QFETCH(QString, short_);
        QCOMPARE(teams::formatEquip(thousandths), full);
        QCOMPARE(teams::formatEquipCurt(thousandths), short_);
        // Read back with either separator.
        QCOMPARE(teams::llegirMilesimes(full), thousandths);
        QCOMPARE(teams::llegirMilesimes(QString(full).replace(QLatin1Char(','), QLatin1Char('.'))), thousandths);
    }

    void reading_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("thousandths");
        QTest::newRow("mark") << QVariant("09.500") << qint64(9500);
        QTest::newRow("all-around with a blank") << QVariant(" 27.350") << qint64(27350);
        QTest::newRow("comma") << QVariant("027,350") << qint64(27350);
        QTest::newRow("fourth decimal rounds") << QVariant("1.2345") << qint64(1235);
        QTest::newRow("zero text") << QVariant("0") << qint64(0);
        QTest::newRow("empty") << QVariant("") << qint64(0);
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("no number") << QVariant("abc") << qint64(0);
        QTest::newRow("number") << QVariant(3) << qint64(3000);
    }
    void reading()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, thousandths);
        QCOMPARE(teams::llegirMilesimes(stored), thousandths);
    }

    // ------------------------------------------------------------------------------------------
    // Best NumNt marks per apparatus (the ball here), clubs numbered separately.
    void countedMarks_data()
    {
        QTest::addColumn<int>("numNt");
        QTest::addColumn<QStringList>("gyms");     // dorsal|club|ball mark|total|stale EquipPil
        QTest::addColumn<QString>("expected");     // EquipPil by bib
        QTest::newRow("two of three count")
            << 2 << QStringList{"10|A|09.500| 20.000|", "11|A|08.000| 30.000|09.999", "12|A|09.000| 25.000|"}
            << "10=09.500 11= 12=09.000";
        QTest::newRow("tie at the cut: the higher all-around counts")
            << 2 << QStringList{"10|A|09.000| 30.000|x", "11|A|09.500| 20.000|", "12|A|09.000| 35.000|"}
            << "10= 11=09.500 12=09.000";
        QTest::newRow("no mark keeps Null inside the positions")
            << 3 << QStringList{"10|A|09.000| 20.000|", "11|A|| 30.000|"} << "10=09.000 11=<null>";
        QTest::newRow("each club numbered from 1")
            << 1 << QStringList{"10|A|09.000| 20.000|x", "11|B|08.000| 20.000|", "12|A|09.500| 20.000|", "13|B|07.000| 20.000|x"}
            << "10= 11=08.000 12=09.500 13=";
        QTest::newRow("marks ordered by value, not text")
            << 1 << QStringList{"10|A|9.5| 20.000|x", "11|A|10.000| 20.000|"} << "10= 11=10.000";
        QTest::newRow("a stale counted mark is replaced")
            << 2 << QStringList{"10|A|09.100| 20.000|09.900"} << "10=09.100";
    }
    void countedMarks()
    {
        QFETCH(int, numNt);
        QFETCH(QStringList, gyms);
        QFETCH(QString, expected);
        const QString path = newFile(numNt);
        Database db = Database::open(path);
        for (const QString &spec : gyms) {
            const QStringList p = spec.split(QLatin1Char('|'));
            Gym g{p[0].toInt(), p[1], {QString(), QString(), p[2], QString(), QString(), QString()}, p[3]};
            addGym(db, g);
            if (!p[4].isEmpty())
                db.execute("update gim set EquipPil = ? where Dorsal = ?", {p[4], g.dorsal});
        }
        QCOMPARE(opcions(db).numNt, numNt);
        QVERIFY(teams::calcularNotesEquip(db, opcions(db)));
        QCOMPARE(columnOf(db, "EquipPil"), expected);
    }

    // ------------------------------------------------------------------------------------------
    // Text forms of EquipTot (whole-file pass: "00,000"), EquipTotal and ClasMillor.
    void teamTexts_data()
    {
        QTest::addColumn<int>("numNt");
        QTest::addColumn<QStringList>("gyms");        // dorsal|club|six marks|total
        QTest::addColumn<QString>("penalty");         // PenEquip of club A
        QTest::addColumn<QString>("staleTot");        // EquipTot held by bib 11 before the pass
        QTest::addColumn<QString>("equipTot");        // by bib
        QTest::addColumn<QString>("equipTotal");
        QTest::addColumn<QString>("clasMillor");
        QTest::newRow("sums")
            << 3 << QStringList{"10|A|09.500,08.250,,,,| 17.750", "11|A|09.600,,,,,| 09.600"} << "" << ""
            << "10=17,750 11=09,600" << "10=027,350 11=027,350" << "10=027,350 11=027,350";
        QTest::newRow("penalty")
            << 3 << QStringList{"10|A|09.500,08.250,,,,| 17.750", "11|A|09.600,,,,,| 09.600"} << "01,500" << ""
            << "10=17,750 11=09,600" << "10=027,350 11=027,350" << "10=025,850 11=025,850";
        QTest::newRow("a hundred or more")
            << 3 << QStringList{"10|A|18.000,18.000,18.000,18.000,18.000,18.000|108.000"} << "" << ""
            << "10=108,000" << "10=108,000" << "10=108,000";
        QTest::newRow("marks that do not count")
            << 1 << QStringList{"10|A|09.500,,,,,| 09.500", "11|A|09.000,,,,,| 09.000"} << "" << ""
            << "10=09,500 11=0" << "10=009,500 11=009,500" << "10=009,500 11=009,500";
        QTest::newRow("no mark at all")
            << 3 << QStringList{"10|A|09.500,,,,,| 09.500", "11|A|,,,,,|"} << "" << "05,000"
            << "10=09,500 11=" << "10=009,500 11=009,500" << "10=009,500 11=009,500";
        QTest::newRow("club without marks")
            << 3 << QStringList{"10|A|,,,,,|", "11|A|,,,,,|"} << "01,500" << ""
            << "10=<null> 11=<null>" << "10=<null> 11=<null>" << "10=-001,500 11=-001,500";
        QTest::newRow("counted marks all zero")
            << 0 << QStringList{"10|A|09.500,,,,,| 09.500"} << "" << ""
            << "10=0" << "10=000,000" << "10=000,000";
    }
    void teamTexts()
    {
        QFETCH(int, numNt);
        QFETCH(QStringList, gyms);
        QFETCH(QString, penalty);
        QFETCH(QString, staleTot);
        QFETCH(QString, equipTot);
        QFETCH(QString, equipTotal);
        QFETCH(QString, clasMillor);
        const QString path = newFile(numNt);
        Database db = Database::open(path);
        for (const QString &spec : gyms) {
            Gym g = parseGym(spec);
            g.pen = penalty;
            addGym(db, g);
        }
        if (!staleTot.isEmpty())
            db.execute("update gim set EquipTot = ? where Dorsal = 11", {staleTot});
        QVERIFY(teams::calcularNotesEquip(db, opcions(db)));
        QCOMPARE(columnOf(db, "EquipTot"), equipTot);
        QCOMPARE(columnOf(db, "EquipTotal"), equipTotal);
        QCOMPARE(columnOf(db, "ClasMillor"), clasMillor);
    }

    // ------------------------------------------------------------------------------------------
    // The cap keeps a team's best marks over all apparatus; the next pass gives the dropped marks
    // back and the cap drops them again.
    void capAndReversal()
    {
        const QString path = newFile(3);
        Database db = Database::open(path);
        Gym g1{10, "A", {"09.500", "09.400", "09.300", "", "", ""}, " 28.200"};
        Gym g2{11, "A", {"", "", "", "09.400", "09.300", "09.100"}, " 27.800"};
        Gym g3{12, "B", {"09.000", "", "", "", "", ""}, " 09.000"};  // fewer marks than the cap
        g1.pen = g2.pen = "00,500";
        for (const Gym &g : {g1, g2, g3})
            addGym(db, g);
        teams::Opcions o = opcions(db);
        o.numNotesEquips = 4;

        QVERIFY(teams::calcularNotesEquip(db, o));
        QCOMPARE(text(db, 10, "EquipTotal"), QStringLiteral("056,000"));
        QVERIFY(teams::limitarNotesEquip(db, o, std::nullopt));
        auto check = [&] {
            QCOMPARE(text(db, 10, "EquipTotal"), QStringLiteral("037,600"));
            QCOMPARE(text(db, 11, "EquipTotal"), QStringLiteral("037,600"));
            QCOMPARE(text(db, 10, "ClasMillor"), QStringLiteral("037,100"));
            QCOMPARE(text(db, 11, "ClasMillor"), QStringLiteral("037,100"));
            int dropped = 0;
            qint64 sum = 0;
            for (int d : {10, 11}) {
                for (const char *c : TeamColumns)
                    dropped += value(db, d, c).isNull() ? 1 : 0;
                sum += teams::llegirMilesimes(value(db, d, "EquipTot"));
            }
            QCOMPARE(dropped, 6 + 2);    // six apparatus without a mark, two marks dropped
            QCOMPARE(value(db, 11, "EquipMan"), QVariant());  // the 9.1 always goes
            QCOMPARE(sum, qint64(37600));
            QCOMPARE(text(db, 12, "EquipTotal"), QStringLiteral("009,000"));
        };
        check();
        // The dropped gymnast's counted total is written with the long pattern.
        QCOMPARE(text(db, 11, "EquipTot").size(), 7);

        // The next pass gives the marks back ...
        QVERIFY(teams::calcularNotesEquip(db, o));
        QCOMPARE(text(db, 11, "EquipMan"), QStringLiteral("09.100"));
        QCOMPARE(text(db, 10, "EquipTotal"), QStringLiteral("056,000"));
        // ... and the cap takes them again.
        QVERIFY(teams::limitarNotesEquip(db, o, std::nullopt));
        check();

        // The window form (pass and cap in one) ends in the same values and, run again over
        // unchanged marks, finds nothing to write.
        db.execute("update gim set EquipCor = null, EquipTotal = null, ClasMillor = null");
        o.numNt = 3;
        teams::PassadaSeleccio passada;
        passada.limitar = true;
        QVERIFY(teams::calcularNotesEquipSeleccio(db, o, passada));
        check();
        teams::ModelEquips model;
        model.carregar(db);
        QVector<int> all{0, 1, 2};
        teams::OpcionsPassada tres;
        tres.numNt = 3;
        teams::passadaEquips(model, all, tres);
        teams::limitarEquips(model, all, 4);
        QCOMPARE(model.filesCanviades(), 0);
        // Rows read outside a write transaction are never written by their row ids, not even inside
        // a transaction begun after the reading.
        model.files[0].valor[teams::EquipTotal] = model.valor(QStringLiteral("001,000"));
        QCOMPARE(model.filesCanviades(), 1);
        QCOMPARE(model.desar(db), -1);
        {
            store::Transaction tx(db);
            QCOMPARE(model.desar(db), -1);
        }
        check();
    }

    // The cap covers CategoriaSeleccio only; a name that matches no category caps nothing.
    void capCategory()
    {
        const QString path = newFile(3);
        Database db = Database::open(path);
        Gym a{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Infantil"};
        Gym b{11, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Cadet"};
        addGym(db, a);
        addGym(db, b);
        db.execute("update Dades set RanquinCat = true");
        teams::Opcions o = opcions(db);
        QVERIFY(teams::calcularNotesEquip(db, o));
        o.numNotesEquips = 1;
        QVERIFY(teams::limitarNotesEquip(db, o, QStringLiteral("Grup Infantil")));
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=09.400 11=09.400"));
        QVERIFY(teams::limitarNotesEquip(db, o, QStringLiteral("infantil")));
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=09.400"));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=009,500 11=018,900"));
    }

    // The file's pass caps each category it reads from gim itself: a category index that lost a
    // category's only member left that category uncapped.
    void capEachCategoryOverADamagedIndex()
    {
        Database db = Database::open(newFile(3));
        addGym(db, Gym{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Infantil"});
        addGym(db, Gym{11, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Cadet"});
        testsupport::treureEntradesIndex(db.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
        teams::Opcions o = opcions(db);
        o.numNotesEquips = 1;
        o.perCategoria = true;
        teams::PassadaFitxer passada;
        passada.limitar = true;
        QVERIFY(teams::passadaFitxer(db, o, passada));
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=<null>"));
    }

    // The file's pass (scores, cap per category, places, qualification) over an index of gim that
    // lost a participant's entry, or led it to another participant, after the open writes what it
    // writes over the sound file, or fails and writes nothing.
    void filePassOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::newRow("category index, a member's entry lost") << "gim_Categoria" << "Dorsal = 11" << QString();
        QTest::newRow("category index, a member's entry led to another") << "gim_Categoria" << "Dorsal = 11" << "Dorsal = 13";
        QTest::newRow("key index, a member's entry lost") << "gim_IdGim" << "Dorsal = 11" << QString();
    }
    void filePassOverADamagedIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, de);
        QFETCH(QString, a);
        const auto passada = [](const QString &path, const std::function<void()> &abans) {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Infantil"});
            addGym(db, Gym{11, "A", {"09.600", "09.300", "", "", "", ""}, " 18.900", "Infantil"});
            addGym(db, Gym{12, "A", {"09.100", "09.200", "", "", "", ""}, " 18.300", "Infantil"});
            addGym(db, Gym{13, "B", {"08.500", "08.400", "", "", "", ""}, " 16.900", "Cadet"});
            abans();
            teams::Opcions o = opcions(db);
            o.numNotesEquips = 2;
            o.perCategoria = true;
            teams::PassadaFitxer p;
            p.limitar = true;
            p.classificar = true;
            p.qualificar = true;
            const bool ok = teams::passadaFitxer(db, o, p);
            QStringList files;
            for (const QVariantList &r : db.rows(QStringLiteral("select * from gim order by Dorsal"))) {
                QStringList camps;
                for (const QVariant &v : r)
                    camps << shown(v);
                files << camps.join(u'|');
            }
            return std::pair{ok, files};
        };
        const auto [okSa, sa] = passada(newFile(3), [] {});
        QVERIFY(okSa);
        const QString path = newFile(3);
        const auto [ok, vistes] = passada(path, [&] {
            if (a.isEmpty())
                testsupport::treureEntradesIndex(path, index, de);
            else
                testsupport::desviarEntradesIndex(path, index, de, a);
        });
        if (ok)
            QCOMPARE(vistes, sa);
    }

    // ------------------------------------------------------------------------------------------
    // Places by team score.
    void places_data()
    {
        QTest::addColumn<QStringList>("scores");   // one team per entry, clubs A, B, C ...
        QTest::addColumn<bool>("tieBreak");
        QTest::addColumn<QString>("places");       // RanEquip by bib (bib 10 = club A)
        QTest::newRow("1 2 2 4")
            << QStringList{"054,300", "052,100", "052,100", "049,000"} << false << "10=1 11=2 12=2 13=4";
        QTest::newRow("unsorted input") << QStringList{"049,000", "052,100", "054,300", "052,100"} << false
                                        << "10=4 11=2 12=1 13=2";
        QTest::newRow("below zero by value")
            << QStringList{"-001,500", "000,000", "-000,500", "001,000"} << false << "10=4 11=2 12=3 13=1";
        QTest::newRow("zero ties share with tie-break on")
            << QStringList{"010,000", "000,000", "000,000", "-002,000", "-002,000"} << true
            << "10=1 11=2 12=2 13=4 14=4";
        QTest::newRow("point and comma spellings are one score")
            << QStringList{"010,000", "010.000", "009,000"} << false << "10=1 11=1 12=3";
        QTest::newRow("no score: no place") << QStringList{"010,000", "", "<null>"} << false << "10=1 11=<null> 12=<null>";
    }
    void places()
    {
        QFETCH(QStringList, scores);
        QFETCH(bool, tieBreak);
        QFETCH(QString, places);
        const QString path = newFile(3, false, tieBreak);
        Database db = Database::open(path);
        for (int i = 0; i < scores.size(); ++i) {
            addScored(db, 10 + i, QString(QChar('A' + i)), QString(), {"09.000"});
            db.execute("update gim set ClasMillor = ? where Dorsal = ?", {cell(scores[i]), 10 + i});
        }
        QVERIFY(teams::classificarEquips(db, opcions(db)));
        QCOMPARE(columnOf(db, "RanEquip"), places);
    }

    // The selection ranking leaves teams at zero out, ranks those below zero, writes only the
    // selection's rows.
    void placesInSelection()
    {
        const QString path = newFile(3);
        Database db = Database::open(path);
        addScored(db, 10, "A", "030,000", {"09.000"});
        addScored(db, 11, "B", "000,000", {"09.000"});
        addScored(db, 12, "C", "-001,000", {"09.000"});
        addScored(db, 13, "D", "031,000", {"09.000"});
        addScored(db, 14, "A", "030,000", {"09.000"}, "Cadet");  // club A in another category
        db.execute("update gim set RanEquip = '9'");
        QVERIFY(teams::classificarEquipsSeleccio(db, opcions(db), teamSelection("Infantil")));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=2 11=9 12=3 13=1 14=9"));
    }

    // ------------------------------------------------------------------------------------------
    // The tie-break cascade: each round, then the E and D rounds, then the best gymnast.
    // A leader (Z, 099,000) stands first and a trailer (Y, 001,000) after the tie, so the tie
    // begins at place 2 and the trailer takes the place after the whole group.
    void cascade_data()
    {
        QTest::addColumn<QStringList>("teams");   // club:score:gym;gym  gym = six counted marks/E per apparatus/D per apparatus
        QTest::addColumn<QString>("expected");    // club=place/Desempat ...
        QTest::newRow("best five apparatus")
            << QStringList{"A:052,000:10.000,10.000,10.000,10.000,10.000,2.000", "B:052,000:11.000,11.000,10.000,10.000,10.000,"}
            << "A=3/050,000 B=2/052,000 Y=4";
        QTest::newRow("best two apparatus")
            << QStringList{"A:052,100:18.300,17.900,15.900,,,", "B:052,100:18.000,17.600,16.500,,,"}
            << "A=2/036,200 B=3/035,600 Y=4";
        QTest::newRow("best apparatus")
            << QStringList{"A:024,000:10.000,9.000,5.000,,,", "B:024,000:11.000,8.000,5.000,,,"}
            << "A=3/010,000 B=2/011,000 Y=4";
        QTest::newRow("execution totals")
            << QStringList{"A:009,000:9.000,,,,,/7.500/4.000", "B:009,000:9.000,,,,,/8.000/3.000"}
            << "A=3/007,500 B=2/008,000 Y=4";
        QTest::newRow("difficulty totals")
            << QStringList{"A:009,000:9.000,,,,,/7.500/4.000", "B:009,000:9.000,,,,,/7.500/4.500"}
            << "A=3/004,000 B=2/004,500 Y=4";
        QTest::newRow("best gymnast")
            << QStringList{"A:018,000:9.000,,,,,;,9.000,,,,", "B:018,000:9.000,9.000,,,,"}
            << "A=3/009,000 B=2/018,000 Y=4";
        QTest::newRow("equal in every round")
            << QStringList{"A:018,000:9.000,9.000,,,,", "B:018,000:9.000,9.000,,,,"} << "A=2/018,000 B=2/018,000 Y=4";
        QTest::newRow("three teams: one apart after the first round")
            << QStringList{"A:052,100:18.300,17.900,15.900,,,", "B:052,100:18.000,17.600,16.500,,,",
                           "C:052,100:10.000,10.000,10.000,10.000,10.000,2.100"}
            << "A=2/036,200 B=3/035,600 C=4/050,000 Y=5";
        QTest::newRow("teams not tied keep their places")
            << QStringList{"A:052,100:18.300,17.900,15.900,,,", "B:050,000:18.000,17.600,14.400,,,"} << "A=2 B=3 Y=4";
    }
    void cascade()
    {
        QFETCH(QStringList, teams);
        QFETCH(QString, expected);
        const QString path = newFile(3, false, true);
        Database db = Database::open(path);
        int dorsal = 10;
        addScored(db, dorsal++, "Z", "099,000", {"10.000"});
        QHash<QString, QList<int>> bibs;
        for (const QString &t : teams) {
            const QStringList p = t.split(QLatin1Char(':'));
            for (const QString &gym : p[2].split(QLatin1Char(';'))) {
                const QStringList parts = gym.split(QLatin1Char('/'));
                const QStringList marks = parts[0].split(QLatin1Char(','));
                addScored(db, dorsal, p[0], p[1], marks);
                for (int a = 0; a < 6; ++a)
                    if (!marks.value(a).isEmpty())
                        db.execute("insert into Rot (Num, Aparell, Conjunt, TOTALE, TOTALD) values (?, ?, false, ?, ?)",
                                   {dorsal, a + 1, parts.size() > 1 ? QVariant(parts[1]) : QVariant(),
                                    parts.size() > 2 ? QVariant(parts[2]) : QVariant()});
                bibs[p[0]] << dorsal++;
            }
        }
        addScored(db, dorsal, "Y", "001,000", {"01.000"});
        bibs["Y"] << dorsal;

        QVERIFY(teams::classificarEquips(db, opcions(db)));
        QCOMPARE(text(db, 10, "RanEquip"), QStringLiteral("1"));
        for (const QString &e : expected.split(QLatin1Char(' '))) {
            const QString club = e.section(QLatin1Char('='), 0, 0);
            const QString place = e.section(QLatin1Char('='), 1).section(QLatin1Char('/'), 0, 0);
            const QString tieValue = e.section(QLatin1Char('/'), 1);
            for (int bib : bibs[club]) {
                QCOMPARE(text(db, bib, "RanEquip"), place);
                if (!tieValue.isEmpty())
                    QCOMPARE(text(db, bib, "Desempat"), tieValue);
            }
        }
        // The same through the selection ranking.
        db.execute("update gim set RanEquip = null, Desempat = null");
        teams::Opcions o = opcions(db);
        o.desempat = true;
        QVERIFY(teams::classificarEquipsSeleccio(db, o, teamSelection()));
        for (const QString &e : expected.split(QLatin1Char(' '))) {
            const QString club = e.section(QLatin1Char('='), 0, 0);
            const QString place = e.section(QLatin1Char('='), 1).section(QLatin1Char('/'), 0, 0);
            for (int bib : bibs[club])
                QCOMPARE(text(db, bib, "RanEquip"), place);
        }
    }

    // The exercise totals read for the bibs of one ranking are the file's: group exercises do not
    // count, and bibs beyond one slice of bound values are read as well; bibs outside the ranking
    // are not read at all.
    void exerciseTotalsForTheRankingsBibs()
    {
        const QString path = newFile(3, false, true);
        Database db = Database::open(path);
        try {
            store::Transaction tx(db);
            for (int bib = 1; bib <= 1000; ++bib) {
                const QString e = QStringLiteral("%1.%2").arg(bib % 10).arg(bib % 1000, 3, 10, QLatin1Char('0'));
                db.execute("insert into Rot (Num, Aparell, Conjunt, TOTALE, TOTALD) values (?, ?, false, ?, ?)",
                           {bib, bib % 6 + 1, e, QStringLiteral("4.500")});
                // A group exercise does not count.
                db.execute("insert into Rot (Num, Aparell, Conjunt, TOTALE, TOTALD) values (?, ?, true, '2.000', '2.000')",
                           {bib, (bib + 1) % 6 + 1});
            }
            tx.commit();
        } catch (const store::StoreError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QSet<qint64> bibs;
        for (int bib = 3; bib <= 1000; bib += 2)
            bibs.insert(bib);
        teams::TotalsRot tots(&db);
        teams::TotalsRot some(&db, bibs);
        for (int bib = 1; bib <= 1000; ++bib)
            for (int a = 1; a <= 6; ++a) {
                const bool in = bibs.contains(bib);
                QCOMPARE(some.execucio(bib, a), in ? tots.execucio(bib, a) : 0);
                QCOMPARE(some.dificultat(bib, a), in ? tots.dificultat(bib, a) : 0);
            }
        QCOMPARE(some.execucio(999, 999 % 6 + 1), 9999);
        QCOMPARE(tots.dificultat(2, 2 % 6 + 1), 4500);
        QCOMPARE(teams::TotalsRot(&db, {}).execucio(5, 5 % 6 + 1), 0);
    }

    // Shared state after a tie left equal by every round.
    void cascadeState()
    {
        const QString path = newFile(3, false, true);
        Database db = Database::open(path);
        addScored(db, 10, "A", "018,000", {"9.000", "9.000"});
        addScored(db, 11, "B", "018,000", {"9.000", "9.000"});
        teams::EstatEmpats estat;
        QVERIFY(teams::classificarEquips(db, opcions(db), &estat));
        QCOMPARE(estat.valorEmpat, QStringLiteral("018,000"));
        QCOMPARE(estat.rangEmpat, 1);
        QCOMPARE(estat.quedenEmpats, 0);    // left equal by the last round too, which records nothing
        QCOMPARE(estat.ultimEmpatPendent, QStringLiteral("0"));
        QCOMPARE(estat.empatsPendents.value(0), 1);
    }

    // ------------------------------------------------------------------------------------------
    void qualification_data()
    {
        QTest::addColumn<QVariant>("quota");
        QTest::addColumn<QStringList>("teams");   // score/place per team, clubs A, B, ...
        QTest::addColumn<QString>("expected");    // QEquip by bib (10 = club A)
        QTest::newRow("ties at the cut go through")
            << QVariant(3) << QStringList{"050,000/1", "049,000/2", "048,000/3", "048,000/3", "047,000/5"}
            << "10=1 11=1 12=1 13=1 14=0";
        QTest::newRow("quota 0: the first place")
            << QVariant(0) << QStringList{"050,000/1", "050,000/1", "048,000/3"} << "10=1 11=1 12=0";
        QTest::newRow("quota missing: the first place")
            << QVariant() << QStringList{"050,000/1", "049,000/2"} << "10=1 11=0";
        QTest::newRow("a team at zero never qualifies")
            << QVariant(8) << QStringList{"050,000/1", "000,000/2", "049,000/3"} << "10=1 11=0 12=1";
        QTest::newRow("places ordered as numbers")
            << QVariant(9)
            << QStringList{"050,000/1", "050,000/2", "050,000/3", "050,000/4", "050,000/5", "050,000/6", "050,000/7",
                           "050,000/8", "050,000/9", "050,000/10"}
            << "10=1 11=1 12=1 13=1 14=1 15=1 16=1 17=1 18=1 19=0";
        QTest::newRow("below zero by value")
            << QVariant(2) << QStringList{"-002,000/3", "-001,000/2", "001,000/1"} << "10=0 11=1 12=1";
    }
    void qualification()
    {
        QFETCH(QVariant, quota);
        QFETCH(QStringList, teams);
        QFETCH(QString, expected);
        const QString path = newFile(3, false, false, quota);
        Database db = Database::open(path);
        for (int i = 0; i < teams.size(); ++i) {
            const QStringList p = teams[i].split(QLatin1Char('/'));
            addScored(db, 10 + i, QString(QChar('A' + i)), p[0], {"09.000"});
            db.execute("update gim set RanEquip = ?, QEquip = 1 where Dorsal = ?", {p[1], 10 + i});
        }
        QVERIFY(teams::qualificarEquips(db, opcions(db)));
        QCOMPARE(columnOf(db, "QEquip"), expected);
        db.execute("update gim set QEquip = 1");
        common::FiltreSeleccio all = common::FiltreSeleccio::base();
        QVERIFY(teams::qualificarEquipsSeleccio(db, opcions(db), all));
        QCOMPARE(columnOf(db, "QEquip"), expected);
    }

    // Per category: each category's quota; rows of other categories and groups are not touched by
    // the selection form.
    void qualificationPerCategory()
    {
        const QString path = newFile(3, true, false, 1);
        Database db = Database::open(path);
        addScored(db, 10, "A", "050,000", {"09.000"}, "Infantil");
        addScored(db, 11, "B", "049,000", {"09.000"}, "Infantil");
        addScored(db, 12, "B", "040,000", {"09.000"}, "Cadet");
        addScored(db, 13, "A", "030,000", {"09.000"}, "Cadet");
        db.execute("update gim set RanEquip = '1' where Dorsal in (10, 12)");
        db.execute("update gim set RanEquip = '2' where Dorsal in (11, 13)");
        QVERIFY(teams::qualificarEquips(db, opcions(db)));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=1 11=0 12=1 13=0"));
        db.execute("update gim set QEquip = 5");
        QVERIFY(teams::qualificarEquipsSeleccio(db, opcions(db), teamSelection("Cadet")));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=5 11=5 12=1 13=0"));
    }

    // ------------------------------------------------------------------------------------------
    // A query file: the cap does not test NoEquip, there are no exercises (no E and D rounds).
    void queryFile()
    {
        const QString path = env->path(QStringLiteral("query.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Database db = Database::open(path);
        db.execute("delete from gim");
        for (int d : {10, 11}) {
            addScored(db, d, d == 10 ? "A" : "B", "018,000", {"9.000", "9.000"});
        }
        db.execute("update gim set EquipCor = '9.500', EquipTot = '018,500' where Dorsal = 10");
        db.execute("update gim set NoEquip = true where Dorsal = 10");
        teams::Opcions o = opcions(db, true);
        o.numNotesEquips = 1;
        QVERIFY(teams::limitarNotesEquip(db, o, std::nullopt));
        QCOMPARE(text(db, 10, "EquipAro"), QStringLiteral("<null>"));
        QCOMPARE(text(db, 10, "EquipTotal"), QStringLiteral("009,500"));
        QCOMPARE(text(db, 10, "EquipTot"), QStringLiteral("009,500"));

        // Equal teams on every apparatus round are split by the best gymnast at once.
        db.execute("update gim set NoEquip = false, ClasMillor = '018,000', EquipCor = '9.000', EquipAro = '9.000', "
                   "EquipTot = '018,000'");
        addScored(db, 12, "A", "018,000", {"", ""});
        db.execute("update gim set EquipTot = '020,000' where Dorsal = 12");
        o.desempat = true;
        common::FiltreSeleccio all = common::FiltreSeleccio::base();
        all.addToEvery(teams::condicioEquips(true));
        QVERIFY(teams::classificarEquipsSeleccio(db, o, all));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=1 11=2 12=1"));
        QCOMPARE(text(db, 11, "Desempat"), QStringLiteral("018,000"));
        QCOMPARE(text(db, 10, "Desempat"), QStringLiteral("020,000"));
    }

    // With a query file open the execution and difficulty rounds are skipped.
    void queryModeSkipsExerciseRounds()
    {
        for (int mode : {0, 1}) {
            const QString path = newFile(3, false, true);
            Database db = Database::open(path);
            addScored(db, 10, "A", "009,000", {"9.000"});
            addScored(db, 11, "B", "009,000", {"9.000"});
            db.execute("insert into Rot (Num, Aparell, Conjunt, TOTALE) values (10, 1, false, '7.500')");
            db.execute("insert into Rot (Num, Aparell, Conjunt, TOTALE) values (11, 1, false, '8.000')");
            QVERIFY(teams::classificarEquips(db, opcions(db, mode == 1)));
            QCOMPARE(columnOf(db, "RanEquip"), QString::fromLatin1(mode ? "10=1 11=1" : "10=2 11=1"));
        }
    }

    // ------------------------------------------------------------------------------------------
    // Clubs and categories with apostrophes go through every procedure; each category's pass
    // writes only its own rows; rows without a category are left alone.
    void apostrophesAndCategories()
    {
        const QString path = newFile(1, true, true, 1);
        Database db = Database::open(path);
        const QString club = QStringLiteral("L'Hospitalet");
        const QString cat = QStringLiteral("Aleví d'Or");
        Gym a{10, club, {"09.500", "", "", "", "", ""}, " 09.500", cat};
        Gym b{11, club, {"09.000", "", "", "", "", ""}, " 09.000", cat};
        Gym c{12, "Club's", {"09.400", "", "", "", "", ""}, " 09.400", cat};
        Gym d{13, club, {"08.000", "", "", "", "", ""}, " 08.000", "Cadet"};
        Gym e{14, club, {"07.000", "", "", "", "", ""}, " 07.000", QString()};
        for (const Gym &g : {a, b, c, d, e})
            addGym(db, g);
        QVERIFY(teams::calcularNotesEquip(db, opcions(db)));
        QVERIFY(teams::classificarEquips(db, opcions(db)));
        QVERIFY(teams::qualificarEquips(db, opcions(db)));
        QCOMPARE(columnOf(db, "EquipCor"), QStringLiteral("10=09.500 11=<null> 12=09.400 13=08.000 14=<null>"));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=009,500 11=009,500 12=009,400 13=008,000 14=<null>"));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=1 11=1 12=2 13=1 14=<null>"));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=1 11=1 12=0 13=1 14=0"));

        // The selection ranking of one category does not write the club's rows of another.
        db.execute("update gim set RanEquip = '7' where Dorsal = 13");
        teams::Opcions seleccio = opcions(db);
        seleccio.desempat = false;
        QVERIFY(teams::classificarEquipsSeleccio(db, seleccio, teamSelection(cat)));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=1 11=1 12=2 13=7 14=<null>"));
    }

    // Gymnasts without a club (Null or empty) make one team, as the empty club name.
    void withoutClub()
    {
        const QString path = newFile(3);
        Database db = Database::open(path);
        addGym(db, Gym{10, QString(), {"09.500", "", "", "", "", ""}, " 09.500"});
        addGym(db, Gym{11, QStringLiteral(""), {"09.000", "", "", "", "", ""}, " 09.000"});
        QVERIFY(teams::calcularNotesEquip(db, opcions(db)));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=018,500 11=018,500"));
    }

    // A window's refresh runs pass, ranking and qualification in one transaction; when the file is
    // locked by another computer it reports the failure and writes nothing.
    void refreshInOneTransaction()
    {
        const QString path = newFile(3, false, true, 1);
        Database db = Database::open(path);
        addGym(db, Gym{10, "A", {"09.500", "", "", "", "", ""}, " 09.500"});
        addGym(db, Gym{11, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        teams::Opcions o = opcions(db);
        o.numNt = 3;
        o.desempat = true;
        teams::PassadaSeleccio passada;
        {
            Database other = Database::open(path);
            other.beginTransaction(true);
            sqlite3_busy_timeout(db.handle(), 50);
            QVERIFY(!teams::actualitzarEquips(db, o, passada, teamSelection(), true, true));
            other.rollback();
        }
        QCOMPARE(columnOf(db, "ClasMillor"), QStringLiteral("10=<null> 11=<null>"));
        QVERIFY(teams::actualitzarEquips(db, o, passada, teamSelection(), true, true));
        QCOMPARE(columnOf(db, "ClasMillor"), QStringLiteral("10=009,500 11=009,000"));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=1 11=2"));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=1 11=0"));
    }

    // ------------------------------------------------------------------------------------------
    // Team penalties: the typed value brought into its stored form, or refused.
    void penaltyValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one digit") << "5" << true << "05.000";
        QTest::newRow("one decimal") << "1.5" << true << "01.500";
        QTest::newRow("two digits") << "12" << true << "12.000";
        QTest::newRow("separator last") << "5." << true << "05.000";
        QTest::newRow("decimals beyond the third are cut") << "12.3456" << true << "12.345";
        QTest::newRow("zero") << "0" << true << "0";
        QTest::newRow("zero with decimals") << "00.000" << true << "0";
        QTest::newRow("empty stays empty") << "" << true << "";
        QTest::newRow("separator first") << ".5" << false << "";
        QTest::newRow("a hundred or more does not fit") << "123" << false << "";
        QTest::newRow("three integer digits with decimals") << "100.5" << false << "";
    }
    void penaltyValue()
    {
        QFETCH(QString, typed);
        const teams::ValorPenalitzacio v = teams::normalitzarPenalitzacio(typed);
        QTEST(v.valid, "valid");
        QTEST(v.text, "stored");
    }

    // The keys the penalty value takes.
    void penaltyKeys()
    {
        using T = teams::TeclaPenalitzacio;
        bool sep = false;
        QCOMPARE(teams::jutjarTecla(QString(), sep, QLatin1Char('7'), false, false, false).judici, T::Acceptada);
        QCOMPARE(teams::jutjarTecla(QString(), sep, QLatin1Char(','), false, false, false).judici, T::Refusada);
        const teams::JudiciTecla coma = teams::jutjarTecla(QStringLiteral("7"), sep, QLatin1Char(','), false, false, false);
        QCOMPARE(coma.judici, T::Acceptada);
        QCOMPARE(coma.caracter, QLatin1Char('.'));
        QVERIFY(sep);
        QCOMPARE(teams::jutjarTecla(QStringLiteral("7."), sep, QLatin1Char('.'), false, false, false).judici, T::Refusada);
        QCOMPARE(teams::jutjarTecla(QStringLiteral("7.5"), sep, QLatin1Char('a'), false, false, false).judici, T::Refusada);
        QCOMPARE(teams::jutjarTecla(QStringLiteral("7.5"), sep, QChar(), true, false, false).judici, T::Acceptada);
        QCOMPARE(teams::jutjarTecla(QStringLiteral("7.5"), sep, QChar(), false, false, true).judici, T::Seguent);
        // A value shortened to one character may take a separator again.
        QCOMPARE(teams::jutjarTecla(QStringLiteral("7"), sep, QLatin1Char('.'), false, false, false).judici, T::Acceptada);
    }

    // Numbers run 1 ... n in the order the penalties were added, after every deletion; the grid
    // lists them by number as text.
    void penaltyNumbers()
    {
        Database db = Database::open(newFile());
        int counter = teams::comptarPenalitzacions(db);
        QCOMPARE(counter, 0);
        QList<teams::Penalitzacio> added;
        for (int i = 0; i < 11; ++i) {
            teams::Penalitzacio p;
            p.club = QStringLiteral("Club %1").arg(i);
            QVERIFY(teams::desarPenalitzacio(db, p, counter));
            added << p;
        }
        teams::Penalitzacio noClub;
        QVERIFY(!teams::desarPenalitzacio(db, noClub, counter));
        QCOMPARE(counter, 11);
        const QList<teams::Penalitzacio> listed = teams::llegirPenalitzacions(db);
        QCOMPARE(listed.value(1).numero, QStringLiteral("PEN10"));
        QCOMPARE(listed.value(3).numero, QStringLiteral("PEN2"));

        QCOMPARE(teams::esborrarPenalitzacions(db, {added[1].id}), 10);
        counter = 10;
        QCOMPARE(db.scalar("select Club from PenEquip where NumPen = 'PEN2'").toString(), QStringLiteral("Club 2"));
        teams::Penalitzacio next;
        next.club = QStringLiteral("Club X");
        QVERIFY(teams::desarPenalitzacio(db, next, counter));
        QCOMPARE(next.numero, QStringLiteral("PEN11"));
        QCOMPARE(db.scalar("select count(*) from PenEquip").toInt(), 11);
    }

    // Each club's penalties added up into every row of the club, Null when they make zero.
    void penaltyTotals()
    {
        Database db = Database::open(newFile());
        addGym(db, Gym{10, "L'Hospitalet", {"09.000", "", "", "", "", ""}, " 09.000"});
        addGym(db, Gym{11, "L'Hospitalet", {"09.000", "", "", "", "", ""}, " 09.000", "Cadet"});
        addGym(db, Gym{12, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        addGym(db, Gym{13, "C", {"09.000", "", "", "", "", ""}, " 09.000"});
        db.execute("update gim set NoEquip = true where Dorsal = 11");
        db.execute("update gim set PenEquip = '09,000' where Dorsal = 13");
        int counter = 0;
        for (const QStringList &p : {QStringList{"L'Hospitalet", "01.000"}, QStringList{"l'hospitalet", "00.500"},
                                     QStringList{"B", "0"}, QStringList{"B", ""}, QStringList{"", "05.000"}}) {
            teams::Penalitzacio pen;
            pen.club = p[0];
            pen.valor = p[1];
            if (!pen.club.isEmpty())
                teams::desarPenalitzacio(db, pen, counter);
            else
                db.execute("insert into PenEquip (NumPen, Club, VarPen) values ('PEN9', null, '05.000')");
        }
        // Nothing changed: nothing is written.
        QVERIFY(!teams::gravarPenalEquip(db, 0, 0));
        QCOMPARE(columnOf(db, "PenEquip"), QStringLiteral("10=<null> 11=<null> 12=<null> 13=09,000"));
        QVERIFY(teams::gravarPenalEquip(db, 1, 0));
        QCOMPARE(columnOf(db, "PenEquip"), QStringLiteral("10=01,500 11=01,500 12=<null> 13=09,000"));
        // Deleted penalties: every total is cleared first.
        db.execute("delete from PenEquip where Club <> 'B' or Club is null");
        QVERIFY(teams::gravarPenalEquip(db, 1, 1));
        QCOMPARE(columnOf(db, "PenEquip"), QStringLiteral("10=<null> 11=<null> 12=<null> 13=<null>"));
    }

    // ------------------------------------------------------------------------------------------
    // Exclusion: the stored ticks, and the ten team columns of every excluded gymnast cleared.
    void exclusion()
    {
        Database db = Database::open(newFile());
        addScored(db, 10, "A", "030,000", {"09.000"});
        addScored(db, 11, "A", "030,000", {"09.000"}, "Cadet");
        addScored(db, 12, "B", "020,000", {"09.000"});
        db.execute("update gim set PenEquip = '01,000', EquipTotal = '031,000', RanEquip = '1'");
        db.execute("insert into gim (Dorsal, Cognoms, Club, Conjunt, NoEquip, EquipTot) values (13, 'GROUP', 'A', true, true, '1')");
        QCOMPARE(teams::clubsExclusio(db), (QStringList{"A", "B"}));
        QCOMPARE(teams::categoriesClub(db, "A"), (QStringList{"Cadet", "Infantil"}));
        const auto all = teams::gimnastesClub(db, "A", QString());
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].categoria, QStringLiteral("Cadet"));
        QCOMPARE(teams::gimnastesClub(db, "A", "infantil").size(), 1);

        const QList<teams::MarcaExclusio> ticks{{all[0].clau, false, true}, {all[1].clau, false, false}};
        QVERIFY(teams::gravarExclusions(db, ticks).canviat);
        QVERIFY(!teams::gravarExclusions(db, ticks).canviat);  // the same ticks again change nothing
        teams::netejarExclosos(db);
        for (const char *c : {"EquipCor", "EquipTot", "PenEquip", "EquipTotal", "ClasMillor"}) {
            QVERIFY2(value(db, 11, c).isNull(), c);
            QVERIFY2(!value(db, 10, c).isNull(), c);
        }
        QCOMPARE(text(db, 11, "RanEquip"), QStringLiteral("1"));  // not a team column of the pass
        QVERIFY(value(db, 13, "EquipTot").isNull());              // any excluded row
    }

    // The exclusion finds a gymnast by her key in gim itself: a key index that lost her entry told
    // her gone and wrote nothing; one that led her entry to another gymnast excluded that one. The
    // window's lists of a club's categories and gymnasts read gim the same way: a category index
    // that lost a gymnast left her out of them.
    void exclusionOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("a");
        QTest::newRow("key index, entry lost") << "gim_IdGim" << QString();
        QTest::newRow("key index, entry led to another gymnast") << "gim_IdGim" << "Dorsal = 11";
        QTest::newRow("category index, entry lost") << "gim_Categoria" << QString();
    }
    void exclusionOverADamagedIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, a);
        Database db = Database::open(newFile());
        addScored(db, 10, "A", "030,000", {"09.000"});
        addScored(db, 11, "A", "030,000", {"09.000"});
        const qint64 clau = db.scalar("select IdGim from gim where Dorsal = 10").toLongLong();
        if (a.isEmpty())
            testsupport::treureEntradesIndex(db.path(), index, QStringLiteral("Dorsal = 10"));
        else
            testsupport::desviarEntradesIndex(db.path(), index, QStringLiteral("Dorsal = 10"), a);
        QCOMPARE(teams::categoriesClub(db, "A"), QStringList{"Infantil"});
        QCOMPARE(teams::gimnastesClub(db, "A", QString()).size(), 2);
        QCOMPARE(teams::gimnastesClub(db, "A", "Infantil").size(), 2);
        const auto exclosos = [&] {
            return db.rows("select Dorsal from gim not indexed where NoEquip <> 0 order by Dorsal");
        };
        int error = 0;
        try {
            const teams::ResultatExclusions r = teams::gravarExclusions(db, {{clau, false, true}});
            QCOMPARE(r.desaparegudes, 0);
        } catch (const store::StoreError &e) {
            error = e.number();
        }
        if (error == 0)
            QCOMPARE(exclosos(), QList<QVariantList>{{10}});
        else
            QVERIFY(error == int(store::jet::Damaged) && exclosos().isEmpty());
    }

    // Another computer changes the club's gymnasts between the exclusion window's load and its save:
    // the tick goes to the gymnast it was given for, by her key, or is told gone; never to whoever
    // holds her bib now.
    void exclusionWithAnotherComputerBetween_data()
    {
        QTest::addColumn<QStringList>("canvi");
        QTest::addColumn<int>("desaparegudes");
        QTest::addColumn<QList<QVariantList>>("exclosos");  // Cognoms of the rows excluded
        QTest::newRow("bibs swapped") << QStringList{"update gim set Dorsal = 99 where Dorsal = 10",
                                                     "update gim set Dorsal = 10 where Dorsal = 11",
                                                     "update gim set Dorsal = 11 where Dorsal = 99"}
                                      << 0 << QList<QVariantList>{{"GIMNASTA 10"}};
        QTest::newRow("deleted, a newcomer at her bib")
            << QStringList{"delete from gim where Dorsal = 10",
                           "insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip) values (10, 'NOVA', 'Infantil', 'A', false, false)"}
            << 1 << QList<QVariantList>{};
    }
    void exclusionWithAnotherComputerBetween()
    {
        QFETCH(QStringList, canvi);
        QFETCH(int, desaparegudes);
        Database db = Database::open(newFile());
        addScored(db, 10, "A", "030,000", {"09.000"});
        addScored(db, 11, "A", "030,000", {"09.000"});
        const QList<teams::GimnastaExclusio> llista = teams::gimnastesClub(db, "A", QString());
        QCOMPARE(llista.size(), 2);
        QCOMPARE(llista.first().dorsal.toInt(), 10);
        {
            Database altre = Database::open(db.path());
            store::Transaction tx(altre);
            for (const QString &sql : canvi)
                altre.execute(sql);
            tx.commit();
        }
        const teams::ResultatExclusions r = teams::gravarExclusions(db, {{llista.first().clau, false, true}});
        QCOMPARE(r.desaparegudes, desaparegudes);
        QTEST(db.rows("select Cognoms from gim not indexed where NoEquip <> 0 order by Dorsal"), "exclosos");
    }

    // ------------------------------------------------------------------------------------------
    // The windows' team passes: the rows each covers, the rows a club's totals reach, and what runs
    // after the pass. Club A: 10 and 11 Infantil, 12 Cadet, 13 Infantil left out of the team, 14 a
    // group; club B: 15 Infantil; one mark counts per apparatus; A carries a penalty of 1.
    void windowPass_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("category");     // "*" all
        QTest::addColumn<bool>("perCategory");
        QTest::addColumn<QString>("equipCor");
        QTest::addColumn<QString>("equipTotal");
        QTest::addColumn<QString>("ranEquip");
        QTest::addColumn<QString>("qEquip");
        using W = teams::FinestraEquips;
        const QString untouchedQ = "10=7 11=7 12=7 13=7 14=7 15=7";
        QTest::newRow("competition window, one category: the club's totals reach its other categories")
            << int(W::Competicio) << "Infantil" << false << "10=09.500 11=<null> 12=<null> 13=<null> 14=<null> 15=08.000"
            << "10=009,500 11=009,500 12=009,500 13=<null> 14=<null> 15=008,000"
            << "10=1 11=1 12=9 13=9 14=9 15=2" << untouchedQ;
        QTest::newRow("display, all categories")
            << int(W::Marcador) << "*" << false << "10=09.500 11=<null> 12=<null> 13=<null> 14=<null> 15=08.000"
            << "10=009,500 11=009,500 12=009,500 13=<null> 14=<null> 15=008,000"
            << "10=1 11=1 12=1 13=9 14=9 15=2" << untouchedQ;
        QTest::newRow("team ranking window qualifies")
            << int(W::Classificacio) << "Infantil" << false << "10=09.500 11=<null> 12=<null> 13=<null> 14=<null> 15=08.000"
            << "10=009,500 11=009,500 12=009,500 13=<null> 14=<null> 15=008,000"
            << "10=1 11=1 12=9 13=9 14=9 15=2" << "10=1 11=1 12=7 13=7 14=7 15=0";
        QTest::newRow("print qualifies")
            << int(W::Impressio) << "Infantil" << false << "10=09.500 11=<null> 12=<null> 13=<null> 14=<null> 15=08.000"
            << "10=009,500 11=009,500 12=009,500 13=<null> 14=<null> 15=008,000"
            << "10=1 11=1 12=9 13=9 14=9 15=2" << "10=1 11=1 12=7 13=7 14=7 15=0";
        QTest::newRow("export per category: each club closed within its category, groups reached")
            << int(W::Exportacio) << "*" << true << "10=09.500 11=<null> 12=08.000 13=<null> 14=<null> 15=08.000"
            << "10=009,500 11=009,500 12=008,000 13=<null> 14=009,500 15=008,000"
            << "10=1 11=1 12=1 13=9 14=9 15=2" << untouchedQ;
        QTest::newRow("competition window, a category without gymnasts: nothing at all")
            << int(W::Competicio) << "Senior" << false << "10=<null> 11=<null> 12=<null> 13=<null> 14=<null> 15=<null>"
            << "10=<null> 11=<null> 12=<null> 13=<null> 14=<null> 15=<null>"
            << "10=9 11=9 12=9 13=9 14=9 15=9" << untouchedQ;
        QTest::newRow("print, a category without gymnasts: the ranking still runs")
            << int(W::Impressio) << "Senior" << false << "10=<null> 11=<null> 12=<null> 13=<null> 14=<null> 15=<null>"
            << "10=<null> 11=<null> 12=<null> 13=<null> 14=<null> 15=<null>"
            << "10=9 11=9 12=9 13=9 14=9 15=9" << untouchedQ;
    }
    void windowPass()
    {
        QFETCH(int, window);
        QFETCH(QString, category);
        QFETCH(bool, perCategory);
        Database db = Database::open(newFile(1, false, false, 1));
        addGym(db, Gym{10, "A", {"09.500", "", "", "", "", ""}, " 09.500"});
        addGym(db, Gym{11, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
        addGym(db, Gym{12, "A", {"08.000", "", "", "", "", ""}, " 08.000", "Cadet"});
        addGym(db, Gym{13, "A", {"10.000", "", "", "", "", ""}, " 10.000"});
        addGym(db, Gym{14, "A", {"10.000", "", "", "", "", ""}, " 10.000"});
        addGym(db, Gym{15, "B", {"08.000", "", "", "", "", ""}, " 08.000"});
        db.execute("update gim set NoEquip = true where Dorsal = 13");
        db.execute("update gim set Conjunt = true where Dorsal = 14");
        penalitzar(db, "A", "01.000");
        db.execute("update gim set QEquip = 7, RanEquip = '9'");
        teams::Opcions o = opcions(db);
        o.qualificacio = true;
        teams::PassadaFinestra p;
        p.finestra = teams::FinestraEquips(window);
        if (category != QLatin1String("*"))
            p.categoria = category;
        p.perCategoria = perCategory;
        p.seleccio = teamSelection(category == QLatin1String("*") ? QString() : category);
        const teams::ResultatPassadaFinestra r = teams::passadaFinestra(db, o, p);
        QVERIFY(r.ok);
        QTEST(columnOf(db, "EquipCor"), "equipCor");
        QTEST(columnOf(db, "EquipTotal"), "equipTotal");
        if (r.filesPassada > 0)
            QCOMPARE(text(db, 10, "ClasMillor"), QStringLiteral("008,500"));
        QTEST(columnOf(db, "RanEquip"), "ranEquip");
        QTEST(columnOf(db, "QEquip"), "qEquip");
        const bool stops = category == QLatin1String("Senior") && p.finestra == teams::FinestraEquips::Competicio;
        QCOMPARE(r.classificat, !stops);
    }

    // The cap runs after every window's pass when the competition limits team marks; a query file
    // is never ranked and its club totals reach the club's groups too.
    void windowPassCapAndQueryFile()
    {
        Database db = Database::open(newFile(3));
        addGym(db, Gym{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900"});
        teams::Opcions o = opcions(db);
        o.limitar = true;
        o.numNotesEquips = 1;
        teams::PassadaFinestra p;
        p.seleccio = teamSelection();
        const auto r = teams::passadaFinestra(db, o, p);
        QVERIFY(r.limitat && r.classificat && !r.qualificat);
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null>"));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=009,500"));

        const QString path = env->path(QStringLiteral("querypass.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Database q = Database::open(path);
        q.execute("delete from gim");
        addGym(q, Gym{10, "A", {"09.500", "", "", "", "", ""}, " 09.500"});
        addGym(q, Gym{11, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
        q.execute("update gim set NoEquip = true where Dorsal = 11");
        q.execute("insert into gim (Dorsal, Cognoms, Club, Conjunt) values (12, 'GROUP', 'A', true)");
        teams::Opcions oq = opcions(q, true);
        oq.numNt = 3;
        oq.limitar = false;
        const auto rq = teams::passadaFinestra(q, oq, p);
        QVERIFY(rq.ok && !rq.classificat);
        QCOMPARE(columnOf(q, "EquipTotal"), QStringLiteral("10=018,500 11=018,500 12=018,500"));
        QVERIFY(value(q, 10, "RanEquip").isNull());
    }

    // The display's pass in memory gives the rows of its page the values the display's window pass
    // writes (scores with the cap, ranks with the tie-break cascade), and writes nothing.
    void displayPassInMemory()
    {
        const QString path = env->path(QStringLiteral("displaypass.mdb"));
        QFile::remove(path);
        testsupport::FixtureSpec spec;
        spec.individuals = 90;
        spec.categories = 2;
        spec.clubs = 5;
        testsupport::buildCompetition(path, spec);
        Database db = Database::open(path);
        db.execute("update gim set NoEquip = true where Dorsal = 12");
        teams::Opcions o = teams::llegirOpcions(db);
        o.numNt = 2;
        o.limitar = true;
        o.numNotesEquips = 5;
        o.desempat = true;
        const QString cat = testsupport::fixtureCategory(0, spec);
        common::FiltreSeleccio base;
        base.alternatives << QVector<common::CondicioSeleccio>{common::FiltreSeleccio::conjunts(false),
                                                               common::FiltreSeleccio::categoria(cat)};
        teams::ModelEquips model;
        teams::passadaMarcadorEnMemoria(db, o, cat, base, model);
        QCOMPARE(db.scalar("select count(*) from gim where ClasMillor is not null or RanEquip is not null").toInt(), 0);

        teams::PassadaFinestra p;
        p.finestra = teams::FinestraEquips::Marcador;
        p.categoria = cat;
        p.seleccio = base.withCondition(teams::condicioEquips(false));
        QVERIFY(teams::passadaFinestra(db, o, p).ok);
        int comparades = 0;
        for (const teams::FilaEquip &f : model.files) {
            const auto valor = [&](teams::Columna c) {
                return f.valor[c] == teams::Nul ? QStringLiteral("<null>") : model.text(f.valor[c]);
            };
            const QVariant clas = db.scalar("select ClasMillor from gim where rowid = ?", {f.rowid});
            const QVariant ran = db.scalar("select RanEquip from gim where rowid = ?", {f.rowid});
            QCOMPARE(valor(teams::ClasMillor), clas.isNull() ? QStringLiteral("<null>") : clas.toString());
            QCOMPARE(valor(teams::RanEquip), ran.isNull() ? QStringLiteral("<null>") : ran.toString());
            QCOMPARE(teams::filaRanquingEquips(model, f, false), !f.noEquip && !clas.isNull() && clas.toString() != "000,000");
            ++comparades;
        }
        QVERIFY(comparades > 20);
    }

    // The display's team page reads a category's members through the category's index and their
    // exercises through the order's index. Either index losing an entry after the file was opened,
    // or leading one to another row, gives the page what the sound file gives, or fails as the
    // damaged file (3049): never a member left out, another category's member, or another bib's
    // exercise taken silently.
    void displayPassOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("desviat");  // the entry leads to another row; else it is lost
        QTest::newRow("sound") << QString() << false;
        QTest::newRow("category index lost a member") << "gim_Categoria" << false;
        QTest::newRow("category index leads a member to another category's") << "gim_Categoria" << true;
        QTest::newRow("order index lost a bib's exercises") << "sqlite_autoindex_Rot_1" << false;
        QTest::newRow("order index leads a bib's exercise to another's") << "sqlite_autoindex_Rot_1" << true;
    }
    void displayPassOverADamagedIndex()
    {
        QFETCH(QString, index);
        QFETCH(bool, desviat);
        static int n = 0;
        const QString path = env->path(QStringLiteral("displaydamaged%1.mdb").arg(++n));
        QFile::remove(path);
        testsupport::FixtureSpec spec;
        spec.individuals = 20;
        spec.categories = 2;
        spec.clubs = 3;
        testsupport::buildCompetition(path, spec);
        const QString cat = testsupport::fixtureCategory(0, spec);
        common::FiltreSeleccio base;
        base.alternatives << QVector<common::CondicioSeleccio>{common::FiltreSeleccio::conjunts(false),
                                                               common::FiltreSeleccio::categoria(cat)};
        // The page's rows with their values, and every exercise total of their bibs.
        const auto pagina = [&] {
            Database db = Database::open(path);
            teams::Opcions o = teams::llegirOpcions(db);
            o.numNt = 2;
            o.desempat = true;
            teams::ModelEquips model;
            teams::passadaMarcadorEnMemoria(db, o, cat, base, model);
            QStringList out;
            teams::TotalsRot rot(&db, teams::TotalsRot::dorsalsDe(model));
            for (const teams::FilaEquip &f : model.files) {
                QString fila = QStringLiteral("%1 %2").arg(f.dorsal).arg(f.cognoms);
                for (teams::Columna c : {teams::EquipTotal, teams::ClasMillor, teams::RanEquip})
                    fila += QLatin1Char(' ') + (f.valor[c] == teams::Nul ? QStringLiteral("-") : model.text(f.valor[c]));
                for (int a = 1; a <= 6; ++a)
                    fila += QStringLiteral(" %1/%2").arg(rot.execucio(f.dorsal, a)).arg(rot.dificultat(f.dorsal, a));
                out << fila;
            }
            return out;
        };
        const QStringList sa = pagina();
        QVERIFY(sa.size() >= 5);
        // A member of the category with exercises (bib 10), and another category's (bib 11).
        {
            Database db = Database::open(path);
            QCOMPARE(db.scalar("select Categoria from gim where Dorsal = 10").toString(), cat);
            QVERIFY(db.scalar("select Categoria from gim where Dorsal = 11").toString() != cat);
            QVERIFY(db.scalar("select count(*) from Rot not indexed where Num = 10 and TOTALE is not null").toInt() > 0);
        }
        if (index == QLatin1String("gim_Categoria")) {
            if (desviat)
                testsupport::desviarEntradesIndex(path, index, QStringLiteral("Dorsal = 10"), QStringLiteral("Dorsal = 11"));
            else
                testsupport::treureEntradesIndex(path, index, QStringLiteral("Dorsal = 10"));
        } else if (!index.isEmpty()) {
            const QString primer = QStringLiteral("Aparell = (select min(Aparell) from Rot where Num = %1)");
            if (desviat)
                testsupport::desviarEntradesIndex(path, index, QStringLiteral("Num = 10 and ") + primer.arg(10),
                                                  QStringLiteral("Num = 11 and ") + primer.arg(11));
            else
                testsupport::treureEntradesIndex(path, index, QStringLiteral("Num = 10"));
        }
        int error = 0;
        QStringList danyat;
        try {
            danyat = pagina();
        } catch (const store::StoreError &e) {
            error = e.number();
        }
        if (error == 0)
            QCOMPARE(danyat, sa);
        else
            QCOMPARE(error, int(store::jet::Damaged));
        if (index.isEmpty())
            QCOMPARE(error, 0);
    }

    // The print dialog: a club without any mark gets no score; an all-zero club is scored like in
    // the other windows; with one subdivision chosen a counted mark of another subdivision leaves
    // its place empty instead of passing it to the next gymnast.
    void printPass()
    {
        Database db = Database::open(newFile(1));
        addGym(db, Gym{10, "A", {"", "", "09.500", "", "", ""}, " 09.500"});
        addGym(db, Gym{11, "A", {"", "", "09.000", "", "", ""}, " 09.000"});
        addGym(db, Gym{12, "B", {"", "", "", "", "", ""}, ""});
        addGym(db, Gym{13, "C", {"00.000", "", "", "", "", ""}, " 00.000"});
        penalitzar(db, "B", "01.000");
        penalitzar(db, "C", "01.000");
        teams::PassadaFinestra p;
        p.finestra = teams::FinestraEquips::Impressio;
        p.seleccio = teamSelection();
        QVERIFY(teams::passadaFinestra(db, opcions(db), p).ok);
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=009,500 11=009,500 12=<null> 13=000,000"));
        QCOMPARE(columnOf(db, "ClasMillor"), QStringLiteral("10=009,500 11=009,500 12=<null> 13=-001,000"));

        QCOMPARE(teams::subdivisioDeLEntrada(QStringLiteral("12ª Subdivisió")), 12);
        QCOMPARE(teams::subdivisioDeLEntrada(QStringLiteral("Final")), 0);
        QCOMPARE(teams::subdivisioDeLEntrada(QStringLiteral("(No hi ha subdivisions)")), 0);
        db.execute("insert into Rot (Num, Aparell, Conjunt, Subdivisio) values (10, 3, false, 2), (11, 3, false, 12)");
        p.subdivisio = teams::subdivisioDeLEntrada(QStringLiteral("12ª Subdivisió"));
        QVERIFY(teams::passadaFinestra(db, opcions(db), p).ok);
        QCOMPARE(columnOf(db, "EquipPil").section(QLatin1Char(' '), 0, 1), QStringLiteral("10= 11=<null>"));
        teams::Opcions dos = opcions(db);
        dos.numNt = 2;
        QVERIFY(teams::passadaFinestra(db, dos, p).ok);
        QCOMPARE(columnOf(db, "EquipPil").section(QLatin1Char(' '), 0, 1), QStringLiteral("10= 11=09.000"));
    }

    // The exercises of the subdivision chosen for the print are read from Rot itself: a
    // subdivision index that lost one left its mark out of the team's score written to the file.
    void printPassOverADamagedSubdivisionIndex()
    {
        Database db = Database::open(newFile(1));
        addGym(db, Gym{10, "A", {"", "", "09.500", "", "", ""}, " 09.500"});
        addGym(db, Gym{11, "A", {"", "", "09.000", "", "", ""}, " 09.000"});
        db.execute("insert into Rot (Num, Aparell, Conjunt, Subdivisio) values (10, 3, false, 2), (11, 3, false, 12)");
        testsupport::treureEntradesIndex(db.path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 11"));
        teams::PassadaFinestra p;
        p.finestra = teams::FinestraEquips::Impressio;
        p.seleccio = teamSelection();
        p.subdivisio = 12;
        teams::Opcions dos = opcions(db);
        dos.numNt = 2;
        QVERIFY(teams::passadaFinestra(db, dos, p).ok);
        QCOMPARE(columnOf(db, "EquipPil").section(QLatin1Char(' '), 0, 1), QStringLiteral("10= 11=09.000"));
    }

    // ------------------------------------------------------------------------------------------
    // Team points of a query with points: the best points per club and apparatus, a gymnast
    // without points on any apparatus brings her overall points.
    void teamPoints()
    {
        const QString path = env->path(QStringLiteral("points.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Database db = Database::open(path);
        db.execute("delete from gim");
        const QList<QVariantList> rows{{10, "A", 9.0, QVariant(), " 20.000"}, {11, "A", 8.0, QVariant(), " 19.000"},
                                       {12, "A", 6.0, QVariant(), " 18.000"}, {13, "A", QVariant(), 12.0, " 17.000"},
                                       {14, "B", QVariant(), QVariant(), ""}};
        for (const QVariantList &r : rows)
            db.execute("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, PuntPil, PuntTot, Total) "
                       "values (?, 'G', 'Infantil', ?, false, ?, ?, ?)",
                       {r[0], r[1], r[2], r[3], r[4]});
        db.execute("insert into gim (Dorsal, Cognoms, Club, Conjunt, PuntPil) values (15, 'GROUP', 'A', true, 10)");
        db.execute("update gim set PuntEquipCor = 5 where Dorsal = 10");
        teams::PassadaPunts p;
        p.numNt = 2;
        p.seleccio = teamSelection();
        p.seleccio.alternatives[0].removeLast();  // the points pass of the window covers its individuals
        QVERIFY(teams::puntsEquips(db, p));
        QCOMPARE(columnOf(db, "PuntEquipPil"), QStringLiteral("10=9 11=8 12=<null> 13=<null> 14=<null> 15=<null>"));
        QCOMPARE(columnOf(db, "PuntEquipCor"), QStringLiteral("10=<null> 11=<null> 12=<null> 13=<null> 14=<null> 15=<null>"));
        QCOMPARE(columnOf(db, "PuntEquipTot"), QStringLiteral("10=9 11=8 12=0 13=12 14=0 15=<null>"));
        QCOMPARE(columnOf(db, "PuntEquipTotal"), QStringLiteral("10=29 11=29 12=29 13=29 14=0 15=<null>"));

        // The export covers every row, groups included; the print reaches every row of the club.
        p.finestra = teams::FinestraPunts::Exportacio;
        QVERIFY(teams::puntsEquips(db, p));
        QCOMPARE(columnOf(db, "PuntEquipPil"), QStringLiteral("10=9 11=<null> 12=<null> 13=<null> 14=<null> 15=10"));
        QCOMPARE(columnOf(db, "PuntEquipTotal"), QStringLiteral("10=31 11=31 12=31 13=31 14=0 15=31"));
    }
};

TORVEL_TEST_CLASS(TstTeams)
#include "tst_teams.moc"
