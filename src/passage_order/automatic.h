#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"

namespace store {
class Database;
}

// The automatic completion of the order of passage: from the first rotation of every subdivision
// of the grid it builds the later rotations, appending after each subdivision's last row up to five
// more rounds of the same competitors in the same order, each taking its next apparatus by the
// organiser's own rule (the combination of apparatus included). It works only on the grid.
namespace passage_order {

// True when a competitor row of the grid stands in a rotation above 1 (the completion then asks
// before it deletes the later rotations).
bool teRotacionsPosteriors(const ModelOrdrePas &model);

// The bibs of each subdivision's first rotation, in grid order: one list per subdivision; rows
// above the first header go with the first subdivision.
using ColumnesSubdivisio = QVector<QStringList>;

struct OpcionsAutomatic {
    OpcionsOrganitzador organitzador;
    // Called for every bib the completion adds (or fails to add), with what the adding found:
    // the window tells the user about a bib that is no longer in gim.
    std::function<void(const QString &bib, const Afegiment &a)> afegit;
    // Progress, 0-100.
    std::function<void(int percent)> progres;
};

struct ResultatAutomatic {
    ColumnesSubdivisio columnes;  // the first rotation collected
    int esborrades = 0;           // rows of later rotations (or without one) deleted
    int afegides = 0;             // rows added by the rounds
};

// Runs the completion over the grid (AutomaticOriginal): keeps the rows of rotation 1, deletes the
// others, then appends five rounds per subdivision. An empty grid is left as it is. The first row
// is current at the end. Throws StoreError when gim cannot be read.
ResultatAutomatic AutomaticOriginal(store::Database &db, ModelOrdrePas &model, const OpcionsAutomatic &opcions);

}  // namespace passage_order
