#pragma once

#include <QFont>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "store/pagedmodel.h"

namespace store {
class Database;
}

namespace competition_window {

// The participant list's data control DtGim as a table model over gim: 18 columns by index
// (0 Cognoms, 1 Dorsal, 2 Categoria, 3 Dataneix, 4 Club, 5 Grup, 6-11 the apparatus marks, 12
// Total, 13 Licencia, 14 Fed, 15 NoEquip, 16 Institucio, 17 Conjunt), one row per participant
// with a name, in the list order.
//
// Refresh() reads only the ordered bibs; the cells are read a page of rows at a time when the
// view first asks for them (the program's paged model), so that a long list opens at once. The
// connection to the file stays open while the model has a database (as the data control's did); no
// read transaction is kept between reads.
class GimModel : public store::PagedModel {
    Q_OBJECT
public:
    static constexpr int NumColumnes = 18;
    static constexpr int MidaPagina = 128;

    explicit GimModel(QObject *parent = nullptr);
    ~GimModel() override;

    // The field bound to list column c (0-17).
    static QString campColumna(int c);
    // True when clause is an ORDER BY list over the list's fields only ("Categoria,Club asc").
    static bool clausulaValida(const QString &clause);

    QString DatabaseName;
    QString Connect;
    // The list order (the ORDER BY clause without its words). A clause naming anything but the
    // list's fields is replaced by "Cognoms asc".
    void setOrdre(const QString &clause);
    QString ordre() const { return m_ordre; }
    // The record source text the list is read with.
    QString RecordSource() const;

    // Reads the list again. Throws store::StoreError when the file cannot be read.
    void Refresh();
    // What changed in the file's list since the list read it, by another computer or another
    // connection of this program:
    //  - Cap: nobody else wrote to the file since (nothing is read: an idle list costs nothing);
    //  - Celles: the rows are the ones read (same participants, bibs and order), but what they show
    //    may have changed (a name, club, category, mark...): the cells are read again when next
    //    shown, the rows and the current cell staying where they are;
    //  - Files: a participant deleted or added, a bib changed or given to another participant, or
    //    the order changed: the caller reads the list again (Refresh()).
    // Throws store::StoreError when the file cannot be read.
    enum class Canvi { Cap, Celles, Files };
    Canvi canviAlFitxer();
    // How many times the list's rows (bibs and keys in order) were read from the file (benchmarks,
    // tests).
    int lecturesLlista() const { return m_lecturesLlista; }
    // The row of the participant with a key (gim.IdGim) as the file holds her now; -1 when none.
    int filaClauGim(qint64 clau);
    // Closes the connection and empties the list.
    void tancar();

    int dorsal(int row) const;
    // The row holding a bib; -1 when none.
    int filaDorsal(qint64 dorsal) const;
    // The key (gim.IdGim) of the participant of a row, read with the row's cells; 0 for the new row.
    qint64 clauGim(int row) const;
    using store::PagedModel::valor;
    QString text(int row, int column) const;

    void setCaption(int column, const QString &caption);
    void setAlineacio(int column, Qt::Alignment alignment);
    // The list column of a gim field; -1 when the list has none.
    static int columnaDeCamp(const QString &camp);
    // The participants the selection by criterion holds, by their keys (so a renumbering or a bib
    // swap, here or on another computer, never moves a mark to someone else), and the list column
    // of the field it tests (-1 none: the field is not listed). A selected row shows grey with its
    // name, bib and total in bold and its cell of that column in red; that column's header is shown
    // in the selection style.
    void setSeleccio(const QVector<qint64> &claus, int columna);
    int columnaCriteri() const { return m_columnaCriteri; }
    bool seleccionada(int row) const;
    // The first row after `row` (step 1) or before it (step -1) of a participant the selection holds,
    // in the list's order and going on at the other end; `row` itself when it is the only one, -1
    // when the list holds none.
    int filaSeleccionada(int row, int step) const;

    // Editing. While editing is on, cells 0-12 of the participants' rows are editable (the
    // total is recomputed, never typed); a changed cell goes to canviCella, which applies the
    // list's rules and returns true when it stored the value.
    void setEditable(bool on) { m_editable = on; }
    bool editable() const { return m_editable; }
    std::function<bool(int row, int column, const QVariant &value)> canviCella;

    // The empty row after the last participant, open while a participant is being added: only
    // its name cell takes text. Refresh() closes it.
    void obrirFilaNova();
    void tancarFilaNova();
    bool filaNovaOberta() const { return m_filaNova; }
    bool esFilaNova(int row) const { return m_filaNova && row == participants(); }
    // The participants listed (the rows without the new row).
    int participants() const { return store::PagedModel::rowCount(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The 18 list columns (the key read with each row is not one of them).
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool m_editable = false;
    QSet<qint64> m_seleccio;
    bool m_filaNova = false;
    std::unique_ptr<store::Database> m_db;
    // The participants as Refresh() read them: bib and key of each, in the list's order.
    QVector<QPair<qint64, qint64>> m_llegida;
    // The file's data version (SQLite's) at that reading.
    qint64 m_versio = -1;
    int m_lecturesLlista = 0;
    QVector<QPair<qint64, qint64>> llegirLlista();
    QString m_ordre = QStringLiteral("Cognoms asc");
    int m_columnaCriteri = -1;
};

}  // namespace competition_window
