#include "network/usuaris.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include "store/database.h"
#include "store/storeerror.h"

namespace network {

namespace {

// A computer not seen for this long has left the roster.
constexpr qint64 UnDia = 24 * 60 * 60;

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

// Whether an error says the roster file itself is unusable (damaged, not a database, or without
// its table), rather than busy on another computer.
bool rosterMalmes(const store::StoreError &e)
{
    namespace jet = store::jet;
    const int n = e.number();
    return n == jet::Damaged || n == jet::UnrecognizedFormat || n == jet::MissingTable || n == jet::MissingItem;
}

// Replaces an unusable roster file by an empty one.
void reiniciarRoster(const QString &competicio)
{
    QFile::remove(fitxerUsuaris(competicio));
    obrirRoster(competicio, true);
}

}  // namespace

QString fitxerUsuaris(const QString &competicio)
{
    return competicio + QStringLiteral(".usuaris");
}

bool anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login, const QDateTime &ara)
{
    const auto anotar = [&] {
        store::Database db = obrirRoster(competicio, true);
        const QString vist = ara.toUTC().toString(Qt::ISODate);
        store::Transaction t(db);
        if (db.execute(QStringLiteral("Update Usuaris set Vist = ? where Ordinador = ? and Login = ?"), {vist, ordinador, login}) == 0)
            db.execute(QStringLiteral("Insert into Usuaris (Ordinador, Login, Vist) values (?, ?, ?)"), {ordinador, login, vist});
        // The times are UTC in one ISO form, so text order is time order.
        db.execute(QStringLiteral("Delete from Usuaris where Vist < ? or Vist is null"),
                   {ara.toUTC().addSecs(-UnDia).toString(Qt::ISODate)});
        t.commit();
    };
    try {
        anotar();
    } catch (const store::StoreError &e) {
        if (!rosterMalmes(e))
            return false;
        try {
            reiniciarRoster(competicio);
            anotar();
        } catch (...) {
        }
        return true;
    } catch (...) {
    }
    return false;
}

QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, const QDateTime &ara, bool *reiniciat)
{
    QVector<UsuariConnectat> out;
    if (reiniciat)
        *reiniciat = false;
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
    } catch (const store::StoreError &e) {
        out.clear();
        if (rosterMalmes(e)) {
            try {
                reiniciarRoster(competicio);
                if (reiniciat)
                    *reiniciat = true;
            } catch (...) {
            }
        }
    } catch (...) {
        out.clear();
    }
    return out;
}

}  // namespace network
