/*
 * Shows the start time and the time per exercise of each subdivision in a grid and stores each
 * edit as it is made. Form_Load opens the database, brings the schedule up to date and calls
 * omplir, which builds the grid from m_files; it has to succeed before the window is run. An edit
 * travels from the delegate's editor through setModelData to gravarCella, which writes to the
 * database first and to m_files and the cell afterwards. NoSubDivisio decides whether a
 * subdivision column stands before the two editable ones, so it must be settled before the grid is
 * filled. Grid row r always stands for m_files[r].
 */
#include "passage_order/ui/horari.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/editorsoberts.h"
#include "common/units.h"
#include "common/ui/situar.h"

namespace st = common::state;

namespace passage_order::ui {

namespace {

QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

// The start-time box accepts digits and one ":" (typed "," and "." become ":"), at most five
// characters; a ":" is refused in an empty box, after three characters or when one stands there.
class FiltreHora : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false lets the box handle the key, returning true swallows it. Keys that are not
    // presses, have no text or give a control character, such as arrows and Ctrl shortcuts, pass
    // untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        auto *k = static_cast<QKeyEvent *>(event);
        const QString text = k->text();
        if (text.isEmpty() || k->key() == Qt::Key_Backspace || !text.at(0).isPrint())
            return false;
        QChar c = text.at(0);
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            c = QLatin1Char(':');
        if (c.isDigit())
            return false;
        if (c == QLatin1Char(':')) {
            // The rules are tested on what would remain once the selection is replaced; text()
            // returns a copy, so the box itself does not change here.
            const QString actual = edit->hasSelectedText() ? edit->text().remove(edit->selectionStart(), edit->selectedText().size())
                                                           : edit->text();
            // Typing "." after "17" gives "17:", and after "9" gives "9:". The colon is inserted
            // by hand and the key then swallowed, or the character typed would appear as well.
            if (!actual.isEmpty() && actual.size() != 3 && !actual.contains(QLatin1Char(':')) && actual.size() < 5)
                edit->insert(QStringLiteral(":"));
            return true;
        }
        return true;
    }
};

}  // namespace

// The grid's editors: the start time in a box, the time per exercise in a list. Each value left in
// a cell is stored by the window, while the window stands.
class DelegatHorari : public QStyledItemDelegate {
public:
    DelegatHorari(Horari *horari) : QStyledItemDelegate(horari), m_horari(horari) {}
    // The window is going: nothing more reaches it.
    void desconnectar() { m_horari = nullptr; }

    // The column picks the editor: a fixed list for the exercise time, a five-character box for
    // the start time. The filter is a child of the box and goes with it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() == m_horari->columnaHC()) {
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("SdTim"));
            combo->addItems(tempsExercici());
            combo->setToolTip(m(998));
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("TxHE"));
        edit->setMaxLength(5);
        edit->setAlignment(Qt::AlignCenter);
        edit->installEventFilter(new FiltreHora(edit));
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A stored time missing from the list gives index -1, which leaves the list with
            // nothing chosen.
            combo->setCurrentIndex(combo->findText(text));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The model is deliberately not written here: gravarCella sets the cell text once the store
    // has accepted the value, so a failed write leaves the old text showing.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (!m_horari)
            return;
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else
            text = static_cast<QLineEdit *>(editor)->text();
        m_horari->gravarCella(index.row(), index.column(), text);
    }

private:
    // Not owned; null once the window's destructor has called desconnectar.
    Horari *m_horari;
};

