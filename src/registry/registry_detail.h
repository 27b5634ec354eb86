// What the registry engine's source files share: their texts.
#pragma once

#include <QString>

#include "common/messages.h"

namespace registry::detail {

// The text of a code in a language; empty where the code has none.
inline QString msgRegistre(int codi, int idioma)
{
    return common::MissatgeOr(codi, idioma, QString());
}

}  // namespace registry::detail
