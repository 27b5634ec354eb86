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

// The whole-file pass of the export and of the copy of a competition for a final: the team scores
// over the whole competition or each category (opcions.perCategoria), then what the options below
// ask, every step reading and writing inside one write transaction that the pass holds whoever
// calls it. A step that cannot read or write the file leaves the rows it would have written as the
// file holds them and the others go on; false when any step failed.
struct PassadaFitxer {
    bool limitar = false;       // the cap (opcions.numNotesEquips), over each category of the file in turn
                                // when opcions.perCategoria (a category without a name caps every row)
    bool classificar = false;   // the team ranking
    bool qualificar = false;    // the team qualification (opcions.qEquip)
    bool punts = false;         // the team points of a query file whose query gives points
};
bool passadaFitxer(store::Database &db, const Opcions &opcions, const PassadaFitxer &passada);

}  // namespace teams
