#pragma once

#include <QStringList>

namespace store {
class Database;
}

// Paging through a ranking longer than one screen, and the move to the next category that has
// marks when a ranking has been shown to its end.
namespace display {

// One page step over a ranking of `files` rows shown `perPagina` at a time, from the page whose
// first row is `primeraFila` (from 0). Endavant: the next full page; Darrera: the last page,
// aligned so that it is full, after which the list has been shown to its end; FiDeLlista: the
// whole list fits on one page or its last page has been shown.
struct PasPagina {
    enum Tipus { Endavant, Darrera, FiDeLlista } tipus = FiDeLlista;
    int primeraFila = 0;
};
PasPagina pasPagina(int primeraFila, int files, int perPagina, bool ultimaMostrada);

// The ranking view of the display: 1 all-around, 2 teams, 3-8 apparatus 1-6.
// The next entry of the category box (entry 0, every category, is never chosen) whose category has
// marks for the view, trying every other entry once and the selected one last; -1 when none has.
// Throws StoreError.
int seguentCategoria(store::Database &db, const QStringList &entrades, int actual, int vista);

}  // namespace display
