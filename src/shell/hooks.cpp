/*
 * Keeps one shared set of replaceable functions and fills its empty slots with default services.
 */
#include "shell/hooks.h"

#include "shell/services.h"
#include "store/aparellsconjunts.h"

namespace shell {

Hooks &hooks()
{
    // Built on first use, then shared by every caller.
    static Hooks h;
    return h;
}

void installDefaultServices()
{
    Hooks &h = hooks();
    // A slot already set is kept, so a replacement installed earlier survives this call.
    if (!h.actualitzarVersio)
        h.actualitzarVersio = serveiActualitzarVersio();
    if (!h.construirSeleccio)
        h.construirSeleccio = serveiConstruirSeleccio();
    if (!h.tipusCompeticio)
        h.tipusCompeticio = serveiTipusCompeticio();
    if (!h.llegirAparellsConjunts)
        h.llegirAparellsConjunts = [] { store::LlegirAparellsConjunts(); };
}

}  // namespace shell
