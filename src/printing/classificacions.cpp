/*
 * Prints the bodies of the ranking reports: the all-around and apparatus lists, the teams with
 * their members, the judges' marks, and a query's gymnasts with their competitions. Each builder
 * prepares an Informe, reads the gymnasts in ranking or name order, then walks the rows, handing
 * Informe::dibuixar a Valors whose callbacks turn element codes into text. The vertical position
 * comes from the row count and row heights in the shared EstatMotor plus a local offset y. A row
 * must be counted before its page test, because a break restarts the count at 1 for that same row.
 * A failed read looks like an empty selection and prints nothing.
 */
#include "printing/classificacions.h"

#include <QHash>

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "common/marks.h"
#include "common/messages.h"
#include "common/units.h"
#include "printing/builders.h"
#include "printing/motor.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"
#include "store/storeerror.h"

namespace printing {

// ---------------------------------------------------------------------------------------------
// Values

namespace {

// The shortening rules for one kind of value. retallarValor applies them in the order of the
// fields, so an earlier rule can bring a value to the length a later one looks for.
struct PoliticaRetall {
    bool coma;     // up to 7 characters: the first "," becomes "."
    QChar set;     // a 7-character value beginning with it loses it (null: no such rule)
    bool sis;      // a 6-character value beginning with "0" loses it
};

PoliticaRetall politica(Retall r)
{
    switch (r) {
    case Retall::Individual:
    // A blank in front of a seven-character value goes: " 12.500" becomes "12.500".
    case Retall::Jutgesses: return {false, QLatin1Char(' '), true};
    case Retall::Aparells: return {false, QChar(), true};
    case Retall::EquipsEquip:
    case Retall::ConsultaCap: return {true, QLatin1Char('0'), true};
    case Retall::EquipsMembre:
    case Retall::ConsultaCompeticio: return {true, QChar(), true};
    }
    // Reached only by a value that no case names; it gets the six-character rule alone.
    return {false, QChar(), true};
}

// An empty text is not empty in this sense: only an invalid or Null value is. Callers that also
// want to pass over blank texts test for them separately.
bool buit(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The thousandths of a number, rounded half away from zero.
qint64 milesimes(double v)
{
    // Scores are compared and subtracted as whole thousandths, which avoids binary fractions:
    // 12.35 less 12.3 is 12350 less 12300, exactly 50.
    return static_cast<qint64>(std::llround(v * 1000));
}

// A number in the pattern "00.000" (at least two integer digits, three decimals, "." as the point).
QString patro(qint64 mil)
{
    const bool negatiu = mil < 0;
    const qint64 a = negatiu ? -mil : mil;
    // The sign was taken off first because -50 / 1000 is 0 and would lose it. So 9500 gives
    // "09.500" and -50 gives "-00.050".
    const QString s = QStringLiteral("%1.%2").arg(a / 1000, 2, 10, QLatin1Char('0')).arg(a % 1000, 3, 10, QLatin1Char('0'));
    return negatiu ? QLatin1Char('-') + s : s;
}

// A number written plainly (up to three decimals, no trailing zeros).
QString pla(qint64 mil)
{
    const bool negatiu = mil < 0;
    const qint64 a = negatiu ? -mil : mil;
    QString s = QString::number(a / 1000);
    if (a % 1000) {
        // The three-digit padding keeps the place of the decimals: 12050 gives "050", cut to "05",
        // hence "12.05". The loop must end, since the remainder is not zero and holds another
        // digit.
        QString dec = QStringLiteral("%1").arg(a % 1000, 3, 10, QLatin1Char('0'));
        while (dec.endsWith(QLatin1Char('0')))
            dec.chop(1);
        s += QLatin1Char('.') + dec;
    }
    return negatiu ? QLatin1Char('-') + s : s;
}

bool zeroOBlanc(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char(' ');
}

// The value of a record's column (Null, a missing column or a closed column give "").
QString columna(const Registre &r, const QString &name)
{
    if (!Motor::campLlegible(name))
        return QString();
    return textDe(r.value(name.toLower()));
}

// The apparatus number of a gim mark column name ("Corda" 1 ... "Mans" 6; 0 none).
int numeroAparell(const QString &nom)
{
    // indexOf gives -1 for an unknown name, which becomes 0. The comparison is case-sensitive, so
    // "corda" is unknown too.
    return nomsAparells().indexOf(nom) + 1;
}

// The three-letter suffix of an apparatus name ("Corda" "Cor"); "" for a name outside the list.
QString sufix(const QString &nom)
{
    return numeroAparell(nom) > 0 ? nom.left(3) : QString();
}

const QStringList &columnesPercentatge()
{
    static const QStringList c = {QStringLiteral("PerCorda"), QStringLiteral("PerAro"),   QStringLiteral("PerPilota"),
                                  QStringLiteral("PerMasses"), QStringLiteral("PerCinta"), QStringLiteral("PerMans"),
                                  QStringLiteral("PerTotal")};
    return c;
}

// Matches a whole code in any case, so "percorda" counts. The code "% NOTES D APARELLS" does not,
// and the apparatus lists test for it by itself.
bool esPercentatge(const QString &code)
{
    for (const QString &c : columnesPercentatge())
        if (code.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A percentage as the reports print it: with its "%" ("" stays "").
QString ambPercent(const QString &value)
{
    return value.isEmpty() ? QString() : value + QLatin1Char('%');
}

// The brackets keep the filter together as one term. The query that takes this text must bind
// f.values() with it, in the same order.
QString whereDe(const common::FiltreSeleccio &f)
{
    return QLatin1Char('(') + f.sql() + QLatin1Char(')');
}

// The exercises (Rot rows) of the participants, by the text of their bib.
using ExercicisPerDorsal = QHash<QString, QList<Registre>>;

// The gymnasts of a selection in an order of the fixed list and, where `exercicis` is given, the
// exercises of every bib, all in one read from the tables themselves unless their indexes were found
// whole: a row read later by her bib would show another gymnast's exercise once another computer
// had swapped bibs, and an exercise index that lost or misled an entry would empty or move a cell.
QList<Registre> gimnastes(Motor &m, const common::FiltreSeleccio &f, const QString &ordre, ExercicisPerDorsal *exercicis = nullptr)
{
    store::Database &db = m.dades();
    try {
        store::Transaction lectura(db, false);
        QList<Registre> out = llegirRegistres(
            db, QStringLiteral("select * from ") + store::taulaSencera(db, QStringLiteral("gim")) + QStringLiteral(" where ") + whereDe(f) + ordre,
            f.values());
        // A null pointer skips the second query, for lists that print nothing from the exercises.
        if (exercicis) {
            // Emptied first, so a map used before cannot mix old exercises with the new rows.
            exercicis->clear();
            // A file without exercises (a query's) prints the rows with their exercise cells empty.
            if (db.hasTable(QStringLiteral("Rot")))
                for (const Registre &r :
                     llegirRegistres(db, QStringLiteral("select * from %1 where num <> 0 order by rowid").arg(store::taulaSencera(db, QStringLiteral("Rot")))))
                    (*exercicis)[textDe(r.value(QStringLiteral("num")))].append(r);
        }
        lectura.commit();
        return out;
    } catch (const store::StoreError &) {
        return {};
    }
}

// The reference of a differential to the best all-around: the first row's total, of rows in the
// order of the total.
QString referenciaTotal(const QList<Registre> &perTotal)
{
    return perTotal.isEmpty() ? QStringLiteral("0") : textReferencia(textDe(perTotal.first().value(QStringLiteral("total"))));
}

QString missatge91(const Dialeg &d, qint64 n)
{
    return common::MissatgeOBuit(91, d.idioma) + QString::number(n);
}

// The exercises (Rot rows) of a participant, as read with the gymnasts.
QList<Registre> exercicis(const ExercicisPerDorsal &llegits, const QVariant &dorsal)
{
    // A gymnast without a bib has no exercises, rather than those filed under an empty text.
    if (buit(dorsal))
        return {};
    // Both the map and this lookup make the key with textDe, so a bib held as 12 in one table and
    // as 12.0 in the other meet under "12".
    return llegits.value(textDe(dorsal));
}

std::optional<Registre> exerciciDe(const QList<Registre> &rows, int aparell)
{
    // numeroAparell gives 0 for an unknown name; stopping here keeps that 0 from matching a stored
    // row.
    if (aparell < 1)
        return std::nullopt;
    // The rows were read in rowid order, so of two exercises on the same apparatus the one with
    // the lower rowid is used.
    for (const Registre &r : rows)
        if (!buit(r.value(QStringLiteral("aparell"))) && r.value(QStringLiteral("aparell")).toDouble() == aparell)
            return r;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Drawing

// What a report gives for the elements of a row.
struct Valors {
    // The value of a text element (TEXT and empty codes are handled before).
    std::function<QString(const FormatItem &it)> text;
    // The federation of the row for "$Flags" ("" none).
    std::function<QString()> federacio;
    // Elements a report draws itself (apparatus pictures); true when it drew or skipped one.
    std::function<bool(const FormatItem &it, double x, double y)> especial;
    // The style of a text element, once it is filled (percentages).
    std::function<void(const FormatItem &it, Element &e)> estil;
    // Called after every text element, drawn or not (qualification marks, the text offset).
    std::function<void(const FormatItem &it, const Element &e)> despres;
    bool caixes = true;    // boxes are drawn
    bool banderes = true;  // flags are drawn
    // Chooses the shortening rules that text values go through before they are drawn.
    Retall retall = Retall::Individual;
};

// The settings row, the page rule, the row bands and the elements of one report.
class Informe {
public:
    explicit Informe(Motor &m) : m(m), st(m.estat()) {}

    // Must succeed before the other methods are used: the offsets, the row limit and the colours
    // are read from the settings copied here.
    bool preparar()
    {
        const std::optional<FormatItem> s = configurarCos(m);
        if (!s)
            return false;
        settings = *s;
        return true;
    }

    double oy() const { return settings.LiniaInicial; }
    double ox() const { return settings.ColumnaInicial; }
    // A format without a limit gives 0, which the team list takes as no limit on rows.
    int totalLinies() const { return settings.TotalLinies.value_or(0); }
    double alcada() const { return m.surface()->pageSize().height(); }

    // The report's first page: a new page when a ranking report already began one in this job.
    void iniciar()
    {
        // The flag outlives this object, so the first ranking of a job uses the page already there
        // and every later list gets its own.
        if (st.PaginaIniciada)
            m.surface()->newPage();
        else
            st.PaginaIniciada = true;
        m.FORMATDOCUMENT();
    }

    // The page-break rule before a row at offset y; true when it began a new page.
    bool salt(double y)
    {
        if (!m.salt(st.LiniesPagina, y, oy(), settings.TotalLinies))
            return false;
        // Only the page and the row count are renewed here. The caller holds the offset and must
        // set it back to 0 when this returns true.
        nouFull();
        return true;
    }

    void nouFull() { saltarPagina(m); }

    // The next row of a list whose row colours alternate: the page-break rule before it (a new page
    // takes the list to its top and the colours to their first set), then the row's colour set,
    // drawn as its band; returns the row's text colour.
    qint64 filaAlterna(double &y, int &set)
    {
        // The break has to come before the colour changes: it puts the set back to 0, so the first
        // row of a page takes set 1, the second set 2, and so on.
        if (salt(y)) {
            y = 0;
            set = 0;
        }
        set = set == 1 ? 2 : 1;
        return colors(set, y, st.AltLinia);
    }

    // Where the next row of a list begins, once this row is drawn.
    double seguentFila() const { return st.LiniesPagina * st.AltLinia; }

    // The text colour of a colour set (1 or 2), and its band from y to y + alt when shading is on.
    qint64 colors(int set, double y, double alt)
    {
        // Without shading no band is drawn and both sets share the first text colour.
        if (!settings.Multilinia)
            return settings.CFont1.value_or(Negre);
        const double dx = st.DesplacamentX, dy = st.DesplacamentY;
        const qint64 fons = set == 2 ? settings.CFons2.value_or(Blanc) : settings.CFons1.value_or(Blanc);
        // The band starts 0.2 below the given offset, as in the other report bodies, so that
        // neighbouring bands do not touch.
        m.surface()->fillRect(st.MargeEsquerre + dx, y + oy() + dy + 0.2, st.MargeDret + dx, y + oy() + dy + alt,
                              common::units::vbColorToQColor(fons));
        return set == 2 ? settings.CFont2.value_or(Negre) : settings.CFont1.value_or(Negre);
    }

    // Draws every element of one row at offset y. An element goes to the first taker: the report's
    // own drawing, then pictures, lines and frames, then flags, and what remains is text.
    void dibuixar(const QList<FormatItem> &items, double y, qint64 colour, const Valors &v)
    {
        const double dx = st.DesplacamentX, dy = st.DesplacamentY;
        Primitives &p = m.primitives();
        Element &e = st.ElementActual;
        for (const FormatItem &it : items) {
            const QString &code = it.NomCamp;
            if (code.isEmpty())
                continue;
            const double Y = y + oy() + it.LiniaInicial + dy;
            const double X = ox() + it.ColumnaInicial + dx;
            if (v.especial && v.especial(it, X, Y))
                continue;
            // Must stand before dibuixarGrafic, which would draw the frame.
            if (code == QLatin1String("REQUADRE") && !v.caixes)
                continue;
            if (dibuixarGrafic(p, e, it, X, Y, dx))
                continue;
            if (code == QLatin1String("$Flags")) {
                if (v.banderes)
                    dibuixarBandera(p, e, it, X, Y, v.federacio ? v.federacio().trimmed() : QString());
            } else {
                // The value is shortened before the element is filled, so estil and despres see
                // the text as it prints.
                const QString value = retallarValor(
                    v.retall, code == QLatin1String("TEXT") ? it.Titol : (v.text ? v.text(it) : QString()));
                // Filled even when the value is empty, because despres needs the position: a tied
                // gymnast prints no place but can still get her qualification mark beside it.
                omplirText(e, st, it, value, X, Y, colour);
                // Styled after filling, since omplirText writes the item's own bold, italic and
                // underline over whatever was there.
                if (v.estil)
                    v.estil(it, e);
                if (!value.isEmpty())
                    p.DIBUIXATEXTICAMPS(e);
                if (v.despres)
                    v.despres(it, e);
            }
        }
    }

    // A second text beside an element's own (a qualification mark), moved left by mm.
    void marca(const Element &de, const QString &text, double mm)
    {
        // Works on a copy, so the shared element still holds the text it was filled with. The mark
        // keeps the font, colour and height of that text.
        Element e = de;
        e.Valor = text;
        e.Columna = de.Columna - mm;
        m.primitives().DIBUIXATEXTICAMPS(e);
    }

    Motor &m;
    EstatMotor &st;
    FormatItem settings;
};

// The percentage style of an element whose value is a percentage.
void aplicarPercentatge(Element &e, const QString &value, int perMin, int perMax)
{
    // Replaces the format's own bold, underline and italic. The value may carry its "%", since
    // valorNumeric stops reading there: "85%" counts as 85.
    const EstilPercentatge s = estilPercentatge(valorNumeric(value, true), perMin, perMax);
    e.Negreta = s != EstilPercentatge::Normal;
    e.Subrellat = s == EstilPercentatge::NegretaSubratllat;
    e.Cursiva = false;
}

// PerMin and PerMax of a query file's Dades row (0 when Null, or in a competition file).
std::pair<int, int> limitsPercentatge(Motor &m)
{
    if (!m.dialeg().consulta)
        return {0, 0};
    const auto &fila = m.filaDades();
    const auto whole = [&](const char *name) {
        const QVariant v = fila.value(QLatin1String(name));
        // The cast drops decimals, so a limit stored as "59,9" works as 59.
        return buit(v) ? 0 : static_cast<int>(valorNumeric(v.toString(), true));
    };
    return {whole("permin"), whole("permax")};
}

// The place of a row in a ranking: its count when its value differs from the previous row's;
// the previous place when tied, unless the tie-break rounds gave it another stored rank.
struct Places {
    std::optional<QString> anterior;  // the previous row's ranking value
    QString darrerRang;               // the stored rank last used for a place
    // Returns true when the row takes a place of its own (false: it shares the previous one).
    bool seguent(const QString &valor, const QString &rang, bool desempat)
    {
        // To be called once per printed row, in ranking order, because each call replaces the
        // value the next one is compared with. With totals 50, 48, 48, 47 it returns true, true,
        // false, true, and a caller that counts rows gives places 1, 2, shared, 4.
        bool propi = false;
        if (!anterior || valor != *anterior) {
            propi = true;
            darrerRang = rang.trimmed();
        } else if (desempat && !rang.trimmed().isEmpty() && rang.trimmed() != darrerRang) {
            // Equal values are told apart only when the tie-break applies and the stored rank
            // differs from the last one used: ranks "2" and "3" on the same total give two places.
            // A blank rank leaves the tie.
            propi = true;
            darrerRang = rang.trimmed();
        }
        anterior = valor;
        return propi;
    }
};

// The row that serves as the reference of a differential: the first row, or the first whose
// column equals the chosen entry (the first row when none does).
const Registre *filaReferencia(const QList<Registre> &rows, const QString &cbDif, const QString &column)
{
    // The pointer returned leads into the caller's list and lasts only as long as that list is
    // kept unchanged.
    if (rows.isEmpty())
        return nullptr;
    // An entry that is empty or begins with "(" counts as no choice, so the leader is the
    // reference.
    if (cbDif.isEmpty() || cbDif.startsWith(QLatin1Char('(')))
        return &rows.first();
    for (const Registre &r : rows)
        if (store::jetCompare(textDe(r.value(column)), cbDif) == 0)
            return &r;
    return &rows.first();
}

// ---------------------------------------------------------------------------------------------
// The ranking lists (all-around and per apparatus)

struct Llista {
    QString valor;          // ranking column (lower case)
    QString rang;           // rank column (lower case)
    QString qualificacio;   // qualification column ("" none)
    int aparell = 0;        // 1-6 for an apparatus list, 0 for the all-around
    // How far to the left of the place the qualification mark goes, in the same unit as the
    // element columns.
    double desplacamentQ = 3.5;
    Retall retall = Retall::Individual;
};

// Prints one ranking from rows already sorted by its ranking column and returns the number of rows
// printed. The order matters, since places come from comparing each row with the one before.
int imprimirLlista(Motor &m, Informe &inf, const QList<Registre> &rows, const ExercicisPerDorsal &llegits, const Llista &l)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    const auto [perMin, perMax] = limitsPercentatge(m);
    qsizetype n = rows.size();
    if (o.ChTop) {
        // The text is read as a number and rounded, so "2.6" keeps 3 rows. A number not below the
        // row count cuts nothing, and a negative one leaves 0.
        const double top = valorNumeric(o.TxTop);
        if (top < n)
            n = std::max<qsizetype>(0, std::llround(top));
    }
    // Set before the early return, so the message also shows a count of 0.
    d.etiquetes[2] = missatge91(d, n);
    // Searched in all the rows, not just the top N, so the chosen gymnast can be the reference
    // even when she is not printed.
    const Registre *refRow = filaReferencia(rows, o.CbDif, QStringLiteral("cognoms"));
    const QString referencia = refRow ? textReferencia(textDe(refRow->value(l.valor))) : QStringLiteral("0");
    if (n <= 0)
        return 0;
    inf.iniciar();
    st.LiniesPagina = 0;
    const QList<FormatItem> &items = m.items(st.TipusCos, m.formatId());
    // In a query file ordered by points the differences are in points, and they are written
    // plainly ("2") instead of as marks ("2.000").
    const bool perPunts = d.consulta && o.CbOrdre != 0;
    Places places;
    double y = 0;
    int set = 0;
    int comptador = 0, impreses = 0;
    for (qsizetype i = 0;; ++i) {
        if (comptador >= n)
            break;
        ++comptador;
        ++st.LiniesPagina;
        if (i >= rows.size())
            break;
        const Registre &row = rows.at(i);
        const QVariant valor = row.value(l.valor);
        // The first row without a ranking value ends the list; it is not skipped.
        if (buit(valor))
            break;
        const QString rang = textDe(row.value(l.rang));
        // A tied row prints no place, but the counter has moved on: 1, 2, blank, 4.
        const QString posicio = places.seguent(textDe(valor), rang, o.desempat) ? QString::number(comptador) : QString();
        // Needs the row already counted above, as the page test inside looks at LiniesPagina.
        const qint64 colour = inf.filaAlterna(y, set);
        const QList<Registre> rot = exercicis(llegits, row.value(QStringLiteral("dorsal")));
        if (items.isEmpty())
            break;
        Valors v;
        v.retall = l.retall;
        v.federacio = [&] { return columna(row, QStringLiteral("Fed")); };
        v.text = [&](const FormatItem &it) -> QString {
            const QString &code = it.NomCamp;
            if (code == QLatin1String("$Classificacio"))
                return posicio;
            if (code == QLatin1String("$Any"))
                return anyDe(row.value(QStringLiteral("dataneix")));
            if (code == QLatin1String("$Diferencial")) {
                if (textReferencia(textDe(valor)) == referencia)
                    return QStringLiteral("0");
                return diferencial(referencia, textDe(valor), perPunts);
            }
            // A percentage named directly prints without its "%" in the apparatus lists.
            if (esPercentatge(code))
                return l.aparell > 0 ? columna(row, code) : ambPercent(columna(row, code));
            if (l.aparell == 0) {
                static const QStringList Placeholders = {QStringLiteral("@Ter"), QStringLiteral("@Cab"),
                                                         QStringLiteral("@Ane"), QStringLiteral("@Sal"),
                                                         QStringLiteral("@Par"), QStringLiteral("@Bar")};
                // The position in this list is used as an index into nomsAparells, so both must
                // keep the same order. "@Ter" stands first and so prints from the first apparatus,
                // Corda: RanCor, PuntCor or Corda itself, depending on CbValor.
                const int a = Placeholders.indexOf(code);
                if (a >= 0) {
                    const QString nom = nomsAparells().at(a);
                    const QString col = o.CbValor == 1   ? QStringLiteral("Ran") + nom.left(3)
                                        : o.CbValor == 2 ? QStringLiteral("Punt") + nom.left(3)
                                                         : nom;
                    return columna(row, col);
                }
                if (code.startsWith(QLatin1Char('['))) {
                    // The second character of the code is the slot and the sixth the kind of
                    // value. A character that is not a digit reads as 0 and is refused with the
                    // other slots outside 1 to 4.
                    const int slot = code.mid(1, 1).toInt();
                    if (slot < 1 || slot > 4)
                        return QString();
                    const QString nom = st.AparellCat[slot - 1];
                    if (nom.isEmpty())
                        return QString();
                    const QChar lletra = code.size() > 5 ? code.at(5) : QChar();
                    // The mark and the rank come from the gymnast's own row, so they also print in
                    // a query file. The letters further down need an exercise row and stay blank
                    // there.
                    if (lletra == QLatin1Char('T'))
                        return numeroAparell(nom) > 0 ? columna(row, nom) : QString();
                    if (lletra == QLatin1Char('R')) {
                        const QString r = sufix(nom).isEmpty() ? QString() : columna(row, QStringLiteral("Ran") + sufix(nom));
                        // The brackets are added only to a rank that exists, so a missing one does
                        // not print "()".
                        return r.isEmpty() ? QString() : QLatin1Char('(') + r + QLatin1Char(')');
                    }
                    const std::optional<Registre> ex = d.consulta ? std::nullopt : exerciciDe(rot, numeroAparell(nom));
                    if (!ex)
                        return QString();
                    const auto nota = [&](const char *c) { return columna(*ex, QLatin1String(c)); };
                    switch (lletra.toLatin1()) {
                    case 'D': return nota("TOTALD");
                    case 'A': return nota("TOTALA");
                    case 'E': return nota("TOTALE");
                    case 'P': return common::penaltyText(nota("PANAL"));
                    // A partial mark prints only when the total it belongs to is present; without
                    // TOTALD, TOTALD1 and TOTALD2 stay blank, and likewise TOTALET without TOTALE.
                    case 'B': return nota("TOTALD").isEmpty() ? QString() : nota("TOTALD1");
                    case 'V': return nota("TOTALD").isEmpty() ? QString() : nota("TOTALD2");
                    case 'C': return nota("TOTALE").isEmpty() ? QString() : nota("TOTALET");
                    default: return QString();
                    }
                }
                return columna(row, code);
            }
            // An apparatus list.
            const QString nom = nomsAparells().at(l.aparell - 1);
            // The apparatus number is at least 1 here, since every path of the all-around branch
            // above returns.
            const QString s = nom.left(3);
            if (code == QLatin1String("NOTES APARELLS"))
                return columna(row, nom);
            if (code == QLatin1String("NUM NOTES"))
                return columna(row, QStringLiteral("Num") + s);
            if (code == QLatin1String("PUNTS APARELLS"))
                return columna(row, QStringLiteral("Punt") + s);
            if (code == QLatin1String("NOTES D APARELLS"))
                return columna(row, QStringLiteral("D") + nom);
            if (code == QLatin1String("% NOTES D APARELLS"))
                return ambPercent(columna(row, QStringLiteral("Per") + nom));
            if (code.startsWith(QLatin1Char('['))) {
                // Without an exercise on this apparatus every code that begins with "[" prints
                // blank.
                const std::optional<Registre> ex = exerciciDe(rot, l.aparell);
                if (!ex)
                    return QString();
                const auto nota = [&](const char *c) { return columna(*ex, QLatin1String(c)); };
                if (code == QLatin1String("[NotaD"))
                    return nota("TOTALD");
                if (code == QLatin1String("[NotaA"))
                    return nota("TOTALA");
                if (code == QLatin1String("[NotaE"))
                    return nota("TOTALE");
                if (code == QLatin1String("[Penal"))
                    return common::penaltyText(nota("PANAL"));
                if (code == QLatin1String("[NotaDB"))
                    return nota("TOTALD").isEmpty() ? QString() : nota("TOTALD1");
                if (code == QLatin1String("[NotaDA"))
                    return nota("TOTALD").isEmpty() ? QString() : nota("TOTALD2");
                if (code == QLatin1String("[NotaEA"))
                    return nota("TOTALE").isEmpty() ? QString() : nota("TOTALEA");
                if (code == QLatin1String("[NotaET"))
                    return nota("TOTALE").isEmpty() ? QString() : nota("TOTALET");
                return QString();
            }
            // The "@" codes only have a meaning in the all-around list, so here they print nothing
            // instead of being looked up as columns.
            if (code.startsWith(QLatin1Char('@')))
                return QString();
            return columna(row, code);
        };
        v.estil = [&](const FormatItem &it, Element &e) {
            // In an apparatus list only its own percentage code is styled; a percentage column
            // named directly keeps the format's style.
            const bool percentatge = l.aparell > 0 ? it.NomCamp == QLatin1String("% NOTES D APARELLS")
                                                   : esPercentatge(it.NomCamp);
            if (percentatge)
                aplicarPercentatge(e, e.Valor, perMin, perMax);
        };
        v.despres = [&](const FormatItem &it, const Element &e) {
            // The mark hangs on the place element, so a format without "$Classificacio" shows
            // none.
            if (it.NomCamp != QLatin1String("$Classificacio") || l.qualificacio.isEmpty() || !o.ChQ
                || !o.qualificacio)
                return;
            const double q = valorNumeric(textDe(row.value(l.qualificacio)));
            // A stored 1 prints "Q" and any other positive number "R". Zero, Null or a text that
            // is not a number prints nothing.
            if (q > 0)
                inf.marca(e, q == 1 ? QStringLiteral("Q") : QStringLiteral("R"), l.desplacamentQ);
        };
        inf.dibuixar(items, y, colour, v);
        ++impreses;
        // The offset is the row count times the row height, not a running sum: after 3 rows of
        // height 6 the next starts at 18. After a break the count is 1, so the second row starts
        // at one row height.
        y = inf.seguentFila();
        // Top N goes on over every row that shares the rank of the last one printed.
        if (o.ChTop && comptador == n && i + 1 < rows.size()
            && textDe(rows.at(i + 1).value(l.rang)).trimmed() == places.darrerRang)
            ++n;
    }
    return impreses;
}

}  // namespace

// With the team rules "009,500" goes through all three steps: the comma gives "009.500", the
// seven-character rule "09.500", and the six-character rule "9.500".
QString retallarValor(Retall r, const QString &value)
{
    QString v = value;
    const PoliticaRetall p = politica(r);
    // Longer texts, such as a name with a comma in it, are left as they are.
    if (p.coma && v.size() <= 7) {
        const int c = v.indexOf(QLatin1Char(','));
        if (c >= 0)
            v[c] = QLatin1Char('.');
    }
    if (!p.set.isNull() && v.size() == 7 && v.at(0) == p.set)
        v.remove(0, 1);
    if (p.sis && v.size() == 6 && v.at(0) == QLatin1Char('0'))
        v.remove(0, 1);
    return v;
}

// Reads the number at the start of a text and ignores the rest. "12,5" gives 12.5 when commas are
// allowed and 12 when they are not; a text without a number gives 0.
double valorNumeric(const QString &text, bool coma)
{
    int i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool punt = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            ++i;
        } else if (!punt && (c == QLatin1Char('.') || (coma && c == QLatin1Char(',')))) {
            punt = true;
            ++i;
        } else {
            break;
        }
    }
    QString n = text.mid(start, i - start);
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0;
}

// Brings marks to a form in which equal ones compare equal as text. Up to two leading zeros or
// blanks go, so "09.500", " 9.500" and "9.500" all become "9.500", and any blank value counts as
// "0".
QString textReferencia(const QString &value)
{
    if (value.trimmed().isEmpty() || value.trimmed() == QLatin1String("0"))
        return QStringLiteral("0");
    QString v = value;
    for (int k = 0; k < 2 && !v.isEmpty() && zeroOBlanc(v.at(0)); ++k)
        v.remove(0, 1);
    return v;
}

QString diferencial(const QString &referencia, const QString &value, bool perPunts, bool coma)
{
    if (textReferencia(value) == textReferencia(referencia))
        return QStringLiteral("0");
    const qint64 d = milesimes(valorNumeric(referencia, coma)) - milesimes(valorNumeric(value, coma));
    // Catches values whose texts differ but whose thousandths are the same, such as "9.5" and
    // "9.500".
    if (d == 0)
        return QStringLiteral("0");
    QString t = perPunts ? pla(d) : patro(d);
    // A negative difference means the value is above the reference, so its minus sign is turned
    // into a "+" at the end.
    const bool amunt = t.startsWith(QLatin1Char('-'));
    if (amunt)
        t.remove(0, 1);
    // One leading "0" goes, but never the one before the decimal point.
    if (t.size() > 1 && zeroOBlanc(t.at(0)) && t.at(1).isDigit())
        t.remove(0, 1);
    return (amunt ? QLatin1Char('+') : QLatin1Char('-')) + t;
}

// Tidies a judge's mark: "09,50" gives "9.5", "9.00" gives "9.0" and "9" stays "9". A text that is
// not a plain number comes back only trimmed.
QString notaJutge(const QString &stored)
{
    const QString t = stored.trimmed();
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return t;
    QString enter = m.captured(1);
    while (enter.size() > 1 && enter.startsWith(QLatin1Char('0')))
        enter.remove(0, 1);
    // Tells "9", which has no decimal mark, from "9.", where the group took part but is empty and
    // the result is "9.0".
    if (!m.hasCaptured(2))
        return enter;
    QString dec = m.captured(2);
    while (dec.size() > 1 && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    if (dec.isEmpty())
        dec = QStringLiteral("0");
    return enter + QLatin1Char('.') + dec;
}

// Only nine-character licences with a zero in second or third place change. "A01234567" loses its
// first character and the zeros that follow, giving "1234567"; "AB0123456" gives "123456".
QString llicenciaConsulta(const QString &licence)
{
    if (licence.size() != 9)
        return licence;
    const auto numero = [&](int from) {
        const QString digits = licence.mid(from);
        bool ok = false;
        const qlonglong n = digits.toLongLong(&ok);
        // A rest that is not a whole number is returned with its zeros.
        return ok ? QString::number(n) : digits;
    };
    if (licence.at(1) == QLatin1Char('0'))
        return numero(1);
    if (licence.at(2) == QLatin1Char('0'))
        return numero(2);
    return licence;
}

// With limits 50 and 70, a 50 is bold and underlined, 51 and 70 are bold, and 71 is normal. With
// both limits at 0 only values of 0 or less are marked.
EstilPercentatge estilPercentatge(double value, int perMin, int perMax)
{
    if (value <= perMin)
        return EstilPercentatge::NegretaSubratllat;
    if (value >= perMin + 1 && value <= perMax)
        return EstilPercentatge::Negreta;
    return EstilPercentatge::Normal;
}

// ---------------------------------------------------------------------------------------------
// Builders

int IMPRMIRCLASINDIVIDUAL(Motor &m)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    if (!m.surface())
        return 0;
    Llista l;
    QString ordre;
    // The column used for the places must also come first in the order, or equal values would not
    // stand next to each other. val() sorts the stored ranks as numbers, so 10 comes after 9.
    if (d.consulta && o.CbOrdre != 0) {
        l.valor = QStringLiteral("punttot");
        ordre = QStringLiteral(" order by PuntTot desc, total desc, val(RanTot), cognoms");
    } else {
        l.valor = QStringLiteral("total");
        ordre = QStringLiteral(" order by total desc, val(RanTot), cognoms");
    }
    l.rang = QStringLiteral("rantot");
    // Qualification is shown only for a competition file, from qconjun when categories are printed
    // jointly and from qtot otherwise.
    if (!d.consulta)
        l.qualificacio = st.ImpressioConjunts ? QStringLiteral("qconjun") : QStringLiteral("qtot");
    ExercicisPerDorsal llegits;
    // Read before the settings are checked, so the participant count can be shown even when the
    // format has no settings row.
    const QList<Registre> rows = gimnastes(m, st.FiltreSeleccio, ordre, &llegits);
    Informe inf(m);
    if (!inf.preparar()) {
        d.etiquetes[2] = missatge91(d, rows.size());
        return 0;
    }
    return imprimirLlista(m, inf, rows, llegits, l);
}

// Prints one list after another, for each apparatus ticked in the dialog, and returns the rows
// printed in all of them. Every list that has rows begins on its own page, through iniciar.
int IMPRIMIRCLASAPARELLS(Motor &m)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    if (!m.surface())
        return 0;
    Informe inf(m);
    if (!inf.preparar())
        return 0;
    int total = 0;
    for (int a = 0; a < 6; ++a) {
        if (!o.TbGim[a])
            continue;
        // Counts from 0, while the apparatus number put in the list description counts from 1.
        st.AparellImpres = a;
        const QString nom = nomsAparells().at(a);
        const QString s = nom.left(3);
        Llista l;
        l.aparell = a + 1;
        // In lower case because the record keys are; a name with capitals would find nothing.
        l.rang = (QStringLiteral("Ran") + s).toLower();
        l.retall = Retall::Aparells;
        l.desplacamentQ = 5;
        QString ordre;
        if (!d.consulta) {
            l.valor = nom.toLower();
            // For Corda this gives "order by Corda desc, val(RanCor), total desc, cognoms".
            ordre = QStringLiteral(" order by %1 desc, val(Ran%2), total desc, cognoms").arg(nom, s);
            if (!st.ImpressioConjunts)
                l.qualificacio = (QStringLiteral("Q") + s).toLower();
        } else if (o.CbOrdre == 0) {
            l.valor = nom.toLower();
            ordre = QStringLiteral(" order by %1 desc, total desc, cognoms").arg(nom);
        } else {
            // The list is ranked by the points column, and the filter below asks for that same
            // column to be present.
            l.valor = (QStringLiteral("Punt") + s).toLower();
            ordre = QStringLiteral(" order by Punt%2 desc, %1 desc, total desc, cognoms").arg(nom, s);
        }
        // The pass's selection with this list's column present.
        const common::FiltreSeleccio filtre = st.FiltreSeleccio.withCondition(
            {QStringLiteral("Isnull(Total) = false and isnull(%1) = false").arg(l.valor), {}});
        ExercicisPerDorsal llegits;
        const QList<Registre> rows = gimnastes(m, filtre, ordre, &llegits);
        // An apparatus without marks is passed over before any page is begun.
        if (rows.isEmpty())
            continue;
        st.LiniesPagina = 0;
        total += imprimirLlista(m, inf, rows, llegits, l);
    }
    return total;
}

// Prints team blocks from one list of gymnasts sorted by team: a change of club starts a block
// with the team's own row, and up to numGm of its members follow. Returns the number of teams.
int IMPRIMIRCLASEQUIPS(Motor &m)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    st.LiniesPagina = 0;
    if (!m.surface())
        return 0;
    Informe inf(m);
    if (!inf.preparar())
        return 0;
    m.CALCULARMARGESALTDELINIAAGRUPAT();
    QList<FormatItem> equip, membres;
    // Grouped elements are drawn once per member, the others once per team.
    for (const FormatItem &it : m.items(st.TipusCos, m.formatId()))
        (it.EsAgrupat ? membres : equip) << it;
    double gap = 0;
    if (!equip.isEmpty() || !membres.isEmpty()) {
        // The space between the end of the team row and the first member element: a member line at
        // 8 with a row height of 6 gives 2.
        gap = membres.isEmpty() ? 0 : membres.first().LiniaInicial - st.AltLinia;
        // Runs before the gymnasts are read, so anything it stores is already in the rows below.
        if (st.passadaEquips)
            st.passadaEquips(m.dades(), st.FiltreSeleccio);
    }
    const bool perPunts = d.consulta && o.CbOrdre != 0;
    QString ordre, score, member;
    if (!d.consulta) {
        // Club stands in every order so that teams with the same score are not mixed. A block
        // begins wherever the club changes, and alternating members would give one team several
        // blocks. Within a team the best member comes first.
        ordre = QStringLiteral(" order by ClasMillor desc, val(RanEquip), Club, EquipTot desc, cognoms");
        score = QStringLiteral("clasmillor");
        member = QStringLiteral("equiptot");
    } else if (!perPunts) {
        ordre = QStringLiteral(" order by ClasMillor desc, Club, EquipTot desc, cognoms");
        score = QStringLiteral("clasmillor");
        member = QStringLiteral("equiptot");
    } else {
        ordre = QStringLiteral(" order by PuntEquipTotal desc, ClasMillor desc, Club, PuntEquipTot desc, EquipTot desc, "
                               "cognoms");
        score = QStringLiteral("puntequiptotal");
        member = QStringLiteral("puntequiptot");
    }
    const QList<Registre> rows = gimnastes(m, st.FiltreSeleccio, ordre);
    d.etiquetes[2] = missatge91(d, rows.size());
    const Registre *refRow = filaReferencia(rows, o.CbDif, QStringLiteral("club"));
    const QString referencia = refRow ? textReferencia(textDe(refRow->value(score))) : QStringLiteral("0");
    if (rows.isEmpty())
        return 0;
    inf.iniciar();
    st.LiniesPagina = 0;

