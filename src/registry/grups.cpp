#include "registry/grups.h"

#include <QSet>

#include "store/database.h"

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
    store::Query q = db.query(
        QStringLiteral("select Categoria from Categoria where Grup=0 and Rit=true and Categoria <> ? order by Categoria"),
        {textCap});
    while (q.next()) {
        const QString c = q.text(0);
        bool es = false;
        for (const QString &m : membres)
            es = es || m.compare(c, Qt::CaseInsensitive) == 0;
        if (!es)
            e << ElementGrup{c, false};
    }
    return e;
}

bool desarGrup(store::Database &db, const QString &grup, const QStringList &membres)
{
    store::Transaction tx(db);
    db.execute(QStringLiteral("delete from CategoriaGrup where Grup = ? and Rit=true"), {grup});
    for (const QString &m : membres)
        db.execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values (?, ?, -1)"), {grup, m});
    if (membres.isEmpty())
        db.execute(QStringLiteral("update Categoria set Grup = 0 where Categoria = ? and Rit=true"), {grup});
    tx.commit();
    return !membres.isEmpty();
}

void desferGrup(store::Database &db, const QString &grup)
{
    db.execute(QStringLiteral("update Categoria set Grup = 0 where Categoria = ? and Rit=true"), {grup});
}

}  // namespace registry
