/*
 * Converts typed text and loosely typed values to 64-bit whole numbers, giving nothing rather than
 * a rounded or wrapped result. enterDeValor handles the numeric types itself and hands the rest to
 * enterTeclejat as text.
 */
#include "common/nombres.h"

#include <QMetaType>

#include <cmath>
#include <limits>

namespace common {

std::optional<qint64> enterTeclejat(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign counts only in first place with something after it: "-5" passes, "-" and "+-5" do
        // not.
        const bool signe = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')) && t.size() > 1;
        if (!signe && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    // The characters are already checked, so this can fail only on range, as with
    // 9223372036854775808.
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> enterDeValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Up to this bound a double holds whole numbers exactly and the cast below cannot
        // overflow: 12.0 gives 12, 12.5 gives nothing.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return valor.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = valor.toULongLong();
        // A larger value would turn negative in the signed result.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    default:
        return enterTeclejat(valor.toString());
    }
}

}  // namespace common
