#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace scoring {

// The record of the marks a scorer set at a desk on an exercise (the Rot columns "D1" ... "E6",
// "PANALL", "PANALT", "PANALO", "TEMPS"), stored on leaving it or with its acceptance. It lives in
// the competition file, in a table of its own that a file without it gets on the first store, so
// that every computer sharing the file, and this one after a restart, knows which boxes hold a
// scorer's mark: a fetch of every phone mark again leaves those boxes as they are. An acceptance
// does not end the record (an accepted exercise takes no phone marks, and once it is reopened every
// box a scorer set before is still kept); it ends when the exercise's row leaves the order of
// passage or its marks are erased, and it moves with the row when its bib changes.

// Notes the columns as corrected on the exercise (inside the caller's write transaction when it
// has one). Throws store::StoreError when the file cannot be written.
void anotarCorreccions(store::Database &db, int dorsal, int aparell, const QStringList &columnes);

// Forgets the exercise's corrections (nothing happens on a file without the record).
void oblidarCorreccions(store::Database &db, int dorsal, int aparell);

// The columns noted as corrected on the exercise, in the order of the strip's boxes; none on a
// file without the record.
QStringList correccionsDesades(store::Database &db, int dorsal, int aparell);

// The record follows its exercise. Every path that changes a bib of the order of passage, takes an
// exercise row out or erases its marks calls one of these inside its own write transaction, so that
// no other computer ever sees the rows and the record disagree. Each does nothing on a file without
// the record, and throws store::StoreError when the file cannot be written.

// The exercises of each bib in `nous` now stand under its new bib (old bib -> new bib, all moved at
// once: a swap of two bibs is one call). The record of a bib left out stays as it is. The phones'
// routes (rutesmobils.h) follow the same participants.
void moureCorreccions(store::Database &db, const QHash<qint64, qint64> &nous);

// Every exercise of the bib is gone, with its participant: the phones' routes to her lead nowhere.
void oblidarCorreccionsDelDorsal(store::Database &db, qint64 dorsal);

// Every exercise's marks are erased, or the order of passage is emptied.
void oblidarTotesLesCorreccions(store::Database &db);

// Forgets the record of every exercise the order of passage no longer holds (Rot has no row of its
// bib and apparatus).
void oblidarCorreccionsSenseExercici(store::Database &db);

}  // namespace scoring
