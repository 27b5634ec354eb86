#pragma once

#include <QString>

#include "common/replacefile.h"

class QWidget;

namespace common {

// Says why a file could not be written, by its cause, in a message box over parent with the given
// title: a full disk (1118) or a file in use (467) with Retry and Cancel, since freeing room or
// closing the file lets a second attempt through; no permission (1119), a file with other names
// that is not replaced (1153), a journal beside it that cannot be played back into it (1176), a
// file that cannot be read whole, so that what it is is unknown (1178), or another cause (1120)
// with OK. True when the user asks to retry.
bool tornarAProvarDesament(QWidget *parent, const QString &titol, ReplaceFailure causa);
// The text of that message for causa.
QString textFallidaEscriptura(ReplaceFailure causa);

}  // namespace common
