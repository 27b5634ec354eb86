#include "support/benchtools.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace testsupport {

void copyWritable(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

std::optional<QVector<int>> gymnastSizes(int argc, char **argv)
{
    if (argc < 2)
        return QVector<int>{300, 3000, 30000};
    bool ok = false;
    const int n = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (!ok || n < 1) {
        std::fprintf(stderr, "usage: %s [number of gymnasts]\n", argv[0]);
        return std::nullopt;
    }
    return QVector<int>{n};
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
