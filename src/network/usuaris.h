#pragma once

#include <QDateTime>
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

// Notes this computer (or the one named) as seen now, and drops the computers not seen for a day.
// ara is this computer's clock, which only measures the time passed since its last note: a
// computer joins the roster at its newest time and moves it on by that much, so a clock set a day
// ahead or behind the others drops nobody. A roster file that is not a sound database is rewritten
// (the answer is then true) when it is one the program made (empty, a database of the roster's
// table alone, or a damaged database); a file of that name that is anything else is someone
// else's and stays (the answer is then false), and so do other failures (a roster busy on another
// computer). hora, when given, receives the roster's own time this note wrote (its newest time
// then: a time base shared by the computers on the file that never compares their clocks), or an
// invalid time when no note was written.
bool anotarPresencia(const QString &competicio, const QString &ordinador, const QString &login,
                     const QDateTime &ara = QDateTime::currentDateTimeUtc(), QDateTime *hora = nullptr);

// The roster, in order of first arrival: connected when seen within marge seconds of its newest
// note. A roster file of the program's that cannot be read is rewritten empty and *reiniciat set;
// someone else's file of that name stays.
QVector<UsuariConnectat> llegirUsuaris(const QString &competicio, int marge, bool *reiniciat = nullptr);

}  // namespace network
