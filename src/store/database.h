#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

#include "store/changelog.h"
#include "store/storeerror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Recordset;
struct TranslatedSql;
struct EstatIndexos;

// Kinds of recordset the program asks for: table (1), dynaset (2, editable result of a query) and
// snapshot (4, read only).
enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

// One column of a table definition, in declared order.
struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;
    bool primaryKey = false;
};

// A forward-only result of one statement, read row by row.
class Query {
public:
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    bool next();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    QString text(int i) const;  // the value as text; "" for Null
    double number(int i) const; // the value as a number; text read with the leading-number rule

private:
    friend class Database;
    Query(class Database *db, sqlite3_stmt *stmt, const QString &sql, bool owned);
    void release();
    class Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    bool m_done = false;
    bool m_owned = false;
};

// How long a statement waits for another connection's lock on a file before it fails (error 3260):
// 15 s. It holds for the connections opened afterwards; tests shorten it to fail a locked write at once.
int esperaBloqueigMs();
void setEsperaBloqueigMs(int ms);

// An open database file. Every file of the program is opened through this class: it registers the
// JET collation and functions, translates the engine's SQL dialect, binds values, maps errors onto
// the engine's error numbers (StoreError) and keeps shared files safe for several computers
// (rollback journal, busy timeout, immediate write transactions).
class Database {
public:
    Database();
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file. The connect text (";pwd=" + password) is accepted for the callers'
    // sake; the files carry no password. Throws StoreError (3024 missing, 3044 bad folder,
    // 3343 not a database, 3049 damaged, 3051 cannot open).
    static Database open(const QString &path, const QString &connect = QString());
    // Opens an existing file for reading only: nothing can be written to it through this connection.
    static Database openReadOnly(const QString &path);
    // Creates a new, empty file; throws when the file exists or cannot be made.
    static Database create(const QString &path);

    bool isOpen() const;
    void close();
    // Whether the file at the connection's name is still the one it opened (a connection opened
    // for reading only does not know it, and answers true).
    bool fitxerAlNom() const;
    QString path() const { return m_path; }

