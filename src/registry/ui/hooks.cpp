/*
 * Keeps the program's one shared set of window entry points and reports by name which of them were
 * left unfilled.
 */
#include "registry/ui/hooks.h"

#include "common/hookcheck.h"

namespace registry::ui {

Hooks &hooks()
{
    // Built on the first call and shared by all later ones, so an entry filled through the
    // returned reference is seen by every caller.
    static Hooks h;
    return h;
}

QStringList entradesBuides(const Hooks &h)
{
    return common::entradesBuides({
        TORVEL_HOOK_ENTRY(h, mostrarFitxa),
        TORVEL_HOOK_ENTRY(h, mostrarInscripcio),
        TORVEL_HOOK_ENTRY(h, mostrarAparells),
        TORVEL_HOOK_ENTRY(h, mostrarGrups),
        TORVEL_HOOK_ENTRY(h, mostrarTerritorial),
        TORVEL_HOOK_ENTRY(h, mostrarCanviAutomatic),
        TORVEL_HOOK_ENTRY(h, mostrarSubstitucio),
        TORVEL_HOOK_ENTRY(h, mostrarImpressio),
        TORVEL_HOOK_ENTRY(h, imprimirTerritorial),
        TORVEL_HOOK_ENTRY(h, esborrarFiles),
        TORVEL_HOOK_ENTRY(h, mostrarMeuEquip),
        TORVEL_HOOK_ENTRY(h, llegirAparellsConjunts),
        TORVEL_HOOK_ENTRY(h, tancarImatgesImpressio),
        TORVEL_HOOK_ENTRY(h, triarImatge),
    });
}

}  // namespace registry::ui
