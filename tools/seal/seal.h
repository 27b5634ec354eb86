#pragma once

#include <QString>

// The last step of every build tool that writes a shipped database. Each transaction draws a new
// random stamp into the database's header (store/journalstamp.h), so two builds of the same
// sources would give different bytes. sealDatabase() writes in its place a digest of the rest of
// the file: the same content gives the same bytes from one build to the next. The stamp stays a
// value of the file's own state (never 0, like every stamp drawn), so the journal judgment tells
// the journals of other states from the file's as before.
// The file must be closed by every connection. False, with a line on stderr, when it cannot be
// read or written.
bool sealDatabase(const QString &path);
