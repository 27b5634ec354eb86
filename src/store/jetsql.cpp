/*
 * Turns a statement in the JET dialect into one for SQLite: the text is cut into tokens, a fixed
 * series of passes changes the tokens in place, and their texts are joined again. Statement holds
 * the tokens with their paired parentheses and nesting depths, which the passes share. The passes
 * blank tokens or change their texts but never insert or remove one, so the indexes stay valid
 * from start to end. The Top pass comes last because it copies text that must already be
 * translated. translateJetSql() is the way in and keeps results in a cache shared between threads,
 * except those for which the schema was asked.
 */
#include "store/jetsql.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include "store/storeerror.h"

namespace store {

namespace {

// Glue: text the translator put in (a separator inside a generated call); no structure of its own.
enum class Tok { Space, Word, Str, Quoted, Number, Punct, Param, Glue };

// The passes recognise words by kind and word and write only to text, so a function already
// renamed to "jet_left" is still found as "left". Punctuation has no word and is recognised by its
// text.
struct Token {
    Tok kind;
    QString text;  // the output text (rewrites change it, wrappers add to its ends)
    // Also filled for Str, with the content without its quotes and with the case kept, and for
    // Quoted, with the name without brackets in lower case. Empty for the other kinds.
    QString word;  // for words: the original word in lower case
};

// Letters are taken in the Unicode sense, so an accented column name stays one word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Cuts the text from left to right, and each branch moves i past what it took. Blanks become
// tokens too, so the joined output keeps the spacing of the statement; next() and prev() step over
// them.
QVector<Token> tokenize(const QString &s)
{
    QVector<Token> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            int j = i;
            while (j < n && s.at(j).isSpace())
                ++j;
            out.push_back({Tok::Space, s.mid(i, j - i), {}});
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text; a doubled quote stands for itself.
            QString value;
            // Collects the content up to the closing quote: 'it''s' gives the value it's. Only the
            // quote character that opened the text can close it, so "it's" gives the same value.
            int j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s.at(j);
                ++j;
            }
            QString lit = value;
            // The output is always in single quotes, because SQLite reads a double-quoted word as
            // a name first. Single quotes in the value are doubled again: "it's" becomes 'it''s'.
            lit.replace(QLatin1Char('\''), QLatin1String("''"));
            out.push_back({Tok::Str, QLatin1Char('\'') + lit + QLatin1Char('\''), value});
            // Without a closing quote j stops at n; qMin keeps i from passing the end, and the
            // rest of the statement becomes the text.
            i = qMin(j + 1, n);
        } else if (c == QLatin1Char('[')) {
            int j = s.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0)
                j = n - 1;
            // The brackets stay in the output, as SQLite accepts them around names. Without a
            // closing bracket the token takes the rest of the statement.
            out.push_back({Tok::Quoted, s.mid(i, j - i + 1), s.mid(i + 1, j - i - 1).toLower()});
            i = j + 1;
        } else if (c == QLatin1Char('`')) {
            int j = s.indexOf(QLatin1Char('`'), i + 1);
            if (j < 0)
                j = n - 1;
            // A name in backticks comes out in brackets, so the later passes meet a single form of
            // quoted name.
            out.push_back({Tok::Quoted, QLatin1Char('[') + s.mid(i + 1, j - i - 1) + QLatin1Char(']'), s.mid(i + 1, j - i - 1).toLower()});
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            // A number may start with its decimal point (".5"), but only when a digit follows;
            // otherwise the point is punctuation, as in t.x.
            int j = i;
            while (j < n && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            // A name may begin with digits ("1LogoNom"): keep it one word.
            if (j < n && isWordChar(s.at(j)) && !s.at(j).isDigit()) {
                while (j < n && isWordChar(s.at(j)))
                    ++j;
                out.push_back({Tok::Word, s.mid(i, j - i), s.mid(i, j - i).toLower()});
            } else {
                out.push_back({Tok::Number, s.mid(i, j - i), {}});
            }
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(s.at(j)))
                ++j;
            out.push_back({Tok::Word, s.mid(i, j - i), s.mid(i, j - i).toLower()});
            i = j;
        } else if (c == QLatin1Char('?')) {
            out.push_back({Tok::Param, QStringLiteral("?"), {}});
            ++i;
        } else {
            // Two-character operators stay together.
            if (i + 1 < n) {
                // Split in two, "<=" would look like a "<" whose right operand starts with "=",
                // and the passes that look at the neighbours of a comparison would miss the
                // operand.
                const QString two = s.mid(i, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                    || two == QLatin1String("||") || two == QLatin1String("!=")) {
                    out.push_back({Tok::Punct, two, {}});
                    i += 2;
                    continue;
                }
            }
            out.push_back({Tok::Punct, QString(c), {}});
            ++i;
        }
    }
    return out;
}

// A name listed here is written as "jet_" plus the name when "(" follows it, so the connection
// must have a function registered under that name. Extend this list and registerJetFunctions()
// together.
const QSet<QString> &jetFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("isnull"), QStringLiteral("val"),   QStringLiteral("len"),
        QStringLiteral("mid"),    QStringLiteral("left"),  QStringLiteral("right"),
        QStringLiteral("ucase"),  QStringLiteral("lcase"), QStringLiteral("format"),
        QStringLiteral("nz"),     QStringLiteral("cint"),  QStringLiteral("clng"),
        QStringLiteral("cdbl"),   QStringLiteral("csng"),  QStringLiteral("cstr"),
        QStringLiteral("int"),    QStringLiteral("fix"),   QStringLiteral("str"),
        QStringLiteral("space"),  QStringLiteral("instr"),
    };
    return names;
}

// Functions whose result is a text: it compares and sorts like a text column (JET collation).
const QSet<QString> &textFunctions()
{
    // trim, ltrim and rtrim are not in jetFunctions(): they keep their own names and only get the
    // collation.
    static const QSet<QString> names = {
        QStringLiteral("mid"),   QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("ucase"),
        QStringLiteral("lcase"), QStringLiteral("trim"),  QStringLiteral("ltrim"), QStringLiteral("rtrim"),
        QStringLiteral("cstr"),  QStringLiteral("str"),   QStringLiteral("space"), QStringLiteral("format"),
    };
    return names;
}

// Functions whose result is a number: a quoted number compared with it is read as that number.
const QSet<QString> &numberFunctions()
{
    // abs, sgn, count, sum and avg are not in jetFunctions() and keep their names; being listed
    // here only affects how a quoted number beside them is read.
    static const QSet<QString> names = {
        QStringLiteral("len"),  QStringLiteral("val"),  QStringLiteral("instr"), QStringLiteral("int"),
        QStringLiteral("fix"),  QStringLiteral("cint"), QStringLiteral("clng"),  QStringLiteral("cdbl"),
        QStringLiteral("csng"), QStringLiteral("abs"),  QStringLiteral("sgn"),   QStringLiteral("count"),
        QStringLiteral("sum"),  QStringLiteral("avg"),  QStringLiteral("isnull"),
    };
    return names;
}

