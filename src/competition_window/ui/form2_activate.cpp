// Activation (the window re-applies the workstation profile each time it becomes active), the
// network set-up with its timers, the deactivation, the refresh of the list and the desk, and the
// closing.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QPainter>
#include <QToolButton>

#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "competition_window/datacontrol.h"
#include "competition_window/ui/form2.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/panels.h"
#include "competition_window/ui/restring.h"
#include "competition_window/profile.h"

namespace competition_window {

namespace st = common::state;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;

namespace {

// Runs one step; a failing step is skipped without a message.
void pas(const std::function<void()> &f)
{
    // Whatever the step did before it threw stays done, and the caller goes on with its next step.
    // A return inside the lambda ends that one step, not the method that runs it.
    try {
        f();
    } catch (...) {
    }
}

// The callers compare the result with 0 to tell an empty participant box from a filled one, and
// the cast drops a fraction.
int numeroDe(const QString &text)
{
    return static_cast<int>(common::Settings::leadingNumber(text));
}

}  // namespace

// ---- Activation --------------------------------------------------------------------------

void Form2::activacioCaptionsClassificacio()
{
    // 6
    pas([this] {
        // Button 9 of the ranking tab and button 30 of the panel tab switch between the individual
        // and the joint view, which is offered for participant type 0 alone.
        const bool on = st::TipusParticipants == 0;
        botoClas(9)->setEnabled(on);
        botoPanel(30)->setEnabled(on);
    });
    // 7
    pas([this] {
        // This has to follow the step above, which enables button 9 from the participant type
        // alone; run first, its result would be overwritten.
        if (botoClas(2)->isChecked() && botoClas(9)->isEnabled())
            botoClas(9)->setEnabled(false);
    });
    // 8-10
    pas([this] {
        // The message is also a menu caption, so its mnemonic mark is taken out before it goes
        // into a label.
        const QString equips = common::MissatgeOr(17, QString()).remove(QLatin1Char('&'));
        const QString individual = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(113);
        const QString conjunts = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(981);
        const bool equipsPremut = botoClas(2)->isChecked();
        // The label names the view now shown and the tooltip the one a click would bring. With
        // ClasConjunts set, the label reads conjunts and the tooltip individual; while button 2 is
        // pressed, the label shows the equips text instead and the tooltip is unaffected.
        if (ClasConjunts) {
            botoClas(9)->setToolTip(individual);
            LbCom[0]->setText(equipsPremut ? equips : conjunts);
        } else {
            botoClas(9)->setToolTip(conjunts);
            LbCom[0]->setText(equipsPremut ? equips : individual);
        }
        // Without the hook the panel counts as not joint, so the participant type decides: type 0
        // labels it individual, type 2 labels it conjunts.
        const bool panelConjunts = hooks().panelEsLlistatConjunt && hooks().panelEsLlistatConjunt();
        if (!panelConjunts && st::TipusParticipants != 2) {
            botoPanel(30)->setToolTip(conjunts);
            LbCom[1]->setText(individual);
        } else {
            botoPanel(30)->setToolTip(individual);
            LbCom[1]->setText(conjunts);
        }
    });
}

void Form2::activacioJurat()
{
    // 11
    pas([this] {
        // For participant type 1 nothing is opened and the recordset and its flag stay as they
        // were.
        if (st::TipusParticipants != 1) {
            RsAparellsConjunts = store::Recordset();
            // The flag goes down before the query and up only after it has returned. If the
            // opening throws, pas() swallows the error and the flag still says that there is no
            // usable recordset.
            RsAparellsConjuntsObert = false;
            RsAparellsConjunts = BaseDadesCompeticio.openRecordset(QStringLiteral("Select * from AparellsConjunts;"), {},
                                                                   store::RecordsetType::Snapshot);
            RsAparellsConjuntsObert = true;
        }
    });
    // 12
    pas([this] {
        // A competition judged from phones is scored with every judge's box on every computer, as
        // the options dialog stores it: the phones' marks stand in the boxes the whole jury's strip
        // shows, whatever judge keys an earlier competition left on this computer.
        Variables.ModeJurat = st::OpcioXarxaMobil != 0 ? 0 : profile::modeJurat();
        // Form_Activate has just enabled TmFun, so it is switched off again here. ConfigurarXarxa,
        // called in the next step, turns it back on just for terminal kind 3 without phones and
        // with a jury mode other than 0; that is why ModeJurat must be settled before that call.
        TmFun.setEnabled(false);
        TmFun.setInterval(0);
        TmFunActiu = false;
        bool *caixes[10] = {&Variables.Caixa[0], &Variables.Caixa[1], &Variables.Caixa[2], &Variables.Caixa[3], &Variables.Caixa[4], &Variables.Caixa[5], &Variables.Caixa[6], &Variables.Caixa[7], &Variables.Caixa[8], &Variables.Caixa[9]};
        static const char *const claus[10] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6"};
        // Only jury mode 2 reads the stored choice, where a box without a stored value is off. In
        // the other modes all ten boxes are on, whatever the profile holds.
        for (int i = 0; i < 10; ++i)
            *caixes[i] = Variables.ModeJurat == 2 ? profile::boolea(QString::fromLatin1(claus[i]), false) : true;
    });
    // 13
    pas([this] { ConfigurarXarxa(); });
}

void Form2::activacioIndicadors()
{
    // 14
    pas([this] {
        // These values are read again later in the same activation: PanelMonitor by
        // activacioPanellLateral and NoModificarNotes by aplicarDesplegablesLlista, so they must
        // be loaded before both.
        Variables.NoModificarNotes = profile::boolea(QStringLiteral("NoModificarNotes"), false);
        Variables.ConvertDeduccio = profile::boolea(QStringLiteral("ConvertDeduccio"), true);
        Variables.PublicarPanel = profile::boolea(QStringLiteral("Panel"), false);
        // From phone option 2 upwards the confirmation is off even if the profile asks for it;
        // below that the stored value counts.
        Variables.SolicitarConfirmacio = st::OpcioXarxaMobil >= 2 ? false : profile::boolea(QStringLiteral("Solicitar"), false);
        Variables.PanelMonitor = profile::boolea(QStringLiteral("Monitor"), false);
        NotaEModificada = false;
        AcceptacioDirecta = false;
    });
    // 15: clubs, ribbon, free hands, rope, hoop, ball.
    pas([this] {
        for (int n : {4, 5, 6, 1, 2, 3}) {
            const bool hidden = profile::aparellOcult(n);
            switch (n) {
            case 1: Variables.OcultCorda = hidden; break;
            case 2: Variables.OcultAro = hidden; break;
            case 3: Variables.OcultPilota = hidden; break;
            case 4: Variables.OcultMasses = hidden; break;
            case 5: Variables.OcultCinta = hidden; break;
            case 6: Variables.OcultMans = hidden; break;
            }
            // The toolbar's button numbers run one ahead of the apparatus numbers: rope, 1, is
            // button 2, and free hands, 6, is button 7.
            m_desk->setApparatusButtonEnabled(n + 1, !hidden);
        }
    });
    // 16
    pas([this] { m_desk->setApparatusToolbarVisible(escriptoriPreparat()); });
    // 17
    pas([this] {
        // ModeJurat and TipusTerminal were both refreshed by activacioJurat, which therefore has
        // to run first. For example, kind 3 with phone option 2 disables button 17, while kind 3
        // with option 1 leaves it enabled unless the jury mode is 2.
        const bool off = Variables.ModeJurat == 2 || Variables.TipusTerminal == 2 || (Variables.TipusTerminal == 3 && st::OpcioXarxaMobil >= 2);
        m_desk->setAcceptButtonEnabled(17, !off);
    });
    // 18
    pas([this] {
        // The automatic pass needs a stored value that is not 0; a missing key and a stored 0 both
        // mean manual, and the six buttons below are then enabled.
        const bool auto_ = profile::present(QStringLiteral("PasarOrdrePas")) && profile::valor(QStringLiteral("PasarOrdrePas")) != 0;
        Variables.EstatPas = auto_ ? 1 : 0;
        Variables.ForcarAcceptacio = false;
        for (int b : {1, 3, 5, 9, 11, 13})
            m_desk->setAcceptButtonEnabled(b, !auto_);
    });
    // 19
    pas([this] { mostrarCriteri(); });
    // 20
    pas([this] {
        MnuOpcionsNum->setChecked(profile::present(QStringLiteral("Localitzar")) ? profile::boolea(QStringLiteral("Localitzar"), true)
                                                                                 : true);
    });
    // 21
    pas([this] {
        // With no stored value the menu entry keeps both its check mark and its enabled state.
        if (!profile::present(QStringLiteral("RegistreNotes")))
            return;
        if (!escriptoriPreparat()) {
            MnuOpcionsRot->setChecked(false);
            MnuOpcionsRot->setEnabled(false);
        } else if (profile::boolea(QStringLiteral("RegistreNotes"), false)) {
            m_desk->ActualitzarRegistreNotes();
            // The check mark set here is more than display: activacioPanellLateral takes 2000
            // twips off the side panel's height when it is on, so this step must come before that
            // method.
            MnuOpcionsRot->setEnabled(true);
            MnuOpcionsRot->setChecked(true);
        } else {
            MnuOpcionsRot->setChecked(false);
        }
    });
}

void Form2::activacioPanellLateral()
{
    // The tab number was stored by Form_Deactivate or Form_QueryUnload. It is read once, and the
    // three steps below each bring their own tab to the front only if its number matches.
    const QString pnClasTab = profile::llegir(QStringLiteral("PnClasTab"));
    const bool drets = !profile::amaga(QStringLiteral("Ocultar"));
    // True when none of the three tabs is visible. It asks for the state at the moment of the
    // call, so its answer changes as the steps below show and hide tabs.
    auto capTab = [this] { return !tabVisible(0) && !tabVisible(1) && !tabVisible(2); };
    // 22
    pas([&] {
        if (!profile::present(QStringLiteral("Classificacions")))
            return;
        if (profile::boolea(QStringLiteral("Classificacions"), false)) {
            setTabVisible(0, true);
            // The ranking is also the default tab, chosen when no tab number has been stored yet.
            if (pnClasTab == QLatin1String("0") || pnClasTab.isEmpty())
                PnClas->setCurrentIndex(0);
            MnuOpcionsClas->setChecked(true);
            // A category already chosen is kept. The index the hook returns is checked against the
            // combo's range before use, since it may not match an entry.
            if (CbCateg->currentIndex() < 0 && hooks().indexCategoriaPrincipal) {
                const int idx = hooks().indexCategoriaPrincipal();
                if (idx >= 0 && idx < CbCateg->count())
                    CbCateg->setCurrentIndex(idx);
            }
            PnClas->show();
            // The window opens with the ranking of the current category on the tab.
            if (!m_clasMostrada && m_tabClas && CbCateg->count() > 0) {
                // The flag is raised before the work, so this opening ranking is asked for once
                // per window, even if one of the calls below throws. Later activations leave the
                // ranking as the user set it.
                m_clasMostrada = true;
                // findText() gives -1 for a category that is not in the list, and qMax turns that
                // into 0, the first entry.
                if (CbCateg->currentIndex() < 0)
                    CbCateg->setCurrentIndex(qMax(0, CbCateg->findText(st::CategoriaSeleccio)));
                // An opening on button 9 is moved to button 1 before the click handler runs, so
                // that the handler works with the new choice.
                if (m_tabClas->botoPremut() == 9 && botoClas(1))
                    botoClas(1)->setChecked(true);
                m_tabClas->CbCateg_Click();
            }
        } else {
            setTabVisible(0, false);
            MnuOpcionsClas->setChecked(false);
        }
    });
    // 23
    pas([&] {
        // Four cases follow from two conditions. With rights, the tab simply follows the stored
        // setting; without rights the tab is hidden, and a setting still switched on is switched
        // off as well.
        const bool checklist = profile::boolea(QStringLiteral("ControlTareas"), false);
        if (drets && checklist) {
            MnuOpcionsTasques->setChecked(true);
            botoManten(27)->setChecked(true);
            setTabVisible(1, true);
            if (pnClasTab == QLatin1String("1")) {
                PnClas->setCurrentIndex(1);
                if (hooks().clickTasques)
                    hooks().clickTasques();
            }
            PnClas->show();
        } else if (drets) {
            setTabVisible(1, false);
            MnuOpcionsTasques->setChecked(false);
        } else if (checklist) {
            MnuOpcionsTasques->setChecked(false);
            botoManten(27)->setChecked(false);
            // Storing False makes the next activation without rights take the last branch, which
            // only hides the tab.
            profile::escriure(QStringLiteral("ControlTareas"), QStringLiteral("False"));
            setTabVisible(1, false);
            // The panel goes only if the ranking and editor tabs are hidden too; otherwise it must
            // stay for them.
            if (capTab())
                PnClas->hide();
        } else {
            setTabVisible(1, false);
        }
    });
    // 24
    pas([&] {
        // The list's left margin serves as the measure for the margins, in twips. With a window
        // width m_W of 15000 and L of 100, the list becomes 9950 wide and ends at 10050, and the
        // side panel starts at 10080, 30 twips further on.
        const int L = left(SgGim);
        if (Variables.PanelMonitor && DtGim->rowCount() > 0) {
            if (profile::boolea(QStringLiteral("Editor"), true)) {
                setTabVisible(2, true);
                if (pnClasTab == QLatin1String("2"))
                    PnClas->setCurrentIndex(2);
                MnuOpcionsEditor->setChecked(true);
                MnuOpcionsEditor->setEnabled(true);
                setWidth(SgGim, m_W - 3 * L - 4845 + 50 + 45);
                setLeft(PnClas, m_W - 3 * L - 4845 + 180 + 45);
                // The panel gets what is left above PnOrdre once the four strips are taken off.
                // With PnOrdre at 9000 and strips adding up to 2200, p is 6700, or 4700 when the
                // marks register is checked.
                int p = top(PnOrdre) - 100 - height(PnBotons) - height(PnLocal) - height(FrNotes) - height(PnNavegar);
                if (MnuOpcionsRot->isChecked())
                    p -= 2000;
                m_P = p;
                setHeight(PnClas, p);
                // Panel buttons 6 to 11 stand for apparatus 1 to 6, so a hidden apparatus cannot
                // be picked here either.
                for (int b = 6; b <= 11; ++b)
                    botoPanel(b)->setEnabled(!aparellOcult(b - 5));
                for (int b : {4, 5, 14})
                    botoPanel(b)->setEnabled(drets);
                if (hooks().BURCARRECURSPANEL)
                    hooks().BURCARRECURSPANEL();
                PnClas->show();
                // The request is still in Tag at this point because Form_Activate clears it only
                // after all the activation steps; clearing it earlier would lose the call.
                if (Tag == PeticioTag::VincOpcions && hooks().panelVincOpcions)
                    hooks().panelVincOpcions();
            } else {
                setTabVisible(2, false);
                botoPanel(16)->setChecked(false);
                botoPanel(17)->setChecked(false);
                MnuOpcionsEditor->setChecked(false);
                MnuOpcionsEditor->setEnabled(true);
            }
            // Reset before the hook runs, and in both editor cases: the monitor panel is displayed
            // whether or not its editor tab is shown.
            NumEnviatPanel = 0;
            if (hooks().VISUALITZARPANEL)
                hooks().VISUALITZARPANEL();
        } else {
            setTabVisible(2, false);
            botoPanel(16)->setChecked(false);
            botoPanel(17)->setChecked(false);
            MnuOpcionsEditor->setChecked(false);
            MnuOpcionsEditor->setEnabled(false);
            // This branch covers both no monitor and an empty list. With no tab left, the list
            // takes back the width that the side panel used.
            if (capTab()) {
                PnClas->hide();
                llistaAmpladaCompleta();
            }
            if (hooks().tancarPanel)
                hooks().tancarPanel();
            Tag = PeticioTag::Cap;
        }
        // A side panel left with no tab is not shown empty.
        if (capTab() && !PnClas->isHidden())
            PnClas->hide();
    });
}

void Form2::activacioLlista()
{
    // 25-26
    pas([this] {
        QAction *b11 = botoManten(11);
        if (escriptoriPreparat()) {
            // The list the user maximised stays so: the window coming back to the front (after a
            // box, a form's OK, another program) puts no strip above the rows she was about to
            // click. The strip comes by itself at the first activation and when the switch could
            // not be used before.
            const bool maximitzada = m_escriptoriDisposat && b11->isEnabled() && !b11->isChecked();
            m_escriptoriDisposat = true;
            // The strip is arranged in two cases: at the first activation with a ready desk, and
            // when button 11 was disabled because the desk was not ready. If the button is checked
            // and enabled the strip is already there, and if it was unchecked by the user the list
            // stays maximised.
            if (!maximitzada && !(b11->isChecked() && b11->isEnabled())) {
                b11->setEnabled(true);
                MnuOpcionsLlistat->setEnabled(true);
                // A pending request to go to a participant is used up here when the number box is
                // empty. With a number in the box it is left at 1 for activacioEscriptori, which
                // then also runs the number's click.
                if (st::AnarAGimnasta == 1 && numeroDe(m_desk->numberText()) == 0) {
                    st::AnarAGimnasta = 0;
                    Variables.PassadaAutomatica = 1;
                }
                // setChecked() does not emit triggered(), so the button's action is called
                // explicitly after the state is set.
                b11->setChecked(true);
                accioBoto11();
            }
            PnLocal->show();
            MnuOpcionsNum->setChecked(true);
        } else {
            DistribuirFinestraLlistatMaximitzat();
            b11->setChecked(true);
            // Disabling the button is also what tells the test above, at a later activation with a
            // ready desk, that this was not the user's own maximising. The check mark is on just
            // while the action runs.
            b11->setEnabled(false);
            accioBoto11();
            MnuOpcionsLlistat->setEnabled(false);
            b11->setChecked(false);
        }
    });
    // 27
    pas([this] {
        if (profile::present(QStringLiteral("RowH"))) {
            // Row heights are held in twips with a floor of 240: a stored 180 becomes 240, a
            // stored 300 stays 300. Only the header gets the value in pixels.
            m_alcadaFila = std::max(static_cast<int>(profile::valor(QStringLiteral("RowH"))), 240);
            SgGim->verticalHeader()->setDefaultSectionSize(twipsToPixels(m_alcadaFila));
        }
    });
    // 28
    pas([this] {
        if (st::CriteriAplicat == 1) {
            if (hooks().SeleccionarCriteri)
                hooks().SeleccionarCriteri();
            mostrarCriteri();
            DtGim->Refresh();
            SgGim->viewport()->update();
            // The selected row is kept by position; with no current row, max turns -1 into 0 and
            // the first row is taken.
            if (DtGim->rowCount() > 0)
                SgGim->setCurrentIndex(DtGim->index(std::max(0, SgGim->currentIndex().row()), 0));
            // Cleared last, so if a call above throws, the request stays at 1 and the next
            // activation tries again.
            st::CriteriAplicat = 0;
        }
    });
    // 29
    pas([this] { DtGrup->Refresh(); });
}

void Form2::activacioEscriptori()
{
    // 30
    pas([this] {
        if (!escriptoriPreparat())
            return;
        SgGim->setFocus();
        // With a number in the box, the participant is only searched again if a request is
        // pending; otherwise just the apparatus column is restored. An empty box is filled from
        // NumActual, or left empty when that is 0, and then clicked.
        if (numeroDe(m_desk->numberText()) != 0) {
            if (st::AnarAGimnasta == 1) {
                st::AnarAGimnasta = 0;
                Variables.PassadaAutomatica = 1;
                m_desk->BtNum_Click();
            }
            m_desk->SituarColumnaAparell();
        } else {
            m_desk->setNumberText(st::NumActual != 0 ? QString::number(st::NumActual) : QString());
            m_desk->BtNum_Click();
        }
    });
    // 31
    pas([this] { OCULTARLLISTAT(); });
    // 32
    pas([this] {
        // With the strip shown, the number box takes the focus; otherwise the current row is kept
        // and the selection moves to its first column.
        if (!PnLocal->isHidden()) {
            focusNumero();
        } else {
            const QModelIndex cur = SgGim->currentIndex();
            if (cur.isValid())
                SgGim->setCurrentIndex(DtGim->index(cur.row(), 0));
        }
    });
    // 33
    pas([this] {
        if (st::AnarAGimnasta == 2) {
            // Events queued by the earlier steps are handled before the position is set, so they
            // cannot move it afterwards. An activation among them returns at once, because
            // m_activant is still set.
            QCoreApplication::processEvents();
            st::AnarAGimnasta = 0;
            PrimeraPosicio = 0;
            EstatPosicioLlista = 2;
            // The requested column travels as text in PnTotal's Tag. It is handed to the desk
            // first and then used for the list.
            const int columna = numeroDe(PnTotal->Tag);
            Variables.ColumnaAparellDemanada = columna;
            m_desk->SituarColumnaAparell();
            // The list stands on the participant asked for, on the column of the apparatus asked for.
            const int fila = DtGim->filaDorsal(numeroDe(m_desk->numberText()));
            // The list moves only if the participant is found and the column is one of the six
            // from 6 to 11; a tag without a number gives 0 and leaves the selection alone.
            if (fila >= 0 && columna >= 6 && columna <= 11) {
                // m_movent marks a move made by the program and not by the user, so it must be up
                // only around the selection change.
                m_movent = true;
                SgGim->setCurrentIndex(DtGim->index(fila, columna));
                m_movent = false;
            }
        }
    });
    // 34
    pas([this] { aplicarDesplegablesLlista(); });
}

void Form2::aplicarDesplegablesLlista()
{
    // The map, keyed by list column, is emptied first, so a window that has lost the right to edit
    // keeps no drop-down from an earlier activation. All three conditions must hold for columns 2,
    // 4 and 5 to get theirs.
    const bool dropDowns = Variables.TipusTerminal < 3 && !Variables.NoModificarNotes && MnuEditarAfegir->isEnabled();
    m_dropDowns.clear();
    if (dropDowns) {
        m_dropDowns.insert(4, DtClub);
        m_dropDowns.insert(2, DtCate);
        m_dropDowns.insert(5, DtGrup);
    }
}

void Form2::Form_Activate()
{
    // An activation can arrive while another is running, for instance through the processEvents()
    // call in activacioEscriptori. The nested one is dropped, so the steps do not run inside each
    // other.
    if (m_activant)
        return;
    m_activant = true;
    // The destructor lowers the flag on every way out, including the early return below; a flag
    // left up would block all later activations.
    struct Fi {
        bool &flag;
        ~Fi() { flag = false; }
    } fi{m_activant};

    // 1
    Timer3.setEnabled(true);
    // These undo the stop made by Form_Deactivate and leave the intervals alone. ConfigurarXarxa
    // sets those, and it is not reached on the two short paths below, which go on with the earlier
    // intervals.
    TmMobil.setEnabled(true);
    TmFun.setEnabled(true);
    // 2
    if (Tag == PeticioTag::Usuaris) {
        // Coming back from this request re-applies nothing: the profile, the layout and the scroll
        // position all stay as they are.
        Tag = PeticioTag::Cap;
        return;
    }
    // 3
    pas([this] {
        const QString go = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo"));
        const QString crono = common::Settings::read(QStringLiteral("Pantalla"), QStringLiteral("IntervalCrono"));
        // The value 30 stands in for a missing setting only; a stored 0 is taken as 0.
        IntervalTimeGo = go.isEmpty() ? 30 : numeroDe(go);
        TempsCrono = crono.isEmpty() ? 30 : numeroDe(crono);
    });
    // 4
    if (Tag == PeticioTag::Panel) {
        // This request skips the whole re-application, and only the focus and the final scroll are
        // done.
        Tag = PeticioTag::Cap;
        focusNumero();
    } else {
        // 5
        pas([this] {
            // Leaves this step only: the six activation methods below run with or without the
            // request.
            if (Tag != PeticioTag::BtNum)
                return;
            Tag = PeticioTag::Cap;
            st::SeguentTrobat = 1;
            focusNumero();
            // A number already typed wins; an empty box takes the bib of the list's current row,
            // so that the click has a participant to look for.
            if (m_desk->numberText().isEmpty()) {
                const QModelIndex cur = SgGim->currentIndex();
                if (cur.isValid())
                    m_desk->setNumberText(QString::number(DtGim->dorsal(cur.row())));
            }
            m_desk->BtNum_Click();
        });
        // The order matters: activacioJurat sets the jury mode and terminal kind that
        // activacioIndicadors reads, and activacioIndicadors sets the monitor flag and register
        // check mark that activacioPanellLateral reads.
        activacioCaptionsClassificacio();
        activacioJurat();
        activacioIndicadors();
        activacioPanellLateral();
        activacioLlista();
        activacioEscriptori();
    }
    // 35
    Tag = PeticioTag::Cap;
    // Scrolling comes last because the steps above may have resized the list, changed its row
    // height or moved the current row.
    pas([this] {
        const QModelIndex cur = SgGim->currentIndex();
        if (cur.isValid())
            SgGim->scrollTo(cur);
    });
}

// ---- Network -----------------------------------------------------------------------------

void Form2::setTextXarxa(const QString &key, const QString &text)
{
    QAction *a = m_xarxa.value(key);
    if (!a)
        return;
    // Captions are padded to a common width. With AmpladaXarxa at 12, a text of 9 characters gets
    // 3 spaces and one of 14 leaves the old caption in place; with a width of 0 the text is set
    // unpadded.
    if (text.size() > AmpladaXarxa && AmpladaXarxa > 0)
        return;  // a caption that cannot be padded keeps its text
    a->setText(text + QString(std::max<qsizetype>(0, AmpladaXarxa - text.size()), QLatin1Char(' ')));
}

void Form2::setBotoXarxa(const QString &key, bool pressed, int picture, const QString &onOff)
{
    QAction *a = m_xarxa.value(key);
    if (!a)
        return;
    a->setChecked(pressed);
    m_imatgeXarxa.insert(key, picture);
    // The toolbar's pictures: 1 file shared, 6 not shared, 3 web service on, 2 off.
    const char *name = picture == 1 ? "network-on" : picture == 6 ? "network-off" : picture == 3 ? "web-on" : "web-off";
    a->setIcon(common::pictureIcon(QString::fromLatin1(name)));
    // An empty onOff changes the state and icon but not the caption. For PC the first character of
    // the message is dropped before the suffix is added.
    if (!onOff.isEmpty()) {
        const QString base = key == QLatin1String("PC") ? common::Missatge(856).mid(1) : common::Missatge(1065);
        setTextXarxa(key, base + onOff);
    }
}

void Form2::mostrarBotoXarxa(const QString &key, bool visible)
{
    // The tool button and its action are changed together so that the two agree; a key missing
    // from either map is passed over.
    if (QToolButton *b = m_xarxaBotons.value(key))
        b->setVisible(visible);
    if (QAction *a = m_xarxa.value(key))
        a->setVisible(visible);
}

void Form2::mostrarOpcionsXarxa()
{
    Restring r(this, true, this);
    r.exec();
}

void Form2::buidarGdRed()
{
    // The rows go from the last down to the second, then the first row's first cell is emptied.
    while (GdRed.size() > 1)
        GdRed.removeLast();
    // The list ends with one row at most, whose second value is kept; an empty list stays empty.
    if (!GdRed.isEmpty())
        GdRed[0].first = 0;
}

void Form2::partWeb(int interval)
{
    // No web key counts as a failed service, so the branch below shows the service as off without
    // trying to open it.
    if (!st::ClauWebCompeticio.isEmpty()) {
        if (hooks().OBRIRBBDDSERVIDORWEB)
            hooks().OBRIRBBDDSERVIDORWEB();
    } else {
        ServeiWebFallit = true;
    }
    for (const char *k : {"Op", "Us", "SW"})
        mostrarBotoXarxa(QString::fromLatin1(k), true);
    const QStringList web = {QStringLiteral("Exp"), QStringLiteral("Imp"), QStringLiteral("Kil"), QStringLiteral("Des")};
    // The failure flag is read after the opening attempt and lowered once it has been shown, so
    // one failure affects one call and the next call tries afresh. On failure the four web buttons
    // stay visible but disabled, and TmMobil gets interval 0.
    if (ServeiWebFallit) {
        setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
        TmMobil.setInterval(0);
        for (const QString &k : web)
            m_xarxa.value(k)->setEnabled(false);
        ServeiWebFallit = false;
    } else {
        setBotoXarxa(QStringLiteral("SW"), true, 3, QStringLiteral(" : On"));
        TmMobil.setInterval(interval);
        for (const QString &k : web)
            m_xarxa.value(k)->setEnabled(true);
    }
    for (const char *k : {"Key", "Exp", "Imp", "Kil", "Des"})
        mostrarBotoXarxa(QString::fromLatin1(k), true);
}

void Form2::ConfigurarXarxa()
{
    auto step = [](const std::function<void()> &f) { pas(f); };
    // 1
    step([this] { Variables.TipusTerminal = profile::terminalXarxa(); });
    // If reading the kind fails, the step is skipped and the kind from the previous set-up is used
    // again.
    const int kind = Variables.TipusTerminal;
    if (kind < 0 || kind > 3)
        return;  // any other kind leaves the timers and the toolbar as they are
    // 2
    int interval = 0;
    // Kind 0 has no network interval. For the other kinds a failed reading also leaves the
    // interval at 0.
    if (kind >= 1)
        step([&interval] { interval = profile::intervalXarxaMs(); });
    // 3
    TbXarxa->hide();
    // A negative phone option is treated as 0, no phones, so the tests below need to tell apart
    // only 0, above 0 and 3 or more.
    float mobil = st::OpcioXarxaMobil;
    if (mobil < 0)
        mobil = 0;
    int amplada = 2660;
    const QStringList altres = {QStringLiteral("SW"), QStringLiteral("Key"), QStringLiteral("Exp"),
                                QStringLiteral("Imp"), QStringLiteral("Kil"), QStringLiteral("Des")};
    // Hides the six web and phone buttons and shows or hides Op and Us as asked: shown for kinds 0
    // and 1, hidden for kinds 2 and 3.
    auto nomesLocals = [&](bool opUs) {
        mostrarBotoXarxa(QStringLiteral("Op"), opUs);
        mostrarBotoXarxa(QStringLiteral("Us"), opUs);
        for (const QString &k : altres)
            mostrarBotoXarxa(k, false);
    };
    // 4
    switch (kind) {
    case 0:
        Timer3.setInterval(0);
        TmMobil.setInterval(0);
        ComptadorMatriu = 0;
        buidarGdRed();
        setBotoXarxa(QStringLiteral("PC"), false, 6, QStringLiteral(" : Off"));
        if (mobil == 0) {
            nomesLocals(true);
        } else {
            // With phones chosen but no network, the web service button is shown as off and the
            // four transfer buttons are disabled, which needs the wider toolbar.
            for (const char *k : {"Op", "Us", "SW", "Key"})
                mostrarBotoXarxa(QString::fromLatin1(k), true);
            setBotoXarxa(QStringLiteral("SW"), false, 2, QStringLiteral(" : Off"));
            for (const char *k : {"Exp", "Imp", "Kil", "Des"})
                m_xarxa.value(QString::fromLatin1(k))->setEnabled(false);
            amplada = 4920;
        }
        break;
    case 1:
        // The phone option decides which timers work. At 0 only Timer3 gets the interval; between
        // 0 and 3 Timer3 gets it, and TmMobil too if the web service opens; from 3 on Timer3 is
        // set to 0, only the web part runs and PC is shown as off.
        if (mobil == 0) {
            Timer3.setInterval(interval);
            TmMobil.setInterval(0);
            // One refresh is made at once instead of waiting for the first interval. It and the
            // hook are separate steps, so a failure in either still lets the buttons be set.
            step([this] { TimerRefresh(); });
            step([this] {
                if (hooks().CREARMATRIUACTUALITZAR)
                    hooks().CREARMATRIUACTUALITZAR();
            });
            setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
            nomesLocals(true);
        } else if (mobil < 3) {
            Timer3.setInterval(interval);
            step([this] { TimerRefresh(); });
            step([this] {
                if (hooks().CREARMATRIUACTUALITZAR)
                    hooks().CREARMATRIUACTUALITZAR();
            });
            step([&] { partWeb(interval); });
            setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
            amplada = 4920;
        } else {
            Timer3.setInterval(0);
            step([&] { partWeb(interval); });
            setBotoXarxa(QStringLiteral("PC"), false, 6, QStringLiteral(" : Off"));
            amplada = 4920;
        }
        break;
    case 2:
        // Works as kind 1 without phones does, whatever the phone option, but the Op and Us
        // buttons are hidden.
        Timer3.setInterval(interval);
        TmMobil.setInterval(0);
        step([this] { TimerRefresh(); });
        step([this] {
            if (hooks().CREARMATRIUACTUALITZAR)
                hooks().CREARMATRIUACTUALITZAR();
        });
        setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
        nomesLocals(false);
        break;
    case 3:
        // Kind 3 makes no periodic list refresh through Timer3, so the counter and the rows kept
        // for it are reset as in kind 0.
        Timer3.setInterval(0);
        ComptadorMatriu = 0;
        buidarGdRed();
        if (mobil == 0) {
            TmMobil.setInterval(0);
            // Without phones, TmFun does the periodic work, and only when the jury mode is not 0.
            // With phones TmMobil gets the interval instead and TmFun is not touched.
            if (Variables.ModeJurat != 0) {
                TmFun.setInterval(interval);
                TmFun.setEnabled(true);
                TmFunActiu = true;
            }
        } else {
            TmMobil.setInterval(interval);
        }
        setBotoXarxa(QStringLiteral("PC"), true, 1, QStringLiteral(" : On"));
        nomesLocals(false);
        break;
    }
    // The toolbar is set against the right edge of FrNotes. With FrNotes 12000 twips wide, the
    // short bar of 2660 starts at 9340 and the long one of 4920 at 7080.
    setTwips(TbXarxa, width(FrNotes) - amplada, 0, amplada, height(FrNotes));
    TbXarxa->show();
    setTwips(FrNotes, left(FrNotes), top(FrNotes), width(FrNotes), height(FrNotes));
}

void Form2::Form_Deactivate()
{
    pas([this] {
        for (const char *k : {"Exp", "Key", "Des"})
            if (QAction *a = m_xarxa.value(QString::fromLatin1(k)); a && a->isChecked())
                a->setChecked(false);
    });
    pas([this] { SpPas->hide(); });
    // activacioPanellLateral reads this back at the next activation to bring the same tab to the
    // front.
    pas([this] { profile::escriure(QStringLiteral("PnClasTab"), pnClasTabText()); });
    // Only the running state changes; the intervals are kept, so Form_Activate can start the
    // timers again as they were.
    Timer3.setEnabled(false);
    TmMobil.setEnabled(false);
    TmFun.setEnabled(false);
}

void Form2::TimerRefresh()
{
    // The column has to be noted first because step 4 puts the selection on column 0; step 6 uses
    // it to go back. It is -1 when the list has no current cell.
    int column = 0;
    // 1-2: the list's pending edit is stored by the model itself; the current column is kept.
    pas([&] { column = SgGim->currentIndex().column(); });
    // 3
    pas([this] {
        // A mark being typed is left to the scorer: the strip is stored once the box is left.
        if (!escriptoriPreparat() || m_desk->caixaEnCurs())
            return;
        // Marks typed on an accepted exercise are not stored: they stay pending, for the scorer
        // to validate.
        if (!m_desk->escriureNotes())
            return;
        // Runs only after the marks were stored: the desk is shown again with the changed
        // exercise, and the mark is then lowered so that the next tick does not repeat it.
        if (Variables.ExerciciModificat == 1) {
            m_desk->MostrarGimnastaActual();
            Variables.ExerciciModificat = 0;
            focusNumero();
        }
    });
    // 4
    pas([this] {
        // The row is followed by bib, since the refresh may reorder the list: bib 57 on row 3 is
        // found again on row 5. If the bib is gone or 0, row 3 is used if it still exists, and
        // otherwise the selection is left alone.
        const int row = SgGim->currentIndex().row();
        const int bib = DtGim->dorsal(row);
        DtGim->Refresh();
        int r = bib ? DtGim->filaDorsal(bib) : -1;
        if (r < 0 && row >= 0 && row < DtGim->rowCount())
            r = row;
        if (r >= 0)
            SgGim->setCurrentIndex(DtGim->index(r, 0));
    });
    // 5
    pas([this] {
        if (escriptoriPreparat())
            m_desk->CONTROLROTACIO();
    });
    // 6
    pas([&] {
        // The column is restored only for a user working in the list; with the focus elsewhere the
        // selection stays on the first column.
        if (SgGim->hasFocus()) {
            const QModelIndex cur = SgGim->currentIndex();
            if (cur.isValid() && column >= 0)
                SgGim->setCurrentIndex(DtGim->index(cur.row(), column));
        }
    });
}

// ---- Closing -----------------------------------------------------------------------------

bool Form2::Form_QueryUnload()
{
    // 1
    if (!m_avortat && !MnuFitxerSortir->isEnabled())
        return false;
    // From here on seguirLlistaDelFitxer returns at once, so the list is not read again while the
    // window is closing.
    m_tancant = true;
    // 2
    pas([this] {
        // A pending recalculation must be done now, while the database is still open; it is closed
        // at the end of this method.
        if (OrdrePasPendent)
            RecalcularOrdredePas();
    });
    // 3
    pas([this] {
        // Kinds 1 and 2 recalculate at closing even without a recorded change, while kind 0 keeps
        // the value it has. The second test comes later so that it prevails: kind 1 with a
        // read-only file is first set to 1 and then to 0.
        if (Variables.TipusTerminal == 1 || Variables.TipusTerminal == 2)
            st::ResultatsCanviats = Variables.NoModificarNotes ? 0 : 1;
        // A file opened read-only is never written, the ranks neither.
        if (Variables.TipusTerminal == 3 || Variables.NoModificarNotes || st::NomesLectura)
            st::ResultatsCanviats = 0;
    });
    // 4
    if (st::ResultatsCanviats == 1) {
        pas([] {
            if (hooks().setRefrescarLlistats)
                hooks().setRefrescarLlistats(1);
        });
        // Each calculation below is wrapped on its own, so a failing one neither stops the next
        // nor skips restoreOverrideCursor(), which must balance this call.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pas([] {
            if (hooks().GravarPenalEquip)
                hooks().GravarPenalEquip(1, 1);
        });
        pas([] {
            if (hooks().CalcularClassificacioIndividual)
                hooks().CalcularClassificacioIndividual();
        });
        pas([] {
            if (st::OpcioQualificacio && hooks().CalcularQualificats)
                hooks().CalcularQualificats();
        });
        QApplication::restoreOverrideCursor();
    }
    // 5
    pas([this] { st::PosicioLlistaGim = SgGim->currentIndex().isValid() ? SgGim->currentIndex().row() : -1; });
    // 6 (a loading aborted before it read the widths leaves the stored ones as they are)
    pas([this] {
        if (!m_ampladesLlegides)
            return;
        for (int c = 0; c < 13; ++c)
            profile::escriure(profile::clauAmplada(c), QString::number(m_ampladesColumnes[c]));
        // Read back by activacioLlista, which applies the minimum of 240 again.
        profile::escriure(QStringLiteral("RowH"), QString::number(alcadaFila()));
    });
    // 7
    pas([this] { profile::escriure(QStringLiteral("PnClasTab"), pnClasTabText()); });
    // 8
    pas([] {
        if (hooks().tancarForm8)
            hooks().tancarForm8();
    });
    // 9
    pas([] {
        if (hooks().tancarPanel)
            hooks().tancarPanel();
    });
    Tag = PeticioTag::Cap;
    // The timers are stopped before the database is closed below, so that no tick works on a
    // closed one.
    Timer3.setEnabled(false);
    TmMobil.setEnabled(false);
    TmFun.setEnabled(false);
    pas([this] {
        // The recordset was opened from this database, so it is released and its flag lowered
        // before the database closes. The model is closed last.
        RsAparellsConjunts = store::Recordset();
        RsAparellsConjuntsObert = false;
        BaseDadesCompeticio.close();
        DtGim->tancar();
    });
    // True lets the closing go ahead, even if one of the steps above failed; the only refusal is
    // the test at the top.
    return true;
}

}  // namespace competition_window