    // Executes a statement (after dialect translation) with positional "?" values; returns the
    // number of rows changed. "SELECT ... INTO t FROM ..." creates t with the source's column types.
    int execute(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // A streaming read of a SELECT.
    Query query(const QString &sql, const QVariantList &params = {});
    // All rows of a SELECT, each a list of column values.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    // A recordset over a table name or a SELECT text.
    Recordset openRecordset(const QString &tableOrSql, const QVariantList &params = {},
                            RecordsetType type = RecordsetType::Dynaset);

    // Transactions. A write transaction starts IMMEDIATE (the write lock is taken at once, so two
    // computers never interleave a read-then-write). A transaction begun inside another is a
    // savepoint: its rollback undoes only its own changes, its commit keeps them for the outer one.
    // No write goes into a file that no longer stands at the name it was opened by (another
    // computer put a repaired copy in its place, or removed it): once a write transaction holds
    // the write lock, the file at the name is compared with the one opened, and the write is
    // refused with StoreError 3055 (jet::FileReplaced); any other write is refused so by SQLite
    // when it first changes the file.
    void beginTransaction(bool immediate = true);
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    // The outermost transaction this connection is in, by a number no other transaction of the
    // process has had (0 outside a transaction): a caller that read rows and writes by their row ids
    // checks that it still is in the transaction it read them in.
    quint64 transaccio() const { return m_txDepth > 0 ? m_txSerial : 0; }

    // Other files on this connection. attach() opens the file at path as schema `name` (a name of
    // the caller's fixed list: a letter, then letters, digits or "_"), with the same checks as
    // open() and a rollback journal; its tables are then named name.[Table]. A transaction of this
    // connection writes all its files and commits them together: after a commit or a crash at any
    // moment (the next opening of any of them puts back what was left half-written), either every
    // file has the transaction's changes or none has. The JET collation and functions serve the
    // attached files too; the Yes/No columns the dialect knows are those of the file opened first.
    // Not inside a transaction. Throws StoreError like open().
    // attach() and the first transaction over attached files also check every file of the
    // connection as requireRollbackJournal() does.
    void attach(const QString &path, const QString &name);
    void detach(const QString &name);
    // A file in WAL mode commits on its own, never together with the connection's other files: the
    // file known as `schema` ("main": the connection's own) is brought back to a rollback journal
    // when it is in WAL mode, and StoreError 3045 naming the file is thrown when it stays so
    // (another program holds it open in that mode, or it cannot be written).
    void requireRollbackJournal(const QString &schema = QStringLiteral("main"));

    // Table and field definitions.
    QStringList tableNames();
    bool hasTable(const QString &table);
    QList<ColumnInfo> columns(const QString &table);
    QStringList columnNames(const QString &table);
    bool hasColumn(const QString &table, const QString &column);
    // Adds a column given in the engine's type words ("TEXT(50)", "YESNO", "INTEGER", "SINGLE"...);
    // a text column gets the JET collation. defaultSql is an SQL literal or empty.
    void addColumn(const QString &table, const QString &column, const QString &type,
                   const QString &defaultSql = QString());
    qint64 lastInsertRowId() const;
    int changes() const;

    sqlite3 *handle() const { return m_handle; }

    // Rows of a table changed since a mark, for a caller that keeps a copy of some rows: it takes a
    // mark when it reads, and later re-reads only the rowids that changedRows() gives (rows this
    // connection inserted, updated or deleted since, rows a rollback put back included). It answers
    // false when it cannot tell: another connection or computer committed meanwhile, the schema
    // changed, the file was reopened, too much changed, or rows changed without being reported one
    // by one; the caller then reads everything again.
    ChangeMark watchChanges(const QString &table);
    bool changedRows(const ChangeMark &since, QVector<qint64> *rowids);

    // Whether this computer may write the open file: false when the file or its folder is read-only
    // for this user, or when another program keeps the file locked against writing for longer than
    // waitMs. Nothing is written.
    bool escripturaPermesa(int waitMs = 2000);
    // The first part of that: false when the file or its folder is read-only for this user. No
    // lock is taken.
    bool fitxerEscrivible() const;

    // Compaction: writes a compacted copy of the open file to target (which must not exist).
    void compactInto(const QString &target);
    // Integrity check of the open file: empty when sound, else the problems found.
    QStringList integrityProblems();

    // Internal: prepared statement cache and error raising, used by Query and Recordset. A statement
    // from prepare() is the caller's until it hands it back with finishStatement(); a cached
    // statement is never reused or finalized while a caller holds it.
    sqlite3_stmt *prepare(const QString &translatedSql, bool *cached = nullptr);
    void finishStatement(sqlite3_stmt *stmt, bool cached);
    // The dialect translation of a statement for this file (it knows the file's Yes/No columns).
    TranslatedSql translate(const QString &jetSql);
    void bindAll(sqlite3_stmt *stmt, const QVariantList &params);
    [[noreturn]] void raise(int rc, const QString &context = QString()) const;
    static QVariant columnValue(sqlite3_stmt *stmt, int i);
    // Internal: what store/escripturaexacta.cpp found of this connection's tables' indexes (made
    // there, forgotten with the connection).
    std::shared_ptr<EstatIndexos> &estatIndexos() { return m_estatIndexos; }

private:
    void openConnection(const QString &path, bool mustExist, bool readOnly = false);
    // Throws StoreError 3055 when the file at m_path is not the one opened (or nothing is there).
    void requireOpenedFile() const;
    void finalizeAll();
    void selectInto(const QString &table, const QString &selectSql, const QVariantList &params);
    int executeTranslated(const QString &sql, const QVariantList &params, const QString &context);

    QString m_connectionName;
    QString m_path;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    bool isYesNoColumn(const QString &column);

    QHash<QString, sqlite3_stmt *> m_statements;
    QSet<sqlite3_stmt *> m_inUse;  // cached statements held by a caller
    int m_txDepth = 0;
    quint64 m_txSerial = 0;
    // The file opened, as its folder showed it then (device and inode); unknown for a read-only
    // connection, which writes nothing.
    bool m_openedKnown = false;
    quint64 m_openedDevice = 0;
    quint64 m_openedInode = 0;
    std::unique_ptr<ChangeLog> m_changes;  // started by the first watchChanges()
    std::shared_ptr<EstatIndexos> m_estatIndexos;
    qint64 pragmaValue(const char *pragma);
};

// Called before every statement a connection prepares and before it begins a transaction, with
// that connection (not again while it runs): the tests stand another computer at each point where a
// pass runs a statement. Never set by the program.
std::function<void(Database &)> &sentenciaHook();

// How many connections this process has opened to the file at path (by its absolute name) since it
// started: tests count what a pass opens.
int connexionsObertes(const QString &path);

// A write transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db, bool immediate = true);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// Keeps the engine's temporary storage of connection h (its sorts, as an index is made or rows are
// grouped or ordered, its statement journals, its temporary tables) in memory, never in the
// system's temporary folder (SQLITE_TMPDIR, TMPDIR, /var/tmp...). Every write the engine makes on
// disk is then a database file's own or its journal's, beside it: a full disk it meets is the disk
// of that file's folder, the one every failure of a write names. Every connection of the program
// has it (Database, and the repair's own).
void temporalsEnMemoria(sqlite3 *h);

// True when the file begins like a database of the original desktop engine (not SQLite).
bool isAccessFile(const QString &path);
// True when the file begins with the SQLite header.
bool isSqliteFile(const QString &path);
// Throws StoreError 3051 naming it when beside the database at path is a file of a journal's or
// log's name that SQLite did not write (opening the database would play it back and remove it).
void refuseForeignJournal(const QString &path);
// The file beside the database at path that refuseForeignJournal refuses ("" when none).
QString diariAlie(const QString &path);

// A file the start found damaged (the program's own files: the registry, the print formats, the
// display's file) is refused by every later open of this run with StoreError 3049, until the
// engine's whole check, made again at each such open, finds it sound (a copy put back over it).
void refusarFinsQueSiguiSa(const QString &path);

// Puts back the journal (or write-ahead log) left beside the database at path by a writer stopped
// in a transaction: the file is opened once, and SQLite rolls the journal back into it under its
// locks (or takes the log into it) and removes it. Beside no file, or an empty one, a journal is a
// remnant of an earlier file of that name, which SQLite itself removes; so is it here. A folder
// is left alone (it holds no database, and no file replaces it). Answers None once nothing
// SQLite would play back is left beside the file; else the cause, with the file
// and its journal as they were: InUse (a writer holds the file), NoPermission (the journal or the
// folder may not be written), Journal (the file is no database, or a damaged one, or a file of a
// journal's name beside it is not one SQLite wrote: that one is never removed, nor the file opened
// beside it). Every save that replaces a file asks for it (common::journalSettler()).
common::ReplaceFailure settleJournal(const QString &path);

}  // namespace store