Horari::Horari(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Horari"));
    auto *layout = new QVBoxLayout(this);
    m_sgAuto = new QTableWidget(this);
    m_sgAuto->setObjectName(QStringLiteral("SgAuto"));
    m_sgAuto->verticalHeader()->hide();
    m_sgAuto->setSelectionMode(QAbstractItemView::SingleSelection);
    m_delegat = new DelegatHorari(this);
    m_sgAuto->setItemDelegate(m_delegat);
    // Every trigger is on, so a key press or a mere change of cell can open an editor; eventFilter
    // holds back the keys that should not.
    m_sgAuto->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_sgAuto->installEventFilter(this);
    layout->addWidget(m_sgAuto, 1);
    m_label1 = new QLabel(QStringLiteral("Format:"), this);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    auto *peu = new QHBoxLayout;
    peu->addWidget(m_label1);
    peu->addWidget(m_label2, 1);
    m_btSortir = new QPushButton(this);
    m_btSortir->setObjectName(QStringLiteral("BtSortir"));
    peu->addWidget(m_btSortir);
    layout->addLayout(peu);
    connect(m_btSortir, &QPushButton::clicked, this, &QDialog::accept);
    // The move waits for the event loop so that the grid finishes the current change before
    // another begins. Without a subdivision column, column 0 is already the start time and nothing
    // moves.
    connect(m_sgAuto, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The subdivision column cannot be edited: the cursor moves on to the start time.
        if (!NoSubDivisio && column == 0 && row >= 0)
            QTimer::singleShot(0, this, [this, row] { m_sgAuto->setCurrentCell(row, 1); });
    });
    resize(common::units::twipsToPixels(QSize(6400, 4800)));
}

// The delegate is a child object and outlives the body of this destructor, so it is cut off here
// before the window's members go; a late setModelData then returns without touching them.
Horari::~Horari()
{
    common::tancarEditorsOberts(this, true);
    m_delegat->desconnectar();
}

// Accept, reject and closing from the frame all pass through here, so an open editor is dealt with
// before the dialog finishes.
void Horari::done(int r)
{
    common::tancarEditorsOberts(this);
    QDialog::done(r);
}

// Synchronises and reads the schedule again after a row was found gone, then returns the cursor as
// near as possible to where it was.
void Horari::recarregar()
{
    // Read before the rows are removed, because emptying the grid loses the current cell.
    const int fila = m_sgAuto->currentRow(), columna = m_sgAuto->currentColumn();
    // The rows go first: an editor still open on one of them closes without storing anything.
    m_sgAuto->setRowCount(0);
    try {
        const EstatHorari e = sincronitzarHorari(m_db);
        NoSubDivisio = e.hiHaRot && e.senseSubdivisio;
    } catch (const store::StoreError &) {
        // Shown as the file holds it.
    }
    omplir();
    // The row is held inside the new grid: with row 4 current and three rows left, the cursor
    // lands on row 2. A missing column or the subdivision column becomes the start time.
    if (m_sgAuto->rowCount() > 0)
        m_sgAuto->setCurrentCell(qBound(0, fila, m_sgAuto->rowCount() - 1), qMax(columna, columnaHE()));
}

// Returns false when there is nothing to show: silently if the competition has no Rot, after a
// message if the store fails. On success m_db stays open for the edits that follow.
bool Horari::Form_Load()
{
    setWindowTitle(m(310));
    m_btSortir->setText(m(94));
    m_label2->setText(m(393) + QStringLiteral(" : 9:30 ... 17:30  (No 9:30AM ... 5:30PM)"));
    NoSubDivisio = false;
    try {
        m_db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        const EstatHorari e = sincronitzarHorari(m_db);
        if (!e.hiHaRot)
            return false;
        NoSubDivisio = e.senseSubdivisio;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, m(310),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        return false;
    }
    omplir();
    common::situarFinestra(this);
    return true;
}

