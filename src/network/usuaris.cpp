#include "network/usuaris.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>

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
        db.execute(QStringLiteral("Create table if not exists Usuaris (Ordinador TEXT, Login TEXT, Vist TEXT, Rellotge TEXT, "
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

// Whether the unusable file at the roster's name is a roster the program made: empty (made and
// stopped before its table), or a database holding no table but the roster's, or one that cannot
// be read. Any other file of that name is someone else's.
bool rosterPropi(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    if (info.size() == 0)
        return true;
    if (!store::isSqliteFile(path))
        return false;
    try {
        store::Database db = store::Database::openReadOnly(path);
        for (const QString &t : db.tableNames())
            if (t.compare(QLatin1String("Usuaris"), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    } catch (const store::StoreError &e) {
        return rosterMalmes(e);
    }
}

// Replaces an unusable roster file by an empty one, when it is one the program made; throws the
// error that made it unusable otherwise (the file stays as it is).
void reiniciarRoster(const QString &competicio, const store::StoreError &causa)
{
    if (!rosterPropi(fitxerUsuaris(competicio)))
        throw causa;
    QFile::remove(fitxerUsuaris(competicio));
    obrirRoster(competicio, true);
}

}  // namespace

QString fitxerUsuaris(const QString &competicio)
{
    return competicio + QStringLiteral(".usuaris");
}

bool anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login, const QDateTime &ara,
                     QDateTime *hora)
{
    if (hora)
        *hora = QDateTime();
    const auto anotar = [&] {
        store::Database db = obrirRoster(competicio, true);
        if (!db.hasColumn(QStringLiteral("Usuaris"), QStringLiteral("Rellotge")))
            db.addColumn(QStringLiteral("Usuaris"), QStringLiteral("Rellotge"), QStringLiteral("TEXT"));
        store::Transaction t(db);
        // The roster keeps its own time, so that no computer's clock decides who has gone: a
        // computer joins at the roster's newest time and moves it on by the time its own clock
        // saw pass since its last note. A clock a day ahead or behind the others then neither
        // drops them nor looks a day old itself.
        const QDateTime rellotge = ara.toUTC();
        const QDateTime darrer = QDateTime::fromString(
            db.scalar(QStringLiteral("Select max(Vist) from Usuaris")).toString(), Qt::ISODate);
        const QList<QVariantList> propi = db.rows(
            QStringLiteral("Select Vist, Rellotge from Usuaris where Ordinador = ? and Login = ?"), {ordinador, login});
        QDateTime vist = darrer.isValid() ? darrer : rellotge;
        if (!propi.isEmpty()) {
            const QDateTime abans = QDateTime::fromString(propi.first().value(0).toString(), Qt::ISODate);
            const QDateTime rellotgeAbans = QDateTime::fromString(propi.first().value(1).toString(), Qt::ISODate);
            if (abans.isValid() && rellotgeAbans.isValid())
                vist = std::max(vist, abans.addSecs(std::max<qint64>(0, rellotgeAbans.secsTo(rellotge))));
        }
        // The times are UTC in one ISO form, so text order is time order.
        const QVariantList valors{vist.toString(Qt::ISODate), rellotge.toString(Qt::ISODate), ordinador, login};
        if (db.execute(QStringLiteral("Update Usuaris set Vist = ?, Rellotge = ? where Ordinador = ? and Login = ?"), valors) == 0)
            db.execute(QStringLiteral("Insert into Usuaris (Vist, Rellotge, Ordinador, Login) values (?, ?, ?, ?)"), valors);
        db.execute(QStringLiteral("Delete from Usuaris where Vist < ? or Vist is null"),
                   {vist.addSecs(-UnDia).toString(Qt::ISODate)});
        t.commit();
        if (hora)
            *hora = QDateTime::fromString(vist.toString(Qt::ISODate), Qt::ISODate);
    };
    try {
        anotar();
    } catch (const store::StoreError &e) {
        if (!rosterMalmes(e))
            return false;
        try {
            reiniciarRoster(competicio, e);
            anotar();
        } catch (...) {
            // Someone else's file at the roster's name: no roster is kept.
            return rosterPropi(fitxerUsuaris(competicio));
        }
        return true;
    } catch (...) {
    }
    return false;
}

QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, bool *reiniciat)
{
    QVector<UsuariConnectat> out;
    if (reiniciat)
        *reiniciat = false;
    try {
        store::Database db = obrirRoster(competicio, false);
        if (!db.isOpen())
            return out;
        // Seen lately by the roster's own time (its newest note), as the notes are made.
        const QList<QVariantList> files = db.rows(QStringLiteral("Select Ordinador, Login, Vist from Usuaris order by rowid"));
        QDateTime darrer;
        for (const QVariantList &f : files) {
            const QDateTime vist = QDateTime::fromString(f.value(2).toString(), Qt::ISODate);
            if (vist.isValid() && (!darrer.isValid() || vist > darrer))
                darrer = vist;
        }
        for (const QVariantList &f : files) {
            UsuariConnectat u;
            u.ordinador = f.value(0).toString();
            u.login = f.value(1).toString();
            const QDateTime vist = QDateTime::fromString(f.value(2).toString(), Qt::ISODate);
            u.connectat = vist.isValid() && vist.secsTo(darrer) <= marge;
            out << u;
        }
    } catch (const store::StoreError &e) {
        out.clear();
        if (rosterMalmes(e)) {
            try {
                reiniciarRoster(competicio, e);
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
