// A file another program keeps in write-ahead log mode stays in that mode for our connection too
// (it cannot take the file back to a rollback journal while that program has it open). Our
// connection's locks then live on the log's shared memory beside the file as well as on the file:
// looking at that shared memory through a handle of our own gives them away when it closes, and
// the other program would then write under our transaction.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <sqlite3.h>

#include <cstdio>
#include <optional>

#include "common/databasefile.h"
#include "store/database.h"
#include "support/lockprobe.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

// A file of one row at path, and the other program (TST_LOG_HOLDER), which opens it in write-ahead
// log mode and keeps it open until it is ended.
class AltrePrograma {
public:
    explicit AltrePrograma(const QString &path)
    {
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table T (Etiqueta TEXT)"));
            db.execute(QStringLiteral("insert into T values ('LOGA 1')"));
        }
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TST_LOG_HOLDER"), path);
        m_proces.setProcessEnvironment(e);
        m_proces.start(QCoreApplication::applicationFilePath(), {});
    }
    ~AltrePrograma() { acabar(); }
    bool enModeDeRegistre() { return m_proces.waitForReadyRead(30000) && m_proces.readLine().trimmed() == "wal"; }
    void acabar()
    {
        if (m_proces.state() == QProcess::NotRunning)
            return;
        m_proces.write("\n");
        m_proces.closeWriteChannel();
        m_proces.waitForFinished(30000);
    }

private:
    QProcess m_proces;
};

}  // namespace

class TstLogFileLocks : public QObject {
    Q_OBJECT

private slots:
    void writerInLogModeKeepsItsLocks_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("another connection opened") << "open";
        QTest::newRow("the shared memory looked at") << "shm";
        QTest::newRow("the log looked at") << "wal";
        QTest::newRow("the header looked at") << "header";
    }
    // What comes of it: the other program commits a row of its own between our write and our
    // commit; both rows must be in the file after, the file whole.
    void bothCommitsKeptInLogMode()
    {
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb"));
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        AltrePrograma altre(path);
        QVERIFY(altre.enModeDeRegistre());
        int escrit = -1;
        {
            store::Database db = store::Database::open(path);
            db.beginTransaction();
            db.execute(QStringLiteral("insert into T values ('LOGA 2')"));
            store::Database::open(path);
            QProcess escriptor;
            QProcessEnvironment e2 = QProcessEnvironment::systemEnvironment();
            e2.insert(QStringLiteral("TST_LOG_WRITER"), path);
            escriptor.setProcessEnvironment(e2);
            escriptor.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(escriptor.waitForFinished(60000));
            escrit = escriptor.exitCode();
            try {
                db.commit();
            } catch (const store::StoreError &ex) {
                qInfo() << "our commit:" << ex.number() << ex.what();
            }
        }
        altre.acabar();
        QStringList files;
        QString integritat;
        {
            store::Database db = store::Database::open(path);
            for (const QVariantList &r : db.rows(QStringLiteral("select Etiqueta from T order by 1")))
                files << r.value(0).toString();
            integritat = db.integrityProblems().join(QLatin1Char(' '));
            if (integritat.isEmpty())
                integritat = QStringLiteral("ok");
        }
        qInfo() << "the other program's write:" << escrit << "rows:" << files << "integrity:" << integritat;
        // The other program waits for our commit (busy), or writes after it: never both lost.
        if (escrit == SQLITE_OK)
            QCOMPARE(files, QStringList({QStringLiteral("LOGA 1"), QStringLiteral("LOGA 2"), QStringLiteral("LOGB 1")}));
        else
            QCOMPARE(files, QStringList({QStringLiteral("LOGA 1"), QStringLiteral("LOGA 2")}));
        QCOMPARE(integritat.trimmed(), QStringLiteral("ok"));
    }
    void writerInLogModeKeepsItsLocks()
    {
        QFETCH(QString, que);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb"));
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        AltrePrograma altre(path);
        QVERIFY(altre.enModeDeRegistre());
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("wal"));
            db.beginTransaction();
            db.execute(QStringLiteral("insert into T values ('LOGA 2')"));
            QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
            if (que == QLatin1String("open"))
                store::Database::open(path);
            else if (que == QLatin1String("shm"))
                common::isDatabaseCompanion(path + QStringLiteral("-shm"));
            else if (que == QLatin1String("wal"))
                common::isDatabaseCompanion(path + QStringLiteral("-wal"));
            else
                QVERIFY(store::isSqliteFile(path) && common::isDatabaseFile(path));
            QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
            db.rollback();
        }
    }
};

TORVEL_TEST_CLASS(TstLogFileLocks)

TORVEL_TEST_CHILD(logHolder, "TST_LOG_HOLDER", [] {
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("TST_LOG_HOLDER")).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
    const bool wal = s && sqlite3_step(s) == SQLITE_ROW;
    const QByteArray modus = wal ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) : QByteArray("error");
    sqlite3_finalize(s);
    // The switch only writes the header: the log and the shared memory are opened, and their lock
    // held, by the next read. Only then is the file said to be held in log mode, or the program
    // under test could take it out of log mode before this holder reads.
    sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    std::printf("%s\n", modus.constData());
    std::fflush(stdout);
    std::getchar();
    sqlite3_close(h);
    return 0;
})

TORVEL_TEST_CHILD(logWriter, "TST_LOG_WRITER", [] {
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("TST_LOG_WRITER")).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "insert into T values ('LOGB 1')", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return rc & 0xff;
})

#include "tst_logfilelocks.moc"
