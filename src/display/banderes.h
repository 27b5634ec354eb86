#pragma once

#include <QMap>
#include <QSize>
#include <QString>

namespace store {
class Database;
}

// The flags of the ranking pages: each federation's flag resized to the layout's flag size and
// kept in Flags/System beside the program folder, rewritten only when its size no longer matches.
namespace display {

struct Bandera {
    QString fitxer;          // the picture to show ("" none)
    bool regenerada = false; // the cached file was (re)written in this run
};

// The flag of one federation code at the size given in pixels: the source is Flags/<code>.bmp,
// else Flags/Country/<code>.bmp (names compared without regard to case); the cached copy is
// Flags/System/<CODE>.bmp. A cache that cannot be written falls back to the source picture. A code
// that is not a plain name has no flag.
Bandera banderaEnCau(const QString &codi, const QSize &mida);

// The flags of every federation code in use in the competition, by code in upper case. Throws
// StoreError.
QMap<QString, Bandera> crearBanderes(store::Database &db, const QSize &mida);

}  // namespace display
