#pragma once

#include <QString>

#include "common/ui/current.h"
#include "shell/desarcompeticio.h"
#include "shell/openfile.h"

// The open file as the program-wide state holds it: the window side of opening and creating files.
namespace shell {

using common::connexioCompeticio;
using common::connexioPrograma;

// Reads a file's Dades row with the competition password (see llegirDades(path, connect)).
DadesFitxer llegirDades(const QString &path);

// Makes d the open file in the program-wide state: path, title, options, and the exercise in
// progress, list position and ranking rows reset.
void aplicarDades(const DadesFitxer &d);

// A creation request with what the program-wide state gives it: the passwords, the installation
// identifier and the none entry of the current language.
PeticioCreacio peticioCreacio();

// Makes the new file the open file: its title and options into the program-wide state (the
// qualification option off after a creation from the template and after a copy for a final), the
// judges counted, the main window brought up to date (recent files, caption, menus, the groups'
// none entry in the current language, the classification options) and the kind of participants
// set. Returns false when the file could not be read.
bool obrirNovaCompeticio(const ResultatCreacio &r);

}  // namespace shell
