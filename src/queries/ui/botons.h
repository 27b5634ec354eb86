#pragma once

class QWidget;

namespace queries {

// Gives every push button of a window room for its whole text (the style's own hint can be a few
// pixels short of it).
void ampladaBotons(QWidget *finestra);

}  // namespace queries
