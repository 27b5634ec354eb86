// The registry browser's commands: add, modify, delete, sort, the selection marks, the tools of
// the list shown (inscription, apparatus, groups, substitution), print and close.
#include "registry/ui/form7.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>

#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/state.h"
#include "registry/canvis.h"
#include "registry/llistatmodel.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;

// ---------------------------------------------------------------------------------------------
// Commands

void Form7::MnuEditarAfegir_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (esPersonaOClub(tipus)) {
        if (!hooks().mostrarFitxa)
            return;
        // ModeFitxa tells the card its purpose, 1 to add, 0 to modify and 2 to delete, and must
        // hold the same number as the hook's argument.
        st::ModeFitxa = 1;
        hooks().mostrarFitxa(*this, 1);
        return;
    }
    if (!esEditatALaGraella(tipus) || !m_model->obert())
        return;
    // An open editor is committed before the insert, so that its text is saved to the row it
    // belongs to.
    desarEdicio();
    try {
        const qint64 id = afegirFila(m_model->database(), tipus);
        m_filesNoves.insert(id);
        const int fila = m_model->afegirRowid(id);
        if (!SgLlistat->hasFocus())
            SgLlistat->setFocus();
        anarA(fila, columnaNom(tipus));
    } catch (const store::StoreError &e) {
        informarError(common::causaError(e));
    }
}

void Form7::MnuEditarModificar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (m_model->rowCount() == 0)
        return;
    // There is no card to open here: the row is edited in place, so the command just puts the
    // cursor on column 1.
    if (esEditatALaGraella(tipus)) {
        anarA(qMax(0, filaActual()), 1);
        return;
    }
    if (!esPersonaOClub(tipus) || !hooks().mostrarFitxa)
        return;
    st::ModeFitxa = 0;
    hooks().mostrarFitxa(*this, 0);
}

void Form7::MnuEditarEsborrar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (esEditatALaGraella(tipus)) {
        SgLlistat->setFocus();
        // With a change pending, the command drops that change and keeps the row; deleting it
        // takes a second call.
        if (canviPendent()) {
            cancel_larEdicio();
            anarA(qMax(0, filaActual()), columnaNom(tipus));
            return;
        }
        if (!hooks().esborrarFiles || filaActual() < 0)
            return;
        // Row ids are collected rather than row numbers, since numbers shift as rows go. Without a
        // selection the current row is taken.
        QList<qint64> ids;
        const QList<int> files = filesSeleccionades();
        if (files.isEmpty())
            ids << rowidActual();
        for (int f : files)
            ids << m_model->rowid(f);
        hooks().esborrarFiles(*this, ids);
        return;
    }
    if (!esPersonaOClub(tipus) || !hooks().mostrarFitxa || filaActual() < 0)
        return;
    QItemSelectionModel *sel = SgLlistat->selectionModel();
    if (!canviPendent()) {
        // The selection must contain the current row. A single selected row is replaced by it,
        // several are kept and joined: with row 4 selected and the cursor on 7, 7 remains; with 4
        // and 5 selected, the result is 4, 5 and 7.
        if (sel->selectedRows().size() == 1)
            sel->clearSelection();
        sel->select(m_aspecte->index(filaActual(), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    st::ModeFitxa = 2;
    hooks().mostrarFitxa(*this, 2);
    const QList<int> files = filesSeleccionades();
    if (!files.isEmpty())
        sel->select(m_aspecte->index(files.first(), 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    anarA(qMax(0, filaActual()), 1);
}

// The full refresh, also run after a group is created. An open edit is saved before the model is
// refreshed, so it is not lost, and ConfigurarLlistat follows because it sets the columns from the
// refreshed model. The grid is hidden meanwhile so the steps in between are not drawn.
void Form7::MnuEditarOrder_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    if (esPersonaOClub(tipus))
        OmplirSeleccio();
    SgLlistat->hide();
    desarEdicio();
    refrescarModel();
    ConfigurarLlistat();
    OmplirLlistesCerca();
    SgLlistat->show();
}

void Form7::toggleMarca(int fila)
{
    const int tipus = st::TipusLlistatGeneral;
    if (fila < 0 || !teMarcaSeleccio(tipus))
        return;
    // A category without a name, or a group (-1 in column 2), takes no mark;
    // AspecteLlistat::setData keeps the same rule for ticks made in the grid.
    if (tipus == Categories
        && (cella(fila, 1).toString().isEmpty() || cella(fila, 2).toLongLong() == -1)) {
        anarA(fila, 0);
        return;
    }
    const QVariant v = cella(fila, 0);
    // A null mark counts as unmarked, so the first toggle writes -1 and the next one 0.
    const bool nou = v.isNull() ? true : !AspecteLlistat::marcat(v);
    m_aspecte->escriure(fila, 0, nou ? -1 : 0);
    anarA(fila, 0);
}

void Form7::MnuEditarSelect_Click()
{
    toggleMarca(filaActual());
}

void Form7::MnuEditarDeselect_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!teMarcaSeleccio(tipus) || !m_model->obert())
        return;
    desarEdicio();
    try {
        store::Database &db = m_model->database();
        const int marcades = comptarMarcats(db, tipus);
        // One command both marks and unmarks all: with a threshold of 0, 3 marked rows ask text
        // 439 and unmark, while none marked asks text 441 and marks.
        const bool treure = marcades > llindarMarcats(tipus);
        const auto resposta = common::Dialogs::message(this, QMessageBox::Question, msgRegistre(440), msgRegistre(treure ? 439 : 441),
                                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (resposta == QMessageBox::Yes) {
            marcarTots(db, tipus, !treure, st::TextCap);
            const int fila = filaActual();
            refrescarModel();
            anarA(fila, 0);
        }
    } catch (const store::StoreError &e) {
        informarError(common::causaError(e));
    }
    SgLlistat->setFocus();
    anarA(qMax(0, filaActual()), 0);
}

void Form7::MnuEinesGim_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersona(tipus) || !hooks().mostrarInscripcio || m_model->rowCount() == 0)
        return;
    // With nothing selected and no pending edit, the current row is selected first, so the hook
    // receives the form with a row chosen.
    if (!canviPendent() && filesSeleccionades().isEmpty() && filaActual() >= 0)
        SgLlistat->selectionModel()->select(m_aspecte->index(filaActual(), 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    hooks().mostrarInscripcio(*this);
}

void Form7::MnuEinesAparells_Click()
{
    if (st::TipusLlistatGeneral != Categories || filaActual() < 0)
        return;
    const int fila = filaActual();
    const QString nom = cella(fila, 1).toString();
    if (nom.isEmpty()) {
        SgLlistat->setFocus();
        anarA(fila, 1);
        return;
    }
    if (cella(fila, 2).toLongLong() != 0 || !hooks().mostrarAparells)
        return;
    hooks().mostrarAparells(*this, nom);
}

void Form7::MnuEinesCrear_Click()
{
    if (st::TipusLlistatGeneral != Categories || filaActual() < 0 || !hooks().mostrarGrups)
        return;
    const int fila = filaActual();
    // Saved first, so that a name just typed is what cella reads next.
    desarEdicio();
    const QString nom = cella(fila, 1).toString();
    if (nom.isEmpty())
        return;
    if (cella(fila, 2).toLongLong() != 0) {
        hooks().mostrarGrups(*this, nom);
        return;
    }
    // A row named like another category does not become a group.
    const QString text = msgRegistre(391) + ' ' + msgRegistre(93) + ' ' + nom.toUpper() + msgRegistre(35);
    const qint64 id = m_model->rowid(fila);
    try {
        // The row itself is left out by its rowid, and rows whose Rit is not true do not count, so
        // a plain category of the same name does not stop the change.
        const QVariant altra = m_model->database().scalar(
            QStringLiteral("select count(*) from categoria where categoria = ? and Rit=true and rowid <> ?"), {nom, id});
        if (altra.toLongLong() > 0) {
            common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), text);
            return;
        }
    } catch (const store::StoreError &) {
        return;
    }
    // The row becomes a group before the window opens, and a failed write ends the command. The
    // refresh after the hook reloads the list with the new group.
    if (!m_aspecte->escriure(fila, 2, -1))
        return;
    hooks().mostrarGrups(*this, nom);
    MnuEditarOrder_Click();
}

