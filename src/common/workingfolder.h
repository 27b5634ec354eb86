#pragma once

#include <QString>

// Private working folders of long jobs that build files (a new competition beside its target, the
// copies a query build reads): "<folder>/<prefix>XXXXXX", held locked while the job runs. A job
// that was stopped (a killed process, a computer switched off) leaves its folder unlocked, so the
// next job of the same kind, or the next start, removes it, and never one that a job running now in
// another process holds.
namespace common {

class WorkingFolder {
public:
    // Removes the unlocked folders that stopped jobs of this prefix left in `folder`, then makes
    // and locks a new one there. valid() is false when none could be made.
    WorkingFolder(const QString &folder, const QString &prefix);
    // Removes the folder with everything in it, then lets go of it.
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    bool valid() const { return m_lock >= 0; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
    int m_lock = -1;
};

// Takes the lock of a working folder without waiting: the descriptor (closing it lets go), or -1
// when a job holds it, the folder is gone or a link stands at its name. The lock (flock on the
// folder) goes with the process that holds it, however that process ends.
int holdWorkingFolder(const QString &folder);

// fsync of a file or a folder: 0 when done, else the errno value.
int flushToDisk(const QString &path, bool folder);

// Removes the working folders "<prefix>..." in `folder` that no job holds (with everything in
// them); returns how many went. A folder a running job holds is left alone.
int sweepWorkingFolders(const QString &folder, const QString &prefix);

}  // namespace common
