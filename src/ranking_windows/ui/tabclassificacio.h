#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ranking_windows/llistat.h"
#include "ranking_windows/ui/procediments.h"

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
class TabClassificacio : public QObject, public PestanyaClassificacio {
    Q_OBJECT
public:
    using Controls = ControlsTabClassificacio;
    TabClassificacio(const Controls &controls, QObject *parent = nullptr);

    // A TbClas button (1-9).
    void TbClas_ButtonClick(int b) override;
    // The category box's click: the pressed view again.
    void CbCateg_Click() override;
    void ACTUALITZARLLISTATSCOMPETICIONS();
    // Moves the grid to the row of the participant (or its team) just scored; the last row when
    // it is not listed.
    void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QVariant &dorsal, const QString &club) override;

    bool ConjuntsClas = false;
    int botoPremut() const override;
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
