#pragma once

// The running program as the window tests drive it: a private data root, the language stored in
// the preferences and in force, and the program's own wiring between its windows. For test
// programs that link the program's wiring (src/app).

#include <QString>
#include <memory>

#include "common/settings.h"
#include "common/state.h"
#include "support/testenv.h"
#include "wiring.h"

namespace testsupport {

inline std::unique_ptr<TestEnv> programaCablejat(int idioma)
{
    auto env = std::make_unique<TestEnv>();
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(idioma));
    common::state::Idioma = idioma;
    installProgramWiring();
    return env;
}

}  // namespace testsupport
