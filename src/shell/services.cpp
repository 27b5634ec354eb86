/*
 * Wraps functions of the store and ranking libraries as callables; getting one runs nothing until
 * the caller invokes it.
 */
#include "shell/services.h"

#include "ranking/seleccio.h"
#include "store/upgrade.h"

namespace shell {

std::function<void()> serveiActualitzarVersio()
{
    return [] { store::ActualitzarVersio(); };
}

std::function<void()> serveiConstruirSeleccio()
{
    return [] { ranking::ConstruirSeleccio(); };
}

std::function<void()> serveiTipusCompeticio()
{
    return [] { ranking::TipusCompeticio(); };
}

}  // namespace shell
