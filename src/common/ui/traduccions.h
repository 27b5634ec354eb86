#pragma once

#include <QLocale>

namespace common {

// Puts Qt's own texts (the file dialogs, the standard buttons, the context menus of the text boxes,
// the month and day names of the calendars) into the program's language: 1 Catalan, 2 Spanish,
// 3 English, 4 Portuguese. A language whose translation is not installed leaves Qt's English texts.
// Numbers keep the system's conventions: only the calendars take the language's locale.
void aplicarTraduccionsQt(int idioma);

// The locale of one of the program's languages (English for any other number).
QLocale localeIdioma(int idioma);

}  // namespace common