    // A team's flag is the federation of its first member that has one: members inscribed without
    // a federation code leave it empty.
    QHash<QByteArray, QString> fedEquip;
    for (const Registre &r : rows) {
        // The entry is created empty and filled by the first member with a federation that is not
        // blank; later members do not change it.
        QString &fed = fedEquip[store::jetKey(textDe(r.value(QStringLiteral("club"))))];
        if (fed.trimmed().isEmpty())
            fed = columna(r, QStringLiteral("Fed"));
    }

    // A negative setting counts as 0, which prints the teams without members.
    const int numGm = std::max(0, o.numGm);
    const double alcada = inf.alcada();
    std::optional<QString> club;
    int equips = 0, k = 0;
    Places places;
    QString place, millorMembre;
    // y is the offset of the block or member being drawn. textOffset remembers where the last text
    // of a team row was placed, so that the next block can start clear of it.
    double y = 0, textOffset = 0;
    int set = 0;
    qint64 colour = inf.settings.CFont1.value_or(Negre);

    // The sum of the team's members over a column of the fixed list.
    const auto suma = [&](const QString &clubName, const QString &col) -> QString {
        // Column names cannot be bound as values and go into the SQL as text, so only names built
        // from the apparatus list are let through.
        static const QStringList Columns = [] {
            QStringList c;
            for (const QString &nom : nomsAparells())
                c << QStringLiteral("Equip") + nom.left(3) << QStringLiteral("PuntEquip") + nom.left(3);
            return c;
        }();
        if (!Columns.contains(col))
            return QString();
        // Adds the club to the selection, so the sum covers just the members that this report
        // lists.
        common::FiltreSeleccio f = st.FiltreSeleccio.withCondition({QStringLiteral("club = ?"), {clubName}});
        QString sql;
        if (o.CbValor == 2) {
            sql = QStringLiteral("select sum(%1) from %2 where ");
        } else {
            // Marks are added through val(), so Null and empty ones are kept out first. The points
            // column is summed directly.
            f.addToEvery({QStringLiteral("isnull(%1)=false and %1 <> ''").arg(col), {}});
            sql = QStringLiteral("select sum(val(%1)) from %2 where ");
        }
        QVariant v;
        try {
            // From gim itself unless its indexes were found whole: a member a category index lost
            // would be left out of the sum, another category's led to in her place counted.
            store::Transaction lectura(m.dades(), false);
            // The filter is joined on after arg() has filled the two places, so a "%1" inside the
            // filter's own text would not be replaced.
            v = m.dades().scalar(sql.arg(col, store::taulaSencera(m.dades(), QStringLiteral("gim"))) + whereDe(f), f.values());
            lectura.commit();
        } catch (const store::StoreError &) {
            return QString();
        }
        // A sum over no rows is Null and prints blank, unlike a real sum of 0, which prints "0".
        if (buit(v))
            return QString();
        const double n = v.toDouble();
        if (n == 0)
            return QStringLiteral("0");
        return o.CbValor == 2 ? textDe(v) : patro(milesimes(n));
    };

