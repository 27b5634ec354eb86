/*
 * Gives an SQLite connection the text order, the LIKE patterns and the conversion functions its
 * statements use, and offers the same rules to C++ callers. registerJetFunctions() installs the
 * callbacks, which read their arguments through argText() and numberOf(). Texts are ordered by the
 * weights of weightOf(), shared by the collation, jetCompare(), jetKey() and jetClau(), so a
 * change there reaches all four together. Patterns are first compiled and then matched, both for
 * SQL and for jetLike(). Nothing but constant tables outlives a call, so results depend on the
 * arguments alone.
 */
#include "store/jetfunctions.h"

#include <QByteArray>
#include <QLocale>
#include <QVector>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace store {

namespace {

// Base letter (lower case) and accent weight of one code point.
struct Weight {
    char32_t base;
    // 0 for a plain letter, otherwise taken from the letter's decomposition; it only breaks ties
    // between texts whose bases are all equal.
    char32_t accent;
};

// Both cases of a letter get one weight: "É" and "é" give base 0x65 ("e") and accent 0x301. ASCII
// is answered at once, code points below 0x250 come from a table, and the rest are decomposed on
// each call.
Weight weightOf(char32_t c)
{
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
            c += 32;
        return {c, 0};
    }
    struct Table {
        Weight w[0x250];
    };
    // Built once, on the first non-ASCII letter. The bound 0x250 must stay the same in the array,
    // this loop and the lookup below.
    static const Table table = [] {
        Table out;
        for (char32_t u = 0; u < 0x250; ++u) {
            const QChar ch(static_cast<char16_t>(u));
            const QString d = ch.decomposition();
            char32_t base = u;
            char32_t accent = 0;
            // Compatibility decompositions are left out: with them "²" would get the base of "2"
            // instead of standing for itself.
            if (!d.isEmpty() && ch.decompositionTag() == QChar::Canonical) {
                base = d.at(0).unicode();
                accent = d.size() > 1 ? d.at(1).unicode() : 1;
            }
            base = QChar(static_cast<char16_t>(base)).toLower().unicode();
            out.w[u] = {base, accent};
        }
        return out;
    }();
    if (c < 0x250)
        return table.w[c];
    const QString s = QString::fromUcs4(&c, 1);
    const QString d = s.normalized(QString::NormalizationForm_D);
    const char32_t base = d.isEmpty() ? c : QChar::toLower(d.toUcs4().value(0));
    return {base, d.size() > 1 ? static_cast<char32_t>(d.at(1).unicode()) : 0};
}

// Decodes one UTF-8 code point; advances p.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    // Reads a byte unconditionally, so the caller must have checked that p is before end.
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // The lead byte tells how many bytes follow and holds the top bits. E2 82 AC starts with 0x2,
    // becomes 0x82 and ends as 0x20AC, the euro sign.
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A byte that cannot start a sequence stands for its own value; p has already moved, so
        // the comparison still advances.
        return c;
    }
    // A sequence cut off by the end of the text yields the bits read so far instead of reading
    // past it.
    while (extra-- > 0 && p < end)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// Returns -1, 0 or 1 in one pass over both texts. Bases decide first, then length, and only then
