#include "wiring.h"

#include "shell/hooks.h"
#include "shell/idioma.h"
#include "shell/mdiform1.h"
#include "shell/preferencies.h"

void installProgramWiring()
{
    shell::installOptionWindows();
    shell::idioma::onCaptionsChanged() = [] {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->MDIStrings();
    };
    shell::Preferencies::onCarpetaCompeticio() = [](const QString &carpeta) {
        if (shell::MDIForm1 *w = shell::MDIForm1::instance())
            w->CarpetaCDDesar = carpeta;
    };
}
