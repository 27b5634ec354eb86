// Form9, selection by criterion.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace ranking {

// Rebuilds the selection by criterion from the program-wide state (CampCriteri, OperadorCriteri,
// ValorCriteri, ClausulaOrdreGim) on the open file: FilesSeleccio, ClausSeleccio,
// NumFilesSeleccio and PosicioSeleccio (0). Throws store::StoreError, the selection left as it was.
void SeleccionarCriteri();

// The selection-by-criterion dialog: a column of the participants list, an operator and a value.
// OK leaves the criterion in the state with CriteriAplicat = 1 (a selection the file does not let
// be read is said, and the dialog stays open with the criterion and selection in force as they
// were), Deselect clears it (CriteriAplicat = 1), Cancel leaves it as it was.
class Form9 : public QDialog {
    Q_OBJECT
public:
    // caption: the competition window's command caption (its first "&" is dropped).
    explicit Form9(QWidget *parent, const QString &caption = QString());

    QComboBox *CbCamp = nullptr;
    QComboBox *CbOpera = nullptr;
    QComboBox *CbCate = nullptr;
    QLineEdit *TxResultat = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPushButton *BtAcord = nullptr, *BtAnular = nullptr, *BtDessel = nullptr;

    void BtAcord_Click();
    void BtAnular_Click();
    void BtDessel_Click();

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OmplirColumnes();
    void CanviarColumna();
    void OmplirValors(int codi);
    void EntradaValor();
    void RecuperarValor();
    void sortirText();
    int codiActual() const;

    int m_operadorInicial = 0;
    QString m_campInicial;
    bool m_omplint = false;
};

}  // namespace ranking
