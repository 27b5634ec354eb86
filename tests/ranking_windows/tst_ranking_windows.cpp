// The ranking windows in the running program: the main window's ranking commands open them over
// the real wiring, an exercise accepted at the desk reaches an open all-around window on its
// timer, and the frame (close picture, toolbar, grid command areas, position keys) works by its
// widgets.
#include <QStyle>
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QSettings>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "common/filtreseleccio.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "printing/ui/form19.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "ranking_windows/equips.h"
#include "ranking_windows/posicions.h"
#include "ranking_windows/ui/finestres.h"
#include "ranking_windows/ui/form16.h"
#include "ranking_windows/ui/form3.h"
#include "ranking_windows/ui/form4.h"
#include "ranking_windows/ui/tabclassificacio.h"
#include "scoring/ui/deskwidget.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

namespace st = common::state;
using namespace ranking_windows::ui;
using common::units::twipsToPixels;

// The slots run in the order they are declared and share the environment, the competition built at
// the start and the st:: globals. A slot that opens another competition sets st::NomBaseDades back
// to path before it ends, so the next one starts from the common file. Windows are reached through
// the registry of open ranking windows or built directly on the stack, and their contents are read
// through their models.
class TstRankingWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;
    // The competition shared by the slots. The first test scores bib 11 and gives bib 14 a total
    // in it, so a later slot cannot count on the three totals set in initTestCase.
    QString path;

    // Dereferences the registry pointer without a check, so it can be used only after the
    // program's wiring has set that pointer.
    static Finestres &registre() { return *finestres(); }
    static QString cela(FinestraRanquing *w, int row, int col)
    {
        // Reads the display text through the model, so the row need not be scrolled into view. An
        // index the model does not have gives an empty string, which then fails the comparison
        // instead of crashing.
        return w->Grid->model()->index(row, col).data().toString();
    }
    static void clicGrid(FinestraRanquing *w, int row, int xTwips)
    {
        // The rectangle of column 0 serves just for the row's vertical centre. The horizontal
        // place comes from the caller in twips, because the command areas are laid out by distance
        // from the left edge and not by column.
        const QRect r = w->Grid->visualRect(w->Grid->model()->index(row, 0));
        const QPoint p(twipsToPixels(xTwips), r.center().y());
        // The click is sent to the viewport because that is the widget of an item view that
        // receives mouse events, and visualRect gives its result in viewport coordinates.
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, p);
    }

    // The competition window will open on a file with its classification tab hidden and the
    // program's selection at every category and club.
    static void obrirSenseSeleccio(const QString &fitxer)
    {
        // Written before the caller opens the window. The setting is the text "False", not a
        // number.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("False"));
        st::NomBaseDades = fitxer;
        // The values for every category and every club are texts from the message table, so they
        // belong to the language in force when they are read here.
        st::CategoriaSeleccio = common::Missatge(9);
        st::ClubSeleccio = common::Missatge(10);
        st::ModeConjunts = 0;
        st::FiltreSeleccio = common::FiltreSeleccio::base();
    }

