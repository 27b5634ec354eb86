// Form2, the competition window: participant list, scoring desk, register of marks, side panel.
#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPair>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "competition_window/desk.h"
#include "competition_window/timercontrol.h"
#include "competition_window/ui/procediments.h"
#include "scoring/variablesform2.h"
#include "store/database.h"
#include "store/recordset.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class QMenu;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace ranking_windows::ui {
class PestanyaClassificacio;
}

namespace display::ui {
class PestanyaPanel;
}

namespace competition_window {

class DataControl;
class DelegatLlista;
class Form8;
class GimModel;
class PanelEstat;
class PanelProgres;
struct Captions;

// What the window reads of the main window: its state (0 normal, otherwise maximised or
// minimised), place and size in twips, and the screen's width in twips.
struct FinestraPrincipal {
    int windowState = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int screenWidth = 0;
    static FinestraPrincipal de(const QWidget *mainWindow);
};

// The competition window: the organiser window of the open competition, with the participant
// list, the scoring desk, the register of entered marks, the side panel (classifications, tasks
// checklist, display editor) and the status line. A separate top-level window shown modeless over
// the main window. Every activation re-applies the workstation profile; closing brings the stored
// results up to date where this workstation deferred that work.
//
// Positions and sizes are kept in twips, as the arrangement rules are written; each part is
// placed in pixels from them.
class Form2 : public QMainWindow, public FinestraXarxa {
    Q_OBJECT
public:
    explicit Form2(QWidget *mainWindow = nullptr);
    ~Form2() override;

    // The open competition window, or nullptr.
    static Form2 *instance();

    // The participant list as the print dialog needs it: its rows, and the name and licence of
    // every row selected in it, in the order of selection.
    int filesLlista() const override;
    QList<QPair<QString, QString>> participantsSeleccionats() const;

    // ---- Life cycle --------------------------------------------------------------------------
    // Runs once after creation, before the first activation. Returns false when the user chose
    // Abort in a database error's question: the window has then been closed (its closing ran)
    // and must be destroyed.
    bool Form_Load();
    // The window became the active window / another window became active.
    void Form_Activate();
    void Form_Deactivate();
    // The close request; returns false when the close is refused ("&Sortir" disabled).
    bool Form_QueryUnload();

    // The request mailbox.
    PeticioTag Tag = PeticioTag::Cap;
    void setTag(const QString &text) { Tag = peticioDeText(text); }
    void setPeticio(PeticioTag peticio) override { Tag = peticio; }

    // The scoring desk hosted by the window. The window owns it.
    Desk &desk() override { return *m_desk; }
    void setDesk(std::unique_ptr<Desk> desk);
    // The slots the desk puts its widgets into: the locator PnLocal, the marks strip FrNotes
    // (left of the network toolbar), the accept bar PnNavegar and the register SgRot.
    QWidget *locatorSlot() const { return m_slotLocal; }
    QWidget *marksSlot() const { return m_slotNotes; }
    QWidget *acceptSlot() const { return m_slotNavegar; }
    QWidget *registerSlot() const { return SgRot; }
    // The desk is ready: an exercise in progress was found and the judges are counted.
    static bool escriptoriPreparat();

    // ---- Public procedures -------------------------------------------------------------------
    void Strings();
    void BuscarCategories();
    void OCULTARLLISTAT();
    void ActualitzarTotalGimnastes();
    void DistribuirFinestra();
    void DistribuirFinestraLlistatMaximitzat();
    void TimerRefresh() override;
    void ConfigurarXarxa() override;
    void RecalcularOrdredePas();
    void AplicarOrdreLlistat();
    void EditarOcultar() override;
    void EditarMostrar() override;
    bool edicioPermesa() const { return m_edicioPermesa; }
    // The classification tab (its toolbar, category box and ranking grid).
    ranking_windows::ui::PestanyaClassificacio *tabClassificacio() const { return m_tabClas; }
    // The selection count panel PnNumSel shows "Rg.Sel : " and a count; the list marks the
    // participants the selection by criterion holds (none when the count is 0).
    void mostrarNumSeleccio(int count);
    // The selection by criterion as the state holds it: on PnSelec its column (as the selection
    // dialog names it), operator and value, or that there is none; its count and its rows marked.
    void mostrarCriteri();
    QString textCriteri() const;
    // The public display's side: the entries of the display category box and its selection, the
    // selection-by-criterion item offered, and the thumbnail of the display in the display tab.
    QStringList categoriesPanel() const;
    void seleccionarCategoriaPanel(int index);
    bool seleccioOferta() const;
    void setMiniaturaPanel(const QPixmap &pixmap);

