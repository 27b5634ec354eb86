#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace competition_window {

// Entry points through which the competition window reaches procedures that live in other parts
// of the program (scoring desk, rankings, teams, order of passage, public display, network,
// tasks checklist, main window). They take values, never the window itself: what another part
// needs of the window it asks through the window's public procedures. The program fills every
// entry at start-up (a debug build stops when one is left empty); an entry left empty in a test
// is skipped.
struct Hooks {
    // ---- Shared procedures -----------------------------------------------------------------
    // Finds the exercise in progress (sets NumActual, OrdrePasActual and SeguentTrobat).
    std::function<void()> SeguentGimnasta;
    // Counts the judges per apparatus (NumJutgesD/E..., JutgesComptats).
    std::function<void()> ComptarJutges;
    // Ranks individuals and groups per apparatus and all-around; clears ResultatsCanviats.
    std::function<void()> CalcularClassificacioIndividual;
    // Rewrites the finals qualification flags.
    std::function<void()> CalcularQualificats;
    // The team penalty window's rewrite of gim.PenEquip, with its two change flags.
    std::function<void(int siHiHaCanviPen, int siSHaEsborrat)> GravarPenalEquip;
    // Rebuilds the selection by criterion in the list order (FilesSeleccio, PnNumSel).
    std::function<void()> SeleccionarCriteri;
    // The renumbering command of the participant list (with its own question).
    std::function<void()> Renumerar;
    // The progress window shown while the order of passage is renumbered (text; "" closes it).
    std::function<void(const QString &text)> finestraProgres;

    // ---- Main window ------------------------------------------------------------------------
    // Asks the main window to refresh its ranking windows on its next refresh (its public
    // RefrescarLlistats).
    std::function<void(int)> setRefrescarLlistats;
    // The selection index of the main window's category box (-1 none).
    std::function<int()> indexCategoriaPrincipal;
    // Captions of the main window's File menu and print item (copied into this window).
    std::function<QString()> captioFitxerPrincipal;
    std::function<QString()> captioImprimirPrincipal;

    // ---- Public display (Panel) ---------------------------------------------------------------
    std::function<bool()> panelEsLlistatConjunt;
    std::function<void(bool)> setPanelEsLlistatConjunt;
    std::function<void()> tancarPanel;
    // The display's Tag gets "VincOpcions" and the display takes the focus.
    std::function<void()> panelVincOpcions;
    std::function<void()> VISUALITZARPANEL;
    std::function<void()> BURCARRECURSPANEL;
    std::function<void()> BuscarSubdivisions;
    // The display's monitor check, modal over pare (the workstation options ask for it when an
    // extended desktop is newly ticked).
    std::function<void(QWidget *pare)> mostrarMonitors;

    // ---- Tasks checklist ----------------------------------------------------------------------
    // Fills the checklist (and selects its first item).
    std::function<void()> omplirTasques;
    // The checklist's click action.
    std::function<void()> clickTasques;

    // ---- Side panel tabs: what the tab commands do besides showing their tab -----------------
    // Classifications turned on: press TbClas button 1 and run it, select the category.
    std::function<void()> classificacionsActivades;
    // Display editor turned on: choose the display category, show the monitors dialog.
    std::function<void()> editorActivat;
    // List columns dialog Form8: closed with the window.
    std::function<void()> tancarForm8;

    // ---- Network (the timers' work) ------------------------------------------------------------
    std::function<void()> Timer3_Timer;
    std::function<void()> TmMobil_Timer;
    std::function<void()> TmFun_Timer;
    std::function<void()> CREARMATRIUACTUALITZAR;
    // Registers the competition with the web service; sets ServeiWebFallit on failure.
    std::function<void()> OBRIRBBDDSERVIDORWEB;
    // Network toolbar buttons ("PC", "SW", "Op", "Us", "Key", "Exp", "Imp", "Des", "Kil").
    std::function<void(const QString &key)> TbXarxa_ButtonClick;
    // Results upload toolbar button 1.
    std::function<void()> TbSWResult_ButtonClick;
    // Copies an accepted exercise and the participant's results into the mirror file.
    std::function<void(int dorsal, int aparell)> ENVIARDADESCOMPETICIOCLONADA;

    // ---- Sibling programs of the same family -------------------------------------------------
    // Whether a top-level window with that exact title exists, and bringing it to the front.
    std::function<bool(const QString &title)> finestraExisteix;
    std::function<bool(const QString &title)> activarFinestra;

    // ---- Commands of the menus and toolbar whose windows live elsewhere ----------------------
    // Called with the command's name (the menu item's name, e.g. "MnuFitxerJutges").
    std::function<void(const QString &ordre)> ordre;
    // Whether a window answers that command in this build; the window disables the commands that
    // none answers.
    std::function<bool(const QString &ordre)> ordreDisponible;
};

Hooks &hooks();

// The names of the entries left empty (none once the program has filled them).
QStringList entradesBuides(const Hooks &h);

// Fills the entries of the shared procedures that this build links (the exercise in progress and
// the judges' count of the scoring desk, the ranking and the qualification), leaving entries
// already set. openForm2() calls it.
void installDefaultServices();

}  // namespace competition_window
