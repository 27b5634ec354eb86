#include "store/escripturaexacta.h"

#include "store/database.h"
#include "store/storeerror.h"

namespace store {

int comptarSenseIndex(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    return db.scalar(QStringLiteral("select count(*) from [%1] not indexed where %2").arg(taula, condicio), valors).toInt();
}

int executarExacte(Database &db, const QString &sql, const QVariantList &valors, int files)
{
    Transaction tx(db);
    const int canviades = db.execute(sql, valors);
    if (canviades != files)
        throw jetError(jet::Damaged, db.path());
    tx.commit();
    return canviades;
}

int executarSobreTotes(Database &db, const QString &taula, const QString &canvi, const QVariantList &valorsCanvi,
                       const QString &condicio, const QVariantList &valorsCondicio)
{
    Transaction tx(db);
    const int files = comptarSenseIndex(db, taula, condicio, valorsCondicio);
    const QString sql = canvi.isEmpty() ? QStringLiteral("delete from [%1] where %2").arg(taula, condicio)
                                        : QStringLiteral("update [%1] set %2 where %3").arg(taula, canvi, condicio);
    const int canviades = executarExacte(db, sql, valorsCanvi + valorsCondicio, files);
    tx.commit();
    return canviades;
}

void confirmarSenseFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    if (comptarSenseIndex(db, taula, condicio, valors) > 0)
        throw jetError(jet::Damaged, db.path());
}

}  // namespace store
