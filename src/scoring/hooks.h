#pragma once

#include <QString>
#include <functional>

namespace scoring {

// What the scoring desk asks of the competition window and of the subsystems around it. The
// competition window fills these when it embeds the desk; each one left empty does nothing (or
// answers as written), so the desk also runs alone (tests, benchmarks).
struct DeskHooks {
    // ---- The participant list of the competition window (grid on gim) ----
    // Moves the list to the participant with this bib; returns its row position (PosicioLlistaGim),
    // -1 when not found.
    std::function<int(int dorsal)> llistaAnarADorsal;
    // The list's current column (0-17) and setting it.
    std::function<int()> llistaColumna;
    std::function<void(int columna)> llistaSetColumna;
    // The list is maximised (the marks strip is hidden by the window's layout command).
    std::function<bool()> llistaMaximitzada;
    // Runs the window's maximise-list command (MnuOpcionsLlistat), which lays the window out again.
    std::function<void()> maximitzarLlistat;
    // The desk wrote the participant's gim row (mark, all-around, ranks): the list shows it again.
    std::function<void(int dorsal)> llistaFilaCanviada;
    // Saves the list's pending edit and refreshes it (a marks terminal before each lookup).
    std::function<void()> llistaDesar;
    // The focus goes to the list grid.
    std::function<void()> llistaFocus;
    // Abort of a guarded step: the competition window closes.
    std::function<void()> tancarFinestra;

    // ---- Network judging (timers of the window, pending-exercises grid) ----
    // Disables the three polling timers and returns which were enabled (a bit each); restores them.
    std::function<int()> aturarTemporitzadors;
    std::function<void(int enabled)> restaurarTemporitzadors;
    // The judges' refresh timer TmFun: stopped by typing into a mark box, started again by each
    // validation and lookup (when it is in use on this workstation).
    std::function<void()> aturarTmFun;
    std::function<void()> reprendreTmFun;
    // An accepted exercise leaves the grid of pending exercises; a reopened one goes back to its top.
    std::function<void(int dorsal, int aparell)> treureDeGdRed;
    std::function<void(int dorsal, int aparell)> tornarAGdRed;

    // ---- Publication ----
    // Pushes the current exercise to the public display (VISUALITZARPANEL of the window; it reads
    // DorsalPanel and RefrescarModePanel of the window variables).
    std::function<void()> visualitzarPanel;
    // Copies the exercise just accepted and the participant's results into the mirror file
    // (ENVIARDADESCOMPETICIOCLONADA); run after the acceptance was committed.
    std::function<void(int dorsal, int aparell)> enviarDadesClon;
    // Refreshes the classification tab of the window for the participant just scored (kind and
    // category), ending on the participant's row; run only while the tab is shown.
    std::function<void(bool conjunt, const QString &categoria, int dorsal)> refrescarClassificacio;
    // Keeps the public display's category combo in step with the participant on the strip while
    // the display editor tab is shown.
    std::function<void(const QString &categoria)> sincronitzarCategoriaPanel;
    // The register of entered marks changed (an exercise got its number or changed).
    std::function<void()> registreCanviat;

    // Runs between an acceptance's checks on the file and its write transaction (where another
    // computer's write can fall; tests place one there).
    std::function<void()> abansDEscriureAcceptacio;
    // Runs when the strip follows its exercise, between finding the bib its participant holds and
    // reading the rows under that bib (where another computer's write can fall; tests place one
    // there).
    std::function<void()> entreDorsalIFiles;
};

}  // namespace scoring
