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
// passage or its marks are erased. It names the exercise by its participant's key (gim.IdGim) and
// apparatus, so it stays hers through every bib change, swap and renumbering without being moved,
// and a newcomer on her bib never finds it; an exercise is given by the bib its participant holds
// now. Rows of the order of passage without a participant are named by their bib.

// Notes the columns as corrected on the exercise (inside the caller's write transaction when it
// has one). Throws store::StoreError when the file cannot be written.
void anotarCorreccions(store::Database &db, qint64 dorsal, int aparell, const QStringList &columnes);

// Forgets the exercise's corrections (nothing happens on a file without the record). Throws
// store::StoreError (3049, the damaged file) when the record's indexes lost some of them: nothing
// is forgotten then.
void oblidarCorreccions(store::Database &db, qint64 dorsal, int aparell);

// The columns noted as corrected on the exercise, in the order of the strip's boxes; none on a
// file without the record.
QStringList correccionsDesades(store::Database &db, qint64 dorsal, int aparell);

// The record goes with its exercise. Every path that takes an exercise row out or erases its marks
// calls one of these inside its own write transaction, so that no other computer ever sees the rows
// and the record disagree. Each does nothing on a file without the record, and throws
// store::StoreError when the file cannot be written.

// The rows of each bib in `nous` now stand under its new bib (old bib -> new bib, all moved at
// once: a swap of two bibs is one call). Only the record of rows without a participant moves (a
// participant's is hers by her key), and so do the phones' routes without a key (rutesmobils.h).
void moureCorreccions(store::Database &db, const QHash<qint64, qint64> &nous);

// Every exercise of the bib is gone, with its participant (call it before her row goes).
void oblidarCorreccionsDelDorsal(store::Database &db, qint64 dorsal);

// Every exercise's marks are erased, or the order of passage is emptied.
void oblidarTotesLesCorreccions(store::Database &db);

// Forgets the record of every exercise the order of passage no longer holds (Rot has no row of its
// bib and apparatus), in one write. Throws store::StoreError (3049, the damaged file) when an index
// no longer finds an exercise the table holds: nothing is forgotten then.
void oblidarCorreccionsSenseExercici(store::Database &db);

}  // namespace scoring
