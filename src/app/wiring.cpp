#include "wiring.h"

#include "shell/form5.h"
#include "shell/hooks.h"
#include "shell/idioma.h"
#include "shell/mdiform1.h"
#include "shell/preferencies.h"
#ifdef TORVEL_HAVE_SCORING
#include "scoring/jutges.h"
#endif
#ifdef TORVEL_HAVE_COMPETITION_WINDOW
#include "competition_window/form2.h"
#endif

void installProgramWiring()
{
    shell::installOptionWindows();
    shell::installCompetitionWindows();
#ifdef TORVEL_HAVE_SCORING
    shell::hooks().comptarJutges = [] { scoring::ComptarJutges(); };
#endif
#ifdef TORVEL_HAVE_COMPETITION_WINDOW
    // The competition window, registered with the main window while it is open.
    shell::hooks().mostrarCompeticio = [] {
        competition_window::Form2 *f = competition_window::openForm2(shell::MDIForm1::instance());
        shell::hooks().form2 = f;
    };
#endif
    shell::idioma::onCaptionsChanged() = [] {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->MDIStrings();
    };
    shell::Preferencies::onCarpetaCompeticio() = [](const QString &carpeta) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->CarpetaCDDesar = carpeta;
    };
}
