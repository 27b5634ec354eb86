/*
 * Supplies the fixed description of each guarded step: its log event, its question prefix and two
 * lists of error numbers. Steps with constant texts are built on their first call and handed out
 * by reference to that one object; penal returns a new value each time because its texts depend on
 * the box.
 */
#include "scoring/guard.h"

namespace scoring {

namespace passos {

const PasGuardat &acceptar()
{
    static const PasGuardat p{QStringLiteral(" Evento : ACEPTAR"), QStringLiteral("ACEPTAR: "), {}, {}};
    return p;
}

const PasGuardat &buscarNum()
{
    static const PasGuardat p{QStringLiteral(" Evento : BUSCAR NUM:"), QStringLiteral("BUSCAR NUM: "), {20}, {3020, 3021, 94}};
    return p;
}

const PasGuardat &passarGimnasta()
{
    static const PasGuardat p{QStringLiteral(" Evento : PASSARGIMNASTAORDREDEPAS"), QStringLiteral("PASSARGIMNASTAORDREDEPAS: "), {5}, {}};
    return p;
}

const PasGuardat &mantenLoad()
{
    static const PasGuardat p{QStringLiteral(" Evento : MANTEN_LOAD:"), QStringLiteral("MANTEN_LOAD"), {}, {}};
    return p;
}

const PasGuardat &notaD()
{
    static const PasGuardat p{QStringLiteral(" Evento : TXD EXP GOTFOCUS:"), QStringLiteral("NOTA D GOTFOCUS: "), {}, {}};
    return p;
}

const PasGuardat &notaE()
{
    static const PasGuardat p{QStringLiteral(" Evento : TXE EXP GOTFOCUS:"), QStringLiteral("NOTA E GOTFOCUS: "), {}, {}};
    return p;
}

PasGuardat penal(int numero)
{
    // Box 2 gives " Evento : PENAL 2 GOTFOCUS" and "PENAL2GOTFOCUS: ".
    return {QStringLiteral(" Evento : PENAL %1 GOTFOCUS").arg(numero), QStringLiteral("PENAL%1GOTFOCUS: ").arg(numero), {}, {}};
}

}  // namespace passos

}  // namespace scoring
