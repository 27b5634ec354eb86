// RestringPanel, display layout editor.
#pragma once

#include <QDialog>
#include <QVector>

#include <functional>

#include "display/ordres.h"
#include "display_editor/taules.h"
#include "display_editor/ui/graelladisseny.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace store {
class Database;
}

namespace display_editor::ui {

// The display layout editor: shown modal over the public display, it edits the layer the display
// shows (score screen, ranking pages or countdown) and the display's settings, saves them into the
// display resources file and has the display apply them.
class RestringPanel : public QDialog {
    Q_OBJECT
public:
    explicit RestringPanel(QWidget *parent = nullptr);

    // The layer this window edits (the one the display showed when it opened).
    display::Capa capa() const { return m_capa; }

    // Score screen.
    void OMPLIRGRAELLANOTES();
    void REOMPLIRGRAELLANOTES();
    bool GUARDARIAPLICAR();
    void BtAplicar_Click();
    // Ranking pages.
    void OMPLIRGRAELLALLISTATS();
    void REOMPLIRGRAELLALLISTATS();
    bool GUARDARIAPLICARLLISTAT();
    void BtAplicarLlist_Click();
    // Countdown.
    void OMPLIRCRONO();
    void REOMPLIRCRONO();
    bool GUARDARIAPLICARCRONO();
    void BtAplicarCrono_Click();
    // The buttons under the tabs and on the general tab.
    void BtSortir_Click();
    void BtDefecte_Click();
    void CbResult_Click(int index);
    void mostrarFormaEnUs();
    void BtImportar_Click();
    // The background panels of the three tabs.
    void SpCFont_Click();

    // The ranking save hid the window: the display shows it again after reloading.
    bool amagatPerLlistat() const { return m_amagatPerLlistat; }
    void tornarAMostrar() { m_amagatPerLlistat = false; }

    // Reached by the tests.
    QTabWidget *TbOpcions = nullptr;
    GraellaDisseny *SgNotes = nullptr, *SgLlistat = nullptr, *SgLlistat2 = nullptr, *SgLlistatC = nullptr;
    QLineEdit *TxPredeN[4] = {};
    QLineEdit *TxPrede = nullptr, *TxPredeC = nullptr;
    QLineEdit *TxPercent[4] = {};
    QLabel *LbSuma = nullptr, *LbDirFons = nullptr;
    QComboBox *CbTime = nullptr, *CbTimeC = nullptr, *TxPan = nullptr, *CbResult = nullptr;
    QCheckBox *ChSiCat = nullptr, *ChCentrar = nullptr;
    QPushButton *SpCFont = nullptr, *SpCFontLl = nullptr, *SpCFontC = nullptr;
    QPushButton *BtAplicar = nullptr, *BtAplicarLlist = nullptr, *BtAplicarCrono = nullptr;
    QPushButton *BtSortir = nullptr, *BtCancelar = nullptr, *BtDefecte = nullptr;
    QPushButton *BtImportar = nullptr, *BtVideo = nullptr, *BtTest = nullptr, *BtBuscar = nullptr, *BtBorrar = nullptr;

    void done(int r) override;

private:
    // Writes into the display resources file; a write that fails is said by its cause, with Retry
    // where trying again can help. False when nothing was stored.
    bool desarRScreen(const std::function<void(store::Database &)> &escriure);
    void construir();
    QWidget *construirGeneral();
    QWidget *construirNotes();
    QWidget *construirLlistats();
    QWidget *construirCrono();
    void situar();
    void captions();
    void llegirNotes();
    void llegirLlistats();
    void llegirCrono();
    void posarFila(GraellaDisseny *g, int fila, const Fila &f, bool ambTransparent);
    Fila filaGraella(GraellaDisseny *g, int fila, bool ambTransparent) const;
    void escriureDefecte(GraellaDisseny *g, int fila, const Fila &f, bool ambTransparent);
    void sumaPercentatges(int canviat);
    void posarSwatch(QPushButton *b, qint64 color);
    int formaRecordada(const QString &clau);
    void perDefecteNotes(int forma);
    void perDefecteLlistats(int forma);
    void perDefecteCrono();
    void reomplirICapa();

    display::Capa m_capa = display::Capa::Notes;
    bool m_equips = false;
    bool m_amagatPerLlistat = false;
    int m_forma = 0;   // the remembered screen shape; 100: take the list's
    qint64 m_fonsNotes = 0, m_fonsLlistats = 0, m_fonsCrono = 0;
    // The keys of each layer's rows as the window read them: a save writes only onto those very rows.
    QVector<qint64> m_clausNotes, m_clausLlistats, m_clausCrono;
    int m_tabNotes = 1, m_tabLlistats = 2, m_tabCrono = 3;
};

// Opens the editor over the display (F12 or the word "Opcions"); the window the ranking save hid is
// shown again rather than loaded anew.
void mostrarEditor(QWidget *panel);
// The editor open now, or nullptr.
RestringPanel *editorObert();

}  // namespace display_editor::ui