// the first accent that differed: "café" goes before "cafes" because it is shorter, and after
// "cafe" because of its accent.
int compareUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const unsigned char *ea = a + na;
    const unsigned char *eb = b + nb;
    // Primary pass: base letters, case folded.
    const unsigned char *pa = a;
    const unsigned char *pb = b;
    int accentOrder = 0;
    while (pa < ea && pb < eb) {
        // Shortcut for two ASCII bytes. It must fold case exactly as weightOf() does; both accents
        // would be 0, so there is no accent order to note.
        if (*pa < 0x80 && *pb < 0x80) {
            unsigned char ca = *pa++;
            unsigned char cb = *pb++;
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        const Weight wa = weightOf(nextCodePoint(pa, ea));
        const Weight wb = weightOf(nextCodePoint(pb, eb));
        if (wa.base != wb.base)
            return wa.base < wb.base ? -1 : 1;
        // Only the first difference is kept, and the loop goes on because a later base letter
        // outranks it.
        if (accentOrder == 0 && wa.accent != wb.accent)
            accentOrder = wa.accent < wb.accent ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return accentOrder;
}

// SQLite passes lengths rather than terminated strings. An index built with this collation stores
// its entries in this order, so changing the comparison would leave such an index out of order
// until it is rebuilt.
int jetCollation(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

QString argText(sqlite3_value *v)
{
    // The text is fetched before its size because this call may convert the value, for example a
    // number, to UTF-8; the byte count then belongs to the converted form.
    const unsigned char *t = sqlite3_value_text(v);
    if (!t)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is gone when this
    // function returns.
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// Looks only at the first `count` arguments. Most callers pass 1, so a Null text gives Null while
// a Null length or position is read as 0 by numberOf().
bool anyNull(int argc, sqlite3_value **argv, int count)
{
    for (int i = 0; i < qMin(argc, count); ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

double numberOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return 0;
    // A text counts by its leading number, so "12abc" is 12 and "abc" is 0.
    default:
        return jetVal(argText(v));
    }
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // True is -1 here and in fnCond(), not SQLite's usual 1, so a statement comparing the result
    // with 1 would miss it.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void fnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    // Integers are passed on as integers, since large ones would lose digits in a double.
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        sqlite3_result_double(ctx, jetVal(argText(argv[0])));
    }
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units, as the positions in fnMid() and fnInstr() do; a character outside the
    // basic plane counts as two.
    sqlite3_result_int(ctx, argText(argv[0]).size());
}

void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    // Positions start at 1 and smaller ones are raised to 1. Start 2 and length 3 on "abcdef"
    // become mid(1, 3), "bcd"; a missing or negative length takes the rest.
    const int start = qMax(1, static_cast<int>(numberOf(argv[1])));
    const int len = argc > 2 ? static_cast<int>(numberOf(argv[2])) : -1;
    resultText(ctx, s.mid(start - 1, len < 0 ? -1 : len));
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // A negative length is raised to 0 because QString::left() would return the whole text for it.
    resultText(ctx, argText(argv[0]).left(qMax(0, static_cast<int>(numberOf(argv[1])))));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, static_cast<int>(numberOf(argv[1])))));
}

void fnUcase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // Qt's conversion also covers accented letters, which SQLite's built-in upper() leaves alone.
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLcase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// Format with a numeric picture such as "0.000" or "000.000"; other pictures give the plain text.
void fnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    if (argc < 2) {
        resultText(ctx, argText(argv[0]));
        return;
    }
    const QString picture = argText(argv[1]);
    // The picture gives two numbers: the characters after the point are the decimals, the zeros
    // before it the least integer digits. With "000.000", 7.5 becomes "7.500" and is then padded
    // to "007.500".
    const int point = picture.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : picture.size() - point - 1;
    const int intDigits = point < 0 ? picture.count(QLatin1Char('0')) : picture.left(point).count(QLatin1Char('0'));
    double v = numberOf(argv[0]);
    const double scale = std::pow(10.0, decimals);
    // Rounds halves away from zero before printing, unlike the half-to-even rule of fnCint().
    v = std::round(v * scale) / scale;
    QString s = QString::number(std::fabs(v), 'f', decimals);
    const int ip = s.indexOf(QLatin1Char('.'));
    const int have = ip < 0 ? s.size() : ip;
    if (have < intDigits)
        s.prepend(QString(intDigits - have, QLatin1Char('0')));
    // Tested after the rounding, so -0.0004 with three decimals prints "0.000" without a minus
    // sign.
    if (v < 0)
        s.prepend(QLatin1Char('-'));
    resultText(ctx, s);
}

void fnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The value goes back with its own type, so a number stays a number; only a Null takes the
    // second argument, or an empty text when there is none.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Rounding of CInt/CLng: half to even.
void fnCint(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. Text is accepted through
    // numberOf().
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(numberOf(argv[0]))));
}

void fnCdbl(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    double v = numberOf(argv[0]);
    // Text is read again with a decimal comma accepted: numberOf() stops at the comma and makes
    // "9,75" 9, while this gives 9.75.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        QString t = argText(argv[0]).trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = jetVal(t);
    }
    sqlite3_result_double(ctx, v);
}

void fnCstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // Printed here because SQLite's own text for a whole float keeps a decimal, "5.0", where this
    // gives "5". Fifteen digits also hide binary residue, so 0.1 + 0.2 shows as "0.3".
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
        return;
    }
    resultText(ctx, argText(argv[0]));
}

