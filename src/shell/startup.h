#pragma once

#include <QLocale>
#include <QString>

// The start-up values the main window takes before it is shown.
namespace shell {

// The language of the stock print formats in format.mdb (the first individual ranking format's
// title): 1 Catalan, 2 Spanish, 3 English, 4 Portuguese; 0 when it cannot be told. connect is the
// ";pwd=" text of the program's own databases.
int detectarIdioma(const QString &connect);

// The language the switched files are in: the stock print formats', else the registry's none
// entries'; 0 when neither tells.
int idiomaDelsFitxers(const QString &connect);

// The program's language for a locale: 1 Catalan, 2 Spanish, 3 English, 4 Portuguese; 0 for any
// other language.
int idiomaDelSistema(const QLocale &locale);
// The same with English for any other language.
int idiomaDelLocale(const QLocale &locale);

// True when a Qt time format shows the morning/afternoon mark ("AP", "ap", "A", "a" outside quoted
// text): the user reads the clock in 12 hours.
bool es12Hores(const QString &timeFormat);
// Format12Hores from the user's locale: -1 for a 12-hour clock, else 0.
int format12HoresDelSistema();

// The password given with every database of the program (a program setting; never written to a
// log or shown).
QString contrasenyaBaseDades();

// The values the start-up reads from the settings and the system.
struct ValorsInici {
    int format12Hores = 0;    // -1 for a 12-hour clock
    QString contrasenya;      // the databases' password
    QString codisOrdreGim;    // the sort keys of the competition window's list ("1" by default)
    int idioma = 0;           // the language stored, or the one preset at a first start
    bool primeraVegada = false;  // no language was stored: the preset one has just been stored
    int idiomaFormats = 0;    // at a first start, the language the stock print formats are in (0 unknown)
};
// Reads them; at a first start (no language stored, or "0") the system's language (QLocale()) is
// preset and stored when it is one of the four, else the language of the stock formats, else
// English.
ValorsInici llegirValorsInici();

// The starting folder of a file dialog stored as Preferencies/<clau> ("Competicio", "Consulta"):
// the program folder when none is stored.
QString carpetaInicial(const QString &clau);

}  // namespace shell
