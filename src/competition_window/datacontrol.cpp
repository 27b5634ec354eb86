#include "competition_window/datacontrol.h"

#include "store/database.h"

namespace competition_window {

DataControl::DataControl(QObject *parent) : QAbstractTableModel(parent) {}

void DataControl::Refresh()
{
    store::Database db = store::Database::open(DatabaseName, Connect);
    store::Query q = db.query(RecordSource);
    QStringList fields;
    for (int i = 0; i < q.columnCount(); ++i)
        fields << q.columnName(i);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << q.value(i);
        rows << row;
    }
    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_refreshed = true;
    endResetModel();
}

QVariant DataControl::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_rows.at(row).value(i);
    return QVariant();
}

void DataControl::setCaption(int column, const QString &caption)
{
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataControl::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int DataControl::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant DataControl::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_rows.value(index.row()).value(index.column());
}

QVariant DataControl::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (m_captions.contains(section))
        return m_captions.value(section);
    return m_fields.value(section);
}

}  // namespace competition_window
