/*
 * Puts the registry tests' database into a known state and fills it with rows. A test restores
 * General.mdb, opens it, then passes the open connection to the insert helpers, which leave
 * unnamed columns to the table's defaults. Yes/no columns are written as -1 and 0.
 */
#include "registryfixture.h"

#include <QFile>

#include "common/paths.h"
#include "store/database.h"

namespace registrytest {

QString general()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

void restaurarGeneral()
{
    const QString target = common::Paths::programFolder() + QStringLiteral("/General.mdb");
    // QFile::copy refuses to overwrite, so the old file has to go first.
    QFile::remove(target);
    QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/General.mdb"), target);
    // The copy inherits the source's permissions; a read-only shipped file would otherwise give a
    // database the tests cannot write.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

namespace {

QVariantList flagsDe(const QString &flags)
{
    // The order must match the flag columns in gimnasta's insert. "Fem" gives 0, -1, 0, 0, 0, and
    // "RitFem" sets the first two.
    QVariantList v;
    for (const char *f : {"Rit", "Fem", "Mas", "Air", "Tra"})
        v << (flags.contains(QLatin1String(f)) ? -1 : 0);
    return v;
}

QVariant text(const QString &s)
{
    // Keeps an unset argument apart from an empty text: the default QString() becomes an invalid
    // variant.
    return s.isNull() ? QVariant() : QVariant(s);
}

}  // namespace

void gimnasta(store::Database &db, int codi, const QString &nom, const QString &club, const QString &flags)
{
    // Three values plus the five flags fill the eight placeholders.
    QVariantList p = {codi, nom, text(club)};
    p << flagsDe(flags);
    db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Club, Rit, Fem, Mas, Air, Tra) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               p);
}

void jutge(store::Database &db, int codi, const QString &nom, const QString &categoria)
{
    db.execute(QStringLiteral("insert into Jutges (licencia, Jutges, Categoria) values (?, ?, ?)"),
               {codi, nom, text(categoria)});
}

void entrenador(store::Database &db, int codi, const QString &nom, const QString &club)
{
    db.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, club) values (?, ?, ?)"),
               {codi, nom, text(club)});
}

void club(store::Database &db, int codi, const QString &nom, const QString &federacio, bool marcat)
{
    db.execute(QStringLiteral("insert into Club (licencia, Club, Federacio, selec) values (?, ?, ?, ?)"),
               {codi, nom, text(federacio), marcat ? -1 : 0});
}

void categoria(store::Database &db, const QString &nom, bool grup, bool marcada)
{
    db.execute(QStringLiteral("insert into Categoria (Categoria, Grup, Selec) values (?, ?, ?)"),
               {nom, grup ? -1 : 0, marcada ? -1 : 0});
}

void federacio(store::Database &db, const QString &nom, const QString &abre, const QString &ter, bool marcada)
{
    db.execute(QStringLiteral("insert into Federacio (Federacio, abre, Ter, selec) values (?, ?, ?, ?)"),
               {nom, text(abre), text(ter), marcada ? -1 : 0});
}

void categoriaJutge(store::Database &db, const QString &nom, bool marcada)
{
    db.execute(QStringLiteral("insert into CategoriaJut (CategoriaJut, Selec) values (?, ?)"), {nom, marcada ? -1 : 0});
}

QString consultaGeneral(const QString &sql, const QVariantList &p)
{
    // Uses a connection of its own, closed on return.
    store::Database db = store::Database::open(general());
    return db.scalar(sql, p).toString();
}

}  // namespace registrytest
