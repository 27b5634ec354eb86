#pragma once

namespace common {

// Puts Qt's own texts (the file dialogs, the standard buttons, the context menus of the text boxes)
// into the program's language: 1 Catalan, 2 Spanish, 3 English, 4 Portuguese. A language whose
// translation is not installed leaves Qt's English texts.
void aplicarTraduccionsQt(int idioma);

}  // namespace common
