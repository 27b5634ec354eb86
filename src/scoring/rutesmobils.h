#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace store {
class Database;
}

namespace scoring {

// Where a judge's mark sent from a phone goes. The phones know the gymnasts by the bibs of the
// exercises last exported to the web service, and the service sends each record under the bib its
// judge used, again and again whenever every mark is asked for. A bib is a place, not a person: the
// competition file keeps, per competition on the service, which participant each bib the phones
// know meant on each apparatus (a route, naming her by her key, gim.IdGim), and which records were
// taken already and by which route. Nothing follows a bib change: a route finds her under whatever
// bib she holds when a record is taken (scoring::dorsalDeLaClau), leads nowhere while her key is
// gone (deleted, or withdrawn: her return brings her key, and the route leads to her again) and
// never to a newcomer on her freed bib. A record taken before goes by the route it took then; one
// not taken yet by the route in force for its bib and apparatus (the last export the service
// took, or the first record taken under that bib); a record whose participant is gone, or cannot be
// told, is left out.
//
// A re-export that gives a bib the phones knew to another participant cannot tell whose a record
// of that bib is for a while: the phones keep the earlier list during the export and until they
// fetch the new one. The window takes the marks owed before it sends the list; after the service
// has taken it, a record not taken yet under such a bib and apparatus, within DubteRutesMs of the
// confirmation, is left out and named, and noted with no route, so that no later fetch writes it
// either. Other bibs are not in doubt. The window is measured on a time the computers on the file
// share without comparing their clocks (the roster of connected computers keeps its own, moved on
// by each computer's elapsed time): the confirmation notes the roster (its identity) and its time
// then, a record is judged by the roster's time when it is taken, on that same roster only. Where
// no such time can be read, at the confirmation or when the record is taken, or the roster is
// another by then (deleted, emptied, made again, another file's), the route stays in doubt until
// the process taking the record has itself seen it in force for DubteRutesMs on its own monotonic
// clock: never ended early by a time of another base, and never longer than that.
//
// A record is noted with its value as the phone sent it, or a digest of fixed size for a value too
// long for any mark. The two tables are made on first use, and tables from before the key get it
// then (a route noted before follows the participant holding its bib then); a bib no route knows
// (a file from before them included) sends its record to the exercise under that bib now. A route
// to rows of the order of passage without a participant keeps their bib and no key.

// How long after a re-export's confirmation a bib it gave to another participant is in doubt.
constexpr qint64 DubteRutesMs = 2 * 60 * 1000;

// The time the routes' doubt is measured on, in milliseconds: the roster's own time, which the
// window passes; an engine used alone (0) takes this computer's clock, milliseconds since the
// epoch, UTC.
qint64 araRutesMobils();

// No shared time could be read: a confirmation made so, or a record taken so, leaves a route in
// doubt until the process taking the record has seen it in force for DubteRutesMs on its own
// monotonic clock.
constexpr qint64 SenseHoraRutes = -1;

// A time on the routes' time: milliseconds (0: this computer's clock now; SenseHoraRutes: none),
// and the time base they count on (the roster's identity; empty: this computer's clock, as an
// engine used alone takes it). A doubt is judged by a time only on the base it was noted on: a
// roster deleted, emptied, made again or another file's is another base.
struct HoraRutes {
    qint64 ms = 0;
    QString base;
    HoraRutes(qint64 ms = 0, QString base = {}) : ms(ms), base(std::move(base)) {}
};

// For a route in doubt whose end no shared time tells: whether this process has seen the route
// (its row) in force for DubteRutesMs on its own monotonic clock; the first question about a
// route starts its watch. Null: never.
using RutaVistaProu = std::function<bool(qint64 ruta)>;

// One record of the service's marks text, as the service tells it from the others.
struct RegistreMobil {
    qint64 id = 0;
    qint64 num = 0;  // the bib the judge's phone showed
    int aparell = 0;
    QString funcio;
    QString valor;
};

struct RutaMobil {
    enum Tipus {
        PelDorsal,    // no route knows the bib: the exercise under the record's bib now
        Participant,  // the participant the route follows, under her bib now
        Perduda,      // her participant is gone, or cannot be told: the record is left out
    };
    Tipus tipus = PelDorsal;
    qint64 dorsal = 0;     // the bib whose exercise takes the record (PelDorsal, Participant)
    qint64 clau = 0;       // the key of the participant the route follows; 0: none
    qint64 ruta = 0;       // the route's row; 0 when none is noted for the bib and apparatus yet
    bool presa = false;    // the record was taken before
    bool dita = false;     // the record was left out before, and named then
    bool taules = false;   // the file has the routes' tables
    bool dubte = false;    // left out: a re-export gave its bib to another participant a moment ago
};

// Whether the file has the routes' tables: read once per write transaction by a caller that takes
// many records in it (tables from before the participant's key get it then).
bool taulesRutesMobils(store::Database &db);

// The way of a record (read inside the caller's write transaction, with its write); taules: what
// taulesRutesMobils read in that transaction (or since, the caller noting a record); ara: the time
// it is taken on the routes' time (the roster's; SenseHoraRutes: none could be read; 0: this
// computer's clock now); vistaProu: for a route in doubt whose end that time cannot tell (none
// could be read, at the confirmation or now, or they are on different bases).
RutaMobil rutaRegistreMobil(store::Database &db, const QString &competicio, const RegistreMobil &r, bool taules,
                            const HoraRutes &ara = {}, const RutaVistaProu &vistaProu = {});

// Notes the record as taken by its way (inside the caller's write transaction, or in one of its
// own): a record without a route of its own gives its bib and apparatus one to where it goes now,
// in force from then on; a record left out is noted as named. A record taken before stays as it
// was noted. The file has the routes' tables afterwards. Throws store::StoreError when the file
// cannot be written.
void anotarRegistreMobil(store::Database &db, const QString &competicio, const RegistreMobil &r, const RutaMobil &ruta);

// The bibs of the competition's routes (every record taken was taken by a route of its own bib).
QVector<qint64> dorsalsRutesMobils(store::Database &db, const QString &competicio);

// The records noted as taken under a bib and apparatus as the phones showed them (inside the
// caller's write transaction: its index is made on first use).
int registresMobilsPresos(store::Database &db, const QString &competicio, qint64 num, int aparell);

// The records noted under a bib and apparatus, as keys to look a record up in (registreMobilEntre).
struct ClauPresa {
    qint64 id = 0;
    QString funcio;
    QString valor;
    friend bool operator==(const ClauPresa &a, const ClauPresa &b)
    {
        return a.id == b.id && a.funcio == b.funcio && a.valor == b.valor;
    }
    friend size_t qHash(const ClauPresa &c, size_t seed = 0) { return qHashMulti(seed, c.id, c.funcio, c.valor); }
};
using ClausPreses = QSet<ClauPresa>;
ClausPreses clausRegistresMobilsPresos(store::Database &db, const QString &competicio, qint64 num, int aparell);
bool registreMobilEntre(const ClausPreses &claus, const RegistreMobil &r);

// ---- Exports ---------------------------------------------------------------------------------

// An exercise whose records are being sent to the service: its bib and apparatus, the name and
// category its row had when it was read, and the key of the participant holding the bib then (0:
// none, only order of passage rows).
struct ExerciciExportat {
    qint64 num = 0;
    int aparell = 0;
    QVariant nom;
    QVariant categoria;
    qint64 clau = 0;
};

// Before the records go out: notes a route for each exercise sent, pending until the service takes
// them, to the participant whose row was read, by her key (rows without a participant by their
// bib, or to nobody, who cannot be told, when a participant holds the bib now or the rows no longer
// have the name and category read). An earlier export never confirmed is dropped. Returns the
// export's mark. Throws store::StoreError.
QString prepararRutesExportades(store::Database &db, const QString &competicio, const QVector<ExerciciExportat> &exercicis);

// The service took the export: its routes come into force in place of those of the same bibs and
// apparatus (a route the export sends again to the participant it already follows stays as it
// was); one that gives a bib to another participant than the phones knew is in doubt until
// DubteRutesMs after ara on its base (the routes' time, as rutaRegistreMobil takes it;
// SenseHoraRutes: none could be read, the route is in doubt until the process taking a record has
// seen it in force that long). Throws store::StoreError.
void confirmarRutesExportades(store::Database &db, const QString &competicio, const QString &exportacio,
                              const HoraRutes &ara = {});

// The routes of the competition in force noted in doubt (a doubt past its end stays noted until
// acabarDubtesRutesMobils), whose watch a window starts as soon as it sees them.
QVector<qint64> rutesMobilsEnDubte(store::Database &db, const QString &competicio);

// The doubts that are over go: those noted on the base of ara whose end it has reached, and the
// routes `vistes` (which a window watched in doubt for DubteRutesMs on its own clock). Once gone,
// no later roster or window keeps them in doubt again. Writes only when one goes; returns how many.
// Throws store::StoreError.
int acabarDubtesRutesMobils(store::Database &db, const QString &competicio, const HoraRutes &ara,
                            const QVector<qint64> &vistes);

// The competitions on the service whose routes lead to the participant of the key (any route, in
// force or kept for the records taken by it).
QStringList competicionsAmbRutesDeLaClau(store::Database &db, qint64 clau);

// Whether the competition has routes in force: the phones hold a list of it.
bool rutesMobilsEnVigor(store::Database &db, const QString &competicio);

// The export was not taken: its pending routes go.
void descartarRutesExportades(store::Database &db, const QString &exportacio);

// The competition is deleted from the service, which forgets its records (and may number new ones
// from the start again): its routes and the records taken go too.
void oblidarRutesMobils(store::Database &db, const QString &competicio);

// ---- Routes without a key (to order of passage rows without a participant) follow their bib
// (each inside the caller's write transaction; nothing happens on a file without routes; throws
// store::StoreError when the file cannot be written). A route with a key needs neither. -----------

// The rows of each bib in `nous` now stand under its new bib (old bib -> new bib, all at once).
void seguirRutesMobils(store::Database &db, const QHash<qint64, qint64> &nous);

// The rows of the bib are deleted: the routes to them lead nowhere now.
void perdreRutesMobilsDelDorsal(store::Database &db, qint64 dorsal);

}  // namespace scoring
