// The program starts, shows its main window and ends cleanly when it is closed.
#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "support/testmain.h"

class TestAppStart : public QObject {
    Q_OBJECT

    // The entries of a folder (only its folders with nomesCarpetes).
    static QStringList entrades(const QString &dir, bool nomesCarpetes = false)
    {
        return QDir(dir).entryList((nomesCarpetes ? QDir::Dirs : QDir::AllEntries) | QDir::NoDotAndDotDot | QDir::Hidden
                                       | QDir::System,
                                   QDir::Name);
    }

private slots:
    void startsAndExitsCleanly()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        QVERIFY(data.isValid() && config.isValid());
        const QString shipped = qEnvironmentVariable("TORVEL_SHIPPED_DIR");
        const QStringList enviats = entrades(shipped);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TORVEL_QUIT_AFTER_MS"), QStringLiteral("1500"));
        env.insert(QStringLiteral("TORVEL_DATA_ROOT"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(TORVEL_APP_PATH), {});
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));
        QVERIFY2(app.waitForFinished(60000), "the program did not end");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        // The program folder was seeded, the language stored at the first start and the closing
        // keys written.
        QVERIFY(QFileInfo::exists(data.path() + QStringLiteral("/RG/General.mdb")));
        // Nothing is made outside the program folder: beside RG/ only the folders the build ships
        // there, and the shipped folder as it was.
        QCOMPARE(entrades(data.path()), entrades(shipped, true));
        QCOMPARE(entrades(shipped), enviats);
        QSettings settings(config.path() + QStringLiteral("/Torvel/RG.conf"), QSettings::IniFormat);
        QVERIFY(settings.contains(QStringLiteral("Preferencies/Idioma")));
        QVERIFY(settings.contains(QStringLiteral("ProvisionalPath/Competicio")));
        QCOMPARE(settings.value(QStringLiteral("LlistatCompe/Ordre")).toString(), QStringLiteral("1"));
    }
};

TORVEL_TEST_CLASS(TestAppStart)
#include "tst_app_start.moc"
