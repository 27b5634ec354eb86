#include "common/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <signal.h>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/replacefile.h"

namespace common {

namespace {

// The mark's file name, and its first line.
const QString MarkName = QStringLiteral(".torvel-working");
const QByteArray MarkHeading = QByteArrayLiteral("Working files of Torvel RG; removed with this folder once unused.\n");
// The line of the mark that names who made it: "/owner <computer> <process> <its start>". (No
// file name begins with "/".)
const QByteArray OwnerLine = QByteArrayLiteral("/owner ");
// The line of the mark that the job's heartbeat changes while it runs: "/beat <16 hex digits>", a
// number that starts anywhere and goes up by one at each beat. Other computers judge whether the
// job runs by whether it changes, never by a time another computer's clock wrote. (Older versions
// of the program pass over it, as over any line that begins with "/".)
const QByteArray BeatLine = QByteArrayLiteral("/beat ");
constexpr int BeatDigits = 16;

std::mutex &hooksMutex()
{
    static std::mutex m;
    return m;
}
std::function<qint64()> &clockHook()
{
    static std::function<qint64()> clock;
    return clock;
}
QByteArray &computerHook()
{
    static QByteArray name;
    return name;
}
std::atomic<int> &heartbeatPeriod()
{
    static std::atomic<int> ms{0};
    return ms;
}

qint64 now()
{
    std::function<qint64()> clock;
    {
        const std::lock_guard<std::mutex> lock(hooksMutex());
        clock = clockHook();
    }
    return clock ? clock() : qint64(std::time(nullptr));
}

// The clock this process measures how long it has watched a mark with: one nobody sets, which
// runs on while the computer sleeps (seconds).
qint64 ownClock()
{
    std::function<qint64()> clock;
    {
        const std::lock_guard<std::mutex> lock(hooksMutex());
        clock = clockHook();
    }
    if (clock)
        return clock();
    struct timespec t {};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec);
}

QByteArray standIn()
{
    const std::lock_guard<std::mutex> lock(hooksMutex());
    return computerHook();
}

QByteArray firstLine(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readLine(256).trimmed() : QByteArray();
}

// This computer in this boot, as a process here sees it: the boot's random id and the process
// numbering it sees (two containers on one computer number processes apart). "" when the system
// does not tell.
QByteArray thisComputer()
{
    if (const QByteArray name = standIn(); !name.isEmpty())
        return name;
    static const QByteArray id = [] {
        const QByteArray boot = firstLine("/proc/sys/kernel/random/boot_id");
        struct stat ns {};
        if (boot.isEmpty() || boot.contains(' ') || ::stat("/proc/self/ns/pid", &ns) != 0)
            return QByteArray();
        return boot + ':' + QByteArray::number(quint64(ns.st_ino));
    }();
    return id;
}

// When the process started (clock ticks since the boot), and whether it is a zombie: from
// /proc/<pid>/stat. Nothing when there is no such process (or the system does not tell).
struct ProcessStart {
    qint64 ticks = 0;
    bool zombie = false;
};
std::optional<ProcessStart> processStart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = f.readAll();
    // After the command's name (which may hold anything) come the state and, 19 fields on, the start.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    return ProcessStart{fields.at(19).toLongLong(), fields.at(0) == "Z" || fields.at(0) == "X"};
}

bool procfs()
{
    static const bool there = processStart(::getpid()).has_value();
    return there;
}

// Whether the process of this computer that made a mark is still running.
bool processAlive(qint64 pid, qint64 start)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (!procfs())
        return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    const std::optional<ProcessStart> s = processStart(pid);
    // The same number taken by a later process is not it.
    return s && !s->zombie && (start == 0 || s->ticks == start);
}

using FolderKey = std::pair<dev_t, ino_t>;

std::optional<FolderKey> folderKey(const QString &folder)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return std::nullopt;
    return FolderKey{s.st_dev, s.st_ino};
}

