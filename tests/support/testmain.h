#pragma once

#include <QObject>

// The test programs of a folder hold several test classes. Each class registers itself under the base
// name of its file ("tst_marks"); the program runs the class named by its first argument, or every
// class when it has none. The remaining arguments go to Qt Test.
namespace testsupport {

using TestFactory = QObject *(*)();
bool registerTestClass(const char *file, TestFactory factory);
// A test that starts copies of its own program as helper processes marks them with an environment
// variable: when the variable is set, the program runs the helper instead of the tests (with windows
// when the helper opens some).
using ChildProcess = int (*)();
bool registerChildProcess(const char *environmentVariable, ChildProcess run, bool windows = false);

}  // namespace testsupport

#define TORVEL_TEST_CLASS(Class)                                                                   \
    namespace {                                                                                    \
    const bool torvelTestRegistered_##Class =                                                      \
        testsupport::registerTestClass(__FILE__, []() -> QObject * { return new Class; });         \
    }

#define TORVEL_TEST_CHILD(name, environmentVariable, function)                                      \
    namespace {                                                                                    \
    const bool torvelTestChild_##name = testsupport::registerChildProcess(environmentVariable, function); \
    }

#define TORVEL_TEST_WINDOWS_CHILD(name, environmentVariable, function)                              \
    namespace {                                                                                    \
    const bool torvelTestChild_##name = testsupport::registerChildProcess(environmentVariable, function, true); \
    }
