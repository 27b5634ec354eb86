#pragma once

// Connects the windows and services of the program's libraries to the main window's entry points.
void installProgramWiring();
