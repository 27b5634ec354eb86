/*
 * Provides the side lists of a competition: coaches, groups and withdrawn participants, each a
 * dialog on the shared base LlistaLateral. The base owns the toolbar, grid, keys, database and the
 * delete sequence; the derived lists supply reading, storing, questions and the deletion itself.
 * Their constructors call obrirFitxer before omplir, which needs m_db. Row ids live in column 0,
 * and edits are stored against the record as last loaded, so a missing one is noticed and the list
 * read again. The helpers segur, desat and obrirDesplegableAmbTecla also serve the judges panel.
 */
#include "participants/ui/llistes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "participants/dades.h"
#include "store/storeerror.h"

namespace participants::ui {

namespace st = common::state;

namespace {

QString missatgeLlistes(int code)
{
    return common::MissatgeOr(code, QString());
}

// Returns an empty optional when the file cannot be opened, so each caller goes on without the
// registry. The connection lasts as long as the returned object, and callers keep it only for one
// operation.
std::optional<store::Database> obrirGeneralLlistes()
{
    try {
        return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

}  // namespace

// For reads whose failure may pass unseen. A StoreError becomes false; other exceptions still get
// through. The step's target keeps its earlier value on failure, so callers start from an empty
// list.
bool segur(const std::function<void()> &pas)
{
    try {
        pas();
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

// For steps whose failure the user must hear about: the StoreError is shown with its cause and
// becomes false. The step stops where it threw, so variables it was to set keep their starting
// values, and callers choose those with that in mind. A null finestra just gives an empty title.
bool desat(QWidget *finestra, const std::function<void()> &pas)
{
    try {
        pas();
        return true;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(finestra, QMessageBox::Critical, finestra ? finestra->windowTitle() : QString(),
                                 common::Missatge(1114) + QLatin1Char(' ') + common::causaError(e));
        return false;
    }
}

HooksLlistes &hooksLlistes()
{
    static HooksLlistes h;
    return h;
}

// ---- LlistaLateral -------------------------------------------------------------------------------

LlistaLateral::LlistaLateral(const QString &nomObjecte, const QString &titol, int columnes, QWidget *parent)
    : QDialog(parent)
{
    // The base builds only the frame and grid. It neither opens the file nor fills the rows,
    // because a virtual call made from a base constructor does not reach the derived class.
    setObjectName(nomObjecte);
    setModal(true);
    setWindowTitle(QString(titol).remove(QLatin1Char('&')));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    TbEntrena = new QToolBar(this);
    TbEntrena->setObjectName(QStringLiteral("TbEntrena"));
    BtAfegir = TbEntrena->addAction(style()->standardIcon(QStyle::SP_FileIcon), QString(), this, [this] { afegir(); });
    BtEsborrar = TbEntrena->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this, &LlistaLateral::esborrar);
    TbEntrena->addSeparator();
    BtSortir = TbEntrena->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this, &LlistaLateral::sortir);
    layout->addWidget(TbEntrena);
    SgPen = new QTableWidget(0, columnes, this);
    SgPen->setObjectName(QStringLiteral("SgPen"));
    SgPen->verticalHeader()->setVisible(false);
    SgPen->horizontalHeader()->setStretchLastSection(true);
    SgPen->installEventFilter(this);
    layout->addWidget(SgPen);
    // Changes made by omplir are ignored through m_omplint. On failure the id is copied before the
    // timer starts, since the refill deletes the item it is read from.
    connect(SgPen, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        // A cell that could not be stored shows the stored value again.
        if (!m_omplint && !desat(this, [this, it] { cellaCanviada(it->row(), it->column()); }))
            QTimer::singleShot(0, this, [this, id = idFila(it->row())] { omplir(id); });
    });
    resize(640, 400);
    common::situarFinestra(this);
}

LlistaLateral::~LlistaLateral()
{
    // The list that stored its cells is gone by now (only its base is left): an editor still open
    // is dropped, never stored through it.
    disconnect(SgPen, nullptr, this, nullptr);
    common::tancarEditorsOberts(this, true);
}

// Open editors are closed here while the derived list is still whole and its cellaCanviada can be
// reached; by the time of the base destructor it no longer can.
void LlistaLateral::done(int r)
{
    common::tancarEditorsOberts(this);
    QDialog::done(r);
}

// On failure m_db is left empty and nothing is said. The lists then show no records, and the
// methods that write check m_db before they use it.
void LlistaLateral::obrirFitxer()
{
    try {
        m_db.emplace(store::Database::open(st::NomBaseDades, common::connexioCompeticio()));
    } catch (const store::StoreError &) {
        m_db.reset();
    }
}

// Gives 0 for the blank row, for a row without an item and for row -1, so 0 stands for "no stored
// record" throughout.
qint64 LlistaLateral::idFila(int row) const
{
    const QTableWidgetItem *it = SgPen->item(row, 0);
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void LlistaLateral::avisarDesapareguts()
{
    common::Dialogs::message(this, QMessageBox::Warning, windowTitle(), missatgeLlistes(1336));
}

// Only SenseRegistre counts. When it returns true the list has already been refilled, so the
// caller must stop and not refill or move the cursor itself.
bool LlistaLateral::desaparegut(store::Escriptura e)
{
    if (e != store::Escriptura::SenseRegistre)
        return false;
    avisarDesapareguts();
    omplir(0);
    return true;
}

// Opens the current cell's drop-down and hands it the key that was pressed, so typing "b" opens
// the list and moves to an entry beginning with b. Returns false when there is no current cell or
// when the delegate gives no drop-down for it.
bool obrirDesplegableAmbTecla(QTableWidget *graella, const QKeyEvent *tecla)
{
    const QModelIndex i = graella->currentIndex();
    if (!i.isValid())
        return false;
    graella->edit(i);
    // While a cell is being edited, indexWidget returns its editor. The cast gives null for
    // another kind of editor or for none.
    auto *c = qobject_cast<QComboBox *>(graella->indexWidget(i));
    if (!c)
        return false;
    c->showPopup();
    // A copy is sent because the original event belongs to Qt and is still being delivered to the
    // grid. sendEvent works synchronously and takes no ownership, so a local object is enough.
    QKeyEvent copia(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->text());
    QCoreApplication::sendEvent(c->view(), &copia);
    return true;
}

// Missing texts become empty cells, because value(c) returns an empty string past the end; that is
// how {} makes the blank row. Only column 0 carries the id. The grid owns the items and deletes
// the ones replaced. Callers set m_omplint around this.
void LlistaLateral::posarFila(int row, qint64 id, const QStringList &textos)
{
    for (int c = 0; c < SgPen->columnCount(); ++c) {
        auto *it = new QTableWidgetItem(textos.value(c));
        if (c == 0)
            it->setData(Qt::UserRole, id);
        SgPen->setItem(row, c, it);
    }
}

// Order of handling: the Ctrl shortcuts first, then Delete on a stored row's first column, then
// the derived list's tecla, and last the default. A Ctrl combination not listed here falls through
// to the later steps.
bool LlistaLateral::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgPen && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->modifiers() & Qt::ControlModifier) {
            switch (k->key()) {
            case Qt::Key_A: afegir(); return true;
            case Qt::Key_E: esborrar(); return true;
            case Qt::Key_S: sortir(); return true;
            default: break;
            }
        }
        if (k->key() == Qt::Key_Delete && idFila(SgPen->currentRow()) != 0 && SgPen->currentColumn() == 0)
            return true;  // only the toolbar deletes rows
        // tecla may write to the database, so it runs under desat. If it throws, presa is still
        // false and the key goes on to the base class after the message.
        bool presa = false;
        desat(this, [&] { presa = tecla(SgPen->currentRow(), SgPen->currentColumn(), k); });
        if (presa)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fixed sequence for the lists: choose rows, ask, delete, refill, warn. The derived class supplies
// the question through pregunta and the deletion through esborrarFiles, which can rely on m_db
// being open and on the files being stored rows. An empty question skips the confirmation.
void LlistaLateral::esborrar()
{
    SgPen->setFocus();
    if (!m_db)
        return;
    QList<int> files;
    // Selected cells are reduced to distinct rows: three cells of row 2 add row 2 once. The blank
    // row has id 0 and is skipped.
    for (const QModelIndex &i : SgPen->selectionModel()->selectedIndexes())
        if (!files.contains(i.row()) && idFila(i.row()) != 0)
            files << i.row();
    if (files.isEmpty()) {
        if (idFila(SgPen->currentRow()) == 0) {
            omplir(0);
            return;
        }
        files << SgPen->currentRow();
    }
    const QString text = pregunta(files);
    if (!text.isEmpty()
        && common::Dialogs::message(this, QMessageBox::Warning, missatgeLlistes(96), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        SgPen->clearSelection();
        SgPen->setCurrentCell(SgPen->currentRow(), 0);
        return;
    }
    // esborrarFiles returns how many records were already gone. It stays 0 when the deletion
    // throws, so the store error is not followed by a second warning.
    int fora = 0;
    desat(this, [&] { fora = esborrarFiles(files); });
    omplir(0);
    if (fora > 0)
        avisarDesapareguts();
}

// ---- Entrena --------------------------------------------------------------------------------------

// The club and federation columns choose from drop-downs.
class EntrenaDelegate : public QStyledItemDelegate {
public:
    explicit EntrenaDelegate(Entrena *f) : QStyledItemDelegate(f), m_f(f) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column();
        if (col == Entrena::ColNom)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // The abbreviation column has no editor because it is set together with the federation.
        // The blank row has none either, since a coach must be stored before a club or federation
        // can be chosen.
        if (col == Entrena::ColFed || m_f->idFila(index.row()) == 0)
            return nullptr;
        auto *c = new QComboBox(parent);
        if (col == Entrena::ColEquip) {
            c->setObjectName(QStringLiteral("SdClub"));
            c->addItems(m_f->m_clubs);
        } else {
            c->setObjectName(QStringLiteral("SdFed"));
            // Here the full name comes first, so a typed key is matched against it. The order must
            // stay that of m_federacions, because triar uses the chosen index on that list.
            for (const auto &f : m_f->m_federacions)
                c->addItem(f.first + QStringLiteral(" - ") + f.second);
        }
        c->setCurrentIndex(-1);
        const int row = index.row();
        // The editor is closed first and the choice stored from a zero timer, because triar
        // refills the grid and would replace the cell during the drop-down's own signal. With m_f
        // as context, the timer does nothing once the dialog is gone.
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c, row, col](int i) {
            emit const_cast<EntrenaDelegate *>(this)->closeEditor(c, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, m_f, [f = m_f, row, col, i] { desat(f, [=] { f->triar(row, col, i); }); });
        });
        return c;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Keeps the drop-down's text out of the cell; triar stores the choice and the refill shows
        // it.
        if (index.column() == Entrena::ColNom)
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Entrena *m_f;
};

Entrena::Entrena(const QString &titol, QWidget *parent) : LlistaLateral(QStringLiteral("Entrena"), titol, 4, parent)
{
    BtAfegir->setToolTip(missatgeLlistes(267) + QLatin1Char(' ') + missatgeLlistes(145));
    BtEsborrar->setToolTip(missatgeLlistes(95) + QLatin1Char(' ') + missatgeLlistes(145));
    BtSortir->setToolTip(missatgeLlistes(198));
    SgPen->setHorizontalHeaderLabels({missatgeLlistes(145), missatgeLlistes(117), missatgeLlistes(268), missatgeLlistes(269)});
    SgPen->setItemDelegate(new EntrenaDelegate(this));
    SgPen->setColumnWidth(ColNom, 200);
    SgPen->setColumnWidth(ColEquip, 160);
    SgPen->setColumnWidth(ColFederacio, 160);
    // The database must be open before the clubs are read and the first omplir runs. Clubs come
    // from the competition and federations from the registry, each read once here; a failed read
    // leaves an empty drop-down, not a closed dialog.
    obrirFitxer();
    if (m_db)
        segur([this] { m_clubs = llistes::clubsCompeticio(*m_db); });
    if (std::optional<store::Database> general = obrirGeneralLlistes())
        segur([&] { m_federacions = llistes::federacions(*general, st::TextCap); });
    omplir();
}

// Loads the coaches into m_files and gives each a row, followed by a blank one for a new coach.
// With 2 coaches the rows are 0 and 1, and row 2 is blank. The cursor goes to the row of idActual,
// or to the blank row when no coach has that id.
void Entrena::omplir(qint64 idActual)
{
    m_omplint = true;
    m_files.clear();
    if (m_db)
        segur([this] { m_files = llistes::llegirEntrenadors(*m_db); });
    SgPen->clearContents();
    SgPen->setRowCount(int(m_files.size()) + 1);
    int actual = int(m_files.size());
    for (int r = 0; r < m_files.size(); ++r) {
        const llistes::Entrenador &e = m_files[r];
        posarFila(r, e.id, {e.nom, e.equip, e.federacio, e.fed});
        if (e.id == idActual)
            actual = r;
    }
    posarFila(int(m_files.size()), 0, {});
    SgPen->setCurrentCell(actual, ColNom);
    m_omplint = false;
}

// Finds the coach by the row's id in m_files, so it returns the values as loaded, not a text just
// typed. The blank row matches no loaded coach and gives a default one.
llistes::Entrenador Entrena::entrenador(int row) const
{
    for (const llistes::Entrenador &e : m_files)
        if (e.id == idFila(row))
            return e;
    return {};
}

// Stores a club or federation chosen by its list index. Two copies are kept: mostrat as the list
// showed it and e with the change, so desarEntrenador receives both. An index outside the list or
// another column changes nothing.
void Entrena::triar(int row, int column, int index)
{
    const llistes::Entrenador mostrat = entrenador(row);
    llistes::Entrenador e = mostrat;
    if (!m_db || e.id == 0)
        return;
    if (column == ColEquip && index >= 0 && index < m_clubs.size())
        e.equip = m_clubs[index];
    else if (column == ColFederacio && index >= 0 && index < m_federacions.size()) {
        e.federacio = m_federacions[index].first;
        e.fed = m_federacions[index].second;
    } else
        return;
    if (desaparegut(llistes::desarEntrenador(*m_db, mostrat, e)))
        return;
    omplir(e.id);
    // omplir leaves the cursor in the name column, so it is moved afterwards to the column right
    // of the one chosen: from ColEquip to ColFederacio, for instance.
    SgPen->setCurrentCell(SgPen->currentRow(), column + 1);
}

// Stores a typed name, or fills the row from the registry when the text is a number. Refills are
// queued, because the editor is still committing when this runs; a store error goes up to the
// desat around the call.
void Entrena::cellaCanviada(int row, int column)
{
    if (column != ColNom || !m_db)
        return;
    llistes::Entrenador e = entrenador(row);
    const QString text = llistes::textTeclejat(SgPen->item(row, ColNom)->text());
    bool numero = false;
    // The whole text has to be a number: "123" is a code, but "123 abc" is stored as a name. This
    // differs from the judges panel, where leading digits are enough.
    const qint64 codi = text.toLongLong(&numero);
    if (numero) {
        // A registry code: the rhythmic coach of the registry fills the row.
        std::optional<store::Database> general = obrirGeneralLlistes();
        const llistes::EntrenadorRegistre r = general ? llistes::buscarEntrenador(*general, codi) : llistes::EntrenadorRegistre();
        if (!r.trobat) {
            common::Dialogs::message(this, QMessageBox::Warning, missatgeLlistes(230), missatgeLlistes(272));
            QTimer::singleShot(0, this, [this, id = e.id] { omplir(id); });
            return;
        }
        // Typing the code the coach already has writes nothing and only restores the name. The
        // null test is needed because a null licence converts to 0 and would match a typed 0.
        if (!e.licencia.isNull() && e.licencia.toLongLong() == codi) {
            QTimer::singleShot(0, this, [this, id = e.id] { omplir(id); });
            return;
        }
        llistes::Entrenador nou = r.dades;
        // The registry's data replaces the coach's, except for the id, which ties the update to
        // the row being edited.
        nou.id = e.id;
        // For a new coach there is no earlier record to miss, so escrita is set to Escrita and the
        // queued desaparegut lets the refill go ahead.
        const store::Escriptura escrita = e.id ? llistes::desarEntrenador(*m_db, e, nou) : store::Escriptura::Escrita;
        const qint64 id = e.id ? e.id : llistes::afegirEntrenador(*m_db, nou);
        QTimer::singleShot(0, this, [this, id, escrita] {
            if (desaparegut(escrita))
                return;
            omplir(id);
            // After a code the cursor drops to the blank row, so several codes can be entered one
            // after another. After a typed name it goes to the club column instead.
            SgPen->setCurrentCell(SgPen->rowCount() - 1, ColNom);
        });
        return;
    }
    if (text.isEmpty()) {  // a coach always has a name
        QTimer::singleShot(0, this, [this, id = e.id] { omplir(id); });
        return;
    }
    // Starts from the coach as loaded, so only the name changes; on the blank row e is a default
    // coach, and id 0 leads to an insertion.
    llistes::Entrenador nou = e;
    nou.nom = text;
    const store::Escriptura escrita = e.id ? llistes::desarEntrenador(*m_db, e, nou) : store::Escriptura::Escrita;
    const qint64 id = e.id ? e.id : llistes::afegirEntrenador(*m_db, nou);
    QTimer::singleShot(0, this, [this, id, escrita] {
        if (desaparegut(escrita))
            return;
        omplir(id);
        SgPen->setCurrentCell(SgPen->currentRow(), ColEquip);
    });
}

// Keys outside the name column. Returning false leaves the key to the grid, as for names, arrows
// and other keys without a printable character. It is called under desat, so a store error here is
// reported by the caller.
bool Entrena::tecla(int row, int column, QKeyEvent *k)
{
    if (column == ColNom || row < 0)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter moves one column right and stops at the last: from column 2 to 3, and from 3 to
        // min(4, 3) = 3.
        SgPen->setCurrentCell(row, std::min(column + 1, int(ColFed)));
        return true;
    }
    if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) {
        const llistes::Entrenador mostrat = entrenador(row);
        llistes::Entrenador e = mostrat;
        if (m_db && e.id != 0) {
            // Clearing the federation clears its abbreviation as well, while clearing the
            // abbreviation leaves the full name in place.
            if (column == ColEquip)
                e.equip.clear();
            else if (column == ColFederacio)
                e.federacio.clear(), e.fed.clear();
            else
                e.fed.clear();
            if (desaparegut(llistes::desarEntrenador(*m_db, mostrat, e)))
                return true;
            omplir(e.id);
            SgPen->setCurrentCell(SgPen->currentRow(), column);
        }
        return true;
    }
    if (k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    // Changed only through the drop-downs: the key opens the cell's list.
    obrirDesplegableAmbTecla(SgPen, k);
    return true;
}

