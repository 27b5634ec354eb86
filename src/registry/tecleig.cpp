/*
 * Text rules without state: apostrophes become acute accents in names, while for difficulty cells
 * teclaNotaD filters a single key and notaDDespresCanvi judges the whole text.
 */
#include "registry/tecleig.h"

#include "common/textnet.h"

namespace registry {

QChar caracterTeclejat(QChar c)
{
    return c == QLatin1Char('\'') ? Apostrof : c;
}

QString senseApostrofs(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), Apostrof);
    return t;
}

QString textTeclejat(const QString &text)
{
    return common::textNet(senseApostrofs(text));
}

bool esColumnaNotaD(int columna)
{
    return columna >= 7 && columna <= 13;
}

QChar teclaNotaD(const QString &textActual, QChar c)
{
    if (textActual.size() >= 3)
        return QChar();
    if (c == QLatin1Char(','))
        return QLatin1Char('.');
    if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return c;
    return QChar();
}

QString notaDDespresCanvi(const QString &text)
{
    if (text.size() <= 1)
        return text;
    const QChar punt = QLatin1Char('.');
    // "5.5" is kept; "55", "5.", ".55" and "5.." are cleared, so a two-character text never
    // survives.
    if (text.size() == 3 && text.at(1) == punt && text.at(0) != punt && text.at(2) != punt)
        return text;
    return QString();
}

}  // namespace registry
