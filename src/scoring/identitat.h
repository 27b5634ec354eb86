#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace store {
class Database;
}

namespace scoring {

// Who a participant is, as the competition file tells her apart from every other participant. A
// bib is only the place she stands at now (bibs change, are given to others and reused), and the
// order of passage's rows have no key of their own (a row id is reused after a deletion, and a
// saved order of passage writes its rows anew), so whatever must stay with her (the marks typed
// for her exercise, its acceptance) is checked against this.
//
// A participant with a licence is her licence; one without is her name, category, club and birth
// date together (compared as the list compares them: blanks around and letter case aside). Rows
// of the order of passage whose bib has no participant row are told apart by the name, category
// and club the rows carry.
struct Identitat {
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

// The participant holding the bib now (an empty identity when nobody does). Throws StoreError when
// the file cannot be read.
Identitat identitatDelDorsal(store::Database &db, qint64 dorsal);

// The bib the participant holds now; none when nobody in the file is she, or when more than one
// participant fits her identity (she cannot be told apart, so no bib is certainly hers). Throws
// StoreError when the file cannot be read.
std::optional<qint64> dorsalDe(store::Database &db, const Identitat &qui);

// The exercise of `aparell` the participant has now: her bib when it holds a row of the order of
// passage on that apparatus, none otherwise (or when her bib is not certain).
std::optional<qint64> dorsalDeLExercici(store::Database &db, const Identitat &qui, int aparell);

}  // namespace scoring
