// Form31, team penalties.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

#include "store/database.h"
#include "teams/penalitzacions.h"

namespace store {
class StoreError;
}

class QAction;
class QTableWidget;
class QToolBar;

namespace teams {

// The team penalty window: every penalty of the open competition in an editable grid (number,
// club, value, description). Closing it rewrites the per-club totals in gim.PenEquip.
class Form31 : public QDialog {
    Q_OBJECT

public:
    // Grid columns.
    enum { ColNum = 0, ColClub, ColValor, ColDescripcio };

    explicit Form31(QWidget *parent = nullptr);
    ~Form31() override;

    // 1 once the penalties changed (the totals must be rewritten); 1 once penalties were changed or
    // deleted (every total is cleared first). Both 0 at loading.
    int SiHiHaCanviPen = 0;
    int SiSHaEsborrat = 0;

    // Rewrites gim.PenEquip as the two flags ask; sets ResultatsCanviats when they asked anything.
    void GravarPenalEquip();

    // Toolbar buttons 1 (new), 2 (delete) and 4 (exit).
    void novaPenalitzacio();
    void esborrarPenalitzacio();
    void sortir();

    QTableWidget *SgPen = nullptr;
    QToolBar *TbPen = nullptr;
    QAction *BtNova = nullptr;
    QAction *BtEsborrar = nullptr;
    QAction *BtSortir = nullptr;

    // The penalty counter: the number given to the last penalty.
    int comptador() const { return m_comptador; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's unloading: runs once, however the window is closed.
    void descarregar();
    void Strings();
    void omplir(int filaActual = 0, int columna = ColClub);
    void afegirFilaBuida();
    void posarFila(int row, const Penalitzacio &p);
    void cellaCanviada(int row, int column);
    // Stores the row when it has a club; false when it is not stored.
    bool desarFila(int row);
    // A write of the user's that failed: says why.
    void noDesat(const store::StoreError &e);
    // A row of the grid that holds no stored penalty yet.
    bool filaNova(int row) const;
    void filaAbandonada(int row);
    void moure(int row, int column);

    std::optional<store::Database> m_db;
    QList<Penalitzacio> m_files;  // one per stored row of the grid, in grid order
    QStringList m_clubs;
    int m_comptador = 0;
    bool m_omplint = false;
    bool m_tancat = false;
    friend class ClubDelegate;
    friend class ValorDelegate;
};

// Rewrites gim.PenEquip of the open competition without the window, as the competition window does
// when it closes: the two change flags as the caller sets them; ResultatsCanviats is set when they
// asked anything. False when the file could not be written.
bool GravarPenalEquip(int siHiHaCanviPen, int siSHaEsborrat);

}  // namespace teams
