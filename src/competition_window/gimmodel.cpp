/*
 * Serves the participant list as a table whose rows the paged base model knows by bib, while IdGim
 * identifies a participant across renumberings. Refresh() reads the order, the keys and the data
 * version in one transaction, and canviAlFitxer() later compares the file with that reading to
 * tell whether cells or rows went stale. The optional new row sits after the last participant,
 * outside the base model, so row arithmetic uses participants() while the view sees rowCount().
 * Selection colours and editing rules are added on top in data(), headerData() and flags().
 */
#include "competition_window/gimmodel.h"

#include "common/dates.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "store/database.h"

namespace competition_window {

namespace {
// The position is the list column number, so data(), flags() and text() depend on this order;
// clausulaValida() also uses it as the list of sortable fields.
const char *const Camps[GimModel::NumColumnes] = {
    "Cognoms", "Dorsal", "Categoria", "Dataneix", "Club",       "Grup",   "Corda", "Aro",     "Pilota",
    "Masses",  "Cinta",  "Mans",      "Total",    "Licencia",   "Fed",    "NoEquip", "Institucio", "Conjunt",
};

}  // namespace

namespace {
// The participant's key, read with her row after the list's columns and never shown.
constexpr int ColumnaClauGim = GimModel::NumColumnes;

// The list: every participant with a name, in the list order, read by bib, each row with her key.
store::PagedModel::Consulta consultaLlista(const QString &ordre)
{
    store::PagedModel::Consulta c;
    for (const char *camp : Camps)
        c.columnes << QString::fromLatin1(camp);
    // IdGim lands at index 18, where ColumnaClauGim expects it, so it must stay right after the 18
    // fields.
    c.columnes << QStringLiteral("IdGim");
    c.origen = QStringLiteral("gim");
    c.condicio = QStringLiteral("Cognoms <> ''");
    c.ordre = ordre;
    // The base model's row key is the bib, hence clau(row) in dorsal(), while the participant's
    // own key is read as a plain column.
    c.columnaClau = QStringLiteral("Dorsal");
    return c;
}
}  // namespace

namespace {
// A number SQLite changes whenever another connection (another computer, or another connection of
// this program) commits to the file; the connection's own commits leave it as it was. -1 when it
// cannot be read (the list is then read again).
qint64 versioDades(store::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("PRAGMA data_version"));
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}
}  // namespace

GimModel::GimModel(QObject *parent) : store::PagedModel(parent)
{
    setMidaPagina(MidaPagina);
    setConsulta(consultaLlista(m_ordre));
}

// Defined here because unique_ptr needs the complete store::Database, which the header only
// forward-declares.
GimModel::~GimModel() = default;

QString GimModel::campColumna(int c)
{
    return (c >= 0 && c < NumColumnes) ? QString::fromLatin1(Camps[c]) : QString();
}

