#pragma once

#include <QVector>

namespace store {
class Database;
}

namespace teams {

class ModelEquips;

// The settings the team engines run with. llegirOpcions reads them from the file's one Dades row: a
// missing or unreadable value counts as off (flags) or 0 (numbers); qEquipPresent tells whether
// QEquip holds a number; a query file is told by its model code.
struct Opcions {
    bool consulta = false;      // a query file: NoEquip is not tested, no execution or difficulty rounds
    bool perCategoria = false;  // teams within each category (RanquinCat)
    bool desempat = false;      // tie-break cascade (Desempat)
    int numNt = 0;              // marks counted per apparatus and team (NumNt)
    bool limitar = false;       // cap on the counted marks of a team (SelNotesEquips)
    int numNotesEquips = 0;     // the cap (NumNotesEquips)
    bool qualificacio = false;  // team qualification in the windows that qualify (Qualificacio)
    int qEquip = 0;             // teams that qualify (QEquip)
    bool qEquipPresent = false;
};
Opcions llegirOpcions(store::Database &db);

// The team members of the model (individuals with a name, not left out of the teams), as one unit
// for the whole competition, or one unit per category when perCategoria is set (rows without a
// category belong to none). Units without rows are left out.
QVector<QVector<int>> unitatsDeTreball(const ModelEquips &model, bool perCategoria);

}  // namespace teams
