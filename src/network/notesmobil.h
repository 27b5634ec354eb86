#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "common/marks.h"
#include "scoring/jutges.h"
#include "scoring/rutesmobils.h"

namespace store {
class Database;
}

namespace network {

// One mark given on a judge's phone, as the service's marks text carries it.
struct NotaMobil {
    int id = 0;
    int dorsal = 0;
    int aparell = 0;
    QString funcio;  // "D1".."D4", "E1".."E6", "P", "Elem"
    QString valor;   // the mark; "-1" closes the exercise without a score
    int indicador = 0;
};

// The records of a marks text: each ended by "|", fields separated by TAB. Reading stops at the
// first record whose whole-number fields (identifier, bib, apparatus, flag) are not 16-bit whole
// numbers, or at a record the text ends without its "|" (blanks after the last "|" are none);
// completa is false then, and trencat holds that record.
// The text is read once, in one pass, holding only the records read; processarEvents (when given)
// runs now and then meanwhile (every 50 ms at the most), the text left as it is.
struct LecturaNotes {
    QVector<NotaMobil> notes;
    bool completa = true;
    QString trencat;
};
LecturaNotes llegirNotes(QStringView text, const std::function<void()> &processarEvents = {});

// The records the file notes as taken from one service under one bib and apparatus of the phones'
// list, at the most: far more than the judges' panel of an exercise sends in a competition, marks
// corrected and sent again included. A record beyond them is no judge's mark: it is left out
// (Sobrera). Another service's records (a new service numbering them afresh) count apart.
constexpr int RegistresPerExercici = 100;

// The records a pass takes into the file in one write transaction, at the most.
constexpr int NotesPerLot = 2000;

// What the import of phone marks follows.
struct OpcionsImportacio {
    scoring::RecompteJutges jutges;  // D and E judges counted per apparatus
    bool convertDeduccio = true;     // the workstation turns execution deductions into marks
    bool notaEDeduccio = false;      // the competition shows execution as deductions
    double notaMaximaE = 10;
    float xarxaMobil = 0;
    QString idCompeticio;            // the competition on the service (Dades.Id_Compe): whose routes the marks take            // the competition's mobile kind; 2 or more accepts complete exercises
    // A fetch of every mark again that this program makes by itself (not the user's import): a
    // mark whose box a scorer stored on the open exercise, on any computer, is left out.
    bool conservarCorreccions = false;
    // The address of the service the marks come from (the one polled): a taken record is noted as
    // that service's, so another service's record of the same number is a new one.
    QString servei;
    int notesPerLot = NotesPerLot;   // the records taken to the file in one write transaction, at the most
};

// How one record was taken.
enum class ResultatNota {
    Ignorada,   // no such exercise, or it is accepted already
    Refusada,   // the function is not one of this apparatus's judges, or the value is not a mark
    Tancada,    // value -1: the exercise is closed without a score
    Escrita,    // the mark was stored (or, for "P" 0 and "Elem", nothing needed storing)
    MassaGran,  // a mark of 100 or more: stored empty
    Corregida,  // the scorer changed that box at the desk: the mark was left out
    Perduda,    // the gymnast it was given for is no longer in the competition, or cannot be told: left out
    Sobrera,    // its bib and apparatus hold as many records as a judges' panel ever sends (RegistresPerExercici): left out
};


// What the import asks of the window while it works.
struct EntornImportacio {
    // The records of the pass whose mark was 100 or more, stored empty: told once, at the end of
    // the pass (or of the part of it stored, when it fails), the file free (the window shows its message).
    std::function<void(const QVector<NotaMobil> &notes)> notesMassaGrans;
    // The exercise is complete: the window loads it on its marks strip and accepts it.
    std::function<void(qint64 dorsal, int aparell)> acceptar;
    // Lets the window process its events, the file free: before the first record, then at least
    // every 50 ms and every OpcionsImportacio::notesPerLot records taken to the file.
    std::function<void()> processarEvents;
    // Given, a mark whose box (Rot column) the scorer changed at the desk is left out when it
    // answers true: a fetch of every mark again must not put a judge's earlier mark back over it.
    std::function<bool(qint64 dorsal, int aparell, const QString &columna)> corregidaAlTaulell;
    // Told of each mark left out because a scorer changed its box (the window names them).
    std::function<void(qint64 dorsal, int aparell, const QString &columna)> correccioConservada;
    // Told of each mark left out because the gymnast it was given for is gone or cannot be told (the
    // window names them); jaDita: it was left out and named before.
    std::function<void(const NotaMobil &nota, bool jaDita)> notaPerduda;
    // Given, told instead of notaPerduda of each mark left out because its bib was in doubt when it
    // came (a re-export gave it to another participant, and the phones may still hold the earlier
    // list): the window names it with its value, so the scorer can type it where it belongs.
    std::function<void(const NotaMobil &nota, bool jaDita)> notaEnDubte;
    // Told of each record of an open exercise whose value is not a mark (the mark reader refuses
    // it: "1e2", "9.5.5", "+5", "-0"...), left out and stored nowhere (the window names them);
    // jaPresa: the record was taken before, and named then.
    std::function<void(const NotaMobil &nota, bool jaPresa)> valorRefusat;
    // Told of each record whose gymnast is in the competition but has no exercise on its apparatus
    // (brought back from the withdrawals and not placed yet, or taken off that apparatus): left out
    // each time it comes (the window names it); her placement on that apparatus notes a fetch of
    // every mark owed, which brings it to her.
    std::function<void(const NotaMobil &nota)> senseExercici;
    // Runs inside a record's write transaction, between the check that the exercise is open and
    // the write of its mark (tests place another computer's write there).
    std::function<void(qint64 dorsal, int aparell)> abansDEscriure;
    // The monotonic clock, in milliseconds, that times the batches; empty: the steady clock. Tests
    // stop it, so that a batch ends only by its count of records and a kill between two records
    // falls inside one batch whatever the machine's speed.
    std::function<qint64()> rellotge;
};

// The mark a phone's value is stored as in the box (Rot column) it lands in: the desk's validation of
// the same value typed in that box. When the workstation converts deductions, a deduction in an
// artistry box (E1, E2) becomes 10 minus it, in an execution box (E3-E6) the maximum E minus it.
// A value of 100 or more (however many digits it has) is refused in every box, a deduction too:
// tooLarge, the text empty.
common::NotaComprovada notaMobil(const NotaMobil &nota, const QString &columna, const OpcionsImportacio &opcions);

// Whether a complete set of marks stands in the exercise's row: the box of every D judge counted
// (at most 4; with two judges D1 and D3, one in each pair, as the desk's strip shows them) and of
// every E judge counted (at most 6; with 2 to 5 judges E1 and the execution boxes from E3) holds a mark.
bool exerciciComplet(store::Database &db, qint64 dorsal, int aparell, const scoring::RecompteJutges &jutges);

// The fetch of every mark a failed or unfinished pass leaves owed. The service counts a mark as
// sent once it is asked for, whatever becomes of its reply: after a pass whose reply was lost or
// wrong or broke off at a record that cannot be read, or whose marks could not all be stored, or
// that was killed (or whose computer went off) between the coming of an answer with marks and the
// storing of the last one, only a fetch of every mark of the open exercises brings them back. That debt is kept in the competition file, per
// competition on the service (its identifier), in a table of its own that a file without it gets
// on the first note, so that every computer polling the file, and this one after a restart or a
// kill, asks for every mark at its next pass. It is a count of passes noted (each failure, each
// answer with marks to store) and the count settled, both read through one check: a row whose
// counts cannot be read (missing, text, a fraction, negative, settled above noted, at the 64-bit
// limit) counts as one pass owed, and the next note or settlement rewrites it sound. A pass only reads the file before it asks, and
// writes to it only when its answer brings marks (noted before the first is stored, settled once
// all are) or when it fails: a poll that brings nothing leaves the file as it was, so the computers
// following the file see no change. A window that polls notes itself in flight before its first
// request (one short write, in a table of its own made on first use, with its computer's name in
// the roster of connected computers) and takes the note back when it closes: so every moment of
// every poll, from the request to the storing of its last mark, is covered. A computer killed or
// switched off leaves its note, and another computer polling the file that finds in the roster no
// sign of that note's computer for longer than any live poll waits turns it into a fetch of every
// mark owed. The first pass of every competition window also asks for every mark.
//
// A debt is owed of the service whose pass failed (servei: its address, kept canonical,
// scoring::serveiCanonic) and ended only by a whole pass of that service: a pass of another
// service neither asks for every mark because of it nor ends it, and the program polling the first
// service again asks it for every mark. A debt whose service cannot be told (servei empty), or
// noted by an earlier version, is owed of whichever service is polled, and the first whole pass of
// any ends it.

// Notes a failed pass of the competition and service (its own write transaction). Throws
// store::StoreError when the file cannot be written.
void anotarPasFallit(store::Database &db, const QString &idCompeticio, const QString &servei = QString());

// A participant withdrawn with her key came back: for every competition whose phones' routes lead
// to her, a fetch of every mark is noted owed (as a failed pass is), so that the next pass of any
// computer polling the file writes the marks named while she was away into her exercises: owed of
// each service that gave marks taken on her routes (of whichever, for a route of hers that took
// none, or marks noted without their service). Inside the caller's write transaction, or one of its
// own. Throws store::StoreError when the file cannot be written.
void deureNotesDeLaClau(store::Database &db, qint64 clau);

// What a pass reads of the file before its request goes out: the count of passes noted so far, and
// whether a fetch of every mark is owed (a pass failed or unfinished, here or on another computer)
// of the service: owed by its own row (propis, fallits its count) or by the row of whichever
// service (qualsevol, that row's count when owed).
struct PassosAnotats {
    qint64 fallits = 0;
    bool pendents = false;
    bool propis = false;
    qint64 qualsevol = 0;
};
PassosAnotats llegirPassosAnotats(store::Database &db, const QString &idCompeticio, const QString &servei = QString());

// A pass's answer has come with marks to store, none stored yet: notes the pass (one short write
// transaction). Returns the count to settle once every mark is stored: the count reached, or 0 when
// a pass was noted since this one read the count llegits before asking (that pass is not this one's
// to settle, and this one's note stays owed with it). Throws store::StoreError when the file cannot
// be written.
qint64 anotarPasAmbNotes(store::Database &db, const QString &idCompeticio, const QString &servei, qint64 llegits);

// The competition's passes noted so far on the service's own row (or the row of whichever) when a
// fetch of every mark is owed there; 0 when none is owed (or the file has no record).
qint64 passosFallitsPendents(store::Database &db, const QString &idCompeticio, const QString &servei = QString());

// A pass has stored every mark it asked for (every mark when one was owed): settles the count it
// noted (fallits, from anotarPasAmbNotes) or, with no mark to store, the count it read owed before
// asking for every mark, unless another pass was noted since; and the count qualsevol it read owed
// on the row of whichever service, unless a pass was noted there since. Throws store::StoreError
// when the file cannot be written.
void saldarPassosFallits(store::Database &db, const QString &idCompeticio, const QString &servei, qint64 fallits,
                         qint64 qualsevol = 0);

// A window polling the phones' marks of a competition notes itself in the file before its first
// request, and again whenever it finds its note gone (one short write transaction), with its
// computer as the roster of connected computers names it (ordinador, login) and its process (the
// identity its process notes in the roster under: a note belongs to a process, never to a name and
// login that two processes or two computers may share), and the service it polls (canonical); the
// note's key. Throws store::StoreError when the file cannot be written.
QString anotarPasEnCurs(store::Database &db, const QString &idCompeticio, const QString &ordinador, const QString &login,
                        const QString &proces = QString(), const QString &servei = QString());

// The window polls another service now: its note names that one. Throws store::StoreError.
void canviarServeiEnCurs(store::Database &db, const QString &nota, const QString &servei);

// Whether the note is in the file.
bool pasEnCursAnotat(store::Database &db, const QString &nota);

// The window stops polling (it closes): takes its note back (nothing happens when another computer
// has turned it into a fetch owed already). Throws store::StoreError.
void treurePasEnCurs(store::Database &db, const QString &nota);

// The competition's notes in flight: a polling window's, with its computer and its process (none
// for a note of an earlier program); or, with no computer, a single poll's noted by an earlier
// program.
struct PasEnCurs {
    QString nota;
    QString ordinador;
    QString login;
    QString proces;
};
QVector<PasEnCurs> passosEnCurs(store::Database &db, const QString &idCompeticio);

// Notes in flight of windows that stopped polling without taking them back (a computer killed or
// switched off, at any moment of a poll): those of `notes` still in the file become one pass owed
// of the service each polled (of whichever, for a note naming none), noted as a failed pass is, in
// the same write transaction; the services owed (canonical; empty: whichever), none when no note
// was there. Throws store::StoreError.
QStringList vencerPassosEnCurs(store::Database &db, const QString &idCompeticio, const QStringList &notes);

// One import pass over a marks text: each record is written into its exercise's Rot row with
// bound values (column names from a fixed list). The records taken to the file go in short write
// transactions of consecutive records (at most opcions.notesPerLot, and about 50 ms each), each record
// checked and written inside one; between two the file is free for the other computers and the
// window runs its events; a complete exercise is handed to the acceptance once the records before
// it are committed. The exercise is the one of the gymnast the judge
// gave the mark for, whatever bibs changed since (scoring::rutaRegistreMobil): a record taken
// before goes where it went then; a record whose gymnast is gone or cannot be told is left out and
// handed to entorn.notaPerduda. Each record is noted as taken with its write. Before the write the
// pass checks that the exercise exists and is
// not accepted, that the function is one of the judges counted for that apparatus and that the
// value is a mark. A D judge's mark goes into the box the desk's strip gives that judge for the
// apparatus's judges panel (the second of two judges into D3), and so does an E judge's (with 2 to
// 5 judges the second into E3, the first execution box). The check and the write are one write transaction, and the write holds only
// while the exercise is open, so an exercise accepted on another computer never changes. A
// penalty is stored as the desk's penalty box keeps a typed one; a penalty that box refuses (10 or
// more, of any length) changes nothing and is refused as a value that is not a mark is
// (entorn.valorRefusat). With mobile kind 2 or more a
// complete exercise is handed to entorn.acceptar.
// A record the text carries again (the same identifier, bib, apparatus, function and value) is
// taken once, the copies with its outcome; a record for an apparatus other than 1 to 6, or under a
// bib nothing in the file leads from (no exercise under it on that apparatus, no route or record
// taken of it), is left out (Ignorada), and one whose function no phone has is refused, without the
// file, so a reply of many such records costs little more than its reading; a bib and apparatus
// take RegistresPerExercici records at the most (Sobrera). Returns the outcome of each record read;
// a file that cannot be written throws (store::StoreError): the records of the transactions
// committed before stay written, the one under way is undone whole, and the caller counts the pass
// failed (a fetch of every mark owed brings the rest). A record that cannot be read ends the pass
// (llegirNotes), the records before it written: the caller tells such a pass from a whole one by
// llegirNotes(text).completa.
QVector<ResultatNota> IMPORTARNOTESSERVICEWEB(store::Database &db, const QString &text, const OpcionsImportacio &opcions,
                                              const EntornImportacio &entorn = {});
// The same pass over records already read (the caller reads the text once and keeps its outcome).
QVector<ResultatNota> IMPORTARNOTESSERVICEWEB(store::Database &db, const LecturaNotes &lectura, const OpcionsImportacio &opcions,
                                              const EntornImportacio &entorn = {});

}  // namespace network

Q_DECLARE_TYPEINFO(network::NotaMobil, Q_RELOCATABLE_TYPE);
