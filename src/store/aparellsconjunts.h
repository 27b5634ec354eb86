#pragma once

#include <QString>
#include <QVector>

#include "common/groupapparatus.h"

namespace store {

class Database;

// The six apparatus slots (index 0 = rope ... 5 = free hands) of a category as its row of
// AparellsConjunts holds them; empty when the category has no row. The category is compared as the
// file compares texts (without regard to case).
QVector<common::GroupSlot> groupSlotsOfCategory(Database &db, const QString &category);

// Reads every row of the open competition's AparellsConjunts into the program-wide group apparatus
// descriptions (emptied first); failures leave them empty.
void LlegirAparellsConjunts();
void LlegirAparellsConjunts(Database &db);

}  // namespace store
