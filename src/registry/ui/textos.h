// The texts of the registry's windows.
#pragma once

#include <QString>

#include "common/ui/current.h"

namespace registry::ui {

// The text of a code in the language in use; empty where the code has none.
inline QString msgRegistre(int codi)
{
    return common::MissatgeOr(codi, QString());
}

}  // namespace registry::ui
