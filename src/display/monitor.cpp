/*
 * Decides from screen geometry alone whether the display stands on a second monitor and which
 * screen it opens on; both answers rest on the same distance rule.
 */
#include "monitor.h"

#include "common/units.h"

namespace display {

bool esSegonMonitor(int leftPixels, int origenPixels, double dpi)
{
    // At 96 dpi a pixel is 15 twips, so 7 pixels (105) count and 6 pixels (90) do not.
    return common::units::pixelsToTwips(leftPixels - origenPixels, dpi) > 100;
}

int pantallaSegona(const QList<QRect> &pantalles, int primaria, const QRect &finestraCompeticio, double dpi)
{
    if (primaria < 0 || primaria >= pantalles.size())
        return -1;
    const int origen = pantalles[primaria].left();
    // QRect::right() is the last column inside the window, hence the + 1.
    const QPoint dreta(finestraCompeticio.right() + 1, finestraCompeticio.top());
    for (int i = 0; i < pantalles.size(); ++i)
        if (i != primaria && pantalles[i].contains(dreta) && esSegonMonitor(pantalles[i].left(), origen, dpi))
            return i;
    for (int i = 0; i < pantalles.size(); ++i)
        if (i != primaria && esSegonMonitor(pantalles[i].left(), origen, dpi))
            return i;
    return -1;
}

}  // namespace display
