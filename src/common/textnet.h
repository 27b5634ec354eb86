#pragma once

#include <QString>

namespace common {

// A typed free text as it is stored: what its box shows. Every control character (tab, line
// break, carriage return...) is shown as a blank, so each run of them becomes one blank; then the
// blanks around the text are dropped. A name pasted with a tab is stored, found and printed as
// the box showed it.
QString textNet(const QString &text);

}  // namespace common
