#pragma once

#include <initializer_list>

class QPushButton;
class QWidget;

namespace common {

// Makes each button as wide as its text and picture need, whatever the language (the style's own
// hint can be a few pixels short of it).
void ampladaBotons(std::initializer_list<QPushButton *> botons);
// The same for every push button of a window.
void ampladaBotons(QWidget *finestra);

}  // namespace common
