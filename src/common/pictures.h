#pragma once

#include <QImage>
#include <QString>

namespace common {

// The pictures the program shows: apparatus pictures, display pictures, flags and the pictures of
// the toolbars and image lists. A picture is named by its file name ("Corda.bmp", "Go.jpg",
// "Flags/ESP.bmp", "Icons/print.png"), looked up without regard to case, first in the program
// folder, then in its parent. A picture that is missing or unreadable comes back empty, and the
// program notes it once in its log.
class Pictures {
public:
    // The file of a picture; "" when there is none. A name may hold "\" or "/" separators.
    static QString find(const QString &name);
    // The picture itself; an empty picture when there is none.
    static QImage image(const QString &name);

    // The picture file of apparatus 1-6: "Corda.bmp", "Aro.bmp", "Pilota.bmp", "Masses.bmp",
    // "Cinta.bmp", "Mans.bmp"; "" for any other number.
    static QString apparatusFileName(int aparell);
    static QImage apparatus(int aparell);

    // A toolbar or image-list picture by its short name ("print" is "Icons/print.png"). The
    // apparatus have one each under the names "corda", "aro", "pilota", "masses", "cinta", "mans";
    // the group object counts under "objects-2", "objects-3", "objects-5", "objects-6",
    // "objects-8", "objects-10".
    static QString iconFileName(const QString &name);
    static QImage icon(const QString &name);
    // The short picture name of apparatus 1-6 ("corda" ...); "" for any other number.
    static QString apparatusIconName(int aparell);

    // Forgets which missing pictures were already noted (tests).
    static void resetNotes();
};

}  // namespace common
