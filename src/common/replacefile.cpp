#include "common/replacefile.h"

#include "common/fitxerdelacapa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/workingfolder.h"

namespace common {

namespace {

// 0 when the step may go on, else the errno value it fails with.
int faultAt(ReplaceStep step, const QString &target)
{
    const auto &hook = replaceFaultHook();
    return !hook || hook(step, target) ? 0 : replaceFaultError();
}

// The file a path names once every symbolic link on it is followed (it need not exist).
QString followLinks(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(p);
        if (!fi.isSymLink())
            break;
        p = fi.symLinkTarget();
    }
    return p;
}

// Not an errno value: the target has other names.
constexpr int HardLinked = -1;

// Why the file at `resolved` may not be replaced by this user: 0 when it may (or does not exist
// yet), else the errno value or HardLinked. A file the user may not write (read-only, or another user's) is not
// replaced even where the folder would let a rename through; the effective ids decide, as they do
// for a write. A file with other names (hard links) is not replaced either: they would keep the
// old version.
int refusalOf(const QString &resolved)
{
    const QByteArray name = QFile::encodeName(resolved);
    struct stat s {};
    if (::lstat(name.constData(), &s) != 0)
        return 0;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISREG(s.st_mode) && s.st_nlink > 1)
        return HardLinked;
    return 0;
}

// Whether this user may remove the file at path from its folder, whose sticky bit lets only the
// file's owner, the folder's owner or the administrator do so.
bool mayRemove(const QString &path)
{
    struct stat file {}, folder {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0)
        return true;
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return false;
    const uid_t me = ::geteuid();
    return !(folder.st_mode & S_ISVTX) || me == 0 || file.st_uid == me || folder.st_uid == me;
}

// The name of the working folders of saves of a file: ".<name>.part-XXXXXX".
QString folderPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".part-");
}

// The working folders of saves of `resolved` that nobody holds (their saves were stopped), newest
// first: only folders the program made, holding nothing but their working files; a folder of the
// same kind of name that is not one of them is the user's. (Names are compared as text: a name may
// hold the characters of a wildcard.)
QStringList leftFolders(const QString &resolved)
{
    const QFileInfo fi(resolved);
    const QDir dir = fi.absoluteDir();
    const QString prefix = folderPrefix(fi.fileName());
    QStringList left;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time)) {
        if (!name.startsWith(prefix))
            continue;
        const int fd = holdWorkingFolder(dir.filePath(name));
        if (fd < 0)
            continue;
        if (isOwnWorkingFolder(dir.filePath(name)))
            left << dir.filePath(name);
        ::close(fd);
    }
    return left;
}

// The files named as SQLite's beside `path` that are there.
QStringList companionsThere(const QString &path)
{
    QStringList there;
    for (const QString &companion : databaseCompanions(path)) {
        struct stat s {};
        if (::lstat(QFile::encodeName(companion).constData(), &s) == 0)
            there << companion;
    }
    return there;
}

// Whether the file at path is still the one seen as `vist` (not replaced, written or cut since).
bool mateixFitxer(const QString &path, const struct stat &vist)
{
    struct stat ara {};
    return ::lstat(QFile::encodeName(path).constData(), &ara) == 0 && ara.st_dev == vist.st_dev && ara.st_ino == vist.st_ino
           && ara.st_size == vist.st_size && ara.st_mtim.tv_sec == vist.st_mtim.tv_sec && ara.st_mtim.tv_nsec == vist.st_mtim.tv_nsec
           && ara.st_ctim.tv_sec == vist.st_ctim.tv_sec && ara.st_ctim.tv_nsec == vist.st_ctim.tv_nsec;
}

}  // namespace

ReplaceFailure writeFailureIn(const QString &folder, int error)
{
    const ReplaceFailure f = replaceFailureOf(error);
    if (f != ReplaceFailure::Other)
        return f;
    // No blocks, or no inodes where the file system counts them.
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder).constData(), &s) == 0 && (s.f_bavail == 0 || (s.f_files > 0 && s.f_favail == 0)))
        return ReplaceFailure::DiskFull;
    return ReplaceFailure::Other;
}

