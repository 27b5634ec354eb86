#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Saves that replace a file the user keeps. The new version is written complete into a working
// file beside the target, flushed to the disk and renamed over the target in one step, so that
// at every moment the target is either the old file or the complete new one. A failure at any
// step leaves the target as it was (as any opening of it finds it) and removes the working file.
//
// A target that is a symbolic link is followed: the file it points to is replaced, in its own
// folder, and the link stays. The new file takes the permissions of the file it replaces, its
// owner and group where the system allows, else its group where the user belongs to it. A file
// the user may not write (read-only, another user's) is not replaced (NoPermission), nor one with
// other names, hard links that would keep showing the old version (Linked): nothing is written.
//
// A journal (or write-ahead log) that a writer stopped in a transaction left beside the old file
// belongs to it alone: beside the new file, the next opening would play the old file's pages into
// it. So right before the rename SQLite puts it back into the old file, under its locks, and
// removes it (settleJournal()); nothing that matters is left to do once the new file is in place,
// and a stop at any moment leaves a whole file at the target. A journal SQLite cannot take (beside
// a file that is no database, a writer's at work, one the user may not read) stops the save with
// its cause (Journal, InUse, NoPermission), the file and the journal as they were. What SQLite
// leaves beside the old file (an empty journal, its shared memory) goes once the new one is in
// place.
//
// Files of those names that SQLite did not write (a user's text file named "<name>-journal", say)
// are not journals: they are never removed. The save stops there (Journal), with everything as it
// was: beside a database (the old file or the new one) SQLite would take one for its own and remove
// it at the next opening. Only shared memory of someone else's beside files that are no databases
// is passed over (and stays).
//
// Each save works in a private folder of its own beside the target (".<name>.part-XXXXXX"), held
// while it lasts and marked as the program's (workingfolder.h), so two saves of one target never
// share a working file, and one that a stopped run left behind (with any journal in it) is removed
// by the next save of that target; never one a save running now holds, on this computer or on
// another one sharing the folder. A folder of that kind of name that the program did not make, or
// that holds anything but the working file and its journals, stays; so does any file beside the
// target, whatever its name and content (a file named like the working file of earlier versions,
// "<name>.part", is a browser's download in progress as likely as anything).
namespace common {

enum class ReplaceStep {
    Write,    // the working file has been written
    Flush,    // it goes to the disk
    Swap,     // it takes the target's place
    Prepare,  // the working folder is made
    Swapped,  // it has just taken the target's place (asked so that a test may stop there; it never fails)
};

// Why a replacement failed, as far as the system tells.
enum class ReplaceFailure {
    None,
    DiskFull,      // no room left on the disk (or over quota)
    NoPermission,  // a read-only folder, disk or file, or one the user may not write
    InUse,         // the file or folder is busy
    Linked,        // the file has other names (hard links), which would keep the old version
    Journal,       // beside the file is a journal SQLite cannot put back into it (the file is no database, or damaged)
    Other,
    Unreadable,    // the file cannot be read whole (damaged, or a change to it was cut short), so what it is is unknown
};

// The failure an errno value names.
ReplaceFailure replaceFailureOf(int error);
// The cause of a failed write into `folder`: the errno value's, or, when that names none, a full
// disk if the folder's disk shows no room left.
ReplaceFailure writeFailureIn(const QString &folder, int error);

// Test hook: asked before each step with the target (as given); returning false makes that step
// fail, as with the errno value replaceFaultError() holds (EIO unless set).
std::function<bool(ReplaceStep step, const QString &target)> &replaceFaultHook();
int &replaceFaultError();

// The step that puts back the journal a writer stopped in a transaction left beside a database,
// before the file is replaced or copied byte for byte: the store installs it, since only the
// store opens databases. It opens the file at path through SQLite, which rolls the journal back
// into it (or takes a write-ahead log into it) and removes it. It answers None when nothing SQLite
// would play back is left beside the file, else the cause, leaving the file and its journal as
// they were: InUse (a writer holds it), NoPermission (the journal or folder may not be
// written), Journal (the file is no database, or a damaged one).
std::function<ReplaceFailure(const QString &path)> &journalSettler();
// Settles what is beside the file at path as the installed step does: None at once when no
// journal or write-ahead log is there, Journal when one is there and no step is installed.
ReplaceFailure settleJournal(const QString &path);

class FileReplacement {
public:
    enum Leftover { RemoveLeftover, KeepWorking };
    // Makes the working folder; removes those that stopped saves of the same target left behind.
    // KeepWorking instead takes up the working file a stopped save left (workingFile()), to finish
    // that save with commit(); with none left it starts afresh.
    explicit FileReplacement(const QString &target, Leftover leftover = RemoveLeftover);
    // The working file a stopped save of target left behind (the newest, when several): only one in
    // a working folder the program made and marked, that no save holds; "" when there is none. A
    // file beside the target is never one, whatever its name and content.
    static QString workingFile(const QString &target);
    // Removes the working file unless it took the target's place, and the working folder.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    QString target() const { return m_target; }
    // The file replaced: the target, or the file a link there points to.
    QString resolvedTarget() const { return m_resolved; }
    // The working file: beside the resolved target, so that the swap is a rename. Nothing is
    // there at first. "" when the working folder could not be made or the target may not be
    // replaced (failure() says why): nothing may be written then.
    QString working() const { return m_working; }
    // Flushes the working file, settles the journal beside the target (settleJournal()) and
    // renames the working file over the target. Returns "" on success, else the reason; after a
    // failure the target is as it was (or as any opening finds it, once its journal was put
    // back) and the working file stays until this object goes.
    QString commit();
    // Everything commit() does before the rename, for saves of several files that replace all of
    // them or none: the target's refusals, the permissions, the flush, the journal beside it. ""
    // when the working file may now take the target's place (commit() checks again), else the
    // reason, with failure() its cause; the target is as it was.
    QString ready();
    bool committed() const { return m_committed; }
    // After a failure: its cause.
    ReplaceFailure failure() const { return m_failure; }

private:
    QString fail(int error, const QString &reason);
    // commit() up to the rename; `foreign`: the files beside the target that SQLite did not write.
    QString beforeSwap(QStringList &foreign);
    // Takes a refusal of the target (an errno value, or its other names) as the failure; the reason.
    QString refuse(int refusal);

    QString m_target;
    QString m_resolved;
    QString m_folder;  // the private working folder ("" when none)
    QString m_working;
    int m_lock = -1;
    bool m_prepared = true;
    QString m_reason;  // why the target may not be replaced ("" when it may)
    bool m_committed = false;
    ReplaceFailure m_failure = ReplaceFailure::None;
};

// Copies the file at source to a new file at target, written there directly (no temporary file of
// another name is made beside it: in a working folder, only the files its mark names are made),
// with the source's permissions. The source is read through SQLite's file layer (see
// readDatabaseFile): a connection of this process that holds it keeps its locks. False when it
// could not be done (errno says why); what was written of the target is removed then.
bool copyFileTo(const QString &source, const QString &target);

// The whole save: `write` fills the working file it is given and returns "" or the reason it
// failed (it may also throw; the working file is removed and the exception passed on). Returns
// "" once the new file is in place, else the reason, and its cause in `failure` when given.
QString replaceFile(const QString &target, const std::function<QString(const QString &working)> &write,
                    ReplaceFailure *failure = nullptr);

}  // namespace common
