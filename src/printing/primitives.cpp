/*
 * Draws the elements of a printed page on a Surface: texts, lines, boxes, pictures and the digits
 * of group exercises. Each primitive turns the positions and sizes of one Element into drawing
 * calls. Text is measured with the surface's current font, so the font has to be set before
 * anything is clipped, wrapped or aligned. Picture files are kept in memory by path after their
 * first use.
 */
#include "printing/primitives.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "common/paths.h"
#include "common/units.h"

namespace printing {

namespace {

QColor color(qint64 value)
{
    return common::units::vbColorToQColor(value);
}

// Thicknesses are doubles, so they are compared with a small tolerance.
bool same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

}  // namespace

// Works from a fixed list of thicknesses, not a formula. Any other value gives 0, which
// DIBUIXARECUARDRE takes as no shadow.
double desplacamentOmbra(double h)
{
    if (same(h, 0) || same(h, 0.5))
        return 1;
    if (same(h, 1) || same(h, 1.5) || same(h, 2))
        return 2;
    if (same(h, 2.5))
        return 3;
    return 0;
}

// Searches by halving, relying on a longer beginning not printing narrower than a shorter one. The
// result is empty when not even the first character fits.
QString Primitives::retallar(const QString &text, double width)
{
    // The longest beginning whose printed width is strictly less than the box.
    int lo = 0, hi = text.size();
    if (m_surface.textWidth(text) < width)
        return text;
    while (lo < hi) {
        // Rounded up so that the range shrinks at every step: with lo = 3 and hi = 4 it tries 4,
        // while rounding down would try 3 again without end.
        const int mid = (lo + hi + 1) / 2;
        if (m_surface.textWidth(text.left(mid)) < width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

QStringList Primitives::linies(const QString &text, double width)
{
    QStringList out;
    QString line;
    for (const QChar c : text) {
        // The first character of a line is taken whatever its width, so a box narrower than one
        // character still moves forward.
        if (line.isEmpty() || m_surface.textWidth(line + c) < width) {
            line += c;
            continue;
        }
        // A blank that no longer fits ends the line and is dropped.
        if (c == QLatin1Char(' ')) {
            out << line;
            line.clear();
            continue;
        }
        // The word being written moves to the next line. With room for five characters, "abc def"
        // breaks when "e" arrives: "abc" is closed and "de" goes on. A word without a blank before
        // it is cut where the box ends.
        const int blank = line.lastIndexOf(QLatin1Char(' '));
        if (blank >= 0) {
            out << line.left(blank);
            line = line.mid(blank + 1) + c;
        } else {
            out << line;
            line = QString(c);
        }
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

void Primitives::DIBUIXATEXTICAMPS(const Element &e)
{
    // A blank font name or a size of 0 or less keeps the surface's current one.
    m_surface.setFont(FontSpec{e.TipusLletre.trimmed().isEmpty() ? m_surface.font().name : e.TipusLletre,
                               e.Temany > 0 ? e.Temany : m_surface.font().size, e.Negreta, e.Cursiva,
                               e.Subrellat});
    const QColor c = color(e.CFont1);
    // Without a box width there is nothing to clip to or align in, so the text is drawn whole from
    // Columna.
    if (e.ColumnaFinal <= 0) {
        m_surface.drawText(e.Columna, e.Linia, e.Valor, c);
        return;
    }
    // Distance from the left edge of the box. For a box of 50 and a text of 20 it is 30 on the
    // right, 15 centred and 0 on the left.
    const auto offset = [&](double printed) {
        switch (e.Aliniacio) {
        case 1: return e.ColumnaFinal - printed;
        case 2: return (e.ColumnaFinal - printed) / 2;
        default: return 0.0;
        }
    };
    if (!e.Multilinia) {
        const QString shown = retallar(e.Valor, e.ColumnaFinal);
        m_surface.drawText(e.Columna + offset(m_surface.textWidth(shown)), e.Linia, shown, c);
        return;
    }
    double top = e.Linia;
    // Each line is aligned by its own width and moves the next one down by its own height;
    // LiniaFinal does not limit how many are drawn.
    for (const QString &line : linies(e.Valor, e.ColumnaFinal)) {
        m_surface.drawText(e.Columna + offset(m_surface.textWidth(line)), top, line, c);
        top += m_surface.textHeight(line);
    }
}

// The thickness grows downwards from Linia for a horizontal line and to the right from Columna for
// a vertical one.
void Primitives::DIBUIXALINIA(const Element &e)
{
    if (!e.Sombrejat)
        m_surface.fillRect(e.Columna, e.Linia, e.ColumnaFinal, e.Linia + e.Gruix, color(e.CFont1));
    else
        m_surface.fillRect(e.Columna, e.Linia, e.Columna + e.Gruix, e.LiniaFinal, color(e.CFont1));
}

void Primitives::DIBUIXARECUARDRE(const Element &e)
{
    const double h = e.Gruix;
    const double x1 = e.Columna, y1 = e.Linia, x2 = e.ColumnaFinal, y2 = e.LiniaFinal;
    if (e.Sombrejat) {
        const double s = desplacamentOmbra(h);
        if (s > 0) {
            const QColor shadow = color(e.CFont2);
            // The shadow starts at the outer edge of the border. With x2 = 100, h = 1 and s = 2
            // the right strip runs from 101 to 103.
            m_surface.fillRect(x1 + s + h, y2 + h, x2 + s + h, y2 + h + s, shadow);
            m_surface.fillRect(x2 + h, y1 + s + h, x2 + h + s, y2 + h + s, shadow);
        }
    }
    // The fill goes before the border because the top and left bars lie inside it and would be
    // covered. The right and bottom bars lie outside x2 and y2, and the side bars run on to y2 + h
    // to close the lower corners.
    m_surface.fillRect(x1, y1, x2, y2, color(e.CFons1));
    const QColor border = color(e.CFont1);
    m_surface.fillRect(x1, y1, x2, y1 + h, border);
    m_surface.fillRect(x1, y2, x2, y2 + h, border);
    m_surface.fillRect(x1, y1, x1 + h, y2 + h, border);
    m_surface.fillRect(x2, y1, x2 + h, y2 + h, border);
}

QImage Primitives::imatge(const QString &path)
{
    auto it = m_imatges.constFind(path);
    if (it != m_imatges.constEnd())
        return *it;
    QImage img(path);
    // A file that cannot be read is remembered as a null image, so it is not tried again, and a
    // file changed on disk keeps its first picture while this object lives.
    m_imatges.insert(path, img);
    return img;
}

void Primitives::DIBUIXAPICTURE(Element &e)
{
    const QString valor = e.Valor.trimmed();
    if (valor.isEmpty())
        return;
    // The current folder is tried before the program folder, and Valor is rewritten only when the
    // first gives no file.
    QString path = common::Paths::resolveStored(valor, QDir::currentPath());
    if (!QFileInfo(path).isFile()) {
        path = common::Paths::resolveStored(valor, common::Paths::programFolder());
        e.Valor = path;
        if (!QFileInfo(path).isFile())
            return;
    }
    const QImage img = imatge(path);
    m_surface.drawImage(e.Columna, e.Linia, e.ColumnaFinal, e.LiniaFinal, img, QFileInfo(path).fileName());
}

void Primitives::DIBUIXAPICTUREGUARDADA(const Element &e, const QImage &picture, const QString &source)
{
    if (picture.isNull())
        return;
    m_surface.drawImage(e.Columna, e.Linia, e.ColumnaFinal, e.LiniaFinal, picture, source);
}

void Primitives::DIBUIXATEXT235CONJUNTS(const Element &e)
{
    m_surface.setFont(FontSpec{QStringLiteral("Arial"), 28, false, false, false});
    const double w = m_surface.textWidth(e.Valor);
    const double h = m_surface.textHeight(e.Valor);
    // Aligned right with 1 mm to spare and centred in height: in a cell at 50 that is 10 wide, a
    // digit of 6 starts at 53.
    m_surface.drawText(e.Columna + e.ColumnaFinal - w - 1, e.Linia + (e.LiniaFinal - h) / 2, e.Valor,
                       color(12632256));
}

bool Primitives::codiSegur(const QString &code)
{
    // At least one character is required, so an empty code is refused, as are "/" and ".", which
    // could lead to another folder.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return allowed.match(code).hasMatch();
}

QString Primitives::BUSCARBANDERES(const QString &code)
{
    if (!codiSegur(code))
        return QString();
    // The first folder holding the file wins, so a flag in Flags hides one of the same code in
    // Flags/Country.
    for (const QString &folder : {QStringLiteral("Flags/"), QStringLiteral("Flags/Country/")}) {
        const QString path = common::Paths::parentFile(folder + code + QStringLiteral(".bmp"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

}  // namespace printing
