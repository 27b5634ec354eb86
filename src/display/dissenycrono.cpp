#include "dissenycrono.h"

#include "store/database.h"

namespace display {

namespace {

struct NoAplicable {};

enum { CNom, CLeft, CTop, CTamany, CLlarg, CBold, CItalic, CUnder, CFont, CVisible, CFons, CFontColor };

// The columns of one row, each converted only when its object needs it; a value that cannot be
// converted ends the pass.
struct Fila {
    const QVariantList &v;

    qint64 enter(int i) const
    {
        const QVariant x = v.value(i);
        bool ok = false;
        const qint64 n = x.isNull() ? 0 : x.toLongLong(&ok);
        if (x.isNull() || !ok)
            throw NoAplicable{};
        return n;
    }
    bool boolea(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicable{};
        return x.toLongLong() != 0;
    }
    void font(Estil &e) const
    {
        e.tamany = int(enter(CTamany));
        e.bold = boolea(CBold);
        e.italic = boolea(CItalic);
        e.under = boolea(CUnder);
        e.font = v.value(CFont).toString();
        e.cfons = enter(CFons);
        e.cfont = enter(CFontColor);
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
    int n = 0;
    for (const QVariantList &v : files) {
        const QVariant nomV = v.value(CNom);
        const QString nom = nomV.toString();
        const Fila f{v};
        try {
            Estil e;
            if (nom == QLatin1String("Aparell")) {
                e.left = int(f.enter(CLeft));
                e.top = int(f.enter(CTop));
                e.tamany = int(f.enter(CTamany));
                e.llarg = int(f.enter(CLlarg));
                e.llargBuit = false;
                e.visible = f.boolea(CVisible);
                d.aparell = e;
            } else if (nom == QLatin1String("Linia")) {
                e.top = int(f.enter(CTop));
                e.left = int(f.enter(CLeft));
                const QVariant llarg = v.value(CLlarg);
                e.llarg = llarg.isNull() ? 0 : llarg.toInt();
                e.llargBuit = e.llarg == 0;
                e.cfont = f.enter(CFontColor);
                e.cfons = f.enter(CFons);
                e.visible = f.boolea(CVisible);
                d.linia = e;
            } else if (nom == QLatin1String("Crono")) {
                e.top = int(f.enter(CTop));
                f.font(e);
                e.left = int(f.enter(CLeft));
                e.visible = true;
                d.digits = e;
            } else if (n == 3) {
                d.teText = true;
                if (nomV.isNull()) {
                    d.textNul = true;
                } else {
                    d.text = nom;
                    e.left = int(f.enter(CLeft));
                    e.top = int(f.enter(CTop));
                    f.font(e);
                    e.visible = f.boolea(CVisible);
                    d.estilText = e;
                }
            }
        } catch (const NoAplicable &) {
            d.aturat = true;
            break;
        }
        ++n;
    }
    return d;
}

}  // namespace display
