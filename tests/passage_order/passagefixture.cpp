/*
 * Builds competition databases for tests by copying a template file and inserting rows through the
 * caller's store::Database. Gymnasts go into gim first, because afegirRot copies their name, club,
 * category and Conjunt flag into each Rot row. treureClauRot rebuilds Rot without its last UNIQUE
 * clause, keeping the rows already there.
 */
#include "passagefixture.h"

#include <QFile>
#include <stdexcept>

#include "store/groupapparatus.h"
#include "store/database.h"
#include "support/fixture.h"

namespace passagefixture {

void crearCompeticio(const QString &path)
{
    // QFile::copy refuses to overwrite, so a file left at this path would make the copy fail.
    QFile::remove(path);
    if (!QFile::copy(testsupport::templatePath(), path))
        throw std::runtime_error("template copy failed");
    // The copy inherits the template's permissions, so owner write access is set explicitly for
    // the inserts that follow.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void afegirGim(store::Database &db, int dorsal, const QString &cognoms, const QString &categoria, bool conjunt,
               const QString &club, const QString &grup)
{
    // An empty grup is stored as NULL rather than as an empty string.
    db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Grup, Conjunt) values (?, ?, ?, ?, ?, ?)"),
               {dorsal, cognoms, categoria, club, grup.isEmpty() ? QVariant() : QVariant(grup), conjunt});
}

void afegirCategoria(store::Database &db, const QString &categoria, const QString &individuals, const QString &conjunts)
{
    QStringList cols{QStringLiteral("Categoria")};
    QVariantList vals{categoria};
    // Each argument is a set of apparatus digits: individuals "13" stores "1" in the individual
    // columns of 1 and 3 and NULL in the other four. Listed conjunts digits store "0" instead.
    for (int x = 1; x <= 6; ++x) {
        const QString d = QString::number(x);
        cols << store::desIndividualColumn(x) << store::desColumn(x);
        vals << (individuals.contains(d) ? QVariant(QStringLiteral("1")) : QVariant())
             << (conjunts.contains(d) ? QVariant(QStringLiteral("0")) : QVariant());
    }
    QStringList marks;
    for (int i = 0; i < vals.size(); ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("insert into AparellsConjunts (%1) values (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               vals);
}

void afegirRot(store::Database &db, int num, int aparell, int subdivisio, int rotacio, int ordrePas, const QVariant &total)
{
    const QList<QVariantList> g = db.rows(QStringLiteral("select Cognoms, Club, Categoria, Conjunt from gim where Dorsal = ?"), {num});
    // A dorsal with no gim row still gets a Rot row, with this fixed name, empty club and
    // category, and Conjunt false.
    const QVariantList v = g.isEmpty() ? QVariantList{QStringLiteral("Sense fitxa"), QString(), QString(), 0} : g.first();
    // Control follows total: NULL gives 0, while a numeric score, even zero, gives 1.
    db.execute(QStringLiteral("insert into Rot (Num, Aparell, Subdivisio, Rotacio, OrdrePas, Nom, Club, Categoria, Conjunt, "
                              "Total, Control) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {num, aparell, subdivisio, rotacio, ordrePas, v.value(0), v.value(1), v.value(2), v.value(3).toInt() != 0,
                total, total.isNull() ? 0 : 1});
}

void treureClauRot(store::Database &db)
{
    // SQLite's ALTER TABLE cannot drop a UNIQUE table constraint, so the table is recreated from
    // its stored CREATE statement.
    QString sql = db.scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = 'Rot'")).toString();
    const int clau = sql.lastIndexOf(QStringLiteral("UNIQUE"));
    if (clau < 0)
        return;
    // Cuts from the comma before the last UNIQUE to the end, then closes the statement again:
    // "Control INTEGER, UNIQUE (Num, Aparell))" becomes "Control INTEGER" plus the closing
    // parenthesis.
    sql = sql.left(sql.lastIndexOf(QLatin1Char(','), clau)) + QStringLiteral("\n)");
    // sqlite_master keeps the table name quoted as it was written, hence the three spellings.
    sql.replace(QStringLiteral("CREATE TABLE [Rot]"), QStringLiteral("CREATE TABLE [RotNova]"));
    sql.replace(QStringLiteral("CREATE TABLE \"Rot\""), QStringLiteral("CREATE TABLE [RotNova]"));
    sql.replace(QStringLiteral("CREATE TABLE Rot"), QStringLiteral("CREATE TABLE [RotNova]"));
    db.execute(sql);
    // select * matches by position, which works because both tables share the same column order.
    db.execute(QStringLiteral("insert into RotNova select * from Rot"));
    db.execute(QStringLiteral("drop table Rot"));
    db.execute(QStringLiteral("alter table RotNova rename to Rot"));
}

}  // namespace passagefixture
