#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include "printing/surface.h"

namespace printing {

// Stored colour values read as black (texts, lines, borders, shadows) and white (fills) when Null.
constexpr qint64 Negre = 0;
constexpr qint64 Blanc = 16777215;

// The one element being drawn (ElementActual): the caller fills it just before a primitive.
// Lengths are millimetres; colours are stored colour values (red in the low byte).
struct Element {
    double Linia = 0;         // top edge
    double Columna = 0;       // left edge
    double LiniaFinal = 0;    // lines and boxes: bottom edge; pictures and digit cells: height
    double ColumnaFinal = 0;  // lines and boxes: right edge; texts: box width; pictures: width
    double Gruix = 0;         // thickness of a line or a box border
    bool Sombrejat = false;   // a line is vertical; a box has a shadow
    QString Valor;            // the text, or the picture file
    QString TipusLletre = QStringLiteral("Arial");
    double Temany = 10;
    int Aliniacio = 0;        // 0 left, 1 right, 2 centred
    bool Negreta = false;
    bool Cursiva = false;
    bool Subrellat = false;
    bool Multilinia = false;
    qint64 CFont1 = Negre;
    qint64 CFons1 = Blanc;
    qint64 CFont2 = Negre;
};

// The drawing primitives: a text in its box, a line, a box, a picture file, a stored picture, a
// flag look-up and the object-count digit of a group exercise. Each draws one Element on the
// current page of the surface and never begins a page itself.
class Primitives {
public:
    explicit Primitives(Surface &surface) : m_surface(surface) {}
    Surface &surface() { return m_surface; }

    // The text Valor in its box: clipped to the box on one line, or wrapped over several lines.
    void DIBUIXATEXTICAMPS(const Element &e);
    // A line drawn as a filled bar.
    void DIBUIXALINIA(const Element &e);
    // A box: shadow (when asked), fill, then the four border bars.
    void DIBUIXARECUARDRE(const Element &e);
    // The picture file Valor, found as given or in the program folder (Valor then holds that
    // path); values that name no file draw nothing.
    void DIBUIXAPICTURE(Element &e);
    // A stored picture (the competition's or the organisation's logo, a registry photo).
    void DIBUIXAPICTUREGUARDADA(const Element &e, const QImage &picture, const QString &source);
    // One object-count digit ("3", "2", "5") of a group exercise in its cell.
    void DIBUIXATEXT235CONJUNTS(const Element &e);

    // The path of the flag picture of a federation code ("" when there is none): Flags/<code>.bmp,
    // then Flags/Country/<code>.bmp, beside the program folder. The code becomes part of a path,
    // so only codes made of letters, digits, "_" and "-" are looked up.
    static QString BUSCARBANDERES(const QString &code);
    // True when a federation code may become part of a file name.
    static bool codiSegur(const QString &code);

    // The lines a wrapped text is laid out in, for a box of the given width in the surface's
    // current font (every character printed except the blanks dropped at line ends).
    QStringList linies(const QString &text, double width);
    // The longest beginning of a text narrower than width in the current font.
    QString retallar(const QString &text, double width);

private:
    QImage imatge(const QString &path);
    Surface &m_surface;
    QHash<QString, QImage> m_imatges;
};

// The shadow offset of a box border of thickness h: 0 or 0.5 give 1 mm, 1 to 2 give 2 mm, 2.5
// gives 3 mm, any other thickness 0.
double desplacamentOmbra(double h);

}  // namespace printing
