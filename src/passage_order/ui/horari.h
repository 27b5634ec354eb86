// Horari, schedule: start time and time per exercise of each subdivision.
#pragma once

#include <QDialog>
#include <QVector>

#include "passage_order/horari.h"
#include "store/database.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace passage_order::ui {

// The schedule of the order of passage: for each subdivision its start time and the time allowed
// per exercise, kept in the competition's Horari table. Loading brings the table in step with the
// subdivisions stored in Rot; every edit is stored as the cell is left, on the row of the
// subdivision it was typed for (found inside the write), and only in the field edited.
class Horari : public QDialog {
    Q_OBJECT
public:
    explicit Horari(QWidget *parent = nullptr);
    ~Horari() override;

    // Loads the schedule. False when Rot has no rows (there is nothing to schedule) or the file
    // cannot be opened (the user has been told).
    bool Form_Load();

    bool NoSubDivisio = false;  // a competition without subdivisions: no subdivision column

    QTableWidget *SgAuto() const { return m_sgAuto; }
    QPushButton *BtSortir() const { return m_btSortir; }
    int columnaHE() const { return NoSubDivisio ? 0 : 1; }
    int columnaHC() const { return columnaHE() + 1; }

    // Stores the value of a cell (the start time normalised). Called by the grid's editors.
    void gravarCella(int row, int column, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A cell's editor still open is stored while the window is whole.
    void done(int r) override;

    // Brings the schedule in step again and shows it as the file holds it now.
    void recarregar();

private:
    void omplir();

    store::Database m_db;
    QVector<FilaHorari> m_files;
    QTableWidget *m_sgAuto = nullptr;
    QPushButton *m_btSortir = nullptr;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr;
    class DelegatHorari *m_delegat = nullptr;
};

// Opens the schedule over the organiser, modal, when there is a schedule to keep.
void mostrarHorari(QWidget *parent);

}  // namespace passage_order::ui
