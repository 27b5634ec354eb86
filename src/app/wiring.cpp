#include "wiring.h"

#include "shell/form5.h"
#include "shell/hooks.h"
#include "shell/idioma.h"
#include "shell/mdiform1.h"
#include "shell/preferencies.h"
#ifdef TORVEL_HAVE_SCORING
#include "scoring/jutges.h"
#endif

void installProgramWiring()
{
    shell::installOptionWindows();
    shell::installCompetitionWindows();
#ifdef TORVEL_HAVE_SCORING
    shell::hooks().comptarJutges = [] { scoring::ComptarJutges(); };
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