void Entrena::afegir()
{
    SgPen->setFocus();
    SgPen->setCurrentCell(SgPen->rowCount() - 1, ColNom);
}

// A single coach is named in capitals, as the cell shows it; for several rows the question gives
// their number.
QString Entrena::pregunta(const QList<int> &files) const
{
    if (files.size() == 1)
        return missatgeLlistes(271) + QLatin1Char(' ') + SgPen->item(files.first(), ColNom)->text().toUpper() + common::finalPregunta();
    return missatgeLlistes(252) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') + missatgeLlistes(270).toLower() + common::finalPregunta();
}

// Maps rows to loaded coaches first, so the deletion works on records rather than on positions.
// esborrar has already checked m_db.
int Entrena::esborrarFiles(const QList<int> &files)
{
    QList<llistes::Entrenador> mostrats;
    for (int r : files)
        mostrats << entrenador(r);
    return llistes::esborrarEntrenadors(*m_db, mostrats);
}

// ---- Form12 -----------------------------------------------------------------------------------------

Form12::Form12(const QString &titol, QWidget *parent) : LlistaLateral(QStringLiteral("Form12"), titol, 1, parent)
{
    BtAfegir->setToolTip(missatgeLlistes(267) + QLatin1Char(' ') + missatgeLlistes(235));
    BtEsborrar->setToolTip(missatgeLlistes(95) + QLatin1Char(' ') + missatgeLlistes(235));
    BtSortir->setToolTip(missatgeLlistes(198));
    // Replaces the object name the base gave the grid, so a lookup of this dialog's grid by name
    // must use "SgGrup".
    SgPen->setObjectName(QStringLiteral("SgGrup"));
    SgPen->setHorizontalHeaderLabels({missatgeLlistes(235)});
    resize(360, 400);
    obrirFitxer();
    omplir();
}

