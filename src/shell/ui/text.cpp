/*
 * Looks message texts up in the language held by the program state, read again at each call.
 */
#include "shell/ui/text.h"

#include "common/state.h"
#include "shell/openfile.h"

namespace shell {

QString text(int code)
{
    return text(code, common::state::Idioma);
}

}  // namespace shell
