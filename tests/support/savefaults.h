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

#include "common/replacefile.h"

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

}  // namespace testsupport
