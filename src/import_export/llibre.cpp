/*
 * Builds a workbook in memory, as sheets of typed cells, and writes it to disk with libxlsxwriter.
 * The filling methods store each cell under one number made of its row and column, both counted
 * from 1, so a second cell stored at the same place replaces the first. Sums are kept as ranges
 * and worked out only when asked for, so their source cells may be filled later. Saving hands a
 * temporary path to the writer, which goes through the sheets in the order they were added, stops
 * at the first refused write and reports it as text; an empty text means success.
 */
#include "import_export/llibre.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <xlsxwriter.h>

#include "common/replacefile.h"

namespace import_export {

// Replaces width, alignment and number format together. A negative width stands for the library's
// default, chosen when the file is written.
void Full::columna(int col, double amplada, Alineacio a, const QString &format)
{
    Columna &c = m_columnes[col];
    c.amplada = amplada;
    c.alineacio = a;
    c.format = format;
}

void Full::text(int fila, int col, const QString &valor, bool negreta)
{
    // An empty text that is not bold stores nothing, so a cell already at that place stays. An
    // empty bold one is kept, as a cell that carries only its format.
    if (valor.isEmpty() && !negreta)
        return;
    Cella c;
    c.tipus = Cella::Tipus::Text;
    c.text = valor;
    if (valor.size() > MaximText) {
        // Never split a character made of two UTF-16 units.
        c.text.truncate(MaximText);
        if (c.text.back().isHighSurrogate())
            c.text.chop(1);
        // Remembers the shortened cell by its spreadsheet reference, for example "AB7" for column
        // 28 of row 7; textosRetallats gathers these.
        m_retallades << lletraColumna(col) + QString::number(fila);
    }
    c.negreta = negreta;
    m_celles[clau(fila, col)] = c;
}

void Full::valor(int fila, int col, const QVariant &v, bool negreta)
{
    // A null value leaves the place as it was, unless bold is asked for: then an empty bold cell
    // is stored.
    if (v.isNull() || !v.isValid()) {
        if (negreta)
            text(fila, col, QString(), true);
        return;
    }
    // The type held by the variant decides the kind of cell. Whole numbers become doubles, a date
    // with time loses its time, and a type not listed is stored as its text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        nombre(fila, col, v.toDouble(), negreta);
        return;
    case QMetaType::QDate:
        data(fila, col, v.toDate(), negreta);
        return;
    case QMetaType::QDateTime:
        data(fila, col, v.toDateTime().date(), negreta);
        return;
    default:
        text(fila, col, v.toString(), negreta);
    }
}

void Full::nombre(int fila, int col, double valor, bool negreta)
{
    Cella c;
    c.tipus = Cella::Tipus::Nombre;
    c.nombre = valor;
    c.negreta = negreta;
    m_celles[clau(fila, col)] = c;
}

void Full::data(int fila, int col, const QDate &d, bool negreta)
{
    // An invalid date stores nothing, bold or not.
    if (!d.isValid())
        return;
    Cella c;
    c.tipus = Cella::Tipus::Data;
    c.data = d;
    c.negreta = negreta;
    m_celles[clau(fila, col)] = c;
}

// Keeps the two corners, both included, as numbers and not as formula text, so that
// esborrarColumna can move them.
void Full::suma(int fila, int col, int fila1, int col1, int fila2, int col2, bool negreta)
{
    Cella c;
    c.tipus = Cella::Tipus::Suma;
    c.sumaFila1 = fila1;
    c.sumaCol1 = col1;
    c.sumaFila2 = fila2;
    c.sumaCol2 = col2;
    c.negreta = negreta;
    m_celles[clau(fila, col)] = c;
}

void Full::negreta(int fila, int col)
{
    auto it = m_celles.find(clau(fila, col));
    if (it != m_celles.end())
        it->negreta = true;
    else
        text(fila, col, QString(), true);
}

void Full::esborrarColumna(int col)
{
    // Columns to the right of the removed one move one place left; the others keep their number.
    auto despl = [col](int c) { return c > col ? c - 1 : c; };
    QMap<qint64, Cella> noves;
    for (auto it = m_celles.cbegin(); it != m_celles.cend(); ++it) {
        // The key holds the row above the lowest 20 bits and the column within them: row 3, column
        // 2 is 3 * 1048576 + 2.
        const int f = int(it.key() >> 20);
        const int c = int(it.key() & 0xFFFFF);
        if (c == col)
            continue;
        Cella cella = it.value();
        if (cella.tipus == Cella::Tipus::Suma) {
            // A range that held the removed column shrinks by it, as the spreadsheet does.
            cella.sumaCol1 = despl(cella.sumaCol1);
            // Uses the first column as already moved. With B:D (2 to 4), removing C or D gives 2
            // to 3, so B:C; removing B also gives B:C, which now holds the old C and D. Moving the
            // end only when it lies right of the removed column would leave B:D after removing D,
            // and take in a column from outside the range.
            cella.sumaCol2 = cella.sumaCol2 >= col && cella.sumaCol2 > cella.sumaCol1 ? cella.sumaCol2 - 1
                                                                                          : despl(cella.sumaCol2);
        }
        noves.insert(clau(f, despl(c)), cella);
    }
    // The cells go through a second map because their keys change; moving them inside the map
    // being walked would disturb the walk.
    m_celles = noves;
    QMap<int, Columna> columnes;
    for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it)
        if (it.key() != col)
            columnes.insert(despl(it.key()), it.value());
    m_columnes = columnes;
}

