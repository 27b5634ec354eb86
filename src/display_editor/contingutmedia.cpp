#include "display_editor/contingutmedia.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace display_editor {

namespace {

// Reads n bytes at a position (fewer at the end of the device).
QByteArray bytesA(QIODevice &d, qint64 on, int n)
{
    if (on < 0 || !d.seek(on))
        return QByteArray();
    return d.read(n);
}

bool comenca(const QByteArray &b, int on, const char *signatura, int n)
{
    return b.size() >= on + n && std::memcmp(b.constData() + on, signatura, size_t(n)) == 0;
}

quint64 be(const QByteArray &b, int on, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | uchar(b.at(on + i));
    return v;
}

quint64 le(const QByteArray &b, int on, int n)
{
    quint64 v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | uchar(b.at(on + i));
    return v;
}

// Four characters naming a box or a chunk: letters, digits, blanks and signs.
bool nomDeQuatre(const QByteArray &b, int on)
{
    for (int i = on; i < on + 4; ++i)
        if (uchar(b.at(i)) < 0x20 || uchar(b.at(i)) > 0x7E)
            return false;
    return true;
}

// QuickTime and MP4: boxes, each with its size and type, one after another to the end of the file,
// beginning with one a movie begins with and holding the movie's description.
bool caixesIso(QIODevice &d, qint64 mida)
{
    static const char *const Primeres[] = {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"};
    qint64 on = 0;
    bool moov = false;
    for (int n = 0; on < mida; ++n) {
        const QByteArray h = bytesA(d, on, 16);
        if (h.size() < 8 || !nomDeQuatre(h, 4) || n > (1 << 20))
            return false;
        if (n == 0 && std::none_of(std::begin(Primeres), std::end(Primeres),
                                   [&h](const char *t) { return comenca(h, 4, t, 4); }))
            return false;
        quint64 s = be(h, 0, 4);
        if (s == 1) {
            if (h.size() < 16 || (s = be(h, 8, 8)) < 16)
                return false;
        } else if (s == 0) {
            s = quint64(mida - on);  // the last box runs to the end
        } else if (s < 8) {
            return false;
        }
        if (s > quint64(mida - on))
            return false;
        moov = moov || comenca(h, 4, "moov", 4);
        on += qint64(s);
    }
    return moov;
}

// AVI: a RIFF form of type "AVI " no larger than the file, whose chunks, the header list first,
// fill it exactly.
bool riffAvi(QIODevice &d, qint64 mida)
{
    const QByteArray h = bytesA(d, 0, 24);
    if (h.size() < 24 || !comenca(h, 0, "RIFF", 4) || !comenca(h, 8, "AVI ", 4) || !comenca(h, 12, "LIST", 4)
        || !comenca(h, 20, "hdrl", 4))
        return false;
    const qint64 fi = 8 + qint64(le(h, 4, 4));
    if (fi > mida)
        return false;
    qint64 on = 12;
    while (on + 8 <= fi) {
        const QByteArray c = bytesA(d, on, 8);
        if (c.size() < 8 || !nomDeQuatre(c, 0))
            return false;
        const qint64 s = qint64(le(c, 4, 4));
        on += 8 + s + (s & 1);
    }
    // The pad byte of the last chunk may lie past a form's size.
    return on == fi || on == fi + 1;
}

// Windows Media: the header object, its objects filling it exactly, then the data object.
bool asf(QIODevice &d, qint64 mida)
{
    static const char Capcalera[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
    static const char Dades[] = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
    const QByteArray h = bytesA(d, 0, 30);
    if (h.size() < 30 || !comenca(h, 0, Capcalera, 16) || uchar(h.at(28)) != 0x01 || uchar(h.at(29)) != 0x02)
        return false;
    const quint64 fi = le(h, 16, 8);
    const quint64 objectes = le(h, 24, 4);
    if (fi < 30 || fi > quint64(mida))
        return false;
    quint64 on = 30, n = 0;
    while (on < fi) {
        const QByteArray o = bytesA(d, qint64(on), 24);
        if (o.size() < 24)
            return false;
        const quint64 s = le(o, 16, 8);
        if (s < 24 || s > fi - on)
            return false;
        on += s;
        ++n;
    }
    return n == objectes && comenca(bytesA(d, qint64(fi), 16), 0, Dades, 16);
}

// The length of an MPEG pack header at the start of b (0 when it is none): MPEG-2 or MPEG-1, with
// their marker bits.
int pack(const QByteArray &b)
{
    if (b.size() >= 14 && (uchar(b.at(4)) & 0xC4) == 0x44 && (uchar(b.at(6)) & 0x04) && (uchar(b.at(8)) & 0x04)
        && (uchar(b.at(9)) & 0x01) && (uchar(b.at(12)) & 0x03) == 0x03)
        return 14 + (uchar(b.at(13)) & 0x07);
    if (b.size() >= 12 && (uchar(b.at(4)) & 0xF1) == 0x21 && (uchar(b.at(6)) & 0x01) && (uchar(b.at(8)) & 0x01)
        && (uchar(b.at(9)) & 0x80) && (uchar(b.at(11)) & 0x01))
        return 12;
    return 0;
}

// An MPEG programme stream: packs, headers and packets, each after its start code, following one
// another (to the end code, the end of the file, or for a good stretch).
bool programaMpeg(QIODevice &d, qint64 mida)
{
    qint64 on = 0;
    for (int n = 0; n < 16; ++n) {
        if (on == mida)
            return n >= 2;
        const QByteArray b = bytesA(d, on, 14 + 7);
        if (!comenca(b, 0, "\x00\x00\x01", 3) || b.size() < 4)
            return false;
        const uchar codi = uchar(b.at(3));
        if (codi == 0xB9)
            return n >= 2;
        if (codi == 0xBA) {
            const int l = pack(b);
            if (l == 0)
                return false;
            on += l;
        } else if (codi >= 0xBB && b.size() >= 6) {
            on += 6 + qint64(be(b, 4, 2));
        } else {
            return false;
        }
        if (on > mida)
            return false;
    }
    return true;
}

// An MPEG video stream: a sequence header with a picture size, a known aspect and frame rate and
// its marker bit, followed by the start code of an extension, user data, a group or a picture.
bool videoMpeg(QIODevice &d)
{
    const QByteArray b = bytesA(d, 0, 12 + 128 + 4);
    if (b.size() < 16 || !comenca(b, 0, "\x00\x00\x01\xB3", 4))
        return false;
    const int amplada = int(be(b, 4, 2) >> 4), alcada = int(be(b, 5, 2) & 0xFFF);
    const int aspecte = uchar(b.at(7)) >> 4, ritme = uchar(b.at(7)) & 0x0F;
    if (amplada == 0 || alcada == 0 || aspecte == 0 || aspecte == 15 || ritme == 0 || ritme > 8 || !(uchar(b.at(10)) & 0x20))
        return false;
    int fi = 12;
    bool noIntra = uchar(b.at(11)) & 0x01;
    if (uchar(b.at(11)) & 0x02) {
        // The intra matrix, and the non-intra flag in its last byte's last bit.
        fi += 64;
        if (b.size() < fi)
            return false;
        noIntra = uchar(b.at(fi - 1)) & 0x01;
    }
    if (noIntra)
        fi += 64;
    if (b.size() < fi + 4 || !comenca(b, fi, "\x00\x00\x01", 3))
        return false;
    const uchar seguent = uchar(b.at(fi + 3));
    return seguent == 0x00 || seguent == 0xB2 || seguent == 0xB5 || seguent == 0xB8;
}

// The MPEG audio frame whose header is at the start of b: its length, 0 when it is none. `clau`
// gets what frames of one stream share (version, layer, sampling rate).
int tramaMpeg(const QByteArray &b, int *clau = nullptr)
{
    if (b.size() < 4 || uchar(b.at(0)) != 0xFF || (uchar(b.at(1)) & 0xE0) != 0xE0)
        return 0;
    const int versio = (uchar(b.at(1)) >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int capa = (uchar(b.at(1)) >> 1) & 3;    // 1 layer III, 2 layer II, 3 layer I
    const int taxa = uchar(b.at(2)) >> 4;
    const int mostreig = (uchar(b.at(2)) >> 2) & 3;
    const int farciment = (uchar(b.at(2)) >> 1) & 1;
    if (versio == 1 || capa == 0 || taxa == 0 || taxa == 15 || mostreig == 3 || (uchar(b.at(3)) & 3) == 2)
        return 0;
    static const int Taxes[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
    };
    static const int Mostrejos[3] = {44100, 48000, 32000};
    const bool mpeg1 = versio == 3;
    const int fila = mpeg1 ? 3 - capa : (capa == 3 ? 3 : 4);
    const int bits = Taxes[fila][taxa - 1] * 1000;
    const int hz = Mostrejos[mostreig] >> (mpeg1 ? 0 : versio == 2 ? 1 : 2);
    if (clau)
        *clau = (versio << 4) | (capa << 2) | mostreig;
    if (capa == 3)
        return (12 * bits / hz + farciment) * 4;
    return (capa == 1 && !mpeg1 ? 72 : 144) * bits / hz + farciment;
}

// MPEG audio: two frames one after the other, or an ID3 tag and a frame after it.
bool audioMpeg(QIODevice &d, qint64 mida)
{
    qint64 on = 0;
    const QByteArray id3 = bytesA(d, 0, 10);
    const bool ambEtiqueta = comenca(id3, 0, "ID3", 3);
    if (ambEtiqueta) {
        if (id3.size() < 10 || uchar(id3.at(3)) < 2 || uchar(id3.at(3)) > 4 || uchar(id3.at(4)) == 0xFF)
            return false;
        qint64 s = 0;
        for (int i = 6; i < 10; ++i) {
            if (uchar(id3.at(i)) & 0x80)
                return false;
            s = (s << 7) | uchar(id3.at(i));
        }
        on = 10 + s + ((uchar(id3.at(5)) & 0x10) ? 10 : 0);
    }
    int clau = 0, clauSeguent = 0;
    const int l = tramaMpeg(bytesA(d, on, 4), &clau);
    if (l == 0 || on + l > mida)
        return false;
    if (ambEtiqueta)
        return true;
    return tramaMpeg(bytesA(d, on + l, 4), &clauSeguent) > 0 && clauSeguent == clau;
}

// An EBML variable-length number at b[on]: its value (with the length marker when `ambMarca`) and
// length; 0 length when it is none.
int vint(const QByteArray &b, int on, bool ambMarca, quint64 *valor)
{
    if (on >= b.size() || uchar(b.at(on)) == 0)
        return 0;
    int n = 1;
    while (!(uchar(b.at(on)) & (0x80 >> (n - 1))))
        ++n;
    if (on + n > b.size())
        return 0;
    quint64 v = ambMarca ? uchar(b.at(on)) : (uchar(b.at(on)) & (0xFF >> n));
    for (int i = 1; i < n; ++i)
        v = (v << 8) | uchar(b.at(on + i));
    *valor = v;
    return n;
}

// Matroska and WebM: the EBML header, its elements filling it exactly with the document type of
// one of them, then the segment.
bool matroska(QIODevice &d, qint64 mida)
{
    const QByteArray b = bytesA(d, 0, 4 + 8 + 256);
    if (!comenca(b, 0, "\x1A\x45\xDF\xA3", 4))
        return false;
    quint64 s = 0;
    const int ls = vint(b, 4, false, &s);
    if (ls == 0 || s > 256)
        return false;
    const int fi = 4 + ls + int(s);
    if (fi > mida || b.size() < fi)
        return false;
    bool tipus = false;
    for (int on = 4 + ls; on < fi;) {
        quint64 id = 0, mi = 0;
        const int li = vint(b, on, true, &id);
        const int lm = li && li <= 4 ? vint(b, on + li, false, &mi) : 0;
        if (lm == 0 || mi > quint64(fi - on - li - lm))
            return false;
        const QByteArray valor = b.mid(on + li + lm, int(mi));
        if (id == 0x4282)
            tipus = valor == "matroska" || valor == "webm";
        on += li + lm + int(mi);
    }
    return tipus && comenca(bytesA(d, fi, 4), 0, "\x18\x53\x80\x67", 4);
}

bool videoOSo(QIODevice &d)
{
    const qint64 mida = d.size();
    return asf(d, mida) || riffAvi(d, mida) || programaMpeg(d, mida) || videoMpeg(d) || audioMpeg(d, mida)
           || caixesIso(d, mida) || matroska(d, mida);
}

// A picture Qt reads through.
bool imatgeLlegible(QIODevice &d)
{
    if (!d.seek(0))
        return false;
    QImageReader lector(&d);
    return !lector.read().isNull();
}

}  // namespace

bool esContingutMedia(QIODevice &d)
{
    const bool media = videoOSo(d) || imatgeLlegible(d);
    d.seek(0);
    return media;
}

}  // namespace display_editor
