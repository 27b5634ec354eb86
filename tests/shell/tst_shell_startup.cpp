// Start-up, activation and closing of the main window.
#include <QtTest>

#include <memory>
#include <sqlite3.h>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/ui/avisos.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/mdiform1.h"
#include "shell/startup.h"
#include "shell/ui/startup.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"
#include "shelltest.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/savefaults.h"

namespace st = common::state;

namespace {

// Each file as it is now, put back (a new file at its name) when the guard goes.
auto tornarSans(const QStringList &fitxers)
{
    QList<QPair<QString, QByteArray>> sans;
    for (const QString &f : fitxers)
        sans << qMakePair(f, testsupport::contingut(f));
    return qScopeGuard([sans] {
        for (const auto &[f, bytes] : sans) {
            QFile::remove(f);
            QFile out(f);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
    });
}

}  // namespace
using common::Settings;
using shell::MDIForm1;

class TestShellStartup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    QList<bool> preferencesShown;
    int profileShown = 0;
    int competitionShown = 0;
    int registryShown = 0;

    // format.mdb whose first individual ranking format (by Id, then IdAuto) has the title given.
    void writeFormatTitle(const QString &title)
    {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")));
        db.execute(QStringLiteral("delete from FormatIndividual"));
        db.execute(QStringLiteral("insert into FormatIndividual (Id, Titol) values (3, 'Later')"));
        db.execute(QStringLiteral("insert into FormatIndividual (Id, Titol) values (1, ?)"), {title});
        db.execute(QStringLiteral("insert into FormatIndividual (Id, Titol) values (1, 'Second')"));
    }

    void writeProfile(const QString &club, const QByteArray &logo)
    {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        db.execute(QStringLiteral("delete from [El Meu Equip]"));
        db.execute(QStringLiteral("insert into [El Meu Equip] (club, Fotos, Versio) values (?, ?, 5)"),
                   {club.isNull() ? QVariant() : QVariant(club), logo.isNull() ? QVariant() : QVariant(logo)});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        shell::installDefaultServices();
        shell::Hooks &h = shell::hooks();
        h.mostrarPreferencies = [this](bool first) { preferencesShown << first; };
        h.mostrarMeuEquip = [this] { ++profileShown; };
        h.mostrarCompeticio = [this] { ++competitionShown; };
        h.mostrarRegistre = [this] { ++registryShown; };
    }

    void init()
    {
        env->clearSettings();
        shelltest::resetState();
        st::Idioma = 0;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        preferencesShown.clear();
        profileShown = competitionShown = registryShown = 0;
        writeProfile(QStringLiteral("Club Rítmica"), QByteArray("logo"));
    }

    void cleanup() { dialogs.reset(); }

