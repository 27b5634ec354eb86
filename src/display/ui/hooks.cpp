/*
 * Keeps the one set of callbacks through which the display reaches the competition window, and can
 * list the entries still unfilled.
 */
#include "hooks.h"

#include "common/hookcheck.h"

namespace display::ui {

HooksPanel &hooksPanel()
{
    // Created on the first call with every entry empty, and shared by all callers from then on.
    static HooksPanel h;
    return h;
}

QStringList entradesBuides(const HooksPanel &h)
{
    // Written out by hand: a field added to HooksPanel needs its line here too, or its absence
    // goes unreported.
    return common::entradesBuides({
        TORVEL_HOOK_ENTRY(h, categoriesPanel),
        TORVEL_HOOK_ENTRY(h, seleccionarCategoriaPanel),
        TORVEL_HOOK_ENTRY(h, categoriaExercici),
        TORVEL_HOOK_ENTRY(h, escriptoriPreparat),
        TORVEL_HOOK_ENTRY(h, miniatura),
        TORVEL_HOOK_ENTRY(h, focusCompeticio),
        TORVEL_HOOK_ENTRY(h, seleccioOferta),
        TORVEL_HOOK_ENTRY(h, botoPaginacio),
        TORVEL_HOOK_ENTRY(h, botoMedaller),
        TORVEL_HOOK_ENTRY(h, tempsCrono),
        TORVEL_HOOK_ENTRY(h, iniciarCompteEnrere),
        TORVEL_HOOK_ENTRY(h, aturarCompteEnrere),
        TORVEL_HOOK_ENTRY(h, sequenciaNum),
        TORVEL_HOOK_ENTRY(h, llistaSortida),
        TORVEL_HOOK_ENTRY(h, subdivisioLlista),
        TORVEL_HOOK_ENTRY(h, rotacioLlista),
        TORVEL_HOOK_ENTRY(h, habilitarCompeticio),
        TORVEL_HOOK_ENTRY(h, pestanyaPanel),
        TORVEL_HOOK_ENTRY(h, obrirEditor),
    });
}

}  // namespace display::ui
