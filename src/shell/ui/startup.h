#pragma once

class QApplication;

namespace shell {

// Starts the program: the main window loads (start-up sequence), is shown maximised, and the
// program runs until it is closed. Returns the application's exit code.
int runProgram(QApplication &app);

// The start-up's language detection and profile check with the state's password.
int detectarIdioma();
bool perfilOrganitzacioIncomplet();

}  // namespace shell
