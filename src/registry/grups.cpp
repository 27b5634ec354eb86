/*
 * Lists, saves and dissolves category groups, whose members are CategoriaGrup rows tied to the
 * group by name. A save compares the members first loaded with those now ticked and writes the
 * difference, then asks the file whether the group still has members. Names are compared in memory
 * with store::jetCompare rather than QString equality.
 */
#include "registry/grups.h"

#include <QSet>

#include "store/database.h"
#include "store/jetfunctions.h"

namespace registry {

QList<ElementGrup> elementsGrup(store::Database &db, const QString &grup, const QString &textCap)
{
    QList<ElementGrup> e;
    QStringList membres;
    {
        store::Query q = db.query(
            QStringLiteral("select Categoria from CategoriaGrup where Grup = ? and Rit=true order by Categoria"), {grup});
        while (q.next()) {
            membres << q.text(0);
            e << ElementGrup{q.text(0), true};
        }
    }
    // Non-group categories can include ones already listed as members, so the loop drops those and
    // a name does not appear twice.
    store::Query q = db.query(
        QStringLiteral("select Categoria from Categoria where Grup=0 and Rit=true and Categoria <> ? order by Categoria"),
        {textCap});
    while (q.next()) {
        const QString c = q.text(0);
        bool es = false;
        for (const QString &m : membres)
            es = es || store::jetCompare(m, c) == 0;
        if (!es)
            e << ElementGrup{c, false};
    }
    return e;
}

namespace {

bool esA(const QStringList &llista, const QString &categoria)
{
    for (const QString &c : llista)
        if (store::jetCompare(c, categoria) == 0)
            return true;
    return false;
}

}  // namespace

DesatGrup desarGrup(store::Database &db, const QString &grup, const QStringList &carregats, const QStringList &membres)
{
    store::Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*) from Categoria where Categoria = ? and Rit=true"), {grup}).toLongLong() == 0)
        return DesatGrup::SenseGrup;
    for (const QString &c : carregats)
        if (!esA(membres, c))
            db.execute(QStringLiteral("delete from CategoriaGrup where Grup = ? and Categoria = ? and Rit=true"), {grup, c});
    // With carregats {A, B} and membres {B, C}, A is deleted, B is left alone and C is inserted
    // unless the file already holds it, which avoids a duplicate row.
    for (const QString &m : membres)
        if (!esA(carregats, m) &&
            db.scalar(QStringLiteral("select count(*) from CategoriaGrup where Grup = ? and Categoria = ? and Rit=true"), {grup, m})
                    .toLongLong() == 0)
            db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values (?, ?, -1)"), {grup, m});
    // Counted in the file and not from membres, since rows added elsewhere may keep the group
    // alive even when nothing is ticked here.
    const bool buit =
        db.scalar(QStringLiteral("select count(*) from CategoriaGrup where Grup = ? and Rit=true"), {grup}).toLongLong() == 0;
    if (buit)
        db.execute(QStringLiteral("update Categoria set Grup = 0 where Categoria = ? and Rit=true"), {grup});
    tx.commit();
    return buit ? DesatGrup::SenseMembres : DesatGrup::Grup;
}

void desferGrup(store::Database &db, const QString &grup)
{
    // Check and update form one statement, so no member can slip in between them.
    db.execute(QStringLiteral("update Categoria set Grup = 0 where Categoria = ? and Rit=true and "
                              "not exists (select * from CategoriaGrup where Grup = ? and Rit=true)"),
               {grup, grup});
}

}  // namespace registry