    // View commands and the side panel.
    void MnuOpcionsNum_Click();
    void MnuOpcionsClas_Click();
    void MnuOpcionsTasques_Click();
    void MnuOpcionsEditor_Click();
    void MnuOpcionsRot_Click();
    void MnuOpcionsLlistat_Click();
    void LbTancar_Click(int index);
    void PnClas_Click();
    // A maintenance toolbar button (after the pending acceptance).
    void TbManten_ButtonClick(int place);
    // The arrangement switch (maintenance toolbar button 11), as pressed or released now.
    void accioBoto11();
    // The arrangement switch's menu caption, tool tip and text: maximise (true) or minimise the list.
    void captioLlistat(bool maximitzar);
    // The maintenance toolbar as wide as its buttons (their texts follow the language), the sibling
    // toolbar beside its last button.
    void situarBarres();
    // The pending acceptance before a menu or toolbar command; true when it accepted.
    bool acceptacioPendent();
    // The sibling-program look-up (maintenance toolbar button 34).
    void buscarGermans();

    // ---- Participant list: editing, adding, deleting, withdrawals, renumbering ---------------
    // "&Afegir": opens the new row at the end of the list (a name or a registry licence typed into
    // its name cell adds the participant).
    void MnuEditarAfegir_Click();
    // "&Esborrar": deletes the selected participants (or the current one) after asking.
    void MnuEditarEsborrar_Click();
    // "&Afegir registre al Bloc de Notes": withdraws the selected participants (or the current one).
    void MnuBlocAfegir_Click();
    // "&Renumerar": bibs from 10 in the list order; asks first unless preguntar is false.
    void MnuEditarRenumerar_Click(bool preguntar = true);
    // "&Columnes": the list columns dialog; "&Opcions": the workstation options dialog.
    void MnuOpcionsCol_Click();
    void MnuOpcionsOcultar_Click();
    // The bib of the list's current row (0 on the new row or none); the list read again and placed
    // on a participant.
    qint64 dorsalActual() const;
    void anarAParticipant(qint64 dorsal);
    // The key of the list's current row's participant (0 on the new row or none), and the word
    // when the file no longer holds her: the list is read again and the user told (under `titol`),
    // naming her as the row shows her.
    qint64 clauActual() const;
    void avisarFilaActualAbsent(const QString &titol);
    // The desk's bib box is shown; the marks strip is shown.
    bool numeroVisible() const;
    bool franjaNotesVisible() const;
    // The rules of a changed cell of the list (row, list column, value typed); true when stored.
    bool SgGim_BeforeColUpdate(int row, int column, const QVariant &value);
    // The list columns dialog, loaded on first use and kept (hidden) while the window lives.
    Form8 &form8();
    // Unloads the list columns dialog (the window's closing).
    void tancarForm8();
    // ---- Tasks checklist ----------------------------------------------------------------------
    // Fills the checklist from the file's ticks and the fold keys (OMPLIRLLISTATTASQUES); the
    // checklist filled with its first item selected.
    void OMPLIRLLISTATTASQUES();
    void omplirTasques();
    // A click shows the item's help text; a double-click folds a group or opens the task.
    void LsTareas_Click();
    void LsTareas_DblClick();

    // Whether the window's command of that name can run in this build (its window exists).
    bool ordreDisponible(const QString &name) const;
    // Commands whose windows live elsewhere; disabled while no window answers them.
    static const QStringList &ordresExternes();

    // The splitter between the list and the register (mouse events on the window's surface,
    // y in twips from the top of the client area).
    void Form_MouseDown(int yTwips);
    void Form_MouseMove(int yTwips);
    void Form_MouseUp(int yTwips);
    bool punterDimensionat() const { return m_punterDimensionat; }

