#include "common/databasefile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace common {

QStringList databaseCompanions(const QString &path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

bool removeDatabaseFile(const QString &path)
{
    int error = 0;
    QStringList files = databaseCompanions(path);
    files << path;
    for (const QString &f : files)
        if (::unlink(QFile::encodeName(f).constData()) != 0 && errno != ENOENT && !error)
            error = errno;
    errno = error;
    return error == 0;
}

}  // namespace common
