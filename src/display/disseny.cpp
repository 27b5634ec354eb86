/*
 * Reads the score screen's layout from the Notes table into a DissenyNotes. llegirDissenyNotes
 * takes the rows in IdAuto order and picks a branch by object name; the small readers convert the
 * columns that branch needs through Fila. A value that cannot be used throws NoAplicable, which
 * ends the reading but keeps the rows already applied. Row order matters, because rows with
 * unrecognised names get their meaning from their position.
 */
#include "disseny.h"

#include <QFileInfo>
#include <QStringList>

#include "common/paths.h"
#include "store/database.h"

namespace display {

namespace {

const QStringList &registresGuardats()
{
    static const QStringList k = {QStringLiteral("Aparell"), QStringLiteral("AparellC"), QStringLiteral("Nom"),
                                  QStringLiteral("NomC"), QStringLiteral("Equip"), QStringLiteral("EquipC"),
                                  QStringLiteral("Banderes"), QStringLiteral("BanderesC")};
    return k;
}

const QStringList &etiquetesValor()
{
    static const QStringList k = {QStringLiteral("NP"), QStringLiteral("D1"), QStringLiteral("D2"),
                                  QStringLiteral("Penal"), QStringLiteral("NotaA"), QStringLiteral("Elem"),
                                  QStringLiteral("NF"), QStringLiteral("Ranq"), QStringLiteral("Nsalt")};
    return k;
}

// Thrown by Fila and caught only in the row loop of llegirDissenyNotes, where it stops the
// reading.
struct NoAplicable {};

// The columns of one row, each converted only when its object needs it.
struct Fila {
    // A reference to the row, not a copy, so a Fila must not outlive the list it was made from.
    const QVariantList &v;
    bool setze = false;   // the value goes into a stored record of 16-bit integers

