#pragma once

#include "common/filtreseleccio.h"
#include "teams/dadesequips.h"

namespace store {
class Database;
}

namespace teams {

class ModelEquips;

// Team qualification: the best QEquip teams by score and place get QEquip 1 in every row of
// the team, the others 0; teams that share the place of the last qualified team go through with it
// (with QEquip 0 or missing, the teams placed first). A team without a score, or with a score of
// zero, never qualifies and takes no position. There are no team reserves.

// The whole file (every category in turn when opcions.perCategoria), opcions.qEquip teams.
bool qualificarEquips(store::Database &db, const Opcions &opcions);

// The teams inside the selection of the team ranking just made (the same selection that was given
// to classificarEquipsSeleccio). Only the rows of the selection are written.
bool qualificarEquipsSeleccio(store::Database &db, const Opcions &opcions, const common::FiltreSeleccio &seleccio);

// Lower level: the qualifying walk over the rows `files` of the model as one list; every row of the
// list gets 1 or 0.
void qualificarLlista(ModelEquips &model, const QVector<int> &files, int places);

}  // namespace teams
