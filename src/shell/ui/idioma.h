#pragma once

#include <functional>

#include "shell/idioma.h"

// The language switch as the program runs it: the state's language, the open file and the
// captions of the open windows around the rewrites of the stored texts.
namespace shell::idioma {

// Sets the captions of the main window again (its MDIStrings); filled by the program's start-up.
// Left empty, the switch sets no main-window captions.
std::function<void()> &onCaptionsChanged();

// The rewrite of the stock print formats of format.mdb (open, as the switch gives it) from one
// language into another. The rule lists live with the print formats; their library fills this
// entry. Empty: nothing is rewritten. It may throw (store::StoreError or std::exception) to report
// a failure.
std::function<void(store::Database &formats, int anterior, int nou)> &ModificarIdiomaFormatsHook();
// Runs the entry above (state Idioma is already the new language while it runs).
void ModificarIdiomaFormats(store::Database &formats, int anterior, int nou);

// The switch of canviarIdioma(opcions, anterior, nou) on the open file of the program-wide state
// (a query file's groups are left alone). The state Idioma is the new language while the rewrites
// run; it keeps it, and the main window's captions are set again, only when every rewrite
// succeeded; after a failure it is the old language again.
Resultat canviarIdioma(int anterior, int nou);

}  // namespace shell::idioma
