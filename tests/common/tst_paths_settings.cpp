// The program folder (seeding, names without regard to case) and the settings store conventions.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/testmain.h"
#include "common/paths.h"
#include "common/settings.h"
#include "support/testenv.h"

using common::Paths;
using common::Settings;

// Checks how the program folder is filled from the shipped files, how file names are found
// whatever their letter case, and how settings read back as text and as numbers. One TestEnv, made
// before the first test, supplies the folders and settings and lives as long as the test object.
// The methods work on the same folders, so files written by one remain for the next. A method that
// redirects the data root or the shipped folder must therefore put both back before it ends.
class TstPathsSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;

    // Creates the missing parent folders, then replaces the file's content. A failed QVERIFY
    // returns from this helper only, so the calling test is marked as failed but carries on.
    static void writeFile(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void seedingCopiesShippedFilesOnce()
    {
        // The shipped files are expected before this method has called seedProgramFolder itself,
        // so the environment must already have seeded the folder.
        const QString general = Paths::programFile("General.mdb");
        QVERIFY(QFile::exists(general));
        QVERIFY(QFile::exists(Paths::programFile("Gim~¬.mdb")));
        // A file the user changed is never overwritten by a later start.
        writeFile(general, "changed by the user");
        QVERIFY(Paths::seedProgramFolder());
        QFile f(general);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("changed by the user"));
        // Nor is a file present under another letter case.
        QFile::remove(Paths::programFolder() + "/format.mdb");
        writeFile(Paths::programFolder() + "/Format.mdb", "mine");
        QVERIFY(Paths::seedProgramFolder());
        // Seeding must not add a lower-case twin beside the user's Format.mdb, since a lookup
        // without regard to case would then have two candidates.
        QVERIFY(!QFile::exists(Paths::programFolder() + "/format.mdb"));
    }

    // A first start in an empty data root makes nothing beside RG/ but the shipped folders:
    // stray loose files of the shipped folder stay where they are.
    void seedingCopiesOnlyTheShippedFolders()
    {
        const QString enviats = env->path(QStringLiteral("enviats"));
        writeFile(enviats + "/RG/Nou.mdb", "stock");
        writeFile(enviats + "/Flags/Country/AND.bmp", "flag");
        writeFile(enviats + "/General.mdb", "");
        writeFile(enviats + "/*emplate*", "");
        const QByteArray abans = qgetenv("TORVEL_SHIPPED_DIR");
        const QString arrel = Paths::dataRoot();
        qputenv("TORVEL_SHIPPED_DIR", QFile::encodeName(enviats));
        Paths::setDataRoot(env->path(QStringLiteral("buida")));
        // Results are gathered in locals and checked only after the environment is restored. A
        // QVERIFY that failed here would return at once and leave the later tests with the wrong
        // folders.
        const bool ok = Paths::seedProgramFolder();
        const QStringList entrades = QDir(Paths::dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        const bool nou = QFile::exists(Paths::programFolder() + "/Nou.mdb");
        const bool bandera = QFile::exists(Paths::dataRoot() + "/Flags/Country/AND.bmp");
        qputenv("TORVEL_SHIPPED_DIR", abans);
        Paths::setDataRoot(arrel);
        QVERIFY(ok);
        // The exact list also proves that General.mdb and the other loose file were not copied.
        QCOMPARE(entrades, (QStringList{"Flags", "RG"}));
        QVERIFY(nou);
        QVERIFY(bandera);
    }

    void namesWithoutCase()
    {
        writeFile(Paths::programFolder() + "/Temp.MDB", "x");
        QCOMPARE(QFileInfo(Paths::programFile("temp.mdb")).fileName(), QStringLiteral("Temp.MDB"));
        // When nothing matches, the path keeps the name as it was asked for, so it can serve to
        // create the file.
        QCOMPARE(QFileInfo(Paths::programFile("nothing.mdb")).fileName(), QStringLiteral("nothing.mdb"));
        writeFile(env->root() + "/data/Flags/Country/ESP.bmp", "flag");
        QVERIFY(QFile::exists(Paths::parentFile("flags\\country\\esp.BMP")));
        // Stored paths use backslashes; they are turned into slashes and joined to the given base.
        QCOMPARE(Paths::resolveStored("Image\\Logo.jpg", "/base"), QStringLiteral("/base/Image/Logo.jpg"));
    }

    // A number is read from the start of the text after any blanks, so "12abc" is 12 and "True" is
    // 0, not 1.
    void settingsConventions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");
        QTest::newRow("never written") << QString() << 0.0;
        QTest::newRow("one") << "1" << 1.0;
        QTest::newRow("boolean text") << "True" << 0.0;
        QTest::newRow("leading blanks") << "  5" << 5.0;
        QTest::newRow("number then text") << "12abc" << 12.0;
    }

    void settingsConventions()
    {
        QFETCH(QString, stored);
        QFETCH(double, number);
        env->clearSettings();
        QCOMPARE(Settings::read("LlistatCompe", "Terminal"), QString());
        // The null QString marks the row where nothing is written, so the default for an absent
        // key is tested.
        if (!stored.isNull())
            Settings::write("LlistatCompe", "Terminal", stored);
        QCOMPARE(Settings::read("LlistatCompe", "Terminal"), stored.isNull() ? QString() : stored);
        QCOMPARE(Settings::readNumber("LlistatCompe", "Terminal"), number);
    }

    void sectionsWithBlanks()
    {
        Settings::write("Criteri de puntuacio", "Nom", "(Torvel)");
        QCOMPARE(Settings::read("Criteri de puntuacio", "Nom"), QStringLiteral("(Torvel)"));
        // QCOMPARE treats null and empty strings as equal, so this shows that the old value is
        // gone, not whether the key still exists.
        Settings::write("Criteri de puntuacio", "Nom", "");
        QCOMPARE(Settings::read("Criteri de puntuacio", "Nom"), QString());
    }
};

TORVEL_TEST_CLASS(TstPathsSettings)
#include "tst_paths_settings.moc"
