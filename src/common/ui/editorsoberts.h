#pragma once

class QWidget;

namespace common {

// The editors a user left open in the cells of a window's item views (tables, lists, trees), taken
// in while the window is whole: each editor's value goes through its view's delegate as when the
// user leaves the cell (so a delegate that stores the cell in a file stores it, and can still say
// why it could not), then the editor closes. A window whose cells are stored as they are left calls
// it when it closes (in done()) and as the first line of its destructor; `definitiu` (the
// destructor's call) also lets no editor open again, so the views' own destruction later finds
// nothing to store through a window already gone. Not for views with widgets set in their cells or
// persistent editors: those would be taken for an editor the user left open.
void tancarEditorsOberts(QWidget *finestra, bool definitiu = false);

}  // namespace common
