#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace testsupport {

// Copies a file over another, leaving the copy writable.
void copyWritable(const QString &from, const QString &to);

// The numbers of gymnasts a benchmark measures: 300, 3,000 and 30,000, or the one number given as
// its first argument; nullopt (after printing the usage) when that argument is not a number.
std::optional<QVector<int>> gymnastSizes(int argc, char **argv);

// Runs prepare() untimed, then f() timed, repeats times; the best time in milliseconds.
double bestOfMs(const std::function<void()> &prepare, const std::function<void()> &f, int repeats);

}  // namespace testsupport
