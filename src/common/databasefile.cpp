#include "common/databasefile.h"

#include "common/fitxerdelacapa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <memory>
#include <optional>

#include <algorithm>
#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace common {

quint32 bigEndian32(const void *p)
{
    const auto *u = static_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

void putBigEndian32(char *p, quint32 v)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

quint32 logIndexMark(quint32 value)
{
    return value ^ UnmarkableStamp;
}

QStringList databaseCompanions(const QString &path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

namespace {

// Removes every file named (one already gone counts as removed); errno holds the first failure's cause.
bool unlinkAll(const QStringList &files)
{
    int error = 0;
    for (const QString &f : files)
        if (::unlink(QFile::encodeName(f).constData()) != 0 && errno != ENOENT && !error)
            error = errno;
    errno = error;
    return error == 0;
}

// The first bytes of the file at path (fewer when it is shorter); false when it cannot be read or is
// no regular file. Only for the files beside a database: SQLite locks the database itself, never
// its rollback journal or its log, so a handle of our own on those gives no lock away. The shared
// memory of a log does hold locks (a file another program keeps in that mode stays so for our
// connections too), and closing any handle of ours on it would give them all away: a file this
// process already holds open is read through the handle it has, and a handle of our own is opened
// only where there is none.
// Calls use with each handle this process holds on the file s describes, until use answers true
// (the handle may close and its number go to another file meanwhile: use checks it with fstat).
bool withOpenHandle(const struct stat &s, const std::function<bool(int fd)> &use)
{
    QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return false;
    for (const QString &n : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const int fd = n.toInt(&numero);
        struct stat t {};
        if (numero && ::stat(QFile::encodeName(fds.filePath(n)).constData(), &t) == 0 && t.st_dev == s.st_dev
            && t.st_ino == s.st_ino && use(fd))
            return true;
    }
    return false;
}

// Whether fd is (still) a handle of the file s describes.
bool sameFile(int fd, const struct stat &s)
{
    struct stat u {};
    return ::fstat(fd, &u) == 0 && u.st_dev == s.st_dev && u.st_ino == s.st_ino;
}

// The journal or log a judgment on this thread reads through a handle its caller opened on it
// (companionToTakeIn(path, fd)): every read of that name during the judgment is a read of that
// handle's file, the one the caller then plays back or takes in, whatever the name leads to
// meanwhile.
struct Fixat {
    QString path;
    int fd = -1;
};
thread_local Fixat fixat;

bool esFixat(const QString &path)
{
    return fixat.fd >= 0 && path == fixat.path;
}

}  // namespace

int openCompanionToRead(const char *name)
{
    struct stat s {};
    if (::lstat(name, &s) != 0)
        return -1;
    if (!S_ISREG(s.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // Given to a pipe between the look and the open: the open does not wait, and fstat tells it.
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat u {};
    if (::fstat(fd, &u) != 0 || !S_ISREG(u.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

namespace {

bool firstBytes(const QString &path, QByteArray *bytes, qint64 *size, int count)
{
    if (esFixat(path)) {
        struct stat u {};
        QByteArray b(count, Qt::Uninitialized);
        const ssize_t llegits = ::pread(fixat.fd, b.data(), size_t(count), 0);
        if (llegits < 0 || ::fstat(fixat.fd, &u) != 0 || !S_ISREG(u.st_mode))
            return false;
        b.truncate(llegits);
        *bytes = b;
        *size = u.st_size;
        return true;
    }
    struct stat s {};
    if (::lstat(QFile::encodeName(path).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    const bool llegit = withOpenHandle(s, [&](int fd) {
        QByteArray b(count, Qt::Uninitialized);
        const ssize_t llegits = ::pread(fd, b.data(), size_t(count), 0);
        struct stat u {};
        if (llegits < 0 || ::fstat(fd, &u) != 0 || !sameFile(fd, s))
            return false;
        b.truncate(llegits);
        *bytes = b;
        *size = u.st_size;
        return true;
    });
    if (llegit)
        return true;
    QFile f;
    const int fd = openCompanionToRead(QFile::encodeName(path).constData());
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    *size = f.size();
    *bytes = f.read(count);
    return true;
}

// Whether `bytes` begins the same as `prefix` (as far as the shorter goes).
bool startsLike(const QByteArray &bytes, const QByteArray &prefix)
{
    const qsizetype n = std::min(bytes.size(), prefix.size());
    return std::memcmp(bytes.constData(), prefix.constData(), size_t(n)) == 0;
}

// Whether a file of `size` bytes beginning with `bytes` is a log's index as SQLite leaves it: whole
// regions of shared memory beginning with the index's version (or not yet written); or cut to 3
// bytes by the first program at the index of a file nobody keeps open, before it builds the index
// again from the log (killed in between, it is left so), ours writing its mark into it at once
// (its end then the mark's).
bool semblaIndex(const QByteArray &bytes, qint64 size)
{
    static const QByteArray version("\x18\xe2\x2d\x00", 4);
    return (size % 32768 == 0 || size == 3 || size == LogIndexMarkOffset + 4)
           && (startsLike(bytes, version) || startsLike(bytes, QByteArray(4, '\0')));
}



const QByteArray &stampMark()
{
    static const QByteArray mark("TorvelJ2", 8);
    return mark;
}

// The mark of the stamps written before they named the count (previous, next and check alone).
const QByteArray &uncountedStampMark()
{
    static const QByteArray mark("TorvelJ1", 8);
    return mark;
}

// Binds the values to each other, so that bytes that merely begin like the mark are no stamp.
quint32 stampCheck(const JournalStamp &s)
{
    const quint32 c = (s.previous * 0x9E3779B1u) ^ (s.next * 0x85EBCA77u) ^ 0x4A53544Du;
    return s.counted ? c ^ (s.count * 0xC2B2AE3Du) ^ 0x27D4EB2Fu : c;
}

// Whether a rollback journal with SQLite's header may be the one of the database at path.
// A journal this program wrote carries a stamp (JournalStamp): it is the database's iff the
// database holds the value (and count) it held when that journal began, or the one that
// transaction gave it.
// A journal of another database, or of a copy of this one that has since gone its own way, holds
// other values. What cannot be read is not held against the journal.
// A journal without a stamp was written by someone else. Every transaction journals the
// database's first page before it changes it, and changes the count of changes in its header
// (one more) only then: so the database's own journal, where it holds that page, holds the count
// the database had (c), and the database holds c or c + 1; such a writer leaves the value in the
// header as it found it, so the record holds the database's. A journal that holds no record of the
// first page (a transaction that changed rows in place and stopped before it wrote the count)
// tells nothing of whose it is, and is refused: played back, another database's pages would go
// into this one.
// untold, when given, is set when the journal is refused for holding no stamp and no record of
// the first page among what SQLite would play back: it may be the database's own as well.
// One judgment reads the database's header and then the journal: a writer at work may end its
// transaction and begin the next in between, so that the two belong to different transactions.
// llegit gets what it read of both, for journalOfDatabase() to tell such a judgment.
struct Llegit {
    QByteArray cap;
    QByteArray diari;  // the journal's first sector (as much of it as there is)
    qint64 mida = -1;
    bool operator==(const Llegit &) const = default;
};

bool judiciDelDiari(const FitxerDeLaCapa &base, const QString &journal, bool *untold, Llegit *llegit, bool avisar = true)
{
    bool sensePrimera = false;
    const auto refusat = [&] {
        if (untold)
            *untold = sensePrimera;
        return false;
    };
    const qint64 n = std::clamp<qint64>(base.mida(), 0, 100);
    QByteArray cap(n, '\0');
    if (n > 0 && !base.llegir(cap.data(), int(n), 0))
        return true;
    if (cap.size() < 100 || !cap.startsWith(QByteArray("SQLite format 3\0", 16)))
        return true;
    llegit->cap = cap;
    const quint32 canvis = bigEndian32(cap.constData() + 24);
    if (const auto &hook = journalJudgmentHook(); hook && avisar)
        hook(journal);
    QFile j;
    if (esFixat(journal)) {
        if (!j.open(fixat.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !j.seek(0))
            return true;
    } else {
        // Whatever is at the name by now (another program may have put a pipe there) is read only
        // if it is a regular file: a pipe's open would wait for a writer.
        const int fd = openCompanionToRead(QFile::encodeName(journal).constData());
        if (fd < 0)
            return true;
        if (!j.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return true;
        }
    }
    const qint64 mida = j.size();
    llegit->mida = mida;
    llegit->diari = j.read(512);
    const QByteArray primera = llegit->diari.left(JournalStampOffset + JournalStampSize);
    JournalStamp segell;
    if (readJournalStamp(primera, &segell)) {
        const quint32 valor = bigEndian32(cap.constData() + DatabaseStampOffset);
        if (!segell.counted)
            return valor == segell.previous || valor == segell.next;
        // The database holds previous, with the count it had, until the transaction first writes
        // its first page; SQLite writes that page with the count one on (a spill before the
        // commit as well as the commit), and next goes with it. A playback stopped after writing
        // the first page back leaves previous and the count of before again.
        return (valor == segell.previous && canvis == segell.count)
               || (valor == segell.next && (canvis == segell.count || canvis == segell.count + 1));
    }
    // SQLite reads no header from a shorter one, nor plays back one whose mark is still blank.
    if (mida < 28 || !startsLike(primera, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)))
        return true;
    sensePrimera = true;
    qint64 capcalera = 0;
    // A journal may hold several runs of records, each after a header of its own at a sector's start.
    for (int runs = 0; runs < 1000 && capcalera + 28 <= mida; ++runs) {
        j.seek(capcalera);
        const QByteArray h = j.read(28);
        if (h.size() < 28 || !h.startsWith(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)))
            return refusat();
        const quint32 sector = bigEndian32(h.constData() + 20), pagina = bigEndian32(h.constData() + 24);
        const quint32 llavor = bigEndian32(h.constData() + 12);
        if (sector < 32 || sector > 65536 || (sector & (sector - 1)) || pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)))
            return refusat();
        const qint64 registre = qint64(pagina) + 8;
        qint64 registres = bigEndian32(h.constData() + 8);
        if (registres == 0xffffffffLL)
            registres = (mida - capcalera - sector) / registre;
        qint64 on = capcalera + sector;
        for (qint64 i = 0; i < registres && on + registre <= mida; ++i, on += registre) {
            j.seek(on);
            const QByteArray r = j.read(registre);
            if (r.size() < registre)
                return refusat();
            // A record whose check does not hold ends what SQLite plays back.
            quint32 suma = llavor;
            for (qint64 k = qint64(pagina) - 200; k > 0; k -= 200)
                suma += quint8(r.at(4 + k));
            if (suma != bigEndian32(r.constData() + 4 + pagina))
                return refusat();
            if (bigEndian32(r.constData()) == 1) {
                const quint32 desat = bigEndian32(r.constData() + 4 + DatabaseCountOffset);
                // A writer that does not stamp never changes the value in the header: its own
                // journal holds the database's there, while another file, or a copy this program
                // has written since, holds a value of its own.
                sensePrimera = false;
                if ((canvis == desat || canvis == desat + 1)
                    && r.mid(4 + DatabaseStampOffset, 4) == cap.mid(DatabaseStampOffset, 4))
                    return true;
                return refusat();
            }
        }
        if (registres == 0)
            return refusat();
        capcalera = ((on + sector - 1) / sector) * sector;
    }
    return refusat();
}

// Whether the journal at `journal` may be the one of the database at path (judiciDelDiari()).
// A judgment refuses it only when a second one, read again, found the same bytes in the header and
// in the journal: a writer that committed, rolled back or began again in between changes them
// (each transaction moves the count of changes on, or draws a new stamp and a new check's seed).
// SQLite plays a journal back only while no connection holds the lock it writes the database
// under. A writer holding it does not own what lies at the journal's name until it writes its own
// there (it deletes, cuts or rewrites only a journal it wrote): one found while it has written
// nothing yet is played back once it ends. So a journal whose stamp or record of the first page
// names another state of the database is refused whether or not a writer holds the lock; one
// that tells nothing of whose it is (untold) is refused only when the lock was free before,
// between and after the two judgments, for a writer at work may not have written that much yet.
bool journalOfDatabase(const QString &path, const QString &journal, bool *untold = nullptr)
{
    const FitxerDeLaCapa base(path);
    if (!base.obert())
        return true;
    for (int intent = 0; intent < 3; ++intent) {
        Llegit primer, segon;
        bool senseRes = false;
        bool lliure = !base.escriptorViu();
        if (judiciDelDiari(base, journal, nullptr, &primer))
            return true;
        lliure = !base.escriptorViu() && lliure;
        if (judiciDelDiari(base, journal, &senseRes, &segon))
            return true;
        lliure = !base.escriptorViu() && lliure;
        if (primer == segon) {
            if (senseRes && !lliure)
                return true;
            if (untold)
                *untold = senseRes;
            return false;
        }
    }
    // Still changing under the reads: someone is writing it, and SQLite judges it under its locks.
    return true;
}

}  // namespace

std::function<void(const QString &log)> &logTakeInHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

std::function<void(const QString &journal)> &journalJudgmentHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

std::function<void(const QString &companion, bool gone)> &companionLookHook()
{
    static std::function<void(const QString &, bool)> hook;
    return hook;
}

QByteArray journalStampBytes(const JournalStamp &stamp)
{
    JournalStamp s = stamp;
    s.counted = true;
    QByteArray b = stampMark();
    b.resize(JournalStampSize);
    putBigEndian32(b.data() + 8, s.previous);
    putBigEndian32(b.data() + 12, s.next);
    putBigEndian32(b.data() + 16, s.count);
    putBigEndian32(b.data() + 20, stampCheck(s));
    return b;
}

bool readJournalStamp(const QByteArray &header, JournalStamp *stamp)
{
    if (header.size() < JournalStampOffset + 20)
        return false;
    const char *p = header.constData() + JournalStampOffset;
    if (std::memcmp(p, uncountedStampMark().constData(), size_t(uncountedStampMark().size())) == 0) {
        const JournalStamp s{bigEndian32(p + 8), bigEndian32(p + 12), 0, false};
        if (bigEndian32(p + 16) != stampCheck(s))
            return false;
        *stamp = s;
        return true;
    }
    if (header.size() < JournalStampOffset + JournalStampSize || std::memcmp(p, stampMark().constData(), size_t(stampMark().size())) != 0)
        return false;
    const JournalStamp s{bigEndian32(p + 8), bigEndian32(p + 12), bigEndian32(p + 16), true};
    if (bigEndian32(p + 20) != stampCheck(s))
        return false;
    *stamp = s;
    return true;
}

bool removeDatabaseFile(const QString &path)
{
    return unlinkAll(databaseCompanions(path) << path);
}

bool isDatabaseFile(const QString &path)
{
    struct stat s {};
    QByteArray bytes;
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 && S_ISREG(s.st_mode) && readDatabaseBytes(path, 0, 16, &bytes)
           && bytes == QByteArray("SQLite format 3\0", 16);
}

bool readDatabaseBytes(const QString &path, qint64 offset, int count, QByteArray *bytes)
{
    const FitxerDeLaCapa f(path);
    if (!f.obert())
        return false;
    const qint64 n = std::clamp<qint64>(f.mida() - offset, 0, count);
    bytes->resize(n);
    return n == 0 || f.llegir(bytes->data(), int(n), offset);
}

bool readDatabaseFile(const QString &path, const std::function<bool(const char *, int)> &take)
{
    const FitxerDeLaCapa f(path);
    if (!f.obert())
        return false;
    constexpr qint64 Tros = 1 << 16;
    QByteArray buffer(int(Tros), Qt::Uninitialized);
    for (qint64 offset = 0; offset < f.mida();) {
        const int n = int(std::min(Tros, f.mida() - offset));
        if (!f.llegir(buffer.data(), n, offset) || !take(buffer.constData(), n))
            return false;
        offset += n;
    }
    return true;
}

bool journalOfUntoldDatabase(const QString &path)
{
    bool untold = false;
    QByteArray bytes;
    qint64 size = 0;
    return path.endsWith(QLatin1String("-journal")) && firstBytes(path, &bytes, &size, 28) && size >= 28
           && !journalOfDatabase(path.chopped(8), path, &untold) && untold;
}

namespace {

// A journal's header: SQLite's mark, or blank until the journal reaches the disk (the rest of the
// header already written), or blank whole once SQLite is done with it (a journal kept between
// transactions is left so). Such a header is judged by journalOfDatabase(); -1 when the header is
// neither (the journal's first `size` bytes, as much of them as `bytes` holds).
int capcaleraDeDiari(const QString &journal, const QByteArray &bytes, qint64 size)
{
    static const QByteArray mark("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (startsLike(bytes, QByteArray(8, '\0')))
        return size < 28 || bytes.mid(8, 20) == QByteArray(20, '\0') || journalOfDatabase(journal.chopped(8), journal);
    if (startsLike(bytes, mark))
        return size < qint64(mark.size()) || journalOfDatabase(journal.chopped(8), journal);
    return -1;
}

// Whether the journal at `journal`, whose header was seen neither SQLite's nor blank, may still be
// its database's. A writer at work writes its journal's header in pieces, and another computer's
// writes reach a network folder one by one: a look may fall between two of them. SQLite plays no
// journal back while a writer holds the lock it writes the database under, and such a writer
// deletes, cuts or rewrites its own. So the header is taken as someone else's only when that lock
// was free before, between and after two looks that read the same bytes; what those read is then
// judged as any header (or when it kept changing under free looks and never showed a header SQLite
// writes). A journal gone by the second look leaves nothing to refuse.
bool diariSenseMarca(const QString &journal)
{
    const FitxerDeLaCapa base(journal.chopped(8));
    // No database to write: nobody is at work on it.
    if (!base.obert())
        return false;
    static const QByteArray mark("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const auto deSQLite = [](const QByteArray &bytes) { return startsLike(bytes, mark) || startsLike(bytes, QByteArray(8, '\0')); };
    bool algunDeSQLite = false;
    for (int intent = 0; intent < 3; ++intent) {
        QByteArray primer, segon;
        qint64 midaPrimer = 0, midaSegon = 0;
        if (base.escriptorViu() || !firstBytes(journal, &primer, &midaPrimer, 512))
            return true;
        if (const auto &hook = journalJudgmentHook())
            hook(journal);
        if (base.escriptorViu() || !firstBytes(journal, &segon, &midaSegon, 512) || base.escriptorViu())
            return true;
        if (primer == segon && midaPrimer == midaSegon) {
            const int judici = capcaleraDeDiari(journal, segon, midaSegon);
            return judici > 0;
        }
        algunDeSQLite = algunDeSQLite || deSQLite(primer) || deSQLite(segon);
    }
    // Still changing under the looks. Where a look found a header SQLite writes, someone may be
    // writing its journal, and SQLite judges it under its locks. A file that never showed one, and
    // changed while no writer held the lock at any look, is another program's at work on it.
    return algunDeSQLite;
}

// Whether the log at `log`, whose header is SQLite's, may be its database's. SQLite takes a log at
// the name as the database's whatever the database's header says, and writes its pages into the
// database when it next gives up the log. A database in log mode says so in its header before any
// log of it is written and until its last log is gone (the header goes back only after the log is
// put in and deleted): so a log that holds anything past its header, beside a database whose
// header says it keeps a rollback journal, is another database's (or the log of a copy that went
// on in log mode). The log is looked at twice, the header read in between, for a writer to change
// the mode meanwhile (the log then deleted, or a new one begun with new salts); a database whose
// header cannot be read is not held against the log.
bool logDeLaBase(const QString &log)
{
    constexpr int CapcaleraDelLog = 32;
    const FitxerDeLaCapa base(log.chopped(4));
    if (!base.obert())
        return true;
    for (int intent = 0; intent < 3; ++intent) {
        QByteArray primer, segon;
        qint64 midaPrimer = 0, midaSegon = 0;
        if (!firstBytes(log, &primer, &midaPrimer, 512) || midaPrimer <= CapcaleraDelLog)
            return true;
        if (const auto &hook = journalJudgmentHook())
            hook(log);
        QByteArray cap(20, '\0');
        if (!base.llegir(cap.data(), int(cap.size()), 0) || !cap.startsWith(QByteArray("SQLite format 3\0", 16)))
            return true;
        if (!firstBytes(log, &segon, &midaSegon, 512))
            return true;
        if (primer == segon && midaPrimer == midaSegon)
            return cap.at(18) == 2 || cap.at(19) == 2;
    }
    // Still changing under the looks: a writer at work on it, in log mode.
    return true;
}

}  // namespace

bool isDatabaseCompanion(const QString &path)
{
    QByteArray bytes;
    qint64 size = 0;
    for (int intent = 0;; ++intent) {
        if (const auto &hook = companionLookHook())
            hook(path, false);
        if (firstBytes(path, &bytes, &size, 28))
            break;
        if (const auto &hook = companionLookHook())
            hook(path, true);
        // Gone since the caller found it (a writer deletes its journal as it ends): nothing of
        // anyone else's is there. One at the name again (the next writer's) is looked at again.
        // What stays there and cannot be read, or is no file, is not SQLite's.
        struct stat s {};
        if (::lstat(QFile::encodeName(path).constData(), &s) != 0)
            return errno == ENOENT;
        if (!S_ISREG(s.st_mode) || intent == 2)
            return false;
    }
    if (size == 0)
        return true;
    if (path.endsWith(QLatin1String("-journal"))) {
        const int judici = capcaleraDeDiari(path, bytes, size);
        return judici >= 0 ? judici != 0 : diariSenseMarca(path);
    }
    if (path.endsWith(QLatin1String("-wal")))
        return (startsLike(bytes, QByteArray("\x37\x7f\x06\x82", 4)) || startsLike(bytes, QByteArray("\x37\x7f\x06\x83", 4)))
               && logDeLaBase(path);
    if (path.endsWith(QLatin1String("-shm")))
        return semblaIndex(bytes, size);
    return false;
}

namespace {

const QByteArray &journalMark()
{
    static const QByteArray mark("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return mark;
}

// A journal SQLite is about to play back: the connection holds its database's exclusive lock (it
// found no writer holding the database), so nobody is at work on either file and one judgment of
// what they hold now is the whole truth. What SQLite would find nothing to play back in is no
// danger; a file without SQLite's mark is someone else's; a journal with the mark is its
// database's only when its stamp or its record of the first page says so. One that tells nothing
// of whose it is is refused here too: no writer is left to own it, and played back it may write
// another file's pages into this one.
// Something at the name that is no regular file (a link leads SQLite to another file, whose
// pages it would play back) is not its database's; nothing there, or a file this user cannot
// read, is left to SQLite.
bool noEsFitxer(const QString &path)
{
    if (esFixat(path))
        return false;
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 && !S_ISREG(s.st_mode);
}

bool diariAReproduir(const QString &journal)
{
    QByteArray bytes;
    qint64 size = 0;
    if (!firstBytes(journal, &bytes, &size, 28))
        return !noEsFitxer(journal);
    if (size == 0 || bytes.startsWith('\0'))
        return true;
    if (size < 28 || !startsLike(bytes, journalMark()))
        return false;
    const FitxerDeLaCapa base(journal.chopped(8));
    if (!base.obert())
        return true;
    bool untold = false;
    Llegit llegit;
    return judiciDelDiari(base, journal, &untold, &llegit, false);
}

// Whether another process holds any of the lock bytes [start, start + count) of the file at shm (the
// shared memory, or the database) (the system tells of no lock of this process's own). A handle
// this process has on the file is used for the question: closing one of our own would give away
// the locks this process holds there.
bool sharedMemoryLockHeldByAnother(const QString &shm, off_t start, off_t count)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(shm).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    const auto held = [&](int fd) {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = start;
        l.l_len = count;
        return ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    };
    bool resposta = false;
    if (withOpenHandle(s, [&](int fd) {
            const bool h = held(fd);
            if (!sameFile(fd, s))
                return false;
            resposta = h;
            return true;
        }))
        return resposta;
    const int fd = openCompanionToRead(QFile::encodeName(shm).constData());
    if (fd < 0)
        return false;
    resposta = held(fd);
    ::close(fd);
    return resposta;
}

// The lock every connection to a database in log mode holds on its shared memory while it is open.
bool sharedMemoryHeldByAnother(const QString &shm)
{
    return sharedMemoryLockHeldByAnother(shm, 128, 1);
}

}  // namespace

bool sharedMemoryToMap(const QString &shm)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(shm).constData(), &s) != 0)
        return errno == ENOENT;
    if (!S_ISREG(s.st_mode))
        return false;
    // Mapped by a connection of this process, or held by another program's: the index of a live
    // log, which SQLite alone writes (whatever other name a backup tool gave it meanwhile).
    if (withOpenHandle(s, [&](int fd) { return sameFile(fd, s); }) || sharedMemoryHeldByAnother(shm))
        return true;
    QByteArray bytes;
    qint64 size = 0;
    if (!firstBytes(shm, &bytes, &size, LogIndexMarkOffset + 4))
        return false;
    // Nobody's live index: a second name of a file kept elsewhere is that file, not ours, unless
    // it is the index a program of ours left killed in log mode (a backup tool that links the
    // folder's files gave it the second name): it carries the mark of the value the database holds.
    if (s.st_nlink != 1) {
        QByteArray cap;
        if (!semblaIndex(bytes, size) || bytes.size() < LogIndexMarkOffset + 4
            || !readDatabaseBytes(shm.chopped(4), 0, DatabaseStampOffset + 4, &cap) || cap.size() < DatabaseStampOffset + 4
            || !cap.startsWith(QByteArray("SQLite format 3\0", 16)))
            return false;
        const quint32 marca = bigEndian32(bytes.constData() + LogIndexMarkOffset);
        const quint32 valor = bigEndian32(cap.constData() + DatabaseStampOffset);
        return marca == logIndexMark(valor) || (valor != 0 && marca == valor);
    }
    // Left by a program killed in log mode. Nothing in it at all loses nothing.
    return semblaIndex(bytes, size);
}

namespace {

// Whether another process holds the file's read lock: a connection in log mode holds it from the
// moment it opens the file until it closes it, and its shared memory's lock all the while in
// between (SQLite's locking bytes: the shared ones follow the pending byte and the reserved one).
bool databaseReadByAnother(const QString &database)
{
    constexpr off_t PendingByte = 0x40000000, SharedFirst = PendingByte + 2, SharedSize = 510;
    return sharedMemoryLockHeldByAnother(database, SharedFirst, SharedSize);
}

// Whether another process holds the lock SQLite writes the log under, or the one it rebuilds the
// index under: only under them do the log's header and the index's part ways.
bool logWriterAtWork(const QString &shm)
{
    return sharedMemoryLockHeldByAnother(shm, 120, 1) || sharedMemoryLockHeldByAnother(shm, 122, 1);
}

// A log SQLite is about to take in (its connection opens it to read the commits it holds). A log
// names no database either. It is its database's only when the shared memory beside it indexes
// this log: the index built, its header holding the log's salts, which every log SQLite begins
// draws anew. While another process keeps the file open that is all: the log it writes into is the
// one its index names, and a log put at the name over it (renamed from elsewhere) is indexed by
// nothing there. With nobody else there, the database's header must also say it keeps a log, and
// the index carry the database's mark: a writer of ours killed in log mode leaves all three so,
// while a database left in log mode by a writer that ended whole has none beside it. A file at
// the name without SQLite's mark is someone else's.
// The log, the index and the database's header are read between two looks at the log, for a
// writer to begin or end meanwhile (the looks are taken again when they differ).
// A live writer parts the two for a moment: beginning a new log, it writes the new salts into
// the index and only then the log's new header; a full checkpoint that empties the log does the
// same before it cuts the log. Either holds the lock the log is written under, so while another
// process holds it (or the lock the index is rebuilt under) a log that differs from the index is
// looked at again, for a while, before it is refused; one refused then is told, and nothing of the
// file is lost.
// Whether the log's first 32 bytes are a whole header of SQLite's (its mark, its version, its
// checksum) for pages of the size the database's header names.
bool capcaleraDeLogSencera(const QByteArray &log, const QByteArray &cap)
{
    if (log.size() < 32 || cap.size() < 18)
        return false;
    const quint32 marca = bigEndian32(log.constData());
    if ((marca & ~1u) != 0x377f0682u || bigEndian32(log.constData() + 4) != 3007000u)
        return false;
    const quint32 pagina = (quint32(quint8(cap.at(16))) << 8) | quint8(cap.at(17));
    if (bigEndian32(log.constData() + 8) != (pagina == 1 ? 65536u : pagina))
        return false;
    // The words summed as the mark's last bit says: big-endian when it is 1.
    const auto paraula = [&](int i) {
        const auto *u = reinterpret_cast<const unsigned char *>(log.constData() + i);
        return (marca & 1) ? bigEndian32(u) : (quint32(u[3]) << 24) | (quint32(u[2]) << 16) | (quint32(u[1]) << 8) | quint32(u[0]);
    };
    quint32 s1 = 0, s2 = 0;
    for (int i = 0; i < 24; i += 8) {
        s1 += paraula(i) + s2;
        s2 += paraula(i + 4) + s1;
    }
    return s1 == bigEndian32(log.constData() + 24) && s2 == bigEndian32(log.constData() + 28);
}

bool logAPrendre(const QString &log)
{
    constexpr int CapcaleraDelLog = 32;
    constexpr int EsperesDelEscriptor = 250;  // looks taken again, a short pause apart, while a writer works
    const QString shm = log.chopped(4) + QStringLiteral("-shm");
    for (int intent = 0, esperes = 0; intent < 3;) {
        QByteArray primer, segon;
        qint64 midaPrimer = 0, midaSegon = 0;
        if (!firstBytes(log, &primer, &midaPrimer, CapcaleraDelLog))
            return !noEsFitxer(log);
        if (midaPrimer == 0)
            return true;
        const bool deSQLite = startsLike(primer, QByteArray("\x37\x7f\x06\x82", 4)) || startsLike(primer, QByteArray("\x37\x7f\x06\x83", 4));
        if (deSQLite && midaPrimer <= CapcaleraDelLog)
            return true;
        if (const auto &hook = logTakeInHook())
            hook(log);
        const bool altre = sharedMemoryHeldByAnother(shm);
        const bool treballant = altre && logWriterAtWork(shm);
        // Another program reads the file, yet holds nothing of the shared memory at the name: the
        // index there is not the one it works with (another file's, renamed over it with that
        // file's log), or that program is between the two locks as it opens or closes the file.
        const bool lectorSenseIndex = !altre && databaseReadByAnother(log.chopped(4));
        const FitxerDeLaCapa base(log.chopped(4));
        QByteArray cap(DatabaseStampOffset + 4, '\0');
        const bool capLlegida = base.obert() && base.llegir(cap.data(), int(cap.size()), 0)
                                && cap.startsWith(QByteArray("SQLite format 3\0", 16));
        QByteArray index;
        qint64 midaIndex = 0;
        // The index's header: its first copy, the salts at 32, whether it was built at 12; and the
        // mark of the database our layer left in it (also in an index cut short).
        const bool indexLlegit = deSQLite && firstBytes(shm, &index, &midaIndex, LogIndexMarkOffset + 4);
        const bool indexat = indexLlegit && index.size() >= 48 && index.at(12) != 0 && index.mid(32, 8) == primer.mid(16, 8);
        const bool senseIndex = indexLlegit && (index.size() < 48 || index.at(12) == 0);
        const std::optional<quint32> marca = indexLlegit && index.size() >= LogIndexMarkOffset + 4
                                                 ? std::optional(bigEndian32(index.constData() + LogIndexMarkOffset))
                                                 : std::nullopt;
        if (!firstBytes(log, &segon, &midaSegon, CapcaleraDelLog))
            return !noEsFitxer(log);
        const bool estable = primer == segon && midaPrimer == midaSegon;
        if (estable && altre && indexat)
            return true;
        if (lectorSenseIndex) {
            // Looked at again for a while; still so, the index at the name names nothing of that
            // program's log, and the log is not taken in.
            if (esperes++ < EsperesDelEscriptor) {
                QThread::msleep(2);
                continue;
            }
            return false;
        }
        if (estable && !altre) {
            if (!deSQLite)
                return false;
            // A database whose header cannot be read is not held against the log.
            if (!capLlegida)
                return true;
            if (cap.at(18) != 2 && cap.at(19) != 2)
                return false;
            // Every index a program of ours holds in log mode carries the mark of the database's
            // value, from the moment it maps it (or cuts it, to build it again), so one a program
            // of ours left killed at any step carries it. An index with another mark is another
            // file's, and so is one with none: written by a program that leaves none (the log of
            // another competition written by a plain tool, or the index of another one cut by such
            // a tool), renamed beside ours with its log, which it indexes and which looks as our
            // own killed program's. Its log is not taken in. (The build before this one marked
            // the index with the value as it stands, where the file was ever stamped: its killed
            // writer's log is the file's too.)
            const quint32 valor = bigEndian32(cap.constData() + DatabaseStampOffset);
            if (!marca || (*marca != logIndexMark(valor) && (valor == 0 || *marca != valor)))
                return false;
            // An index cut short or laid out blank, with nobody keeping the file open, is one the
            // first program at it was building again from the log when it was killed: it names
            // no log. The log is then judged by its own header: SQLite's, whole by its checksum,
            // for pages of the database's size.
            return indexat || (senseIndex && capcaleraDeLogSencera(primer, cap));
        }
        if (estable && !treballant)
            return false;
        // Changing under the looks, or a writer of another process at work: looked at again.
        if (treballant && esperes < EsperesDelEscriptor) {
            ++esperes;
            QThread::msleep(2);
        } else {
            ++intent;
        }
    }
    // Still changing under the looks, or still parted from the index while a writer works: when
    // the index never named it, it is not taken in.
    return false;
}

thread_local QString refusat;
thread_local bool refusatEscrivint = false;
thread_local QString noEsborrat;
thread_local int causaNoEsborrat = 0;
thread_local QString noFet;
thread_local int causaNoFet = 0;

}  // namespace

void companionNotMade(const QString &path)
{
    noFet = path;
    const QByteArray carpeta = QFile::encodeName(QFileInfo(path).absolutePath());
    causaNoFet = ::faccessat(AT_FDCWD, carpeta.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

void companionNotMade(const QString &path, int cause)
{
    noFet = path;
    causaNoFet = cause;
}

QString takeCompanionNotMade(int *cause)
{
    if (cause)
        *cause = std::exchange(causaNoFet, 0);
    return std::exchange(noFet, QString());
}

bool companionToTakeIn(const QString &path)
{
    bool nostre = true;
    if (path.endsWith(QLatin1String("-journal")))
        nostre = diariAReproduir(path);
    else if (path.endsWith(QLatin1String("-wal")))
        nostre = logAPrendre(path);
    if (!nostre)
        refuseCompanion(path);
    return nostre;
}

bool companionToTakeIn(const QString &path, int fd)
{
    fixat = Fixat{path, fd};
    const bool nostre = companionToTakeIn(path);
    fixat = Fixat{};
    return nostre;
}

void refuseCompanion(const QString &path, bool write)
{
    refusat = path;
    refusatEscrivint = write;
}

QString takeRefusedCompanion(bool *write)
{
    if (write)
        *write = std::exchange(refusatEscrivint, false);
    return std::exchange(refusat, QString());
}

void companionNotDeleted(const QString &path, int cause)
{
    noEsborrat = path;
    causaNoEsborrat = cause;
}

QString takeCompanionNotDeleted(int *cause)
{
    if (cause)
        *cause = std::exchange(causaNoEsborrat, 0);
    return std::exchange(noEsborrat, QString());
}

}  // namespace common
