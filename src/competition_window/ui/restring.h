// Restring, workstation options: this computer's role, apparatus, judges, display feed.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace competition_window {

class Form2;

// The workstation options dialog "Opcions": the profile of this computer in LlistatCompe (the
// parts of the competition window it may use, the apparatus it shows, the judges whose marks its
// desk enters, its role on a local network and how it feeds the public display) and the
// competition's mobile-judging mode. Opened from the view menu, from the network toolbar (on the
// network tab) and from the tasks checklist (tasks 18-25 open it with a preset profile). OK
// stores everything and asks the competition window to re-read the profile; Cancel stores nothing.
class Restring : public QDialog {
    Q_OBJECT
public:
    // form: the competition window that asked (nullptr: no window to refresh). xarxa: open on the
    // network tab.
    explicit Restring(Form2 *form, bool xarxa = false, QWidget *parent = nullptr);

    QTabWidget *TbOpcions = nullptr;
    QPushButton *BtSortir = nullptr, *BtCancelar = nullptr, *BtDefecte = nullptr;
    // General tab.
    QCheckBox *ChCon = nullptr, *ChRes = nullptr, *ChSolicitar = nullptr, *ChPanel = nullptr, *ChExtens = nullptr,
              *ChEnviar = nullptr;
    // Rights tab: 0-6 the window's parts, 7-12 the apparatus, 13 "Ocultar Aparells"; judges: 0 all,
    // 1 D-1 validates, 2-5 D1-D4, 6-11 E1-E6.
    QCheckBox *ChGim[14] = {};
    QCheckBox *ChFun[12] = {};
    QLabel *LbUsers = nullptr, *LbApa = nullptr, *LbFun = nullptr;
    // Network tab.
    QCheckBox *ChAct = nullptr, *ChPas = nullptr;
    QRadioButton *OpXarxa[3] = {};
    QComboBox *CbRed = nullptr, *CbValidar = nullptr, *TxEquip = nullptr;
    QLabel *LbEquip = nullptr;

    void LlegirOpcions();
    void EsTotsOD1V();
    void EsDesglosFuncions();
    void EsDesglosFuncionsEnabled();
    void CompeticioAmbTablets();
    // Each time the dialog becomes active: the network lists follow the mobile mode.
    void activar();
    void BtSortir_Click();
    void BtCancelar_Click();
    void BtDefecte_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construir();
    void reglaXarxa(bool on);
    void reglaOpcio(int i);
    void reglaCbRed(int i);
    void reglaJurat(int i);
    void reglaAparell(int i);
    void preset(int tasca);
    int opcio() const;

    Form2 *m_form = nullptr;
    float m_mobilObertura = 0;
    int m_maxD = 0, m_maxE = 0;
    bool m_xarxaApagada = false;
    QString m_defecte;
    bool m_regla = false;
};

}  // namespace competition_window
