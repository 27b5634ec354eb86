#pragma once

// Saves that replace a file, made to fail at one step: the test checks that the target is then
// the old file, whole.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "store/database.h"

namespace testsupport {

// While alive, every replacement of a file named `fileName` fails at `step`, as with the errno
// value `error`.
class FallidaDesament {
public:
    FallidaDesament(common::ReplaceStep step, const QString &fileName, int error = EIO)
    {
        common::replaceFaultError() = error;
        common::replaceFaultHook() = [step, fileName](common::ReplaceStep s, const QString &target) {
            return s != step || QFileInfo(target).fileName() != fileName;
        };
    }
    ~FallidaDesament()
    {
        common::replaceFaultHook() = nullptr;
        common::replaceFaultError() = EIO;
    }
    FallidaDesament(const FallidaDesament &) = delete;
    FallidaDesament &operator=(const FallidaDesament &) = delete;
};

// While alive, the clock the marks of working folders are refreshed and judged by runs `ahead`
// seconds ahead of the system's (by default, past the time a mark nobody refreshes stays fresh).
class RellotgeAvancat {
public:
    explicit RellotgeAvancat(qint64 ahead = common::WorkingFolderStaleAfter + 60)
    {
        common::setWorkingFolderClock([ahead] { return qint64(std::time(nullptr)) + ahead; });
    }
    ~RellotgeAvancat() { common::setWorkingFolderClock(nullptr); }
    RellotgeAvancat(const RellotgeAvancat &) = delete;
    RellotgeAvancat &operator=(const RellotgeAvancat &) = delete;
};

// While alive, another computer holds the write lock of the database at `path` (it reads on), and
// the program's writes wait `esperaMs` for it, not the store's usual wait, before they fail.
class BloqueigEscriptura {
public:
    explicit BloqueigEscriptura(const QString &path, int esperaMs = 50)
        : m_esperaAnterior(store::esperaBloqueigMs()), m_altre(store::Database::open(path))
    {
        store::setEsperaBloqueigMs(esperaMs);
        m_altre.beginTransaction();
    }
    ~BloqueigEscriptura()
    {
        m_altre.rollback();
        store::setEsperaBloqueigMs(m_esperaAnterior);
    }
    BloqueigEscriptura(const BloqueigEscriptura &) = delete;
    BloqueigEscriptura &operator=(const BloqueigEscriptura &) = delete;

private:
    int m_esperaAnterior;
    store::Database m_altre;
};

// In a copy of the test program: the copy is killed at `step` of the replacement of a file named
// `fileName` (for ReplaceStep::Swapped, right after the new file took its place, before anything
// else).
inline void morirAlPas(common::ReplaceStep step, const QString &fileName)
{
    common::replaceFaultHook() = [step, fileName](common::ReplaceStep s, const QString &target) {
        if (s == step && QFileInfo(target).fileName() == fileName)
            ::raise(SIGKILL);
        return true;
    };
}

// Runs a copy of this test program as the helper process that `variable` names (TORVEL_TEST_CHILD),
// with `value` in it. True when the copy was killed.
bool fillMatat(const char *variable, const QString &value);

inline QByteArray contingut(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data rows of the three steps a replacement can fail at.
inline void passosDesament()
{
    QTest::addColumn<int>("pas");
    QTest::newRow("writing") << int(common::ReplaceStep::Write);
    QTest::newRow("flushing") << int(common::ReplaceStep::Flush);
    QTest::newRow("swapping") << int(common::ReplaceStep::Swap);
}

// What saves left in a folder: working folders and files, and journals.
inline QStringList restesDesament(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part*"), QStringLiteral("*-journal")},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Runs a child process that opens the database at `path`, rewrites it in a transaction that has
// reached the disk and is killed there, leaving its journal; the journal is then moved to
// `journal` when given (as a file of that name would find it). False when no journal was left.
bool journalAbandonat(const QString &path, const QString &journal = QString());

// Runs a child process that opens the database at `path` in write-ahead log mode, adds rows to it
// and keeps a tenth of its own table's rows (committed, in the log alone), and is killed,
// leaving the log beside the file. False when no log was left.
bool logAbandonat(const QString &path);

}  // namespace testsupport