    for (const Registre &row : rows) {
        const QVariant scoreValue = row.value(score);
        // A missing team score ends the report, while a gymnast without a club, just below, is
        // only skipped.
        if (buit(scoreValue))
            break;
        const QVariant clubValue = row.value(QStringLiteral("club"));
        if (buit(clubValue))
            continue;
        const QString clubName = textDe(clubValue);
        // One club is one team whatever the case of its text, as the file's team pass has it.
        if (!club || store::jetCompare(clubName, *club) != 0) {
            // A team block.
            if (equips > 0 && k > 0 && k < numGm && st.AltLiniaAgrupat != 0) {
                // A team short of members still takes the height of a full block, the height its
                // band was drawn with. With numGm 4, 2 members and member rows of 5, y moves 10
                // further and 2 rows are counted.
                y += (numGm - k) * st.AltLiniaAgrupat;
                st.LiniesPagina += numGm - k;
            }
            k = 0;
            ++equips;
            ++st.LiniesPagina;
            // The first row of a team is its best member, by the sort order, and serves as the
            // reference for the members' differential.
            millorMembre = textDe(row.value(member));
            if (equips > 1) {
                // Members are drawn from the team's own offset, their elements lying lower by
                // themselves. The height of the team row and the gap are therefore added only now,
                // when the next block begins.
                y += st.AltLinia + gap;
                // If a team text reached lower than the block just closed, the new block starts
                // below that text.
                if (textOffset > y)
                    y = st.MargeSuperiorLinia + textOffset;
                else
                    textOffset = 0;
            }
            // A tied team repeats the place of the one before, where the gymnast lists leave it
            // blank: 1, 2, 2, 4.
            place = places.seguent(textDe(scoreValue), textDe(row.value(QStringLiteral("ranequip"))), o.desempat)
                ? QString::number(equips)
                : place;
            club = clubName;
            const int total = inf.totalLinies();
            // The second test asks whether the whole block fits, team row and numGm members
            // together, so that a team is moved to the next page instead of being cut at its
            // heading.
            if (st.MargeSuperiorLinia + textOffset + y >= alcada - 1
                || st.MargeSuperiorLinia + inf.oy() + y + st.AltLinia + numGm * st.AltLiniaAgrupat >= alcada - 1
                || (total > 0 && st.LiniesPagina > total)) {
                inf.nouFull();
                y = 0;
                set = 0;
            }
            textOffset = 0;
            set = set == 1 ? 2 : 1;
            // One band covers the full block, and the members below reuse its text colour without
            // drawing bands of their own.
            colour = inf.colors(set, y, st.AltLinia + gap + numGm * st.AltLiniaAgrupat);
            Valors v;
            v.retall = Retall::EquipsEquip;
            v.federacio = [&] { return fedEquip.value(store::jetKey(clubName)); };
            v.text = [&](const FormatItem &it) -> QString {
                const QString &code = it.NomCamp;
                if (code == QLatin1String("$Classificacio"))
                    return place;
                if (code == QLatin1String("$Diferencial Equip"))
                    return diferencial(referencia, textDe(scoreValue), perPunts, true);
                if (code == QLatin1String("PenEquip")) {
                    const QVariant p = row.value(QStringLiteral("penequip"));
                    if (buit(p) || textDe(p).trimmed().isEmpty())
                        return QString();
                    // The penalty is brought to one decimal first, with a comma accepted: "0,5"
                    // becomes "0.5".
                    return common::penaltyText(QString::number(valorNumeric(textDe(p), true), 'f', 1));
                }
                if (code.startsWith(QLatin1Char('@')) && code.count(QLatin1Char('@')) == 2) {
                    const int second = code.indexOf(QLatin1Char('@'), 1);
                    // The code names two columns, as in "@EquipCor@PuntEquipCor": the second is
                    // summed when points are chosen, the first otherwise.
                    return suma(clubName, o.CbValor == 2 ? code.mid(second + 1) : code.mid(1, second - 1));
                }
                // Matches codes such as "[2Apa", the team's sum on the apparatus in slot 2.
                if (code.size() == 5 && code.startsWith(QLatin1Char('[')) && code.mid(2) == QLatin1String("Apa")) {
                    const int slot = code.mid(1, 1).toInt();
                    if (slot < 1 || slot > 4 || sufix(st.AparellCat[slot - 1]).isEmpty())
                        return QString();
                    return suma(clubName, QStringLiteral("Equip") + sufix(st.AparellCat[slot - 1]));
                }
                if (code.compare(QLatin1String("Fed"), Qt::CaseInsensitive) == 0)
                    return fedEquip.value(store::jetKey(clubName));
                // The team's score is its total less its penalty (ClasMillor), as the team window
                // shows it and the places and the differential take it. The stock team format
                // once read it from EquipTotal (the total before the penalty) under the score's
                // title; such an element, kept in a stored format or a copy of it, prints the score.
                if (code.compare(QLatin1String("EquipTotal"), Qt::CaseInsensitive) == 0)
                    return columna(row, QStringLiteral("ClasMillor"));
                return columna(row, code);
            };
            v.despres = [&](const FormatItem &it, const Element &e) {
                // Each text element overwrites this, so after drawing it holds the position of the
                // last one in the format's order.
                textOffset = y + it.LiniaInicial;
                if (it.NomCamp != QLatin1String("$Classificacio") || d.consulta || !o.ChQ || !o.qualificacio)
                    return;
                const double q = valorNumeric(textDe(row.value(QStringLiteral("qequip"))));
                if (q > 0)
                    inf.marca(e, q == 1 ? QStringLiteral("Q") : QStringLiteral("R"), 6);
            };
            inf.dibuixar(equip, y, colour, v);
        }
        // A member row.
        if (st.AltLiniaAgrupat == 0 || k >= numGm)
            continue;
        // Only members within numGm get here; further rows of the same team are read over until
        // the club changes.
        ++k;
        ++st.LiniesPagina;
        const int total = inf.totalLinies();
        if (inf.oy() + y + st.AltLiniaAgrupat >= alcada - 1 || (total > 0 && st.LiniesPagina > total)) {
            inf.nouFull();
            y = 0;
            // Cleared with y, since the text it remembers is on the page just left and must not
            // push the next block down.
            textOffset = 0;
        }
        Valors v;
        v.retall = Retall::EquipsMembre;
        // Frames and flags among the member elements are not drawn; they would repeat for every
        // member.
        v.caixes = false;
        v.banderes = false;
        v.text = [&](const FormatItem &it) -> QString {
            const QString &code = it.NomCamp;
            if (code == QLatin1String("$Any"))
                return anyDe(row.value(QStringLiteral("dataneix")));
            static const QStringList Placeholders = {QStringLiteral("@Ter"), QStringLiteral("@Cab"),
                                                     QStringLiteral("@Ane"), QStringLiteral("@Sal"),
                                                     QStringLiteral("@Par"), QStringLiteral("@Bar")};
            const int a = Placeholders.indexOf(code);
            if (a >= 0) {
                const QString s = nomsAparells().at(a).left(3);
                return columna(row, (o.CbValor == 1   ? QStringLiteral("Ran")
                                     : o.CbValor == 2 ? QStringLiteral("PuntEquip")
                                                      : QStringLiteral("Equip"))
                                        + s);
            }
            // Matches codes such as "[2ApaAgr", the member's own value on the apparatus in slot 2.
            if (code.size() == 8 && code.startsWith(QLatin1Char('[')) && code.mid(2) == QLatin1String("ApaAgr")) {
                const int slot = code.mid(1, 1).toInt();
                if (slot < 1 || slot > 4 || sufix(st.AparellCat[slot - 1]).isEmpty())
                    return QString();
                return columna(row, QStringLiteral("Equip") + sufix(st.AparellCat[slot - 1]));
            }
            if (code.toUpper() == QLatin1String("EQUIPTOT")) {
                const QString t = columna(row, QStringLiteral("EquipTot"));
                // An empty value or a single character such as "0" prints as it is; anything
                // longer gets three decimals, "37,5" becoming "37.500".
                if (t.size() <= 1)
                    return t;
                return QString::number(valorNumeric(t, true), 'f', 3);
            }
            if (code == QLatin1String("$Diferencial"))
                return diferencial(millorMembre, textDe(row.value(member)), perPunts, true);
            return columna(row, code);
        };
        inf.dibuixar(membres, y, colour, v);
        y += st.AltLiniaAgrupat;
    }
    return equips;
}

