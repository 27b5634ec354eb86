// Form7, registry browser: gymnasts, clubs, judges, coaches, federations, categories.
#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

#include "registry/llistats.h"
#include "registry/registre.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDrag;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;
class QWidget;

namespace registry {
class LlistatModel;
}

namespace registry::ui {

class AspecteLlistat;

// The registry browser: one list of General.mdb at a time (gymnasts, clubs, gymnast categories,
// judges, federations, judge categories, coaches, coach categories) in one grid, with the
// incremental search, the sort and selection combos, the selection marks, editing in the grid
// of the category-like lists and federations, and the clean-up when it closes. The record cards
// and the other tools it opens come through its hooks; a command whose window is not in the
// program stays disabled.
class Form7 : public QDialog {
    Q_OBJECT

public:
    explicit Form7(QWidget *parent = nullptr);
    ~Form7() override;

    // ---- Controls --------------------------------------------------------------------------
    QToolBar *TbLlistat = nullptr;
    QWidget *PnBar = nullptr;
    QWidget *PnAjuda = nullptr;
    QTableView *SgLlistat = nullptr;
    QLineEdit *TxBus = nullptr;
    QComboBox *CbOrdre = nullptr;
    QComboBox *CbSelec = nullptr;
    QLabel *LbBus = nullptr;
    QLabel *LbOrdre = nullptr;
    QLabel *LbSelec = nullptr;
    QLabel *LbOrdreNum = nullptr;
    QLabel *LbSelecNum = nullptr;
    QMenuBar *menuBar() const { return m_menuBar; }

    QMenu *MnuLlistats = nullptr;
    QAction *MnuLlistatsGim = nullptr;
    QAction *MnuLlistatsEquips = nullptr;
    QAction *MnuLlistatsJut = nullptr;
    QAction *MnuLlistatsEntrena = nullptr;
    QAction *MnuLlistatsCategories = nullptr;
    QAction *MnuLlistatsFed = nullptr;
    QAction *MnuLlistatsCategoriaJutges = nullptr;
    QAction *MnuLlistatsCategoriaEntrena = nullptr;
    QAction *MnuLlistatsMeu = nullptr;
    QAction *MnuLlistatsImprimir = nullptr;
    QAction *MnuLlistatsTancar = nullptr;
    QMenu *MnuEditar = nullptr;
    QAction *MnuEditarAfegir = nullptr;
    QAction *MnuEditarModificar = nullptr;
    QAction *MnuEditarEsborrar = nullptr;
    QAction *MnuEditarOrder = nullptr;
    QAction *MnuEditarSelect = nullptr;
    QAction *MnuEditarDeselect = nullptr;
    QMenu *MnuEines = nullptr;
    QAction *MnuEinesGim = nullptr;
    QAction *MnuEinesAparells = nullptr;
    QAction *MnuEinesCrear = nullptr;
    QAction *MnuEinesCanvi = nullptr;
    QAction *MnuEinesSubs = nullptr;

    // Toolbar button 1-25 (nullptr for the separators 9, 13, 15, 18, 22, 24).
    QAction *boto(int numero) const;
    // The menu entry of list kind tipus.
    QAction *menuLlistat(int tipus) const;

    // ---- State read and set by other windows -------------------------------------------------
    // Set by the inscription each time it adds exercises to a competition; the renumbering of the
    // order of passage at close runs for every file named here.
    bool HeInscritGimnastesALaCompe = false;
    void inscritA(const QString &fitxerCompeticio);
    // What the grid shows (the record source): printed as it stands by the print dialog.
    const DescripcioLlistat &descripcio() const { return m_descripcio; }
    // The list model (the data control): the cards refresh and reposition it.
    LlistatModel &DtLlistat() const { return *m_model; }
    // The in-memory search lists of the kind shown.
    const LlistesCerca &llistesCerca() const { return m_cerca; }
    // Current row of the grid (-1 none), its row id, and a cell of a row by grid position.
    int filaActual() const;
    qint64 rowidActual() const;
    QVariant cella(int fila, int columna) const;
    // Rows selected in the grid, in list order.
    QList<int> filesSeleccionades() const;
    // Places the grid on a row and column.
    void anarA(int fila, int columna);
    // After a record card: reads the list again when it changed, and places the grid on the
    // card's record (row id; -1 leaves the grid where it is).
    void refrescarIAnarA(bool refrescar, qint64 rowid);
    // Deletes rows of a list edited in place, carried through the registry after the questions;
    // a refusal keeps every row.
    void esborrarFilesAmbCanvis(const QList<qint64> &rowids);

