#include "common/replacefile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace common {

namespace {

bool allowed(ReplaceStep step, const QString &target)
{
    const auto &hook = replaceFaultHook();
    return !hook || hook(step, target);
}

// fsync of a file or folder; false when it cannot be opened or flushed.
bool flushToDisk(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::function<bool(ReplaceStep, const QString &)> &replaceFaultHook()
{
    static std::function<bool(ReplaceStep, const QString &)> hook;
    return hook;
}

FileReplacement::FileReplacement(const QString &target, Leftover leftover)
    : m_target(target), m_working(workingFile(target))
{
    if (leftover == RemoveLeftover)
        QFile::remove(m_working);
}

QString FileReplacement::workingFile(const QString &target)
{
    return target + QStringLiteral(".part");
}

FileReplacement::~FileReplacement()
{
    if (!m_committed)
        QFile::remove(m_working);
}

QString FileReplacement::commit()
{
    if (!QFileInfo(m_working).isFile())
        return QStringLiteral("the new file was not written");
    if (!allowed(ReplaceStep::Flush, m_target) || !flushToDisk(m_working, false))
        return QStringLiteral("the new file cannot be flushed to the disk");
    // rename() puts the new file in the target's place in one step, replacing it.
    if (!allowed(ReplaceStep::Swap, m_target)
        || std::rename(QFile::encodeName(m_working).constData(), QFile::encodeName(m_target).constData()) != 0)
        return QStringLiteral("the file cannot be replaced");
    m_committed = true;
    // The rename itself reaches the disk with the folder.
    flushToDisk(QFileInfo(m_target).absolutePath(), true);
    return QString();
}

QString replaceFile(const QString &target, const std::function<QString(const QString &working)> &write)
{
    FileReplacement r(target);
    const QString error = write(r.working());
    if (!error.isEmpty())
        return error;
    if (!allowed(ReplaceStep::Write, target))
        return QStringLiteral("the new file cannot be written");
    return r.commit();
}

}  // namespace common
