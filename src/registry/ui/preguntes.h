#pragma once

#include "registry/avisos.h"

class QWidget;

namespace registry::ui {

// Shows a registry engine's notice or question through the dialog service (with the normal
// pointer while it waits) and returns the answer.
Resposta preguntar(QWidget *parent, const Avis &a);
// The same, as the callback the engines take.
Preguntador preguntador(QWidget *parent);

}  // namespace registry::ui
