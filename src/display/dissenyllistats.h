#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "display/disseny.h"

namespace store {
class Database;
}

// The stored layout of the ranking pages (table Llistats of RScreen.mdb, layout "(Torvel)") and the
// sizing of the ranking grid: positions and sizes in twips, font sizes in points, colours as stored
// colour values.
namespace display {

struct DissenyLlistats {
    std::optional<Estil> aparell;     // the view pictures: left, top, tamany (height), llarg (width)
    std::optional<Estil> sub, rot, cate;
    std::optional<Estil> linia;       // the line, and in cfons the background of the ranking layer
    std::optional<Estil> compe;       // title panel: left, top, tamany (height), llarg (font size)
    std::optional<Estil> llistat;     // list left and top, row font (tamany, bold, font), row colour
    struct Mida {
        int alcada = 0, amplada = 0, files = 0;
    };
    std::optional<Mida> llistat2;
    std::optional<bool> mostrarFed;
    std::optional<bool> mostrarBanderes;
    std::optional<QSize> bandera;     // flag width and height (twips)
    QMap<QString, int> percentatges;  // "%RanE" ... "%TotI"
    std::optional<TextLliure> lliure; // the last free label read
    bool teFiles = false;
    bool aturat = false;              // a row could not be applied: the rows after it were not read
};

// Reads the layout. Throws StoreError when the table cannot be read.
DissenyLlistats llegirDissenyLlistats(store::Database &rscreen);

// The height of the list and the rows per page for a stored height and row count: the height is cut
// at the bottom of the layer, fitted to whole rows of the height the grid accepts (alcadaFila gives
// the row height the grid takes for the one asked), and the rows per page lowered while the rows
// would leave the layer.
struct MidaGraella {
    int alcada = 0;
    int files = 1;
    int alcadaFila = 0;
};
MidaGraella mesurarGraella(int top, int alcadaDesada, int filesDesades, int alcadaCapa,
                           const std::function<int(int demanada)> &alcadaFila);

}  // namespace display
