#pragma once

#include <QStringList>
#include <QVector>

#include "display_editor/taules.h"

// The layouts built into the program: the score screen and the ranking pages for three screen
// shapes (0 = 4:3, 1 = 16:9, 2 = 16:10), and the countdown. A reset writes them into the layer's
// grid and then saves and applies it.
namespace display_editor {

inline constexpr int FormaQuatreTercos = 0, FormaSetzeNovens = 1, FormaSetzeDecims = 2;
inline constexpr qint64 FonsBlauFosc = 4194304;

// Rows 0-20 of the score screen for a shape; empty for a shape outside 0-2.
QVector<Fila> perDefecteNotes(int forma);
// Rows 0-6 of the ranking pages (the same for every shape).
QVector<Fila> perDefecteLlistatsSuperior();
// The ranking table grid for a shape (the initials and flags ticks on).
GraellaLlistat perDefecteLlistat(int forma);
// The column percentages for a shape and a view.
QStringList perDefectePercentatges(int forma, bool equips);
// The countdown's four rows (row 3 carries only its two colours).
QVector<Fila> perDefecteCrono();

}  // namespace display_editor