// Words of the dialect that are never a name or a value.
const QSet<QString> &keywords()
{
    // "left" and "right" are listed although they are functions as well; isFunctionWord() tells
    // the two uses apart by the "(" that follows. "null", "true" and "false" are left out, so the
    // operand searches accept them as values.
    static const QSet<QString> names = {
        QStringLiteral("select"), QStringLiteral("from"),     QStringLiteral("where"),   QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("not"),      QStringLiteral("as"),      QStringLiteral("like"),
        QStringLiteral("is"),     QStringLiteral("in"),       QStringLiteral("between"), QStringLiteral("order"),
        QStringLiteral("by"),     QStringLiteral("group"),    QStringLiteral("having"),  QStringLiteral("on"),
        QStringLiteral("join"),   QStringLiteral("inner"),    QStringLiteral("left"),    QStringLiteral("right"),
        QStringLiteral("outer"),  QStringLiteral("cross"),    QStringLiteral("union"),   QStringLiteral("all"),
        QStringLiteral("distinct"), QStringLiteral("distinctrow"), QStringLiteral("top"), QStringLiteral("percent"),
        QStringLiteral("into"),   QStringLiteral("values"),   QStringLiteral("set"),     QStringLiteral("update"),
        QStringLiteral("delete"), QStringLiteral("insert"),   QStringLiteral("case"),    QStringLiteral("when"),
        QStringLiteral("then"),   QStringLiteral("else"),     QStringLiteral("end"),     QStringLiteral("asc"),
        QStringLiteral("desc"),   QStringLiteral("exists"),   QStringLiteral("limit"),   QStringLiteral("collate"),
        QStringLiteral("escape"), QStringLiteral("mod"),      QStringLiteral("table"),   QStringLiteral("create"),
        QStringLiteral("alter"),  QStringLiteral("drop"),     QStringLiteral("index"),   QStringLiteral("using"),
        QStringLiteral("natural"), QStringLiteral("full"),    QStringLiteral("offset"),  QStringLiteral("returning"),
    };
    return names;
}

// Gives the SQLite type for a type word of the dialect, in any case, or an empty string for an
// unknown word, which the caller then leaves as written. isText is set only for the text types,
// which need a collation: "Memo" gives TEXT and true, "Currency" gives REAL and false.
QString mapColumnType(const QString &word, bool &isText)
{
    const QString w = word.toLower();
    isText = false;
    if (w == QLatin1String("text") || w == QLatin1String("varchar") || w == QLatin1String("char")
        || w == QLatin1String("memo") || w == QLatin1String("longtext") || w == QLatin1String("string")
        || w == QLatin1String("nvarchar") || w == QLatin1String("nchar") || w == QLatin1String("hyperlink")) {
        isText = true;
        return QStringLiteral("TEXT");
    }
    // BOOLEAN, like DATETIME below, is not a storage class of SQLite. Such a column gets numeric
    // affinity, and the declared name stays in the schema, where it can be read back.
    if (w == QLatin1String("yesno") || w == QLatin1String("bit") || w == QLatin1String("logical")
        || w == QLatin1String("boolean") || w == QLatin1String("logical1"))
        return QStringLiteral("BOOLEAN");
    // The exact word INTEGER matters: in SQLite a column declared INTEGER PRIMARY KEY is the rowid
    // itself and is numbered on insert, which a column declared INT or LONG would not be.
    if (w == QLatin1String("counter") || w == QLatin1String("autoincrement") || w == QLatin1String("long")
        || w == QLatin1String("integer") || w == QLatin1String("int") || w == QLatin1String("short")
        || w == QLatin1String("smallint") || w == QLatin1String("byte") || w == QLatin1String("tinyint")
        || w == QLatin1String("integer1") || w == QLatin1String("integer2") || w == QLatin1String("integer4"))
        return QStringLiteral("INTEGER");
    if (w == QLatin1String("single") || w == QLatin1String("double") || w == QLatin1String("float")
        || w == QLatin1String("real") || w == QLatin1String("currency") || w == QLatin1String("money")
        || w == QLatin1String("numeric") || w == QLatin1String("decimal") || w == QLatin1String("number"))
        return QStringLiteral("REAL");
    if (w == QLatin1String("datetime") || w == QLatin1String("date") || w == QLatin1String("time"))
        return QStringLiteral("DATETIME");
    if (w == QLatin1String("oleobject") || w == QLatin1String("longbinary") || w == QLatin1String("image")
        || w == QLatin1String("binary") || w == QLatin1String("blob") || w == QLatin1String("general"))
        return QStringLiteral("BLOB");
    return QString();
}

// The statement as tokens, with the parentheses paired and the nesting depth of every token
// (a parenthesis has the depth outside it).
class Statement {
public:
    explicit Statement(const QString &sql) : t(tokenize(sql)) { pair(); }

    // Indexes into this vector are kept in match and depth and passed between the helpers, so a
    // pass must not insert or erase tokens. New text is added to the ends of existing tokens, and
    // unwanted tokens are blanked with drop().
    QVector<Token> t;
    QVector<int> match;  // for "(" and ")": the index of its partner, -1 when unpaired
    QVector<int> depth;

    int size() const { return t.size(); }

    // Goes through the tokens with a stack of open parentheses. For "f(g(x))" the depths are f 0,
    // ( 0, g 1, ( 1, x 2, ) 1, ) 0. Unpaired parentheses keep -1 in match.
    void pair()
    {
        match = QVector<int>(t.size(), -1);
        depth = QVector<int>(t.size(), 0);
        QVector<int> open;
        for (int i = 0; i < t.size(); ++i) {
            depth[i] = open.size();
            if (isPunct(i, "(")) {
                open.push_back(i);
            } else if (isPunct(i, ")") && !open.isEmpty()) {
                const int o = open.takeLast();
                match[o] = i;
                match[i] = o;
                // Set again after the pop, so that the closing parenthesis gets the same depth as
                // its partner; scopeEnd() depends on it.
                depth[i] = open.size();
            }
        }
    }

