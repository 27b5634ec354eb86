#include "store/database.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "store/jetfunctions.h"
#include "store/jetsql.h"
#include "store/journalstamp.h"
#include "store/recordset.h"

namespace store {

namespace {

QAtomicInt connectionCounter;
QMutex connexionsMutex;
QHash<QString, int> connexionsPerFitxer;
QAtomicInt busyTimeoutMs = 15000;

// The files refusarFinsQueSiguiSa named, by their absolute path.
QMutex refusatsMutex;
QSet<QString> refusats;

bool refusat(const QString &absolut)
{
    QMutexLocker lock(&refusatsMutex);
    return refusats.contains(absolut);
}

QString sqliteMessage(sqlite3 *h)
{
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
}

// Read through SQLite's layer: a handle of our own closed would give up the locks of this
// process's connections to the file (common::readDatabaseBytes).
bool fileStartsWith(const QString &path, const QByteArray &prefix, qint64 offset = 0)
{
    QByteArray bytes;
    return common::readDatabaseBytes(path, offset, int(prefix.size()), &bytes) && bytes == prefix;
}

}  // namespace

int esperaBloqueigMs()
{
    return busyTimeoutMs.loadRelaxed();
}

void setEsperaBloqueigMs(int ms)
{
    busyTimeoutMs.storeRelaxed(ms);
}

bool isAccessFile(const QString &path)
{
    return fileStartsWith(path, QByteArray("Standard Jet DB"), 4) || fileStartsWith(path, QByteArray("Standard ACE DB"), 4);
}

bool isSqliteFile(const QString &path)
{
    return fileStartsWith(path, QByteArray("SQLite format 3\0", 16));
}

namespace {

// Whether this user may make and remove files in the folder of path.
bool folderWritable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK | X_OK,
                       AT_EACCESS)
           == 0;
}

// Whether the next opening of the database would play back what is beside it: a rollback journal
// whose header is not blank (SQLite blanks or empties one it is done with), or a write-ahead log
// with anything in it.
bool journalToPlayBack(const QString &path)
{
    // (SQLite takes no lock on a journal: a handle of our own on it gives none away.)
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) || QFileInfo(journal).isSymLink()) {
        char first = 0;
        // One that cannot be read is taken as one to play back, as SQLite takes it; a pipe there
        // is not opened (its open would wait for a writer).
        const int fd = common::openCompanionToRead(QFile::encodeName(journal).constData());
        const bool blank = fd >= 0 && (::pread(fd, &first, 1, 0) != 1 || first == 0);
        if (fd >= 0)
            ::close(fd);
        if (!blank)
            return true;
    }
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

}  // namespace

common::ReplaceFailure settleJournal(const QString &path)
{
    using common::ReplaceFailure;
    const QFileInfo info(path);
    // A file of those names that SQLite did not write is no journal: it is never removed, nor is
    // the file opened beside it (SQLite would take it for its own and remove it).
    for (const QString &left : {path + QStringLiteral("-journal"), path + QStringLiteral("-wal")}) {
        const QByteArray name = QFile::encodeName(left);
        struct stat s {};
        if (::lstat(name.constData(), &s) != 0 || common::isDatabaseCompanion(left))
            continue;
        return S_ISREG(s.st_mode) && ::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) != 0 ? ReplaceFailure::NoPermission
                                                                                                   : ReplaceFailure::Journal;
    }
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        for (const QString &left : {path + QStringLiteral("-journal"), path + QStringLiteral("-wal")})
            if (::unlink(QFile::encodeName(left).constData()) != 0 && errno != ENOENT)
                return common::replaceFailureOf(errno);
        return ReplaceFailure::None;
    }
    // A folder holds no database, and no file takes its place.
    if (info.isDir())
        return ReplaceFailure::None;
    if (!info.isFile() || !isSqliteFile(path))
        return ReplaceFailure::Journal;
    try {
        // Reading the schema plays the journal back; a file in write-ahead log mode goes back to a
        // rollback journal, which takes the log into the file.
        Database db = Database::open(path);
        // A journal still there may be a writer's at work (whose header SQLite writes only
        // when the writer first changes the file): one that holds the write lock.
        const bool left = QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
        if (left && !db.escripturaPermesa(0))
            return folderWritable(path) ? ReplaceFailure::InUse : ReplaceFailure::NoPermission;
        db.close();
    } catch (const StoreError &e) {
        switch (e.number()) {
        case jet::Damaged:
        case jet::UnrecognizedFormat:
            return ReplaceFailure::Journal;
        case jet::DiskError:
            if (!folderWritable(path))
                return ReplaceFailure::NoPermission;
            break;
        default:
            break;
        }
        return writeFailureOf(e, info.absolutePath());
    }
    // What is still there belongs to a writer at work, or could not be removed.
    if (journalToPlayBack(path))
        return folderWritable(path) ? ReplaceFailure::InUse : ReplaceFailure::NoPermission;
    return ReplaceFailure::None;
}

