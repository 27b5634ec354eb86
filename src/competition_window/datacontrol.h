#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace competition_window {

// A data control of the window: a database file, its connect text (";pwd=" + password) and a
// record source (a SELECT text of the program's own, never built from typed values). Refresh()
// reads the rows once (a snapshot); the rows are offered as a read-only table model for the
// drop-down lists. The file is opened for the read and closed after it.
class DataControl : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);

    QString DatabaseName;
    QString Connect;
    QString RecordSource;

    // Reads the record source again. Throws store::StoreError when the file or the text fails;
    // the rows read before are then kept.
    void Refresh();
    bool refreshed() const { return m_refreshed; }

    QStringList fieldNames() const { return m_fields; }
    QVariant value(int row, const QString &field) const;
    // Header captions of the drop-down columns (Strings).
    void setCaption(int column, const QString &caption);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
    QHash<int, QString> m_captions;
    bool m_refreshed = false;
};

}  // namespace competition_window
