#pragma once

#include <initializer_list>

class QPushButton;

namespace import_export::ui {

// Makes each button as wide as its text and picture need, whatever the language (the style's own
// hint can be a few pixels short of it).
void ampladaBotons(std::initializer_list<QPushButton *> botons);

}  // namespace import_export::ui
