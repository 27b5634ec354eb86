#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace store {

class Database;

// A read-only table model over one SELECT of a database file, read on demand: the row count comes
// from a COUNT of the query (or, with a key column, from the ordered keys read at once), the cells a
// page of rows at a time when a view first asks for them; a bounded cache keeps the pages read. The
// lists of the program (participants, registry, rankings, drop-down lists) are views over it.
//
// The query is given as its parts so that the model can count and page it: the selected columns, the
// FROM clause (table and joins), an optional WHERE condition with its bound values, and an optional
// ORDER BY list. Column and table names come from the caller's fixed lists, never from typed text.
class PagedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Consulta {
        // A whole SELECT text of the program's own instead of the parts below (no key column then):
        // its columns are the query's own.
        QString text;
        QStringList columnes;   // selected expressions, in column order
        QString origen;         // FROM clause without the word
        QString condicio;       // WHERE condition without the word; "" for every row
        QVariantList valors;    // values bound to the condition's "?"
        QString ordre;          // ORDER BY list without the words; "" for the file's order
        // With a key column (one of `columnes`), the ordered keys are read at each refresh: rows can
        // be found by key at once and pages are read by key.
        QString columnaClau;
        // With a key column, read the keys only when they are needed: refresh() then only counts,
        // the first page is read on its own, and the ordered keys are read the first time a key, the
        // row of a key or a later page is asked for. A long list opens at the cost of a count and
        // one page.
        bool clausALaDemanda = false;
    };

    explicit PagedModel(QObject *parent = nullptr);
    ~PagedModel() override;

    // The connection the model reads through; the caller keeps it open while the model is in use.
    void setDatabase(Database *db);
    Database *database() const { return m_db; }
    void setConsulta(const Consulta &consulta);
    const Consulta &consulta() const { return m_consulta; }

    // Rows per page, and how many pages the cache keeps (the oldest read is dropped first).
    void setMidaPagina(int rows) { m_midaPagina = rows > 0 ? rows : 1; }
    int midaPagina() const { return m_midaPagina; }
    void setPaginesCache(int pages) { m_maxPagines = pages > 0 ? pages : 1; }

    // Reads the query again (count or keys) and drops the cached pages. Throws StoreError.
    void refresh();
    // Reads every row at once (a snapshot), after which the connection is no longer needed. On a
    // failure it throws StoreError and the model keeps the rows it had.
    void llegirInstantania();
    // Empties the model and forgets the connection.
    void buidar();

    QVariant valor(int row, int column) const;
    QVariant valor(int row, const QString &columna) const;
    // The column of a selected expression or field name (without regard to case); -1 when none.
    int columnaDe(const QString &columna) const;
    QStringList nomsColumnes() const { return m_noms; }
    // The key of a row and the row of a key (-1 when absent); only with a key column. A row of a
    // page read holds the key it was read with (the values shown and their key go together).
    QVariant clau(int row) const;
    int filaClau(const QVariant &key) const;
    // Pages read from the file since the last refresh (tests, benchmarks), and whether the ordered
    // keys have been read since.
    int paginesLlegides() const { return m_paginesLlegides; }
    bool clausLlegides() const { return m_clausLlegides; }

    // After the caller wrote to the file: one row read again when it is next shown, and a new key
    // put at the end of the list (whatever its order) as a new row; returns that row. Only with a
    // key column.
    void rellegirFila(int row);
    // Every row read again when it is next shown (the rows and their keys stay as read).
    void rellegirFiles();
    int afegirClau(const QVariant &key);

    // Header texts and how each column's cells are shown.
    void setCapcalera(int column, const QString &text);
    void setAlineacio(int column, Qt::Alignment alignment);
    Qt::Alignment alineacio(int column) const { return m_alineacions.value(column, Qt::AlignLeft | Qt::AlignVCenter); }
    // The text shown for a cell's value (the value as text by default).
    void setFormat(std::function<QString(int column, const QVariant &value)> format) { m_format = std::move(format); }
    // Extra roles of a cell (background, font...): called for roles other than display, alignment.
    void setRols(std::function<QVariant(int row, int column, int role)> rols) { m_rols = std::move(rols); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString select() const;
    QStringList llegirNoms() const;
    const QVector<QVariantList> *pagina(int page) const;
    QVector<QVariantList> llegirPagina(int page) const;
    void llegirClaus() const;
    void indexarClau(const QVariant &key, int row) const;
    bool ambClau() const { return !m_consulta.columnaClau.isEmpty() && m_consulta.text.isEmpty(); }

    Database *m_db = nullptr;
    Consulta m_consulta;
    QStringList m_noms;
    int m_files = 0;
    mutable QVector<QVariant> m_claus;
    mutable QHash<QString, int> m_filaDeClau;
    mutable QHash<qint64, int> m_filaDeEnter;
    mutable bool m_clausLlegides = false;
    int m_midaPagina = 128;
    int m_maxPagines = 64;
    mutable QHash<int, QVector<QVariantList>> m_pagines;
    mutable QVector<int> m_ordreLectura;
    mutable int m_paginesLlegides = 0;
    QHash<int, QString> m_capcaleres;
    QHash<int, Qt::Alignment> m_alineacions;
    std::function<QString(int, const QVariant &)> m_format;
    std::function<QVariant(int, int, int)> m_rols;
};

}  // namespace store
