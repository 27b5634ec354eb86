#include "store/escripturaexacta.h"

#include "store/database.h"
#include "store/storeerror.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace store {

// What this connection found of its tables' indexes.
struct EstatIndexos {
    struct Taula {
        QByteArray versions;         // the file's versions what follows holds for
        std::optional<bool> sencers; // the check's answer in those versions
        int escombrats = 0;          // reads through no index since the versions changed or the last check
        int indexos = -1;            // how many indexes the table has in those versions (-1: not read yet)
    };
    QHash<QString, Taula> taules;    // by the table's name in lower case
};

namespace {

// Readings of a table through no index that cost about as much as the check does for the table
// itself and for each of its indexes: the check reads the table and looks each row up in every index.
constexpr int EscombratsPerIndex = 3;

// The data version of every file of the connection but its temporary one (whose tables only it
// writes): another connection's commit moves it. Empty when one cannot be read. Read inside a
// transaction, the pragma takes the read lock that the transaction's later reads keep.
QByteArray versions(Database &db)
{
    sqlite3 *h = db.handle();
    if (!h)
        return {};
    QByteArray v;
    for (int i = 0; const char *esquema = sqlite3_db_name(h, i); ++i) {
        if (i == 1)
            continue;
        const QByteArray nom = QByteArray(esquema).replace('"', "\"\"");
        sqlite3_stmt *stmt = nullptr;
        bool llegit = false;
        if (sqlite3_prepare_v2(h, ("PRAGMA \"" + nom + "\".data_version").constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            v += nom + ':' + QByteArray::number(sqlite3_column_int64(stmt, 0)) + ';';
            llegit = true;
        }
        sqlite3_finalize(stmt);
        if (!llegit)
            return {};
    }
    return v;
}

bool dinsEscriptura(Database &db)
{
    return sqlite3_txn_state(db.handle(), nullptr) == SQLITE_TXN_WRITE;
}

EstatIndexos::Taula &estatTaula(Database &db, const QString &taula, const QByteArray &v)
{
    std::shared_ptr<EstatIndexos> &estat = db.estatIndexos();
    if (!estat)
        estat = std::make_shared<EstatIndexos>();
    EstatIndexos::Taula &t = estat->taules[taula.toLower()];
    if (t.versions != v) {
        t = EstatIndexos::Taula();
        t.versions = v;
    }
    return t;
}

// The engine's check of the table and every one of its indexes; nothing when it cannot be made.
std::optional<bool> comprovarTaula(Database &db, const QString &taula)
{
    try {
        const QList<QVariantList> r =
            db.rows(QStringLiteral("PRAGMA integrity_check('%1')").arg(QString(taula).replace(QLatin1Char('\''), QStringLiteral("''"))));
        return r.size() == 1 && r.first().value(0).toString() == QLatin1String("ok");
    } catch (const StoreError &) {
        return std::nullopt;
    }
}

// How many readings through no index the check of `taula` costs about as much as.
int escombratsPerComprovar(Database &db, const QString &taula, EstatIndexos::Taula &t)
{
    if (t.indexos < 0) {
        try {
            t.indexos = db.scalar(QStringLiteral("select count(*) from pragma_index_list(?)"), {taula}).toInt();
        } catch (const StoreError &) {
            t.indexos = 0;
        }
    }
    return EscombratsPerIndex * (t.indexos + 1);
}

// Whether the indexes of `taula` stand for the table in the reads of the transaction the caller is
// in. When they do not, the caller reads the table through no index, and that reading is counted
// towards the table's check.
bool indexosSencers(Database &db, const QString &taula)
{
    const QByteArray v = versions(db);
    if (v.isEmpty())
        return false;
    EstatIndexos::Taula &t = estatTaula(db, taula, v);
    if (t.sencers)
        return *t.sencers;
    ++t.escombrats;
    if (dinsEscriptura(db) || t.escombrats < escombratsPerComprovar(db, taula, t))
        return false;
    t.escombrats = 0;
    t.sencers = comprovarTaula(db, taula);
    return t.sencers.value_or(false);
}

QString deLaTaula(Database &db, const QString &taula)
{
    return indexosSencers(db, taula) ? QStringLiteral("[%1]").arg(taula) : QStringLiteral("[%1] not indexed").arg(taula);
}

}  // namespace

int comptarSenseIndex(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors)
{
    Transaction lectura(db, false);
    const int n = db.scalar(QStringLiteral("select count(*) from %1 where %2").arg(deLaTaula(db, taula), condicio), valors).toInt();
    lectura.commit();
    return n;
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
    Transaction lectura(db, false);
    QList<qint64> files;
    for (const QVariantList &r : db.rows(QStringLiteral("select rowid from %1 where %2 order by rowid").arg(deLaTaula(db, taula), condicio), valors))
        files << r.value(0).toLongLong();
    lectura.commit();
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
    Transaction lectura(db, false);
    QList<qint64> perIndex;
    for (const QVariantList &f : db.rows(QStringLiteral("select rowid from [%1] where %2").arg(taula, condicio), valors))
        perIndex << f.value(0).toLongLong();
    confirmarFiles(db, taula, condicio, valors, perIndex);
    lectura.commit();
    std::sort(perIndex.begin(), perIndex.end());
    return perIndex;
}

void confirmarFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors, QList<qint64> trobades)
{
    std::sort(trobades.begin(), trobades.end());
    if (filesSenseIndex(db, taula, condicio, valors) != trobades)
        throw jetError(jet::Damaged, db.path());
}

QString taulaSencera(Database &db, const QString &taula)
{
    return deLaTaula(db, taula);
}

bool confirmarIndexos(Database &db, const QString &taula)
{
    Transaction lectura(db, false);
    const QByteArray v = versions(db);
    const std::optional<bool> sencers = comprovarTaula(db, taula);
    if (!v.isEmpty() && sencers && !dinsEscriptura(db)) {
        EstatIndexos::Taula &t = estatTaula(db, taula, v);
        t.sencers = sencers;
        t.escombrats = 0;
    }
    lectura.commit();
    return sencers.value_or(false);
}

}  // namespace store
