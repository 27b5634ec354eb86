#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// Entry points through which the main window reaches the windows and services of other parts of
// the program. Each part fills its own entries when it is built into the program (typically from
// a function its library provides and the program calls before the main window loads); an entry
// left empty makes its command do nothing, and a service left empty is skipped.
namespace shell {

struct Hooks {
    // ---- Windows shown by the main window's commands --------------------------------------
    // The competition window Form2, modeless (command "Organitzador de la competició", toolbar
    // button 5, activation request "10"). The window registers itself in `form2` while open.
    std::function<void()> mostrarCompeticio;
    // The general registry Form7, modal (command "Llistats Generals", button 3, request "11").
    std::function<void()> mostrarRegistre;
    // Run before the registry opens, while MDIForm1::VincDeFormLoad is 2; it sets it back to 0.
    std::function<void()> carregarImatgesImpressio;
    // The new-competition wizard Form5, modal.
    std::function<void()> mostrarNovaCompeticio;
    // The competition (or query) details window Form15, modal.
    std::function<void()> mostrarDadesCompeticio;
    // The options dialog Preferencies, modal. primeraVegada: the first-run form (only the
    // language tab and the OK button in the Apply button's place); the dialog stores the
    // language itself.
    std::function<void(bool primeraVegada)> mostrarPreferencies;
    // The print dialog Form19, modal.
    std::function<void()> mostrarImpressio;
    // The export dialog Exportar, modal.
    std::function<void()> mostrarExportacio;
    // The query window Consulta, modal.
    std::function<void()> mostrarConsulta;
    // The organisation profile MeuEquip, modal (shown at the first activation when the
    // organisation's name or logo is missing).
    std::function<void()> mostrarMeuEquip;

    // Windows the main window closes at an activation while the competition window is not the
    // active one. Each window sets its entry when it opens (QPointer clears itself when the
    // window is destroyed); the main window closes the ones that are open.
    QPointer<QWidget> form2;     // competition window
    QPointer<QWidget> form5;     // new-competition wizard
    QPointer<QWidget> consulta;  // query window

    // ---- Services run after a file is opened ------------------------------------------------
    // Schema upgrade of the open file, or of General.mdb and format.mdb with no file open.
    std::function<void()> actualitzarVersio;
    // Reads the open competition's group apparatus descriptions.
    std::function<void()> llegirAparellsConjunts;
    // Sets TipusParticipants from the open file.
    std::function<void()> tipusCompeticio;
    // Builds FiltreSeleccio from CategoriaSeleccio, ClubSeleccio, ModeConjunts, CondicioFiltre.
    std::function<void()> construirSeleccio;
    // Counts the judges per apparatus of the open competition.
    std::function<void()> comptarJutges;
};

// The program's hooks (one instance).
Hooks &hooks();

// Fills the service entries that this build can reach (schema upgrade, selection filter, kind of
// competition) without replacing entries already set. Called by the start-up.
void installDefaultServices();

}  // namespace shell

// The ranking windows (children of the main window) as the main window sees them: the six
// apparatus windows, the individual ranking and the team ranking, plus the classification options
// window. The windows themselves are built elsewhere; they implement RankingWindows and install
// it with setRankingWindows(). The default does nothing: no window ever opens.
namespace shell {

// Which ranking window.
enum FinestraRanquing {
    RanquingCorda = 1,  // apparatus 1 ... 6: FinestresAparell(k), Tag = the apparatus number
    RanquingAro = 2,
    RanquingPilota = 3,
    RanquingMasses = 4,
    RanquingCinta = 5,
    RanquingMans = 6,
    RanquingIndividual = 7,  // Form4
    RanquingEquips = 8,      // Form16
};

inline bool esFinestraAparell(int w) { return w >= 1 && w <= 6; }

class RankingWindows {
public:
    virtual ~RankingWindows() = default;

    // Whether the window is open (loaded).
    virtual bool isOpen(int finestra) const = 0;
    // Shows the window, creating it when needed, as a child of the main window's MDI area. For an
    // apparatus window the main window has set AparellActual to the apparatus first; the window
    // keeps the apparatus number as its Tag.
    virtual void open(int finestra) = 0;
    // Closes the window when open. A window that closes, by this call, by its own close box or
    // by TancarFormularis, must call MDIForm1::finestraRanquingTancada(finestra) so that the
    // main window releases its button and clears its menu check mark.
    virtual void close(int finestra) = 0;
    // Reloads an open window: an apparatus window runs PresentarAparells and
    // SeleccionarRecordsetCrearRanquin (with AparellActual set to its apparatus), the individual
    // window PresentarIndividual and SeleccionarRecordsetCrearRanquin, both also
    // BuscarImatgeImApa when ambImatges is true (the main window's refresh pass); the team window
    // PresentarEquips, SeleccionarRecordsetCrearRanquin and a refresh of its grid GdClub.
    virtual void refresh(int finestra, bool ambImatges) = 0;
    // The open ranking windows, in the order they were loaded.
    virtual QList<int> openWindows() const = 0;

    // The classification options window Form10 (a modeless child of the main window).
    virtual bool optionsOpen() const = 0;
    virtual void showOptions() = 0;  // shows it and gives it the focus
    virtual void closeOptions() = 0;
    // Form10's public ModificacioNoEquip (0 when the window is not loaded).
    virtual int modificacioNoEquip() const = 0;
    // Form10's LoadOpcions.
    virtual void loadOpcions() = 0;
};

// A registry that opens nothing.
class NullRankingWindows : public RankingWindows {
public:
    bool isOpen(int) const override { return false; }
    void open(int) override {}
    void close(int) override {}
    void refresh(int, bool) override {}
    QList<int> openWindows() const override { return {}; }
    bool optionsOpen() const override { return false; }
    void showOptions() override {}
    void closeOptions() override {}
    int modificacioNoEquip() const override { return 0; }
    void loadOpcions() override {}
};

// The registry in use (a NullRankingWindows until one is installed).
RankingWindows &rankingWindows();
// Whether ranking windows are installed (the null registry opens nothing: the ranking commands
// stay disabled).
bool rankingWindowsInstalled();
// Installs the registry (the program keeps it until another one is installed); nullptr puts the
// null registry back.
void setRankingWindows(std::unique_ptr<RankingWindows> windows);

}  // namespace shell
