// What the public display's source files share: the twips and colour conversions, the value
// labels that keep their right edge, and a picture put on a label.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QtGlobal>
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

// A value label (a mark, a total, a rank) keeps its right edge whatever its text: the stored Left
// is that edge. Its box runs to that edge (never past the layer's right edge) from the right edge
// of the nearest value shown before it on its line, or from the layer's left edge: a text wider
// than its box takes a smaller font, so that no digit is ever cut nor covered, and the font of the
// layout ("mida") comes back when the text fits again. A label that would end below the layer
// rises to stand on its bottom edge.
inline void ajustarDreta(QLabel *l)
{
    const QWidget *capa = l->parentWidget();
    const int dretaDesada = l->property("dreta").toInt();
    int dreta = dretaDesada;
    int baix = 0;
    if (capa && capa->testAttribute(Qt::WA_Resized) && capa->width() > 0 && capa->height() > 0) {
        dreta = qMin(dreta, capa->width());
        baix = capa->height();
    }
    QFont f = l->font();
    const double mida = l->property("mida").toDouble();
    if (mida > 0 && f.pointSizeF() != mida) {
        f.setPointSizeF(mida);
        l->setFont(f);
    }
    l->adjustSize();
    int esquerra = 0;
    if (capa) {
        for (const QLabel *g : capa->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QVariant d = g->property("dreta");
            if (g == l || g->isHidden() || !d.isValid() || d.toInt() >= dretaDesada)
                continue;
            const int comu = qMin(g->y() + g->height(), l->y() + l->height()) - qMax(g->y(), l->y());
            if (comu * 3 > qMin(g->height(), l->height()))
                esquerra = qMax(esquerra, qMin(d.toInt(), dreta) + 4);
        }
    }
    if (!l->text().isEmpty() && dreta > esquerra) {
        // Shrink in steps until the text fits; never below a readable floor.
        while (l->width() > dreta - esquerra && f.pointSizeF() > 4) {
            f.setPointSizeF(qMax(4.0, f.pointSizeF() * 0.95));
            l->setFont(f);
            l->adjustSize();
        }
    }
    int y = l->y();
    if (baix > 0 && y + l->height() > baix)
        y = qMax(0, baix - l->height());
    l->move(dreta - l->width(), y);
}

inline void posarImatge(QLabel *l, const QImage &img)
{
    if (!img.isNull())
        l->setPixmap(QPixmap::fromImage(img));
}

}  // namespace display::ui::panel_detail
