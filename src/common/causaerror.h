#pragma once

#include <QString>

namespace common {

class NumberedError;

// The cause of a database error told to the user in a language (1 Catalan, 2 Spanish, 3 English,
// 4 Portuguese), by its engine number (store::jet), with the name the error is about (objecte: a
// file, a table, a field, an expression; "" when none) in its place. detall is the engine's own
// description: it is the cause told for an error the engine names by no other number (anything
// else), and the whole text for a number that is not a database engine's (an error a step raises
// itself with its own text), or a language the table lacks.
QString causaErrorBaseDades(int number, const QString &objecte, const QString &detall, int language);
// The same for an error as thrown; one that carries the user's text already (textUsuari) keeps it.
QString causaErrorBaseDades(const NumberedError &e, int language);

// The message code that tells an engine error number's cause (0: none).
int codiCausaErrorBaseDades(int number);

}  // namespace common
