/*
 * Lists a club's individual gymnasts, stores which of them are left out of the team, and blanks
 * the team columns of those left out. The lists run inside a read of their own, while
 * gravarExclusions and netejarExclosos each write in one transaction. netejarExclosos goes by the
 * NoEquip flag in the file, so exclusions must be stored before it can clear their rows.
 */
#include "teams/exclusio.h"

#include <QVariant>

#include "store/database.h"
#include "store/escripturaexacta.h"

namespace teams {

QStringList clubsExclusio(store::Database &db)
{
    QStringList out;
    store::Query q = db.query(
        QStringLiteral("select club from gim where isnull(club) = false and Conjunt = false group by club order by club"));
    while (q.next())
        out << q.text(0);
    return out;
}

// The club's lists read gim itself unless its indexes were found whole: a gymnast a category index
// lost would be missing from them, and could not be excluded.
QStringList categoriesClub(store::Database &db, const QString &club)
{
    QStringList out;
    // Spans both the choice of source by taulaSencera and the query on it, so the two see the same
    // state of the file. The inner block destroys the query before the commit.
    store::Transaction lectura(db, false);
    {
        store::Query q = db.query(QStringLiteral("select categoria from %1 where club = ? and Conjunt = false group by categoria order by categoria")
                                      .arg(store::taulaSencera(db, QStringLiteral("gim"))),
                                  {club});
        while (q.next())
            out << q.text(0);
    }
    lectura.commit();
    return out;
}

QList<GimnastaExclusio> gimnastesClub(store::Database &db, const QString &club, const QString &categoria)
{
    QList<GimnastaExclusio> out;
    store::Transaction lectura(db, false);
    {
        const QString gim = store::taulaSencera(db, QStringLiteral("gim"));
        // The table name has to go into the text, as a placeholder stands for a value; club and
        // category are bound.
        store::Query q = categoria.isEmpty()
            ? db.query(QStringLiteral("select IdGim, Dorsal, Cognoms, Categoria, NoEquip from %1 where club = ? and "
                                      "Conjunt = false order by categoria, cognoms, Dorsal").arg(gim),
                       {club})
            : db.query(QStringLiteral("select IdGim, Dorsal, Cognoms, Categoria, NoEquip from %1 where club = ? and "
                                      "categoria = ? and Conjunt = false order by cognoms, Dorsal").arg(gim),
                       {club, categoria});
        while (q.next()) {
            GimnastaExclusio g;
            g.clau = q.value(0).toLongLong();
            g.dorsal = q.value(1);
            g.cognoms = q.text(2);
            g.categoria = q.text(3);
            // A Null flag reads as not excluded, as it also does in gravarExclusions.
            g.noEquip = !q.value(4).isNull() && q.value(4).toLongLong() != 0;
            out << g;
        }
    }
    lectura.commit();
    return out;
}

ResultatExclusions gravarExclusions(store::Database &db, const QList<MarcaExclusio> &marques)
{
    ResultatExclusions r;
    store::Transaction tx(db);
    for (const MarcaExclusio &m : marques) {
        if (m.carregada == m.ara)
            continue;
        // Her row by her key, as the table itself holds it: a key index that lost her entry, or
        // leads it to another gymnast's row, is the damaged file, never her gone nor another
        // excluded in her place.
        const QList<qint64> seva = m.clau == 0 ? QList<qint64>()
                                               : store::filesConfirmades(db, QStringLiteral("gim"), QStringLiteral("IdGim = ? and Conjunt = false"), {m.clau});
        // Key 0 is not looked up and lands here with an empty list, counted as gone like a key
        // without exactly one individual row.
        if (seva.size() != 1) {
            ++r.desaparegudes;
            continue;
        }
        // The flag as it stands now, read under the write transaction: if someone else has already
        // set it to the wanted state, nothing is written and canviat is left alone.
        const QVariant v = db.scalar(QStringLiteral("select NoEquip from gim where rowid = ?"), {seva.first()});
        if ((!v.isNull() && v.toLongLong() != 0) == m.ara)
            continue;
        db.execute(QStringLiteral("update gim set NoEquip = ? where rowid = ?"), {m.ara, seva.first()});
        r.canviat = true;
    }
    tx.commit();
    return r;
}

void netejarExclosos(store::Database &db)
{
    static const char *const columnes[] = {"EquipCor", "EquipAro", "EquipPil", "EquipMas", "EquipCin",
                                           "EquipMan", "EquipTot", "PenEquip", "EquipTotal", "ClasMillor"};
    store::Transaction tx(db);
    // A column name cannot be bound as a value, so there is one statement per name, taken from the
    // fixed list above.
    for (const char *c : columnes)
        db.execute(QStringLiteral("update gim set [%1] = null where NoEquip = true").arg(QLatin1String(c)));
    tx.commit();
}

}  // namespace teams
