#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace common {

// A whole number as a person types it or a file holds it as text: the whole text, blanks at its
// two ends aside, is the number (digits, with a sign in front at most). A blank or a letter inside
// it, a fraction, an empty text or a number too large for 64 bits is no number: the caller refuses
// the value rather than store another one.
std::optional<qint64> enterTeclejat(const QString &text);

// The same for a value read from a file: a number that is whole is that number, a fraction is no
// whole number, a text is read as enterTeclejat reads it, Null is none.
std::optional<qint64> enterDeValor(const QVariant &valor);

// The whole numbers a Long column holds (four bytes with a sign): the codes and counts of the
// files. A number outside is refused, never stored as another one.
constexpr qint64 MinimLong = -2147483648LL;
constexpr qint64 MaximLong = 2147483647LL;
constexpr bool capEnLong(qint64 n) { return n >= MinimLong && n <= MaximLong; }

}  // namespace common
