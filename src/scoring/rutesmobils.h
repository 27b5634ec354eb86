#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <utility>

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
// The program cannot tell whether two addresses are one service, nor whether a service numbering
// from 1 again is the one it took a record from, and it never guesses a gymnast: a record that is
// in every field one taken before (from this address, another, or by an earlier version that noted
// no service) is that record only while the route in force for its bib leads to the participant it
// went to; when it leads to another, the record cannot be told, is stored on neither, and is named
// once with its value (noted under its own address as left out).
//
// A re-export that gives a bib the phones knew to another participant cannot tell whose a record
// of that bib is for a while: the phones keep the earlier list during the export and until they
// fetch the new one, and a record given then may come with any later poll, however late (none
// made meanwhile: the window inactive, the computer paused; the service unreachable; another
// computer's poll sent it and failed). The window takes the marks owed before it sends the list;
// once the service has taken it, such a bib and apparatus is in doubt, noted in the file: a record
// not taken yet under it is left out and named, and noted with no route, so that no later fetch
// writes it either. Other bibs are not in doubt. A doubt is not judged by any time a record is
// taken at: it ends only when a window ends it (acabarDubtesRutesMobils), once it has seen the
// route in doubt for DubteRutesMs on its own monotonic clock and then taken whole a fetch of every
// mark asked for after that: every record given under the earlier list is then noted, whichever
// computer's poll the service counted it sent to. No clock of another computer, nor the time of
// the roster of connected computers, can shorten a doubt; a window that starts watching late (one
// opened since, or another computer) only makes it longer.
//
// A record is noted with its value as the phone sent it, or a digest of fixed size for a value too
// long for any mark. The two tables are made on first use, and tables from before the key get it
// then (a route noted before follows the participant holding its bib then); a bib no route knows
// (a file from before them included) sends its record to the exercise under that bib now. A route
// to rows of the order of passage without a participant keeps their bib and no key.

// How long a window watches a route in doubt before a fetch of every mark may end it: the phones
// have fetched the new list by then.
constexpr qint64 DubteRutesMs = 2 * 60 * 1000;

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
    bool altra = false;    // taken: noted from another address of the service, or by an earlier version
    bool dita = false;     // the record was left out before, and named then
    bool taules = false;   // the file has the routes' tables
    bool dubte = false;    // left out: a re-export gave its bib to another participant, and the doubt is not over (or
                           // was not when the record was taken)
};

// Whether the file has the routes' tables: read once per write transaction by a caller that takes
// many records in it (tables from before the participant's key get it then).
bool taulesRutesMobils(store::Database &db);

// The way of a record (read inside the caller's write transaction, with its write); taules: what
// taulesRutesMobils read in that transaction (or since, the caller noting a record). servei: the
// address of the service polled, which gave the record (a new service numbers its records afresh).
RutaMobil rutaRegistreMobil(store::Database &db, const QString &competicio, const QString &servei, const RegistreMobil &r,
                            bool taules);

// Notes the record as taken by its way (inside the caller's write transaction, or in one of its
// own): a record without a route of its own gives its bib and apparatus one to where it goes now,
// in force from then on; a record left out is noted as named. A record taken before stays as it
// was noted. The file has the routes' tables afterwards. Throws store::StoreError when the file
// cannot be written.
void anotarRegistreMobil(store::Database &db, const QString &competicio, const QString &servei, const RegistreMobil &r,
                         const RutaMobil &ruta);

// The bibs of the competition's routes (every record taken was taken by a route of its own bib).
QVector<qint64> dorsalsRutesMobils(store::Database &db, const QString &competicio);

