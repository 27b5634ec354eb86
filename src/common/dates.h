#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace common {

// A date as a person types it: day, month and year with "/", ".", "-" or blanks between them
// ("15/03/2008", "15.3.08") or without separators ("15032008", "150308"), or year first
// ("2008-03-15"). A two-digit year is taken in this century up to the current year and in the
// last century above it. An empty text is no date (ok set, invalid date); a text that cannot be
// read gives an invalid date with ok cleared.
QDate dataTeclejada(const QString &text, bool *ok = nullptr, const QDate &avui = QDate::currentDate());

// A date as the files keep it: a date value, an ISO text ("2010-05-03", with or without a time)
// or a dd/mm/yyyy text. Null or unreadable: an invalid date.
QDate dataDesada(const QVariant &v);

}  // namespace common
