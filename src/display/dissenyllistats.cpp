/*
 * Reads the Llistats rows into a DissenyLlistats and computes how a ranking grid fits its layer.
 * The reader dispatches on the object name, converts through FilaLlistats and, at the first
 * NoAplicableLlistats, stops with aturat set and the earlier results kept. Several objects store
 * their values in columns named for something else, so the mapping in each branch matters. The
 * grid sizing is independent of the reader: it works on plain numbers and asks a callback which
 * row height the grid really takes.
 */
#include "dissenyllistats.h"

#include <QSize>
#include <QStringList>
#include <QVariantList>
#include <cmath>

#include "store/database.h"

namespace display {

namespace {

struct NoAplicableLlistats {};

// Same order as the select list in llegirDissenyLlistats, since values are fetched by position.
enum { LlNom, LlLeft, LlTop, LlTamany, LlLlarg, LlBold, LlItalic, LlUnder, LlFont, LlVisible, LlFons, LlFontColor };

struct FilaLlistats {
    const QVariantList &v;
    int enter(int i) const
    {
        const QVariant x = v.value(i);
        bool ok = false;
        const int n = x.isNull() ? 0 : x.toInt(&ok);
        if (x.isNull() || !ok)
            throw NoAplicableLlistats{};
        return n;
    }
    // Differs from enter(): null ends the pass, but text that is no number gives colour 0.
    qint64 color(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicableLlistats{};
        return x.toLongLong();
    }
    bool boolea(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicableLlistats{};
        return x.toLongLong() != 0;
    }
    // A null font falls back to Arial, so a missing font name never ends the pass.
    QString font() const
    {
        const QVariant x = v.value(LlFont);
        return x.isNull() ? QStringLiteral("Arial") : x.toString();
    }
};

// Style shared by Sub, Rot, Cate and the free label. Llarg is not read, so llargBuit keeps its
// default true.
Estil text(const FilaLlistats &f)
{
    Estil e;
    e.left = f.enter(LlLeft);
    e.top = f.enter(LlTop);
    e.tamany = f.enter(LlTamany);
    e.bold = f.boolea(LlBold);
    e.italic = f.boolea(LlItalic);
    e.under = f.boolea(LlUnder);
    e.font = f.font();
    e.cfons = f.color(LlFons);
    e.cfont = f.color(LlFontColor);
    e.opac = true;
    e.visible = f.boolea(LlVisible);
    return e;
}

// The match is exact and case-sensitive; a name starting with % that is not listed here is taken
// as a free label.
const QStringList &percentatges()
{
    static const QStringList k = {QStringLiteral("%RanE"), QStringLiteral("%NomE"), QStringLiteral("%TotE"),
                                  QStringLiteral("%RanI"), QStringLiteral("%NomI"), QStringLiteral("%EquI"),
                                  QStringLiteral("%TotI")};
    return k;
}

}  // namespace

DissenyLlistats llegirDissenyLlistats(store::Database &rscreen)
{
    DissenyLlistats d;
    const QList<QVariantList> files = rscreen.rows(
        QStringLiteral("Select NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, Under, Font, Visible, CFons, "
                       "CFont from Llistats where NomRecurs = ? order by IdAuto"),
        {QStringLiteral("(Torvel)")});
    d.teFiles = !files.isEmpty();
    for (const QVariantList &v : files) {
        const QString nom = v.value(LlNom).toString();
        const FilaLlistats f{v};
        try {
            if (nom == QLatin1String("Aparell")) {
                Estil e;
                e.left = f.enter(LlLeft);
                e.top = f.enter(LlTop);
                e.tamany = f.enter(LlTamany);
                e.llarg = f.enter(LlLlarg);
                e.llargBuit = false;
                e.visible = f.boolea(LlVisible);
                d.aparell = e;
            } else if (nom == QLatin1String("Sub") || nom == QLatin1String("Rot") || nom == QLatin1String("Cate")) {
                // Converted before the target is chosen, so a failing row leaves sub, rot and cate
                // as they were.
                const Estil e = text(f);
                (nom == QLatin1String("Sub") ? d.sub : nom == QLatin1String("Rot") ? d.rot : d.cate) = e;
            } else if (nom == QLatin1String("Linia")) {
                Estil e;
                e.top = f.enter(LlTop);
                e.left = f.enter(LlLeft);
                // A null, zero or unreadable length is accepted here and recorded as llargBuit.
                const QVariant llarg = v.value(LlLlarg);
                e.llarg = llarg.isNull() ? 0 : llarg.toInt();
                e.llargBuit = e.llarg == 0;
                e.cfont = f.color(LlFontColor);
                e.cfons = f.color(LlFons);
                e.visible = f.boolea(LlVisible);
                d.linia = e;
            } else if (nom == QLatin1String("Compe")) {
                Estil e;
                e.left = f.enter(LlLeft);
                e.top = f.enter(LlTop);
                // The two columns swap roles for this panel: Tamany goes to llarg as the height
                // and Llarg goes to tamany as the font size. Visible is not read, so visible stays
                // false and says nothing about the panel.
                e.llarg = f.enter(LlTamany);     // height
                e.tamany = f.enter(LlLlarg);     // font size
                e.llargBuit = false;
                e.bold = f.boolea(LlBold);
                e.italic = f.boolea(LlItalic);
                e.under = f.boolea(LlUnder);
                e.font = f.font();
                e.cfons = f.color(LlFons);
                e.cfont = f.color(LlFontColor);
                e.opac = true;
                d.compe = e;
            } else if (nom == QLatin1String("Llistat")) {
                // Italic, Under, CFons and Visible are not read for the list; those fields keep
                // the Estil defaults.
                Estil e;
                e.left = f.enter(LlLeft);
                e.top = f.enter(LlTop);
                e.tamany = f.enter(LlTamany);
                e.bold = f.boolea(LlBold);
                e.font = f.font();
                e.cfont = f.color(LlFontColor);
                d.llistat = e;
            } else if (nom == QLatin1String("Llistat2")) {
                // Columns reused as a size: Left is the height, Top the width and Tamany the row
                // count.
                d.llistat2 = DissenyLlistats::Mida{f.enter(LlLeft), f.enter(LlTop), f.enter(LlTamany)};
            } else if (nom == QLatin1String("Fed")) {
                d.mostrarFed = f.boolea(LlVisible);
            } else if (nom == QLatin1String("Flags")) {
                // Stored before the size is converted, so a bad size leaves this set and bandera
                // empty. In the size, Top is the width and Left the height.
                d.mostrarBanderes = f.boolea(LlVisible);
                d.bandera = QSize(f.enter(LlTop), f.enter(LlLeft));
            } else if (percentatges().contains(nom)) {
                d.percentatges.insert(nom, f.enter(LlLeft));
            } else if (!nom.isEmpty()) {
                // Each free row replaces the one before. Rows with a null or empty name are
                // skipped without ending the pass.
                d.lliure = TextLliure{1, nom, text(f)};
            }
        } catch (const NoAplicableLlistats &) {
            d.aturat = true;
            break;
        }
    }
    return d;
}

// Example with top 0, height 1000 and 3 rows: the grid is asked for 333. If it takes 340, the
// height grows to 1021 and 3 rows stay. If it takes 400, the rows need 1200: a layer of 1300 gives
// height 1214, while a layer of 1100 drops to 2 rows, asks for 500 and, if that is taken, ends at
// 1000.
MidaGraella mesurarGraella(int top, int alcadaDesada, int filesDesades, int alcadaCapa,
                           const std::function<int(int)> &alcadaFila)
{
    MidaGraella m;
    int h = top + alcadaDesada > alcadaCapa ? alcadaCapa - top : alcadaDesada;
    // At least one row, which also keeps the division in ajustar from dividing by zero.
    int n = qMax(1, filesDesades);
    int r = 0;
    const auto ajustar = [&] {
        r = alcadaFila(qMax(1, h / n));
        // c is what brings h to one unit more than the rows need. Above 100 the height is left
        // alone and the code below settles it; below 1 the rows already fit with room to spare.
        const int c = int(std::lround(double(r) * n - h + 1));
        if (c >= 1 && c <= 100)
            h += c;
    };
    ajustar();
    if (n * r > h) {
        if (n * r + top > alcadaCapa) {
            // Fewer rows means asking for taller ones, so r and h are worked out again at each
            // step. The loop never goes below one row, even if that row still leaves the layer.
            while (n > 1 && n * r > h && n * r + top > alcadaCapa) {
                --n;
                ajustar();
            }
            h = n * r;
        } else {
            h = n * r + 14;
        }
    }
    m.alcada = h;
    m.files = n;
    m.alcadaFila = r;
    return m;
}

}  // namespace display
