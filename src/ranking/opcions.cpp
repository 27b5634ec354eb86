/*
 * Reads the competition settings from one row of Dades and converts them to Opcions. A column the
 * file lacks is selected as NULL, which keeps the positions in the result equal to those in noms.
 * Missing, Null and unreadable values thus all reach the conversions as empty variants.
 */
#include "ranking/opcions.h"

#include "ranking/lectura_p.h"
#include "store/jetsql.h"
#include "store/database.h"

namespace ranking {

Opcions llegirOpcions(store::Database &db)
{
    // The order is tied to the indexes of v below, and Model must stay last: the entries before it
    // are read as integers, the last one as text.
    static const char *const noms[] = {"QApa", "QApaRes", "QApaMax", "QInd", "QIndRes", "QIndMax",
                                       "QConjun", "QAgrupar", "RanquinCat", "Desempat", "Model"};
    constexpr int N = int(std::size(noms));
    QVariantList v;
    try {
        const QStringList cols = detail::columnesDe(db, QStringLiteral("Dades"));
        QStringList select;
        for (const char *n : noms) {
            const QString nom = QString::fromLatin1(n);
            select << (detail::conte(cols, nom) ? store::quoteName(nom) : QStringLiteral("NULL"));
        }
        detail::Lectura q(db, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM [Dades] LIMIT 1"));
        const bool fila = q.next();
        for (int i = 0; i < N - 1; ++i)
            v << ((fila && !q.isNull(i)) ? QVariant(q.integer(i)) : QVariant());
        v << ((fila && !q.isNull(N - 1)) ? QVariant(q.text(N - 1)) : QVariant());
    } catch (const store::StoreError &) {
        // Settings that cannot be read count as off.
        v.clear();
    }
    // After a failed read v is empty, and the fixed indexes below need all its entries.
    while (v.size() < N)
        v << QVariant();
    Opcions o;
    o.quotes = llegirQuotes(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    o.perCategoria = !v[8].isNull() && v[8].toLongLong() != 0;
    o.desempat = !v[9].isNull() && v[9].toLongLong() != 0;
    o.consulta = v[10].toString().startsWith(QLatin1Char('C'));
    return o;
}

}  // namespace ranking