// Keeps the loaded pairs of id and name in m_grups for nomMostrat, in step with the rows. A failed
// read leaves only the blank row.
void Form12::omplir(qint64 idActual)
{
    m_omplint = true;
    QList<QPair<qint64, QString>> grups;
    if (m_db)
        segur([&] { grups = llistes::llegirGrups(*m_db, st::TextCap); });
    m_grups = grups;
    SgPen->clearContents();
    SgPen->setRowCount(int(grups.size()) + 1);
    int actual = int(grups.size());
    for (int r = 0; r < grups.size(); ++r) {
        posarFila(r, grups[r].first, {grups[r].second});
        if (grups[r].first == idActual)
            actual = r;
    }
    posarFila(int(grups.size()), 0, {});
    SgPen->setCurrentCell(actual, 0);
    m_omplint = false;
}

// Returns the name as loaded. The cell cannot be used for this during an edit, because it already
// holds the new text.
QString Form12::nomMostrat(int row) const
{
    for (const auto &g : m_grups)
        if (g.first == idFila(row))
            return g.second;
    return {};
}

// On the blank row a name adds a group and an empty text adds nothing; both end in a refill. On a
// stored row the rename receives the old and the new name, so a group that has gone can be told
// apart.
void Form12::cellaCanviada(int row, int)
{
    if (!m_db)
        return;
    const QString nom = llistes::textTeclejat(SgPen->item(row, 0)->text());
    const qint64 abans = idFila(row);
    if (abans == 0) {
        const qint64 id = nom.isEmpty() ? 0 : llistes::afegirGrup(*m_db, nom);
        QTimer::singleShot(0, this, [this, id] { omplir(id); });
        return;
    }
    // A refused or emptied name goes back to the stored one.
    const store::Escriptura e = nom.isEmpty() ? store::Escriptura::SenseCanvis
                                              : llistes::reanomenarGrup(*m_db, abans, nomMostrat(row), nom);
    QTimer::singleShot(0, this, [this, abans, e] {
        if (!desaparegut(e))
            omplir(abans);
    });
}

