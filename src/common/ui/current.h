#pragma once

#include <QString>

// Shortcuts of the window side that read the program-wide state: the texts and names in the language
// the program is using, and the group object split of the exercise in progress. Engines take the
// language as a value and call the functions of common/messages.h and friends instead.
namespace common {

// The text of a code in the current language (state Idioma). Throws MissingText.
QString Missatge(int code);
// The text in the current language, or fallback when the request fails.
QString MissatgeOr(int code, const QString &fallback);
// The end of a composed question in the current language (common::finalPregunta).
QString finalPregunta();
class NumberedError;
// The cause of a database error in the current language, for the user (common::causaErrorBaseDades).
QString causaError(const NumberedError &e);
// A file dialog's filter "Description|pattern" for the files of a program (Torvel, Excel, Access):
// "Fitxers Torvel" as in Catalan, "Torvel files" in English.
QString filtreFitxers(const QString &programa, const QString &patro);
// The apparatus name (1 rope ... 6 free hands) in the current language.
QString apparatusName(int n);
// The title and text of the message about a mark above 100, in the current language.
QString comprovarNotaTitle();
QString comprovarNotaMessage();

// The connect texts the program opens files with, from the program-wide passwords: its own
// databases, and the competition and query files.
QString connexioPrograma();
QString connexioCompeticio();

}  // namespace common
