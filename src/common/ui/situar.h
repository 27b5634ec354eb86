#pragma once

class QWidget;

namespace common {

// Places a dialog as the program's dialogs are placed: centred horizontally on its screen, its top
// at a third of the height the window leaves free.
void situarFinestra(QWidget *w);

}  // namespace common