    // The first token that is not blank at from or after it, or -1. A negative from counts as 0,
    // so stepping on from a -1 result with next(i + 1) starts again at the beginning; test for -1
    // first where that matters.
    int next(int from) const
    {
        for (int i = qMax(0, from); i < t.size(); ++i)
            if (t[i].kind != Tok::Space)
                return i;
        return -1;
    }
    // The mirror of next(): the last token that is not blank at from or before it. A negative from
    // gives -1, so a failed search stays failed when stepped back further.
    int prev(int from) const
    {
        for (int i = qMin(from, static_cast<int>(t.size()) - 1); i >= 0; --i)
            if (t[i].kind != Tok::Space)
                return i;
        return -1;
    }
    // Accepts -1 and any other index out of range, so the result of next() or prev() can be passed
    // straight in. Matches on word, which the rewrites leave alone.
    bool isWord(int i, const char *w) const
    {
        return i >= 0 && i < t.size() && t[i].kind == Tok::Word && t[i].word == QLatin1String(w);
    }
    // Compares the output text, not the original one: a parenthesis to which wrap() has added
    // something no longer matches here, while match still pairs it.
    bool isPunct(int i, const char *p) const
    {
        return i >= 0 && i < t.size() && t[i].kind == Tok::Punct && t[i].text == QLatin1String(p);
    }
    bool isKeyword(int i) const { return i >= 0 && t[i].kind == Tok::Word && keywords().contains(t[i].word); }
    // A word that names a function called here ("left(" is the function, "left join" the keyword).
    bool isFunctionWord(int i) const
    {
        // "(" alone is not enough: in "in (1, 2)" or "values (" a keyword stands before it. Of the
        // keywords only left and right can be functions.
        if (i < 0 || t[i].kind != Tok::Word || !isPunct(next(i + 1), "("))
            return false;
        return !isKeyword(i) || t[i].word == QLatin1String("left") || t[i].word == QLatin1String("right");
    }
    // A name of a column or table (not a keyword, not a function call).
    bool isName(int i) const
    {
        if (i < 0)
            return false;
        if (t[i].kind == Tok::Quoted)
            return true;
        return t[i].kind == Tok::Word && !isKeyword(i) && !isPunct(next(i + 1), "(");
    }
    // "(" that opens the arguments of a function call.
    bool isCallParen(int open) const
    {
        // A table name before a column list looks like a call: "INTO t (a, b)", "TABLE t (a
        // TEXT)", "ON t (a)" for an index. The word before the name gives these away.
        const int w = prev(open - 1);
        if (!isFunctionWord(w))
            return false;
        const int before = prev(w - 1);
        return !(isWord(before, "into") || isWord(before, "table") || isWord(before, "on") || isWord(before, "exists"));
    }
    // Blanks a token without moving the others: it prints nothing and next(), prev() and items()
    // pass over it. As its kind changes, isWord() and isPunct() no longer match it.
    void drop(int i)
    {
        t[i].kind = Tok::Space;
        t[i].text.clear();
    }
    // The end (exclusive) of the statement or parenthesised subquery that token i belongs to.
    int scopeEnd(int i) const
    {
        // A closing parenthesis has the depth outside it, so for a SELECT at depth 1 the first ")"
        // at depth 0 closes its subquery. At depth 0 there is none, and the scope runs to the end
        // of the statement.
        for (int j = i + 1; j < t.size(); ++j)
            if (isPunct(j, ")") && depth[j] < depth[i])
                return j;
        return t.size();
    }
    // First token at index >= from and < end, at depth d, that is the word w.
    int findWord(int from, int end, int d, const char *w) const
    {
        // The test on depth keeps the search within one query: a FROM or WHERE inside a nested
        // subquery is deeper and is passed over.
        for (int j = from; j < end; ++j)
            if (depth[j] == d && isWord(j, w))
                return j;
        return -1;
    }
    int findOrderBy(int from, int end, int d) const
    {
        for (int j = from; j < end; ++j)
            if (depth[j] == d && isWord(j, "order") && isWord(next(j + 1), "by"))
                return j;
        return -1;
    }
    // Gives the texts as they are now, with all rewrites done so far, not as they were in the
    // original statement.
    QString join(int from, int end) const
    {
        QString out;
        for (int j = qMax(0, from); j < end && j < t.size(); ++j)
            out += t[j].text;
        return out.trimmed();
    }
    // Items of a comma-separated list between from and end (exclusive) at depth d, as
    // [first, last] significant token pairs.
    QVector<QPair<int, int>> items(int from, int end, int d) const
    {
        // In "f(a, b), c" at depth 0 the comma inside the call is at depth 1, so the items are
        // f(a, b) and c. A comma of kind Glue does not split either. Empty items are left out, so
        // "a,,b" gives two.
        QVector<QPair<int, int>> out;
        int start = -1;
        int last = -1;
        for (int j = from; j < end; ++j) {
            if (t[j].kind == Tok::Space)
                continue;
            if (depth[j] == d && isPunct(j, ",")) {
                if (start >= 0)
                    out.push_back({start, last});
                start = -1;
                continue;
            }
            if (start < 0)
                start = j;
            last = j;
        }
        if (start >= 0)
            out.push_back({start, last});
        return out;
    }
    void wrap(int first, int last, const QString &before, const QString &after)
    {
        // Later wraps go around earlier ones, because the text is added at the outer ends. first
        // and last may be the same token.
        t[first].text.prepend(before);
        t[last].text.append(after);
    }
};

// Rewrites the column types of "CREATE TABLE name (col type, ...)" and "ALTER TABLE name ADD col type".
void rewriteDdlTypes(Statement &s)
{
    // Walks the definition with a flag, expectName, that says the next token starts a column.
    // "CREATE TABLE t (a TEXT(50), b YESNO)" comes out as "CREATE TABLE t (a TEXT COLLATE JET, b
    // BOOLEAN)".
    QVector<Token> &t = s.t;
    const int first = s.next(0);
    const bool create = s.isWord(first, "create") && s.isWord(s.next(first + 1), "table");
    const bool alter = s.isWord(first, "alter") && s.isWord(s.next(first + 1), "table");
    if (!create && !alter)
        return;
    int depth = 0;
    bool expectName = false;
    for (int i = first; i < t.size(); ++i) {
        if (t[i].kind == Tok::Space)
            continue;
        if (create) {
            if (s.isPunct(i, "(")) {
                ++depth;
                // Only the outermost parenthesis holds the column list; deeper ones belong to a
                // size or a constraint and must not start a column.
                if (depth == 1) {
                    expectName = true;
                    continue;
                }
            } else if (s.isPunct(i, ")")) {
                --depth;
            } else if (depth == 1 && s.isPunct(i, ",")) {
                expectName = true;
                continue;
            }
        } else if (s.isWord(i, "add") || s.isWord(i, "column")) {
            expectName = true;
            // In "ADD COLUMN x TEXT" the name follows COLUMN, so ADD alone must not take the word
            // COLUMN for the column name. In "ADD x TEXT" it follows ADD directly.
            if (s.isWord(i, "add") && s.isWord(s.next(i + 1), "column"))
                expectName = false;
            continue;
        }
        if (!expectName)
            continue;
        expectName = false;
        // t[i] is a column name (or a table constraint keyword); the type follows it.
        if (s.isWord(i, "primary") || s.isWord(i, "constraint") || s.isWord(i, "unique"))
            continue;
        const int ty = s.next(i + 1);
        if (ty < 0 || t[ty].kind != Tok::Word)
            continue;
        bool isText = false;
        const QString mapped = mapColumnType(t[ty].text, isText);
        // An unknown type stays as written, with its size.
        if (mapped.isEmpty())
            continue;
        t[ty].text = mapped;
        int end = ty;
        // Drop a size: TEXT(50) becomes TEXT.
        const int open = s.next(ty + 1);
        if (s.isPunct(open, "(")) {
            int close = open;
            while (close < t.size() && !s.isPunct(close, ")"))
                ++close;
            // The size is blanked before the outer loop gets to it, so its parentheses do not
            // change depth. DECIMAL(10,2) becomes REAL in the same way.
            for (int k = open; k <= close && k < t.size(); ++k)
                s.drop(k);
            end = close;
        }
        if (isText) {
            bool hasCollate = false;
            // Looks at the rest of this column's definition, up to the next comma or parenthesis,
            // for a collation of its own, which takes precedence. Otherwise JET is added, so that
            // comparisons, sorting and indexes on the column use that order.
            for (int k = end + 1; k < t.size(); ++k) {
                if (s.isPunct(k, ",") || s.isPunct(k, ")"))
                    break;
                if (s.isWord(k, "collate"))
                    hasCollate = true;
            }
            if (!hasCollate)
                t[ty].text = QStringLiteral("TEXT COLLATE JET");
        }
    }
}

