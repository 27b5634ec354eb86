#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace scoring {

// The record of the marks a scorer stored at a desk on an exercise not accepted yet (the Rot
// columns "D1" ... "E6", "PANALL", "PANALT", "PANALO", "TEMPS"). It lives in the competition file,
// in a table of its own that a file without it gets on the first store, so that every computer
// sharing the file, and this one after a restart, knows which boxes hold a scorer's mark: a fetch
// of every phone mark again leaves those boxes as they are. The record of an exercise ends when the
// exercise is accepted.

// Notes the columns as corrected on the exercise (inside the caller's write transaction when it
// has one). Throws store::StoreError when the file cannot be written.
void anotarCorreccions(store::Database &db, int dorsal, int aparell, const QStringList &columnes);

// Forgets the exercise's corrections (nothing happens on a file without the record).
void oblidarCorreccions(store::Database &db, int dorsal, int aparell);

// The columns noted as corrected on the exercise, in the order of the strip's boxes; none on a
// file without the record.
QStringList correccionsDesades(store::Database &db, int dorsal, int aparell);

}  // namespace scoring
