#include "teams/exclusio.h"

#include <QVariant>

#include "store/database.h"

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

QStringList categoriesClub(store::Database &db, const QString &club)
{
    QStringList out;
    store::Query q = db.query(
        QStringLiteral("select categoria from gim where club = ? and Conjunt = false group by categoria order by categoria"),
        {club});
    while (q.next())
        out << q.text(0);
    return out;
}

QList<GimnastaExclusio> gimnastesClub(store::Database &db, const QString &club, const QString &categoria)
{
    QList<GimnastaExclusio> out;
    store::Query q = categoria.isEmpty()
        ? db.query(QStringLiteral("select IdGim, Dorsal, Cognoms, Categoria, NoEquip from gim where club = ? and "
                                  "Conjunt = false order by categoria, cognoms, Dorsal"),
                   {club})
        : db.query(QStringLiteral("select IdGim, Dorsal, Cognoms, Categoria, NoEquip from gim where club = ? and "
                                  "categoria = ? and Conjunt = false order by cognoms, Dorsal"),
                   {club, categoria});
    while (q.next()) {
        GimnastaExclusio g;
        g.clau = q.value(0).toLongLong();
        g.dorsal = q.value(1);
        g.cognoms = q.text(2);
        g.categoria = q.text(3);
        g.noEquip = !q.value(4).isNull() && q.value(4).toLongLong() != 0;
        out << g;
    }
    return out;
}

ResultatExclusions gravarExclusions(store::Database &db, const QList<MarcaExclusio> &marques)
{
    ResultatExclusions r;
    store::Transaction tx(db);
    for (const MarcaExclusio &m : marques) {
        if (m.carregada == m.ara)
            continue;
        const QList<QVariantList> ara =
            db.rows(QStringLiteral("select NoEquip from gim where IdGim = ? and Conjunt = false"), {m.clau});
        if (m.clau == 0 || ara.size() != 1) {
            ++r.desaparegudes;
            continue;
        }
        const QVariant v = ara.first().value(0);
        if ((!v.isNull() && v.toLongLong() != 0) == m.ara)
            continue;
        db.execute(QStringLiteral("update gim set NoEquip = ? where IdGim = ?"), {m.ara, m.clau});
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
    for (const char *c : columnes)
        db.execute(QStringLiteral("update gim set [%1] = null where NoEquip = true").arg(QLatin1String(c)));
    tx.commit();
}

}  // namespace teams