// Only the operators written with signs; LIKE, IS, IN and BETWEEN are words, which isCondition()
// tests for itself. -1 gives false.
bool isComparison(const Statement &s, int i)
{
    if (i < 0 || s.t[i].kind != Tok::Punct)
        return false;
    const QString &p = s.t[i].text;
    return p == QLatin1String("=") || p == QLatin1String("<>") || p == QLatin1String("<") || p == QLatin1String(">")
        || p == QLatin1String("<=") || p == QLatin1String(">=") || p == QLatin1String("!=");
}

// "&" is left out on purpose for the operand searches: they stop at it, so in "a + b & c" the left
// operand is the whole sum a + b.
bool isArithmetic(const Statement &s, int i)
{
    if (i < 0)
        return false;
    if (s.isWord(i, "mod"))
        return true;
    if (s.t[i].kind != Tok::Punct)
        return false;
    const QString &p = s.t[i].text;
    return p == QLatin1String("+") || p == QLatin1String("-") || p == QLatin1String("*") || p == QLatin1String("/")
        || p == QLatin1String("\\") || p == QLatin1String("^");
}

// Blanks around the word and its case do not matter: ' TRUE ' counts as well. word is used because
// it holds the content without quotes.
bool isTrueFalseText(const Token &tok)
{
    if (tok.kind != Tok::Str)
        return false;
    const QString v = tok.word.trimmed();
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

// Call it only for a token that isTrueFalseText() accepted: whatever is not "true" gives 0.
QString yesNoLiteral(const Token &tok)
{
    return tok.word.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("-1") : QStringLiteral("0");
}

// The column named by token i ("[x]", "x" or the "x" of "t.x"), or "" when it names none.
QString columnName(const Statement &s, int i)
{
    if (!s.isName(i))
        return QString();
    return s.t[i].word;
}

// 'True' and 'False' written as texts into or against a Yes/No column mean the values True and
// False, as they do in the engine; the schema tells which columns are Yes/No.
void rewriteYesNoTexts(Statement &s, const YesNoLookup &isYesNo, bool &usedSchema)
{
    if (!isYesNo)
        return;
    // Marks the schema as used whatever the answer is: a "no" depends on the file's columns just
    // as much as a "yes", so neither result may go into the cache of translateJetSql().
    auto yesNo = [&](const QString &column) {
        usedSchema = true;
        return !column.isEmpty() && isYesNo(column);
    };
    for (int i = 0; i < s.size(); ++i) {
        if (!isTrueFalseText(s.t[i]))
            continue;
        const int op = s.prev(i - 1);
        const int after = s.next(i + 1);
        int column = -1;
        // The text is on the right: "t.x = 'True'". The token before the operator is already the
        // last part of the name, here x, so no dots need following.
        if (s.isPunct(op, "=") || s.isPunct(op, "<>") || s.isPunct(op, "!=")) {
            column = s.prev(op - 1);
        } else if (s.isPunct(after, "=") || s.isPunct(after, "<>") || s.isPunct(after, "!=")) {
            column = s.next(after + 1);
            // t.x: the column is the name after the dot.
            while (s.isPunct(s.next(column + 1), "."))
                column = s.next(s.next(column + 1) + 1);
        }
        // With a Yes/No column, "x = 'True'" becomes "x = -1". The token keeps its kind and word;
        // only its output changes.
        if (column >= 0 && yesNo(columnName(s, column)))
            s.t[i].text = yesNoLiteral(s.t[i]);
    }
    // INSERT INTO t (a, b, ...) VALUES (x, y, ...)
    const int first = s.next(0);
    if (!s.isWord(first, "insert"))
        return;
    const int values = s.findWord(first, s.size(), 0, "values");
    const int valuesOpen = s.next(values + 1);
    // Without VALUES, values is -1 and valuesOpen points at the first token of the statement, so
    // both are tested before anything is used.
    if (values < 0 || !s.isPunct(valuesOpen, "(") || s.match[valuesOpen] < 0)
        return;
    // The column names are needed to pair each value with its column. "INSERT INTO t VALUES (...)"
    // has no list before VALUES and is left as it is.
    int namesOpen = s.prev(values - 1);
    if (!s.isPunct(namesOpen, ")") || s.match[namesOpen] < 0)
        return;
    namesOpen = s.match[namesOpen];
    const auto names = s.items(namesOpen + 1, s.match[namesOpen], 1);
    const auto vals = s.items(valuesOpen + 1, s.match[valuesOpen], 1);
    // Names and values are paired by position, so lists of different lengths cannot be matched and
    // are left alone.
    if (names.size() != vals.size())
        return;
    for (int k = 0; k < vals.size(); ++k) {
        const int v = vals[k].first;
        // Only a value that is a single token counts; a 'True' inside a larger expression is not
        // the value of the column.
        if (vals[k].first == vals[k].second && isTrueFalseText(s.t[v]) && yesNo(columnName(s, names[k].second)))
            s.t[v].text = yesNoLiteral(s.t[v]);
    }
}

// A quoted number compared with a function that returns a number is read as the number
// ("len(x)='0'").
void rewriteNumberTexts(Statement &s)
{
    // Digits with an optional sign, decimal point and blanks around them: " 12 ", "-3." and ".5"
    // match; an empty text, "1e5" and "12a" do not.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    // Tells whether the operand next to the comparison is a call to a number function. On the left
    // of the operator the call ends there, so the search starts from ")" and goes through match to
    // the name; on the right it starts from the name itself.
    auto numberCall = [&](int openOrWord, bool fromClose) {
        int w = openOrWord;
        if (fromClose) {
            if (!s.isPunct(w, ")") || s.match[w] < 0)
                return false;
            w = s.prev(s.match[w] - 1);
        } else if (!s.isPunct(s.next(w + 1), "(")) {
            return false;
        }
        return w >= 0 && s.t[w].kind == Tok::Word && numberFunctions().contains(s.t[w].word);
    };
    for (int op = 0; op < s.size(); ++op) {
        if (!isComparison(s, op))
            continue;
        const int l = s.prev(op - 1);
        const int r = s.next(op + 1);
        int str = -1;
        if (r >= 0 && s.t[r].kind == Tok::Str && numberCall(l, true))
            str = r;
        else if (l >= 0 && s.t[l].kind == Tok::Str && numberCall(r, false))
            str = l;
        // SQLite does not convert a text compared with the result of a function, and any number
        // sorts below any text, so len(x)='0' would never be true. Without its quotes the 0
        // compares as a number.
        if (str >= 0 && number.match(s.t[str].word).hasMatch()) {
            QString v = s.t[str].word.trimmed();
            if (v.startsWith(QLatin1Char('+')))
                v.remove(0, 1);
            s.t[str].text = v;
        }
    }
}

// "WHERE column" with nothing else keeps the rows whose value is not Null (or, for a number, not 0).
void rewriteBareConditions(Statement &s)
{
    // "WHERE t.x ORDER BY y" becomes "WHERE jet_cond(t.x) ORDER BY y". Left to itself, SQLite
    // reads a text used as a condition as a number, so a value such as 'abc' would count as 0 and
    // lose its row.
    for (int w = 0; w < s.size(); ++w) {
        if (!s.isWord(w, "where"))
            continue;
        const int first = s.next(w + 1);
        if (!s.isName(first))
            continue;
        int last = first;
        // Follows a qualified name to its last part, so that the call goes around t.x and not
        // around t.
        while (s.isPunct(s.next(last + 1), ".") && s.isName(s.next(s.next(last + 1) + 1)))
            last = s.next(s.next(last + 1) + 1);
        // The name is the whole condition only if the clause ends right after it. Anything else,
        // such as "=" or AND, means a larger condition, which stays as it is.
        const int after = s.next(last + 1);
        const bool whole = after < 0 || s.isPunct(after, ")") || s.isPunct(after, ";") || s.isWord(after, "order")
            || s.isWord(after, "group") || s.isWord(after, "having") || s.isWord(after, "union");
        if (whole)
            s.wrap(first, last, QStringLiteral("jet_cond("), QStringLiteral(")"));
    }
}

// Results of text functions carry the JET collation, so "mid(x,1,1)='J'" ignores case like a column.
void collateTextFunctions(Statement &s)
{
    // In SQLite the result of a function has no collation, so it would compare byte by byte.
    // mid(x,1,1)='J' becomes (jet_mid(x,1,1) COLLATE JET)='J'. Names without a paired "(" after
    // them are columns and are skipped.
    for (int i = 0; i < s.size(); ++i) {
        if (s.t[i].kind != Tok::Word || !textFunctions().contains(s.t[i].word))
            continue;
        const int open = s.next(i + 1);
        if (!s.isPunct(open, "(") || s.match[open] < 0)
            continue;
        s.wrap(i, s.match[open], QStringLiteral("("), QStringLiteral(" COLLATE JET)"));
    }
}

// The last token of the operand that starts at i (a value, a call, a parenthesised expression,
// joined by arithmetic), or -1.
int operandEnd(const Statement &s, int i)
{
    // Leading signs belong to the operand: for "-x" the end is that of x.
    while (s.isPunct(i, "-") || s.isPunct(i, "+"))
        i = s.next(i + 1);
    if (i < 0)
        return -1;
    int end = -1;
    const Token &tok = s.t[i];
    if (s.isPunct(i, "(")) {
        // An unpaired "(" has -1 in match and falls through to the test below, so it gives no
        // operand.
        end = s.match[i];
    } else if (s.isFunctionWord(i) || (tok.kind == Tok::Word && !s.isKeyword(i))) {
        end = i;
        const int open = s.next(i + 1);
        if (s.isPunct(open, "(") && s.match[open] >= 0)
            end = s.match[open];
    } else if (s.isWord(i, "null") || tok.kind == Tok::Str || tok.kind == Tok::Number || tok.kind == Tok::Param
               || tok.kind == Tok::Quoted) {
        end = i;
    }
    if (end < 0)
        return -1;
    // Qualified names: t.x
    while (s.isPunct(s.next(end + 1), ".")) {
        const int n = s.next(s.next(end + 1) + 1);
        if (n < 0 || !(s.t[n].kind == Tok::Word || s.t[n].kind == Tok::Quoted))
            break;
        end = n;
    }
    // Goes on through arithmetic by calling itself: in "1 + len(x) * 2" the end is the 2. If no
    // operand follows the operator, the end found so far stands.
    const int op = s.next(end + 1);
    if (isArithmetic(s, op)) {
        const int more = operandEnd(s, s.next(op + 1));
        if (more >= 0)
            return more;
    }
    return end;
}

// The first token of the operand that ends at i, or -1.
int operandStart(const Statement &s, int i)
{
    if (i < 0)
        return -1;
    int start = -1;
    const Token &tok = s.t[i];
    if (s.isPunct(i, ")") && s.match[i] >= 0) {
        start = s.match[i];
        // For a call the operand starts at the function's name; for a plain parenthesised
        // expression it starts at "(".
        const int w = s.prev(start - 1);
        if (s.isFunctionWord(w))
            start = w;
    } else if ((tok.kind == Tok::Word && !s.isKeyword(i)) || tok.kind == Tok::Str || tok.kind == Tok::Number
               || tok.kind == Tok::Param || tok.kind == Tok::Quoted) {
        start = i;
    }
    if (start < 0)
        return -1;
    while (s.isPunct(s.prev(start - 1), ".")) {
        const int n = s.prev(s.prev(start - 1) - 1);
        if (n < 0 || !(s.t[n].kind == Tok::Word || s.t[n].kind == Tok::Quoted))
            break;
        start = n;
    }
    const int op = s.prev(start - 1);
    // Reads backwards through arithmetic. In "y = -x & 'a'" the token before "-" is "=", which is
    // no operand, so the "-" is a sign and the operand starts there.
    if (isArithmetic(s, op)) {
        const int before = s.prev(op - 1);
        const int more = operandStart(s, before);
        if (more >= 0)
            return more;
        // A sign: "-x".
        if (s.isPunct(op, "-") || s.isPunct(op, "+"))
            return op;
    }
    return start;
}

// "a & b & c" concatenates as texts; a Null operand counts as an empty text, and only Null & Null
// is Null.
void rewriteConcatenation(Statement &s)
{
    // Turns a whole chain into one call: "a & ' ' & b" becomes "(jet_concat(a , ' ' , b) COLLATE
    // JET)". One call for the chain lets the helper see all the operands together when it decides
    // about Null.
    for (int i = 0; i < s.size(); ++i) {
        if (!s.isPunct(i, "&"))
            continue;
        const int start = operandStart(s, s.prev(i - 1));
        if (start < 0) {
            // With no operand that can be recognised before the "&", no call can be built around
            // it, and SQLite's own concatenation operator is used instead.
            s.t[i].text = QStringLiteral("||");
            continue;
        }
        int amp = i;
        int end = -1;
        while (true) {
            const int e = operandEnd(s, s.next(amp + 1));
            if (e < 0)
                break;
            end = e;
            // The comma stands at the depth outside the generated call, as no tokens were added
            // for its parentheses. Kind Glue keeps items() from splitting a select list or an
            // argument list at it.
            s.t[amp].kind = Tok::Glue;
            s.t[amp].text = QStringLiteral(",");
            amp = s.next(e + 1);
            if (!s.isPunct(amp, "&"))
                break;
        }
        if (end < 0) {
            s.t[i].text = QStringLiteral("||");
            continue;
        }
        s.wrap(start, end, QStringLiteral("(jet_concat("), QStringLiteral(") COLLATE JET)"));
        i = end;
    }
}

// Whether the tokens from first to last hold, at their own level, an operator whose result is
// Yes/No (a comparison, Not, Like, Is, Between, In, And, Or, Exists).
bool isCondition(const Statement &s, int first, int last)
{
    // A subquery gives the value it selects, not a condition of its own, so it is never one here.
    if (first < 0 || last < first || s.isWord(first, "select"))
        return false;
    const int d = s.depth[first];
    bool found = false;
    for (int j = first; j <= last; ++j) {
        // Operators inside parentheses are deeper and belong to a call or a nested expression:
        // "len(a = b)" holds no operator at its own level.
        if (s.depth[j] != d || s.t[j].kind == Tok::Space)
            continue;
        // The result of CASE is the value of one of its branches, whatever comparisons its WHEN
        // parts contain.
        if (s.isWord(j, "case") || s.isWord(j, "select"))
            return false;
        if (isComparison(s, j) || s.isWord(j, "not") || s.isWord(j, "like") || s.isWord(j, "is")
            || s.isWord(j, "between") || s.isWord(j, "in") || s.isWord(j, "and") || s.isWord(j, "or")
            || s.isWord(j, "exists"))
            found = true;
    }
    return found;
}

// SQLite gives 1 or 0 for a condition, so the minus sign turns true into -1, leaves 0 as 0 and
// keeps Null as Null. The parentheses make the sign apply to the whole condition.
void wrapCondition(Statement &s, int first, int last)
{
    if (isCondition(s, first, last))
        s.wrap(first, last, QStringLiteral("-("), QStringLiteral(")"));
}

// First token of a select list: after SELECT, DISTINCT/DISTINCTROW/ALL and TOP n [PERCENT].
int selectListStart(const Statement &s, int select)
{
    // "SELECT DISTINCT TOP 5 a" gives a. When a comma or FROM follows Top, it is a column with
    // that name and starts the list itself. May return -1 when nothing follows.
    int i = s.next(select + 1);
    if (s.isWord(i, "distinct") || s.isWord(i, "distinctrow") || s.isWord(i, "all"))
        i = s.next(i + 1);
    if (s.isWord(i, "top")) {
        const int n = s.next(i + 1);
        if (n >= 0 && !s.isPunct(n, ",") && !s.isWord(n, "from")) {
            i = s.next(n + 1);
            if (s.isWord(i, "percent"))
                i = s.next(i + 1);
        }
    }
    return i;
}

// A comparison or Not used as a value gives -1 (True) or 0 (False), as in the engine: in the
// arguments of a function, the items of a select list, SET values, VALUES and parenthesised
// operands of arithmetic or comparisons. Conditions of WHERE, ON and HAVING keep SQLite's own
// truth values (any non-zero value is true there).
void rewriteYesNoValues(Statement &s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.isPunct(i, "(") && s.match[i] > i) {
            const int close = s.match[i];
            // The items inside the parentheses are one level deeper than the "(" itself.
            const int d = s.depth[i] + 1;
            if (s.isCallParen(i) || s.isWord(s.prev(i - 1), "values")) {
                for (const auto &item : s.items(i + 1, close, d))
                    wrapCondition(s, item.first, item.second);
            } else {
                const int before = s.prev(i - 1);
                const int after = s.next(close + 1);
                // A parenthesised condition is used as a number only if an operator stands next to
                // it: "(a = b) + 1" becomes "(-(a = b)) + 1". In "(a = b) AND c" it stays a plain
                // condition.
                if (isComparison(s, before) || isArithmetic(s, before) || isComparison(s, after) || isArithmetic(s, after)) {
                    const int first = s.next(i + 1);
                    const int last = s.prev(close - 1);
                    if (first >= 0 && first < close)
                        wrapCondition(s, first, last);
                }
            }
        } else if (s.isWord(i, "select")) {
            const int end = s.scopeEnd(i);
            const int start = selectListStart(s, i);
            if (start < 0)
                continue;
            // A SELECT without FROM has a list that runs to the end of its scope.
            int from = s.findWord(start, end, s.depth[i], "from");
            if (from < 0)
                from = end;
            for (const auto &item : s.items(start, from, s.depth[i])) {
                int last = item.second;
                const int as = s.findWord(item.first, item.second + 1, s.depth[i], "as");
                // The alias must stay outside the wrapper: "a = b AS x" becomes "-(a = b) AS x".
                if (as > item.first)
                    last = s.prev(as - 1);
                wrapCondition(s, item.first, last);
            }
        } else if (s.isWord(i, "set") && s.isWord(s.next(0), "update")) {
            const int end = s.scopeEnd(i);
            int where = s.findWord(i + 1, end, s.depth[i], "where");
            if (where < 0)
                where = end;
            for (const auto &item : s.items(i + 1, where, s.depth[i])) {
                // The first "=" at the level of SET is the assignment; only what follows it is a
                // value. "SET f = a = b" becomes "SET f = -(a = b)".
                for (int j = item.first; j <= item.second; ++j) {
                    if (s.depth[j] == s.depth[i] && s.isPunct(j, "=")) {
                        wrapCondition(s, s.next(j + 1), item.second);
                        break;
                    }
                }
            }
        }
    }
}

