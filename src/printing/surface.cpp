/*
 * Draws texts, rectangles and pictures in millimetres through a common base that settles pages and
 * fonts before any output happens. Each public drawing call discards empty input, lets ensurePage
 * begin a due page and then hands over to the virtual do... method of the subclass.
 * RecordingSurface turns these calls into lists of operations, one list per page, and
 * PainterSurface scales them to device dots and paints them. A font change reaches the subclass
 * through fontChanged, which PainterSurface uses to keep its metrics and its painter on the same
 * font.
 */
#include "printing/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace printing {

// ---------------------------------------------------------------------------------------------
// Surface

void Surface::setFont(const FontSpec &font)
{
    // Setting the same font again costs nothing: fontChanged, which rebuilds the metrics in
    // PainterSurface, runs just on a real change.
    if (font == m_font)
        return;
    m_font = font;
    fontChanged();
}

// A blank name or a size of 0 or less keeps the current value: ("", 12) on Arial 10 gives Arial
// 12.
void Surface::setFontNameSize(const QString &name, double size)
{
    FontSpec f = m_font;
    if (!name.trimmed().isEmpty())
        f.name = name;
    if (size > 0)
        f.size = size;
    setFont(f);
}

void Surface::setFontStyle(bool bold, bool italic, bool underline)
{
    FontSpec f = m_font;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    setFont(f);
}

// The counters are updated before doBeginPage runs, so the subclass already sees the new page in
// pageCount().
void Surface::ensurePage()
{
    if (m_pages == 0) {
        m_pages = 1;
        m_pendingPage = false;
        doBeginPage(true);
    } else if (m_pendingPage) {
        ++m_pages;
        m_pendingPage = false;
        doBeginPage(false);
    }
}

void Surface::newPage()
{
    // The request is a flag, not a count: two calls in a row still give one new page. Before the
    // first drawing it is ignored, so a document cannot start with an empty page.
    if (m_pages > 0)
        m_pendingPage = true;
}

void Surface::drawText(double x, double y, const QString &text, const QColor &color)
{
    // Returning before ensurePage matters: an empty text must neither begin a page nor use up a
    // pending page break. drawImage does the same for a null image.
    if (text.isEmpty())
        return;
    ensurePage();
    doText(x, y, text, color);
}

void Surface::fillRect(double x1, double y1, double x2, double y2, const QColor &color)
{
    ensurePage();
    // The corners are put in order here, so doRect gets the top-left corner and sizes that are not
    // negative: (50, 30) and (10, 20) become x 10, y 20, width 40, height 10.
    doRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), color);
}

void Surface::drawImage(double x, double y, double w, double h, const QImage &image, const QString &source)
{
    if (image.isNull())
        return;
    ensurePage();
    doImage(x, y, w, h, image, source);
}

// ---------------------------------------------------------------------------------------------
// RecordingSurface

double RecordingSurface::textWidth(const QString &text)
{
    // At the default 10 points a character is 2 mm wide, so "Hola" measures 8 mm; a line is then 4
    // mm high.
    const double per = charWidth > 0 ? charWidth : 0.2 * font().size;
    return per * text.size();
}

double RecordingSurface::textHeight(const QString &)
{
    return lineHeight > 0 ? lineHeight : 0.4 * font().size;
}

void RecordingSurface::doBeginPage(bool)
{
    // The do... methods below append to pages.last(), which needs a list to exist; ensurePage
    // guarantees it by calling this before the first of them.
    pages.append(QList<RecordedOp>());
}

void RecordingSurface::doText(double x, double y, const QString &text, const QColor &color)
{
    RecordedOp op;
    op.kind = RecordedOp::Text;
    op.x = x;
    op.y = y;
    // Measured now, with the font in force at this drawing; a later font change does not alter the
    // record.
    op.w = textWidth(text);
    op.h = textHeight(text);
    op.text = text;
    op.color = color;
    op.font = font();
    pages.last().append(op);
}

void RecordingSurface::doRect(double x, double y, double w, double h, const QColor &color)
{
    RecordedOp op;
    op.kind = RecordedOp::Rect;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.color = color;
    pages.last().append(op);
}

void RecordingSurface::doImage(double x, double y, double w, double h, const QImage &, const QString &source)
{
    RecordedOp op;
    op.kind = RecordedOp::Image;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.text = source;
    pages.last().append(op);
}

