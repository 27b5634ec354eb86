// The competition window: loading (next bib, column widths, profile defaults, mirror file, the
// guarded steps), activation (requests, judge-box mode, apparatus shown, network timers,
// arrangement), closing (recompute by terminal kind, stored layout), captions, the category lists
// and the participant list model.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "support/testmain.h"
#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/pictureicons.h"
#include "competition_window/captions.h"
#include "competition_window/datacontrol.h"
#include "competition_window/ui/form2.h"
#include "form2controls.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/panels.h"
#include "competition_window/profile.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace competition_window;
namespace st = common::state;

namespace {

// Writes one key of the LlistatCompe settings section. The window picks keys up while loading or
// activating, so a test stores them before the step that reads them.
void setProfile(const QString &key, const QString &value)
{
    common::Settings::write(QStringLiteral("LlistatCompe"), key, value);
}

// Reads the same section back, which is how tests see what the window stored on closing,
// deactivating or a menu click. A key expected to have been cleared is compared with an empty
// string.
QString profileValue(const QString &key)
{
    return common::Settings::read(QStringLiteral("LlistatCompe"), key);
}

// Settings given as "Key=Value;Key=Value" ("Key=" leaves the key missing).
void setProfiles(const QString &keys)
{
    // Skipping empty parts makes an empty text store nothing, so data rows with no keys run on the
    // defaults. "TotJurat=0;D1V=1" gives two calls, TotJurat with 0 and D1V with 1.
    for (const QString &pair : keys.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The split is at the first equals sign, so a value may contain another one. Each pair
        // needs a sign: with none, indexOf gives -1 and the whole text would serve as both key and
        // value.
        const int eq = pair.indexOf(QLatin1Char('='));
        setProfile(pair.left(eq), pair.mid(eq + 1));
    }
}

// Adds one D and one E judge, both with NumAparell 0. With them in the file,
// arrangementForEmptyListAndReadyDesk expects loading to set JutgesComptats to 1 and to count one
// judge in both NumJutgesDCor and NumJutgesEMan.
void addJudges(const QString &path)
{
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('Jutge D', 0, 'D-1')"));
    db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('Jutge E', 0, 'E-1')"));
}

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each of its
// data rows. A typical test stores settings, opens a window with obrir, calls Form_Activate by
// hand and compares controls, settings and the st globals. Those globals, the hooks and the
// settings are shared by the whole run, so init has to reset whatever a test relies on.
class TstForm2 : public QObject {
    Q_OBJECT

private:
    // Declared before the main window, so it is destroyed after it: members go in reverse order of
    // declaration.
    std::unique_ptr<testsupport::TestEnv> env;
    QString fixture60;     // 60 participants, no judges
    QString fixtureReady;  // 60 participants with judges
    QString fixtureEmpty;  // no participants
    // Parent of each Form2 built here. Tests hold the windows in local unique_ptrs, which must be
    // gone before this parent is, since a QWidget deletes the children it still has and they would
    // then be deleted twice.
    std::unique_ptr<QWidget> mainWindow;
    // Every message box of the window is answered here (an unexpected question fails the test
    // instead of waiting for a user).
    common::ScriptedDialogBackend dialogs;

    // A loaded window over the fixture, not shown; the exercise in progress is "found" when
    // ready is set (the desk's search is not part of this window).
    // A desk that counts the lookups the window asks of it.
    struct DeskComptador : Desk {
        // Each desk starts at zero. The override counts the call and does not pass it on to
        // Desk::BtNum_Click, so a counted lookup searches nothing.
        int btNumCount = 0;
        void BtNum_Click() override { ++btNumCount; }
    };
    // The cast is unchecked and holds only for windows that obrir built, because obrir is what
    // installs a DeskComptador. A window made directly with make_unique must not be passed here.
    static DeskComptador &comptador(Form2 &f) { return static_cast<DeskComptador &>(f.desk()); }

    // Opens a window ready for inspection, or returns null when Form_Load reports failure, so
    // callers check the pointer first. Activation is left to the test, which can change globals,
    // hooks or settings between loading and activating.
    std::unique_ptr<Form2> obrir(const QString &path, bool ready = false)
    {
        // Form_Load works on the competition named by this global, so it has to be set first.
        st::NomBaseDades = path;
        // The flag is captured by value because the hook outlives this call. Hooks are global:
        // opening a second window replaces the answer for a first one that is still open.
        hooks().SeguentGimnasta = [ready] { st::SeguentTrobat = ready ? 1 : 0; };
        auto f = std::make_unique<Form2>(mainWindow.get());
        // Installed before loading, so that a lookup made during Form_Load would be counted too.
        f->setDesk(std::make_unique<DeskComptador>());
        if (!f->Form_Load())
            return nullptr;
        return f;
    }

private slots:
    // Builds the three shared competitions once for the whole run. Tests that edit participant
    // rows themselves, such as nextBib and closingRenumbersOrderOfPassageFirst, build a file of
    // their own, because a changed bib in a shared file would upset the tests that run later.
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        fixture60 = env->path(QStringLiteral("Copa.mdb"));
        testsupport::buildCompetition(fixture60);
        fixtureReady = env->path(QStringLiteral("Ready.mdb"));
        testsupport::buildCompetition(fixtureReady);
        addJudges(fixtureReady);
        testsupport::FixtureSpec empty;
        empty.individuals = 0;
        fixtureEmpty = env->path(QStringLiteral("Buida.mdb"));
        testsupport::buildCompetition(fixtureEmpty, empty);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(0, 0, 1280, 860);
    }

    // The backend is a member of this object, so the global pointer to it is dropped before the
    // object is destroyed.
    void cleanupTestCase() { common::Dialogs::setBackend(nullptr); }