struct FromTable {
    QString name;   // as written (for the output)
    QString alias;  // as written, or empty
};

// Tables named in a FROM clause (from the FROM word to end), with their aliases.
QVector<FromTable> fromTables(const Statement &s, int from, int end)
{
    // Recognises a table by what stands before its name, such as FROM, JOIN or a comma. "FROM a
    // INNER JOIN b AS x ON a.id = x.id" gives a without an alias and b with the alias x; the names
    // after ON are not in a table's place.
    QVector<FromTable> out;
    const int d = s.depth[from];
    for (int j = from + 1; j < end; ++j) {
        if (!(s.t[j].kind == Tok::Word || s.t[j].kind == Tok::Quoted) || s.isKeyword(j))
            continue;
        const int p = s.prev(j - 1);
        const bool tablePlace = s.isWord(p, "from") || s.isWord(p, "join") || (s.isPunct(p, ",") && s.depth[p] == d)
            || (s.isPunct(p, "(") && (s.isWord(s.prev(p - 1), "from") || s.isWord(s.prev(p - 1), "join") || s.isPunct(s.prev(p - 1), "(")));
        if (!tablePlace || s.isPunct(s.next(j + 1), "("))
            continue;
        FromTable ft{s.t[j].text, {}};
        int a = s.next(j + 1);
        if (s.isWord(a, "as"))
            a = s.next(a + 1);
        // A keyword here, such as INNER, ON or WHERE, means that the table has no alias.
        if (a >= 0 && a < end && (s.t[a].kind == Tok::Word || s.t[a].kind == Tok::Quoted) && !s.isKeyword(a))
            ft.alias = s.t[a].text;
        out.push_back(ft);
    }
    return out;
}