void fnInt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    // Rounds towards minus infinity, so -2.5 gives -3, where fnFix() cuts the fraction off and
    // gives -2.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(numberOf(argv[0]))));
}

void fnFix(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(numberOf(argv[0]))));
}

void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        return sqlite3_result_null(ctx);
    const double v = numberOf(argv[0]);
    QString s = QString::number(v, 'g', 15);
    // The blank holds the place of the sign: 5 gives " 5" and -5 gives "-5".
    if (v >= 0)
        s.prepend(QLatin1Char(' '));
    resultText(ctx, s);
}

void fnSpace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // There is no Null test: a Null count reads as 0 and gives an empty text, as a negative one
    // does.
    resultText(ctx, QString(qMax(0, static_cast<int>(numberOf(argv[0]))), QLatin1Char(' ')));
}

void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int start = 1;
    int first = 0;
    // With three arguments the start position comes first and moves both texts one place along.
    if (argc == 3) {
        start = qMax(1, static_cast<int>(numberOf(argv[0])));
        first = 1;
    }
    if (anyNull(argc - first, argv + first, 2))
        return sqlite3_result_null(ctx);
    const QString hay = argText(argv[first]);
    const QString needle = argText(argv[first + 1]);
    // Turns the position from 1-based to 0-based and back; a text not found is -1 and so becomes
    // 0. Searching "abcabc" for "b" from 4 looks from index 3, finds index 4 and answers 5.
    sqlite3_result_int(ctx, hay.indexOf(needle, start - 1, Qt::CaseInsensitive) + 1);
}

bool sameLetter(QChar a, QChar b)
{
    if (a == b)
        return true;
    // Only case is ignored: an accented letter does not match its plain one, although the two
    // share a base in the collation.
    return a.toLower() == b.toLower();
}

// One compiled element of a pattern.
struct PatternItem {
    enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind;
    QChar ch;              // Literal
    QString set;           // Set: single characters and "a-z" ranges, lower case
    bool negate = false;   // Set: [!...]
};

// Compiles a pattern: "*" any run, "?" one character, "#" one digit, "[...]" a class ("[!...]"
// negated, "a-z" ranges), the escape character (when given) makes the next character literal;
// every other character, "%" and "_" included, stands for itself. False for an unclosed "[".
bool compilePattern(const QString &p, QChar escape, QVector<PatternItem> &out)
{
    out.clear();
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        // An escape character at the very end has nothing to make literal, so it falls through and
        // is read like any other pattern character.
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            out.push_back({PatternItem::Literal, p.at(++i), {}, false});
        } else if (c == QLatin1Char('*')) {
            // Neighbouring stars become one item, so "a**b" compiles to three items and not four.
            if (out.isEmpty() || out.last().kind != PatternItem::AnyRun)
                out.push_back({PatternItem::AnyRun, {}, {}, false});
        } else if (c == QLatin1Char('?')) {
            out.push_back({PatternItem::AnyOne, {}, {}, false});
        } else if (c == QLatin1Char('#')) {
            out.push_back({PatternItem::Digit, {}, {}, false});
        } else if (c == QLatin1Char('[')) {
            // The first "]" closes the class, so "[]" is an empty set that no character matches
            // and "[!]" accepts any one character.
            const int close = p.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            QString set = p.mid(i + 1, close - i - 1);
            bool negate = false;
            if (set.startsWith(QLatin1Char('!'))) {
                negate = true;
                set.remove(0, 1);
            }
            // Lower-cased here because inSet() lowers the tested character before comparing.
            out.push_back({PatternItem::Set, {}, set.toLower(), negate});
            i = close;
        } else {
            out.push_back({PatternItem::Literal, c, {}, false});
        }
    }
    return true;
}

bool inSet(const PatternItem &item, QChar c)
{
    const QChar ch = c.toLower();
    const QString &set = item.set;
    bool in = false;
    for (int k = 0; k < set.size() && !in; ++k) {
        // A "-" makes a range only with a character on each side; at the start or end of the set
        // it stands for itself. Ranges compare code units, so "é" is outside "a-z".
        if (k + 2 < set.size() && set.at(k + 1) == QLatin1Char('-')) {
            in = ch >= set.at(k) && ch <= set.at(k + 2);
            k += 2;
        } else {
            in = set.at(k) == ch;
        }
    }
    return in != item.negate;
}

