#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {
class Database;
}

namespace printing {

class Motor;

// The start time of a subdivision as the page band prints it: "" when none, an hour alone
// becomes "9:00", otherwise hours without a leading zero and two digits of minutes ("09:05"
// gives "9:05").
QString horaCompeticio(const QVariant &he);
// Seconds of the start time of a subdivision (-1 when it cannot be read).
int segonsHora(const QString &hora);
// The time allowed per exercise in seconds: a text without "'" counts 180; otherwise its first
// character in minutes plus, when it has more than two characters, the number of its third and
// fourth characters in seconds ("2'30" 150, "1'5" 65, "3'" 180).
int duradaSegons(const QString &hc);
// A time of day (seconds, taken modulo a day) as the order of passage prints it: the 24-hour
// clock, "9:02:30"; on a 12-hour workstation the text is 8 characters, a one-digit hour preceded
// by a blank (" 9:30:00").
QString textHora(int segons, bool format12Hores);

// The apparatus names of the score sheets' entries in a language, by apparatus number 1-6.
QString nomAparellFulla(int aparell, int idioma);

// The entries of the subdivision list of the order of passage (ordrePas) or of the score sheets:
// "1ª SUBDIVISIÓ", or "1ª SUBDIVISIÓ  -  CORDA" per subdivision and apparatus ("CORDA" alone when
// the competition has no subdivisions). The order of passage lists nothing without subdivisions.
QStringList OMPLIRLLISTATROTACIONS(store::Database &competicio, bool ordrePas, int idioma);

// The order of passage of every checked subdivision of the dialog's list, with passage times.
int IMPRIMIRORDREDEPAS(Motor &motor);
// Which apparatus the categories of the subdivision being printed perform (AparellCat1..4, and
// the second apparatus of a groups-only subdivision).
void BUSCARAPARELLSCATEGORIAORDREPAS(Motor &motor);
// A score sheet for every checked subdivision and apparatus of the dialog's list.
int IMPRIMIRACTESDEPUNTUACIO(Motor &motor);

}  // namespace printing
