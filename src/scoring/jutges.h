#pragma once

namespace store {
class Database;
}

namespace scoring {

// Counts the difficulty ("D") and execution ("E") judges of each apparatus from the competition's
// Jutges table into common::state::NumJutgesD<suffix>/NumJutgesE<suffix>, and sets
// JutgesComptats to 1 when any judge carries a function code. Judges kept for every apparatus
// (NumAparell 0) count for an apparatus only when it has no coded judge of its own; other letters
// ("A", "L", ...) count for nothing. The counters stay 0 when the file cannot be read.
void ComptarJutges();                      // on the open competition file (NomBaseDades)
void ComptarJutges(store::Database &db);   // on a file already open

}  // namespace scoring
