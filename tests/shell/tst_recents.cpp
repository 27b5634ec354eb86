// Two copies of the program share one settings file and each puts the file it opened on the list of
// recent files: the other copy's whole change falls while this one has read the list and not yet
// written it back. Both entries are kept: the second copy waits for the first one's write.
#include <QtTest>

#include <QProcess>
#include <QSettings>

#include <cstdio>

#include "shell/recents.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

const char *const VariableAltre = "TST_RECENTS_ALTRE";

void dir(const char *linia)
{
    std::fputs(linia, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The other copy: "<settings folder>\n<file>": puts the file on top, saying "espera" when it finds the
// list held by another copy, and "fet" at the end.
int altreCopia()
{
    const QStringList a = qEnvironmentVariable(VariableAltre).split(QLatin1Char('\n'));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, a.value(0));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, a.value(0));
    shell::RecentFiles::pasHook() = [](shell::RecentFiles::Pas p) {
        if (p == shell::RecentFiles::Pas::Espera)
            dir("espera");
    };
    shell::RecentFiles r;
    r.update([&](shell::RecentFiles &l) { l.putOnTop(a.value(1)); });
    dir("fet");
    return 0;
}

}  // namespace

TORVEL_TEST_CHILD(recents, VariableAltre, altreCopia)

class TstRecents : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void anotherCopysEntryIsKept()
    {
        env->clearSettings();
        shell::RecentFiles abans;
        abans.update([](shell::RecentFiles &l) { l.putOnTop(QStringLiteral("/c/Vella.mdb")); });

        QProcess altre;
        bool esperava = false;
        shell::RecentFiles::pasHook() = [&](shell::RecentFiles::Pas p) {
            if (p != shell::RecentFiles::Pas::Llegida)
                return;
            // This copy has read the list: the other one runs now, up to its end or to its wait.
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(VariableAltre), env->root() + QStringLiteral("/settings\n/c/Altra.mdb"));
            altre.setProcessEnvironment(e);
            altre.start(QCoreApplication::applicationFilePath(), {});
            QByteArray vist;
            while (!vist.contains("espera\n") && !vist.contains("fet\n") && altre.waitForReadyRead(60000))
                vist += altre.readAllStandardOutput();
            esperava = vist.contains("espera\n");
        };
        shell::RecentFiles aquesta;
        aquesta.update([](shell::RecentFiles &l) { l.putOnTop(QStringLiteral("/c/Nova.mdb")); });
        shell::RecentFiles::pasHook() = nullptr;
        QVERIFY(altre.waitForFinished(60000));
        QCOMPARE(altre.exitCode(), 0);
        QVERIFY(esperava);

        shell::RecentFiles ara;
        ara.load();
        QCOMPARE(ara.paths(), (QStringList{QStringLiteral("/c/Altra.mdb"), QStringLiteral("/c/Nova.mdb"), QStringLiteral("/c/Vella.mdb")}));
    }
};

TORVEL_TEST_CLASS(TstRecents)
#include "tst_recents.moc"
