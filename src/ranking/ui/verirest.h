// VeriRest, results check: missing marks per apparatus.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "ranking/verificacio.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ranking {

// What the results check asks of the other windows.
struct HooksVerificacio {
    // Rewrites the participants' team penalties from the team penalties table.
    std::function<void()> gravarPenalitzacions;
    // Takes the competition window to a bib: at the scoring desk (desk true) or on the list with the
    // grid on the apparatus column (list column 6-11).
    std::function<void(qint64 dorsal, bool desk, int columna)> anarADorsal;
    // The results changed: the competition window's list is re-read and the ranking windows refresh.
    std::function<void()> resultatsCanviats;
};
HooksVerificacio &hooksVerificacio();

// The results check window: the whole check runs while it loads; one list per apparatus of the
// participants whose mark is missing; closing re-ranks and adds the corrections to the running
// totals of the settings store.
class VeriRest : public QDialog {
    Q_OBJECT
public:
    // caption: the competition window's command caption (its first "&" is dropped).
    explicit VeriRest(QWidget *parent, const QString &caption = QString());

    QListWidget *List[6] = {};
    QPushButton *BtSortir = nullptr;
    const ResultatVerificacio &resultat() const { return m_resultat; }

    void List_DblClick(int aparell, int fila);

protected:
    void done(int r) override;

private:
    ResultatVerificacio m_resultat;
    bool m_tancat = false;
};

}  // namespace ranking
