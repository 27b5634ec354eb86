#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>

// The check of the monitor layout for the public display: the monitors of the desktop are found by
// probing the centre of every 640 x 480 cell of the virtual desktop, and the secondary monitor
// counts as right of the primary one unless some monitor ends where the primary begins.
// Coordinates are pixels with the primary screen's top-left corner at 0, 0.
namespace display {

// What the probing asks of the system.
struct SondaMonitors {
    int nombre = 0;        // monitors the system reports (0: it cannot tell)
    QRect escriptori;      // the virtual desktop
    QSize pantalla;        // the primary screen, used when the system reports no monitors
    // The monitor that holds a point: its handle, 0 when none, -1 when the call failed.
    std::function<qint64(int x, int y)> monitorDe;
    // The right edge of a monitor (exclusive); false when it cannot be read.
    std::function<bool(qint64 handle, int &right)> vora;
};

// A probe over the screens of the desktop (geometries as the window system gives them): they are
// moved so that the primary screen's top-left corner is the origin; a handle is the screen's
// position in the list plus one.
SondaMonitors sondaDePantalles(const QList<QRect> &pantalles, int primaria);

// The monitors found (the probing class of the check window).
class clsMonitors {
public:
    explicit clsMonitors(SondaMonitors sonda);   // runs Refresh

    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;
    qint64 GetMonitorFromXYPoint(int x, int y) const;
    void Refresh();

    // One entry per monitor, keyed by the decimal text of its handle, in the order found; the
    // value is the monitor's right edge.
    QVector<QPair<QString, int>> monitors;

private:
    SondaMonitors m_sonda;
};

// The verdict of the check window.
struct VeredicteMonitors {
    int nombre = 0;
    bool diversos = false;   // more than one monitor ("correct")
    bool dreta = false;      // the secondary monitor lies right of the primary one
};
VeredicteMonitors veredicteMonitors(const clsMonitors &m);

}  // namespace display
