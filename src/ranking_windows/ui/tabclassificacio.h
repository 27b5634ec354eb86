#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ranking_windows/llistat.h"

class QAction;
class QComboBox;
class QLabel;
class QTableView;

namespace store {
class Database;
}

namespace ranking_windows::ui {

// The competition window's classification tab: a compact ranking of the category chosen in the
// tab's own box, all-around, per team or per apparatus, for individuals or groups; rebuilt on every
// view change, category change and accepted exercise, and moved to the row just scored.
class TabClassificacio : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAction *botons[10] = {};  // TbClas buttons 1-9 (1-8 one pressed group, 9 individuals/groups)
        QComboBox *categoria = nullptr;  // CbCateg
        QTableView *grid = nullptr;      // SgClas
        QLabel *captio = nullptr;        // LbCom(0)
        // The participant selected in the competition window's list: its bib and its club.
        std::function<QVariant()> dorsalSeleccionat;
        std::function<QString()> clubSeleccionat;
        // Focus back to the participant list / the bib box; the bib box alone.
        std::function<void()> focusLlista;
        std::function<void()> focusNumero;
        // The competition window's connection (the open file).
        std::function<store::Database *()> baseDades;
    };
    TabClassificacio(const Controls &controls, QObject *parent = nullptr);

    // A TbClas button (1-9).
    void TbClas_ButtonClick(int b);
    // The category box's click: the pressed view again.
    void CbCateg_Click();
    void ACTUALITZARLLISTATSCOMPETICIONS();
    // Moves the grid to the row of the participant (or its team) just scored; the last row when
    // it is not listed.
    void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QVariant &dorsal, const QString &club);

    bool ConjuntsClas = false;
    int botoPremut() const;
    Llistat &llistat() { return m_llistat; }
    QString textCela(int row, int column) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Controls c;
    Llistat m_llistat;
    int m_vista = 1;
};

}  // namespace ranking_windows::ui