    // ---- Procedures ---------------------------------------------------------------------------
    void Strings();
    // What the window does each time it becomes active.
    void activar();
    // A click on toolbar button 1-25.
    void TbLlistat_ButtonClick(int boto);
    // The set-up of the list shown (one procedure per kind, all the same steps).
    void ConfigurarLlistat();
    void ConfigurarLlistatGimnastes() { ConfigurarLlistat(); }
    void ConfigurarLlistatClubs() { ConfigurarLlistat(); }
    void ConfigurarLlistatCategories() { ConfigurarLlistat(); }
    void ConfigurarLlistatJutges() { ConfigurarLlistat(); }
    void ConfigurarLlistatFederacions() { ConfigurarLlistat(); }
    void ConfigurarLlistatCategoriesJutges() { ConfigurarLlistat(); }
    void ConfigurarLlistatEntrenadors() { ConfigurarLlistat(); }
    void ConfigurarLlistatCategoriesEntrenadors() { ConfigurarLlistat(); }
    void ComptarRegistresLlistat();
    void OmplirLlistesCerca();
    void OmplirSeleccio();
    void RestablirSeleccioCategories();

    // Commands.
    void MnuEditarAfegir_Click();
    void MnuEditarModificar_Click();
    void MnuEditarEsborrar_Click();
    void MnuEditarOrder_Click();
    void MnuEditarSelect_Click();
    void MnuEditarDeselect_Click();
    void MnuEinesGim_Click();
    void MnuEinesAparells_Click();
    void MnuEinesCrear_Click();
    void MnuEinesCanvi_Click();
    void MnuEinesSubs_Click();
    void MnuLlistatsImprimir_Click();
    void MnuLlistatsMeu_Click();
    void MnuLlistatsTancar_Click();

    // Search, sort and selection.
    void TxBus_Change();
    void CbOrdre_Click();
    void CbSelec_Click();

    // The cell button of a row (categories column 1, federations column 3).
    void botoCella(int fila, int columna);
    // Rows dragged from the grid dropped on the toolbar.
    void deixarAnarALaBarra();

    // The flag pictures found when the window loaded, by abbreviation in upper case.
    const QHash<QString, QPixmap> &banderes() const { return m_banderes; }
    // The window is filling its combos: their clicks are ignored (the hourglass pointer).
    bool ocupada() const { return m_ocupada > 0; }

protected:
    void done(int r) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearControls();
    void crearMenus();
    void carregarBanderes();
    void col_locar();
    void habilitar();
    void mostrarLlistat(int tipus);
    void requeryCombos(bool desDeSeleccio);
    void refrescarModel();
    // Reads the list again once the current event is over (a write found its row gone or renamed
    // on another computer).
    void mostrarDeNou();
    void aplicarColumnes();
    void desarAlcadaFila();
    void restaurarAlcadaFila();
    void descarregar();
    void menuLlistatTriat(int tipus);
    bool teclaGraella(class QKeyEvent *event);
    bool escriureCella(int fila, const QString &columna, const QVariant &valor);
    bool canviPendent() const;
    void cancel_larEdicio();
    void desarEdicio();
    void toggleMarca(int fila);
    void ocupar();
    void alliberar();
    void informarError(const QString &text);
    QString paraulaLlista() const;

    QMenuBar *m_menuBar = nullptr;
    QVector<QAction *> m_botons;      // index 1-25
    QActionGroup *m_grupLlistes = nullptr;
    LlistatModel *m_model = nullptr;
    AspecteLlistat *m_aspecte = nullptr;
    DescripcioLlistat m_descripcio;
    LlistesCerca m_cerca;
    QHash<QString, QPixmap> m_banderes;
    QString m_paraula;                // the list word of the inscription and substitution entries
    QStringList m_fitxersInscrits;
    QSet<qint64> m_filesNoves;        // rows added in the grid since the window loaded
    int m_ocupada = 0;
    bool m_descarregat = false;
    bool m_mostrada = false;
    int m_yPremut = -1;               // where a mouse button went down on the grid (pixels)
    QPointer<QDrag> m_drag;     // the drag of rows in progress
    QPixmap m_pictureArrossegar;
    QPixmap m_pictureSobreBarra;
};

// Shows the registry browser modal over parent.
void mostrarForm7(QWidget *parent);

}  // namespace registry::ui
