#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace store {

// Registers the JET collation and the engine's functions (isnull, val, len, mid, left, right, ucase,
// lcase, format, nz, cint, clng, cdbl, csng, cstr, int, fix, str, space, instr, the translator's
// helpers jet_cond and jet_concat, and LIKE with the engine's wildcards) on one SQLite connection.
// Returns false when SQLite refused one.
bool registerJetFunctions(sqlite3 *db);

// The JET text order: case-insensitive, accents significant, accented letters sorted with their base
// letter. Negative, zero or positive like strcmp.
int jetCompare(const QString &a, const QString &b);

// A key for looking texts up in memory: two texts have the same key exactly when the JET order finds
// them equal (jetCompare gives 0).
QByteArray jetKey(const QString &text);

// The same as a text, for keys of maps and sorts: two texts have the same key exactly when jetCompare
// finds them equal, and their keys order as jetCompare orders them.
QString jetClau(const QString &text);

// VB's Val(): the number at the start of a text (blanks skipped, "." as the decimal point), 0 when none.
double jetVal(const QString &text);

// The engine's LIKE: "*" any run, "?" one character, "#" one digit, "[a-z]" and "[!x]" classes;
// every other character ("%" and "_" too) stands for itself; case-insensitive, accents
// significant. A pattern with an unclosed "[" matches nothing (in SQL it raises an error).
bool jetLike(const QString &pattern, const QString &text);

}  // namespace store
