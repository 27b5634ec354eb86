// The registry tools driven from the browser through their widgets: renames and deletions typed
// in the category grid, the apparatus of a category, the members of a group and the automatic
// category control.
#include <QtTest>

#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScopeGuard>

#include <optional>

#include "common/messages.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "registry/edats.h"
#include "registry/llistatmodel.h"
#include "registry/ui/cateauto.h"
#include "registry/ui/catconju.h"
#include "registry/ui/catesubs.h"
#include "registry/ui/form29.h"
#include "registry/ui/form7.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "registry/ui/territorial.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/savefaults.h"
#include "support/testenv.h"

using namespace registry;
using namespace registry::ui;
using namespace registrytest;
namespace st = common::state;

namespace {

// The cast is a static one, so nothing checks at run time that SgLlistat is a GraellaLlistat. The
// helpers and tests below depend on it to reach the delegate, the open editor and the saving of an
// edit.
GraellaLlistat *graellaEines(Form7 &f)
{
    return static_cast<GraellaLlistat *>(f.SgLlistat);
}

// Sends the text as separate key presses and leaves the edit open. The caller ends it, either with
// Enter in the editor or with desarEdicio(), so a test that stops after this call has typed but
// not committed.
void teclejarEines(Form7 &f, const QString &text)
{
    for (const QChar c : text) {
        // The editor is looked up again for each character because the first key may be the one
        // that opens it. With "FX" and no editor open, F goes to the grid and X to whatever editor
        // F has opened; a pointer taken before the loop would stay null.
        QWidget *ed = graellaEines(f)->delegat()->editorObert();
        QTest::keyClicks(ed ? ed : static_cast<QWidget *>(f.SgLlistat), QString(c));
    }
}

// Compares column 1, which holds the name in the category list, and returns the first exact match,
// or -1 when the name is not listed. The federation list keeps its name in column 2, so this
// search does not serve there.
int filaDe(Form7 &f, const QString &nom)
{
    for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
        if (f.cella(r, 1).toString() == nom)
            return r;
    return -1;
}

}  // namespace

