#pragma once

#include <functional>

#include <QVector>

namespace store {
class Database;
}

namespace teams {

class ModelEquips;

// The competition settings the team engines read from the one Dades row. A missing or unreadable
// value counts as off (flags) or 0 (numbers); qEquipPresent tells whether QEquip holds a number.
struct DadesEquips {
    bool ranquinCat = false;
    bool desempat = false;
    int numNt = 0;
    int qEquip = 0;
    bool qEquipPresent = false;
};
DadesEquips llegirDades(store::Database &db);

// Opens the open competition file (NomBaseDades with the competition password).
// Throws store::StoreError.
store::Database obrirCompeticio();
// Runs fn on the open competition file; false when the file cannot be opened or fn fails.
bool ambCompeticio(const std::function<bool(store::Database &)> &fn);

// The team members of the model (individuals with a name, not left out of the teams), as one unit
// for the whole competition, or one unit per category when perCategoria is set (rows without a
// category belong to none). Units without rows are left out.
QVector<QVector<int>> unitatsDeTreball(const ModelEquips &model, bool perCategoria);

}  // namespace teams