const Cella *Full::cella(int fila, int col) const
{
    auto it = m_celles.find(clau(fila, col));
    return it == m_celles.end() ? nullptr : &it.value();
}

double Full::resultat(int fila, int col) const
{
    // Marks are thousandths: the sum keeps no binary noise below them (44.85, not 44.849999...).
    return std::round(resultat(fila, col, 0) * 1e6) / 1e6;
}

// Works on unrounded values at each level; only the public overload rounds, once, at the end.
// Texts, dates and missing cells count as 0.
double Full::resultat(int fila, int col, int profunditat) const
{
    const Cella *c = cella(fila, col);
    if (!c)
        return 0;
    if (c->tipus == Cella::Tipus::Nombre)
        return c->nombre;
    // A sum that (through others) adds itself has no value; the spreadsheet calls it circular.
    if (c->tipus != Cella::Tipus::Suma || profunditat > 8)
        return 0;
    double total = 0;
    // Both corners are included, and the sum's own cell is skipped if it lies in its range. Depth
    // starts at 0, so nine sums nested in each other are still added and a tenth counts as 0.
    for (int f = c->sumaFila1; f <= c->sumaFila2; ++f)
        for (int k = c->sumaCol1; k <= c->sumaCol2; ++k)
            if (f != fila || k != col)
                total += resultat(f, k, profunditat + 1);
    return total;
}

QString Full::mostra(int fila, int col) const
{
    const Cella *c = cella(fila, col);
    if (!c)
        return QString();
    switch (c->tipus) {
    case Cella::Tipus::Text:
        return c->text;
    case Cella::Tipus::Nombre:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(c->nombre, 'g', 15);
    case Cella::Tipus::Data:
        return c->data.toString(QStringLiteral("yyyy-MM-dd"));
    case Cella::Tipus::Suma:
        // escriure puts this text in the file as the cell's formula, so it must stay a valid
        // formula and not just a readable one.
        return QStringLiteral("=SUM(%1%2:%3%4)")
            .arg(lletraColumna(c->sumaCol1))
            .arg(c->sumaFila1)
            .arg(lletraColumna(c->sumaCol2))
            .arg(c->sumaFila2);
    }
    return QString();
}

// Gives 0 for a sheet without cells. Empty bold cells count; columns that only have a format do
// not.
int Full::darreraFila() const
{
    int fila = 0;
    for (auto it = m_celles.cbegin(); it != m_celles.cend(); ++it)
        fila = qMax(fila, int(it.key() >> 20));
    return fila;
}

QString Full::lletraColumna(int col)
{
    QString out;
    while (col > 0) {
        // Letters have no zero, hence the minus one at each step. For 28: 27 % 26 = 1 gives B and
        // 27 / 26 = 1 remains, which gives A, so "AB".
        const int r = (col - 1) % 26;
        out.prepend(QChar(u'A' + r));
        col = (col - 1) / 26;
    }
    return out;
}

QStringList Llibre::textosRetallats() const
{
    QStringList out;
    // Uses the sheet name as the caller set it, which can differ from the cleaned name written in
    // the file.
    for (const Full &f : m_fulls)
        for (const QString &ref : f.retallades())
            out << f.nom + u'!' + ref;
    return out;
}

// The reference points into the sheet list, and adding another sheet can move the list's elements:
// finish with one sheet before adding the next.
Full &Llibre::afegirFull()
{
    m_fulls.append(Full());
    return m_fulls.last();
}

namespace {

// The spreadsheet refuses some characters and more than 31 characters in a worksheet name, and two
// worksheets of one name.
QString nomFullValid(const QString &nom, QSet<QString> &usats, int n)
{
    QString net;
    for (const QChar ch : nom)
        net += QStringLiteral("[]:*?/\\").contains(ch) ? QChar(u'_') : ch;
    // Cut after trimming, so leading spaces do not use up the 31 characters. A name with nothing
    // left takes its position, such as "Sheet3".
    net = net.trimmed().left(31);
    if (net.isEmpty())
        net = QStringLiteral("Sheet%1").arg(n);
    QString prova = net;
    // Names that differ only in case count as equal, as in the spreadsheet. The name is shortened
    // to make room for the suffix: " (2)" takes 4 characters and leaves 27 for the name.
    for (int i = 2; usats.contains(prova.toCaseFolded()); ++i) {
        const QString sufix = QStringLiteral(" (%1)").arg(i);
        prova = net.left(31 - sufix.size()) + sufix;
    }
    usats.insert(prova.toCaseFolded());
    return prova;
}

// Shares one library format among all cells of the same look, instead of creating one per cell.
// The formats belong to the workbook, so the cache must not be used after workbook_close.
struct FormatsLlibre {
    lxw_workbook *wb = nullptr;
    QHash<QString, lxw_format *> cache;

