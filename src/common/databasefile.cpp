#include "common/databasefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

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
// no regular file.
bool firstBytes(const QString &path, QByteArray *bytes, qint64 *size, int count)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(path).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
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

quint32 bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Whether a rollback journal with SQLite's header may be the one of the database at path. Every
// transaction journals the database's first page before it changes it, and changes the count of
// changes in its header (one more) only then: so the database's own journal, where it holds that
// page, holds the count the database had (c), and the database holds c or c + 1. A journal of
// another database (a copy put at the name after a crash left its journal, a journal moved beside
// it) would write that database's pages into this one: its first page, as a valid record of the
// journal gives it, tells a count the database cannot have. What cannot be read is not held
// against the journal.
bool journalOfDatabase(const QString &path, const QString &journal)
{
    QFile db(path);
    if (!db.open(QIODevice::ReadOnly))
        return true;
    const QByteArray cap = db.read(100);
    if (cap.size() < 100 || !cap.startsWith(QByteArray("SQLite format 3\0", 16)))
        return true;
    const quint32 canvis = bigEndian32(cap.constData() + 24);
    QFile j(journal);
    if (!j.open(QIODevice::ReadOnly))
        return true;
    const qint64 mida = j.size();
    qint64 capcalera = 0;
    // A journal may hold several runs of records, each after a header of its own at a sector's start.
    for (int runs = 0; runs < 1000 && capcalera + 28 <= mida; ++runs) {
        j.seek(capcalera);
        const QByteArray h = j.read(28);
        if (h.size() < 28 || !h.startsWith(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)))
            return true;
        const quint32 sector = bigEndian32(h.constData() + 20), pagina = bigEndian32(h.constData() + 24);
        const quint32 llavor = bigEndian32(h.constData() + 12);
        if (sector < 32 || sector > 65536 || (sector & (sector - 1)) || pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)))
            return true;
        const qint64 registre = qint64(pagina) + 8;
        qint64 registres = bigEndian32(h.constData() + 8);
        if (registres == 0xffffffffLL)
            registres = (mida - capcalera - sector) / registre;
        qint64 on = capcalera + sector;
        for (qint64 i = 0; i < registres && on + registre <= mida; ++i, on += registre) {
            j.seek(on);
            const QByteArray r = j.read(registre);
            if (r.size() < registre)
                return true;
            // A record whose check does not hold ends what SQLite plays back.
            quint32 suma = llavor;
            for (qint64 k = qint64(pagina) - 200; k > 0; k -= 200)
                suma += quint8(r.at(4 + k));
            if (suma != bigEndian32(r.constData() + 4 + pagina))
                return true;
            if (bigEndian32(r.constData()) == 1) {
                const quint32 desat = bigEndian32(r.constData() + 4 + 24);
                return canvis == desat || canvis == desat + 1;
            }
        }
        if (registres == 0)
            return true;
        capcalera = ((on + sector - 1) / sector) * sector;
    }
    return true;
}

}  // namespace

bool removeDatabaseFile(const QString &path)
{
    return unlinkAll(databaseCompanions(path) << path);
}

bool isDatabaseFile(const QString &path)
{
    QByteArray bytes;
    qint64 size = 0;
    return firstBytes(path, &bytes, &size, 16) && bytes == QByteArray("SQLite format 3\0", 16);
}

bool isDatabaseCompanion(const QString &path)
{
    QByteArray bytes;
    qint64 size = 0;
    if (!firstBytes(path, &bytes, &size, 8))
        return false;
    if (size == 0)
        return true;
    if (path.endsWith(QLatin1String("-journal"))) {
        // A journal's header: SQLite's mark, or blank until the journal reaches the disk (and once
        // SQLite is done with it).
        static const QByteArray mark("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        if (startsLike(bytes, QByteArray(8, '\0')))
            return true;
        return startsLike(bytes, mark) && (size < qint64(mark.size()) || journalOfDatabase(path.chopped(8), path));
    }
    if (path.endsWith(QLatin1String("-wal")))
        return startsLike(bytes, QByteArray("\x37\x7f\x06\x82", 4)) || startsLike(bytes, QByteArray("\x37\x7f\x06\x83", 4));
    if (path.endsWith(QLatin1String("-shm"))) {
        // Whole regions of shared memory, beginning with the version of its index (or not yet written).
        static const QByteArray version("\x18\xe2\x2d\x00", 4);
        return size % 32768 == 0 && (startsLike(bytes, version) || startsLike(bytes, QByteArray(4, '\0')));
    }
    return false;
}

}  // namespace common