private slots:
    void initTestCase()
    {
        // Built before anything else in the slot, since the path of the competition comes from
        // this environment.
        env = testsupport::programaCablejat(3);
        path = env->path(QStringLiteral("Ranking.mdb"));
        // Six gymnasts without marks: the three updated below are then the ones with a total, so a
        // ranking has exactly three rows until a test adds another.
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 1;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        testsupport::addJudgesPanel(db);
        // Marks are stored as text padded to a fixed width, so that text order agrees with numeric
        // order. The two rankings differ on purpose: by total the bibs run 13, 10, 12, by rope 12,
        // 10, 13, so a window showing the wrong one is noticed.
        const struct { int dorsal; const char *total; const char *corda; } rows[] = {
            {10, " 20.000", "09.000"}, {12, " 17.750", "12.000"}, {13, " 21.100", "08.500"}};
        for (const auto &r : rows)
            db.execute(QStringLiteral("update gim set Total = ?, Corda = ? where Dorsal = ?"),
                       {QString::fromLatin1(r.total), QString::fromLatin1(r.corda), r.dorsal});
    }

    // The main window's command opens the all-around window; an exercise accepted at the desk in the
    // competition window shows in it within its refresh interval, without another command.
    void acceptedExerciseReachesTheOpenWindow()
    {
        // Both settings are written before the window opens, since they decide whether its timer
        // runs. The interval is in seconds: "1" becomes the 1000 ms checked below.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        // The main window's first activation (when the competition window closes) keeps the
        // automatic refresh and skips the organisation profile.
        dialogs->answerButton(QMessageBox::Ok);
        shell::hooks().mostrarMeuEquip = [] {};
        shell::MDIForm1 w;
        w.carregar();
        w.obrirCami(path);
        // Opening the competition in the main window is what sets the global file name. The
        // competition window opened later without a path works on the same file through it.
        QCOMPARE(st::NomBaseDades, path);
        w.menuRanquing(shell::RanquingIndividual);
        // The registry is keyed by ranking: the apparatus number, such as 1 for rope, or one of
        // the shell's constants for the all-around and team windows.
        QVERIFY(registre().isOpen(shell::RanquingIndividual));
        auto *f4 = qobject_cast<Form4 *>(registre().finestraOberta(shell::RanquingIndividual));
        QVERIFY(f4);
        // The ranking window has to be inside the main window's MDI area, because the drag, the
        // active child and the stored position checked later all depend on its subwindow.
        QVERIFY(w.mdiArea()->isAncestorOf(f4));
        QCOMPARE(f4->Timer.interval(), 1000);
        QVERIFY(f4->Timer.isActive());
        QCOMPARE(f4->Grid->model()->rowCount(), 3);
        QCOMPARE(cela(f4, 0, 0), QStringLiteral(" 1.-"));
        // Bib 13 leads with 21.100. Column 11 is the distance to the leader: 20.000 - 21.100 gives
        // -1.100 for the second row and 17.750 - 21.100 gives -3.350 for the third.
        QCOMPARE(cela(f4, 0, 10), QStringLiteral(" 21.100"));
        QCOMPARE(cela(f4, 1, 11), QStringLiteral("-1.100"));
        QCOMPARE(cela(f4, 2, 11), QStringLiteral("-3.350"));
        QCOMPARE(f4->LbClas->text(), common::Missatge(113) + QLatin1Char(' ') + common::Missatge(69) + QStringLiteral(" - ") +
                                         common::Missatge(118));

        // The desk accepts bib 11 on its first apparatus.
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        // The entry below is typed into whatever widget has the keyboard focus, so the window must
        // be active first; otherwise focusWidget() could be null or belong to another window.
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        // The window hands out its desk through an interface. The cast reaches the adapter behind
        // it, whose widget holds the real entry boxes.
        auto *adapter = dynamic_cast<competition_window::DeskAdapter *>(&f->desk());
        QVERIFY(adapter);
        scoring::DeskWidget *d = adapter->widget();
        // Set before the first mark is typed, so the whole entry runs with this switch off.
        d->v().ConvertDeduccio = false;
        d->TxNum()->setFocus();
        // The old contents are selected so that the typed bib replaces them instead of being added
        // to them.
        d->TxNum()->selectAll();
        QTest::keyClicks(d->TxNum(), QStringLiteral("11"));
        QTest::keyClick(d->TxNum(), Qt::Key_Return);
        // Return in the bib box loads the exercise and moves the focus on, which is why the next
        // keys go to the focused widget and not to a named box.
        QCOMPARE(d->desk().exercici().num, 11);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9,5"));
        // Return moves from box to box until the mark box has the focus, and the second value is
        // typed on passing box E 2. The walk is driven by focus because the number of boxes in
        // between is not fixed here; the limit of 14 steps keeps a stuck focus from looping
        // forever.
        for (int step = 0; step < 14 && QApplication::focusWidget() != d->caixa({scoring::Caixa::Nota, 0}); ++step) {
            if (QApplication::focusWidget() == d->caixa({scoring::Caixa::E, 2}))
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Return on the mark box accepts the exercise. The 9,5 and the 8 add up to the 17.500 that
        // the rope window shows later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        {
            // A separate handle reads what the desk has really written to the file, and the scope
            // ends it before the wait for the refresh begins.
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("select Control from Rot where Num = 11 and Aparell = 1")).toInt(), 1);
        }
        // Within the refresh interval the window lists bib 11 with its total.
        QTRY_COMPARE_WITH_TIMEOUT(f4->Grid->model()->rowCount(), 4, 3000);
        QString total11;
        {
            store::Database db = store::Database::open(path);
            total11 = db.scalar(QStringLiteral("select Total from gim where Dorsal = 11")).toString();
        }
        bool llistat = false;
        // The place of bib 11 depends on its total, so it is looked up by the bib in column 2. The
        // stored total goes through the window's own formatting before it is compared, because the
        // cell does not have to show the raw text.
        for (int r = 0; r < 4; ++r)
            if (cela(f4, r, 2) == QLatin1String("11"))
                llistat = cela(f4, r, 10) == ranking_windows::textTotalIndividual(total11);
        QVERIFY2(llistat, qPrintable(total11));
        f->close();
        // The QPointer turns null when the window is deleted, so this waits for its destruction
        // and not merely for it to be hidden. The main window becomes active again after that.
        QTRY_VERIFY(!f);

        // The grid's differential area makes a row the reference: its differential reads 0 and the
        // first row's the distance to it; the stored click position is cleared.
        f4->Grid->setCurrentIndex(f4->Grid->model()->index(2, 0));
        // At 9000 twips the click falls in the differential area. The same row has been made
        // current first, so current row and clicked row agree.
        clicGrid(f4, 2, 9000);
        // Polled because the command may run from the event loop after the click has returned.
        QTRY_COMPARE(cela(f4, 2, 11), QStringLiteral("0"));
        QCOMPARE(f4->posicioClic(), 0);
        // The chosen reference is kept as state of the window, apart from the row now selected.
        QVERIFY(f4->referencia().triada);
        // A click outside the command areas does nothing.
        const QString abans = cela(f4, 0, 11);
        // The click is on another row than the reference. If 100 twips counted as a command area,
        // the reference would move to row 1 and the first row's differential would change.
        clicGrid(f4, 1, 100);
        // Pending events are handled before comparing; a command that was merely queued would
        // otherwise go unnoticed.
        testsupport::processarPendents();
        QCOMPARE(cela(f4, 0, 11), abans);

        // Dragging the header strip moves the window inside the main window.
        {
            // Inside an MDI area the ranking window's parent is its subwindow. That is the widget
            // that moves, while the ranking window keeps its place within it.
            QWidget *marc = f4->parentWidget();
            const QPoint abans = marc->pos();
            const QPoint local(20, f4->FrPanel->height() / 2);
            const QPoint global = f4->FrPanel->mapToGlobal(local);
            // The three events are built by hand to control both the local and the global position
            // and the held button. The move reports no changed button but the left one held, as in
            // a real drag. sendEvent delivers them at once, so the new position can be compared
            // without waiting.
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f4->FrPanel, &press);
            QMouseEvent move(QEvent::MouseMove, local + QPoint(30, 15), global + QPoint(30, 15), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(f4->FrPanel, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(30, 15), global + QPoint(30, 15), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f4->FrPanel, &release);
            // The subwindow follows the pointer's displacement exactly: 30 pixels right and 15
            // down, wherever it stood before.
            QCOMPARE(marc->pos(), abans + QPoint(30, 15));
        }

        // The value button shows ranks, then marks again.
        const QString marca = cela(f4, 0, 4);
        f4->boto(2)->trigger();
        // The view mode goes from 0 to 1 and back to 0 with the same button, and the caption's
        // last part changes with it, from message 118 to 119.
        QCOMPARE(f4->VistaAparells, 1);
        QVERIFY(f4->LbClas->text().endsWith(common::Missatge(119)));
        f4->boto(2)->trigger();
        QCOMPARE(f4->VistaAparells, 0);
        QCOMPARE(cela(f4, 0, 4), marca);

        // The apparatus window of rope: marks without a leading zero, its own position keys.
        w.menuRanquing(1);
        auto *f3 = qobject_cast<Form3 *>(registre().finestraOberta(1));
        QVERIFY(f3);
        QCOMPARE(f3->Lbapa3->text(), common::Missatge(65));
        // The order is by the rope mark and not by the total: 17.500 for bib 11, then the 12.000
        // of bib 12, who has the lowest of the three totals set at the start.
        QCOMPARE(cela(f3, 0, 5), QStringLiteral("17.500"));  // bib 11 just scored
        QCOMPARE(cela(f3, 1, 5), QStringLiteral("12.000"));
        QVERIFY(cela(f3, 0, 1).size() > 0);
        // Only the main window's active child is requeried by its timer.
        QCOMPARE(w.mdiArea()->currentSubWindow(), f3->parentWidget());
        {
            store::Database db = store::Database::open(path);
            // Bib 14 had no total, so a requery would list a fifth gymnast. That makes the
            // unchanged count below proof that no query was made.
            db.execute(QStringLiteral("update gim set Total = ' 30.000' where Dorsal = 14"));
        }
        // The timer's handler is called directly, which tests the inactive window at once instead
        // of waiting to see that nothing happens.
        f4->Timer_Timer();
        QCOMPARE(f4->Grid->model()->rowCount(), 4);

        // Closing by the close picture and by the main window's command write the position keys and
        // release the main window's commands.
        f3->parentWidget()->move(twipsToPixels(1440), twipsToPixels(720));
        QTest::mouseClick(f3->Image1, Qt::LeftButton);
        QTRY_VERIFY(!registre().isOpen(1));
        // The position is stored in twips, not pixels, under keys of this apparatus: the vertical
        // place in TopCorda and the horizontal one in LeftCorda.
        QCOMPARE(common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("TopCorda")).toDouble(), 720.0);
        QCOMPARE(common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("LeftCorda")).toDouble(), 1440.0);
        QVERIFY(!w.accioRanquing(1)->isChecked());
        f4->parentWidget()->move(twipsToPixels(2880), 0);
        // The ranking command is a switch: given for a window that is already open, it closes it.
        // The move just before gives the stored left position a value that can be recognised.
        w.menuRanquing(shell::RanquingIndividual);
        QTRY_VERIFY(!registre().isOpen(shell::RanquingIndividual));
        QCOMPARE(common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("ClasIndiLeft")).toDouble(), 2880.0);
        // Opened again at the stored place.
        w.menuRanquing(1);
        // The pointer is fetched again because the earlier apparatus window was closed and a new
        // one has been created.
        f3 = qobject_cast<Form3 *>(registre().finestraOberta(1));
        QVERIFY(f3);
        QCOMPARE(f3->parentWidget()->pos(), QPoint(twipsToPixels(1440), twipsToPixels(720)));
        // Toolbar command 7 is another way to close the apparatus window, and it too must take it
        // out of the registry.
        f3->boto(7)->trigger();
        QTRY_VERIFY(!registre().isOpen(1));
    }

    // The competition window's classification tab: the views and their captions, the individuals /
    // groups switch, the category box (a category with an apostrophe), and the row of the
    // participant just scored.
    void classificationTab()
    {
        // A file of its own, since this test needs groups, two categories and clubs that the
        // common competition does not have.
        const QString tab = env->path(QStringLiteral("Tab.mdb"));
        testsupport::FixtureSpec spec;
        // The individuals take bibs 10 to 15 and the group comes next as 16, which is how the
        // group view is recognised below.
        spec.individuals = 6;
        spec.groups = 1;
        spec.categories = 2;
        spec.clubs = 2;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(tab, spec);
        QString categoria10;
        {
            store::Database db = store::Database::open(tab);
            testsupport::addJudgesPanel(db);
            // Bib 16, the group, has a total and a rope mark as well. If the individuals' view let
            // groups in, it would have four rows instead of three.
            const struct { int dorsal; const char *total; const char *corda; } rows[] = {
                {10, " 20.000", "09.000"}, {12, " 17.750", "12.000"}, {13, " 21.100", "08.500"}, {16, " 15.000", "15.000"}};
            for (const auto &r : rows)
                db.execute(QStringLiteral("update gim set Total = ?, Corda = ? where Dorsal = ?"),
                           {QString::fromLatin1(r.total), QString::fromLatin1(r.corda), r.dorsal});
            // The category is read from the file because the fixture chooses the names. It is used
            // later to narrow the view and to set up the group exercise.
            categoria10 = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 10")).toString();
        }
        obrirSenseSeleccio(tab);
        common::ScopedScriptedDialogs dialogs;
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        // Puts the participant type at individuals before the tab is turned on, so the first
        // caption and row count do not depend on earlier state.
        st::TipusParticipants = 0;
        // The widgets are found by object name, so renaming one in the form makes the lookup
        // return null.
        auto *mnu = f->findChild<QAction *>(QStringLiteral("MnuOpcionsClas"));
        auto *cb = f->findChild<QComboBox *>(QStringLiteral("CbCateg"));
        auto *grid = f->findChild<QTableView *>(QStringLiteral("SgClas"));
        auto *captio = f->findChild<QLabel *>(QStringLiteral("LbCom0"));
        // Ten places so that the index equals the number in the action's name; place 0 stays null.
        QAction *b[10] = {};
        for (int i = 1; i <= 9; ++i)
            b[i] = f->findChild<QAction *>(QStringLiteral("TbClas%1").arg(i));
        QVERIFY(mnu && cb && grid && captio && b[9]);
        // The lambda holds the grid pointer of this window by value. It must not be used after the
        // window has been closed and opened again, when a new grid takes its place.
        const auto text = [grid](int row, int col) { return grid->model()->index(row, col).data().toString(); };

        // Turned on: the all-around of every category, individuals.
        mnu->trigger();
        QVERIFY(mnu->isChecked());
        QVERIFY(b[1]->isChecked());
        QCOMPARE(cb->currentIndex(), 0);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(text(0, 0), QStringLiteral(" 1.-"));
        // The three individuals with a total are listed and bib 13 leads with 21.100; the group
        // does not appear although it has a total.
        QCOMPARE(text(0, 1), QStringLiteral("13"));
        QCOMPARE(text(0, 5), QStringLiteral(" 21.100"));
        const QString individual = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(113);
        QCOMPARE(captio->text(), individual);

        // The switch shows the groups and back; its caption and tooltip follow.
        b[9]->trigger();
        QCOMPARE(captio->text(), common::Missatge(69) + QLatin1Char(' ') + common::Missatge(981));
        QCOMPARE(grid->model()->rowCount(), 1);
        // The single row is the group, bib 16. Individuals and groups are never mixed in these two
        // views.
        QCOMPARE(text(0, 1), QStringLiteral("16"));
        b[9]->trigger();
        QCOMPARE(captio->text(), individual);
        // The caption names what is shown, while the tooltip names what the button would show
        // next: with individuals on screen it offers the groups.
        QCOMPARE(b[9]->toolTip(), common::Missatge(69) + QLatin1Char(' ') + common::Missatge(981));

        // Teams: the switch is disabled; another view enables it again.
        b[2]->trigger();
        QVERIFY(!b[9]->isEnabled());
        // In Qt menu and action texts an ampersand marks the shortcut letter. A caption built from
        // such a text must drop it.
        QVERIFY(!captio->text().contains(QLatin1Char('&')));
        QVERIFY(grid->model()->rowCount() >= 1);
        QCOMPARE(text(0, 0), QStringLiteral(" 1.-"));
        // Column 1 holds the club here instead of a bib. The fixture's club names begin in one of
        // these two ways.
        QVERIFY(text(0, 1).startsWith(QStringLiteral("Club")) || text(0, 1).startsWith(QStringLiteral("L'")));
        b[3]->trigger();
        QVERIFY(b[9]->isEnabled());
        // Rope: marks in order, shown without the leading zero.
        QCOMPARE(grid->model()->rowCount(), 3);
        // Rope puts bib 12 first with 12.000, and the last row shows the stored "08.500" as
        // "8.500".
        QCOMPARE(text(0, 1), QStringLiteral("12"));
        QCOMPARE(text(2, 5), QStringLiteral("8.500"));

        // The category box narrows the view to one category.
        const int idx = cb->findText(categoria10);
        // Entry 0 stands for every category and a failed search gives -1, so a real category must
        // have an index above 0.
        QVERIFY(idx > 0);
        cb->setCurrentIndex(idx);
        // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user.
        // It is emitted by hand to imitate that choice.
        emit cb->activated(idx);
        int esperades = 0;
        {
            store::Database db = store::Database::open(tab);
            // The expected count comes from the file and follows the view's rules: this category,
            // individuals only, with a rope mark.
            esperades = db.scalar(QStringLiteral("select count(*) from gim where Categoria = ? and Conjunt = 0 and Corda is not null"),
                                  {categoria10}).toInt();
        }
        QCOMPARE(grid->model()->rowCount(), esperades);
        // The program's selection is left as it was.
        QCOMPARE(st::CategoriaSeleccio, common::Missatge(9));

        // An exercise accepted at the desk: the tab shows the participant's category and stands on
        // the participant's row.
        b[1]->trigger();
        auto *adapter = dynamic_cast<competition_window::DeskAdapter *>(&f->desk());
        scoring::DeskWidget *d = adapter->widget();
        d->v().ConvertDeduccio = false;
        d->TxNum()->setFocus();
        d->TxNum()->selectAll();
        QTest::keyClicks(d->TxNum(), QStringLiteral("11"));
        QTest::keyClick(d->TxNum(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9,5"));
        // The same walk as in the first test: Return from box to box, 8 typed in E 2, and at most
        // 14 steps before the accepting Return.
        for (int step = 0; step < 14 && QApplication::focusWidget() != d->caixa({scoring::Caixa::Nota, 0}); ++step) {
            if (QApplication::focusWidget() == d->caixa({scoring::Caixa::E, 2}))
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QString categoria11;
        {
            store::Database db = store::Database::open(tab);
            QCOMPARE(db.scalar(QStringLiteral("select Control from Rot where Num = 11 and Aparell = 1")).toInt(), 1);
            categoria11 = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 11")).toString();
        }
        QCOMPARE(cb->currentText(), categoria11);
        QVERIFY(grid->currentIndex().isValid());
        // The row is taken from the grid's current index, so the check holds wherever the new
        // total places bib 11.
        QCOMPARE(text(grid->currentIndex().row(), 1), QStringLiteral("11"));
        QVERIFY(grid->isVisible());
        // A "+" typed in the tab's grid goes back to the bib box.
        grid->setFocus();
        // The key is sent to the grid itself and the focus must end in the bib box, ready for the
        // next participant.
        QTest::keyClick(grid, '+');
        QCOMPARE(QApplication::focusWidget(), d->TxNum());
        f->close();
        QTRY_VERIFY(!f);

        // Opened again with the tab shown: the current category's ranking is there at once.
        f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        // The old grid was deleted with its window, so it has to be looked up in the new one.
        grid = f->findChild<QTableView *>(QStringLiteral("SgClas"));
        // No menu command is given this time: the tab has to come back shown, as it was when the
        // window closed.
        QVERIFY(grid->isVisible());
        QVERIFY(grid->model()->rowCount() > 0);
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("LbCom0"))->text(), individual);
        f->close();
        QTRY_VERIFY(!f);

        // The rope window of a group category that performs rope with ball: "3", rope, "2", ball.
        {
            store::Database db = store::Database::open(tab);
            // Existing rows of the category are removed first, so that the one inserted next is
            // its sole definition.
            db.execute(QStringLiteral("delete from AparellsConjunts where Categoria = ?"), {categoria10});
            // Of a total of 5 with '2' in DesCor, the window has to show "3" beside the first
            // apparatus and "2" beside the second.
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor, TotCor) values (?, '2', 5)"), {categoria10});
        }
        // The group mode and the category are set before the window is built, since its captions
        // and pictures depend on them.
        st::ModeConjunts = 1;
        st::CategoriaSeleccio = categoria10;
        st::EsGrupCategories = false;
        {
            Form3 rope(1);
            rope.PresentarAparells();
            QCOMPARE(rope.LbApa->text(), QStringLiteral("3"));
            QCOMPARE(rope.LbApa2->text(), QStringLiteral("2"));
            // isHidden is asked because this window is never shown: isVisible would be false for
            // its children whatever their own state.
            QVERIFY(!rope.ImApa2->isHidden());
            // For groups the caption starts with message 981 and then 69, the reverse of the order
            // in the classification tab.
            QCOMPARE(rope.LbClas->text(), common::Missatge(981) + QLatin1Char(' ') + common::Missatge(69));
        }
        // Reset after the inner scope, so the window is destroyed before the mode changes, and
        // later tests find individuals and every category again.
        st::ModeConjunts = 0;
        st::CategoriaSeleccio = common::Missatge(9);
        st::NomBaseDades = path;
    }

    // With more than a hundred gymnasts ranked, the place column of the classification tab shows
    // the last place whole, whichever rows were on screen when the tab was filled.
    void classificationTabLongPlaces()
    {
        const QString tab = env->path(QStringLiteral("Cent.mdb"));
        testsupport::FixtureSpec spec;
        // 120 gymnasts give places of three digits, which are wider than those of the first rows
        // on screen.
        spec.individuals = 120;
        spec.categories = 1;
        spec.apparatusPerIndividual = 1;
        testsupport::buildCompetition(tab, spec);
        obrirSenseSeleccio(tab);
        common::ScopedScriptedDialogs dialogs;
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        f->findChild<QAction *>(QStringLiteral("MnuOpcionsClas"))->trigger();
        auto *grid = f->findChild<QTableView *>(QStringLiteral("SgClas"));
        QVERIFY(grid && grid->model()->rowCount() >= 100);
        // The last row is the widest case, for instance a place such as "120.-". The check on its
        // text makes sure a long place is really being measured.
        const QString ultim = grid->model()->index(grid->model()->rowCount() - 1, 0).data().toString();
        QVERIFY(ultim.contains(QStringLiteral("1")) && ultim.size() >= 4);
        // Qt's item views draw text inset by the focus frame margin plus one pixel on both sides.
        // The column must hold the text after these are taken off, or the place would be cut
        // short.
        const int marges = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        QVERIFY2(grid->columnWidth(0) - marges >= grid->fontMetrics().horizontalAdvance(ultim), qPrintable(ultim));
        f->close();
        QTRY_VERIFY(!f);
        st::NomBaseDades = path;
    }

    // In a query file the all-around window's competitions button opens the popup of the current
    // row's results per competition: by licence, or by name when the licence is 0 (a name with an
    // apostrophe), without the excluded ones; Esc closes it.
    void competitionsPopupInAQueryFile()
    {
        const QString consulta = env->path(QStringLiteral("Query.mdb"));
        // QFile::copy does not overwrite, so a file left from before would make the copy fail.
        QFile::remove(consulta);
        QVERIFY(QFile::copy(QFileInfo(testsupport::templatePath()).dir().filePath(QStringLiteral("Consulta.mdb")), consulta));
        // The copy takes over the template's permissions. If the template is read-only the inserts
        // below would fail, so write permission is added to those it has.
        QFile::setPermissions(consulta, QFile::permissions(consulta) | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(consulta);
            // One gymnast has licence 0 and an apostrophe in her name, the other a real licence.
            // This covers both ways of finding results. The name is bound as a parameter, so its
            // quote cannot end the SQL text.
            db.execute(QStringLiteral("insert into gim (Cognoms, Licencia, Categoria, Club, NumCom, Total, Conjunt) values "
                                      "(?, 0, 'Junior', 'A', 2, ' 40.000', 0), ('Bosch, Berta', 123, 'Junior', 'B', 1, ' 38.000', 0)"),
                       {QStringLiteral("D'Angelo, Anna")});
            // For D'Angelo, Copa 2 is excluded, which leaves Copa 1 and Copa 3. Bosch also has a
            // result under licence 999: a search by name would find two, the search by licence 123
            // finds one.
            db.execute(QStringLiteral("insert into Notes (Cognoms, Licencia, Competicio, Concurs, Exclou, Total) values "
                                      "(?, 0, 'Copa 1', '1', 0, ' 20.000'), (?, 0, 'Copa 2', '1', -1, ' 19.000'), "
                                      "(?, 0, 'Copa 3', '1', 0, ' 20.000'), ('Bosch, Berta', 123, 'Copa 1', '1', 0, ' 38.000'), "
                                      "('Bosch, Berta', 999, 'Copa 9', '1', 0, ' 1.000')"),
                       {QStringLiteral("D'Angelo, Anna"), QStringLiteral("D'Angelo, Anna"), QStringLiteral("D'Angelo, Anna")});
            // Clears the rope flag of one result alone, so a grey cell can be told from its
            // ordinary neighbour.
            db.execute(QStringLiteral("update Notes set SiNoNotaCor = 0 where Competicio = 'Copa 1' and Licencia = 0"));
        }
        // The whole state is set before the window is built, because query mode changes which
        // buttons and columns it shows.
        st::NomBaseDades = consulta;
        st::ModeConsulta = 1;
        st::OpcioSiNoPunts = 0;
        st::CategoriaSeleccio = common::Missatge(9);
        st::ClubSeleccio = common::Missatge(10);
        st::NumFilesRanquing = 2;
        st::FiltreSeleccio = common::FiltreSeleccio::base();
        Form4 f;
        // The window has no main window to size it, so it gets a size that leaves the command
        // areas and the popup room.
        f.resize(twipsToPixels(10400), twipsToPixels(5200));
        f.show();
        // The click and the isVisible checks below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.PresentarIndividual();
        QCOMPARE(f.Grid->model()->rowCount(), 2);
        // In this mode button 4 appears and button 3 goes away.
        QVERIFY(f.boto(4)->isVisible());
        QVERIFY(!f.boto(3)->isVisible());
        // In query mode column 2 holds the number of competitions, where a competition file shows
        // the bib.
        QCOMPARE(cela(&f, 0, 2), QStringLiteral("2"));  // competitions

        f.Grid->setCurrentIndex(f.Grid->model()->index(0, 0));
        // At 3000 twips the click falls in the competitions area. The popup is then waited for, as
        // the command need not run within the click.
        clicGrid(&f, 0, 3000);
        QTRY_VERIFY(f.SgPen->isVisible());
        QCOMPARE(f.SgPen->model()->rowCount(), 2);
        QCOMPARE(f.SgPen->model()->index(0, 0).data().toString(), QStringLiteral("Copa 1"));
        // The popup is as tall as its contents: 244 twips for each of the two rows plus a fixed
        // 301, 789 in all. The sum is converted to pixels once, since converting the parts would
        // add up their rounding.
        QCOMPARE(f.SgPen->height(), twipsToPixels(244 * 2 + 301));
        // Headed by the participant's name; the count flags are hidden.
        QCOMPARE(f.SgPen->model()->headerData(0, Qt::Horizontal).toString(),
                 common::Missatge(124) + QStringLiteral(" D'Angelo, Anna"));
        QVERIFY(f.SgPen->isColumnHidden(11));
        QVERIFY(!f.SgPen->isColumnHidden(9));
        // A result that did not count (its flag false) is grey.
        QCOMPARE(f.SgPen->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
        QVERIFY(!f.SgPen->model()->index(0, 3).data(Qt::ForegroundRole).isValid());
        QTest::keyClick(f.SgPen, Qt::Key_Escape);
        QVERIFY(!f.SgPen->isVisible());

        f.Grid->setCurrentIndex(f.Grid->model()->index(1, 0));
        // The toolbar command works on the current row and opens the popup directly, so no waiting
        // is needed here.
        f.boto(4)->trigger();
        QVERIFY(f.SgPen->isVisible());
        QCOMPARE(f.SgPen->model()->rowCount(), 1);
        // The single result is the one under licence 123; Copa 9 belongs to the same name under
        // another licence.
        QCOMPARE(f.SgPen->model()->index(0, 0).data().toString(), QStringLiteral("Copa 1"));
        // The same button closes it.
        f.boto(4)->trigger();
        QVERIFY(!f.SgPen->isVisible());

        // The rope window's popup: rank and mark of each competition, a mark that did not count grey.
        {
            store::Database db = store::Database::open(consulta);
            // Both gymnasts need a rope mark to be listed in the rope window, and the same mark
            // makes them tie.
            db.execute(QStringLiteral("update gim set Corda = '09.000'"));
            db.execute(QStringLiteral("update Notes set Corda = '09.000', RanCor = '1'"));
        }
        Form3 rope(1);
        rope.resize(twipsToPixels(8400), twipsToPixels(5200));
        rope.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rope));
        rope.PresentarAparells();
        QCOMPARE(rope.Grid->model()->rowCount(), 2);
        // With equal marks the order of the two rows is not taken for granted, so the row is found
        // by name.
        int fila = cela(&rope, 0, 1) == QStringLiteral("D'Angelo, Anna") ? 0 : 1;
        rope.Grid->setCurrentIndex(rope.Grid->model()->index(fila, 0));
        // In the apparatus window the popup is button 3, not 4 as in the all-around window.
        rope.boto(3)->trigger();
        QVERIFY(rope.SgPen->isVisible());
        QCOMPARE(rope.SgPen->model()->rowCount(), 2);
        QCOMPARE(rope.SgPen->model()->headerData(3, Qt::Horizontal).toString(), common::Missatge(118));
        // Copa 1 comes first and its mark is grey through the flag cleared earlier; the flag
        // itself travels in column 4, which stays hidden.
        QCOMPARE(rope.SgPen->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
        QVERIFY(rope.SgPen->isColumnHidden(4));
        st::ModeConsulta = 0;
        st::NomBaseDades = path;
    }

    // The team ranking window from the main window's command: teams with their best gymnasts, no
    // gymnast kept out of the teams, the penalties popup of a club with an apostrophe, the title in
    // English and Catalan, and a viewer's window that leaves the file as it was.
    void teamWindow()
    {
        const QString equips = env->path(QStringLiteral("Teams.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 12;
        spec.categories = 1;
        spec.clubs = 2;
        spec.apparatusPerIndividual = 4;
        spec.withMarks = true;
        testsupport::buildCompetition(equips, spec);
        // The club's name is asked of the fixture, so the test follows whatever name it gives to
        // its first club.
        const QString hospitalet = testsupport::fixtureClub(0, spec);
        QString exclosa;
        {
            store::Database db = store::Database::open(equips);
            // The club's best gymnast is the one left out. Ranked by total she would surely be in
            // the team, so a window that ignored the exclusion would list her.
            exclosa = db.scalar(QStringLiteral("select Cognoms from gim where Club = ? order by Total desc limit 1"), {hospitalet}).toString();
            db.execute(QStringLiteral("update gim set NoEquip = -1 where Cognoms = ?"), {exclosa});
            // The club's penalty is stored with a decimal comma and has to be shown as "1.500".
            // The detail row with the description goes to the separate PenEquip table, which feeds
            // the popup.
            db.execute(QStringLiteral("update gim set PenEquip = '01,500' where Club = ?"), {hospitalet});
            db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values ('1', ?, '01.500', 'Late')"), {hospitalet});
        }
        // "1" makes this the organiser's workstation, which may write team scores; "2", used
        // further down, is a viewer's.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        shell::hooks().mostrarMeuEquip = [] {};
        shell::MDIForm1 w;
        w.carregar();
        w.obrirCami(equips);
        // Set after loading and before the window opens, because the caption is put together in
        // the order of the language.
        st::Idioma = 3;
        w.menuRanquing(shell::RanquingEquips);
        auto *f = qobject_cast<Form16 *>(registre().finestraOberta(shell::RanquingEquips));
        QVERIFY(f);
        QVERIFY(w.mdiArea()->isAncestorOf(f));
        QCOMPARE(f->LbClas->text(), common::Missatge(353) + QStringLiteral("  ") + common::Missatge(63) + QStringLiteral(" - ") +
                                        common::Missatge(118));
        int equipsLlistats = 0, membresMax = 0, membres = 0, filaHospitalet = -1;
        // A team row is followed by its gymnasts. The member count starts again at each team row,
        // and the largest one is kept for the limit checked below.
        for (int r = 0; r < f->llista().files.size(); ++r) {
            const ranking_windows::FilaEquip &e = f->llista().files.at(r);
            if (e.esEquip()) {
                ++equipsLlistats;
                membres = 0;
                if (e.club == hospitalet)
                    filaHospitalet = r;
            } else {
                // The count is raised and compared in one step: three gymnasts in a row give 1, 2
                // and 3, and the maximum ends at 3.
                membresMax = qMax(membresMax, ++membres);
                QVERIFY(e.nom != exclosa);
            }
        }
        QCOMPARE(equipsLlistats, 2);
        // The option sets how many gymnasts a team lists. The qMax lets one gymnast through even
        // when the option is 0.
        QVERIFY(membresMax > 0 && membresMax <= qMax(1, st::OpcioNumGm));
        QCOMPARE(cela(f, 0, 0), QStringLiteral(" 1.-"));
        // The first team is its own reference, so its differential is 0. The row below it is a
        // gymnast, recognised by the indent before the name.
        QCOMPARE(cela(f, 0, 10), QStringLiteral("0"));
        QVERIFY(cela(f, 1, 1).startsWith(QStringLiteral("        ")));

        // The penalties popup of L'Hospitalet.
        QVERIFY(filaHospitalet >= 0);
        // The index found in the list is used as the grid row, which works because both keep the
        // same order.
        f->Grid->setCurrentIndex(f->Grid->model()->index(filaHospitalet, 0));
        QCOMPARE(cela(f, filaHospitalet, 9), QStringLiteral("1.500"));
        QVERIFY(f->boto(3)->isEnabled());
        f->boto(3)->trigger();
        // isHidden asks for the popup's own state, whatever the visibility of the windows around
        // it.
        QVERIFY(!f->SgPen->isHidden());
        QCOMPARE(f->SgPen->model()->rowCount(), 1);
        QCOMPARE(f->SgPen->model()->index(0, 1).data().toString(), QStringLiteral("Late"));
        f->boto(3)->trigger();
        QVERIFY(!!f->SgPen->isHidden());
        // A gymnast row disables the differential and penalty buttons.
        f->Grid->setCurrentIndex(f->Grid->model()->index(filaHospitalet + 1, 0));
        QVERIFY(!f->boto(1)->isEnabled());
        QVERIFY(!f->boto(3)->isEnabled());

        // In Catalan.
        st::Idioma = 1;
        st::CategoriaSeleccio = common::Missatge(9);
        st::ClubSeleccio = common::Missatge(10);
        f->PresentarEquips();
        QCOMPARE(f->LbClas->text(), QLatin1Char(' ') + common::Missatge(63) + QLatin1Char(' ') + common::Missatge(353) +
                                        QStringLiteral(" - ") + common::Missatge(118));

        // A viewer's window computes the team scores for itself and writes nothing; the organiser's
        // window writes them.
        const auto columnesEquip = [&] {
            // Joins the three team columns of all gymnasts in bib order into one text, so that one
            // comparison notices any change. Nulls become "-", because in SQL joining with a null
            // gives null and group_concat would leave that gymnast out.
            store::Database db = store::Database::open(equips);
            return db.scalar(QStringLiteral("select group_concat(coalesce(EquipCor,'-') || coalesce(EquipTot,'-') || "
                                            "coalesce(ClasMillor,'-'), '|') from (select * from gim order by Dorsal)")).toString();
        };
        {
            store::Database db = store::Database::open(equips);
            // Changing the source marks makes the stored team scores outdated. Without it a
            // recalculation would give the same values, and writing could not be told from not
            // writing.
            db.execute(QStringLiteral("update gim set Corda = '19.900' where Club = ? and NoEquip = 0"), {hospitalet});
        }
        const QString abans = columnesEquip();
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("2"));
        // The same window is presented again with the changed setting, so the role is looked up
        // when presenting and not just when opening.
        f->PresentarEquips();
        QCOMPARE(columnesEquip(), abans);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
        f->PresentarEquips();
        // As organiser the same call must write: the raised rope marks now show in the team
        // columns.
        QVERIFY(columnesEquip() != abans);
        QVERIFY(f->llista().files.size() > 2);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
        w.menuRanquing(shell::RanquingEquips);
        QTRY_VERIFY(!registre().isOpen(shell::RanquingEquips));
        // Closing by the command stores the window's place under keys of the team window.
        QVERIFY(!common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("ClasClubTop")).isEmpty());
        st::Idioma = 3;
        st::NomBaseDades = path;
    }

    // The timer follows the workstation settings.
    // Each ranking window's print button opens the print dialog on its report; printed to a PDF
    // file, the report reads back with the ranked names in ranking order. The judges' marks print
    // from the main window's print command.
    void printsEachRankingToPdf()
    {
        // The text of the PDF can be read back only with this external tool, so without it the
        // test is skipped and not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString file = env->path(QStringLiteral("Print.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        spec.categories = 1;
        spec.clubs = 2;
        spec.apparatusPerIndividual = 4;
        spec.withMarks = true;
        testsupport::buildCompetition(file, spec);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        shell::hooks().mostrarMeuEquip = [] {};
        shell::MDIForm1 w;
        w.carregar();
        w.obrirCami(file);
        st::Idioma = 3;

        // Prints from the dialog the action opens: the PDF entry, the report kind when given.
        const auto imprimir = [&](const std::function<void()> &action, const QString &pdf, int kind) {
            // The file name is queued before the action, because the action does not return until
            // the print dialog has closed.
            dialogs->answerFile(pdf);
            bool printed = false;
            // A std::function, so that the lambda can name itself and schedule another try.
            std::function<void()> poll;
            poll = [&] {
                // The cast gives null when no dialog is open yet and also when another modal
                // window is in front; in both cases it tries again after 20 ms.
                auto *f = qobject_cast<printing::ui::Form19 *>(QApplication::activeModalWidget());
                if (!f) {
                    QTimer::singleShot(20, poll);
                    return;
                }
                // The PDF entry is the last in the printer list.
                f->CbImpresora->setCurrentIndex(f->CbImpresora->count() - 1);
                // A negative kind keeps the report the dialog chose for the window it was opened
                // from. The click goes near the left edge, where a radio button has its mark, and
                // not to the centre, which may lie beyond its text.
                if (kind >= 0)
                    QTest::mouseClick(f->OpClas[kind], Qt::LeftButton, {}, QPoint(5, f->OpClas[kind]->height() / 2));
                QTest::mouseClick(f->BtImprimir, Qt::LeftButton);
                printed = true;
                // Closes the dialog so that its modal loop ends and the action can return.
                f->reject();
            };
            // Started before the action so that it fires inside the dialog's own event loop.
            QTimer::singleShot(0, poll);
            action();
            QVERIFY(printed);
            QVERIFY(QFile::exists(pdf));
        };
        const auto pdfText = [](const QString &pdf) {
            QProcess p;
            // The -layout option keeps the text of a printed line together, and the final "-"
            // sends the result to standard output.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const auto inOrder = [](const QString &text, const QStringList &names) {
            // Each search starts after the previous match, so a name that appears too early counts
            // as missing: A, B is not found in "B A". An empty list gives true, which is why the
            // callers first check that theirs has names.
            qsizetype at = 0;
            for (const QString &n : names) {
                const qsizetype found = text.indexOf(n, at);
                if (found < 0)
                    return false;
                at = found + n.size();
            }
            return true;
        };
        const auto column = [&](const QString &sql, const QVariantList &params = {}) {
            // Collects the first column without repeats, in order of first appearance. For clubs,
            // which come once per gymnast, this turns the sorted rows into a ranking of teams.
            QStringList out;
            store::Database db = store::Database::open(file);
            for (const QVariantList &r : db.rows(sql, params))
                if (!out.contains(r.value(0).toString()))
                    out << r.value(0).toString();
            return out;
        };
        // The expected order is worked out from the file with its tie-breaks: total, then stored
        // rank, then name.
        const QStringList allAround =
            column(QStringLiteral("select Cognoms from gim where Total is not null order by Total desc, val(RanTot), Cognoms"));
        QVERIFY(allAround.size() >= 6);

        // The all-around window.
        w.menuRanquing(shell::RanquingIndividual);
        auto *f4 = qobject_cast<Form4 *>(registre().finestraOberta(shell::RanquingIndividual));
        QVERIFY(f4);
        const QString individual = env->path(QStringLiteral("individual.pdf"));
        // The print command has a different number in each window: 6 here, 5 in the apparatus
        // window and 7 in the team window.
        imprimir([&] { f4->boto(6)->trigger(); }, individual, -1);
        QVERIFY2(inOrder(pdfText(individual), allAround), qPrintable(pdfText(individual)));

        // The rope window.
        w.menuRanquing(1);
        auto *f3 = qobject_cast<Form3 *>(registre().finestraOberta(1));
        QVERIFY(f3);
        const QString rope = env->path(QStringLiteral("rope.pdf"));
        imprimir([&] { f3->boto(5)->trigger(); }, rope, -1);
        // Ties on the rope mark are settled by rank, then total, then name. Gymnasts without a
        // rope mark are left out.
        const QStringList ropeOrder = column(QStringLiteral(
            "select Cognoms from gim where Corda is not null and Corda <> '' order by Corda desc, val(RanCor), Total desc, Cognoms"));
        QVERIFY(!ropeOrder.isEmpty());
        QVERIFY2(inOrder(pdfText(rope), ropeOrder), qPrintable(pdfText(rope)));

        // The team window: the teams, best first, each followed by its gymnasts.
        w.menuRanquing(shell::RanquingEquips);
        auto *f16 = qobject_cast<Form16 *>(registre().finestraOberta(shell::RanquingEquips));
        QVERIFY(f16);
        const QString teams = env->path(QStringLiteral("teams.pdf"));
        imprimir([&] { f16->boto(7)->trigger(); }, teams, -1);
        // Read after the team window has opened, because it is that window, on an organiser's
        // workstation, that writes the team scores to the file.
        const QStringList clubs = column(QStringLiteral(
            "select Club from gim where ClasMillor is not null and ClasMillor <> '' order by ClasMillor desc, val(RanEquip), Club"));
        QCOMPARE(clubs.size(), 2);
        const QString teamText = pdfText(teams);
        QVERIFY2(inOrder(teamText, clubs), qPrintable(teamText));
        const QStringList best = column(QStringLiteral(
            "select Cognoms from gim where Club = ? and EquipTot is not null order by EquipTot desc, Cognoms"), {clubs.first()});
        QVERIFY(!best.isEmpty());
        // The leading club's best gymnast must stand between the two club names, which shows that
        // gymnasts are printed under their own team.
        QVERIFY2(inOrder(teamText, {clubs.first(), best.first(), clubs.last()}), qPrintable(teamText));

        // The judges' marks, from the main window's print command.
        const QString judges = env->path(QStringLiteral("judges.pdf"));
        // This command is not tied to a ranking window, so the kind of report has to be chosen in
        // the dialog: option 3, the judges' marks.
        imprimir([] { shell::hooks().mostrarImpressio(); }, judges, 3);
        QVERIFY2(inOrder(pdfText(judges), allAround), qPrintable(pdfText(judges)));
        // Messages are recorded instead of shown, so this proves that none of the four prints
        // raised one.
        QVERIFY(dialogs->messages().isEmpty());
        // The subwindows are closed, not just their contents, while the main window still exists.
        // A ranking that is no longer open gives null and is passed over.
        for (int k : {int(shell::RanquingIndividual), 1, int(shell::RanquingEquips)})
            if (QWidget *f = registre().finestraOberta(k))
                f->parentWidget()->close();
    }

    // The column ms is the expected interval in milliseconds, with -1 standing for a timer that
    // does not run.
    void refreshInterval_data()
    {
        QTest::addColumn<QString>("actualitzar");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("ms");
        QTest::newRow("missing") << "" << "" << -1;
        // An interval alone is not enough: with the switch at "0" the 12 is ignored.
        QTest::newRow("off") << "0" << "12" << -1;
        QTest::newRow("on, default") << "1" << "" << 5000;
        // Zero is treated like a missing interval and becomes 5 seconds, so the timer never runs
        // without a pause. A real value is multiplied by a thousand, 12 giving 12000.
        QTest::newRow("on, zero") << "1" << "0" << 5000;
        QTest::newRow("on, twelve") << "1" << "12" << 12000;
    }
    void refreshInterval()
    {
        QFETCH(QString, actualitzar);
        QFETCH(QString, interval);
        QFETCH(int, ms);
        // Both settings are written for each row, even when empty, so that nothing remains from
        // the row before or from the first test.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), actualitzar);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), interval);
        st::NomBaseDades = path;
        Form4 f;
        f.PresentarIndividual();
        // Whether the timer runs follows from the sign of ms: -1 expects it stopped, and the
        // interval is then not compared.
        QCOMPARE(f.Timer.isActive(), ms > 0);
        if (ms > 0)
            QCOMPARE(f.Timer.interval(), ms);
    }
};

TORVEL_TEST_CLASS(TstRankingWindows)
#include "tst_ranking_windows.moc"
