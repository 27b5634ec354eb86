#pragma once

#include <QString>
#include <stdexcept>

#include "common/guardedstep.h"
#include "common/replacefile.h"

namespace store {

// Database engine error numbers the rest of the program tests for.
namespace jet {
constexpr int FileNotFound = 3024;       // the file does not exist
constexpr int CannotOpen = 3051;         // no permission, or opened exclusively
constexpr int FileInUse = 3045;          // the file is held by another program in a way that bars the use
constexpr int InvalidPath = 3044;        // the folder does not exist
constexpr int DuplicateKey = 3022;       // a unique index or key would be duplicated
constexpr int MissingTable = 3011;       // no such table or query
constexpr int TableExists = 3010;        // the table already exists
constexpr int MissingItem = 3265;        // no such field (column) in the collection
constexpr int FieldExists = 3380;        // the field already exists in the table
constexpr int NoCurrentRecord = 3021;    // the recordset has no current row
constexpr int Locked = 3260;             // locked by another user
constexpr int CouldNotUpdateLocked = 3218; // could not update: currently locked
constexpr int Damaged = 3049;            // damaged file, needs repair
constexpr int UnrecognizedFormat = 3343; // not a database of this engine
constexpr int ReadOnly = 3027;           // the database or object is read-only
constexpr int DiskError = 3043;          // disk or network error
constexpr int DiskFull = 3035;           // resources exceeded
constexpr int Syntax = 3075;             // syntax error in an expression
constexpr int NullNotAllowed = 3314;     // the field cannot contain Null
constexpr int TypeMismatch = 3464;       // data type mismatch
constexpr int UpdateNotEnabled = 3251;   // operation not supported by this recordset
constexpr int SelectSyntax = 3141;       // malformed SELECT clause (a reserved word or argument missing)
constexpr int RecordDeleted = 3167;      // the record was deleted (by another user)
constexpr int FileReplaced = 3055;       // the file at the name is no longer the one opened (replaced or removed)
constexpr int NotOpen = 3420;            // the connection was closed (the object is no longer set)
constexpr int TriggerRefused = 3317;     // a trigger added to the file refused the change (a rule it sets)
constexpr int Other = 3000;              // anything else
}  // namespace jet

// A failed database operation, carrying the engine error number, its description (the engine's
// English, for the log) and the name it is about (a file, a table, a field; "" when none), which
// the windows tell the cause with in the user's language.
class StoreError : public common::NumberedError {
public:
    StoreError(int number, const QString &description, const QString &objecte = QString());
};

// The error of an engine number with its standard description about object.
StoreError jetError(int number, const QString &object = QString());
// An error whose text is already the user's, in the user's language: the windows tell it as it is.
StoreError errorTextUsuari(int number, const QString &text);

// Maps an SQLite result code and message onto the engine error numbers above.
int jetNumberFor(int sqliteExtendedCode, const QString &sqliteMessage);

// The cause of a failed write into a database file of `folder` that an error names: a full disk,
// no permission (read-only, or a file that cannot be opened), a file in use; else the cause the
// folder's disk shows (a full disk, or another).
common::ReplaceFailure writeFailureOf(const StoreError &e, const QString &folder);

// The standard description of an engine error number ("Could not find file 'x'.").
QString jetDescription(int number, const QString &object = QString());

}  // namespace store
