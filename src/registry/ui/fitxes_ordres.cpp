// The registry's record cards: their commands. New, save, delete or cancel, the navigator, closing,
// the photo, the club's teams, and handing the boxes back to the import.
#include "registry/ui/fitxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/caixadata.h"
#include "common/ui/dialogs.h"
#include "common/ui/textnet.h"
#include "registry/ui/equipsclub.h"
#include "registry/ui/fitxes_detail.h"
#include "registry/ui/form7.h"
#include "registry/ui/hooks.h"
#include "registry/ui/preguntes.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace fitxes_detail;

// ---------------------------------------------------------------------------------------------
// Commands

Resposta FitxaRegistre::preguntar(const Avis &a)
{
    // The namespace has to be written out: inside the class the bare name finds this member and
    // hides the free function of the same name.
    return registry::ui::preguntar(this, a);
}

// Puts the card into editing with a blank record that borrows some values of the one shown. The
// order matters: the values are copied out first, because buidarCaixes wipes the boxes and
// m_registre, and they are put back before the card is armed again.
void FitxaRegistre::BtNou_Click()
{
    // A cancel goes back to this record, as long as m_files still holds it.
    m_marcador = m_originals.rowid;
    // A new record starts with some of the values of the record shown.
    QList<QPair<QWidget *, QString>> guardats;
    QList<QWidget *> guardar;
    // The numbers index caixesDe and mean different columns on each card: box 10 is Direccio for a
    // gymnast but ciutat for a judge or coach. Renumbering a card's boxes means revising its case
    // here.
    switch (m_tipus) {
    case TipusFitxa::Gimnasta: guardar = {CbCate, CbCate2, CbClub, m_tx[8], m_tx[10], m_tx[11], m_tx[12]}; break;
    case TipusFitxa::Jutge:
    case TipusFitxa::Entrenador: guardar = {CbCate, CbClub, m_tx[8], m_tx[10], m_tx[11], m_tx[12]}; break;
    case TipusFitxa::Club: guardar = {CbClub, CbClub2, m_tx[3], m_tx[4], m_tx[5], m_tx[6], m_tx[7], m_tx[8]}; break;
    }
    for (QWidget *w : guardar) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            guardats << qMakePair(w, e->text());
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            guardats << qMakePair(w, cb->currentText());
    }
    // While FitxaArmada is false canviUsuari ignores changes, so filling boxes from code does not
    // count as the user typing.
    FitxaArmada = false;
    RegistreNou = true;
    buidarCaixes();
    // One above the highest code known to the session: with MaximaLlicencia at 1204 the box
    // proposes 1205. The maximum itself is raised only once the record is stored, in
    // despresDeGravar.
    m_tx[0]->setText(QString::number(st::MaximaLlicencia + 1));
    for (const auto &g : guardats) {
        if (g.second.isEmpty())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(g.first))
            e->setText(g.second);
        else if (auto *cb = qobject_cast<QComboBox *>(g.first))
            cb->setEditText(g.second);
    }
    // Nothing of the previous record may remain as an original, or the save would compare the new
    // record with it.
    m_originals = Originals();
    m_originals.codi = st::MaximaLlicencia + 1;
    FitxaArmada = true;
    estatEdicio();
    m_tx[1]->setFocus();
}

