#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "registry/llistats.h"

namespace store {
class Database;
}

// What the registry browser does to General.mdb and to the open competition, apart from its
// windows. Every function works on the database it is given; none opens a file of its own.
namespace registry {

// The first column of every row of a query, as texts, in the query's order.
QStringList primeraColumna(store::Database &db, const QString &sql, const QVariantList &params = {});
// Adds a row to a table, the named columns taking the values (bound). Table and column names come
// from the registry's fixed lists.
void inserirFila(store::Database &db, const QString &taula, const QStringList &columnes, const QVariantList &valors);
// Writes the named columns of the row with that rowid (values bound, names as for inserirFila).
void actualitzarFila(store::Database &db, const QString &taula, const QVariant &rowid, const QStringList &columnes,
                     QVariantList valors);

// Rows of a person or club list and the highest code among them.
struct Recompte {
    qint32 registres = 0;
    qint32 maximaLlicencia = 0;
};
// The indexes that let the long lists open at once (their order, their counts, their search and
// selection lists read along an index instead of sorting the table). Created when missing;
// a file that cannot be written keeps working without them.
void assegurarIndexos(store::Database &db);

// Counts the rows of a person or club list (the whole kind, whatever is selected); zeros for the
// other kinds.
Recompte comptarRegistresLlistat(store::Database &db, int tipus, const QString &textCap);

// The two in-memory lists the incremental search scans: every name of the kind in name order,
// and the codes (person and club lists: every licence in ascending order; categories: the
// names; federations: the top-level federations' names; judge and coach categories: the names).
struct LlistesCerca {
    QStringList noms;
    QStringList codis;
};
LlistesCerca omplirLlistesCerca(store::Database &db, int tipus);

// The outcome of one search: the entry found and the column it names.
struct ResultatCerca {
    bool trobat = false;
    bool perCodi = false;  // the entry is a licence (column licencia), else a name
    QString entrada;
};
// Scans the code list (when the text reads as a number and the kind is a person or club list) or
// the name list for the first entry whose beginning equals the text without regard to case; an
// empty text matches the first name.
ResultatCerca cercar(const LlistesCerca &llistes, int tipus, const QString &text);
// True when a typed text reads as a number (leading and trailing blanks allowed).
bool esNumeric(const QString &text);

// The row id of the first row of the list shown by d that the search result names; -1 when none
// of the rows shown is that record.
qint64 filaDeCerca(store::Database &db, const DescripcioLlistat &d, const QString &textCap,
                   const ResultatCerca &r);

// The selection combo's values of a person or club list (clubs of the gymnasts or coaches,
// federations of the clubs, categories of the judges), in name order.
QStringList valorsSeleccio(store::Database &db, int tipus);

// Rows of the list shown by d.
qint32 comptarFiles(store::Database &db, const DescripcioLlistat &d, const QString &textCap);

// Selection marks. The number of marked rows (clubs and categories of this discipline only), the
// count above which the select-all command offers to clear the marks (1, or 2 for the judge and
// coach categories), and the marking or clearing of every row: clearing keeps the none row's
// mark; marking leaves the groups of categories out.
int comptarMarcats(store::Database &db, int tipus);
int llindarMarcats(int tipus);
void marcarTots(store::Database &db, int tipus, bool marcar, const QString &textCap);

// When no category is marked, marks every category that is not a group, so that the other windows
// never find an empty category selection. Returns true when it marked them.
bool restablirSeleccioCategories(store::Database &db);

// Deletes the rows left without a name from the registry tables (and the automatic-change rules
// and group members left without a category). Returns the number of rows deleted.
int esborrarRegistresSenseNom(store::Database &db);

// Numbers the order of passage of a competition 1, 2, 3 ... in the order of subdivision, rotation
// and previous order of passage, in one transaction. Returns the number of rows numbered.
int renumerarOrdrePas(store::Database &competicio);

// Rows edited in the list (categories, federations, judge and coach categories).
// A new row: a category with Rit set, the others with their mark set; the name is left empty.
// Returns its row id.
qint64 afegirFila(store::Database &db, int tipus);
// Writes one column of the row of key rowid (IdAuto, never given again). The column must be one
// of the list's columns. Returns the rows written: 0 when the row is gone.
int escriureCamp(store::Database &db, int tipus, qint64 rowid, const QString &columna, const QVariant &valor);
// The list's columns (the table's columns in declared order; the four of the federation list).
QStringList columnesDeLlistat(store::Database &db, int tipus);

}  // namespace registry
