#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QAbstractItemModel;

namespace testsupport {

class TestEnv;

// Copies a file over another, leaving the copy writable.
void copyWritable(const QString &from, const QString &to);

// The numbers of gymnasts a benchmark measures: `defaults` (300, 3,000 and 30,000 unless given), or the
// one number given as its first argument; nullopt (after printing the usage) when that argument is not a
// number.
std::optional<QVector<int>> gymnastSizes(int argc, char **argv, const QVector<int> &defaults = {300, 3000, 30000});

// A benchmark over competitions of 5,000 and 20,000 gymnasts (or of the one number given as the
// program's argument), four apparatus each: prints "<titol> (best of <repeats>, <unitats>)", then
// for each size builds the competition in a file of its own and hands it to mesura, which prints
// its figures and answers whether they meet the target (the file is removed after it); prints nota
// when given, and ends with "target: <objectiu>: met" (every size met it) or "not met". Returns the
// program's exit code.
struct BenchCompeticions {
    const char *titol;
    const char *unitats;
    const char *objectiu;
    const char *nota = nullptr;
    int repeats = 5;
};
int benchCompeticions(int argc, char **argv, const BenchCompeticions &bench,
                      const std::function<bool(int gymnasts, const QString &model, TestEnv &env)> &mesura);

// Runs prepare() untimed, then f() timed, repeats times; the best time in milliseconds.
double bestOfMs(const std::function<void()> &prepare, const std::function<void()> &f, int repeats);

// The median and the 95th percentile of a series of times.
struct Percentils {
    double median = 0;
    double p95 = 0;
};
Percentils percentils(QVector<double> ms);

// The peak resident memory starts again from the memory the process holds now, where the system lets
// a process reset it; returns that memory in kB (-1 when it cannot be read). peakMemoryGrowthKb: the
// growth of the peak over it since.
qint64 resetPeakMemory();
qint64 peakMemoryGrowthKb(qint64 since);

// What a grid's paint reads: every cell of its first `rows` rows, text and colours.
void readFirstScreen(const QAbstractItemModel *model, int rows = 30);

}  // namespace testsupport