// Sets the mark's modification time to the clock's now (what older versions judge a mark by).
void refresh(const QByteArray &mark)
{
    const qint64 t = now();
    const struct timespec times[2] = {{time_t(t), 0}, {time_t(t), 0}};
    ::utimensat(AT_FDCWD, mark.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Where the number of the mark's last beat line is in its text, or -1.
qsizetype beatAt(const QByteArray &text)
{
    const qsizetype line = text.lastIndexOf('\n' + BeatLine);
    const qsizetype at = line + 1 + BeatLine.size();
    return line >= 0 && text.size() > at + BeatDigits && text.at(at + BeatDigits) == '\n' ? at : -1;
}

// One beat of a running job: the number of the mark's beat line goes up by one (written in place,
// so the mark does not grow), then the modification time is refreshed.
void beat(const QByteArray &mark)
{
    const int fd = ::open(mark.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        QByteArray text(64 * 1024, '\0');
        const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
        text.truncate(n > 0 ? n : 0);
        if (const qsizetype at = beatAt(text); at >= 0) {
            bool ok = false;
            const quint64 number = text.mid(at, BeatDigits).toULongLong(&ok, 16);
            const QByteArray next = QByteArray::number(number + 1, 16).rightJustified(BeatDigits, '0').right(BeatDigits);
            if (ok)
                (void)::pwrite(fd, next.constData(), size_t(next.size()), off_t(at));
        }
        ::close(fd);
    }
    refresh(mark);
}

// A new beat line, its number taken at random (so that no two jobs show one number).
QByteArray beatLine()
{
    return BeatLine + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(BeatDigits, '0') + '\n';
}

// What this process has seen of the marks of jobs on other computers: each folder's owner and
// beat when first seen so, and when (ownClock()).
struct Watched {
    QByteArray state;
    qint64 since = 0;
};
std::mutex &watchedMutex()
{
    static std::mutex m;
    return m;
}
std::map<QString, Watched> &watched()
{
    static std::map<QString, Watched> w;
    return w;
}

// Whether this process has watched the mark of the folder show the same owner and beat for
// WorkingFolderStaleAfter: its job no longer runs. One seen for the first time, or changed since
// it was last seen, is watched from now on.
bool watchedUnchanged(const QString &folder, const QByteArray &state)
{
    const qint64 t = ownClock();
    // (What a process standing in for another computer sees is that computer's.)
    const QString key = QString::fromUtf8(standIn()) + u'\n' + folder;
    const std::lock_guard<std::mutex> lock(watchedMutex());
    Watched &w = watched()[key];
    if (w.state != state || w.since == 0) {
        w = Watched{state, t};
        return false;
    }
    return t - w.since >= WorkingFolderStaleAfter;
}

// The working folders this process holds, and the thread that keeps their marks fresh.
class Heartbeat {
public:
    Heartbeat()
    {
        // What the thread uses outlives it, down to the end of the process.
        hooksMutex();
        clockHook();
        computerHook();
        heartbeatPeriod();
    }
    ~Heartbeat()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    void keep(const FolderKey &key, const QByteArray &mark)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_marks[key] = mark;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    void letGo(const FolderKey &key)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_marks.erase(key);
    }
    bool kept(const FolderKey &key)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_marks.count(key) > 0;
    }
    void wake() { m_wake.notify_all(); }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            const int period = heartbeatPeriod().load();
            m_wake.wait_for(lock, std::chrono::milliseconds(period > 0 ? period : WorkingFolderHeartbeat));
            if (m_stop)
                break;
            std::vector<QByteArray> marks;
            for (const auto &[key, mark] : m_marks)
                marks.push_back(mark);
            // (A slow disk holds up no one who takes or lets go of a folder meanwhile.)
            lock.unlock();
            for (const QByteArray &mark : marks)
                beat(mark);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<FolderKey, QByteArray> m_marks;
    std::thread m_thread;
    bool m_stop = false;
};

Heartbeat &heartbeat()
{
    static Heartbeat h;
    return h;
}

QByteArray markPathOf(const QString &folder)
{
    return QFile::encodeName(QDir(folder).filePath(MarkName));
}