ReplaceFailure replaceFailureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ReplaceFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ReplaceFailure::NoPermission;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return ReplaceFailure::InUse;
    default:
        return ReplaceFailure::Other;
    }
}

std::function<bool(ReplaceStep, const QString &)> &replaceFaultHook()
{
    static std::function<bool(ReplaceStep, const QString &)> hook;
    return hook;
}

int &replaceFaultError()
{
    static int error = EIO;
    return error;
}

std::function<ReplaceFailure(const QString &)> &journalSettler()
{
    static std::function<ReplaceFailure(const QString &)> settler;
    return settler;
}

ReplaceFailure settleJournal(const QString &path)
{
    const QString journal = path + QStringLiteral("-journal"), log = path + QStringLiteral("-wal");
    const auto there = [](const QString &f) {
        struct stat s {};
        return ::lstat(QFile::encodeName(f).constData(), &s) == 0;
    };
    if (!there(journal) && !there(log))
        return ReplaceFailure::None;
    const auto &settler = journalSettler();
    return settler ? settler(path) : ReplaceFailure::Journal;
}

QString FileReplacement::workingFile(const QString &target)
{
    const QString resolved = followLinks(target);
    const QString name = QFileInfo(resolved).fileName();
    for (const QString &folder : leftFolders(resolved)) {
        const QString file = QDir(folder).filePath(name);
        if (QFileInfo::exists(file))
            return file;
    }
    // Only one in a working folder the program made and marked: a file beside the target, whatever
    // its name and content ("<name>.part" of earlier versions, a download in progress, a user's
    // database), is not the program's to take up.
    return QString();
}

