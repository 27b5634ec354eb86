// Form21, order-of-passage organiser.
#pragma once

#include <QDialog>
#include <QHash>

#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"
#include "passage_order/ui/hooks.h"
#include "store/database.h"

class QAction;
class QKeyEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class QToolBar;
class QWidget;

namespace passage_order::ui {

// The order-of-passage organiser: the whole order of passage of the open competition in one grid,
// by subdivision, where competitors are added by bib (each addition takes the competitor's next
// apparatus), headers of subdivisions are inserted and deleted and rows are moved to another
// apparatus. Nothing reaches Rot until the grid is saved (Gravar, Control, or the question asked
// when the window closes). Closing checks the stored order and shows the check when something is
// wrong, then hands the exercise in progress back to the competition window.
class Form21 : public QDialog {
    Q_OBJECT
public:
    explicit Form21(QWidget *parent = nullptr, HooksOrganitzador hooks = passage_order::ui::hooks());
    ~Form21() override;

    // Opening: captions, the combination setting, the subdivision list and the grid. False when
    // the competition file cannot be opened (the user has been told).
    bool Form_Load();
    // Every activation: the request left by the draw or the check, then the current row selected.
    void Form_Activate();

    // ---- Commands ---------------------------------------------------------------------------
    // Toolbar buttons: 1 save, 2 clear, 3 delete, 5 automatic, 7 draw, 8 schedule, 9 check,
    // 11 close.
    void StFormat_ButtonClick(int button);
    // The bib box's buttons: 1 add the competitor typed, 3 search for it.
    void BtNum_ButtonClick(int button);
    // The entry chosen in the subdivision list: a subdivision not in the grid gets its header; one
    // the grid holds makes its last row current, so that the next competitor inserted goes at the
    // end of that subdivision.
    void CbSub_Click();
    // Moves the clicked row to the apparatus of the clicked column, or takes its bib.
    void GdRot_Click(int row, int column);
    // The combination boxes (0 by two, 1 by four) toggled.
    void ChCom_Click(int index);

    // ---- Procedures the other tools use -------------------------------------------------------
    void OmplirSubdivisions();
    void CarregarOrdrePas();
    // Saves the grid (with the questions about results). False when nothing was written.
    bool GravarOrdrePas();
    // Saves, reloads and returns to the same place.
    void gravarIRecarregar();
    // Chooses AparellSeguent for the competitor in the bib box.
    void BuscarGimnasta();
    void CambiarRotacio();
    void EsborrarSubdivisio();
    void EsborrarElement();

    // ---- Window state ----------------------------------------------------------------------------
    int ControlGravar = 0;       // 1 while the grid holds changes not saved
    int AutomaticPendent = 0;    // 1 when the completion offered after a draw was declined
    bool ModeAutomatic = false;  // the automatic completion is running (no-apparatus message silent)
    int AparellSeguent = 0;
    int NumGimnasta = 0;
    QString CategoriaGimnasta;
    bool ConjuntGimnasta = false;

    ModelOrdrePas &model() { return m_model; }
    store::Database &db() { return m_db; }
    int combinacio() const;

    // ---- Controls ----------------------------------------------------------------------------------
    QLineEdit *TxNum() const { return m_txNum; }
    QComboBox *CbSub() const { return m_cbSub; }
    QTableView *GdRot() const { return m_gdRot; }
    QCheckBox *ChCom(int i) const { return m_chCom[i]; }
    QToolBar *StFormat() const { return m_stFormat; }
    QAction *boto(int button) const;
    QAction *BtNum(int button) const { return button == 1 ? m_btNum[0] : m_btNum[1]; }
    QWidget *Panel3D2() const { return m_panel; }
    QProgressBar *PnCent() const { return m_pnCent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Strings();
    bool teclaTxNum(QKeyEvent *e);
    bool teclaGdRot(QKeyEvent *e);
    void crearControls();
    void amplades();
    void seleccionarFilaActual();
    void recarregar();
    void afegirEntrada(int n);
    // The list's entries of the subdivisions the grid holds, after the new ones, made again.
    void entradesALaGraella();
    void seleccionarPrimeraEntrada();
    void focusTxNum();
    void Form_Unload();
    void errorBaseDades(const store::StoreError &e);
    OpcionsOrganitzador opcions() const;

    HooksOrganitzador m_hooks;
    ModelOrdrePas m_model;
    store::Database m_db;
    bool m_tancat = false;
    bool m_omplintLlista = false;

    QToolBar *m_stFormat = nullptr;
    QLineEdit *m_txNum = nullptr;
    QComboBox *m_cbSub = nullptr;
    QTableView *m_gdRot = nullptr;
    QWidget *m_panel = nullptr;
    QProgressBar *m_pnCent = nullptr;
    QCheckBox *m_chCom[2] = {};
    QLabel *m_lab4 = nullptr, *m_lab5 = nullptr, *m_lab6 = nullptr;
    QAction *m_btNum[2] = {};
    QHash<int, QAction *> m_botons;
};

}  // namespace passage_order::ui
