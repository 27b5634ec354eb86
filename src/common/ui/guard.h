#pragma once

#include "common/guardedstep.h"

class QWidget;

// The guarded-step runner of the windows: a common::Guard whose database errors are asked about
// with a message box (title "Control", Abort / Retry / Ignore, Abort the default) through the
// program's dialog service, over the given window.
namespace common {

// The question of a guarded step asked with a message box over parent.
PreguntaControl messageBoxQuestion(QWidget *parent);

class MessageBoxGuard : public Guard {
public:
    MessageBoxGuard(const PasGuardat &pas, const QString &bib, QWidget *parent = nullptr);
};

}  // namespace common
