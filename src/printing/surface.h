#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace printing {

// Paper orientation as the formats store it: 1 portrait, 2 landscape.
enum class Orientation { Portrait = 1, Landscape = 2 };

// The font a text is printed in. The name is kept as stored ("Arial", "Verdana", ...); the system's
// font matching substitutes an installed metric-compatible font.
struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &o) const = default;
};

// A page to draw on, measured in millimetres from the top-left corner of the printable area.
// The surface keeps the current font, as a printer does: measures depend on it, and a text
// primitive leaves it set for the next measure.
//
// Pages are begun lazily: the first drawing begins the first page, and newPage() only asks for a
// new page before the next drawing. So a page break just before the end of a document adds no
// empty page, and a document in which nothing was drawn has no page at all.
class Surface {
public:
    virtual ~Surface() = default;

    // Printable width and height in millimetres.
    virtual QSizeF pageSize() const = 0;

    void setFont(const FontSpec &font);
    // Sets the name and size only; bold, italic and underline stay.
    void setFontNameSize(const QString &name, double size);
    void setFontStyle(bool bold, bool italic, bool underline);
    const FontSpec &font() const { return m_font; }

    // Width and height of a text in the current font, in millimetres. The height is one line's.
    virtual double textWidth(const QString &text) = 0;
    virtual double textHeight(const QString &text) = 0;

    // A text whose top-left corner is (x, y), in the current font, on a transparent background.
    void drawText(double x, double y, const QString &text, const QColor &color);
    // A filled rectangle between two corners (given in any order).
    void fillRect(double x1, double y1, double x2, double y2, const QColor &color);
    // A picture stretched into the rectangle (x, y, w, h); source names it for the record.
    void drawImage(double x, double y, double w, double h, const QImage &image, const QString &source);

    // Asks for a new page before the next drawing (nothing when no page has been begun).
    void newPage();
    // Pages begun so far.
    int pageCount() const { return m_pages; }

protected:
    virtual void doBeginPage(bool first) = 0;
    virtual void doText(double x, double y, const QString &text, const QColor &color) = 0;
    virtual void doRect(double x, double y, double w, double h, const QColor &color) = 0;
    virtual void doImage(double x, double y, double w, double h, const QImage &image, const QString &source) = 0;
    virtual void fontChanged() {}

private:
    void ensurePage();
    FontSpec m_font;
    int m_pages = 0;
    bool m_pendingPage = false;
};

// One drawing recorded by a RecordingSurface.
struct RecordedOp {
    enum Kind { Text, Rect, Image };
    Kind kind = Text;
    double x = 0, y = 0, w = 0, h = 0;  // text: w and h are the measured width and height
    QString text;                      // text, or the picture's source
    QColor color;
    FontSpec font;
    bool operator==(const RecordedOp &o) const = default;
};

// A surface that records every drawing, page by page, for tests and measures. Its text measures
// are simple and exact: each character is charWidth mm wide and a line is lineHeight mm high
// (when 0, both follow the font size: 0.2 mm and 0.4 mm per point).
class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(QSizeF page = QSizeF(200, 287)) : m_page(page) {}

    QSizeF pageSize() const override { return m_page; }
    void setPageSize(QSizeF page) { m_page = page; }

    double charWidth = 0;
    double lineHeight = 0;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;

    QList<QList<RecordedOp>> pages;
    // Every text drawn on a page, in order.
    QStringList texts(int page) const;
    QList<RecordedOp> ops(int page, RecordedOp::Kind kind) const;

protected:
    void doBeginPage(bool first) override;
    void doText(double x, double y, const QString &text, const QColor &color) override;
    void doRect(double x, double y, double w, double h, const QColor &color) override;
    void doImage(double x, double y, double w, double h, const QImage &image, const QString &source) override;

private:
    QSizeF m_page;
};

// A surface that paints with a QPainter on a paged device (a PDF writer or a printer). The
// device's page layout (orientation, margins) must be set before the first drawing; the painter
// is begun with the first page and ended by finish().
class PainterSurface : public Surface {
public:
    explicit PainterSurface(QPagedPaintDevice *device);
    ~PainterSurface() override;

    QSizeF pageSize() const override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;

    // Ends the painter; false when the device reported an error (or could not be begun).
    bool finish();
    bool failed() const { return m_failed; }
    bool begun() const { return m_painter != nullptr; }

protected:
    void doBeginPage(bool first) override;
    void doText(double x, double y, const QString &text, const QColor &color) override;
    void doRect(double x, double y, double w, double h, const QColor &color) override;
    void doImage(double x, double y, double w, double h, const QImage &image, const QString &source) override;
    void fontChanged() override;

private:
    double dotsPerMm() const;
    QPagedPaintDevice *m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;
    struct Metrics;
    std::unique_ptr<Metrics> m_metrics;
};

}  // namespace printing
