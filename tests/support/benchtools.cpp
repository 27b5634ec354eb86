#include "support/benchtools.h"

#include <QElapsedTimer>
#include <QFile>

namespace testsupport {

void copyWritable(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

double bestOfMs(const std::function<void()> &prepare, const std::function<void()> &f, int repeats)
{
    double best = 1e100;
    for (int r = 0; r < repeats; ++r) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        f();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace testsupport
