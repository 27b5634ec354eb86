/*
 * Evaluates short text recipes into the list of texts they can stand for in a given language. A
 * recursive parser computes the result while reading: expr joins terms with "+", and term reads a
 * literal, a choice in braces, a named recipe, a numbered message or an operation. Lists are
 * carried throughout, so choices multiply when joined and operations apply to every alternative.
 * Errors of syntax, unknown names and failed messages come out as Recipe::Error.
 */
#include "printing/recipe.h"

#include "common/messages.h"

namespace printing {

namespace {

class Parser {
public:
    // The text and the names are kept by reference and must outlive the parser. The depth counts
    // how many named recipes lead to this one.
    Parser(const QString &text, int language, const QHash<QString, QString> &names, int depth)
        : m_text(text), m_language(language), m_names(names), m_depth(depth)
    {
    }

    QStringList parseAll()
    {
        QStringList out = expr();
        skip();
        // Anything left after a complete expression is an error, so a stray character is reported
        // instead of being ignored.
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected '%1'").arg(m_text.at(m_pos)));
        return out;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The position is an index from 0 into the text of this parser, which inside a named
        // recipe is that recipe's own text.
        throw Recipe::Error(QStringLiteral("recipe \"%1\": %2 at %3").arg(m_text, what).arg(m_pos).toStdString());
    }

    void skip()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Skips blanks in either case, but consumes the character only on a match, so callers can try
    // one separator after another.
    bool accept(QChar c)
    {
        skip();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!accept(c))
            fail(QStringLiteral("'%1' expected").arg(c));
    }

    // Pairs every text of a with every text of b, a changing slowest: {"a"|"b"} + {"1"|"2"} gives
    // a1, a2, b1, b2.
    static QStringList join(const QStringList &a, const QStringList &b)
    {
        QStringList out;
        for (const QString &x : a)
            for (const QString &y : b)
                out << x + y;
        return out;
    }

    QStringList expr()
    {
        QStringList out = term();
        while (accept(QLatin1Char('+')))
            out = join(out, term());
        return out;
    }

    int number()
    {
        skip();
        const int start = m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        bool ok = false;
        const int n = m_text.mid(start, m_pos - start).toInt(&ok);
        // A missing number, a lone "-" and a value too large for int are all refused here.
        if (!ok)
            fail(QStringLiteral("number expected"));
        return n;
    }

    static QStringList map(const QStringList &in, const std::function<QString(const QString &)> &f)
    {
        QStringList out;
        for (const QString &s : in)
            out << f(s);
        return out;
    }