// Stores the boxes through gravarFitxa, which asks its questions through the callback, and then
// acts on the outcome: stored, an existing record taken over, or refused. Only the first two leave
// the editing state, through despresDeGravar, so a caller can test editant() afterwards to learn
// whether the save went through.
void FitxaRegistre::BtGravar_Click()
{
    if (!m_db)
        return;
    // The box being typed in is read as leaving it reads it (a save by its shortcut leaves the
    // focus there): a date that cannot be read stops the save. Every box is stored as it shows,
    // trimmed, also one filled without being typed in (the import's values).
    if (!common::CaixaData::llegirTotes(this))
        return;
    deixarCaixa(focusWidget());
    for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it)
        common::retallarText(it.key());
    const QString columnaSel = columnaSeleccioFitxa(m_tipus);
    QString seleccioOriginal;
    // The selection value as loaded, not as typed: despresDeGravar needs both to correct the
    // browser's selection count. Column names are matched without regard to case. A new record has
    // no earlier value.
    if (!RegistreNou)
        for (auto it = m_registre.cbegin(); it != m_registre.cend(); ++it)
            if (it.key().compare(columnaSel, Qt::CaseInsensitive) == 0)
                seleccioOriginal = it.value().toString();
    Originals o = m_originals;
    // A rowid of -1 marks a record that is not stored yet.
    if (RegistreNou)
        o.rowid = -1;
    ResultatGravar r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        r = gravarFitxa(*m_db, m_tipus, o, llegirCaixes(), st::Idioma, [this](const Avis &a) { return preguntar(a); });
    } catch (const store::StoreError &e) {
        // The card says so and stays as it was: nothing is stored.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(530), common::causaError(e));
        return;
    }
    QApplication::restoreOverrideCursor();

    const bool armada = FitxaArmada;
    // The save can give one box back an earlier value. It is written disarmed, and the previous
    // arming is then restored, so that this is not taken for an edit.
    if (r.caixaRestaurada >= 0 && m_tx.value(r.caixaRestaurada)) {
        FitxaArmada = false;
        m_tx[r.caixaRestaurada]->setText(r.valorRestaurat.toString());
        FitxaArmada = armada;
    }
    switch (r.estat) {
    case ResultatGravar::Estat::Desat:
        if (r.nou && !m_files.contains(r.rowid))
            m_files << r.rowid;
        // The record is read again from the database, so the boxes and m_originals now hold what
        // was stored and the next save compares against that.
        FitxaArmada = false;
        mostrarRegistre(r.rowid);
        FitxaArmada = true;
        despresDeGravar(seleccioOriginal, false);
        break;
    case ResultatGravar::Estat::PresaControl: {
        // The taken-over record joins the list; the values typed are dropped.
        FitxaArmada = false;
        try {
            // The walk list is read again with the browser's current sort and selection, or the
            // initial ones without a browser. If that fails, m_files keeps its old contents, and
            // the record taken over is appended below when absent.
            DescripcioLlistat d = m_navegador ? m_navegador->descripcio() : descripcioInicial(llistatDeFitxa(m_tipus));
            d.tipus = llistatDeFitxa(m_tipus);
            m_files = registresDeLlistat(*m_db, d, st::TextCap);
            if (m_navegador && d.ambSeleccio)
                st::NumRegistresSeleccio = m_files.size();
        } catch (const store::StoreError &) {
        }
        if (!m_files.contains(r.rowid))
            m_files << r.rowid;
        mostrarRegistre(r.rowid);
        FitxaArmada = true;
        despresDeGravar(seleccioOriginal, true);
        break;
    }
    case ResultatGravar::Estat::Refusat:
        // value() gives nullptr for a number outside the boxes, so a refusal that names no box
        // leaves the focus alone. The card stays in editing with everything typed.
        if (QLineEdit *e = m_tx.value(r.focus)) {
            e->setFocus();
            if (r.seleccionar)
                e->selectAll();
        }
        break;
    }
    // The import takes the boxes back after every save but a duplicate code.
    if (m_importacio && !(r.estat == ResultatGravar::Estat::Refusat && r.caixaRestaurada == 0))
        tornarImportacio();
}

// Brings the shared counters and the card's state up to date after a stored record. RegistreNou
// must still be set on entry, as it decides whether the list total grows; it is cleared here.
// seleccioRecomptada says that the selection count was already taken from the list just read, so
// it is not adjusted a second time.
void FitxaRegistre::despresDeGravar(const QString &seleccioOriginal, bool seleccioRecomptada)
{
    if (RegistreNou) {
        ++st::NumRegistresLlistat;
        const qint32 codi = codiDeText(m_tx[0]->text());
        // Only a higher code moves the maximum: with 1204, saving 1300 makes the next proposal
        // 1301, while saving 900 leaves it at 1205.
        if (codi > st::MaximaLlicencia)
            st::MaximaLlicencia = codi;
    }
    const QString sel = seleccioNavegador();
    // With the whole list showing there is no selection count to correct.
    if (!seleccioRecomptada && m_navegador && !esTextTots(sel)) {
        const QString columna = columnaSeleccioFitxa(m_tipus);
        QString nou;
        for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it)
            if (it.value() == columna)
                if (auto *cb = qobject_cast<QComboBox *>(it.key()))
                    nou = cb->currentText();
        st::NumRegistresSeleccio += canviRecompteSeleccio(sel, seleccioOriginal, nou);
    }
    posarComptes();
    HiHaCanvis = true;
    RegistreNou = false;
    // A card opened for a new record becomes an ordinary one after its first save. Without this, a
    // later cancel would close the card instead of returning to a record.
    if (m_mode == 1) {
        m_mode = 0;
        st::ModeFitxa = 0;
    }
    estatNavegacio();
    m_dire[4]->setFocus();
}

