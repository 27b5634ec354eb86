// Form5, new-competition wizard.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVector>

#include "shell/desarcompeticio.h"
#include "shell/ui/mdiform1.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace shell {

class Form20;

// Sets the main window's entries for the new-competition wizard and the competition details
// window (hooks().mostrarNovaCompeticio, hooks().mostrarDadesCompeticio) when they are empty.
void installCompetitionWindows();

// The new-competition wizard: the competition's name, place and dates; the file it is saved to or
// the competition it copies; its classification options; its judges panels; and what follows its
// creation. Finish creates the file (DESARCOMPETICIO). While the wizard is open the program is in
// copy mode (ModeCopia 1: the open dialog hands a chosen file to the wizard) and the title of the
// open competition is put aside.
class Form5 : public QDialog {
    Q_OBJECT

public:
    explicit Form5(QWidget *parent = nullptr);
    ~Form5() override;

    // The full path of the competition to copy; "" creates from the template.
    QString DireTxRelacio;

    // Creates or copies the file from the wizard's choices and makes it the open file. False when
    // the creation failed (the user has been told; the wizard stays open and nothing changed).
    bool DESARCOMPETICIO();

    // The page shown (0-4).
    int pagina() const;
    bool modeCopia() const { return !DireTxRelacio.isEmpty(); }

    // ---- What the user does ------------------------------------------------------------------
    void seguent();   // Next (Finish on the last page)
    void anterior();  // Back
    void cancelar();
    // The target button: the save dialog and the checks.
    void triarDesti();
    // The checks on a chosen target; true when it is taken into TxUbicacio.
    bool acceptarDesti(const QString &path);
    void esborrarDesti();
    // The copy-source button: the main window's open dialog in copy mode.
    void triarOrigen();
    // A copy source accepted by the open dialog.
    void setOrigen(const MDIForm1::FitxerTriat &f);
    void esborrarOrigen();
    // The copy options button.
    void mostrarOpcionsCopia();

    // The choices of the classification and judges pages.
    OpcionsNovaCompeticio opcions() const;
    // The choices of the copy options dialog.
    Form20 *form20() const { return m_form20; }

    // ---- Controls ----------------------------------------------------------------------------
    QLabel *LbSig() const { return m_lbSig; }
    QPushButton *BtOpcions() const { return m_btOpcions; }
    QPushButton *BtAceptar() const { return m_btAceptar; }
    QPushButton *BtCancelar() const { return m_btCancelar; }
    QLineEdit *TxTitol() const { return m_txTitol; }
    QLineEdit *TxPave() const { return m_txPave; }
    QLineEdit *TxDate() const { return m_txDate; }
    QLineEdit *TxUbicacio() const { return m_txUbicacio; }
    QPushButton *BtUbicacio() const { return m_btUbicacio; }
    QPushButton *BtBorrarU() const { return m_btBorrarU; }
    QLineEdit *TxRelacio() const { return m_txRelacio; }
    QPushButton *BtBuscar() const { return m_btBuscar; }
    QPushButton *BtBorrar() const { return m_btBorrar; }
    QPushButton *BtRelacio() const { return m_btRelacio; }
    QCheckBox *ChCate() const { return m_chCate; }
    QCheckBox *ChDesempat() const { return m_chDesempat; }
    QCheckBox *ChDeduccio() const { return m_chDeduccio; }
    QCheckBox *ChSelNotesIndividual() const { return m_chSelNotesIndividual; }
    QComboBox *CbNotesIndividual() const { return m_cbNotesIndividual; }
    QComboBox *CbD() const { return m_cbD; }
    QComboBox *CbE() const { return m_cbE; }
    QComboBox *CbA() const { return m_cbA; }
    QComboBox *CbEquip(int i) const { return m_cbEquip.value(i); }
    QCheckBox *ChSelNotesEquip() const { return m_chSelNotesEquip; }
    QComboBox *CbNotesEquip() const { return m_cbNotesEquip; }
    QComboBox *CbExp() const { return m_cbExp; }
    QComboBox *CbJut() const { return m_cbJut; }
    QCheckBox *ChTem(int i) const { return m_chTem.value(i); }
    QRadioButton *OpFi(int i) const { return m_opFi.value(i); }

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearControls();
    void Strings();
    void carregarValors();
    void mostrarPagina(int p);
    void posarTeclesBotons();
    void actualitzarSeguent();
    void canviTitol();
    void canviEquip(int index);
    void omplir(QComboBox *cb, int de, int a, int mostrar);
    static int valor(const QComboBox *cb);
    void descarregar();
    QString carpetaInicial() const;

    QString m_titolDesat;
    bool m_omplint = false;
    bool m_descarregat = false;
    ValorsPlantilla m_plantilla;
    Form20 *m_form20 = nullptr;

    QLabel *m_lbSig = nullptr;
    QStackedWidget *m_pagines = nullptr;
    QPushButton *m_btOpcions = nullptr;
    QPushButton *m_btAceptar = nullptr;
    QPushButton *m_btCancelar = nullptr;

    QLabel *m_lbCom = nullptr, *m_lbLloc = nullptr, *m_lbDat = nullptr;
    QLineEdit *m_txTitol = nullptr, *m_txPave = nullptr, *m_txDate = nullptr;

    QLabel *m_lbUbicacio = nullptr, *m_lbCop = nullptr;
    QLineEdit *m_txUbicacio = nullptr, *m_txRelacio = nullptr;
    QPushButton *m_btUbicacio = nullptr, *m_btBorrarU = nullptr;
    QPushButton *m_btBuscar = nullptr, *m_btBorrar = nullptr, *m_btRelacio = nullptr;

    QLabel *m_lbGeneral = nullptr, *m_lbIndi = nullptr, *m_lbEquip = nullptr;
    QCheckBox *m_chCate = nullptr, *m_chDesempat = nullptr, *m_chDeduccio = nullptr;
    QCheckBox *m_chSelNotesIndividual = nullptr;
    QComboBox *m_cbNotesIndividual = nullptr;
    QLabel *m_lbD = nullptr, *m_lbE = nullptr, *m_lbA = nullptr;
    QComboBox *m_cbD = nullptr, *m_cbE = nullptr, *m_cbA = nullptr;
    QVector<QComboBox *> m_cbEquip;
    QLabel *m_lbNumEquip = nullptr, *m_lbNumCon = nullptr, *m_lbNumNotes = nullptr;
    QCheckBox *m_chSelNotesEquip = nullptr;
    QComboBox *m_cbNotesEquip = nullptr;

    QLabel *m_lbExp = nullptr, *m_lbJut = nullptr;
    QComboBox *m_cbExp = nullptr, *m_cbJut = nullptr;
    QVector<QCheckBox *> m_chTem;

    QButtonGroup *m_grupFi = nullptr;
    QVector<QRadioButton *> m_opFi;
};

}  // namespace shell
