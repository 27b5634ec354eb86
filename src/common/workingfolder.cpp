#include "common/workingfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

int holdWorkingFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat held {}, named {};
    // The folder locked must still be the one of that name (a sweep may have removed it meanwhile).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(name.constData(), &named) != 0
        || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int flushToDisk(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int sweepWorkingFolders(const QString &folder, const QString &prefix)
{
    const QDir dir(folder);
    int swept = 0;
    // Names are compared as text; links are never followed out of the folder.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!name.startsWith(prefix))
            continue;
        const QString path = dir.filePath(name);
        const int fd = holdWorkingFolder(path);
        if (fd < 0)
            continue;
        if (QDir(path).removeRecursively())
            ++swept;
        ::close(fd);
    }
    return swept;
}

WorkingFolder::WorkingFolder(const QString &folder, const QString &prefix)
{
    sweepWorkingFolders(folder, prefix);
    const QDir dir(folder);
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray pattern = QFile::encodeName(dir.filePath(prefix + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data()))
            return;
        const QString made = QFile::decodeName(pattern);
        m_lock = holdWorkingFolder(made);
        if (m_lock >= 0) {
            m_path = made;
            return;
        }
        // Swept by another job before it was locked: another name.
        QDir(made).removeRecursively();
    }
}

WorkingFolder::~WorkingFolder()
{
    if (m_lock < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

QString WorkingFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

}  // namespace common
