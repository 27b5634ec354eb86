#pragma once

class QString;
class QWidget;

namespace passage_order::ui {

class Form21;

// The organiser's automatic completion (toolbar button 5): asks before deleting later rotations,
// builds the rotations over the hidden grid, then offers to save.
void AutomaticOriginal(Form21 &f);

// The small wait window shown while the order of passage is renumbered: a text shown centred on
// the screen, an empty text closes it.
void finestraEspera(const QString &text);

}  // namespace passage_order::ui
