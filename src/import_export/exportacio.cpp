/*
 * Builds the export workbook in memory, one sheet for each ticked list, from the tables of an open
 * competition or query file. construirLlibre goes through the lists in order and hands each new
 * sheet to its builder, which reads its rows into a TaulaEx and then writes cells by fixed row and
 * column numbers. Titles take the first three rows, the first headings stand in row 5 or 6, and
 * classification blocks follow one another down the sheet. The team columns are worked out by
 * passadesEquips just before the team sheet reads them. A read that fails in a builder throws
 * through construirLlibre, so the caller gets no partial workbook.
 */
#include "import_export/exportacio.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <optional>

#include "common/messages.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"
#include "teams/actualitzarequips.h"
#include "teams/dadesequips.h"
#include "store/jetfunctions.h"

namespace import_export {

namespace {

QString msgEx(int code, int idioma)
{
    return common::MissatgeOr(code, idioma, QString());
}

// The rows of one SELECT, with their columns found by name without regard to case. A statement
// that cannot run gives no rows: every builder goes on with what it could read.
struct TaulaEx {
    // Lower-case column name to its position in a row. Where a SELECT gives two columns of the
    // same name, the later one replaces the earlier.
    QHash<QString, int> index;
    QList<QVariantList> files;

    int size() const { return int(files.size()); }
    bool te(const QString &camp) const { return index.contains(camp.toLower()); }
    // A column the table lacks, or a row out of range, gives an invalid QVariant, which tests as
    // null. The builders can thus ask for columns such as free1 without checking that the file has
    // them.
    QVariant v(int fila, const QString &camp) const
    {
        const int i = index.value(camp.toLower(), -1);
        return i < 0 || fila < 0 || fila >= files.size() ? QVariant() : files[fila].value(i);
    }
    QString t(int fila, const QString &camp) const
    {
        const QVariant x = v(fila, camp);
        return x.isNull() ? QString() : x.toString();
    }
};

// The rows `sql` selects. A read that fails throws its StoreError: the workbook is not made, and the
// window tells why, rather than a sheet left empty or short being written as whole.
TaulaEx llegirEx(store::Database &db, const QString &sql, const QVariantList &params = {})
{
    TaulaEx t;
    store::Query q = db.query(sql, params);
    // The names are stored in lower case because te() and v() look them up in lower case; both
    // sides must change together.
    for (int i = 0; i < q.columnCount(); ++i)
        t.index.insert(q.columnName(i).toLower(), i);
    while (q.next()) {
        QVariantList fila;
        for (int i = 0; i < q.columnCount(); ++i)
            fila << q.value(i);
        t.files << fila;
    }
    return t;
}

// Reads `sql`, where %1 stands for the table `taula`, read from the table itself unless its
// indexes were found whole in the version of the file read: a row an index lost would be missing
// from a sheet that looks whole.
TaulaEx llegirSencera(store::Database &db, const QString &taula, const QString &sql, const QVariantList &params = {})
{
    // The check of the indexes and the SELECT share one transaction, so that what was found about
    // the indexes holds for the very rows that are read.
    store::Transaction lectura(db, false);
    TaulaEx t = llegirEx(db, sql.arg(store::taulaSencera(db, taula)), params);
    lectura.commit();
    return t;
}

// A stored date (a date, or its ISO text) as a date; anything else as it is.
QVariant valorDataEx(const QVariant &v)
{
    if (v.isNull())
        return v;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v;
    const QString s = v.toString().trimmed();
    // Only the first ten characters count for the ISO form, so "2010-05-03 00:00:00" gives 3 May
    // 2010. The day-first form must match the whole text: "03/05/2010" is a date too, but with a
    // time after it the value stays text.
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : v;
}

// The cell format for dates: month first for language 3, day first for the others.
QString formatData(int idioma)
{
    return idioma == 3 ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");
}

// A mark after the zero trimming: a number when it reads as one, else the text.
void marcaEx(Full &f, int fila, int col, const QVariant &v, bool negreta = false)
{
    if (v.isNull())
        return;
    // Fifteen significant digits keep the binary noise of a double out of the text, so 9.3 reads
    // "9.3".
    QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    text = treureZeros(text);
    bool ok = false;
    // The comma becomes a point only in the copy that is parsed. " 09.350" is trimmed to "9.350"
    // and written as the number 9.35, "9,350" gives the same number, and text that is no number is
    // written with its comma untouched.
    const double n = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
    if (ok)
        f.nombre(fila, col, n, negreta);
    else
        f.text(fila, col, text, negreta);
}

// Writes title, place and date into rows 1 to 3 of the column, from the first row of Dades; the
// classifications of a query file ask for the title alone. With no row in Dades these cells stay
// empty and the sheet goes on.
void titolEx(store::Database &db, Full &f, int col, bool nomesTitol = false)
{
    const TaulaEx d = llegirEx(db, QStringLiteral("Select * from Dades"));
    if (d.size() == 0)
        return;
    f.valor(1, col, d.v(0, QStringLiteral("Titol")));
    if (nomesTitol)
        return;
    f.valor(2, col, d.v(0, QStringLiteral("Lloc")));
    f.valor(3, col, d.v(0, QStringLiteral("Data")));
}

// Step counter of one sheet. It reports 0 as soon as it is made and then once for each pas(). It
// keeps a reference to the options, which must outlive it.
struct ProgresEx {
    const OpcionsExportacio &o;
    int maxim = 0;
    int valor = 0;
    ProgresEx(const OpcionsExportacio &op, int m) : o(op), maxim(m)
    {
        if (o.progres)
            o.progres(0, maxim);
    }
    void pas()
    {
        // The value stops at the maximum, so a builder may take more steps than it announced, as
        // the judges' list does with one more for each apparatus title.
        if (valor < maxim)
            ++valor;
        if (o.progres)
            o.progres(valor, maxim);
    }
};

QString sensePunt(const QString &s)
{
    QString out = s;
    out.remove(u'&');
    return out;
}

// These tables run in parallel: position k is the same apparatus in each of them, and its number
// in the file is k + 1. The order is also that of the columns on the sheets, so a change in one
// table must be made in all.
const char *const MarcaAparell[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
const char *const RangAparell[6] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan"};
const char *const PuntsAparell[6] = {"PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin", "PuntMan"};
const char *const EquipAparell[6] = {"EquipCor", "EquipAro", "EquipPil", "EquipMas", "EquipCin", "EquipMan"};
const char *const PuntEquipAparell[6] = {"PuntEquipCor", "PuntEquipAro", "PuntEquipPil",
                                         "PuntEquipMas", "PuntEquipCin", "PuntEquipMan"};
// Message codes of the apparatus names, in the order of the column tables above.
const int NomAparellEx[6] = {65, 831, 833, 68, 67, 66};

QString l1(const char *s)
{
    return QString::fromLatin1(s);
}

// Position text of a classification: the row's number when its key differs from the previous
// row's; on a tie, with tie-breaking outside points mode, when its stored rank differs from the
// rank of the last row that showed a number.
struct PosicioEx {
    // False until the first row, which shows its number even when its key is an empty text.
    bool hiHa = false;
    QString clauAnterior;
    // Changes only when a number is shown, so each row of a long tie is compared with the row that
    // opened the place, not with its neighbour.
    QString rangMostrat;
    // Rows counted so far, tied ones included. The builders also use it as the distance from the
    // heading row, so they must call seguent() before working out the row.
    int n = 0;
    QString seguent(const QString &clau, const QString &rang, bool desempat)
    {
        ++n;
        // Keys 50, 50, 49 give "1", "" and "3": the tied row shows nothing and the next number
        // counts it. With tie-breaking on and ranks "1", "2", "3" the second row shows "2", as its
        // rank differs from the one last shown.
        bool mostra = !hiHa || clau != clauAnterior;
        if (!mostra && desempat && !rang.trimmed().isEmpty() && rang != rangMostrat)
            mostra = true;
        hiHa = true;
        clauAnterior = clau;
        if (!mostra)
            return QString();
        rangMostrat = rang;
        return QString::number(n);
    }
};

// An empty position is a tie: the cell stays blank rather than getting a 0.
void escriurePosicio(Full &f, int fila, const QString &pos, bool negreta = false)
{
    if (pos.isEmpty())
        return;
    f.nombre(fila, 1, pos.toInt(), negreta);
}

// The free fields of a participant into three columns from col, and the apparatus number into
// colAparell when there is at least one (apparatus 0: no number column).
void campsLliures(Full &f, int fila, const TaulaEx &t, int r, int col, int colAparell = 0, int aparell = 0)
{
    bool alguna = false;
    for (int k = 0; k < 3; ++k) {
        const QVariant v = t.v(r, QStringLiteral("free%1").arg(k + 1));
        // An empty field leaves its own column blank and the others do not move up: a value in
        // free3 alone still goes to col + 2.
        if (v.isNull() || v.toString().isEmpty())
            continue;
        alguna = true;
        f.valor(fila, col + k, v);
    }
    if (alguna && colAparell > 0)
        f.nombre(fila, colAparell, aparell);
}

// Column headings in a row: the messages of the codes, one a column from col on.
void titolsEx(Full &f, int fila, int col, std::initializer_list<int> codis, int idioma)
{
    for (int codi : codis)
        f.text(fila, col++, msgEx(codi, idioma));
}

}  // namespace

// Takes at most one blank and one zero off the front of a fixed-width mark. " 09.350" has seven
// characters, loses the blank, is then six long and loses the zero: "9.350". "10.250" keeps all
// its digits, and texts of other lengths come back as they were.
QString treureZeros(const QString &valor)
{
    QString v = valor;
    // The blank has to go first, since removing it is what brings a seven-character text to the
    // six that the next test looks for.
    if (v.size() == 7 && v.at(0) == u' ')
        v.remove(0, 1);
    if (v.size() == 6 && v.at(0) == u'0')
        v.remove(0, 1);
    return v;
}

// The messages lie in two runs: 1 to 9 are codes 332 to 340, and 10 to 20 are codes 986 to 996.
// From 21 on the figure itself is given, and zero or less gives an empty text.
QString paraulaOrdinal(int n, int idioma)
{
    if (n <= 0)
        return QString();
    if (n <= 9)
        return msgEx(332 + n - 1, idioma);
    if (n <= 20)
        return msgEx(986 + n - 10, idioma);
    return QString::number(n);
}

// Sheet name of a list in capitals, or an empty text for a number that is no list. The text of
// FullBaixes passes through sensePunt() so that no "&" reaches the name.
QString nomFull(int full, int idioma)
{
    switch (full) {
    case FullGimnastes: return msgEx(130, idioma).toUpper();
    case FullBaixes: return sensePunt(msgEx(215, idioma)).toUpper();
    case FullEntrenadors: return msgEx(270, idioma).toUpper();
    case FullJutgesses: return msgEx(283, idioma).toUpper();
    case FullOrdrePas: return msgEx(754, idioma).toUpper();
    case FullHorari: return msgEx(310, idioma).toUpper();
    case FullIndividual: return msgEx(113, idioma).toUpper();
    case FullEquips: return msgEx(353, idioma).toUpper();
    case FullAparells: return msgEx(278, idioma).toUpper();
    default: return QString();
    }
}

// ---- Lists ---------------------------------------------------------------------------------------

namespace {

// Column layout shared by the gymnasts and the withdrawals; the column numbers must match those
// filesPersones() writes to.
void columnesPersones(Full &f, int idioma)
{
    f.columna(1, 7, Alineacio::Dreta);
    f.columna(2, 10, Alineacio::Dreta);
    f.columna(3, 30);
    f.columna(4, 30);
    f.columna(5, 15);
    f.columna(6, 15, Alineacio::Centre, formatData(idioma));
}

// Rows start at 6, under headings in row 5. The free fields, when asked for, take columns 8 to 10,
// leaving column 7 empty.
void filesPersones(Full &f, const TaulaEx &t, const OpcionsExportacio &o, bool lliures)
{
    ProgresEx p(o, t.size());
    for (int r = 0; r < t.size(); ++r) {
        // The headings are written with the first row, so an empty list keeps its titles and shows
        // no headings.
        if (r == 0)
            titolsEx(f, 5, 1, {696, 419, 232, 117, 93, 234}, o.idioma);
        const int fila = 6 + r;
        f.valor(fila, 1, t.v(r, QStringLiteral("Dorsal")));
        f.valor(fila, 2, t.v(r, QStringLiteral("Licencia")));
        f.valor(fila, 3, t.v(r, QStringLiteral("Cognoms")));
        f.valor(fila, 4, t.v(r, QStringLiteral("Club")));
        f.valor(fila, 5, t.v(r, QStringLiteral("Categoria")));
        // A date kept as text is turned into a real one here, as otherwise the date format of the
        // column would not apply to it.
        f.valor(fila, 6, valorDataEx(t.v(r, QStringLiteral("Dataneix"))));
        if (lliures)
            campsLliures(f, fila, t, r, 8);
        p.pas();
    }
}

}  // namespace

void llistatGimnastes(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    f.nom = nomFull(FullGimnastes, o.idioma);
    columnesPersones(f, o.idioma);
    titolEx(db, f, 3);
    // The sheet holds either the rows marked Conjunt or the others, never both.
    const TaulaEx t = llegirEx(db, o.conjunts
        ? QStringLiteral("Select * from Gim where Conjunt= True order by club,categoria,cognoms;")
        : QStringLiteral("Select * from Gim where Conjunt= false order by club,categoria,cognoms;"));
    filesPersones(f, t, o, true);
}

void llistatBaixes(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    f.nom = nomFull(FullBaixes, o.idioma);
    columnesPersones(f, o.idioma);
    titolEx(db, f, 3);
    const TaulaEx t = llegirEx(db, QStringLiteral("Select * from Baixes order by club,categoria,cognoms;"));
    filesPersones(f, t, o, false);
}

void llistatEntrenadors(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    f.nom = nomFull(FullEntrenadors, o.idioma);
    f.columna(1, 10, Alineacio::Dreta);
    f.columna(2, 30);
    f.columna(3, 30);
    f.columna(4, 15);
    f.columna(5, 10, Alineacio::Centre);
    titolEx(db, f, 2);
    const TaulaEx t = llegirEx(db, QStringLiteral("Select * from Entrenador order by Equip, Entrenador;"));
    ProgresEx p(o, t.size());
    // In the order of the heading codes in the loop below; column c + 1 takes field c.
    const char *camps[5] = {"Licencia", "Entrenador", "Equip", "Federacio", "Fed"};
    for (int r = 0; r < t.size(); ++r) {
        if (r == 0)
            titolsEx(f, 5, 1, {419, 781, 117, 268, 269}, o.idioma);
        for (int c = 0; c < 5; ++c)
            f.valor(6 + r, c + 1, t.v(r, l1(camps[c])));
        p.pas();
    }
}

// One block for each apparatus, with its name in bold above its judges. It depends on the SELECT
// sorting by NumAparell, as a new block opens whenever the apparatus text changes from one row to
// the next.
void llistatJutgesses(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    f.nom = nomFull(FullJutgesses, o.idioma);
    f.columna(2, 30);
    f.columna(3, 10);
    f.columna(4, 15);
    f.columna(5, 20);
    f.columna(6, 10, Alineacio::Centre);
    titolEx(db, f, 2);
    const TaulaEx t = llegirEx(db, QStringLiteral("Select * from Jutges order by NumAparell, NumJut;"));
    ProgresEx p(o, t.size());
    // The row before the current block, and the place within it: place 1 is the apparatus title,
    // and judges start at 2. With two judges the first block has its title in row 6 and judges in
    // 7 and 8; then base becomes 5 + 3 + 2 = 10 and the next title goes to row 11, after two blank
    // rows.
    int base = 5, i = 0;
    QString actual;
    for (int r = 0; r < t.size(); ++r) {
        const QVariant aparell = t.v(r, QStringLiteral("Aparell"));
        // A row without an apparatus stays in the block that is open. If it is the very first row,
        // i becomes 1 and a block with an empty title opens.
        if (aparell.isNull() || store::jetCompare(aparell.toString(), actual) == 0) {
            ++i;
        } else {
            // At the first row nothing has been written yet, so base must not move.
            if (i > 0)
                base += i + 2;
            i = 1;
            actual = aparell.toString();
        }
        if (i == 1) {
            f.text(base + 1, 2, aparell.toString().toUpper(), true);
            i = 2;
            p.pas();
        }
        const int fila = base + i;
        f.valor(fila, 2, t.v(r, QStringLiteral("Nom")));
        f.valor(fila, 3, t.v(r, QStringLiteral("NumJut")));
        f.valor(fila, 4, aparell);
        f.valor(fila, 5, t.v(r, QStringLiteral("Club")));
        f.valor(fila, 6, t.v(r, QStringLiteral("Fed")));
        p.pas();
    }
}

// ---- Order of passage and timetable --------------------------------------------------------------

namespace {

// The two blanks at the end keep this text apart from the rotation that llistatHorari() adds after
// it.
QString titolSubdivisio(int n, int idioma)
{
    return paraulaOrdinal(n, idioma).toUpper() + u' ' + msgEx(319, idioma).toUpper() + QStringLiteral("  ");
}

// Rotation zero or less gives an empty text, so the timetable row then shows its subdivision
// alone.
QString etiquetaRotacio(int r, int idioma)
{
    if (r <= 0)
        return QString();
    return paraulaOrdinal(r, idioma).toUpper() + u' ' + msgEx(318, idioma).toUpper();
}

}  // namespace

void llistatOrdreDePas(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    // The participants and the order of passage read as one state of the file.
    store::Transaction lectura(db, false);
    const TaulaEx gim = llegirEx(db, QStringLiteral("Select * from Gim"));
    QHash<qint64, int> perDorsal;
    // Finds a participant's row by bib without a query for each exercise. If two rows carry the
    // same bib, the later one is kept.
    for (int r = 0; r < gim.size(); ++r)
        perDorsal.insert(gim.v(r, QStringLiteral("Dorsal")).toLongLong(), r);
    f.nom = nomFull(FullOrdrePas, o.idioma);
    f.columna(2, 5);
    f.columna(3, 7, Alineacio::Dreta);
    f.columna(4, 20);
    f.columna(5, 20);
    f.columna(6, 15);
    f.columna(7, 10);
    for (int c = 8; c <= 13; ++c)
        f.columna(c, 10, Alineacio::Centre);
    titolEx(db, f, 2);
    // Only the exercises on the six apparatus: the order of passage also keeps rows of other kinds
    // (Aparell 8), which have no column here. Read from the table itself unless its indexes were
    // found whole: a row an order index lost would be missing from a sheet that looks whole.
    const TaulaEx rot = llegirEx(db, QStringLiteral("Select * from %1 where Aparell >= 1 and Aparell <= 6 order by OrdrePas;")
                                         .arg(store::taulaSencera(db, QStringLiteral("Rot"))));
    lectura.commit();
    ProgresEx p(o, rot.size());
    if (rot.size() == 0)
        return;
    for (int k = 0; k < 6; ++k)
        f.text(6, 8 + k, msgEx(NomAparellEx[k], o.idioma).toUpper());
    // Titles and exercises share the row counter, while numero counts exercises only and does not
    // restart. Subdivisions 1, 1, 2 give a title in row 7, exercises 1 and 2 in rows 8 and 9, a
    // title in row 10 and exercise 3 in row 11.
    int fila = 6, subdivisio = 0, numero = 0;
    for (int r = 0; r < rot.size(); ++r) {
        p.pas();
        const QVariant sv = rot.v(r, QStringLiteral("Subdivisio"));
        // A row without a subdivision, or of subdivision 0, never opens a title row.
        const int sub = sv.isNull() || sv.toString().trimmed().isEmpty() ? subdivisio : sv.toInt();
        if (sub != subdivisio && sub > 0) {
            ++fila;
            subdivisio = sub;
            f.text(fila, 1, titolSubdivisio(sub, o.idioma), true);
        }
        const qint64 num = rot.v(r, QStringLiteral("Num")).toLongLong();
        // An exercise whose bib is not in Gim is still listed, with what Rot holds; only its free
        // fields stay empty.
        const int g = perDorsal.value(num, -1);
        QString lliure[3];
        for (int k = 0; k < 3 && g >= 0; ++k)
            lliure[k] = gim.t(g, QStringLiteral("free%1").arg(k + 1));
        ++fila;
        ++numero;
        f.nombre(fila, 2, numero, true);
        f.valor(fila, 3, rot.v(r, QStringLiteral("Num")));
        f.valor(fila, 4, rot.v(r, QStringLiteral("Nom")));
        f.valor(fila, 5, rot.v(r, QStringLiteral("Club")));
        f.valor(fila, 6, rot.v(r, QStringLiteral("Categoria")));
        f.valor(fila, 7, rot.v(r, QStringLiteral("Grup")));
        const int aparell = rot.v(r, QStringLiteral("Aparell")).toInt();
        // Apparatus 1 to 6 fall in columns 8 to 13, under the headings written above.
        if (aparell >= 1 && aparell <= 6)
            f.text(fila, 7 + aparell, QStringLiteral("X"));
        bool alguna = false;
        for (int k = 0; k < 3; ++k) {
            if (lliure[k].isEmpty())
                continue;
            // The apparatus number goes into column 15 once, and only when the participant has at
            // least one free field; the fields themselves take columns 16 to 18.
            if (!alguna)
                f.nombre(fila, 15, aparell);
            alguna = true;
            f.text(fila, 16 + k, lliure[k]);
        }
    }
}

void llistatHorari(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    f.nom = nomFull(FullHorari, o.idioma);
    f.columna(1, 40);
    f.columna(2, 20, Alineacio::Centre);
    f.columna(3, 20, Alineacio::Centre);
    titolEx(db, f, 1);
    const TaulaEx t = llegirEx(db, QStringLiteral("Select * from Horari order by Subdivisio,Rotacio;"));
    ProgresEx p(o, t.size());
    QString partSubdivisio;
    for (int r = 0; r < t.size(); ++r) {
        p.pas();
        if (r == 0) {
            f.text(5, 2, msgEx(756, o.idioma));
            f.text(5, 3, msgEx(757, o.idioma));
        }
        const int sub = t.v(r, QStringLiteral("Subdivisio")).toInt();
        // A row without a subdivision, or of subdivision 0, repeats the label last made, which is
        // empty until the first numbered one.
        if (sub != 0)
            partSubdivisio = titolSubdivisio(sub, o.idioma);
        const int fila = 6 + r;
        f.text(fila, 1, partSubdivisio + etiquetaRotacio(t.v(r, QStringLiteral("Rotacio")).toInt(), o.idioma));
        f.valor(fila, 2, t.v(r, QStringLiteral("HE")));
        f.valor(fila, 3, t.v(r, QStringLiteral("HC")));
    }
}

// ---- Classifications ----------------------------------------------------------------------------

namespace {

// True when places follow points instead of marks. It is narrower than showing points: a query
// with siNoPunts gets its points column even while perPunts is off, which is why the builders keep
// two flags.
bool modePunts(const OpcionsExportacio &o)
{
    return o.consulta && o.siNoPunts && o.perPunts;
}

QString condicioConjunt(bool conjunts)
{
    return conjunts ? QStringLiteral("Conjunt= true") : QStringLiteral("Conjunt= false");
}

// The heading row of an all-around block, individual or team: place, name, bib, category, the club
// when the rows show it, the six apparatus, the all-around in column 12 and, with points, the points
// in column 13.
void capcaleraClas(Full &f, int fila, const OpcionsExportacio &o, bool club)
{
    if (club)
        titolsEx(f, fila, 1, {119, 143, 233, 93, 117}, o.idioma);
    else
        titolsEx(f, fila, 1, {119, 143, 233, 93}, o.idioma);
    // Without the club the apparatus start one column earlier and end at 10. That leaves column 11
    // free for the team penalty, while the all-around is in 12 in both layouts.
    const int primera = club ? 6 : 5;
    for (int k = 0; k < 6; ++k)
        f.text(fila, primera + k, msgEx(NomAparellEx[k], o.idioma));
    f.text(fila, 12, msgEx(125, o.idioma));
    if (o.consulta && o.siNoPunts)
        f.text(fila, 13, msgEx(123, o.idioma));
}

// A gymnast's own cells in a classification row: name (column 2), bib (3, competitions only),
// category (4) and, when the rows show it, club (5).
void gimnastaClas(Full &f, int fila, const TaulaEx &t, int r, const OpcionsExportacio &o, bool club)
{
    f.valor(fila, 2, t.v(r, QStringLiteral("Cognoms")));
    if (!o.consulta)
        f.valor(fila, 3, t.v(r, QStringLiteral("Dorsal")));
    f.valor(fila, 4, t.v(r, QStringLiteral("Categoria")));
    if (club)
        f.valor(fila, 5, t.v(r, QStringLiteral("Club")));
}

}  // namespace

void clasIndividual(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    const bool punts = modePunts(o);
    const bool ambPunts = o.consulta && o.siNoPunts;
    f.nom = nomFull(FullIndividual, o.idioma);
    f.columna(1, 7, Alineacio::Dreta);
    f.columna(2, 30);
    f.columna(3, 5, Alineacio::Dreta);
    f.columna(5, 25);
    // In points mode these columns hold points, so they do not get the three decimals of a mark.
    for (int c = 6; c <= 11; ++c)
        f.columna(c, c <= 9 ? 8 : -1, Alineacio::Centre, punts ? QString() : QStringLiteral("0.000"));
    f.columna(12, 10, Alineacio::Centre, QStringLiteral("0.000"));
    f.columna(13, 10, Alineacio::Dreta);
    titolEx(db, f, 2, o.consulta);
    QString sql = QStringLiteral("Select * from %1 where ") + condicioConjunt(o.conjunts) + QStringLiteral(" and isnull(Total)=false");
    // A ranking by marks needs a stored rank and leaves out rows without one; a ranking by points
    // takes every row that has a total.
    if (!punts)
        sql += QStringLiteral(" and isnull(RanTot)=false");
    sql += QStringLiteral(" order by ");
    if (o.perCategoria)
        sql += QStringLiteral("categoria,");
    // val() makes the rank sort as a number, so that 2 comes before 10.
    sql += punts ? QStringLiteral("PuntTot desc,total desc,val(RanTot),cognoms;") : QStringLiteral("total desc,val(RanTot),cognoms;");
    const TaulaEx t = llegirSencera(db, QStringLiteral("Gim"), sql);
    ProgresEx p(o, t.size());
    int capcalera = 5, darrera = 4;
    QString categoria;
    PosicioEx pos;
    for (int r = 0; r < t.size(); ++r) {
        const QString cat = t.t(r, QStringLiteral("Categoria"));
        const bool nouBloc = r == 0 || (o.perCategoria && store::jetCompare(cat, categoria) != 0);
        if (nouBloc) {
            // With the last row of a block at 9, the next heading goes to row 12, after two blank
            // rows.
            capcalera = r == 0 ? 5 : darrera + 3;
            categoria = cat;
            // A new counter starts the places again at 1 and keeps the first row from being tied
            // with the last one of the category before.
            pos = PosicioEx();
            capcaleraClas(f, capcalera, o, true);
        }
        const QString clau = punts ? t.t(r, QStringLiteral("PuntTot")) : t.t(r, QStringLiteral("Total"));
        const QString text = pos.seguent(clau, t.t(r, QStringLiteral("RanTot")), o.desempat && !punts);
        // Relies on seguent() having just counted this row: the first one lands directly under the
        // heading.
        const int fila = capcalera + pos.n;
        darrera = fila;
        escriurePosicio(f, fila, text);
        gimnastaClas(f, fila, t, r, o, true);
        for (int k = 0; k < 6; ++k)
            marcaEx(f, fila, 6 + k, t.v(r, l1(punts ? PuntsAparell[k] : MarcaAparell[k])));
        marcaEx(f, fila, 12, t.v(r, QStringLiteral("Total")));
        if (ambPunts)
            marcaEx(f, fila, 13, t.v(r, QStringLiteral("PuntTot")));
        if (!o.consulta)
            campsLliures(f, fila, t, r, 15);
        p.pas();
    }
    // The bib column goes last, because every column number used above still counts it.
    if (o.consulta)
        f.esborrarColumna(3);
}

void clasAparells(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    const bool punts = modePunts(o);
    const bool disposicioPunts = o.consulta && o.siNoPunts;
    f.nom = nomFull(FullAparells, o.idioma);
    f.columna(1, 7, Alineacio::Dreta);
    f.columna(2, 30);
    // Two layouts: with points there is no bib column, the mark is in 5 and the points in 6;
    // without them the bib is in 3 and the mark in 6.
    if (disposicioPunts) {
        f.columna(4, 20);
        f.columna(5, 8, Alineacio::Centre, QStringLiteral("0.000"));
        f.columna(6, 8, Alineacio::Dreta);
    } else {
        f.columna(3, 5, Alineacio::Dreta);
        f.columna(5, 20);
        f.columna(6, 8, Alineacio::Centre, QStringLiteral("0.000"));
    }
    titolEx(db, f, 2, o.consulta);
    const QString conj = condicioConjunt(o.conjunts);
    QList<QVariant> passades;
    if (o.perCategoria) {
        const TaulaEx cats = llegirSencera(db, QStringLiteral("Gim"), QStringLiteral("Select categoria from %1 where ") + conj +
                                                                          QStringLiteral(" group by categoria order by categoria;"));
        for (int r = 0; r < cats.size(); ++r)
            passades << cats.v(r, QStringLiteral("categoria"));
    } else {
        // One pass over all the rows. The value is not used in the SELECT, as the category
        // condition is added only when listing by category.
        passades << QVariant(QStringLiteral("*"));
    }
    // Only the number of these rows matters: none ends the sheet at its titles, otherwise six
    // times the number is the maximum of the progress.
    const TaulaEx tots = llegirSencera(db, QStringLiteral("Gim"), QStringLiteral("Select * from %1 where ") + conj + QStringLiteral(" and isnull(Total)=false;"));
    if (tots.size() == 0)
        return;
    ProgresEx p(o, 6 * tots.size());
    // Set so that the first heading falls in row 5. A block that ends in row 8 is followed by a
    // heading in row 10, with one blank row between.
    int darrera = 3;
    for (const QVariant &passada : passades) {
        for (int k = 0; k < 6; ++k) {
            QString sql = QStringLiteral("Select * from %1 where ") + conj + QStringLiteral(" and isnull(") + l1(MarcaAparell[k]) + QStringLiteral(")=false");
            if (!punts)
                sql += QStringLiteral(" and isnull(") + l1(RangAparell[k]) + QStringLiteral(")=false");
            QVariantList params;
            if (o.perCategoria) {
                // In SQL "= ?" never matches a null, so the participants without a category need a
                // condition of their own.
                if (passada.isNull()) {
                    sql += QStringLiteral(" and categoria is null");
                } else {
                    sql += QStringLiteral(" and categoria = ?");
                    params << passada;
                }
            }
            sql += QStringLiteral(" order by ");
            if (punts)
                sql += l1(PuntsAparell[k]) + QStringLiteral(" desc,");
            sql += l1(MarcaAparell[k]) + QStringLiteral(" desc,val(") + l1(RangAparell[k]) + QStringLiteral("),total desc,cognoms");
            const TaulaEx t = llegirSencera(db, QStringLiteral("Gim"), sql, params);
            // An apparatus nobody in this pass has a mark for leaves no heading and no gap, since
            // darrera does not move.
            if (t.size() == 0)
                continue;
            const int capcalera = darrera + 2;
            if (disposicioPunts)
                titolsEx(f, capcalera, 1, {119, 143, 93, 117, NomAparellEx[k], 123}, o.idioma);
            else
                titolsEx(f, capcalera, 1, {119, 143, 233, 93, 117, NomAparellEx[k]}, o.idioma);
            PosicioEx pos;
            for (int r = 0; r < t.size(); ++r) {
                const QString clau = punts ? t.t(r, l1(PuntsAparell[k])) : t.t(r, l1(MarcaAparell[k]));
                const QString text = pos.seguent(clau, t.t(r, l1(RangAparell[k])), o.desempat && !punts);
                const int fila = capcalera + pos.n;
                darrera = fila;
                escriurePosicio(f, fila, text);
                if (disposicioPunts) {
                    f.valor(fila, 2, t.v(r, QStringLiteral("Cognoms")));
                    f.valor(fila, 3, t.v(r, QStringLiteral("Categoria")));
                    f.valor(fila, 4, t.v(r, QStringLiteral("Club")));
                    marcaEx(f, fila, 5, t.v(r, l1(MarcaAparell[k])));
                    f.valor(fila, 6, t.v(r, l1(PuntsAparell[k])));
                } else {
                    gimnastaClas(f, fila, t, r, o, true);
                    marcaEx(f, fila, 6, t.v(r, l1(MarcaAparell[k])));
                    if (!o.consulta)
                        campsLliures(f, fila, t, r, 10, 9, k + 1);
                }
                p.pas();
            }
        }
    }
    // In the layout with points column 3 is the category, so it must stay.
    if (o.consulta && !disposicioPunts)
        f.esborrarColumna(3);
}

// Each team has a bold line with its gymnasts below it. A team is a run of neighbouring rows with
// the same club, and the same category when listing by category, so the ORDER BY must keep its
// members together. The team line is written when its first gymnast is met and gets its sums once
// the last one is known.
void clasEquips(store::Database &db, const OpcionsExportacio &o, Full &f)
{
    const bool punts = modePunts(o);
    const bool ambPunts = o.consulta && o.siNoPunts;
    f.nom = nomFull(FullEquips, o.idioma);
    f.columna(1, 7, Alineacio::Dreta);
    f.columna(2, 30);
    f.columna(3, 5, Alineacio::Dreta);
    for (int c = 5; c <= 10; ++c)
        f.columna(c, 8, Alineacio::Centre, punts ? QString() : QStringLiteral("0.000"));
    f.columna(11, 4, Alineacio::Centre, QStringLiteral("0.0"));
    f.columna(12, 10, Alineacio::Dreta);
    f.columna(13, 10);
    titolEx(db, f, 2, o.consulta);
    const QString cat = o.perCategoria ? QStringLiteral("categoria,") : QString();
    QString sql;
    if (!o.consulta)
        sql = QStringLiteral("Select * from %1 where isnull(Total)=false and NoEquip=false and Conjunt = false order by ") + cat +
              QStringLiteral("ClasMillor desc,val(RanEquip),Club, EquipTot desc, cognoms;");
    else if (!punts)
        sql = QStringLiteral("Select * from %1 where isnull(Total)=false order by ") + cat +
              QStringLiteral("ClasMillor desc,Club, EquipTot desc, cognoms;");
    else
        sql = QStringLiteral("Select * from %1 where isnull(Total)=false order by ") + cat +
              QStringLiteral("PuntEquipTotal desc,ClasMillor desc,Club, PuntEquipTot desc, EquipTot desc, cognoms;");
    const TaulaEx t = llegirSencera(db, QStringLiteral("Gim"), sql);
    ProgresEx p(o, t.size());
    if (t.size() == 0) {
        if (o.consulta)
            f.esborrarColumna(3);
        return;
    }
    // fila is the last row written, liniaEquip the line of the open team (-1 before the first),
    // and primer and darrer the rows of its first and last gymnast.
    int fila = 4, capcalera = 5, numero = 0, lloc = 0, liniaEquip = -1, primer = 0, darrer = 0;
    bool penalitzacio = false;
    QString club, categoria, categoriaBloc, clauAnterior, rangAnterior;
    // Completes the open team. With the team line in row 6 and gymnasts in 7 to 9, each apparatus
    // cell of row 6 sums rows 7 to 9, and column 12 sums columns 5 to 11 of row 6, penalty
    // included. In points mode column 12 already holds ClasMillor and is only made bold.
    auto tancar = [&]() {
        if (liniaEquip < 0)
            return;
        for (int c = 5; c <= 10; ++c)
            f.suma(liniaEquip, c, primer, c, darrer, c, true);
        if (!punts)
            f.suma(liniaEquip, 12, liniaEquip, 5, liniaEquip, 11, true);
        else
            f.negreta(liniaEquip, 12);
    };
    for (int r = 0; r < t.size(); ++r) {
        const QString c = t.t(r, QStringLiteral("Club"));
        const QString ca = t.t(r, QStringLiteral("Categoria"));
        const bool nou = r == 0 || store::jetCompare(c, club) != 0 || (o.perCategoria && store::jetCompare(ca, categoria) != 0);
        club = c;
        categoria = ca;
        if (nou) {
            // The previous team must be closed before liniaEquip and primer are given to the new
            // one.
            tancar();
            if (r == 0 || (o.perCategoria && store::jetCompare(ca, categoriaBloc) != 0)) {
                // fila still is the last gymnast's row here, so two blank rows separate the
                // categories.
                capcalera = r == 0 ? 5 : fila + 3;
                categoriaBloc = ca;
                numero = 0;
                fila = capcalera;
                capcaleraClas(f, capcalera, o, false);
            }
            ++fila;
            ++numero;
            // Teams still tied after the tie-break share the place, as the team window shows them.
            const QString clau = t.t(r, punts ? QStringLiteral("PuntEquipTotal") : QStringLiteral("ClasMillor"));
            const QString rang = t.t(r, QStringLiteral("RanEquip")).trimmed();
            // The first team of a block is never tied, whatever the block before ended with. Keys
            // 150, 150, 149 without tie-breaking give places 1, 1 and 3; with it the second team
            // gets 2 if its rank is filled in and differs.
            const bool empat = numero > 1 && clau == clauAnterior &&
                               (!o.desempat || rang.isEmpty() || rang == rangAnterior);
            if (!empat)
                lloc = numero;
            clauAnterior = clau;
            rangAnterior = rang;
            liniaEquip = fila;
            f.nombre(fila, 1, lloc, true);
            f.text(fila, 2, c.toUpper(), true);
            if (!o.consulta) {
                const QString pen = t.t(r, QStringLiteral("PenEquip")).trimmed();
                bool ok = false;
                const double valor = QString(pen).replace(u',', u'.').toDouble(&ok);
                if (!pen.isEmpty() && ok) {
                    // Stored as a negative number, so the sum over columns 5 to 11 takes it off:
                    // "0,5" is written as -0.5.
                    f.nombre(fila, 11, -valor, true);
                    penalitzacio = true;
                } else {
                    f.negreta(fila, 11);
                }
            } else {
                if (punts)
                    marcaEx(f, fila, 12, t.v(r, QStringLiteral("ClasMillor")), true);
                f.valor(fila, 13, t.v(r, QStringLiteral("PuntEquipTotal")), true);
            }
            primer = fila + 1;
        }
        ++fila;
        darrer = fila;
        gimnastaClas(f, fila, t, r, o, false);
        for (int k = 0; k < 6; ++k)
            marcaEx(f, fila, 5 + k, t.v(r, l1(punts ? PuntEquipAparell[k] : EquipAparell[k])));
        if (punts)
            marcaEx(f, fila, 12, t.v(r, QStringLiteral("EquipTot")));
        else
            f.suma(fila, 12, fila, 5, fila, 10);
        if (ambPunts)
            f.valor(fila, 13, t.v(r, QStringLiteral("PuntEquipTot")));
        if (!o.consulta)
            campsLliures(f, fila, t, r, 15);
        p.pas();
    }
    // No later row closes the last team, so it is done here.
    tancar();
    // The penalty column goes when no team has one. It has to be removed before column 3, which
    // would move it to another number.
    if (!penalitzacio)
        f.esborrarColumna(11);
    if (o.consulta)
        f.esborrarColumna(3);
}

// ---- Team passes and the whole workbook -----------------------------------------------------------

void passadesEquips(store::Database &db, const OpcionsExportacio &o)
{
    try {
        teams::Opcions op = teams::llegirOpcions(db);
        op.perCategoria = o.perCategoria;
        teams::PassadaFitxer passada;
        passada.limitar = op.limitar;
        passada.classificar = !op.consulta;
        passada.punts = o.consulta && o.siNoPunts;
        teams::passadaFitxer(db, op, passada);
    } catch (const store::StoreError &) {
        // The team sheet then shows the team columns as the file holds them.
    }
}

Llibre construirLlibre(store::Database &db, const OpcionsExportacio &o)
{
    using Builder = void (*)(store::Database &, const OpcionsExportacio &, Full &);
    // Indexed by list number, so the order must follow the Full constants that nomFull() and the
    // ticked lists use.
    static const Builder builders[NombreFulls] = {llistatGimnastes, llistatBaixes,  llistatEntrenadors,
                                                  llistatJutgesses, llistatOrdreDePas, llistatHorari,
                                                  clasIndividual,   clasEquips,     clasAparells};
    Llibre llibre;
    for (int k = 0; k < NombreFulls; ++k) {
        if (!o.fulls[k])
            continue;
        // The participant lists, the order of passage and the timetable belong to competitions only.
        if (o.consulta && k <= FullHorari)
            continue;
        if (o.fullEnCurs)
            o.fullEnCurs(k);
        Full &f = llibre.afegirFull();
        // Has to run before the builder, which reads the team columns from Gim.
        if (k == FullEquips)
            passadesEquips(db, o);
        builders[k](db, o, f);
    }
    // -1 tells the listener that no list is in progress any more; when a builder throws, this call
    // is not reached.
    if (o.fullEnCurs)
        o.fullEnCurs(-1);
    return llibre;
}

}  // namespace import_export