    // Name of the mirror file of a competition file: the name without its last four characters
    // (".mdb") followed by " CLON.mdb".
    static QString nomFitxerClon(const QString &competitionPath);
    // The existing mirror file beside a competition file, found without regard to case; "" when
    // there is none.
    static QString fitxerClonExistent(const QString &competitionPath);

    // The client area for the frame wanted (the window with the window manager's margins around its
    // client area): the frame as large as wanted but at most the screen's free area, moved onto that
    // area as little as it takes, less its margins. An empty wanted frame takes the whole free area.
    static QRect areaClientDins(const QRect &marcDesitjat, const QRect &lliure, const QMargins &marges);

    // ---- Window state ------------------------------------------------------------------------
    // The variables the window shares with the scoring desk (one value for both sides).
    scoring::VariablesForm2 Variables;
    // Loading.
    int SequenciaNum = 0;
    bool ClasConjunts = false;
    QString IdCompeticio;
    store::Database BaseDadesCompeticio;
    int DescartarValidacio = 0;
    int PrimeraPosicio = 1;
    // Activation.
    int IntervalTimeGo = 30;
    int TempsCrono = 30;
    bool TmFunActiu = false;
    bool NotaEModificada = false;
    bool AcceptacioDirecta = false;
    store::Recordset RsAparellsConjunts;
    bool RsAparellsConjuntsObert = false;
    int NumEnviatPanel = 0;
    int EstatPosicioLlista = 0;
    // Network.
    bool ServeiWebFallit = false;
    int ComptadorMatriu = 0;
    int AmpladaXarxa = 0;
    // The hidden work grid GdRed: bib and apparatus of the exercises not yet accepted.
    QVector<QPair<int, int>> GdRed;
    // The result of each accepted exercise (bib, apparatus) as this computer last saw it: taken
    // with GdRed and kept at each acceptance here, so that a result replaced on another computer
    // is followed.
    QHash<QPair<int, int>, QString> AcceptatsVistos;
    // List.
    bool OrdrePasPendent = false;
    int NotaBloquejada = 0;
    // Whether apparatus n (1-6) is hidden on this workstation (OcultCorda ... OcultMans).
    bool aparellOcult(int n) const;

    // Drop-down list attached to a list column (2 categories, 4 clubs, 5 groups), or nullptr.
    DataControl *dropDownColumna(int column) const { return m_dropDowns.value(column); }
    // Whether a double-click may open an editor on the cell: the rule of the list's keys (marks
    // typed on the desk while its layout is shown, the read-only and locked-mark rules). A recorded
    // mark that may not be changed says so when `avisar` is set.
    bool editorPermes(const QModelIndex &index, bool avisar);
    // Says that a cell of the list (column col) is not edited while the marks strip is shown.
    void avisarCellaNoEditable(int col);


    // Buttons by place (maintenance, classification, display toolbars) and by key (network).
    QAction *botoManten(int place) const { return m_manten.value(place); }
    QAction *botoClas(int place) const { return m_clas.value(place); }
    QAction *botoPanel(int place) const { return m_panel.value(place); }
    QAction *botoXarxa(const QString &key) const override { return m_xarxa.value(key); }
    QAction *botoGO(int place) const { return m_go.value(place); }
    QAction *botoSWResult() const { return m_swResult; }
    // Index of the network toolbar picture shown by a button (1, 2, 3, 6).
    int imatgeXarxa(const QString &key) const { return m_imatgeXarxa.value(key); }
    bool botoXarxaVisible(const QString &key) const;