// QtTest runs init() before and cleanup() after each test and each data row, so every case starts
// from the same seeded registry. The modal windows are driven by a zero timer queued before the
// action that opens them: its lambda runs inside the window's own event loop, finds the window
// with activeModalWidget(), works it and closes it, and then the action returns. Lists and windows
// that are merely shown are driven straight from the test body.
class TstEinesUi : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase() and kept for the whole run; init() clears just its settings
    // between tests.
    std::unique_ptr<testsupport::TestEnv> env;
    // Replaced in init(), so neither queued answers nor recorded messages pass from one test to
    // the next. Answers are queued before the action that asks, and are taken in the order given.
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    // Category names received by the mostrarAparells hook that init() installs. Tests that put the
    // real window in that hook leave this list empty.
    QStringList aparells;

    // Builds the browser, shows it and switches it to the category list with button 5. The caller
    // owns the window and must keep the pointer for as long as it uses the grid.
    std::unique_ptr<Form7> categories()
    {
        auto f = std::make_unique<Form7>();
        f->show();
        f->boto(5)->trigger();
        return f;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Seeds two ordinary categories, Junior and Senior, and a group, Base, whose one member is
    // Junior. Two gymnasts, licences 1 and 2, both belong to Junior; Senior has none. The expected
    // counts and texts in the tests are worked out from these rows, so a change here reaches most
    // of them.
    void init()
    {
        // Comes before the database is opened below, because the inserts that follow count on a
        // registry without the rows of the previous test.
        restaurarGeneral();
        env->clearSettings();
        // The expected titles and messages in this class are written in Catalan, which is language
        // 1, so the language is set again for each test.
        st::Idioma = 1;
        // The queries below leave out the category of this name when they list the registry's
        // categories, so the two spellings must agree.
        st::TextCap = QStringLiteral("(Cap)");
        st::TipusLlistatGeneral = 20;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        hooks() = Hooks();
        aparells.clear();
        // Records the request instead of opening the modal window, which would hold up a test that
        // adds a category without queuing a lambda to close it.
        hooks().mostrarAparells = [this](Form7 &, const QString &c) { aparells << c; };
        // Passes the chosen ids on to the form's own deletion, so that the delete menu in the
        // tests really reaches the registry.
        hooks().esborrarFiles = [](Form7 &f, const QList<qint64> &ids) { f.esborrarFilesAmbCanvis(ids); };
        store::Database db = store::Database::open(general());
        categoria(db, QStringLiteral("Junior"), false, true);
        categoria(db, QStringLiteral("Senior"), false, true);
        // The third argument makes the category a group, as Base is here. The tests that work on
        // ordinary categories pass false.
        categoria(db, QStringLiteral("Base"), true);
        // Gives the ordinary categories a rope on both sides: DesCor and TotCor for the groups,
        // with a count of 5, and DesCorI for the individuals. The apparatus window therefore opens
        // on Senior with both tabs complete. Base is left out because it is a group.
        db.execute(QStringLiteral("update Categoria set DesCor = '0', TotCor = 5, DesCorI = '1' where Categoria <> 'Base'"));
        // This membership gives the rename test a second table to follow and the members window
        // one box that is ticked on opening.
        db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values ('Base', 'Junior', -1)"));
        gimnasta(db, 1, QStringLiteral("Garcia, Anna"));
        gimnasta(db, 2, QStringLiteral("Abad, Marta"));
        // Puts both gymnasts in Junior with the same date of birth. The rename, substitution and
        // automatic control tests expect two people to change together, and the date tests start
        // from 2009-03-03.
        db.execute(QStringLiteral("update Gimnasta set Categoria = 'Junior', Dataneix = '2009-03-03' where licencia > 0"));
    }

    // QtTest calls this after a failed test too. The hooks go first because some of them hold a
    // pointer to this object or open windows, and the next test must not inherit them.
    void cleanup()
    {
        hooks() = Hooks();
        dialogs.reset();
    }

    // A category renamed in the grid and ended with Enter: the question, Cancel keeps the name,
    // OK carries it into the gymnasts, and the category stays marked either way; deleting it asks
    // twice and No keeps everything; a new category asks for its apparatus.
    void renameAndDeleteInTheGrid()
    {
        auto f = categories();
        int fila = filaDe(*f, QStringLiteral("Junior"));
        // Reads the stored mark of the ordinary categories, name and value together, so one
        // comparison shows both that a rename arrived and that the mark survived it.
        const auto marca = [] {
            return consultaGeneral(QStringLiteral("select group_concat(Categoria || '=' || Selec) from Categoria where Grup = 0 and Categoria <> '(Cap)'"));
        };
        const QString marques = QStringLiteral("Junior=-1,Senior=-1");
        QCOMPARE(marca(), marques);
        // Types over the current cell and ends with Enter, then checks that the grid has left
        // editing. The question is answered while Enter is being handled, so the caller queues the
        // answer before calling this.
        const auto renomenar = [&f](const QString &nom) {
            teclejarEines(*f, nom);
            // The editor is asked for after the typing, since it is the typing that opened it.
            QTest::keyClick(graellaEines(*f)->delegat()->editorObert(), Qt::Key_Return);
            QVERIFY(!graellaEines(*f)->editant());
        };
        f->anarA(fila, 1);
        (*dialogs)->answerButton(QMessageBox::Cancel);
        renomenar(QStringLiteral("Juvenil"));
        // After Cancel the cell must show the old name again, not the text typed, and the registry
        // must be as it was.
        QCOMPARE(f->cella(fila, 1).toString(), QStringLiteral("Junior"));
        QCOMPARE(marca(), marques);
        // The name cell is made current again, so the second attempt types in the same place as
        // the first.
        f->anarA(fila, 1);
        (*dialogs)->answerButton(QMessageBox::Ok);
        renomenar(QStringLiteral("Juvenil"));
        QCOMPARE(marca(), QStringLiteral("Juvenil=-1,Senior=-1"));
        QCOMPARE((*dialogs)->lastMessage().title, QStringLiteral("Control del Llistat"));
        // The 2 counts the seeded gymnasts, both in Junior, and the message gives the old name in
        // capitals.
        QVERIFY((*dialogs)->lastMessage().text.startsWith(QStringLiteral("Hi ha 2 gimnastes amb la categoria JUNIOR.")));
        // The rename has to reach the gymnasts here and the group membership on the next line. If
        // one were left behind, it would name a category that no longer exists.
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from Gimnasta")), QStringLiteral("Juvenil,Juvenil"));
        QCOMPARE(consultaGeneral(QStringLiteral("select Categoria from CategoriaGrup")), QStringLiteral("Juvenil"));
        // The row is looked up under its new name rather than taken to be where it was.
        fila = filaDe(*f, QStringLiteral("Juvenil"));
        QVERIFY(fila >= 0);

        f->anarA(fila, 1);
        (*dialogs)->answerButton(QMessageBox::Yes);
        (*dialogs)->answerButton(QMessageBox::No);
        // The first question gets Yes and the second No, so this shows that the second refusal
        // alone is enough to keep the category.
        f->MnuEditarEsborrar->trigger();
        // Four messages so far: one for the cancelled rename, one for the accepted rename and two
        // for this deletion.
        QCOMPARE((*dialogs)->messages().size(), 4);
        QCOMPARE(filaDe(*f, QStringLiteral("Juvenil")), fila);
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from Gimnasta")), QStringLiteral("Juvenil,Juvenil"));

        f->MnuEditarAfegir->trigger();
        teclejarEines(*f, QStringLiteral("Infantil"));
        // Commits the name without a key press, the other way to end an edit in this grid.
        graellaEines(*f)->desarEdicio();
        // The request for the apparatus may come from the event loop after the save, so the
        // comparison is retried until it holds or times out.
        QTRY_COMPARE(aparells, QStringList{QStringLiteral("Infantil")});
    }

    // The apparatus of a category: ticking a group apparatus chooses five objects, a second
    // apparatus splits the count; confirming needs both tabs; the row takes the values.
    // A category deleted here after another computer deleted it (and, with a newcomer, added
    // another category): no question names a blank category, the window says the record is gone,
    // nothing is deleted or emptied, and the list shows the file again.
    void deletingACategoryGoneElsewhere_data()
    {
        QTest::addColumn<bool>("nova");
        QTest::newRow("deleted") << false;
        QTest::newRow("deleted and another added") << true;
    }
    // The list is loaded while Senior still exists, and Senior is deleted through a second
    // connection afterwards. The browser is then left with a row on screen that the registry no
    // longer has, which is the state the test needs.
    void deletingACategoryGoneElsewhere()
    {
        QFETCH(bool, nova);
        auto f = categories();
        const int fila = filaDe(*f, QStringLiteral("Senior"));
        // Senior must be listed at this point; otherwise the last check, which expects -1, would
        // pass without proving anything.
        QVERIFY(fila >= 0);
        {
            // The inner block closes this connection before the browser tries its own deletion.
            store::Database altre = store::Database::open(general());
            altre.execute(QStringLiteral("delete from Categoria where Categoria = 'Senior'"));
            if (nova)
                categoria(altre, QStringLiteral("Cadet"), false, true);
        }
        // Three answers are queued although no question is expected. If the browser did ask, it
        // would get Yes and go on deleting, and the checks on the registry below would show the
        // damage.
        for (int i = 0; i < 3; ++i)
            (*dialogs)->answerButton(QMessageBox::Yes);
        f->anarA(fila, 1);
        f->MnuEditarEsborrar->trigger();
        // Lets queued work, such as reading the list again, finish before the results are looked
        // at.
        testsupport::processarPendents();
        // A single message, the notice that the record is gone, also proves that no deletion
        // question came before it.
        QCOMPARE((*dialogs)->messages().size(), 1);
        QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
        // The inner select sorts the names before they are joined, which gives a fixed text to
        // compare: Base,Cadet,Junior with the newcomer and Base,Junior without.
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from (select Categoria from Categoria "
                                                "where Categoria <> '(Cap)' order by Categoria)")),
                 nova ? QStringLiteral("Base,Cadet,Junior") : QStringLiteral("Base,Junior"));
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from Gimnasta")), QStringLiteral("Junior,Junior"));
        // The row has left the grid as well, so the list was read again after the notice.
        QCOMPARE(filaDe(*f, QStringLiteral("Senior")), -1);
    }

    // The apparatus window keeps its size as its ticks change: a group apparatus ticked shows its
    // count in room kept for it, and the window does not widen under the user's pointer.
    void apparatusWindowKeepsItsSize_data()
    {
        // The texts differ in width between languages, so the size is checked in two of them.
        QTest::addColumn<int>("idioma");
        QTest::addRow("Catalan") << 1;
        QTest::addRow("English") << 3;
    }
    void apparatusWindowKeepsItsSize()
    {
        QFETCH(int, idioma);
        // Set before the window is constructed, so that the window is built in the language under
        // test.
        st::Idioma = idioma;
        // Puts the language back even when a failed comparison returns from the test early.
        const auto torna = qScopeGuard([] { st::Idioma = 1; });
        CatConju c(CatConju::Mode::Participant, QStringLiteral("Groups"), -1);
        c.show();
        // The size is taken only once the window is on screen, because showing it may still change
        // its layout.
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        const QSize mida = c.size();
        // The group boxes ChApa are on tab 1 and the individual ones on tab 0. isVisible() is
        // false for a widget on a hidden tab, so the checks in the loop need this tab in front.
        c.TbOpcions->setCurrentIndex(1);
        // Each pass leaves its apparatus ticked, so the window is measured with one count shown,
        // then two, up to six.
        for (int i = 0; i < 6; ++i) {
            c.ChApa[i]->click();
            QVERIFY(c.CbTot[i]->isVisible());
            c.CbDesApa[i]->setCurrentIndex(1);
            // Layout changes are delivered as events. Without this call the comparison would
            // measure the geometry from before the tick.
            QApplication::processEvents();
            QCOMPARE(c.size(), mida);
            // A steady window size is not enough, since the window could keep it by squeezing the
            // count. The box must also have the width it asks for.
            QVERIFY(c.CbTot[i]->width() >= c.CbTot[i]->sizeHint().width());
        }
        // Six group apparatus do not make the window complete by themselves; one tick for the
        // individuals is needed before OK is enabled.
        c.ChApaI[0]->click();
        QVERIFY(c.BtAcord->isEnabled());
        // Clicks the same six boxes again to untick them, because the size must also hold when the
        // counts disappear.
        for (int i = 0; i < 6; ++i)
            c.ChApa[i]->click();
        QApplication::processEvents();
        QCOMPARE(c.size(), mida);
    }

    // Works the real apparatus window on Senior: it unticks the rope on both sides, picks the ball
    // for the individuals and the hoop for the groups, and then reads the stored row.
    void apparatusOfACategory()
    {
        // Replaces the recorder from init() with the function that opens the window.
        hooks().mostrarAparells = [](Form7 &f, const QString &c) { mostrarCatConju(f, c); };
        auto f = categories();
        f->anarA(filaDe(*f, QStringLiteral("Senior")), 1);
        // Set inside the lambda and checked after the menu action returns. Without it the test
        // would pass if no window had opened and none of the inner checks had run.
        bool vist = false;
        // Queued before the menu action because that action does not return until the window
        // closes. Capturing by reference works for the same reason: the locals outlive the lambda.
        QTimer::singleShot(0, this, [&] {
            auto *c = qobject_cast<CatConju *>(QApplication::activeModalWidget());
            QVERIFY(c);
            // A failed check returns from the lambda alone. The guard then closes the window,
            // without which the menu action would never return and the run would hang.
            const auto tancar = qScopeGuard([c] { c->reject(); });
            vist = true;
            QCOMPARE(c->windowTitle(), QStringLiteral("Categoria SENIOR"));
            QVERIFY(c->ChApa[0]->isChecked() && c->ChApaI[0]->isChecked());
            // This is the TotCor of 5 written by init().
            QCOMPARE(c->LbApaCon[0]->text(), QStringLiteral("5"));
            QVERIFY(c->BtAcord->isEnabled());
            // The rope was the sole apparatus of the individuals, so unticking it leaves tab 0
            // without a choice and OK is disabled.
            c->ChApaI[0]->click();
            QVERIFY(!c->BtAcord->isEnabled());
            // A click on the greyed OK from the tab that is complete shows the other tab and says why.
            c->TbOpcions->setCurrentIndex(1);
            QTest::mouseClick(c->BtAcord, Qt::LeftButton);
            QCOMPARE((*dialogs)->lastMessage().text,
                     QStringLiteral("S'han d'assignar els aparells d'aquesta categoria en Individuals i en Conjunts."));
            QCOMPARE((*dialogs)->lastMessage().title, QStringLiteral("Control de Categoria"));
            // The window has moved from tab 1, which is complete, to tab 0, where the choice is
            // missing.
            QCOMPARE(c->TbOpcions->currentIndex(), 0);
            // Index 2 is the ball, which the final query finds in DesPilI.
            c->ChApaI[2]->click();
            c->TbOpcions->setCurrentIndex(1);
            c->ChApa[1]->click();
            // The second group apparatus is offered with a count of 5 while the rope is still
            // ticked.
            QCOMPARE(c->CbTot[1]->currentText(), QStringLiteral("5"));
            c->CbTot[1]->setCurrentIndex(0);
            c->CbDesApa[1]->setCurrentIndex(3);
            // With the first entry of the count list and entry 3 of the other list, the labels
            // read 8 and 2. Together they make the 10 that the final query expects in TotAro, and
            // the 3 is what DesAro holds.
            QCOMPARE(c->LbApaCon[1]->text(), QStringLiteral("8"));
            QCOMPARE(c->LbDesApaCon[1]->text(), QStringLiteral("2"));
            // Unticking the rope for the groups must empty its label and hide its count box. The
            // hoop stays ticked, so tab 1 is still complete and OK can be clicked.
            c->ChApa[0]->click();
            QVERIFY(c->LbApaCon[0]->text().isEmpty() && !c->CbTot[0]->isVisible());
            QTest::mouseClick(c->BtAcord, Qt::LeftButton);
        });
        f->MnuEinesAparells->trigger();
        QVERIFY(vist);
        // The parts are rope for groups, rope for individuals, hoop for groups, its total and ball
        // for individuals. The two ropes are empty, so the text begins with two slashes. A null
        // would make the whole joined text null in SQLite, hence ifnull on the fields that may be
        // empty, and the cast drops a decimal part from the total.
        QCOMPARE(consultaGeneral(QStringLiteral("select ifnull(DesCor,'') || '/' || ifnull(DesCorI,'') || '/' || DesAro || '/' || cast(TotAro as integer) || '/' || DesPilI from Categoria where Categoria = 'Senior'")),
                 QStringLiteral("//3/10/1"));
    }

    // The members of a group: members first and ticked; confirming with none leaves no group.
    void groupMembers()
    {
        // Opens the real members window for both halves of the test, once from the cell button and
        // once from the menu.
        hooks().mostrarGrups = [](Form7 &f, const QString &g) { mostrarForm29(f, g); };
        auto f = categories();
        const int fila = filaDe(*f, QStringLiteral("Base"));
        f->anarA(fila, 1);
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *g = qobject_cast<Form29 *>(QApplication::activeModalWidget());
            QVERIFY(g);
            const auto tancar = qScopeGuard([g] { g->reject(); });
            vist = true;
            QCOMPARE(g->windowTitle(), QStringLiteral("BASE"));
            // The two entries are Junior and Senior. Base, the group being edited, is not offered
            // as its own member.
            QCOMPARE(g->LsImSeleccio->count(), 2);
            QCOMPARE(g->LsImSeleccio->item(0)->text(), QStringLiteral("Junior"));
            QCOMPARE(g->LsImSeleccio->item(0)->checkState(), Qt::Checked);
            QCOMPARE(g->LsImSeleccio->item(1)->checkState(), Qt::Unchecked);
            // The key press needs the list focused and a current row, because Return acts on the
            // current item.
            g->LsImSeleccio->setFocus();
            g->LsImSeleccio->setCurrentRow(0);
            // Return switches the tick of the row and leaves the window open, so the state can be
            // checked before confirming.
            QTest::keyClick(g->LsImSeleccio, Qt::Key_Return);
            QCOMPARE(g->LsImSeleccio->item(0)->checkState(), Qt::Unchecked);
            // Confirms with no box ticked, the case that must end the group.
            QTest::mouseClick(g->BtImSortir, Qt::LeftButton);
        });
        f->botoCella(fila, 1);
        QVERIFY(vist);
        // Base is still a category but is no longer a group, and its single membership row has
        // gone with it.
        QCOMPARE(consultaGeneral(QStringLiteral("select Grup from Categoria where Categoria = 'Base'")).toInt(), 0);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from CategoriaGrup")).toInt(), 0);

        // A category made a group and cancelled at once is not a group afterwards.
        f->anarA(filaDe(*f, QStringLiteral("Senior")), 1);
        // Cleared so that the check further down speaks for the second window and not for the
        // first.
        vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *g = qobject_cast<Form29 *>(QApplication::activeModalWidget());
            QVERIFY(g);
            vist = true;
            const auto tancar = qScopeGuard([g] { g->reject(); });
            // The menu has already stored Senior as a group, -1, by the time its window is open.
            // Cancelling therefore has something to undo in the registry.
            QCOMPARE(consultaGeneral(QStringLiteral("select Grup from Categoria where Categoria = 'Senior'")).toInt(), -1);
            QTest::mouseClick(g->BtImAnular, Qt::LeftButton);
        });
        f->MnuEinesCrear->trigger();
        QVERIFY(vist);
        // The group flag is back at 0, the value of an ordinary category.
        QCOMPARE(consultaGeneral(QStringLiteral("select Grup from Categoria where Categoria = 'Senior'")).toInt(), 0);
    }

    // A category made a group and cancelled at once, when the registry refuses to undo it: said
    // with the cause, not passed over.
    void groupCancelledTheRegistryRefusesIsSaid()
    {
        // The steps are those of the cancelled group in groupMembers(), with the difference that
        // the write made on cancelling fails.
        hooks().mostrarGrups = [](Form7 &f, const QString &g) { mostrarForm29(f, g); };
        auto f = categories();
        f->anarA(filaDe(*f, QStringLiteral("Senior")), 1);
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *g = qobject_cast<Form29 *>(QApplication::activeModalWidget());
            QVERIFY(g);
            vist = true;
            const auto tancar = qScopeGuard([g] { g->reject(); });
            // The refusal is set up from inside the window, after the menu has stored the group
            // flag. Created any earlier, the trigger would have blocked that first update and
            // there would be nothing to cancel.
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            // The trigger aborts updates on Categoria with an error, so the write that would take
            // the group flag back cannot go through.
            general.execute(QStringLiteral("create trigger refusaGrup before update on Categoria "
                                           "begin select raise(abort, 'refused'); end"));
            QTest::mouseClick(g->BtImAnular, Qt::LeftButton);
            // A trigger is stored in the database file, so it is dropped as soon as the click has
            // been handled. The update at the end of this test would be refused otherwise.
            general.execute(QStringLiteral("drop trigger refusaGrup"));
        });
        f->MnuEinesCrear->trigger();
        QVERIFY(vist);
        // Only the beginning is compared, because the cause follows the fixed words. On failure
        // the whole message is printed.
        QVERIFY2((*dialogs)->lastMessage().text.startsWith(common::Missatge(1397, 1)), qPrintable((*dialogs)->lastMessage().text));
        (*dialogs)->clear();
        // The undo was refused, so Senior is still a group. The message matters because the
        // registry and the user's wish now differ.
        QCOMPARE(consultaGeneral(QStringLiteral("select Grup from Categoria where Categoria = 'Senior'")).toInt(), -1);
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("update Categoria set Grup = 0 where Categoria = 'Senior'"));
    }

    // The members of a group and the apparatus of a category write only the ticks changed in the
    // window: a tick another computer changed meanwhile stays; a group or category deleted
    // elsewhere is not written back (nor onto a newcomer: a row id is never given again), and the
    // window says so. Every category is found by its name, never by row id.
    void flagGridsWriteOnlyTheirTicks_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("alla");
        // Four situations for the members window and four more for the apparatus window below. The
        // second column is both the label in the row's name and the key that altreOrdinador tests.
        for (const char *alla : {"member added", "member removed", "deleted", "deleted and another added"})
            QTest::addRow("members: %s elsewhere", alla) << QStringLiteral("members") << QString::fromLatin1(alla);
        for (const char *alla : {"hoop ticked", "rope unticked", "deleted", "deleted and another added"})
            QTest::addRow("apparatus: %s elsewhere", alla) << QStringLiteral("apparatus") << QString::fromLatin1(alla);
    }
    // The window is opened and reads its row, the other connection changes the registry, one box
    // is ticked here and the window is confirmed. The order matters: a change made before the
    // window opened would simply be read by it, and nothing would be merged.
    void flagGridsWriteOnlyTheirTicks()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, alla);
        const bool membres = finestra == QLatin1String("members");
        // Stays open for the whole test. It acts as the other computer and also reads the results
        // independently of the browser.
        store::Database altre = store::Database::open(general());
        // The category the window edits is the last row, so that a newcomer would take its row id.
        const QString meva = membres ? QStringLiteral("Grup") : QStringLiteral("Infantil");
        categoria(altre, QStringLiteral("Cadet"), false, true);
        // The same call makes a group for the members window or an ordinary category for the
        // apparatus window, according to membres.
        categoria(altre, meva, membres, true);
        if (membres)
            altre.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values ('Grup', 'Junior', -1)"));
        else
            altre.execute(QStringLiteral("update Categoria set DesCor = '0', TotCor = 5, DesCorI = '1' where Categoria = 'Infantil'"));
        const auto rowidDe = [&altre](const QString &c) {
            return altre.scalar(QStringLiteral("select rowid from Categoria where Categoria = ?"), {c}).toLongLong();
        };
        // Remembered before the deletion, to be compared with the row id of the newcomer.
        const qint64 rowid = rowidDe(meva);
        hooks().mostrarGrups = [](Form7 &f, const QString &g) { mostrarForm29(f, g); };
        hooks().mostrarAparells = [](Form7 &f, const QString &c) { mostrarCatConju(f, c); };
        auto f = categories();
        const int fila = filaDe(*f, meva);
        QVERIFY(fila >= 0);
        f->anarA(fila, 1);

        // Called from the timer lambda once the window is open. Deleting a group removes its
        // membership rows as well, so a row found there later can only have been written by the
        // window.
        const auto altreOrdinador = [&] {
            if (alla.startsWith(QLatin1String("deleted"))) {
                altre.execute(QStringLiteral("delete from Categoria where Categoria = ?"), {meva});
                altre.execute(QStringLiteral("delete from CategoriaGrup where Grup = ?"), {meva});
                if (alla == QLatin1String("deleted and another added"))
                    categoria(altre, QStringLiteral("Nova"), false, true);
            } else if (alla == QLatin1String("member added")) {
                altre.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values ('Grup', 'Senior', -1)"));
            } else if (alla == QLatin1String("member removed")) {
                altre.execute(QStringLiteral("delete from CategoriaGrup where Grup = 'Grup' and Categoria = 'Junior'"));
            } else if (alla == QLatin1String("hoop ticked")) {
                altre.execute(QStringLiteral("update Categoria set DesAroI = '1' where Categoria = 'Infantil'"));
            } else {
                // The remaining case, the rope unticked: the group fields are emptied while
                // DesCorI keeps its 1, so just one side of the rope changes.
                altre.execute(QStringLiteral("update Categoria set DesCor = '', TotCor = null where Categoria = 'Infantil'"));
            }
        };
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            // Closes the window only if it is still open, so one that has been confirmed is left
            // alone. With no window at all the cast gives null and nothing happens.
            const auto tancar = qScopeGuard([w] {
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            });
            if (membres) {
                auto *g = qobject_cast<Form29 *>(w);
                QVERIFY(g);
                altreOrdinador();
                // Here: Cadet ticked.
                QListWidgetItem *cadet = g->LsImSeleccio->findItems(QStringLiteral("Cadet"), Qt::MatchExactly).value(0);
                // Cadet has to start unticked, since Return switches the state and would otherwise
                // remove it.
                QVERIFY(cadet && cadet->checkState() == Qt::Unchecked);
                g->LsImSeleccio->setFocus();
                g->LsImSeleccio->setCurrentItem(cadet);
                QTest::keyClick(g->LsImSeleccio, Qt::Key_Return);
                QTest::mouseClick(g->BtImSortir, Qt::LeftButton);
            } else {
                auto *c = qobject_cast<CatConju *>(w);
                QVERIFY(c);
                // Shows that the window had read the row before the other computer changed it.
                QVERIFY(c->ChApa[0]->isChecked() && c->ChApaI[0]->isChecked());
                altreOrdinador();
                // Here: the ball ticked for the individuals.
                c->ChApaI[2]->click();
                QTest::mouseClick(c->BtAcord, Qt::LeftButton);
            }
            // Placed last, so it becomes true only when the checks above it have passed and the
            // confirming click has been handled.
            vist = true;
        });
        if (membres)
            f->botoCella(fila, 1);
        else
            f->MnuEinesAparells->trigger();
        QVERIFY(vist);

        if (alla.startsWith(QLatin1String("deleted"))) {
            // Confirming must not bring the deleted category back, and no membership may be left
            // under its name.
            QCOMPARE(altre.scalar(QStringLiteral("select count(*) from Categoria where Categoria = ?"), {meva}).toInt(), 0);
            QCOMPARE(altre.scalar(QStringLiteral("select count(*) from CategoriaGrup where Grup = ?"), {meva}).toInt(), 0);
            if (alla == QLatin1String("deleted and another added")) {
                // An empty ball, an empty rope and a group flag of 0 show that nothing meant for
                // the deleted category was written on Nova.
                QCOMPARE(altre.scalar(QStringLiteral("select ifnull(DesPilI, '') || '/' || ifnull(DesCor, '') || '/' || Grup "
                                                     "from Categoria where Categoria = 'Nova'")).toString(),
                         QStringLiteral("//0"));
                // A row id is never given again: the newcomer does not take the deleted row's.
                QVERIFY(rowidDe(QStringLiteral("Nova")) != rowid);
            }
            QCOMPARE((*dialogs)->messages().size(), 1);
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
            return;
        }
        // A change elsewhere that does not remove the record is merged without a word.
        QVERIFY((*dialogs)->messages().isEmpty());
        if (membres) {
            // Cadet is the tick made here. With Senior added elsewhere the result is
            // Cadet,Junior,Senior; with Junior removed elsewhere it is Cadet alone. Writing back
            // the whole list as first read would lose Senior or restore Junior.
            QStringList esperat{QStringLiteral("Cadet"), QStringLiteral("Junior")};
            if (alla == QLatin1String("member added"))
                esperat << QStringLiteral("Senior");
            else
                esperat.removeAll(QStringLiteral("Junior"));
            QCOMPARE(altre.scalar(QStringLiteral("select group_concat(Categoria) from (select Categoria from CategoriaGrup "
                                                 "where Grup = 'Grup' order by Categoria)")).toString(),
                     esperat.join(QLatin1Char(',')));
            // Saving the members leaves the category a group.
            QCOMPARE(altre.scalar(QStringLiteral("select Grup from Categoria where Categoria = 'Grup'")).toInt(), -1);
            return;
        }
        // Rope for groups / rope for individuals / hoop for individuals / ball for individuals.
        const bool cordaAlla = alla == QLatin1String("rope unticked");
        // With the rope unticked elsewhere the text is /null/1//1: no group rope, no count, the
        // individual rope kept, no hoop and the ball ticked here. With the hoop ticked elsewhere
        // it is 0/5/1/1/1, the seeded rope with both new ticks.
        QCOMPARE(altre.scalar(QStringLiteral("select ifnull(DesCor, '') || '/' || ifnull(cast(TotCor as integer), 'null') || '/' || "
                                             "ifnull(DesCorI, '') || '/' || ifnull(DesAroI, '') || '/' || ifnull(DesPilI, '') "
                                             "from Categoria where Categoria = 'Infantil'")).toString(),
                 cordaAlla ? QStringLiteral("/null/1//1") : QStringLiteral("0/5/1/1/1"));
    }

    // The automatic category rules write only what was typed here, on the rule shown: "to"
    // changed elsewhere stays when only "from" is typed here; a rule deleted elsewhere (and one
    // added again for its category) is neither edited nor emptied, and the window says so.
    void automaticRulesWriteOnlyTheirEdits_data()
    {
        QTest::addColumn<QString>("alla");
        QTest::addColumn<bool>("esborrar");
        // Each of the four situations is run once with an edit and once with a deletion, eight
        // rows in total.
        for (const char *alla : {"nothing", "to changed", "deleted", "deleted and another added"})
            for (const bool esborrar : {false, true})
                QTest::addRow("%s elsewhere, %s here", alla, esborrar ? "delete" : "edit") << QString::fromLatin1(alla) << esborrar;
    }
    void automaticRulesWriteOnlyTheirEdits()
    {
        QFETCH(QString, alla);
        QFETCH(bool, esborrar);
        store::Database altre = store::Database::open(general());
        // Makes the rules that the next statement updates and the window lists, so it has to come
        // first; without it the update would find no row for Junior.
        sincronitzarRegles(altre, QStringLiteral("(Cap)"));
        // Junior gets a complete rule, 12 to 14 into Senior, while the rule for Senior stays empty
        // and serves as the one that must not change.
        altre.execute(QStringLiteral("update CategoriaAuto set de = 12, a = 14, Categoria2 = 'Senior' where Categoria1 = 'Junior'"));
        // The key tells the original rule from one added again for the same category.
        const qint64 clau = altre.scalar(QStringLiteral("select IdAuto from CategoriaAuto where Categoria1 = 'Junior'")).toLongLong();
        CateAuto c(nullptr);
        // The window is shown without a modal loop here, so the test can work it directly and
        // needs no timer.
        c.show();
        QCOMPARE(c.SgAuto->rowCount(), 2);
        QCOMPARE(c.SgAuto->item(0, CateAuto::ColCategoria1)->text(), QStringLiteral("Junior"));
        // Proves that the window holds the old 14 before the other connection writes 15.
        QCOMPARE(c.SgAuto->item(0, CateAuto::ColA)->text(), QStringLiteral("14"));

        // The other computer, after the window showed the rules.
        if (alla == QLatin1String("to changed")) {
            altre.execute(QStringLiteral("update CategoriaAuto set a = 15 where Categoria1 = 'Junior'"));
        } else if (alla.startsWith(QLatin1String("deleted"))) {
            altre.execute(QStringLiteral("delete from CategoriaAuto where Categoria1 = 'Junior'"));
            if (alla == QLatin1String("deleted and another added"))
                altre.execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a, Categoria2, Rit) "
                                             "values ('Junior', 5, 6, 'Senior', -1)"));
        }
        if (esborrar) {
            (*dialogs)->answerButton(QMessageBox::Yes);
            // The deletion acts on the current row, so the rule is selected first.
            c.SgAuto->setCurrentCell(0, CateAuto::ColDe);
            QTest::mouseClick(c.BtBorrar, Qt::LeftButton);
        } else {
            // Here: "from" alone.
            c.SgAuto->setCurrentCell(0, CateAuto::ColDe);
            c.SgAuto->item(0, CateAuto::ColDe)->setText(QStringLiteral("11"));
            // Moving to the other row leaves the edited rule, which is when the window checks it,
            // as automaticControl() shows.
            c.SgAuto->setCurrentCell(1, CateAuto::ColDe);
        }
        testsupport::processarPendents();

        // Puts the whole table in one line, category:from/to/destination, with a dash for a null
        // number. Sorting by category and key fixes the order, so an unwanted change in either
        // rule shows up.
        const QString regles = altre.scalar(QStringLiteral(
            "select group_concat(Categoria1 || ':' || ifnull(de, '-') || '/' || ifnull(a, '-') || '/' || ifnull(Categoria2, ''), ';') "
            "from (select * from CategoriaAuto order by Categoria1, IdAuto)")).toString();
        if (alla.startsWith(QLatin1String("deleted"))) {
            // The rule added again keeps its own 5 and 6; the 11 typed here must not land on it
            // merely because it is also for Junior.
            QCOMPARE(regles, alla == QLatin1String("deleted") ? QStringLiteral("Senior:-/-/") : QStringLiteral("Junior:5/6/Senior;Senior:-/-/"));
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
            // The grid shows the rules as they now stand.
            QCOMPARE(c.SgAuto->item(0, CateAuto::ColDe)->text(), alla == QLatin1String("deleted") ? QString() : QStringLiteral("5"));
            // The window has dropped the key of the deleted rule, so later edits cannot be aimed
            // at it.
            QVERIFY(!c.regles().contains(clau));
            return;
        }
        // An edit is saved silently, while a deletion asks once.
        QCOMPARE((*dialogs)->messages().size(), esborrar ? 1 : 0);
        // Deleting a rule empties its fields and keeps its row, so Junior still appears with
        // dashes. This also covers the "to" changed elsewhere, which is emptied with the rest.
        if (esborrar)
            QCOMPARE(regles, QStringLiteral("Junior:-/-/;Senior:-/-/"));
        else
            QCOMPARE(regles, alla == QLatin1String("to changed") ? QStringLiteral("Junior:11/15/Senior;Senior:-/-/")
                                                                 : QStringLiteral("Junior:11/14/Senior;Senior:-/-/"));
    }

    // The federations, in the browser's list and in the second-level federations window, write on
    // the federation shown and on no other: a mark changed elsewhere stays beside the abbreviation
    // typed here; a federation deleted elsewhere, and a newcomer added after it (which never takes
    // its row id), is neither renamed nor deleted, nor are its users or the newcomer's; the window
    // says so before any question.
    void federationsWriteOnTheFederationShown_data()
    {
        QTest::addColumn<bool>("llista");
        QTest::addColumn<QString>("alla");
        QTest::addColumn<bool>("esborrar");
        // Two places, four situations and two actions give sixteen rows.
        for (const bool llista : {true, false})
            for (const char *alla : {"nothing", "mark changed", "deleted", "deleted and another added"})
                for (const bool esborrar : {false, true})
                    QTest::addRow("%s: %s elsewhere, %s here", llista ? "list" : "window", alla, esborrar ? "delete" : "edit")
                        << llista << QString::fromLatin1(alla) << esborrar;
    }
    void federationsWriteOnTheFederationShown()
    {
        QFETCH(bool, llista);
        QFETCH(QString, alla);
        QFETCH(bool, esborrar);
        store::Database altre = store::Database::open(general());
        // A federation in the browser's list has an empty parent; one in the second-level window
        // carries the parent's abbreviation, FP.
        const QString pare = llista ? QString() : QStringLiteral("FP");
        if (!llista)
            federacio(altre, QStringLiteral("Pare"), pare);
        // The federation shown is the table's last row, so that a newcomer would take its row id.
        federacio(altre, QStringLiteral("Nord"), QStringLiteral("FN"), pare);
        const qint64 rowid = altre.scalar(QStringLiteral("select rowid from Federacio where abre = 'FN'")).toLongLong();
        // A federation's users: a club and a gymnast.
        const auto usuaris = [&](int codi, const QString &nom, const QString &abre) {
            // The club names the federation in Federacio and Fed at the first level, or in
            // Territorial and Ter at the second. Filling just the pair under test lets the final
            // text show whether the wrong pair was touched.
            club(altre, codi, QStringLiteral("Club ") + nom);
            altre.execute(llista ? QStringLiteral("update Club set Federacio = ?, Fed = ? where licencia = ?")
                                 : QStringLiteral("update Club set Territorial = ?, Ter = ? where licencia = ?"),
                          {nom, abre, codi});
            // Licences 1 and 2 already belong to the gymnasts from init(), so these take 11 and
            // 12.
            gimnasta(altre, 10 + codi, nom + QStringLiteral(", Anna"));
            altre.execute(QStringLiteral("update Gimnasta set fed = ? where licencia = ?"), {abre, 10 + codi});
        };
        usuaris(1, QStringLiteral("Nord"), QStringLiteral("FN"));

        // One of the two is filled, according to llista. The browser's row is searched for below;
        // in the window the federation is row 0.
        std::unique_ptr<Form7> f;
        std::unique_ptr<Territorial> t;
        int fila = 0;
        if (llista) {
            f = std::make_unique<Form7>();
            f->show();
            f->boto(6)->trigger();
            // Starts at -1 so that a missing federation is caught by the check after the loop and
            // not taken for row 0.
            fila = -1;
            for (int r = 0; r < f->DtLlistat().rowCount(); ++r)
                if (f->cella(r, 2).toString() == QLatin1String("Nord"))
                    fila = r;
            QVERIFY(fila >= 0);
        } else {
            t = std::make_unique<Territorial>(QStringLiteral("Pare"), pare);
            t->show();
            QCOMPARE(t->SgLlistat->rowCount(), 1);
            QCOMPARE(t->SgLlistat->item(0, Territorial::ColAbre)->text(), QStringLiteral("FN"));
        }

        // The other computer, after the window showed the federation.
        if (alla == QLatin1String("mark changed")) {
            altre.execute(QStringLiteral("update Federacio set selec = 0 where abre = 'FN'"));
        } else if (alla.startsWith(QLatin1String("deleted"))) {
            altre.execute(QStringLiteral("delete from Federacio where abre = 'FN'"));
            if (alla == QLatin1String("deleted and another added")) {
                federacio(altre, QStringLiteral("Sud"), QStringLiteral("FS"), pare);
                usuaris(2, QStringLiteral("Sud"), QStringLiteral("FS"));
                QVERIFY(altre.scalar(QStringLiteral("select rowid from Federacio where abre = 'FS'")).toLongLong() != rowid);
            }
        }
        // Here: every question answered yes.
        for (int i = 0; i < 3; ++i)
            (*dialogs)->answerButton(esborrar ? QMessageBox::Yes : QMessageBox::Ok);
        if (llista) {
            // In this list column 2 is the name, used for the deletion, and column 3 is the
            // abbreviation to be typed over.
            f->anarA(fila, esborrar ? 2 : 3);
            if (esborrar) {
                f->MnuEditarEsborrar->trigger();
            } else {
                teclejarEines(*f, QStringLiteral("FX"));
                graellaEines(*f)->desarEdicio();
            }
        } else if (esborrar) {
            t->SgLlistat->setCurrentCell(0, Territorial::ColFederacio);
            t->esborrar();
        } else {
            t->SgLlistat->setCurrentCell(0, Territorial::ColAbre);
            // Setting the text of the item stands for typing in the window's grid; the queued work
            // that follows is run by processarPendents().
            t->SgLlistat->item(0, Territorial::ColAbre)->setText(QStringLiteral("FX"));
        }
        testsupport::processarPendents();

        // Limited to the federation shown and the newcomer, so the parent made for the window does
        // not appear in the text.
        const QString federacions = altre.scalar(QStringLiteral(
            "select group_concat(Federacio || '/' || ifnull(abre, '-') || '/' || selec, ';') "
            "from (select * from Federacio where Federacio in ('Nord', 'Sud') order by Federacio)")).toString();
        // Writes both pairs of columns for each club, with a dash for null, so a write to the
        // other level would be visible.
        const QString clubs = altre.scalar(QStringLiteral(
            "select group_concat(licencia || ':' || ifnull(Federacio, '-') || '/' || ifnull(Fed, '-') || '/' || "
            "ifnull(Territorial, '-') || '/' || ifnull(Ter, '-'), ';') from (select * from Club where licencia in (1, 2) order by licencia)"))
                                  .toString();
        // Licences above 10 leave out the two gymnasts from init().
        const QString gimnastes = altre.scalar(QStringLiteral(
            "select group_concat(licencia || ':' || ifnull(fed, '-'), ';') from (select * from Gimnasta where licencia > 10 order by licencia)"))
                                      .toString();
        // From here on the name club means this lambda, which builds the expected text, and not
        // the fixture function. Club 1 of Nord gives 1:Nord/FN/-/- for the list and 1:-/-/Nord/FN
        // for the window.
        const auto club = [llista](int codi, const QString &nom, const QString &abre) {
            return QString::number(codi) + (llista ? QStringLiteral(":%1/%2/-/-") : QStringLiteral(":-/-/%1/%2")).arg(nom, abre);
        };
        if (alla.startsWith(QLatin1String("deleted"))) {
            // Nothing written: the deleted federation's users and the newcomer as they were.
            const bool nova = alla == QLatin1String("deleted and another added");
            // Sud keeps its own abbreviation and its mark of -1. With no newcomer the query finds
            // no rows and the text is empty.
            QCOMPARE(federacions, nova ? QStringLiteral("Sud/FS/-1") : QString());
            QCOMPARE(clubs, club(1, QStringLiteral("Nord"), QStringLiteral("FN"))
                                + (nova ? QLatin1Char(';') + club(2, QStringLiteral("Sud"), QStringLiteral("FS")) : QString()));
            QCOMPARE(gimnastes, nova ? QStringLiteral("11:FN;12:FS") : QStringLiteral("11:FN"));
            QCOMPARE((*dialogs)->messages().size(), 1);
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
            return;
        }
        // The questions: the deletion and its clubs' own, or the abbreviation carried.
        QCOMPARE((*dialogs)->messages().size(), esborrar ? 2 : 1);
        if (esborrar) {
            QCOMPARE(federacions, QString());
            // Deleting the federation clears it from its club, but the gymnast keeps the
            // abbreviation FN, as the next line expects.
            QCOMPARE(clubs, QStringLiteral("1:-/-/-/-"));
            QCOMPARE(gimnastes, QStringLiteral("11:FN"));
            return;
        }
        // The 0 set elsewhere stays beside the new FX. Writing the whole row as it was first shown
        // would have put the mark back to -1.
        QCOMPARE(federacions, alla == QLatin1String("mark changed") ? QStringLiteral("Nord/FX/0") : QStringLiteral("Nord/FX/-1"));
        QCOMPARE(clubs, club(1, QStringLiteral("Nord"), QStringLiteral("FX")));
        // The new abbreviation reaches the gymnast as well as the club.
        QCOMPARE(gimnastes, QStringLiteral("11:FX"));
    }

    // The automatic control: a rule typed in the grid ("to" follows "from"), a half rule asks,
    // the control moves a gymnast and shows the two counts.
    void automaticControl()
    {
        hooks().mostrarCanviAutomatic = [](Form7 &f) { mostrarCateAuto(f); };
        auto f = std::make_unique<Form7>();
        f->show();
        QVERIFY(f->MnuEinesCanvi->isEnabled());
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *c = qobject_cast<CateAuto *>(QApplication::activeModalWidget());
            QVERIFY(c);
            const auto tancar = qScopeGuard([c] { c->reject(); });
            vist = true;
            QCOMPARE(c->windowTitle(), QStringLiteral("Control automàtic de categories"));
            QCOMPARE(c->SgAuto->rowCount(), 2);
            QCOMPARE(c->SgAuto->item(0, CateAuto::ColCategoria1)->text(), QStringLiteral("Junior"));
            // The ranges are worked out from the current year, so the test keeps its meaning as
            // time passes. In 2030 this is 21: the first rule covers 18 to 20 and the second 21 to
            // 26.
            const int any = QDate::currentDate().year() - 2009;
            c->SgAuto->setCurrentCell(0, CateAuto::ColDe);
            c->SgAuto->item(0, CateAuto::ColDe)->setText(QString::number(any - 3));
            // Nothing was typed in the "to" cell; the window filled it with the "from" value.
            QCOMPARE(c->SgAuto->item(0, CateAuto::ColA)->text(), QString::number(any - 3));
            c->SgAuto->item(0, CateAuto::ColA)->setText(QString::number(any - 1));
            // Without a destination the row asks; No empties it.
            (*dialogs)->answerButton(QMessageBox::No);
            // Leaving the row is what brings up the question, so the answer had to be queued
            // before this move.
            c->SgAuto->setCurrentCell(1, CateAuto::ColDe);
            QCOMPARE((*dialogs)->lastMessage().title, QStringLiteral("Control automàtic"));
            QVERIFY(c->SgAuto->item(0, CateAuto::ColDe)->text().isEmpty());
            c->SgAuto->setCurrentCell(0, CateAuto::ColDe);
            // The rule is typed again in full, destination included, before the row is left. No
            // further answer is queued for the grid, because a complete rule asks nothing.
            c->SgAuto->item(0, CateAuto::ColDe)->setText(QString::number(any - 3));
            c->SgAuto->item(0, CateAuto::ColA)->setText(QString::number(any - 1));
            c->SgAuto->item(0, CateAuto::ColCategoria2)->setText(QStringLiteral("Senior"));
            c->SgAuto->setCurrentCell(1, CateAuto::ColDe);
            c->SgAuto->item(1, CateAuto::ColDe)->setText(QString::number(any));
            c->SgAuto->item(1, CateAuto::ColA)->setText(QString::number(any + 5));
            c->SgAuto->item(1, CateAuto::ColCategoria2)->setText(QStringLiteral("Senior"));
            QTest::mouseClick(c->BtControl, Qt::LeftButton);
            // Both gymnasts start in Junior and end in Senior, which gives 2 changed and 0 left as
            // they were.
            QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("S'han modificat : 2 categories.\t\nSense modificar : 0."));
            QTest::mouseClick(c->BtSortir, Qt::LeftButton);
        });
        f->MnuEinesCanvi->trigger();
        QVERIFY(vist);
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from Gimnasta")), QStringLiteral("Senior,Senior"));
    }
    // A date of birth typed into the category control is stored as a day when the date boxes read
    // it, an empty cell as none; anything else is refused with a word and the cell shows the stored
    // date again; a registry locked past the wait is said with its cause, the stored date shown.
    void categoryControlTypedDates_data()
    {
        QTest::addColumn<QString>("tecleig");
        QTest::addColumn<QString>("desat");    // the stored date at the end
        QTest::addColumn<QString>("mostrat");  // the cell at the end
        QTest::addColumn<int>("missatge");     // 237 refused, -1 the store's error, 0 none
        QTest::addColumn<bool>("bloquejat");
        // The same day in its stored form and as the cell shows it. The refused rows expect both
        // at the end.
        const QString abans = QStringLiteral("2009-03-03"), vista = QStringLiteral("03/03/2009");
        QTest::newRow("a date") << QStringLiteral("15/3/2008") << QStringLiteral("2008-03-15") << QStringLiteral("15/03/2008") << 0 << false;
        // Six digits are read as day, month and two-digit year: 150308 becomes 15 March 2008.
        QTest::newRow("a date without separators") << QStringLiteral("150308") << QStringLiteral("2008-03-15")
                                                   << QStringLiteral("15/03/2008") << 0 << false;
        QTest::newRow("an empty cell") << QString() << QString() << QString() << 0 << false;
        QTest::newRow("a day that is none") << QStringLiteral("31/02/2008") << abans << vista << 237 << false;
        QTest::newRow("no year") << QStringLiteral("15/03") << abans << vista << 237 << false;
        QTest::newRow("a year alone") << QStringLiteral("2008") << abans << vista << 237 << false;
        QTest::newRow("a month that is none") << QStringLiteral("15/13/2008") << abans << vista << 237 << false;
        // Types the same valid date as the first row, so the lock alone accounts for the different
        // result.
        QTest::newRow("the registry locked") << QStringLiteral("15/3/2008") << abans << vista << -1 << true;
    }
    void categoryControlTypedDates()
    {
        QFETCH(QString, tecleig);
        QFETCH(QString, desat);
        QFETCH(QString, mostrat);
        QFETCH(int, missatge);
        QFETCH(bool, bloquejat);
        {
            // Without a category, licence 1 is the one gymnast the control lists. The block closes
            // the connection before the lock is taken.
            store::Database db = store::Database::open(general());
            db.execute(QStringLiteral("update Gimnasta set Categoria = null where licencia = 1"));
        }
        // Another computer holds the registry's write lock from before the window opens (the
        // window's connection takes the short wait).
        std::optional<testsupport::BloqueigEscriptura> bloqueig;
        // The lock is created just for the row that asks for it; in the others the optional stays
        // empty and the reset below does nothing.
        if (bloquejat)
            bloqueig.emplace(general());
        CateControl c(QStringLiteral("Categoria"));
        c.show();
        QCOMPARE(c.SgAuto->rowCount(), 1);
        QCOMPARE(c.SgAuto->item(0, CateControl::ColDataneix)->text(), QStringLiteral("03/03/2009"));
        c.SgAuto->item(0, CateControl::ColDataneix)->setText(tecleig);
        testsupport::processarPendents();
        // The lock is given up after the failed write has been dealt with and before the results
        // are read.
        bloqueig.reset();
        QCOMPARE(consultaGeneral(QStringLiteral("select Dataneix from Gimnasta where licencia = 1")), desat);
        // The second gymnast has the same date of birth, so this shows that the write went to the
        // listed licence alone.
        QCOMPARE(consultaGeneral(QStringLiteral("select Dataneix from Gimnasta where licencia = 2")), QStringLiteral("2009-03-03"));
        QCOMPARE(c.SgAuto->item(0, CateControl::ColDataneix)->text(), mostrat);
        if (missatge == 0) {
            QVERIFY2((*dialogs)->messages().isEmpty(), qPrintable((*dialogs)->lastMessage().text));
            return;
        }
        QCOMPARE((*dialogs)->messages().size(), 1);
        // A refusal repeats what was typed after the fixed words, for example 31/02/2008. For the
        // lock only the title is compared, since the text comes from the store.
        if (missatge > 0)
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(missatge) + QStringLiteral(": ") + tecleig);
        else
            QCOMPARE((*dialogs)->lastMessage().title, common::Missatge(440));
    }

    // The substitution of values from the gymnast list: a category picked from the lists.
    void substitutionOfValues()
    {
        hooks().mostrarSubstitucio = [](Form7 &f) { mostrarCateSubs(f); };
        auto f = std::make_unique<Form7>();
        f->show();
        QVERIFY(f->MnuEinesSubs->isEnabled());
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *c = qobject_cast<CateSubs *>(QApplication::activeModalWidget());
            QVERIFY(c);
            const auto tancar = qScopeGuard([c] { c->close(); });
            vist = true;
            QCOMPARE(c->windowTitle(), QStringLiteral("Substituïr valors del Llistat Gimnastes"));
            QCOMPARE(c->CbCamp->count(), 7);
            // The first list has just Junior, the one category the gymnasts have, while the second
            // also offers Senior, which none of them has yet.
            QCOMPARE(c->CbCate1->count(), 1);
            QVERIFY(c->CbCate1->isVisible() && !c->TxOriginal->isVisible());
            c->CbCate2->setCurrentIndex(c->CbCate2->findText(QStringLiteral("Senior")));
            (*dialogs)->answerButton(QMessageBox::Yes);
            QTest::mouseClick(c->BtControl, Qt::LeftButton);
            // The question offers No as its default, so an Enter pressed by habit does not change
            // the gymnasts. The scripted answer is Yes.
            QCOMPARE((*dialogs)->lastMessage().defaultButton, QMessageBox::No);
            // A typed field: the boxes take the place of the lists.
            c->CbCamp->setCurrentIndex(4);
            QVERIFY(c->TxOriginal->isVisible() && !c->CbCate1->isVisible());
            QCOMPARE(c->Lb1->text(), QStringLiteral("Localitat Original"));
            QTest::mouseClick(c->BtSortir, Qt::LeftButton);
        });
        f->MnuEinesSubs->trigger();
        QVERIFY(vist);
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Categoria) from Gimnasta")), QStringLiteral("Senior,Senior"));
        // The open browser shows the new value too, so its list was refreshed and not just the
        // registry.
        QCOMPARE(f->cella(0, 5).toString(), QStringLiteral("Senior"));
    }

    // The second-level federations: a new row joins the parent, an abbreviation in use is
    // refused, a rename asks about the clubs that name it.
    void secondLevelFederations()
    {
        {
            // Nord is a first-level federation and Vall hangs from it through the abbreviation FN.
            // The club names both levels, so renaming Vall has one club to ask about.
            store::Database db = store::Database::open(general());
            federacio(db, QStringLiteral("Nord"), QStringLiteral("FN"));
            federacio(db, QStringLiteral("Vall"), QStringLiteral("FV"), QStringLiteral("FN"));
            club(db, 1, QStringLiteral("Club Vall"), QStringLiteral("Nord"));
            db.execute(QStringLiteral("update Club set Territorial = 'Vall', Ter = 'FV' where licencia = 1"));
        }
        hooks().mostrarTerritorial = [](Form7 &f, const QString &s) { mostrarTerritorial(f, s); };
        auto f = std::make_unique<Form7>();
        f->show();
        f->boto(6)->trigger();
        // Vall is in the registry as well, but the browser lists only the federation without a
        // parent.
        QCOMPARE(f->DtLlistat().rowCount(), 1);
        f->anarA(0, 2);
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *t = qobject_cast<Territorial *>(QApplication::activeModalWidget());
            QVERIFY(t);
            const auto tancar = qScopeGuard([t] { t->close(); });
            vist = true;
            QCOMPARE(t->windowTitle(), QStringLiteral("Nord"));
            QCOMPARE(t->LbSig->text(), QStringLiteral("FN"));
            QCOMPARE(t->SgLlistat->rowCount(), 1);
            QCOMPARE(t->SgLlistat->item(0, Territorial::ColFederacio)->text(), QStringLiteral("Vall"));

            // The new row must put the cursor on the name, ready for typing.
            t->boto(1)->trigger();
            QCOMPARE(t->SgLlistat->rowCount(), 2);
            QCOMPARE(t->SgLlistat->currentColumn(), int(Territorial::ColFederacio));
            t->SgLlistat->item(1, Territorial::ColFederacio)->setText(QStringLiteral("Costa"));
            // Run after each change so that the window finishes handling one cell before the next
            // is altered.
            testsupport::processarPendents();
            // Typed in small letters on purpose: FV already belongs to Vall, and the check must
            // find it whatever the case. The message shows it in capitals.
            t->SgLlistat->item(1, Territorial::ColAbre)->setText(QStringLiteral("fv"));
            testsupport::processarPendents();
            QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("Hi ha 1 Federació amb la sigla federativa FV."));

            // The refused abbreviation is cleared from the cell, and the new federation stays
            // without one.
            QCOMPARE(t->SgLlistat->item(1, Territorial::ColAbre)->text(), QString());
            (*dialogs)->answerButton(QMessageBox::Ok);
            // The OK queued just before answers the question about the one club that names Vall.
            t->SgLlistat->item(0, Territorial::ColFederacio)->setText(QStringLiteral("Vall Alta"));
            testsupport::processarPendents();
            QVERIFY((*dialogs)->lastMessage().text.startsWith(QStringLiteral("Hi ha 1 equips amb la federació VALL.")));
            t->boto(6)->trigger();
        });
        f->botoCella(0, 3);
        QVERIFY(vist);
        // Costa has no abbreviation after the refusal but did take the parent's FN. Vall Alta
        // keeps FV, since only its name was changed.
        QCOMPARE(consultaGeneral(QStringLiteral("select group_concat(Federacio || '/' || ifnull(abre, '-') || '/' || Ter, ';') from (select * from Federacio where Ter = 'FN' order by Federacio)")),
                 QStringLiteral("Costa/-/FN;Vall Alta/FV/FN"));
        // The accepted rename was carried into the club.
        QCOMPARE(consultaGeneral(QStringLiteral("select Territorial from Club where licencia = 1")), QStringLiteral("Vall Alta"));
    }
};

TORVEL_TEST_CLASS(TstEinesUi)
#include "tst_eines_ui.moc"
