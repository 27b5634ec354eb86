#pragma once

#include <QString>

namespace common {

// A typed free text as it is stored: what its box shows. Accents are composed with their letters
// (NFC); every control character (tab, line break, carriage return...) is shown as a blank, so each
// run of them becomes one blank; every other space character (non-breaking, narrow, figure, ideographic...)
// becomes a plain blank; then the blanks around the text are dropped. A name pasted with a tab or
// a non-breaking space is stored, found, grouped and printed as the box showed it.
QString textNet(const QString &text);

}  // namespace common
