#include "competition_window/gimmodel.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "store/database.h"

namespace competition_window {

namespace {
const char *const Camps[GimModel::NumColumnes] = {
    "Cognoms", "Dorsal", "Categoria", "Dataneix", "Club",       "Grup",   "Corda", "Aro",     "Pilota",
    "Masses",  "Cinta",  "Mans",      "Total",    "Licencia",   "Fed",    "NoEquip", "Institucio", "Conjunt",
};

QString llistaCamps()
{
    QStringList l;
    for (const char *c : Camps)
        l << QString::fromLatin1(c);
    return l.join(QLatin1Char(','));
}
}  // namespace

GimModel::GimModel(QObject *parent) : QAbstractTableModel(parent)
{
    for (auto &a : m_alineacions)
        a = Qt::AlignLeft | Qt::AlignVCenter;
}

GimModel::~GimModel() = default;

QString GimModel::campColumna(int c)
{
    return (c >= 0 && c < NumColumnes) ? QString::fromLatin1(Camps[c]) : QString();
}

bool GimModel::clausulaValida(const QString &clause)
{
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
    m_ordre = clausulaValida(clause) ? clause.trimmed() : QStringLiteral("Cognoms asc");
}

QString GimModel::RecordSource() const
{
    return QStringLiteral("select * from gim where Cognoms <> '' order by ") + m_ordre + QLatin1Char(';');
}

void GimModel::Refresh()
{
    if (!m_db || !m_db->isOpen() || m_db->path() != DatabaseName)
        m_db = std::make_unique<store::Database>(store::Database::open(DatabaseName, Connect));
    QVector<qint64> keys;
    store::Query q = m_db->query(QStringLiteral("select Dorsal from gim where Cognoms <> '' order by ") + m_ordre);
    while (q.next())
        keys << q.value(0).toLongLong();
    beginResetModel();
    m_keys = keys;
    m_pagines.clear();
    m_paginesLlegides = 0;
    endResetModel();
}

void GimModel::tancar()
{
    beginResetModel();
    m_keys.clear();
    m_pagines.clear();
    endResetModel();
    m_db.reset();
}

const QVector<QVariantList> *GimModel::pagina(int page) const
{
    auto it = m_pagines.constFind(page);
    if (it != m_pagines.constEnd())
        return &it.value();
    if (!m_db)
        return nullptr;
    const int first = page * MidaPagina;
    const int last = std::min<int>(first + MidaPagina, m_keys.size());
    if (first >= last)
        return nullptr;
    QStringList marks;
    QVariantList params;
    for (int r = first; r < last; ++r) {
        marks << QStringLiteral("?");
        params << m_keys.at(r);
    }
    QVector<QVariantList> rows(last - first);
    try {
        store::Query q = m_db->query(QStringLiteral("select ") + llistaCamps() + QStringLiteral(" from gim where Dorsal in (") +
                                     marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                                     params);
        QHash<qint64, QVariantList> byKey;
        while (q.next()) {
            QVariantList row;
            row.reserve(NumColumnes);
            for (int i = 0; i < NumColumnes; ++i)
                row << q.value(i);
            byKey.insert(row.at(1).toLongLong(), row);
        }
        for (int r = first; r < last; ++r)
            rows[r - first] = byKey.value(m_keys.at(r));
    } catch (const store::StoreError &) {
        // A row that cannot be read shows empty; the next refresh reads it again.
        return nullptr;
    }
    ++m_paginesLlegides;
    return &m_pagines.insert(page, rows).value();
}

int GimModel::dorsal(int row) const
{
    return (row >= 0 && row < m_keys.size()) ? static_cast<int>(m_keys.at(row)) : 0;
}

int GimModel::filaDorsal(qint64 dorsal) const
{
    return static_cast<int>(m_keys.indexOf(dorsal));
}

QVariant GimModel::valor(int row, int column) const
{
    if (row < 0 || row >= m_keys.size() || column < 0 || column >= NumColumnes)
        return QVariant();
    const QVector<QVariantList> *p = pagina(row / MidaPagina);
    if (!p)
        return QVariant();
    return p->at(row % MidaPagina).value(column);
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
    if (column < 0 || column >= NumColumnes)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GimModel::setAlineacio(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= NumColumnes)
        return;
    m_alineacions[column] = alignment;
    if (!m_keys.isEmpty())
        emit dataChanged(index(0, column), index(m_keys.size() - 1, column), {Qt::TextAlignmentRole});
}

Qt::Alignment GimModel::alineacio(int column) const
{
    return (column >= 0 && column < NumColumnes) ? m_alineacions[column] : Qt::Alignment();
}

void GimModel::setColumnaCriteri(int column)
{
    m_columnaCriteri = column;
    emit headerDataChanged(Qt::Horizontal, 0, NumColumnes - 1);
}

int GimModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_keys.size();
}

int GimModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnes;
}

QVariant GimModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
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
    const bool seleccio = section != 0 && section == m_columnaCriteri;
    switch (role) {
    case Qt::DisplayRole:
        return m_captions[section].isEmpty() ? campColumna(section) : m_captions[section];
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