QString FitxaRegistre::seleccioNavegador() const
{
    if (!m_navegador || m_navegador->CbSelec->count() == 0)
        return QString();
    return m_navegador->CbSelec->currentText();
}

// Whether the browser's selection text stands for the whole list: empty (also when there is no
// browser or its combo has no entries) or one of the two messages compared here.
bool FitxaRegistre::esTextTots(const QString &text) const
{
    return text.isEmpty() || text == msgRegistre(10) || text == msgRegistre(9);
}

void FitxaRegistre::posarComptes()
{
    if (!m_navegador)
        return;
    m_navegador->LbOrdreNum->setText(QString::number(st::NumRegistresLlistat));
    if (!esTextTots(seleccioNavegador()))
        m_navegador->LbSelecNum->setText(QString::number(st::NumRegistresSeleccio));
}

// One button with two roles, chosen by editant(): cancel while editing, delete while browsing.
// estatEdicio and estatNavegacio change its caption to match.
void FitxaRegistre::BtBorrar_Click()
{
    if (editant()) {
        // Cancel: the pending edit or new record is dropped.
        RegistreNou = false;
        // A card opened just to add a record has nothing to go back to, so it closes. The -1 tells
        // the browser there is no record to go to.
        if (m_mode == 1) {
            m_originals.rowid = -1;
            tancar();
            return;
        }
        FitxaArmada = false;
        if (m_marcador >= 0 && m_files.contains(m_marcador))
            mostrarRegistre(m_marcador);
        else if (!m_files.isEmpty())
            mostrarRegistre(m_files.first());
        else
            buidarCaixes();
        FitxaArmada = true;
        estatNavegacio();
        m_dire[4]->setFocus();
        return;
    }
    const qint64 rowid = m_originals.rowid;
    if (rowid < 0 || !m_db)
        return;
    // Taken before the deletion, because showing the neighbouring record replaces m_registre.
    QString valorSeleccio;
    const QString columnaSel = columnaSeleccioFitxa(m_tipus);
    for (auto it = m_registre.cbegin(); it != m_registre.cend(); ++it)
        if (it.key().compare(columnaSel, Qt::CaseInsensitive) == 0)
            valorSeleccio = it.value().toString();
    ResultatEsborrar r;
    try {
        r = esborrarFitxa(*m_db, m_tipus, rowid, st::Idioma, [this](const Avis &a) { return preguntar(a); });
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(96), common::causaError(e));
    }
    if (r.esborrat) {
        HiHaCanvis = true;
        const QString sel = seleccioNavegador();
        // The selection count drops only if the deleted record belonged to the selection; the list
        // total drops in any case.
        if (!esTextTots(sel) && sel == valorSeleccio)
            --st::NumRegistresSeleccio;
        --st::NumRegistresLlistat;
        posarComptes();
        const int i = m_files.indexOf(rowid);
        m_files.removeAll(rowid);
        FitxaArmada = false;
        if (m_files.isEmpty()) {
            buidarCaixes();
            m_originals = Originals();
            FitxaArmada = true;
            tancar();
            return;
        }
        // Shows the record before the deleted one. Deleting index 2 of 5 shows index 1; deleting
        // index 0 gives -1, which is raised to 0, the record that used to be second.
        mostrarRegistre(m_files.at(qBound(0, i - 1, int(m_files.size()) - 1)));
        FitxaArmada = true;
        estatNavegacio();
    }
    if (m_mode == 2)
        tancar();
}

// Buttons 0 to 3 are first, previous, next and last; 4 closes.
void FitxaRegistre::BtDire_Click(int n)
{
    if (n == 4) {
        tancar();
        return;
    }
    if (m_files.isEmpty())
        return;
    // A record missing from the list gives -1, which is treated as the first position.
    int i = qMax(0, int(m_files.indexOf(m_originals.rowid)));
    switch (n) {
    case 0: i = 0; break;
    case 1:
        if (i == 0)
            QApplication::beep();
        i = qMax(0, i - 1);
        break;
    case 2:
        // At the end the card beeps and stays: with 5 records at index 4, next gives min(4, 5) =
        // 4.
        if (i == m_files.size() - 1)
            QApplication::beep();
        i = qMin(int(m_files.size()) - 1, i + 1);
        break;
    case 3: i = int(m_files.size()) - 1; break;
    default: return;
    }
    FitxaArmada = false;
    mostrarRegistre(m_files.at(i));
    // A later cancel returns to the record last reached here.
    m_marcador = m_files.at(i);
    FitxaArmada = true;
    estatNavegacio();
}

