#pragma once

#include <QString>
#include <QVariant>

namespace store {
class Database;
}

namespace scoring {

// The participant whose all-around just changed, as the re-ranking needs it.
struct FilaRanquing {
    QVariant categoria;   // gim.Categoria of the row (Null or "" when it has none)
    bool conjunt = false; // the row is a group
};

// CrearRanquiMantenRed: re-ranks at once one kind of participant (groups or individuals, the kind
// of the row) within the row's category when ranking per category is on and the row has one, else
// over the whole competition, on every apparatus this workstation shows (ocult[0..5] true = hidden,
// in apparatus order) and always on the all-around, writing RanCor ... RanTot. Equal scores share
// the place; with tie-breaks on (OpcioDesempat) a tied score above zero is handed to the
// tie-break rounds. Only ranks that change are written. Sets the ranking-pass variables of the
// state as the full ranking does and clears ResultatsCanviats.
//
// Runs on the caller's connection and inside the caller's transaction, so that an accepted
// exercise, its all-around and the ranks reach the file together.
void CrearRanquiMantenRed(store::Database &db, const FilaRanquing &fila, const bool ocult[6]);

// Tie-break rounds that could not run inside the caller's transaction (the ranking library offers
// them only on their own connection) are kept here and run by this call, after the caller
// committed. Returns how many ran.
int executarDesempatsPendents();

}  // namespace scoring
