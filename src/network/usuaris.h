#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>

namespace network {

// The computers that have a shared competition file open. Each networked workstation notes
// itself (computer name, login, time seen) in a small roster file beside the competition file at
// every tick of its network timers; a computer not seen for a while counts as gone. The times are
// the roster's own, not any one computer's clock (see anotarPresencia).
struct UsuariConnectat {
    QString ordinador;
    QString login;
    bool connectat = false;
};

// The roster file of a competition file: its full path followed by ".usuaris".
QString fitxerUsuaris(const QString &competicio);

// What stands at the roster's name. A roster this program can use is a database of its own tables
// with their columns and keys (Usuaris keyed by computer name and login, Processos, when there, a
// table keyed by process); any other file there is left as it is, and no roster is kept.
enum class EstatRoster {
    Cap,     // no file: the next note makes one
    Propi,   // a roster this program can use (or one of its own it rewrites, damaged)
    Alie,    // a file this program did not make
    Forma,   // a database of the roster's tables in another shape (a table without its columns or key, a view)
};
EstatRoster estatRoster(const QString &competicio);

// The clocks a note of presence reads.
struct RellotgesPresencia {
    // This computer's clock: only the first time of a roster started afresh.
    QDateTime paret = QDateTime::currentDateTimeUtc();
    // This process's monotonic clock, in milliseconds, and the process it belongs to (any text
    // that tells the process apart, made once per process): a note moves the roster's time on by
    // the time this clock saw pass since the previous note of the same process under the same
    // computer name and login, whichever process wrote their row since. An empty process never
    // moves it on.
    qint64 monotonic = 0;
    QString proces;
};

// The roster's own time, as a note wrote it: the roster it is measured on (an identity made with
// the roster: a roster deleted, emptied, made again or another file's has another) and its time
// then. An empty identity: no note was written.
struct HoraRoster {
    QString roster;
    QDateTime hora;
    bool valida() const { return !roster.isEmpty() && hora.isValid(); }
};

// The most a note moves the roster's time on, however long its process went without a note.
constexpr qint64 PasMaximRosterMs = 60 * 60 * 1000;

// Notes this computer (or the one named) as seen now, and drops the computers not seen for a day.
// The roster keeps its own time: a computer joins it at its newest time and each of its processes
// moves it on only by the time its own monotonic clock saw pass since that process's previous
// note (PasMaximRosterMs at the most), never by its clock, so a clock set a day ahead or behind,
// or set right while the program runs, drops nobody; two processes noting under one computer name
// and login each count their own time once, and each has a row of its own beside the computer's
// (processosConnectats). A row whose time cannot be read or lies outside the years a roster holds,
// or lies further ahead of this computer's clock than another computer's clock could plausibly be
// (three days: a damaged or hostile one, the roster is a file any computer on the share can write),
// is no time of the roster, and goes. A roster with no time takes the noting computer's clock as
// its first time and a new identity. A roster file that is not a sound database is rewritten (the
// answer is then true) when it is one the program made (empty, a database of the roster's tables
// alone, or a damaged database); a file of that name that is anything else is someone else's and
// stays (the answer is then false), and so do other failures (a roster busy on another computer).
// hora, when given, receives the roster and its time this note wrote (its newest time then), or
// none when no note was written.
bool anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login,
                     const RellotgesPresencia &rellotges = {}, HoraRoster *hora = nullptr);

// The roster, in order of first arrival: connected when seen within marge seconds of its newest
// note. A roster file of the program's that cannot be read is rewritten empty and *reiniciat set;
// someone else's file of that name stays.
// A row whose time is further ahead of this computer's clock (ara) than another computer's clock
// could plausibly be is no time of the roster: it neither moves the roster's newest note nor counts
// as seen.
QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, bool *reiniciat = nullptr,
                                       const QDateTime &ara = QDateTime::currentDateTimeUtc());

// The processes (by the identity each notes under, RellotgesPresencia::proces) the roster has seen
// within marge seconds of its newest note, on the roster's own time and identity, as llegirUsuaris
// reads it; none when the roster cannot be read. A process is judged by its own notes, whatever
// other process shares its computer name and login.
QSet<QString> processosConnectats(const QString &competicio, int marge, const QDateTime &ara = QDateTime::currentDateTimeUtc());

}  // namespace network