// Whether a running job, of this process or another, here or on another computer, holds the
// working folder by its mark (one without a mark is held by its lock alone).
bool markedAsHeld(const QString &folder)
{
    const QByteArray markPath = markPathOf(folder);
    struct stat s {};
    if (::lstat(markPath.constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    QFile mark(QFile::decodeName(markPath));
    // A mark that cannot be read may say anything.
    if (!mark.open(QIODevice::ReadOnly))
        return true;
    QByteArray owner, beats;
    for (const QByteArray &line : mark.read(64 * 1024).split('\n'))
        if (line.startsWith(OwnerLine))
            owner = line.mid(OwnerLine.size());
        else if (line.startsWith(BeatLine))
            beats = line;
    const QList<QByteArray> fields = owner.split(' ');
    const QByteArray here = thisComputer();
    if (fields.size() == 3 && !here.isEmpty() && fields.at(0) == here) {
        bool pidOk = false, startOk = false;
        const qint64 pid = fields.at(1).toLongLong(&pidOk), start = fields.at(2).toLongLong(&startOk);
        if (pidOk && startOk) {
            if (pid == ::getpid()) {
                const std::optional<FolderKey> key = folderKey(folder);
                return key && heartbeat().kept(*key);
            }
            return processAlive(pid, start);
        }
    }
    // Another computer's (or an earlier boot's, or a mark that does not say whose): held while its
    // beat changes, as this process sees it on its own clock (the clocks of two computers may be
    // days apart). A mark without a beat (an older version's, or one left empty) is held while
    // its time is fresh by this computer's clock. (A time ahead of the clock is fresh.)
    if (!beats.isEmpty())
        return !watchedUnchanged(folder, owner + '\n' + beats);
    return qint64(s.st_mtime) > now() - WorkingFolderStaleAfter;
}

}  // namespace

int holdWorkingFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat held {}, named {};
    // (A process that stands in for another computer takes locks nobody else sees: none. Where
    // the file system takes no locks at all, the mark alone tells.)
    const bool lock = standIn().isEmpty();
    // The folder locked must still be the one of that name (a sweep may have removed it meanwhile).
    if ((lock && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || ::fstat(fd, &held) != 0
        || ::lstat(name.constData(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev || markedAsHeld(folder)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void keepWorkingFolder(const QString &folder)
{
    if (const std::optional<FolderKey> key = folderKey(folder))
        heartbeat().keep(*key, markPathOf(folder));
}

void letGoOfWorkingFolder(const QString &folder)
{
    if (const std::optional<FolderKey> key = folderKey(folder))
        heartbeat().letGo(*key);
}

void setWorkingFolderClock(std::function<qint64()> clock)
{
    const std::lock_guard<std::mutex> lock(hooksMutex());
    clockHook() = std::move(clock);
}

void setWorkingFolderHeartbeat(int milliseconds)
{
    heartbeatPeriod() = milliseconds;
    heartbeat().wake();
}

void setWorkingFolderComputer(const QByteArray &name)
{
    const std::lock_guard<std::mutex> lock(hooksMutex());
    computerHook() = name;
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
    // Fresh by the clock the marks are judged by.
    if (!error)
        refresh(path);
    return error;
}

// The mark's line naming this process, on this computer.
QByteArray ownerLine()
{
    const QByteArray here = thisComputer();
    if (here.isEmpty())
        return QByteArray();
    const std::optional<ProcessStart> start = processStart(::getpid());
    return OwnerLine + here + ' ' + QByteArray::number(qint64(::getpid())) + ' ' + QByteArray::number(start ? start->ticks : 0) + '\n';
}

}  // namespace

int markWorkingFolder(const QString &folder, const QStringList &names)
{
    QByteArray text = MarkHeading + ownerLine() + beatLine();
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

int claimWorkingFolder(const QString &folder)
{
    return appendToMark(folder, ownerLine() + beatLine(), false);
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
        if (!line.isEmpty() && !line.startsWith('/'))
            names.insert(QFile::decodeName(line));
    // Nothing else is the program's: the files it makes there are named in the mark before they are
    // made (a temporary file of another name, such as a copy's "qt_temp.XXXXXX", is not made there).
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
        // Checked once held: what nobody holds does not change meanwhile.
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
            keepWorkingFolder(m_path);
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
    letGoOfWorkingFolder(m_path);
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
