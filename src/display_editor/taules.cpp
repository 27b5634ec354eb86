/*
 * Reads the rows of the three layout tables and writes edited grids back onto them. Rows are read
 * in IdAuto order, and mostly it is their position that tells which object they describe. Each
 * save works in one transaction: it reads the rows again, checks them against the keys the window
 * showed, merges the grid's cells into them, updates them one by one and commits. An exception on
 * the way rolls the database back and goes on to the caller, so a layout is stored whole or not at
 * all.
 */
#include "taules.h"

#include <QFileInfo>

#include "store/database.h"

namespace display_editor {

namespace {

// Table names come only from this list.
QString nomTaula(Taula t)
{
    // The name is joined into the SQL text, because a table name cannot be a bound parameter; the
    // cell values are passed as parameters instead.
    switch (t) {
    case Taula::Notes: return QStringLiteral("Notes");
    case Taula::Llistats: return QStringLiteral("Llistats");
    case Taula::Crono: return QStringLiteral("Crono");
    }
    return QString();
}

// Only Notes has its Transparent column read and written. llegirFiles and escriureFila both ask
// here, so their column lists stay in step.
bool ambTransparent(Taula t)
{
    return t == Taula::Notes;
}

// Turns a cell into a whole number or an empty value: the text "120" gives 120, while null, "abc"
// or "12.5" gives an empty QVariant, which is bound as null.
QVariant nombre(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariant textNul(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toString());
}

// A cell of spaces counts as empty; a cell holding 0 does not.
bool buit(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A number cell onto a stored number: an empty cell keeps what is stored.
void numeroOGuardat(QVariant &desti, const QVariant &cella)
{
    // With 360 stored, an empty cell leaves 360 and a cell of "400" makes it 400.
    if (!buit(cella))
        desti = nombre(cella);
}

// A cell stored null when empty.
QVariant nulSiBuit(const QVariant &cella)
{
    // Unlike numeroOGuardat, clearing the cell erases the stored number. This is used where having
    // no value is a valid state, as for llarg and the colours.
    return buit(cella) ? QVariant() : nombre(cella);
}

// Merges the cells that are handled alike in the three tables. The key, the name and the font are
// left as stored, because whether they may change depends on the row, and the calling save decides
// that.
void copiarComuna(Fila &desti, const Fila &g, bool ambTransp)
{
    numeroOGuardat(desti.left, g.left);
    numeroOGuardat(desti.top, g.top);
    numeroOGuardat(desti.tamany, g.tamany);
    desti.llarg = nulSiBuit(g.llarg);
    desti.bold = g.bold;
    desti.italic = g.italic;
    desti.under = g.under;
    // For a table without the column, the value that llegirFiles filled in stays.
    if (ambTransp)
        desti.transparent = g.transparent;
    desti.visible = g.visible;
    desti.cfons = nulSiBuit(g.cfons);
    desti.cfont = nulSiBuit(g.cfont);
}

}  // namespace

QVector<Fila> llegirFiles(store::Database &rscreen, Taula t)
{
    // Tables without Transparent select the constant -1 in its place, so the column indexes below
    // hold for all three tables. The order by IdAuto is what gives a row its position; changing it
    // would shift every save. Left and Top are bracketed because they are also SQL words.
    const QString sql = QStringLiteral("Select IdAuto, NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, Under, %1"
                                       "Font, Visible, CFons, CFont from %2 where NomRecurs = ? order by IdAuto")
                            .arg(ambTransparent(t) ? QStringLiteral("Transparent, ") : QStringLiteral("-1, "),
                                 nomTaula(t));
    QVector<Fila> files;
    for (const QVariantList &v : rscreen.rows(sql, {QString::fromLatin1(NomDisseny)})) {
        Fila f;
        f.id = v.value(0).toLongLong();
        // A null name is remembered apart from an empty one, so that escriureFila can write null
        // back on rows whose name a save does not touch.
        f.nomNul = v.value(1).isNull();
        f.nomObjecte = v.value(1).toString();
        f.left = nombre(v.value(2));
        f.top = nombre(v.value(3));
        f.tamany = nombre(v.value(4));
        f.llarg = nombre(v.value(5));
        f.bold = v.value(6).toLongLong() != 0;
        f.italic = v.value(7).toLongLong() != 0;
        f.under = v.value(8).toLongLong() != 0;
        // A null here counts as transparent, whereas a null in the other tick columns counts as
        // off.
        f.transparent = v.value(9).isNull() || v.value(9).toLongLong() != 0;
        f.font = textNul(v.value(10));
        f.visible = v.value(11).toLongLong() != 0;
        f.cfons = nombre(v.value(12));
        f.cfont = nombre(v.value(13));
        files << f;
    }
    return files;
}

// The layout's rows were deleted or renamed by someone else since the window read them: nothing of
// the save may be stored, and the window must say so rather than take the save as done.
store::StoreError dissenyDesaparegut(Taula t)
{
    // Raised at two points: by filesPerDesar before anything is written, and by escriureFila when
    // an update finds no row. Both happen inside the transaction, so the save is rolled back.
    return store::StoreError(store::jet::RecordDeleted,
                             QStringLiteral("The layout's rows in %1 were deleted or renamed since they were read.").arg(nomTaula(t)),
                             nomTaula(t));
}

// The order is kept, since the comparison in filesPerDesar is of positions as well as keys.
QVector<qint64> clausDe(const QVector<Fila> &files)
{
    QVector<qint64> out;
    for (const Fila &f : files)
        out << f.id;
    return out;
}

// The rows a save writes, read inside its write: the grid's rows go to them by position, so they must
// be the very rows the window showed (`mostrades`, their keys in order); without those, a grid that
// holds rows needs rows to write on.
QVector<Fila> filesPerDesar(store::Database &rscreen, Taula t, bool graellaBuida, const QVector<qint64> *mostrades)
{
    QVector<Fila> files = llegirFiles(rscreen, t);
    // If the window showed keys 11, 12, 13 and row 12 has since gone, the table gives 11, 13 and
    // the cells meant for 12 would land on 13; the lists differ, so the save stops. With no keys
    // given, it stops only when the grid has rows and the table has none. An empty grid on an
    // empty table passes and writes nothing.
    if (mostrades ? clausDe(files) != *mostrades : files.isEmpty() && !graellaBuida)
        throw dissenyDesaparegut(t);
    return files;
}

void escriureFila(store::Database &rscreen, Taula t, const Fila &f)
{
    const QString sql = QStringLiteral("Update %1 set NomObjecte = ?, [Left] = ?, [Top] = ?, Tamany = ?, Llarg = ?, "
                                       "Bold = ?, Italic = ?, Under = ?, %2Font = ?, Visible = ?, CFons = ?, CFont = ? "
                                       "where IdAuto = ?")
                            .arg(nomTaula(t), ambTransparent(t) ? QStringLiteral("Transparent = ?, ") : QString());
    // The values are bound by position, so this list must follow the order of the question marks
    // above, with the key last.
    QVariantList p{f.nomNul ? QVariant() : QVariant(f.nomObjecte), f.left, f.top, f.tamany, f.llarg,
                   f.bold, f.italic, f.under};
    if (ambTransparent(t))
        p << f.transparent;
    p << f.font << f.visible << f.cfons << f.cfont << f.id;
    // No row updated means the key vanished after the rows were read.
    if (rscreen.execute(sql, p) == 0)
        throw dissenyDesaparegut(t);
}

// The same names in the same order as the rows of perDefecteNotes, so an index here is also a row
// position. The list is built once and shared by reference.
const QStringList &objectesNotes()
{
    static const QStringList k = {
        QStringLiteral("Aparell"), QStringLiteral("Nom"),   QStringLiteral("Equip"), QStringLiteral("Banderes"),
        QStringLiteral("AparellC"), QStringLiteral("NomC"), QStringLiteral("EquipC"), QStringLiteral("BanderesC"),
        QStringLiteral("Linia"),   QStringLiteral("NP"),    QStringLiteral("D1"),    QStringLiteral("D2"),
        QStringLiteral("NotaA"),   QStringLiteral("Elem"),  QStringLiteral("Penal"), QStringLiteral("NF"),
        QStringLiteral("Ranq"),    QStringLiteral("Nsalt"), QStringLiteral("Go"),    QStringLiteral("Time1"),
        QStringLiteral("Time2")};
    return k;
}

// The same five objects that desarNotes picks out by position as 0, 3, 4, 7 and 18; a change to
// one set must be made in the other.
bool esImatgeNotes(const QString &nomObjecte)
{
    return nomObjecte == QLatin1String("Aparell") || nomObjecte == QLatin1String("Banderes") ||
           nomObjecte == QLatin1String("AparellC") || nomObjecte == QLatin1String("BanderesC") ||
           nomObjecte == QLatin1String("Go");
}

// The first text carries no number: 1 gives "Free Text", 2 gives "Free Text 2".
QString textLliurePerDefecte(int n)
{
    return n <= 1 ? QStringLiteral("Free Text") : QStringLiteral("Free Text %1").arg(n);
}

QString fonsDesat(const QString &mostrat)
{
    const QString relatiu = QString::fromLatin1(FonsPerDefecte);
    QString unificat = mostrat;
    unificat.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The default background is stored as its relative path whatever folder stands before it, so
    // it can be found again under another program folder. Slashes are unified and case ignored for
    // the comparison only; another path is returned exactly as it was shown.
    if (unificat.endsWith(relatiu, Qt::CaseInsensitive))
        return relatiu;
    return mostrat;
}

QString fonsMostrat(const QString &desat, const QString &parentFolder)
{
    if (desat == QLatin1String("(none)"))
        return desat;
    // An absolute path is shown as it is only while its file exists.
    if (!desat.isEmpty() && QFileInfo(desat).isAbsolute() && QFileInfo(desat).isFile())
        return desat;
    QString relatiu = desat;
    relatiu.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // No separator is added between the two parts, so one of them must supply it.
    return parentFolder + relatiu;
}

// Saves the score screen. The rows before FilaFons come from the grid and the row at FilaFons
// takes the background path. texts is changed in place: blank entries come back to the caller as
// the default texts that were stored.
void desarNotes(store::Database &rscreen, const QVector<Fila> &graella, QStringList &texts, const QString &fons,
                const QVector<qint64> *mostrades)
{
    // The loop indexes texts for four rows, so a shorter list is filled up first.
    while (texts.size() < 4)
        texts << QString();
    rscreen.beginTransaction();
    try {
        QVector<Fila> files = filesPerDesar(rscreen, Taula::Notes, graella.isEmpty(), mostrades);
        for (int p = 0; p < files.size(); ++p) {
            Fila &f = files[p];
            if (p == FilaFons) {
                // The background row keeps its path in the name column; its other cells are
                // written back as they were read.
                f.nomObjecte = fonsDesat(fons);
                f.nomNul = false;
            } else if (p < graella.size() && p < FilaFons) {
                const Fila &g = graella[p];
                copiarComuna(f, g, true);
                // The font of a picture row is never stored; an empty font cell keeps it.
                const bool imatge = p == 0 || p == 3 || p == 4 || p == 7 || p == 18;
                if (!imatge && !buit(g.font))
                    f.font = g.font.toString();
                // A free text row shows its own name, so the text is stored as NomObjecte. The
                // four rows from PrimerTextLliure on map to texts[0] to texts[3], and the defaults
                // are numbered from 1.
                if (p >= PrimerTextLliure && p < PrimerTextLliure + 4) {
                    QString &t = texts[p - PrimerTextLliure];
                    if (t.isEmpty())
                        t = textLliurePerDefecte(p - PrimerTextLliure + 1);
                    f.nomObjecte = t;
                    f.nomNul = false;
                }
            } else {
                // Rows with no grid row to match, and those after the background, are not written
                // at all.
                continue;
            }
            escriureFila(rscreen, Taula::Notes, f);
        }
        rscreen.commit();
    } catch (...) {
        rscreen.rollback();
        throw;
    }
}

// The order is shared with perDefectePercentatges and with the percentages list that
// llegirLlistats returns and desarLlistats takes, all matched by index.
QStringList filesPercentatge(bool equips)
{
    if (equips)
        return {QStringLiteral("%RanE"), QStringLiteral("%NomE"), QStringLiteral("%TotE")};
    return {QStringLiteral("%RanI"), QStringLiteral("%NomI"), QStringLiteral("%EquI"), QStringLiteral("%TotI")};
}

DissenyLlistatsEditor llegirLlistats(store::Database &rscreen, bool equips)
{
    DissenyLlistatsEditor d;
    const QVector<Fila> files = llegirFiles(rscreen, Taula::Llistats);
    d.teFiles = !files.isEmpty();
    // The keys in reading order, in the form desarLlistats expects for mostrades.
    d.claus = clausDe(files);
    const QStringList noms = filesPercentatge(equips);
    // Sized in advance, so a percentage whose row is absent stays an empty string and the indexes
    // still match the names.
    d.percentatges = QStringList(noms.size(), QString());
    for (int p = 0; p < files.size(); ++p) {
        const Fila &f = files[p];
        if (p <= 6) {
            d.superior << f;
        } else if (p == 7) {
            // Rows 7 to 10 are not drawn objects of their own but hold settings of the ranking
            // table, spread over the ordinary columns.
            d.llistat.left = f.left;
            d.llistat.top = f.top;
            d.llistat.mida = f.tamany;
            d.llistat.bold = f.bold;
            d.llistat.font = f.font;
            d.llistat.cfont = f.cfont;
        } else if (p == 8) {
            // Here Left holds the height, Top the width and Tamany the number of rows;
            // desarLlistats writes them back the same way round.
            d.llistat.alcada = f.left;
            d.llistat.amplada = f.top;
            d.llistat.files = f.tamany;
        } else if (p == 9) {
            d.llistat.fed = f.visible;
        } else if (p == 10) {
            d.llistat.banderaAlcada = f.left;
            d.llistat.banderaAmplada = f.top;
            d.llistat.banderes = f.visible;
        } else {
            // From row 11 on the name decides. The percentage rows of the other view are not in
            // noms, give -1 and are passed over.
            const int i = int(noms.indexOf(f.nomObjecte));
            if (i >= 0)
                d.percentatges[i] = f.left.isValid() ? f.left.toString() : QString();
        }
    }
    return d;
}

void desarLlistats(store::Database &rscreen, const QVector<Fila> &superior, QString &textLliure,
                   const GraellaLlistat &llistat, bool equips, const QStringList &percentatges,
                   const QVector<qint64> *mostrades)
{
    const QStringList noms = filesPercentatge(equips);
    rscreen.beginTransaction();
    try {
        QVector<Fila> files = filesPerDesar(rscreen, Taula::Llistats, superior.isEmpty(), mostrades);
        for (int p = 0; p < files.size(); ++p) {
            Fila &f = files[p];
            if (p <= 6) {
                // Without a grid row there is nothing to merge, so the stored row stays untouched.
                if (p >= superior.size())
                    continue;
                const Fila &g = superior[p];
                copiarComuna(f, g, false);
                // Row 0 is the picture, which takes no font; for the others an empty font cell
                // keeps the stored one.
                if (p != 0 && !buit(g.font))
                    f.font = g.font.toString();
                if (p == 6) {
                    if (textLliure.isEmpty())
                        textLliure = textLliurePerDefecte(1);
                    f.nomObjecte = textLliure;
                    f.nomNul = false;
                }
            } else if (f.nomObjecte == QLatin1String("Llistat")) {
                // After row 6 the rows to write are recognised by their stored name, not by
                // position.
                numeroOGuardat(f.left, llistat.left);
                numeroOGuardat(f.top, llistat.top);
                numeroOGuardat(f.tamany, llistat.mida);
                f.bold = llistat.bold;
                if (!buit(llistat.font))
                    f.font = llistat.font.toString();
                f.cfont = nulSiBuit(llistat.cfont);
                f.visible = true;
            } else if (f.nomObjecte == QLatin1String("Llistat2")) {
                numeroOGuardat(f.left, llistat.alcada);
                numeroOGuardat(f.top, llistat.amplada);
                numeroOGuardat(f.tamany, llistat.files);
                f.visible = true;
            } else if (f.nomObjecte == QLatin1String("Fed")) {
                // The initials row belongs to the individual view; the team view leaves it alone.
                if (equips)
                    continue;
                // Only the tick is changed; the rest of the row goes back as read.
                f.visible = llistat.fed;
            } else if (f.nomObjecte == QLatin1String("Flags")) {
                numeroOGuardat(f.left, llistat.banderaAlcada);
                numeroOGuardat(f.top, llistat.banderaAmplada);
                // In the individual view flags need the initials tick as well: with banderes on
                // and fed off they are stored hidden there, but shown in the team view.
                f.visible = llistat.banderes && (equips || llistat.fed);
            } else {
                const int i = int(noms.indexOf(f.nomObjecte));
                // Skips rows this view does not own, among them the other view's percentages, and
                // names for which the caller passed no value.
                if (i < 0 || i >= percentatges.size())
                    continue;
                // A percentage is kept in the Left column; an empty entry leaves the stored one.
                numeroOGuardat(f.left, percentatges[i]);
            }
            escriureFila(rscreen, Taula::Llistats, f);
        }
        rscreen.commit();
    } catch (...) {
        rscreen.rollback();
        throw;
    }
}

void desarCrono(store::Database &rscreen, const QVector<Fila> &graella, QString &textLliure, const QVector<qint64> *mostrades)
{
    rscreen.beginTransaction();
    try {
        QVector<Fila> files = filesPerDesar(rscreen, Taula::Crono, graella.isEmpty(), mostrades);
        // Stops at the shorter of the two lists, so stored rows beyond the grid are left as they
        // are.
        for (int p = 0; p < files.size() && p < graella.size(); ++p) {
            Fila &f = files[p];
            const Fila &g = graella[p];
            copiarComuna(f, g, false);
            // Only rows 1 and 2 take a font from the grid; rows 0 and 3 keep the stored one.
            if ((p == 1 || p == 2) && !buit(g.font))
                f.font = g.font.toString();
            if (p == 3) {
                if (textLliure.isEmpty())
                    textLliure = textLliurePerDefecte(1);
                // Row 3 is the free text, stored as the row's name. The default also goes back to
                // the caller through textLliure.
                f.nomObjecte = textLliure;
                f.nomNul = false;
            }
            escriureFila(rscreen, Taula::Crono, f);
        }
        rscreen.commit();
    } catch (...) {
        rscreen.rollback();
        throw;
    }
}

}  // namespace display_editor
