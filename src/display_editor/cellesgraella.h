#pragma once

#include <QString>

// How the cells of the four layout grids behave: which cells a row uses, where the cursor goes when
// it reaches a cell the row does not use, which cells are colour swatches and which visibility boxes
// stay ticked. Column numbers as the grids are built:
//  score screen   0 Left 1 Top 2 Size 3 Width 4 B 5 I 6 U 7 T 8 CB 9 CF 10 Font 11 V 12-14 hidden
//  ranking upper  0 Left 1 Top 2 Size 3 Width 4 B 5 I 6 U 7 CB 8 CF 9 Font 10 V 11-13 hidden
//  ranking table  0 Left 1 Top 2 Height 3 Width 4 Rows 5 Size 6 B 7 CF 8 Font 9 V 10-11 hidden
//  countdown      as the ranking upper grid.
namespace display_editor {

enum class Graella { Notes, Llistat, Llistat2, Crono };
enum class TipusFila { Imatge, Linia, Compe, Text, Llistat, Fed, Banderes };

TipusFila tipusFila(Graella g, const QString &nomObjecte);

struct Columnes {
    int font, cb, cf, v, cfons, cfont, nom;   // -1 where the grid has none
};
Columnes columnes(Graella g);

// The cursor reached column `nova` from `previa`. perTeclat: the last key in a watched column was an
// arrow or Tab (it is cleared when used, or when the new cell is no colour cell, except on the rows
// that leave it alone). obrirColor: the colour dialog runs for column `nova` before the cursor moves
// on to `columna`.
struct Salt {
    int columna = 0;
    bool obrirColor = false;
    int columnaColor = -1;
    bool perTeclat = false;
};
Salt saltCella(Graella g, TipusFila t, int previa, int nova, bool perTeclat);

// The columns where a key-down decides perTeclat.
bool columnaVigilada(Graella g, int columna);

// How a cell is painted: its own look, grey (the row does not use it), or the colour of a hidden
// colour column.
struct Pintura {
    bool gris = false;
    int colorDe = -1;   // the hidden column whose colour it shows
};
Pintura pintura(Graella g, TipusFila t, int columna);

// The "V." box that stays ticked on this row.
bool visibilitatForcada(Graella g, const QString &nomObjecte);

}  // namespace display_editor
