#pragma once

#include <QString>
#include <array>

#include "store/canvis.h"

namespace store {
class Database;
}

// The apparatus of a category: which apparatus its individuals perform, which its groups perform,
// each group apparatus alone or combined with a second one, and its number of objects. Stored in
// the registry's Categoria row and, for a category created from the participant form, also in the
// competition's AparellsConjunts (the same columns).
namespace registry {

struct AparellsCategoria {
    // Index 0 rope ... 5 free hands.
    std::array<bool, 6> individual{};
    std::array<bool, 6> conjunt{};
    std::array<int, 6> segon{};     // the second apparatus 1-6 of a group apparatus, 0 alone
    std::array<int, 6> objectes{};  // 10, 8 or 5; 0 when not chosen

    // At least one individual and one group apparatus: the only values the window stores.
    bool complet() const;
};

// The position of second apparatus b (1-6, 0 none) in the list of apparatus a (1-6): 0 none, b
// when b comes before a, b - 1 after it.
int posicioSegonAparell(int a, int b);
// And back: the apparatus at position pos (0-5) of a's list (0 none).
int aparellDePosicio(int a, int pos);

// The values of a Categoria row (by row id). A stored count other than 10, 8 or 5 reads as 0.
AparellsCategoria llegirAparellsCategoria(store::Database &general, qint64 rowid);
// Writes what changed from the values the window loaded (carregat) to those it shows (ara), column
// by column, and nothing else: Des the position text of each group apparatus ("" when the groups
// do not perform it), Tot its count (0 when none was chosen, Null without groups), DesI "1" or "".
// A column another computer changed meanwhile and left alone here keeps its value. The row is
// looked up inside the write (row ids are never given again): SenseRegistre when it is gone.
store::Escriptura desarAparellsCategoria(store::Database &general, qint64 rowid, const AparellsCategoria &carregat,
                                         const AparellsCategoria &ara);

// A category typed in the participant form: stored in the competition's AparellsConjunts and in
// the registry (with Rit), the apparatus not performed left unset. A row of that name that is
// already there is updated instead of doubled. One transaction per file. Throws store::StoreError.
void crearCategoriaParticipant(store::Database &competicio, store::Database &general, const QString &categoria,
                               const AparellsCategoria &a);

}  // namespace registry
