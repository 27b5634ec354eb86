/*
 * Loads tab-separated message rows from the compiled-in resources into memory and answers lookups
 * by code and language. The table is built on the first valid-range lookup or count and is only
 * read after that. Missatge throws when the request has no row; MissatgeOr turns that exception
 * into a fallback text, and MissatgeOBuit goes through MissatgeOr.
 */
#include "common/messages.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QVector>


namespace common {

namespace {

constexpr int FirstCode = 1;
constexpr int LastCode = 1641;

QString unescape(const QString &s)
{
    if (!s.contains(QLatin1Char('\\')))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break. A lone backslash at the very end is kept.
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s.at(++i);
            if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

struct Table {
    // texts[language - 1][code]
    QVector<QString> texts[4];
    QVector<bool> present;
    Table()
    {
        // The code itself is the index, hence one slot more than LastCode; slot 0 stays unused.
        for (auto &t : texts)
            t.resize(LastCode + 1);
        present.resize(LastCode + 1);
        QDirIterator it(QStringLiteral(":/messages"), {QStringLiteral("*.tsv")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (const QString &line : lines) {
                const QStringList cols = line.split(QLatin1Char('\t'));
                // A row needs its code and four texts; this also drops the empty piece after the
                // last line break.
                if (cols.size() < 5)
                    continue;
                bool ok = false;
                const int code = cols.at(0).toInt(&ok);
                if (!ok || code < FirstCode || code > LastCode)
                    continue;
                for (int l = 0; l < 4; ++l) {
                    QString t = cols.at(l + 1);
                    // Splitting at the line feed leaves the carriage return of a CRLF file on the
                    // last text.
                    if (l == 3 && t.endsWith(QLatin1Char('\r')))
                        t.chop(1);
                    texts[l][code] = unescape(t);
                }
                // Tells a row whose text is empty from a code with no row. A repeated code
                // overwrites the earlier texts and still counts once.
                present[code] = true;
            }
        }
    }
};

const Table &table()
{
    static const Table t;
    return t;
}

}  // namespace

MissingText::MissingText(int code, int language)
    : std::runtime_error("message not found"), m_code(code), m_language(language)
{
}

QString Missatge(int code, int language)
{
    // The range tests come first, so a code outside the table never reaches the index.
    if (language < 1 || language > 4 || code < FirstCode || code > LastCode || !table().present.at(code))
        throw MissingText(code, language);
    return table().texts[language - 1].at(code);
}

QString MissatgeOBuit(int code, int language)
{
    return MissatgeOr(code, language, QString());
}

QString MissatgeOr(int code, int language, const QString &fallback)
{
    try {
        return Missatge(code, language);
    } catch (const MissingText &) {
        return fallback;
    }
}

int messageCount()
{
    int n = 0;
    for (bool p : table().present)
        n += p ? 1 : 0;
    return n;
}

QString finalPregunta(int language)
{
    return language == 1 ? QStringLiteral(" ?.") : QStringLiteral("?");
}

}  // namespace common
