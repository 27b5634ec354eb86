#pragma once

#include <QString>
#include <QVector>

// The column layouts of the registry lists: caption, width and behaviour of each grid column, by
// position. Columns not listed are hidden; hidden columns still hold the row's values.
namespace registry::ui {

enum Comportament : int {
    Normal = 0,
    CasellaMarca = 1,   // the cell shows and toggles a Boolean
    BotoCella = 2,      // the cell carries a button that runs the list's button action
    Centrat = 4,        // centred text
    Data = 8,           // values typed and shown as dates
    Bandera = 16,       // the cell shows the flag named by the row's abbreviation
};

struct Columna {
    int posicio = 0;
    int codi1 = 0;        // caption: message code (0: no caption)
    int codi2 = 0;        // a second code joined after a blank
    bool segonaMinuscula = true;  // the second text in lower case (else both as stored)
    int amplada = 0;      // twips; 0 keeps the grid's default width
    int comportament = Normal;
    int longitudMaxima = 0;  // characters that can be typed (0: no limit)
};

// The shown columns of list kind tipus, in position order.
const QVector<Columna> &columnesVisibles(int tipus);
// The caption of a column in the current language.
QString captioColumna(const Columna &c);
// The column made current by the list's set-up (-1: the set-up leaves it as it was).
int columnaActualInicial(int tipus);

}  // namespace registry::ui
