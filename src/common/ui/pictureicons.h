#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The shipped pictures as the windows use them (see common/pictures.h for the lookup). A missing
// picture gives an empty icon or pixmap.
namespace common {

// A toolbar or image-list picture by its short name ("print", "validate", "objects-5" ...).
QIcon pictureIcon(const QString &name);
// The toolbar picture of apparatus 1-6 (transparent, small).
QIcon apparatusIcon(int aparell);
// The apparatus picture file of apparatus 1-6 ("Corda.bmp" ...), the one the desk and the reports show.
QPixmap apparatusPixmap(int aparell);

}  // namespace common
