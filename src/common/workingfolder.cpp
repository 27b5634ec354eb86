#include "common/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/replacefile.h"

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

namespace {

// The mark's file name, and its first line.
const QString MarkName = QStringLiteral(".torvel-working");
const QByteArray MarkHeading = QByteArrayLiteral("Working files of Torvel RG; removed with this folder once unused.\n");

// A name the mark can hold: one file name on its own line.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && name != MarkName
           && !name.contains(u'/') && !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(u'\0');
}

int appendToMark(const QString &folder, const QByteArray &text, bool create)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(MarkName));
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0)
        return errno;
    if (create && workingFolderMarkHook())
        workingFolderMarkHook()(folder);
    int error = 0;
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    ::close(fd);
    return error;
}

}  // namespace

int markWorkingFolder(const QString &folder, const QStringList &names)
{
    QByteArray text = MarkHeading;
    for (const QString &name : names) {
        if (!plainName(name))
            return EINVAL;
        text += QFile::encodeName(name) + '\n';
    }
    return appendToMark(folder, text, true);
}

std::function<void(const QString &)> &workingFolderMarkHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

int addToWorkingFolderMark(const QString &folder, const QString &name)
{
    if (!plainName(name))
        return EINVAL;
    return appendToMark(folder, QFile::encodeName(name) + '\n', false);
}

bool isOwnWorkingFolder(const QString &folder)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return false;
    const QString markPath = QDir(folder).filePath(MarkName);
    if (::lstat(QFile::encodeName(markPath).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    QFile mark(markPath);
    if (!mark.open(QIODevice::ReadOnly) || mark.size() > 64 * 1024)
        return false;
    const QByteArray text = mark.readAll();
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A job stopped as it made the mark, before it wrote a byte into it: the folder holds nothing
    // else.
    if (text.isEmpty())
        return entries == QStringList{MarkName};
    if (!text.startsWith(MarkHeading))
        return false;
    QSet<QString> names;
    for (const QByteArray &line : text.mid(MarkHeading.size()).split('\n'))
        if (!line.isEmpty())
            names.insert(QFile::decodeName(line));
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    for (const QString &entry : entries) {
        if (entry == MarkName)
            continue;
        if (::lstat(QFile::encodeName(dir.filePath(entry)).constData(), &s) != 0 || !S_ISREG(s.st_mode))
            return false;
        if (names.contains(entry))
            continue;
        bool own = false;
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            if (entry.endsWith(QLatin1String(suffix)) && names.contains(entry.chopped(int(qstrlen(suffix)))))
                own = true;
        if (!own) {
            const QRegularExpressionMatch m = temporary.match(entry);
            own = m.hasMatch() && (names.contains(m.captured(1)) || m.captured(1) == QLatin1String("qt_temp"));
        }
        if (!own)
            return false;
    }
    return true;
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
        // Checked under the lock: what nobody holds does not change meanwhile.
        if (isOwnWorkingFolder(path) && QDir(path).removeRecursively())
            ++swept;
        ::close(fd);
    }
    return swept;
}

WorkingFolder::WorkingFolder(const QString &folder, const QString &prefix)
{
    sweepWorkingFolders(folder, prefix);
    const QDir dir(folder);
    if (const auto &fault = replaceFaultHook(); fault && !fault(ReplaceStep::Prepare, dir.filePath(prefix))) {
        m_error = replaceFaultError();
        return;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray pattern = QFile::encodeName(dir.filePath(prefix + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data())) {
            m_error = errno;
            return;
        }
        const QString made = QFile::decodeName(pattern);
        m_lock = holdWorkingFolder(made);
        if (m_lock >= 0) {
            // Marked as the program's before anything is made in it; a folder that cannot be
            // marked is not used.
            if (const int error = markWorkingFolder(made); error != 0) {
                QDir(made).removeRecursively();
                ::close(m_lock);
                m_lock = -1;
                m_error = error;
                return;
            }
            m_path = made;
            return;
        }
        // Swept by another job before it was locked: another name.
        QDir(made).removeRecursively();
    }
    m_error = EAGAIN;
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
    if (!m_names.contains(name)) {
        if (m_lock < 0 || addToWorkingFolderMark(m_path, name) != 0)
            return QDir(m_path).filePath(QStringLiteral(".unmarked/") + name);
        m_names << name;
    }
    return QDir(m_path).filePath(name);
}

}  // namespace common
