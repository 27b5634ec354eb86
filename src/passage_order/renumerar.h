#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Database;
}

// Keeping Rot.OrdrePas whole when participants come and go outside the organiser.
namespace passage_order {

// Renumbers every Rot row 1 ... n in its present order of passage, writing only the rows whose
// number changes; returns how many were written. One transaction: a failure leaves Rot as it was
// (StoreError).
int RecalcularOrdredePas(store::Database &db);

// Where the participant form places the participant being edited.
struct OpcionsSituar {
    int num = 0;                  // the participant's bib
    int subdivisio = 0;           // the subdivision chosen (0 none)
    // The apparatus in the order they are placed, one per rotation: the entries of the form's
    // apparatus list from the chosen one to the last, then from the first up to the one before it.
    QList<int> aparells;
    // The reference gymnast: the bib of the entry of the position list the participant is placed
    // before (or after, for the list's last, empty entry); 0 when the list is empty.
    int referencia = 0;
    bool despres = false;         // placed after the reference (the list's last entry chosen)
    QString nom, club, categoria, institucio;
    bool conjunt = false;
};

// The apparatus named by an entry of the participant form's apparatus list in a language: for an
// individual the apparatus name; for a group the object count and a blank, then the apparatus
// (free hands when the text is, or begins with, the free-hands name). 0 when it names none.
int aparellDEntrada(const QString &entrada, bool conjunt, int idioma);

// Places the participant (Dades.RecalcularOrdredePas): deletes its rows and renumbers the others
// in (subdivision, order) order, then adds one row per apparatus, one per rotation, right before
// (or after) the reference gymnast's row of the same rotation, moving every later row down; with
// no reference the rows go after the last row. Nothing happens without an apparatus. One
// transaction (StoreError on failure, Rot unchanged).
void situarParticipant(store::Database &db, const OpcionsSituar &opcions);

}  // namespace passage_order
