#include "common/apparatus.h"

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
    static const int codes[] = {65, 831, 833, 68, 67, 66};
    return n >= 1 && n <= 6 ? codes[n - 1] : 0;
}

QString apparatusHideKey(int n)
{
    static const char *const names[] = {"OcultarCorda", "OcultarAro", "OcultarPilota", "OcultarMaces", "OcultarCinta", "OcultarMans"};
    return n >= 1 && n <= 6 ? QString::fromLatin1(names[n - 1]) : QString();
}

}  // namespace common
