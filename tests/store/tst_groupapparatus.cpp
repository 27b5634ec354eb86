// Object counts of group exercises per apparatus slot, the slots of a category as the competition
// file stores them, and the competition's group apparatus descriptions.
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace store;

// Checks how the count and description stored for one apparatus slot become the objects in hand,
// the second apparatus and its objects. Qt Test runs the slot ending in _data first and then the
// slot of the same name once per row, so the two must agree on column names and types. The
// table-driven tests and the column-name test work on plain values; the last two build a database
// file and read the same rules back through AparellsConjunts rows.
class TstGroupApparatus : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("objectsAfter");
        QTest::addColumn<QString>("secondAfter");
        // With a second apparatus, two objects go to it and the rest stay with the first: 5
        // becomes 3 and 2.
        QTest::newRow("5 combined") << "5" << "2" << "3" << "2";
        QTest::newRow("10 combined") << "10" << "2" << "8" << "2";
        QTest::newRow("8 combined") << "8" << "2" << "6" << "2";
        // The count is compared as a number, so "5.0" splits like "5" and comes back as "3",
        // without decimals.
        QTest::newRow("by value") << "5.0" << "2" << "3" << "2";
        // Only the totals 5, 8 and 10 are split in these rows; 6 stays 6 although the second count
        // is still 2.
        QTest::newRow("other count kept") << "6" << "2" << "6" << "2";
        QTest::newRow("empty count kept") << "" << "2" << "" << "2";
        // The incoming second value only says that there is a second apparatus: "1" is overwritten
        // with the real count, "2".
        QTest::newRow("any marker means combined") << "10" << "1" << "8" << "2";
        QTest::newRow("alone: unchanged") << "5" << "" << "5" << "";
        QTest::newRow("alone 10: unchanged") << "10" << "" << "10" << "";
    }
    void split()
    {
        QFETCH(QString, objects);
        QFETCH(QString, second);
        // Both arguments are changed in place, so the fetched variables hold the input before this
        // call and the result after it.
        repartirObjectes(objects, second);
        QTEST(objects, "objectsAfter");
        QTEST(second, "secondAfter");
    }

    // The description numbers the five other apparatus, leaving out the slot's own. A number below
    // the slot stands as it is, and one equal or above moves up by one: for slot 5, 4 stays 4 but
    // 5 becomes 6.
    void secondApparatus_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("des");
        QTest::addColumn<int>("second");
        QTest::newRow("rope 1 is hoop") << 1 << 1 << 2;
        QTest::newRow("rope 5 is free hands") << 1 << 5 << 6;
        QTest::newRow("ribbon 3 is ball") << 5 << 3 << 3;
        QTest::newRow("ribbon 5 is free hands") << 5 << 5 << 6;
        QTest::newRow("ribbon 4 is clubs") << 5 << 4 << 4;
        QTest::newRow("free hands 5 is ribbon") << 6 << 5 << 5;
        QTest::newRow("hoop 1 is rope") << 2 << 1 << 1;
        QTest::newRow("hoop 2 is ball") << 2 << 2 << 3;
        QTest::newRow("0 is none") << 3 << 0 << 0;
        // Only five other apparatus remain, so 6 gives 0, the same answer as for no second
        // apparatus.
        QTest::newRow("6 is none") << 3 << 6 << 0;
    }
    void secondApparatus()
    {
        QFETCH(int, slot);
        QFETCH(int, des);
        QTEST(segonAparell(slot, des), "second");
    }

    void columns()
    {
        QCOMPARE(desColumn(1), QStringLiteral("DesCor"));
        QCOMPARE(desIndividualColumn(6), QStringLiteral("DesManI"));
        QCOMPARE(totColumn(3), QStringLiteral("TotPil"));
        // There are six slots counted from 1; a number past them gives an empty name.
        QCOMPARE(totColumn(7), QString());
    }

    void slotReading_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("des");
        // A QVariant column lets a row hold a missing count, which differs from a count of zero.
        QTest::addColumn<QVariant>("tot");
        QTest::addColumn<bool>("performed");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("secondObjects");
        QTest::newRow("three ribbons and two balls") << 5 << "3" << QVariant(5.0) << true << "3" << 3 << "2";
        // Description 2 is not below slot 1, so it moves up to 3, and the total of 10 is split
        // into 8 and 2.
        QTest::newRow("ten objects combined") << 1 << "2" << QVariant(10.0) << true << "8" << 3 << "2";
        // "0" means performed with one apparatus alone, while an empty description means not
        // performed; the count is left whole in both cases.
        QTest::newRow("five hoops") << 2 << "0" << QVariant(5.0) << true << "5" << 0 << "";
        QTest::newRow("not performed") << 4 << "" << QVariant(5.0) << false << "5" << 0 << "";
        QTest::newRow("no count") << 4 << "0" << QVariant() << true << "" << 0 << "";
        // An unusable number still counts as performed, but without a second apparatus, so the 5
        // is not split.
        QTest::newRow("number out of range") << 4 << "7" << QVariant(5.0) << true << "5" << 0 << "";
    }
    void slotReading()
    {
        QFETCH(int, slot);
        QFETCH(QString, des);
        QFETCH(QVariant, tot);
        const GroupSlot s = groupSlot(slot, des, tot);
        QCOMPARE(s.apparatus, slot);
        QTEST(s.performed, "performed");
        QTEST(s.objects, "objects");
        QTEST(s.second, "second");
        QTEST(s.secondObjects, "secondObjects");
    }

    // The slots of a category come from its AparellsConjunts row, found without regard to case and
    // with the apostrophe of the name bound, not spliced into the SQL.
    void slotsOfCategory()
    {
        testsupport::TestEnv env(false);
        store::Database db = store::Database::create(env.path(QStringLiteral("groups.mdb")));
        db.execute(QStringLiteral(
            "CREATE TABLE AparellsConjunts (Categoria TEXT(50), DesCor TEXT(5), DesAro TEXT(5), DesPil TEXT(5), "
            "DesMas TEXT(5), DesCin TEXT(5), DesMan TEXT(5), DesCorI TEXT(5), DesAroI TEXT(5), DesPilI TEXT(5), "
            "DesMasI TEXT(5), DesCinI TEXT(5), DesManI TEXT(5), TotCor SINGLE, TotAro SINGLE, TotPil SINGLE, "
            "TotMas SINGLE, TotCin SINGLE, TotMan SINGLE)"));
        // The values follow the column order: the name, six group descriptions, six individual
        // ones, then six totals. The '3' is thus DesCin and the '1' DesCorI.
        db.execute(QStringLiteral("INSERT INTO AparellsConjunts VALUES (?, '', '0', '', '', '3', '', "
                                  "'1', '', '', '', '', '', 5, 5, 5, 5, 5, 10)"),
                   {QStringLiteral("Aleví d'Or")});
        // The accented Í differs in case too, so a comparison folding only ASCII letters would
        // miss the row.
        const QVector<GroupSlot> slotList = groupSlotsOfCategory(db, QStringLiteral("ALEVÍ D'OR"));
        QCOMPARE(slotList.size(), 6);
        QVERIFY(!slotList[0].performed);
        // The list counts from 0, so entry 0 is slot 1. It has individuals through DesCorI,
        // although its empty DesCor means no group exercise.
        QVERIFY(slotList[0].individuals);
        QVERIFY(slotList[1].performed);
        QCOMPARE(slotList[1].objects, QStringLiteral("5"));
        QCOMPARE(slotList[1].second, 0);
        QCOMPARE(slotList[4].objects, QStringLiteral("3"));
        QCOMPARE(slotList[4].second, 3);
        QCOMPARE(slotList[4].secondObjects, QStringLiteral("2"));
        // The total of 10 in TotMan does not make the slot performed; its empty description
        // decides.
        QVERIFY(!slotList[5].performed);
        // The whole name has to match: the beginning of a stored name finds nothing and gives an
        // empty list.
        QVERIFY(groupSlotsOfCategory(db, QStringLiteral("Aleví")).isEmpty());
    }

    // The descriptions per apparatus: the first one found, and the first category that differs.
    void descriptions()
    {
        testsupport::TestEnv env;
        const QString path = env.path("groups.mdb");
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Aleví', '', '0')");
        db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Infantil d''Or', '2', '0')");
        db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Cadet', '3', '0')");
        const GroupApparatusDescriptions d = LlegirAparellsConjunts(db);
        // The empty DesCor of the first category is passed over, so '2' is the description kept
        // and Cadet, with '3', is the one that differs.
        QCOMPARE(d.descripcio[0], QStringLiteral("2"));
        QCOMPARE(d.categoriaDiferent[0], QStringLiteral("Cadet"));
        // "0" is a description like the others, not an empty one, and since the inserted rows
        // agree on it no category is named.
        QCOMPARE(d.descripcio[2], QStringLiteral("0"));
        QCOMPARE(d.categoriaDiferent[2], QString());
        QCOMPARE(d.descripcio[5], QString());
    }
};

TORVEL_TEST_CLASS(TstGroupApparatus)
#include "tst_groupapparatus.moc"
