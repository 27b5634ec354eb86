#include "store/escripturaexacta.h"

#include "store/database.h"
#include "store/storeerror.h"

#include <algorithm>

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

QList<qint64> filesSenseIndex(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    QList<qint64> files;
    for (const QVariantList &r : db.rows(QStringLiteral("select rowid from [%1] not indexed where %2 order by rowid").arg(taula, condicio), valors))
        files << r.value(0).toLongLong();
    return files;
}

int executarSobreFiles(Database &db, const QString &sql, const QVariantList &valors, const QList<qint64> &files)
{
    Transaction tx(db);
    QList<qint64> canviades;
    for (const QVariantList &r : db.rows(sql + QStringLiteral(" returning rowid"), valors))
        canviades << r.value(0).toLongLong();
    std::sort(canviades.begin(), canviades.end());
    QList<qint64> esperades = files;
    std::sort(esperades.begin(), esperades.end());
    if (canviades != esperades)
        throw jetError(jet::Damaged, db.path());
    tx.commit();
    return int(canviades.size());
}

int executarSobreTotes(Database &db, const QString &taula, const QString &canvi, const QVariantList &valorsCanvi,
                       const QString &condicio, const QVariantList &valorsCondicio)
{
    Transaction tx(db);
    const QList<qint64> files = filesSenseIndex(db, taula, condicio, valorsCondicio);
    const QString sql = canvi.isEmpty() ? QStringLiteral("delete from [%1] where %2").arg(taula, condicio)
                                        : QStringLiteral("update [%1] set %2 where %3").arg(taula, canvi, condicio);
    const int canviades = executarSobreFiles(db, sql, valorsCanvi + valorsCondicio, files);
    tx.commit();
    return canviades;
}

void confirmarSenseFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    if (comptarSenseIndex(db, taula, condicio, valors) > 0)
        throw jetError(jet::Damaged, db.path());
}

QList<qint64> filesConfirmades(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    QList<qint64> perIndex;
    for (const QVariantList &f : db.rows(QStringLiteral("select rowid from [%1] where %2").arg(taula, condicio), valors))
        perIndex << f.value(0).toLongLong();
    confirmarFiles(db, taula, condicio, valors, perIndex);
    std::sort(perIndex.begin(), perIndex.end());
    return perIndex;
}

void confirmarFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors, QList<qint64> trobades)
{
    std::sort(trobades.begin(), trobades.end());
    if (filesSenseIndex(db, taula, condicio, valors) != trobades)
        throw jetError(jet::Damaged, db.path());
}

}  // namespace store
