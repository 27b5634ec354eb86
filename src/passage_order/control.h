#pragma once

#include <QStringList>

namespace store {
class Database;
}

namespace passage_order {

// The consistency check of the stored order of passage: every competitor of gim against its Rot
// rows and the apparatus its category performs (AparellsConjunts).
struct ResultatControl {
    QStringList llista1;  // competitors with no Rot row at all
    QStringList llista2;  // competitors lacking the row of an apparatus their category performs
    QStringList llista3;  // doubled exercises (the extra rows without results have been deleted)
    bool esborrats = false;  // rows were deleted and the order of passage renumbered 1 ... n

    // True when one of the lists does not begin with its all-clear line in that language.
    bool teProblemes(int idioma) const;
};

// Runs the check in a language and repairs the doubles at once: of the rows of one competitor and
// apparatus the first (lowest order of passage) stays, or the first holding results
// (CondicioAmbResultat: a stored mark, or accepted) when another one holds them; the others
// without results are deleted and reported, those with results stay and are reported too. After a
// deletion every Rot row is renumbered 1 ... n in order of passage. The reading, the deletions and
// the renumbering are one transaction. A list without findings holds its all-clear line. Throws
// StoreError when the file cannot be read or written.
ResultatControl ControlOrdrePas(store::Database &db, int idioma);

}  // namespace passage_order