    // Chooses by the first character that is not blank. The message form must be tested before the
    // operations, because its "L" is a letter too.
    QStringList term()
    {
        skip();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("text ended"));
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('"')) {
            // A literal runs to the next quote with no escape, so it keeps its blanks but cannot
            // contain a quote.
            const int end = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (end < 0)
                fail(QStringLiteral("unterminated literal"));
            const QString lit = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return {lit};
        }
        if (c == QLatin1Char('{')) {
            ++m_pos;
            QStringList out = expr();
            // The alternatives are put one after another in written order; equal ones are not
            // merged.
            while (accept(QLatin1Char('|')))
                out += expr();
            expect(QLatin1Char('}'));
            return out;
        }
        if (c == QLatin1Char('@')) {
            ++m_pos;
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
                ++m_pos;
            const QString name = m_text.mid(start, m_pos - start);
            auto it = m_names.constFind(name);
            if (it == m_names.constEnd())
                fail(QStringLiteral("unknown name @%1").arg(name));
            // Stops recipes that name themselves, directly or through others, which would
            // otherwise recurse without end.
            if (m_depth > 20)
                fail(QStringLiteral("names nested too deep"));
            // A parser of its own reads the named recipe to its end, so that text must be complete
            // by itself and this one's position stays put.
            return Parser(*it, m_language, m_names, m_depth + 1).parseAll();
        }
        // Exactly four digits must follow, as in "L0319" for message 319. The length is checked
        // first so that the digit test stays inside the text. "Left(" has no digits there and goes
        // on to the operations.
        if (c == QLatin1Char('L') && m_pos + 4 < m_text.size() + 0 && m_text.mid(m_pos + 1, 4).size() == 4
            && std::all_of(m_text.begin() + m_pos + 1, m_text.begin() + m_pos + 5, [](QChar d) { return d.isDigit(); })) {
            const int code = m_text.mid(m_pos + 1, 4).toInt();
            m_pos += 5;
            try {
                return {common::Missatge(code, m_language)};
            } catch (const std::exception &) {
                // A failure of the message look-up is turned into a recipe error, so callers have
                // one kind to catch.
                fail(QStringLiteral("no message %1").arg(code));
            }
        }
        if (c.isLetter()) {
            const int start = m_pos;
            // An operation's name is made of letters only, and blanks may stand between it and the
            // parenthesis.
            while (m_pos < m_text.size() && m_text.at(m_pos).isLetter())
                ++m_pos;
            const QString f = m_text.mid(start, m_pos - start);
            expect(QLatin1Char('('));
            QStringList out;
            if (f == QLatin1String("UCase")) {
                out = map(expr(), [](const QString &s) { return s.toUpper(); });
            } else if (f == QLatin1String("LCase")) {
                out = map(expr(), [](const QString &s) { return s.toLower(); });
            } else if (f == QLatin1String("Cap")) {
                // Only the rest is lowered and the first character stays as written: "CORDA" gives
                // "Corda", but "corda" stays "corda".
                out = map(expr(), [](const QString &s) { return s.left(1) + s.mid(1).toLower(); });
            } else if (f == QLatin1String("Esc")) {
                // The texts pass through unchanged.
                out = expr();
            } else if (f == QLatin1String("Before")) {
                out = map(expr(), [](const QString &s) {
                    const int b = s.indexOf(QLatin1Char(' '));
                    // Without a blank, Before returns the whole text while After returns an empty
                    // one.
                    return b < 0 ? s : s.left(b);
                });
            } else if (f == QLatin1String("After")) {
                out = map(expr(), [](const QString &s) {
                    const int b = s.indexOf(QLatin1Char(' '));
                    return b < 0 ? QString() : s.mid(b + 1);
                });
            } else if (f == QLatin1String("OrderWord")) {
                // Language 3 takes what follows the first blank and the others what precedes it. A
                // text of a single word is kept in both cases.
                const bool english = m_language == 3;
                out = map(expr(), [english](const QString &s) {
                    const int b = s.indexOf(QLatin1Char(' '));
                    if (b < 0)
                        return s;
                    return english ? s.mid(b + 1) : s.left(b);
                });
            } else if (f == QLatin1String("Left")) {
                const QStringList in = expr();
                expect(QLatin1Char(','));
                const int n = number();
                // A negative number drops characters from the end: Left("CORDA", -2) gives "COR".
                // Dropping more than there are gives an empty text.
                out = map(in, [n](const QString &s) { return n >= 0 ? s.left(n) : s.left(std::max(0, int(s.size()) + n)); });
            } else if (f == QLatin1String("Contr")) {
                const QStringList a = expr();
                expect(QLatin1Char(','));
                const QStringList b = expr();
                // Language 1 joins the two parts directly and the others put a blank between them,
                // for every pair of alternatives.
                out = join(m_language == 1 ? a : join(a, {QStringLiteral(" ")}), b);
            } else {
                fail(QStringLiteral("unknown operation %1").arg(f));
            }
            expect(QLatin1Char(')'));
            return out;
        }
        fail(QStringLiteral("unexpected '%1'").arg(c));
    }

    const QString &m_text;
    int m_language;
    const QHash<QString, QString> &m_names;
    int m_depth;
    // Moves only forward; each rule leaves it just after what it has read.
    int m_pos = 0;
};

}  // namespace

// Nothing is checked here; a malformed recipe shows itself only when it is evaluated.
Recipe::Recipe(const QString &text) : m_source(text) {}

QStringList Recipe::evaluate(int language, const QHash<QString, QString> &names) const
{
    // A new parser is used for each call, so one recipe can be evaluated again with other
    // languages or names.
    return Parser(m_source, language, names, 0).parseAll();
}

QString Recipe::text(int language, const QHash<QString, QString> &names) const
{
    const QStringList all = evaluate(language, names);
    // For callers that need a single text: a recipe such as {"a"|"b"} gives two and is refused,
    // rather than one being picked.
    if (all.size() != 1)
        throw Error(QStringLiteral("recipe \"%1\" gives %2 texts").arg(m_source).arg(all.size()).toStdString());
    return all.first();
}

}  // namespace printing
