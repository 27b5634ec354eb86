// What the registry browser's source files share: its settings section and its texts in lower
// case.
#pragma once

#include <QString>

#include "registry/ui/textos.h"

namespace registry::ui::form7_detail {

// The settings section of the window's place and size and of each list's row height.
inline const QString Seccio = QStringLiteral("LlistatGeneral");

inline QString minuscula(int codi)
{
    return msgRegistre(codi).toLower();
}

}  // namespace registry::ui::form7_detail
