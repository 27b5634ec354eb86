// The workstation options dialog: the first use, the rules between its boxes (judges, apparatus,
// network), the presets of the tasks checklist and what OK stores, and its opening from the
// competition window's menu.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/form8.h"
#include "competition_window/ui/restring.h"
#include "display/ui/monitors.h"
#include "form2controls.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace competition_window;
namespace st = common::state;

namespace {
// A key holding an empty string and a null QString compare equal in QCOMPARE, so a check against
// QString() cannot tell a key stored empty from one that reads back as null.
QString clau(const QString &key)
{
    return common::Settings::read(QStringLiteral("LlistatCompe"), key);
}
// The tests that plant a value before the dialog exists do so ahead of obrir(), whose activar()
// brings the dialog to its opening state.
void posar(const QString &key, const QString &value)
{
    common::Settings::write(QStringLiteral("LlistatCompe"), key, value);
}
}  // namespace

// The tests share the settings, the st:: globals, the hooks and one competition file. init() puts
// back the settings, the hooks and the globals it names before each test, but the file is built
// only once, so a test that changes XarxaMobil in it has to leave it at 0 for the tests after it.
class TstRestring : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    // Filled in by initTestCase(). init() copies it to st::NomBaseDades, and the mobile mode tests
    // open the same file themselves to see what OK wrote.
    QString path;
    // Registered by pointer in init() and withdrawn in cleanup(), so the messages raised during a
    // test are collected here and can be counted instead of waiting for a user.
    common::ScriptedDialogBackend dialogs;

    // Builds the dialog with no owner window and runs activar() without showing it; a test that
    // needs it visible calls show() itself. With xarxa true the dialog opens on tab 2 instead of
    // tab 0.
    std::unique_ptr<Restring> obrir(bool xarxa = false)
    {
        auto r = std::make_unique<Restring>(nullptr, xarxa);
        r->activar();
        return r;
    }

    // Both ends are included, and character k stands for box from + k. For example,
    // marcades(ChGim, 7, 12) giving "000001" means that only box 12 is ticked.
    static QString marcades(QCheckBox *const *boxes, int from, int to)
    {
        QString s;
        for (int i = from; i <= to; ++i)
            s += boxes[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Same layout as marcades(), but for the enabled state, which is independent of the tick: at
    // first use the judge boxes read "1100111100" ticked and "0000000000" enabled.
    static QString actives(QCheckBox *const *boxes, int from, int to)
    {
        QString s;
        for (int i = from; i <= to; ++i)
            s += boxes[i]->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Opcions.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
    }

    void init()
    {
        // Empty settings make each test start as a first use; anything else must be planted with
        // posar().
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        // Drops the hooks set by an earlier test, such as the empty SeguentGimnasta of
        // openedFromTheMenu().
        hooks() = Hooks{};
        // The monitor check, as the program opens it.
        hooks().mostrarMonitors = [](QWidget *pare) { display::ui::mostrarMonitors(pare); };
        st::Idioma = 1;
        st::NomBaseDades = path;
        st::TascaActual = 0;
        st::OpcioXarxaMobil = 0;
        st::OpcioNotaEDeduccio = 0;
        st::FederacioResultatsWeb = 0;
        // Two D and four E judges give "1100" for boxes 2 to 5 and "111100" for boxes 6 to 11. The
        // Aro counts below are deliberately different: 1 and 3 would give "1000" and "111000", so
        // the expected strings show which counts were used.
        st::NumJutgesDCor = 2;
        st::NumJutgesECor = 4;
        st::NumJutgesDAro = 1;
        st::NumJutgesEAro = 3;
    }

    // Qt Test calls this after a failed test too, so the backend pointer does not stay registered
    // once this object is gone.
    void cleanup() { common::Dialogs::setBackend(nullptr); }

    void firstUse()
    {
        auto r = obrir();
        QCOMPARE(r->windowTitle(), QStringLiteral("Opcions"));
        QCOMPARE(r->TbOpcions->currentIndex(), 0);
        QVERIFY(r->ChCon->isChecked());
        QVERIFY(!r->ChRes->isChecked() && !r->ChSolicitar->isChecked() && !r->ChPanel->isChecked() && !r->ChExtens->isChecked());
        QVERIFY(r->ChEnviar->isHidden());
        // Boxes 0 to 12 are ticked and 13 is not: it stays off while the six apparatus boxes, 7 to
        // 12, are all on.
        QCOMPARE(marcades(r->ChGim, 0, 13), QStringLiteral("11111111111110"));
        // All judges: the D and E boxes show the judges counted, disabled.
        QVERIFY(r->ChFun[0]->isChecked() && !r->ChFun[1]->isChecked());
        QCOMPARE(marcades(r->ChFun, 2, 11), QStringLiteral("1100111100"));
        QCOMPARE(actives(r->ChFun, 2, 11), QStringLiteral("0000000000"));
        // Network off, option 0, everything under it disabled, interval 5.
        QVERIFY(!r->ChAct->isChecked());
        QCOMPARE(r->ChAct->text(), QStringLiteral("&Xarxa Local: Desactivat"));
        QVERIFY(r->OpXarxa[0]->isChecked());
        for (QWidget *w : {static_cast<QWidget *>(r->OpXarxa[0]), static_cast<QWidget *>(r->CbRed),
                           static_cast<QWidget *>(r->CbValidar), static_cast<QWidget *>(r->ChPas),
                           static_cast<QWidget *>(r->TxEquip)})
            QVERIFY(!w->isEnabled());
        QCOMPARE(r->TxEquip->currentText(), QStringLiteral("5"));
        // From the network toolbar it opens on the network tab.
        QCOMPARE(obrir(true)->TbOpcions->currentIndex(), 2);
    }

    void judgeBoxes()
    {
        auto r = obrir();
        r->show();
        // Checking the validation box unchecks the all-judges box.
        QTest::mouseClick(r->ChFun[1], Qt::LeftButton);
        QVERIFY(r->ChFun[1]->isChecked() && !r->ChFun[0]->isChecked());
        // Unchecking it: breakdown, the boxes within the counts enabled.
        QTest::mouseClick(r->ChFun[1], Qt::LeftButton);
        // Only boxes that have a judge become available: 2 and 3 for D, 6 to 9 for E. Boxes 4, 5,
        // 10 and 11 stay disabled.
        QCOMPARE(actives(r->ChFun, 2, 11), QStringLiteral("1100111100"));
        // The last checked judge box stays checked.
        for (int i : {2, 3, 6, 7, 8})
            QTest::mouseClick(r->ChFun[i], Qt::LeftButton);
        // Boxes 2, 3, 6, 7, 8 and 9 were ticked; five clicks leave box 9, which is character 7 of
        // the string. The next click tries to clear it and must have no effect.
        QCOMPARE(marcades(r->ChFun, 2, 11), QStringLiteral("0000000100"));
        QTest::mouseClick(r->ChFun[9], Qt::LeftButton);
        QVERIFY(r->ChFun[9]->isChecked());
        QTest::mouseClick(r->BtSortir, Qt::LeftButton);
        QCOMPARE(clau(QStringLiteral("TotJurat")), QStringLiteral("0"));
        QCOMPARE(clau(QStringLiteral("D1V")), QStringLiteral("0"));
        // Box 9 is stored as E4, since the E boxes begin at index 6. A box inside the counts but
        // unticked, such as D1, is stored as "0", unlike the empty value of a box above them.
        QCOMPARE(clau(QStringLiteral("E4")), QStringLiteral("1"));
        QCOMPARE(clau(QStringLiteral("D1")), QStringLiteral("0"));
        // Boxes above the counts are stored empty.
        QCOMPARE(clau(QStringLiteral("D3")), QString());
        QCOMPARE(clau(QStringLiteral("E6")), QString());
    }

    // Box 13 follows the six apparatus boxes: hiding one ticks it, and showing them all again
    // clears it.
    void apparatusBoxes()
    {
        auto r = obrir();
        r->show();
        QTest::mouseClick(r->ChGim[8], Qt::LeftButton);
        QVERIFY(r->ChGim[13]->isChecked());
        QTest::mouseClick(r->ChGim[8], Qt::LeftButton);
        QVERIFY(!r->ChGim[13]->isChecked());
        // Not while all six are shown.
        QTest::mouseClick(r->ChGim[13], Qt::LeftButton);
        QVERIFY(!r->ChGim[13]->isChecked());
        // The last apparatus shown stays shown.
        for (int i = 7; i <= 12; ++i)
            QTest::mouseClick(r->ChGim[i], Qt::LeftButton);
        // All six are on at this point, so the first five clicks hide 7 to 11 and the sixth, on
        // box 12, is refused.
        QCOMPARE(marcades(r->ChGim, 7, 12), QStringLiteral("000001"));
    }

    // In parts and columns a "1" means shown, although the keys are called Ocultar. Rope, for
    // instance, has "1" at positions 6, 7 and 13 of parts: OcultarSortir, OcultarCorda and
    // OcultarAparells. The last one is "1" in the rows that show a single apparatus, and ColTot is
    // then "0".
    void presets_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("parts");      // Ocultar ... OcultarMans, OcultarAparells
        QTest::addColumn<QString>("columns");    // ColCor ... ColMan, ColTot
        QTest::addColumn<QString>("flags");      // NoModificarNotes, PasarOrdrePas, Solicitar
        QTest::newRow("18 control") << 18 << "1" << "11111111111110" << "1111111" << "000";
        QTest::newRow("19 viewer") << 19 << "2" << "10000011111110" << "1111111" << "100";
        QTest::newRow("20 rope") << 20 << "3" << "00000011000001" << "1000000" << "111";
        QTest::newRow("21 hoop") << 21 << "3" << "00000010100001" << "0100000" << "111";
        QTest::newRow("22 ball") << 22 << "3" << "00000010010001" << "0010000" << "111";
        QTest::newRow("23 clubs") << 23 << "3" << "00000010001001" << "0001000" << "111";
        QTest::newRow("24 ribbon") << 24 << "3" << "00000010000101" << "0000100" << "111";
        QTest::newRow("25 free hands") << 25 << "3" << "00000010000011" << "0000010" << "111";
    }

    void presets()
    {
        QFETCH(int, task);
        QFETCH(QString, terminal);
        QFETCH(QString, parts);
        QFETCH(QString, columns);
        QFETCH(QString, flags);
        // Whatever was stored before.
        posar(QStringLiteral("Actualitzar"), QStringLiteral("0"));
        // Contradicts the rows that show the ball, so those pass only if the preset overrides the
        // stored value.
        posar(QStringLiteral("OcultarPilota"), QStringLiteral("0"));
        st::TascaActual = task;
        Form2 form;
        form.setDesk(std::make_unique<Desk>());
        // Needs a real Form2, unlike obrir(), because the test reads the form's Tag after OK. The
        // dialog is on the stack and declared after the form, so it is destroyed first.
        Restring r(&form);
        r.activar();
        // Ticked by the preset although "0" was stored for Actualitzar above.
        QVERIFY(r.ChAct->isChecked());
        QTest::mouseClick(r.BtSortir, Qt::LeftButton);
        QCOMPARE(clau(QStringLiteral("Actualitzar")), QStringLiteral("1"));
        QCOMPARE(clau(QStringLiteral("Terminal")), terminal);
        QString stored;
        // This order defines the character positions of the parts column, so the keys and the
        // strings in presets_data() have to change together.
        for (const char *k : {"Ocultar", "OcultarEntrena", "OcultarJut", "OcultarRotacio", "OcultarGrup", "OcultarPenal",
                              "OcultarSortir", "OcultarCorda", "OcultarAro", "OcultarPilota", "OcultarMaces", "OcultarCinta",
                              "OcultarMans", "OcultarAparells"})
            stored += clau(QString::fromLatin1(k));
        QCOMPARE(stored, parts);
        QString cols;
        // The column keys start at index 4 of Form8. The expected strings have seven characters,
        // so a column added there needs one more in every row.
        for (int k = 4; k < Form8::NumCaselles; ++k)
            cols += clau(Form8::clau(k));
        QCOMPARE(cols, columns);
        QCOMPARE(clau(QStringLiteral("NoModificarNotes")) + clau(QStringLiteral("PasarOrdrePas")) + clau(QStringLiteral("Solicitar")),
                 flags);
        QCOMPARE(clau(QStringLiteral("ActualitzarIntervar")), QStringLiteral("5"));
        QCOMPARE(clau(QStringLiteral("TotJurat")), QStringLiteral("1"));
        // The tag left on the form is the request for it to take up the new options.
        QCOMPARE(form.Tag, PeticioTag::VincOpcions);
        QCOMPARE(st::AnarAGimnasta, 1);
    }

    void mobileModeWrittenToTheCompetition()
    {
        posar(QStringLiteral("Actualitzar"), QStringLiteral("1"));
        posar(QStringLiteral("Terminal"), QStringLiteral("1"));
        auto r = obrir();
        QVERIFY(r->CbRed->isEnabled());
        // The index is not the mode itself: entry 2 is stored as mode 3. Choosing it also moves
        // CbValidar to 1 and locks the all-judges box on.
        r->CbRed->setCurrentIndex(2);
        QCOMPARE(r->CbValidar->currentIndex(), 1);
        QVERIFY(!r->ChFun[0]->isEnabled() && r->ChFun[0]->isChecked());
        QTest::mouseClick(r->BtSortir, Qt::LeftButton);
        QCOMPARE(st::OpcioXarxaMobil, 3.0f);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select XarxaMobil from Dades")).toDouble(), 3.0);
        // With this mode chosen, the judge keys are stored empty, even TotJurat and the boxes
        // within the counts.
        for (const char *k : {"TotJurat", "D1V", "D1", "D4", "E1", "E6"})
            QCOMPARE(clau(QString::fromLatin1(k)), QString());
        // With the network off and no defaults, OK leaves the mode alone.
        posar(QStringLiteral("Actualitzar"), QStringLiteral("0"));
        // File and global both start from 1, a value that neither the choice of entry 0 nor the
        // defaults would give, so an unwanted write shows.
        db.execute(QStringLiteral("update Dades set XarxaMobil = 1"));
        st::OpcioXarxaMobil = 1;
        auto s = obrir();
        s->CbRed->setCurrentIndex(0);
        QTest::mouseClick(s->BtSortir, Qt::LeftButton);
        QCOMPARE(st::OpcioXarxaMobil, 1.0f);
        QCOMPARE(db.scalar(QStringLiteral("select XarxaMobil from Dades")).toDouble(), 1.0);
        // Defaults then OK with the network off: the mode becomes 0 and is written.
        auto t = obrir();
        QTest::mouseClick(t->BtDefecte, Qt::LeftButton);
        QTest::mouseClick(t->BtSortir, Qt::LeftButton);
        QCOMPARE(st::OpcioXarxaMobil, 0.0f);
        QCOMPARE(db.scalar(QStringLiteral("select XarxaMobil from Dades")).toDouble(), 0.0);
    }

    // A mobile mode the competition file refuses (another computer holds its write lock past the
    // wait): said with the cause, the window stays open with the choice, the mode in use and the
    // file's unchanged, no setting stored; once the lock is gone OK stores it.
    void mobileModeRefusedByTheFileIsSaid()
    {
        posar(QStringLiteral("Actualitzar"), QStringLiteral("1"));
        posar(QStringLiteral("Terminal"), QStringLiteral("1"));
        // A known "0" against the box ticked below: if any part of the profile were stored despite
        // the refusal, this key would read "1".
        posar(QStringLiteral("EnviarResultWeb"), QStringLiteral("0"));
        auto r = obrir();
        r->show();
        r->CbRed->setCurrentIndex(2);
        r->ChEnviar->setChecked(true);
        {
            // The lock is held for this block only, so the click runs entirely under it and the
            // second OK finds the file free.
            testsupport::BloqueigEscriptura bloqueig(path);
            QTest::mouseClick(r->BtSortir, Qt::LeftButton);
        }
        QCOMPARE(dialogs.messages().size(), 1);
        // Only the beginning is compared, because the cause follows the fixed text.
        QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114, 1)), qPrintable(dialogs.lastMessage().text));
        QVERIFY(r->isVisible());
        QCOMPARE(r->CbRed->currentIndex(), 2);
        QCOMPARE(st::OpcioXarxaMobil, 0.0f);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select XarxaMobil from Dades")).toDouble(), 0.0);
        QCOMPARE(clau(QStringLiteral("EnviarResultWeb")), QStringLiteral("0"));
        dialogs.clear();
        QTest::mouseClick(r->BtSortir, Qt::LeftButton);
        QCOMPARE(st::OpcioXarxaMobil, 3.0f);
        QCOMPARE(db.scalar(QStringLiteral("select XarxaMobil from Dades")).toDouble(), 3.0);
        QCOMPARE(clau(QStringLiteral("EnviarResultWeb")), QStringLiteral("1"));
        // Puts back the value the file had, since it is not rebuilt between tests.
        db.execute(QStringLiteral("update Dades set XarxaMobil = 0"));
    }

    // Checking the extended desktop and leaving the box stores the display editor tab at once,
    // even when the dialog is then cancelled.
    void extendedDesktopStoredOnLeaving()
    {
        auto r = obrir();
        r->show();
        // Focus changes are delivered only to an active window, and this test depends on the box
        // losing focus.
        QVERIFY(QTest::qWaitForWindowActive(r.get()));
        r->ChExtens->setFocus();
        // Clicks near the left edge, on the indicator: a check box reacts only over its indicator
        // and label, and the centre of a wide one can fall outside both.
        QTest::mouseClick(r->ChExtens, Qt::LeftButton, {}, QPoint(8, r->ChExtens->height() / 2));
        QVERIFY(r->ChExtens->isChecked());
        QTRY_VERIFY(r->ChExtens->hasFocus());
        // Tab takes the focus away, and this is the moment the editor keys are stored; Cancel
        // afterwards does not undo them.
        QTest::keyClick(r->ChExtens, Qt::Key_Tab);
        QTest::mouseClick(r->BtCancelar, Qt::LeftButton);
        QCOMPARE(clau(QStringLiteral("Editor")), QStringLiteral("True"));
        QCOMPARE(clau(QStringLiteral("PnClasTab")), QStringLiteral("2"));
        // Still empty, because this key is set by OK, as the next test shows, and not by leaving
        // the box.
        QCOMPARE(clau(QStringLiteral("Monitor")), QString());
    }

    // OK with the extended desktop newly ticked shows the monitor check first; once stored, no more.
    void extendedDesktopShowsTheMonitorCheck()
    {
        // The first pass has no Monitor value and expects the check; the second has "1" and
        // expects none.
        for (bool primera : {true, false}) {
            posar(QStringLiteral("Monitor"), primera ? QString() : QStringLiteral("1"));
            auto r = obrir();
            r->ChExtens->setChecked(true);
            QString vista;
            QTimer tancar;
            tancar.setSingleShot(true);
            connect(&tancar, &QTimer::timeout, [&vista] {
                QWidget *m = QApplication::activeModalWidget();
                vista = m ? m->objectName() : QString();
                if (m)
                    m->close();
            });
            // Started before the click because the monitor check is modal and holds the click
            // until it closes; the timer fires inside its event loop, notes its name and closes
            // it. In the second pass no modal window opens, and the timer is destroyed with the
            // pass, before vista.
            tancar.start(0);
            QTest::mouseClick(r->BtSortir, Qt::LeftButton);
            QCOMPARE(vista, primera ? QStringLiteral("Monitors") : QString());
            QCOMPARE(clau(QStringLiteral("Monitor")), QStringLiteral("1"));
        }
        posar(QStringLiteral("Monitor"), QString());
    }

    void networkBoxSelectsTheStoredTerminal()
    {
        posar(QStringLiteral("Terminal"), QStringLiteral("3"));
        posar(QStringLiteral("PasarOrdrePas"), QStringLiteral("1"));
        auto r = obrir();
        // The stored terminal is one more than the button index, so "3" selects button 2. It is
        // selected even while the network is off.
        QVERIFY(r->OpXarxa[2]->isChecked());
        QVERIFY(r->ChPas->isChecked());
        QTest::mouseClick(r->ChAct, Qt::LeftButton);
        QCOMPARE(r->ChAct->text(), QStringLiteral("&Xarxa Local: Activat"));
        QVERIFY(r->OpXarxa[1]->isEnabled());
        QVERIFY(r->ChPas->isEnabled() && r->ChPas->isChecked());
        // Terminal 3 ticks both of these, which are off at first use.
        QVERIFY(r->ChRes->isChecked() && r->ChSolicitar->isChecked());
        // The mobile mode can be chosen on terminal 1, as in mobileModeWrittenToTheCompetition(),
        // but not on terminal 3.
        QVERIFY(!r->CbRed->isEnabled());
        // Cancel stores nothing.
        QTest::mouseClick(r->BtCancelar, Qt::LeftButton);
        QCOMPARE(clau(QStringLiteral("Actualitzar")), QString());
    }

    // The view menu's "&Opcions" (F12) opens the dialog over the competition window; OK asks the
    // window to re-read the profile.
    void openedFromTheMenu()
    {
        st::CodisOrdreGim = QStringLiteral("1");
        hooks().SeguentGimnasta = [] {};
        Form2 f;
        f.setDesk(std::make_unique<Desk>());
        QVERIFY(f.Form_Load());
        f.Form_Activate();
        QString titol;
        // Queued before trigger(), which does not return until the modal dialog closes. If another
        // window or none is open, titol stays empty and the comparison below fails.
        QTimer::singleShot(0, [&titol] {
            if (auto *r = qobject_cast<Restring *>(QApplication::activeModalWidget())) {
                titol = r->windowTitle();
                // Box 7 is the rope. Hiding it leaves five apparatus shown, hence OcultarAparells
                // "1" and the total column off.
                QTest::mouseClick(r->ChGim[7], Qt::LeftButton);
                QTest::mouseClick(r->BtSortir, Qt::LeftButton);
            }
        });
        ctl(&f).MnuOpcionsOcultar()->trigger();
        QCOMPARE(titol, QStringLiteral("Opcions"));
        QCOMPARE(clau(QStringLiteral("OcultarCorda")), QStringLiteral("0"));
        QCOMPARE(clau(QStringLiteral("OcultarAparells")), QStringLiteral("1"));
        QCOMPARE(f.Tag, PeticioTag::VincOpcions);
        // The list columns follow: rope and total hidden.
        QCOMPARE(clau(QStringLiteral("ColCor")), QStringLiteral("0"));
        QCOMPARE(clau(QStringLiteral("ColTot")), QStringLiteral("0"));
        QVERIFY(f.close());
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
TORVEL_TEST_CLASS(TstRestring)
#include "tst_restring.moc"