namespace competition_window {

// ---- What the network's work uses of the window ---------------------------------------------

bool Form2::llistaAmbSeleccio() const
{
    // selectedRows() counts rows selected in full, so a lone selected cell in a wider row does not
    // count.
    return SgGim && SgGim->selectionModel() && !SgGim->selectionModel()->selectedRows().isEmpty();
}

void Form2::treureSeleccioLlista()
{
    if (!SgGim || !SgGim->selectionModel())
        return;
    // clearSelection() leaves the current index alone, so the row is kept and only the column goes
    // back to the first.
    const QModelIndex cur = SgGim->currentIndex();
    SgGim->selectionModel()->clearSelection();
    if (cur.isValid())
        SgGim->setCurrentIndex(SgGim->model()->index(cur.row(), 0));
}

// A true answer makes seguirLlistaDelFitxer put off its refresh, which would otherwise replace
// rows with work still open in them.
bool Form2::llistaAmbDadesPendents() const
{
    if (!SgGim || !DtGim)
        return false;
    // A cell editor open in the list, whether or not it holds the focus (a drop-down's list may
    // have it), keeps what is typed until it closes.
    if (editantLlista())
        return true;
    const QWidget *fw = QApplication::focusWidget();
    // The focus on the list itself is not pending work; only a widget inside it, such as an
    // editor, counts.
    if (fw && fw != SgGim && SgGim->isAncestorOf(fw))
        return true;
    // The row being added is not in the file until its name is stored.
    const QModelIndex cur = SgGim->currentIndex();
    return cur.isValid() && DtGim->esFilaNova(cur.row());
}

void Form2::desarIRefrescarLlista()
{
    if (!DtGim || !SgGim)
        return;
    // The bib is read before the refresh, because afterwards the old row number may belong to
    // someone else. The old index is used later only for its column number, which it still holds.
    const QModelIndex cur = SgGim->currentIndex();
    const qint64 dorsal = cur.isValid() ? DtGim->dorsal(cur.row()) : 0;
    DtGim->Refresh();
    const int row = dorsal ? DtGim->filaDorsal(dorsal) : -1;
    // If the bib is 0 or no longer in the list, the selection is not set again; the number box
    // gets the focus either way.
    if (row >= 0)
        SgGim->setCurrentIndex(DtGim->index(row, std::max(0, cur.column())));
    focusNumero();
}

void Form2::seguirLlistaDelFitxer(bool alTemporitzador)
{
    // The list is left alone while the window closes, while an edit or a new row is open, and
    // while rows are selected, since a refresh could disturb any of these.
    if (m_tancant || !DtGim || !SgGim || llistaAmbDadesPendents() || llistaAmbSeleccio())
        return;
    // A tick that falls while a box of the window waits for its answer (or the window is in the
    // background) leaves the list to the next one.
    if (alTemporitzador && (!isActiveWindow() || QApplication::activeModalWidget()))
        return;
    try {
        // Nobody else wrote: nothing is read. The same rows: only their cells are read again.
        if (DtGim->canviAlFitxer() != GimModel::Canvi::Files)
            return;
        const QModelIndex cur = SgGim->currentIndex();
        // Here the row is followed by its clauGim key and not by the bib as in
        // desarIRefrescarLlista; the key must be taken before the refresh.
        const qint64 clau = cur.isValid() ? DtGim->clauGim(cur.row()) : 0;
        DtGim->Refresh();
        int row = DtGim->filaClauGim(clau);
        // When the row has gone, the nearest position is used: from row 9 in a list now holding 8
        // rows, row 7 is taken. An empty list gives -1 and nothing is selected.
        if (row < 0 && cur.isValid())
            row = std::min(cur.row(), DtGim->rowCount() - 1);
        if (row >= 0) {
            // Not a cell the user chose: the desk stays where it is.
            m_movent = true;
            SgGim->setCurrentIndex(DtGim->index(row, std::max(0, cur.column())));
            m_movent = false;
        }
    } catch (const store::StoreError &) {
        // the file cannot be read now: the next tick tries again
    }
}

void Form2::setProgresPnSelec(int percent, bool visible)
{
    // PnSelec may be missing, so this method and setTextPnSelec then do nothing and textPnSelec
    // returns an empty string.
    if (!PnSelec)
        return;
    PnSelec->setFillOn(visible);
    PnSelec->setPercent(percent);
}

QString Form2::textPnSelec() const
{
    return PnSelec ? PnSelec->text() : QString();
}

void Form2::setTextPnSelec(const QString &text)
{
    if (PnSelec)
        PnSelec->setText(text);
}

}  // namespace competition_window
