#include "passage_order/renumerar.h"

#include "common/apparatus.h"
#include "store/database.h"

namespace passage_order {

namespace {

// Renumbers 1 ... n in the order given, writing only the rows out of sequence.
int renumerar(store::Database &db, const QString &ordre)
{
    const QList<QVariantList> rows = db.rows(QStringLiteral("select rowid, OrdrePas from Rot order by ") + ordre);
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

int aparellDEntrada(const QString &entrada, bool conjunt, int idioma)
{
    const QString mans = common::apparatusName(6, idioma);
    QString nom = entrada;
    if (conjunt) {
        nom = entrada.mid(2);
        // Free hands may be followed by more text: the part before the first blank at or after the
        // eighth character.
        bool esMans = nom == mans;
        if (!esMans) {
            const int blanc = nom.indexOf(QLatin1Char(' '), 7);
            esMans = blanc >= 0 && nom.left(blanc) == mans;
        }
        if (esMans)
            return 6;
        const int blanc = nom.indexOf(QLatin1Char(' '));
        if (blanc >= 0)
            nom = nom.left(blanc);
    }
    for (int x = 1; x <= 6; ++x) {
        if (common::apparatusName(x, idioma) == nom)
            return x;
    }
    return 0;
}

void situarParticipant(store::Database &db, const OpcionsSituar &o)
{
    if (o.aparells.isEmpty())
        return;
    store::Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {o.num}).toInt() > 0) {
        db.execute(QStringLiteral("delete from Rot where Num = ?"), {o.num});
        renumerar(db, QStringLiteral("Subdivisio, OrdrePas, rowid"));
    }

    // The placing reader: every row in (subdivision, order) order, read once.
    QList<QVariantList> rows =
        db.rows(QStringLiteral("select rowid, Num, OrdrePas from Rot order by Subdivisio, OrdrePas, rowid"));
    int lector = -1;
    int n = 0;
    if (!rows.isEmpty()) {
        n = rows.last().value(2).toInt();
        if (o.referencia != 0) {
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i).value(1).toInt() == o.referencia) {
                    lector = i;
                    break;
                }
            }
        }
    }

    const QString inserir = QStringLiteral(
        "insert into Rot (Rotacio, Nom, Categoria, Club, Institucio, Num, Aparell, OrdrePas, Conjunt, Subdivisio) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int aparell = 0;
    for (int k = 0; k < o.aparells.size(); ++k) {
        if (o.aparells.at(k) >= 1 && o.aparells.at(k) <= 6)
            aparell = o.aparells.at(k);
        int posicio;
        const bool ambReferencia = lector >= 0 && lector < rows.size();
        if (ambReferencia)
            posicio = rows.at(lector).value(2).toInt() + (o.despres ? 1 : 0);
        else
            posicio = n + 1;
        db.execute(inserir, {QString::number(k + 1), o.nom, o.categoria, o.club, o.institucio, o.num, aparell, posicio,
                             o.conjunt, o.subdivisio});
        if (ambReferencia) {
            // The rows that follow move down; the reader stops on the reference's next row.
            if (o.despres)
                ++lector;
            int seguent = posicio;
            bool primera = true;
            while (lector < rows.size()) {
                const QVariantList &r = rows.at(lector);
                db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {++seguent, r.value(0)});
                const bool esReferencia = r.value(1).toInt() == o.referencia;
                if (esReferencia && !primera)
                    break;
                primera = false;
                ++lector;
            }
            // The reader rests on the reference's row of the next rotation: its new number is read
            // from the database, since the rows above it moved.
            if (lector < rows.size()) {
                rows[lector][2] = db.scalar(QStringLiteral("select OrdrePas from Rot where rowid = ?"), {rows.at(lector).value(0)});
            }
        }
        n = posicio;
    }
    tx.commit();
}

}  // namespace passage_order