// Rebuilds headers, rows and widths from the database. A failed read empties m_files too, so the
// grid and the list still match.
void Horari::omplir()
{
    try {
        m_files = llegirHorari(m_db);
    } catch (const store::StoreError &) {
        m_files.clear();
    }
    QStringList capcaleres;
    if (!NoSubDivisio)
        capcaleres << m(319);
    capcaleres << m(393) << QStringLiteral("Timing (Minute)");
    m_sgAuto->clear();
    m_sgAuto->setColumnCount(capcaleres.size());
    m_sgAuto->setHorizontalHeaderLabels(capcaleres);
    m_sgAuto->setRowCount(m_files.size());
    QFont negreta = m_sgAuto->font();
    negreta.setBold(true);
    for (int r = 0; r < m_files.size(); ++r) {
        const FilaHorari &f = m_files.at(r);
        int c = 0;
        if (!NoSubDivisio) {
            auto *item = new QTableWidgetItem(QString::number(f.subdivisio));
            // Without the editable flag this cell never opens an editor, whatever the triggers
            // say.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(negreta);
            item->setForeground(QColor(0, 0, 255));
            item->setBackground(QColor(192, 192, 192));
            m_sgAuto->setItem(r, c++, item);
        }
        // The order, start time and then exercise time, is the one gravarCella relies on when it
        // turns a column into a field number.
        for (const QString &text : {f.he, f.hc}) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            m_sgAuto->setItem(r, c++, item);
        }
    }
    const int amplades[3] = {1500, 2160, 2160};
    for (int c = 0; c < m_sgAuto->columnCount(); ++c) {
        // Two columns of 2920 twips take about the width of the three together, 5840 against 5820.
        // The header's size hint is the minimum, so a long title is not cut.
        const int twips = NoSubDivisio ? 2920 : amplades[c];
        m_sgAuto->horizontalHeader()->resizeSection(
            c, qMax(common::units::twipsToPixels(twips), m_sgAuto->horizontalHeader()->sectionSizeHint(c)));
    }
}

// Stores one edited cell. Nothing is written for a row outside m_files, for the subdivision column
// or for an unchanged value.
void Horari::gravarCella(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_files.size() || column < columnaHE())
        return;
    // Field 0 is the start time and 1 the time per exercise, with or without the subdivision
    // column. Only the start time is normalised.
    const int camp = column - columnaHE();
    const QString valor = camp == 0 ? normalitzarHora(text) : text;
    const QString mostrat = camp == 0 ? m_files.at(row).he : m_files.at(row).hc;
    // The cell is still rewritten, since a start time typed differently may normalise to the value
    // already held.
    if (valor == mostrat) {
        if (QTableWidgetItem *item = m_sgAuto->item(row, column))
            item->setText(valor);
        return;
    }
    store::Escriptura escrita;
    try {
        // The row is found by its key, and the value last shown goes along with the new one.
        escrita = gravarHorari(m_db, m_files.at(row).clau, camp, mostrat, valor);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, m(310),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    if (escrita == store::Escriptura::SenseRegistre) {
        // The subdivision left the schedule on another computer: nothing was written, and the
        // window shows the schedule as it stands now (once the grid's editor has closed).
        common::Dialogs::message(this, QMessageBox::Warning, m(310), m(1330));
        QTimer::singleShot(0, this, [this] { recarregar(); });
        return;
    }
    // Updated only after a successful write, so the next edit of this cell is compared with what
    // was really stored.
    if (camp == 0)
        m_files[row].he = valor;
    else
        m_files[row].hc = valor;
    if (QTableWidgetItem *item = m_sgAuto->item(row, column))
        item->setText(valor);
}

// Each showing starts in the start-time column, keeping the current row if there is one.
void Horari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_sgAuto->setFocus();
    if (m_sgAuto->rowCount() > 0)
        m_sgAuto->setCurrentCell(qMax(0, m_sgAuto->currentRow()), columnaHE());
}

// Acts on keys reaching the grid itself, in the exercise-time and subdivision columns; keys in the
// start-time column take the normal path.
bool Horari::eventFilter(QObject *watched, QEvent *event)
{
    // The exercise time is chosen from its list, never typed; the subdivision is not typed into.
    if (watched == m_sgAuto && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int col = m_sgAuto->currentColumn();
        if (col == columnaHC() || col < columnaHE()) {
            switch (k->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                return false;
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Up and Down reach the grid when there is a subdivision column and are swallowed
                // when there is none.
                return NoSubDivisio;
            case Qt::Key_F2:
                // F2 passes in the exercise-time column, where it opens the list, and stops in the
                // subdivision column.
                return col != columnaHC();
            default:
                // Swallowed because the any-key trigger would otherwise open the editor on a typed
                // character.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the window only if it loaded; otherwise it is discarded without being shown.
void mostrarHorari(QWidget *parent)
{
    Horari h(parent);
    if (h.Form_Load())
        h.exec();
}

}  // namespace passage_order::ui
