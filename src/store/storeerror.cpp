/*
 * Turns SQLite failures into StoreError values that carry one of the jet numbers. A result code
 * and its message go through jetNumberFor to get a number, and jetError pairs that number with the
 * English sentence jetDescription builds around the object's name. errorTextUsuari skips that
 * table and marks its text as the user's own, while writeFailureOf goes the other way, reducing a
 * finished error to a broader cause of a failed write. The functions share no state, so what links
 * them is the set of numbers: one missing from a switch falls to that switch's default.
 */
#include "store/storeerror.h"

#include <sqlite3.h>

namespace store {

StoreError::StoreError(int number, const QString &description, const QString &objecte)
    : common::NumberedError(number, description, objecte)
{
}

StoreError jetError(int number, const QString &object)
{
    // The object is used twice: worked into the description, and kept apart in the error so that
    // it can be read without parsing the sentence.
    return StoreError(number, jetDescription(number, object), object);
}

StoreError errorTextUsuari(int number, const QString &text)
{
    StoreError e(number, text);
    // The error is built with an empty object; this flag is what tells its text from an engine
    // description.
    e.setTextUsuari(true);
    return e;
}

common::ReplaceFailure writeFailureOf(const StoreError &e, const QString &folder)
{
    switch (e.number()) {
    case jet::DiskFull:
        return common::ReplaceFailure::DiskFull;
    case jet::ReadOnly:
    case jet::CannotOpen:
        return common::ReplaceFailure::NoPermission;
    case jet::Locked:
    case jet::CouldNotUpdateLocked:
        return common::ReplaceFailure::InUse;
    default:
        // Numbers that don't settle the cause, DiskError and FileReplaced among them, are decided
        // by looking at the folder instead.
        return common::writeFailureIn(folder, 0);
    }
}

int jetNumberFor(int code, const QString &message)
{
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_CONSTRAINT_UNIQUE
    // is 2067, and 2067 & 0xff gives 19, SQLITE_CONSTRAINT.
    const int primary = code & 0xff;
    // The full code has to be tried before the primary one, which is coarser:
    // SQLITE_READONLY_DBMOVED (1032) masks to 8 and would come out as plain ReadOnly. These cases
    // match only if the caller passes the extended code.
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return jet::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return jet::NullNotAllowed;
    case SQLITE_READONLY_DBMOVED:  // the file at the name is not (or no longer) the one opened
        return jet::FileReplaced;
    case SQLITE_CONSTRAINT_TRIGGER:  // a trigger of the file refused the change: no key was duplicated
        return jet::TriggerRefused;
    default:
        break;
    }
    // SQLITE_BUSY and SQLITE_LOCKED keep separate numbers here, though writeFailureOf answers
    // InUse for both.
    switch (primary) {
    case SQLITE_BUSY:
        return jet::CouldNotUpdateLocked;
    case SQLITE_LOCKED:
        return jet::Locked;
    case SQLITE_CORRUPT:
        return jet::Damaged;
    case SQLITE_NOTADB:
        return jet::UnrecognizedFormat;
    case SQLITE_READONLY:
        return jet::ReadOnly;
    case SQLITE_CANTOPEN:
        return jet::CannotOpen;
    case SQLITE_IOERR:
        return jet::DiskError;
    case SQLITE_FULL:
        return jet::DiskFull;
    case SQLITE_MISMATCH:
        return jet::TypeMismatch;
    // Takes any constraint code not picked out above, including a bare 19 that doesn't say which
    // kind failed.
    case SQLITE_CONSTRAINT:
        return jet::DuplicateKey;
    default:
        break;
    }
    // SQLite reports missing tables, bad columns and syntax errors alike under the generic
    // SQLITE_ERROR, so only the message tells them apart. The comparisons are case-sensitive and
    // depend on the engine's English wording.
    if (message.startsWith(QLatin1String("no such table")))
        return jet::MissingTable;
    if (message.startsWith(QLatin1String("no such column")))
        return jet::MissingItem;
    if (message.startsWith(QLatin1String("duplicate column name")))
        return jet::FieldExists;
    // Searched for anywhere, since the name comes first, as in "table gim already exists".
    if (message.contains(QLatin1String("already exists")))
        return jet::TableExists;
    if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("incomplete input"))
        || message.startsWith(QLatin1String("Invalid pattern string")))
        return jet::Syntax;
    // There is no result for "no error": even SQLITE_OK would end here, so the number means
    // something only after a failure.
    return jet::Other;
}

QString jetDescription(int number, const QString &object)
{
    // Sentences without %1 drop the object, so for those numbers only the error's own object field
    // still names it.
    switch (number) {
    case jet::FileNotFound:
        return QStringLiteral("Could not find file '%1'.").arg(object);
    case jet::CannotOpen:
        return QStringLiteral("Cannot open the file '%1'. It is already opened exclusively by another user, or you need permission to view its data.").arg(object);
    case jet::FileInUse:
        return QStringLiteral("Could not use '%1'; file already in use.").arg(object);
    case jet::InvalidPath:
        return QStringLiteral("'%1' is not a valid path.").arg(object);
    case jet::DuplicateKey:
        return QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship.");
    case jet::MissingTable:
        return QStringLiteral("Could not find object '%1'.").arg(object);
    case jet::TableExists:
        return QStringLiteral("Table '%1' already exists.").arg(object);
    case jet::MissingItem:
        return QStringLiteral("Item not found in this collection.");
    case jet::FieldExists:
        return QStringLiteral("Field '%1' already exists.").arg(object);
    case jet::NoCurrentRecord:
        return QStringLiteral("No current record.");
    case jet::Locked:
        return QStringLiteral("Couldn't update; currently locked by another user.");
    case jet::CouldNotUpdateLocked:
        return QStringLiteral("Could not update; currently locked.");
    case jet::Damaged:
        return QStringLiteral("Cannot open database '%1'. It may not be a database that your application recognizes, or the file may be corrupt.").arg(object);
    case jet::UnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '%1'.").arg(object);
    case jet::ReadOnly:
        return QStringLiteral("Cannot update. Database or object is read-only.");
    case jet::DiskError:
        return QStringLiteral("Disk or network error.");
    case jet::DiskFull:
        return QStringLiteral("System resource exceeded.");
    case jet::Syntax:
        return QStringLiteral("Syntax error in query expression '%1'.").arg(object);
    case jet::NullNotAllowed:
        return QStringLiteral("The field cannot contain a Null value.");
    case jet::TypeMismatch:
        return QStringLiteral("Data type mismatch in criteria expression.");
    case jet::SelectSyntax:
        return QStringLiteral("The SELECT statement includes a reserved word or an argument name that is misspelled or missing, or the punctuation is incorrect.");
    case jet::RecordDeleted:
        return QStringLiteral("Record is deleted.");
    case jet::FileReplaced:
        return QStringLiteral("The competition file '%1' was replaced or removed on another computer since it was opened "
                              "here: nothing was stored. Open the competition again.").arg(object);
    case jet::UpdateNotEnabled:
        return QStringLiteral("Operation is not supported for this type of object.");
    case jet::NotOpen:
        return QStringLiteral("The database '%1' is not open.").arg(object);
    case jet::TriggerRefused:
        return QStringLiteral("A trigger in the file refused the change: %1").arg(object);
    default:
        // For jet::Other and any number not listed, the object itself becomes the description:
        // jetError(3000, "x") has "x" as both, and with no object the description is empty.
        return object;
    }
}

}  // namespace store