namespace {

// Every save that replaces a file puts back the journal left beside it first.
const bool journalSettlerInstalled = [] {
    common::journalSettler() = &settleJournal;
    return true;
}();

// Before any connection of the process opens, its journals are bound to their databases.
const bool journalStampInstalled = installJournalStamp();

}  // namespace

// A file beside the database named as its journal or log (or, beside a log, as its shared memory)
// that SQLite did not write is someone else's: opening the database would take it for its own,
// play it back and remove it. (One this user may not read is left to SQLite, which then fails on
// it.)
QString diariAlie(const QString &path)
{
    const QString log = path + QStringLiteral("-wal");
    for (const QString &companion : common::databaseCompanions(path)) {
        const QByteArray name = QFile::encodeName(companion);
        struct stat s {};
        if (::lstat(name.constData(), &s) != 0 || common::isDatabaseCompanion(companion)
            || (companion.endsWith(QLatin1String("-shm")) && !QFileInfo::exists(log))
            || (S_ISREG(s.st_mode) && ::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) != 0))
            continue;
        return companion;
    }
    return {};
}

// The opening stops there with that cause, and the file stays, as a save stops on it.
void refuseForeignJournal(const QString &path)
{
    const QString companion = diariAlie(path);
    if (companion.isEmpty())
        return;
    throw StoreError(jet::CannotOpen,
                     QStringLiteral("Cannot open the file '%1': beside it is '%2', which is not a journal of this "
                                    "database and would be removed by opening it. Move it away and try again.")
                         .arg(path, companion),
                     path);
}

void refusarFinsQueSiguiSa(const QString &path)
{
    QMutexLocker lock(&refusatsMutex);
    refusats.insert(QFileInfo(path).absoluteFilePath());
}

namespace {

// The checks open() makes before the engine sees a file.
void checkExistingFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw jetError(jet::InvalidPath, path);
    if (!info.exists())
        throw jetError(jet::FileNotFound, path);
    if (info.isDir() || !info.isReadable())
        throw jetError(jet::CannotOpen, path);
    // An empty or foreign file is not a database of this program.
    if (info.size() == 0 || !isSqliteFile(path))
        throw jetError(jet::UnrecognizedFormat, path);
    refuseForeignJournal(path);
}

bool schemaNameValid(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    const QString lower = name.toLower();
    return valid.match(name).hasMatch() && lower != QLatin1String("main") && lower != QLatin1String("temp");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Query

Query::Query(Database *db, sqlite3_stmt *stmt, const QString &sql, bool owned)
    : m_db(db), m_stmt(stmt), m_sql(sql), m_owned(owned)
{
}

Query::Query(Query &&o) noexcept
    : m_db(o.m_db), m_stmt(o.m_stmt), m_sql(std::move(o.m_sql)), m_done(o.m_done), m_owned(o.m_owned)
{
    o.m_stmt = nullptr;
}

void Query::release()
{
    if (!m_stmt)
        return;
    m_db->finishStatement(m_stmt, !m_owned);
    m_stmt = nullptr;
}

Query &Query::operator=(Query &&o) noexcept
{
    if (this != &o) {
        release();
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_sql = std::move(o.m_sql);
        m_done = o.m_done;
        m_owned = o.m_owned;
        o.m_stmt = nullptr;
    }
    return *this;
}

Query::~Query()
{
    release();
}

bool Query::next()
{
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        m_db->raise(rc, m_sql);
    }
    return false;
}

int Query::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Query::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Query::value(int i) const
{
    return Database::columnValue(m_stmt, i);
}

