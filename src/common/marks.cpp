#include "common/marks.h"

#include <cmath>

namespace common {

double markValue(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString num;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        num += t.at(i++);
    bool digits = false;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        num += t.at(i++);
        digits = true;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        num += t.at(i++);
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            num += t.at(i++);
            digits = true;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

qint64 markThousandths(const QString &text)
{
    const double v = markValue(text) * 1000.0;
    return static_cast<qint64>(v < 0 ? std::ceil(v - 0.5 - 1e-9) : std::floor(v + 0.5 + 1e-9));
}

}  // namespace common
