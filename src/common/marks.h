#pragma once

#include <QString>

namespace common {

// Numeric reading of a mark text: the number at the start of the text with "." as the decimal
// separator; 0 for an empty or non-numeric text.
double markValue(const QString &text);

// The same in integer thousandths, rounded half away from zero.
qint64 markThousandths(const QString &text);

}  // namespace common
