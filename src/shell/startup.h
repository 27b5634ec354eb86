#pragma once

#include <QString>

class QApplication;

namespace shell {

// Starts the program: the main window loads (start-up sequence), is shown maximised, and the
// program runs until it is closed. Returns the application's exit code.
int runProgram(QApplication &app);

// The language of the stock print formats in format.mdb (the first individual ranking format's
// title): 1 Catalan, 2 Spanish, 3 English, 4 Portuguese; 0 when it cannot be told.
int detectarIdioma();

// True when a Qt time format shows the morning/afternoon mark ("AP", "ap", "A", "a" outside quoted
// text): the user reads the clock in 12 hours.
bool es12Hores(const QString &timeFormat);
// Format12Hores from the user's locale: -1 for a 12-hour clock, else 0.
int format12HoresDelSistema();

// The password given with every database of the program (a program setting; never written to a
// log or shown).
QString contrasenyaBaseDades();

// True when the organisation profile (General.mdb, El Meu Equip) has no name or no logo, or
// cannot be read.
bool perfilOrganitzacioIncomplet();

}  // namespace shell
