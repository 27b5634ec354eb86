// Panel, the public display (score, rankings, countdown, media).
#pragma once

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>
#include <utility>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <memory>

#include "display/disseny.h"
#include "display/dissenyllistats.h"
#include "display/pagina.h"
#include "display/sortida.h"
#include "display/exercici.h"
#include "display/rellotges.h"
#include "display/ordres.h"
#include "display/recursos.h"
#include "display/sondeig.h"
#include "display/ui/hooks.h"
#include "display/ui/reproductor.h"
#include "store/database.h"

class QComboBox;
namespace display::ui {
class GraellaRanquing;
}
class QFrame;
class QLabel;

namespace display::ui {

// The public display: one borderless window that covers a whole screen and shows the competition
// to the public on four layers (score, rankings, countdown, media). It has no visible controls:
// the competition window leaves a command word in Tag (with a bib and an apparatus) and activates
// it, and every key typed on it goes to its hidden number box. Most words are carried out by keys
// the display posts to itself, so a word and its key behave alike.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);
    ~Panel() override;

    // The loaded display, or nullptr.
    static Panel *instance();

    // ---- Command channel ---------------------------------------------------------------------
    QString Tag;                 // the command word
    QString TxNum;               // the hidden number box: the bib to show
    QString BtNumTag;            // apparatus "1"-"6" sent with the bib, or ""
    QString TxNumTag;            // order of passage of the row to show, or ""
    bool EsLlistatConjuntPanel = false;

    // The activation: reloads the layouts when due and carries out the word in Tag.
    void Form_Activate();

    // ---- Public procedures -------------------------------------------------------------------
    void COMENCARCOMPETICIO();
    void BtNum_Click();
    void ACTUALITZARNOTES();
    void OcultarNotes();
    void PasarGimnastaOrdrePas();
    void CONTROLROTACIO();
    void TrobarCategoriaGimnasta();
    void ACTUALITZARLABELS();

    // ---- Media (pictures and videos called up by key) -------------------------------------------
    QChar TeclaRecurs;           // the key last asked for, upper case
    QString EnllasPendent;       // the link of the last resource shown, "" none
    // Shows the resource of TeclaRecurs; follows EnllasPendent when a video has ended.
    void BUSCARRECURS();
    void BUSCARENLLAS();
    // Whether a video is playing (keys then go to the player first).
    bool videoEnCurs() const { return m_videoEnCurs; }

    // ---- Terminal polling of the shared competition file ----------------------------------------
    void CREARMATRIUACTUALITZAR();
    void ACTUALITZARMATRIU();
    void TimerRefresh();
    int terminalPanel() const { return m_terminalPanel; }
    const Sondeig &sondeig() const { return m_sondeig; }
    QTimer &timerSondeig() { return Timer; }

    // ---- State the other windows and the tests read --------------------------------------------
    Capa capa() const { return m_capa; }
    bool segonMonitor() const;
    bool primeraActivacio() const { return m_primeraActivacio; }
    int vistaRanquing() const { return m_vista; }
    int NumPanel = 0;
    QString NomPanel, ClubPanel;
    bool paginacioAutomatica() const { return m_paginacioAutomatica; }
    const DissenyNotes &disseny() const { return m_disseny; }

