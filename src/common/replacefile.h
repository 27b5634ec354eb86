#pragma once

#include <QString>
#include <functional>

// Saves that replace a file the user keeps. The new version is written complete into a working
// file beside the target, flushed to the disk and renamed over the target in one step, so that
// at every moment the target is either the old file or the complete new one. A failure at any
// step leaves the target as it was and removes the working file.
namespace common {

enum class ReplaceStep {
    Write,  // the working file has been written
    Flush,  // it goes to the disk
    Swap,   // it takes the target's place
};

// Test hook: asked before each step with the target; returning false makes that step fail.
std::function<bool(ReplaceStep step, const QString &target)> &replaceFaultHook();

class FileReplacement {
public:
    enum Leftover { RemoveLeftover, KeepWorking };
    // Removes a working file a stopped save left behind, unless told to keep it (to finish that
    // save with commit()).
    explicit FileReplacement(const QString &target, Leftover leftover = RemoveLeftover);
    // The working file of a save of target.
    static QString workingFile(const QString &target);
    // Removes the working file unless it took the target's place.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    QString target() const { return m_target; }
    // The working file: in the target's folder, so that the swap is a rename.
    QString working() const { return m_working; }
    // Flushes the working file and renames it over the target. Returns "" on success, else the
    // reason; after a failure the target is as it was and the working file stays until this
    // object goes.
    QString commit();
    bool committed() const { return m_committed; }

private:
    QString m_target;
    QString m_working;
    bool m_committed = false;
};

// The whole save: `write` fills the working file it is given and returns "" or the reason it
// failed (it may also throw; the working file is removed and the exception passed on). Returns
// "" once the new file is in place, else the reason.
QString replaceFile(const QString &target, const std::function<QString(const QString &working)> &write);

}  // namespace common
