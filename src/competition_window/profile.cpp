/*
 * Reads one settings section and turns its stored texts into presence tests, numbers, booleans,
 * column widths in twips and network modes. The typed readers all go through llegir, so an empty
 * text and a missing key look the same to them. Because valor gives 0 both for a missing key and
 * for a stored 0, the readers that must tell the two apart test present first. Nothing is kept in
 * memory here: each call asks common::Settings again.
 */
#include "competition_window/profile.h"

#include <cmath>

#include "common/apparatus.h"
#include "common/settings.h"

namespace competition_window::profile {

QString llegir(const QString &key)
{
    return common::Settings::read(Section, key);
}

void escriure(const QString &key, const QString &value)
{
    common::Settings::write(Section, key, value);
}

bool present(const QString &key)
{
    return !llegir(key).isEmpty();
}

double valor(const QString &key)
{
    return common::Settings::leadingNumber(llegir(key));
}

bool boolea(const QString &key, bool perDefecte)
{
    const QString t = llegir(key).trimmed();
    if (t.isEmpty())
        return perDefecte;
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Other texts count by their leading number, so "-1" is true. A text with no number, such as
    // "yes", reads as 0 and gives false even when perDefecte is true.
    return common::Settings::leadingNumber(t) != 0;
}

// The presence test is needed because valor alone would also give 0 for a missing key and hide the
// command.
bool amaga(const QString &key)
{
    return present(key) && valor(key) == 0;
}

bool aparellOcult(int n)
{
    return amaga(common::apparatusHideKey(n));
}

namespace {
struct Columna {
    const char *clau;
    int minima;
    int disseny;
};
// Column 0 uses 3000 when its key is missing; the others keep the list's design width.
const Columna Columnes[13] = {
    {"WNom", 1600, 3000}, {"WNum", 380, 600},  {"WCat", 830, 1500}, {"WDat", 830, 1150}, {"WClu", 830, 1900},
    {"WGru", 520, 1000},  {"WTer", 520, 880},  {"WCab", 520, 880},  {"WAne", 520, 880},  {"WSa1", 520, 880},
    {"WPar", 520, 880},   {"WBar", 520, 880},  {"WTot", 680, 1000},
};
}  // namespace

QString clauAmplada(int column)
{
    if (column < 0 || column > 12)
        return QString();
    return QString::fromLatin1(Columnes[column].clau);
}

int ampladaMinima(int column)
{
    return (column >= 0 && column <= 12) ? Columnes[column].minima : 0;
}

int ampladaDisseny(int column)
{
    return (column >= 0 && column <= 12) ? Columnes[column].disseny : 0;
}

int ampladaColumna(int column)
{
    if (column < 0 || column > 12)
        return 0;
    const QString key = clauAmplada(column);
    if (!present(key))
        return ampladaDisseny(column);
    const double v = valor(key);
    // A width beyond any screen is kept within a sane bound, so that a damaged value cannot make
    // the list unusable.
    const double bounded = std::min(v, 100000.0);
    // The cap comes before lround so that the result fits an int. A WNum of "200" is raised to
    // 380, and so is a text that is not a number, which reads as 0.
    return std::max(static_cast<int>(std::lround(bounded)), ampladaMinima(column));
}

int modeJurat()
{
    if (!present(QStringLiteral("TotJurat")) || valor(QStringLiteral("TotJurat")) == 1 || !present(QStringLiteral("D1V")))
        return 0;
    return valor(QStringLiteral("D1V")) == 1 ? 1 : 2;
}

int terminalXarxa()
{
    if (valor(QStringLiteral("Actualitzar")) != 1)
        return 0;
    // A missing Terminal reads as 0 and so becomes 1; a fraction is cut off, 2.7 giving 2.
    const double t = valor(QStringLiteral("Terminal"));
    if (t == 0)
        return 1;
    return static_cast<int>(t);
}

int intervalXarxaMs()
{
    const double s = valor(QStringLiteral("ActualitzarIntervar"));
    if (s <= 0)
        return 5000;
    // Whole seconds, a part of a second counting as a whole one (2.6 s ticks every 3 s); a day at
    // most: QTimer takes milliseconds as an int.
    return static_cast<int>(std::ceil(std::min(s, 86400.0))) * 1000;
}

void escriureValorsPerDefecte()
{
    if (!present(QStringLiteral("Ocultar")))
        escriure(QStringLiteral("Ocultar"), QStringLiteral("1"));
    if (!present(QStringLiteral("ControlTareas")))
        escriure(QStringLiteral("ControlTareas"), QStringLiteral("True"));
    if (!present(QStringLiteral("Classificacions")))
        escriure(QStringLiteral("Classificacions"), QStringLiteral("False"));
}

}  // namespace competition_window::profile