// The form for comparing names: [Clients] and clients both give clients.
QString bare(QString name)
{
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name.toLower();
}

// DISTINCTROW: distinct rows of the source tables, not distinct selected values. Over one table
// every row is already distinct; over several, the rows of the tables the selected columns come
// from are grouped by their identity.
void rewriteDistinctRow(Statement &s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (!s.isWord(i, "select"))
            continue;
        const int dr = s.next(i + 1);
        if (!s.isWord(dr, "distinctrow"))
            continue;
        // SQLite does not know the word, so it goes even when the cases below need no grouping.
        s.drop(dr);
        const int end = s.scopeEnd(i);
        const int d = s.depth[i];
        const int from = s.findWord(i, end, d, "from");
        if (from < 0 || s.findWord(from, end, d, "group") >= 0)
            continue;
        // The table list ends at the first clause that follows it at the same level; names in
        // WHERE or ORDER BY must not be read as tables.
        int fromEnd = end;
        for (const char *w : {"where", "having", "union"}) {
            const int k = s.findWord(from, end, d, w);
            if (k >= 0 && k < fromEnd)
                fromEnd = k;
        }
        const int order = s.findOrderBy(from, end, d);
        if (order >= 0 && order < fromEnd)
            fromEnd = order;
        const QVector<FromTable> tables = fromTables(s, from, fromEnd);
        if (tables.size() < 2)
            continue;
        // The tables whose columns are selected, taken from the qualifiers: "c.name, o.total"
        // gives c and o. With no qualifier at all, as in "SELECT DISTINCTROW *", every table gives
        // a key.
        QSet<QString> used;
        for (int j = i + 1; j < from; ++j)
            if ((s.t[j].kind == Tok::Word || s.t[j].kind == Tok::Quoted) && s.isPunct(s.next(j + 1), "."))
                used.insert(bare(s.t[j].text));
        QStringList keys;
        for (const FromTable &ft : tables) {
            // Once a table has an alias, SQLite knows it in the query only by that alias, so the
            // key must use it.
            const QString ref = ft.alias.isEmpty() ? ft.name : ft.alias;
            if (used.isEmpty() || used.contains(bare(ref)) || used.contains(bare(ft.name)))
                keys << ref + QStringLiteral(".rowid");
        }
        // GROUP BY has to come after WHERE and before ORDER BY or UNION, so it is added to the
        // last token before whichever of those two comes first. "SELECT DISTINCTROW c.name FROM c,
        // o ORDER BY c.name" gets "GROUP BY c.rowid" after o.
        int groupEnd = order >= 0 ? order : end;
        const int union_ = s.findWord(from, end, d, "union");
        if (union_ >= 0 && union_ < groupEnd)
            groupEnd = union_;
        const int last = s.prev(groupEnd - 1);
        if (last > from)
            s.t[last].text += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
    }
}

