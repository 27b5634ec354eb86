#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "registry/llistats.h"
#include "store/pagedmodel.h"

namespace store {
class Database;
}

namespace registry {

// The rows of one registry list (the grid's data control): one column per column the list reads, in
// the table's order, then the row id; one row per record in the list's order. It is the program's
// paged model over the list's query, keyed by row id and reading the keys only when needed, so a
// long list opens at the cost of a count and one page. The model keeps its own connection to the
// file while it is open.
class LlistatModel : public store::PagedModel {
    Q_OBJECT
public:
    explicit LlistatModel(QObject *parent = nullptr);
    ~LlistatModel() override;

    // Opens the file the lists are read from (the connect text is accepted as the files take it)
    // and makes sure the lists' indexes are there. Throws store::StoreError.
    void obrir(const QString &path, const QString &connect = QString());
    void tancar();
    bool obert() const { return m_db != nullptr; }
    store::Database &database() const { return *m_db; }

    // The list the model shows; Refresh() reads it (throws store::StoreError).
    void setDescripcio(const DescripcioLlistat &d, const QString &textCap);
    const DescripcioLlistat &descripcio() const { return m_descripcio; }
    QString textCap() const { return m_textCap; }
    void Refresh();
    // Empties the list (no kind shown); the connection stays.
    void buidarLlista();

    qint64 rowid(int row) const;
    int filaDeRowid(qint64 rowid) const;
    // The list's columns (the row id, last, left out).
    QStringList camps() const { return m_camps; }
    int indexCamp(const QString &nom) const { return columnaDe(nom); }
    using store::PagedModel::valor;

    // A new record at the end of the list, whatever its order; returns its row.
    int afegirRowid(qint64 rowid) { return afegirClau(rowid); }

private:
    std::unique_ptr<store::Database> m_db;
    DescripcioLlistat m_descripcio;
    QString m_textCap;
    QStringList m_camps;
};

}  // namespace registry
