#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

// Window measures are kept in twips (1/1440 inch), as the stored positions, sizes, column widths and
// row heights are; colours are kept as stored colour values (red in the low byte: R + 256 G +
// 65536 B; a value with the high bit set names a system colour). These helpers are the one place
// where either becomes something Qt draws with.
namespace common::units {

constexpr double TwipsPerInch = 1440.0;
constexpr double MillimetresPerInch = 25.4;

// The logical dots per inch used for window measures: the primary screen's logical DPI, or 96
// when there is no screen (before the application object exists). setLogicalDpi() overrides it
// (0 returns to the screen's value).
double logicalDpi();
void setLogicalDpi(double dpi);

// Twips to pixels at the given DPI (logicalDpi() when dpi is 0), rounded to the nearest pixel.
int twipsToPixels(double twips, double dpi = 0);
// Pixels to twips at the given DPI (logicalDpi() when dpi is 0), rounded to the nearest twip.
int pixelsToTwips(double pixels, double dpi = 0);
QRect twipsToPixels(const QRect &twips, double dpi = 0);
QSize twipsToPixels(const QSize &twips, double dpi = 0);
QPoint twipsToPixels(const QPoint &twips, double dpi = 0);
QRect pixelsToTwips(const QRect &pixels, double dpi = 0);

// Twips to millimetres and back (print measures; no rounding).
double twipsToMillimetres(double twips);
double millimetresToTwips(double millimetres);

// A stored colour value as a QColor. Plain values are R + 256 G + 65536 B (only the low 24 bits
// count). Values with the high bit set (0x80000000 + index) are system colours, taken from the
// application's palette (button face, window background, window text, highlight, ...); an index
// without a palette counterpart gives the button face colour.
QColor vbColorToQColor(qint64 value);
// A QColor as a plain stored colour value (never a system colour).
qint64 qColorToVbColor(const QColor &color);
// True when the stored value names a system colour.
bool isSystemColor(qint64 value);

// System colour indexes of the stored values (0x80000000 + index).
enum SystemColor : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveTitle = 2,
    InactiveTitle = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    TitleText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveTitleText = 19,
    ButtonHighlight = 20,
    ButtonDarkShadow = 21,
    ButtonLight = 22,
    InfoText = 23,
    InfoBackground = 24,
};
constexpr qint64 systemColor(SystemColor index) { return 0x80000000LL + index; }

}  // namespace common::units
