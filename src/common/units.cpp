/*
 * Converts stored twips and colour numbers to Qt's pixels and QColor, and back. Pixel measures go
 * through the two scalar functions, which take their DPI from the argument or, if that is not
 * positive, from logicalDpi(): the override, the primary screen, then 96. Colours split on bit 31,
 * into palette lookups and plain RGB.
 */
#include "common/units.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace common::units {

namespace {
// 0 means no override; setLogicalDpi() stores negative values as 0 too.
double g_dpiOverride = 0;

double dpiOr(double dpi)
{
    return dpi > 0 ? dpi : logicalDpi();
}
}  // namespace

double logicalDpi()
{
    if (g_dpiOverride > 0)
        return g_dpiOverride;
    // Screens exist only under a QGuiApplication, so a plain QCoreApplication falls through to 96.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    return 96.0;
}

void setLogicalDpi(double dpi)
{
    g_dpiOverride = dpi > 0 ? dpi : 0;
}

int twipsToPixels(double twips, double dpi)
{
    // At 96 DPI a pixel is 15 twips: 1000 twips give 66.67, rounded to 67. Halves round away from
    // zero.
    return static_cast<int>(std::lround(twips * dpiOr(dpi) / TwipsPerInch));
}

int pixelsToTwips(double pixels, double dpi)
{
    return static_cast<int>(std::lround(pixels * TwipsPerInch / dpiOr(dpi)));
}

QRect twipsToPixels(const QRect &twips, double dpi)
{
    // Both edges are converted, so that neighbouring parts that touch in twips touch in pixels.
    const int left = twipsToPixels(twips.x(), dpi);
    const int top = twipsToPixels(twips.y(), dpi);
    const int right = twipsToPixels(double(twips.x()) + twips.width(), dpi);
    const int bottom = twipsToPixels(double(twips.y()) + twips.height(), dpi);
    // At 96 DPI, parts at x 0 and 100, both 100 wide, get edges 0, 7 and 13, so widths 7 and 6;
    // converting the widths alone would give 7 and 7, an overlap.
    return QRect(left, top, right - left, bottom - top);
}

QSize twipsToPixels(const QSize &twips, double dpi)
{
    return QSize(twipsToPixels(twips.width(), dpi), twipsToPixels(twips.height(), dpi));
}

QPoint twipsToPixels(const QPoint &twips, double dpi)
{
    return QPoint(twipsToPixels(twips.x(), dpi), twipsToPixels(twips.y(), dpi));
}

QRect pixelsToTwips(const QRect &pixels, double dpi)
{
    // Width and height are rounded on their own here, not taken from converted edges.
    return QRect(pixelsToTwips(pixels.x(), dpi), pixelsToTwips(pixels.y(), dpi), pixelsToTwips(pixels.width(), dpi),
                 pixelsToTwips(pixels.height(), dpi));
}

double twipsToMillimetres(double twips)
{
    return twips * MillimetresPerInch / TwipsPerInch;
}

double millimetresToTwips(double millimetres)
{
    return millimetres * TwipsPerInch / MillimetresPerInch;
}

bool isSystemColor(qint64 value)
{
    // A colour held as a negative 32-bit number passes too: sign extension keeps bit 31 set.
    return (value & 0x80000000LL) != 0;
}

QColor vbColorToQColor(qint64 value)
{
    if (isSystemColor(value)) {
        const int index = static_cast<int>(value & 0xFFFF);
        const QPalette pal = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
        switch (index) {
        // The names do not match across: Window takes the palette's Base, and Menu takes the
        // palette's Window.
        case Window: return pal.color(QPalette::Active, QPalette::Base);
        case WindowText:
        case MenuText: return pal.color(QPalette::Active, QPalette::Text);
        case Menu: return pal.color(QPalette::Active, QPalette::Window);
        case Highlight:
        case ActiveTitle: return pal.color(QPalette::Active, QPalette::Highlight);
        case HighlightText:
        case TitleText: return pal.color(QPalette::Active, QPalette::HighlightedText);
        case InactiveTitle: return pal.color(QPalette::Inactive, QPalette::Highlight);
        case InactiveTitleText: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
        case ButtonText: return pal.color(QPalette::Active, QPalette::ButtonText);
        case ButtonShadow: return pal.color(QPalette::Active, QPalette::Mid);
        case ButtonDarkShadow:
        case WindowFrame: return pal.color(QPalette::Active, QPalette::Shadow);
        case ButtonHighlight: return pal.color(QPalette::Active, QPalette::Light);
        case ButtonLight: return pal.color(QPalette::Active, QPalette::Midlight);
        case GrayText: return pal.color(QPalette::Disabled, QPalette::Text);
        case InfoText: return pal.color(QPalette::Active, QPalette::ToolTipText);
        case InfoBackground: return pal.color(QPalette::Active, QPalette::ToolTipBase);
        case AppWorkspace:
        case Desktop: return pal.color(QPalette::Active, QPalette::Dark);
        case ButtonFace:
        // ScrollBar and the two border indexes have no case of their own and end here too.
        default: return pal.color(QPalette::Active, QPalette::Button);
        }
    }
    const qint64 rgb = value & 0xFFFFFF;
    // 0x0000FF is red and 0xFF0000 blue, the reverse of the usual RRGGBB order.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

qint64 qColorToVbColor(const QColor &color)
{
    const QColor c = color.toRgb();
    // Alpha is dropped. Red 255, green 128, blue 0 gives 255 + 32768 + 0 = 33023.
    return qint64(c.red()) + 256LL * c.green() + 65536LL * c.blue();
}

}  // namespace common::units
