/*
 * Reads and writes the team rows that hang from a club's code. Callers hold either that code or
 * the club's row id; in the second case the code is looked up inside the same transaction as the
 * insert. Edits of an existing team go by its row id, so they still reach it after its club code
 * has changed.
 */
#include "registry/equips.h"

#include <QStringList>

#include "common/messages.h"
#include "store/canvis.h"
#include "store/database.h"

namespace registry {

QList<Equip> equipsDeClub(store::Database &db, qint32 codi)
{
    QList<Equip> equips;
    // The comparison with '' also drops null names, and rowid settles the order of equal ones.
    store::Query q = db.query(
        QStringLiteral("select rowid, Id, Prefe, Equip from Equips where Equip <> '' and Id = ? order by Equip, rowid"),
        {codi});
    while (q.next()) {
        Equip e;
        e.rowid = q.value(0).toLongLong();
        e.id = q.value(1).toInt();
        // Kept as the raw variant so that predefinitDemanaPregunta can tell a null flag from a
        // stored 0.
        e.prefe = q.value(2);
        e.nom = q.text(3);
        equips << e;
    }
    return equips;
}

qint64 afegirEquip(store::Database &db, qint32 codi, const QString &nom)
{
    // Trimming serves only this test: a name with outer spaces is stored with them.
    if (nom.trimmed().isEmpty())
        return -1;
    db.execute(QStringLiteral("insert into Equips (Id, Prefe, Equip) values (?, 0, ?)"), {codi, nom});
    return db.lastInsertRowId();
}

qint32 codiDelClub(store::Database &db, qint64 rowidClub)
{
    return db.scalar(QStringLiteral("select licencia from Club where rowid = ?"), {rowidClub}).toInt();
}

qint64 rowidDelClub(store::Database &db, qint32 codi)
{
    if (codi == 0)
        return -1;
    // Two rows are enough to tell a unique code from a shared one.
    const QList<QVariantList> files = db.rows(QStringLiteral("select rowid from Club where licencia = ? limit 2"), {codi});
    return files.size() == 1 ? files.first().value(0).toLongLong() : -1;
}

qint64 afegirEquipAlClub(store::Database &db, qint64 rowidClub, const QString &nom)
{
    if (nom.trimmed().isEmpty())
        return -1;
    store::Transaction tx(db);
    const qint32 codi = codiDelClub(db, rowidClub);
    if (codi == 0)
        return -2;
    const qint64 id = afegirEquip(db, codi, nom);
    tx.commit();
    return id;
}

CanviNomEquip canviarNomEquip(store::Database &db, const Equip &carregat, const QString &nom)
{
    if (nom.trimmed().isEmpty())
        return CanviNomEquip::Refusat;
    // Only SenseRegistre means the team is gone; any other outcome counts as Fet.
    const store::Escriptura e = store::escriureCanvis(db, QStringLiteral("Equips"), QStringLiteral("rowid = ?"), {carregat.rowid},
                                                      store::campsEditats({QStringLiteral("Equip")}, {carregat.nom}, {nom}));
    return e == store::Escriptura::SenseRegistre ? CanviNomEquip::Esborrat : CanviNomEquip::Fet;
}

void esborrarEquips(store::Database &db, const QList<qint64> &rowids)
{
    store::Transaction tx(db);
    // A row id that matches nothing deletes nothing and the loop goes on.
    for (qint64 id : rowids)
        db.execute(QStringLiteral("delete from Equips where rowid = ?"), {id});
    tx.commit();
}

bool predefinitDemanaPregunta(const QVariant &prefe)
{
    return !prefe.isNull() && prefe.toString().trimmed() == QLatin1String("0");
}

bool ferPredefinit(store::Database &db, qint64 rowid)
{
    store::Transaction tx(db);
    // Clearing must come first, or it would wipe the flag set next. For a missing team the
    // subquery is null and matches no row, the second update counts 0, and the function leaves
    // before the commit.
    db.execute(QStringLiteral("update Equips set Prefe = 0 where Id = (select Id from Equips where rowid = ?)"), {rowid});
    if (db.execute(QStringLiteral("update Equips set Prefe = -1 where rowid = ?"), {rowid}) == 0)
        return false;
    tx.commit();
    return true;
}

bool treurePredefinit(store::Database &db, qint64 rowid)
{
    return db.execute(QStringLiteral("update Equips set Prefe = 0 where rowid = ?"), {rowid}) > 0;
}

QString preguntaEsborrarEquips(int idioma, const QStringList &noms)
{
    const QString inici = common::MissatgeOr(252, idioma, QString()) + QLatin1Char(' ');
    if (noms.size() == 1)
        return inici + noms.first().toUpper() + common::finalPregunta(idioma);
    return inici + QString::number(noms.size()) + QLatin1Char(' ')
           + common::MissatgeOr(353, idioma, QString()).toLower() + common::finalPregunta(idioma);
}

}  // namespace registry
