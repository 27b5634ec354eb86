/*
 * Keeps the one table of entry points that the main window calls through, and fills its empty
 * service entries with defaults without touching entries already set.
 */
#include "shell/ui/hooks.h"

#include "shell/ui/services.h"

namespace shell {

Hooks &hooks()
{
    static Hooks h;
    return h;
}

void installDefaultServices()
{
    Hooks &h = hooks();
    if (!h.actualitzarVersio)
        h.actualitzarVersio = serveiActualitzarVersio();
    if (!h.construirSeleccio)
        h.construirSeleccio = serveiConstruirSeleccio();
    if (!h.tipusCompeticio)
        h.tipusCompeticio = serveiTipusCompeticio();
    if (!h.llegirAparellsConjunts)
        h.llegirAparellsConjunts = [] { LlegirAparellsConjunts(); };
}

}  // namespace shell
