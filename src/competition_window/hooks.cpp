/*
 * Keeps one process-wide table of hooks and lets a caller check a table entry by entry. hooks()
 * hands out the shared table by reference, so an assignment made through it is seen by later
 * callers, while entradesBuides() works on whatever table it is given and returns the list that
 * the common check makes from the named entries.
 */
#include "competition_window/hooks.h"

#include "common/hookcheck.h"

namespace competition_window {

Hooks &hooks()
{
    // Built at the first call, so code running during static initialisation elsewhere can already
    // use it; C++ runs this initialisation once even with several threads.
    static Hooks h;
    return h;
}

QStringList entradesBuides(const Hooks &h)
{
    // A hook is checked only when it has an entry here, so one added to Hooks needs its own line
    // too.
    return common::entradesBuides({
        TORVEL_HOOK_ENTRY(h, SeguentGimnasta),
        TORVEL_HOOK_ENTRY(h, ComptarJutges),
        TORVEL_HOOK_ENTRY(h, CalcularClassificacioIndividual),
        TORVEL_HOOK_ENTRY(h, CalcularQualificats),
        TORVEL_HOOK_ENTRY(h, GravarPenalEquip),
        TORVEL_HOOK_ENTRY(h, SeleccionarCriteri),
        TORVEL_HOOK_ENTRY(h, Renumerar),
        TORVEL_HOOK_ENTRY(h, finestraProgres),
        TORVEL_HOOK_ENTRY(h, setRefrescarLlistats),
        TORVEL_HOOK_ENTRY(h, indexCategoriaPrincipal),
        TORVEL_HOOK_ENTRY(h, captioFitxerPrincipal),
        TORVEL_HOOK_ENTRY(h, captioImprimirPrincipal),
        TORVEL_HOOK_ENTRY(h, panelEsLlistatConjunt),
        TORVEL_HOOK_ENTRY(h, setPanelEsLlistatConjunt),
        TORVEL_HOOK_ENTRY(h, tancarPanel),
        TORVEL_HOOK_ENTRY(h, panelVincOpcions),
        TORVEL_HOOK_ENTRY(h, VISUALITZARPANEL),
        TORVEL_HOOK_ENTRY(h, BURCARRECURSPANEL),
        TORVEL_HOOK_ENTRY(h, BuscarSubdivisions),
        TORVEL_HOOK_ENTRY(h, mostrarMonitors),
        TORVEL_HOOK_ENTRY(h, omplirTasques),
        TORVEL_HOOK_ENTRY(h, clickTasques),
        TORVEL_HOOK_ENTRY(h, classificacionsActivades),
        TORVEL_HOOK_ENTRY(h, editorActivat),
        TORVEL_HOOK_ENTRY(h, tancarForm8),
        TORVEL_HOOK_ENTRY(h, Timer3_Timer),
        TORVEL_HOOK_ENTRY(h, TmMobil_Timer),
        TORVEL_HOOK_ENTRY(h, TmFun_Timer),
        TORVEL_HOOK_ENTRY(h, CREARMATRIUACTUALITZAR),
        TORVEL_HOOK_ENTRY(h, OBRIRBBDDSERVIDORWEB),
        TORVEL_HOOK_ENTRY(h, TbXarxa_ButtonClick),
        TORVEL_HOOK_ENTRY(h, TbSWResult_ButtonClick),
        TORVEL_HOOK_ENTRY(h, ENVIARDADESCOMPETICIOCLONADA),
        TORVEL_HOOK_ENTRY(h, finestraExisteix),
        TORVEL_HOOK_ENTRY(h, activarFinestra),
        TORVEL_HOOK_ENTRY(h, ordre),
        TORVEL_HOOK_ENTRY(h, ordreDisponible),
    });
}

}  // namespace competition_window
