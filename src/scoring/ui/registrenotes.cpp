/*
 * Shows the accepted exercises of the Rot table in a grid and lets the keyboard or a click mark a
 * row as verified or reopen its exercise on the desk. The model holds the rows read so far and
 * writes the mark; the widget owns the grid, turns keys and clicks into calls on the model, and
 * sends the chosen bib to the desk. The highlighted row lives in the model, so each move of the
 * grid's current cell has to be passed on to it. A reload empties the rows and reads the first
 * page again, so a row number held from before it must be checked against the new count.
 */
#include "common/ui/current.h"
#include "scoring/ui/registrenotes.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/apparatus.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "scoring/desk.h"

namespace scoring {

namespace {

constexpr int Pagina = 200;
// Must equal the number of fields in the select of llegir, which copies them by position; data,
// headerData and commutarVeri rely on the same positions.
constexpr int Columnes = 11;

// Palette colours of the sixteen-colour palette the styles use.
const QColor GrisClar(192, 192, 192);  // 7
const QColor VermellClar(255, 0, 0);    // 12
const QColor Blanc(255, 255, 255);      // 15

// Turns an apparatus number from 1 to 6 into its name through a table of message numbers: 3 takes
// codes[2], message 833. Null, text or a number out of range gives an empty string.
QString nomAparell(const QVariant &aparell)
{
    static const int codes[] = {65, 832, 833, 68, 67, 66};
    bool ok = false;
    const int a = aparell.toString().toInt(&ok);
    if (!ok || a < 1 || a > 6)
        return QString();
    return common::MissatgeOr(codes[a - 1], common::apparatusColumn(a));
}

}  // namespace

// ---- Model -----------------------------------------------------------------------------------

ModelRegistre::ModelRegistre(DeskEngine *desk, QObject *parent) : QAbstractTableModel(parent), m_desk(desk)
{
    m_capcaleres = QStringList(Columnes, QString());
}

int ModelRegistre::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

int ModelRegistre::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columnes;
}

// Out of range gives a null value instead of failing, so headerData can ask for the current row
// even while m_actual is -1.
QVariant ModelRegistre::valor(int row, int column) const
{
    if (row < 0 || row >= m_files.size() || column < 0 || column >= Columnes)
        return QVariant();
    return m_files.at(row).at(column);
}

QVariant ModelRegistre::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int col = index.column();
    const bool actual = row == m_actual;
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = valor(row, col);
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    }
    case Qt::ForegroundRole:
        // ColBlau on column 0 of the current row; ColNegra on the other rows.
        if (actual && col == 0)
            return QColor(0, 0, 255);
        // An empty value leaves the text colour of the current row to the view.
        return actual ? QVariant() : QVariant(QColor(Qt::black));
    case Qt::BackgroundRole:
        return actual ? GrisClar : Blanc;
    case Qt::FontRole:
        if (actual && (col == 0 || col == 4 || col == 5)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelRegistre::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columnes)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The heading of column 9 is not stored: it names the apparatus (column 8) of the current row,
    // and is blank when there is none.
    if (section == 9)
        return nomAparell(valor(m_actual, 8));
    return m_capcaleres.value(section);
}

void ModelRegistre::setCapcaleres(const QStringList &headings)
{
    m_capcaleres = headings;
    while (m_capcaleres.size() < Columnes)
        m_capcaleres << QString();
    emit headerDataChanged(Qt::Horizontal, 0, Columnes - 1);
}

bool ModelRegistre::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_mes;
}

void ModelRegistre::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_mes)
        return;
    // The rows already held are the offset of the next page.
    llegir(int(m_files.size()));
}

