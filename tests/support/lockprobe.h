#pragma once

#include <QString>

// Another program on another computer that wants the whole file at path for itself at once (as a
// writer does to commit): SQLITE_OK when it gets it, SQLITE_BUSY while any connection of this
// process holds a lock on the file (a transaction, or a read under way). The system gives up all of
// a process's locks on a file when any handle of the process on that file closes: a look at the
// file through a handle of our own lets this writer in under our connection.
namespace testsupport {

int altreProgramaEscriu(const QString &path);

}  // namespace testsupport