void Form12::afegir()
{
    SgPen->setFocus();
    SgPen->setCurrentCell(SgPen->rowCount() - 1, 0);
}

QString Form12::pregunta(const QList<int> &files) const
{
    if (files.size() == 1)
        return missatgeLlistes(252) + QLatin1Char(' ') + missatgeLlistes(306) + QLatin1Char(' ') + SgPen->item(files.first(), 0)->text().toUpper() + common::finalPregunta();
    return missatgeLlistes(252) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') + missatgeLlistes(305).toLower() + common::finalPregunta();
}

int Form12::esborrarFiles(const QList<int> &files)
{
    QList<QPair<qint64, QString>> mostrats;
    for (int r : files)
        mostrats << qMakePair(idFila(r), nomMostrat(r));
    return llistes::esborrarGrups(*m_db, mostrats);
}

// ---- Baixes -------------------------------------------------------------------------------------------

Baixes::Baixes(const QString &titol, QWidget *parent) : LlistaLateral(QStringLiteral("Baixes"), titol, 5, parent)
{
    BtAfegir->setToolTip(missatgeLlistes(156).mid(1));
    BtEsborrar->setToolTip(missatgeLlistes(201));
    BtSortir->setToolTip(missatgeLlistes(198));
    SgPen->setHorizontalHeaderLabels({missatgeLlistes(232), missatgeLlistes(233), missatgeLlistes(115), missatgeLlistes(117), missatgeLlistes(235)});
    // The rows are for choosing, not typing: editing is off and whole rows are selected, which is
    // what Insertar relies on when it asks for selected rows.
    SgPen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgPen->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgPen->setColumnWidth(0, 180);
    SgPen->setColumnWidth(1, 50);
    SgPen->setColumnWidth(2, 110);
    SgPen->setColumnWidth(3, 150);
    obrirFitxer();
    omplir();
}