    // ---- What the competition window's display tab reads and drives -------------------------
    // Set by the layouts: whether they show the Go clock and the exercise clock, the Go clock's
    // colour and the countdown's colour (stored colour values).
    bool TimeGoVisible = true;
    bool TimeExerciciVisible = true;
    qint64 ColorTimeGo = 0x00FFFF;
    qint64 ColorCrono = 0xFFFFFF;
    // Activations run so far (the tab waits for the one it asked for).
    int activacions() const { return m_activacions; }
    // The score layer is shown without a final mark.
    bool notesSenseNota() const;
    bool llistatsVisibles() const;
    // The apparatus of the exercise shown (0 none) and the name label (bib, two blanks, name).
    int aparellMostrat() const;
    QString captioNom() const;
    bool rellotgeGoVisible() const;
    bool rellotgeExerciciVisible() const;
    // The clocks' cells: a cell is written only when its text changes.
    void dibuixarGo(const CaraGo &c, qint64 color);
    void recolorarGo(qint64 color);
    void dibuixarExercici(const CaraExercici &c);
    void dibuixarCompte(const CaraCrono &c, qint64 color);
    // The Go/Stop picture and the clocks hidden.
    void reiniciarGoStop();
    // The category box takes a position; automatic paging stops.
    void triarCategoria(int index);
    void aturarPaginacio();
    // The countdown layout pass.
    void ACYUALITZARLABELSCRONO();
    // The layout editor: the resources connection is closed while it is open; its saves have the
    // stored score-screen or countdown layout applied at once.
    void obrirEditor();
    void aplicarDissenyEditor(Capa capa);
    // ---- Ranking pages ---------------------------------------------------------------------------
    // The view dispatch of the pressed view (vistaRanquing), the category change, the page build,
    // the move to the row of the exercise shown, the start list, the ranking layout, the flags, the
    // podium placement, the next category with marks and the paging timer's step.
    void TbClas_ButtonClick();
    void CbCateg_Click();
    void ACTUALITZARLLISTATSCOMPETICIONS();
    void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
    void ACTUALITZARLLISTATSCOMPETICIONSROTACIONS();
    void ACYUALITZARLABELSLLISTATS();
    void CREARBANDERES();
    void PANELMEDALLER();
    void CONTROLSIHIHAGIMNASTESCATEGORIA();
    void TmAuto_Timer();
    // Presses view `vista` (1 all-around, 2 teams, 3-8 apparatus 1-6) on the ranking layer, as its
    // key F3-F10 does.
    void mostrarVista(int vista);
    // The start list of apparatus `aparell` in subdivision and rotation, on the ranking layer.
    void mostrarLlistaSortida(int aparell, int subdivisio, int rotacio);
    // The page keys: the next page (the paging step) and the previous one.
    void paginaSeguent();
    void paginaAnterior();
    // An apparatus view shows a start list (the competition window's start-list switch).
    bool modeSortida() const;
    bool siMedaller() const { return m_siMedaller; }
    bool ultimaPaginaMostrada() const { return m_ultimaPaginaMostrada; }
    bool passarCategoria() const { return m_passarCategoria; }
    bool marcarRegistre() const { return m_marcarRegistre; }
    const Pagina &pagina() const { return m_pagina; }
    GraellaRanquing *graella() const { return SgClas; }
    QComboBox *quadreCategories() const { return CbCateg; }
    QTimer &temporitzadorPaginacio() { return TmAuto; }

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void construir();
    void dissenyInicial();
    void mostrarCapa(Capa c);
    void postarTecla(int codi, bool caracter);
    // A typed character, or the code of a released key handed on (alliberada).
    void caracter(int c, bool alliberada);
    void capaRanquing(int vista);
    void compteEnrere();
    void regleCategoria();
    void seleccionarCategoria(int index);
    void ranquingInicial();
    void seguirExercici();
    void miniatura();
    void carregarOcults();
    store::Database *db();
    void aplicarEstilText(QLabel *l, const Estil &e, bool ambVisible = true);
    void aplicarEstilImatge(QWidget *w, const Estil &e, bool ambVisible);
    // The stored score layout applied to the score layer at the scale that keeps it on the window.
    void aplicarDissenyNotes();
    // The scale of the stored score layout on a window of this size: 1 when every object stands
    // inside it as stored, less when some object would leave it (the layout shrinks as a whole).
    double escalaDissenyNotes() const;
    // Twips to pixels on a layer: the score layer's objects at its scale.
    int pxCapa(const QWidget *w, int twips) const;
    void posarValor(QLabel *l, const Valor &v, bool flag);
    void presentacio(const DadesNotes &d);
    void amagarRellotges();
    void construirLlistats();
    void dissenyLlistatsInicial();
    void mesurarLlistat();
    void aplicarDissenyLlistats(const DissenyLlistats &d);
    void columnesPagina(int vista, bool sortida);
    void imatgesPagina(const Presentacio &p, bool ambVisible);
    void imatgeVista(const QString &icona);
    QStringList membresGrup(const QString &categoria);
    // Media layer.
    void mostrarRecurs(const Recurs &r, const QString &fitxer);
    void estatReproductor(int estat);
    void errorReproductor();
    void aturarVideo();
    void habilitarCompeticio();
    void teclaReproductor(QKeyEvent *e, bool alliberada);
    // Polling.
    void configurarSondeig();
    void comprovarSondeig();
    // The key help.
    void mostrarAjuda();

    // The activation, the marks' refresh and the thumbnail let the waiting events through before
    // they read. A display already closed lets none through: its deletion may be among them.
    void deixarPassarEsdeveniments();
    // Held by those steps: a close that comes in while they run (two Esc, the sender's close)
    // deletes the display once they are done, never under them.
    class Ocupat {
    public:
        explicit Ocupat(Panel *p) : m_panel(p) { ++p->m_ocupat; }
        ~Ocupat();
        Ocupat(const Ocupat &) = delete;
        Ocupat &operator=(const Ocupat &) = delete;

    private:
        Panel *m_panel;
    };
    int m_ocupat = 0;
    bool m_tancat = false;
    bool m_esborrarEnAcabar = false;

