#include "ranking/concurs.h"

#include "store/database.h"

namespace ranking {

void obrirConcursos(store::Database &db, const QStringList &noms)
{
    db.beginTransaction();
    try {
        const QList<QVariantList> categories = db.rows(
            QStringLiteral("select Categoria from gim where Categoria <> '' group by Categoria order by Categoria"));
        for (const QVariantList &c : categories) {
            const QVariant cat = c.value(0);
            if (db.scalar(QStringLiteral("select count(*) from Concurs where Categoria = ?"), {cat}).toInt() == 0)
                db.execute(QStringLiteral("insert into Concurs (Categoria) values (?)"), {cat});
            db.execute(QStringLiteral("update Concurs set Control = 1 where Categoria = ?"), {cat});
        }
        for (int k = 1; k <= noms.size(); ++k)
            db.execute(QStringLiteral("update Concurs set NomConcurs = ? where Concurs = ? and "
                                      "(NomConcurs is null or NomConcurs <> ?)"),
                       {noms.at(k - 1), k, noms.at(k - 1)});
        db.execute(QStringLiteral("delete from Concurs where Control = 0 or Control is null"));
        db.execute(QStringLiteral("update Concurs set Control = 0 where NomConcurs <> ''"));
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

TancamentConcurs tancarConcursos(store::Database &db)
{
    TancamentConcurs t;
    if (db.scalar(QStringLiteral("select count(*) from Concurs where NomConcurs <> ''")).toInt() == 0) {
        db.execute(QStringLiteral("update Concurs set Control = 0"));
        t.opcio = TancamentConcurs::ConcursI;
        return t;
    }
    for (const QVariantList &r : db.rows(QStringLiteral("select Categoria from Concurs where Control = 1 order by Categoria")))
        t.senseConcurs << r.value(0).toString();
    if (!t.senseConcurs.isEmpty()) {
        t.opcio = TancamentConcurs::Preguntar;
        return t;
    }
    db.execute(QStringLiteral("update Concurs set Control = 0"));
    t.opcio = TancamentConcurs::PerCategoria;
    return t;
}

void renunciarConcursos(store::Database &db)
{
    db.execute(QStringLiteral("update Concurs set Control = 0"));
    db.execute(QStringLiteral("update Concurs set NomConcurs = ''"));
}

}  // namespace ranking
