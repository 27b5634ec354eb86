#include "support/savefaults.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>

#include "store/database.h"
#include "store/storeerror.h"
#include "support/testmain.h"

namespace {

const char *const VariableJournal = "TORVEL_TEST_STALE_JOURNAL";

// The child: adds a table of its own to the database at path, then empties every table in one
// transaction with a cache too small to hold it, so that the journal holds every page of the old
// file and has reached the disk, and is killed in the middle of that transaction.
int escriureIMorir()
{
    const QString path = qEnvironmentVariable(VariableJournal);
    try {
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Abandonada (n INTEGER, dada BLOB)"));
        db.execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 100) "
                                  "INSERT INTO Abandonada SELECT n, randomblob(1500) FROM s"));
        db.execute(QStringLiteral("PRAGMA cache_size = 2"));
        const QStringList taules = db.tableNames();
        db.beginTransaction();
        for (const QString &t : taules)
            db.execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        // Killed here: the transaction is neither committed nor rolled back.
        std::fflush(nullptr);
        std::raise(SIGKILL);
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "stale journal: %d %s\n", e.number(), qPrintable(e.description()));
    }
    return 1;
}

const char *const VariableLog = "TORVEL_TEST_STALE_LOG";

// The child: in write-ahead log mode, without the log ever put into the file, adds a table of its
// own to the database at path and keeps the first ten rows of each of the other tables; then is
// killed with its changes committed in the log alone.
int escriureAlLogIMorir()
{
    const QString path = qEnvironmentVariable(VariableLog);
    try {
        store::Database db = store::Database::open(path);
        const QStringList taules = db.tableNames();
        db.scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
        db.scalar(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        db.execute(QStringLiteral("CREATE TABLE Abandonada (n INTEGER, dada BLOB)"));
        db.execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 100) "
                                  "INSERT INTO Abandonada SELECT n, randomblob(1500) FROM s"));
        for (const QString &t : taules)
            db.execute(QStringLiteral("DELETE FROM [%1] WHERE rowid > 10").arg(t));
        std::fflush(nullptr);
        std::raise(SIGKILL);
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "stale log: %d %s\n", e.number(), qPrintable(e.description()));
    }
    return 1;
}

}  // namespace

TORVEL_TEST_CHILD(journalAbandonat, VariableJournal, escriureIMorir)
TORVEL_TEST_CHILD(logAbandonat, VariableLog, escriureAlLogIMorir)

namespace testsupport {

bool fillMatat(const char *variable, const QString &value)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), value);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::CrashExit;
}

bool logAbandonat(const QString &path)
{
    return fillMatat(VariableLog, path) && QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

bool journalAbandonat(const QString &path, const QString &journal)
{
    if (!fillMatat(VariableJournal, path))
        return false;
    const QString propi = path + QStringLiteral("-journal");
    if (!QFileInfo(propi).size())
        return false;
    if (journal.isEmpty() || journal == propi)
        return true;
    // Moved beside another file, as one of the same name would find it.
    QFile::remove(journal);
    return QFile::rename(propi, journal);
}

}  // namespace testsupport
