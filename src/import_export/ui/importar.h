// Importar, the import of participants from another file, and ImportarBus, its registry-candidate chooser.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "import_export/font.h"
#include "import_export/importacio.h"
#include "import_export/mapeig.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace import_export::ui {

// The chooser among registry candidates (ImportarBus): the imported row beside the registry
// gymnasts that may be her, and eight ways to inscribe her. Its texts are fixed; its only way out
// is its button.
class ImportarBus : public QDialog {
    Q_OBJECT
public:
    explicit ImportarBus(QWidget *parent = nullptr);

    QLabel *LbEti = nullptr, *LbInscrita = nullptr, *LbBus = nullptr, *LbLlistat = nullptr;
    QListWidget *LsGim = nullptr;
    QRadioButton *OpBus[8] = {};
    QCheckBox *ChBus = nullptr;
    QPushButton *BtAceptar = nullptr;

    // Shows the state, runs modal, and leaves the user's choice in it.
    void triar(EstatTriador &estat, const QStringList &candidats, const QString &etiqueta);
    void reject() override;  // no way out but the button

private:
    void mostrarEstat(const EstatTriador &e);
    EstatTriador m_estat;
};

// What the import needs of the competition window when the run ends: the list order chosen (0 bib,
// 1 name, 2 team, 3 category) pressed on its toolbar, every participant renumbered in that order,
// and its list refreshed.
using RenumerarCompeticio = std::function<void(int opcioOrdre)>;

// The import window (Importar): the source file, its table and the column of each kind of data,
// then the import of its rows into the open competition.
class Importar : public QDialog {
    Q_OBJECT
public:
    explicit Importar(RenumerarCompeticio renumerar, QWidget *parent = nullptr);
    ~Importar() override;

    QLabel *LbFitxer = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LbTaula = nullptr;
    QComboBox *CbTaula = nullptr;
    QLabel *LbCamp[NombreSlots] = {};
    QComboBox *CbCamp[NombreSlots] = {};
    QRadioButton *OpOrdre[4] = {};
    QPushButton *BtImportar = nullptr, *BtOpcions = nullptr, *BtExaminar = nullptr, *BtSortir = nullptr;

    void TancarBaseDades();
    void OBRIRCOMPETICIO();
    void CbTaula_Click();
    void BtImportar_Click();
    void BtOpcions_Click();
    // The window comes to the front again (when it is shown, and when a window of the program
    // opened over it closes): the focus goes to the browse button while no table is chosen, else
    // to the import button when it can import, else to the table list.
    void activar();

protected:
    void done(int r) override;
    void showEvent(QShowEvent *event) override;

private:
    void omplirCaixa(int i, const CaixaMapeig &c);
    void buidarCaixes();
    RenumerarCompeticio m_renumerar;
    std::unique_ptr<FontImportacio> m_font;
    bool m_receptaActiva = true;
    QString m_carpeta;
};

// Opens the import window, modal, over parent.
void mostrarImportar(QWidget *parent, const RenumerarCompeticio &renumerar);

}  // namespace import_export::ui
