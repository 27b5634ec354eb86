#pragma once

#include "common/filtreseleccio.h"
#include "teams/notesequip.h"

namespace store {
class Database;
}

namespace teams {

// What a window that shows, prints or exports team results runs before it reads them: the team
// pass over its rows (with the cap when asked), then, when asked, the team ranking and the team
// qualification of its selection; all inside one write transaction, so that another computer never
// reads a half-made classification and the file is synchronised once. Returns false when a step
// could not read the file or the transaction could not be committed (nothing is written then).
bool actualitzarEquips(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada,
                       const common::FiltreSeleccio &seleccio, bool classificar, bool qualificar);

}  // namespace teams