    // Layers and objects.
    QFrame *PnLocal = nullptr, *FrNotes = nullptr, *PnCrono = nullptr, *PnVideo = nullptr;
    QLabel *ImFons = nullptr;
    QLabel *LbNom = nullptr, *LbEquip = nullptr, *ImFlag = nullptr;
    QLabel *ImApa = nullptr, *ImApa2 = nullptr, *LbApa = nullptr, *LbApa2 = nullptr;
    QLabel *LbExe = nullptr, *LbD1 = nullptr, *LbD2 = nullptr, *LbNotaA = nullptr, *LbEle = nullptr,
           *LbPenal = nullptr, *LbPunts = nullptr, *LbRan = nullptr, *LbSalt = nullptr;
    QLabel *ImGo = nullptr, *LbTime[4] = {}, *LbTime2[2] = {}, *LbPredeN[4] = {};
    QFrame *Linia = nullptr;
    QLabel *TxCompe = nullptr, *LbCate = nullptr, *LbSub = nullptr, *LbRot = nullptr;
    QLabel *LbEnt[2] = {}, *ImCrono = nullptr, *ImImatge = nullptr, *PcImatge = nullptr;
    QFrame *Line2 = nullptr;
    QLabel *LbPredeC = nullptr;
    int m_activacions = 0;
    QComboBox *CbCateg = nullptr;
    QTimer TmAuto;
    QTimer Timer;   // terminal polling
    std::unique_ptr<Reproductor> m_reproductor;
    bool m_videoEnCurs = false;
    int m_teclaPremuda = 0;   // the key whose press is being handled
    int m_teclaVideo = 0;     // the key whose press started the video playing
    bool m_competicioInhabilitada = false;
    Sondeig m_sondeig;

    // Window state.
    Capa m_capa = Capa::Cap;
    bool m_primeraActivacio = true;
    bool m_mostrarCategoria = true;
    bool m_siMedaller = false;
    bool m_paginacioDemanada = false;
    bool m_paginacioAutomatica = false;
    int m_intervalPaginacio = 10000;
    bool m_passarCategoria = true;
    bool m_centrarElements = true;
    Ocults m_ocults{};
    int m_terminalPanel = 0;
    bool m_marcarRegistre = false;
    bool m_escPremut = false;
    int m_modeCerca = 1;
    int m_sentitPas = 3;
    int m_aparellPendent = 0;
    int m_vista = 0;
    bool m_liniaFinsAlFinal = true;
    int m_liniaInici = 0, m_liniaFi = 0;

    // Ranking pages.
    GraellaRanquing *SgClas = nullptr;
    QLabel *ImClassi = nullptr, *LbClassi = nullptr, *ImClassi2 = nullptr, *LbClassi2 = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *LbPrede = nullptr;
    Pagina m_pagina;
    QVector<FilaSortida> m_sortida;
    std::optional<std::pair<int, int>> m_sortidaDirecta;   // subdivision and rotation asked directly
    bool m_ultimaPaginaMostrada = false;
    bool m_referBanderes = false;
    bool m_mostrarFed = true, m_mostrarBanderes = true;
    QSize m_midaBandera{675, 450};          // twips
    QRect m_llista{600, 2700, 18000, 7500}; // list left, top, width, height (twips)
    int m_filesLlistat2 = 10, m_alcadaLlistat2 = 7500, m_ampladaLlistat2 = 18000;
    Estil m_fontLlistat;
    Estil m_imatgeAparell;
    Estil m_liniaLlistats;
    QMap<QString, int> m_percentatges;
    QColor m_fonsLlistats = Qt::black;
    QHash<QString, QStringList> m_grups;

    QVector<FilaRot> m_files;
    int m_fila = -1;
    DissenyNotes m_disseny;
    bool m_dissenyLlegit = false;   // m_disseny holds a stored layout
    double m_escalaNotes = 1;
    std::optional<DadesNotes> m_notesMostrades;   // the exercise last shown on the score layer
    QMap<QString, Estil> m_registres;
    QMap<QString, bool> m_visibleValor;
    store::Database m_db;
    store::Database m_rscreen;
};

// The competition window's sending operation: brings the display up for the bib (or refocuses it).
// On a single screen the display is modal: this returns when it has been closed.
void VISUALITZARPANEL(const Enviament &e);
// Unloads the display.
void tancarPanel();
// The display's individual/group mode of its rankings.
bool panelEsLlistatConjunt();
void setPanelEsLlistatConjunt(bool conjunt);
// The layout editor has changed the layouts: the display reloads them on its activation.
void panelVincOpcions();
// What the layout editor reads of and does to the loaded display (nothing when none is loaded): the
// layer shown, the command word, the team ranking view, the thumbnail, the focus.
Capa panelCapa();
void panelPosarTag(const QString &paraula);
bool panelVistaEquips();
void panelAplicarDisseny(Capa capa);
void panelMiniatura();
void panelFocus();
// Shows the resource of a key on the loaded display at once (no activation); false when no display
// is loaded.
bool mostrarRecursPanel(QChar tecla);

// The competition window's display tab: shows ranking view `vista` (1 all-around, 2 teams, 3-8
// apparatus 1-6) on the display's ranking layer for entry `indexCategoria` of the display's category
// box (-1 keeps the entry shown). While the start-list switch is pressed (hooksPanel().llistaSortida)
// an apparatus view shows the start list of the subdivision and rotation boxes instead. Nothing
// happens while the display is not loaded.
void panelMostrarVista(int vista, int indexCategoria = -1);
// Shows the start list of apparatus `aparell` (1-6) in subdivision `subdivisio` (0: no
// subdivisions) and rotation `rotacio` on the display's ranking layer; the page keys scroll it.
void panelMostrarLlistaSortida(int aparell, int subdivisio, int rotacio);
// Stops the display's automatic paging (the start-list switch was pressed).
void panelAturarPaginacio();

}  // namespace display::ui
