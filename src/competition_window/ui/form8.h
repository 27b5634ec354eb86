// Form8, which optional columns the participant list shows.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace competition_window {

// The list columns dialog: which optional columns of the participant list are shown (category,
// birth date, team, group, the six apparatus and the total). One box per column, each stored
// under its key of LlistatCompe as "1" or "0"; a missing key leaves its box as designed. The
// dialog is loaded once and kept hidden between uses: OK and Cancel only hide it.
class Form8 : public QDialog {
    Q_OBJECT
public:
    explicit Form8(QWidget *parent = nullptr, const QString &caption = QString());

    static constexpr int NumCaselles = 11;
    // The settings key of box k (ColCat ... ColTot); box k governs list column k + 2.
    static QString clau(int k);

    QCheckBox *ChGim[NumCaselles] = {};
    QPushButton *BtSortir = nullptr, *BtCancelar = nullptr, *BtDefecte = nullptr;

    // Sets each box from its stored key (an empty or missing key leaves the box as it is).
    void LlegirColumnes();
    // OK: stores the eleven keys and hides the dialog.
    void BtSortir_Click();
    // Cancel: back to the stored values, hidden.
    void BtCancelar_Click();
    // Defaults: every box ticked except the birth date and the group (nothing stored).
    void BtDefecte_Click();

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_obertura[NumCaselles] = {};
};

}  // namespace competition_window
