/*
 * Builds the display's strings from its arguments and the message texts of the language. Marks are
 * cut as text and never converted to numbers, so nothing is rounded: "13.8501" becomes "13.850".
 */
#include "textos.h"

#include "common/marks.h"
#include "common/messages.h"

namespace display {

QString textNotaFinal(const QString &total)
{
    if (total == QLatin1String("0"))
        return total;
    if (total.startsWith(QLatin1Char('0')))
        return total.mid(1, 6);
    return total.left(6);
}

QString textNotaParcial(const QString &nota)
{
    if (nota == QLatin1String("0") || nota.size() == 6)
        return nota;
    return nota.left(5);
}

QString textPenal(const QString &penal)
{
    return common::penaltyText(penal);
}

Rotuls rotulsRotacio(int subdivisio, int rotacio, bool quedenExercicis, int idioma)
{
    Rotuls r;
    const auto text = [idioma](int code) { return common::MissatgeOr(code, idioma, QString()); };
    // With no exercise left, both captions announce the final classification; language 3 puts the
    // two words in the opposite order.
    if (!quedenExercicis) {
        const QString classificacio = text(69).toUpper();
        const QString final = text(596).toUpper();
        r.sub = idioma == 3 ? final : classificacio;
        r.rot = idioma == 3 ? classificacio : final;
        return r;
    }
    // Without a subdivision the upper caption comes from the rotation: rotation 2 takes message
    // 333. Outside 1 to 9 it stays empty.
    if (subdivisio != 0)
        r.sub = QString::number(subdivisio) + text(260);
    else if (rotacio >= 1 && rotacio <= 9)
        r.sub = text(331 + rotacio).toUpper();
    // Rotation 0 leaves the caption on screen untouched.
    if (rotacio == 0)
        r.canviaRot = false;
    else if (subdivisio != 0)
        r.rot = QString::number(rotacio) + text(265);
    else
        r.rot = text(265).mid(2);
    return r;
}

QString rotulCategoria(const QString &triada, int idioma)
{
    return triada == common::MissatgeOr(9, idioma, QStringLiteral("(Totes)")) ? QString() : triada;
}

}  // namespace display
