/*
 * Maps apparatus numbers 1 to 6, plus 7 for the total in suffixes, to fixed strings and message
 * codes, and turns a column or suffix back into its number.
 */
#include "common/apparatus.h"

#include "common/messages.h"

namespace common {

QString apparatusColumn(int n)
{
    static const char *const names[] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
    return n >= 1 && n <= 6 ? QString::fromLatin1(names[n - 1]) : QString();
}

QString apparatusSuffix(int n)
{
    static const char *const names[] = {"Cor", "Aro", "Pil", "Mas", "Cin", "Man", "Tot"};
    return n >= 1 && n <= 7 ? QString::fromLatin1(names[n - 1]) : QString();
}

int apparatusMessage(int n)
{
    // The codes follow no numeric order, so each must stay at index n - 1: 2 gives 831.
    static const int codes[] = {65, 831, 833, 68, 67, 66};
    return n >= 1 && n <= 6 ? codes[n - 1] : 0;
}

QString apparatusHideKey(int n)
{
    static const char *const names[] = {"OcultarCorda", "OcultarAro", "OcultarPilota", "OcultarMaces", "OcultarCinta", "OcultarMans"};
    return n >= 1 && n <= 6 ? QString::fromLatin1(names[n - 1]) : QString();
}

QString apparatusName(int n, int language)
{
    return Missatge(apparatusMessage(n), language);
}

int apparatusNumber(const QString &columnOrSuffix)
{
    for (int n = 1; n <= 7; ++n) {
        if (columnOrSuffix.compare(apparatusSuffix(n), Qt::CaseInsensitive) == 0)
            return n;
        // Without the n <= 6 guard, an empty input would match the null column of 7 and return 7
        // instead of 0.
        if (n <= 6 && columnOrSuffix.compare(apparatusColumn(n), Qt::CaseInsensitive) == 0)
            return n;
    }
    if (columnOrSuffix.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0)
        return 7;
    return 0;
}

}  // namespace common
