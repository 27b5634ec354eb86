/*
 * Keeps the contest chosen for each category in the Concurs table and lists the contest names
 * found in the registry database. Control carries the state between calls: opening sets it to 1
 * for the categories in use and back to 0 where the row has a name, choosing a contest by number
 * sets 0, and clearing a row sets 1. Closing reads those marks to decide what to ask, so it relies
 * on opening having refreshed them. The functions that look for a row before writing it do both
 * inside one transaction.
 */
#include "ranking/concurs.h"

#include "store/database.h"
#include "store/escripturaexacta.h"

namespace ranking {

QStringList nomsConcursRegistre(store::Database &general, bool alfabetic)
{
    QStringList out;
    try {
        // The stored order carries meaning: obrirConcursos takes the name at position k - 1 as
        // that of contest number k, so only the rowid order suits it.
        for (const QVariantList &f : general.rows(alfabetic ? QStringLiteral("select Concurs from Concurs order by Concurs")
                                                            : QStringLiteral("select Concurs from Concurs order by rowid")))
            out << f.value(0).toString();
    } catch (const store::StoreError &) {
        out.clear();
    }
    return out;
}

QVector<FilaConcurs> llegirConcursos(store::Database &db)
{
    QVector<FilaConcurs> out;
    for (const QVariantList &f :
         db.rows(QStringLiteral("select Categoria, NomConcurs, Concurs, Opti, Control from Concurs order by Categoria"))) {
        FilaConcurs r;
        r.categoria = f.value(0).toString();
        r.nomConcurs = f.value(1).toString();
        r.concurs = f.value(2);
        r.opti = f.value(3);
        r.control = f.value(4);
        out << r;
    }
    return out;
}

namespace {

bool teFilaConcurs(store::Database &db, const QString &categoria)
{
    return db.scalar(QStringLiteral("select count(*) from Concurs where Categoria = ?"), {categoria}).toLongLong() > 0;
}

}  // namespace

bool triarConcurs(store::Database &db, const QString &categoria, const QString &nom, int numero)
{
    store::Transaction tx(db);
    // The check runs inside the transaction that writes, so the answer still holds when the update
    // is executed.
    if (!teFilaConcurs(db, categoria))
        return false;
    // Number 5 stores Opti 1 and number 3 stores Opti 2. A number outside the range, such as 0,
    // changes only the name and leaves Concurs, Opti and Control as they were.
    if (numero >= 1 && numero <= 5)
        db.execute(QStringLiteral("update Concurs set NomConcurs = ?, Concurs = ?, Opti = ?, Control = 0 where Categoria = ?"),
                   {nom, numero, numero == 5 ? 1 : 2, categoria});
    else
        db.execute(QStringLiteral("update Concurs set NomConcurs = ? where Categoria = ?"), {nom, categoria});
    tx.commit();
    return true;
}

QStringList netejarConcursos(store::Database &db, const QStringList &categories)
{
    QStringList sense;
    store::Transaction tx(db);
    for (const QString &categoria : categories) {
        if (!teFilaConcurs(db, categoria)) {
            // A category without a row is reported and does not stop the work: the others are
            // still cleared and committed together.
            sense << categoria;
            continue;
        }
        db.execute(QStringLiteral("update Concurs set NomConcurs = '', Concurs = NULL, Opti = NULL, Control = 1 "
                                  "where Categoria = ?"),
                   {categoria});
    }
    tx.commit();
    return sense;
}

void obrirConcursos(store::Database &db, const QStringList &noms)
{
    db.beginTransaction();
    try {
        // The categories in use are read from gim itself unless its indexes were found whole: a
        // category an index lost would lose its contest row below.
        const QList<QVariantList> categories = db.rows(
            QStringLiteral("select Categoria from %1 where Categoria <> '' group by Categoria order by Categoria")
                .arg(store::taulaSencera(db, QStringLiteral("gim"))));
        // The rows marked here survive the delete below, which takes those with Control 0 or Null.
        // A new row needs the mark too, because the insert fills in only Categoria.
        for (const QVariantList &c : categories) {
            const QVariant cat = c.value(0);
            if (db.scalar(QStringLiteral("select count(*) from Concurs where Categoria = ?"), {cat}).toInt() == 0)
                db.execute(QStringLiteral("insert into Concurs (Categoria) values (?)"), {cat});
            db.execute(QStringLiteral("update Concurs set Control = 1 where Categoria = ?"), {cat});
        }
        // With two names, rows numbered 1 and 2 are renamed and a row numbered 3 keeps its name.
        // The test for null is needed because a comparison with Null is not true in SQL, so a
        // numbered row without a name would be skipped.
        for (int k = 1; k <= noms.size(); ++k)
            db.execute(QStringLiteral("update Concurs set NomConcurs = ? where Concurs = ? and "
                                      "(NomConcurs is null or NomConcurs <> ?)"),
                       {noms.at(k - 1), k, noms.at(k - 1)});
        // The delete has to come before the next update: that one gives Control 0 to the named
        // rows, which the delete would then remove.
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
    // Null names are not counted either, since the comparison is not true for them.
    if (db.scalar(QStringLiteral("select count(*) from Concurs where NomConcurs <> ''")).toInt() == 0) {
        db.execute(QStringLiteral("update Concurs set Control = 0"));
        t.opcio = TancamentConcurs::ConcursI;
        return t;
    }
    for (const QVariantList &r : db.rows(QStringLiteral("select Categoria from Concurs where Control = 1 order by Categoria")))
        t.senseConcurs << r.value(0).toString();
    // Control keeps its marks when the question is asked, so calling this again finds the same
    // categories.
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
    // With no name left, a later call of tancarConcursos ends in ConcursI.
    db.execute(QStringLiteral("update Concurs set NomConcurs = ''"));
}

}  // namespace ranking
