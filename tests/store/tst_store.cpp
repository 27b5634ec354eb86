// The store layer: the engine's SQL dialect on SQLite, errors as engine numbers, recordsets,
// compaction, bad files and two processes writing one file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "store/database.h"
#include "store/jetfunctions.h"
#include "store/recordset.h"
#include "support/testenv.h"
#include "support/testmain.h"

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
TORVEL_TEST_CHILD(storeWriter, "TST_STORE_WRITER", [] { return runWriter(qEnvironmentVariable("TST_STORE_WRITER")); })

#include "tst_store.moc"
