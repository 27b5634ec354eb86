/*
 * Holds the cell rules of the four editor grids as functions without state of their own. A row's
 * name is first turned into a type by tipusFila; that type and the grid then decide where the
 * cursor may stop, when a colour choice opens and how a cell is painted. saltCella and pintura
 * share the column positions given by columnes, so a change of layout begins there.
 */
#include "cellesgraella.h"

namespace display_editor {

TipusFila tipusFila(Graella g, const QString &n)
{
    switch (g) {
    case Graella::Notes:
        if (n == QLatin1String("Aparell") || n == QLatin1String("Banderes") || n == QLatin1String("AparellC") ||
            n == QLatin1String("BanderesC") || n == QLatin1String("Go"))
            return TipusFila::Imatge;
        return n == QLatin1String("Linia") ? TipusFila::Linia : TipusFila::Text;
    case Graella::Llistat:
    case Graella::Crono:
        if (n == QLatin1String("Aparell"))
            return TipusFila::Imatge;
        if (n == QLatin1String("Linia"))
            return TipusFila::Linia;
        if (g == Graella::Llistat && n == QLatin1String("Compe"))
            return TipusFila::Compe;
        return TipusFila::Text;
    case Graella::Llistat2:
        // Any name other than the two tested here counts as Banderes in this grid, whereas in the
        // other grids an unknown name is Text.
        if (n == QLatin1String("Llistat"))
            return TipusFila::Llistat;
        return n == QLatin1String("Fed") ? TipusFila::Fed : TipusFila::Banderes;
    }
    return TipusFila::Text;
}

Columnes columnes(Graella g)
{
    // The values follow the order of the fields in Columnes. Llistat and Crono sit one column to
    // the left of Notes throughout, and -1 marks a column the grid lacks, which no real column
    // number matches.
    switch (g) {
    case Graella::Notes: return {10, 8, 9, 11, 12, 13, 14};
    case Graella::Llistat2: return {8, -1, 7, 9, -1, 10, 11};
    default: return {9, 7, 8, 10, 11, 12, 13};
    }
}

bool columnaVigilada(Graella g, int c)
{
    switch (g) {
    case Graella::Notes: return c >= 6 && c <= 10;
    case Graella::Llistat2: return c == 6 || c == 8;
    default: return c >= 6 && c <= 9;
    }
}

Salt saltCella(Graella g, TipusFila t, int p, int c, bool teclat)
{
    Salt s;
    s.columna = c;
    s.perTeclat = teclat;
    const Columnes k = columnes(g);
    // The stops either side of the colour block.
    const int esquerra = g == Graella::Notes ? 7 : 6;
    // Leaving the left stop leads to the given right stop, and coming from anywhere else leads to
    // the left one, so the block is crossed in either direction.
    const auto saltar = [&](int dreta) { s.columna = p == esquerra ? dreta : esquerra; };
    const auto color = [&](int despres) {
        // The keyboard passes over a colour cell; the mouse asks for the colour choice of that
        // cell and leaves the cursor on the column after it.
        if (s.perTeclat) {
            saltar(despres);
            s.perTeclat = false;
        } else {
            s.obrirColor = true;
            s.columnaColor = c;
            s.columna = despres;
        }
    };
    if (g == Graella::Llistat2) {
        if (t == TipusFila::Llistat) {
            // By keyboard, coming from 6 goes to 8 and coming from 8 goes to 6; a click opens the
            // colour of column 7 and goes to 8.
            if (c == 7)
                color(8);
            else
                s.perTeclat = false;
        } else if (t == TipusFila::Fed) {
            s.columna = 9;
        } else {
            if (c == 0 || c == 1)
                s.columna = 2;
            else if (c >= 4 && c <= 8)
                s.columna = p == 3 ? 9 : 3;
        }
        return s;
    }
    switch (t) {
    case TipusFila::Imatge:
        if (c == k.cb || c == k.cf || c == k.font)
            saltar(k.v);
        break;
    case TipusFila::Linia:
        if (c == k.cb || c == k.font)
            saltar(k.v);
        // Tests the column reached after any jump above, not the one first entered.
        if (s.columna == k.cf)
            color(k.v);
        else
            s.perTeclat = false;
        break;
    default:
        if (t == TipusFila::Text && c == 3) {
            // Column 3 is passed over: from 2 the cursor goes to 4, from elsewhere to 2. The new
            // column replaces c, so the colour test below judges where the cursor lands.
            s.columna = p == 2 ? 4 : 2;
            c = s.columna;
        }
        if (c == k.cb || c == k.cf)
            color(k.font);
        else
            s.perTeclat = false;
        break;
    }
    return s;
}

Pintura pintura(Graella g, TipusFila t, int c)
{
    Pintura r;
    const Columnes k = columnes(g);
    // Grey marks cells that saltCella does not let the cursor rest on, so the two functions must
    // change together; colorDe names the column whose colour paints the cell.
    if (g == Graella::Llistat2) {
        if (t == TipusFila::Llistat && c == k.cf)
            r.colorDe = k.cfont;
        else if (t == TipusFila::Fed)
            r.gris = c >= 0 && c <= 8;
        else if (t == TipusFila::Banderes)
            r.gris = c == 0 || c == 1 || (c >= 4 && c <= 8);
        return r;
    }
    switch (t) {
    case TipusFila::Imatge: r.gris = c == k.cb || c == k.cf || c == k.font; break;
    case TipusFila::Linia:
        r.gris = c == k.cb || c == k.font;
        if (c == k.cf)
            r.colorDe = k.cfont;
        break;
    default:
        // Compe rows share this branch, but their column 3 is neither greyed nor skipped.
        if (t == TipusFila::Text && c == 3)
            r.gris = true;
        if (c == k.cb)
            r.colorDe = k.cfons;
        else if (c == k.cf)
            r.colorDe = k.cfont;
        break;
    }
    return r;
}

bool visibilitatForcada(Graella g, const QString &n)
{
    // Names match per grid: "Compe" counts in Llistat but not in Crono.
    switch (g) {
    case Graella::Notes: return n == QLatin1String("Go") || n == QLatin1String("NF");
    case Graella::Llistat: return n == QLatin1String("Compe");
    case Graella::Llistat2: return n == QLatin1String("Llistat");
    case Graella::Crono: return n == QLatin1String("Crono");
    }
    return false;
}

}  // namespace display_editor