// Closes once only: m_tancada stops a second call, and also tells closeEvent that the browser has
// already been refreshed. The browser is told whether anything changed and which record to go to.
void FitxaRegistre::tancar()
{
    if (m_tancada)
        return;
    m_tancada = true;
    if (m_navegador)
        m_navegador->refrescarIAnarA(HiHaCanvis, m_originals.rowid);
    // A card that was never shown, as in the delete mode, has no dialog result to deliver and is
    // just hidden.
    if (m_mode == 2 || !isVisible())
        hide();
    else
        done(QDialog::Accepted);
}

void FitxaRegistre::closeEvent(QCloseEvent *event)
{
    // The card is left through Tancar: not while a change is pending.
    if (editant() && !m_tancada) {
        event->ignore();
        return;
    }
    if (!m_tancada) {
        m_tancada = true;
        if (m_navegador)
            m_navegador->refrescarIAnarA(HiHaCanvis, m_originals.rowid);
    }
    QDialog::closeEvent(event);
}

void FitxaRegistre::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the card: it has no close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FitxaRegistre::BtFoto_Click()
{
    if (!hooks().triarImatge)
        return;
    // Indexed by the numeric value of TipusFitxa, so its order must follow that enumeration.
    static const int callers[] = {1, 4, 7, 3};
    hooks().triarImatge(this, callers[int(m_tipus)], [this](bool sense, const QByteArray &dades) {
        posarImatge(sense, dades);
    });
    if (BtGravar->isEnabled())
        BtGravar->setFocus();
}

// Takes the new picture into m_foto and marks it as changed, which is what makes llegirCaixes
// include it in a save. Having no picture is also a change: it leaves m_foto empty, and that is
// stored as Null.
void FitxaRegistre::posarImatge(bool senseImatge, const QByteArray &dades)
{
    QPixmap p;
    if (senseImatge) {
        m_foto.clear();
        ImFoto->clear();
    } else if (!dades.isEmpty() && p.loadFromData(dades)) {
        m_foto = dades;
        ImFoto->setPixmap(p);
    } else {
        // An unreadable file leaves the picture as it was; the card still goes into editing.
        if (FitxaArmada && !editant())
            estatEdicio();
        return;
    }
    m_fotoCanviada = true;
    if (FitxaArmada && !editant())
        estatEdicio();
}

// The teams hang from a stored club, so a pending edit is saved first. If the card is still
// editing after that, the save did not go through and the teams are not opened. Code and name are
// read again afterwards, since the save may have altered the boxes.
void FitxaRegistre::BtEquips_Click()
{
    if (m_tipus != TipusFitxa::Club)
        return;
    if (codiDeText(m_tx[0]->text()) == 0 || m_tx[1]->text().trimmed().isEmpty())
        return;
    if (editant()) {
        BtGravar_Click();
        if (editant())
            return;
    }
    FitxesEquips equips(codiDeText(m_tx[0]->text()), m_tx[1]->text().trimmed(), this, m_originals.rowid);
    equips.exec();
}

// Copies the boxes into the caller's DadesImportacio and closes the card. m_tancada is set
// directly, without tancar, so the browser is not refreshed on this path.
void FitxaRegistre::tornarImportacio()
{
    if (!m_importacio)
        return;
    DadesImportacio &d = *m_importacio;
    d.tornat = true;
    d.NomGim = m_tx[1]->text();
    d.CogGim = m_tx[2]->text();
    d.InsCodi = codiDeText(m_tx[0]->text());
    d.InsInst = CbClub->currentText();
    d.InsFed = m_tx[8]->text();
    d.InsCat = CbCate->currentText();
    // The date combo's empty value is handed back as an empty text, other dates as ISO text such
    // as 2010-05-03.
    d.InsDat = ScDataNeix->date() == dataBuida(m_tipus) ? QString() : ScDataNeix->date().toString(Qt::ISODate);
    m_tancada = true;
    done(QDialog::Accepted);
}
}  // namespace registry::ui
