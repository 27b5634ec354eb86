#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Database files the program makes, fills and deletes itself (working files, copies on their way
// to a target). SQLite keeps files beside a database while it writes: the rollback journal, or the
// write-ahead log and its shared memory. One left by a run that was stopped is taken, when a new
// file of the same name is opened, as the unfinished transaction of that new file, and its pages
// are rolled into it. So whoever removes or creates such a file removes those first.
namespace common {

// The four bytes at p as the big-endian number SQLite's headers and journals write; and back.
quint32 bigEndian32(const void *p);
void putBigEndian32(char *p, quint32 v);

// The files SQLite may keep beside the database at path.
QStringList databaseCompanions(const QString &path);

// Removes the database at path with its journal and log files, these first. True when none of
// them is left (a missing file counts as removed); else errno says why.
bool removeDatabaseFile(const QString &path);

// Whether the file at path is a database: its header says so.
bool isDatabaseFile(const QString &path);

// Up to count bytes at offset of the file at path (fewer at its end), read through SQLite's own
// file layer; false when the file cannot be opened or read. The system gives up every lock a
// process holds on a file when the process closes any handle of it: a handle of our own, closed
// while a connection of this process writes the file, would let another program write it at the
// same time. SQLite's layer keeps such a handle open until that connection's locks go.
bool readDatabaseBytes(const QString &path, qint64 offset, int count, QByteArray *bytes);
// The whole file at path, read the same way, handed to take piece by piece in order; false when
// it cannot be opened or read, or take answers false. Whoever reads, hashes or copies a database
// file (or any file a connection of this process may have open) reads it so.
bool readDatabaseFile(const QString &path, const std::function<bool(const char *, int)> &take);

// Whether the file at path, named as one of the files SQLite keeps beside a database
// (databaseCompanions()), holds what SQLite writes there: a rollback journal with SQLite's header
// (or a blank one), a write-ahead log with SQLite's header (holding anything past it only beside
// a database whose header says it keeps such a log), shared memory of SQLite's make, or nothing yet
// (a file gone since its caller found it holds nothing). A journal's header is taken for someone
// else's only while no writer holds the database (a writer at work may be halfway through writing
// it). A file of such a name that holds anything else is someone else's, and so is a journal of
// another database: one whose stamp (JournalStamp) names values the database at its
// side does not hold, or, with no stamp, one that holds no record of the first page or whose
// record tells a count of changes that database cannot have had, or a value in its header other
// than the database's.
bool isDatabaseCompanion(const QString &path);
// A read-only handle of the regular file at name, or -1: what is no regular file there (a named
// pipe, whose open would wait for a writer; a folder; a device) is never opened, nor is a link
// followed, and the open never waits. errno tells why when -1 (EISDIR for anything at the name
// that is no regular file).
int openCompanionToRead(const char *name);
// Whether the journal at path is refused by isDatabaseCompanion() only because nothing in it tells
// whose it is (no stamp, and no record of the first page): it may as well be its database's own,
// left by a write stopped halfway, that alone can undo that write.
bool journalOfUntoldDatabase(const QString &path);
// Whether the journal or log at path is its database's, judged at the moment a connection of this
// process is about to play it back or take it in (the store's file layer asks): a journal then
// while the connection holds its database's exclusive lock, a log as it opens it. A file the open
// let through (a writer held the database, with nothing of its own written at the name yet; or
// one put there after the open) is judged again there, as whole: with no writer left at work, a
// journal that tells nothing of whose it is is refused too, and a log is its database's only while
// the shared memory beside it indexes it (and, with no other program keeping the file open, in a
// database whose header says it keeps one, the index carrying that database's mark,
// logIndexMark()). A refused one is left as it is and remembered for
// takeRefusedCompanion().
bool companionToTakeIn(const QString &path);
// The same for the file open on fd, the one at path when the caller opened it: the journal or log
// is read through fd alone, so that what is judged is what the caller then plays back or takes in.
bool companionToTakeIn(const QString &path, int fd);
// The journal or log companionToTakeIn() last refused on this thread, once (empty: none since);
// write, when given, tells whether a write refused it (refuseCompanion()).
QString takeRefusedCompanion(bool *write = nullptr);
// Remembers path as refused, for takeRefusedCompanion(): write, a file the store's layer met at
// the journal's name as a write opens its journal, and will not write over.
void refuseCompanion(const QString &path, bool write = false);
// Remembers path as a journal or log the engine deleted by its name (once played back, or its
// write ended) that could not be deleted, for takeCompanionNotDeleted(): cause is why, as the
// system told it (EPERM a folder locked against changes, EACCES no permission to change it,
// EROFS a read-only disk).
void companionNotDeleted(const QString &path, int cause);
// The journal or log companionNotDeleted() last named on this thread, once (empty: none since),
// and the cause.
QString takeCompanionNotDeleted(int *cause);
// Remembers path as the journal a write could not make, nothing being at its name, for
// takeCompanionNotMade(): with why its folder takes no new file, as the system tells it for
// this user (EROFS a read-only disk, EPERM a folder locked against changes, EACCES no permission
// to add files; 0 when the folder would take one, and the cause is another).
void companionNotMade(const QString &path);
// The same with the cause the system told for the journal's name itself (ENAMETOOLONG: the
// file's own name leaves no room in its folder for its journal's).
void companionNotMade(const QString &path, int cause);
// The journal companionNotMade() last named on this thread, once (empty: none since), and the cause.
QString takeCompanionNotMade(int *cause);
// Whether the file at the name of a database's shared memory (its log's index) may be mapped by a
// connection, which writes the index over it and deletes it by its name as the log ends: nothing
// there, the live index of a connection (of this process, or of another that holds its locks:
// a regular file, whatever other names it has), or a regular file of that one name holding what
// SQLite leaves there (whole regions of an index, or one cut to 3 bytes) or nothing. A symbolic
// link, a second name of a file nobody maps, or a file holding anything else is someone else's.
bool sharedMemoryToMap(const QString &shm);
// Test hook: told the journal's name each time it is judged, between the read of its database's
// header and the read of the journal itself, and between the two looks at a header that is
// neither SQLite's nor blank; and a log's name, between the first look at it and the read of its
// database's header.
std::function<void(const QString &journal)> &journalJudgmentHook();
// Test hook: told a log's name as companionToTakeIn() judges it, between the first look at it and
// the reads of the shared memory's locks and index and of its database's header.
std::function<void(const QString &log)> &logTakeInHook();
// Test hook: told the name isDatabaseCompanion() is asked about before each read of the file, and
// (gone) after a read that found no file to read.
std::function<void(const QString &companion, bool gone)> &companionLookHook();

// A rollback journal names no database: one moved or copied beside another database would be
// played back into it. So the program binds each journal it writes to the state of its database.
// The store (journalstamp.cpp) draws a new value for every transaction, writes it into the
// database's header (the four bytes SQLite leaves to the application) with every write of the
// first page while the journal lives, and stamps the journal's first header, in the padding
// SQLite never reads, with the value the database held before (previous) and the new one (next).
// The database on disk holds one of the two for as long as that journal may need playing back.
// The stamp also names the database's count of changes when the journal began (count): another
// writer that does not stamp leaves the value as it was but moves the count on, so a copy taken
// before such a commit holds previous with a count the journal's database no longer had.
// Stamps written before the count was kept (counted false) tell the two values alone.
struct JournalStamp {
    quint32 previous = 0;
    quint32 next = 0;
    quint32 count = 0;
    bool counted = true;
};
// Where the stamp lies in a journal, and the value in a database's header.
constexpr int JournalStampOffset = 28;
constexpr int JournalStampSize = 24;
constexpr int DatabaseStampOffset = 60;
constexpr int DatabaseCountOffset = 24;
// Where the index of a log (its shared memory's first bytes) carries the mark of the database it
// was written for (logIndexMark() of DatabaseStampOffset's value; 0 when none was left there):
// spare bytes SQLite leaves alone.
constexpr int LogIndexMarkOffset = 132;
// The mark an index carries for a database holding value: never 0, which tells no mark, for a
// value the store draws (a file whose header holds 0 there, never stamped, is marked too).
quint32 logIndexMark(quint32 value);
// The one value whose mark would be 0: the store never draws it.
constexpr quint32 UnmarkableStamp = 0x546f4c78u;
QByteArray journalStampBytes(const JournalStamp &stamp);
// The stamp a journal's first header (its first bytes) carries; false when it carries none.
bool readJournalStamp(const QByteArray &header, JournalStamp *stamp);

}  // namespace common
