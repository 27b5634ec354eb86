#include "network/usuaris.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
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
                                  "Roster TEXT, Proces TEXT, Monotonic INTEGER, primary key (Ordinador, Login))"));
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

bool anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login,
                     const RellotgesPresencia &rellotges, HoraRoster *hora)
{
    if (hora)
        *hora = HoraRoster();
    const auto anotar = [&] {
        store::Database db = obrirRoster(competicio, true);
        for (const auto &[columna, tipus] : {std::pair{"Rellotge", "TEXT"}, std::pair{"Roster", "TEXT"},
                                             std::pair{"Proces", "TEXT"}, std::pair{"Monotonic", "INTEGER"}})
            if (!db.hasColumn(QStringLiteral("Usuaris"), QLatin1String(columna)))
                db.addColumn(QStringLiteral("Usuaris"), QLatin1String(columna), QLatin1String(tipus));
        store::Transaction t(db);
        // The roster keeps its own time, so that no computer's clock decides who has gone: a
        // computer joins at the roster's newest time and moves it on by the time its own
        // monotonic clock saw pass since its last note, in the same process. A clock a day ahead
        // or behind the others, or set right meanwhile, then neither drops them nor looks a day
        // old itself. Only a roster with no note at all starts at this computer's clock, under a
        // new identity: a time measured on the roster before is not measured on this one.
        const QDateTime darrer = QDateTime::fromString(
            db.scalar(QStringLiteral("Select max(Vist) from Usuaris")).toString(), Qt::ISODate);
        QString roster = db.scalar(QStringLiteral("Select Roster from Usuaris where Roster is not null and Roster <> '' "
                                                  "order by Vist desc limit 1"))
                             .toString();
        if (roster.isEmpty() || !darrer.isValid())
            roster = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QList<QVariantList> propi = db.rows(
            QStringLiteral("Select Vist, Proces, Monotonic from Usuaris where Ordinador = ? and Login = ?"), {ordinador, login});
        QDateTime vist = darrer.isValid() ? darrer : rellotges.paret.toUTC();
        if (!propi.isEmpty() && !rellotges.proces.isEmpty() && propi.first().value(1).toString() == rellotges.proces) {
            const QDateTime abans = QDateTime::fromString(propi.first().value(0).toString(), Qt::ISODate);
            bool llegible = false;
            const qint64 monotonicAbans = propi.first().value(2).toLongLong(&llegible);
            if (abans.isValid() && llegible)
                vist = std::max(vist, abans.addMSecs(std::clamp<qint64>(rellotges.monotonic - monotonicAbans, 0,
                                                                        PasMaximRosterMs)));
        }
        // The times are UTC in one ISO form, so text order is time order; to the millisecond, so
        // that notes closer than a second apart lose none of the time passed.
        const QString text = vist.toString(Qt::ISODateWithMs);
        const QVariantList valors{text, rellotges.paret.toUTC().toString(Qt::ISODate), roster, rellotges.proces,
                                  rellotges.monotonic, ordinador, login};
        if (db.execute(QStringLiteral("Update Usuaris set Vist = ?, Rellotge = ?, Roster = ?, Proces = ?, Monotonic = ? "
                                      "where Ordinador = ? and Login = ?"),
                       valors) == 0)
            db.execute(QStringLiteral("Insert into Usuaris (Vist, Rellotge, Roster, Proces, Monotonic, Ordinador, Login) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       valors);
        db.execute(QStringLiteral("Update Usuaris set Roster = ? where Roster is not ?"), {roster, roster});
        db.execute(QStringLiteral("Delete from Usuaris where Vist < ? or Vist is null"),
                   {vist.addSecs(-UnDia).toString(Qt::ISODateWithMs)});
        t.commit();
        if (hora)
            *hora = HoraRoster{roster, QDateTime::fromString(text, Qt::ISODate)};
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
