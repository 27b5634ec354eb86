// MDIForm1, the main window: menus, toolbar, category selector, MDI area of the ranking windows.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>
#include <optional>

#include "shell/openfile.h"
#include "shell/recents.h"
#include "shell/repair.h"

class QAction;
class QComboBox;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;

namespace shell {

// The main window: the program's frame, with the menus, the toolbar TbGim, the category selector
// CbCateg and the individual/group switch TbClas; its MDI area holds the ranking windows and the
// classification options window. One instance for the whole program (instance()).
class MDIForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;
    static MDIForm1 *instance();

    // ---- Public members other windows use --------------------------------------------------
    // Request to reload the open ranking windows: 0 none, 1 all of them, 2 only the team one.
    int RefrescarLlistats = 0;
    // 1 from the end of loading until the first activation has run; 2 while the general registry
    // is being opened (for the print engine's picture window); else 0.
    int VincDeFormLoad = 0;
    // A request for the next activation: "10" the competition window, "11" the general registry.
    QString Tag;
    // The current selection: number of participants, and whether any has a mark.
    int NumGimnastesSeleccio = 0;
    bool HiHaNotes = false;
    // Starting folders of the open dialog (CDDesar, borrowed by other windows) and of the save
    // dialog of query files (CdGuardar).
    QString CarpetaCDDesar;
    QString CarpetaCdGuardar;

    // ---- Load, activation, closing ---------------------------------------------------------
    // The start-up sequence, run once before the window is shown.
    void carregar();
    // What the window does each time it becomes the active window.
    void activar();

    // ---- Opening files ---------------------------------------------------------------------
    enum class ResultatObrir {
        Res,    // cancelled or refused: nothing changed
        Triat,  // the wizard or the inscription window got the file; the open file did not change
        Obert,  // the chosen file is now the open file
    };
    struct FitxerTriat {
        QString path;
        QString nomMajuscules;         // file name without folder, in upper case
        bool qualificacioDisponible = false;  // the file's version knows qualification
        bool qualificacio = false;            // Dades.Qualificacio
        bool esFitxerObert = false;           // the chosen file is the open file
    };
    // The open dialog and the checks for a caller; chosen() receives the file for the wizard
    // and the inscription window (before the inscription's question).
    ResultatObrir OBRIRCOMPETICIO(CallerObrir caller = CallerObrir::OrdreObrir,
                                  const std::function<void(const FitxerTriat &)> &chosen = {});
    // The same checks for a path already chosen (no dialog).
    ResultatObrir obrirCami(const QString &path, CallerObrir caller = CallerObrir::OrdreObrir,
                            const std::function<void(const FitxerTriat &)> &chosen = {});
    // The recent-files entry k (0-3) of the File menu.
    ResultatObrir obrirFitxerRecent(int k);
    // Puts the open file at the top of the recent-files list.
    void ActualitzarRecents();
    const RecentFiles &recents() const { return m_recents; }

    // ---- Refresh, captions, categories -----------------------------------------------------
    void MDIStrings();
    void ControlRegistresBtnMnuInsert();
    void ActivarMenus();
    void DesactivarMenus();
    void TraduirGrupsCompeticio();
    void CarregarCategories();
    void ActivarClassificacions();
    // The category selector's Click.
    void clicSelectorCategoria();
    // The switch between individuals and groups (TbClas).
    void clicTbClas();
    // Closes every ranking window and the classification options window.
    void TancarFormularis();
    // Called by a ranking window that closes: releases its button and clears its check mark.
    void finestraRanquingTancada(int finestra);
    // The refresh pass over the open ranking windows (ambImatges: the main window's variant).
    void refrescarFinestresRanquing(bool ambImatges);

    // ---- Commands ---------------------------------------------------------------------------
    void ordreNovaCompeticio();
    void ordreObrir();
    void ordreLlistatsGenerals();
    void ordrePreferencies();
    void ordreImprimir();
    void ordreExportar();
    void ordreCompeticio();
    void ordreDadesCompeticio();
    void ordreConsultes();
    void ordreOpcionsClassificacio();
    void ordreCascada();
    void ordreOrganitzarIcones();
    // A ranking window's toolbar button (6 + apparatus, 14, 15) was pressed.
    void botoRanquing(int finestra);
    // A ranking command of the Classification menu was chosen.
    void menuRanquing(int finestra);

    // ---- Controls -------------------------------------------------------------------------
    QMdiArea *mdiArea() const { return m_mdi; }
    QComboBox *CbCateg() const { return m_cbCateg; }
    QToolButton *TbClasButton() const { return m_tbClasBoto; }
    QWidget *PnBar() const { return m_pnBar; }
    QToolBar *TbGim() const { return m_tbGim; }
    QToolBar *TbClas() const { return m_tbClas; }
    // Toolbar button by position 1-23 (nullptr for the positions without a command).
    QToolButton *boto(int posicio) const;
    // The menu item of a ranking window.
    QAction *accioRanquing(int finestra) const;
    // The toolbar position of a ranking window's button.
    static int posicioBoto(int finestra);
    // The toolbar icons by button position (ImMDI), and the image list ImIcon by its index.
    QIcon ImMDI(int posicio) const;
    QIcon ImIcon(int index) const;

    // The captions of the File menu and of its print item, as shown now.
    QString captioFitxer() const;
    QString captioImprimir() const;

    // Lays out the top bar for the current width (done at every resize).
    void distribuirBarra();

signals:
    // The window has closed; the program ends.
    void tancat();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearMenus();
    void crearBarra();
    void lligarOrdresPendents();
    void actualitzarMenuRecents();
    void dibuixarFons();
    void tancar();
    void missatgeError(const QString &title, const QString &text);
    void setRanquingActiu(int finestra, bool enabled);
    void alliberarBoto(int finestra);
    std::optional<DadesFitxer> llegirAmbErrors(const QString &path, CallerObrir caller, bool *noTrobat);
    // The file brought up to this version on db (a connection of its own when none), its whole
    // check made unless comprovat (made on db as the file was read).
    bool actualitzarFitxer(const DadesFitxer &d, store::Database *db, bool comprovat, bool llarg);
    bool carregarFitxer(const DadesFitxer &d);
    void missatgeNoTrobat(const QString &path);
    // Tells what finishing a stopped repair left, and where each file is (nothing when it was done).
    void avisarRecuperacio(const RecuperacioReparacio &r);
    void primeraActivacio();
    QString captionTbClas() const;

    QMdiArea *m_mdi = nullptr;
    QWidget *m_pnBar = nullptr;
    QToolBar *m_tbGim = nullptr;
    QToolBar *m_tbClas = nullptr;
    QToolButton *m_tbClasBoto = nullptr;
    QComboBox *m_cbCateg = nullptr;
    QVector<QToolButton *> m_botons;  // index = position 1-23

    QMenu *m_mnuFitxer = nullptr;
    QMenu *m_mnuEditar = nullptr;
    QMenu *m_mnuResultat = nullptr;
    QMenu *m_mnuOpcions = nullptr;
    QAction *m_sep2 = nullptr;
    QAction *m_sep3 = nullptr;
    QVector<QAction *> m_mnuFitxerInsert;
    QVector<QAction *> m_mnuRanquing;  // index = ranking window 1-8

    RecentFiles m_recents;
    bool m_activant = false;
    bool m_primeraEnCurs = false;
    bool m_desDeFora = false;
    bool m_tancat = false;
};

}  // namespace shell
