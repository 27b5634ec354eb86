#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <utility>

#include "store/storeerror.h"

// The version ladders that bring database files made by earlier schemas up to the current one.
// Each step adds the columns its version introduced, writes its defaults and raises the stored
// version by one. A column that already exists is skipped, so a file whose step was cut short by
// an older program can pass the step again. The ladder of a competition or query file runs in one
// transaction: when a step fails the file is left as it was. (The ladders of General.mdb and
// format.mdb run a transaction per step; the steps completed keep their versions when a later one
// fails.) A file at the current version is not written (but for a competition whose participant
// keys need mending, or whose typed texts were stored before their present form, or a file that
// lacks an index of the program's its rows allow); a file of a newer version, or a damaged one (its version table does not hold
// exactly one row, or comprovarFitxer refuses it), is refused before anything is written.
namespace store {

class Database;
struct InformeClaus;

constexpr int VersioCompeticio = 22;  // competition files (Dades.Versio)
constexpr int VersioConsulta = 2;     // query files (Dades.Versio)
constexpr int VersioGeneral = 5;      // General.mdb (El Meu Equip.Versio)
constexpr int VersioFormat = 8;       // format.mdb (Versio.Versio)

// A file made by a newer version of the program: its stored version is above the program's, or
// its tables hold columns the program does not know (`columnes`, as "table.column"). It is never
// read nor written.
class VersioPosterior : public StoreError {
public:
    VersioPosterior(const QString &path, qint64 versio, int versioPrograma, const QStringList &columnes = {});
    QString path() const { return m_path; }
    qint64 versio() const { return m_versio; }
    int versioPrograma() const { return m_versioPrograma; }
    QStringList columnes() const { return m_columnes; }

private:
    QString m_path;
    qint64 m_versio;
    int m_versioPrograma;
    QStringList m_columnes;
};

// A file of the program that is damaged: a settings table that must hold exactly one row holds
// another number of rows, a table or a column its version has is missing, or its stored version is
// no version (VersioDanyada). It is never read nor written, and no repair gives it back what it
// lacks.
class FitxerDanyat : public StoreError {
public:
    enum class Causa { Files, Absents, Versio, Claus, Pagines };
    // A one-row table (taula) holding `files` rows.
    FitxerDanyat(const QString &path, const QString &taula, qint64 files);
    // Tables ("table") or columns ("table.column") missing.
    FitxerDanyat(const QString &path, const QStringList &absents);
    QString path() const { return m_path; }
    Causa causa() const { return m_causa; }
    QString taula() const { return m_taula; }
    qint64 files() const { return m_files; }
    QStringList absents() const { return m_absents; }
    // The stored version as read (Causa::Versio); "Null" when it has no value. For Causa::Pagines
    // (the engine's whole check of one of the program's own files finds damage, or its schema cannot
    // be read), the files found so, each with what the check says.
    QString valor() const { return m_valor; }
    // Causa::Pagines: every file found so (path() is the first), and what the check says of each
    // (the engine's own English words: for the log).
    QStringList fitxers() const { return m_fitxers; }
    QStringList trobats() const { return m_trobats; }
    static FitxerDanyat pagines(const QStringList &fitxers, const QStringList &trobats);

protected:
    FitxerDanyat(const QString &path, const QString &valor, const QString &description);
    FitxerDanyat(const QString &path, Causa causa, const QString &description);

private:
    QString m_path;
    Causa m_causa;
    QString m_taula;
    qint64 m_files = 0;
    QStringList m_absents;
    QString m_valor;
    QStringList m_fitxers, m_trobats;
};

// One of the files the program ships and reads (the template a file is checked against, the stock
// set format.mdb takes its formats from) found damaged by the engine's whole check, or whose schema
// cannot be read, or holding no table at all: nothing is read or copied from it, and the user's
// files are not to be blamed for it (number jet::Other: never taken as a damaged competition).
class FitxerInstallacioDanyat : public StoreError {
public:
    FitxerInstallacioDanyat(const QString &path, const QString &trobat);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Checks a shipped file whole (comprovarPagines' check, read-only) before anything reads it or
// copies it: throws FitxerInstallacioDanyat when damaged. A sound file is checked again only once
// its time or size changes; a missing one passes (its reader tells it missing).
void comprovarFitxerInstallat(const QString &path);

// A competition whose participants can be given no more keys: a key it names already stands at
// the limit of the keys (store/clauparticipants.h).
class ClausExhaurides : public FitxerDanyat {
public:
    explicit ClausExhaurides(const QString &path);
};

// A file whose stored version is no version at all (no value, a text, a fraction, a negative
// number, one too large for any count).
class VersioDanyada : public FitxerDanyat {
public:
    VersioDanyada(const QString &path, const QString &valor);
};

// A whole number from 0 up as a file keeps it (an integer, a real with nothing after the point, a
// text of digits): true with its value in *n; false for anything else (Null, a fraction, a negative
// number, a text that is no whole number, a value beyond 64 bits).
bool enterEmmagatzemat(const QVariant &valor, qint64 *n);

// Every stored version is read through these two. versioEmmagatzemada: the version a file stores,
// as read from its version column: a whole number from 0 up (enterEmmagatzemat), else VersioDanyada
// (also for Null). versioComprovada: the same, and VersioPosterior when it is above versioPrograma.
qint64 versioEmmagatzemada(const QVariant &valor, const QString &path);
int versioComprovada(const QVariant &valor, const QString &path, int versioPrograma);

// The one check of a competition or query file (consulta), made before anything reads it or
// writes it: by the open, the schema upgrade, a query build and the import of participants from
// another competition, so that a file is read by all of them or refused by all with one cause.
// In this order:
// - the engine's whole check of the file (comprovarPagines: StoreError 3049, which the open offers
//   to repair), unless paginesComprovades says the caller made it on this file just now;
// - Dades holds exactly one row (FitxerDanyat; a file without Dades throws StoreError 3011: it is
//   not a file of the program);
// - its Versio, when it has the column, is a version (VersioDanyada) not above the program's
//   (VersioPosterior);
// - every table and column that the shipped template of its kind holds at that version is there
//   (FitxerDanyat); the columns a step of the ladder adds are required only from that step's
//   version on;
// - the template's tables hold no column the template lacks (VersioPosterior with the columns).
// Writes nothing. Returns the stored version, 0 for a file older than the version column.
int comprovarFitxer(Database &db, bool consulta, bool paginesComprovades = false);
// The engine's whole check of db's file: every page, and every index against its table (an entry
// missing or extra, a unique index holding a value twice), the schema read whole. Throws
// StoreError 3049 (jet::Damaged) naming the file when anything is wrong. Reads each table and
// index once (bench_opencheck).
void comprovarPagines(Database &db);
// The columns of table that the upgrade adds to a competition (or query) file at version versio
// or later: what a file of that version does not hold yet.
QStringList columnesAfegidesDesDe(bool consulta, int versio, const QString &taula);
// The same check of one of the program's own files (General.mdb, format.mdb, RScreen.mdb), as the
// start makes it before anything reads or writes them: a file whose schema cannot be read or whose
// check finds damage is refused by every later open of this run until it is sound again
// (refusarFinsQueSiguiSa), and its name and the damage come back ("" when sound, or missing).
// Other failures (a file another program keeps locked) pass through.
QString comprovarFitxerPrograma(const QString &path, const QString &connect);
// The indexes that tell apart the rows of tables of one shape (as many columns as another table
// of the file has): of the tables of each shape, all but one at most have an index, so that rows of
// one found in another's place (their schema rows naming each other's pages) disagree with an
// index and the engine's whole check finds them. Those that had none have one over their columns,
// its texts compared as stored. Not unique: such rows may repeat. The templates hold them; the
// upgrade gives them to a file that lacks them. Their names, in a competition or a query file.
QStringList indexosDeFila(bool consulta);
// Whether nom names one of indexosDeFila (of either kind), as the engine compares names.
bool nomIndexDeFila(const QString &nom);
// Whether index nom, as a file defines it (sql), is one of indexosDeFila as the program makes it
// (compared without regard to spacing or case). An index under one of their names defined
// otherwise (over other columns or another table, unique) is its user's: the open keeps it and
// makes none under that name, the repair and the export keep it as any index added to the file.
bool indexDeFilaPropi(const QString &nom, const QString &sql);
// Called by the open of a file at the current version once it found one of indexosDeFila missing,
// before it takes the lock (tests put another computer's write there).
std::function<void(Database &)> &indexosDeFilaHook();
// The program's unique indexes (a competition's: the template's gim_Licencia, and those of the
// tables the program makes itself; a query file has none). A repair leaves out one its rows refuse
// (rows sharing its values); every open of a competition makes one the file lacks once its rows
// allow it (decided under the write lock; a name the file gives anything already is its user's and
// kept; a file another computer keeps locked, or this one may not write, or whose disk takes no
// more, at a later open), and tells those they still refuse, rows untouched, without taking the
// lock for them: until the index is there the program does not refuse a repeated value.
QStringList indexosUnics(bool consulta);
// Whether index nom, as a file defines it (sql), is one of indexosUnics as the program makes it
// (compared without regard to spacing, case or "IF NOT EXISTS"), or that definition cut right
// before its condition (a damaged one, which still parses: the repair makes it again as shipped).
// An index under one of their names defined otherwise (over other columns or another table, not
// unique) is its user's: the open makes none under that name, and the repair keeps it as any index
// added to the file. False for a name not of indexosUnics.
bool indexUnicPropi(const QString &nom, const QString &sql);
// Whether nom names one of indexosUnics, as the engine compares names.
bool nomIndexUnic(const QString &nom);
// One of those the file lacks and its rows refuse: rows of taula share the values `valors` of
// `columnes` (the first such values in the index's order, in the columns' order), and so do other
// rows the values mesValors (the next ones, ValorsNomenats in all at most) and `altres` values more.
// nomenats: each of those sets (valors, then each of mesValors) as the user knows it, a ValorNomenat
// for each value: a participant's key (IdGim), which no window shows, by the bib and the name of the
// participant holding it (Dorsal, Cognoms, those of them she has; of gim, or of Baixes for one
// withdrawn, told so), with the key before them where another participant of her table has the
// same (bib and name alike tell neither apart); a key no one holds (or more than one, in either
// table or one in each), or whose holder has neither, as it is, nothing else telling its rows apart.
// A value as the messages show it: a text (or bytes) in quotes, its letters composed, each run of
// line breaks and other control characters shown as one blank (it never breaks the message's
// lines), any other blank as a blank and characters that show nothing left out, cut at its first 80
// characters shown (one thousands of characters long, a damaged or imported file's, would keep the
// box from showing for seconds); any other value as it is.
QString valorMostrat(const QVariant &valor);
struct ValorNomenat {
    QList<std::pair<QString, QVariant>> valors;  // each column named, with its value
    bool baixa = false;                          // a withdrawn participant's
    bool operator==(const ValorNomenat &) const = default;
};
struct IndexUnicRefusat {
    static constexpr int ValorsNomenats = 10;
    QString index;
    QString taula;
    QStringList columnes;
    QVariantList valors;
    QList<QVariantList> mesValors;
    qint64 altres = 0;
    QList<QList<ValorNomenat>> nomenats;
    bool operator==(const IndexUnicRefusat &) const = default;
};
// Those the file at db lacks and its rows refuse, looked at only (a file opened for reading).
QVector<IndexUnicRefusat> indexosUnicsRefusats(Database &db, bool consulta);
// Called by the open once it found one of indexosUnics missing, before it takes the lock (tests
// put another computer's write there).
std::function<void(Database &)> &indexosUnicsHook();
// The kind comprovarFitxer checks a file as: a query file when its Dades.Model begins with "C"
// (the open takes it so); a competition otherwise, also when it has no Dades or no Model.
bool esConsulta(Database &db);

// The cause of a refusal as the user is told it, in language idioma (1-4): what is wrong in a
// damaged file (of a program file the engine's check finds damaged, in the user's words by what
// the check found, one line per file), the version or the unknown columns of a newer one, the
// engine's number and description of another failure of the file; one that is not the file's
// (no number tells it) as the program's own failure (its words go to the log).
QString causaRefus(const std::exception &e, int idioma);
// The whole verdict on a file that was not read: for a damaged file the damaged-file message and
// its cause, else the cause.
QString textRefus(const std::exception &e, int idioma);
QString textRefus(const std::exception_ptr &e, int idioma);
// The refusal of a file (path) that a window was to read from, as the open says a damaged file:
// the damaged-file message in upper case and, a paragraph below, its cause; for a file of a newer
// version, the file's name in upper case, " : " and the cause.
QString missatgeRefus(const std::exception &e, const QString &path, int idioma);

// What ActualitzarVersio upgrades.
struct OpcionsActualitzacio {
    QString fitxer;             // the open file; "" when none is open
    bool consulta = false;      // the open file is a query file
    QString connect;            // the ";pwd=" text of the program's own databases
    QString connectCompeticio;  // and of competition and query files
    int idioma = 0;             // the language of the stock formats (NewFor<idioma>.mdb)
    QString identificadorInstallacio;  // begins the Id_Compe an old competition file receives
};

// With no file open, General.mdb and then format.mdb in the program folder (format.mdb only when
// General.mdb's ladder completed), each, and RScreen.mdb, first checked by comprovarFitxerPrograma
// (FitxerDanyat with Causa::Pagines naming every damaged one, whose ladder is not run); otherwise the open file, as a query file or as a competition
// file. Shows no message; returns false when a ladder stopped on a failure, which `fallada` then
// holds when given (a VersioPosterior or FitxerDanyat for a file refused by its check; a
// FitxerInstallacioDanyat for a damaged stock set, the file whose step needed it, General.mdb or
// format.mdb, then left as it was, and format.mdb not brought up after General.mdb). A damaged
// stock set met at the same start as a damaged program file goes to `tambe` when given, so that
// both are told together.
bool ActualitzarVersio(const OpcionsActualitzacio &opcions, std::exception_ptr *fallada = nullptr,
                       std::exception_ptr *tambe = nullptr);

// The ladders of one file, for an explicit path. Each returns the version the file holds at the
// end and throws (StoreError, or MissingText for a text of the message table) on the failure that
// ended the run; each throws VersioPosterior for a file of a newer version and FitxerDanyat for
// a damaged one (VersioDanyada when its version is no version), before anything is written. A
// competition or query file is first checked by comprovarFitxer. connect is the ";pwd=" text the
// file is opened with.
//
// A file without its version (no Dades.Versio column, no El Meu Equip.Versio column, no Versio
// table in format.mdb) gets it, at 0, and passes every step: columns it already has are skipped.
// identificadorInstallacio begins the Id_Compe that step 10 -> 11 gives the file.
// A competition file, at the current version or brought up to it, then has its participants' key
// guarantees checked and mended (garantirClausParticipants, in the ladder's transaction): what was
// found is told in *claus when given; ClausExhaurides when they cannot be mended. A unique index of
// the program's it lacks is made where its rows allow it; those they refuse are told in *refusats
// when given (indexosUnics). Its typed texts stored before their present form are then brought to
// it (netejarTextosDesats).
// paginesComprovades: the caller made the engine's whole check of this file just now (the open,
// right after reading it): it is not made again.
int ActualitzarVersioCompeticio(const QString &path, const QString &connect = QString(),
                                const QString &identificadorInstallacio = QString(), InformeClaus *claus = nullptr,
                                bool paginesComprovades = false, QVector<IndexUnicRefusat> *refusats = nullptr);
int ActualitzarVersioConsulta(const QString &path, const QString &connect = QString(), bool paginesComprovades = false);
// The same on a connection the caller holds (the one the open checked the file on): no other is
// opened to the file.
int ActualitzarVersioCompeticio(Database &db, const QString &identificadorInstallacio, InformeClaus *claus,
                                bool paginesComprovades, QVector<IndexUnicRefusat> *refusats = nullptr);
int ActualitzarVersioConsulta(Database &db, bool paginesComprovades);
// newGener: the file of stock federations imported by step 2 -> 3, checked whole first
// (FitxerInstallacioDanyat when damaged, the registry left at 2). A registry at the current
// version then has its record keys made sure of (garantirClausRegistre).
int ActualitzarVersioGeneral(const QString &path, const QString &newGener, const QString &connect = QString());
// Gives the registry's tables whose records windows load and save again (persons, clubs,
// categories of gymnasts, judges and coaches, the automatic category rules, teams, federations)
// the key they lack: IdAuto, last, the rowid of each row, given once and never again (a record
// deleted never leaves its key to a newcomer), so that a save that finds its record by rowid
// finds that record or none. A table that has it is left alone. The tables that lack it are
// decided inside the write lock, so two starts upgrading one registry at once give each key once.
// One transaction; true when a table was given it. Throws StoreError.
bool garantirClausRegistre(Database &db);
// Called by garantirClausRegistre once it found a table without its key, before it takes the
// lock (tests put another start's upgrade there).
std::function<void(Database &)> &clausRegistreHook();
// stockSet: the stock formats of the language idioma (NewFor<idioma>.mdb); idioma also gives the
// texts of the page items that step 4 -> 5 removes from the formats. Step 2 -> 3 replaces the file
// by the stock set, keeping the user's formats (Id 10 and above): the new file is built beside the
// old one and takes its place only when complete. That step ends the run.
int ActualitzarVersioFormat(const QString &path, const QString &stockSet, int idioma,
                            const QString &connect = QString());

// The identity a competition receives at the federation web service: the installation identifier,
// a blank, the date in the system's short date format, a blank and the time in the system's time
// format.
QString identitatCompeticio(const QString &identificadorInstallacio,
                            const QDateTime &when = QDateTime::currentDateTime());

}  // namespace store
