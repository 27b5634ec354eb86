// Exportar, export to a workbook or a database copy.
#pragma once

#include <QDialog>

#include "common/replacefile.h"
#include "import_export/exportacio.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace import_export::ui {

// The export window Exportar: the lists and rankings of the open competition or query file to a
// spreadsheet workbook or to a database copy with names in the current language.
class Exportar : public QDialog {
    Q_OBJECT
public:
    explicit Exportar(QWidget *parent = nullptr);

    QToolButton *TbClasCon = nullptr;
    QLabel *LbClas = nullptr;
    QLabel *Label1[2] = {};
    QCheckBox *ChExel[NombreFulls] = {};
    QCheckBox *ChCat = nullptr;
    QCheckBox *ChOrdre = nullptr;
    QPushButton *BtExel = nullptr;
    QPushButton *BtAcces = nullptr;
    QPushButton *BtSortir = nullptr;
    QProgressBar *PbExcel = nullptr;
    bool ConjuntsExport = false;

    void BtExel_Click();
    void BtAcces_Click();

private:
    void escriureLbClas();
    void caixesCanviades();
    void mostrarBotons(bool botons);
    QString titolControl() const;
    // Says why a save failed; true when the user asks to retry (offered only where it can help).
    bool tornarAProvar(common::ReplaceFailure causa);
    // False, once the user is told, when the existing file at cami is one of the program's files
    // (never replaced by an export).
    bool potSubstituir(const QString &cami);
    std::array<bool, NombreFulls> caixes() const;
};

// Opens the export window, modal, over parent.
void mostrarExportar(QWidget *parent);

}  // namespace import_export::ui
