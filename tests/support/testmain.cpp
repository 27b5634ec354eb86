#include "support/testmain.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

namespace {

std::map<std::string, TestFactory> &registry()
{
    static std::map<std::string, TestFactory> classes;
    return classes;
}

std::map<std::string, ChildProcess> &children()
{
    static std::map<std::string, ChildProcess> c;
    return c;
}

int runClass(TestFactory factory, int argc, char **argv)
{
    std::unique_ptr<QObject> test(factory());
    return QTest::qExec(test.get(), argc, argv);
}

}  // namespace

bool registerTestClass(const char *file, TestFactory factory)
{
    registry()[QFileInfo(QString::fromLocal8Bit(file)).completeBaseName().toStdString()] = factory;
    return true;
}

bool registerChildProcess(const char *environmentVariable, ChildProcess run)
{
    children()[environmentVariable] = run;
    return true;
}

}  // namespace testsupport

int main(int argc, char **argv)
{
    for (const auto &[variable, run] : testsupport::children())
        if (qEnvironmentVariableIsSet(variable.c_str())) {
            QCoreApplication app(argc, argv);
            return run();
        }
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    auto &classes = testsupport::registry();
    if (argc > 1 && argv[1][0] != '-') {
        const auto it = classes.find(argv[1]);
        if (it == classes.end()) {
            std::fprintf(stderr, "no test class named %s\n", argv[1]);
            return 2;
        }
        std::vector<char *> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        return testsupport::runClass(it->second, int(args.size()), args.data());
    }
    int failures = 0;
    for (const auto &[name, factory] : classes)
        failures += testsupport::runClass(factory, argc, argv);
    return failures;
}
