#include "network/usuaris.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"

namespace network {

namespace {

// A computer not seen for this long has left the roster.
constexpr qint64 UnDia = 24 * 60 * 60;

// The times a roster holds, in milliseconds since the epoch (UTC): far inside what the roster's
// text form and its arithmetic (an hour on, a day back) keep whole. A time outside them is damaged
// or someone else's, and no time of the roster.
constexpr qint64 HoraMinimaRoster = 0;                        // 1970-01-01
constexpr qint64 HoraMaximaRoster = 221'845'392'000'000;      // 9000-01-01

// A roster row's time: UTC ISO text within the roster's years; none otherwise (unreadable, out of
// range, or another kind of value).
std::optional<qint64> horaDelRoster(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    const qint64 ms = t.toMSecsSinceEpoch();
    if (ms < HoraMinimaRoster || ms > HoraMaximaRoster)
        return std::nullopt;
    return ms;
}

// How far ahead of this computer's clock another computer's clock could plausibly be, and so the
// roster's time (which started from some computer's clock and moves on as time passes): a row
// further ahead was written by no clock the roster's computers keep, and is no time of the roster.
constexpr qint64 DiferenciaRellotgesMs = 3 * UnDia * 1000;

// The latest roster time a row may hold, read on a computer whose clock says ara.
qint64 horaMaximaCreible(const QDateTime &ara)
{
    const qint64 rellotge = std::clamp(ara.isValid() ? ara.toMSecsSinceEpoch() : HoraMaximaRoster, HoraMinimaRoster, HoraMaximaRoster);
    return std::min(HoraMaximaRoster, rellotge + DiferenciaRellotgesMs);
}

// A roster row's time, when it is one the roster can hold and no later than maxima.
std::optional<qint64> horaCreible(const QVariant &v, qint64 maxima)
{
    std::optional<qint64> h = horaDelRoster(v);
    if (h && *h > maxima)
        h.reset();
    return h;
}

QString textDeLaHora(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// How far a process's monotonic clock moved from abans to ara, as a note counts it: none backwards,
// PasMaximRosterMs at the most (whatever the two values, no arithmetic overflows).
qint64 pasDelRellotge(qint64 abans, qint64 ara)
{
    if (ara <= abans)
        return 0;
    // The difference of two 64-bit values in order fits an unsigned one.
    const quint64 pas = quint64(ara) - quint64(abans);
    return pas > quint64(PasMaximRosterMs) ? PasMaximRosterMs : qint64(pas);
}

// A process's last note in a roster under a computer name and login: the roster's identity, the
// time it wrote and its monotonic clock then. Kept by the process itself, so that every process
// moves the time on by its own elapsed time once, whichever other process shares its computer name
// and login (and wrote their row last).
struct NotaDelProces {
    QString roster;
    qint64 vist = 0;
    qint64 monotonic = 0;
};

QMutex s_notesMutex;
QHash<QString, NotaDelProces> s_notesDelsProcessos;

QString clauDelProces(const QString &competicio, const QString &ordinador, const QString &login, const QString &proces)
{
    return competicio + QLatin1Char('\n') + ordinador + QLatin1Char('\n') + login + QLatin1Char('\n') + proces;
}

// Each process noting in the roster, by the identity it notes under, with its computer and the
// roster's time and identity it last noted: two processes of one computer name and login (two
// windows of a computer, two computers imaged alike) share a row of Usuaris, never one of these.
void crearTaulaProcessos(store::Database &db)
{
    db.execute(QStringLiteral("Create table if not exists Processos (Proces TEXT NOT NULL PRIMARY KEY, Ordinador TEXT, "
                              "Login TEXT, Vist TEXT, Roster TEXT)"));
}

// The roster's tables have another shape than this program gives them: it is not written, nor
// read as a roster.
struct RosterDAltraForma {};

// Whether the roster's tables have the shape this program gives them: Usuaris a table keyed by
// computer name and login, with its time; Processos, when there, a table keyed by process alone,
// with the process's computer, time and roster. The columns later versions added to Usuaris are
// added by the notes themselves. A table that would refuse the rows the notes write is of another
// shape too: a column beyond its key that must hold a value and has none to take by default (the
// notes never name it), a check, another key (a unique index), a trigger, or no rowid.
bool formaDeRoster(store::Database &db)
{
    const auto tipus = [&db](const char *taula) {
        return db.scalar(QStringLiteral("Select type from sqlite_master where lower(name) = lower(?)"), {QLatin1String(taula)})
            .toString();
    };
    // Each column (in lower case) and its place in the key (0: none); none at all when the table
    // would refuse a row the notes write.
    const auto columnes = [&db](const char *taula) {
        QHash<QString, int> out;
        for (const QVariantList &r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(taula)))) {
            const QString perDefecte = r.value(4).toString().trimmed();
            if (r.value(3).toInt() != 0 && r.value(5).toInt() == 0 &&
                (r.value(4).isNull() || perDefecte.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0))
                return QHash<QString, int>();
            out.insert(r.value(1).toString().toLower(), r.value(5).toInt());
        }
        for (const QVariantList &r : db.rows(QStringLiteral("PRAGMA index_list(%1)").arg(QLatin1String(taula))))
            if (r.value(2).toInt() != 0 && r.value(3).toString() != QLatin1String("pk"))
                return QHash<QString, int>();
        const QString sql =
            db.scalar(QStringLiteral("Select sql from sqlite_master where type = 'table' and lower(name) = lower(?)"), {QLatin1String(taula)})
                .toString();
        // A check, or rows without the rowid the notes read them by.
        static const QRegularExpression refusa(QStringLiteral("\\bcheck\\s*\\(|\\bwithout\\s+rowid\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (sql.contains(refusa) ||
            db.scalar(QStringLiteral("Select count(*) from sqlite_master where type = 'trigger' and lower(tbl_name) = lower(?)"),
                      {QLatin1String(taula)})
                    .toInt() > 0)
            return QHash<QString, int>();
        return out;
    };
    const auto clau = [](const QHash<QString, int> &c) {
        return std::count_if(c.cbegin(), c.cend(), [](int k) { return k > 0; });
    };
    if (tipus("Usuaris") != QLatin1String("table"))
        return false;
    const QHash<QString, int> u = columnes("Usuaris");
    if (u.value(QStringLiteral("ordinador")) != 1 || u.value(QStringLiteral("login")) != 2 || clau(u) != 2 ||
        !u.contains(QStringLiteral("vist")))
        return false;
    const QString p = tipus("Processos");
    if (p.isEmpty())
        return true;
    if (p != QLatin1String("table"))
        return false;
    const QHash<QString, int> pr = columnes("Processos");
    if (pr.value(QStringLiteral("proces")) != 1 || clau(pr) != 1)
        return false;
    for (const char *c : {"ordinador", "login", "vist", "roster"})
        if (!pr.contains(QLatin1String(c)))
            return false;
    return true;
}

store::Database obrirRoster(const QString &competicio, bool crear)
{
    const QString path = fitxerUsuaris(competicio);
    if (!QFileInfo::exists(path)) {
        if (!crear)
            return store::Database();
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("Create table if not exists Usuaris (Ordinador TEXT, Login TEXT, Vist TEXT, Rellotge TEXT, "
                                  "Roster TEXT, Proces TEXT, Monotonic INTEGER, primary key (Ordinador, Login))"));
        crearTaulaProcessos(db);
        return db;
    }
    store::Database db = store::Database::open(path);
    if (!formaDeRoster(db))
        throw RosterDAltraForma();
    return db;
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
// stopped before its table), or a database holding no table but the roster's two, or one that cannot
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
            if (t.compare(QLatin1String("Usuaris"), Qt::CaseInsensitive) != 0 &&
                t.compare(QLatin1String("Processos"), Qt::CaseInsensitive) != 0)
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

EstatRoster estatRoster(const QString &competicio)
{
    const QString path = fitxerUsuaris(competicio);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return EstatRoster::Cap;
    try {
        obrirRoster(competicio, false);
        return EstatRoster::Propi;
    } catch (const RosterDAltraForma &) {
        return rosterPropi(path) ? EstatRoster::Forma : EstatRoster::Alie;
    } catch (const store::StoreError &e) {
        // Damaged: rewritten by the next note when it is the program's.
        if (rosterMalmes(e))
            return rosterPropi(path) ? EstatRoster::Propi : EstatRoster::Alie;
        return EstatRoster::Propi;
    } catch (...) {
        return EstatRoster::Alie;
    }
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
        crearTaulaProcessos(db);
        const qint64 maxima = horaMaximaCreible(rellotges.paret);
        // The roster keeps its own time, so that no computer's clock decides who has gone: a
        // computer joins at the roster's newest time and each process moves it on by the time its
        // own monotonic clock saw pass since its previous note. A clock a day ahead or behind the
        // others, or set right meanwhile, then neither drops them nor looks a day old itself. Only
        // a roster with no time at all starts at this computer's clock, under a new identity: a
        // time measured on the roster before is not measured on this one. A row whose time cannot
        // be read, or is outside the roster's years, or further ahead of this computer's clock than
        // another computer's clock could be, is no time of the roster: it goes.
        std::optional<qint64> darrer, ambIdentitat;
        QString roster;
        QVariantList malmeses;
        QList<std::pair<QVariant, qint64>> vistes;
        for (const QVariantList &f : db.rows(QStringLiteral("Select rowid, Vist, Roster from Usuaris"))) {
            const std::optional<qint64> vist = horaCreible(f.value(1), maxima);
            if (!vist) {
                malmeses << f.value(0);
                continue;
            }
            vistes << std::pair{f.value(0), *vist};
            if (!darrer || *vist > *darrer)
                darrer = vist;
            // The identity of the newest row that has one.
            const QString identitat = f.value(2).typeId() == QMetaType::QString ? f.value(2).toString() : QString();
            if (!identitat.isEmpty() && (!ambIdentitat || *vist > *ambIdentitat)) {
                ambIdentitat = vist;
                roster = identitat;
            }
        }
        if (roster.isEmpty() || !darrer)
            roster = QUuid::createUuid().toString(QUuid::WithoutBraces);
        qint64 vist = darrer ? *darrer
                             : std::clamp(rellotges.paret.toMSecsSinceEpoch(), HoraMinimaRoster, HoraMaximaRoster);
        const QString clau = clauDelProces(competicio, ordinador, login, rellotges.proces);
        {
            const QMutexLocker lock(&s_notesMutex);
            const auto propia = s_notesDelsProcessos.constFind(clau);
            if (!rellotges.proces.isEmpty() && propia != s_notesDelsProcessos.cend() && propia->roster == roster)
                vist = std::max(vist, std::min(propia->vist + pasDelRellotge(propia->monotonic, rellotges.monotonic),
                                               HoraMaximaRoster));
        }
        // The times are UTC in one ISO form; to the millisecond, so that notes closer than a
        // second apart lose none of the time passed.
        const QString text = textDeLaHora(vist);
        const QVariantList valors{text, rellotges.paret.toUTC().toString(Qt::ISODate), roster, rellotges.proces,
                                  rellotges.monotonic, ordinador, login};
        // The computer's own row, found by its key in the table itself and by the key's index alike,
        // and written by its rowid: an index that lost the row's entry would give the computer a
        // second row, and one whose entry leads to another row would move another computer's time.
        // Either is a damaged roster, rewritten as one.
        const QList<qint64> propia = store::filesConfirmades(db, QStringLiteral("Usuaris"), QStringLiteral("Ordinador = ? and Login = ?"),
                                                             {ordinador, login});
        if (propia.size() > 1)
            throw store::jetError(store::jet::Damaged, db.path());
        if (propia.isEmpty())
            db.execute(QStringLiteral("Insert into Usuaris (Vist, Rellotge, Roster, Proces, Monotonic, Ordinador, Login) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       valors);
        else
            db.execute(QStringLiteral("Update Usuaris set Vist = ?, Rellotge = ?, Roster = ?, Proces = ?, Monotonic = ? where rowid = ?"),
                       valors.mid(0, 5) + QVariantList{propia.first()});
        db.execute(QStringLiteral("Update Usuaris set Roster = ? where Roster is not ?"), {roster, roster});
        for (const auto &[fila, abans] : std::as_const(vistes))
            if (abans < vist - UnDia * 1000)
                malmeses << fila;
        for (const QVariant &fila : std::as_const(malmeses))
            db.execute(QStringLiteral("Delete from Usuaris where rowid = ? and not (Ordinador is ? and Login is ?)"),
                       {fila, ordinador, login});
        // The process's own row, at the same time; a process's row measured on another roster, or
        // whose time is no roster time, or not seen for a day, goes.
        // (Found as the computer's row is: a replace through a damaged index would delete another
        // process's row, or leave this one twice.)
        if (!rellotges.proces.isEmpty()) {
            const QList<qint64> delProces =
                store::filesConfirmades(db, QStringLiteral("Processos"), QStringLiteral("Proces = ?"), {rellotges.proces});
            if (delProces.size() > 1)
                throw store::jetError(store::jet::Damaged, db.path());
            if (delProces.isEmpty())
                db.execute(QStringLiteral("Insert into Processos (Proces, Ordinador, Login, Vist, Roster) values (?, ?, ?, ?, ?)"),
                           {rellotges.proces, ordinador, login, text, roster});
            else
                db.execute(QStringLiteral("Update Processos set Ordinador = ?, Login = ?, Vist = ?, Roster = ? where rowid = ?"),
                           {ordinador, login, text, roster, delProces.first()});
        }
        for (const QVariantList &f : db.rows(QStringLiteral("Select rowid, Vist, Roster from Processos"))) {
            const std::optional<qint64> abans = horaCreible(f.value(1), maxima);
            if (!abans || *abans < vist - UnDia * 1000 || f.value(2).typeId() != QMetaType::QString || f.value(2).toString() != roster)
                db.execute(QStringLiteral("Delete from Processos where rowid = ?"), {f.value(0)});
        }
        t.commit();
        {
            const QMutexLocker lock(&s_notesMutex);
            if (!rellotges.proces.isEmpty())
                s_notesDelsProcessos.insert(clau, NotaDelProces{roster, vist, rellotges.monotonic});
        }
        if (hora)
            *hora = HoraRoster{roster, QDateTime::fromMSecsSinceEpoch(vist, Qt::UTC)};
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

namespace {

// The roster's newest time and identity as a reading on a computer whose clock says ara finds them
// (rows whose time is no roster time left out); none when no row has a time.
struct TempsRoster {
    std::optional<qint64> darrer;
    QString identitat;
    qint64 maxima = HoraMaximaRoster;
};

TempsRoster tempsRoster(store::Database &db, const QDateTime &ara)
{
    TempsRoster r;
    r.maxima = horaMaximaCreible(ara);
    std::optional<qint64> ambIdentitat;
    for (const QVariantList &f : db.rows(QStringLiteral("Select Vist, Roster from Usuaris"))) {
        const std::optional<qint64> vist = horaCreible(f.value(0), r.maxima);
        if (!vist)
            continue;
        if (!r.darrer || *vist > *r.darrer)
            r.darrer = vist;
        const QString identitat = f.value(1).typeId() == QMetaType::QString ? f.value(1).toString() : QString();
        if (!identitat.isEmpty() && (!ambIdentitat || *vist > *ambIdentitat)) {
            ambIdentitat = vist;
            r.identitat = identitat;
        }
    }
    return r;
}

}  // namespace

QSet<QString> processosConnectats(const QString &competicio, int marge, const QDateTime &ara)
{
    QSet<QString> out;
    try {
        store::Database db = obrirRoster(competicio, false);
        if (!db.isOpen() || !db.hasTable(QStringLiteral("Processos")))
            return out;
        const TempsRoster temps = tempsRoster(db, ara);
        if (!temps.darrer || temps.identitat.isEmpty())
            return out;
        for (const QVariantList &f : db.rows(QStringLiteral("Select Proces, Vist, Roster from Processos"))) {
            const std::optional<qint64> vist = horaCreible(f.value(1), temps.maxima);
            if (vist && f.value(2).typeId() == QMetaType::QString && f.value(2).toString() == temps.identitat &&
                (*temps.darrer - *vist) / 1000 <= marge && f.value(0).typeId() == QMetaType::QString)
                out.insert(f.value(0).toString());
        }
    } catch (...) {
        out.clear();
    }
    return out;
}

QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, bool *reiniciat, const QDateTime &ara)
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
        const qint64 maxima = horaMaximaCreible(ara);
        std::optional<qint64> darrer;
        for (const QVariantList &f : files)
            if (const std::optional<qint64> vist = horaCreible(f.value(2), maxima); vist && (!darrer || *vist > *darrer))
                darrer = vist;
        for (const QVariantList &f : files) {
            UsuariConnectat u;
            u.ordinador = f.value(0).toString();
            u.login = f.value(1).toString();
            const std::optional<qint64> vist = horaCreible(f.value(2), maxima);
            u.connectat = vist && (*darrer - *vist) / 1000 <= marge;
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
