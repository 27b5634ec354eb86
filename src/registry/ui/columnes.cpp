/*
 * Supplies the grid layout of each list kind: the columns shown, their widths, captions and
 * behaviour. columnesVisibles picks one of the constant tables by list kind, captioColumna turns
 * an entry's message codes into text, and columnaActualInicial gives the starting column. The
 * tables hold codes, not texts, so they are built once and shared while captions are looked up at
 * each call.
 */
#include "registry/ui/columnes.h"

#include "common/ui/current.h"
#include "registry/llistats.h"

namespace registry::ui {

namespace {

// Shorthands for the tables below.
Columna col(int pos, int codi, int amplada = 0, int comportament = Normal)
{
    Columna c;
    c.posicio = pos;
    c.codi1 = codi;
    c.amplada = amplada;
    c.comportament = comportament;
    return c;
}

// The shared fields go through col, so both helpers fill an entry alike. Neither segonaMinuscula
// nor amplada has a default here: each two-part caption must state both.
Columna col2(int pos, int codi1, int codi2, bool segonaMinuscula, int amplada, int comportament = Normal)
{
    Columna c = col(pos, codi1, amplada, comportament);
    c.codi2 = codi2;
    c.segonaMinuscula = segonaMinuscula;
    return c;
}

}  // namespace

const QVector<Columna> &columnesVisibles(int tipus)
{
    static const QVector<Columna> gimnastes = {
        col(0, 419), col(1, 143), col(2, 830, 1200), col(3, 420, 1200), col(4, 234, 1500, Data),
        col2(5, 332, 93, false, 1700), col2(6, 333, 93, false, 1700), col(7, 117, 2000), col(8, 268, 1000),
        col(9, 421), col(10, 422), col(11, 423), col(12, 424), col(13, 425, 1500), col(14, 426, 2500),
        col(15, 427, 2500),
    };
    static const QVector<Columna> entrenadors = {
        col(0, 419), col(1, 145), col(2, 830, 1200), col(3, 420, 1200), col(4, 234, 1500, Data),
        col(5, 93, 1700), col(6, 117, 2000), col(7, 268, 1000), col(8, 421), col(9, 422), col(10, 423),
        col(11, 424), col(12, 425, 1500), col(13, 426, 2500), col(14, 427, 2500),
    };
    static const QVector<Columna> jutges = {
        col(0, 419), col(1, 144), col(2, 830, 1200), col(3, 420, 1500), col(4, 234, 1500),
        col(5, 93, 2000), col(6, 268), col(7, 0, 800), col(8, 421), col(9, 422), col(10, 423), col(11, 424),
        col2(12, 431, 425, false, 1500), col2(13, 432, 425, false, 1500), col(14, 429, 1500),
        col(15, 426, 2500), col(16, 427, 2500),
    };
    // An entry's index is not its column: after position 3 comes 8, so index 4 describes column 8.
    // Columns 4 to 7 are not listed and so stay hidden. Look columns up by posicio.
    static const QVector<Columna> clubs = {
        col(0, 0, 500, CasellaMarca), col(1, 419), col(2, 117), col(3, 830, 1200), col(8, 428, 1500),
        col(9, 268), col(10, 0, 750), col(11, 430), col(12, 0, 750), col(13, 421), col(14, 422),
        col(15, 423), col(16, 424), col2(17, 431, 425, false, 1500), col2(18, 432, 425, false, 1500),
        col(19, 429, 1500), col(20, 426, 2500), col(21, 427, 2500),
    };
    static const QVector<Columna> categories = {
        col(0, 0, 500, CasellaMarca), col2(1, 93, 143, true, 4500, BotoCella),
        col2(7, 955, 65, true, 1500, Centrat), col2(8, 955, 832, true, 1500, Centrat),
        col2(9, 955, 833, true, 1500, Centrat), col2(10, 955, 68, true, 1500, Centrat),
        col2(12, 955, 67, true, 1500, Centrat), col2(13, 955, 66, true, 1500, Centrat),
    };
    static const QVector<Columna> federacions = [] {
        QVector<Columna> v = {col(0, 0, 500, CasellaMarca), col(1, 0, 500, Centrat | Bandera),
                              col(2, 268, 3500), col(3, 269, 1000, BotoCella)};
        // col takes no typing limit, so it is set afterwards. The 3 is an index into v; it matches
        // the column position only because this table has no gaps.
        v[3].longitudMaxima = 4;
        return v;
    }();
    static const QVector<Columna> categoriesJutges = {col(0, 0, 500, CasellaMarca), col2(1, 93, 144, true, 4500)};
    static const QVector<Columna> categoriesEntrenadors = {col(0, 0, 500, CasellaMarca), col2(1, 93, 145, true, 4500)};
    // An unknown kind gets this empty table, so the returned reference is valid for any tipus.
    static const QVector<Columna> cap;
    switch (tipus) {
    case Gimnastes: return gimnastes;
    case Clubs: return clubs;
    case Categories: return categories;
    case Jutges: return jutges;
    case Federacions: return federacions;
    case CategoriesJutges: return categoriesJutges;
    case Entrenadors: return entrenadors;
    case CategoriesEntrenadors: return categoriesEntrenadors;
    default: return cap;
    }
}

QString captioColumna(const Columna &c)
{
    // A zero first code ends the caption here, so a second code without a first is never shown.
    if (c.codi1 == 0)
        return QString();
    QString text = common::MissatgeOr(c.codi1, QString());
    if (c.codi2 != 0) {
        const QString segon = common::MissatgeOr(c.codi2, QString());
        // Codes 93 and 143 with the flag set give the text of 93, a blank and the text of 143 in
        // lower case; 332 and 93 with it cleared are joined as stored.
        text += QLatin1Char(' ') + (c.segonaMinuscula ? segon.toLower() : segon);
    }
    return text;
}

int columnaActualInicial(int tipus)
{
    switch (tipus) {
    case Gimnastes:
    case Entrenadors: return 0;
    case Jutges: return -1;
    case Federacions: return 2;
    // In the club and category lists column 0 is the tick box, so 1 is the first column after it.
    // Federations start at 2, past both the tick and the flag.
    default: return 1;
    }
}

}  // namespace registry::ui
