#pragma once

#include <QString>

#include "common/filtreseleccio.h"
#include "ranking_windows/llistat.h"

// The queries of the ranking lists: the all-around window, an apparatus window and the views of
// the competition window's classification tab. Column names come from fixed lists; the selection
// is bound.
namespace ranking_windows {

struct OpcionsConsulta {
    common::FiltreSeleccio filtre;  // the selection, with the list's own condition already added
    bool fitxerConsulta = false;    // a query file (several competitions)
    bool perPunts = false;          // a query file ordered by points
    bool conjunts = false;          // groups instead of individuals
    int limit = -1;                 // rows listed (NumFilesRanquing); negative: all
    bool desempat = false;
    bool qualificacio = false;
    bool resultatsCanviats = false; // ranks waiting for a ranking pass: ties ordered by rank as text
};

// The condition each list adds to the selection: the ordering value is given.
common::CondicioSeleccio condicioTotal();
common::CondicioSeleccio condicioAparell(int aparell);
common::CondicioSeleccio condicioEquips();

// The all-around list. Fields: 0 cognoms, 1 dorsal (query: NumCom), 2 categoria, 3-8 the marks,
// 9-14 the ranks, 15 Total, 16 RanTot (query: PuntTot), 17 QTot/QConjun (query: PuntCor ...
// 22 PuntMan, 23 licencia).
DefinicioLlistat definicioIndividual(const OpcionsConsulta &o);
// The list of apparatus 1-6. Fields: 0 cognoms, 1 dorsal (query: NumCor ...), 2 categoria, 3 club,
// 4 the mark, 5 the rank (query: the points), 6 licencia (query) or 6-11 QCor ... QMan.
DefinicioLlistat definicioAparell(int aparell, const OpcionsConsulta &o);
// The classification tab's view of button 1 (all-around), 2 (teams) or 3-8 (apparatus 1-6).
// Fields: teams 0 club, 1 ClasMillor, 2 RanEquip; otherwise 0 dorsal, 1 cognoms, 2 club,
// 3 categoria, 4 the value, then the rank (all-around) or the total and the rank (apparatus).
DefinicioLlistat definicioPestanya(int boto, const OpcionsConsulta &o);

}  // namespace ranking_windows