    // ---- Network: what the network toolbar's work uses of the window ---------------------------
    // The three network timers: shared-file refresh, phone polling, apparatus terminal's follow.
    TimerControl &timer3() override { return Timer3; }
    TimerControl &tmMobil() override { return TmMobil; }
    TimerControl &tmFun() override { return TmFun; }
    // A network toolbar button's pressed state, picture (1, 2, 3, 6) and " : On"/" : Off" caption
    // end ("" keeps the caption); its caption padded to the toolbar's width; shown or hidden.
    void setBotoXarxa(const QString &key, bool pressed, int picture, const QString &onOff) override;
    void setTextXarxa(const QString &key, const QString &text);
    void mostrarBotoXarxa(const QString &key, bool visible) override;
    // The workstation options on their network tab.
    void mostrarOpcionsXarxa() override;
    // Empties the queue of exercises not yet accepted (GdRed) to its single empty entry.
    void buidarGdRed() override;
    // The network panel SpPas (hidden; the network's pages are put into it) and the marks strip
    // that it stands over.
    QFrame *panelPas() const override { return SpPas; }
    QWidget *franjaNotes() const override { return FrNotes; }
    // The participant list: rows selected in it; clearing the selection (back to the first
    // column); data of the current row not yet stored (a cell editor open, or the row being
    // added); saving the pending edit and reading the list again.
    bool llistaAmbSeleccio() const override;
    void treureSeleccioLlista() override;
    bool llistaAmbDadesPendents() const override;
    void desarIRefrescarLlista() override;
    // The list follows the file: when participants were deleted or added, bibs changed or the order
    // moved since the list read it (on any computer), it is read again, the current cell kept on the
    // participant it stood on; when only what the rows show changed (a name, a club, a mark), their
    // cells are read again in place; when nobody else wrote to the file, nothing is read. A list
    // with data being typed or rows selected is left as it is. The network timers' ticks call it
    // (`alTemporitzador`: only while the window is active and shows no box of its own).
    void seguirLlistaDelFitxer(bool alTemporitzador = false);
    // The list's club, category and group columns get their drop-down lists when this workstation
    // may edit the list (not a terminal, marks may change, adding is enabled); otherwise lose them.
    void aplicarDesplegablesLlista() override;
    // The status panel's flood bar (progress of long work) and caption.
    void setProgresPnSelec(int percent, bool visible) override;
    QString textPnSelec() const override;
    void setTextPnSelec(const QString &text) override;

    // ---- Geometry in twips ------------------------------------------------------------------
    QRect twips(const QWidget *w) const { return m_twips.value(w); }
    int amplada() const { return m_W; }       // window width (W)
    int alcada() const { return m_H; }        // window height as the rules count it
    // The side panel's height P as last set.
    int alcadaPanell() const { return m_P; }
    // The list's row height in twips.
    int alcadaFila() const;
    // The width of list column c (0-12) in twips as the window keeps it.
    int ampladaColumna(int c) const { return (c >= 0 && c < 13) ? m_ampladesColumnes[c] : 0; }
    void setAmpladaColumna(int c, int twips);

    // The side panel's tabs.
    bool tabVisible(int i) const;
    void setTabVisible(int i, bool visible);
    // The number of the selected tab as stored ("0", "1", "2"), or "" when the panel is hidden.
    QString pnClasTabText() const;

    QWidget *mainWindow() const { return m_mainWindow; }