bool GimModel::clausulaValida(const QString &clause)
{
    // One field and an optional direction per item: "Categoria,Club asc" gives two accepted items,
    // while "Club," leaves an empty second one and is refused.
    static const QRegularExpression item(QStringLiteral("^\\s*([A-Za-z0-9_]+)(\\s+(asc|desc))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = clause.split(QLatin1Char(','));
    if (clause.trimmed().isEmpty())
        return false;
    for (const QString &p : parts) {
        const auto m = item.match(p);
        if (!m.hasMatch())
            return false;
        bool known = false;
        for (const char *c : Camps)
            if (m.captured(1).compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                known = true;
        if (!known)
            return false;
    }
    return true;
}

void GimModel::setOrdre(const QString &clause)
{
    // The clause is pasted into SQL text, so only a validated one is kept; the rows follow the new
    // order at the next Refresh().
    m_ordre = clausulaValida(clause) ? clause.trimmed() : QStringLiteral("Cognoms asc");
}

QString GimModel::RecordSource() const
{
    return QStringLiteral("select * from gim where Cognoms <> '' order by ") + m_ordre + QLatin1Char(';');
}

void GimModel::Refresh()
{
    // Opening comes before the assignment, so a failed open leaves the previous connection in
    // m_db.
    if (!m_db || !m_db->isOpen() || m_db->path() != DatabaseName)
        m_db = std::make_unique<store::Database>(store::Database::open(DatabaseName, Connect));
    setDatabase(m_db.get());
    tancarFilaNova();
    setConsulta(consultaLlista(m_ordre));
    // The list, what it is later compared with and the file's version they belong to, as one
    // reading of the file.
    m_versio = -1;  // a reading that fails is made again at the next look
    store::Transaction tx(*m_db, false);
    const qint64 versio = versioDades(*m_db);
    refresh();
    m_llegida = llegirLlista();
    tx.commit();
    m_versio = versio;
}

QVector<QPair<qint64, qint64>> GimModel::llegirLlista()
{
    QVector<QPair<qint64, qint64>> out;
    if (!m_db)
        return out;
    ++m_lecturesLlista;
    const store::PagedModel::Consulta c = consultaLlista(m_ordre);
    // Only two columns are read, with the same filter and order as the list, so the vectors
    // compare position by position: a bib swap or a changed order shows up as a difference.
    store::Query q = m_db->query(QStringLiteral("select Dorsal, IdGim from ") + c.origen + QStringLiteral(" where ") + c.condicio +
                                 QStringLiteral(" order by ") + c.ordre);
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    return out;
}

GimModel::Canvi GimModel::canviAlFitxer()
{
    if (!m_db || !m_db->isOpen())
        return Canvi::Cap;
    const qint64 versio = versioDades(*m_db);
    // An unreadable version gives -1 and never counts as unchanged, even though m_versio may be -1
    // too.
    if (versio >= 0 && versio == m_versio)
        return Canvi::Cap;
    QVector<QPair<qint64, qint64>> llegida;
    qint64 ara = -1;
    {
        store::Transaction tx(*m_db, false);
        // Read again inside the transaction so that ara belongs to the same state as the rows,
        // even if another commit came after the first look.
        ara = versioDades(*m_db);
        llegida = llegirLlista();
        tx.commit();
    }
    // m_versio stays as it was, so later calls compare the rows again instead of answering Cap
    // before Refresh() has taken the new ones.
    if (llegida != m_llegida)
        return Canvi::Files;
    m_versio = ara;
    rellegirFiles();
    return Canvi::Celles;
}

int GimModel::filaClauGim(qint64 clau)
{
    if (!m_db || !m_db->isOpen() || clau == 0)
        return -1;
    // Her row as the table holds it: the key's index, losing her entry or leading it to another
    // participant's row after the file was opened, would set the list on none or on another.
    const QVariant dorsal = m_db->scalar(QStringLiteral("select Dorsal from gim not indexed where IdGim = ?"), {clau});
    // The bib comes from the file but its row from the list in memory, so the two agree only when
    // the list was read after the last bib change.
    return dorsal.isNull() || !dorsal.isValid() ? -1 : filaDorsal(dorsal.toLongLong());
}

void GimModel::obrirFilaNova()
{
    if (m_filaNova)
        return;
    const int row = participants();
    beginInsertRows(QModelIndex(), row, row);
    m_filaNova = true;
    endInsertRows();
}

void GimModel::tancarFilaNova()
{
    if (!m_filaNova)
        return;
    const int row = participants();
    beginRemoveRows(QModelIndex(), row, row);
    m_filaNova = false;
    endRemoveRows();
}

int GimModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnes;
}

int GimModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return participants() + (m_filaNova ? 1 : 0);
}

Qt::ItemFlags GimModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = store::PagedModel::flags(index);
    if (!index.isValid() || !m_editable)
        return f;
    // The new row takes only a name; other rows take columns 0-11, which leaves out the computed
    // total and the fields after it.
    if (esFilaNova(index.row()) ? index.column() == 0 : index.column() < 12)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GimModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !canviCella)
        return false;
    return canviCella(index.row(), index.column(), value);
}

