/*
 * Runs a second copy of the test program, which tries to lock the database named in an environment
 * variable and returns SQLite's result as its exit code.
 */
#include "support/lockprobe.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <sqlite3.h>

#include "support/testmain.h"

namespace testsupport {

int altreProgramaEscriu(const QString &path)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TORVEL_TEST_LOCK_PROBE"), path);
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationFilePath(), {});
    // -1, outside the child's 0 to 255, marks a failed start, a crash or a timeout.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace testsupport

TORVEL_TEST_CHILD(lockProbe, "TORVEL_TEST_LOCK_PROBE", [] {
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("TORVEL_TEST_LOCK_PROBE")).constData(), &h,
                             SQLITE_OPEN_READWRITE, nullptr);
    // No busy timeout is set on this handle, so a held lock gives SQLITE_BUSY at once.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // Keeps the primary code: an extended 261 would become 5, SQLITE_BUSY.
    return rc & 0xff;
})
