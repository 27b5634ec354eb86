#pragma once

#include <QDialog>

#include "printing/job.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QLabel;

namespace printing::ui {

// The print dialog. This build offers the competition lists tab with the team penalties list,
// and the printer tab: the installed printers and a PDF file. The print button runs the print
// job on the chosen printer, or writes the PDF file the user names.
class Form19 : public QDialog {
    Q_OBJECT

public:
    explicit Form19(QWidget *parent = nullptr);

    // Fills the format boxes from format.mdb and the printers, and sets the captions.
    void carregar();
    // The print job of the visible tab; reports a failure or an empty list to the user.
    ResultatImpressio BtImprimir_Click();

    // Entry of the printer list that writes a PDF file.
    static QString textFitxerPdf(int idioma);

    QTabWidget *TbImprimir = nullptr;
    QRadioButton *OpComPenal = nullptr;
    QComboBox *CbOrdreCom = nullptr;
    QComboBox *SdFormatCom = nullptr;
    QComboBox *SdFormatCom0 = nullptr;
    QComboBox *SdFormatCom2 = nullptr;
    QComboBox *CbImpresora = nullptr;
    QCheckBox *ChFitxersSeparats = nullptr;
    QLineEdit *TxCopia = nullptr;
    QCheckBox *ChCentrar = nullptr;
    QPushButton *BtImprimir = nullptr;
    QPushButton *BtAnular = nullptr;

private:
    void Strings();
    void omplirFormats(QComboBox *box, const QString &table, int classe, int none);
    bool esPdf() const;
    QLabel *m_lbOrdre = nullptr;
    QLabel *m_lbFormat = nullptr;
    QLabel *m_lbFormat0 = nullptr;
    QLabel *m_lbFormat2 = nullptr;
    QLabel *m_lbCopia = nullptr;
    QLabel *m_lbImpresora = nullptr;
};

// Opens the print dialog, modal, over parent.
void mostrarImpressio(QWidget *parent);

}  // namespace printing::ui
