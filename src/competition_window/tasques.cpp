/*
 * Reads and updates the single checklist row of the table Tasques, where item n (1 to 25) is
 * column "n" in the file and index n - 1 in the vector. Both llegir and escriure first make sure
 * the row exists, so even a plain reading can write to the database.
 */
#include "competition_window/tasques.h"

#include <QString>

#include "store/database.h"

namespace competition_window::tasques {

namespace {
void assegurarFila(store::Database &db)
{
    if (db.scalar(QStringLiteral("select count(*) from Tasques")).toInt() == 0)
        db.execute(QStringLiteral("insert into Tasques default values"));
}
}  // namespace

QVector<bool> llegir(store::Database &db)
{
    QVector<bool> ticks(NumTasques, false);
    store::Transaction tx(db);
    assegurarFila(db);
    tx.commit();
    // The brackets make [1] a column name; a bare 1 in the select would be the number itself.
    QStringList columnes;
    for (int n = 1; n <= NumTasques; ++n)
        columnes << QStringLiteral("[%1]").arg(n);
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("select %1 from Tasques limit 1").arg(columnes.join(QLatin1Char(','))));
    if (!rows.isEmpty())
        for (int n = 0; n < NumTasques; ++n)
            ticks[n] = rows.first().value(n).toInt() != 0;
    return ticks;
}

void escriure(store::Database &db, int n, bool tick)
{
    if (n < 1 || n > NumTasques)
        return;
    // Creating the row and setting its tick share one transaction, so both are stored together.
    store::Transaction tx(db);
    assegurarFila(db);
    // The column name is the item's number (1-25), never typed text.
    db.execute(QStringLiteral("update Tasques set [%1] = ? where rowid = (select min(rowid) from Tasques)").arg(n), {tick});
    tx.commit();
}

int grup(int n)
{
    return n <= 13 ? 1 : n <= 16 ? 2 : 3;
}

bool esTitol(int n)
{
    return n == 1 || n == 14 || n == 17;
}

}  // namespace competition_window::tasques
