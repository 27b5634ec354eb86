#pragma once

// Connects the windows and services of the program's libraries to the main window's entry points.
void installProgramWiring();

#include <QStringList>

// The entries of the windows' hook sets that the wiring left empty. A debug build stops at start-up
// when there is any.
QStringList entradesBuides();
