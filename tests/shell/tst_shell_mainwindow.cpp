// The main window's commands: their states, the category selector, the ranking commands, the
// captions and the window arrangement.
#include <QtTest>

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/tooltips.h"
#include "common/ui/pictureicons.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "shelltest.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace st = common::state;
using common::Missatge;
using common::units::twipsToPixels;
using shell::CallerObrir;
using shell::MDIForm1;
using Result = shell::MDIForm1::ResultatObrir;

namespace {
// One row's expected enabled states, for menu commands and, in the fields named b plus a number,
// the toolbar button at that position. The rows fill it by position and every field is a bool, so
// moving or inserting a field shifts the values without a compile error: the struct, the column
// heading above the rows and the rows must change together.
struct Expected {
    bool imprimir, b20, exportar, b21, dades, b5, titol, ranquin, b14, classi, b19;
};
}  // namespace
// Lets Expected be a column of the test table. The macro specialises a Qt template, so it stands
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Expected)

class TestShellMainWindow : public QObject {
    Q_OBJECT

private:
    // Made once for the whole run, unlike the window and the dialogs: files written by one test
    // are still there for the next, so the tests use file names of their own.
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    // Rebuilt by init() for each test, so checked buttons and open windows do not carry over.
    std::unique_ptr<MDIForm1> w;
    // Not owned: the shell holds the registry handed to setRankingWindows. It dangles once that
    // registry is replaced, so whoever replaces it also resets this pointer.
    shelltest::FakeRankingWindows *fake = nullptr;

    // The path lies in the "files" folder, which initTestCase() creates; nothing here checks that
    // the file exists.
    QString file(const QString &name) const { return env->path(QStringLiteral("files/") + name); }
    // Looks the action up by object name. An unknown name gives null, and the tests dereference
    // the result directly, so a renamed action shows up as a crash, not as a failed comparison.
    QAction *action(const char *name) const { return w->findChild<QAction *>(QString::fromLatin1(name)); }

