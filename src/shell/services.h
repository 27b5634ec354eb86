#pragma once

#include <functional>

// The services of other libraries that the main window runs, as this build provides them (an
// empty function when the library is not part of the build yet).
namespace shell {

std::function<void()> serveiActualitzarVersio();
std::function<void()> serveiConstruirSeleccio();
std::function<void()> serveiTipusCompeticio();

}  // namespace shell