    lxw_format *format(Alineacio a, const QString &numero, bool negreta)
    {
        // A null format means the library's default look.
        if (a == Alineacio::Defecte && numero.isEmpty() && !negreta)
            return nullptr;
        const QString clau = QStringLiteral("%1|%2|%3").arg(int(a)).arg(numero).arg(negreta);
        if (lxw_format *f = cache.value(clau))
            return f;
        lxw_format *f = workbook_add_format(wb);
        if (a == Alineacio::Centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (a == Alineacio::Dreta)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (!numero.isEmpty())
            format_set_num_format(f, numero.toUtf8().constData());
        if (negreta)
            format_set_bold(f);
        cache.insert(clau, f);
        return f;
    }
};

}  // namespace

QString Llibre::desar(const QString &path, common::ReplaceFailure *causa) const
{
    // The writer builds the file beside the target, which is replaced only by the complete
    // workbook: a failed save never leaves half a workbook where the user's file was.
    return common::replaceFile(path, [this](const QString &temporal) { return escriure(temporal); }, causa);
}

QString Llibre::escriure(const QString &temporal) const
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(temporal).constData());
    if (!wb)
        return QStringLiteral("cannot create the workbook");
    FormatsLlibre formats;
    formats.wb = wb;
    QSet<QString> usats;
    lxw_worksheet *primer = nullptr;
    // The first write the writer refuses; the workbook is then not saved.
    QString fallada;
    // Keeps only the first refusal, with the place where it happened; later ones do not overwrite
    // it.
    auto comprovar = [&fallada](lxw_error e, const QString &on) {
        if (e != LXW_NO_ERROR && fallada.isEmpty())
            fallada = on + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(e));
    };
    int n = 0;
    for (const Full &full : m_fulls) {
        ++n;
        const QString nom = nomFullValid(full.nom, usats, n);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nom.toUtf8().constData());
        if (!ws) {
            fallada = nom + QStringLiteral(": the worksheet cannot be added");
            break;
        }
        if (!primer)
            primer = ws;
        for (auto it = full.columnes().cbegin(); it != full.columnes().cend(); ++it) {
            const Columna &c = it.value();
            // The library counts rows and columns from 0, the sheets here from 1.
            comprovar(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1),
                                           c.amplada < 0 ? LXW_DEF_COL_WIDTH : c.amplada,
                                           formats.format(c.alineacio, c.format, false)),
                      nom + u'!' + Full::lletraColumna(it.key()));
        }
        for (auto it = full.celles().cbegin(); it != full.celles().cend() && fallada.isEmpty(); ++it) {
            const lxw_row_t fila = lxw_row_t((it.key() >> 20) - 1);
            const int col1 = int(it.key() & 0xFFFFF);
            const lxw_col_t col = lxw_col_t(col1 - 1);
            const Cella &c = it.value();
            // A cell's own format replaces its column's in the spreadsheet, so alignment and
            // number format are repeated on each cell. A column never set up gives the default
            // values.
            const Columna columna = full.columnes().value(col1);
            lxw_format *f = formats.format(columna.alineacio, columna.format, c.negreta);
            lxw_error e = LXW_NO_ERROR;
            switch (c.tipus) {
            case Cella::Tipus::Text:
                // An empty text is stored only when bold, so there is a format here; the library
                // ignores a blank cell without one.
                if (c.text.isEmpty())
                    e = worksheet_write_blank(ws, fila, col, f);
                else
                    e = worksheet_write_string(ws, fila, col, c.text.toUtf8().constData(), f);
                break;
            case Cella::Tipus::Nombre:
                e = worksheet_write_number(ws, fila, col, c.nombre, f);
                break;
            case Cella::Tipus::Data: {
                // The file stores a date as a serial number, so it reads as a date only if the
                // column has a date format.
                lxw_datetime d{c.data.year(), c.data.month(), c.data.day(), 0, 0, 0.0};
                e = worksheet_write_datetime(ws, fila, col, &d, f);
                break;
            }
            case Cella::Tipus::Suma:
                // With its value, for viewers that show the stored result without recalculating.
                e = worksheet_write_formula_num(ws, fila, col, full.mostra(int(fila) + 1, col1).toUtf8().constData(), f,
                                                full.resultat(int(fila) + 1, col1));
                break;
            }
            comprovar(e, nom + u'!' + Full::lletraColumna(col1) + QString::number(fila + 1));
        }
        if (!fallada.isEmpty())
            break;
    }
    if (primer)
        worksheet_activate(primer);
    // Needed even after a refused write, because closing is also what frees the workbook with its
    // sheets and formats. An error from closing is reported ahead of an earlier refusal.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(err));
    // A refused write: the working file goes and the target stays as it was.
    if (!fallada.isEmpty())
        return fallada;
    return QString();
}

}  // namespace import_export
