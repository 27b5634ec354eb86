#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "display/tecles.h"

namespace store {
class Database;
}

// The exercise the score screen shows: the participant's Rot rows, the row chosen for a bib and an
// apparatus, and what each object of the score layer shows for it.
namespace display {

// One Rot row of the participant shown (apparatus below 7, in order of passage).
struct FilaRot {
    int num = 0;
    int aparell = 0;
    int control = 0;
    int ordrepas = 0;
    int subdivisio = 0;
    int rotacio = 0;
    bool conjunt = false;
    QString nom, club, categoria;
    // Marks as stored; a null QVariant is a mark not given yet.
    QVariant total, totalD, totalD1, totalD2, totalA, totalE, penal, temps;
};

// The bib as the number box holds it, read as a number; 0 when it is not one (nothing is shown).
int dorsalDeText(const QString &text);

// The participant's rows, apparatus 1 to 6, in order of passage. Throws StoreError.
QVector<FilaRot> llegirFilesDorsal(store::Database &db, int dorsal);

// How the row is chosen. aparellDemanat: the apparatus the competition window sent with the bib
// ("" none); aparellPendent: 6-11 for apparatus 1-6 left by the terminal polling, else 0;
// ordrePasDemanat: the order of passage of the row wanted ("" none); modeCerca as the walk keeps it.
struct Triatge {
    QString aparellDemanat;
    int aparellPendent = 0;
    QString ordrePasDemanat;
    int modeCerca = 1;
    Ocults ocults{};
};
// The index of the row to show (0 when nothing asks for another). Clears aparellDemanat when it
// was used, clears ordrePasDemanat when no row has it, and walks past hidden apparatus.
int triarFila(const QVector<FilaRot> &files, Triatge &t);

// Keeping off the apparatus this workstation hides: from row inici, at most 16 rows, wrapping
// after the last. modeCerca 1 also passes accepted exercises once per apparatus; the result is the
// row reached, and modeCerca becomes 4 when no row was found to stop on.
int mirarAcces(const QVector<FilaRot> &files, int inici, int &modeCerca, const Ocults &ocults);

// One value label: shown (by its layout flag) with its text, or hidden and emptied.
struct Valor {
    bool mostrat = false;
    QString text;
    bool operator==(const Valor &o) const { return mostrat == o.mostrat && text == o.text; }
};

// The pictures of the exercise: an individual shows one apparatus; a group its apparatus with the
// object counts, and the second apparatus of a combined exercise. A count name is the picture's
// short name ("objects-8"); "" keeps the picture shown before.
struct Presentacio {
    bool conjunt = false;
    int aparell = 0;
    int aparell2 = 0;          // 0: one apparatus
    QString compte, compte2;
};

struct DadesNotes {
    int num = 0;
    QString rotulNom;          // bib, two blanks, name
    QString nom, club;
    QString equip;             // the club label
    QString bandera;           // the flag picture file, "" none
    Valor punts, dificultat, d1, d2, artistic, execucio, penal, temps, rang;
    bool puntuat = false;      // a final mark: the Go/Stop picture and the clocks are hidden
    Presentacio presentacio;
    QString objectesConjunt, segonAparellConjunt;
};

// What the score layer shows for the row. Throws StoreError.
DadesNotes omplirNotes(store::Database &db, const FilaRot &fila);

// The category of a participant's exercise on an apparatus ("" when there is none). Throws
// StoreError.
QString categoriaExercici(store::Database &db, int num, int aparell);

// The flag picture of a participant: Flags/<federation>.bmp, else Flags/Country/<federation>.bmp,
// beside the program folder; "" when there is none or the federation code is not a plain name.
QString fitxerBandera(store::Database &db, int dorsal);

}  // namespace display
