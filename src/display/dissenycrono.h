#pragma once

#include <QString>
#include <optional>

#include "display/disseny.h"

namespace store {
class Database;
}

// The stored layout of the countdown layer (table Crono of the display resources file, layout
// "(Torvel)"): the apparatus picture, the two digits, the line with the layer's background, and one
// free text taken from the fourth row only. Positions and sizes in twips, font sizes in points,
// colours as stored colour values.
namespace display {

struct DissenyCrono {
    std::optional<Estil> aparell;  // left, top, tamany (height), llarg (width), visible
    std::optional<Estil> digits;   // the "Crono" row: its cfont is the countdown's colour
    std::optional<Estil> linia;    // llargBuit: the line runs to the width of the score layer;
                                   // cfons is the layer's background
    // The fourth row when it is not a keyed one: a null name hides the free text.
    bool teText = false;
    bool textNul = false;
    QString text;
    Estil estilText;
    bool aturat = false;           // a row could not be applied: the rows after it were not read
    bool teFiles = false;
};

// Reads the layout. Throws StoreError when the table cannot be read.
DissenyCrono llegirDissenyCrono(store::Database &rscreen);

}  // namespace display
