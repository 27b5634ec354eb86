#pragma once

#include <QVector>

namespace store {
class Database;
}

// The competition's tasks checklist as stored in the file: one row of the table Tasques with 25
// ticks (columns "1" ... "25").
namespace competition_window::tasques {

constexpr int NumTasques = 25;

// The 25 ticks (index 0 = item 1); the row is created when the table has none.
QVector<bool> llegir(store::Database &db);
// Stores the tick of item n (1-25), creating the row when missing.
void escriure(store::Database &db, int n, bool tick);

// The group an item belongs to: 1 before the competition (items 1-13), 2 after it (14-16), 3 the
// network (17-25). Items 1, 14 and 17 are the groups' titles.
int grup(int n);
bool esTitol(int n);

}  // namespace competition_window::tasques