// "SELECT TOP n ... ORDER BY keys": the first n rows in that order and every further row tied with
// the n-th on all the keys. Translated as a LIMIT that counts the rows ranked n or better.
void rewriteTop(Statement &s, TranslatedSql &result)
{
    bool numbered = false;
    // Inner queries first, so that an outer query copies their translated text.
    for (int i = s.size() - 1; i >= 0; --i) {
        if (!s.isWord(i, "select"))
            continue;
        int top = s.next(i + 1);
        const bool distinct = s.isWord(top, "distinct");
        if (distinct || s.isWord(top, "all"))
            top = s.next(top + 1);
        if (!s.isWord(top, "top"))
            continue;
        const int n = s.next(top + 1);
        if (s.isPunct(n, ",") || s.isWord(n, "from"))
            continue;  // a column named Top
        if (n < 0)
            throw jetError(jet::SelectSyntax);
        bool ok = false;
        // Only a positive whole number written out is accepted: Top 0, a decimal number, a
        // parameter or an expression raises an error instead of returning a wrong set of rows.
        const qlonglong count = s.t[n].kind == Tok::Number ? s.t[n].text.toLongLong(&ok) : 0;
        if (!ok || count <= 0)
            throw StoreError(jet::SelectSyntax, jetDescription(jet::SelectSyntax) + QStringLiteral(" (Top %1)").arg(s.t[n].text),
                             QStringLiteral("Top ") + s.t[n].text);
        const int percent = s.next(n + 1);
        if (s.isWord(percent, "percent"))
            throw StoreError(jet::UpdateNotEnabled, QStringLiteral("Top n Percent is not supported."));
        const int end = s.scopeEnd(i);
        const int d = s.depth[i];
        // The limit would be added at the end of the scope and so apply to the whole union instead
        // of this SELECT.
        if (s.findWord(i + 1, end, d, "union") >= 0)
            throw StoreError(jet::UpdateNotEnabled, QStringLiteral("Top in a union query is not supported."));
        if (!numbered) {
            // The conditions are read twice; numbered parameters bind the same value to both.
            int k = 0;
            for (Token &tok : s.t)
                if (tok.kind == Tok::Param)
                    tok.text = QStringLiteral("?%1").arg(++k);
            numbered = true;
        }
        s.drop(top);
        s.drop(n);
        // Looked up again, because the two dropped tokens are now blank and the list starts at the
        // next one left.
        int listStart = s.next(i + 1);
        if (s.isWord(listStart, "distinct") || s.isWord(listStart, "all"))
            listStart = s.next(listStart + 1);
        const int from = s.findWord(i, end, d, "from");
        const int order = s.findOrderBy(i, end, d);
        QString limit;
        if (order < 0 || from < 0) {
            // Without an order there are no ties to keep, so a plain limit does.
            limit = QStringLiteral(" LIMIT %1").arg(count);
        } else {
            // The copies hold the text as translated so far, which is why this pass must follow
            // the others and inner queries must come before outer ones.
            const QString list = s.join(listStart, from);
            const QString source = s.join(from, order);
            const QString keys = s.join(s.next(order + 1) + 1, end);
            // rank() gives tied rows the same number and then skips ahead. For TOP 2 over the keys
            // 10, 20, 20, 30 the ranks are 1, 2, 2, 4; three of them are at most 2, so the limit
            // is 3.
            const QString rank = QStringLiteral("rank() OVER (ORDER BY %1) AS __jet_rank").arg(keys);
            // With DISTINCT the duplicates must go before the ranking. For TOP 2 over 10, 10, 10,
            // 20, 30 the raw ranks are 1, 1, 1, 4, 5 and would give a limit of 3; over the
            // distinct values they are 1, 2, 3 and give 2.
            const QString ranked = distinct
                ? QStringLiteral("SELECT %1 FROM (SELECT DISTINCT %2 %3)").arg(rank, list, source)
                : QStringLiteral("SELECT %1, %2 %3").arg(list, rank, source);
            limit = QStringLiteral(" LIMIT (SELECT count(*) FROM (%1) WHERE __jet_rank <= %2)").arg(ranked).arg(count);
        }
        const int last = s.prev(end - 1);
        // Added to the last token of this SELECT's scope, so a subquery gets its limit before the
        // ")" that closes it.
        s.t[last].text += limit;
        // Only for the SELECT that begins the statement; the limit of a subquery stays in its text
        // alone.
        if (i == s.next(0))
            result.topLimit = limit;
    }
}