QStringList RecordingSurface::texts(int page) const
{
    QStringList out;
    // Pages count from 0 here, and an index out of range gives an empty list.
    if (page < 0 || page >= pages.size())
        return out;
    for (const RecordedOp &op : pages.at(page))
        if (op.kind == RecordedOp::Text)
            out << op.text;
    return out;
}

QList<RecordedOp> RecordingSurface::ops(int page, RecordedOp::Kind kind) const
{
    QList<RecordedOp> out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const RecordedOp &op : pages.at(page))
        if (op.kind == kind)
            out << op;
    return out;
}

// ---------------------------------------------------------------------------------------------
// PainterSurface

struct PainterSurface::Metrics {
    QFont font;
    QFontMetricsF metrics;
    // Passing the device makes the metrics use its resolution, so they come out in device dots,
    // ready for dotsPerMm().
    Metrics(const QFont &f, QPaintDevice *d) : font(f), metrics(f, d) {}
};

namespace {

QFont qfont(const FontSpec &spec)
{
    QFont f(spec.name);
    // Qt accepts just point sizes above 0, so any other size falls back to 10.
    f.setPointSizeF(spec.size > 0 ? spec.size : 10);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

}  // namespace

PainterSurface::PainterSurface(QPagedPaintDevice *device) : m_device(device)
{
    // The metrics must exist before the first measure. setFont would not create them when given
    // the default font, since it returns early on an equal one.
    fontChanged();
}

// Ends a painter still active, so the device, which is not owned here, has to outlive the surface.
PainterSurface::~PainterSurface()
{
    finish();
}

double PainterSurface::dotsPerMm() const
{
    // An inch is 25.4 mm, so 254 dots per inch make 10 dots per mm. Horizontal and vertical
    // positions are both scaled with this figure.
    return m_device->logicalDpiX() / 25.4;
}

QSizeF PainterSurface::pageSize() const
{
    return m_device->pageLayout().paintRect(QPageLayout::Millimeter).size();
}

void PainterSurface::fontChanged()
{
    m_metrics = std::make_unique<Metrics>(qfont(font()), m_device);
    // Before the first page there is no painter; doBeginPage gives it the current font when it
    // starts.
    if (m_painter)
        m_painter->setFont(m_metrics->font);
}

double PainterSurface::textWidth(const QString &text)
{
    return m_metrics->metrics.horizontalAdvance(text) / dotsPerMm();
}

double PainterSurface::textHeight(const QString &)
{
    return m_metrics->metrics.height() / dotsPerMm();
}

void PainterSurface::doBeginPage(bool first)
{
    if (first) {
        m_painter = std::make_unique<QPainter>();
        // Beginning the painter also opens the device's first page, hence newPage() just for later
        // ones. If it fails, the painter is dropped and the drawing methods do nothing from then
        // on, while the failure stays recorded for finish().
        if (!m_painter->begin(m_device)) {
            m_failed = true;
            m_painter.reset();
            return;
        }
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setFont(m_metrics->font);
        m_painter->setBackgroundMode(Qt::TransparentMode);
    } else if (m_painter) {
        if (!m_device->newPage())
            m_failed = true;
    }
}

void PainterSurface::doText(double x, double y, const QString &text, const QColor &color)
{
    if (!m_painter)
        return;
    const double d = dotsPerMm();
    m_painter->setPen(color);
    // QPainter places text by its baseline while y is the top of the line, so the ascent is added:
    // at 10 dots per mm, y = 20 and an ascent of 30 put the baseline at dot 230.
    m_painter->drawText(QPointF(x * d, y * d + m_metrics->metrics.ascent()), text);
}

void PainterSurface::doRect(double x, double y, double w, double h, const QColor &color)
{
    if (!m_painter)
        return;
    const double d = dotsPerMm();
    m_painter->fillRect(QRectF(x * d, y * d, w * d, h * d), color);
}

void PainterSurface::doImage(double x, double y, double w, double h, const QImage &image, const QString &)
{
    if (!m_painter)
        return;
    const double d = dotsPerMm();
    m_painter->drawImage(QRectF(x * d, y * d, w * d, h * d), image);
}

// May be called again: without a painter it just repeats the result, which is true when nothing
// was drawn. Once pages have been begun, drawings made after it are lost, because the painter is
// created with the first page alone.
bool PainterSurface::finish()
{
    if (m_painter) {
        if (!m_painter->end())
            m_failed = true;
        m_painter.reset();
    }
    return !m_failed;
}

}  // namespace printing
