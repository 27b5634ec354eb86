#pragma once

#include <QString>
#include <optional>

#include "common/filtreseleccio.h"
#include "teams/dadesequips.h"

namespace store {
class Database;
}

// The team-score pass that every window showing, printing or exporting team results runs right
// before it reads them: the pass over the window's own participants, then the cap when the
// competition limits team marks, the team ranking (not in a query file) and, in the team ranking
// window and the print dialog, the team qualification. The windows differ in the participants they
// cover, the rows a club's totals reach and what runs afterwards.
namespace teams {

enum class FinestraEquips {
    Competicio,      // the competition window's classification tab
    Marcador,        // the public display's ranking page
    Classificacio,   // the team ranking window
    Impressio,       // the print dialog's team ranking report
    Exportacio,      // the workbook or database export
};

struct PassadaFinestra {
    FinestraEquips finestra = FinestraEquips::Competicio;
    // The category covered (nullopt: every category). The export goes by perCategoria instead.
    std::optional<QString> categoria;
    // The print dialog: the subdivision whose exercises count (0: no narrowing).
    int subdivisio = 0;
    // The export: one run per category.
    bool perCategoria = false;
    // The selection the team ranking and qualification cover (not used by the export, which ranks its
    // own rows).
    common::FiltreSeleccio seleccio = common::FiltreSeleccio::base();
};

// What a window's pass did.
struct ResultatPassadaFinestra {
    bool ok = true;          // every step could read and write the file
    int filesPassada = 0;    // rows the pass covered
    bool limitat = false;    // the cap ran
    bool classificat = false;
    bool qualificat = false;
};

// Runs the window's pass on db (the window's own connection; the export's working copy for a
// database export) with opcions (numNt, limitar, numNotesEquips, consulta, desempat, qualificacio,
// qEquip). Every step works on db.
ResultatPassadaFinestra passadaFinestra(store::Database &db, const Opcions &opcions, const PassadaFinestra &passada);

// The public display's pass computed without writing the file: the values that passadaFinestra
// gives the rows of the display's ranking page (FinestraEquips::Marcador over categoria), then the
// team ranking over those rows, held in the model returned. The model holds the rows of `files`
// (the page's selection before its team condition); the rows outside it never reach the page.
// Throws store::StoreError when gim cannot be read.
class ModelEquips;
struct FilaEquip;
void passadaMarcadorEnMemoria(store::Database &db, const Opcions &opcions, const std::optional<QString> &categoria,
                              const common::FiltreSeleccio &files, ModelEquips &model);

// Whether a row of the model takes part in a team ranking page: an individual with a name and a
// team score other than "000,000", in a competition file not left out of the teams.
bool filaRanquingEquips(const ModelEquips &model, const FilaEquip &f, bool consulta);

// The exercises of one subdivision chosen in the print dialog's subdivision box: an entry that
// begins with "F" (the finals) or "(" (no subdivisions) narrows nothing (0); any other entry is the
// subdivision number written before "ª".
int subdivisioDeLEntrada(const QString &entrada);

}  // namespace teams
