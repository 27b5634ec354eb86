#include "support/testmain.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaMethod>
#include <QRegularExpression>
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

// The test functions of part k of n of a class (every n-th of its own, from the k-th), so that one
// long class can run as several tests at once.
std::vector<std::string> partOfClass(TestFactory factory, int k, int n)
{
    std::unique_ptr<QObject> test(factory());
    const QMetaObject *meta = test->metaObject();
    std::vector<std::string> out;
    int index = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        const QByteArray name = m.name();
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0
            || name.endsWith("_data") || name == "initTestCase" || name == "cleanupTestCase" || name == "init" || name == "cleanup")
            continue;
        if (index++ % n == k - 1)
            out.push_back(name.toStdString());
    }
    return out;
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
        // "class@k/n": part k of n of the class's test functions.
        const QRegularExpressionMatch part =
            QRegularExpression(QStringLiteral("^(.+)@([1-9][0-9]*)/([1-9][0-9]*)$")).match(QString::fromLocal8Bit(argv[1]));
        const std::string name = part.hasMatch() ? part.captured(1).toStdString() : std::string(argv[1]);
        const auto it = classes.find(name);
        if (it == classes.end()) {
            std::fprintf(stderr, "no test class named %s\n", argv[1]);
            return 2;
        }
        std::vector<char *> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        std::vector<std::string> functions;
        if (part.hasMatch()) {
            functions = testsupport::partOfClass(it->second, part.captured(2).toInt(), part.captured(3).toInt());
            if (functions.empty())
                return 0;
            for (std::string &f : functions)
                args.push_back(f.data());
        }
        return testsupport::runClass(it->second, int(args.size()), args.data());
    }
    int failures = 0;
    for (const auto &[name, factory] : classes)
        failures += testsupport::runClass(factory, argc, argv);
    return failures;
}
