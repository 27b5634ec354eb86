// mkpicture: renders one SVG drawing into a picture file at build time.
//
//   mkpicture <drawing.svg> <output> <width> <height> [background]
//
// The output format follows the extension of the output name: .bmp, .jpg, .png or .gif (GIF has
// no writer in Qt, so a small encoder below writes it). Formats without transparency are laid on
// the background colour (white unless given, any name QColor knows).
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <climits>
#include <cstdio>

namespace {

// ---- GIF --------------------------------------------------------------------------------------

// The palette of a flat drawing: its own colours when there are at most 256, else a 6x6x6 colour
// cube with a ramp of 40 greys.
QVector<QRgb> palette(const QImage &img)
{
    QVector<QRgb> colours;
    QHash<QRgb, int> seen;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            if (!seen.contains(c)) {
                seen.insert(c, colours.size());
                colours.append(c);
                if (colours.size() > 256)
                    break;
            }
        }
        if (colours.size() > 256)
            break;
    }
    if (colours.size() <= 256)
        return colours;
    colours.clear();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 40; ++i) {
        const int v = 6 + i * 6;
        colours.append(qRgb(v, v, v));
    }
    return colours;
}

int nearest(const QVector<QRgb> &colours, QRgb c)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < colours.size(); ++i) {
        const int dr = qRed(colours[i]) - qRed(c);
        const int dg = qGreen(colours[i]) - qGreen(c);
        const int db = qBlue(colours[i]) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Writes the codes of an LZW stream LSB first, in data sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray &out) : m_out(out) {}
    void put(int code, int bits)
    {
        m_acc |= quint32(code) << m_used;
        m_used += bits;
        while (m_used >= 8) {
            byte(char(m_acc & 0xff));
            m_acc >>= 8;
            m_used -= 8;
        }
    }
    void finish()
    {
        if (m_used > 0)
            byte(char(m_acc & 0xff));
        flushBlock();
        m_out.append('\0');
    }

private:
    void byte(char b)
    {
        m_block.append(b);
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_acc = 0;
    int m_used = 0;
};

void le16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// A GIF89a file of one frame. Every pixel goes out as a literal code of 9 bits, with a clear code
// before the code table would need a tenth bit: plain and valid, if not compact.
QByteArray gif(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    QVector<QRgb> colours = palette(img);
    QHash<QRgb, int> index;
    QByteArray out("GIF89a");
    le16(out, img.width());
    le16(out, img.height());
    out.append(char(0xf7));  // global table of 256 entries, 8 bits per primary
    out.append('\0');        // background colour index
    out.append('\0');        // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    le16(out, 0);
    le16(out, 0);
    le16(out, img.width());
    le16(out, img.height());
    out.append('\0');  // no local table, not interlaced
    out.append(char(8));  // minimum code size
    constexpr int Clear = 256;
    constexpr int End = 257;
    constexpr int Bits = 9;
    CodeWriter w(out);
    int sinceClear = 0;
    w.put(Clear, Bits);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd())
                it = index.insert(c, nearest(colours, c));
            if (sinceClear == 250) {
                w.put(Clear, Bits);
                sinceClear = 0;
            }
            w.put(it.value(), Bits);
            ++sinceClear;
        }
    }
    w.put(End, Bits);
    w.finish();
    out.append(';');
    return out;
}

// ---- Rendering --------------------------------------------------------------------------------

// Qt's own notices (the run-time folder of the offscreen platform) would only clutter the build log.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "mkpicture: %s\n", qPrintable(message));
}

int fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "mkpicture: %s: %s\n", what, qPrintable(detail));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // Fonts and painting need a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() > 6) {
        std::fprintf(stderr, "usage: mkpicture <drawing.svg> <output> <width> <height> [background]\n");
        return 2;
    }
    const QString svg = args[1];
    const QString output = args[2];
    bool okW = false;
    bool okH = false;
    const int width = args[3].toInt(&okW);
    const int height = args[4].toInt(&okH);
    if (!okW || !okH || width < 1 || height < 1 || width > 4096 || height > 4096)
        return fail("bad size", args[3] + QLatin1Char('x') + args[4]);
    const QColor background(args.size() == 6 ? args[5] : QStringLiteral("white"));
    if (!background.isValid())
        return fail("bad background colour", args[5]);

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail("cannot read the drawing", svg);

    const QString format = QFileInfo(output).suffix().toLower();
    const bool transparent = format == QLatin1String("png");
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(transparent ? QColor(Qt::transparent) : background);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(0, 0, width, height));
    }

    if (format == QLatin1String("gif")) {
        QFile f(output);
        if (!f.open(QIODevice::WriteOnly) || f.write(gif(img)) < 0)
            return fail("cannot write", output);
        return 0;
    }
    const QImage out = transparent ? img.convertToFormat(QImage::Format_ARGB32) : img.convertToFormat(QImage::Format_RGB32);
    const QByteArray qtFormat = format == QLatin1String("jpg") ? QByteArray("jpeg") : format.toLatin1();
    if (!out.save(output, qtFormat.constData(), format == QLatin1String("jpg") ? 92 : -1))
        return fail("cannot write", output);
    return 0;
}