QString Query::text(int i) const
{
    if (sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
}

double Query::number(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_NULL:
        return 0;
    default:
        return jetVal(text(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database() = default;

Database::~Database()
{
    close();
}

Database::Database(Database &&o) noexcept
    : m_connectionName(std::move(o.m_connectionName)),
      m_path(std::move(o.m_path)),
      m_db(std::move(o.m_db)),
      m_handle(o.m_handle),
      m_statements(std::move(o.m_statements)),
      m_inUse(std::move(o.m_inUse)),
      m_txDepth(o.m_txDepth),
      m_txSerial(o.m_txSerial),
      m_openedKnown(o.m_openedKnown),
      m_openedDevice(o.m_openedDevice),
      m_openedInode(o.m_openedInode),
      m_changes(std::move(o.m_changes)),
      m_estatIndexos(std::move(o.m_estatIndexos))
{
    o.m_handle = nullptr;
    o.m_connectionName.clear();
    o.m_statements.clear();
    o.m_inUse.clear();
    o.m_txDepth = 0;
}

Database &Database::operator=(Database &&o) noexcept
{
    if (this != &o) {
        close();
        m_connectionName = std::move(o.m_connectionName);
        m_path = std::move(o.m_path);
        m_db = std::move(o.m_db);
        m_handle = o.m_handle;
        m_statements = std::move(o.m_statements);
        m_inUse = std::move(o.m_inUse);
        m_txDepth = o.m_txDepth;
        m_txSerial = o.m_txSerial;
        m_openedKnown = o.m_openedKnown;
        m_openedDevice = o.m_openedDevice;
        m_openedInode = o.m_openedInode;
        m_changes = std::move(o.m_changes);
        m_estatIndexos = std::move(o.m_estatIndexos);
        o.m_handle = nullptr;
        o.m_connectionName.clear();
        o.m_statements.clear();
        o.m_inUse.clear();
        o.m_txDepth = 0;
    }
    return *this;
}

void temporalsEnMemoria(sqlite3 *h)
{
    sqlite3_exec(h, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
}

Database Database::open(const QString &path, const QString &)
{
    Database db;
    db.openConnection(path, true);
    return db;
}

Database Database::openReadOnly(const QString &path)
{
    Database db;
    db.openConnection(path, true, true);
    return db;
}

Database Database::create(const QString &path)
{
    if (QFileInfo::exists(path))
        throw StoreError(jet::TableExists, QStringLiteral("File '%1' already exists.").arg(path), path);
    Database db;
    db.openConnection(path, false);
    return db;
}

bool Database::fitxerEscrivible() const
{
    if (!m_handle)
        return false;
    if (sqlite3_db_readonly(m_handle, "main") == 1)
        return false;
    // The rollback journal is made beside the file: a folder that takes no new file takes no write.
    const QFileInfo info(m_path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

bool Database::escripturaPermesa(int waitMs)
{
    if (!fitxerEscrivible())
        return false;
    if (m_txDepth > 0)
        return true;
    // The write lock, taken and given back at once.
    sqlite3_busy_timeout(m_handle, waitMs);
    bool ok = sqlite3_exec(m_handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        // Nothing was written: the log has nothing to put back.
        if (m_changes)
            m_changes->setOwnRollback(true);
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        if (m_changes)
            m_changes->setOwnRollback(false);
    }
    sqlite3_busy_timeout(m_handle, esperaBloqueigMs());
    return ok;
}

void Database::openConnection(const QString &path, bool mustExist, bool readOnly)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw jetError(jet::InvalidPath, path);
    if (mustExist)
        checkExistingFile(path);
    else
        refuseForeignJournal(path);

    m_connectionName = QStringLiteral("torvel-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    m_path = info.absoluteFilePath();
    {
        QMutexLocker lock(&connexionsMutex);
        ++connexionsPerFitxer[m_path];
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaBloqueigMs()) +
                           (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!m_db.open()) {
        const QString msg = m_db.lastError().text();
        close();
        throw StoreError(jet::CannotOpen, jetDescription(jet::CannotOpen, path) + QLatin1Char(' ') + msg, path);
    }
    const QVariant h = m_db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!m_handle) {
        close();
        throw jetError(jet::CannotOpen, path);
    }
    sqlite3_busy_timeout(m_handle, esperaBloqueigMs());
    sqlite3_extended_result_codes(m_handle, 1);
    registerJetFunctions(m_handle);
    temporalsEnMemoria(m_handle);
    try {
        // Reading the schema proves the file is a sound database; a shared file keeps a rollback
        // journal (never WAL, which does not work over network folders).
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const QString mode = scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower();
        if (mode == QLatin1String("wal")) {
            try {
                scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
            } catch (const StoreError &) {
                // A read-only file keeps its mode; reads still work.
            }
        }
    } catch (const StoreError &e) {
        const int n = e.number();
        close();
        if (n == jet::UnrecognizedFormat || n == jet::Damaged)
            throw jetError(n, path);
        throw;
    }
    // A file found damaged at start stays refused until its whole check passes.
    if (refusat(m_path)) {
        if (!integrityProblems().isEmpty()) {
            close();
            throw jetError(jet::Damaged, path);
        }
        QMutexLocker lock(&refusatsMutex);
        refusats.remove(m_path);
    }
    // SQLite holds the file that stood at the name when it opened it above: the one writes are
    // checked against.
    struct stat s {};
    if (!readOnly && ::stat(QFile::encodeName(m_path).constData(), &s) == 0) {
        m_openedKnown = true;
        m_openedDevice = s.st_dev;
        m_openedInode = s.st_ino;
    }
}

bool Database::fitxerAlNom() const
{
    try {
        requireOpenedFile();
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

int connexionsObertes(const QString &path)
{
    QMutexLocker lock(&connexionsMutex);
    return connexionsPerFitxer.value(QFileInfo(path).absoluteFilePath());
}

void Database::requireOpenedFile() const
{
    if (!m_openedKnown)
        return;
    struct stat s {};
    if (::stat(QFile::encodeName(m_path).constData(), &s) == 0) {
        if (s.st_dev == m_openedDevice && s.st_ino == m_openedInode)
            return;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        throw jetError(jet::DiskError);
    }
    throw jetError(jet::FileReplaced, m_path);
}

void Database::attach(const QString &path, const QString &name)
{
    if (!m_handle)
        throw jetError(jet::NotOpen, m_path);
    if (!schemaNameValid(name))
        throw jetError(jet::Syntax, name);
    if (m_txDepth > 0)
        throw StoreError(jet::Other, QStringLiteral("A file cannot be attached inside a transaction."));
    checkExistingFile(path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // What was found of the indexes of the files attached before under this name is not this file's.
    m_estatIndexos.reset();
    // The name is checked above; the path is a bound value.
    bool cached = false;
    sqlite3_stmt *stmt = prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(name), &cached);
    try {
        bindAll(stmt, {absolute});
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            raise(rc);
    } catch (...) {
        finishStatement(stmt, cached);
        throw;
    }
    finishStatement(stmt, cached);
    try {
        // Reading the schema proves the file sound (and puts back a transaction a crash left
        // half-written); it and the connection's own file must keep the rollback journal, which
        // alone commits together with the other files.
        scalar(QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(name));
        requireRollbackJournal(name);
        requireRollbackJournal();
    } catch (const StoreError &e) {
        const int n = e.number();
        detach(name);
        if (n == jet::UnrecognizedFormat || n == jet::Damaged)
            throw jetError(n, path);
        throw;
    }
}

void Database::requireRollbackJournal(const QString &schema)
{
    if (!m_handle)
        throw jetError(jet::NotOpen, m_path);
    if (!schemaNameValid(schema) && schema != QLatin1String("main"))
        throw jetError(jet::Syntax, schema);
    const QString pragma = QStringLiteral("PRAGMA \"%1\".journal_mode").arg(schema);
    QString mode = scalar(pragma).toString().toLower();
    // Leaving WAL needs the file to itself and no transaction running; SQLite keeps the mode
    // without an error when it cannot change it.
    if (mode == QLatin1String("wal") && sqlite3_get_autocommit(m_handle)) {
        try {
            mode = scalar(pragma + QStringLiteral("=DELETE")).toString().toLower();
        } catch (const StoreError &) {
        }
    }
    if (mode == QLatin1String("wal")) {
        const QByteArray name = schema.toUtf8();
        const char *file = sqlite3_db_filename(m_handle, name.constData());
        throw jetError(jet::FileInUse, file ? QString::fromUtf8(file) : schema);
    }
}

void Database::detach(const QString &name)
{
    if (!m_handle || !schemaNameValid(name))
        return;
    const QByteArray sql = QStringLiteral("DETACH DATABASE \"%1\"").arg(name).toUtf8();
    const int rc = sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
}

bool Database::isOpen() const
{
    return m_handle != nullptr;
}

void Database::finalizeAll()
{
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    m_inUse.clear();
}

void Database::close()
{
    m_changes.reset();
    m_estatIndexos.reset();
    if (m_handle && m_txDepth > 0) {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        m_txDepth = 0;
    }
    m_openedKnown = false;
    finalizeAll();
    m_handle = nullptr;
    if (!m_connectionName.isEmpty()) {
        if (m_db.isValid())
            m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
    }
}

void Database::raise(int rc, const QString &context) const
{
    // A journal or log the file layer refused to play back or take in: the read stops on it.
    bool escrivint = false;
    const QString companion = common::takeRefusedCompanion(&escrivint);
    int causa = 0;
    const QString noFet = common::takeCompanionNotMade(&causa);
    int causaNoEsborrat = 0;
    const QString noEsborrat = common::takeCompanionNotDeleted(&causaNoEsborrat);
    struct stat company {};
    // No file at all (a folder, a named pipe): told as what it is, never a journal to move into place.
    if (!companion.isEmpty() && (rc & 0xff) == SQLITE_CANTOPEN && !companion.endsWith(QLatin1String("-shm"))
        && ::lstat(QFile::encodeName(companion).constData(), &company) == 0 && !S_ISREG(company.st_mode) && !S_ISLNK(company.st_mode))
        throw StoreError(jet::CannotOpen,
                         QStringLiteral("Cannot read the file '%1': beside it, at the name of its journal, is '%2', which is "
                                        "no file but a folder or a pipe; it is not opened. Move it away and try again.")
                             .arg(m_path, companion),
                         companion);
    if (!companion.isEmpty() && (rc & 0xff) == SQLITE_CANTOPEN
        && (QFileInfo::exists(companion) || QFileInfo(companion).isSymLink()))
        throw StoreError(jet::CannotOpen,
                         (escrivint ? QStringLiteral("Cannot write the file '%1': beside it, at the name of the journal a write "
                                                     "makes first, is '%2', which this program did not leave there and the "
                                                     "write would write over. Move it away and try again.")
                          : companion.endsWith(QLatin1String("-shm"))
                              ? QStringLiteral("Cannot read the file '%1': beside it is '%2', which is not the index of its log "
                                               "and would be written over and removed. Move it away and try again.")
                              : QStringLiteral("Cannot read the file '%1': beside it is '%2', which is not a journal of this "
                                               "database and would be played into it. Move it away and try again."))
                             .arg(m_path, companion),
                         companion);
    // A write that could not make its journal (nothing at the name): its folder takes no new file.
    if (!noFet.isEmpty() && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY)
        && !QFileInfo::exists(noFet) && !QFileInfo(noFet).isSymLink()) {
        if (causa == ENAMETOOLONG)
            throw StoreError(jet::InvalidPath,
                             QStringLiteral("Cannot write the file '%1': a write makes its journal '%2' first, and that name is "
                                            "longer than its folder takes (the file's own name leaves no room for it).")
                                 .arg(m_path, noFet),
                             noFet);
        if (causa == 0)
            throw StoreError(jet::DiskError, QStringLiteral("Cannot write the file '%1': its journal '%2' could not be made.").arg(m_path, noFet),
                             noFet);
        const QString per = causa == EROFS ? QStringLiteral("it is on a read-only disk")
                            : causa == EPERM ? QStringLiteral("it is locked against changes")
                                             : QStringLiteral("you have no permission to add files to it");
        throw StoreError(jet::ReadOnly,
                         QStringLiteral("Cannot write the file '%1': a write makes its journal '%2' first, and the folder '%3' "
                                        "takes no new file (%4).")
                             .arg(m_path, noFet, QFileInfo(noFet).absolutePath(), per),
                         noFet);
    }
    // A journal played back whose folder would not let it be removed.
    if (!noEsborrat.isEmpty() && (rc & 0xff) == SQLITE_IOERR && QFileInfo::exists(noEsborrat)) {
        const QString per = causaNoEsborrat == EROFS ? QStringLiteral("it is on a read-only disk")
                            : causaNoEsborrat == EPERM ? QStringLiteral("it is locked against changes")
                                                       : QStringLiteral("you have no permission to change it");
        throw StoreError(jet::ReadOnly,
                         QStringLiteral("Cannot read the file '%1': its journal '%2', left by a write that did not end, was "
                                        "played back into it, and the folder '%3' takes no change (%4): the journal cannot be "
                                        "removed.")
                             .arg(m_path, noEsborrat, QFileInfo(noEsborrat).absolutePath(), per),
                         noEsborrat);
    }
    const QString msg = sqliteMessage(m_handle);
    const int number = jetNumberFor(rc, msg);
    QString object;
    if (number == jet::MissingTable) {
        object = msg.section(QLatin1Char(':'), 1).trimmed();
    } else if (number == jet::Damaged || number == jet::UnrecognizedFormat || number == jet::FileReplaced) {
        object = m_path;
    } else if (number == jet::Syntax) {
        object = context;
    } else if (number == jet::TableExists) {
        object = msg.section(QLatin1Char(' '), 1, 1);
    } else if (number == jet::FieldExists || number == jet::MissingItem) {
        object = msg.section(QLatin1Char(':'), 1).trimmed();
    }
    QString description = jetDescription(number, object);
    if (number == jet::Other || msg.startsWith(QLatin1String("Invalid pattern string")))
        description = msg;
    if (rc == SQLITE_CONSTRAINT_TRIGGER) {
        // The trigger's own words (RAISE), which whoever added it wrote: the name told with it.
        object = msg;
        description = jetDescription(number, object);
    }
    throw StoreError(number, description, object);
}

namespace {

// The statement hook, called once at a time.
void avisarSentencia(Database &db)
{
    static thread_local bool dins = false;
    const std::function<void(Database &)> &hook = sentenciaHook();
    if (!hook || dins)
        return;
    dins = true;
    const auto fi = qScopeGuard([] { dins = false; });
    hook(db);
}

}  // namespace

std::function<void(Database &)> &sentenciaHook()
{
    static std::function<void(Database &)> hook;
    return hook;
}

sqlite3_stmt *Database::prepare(const QString &translatedSql, bool *cached)
{
    if (!m_handle)
        throw jetError(jet::NotOpen, m_path);
    avisarSentencia(*this);
    auto it = m_statements.constFind(translatedSql);
    if (it != m_statements.constEnd() && !m_inUse.contains(*it)) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        m_inUse.insert(*it);
        if (cached)
            *cached = true;
        return *it;
    }
    const QByteArray utf8 = translatedSql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_handle, utf8.constData(), utf8.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt)
            sqlite3_finalize(stmt);
        raise(rc, translatedSql);
    }
    if (!stmt)
        throw jetError(jet::Syntax, translatedSql);
    // Reads and row changes are kept for reuse; schema statements would go stale and are
    // finalized by their caller. A statement whose cached twin is in use is the caller's own.
    const QByteArray verb = utf8.trimmed().left(7).toUpper();
    const bool keep = it == m_statements.constEnd()
        && (sqlite3_stmt_readonly(stmt) || verb.startsWith("UPDATE") || verb.startsWith("INSERT")
            || verb.startsWith("DELETE") || verb.startsWith("REPLACE"));
    if (keep) {
        if (m_statements.size() >= 512) {
            // Make room by finalizing the idle statements; those a caller holds stay.
            for (auto e = m_statements.begin(); e != m_statements.end();) {
                if (m_inUse.contains(*e)) {
                    ++e;
                } else {
                    sqlite3_finalize(*e);
                    e = m_statements.erase(e);
                }
            }
        }
        m_statements.insert(translatedSql, stmt);
        m_inUse.insert(stmt);
    }
    if (cached)
        *cached = keep;
    return stmt;
}

void Database::finishStatement(sqlite3_stmt *stmt, bool cached)
{
    if (!stmt)
        return;
    if (!cached) {
        sqlite3_finalize(stmt);
        return;
    }
    // A cached statement that is no longer known was finalized when the file was closed.
    if (m_inUse.remove(stmt)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
}

TranslatedSql Database::translate(const QString &jetSql)
{
    return translateJetSql(jetSql, [this](const QString &column) { return isYesNoColumn(column); });
}

bool Database::isYesNoColumn(const QString &column)
{
    // Read with SQLite's own dialect: the translator is asking.
    static const QByteArray sql = "SELECT 1 FROM sqlite_master m, pragma_table_info(m.name) p "
                                  "WHERE m.type = 'table' AND p.name = ?1 COLLATE NOCASE "
                                  "AND upper(p.type) IN ('BOOLEAN', 'YESNO', 'BIT', 'LOGICAL', 'LOGICAL1') LIMIT 1";
    if (!m_handle)
        return false;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const QByteArray name = column.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

void Database::bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw StoreError(jet::Syntax, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        const int idx = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(stmt, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, idx, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, idx, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, idx, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(stmt, idx, u.constData(), u.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

QVariant Database::columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, i);
        if (v >= INT_MIN && v <= INT_MAX)
            return QVariant(static_cast<int>(v));
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    const TranslatedSql t = translate(sql);
    if (!t.intoTable.isEmpty()) {
        selectInto(t.intoTable, t.sql, params);
        return changes();
    }
    return executeTranslated(t.sql, params, sql);
}

int Database::executeTranslated(const QString &sql, const QVariantList &params, const QString &context)
{
    bool cached = false;
    sqlite3_stmt *stmt = prepare(sql, &cached);
    try {
        bindAll(stmt, params);
    } catch (...) {
        finishStatement(stmt, cached);
        throw;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    finishStatement(stmt, cached);
    if (rc != SQLITE_DONE)
        raise(rc, context);
    return sqlite3_changes(m_handle);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Query q = query(sql, params);
    if (q.next())
        return q.value(0);
    return QVariant();
}

Query Database::query(const QString &sql, const QVariantList &params)
{
    const TranslatedSql t = translate(sql);
    bool cached = false;
    sqlite3_stmt *stmt = prepare(t.sql, &cached);
    Query q(this, stmt, sql, !cached);
    bindAll(stmt, params);
    return q;
}

QList<QVariantList> Database::rows(const QString &sql, const QVariantList &params)
{
    QList<QVariantList> out;
    Query q = query(sql, params);
    const int n = q.columnCount();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(q.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

Recordset Database::openRecordset(const QString &tableOrSql, const QVariantList &params, RecordsetType type)
{
    return Recordset(this, tableOrSql, params, type);
}

void Database::selectInto(const QString &table, const QString &selectSql, const QVariantList &params)
{
    // "SELECT * FROM t ..." copies t's own definition (keys, defaults and automatic numbers
    // included); otherwise the new table takes the declared types of the source columns, so text
    // columns keep the JET collation and marks stay text.
    static const QRegularExpression whole(QStringLiteral(R"(^\s*select\s+\*\s+from\s+(\[[^\]]+\]|[^\s,;()]+)\s*(where\b.*)?$)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = whole.match(selectSql);
    if (m.hasMatch()) {
        QString source = m.captured(1);
        if (source.startsWith(QLatin1Char('[')))
            source = source.mid(1, source.size() - 2);
        const QString definition = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {source}).toString();
        static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\[[^\]]+\]|"[^"]+"|\S+?)\s*\()"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch h = head.match(definition);
        if (h.hasMatch()) {
            Transaction tx(*this);
            sqlite3_stmt *create = nullptr;
            const QByteArray createSql = (QStringLiteral("CREATE TABLE ") + quoteName(table) + QLatin1String(" (")
                                          + definition.mid(h.capturedEnd())).toUtf8();
            int rc = sqlite3_prepare_v2(m_handle, createSql.constData(), createSql.size(), &create, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(create);
                sqlite3_finalize(create);
            } else if (create) {
                sqlite3_finalize(create);
            }
            if (rc != SQLITE_DONE && rc != SQLITE_OK)
                raise(rc, QString::fromUtf8(createSql));
            executeTranslated(QStringLiteral("INSERT INTO %1 %2").arg(quoteName(table), selectSql), params, selectSql);
            tx.commit();
            return;
        }
    }
    bool cached = false;
    sqlite3_stmt *stmt = prepare(selectSql, &cached);
    QStringList defs;
    QStringList names;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *decl = sqlite3_column_decltype(stmt, i);
        QString type = decl ? QString::fromUtf8(decl) : QString();
        if (type.startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive) && !type.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive))
            type = QStringLiteral("TEXT COLLATE JET");
        defs << quoteName(name) + QLatin1Char(' ') + type;
        names << quoteName(name);
    }
    finishStatement(stmt, cached);
    Transaction tx(*this);
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(table), defs.join(QStringLiteral(", "))));
    executeTranslated(QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteName(table), names.join(QStringLiteral(", ")), selectSql), params, selectSql);
    tx.commit();
}

void Database::beginTransaction(bool immediate)
{
    if (!m_handle)
        throw jetError(jet::NotOpen, m_path);
    avisarSentencia(*this);
    const QByteArray sql = m_txDepth == 0 ? QByteArray(immediate ? "BEGIN IMMEDIATE" : "BEGIN")
                                          : QByteArray("SAVEPOINT torvel_") + QByteArray::number(m_txDepth);
    const int rc = sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
    // Holding the write lock, the transaction writes only while the name still holds the file
    // opened: one another computer put in its place (or removed) would take its writes and lose
    // them with it.
    if (m_txDepth == 0 && immediate) {
        try {
            requireOpenedFile();
        } catch (const StoreError &) {
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Files attached to the connection commit together only while each keeps its rollback
    // journal: checked once the transaction holds them, so that no other program changes a
    // file's mode until the commit.
    if (m_txDepth == 0 && sqlite3_db_name(m_handle, 2)) {
        try {
            for (int i = 0; const char *schema = sqlite3_db_name(m_handle, i); ++i)
                if (i != 1)
                    requireRollbackJournal(QString::fromUtf8(schema));
        } catch (const StoreError &) {
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (m_txDepth == 0) {
        static QAtomicInteger<quint64> serial;
        m_txSerial = ++serial;
    }
    ++m_txDepth;
    if (m_changes)
        m_changes->begun();
}

void Database::commit()
{
    if (m_txDepth <= 0 || !m_handle)
        return;
    --m_txDepth;
    if (m_txDepth > 0) {
        const QByteArray sql = QByteArray("RELEASE torvel_") + QByteArray::number(m_txDepth);
        const int rc = sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            raise(rc);
        if (m_changes)
            m_changes->committed();
        return;
    }
    const int rc = sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (m_changes)
            m_changes->setOwnRollback(true);
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        if (m_changes) {
            m_changes->setOwnRollback(false);
            m_changes->rolledBack();
        }
        raise(rc);
    }
    if (m_changes)
        m_changes->committed();
}

void Database::rollback()
{
    if (m_txDepth <= 0 || !m_handle)
        return;
    --m_txDepth;
    if (m_txDepth > 0) {
        // Undo the savepoint's changes and leave the outer transaction as it was before it.
        const QByteArray name = QByteArray("torvel_") + QByteArray::number(m_txDepth);
        sqlite3_exec(m_handle, ("ROLLBACK TO " + name).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_handle, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
        if (m_changes)
            m_changes->rolledBack();
        return;
    }
    if (m_changes)
        m_changes->setOwnRollback(true);
    sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_changes) {
        m_changes->setOwnRollback(false);
        m_changes->rolledBack();
    }
}

qint64 Database::pragmaValue(const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(m_handle, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

ChangeMark Database::watchChanges(const QString &table)
{
    ChangeMark m;
    if (!m_handle)
        return m;
    if (!m_changes) {
        m_changes = std::make_unique<ChangeLog>(m_handle);
        // Begun before the log: a rollback of those levels puts back everything logged since.
        for (int i = 0; i < m_txDepth; ++i)
            m_changes->begun();
    }
    m.log = m_changes->id();
    m.epoch = m_changes->epoch();
    m.table = m_changes->watch(table.toUtf8());
    m.seq = m_changes->end();
    m.dataVersion = pragmaValue("PRAGMA data_version");
    m.schemaVersion = pragmaValue("PRAGMA schema_version");
    return m;
}

bool Database::changedRows(const ChangeMark &since, QVector<qint64> *rowids)
{
    if (!m_handle || !m_changes || since.log != m_changes->id() || since.epoch != m_changes->epoch())
        return false;
    if (since.dataVersion < 0 || pragmaValue("PRAGMA data_version") != since.dataVersion
        || pragmaValue("PRAGMA schema_version") != since.schemaVersion)
        return false;
    return m_changes->rowsSince(since.table, since.seq, rowids) && since.epoch == m_changes->epoch();
}

QStringList Database::tableNames()
{
    QStringList out;
    // SQLite's own tables (sqlite_sequence, sqlite_stat1...) are not the program's.
    Query q = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY rowid"));
    while (q.next())
        out << q.text(0);
    return out;
}

bool Database::hasTable(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {table}).toInt() > 0;
}

QList<ColumnInfo> Database::columns(const QString &table)
{
    QList<ColumnInfo> out;
    Query q = query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table});
    while (q.next()) {
        ColumnInfo c;
        c.name = q.text(0);
        c.type = q.text(1);
        c.notNull = q.value(2).toInt() != 0;
        c.defaultValue = q.value(3);
        c.primaryKey = q.value(4).toInt() != 0;
        out << c;
    }
    if (out.isEmpty() && !hasTable(table))
        throw jetError(jet::MissingTable, table);
    return out;
}

QStringList Database::columnNames(const QString &table)
{
    QStringList out;
    for (const ColumnInfo &c : columns(table))
        out << c.name;
    return out;
}

bool Database::hasColumn(const QString &table, const QString &column)
{
    for (const ColumnInfo &c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::addColumn(const QString &table, const QString &column, const QString &type, const QString &defaultSql)
{
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteName(table), quoteName(column), type);
    if (!defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultSql;
    execute(sql);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

int Database::changes() const
{
    return sqlite3_changes(m_handle);
}

void Database::compactInto(const QString &target)
{
    refuseForeignJournal(target);
    execute(QStringLiteral("VACUUM INTO ?"), {target});
}

QStringList Database::integrityProblems()
{
    QStringList out;
    try {
        Query q = query(QStringLiteral("PRAGMA integrity_check"));
        while (q.next()) {
            const QString line = q.text(0);
            if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                out << line;
        }
    } catch (const StoreError &e) {
        out << e.description();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db, bool immediate) : m_db(db)
{
    m_db.beginTransaction(immediate);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

}  // namespace store
