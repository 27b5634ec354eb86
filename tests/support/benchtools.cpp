/*
 * Shared plumbing for the benchmark programs: it picks the sizes to measure, builds a competition
 * file for each, times callbacks, summarises series of times and reads the process's memory from
 * Linux's /proc. benchCompeticions drives a whole run and leaves the measuring to its callback.
 * The memory figures work as a pair: the value resetPeakMemory returns is the baseline to pass to
 * peakMemoryGrowthKb afterwards.
 */
#include "support/benchtools.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "support/fixture.h"
#include "support/testenv.h"

namespace testsupport {

int benchCompeticions(int argc, char **argv, const BenchCompeticions &bench,
                      const std::function<bool(int gymnasts, const QString &model, TestEnv &env)> &mesura)
{
    QCoreApplication app(argc, argv);
    const std::optional<QVector<int>> sizes = gymnastSizes(argc, argv, {5000, 20000});
    if (!sizes)
        return 2;
    TestEnv env;
    bool met = true;
    std::printf("%s (best of %d, %s)\n", bench.titol, bench.repeats, bench.unitats);
    for (int gymnasts : *sizes) {
        const QString model = env.path(QStringLiteral("model-%1.mdb").arg(gymnasts));
        buildCompetition(model, scaleFixture(gymnasts));
        // mesura stands before met, so a size that misses the target does not stop the later ones
        // from being measured.
        met = mesura(gymnasts, model, env) && met;
        QFile::remove(model);
    }
    if (bench.nota)
        std::printf("%s\n", bench.nota);
    std::printf("target: %s: %s\n", bench.objectiu, met ? "met" : "not met");
    // A missed target still exits with 0; only a bad argument gives 2.
    return 0;
}

void copyWritable(const QString &from, const QString &to)
{
    // QFile::copy never overwrites, so an existing target has to go first.
    QFile::remove(to);
    QFile::copy(from, to);
    // The copy takes over the source's permissions, which may be read-only.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

std::optional<QVector<int>> gymnastSizes(int argc, char **argv, const QVector<int> &defaults)
{
    if (argc < 2)
        return defaults;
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
    // Larger than any real time, so the first run replaces it; with no repeats it is returned as
    // is.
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

Percentils percentils(QVector<double> ms)
{
    Percentils p;
    if (ms.isEmpty())
        return p;
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper of the two middle values: index 5 of 10.
    p.median = ms.at(ms.size() / 2);
    // Index 38 of 40 values, for example.
    p.p95 = ms.at(qMin(int(ms.size()) - 1, int(ms.size() * 95 / 100)));
    return p;
}

namespace {

qint64 memoryKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   1234 kB" yields 1234.
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(field))
            return l.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

qint64 resetPeakMemory()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    // Closing flushes the buffered write, so the reset happens before the memory is read.
    reset.close();
    return memoryKb("VmRSS:");
}

qint64 peakMemoryGrowthKb(qint64 since)
{
    return memoryKb("VmHWM:") - since;
}

void readFirstScreen(const QAbstractItemModel *model, int rows)
{
    const int n = qMin(model->rowCount(), rows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            (void)model->data(model->index(r, c));
            (void)model->data(model->index(r, c), Qt::ForegroundRole);
            (void)model->data(model->index(r, c), Qt::BackgroundRole);
        }
}

}  // namespace testsupport
