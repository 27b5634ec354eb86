/*
 * Fills in the program-wide values from state for functions that take them as arguments: the
 * language for texts and names, the passwords for connect texts. Each call reads state afresh, so
 * a changed language shows from the next text asked for.
 */
#include "common/ui/current.h"

#include "common/apparatus.h"
#include "common/causaerror.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"

namespace common {

QString Missatge(int code)
{
    return Missatge(code, state::Idioma);
}

QString causaError(const NumberedError &e)
{
    return causaErrorBaseDades(e, state::Idioma);
}

QString finalPregunta()
{
    return finalPregunta(state::Idioma);
}

QString filtreFitxers(const QString &programa, const QString &patro)
{
    const QString fitxers = Missatge(27);
    // Language 3 puts the program's name first: "Torvel" with pattern "*.x" gives "Torvel
    // files|*.x", the others "Fitxers Torvel|*.x". Dialogs::qtFilter later splits at the bar.
    const QString descripcio = state::Idioma == 3 ? programa + QLatin1Char(' ') + fitxers.toLower() : fitxers + QLatin1Char(' ') + programa;
    return descripcio + QLatin1Char('|') + patro;
}

QString MissatgeOr(int code, const QString &fallback)
{
    return MissatgeOr(code, state::Idioma, fallback);
}

QString apparatusName(int n)
{
    return apparatusName(n, state::Idioma);
}

QString comprovarNotaTitle()
{
    return comprovarNotaTitle(state::Idioma);
}

QString comprovarNotaMessage()
{
    return comprovarNotaMessage(state::Idioma);
}

QString connexioPrograma()
{
    return connectText(state::Contrasenya);
}

QString connexioCompeticio()
{
    return connectText(state::ContrasenyaCompeticio);
}

}  // namespace common
