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

std::map<std::string, std::pair<ChildProcess, bool>> &children()
{
    static std::map<std::string, std::pair<ChildProcess, bool>> c;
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

bool registerChildProcess(const char *environmentVariable, ChildProcess run, bool windows)
{
    children()[environmentVariable] = {run, windows};
    return true;
}

}  // namespace testsupport

int main(int argc, char **argv)
{
    for (const auto &[variable, child] : testsupport::children())
        if (qEnvironmentVariableIsSet(variable.c_str())) {
            if (child.second) {
                QApplication app(argc, argv);
                return child.first();
            }
            QCoreApplication app(argc, argv);
            return child.first();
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