    // A column missing from the row gives a null QVariant, so it fails in the same way as a null
    // or non-numeric value.
    qint64 enter(int i) const
    {
        const QVariant x = v.value(i);
        bool ok = false;
        const qint64 n = x.isNull() ? 0 : x.toLongLong(&ok);
        if (x.isNull() || !ok)
            throw NoAplicable{};
        return n;
    }
    // A position or size: a 16-bit integer in the stored records.
    int mesura(int i) const
    {
        // With setze on, 40000 throws; with it off, the same value is accepted for a label.
        const qint64 n = enter(i);
        if (setze && (n < -32768 || n > 32767))
            throw NoAplicable{};
        return int(n);
    }
    // Any non-zero number counts as true, so 1 and -1 both do. Unlike enter, text that is not a
    // number does not throw and reads as false.
    bool boolea(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicable{};
        return x.toLongLong() != 0;
    }
    QString text(int i) const
    {
        const QVariant x = v.value(i);
        if (x.isNull())
            throw NoAplicable{};
        return x.toString();
    }
};

// Columns of the statement below.
enum { CNom, CLeft, CTop, CTamany, CLlarg, CBold, CItalic, CUnder, CTransparent, CFont, CVisible, CFons, CFontColor };

// The order must match the column list of the Select in llegirDissenyNotes, since the values are
// fetched by position.
void llegirPosicio(const Fila &f, Estil &e)
{
    e.left = f.mesura(CLeft);
    e.top = f.mesura(CTop);
}

void llegirFont(const Fila &f, Estil &e)
{
    e.tamany = f.mesura(CTamany);
    e.bold = f.boolea(CBold);
    e.italic = f.boolea(CItalic);
    e.under = f.boolea(CUnder);
    e.font = f.text(CFont);
    e.cfons = f.enter(CFons);
    e.cfont = f.enter(CFontColor);
    e.opac = !f.boolea(CTransparent);
}

// Pictures use Tamany and Llarg as their two dimensions and read no font columns. A null Llarg
// throws in mesura, so the length is known to be present once llargBuit is cleared.
void llegirImatge(const Fila &f, Estil &e)
{
    llegirPosicio(f, e);
    e.tamany = f.mesura(CTamany);
    e.llarg = f.mesura(CLlarg);
    e.llargBuit = false;
}

// An absolute name is used if its resolved file exists; otherwise the name is looked up through
// parentFile. The result is empty when neither gives a file.
QString trobarFons(const QString &nom)
{
    if (nom.isEmpty())
        return {};
    const QString directe = common::Paths::resolveStored(nom, QString());
    if (QFileInfo(nom).isAbsolute() && QFileInfo(directe).isFile())
        return directe;
    const QString sota = common::Paths::parentFile(nom);
    return QFileInfo(sota).isFile() ? sota : QString();
}

}  // namespace

// True for the names that have their own branch in llegirDissenyNotes; any other name is counted
// there as a free row. The comparison is case-sensitive.
bool esClauNotes(const QString &nomObjecte)
{
    return registresGuardats().contains(nomObjecte) || etiquetesValor().contains(nomObjecte) ||
           nomObjecte == QLatin1String("Linia") || nomObjecte == QLatin1String("Go") ||
           nomObjecte == QLatin1String("Time1") || nomObjecte == QLatin1String("Time2");
}

bool esEtiquetaValor(const QString &nomObjecte)
{
    return etiquetesValor().contains(nomObjecte);
}

DissenyNotes llegirDissenyNotes(store::Database &rscreen)
{
    DissenyNotes d;
    const QList<QVariantList> files = rscreen.rows(
        QStringLiteral("Select NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, Under, Transparent, Font, "
                       "Visible, CFons, CFont from Notes where NomRecurs = ? order by IdAuto"),
        {QStringLiteral("(Torvel)")});
    d.teFiles = !files.isEmpty();
    int lliures = 0;
    for (const QVariantList &v : files) {
        const QString nom = v.value(CNom).toString();
        try {
            // Both objects are new for each row, and the style is stored only after all its
            // columns have been read, so a row that fails leaves no half-filled entry.
            Fila f{v};
            Estil e;
            if (registresGuardats().contains(nom)) {
                // Must be set before the readers run, because mesura checks it on each call.
                f.setze = true;
                if (nom.startsWith(QLatin1String("Aparell")) || nom.startsWith(QLatin1String("Banderes")))
                    llegirImatge(f, e);
                else {
                    llegirPosicio(f, e);
                    llegirFont(f, e);
                }
                e.visible = f.boolea(CVisible);
                d.registres.insert(nom, e);
            } else if (nom == QLatin1String("Linia")) {
                e.top = int(f.enter(CTop));
                e.left = int(f.enter(CLeft));
                // The line's length may be null: it becomes 0 and llargBuit is set, as it is for a
                // stored 0. Its other columns still throw on null.
                const QVariant llarg = v.value(CLlarg);
                e.llarg = llarg.isNull() ? 0 : llarg.toInt();
                e.llargBuit = e.llarg == 0;
                e.cfont = f.enter(CFontColor);
                e.cfons = f.enter(CFons);
                e.visible = f.boolea(CVisible);
                d.linia = e;
            } else if (etiquetesValor().contains(nom)) {
                llegirPosicio(f, e);
                llegirFont(f, e);
                e.visible = f.boolea(CVisible);
                d.valors.insert(nom, e);
            } else if (nom == QLatin1String("Time1") || nom == QLatin1String("Time2")) {
                llegirPosicio(f, e);
                llegirFont(f, e);
                e.visible = f.boolea(CVisible);
                (nom == QLatin1String("Time1") ? d.time1 : d.time2) = e;
            } else if (nom == QLatin1String("Go")) {
                llegirImatge(f, e);
                d.go = e;
            } else {
                // Counted before the name is checked, so an empty name uses up a number: free rows
                // "A", "" and "B" give texts 1 and 3.
                ++lliures;
                if (lliures <= 4 && !nom.isEmpty()) {
                    llegirPosicio(f, e);
                    llegirFont(f, e);
                    e.visible = f.boolea(CVisible);
                    d.textos << TextLliure{lliures, nom, e};
                } else if (lliures == 5) {
                    // The fifth free row names the background. The name is kept even when it is
                    // "(none)" or its file is not found; fons is set only for a file that exists.
                    // Later free rows change nothing but still count as applied.
                    d.nomFons = nom;
                }
                if (lliures == 5 && nom != QLatin1String("(none)")) {
                    const QString fons = trobarFons(nom);
                    if (!fons.isEmpty())
                        d.fons = fons;
                }
            }
        } catch (const NoAplicable &) {
            // The failing row is not counted in filesAplicades, and the rows after it are not
            // read.
            d.aturat = true;
            break;
        }
        ++d.filesAplicades;
    }
    return d;
}

}  // namespace display
