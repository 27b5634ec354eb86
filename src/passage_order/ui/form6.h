// Form6, consistency check of the order of passage.
#pragma once

#include <QDialog>

#include "passage_order/control.h"

class QListWidget;
class QPushButton;

namespace passage_order::ui {

// The consistency check of the order of passage: runs the check of the open competition when it is
// made (repairing doubled exercises at once) and lists the competitors missing from the order, the
// apparatus missing for a competitor and the doubles. A deletion leaves AccioOrganitzador 2 for the
// organiser, which then reloads its grid. The organiser shows it from its Control command, and
// makes it without showing it when it closes, showing it only when a list reports a problem.
class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(const QString &captioOrganitzador, QWidget *parent = nullptr);

    // True when a list does not begin with its all-clear line in the current language.
    bool teProblemes() const;
    const ResultatControl &resultat() const { return m_resultat; }

    QListWidget *List1() const { return m_list[0]; }
    QListWidget *List2() const { return m_list[1]; }
    QListWidget *List3() const { return m_list[2]; }
    QPushButton *BtSortir() const { return m_btSortir; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load(const QString &captioOrganitzador);
    QListWidget *m_list[3] = {};
    QPushButton *m_btSortir = nullptr;
    ResultatControl m_resultat;
    bool m_fallat = false;
};

}  // namespace passage_order::ui
