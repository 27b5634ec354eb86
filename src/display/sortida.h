#pragma once

#include <QString>
#include <QVector>

#include "display/exercici.h"

namespace store {
class Database;
}

// The start lists of the display: who competes on an apparatus in a subdivision and rotation, in
// the order of passage, and the pictures that head an apparatus page (the apparatus, and for a
// group category the objects and the second apparatus of the routine).
namespace display {

// The number at the head of a subdivision or rotation box entry ("2 Subdivisió"): the text before
// the first blank, 0 when the text has no blank or no number there.
int numeroDeLEntrada(const QString &entrada);

struct FilaSortida {
    int num = 0;
    QString nom, club, categoria;
    QString fed;   // the federation code of the participant, "" when unknown
};

// The rows of apparatus aparell (1-6) in subdivision and rotation, in the order of passage. Throws
// StoreError.
QVector<FilaSortida> llistaSortida(store::Database &db, int aparell, int subdivisio, int rotacio);

// The subdivision and rotation captions of a start list.
struct RotulsSortida {
    QString sub, rot;
};
RotulsSortida rotulsSortida(int subdivisio, int rotacio, int idioma);

// The pictures of an apparatus ranking page: one apparatus, or for groups the routine of the
// category (the first category of a group of categories) as its row of AparellsConjunts holds it.
// Never throws: a file that cannot say gives the single apparatus picture.
Presentacio imatgesRanquingAparell(store::Database &db, int aparell, bool conjunts, const QString &categoria);

// The pictures of a start list: the single apparatus when individuals compete in the rotation on
// the apparatus, else the routine of the category of the first group in the order of passage.
Presentacio imatgesSortida(store::Database &db, int aparell, int subdivisio, int rotacio);

}  // namespace display
