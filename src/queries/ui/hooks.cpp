/*
 * Holds one shared Hooks object, built on the first call.
 */
#include "queries/ui/hooks.h"

namespace queries::ui {

Hooks &hooks()
{
    static Hooks h;
    return h;
}

}  // namespace queries::ui
