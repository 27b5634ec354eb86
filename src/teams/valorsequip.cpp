/*
 * Converts team values between whole thousandths and decimal text. Working in integers keeps sums
 * and comparisons exact; the QVariant reader brings integers, doubles and texts to that same unit.
 */
#include "teams/valorsequip.h"

namespace teams {

namespace {

// The sign is split off first so that it takes no place in the zero padding: -42 with two digits
// gives a = 42 and "-00,042". The width is a minimum, so larger numbers are not cut.
QString format(qint64 thousandths, int integerDigits)
{
    const bool negative = thousandths < 0;
    const quint64 a = negative ? quint64(-thousandths) : quint64(thousandths);
    return (negative ? QStringLiteral("-") : QString())
        + QStringLiteral("%1,%2").arg(a / 1000, integerDigits, 10, QLatin1Char('0')).arg(a % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace

QString formatEquip(qint64 thousandths) { return format(thousandths, 3); }

QString formatEquipCurt(qint64 thousandths) { return format(thousandths, 2); }

// Reading stops at the first character that does not fit, and the rest is ignored: "7.5 x" gives
// 7500.
qint64 llegirMilesimes(const QString &text)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    auto digit = [&](int k) { return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
    qint64 whole = 0;
    bool any = false;
    while (digit(i)) {
        whole = whole * 10 + (text.at(i).unicode() - '0');
        any = true;
        ++i;
    }
    qint64 fraction = 0;  // thousandths
    if (i < n && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.'))) {
        ++i;
        int decimals = 0;
        bool roundUp = false;
        while (digit(i)) {
            const int d = text.at(i).unicode() - '0';
            // Three decimals are kept and the fourth alone decides the rounding: "9,8765" collects
            // 876, the 5 rounds it to 877, and the result is 9877. Later digits are skipped.
            if (decimals < 3)
                fraction = fraction * 10 + d;
            else if (decimals == 3)
                roundUp = d >= 5;
            ++decimals;
            any = true;
            ++i;
        }
        // Scales short fractions up to thousandths: "9,5" holds 5 after one decimal and becomes
        // 500.
        for (int k = decimals; k < 3; ++k)
            fraction *= 10;
        // May reach 1000, which the sum below carries into the whole part: "1,9996" gives 1000 +
        // 1000 = 2000.
        if (roundUp)
            ++fraction;
    }
    if (!any)
        return 0;
    const qint64 v = whole * 1000 + fraction;
    return negative ? -v : v;
}

// Numeric variants count as whole units, so an integer 9 gives 9000, the same as the text "9".
qint64 llegirMilesimes(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong() * 1000;
    case QMetaType::Double: {
        const double v = value.toDouble() * 1000.0;
        // The conversion to qint64 truncates toward zero, so the half is added on the side of the
        // sign: -1.5 becomes -1500.5 and then -1500.
        return qint64(v < 0 ? v - 0.5 : v + 0.5);
    }
    case QMetaType::QString:
        return llegirMilesimes(*static_cast<const QString *>(value.constData()));
    default:
        return llegirMilesimes(value.toString());
    }
}

// A numeric 0 is not empty, since its text is "0".
bool buit(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isEmpty();
    return value.toString().isEmpty();
}

}  // namespace teams
