#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "ranking_windows/posicions.h"
#include "store/pagedmodel.h"

namespace store {
class Database;
}

// A ranking list: one ordered query over gim read at each refresh into the paged model, the position
// text of every listed row computed once per refresh by a walk over the deciding columns, and the
// cells shown through the owner's cell function. The windows and the competition window's
// classification tab are views over it.
namespace ranking_windows {

struct DefinicioLlistat {
    // The rows in list order: a query by parts, or a whole SELECT text (the team view).
    store::PagedModel::Consulta consulta;
    // The walk's columns: selected expressions of the query by parts, or column names of the text query.
    QString campDecisiu;
    QString campRang;
    QString campQualificacio;  // "" none
    QString campNom;           // "" none
    OpcionsPosicions opcions;
};

class Llistat : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Llistat(QObject *parent = nullptr);

    // The connection the list reads through; the owner keeps it open while the list is shown.
    void setDatabase(store::Database *db);
    store::Database *database() const { return m_pagines.database(); }

    // Runs the list again: the rows, the position texts and the walked rows (for the reference).
    // Throws store::StoreError; on failure the list is empty.
    void executar(const DefinicioLlistat &d);
    // Empties the list.
    void buidar();

    // Rows listed, and the row read on the file's query (field by position in the query).
    int files() const { return int(m_textos.size()); }
    QString textPosicio(int row) const { return m_textos.value(row); }
    QVariant camp(int row, int field) const { return m_pagines.valor(row, field); }
    QVariant camp(int row, const QString &name) const { return m_pagines.valor(row, name); }
    // The walked rows (deciding value, rank, flag, name), listed rows first.
    const QVector<FilaRanquing> &recorregut() const { return m_recorregut; }
    // The first listed row whose field equals value as text (a bib, a club); -1 when none.
    int filaDe(int field, const QVariant &value) const;
    store::PagedModel &pagines() { return m_pagines; }

    // How the grid shows the list: its column count and each cell's roles.
    void setColumnes(int n);
    void setCela(std::function<QVariant(int row, int column, int role)> cela) { m_cela = std::move(cela); }
    // Asks the views to read every shown cell again (a new reference, a new view of the values).
    void redibuixar();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    store::PagedModel m_pagines;
    QStringList m_textos;
    QVector<FilaRanquing> m_recorregut;
    int m_columnes = 0;
    std::function<QVariant(int, int, int)> m_cela;
};

}  // namespace ranking_windows
