#pragma once

#include <functional>

#include "common/filtreseleccio.h"
#include "teams/equips.h"
#include "teams/passadafinestres.h"
#include "teams/puntsequips.h"

namespace store {
class Database;
}

// The team procedures as the windows call them: each reads the program-wide state (the open file,
// the cached options, the selection), runs the team engine on the open file and writes back what the
// state keeps.
namespace teams {

// Runs fn on the open competition file (NomBaseDades with the competition password); false when the
// file cannot be opened or fn fails.
bool ambCompeticio(const std::function<bool(store::Database &)> &fn);

// The options of the whole-file procedures: the file's Dades row, the kind of file as the state has
// it (ModeConsulta).
Opcions opcionsFitxer(store::Database &db);
// The options of the windows' procedures: the cached options of the open file (ModeConsulta,
// OpcioRanquinCat, OpcioDesempat, OpcioNumNt, OpcioSelNotesEquips, OpcioNumNotesEquips), the
// number of qualified teams from its Dades row.
Opcions opcionsDeLEstat(store::Database &db);

// The whole-file procedures that the copy of a competition for a final runs, on the open file. Each
// does nothing unless the new competition is a copy (copiaDeCompeticio); CalcularNotesEquip leaves
// OpcioNumNt equal to Dades.NumNt.
bool CalcularNotesEquip(bool copiaDeCompeticio);
bool ClassificarEquips(bool copiaDeCompeticio);
bool QualificarEquips(bool copiaDeCompeticio);

// The cap (OpcioNumNotesEquips) over the category chosen in CategoriaSeleccio ("(Totes)" for all).
bool LimitarNotesEquip();

// The selection the team rankings use: while the team ranking report is printed (dialegImprimir)
// FiltreSeleccio as the print dialog built it; otherwise the selection that ConstruirSeleccio builds
// from the current selection state (CategoriaSeleccio, ClubSeleccio, ModeConjunts) with the team
// condition. FiltreSeleccio is left as it was; CondicioFiltre holds the team condition when the
// selection was built here.
common::FiltreSeleccio seleccioEquips(bool dialegImprimir);

// The team ranking and the team qualification of a selection on the open file, with the cached
// options (OpcioDesempat).
bool ClassificarEquipsSeleccio(const common::FiltreSeleccio &seleccio);
bool ClassificarEquipsSeleccio(bool dialegImprimir);
bool QualificarEquipsSeleccio(const common::FiltreSeleccio &seleccio);
bool QualificarEquipsSeleccio(bool dialegImprimir);

// The category the team rankings cover: CategoriaSeleccio, or every category (nullopt) when it is
// the "all categories" text of the current language.
std::optional<QString> categoriaDeLEstat();

// A window's team pass (its CreraMillorEquipResultats) on its connection, with the cached options
// (OpcioNumNt, OpcioSelNotesEquips, OpcioNumNotesEquips, OpcioDesempat, OpcioQualificacio,
// ModeConsulta). The team ranking covers the selection the team rankings use (seleccioEquips: the
// print dialog's FiltreSeleccio while printing).
ResultatPassadaFinestra CreraMillorEquipResultats(store::Database &db, FinestraEquips finestra,
                                                  const std::optional<QString> &categoria, int subdivisio = 0,
                                                  bool perCategoria = false);

// A window's team points pass (its CreraMillorEquipPunts) on its connection, counting OpcioNumNt
// points: the team ranking window and the print dialog over FiltreSeleccio as it stands, the export
// over every row. The callers run it only in a query file whose query gives points.
bool CreraMillorEquipPunts(store::Database &db, FinestraPunts finestra, bool perCategoria = false);

}  // namespace teams