    void detectsLanguage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("language");
        QTest::newRow("catalan") << QStringLiteral("Data competició") << 1;
        QTest::newRow("spanish") << QStringLiteral("Fecha competición") << 2;
        QTest::newRow("english") << QStringLiteral("Date of competition") << 3;
        QTest::newRow("portuguese") << QStringLiteral("Data da competição") << 4;
        QTest::newRow("case counts") << QStringLiteral("data competició") << 0;
        QTest::newRow("accents count") << QStringLiteral("Data competicio") << 0;
        QTest::newRow("other") << QStringLiteral("Datum") << 0;
    }
    void detectsLanguage()
    {
        QFETCH(QString, title);
        QFETCH(int, language);
        writeFormatTitle(title);
        QCOMPARE(shell::detectarIdioma(), language);
    }

    // A first start presets the system's language when it is one of the four and switches the
    // stock formats to it; another system language takes the formats' language, which stays.
    void firstStartPresetsTheSystemLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<QPair<int, int>>>("switches");
        QTest::newRow("english system, catalan formats")
            << QLocale(QLocale::English, QLocale::UnitedStates) << 3 << QList<QPair<int, int>>{{1, 3}};
        QTest::newRow("spanish system") << QLocale(QLocale::Spanish, QLocale::Spain) << 2 << QList<QPair<int, int>>{{1, 2}};
        QTest::newRow("catalan system") << QLocale(QLocale::Catalan, QLocale::Spain) << 1 << QList<QPair<int, int>>{};
        QTest::newRow("german system") << QLocale(QLocale::German, QLocale::Germany) << 1 << QList<QPair<int, int>>{};
    }
    void firstStartPresetsTheSystemLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, language);
        using Canvis = QList<QPair<int, int>>;
        QFETCH(Canvis, switches);
        writeFormatTitle(QStringLiteral("Data competició"));
        QList<QPair<int, int>> switched;
        shell::idioma::ModificarIdiomaFormatsHook() = [&switched](store::Database &, int anterior, int nou) { switched << qMakePair(anterior, nou); };
        auto unhook = qScopeGuard([] { shell::idioma::ModificarIdiomaFormatsHook() = nullptr; });
        const QLocale before;
        QLocale::setDefault(locale);
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        MDIForm1 w;
        w.carregar();
        QCOMPARE(st::Idioma, language);
        QCOMPARE(Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QString::number(language));
        QCOMPARE(switched, switches);
        QCOMPARE(preferencesShown, QList<bool>{true});
        QCOMPARE(w.findChild<QAction *>(QStringLiteral("MnuFitxerObrir"))->text(), common::Missatge(2, language));
    }

    // A first start stopped before its switch of the stock formats to the system's language: the
    // next start takes the language the formats are in.
    void firstStartStoppedBeforeItsSwitch()
    {
        writeFormatTitle(QStringLiteral("Data competició"));
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        const shell::ValorsInici primera = shell::llegirValorsInici();
        QVERIFY(primera.primeraVegada);
        QCOMPARE(primera.idioma, 3);
        const shell::ValorsInici seguent = shell::llegirValorsInici();
        QVERIFY(!seguent.primeraVegada);
        QCOMPARE(seguent.idioma, 1);
        QCOMPARE(Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
    }

    // A first start whose switch of the stock formats fails: the setting, and the program, stay
    // on the formats' language.
    void firstStartWhoseSwitchFails()
    {
        writeFormatTitle(QStringLiteral("Data competició"));
        shell::idioma::ModificarIdiomaFormatsHook() = [](store::Database &, int, int) {
            throw store::StoreError(store::jet::MissingTable, QStringLiteral("no table"));
        };
        auto unhook = qScopeGuard([] { shell::idioma::ModificarIdiomaFormatsHook() = nullptr; });
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        MDIForm1 w;
        w.carregar();
        QCOMPARE(Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
        QCOMPARE(st::Idioma, 1);
        QCOMPARE(shell::detectarIdioma(), 1);
        QCOMPARE(shell::llegirValorsInici().idioma, 1);
    }

    // A first start on a system in none of the four languages stores the language of the stock
    // formats, opens the options dialog in its first-run form and starts in that language; a
    // stored "0" counts as no language.
    void firstStartStoresDetectedLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("missing") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
    }
    void firstStartStoresDetectedLanguage()
    {
        QFETCH(QString, stored);
        if (!stored.isNull())
            Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), stored);
        writeFormatTitle(QStringLiteral("Fecha competición"));
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        MDIForm1 w;
        w.carregar();
        QCOMPARE(Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("2"));
        QCOMPARE(st::Idioma, 2);
        QCOMPARE(preferencesShown, QList<bool>{true});
        QCOMPARE(w.windowTitle(), QStringLiteral("Torvel RG"));
        QCOMPARE(w.findChild<QAction *>(QStringLiteral("MnuFitxerObrir"))->text(), common::Missatge(2, 2));
        QCOMPARE(w.VincDeFormLoad, 1);
    }

    // Formats that tell no language: the locale's language is stored and ticked, so OK always stores a
    // language and the first-run dialog does not come back at the next start.
    void undetectableLanguageTakesTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("language");
        QTest::newRow("catalan") << QLocale(QLocale::Catalan, QLocale::Spain) << 1;
        QTest::newRow("spanish") << QLocale(QLocale::Spanish, QLocale::Mexico) << 2;
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedKingdom) << 3;
        QTest::newRow("portuguese") << QLocale(QLocale::Portuguese, QLocale::Brazil) << 4;
        QTest::newRow("other") << QLocale(QLocale::German, QLocale::Germany) << 3;
        QTest::newRow("c locale") << QLocale::c() << 3;
    }
    void undetectableLanguageTakesTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, language);
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")));
        db.execute(QStringLiteral("delete from FormatIndividual"));
        db.close();
        const QLocale before;
        QLocale::setDefault(locale);
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        {
            MDIForm1 w;
            w.carregar();
            QCOMPARE(Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QString::number(language));
            QCOMPARE(st::Idioma, language);
            QCOMPARE(preferencesShown, QList<bool>{true});
            QCOMPARE(w.findChild<QAction *>(QStringLiteral("MnuFitxerObrir"))->text(), common::Missatge(2, language));
        }
        // The next start finds the language stored.
        preferencesShown.clear();
        MDIForm1 w;
        w.carregar();
        QVERIFY(preferencesShown.isEmpty());
    }

    void storedLanguageIsKept()
    {
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("3"));
        writeFormatTitle(QStringLiteral("Fecha competición"));
        MDIForm1 w;
        w.carregar();
        QCOMPARE(st::Idioma, 3);
        QVERIFY(preferencesShown.isEmpty());
        QCOMPARE(w.findChild<QAction *>(QStringLiteral("MnuFitxerObrir"))->text(), common::Missatge(2, 3));
    }

    void twelveHourClock_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("twelve");
        QTest::newRow("us") << QStringLiteral("h:mm AP") << true;
        QTest::newRow("lower marker") << QStringLiteral("h:mm:ss ap t") << true;
        QTest::newRow("24 hours") << QStringLiteral("HH:mm") << false;
        QTest::newRow("lower h, no marker") << QStringLiteral("h:mm") << false;
        QTest::newRow("quoted a") << QStringLiteral("HH 'at' mm") << false;
    }
    void twelveHourClock()
    {
        QFETCH(QString, format);
        QFETCH(bool, twelve);
        QCOMPARE(shell::es12Hores(format), twelve);
    }

    void sortKeysAndClosingKeys_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("codes");
        QTest::newRow("missing") << QString() << QStringLiteral("1");
        QTest::newRow("three") << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("leading zeros") << QStringLiteral("012") << QStringLiteral("12");
    }
    void sortKeysAndClosingKeys()
    {
        QFETCH(QString, stored);
        QFETCH(QString, codes);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        if (!stored.isNull())
            Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre"), stored);
        Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("Competicio"), QStringLiteral("/x"));
        Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("Consulta"), QStringLiteral("/y"));
        {
            MDIForm1 w;
            w.carregar();
            QCOMPARE(st::CodisOrdreGim, codes);
            w.close();
        }
        QCOMPARE(Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre")), codes);
        QCOMPARE(Settings::read(QStringLiteral("ProvisionalPath"), QStringLiteral("Competicio")), QString());
        QCOMPARE(Settings::read(QStringLiteral("ProvisionalPath"), QStringLiteral("Consulta")), QString());
        // The recent-file keys are written as the list changes, not at closing.
        QCOMPARE(Settings::read(QStringLiteral("StartUp"), QStringLiteral("Fitxer0")), QString());
    }

    // The first activation asks about the network refresh when it is on; any answer but OK
    // switches the workstation to an ordinary one.
    void firstActivationNetworkQuestion_data()
    {
        QTest::addColumn<QString>("actualitzar");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel") << QStringLiteral("1") << int(QMessageBox::Cancel) << true << true;
        QTest::newRow("ok") << QStringLiteral("1") << int(QMessageBox::Ok) << true << false;
        QTest::newRow("off") << QStringLiteral("0") << int(QMessageBox::Ok) << false << false;
    }
    void firstActivationNetworkQuestion()
    {
        QFETCH(QString, actualitzar);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), actualitzar);
        (*dialogs)->answerButton(static_cast<QMessageBox::StandardButton>(answer));
        MDIForm1 w;
        w.carregar();
        w.activar();
        QCOMPARE(w.VincDeFormLoad, 0);
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), asked ? 1 : 0);
        if (asked) {
            const auto &m = messages.first();
            QCOMPARE(m.title, QStringLiteral("Control"));
            QCOMPARE(m.icon, QMessageBox::Information);
            QCOMPARE(m.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(m.defaultButton, QMessageBox::Cancel);
            QCOMPARE(m.text, common::Missatge(791) + QStringLiteral("\t\n\n") + common::Missatge(792));
        }
        QCOMPARE(Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar")),
                 written ? QStringLiteral("0") : actualitzar);
        QCOMPARE(Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal")),
                 written ? QStringLiteral("1") : QString());
        QCOMPARE(Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("PasarOrdrePas")),
                 written ? QStringLiteral("0") : QString());
        // The one-time steps do not run again.
        w.activar();
        QCOMPARE((*dialogs)->messages().size(), asked ? 1 : 0);
    }

    // A stored version of the program's own databases that is no version of this program (past
    // 32 bits, one that 32 bits would wrap to an old version, a negative one, a text, a newer one),
    // or a version table holding several rows (the first below the program's version, the second
    // above), stops their upgrade at once at start, with a word on why; nothing in them is
    // written and the start goes on.
    void programDatabaseVersionRefused_data()
    {
        QTest::addColumn<QString>("fitxer");
        QTest::addColumn<QVariantList>("stored");  // the version of each row
        QTest::addColumn<qint64>("newer");  // the version told; -1 for a damaged file
        QTest::addColumn<QString>("causa");  // why a damaged file is refused
        for (const char *fitxer : {"General.mdb", "format.mdb"}) {
            const bool format = QByteArray(fitxer) == "format.mdb";
            const int program = format ? 8 : 5;
            const QString capVersio = common::Missatge(1232, 1);
            QTest::addRow("%s 2^31", fitxer) << fitxer << QVariantList{qint64(2147483648LL)} << qint64(2147483648LL) << QString();
            QTest::addRow("%s 2^32+5", fitxer) << fitxer << QVariantList{qint64(4294967301LL)} << qint64(4294967301LL) << QString();
            QTest::addRow("%s negative", fitxer) << fitxer << QVariantList{qint64(-2000000000LL)} << qint64(-1)
                                                 << capVersio.arg(QStringLiteral("-2000000000"));
            QTest::addRow("%s text", fitxer) << fitxer << QVariantList{QStringLiteral("vint")} << qint64(-1)
                                             << capVersio.arg(QStringLiteral("vint"));
            QTest::addRow("%s newer", fitxer) << fitxer << QVariantList{qint64(program + 1)} << qint64(program + 1) << QString();
            // format.mdb at version 2 would be replaced by the stock set.
            QTest::addRow("%s two rows", fitxer)
                << fitxer << QVariantList{format ? 2 : 4, program + 1} << qint64(-1)
                << common::Missatge(1231, 1).arg(format ? QStringLiteral("Versio") : QStringLiteral("El Meu Equip")).arg(2);
        }
    }
    void programDatabaseVersionRefused()
    {
        QFETCH(QString, fitxer);
        QFETCH(QVariantList, stored);
        QFETCH(qint64, newer);
        QFETCH(QString, causa);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        const QString format = common::Paths::programFile(QStringLiteral("format.mdb"));
        // The program folder's files are put back whatever happens.
        struct Restaurar {
            QList<QPair<QString, QByteArray>> fitxers;
            ~Restaurar()
            {
                for (const auto &f : fitxers) {
                    QFile out(f.first);
                    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        out.write(f.second);
                }
            }
        } restaurar;
        for (const QString &f : {general, format}) {
            QFile in(f);
            QVERIFY(in.open(QIODevice::ReadOnly));
            restaurar.fitxers << qMakePair(f, in.readAll());
        }
        const bool esGeneral = fitxer == QLatin1String("General.mdb");
        const QString path = esGeneral ? general : format;
        {
            store::Database db = store::Database::open(path);
            const QString taula = esGeneral ? QStringLiteral("[El Meu Equip]") : QStringLiteral("Versio");
            db.execute(QStringLiteral("update %1 set Versio = ?").arg(taula), {stored.first()});
            for (int i = 1; i < stored.size(); ++i)
                db.execute(QStringLiteral("insert into %1 (Versio) values (?)").arg(taula), {stored.at(i)});
        }
        const auto bytes = [](const QString &f) {
            QFile in(f);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };
        const QByteArray generalBefore = bytes(general), formatBefore = bytes(format);
        MDIForm1 w;
        w.carregar();
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        QCOMPARE(messages.first().text, shell::textVersioRefusadaInici(path, newer, esGeneral ? 5 : 8, causa));
        QVERIFY(messages.first().text.startsWith(fitxer.toUpper()));
        QCOMPARE(bytes(general), generalBefore);
        QCOMPARE(bytes(format), formatBefore);
    }

    // The program's own files are checked whole at start: a damaged one (a damaged list of free
    // pages, a schema row garbled, without its text or deleted, a page of a table's rows, an index
    // that lost entries or holds those of rows gone, one of the file's own tables' indexes included)
    // is told at once, by its name, is not
    // written, and every later open of it this run is refused until a sound copy is put back; also
    // when another of them cannot be checked at all (a file that is not its journal lies beside it).
    void programFileDamagedAtStart_data()
    {
        QTest::addColumn<QString>("fitxer");
        QTest::addColumn<QString>("dany");
        QTest::addColumn<QString>("estrany");  // the file beside which lies a file at its journal's name
        QTest::addColumn<int>("idioma");
        for (const char *fitxer : {"General.mdb", "format.mdb", "RScreen.mdb"})
            for (const char *dany : {"free pages", "schema row", "index", "schema row without text", "schema row deleted",
                                     "table page", "index holding rows gone", "unique index holding a value twice",
                                     "index of a table of its own"})
                QTest::addRow("%s %s", fitxer, dany) << QString::fromLatin1(fitxer) << QString::fromLatin1(dany) << QString() << 1;
        for (const auto &[fitxer, estrany] : {std::pair{"format.mdb", "General.mdb"}, std::pair{"RScreen.mdb", "General.mdb"},
                                              std::pair{"RScreen.mdb", "format.mdb"}})
            QTest::addRow("%s index, a foreign file at %s's journal", fitxer, estrany)
                << QString::fromLatin1(fitxer) << QStringLiteral("index") << QString::fromLatin1(estrany) << 1;
        // The cause in each language the user may have chosen.
        for (const int idioma : {2, 3, 4})
            for (const char *dany : {"free pages", "index"})
                QTest::addRow("General.mdb %s, language %d", dany, idioma)
                    << QStringLiteral("General.mdb") << QString::fromLatin1(dany) << QString() << idioma;
    }
    void programFileDamagedAtStart()
    {
        QFETCH(QString, fitxer);
        QFETCH(QString, dany);
        QFETCH(QString, estrany);
        QFETCH(int, idioma);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(idioma));
        const QString path = common::Paths::programFile(fitxer);
        const QString diariEstrany = estrany.isEmpty() ? QString() : common::Paths::programFile(estrany) + QStringLiteral("-journal");
        const auto treureEstrany = qScopeGuard([&] {
            if (!diariEstrany.isEmpty())
                QFile::remove(diariEstrany);
        });
        const QString sa = env->path(QStringLiteral("sa.mdb"));
        QFile::remove(sa);
        QVERIFY(QFile::copy(path, sa));
        // The sound file is put back (a new file at the name) whatever happens.
        const auto restaurar = qScopeGuard([&] {
            QFile::remove(path);
            QFile::copy(sa, path);
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        });
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create table Danyable (Codi integer, Nom text)"));
            db.execute(QStringLiteral("create unique index Danyable_Codi on Danyable (Codi)"));
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 50) "
                                      "insert into Danyable select i, 'Nom ' || i from n"));
        }
        // A write on the file's schema as another tool may leave it.
        const auto esquema = [&](const QString &sql) {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_changes(h), 1);
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
        };
        // The index whose entries the damage takes out, when it does.
        QString indexDanyat = QStringLiteral("Danyable_Codi");
        if (dany == QLatin1String("free pages")) {
            testsupport::danyarPaginesLliures(path);
        } else if (dany == QLatin1String("schema row")) {
            testsupport::garbarFilaEsquema(path, QStringLiteral("Danyable"));
        } else if (dany == QLatin1String("schema row without text")) {
            esquema(QStringLiteral("update sqlite_master set sql = null where name = 'Danyable'"));
        } else if (dany == QLatin1String("schema row deleted")) {
            esquema(QStringLiteral("delete from sqlite_master where name = 'Danyable_Codi'"));
        } else if (dany == QLatin1String("table page")) {
            shelltest::damageTable(path, QStringLiteral("Danyable"));
        } else if (dany == QLatin1String("index holding rows gone")) {
            // The index, partial over no row for a moment, keeps the entries of the rows deleted.
            esquema(QStringLiteral("update sqlite_master set sql = sql || ' WHERE 0' where name = 'Danyable_Codi'"));
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("delete from Danyable where Codi % 4 = 0"));
            }
            esquema(QStringLiteral("update sqlite_master set sql = substr(sql, 1, length(sql) - 8) where name = 'Danyable_Codi'"));
        } else if (dany == QLatin1String("unique index holding a value twice")) {
            // The index, not unique for a moment, takes a value twice, and is unique again.
            esquema(QStringLiteral("update sqlite_master set sql = replace(sql, 'UNIQUE ', '') where name = 'Danyable_Codi'"));
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("update Danyable set Codi = 1 where Codi = 2"));
            }
            esquema(QStringLiteral("update sqlite_master set sql = replace(sql, 'CREATE INDEX', 'CREATE UNIQUE INDEX') where name = 'Danyable_Codi'"));
        } else if (dany == QLatin1String("index of a table of its own")) {
            // One of the file's own tables, with rows, its unique index without some of their entries.
            const QString taula = fitxer == QLatin1String("General.mdb")  ? QStringLiteral("Club")
                                  : fitxer == QLatin1String("format.mdb") ? QStringLiteral("FormatCap")
                                                                          : QStringLiteral("Recursos");
            const QString columna = fitxer == QLatin1String("General.mdb")  ? QStringLiteral("licencia")
                                    : fitxer == QLatin1String("format.mdb") ? QStringLiteral("Id")
                                                                            : QStringLiteral("Nom");
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
                                          "insert into [%1] ([%2]) select 90000 + i from n").arg(taula, columna));
                indexDanyat = db.scalar(QStringLiteral("select il.name from pragma_index_list(?1) il, pragma_index_info(il.name) ii "
                                                 "where ii.name = ?2 limit 1"),
                                  {taula, columna}).toString();
            }
            QVERIFY(!indexDanyat.isEmpty());
            testsupport::treureEntradesIndex(path, indexDanyat, QStringLiteral("rowid % 3 = 0"));
        } else {
            testsupport::treureEntradesIndex(path, QStringLiteral("Danyable_Codi"), QStringLiteral("Codi % 3 = 0"));
        }
        const QByteArray danyat = testsupport::contingut(path);
        QByteArray estranyAbans;
        if (!estrany.isEmpty()) {
            QFile j(diariEstrany);
            QVERIFY(j.open(QIODevice::NewOnly));
            j.write("the user's notes");
            j.close();
            estranyAbans = testsupport::contingut(common::Paths::programFile(estrany));
        }
        MDIForm1 w;
        w.carregar();
        if (!estrany.isEmpty()) {
            QCOMPARE(testsupport::contingut(diariEstrany), QByteArray("the user's notes"));
            QCOMPARE(testsupport::contingut(common::Paths::programFile(estrany)), estranyAbans);
        }
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        // Told in the user's language alone: what the engine's check found is named by what it
        // is (an index by its name, else the parts of the file that cannot be read), never in the
        // engine's own English words.
        const bool index = dany.contains(QLatin1String("index")) && dany != QLatin1String("schema row deleted");
        const QString causa = index ? common::Missatge(1517, idioma).arg(fitxer, indexDanyat)
                                    : common::Missatge(1518, idioma).arg(fitxer);
        QString esperat = shell::textVersioRefusadaInici(path, -1, 0, common::Missatge(1385, idioma).arg(causa));
        QVERIFY2(esperat.startsWith(fitxer.toUpper() + QStringLiteral(" : ")), qPrintable(esperat));
        // The foreign file is told with it, in the same message, naming the file to move away.
        if (!estrany.isEmpty())
            esperat += QStringLiteral("\n\n") + common::Missatge(1511, idioma).arg(estrany.toUpper(), diariEstrany);
        QCOMPARE(messages.first().text, esperat);
        QCOMPARE(testsupport::contingut(path), danyat);
        // Refused by every later open (the registry's windows, the print formats, the display).
        try {
            store::Database::open(path);
            QFAIL("a damaged file opened");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::Damaged);
        }
        QCOMPARE(testsupport::contingut(path), danyat);
        // A sound copy put back is taken again.
        QFile::remove(path);
        QVERIFY(QFile::copy(sa, path));
        store::Database::open(path);
    }

    // A file at a program file's journal name that is not a journal of it (the engine would play it
    // back into the file, or fail on it, and remove it): the start tells it once, in the user's
    // language, naming the file to move away (or, where nothing tells whose the journal is, to keep
    // both); neither file is touched.
    void foreignJournalToldAtStart_data()
    {
        QTest::addColumn<QStringList>("fitxers");  // those beside which lies a file at its journal's name
        QTest::addColumn<bool>("sensePrimera");    // a journal of SQLite's make, with no stamp nor first page
        for (const char *f : {"General.mdb", "format.mdb", "RScreen.mdb"})
            QTest::addRow("%s", f) << QStringList{QString::fromLatin1(f)} << false;
        QTest::newRow("General.mdb and RScreen.mdb") << QStringList{QStringLiteral("General.mdb"), QStringLiteral("RScreen.mdb")} << false;
        // Nothing tells whose it is: it may be the file's own, the undo of a write stopped halfway.
        QTest::newRow("General.mdb, a journal that cannot be told whose") << QStringList{QStringLiteral("General.mdb")} << true;
    }
    // A rollback journal as another program writes it: SQLite's header, no stamp, one record of the
    // file's second page as the file holds it.
    static QByteArray diariSensePrimera(const QString &path)
    {
        const QByteArray f = testsupport::contingut(path);
        const auto u32 = [&f](int at) {
            return (quint32(quint8(f[at])) << 24) | (quint32(quint8(f[at + 1])) << 16) | (quint32(quint8(f[at + 2])) << 8) | quint32(quint8(f[at + 3]));
        };
        const auto be = [](quint32 v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
        quint32 pagina = (quint32(quint8(f[16])) << 8) | quint32(quint8(f[17]));
        if (pagina == 1)
            pagina = 65536;
        const quint32 llavor = 0x1234567u;
        QByteArray j = QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + be(1) + be(llavor) + be(u32(28)) + be(512) + be(pagina);
        j += QByteArray(512 - j.size(), '\0');
        const QByteArray dades = f.mid(int(pagina), int(pagina));
        quint32 suma = llavor;
        for (int k = int(pagina) - 200; k > 0; k -= 200)
            suma += quint8(dades.at(k));
        return j + be(2) + dades + be(suma);
    }
    void foreignJournalToldAtStart()
    {
        QFETCH(QStringList, fitxers);
        QFETCH(bool, sensePrimera);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        QStringList diaris, esperat;
        QList<QByteArray> abans;
        const auto treure = qScopeGuard([&] {
            for (const QString &j : std::as_const(diaris))
                QFile::remove(j);
        });
        for (const QString &f : fitxers) {
            const QString path = common::Paths::programFile(f);
            diaris << path + QStringLiteral("-journal");
            const QByteArray diari = sensePrimera ? diariSensePrimera(path) : QByteArray("the user's notes");
            QFile j(diaris.last());
            QVERIFY(j.open(QIODevice::NewOnly));
            j.write(diari);
            j.close();
            abans << testsupport::contingut(path);
            esperat << common::Missatge(sensePrimera ? 1513 : 1511, 1).arg(f.toUpper(), diaris.last());
        }
        MDIForm1 w;
        w.carregar();
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        QCOMPARE(messages.first().text, esperat.join(QStringLiteral("\n\n")));
        for (int i = 0; i < fitxers.size(); ++i) {
            QCOMPARE(testsupport::contingut(diaris.at(i)), sensePrimera ? diariSensePrimera(common::Paths::programFile(fitxers.at(i))) : QByteArray("the user's notes"));
            QCOMPARE(testsupport::contingut(common::Paths::programFile(fitxers.at(i))), abans.at(i));
        }
    }

    // The stock formats of the language (NewFor1.mdb) damaged in the install while format.mdb has
    // a step to take from them (at version 2 the file is replaced by a copy of them, at 7 its stock
    // formats are read again from them), or the stock federations (NewGener.mdb) while General.mdb
    // has its step 2 to take from them: the step is not taken, the stock set is named once, and the
    // file keeps its version and its rows, the user's own among them. A damaged program file
    // (RScreen.mdb) found at the same start is told first.
    void stockSetDamagedAtStart_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("dany");
        QTest::addColumn<int>("versio");
        QTest::addColumn<bool>("rscreen");
        for (int v : {7, 2})
            for (const char *dany : {"index lost entries", "table page", "schema row garbled", "free pages"})
                QTest::addRow("format v%d, stock %s", v, dany) << QStringLiteral("NewFor1.mdb") << QString::fromLatin1(dany) << v << false;
        QTest::addRow("format v7, stock free pages, RScreen.mdb damaged")
            << QStringLiteral("NewFor1.mdb") << QStringLiteral("free pages") << 7 << true;
        for (const char *dany : {"index lost entries", "table page", "schema row garbled", "free pages"})
            QTest::addRow("General v2, stock federations %s", dany) << QStringLiteral("NewGener.mdb") << QString::fromLatin1(dany) << 2 << false;
        QTest::addRow("General v2, stock federations index lost entries, RScreen.mdb damaged")
            << QStringLiteral("NewGener.mdb") << QStringLiteral("index lost entries") << 2 << true;
    }
    void stockSetDamagedAtStart()
    {
        QFETCH(QString, stock);
        QFETCH(QString, dany);
        QFETCH(int, versio);
        QFETCH(bool, rscreen);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        const bool federacions = stock == QLatin1String("NewGener.mdb");
        const QString fitxer = common::Paths::programFile(federacions ? QStringLiteral("General.mdb") : QStringLiteral("format.mdb"));
        const QString stockPath = common::Paths::programFile(stock);
        // All are put back (new files at the names) whatever happens.
        const QString pantalla = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        const auto restaurar = tornarSans({fitxer, stockPath, pantalla});
        QFile::setPermissions(stockPath, QFile::permissions(stockPath) | QFileDevice::WriteOwner);
        if (federacions) {
            {
                store::Database db = store::Database::open(fitxer);
                db.execute(QStringLiteral("update [El Meu Equip] set Versio = ?"), {versio});
                db.execute(QStringLiteral("insert into Federacio (Federacio, abre) values ('own federation', 'OWN')"));
            }
            // Stock federations over several pages, each one the registry lacks.
            store::Database db = store::Database::open(stockPath);
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                                      "insert into Federacio (Federacio, abre) select 'Stock federation number ' || i, 'S' || i from n"));
        } else {
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("update Versio set Versio = ?"), {versio});
            db.execute(QStringLiteral("insert into FormatAparells (Id, Titol) values (77, 'own format')"));
        }
        const QString taula = federacions ? QStringLiteral("Federacio") : QStringLiteral("FormatAparells");
        const QString index = federacions ? QStringLiteral("sqlite_autoindex_Federacio_1") : QStringLiteral("FormatAparells_Id");
        if (dany == QLatin1String("index lost entries"))
            testsupport::treureEntradesIndex(stockPath, index, QStringLiteral("rowid % 2 = 0"));
        else if (dany == QLatin1String("table page"))
            shelltest::damageTable(stockPath, taula);
        else if (dany == QLatin1String("schema row garbled"))
            testsupport::garbarFilaEsquema(stockPath, federacions ? taula : index);
        else
            testsupport::danyarPaginesLliures(stockPath);
        if (rscreen)
            testsupport::danyarPaginesLliures(pantalla);
        const QByteArray fitxerAbans = testsupport::contingut(fitxer), stockDanyat = testsupport::contingut(stockPath);
        MDIForm1 w;
        w.carregar();
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        // One notice naming each: the damaged program file first, then the stock set.
        QString esperat = shell::textFitxerInstallacioDanyat(store::FitxerInstallacioDanyat(stockPath, QString()), fitxer, false);
        if (rscreen)
            esperat = shell::textVersioRefusadaInici(pantalla, -1, 0,
                                                     common::Missatge(1385, 1).arg(common::Missatge(1518, 1).arg(QStringLiteral("RScreen.mdb"))))
                      + QStringLiteral("\n\n") + esperat;
        QCOMPARE(messages.first().text, esperat);
        QVERIFY(messages.first().text.contains(stock));
        QCOMPARE(testsupport::contingut(fitxer), fitxerAbans);
        QCOMPARE(testsupport::contingut(stockPath), stockDanyat);
    }

    // Several of the program's own files damaged at the same start: one notice names each, with
    // what the check found in each, in the user's language.
    void severalProgramFilesDamagedAtStart()
    {
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("2"));
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        const QString pantalla = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        const auto restaurar = tornarSans({general, pantalla});
        testsupport::danyarPaginesLliures(general);
        QString index;
        {
            store::Database db = store::Database::open(pantalla);
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
                                      "insert into Recursos (Nom) select 'Recurs ' || (90000 + i) from n"));
            index = db.scalar(QStringLiteral("select il.name from pragma_index_list('Recursos') il, pragma_index_info(il.name) ii "
                                             "where ii.name = 'Nom' limit 1")).toString();
        }
        QVERIFY(!index.isEmpty());
        testsupport::treureEntradesIndex(pantalla, index, QStringLiteral("rowid % 3 = 0"));
        MDIForm1 w;
        w.carregar();
        const auto messages = (*dialogs)->messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Critical);
        const QString causa = common::Missatge(1518, 2).arg(QStringLiteral("General.mdb")) + QLatin1Char('\n')
                              + common::Missatge(1517, 2).arg(QStringLiteral("RScreen.mdb"), index);
        QCOMPARE(messages.first().text, shell::textFitxersDanyatsInici({general, pantalla}, common::Missatge(1385, 2).arg(causa)));
        QVERIFY(messages.first().text.startsWith(QStringLiteral("GENERAL.MDB, RSCREEN.MDB : ")));
    }

    void organisationProfileShownWhenIncomplete_data()
    {
        QTest::addColumn<QString>("club");
        QTest::addColumn<QByteArray>("logo");
        QTest::addColumn<int>("shown");
        QTest::newRow("complete") << QStringLiteral("Club") << QByteArray("logo") << 0;
        QTest::newRow("no logo") << QStringLiteral("Club") << QByteArray() << 1;
        QTest::newRow("no name") << QString() << QByteArray("logo") << 1;
        QTest::newRow("blank name") << QStringLiteral("   ") << QByteArray("logo") << 1;
    }
    void organisationProfileShownWhenIncomplete()
    {
        QFETCH(QString, club);
        QFETCH(QByteArray, logo);
        QFETCH(int, shown);
        writeProfile(club, logo);
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        MDIForm1 w;
        w.carregar();
        w.activar();
        QCOMPARE(profileShown, shown);
        w.activar();
        QCOMPARE(profileShown, shown);
    }

    // Requests left in Tag are carried out at the next activation that is not the first.
    void tagRequests()
    {
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        MDIForm1 w;
        w.carregar();
        w.Tag = QStringLiteral("10");
        w.activar();  // the first activation leaves the request alone
        QCOMPARE(competitionShown, 0);
        QCOMPARE(w.Tag, QStringLiteral("10"));
        w.activar();
        QCOMPARE(competitionShown, 1);
        QCOMPARE(w.Tag, QString());
        w.Tag = QStringLiteral("11");
        w.activar();
        QCOMPARE(registryShown, 1);
        QCOMPARE(w.VincDeFormLoad, 2);  // the registry's picture window was not loaded
        w.Tag = QStringLiteral("Imprimir");
        w.activar();
        QCOMPARE(w.Tag, QString());
        QCOMPARE(competitionShown + registryShown, 2);
    }

    // An activation while the competition window is open but not active closes it, the wizard
    // and the query window.
    void activationClosesOtherWindows()
    {
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        MDIForm1 w;
        w.carregar();
        auto *form2 = new QWidget;
        form2->setAttribute(Qt::WA_DeleteOnClose);
        auto *consulta = new QWidget;
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        form2->show();
        consulta->show();
        shell::hooks().form2 = form2;
        shell::hooks().consulta = consulta;
        w.activar();
        QTRY_VERIFY(shell::hooks().form2.isNull());
        QTRY_VERIFY(shell::hooks().consulta.isNull());
    }

    // The window's own activation event runs the steps (once the event loop turns).
    void activationEventRunsSteps()
    {
        Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        writeProfile(QStringLiteral("Club"), QByteArray());
        MDIForm1 w;
        w.carregar();
        w.show();
        w.activateWindow();
        QTRY_COMPARE(w.VincDeFormLoad, 0);
        QCOMPARE(profileShown, 1);
    }

    void dialogFilters()
    {
        QCOMPARE(common::Dialogs::qtFilter(QStringLiteral("Fitxers Torvel|*.mdb")), QStringLiteral("Fitxers Torvel (*.mdb)"));
        QCOMPARE(common::Dialogs::qtFilter(QStringLiteral("Pictures|*.bmp;*.jpg|All|*.*")),
                 QStringLiteral("Pictures (*.bmp *.jpg);;All (*.*)"));
        QCOMPARE(common::Dialogs::qtFilter(QStringLiteral("Images (*.png)")), QStringLiteral("Images (*.png)"));
    }
};

TORVEL_TEST_CLASS(TestShellStartup)
#include "tst_shell_startup.moc"
