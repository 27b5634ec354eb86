#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// Copies a file over another, leaving the copy writable.
void copyWritable(const QString &from, const QString &to);

// Runs prepare() untimed, then f() timed, repeats times; the best time in milliseconds.
double bestOfMs(const std::function<void()> &prepare, const std::function<void()> &f, int repeats);

}  // namespace testsupport
