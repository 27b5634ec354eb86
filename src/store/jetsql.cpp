#include "store/jetsql.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QVector>

namespace store {

namespace {

enum class Tok { Space, Word, Str, Quoted, Number, Punct, Param };

struct Token {
    Tok kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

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
            out.push_back({Tok::Space, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text; a doubled quote stands for itself.
            QString value;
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
            lit.replace(QLatin1Char('\''), QLatin1String("''"));
            out.push_back({Tok::Str, QLatin1Char('\'') + lit + QLatin1Char('\'')});
            i = qMin(j + 1, n);
        } else if (c == QLatin1Char('[')) {
            int j = s.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0)
                j = n - 1;
            out.push_back({Tok::Quoted, s.mid(i, j - i + 1)});
            i = j + 1;
        } else if (c == QLatin1Char('`')) {
            int j = s.indexOf(QLatin1Char('`'), i + 1);
            if (j < 0)
                j = n - 1;
            out.push_back({Tok::Quoted, QLatin1Char('[') + s.mid(i + 1, j - i - 1) + QLatin1Char(']')});
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            int j = i;
            while (j < n && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            // A name may begin with digits ("1LogoNom"): keep it one word.
            if (j < n && isWordChar(s.at(j)) && !s.at(j).isDigit()) {
                while (j < n && isWordChar(s.at(j)))
                    ++j;
                out.push_back({Tok::Word, s.mid(i, j - i)});
            } else {
                out.push_back({Tok::Number, s.mid(i, j - i)});
            }
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(s.at(j)))
                ++j;
            out.push_back({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('?')) {
            out.push_back({Tok::Param, QStringLiteral("?")});
            ++i;
        } else {
            // Two-character operators stay together.
            if (i + 1 < n) {
                const QString two = s.mid(i, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                    || two == QLatin1String("||") || two == QLatin1String("!=")) {
                    out.push_back({Tok::Punct, two});
                    i += 2;
                    continue;
                }
            }
            out.push_back({Tok::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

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
    if (w == QLatin1String("yesno") || w == QLatin1String("bit") || w == QLatin1String("logical")
        || w == QLatin1String("boolean") || w == QLatin1String("logical1"))
        return QStringLiteral("BOOLEAN");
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

int nextSignificant(const QVector<Token> &t, int from)
{
    for (int i = from; i < t.size(); ++i)
        if (t[i].kind != Tok::Space)
            return i;
    return -1;
}

bool isWord(const QVector<Token> &t, int i, const char *w)
{
    return i >= 0 && i < t.size() && t[i].kind == Tok::Word && t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const QVector<Token> &t, int i, const char *p)
{
    return i >= 0 && i < t.size() && t[i].kind == Tok::Punct && t[i].text == QLatin1String(p);
}

// Rewrites the column types of "CREATE TABLE name (col type, ...)" and "ALTER TABLE name ADD col type".
void rewriteDdlTypes(QVector<Token> &t)
{
    const int first = nextSignificant(t, 0);
    const bool create = isWord(t, first, "create") && isWord(t, nextSignificant(t, first + 1), "table");
    const bool alter = isWord(t, first, "alter") && isWord(t, nextSignificant(t, first + 1), "table");
    if (!create && !alter)
        return;
    int depth = 0;
    bool expectName = false;
    for (int i = first; i < t.size(); ++i) {
        if (t[i].kind == Tok::Space)
            continue;
        if (create) {
            if (isPunct(t, i, "(")) {
                ++depth;
                if (depth == 1) {
                    expectName = true;
                    continue;
                }
            } else if (isPunct(t, i, ")")) {
                --depth;
            } else if (depth == 1 && isPunct(t, i, ",")) {
                expectName = true;
                continue;
            }
        } else if (isWord(t, i, "add") || isWord(t, i, "column")) {
            expectName = true;
            if (isWord(t, i, "add") && isWord(t, nextSignificant(t, i + 1), "column"))
                expectName = false;
            continue;
        }
        if (!expectName)
            continue;
        expectName = false;
        // t[i] is a column name (or a table constraint keyword); the type follows it.
        if (isWord(t, i, "primary") || isWord(t, i, "constraint") || isWord(t, i, "unique"))
            continue;
        const int ty = nextSignificant(t, i + 1);
        if (ty < 0 || t[ty].kind != Tok::Word)
            continue;
        bool isText = false;
        const QString mapped = mapColumnType(t[ty].text, isText);
        if (mapped.isEmpty())
            continue;
        t[ty].text = mapped;
        int end = ty;
        // Drop a size: TEXT(50) becomes TEXT.
        const int open = nextSignificant(t, ty + 1);
        if (isPunct(t, open, "(")) {
            int close = open;
            while (close < t.size() && !isPunct(t, close, ")"))
                ++close;
            for (int k = open; k <= close && k < t.size(); ++k)
                t[k].text.clear();
            end = close;
        }
        if (isText) {
            bool hasCollate = false;
            for (int k = end + 1; k < t.size(); ++k) {
                if (isPunct(t, k, ",") || isPunct(t, k, ")"))
                    break;
                if (isWord(t, k, "collate"))
                    hasCollate = true;
            }
            if (!hasCollate)
                t[ty].text = QStringLiteral("TEXT COLLATE JET");
        }
    }
}

TranslatedSql translate(const QString &jetSql)
{
    QVector<Token> t = tokenize(jetSql);
    TranslatedSql result;

    // SELECT ... INTO table FROM ...
    const int first = nextSignificant(t, 0);
    if (isWord(t, first, "select")) {
        int depth = 0;
        for (int i = first + 1; i < t.size(); ++i) {
            if (isPunct(t, i, "("))
                ++depth;
            else if (isPunct(t, i, ")"))
                --depth;
            else if (depth == 0 && isWord(t, i, "from"))
                break;
            else if (depth == 0 && isWord(t, i, "into")) {
                const int name = nextSignificant(t, i + 1);
                if (name >= 0) {
                    QString target = t[name].text;
                    if (target.startsWith(QLatin1Char('[')))
                        target = target.mid(1, target.size() - 2);
                    result.intoTable = target;
                    t[i].text.clear();
                    for (int k = i + 1; k <= name; ++k)
                        t[k].text.clear();
                }
                break;
            }
        }
    }

    // DELETE * FROM and DELETE table.* FROM
    if (isWord(t, first, "delete")) {
        int i = nextSignificant(t, first + 1);
        if (i >= 0 && t[i].kind == Tok::Word && !isWord(t, i, "from")) {
            const int dot = nextSignificant(t, i + 1);
            const int star = nextSignificant(t, dot + 1);
            if (isPunct(t, dot, ".") && isPunct(t, star, "*")) {
                t[i].text.clear();
                t[dot].text.clear();
                t[star].text.clear();
            }
        } else if (isPunct(t, i, "*")) {
            t[i].text.clear();
        }
    }

    rewriteDdlTypes(t);

    for (int i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        if (tok.kind == Tok::Word) {
            const QString lower = tok.text.toLower();
            if (lower == QLatin1String("true")) {
                tok.text = QStringLiteral("-1");
            } else if (lower == QLatin1String("false")) {
                tok.text = QStringLiteral("0");
            } else if (lower == QLatin1String("distinctrow")) {
                tok.text = QStringLiteral("DISTINCT");
            } else if (jetFunctions().contains(lower) && isPunct(t, nextSignificant(t, i + 1), "(")) {
                tok.text = QStringLiteral("jet_") + lower;
            }
        } else if (tok.kind == Tok::Punct && tok.text == QLatin1String("&")) {
            tok.text = QStringLiteral("||");
        }
    }

    QString out;
    out.reserve(jetSql.size() + 16);
    for (const Token &tok : t)
        out += tok.text;
    out = out.trimmed();
    while (out.endsWith(QLatin1Char(';')))
        out.chop(1);
    result.sql = out.trimmed();
    return result;
}

}  // namespace

TranslatedSql translateJetSql(const QString &jetSql)
{
    static QMutex mutex;
    static QHash<QString, TranslatedSql> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(jetSql);
    if (it != cache.constEnd())
        return *it;
    TranslatedSql t = translate(jetSql);
    if (cache.size() > 4096)
        cache.clear();
    cache.insert(jetSql, t);
    return t;
}

QString quoteName(const QString &name)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        return n;
    return QLatin1Char('[') + n + QLatin1Char(']');
}

}  // namespace store
