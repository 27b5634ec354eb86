// FitxesEquips, the teams of one club.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

#include "registry/equips.h"

class QTableWidget;
class QToolBar;
class QAction;

namespace store {
class Database;
}

namespace registry::ui {

// The teams of one club (FitxesEquips): a grid of the club's teams (the club's code, the default
// flag, the team's name) with an empty row at the end for a new team, and a toolbar to add a team,
// delete the selected teams and close. Every change is stored as it is made.
class FitxesEquips : public QDialog {
    Q_OBJECT

public:
    // rowidClub, when known (>= 0), is the club's record: the window then follows the code the club
    // holds at each read and write, whatever another computer changed meanwhile.
    FitxesEquips(qint32 codi, const QString &nomClub, QWidget *parent = nullptr, qint64 rowidClub = -1);
    ~FitxesEquips() override;

    QTableWidget *SgGrup = nullptr;
    QToolBar *TbGrup = nullptr;
    QAction *boto(int n) const;

    // Grid columns.
    enum { ColId = 0, ColPrefe = 1, ColEquip = 2 };

    qint32 codi() const { return m_codi; }
    // The teams shown (the new row left out).
    const QList<Equip> &equips() const { return m_equips; }

    void afegir();
    void esborrar();
    // Sets or clears the default flag of the current row.
    void Predefinit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregar();
    void celaCanviada(int fila, int columna);

    // The club's code as it stands now (read again through rowidClub); false when the club is gone.
    bool seguirClub();

    qint32 m_codi = 0;
    qint64 m_rowidClub = -1;
    std::unique_ptr<store::Database> m_db;
    QList<Equip> m_equips;
    QList<QAction *> m_botons;
    bool m_carregant = false;
};

}  // namespace registry::ui
