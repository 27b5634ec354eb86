#pragma once

#include <optional>

#include "display/exercici.h"

namespace store {
class Database;
}

// The display's walk through the order of passage: the next or previous exercise of the whole
// competition, restricted to the apparatus this workstation shows.
namespace display {

struct Parada {
    int num = 0;
    int ordrepas = 0;
};

// The exercise after (endavant) or before the one of order of passage ordrePasActual. Nothing past
// either end, and nothing when every apparatus is hidden. An order of passage that is not in the
// walk moves from the first exercise. Throws StoreError.
std::optional<Parada> pasOrdre(store::Database &db, int ordrePasActual, bool endavant, const Ocults &ocults);

// Whether some exercise of the competition is still to be accepted (the subdivision of the
// exercise shown decides which column is read, as the captions count it). Throws StoreError.
bool quedenExercicis(store::Database &db, int subdivisio);

}  // namespace display
