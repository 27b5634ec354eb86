#include "common/marks.h"

#include "common/messages.h"

#include <algorithm>

namespace common {

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The leading number of a text, as typed: blanks around it dropped, the first "," taken as the
// decimal point, and everything after the digits and the one point dropped. "" when the text does
// not begin with a digit or a point.
QString numberPrefix(const QString &text)
{
    QString t = text.trimmed();
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0 && !t.left(comma).contains(QLatin1Char('.')))
        t[comma] = QLatin1Char('.');
    int i = 0;
    while (i < t.size() && isAsciiDigit(t.at(i)))
        ++i;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && isAsciiDigit(t.at(i)))
            ++i;
    }
    return t.left(i);
}

// Drops leading zeros of the integer part while it has more than maxDigits digits.
QString trimIntegerZeros(QString t, int maxDigits)
{
    int point = t.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = t.size();
    while (point > maxDigits && t.startsWith(QLatin1Char('0'))) {
        t.remove(0, 1);
        --point;
    }
    return t;
}

}  // namespace

double markValue(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString num;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        num += t.at(i++);
    bool digits = false;
    while (i < t.size() && isAsciiDigit(t.at(i))) {
        num += t.at(i++);
        digits = true;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        num += t.at(i++);
        while (i < t.size() && isAsciiDigit(t.at(i))) {
            num += t.at(i++);
            digits = true;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

qint64 markThousandths(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    // The whole part is bounded before it is multiplied: a longer one reads as the bound, far
    // beyond any mark, so that its thousandths, and sums of many of them, stay well inside 64 bits.
    qint64 whole = 0;
    while (i < t.size() && isAsciiDigit(t.at(i))) {
        whole = std::min(whole * 10 + (t.at(i).unicode() - '0'), MaxWholePart);
        ++i;
    }
    qint64 fraction = 0;
    int decimals = 0;
    bool roundUp = false;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && isAsciiDigit(t.at(i))) {
            const int d = t.at(i).unicode() - '0';
            if (decimals < 3)
                fraction = fraction * 10 + d;
            else if (decimals == 3)
                roundUp = d >= 5;  // half away from zero: the fourth decimal decides
            ++decimals;
            ++i;
        }
    }
    for (int k = decimals; k < 3; ++k)
        fraction *= 10;
    qint64 value = whole * 1000 + fraction + (roundUp ? 1 : 0);
    return negative ? -value : value;
}

qint64 roundDiv(qint64 num, qint64 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 a = num < 0 ? -num : num;
    const qint64 r = a / den + ((a % den) * 2 >= den ? 1 : 0);
    return num < 0 ? -r : r;
}

QString formatThousandths(qint64 thousandths, int decimals, int minIntegerDigits)
{
    decimals = qBound(0, decimals, 3);
    qint64 scale = 1;
    for (int k = decimals; k < 3; ++k)
        scale *= 10;
    const qint64 scaled = roundDiv(thousandths, scale);  // in units of 10^-decimals
    const bool negative = scaled < 0;
    const qint64 a = negative ? -scaled : scaled;
    qint64 unit = 1;
    for (int k = 0; k < decimals; ++k)
        unit *= 10;
    QString out = QString::number(a / unit).rightJustified(minIntegerDigits, QLatin1Char('0'));
    if (decimals > 0)
        out += QLatin1Char('.') + QString::number(a % unit).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + out : out;
}

QString pointRule(const QString &text)
{
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return text;
    QString out = text;
    out[comma] = QLatin1Char('.');
    return out;
}

QString penaltyText(const QString &stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty())
        return QString();
    return isZeroText(t) ? QStringLiteral("0") : QLatin1Char('-') + t;
}

bool isZeroText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool digit = false;
    bool separator = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('0')) {
            digit = true;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
        } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            continue;
        } else {
            return false;
        }
    }
    return digit;
}

QString judgeMarkText(qint64 thousandths)
{
    if (thousandths == 0)
        return QStringLiteral("0");
    return formatThousandths(thousandths, 3, 2);
}

QString totalText(qint64 thousandths)
{
    if (thousandths == 0)
        return QStringLiteral("0");
    return formatThousandths(thousandths, 3);
}

QString subTotalText(qint64 thousandths)
{
    if (thousandths == 0)
        return QStringLiteral("0");
    return formatThousandths(thousandths, 3).chopped(1);
}

QString penaltyTotalText(qint64 thousandths)
{
    return formatThousandths(thousandths, 2);
}

QString allAroundText(qint64 thousandths)
{
    if (thousandths == 0)
        return QStringLiteral(" 0");
    const QString t = formatThousandths(thousandths, 3, 2);
    // Three integer digits (or more, which six apparatus marks never reach) stand as they are; two
    // get a leading blank so that every all-around has seven characters.
    if (t.size() > 2 && isAsciiDigit(t.at(2)))
        return t;
    return QLatin1Char(' ') + t;
}

QString timeText(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString completeTimeText(const QString &typed)
{
    switch (typed.size()) {
    case 1:
        return typed + QStringLiteral(":00");
    case 2:
        return typed + QStringLiteral("00");
    case 3:
        return typed + QLatin1Char('0');
    default:
        return typed;
    }
}

NotaComprovada ComprovarNota(const QString &NotaAComprovar)
{
    NotaComprovada r;
    if (NotaAComprovar.isEmpty())
        return r;
    QString t = numberPrefix(NotaAComprovar);
    // 1. A leading point gets a zero in front.
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    // 2. Zero (also a value that is zero to three decimals, or no number at all) is "0".
    const int point = t.indexOf(QLatin1Char('.'));
    const qint64 value = markThousandths(point < 0 ? t : t.left(point + 4));
    if (value == 0) {
        r.text = QStringLiteral("0");
        return r;
    }
    // 3. 100 or more is refused.
    if (value >= 100000) {
        r.tooLarge = true;
        return r;
    }
    t = trimIntegerZeros(t, 2);
    // 4. One integer digit before the point gets a zero in front.
    if (t.size() > 1 && t.at(1) == QLatin1Char('.'))
        t.prepend(QLatin1Char('0'));
    // 5. A single digit gets a zero in front and a point behind.
    if (t.size() == 1)
        t = QLatin1Char('0') + t + QLatin1Char('.');
    // 6. Two digits get a point behind.
    if (t.size() == 2)
        t += QLatin1Char('.');
    // 7. Three decimals, missing ones as zeros, further ones dropped.
    QString decimals = t.mid(3, 3);
    while (decimals.size() < 3)
        decimals += QLatin1Char('0');
    r.text = t.left(3) + decimals;
    return r;
}

NotaComprovada finalMarkText(qint64 thousandths)
{
    if (thousandths <= 0) {
        NotaComprovada r;
        r.text = QStringLiteral("0");
        return r;
    }
    return ComprovarNota(totalText(thousandths));
}

QString normalitzarPenalitzacio(const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    QString t = numberPrefix(typed);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    const qint64 value = markThousandths(t);
    if (value == 0 || value >= 10000)
        return QString();
    t = trimIntegerZeros(t, 1);
    if (t.size() == 3)
        t += QLatin1Char('0');
    else if (t.size() == 2 && t.at(1) == QLatin1Char('.'))
        t += QStringLiteral("00");
    else if (t.size() == 1)
        t += QStringLiteral(".00");
    return t;
}

QString comprovarNotaTitle(int language)
{
    return Missatge(236, language);
}

QString comprovarNotaMessage(int language)
{
    return Missatge(238, language) + QStringLiteral("0.");
}

}  // namespace common
