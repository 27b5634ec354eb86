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
};

// Writes a changed cell of a list edited in place (list kind tipus, column by name) after the
// questions: a category's new name carried into its gymnasts (and a group's members), a judge or
// coach category into its judges or coaches, a federation's name into clubs and judges and its
// abbreviation into clubs, judges, gymnasts, coaches and its second-level federations; a
// federation abbreviation another federation holds is refused. The old value is the stored one:
// a row without a name carries nothing. A name that reads as the none entry in any language is
// refused. Throws store::StoreError (nothing written).
ResultatCanviCella canviarCella(store::Database &db, int tipus, qint64 rowid, const QString &columna,
                                const QVariant &nou, int idioma, const Preguntador &preguntar);

// Deletes rows of a list edited in place after asking once for the selection and then for each
// row whose name other rows use; references are emptied (gymnasts' categories, judges' and
// coaches' categories, clubs' and judges' federations) and dependent rows removed (a category's
// automatic-change rules, a group's members, a federation's second-level federations). Any
// refusal changes nothing. Returns true when the rows were deleted. Throws store::StoreError.
bool esborrarFilesLlistat(store::Database &db, int tipus, const QList<qint64> &rowids, int idioma,
                          const Preguntador &preguntar);

}  // namespace registry