// Unlike the other lists there is no blank row, so the row count equals the number of records and
// may be 0. The cursor goes to the first row when idActual is not found, and is not set at all in
// an empty list.
void Baixes::omplir(qint64 idActual)
{
    m_omplint = true;
    QList<llistes::Baixa> baixes;
    if (m_db)
        segur([&] { baixes = llistes::llegirBaixes(*m_db); });
    m_baixes = baixes;
    SgPen->clearContents();
    SgPen->setRowCount(int(baixes.size()));
    int actual = 0;
    for (int r = 0; r < baixes.size(); ++r) {
        const llistes::Baixa &b = baixes[r];
        posarFila(r, b.id, {b.cognoms, b.dorsal.toString(), b.categoria, b.club, b.grup});
        if (b.id == idActual)
            actual = r;
    }
    if (!baixes.isEmpty())
        SgPen->setCurrentCell(actual, 0);
    m_omplint = false;
}

// The toolbar's add button and Ctrl+A arrive here, and in this list they put withdrawn
// participants back.
void Baixes::afegir()
{
    Insertar();
}

// Puts the selected participants back, or the one at the cursor when no row is selected. The steps
// run in order: apparatus of their categories, reinsertion, hook, refill, warning.
void Baixes::Insertar()
{
    SgPen->setFocus();
    if (!m_db || SgPen->rowCount() == 0)
        return;
    QList<int> files;
    for (const QModelIndex &i : SgPen->selectionModel()->selectedRows())
        files << i.row();
    if (files.isEmpty() && SgPen->currentRow() >= 0)
        files << SgPen->currentRow();
    // A category new to the competition takes its apparatus from the registry, as a participant
    // entered in the list does.
    // Not copied: said, and nobody is put back into a category without its apparatus.
    if (std::optional<store::Database> general = obrirGeneralLlistes()) {
        // Column 2 holds the category. The first failure returns before reinsertar is called, so
        // nobody has been put back by then. If the registry cannot be opened, this whole step is
        // skipped and the reinsertion still runs.
        for (int r : files)
            if (SgPen->item(r, 2)
                && !desat(this, [&] { participants::aparellsCategoria(*m_db, *general, SgPen->item(r, 2)->text()); }))
                return;
    }
    llistes::Reinsercio r;
    // The rows are turned into records here, before the refill changes them. If the call throws, r
    // keeps its empty lists, and neither the hook nor the warning below follows.
    desat(this, [&] { r = llistes::reinsertar(*m_db, mostrades(files), hooksLlistes().participantTornat); });
    // The hook is called once for the whole batch, with the last participant added.
    if (!r.afegits.isEmpty() && hooksLlistes().participantsReinserits)
        hooksLlistes().participantsReinserits(r.afegits.last());
    omplir(0);
    if (!r.desaparegudes.isEmpty())
        avisarDesapareguts();
}

// Collects the loaded records in the order of files; a row whose id is not in m_baixes adds
// nothing.
QList<llistes::Baixa> Baixes::mostrades(const QList<int> &files) const
{
    QList<llistes::Baixa> llista;
    for (int r : files)
        for (const llistes::Baixa &b : m_baixes)
            if (b.id == idFila(r))
                llista << b;
    return llista;
}

void Baixes::avisarDesapareguts()
{
    common::Dialogs::message(this, QMessageBox::Warning, windowTitle(), missatgeLlistes(1330));
}

QString Baixes::pregunta(const QList<int> &files) const
{
    if (files.size() == 1)
        return missatgeLlistes(253) + QLatin1Char(' ') + SgPen->item(files.first(), 0)->text().toUpper() + common::finalPregunta();
    return missatgeLlistes(252) + QLatin1Char(' ') + QString::number(files.size()) + QLatin1Char(' ') + missatgeLlistes(130).toLower() + common::finalPregunta();
}

int Baixes::esborrarFiles(const QList<int> &files)
{
    return llistes::esborrarBaixes(*m_db, mostrades(files));
}

}  // namespace participants::ui
