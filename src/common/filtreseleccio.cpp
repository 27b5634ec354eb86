/*
 * Keeps a selection as lists of conditions and renders it on demand, the text through sql() and
 * the bound values through values(). Both walk alternatives and conditions in the same order, so
 * the placeholders and values line up as long as each condition carries one value per "?". The
 * category readers recognise conditions by their SQL text, so they depend on the wording that
 * categoria() produces.
 */
#include "common/filtreseleccio.h"

#include <QStringList>

namespace common {

FiltreSeleccio::FiltreSeleccio() = default;

FiltreSeleccio FiltreSeleccio::base()
{
    FiltreSeleccio f;
    f.alternatives.push_back({CondicioSeleccio{QStringLiteral("Cognoms <> ''"), {}}});
    return f;
}

void FiltreSeleccio::addToEvery(const CondicioSeleccio &c)
{
    if (c.sql.trimmed().isEmpty())
        return;
    // With no alternative the loop below would have nothing to extend and the condition would be
    // lost.
    if (alternatives.isEmpty())
        alternatives.push_back({});
    for (auto &alt : alternatives)
        alt.push_back(c);
}

QString FiltreSeleccio::sql() const
{
    QStringList alts;
    for (const auto &alt : alternatives) {
        QStringList parts;
        // The parentheses keep an "or" inside one fragment from mixing with the "and" that joins
        // it to its neighbours.
        for (const auto &c : alt)
            parts << QLatin1Char('(') + c.sql + QLatin1Char(')');
        // An alternative without conditions restricts nothing, so it must read as true rather than
        // leave an empty pair of parentheses.
        alts << (parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" and ")));
    }
    if (alts.isEmpty())
        return QStringLiteral("1=1");
    if (alts.size() == 1)
        return alts.first();
    // Alternatives {a, b} and {c} give "((a) and (b)) or ((c))". The whole is not wrapped, so a
    // caller that joins more text with "and" must add its own parentheses.
    return QLatin1Char('(') + alts.join(QStringLiteral(") or (")) + QLatin1Char(')');
}

QVariantList FiltreSeleccio::values() const
{
    QVariantList out;
    for (const auto &alt : alternatives)
        for (const auto &c : alt)
            out += c.values;
    return out;
}

QString FiltreSeleccio::firstCategory() const
{
    // The prefix is matched in either case but with exactly one blank before "="; a condition
    // without bound values is skipped.
    for (const auto &alt : alternatives)
        for (const auto &c : alt)
            if (c.sql.trimmed().startsWith(QLatin1String("Categoria ="), Qt::CaseInsensitive) && !c.values.isEmpty())
                return c.values.first().toString();
    return QString();
}

FiltreSeleccio FiltreSeleccio::withCondition(const CondicioSeleccio &c) const
{
    FiltreSeleccio f = *this;
    f.addToEvery(c);
    return f;
}

bool FiltreSeleccio::isEmpty() const
{
    for (const auto &alt : alternatives)
        if (!alt.isEmpty())
            return false;
    return true;
}

QStringList FiltreSeleccio::categories() const
{
    QStringList out;
    for (const auto &alt : alternatives)
        for (const auto &c : alt)
            if (c.sql.trimmed().startsWith(QLatin1String("Categoria ="), Qt::CaseInsensitive) && !c.values.isEmpty()) {
                const QString name = c.values.first().toString();
                if (!out.contains(name))
                    out << name;
            }
    return out;
}

CondicioSeleccio FiltreSeleccio::categoria(const QString &name)
{
    return {QStringLiteral("Categoria = ?"), {name}};
}

CondicioSeleccio FiltreSeleccio::club(const QString &name)
{
    return {QStringLiteral("Club = ?"), {name}};
}

CondicioSeleccio FiltreSeleccio::conjunts(bool groups)
{
    return {groups ? QStringLiteral("Conjunt = true") : QStringLiteral("Conjunt = false"), {}};
}

CondicioSeleccio FiltreSeleccio::ambNom()
{
    return {QStringLiteral("Cognoms <> ''"), {}};
}

// Compares what is rendered, so the same conditions in another order count as different, while no
// alternatives equals one empty alternative.
bool FiltreSeleccio::operator==(const FiltreSeleccio &o) const
{
    return sql() == o.sql() && values() == o.values();
}

}  // namespace common