void Form7::MnuEinesCanvi_Click()
{
    if (hooks().mostrarCanviAutomatic)
        hooks().mostrarCanviAutomatic(*this);
}

void Form7::MnuEinesSubs_Click()
{
    if (hooks().mostrarSubstitucio)
        hooks().mostrarSubstitucio(*this);
}

void Form7::MnuLlistatsImprimir_Click()
{
    if (hooks().mostrarImpressio)
        hooks().mostrarImpressio(*this, m_descripcio);
}

void Form7::MnuLlistatsMeu_Click()
{
    if (hooks().mostrarMeuEquip)
        hooks().mostrarMeuEquip();
}

void Form7::MnuLlistatsTancar_Click()
{
    const int tipus = st::TipusLlistatGeneral;
    // For these two lists the category selection in General.mdb is reset before the window closes.
    if (tipus == Clubs || tipus == Categories)
        RestablirSeleccioCategories();
    close();
}

// Answers the button drawn in a cell. A category that is a group opens the groups window and a
// named plain one its apparatus; for Federacions the abbreviation in column 3 is passed on, and an
// empty one does nothing.
void Form7::botoCella(int fila, int columna)
{
    const int tipus = st::TipusLlistatGeneral;
    if (fila < 0)
        return;
    if (tipus == Categories && columna == 1) {
        const QString nom = cella(fila, 1).toString();
        if (cella(fila, 2).toLongLong() != 0) {
            if (hooks().mostrarGrups)
                hooks().mostrarGrups(*this, nom);
        } else if (!nom.isEmpty() && hooks().mostrarAparells) {
            hooks().mostrarAparells(*this, nom);
        }
    } else if (tipus == Federacions && columna == 3) {
        const QString abre = cella(fila, 3).toString();
        if (!abre.isEmpty() && hooks().mostrarTerritorial)
            hooks().mostrarTerritorial(*this, abre);
    }
}

void Form7::deixarAnarALaBarra()
{
    MnuEinesGim_Click();
}

void Form7::inscritA(const QString &fitxerCompeticio)
{
    // The flag is raised even when no file is given; a file reported twice is listed once.
    HeInscritGimnastesALaCompe = true;
    if (!fitxerCompeticio.isEmpty() && !m_fitxersInscrits.contains(fitxerCompeticio))
        m_fitxersInscrits << fitxerCompeticio;
}
}  // namespace registry::ui
