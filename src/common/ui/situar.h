#pragma once

class QWidget;

namespace common {

// Places a dialog as the program's dialogs are placed: centred horizontally on its screen, its top
// at a third of the height the window leaves free.
void situarFinestra(QWidget *w);

// Gives a window not yet shown the size its contents ask for, counting the texts changed meanwhile on
// pages it does not show (a hidden page passes no change up until it is shown), so that it opens at
// that size instead of growing once on screen.
void ajustarAbansDeMostrar(QWidget *w);

}  // namespace common
