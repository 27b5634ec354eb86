#pragma once

#include <QString>
#include <functional>

namespace competition_window {

class Form2;

// Entry points through which the competition window reaches procedures that live in other parts
// of the program (scoring desk, rankings, teams, order of passage, public display, network,
// tasks checklist, main window). Each part fills its own entries when it is built into the
// program; an entry left empty is skipped, as a command whose window is not there yet.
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
    std::function<void(Form2 &)> SeleccionarCriteri;
    // The renumbering command of the participant list (with its own question).
    std::function<void(Form2 &)> Renumerar;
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
    std::function<void(Form2 &)> VISUALITZARPANEL;
    std::function<void(Form2 &)> BURCARRECURSPANEL;
    std::function<void(Form2 &)> BuscarSubdivisions;

    // ---- Tasks checklist ----------------------------------------------------------------------
    // Fills the checklist (and selects its first item).
    std::function<void(Form2 &)> omplirTasques;
    // The checklist's click action.
    std::function<void(Form2 &)> clickTasques;

    // ---- Side panel tabs: what the tab commands do besides showing their tab -----------------
    // Classifications turned on: press TbClas button 1 and run it, select the category.
    std::function<void(Form2 &)> classificacionsActivades;
    // Display editor turned on: choose the display category, show the monitors dialog.
    std::function<void(Form2 &)> editorActivat;
    // List columns dialog Form8: closed with the window.
    std::function<void()> tancarForm8;

    // ---- Network (the timers' work) ------------------------------------------------------------
    std::function<void(Form2 &)> Timer3_Timer;
    std::function<void(Form2 &)> TmMobil_Timer;
    std::function<void(Form2 &)> TmFun_Timer;
    std::function<void(Form2 &)> CREARMATRIUACTUALITZAR;
    // Registers the competition with the web service; sets ServeiWebFallit on failure.
    std::function<void(Form2 &)> OBRIRBBDDSERVIDORWEB;
    // Network toolbar buttons ("PC", "SW", "Op", "Us", "Key", "Exp", "Imp", "Des", "Kil").
    std::function<void(Form2 &, const QString &key)> TbXarxa_ButtonClick;
    // Results upload toolbar button 1.
    std::function<void(Form2 &)> TbSWResult_ButtonClick;

    // ---- Sibling programs of the same family -------------------------------------------------
    // Whether a top-level window with that exact title exists, and bringing it to the front.
    std::function<bool(const QString &title)> finestraExisteix;
    std::function<bool(const QString &title)> activarFinestra;

    // ---- The scoring desk ------------------------------------------------------------------------
    // Called at the end of every activation, once the window state is rebuilt from the profile
    // (the desk takes the values it keeps in its own variables).
    std::function<void(Form2 &)> activacioAcabada;

    // ---- Commands of the menus and toolbar whose windows live elsewhere ----------------------
    // Called with the command's name (the menu item's name, e.g. "MnuFitxerJutges").
    std::function<void(Form2 &, const QString &ordre)> ordre;
};

Hooks &hooks();

// Fills the entries of the shared procedures that this build links (the exercise in progress and
// the judges' count of the scoring desk, the ranking and the qualification), leaving entries
// already set. openForm2() calls it.
void installDefaultServices();

}  // namespace competition_window
