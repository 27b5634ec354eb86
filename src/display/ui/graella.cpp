/*
 * Draws one page of a ranking from data the setters store. Each setter that changes the picture
 * ends in update(), which only queues a repaint, so several calls in a row normally cost one
 * painting. paintEvent then walks from m_primera for m_perPagina rows, and asks fontCella for the
 * font of each text cell.
 */
#include "graella.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace display::ui {

GraellaRanquing::GraellaRanquing(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SgClas"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GraellaRanquing::setColumnes(const QVector<Columna> &columnes, int columnaBandera)
{
    m_columnes = columnes;
    m_columnaBandera = columnaBandera;
    update();
}

void GraellaRanquing::setFiles(const QVector<Fila> &files)
{
    // The first row and the mark are indexes into the old list, so both are reset; a page or mark
    // to keep must be set after this call.
    m_files = files;
    m_primera = 0;
    m_marcada = -1;
    update();
}

void GraellaRanquing::setPagina(int filesPerPagina, int alcadaFila)
{
    // At least one row and one pixel, so that a page is never empty and rows do not all land on
    // the same line.
    m_perPagina = qMax(1, filesPerPagina);
    m_alcadaFila = qMax(1, alcadaFila);
    update();
}

int GraellaRanquing::alcadaAcceptada(int demanada) const
{
    return qMax(demanada, QFontMetrics(font()).height() + 2);
}

void GraellaRanquing::setPrimeraFila(int fila)
{
    // With 25 rows, asking for 30 gives 24; an empty list gives 0.
    m_primera = qBound(0, fila, qMax(0, int(m_files.size()) - 1));
    update();
}

void GraellaRanquing::setColors(const QColor &text, const QColor &fons)
{
    m_text = text;
    m_fons = fons;
    update();
}

QString GraellaRanquing::text(int fila, int columna) const
{
    if (fila < 0 || fila >= m_files.size())
        return QString();
    return m_files[fila].cells.value(columna);
}

QFont GraellaRanquing::fontCella(int fila, int columna) const
{
    QFont f = font();
    const QString t = text(fila, columna);
    if (t.isEmpty() || columna < 0 || columna >= m_columnes.size())
        return f;
    // Places, marks and totals: digits with their signs, points, commas and brackets.
    static const QRegularExpression numeric(QStringLiteral("^[\\s\\d.,:()+-]+$"));
    if (!numeric.match(t).hasMatch())
        return f;
    // The 8 matches the 4 pixels that paintEvent leaves free on each side of the text; change both
    // together.
    const int lloc = m_columnes[columna].amplada - 8;
    // Shrinks by 5 % a step, 12 to 11.4 to 10.83 points, until the text fits or 4 points are
    // reached. A column with no room left skips the loop.
    while (lloc > 0 && QFontMetrics(f).horizontalAdvance(t) > lloc && f.pointSizeF() > 4)
        f.setPointSizeF(qMax(4.0, f.pointSizeF() * 0.95));
    return f;
}

void GraellaRanquing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_fons);
    p.setFont(font());
    static const QColor colorsLloc[4] = {QColor(), QColor(255, 255, 0), QColor(255, 255, 255), QColor(255, 0, 0)};
    for (int i = 0; i < m_perPagina; ++i) {
        const int f = m_primera + i;
        if (f >= m_files.size())
            break;
        const Fila &fila = m_files[f];
        const int y = i * m_alcadaFila;
        int x = 0;
        for (int c = 0; c < m_columnes.size(); ++c) {
            const Columna &col = m_columnes[c];
            if (col.amplada <= 0)
                continue;
            const QRect cella(x, y, col.amplada, m_alcadaFila);
            // Advanced before the flag and empty-cell branches, so that skipping a cell does not
            // shift the columns after it.
            x += col.amplada;
            if (c == m_columnaBandera) {
                // The code is upper-cased for the lookup, so the keys of the map must be upper
                // case.
                const QPixmap pm = m_banderes.value(fila.bandera.toUpper());
                if (!pm.isNull()) {
                    // Width and height are limited separately: a 60x30 flag in a 40x24 cell is
                    // drawn 40x24. Smaller flags are not enlarged.
                    const QSize s = pm.size().boundedTo(cella.size());
                    p.drawPixmap(QRect(cella.left(), cella.top() + (cella.height() - s.height()) / 2, s.width(),
                                       s.height()),
                                 pm);
                }
                continue;
            }
            const QString t = fila.cells.value(c);
            if (t.isEmpty())
                continue;
            p.setPen(c == 0 && fila.color >= 1 && fila.color <= 3 ? colorsLloc[fila.color] : m_text);
            p.setFont(fontCella(f, c));
            p.drawText(cella.adjusted(4, 0, -4, 0), int(col.alineacio | Qt::AlignVCenter), t);
        }
    }
}

}  // namespace display::ui
