#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

namespace scoring {

// Where a judge's mark sent from a phone goes. The phones know the gymnasts by the bibs of the
// exercises last exported to the web service, and the service sends each record under the bib its
// judge used, again and again whenever every mark is asked for. A bib is a place, not a person: the
// competition file keeps, per competition on the service, which participant each bib the phones
// know meant on each apparatus (a route), and which records were taken already and by which route.
// A route follows its participant through every bib change of the order of passage (the calls that
// move the scorers' corrections move the routes in the same transaction) and loses her when she is
// deleted: a newcomer on her freed bib is not her. A record taken before goes by the route it took
// then; one not taken yet by the route in force for its bib and apparatus (the last export the
// service took, or the first record taken under that bib); a record whose participant is gone, or
// cannot be told, is left out. A record is noted with its value as the phone sent it, or a digest of
// fixed size for a value too long for any mark. The two tables are made on first use; a bib no route knows (a file
// from before them included) sends its record to the exercise under that bib now.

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
    qint64 ruta = 0;       // the route's row; 0 when none is noted for the bib and apparatus yet
    bool presa = false;    // the record was taken before
    bool dita = false;     // the record was left out before, and named then
    bool taules = false;   // the file has the routes' tables
};

// Whether the file has the routes' tables: read once per write transaction by a caller that takes
// many records in it.
bool taulesRutesMobils(store::Database &db);

// The way of a record (read inside the caller's write transaction, with its write); taules: what
// taulesRutesMobils read in that transaction (or since, the caller noting a record).
RutaMobil rutaRegistreMobil(store::Database &db, const QString &competicio, const RegistreMobil &r, bool taules);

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

// An exercise whose records are being sent to the service: its bib and apparatus, and the name and
// category its row had when it was read.
struct ExerciciExportat {
    qint64 num = 0;
    int aparell = 0;
    QVariant nom;
    QVariant categoria;
};

// Before the records go out: notes a route for each exercise sent, pending until the service takes
// them, to the participant under its bib now (to nobody, who cannot be told, when her row no longer
// has the name and category read). The pending routes follow their participants like the others.
// An earlier export never confirmed is dropped. Returns the export's mark. Throws store::StoreError.
QString prepararRutesExportades(store::Database &db, const QString &competicio, const QVector<ExerciciExportat> &exercicis);

// The service took the export: its routes come into force in place of those of the same bibs and
// apparatus (a route the export sends again to the participant it already follows stays as it
// was). Throws store::StoreError.
void confirmarRutesExportades(store::Database &db, const QString &competicio, const QString &exportacio);

// The export was not taken: its pending routes go.
void descartarRutesExportades(store::Database &db, const QString &exportacio);

// The competition is deleted from the service, which forgets its records (and may number new ones
// from the start again): its routes and the records taken go too.
void oblidarRutesMobils(store::Database &db, const QString &competicio);

// ---- Following the participants (each inside the caller's write transaction; nothing happens on
// a file without routes; throws store::StoreError when the file cannot be written) ---------------

// The participants of each bib in `nous` now hold its new bib (old bib -> new bib, all at once).
void seguirRutesMobils(store::Database &db, const QHash<qint64, qint64> &nous);

// The participant of the bib is deleted: the routes to her lead nowhere now.
void perdreRutesMobilsDelDorsal(store::Database &db, qint64 dorsal);

}  // namespace scoring
