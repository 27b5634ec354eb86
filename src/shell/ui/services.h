#pragma once

#include <functional>

// The services of other libraries that the main window runs, as this build provides them (an
// empty function when the library is not part of the build yet), and the procedures that run an
// engine on the program-wide state.
namespace shell {

std::function<void()> serveiActualitzarVersio();
std::function<void()> serveiConstruirSeleccio();
std::function<void()> serveiTipusCompeticio();

// The schema upgrade of the open file (NomBaseDades, as a query file when ModeConsulta is 1), or
// of General.mdb and format.mdb with no file open. Returns false when a ladder stopped.
bool ActualitzarVersio();
// Reads the open competition's group apparatus descriptions into the state
// (DescripcioAparellConjunt, CategoriaAparellConjuntDiferent); a file that cannot be read leaves
// them empty.
void LlegirAparellsConjunts();

}  // namespace shell
