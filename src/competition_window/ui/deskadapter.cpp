/*
 * Puts the embedded scoring desk into the competition window and links the two in both directions.
 * The constructor creates the desk widget, moves its visible parts into the window's slots and
 * fills the desk's hooks with lambdas that act on the window. Window calls go the other way
 * through the overridden Desk methods, which pass them to the desk widget or its engine while the
 * widget lives. Several setters also call the base class, whose recorded state then stays in step
 * with the desk. The destructor undoes this in order: hooks first, then the parts, then the
 * widget.
 */
#include "competition_window/ui/deskadapter.h"
#include "ranking_windows/ui/procediments.h"

#include "competition_window/ui/form2.h"

#ifdef TORVEL_HAVE_SCORING

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QScopedValueRollback>
#include <QToolBar>

#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "scoring/desk.h"
#include "scoring/hooks.h"
#include "scoring/identitat.h"
#include "scoring/ui/procediments.h"
#include "scoring/variablesform2.h"

namespace competition_window {

namespace {

// The slot's layout is what sizes the part afterwards. The final show is needed because
// QWidget::setParent hides the widget it moves.
void posarAlSlot(QWidget *slot, QWidget *part)
{
    if (!slot || !part)
        return;
    part->setParent(slot);
    if (QLayout *l = slot->layout())
        l->addWidget(part);
    part->show();
}

}  // namespace

DeskAdapter::DeskAdapter(Form2 &form) : m_form(form)
{
    // The desk widget itself stays a hidden child of the window; its parts live in the slots.
    m_widget = scoring::crearEscriptori(&form, &form.Variables);
    // The QPointer turns null by itself when Qt deletes the widget, for instance as a child of the
    // window. The raw m_widget does not, so widget() tests this pointer.
    m_widgetAlive = m_widget->widgetEscriptori();
    m_widgetAlive->hide();
    posarAlSlot(form.locatorSlot(), m_widget->PnLocal());
    posarAlSlot(form.marksSlot(), m_widget->FrNotes());
    posarAlSlot(form.acceptSlot(), m_widget->PnNavegar());
    posarAlSlot(form.registerSlot(), m_widget->panellRegistre());
    // The parts are remembered because they are now children of the slots, and the destructor has
    // to bring them back.
    m_parts = {m_widget->PnLocal(), m_widget->FrNotes(), m_widget->PnNavegar(), m_widget->panellRegistre()};

    // The panes the acceptance refreshes follow their menu commands.
    scoring::VariablesForm2 &v = form.Variables;
    // The present check state is copied first because toggled reports only later changes. The desk
    // widget is the context object of the connection, so the connection ends with it.
    if (form.MnuOpcionsRot) {
        v.RegistreVisible = form.MnuOpcionsRot->isChecked();
        QObject::connect(form.MnuOpcionsRot, &QAction::toggled, m_widgetAlive, [&v](bool on) { v.RegistreVisible = on; });
    }
    if (form.MnuOpcionsClas) {
        v.ClassificacioVisible = form.MnuOpcionsClas->isChecked();
        QObject::connect(form.MnuOpcionsClas, &QAction::toggled, m_widgetAlive,
                         [&v](bool on) { v.ClassificacioVisible = on; });
    }
    omplirHooks();
}

DeskAdapter::~DeskAdapter()
{
    if (!m_widgetAlive)
        return;
    // No request reaches the window while the desk goes away; the parts go home first so the
    // desk widget takes them with it.
    scoring::DeskHooks &h = m_widget->desk().hooks();
    // Empty hooks replace the lambdas, which hold a pointer to the window and would otherwise
    // still be called by anything the desk does while it is deleted.
    h = scoring::DeskHooks();
    for (const QPointer<QWidget> &p : m_parts)
        if (p) {
            // Once parented to the desk widget again, the parts are deleted by the line that
            // deletes it; left in the slots they would outlive the desk they belong to. A part
            // already deleted is a null QPointer and is skipped.
            p->hide();
            p->setParent(m_widgetAlive);
        }
    delete m_widgetAlive.data();
}

// Answers the desk's requests from the window. The lambdas hold the window's pointer and test its
// widgets when they are called. The rows they use are positions in DtGim, with -1 standing for a
// bib that was not found.
void DeskAdapter::omplirHooks()
{
    scoring::DeskHooks &h = m_widget->desk().hooks();
    Form2 *f = &m_form;
    h.llistaAnarADorsal = [f](int dorsal) {
        if (!f->DtGim || !f->SgGim)
            return -1;
        int row = f->DtGim->filaDorsal(dorsal);
        if (row < 0) {
            // A bib the list does not hold (given on another computer since the list read the
            // file): the list is brought in line with the file first.
            f->seguirLlistaDelFitxer();
            row = f->DtGim->filaDorsal(dorsal);
        }
        if (row >= 0) {
            // The list follows the desk: not a cell the scorer chose, so no second look-up.
            const QScopedValueRollback<bool> propi(f->m_buscantDesDeLlista, true);
            // With no current cell the column is -1, which would make an invalid index; column 0
            // is taken instead.
            const int column = std::max(0, f->SgGim->currentIndex().column());
            f->SgGim->setCurrentIndex(f->DtGim->index(row, column));
        }
        return row;
    };
    h.llistaColumna = [f] { return f->SgGim ? f->SgGim->currentIndex().column() : -1; };
    h.llistaSetColumna = [f](int column) {
        if (!f->SgGim || !f->DtGim)
            return;
        const int row = f->SgGim->currentIndex().row();
        if (row >= 0) {
            // The flag marks the move as the desk's own, as in llistaAnarADorsal, and goes back to
            // its former value when the scope ends.
            const QScopedValueRollback<bool> propi(f->m_buscantDesDeLlista, true);
            f->SgGim->setCurrentIndex(f->DtGim->index(row, column));
        }
    };
    // The arrangement switch (maintenance button 11) pressed shows the marks strip.
    h.llistaMaximitzada = [f] {
        QAction *b = f->botoManten(11);
        return b && b->isEnabled() && !b->isChecked();
    };
    h.maximitzarLlistat = [f] { f->MnuOpcionsLlistat_Click(); };
    // Only the participant's row is read again: the list keeps its order, its current cell and the
    // pages it read. A participant the list does not hold (added on another computer since the list
    // read the file) brings the list in line with the file.
    h.llistaFilaCanviada = [f](int dorsal) {
        if (!f->DtGim)
            return;
        const int row = f->DtGim->filaDorsal(dorsal);
        if (row >= 0)
            f->DtGim->rellegirFila(row);
        else
            f->seguirLlistaDelFitxer();
    };
    h.llistaFocus = [f] {
        if (f->SgGim && f->SgGim->isVisible())
            f->SgGim->setFocus(Qt::OtherFocusReason);
    };
    h.tancarFinestra = [f] { f->close(); };
    h.aturarTemporitzadors = [f] {
        // One bit stands for each timer, so that restaurarTemporitzadors can turn on just those
        // that were running. With Timer3 and TmFun on and TmMobil off the value is 1 + 4 = 5, and
        // the tests with 1, 2 and 4 give on, off, on.
        const int enabled = (f->Timer3.Enabled() ? 1 : 0) | (f->TmMobil.Enabled() ? 2 : 0) | (f->TmFun.Enabled() ? 4 : 0);
        f->Timer3.setEnabled(false);
        f->TmMobil.setEnabled(false);
        f->TmFun.setEnabled(false);
        return enabled;
    };
    h.restaurarTemporitzadors = [f](int enabled) {
        f->Timer3.setEnabled(enabled & 1);
        f->TmMobil.setEnabled(enabled & 2);
        f->TmFun.setEnabled(enabled & 4);
    };
    h.aturarTmFun = [f] { f->TmFun.setEnabled(false); };
    h.reprendreTmFun = [f] {
        // TmFunActiu decides whether the timer may run again; a resume request alone does not
        // start it.
        if (f->TmFunActiu)
            f->TmFun.setEnabled(true);
    };
    h.treureDeGdRed = [this, f](int dorsal, int aparell) {
        // An accepted exercise leaves the queue, and its total is remembered under the pair of bib
        // and apparatus. tornarAGdRed is the reverse: it forgets the total and puts the pair back.
        f->GdRed.removeAll(qMakePair(dorsal, aparell));
        f->AcceptatsVistos.insert(qMakePair(dorsal, aparell), m_widget->desk().exercici().valors[scoring::CampTOTAL]);
    };
    h.tornarAGdRed = [f](int dorsal, int aparell) {
        f->AcceptatsVistos.remove(qMakePair(dorsal, aparell));
        // The pair is removed before it is put in front, so it stands in the queue once even when
        // it was already there.
        f->GdRed.removeAll(qMakePair(dorsal, aparell));
        f->GdRed.prepend(qMakePair(dorsal, aparell));
    };
    h.enviarDadesClon = [](int dorsal, int aparell) {
        if (hooks().ENVIARDADESCOMPETICIOCLONADA)
            hooks().ENVIARDADESCOMPETICIOCLONADA(dorsal, aparell);
    };
    h.visualitzarPanel = [f] {
        if (hooks().VISUALITZARPANEL)
            hooks().VISUALITZARPANEL();
    };
    h.refrescarClassificacio = [f](bool conjunt, const QString &categoria, int dorsal) {
        Q_UNUSED(conjunt);
        if (f->CbCateg) {
            const int idx = f->CbCateg->findText(categoria);
            if (idx >= 0)
                f->CbCateg->setCurrentIndex(idx);
        }
        // The tab is rebuilt and stands on the participant (or the team) just scored.
        if (f->m_tabClas) {
            // The rebuild is asked for explicitly because the window connects this method to
            // QComboBox::activated, which setCurrentIndex does not emit.
            f->m_tabClas->CbCateg_Click();
            const QModelIndex cur = f->SgGim->currentIndex();
            f->m_tabClas->ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(dorsal, cur.isValid() ? f->DtGim->text(cur.row(), 4) : QString());
        }
    };
    h.sincronitzarCategoriaPanel = [f](const QString &categoria) {
        if (!f->CbCatePanel)
            return;
        const int idx = f->CbCatePanel->findText(categoria);
        if (idx >= 0)
            f->CbCatePanel->setCurrentIndex(idx);
    };
}

// The gate the other methods pass before they use the desk: null once the desk widget has been
// deleted. Each caller then falls back to a neutral answer or does nothing.
scoring::DeskWidget *DeskAdapter::widget() const
{
    return m_widgetAlive ? m_widget->deskWidget() : nullptr;
}

QString DeskAdapter::numberText() const
{
    return widget() ? m_widget->desk().TxNum() : Desk::numberText();
}

int DeskAdapter::exerciseApparatus() const
{
    return widget() && m_widget->desk().teExercici() ? m_widget->desk().exercici().aparell : 0;
}

int DeskAdapter::exerciseSubdivision() const
{
    return widget() && m_widget->desk().teExercici() ? m_widget->desk().exercici().subdivisio : 0;
}

int DeskAdapter::exerciseRotation() const
{
    return widget() && m_widget->desk().teExercici() ? m_widget->desk().exercici().rotacio : 0;
}

// Any text but blanks in the final mark's box counts as given; its value is not examined.
bool DeskAdapter::finalMarkGiven() const
{
    if (!widget())
        return false;
    const QLineEdit *nota = m_widget->caixa({scoring::Caixa::Nota, 0});
    return nota && !nota->text().trimmed().isEmpty();
}

QString DeskAdapter::nameCaption() const
{
    return widget() ? m_widget->LbNom()->text() : QString();
}

// Tries the places from the most to the least urgent: marks being typed, the first D box, the
// number box. A result of false means that nothing could take the focus, and the caller has to
// find a place itself.
bool DeskAdapter::focusBack()
{
    if (!widget())
        return false;
    // Marks being typed on the strip: back to the box the desk was at.
    if (m_widget->v().ExerciciModificat == 1 && m_widget->desk().teExercici()) {
        m_widget->TORNARATXNOTES();
        return true;
    }
    QLineEdit *d0 = m_widget->caixa({scoring::Caixa::D, 0});
    if (d0 && d0->isVisible()) {
        // When the points label shows a text, the focus goes on to the number box; with an empty
        // or hidden label it goes to the D box.
        const QLabel *punts = m_widget->LbPunts();
        if (punts && punts->isVisible() && !punts->text().isEmpty())
            focusNumber();
        else
            d0->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_widget->TxNum()->isVisible()) {
        focusNumber();
        return true;
    }
    return false;
}

void DeskAdapter::setNumberText(const QString &text)
{
    // The base class keeps the text too, because numberText falls back to it when the desk widget
    // is gone.
    Desk::setNumberText(text);
    if (widget()) {
        m_widget->desk().setTxNum(text);
        m_widget->TxNum()->setText(text);  // the box shows it at once
    }
}

bool DeskAdapter::numberVisible() const
{
    return m_widget ? !m_widget->TxNum()->isHidden() : Desk::numberVisible();
}

void DeskAdapter::focusNumber()
{
    if (widget() && m_widget->TxNum()->isVisible()) {
        m_widget->TxNum()->setFocus(Qt::OtherFocusReason);
        m_widget->selectAllNum();
    }
}

void DeskAdapter::focusRegister()
{
    if (widget())
        m_widget->focusRegistre();
}

void DeskAdapter::BtNum_Click()
{
    if (widget())
        m_widget->BuscarNum();
}

void DeskAdapter::SituarColumnaAparell()
{
    if (widget())
        m_widget->SituarColumnaAparell();
}

void DeskAdapter::ActualitzarRegistreNotes()
{
    if (widget())
        m_widget->ActualitzarRegistreNotes();
}

void DeskAdapter::MostrarGimnastaActual()
{
    if (widget())
        m_widget->MostrarGimnastaActual();
}

void DeskAdapter::CONTROLROTACIO()
{
    if (widget())
        m_widget->CONTROLROTACIO();
}

void DeskAdapter::recalcularTotals()
{
    if (widget())
        m_widget->desk().recalcularTotals();
}

void DeskAdapter::ActualitzarNotaLlistat()
{
    if (widget())
        m_widget->desk().ActualitzarNotaLlistat();
}

void DeskAdapter::focusPrimeraD()
{
    if (!widget())
        return;
    if (QLineEdit *d0 = m_widget->caixa({scoring::Caixa::D, 0}))
        d0->setFocus(Qt::OtherFocusReason);
}

void DeskAdapter::focusTotalInici()
{
    if (!widget())
        return;
    if (QLineEdit *nota = m_widget->caixa({scoring::Caixa::Nota, 0})) {
        // The focus may select the text, so the selection is dropped and the cursor set at the
        // start: typing then adds to the mark and does not replace it.
        nota->setFocus(Qt::OtherFocusReason);
        nota->deselect();
        nota->setCursorPosition(0);
    }
}

void DeskAdapter::TbAparells_ButtonClick(int button)
{
    if (widget())
        m_widget->desk().TbAparells_ButtonClick(button);
}

void DeskAdapter::PasarGimnastaOrdrePas()
{
    if (widget())
        m_widget->desk().PasarGimnastaOrdrePas();
}

bool DeskAdapter::notesCanviades() const
{
    return widget() && m_widget->v().ExerciciModificat == 1;
}

bool DeskAdapter::dorsalDeLaTira(int dorsal)
{
    if (!widget() || !m_widget->desk().teExercici() || m_widget->desk().exercici().num != dorsal)
        return false;
    // Two checks have to agree: the bib the exercise was opened with and the one the database
    // gives now for the desk's gymnast. No bib in the database also gives false, so a renumbered
    // participant is not taken for the one on the strip.
    const std::optional<qint64> seu = scoring::dorsalDe(m_widget->desk().db(), m_widget->desk().gimnasta());
    return seu && *seu == dorsal;
}

bool DeskAdapter::caixaEnCurs() const
{
    return widget() && m_widget->desk().caixaEnCurs();
}

// Without a desk there is no box to refuse, so the answer is true and the window's commands go on.
// False means that the mark was refused and the caller has to stop.
bool DeskAdapter::validarCaixaEnCurs()
{
    return !widget() || m_widget->desk().validarCaixaEnCurs();
}

QStringList DeskAdapter::columnesCorregides(int dorsal, int aparell) const
{
    return widget() ? m_widget->desk().columnesCorregides(dorsal, aparell) : QStringList();
}

void DeskAdapter::AcceptarExercici()
{
    if (widget())
        m_widget->AcceptarExercici();
}

// True also when there is no desk, since no marks are then left unwritten.
bool DeskAdapter::escriureNotes()
{
    return !widget() || m_widget->desk().escriureNotes();
}

void DeskAdapter::seguirExercici()
{
    if (widget())
        m_widget->desk().seguirExercici();
}

void DeskAdapter::setApparatusButtonEnabled(int button, bool enabled)
{
    Desk::setApparatusButtonEnabled(button, enabled);
    if (widget())
        if (QAction *a = m_widget->botoAparell(button))
            a->setEnabled(enabled);
}

void DeskAdapter::setApparatusToolbarVisible(bool visible)
{
    Desk::setApparatusToolbarVisible(visible);
    if (widget())
        m_widget->TbAparells()->setVisible(visible);
}

void DeskAdapter::setAcceptButtonEnabled(int button, bool enabled)
{
    Desk::setAcceptButtonEnabled(button, enabled);
    if (!widget())
        return;
    // For buttons 5, 7 and 9 the caller gives a permission, not the final state. If the caller
    // enables 7 while botoActiu(7) is false, the button stays disabled. Button 17 is handed to the
    // engine through setBotoPun, and the rest take the value as it is.
    scoring::DeskEngine &d = m_widget->desk();
    if (button == 17)
        d.setBotoPun(enabled);
    else if (button == 5 || button == 7 || button == 9)
        d.setBotoPermes(button, enabled);  // the desk's own state still counts when it redraws
    if (QAction *a = m_widget->botoAceptar(button))
        a->setEnabled(button == 5 || button == 7 || button == 9 ? d.botoActiu(button) : enabled);
}

void DeskAdapter::applyCaptions(const DeskCaptions &captions)
{
    Desk::applyCaptions(captions);
    if (!widget())
        return;
    // The desk sets its own texts first. The captions that follow replace them only where they are
    // not empty, so a missing caption leaves the desk's text standing.
    m_widget->Strings();
    for (int b = 2; b <= 7; ++b)
        if (QAction *a = m_widget->botoAparell(b); a && !captions.apparatusToolTips[b].isEmpty())
            a->setToolTip(captions.apparatusToolTips[b]);
    for (int b : {1, 3, 5, 7, 9, 11, 13})
        if (QAction *a = m_widget->botoAceptar(b); a && !captions.acceptToolTips[b].isEmpty())
            a->setToolTip(captions.acceptToolTips[b]);
    if (!captions.registerHeadings.isEmpty())
        m_widget->setCapcaleresRegistre(captions.registerHeadings);
    if (QAction *a = m_widget->botoAceptar(7); a && !captions.validateCaption.isEmpty())
        a->setText(captions.validateCaption);
    const std::pair<const char *, QString> etiquetes[2] = {{"LbTotal", captions.lbTotal}, {"LbTemps", captions.lbTemps}};
    for (const auto &[nom, text] : etiquetes)
        if (auto *lb = m_widget->widgetEscriptori()->findChild<QLabel *>(QString::fromLatin1(nom)); lb && !text.isEmpty())
            lb->setText(text);
}

void installDesk(Form2 &form)
{
    // Replaces the plain Desk the window was built with. openForm2 calls this before Form_Load, so
    // the loading already works with the scoring desk.
    form.setDesk(std::make_unique<DeskAdapter>(form));
}

}  // namespace competition_window

#else

namespace competition_window {

void installDesk(Form2 &form)
{
    Q_UNUSED(form);
}

}  // namespace competition_window

#endif
