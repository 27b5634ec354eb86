/*
 * Loads and writes the apparatus row of a category, and turns its stored values into what the tab
 * shows. Loading reads the row, adds it when it is missing and creation is allowed, then reads it
 * back, so the caller gets what the table holds. The two writers only update: they tell by the
 * affected-row count whether there was a row, so it has to exist beforehand. The view functions
 * touch no database and share one split of the objects.
 */
#include "ranking_windows/aparells.h"

#include <QStringList>

#include "common/marks.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "store/jetsql.h"

namespace ranking_windows {

namespace {

// The order fixes the offsets llegir reads by: 0-5 the group columns, 6-11 the individual ones,
// 12-17 the counts. A column put in between would shift the later values into the wrong fields.
QStringList columnesFila()
{
    QStringList c;
    for (int n = 1; n <= 6; ++n)
        c << store::desColumn(n);
    for (int n = 1; n <= 6; ++n)
        c << store::desIndividualColumn(n);
    for (int n = 1; n <= 6; ++n)
        c << store::totColumn(n);
    return c;
}

FilaAparells llegir(store::Database &db, const QString &categoria)
{
    FilaAparells f;
    const QList<QVariantList> files = db.rows(QStringLiteral("select ") + columnesFila().join(QStringLiteral(", ")) +
                                                  QStringLiteral(" from AparellsConjunts where Categoria = ? limit 1"),
                                              {categoria});
    if (files.isEmpty())
        return f;
    const QVariantList &v = files.first();
    f.existeix = true;
    for (int i = 0; i < 6; ++i) {
        f.des[i] = v.value(i).toString();
        f.desI[i] = v.value(6 + i).toString();
        f.tot[i] = v.value(12 + i);
    }
    return f;
}

}  // namespace

FilaAparells carregarFilaAparells(store::Database &db, store::Database *general, const QString &categoria, bool crear)
{
    FilaAparells f = llegir(db, categoria);
    if (f.existeix || !crear)
        return f;
    // Names and values grow together because the insert pairs them by position: one pair without a
    // registry row, thirteen with one.
    QStringList cols{QStringLiteral("Categoria")};
    QVariantList valors{categoria};
    if (general) {
        QStringList des;
        for (int n = 1; n <= 6; ++n)
            des << store::desColumn(n);
        for (int n = 1; n <= 6; ++n)
            des << store::desIndividualColumn(n);
        QList<QVariantList> registre;
        try {
            registre = general->rows(QStringLiteral("select ") + des.join(QStringLiteral(", ")) +
                                         QStringLiteral(" from Categoria where Categoria = ? limit 1"),
                                     {categoria});
        } catch (const store::StoreError &) {
            // Without the registry the category starts with no apparatus.
        }
        if (!registre.isEmpty()) {
            cols += des;
            valors += registre.first();
        }
    }
    QStringList marques;
    for (int i = 0; i < cols.size(); ++i)
        marques << QStringLiteral("?");
    // Outside the try above: a failed insert reaches the caller, unlike a failed registry read.
    db.execute(QStringLiteral("insert into AparellsConjunts (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                   marques.join(QStringLiteral(", ")) + QLatin1Char(')'),
               valors);
    return llegir(db, categoria);
}

bool escriureConjunt(store::Database &db, const QString &categoria, int k, const QString &des, const QVariant &tot)
{
    if (k < 0 || k > 5)
        return false;
    // An invalid tot leaves the stored count as it was; a valid one is written in the same
    // statement as the apparatus.
    if (tot.isValid())
        return db.execute(QStringLiteral("update AparellsConjunts set ") + store::desColumn(k + 1) + QStringLiteral(" = ?, ") +
                              store::totColumn(k + 1) + QStringLiteral(" = ? where Categoria = ?"),
                          {des, tot, categoria}) > 0;
    return db.execute(QStringLiteral("update AparellsConjunts set ") + store::desColumn(k + 1) +
                          QStringLiteral(" = ? where Categoria = ?"),
                      {des, categoria}) > 0;
}

bool escriureIndividual(store::Database &db, const QString &categoria, int k, bool fet)
{
    if (k < 0 || k > 5)
        return false;
    return db.execute(QStringLiteral("update AparellsConjunts set ") + store::desIndividualColumn(k + 1) +
                          QStringLiteral(" = ? where Categoria = ?"),
                      {fet ? QStringLiteral("1") : QString(), categoria}) > 0;
}

Repartiment repartir(const QString &objectes, bool ambSegon)
{
    // repartirObjectes rewrites both fields in place, so r starts with the full count and the
    // request: "10" with "2" goes in, "8" with "2" comes out.
    Repartiment r{objectes, ambSegon ? QStringLiteral("2") : QString()};
    store::repartirObjectes(r.aparell, r.segon);
    return r;
}

VistaConjunt vistaConjunt(const QString &des, const QVariant &tot)
{
    VistaConjunt v;
    if (des.trimmed().isEmpty()) {
        v.objectes = QStringLiteral("5");
        return v;
    }
    v.fet = true;
    v.objectes = store::objectCountText(tot);
    // A count not chosen yet shows as none.
    if (v.objectes.isEmpty())
        v.objectes = QStringLiteral("0");
    const qint64 m = common::markThousandths(des.trimmed());
    // Whole values from 1 to 5 name a second apparatus: "3" is 3000 thousandths and gives 3, while
    // "0" gives 0, performed alone.
    v.segon = (m % 1000 == 0 && m >= 1000 && m <= 5000) ? int(m / 1000) : 0;
    const Repartiment r = repartir(v.objectes, v.segon > 0);
    v.objectesAparell = r.aparell;
    v.objectesSegon = r.segon;
    return v;
}

}  // namespace ranking_windows
