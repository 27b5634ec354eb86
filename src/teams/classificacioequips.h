#pragma once

#include <QVector>

#include "common/filtreseleccio.h"

namespace store {
class Database;
}

namespace teams {

class ModelEquips;

// Team ranking: every team gets its place by team score ClasMillor (highest first, by its numeric
// value) in RanEquip of its rows. Equal scores share a place and the next team takes the place
// after the whole group (1, 2, 2, 4); with tie-breaking on, a group of equal scores above zero is
// ordered by the tie-break cascade:
//   best five apparatus sums, best four, three, two, the best apparatus;
//   then (not in a query file) six rounds on the execution totals of the counted exercises
//   (DesempatEquipsE) and six on the difficulty totals (DesempatEquipsD): all six apparatus sums,
//   best five, four, three, two, the best one;
//   and last the best counted total of a single gymnast of the team.
// Each round writes its value into Desempat of the teams it compares ("000,000") and places them
// from the first place of their group; teams that every round leaves equal share their place.
// The shared tie-break state (ValorEmpat, RangEmpat, QuedenEmpats, EmpatsPendents,
// EmpatsPendents2, their last indexes and NotesAparellsEmpat) is kept as the rounds go.

// The whole-file ranking of a copy of a competition: whole competition, or every category in turn
// when Dades.RanquinCat is on, tie-breaking as Dades.Desempat says. Does nothing unless the new
// competition is a copy (copiaDeCompeticio). Returns false when the file could not be read or
// written.
bool ClassificarEquips(bool copiaDeCompeticio);
bool ClassificarEquips(store::Database &db, bool copiaDeCompeticio);

// The ranking of the teams inside a selection (a category or a group of categories, a club), all
// in one list, tie-breaking as OpcioDesempat says. The selection is the caller's: the one
// ConstruirSeleccio builds with the team condition (condicioEquips), or, while the team ranking
// report is printed, the print dialog's own. Only the rows of the selection are written.
bool ClassificarEquipsSeleccio(const common::FiltreSeleccio &seleccio);
bool ClassificarEquipsSeleccio(store::Database &db, const common::FiltreSeleccio &seleccio);

// The same on the selection the team rankings use: while the team ranking report is printed
// (dialegImprimir) FiltreSeleccio as the print dialog built it; otherwise the selection that
// ConstruirSeleccio builds from the current selection state (CategoriaSeleccio, ClubSeleccio,
// ModeConjunts) with the team condition. FiltreSeleccio is left as it was; CondicioFiltre holds the
// team condition when the selection was built here.
common::FiltreSeleccio seleccioEquips(bool dialegImprimir);
bool ClassificarEquipsSeleccio(bool dialegImprimir);

// The condition that the team rankings put at the end of their selection (CondicioFiltre):
// teams with a score other than zero, and in a competition file not left out of the teams.
common::CondicioSeleccio condicioEquips(bool consulta);

// Lower level: ranks the rows `files` of the model as one list (rows without a team score are
// passed over). rot gives the execution and difficulty totals of the counted exercises; it is
// read from db on first need.
class TotalsRot;
void classificarLlista(ModelEquips &model, const QVector<int> &files, bool desempat, TotalsRot &rot);

// The execution (TOTALE) and difficulty (TOTALD) totals of the individuals' exercises, read once
// from Rot when a tie first needs them.
class TotalsRot {
public:
    explicit TotalsRot(store::Database *db) : m_db(db) {}
    // thousandths of the first exercise of bib on apparatus (1-6); 0 when there is none or it is empty.
    qint64 execucio(qint64 dorsal, int aparell);
    qint64 dificultat(qint64 dorsal, int aparell);

private:
    void carregar();
    store::Database *m_db;
    bool m_carregat = false;
    QHash<qint64, QPair<qint64, qint64>> m_totals;
};

}  // namespace teams
