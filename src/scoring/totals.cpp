/*
 * Turns the texts of one exercise's mark boxes into its sub-totals, totals and final mark.
 * calcularTotals drives the rest: the D, artistry, execution and penalty totals come first, and
 * the final mark is added up from their texts, so it counts each total as shown. Sums and means
 * are made in integer thousandths, never in floating point. An empty text means no mark given and
 * is kept apart from zero throughout. Nothing is remembered between calls.
 */
#include "scoring/totals.h"

#include <algorithm>
#include <cmath>

#include "common/marks.h"

namespace scoring {

namespace {

// A decimal such as 9.95 has no exact binary form, so the product is rounded; truncating it could
// lose a thousandth.
qint64 thousandthsOf(double v)
{
    return static_cast<qint64>(std::llround(v * 1000.0));
}

// The three-decimal text of a pair of D boxes: the mean of the marks present, "" when none.
QString pairText(const QString &a, const QString &b, qint64 *value)
{
    const bool hasA = !a.isEmpty();
    const bool hasB = !b.isEmpty();
    // With both boxes empty *value is left untouched, so callers set it to 0 beforehand.
    if (!hasA && !hasB)
        return QString();
    qint64 v;
    if (hasA && hasB)
        v = common::roundDiv(common::markThousandths(a) + common::markThousandths(b), 2);
    else
        v = common::markThousandths(hasA ? a : b);
    *value = v;
    return common::formatThousandths(v, 3);
}

// A pair sub-total: "" stays "", zero is "0", else the three-decimal text cut to two decimals.
QString subTotal(const QString &pair, qint64 value)
{
    if (pair.isEmpty())
        return QString();
    return common::subTotalText(value);
}

// A formatted total: "0" when it is zero, the text otherwise.
QString zeroOrText(qint64 value)
{
    return common::totalText(value);
}

}  // namespace

OpcionsTotals OpcionsTotals::de(double notaMaximaD, double notaMaximaE, bool notaEDeduccio)
{
    OpcionsTotals o;
    o.notaMaximaD = thousandthsOf(notaMaximaD);
    o.notaMaximaE = thousandthsOf(notaMaximaE);
    o.notaEDeduccio = notaEDeduccio;
    return o;
}

TotalD SumarResultatNotaD(const QString d[4], const OpcionsTotals &o)
{
    TotalD r;
    qint64 a = 0;
    qint64 b = 0;
    const QString pairA = pairText(d[0], d[1], &a);
    const QString pairB = pairText(d[2], d[3], &b);
    r.totalD1 = subTotal(pairA, a);
    r.totalD2 = subTotal(pairB, b);

    // Both sub-totals present: their two-decimal values are added; one pair alone keeps its three
    // decimals.
    QString total;
    qint64 value = 0;
    if (!r.totalD1.isEmpty() && !r.totalD2.isEmpty()) {
        // The sum reads the sub-total texts back, not a and b, so that it agrees with the two
        // figures shown beside it.
        value = common::markThousandths(r.totalD1) + common::markThousandths(r.totalD2);
        total = common::formatThousandths(value, 3);
    } else if (!r.totalD1.isEmpty()) {
        value = a;
        total = pairA;
    } else {
        value = b;
        total = pairB;
    }
    // Only reached empty when neither pair has a mark; the empty D total then leaves the final
    // mark empty too.
    if (total.isEmpty())
        return r;
    if (value == 0) {
        r.totalD = QStringLiteral("0");
        return r;
    }
    if (o.notaMaximaD != 0 && value >= o.notaMaximaD)
        value = o.notaMaximaD;
    r.totalD = common::formatThousandths(value, 3);
    return r;
}

QString SumaResultatNotaA(const QString &a1, const QString &a2, const OpcionsTotals &o)
{
    qint64 value = 0;
    const QString mean = pairText(a1, a2, &value);
    if (mean.isEmpty())
        return QString();
    // For example, deductions of 0.3 and 0.5 have a mean of 400 thousandths and leave 10000 - 400
    // = 9600.
    if (o.notaEDeduccio) {
        // Deductions from a base of 10; deductions beyond the base leave no artistry, never a
        // negative one.
        value = std::max<qint64>(0, 10000 - value);
    }
    return zeroOrText(value);
}

QString SumaResultatNotaE(const QString e[4], const OpcionsTotals &o)
{
    qint64 marks[4];
    int n = 0;
    qint64 s = 0;
    for (int i = 0; i < 4; ++i) {
        if (e[i].isEmpty())
            continue;
        // Marks are packed at the front of the array, so n is both their count and the next free
        // place.
        marks[n] = common::markThousandths(e[i]);
        s += marks[n];
        ++n;
    }
    if (n == 0)
        return QString();
    qint64 value;
    if (n < 4) {
        value = common::roundDiv(s, n);
    } else {
        std::sort(marks, marks + 4);
        // Sorted, the middle two remain: 8.0, 8.4, 8.6 and 9.5 give (8400 + 8600) / 2 = 8500.
        value = common::roundDiv(marks[1] + marks[2], 2);
    }
    if (o.notaEDeduccio)
        value = std::max<qint64>(0, o.notaMaximaE - value);
    return zeroOrText(value);
}

QString SumaResultatNotaPanal(const QString pen[3])
{
    // Tells a penalty of zero, which gives a text, from no penalty entered, which gives none.
    bool any = false;
    qint64 s = 0;
    for (int i = 0; i < 3; ++i) {
        if (pen[i].isEmpty())
            continue;
        any = true;
        s += common::markThousandths(pen[i]);
    }
    if (!any)
        return QString();
    return common::penaltyTotalText(s);
}

TotalFinal SumaResultatNotaTotal(const QString &totalD, const QString &totalA, const QString &totalE,
                                 const QString &panal)
{
    TotalFinal r;
    if (totalD.isEmpty())
        return r;
    // Artistry, execution and penalty are optional once there is a D total: 5.0 + 8.5 + 7.9 - 0.3
    // adds up to 21100 thousandths.
    qint64 value = common::markThousandths(totalD);
    if (!totalA.isEmpty())
        value += common::markThousandths(totalA);
    if (!totalE.isEmpty())
        value += common::markThousandths(totalE);
    if (!panal.isEmpty())
        value -= common::markThousandths(panal);
    const common::NotaComprovada n = common::finalMarkText(value);
    r.text = n.text;
    r.tooLarge = n.tooLarge;
    return r;
}

Caselles casellesDeFila(const QVariantList &row, int first)
{
    Caselles c;
    // A column beyond the end of the row reads as an invalid QVariant and so as an empty box.
    for (int i = 0; i < 4; ++i)
        c.D[i] = row.value(first + i).toString();
    for (int i = 0; i < 6; ++i)
        c.E[i] = row.value(first + 4 + i).toString();
    for (int i = 0; i < 3; ++i)
        c.Pen[i] = row.value(first + 10 + i).toString();
    return c;
}

Totals calcularTotals(const Caselles &c, const OpcionsTotals &o)
{
    Totals t;
    const TotalD d = SumarResultatNotaD(c.D, o);
    t.totalD1 = d.totalD1;
    t.totalD2 = d.totalD2;
    t.totalD = d.totalD;
    t.totalA = SumaResultatNotaA(c.E[0], c.E[1], o);
    // Skips the two artistry boxes: the function sees E3 .. E6 as its elements 0 to 3.
    t.totalE = SumaResultatNotaE(c.E + 2, o);
    t.panal = SumaResultatNotaPanal(c.Pen);
    const TotalFinal f = SumaResultatNotaTotal(t.totalD, t.totalA, t.totalE, t.panal);
    t.total = f.text;
    t.totalTooLarge = f.tooLarge;
    return t;
}

}  // namespace scoring