// Prints one row per gymnast with her totals and the judges' marks of her exercises, in order of
// total or of name. Returns the number of rows printed.
int IMPRIMIRNOTESJUTGESSES(Motor &m)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    st.LiniesPagina = 0;
    if (!m.surface())
        return 0;
    const bool alfabetic = o.CbOrdre != 0;
    ExercicisPerDorsal llegits;
    // Read in both orders because the best total is the differential's reference. The exercises
    // are fetched only with the list that is printed, so marks and bibs come from the same read.
    const QList<Registre> perTotal =
        gimnastes(m, st.FiltreSeleccio, QStringLiteral(" order by total desc, val(RanTot), cognoms"), alfabetic ? nullptr : &llegits);
    const QList<Registre> rows = alfabetic ? gimnastes(m, st.FiltreSeleccio, QStringLiteral(" order by cognoms"), &llegits) : perTotal;
    d.etiquetes[2] = missatge91(d, rows.size());
    Informe inf(m);
    if (!inf.preparar())
        return 0;
    // The differential refers to the best total of the selection, in either order.
    const QString referencia = referenciaTotal(perTotal);
    if (rows.isEmpty())
        return 0;
    inf.iniciar();
    st.LiniesPagina = 0;
    const QList<FormatItem> &items = m.items(st.TipusCos, m.formatId());
    Places places;
    QString place;
    double y = 0;
    int set = 0, comptador = 0, impreses = 0;
    for (const Registre &row : rows) {
        ++comptador;
        const QVariant total = row.value(QStringLiteral("total"));
        if (buit(total))
            continue;
        ++st.LiniesPagina;
        // Places are worked out only in order of total, where equal totals are neighbours. By
        // name, the stored RanTot is printed instead.
        if (!alfabetic)
            place = places.seguent(textDe(total), textDe(row.value(QStringLiteral("rantot"))), o.desempat)
                ? QString::number(comptador)
                : place;
        const qint64 colour = inf.filaAlterna(y, set);
        // A participant without exercises still prints her row, with her exercise cells empty.
        const QList<Registre> rot = exercicis(llegits, row.value(QStringLiteral("dorsal")));
        if (items.isEmpty())
            break;
        Valors v;
        v.retall = Retall::Jutgesses;
        v.federacio = [&] { return columna(row, QStringLiteral("Fed")); };
        v.especial = [&](const FormatItem &it, double x, double yy) {
            const QString &code = it.NomCamp;
            // Matches codes such as "[2ApaCat", the picture of the apparatus in slot 2, named
            // after it with ".bmp" added.
            if (!(code.size() == 8 && code.startsWith(QLatin1Char('[')) && code.mid(2) == QLatin1String("ApaCat")))
                return false;
            const int slot = code.mid(1, 1).toInt();
            if (slot >= 1 && slot <= 4 && !st.AparellCat[slot - 1].isEmpty()) {
                Element &e = st.ElementActual;
                e.Linia = yy;
                e.Columna = x;
                e.LiniaFinal = it.LiniaFinal;
                e.ColumnaFinal = it.ColumnaFinal;
                e.Valor = st.AparellCat[slot - 1] + QStringLiteral(".bmp");
                m.primitives().DIBUIXAPICTURE(e);
            }
            // Also returned for an empty slot, so that the code is not treated as a text element.
            return true;
        };
        v.text = [&](const FormatItem &it) -> QString {
            const QString &code = it.NomCamp;
            if (code == QLatin1String("$Any"))
                return anyDe(row.value(QStringLiteral("dataneix")));
            if (code == QLatin1String("$Diferencial"))
                return diferencial(referencia, textDe(total), false);
            // A code such as "$2/TOTALD" names the slot, then the exercise column from the fourth
            // character on. "Ran" is the exception and is read from the gymnast's row.
            if (code.size() > 3 && code.startsWith(QLatin1Char('$')) && code.at(2) == QLatin1Char('/')) {
                const int slot = code.mid(1, 1).toInt();
                if (slot < 1 || slot > 4 || st.AparellCat[slot - 1].isEmpty())
                    return QString();
                const QString nom = st.AparellCat[slot - 1];
                const QString col = code.mid(3);
                if (col == QLatin1String("Ran"))
                    return sufix(nom).isEmpty() ? QString() : columna(row, QStringLiteral("Ran") + sufix(nom));
                const std::optional<Registre> ex = exerciciDe(rot, numeroAparell(nom));
                if (!ex)
                    return QString();
                const QString value = columna(*ex, col);
                if (value.isEmpty())
                    return QString();
                const QString upper = col.toUpper();
                // Totals and the time print as stored; the other columns are taken as single
                // judges' marks and tidied by notaJutge.
                if (upper == QLatin1String("TOTAL") || upper == QLatin1String("TOTALD")
                    || upper == QLatin1String("TOTALA") || upper == QLatin1String("TOTALE")
                    || upper == QLatin1String("TEMPS"))
                    return value;
                // Columns that begin with "P" are written as penalties.
                if (upper.startsWith(QLatin1Char('P')))
                    return common::penaltyText(notaJutge(value));
                return notaJutge(value);
            }
            if (!alfabetic && code.compare(QLatin1String("RanTot"), Qt::CaseInsensitive) == 0)
                return place;
            // A "$" code that nothing above recognised prints blank instead of being looked up as
            // a column.
            if (code.startsWith(QLatin1Char('$')))
                return QString();
            return columna(row, code);
        };
        inf.dibuixar(items, y, colour, v);
        ++impreses;
        y = inf.seguentFila();
    }
    return impreses;
}

