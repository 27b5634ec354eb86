#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Private working folders of long jobs that build files (a new competition beside its target, the
// copies a query build reads): "<folder>/<prefix>XXXXXX", held locked while the job runs. A job
// that was stopped (a killed process, a computer switched off) leaves its folder unlocked, so the
// next job of the same kind, or the next start, removes it, and never one that a job running now in
// another process holds.
//
// A folder is the program's own by its mark, not by its name: made with the folder, a file in it
// names the working files the job makes there. Only a folder with that mark and nothing in it but
// those files, their journals and logs (and a copy's temporary file of one of them) is ever
// removed; a folder of the same kind of name that holds anything else is the user's, and stays.
// A job stopped right as it made the mark leaves it empty: an empty mark alone in its folder is the
// program's too.
namespace common {

class WorkingFolder {
public:
    // Removes the unlocked folders that stopped jobs of this prefix left in `folder`, then makes
    // and locks a new one there. valid() is false when none could be made, and error() says why.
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

// Makes the mark of a working folder just made, naming the working files that will be made in it:
// 0 when done, else the errno value.
int markWorkingFolder(const QString &folder, const QStringList &names = {});
// Adds a file name to the mark of a working folder: 0 when done, else the errno value.
int addToWorkingFolderMark(const QString &folder, const QString &name);
// Test hook: told the folder once its mark's file is made, before anything is written into it.
std::function<void(const QString &folder)> &workingFolderMarkHook();
// Whether the folder at path is a working folder the program made, holding nothing but its working
// files: a folder (not a link) with the mark, where every other entry is a file (not a link) the
// mark names, a journal, log or shared memory of one of them, or a copy's temporary file
// ("<name>.XXXXXX", "qt_temp.XXXXXX"); or a folder holding nothing but an empty mark.
bool isOwnWorkingFolder(const QString &folder);

// Takes the lock of a working folder without waiting: the descriptor (closing it lets go), or -1
// when a job holds it, the folder is gone or a link stands at its name. The lock (flock on the
// folder) goes with the process that holds it, however that process ends.
int holdWorkingFolder(const QString &folder);

// fsync of a file or a folder: 0 when done, else the errno value.
int flushToDisk(const QString &path, bool folder);

// Removes the working folders "<prefix>..." in `folder` that no job holds and that are the
// program's own (isOwnWorkingFolder()), with everything in them; returns how many went. A folder a
// running job holds is left alone, and so is one that is not the program's.
int sweepWorkingFolders(const QString &folder, const QString &prefix);

}  // namespace common