    // No test leaves a question unexamined.
    void cleanup() { QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastMessage().text)); }

    // Runs before each test and each data row, so that a test that stops halfway does not pass its
    // settings, globals or scripted answers on to the next.
    void init()
    {
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        // Drops the hooks left by the previous test. Many are lambdas holding references to that
        // test's local variables, and a call after the test has returned would touch dead storage.
        hooks() = Hooks{};
        installDefaultServices();
        st::Idioma = 1;
        st::TitolCompeticio = QStringLiteral("Copa Catalana");
        // Key 1 orders the list by name; listColumnsAndOrder shows how the digits are read.
        st::CodisOrdreGim = QStringLiteral("1");
        st::ModeConjunts = 0;
        st::SeguentTrobat = 0;
        st::JutgesComptats = 0;
        st::NumActual = 0;
        st::AnarAGimnasta = 0;
        st::ResultatsCanviats = 0;
        st::OpcioQualificacio = 0;
        st::OpcioXarxaMobil = 0;
        st::TipusParticipants = 0;
        st::FederacioResultatsWeb = 0;
        st::ColumnaCriteri = 0;
        st::CriteriAplicat = 0;
        st::SeguentDorsal = 0;
        st::ClauWebCompeticio.clear();
        // exitDisabledRefusesClose makes the window disable its parent. If that test stops early,
        // this line still gives the next one an enabled parent.
        mainWindow->setEnabled(true);
    }

    // ---- Loading ---------------------------------------------------------------------------

    void nextBib_data()
    {
        QTest::addColumn<int>("individuals");
        QTest::addColumn<int>("lastBib");  // 0: as built (10 onwards)
        QTest::addColumn<int>("expected");
        QTest::newRow("no participants") << 0 << 0 << 10;
        QTest::newRow("bibs 10-69") << 60 << 0 << 70;
        // Three participants have bibs 10, 11 and 12, and 12 is then rewritten to 57. The expected
        // 58 shows that the next bib is the highest one plus one, not 10 plus the number of
        // participants, which would give 13.
        QTest::newRow("last bib 57") << 3 << 57 << 58;
    }
    void nextBib()
    {
        QFETCH(int, individuals);
        QFETCH(int, lastBib);
        QFETCH(int, expected);
        const QString path = env->path(QStringLiteral("Bib.mdb"));
        testsupport::FixtureSpec fx;
        fx.individuals = individuals;
        testsupport::buildCompetition(path, fx);
        // Zero leaves the bibs as built. Otherwise bib 12 must exist, so such a row needs at least
        // three participants; with fewer, the update would change nothing.
        if (lastBib) {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = 12"), {lastBib});
        }
        auto f = obrir(path);
        QVERIFY(f);
        QCOMPARE(st::SeguentDorsal, expected);
    }

    void columnWidthFromKey_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("stored");  // "" = missing
        QTest::addColumn<int>("expected");    // -1 = the design width
        QTest::newRow("name missing") << 0 << "" << 3000;
        // A width under the column's minimum is raised to that minimum, not replaced by the
        // default: 1200 becomes 1600, while an absent name key gives 3000.
        QTest::newRow("name below minimum") << 0 << "1200" << 1600;
        QTest::newRow("name kept") << 0 << "2500" << 2500;
        QTest::newRow("bib below minimum") << 1 << "100" << 380;
        // Text that is not a number must not stop the loading; for this column it ends as 680. A
        // decimal text such as 900.4, further down, is taken as 900.
        QTest::newRow("total not a number") << 12 << "abc" << 680;
        // Here -1 is only a marker. No real width is negative, so the test can replace it with
        // ampladaDisseny for the same column.
        QTest::newRow("category missing") << 2 << "" << -1;
        QTest::newRow("rope with decimals") << 6 << "900.4" << 900;
        QTest::newRow("free hands negative") << 11 << "-40" << 520;
    }
    void columnWidthFromKey()
    {
        QFETCH(int, column);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        if (!stored.isEmpty())
            setProfile(profile::clauAmplada(column), stored);
        if (expected < 0)
            expected = profile::ampladaDisseny(column);
        // The width is checked twice: first the function that reads the key, then the width the
        // loaded window really uses. If only the second check fails, the trouble lies in the
        // window and not in the reading.
        QCOMPARE(profile::ampladaColumna(column), expected);
        auto f = obrir(fixture60);
        QVERIFY(f);
        QCOMPARE(f->ampladaColumna(column), expected);
    }

    void widthsStoredAtClosingAndUsedNextTime()
    {
        setProfile(QStringLiteral("WNom"), QStringLiteral("2500"));
        setProfile(QStringLiteral("RowH"), QStringLiteral("200"));
        {
            // The inner scope destroys the first window before the second one loads, so the widths
            // can only travel through the settings.
            auto f = obrir(fixture60);
            QVERIFY(f);
            f->Form_Activate();
            QCOMPARE(f->alcadaFila(), 240);  // raised to 240
            // Column 4 is stored under WClu. That key is absent at the start, so the 4000 found by
            // the second window must come from closing the first.
            f->setAmpladaColumna(4, 4000);
            QVERIFY(f->close());
        }
        QCOMPARE(profileValue(QStringLiteral("WNom")), QStringLiteral("2500"));
        QCOMPARE(profileValue(QStringLiteral("WClu")), QStringLiteral("4000"));
        QCOMPARE(profileValue(QStringLiteral("RowH")), QStringLiteral("240"));
        // Column 6 was neither set nor stored beforehand, and closing still writes its key, with
        // the design width.
        QCOMPARE(profileValue(QStringLiteral("WTer")), QString::number(profile::ampladaDisseny(6)));
        auto g = obrir(fixture60);
        QVERIFY(g);
        QCOMPARE(g->ampladaColumna(4), 4000);
    }

    void profileDefaultsWrittenWhenMissing()
    {
        auto f = obrir(fixture60);
        QVERIFY(f);
        QCOMPARE(profileValue(QStringLiteral("Ocultar")), QStringLiteral("1"));
        QCOMPARE(profileValue(QStringLiteral("ControlTareas")), QStringLiteral("True"));
        QCOMPARE(profileValue(QStringLiteral("Classificacions")), QStringLiteral("False"));
        // The first window goes before the settings are cleared, so it cannot write keys into the
        // second half of the test.
        f.reset();
        env->clearSettings();
        // Each value is the opposite of the default checked above, so a load that overwrote
        // existing keys would fail on each of the three.
        setProfiles(QStringLiteral("Ocultar=0;ControlTareas=False;Classificacions=True"));
        auto g = obrir(fixture60);
        QVERIFY(g);
        QCOMPARE(profileValue(QStringLiteral("Ocultar")), QStringLiteral("0"));
        QCOMPARE(profileValue(QStringLiteral("ControlTareas")), QStringLiteral("False"));
        QCOMPARE(profileValue(QStringLiteral("Classificacions")), QStringLiteral("True"));
    }

    void mirrorFileFoundRegardlessOfCase_data()
    {
        QTest::addColumn<QString>("mirrorName");  // "" = none
        QTest::addColumn<bool>("exists");
        QTest::newRow("none") << "" << false;
        QTest::newRow("as built") << "Mirall CLON.mdb" << true;
        QTest::newRow("upper case") << "MIRALL CLON.MDB" << true;
        QTest::newRow("lower case") << "mirall clon.mdb" << true;
        // Another base name with the same CLON ending: only the mirror of Mirall.mdb itself may
        // match.
        QTest::newRow("another competition's") << "Altre CLON.mdb" << false;
    }
    void mirrorFileFoundRegardlessOfCase()
    {
        QFETCH(QString, mirrorName);
        QFETCH(bool, exists);
        QDir dir(env->path(QStringLiteral("mirall")));
        // The rows share one folder. A mirror left by the row before could be found by this one
        // and would also spoil the file count at the end.
        dir.removeRecursively();
        QDir().mkpath(dir.path());
        const QString path = dir.filePath(QStringLiteral("Mirall.mdb"));
        testsupport::FixtureSpec fx;
        fx.individuals = 2;
        testsupport::buildCompetition(path, fx);
        // An empty file is enough, because the search goes by file name. Leaving the scope closes
        // it before the window looks for it.
        if (!mirrorName.isEmpty()) {
            QFile m(dir.filePath(mirrorName));
            QVERIFY(m.open(QIODevice::WriteOnly));
        }
        // nomFitxerClon builds the expected name with no regard to what is on disk, while
        // fitxerClonExistent gives a path only if a file matches. On a case-sensitive file system,
        // the upper and lower case rows are the ones that tell a search ignoring case from a plain
        // existence check of the built name.
        QCOMPARE(Form2::nomFitxerClon(path), dir.filePath(QStringLiteral("Mirall CLON.mdb")));
        QCOMPARE(!Form2::fitxerClonExistent(path).isEmpty(), exists);
        auto f = obrir(path);
        QVERIFY(f);
        QCOMPARE(f->Variables.ExisteixClon, exists);
        // The loading never creates the mirror file.
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), mirrorName.isEmpty() ? 1 : 2);
    }

    void databaseErrorAsksAbortRetryIgnore()
    {
        // Answers are queued before loading and used in order: the first question gets Retry, the
        // second Abort.
        dialogs.answerButton(QMessageBox::Retry);
        dialogs.answerButton(QMessageBox::Abort);
        setProfile(QStringLiteral("WNom"), QStringLiteral("2500"));
        const QString logDir = common::Paths::programFolder();
        // Earlier tests may have left logs in this folder, so the listing from before the failure
        // is needed for comparison.
        const QStringList logsBefore = QDir(logDir).entryList({QStringLiteral("*.log")});
        st::NomBaseDades = env->path(QStringLiteral("NoExisteix.mdb"));
        // Built directly, since obrir turns a failed load into a null pointer and this test checks
        // the result of Form_Load itself.
        auto f = std::make_unique<Form2>(mainWindow.get());
        QVERIFY(!f->Form_Load());
        const auto asked = dialogs.messages();
        // Retry asked the same question again; Abort ended the loading.
        QCOMPARE(asked.size(), 2);
        for (const auto &a : asked) {
            QCOMPARE(a.title, QStringLiteral("Control"));
            QCOMPARE(a.icon, QMessageBox::Critical);
            // The text begins with the label of the loading step run together with the error
            // number, here 3024 for a database file that does not exist.
            QVERIFY2(a.text.startsWith(QStringLiteral("MANTEN_LOAD3024 ")), qPrintable(a.text));
            QCOMPARE(a.buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        }
        const QStringList logs = QDir(logDir).entryList({QStringLiteral("*.log")});
        // A new file has to appear; a line added to an older log would not be enough. The name of
        // the new file is not known here, so the loop below joins the text of the logs in the
        // folder and the search runs over the result.
        QVERIFY(logs.size() > logsBefore.size());
        QString text;
        for (const QString &l : logs) {
            QFile file(QDir(logDir).filePath(l));
            QVERIFY(file.open(QIODevice::ReadOnly));
            text += QString::fromUtf8(file.readAll());
        }
        QVERIFY(text.contains(QStringLiteral(" Evento : MANTEN_LOAD: Núm.error i descripció : 3024 ")));
        // The closing of an aborted loading keeps the stored widths.
        QCOMPARE(profileValue(QStringLiteral("WNom")), QStringLiteral("2500"));
        // cleanup fails on messages still recorded, so a test that expects questions clears them
        // once it has checked them.
        dialogs.clear();
    }

    void databaseErrorIgnoredGoesOn()
    {
        // Loading goes on after each Ignore, so several steps can fail and ask in turn. Twenty
        // queued answers leave plenty of room above the three questions that the test demands at
        // least.
        for (int i = 0; i < 20; ++i)
            dialogs.answerButton(QMessageBox::Ignore);
        st::NomBaseDades = env->path(QStringLiteral("NoExisteix.mdb"));
        // 33 differs from the 0 that init sets, so the check below can tell a value left alone
        // from one that was reset.
        st::SeguentDorsal = 33;
        auto f = std::make_unique<Form2>(mainWindow.get());
        QVERIFY(f->Form_Load());
        QVERIFY(dialogs.messages().size() >= 3);
        // What the failed statements were to set keeps its value; the later steps ran.
        QCOMPARE(st::SeguentDorsal, 33);
        QCOMPARE(f->windowTitle(), QStringLiteral("Torvel RG - [Organitzador] - [Copa Catalana]"));
        dialogs.clear();
    }

    // ---- Activation ------------------------------------------------------------------------

    void tagRequests_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("wholeActivation");
        QTest::addColumn<int>("lookups");
        // The first two requests only bring the timers back. The other rows run the whole
        // activation, and BTNUM adds one lookup of the selected participant.
        QTest::newRow("connected users") << "Usuaris" << false << 0;
        QTest::newRow("public display") << "1" << false << 0;
        QTest::newRow("participant form") << "BTNUM" << true << 1;
        QTest::newRow("workstation options") << "VincOpcions" << true << 0;
        QTest::newRow("none") << "" << true << 0;
    }
    void tagRequests()
    {
        QFETCH(QString, tag);
        QFETCH(bool, wholeActivation);
        QFETCH(int, lookups);
        auto f = obrir(fixture60);
        QVERIFY(f);
        // The first activation finds no TotJurat key and settles on mode 0. The keys stored
        // further down would give mode 1, so ModeJurat tells whether the second activation read
        // the settings again or stopped early.
        f->Form_Activate();
        QCOMPARE(f->Variables.ModeJurat, 0);
        f->Form_Deactivate();
        QVERIFY(!ctl(f).Timer3().Enabled());
        // The BTNUM request uses the bib of the current row. Row 4 is not the first one, so a
        // lookup that ignored the selection would show another bib.
        ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(4, 0));
        int vincOpcions = 0;
        hooks().panelVincOpcions = [&vincOpcions] { ++vincOpcions; };
        setProfiles(QStringLiteral("TotJurat=0;D1V=1"));
        // The first activation may have made lookups of its own, so only the difference from here
        // on counts.
        const int before = comptador(*f).btNumCount;
        f->setTag(tag);
        f->Form_Activate();
        // A request is used up by the activation that serves it; left in place, it would be served
        // again at the next one.
        QCOMPARE(f->Tag, PeticioTag::Cap);
        // The timers are enabled again in every case.
        QVERIFY(ctl(f).Timer3().Enabled() && ctl(f).TmMobil().Enabled());
        QCOMPARE(f->Variables.ModeJurat, wholeActivation ? 1 : 0);
        QCOMPARE(comptador(*f).btNumCount - before, lookups);
        if (tag == QLatin1String("BTNUM")) {
            QCOMPARE(st::SeguentTrobat, 1);
            QCOMPARE(f->desk().numberText(), QString::number(ctl(f).DtGim()->dorsal(4)));
        }
        QCOMPARE(vincOpcions, 0);  // no display editor tab without an extended desktop
    }

    void vincOpcionsPassedToDisplayEditor()
    {
        // These two keys make the display editor tab available. tagRequests runs without them, and
        // there the same request does not reach the panelVincOpcions hook.
        setProfiles(QStringLiteral("Monitor=1;Editor=True"));
        auto f = obrir(fixture60);
        QVERIFY(f);
        int vincOpcions = 0, visualitzar = 0;
        hooks().panelVincOpcions = [&vincOpcions] { ++vincOpcions; };
        hooks().VISUALITZARPANEL = [&visualitzar]() { ++visualitzar; };
        f->setTag(QStringLiteral("VincOpcions"));
        f->Form_Activate();
        QCOMPARE(vincOpcions, 1);
        QCOMPARE(visualitzar, 1);
        QVERIFY(f->tabVisible(2));
        QVERIFY(!ctl(f).PnClas()->isHidden());
        QVERIFY(ctl(f).MnuOpcionsEditor()->isChecked());
        // An empty list closes the display and hides the tab.
        int tancat = 0;
        hooks().tancarPanel = [&tancat] { ++tancat; };
        // The settings are not cleared in between, so Monitor and Editor still ask for the tab. It
        // is hidden because the list is empty, not for want of keys.
        auto g = obrir(fixtureEmpty);
        QVERIFY(g);
        g->Form_Activate();
        QVERIFY(!g->tabVisible(2));
        QVERIFY(!ctl(g).MnuOpcionsEditor()->isEnabled());
        QCOMPARE(tancat, 1);
    }

    void judgeMode_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("boxes");  // D1..D4 E1..E6 as 0/1
        QTest::addColumn<bool>("button17");
        // In these rows, mode 0 is the result unless TotJurat is 0 and D1V has a value; D1V=1 then
        // gives mode 1 and D1V=0 gives mode 2. Modes 0 and 1 leave the ten boxes open.
        QTest::newRow("TotJurat missing") << "D1V=1" << 0 << "1111111111" << true;
        QTest::newRow("TotJurat 1") << "TotJurat=1;D1V=0" << 0 << "1111111111" << true;
        QTest::newRow("D1V missing") << "TotJurat=0" << 0 << "1111111111" << true;
        QTest::newRow("D-1 validates") << "TotJurat=0;D1V=1" << 1 << "1111111111" << true;
        // D1, D3 and E2 are 1. Counting from 0 with the four D boxes first, they stand at
        // positions 0, 2 and 5, which gives 1010010000. Keys that are absent, such as D2, count as
        // closed.
        QTest::newRow("breakdown") << "TotJurat=0;D1V=0;D1=1;D3=1;E2=1;E6=0" << 2 << "1010010000" << false;
        // A D1 key with no value counts as closed as well. Only E1 is open, at position 4.
        QTest::newRow("breakdown, empty keys") << "TotJurat=0;D1V=0;D1=;E1=1" << 2 << "0000100000" << false;
    }
    void judgeMode()
    {
        QFETCH(QString, keys);
        QFETCH(int, mode);
        QFETCH(QString, boxes);
        QFETCH(bool, button17);
        setProfiles(keys);
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        QCOMPARE(f->Variables.ModeJurat, mode);
        // The flags are turned into one text so that a failing comparison prints the whole pattern
        // instead of a single box.
        const bool got[10] = {f->Variables.Caixa[0], f->Variables.Caixa[1], f->Variables.Caixa[2], f->Variables.Caixa[3], f->Variables.Caixa[4],
                              f->Variables.Caixa[5], f->Variables.Caixa[6], f->Variables.Caixa[7], f->Variables.Caixa[8], f->Variables.Caixa[9]};
        QString s;
        for (bool b : got)
            s += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(s, boxes);
        // Button 17 is disabled only in the mode 2 rows, where the marks are broken down by judge.
        QCOMPARE(f->desk().acceptButtonEnabled(17), button17);
        QVERIFY(!f->TmFunActiu);
    }

    void hiddenApparatus_data()
    {
        QTest::addColumn<int>("apparatus");
        QTest::addColumn<QString>("value");  // "" = missing
        QTest::addColumn<bool>("hidden");
        QTest::newRow("clubs 0") << 4 << "0" << true;
        // Only a stored 0 or False hides an apparatus. An absent key leaves it shown, and so do 1
        // and 2.
        QTest::newRow("clubs missing") << 4 << "" << false;
        QTest::newRow("clubs 1") << 4 << "1" << false;
        QTest::newRow("rope 0") << 1 << "0" << true;
        QTest::newRow("hoop False") << 2 << "False" << true;
        QTest::newRow("ball 2") << 3 << "2" << false;
        QTest::newRow("ribbon 0") << 5 << "0" << true;
        QTest::newRow("free hands 0") << 6 << "0" << true;
    }
    void hiddenApparatus()
    {
        QFETCH(int, apparatus);
        QFETCH(QString, value);
        QFETCH(bool, hidden);
        // Indexed by apparatus number, which starts at 1; the empty text fills place 0 and is not
        // used as a key.
        static const char *const keys[7] = {"", "OcultarCorda", "OcultarAro", "OcultarPilota", "OcultarMaces", "OcultarCinta", "OcultarMans"};
        if (!value.isEmpty())
            setProfile(QString::fromLatin1(keys[apparatus]), value);
        setProfiles(QStringLiteral("Monitor=1;Editor=True"));
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        // Going over the six apparatus also proves that hiding one leaves the other five alone.
        for (int n = 1; n <= 6; ++n) {
            const bool expectHidden = n == apparatus && hidden;
            QCOMPARE(f->aparellOcult(n), expectHidden);
            // Button numbers are shifted from apparatus numbers: clubs, number 4, is button 5 on
            // the desk and button 9 on the display panel.
            QCOMPARE(f->desk().apparatusButtonEnabled(n + 1), !expectHidden);
            QCOMPARE(f->botoPanel(n + 5)->isEnabled(), !expectHidden);
        }
    }

    void networkTimers_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<float>("mobile");
        QTest::addColumn<QString>("key");     // web-service key
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("timer3");
        QTest::addColumn<int>("tmMobil");
        QTest::addColumn<int>("tmFun");
        QTest::addColumn<bool>("pcOn");
        QTest::addColumn<bool>("webShown");
        QTest::addColumn<bool>("webEnabled");
        // ActualitzarIntervar is in seconds and the timer columns are in milliseconds, with 0 for
        // a timer that does not run. With Actualitzar absent or 0 the terminal kind is 0 and
        // Terminal is ignored, as the next row shows with Terminal=1.
        QTest::newRow("alone") << "" << 0.f << "" << 0 << 0 << 0 << 0 << false << false << false;
        QTest::newRow("alone, Actualitzar 0") << "Actualitzar=0;Terminal=1" << 0.f << "" << 0 << 0 << 0 << 0 << false << false << false;
        QTest::newRow("alone, web mode") << "" << 1.f << "k" << 0 << 0 << 0 << 0 << false << true << false;
        // Once Actualitzar is 1, an absent Terminal key means kind 1, the control computer, and an
        // absent interval means 5 seconds.
        QTest::newRow("control, Terminal missing") << "Actualitzar=1" << 0.f << "" << 1 << 5000 << 0 << 0 << true << false << false;
        QTest::newRow("control, 12 s") << "Actualitzar=1;Terminal=1;ActualitzarIntervar=12" << 0.f << "" << 1 << 12000 << 0 << 0 << true << false << false;
        // An interval of 0 is not taken literally. It falls back to 5000, as does the text that is
        // no number in the next row.
        QTest::newRow("control, interval 0") << "Actualitzar=1;ActualitzarIntervar=0" << 0.f << "" << 1 << 5000 << 0 << 0 << true << false << false;
        QTest::newRow("control, interval text") << "Actualitzar=1;ActualitzarIntervar=abc" << 0.f << "" << 1 << 5000 << 0 << 0 << true << false << false;
        // The web buttons appear as soon as the mode is set, but without a key Exp stays disabled
        // and TmMobil stays at 0.
        QTest::newRow("control, web without key") << "Actualitzar=1" << 1.f << "" << 1 << 5000 << 0 << 0 << true << true << false;
        QTest::newRow("control, web with key") << "Actualitzar=1;ActualitzarIntervar=7" << 2.f << "clau" << 1 << 7000 << 7000 << 0 << true << true << true;
        // Mode 3 leaves the local network out: Timer3 is 0 and the PC button is off. In mode 2,
        // the row above, both timers run at the same interval.
        QTest::newRow("control, phones only") << "Actualitzar=1" << 3.f << "clau" << 1 << 0 << 5000 << 0 << false << true << true;
        // A viewer ignores the web mode even with a key: only Timer3 runs, every 3 seconds, and
        // the web buttons are not shown.
        QTest::newRow("viewer") << "Actualitzar=1;Terminal=2;ActualitzarIntervar=3" << 2.f << "clau" << 2 << 3000 << 0 << 0 << true << false << false;
        // An apparatus terminal does not use Timer3. TmFun runs only in the row where D-1
        // validates, and TmMobil runs in the web row although that row has no key.
        QTest::newRow("apparatus, every box") << "Actualitzar=1;Terminal=3" << 0.f << "" << 3 << 0 << 0 << 0 << true << false << false;
        QTest::newRow("apparatus, D-1 validates") << "Actualitzar=1;Terminal=3;TotJurat=0;D1V=1;ActualitzarIntervar=4" << 0.f << "" << 3 << 0 << 0 << 4000 << true << false << false;
        QTest::newRow("apparatus, web") << "Actualitzar=1;Terminal=3" << 1.f << "" << 3 << 0 << 5000 << 0 << true << false << false;
    }
    void networkTimers()
    {
        QFETCH(QString, keys);
        QFETCH(float, mobile);
        QFETCH(QString, key);
        QFETCH(int, terminal);
        QFETCH(int, timer3);
        QFETCH(int, tmMobil);
        QFETCH(int, tmFun);
        QFETCH(bool, pcOn);
        QFETCH(bool, webShown);
        QFETCH(bool, webEnabled);
        setProfiles(keys);
        auto f = obrir(fixture60);
        QVERIFY(f);
        // Set after loading and before activation, the step that chooses the timers and the web
        // buttons. Hooks that count calls are put in place at the same point, so they cover
        // activation alone.
        st::OpcioXarxaMobil = mobile;
        st::ClauWebCompeticio = key;
        int registrations = 0, snapshots = 0;
        hooks().OBRIRBBDDSERVIDORWEB = [&registrations]() { ++registrations; };
        hooks().CREARMATRIUACTUALITZAR = [&snapshots]() { ++snapshots; };
        f->Form_Activate();
        QCOMPARE(f->Variables.TipusTerminal, terminal);
        QCOMPARE(ctl(f).Timer3().Interval(), timer3);
        QCOMPARE(ctl(f).TmMobil().Interval(), tmMobil);
        QCOMPARE(ctl(f).TmFun().Interval(), tmFun);
        QCOMPARE(f->TmFunActiu, tmFun > 0);
        QCOMPARE(ctl(f).Timer3().actiu(), timer3 > 0);
        QCOMPARE(f->botoXarxa(QStringLiteral("PC"))->isChecked(), pcOn);
        QCOMPARE(f->imatgeXarxa(QStringLiteral("PC")), pcOn ? 1 : 6);
        // QIcon has no equality operator, so both icons are drawn at the same size and their
        // pixels compared.
        QCOMPARE(f->botoXarxa(QStringLiteral("PC"))->icon().pixmap(32).toImage(),
                 common::pictureIcon(pcOn ? QStringLiteral("network-on") : QStringLiteral("network-off")).pixmap(32).toImage());
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->text().startsWith(pcOn ? QStringLiteral("Xarxa Local : On")
                                                                             : QStringLiteral("Xarxa Local : Off")));
        QCOMPARE(f->botoXarxaVisible(QStringLiteral("SW")), webShown);
        if (webShown)
            QCOMPARE(f->botoXarxa(QStringLiteral("Exp"))->isEnabled(), webEnabled);
        // The strip is resized to its buttons: 2660 twips with the local network button alone and
        // 4920 when the web buttons are shown.
        QCOMPARE(f->twips(ctl(f).TbXarxa()).width(), webShown ? 4920 : 2660);
        // The registration is tried only with a key, on the competition control computer.
        QCOMPARE(registrations, (terminal == 1 && mobile != 0 && !key.isEmpty()) ? 1 : 0);
        // The snapshot goes with Timer3. A control computer in modes 0 to 2 and a viewer take one;
        // mode 3, apparatus terminals and a computer working alone take none.
        QCOMPARE(snapshots, ((terminal == 1 && mobile < 3) || terminal == 2) ? 1 : 0);
        // Deactivation stops all three timers.
        f->Form_Deactivate();
        QVERIFY(!ctl(f).Timer3().actiu() && !ctl(f).TmMobil().actiu() && !ctl(f).TmFun().actiu());
    }

    void deactivationStoresSidePanelTab()
    {
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        QVERIFY(ctl(f).PnClas()->isHidden() || f->tabVisible(1));
        // Tasks tab shown by default (administrator rights and the checklist on).
        QVERIFY(f->tabVisible(1));
        // Deactivating stores the index of the current side panel tab, here 1.
        f->Form_Deactivate();
        QCOMPARE(profileValue(QStringLiteral("PnClasTab")), QStringLiteral("1"));
        // Closes the tasks tab, the only one shown with the default settings, so the whole panel
        // goes with it and its key turns False. The next deactivation then has no tab to remember
        // and clears PnClasTab.
        f->LbTancar_Click(1);
        QVERIFY(ctl(f).PnClas()->isHidden());
        QCOMPARE(profileValue(QStringLiteral("ControlTareas")), QStringLiteral("False"));
        f->Form_Deactivate();
        QCOMPARE(profileValue(QStringLiteral("PnClasTab")), QString());
    }

    void noRightsRemovesTasksTab()
    {
        // Ocultar=0 takes the rights away and wins over the stored ControlTareas=True: activation
        // writes False back and hides the tab.
        setProfiles(QStringLiteral("Ocultar=0;ControlTareas=True"));
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        QCOMPARE(profileValue(QStringLiteral("ControlTareas")), QStringLiteral("False"));
        QVERIFY(!f->tabVisible(1));
        QVERIFY(!ctl(f).MnuOpcionsTasques()->isChecked());
        // The commands that need rights are disabled.
        for (QAction *a : {ctl(f).MnuEditarAfegir(), ctl(f).MnuEditarEsborrar(), ctl(f).MnuFitxerImprimir(), ctl(f).MnuOpcionsCol(), ctl(f).MnuEditarNoEquip()})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!f->botoManten(1)->isEnabled());
        // Button 16, the sort by name, is disabled along with the editing commands.
        QVERIFY(!f->botoManten(16)->isEnabled());
        // The register is shown and its command disabled.
        QVERIFY(ctl(f).MnuOpcionsRot()->isChecked());
        QVERIFY(!ctl(f).MnuOpcionsRot()->isEnabled());
    }

    void arrangementForEmptyListAndReadyDesk()
    {
        {
            // With no participants the marks and navigation strips are hidden, and button 11 and
            // the menu command that would bring them back are disabled.
            auto f = obrir(fixtureEmpty);
            QVERIFY(f);
            f->Form_Activate();
            QVERIFY(ctl(f).FrNotes()->isHidden());
            QVERIFY(ctl(f).PnNavegar()->isHidden());
            QVERIFY(!f->botoManten(11)->isChecked());
            QVERIFY(!f->botoManten(11)->isEnabled());
            QVERIFY(!ctl(f).MnuOpcionsLlistat()->isEnabled());
            QVERIFY(!f->desk().apparatusToolbarVisible());
            QVERIFY(!ctl(f).MnuFitxerRotacio()->isEnabled());
            QCOMPARE(ctl(f).PnTotal()->text(), QStringLiteral("Nº Gimnastes : 0"));
            // The list moves up under the locator and reaches the status line.
            QCOMPARE(f->twips(ctl(f).SgGim()).top(), f->twips(ctl(f).FrNotes()).top());
            // Top plus height is the lower edge of the list, which ends 100 twips above the status
            // line.
            QCOMPARE(f->twips(ctl(f).SgGim()).top() + f->twips(ctl(f).SgGim()).height(), f->twips(ctl(f).PnOrdre()).top() - 100);
            QCOMPARE(ctl(f).MnuOpcionsLlistat()->text(), QStringLiteral("&Minimitzar Llistat"));
        }
        {
            // This window has the two things that the fixture60 windows lack: judges in the file
            // and a hook that reports an exercise as found.
            auto f = obrir(fixtureReady, true);
            QVERIFY(f);
            QCOMPARE(st::JutgesComptats, 1);
            QCOMPARE(st::NumJutgesDCor, 1);
            QCOMPARE(st::NumJutgesEMan, 1);
            // The exercise in progress is set between loading and activation. Activation then
            // copies 12 to the number box and asks the desk to look it up.
            st::NumActual = 12;
            f->Form_Activate();
            QVERIFY(!ctl(f).FrNotes()->isHidden());
            QVERIFY(!ctl(f).PnNavegar()->isHidden());
            QVERIFY(!ctl(f).PnLocal()->isHidden());
            QVERIFY(f->botoManten(11)->isChecked());
            QVERIFY(f->botoManten(11)->isEnabled());
            QVERIFY(ctl(f).MnuOpcionsNum()->isChecked());
            QVERIFY(f->desk().apparatusToolbarVisible());
            QCOMPARE(f->twips(ctl(f).SgGim()).top(), f->twips(ctl(f).PnNavegar()).top() + f->twips(ctl(f).PnNavegar()).height());
            QCOMPARE(ctl(f).MnuOpcionsLlistat()->text(), QStringLiteral("&Màximitzar Llistat"));
            // The number box took the exercise in progress and the desk looked it up.
            QCOMPARE(f->desk().numberText(), QStringLiteral("12"));
            QVERIFY(comptador(*f).btNumCount >= 1);
            QCOMPARE(st::AnarAGimnasta, 0);
            // The register leaves 2000 twips between the list and the status line.
            const int S = f->twips(ctl(f).PnOrdre()).top();
            // QRect::bottom() is top plus height minus one, so one is added to get the real edge.
            // The list still reaches the status line here because the register is closed.
            QCOMPARE(f->twips(ctl(f).SgGim()).bottom() + 1, S - 100);
            f->MnuOpcionsRot_Click();
            const int strips = f->twips(ctl(f).PnBotons()).height() + f->twips(ctl(f).PnLocal()).height() +
                               f->twips(ctl(f).FrNotes()).height() + f->twips(ctl(f).PnNavegar()).height();
            // With the register open, the list gets what is left above the status line after the
            // margin of 100 twips, the four strips and 2000 for the register. The strips are
            // counted by their heights, so this holds only while they are stacked from the top of
            // the window without gaps.
            QCOMPARE(f->twips(ctl(f).SgGim()).height(), S - 100 - strips - 2000);
            QVERIFY(!ctl(f).SgRot()->isHidden());
            QCOMPARE(f->twips(ctl(f).SgRot()).top(), f->twips(ctl(f).SgGim()).bottom() + 1 + 105);
            QCOMPARE(f->twips(ctl(f).SgRot()).bottom() + 1 + 105, f->twips(ctl(f).PnTotal()).top());
            QCOMPARE(profileValue(QStringLiteral("RegistreNotes")), QStringLiteral("True"));
            // Switching to the maximised list and back.
            f->MnuOpcionsLlistat_Click();
            QVERIFY(ctl(f).FrNotes()->isHidden());
            QCOMPARE(f->twips(ctl(f).SgGim()).top(), f->twips(ctl(f).FrNotes()).top());
            f->MnuOpcionsLlistat_Click();
            QVERIFY(!ctl(f).FrNotes()->isHidden());
        }
    }

    // The classification tab keeps its layout when nothing is ranked: its toolbar, caption and
    // category box stand where they stand over a ranking.
    void classificationTabOfAnEmptyCompetition()
    {
        QList<QRect> llocs[2];
        const QString fitxers[2] = {fixture60, fixtureEmpty};
        // Pass 0 has a ranking and pass 1 has none. The keys are written again at the start of
        // each pass, because closing the window before stores settings and both windows must start
        // alike.
        for (int k = 0; k < 2; ++k) {
            setProfiles(QStringLiteral("Classificacions=True;PnClasTab=0"));
            auto f = obrir(fitxers[k]);
            QVERIFY(f);
            // isVisible is true only for a widget whose window is shown, and positions settle
            // while events are handled. So the window is shown, and the pending events are
            // processed, before anything is measured.
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.get()));
            f->Form_Activate();
            testsupport::processarPendents();
            QVERIFY(ctl(f).PnClas()->isVisible());
            QCOMPARE(ctl(f).PnClas()->currentIndex(), 0);
            // The ranking table itself is hidden when there is nothing to rank; the controls
            // around it are what must not move.
            QCOMPARE(ctl(f).SgClas()->isVisible(), k == 0);
            llocs[k] = {ctl(f).TbClas()->geometry(), ctl(f).LbCom()[0]->geometry(), ctl(f).CbCateg()->geometry()};
            QVERIFY(f->close());
        }
        QCOMPARE(llocs[1], llocs[0]);
    }

    void locatorToggle()
    {
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        QVERIFY(ctl(f).MnuOpcionsNum()->isChecked());
        // Hiding the locator lets the list move up to the locator's top edge. The choice is stored
        // at once, not at closing.
        f->MnuOpcionsNum_Click();
        QVERIFY(ctl(f).PnLocal()->isHidden());
        QCOMPARE(f->twips(ctl(f).SgGim()).top(), f->twips(ctl(f).PnLocal()).top());
        QCOMPARE(profileValue(QStringLiteral("Localitzar")), QStringLiteral("False"));
        f->MnuOpcionsNum_Click();
        QVERIFY(!ctl(f).PnLocal()->isHidden());
        QCOMPARE(profileValue(QStringLiteral("Localitzar")), QStringLiteral("True"));
        // While the desk is ready the locator stays.
        auto g = obrir(fixtureReady, true);
        QVERIFY(g);
        g->Form_Activate();
        // The refused click must also leave the menu mark and the stored True as they were;
        // otherwise the menu would disagree with the strip on screen.
        g->MnuOpcionsNum_Click();
        QVERIFY(!ctl(g).PnLocal()->isHidden());
        QVERIFY(ctl(g).MnuOpcionsNum()->isChecked());
        QCOMPARE(profileValue(QStringLiteral("Localitzar")), QStringLiteral("True"));
    }

    void splitterKeepsBothSides()
    {
        auto f = obrir(fixtureReady, true);
        QVERIFY(f);
        f->Form_Activate();
        // The boundary that can be dragged lies between the list and the register, so the register
        // has to be open.
        f->MnuOpcionsRot_Click();
        const QRect list = f->twips(ctl(f).SgGim());
        const int boundary = list.bottom() + 1;
        // The pointer position is a height in twips. The band that starts a drag lies at the lower
        // edge of the list: 50 below that edge gives the sizing pointer, 200 below does not.
        f->Form_MouseMove(boundary + 200);  // outside the band
        QVERIFY(!f->punterDimensionat());
        f->Form_MouseMove(boundary + 50);
        QVERIFY(f->punterDimensionat());
        f->Form_MouseDown(boundary + 50);
        QVERIFY(!ctl(f).PnRot()->isHidden());
        f->Form_MouseMove(list.top() + 1000);  // within 1500 of the list's top: nothing
        QCOMPARE(f->twips(ctl(f).SgGim()).height(), list.height());
        // Far enough from the top, the list follows the pointer and ends 30 twips above it, so
        // 2000 gives a height of 1970. The register moves with it and keeps its 105 twips of space
        // above and below.
        f->Form_MouseMove(list.top() + 2000);
        QCOMPARE(f->twips(ctl(f).SgGim()).height(), 2000 - 30);
        QCOMPARE(f->twips(ctl(f).SgRot()).top(), f->twips(ctl(f).SgGim()).bottom() + 1 + 105);
        QCOMPARE(f->twips(ctl(f).SgRot()).bottom() + 1 + 105, f->twips(ctl(f).PnTotal()).top());
        // Releasing the button ends the drag and hides PnRot, the bar that has been shown since
        // the press.
        f->Form_MouseUp(list.top() + 2000);
        QVERIFY(ctl(f).PnRot()->isHidden());
    }

    void exitDisabledRefusesClose()
    {
        // With this key at 0, activation disables the exit command, button 29 and the main window,
        // and close is refused.
        setProfile(QStringLiteral("OcultarSortir"), QStringLiteral("0"));
        auto f = obrir(fixture60);
        QVERIFY(f);
        int tancat = 0;
        hooks().tancarPanel = [&tancat] { ++tancat; };
        f->Form_Activate();
        // Activation may have called the hook, so the count starts again here and covers the
        // refused closing alone. A refused closing must do none of the closing work, which is why
        // the database is checked to be open as well.
        tancat = 0;
        QVERIFY(!ctl(f).MnuFitxerSortir()->isEnabled());
        QVERIFY(!f->botoManten(29)->isEnabled());
        QVERIFY(!mainWindow->isEnabled());
        QVERIFY(!f->close());
        QCOMPARE(tancat, 0);
        QVERIFY(f->BaseDadesCompeticio.isOpen());
        setProfile(QStringLiteral("OcultarSortir"), QStringLiteral("1"));
        // The changed key takes effect at the next activation. Only then does close succeed and
        // shut the database.
        f->Form_Activate();
        QVERIFY(mainWindow->isEnabled());
        QVERIFY(f->close());
        QVERIFY(!f->BaseDadesCompeticio.isOpen());
    }

    // ---- Closing ---------------------------------------------------------------------------

    void closingRecompute_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("qualification");
        QTest::addColumn<bool>("recompute");
        // A computer working alone recomputes only after a change. Control and viewer terminals
        // recompute even with no change recorded, while locked marks and an apparatus terminal
        // prevent it.
        QTest::newRow("alone, marks accepted") << "" << 1 << 1 << true;
        QTest::newRow("alone, no change") << "" << 0 << 1 << false;
        // The classification is still recomputed here; what the qualification setting leaves out
        // is the CalcularQualificats call.
        QTest::newRow("alone, qualification off") << "" << 1 << 0 << true;
        QTest::newRow("alone, marks locked") << "NoModificarNotes=1" << 1 << 1 << false;
        QTest::newRow("control, no change") << "Actualitzar=1;Terminal=1" << 0 << 1 << true;
        QTest::newRow("viewer") << "Actualitzar=1;Terminal=2" << 0 << 1 << true;
        QTest::newRow("control, marks locked") << "Actualitzar=1;Terminal=1;NoModificarNotes=1" << 1 << 1 << false;
        QTest::newRow("apparatus terminal") << "Actualitzar=1;Terminal=3" << 1 << 1 << false;
    }
    void closingRecompute()
    {
        QFETCH(QString, keys);
        QFETCH(int, changed);
        QFETCH(int, qualification);
        QFETCH(bool, recompute);
        setProfiles(keys);
        QStringList calls;
        hooks().GravarPenalEquip = [&calls](int canvi, int esborrat) {
            calls << QStringLiteral("GravarPenalEquip(%1,%2)").arg(canvi).arg(esborrat);
        };
        // This stub clears the flag itself, so after a recompute the flag says nothing about the
        // window. That is why it is checked only in the rows without one.
        hooks().CalcularClassificacioIndividual = [&calls] {
            calls << QStringLiteral("CalcularClassificacioIndividual");
            st::ResultatsCanviats = 0;
        };
        hooks().CalcularQualificats = [&calls] { calls << QStringLiteral("CalcularQualificats"); };
        hooks().setRefrescarLlistats = [&calls](int v) { calls << QStringLiteral("RefrescarLlistats=%1").arg(v); };
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->Form_Activate();
        // Set just before closing, so that nothing done in loading or activation can alter the two
        // values that the closing decides by.
        st::ResultatsCanviats = changed;
        st::OpcioQualificacio = qualification;
        QVERIFY(f->close());
        QStringList expected;
        if (recompute) {
            // The order of the calls is part of the check: the refresh mark and the team penalties
            // come before the classification, and the qualified come last, if they are asked for.
            expected << QStringLiteral("RefrescarLlistats=1") << QStringLiteral("GravarPenalEquip(1,1)")
                     << QStringLiteral("CalcularClassificacioIndividual");
            if (qualification)
                expected << QStringLiteral("CalcularQualificats");
        }
        QCOMPARE(calls, expected);
        // Locked marks and an apparatus terminal make the closing clear the flag without
        // recomputing. In the remaining row, a computer alone with no change, the flag keeps its
        // value.
        if (!recompute)
            QCOMPARE(st::ResultatsCanviats, keys.contains(QStringLiteral("NoModificarNotes")) || keys.contains(QStringLiteral("Terminal=3")) ? 0 : changed);
        // The widths are stored in every case.
        QCOMPARE(profileValue(QStringLiteral("WNom")), QStringLiteral("3000"));
    }

    void closingRenumbersOrderOfPassageFirst()
    {
        const QString path = env->path(QStringLiteral("Ordre.mdb"));
        testsupport::FixtureSpec fx;
        fx.individuals = 5;
        testsupport::buildCompetition(path, fx);
        {
            store::Database db = store::Database::open(path);
            // Deleting the rows with Num 11 gives the closing something to renumber: the rows left
            // must end with numbers that follow one another.
            db.execute(QStringLiteral("delete from Rot where Num = 11"));
        }
        QStringList calls;
        auto f = obrir(path);
        QVERIFY(f);
        // The hook opens the file itself in the middle of the closing. It reads a highest OrdrePas
        // of 16 for the 16 rows left, so the renumbering was finished and written before the
        // classification was asked for. The other way round, the classification would work on the
        // old order.
        hooks().CalcularClassificacioIndividual = [&calls, &path] {
            store::Database db = store::Database::open(path);
            calls << QStringLiteral("rank after max %1").arg(db.scalar(QStringLiteral("select max(OrdrePas) from Rot")).toInt());
        };
        f->OrdrePasPendent = true;
        // A window working alone recomputes only after a change; without this the hook would not
        // be called and the order of the two steps could not be seen.
        st::ResultatsCanviats = 1;
        QVERIFY(f->close());
        store::Database db = store::Database::open(path);
        const QList<QVariantList> rows = db.rows(QStringLiteral("select OrdrePas from Rot order by OrdrePas"));
        // Sixteen rows numbered 1 to 16 leave no gap and no number used twice.
        QCOMPARE(rows.size(), 16);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).value(0).toInt(), i + 1);
        QCOMPARE(calls, QStringList{QStringLiteral("rank after max 16")});
        QVERIFY(!f->OrdrePasPendent);
    }

    // ---- Captions --------------------------------------------------------------------------

    void captions_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("freeHands");
        QTest::addColumn<QString>("validate");
        QTest::addColumn<QString>("import");
        QTest::addColumn<QString>("registerApparatus");
        QTest::newRow("Catalan") << 1 << "Torvel RG - [Organitzador] - [Copa Catalana]" << "Data naixe." << "M.Lliures"
                                 << "      D'acord      " << "I&mportar Gimnastes" << "Aparell:";
        QTest::newRow("English") << 3 << "Torvel RG - [Organizer] - [Copa Catalana]" << "Date of birth" << "Handsfree"
                                 << "        OK        " << "I&mport Gymnasts" << "Appar. :";
        QTest::newRow("Spanish") << 2 << "Torvel RG - [Organizador] - [Copa Catalana]" << "Fecha naci." << "M.Libres"
                                 << "      Aceptar      " << "I&mportar Gimnastas" << "Aparato:";
    }
    // Calls calcularCaptions directly, with no window, so a failure here concerns the texts and
    // not the way they are applied. windowCaptionsApplied covers that second part.
    void captions()
    {
        QFETCH(int, idioma);
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, freeHands);
        QFETCH(QString, validate);
        QFETCH(QString, import);
        QFETCH(QString, registerApparatus);
        const Captions c = calcularCaptions(idioma, QStringLiteral("Copa Catalana"), QStringLiteral("&Fitxer"), QStringLiteral("&Imprimir"));
        QCOMPARE(c.titol, title);
        // Heading positions are the column numbers of the list: 3 is the date of birth and 11 the
        // free hands.
        QCOMPARE(c.capcaleresLlista[3], date);
        QCOMPARE(c.capcaleresLlista[11], freeHands);
        QCOMPARE(c.desk.validateCaption, validate);
        QCOMPARE(c.menus.value(QStringLiteral("MnuFitxerImportar")), import);
        QCOMPARE(c.desk.registerHeadings.value(8), registerApparatus);
        // Every network caption has the length of the longest.
        QCOMPARE(c.textsXarxa.size(), 9);
        for (const QString &t : c.textsXarxa)
            QCOMPARE(int(t.size()), c.ampladaXarxa);
        if (idioma == 3)
            QVERIFY(c.textsXarxa.value(QStringLiteral("Key")).startsWith(QStringLiteral("Web Service Password")));
    }

    // The window's caption and its sort keys (name, bib, category, team, group, total) in each language.
    void windowCaptionsApplied_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("sortKeys");
        QTest::newRow("Catalan") << 1 << "Torvel RG - [Organitzador] - [Copa Catalana]"
                                 << QStringList{"Nom", "Dorsal", "Categoria", "Equip", "Grup", "Total"};
        QTest::newRow("Spanish") << 2 << "Torvel RG - [Organizador] - [Copa Catalana]"
                                 << QStringList{"Nombre", "Dorsal", "Categoría", "Equipo", "Grupo", "Total"};
        QTest::newRow("English") << 3 << "Torvel RG - [Organizer] - [Copa Catalana]"
                                 << QStringList{"Name", "Number", "Category", "Team", "Group", "Total"};
        QTest::newRow("Portuguese") << 4 << "Torvel RG - [Organizador] - [Copa Catalana]"
                                    << QStringList{"Nome", "Dorsal", "Categoria", "Equipe", "Grupo", "Total"};
    }
    void windowCaptionsApplied()
    {
        QFETCH(int, idioma);
        QFETCH(QString, title);
        QFETCH(QStringList, sortKeys);
        // The language is read while loading, so it is set before the window is opened.
        st::Idioma = idioma;
        auto f = obrir(fixture60);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), title);
        QStringList keys;
        // Buttons 16 to 21 are the six sort keys, from name to total, in the order of the expected
        // list.
        for (int place = 16; place <= 21; ++place)
            keys << f->botoManten(place)->text();
        QCOMPARE(keys, sortKeys);
        // The toolbar has room for every button in the language's texts.
        f->show();
        // A toolbar that is too narrow moves the buttons that do not fit behind its extension
        // button and hides them. isVisible therefore finds texts too long for the strip, but only
        // once the window is on screen. Separators carry no text and are passed over.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        for (QAction *a : ctl(f).TbManten()->actions())
            if (!a->isSeparator())
                QVERIFY2(ctl(f).TbManten()->widgetForAction(a)->isVisible(), qPrintable(a->objectName()));
        // Samples from the list headings, the side panel, the menus and the desk show that the
        // language reaches each of those parts.
        if (idioma == 3) {
            QCOMPARE(ctl(f).DtGim()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name of gymnast"));
            QCOMPARE(ctl(f).PnClas()->tabText(0), QStringLiteral("Classification"));
            QCOMPARE(f->botoManten(34)->toolTip(), QStringLiteral("Search Torvel"));
            QCOMPARE(ctl(f).MnuFitxerJutges()->text(), QStringLiteral("&Judges"));
            QCOMPARE(f->desk().captions().acceptToolTips[3], QStringLiteral("Previous Gymnast {Key * }"));
        } else if (idioma == 1) {
            QCOMPARE(f->desk().captions().apparatusToolTips[5], QStringLiteral("Següent gimnasta : Maces"));
            QCOMPARE(ctl(f).MnuOpcionsRot()->text(), QStringLiteral("&Registre de Notes"));
        }
    }

    // ---- Category lists --------------------------------------------------------------------

    void buscarCategories()
    {
        // Groups of categories in the registry: "Base" holds two of the competition's categories,
        // "Solitari" only one, "Altres" none.
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        {
            store::Database db = store::Database::open(general);
            // The registry file is not reset by init, so the table is emptied here and again at
            // the end; rows left behind would add groups to the category boxes of later tests.
            db.execute(QStringLiteral("delete from CategoriaGrup"));
            // The group is stored in lower case and expected as BASE, so the boxes show group
            // names in capitals.
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('base', 'Categoria 2')"));
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('base', 'Categoria 3')"));
            // The apostrophe in this name would end a quoted SQL text, so it is passed as a
            // parameter. The window has to cope with the same name when it matches groups against
            // categories.
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('Alfa', ?)"), {QStringLiteral("Aleví d'Or")});
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('Alfa', 'Categoria 3')"));
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('Solitari', 'Categoria 2')"));
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria) values ('Altres', 'Juvenil')"));
        }
        auto f = obrir(fixture60);
        QVERIFY(f);
        QStringList items;
        for (int i = 0; i < ctl(f).CbCateg()->count(); ++i)
            items << ctl(f).CbCateg()->itemText(i);
        // First the entry for all, then in alphabetical order the groups that hold at least two of
        // the competition's categories, then the categories themselves. Solitari has one and
        // Altres none, so neither is offered.
        const QStringList expected = {QStringLiteral("(Totes)"), QStringLiteral("ALFA"), QStringLiteral("BASE"),
                                      QStringLiteral("Aleví d'Or"), QStringLiteral("Categoria 2"), QStringLiteral("Categoria 3")};
        QCOMPARE(items, expected);
        QCOMPARE(ctl(f).CbCatePanel()->count(), expected.size());
        store::Database db = store::Database::open(general);
        db.execute(QStringLiteral("delete from CategoriaGrup"));
    }

    // ---- Participant list ------------------------------------------------------------------

    void listColumnsAndOrder()
    {
        // Each digit is a sort key and the first one rules: 3 is the category and 1 the name. The
        // toolbar button is the digit plus 15, so 18 and 16 are checked, while the menu array is
        // indexed by the digit itself.
        st::CodisOrdreGim = QStringLiteral("31");
        auto f = obrir(fixture60);
        QVERIFY(f);
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Categoria,Cognoms asc"));
        QVERIFY(f->botoManten(18)->isChecked() && f->botoManten(16)->isChecked());
        QVERIFY(ctl(f).MnuOpcionsOrdre()[3]->isChecked() && !ctl(f).MnuOpcionsOrdre()[2]->isChecked());
        QCOMPARE(ctl(f).PnOrdre()->text(), QStringLiteral("Ordre del Llistat : Categoria+Nom"));
        QCOMPARE(ctl(f).DtGim()->rowCount(), 60);
        QCOMPARE(ctl(f).DtGim()->columnCount(), 18);
        // The drop-down lists read the registry's selected categories and clubs.
        QVERIFY(ctl(f).DtCate()->refreshed() && ctl(f).DtClub()->refreshed());
        QVERIFY(ctl(f).DtCate()->fieldNames().contains(QStringLiteral("Categoria"), Qt::CaseInsensitive));
        f->Form_Activate();
        // The group list is checked only after activation, unlike the category and club lists,
        // which are already filled once loading ends.
        QVERIFY(ctl(f).DtGrup()->refreshed());
        QCOMPARE(ctl(f).DtGim()->text(0, 2), QStringLiteral("Aleví d'Or"));
        for (int r = 1; r < ctl(f).DtGim()->rowCount(); ++r)
            QVERIFY(ctl(f).DtGim()->text(r - 1, 2) <= ctl(f).DtGim()->text(r, 2) || ctl(f).DtGim()->text(r - 1, 2) == QStringLiteral("Aleví d'Or"));
        // The model has 18 columns and the table shows at most the first 13; columns 13 to 17 can
        // be read from the model but stay hidden.
        for (int c = 13; c < 18; ++c)
            QVERIFY(ctl(f).SgGim()->isColumnHidden(c));
        QCOMPARE(ctl(f).DtGim()->alineacio(1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(ctl(f).DtGim()->alineacio(8), Qt::Alignment(Qt::AlignCenter));
        // CodisOrdreGim 0 is cleared and the list is ordered by name.
        st::CodisOrdreGim = QStringLiteral("0");
        auto g = obrir(fixture60);
        QCOMPARE(st::CodisOrdreGim, QString());
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Cognoms asc"));
        // The rows are in name order, yet the caption says that no order is specified, because no
        // sort key is active.
        QCOMPARE(ctl(g).PnOrdre()->text(), QStringLiteral("Ordre sense especificar"));
    }

    // Key 6 orders by total and ends the list of keys, so another key chosen after it is refused.
    void sortKeyRefusedAfterAnEndingKey()
    {
        st::CodisOrdreGim = QStringLiteral("6");
        auto f = obrir(fixture60);
        QVERIFY(f);
        QAction *name = f->botoManten(16);
        // A user's click would already have checked the button when the handler runs, so the test
        // checks it first. The handler has to take the mark back, or the toolbar would show a key
        // that is not part of the order.
        name->setChecked(true);
        f->TbManten_ButtonClick(16);
        QVERIFY(!name->isChecked());
        QCOMPARE(st::CodisOrdreGim, QStringLiteral("6"));
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Total desc"));
    }

    // Sort fields cannot be passed as SQL parameters, so the clause is checked as text: field
    // names, with asc or desc if wanted, separated by commas. Case does not matter and a space
    // after a comma is accepted. A semicolon, a bracketed select and an empty clause are refused.
    void orderClauseOnlyFromListFields()
    {
        QVERIFY(GimModel::clausulaValida(QStringLiteral("Categoria,Club asc,Cognoms asc")));
        QVERIFY(GimModel::clausulaValida(QStringLiteral("total desc, cognoms asc")));
        QVERIFY(!GimModel::clausulaValida(QStringLiteral("Cognoms; drop table gim")));
        QVERIFY(!GimModel::clausulaValida(QStringLiteral("(select 1)")));
        QVERIFY(!GimModel::clausulaValida(QString()));
        GimModel m;
        // The refused text does not become the order: the model ends with the plain name order,
        // and nothing after the semicolon is kept.
        m.setOrdre(QStringLiteral("Cognoms asc; delete from gim"));
        QCOMPARE(m.ordre(), QStringLiteral("Cognoms asc"));
    }

    void longListReadsPagesOnDemand()
    {
        const QString path = env->path(QStringLiteral("Llarga.mdb"));
        testsupport::FixtureSpec fx;
        fx.individuals = 3000;
        // One apparatus each and no marks keep the file small, since only the number of
        // participants matters here.
        fx.apparatusPerIndividual = 1;
        fx.withMarks = false;
        testsupport::buildCompetition(path, fx);
        GimModel m;
        m.DatabaseName = path;
        m.setOrdre(QStringLiteral("Dorsal"));
        m.Refresh();
        QCOMPARE(m.rowCount(), 3000);
        // Counting the rows reads no page, so a table can size its scroll bar without loading the
        // list.
        QCOMPARE(m.paginesLlegides(), 0);
        // Bibs start at 10, so row 2999 holds 3009. Reading it loads one page, without the pages
        // before it, and row 2990 then comes from that same page.
        QCOMPARE(m.text(2999, 1), QStringLiteral("3009"));
        QCOMPARE(m.paginesLlegides(), 1);
        QCOMPARE(m.text(2990, 0), QStringLiteral("GIMNASTA 2990, Nom"));
        QCOMPARE(m.paginesLlegides(), 1);
        // Bib 1010 is row 1000, again 10 apart. The page count below goes from 1 to 2 although row
        // 0 is read as well, so finding a bib loads no page.
        QCOMPARE(m.filaDorsal(1010), 1000);
        QCOMPARE(m.text(0, 1), QStringLiteral("10"));
        QCOMPARE(m.paginesLlegides(), 2);
    }

    // ---- The window on screen --------------------------------------------------------------

    // Every toolbar button with a command shows a shipped picture; the sort keys show their text.
    void toolbarsShowPictures()
    {
        auto f = obrir(fixture60);
        QVERIFY(f);
        // Finds an action by its object name, or gives null, which the helper below reports as a
        // failure with the name it looked for.
        auto action = [](QToolBar *tb, const QString &name) -> QAction * {
            for (QAction *a : tb->actions())
                if (a->objectName() == name)
                    return a;
            return nullptr;
        };
        // QVERIFY2 returns from the function it stands in, here the lambda. After a failure the
        // rest of that list is skipped, but the test goes on with the next toolbar.
        auto pictured = [&action](QToolBar *tb, const QString &prefix, const QList<int> &places) {
            for (int place : places) {
                const QAction *a = action(tb, prefix + QString::number(place));
                QVERIFY2(a && !a->icon().isNull(), qPrintable(prefix + QString::number(place)));
            }
        };
        // Places 16 to 21 are left out because those are the sort keys, which show text.
        pictured(ctl(f).TbManten(), QStringLiteral("TbManten"), {1, 2, 3, 5, 6, 7, 8, 9, 11, 13, 14, 23, 24, 26, 27, 29, 34});
        pictured(ctl(f).TbGO(), QStringLiteral("TbGO"), {1, 2});
        pictured(ctl(f).TbSWResult(), QStringLiteral("TbSWResult"), {1});
        pictured(ctl(f).TbClas(), QStringLiteral("TbClas"), {1, 2, 3, 4, 5, 6, 7, 8, 9});
        // The display tab's view buttons stand in two rows.
        pictured(ctl(f).TbPanelLlist(), QStringLiteral("TbPanelLlist"), {1, 4, 5, 6, 7, 8, 9, 10, 11});
        // The second row is a toolbar of its own, looked up by object name. Its actions keep the
        // prefix of the first row and go on with the numbering, so the same helper serves both.
        pictured(f->findChild<QToolBar *>(QStringLiteral("TbPanelLlist2")), QStringLiteral("TbPanelLlist"), {13, 14, 16, 17, 30});
        QCOMPARE(action(ctl(f).TbManten(), QStringLiteral("TbManten16"))->text(), QStringLiteral("Nom"));
        // The classification tab's apparatus buttons show the six apparatus in their order.
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(action(ctl(f).TbClas(), QStringLiteral("TbClas%1").arg(k + 2))->icon().pixmap(32).toImage(),
                     common::apparatusIcon(k).pixmap(32).toImage());
    }

    void screenshot()
    {
        // The keys are stored before loading, so the picture has the chosen columns and opens on
        // the classification tab.
        setProfiles(QStringLiteral("ColCat=1;ColClu=1;ColDat=0;ColGru=0;Classificacions=True;PnClasTab=0"));
        st::CodisOrdreGim = QStringLiteral("1");
        auto f = obrir(fixture60);
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->Form_Activate();
        ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(0, 0));
        // Pending events are handled before grabbing, so that the picture shows the finished
        // layout.
        testsupport::processarPendents();
        const QPixmap shot = f->grab();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(env->path(QStringLiteral("form2.png"))));
        QVERIFY(f->close());
        // The same with the scoring desk ready (marks strip shown, placeholders for the desk).
        setProfiles(QStringLiteral("RegistreNotes=True"));
        // This window loads with what the first one stored on closing plus the register key, over
        // the file with judges.
        auto g = obrir(fixtureReady, true);
        QVERIFY(g);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        g->Form_Activate();
        testsupport::processarPendents();
        QVERIFY(g->grab().save(env->path(QStringLiteral("form2-desk.png"))));
        QVERIFY(g->close());
    }
};

TORVEL_TEST_CLASS(TstForm2)
#include "tst_form2.moc"