// Prints a heading row for each gymnast of a query and under it one row for each of her
// competitions in Notes. Returns the number of headings, not of rows.
int IMPRIMIRCOMPETICIONSCONSULTES(Motor &m)
{
    EstatMotor &st = m.estat();
    Dialeg &d = m.dialeg();
    const OpcionsRanquing &o = d.ranquing;
    st.LiniesPagina = 0;
    if (!m.surface())
        return 0;
    const auto [perMin, perMax] = limitsPercentatge(m);
    Informe inf(m);
    if (!inf.preparar())
        return 0;
    QList<FormatItem> cap, competicions;
    for (const FormatItem &it : m.items(st.TipusCos, m.formatId()))
        (it.EsAgrupat ? competicions : cap) << it;
    static const char *const Ordres[] = {" order by total desc, cognoms",       " order by cognoms",
                                         " order by categoria, total desc",     " order by categoria, cognoms",
                                         " order by club, total desc",          " order by club, cognoms"};
    // The entry picked in the order box is the index into the list above; one outside 0 to 5 falls
    // back to the order by total.
    const int index = o.CbOrdre >= 0 && o.CbOrdre < 6 ? o.CbOrdre : 0;
    // Read whatever the order chosen, as its first row gives the reference total for the
    // differential.
    const QList<Registre> perTotal = gimnastes(m, st.FiltreSeleccio, QLatin1String(Ordres[0]));
    const QList<Registre> rows = index == 0 ? perTotal : gimnastes(m, st.FiltreSeleccio, QLatin1String(Ordres[index]));
    d.etiquetes[2] = missatge91(d, rows.size());
    const QString referencia = referenciaTotal(perTotal);
    if (rows.isEmpty())
        return 0;
    inf.iniciar();
    st.LiniesPagina = 0;
    const auto percentatge = [&](const FormatItem &it, Element &e) {
        // Used for headings and competition rows alike; the value already carries its "%", which
        // the numeric reading ignores.
        if (esPercentatge(it.NomCamp))
            aplicarPercentatge(e, e.Valor, perMin, perMax);
    };
    std::optional<QString> nomAnterior, totalAnterior;
    int posicio = 0, set = 1, caps = 0;
    QString rang;
    double y = 0;
    qint64 colour = inf.settings.CFont1.value_or(Negre);
    for (const Registre &row : rows) {
        const QString nom = textDe(row.value(QStringLiteral("cognoms")));
        // Neighbouring rows with the same name share one heading, while their competitions are
        // still read and printed for each row.
        if (!nomAnterior || store::jetCompare(nom, *nomAnterior) != 0) {
            ++posicio;
            ++st.LiniesPagina;
            ++caps;
            const QString total = textDe(row.value(QStringLiteral("total")));
            // A heading with the same total as the one before keeps its rank, and the position
            // goes on counting: 1, 2, 2, 4.
            if (!totalAnterior || total != *totalAnterior)
                rang = QString::number(posicio);
            totalAnterior = total;
            if (inf.salt(y)) {
                y = 0;
                set = 1;
            } else if (inf.settings.Multilinia) {
                set = set == 1 ? 2 : 1;
            }
            colour = inf.colors(set, y, st.AltLinia);
            Valors v;
            v.retall = Retall::ConsultaCap;
            v.federacio = [&] { return columna(row, QStringLiteral("Fed")); };
            v.estil = percentatge;
            v.text = [&](const FormatItem &it) -> QString {
                const QString &code = it.NomCamp;
                if (code == QLatin1String("$Any"))
                    return anyDe(row.value(QStringLiteral("dataneix")));
                if (code == QLatin1String("$Classificacio"))
                    return rang;
                if (code == QLatin1String("$Diferencial"))
                    return diferencial(referencia, total, false);
                if (code == QLatin1String("PenEquip")) {
                    const QVariant p = row.value(QStringLiteral("penequip"));
                    return buit(p) ? QString() : QString::number(valorNumeric(textDe(p), true), 'f', 1);
                }
                if (code == QLatin1String("Licencia"))
                    return llicenciaConsulta(columna(row, code));
                if (esPercentatge(code))
                    return ambPercent(columna(row, code));
                return columna(row, code);
            };
            inf.dibuixar(cap, y, colour, v);
            y = inf.seguentFila();
        }
        nomAnterior = nom;
        // The competitions of this gymnast: by name and licence (the licence as text, so that any
        // stored form matches), in the order the query lists its competitions.
        const QVariant licence = row.value(QStringLiteral("licencia"));
        // A missing licence needs its own query, because in SQL a comparison with Null using "="
        // matches no row.
        const QList<Registre> notes = buit(licence)
            ? llegirRegistres(m.dades(),
                              QStringLiteral("select * from Notes where Cognoms = ? and Licencia is null "
                                             "order by Id_Compe, rowid"),
                              {nom})
            : llegirRegistres(m.dades(),
                              QStringLiteral("select * from Notes where Cognoms = ? and Licencia = ? "
                                             "order by Id_Compe, rowid"),
                              {nom, textDe(licence)});
        for (const Registre &n : notes) {
            ++st.LiniesPagina;
            // Only the offset is reset. The colour set stays, so a gymnast's competitions keep her
            // heading's colour on the new page.
            if (inf.salt(y))
                y = 0;
            colour = inf.colors(set, y, st.AltLinia);
            Valors v;
            v.retall = Retall::ConsultaCompeticio;
            v.caixes = false;
            v.banderes = false;
            v.estil = percentatge;
            v.text = [&](const FormatItem &it) -> QString {
                const QString &code = it.NomCamp;
                if (esPercentatge(code))
                    return ambPercent(columna(n, code));
                return columna(n, code);
            };
            inf.dibuixar(competicions, y, colour, v);
            y = inf.seguentFila();
        }
    }
    return caps;
}

}  // namespace printing
