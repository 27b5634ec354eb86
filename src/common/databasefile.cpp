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
        return startsLike(bytes, mark) || startsLike(bytes, QByteArray(8, '\0'));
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