// The records a service (by its address) was noted as giving under a bib and apparatus as the
// phones showed them (inside the caller's write transaction: its index is made on first use): a new
// service numbers its records afresh and gives its own; the notes of an earlier version, which
// named no service, count for none. A caller naming no service counts every record.
int registresMobilsPresos(store::Database &db, const QString &competicio, const QString &servei, qint64 num, int aparell);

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
// Those a record of the service may be (its own, and the notes that named no service).
ClausPreses clausRegistresMobilsPresos(store::Database &db, const QString &competicio, const QString &servei, qint64 num, int aparell);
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
// was, with the records taken by it); one that gives a bib to another participant than the phones
// knew is in doubt until a window ends it, and so is one the export sends again to the participant
// it follows whose bib this service's phones knew for another (the list it was last given, changed
// since by another service's exports). Each route notes the service whose export made it, and the
// list a service was last given stays known while a later export to it has not replaced it: a
// record of a service whose list leads its bib to another participant than the route in force
// cannot be told. Every doubt of the competition in force, new or made by
// an earlier export, is then noted with this export's mark and the service address (servei: the
// address of the requests, as urlServeiWeb makes it) that took it: the doubt concerns the phones
// of the service the list goes to now, is watched afresh, and only whole passes of that service
// (serveiCanonic) end it. Throws store::StoreError.
void confirmarRutesExportades(store::Database &db, const QString &competicio, const QString &exportacio,
                              const QString &servei = QString());

// A service address (as urlServeiWeb makes it) in one form however it was written: scheme and host
// in lower case, the scheme's default port, a final dot of the host and trailing slashes left
// out. Two names of one host (its IP and its name, two names of one computer) stay two: a doubt
// noted under one is renewed under the other by the next confirmed export there.
QString serveiCanonic(const QString &servei);

// A route in doubt, as a window watches it: the route and the doubt's own mark (a route's Id may
// be given again, to another route and doubt; a doubt's mark never is).
struct DubteRuta {
    qint64 ruta = 0;
    QString marca;
    friend bool operator==(const DubteRuta &, const DubteRuta &) = default;
};

// The routes of the competition in force noted in doubt that a pass polling the service address
// `servei` can end (those its export was confirmed by, and those an earlier version noted without
// one), whose watch a window starts as soon as it sees them. Any value noted as the doubt (an
// earlier version's time, a damaged one) is a doubt.
QVector<DubteRuta> rutesMobilsEnDubte(store::Database &db, const QString &competicio, const QString &servei = QString());

// The service addresses (as noted) of the competition's doubts in force that passes of `servei`
// cannot end: noted for another service by the last confirmed export.
QStringList serveisDeDubtesAltres(store::Database &db, const QString &competicio, const QString &servei);

// The doubts `acabades` are over (a window polling `servei` watched them for DubteRutesMs on its
// own clock, then took whole a fetch of every mark asked for after that): each goes from the file
// when its route still holds that very doubt, noted for that service address, and no window keeps
// it in doubt again. Writes only when one goes; returns how many. Throws store::StoreError.
int acabarDubtesRutesMobils(store::Database &db, const QString &competicio, const QString &servei,
                            const QVector<DubteRuta> &acabades);

// The competitions on the service whose routes lead to the participant of the key (any route, in
// force or kept for the records taken by it), each with every service that gave a mark taken on
// them (the address as noted; empty for marks an earlier version noted, and for a route of hers
// that took none).
QVector<std::pair<QString, QString>> serveisAmbRutesDeLaClau(store::Database &db, qint64 clau);

// Whether the competition has routes in force: the phones hold a list of it.
bool rutesMobilsEnVigor(store::Database &db, const QString &competicio);

// The export was not taken: its pending routes go.
void descartarRutesExportades(store::Database &db, const QString &exportacio);

// The competition is deleted from the service at the address `servei`, which forgets its records
// (and may number new ones from the start again): the records taken from it go, and the routes its
// exports made, or records made, that no record left was taken by; what other addresses gave and
// were given stays (an earlier version's notes too). A caller naming no service
// forgets the competition's every route and record taken.
void oblidarRutesMobils(store::Database &db, const QString &competicio, const QString &servei = QString());

// ---- Routes without a key (to order of passage rows without a participant) follow their bib
// (each inside the caller's write transaction; nothing happens on a file without routes; throws
// store::StoreError when the file cannot be written). A route with a key needs neither. -----------

// The rows of each bib in `nous` now stand under its new bib (old bib -> new bib, all at once).
void seguirRutesMobils(store::Database &db, const QHash<qint64, qint64> &nous);

// The rows of the bib are deleted: the routes to them lead nowhere now.
void perdreRutesMobilsDelDorsal(store::Database &db, qint64 dorsal);

}  // namespace scoring
