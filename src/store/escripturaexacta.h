#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Writes that move, delete or rewrite a participant's rows by her bib or key must reach every one of
// them. A statement finds its rows through the table's indexes; an index that lost entries after the
// file was checked at its opening (another computer stopped in the middle of a write on a shared
// folder, a disk fault) would let it pass over some of them, and leave her rows split between the
// old bib and the new one, some of them behind her once she is deleted, or some under her old name.
// So the rows each such statement must change are counted reading the table itself, and a
// statement that changed another number is refused as the damage it shows.
//
// "The table itself" is read through no index, or through the table's indexes once the engine's
// check of the table found every one of them whole against it in the version of the file being
// read. An index changes only by a write: a write by another connection (another computer, another
// program) moves the file's data version, which forgets every check made before it (so does
// attaching a file); this connection's own writes keep its indexes whole. Bytes changed in the
// file with no write through the engine (a disk fault, a program writing the file's bytes) move no
// data version unless they move the file's change counter in journal mode: until the file changes
// under the connection they are read as the check found them, and the open's full check finds them
// at the next opening. A table is checked once it was read through no index, since the file last changed under
// the connection, three times for each of its indexes and three times more: the check of the order
// of passage at 120,000 exercises costs about that many readings (bench_accept), so where other
// computers keep writing, the checks add at most about as much again as the readings they spare.
// A check is kept only when made outside a write transaction: inside one, this connection's own
// writes, not yet committed, could make whole an index that a rollback brings back as it was.
// For a file changed only through the engine, what each function answers is the same either way;
// only its cost differs.
namespace store {

class Database;

// The rows of `taula` that `condicio` (with its values) selects, read from the table itself, never
// through one of its indexes it has not found whole.
int comptarSenseIndex(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors);

// Executes `sql` (an UPDATE or DELETE) inside the caller's transaction, or its own when there is
// none; when it changes another number of rows than `files`, the rows it changed are put back and
// StoreError 3049 (jet::Damaged) naming the file is thrown: the caller's transaction, left by the
// throw, undoes the rest. Returns the rows changed.
int executarExacte(Database &db, const QString &sql, const QVariantList &valors, int files);

// The row ids of the rows of `taula` that `condicio` selects, read from the table itself, in order.
QList<qint64> filesSenseIndex(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors);

// Executes `sql` (an UPDATE or DELETE of one table, without a RETURNING clause) inside the caller's
// transaction, or its own when there is none; when the rows it changed are not exactly `files` (row
// ids, as filesSenseIndex() gives them), what it changed is put back and StoreError 3049
// (jet::Damaged) naming the file is thrown. Returns the rows changed.
int executarSobreFiles(Database &db, const QString &sql, const QVariantList &valors, const QList<qint64> &files);

// "UPDATE taula SET canvi WHERE condicio" (a DELETE when canvi is empty) checked against the rows
// the condition selects, read by filesSenseIndex() just before inside the same write.
int executarSobreTotes(Database &db, const QString &taula, const QString &canvi, const QVariantList &valorsCanvi,
                       const QString &condicio, const QVariantList &valorsCondicio);

// A search through the table's indexes found none of the rows `condicio` selects: when the table
// itself holds some, the index lost them, and StoreError 3049 (jet::Damaged) naming the file is
// thrown rather than the caller taking them for gone.
void confirmarSenseFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors);

// The rows (by rowid, in order) of `taula` that `condicio` selects, read from the table itself; the
// same search through the table's indexes must find the same rows, else StoreError 3049
// (jet::Damaged) naming the file is thrown. A write that finds its row by key writes it by the
// rowid so confirmed, never by an index entry that leads to another row or that lost its own.
QList<qint64> filesConfirmades(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors);
// A search through the table's indexes found the rows `trobades` (row ids, any order) for
// `condicio`: when the table itself holds others for it, the index lost some or leads an entry to
// another row, and StoreError 3049 (jet::Damaged) naming the file is thrown rather than the caller
// taking the rows found for the condition's.
void confirmarFiles(Database &db, const QString &taula, const QString &condicio, const QVariantList &valors, QList<qint64> trobades);

// What a read of the whole of `taula` names after FROM: "[taula]" where its indexes were found whole
// in the version of the file being read, else "[taula] not indexed". It holds for the reads of the
// transaction it is asked in (ask it inside the one that reads).
QString taulaSencera(Database &db, const QString &taula);

// Checks every index of `taula` against the table now (the engine's own check) and answers whether
// all are whole. Made outside a write transaction, the answer is kept for the reads above until the
// file changes under this connection.
bool confirmarIndexos(Database &db, const QString &taula);

}  // namespace store
