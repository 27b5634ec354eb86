#pragma once

// Saves that replace a file, made to fail at one step: the test checks that the target is then
// the old file, whole.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include "common/replacefile.h"

namespace testsupport {

// While alive, every replacement of a file named `fileName` fails at `step`.
class FallidaDesament {
public:
    FallidaDesament(common::ReplaceStep step, const QString &fileName)
    {
        common::replaceFaultHook() = [step, fileName](common::ReplaceStep s, const QString &target) {
            return s != step || QFileInfo(target).fileName() != fileName;
        };
    }
    ~FallidaDesament() { common::replaceFaultHook() = nullptr; }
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

}  // namespace testsupport
