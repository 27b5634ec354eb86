#pragma once

#include <functional>

class QAction;
class QWidget;

// Commands whose window is not part of this build: they stay disabled whatever the window's own
// enabling says, so that they never look usable and then do nothing. The test is asked each time the
// command would be enabled, so filling the command's hook (when its window lands) makes it usable with
// no other change.
namespace common {

// Keeps the action disabled while disponible() is false (checked now and at every enabling).
void lligarDisponibilitat(QAction *action, std::function<bool()> disponible);
// The same for a button or any other widget.
void lligarDisponibilitat(QWidget *widget, std::function<bool()> disponible);

}  // namespace common