void ModelRegistre::llegir(int offset)
{
    QVector<QVariantList> nous;
    try {
        // "NumCon is null" yields 0 or 1, so numbered exercises sort before those without a
        // number.
        store::Query q = m_desk->db().query(
            QStringLiteral("Select NumCon, Subdivisio, Rotacio, Veri, Num, Nom, categoria, club, aparell, total, control "
                           "from rot where Control=1 and Aparell < 7 order by NumCon is null, NumCon desc, ordrepas "
                           "limit ? offset ?"),
            {Pagina, offset});
        while (q.next()) {
            QVariantList r;
            for (int c = 0; c < Columnes; ++c)
                r << q.value(c);
            nous << r;
        }
    } catch (const store::StoreError &) {
        // a register that cannot be read stays as it is
    }
    // A full page means there may be more. With 450 rows the reads bring 200, 200 and 50, and the
    // last one stops the paging; with exactly 400 a third, empty read does.
    m_mes = nous.size() == Pagina;
    if (nous.isEmpty())
        return;
    // The range is inclusive: 50 rows read at offset 200 are announced as 200 to 249. An empty
    // page has returned above, since it has no valid range.
    beginInsertRows(QModelIndex(), offset, offset + int(nous.size()) - 1);
    m_files += nous;
    endInsertRows();
}

void ModelRegistre::recarregar()
{
    beginResetModel();
    m_files.clear();
    m_mes = false;
    endResetModel();
    // Read only after the reset has ended, because llegir announces its own insertion. The
    // highlight keeps its row number if that row was read again, otherwise it goes to row 0, or to
    // -1 when nothing was read.
    llegir(0);
    if (m_actual >= m_files.size())
        m_actual = m_files.isEmpty() ? -1 : 0;
}

void ModelRegistre::setFilaActual(int row)
{
    const int abans = m_actual;
    m_actual = row;
    // The previous row may have gone in a reload, so it is checked before it is repainted.
    if (abans >= 0 && abans < m_files.size())
        emit dataChanged(index(abans, 0), index(abans, Columnes - 1));
    if (row >= 0 && row < m_files.size())
        emit dataChanged(index(row, 0), index(row, Columnes - 1));
    emit headerDataChanged(Qt::Horizontal, 9, 9);
}

int ModelRegistre::commutarVeri(int row, QString *causa)
{
    if (row < 0 || row >= m_files.size())
        return -1;
    QVariantList &r = m_files[row];
    // 0 becomes 1; any other value, null included, becomes 0.
    const QString nou = r.at(3).toString() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    int escrites = 0;
    try {
        // "NumCon is ?" also matches an exercise without a number, which "=" would never do with
        // null.
        escrites = m_desk->db().execute(
            QStringLiteral("update Rot set Veri = ? where Num = ? and Aparell = ? and Control = 1 and NumCon is ? and "
                           "coalesce(Nom, '') = ?"),
            {nou.toInt(), r.at(4), r.at(8), r.at(0), r.at(5).toString()});
    } catch (const store::StoreError &e) {
        if (causa)
            *causa = common::causaError(e);
        return -1;
    }
    if (escrites == 0) {
        // The reload clears m_files, so the reference r must not be used after it.
        recarregar();
        return 1330;
    }
    r[3] = nou.toInt();
    emit dataChanged(index(row, 3), index(row, 3));
    return 0;
}

// ---- Widget ----------------------------------------------------------------------------------

RegistreNotes::RegistreNotes(DeskEngine *desk, QWidget *parent) : QFrame(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("Registre"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("PnRot"));
    m_panel->setFixedHeight(6);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->installEventFilter(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("SgRot"));
    m_model = new ModelRegistre(desk, this);
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    layout->addWidget(m_panel);
    layout->addWidget(m_grid);
    // Connected after setModel, which gives the grid a new selection model. Selection is off, so
    // the highlight comes from the colours the model returns for its current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { aplicarFila(current.row()); });
    // The mark toggles on a click on a row.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) {
        commutarVeri(i.row());
        // The toggle may have reloaded a shorter register: a click on row 7 with 5 rows left
        // highlights row 4, and with none left -1.
        aplicarFila(qMin(i.row(), m_model->rowCount() - 1));
    });
    Strings();
}

