// The registry browser's incremental search, sort and selection combos, and its rows and cells:
// moving the grid, writing a cell edited in place, deleting rows, and refreshing after a card.
#include "registry/ui/form7.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "common/state.h"
#include "common/ui/current.h"
#include "registry/canvis.h"
#include "registry/llistatmodel.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "registry/ui/preguntes.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;

namespace {

// Recognises by their wording the CbSelec entries that stand for no selection. A real value with
// the same text would be treated likewise.
bool esTextTots(const QString &text)
{
    return text == msgRegistre(10) || text == msgRegistre(9);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Search, sort and selection

void Form7::TxBus_Change()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus) || !m_model->obert())
        return;
    // The search goes in three steps: the typed text is matched against the lists in memory,
    // filaDeCerca turns the match into a row id through the database, and filaDeRowid gives its
    // position in the list as now sorted and selected.
    const ResultatCerca r = cercar(m_cerca, tipus, TxBus->text());
    if (!r.trobat)
        return;
    try {
        const qint64 id = filaDeCerca(m_model->database(), m_descripcio, st::TextCap, r);
        const int fila = m_model->filaDeRowid(id);
        // The record exists but is not among the rows shown, so the cursor stays put.
        if (fila < 0)
            return;
        const QModelIndex actual = SgLlistat->currentIndex();
        // Keeps the cursor's column, so typing moves the grid only up or down.
        anarA(fila, actual.isValid() ? actual.column() : columnaCerca(tipus));
    } catch (const store::StoreError &) {
        // The grid stays where it is.
    }
}

void Form7::requeryCombos(bool desDeSeleccio)
{
    const int tipus = st::TipusLlistatGeneral;
    // Filling the combos also fires their clicks; without this test each fill would read the list
    // again.
    if (ocupada() || !esPersonaOClub(tipus))
        return;
    m_descripcio.tipus = tipus;
    // An empty combo has index -1, which is taken as the first sort order.
    m_descripcio.ordre = qMax(0, CbOrdre->currentIndex());
    const QString v = CbSelec->currentText();
    // Entry 0 and the "all" wordings mean no selection. With entry 2 reading "Club A", ambSeleccio
    // is true and seleccio is "Club A"; with entry 0, they are false and an empty string.
    m_descripcio.ambSeleccio = CbSelec->currentIndex() > 0 && !esTextTots(v);
    m_descripcio.seleccio = m_descripcio.ambSeleccio ? v : QString();
    m_descripcio.desDeSeleccio = desDeSeleccio;
    SgLlistat->hide();
    refrescarModel();
    ConfigurarLlistat();
    SgLlistat->show();
    // A change of sort leaves the same rows in another order, so the count stands and only a
    // change of selection goes on.
    if (!desDeSeleccio)
        return;
    if (!esTextTots(v)) {
        st::NumRegistresSeleccio = m_model->rowCount();
        LbSelecNum->setText(QString::number(st::NumRegistresSeleccio));
    } else {
        LbSelecNum->clear();
    }
    anarA(0, tipus == Clubs ? 1 : 0);
}

void Form7::CbOrdre_Click()
{
    requeryCombos(false);
}

void Form7::CbSelec_Click()
{
    requeryCombos(true);
}

// ---------------------------------------------------------------------------------------------
// Rows and cells

