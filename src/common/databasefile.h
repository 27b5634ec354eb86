#pragma once

#include <QString>
#include <QStringList>

// Database files the program makes, fills and deletes itself (working files, copies on their way
// to a target). SQLite keeps files beside a database while it writes: the rollback journal, or the
// write-ahead log and its shared memory. One left by a run that was stopped is taken, when a new
// file of the same name is opened, as the unfinished transaction of that new file, and its pages
// are rolled into it. So whoever removes or creates such a file removes those first.
namespace common {

// The files SQLite may keep beside the database at path.
QStringList databaseCompanions(const QString &path);

// Removes the database at path with its journal and log files, these first. True when none of
// them is left (a missing file counts as removed); else errno says why.
bool removeDatabaseFile(const QString &path);

// Whether the file at path is a database: its header says so.
bool isDatabaseFile(const QString &path);

// Whether the file at path, named as one of the files SQLite keeps beside a database
// (databaseCompanions()), holds what SQLite writes there: a rollback journal with SQLite's header
// (or a blank one), a write-ahead log with SQLite's header, shared memory of SQLite's make, or
// nothing yet. A file of such a name that holds anything else is someone else's, and so is a
// journal whose saved first page tells a count of changes the database at its side cannot have
// had (another database's journal).
bool isDatabaseCompanion(const QString &path);

}  // namespace common
