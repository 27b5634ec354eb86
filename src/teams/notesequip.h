#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "common/filtreseleccio.h"
#include "teams/dadesequips.h"

namespace store {
class Database;
}

namespace teams {

class ModelEquips;
struct FilaEquip;

// Team scores: per apparatus the best numNt marks of each club count; each gymnast's counted
// marks go into EquipCor ... EquipMan and their sum into EquipTot; the club's sum into EquipTotal
// and the team score (EquipTotal less the team penalty PenEquip) into ClasMillor, in every row of
// the team. A team is a club's individual gymnasts with a name who are not left out of the teams.

// How one team-score pass writes.
struct OpcionsPassada {
    int numNt = 0;               // marks counted per apparatus and team
    bool equipTotCurt = false;   // EquipTot as "00,000" (the whole-file pass) instead of "000,000"
    // When set, a mark at a counted position counts only when this says so (the print dialog's
    // subdivision: the exercise belongs to it); otherwise its place stays empty.
    std::function<bool(const FilaEquip &, int aparell)> compta;
    // A club none of whose members has any mark gets no total and no score (the print dialog).
    bool buitSenseNotes = false;
};

// The pass over the rows `files` of the model (indexes), taken as one unit: the whole competition or
// one category. Changes the model only.
void passadaEquips(ModelEquips &model, const QVector<int> &files, const OpcionsPassada &opcions);

// The cap over the rows `files`: per club only the best `maxim` counted marks over all apparatus stay;
// every other counted mark is dropped (Null) and the rows and the club's totals follow.
// Changes the model only.
void limitarEquips(ModelEquips &model, const QVector<int> &files, int maxim);

// The whole-file pass that the copy of a competition for a final runs: whole competition, or
// category by category when opcions.perCategoria, counting opcions.numNt marks. Returns false when
// the file could not be read or written.
bool calcularNotesEquip(store::Database &db, const Opcions &opcions);

// The cap on the counted marks of a team (opcions.numNotesEquips), over one category (nullopt: all
// categories), for the teams just computed by a pass over the same rows.
bool limitarNotesEquip(store::Database &db, const Opcions &opcions, const std::optional<QString> &categoria);

// One pass over the rows of a selection (a window's own pass: its category, or all), optionally
// followed by the cap over the same rows, read once and written once, with opcions.numNt and
// opcions.numNotesEquips. The selection should hold the team condition (individuals, and in a
// competition file NoEquip false); it is added when missing.
struct PassadaSeleccio {
    common::FiltreSeleccio files = common::FiltreSeleccio::base();
    bool limitar = false;        // apply the cap
};
bool calcularNotesEquipSeleccio(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada);

}  // namespace teams