// Iterative match with one back-tracking point per "*" (linear in practice, no recursion).
bool matchItems(const QVector<PatternItem> &p, const QString &t)
{
    int pi = 0;
    int ti = 0;
    int starP = -1;
    int starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const PatternItem &item = p.at(pi);
            // Remembers the star and first lets it take nothing; the text position is kept for the
            // retries below.
            if (item.kind == PatternItem::AnyRun) {
                starP = pi++;
                starT = ti;
                continue;
            }
            bool ok = false;
            switch (item.kind) {
            case PatternItem::Literal:
                ok = sameLetter(item.ch, t.at(ti));
                break;
            case PatternItem::AnyOne:
                ok = true;
                break;
            case PatternItem::Digit:
                ok = t.at(ti).isDigit();
                break;
            case PatternItem::Set:
                ok = inSet(item, t.at(ti));
                break;
            case PatternItem::AnyRun:
                break;
            }
            if (ok) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // Reached on a mismatch, or when the items run out before the text; without a star there
        // is nothing left to try.
        if (starP < 0)
            return false;
        // The latest star takes one more character and matching resumes after it. For "*ab" on
        // "aab", "b" fails at index 1, the star takes the first "a", and the rest matches.
        pi = starP + 1;
        ti = ++starT;
    }
    // Stars left over match the empty rest, so "*" accepts an empty text; any other leftover item
    // means no match.
    while (pi < p.size() && p.at(pi).kind == PatternItem::AnyRun)
        ++pi;
    return pi == p.size();
}

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern [ESCAPE e]".
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Here all the operands count: a Null text, pattern or escape makes the result Null.
    if (anyNull(argc, argv, argc))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e.at(0);
    }
    const QString pattern = argText(argv[0]);
    QVector<PatternItem> items;
    // An unclosed "[" makes the statement fail with an error, whereas jetLike() answers false for
    // the same pattern.
    if (!compilePattern(pattern, escape, items)) {
        const QByteArray msg = QStringLiteral("Invalid pattern string '%1'.").arg(pattern).toUtf8();
        return sqlite3_result_error(ctx, msg.constData(), msg.size());
    }
    sqlite3_result_int(ctx, matchItems(items, argText(argv[1])) ? 1 : 0);
}

// The truth of a value standing alone as a condition: Null is false, a number is true unless 0,
// a text is true (the engine keeps the rows whose text is not Null).
void fnCond(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_int(ctx, 0);
    case SQLITE_INTEGER:
        return sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0 ? -1 : 0);
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0 ? -1 : 0);
    default:
        return sqlite3_result_int(ctx, -1);
    }
}

// "a & b & ...": the texts of the operands joined; a Null operand adds nothing; all Null gives Null.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            continue;
        case SQLITE_FLOAT:
            // Same fifteen digits as fnCstr(), so joining a float gives the same text as
            // converting it first.
            out += QByteArray::number(sqlite3_value_double(argv[i]), 'g', 15);
            break;
        default:
            out += QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
            break;
        }
        // Skipped by the `continue` for Null, but set for an empty text: '' joined with Null is
        // therefore an empty text and not Null.
        any = true;
    }
    if (!any)
        return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

}  // namespace

// Uses the collation's own comparison, so lists sorted in C++ follow the order of a query sorted
// by JET.
int jetCompare(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char *>(ua.constData()), ua.size(),
                       reinterpret_cast<const unsigned char *>(ub.constData()), ub.size());
}

// The weights are copied in the machine's byte order, so keys serve to test equality, as in a
// hash; comparing them with < does not give the text order. Use jetClau() for sorting.
QByteArray jetKey(const QString &text)
{
    // Two texts are equal in the JET order exactly when every code point has the same base letter
    // and accent: the key is those weights one after the other.
    QByteArray key(text.size() * 2 * qsizetype(sizeof(char32_t)), Qt::Uninitialized);
    char *out = key.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A surrogate pair is one code point and gives one pair of weights. The buffer was sized
        // for one per UTF-16 unit, so it may end up too long and is cut at the end.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;  // as the UTF-8 the collation compares has it
        const Weight w = weightOf(c);
        std::memcpy(out, &w.base, sizeof w.base);
        std::memcpy(out + sizeof w.base, &w.accent, sizeof w.accent);
        out += 2 * sizeof(char32_t);
    }
    key.truncate(out - key.constData());
    return key;
}

