/*
 * Translates keys into plain codes and actions without touching any widget. codiTecla turns a Qt
 * key into a numeric code, the two filters replace a code by 0 when it must have no effect, and
 * teclaAlliberada and accioCaracter name the action for what is left. Nothing is remembered
 * between calls; the only outside change is that filtreSegonMonitor may empty the tag it is given.
 */
#include "tecles.h"

#include <Qt>

namespace display {

bool algunOcult(const Ocults &ocults)
{
    for (int a = 1; a <= 6; ++a)
        if (ocults[a])
            return true;
    return false;
}

int codiTecla(int qtKey, bool keypad)
{
    // Qt uses one key value for both sets of digits, so the keypad has to be tried first: keypad 5
    // gives 96 + 5 = 101, the main 5 gives '5', which is 53. Keypad keys not listed here, such as
    // the arrows, fall through to the general mapping.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Enter: return vk::Intro;
        default: break;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vk::F1 + (qtKey - Qt::Key_F1);
    // Plus, minus, slash and asterisk have codes on the keypad only; outside it they end in the
    // default and give 0.
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Retroces;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Intro;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Alt;
    case Qt::Key_Escape: return vk::Esc;
    case Qt::Key_PageUp: return vk::RePag;
    case Qt::Key_PageDown: return vk::AvPag;
    case Qt::Key_End: return vk::Fi;
    case Qt::Key_Home: return vk::Inici;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Space: return 32;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int filtreSegonMonitor(int codi, QString &tag)
{
    if (codi == vk::RePag || codi == vk::AvPag || (codi >= vk::F2 && codi <= vk::F10) || codi == vk::F12)
        return codi;
    // Clearing the tag makes this pass once: a second F11 gives 0 until the caller's tag holds
    // "10" again.
    if (codi == vk::F11 && tag == QLatin1String("10")) {
        tag.clear();
        return codi;
    }
    return 0;
}

int filtreTerminal(int codi, bool seleccioOferta, const Ocults &ocults)
{
    if ((codi == vk::F3 || codi == vk::F4) && !seleccioOferta)
        return 0;
    // F5 to F10 stand for apparatus 1 to 6, so F7 looks up ocults[3]. The range test must stay in
    // front, because other codes would index outside the array.
    if (codi >= vk::F5 && codi <= vk::F10 && ocults[codi - vk::F5 + 1])
        return 0;
    return codi;
}

TeclaAlliberada teclaAlliberada(int codi)
{
    if (codi == vk::Esc)
        return TeclaAlliberada::Esc;
    if (codi == vk::F1)
        return TeclaAlliberada::Ajuda;
    if (codi == vk::F2)
        return TeclaAlliberada::Notes;
    // One result covers eight keys, so the caller still needs the code itself to tell them apart.
    if (codi >= vk::F3 && codi <= vk::F10)
        return TeclaAlliberada::Ranquing;
    if (codi == vk::F12)
        return TeclaAlliberada::Editor;
    return TeclaAlliberada::Cap;
}

AccioCaracter accioCaracter(int c, Capa capa, bool categoriaTotes)
{
    const bool notes = capa == Capa::Notes;
    const bool llistats = capa == Capa::Llistats;
    AccioCaracter r;
    // Grants the action only when its layer is shown; otherwise r keeps its default, Consumit, and
    // the character has no effect.
    const auto nomesA = [&r](bool capaMostrada, Caracter a) {
        if (capaMostrada)
            r.accio = a;
        return r;
    };
    // Decided before the layer is looked at, so the countdown can be started from any of them.
    if (c == vk::CtrlT)
        return {Caracter::Crono, {}};
    switch (c) {
    case 33: return nomesA(llistats, Caracter::PaginaAnterior);
    case 34: return nomesA(llistats, Caracter::PaginaSeguent);
    case 35: return nomesA(llistats, Caracter::UltimaCategoria);
    case 36: return nomesA(llistats, Caracter::PrimeraCategoria);
    case vk::Intro: return nomesA(notes || llistats, Caracter::Mostrar);
    case '+': return nomesA(notes, Caracter::Seguent);
    case '-': return nomesA(notes, Caracter::Anterior);
    case '/': return nomesA(notes, Caracter::SeguentAparell);
    case '<': return nomesA(llistats && !categoriaTotes, Caracter::CommutarCategoria);
    case 170:
    case 186: return {Caracter::CommutarConjunts, {}};
    default: break;
    }
    // Backspace counts as a digit because it also edits the number box.
    if ((c >= '0' && c <= '9') || c == vk::Retroces)
        return nomesA(notes, Caracter::Digit);
    // Lower case is accepted only up to 'o': 'k' gives the resource key 'K', while 'p' has no
    // effect.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'o'))
        return {Caracter::Recurs, QChar(c).toUpper()};
    return r;
}

DigitsCrono digitsCrono(const QString &temps)
{
    DigitsCrono d;
    // "90" gives "9" and "0", and of "100" only "1" and "0" are kept. "5" goes whole into the
    // second cell, as does an empty text.
    if (temps.size() >= 2) {
        d.primer = temps.at(0);
        d.segon = temps.at(1);
    } else {
        d.segon = temps;
        d.unDigit = true;
    }
    return d;
}

}  // namespace display
