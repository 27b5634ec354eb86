#include "network/usuaris.h"

#include <QFileInfo>
#include <QVariant>

#include "store/database.h"

namespace network {

namespace {

store::Database obrirRoster(const QString &competicio, bool crear)
{
    const QString path = fitxerUsuaris(competicio);
    if (!QFileInfo::exists(path)) {
        if (!crear)
            return store::Database();
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("Create table if not exists Usuaris (Ordinador TEXT, Login TEXT, Vist TEXT, "
                                  "primary key (Ordinador, Login))"));
        return db;
    }
    return store::Database::open(path);
}

}  // namespace

QString fitxerUsuaris(const QString &competicio)
{
    return competicio + QStringLiteral(".usuaris");
}

void anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login, const QDateTime &ara)
{
    try {
        store::Database db = obrirRoster(competicio, true);
        const QString vist = ara.toUTC().toString(Qt::ISODate);
        if (db.execute(QStringLiteral("Update Usuaris set Vist = ? where Ordinador = ? and Login = ?"), {vist, ordinador, login}) == 0)
            db.execute(QStringLiteral("Insert into Usuaris (Ordinador, Login, Vist) values (?, ?, ?)"), {ordinador, login, vist});
    } catch (...) {
    }
}

QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, const QDateTime &ara)
{
    QVector<UsuariConnectat> out;
    try {
        store::Database db = obrirRoster(competicio, false);
        if (!db.isOpen())
            return out;
        for (const QVariantList &f : db.rows(QStringLiteral("Select Ordinador, Login, Vist from Usuaris order by rowid"))) {
            UsuariConnectat u;
            u.ordinador = f.value(0).toString();
            u.login = f.value(1).toString();
            const QDateTime vist = QDateTime::fromString(f.value(2).toString(), Qt::ISODate);
            u.connectat = vist.isValid() && vist.secsTo(ara.toUTC()) <= marge;
            out << u;
        }
    } catch (...) {
    }
    return out;
}

}  // namespace network
