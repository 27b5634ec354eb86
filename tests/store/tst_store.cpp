// The store layer: the engine's SQL dialect on SQLite, errors as engine numbers, recordsets,
// compaction, bad files and two processes writing one file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/paths.h"
#include "common/replacefile.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"
#include "store/nomsesquema.h"
#include "store/recordset.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include <functional>

using store::Database;
using store::StoreError;

static int checkReadOnlyFolder(const QString &dir);

namespace {

// A small competition-like table set, enough for the dialect cases.
void makeTables(Database &db)
{
    db.execute("CREATE TABLE gim (Dorsal INTEGER PRIMARY KEY, Cognoms TEXT(50), Categoria TEXT, Club TEXT, "
               "Conjunt YESNO NOT NULL DEFAULT 0, Total TEXT, Corda TEXT)");
    db.execute("CREATE TABLE Categoria (Nom TEXT, grup YESNO NOT NULL DEFAULT 0, categoria TEXT, Rit YESNO NOT NULL DEFAULT 0)");
    const QVariantList rows[] = {
        {10, "ANNA", "Infantil", "L'Hospitalet", false, " 27.500", "09.500"},
        {11, "BEA", "Aleví", "Club A", false, QVariant(), QVariant()},
        {12, "CONJUNT A", "Infantil", "Club A", true, "100.000", "20.000"},
        {13, "DÍDAC", "Cadet", "Club B", false, "  9.100", "09.100"},
    };
    for (const auto &r : rows)
        db.execute("INSERT INTO gim (Dorsal, Cognoms, Categoria, Club, Conjunt, Total, Corda) VALUES (?,?,?,?,?,?,?)", r);
    db.execute("INSERT INTO Categoria VALUES ('Benjamí', false, 'b', true)");
    db.execute("INSERT INTO Categoria VALUES ('Grup Infantil', true, 'z', true)");
    db.execute("INSERT INTO Categoria VALUES ('Aleví', false, 'a', false)");
    db.execute("INSERT INTO Categoria VALUES ('Grup Aleví', true, 'a', true)");
}

QStringList column(Database &db, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    for (const auto &row : db.rows(sql, params))
        out << row.value(0).toString();
    return out;
}

// Rankings for the TOP cases: series 1 has the ranks 1, 2, 3, 3, 5 and series 2 the ranks 1, 2, 2, 4;
// series 3 holds team rows (several gymnasts per club) with the team's best mark and rank.
void makePodium(Database &db)
{
    db.execute("CREATE TABLE Podi (Serie INTEGER, Nom TEXT(50), RanTot TEXT(5), Total TEXT(10), Club TEXT(50), "
               "ClasMillor TEXT(10), RanEquip TEXT(5))");
    const QVariantList rows[] = {
        {1, "ANNA", "1", "28.000", "A", QVariant(), QVariant()},
        {1, "BEA", "2", "27.000", "B", QVariant(), QVariant()},
        {1, "CARLA", "3", "26.000", "C", QVariant(), QVariant()},
        {1, "DORA", "3", "26.000", "D", QVariant(), QVariant()},
        {1, "EVA", "5", "25.000", "E", QVariant(), QVariant()},
        {2, "FIONA", "1", "20.000", "F", QVariant(), QVariant()},
        {2, "GINA", "2", "19.000", "G", QVariant(), QVariant()},
        {2, "HELENA", "2", "19.000", "H", QVariant(), QVariant()},
        {2, "IONA", "4", "18.000", "I", QVariant(), QVariant()},
        {3, "J1", QVariant(), QVariant(), "Club X", "050,000", "1"},
        {3, "J2", QVariant(), QVariant(), "Club X", "050,000", "1"},
        {3, "K1", QVariant(), QVariant(), "Club Y", "045,000", "2"},
        {3, "L1", QVariant(), QVariant(), "Club Z", "045,000", "2"},
        {3, "L2", QVariant(), QVariant(), "Club Z", "045,000", "2"},
        {3, "M1", QVariant(), QVariant(), "Club W", "040,000", "4"},
    };
    for (const auto &r : rows)
        db.execute("INSERT INTO Podi VALUES (?,?,?,?,?,?,?)", r);
}

// Two bibs' exercises, under a unique index of bib and apparatus: bib 10's rows are rowids 1 and 2,
// bib 11's 3 and 4 (apparatus 1 and 3).
const QString IndexEx = QStringLiteral("sqlite_autoindex_Ex_1");
const QList<qint64> RowsOf10{1, 2};

void makeExercises(Database &db)
{
    db.execute(QStringLiteral("CREATE TABLE Ex (Num INTEGER, Aparell INTEGER, Nom TEXT, UNIQUE (Num, Aparell))"));
    db.execute(QStringLiteral("INSERT INTO Ex VALUES (10, 1, 'a10'), (10, 2, 'b10'), (11, 1, 'a11'), (11, 3, 'c11')"));
}

// Another computer damages the index of Ex: bib 10's second exercise loses its entry, or its entry
// leads to bib 11's first exercise, or to bib 11's second while that one's leads to it.
void damageIndexEx(const QString &path, const QString &dany)
{
    const QString de = QStringLiteral("Num = 10 and Aparell = 2");
    if (dany == QLatin1String("lost"))
        testsupport::treureEntradesIndex(path, IndexEx, de);
    else if (dany == QLatin1String("led elsewhere"))
        testsupport::desviarEntradesIndex(path, IndexEx, de, QStringLiteral("Num = 11 and Aparell = 1"));
    else
        testsupport::creuarEntradesIndex(path, IndexEx, 2, 4);
}

int errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const StoreError &e) {
        return e.number();
    }
    return 0;
}

}  // namespace

class TstStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString dbPath;
    Database db;

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>(false);
    }

    void init()
    {
        dbPath = env->path(QStringLiteral("case-%1.mdb").arg(QTest::currentTestFunction()));
        QFile::remove(dbPath);
        db = Database::create(dbPath);
        makeTables(db);
    }

    void cleanup()
    {
        db.close();
    }

    // Two definitions are one exactly where the engine reads them alike: names (quoted or not) and
    // keywords with ASCII letters of either case alike, a letter beyond ASCII as it stands, a text in
    // quotes as written; spacing, comments and "IF NOT EXISTS" aside.
    void definitionsComparedAsTheEngineReadsThem_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString base = QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'A'");
        QTest::newRow("case of names and keywords, quoting, spacing, comments")
            << base << QStringLiteral("create  index if not exists [ix] on \"t\"(`x`) /* nota */ where y='A' -- fi") << true;
        QTest::newRow("case of a text in quotes") << base << QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'a'") << false;
        QTest::newRow("spaces in a text in quotes")
            << QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'A B'") << QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'A  B'") << false;
        QTest::newRow("a quote doubled in a text")
            << QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'it''s'") << QStringLiteral("CREATE INDEX Ix ON T (X) WHERE Y = 'it' 's'") << false;
        QTest::newRow("a letter beyond ASCII in either case")
            << QStringLiteral("CREATE INDEX Ix ON T (\u00c8xit)") << QStringLiteral("CREATE INDEX Ix ON T (\u00e8xit)") << false;
        QTest::newRow("a long s") << QStringLiteral("CREATE INDEX Ix ON T (Es)") << QStringLiteral("CREATE INDEX Ix ON T (E\u017f)") << false;
        QTest::newRow("a name quoted holding a blank")
            << QStringLiteral("CREATE INDEX Ix ON T ([A B])") << QStringLiteral("CREATE INDEX Ix ON T (A B)") << false;
        QTest::newRow("the condition alone") << QStringLiteral("Y IS NOT NULL") << QStringLiteral("y is  not null") << true;
        QTest::newRow("a comment's words are no part") << base << base + QStringLiteral(" /* AND Z = 1 */") << true;
        QTest::newRow("words after the comment are") << base << base + QStringLiteral(" -- nota\nAND Z = 1") << false;
    }
    void definitionsComparedAsTheEngineReadsThem()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(store::definicioComparable(a) == store::definicioComparable(b), same);
        QCOMPARE(store::mateixNom(QStringLiteral("Grups_Fila"), QStringLiteral("GRUPS_fila")), true);
        QCOMPARE(store::mateixNom(QStringLiteral("\u00c8xit"), QStringLiteral("\u00e8xit")), false);
    }

    void dialect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("isnull false") << "select Cognoms from gim where isnull(Total)=false order by Dorsal"
                                      << QStringList{"ANNA", "CONJUNT A", "DÍDAC"};
        QTest::newRow("isnull true") << "select Cognoms from gim where isnull(Total) = true" << QStringList{"BEA"};
        QTest::newRow("boolean true") << "select Nom from Categoria where Rit=true order by Nom"
                                      << QStringList{"Benjamí", "Grup Aleví", "Grup Infantil"};
        QTest::newRow("boolean false") << "select Cognoms from gim where Conjunt = false order by Dorsal"
                                       << QStringList{"ANNA", "BEA", "DÍDAC"};
        QTest::newRow("groups first") << "select Nom from Categoria order by grup,categoria"
                                      << QStringList{"Grup Aleví", "Grup Infantil", "Aleví", "Benjamí"};
        QTest::newRow("text equality ignores case") << "select Cognoms from gim where Categoria = 'INFANTIL' order by Dorsal"
                                                    << QStringList{"ANNA", "CONJUNT A"};
        QTest::newRow("accents count") << "select Cognoms from gim where Categoria = 'Alevi'" << QStringList{};
        QTest::newRow("accented sorts with base") << "select Cognoms from gim where Dorsal <> 12 order by Cognoms desc"
                                                  << QStringList{"DÍDAC", "BEA", "ANNA"};
        QTest::newRow("text order of marks") << "select Cognoms from gim where not isnull(Total) order by Total desc"
                                             << QStringList{"CONJUNT A", "ANNA", "DÍDAC"};
        QTest::newRow("val") << "select Dorsal from gim where val(Total) > 20 order by Dorsal" << QStringList{"10", "12"};
        QTest::newRow("like wildcard") << "select Cognoms from gim where [Club] like 'club*' order by Dorsal"
                                       << QStringList{"BEA", "CONJUNT A", "DÍDAC"};
        QTest::newRow("like one char") << "select Cognoms from gim where Cognoms like '?EA'" << QStringList{"BEA"};
        QTest::newRow("concatenation") << "select Cognoms & ' - ' & Club from gim where Dorsal = 10"
                                       << QStringList{"ANNA - L'Hospitalet"};
        QTest::newRow("double-quoted text") << "select Cognoms from gim where Club = \"Club B\"" << QStringList{"DÍDAC"};
        QTest::newRow("string functions") << "select ucase(left(Categoria, 3)) & lcase(mid(Cognoms, 2, 2)) & len(Club) from gim where Dorsal = 13"
                                          << QStringList{"CADíd6"};
        QTest::newRow("right and trim") << "select right(trim(Total), 3) from gim where Dorsal = 10" << QStringList{"500"};
        QTest::newRow("nz and iif") << "select iif(isnull(Total), nz(Total, 'cap'), Total) from gim where Dorsal = 11"
                                    << QStringList{"cap"};
    }

    void dialect()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(column(db, sql), expected);
    }

    // SELECT TOP n keeps every row tied with the n-th on all the ORDER BY keys.
    void topWithTies_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("updatable");
        QTest::newRow("podium 1 2 3 3 5: four rows")
            << "select Top 3 Nom from Podi where Serie = 1 order by val(RanTot);" << QVariantList{}
            << QStringList{"ANNA", "BEA", "CARLA", "DORA"} << true;
        QTest::newRow("podium 1 2 2 4: three rows")
            << "select top 3 Nom from Podi where Serie = 2 order by val(RanTot)" << QVariantList{}
            << QStringList{"FIONA", "GINA", "HELENA"} << true;
        QTest::newRow("ranking order of the lists")
            << "select Top 3 Nom,Total,RanTot from Podi where Serie = 1 order by total desc,RanTot" << QVariantList{}
            << QStringList{"ANNA", "BEA", "CARLA", "DORA"} << true;
        QTest::newRow("a last key that differs: no tie")
            << "select Top 3 Nom from Podi where Serie = 1 order by total desc,RanTot,Nom" << QVariantList{}
            << QStringList{"ANNA", "BEA", "CARLA"} << true;
        QTest::newRow("bound values in the condition")
            << "select top 3 Nom from Podi where Serie = ? and Nom <> ? order by val(RanTot)" << QVariantList{1, "BEA"}
            << QStringList{"ANNA", "CARLA", "DORA"} << true;
        QTest::newRow("more than there are") << "select top 10 Nom from Podi where Serie = 2 order by RanTot" << QVariantList{}
                                             << QStringList{"FIONA", "GINA", "HELENA", "IONA"} << true;
        QTest::newRow("no order: the first n") << "select top 2 Nom from Podi where Serie = 1" << QVariantList{}
                                               << QStringList{"ANNA", "BEA"} << true;
        QTest::newRow("teams: grouped, tied teams")
            << "Select Top 2 club,ClasMillor,RanEquip from Podi where  Serie = 3  group by Club,ClasMillor,RanEquip order by ClasMillor desc,RanEquip;"
            << QVariantList{} << QStringList{"Club X", "Club Y", "Club Z"} << false;
        QTest::newRow("teams: grouped, club as last key")
            << "Select Top 2 club,ClasMillor,RanEquip from Podi where  Serie = 3  group by Club,ClasMillor,RanEquip order by ClasMillor desc,val(RanEquip),Club;"
            << QVariantList{} << QStringList{"Club X", "Club Y"} << false;
        QTest::newRow("distinct values") << "select distinct top 2 RanTot from Podi where Serie = 1 order by RanTot desc"
                                         << QVariantList{} << QStringList{"5", "3"} << false;
        QTest::newRow("in a subquery")
            << "select Club from Podi where Nom in (select top 3 Nom from Podi where Serie = ? order by val(RanTot)) order by Club"
            << QVariantList{2} << QStringList{"F", "G", "H"} << false;
        QTest::newRow("a column named Top is no TOP") << "select Top from Marges" << QVariantList{} << QStringList{"120"} << true;
    }

    void topWithTies()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, expected);
        QFETCH(bool, updatable);
        makePodium(db);
        db.execute("create table Marges ([Top] INTEGER)");
        db.execute("insert into Marges values (120)");
        QCOMPARE(column(db, sql, params), expected);
        // A recordset over it has the same rows and stays updatable when it reads one table.
        store::Recordset rs = db.openRecordset(sql, params);
        QCOMPARE(rs.recordCount(), expected.size());
        QCOMPARE(rs.updatable(), updatable);
    }

    void topRecordsetEdits()
    {
        makePodium(db);
        store::Recordset rs = db.openRecordset("select Top 3 Nom, Total from Podi where Serie = 1 order by total desc,RanTot");
        QCOMPARE(rs.recordCount(), 4);
        rs.moveLast();
        rs.edit();
        rs.setValue("Total", "26.500");
        rs.update();
        QCOMPARE(db.scalar("select Total from Podi where Nom = 'DORA'").toString(), QStringLiteral("26.500"));
    }

    // Malformed input: an error with the engine's number, never a crash or a wrong result.
    void badInput_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("number");
        QTest::newRow("top with a word") << "select top x Nom from Podi order by Nom" << QVariantList{} << 3141;
        QTest::newRow("top with a text") << "select top 'abc' Nom from Podi" << QVariantList{} << 3141;
        QTest::newRow("top 0") << "select top 0 Nom from Podi order by Nom" << QVariantList{} << 3141;
        QTest::newRow("top with a fraction") << "select top 2.5 Nom from Podi order by Nom" << QVariantList{} << 3141;
        QTest::newRow("top with a bound value") << "select top ? Nom from Podi order by Nom" << QVariantList{3} << 3141;
        QTest::newRow("top with nothing") << "select top" << QVariantList{} << 3141;
        QTest::newRow("top percent") << "select top 10 percent Nom from Podi order by Nom" << QVariantList{} << 3251;
        QTest::newRow("unclosed [ in like") << "select Nom from Podi where Nom like '[ab*'" << QVariantList{} << 3075;
        QTest::newRow("unclosed [ bound") << "select count(*) from Podi where Nom like ?" << QVariantList{"A[!x"} << 3075;
    }

    void badInput()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(int, number);
        makePodium(db);
        QCOMPARE(errorNumber([&] { db.rows(sql, params); }), number);
        QCOMPARE(errorNumber([&] { db.openRecordset(sql, params); }), number);
        QCOMPARE(errorNumber([&] { db.execute(sql, params); }), number);
        // The file is still usable.
        QCOMPARE(db.scalar("select count(*) from Podi").toInt(), 15);
    }

    // "WHERE column" alone keeps the rows whose value is not Null.
    // A write by bib reads the bib's rows from the table itself and changes them inside one write:
    // another computer moving rows between bibs comes before the reading or waits for the write's
    // end, never between the two, whatever transaction the caller holds (none, a write, a read);
    // the rows changed are the bib's as the table holds them at the write, each once.
    void writeByBibWithAnotherComputerBetween_data()
    {
        QTest::addColumn<QString>("caller");  // the caller's transaction: none, write, read
        QTest::addColumn<int>("sentencia");   // the write's statement the other computer comes before
        for (const char *caller : {"none", "write", "read"})
            for (int k = 1; k <= (caller[0] == 'n' ? 4 : 5); ++k)
                QTest::addRow("%s, before statement %d", caller, k) << QString::fromLatin1(caller) << k;
    }
    void writeByBibWithAnotherComputerBetween()
    {
        QFETCH(QString, caller);
        QFETCH(int, sentencia);
        db.execute(QStringLiteral("CREATE TABLE Ex (Num INTEGER, Aparell INTEGER, Nom TEXT, UNIQUE (Num, Aparell))"));
        db.execute(QStringLiteral("INSERT INTO Ex VALUES (10, 1, 'a10'), (10, 2, 'b10'), (11, 1, 'a11'), (11, 3, 'c11')"));
        int n = 0;
        bool passat = false;  // the other computer's move committed
        store::sentenciaHook() = [&](Database &) {
            if (++n != sentencia)
                return;
            const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
            store::setEsperaBloqueigMs(0);
            try {
                Database altre = Database::open(dbPath);
                store::Transaction tx(altre);
                altre.execute(QStringLiteral("update Ex set Num = 12 where Nom = 'b10'"));
                altre.execute(QStringLiteral("update Ex set Num = 10 where Nom = 'c11'"));
                tx.commit();
                passat = true;
            } catch (const StoreError &) {
            }
        };
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        const auto escriure = [&] {
            return store::executarSobreTotes(db, QStringLiteral("Ex"), QStringLiteral("Nom = Nom || '*'"), {}, QStringLiteral("Num = ?"), {10});
        };
        int canviades = 0;
        const int error = errorNumber([&] {
            if (caller == QLatin1String("none")) {
                canviades = escriure();
            } else {
                store::Transaction tx(db, caller == QLatin1String("write"));
                canviades = escriure();
                tx.commit();
            }
        });
        store::sentenciaHook() = nullptr;
        QCOMPARE(error, 0);
        QVERIFY(n >= sentencia);
        QStringList files;
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, Nom from Ex not indexed order by Nom")))
            files << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        QCOMPARE(canviades, 2);
        if (passat)
            QCOMPARE(files, (QStringList{"10 a10*", "11 a11", "12 b10", "10 c11*"}));
        else
            QCOMPARE(files, (QStringList{"10 a10*", "11 a11", "10 b10*", "11 c11"}));
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // A table read "from the table itself" is read through its indexes once the engine's check found
    // them whole (asked for, or made by itself once the table was read through no index often
    // enough); another computer's write forgets it, and bib 10's rows are read from the table again,
    // whatever that write did to the index. A check made over an index damaged before finds it so,
    // and the table is read through no index however often it is read.
    void indexFoundWholeForgottenWhenTheFileChanges_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::addColumn<bool>("llegida");  // the check made by reading the table often, else asked for
        QTest::addColumn<bool>("abans");    // the index damaged before the check
        for (const char *dany : {"lost", "led elsewhere", "crossed"})
            for (bool llegida : {false, true})
                for (bool abans : {false, true})
                    QTest::addRow("%s, %s, damaged %s", dany, llegida ? "read often" : "checked", abans ? "before" : "after")
                        << QString::fromLatin1(dany) << llegida << abans;
    }
    void indexFoundWholeForgottenWhenTheFileChanges()
    {
        QFETCH(QString, dany);
        QFETCH(bool, llegida);
        QFETCH(bool, abans);
        makeExercises(db);
        if (abans)
            damageIndexEx(dbPath, dany);
        if (llegida) {
            for (int i = 0; i < 50; ++i)
                QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        } else {
            QCOMPARE(store::confirmarIndexos(db, QStringLiteral("Ex")), !abans);
        }
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), abans ? QStringLiteral("[Ex] not indexed") : QStringLiteral("[Ex]"));
        if (!abans)
            damageIndexEx(dbPath, dany);
        QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        QCOMPARE(store::comptarSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ? and Nom = ?"), {10, QStringLiteral("b10")}), 1);
        QCOMPARE(errorNumber([&] { store::filesConfirmades(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}); }), 3049);
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), QStringLiteral("[Ex] not indexed"));
    }

    // A check made inside a write transaction, over this connection's own uncommitted writes, is not
    // kept: here they made a damaged index whole, and the rollback brings it back damaged.
    void indexFoundWholeInsideARolledBackWrite()
    {
        makeExercises(db);
        damageIndexEx(dbPath, QStringLiteral("lost"));
        {
            store::Transaction tx(db);
            db.execute(QStringLiteral("REINDEX Ex"));
            QVERIFY(store::confirmarIndexos(db, QStringLiteral("Ex")));
            for (int i = 0; i < 50; ++i)
                QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        }
        QCOMPARE(column(db, QStringLiteral("select rowid from Ex where Num = 10")), QStringList{"1"});
        QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), QStringLiteral("[Ex] not indexed"));
    }

    // A file attached under the name of one whose indexes were found whole is another file: its
    // damaged index is not taken for whole.
    void indexFoundWholeInAFileAttachedBefore()
    {
        const QString sa = env->path(QStringLiteral("attached-sound.mdb")), danyat = env->path(QStringLiteral("attached-damaged.mdb"));
        for (const QString &p : {sa, danyat}) {
            QFile::remove(p);
            Database f = Database::create(p);
            makeExercises(f);
        }
        damageIndexEx(danyat, QStringLiteral("lost"));
        db.attach(sa, QStringLiteral("Altre"));
        QVERIFY(store::confirmarIndexos(db, QStringLiteral("Ex")));
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), QStringLiteral("[Ex]"));
        db.detach(QStringLiteral("Altre"));
        db.attach(danyat, QStringLiteral("Altre"));
        QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), QStringLiteral("[Ex] not indexed"));
        db.detach(QStringLiteral("Altre"));
    }

    // Over indexes found whole, another computer damaging the index before any statement of a
    // reading of the table comes before the reading (which then reads the table itself) or waits
    // for its end: never between the look at the file's version and the read through the index.
    void indexFoundWholeWithAnotherComputerBetween_data()
    {
        QTest::addColumn<int>("sentencia");
        for (int k = 1; k <= 2; ++k)
            QTest::addRow("before statement %d", k) << k;
    }
    void indexFoundWholeWithAnotherComputerBetween()
    {
        QFETCH(int, sentencia);
        makeExercises(db);
        QVERIFY(store::confirmarIndexos(db, QStringLiteral("Ex")));
        int n = 0;
        store::sentenciaHook() = [&](Database &) {
            if (++n != sentencia)
                return;
            const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
            store::setEsperaBloqueigMs(0);
            try {
                damageIndexEx(dbPath, QStringLiteral("lost"));
            } catch (...) {
                // The reading holds the file: the damage waits for its end.
            }
        };
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        const QList<qint64> files = store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10});
        store::sentenciaHook() = nullptr;
        QVERIFY(n >= sentencia);
        QCOMPARE(files, RowsOf10);
    }

    // The file kept in log mode by another program: another computer's damage written as a commit
    // (into the log) after the check forgets it, as in journal mode.
    void indexFoundWholeForgottenInLogMode_data()
    {
        QTest::addColumn<QString>("dany");
        for (const char *dany : {"lost", "led elsewhere", "crossed"})
            QTest::addRow("%s", dany) << QString::fromLatin1(dany);
    }
    void indexFoundWholeForgottenInLogMode()
    {
        QFETCH(QString, dany);
        makeExercises(db);
        sqlite3 *altre = nullptr;
        auto tancar = qScopeGuard([&] { sqlite3_close(altre); });
        QCOMPARE(sqlite3_open(QFile::encodeName(dbPath).constData(), &altre), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altre, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Ex where Num = 10")).toInt(), 2);
        QCOMPARE(column(db, QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
        QVERIFY(store::confirmarIndexos(db, QStringLiteral("Ex")));
        damageIndexEx(dbPath, dany);
        QCOMPARE(store::filesSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ?"), {10}), RowsOf10);
        QCOMPARE(store::comptarSenseIndex(db, QStringLiteral("Ex"), QStringLiteral("Num = ? and Nom = ?"), {10, QStringLiteral("b10")}), 1);
        QCOMPARE(store::taulaSencera(db, QStringLiteral("Ex")), QStringLiteral("[Ex] not indexed"));
    }

    void bareColumnCondition_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text column") << "select Dorsal from gim where cognoms order by Dorsal;"
                                     << QStringList{"10", "11", "12", "13", "14", "15"};
        QTest::newRow("text column, bracketed") << "Select * from gim where [Cognoms] order by Dorsal desc"
                                                << QStringList{"15", "14", "13", "12", "11", "10"};
        QTest::newRow("qualified") << "select g.Dorsal from gim g where g.Total order by g.Dorsal"
                                   << QStringList{"10", "12", "13"};
        QTest::newRow("yes/no column") << "select Dorsal from gim where Conjunt" << QStringList{"12"};
        QTest::newRow("part of a condition stays SQL's") << "select Dorsal from gim where Conjunt and Dorsal > 0"
                                                         << QStringList{"12"};
    }

    void bareColumnCondition()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        db.execute("insert into gim (Dorsal, Cognoms) values (14, 'Garcia, Anna')");
        db.execute("insert into gim (Dorsal, Cognoms) values (15, '')");
        db.execute("insert into gim (Dorsal, Cognoms) values (16, Null)");
        QCOMPARE(column(db, sql), expected);
    }

    // A quoted number compared with a numeric function is that number: len(x)='0'.
    void quotedNumberAgainstFunction_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("changed");
        QTest::newRow("len = '0'") << "update gim set Total = Null where len(Total)='0'" << 1;
        QTest::newRow("'0' = len") << "update gim set Total = Null where '0' = len(Total)" << 1;
        QTest::newRow("len trim") << "update gim set Corda = Null where len(trim(Corda)) = '0'" << 2;
        QTest::newRow("len > ' 6'") << "update gim set Club = 'x' where len(Club) > ' 6'" << 1;
        QTest::newRow("val <> '0'") << "update gim set Club = 'x' where val(Total) <> '0'" << 3;
        QTest::newRow("text against a text column stays text") << "update gim set Club = 'x' where Corda = '9.1'" << 0;
    }

    void quotedNumberAgainstFunction()
    {
        QFETCH(QString, sql);
        QFETCH(int, changed);
        db.execute("update gim set Total = '', Corda = '   ' where Dorsal = 11");
        db.execute("update gim set Corda = '' where Dorsal = 13");
        QCOMPARE(db.execute(sql), changed);
    }

    // 'True' and 'False' as texts into or against a Yes/No column are the values True and False.
    void yesNoTexts_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("count");
        QTest::newRow("set 'False'") << "Update jutges set SiNoRes = 'False'" << "select count(*) from jutges where SiNoRes = false" << 3;
        QTest::newRow("set 'True'") << "update Jutges set SiNoRes='True' where Nom = 'A'" << "select count(*) from jutges where SiNoRes = true" << 2;
        QTest::newRow("against 'True'") << "update jutges set SiNoRes = true where Nom = 'A'" << "select count(*) from jutges where SiNoRes = 'TRUE'" << 2;
        QTest::newRow("against 'False', qualified") << "update jutges set SiNoRes = true where Nom = 'A'" << "select count(*) from jutges j where 'false' = j.[SiNoRes]" << 1;
        QTest::newRow("insert 'True'") << "insert into jutges (Nom, SiNoRes) values ('D', 'True')" << "select count(*) from jutges where SiNoRes = -1" << 2;
        QTest::newRow("a text column keeps the text") << "update jutges set Nom = 'False' where Nom = 'A'" << "select count(*) from jutges where Nom = 'False'" << 1;
        QTest::newRow("bound values are not texts") << "update jutges set SiNoRes = false" << "select count(*) from jutges where SiNoRes = 0" << 3;
    }

    void yesNoTexts()
    {
        QFETCH(QString, change);
        QFETCH(QString, check);
        QFETCH(int, count);
        db.execute("create table Jutges (Nom TEXT(50), NumJut TEXT(5), SiNoRes YESNO NOT NULL DEFAULT 0)");
        db.execute("insert into Jutges (Nom, NumJut, SiNoRes) values ('A', 'j2', false), ('B', 'J1', false), ('C', 'e1', true)");
        db.execute(change);
        QCOMPARE(db.scalar(check).toInt(), count);
    }

    // Results of text functions compare and sort like text columns: case ignored, accents kept.
    void textFunctionResults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mid against upper case") << "select Nom from Jutges where mid(NumJut,1,1)='J' order by Nom"
                                                << QStringList{"A", "B"};
        QTest::newRow("left") << "select Nom from Jutges where left(NumJut,1) = 'e'" << QStringList{"à"};
        QTest::newRow("right") << "select Nom from Jutges where right(NumJut, 1) = '2' and left(NumJut,1) = 'J'"
                               << QStringList{"A"};
        QTest::newRow("ucase against lower case") << "select Nom from Jutges where ucase(Nom) = 'à'" << QStringList{"à"};
        QTest::newRow("accents count") << "select Nom from Jutges where lcase(Nom) = 'a' order by Nom" << QStringList{"A"};
        QTest::newRow("trim") << "select Nom from Jutges where trim(NumJut) = 'E1'" << QStringList{"C"};
        QTest::newRow("sorted like a column") << "select Nom from Jutges order by mid(NumJut,1,1), Nom"
                                              << QStringList{"C", "à", "A", "B"};
    }

    void textFunctionResults()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        db.execute("create table Jutges (Nom TEXT(50), NumJut TEXT(5))");
        db.execute("insert into Jutges values ('A', 'j2'), ('B', 'J1'), ('C', ' e1 '), ('à', 'E3')");
        QCOMPARE(column(db, sql), expected);
    }

    // LIKE: only * ? # [..] are wildcards; % and _ stand for themselves.
    void likePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("* any run") << "club*" << "Club A" << true;
        QTest::newRow("? one") << "?EA" << "bea" << true;
        QTest::newRow("? not two") << "?EA" << "xbea" << false;
        QTest::newRow("# digit") << "J#" << "j2" << true;
        QTest::newRow("# not a letter") << "J#" << "jx" << false;
        QTest::newRow("class") << "[a-c]*" << "Bea" << true;
        QTest::newRow("negated class") << "[!a-c]*" << "Bea" << false;
        QTest::newRow("[*] literal star") << "a[*]" << "a*" << true;
        QTest::newRow("% literal") << "100%" << "100%" << true;
        QTest::newRow("% not a wildcard") << "100%" << "1000" << false;
        QTest::newRow("_ literal") << "a_b" << "a_b" << true;
        QTest::newRow("_ not a wildcard") << "a_b" << "axb" << false;
        QTest::newRow("accents count") << "a*" << "àb" << false;
        QTest::newRow("star then text") << "*ell*" << "Raquel Lloret" << false;
        QTest::newRow("star back-tracks") << "*a*a" << "banana" << true;
    }

    void likePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(store::jetLike(pattern, text), matches);
        QCOMPARE(db.scalar("select count(*) from gim where ? like ?", {text, pattern}).toInt(), matches ? 4 : 0);
    }

    void likeEscapeAndTableNames()
    {
        QCOMPARE(db.scalar("select count(*) from gim where 'a*b' like 'a!*b' escape '!'").toInt(), 4);
        QCOMPARE(db.scalar("select count(*) from gim where 'axb' like 'a!*b' escape '!'").toInt(), 0);
        // An automatic number makes SQLite keep its own sqlite_sequence table: not a user table.
        db.execute("create table Numeros (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nom TEXT)");
        db.execute("insert into Numeros (Nom) values ('x')");
        QCOMPARE(db.tableNames(), (QStringList{"gim", "Categoria", "Numeros"}));
        QVERIFY(!db.tableNames().contains("sqlite_sequence"));
    }

    // A comparison or Not used as a value is -1 (True) or 0 (False).
    void yesNoValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("sum of comparisons counts negatively") << "select sum(len(Trim(Total))<> 0) from gim" << QVariant(-3);
        QTest::newRow("the same with a space") << "select sum(len(Trim(Total))<> 0) from gim ;" << QVariant(-3);
        QTest::newRow("not isnull") << "select sum(val(not isnull(Corda))) from gim" << QVariant(-3);
        QTest::newRow("comparison as a column") << "select Dorsal = 10 from gim where Dorsal = 10" << QVariant(-1);
        QTest::newRow("comparison with an alias") << "select Dorsal > 10 as Gran from gim where Dorsal = 10" << QVariant(0);
        QTest::newRow("not as a column") << "select not Conjunt from gim where Dorsal = 10" << QVariant(-1);
        QTest::newRow("parenthesised comparison against true") << "select count(*) from gim where (Dorsal > 11) = true" << QVariant(2);
        QTest::newRow("arithmetic on comparisons") << "select sum((Dorsal > 11) + (Dorsal > 12)) from gim" << QVariant(-3);
        QTest::newRow("iif condition") << "select iif(Dorsal > 11, 'a', 'b') from gim where Dorsal = 12" << QVariant("a");
        QTest::newRow("conditions stay conditions") << "select count(*) from gim where not isnull(Total) and (Dorsal = 10 or Dorsal = 13)" << QVariant(2);
        QTest::newRow("subquery value") << "select (select count(*) from gim where Dorsal > 11) from gim where Dorsal = 10" << QVariant(2);
    }

    void yesNoValues()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        QCOMPARE(db.scalar(sql), expected);
    }

    void yesNoValueStored()
    {
        db.execute("update gim set Conjunt = (Dorsal > 11)");
        QCOMPARE(column(db, "select Dorsal from gim where Conjunt = true order by Dorsal"), (QStringList{"12", "13"}));
        db.execute("insert into Categoria (Nom, grup) values ('X', 1 = 1)");
        QCOMPARE(db.scalar("select grup from Categoria where Nom = 'X'").toInt(), -1);
    }

    // "&" concatenates; Null counts as an empty text, Null & Null is Null.
    void concatenation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text & Null") << "select 'a' & Null" << QVariant("a");
        QTest::newRow("Null & text") << "select Null & 'b'" << QVariant("b");
        QTest::newRow("Null & Null") << "select Null & Null" << QVariant();
        QTest::newRow("column Null") << "select Cognoms & ' ' & Total & '.' from gim where Dorsal = 11" << QVariant("BEA .");
        QTest::newRow("numbers as texts") << "select 1 + 2 & 'x' & 1.5" << QVariant("3x1.5");
        QTest::newRow("functions and columns") << "select ucase(left(Categoria, 3)) & lcase(mid(Cognoms, 2, 2)) & len(Club) from gim where Dorsal = 13"
                                               << QVariant("CADíd6");
        QTest::newRow("compared like a text") << "select count(*) from gim where Cognoms & '-' & Club = 'bea-CLUB A'" << QVariant(1);
        QTest::newRow("in a condition with a bound value") << "select count(*) from gim where Club & ? = ?" << QVariant(1);
    }

    void concatenation()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        const QVariantList params = sql.contains('?') ? QVariantList{"!", "club b!"} : QVariantList{};
        const QVariant v = db.scalar(sql, params);
        QCOMPARE(v.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(v.toString(), expected.toString());
    }

    // DISTINCTROW: distinct rows of the source, not distinct values of the selected columns.
    void distinctRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::newRow("one table: every row") << "select distinctrow Club from gim" << 4;
        QTest::newRow("distinct for comparison") << "select distinct Club from gim" << 3;
        QTest::newRow("join: rows of the named table") << "select distinctrow k.Nom from Clubs k, gim g where g.Club = k.Nom order by k.Nom" << 3;
        QTest::newRow("join, inner join form") << "select distinctrow k.* from Clubs k inner join gim g on g.Club = k.Nom" << 3;
        QTest::newRow("join without distinctrow") << "select k.Nom from Clubs k, gim g where g.Club = k.Nom" << 5;
    }

    void distinctRow()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        db.execute("create table Clubs (Nom TEXT(50), Ciutat TEXT(50))");
        db.execute("insert into Clubs values ('Club A', 'Reus'), ('Club A', 'Vic'), ('Club B', 'Olot'), ('Club C', 'Sort')");
        QCOMPARE(db.rows(sql).size(), rows);
    }

    // Changing the key of a row through a recordset (Dorsal is the row id) keeps the row current.
    void recordsetKeyChange()
    {
        store::Recordset rs = db.openRecordset("select * from gim order by Dorsal");
        QVERIFY(rs.findFirst("Dorsal = 11"));
        rs.edit();
        rs.setValue("Dorsal", 111);
        rs.update();
        rs.edit();
        rs.setValue("Cognoms", "BEATRIU");
        rs.update();
        QCOMPARE(db.scalar("select Cognoms from gim where Dorsal = 111").toString(), QStringLiteral("BEATRIU"));
        QCOMPARE(db.scalar("select count(*) from gim where Dorsal = 11").toInt(), 0);
        // Bib renumbering: every row gets a new bib, then a second pass edits each again.
        store::Recordset all = db.openRecordset("gim");
        int bib = 500;
        for (all.moveFirst(); !all.eof(); all.moveNext()) {
            all.edit();
            all.setValue("Dorsal", bib++);
            all.update();
        }
        for (all.moveFirst(); !all.eof(); all.moveNext()) {
            all.edit();
            all.setValue("Club", "Renumerat");
            all.update();
        }
        QCOMPARE(db.scalar("select count(*) from gim where Club = 'Renumerat' and Dorsal >= 500").toInt(), 4);
        all.moveFirst();
        all.deleteRecord();
        QCOMPARE(db.scalar("select count(*) from gim").toInt(), 3);
        // A row deleted behind the recordset's back is reported, not silently missed.
        all.moveLast();
        db.execute("delete from gim where Dorsal = ?", {all.value("Dorsal")});
        all.edit();
        all.setValue("Club", "x");
        QCOMPARE(errorNumber([&] { all.update(); }), 3167);
    }

    // Totals and groups are no rows of a table: such recordsets are read-only.
    void readOnlyRecordsets_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("count") << "select count(*) as n from gim";
        QTest::newRow("sum with a condition") << "select sum(val(Total)) as s from gim where Conjunt = false";
        QTest::newRow("max") << "select Max(Dorsal) from gim";
        QTest::newRow("group by") << "select Club, count(*) from gim group by Club";
        QTest::newRow("distinct") << "select distinct Club from gim";
    }

    void readOnlyRecordsets()
    {
        QFETCH(QString, sql);
        store::Recordset rs = db.openRecordset(sql);
        QVERIFY(!rs.updatable());
        QVERIFY(rs.recordCount() > 0);
        QCOMPARE(errorNumber([&] { rs.edit(); }), 3027);
        QCOMPARE(errorNumber([&] { rs.addNew(); }), 3027);
        QCOMPARE(errorNumber([&] { rs.deleteRecord(); }), 3027);
    }

    // A file opened for reading only can be read and never written.
    void readOnlyOpening()
    {
        db.close();
        Database ro = Database::openReadOnly(dbPath);
        QVERIFY(ro.scalar(QStringLiteral("select count(*) from gim")).toInt() > 0);
        QVERIFY(errorNumber([&] { ro.execute(QStringLiteral("delete from gim")); }) != 0);
        QVERIFY(!ro.escripturaPermesa(0));
        ro.close();
        db = Database::open(dbPath);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from gim")).toInt() > 0);
    }

    // A transaction inside another is a savepoint: its rollback undoes only its own work.
    void nestedTransactions()
    {
        db.execute("create table N (x INTEGER)");
        {
            store::Transaction outer(db);
            db.execute("insert into N values (1)");
            try {
                store::Transaction inner(db);
                db.execute("insert into N values (2)");
                db.execute("insert into gim (Dorsal) values (10)");  // duplicate key
                inner.commit();
            } catch (const StoreError &e) {
                QCOMPARE(e.number(), 3022);
            }
            QVERIFY(db.inTransaction());
            db.execute("insert into N values (3)");
            outer.commit();
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(column(db, "select x from N order by x"), (QStringList{"1", "3"}));
        {
            store::Transaction outer(db);
            db.execute("insert into N values (4)");
            {
                store::Transaction inner(db);
                db.execute("insert into N values (5)");
                inner.commit();
            }
            // outer is not committed: everything since it began goes.
        }
        QCOMPARE(column(db, "select x from N order by x"), (QStringList{"1", "3"}));
        // Three levels, the middle one rolled back.
        {
            store::Transaction a(db);
            db.execute("insert into N values (6)");
            {
                store::Transaction b(db);
                db.execute("insert into N values (7)");
                {
                    store::Transaction c(db);
                    db.execute("insert into N values (8)");
                    c.commit();
                }
            }
            a.commit();
        }
        QCOMPARE(column(db, "select x from N order by x"), (QStringList{"1", "3", "6"}));
    }

    // The rows a connection changed since a mark: each once, rows a rollback put back announced
    // again, and no answer when another connection committed, the file was reopened, the schema
    // changed or a whole table was emptied at once.
    void changedRowsSinceAMark()
    {
        auto since = [&](const store::ChangeMark &m) {
            QVector<qint64> r;
            if (!db.changedRows(m, &r))
                return QStringList{"?"};
            std::sort(r.begin(), r.end());
            QStringList out;
            for (qint64 v : r)
                out << QString::number(v);
            return out;
        };
        store::ChangeMark m = db.watchChanges("gim");
        QCOMPARE(since(m), QStringList());
        db.execute("update gim set Total = '1' where Dorsal in (10, 12)");
        db.execute("update gim set Corda = '2' where Dorsal = 10");
        db.execute("insert into Categoria (Nom) values ('Cadet')");  // another table
        QCOMPARE(since(m), (QStringList{"10", "12"}));
        m = db.watchChanges("gim");
        {
            store::Transaction tx(db);
            db.execute("update gim set Total = '3' where Dorsal = 11");
            m = db.watchChanges("gim");  // read inside the transaction that is then undone
        }
        QCOMPARE(since(m), QStringList{"11"});
        {
            store::Transaction tx(db);
            {
                store::Transaction inner(db);
                db.execute("delete from gim where Dorsal = 13");
                m = db.watchChanges("gim");
            }
            tx.commit();
        }
        QCOMPARE(since(m), QStringList{"13"});
        m = db.watchChanges("gim");
        db.execute("insert into gim (Dorsal) values (20)");
        QCOMPARE(since(m), QStringList{"20"});
        m = db.watchChanges("gim");
        {
            Database other = Database::open(dbPath);
            other.execute("update Categoria set Nom = 'X'");
        }
        QCOMPARE(since(m), QStringList{"?"});
        m = db.watchChanges("gim");
        db.execute("create table Nova (x INTEGER)");
        QCOMPARE(since(m), QStringList{"?"});
        m = db.watchChanges("gim");
        db.execute("delete from Categoria");
        QCOMPARE(since(m), QStringList{"?"});
        m = db.watchChanges("gim");
        db.close();
        db = Database::open(dbPath);
        db.watchChanges("gim");
        QCOMPARE(since(m), QStringList{"?"});
    }

    // More distinct statements than the cache holds while a query is open: the open query's
    // statement stays valid and reads all its rows.
    void statementCacheOverflow()
    {
        db.execute("create table Molts (n INTEGER)");
        {
            store::Transaction tx(db);
            for (int i = 0; i < 50; ++i)
                db.execute("insert into Molts values (?)", {i});
            tx.commit();
        }
        store::Query open = db.query("select n from Molts order by n");
        int read = 0;
        while (read < 3 && open.next())
            ++read;
        for (int i = 0; i < 600; ++i)
            QCOMPARE(db.scalar(QStringLiteral("select %1 + count(*) from Molts").arg(i)).toInt(), 50 + i);
        while (open.next()) {
            QCOMPARE(open.value(0).toInt(), read);
            ++read;
        }
        QCOMPARE(read, 50);
        // The same statement opened twice at once: two independent reads.
        store::Query a = db.query("select n from Molts where n < ? order by n", {5});
        store::Query b = db.query("select n from Molts where n < ? order by n", {3});
        int na = 0;
        int nb = 0;
        for (bool more = true; more;) {
            more = false;
            if (a.next()) {
                QCOMPARE(a.value(0).toInt(), na++);
                more = true;
            }
            if (b.next()) {
                QCOMPARE(b.value(0).toInt(), nb++);
                more = true;
            }
        }
        QCOMPARE(na, 5);
        QCOMPARE(nb, 3);
    }

    void valFunction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading blank") << " 27.500" << 27.5;
        QTest::newRow("trailing letters") << "7.5x" << 7.5;
        QTest::newRow("comma stops") << "8,125" << 8.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("negative") << "-1.25" << -1.25;
        QTest::newRow("inner blanks") << "1 2.5" << 12.5;
    }

    void valFunction()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(db.scalar("select val(?)", {text}).toDouble(), value);
        QCOMPARE(store::jetVal(text), value);
    }

    void nullStaysNull()
    {
        QVERIFY(db.scalar("select val(Total) from gim where Dorsal = 11").isNull());
    }

    void collation()
    {
        QCOMPARE(db.scalar("select count(*) from gim where Categoria = ?", {"ALEVÍ"}).toInt(), 1);
        QCOMPARE(store::jetCompare("competició", "COMPETICIÓ"), 0);
        QVERIFY(store::jetCompare("a", "à") != 0);
        QVERIFY(store::jetCompare("à", "b") < 0);
        QVERIFY(store::jetCompare("a ", "a") != 0);
        // The in-memory key finds equal exactly what the collation finds equal.
        const QStringList texts = {"competició", "COMPETICIÓ", "Competicio", "a", "à", "À", "a ", "", "Straße", "STRASSE", "ǅ", "ǆ",
                                   "Ábaco", "abaco", "Bravo", "ab", "abc", "Ñandú", "nandu", "Zeta", "ſ", "s", "µ", "Ω", "\u0130", "i"};
        for (const QString &a : texts)
            for (const QString &b : texts) {
                QVERIFY2((store::jetKey(a) == store::jetKey(b)) == (store::jetCompare(a, b) == 0), qPrintable(a + " / " + b));
                // The key in text form orders as the collation does, and so as SQL sorts.
                const int c = store::jetCompare(a, b);
                const QString ka = store::jetClau(a), kb = store::jetClau(b);
                QVERIFY2((ka < kb) == (c < 0) && (ka == kb) == (c == 0), qPrintable(a + " / " + b));
                QCOMPARE(db.scalar("select ? < ? collate JET", {a, b}).toInt() != 0, c < 0);
            }
    }

    void errors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::newRow("duplicate key") << "insert into gim (Dorsal, Cognoms) values (10, 'X')" << 3022;
        QTest::newRow("missing table") << "select * from NoSuchTable" << 3011;
        QTest::newRow("missing column") << "select NoSuchColumn from gim" << 3265;
        QTest::newRow("table exists") << "create table gim (x text)" << 3010;
    }

    void errors()
    {
        QFETCH(QString, sql);
        QFETCH(int, number);
        try {
            db.execute(sql);
            QFAIL("no error");
        } catch (const StoreError &e) {
            QCOMPARE(e.number(), number);
        }
    }

    void apostrophesEverywhere()
    {
        const QString club = QStringLiteral("L'Hospitalet");
        db.execute("insert into gim (Dorsal, Cognoms, Club) values (?, ?, ?)", {20, "D'ARC", club});
        QCOMPARE(db.scalar("select count(*) from gim where Club = ?", {club}).toInt(), 2);
        QCOMPARE(db.execute("update gim set Categoria = ? where Club = ?", {"Sènior d'Or", club}), 2);
        QCOMPARE(db.scalar("select Cognoms from gim where Categoria = ? order by Dorsal desc", {"SÈNIOR D'OR"}).toString(), QStringLiteral("D'ARC"));
        store::Recordset rs = db.openRecordset("select * from gim order by Dorsal");
        QVERIFY(rs.findFirst("Club = ? and Cognoms = ?", {club, "d'arc"}));
        QCOMPARE(rs.value("Dorsal").toInt(), 20);
        QCOMPARE(db.execute("delete * from gim where Club = ?", {club}), 2);
        db.execute("select * into Copia from gim where Club <> ?", {club});
        QCOMPARE(db.scalar("select count(*) from Copia").toInt(), 3);
        // The copy keeps text columns as text with the same collation.
        QCOMPARE(db.scalar("select count(*) from Copia where Categoria = 'infantil'").toInt(), 1);
        QCOMPARE(db.scalar("select Total from Copia where Dorsal = 12").toString(), QStringLiteral("100.000"));
        // ... and its key.
        QVERIFY_THROWS_EXCEPTION(StoreError, db.execute("insert into Copia (Dorsal) values (12)"));
    }

    void recordsetEditing()
    {
        store::Recordset rs = db.openRecordset("gim");
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.fieldNames().first(), QStringLiteral("Dorsal"));
        QVERIFY(rs.findFirst("Dorsal = 11"));
        rs.edit();
        rs.setValue("Total", " 18.250");
        rs.update();
        QCOMPARE(db.scalar("select Total from gim where Dorsal = 11").toString(), QStringLiteral(" 18.250"));
        rs.addNew();
        rs.setValue("Dorsal", 30);
        rs.setValue("Cognoms", "NOVA");
        rs.update();
        rs.moveToLastModified();
        QCOMPARE(rs.value("Conjunt").toInt(), 0);  // default read back
        QVERIFY(rs.findFirst("Cognoms = 'bea'"));
        rs.deleteRecord();
        rs.moveNext();
        QCOMPARE(rs.value("Dorsal").toInt(), 12);
        QCOMPARE(db.scalar("select count(*) from gim").toInt(), 4);
        QVERIFY(!rs.findNext("Dorsal = 11"));
        QVERIFY(rs.noMatch());
        try {
            (void)rs.value("NoSuchField");
            QFAIL("no error");
        } catch (const StoreError &e) {
            QCOMPARE(e.number(), 3265);
        }
        rs.moveLast();
        rs.moveNext();
        QVERIFY(rs.eof());
        try {
            (void)rs.value("Dorsal");
            QFAIL("no error");
        } catch (const StoreError &e) {
            QCOMPARE(e.number(), 3021);
        }
        // A query over a join is read-only.
        store::Recordset joined = db.openRecordset("select g.Cognoms from gim g, Categoria c where g.Categoria = c.Nom");
        QVERIFY(!joined.updatable());
    }

    void schemaDefinitions()
    {
        db.addColumn("gim", "Desempat", "TEXT(10)", "''");
        db.addColumn("gim", "QTot", "INTEGER", "0");
        const QStringList cols = db.columnNames("gim");
        QCOMPARE(cols.mid(cols.size() - 2), (QStringList{"Desempat", "QTot"}));
        QVERIFY(db.hasColumn("GIM", "desempat"));
        db.execute("update gim set Desempat = 'Abc' where Dorsal = 10");
        QCOMPARE(db.scalar("select count(*) from gim where Desempat = 'aBC'").toInt(), 1);
        try {
            db.addColumn("gim", "QTot", "INTEGER");
            QFAIL("no error");
        } catch (const StoreError &e) {
            QCOMPARE(e.number(), 3380);
        }
        db.execute("ALTER TABLE Categoria ADD COLUMN Curt TEXT(5)");
        QCOMPARE(db.scalar("select count(*) from Categoria where Curt is null and Nom = 'BENJAMÍ'").toInt(), 1);
    }

    void transactions()
    {
        {
            store::Transaction tx(db);
            db.execute("update gim set Total = '0' where Dorsal = 10");
        }  // rolled back
        QCOMPARE(db.scalar("select Total from gim where Dorsal = 10").toString(), QStringLiteral(" 27.500"));
        store::Transaction tx(db);
        db.execute("update gim set Total = '0' where Dorsal = 10");
        tx.commit();
        QCOMPARE(db.scalar("select Total from gim where Dorsal = 10").toString(), QStringLiteral("0"));
    }

    // A shared-memory file beside a database with no log is no journal (SQLite reads one only with
    // its log): a sound file opens by every way past it, reads, and leaves it as it was.
    void strayMemoryFileOpens_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"open", "read-only", "attach", "compact"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void strayMemoryFileOpens()
    {
        QFETCH(QString, way);
        db.close();
        QFile stray(dbPath + QStringLiteral("-shm"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("the user's notes");
        stray.close();
        QVERIFY(!QFileInfo::exists(dbPath + QStringLiteral("-wal")));
        int rows = 0;
        if (way == QLatin1String("open")) {
            rows = Database::open(dbPath).scalar("select count(*) from gim").toInt();
        } else if (way == QLatin1String("read-only")) {
            rows = Database::openReadOnly(dbPath).scalar("select count(*) from gim").toInt();
        } else if (way == QLatin1String("attach")) {
            const QString other = env->path(QStringLiteral("attaching.mdb"));
            QFile::remove(other);
            Database o = Database::create(other);
            o.attach(dbPath, QStringLiteral("copa"));
            rows = o.scalar("select count(*) from copa.gim").toInt();
        } else {
            const QString target = env->path(QStringLiteral("compacted-past-shm.mdb"));
            QFile::remove(target);
            Database::open(dbPath).compactInto(target);
            rows = Database::open(target).scalar("select count(*) from gim").toInt();
        }
        QCOMPARE(rows, 4);
        QVERIFY(stray.open(QIODevice::ReadOnly));
        QCOMPARE(stray.readAll(), QByteArray("the user's notes"));
        stray.close();
        QVERIFY(stray.remove());
        db = Database::open(dbPath);
    }

    void compaction()
    {
        const QString target = env->path("compacted.mdb");
        QFile::remove(target);
        db.compactInto(target);
        QVERIFY(db.integrityProblems().isEmpty());
        Database copy = Database::open(target);
        QCOMPARE(copy.scalar("select count(*) from gim").toInt(), 4);
        QVERIFY(copy.integrityProblems().isEmpty());
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "missing" << 3024;
        QTest::newRow("missing folder") << "nofolder" << 3044;
        QTest::newRow("not a database") << "text" << 3343;
        QTest::newRow("access file") << "access" << 3343;
        QTest::newRow("empty file") << "empty" << 3343;
        QTest::newRow("truncated") << "truncated" << 3049;
    }

    void badFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QString path = env->path("bad-" + kind + ".mdb");
        QFile::remove(path);
        if (kind == "nofolder") {
            path = env->path("no/such/folder/x.mdb");
        } else if (kind != "missing") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "text")
                f.write("this is not a database\n");
            else if (kind == "access")
                f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
            else if (kind == "truncated") {
                // A real file with many pages, cut in the middle.
                for (int i = 0; i < 2000; ++i)
                    db.execute("insert into gim (Dorsal, Cognoms) values (?, ?)", {1000 + i, QString(200, 'x')});
                db.close();
                QFile src(dbPath);
                QVERIFY(src.open(QIODevice::ReadOnly));
                const QByteArray all = src.readAll();
                f.write(all.left(all.size() / 3));
            }
        }
        if (kind == "access")
            QVERIFY(store::isAccessFile(path));
        try {
            Database bad = Database::open(path);
            // A truncated file may open; reading its tables then reports the damage.
            bad.scalar("select count(*) from gim");
            for (const auto &row : bad.rows("select * from gim"))
                Q_UNUSED(row);
            QFAIL("no error");
        } catch (const StoreError &e) {
            QCOMPARE(e.number(), number);
        }
        if (kind == "missing")
            QVERIFY(!QFile::exists(path));  // opening never creates a file
    }

    // A folder the program may not write to: the file reads, a change is refused, and the file
    // reads again once the folder is writable. Root writes to any folder, so as root the checks
    // run in a copy of this program as an unprivileged user that owns the folder.
    void readOnlyFolder()
    {
        if (geteuid() != 0) {
            const QString dir = env->path("ro");
            QDir().mkpath(dir);
            db.compactInto(dir + "/c.mdb");
            QCOMPARE(checkReadOnlyFolder(dir), 0);
            return;
        }
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString dir = shared.path() + "/ro";
        QVERIFY(QDir().mkpath(dir));
        db.compactInto(dir + "/c.mdb");
        const uid_t nobody = 65534;
        QCOMPARE(chown(QFile::encodeName(dir).constData(), nobody, nobody), 0);
        QCOMPARE(chown(QFile::encodeName(dir + "/c.mdb").constData(), nobody, nobody), 0);
        QProcess child;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("TST_STORE_READONLY", dir);
        child.setProcessEnvironment(e);
        child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath()});
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(child.readAllStandardError()));
        QCOMPARE(child.exitCode(), 0);
    }

    // Opening a file, or looking at it and at the journal beside it, while a connection of this
    // process writes it: the writer keeps its lock, and another program still cannot write the file
    // (the system gives up all of a process's locks on a file when any handle of it on the file
    // closes).
    void writerKeepsItsLockWhileTheFileIsLookedAt_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("another connection opened") << "open";
        QTest::newRow("the journal looked at") << "journal";
        QTest::newRow("the header looked at") << "header";
        QTest::newRow("copied") << "copy";
        QTest::newRow("read whole") << "read";
        QTest::newRow("seeded into the program folder") << "seed";
    }
    void writerKeepsItsLockWhileTheFileIsLookedAt()
    {
        QFETCH(QString, que);
        db.execute("create table T (a BLOB)");
        db.execute("insert into T select randomblob(3000) from (select 1 union all select 2 union all select 3)");
        const auto altreEscriu = [this] {
            QProcess p;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("TST_STORE_LOCK", dbPath);
            p.setProcessEnvironment(e);
            p.start(QCoreApplication::applicationFilePath(), {});
            return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        db.beginTransaction();
        // Nothing spilled yet (others may still read): the journal's header is written, its mark
        // still blank, and it is looked at with the file's header.
        db.execute("update T set a = randomblob(3000)");
        QCOMPARE(altreEscriu(), SQLITE_BUSY);
        if (que == QLatin1String("open"))
            Database::open(dbPath);
        else if (que == QLatin1String("journal"))
            QVERIFY(common::isDatabaseCompanion(dbPath + "-journal"));
        else if (que == QLatin1String("header"))
            QVERIFY(store::isSqliteFile(dbPath) && common::isDatabaseFile(dbPath) && !store::isAccessFile(dbPath));
        else if (que == QLatin1String("copy"))
            QVERIFY(common::copyFileTo(dbPath, env->path("copia.mdb")));
        else if (que == QLatin1String("read"))
            QVERIFY(common::readDatabaseFile(dbPath, [](const char *, int) { return true; }));
        else if (que == QLatin1String("seed")) {
            // The shipped tree names the file; the program folder is seeded from it.
            const QString shipped = env->path("shipped");
            QVERIFY(QDir().mkpath(shipped + "/RG"));
            QVERIFY(QFile::link(dbPath, shipped + "/RG/Seed.mdb"));
            const bool hiEra = qEnvironmentVariableIsSet("TORVEL_SHIPPED_DIR");
            const QByteArray abans = qgetenv("TORVEL_SHIPPED_DIR");
            qputenv("TORVEL_SHIPPED_DIR", QFile::encodeName(shipped));
            common::Paths::setDataRoot(env->path("sembrada"));
            const bool sembrada = common::Paths::seedProgramFolder();
            common::Paths::setDataRoot(env->path("data"));
            if (hiEra)
                qputenv("TORVEL_SHIPPED_DIR", abans);
            else
                qunsetenv("TORVEL_SHIPPED_DIR");
            QVERIFY(sembrada && QFileInfo(env->path("sembrada/RG/Seed.mdb")).isFile());
        }
        QCOMPARE(altreEscriu(), SQLITE_BUSY);
        db.rollback();
        QCOMPARE(altreEscriu(), SQLITE_OK);
    }

    // Files attached to one connection: their tables by schema name, with the JET collation; one
    // transaction writes them all, and its rollback undoes all. Names outside the fixed form and
    // missing or foreign files are refused.
    void attachedFilesShareATransaction()
    {
        const QString other = env->path("attached.mdb");
        QFile::remove(other);
        {
            Database o = Database::create(other);
            o.execute("create table Grups (Grup TEXT COLLATE JET)");
            o.execute("insert into Grups values ('(Cap)')");
        }
        db.attach(other, "altre");
        const auto total = [this] {
            return db.scalar("select count(*) from gim").toInt() * 100
                + db.scalar("select count(*) from [altre].[Grups] where Grup = ?", {"(CAP)"}).toInt();
        };
        const int abans = total();
        QCOMPARE(abans % 100, 1);
        db.beginTransaction();
        db.execute("delete from gim");
        db.execute("update [altre].[Grups] set Grup = ?", {"(None)"});
        db.rollback();
        QCOMPARE(total(), abans);
        {
            store::Transaction tx(db);
            db.execute("delete from gim");
            db.execute("update [altre].[Grups] set Grup = ?", {"(None)"});
            tx.commit();
        }
        QCOMPARE(total(), 0);
        db.detach("altre");
        QCOMPARE(Database::open(other).scalar("select Grup from Grups").toString(), QStringLiteral("(None)"));

        const auto numero = [this](const QString &path, const QString &name) {
            try {
                db.attach(path, name);
            } catch (const StoreError &e) {
                return e.number();
            }
            return 0;
        };
        QCOMPARE(numero(other, "main"), int(store::jet::Syntax));
        QCOMPARE(numero(other, "x; drop table gim"), int(store::jet::Syntax));
        QCOMPARE(numero(env->path("missing.mdb"), "m"), int(store::jet::FileNotFound));
        QFile text(env->path("text.mdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no database");
        text.close();
        QCOMPARE(numero(text.fileName(), "t"), int(store::jet::UnrecognizedFormat));
    }

    // A connection never writes into a file that no longer stands at its name: once another
    // computer put a copy in its place (as the repair does) or removed it, each of this
    // connection's writes is refused with 3055 naming the file, the file at the name keeps its
    // bytes and the one opened gets nothing; while the file is the same, every kind of write goes in.
    void writesOnlyIntoTheFileAtItsName_data()
    {
        QTest::addColumn<QString>("fitxer");  // what happens at the name: "replaced", "removed", "same"
        QTest::addColumn<QString>("escrit");  // how the write is made
        for (const char *f : {"replaced", "removed", "same"})
            for (const char *e : {"transaction", "autocommit", "deferred", "recordset"})
                QTest::addRow("%s, %s write", f, e) << QString::fromLatin1(f) << QString::fromLatin1(e);
    }
    void writesOnlyIntoTheFileAtItsName()
    {
        QFETCH(QString, fitxer);
        QFETCH(QString, escrit);
        db.execute("CREATE TABLE Marca (Etiqueta TEXT, Valor INTEGER)");
        db.execute("INSERT INTO Marca VALUES ('abans', 1)");
        const QString obert = dbPath + QStringLiteral(".opened");  // the opened file, by a name of its own
        const QString copia = dbPath + QStringLiteral(".copy");
        QFile::remove(obert);
        QFile::remove(copia);
        QVERIFY(::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(obert).constData()) == 0);
        const auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QByteArray copiaAbans;
        if (fitxer == QLatin1String("replaced")) {
            QVERIFY(QFile::copy(dbPath, copia));
            copiaAbans = bytes(copia);
            QVERIFY(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(dbPath).constData()) == 0);
        } else if (fitxer == QLatin1String("removed")) {
            QVERIFY(QFile::remove(dbPath));
        }
        QString error;
        try {
            if (escrit == QLatin1String("autocommit")) {
                db.execute("INSERT INTO Marca VALUES ('nova', 2)");
            } else if (escrit == QLatin1String("recordset")) {
                store::Recordset rs = db.openRecordset("Marca");
                rs.addNew();
                rs.setValue("Etiqueta", "nova");
                rs.update();
            } else {
                store::Transaction tx(db, escrit == QLatin1String("transaction"));
                db.execute("INSERT INTO Marca VALUES ('nova', 2)");
                tx.commit();
            }
        } catch (const StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        QVERIFY(!db.inTransaction());
        const auto marques = [](const QString &path) {
            Database d = Database::open(path);
            return d.scalar("SELECT count(*) FROM Marca WHERE Etiqueta = 'nova'").toInt();
        };
        if (fitxer == QLatin1String("same")) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(marques(dbPath), 1);
            return;
        }
        QVERIFY2(error.startsWith(QStringLiteral("3055 ")) && error.contains(dbPath), qPrintable(error));
        QVERIFY(!QFileInfo::exists(dbPath + QStringLiteral("-journal")));
        db.close();
        QCOMPARE(marques(obert), 0);
        if (fitxer == QLatin1String("replaced"))
            QCOMPARE(bytes(dbPath), copiaAbans);
        else
            QVERIFY(!QFileInfo::exists(dbPath));
    }

    // A file in WAL mode commits on its own: one that another connection holds open in that mode
    // is not attached, nor is the connection's own file then, and one turned to WAL after it was
    // attached stops the next transaction before anything is written. The error names the file.
    void fileInWalIsNeverPartOfAJointCommit_data()
    {
        QTest::addColumn<bool>("propi");    // the connection's own file, else the attached one
        QTest::addColumn<bool>("despres");  // turned to WAL after the attach
        QTest::newRow("attached file held in WAL") << false << false;
        QTest::newRow("own file held in WAL") << true << false;
        QTest::newRow("attached file turned to WAL") << false << true;
        QTest::newRow("own file turned to WAL") << true << true;
    }
    void fileInWalIsNeverPartOfAJointCommit()
    {
        QFETCH(bool, propi);
        QFETCH(bool, despres);
        const QString other = env->path("wal-attached.mdb");
        QFile::remove(other);
        {
            Database o = Database::create(other);
            o.execute("create table Grups (Grup TEXT COLLATE JET)");
        }
        const QString wal = propi ? dbPath : other;
        sqlite3 *altre = nullptr;
        const auto enWal = [&] {
            QCOMPARE(sqlite3_open(QFile::encodeName(wal).constData(), &altre), SQLITE_OK);
            QCOMPARE(sqlite3_exec(altre, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(altre, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        };
        auto tancar = qScopeGuard([&] { sqlite3_close(altre); });
        const auto error = [](const std::function<void()> &f) -> QString {
            try {
                f();
            } catch (const StoreError &e) {
                return QString::number(e.number()) + u' ' + e.description();
            }
            return QString();
        };
        if (despres) {
            db.attach(other, "altre");
            enWal();
            const QString e = error([this] {
                store::Transaction tx(db);
                db.execute("insert into [altre].[Grups] values ('x')");
                db.execute("delete from gim");
                tx.commit();
            });
            QVERIFY2(e.startsWith(QStringLiteral("3045 ")) && e.contains(wal), qPrintable(e));
            QVERIFY(!db.inTransaction());
            QCOMPARE(db.scalar("select count(*) from [altre].[Grups]").toInt(), 0);
            QVERIFY(db.scalar("select count(*) from gim").toInt() > 0);
            db.detach("altre");
        } else {
            // Held so before this connection opens its own file.
            db.close();
            enWal();
            db = Database::open(dbPath);
            const QString e = error([&] { db.attach(other, "altre"); });
            QVERIFY2(e.startsWith(QStringLiteral("3045 ")) && e.contains(wal), qPrintable(e));
            // Not left attached.
            QVERIFY(!error([this] { db.scalar("select count(*) from [altre].[Grups]"); }).isEmpty());
        }
        // Let go, the file is attached and written with the others.
        sqlite3_close(altre);
        altre = nullptr;
        db.attach(other, "altre");
        store::Transaction tx(db);
        db.execute("insert into [altre].[Grups] values ('x')");
        tx.commit();
        db.detach("altre");
        QCOMPARE(Database::open(other).scalar("select count(*) from Grups").toInt(), 1);
    }

    void twoProcessesWriteOneFile()
    {
        db.execute("create table Comptador (n INTEGER)");
        db.execute("insert into Comptador values (0)");
        db.close();
        QList<QProcess *> procs;
        for (int i = 0; i < 2; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("TST_STORE_WRITER", dbPath);
            p->setProcessEnvironment(e);
            p->start(QCoreApplication::applicationFilePath(), {});
            procs << p;
        }
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            QVERIFY2(p->readAllStandardError().isEmpty(), "writer reported an error");
        }
        db = Database::open(dbPath);
        QCOMPARE(db.scalar("select n from Comptador").toInt(), 1000);
    }

    // Another connection writes the file while it is opened, and between the read of the file's
    // header and the read of its journal it ends its transaction, and may begin the next one: a
    // journal its writer holds is never played back, so the opening goes on and every row that
    // writer commits stays. The same when the journal found was left by a writer that stopped
    // halfway (its copy with the file, taken while it wrote) and another writer plays it back in
    // between and begins its own. A journal of another file that no writer holds still stops it.
    void openingWhileAnotherWritesTakesItsJournalAsItsOwn_data()
    {
        QTest::addColumn<QString>("aLaCruilla");  // what the writer does between the two reads
        QTest::addColumn<QString>("diari");       // whose journal is beside the file at first
        QTest::addColumn<QString>("files");       // the rows in the end
        const QString viu = QStringLiteral("the writer's"), deixat = QStringLiteral("left"), alie = QStringLiteral("another file's");
        QTest::newRow("commits and writes again") << "COMMIT; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL)" << viu << "0,1,2";
        QTest::newRow("commits twice and writes again")
            << "COMMIT; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL); COMMIT; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (3, NULL)" << viu
            << "0,1,2,3";
        QTest::newRow("commits and stays idle") << "COMMIT" << viu << "0,1";
        QTest::newRow("rolls back") << "ROLLBACK" << viu << "0";
        QTest::newRow("rolls back and writes again") << "ROLLBACK; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL)" << viu << "0,2";
        QTest::newRow("commits, its journal cut to nothing, writes again")
            << "COMMIT; PRAGMA journal_mode=TRUNCATE; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL)" << viu << "0,1,2";
        QTest::newRow("a left journal played back, the player writes")
            << "BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL)" << deixat << "0,2";
        QTest::newRow("a left journal played back, the player commits")
            << "BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2, NULL); COMMIT" << deixat << "0,2";
        QTest::newRow("a left journal, nobody at it") << "" << deixat << "0";
        QTest::newRow("another file's journal, no writer") << "" << alie << "";
    }
    void openingWhileAnotherWritesTakesItsJournalAsItsOwn()
    {
        QFETCH(QString, aLaCruilla);
        QFETCH(QString, diari);
        QFETCH(QString, files);
        const bool alie = diari == QLatin1String("another file's"), deixat = diari == QLatin1String("left");
        db.execute("create table Fila (n INTEGER PRIMARY KEY, b BLOB)");
        db.execute("insert into Fila values (0, NULL)");
        db.close();
        // The file opened, with its journal beside it.
        const QString obrir = alie || deixat ? env->path("obert.mdb") : dbPath;
        QVERIFY(obrir == dbPath || common::removeDatabaseFile(obrir));
        if (alie)
            QVERIFY(common::copyFileTo(dbPath, obrir));
        // The writers go through the program's own file layer, as another computer running the
        // program writes: their journals carry the stamp.
        sqlite3 *w = nullptr;
        auto tancar = qScopeGuard([&] { sqlite3_close(w); });
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &w, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto exec = [&](const QString &sql) {
            char *err = nullptr;
            const int rc = sqlite3_exec(w, sql.toUtf8().constData(), nullptr, nullptr, &err);
            const QString e = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            return rc == SQLITE_OK ? QString() : QStringLiteral("%1: %2").arg(sql, e);
        };
        if (alie) {
            // The other file has gone its own way since the copy.
            QCOMPARE(exec("DELETE FROM Fila"), QString());
        }
        // A left journal is taken once pages of its transaction are in the file (a small cache
        // spills a big row before the commit).
        QCOMPARE(exec(deixat ? "PRAGMA cache_size=2" : "PRAGMA cache_size=2000"), QString());
        QCOMPARE(exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Fila VALUES (1, %1)").arg(deixat ? "randomblob(200000)" : "NULL")),
                 QString());
        if (alie || deixat) {
            // Copied, the file and the journal of this transaction, to a file no writer holds.
            if (deixat)
                QVERIFY(common::copyFileTo(dbPath, obrir));
            QFile j(dbPath + QStringLiteral("-journal"));
            QVERIFY(j.open(QIODevice::ReadOnly));
            QFile c(obrir + QStringLiteral("-journal"));
            QVERIFY(c.open(QIODevice::WriteOnly) && c.write(j.readAll()) == j.size());
            c.close();
            QCOMPARE(exec("ROLLBACK"), QString());
            sqlite3_close(w);
            w = nullptr;
            // The writer at the file opened, who would play the journal back first.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(obrir).constData(), &w, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        }
        const QString journal = obrir + QStringLiteral("-journal");
        int cops = 0;
        QString errorALaCruilla;
        common::journalJudgmentHook() = [&](const QString &j) {
            if (j == journal && cops++ == 0)
                errorALaCruilla = exec(aLaCruilla);
        };
        auto treure = qScopeGuard([] { common::journalJudgmentHook() = nullptr; });
        QString error;
        Database obert;
        try {
            obert = Database::open(obrir);
        } catch (const StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        common::journalJudgmentHook() = nullptr;
        QCOMPARE(errorALaCruilla, QString());
        if (alie) {
            QVERIFY2(error.startsWith(QStringLiteral("3051 ")) && error.contains(journal), qPrintable(error));
            QVERIFY(QFileInfo::exists(journal));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Every journal is judged, a writer's at work as well: the writer did its step between
        // the reads of the first judgment.
        QVERIFY(cops > 0);
        if (!sqlite3_get_autocommit(w))
            QCOMPARE(exec("COMMIT"), QString());
        QCOMPARE(column(obert, "select n from Fila order by n").join(u','), files);
        QCOMPARE(obert.scalar("select count(*) from Fila where b is not null").toInt(), 0);
        QVERIFY(obert.integrityProblems().isEmpty());
    }
};

// A writer process: 500 read-modify-write updates of one counter, each in its own transaction.
// The checks of readOnlyFolder in dir (holding c.mdb with the case's four gymnasts), as the user
// who owns dir. 0 when every check holds, else the number of the check that failed.
static int checkReadOnlyFolder(const QString &dir)
{
    const QString path = dir + "/c.mdb";
    if (!QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner))
        return 1;
    try {
        Database ro = Database::open(path);
        if (ro.scalar("select count(*) from gim").toInt() != 4)
            return 2;
        try {
            ro.execute("update gim set Total = '1' where Dorsal = 10");
            return 3;  // the change went through
        } catch (const StoreError &e) {
            if (e.number() != 3051 && e.number() != 3027)
                return 4;
        }
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ro.scalar("select Total from gim where Dorsal = 10").toString() != QStringLiteral(" 27.500"))
            return 5;
    } catch (const StoreError &) {
        return 6;
    }
    return 0;
}

static int runWriter(const QString &path)
{
    try {
        Database db = Database::open(path);
        for (int i = 0; i < 500; ++i) {
            store::Transaction tx(db);
            const int n = db.scalar("select n from Comptador").toInt();
            db.execute("update Comptador set n = ?", {n + 1});
            tx.commit();
        }
    } catch (const StoreError &e) {
        fprintf(stderr, "writer: %d %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}

TORVEL_TEST_CLASS(TstStore)
TORVEL_TEST_CHILD(storeReadOnly, "TST_STORE_READONLY", [] { return checkReadOnlyFolder(qEnvironmentVariable("TST_STORE_READONLY")); })
// Another program's writer: whether it may begin writing the file at once (SQLITE_OK) or finds it
// locked (SQLITE_BUSY).
TORVEL_TEST_CHILD(storeLock, "TST_STORE_LOCK", [] {
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("TST_STORE_LOCK")).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return rc;
})
TORVEL_TEST_CHILD(storeWriter, "TST_STORE_WRITER", [] { return runWriter(qEnvironmentVariable("TST_STORE_WRITER")); })

#include "tst_store.moc"
