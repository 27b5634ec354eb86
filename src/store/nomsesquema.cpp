/*
 * Reduces schema names and SQL text to forms that plain string comparison can handle. Names are
 * folded to a key, and the equality and list lookups compare those keys. SQL text is first split
 * into pieces in one left-to-right pass, then rebuilt with uniform quoting and single spaces, with
 * names passed through the same key. Nothing here keeps state, and malformed SQL is split as far
 * as it goes instead of being reported.
 */
#include "store/nomsesquema.h"

#include <algorithm>

namespace store {

QString clauNom(const QString &nom)
{
    QString out = nom;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

bool mateixNom(const QString &a, const QString &b)
{
    return clauNom(a) == clauNom(b);
}

bool conteNom(const QStringList &noms, const QString &nom)
{
    const QString clau = clauNom(nom);
    return std::any_of(noms.cbegin(), noms.cend(), [&](const QString &n) { return clauNom(n) == clau; });
}

QVector<PecaSql> pecesSql(const QString &sql)
{
    QVector<PecaSql> peces;
    const qsizetype n = sql.size();
    const auto deParaula = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // A comment with no newline after it runs to the end of the text; indexOf then gives
            // -1, which must not become the next position.
            i = sql.indexOf(u'\n', i);
            i = i < 0 ? n : i + 1;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            i = sql.indexOf(QLatin1String("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A quoted stretch; its closing character twice stands for itself (not in brackets).
            const QChar tanca = c == u'[' ? QChar(u']') : c;
            QString dins;
            for (++i; i < n; ++i) {
                if (sql.at(i) != tanca) {
                    dins += sql.at(i);
                } else if (tanca != u']' && i + 1 < n && sql.at(i + 1) == tanca) {
                    // Both quote characters are consumed and one is kept: 'it''s' gives it's.
                    dins += tanca;
                    ++i;
                } else {
                    break;
                }
            }
            // Steps past the closing quote. If the quote was never closed, i becomes n + 1, which
            // still ends the outer loop, and the piece holds the rest of the text.
            ++i;
            peces.append({c == u'\'' ? PecaSql::Text : PecaSql::NomCitat, dins});
        } else if (deParaula(c)) {
            const qsizetype inici = i;
            while (i < n && deParaula(sql.at(i)))
                ++i;
            peces.append({PecaSql::Paraula, sql.mid(inici, i - inici)});
        } else {
            peces.append({PecaSql::Signe, QString(c)});
            ++i;
        }
    }
    return peces;
}

QString definicioComparable(const QString &sql)
{
    QStringList parts;
    for (const PecaSql &p : pecesSql(sql)) {
        // Quotes inside a part are doubled again, so its content cannot pass for a part boundary
        // once all are joined.
        if (p.tipus == PecaSql::Text)
            parts << QLatin1Char('\'') + QString(p.text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else if (p.tipus == PecaSql::Signe)
            parts << p.text;
        else  // a name as one part, quoted alike whatever quoted it
            parts << QLatin1Char('"') + clauNom(p.text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    // "IF NOT EXISTS" after the kind of object is no part of what it defines.
    for (qsizetype k = 1; k + 3 <= parts.size(); ++k)
        if (parts.at(k) == QLatin1String("\"if\"") && parts.at(k + 1) == QLatin1String("\"not\"") && parts.at(k + 2) == QLatin1String("\"exists\"")
            && (parts.at(k - 1) == QLatin1String("\"index\"") || parts.at(k - 1) == QLatin1String("\"table\"")
                || parts.at(k - 1) == QLatin1String("\"trigger\"") || parts.at(k - 1) == QLatin1String("\"view\""))) {
            // CREATE TABLE IF NOT EXISTS t matches at k = 2 and leaves "create" "table" "t".
            parts.remove(k, 3);
            break;
        }
    return parts.join(QLatin1Char(' '));
}

}  // namespace store
