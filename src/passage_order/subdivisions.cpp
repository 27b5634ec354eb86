/*
 * Turns a subdivision number into the texts the organiser shows and reads it back from them. The
 * header row and the list entry are built from the same message texts that the reading functions
 * compare with, so both directions must be given the same language.
 */
#include "passage_order/subdivisions.h"

#include "common/messages.h"
#include "store/jetfunctions.h"

namespace passage_order {

namespace {

// The codes have a gap: 1-9 use 332-340 and 10-20 use 986-996, so n = 10 reads index 9, code 986.
constexpr int CodisOrdinals[MaxSubdivisions] = {332, 333, 334, 335, 336, 337, 338, 339, 340, 986,
                                                987, 988, 989, 990, 991, 992, 993, 994, 995, 996};
constexpr int CodiSubdivisio = 319;

using common::MissatgeOBuit;

}  // namespace

QString ordinal(int n, int idioma)
{
    if (n < 1 || n > MaxSubdivisions)
        return QString();
    return MissatgeOBuit(CodisOrdinals[n - 1], idioma);
}

QString textCapcalera(int n, int idioma)
{
    return ordinal(n, idioma).toUpper() + QLatin1Char(' ') + MissatgeOBuit(CodiSubdivisio, idioma).toUpper();
}

int subdivisioDeCapcalera(const QString &text, int idioma)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString primer = blank < 0 ? text : text.left(blank);
    for (int n = 1; n <= MaxSubdivisions; ++n) {
        if (primer == ordinal(n, idioma).toUpper())
            return n;
    }
    return 0;
}

bool esTextCapcalera(const QString &text, int idioma)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    return text.mid(blank + 1) == MissatgeOBuit(CodiSubdivisio, idioma).toUpper();
}

QString entradaSubdivisio(int n, int idioma)
{
    const QString text = QString::number(n) + QStringLiteral("ª ") + MissatgeOBuit(CodiSubdivisio, idioma);
    return n < 10 ? QStringLiteral("  ") + text : text;
}

int subdivisioDEntrada(const QString &entrada)
{
    // Three characters cover both forms: "  7ª Subdivisió" gives "  7" and 7, "12ª Subdivisió"
    // gives "12ª" and 12.
    return static_cast<int>(store::jetVal(entrada.left(3)));
}

}  // namespace passage_order
