#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Private working folders of long jobs that build files (a new competition beside its target, the
// copies a query build reads): "<folder>/<prefix>XXXXXX", held while the job runs. The folders may
// be on a folder several computers share, so what tells that a job still holds one is its mark, not
// a lock only the computer that took it may see: the mark names the computer (this boot of it) and
// the process that made it, and the running job keeps it beating (a number in it goes up every
// minute or so, by a thread of its own, whatever the job is doing; its modification time is set
// anew too, for older versions of the program). A folder is left while its job runs:
//  - on this computer, as long as the process the mark names is alive (or holds the folder's lock);
//  - on another computer (or in an earlier boot of this one, or where the mark does not say), as
//    long as its beat changes: only once a process here has itself watched the mark unchanged for
//    WorkingFolderStaleAfter, a margin far above any pause, on its own clock, is the job taken as
//    stopped. No clock of another computer is compared with this one's: they may be days apart.
//    (A mark without a beat, an older version's or one left empty, is judged by its modification
//    time against this computer's clock, as older versions do.)
// A job that was stopped (a killed process) leaves a folder the next job of the same kind, or the
// next start, on this computer removes at once; one that another computer left (or a computer
// switched off) goes once its mark has stood still that long before a process's eyes.
//
// A folder is the program's own by its mark, not by its name: made with the folder, it names the
// working files the job makes there, each before it is made. Only a folder with that mark and
// nothing in it but those files and the journals and logs SQLite keeps beside them is ever
// removed; a folder of the same kind of name that holds anything else (whatever its name: a copy's
// temporary file "qt_temp.XXXXXX" included) is the user's, and stays. A job stopped right as it made the
// mark leaves it empty: an empty mark alone in its folder is the program's too, once stale.
namespace common {

class WorkingFolder {
public:
    // Removes the folders that stopped jobs of this prefix left in `folder` (sweepWorkingFolders()),
    // then makes, locks and marks a new one there, kept fresh while this object lasts. valid() is
    // false when none could be made, and error() says why.
    // (A test makes it fail through replaceFaultHook(), at ReplaceStep::Prepare of the target
    // "<folder>/<prefix>".)
    WorkingFolder(const QString &folder, const QString &prefix);
    // Removes the folder with everything in it, then lets go of it.
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    bool valid() const { return m_lock >= 0; }
    // Why no folder could be made: the errno value (0 when one was).
    int error() const { return m_error; }
    QString path() const { return m_path; }
    // The path of a working file of that name in the folder; the name goes into the folder's mark
    // first (a name that cannot go there is given a path outside any folder, where nothing can be
    // made, so that the job fails rather than leave a file the mark does not name).
    QString filePath(const QString &name) const;

private:
    QString m_path;
    int m_lock = -1;
    int m_error = 0;
    mutable QStringList m_names;
};

// Makes the mark of a working folder just made, naming this computer and process and the working
// files that will be made in it: 0 when done, else the errno value. (The folder counts as held by
// this process only once keepWorkingFolder() says so.)
int markWorkingFolder(const QString &folder, const QStringList &names = {});
// Adds a file name to the mark of a working folder: 0 when done, else the errno value.
int addToWorkingFolderMark(const QString &folder, const QString &name);
// Names this process in the mark of a working folder it takes over from a stopped job: 0 when
// done, else the errno value.
int claimWorkingFolder(const QString &folder);
// Test hook: told the folder once its mark's file is made, before anything is written into it.
std::function<void(const QString &folder)> &workingFolderMarkHook();
// Whether the folder at path is a working folder the program made, holding nothing but its working
// files: a folder (not a link) with the mark, where every other entry is a file (not a link) the
// mark names, or a journal, log or shared memory of one of them; or a folder holding nothing but
// an empty mark.
bool isOwnWorkingFolder(const QString &folder);

// Takes the lock of a working folder without waiting: the descriptor (closing it lets go), or -1
// when a job holds it (on this computer or another: its lock, or its mark, see above), the folder
// is gone or a link stands at its name. The lock (flock on the folder) goes with the process that
// holds it, however that process ends; a folder that has no mark yet is held by its lock alone.
// (Where the file system takes no locks, the mark alone tells.)
int holdWorkingFolder(const QString &folder);

// How long a process watches the mark of a working folder of another computer's job unchanged
// before it takes the job as stopped, and how long an older version's mark stays fresh after it
// was last refreshed (seconds): far above any pause of a running job (a computer asleep for a night).
constexpr qint64 WorkingFolderStaleAfter = 24 * 3600;
// How often a running job refreshes the marks of the folders it holds (milliseconds).
constexpr int WorkingFolderHeartbeat = 60 * 1000;

// Keeps the mark of a working folder this process made fresh while it lasts (until
// letGoOfWorkingFolder()), and counts it as this process's own. WorkingFolder and the saves that
// replace a file do so for theirs.
void keepWorkingFolder(const QString &folder);
void letGoOfWorkingFolder(const QString &folder);

// Test hooks. This computer's clock (seconds): the time the marks' modification time is set to and
// older versions' marks are judged by, and the clock a process measures how long it has watched a
// mark unchanged with (an empty function: the system's, and for that measure one nobody sets). The time between two refreshes (0: WorkingFolderHeartbeat).
// A name that makes this process stand in for another computer sharing the folders: its marks
// name that computer, and the locks it takes are seen by no other process, as on a shared folder
// whose locks stay on the computer that took them ("": this computer).
void setWorkingFolderClock(std::function<qint64()> clock);
void setWorkingFolderHeartbeat(int milliseconds);
void setWorkingFolderComputer(const QByteArray &name);

// fsync of a file or a folder: 0 when done, else the errno value.
int flushToDisk(const QString &path, bool folder);

// Removes the working folders "<prefix>..." in `folder` that no job holds (holdWorkingFolder()) and
// that are the program's own (isOwnWorkingFolder()), with everything in them; returns how many
// went. A folder a running job holds, here or on another computer, is left alone, and so is one
// that is not the program's.
int sweepWorkingFolders(const QString &folder, const QString &prefix);

}  // namespace common
