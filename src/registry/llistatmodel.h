#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "registry/llistats.h"

namespace store {
class Database;
}

namespace registry {

// The rows of one registry list as a table model: one column per column the list reads, in the
// table's order, one row per record in the list's order. Refresh() only counts the rows; the first
// page is read with its own LIMIT query when a view first asks for it, and the ordered row ids of
// the whole list are read only when a row beyond it, or the row of a record, is asked for; the
// other pages are then read by row id. So a long list opens at once. The model keeps its own
// connection to the file while it is open.
class LlistatModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MidaPagina = 128;

    explicit LlistatModel(QObject *parent = nullptr);
    ~LlistatModel() override;

    // Opens the file the lists are read from (the connect text is accepted as the files take it).
    // Throws store::StoreError.
    void obrir(const QString &path, const QString &connect = QString());
    void tancar();
    bool obert() const { return m_db != nullptr; }
    store::Database &database() const { return *m_db; }

    // The list the model shows; Refresh() reads it.
    void setDescripcio(const DescripcioLlistat &d, const QString &textCap);
    const DescripcioLlistat &descripcio() const { return m_descripcio; }
    QString textCap() const { return m_textCap; }

    // Reads the list again. Throws store::StoreError.
    void Refresh();
    // Empties the list (no kind shown).
    void buidar();

    qint64 rowid(int row) const;
    int filaDeRowid(qint64 rowid) const;
    QStringList camps() const { return m_camps; }
    int indexCamp(const QString &nom) const;
    QVariant valor(int row, int column) const;
    QVariant valor(int row, const QString &camp) const;

    // After a write: read one row again, append a row (a new record at the end of the list,
    // whatever its order) or drop one.
    void rellegirFila(int row);
    int afegirRowid(qint64 rowid);
    void treureFila(int row);

    // Pages read from the file since the last Refresh, and whether the ordered row ids were read
    // (tests, benchmarks).
    int paginesLlegides() const { return m_paginesLlegides; }
    bool clausLlegides() const { return m_clausLlegides; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QVector<QVariantList> *pagina(int page) const;
    void llegirClaus() const;
    void llegirPrimeraPagina() const;
    int total() const { return m_total; }

    std::unique_ptr<store::Database> m_db;
    DescripcioLlistat m_descripcio;
    QString m_textCap;
    QStringList m_camps;
    int m_total = 0;                        // rows the view has been told of
    mutable QVector<qint64> m_claus;        // ordered row ids, once read
    mutable bool m_clausLlegides = false;
    mutable QVector<qint64> m_clausPrimera; // row ids of the first page, read with it
    mutable QHash<qint64, int> m_filaDeClau;
    mutable bool m_indexFet = false;
    mutable QHash<int, QVector<QVariantList>> m_pagines;
    mutable int m_paginesLlegides = 0;
};

}  // namespace registry
