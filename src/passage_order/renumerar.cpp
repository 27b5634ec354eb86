#include "passage_order/renumerar.h"

#include "common/apparatus.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace passage_order {

namespace {

// Renumbers 1 ... n in the order given, writing only the rows out of sequence. The rows are read
// from the table itself unless its indexes were found whole: an order index that lost an entry or
// leads one to another row would leave a row out or number one twice.
int renumerar(store::Database &db, const QString &ordre)
{
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("select rowid, OrdrePas from %1 order by %2").arg(store::taulaSencera(db, QStringLiteral("Rot")), ordre));
    int n = 0, escrites = 0;
    for (const QVariantList &r : rows) {
        ++n;
        if (r.value(1).isNull() || r.value(1).toInt() != n) {
            db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {n, r.value(0)});
            ++escrites;
        }
    }
    return escrites;
}

}  // namespace

int RecalcularOrdredePas(store::Database &db)
{
    store::Transaction tx(db);
    const int n = renumerar(db, QStringLiteral("OrdrePas, rowid"));
    tx.commit();
    return n;
}

}  // namespace passage_order