    // ---- The window as the network work sees it -------------------------------------------------
    QMainWindow *finestra() override { return this; }
    scoring::VariablesForm2 &variables() override { return Variables; }
    bool &tmFunActiu() override { return TmFunActiu; }
    store::Database &baseDadesCompeticio() override { return BaseDadesCompeticio; }
    const QString &idCompeticio() const override { return IdCompeticio; }
    bool &serveiWebFallit() override { return ServeiWebFallit; }
    QVector<QPair<int, int>> &gdRed() override { return GdRed; }
    QHash<QPair<int, int>, QString> &acceptatsVistos() override { return AcceptatsVistos; }
    int &comptadorMatriu() override { return ComptadorMatriu; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // A resized window moves and stretches its parts with it (see form2_geometria.cpp).
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class Superficie;
    // The window's own parts: the desk adapter it hosts and the tests' view of its controls.
    friend class DeskAdapter;
    friend void installDesk(Form2 &form);
    friend class Form2Controls;
    friend class ProgresPnSelec;

    // ---- Controls (private: other windows reach the window through its procedures and hooks) ----------------------------------------------------------------------------
    QMenu *MnuFitxer = nullptr, *MnuEditar = nullptr, *MnuOpcions = nullptr, *MnuBloc = nullptr;
    QAction *MnuFitxerEntrena = nullptr, *MnuFitxerJutges = nullptr, *MnuFitxerRotacio = nullptr,
            *MnuFitxerGrups = nullptr, *MnuFitxerPenal = nullptr, *MnuFitxerVeri = nullptr,
            *MnuFitxerImprimir = nullptr, *MnuFitxerImportar = nullptr, *MnuFitxerSortir = nullptr;
    QAction *MnuEditarAfegir = nullptr, *MnuEditarEditar = nullptr, *MnuEditarEsborrar = nullptr,
            *MnuEditarRenumerar = nullptr, *MnuEditarNoEquip = nullptr;
    QAction *MnuOpcionsCol = nullptr, *MnuOpcionsSeleccio = nullptr, *MnuOpcionsLlistat = nullptr,
            *MnuOpcionsNum = nullptr, *MnuOpcionsClas = nullptr, *MnuOpcionsTasques = nullptr,
            *MnuOpcionsEditor = nullptr, *MnuOpcionsMarcador = nullptr, *MnuOpcionsRot = nullptr,
            *MnuOpcionsOcultar = nullptr;
    QAction *MnuOpcionsOrdre[7] = {};  // 1-6
    QAction *MnuBlocAfegir = nullptr, *MnuBlocVisual = nullptr;

    QFrame *PnBotons = nullptr;
    QToolBar *TbManten = nullptr, *TbGO = nullptr, *TbSWResult = nullptr;
    QFrame *PnLocal = nullptr, *FrNotes = nullptr, *PnNavegar = nullptr;
    QWidget *TbXarxa = nullptr;
    QFrame *SpPas = nullptr;
    QTableView *SgGim = nullptr;
    QFrame *PnRot = nullptr;
    QFrame *SgRot = nullptr;
    QTabWidget *PnClas = nullptr;
    QToolBar *TbClas = nullptr, *TbPanelLlist = nullptr;
    QLabel *LbCom[2] = {};
    QLabel *LbTancar[3] = {};
    QComboBox *CbCateg = nullptr, *CbCatePanel = nullptr;
    QTableView *SgClas = nullptr;
    QListWidget *LsTareas = nullptr;
    QLabel *ImPanel = nullptr;
    QLabel *ImTareas = nullptr;
    QFrame *SpTareas = nullptr;
    PanelEstat *PnTotal = nullptr, *PnOrdre = nullptr, *PnNumSel = nullptr;
    PanelProgres *PnSelec = nullptr;

    GimModel *DtGim = nullptr;
    DataControl *DtCate = nullptr, *DtClub = nullptr, *DtGrup = nullptr, *DtNum = nullptr;
    TimerControl Timer3, TmMobil, TmFun;

    void construir();
    void construirMenus();
    void construirBarres();
    void construirPanellLateral();
    void construirEstat();
    void aplicarCaptions(const Captions &c);
    QAction *afegirMenu(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key = {});
    void executarOrdre(const QString &name);

    // Loading steps.
    enum class Resultat { Continuar, Avortar };
    Resultat guardar(const std::function<void()> &statement);
    void llegirSeguentDorsal();
    void llegirIdentitat();
    void aplicarGeometriaInicial();
    // The free area of the screen the window opens on; the margins of a frame already known (the
    // window's own, else the main window's). Once the window is framed it is placed again by its
    // own frame (ajustarAlMarc, once).
    QRect areaLliure() const;
    QMargins margesConeguts() const;
    void ajustarAlMarc();
    QRect m_marcDesitjat;
    bool m_ajustatAlMarc = false;
    bool m_ajustPendent = false;

    // Activation steps.
    void activacioCaptionsClassificacio();
    void activacioJurat();
    void activacioIndicadors();
    void activacioPanellLateral();
    void activacioLlista();
    void activacioEscriptori();
    bool m_activant = false;
    // An activation has found the desk ready and pressed the arrangement switch: from then on,
    // while the switch can be used, it stands as the user leaves it.
    bool m_escriptoriDisposat = false;

    // Network toolbar.
    void partWeb(int interval);

    // Geometry.
    void setTwips(QWidget *w, int left, int top, int width, int height);
    void setTop(QWidget *w, int top);
    void setHeight(QWidget *w, int height);
    void setLeft(QWidget *w, int left);
    void setWidth(QWidget *w, int width);
    int top(QWidget *w) const { return m_twips.value(w).y(); }
    int height(QWidget *w) const { return m_twips.value(w).height(); }
    int left(QWidget *w) const { return m_twips.value(w).x(); }
    int width(QWidget *w) const { return m_twips.value(w).width(); }
    void geometriaPanell(int p);
    void llistaAmpladaCompleta();
    void situarRegistre();
    bool algunaVistaTab() const;
    bool registreMostrat() const;
    void focusNumero();
    void finalComu();
    void aplicarDisposicio();
    void aplicarAmpladesColumnes();
    void aplicarColumnesVisibles();
    void toggleTab(int i, QAction *command, const QString &key);

    // Tasks checklist.
    void configurarTasques();
    int tascaActual() const;
    void LsTareas_ItemCheck(QListWidgetItem *item);
    bool tasquesPremut(QMouseEvent *e);
    QLabel *m_ajudaTasques = nullptr;
    QString m_tagTasques;

    // Participant list.
    void configurarLlista();
    bool teclaLlista(QKeyEvent *e);
    void SgGim_RowColChange(const QModelIndex &current, const QModelIndex &previous);
    // After a move the list's current cell did not end on, that cell is shown selected.
    void seleccionarCellaActual();
    void afegirPerLlicencia(bool filaNova, qint64 clau, qint64 licenciaFila, const QString &nom, qint64 licencia);
    void refrescarLlista(qint64 dorsal, int column);
    QList<int> filesSeleccionades() const;
    // Deletes the rows' participants (withdraws them: baixa, after the caller asked), each by her key.
    void esborrarFiles(const QList<int> &rows, bool baixa = false);
    // A written row read again: by its bib while it still holds her, else the whole list.
    void mostrarFilaDesada(int row, qint64 dorsal, int column);
    // Participants of the list whose keys are gone: the list is read again and the user told, by
    // their names as the rows showed them.
    void avisarAbsents(const QString &titol, const QStringList &noms);
    // A write the file refused, said with the store's cause.
    void dirNoDesat(const store::StoreError &e);
    void habilitarOrdresExternes();
    int m_columnaTornada = 0;
    int m_darreraTecla = 0;
    bool m_movent = false;
    // The desk moves the list's current cell (a look-up, also one started from the list): the
    // move is the desk's own, not a cell chosen by the scorer.
    bool m_buscantDesDeLlista = false;
    QPointer<Form8> m_form8;
    DelegatLlista *m_delegat = nullptr;
    bool editantLlista() const;

    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<Desk> m_desk;
    ranking_windows::ui::PestanyaClassificacio *m_tabClas = nullptr;
    bool m_clasMostrada = false;  // the tab has shown a ranking since the window opened
    display::ui::PestanyaPanel *m_tabPanel = nullptr;
    QWidget *m_central = nullptr;
    QWidget *m_slotLocal = nullptr, *m_slotNotes = nullptr, *m_slotNavegar = nullptr;
    QWidget *m_cantonada = nullptr;
    QHash<const QWidget *, QRect> m_twips;
    int m_W = 0, m_H = 0, m_P = 0;
    // The width a list column is shown at: its stored width, widened to its header caption.
    int ampladaMostrada(int c) const;
    // Carries the parts' twip places over to a new window size (m_W, m_H in twips).
    void redistribuir(int nouW, int nouH);
    // The window's width and height in the twips the arrangement rules count.
    QSize midaTwips(const QSize &px) const;
    int m_ampladesColumnes[13] = {};
    int m_alcadaFila = 0;
    QHash<int, QAction *> m_manten, m_clas, m_panel, m_go;
    QHash<QString, QAction *> m_xarxa;
    QHash<QString, QToolButton *> m_xarxaBotons;
    QHash<QString, int> m_imatgeXarxa;
    QHash<QString, QString> m_menuNames;
    QAction *m_swResult = nullptr;
    QHash<int, DataControl *> m_dropDowns;
    bool m_edicioPermesa = true;
    bool m_punterDimensionat = false;
    bool m_carregat = false;
    bool m_ampladesLlegides = false;
    bool m_tancant = false;
    bool m_avortat = false;
    // While an activation runs over an exercise being entered: the focus stays where it was.
    bool m_mantenirFocus = false;
};

// Creates the competition window over the main window, runs its loading and shows it modeless;
// when it is already open, brings it to the front. Returns nullptr when the loading was aborted.
Form2 *openForm2(QWidget *mainWindow);
// A competition opened read-only: disables the desk and the editing commands, each with a tooltip
// saying why (nothing when the open file may be written).
void aplicarNomesLectura(Form2 &f);

}  // namespace competition_window
