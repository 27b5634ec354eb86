#pragma once

#include <initializer_list>

class QWidget;

namespace common {

// A free-text box as a save stores it: a text box, or a combo that takes typed text, shows its
// text as common::textNet leaves it (a tab or line break pasted in is the blank the box showed,
// no blanks around it), so that what is stored is what the box shows. Other controls are left
// as they are.
void retallarText(QWidget *caixa);
void retallarTextos(std::initializer_list<QWidget *> caixes);

}  // namespace common