FileReplacement::FileReplacement(const QString &target, Leftover leftover)
    : m_target(target), m_resolved(followLinks(target))
{
    const QFileInfo fi(m_resolved);
    const QDir dir = fi.absoluteDir();
    if (const int refusal = refusalOf(m_resolved)) {
        // Nothing is touched, not even what stopped saves left.
        m_prepared = false;
        m_reason = refuse(refusal);
        return;
    }
    if (leftover == KeepWorking) {
        const QString left = workingFile(m_target);
        if (!left.isEmpty()) {
            m_lock = holdWorkingFolder(QFileInfo(left).absolutePath());
            if (m_lock >= 0) {
                m_folder = QFileInfo(left).absolutePath();
                m_working = left;
                // This save's now, kept fresh while it lasts.
                claimWorkingFolder(m_folder);
                keepWorkingFolder(m_folder);
                return;
            }
        }
    } else {
        // What stopped saves left: nobody holds those folders any more. Each is checked again
        // under its lock.
        for (const QString &folder : leftFolders(m_resolved)) {
            const int fd = holdWorkingFolder(folder);
            if (fd < 0)
                continue;
            if (isOwnWorkingFolder(folder))
                QDir(folder).removeRecursively();
            ::close(fd);
        }
        // (A file named like the working file of earlier versions, "<name>.part", is not the
        // program's to remove: a browser names a download in progress so, and it may be a
        // database as well.)
    }
    const QString prefix = folderPrefix(fi.fileName());
    int error = faultAt(ReplaceStep::Prepare, m_target);
    for (int attempt = 0; !error && attempt < 16; ++attempt) {
        QByteArray pattern = QFile::encodeName(dir.filePath(prefix + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(pattern.data())) {
            error = errno;
            break;
        }
        const QString folder = QFile::decodeName(pattern);
        m_lock = holdWorkingFolder(folder);
        if (m_lock >= 0) {
            m_folder = folder;
            // Marked as the program's, naming the working file, before it is made.
            error = markWorkingFolder(folder, {fi.fileName()});
            if (error)
                break;
            keepWorkingFolder(folder);
            m_working = QDir(folder).filePath(fi.fileName());
            return;
        }
        // Swept by another save before it was locked: another name.
        QDir(folder).removeRecursively();
    }
    if (!error)
        error = EAGAIN;
    if (!m_folder.isEmpty()) {
        QDir(m_folder).removeRecursively();
        m_folder.clear();
        ::close(m_lock);
        m_lock = -1;
    }
    // No working file then: nothing is written, and nothing is removed (whatever is at any name
    // beside the target is not this save's).
    m_prepared = false;
    fail(error, QString());
}

FileReplacement::~FileReplacement()
{
    if (!m_committed && !m_working.isEmpty())
        removeDatabaseFile(m_working);
    if (!m_folder.isEmpty()) {
        letGoOfWorkingFolder(m_folder);
        QDir(m_folder).removeRecursively();
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

QString FileReplacement::fail(int error, const QString &reason)
{
    m_failure = replaceFailureOf(error);
    return reason;
}

QString FileReplacement::refuse(int refusal)
{
    if (refusal == HardLinked) {
        m_failure = ReplaceFailure::Linked;
        return QStringLiteral("the file has other names (hard links), which a replacement would part from it");
    }
    fail(refusal, QString());
    return QStringLiteral("the file may not be written by this user");
}

QString FileReplacement::ready()
{
    QStringList foreign;
    return beforeSwap(foreign);
}

QString FileReplacement::commit()
{
    QStringList foreign;
    if (const QString reason = beforeSwap(foreign); !reason.isEmpty())
        return reason;
    const QByteArray working = QFile::encodeName(m_working);
    const QByteArray target = QFile::encodeName(m_resolved);
    // rename() puts the new file in the target's place in one step, replacing it.
    if (::rename(working.constData(), target.constData()) != 0)
        return fail(errno, QStringLiteral("the file cannot be replaced"));
    m_committed = true;
    m_failure = ReplaceFailure::None;
    faultAt(ReplaceStep::Swapped, m_target);
    // Only what SQLite left beside the old file goes: an empty journal, the old file's shared
    // memory. Another connection may have taken the new file as soon as it was in place: the
    // journal at the name is then that writer's own, which it needs to roll its pages back, and
    // stays. So the removal happens only under the lock writers take, held by this save from
    // before it looks again until it is done (no writer begins in between), and only of what is
    // still the file it judged (a writer that began and ended since wrote or replaced it). The
    // judgment comes before the lock: under it, every journal would look like a live writer's.
    QList<QPair<QString, struct stat>> jutjats;
    for (const QString &companion : databaseCompanions(m_resolved)) {
        struct stat vist {};
        if (::lstat(QFile::encodeName(companion).constData(), &vist) == 0 && !foreign.contains(companion)
            && isDatabaseCompanion(companion))
            jutjats.append({companion, vist});
    }
    if (!jutjats.isEmpty()) {
        // Under the lock SQLite's writers take: not taken while another connection writes the
        // new file (or when it cannot be opened to write).
        const FitxerDeLaCapa reserva(m_resolved, true);
        if (reserva.obert() && reserva.reservar())
            for (const auto &[companion, vist] : std::as_const(jutjats))
                if (mateixFitxer(companion, vist))
                    ::unlink(QFile::encodeName(companion).constData());
    }
    // The rename and the removals reach the disk with the folder.
    flushToDisk(QFileInfo(m_resolved).absolutePath(), true);
    return QString();
}

QString FileReplacement::beforeSwap(QStringList &foreign)
{
    if (!m_prepared)
        return m_reason.isEmpty() ? QStringLiteral("the working file cannot be made beside the target") : m_reason;
    if (!QFileInfo(m_working).isFile())
        return fail(0, QStringLiteral("the new file was not written"));
    // The target may have changed since the save began.
    if (const int refusal = refusalOf(m_resolved))
        return refuse(refusal);
    const QByteArray working = QFile::encodeName(m_working);
    const QByteArray target = QFile::encodeName(m_resolved);
    // The new file is the old one's successor: same owner and group where allowed (only the
    // administrator gives a file away, but a member of the file's group keeps the group, so that
    // the rest of it can still write a shared file), then the same permissions (a change of owner
    // drops the set-id bits).
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) {
        if (::chown(working.constData(), old.st_uid, old.st_gid) != 0)
            (void)::chown(working.constData(), uid_t(-1), old.st_gid);
        if (::chmod(working.constData(), old.st_mode & 07777) != 0)
            return fail(errno, QStringLiteral("the new file cannot take the old one's permissions"));
    }
    int error = faultAt(ReplaceStep::Flush, m_target);
    if (error || (error = flushToDisk(m_working, false)))
        return fail(error, QStringLiteral("the new file cannot be flushed to the disk"));
    // Files named as SQLite's beside the target that SQLite did not write are someone else's: they
    // stay, and the save stops with the journal's cause (beside a database, the old file or the new
    // one, SQLite would take them for its own and remove them; beside another file one may still
    // be the journal of what was a database). Only shared memory beside files that are no
    // databases does not matter.
    const QStringList there = companionsThere(m_resolved);
    QStringList companions;
    foreign.clear();
    // (One this user may not read is SQLite's as far as is known: putting it back then fails
    // with its cause.)
    for (const QString &companion : there)
        (isDatabaseCompanion(companion) || ::faccessat(AT_FDCWD, QFile::encodeName(companion).constData(), R_OK, AT_EACCESS) != 0
             ? companions
             : foreign)
            << companion;
    const bool databases = isDatabaseFile(m_working) || isDatabaseFile(m_resolved);
    for (const QString &companion : foreign)
        if (databases || !companion.endsWith(QLatin1String("-shm"))) {
            m_failure = ReplaceFailure::Journal;
            return QStringLiteral("beside the file is a journal that is not SQLite's");
        }
    // What SQLite leaves beside the old file once its journal is put back goes after the swap; it
    // must then be removable.
    for (const QString &companion : companions)
        if (!mayRemove(companion))
            return fail(EPERM, QStringLiteral("the journal of the old file cannot be removed"));
    error = faultAt(ReplaceStep::Swap, m_target);
    if (error)
        return fail(error, QStringLiteral("the file cannot be replaced"));
    // A journal left beside the old file belongs to it alone: beside the new one, the next opening
    // would roll the old pages into it. SQLite puts it back into the old file and removes it
    // before the swap, so that nothing is left to do once the new file is in place; until then a
    // stop leaves the old file whole. One SQLite cannot take stays with the old file. (Only
    // someone else's shared memory beside files that are no databases: nothing to put back.)
    if (!companions.isEmpty() || databases) {
        if (const ReplaceFailure settled = settleJournal(m_resolved); settled != ReplaceFailure::None) {
            m_failure = settled;
            return QStringLiteral("the journal beside the file cannot be put back into it");
        }
    }
    return QString();
}

bool copyFileTo(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
    // The source is read through SQLite's layer: a handle of our own on a database that a
    // connection of this process holds locked would give its locks away when it closes.
    struct stat s {};
    if (::stat(from.constData(), &s) != 0 || ::faccessat(AT_FDCWD, from.constData(), R_OK, AT_EACCESS) != 0)
        return false;
    if (!S_ISREG(s.st_mode)) {
        errno = EISDIR;
        return false;
    }
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, s.st_mode & 0777);
    if (out < 0)
        return false;
    int error = 0;
    const bool read = readDatabaseFile(source, [&](const char *block, int n) {
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, block + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                error = errno;
            else if (w > 0)
                done += w;
        }
        return !error;
    });
    if (!read && !error)
        error = EIO;
    if (!error && ::fchmod(out, s.st_mode & 0777) != 0)
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(to.constData());
        errno = error;
        return false;
    }
    return true;
}

QString replaceFile(const QString &target, const std::function<QString(const QString &working)> &write,
                    ReplaceFailure *failure)
{
    FileReplacement r(target);
    const auto failed = [&](ReplaceFailure cause, const QString &reason) {
        if (failure)
            *failure = cause;
        return reason;
    };
    if (r.failure() != ReplaceFailure::None)
        return failed(r.failure(), r.commit());
    errno = 0;
    const QString error = write(r.working());
    const int writeError = errno;
    if (!error.isEmpty())
        return failed(writeFailureIn(QFileInfo(r.working()).absolutePath(), writeError), error);
    if (const int injected = faultAt(ReplaceStep::Write, target))
        return failed(replaceFailureOf(injected), QStringLiteral("the new file cannot be written"));
    const QString swap = r.commit();
    return swap.isEmpty() ? QString() : failed(r.failure(), swap);
}

}  // namespace common
