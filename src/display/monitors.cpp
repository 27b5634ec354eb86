/*
 * Finds the monitors by asking a probe which one holds the centre of each grid cell, then judges
 * the layout from their right edges. The probe is a set of callbacks, so clsMonitors does not
 * touch the window system itself; sondaDePantalles builds one from a list of screens. The
 * constructor fills the list, and veredicteMonitors only reads it, so a changed layout needs a new
 * Refresh first.
 */
#include "monitors.h"

namespace display {

SondaMonitors sondaDePantalles(const QList<QRect> &pantalles, int primaria)
{
    // A primary index outside the list leaves the origin at 0, 0, so the screens keep their
    // positions.
    const QPoint origen = primaria >= 0 && primaria < pantalles.size() ? pantalles[primaria].topLeft() : QPoint();
    QList<QRect> r;
    QRect escriptori;
    for (const QRect &p : pantalles) {
        r << p.translated(-origen);
        escriptori = escriptori.united(r.last());
    }
    SondaMonitors s;
    s.nombre = int(r.size());
    s.escriptori = escriptori;
    s.pantalla = primaria >= 0 && primaria < r.size() ? r[primaria].size() : QSize();
    // The lambdas hold their own copy of the moved screens, so the probe can outlive this call.
    s.monitorDe = [r](int x, int y) -> qint64 {
        for (int i = 0; i < r.size(); ++i)
            if (r[i].contains(x, y))
                return i + 1;
        return 0;
    };
    s.vora = [r](qint64 handle, int &right) {
        if (handle < 1 || handle > r.size())
            return false;
        const QRect &m = r[int(handle - 1)];
        right = m.x() + m.width();
        return true;
    };
    return s;
}

clsMonitors::clsMonitors(SondaMonitors sonda) : m_sonda(std::move(sonda))
{
    Refresh();
}

int clsMonitors::DesktopLeft() const
{
    return m_sonda.nombre != 0 ? m_sonda.escriptori.left() : 0;
}

int clsMonitors::DesktopTop() const
{
    return m_sonda.nombre != 0 ? m_sonda.escriptori.top() : 0;
}

int clsMonitors::DesktopWidth() const
{
    return m_sonda.nombre != 0 ? m_sonda.escriptori.width() : m_sonda.pantalla.width();
}

int clsMonitors::DesktopHeight() const
{
    return m_sonda.nombre != 0 ? m_sonda.escriptori.height() : m_sonda.pantalla.height();
}

qint64 clsMonitors::GetMonitorFromXYPoint(int x, int y) const
{
    return m_sonda.monitorDe ? m_sonda.monitorDe(x, y) : -1;
}

void clsMonitors::Refresh()
{
    monitors.clear();
    // The end values are the desktop's width and height: as its left and top are never positive,
    // the cells cover it whole.
    for (int y = DesktopTop(); y <= DesktopHeight(); y += 480) {
        for (int x = DesktopLeft(); x <= DesktopWidth(); x += 640) {
            const qint64 h = GetMonitorFromXYPoint(x + 320, y + 240);
            if (h == 0)
                continue;
            const QString clau = QString::number(h);
            bool ja = false;
            // A monitor larger than one cell is hit several times; only its first hit adds an
            // entry.
            for (const auto &m : monitors)
                ja = ja || m.first == clau;
            if (ja)
                continue;
            // The edge stays 0 when the probe does not set it, and the verdict reads that like a
            // monitor ending at the origin.
            int right = 0;
            if (m_sonda.vora)
                m_sonda.vora(h, right);
            monitors.append({clau, right});
        }
    }
}

VeredicteMonitors veredicteMonitors(const clsMonitors &m)
{
    VeredicteMonitors v;
    v.nombre = int(m.monitors.size());
    v.diversos = v.nombre > 1;
    v.dreta = true;
    // A monitor 1920 pixels wide at x = -1920 ends at 0 and clears the flag; at x = 1920 it ends
    // at 3840 and leaves it set.
    for (const auto &e : m.monitors)
        if (e.second == 0)
            v.dreta = false;
    return v;
}

}  // namespace display
