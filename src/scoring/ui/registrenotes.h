// RegistreNotes, the register of entered marks.
#pragma once

#include <QAbstractTableModel>
#include <QFrame>
#include <QTableView>
#include <QVector>

namespace scoring {

class DeskEngine;

// The rows of the register of entered marks: the accepted exercises, highest register number
// first, exercises without a number after them in order of passage. Rows are read in pages as the
// grid scrolls, so a register of thousands of exercises costs one page at each refresh.
class ModelRegistre : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelRegistre(DeskEngine *desk, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Reads the first page again.
    void recarregar();
    // The highlighted row (row-change styles) and the heading of column 9 that follows it.
    void setFilaActual(int row);
    int filaActual() const { return m_actual; }
    // Toggles the mark (column 3) of a row and writes it on the exercise the register shows there,
    // found by what it shows (bib, apparatus, register number, name) inside the write. Returns 0
    // when written, 1330 when that exercise is no longer there (its bib moved or given to another
    // participant, or it was reopened or deleted: nothing written, the register is read again), -1
    // when the file could not be written (the store's description of why in causa).
    int commutarVeri(int row, QString *causa = nullptr);
    QVariant valor(int row, int column) const;
    void setCapcaleres(const QStringList &headings);

private:
    void llegir(int offset);
    DeskEngine *m_desk;
    QVector<QVariantList> m_files;  // NumCon, Subdivisio, Rotacio, Veri, Num, Nom, categoria, club, aparell, total, control
    bool m_mes = false;
    int m_actual = -1;
    QStringList m_capcaleres;
};

// SgRot and the thin panel PnRot above it. The competition window places this widget under its
// participant list and shows or hides it with its menu command.
class RegistreNotes : public QFrame {
    Q_OBJECT
public:
    explicit RegistreNotes(DeskEngine *desk, QWidget *parent = nullptr);

    QTableView *SgRot() const { return m_grid; }
    QFrame *PnRot() const { return m_panel; }
    ModelRegistre *model() const { return m_model; }

    // Loads and numbers the register (the exercises accepted while it was hidden get their numbers).
    void ActualitzarRegistreNotes();
    // Refreshes the register after an acceptance, keeping the grid on its row.
    void ActualitzarRegistreNotesDacort();
    // Column headings in the current language.
    void Strings();

signals:
    // Enter on a row opened its exercise on the strip; the window may give the focus back.
    void exerciciObert();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aplicarFila(int row);
    // Toggles the mark of a row; an exercise no longer there is said.
    void commutarVeri(int row);
    void obrirFila(int row);
    DeskEngine *m_desk;
    QFrame *m_panel;
    QTableView *m_grid;
    ModelRegistre *m_model;
};

}  // namespace scoring
