/*
 * Copies chosen rows from one table to another through the columns whose names both share.
 * columnesComunes finds those columns, and copiarFiles builds one SELECT and one INSERT from them,
 * with names, marks and bound values in the same order. No transaction is opened here, so a caller
 * that needs all rows or none must hold one.
 */
#include "store/copiafiles.h"
#include "store/nomsesquema.h"

#include <QSet>

#include "store/database.h"
#include "store/jetsql.h"

namespace store {

QStringList columnesComunes(Database &db, const QString &origen, const QString &desti)
{
    QSet<QString> font;
    for (const QString &c : db.columnNames(origen))
        font.insert(clauNom(c));
    QStringList out;
    for (const QString &c : db.columnNames(desti))
        if (font.contains(clauNom(c)))
            out << c;
    return out;
}

int copiarFiles(Database &db, const QString &origen, const QString &on, const QVariantList &params, const QString &desti,
                const QList<QPair<QString, QVariant>> &fixats)
{
    // A fixed column is left out here, or the INSERT would name it twice.
    QStringList columnes;
    for (const QString &c : columnesComunes(db, origen, desti)) {
        bool fixat = false;
        for (const auto &f : fixats)
            fixat = fixat || mateixNom(f.first, c);
        if (!fixat)
            columnes << c;
    }
    QStringList noms, origens, marques;
    for (const QString &c : columnes) {
        noms << quoteName(c);
        marques << QStringLiteral("?");
    }
    // Taken before the fixed names join: with A, B, C shared and B fixed, it selects A, C and
    // inserts A, C, B.
    origens = noms;
    for (const auto &f : fixats) {
        noms << quoteName(f.first);
        marques << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoteName(desti), noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
    // NULL keeps the SELECT valid when no column is left to read, still giving one row per match
    // for the fixed values.
    const QList<QVariantList> files =
        db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                    .arg(origens.isEmpty() ? QStringLiteral("NULL") : origens.join(QStringLiteral(", ")), quoteName(origen), on),
                params);
    for (const QVariantList &fila : files) {
        QVariantList valors;
        // Each value as stored: an empty text stays an empty text, a missing value missing.
        for (int i = 0; i < columnes.size(); ++i)
            valors << fila.value(i);
        for (const auto &f : fixats)
            valors << f.second;
        db.execute(insert, valors);
    }
    return int(files.size());
}

}  // namespace store
