/*
 * Turns the Crono rows into a DissenyCrono in one pass ordered by IdAuto. The object name of a row
 * picks the columns to convert, and FilaCrono does the conversion. A style is built in a local
 * Estil and stored once its columns have converted, so a failure leaves that object unset. The
 * failure travels as a NoAplicableCrono exception to the loop, which sets aturat and stops.
 */
#include "dissenycrono.h"

#include "store/database.h"

namespace display {

namespace {

struct NoAplicableCrono {};

// Positions in the select list of llegirDissenyCrono; the two must change together.
enum { CrNom, CrLeft, CrTop, CrTamany, CrLlarg, CrBold, CrItalic, CrUnder, CrFont, CrVisible, CrFons, CrFontColor };

// The columns of one row, each converted only when its object needs it; a value that cannot be
// converted ends the pass.
struct FilaCrono {
    const QVariantList &v;

    // Null, a missing column and text that is no number all throw, so a 0 returned here was really
    // stored.
    qint64 enter(int i) const
    {
        const QVariant x = v.value(i);
        bool ok = false;
        const qint64 n = x.isNull() ? 0 : x.toLongLong(&ok);
        if (x.isNull() || !ok)
            throw NoAplicableCrono{};
        return n;
    }
    // Any non-zero number counts as true, so both 1 and -1 do; only null ends the pass.
    bool boolea(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicableCrono{};
        return x.toLongLong() != 0;
    }
    void font(Estil &e) const
    {
        e.tamany = int(enter(CrTamany));
        e.bold = boolea(CrBold);
        e.italic = boolea(CrItalic);
        e.under = boolea(CrUnder);
        e.font = v.value(CrFont).toString();
        e.cfons = enter(CrFons);
        e.cfont = enter(CrFontColor);
        e.opac = true;
    }
};

}  // namespace

DissenyCrono llegirDissenyCrono(store::Database &rscreen)
{
    DissenyCrono d;
    const QList<QVariantList> files = rscreen.rows(
        QStringLiteral("Select NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, Under, Font, Visible, CFons, "
                       "CFont from Crono where NomRecurs = ? order by IdAuto"),
        {QStringLiteral("(Torvel)")});
    d.teFiles = !files.isEmpty();
    // Counts rows of any kind, so the free text is tied to its place in the table and not to its
    // name.
    int n = 0;
    for (const QVariantList &v : files) {
        const QVariant nomV = v.value(CrNom);
        const QString nom = nomV.toString();
        const FilaCrono f{v};
        try {
            Estil e;
            if (nom == QLatin1String("Aparell")) {
                e.left = int(f.enter(CrLeft));
                e.top = int(f.enter(CrTop));
                e.tamany = int(f.enter(CrTamany));
                e.llarg = int(f.enter(CrLlarg));
                e.llargBuit = false;
                e.visible = f.boolea(CrVisible);
                d.aparell = e;
            } else if (nom == QLatin1String("Linia")) {
                e.top = int(f.enter(CrTop));
                e.left = int(f.enter(CrLeft));
                // Read without enter(): a null or unreadable length becomes 0 and sets llargBuit
                // instead of ending the pass.
                const QVariant llarg = v.value(CrLlarg);
                e.llarg = llarg.isNull() ? 0 : llarg.toInt();
                e.llargBuit = e.llarg == 0;
                e.cfont = f.enter(CrFontColor);
                e.cfons = f.enter(CrFons);
                e.visible = f.boolea(CrVisible);
                d.linia = e;
            } else if (nom == QLatin1String("Crono")) {
                e.top = int(f.enter(CrTop));
                f.font(e);
                e.left = int(f.enter(CrLeft));
                // The Visible column is not consulted for the digits.
                e.visible = true;
                d.digits = e;
            } else if (n == 3) {
                // Set before the style is converted, so a bad column leaves teText and text
                // filled, estilText at its defaults and aturat true.
                d.teText = true;
                if (nomV.isNull()) {
                    d.textNul = true;
                } else {
                    d.text = nom;
                    e.left = int(f.enter(CrLeft));
                    e.top = int(f.enter(CrTop));
                    f.font(e);
                    e.visible = f.boolea(CrVisible);
                    d.estilText = e;
                }
            }
        } catch (const NoAplicableCrono &) {
            d.aturat = true;
            break;
        }
        ++n;
    }
    return d;
}

}  // namespace display