// Keys must be compared unit by unit, as QString's < does, not by locale. "a" gives 0, 0x61, 0, 0,
// 0, 0 and "á" differs only in the last unit, 0x301, so it follows "a" but precedes "ab".
QString jetClau(const QString &text)
{
    // The base letters, then a mark below every letter, then the accents: the order of the bases
    // decides, a shorter text goes first, and the first accent that differs breaks a tie. Each
    // weight takes two units, high half first, so that the units order as the weights.
    QString bases, accents;
    if (text.isEmpty())
        return bases;
    bases.reserve(text.size() * 2 + 2);
    accents.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // Surrogates must be read as in jetKey(), or equal keys there could differ here.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        const Weight w = weightOf(c);
        bases += QChar(char16_t(w.base >> 16));
        bases += QChar(char16_t(w.base & 0xFFFF));
        accents += QChar(char16_t(w.accent >> 16));
        accents += QChar(char16_t(w.accent & 0xFFFF));
    }
    bases += QChar(char16_t(0));
    bases += QChar(char16_t(0));
    return bases + accents;
}

// Reads the longest number at the start of the text and ignores what follows: "1 234.5kg" gives
// 1234.5. Only a point separates decimals; fnCdbl() replaces commas before calling.
double jetVal(const QString &text)
{
    // Blanks, tabs and line feeds are passed over anywhere in the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    const int n = s.size();
    QString num;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        num += s.at(i++);
    bool digits = false;
    while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        num += s.at(i++);
        digits = true;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        num += s.at(i++);
        while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            num += s.at(i++);
            digits = true;
        }
    }
    // A sign or a point alone is no number; ".5" passes because digits after the point count too.
    if (!digits)
        return 0;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('d')
                  || s.at(i) == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            exp += s.at(j++);
        bool expDigits = false;
        while (j < n && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exp += s.at(j++);
            expDigits = true;
        }
        // An exponent without digits is dropped, so "5e" and "5 em" both give 5.
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double, such as "1e999", fails the conversion and gives 0.
    return ok ? v : 0;
}

// Matches as the SQL LIKE does without an escape character.
bool jetLike(const QString &pattern, const QString &text)
{
    QVector<PatternItem> items;
    return compilePattern(pattern, QChar(), items) && matchItems(items, text);
}

// Functions and collations belong to one connection, so each connection needs this call before it
// prepares statements that use them.
bool registerJetFunctions(sqlite3 *db)
{
    struct Fn {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    // SQLite picks a function by name and argument count, so one with an optional argument has an
    // entry for each count; -1 accepts any number. The "like" entries replace the built-in
    // function behind the LIKE operator.
    static const Fn fns[] = {
        {"jet_isnull", 1, fnIsNull}, {"jet_val", 1, fnVal},       {"jet_len", 1, fnLen},
        {"jet_mid", 2, fnMid},       {"jet_mid", 3, fnMid},       {"jet_left", 2, fnLeft},
        {"jet_right", 2, fnRight},   {"jet_ucase", 1, fnUcase},   {"jet_lcase", 1, fnLcase},
        {"jet_format", 1, fnFormat}, {"jet_format", 2, fnFormat}, {"jet_nz", 1, fnNz},
        {"jet_nz", 2, fnNz},         {"jet_cint", 1, fnCint},     {"jet_clng", 1, fnCint},
        {"jet_cdbl", 1, fnCdbl},     {"jet_csng", 1, fnCdbl},     {"jet_cstr", 1, fnCstr},
        {"jet_int", 1, fnInt},       {"jet_fix", 1, fnFix},       {"jet_str", 1, fnStr},
        {"jet_space", 1, fnSpace},   {"jet_instr", 2, fnInstr},   {"jet_instr", 3, fnInstr},
        {"like", 2, fnLike},         {"like", 3, fnLike},         {"jet_cond", 1, fnCond},
        {"jet_concat", -1, fnConcat},
    };
    bool ok = sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, jetCollation) == SQLITE_OK;
    for (const Fn &f : fns)
        ok = sqlite3_create_function(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                     nullptr, nullptr) == SQLITE_OK && ok;
    return ok;
}

}  // namespace store
