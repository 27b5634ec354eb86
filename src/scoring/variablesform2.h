#pragma once

#include <QString>

namespace scoring {

// The window variables of the competition window that its own code and the scoring desk share.
// The competition window sets most of them at its load and each activation (from the workstation
// profile); the desk reads and writes them while it works. One instance per competition window.
struct VariablesForm2 {
    // The exercise on the strip.
    int ExerciciModificat = 0;       // 1 once a box of the strip changed since the exercise was loaded
    bool ForcarAcceptacio = false;   // accept even when nothing changed (Validate on kind 1/2, network)
    int ControlExercici = 0;         // Rot.Control of the strip's exercise
    bool NotesBloquejades = false;   // the box (or list cell) in use holds an accepted mark that may not change
    int DescartarEdicioNum = 0;      // 1: the next save of the strip's row is skipped

    // The workstation profile (read at each activation).
    int ModeJurat = 0;               // 0 one scorer types every mark, 1 boxes follow the counts, 2 partial
    bool Caixa[10] = {true, true, true, true, true, true, true, true, true, true};  // D1-D4, E1-E6 switches
    int TipusTerminal = 0;           // 0 alone, 1 competition control, 2 viewer, 3 marks terminal
    bool SolicitarConfirmacio = false;
    bool PublicarPanel = false;      // this workstation feeds the public display
    bool PanelMonitor = false;       // the display runs on a second monitor
    bool NoModificarNotes = false;
    bool ConvertDeduccio = true;
    bool OcultCorda = false, OcultAro = false, OcultPilota = false, OcultMasses = false, OcultCinta = false,
         OcultMans = false;
    int EstatPas = 0;                // 0 stay, 1 move on after acceptance, 2/3 one step back/forward, 25 suspended once

    // Moving about.
    int EstatAcces = 0;              // 0 typed, 1 automatic move, 2/3 next/previous apparatus, 4 refused
    int PassadaAutomatica = 0;       // 1 when the lookup comes from a walk
    int ColumnaAparellDemanada = 0;  // list column 6-11 of the apparatus the lookup must open; 0 none
    int EstatFocus = 0;              // focus hand-over between list and strip
    int PrimeraVegada = 0;           // 1 from the window's load until the first lookup binds the boxes

    // The public display.
    int DorsalPanel = 0;
    bool RefrescarModePanel = false;

    // Shared file and mirror file.
    bool ExisteixClon = false;       // a mirror file existed when the window loaded
    bool XarxaPC = false;            // the "PC" button of the network toolbar is pressed

    // Panes of the window that the acceptance refreshes.
    bool RegistreVisible = false;    // MnuOpcionsRot checked: the register of entered marks is shown
    bool ClassificacioVisible = false;  // MnuOpcionsClas checked: the classification tab is shown

    bool ocult(int aparell) const
    {
        switch (aparell) {
        case 1: return OcultCorda;
        case 2: return OcultAro;
        case 3: return OcultPilota;
        case 4: return OcultMasses;
        case 5: return OcultCinta;
        case 6: return OcultMans;
        default: return false;
        }
    }
    void setOcult(int aparell, bool hidden)
    {
        switch (aparell) {
        case 1: OcultCorda = hidden; break;
        case 2: OcultAro = hidden; break;
        case 3: OcultPilota = hidden; break;
        case 4: OcultMasses = hidden; break;
        case 5: OcultCinta = hidden; break;
        case 6: OcultMans = hidden; break;
        default: break;
        }
    }
    bool algunOcult() const
    {
        for (int a = 1; a <= 6; ++a)
            if (ocult(a))
                return true;
        return false;
    }
};

}  // namespace scoring