TranslatedSql translate(const QString &jetSql, const YesNoLookup &isYesNo, bool &usedSchema)
{
    Statement s(jetSql);
    QVector<Token> &t = s.t;
    TranslatedSql result;

    // Trailing semicolons.
    for (int i = s.size() - 1; i >= 0; --i) {
        if (t[i].kind == Tok::Space)
            continue;
        if (!s.isPunct(i, ";"))
            break;
        s.drop(i);
    }

    // SELECT ... INTO table FROM ...
    const int first = s.next(0);
    // "SELECT a INTO [b c] FROM t" leaves a plain SELECT in the output and "b c", without
    // brackets, in intoTable. Only INTO at depth 0 and before FROM counts.
    if (s.isWord(first, "select")) {
        for (int i = first + 1; i < t.size(); ++i) {
            if (s.depth[i] != 0)
                continue;
            if (s.isWord(i, "from"))
                break;
            if (s.isWord(i, "into")) {
                const int name = s.next(i + 1);
                if (name >= 0) {
                    QString target = t[name].text;
                    if (target.startsWith(QLatin1Char('[')))
                        target = target.mid(1, target.size() - 2);
                    result.intoTable = target;
                    for (int k = i; k <= name; ++k)
                        s.drop(k);
                }
                break;
            }
        }
    }

    // DELETE * FROM and DELETE table.* FROM
    if (s.isWord(first, "delete")) {
        const int i = s.next(first + 1);
        if (i >= 0 && t[i].kind == Tok::Word && !s.isWord(i, "from")) {
            const int dot = s.next(i + 1);
            const int star = s.next(dot + 1);
            if (s.isPunct(dot, ".") && s.isPunct(star, "*")) {
                s.drop(i);
                s.drop(dot);
                s.drop(star);
            }
        } else if (s.isPunct(i, "*")) {
            s.drop(i);
        }
    }

    rewriteDdlTypes(s);
    rewriteYesNoTexts(s, isYesNo, usedSchema);

    // Replaces the whole text of a token, so it must come before the passes that wrap: afterwards
    // it would wipe out what they had added. A function's name changes only before "(", which
    // leaves a column called val or a LEFT JOIN alone.
    for (int i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        if (tok.kind != Tok::Word)
            continue;
        if (tok.word == QLatin1String("true")) {
            tok.text = QStringLiteral("-1");
        } else if (tok.word == QLatin1String("false")) {
            tok.text = QStringLiteral("0");
        } else if (jetFunctions().contains(tok.word) && s.isPunct(s.next(i + 1), "(")) {
            tok.text = QStringLiteral("jet_") + tok.word;
        }
    }

    rewriteNumberTexts(s);
    rewriteBareConditions(s);
    collateTextFunctions(s);
    rewriteConcatenation(s);
    rewriteYesNoValues(s);
    // Must come before rewriteTop(), so that the GROUP BY it adds is also in the text copied for
    // the ranking; otherwise the limit would count ungrouped rows.
    rewriteDistinctRow(s);
    rewriteTop(s, result);

    QString out;
    out.reserve(jetSql.size() + 16);
    for (const Token &tok : std::as_const(t))
        out += tok.text;
    result.sql = out.trimmed();
    return result;
}

}  // namespace

TranslatedSql translateJetSql(const QString &jetSql, const YesNoLookup &isYesNoColumn)
{
    static QMutex mutex;
    static QHash<QString, TranslatedSql> cache;
    {
        // The lock is held only for the lookup, and the result is copied out before it is
        // released. Translation runs without it, so two threads may translate the same new
        // statement; the second insert just replaces the first.
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(jetSql);
        if (it != cache.constEnd())
            return *it;
    }
    // Translations that asked the file's schema depend on the file and are not kept.
    bool usedSchema = false;
    // An error raised while translating leaves through here with nothing cached, so the same
    // statement is translated again next time.
    TranslatedSql t = translate(jetSql, isYesNoColumn, usedSchema);
    if (!usedSchema) {
        QMutexLocker lock(&mutex);
        // Keeps the memory bounded when a program builds many different statements: the cache is
        // emptied as a whole, with no order of age kept, and fills up again.
        if (cache.size() > 4096)
            cache.clear();
        cache.insert(jetSql, t);
    }
    return t;
}

// Puts a name in brackets so that blanks and reserved words in it are accepted. A name already in
// brackets comes back unchanged, so a second call adds nothing.
QString quoteName(const QString &name)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        return n;
    return QLatin1Char('[') + n + QLatin1Char(']');
}

}  // namespace store
