/*
 * Turns the images that Pictures looks up into icons and pixmaps, passing a null image on as an
 * empty result; apparatusIcon() finds a name and then goes through pictureIcon().
 */
#include "common/ui/pictureicons.h"

#include "common/pictures.h"

namespace common {

QIcon pictureIcon(const QString &name)
{
    const QImage img = Pictures::icon(name);
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

QIcon apparatusIcon(int aparell)
{
    const QString name = Pictures::apparatusIconName(aparell);
    return name.isEmpty() ? QIcon() : pictureIcon(name);
}

QPixmap apparatusPixmap(int aparell)
{
    const QImage img = Pictures::apparatus(aparell);
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

}  // namespace common
