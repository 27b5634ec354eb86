#pragma once

#include <QList>
#include <QRect>

// Where the public display stands: on a second monitor of an extended desktop, or on the only
// screen. Everything the display does differently on a second monitor hangs on esSegonMonitor().
namespace display {

// The display counts as being on a second monitor when its left edge lies more than 100 twips to
// the right of the desktop's origin (the primary screen's left edge). dpi 0: the logical DPI.
bool esSegonMonitor(int leftPixels, int origenPixels, double dpi = 0);

// The screen the display opens on when it goes to a second monitor: the screen that holds the
// point just right of the competition window, else the first screen other than the primary one
// lying right of the origin; -1 when there is none (the display then opens on the primary screen).
int pantallaSegona(const QList<QRect> &pantalles, int primaria, const QRect &finestraCompeticio, double dpi = 0);

}  // namespace display
