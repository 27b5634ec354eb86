#pragma once

#include <QString>
#include <optional>

#include "common/filtreseleccio.h"

namespace store {
class Database;
}

// Team points of a query file whose query gives points: per club and apparatus the best numNt points
// count (PuntEquipCor ... PuntEquipMan), each gymnast's counted points are summed into PuntEquipTot
// (her overall points PuntTot when she has no points on any apparatus), and the club's into
// PuntEquipTotal. Nothing ranks, caps or qualifies teams by points.
namespace teams {

enum class FinestraPunts {
    Classificacio,  // the team ranking window: the club's total reaches its individual rows
    Impressio,      // the print dialog: every row of the club
    Exportacio,     // the export: every row of the file, or of each category in turn
};

struct PassadaPunts {
    FinestraPunts finestra = FinestraPunts::Classificacio;
    int numNt = 0;
    // The rows of the team ranking window and the print dialog (the selection as the window has it).
    common::FiltreSeleccio seleccio = common::FiltreSeleccio::base();
    // The export: one run per category.
    bool perCategoria = false;
};

// Computes the team points on db. Returns false when the file could not be read or written (nothing
// is written then).
bool puntsEquips(store::Database &db, const PassadaPunts &passada);

}  // namespace teams
