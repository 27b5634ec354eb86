#pragma once

#include <QChar>
#include <QString>
#include <array>

#include "display/ordres.h"

// The display's keys as data: the filters of a released key (second monitor, apparatus terminal),
// the meaning of a typed character on each layer, and the key codes of the window system's keys.
namespace display {

// Apparatus hidden on this workstation, index 1 (rope) to 6 (free hands); index 0 unused.
using Ocults = std::array<bool, 7>;
bool algunOcult(const Ocults &ocults);

// The key code of a Qt key (Qt::Key value); keypad tells a key of the numeric keypad. 0 for keys
// the display has no code for.
int codiTecla(int qtKey, bool keypad);

// The second-monitor filter of a released key: PgUp, PgDn, F2 to F10 and F12 pass; F11 passes only
// while the Tag holds "10" (which it then clears); every other key becomes 0.
int filtreSegonMonitor(int codi, QString &tag);

// The apparatus-terminal filter: F3 and F4 only while the selection by criterion is offered; F5 to
// F10 not for a hidden apparatus.
int filtreTerminal(int codi, bool seleccioOferta, const Ocults &ocults);

// What a released key does before its code is handed on to the character handling.
enum class TeclaAlliberada { Cap, Esc, Ajuda, Notes, Ranquing, Editor };
TeclaAlliberada teclaAlliberada(int codi);

// What a typed character (or a released key code handed on as one) does.
enum class Caracter {
    Consumit,          // no effect
    Crono,             // the countdown
    PaginaAnterior,
    PaginaSeguent,
    UltimaCategoria,
    PrimeraCategoria,
    Digit,             // taken into the number box
    Mostrar,           // Enter: shows the bib of the number box
    Seguent,           // next exercise in the order of passage
    Anterior,          // previous exercise
    SeguentAparell,    // the participant's next apparatus
    CommutarCategoria, // the category caption on or off
    Recurs,            // resource key
    CommutarConjunts,  // individuals / groups
};
struct AccioCaracter {
    Caracter accio = Caracter::Consumit;
    QChar lletra;   // the resource key, upper case
};
// c: the character code (Windows-1252 numbering: "ª" 170, "º" 186); capa: the layer shown;
// categoriaTotes: the category box shows its first entry ("(Totes)").
AccioCaracter accioCaracter(int c, Capa capa, bool categoriaTotes);

// The two countdown digits for a countdown length: the first two characters, or one digit alone
// (then the first cell is empty and hidden and the second is centred).
struct DigitsCrono {
    QString primer;
    QString segon;
    bool unDigit = false;
};
DigitsCrono digitsCrono(const QString &temps);

}  // namespace display
