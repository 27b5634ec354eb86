// Form28, predefined order of a grouped draw.
#pragma once

#include <QDialog>
#include <QStringList>

#include "passage_order/sorteig.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace passage_order::ui {

// The predefined order of a grouped draw: the clubs, categories or groups of the competition on the
// left, moved in the wanted order into the list on the right. The draw places the groups in the
// order of the right-hand list and leaves out the others. "D'acord" only hides the window (accepted),
// so the lists stay as they are for the next look; closing it from its frame drops the order chosen.
class Form28 : public QDialog {
    Q_OBJECT
public:
    Form28(Agrupament agrupament, const QString &titol, QWidget *parent = nullptr);

    // The groups chosen, in order (LsImSeleccio).
    QStringList seleccio() const;

    QListWidget *LsImLlistat() const { return m_llistat; }
    QListWidget *LsImSeleccio() const { return m_seleccio; }
    QPushButton *BtDeLlistat() const { return m_btDeLlistat; }
    QPushButton *BtDeSeleccio() const { return m_btDeSeleccio; }
    QPushButton *BtImSortir() const { return m_btSortir; }

    void BtDeLlistat_Click();
    void BtDeSeleccio_Click();
    void BtImSortir_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moure(QListWidget *de, QListWidget *a);

    Agrupament m_agrupament;
    QListWidget *m_llistat = nullptr, *m_seleccio = nullptr;
    QPushButton *m_btDeLlistat = nullptr, *m_btDeSeleccio = nullptr, *m_btSortir = nullptr;
    QLabel *m_lbLlistat = nullptr, *m_lbSeleccio = nullptr;
};

}  // namespace passage_order::ui
