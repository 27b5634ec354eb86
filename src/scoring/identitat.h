#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace store {
class Database;
}

namespace scoring {

// Who a participant is. A bib is only the place she stands at now (bibs change, are given to others
// and reused), a row id is reused after a deletion, and her name, category, club, birth date, even
// her licence, may be another participant's too (namesakes, two groups of one name). What tells her
// apart is her key (gim.IdGim): the file gives every participant row one of its own when it is
// added, no two rows ever share it, a bib change carries it along, a withdrawal keeps it and a
// return brings it back, and a newcomer never inherits one. Whatever must stay with her (the marks
// typed for her exercise, its acceptance, a card being edited, a placement, a selection, a phone's
// route) is checked against it, through the one lookup below.
//
// Rows of the order of passage whose bib has no participant row (she was deleted and her rows
// stayed) have no key: they are told apart by their bib together with the name, category and club
// the rows carry, so nothing follows them to another bib.
struct Identitat {
    qint64 clau = 0;      // her key; 0: none (only order of passage rows hold the bib)
    qint64 dorsal = 0;    // the bib she was read under (the only hint for rows without a participant)
    qint64 licencia = 0;  // 0: none
    QString nom;
    QString categoria;
    QString club;
    QDate dataNaixement;
    bool senseFitxa = false;  // only order of passage rows hold the bib
    bool buida = true;        // nobody holds the bib

    bool operator==(const Identitat &o) const;
    bool operator!=(const Identitat &o) const { return !(*this == o); }
};

// The lookups below read through the tables' indexes. An index may lose entries while the file is
// open (another computer stopped in the middle of a write on a shared folder): where one finds
// nothing, the table itself is read before anybody is taken for gone, and a row it still holds is
// StoreError 3049 (jet::Damaged) naming the file, never "nobody", "deleted" or "withdrawn".

// The participant holding the bib now (an empty identity when nobody does). Throws StoreError when
// the file cannot be read.
Identitat identitatDelDorsal(store::Database &db, qint64 dorsal);

// The bib the participant holds now; none when nobody in the file is she (her key is gone: she was
// deleted or withdrawn). Throws StoreError when the file cannot be read.
std::optional<qint64> dorsalDe(store::Database &db, const Identitat &qui);

// The one lookup from a participant's key to the bib she holds now (none when no row holds the
// key), and from a bib to the key of its participant (0 when no participant holds the bib). Throw
// StoreError when the file cannot be read.
std::optional<qint64> dorsalDeLaClau(store::Database &db, qint64 clau);
qint64 clauDelDorsal(store::Database &db, qint64 dorsal);

// The exercise of `aparell` the participant has now: her bib when it holds a row of the order of
// passage on that apparatus, none otherwise (or when her bib is not certain).
std::optional<qint64> dorsalDeLExercici(store::Database &db, const Identitat &qui, int aparell);

}  // namespace scoring