void GimModel::tancar()
{
    // The new row goes first, while participants() still gives its index, and the connection last,
    // after the base model has been emptied.
    tancarFilaNova();
    buidar();
    m_llegida.clear();
    m_versio = -1;
    m_db.reset();
}

int GimModel::dorsal(int row) const
{
    return clau(row).toInt();
}

int GimModel::filaDorsal(qint64 dorsal) const
{
    return filaClau(dorsal);
}

qint64 GimModel::clauGim(int row) const
{
    return esFilaNova(row) ? 0 : valor(row, ColumnaClauGim).toLongLong();
}

QString GimModel::text(int row, int column) const
{
    const QVariant v = valor(row, column);
    if (v.isNull())
        return QString();
    if (column == 3) {
        QDate d = v.toDate();
        if (!d.isValid())
            d = v.toDateTime().date();
        if (d.isValid())
            return QLocale().toString(d, QLocale::ShortFormat);
    }
    return v.toString();
}

void GimModel::setCaption(int column, const QString &caption)
{
    if (column >= 0 && column < NumColumnes)
        setCapcalera(column, caption);
}

void GimModel::setAlineacio(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= NumColumnes)
        return;
    store::PagedModel::setAlineacio(column, alignment);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

int GimModel::columnaDeCamp(const QString &camp)
{
    for (int c = 0; c < NumColumnes; ++c)
        if (camp.compare(QLatin1String(Camps[c]), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GimModel::setSeleccio(const QVector<qint64> &claus, int columna)
{
    m_seleccio = QSet<qint64>(claus.cbegin(), claus.cend());
    m_seleccio.remove(0);
    m_columnaCriteri = columna;
    emit headerDataChanged(Qt::Horizontal, 0, NumColumnes - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumColumnes - 1));
}

bool GimModel::seleccionada(int row) const
{
    // The empty test comes first so that a list without a selection doesn't read cells just to
    // learn a key.
    return !m_seleccio.isEmpty() && !esFilaNova(row) && m_seleccio.contains(clauGim(row));
}

int GimModel::filaSeleccionada(int row, int step) const
{
    const int n = participants();
    if (m_seleccio.isEmpty() || n <= 0)
        return -1;
    for (int i = 1; i <= n; ++i) {
        // Adding n before the second remainder keeps the index from going negative, since C++
        // gives -1 % 5 = -1: from row 0 of 5 with step -1, r is 4. At i = n the search is back on
        // row itself.
        const int r = ((row + step * i) % n + n) % n;
        if (seleccionada(r))
            return r;
    }
    return -1;
}

QVariant GimModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // With a selection in force, unselected rows get explicit white and black too; without one
    // these roles reach the default branch and the view's own style applies.
    if (!m_seleccio.isEmpty() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole)) {
        const bool compleix = seleccionada(index.row());
        const int c = index.column();
        if (role == Qt::BackgroundRole)
            return QBrush(compleix ? QColor(192, 192, 192) : QColor(255, 255, 255));
        if (role == Qt::ForegroundRole)
            return QBrush(compleix && c == m_columnaCriteri ? QColor(255, 0, 0) : QColor(0, 0, 0));
        if (compleix && (c == 0 || c == 1 || c == 12)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::EditRole:
        return valor(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alineacio(index.column()));
    default:
        return QVariant();
    }
}

QVariant GimModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();  // the row selector carries no number
    if (section < 0 || section >= NumColumnes)
        return QVariant();
    // Column 0 is left out, as is -1, the value for a criterion outside the list.
    const bool seleccio = section > 0 && section == m_columnaCriteri;
    switch (role) {
    case Qt::DisplayRole:
        return store::PagedModel::headerData(section, orientation, role);
    case Qt::ForegroundRole:
        return seleccio ? QBrush(Qt::blue) : QVariant();
    case Qt::FontRole:
        if (seleccio) {
            QFont f;
            f.setUnderline(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

}  // namespace competition_window