int Form7::filaActual() const
{
    const QModelIndex i = SgLlistat->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 Form7::rowidActual() const
{
    return m_model->rowid(filaActual());
}

QVariant Form7::cella(int fila, int columna) const
{
    return m_model->valor(fila, columna);
}

QList<int> Form7::filesSeleccionades() const
{
    QList<int> files;
    // A view without a model has no selection model.
    if (!SgLlistat->selectionModel())
        return files;
    for (const QModelIndex &i : SgLlistat->selectionModel()->selectedRows())
        files << i.row();
    // Qt returns the selected rows in no promised order, while callers expect list order.
    std::sort(files.begin(), files.end());
    return files;
}

void Form7::anarA(int fila, int columna)
{
    // Rows out of range are ignored, -1 and an empty list included, so callers may pass an
    // unchecked result.
    if (m_model->rowCount() == 0 || fila < 0 || fila >= m_model->rowCount())
        return;
    // A column out of range falls back to the current one, or to 0 when there is no current cell.
    if (columna < 0 || columna >= m_model->columnCount())
        columna = qMax(0, SgLlistat->currentIndex().column());
    const QModelIndex i = m_aspecte->index(fila, columna);
    // The index comes from m_aspecte because a selection model accepts only indexes of its own
    // view's model. NoUpdate moves the cursor without touching the selected rows.
    SgLlistat->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    SgLlistat->scrollTo(i);
}

bool Form7::escriureCella(int fila, const QString &columna, const QVariant &valor)
{
    const int tipus = st::TipusLlistatGeneral;
    if (!m_model->obert())
        return false;
    // The write goes by row id, not by position. The value shown goes along with it, so the stored
    // record can be told from what the user was looking at.
    const qint64 id = m_model->rowid(fila);
    // What the cell showed before the user typed over it.
    const QVariant mostrat = m_model->valor(fila, m_model->indexCamp(columna));
    try {
        const ResultatCanviCella r =
            canviarCella(m_model->database(), tipus, id, columna, valor, mostrat, st::Idioma, preguntador(this));
        if (r.perdut)
            mostrarDeNou();
        if (!r.desat) {
            // A refused value may name a column for the cursor, with a negative number meaning
            // none. The move waits for the event loop, when the edit in progress is over; fila and
            // c are captured by value for that reason.
            if (r.columnaCursor >= 0)
                QTimer::singleShot(0, this, [this, fila, c = r.columnaCursor] { anarA(fila, c); });
            return false;
        }
        // A category that has no apparatus yet gets them.
        if (tipus == Categories && hooks().mostrarAparells) {
            // Reads the stored record rather than the grid, since the list does not necessarily
            // carry these columns. Position 0 is the name, 1 is Grup, and 2 to 13 are the twelve
            // Des fields.
            const QList<QVariantList> files = m_model->database().rows(
                QStringLiteral("select Categoria, Grup, DesCor, DesAro, DesPil, DesMas, DesCin, DesMan, DesCorI, DesAroI, "
                               "DesPilI, DesMasI, DesCinI, DesManI from Categoria where rowid = ?"),
                {id});
            if (!files.isEmpty()) {
                const QVariantList &f = files.first();
                // Counts as empty only if it has a name, Grup is 0 or null, and all twelve fields
                // are blank. If DesCor is filled, i = 2 makes buida false and the loop stops.
                bool buida = !f.at(0).toString().isEmpty() && f.at(1).toLongLong() == 0;
                for (int i = 2; i < f.size() && buida; ++i)
                    buida = f.at(i).toString().isEmpty();
                if (buida) {
                    const QString nom = f.at(0).toString();
                    // Opened after the write has returned, not from inside it. The name is copied
                    // because the query result is gone by then, and the hook is tested again when
                    // the timer fires.
                    QTimer::singleShot(0, this, [this, nom] {
                        if (hooks().mostrarAparells)
                            hooks().mostrarAparells(*this, nom);
                    });
                }
            }
        }
    } catch (const store::StoreError &e) {
        informarError(common::causaError(e));
        return false;
    }
    return true;
}

void Form7::esborrarFilesAmbCanvis(const QList<qint64> &rowids)
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esEditatALaGraella(tipus) || !m_model->obert())
        return;
    // Remembered now, because reading the list again can move or drop the cursor.
    const int fila = qMax(0, filaActual());
    // Each row as the list shows it: its name (and a federation's abbreviation).
    QList<FilaMostrada> mostrades;
    // The name column bears the name of its table, as with Categoria in the table Categoria.
    const int columnaDelNom = m_model->indexCamp(taulaLlistat(tipus));
    const int columnaAbre = m_model->indexCamp(QStringLiteral("abre"));
    for (qint64 id : rowids) {
        const int f = m_model->filaDeRowid(id);
        FilaMostrada m;
        m.rowid = id;
        m.nom = m_model->valor(f, columnaDelNom).toString();
        if (tipus == Federacions)
            m.abre = m_model->valor(f, columnaAbre).toString();
        mostrades << m;
    }
    bool esborrat = false;
    bool perdut = false;
    try {
        // A StoreError leaves esborrat false, so unless perdut was set the code below takes the
        // path of a refusal.
        esborrat = esborrarFilesLlistat(m_model->database(), tipus, mostrades, st::Idioma, preguntador(this), &perdut);
    } catch (const store::StoreError &e) {
        informarError(common::causaError(e));
    }
    // Tested before esborrat: a lost row means the grid is out of date, so it is read again even
    // if nothing was deleted.
    if (perdut) {
        refrescarModel();
        OmplirLlistesCerca();
        anarA(qMin(fila, m_model->rowCount() - 1), columnaNom(tipus));
        return;
    }
    if (!esborrat) {
        // Nothing was deleted, so the list is not read again; the first selected row is deselected
        // and the cursor goes back to its row.
        const QList<int> files = filesSeleccionades();
        if (!files.isEmpty())
            SgLlistat->selectionModel()->select(m_aspecte->index(files.first(), 0),
                                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        anarA(fila, columnaNom(tipus));
        return;
    }
    refrescarModel();
    OmplirLlistesCerca();
    // Stops at the last row left: with the cursor on row 9 of 10 rows and two deleted, min(9, 7)
    // gives 7. An emptied list gives -1, which anarA ignores.
    anarA(qMin(fila, m_model->rowCount() - 1), columnaNom(tipus));
}

// rowidActual() is evaluated when the timer fires, so it names the record under the cursor at that
// moment.
void Form7::mostrarDeNou()
{
    // Once the write that found out is over: the list is read again, the cursor on its record.
    QTimer::singleShot(0, this, [this] { refrescarIAnarA(true, rowidActual()); });
}

void Form7::refrescarIAnarA(bool refrescar, qint64 rowid)
{
    // Taken before the read, which may clear the current cell; both the column and the fallback
    // row below depend on it.
    const QModelIndex actual = SgLlistat->currentIndex();
    if (refrescar) {
        // An open edit is finished first, as the read replaces the rows under it.
        desarEdicio();
        refrescarModel();
        OmplirLlistesCerca();
    }
    // Looked up after the read, since the record may have changed place. If it is not found, a
    // refreshed grid returns to its former row, or the last one if the list got shorter; without a
    // refresh nothing moves.
    const int fila = rowid >= 0 ? m_model->filaDeRowid(rowid) : -1;
    if (fila >= 0)
        anarA(fila, actual.isValid() ? actual.column() : columnaCerca(st::TipusLlistatGeneral));
    else if (refrescar && actual.isValid())
        anarA(qMin(actual.row(), m_model->rowCount() - 1), actual.column());
}

bool Form7::canviPendent() const
{
    // SgLlistat is declared as a plain QTableView, so this cast, like those in the next two
    // methods, relies on the control having been created as a GraellaLlistat.
    return static_cast<GraellaLlistat *>(SgLlistat)->editant();
}

void Form7::cancel_larEdicio()
{
    static_cast<GraellaLlistat *>(SgLlistat)->cancel_larEdicio();
}

void Form7::desarEdicio()
{
    static_cast<GraellaLlistat *>(SgLlistat)->desarEdicio();
}
}  // namespace registry::ui
