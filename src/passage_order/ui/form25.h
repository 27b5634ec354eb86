// Form25, draw of the order of passage.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "passage_order/sorteig.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace passage_order::ui {

class Form21;
class Form28;

// Where every draw takes its random numbers: by default a source seeded from the clock before each
// pass; tests put a fixed seed in place.
std::function<FontAleatoria()> &generadorSorteig();

// The draw of the order of passage: the subdivision count, the grouping (by team, category or
// group) with the order of the groups (random, ascending, descending or predefined) and whole
// groups per subdivision; a summary of the plan; the draw empties the organiser and fills it
// through its own operations, then asks it to offer the automatic completion.
class Form25 : public QDialog {
    Q_OBJECT
public:
    explicit Form25(Form21 &organitzador, QWidget *parent = nullptr);
    ~Form25() override;

    void Form_Load();
    // The warnings once, then the plan.
    void Form_Activate();
    // Plans the draw with the options shown (PlanificarSorteig); writes the summary.
    PlaSorteig PlanificarSorteig();
    void BtAcord_Click();
    void BtOrdreSele_Click();
    void OpSorteig_Click(int index);
    void ChExacte_Click();

    QComboBox *CbSub() const { return m_cbSub; }
    QComboBox *CbGrup() const { return m_cbGrup; }
    QRadioButton *OpSorteig(int i) const { return m_opSorteig[i]; }
    QRadioButton *OpOrdre(int i) const { return m_opOrdre[i]; }
    QCheckBox *ChExacte() const { return m_chExacte; }
    QPushButton *BtOrdreSele() const { return m_btOrdreSele; }
    QPushButton *BtTest() const { return m_btTest; }
    QPushButton *BtAcord() const { return m_btAcord; }
    QPushButton *BtAnular() const { return m_btAnular; }
    QLabel *TxPanel() const { return m_txPanel; }
    Form28 *form28() const { return m_form28.get(); }

    QString AvisosSorteig;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Agrupament agrupament() const;
    OpcionsSorteig opcions() const;
    void posarValor(QComboBox *combo, int valor);
    void descarregarForm28();
    void netejarOrdre();

    Form21 &m_org;
    std::unique_ptr<Form28> m_form28;
    QComboBox *m_cbSub = nullptr, *m_cbGrup = nullptr;
    QRadioButton *m_opSorteig[4] = {};
    QRadioButton *m_opOrdre[3] = {};
    QButtonGroup *m_grupOrdre = nullptr;
    QCheckBox *m_chExacte = nullptr;
    QPushButton *m_btOrdreSele = nullptr, *m_btTest = nullptr, *m_btAcord = nullptr, *m_btAnular = nullptr;
    QLabel *m_label1 = nullptr, *m_lbClas = nullptr, *m_lbAgrupa = nullptr, *m_lbTxGrup = nullptr;
    QLabel *m_txPanel = nullptr;
    bool m_activat = false;
};

// Opens the draw over the organiser, modal.
void mostrarSorteig(Form21 &organitzador);

}  // namespace passage_order::ui
