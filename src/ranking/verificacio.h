#pragma once

#include <QString>
#include <functional>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The check of the stored results: clean-up of the participants table, the apparatus marks brought
// into line with the exercises' final marks, every all-around recomputed, and one list per
// apparatus of the participants whose mark is missing.
namespace ranking {

// The all-around of six apparatus marks (Corda, Aro, Pilota, Masses, Cinta, Mans; a mark is present
// when it is neither Null nor empty): the sum of the marks, or of the best numNotes of them when
// selNotes is on (all of them when fewer are present, or when numNotes is outside 1-5). Null when no
// mark is present, " 0" when they add up to zero, else the seven-character text " 45.500".
QVariant totalVerificat(const QVariant marks[6], bool selNotes, int numNotes);

// Writes the all-around of the participant with this row id when it differs from the stored text;
// true when it was written. Throws store::StoreError.
bool verificarGravarTotal(store::Database &db, qint64 rowid, bool selNotes, int numNotes);

enum class ModeVerificacio {
    Escriptori,  // the exercises' final marks are copied into the participants
    NomesOrdre,  // the participants' marks are checked against the exercises that exist
    Llista,      // every participant is checked on the six apparatus
};

struct OpcionsVerificacio {
    bool seguentTrobat = false;   // the order of passage has an exercise in progress
    bool jutgesComptats = false;  // a judges panel was counted
    bool selNotes = false;        // the all-around counts the best numNotes marks
    int numNotes = 0;
    int idioma = 1;               // language of the lines (3 English)
    bool acces[6] = {true, true, true, true, true, true};
};

// One apparatus list: its lines and the bib of each line (0 for the closing line).
struct LlistaVerificacio {
    QStringList linies;
    QVector<qint64> dorsals;
    bool senseAcces = false;  // this workstation has no access to the apparatus
    bool tancada = false;     // only the closing line: double-clicks do nothing
};

struct ResultatVerificacio {
    ModeVerificacio mode = ModeVerificacio::Llista;
    LlistaVerificacio llistes[6];
    int correccions = 0;  // marks copied and all-arounds rewritten
    bool obert = true;    // false when the file could not be read
};

// A missing-apparatus line in the language's word order.
QString liniaFalta(int aparell, int idioma, const QString &dorsal, const QString &nom, const QString &club,
                   const QString &categoria);

// The bib of a line: the text from two characters after the first ":" to the next blank.
QString dorsalDeLinia(const QString &linia);

// Runs the whole check on the file, as one write transaction: the exercises and the participants
// it reads are the ones it writes on (a bib given to another participant meanwhile never takes
// another's mark). Statements that fail are passed over.
ResultatVerificacio verificarResultats(store::Database &db, const OpcionsVerificacio &opcions);
// Called by verificarResultats once it has read the exercises, before it writes by them (tests
// stand another computer there).
std::function<void()> &verificacioHook();

}  // namespace ranking
