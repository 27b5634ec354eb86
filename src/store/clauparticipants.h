#pragma once

#include <QString>
#include <QStringList>

// The participants' keys of a competition file (gim.IdGim): every participant row holds an integer
// key of her own, from 1 up to ClauParticipantMaxima, which no other row shares; the triggers
// gim_IdGim_Nova and gim_IdGim_Buida give one from the counter Dades.UltimaClauGim (which never goes
// back and stays at or above every key the file names) to each row added or updated without a
// sound one (none, not an integer, not positive, beyond the limit, or another row's).
namespace store {

class Database;

// The highest key the triggers give: the counter never passes it (a row needing a key then is
// refused), so no key is ever a real number.
constexpr qint64 ClauParticipantMaxima = 9223372036854775806LL;

// The index and the two triggers of the keys, as the template holds them (CREATE statements).
const QStringList &objectesClauParticipants();

// What garantirClausParticipants found, and mended when asked to.
struct InformeClaus {
    bool objectes = false;    // the index or a trigger was missing or not as shipped
    bool antics = false;      // the triggers were an earlier form of this program's (brought up to date)
    int clausNoves = 0;       // participants without a sound key (none, not an integer, not positive,
                              // at the limit, or shared), each given a fresh one
    int baixesSenseClau = 0;  // withdrawn rows whose key was no key (emptied: a return gives one)
    bool comptador = false;   // the counter was not an integer, behind a key, or at its limit
    // Something was damaged (an earlier form of the triggers is no damage).
    bool danyat() const { return objectes || clausNoves > 0 || baixesSenseClau > 0 || comptador; }
};

// The one check of the key guarantees of a competition file (of the current version), made by every
// path that opens, makes or mends one: the triggers and the index present and exactly as shipped,
// every participant's key an integer from 1 to the limit that no other participant holds, every
// withdrawn row's key one too (or none), the counter an integer at or above every key the file names
// (participants, withdrawals, group members, phones' routes, scorers' corrections) and below its
// limit. With `esmenar`, what is wrong is mended in one transaction (nested in the caller's when
// there is one): the triggers and the index made again, each participant without a sound key
// given a fresh one (the rows naming her old key, when it was hers alone, follow her), the
// withdrawn rows' damaged keys emptied, the counter set; nothing is written when all is sound.
// Without `esmenar` nothing is written. Returns true when the file is sound (after mending; without
// it, triggers of an earlier form count as sound).
// Throws ClausExhaurides when no fresh key can be given (a sound key already at the limit), and
// StoreError when the file cannot be read or written.
bool garantirClausParticipants(Database &db, InformeClaus *informe = nullptr, bool esmenar = true);

// The tables that name a participant by the bib she held (phones' routes and scorers' corrections
// noted by earlier versions, without a key column) get the key of the participant holding each
// row's bib now. Made by the upgrade, before anything can move a bib; the scoring code makes it
// too on a table it meets without the key. Writes nothing when every table has its key.
void clauTaulesPerDorsal(Database &db);
void clauRutesMobils(Database &db);
void clauCorreccions(Database &db);
// The scorers' corrections table as it is made now (new, or rebuilt with the key).
void crearTaulaCorreccions(Database &db);

}  // namespace store
