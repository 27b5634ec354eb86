#include "store/journalstamp.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <dirent.h>
#include <sys/stat.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "common/databasefile.h"

// The layer forwards everything to the default it replaces, and changes what is written in three
// places, each time on a copy of what SQLite passed (SQLite's buffers are its page cache):
// - a main journal's first header, in the padding after SQLite's 28 bytes, gets the stamp: the
//   value the database holds on disk now (previous, read before this transaction wrote anything)
//   with its count of changes, and a new one (next), drawn for this transaction;
// - while that journal lives, every write of the database's first page carries next in the
//   header's application bytes: the database holds previous until the transaction first writes
//   that page, and next from then on, until the journal is gone;
// - the journal's record of the first page holds previous there too. The writing connection keeps
//   the first page in its cache with what that field held when it read it (the layer changed only
//   the disk), so its next journal would otherwise save an older value, and a playback stopped
//   after it wrote that page would leave the database with a value its journal does not name.
//   SQLite's check of a record never reads those four bytes (it samples every 200th byte counted
//   back from the end of the page), so the record stays valid.
namespace store {

namespace {

sqlite3_vfs *lower = nullptr;  // the default this layer forwards to
sqlite3_vfs layer;

const unsigned char JournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

enum class Kind { Other, Database, Journal };

struct File {
    sqlite3_file base;
    sqlite3_file *lower;
    Kind kind;
    char *database;  // the database's name (of the database file, or of the journal's database)
    // A journal: whether this transaction's header carries the stamp, and the value it names as
    // previous; where the last page number of a record was written, and which it was.
    bool stamped;
    quint32 previous;
    sqlite3_int64 numberAt;
    quint32 number;
    // A database in log mode: the file its shared memory was when this connection mapped it.
    bool shmKnown;
    dev_t shmDev;
    ino_t shmIno;
    // The first region of the shared memory this connection mapped (its index's header).
    void volatile *shm0;
    // Whether this connection has the shared memory open (mapped since its last unmap).
    bool shmMapped;
};

constexpr int LowerOffset = int((sizeof(File) + 15) & ~size_t(15));

File *fileOf(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

using common::bigEndian32;
using common::putBigEndian32;

// The value each database with a live stamped journal in this process carries on its first page,
// by the database's name, with the journal that stamped it. Never destroyed: connections may close
// after static destruction.
struct Armed {
    quint32 next;
    const File *journal;
};
std::mutex &armedMutex()
{
    static auto *m = new std::mutex;
    return *m;
}
std::map<std::string, Armed> &armed()
{
    static auto *a = new std::map<std::string, Armed>;
    return *a;
}

void arm(const File *journal, quint32 next)
{
    std::lock_guard lock(armedMutex());
    armed()[journal->database] = Armed{next, journal};
}

void disarm(const File *journal)
{
    std::lock_guard lock(armedMutex());
    const auto i = armed().find(journal->database);
    if (i != armed().end() && i->second.journal == journal)
        armed().erase(i);
}

bool armedValue(const char *database, quint32 *next)
{
    std::lock_guard lock(armedMutex());
    const auto i = armed().find(database);
    if (i == armed().end())
        return false;
    *next = i->second.next;
    return true;
}

// The database's application bytes and its count of changes as they are on disk, read through a
// handle of its own (the lower layer keeps this process's locks on the file when that handle
// closes). A file still shorter than its header holds 0 there.
int valueOnDisk(const char *database, quint32 *value, quint32 *count)
{
    const std::unique_ptr<char[]> memory(new char[size_t(lower->szOsFile)]());
    auto *f = reinterpret_cast<sqlite3_file *>(memory.get());
    int flags = 0;
    int rc = lower->xOpen(lower, database, f, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    unsigned char bytes[common::DatabaseStampOffset + 4] = {};
    if (rc == SQLITE_OK)
        rc = f->pMethods->xRead(f, bytes, int(sizeof bytes), 0);
    if (f->pMethods)
        f->pMethods->xClose(f);
    if (rc == SQLITE_IOERR_SHORT_READ)
        rc = SQLITE_OK;
    *value = bigEndian32(bytes + common::DatabaseStampOffset);
    *count = bigEndian32(bytes + common::DatabaseCountOffset);
    return rc;
}

// Whether a journal's stamp names a database that holds value with count in its header: the value
// before with its count, or the new one with its count or the next.
bool stampNamesDatabase(const common::JournalStamp &stamp, quint32 value, quint32 count)
{
    if (!stamp.counted)
        return value == stamp.previous || value == stamp.next;
    return (value == stamp.previous && count == stamp.count)
           || (value == stamp.next && (count == stamp.count || count == stamp.count + 1));
}

// Whether a journal's first bytes (up to the end of its stamp) carry a stamp naming database as it
// is on disk now.
bool stampBytesNameDatabase(const char *bytes, const char *database)
{
    common::JournalStamp stamp;
    if (!common::readJournalStamp(QByteArray(bytes, common::JournalStampOffset + common::JournalStampSize), &stamp))
        return false;
    quint32 value = 0, count = 0;
    if (valueOnDisk(database, &value, &count) != SQLITE_OK)
        return false;
    return stampNamesDatabase(stamp, value, count);
}

// Whether st is what a write of ours leaves at a journal's or log's name: a regular file, known
// by that one name (not a link of either kind).
bool nomUnic(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// The file each journal or log this process opened is, by its name, until SQLite deletes that
// name. SQLite closes a journal and then deletes it by its name (at a commit, a rollback, or once a
// journal found was played back), and the last connection to close a file in log mode puts the log
// it holds into the file and deletes the log by its name: a file another program put at the name
// meanwhile (renamed over ours) is theirs, and stays. The next open finds it and refuses it, naming
// it. Our rollback reads its pages from the handle it holds, our own journal, and the log is put
// into the file from the handle its connection holds, whatever the name leads to.
struct Identity {
    dev_t dev;
    ino_t ino;
    bool playedBack = false;  // a journal found at the name and played back
};
std::map<std::string, Identity> &opened()
{
    static auto *o = new std::map<std::string, Identity>;
    return *o;
}

void rememberJournal(const char *name)
{
    struct stat st {};
    std::lock_guard lock(armedMutex());
    if (::stat(name, &st) == 0)
        opened()[name] = Identity{st.st_dev, st.st_ino};
    else
        opened().erase(name);
}

void rememberIdentity(const char *name, const struct stat &st, bool playedBack)
{
    std::lock_guard lock(armedMutex());
    opened()[name] = Identity{st.st_dev, st.st_ino, playedBack};
}

// A file SQLite deletes by a journal's or log's name without having opened it there: beside a
// database of no pages at all, it takes what lies at either name for a leftover of a database
// deleted before (or of one whose first write was undone) and deletes it by name. A database of
// ours is never empty: what lies there then is a leftover of ours only when deleting it loses
// nothing (an empty file of that one name) or, at the journal's name, when its stamp names the
// database as it is now (a first write of ours undone). Anything else was put there by another
// program, or holds another file's state, and stays where it was put.
bool leftoverToDelete(const char *name, std::optional<Identity> *quin)
{
    const std::string n(name);
    static const std::string journal = "-journal", log = "-wal";
    const auto acaba = [&](const std::string &sufix) {
        return n.size() > sufix.size() && n.compare(n.size() - sufix.size(), sufix.size(), sufix) == 0;
    };
    const bool esDiari = acaba(journal);
    if (!esDiari && !acaba(log))
        return true;
    // Nothing there: nothing to delete.
    struct stat st {};
    if (::lstat(name, &st) != 0)
        return false;
    if (!nomUnic(st))
        return false;
    *quin = Identity{st.st_dev, st.st_ino};
    if (st.st_size == 0)
        return true;
    if (!esDiari || st.st_size < common::JournalStampOffset + common::JournalStampSize)
        return false;
    const int fd = common::openCompanionToRead(name);
    if (fd < 0)
        return false;
    char bytes[common::JournalStampOffset + common::JournalStampSize] = {};
    struct stat obert {};
    const bool llegit = ::fstat(fd, &obert) == 0 && obert.st_dev == st.st_dev && obert.st_ino == st.st_ino
                        && ::pread(fd, bytes, sizeof bytes, 0) == ssize_t(sizeof bytes);
    // A journal holds no lock of SQLite's: this handle's close gives none away.
    ::close(fd);
    return llegit && stampBytesNameDatabase(bytes, n.substr(0, n.size() - journal.size()).c_str());
}

// Whether the name still leads to the journal this process opened there (or to nothing, or to a
// leftover SQLite may delete, leftoverToDelete()); quin gets the file found so, when it is known.
bool stillOurJournal(const char *name, std::optional<Identity> *quin)
{
    std::unique_lock lock(armedMutex());
    const auto i = opened().find(name);
    if (i == opened().end()) {
        lock.unlock();
        return leftoverToDelete(name, quin);
    }
    const Identity ours = i->second;
    opened().erase(i);
    *quin = ours;
    struct stat st {};
    if (::lstat(name, &st) != 0)
        return true;
    return S_ISREG(st.st_mode) && st.st_dev == ours.dev && st.st_ino == ours.ino;
}

// Deletes the file at name only when it is the one quin names. The system deletes by name alone,
// and another program may put a file of its own at the name after the look: so the name is first
// moved to one of our own beside it, in one step, and what it held is looked at there. Our file
// is deleted; anything else goes back to its name (unless yet another file came there meanwhile:
// it then keeps the one it was moved to, whole).
int deleteIfStill(const char *name, const Identity &quin, int syncDir)
{
    if (const auto &hook = companionDeleteHook())
        hook(name);
    std::string apart;
    for (int intent = 0;; ++intent) {
        char sufix[40];
        std::snprintf(sufix, sizeof sufix, ".%ld-%08x.del", long(::getpid()), QRandomGenerator::global()->generate());
        apart = std::string(name) + sufix;
        if (::renameat2(AT_FDCWD, name, AT_FDCWD, apart.c_str(), RENAME_NOREPLACE) == 0
            || (errno == EINVAL && ::rename(name, apart.c_str()) == 0))
            break;
        const int causa = errno;
        // Nothing at the name: nothing is left there to be played back, which is all the delete
        // is for.
        if (causa == ENOENT)
            return SQLITE_OK;
        if (causa == EEXIST && intent < 8)
            continue;
        if (quin.playedBack && (causa == EACCES || causa == EPERM || causa == EROFS))
            common::companionNotDeleted(QFile::decodeName(name), causa);
        return SQLITE_IOERR_DELETE;
    }
    struct stat st {};
    if (::lstat(apart.c_str(), &st) != 0)
        return SQLITE_OK;
    if (S_ISREG(st.st_mode) && st.st_dev == quin.dev && st.st_ino == quin.ino) {
        const int rc = lower->xDelete(lower, apart.c_str(), syncDir);
        return rc == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : rc;
    }
    if (::renameat2(AT_FDCWD, apart.c_str(), AT_FDCWD, name, RENAME_NOREPLACE) != 0 && errno == EINVAL
        && ::link(apart.c_str(), name) == 0)
        ::unlink(apart.c_str());
    return SQLITE_OK;
}

// Whether the file a write found at its journal's name (open on s's handle, which the write would
// write over) is one this program's layer left there for this database: nothing in it yet, or a
// journal whose stamp names the database as it is (the same judgment as a journal to play back:
// the value before with its count, or the new one with its count or the next). A write stopped
// before its journal reached the disk leaves its header with SQLite's mark blank and the stamp
// whole, and one kept between writes (its header blanked) keeps the stamp of the last. Anything
// else, with or without SQLite's header, was written by another program, whose file it is.
bool journalLeftByUs(File *s)
{
    sqlite3_int64 size = -1;
    if (s->lower->pMethods->xFileSize(s->lower, &size) != SQLITE_OK)
        return false;
    if (size == 0)
        return true;
    if (size < common::JournalStampOffset + common::JournalStampSize)
        return false;
    char bytes[common::JournalStampOffset + common::JournalStampSize] = {};
    return s->lower->pMethods->xRead(s->lower, bytes, int(sizeof bytes), 0) == SQLITE_OK && stampBytesNameDatabase(bytes, s->database);
}

quint32 drawNext(quint32 previous)
{
    quint32 v = 0;
    while (v == 0 || v == previous || v == common::UnmarkableStamp)
        v = QRandomGenerator::global()->generate();
    return v;
}

int writeLower(File *s, const void *b, int n, sqlite3_int64 o)
{
    return s->lower->pMethods->xWrite(s->lower, b, n, o);
}

// Whether a write at a journal's start is a transaction's first header: SQLite writes the whole
// header (its mark still blank until the journal has reached the disk, or already there when it
// does not sync), with the sizes of sector and page filled in, the padding after them blank.
bool firstHeader(const char *bytes, int n)
{
    const QByteArray head(bytes, std::min(n, common::JournalStampOffset + common::JournalStampSize));
    return n >= common::JournalStampOffset + common::JournalStampSize
           && (std::memcmp(bytes, JournalMagic, 8) == 0 || head.left(8) == QByteArray(8, '\0')) && bigEndian32(bytes + 20) != 0
           && bigEndian32(bytes + 24) != 0 && head.mid(common::JournalStampOffset) == QByteArray(common::JournalStampSize, '\0');
}

int writeJournal(File *s, const void *b, int n, sqlite3_int64 o)
{
    const auto *bytes = static_cast<const char *>(b);
    if (o == 0) {
        if (firstHeader(bytes, n)) {
            common::JournalStamp stamp;
            if (const int rc = valueOnDisk(s->database, &stamp.previous, &stamp.count); rc != SQLITE_OK)
                return rc;
            stamp.next = drawNext(stamp.previous);
            QByteArray copy(bytes, n);
            copy.replace(common::JournalStampOffset, common::JournalStampSize, common::journalStampBytes(stamp));
            const int rc = writeLower(s, copy.constData(), n, o);
            if (rc == SQLITE_OK) {
                s->stamped = true;
                s->previous = stamp.previous;
                s->number = 0;
                arm(s, stamp.next);
            }
            return rc;
        }
        if (n < 8 || std::memcmp(bytes, JournalMagic, 8) != 0) {
            // The header blanked: the transaction is over, the journal stays for the next one.
            // (SQLite's later rewrites of the mark and the count of records carry the mark.)
            disarm(s);
            s->stamped = false;
        }
        return writeLower(s, b, n, o);
    }
    // A record is written as its page number, the page, and its check, each on its own.
    if (n == 4) {
        s->numberAt = o;
        s->number = bigEndian32(b);
    } else if (s->stamped && s->number == 1 && o == s->numberAt + 4 && n >= common::DatabaseStampOffset + 4) {
        QByteArray copy(bytes, n);
        putBigEndian32(copy.data() + common::DatabaseStampOffset, s->previous);
        return writeLower(s, copy.constData(), n, o);
    }
    return writeLower(s, b, n, o);
}

int xClose(sqlite3_file *f)
{
    File *s = fileOf(f);
    if (s->kind == Kind::Journal)
        disarm(s);
    const int rc = s->lower->pMethods ? s->lower->pMethods->xClose(s->lower) : SQLITE_OK;
    std::free(s->database);
    s->~File();
    return rc;
}

int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o)
{
    File *s = fileOf(f);
    return s->lower->pMethods->xRead(s->lower, b, n, o);
}

int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    File *s = fileOf(f);
    if (s->kind == Kind::Journal)
        return writeJournal(s, b, n, o);
    quint32 next = 0;
    if (s->kind == Kind::Database && o == 0 && n >= common::DatabaseStampOffset + 4 && armedValue(s->database, &next)) {
        QByteArray copy(static_cast<const char *>(b), n);
        putBigEndian32(copy.data() + common::DatabaseStampOffset, next);
        return writeLower(s, copy.constData(), n, o);
    }
    return writeLower(s, b, n, o);
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    File *s = fileOf(f);
    // A journal emptied is over as one deleted.
    if (s->kind == Kind::Journal && size == 0) {
        disarm(s);
        s->stamped = false;
    }
    return s->lower->pMethods->xTruncate(s->lower, size);
}

int xSync(sqlite3_file *f, int flags)
{
    return fileOf(f)->lower->pMethods->xSync(fileOf(f)->lower, flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return fileOf(f)->lower->pMethods->xFileSize(fileOf(f)->lower, size);
}
int xLock(sqlite3_file *f, int l)
{
    return fileOf(f)->lower->pMethods->xLock(fileOf(f)->lower, l);
}
int xUnlock(sqlite3_file *f, int l)
{
    return fileOf(f)->lower->pMethods->xUnlock(fileOf(f)->lower, l);
}
int xCheckReservedLock(sqlite3_file *f, int *r)
{
    return fileOf(f)->lower->pMethods->xCheckReservedLock(fileOf(f)->lower, r);
}
int xFileControl(sqlite3_file *f, int op, void *a)
{
    return fileOf(f)->lower->pMethods->xFileControl(fileOf(f)->lower, op, a);
}
int xSectorSize(sqlite3_file *f)
{
    return fileOf(f)->lower->pMethods->xSectorSize(fileOf(f)->lower);
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return fileOf(f)->lower->pMethods->xDeviceCharacteristics(fileOf(f)->lower);
}
// The shared memory is deleted by its name too, by the last connection to close the file in log
// mode: a file another program put at the name meanwhile (renamed over it with a log of its own)
// is theirs, and stays.
std::string shmName(const File *s)
{
    return std::string(s->database) + "-shm";
}

// A log and its index name no database. Whoever of ours holds the file in log mode leaves in the
// index's spare bytes (common::LogIndexMarkOffset, which SQLite never reads or writes) the mark of
// the value the database holds on disk, as soon as it maps the index: an index a program of ours
// held, killed at any step after (a write, a checkpoint, a rebuild of the index), carries the mark,
// and a log with its index renamed beside another file is told from our own killed program's. The
// value on disk changes only with the first page written under a journal of ours: in log mode,
// pages go into the file only from the log, as they were read. The mark is the value's
// common::logIndexMark(), never 0 (no mark), also for a file whose header holds 0 there (never
// stamped: only ever written in log mode).
// The first program at the index of a file nobody keeps open cuts it to 3 bytes before it builds it
// again from the log (under the log's lock, which it may wait for), and maps nothing of it until
// then: the mark is written into the cut file at once (killed in the instant between, the index is
// left without it), through the handle the lower layer holds (a handle of our own, closed, would
// give away the process's locks on it). The file grows to the mark's end, short of a region,
// which SQLite reads as the cut index it is and lays out later without touching the mark.
void putMark(volatile unsigned char *mark, quint32 value)
{
    char bytes[4];
    putBigEndian32(bytes, common::logIndexMark(value));
    for (int i = 0; i < 4; ++i)
        if (mark[i] != static_cast<unsigned char>(bytes[i]))
            mark[i] = static_cast<unsigned char>(bytes[i]);
}

void markIndex(File *s)
{
    quint32 value = 0, count = 0;
    if (!s->shm0 || valueOnDisk(s->database, &value, &count) != SQLITE_OK)
        return;
    putMark(static_cast<volatile unsigned char *>(s->shm0) + common::LogIndexMarkOffset, value);
}

void markCutIndex(File *s)
{
    quint32 value = 0, count = 0;
    if (!s->shmKnown || valueOnDisk(s->database, &value, &count) != SQLITE_OK)
        return;
    char bytes[4];
    putBigEndian32(bytes, common::logIndexMark(value));
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent *e = ::readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        struct stat t {};
        if (end == e->d_name || *end || fd == ::dirfd(fds) || ::fstat(int(fd), &t) != 0 || t.st_dev != s->shmDev || t.st_ino != s->shmIno)
            continue;
        char now[4] = {};
        if (::pread(int(fd), now, 4, common::LogIndexMarkOffset) == 4 && std::memcmp(now, bytes, 4) == 0)
            break;
        if (::pwrite(int(fd), bytes, 4, common::LogIndexMarkOffset) == 4)
            break;
    }
    ::closedir(fds);
}

// A connection's first map opens the shared memory at its name (making it when nothing is there),
// writes the index over what it holds and, as the log ends, deletes it by that name: a file there
// that is not SQLite's (sharedMemoryToMap()) is refused first, left as it is, and named.
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **p)
{
    File *s = fileOf(f);
    if (!s->shmMapped && s->kind == Kind::Database && !common::sharedMemoryToMap(QFile::decodeName(shmName(s).c_str()))) {
        common::refuseCompanion(QFile::decodeName(shmName(s).c_str()));
        return SQLITE_CANTOPEN;
    }
    const int rc = s->lower->pMethods->xShmMap(s->lower, region, size, extend, p);
    if (rc == SQLITE_OK)
        s->shmMapped = true;
    struct stat st {};
    if (rc == SQLITE_OK && !s->shmKnown && s->kind == Kind::Database && ::stat(shmName(s).c_str(), &st) == 0) {
        s->shmKnown = true;
        s->shmDev = st.st_dev;
        s->shmIno = st.st_ino;
    }
    if (rc == SQLITE_OK && region == 0 && p && s->kind == Kind::Database) {
        if (*p && s->shm0 != *p) {
            s->shm0 = *p;
            markIndex(s);
        } else if (!*p) {
            markCutIndex(s);
        }
    }
    return rc;
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return fileOf(f)->lower->pMethods->xShmLock(fileOf(f)->lower, offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    fileOf(f)->lower->pMethods->xShmBarrier(fileOf(f)->lower);
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    File *s = fileOf(f);
    struct stat st {};
    if (deleteFlag && s->shmKnown && ::lstat(shmName(s).c_str(), &st) == 0
        && (!S_ISREG(st.st_mode) || st.st_dev != s->shmDev || st.st_ino != s->shmIno))
        deleteFlag = 0;
    s->shmKnown = false;
    s->shmMapped = false;
    s->shm0 = nullptr;
    return s->lower->pMethods->xShmUnmap(s->lower, deleteFlag);
}
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p)
{
    return fileOf(f)->lower->pMethods->xFetch(fileOf(f)->lower, o, n, p);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p)
{
    return fileOf(f)->lower->pMethods->xUnfetch(fileOf(f)->lower, o, p);
}

// One table of methods per version the lower layer's files may have: a file offers SQLite no
// method its lower file lacks.
const sqlite3_io_methods methods[3] = {
    {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
     xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
     xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr},
    {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
     xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch},
};

// The descriptor of a file the lower layer opened, where that layer is one of the system's own
// (its file holds its methods, its layer, its lock record and then the descriptor; the layer is
// checked): -1 when it is not so.
int descriptorOf(const sqlite3_file *f)
{
    struct Unix {
        const sqlite3_io_methods *methods;
        sqlite3_vfs *vfs;
        void *inode;
        int h;
    };
    const auto *u = reinterpret_cast<const Unix *>(f);
    return std::strncmp(lower->zName, "unix", 4) == 0 && lower->szOsFile >= int(sizeof(Unix)) && u->vfs == lower ? u->h : -1;
}

// An open that fails after the lower layer's file was made: closed and undone, f left unopened.
int abandonar(File *s, sqlite3_file *f, int codi)
{
    if (s->lower->pMethods)
        s->lower->pMethods->xClose(s->lower);
    std::free(s->database);
    s->~File();
    f->pMethods = nullptr;
    return codi;
}

// A journal to play back or a log to take in: judged, and then opened. Another program may give
// the name to a file of its own in between (renamed over the one judged). So the file at the name
// is opened first, by a handle of our own (never through a link), and judged through that handle.
// The lower layer then opens the name: where its handle is on another file by then, it is moved
// to the one judged (the stranger stays at the name as it was put, and our own journal or log,
// renamed over, is still played back or taken in); where that cannot be done, what is at the name
// is judged again.
// Nothing at the name: the lower layer makes the log only where nothing is still (a file put there
// meanwhile is judged as any other), and a journal gone is none to play back.
int openJudged(File *s, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    const auto deixar = [&](int codi) { return abandonar(s, f, codi); };
    for (int intent = 0;; ++intent) {
        // A pipe at the name is not even opened (the writer waiting in its open would be let go).
        const int fd = common::openCompanionToRead(name);
        if (fd < 0) {
            const int causa = errno;
            struct stat st {};
            if (causa != ENOENT) {
                // A link, or no regular file: someone else's. A file this user cannot read, the
                // lower layer could not open either.
                if (::lstat(name, &st) == 0 && !S_ISREG(st.st_mode))
                    common::refuseCompanion(QFile::decodeName(name));
                return deixar(SQLITE_CANTOPEN);
            }
            if (!(flags & SQLITE_OPEN_CREATE))
                return deixar(SQLITE_CANTOPEN);
            const int rc = lower->xOpen(lower, name, s->lower, flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
            if (s->lower->pMethods) {
                if (flags & SQLITE_OPEN_READWRITE)
                    rememberJournal(name);
                break;
            }
            if (intent < 3 && ::lstat(name, &st) == 0)
                continue;
            return deixar(rc);
        }
        struct stat judicat {};
        const bool regular = ::fstat(fd, &judicat) == 0 && S_ISREG(judicat.st_mode);
        if (!regular || !common::companionToTakeIn(QFile::decodeName(name), fd)) {
            ::close(fd);
            if (!regular)
                common::refuseCompanion(QFile::decodeName(name));
            return deixar(SQLITE_CANTOPEN);
        }
        if (const auto &hook = companionTakeInHook())
            hook(name);
        const int rc = lower->xOpen(lower, name, s->lower, flags & ~SQLITE_OPEN_CREATE, outFlags);
        bool mateix = false;
        if (s->lower->pMethods) {
            const int h = descriptorOf(s->lower);
            struct stat obert {};
            mateix = (h >= 0 ? ::fstat(h, &obert) : ::lstat(name, &obert)) == 0 && obert.st_dev == judicat.st_dev
                     && obert.st_ino == judicat.st_ino;
            if (!mateix && h >= 0) {
                char perHandle[40];
                std::snprintf(perHandle, sizeof perHandle, "/proc/self/fd/%d", fd);
                const int acces = ::fcntl(h, F_GETFL);
                const int jutjat = acces < 0 ? -1 : ::open(perHandle, (acces & O_ACCMODE) | O_CLOEXEC);
                mateix = jutjat >= 0 && ::fstat(jutjat, &obert) == 0 && obert.st_dev == judicat.st_dev
                         && obert.st_ino == judicat.st_ino && ::dup3(jutjat, h, O_CLOEXEC) == h;
                if (jutjat >= 0)
                    ::close(jutjat);
            }
            if (!mateix) {
                s->lower->pMethods->xClose(s->lower);
                s->lower->pMethods = nullptr;
            }
        }
        ::close(fd);
        if (!mateix) {
            if (intent < 3)
                continue;
            return deixar(rc == SQLITE_OK ? SQLITE_CANTOPEN : rc);
        }
        if (flags & SQLITE_OPEN_READWRITE)
            rememberIdentity(name, judicat, s->kind == Kind::Journal);
        break;
    }
    const int version = std::min(std::max(s->lower->pMethods->iVersion, 1), 3);
    s->base.pMethods = &methods[version - 1];
    return SQLITE_OK;
}

// The lower layer is asked for with its own handle, whichever layer SQLite called (another layer
// put in front of this one copies its methods).
int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *s = new (f) File{};
    s->lower = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + LowerOffset);
    s->lower->pMethods = nullptr;
    static const std::string suffix = "-journal";
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        s->kind = Kind::Database;
        s->database = strdup(name);
    } else if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        const std::string n(name);
        if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
            s->kind = Kind::Journal;
            s->database = strdup(n.substr(0, n.size() - suffix.size()).c_str());
        }
    }
    // SQLite opens a journal that is there without creating it only to play it back (under the
    // database's exclusive lock), and a log whenever it takes one in: either is judged first, and
    // one that is not its database's is refused, left as it is (the read fails, naming it).
    const bool playback = s->kind == Kind::Journal && (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE);
    if (name && (playback || (flags & SQLITE_OPEN_WAL)))
        return openJudged(s, name, f, flags, outFlags);
    // SQLite's look for a journal to play back opens what is at the name read-only and reads its
    // first byte: what is there and is no regular file (a named pipe, whose open would wait for a
    // writer for ever; a folder, whose read fails as a disk error) is refused before it is opened,
    // and the read stops naming it.
    if (name && s->kind == Kind::Journal && !(flags & SQLITE_OPEN_CREATE) && !playback) {
        const int fd = common::openCompanionToRead(name);
        if (fd < 0 && errno == EISDIR) {
            common::refuseCompanion(QFile::decodeName(name));
            std::free(s->database);
            s->~File();
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // A write opens its journal to create it. A file already at the name is met only when it was
    // left by a write before (the journal of a write stopped before its journal reached the disk,
    // or one kept between writes, its header blanked) or put there by someone else: SQLite's look
    // for a journal to play back passes over one whose first byte is 0, and would write over it.
    // What a write of ours leaves there is a regular file with that one name: a link (symbolic,
    // which the lower layer would follow to write or make a file where it leads; or a second
    // name of a file kept elsewhere, whose bytes our journal would become) is someone else's
    // whatever it holds, and is refused before anything is opened through it.
    const bool creacio = s->kind == Kind::Journal && (flags & SQLITE_OPEN_CREATE);
    int rc = SQLITE_CANTOPEN;
    bool nou = false;
    struct stat abans {};
    bool vist = false;
    const auto deixar = [&](int codi) { return abandonar(s, f, codi); };
    if (creacio) {
        // No name of that length can be made in the folder: no journal, and no file to meet there.
        if (::lstat(name, &abans) != 0 && errno == ENAMETOOLONG) {
            common::companionNotMade(QFile::decodeName(name), ENAMETOOLONG);
            return deixar(SQLITE_CANTOPEN);
        }
        if (::lstat(name, &abans) != 0 && errno == ENOENT) {
            rc = lower->xOpen(lower, name, s->lower, flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
            nou = s->lower->pMethods != nullptr;
            // Nothing at the name, and none could be made there: the folder takes no new file.
            if (!nou && ::lstat(name, &abans) != 0 && errno == ENOENT) {
                common::companionNotMade(QFile::decodeName(name));
                return deixar(rc);
            }
        }
        if (!nou) {
            vist = ::lstat(name, &abans) == 0;
            if (vist && !nomUnic(abans)) {
                common::refuseCompanion(QFile::decodeName(name), true);
                return deixar(SQLITE_CANTOPEN);
            }
        }
    }
    if (!nou)
        rc = lower->xOpen(lower, name, s->lower, flags, outFlags);
    if (!s->lower->pMethods)
        return deixar(rc);
    // The name may have been given to another file between the look and the open.
    struct stat despres {};
    if (creacio && !nou && vist
        && (::lstat(name, &despres) != 0 || !nomUnic(despres) || despres.st_dev != abans.st_dev || despres.st_ino != abans.st_ino)) {
        common::refuseCompanion(QFile::decodeName(name), true);
        return deixar(SQLITE_CANTOPEN);
    }
    if (creacio && !nou && !journalLeftByUs(s)) {
        common::refuseCompanion(QFile::decodeName(name), true);
        s->lower->pMethods->xClose(s->lower);
        std::free(s->database);
        s->~File();
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    // Only a journal or log opened to be written or played back is one SQLite deletes by name
    // afterwards: the look for a journal to play back opens what is there read-only, and what it
    // found there is not made ours by that.
    if ((s->kind == Kind::Journal || (name && (flags & SQLITE_OPEN_WAL))) && (flags & SQLITE_OPEN_READWRITE))
        rememberJournal(name);
    const int version = std::min(std::max(s->lower->pMethods->iVersion, 1), 3);
    s->base.pMethods = &methods[version - 1];
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // Another program's file at our journal's name is left as it is; our journal, unlinked by the
    // rename that put it there, is gone with our handle.
    std::optional<Identity> quin;
    if (name && !stillOurJournal(name, &quin))
        return SQLITE_OK;
    if (quin)
        return deleteIfStill(name, *quin, syncDir);
    const int rc = lower->xDelete(lower, name, syncDir);
    // Nothing at the name (our journal moved away from it by another program): nothing is left
    // there to be played back, which is all the delete is for. The commit that asked has written
    // the file whole; told failed, the user would take a saved change for a lost one.
    return rc == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : rc;
}

}  // namespace

std::function<void(const char *name)> &companionTakeInHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

std::function<void(const char *name)> &companionDeleteHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

bool installJournalStamp()
{
    static const bool installed = [] {
        if (sqlite3_initialize() != SQLITE_OK)
            return false;
        lower = sqlite3_vfs_find(nullptr);
        if (!lower)
            return false;
        layer = *lower;
        layer.zName = "torvel-stamp";
        layer.szOsFile = LowerOffset + lower->szOsFile;
        layer.pNext = nullptr;
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    }();
    return installed;
}

}  // namespace store