    void open(const QString &path)
    {
        // The answer has to be waiting before the command runs, because the command asks for its
        // file through the scripted dialogs.
        dialogs->backend.answerFile(path);
        // A failed comparison returns from this helper only: the test is marked as failed, but its
        // remaining lines still run, without the file they expected.
        QCOMPARE(w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir), Result::Obert);
    }

    // Every window the main window's commands open, as a window that does nothing.
    static void fillCommandHooks()
    {
        shell::Hooks &h = shell::hooks();
        // The list holds pointers to the hooks so that the assignment reaches the shell's own
        // table. Only empty hooks are filled, which keeps those already installed and makes it
        // harmless to call this again to restore the ones a test cleared.
        for (std::function<void()> *f : {&h.mostrarNovaCompeticio, &h.mostrarRegistre, &h.mostrarImpressio,
                                         &h.mostrarExportacio, &h.mostrarCompeticio, &h.mostrarDadesCompeticio,
                                         &h.mostrarConsulta})
            if (!*f)
                *f = [] {};
    }

    // Entries come in the order shown, so comparing the list also checks the sorting.
    QStringList selectorEntries() const
    {
        QStringList out;
        for (int i = 0; i < w->CbCateg()->count(); ++i)
            out << w->CbCateg()->itemText(i);
        return out;
    }

    // Each pair is a group and one of its member categories. The table is in the program's
    // General.mdb, not in a competition, so the rows outlive the test and affect the selector of
    // every file opened later; a test that fills it empties it again at its end.
    void setCategoryGroups(const QList<QPair<QString, QString>> &rows)
    {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        // Emptied first, so the table holds exactly the given rows and an empty list means no
        // groups at all.
        db.execute(QStringLiteral("delete from CategoriaGrup"));
        for (const auto &r : rows)
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values (?, ?, true)"), {r.first, r.second});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QDir().mkpath(env->path(QStringLiteral("files")));
        shell::installDefaultServices();
        // Runs after the default services, so that only the hooks they leave empty get a window
        // that does nothing.
        fillCommandHooks();
        setCategoryGroups({});
    }

    void init()
    {
        // Settings and shared state are put back before the window is built and loaded. Language 1
        // is written after the clearing, which would otherwise remove it.
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        shelltest::resetState();
        auto registry = std::make_unique<shelltest::FakeRankingWindows>();
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
        fake = registry.get();
        // Installed before the window loads: without ranking windows the ranking commands stay
        // disabled, as commandsOfMissingWindowsDisabled() checks.
        shell::setRankingWindows(std::move(registry));
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        w = std::make_unique<MDIForm1>();
        w->carregar();
    }

    void cleanup()
    {
        // The window goes first, while the registry and the scripted dialogs it works with still
        // exist. QtTest calls cleanup() after a failed test too, so the next one starts from the
        // same point.
        w.reset();
        shell::setRankingWindows(nullptr);
        fake = nullptr;
        dialogs.reset();
        // clubSelectionFollowsLanguage() leaves language 3 behind in this global.
        st::Idioma = 1;
    }

    // The states of the commands after each kind of opening.
    void commandStates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Expected>("e");
        //                                  impr  b20   expo  b21   dades b5    titol ranq  b14   class b19
        QTest::newRow("no file") << QString() << Expected{false, false, false, false, false, false, false, false, false, false, false};
        // Printing, the title and the options need only an open competition; exporting and the
        // rankings stay off while there are no participants.
        QTest::newRow("empty competition") << QStringLiteral("empty")
                                           << Expected{true, true, false, false, true, true, true, false, false, true, true};
        // Against the empty competition only exportar and b21 change: participants are enough to
        // export, even with no marks.
        QTest::newRow("no marks") << QStringLiteral("nomarks")
                                  << Expected{true, true, true, true, true, true, true, false, false, true, true};
        // Marks add ranquin and b14 to the row before.
        QTest::newRow("marks") << QStringLiteral("marks")
                               << Expected{true, true, true, true, true, true, true, true, true, true, true};
        // Differs from the empty competition only in dades and b5: a query's data cannot be
        // edited.
        QTest::newRow("empty query") << QStringLiteral("query")
                                     << Expected{true, true, false, false, false, false, true, false, false, true, true};
    }
    void commandStates()
    {
        QFETCH(QString, kind);
        QFETCH(Expected, e);
        // Used by the "nomarks" and "marks" kinds only; the other kinds make their file without
        // it.
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        spec.categories = 2;
        if (kind == QLatin1String("empty")) {
            shelltest::makeCompetition(file(QStringLiteral("state.mdb")), QStringLiteral("State"));
        } else if (kind == QLatin1String("nomarks")) {
            spec.withMarks = false;
            shelltest::makeFixture(file(QStringLiteral("state.mdb")), spec, QStringLiteral("State"));
        } else if (kind == QLatin1String("marks")) {
            shelltest::makeFixture(file(QStringLiteral("state.mdb")), spec, QStringLiteral("State"));
        } else if (kind == QLatin1String("query")) {
            shelltest::makeQuery(file(QStringLiteral("state.mdb")), QStringLiteral("State"));
        }
        // The "no file" row carries a null string, so nothing is opened and the window is checked
        // as init() left it.
        if (!kind.isEmpty())
            open(file(QStringLiteral("state.mdb")));
        // The bracketed part is the title given when the file was made, not the file name, which
        // is state.mdb.
        QCOMPARE(w->windowTitle(), kind.isEmpty() ? QStringLiteral("Torvel RG") : QStringLiteral("Torvel RG - [State]"));
        QCOMPARE(action("MnuFitxerImprimir")->isEnabled(), e.imprimir);
        QCOMPARE(w->boto(20)->isEnabled(), e.b20);
        QCOMPARE(action("MnuFitxerExportar")->isEnabled(), e.exportar);
        QCOMPARE(w->boto(21)->isEnabled(), e.b21);
        QCOMPARE(action("MnuEditarDades")->isEnabled(), e.dades);
        QCOMPARE(w->boto(5)->isEnabled(), e.b5);
        QCOMPARE(action("MnuEditarTitol")->isEnabled(), e.titol);
        QCOMPARE(action("MnuClassificacioRanquin")->isEnabled(), e.ranquin);
        QCOMPARE(w->boto(14)->isEnabled(), e.b14);
        QCOMPARE(action("MnuOpcionsClassi")->isEnabled(), e.classi);
        QCOMPARE(w->boto(19)->isEnabled(), e.b19);
        // The apparatus commands follow the marks of each apparatus (the fixture's individuals do
        // apparatus 1 to 4), the team command the all-around.
        const bool marks = kind == QLatin1String("marks");
        // Apparatus k has its button at position 6 + k, so apparatus 3 is button 9. Apparatus 5
        // and 6 stay disabled even in the file with marks, which shows that each command looks at
        // its own apparatus.
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(w->accioRanquing(k)->isEnabled(), marks && k <= 4);
            QCOMPARE(w->boto(6 + k)->isEnabled(), marks && k <= 4);
        }
        QCOMPARE(w->accioRanquing(shell::RanquingEquips)->isEnabled(), marks);
        QCOMPARE(w->boto(15)->isEnabled(), marks);
        // Always available.
        for (const char *name : {"MnuFitxerCrear", "MnuFitxerObrir", "MnuFitxerFitxer", "MnuFitxerPrefe",
                                 "MnuClassificacioConsul", "MnuOpcionsCascada", "MnuOpcionsIcono", "MnuFitxerSortir"})
            QVERIFY2(action(name)->isEnabled(), name);
        QCOMPARE(w->CbCateg()->isEnabled(), !kind.isEmpty());
    }

    void menuCaptionsAndShortcuts()
    {
        QCOMPARE(action("MnuClassificacioTerra")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(action("MnuClassificacioCaball")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(action("MnuClassificacioBarra")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(action("MnuEditarDades")->shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(action("MnuOpcionsClassi")->shortcut(), QKeySequence(Qt::Key_F4));
        // This message has no mnemonic mark of its own; the menu puts one in front. The same text
        // without it would fail here.
        QCOMPARE(action("MnuFitxerExportar")->text(), QLatin1Char('&') + Missatge(466));
        QCOMPARE(action("MnuClassificacioAnelles")->text(), Missatge(837));
        QCOMPARE(w->boto(9)->toolTip(), Missatge(837));
        QCOMPARE(w->boto(21)->toolTip(), QString());
        // Positions with no button: boto() returns null for them, so code that walks the positions
        // must skip these.
        for (int p : {4, 6, 13, 16, 18, 22})
            QCOMPARE(w->boto(p), nullptr);
    }

    // Commands whose windows this build does not hold are disabled whatever the file allows, and
    // become usable once their window's hook is filled (ranking commands once ranking windows are
    // installed).
    void commandsOfMissingWindowsDisabled()
    {
        shell::Hooks &h = shell::hooks();
        // Cleared before the window is rebuilt, because the one made by init() was loaded with
        // every hook filled.
        h.mostrarExportacio = nullptr;
        h.mostrarConsulta = nullptr;
        w.reset();
        shell::setRankingWindows(nullptr);
        fake = nullptr;
        w = std::make_unique<MDIForm1>();
        w->carregar();
        // QVERIFY returns from the test when it fails, so the hooks are restored by a guard;
        // otherwise the tests that follow would run with them empty.
        auto restore = qScopeGuard([] { fillCommandHooks(); });
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        spec.categories = 2;
        shelltest::makeFixture(file(QStringLiteral("missing.mdb")), spec, QStringLiteral("State"));
        open(file(QStringLiteral("missing.mdb")));
        // The print hook is still filled: this shows that the file itself allows commands, and
        // that those below are off for want of a window.
        QVERIFY(action("MnuFitxerImprimir")->isEnabled());
        QVERIFY(!action("MnuFitxerExportar")->isEnabled());
        QVERIFY(!w->boto(21)->isEnabled());
        QVERIFY(!action("MnuClassificacioConsul")->isEnabled());
        QVERIFY(!w->boto(17)->isEnabled());
        // The rope ranking and the others: no ranking window to open.
        for (int k = 1; k <= 8; ++k) {
            QVERIFY(!w->accioRanquing(k)->isEnabled());
            // posicioBoto() gives the toolbar position of ranking k; the fixed offset of 6 serves
            // only the six apparatus.
            QVERIFY(!w->boto(w->posicioBoto(k))->isEnabled());
        }
        QVERIFY(!action("MnuOpcionsClassi")->isEnabled());
        QVERIFY(!w->boto(19)->isEnabled());
        // The windows land: the next enabling takes.
        fillCommandHooks();
        auto registry = std::make_unique<shelltest::FakeRankingWindows>();
        fake = registry.get();
        shell::setRankingWindows(std::move(registry));
        // Filling hooks does not touch the commands by itself. This call works out their states
        // again for the file already open, with no need to reopen it or rebuild the window.
        w->ControlRegistresBtnMnuInsert();
        QVERIFY(action("MnuFitxerExportar")->isEnabled());
        QVERIFY(w->boto(21)->isEnabled());
        QVERIFY(w->accioRanquing(1)->isEnabled());
        QVERIFY(w->boto(w->posicioBoto(1))->isEnabled());
        QVERIFY(action("MnuOpcionsClassi")->isEnabled());
    }

    // Tooltips taken from menu captions show no mnemonic mark ("&New Competition"); a doubled mark
    // stays one "&".
    void tooltipsWithoutMnemonics()
    {
        // Single marks vanish, including the one at the end with no letter after it, and the
        // doubled one leaves a single "&".
        QCOMPARE(common::senseMnemonics(QStringLiteral("&Nova && Obrir&")), QStringLiteral("Nova & Obrir"));
        common::installTooltipFilter();
        // Sets the captions again, now that the filter is installed, so the tooltips checked below
        // have passed through it.
        w->MDIStrings();
        // Keeps the next comparison meaningful: with no mark in the message, it would hold even if
        // nothing were removed.
        QVERIFY(Missatge(1).contains(QLatin1Char('&')));
        QCOMPARE(w->boto(1)->toolTip(), common::senseMnemonics(Missatge(1)));
        // A tooltip set directly on the button, not through MDIStrings(), must be stripped as
        // well.
        w->boto(9)->setToolTip(QStringLiteral("A && &B"));
        QCOMPARE(w->boto(9)->toolTip(), QStringLiteral("A & B"));
    }

    // Every toolbar button shows its own shipped picture; the image list holds the apparatus at
    // 1-4, 8 and 9 and the two drag pictures at 5 and 6.
    void toolbarAndImageListPictures()
    {
        QList<QImage> own;  // the buttons other than the six apparatus
        // These are the positions that hold a button; those left out are the ones for which boto()
        // returns null.
        for (int p : {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 14, 15, 17, 19, 20, 21, 23}) {
            const QImage img = w->boto(p)->icon().pixmap(24).toImage();
            QVERIFY2(!img.isNull(), qPrintable(QString::number(p)));
            // The apparatus buttons, 7 to 12, are left out of the search for duplicates; the first
            // and last of them are compared below with the apparatus pictures themselves.
            if (p < 7 || p > 12) {
                QVERIFY2(!own.contains(img), qPrintable(QString::number(p)));
                own.append(img);
            }
        }
        QCOMPARE(w->boto(7)->icon().pixmap(24).toImage(), common::apparatusIcon(1).pixmap(24).toImage());
        QCOMPARE(w->boto(12)->icon().pixmap(24).toImage(), common::apparatusIcon(6).pixmap(24).toImage());
        // Indexed by position in the image list, giving the apparatus number or 0 for none:
        // position 8 holds apparatus 5 and position 9 apparatus 6. Entry 0 is only filler, as
        // positions start at 1.
        const int aparells[10] = {0, 1, 2, 3, 4, 0, 0, 0, 5, 6};
        for (int i = 1; i <= 9; ++i) {
            // Position 7 is the one gap in the list. Positions 5 and 6 must hold a picture, though
            // which one is not compared.
            QCOMPARE(w->ImIcon(i).isNull(), i == 7);
            if (aparells[i])
                QCOMPARE(w->ImIcon(i).pixmap(128).toImage(), common::apparatusPixmap(aparells[i]).toImage());
        }
    }

    void categorySelector()
    {
        // Three cases: "Promeses" has both members in the file; "Sola" has only one of its two
        // there and must not be offered; "alevins" writes "categoria 3" in lower case and must
        // still match.
        setCategoryGroups({{QStringLiteral("Promeses"), QStringLiteral("Categoria 2")},
                           {QStringLiteral("Promeses"), QStringLiteral("Categoria 3")},
                           {QStringLiteral("Sola"), QStringLiteral("Categoria 2")},
                           {QStringLiteral("Sola"), QStringLiteral("Altra")},
                           {QStringLiteral("alevins"), QString::fromUtf8("Aleví d'Or")},
                           {QStringLiteral("alevins"), QStringLiteral("categoria 3")}});
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        spec.categories = 3;
        shelltest::makeFixture(file(QStringLiteral("cats.mdb")), spec, QStringLiteral("Cats"));
        open(file(QStringLiteral("cats.mdb")));
        // The entry for all comes first, then the groups in capitals, then the file's own
        // categories, each part sorted.
        const QStringList expected{Missatge(9), QStringLiteral("ALEVINS"), QStringLiteral("PROMESES"),
                                   QString::fromUtf8("Aleví d'Or"), QStringLiteral("Categoria 2"), QStringLiteral("Categoria 3")};
        QCOMPARE(selectorEntries(), expected);
        QCOMPARE(w->CbCateg()->currentIndex(), 0);
        QCOMPARE(st::CategoriaSeleccio, Missatge(9));
        QCOMPARE(w->NumGimnastesSeleccio, 12);

        // Per-category ranking with "(Totes)" selected: the first entry after it is taken.
        shelltest::setDades(file(QStringLiteral("cats.mdb")), QStringLiteral("RanquinCat"), true);
        // Another competition is opened in between, so that opening cats.mdb again reads the
        // changed setting afresh.
        shelltest::makeCompetition(file(QStringLiteral("other.mdb")), QStringLiteral("Other"));
        open(file(QStringLiteral("other.mdb")));
        // Puts the selection back on all, the one value that a ranking by category cannot keep;
        // opening the file has to move it to the next entry.
        st::CategoriaSeleccio = Missatge(9);
        open(file(QStringLiteral("cats.mdb")));
        QCOMPARE(w->CbCateg()->currentIndex(), 1);
        QCOMPARE(st::CategoriaSeleccio, QStringLiteral("ALEVINS"));
        // Twelve participants over three categories make 4 in each, and the group has two members:
        // 8. If the lower-case member were not matched, the count would fall short.
        QCOMPARE(w->NumGimnastesSeleccio, 8);  // the members' participants
        setCategoryGroups({});
    }

    // The category selector and the count of the selection over a category index of gim that lost
    // entries after the file was opened: a category whose members' entries it lost, or one member
    // of the category chosen: the selector and the count are the sound file's.
    void categorySelectorOverADamagedIndex()
    {
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        spec.categories = 3;
        shelltest::makeFixture(file(QStringLiteral("catsdany.mdb")), spec, QStringLiteral("Cats"));
        open(file(QStringLiteral("catsdany.mdb")));
        // Reloads the selector, chooses one category and returns the entries with the count
        // appended last, so a single comparison covers both. The entries are read before the
        // choice is made.
        const auto estat = [&] {
            w->CarregarCategories();
            QStringList out = selectorEntries();
            w->CbCateg()->setCurrentIndex(w->CbCateg()->findText(QStringLiteral("Categoria 2")));
            // The selector's handler is called directly after the index is set, and the count is
            // read once it has run.
            w->clicSelectorCategoria();
            return out << QString::number(w->NumGimnastesSeleccio);
        };
        const QStringList sa = estat();
        // Makes sure the sound state has something to lose; two equally empty results would also
        // compare equal.
        QVERIFY(sa.contains(QStringLiteral("Categoria 3")));
        QVERIFY(sa.last().toInt() > 0);
        // Found while the index is still whole: afterwards, a search by category could itself go
        // through the missing entries.
        const QString minim = store::Database::open(st::NomBaseDades)
                                  .scalar(QStringLiteral("select min(Dorsal) from gim where Categoria = 'Categoria 2'"))
                                  .toString();
        // Takes out every index entry of Categoria 3 and a single one of Categoria 2. Code that
        // trusted the index would drop Categoria 3 from the selector and count one participant too
        // few in Categoria 2.
        testsupport::treureEntradesIndex(st::NomBaseDades, QStringLiteral("gim_Categoria"),
                                         QStringLiteral("Categoria = 'Categoria 3' or Dorsal = ") + minim);
        QCOMPARE(estat(), sa);
    }

    void emptyCategoryWidensClub()
    {
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.clubs = 1;
        shelltest::makeFixture(file(QStringLiteral("club.mdb")), spec, QStringLiteral("Club"));
        open(file(QStringLiteral("club.mdb")));
        // A club with no participants, so any category combined with it selects nobody.
        st::ClubSeleccio = QStringLiteral("Nobody's club");
        // With no groups defined, entry 0 is all and the categories follow, so 2 is the second
        // category.
        w->CbCateg()->setCurrentIndex(2);
        w->clicSelectorCategoria();
        QCOMPARE(st::ClubSeleccio, Missatge(10));
        // Six individuals over two categories give 3, which can only be counted once the club has
        // been widened to all.
        QCOMPARE(w->NumGimnastesSeleccio, 3);
    }

    // The ranking commands open and close the windows through the registry.
    void rankingCommands()
    {
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        shelltest::makeFixture(file(QStringLiteral("rank.mdb")), spec, QStringLiteral("Rank"));
        open(file(QStringLiteral("rank.mdb")));

        // Button 9 is apparatus 3. The first click opens its window and the second closes it, with
        // the menu entry and the button checked and released together.
        w->boto(9)->click();
        QCOMPARE(fake->opened, QList<int>{3});
        QCOMPARE(fake->aparellAlObrir, 3);
        QVERIFY(action("MnuClassificacioAnelles")->isChecked());
        QVERIFY(w->boto(9)->isChecked());
        w->boto(9)->click();
        QCOMPARE(fake->closed, QList<int>{3});
        QVERIFY(!action("MnuClassificacioAnelles")->isChecked());
        QVERIFY(!w->boto(9)->isChecked());

        // The same link from the other side: triggering the menu entry also checks the button.
        action("MnuClassificacioTerra")->trigger();
        QVERIFY(w->boto(7)->isChecked());
        QVERIFY(action("MnuClassificacioTerra")->isChecked());
        QVERIFY(fake->isOpen(1));
        action("MnuClassificacioRanquin")->trigger();
        QVERIFY(w->boto(14)->isChecked());
        QVERIFY(fake->isOpen(shell::RanquingIndividual));

        // A window closed by its own close box releases its button.
        fake->close(1);
        // The window was closed through the registry, not by the command, so the release has to
        // come from the registry's notice to the main window.
        QVERIFY(!w->boto(7)->isChecked());
        QVERIFY(!action("MnuClassificacioTerra")->isChecked());

        // Choosing another entry of the selector reloads the open windows.
        w->boto(7)->click();
        // Forgets the reloads noted so far, so that the size below counts only those of this
        // choice: the apparatus 1 window, just reopened, and the individual ranking.
        fake->refreshed.clear();
        w->clicSelectorCategoria();
        QCOMPARE(fake->refreshed.size(), 2);
        QVERIFY(fake->refreshed.contains(qMakePair(1, false)));

        // A file without marks disables the commands and closes their windows.
        testsupport::FixtureSpec none = spec;
        // Only the copy loses its marks. Both ranking windows are still open when this file is
        // opened, and opening it has to close them.
        none.withMarks = false;
        shelltest::makeFixture(file(QStringLiteral("nomarks.mdb")), none, QStringLiteral("No marks"));
        open(file(QStringLiteral("nomarks.mdb")));
        QVERIFY(fake->open_.isEmpty());
        QVERIFY(!w->boto(7)->isChecked());
        QVERIFY(!w->boto(14)->isChecked());
        QVERIFY(!action("MnuClassificacioRanquin")->isChecked());

        // TancarFormularis closes every ranking window and the options window.
        open(file(QStringLiteral("rank.mdb")));
        // Button 8 opens apparatus 2 and button 15 the team ranking, so there are two ranking
        // windows and the options window to close.
        w->boto(8)->click();
        w->boto(15)->click();
        w->ordreOpcionsClassificacio();
        QVERIFY(fake->options);
        w->TancarFormularis();
        QVERIFY(fake->open_.isEmpty());
        QVERIFY(!fake->options);
        QVERIFY(!w->boto(15)->isChecked());
    }

    void shortcutOpensRopeRanking()
    {
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        shelltest::makeFixture(file(QStringLiteral("keys.mdb")), spec, QStringLiteral("Keys"));
        open(file(QStringLiteral("keys.mdb")));
        w->show();
        w->activateWindow();
        // Shortcuts reach only an active window, and activation is up to the window system, so the
        // test waits for it before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(fake->isOpen(1));
        // The shortcut toggles as the button does: the second press closes the window.
        QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(!fake->isOpen(1));
    }

    // The switch between individuals and groups.
    void individualGroupSwitch()
    {
        testsupport::FixtureSpec mixed;
        mixed.individuals = 6;
        mixed.groups = 3;
        shelltest::makeFixture(file(QStringLiteral("mixed.mdb")), mixed, QStringLiteral("Mixed"));
        open(file(QStringLiteral("mixed.mdb")));
        // The caption is padded with six spaces on each side, so the comparisons include them.
        const QString blanks(6, QLatin1Char(' '));
        QVERIFY(w->TbClasButton()->isEnabled());
        QCOMPARE(w->TbClasButton()->text(), blanks + Missatge(113).toUpper() + blanks);
        // With both kinds in the file, only the kind being shown is counted: 6 individuals now, 3
        // groups after the click.
        QCOMPARE(w->NumGimnastesSeleccio, 6);
        QVERIFY(w->accioRanquing(shell::RanquingEquips)->isEnabled());
        w->TbClasButton()->click();
        QCOMPARE(st::ModeConjunts, 1);
        QCOMPARE(w->TbClasButton()->text(), blanks + Missatge(981).toUpper() + blanks);
        QCOMPARE(w->NumGimnastesSeleccio, 3);
        // Groups have no team ranking, so the command goes off although the file has marks.
        QVERIFY(!w->accioRanquing(shell::RanquingEquips)->isEnabled());

        testsupport::FixtureSpec groups;
        groups.individuals = 0;
        groups.groups = 4;
        shelltest::makeFixture(file(QStringLiteral("groups.mdb")), groups, QStringLiteral("Groups"));
        // The click above left the mode at 1. Back at 0, the check below proves that opening a
        // file with groups only sets it.
        st::ModeConjunts = 0;
        open(file(QStringLiteral("groups.mdb")));
        QVERIFY(!w->TbClasButton()->isEnabled());
        QCOMPARE(st::ModeConjunts, 1);
        QCOMPARE(w->TbClasButton()->text(), blanks + Missatge(981).toUpper() + blanks);
    }

    // The none group of the open competition follows the language.
    void noneGroupTranslated_data()
    {
        QTest::addColumn<QStringList>("before");
        // The name in another language must be replaced, not joined by a second one: two rows
        // before, two after.
        QTest::newRow("portuguese") << QStringList{QStringLiteral("(Nenhum)"), QStringLiteral("Grup A")};
        QTest::newRow("missing") << QStringList{QStringLiteral("Grup A")};
        // Already in the current language: it must stay a single row.
        QTest::newRow("already") << QStringList{QStringLiteral("(cap)")};
    }
    void noneGroupTranslated()
    {
        QFETCH(QStringList, before);
        const QString path = file(QStringLiteral("groups-none.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Grups"));
        {
            // The inner block ends this connection before the main window opens the same file.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from Grups"));
            for (const QString &g : before)
                db.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {g});
        }
        open(path);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Grups where Grup = ?"), {Missatge(8)}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Grups where Grup = '(Nenhum)'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Grups")).toInt(), before.contains(QStringLiteral("Grup A")) ? 2 : 1);
    }

    void clubSelectionFollowsLanguage_data()
    {
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("after");
        // The word for all clubs is recognised in a language other than the current one and
        // rewritten in the new one.
        QTest::newRow("spanish all") << QStringLiteral("(Todos)") << QStringLiteral("(All)");
        // An empty selection counts as all clubs.
        QTest::newRow("empty") << QString() << QStringLiteral("(All)");
        // The name of a real club is data and must survive the change of language.
        QTest::newRow("real club") << QStringLiteral("Club Esportiu") << QStringLiteral("Club Esportiu");
    }
    void clubSelectionFollowsLanguage()
    {
        QFETCH(QString, club);
        QFETCH(QString, after);
        st::ClubSeleccio = club;
        // Changing the number alone alters no text; MDIStrings() below applies it to the captions
        // and the stored selections.
        st::Idioma = 3;
        w->MDIStrings();
        QCOMPARE(st::ClubSeleccio, after);
        QCOMPARE(st::TextCap, Missatge(8, 3));
        QCOMPARE(action("MnuFitxerObrir")->text(), Missatge(2, 3));
    }

    void cascade()
    {
        w->resize(1200, 900);
        w->show();
        QList<QMdiSubWindow *> windows;
        for (int i = 0; i < 3; ++i) {
            QMdiSubWindow *sub = w->mdiArea()->addSubWindow(new QWidget);
            sub->resize(200, 150);
            // Placed from right to left, so that the expected order can come only from the order
            // of creation and not from where the windows stood.
            sub->move(300 - 50 * i, 200);
            sub->show();
            windows << sub;
        }
        w->ordreCascada();
        QCOMPARE(windows[0]->pos(), QPoint(0, 0));
        QCOMPARE(windows[1]->pos(), QPoint(twipsToPixels(500), twipsToPixels(500)));
        // Each window moves 500 twips further, converted from the total: at 15 twips to the pixel,
        // 500 is 33.3 and 1000 is 66.7, so doubling the rounded step could miss by a pixel.
        QCOMPARE(windows[2]->pos(), QPoint(twipsToPixels(1000), twipsToPixels(1000)));
        QCOMPARE(w->mdiArea()->activeSubWindow(), windows[2]);
    }

    void topBarLayout()
    {
        w->show();
        const int gim = w->TbGim()->sizeHint().width();
        const int clas = w->TbClas()->sizeHint().width();
        const int cb = w->CbCateg()->sizeHint().width();
        // The width at which the three parts fit with their gaps and the right margin; above it
        // the selector is aligned to the right, below it the parts are packed from the left.
        const int needed = gim + twipsToPixels(100) + clas + twipsToPixels(120) + cb + twipsToPixels(400);
        w->PnBar()->resize(needed + 200, w->PnBar()->height());
        w->distribuirBarra();
        // With 200 pixels to spare, the slack falls between the first toolbar and the second; the
        // selector keeps its 400 twips from the right end.
        QCOMPARE(w->CbCateg()->x() + cb, needed + 200 - twipsToPixels(400));
        QCOMPARE(w->TbClas()->x() + clas, w->CbCateg()->x() - twipsToPixels(120));
        w->PnBar()->resize(needed - 50, w->PnBar()->height());
        w->distribuirBarra();
        QCOMPARE(w->TbClas()->x(), gim + twipsToPixels(100));
        // When packed from the left, the gap before the selector is 200 twips, not the 120 used
        // when aligned to the right.
        QCOMPARE(w->CbCateg()->x(), w->TbClas()->x() + clas + twipsToPixels(200));
    }
};

TORVEL_TEST_CLASS(TestShellMainWindow)
#include "tst_shell_mainwindow.moc"
