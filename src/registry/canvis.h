#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "registry/avisos.h"

namespace store {
class Database;
}

// Renames and deletions in the lists edited in place (categories, federations and second-level
// federations, judge and coach categories), carried into the registry rows that name them after
// the user's answer. Every question is asked before anything is written; what one change or one
// deletion writes is one transaction, so a refusal leaves the file as it was.
namespace registry {

struct ResultatCanviCella {
    bool desat = false;       // the cell holds the new value (and what it carries is written)
    int columnaCursor = -1;   // where the cursor goes after a refusal (-1: stays)
    bool perdut = false;      // the row is gone or its name changed elsewhere (said): shown again
};

// Writes a changed cell of a list edited in place (list kind tipus, column by name) after the
// questions: a category's new name carried into its gymnasts (and a group's members), a judge or
// coach category into its judges or coaches, a federation's name into clubs and judges and its
// abbreviation into clubs, judges, gymnasts, coaches and its second-level federations; a
// federation abbreviation another federation holds is refused. The row is the one of key rowid
// (its IdAuto, never given again); mostrat is the value the window showed in the cell. The row is
// looked up again inside the write's transaction: one gone is not written (message 1330), nor one
// whose name or abbreviation, which the carried rows are found by, is no longer the one shown
// (1336); either sets perdut. Another column changed elsewhere takes this window's value and
// keeps its other columns. A row without a name carries nothing. A name that reads as the none
// entry in any language is refused. Throws store::StoreError (nothing written).
ResultatCanviCella canviarCella(store::Database &db, int tipus, qint64 rowid, const QString &columna,
                                const QVariant &nou, const QVariant &mostrat, int idioma, const Preguntador &preguntar);

// A row of a list edited in place as its window showed it: its key, its name and (federations)
// its abbreviation.
struct FilaMostrada {
    qint64 rowid = -1;
    QString nom;
    QString abre;
};

// Deletes rows of a list edited in place after asking once for the selection and then for each
// row whose name other rows use; references are emptied (gymnasts' categories, judges' and
// coaches' categories, clubs' and judges' federations) and dependent rows removed (a category's
// automatic-change rules, a group's members, a federation's second-level federations). Any
// refusal changes nothing. Each row is found by its key and must still hold the name (and
// abbreviation) the window showed, when asked and again inside the write's transaction: a row
// gone (message 1330) or renamed elsewhere (1336) deletes nothing and sets *perdut. Returns true
// when the rows were deleted. Throws store::StoreError.
bool esborrarFilesLlistat(store::Database &db, int tipus, const QList<FilaMostrada> &files, int idioma,
                          const Preguntador &preguntar, bool *perdut = nullptr);

}  // namespace registry
