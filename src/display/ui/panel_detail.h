// What the public display's source files share: the twips and colour conversions, the value
// labels that keep their right edge, and a picture put on a label.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVariant>

#include "common/units.h"

namespace display::ui::panel_detail {

inline int px(int twips)
{
    return common::units::twipsToPixels(twips);
}

inline QColor color(qint64 v)
{
    return common::units::vbColorToQColor(v);
}

// A value label keeps its right edge whatever its text: the stored Left is that edge.
inline void ajustarDreta(QLabel *l)
{
    const int dreta = l->property("dreta").toInt();
    l->adjustSize();
    l->move(dreta - l->width(), l->y());
}

inline void posarImatge(QLabel *l, const QImage &img)
{
    if (!img.isNull())
        l->setPixmap(QPixmap::fromImage(img));
}

}  // namespace display::ui::panel_detail