void RegistreNotes::commutarVeri(int row)
{
    QString causa;
    // A row out of range returns -1 with no cause, so Space on a grid without a current row shows
    // no message.
    const int r = m_model->commutarVeri(row, &causa);
    if (r == 1330)
        common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(849).mid(1), common::Missatge(1330));
    else if (!causa.isEmpty())  // the file refused the mark: it stays as the file holds it
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(849).mid(1),
                                 common::Missatge(1114) + QLatin1Char(' ') + causa);
}

void RegistreNotes::Strings()
{
    using common::MissatgeOr;
    QString aparell = MissatgeOr(753, QStringLiteral("Aparell")) + QLatin1Char(':');
    if (common::state::Idioma == 3)
        aparell = MissatgeOr(753, QStringLiteral("Apparatus")).left(5) + QStringLiteral(". :");
    m_model->setCapcaleres({MissatgeOr(852, QString()), QStringLiteral("Sub."), QStringLiteral("Rot."), MissatgeOr(103, QString()),
                            MissatgeOr(233, QString()), MissatgeOr(232, QString()), MissatgeOr(115, QString()),
                            MissatgeOr(117, QString()), aparell, QString(), QString()});
    // Each column as wide as its heading and the rows read need, in the language shown.
    m_grid->resizeColumnsToContents();
}

void RegistreNotes::aplicarFila(int row)
{
    m_model->setFilaActual(row);
}

void RegistreNotes::ActualitzarRegistreNotes()
{
    m_grid->hide();
    // The desk numbers the exercises before the model reads them, because the rows are sorted by
    // that number.
    m_desk->ActualitzarRegistreNotes();
    m_model->recarregar();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->resizeColumnsToContents();
    m_grid->show();
}

void RegistreNotes::ActualitzarRegistreNotesDacort()
{
    // Taken before the reload, which drops the grid's current cell; no current cell counts as row
    // 0.
    const int row = qMax(0, m_grid->currentIndex().row());
    m_model->recarregar();
    m_grid->resizeColumnsToContents();
    if (m_model->rowCount() > 0) {
        // Only the first page is back, so row 350 of a long register falls to row 199.
        m_grid->setCurrentIndex(m_model->index(qMin(row, m_model->rowCount() - 1), 0));
        aplicarFila(m_grid->currentIndex().row());
    }
}

void RegistreNotes::obrirFila(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString num = m_model->valor(row, 4).toString();
    const QString aparell = m_model->valor(row, 8).toString();
    // Apparatus 1 to 6 become list columns 6 to 11, so 3 asks for column 8. This is set before
    // BuscarNum, the lookup that has to find it.
    if (aparell.size() == 1 && aparell.at(0) >= QLatin1Char('1') && aparell.at(0) <= QLatin1Char('6'))
        m_desk->v().ColumnaAparellDemanada = 5 + aparell.toInt();
    m_desk->setTxNum(num);
    m_desk->BuscarNum();
    // Lets pending events run before the focus moves, but holds back keys and clicks so that none
    // acts halfway through the opening.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_desk->ui().numVisible())
        m_desk->ui().posarFocus({Caixa::Num, 0});
    emit exerciciObert();
    // Comes after the signal, so the grid ends with the focus whatever a directly connected slot
    // did with it.
    m_grid->setFocus();
}

// Returning true keeps a handled key from the grid's own handling; the panel's mouse events only
// change its frame and go on as usual.
bool RegistreNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::MouseButtonPress)
            m_panel->setFrameShadow(QFrame::Sunken);
        else if (event->type() == QEvent::MouseButtonRelease)
            m_panel->setFrameShadow(QFrame::Raised);
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int row = m_grid->currentIndex().row();
        if (k->key() == Qt::Key_Space) {
            commutarVeri(row);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            obrirFila(row);
            return true;
        }
        // Compared by text, so the plus of the main keys and that of the keypad both match.
        if (k->text() == QLatin1String("+")) {
            if (m_desk->ui().numVisible())
                m_desk->ui().posarFocus({Caixa::Num, 0});
            return true;
        }
        if (k->key() == Qt::Key_Insert) {
            m_desk->ui().posarFocus({Caixa::D, 0});
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace scoring
