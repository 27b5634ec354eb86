// The window's arrangements: the marks-entry arrangement and the maximised list, the locator, the
// side panel's tabs, the splitter between the list and the register, the commands allowed by the
// workstation profile, the participant count and the category lists of the side panel.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

#include "common/ui/current.h"
#include "common/ui/espera.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "competition_window/datacontrol.h"
#include "competition_window/ui/form2.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/panels.h"
#include "competition_window/profile.h"
#include "store/database.h"

namespace competition_window {

namespace st = common::state;

namespace {
// Width of the side panel in twips. geometriaPanell() places the list and the panel with the
// separate offsets 4750 and 4620, so a change here alone moves only the panel's right edge.
constexpr int AmpladaPanell = 4785;
// Nearest distance in twips that a splitter drag may come to the top of the list or to the bottom
// of the register.
constexpr int MinimSeparador = 1500;
// Height in twips taken from the list for the register whenever an arrangement runs with the
// register ticked.
constexpr int AlcadaRegistre = 2000;
}  // namespace

// The answer comes from the menu tick, not from SgRot, so an arrangement can hide SgRot while it
// moves the parts and still know that it has to come back.
bool Form2::registreMostrat() const
{
    return MnuOpcionsRot->isChecked();
}

bool Form2::algunaVistaTab() const
{
    return MnuOpcionsClas->isChecked() || MnuOpcionsTasques->isChecked() || MnuOpcionsEditor->isChecked();
}

// isHidden() reports an explicit hide, so the answer does not depend on the window itself being on
// screen.
bool Form2::numeroVisible() const
{
    return !PnLocal->isHidden() && m_desk->numberVisible();
}

// A request, not a command: it does nothing while the locator cannot be seen or m_mantenirFocus is
// set. Handlers can therefore end with it without testing anything first.
void Form2::focusNumero()
{
    if (numeroVisible() && !m_mantenirFocus)
        m_desk->focusNumber();
}

// p is the panel's height, also kept in m_P, which redistribuir() adjusts on a resize. PnClas must
// already have its top. With no tab view ticked nothing changes, and the list's width is left to
// llistaAmpladaCompleta(). With L = 60 the list ends at m_W - 4870 and the panel starts at m_W -
// 4800, a gap of 70.
void Form2::geometriaPanell(int p)
{
    const int L = left(SgGim);
    // Each ticked tab view sets the same values.
    if (algunaVistaTab()) {
        setWidth(SgGim, m_W - 3 * L - 4750);
        setLeft(PnClas, m_W - 3 * L - 4620);
        setTwips(PnClas, left(PnClas), top(PnClas), AmpladaPanell, p);
        m_P = p;
    }
}

// With m_W = 15000 and a left edge of 60 the list is 14820 wide and ends at 14880, leaving twice
// the left margin on the right.
void Form2::llistaAmpladaCompleta()
{
    setWidth(SgGim, m_W - 3 * left(SgGim));
}

// Call it once the list has its final top, height and width, because each position here is read
// from the part placed just before it. With the list at 2000 and 4000 high, PnRot 60 high and
// PnTotal at 8000, PnRot goes to 6000, SgRot to 6060, and SgRot gets 8000 - 6060 - 60 = 1880.
void Form2::situarRegistre()
{
    setTop(PnRot, top(SgGim) + height(SgGim));
    setWidth(PnRot, width(SgGim));
    setTop(SgRot, top(PnRot) + height(PnRot));
    setHeight(SgRot, top(PnTotal) - top(SgRot) - height(PnRot));
    setWidth(SgRot, width(SgGim));
}

// The visible marks strip is the record of which arrangement is in force, so this repeats the
// current one after a tab or the register has been switched.
void Form2::aplicarDisposicio()
{
    if (!FrNotes->isHidden())
        DistribuirFinestra();
    else
        DistribuirFinestraLlistatMaximitzat();
}

// Places the list under the accept bar. S is the top of PnOrdre and 100 twips stay free above it.
// With S = 9000 and strips of 600, 400, 500 and 300, the list gets 9000 - 100 - 1800 - 2000 = 5100
// when the register is ticked.
void Form2::DistribuirFinestra()
{
    const int B = height(PnBotons), H = height(PnLocal), N = height(FrNotes), A = height(PnNavegar);
    const int S = top(PnOrdre);
    const bool reg = registreMostrat();
    // 1
    SgGim->hide();
    // Read before the panel is hidden for the move, since the hide would change the answer. Step 5
    // uses it to decide between showing the panel again and giving the list the full width.
    const bool panellVisible = !PnClas->isHidden();
    if (panellVisible)
        PnClas->hide();
    // 2
    const int t = top(PnNavegar) + A;
    // Both tops must be set before geometriaPanell(), which keeps the panel's current top.
    setTop(SgGim, t);
    setTop(PnClas, t);
    // 3
    setHeight(SgGim, reg ? S - 100 - (B + H + N + A) - AlcadaRegistre : S - 100 - t);
    // 4
    geometriaPanell(reg ? S - 100 - (B + H + N + A) - AlcadaRegistre : S - 100 - top(PnClas));
    // 5
    if (panellVisible)
        PnClas->show();
    else
        llistaAmpladaCompleta();
    // 6
    SgRot->hide();
    if (reg)
        situarRegistre();
    // 7
    PnLocal->show();
    PnNavegar->show();
    FrNotes->show();
    SgGim->show();
    // 8
    if (reg && SgRot->isHidden()) {
        // Step 6 hid the register, so this runs whenever it is ticked. The register gets the focus
        // first, and focusNumero() below then takes it if the locator can have it.
        SgRot->show();
        m_desk->focusRegister();
    }
    // 9
    focusNumero();
    // 10
    captioLlistat(true);
}

// The list takes the place of the marks strip when the locator is ticked, or of the locator too
// when it is not. With S = 9000, B = 600 and H = 400, the locator case gives 7900, or 5900 with
// the register, and the other case gives 8300. Both end in finalComu().
void Form2::DistribuirFinestraLlistatMaximitzat()
{
    const int B = height(PnBotons), H = height(PnLocal);
    const int S = top(PnOrdre);
    const bool reg = registreMostrat();
    if (MnuOpcionsNum->isChecked()) {
        PnLocal->show();
        PnNavegar->hide();
        FrNotes->hide();
        // The strip has just been hidden, but its position can still be read and marks where the
        // list begins.
        const int t = top(FrNotes);
        setTop(SgGim, t);
        setTop(PnClas, t);
        const int h = reg ? S - 100 - B - H - AlcadaRegistre : S - 100 - B - H;
        setHeight(SgGim, h);
        geometriaPanell(h);
        // Runs after geometriaPanell() because that call narrows the list for a ticked view even
        // if the panel is hidden; this gives the width back.
        if (PnClas->isHidden())
            llistaAmpladaCompleta();
        SgRot->hide();
        if (reg)
            situarRegistre();
        repaint();
        focusNumero();
    } else {
        PnLocal->hide();
        SgGim->hide();
        // The marks strip and the accept bar never stay under the list.
        PnNavegar->hide();
        FrNotes->hide();
        const int t = top(PnLocal);
        setTop(SgGim, t);
        setTop(PnClas, t);
        setHeight(SgGim, S - 100 - B);
        geometriaPanell(S - 100 - B);
        if (PnClas->isHidden())
            llistaAmpladaCompleta();
    }
    finalComu();
}

// Shared end of both maximised cases: it shows the list again and brings the register into line
// with its tick.
void Form2::finalComu()
{
    const bool reg = registreMostrat();
    if (SgGim->isHidden())
        SgGim->show();
    if (reg && SgRot->isHidden())
        SgRot->show();
    else if (!reg && !SgRot->isHidden())
        SgRot->hide();
    // An empty list is not given the focus. focusNumero() comes later, so a visible locator wins
    // over the list.
    if (DtGim->rowCount() > 0)
        SgGim->setFocus();
    repaint();
    focusNumero();
    // The value 2 survives the arrangement; any other value is reset to 0.
    if (st::AnarAGimnasta != 2)
        st::AnarAGimnasta = 0;
    captioLlistat(false);
    repaint();
}

// The tick is read as the state before the click and changed here by hand. Only tops and heights
// change, since the locator does not affect widths.
void Form2::MnuOpcionsNum_Click()
{
    const int B = height(PnBotons), H = height(PnLocal);
    const int S = top(PnOrdre);
    if (MnuOpcionsNum->isChecked()) {
        // With the desk ready the locator cannot be switched off: the tick stays and the command
        // only moves the focus to the number.
        if (escriptoriPreparat()) {
            focusNumero();
        } else {
            MnuOpcionsNum->setChecked(false);
            PnLocal->hide();
            const int t = top(PnLocal);
            setTop(SgGim, t);
            setTop(PnClas, t);
            setHeight(SgGim, S - 100 - B);
            if (algunaVistaTab()) {
                // m_P has to follow the panel's height, because a later resize adds its difference
                // to m_P.
                m_P = S - 100 - B;
                setHeight(PnClas, m_P);
            }
            SgGim->setFocus();
            // The current row is kept and only the column goes back to the first.
            const QModelIndex cur = SgGim->currentIndex();
            if (cur.isValid())
                SgGim->setCurrentIndex(DtGim->index(cur.row(), 0));
        }
    } else {
        MnuOpcionsNum->setChecked(true);
        PnLocal->show();
        const int t = top(FrNotes);
        setTop(SgGim, t);
        setTop(PnClas, t);
        setHeight(SgGim, S - 100 - B - H);
        if (algunaVistaTab()) {
            m_P = S - 100 - B - H;
            setHeight(PnClas, m_P);
        }
        focusNumero();
    }
    // Written on every path, including the one that only moved the focus.
    profile::escriure(QStringLiteral("Localitzar"), MnuOpcionsNum->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Switches a view's tick, profile entry and tab together, but does not place anything. The panel
// must be shown or hidden here before aplicarDisposicio() runs, because the arrangements read its
// visibility to choose the list's width.
void Form2::toggleTab(int i, QAction *command, const QString &key)
{
    if (!command->isChecked()) {
        command->setChecked(true);
        profile::escriure(key, QStringLiteral("True"));
        setTabVisible(i, true);
        PnClas->setCurrentIndex(i);
        PnClas->show();
    } else {
        command->setChecked(false);
        profile::escriure(key, QStringLiteral("False"));
        setTabVisible(i, false);
        // Tested after this tab has been removed, so the panel goes away with its last visible
        // tab.
        if (!tabVisible(0) && !tabVisible(1) && !tabVisible(2))
            PnClas->hide();
    }
}

void Form2::MnuOpcionsClas_Click()
{
    common::CursorEspera espera;
    // Taken before toggleTab(), which reverses the tick.
    const bool turningOn = !MnuOpcionsClas->isChecked();
    toggleTab(0, MnuOpcionsClas, QStringLiteral("Classificacions"));
    if (turningOn) {
        if (QAction *b = botoClas(1))
            b->setChecked(true);
        // The category of the current selection, else the first entry.
        int idx = CbCateg->findText(st::CategoriaSeleccio);
        // findText() gives -1 for an unknown category, which would clear the choice, so entry 0 is
        // used instead.
        if (idx < 0 || CbCateg->count() < 2)
            idx = 0;
        if (CbCateg->count() > 0)
            CbCateg->setCurrentIndex(idx);
        // Called after the category is chosen, so the hook finds a selection in place if the list
        // has entries.
        if (hooks().classificacionsActivades)
            hooks().classificacionsActivades();
    }
    aplicarDisposicio();
    focusNumero();
}

void Form2::MnuOpcionsTasques_Click()
{
    const bool turningOn = !MnuOpcionsTasques->isChecked();
    toggleTab(1, MnuOpcionsTasques, QStringLiteral("ControlTareas"));
    // The toolbar button repeats the menu's new state, as toggleTab() only handles the menu
    // command.
    if (QAction *b = botoManten(27))
        b->setChecked(turningOn);
    aplicarDisposicio();
    if (hooks().clickTasques)
        hooks().clickTasques();
    repaint();
    focusNumero();
}

void Form2::MnuOpcionsEditor_Click()
{
    const bool turningOn = !MnuOpcionsEditor->isChecked();
    toggleTab(2, MnuOpcionsEditor, QStringLiteral("Editor"));
    if (turningOn) {
        // An earlier choice is kept. The index is negative after BuscarCategories() fills the
        // list, and then the category in column 2 of the current row is chosen, or entry 0 if
        // there is no row or no match.
        if (CbCatePanel->currentIndex() < 0 && CbCatePanel->count() > 0) {
            int idx = -1;
            const QModelIndex cur = SgGim->currentIndex();
            if (cur.isValid())
                idx = CbCatePanel->findText(DtGim->text(cur.row(), 2));
            CbCatePanel->setCurrentIndex(idx < 0 ? 0 : idx);
        }
        if (hooks().editorActivat)
            hooks().editorActivat();
    } else {
        for (int b : {16, 17})
            if (QAction *a = botoPanel(b))
                a->setChecked(false);
    }
    aplicarDisposicio();
    focusNumero();
}

void Form2::MnuOpcionsRot_Click()
{
    const bool on = !MnuOpcionsRot->isChecked();
    // The tick must change before aplicarDisposicio(), which reads it through registreMostrat() to
    // decide whether to leave room for the register.
    MnuOpcionsRot->setChecked(on);
    profile::escriure(QStringLiteral("RegistreNotes"), on ? QStringLiteral("True") : QStringLiteral("False"));
    // The register's contents are renewed before it is shown.
    if (on)
        m_desk->ActualitzarRegistreNotes();
    aplicarDisposicio();
    if (!SgRot->isHidden())
        m_desk->focusRegister();
    else
        focusNumero();
}

// The index is that of the tab. Closing goes through the menu handlers, which toggle, so it closes
// a view only if that view is ticked.
void Form2::LbTancar_Click(int index)
{
    switch (index) {
    case 0: MnuOpcionsClas_Click(); break;
    case 1: MnuOpcionsTasques_Click(); break;
    case 2:
        MnuOpcionsEditor_Click();
        // After the editor closes, the tasks tab comes to the front if it is still there.
        if (tabVisible(1))
            PnClas->setCurrentIndex(1);
        break;
    default: break;
    }
}

void Form2::PnClas_Click()
{
    focusNumero();
}

// ---- Splitter ----------------------------------------------------------------------------

void Form2::Form_MouseMove(int y)
{
    if (!registreMostrat())
        return;
    const int listBottom = top(SgGim) + height(SgGim);
    // PnRot is shown by Form_MouseDown() and hidden by Form_MouseUp(), so while it is hidden no
    // drag is under way and only the pointer's shape matters.
    if (PnRot->isHidden()) {
        // The band where a drag can start is the 105 twips under the list, both ends included:
        // 6000 to 6105 for a list that ends at 6000.
        const bool band = y >= listBottom && y <= listBottom + 105;
        // The cursor is touched only on entering or leaving the band, not on every movement.
        if (band != m_punterDimensionat) {
            m_punterDimensionat = band;
            if (band)
                centralWidget()->setCursor(Qt::SizeVerCursor);
            else
                centralWidget()->unsetCursor();
        }
        return;
    }
    // Outside these limits the movement is ignored and the parts stay where they last were. With
    // the list from 2000 to 6000, PnRot 60 high and SgRot 1880 high, y must lie between 3501 and
    // 6439.
    if (y > top(SgGim) + MinimSeparador && y < listBottom + height(PnRot) + height(SgRot) - MinimSeparador) {
        // The list ends 30 twips above the pointer. With y = 5000 and the list's top at 2000 it
        // becomes 2970 high.
        setHeight(SgGim, y - top(SgGim) - 30);
        if (!PnClas->isHidden()) {
            m_P = y - top(PnClas) - 30;
            setHeight(PnClas, m_P);
        }
        // Top to bottom, as in situarRegistre(). The register's bottom stays fixed against
        // PnTotal, so the lower drag limit does not drift. The dragged heights last only until the
        // next arrangement, which goes back to AlcadaRegistre.
        setTop(PnRot, top(SgGim) + height(SgGim));
        setTop(SgRot, top(PnRot) + height(PnRot));
        setHeight(SgRot, top(PnTotal) - top(SgRot) - height(PnRot));
    }
}

void Form2::Form_MouseDown(int)
{
    // A drag starts only from the band found by the last Form_MouseMove().
    if (registreMostrat() && m_punterDimensionat) {
        PnRot->show();
        PnRot->raise();
    }
}

void Form2::Form_MouseUp(int)
{
    // m_punterDimensionat stays set through the whole drag, so this ends it wherever the button is
    // released.
    if (m_punterDimensionat) {
        PnRot->hide();
        m_punterDimensionat = false;
        centralWidget()->unsetCursor();
        focusNumero();
    }
}

// ---- Commands allowed by the workstation profile ----------------------------------------

void Form2::OCULTARLLISTAT()
{
    // Swallows any exception, so a step that fails does not keep the later ones from running.
    auto pas = [](const std::function<void()> &f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Null entries are skipped, so a command without a toolbar button can be listed with the rest.
    auto habilitar = [this](std::initializer_list<QAction *> actions, bool on) {
        for (QAction *a : actions)
            if (a)
                a->setEnabled(on);
    };
    const bool sensePermisos = profile::amaga(QStringLiteral("Ocultar"));
    if (sensePermisos) {
        // a
        habilitar({MnuEditarAfegir, botoManten(1), MnuEditarEditar, botoManten(2), MnuEditarEsborrar, botoManten(3),
                   MnuFitxerImprimir, botoManten(26), MnuFitxerImportar, MnuEditarRenumerar, MnuBlocAfegir, botoManten(23),
                   MnuBlocVisual, botoManten(24), MnuOpcionsCol, botoManten(14), MnuOpcionsSeleccio, botoManten(13),
                   MnuOpcionsTasques, botoManten(27), MnuEditarNoEquip},
                  false);
        // b
        pas([this] {
            // The register is opened through its own handler, which also fills it, writes the
            // profile and arranges the window; only then is the command locked in that state.
            if (!registreMostrat())
                MnuOpcionsRot_Click();
            MnuOpcionsRot->setEnabled(false);
        });
        // c
        pas([this] {
            // Terminal type 2 loses this command, while types 1 and 3 keep it and get the
            // classifications opened and locked. Other types are left as they were.
            if (Variables.TipusTerminal == 2) {
                MnuFitxerVeri->setEnabled(false);
            } else if (Variables.TipusTerminal == 1 || Variables.TipusTerminal == 3) {
                MnuFitxerVeri->setEnabled(true);
                if (!MnuOpcionsClas->isChecked())
                    MnuOpcionsClas_Click();
                MnuOpcionsClas->setEnabled(false);
            }
        });
        // d
        for (int i = 1; i <= 6; ++i)
            habilitar({MnuOpcionsOrdre[i], botoManten(15 + i)}, false);
        // e
        pas([this] {
            // With the desk ready the marks strips are shown and the commands that switch the
            // list's arrangement are locked.
            if (escriptoriPreparat()) {
                const int B = height(PnBotons), H = height(PnLocal), N = height(FrNotes), A = height(PnNavegar);
                setTop(SgGim, top(PnNavegar) + A);
                setHeight(SgGim, top(PnOrdre) - 100 - (B + H + N + A));
                PnLocal->show();
                PnNavegar->show();
                FrNotes->show();
                captioLlistat(true);
                MnuOpcionsLlistat->setEnabled(false);
                botoManten(11)->setEnabled(false);
            }
        });
        // f
        focusNumero();
    } else {
        // a
        MnuEditarNoEquip->setEnabled(Variables.TipusTerminal <= 1);
        MnuFitxerVeri->setEnabled(Variables.TipusTerminal != 2);
        // b
        habilitar({MnuEditarAfegir, botoManten(1), MnuEditarEditar, botoManten(2), MnuEditarEsborrar, botoManten(3),
                   MnuFitxerImprimir, botoManten(26)},
                  true);
        MnuFitxerImportar->setEnabled(Variables.TipusTerminal <= 1);
        habilitar({MnuEditarRenumerar, MnuBlocAfegir, botoManten(23), MnuBlocVisual, botoManten(24), MnuOpcionsCol,
                   botoManten(14), MnuOpcionsSeleccio, botoManten(13), MnuOpcionsTasques, botoManten(27)},
                  true);
        // c
        if (escriptoriPreparat())
            MnuOpcionsRot->setEnabled(true);
        MnuOpcionsClas->setEnabled(true);
        // Order commands 1 to 6 pair with toolbar buttons 16 to 21.
        for (int i = 1; i <= 6; ++i)
            habilitar({MnuOpcionsOrdre[i], botoManten(15 + i)}, true);
        // d
        if (profile::valor(QStringLiteral("Actualitzar")) == 1)
            EditarOcultar();
        else
            EditarMostrar();
    }
    // 3
    const bool senseFiles = DtGim->participants() == 0;
    habilitar({MnuFitxerEntrena, botoManten(5)}, !profile::amaga(QStringLiteral("OcultarEntrena")));
    habilitar({MnuFitxerJutges, botoManten(6)}, !profile::amaga(QStringLiteral("OcultarJut")));
    habilitar({MnuFitxerRotacio, botoManten(7)}, !profile::amaga(QStringLiteral("OcultarRotacio")) && !senseFiles);
    habilitar({MnuFitxerGrups, botoManten(8)}, !profile::amaga(QStringLiteral("OcultarGrup")));
    habilitar({MnuFitxerPenal, botoManten(9)}, !profile::amaga(QStringLiteral("OcultarPenal")));
    // The same entry governs the exit command and the main window, which is hidden and disabled
    // along with it.
    const bool sortirAmagat = profile::amaga(QStringLiteral("OcultarSortir"));
    habilitar({MnuFitxerSortir, botoManten(29)}, !sortirAmagat);
    // 4
    if (m_mainWindow) {
        m_mainWindow->setEnabled(!sortirAmagat);
        m_mainWindow->setVisible(!sortirAmagat);
    }
    habilitarOrdresExternes();
}

// Needs buttons 7 and 11 to exist, as they are used without a null test. With participants it only
// renews the count and the rotation command; without them it leaves the marks-entry arrangement
// and locks the commands that need rows.
void Form2::ActualitzarTotalGimnastes()
{
    const int files = DtGim->participants();
    PnTotal->setText(common::MissatgeOr(227, QStringLiteral("Nº Gimnastes : ")) + QString::number(files));
    if (files > 0) {
        const bool on = !profile::amaga(QStringLiteral("OcultarRotacio")) && ordreDisponible(QStringLiteral("MnuFitxerRotacio"));
        MnuFitxerRotacio->setEnabled(on);
        botoManten(7)->setEnabled(on);
        return;
    }
    st::SeguentTrobat = 0;
    if (!FrNotes->isHidden())
        DistribuirFinestraLlistatMaximitzat();
    QAction *b11 = botoManten(11);
    // The tick is cleared before accioBoto11() is called by hand; setChecked() does not emit
    // triggered().
    b11->setChecked(false);
    b11->setEnabled(false);
    accioBoto11();
    MnuOpcionsLlistat->setEnabled(false);
    MnuFitxerRotacio->setEnabled(false);
    botoManten(7)->setEnabled(false);
}

void Form2::BuscarCategories()
{
    // Both lists get the same entries in the same order: the general entry, the groups in upper
    // case, then the competition's categories.
    CbCateg->clear();
    CbCatePanel->clear();
    const QString totes = common::Missatge(9);
    CbCateg->addItem(totes);
    CbCatePanel->addItem(totes);

    QStringList categories;
    {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        // Grouping gives each category once, and the condition leaves out both empty and null
        // ones.
        store::Query q = db.query(QStringLiteral(
            "Select Categoria from gim where categoria <> '' group by categoria order by categoria;"));
        while (q.next())
            categories << q.text(0);
    }
    QStringList grups;
    // Only the groups are optional. A failure to read the competition's own database above is not
    // caught here.
    try {
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                        common::connexioPrograma());
        store::Recordset rs = general.openRecordset(QStringLiteral("select * from categoriagrup order by categoria;"), {},
                                                    store::RecordsetType::Snapshot);
        // A group enters the lists on its second appearance, so it must be matched at least twice
        // by this competition's categories. If A belongs to G1 and B to G1 and G2, G1 is noted at
        // A and added at B, while G2 is seen once and left out.
        QStringList vistos;
        for (const QString &cat : std::as_const(categories)) {
            if (!rs.findFirst(QStringLiteral("[Categoria]= ?"), {cat}))
                continue;
            do {
                const QString grup = rs.text(QStringLiteral("Grup"));
                if (!vistos.contains(grup))
                    vistos << grup;
                else if (!grups.contains(grup))
                    grups << grup;
            } while (rs.findNext(QStringLiteral("[Categoria]= ?"), {cat}));
        }
    } catch (const store::StoreError &) {
        // Without the registry's groups of categories the lists hold the categories alone.
    }
    QStringList majuscules;
    for (const QString &g : std::as_const(grups))
        majuscules << g.toUpper();
    // Character-code order of the upper-case texts.
    std::sort(majuscules.begin(), majuscules.end(), [](const QString &a, const QString &b) { return a < b; });
    for (const QString &g : std::as_const(majuscules)) {
        CbCateg->addItem(g);
        CbCatePanel->addItem(g);
    }
    for (const QString &c : std::as_const(categories)) {
        CbCateg->addItem(c);
        CbCatePanel->addItem(c);
    }
    // Filled, nothing chosen yet.
    CbCateg->setCurrentIndex(-1);
    // QComboBox makes the first item added to an empty list current, so the index is cleared.
    // MnuOpcionsEditor_Click() relies on this to know that nothing has been chosen.
    CbCatePanel->setCurrentIndex(-1);
}

}  // namespace competition_window
