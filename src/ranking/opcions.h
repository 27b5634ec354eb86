#pragma once

#include "ranking/qualificacio.h"

namespace store {
class Database;
}

// The competition settings the ranking and the qualification run with.
namespace ranking {

struct Opcions {
    bool perCategoria = false;  // places within each category (RanquinCat)
    bool desempat = false;      // tie-break rounds (Desempat)
    bool consulta = false;      // a query file: only the all-around tie-break, first stage
    Quotes quotes;              // the qualification quotas
};

// The settings as the file's one Dades row holds them (a query file is told by its model code);
// a missing or unreadable value counts as off, the quotas as llegirQuotes brings them into range.
Opcions llegirOpcions(store::Database &db);

}  // namespace ranking
