/*
 * Repairs a damaged SQLite file by building a copy beside it and, once verify accepts the copy,
 * giving it the file's name while the original becomes the .bak. repararFitxer first asks for a
 * compacted copy of the whole database; if that throws or verify refuses the result, salvage
 * builds a new file from the tables that can still be read. Both routes write to the same path, so
 * what the first left is removed before the second starts. The original keeps its name until the
 * final renames, and a failure comes back as text in the result's error.
 */
#include "shell/repair.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

#include "common/paths.h"
#include "store/database.h"

namespace shell {

namespace {

// Makes a name usable as an SQL identifier by doubling the quotes inside it: a"b becomes "a""b".
QString quoted(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The tables a competition or query file may hold: those of the shipped templates. Only these
// are carried over by a table-by-table copy.
QSet<QString> knownTables()
{
    // Names are kept in lower case because salvage looks them up that way. A template that is
    // missing or cannot be opened adds nothing, so tables found only in it are left out of a
    // salvage.
    QSet<QString> out;
    for (const char *name : {"Gim~¬.mdb", "Consulta.mdb"}) {
        const QString path = common::Paths::programFile(QString::fromUtf8(name));
        if (!QFileInfo::exists(path))
            continue;
        try {
            store::Database db = store::Database::open(path);
            for (const QString &t : db.tableNames())
                out.insert(t.toLower());
        } catch (const store::StoreError &) {
        }
    }
    return out;
}

// Owns one prepared statement. stmt is null when the SQL could not be prepared, which callers must
// test before stepping; finalizing a null statement does nothing. Copying is forbidden because two
// owners would finalize the same statement twice.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

bool exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct SchemaEntry {
    QString type, name, table, sql;
};

// Copies every known table that can still be read, row by row until the first unreadable row,
// then rebuilds the indexes from the copied rows. Returns false when nothing could be set up.
bool salvage(store::Database &src, const QString &target, QString *error)
{
    const QSet<QString> known = knownTables();
    QList<SchemaEntry> schema;
    {
        // Entries with a null sql are the indexes SQLite makes by itself for UNIQUE and PRIMARY
        // KEY; they come back with their table's own CREATE TABLE.
        Statement q(src.handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                 "WHERE sql IS NOT NULL ORDER BY rowid"));
        if (!q.stmt) {
            *error = QString::fromUtf8(sqlite3_errmsg(src.handle()));
            return false;
        }
        // Any result other than a row ends the loop, an error included, so the entries read before
        // a damaged spot are still used.
        while (sqlite3_step(q.stmt) == SQLITE_ROW) {
            SchemaEntry e;
            e.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 0)));
            e.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 1)));
            e.table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 2)));
            e.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q.stmt, 3)));
            schema << e;
        }
    }

    store::Database dst = store::Database::create(target);
    sqlite3 *d = dst.handle();
    // One transaction covers the whole copy; without it each INSERT would be committed on its own,
    // which is far slower.
    if (!exec(d, QStringLiteral("BEGIN"))) {
        *error = QString::fromUtf8(sqlite3_errmsg(d));
        return false;
    }
    for (const SchemaEntry &e : std::as_const(schema)) {
        // The prefix test also leaves out virtual tables, whose sql starts with CREATE VIRTUAL
        // TABLE. From here on, a table that cannot be created, read or written is skipped and the
        // next one is tried.
        if (e.type != QLatin1String("table") || !known.contains(e.name.toLower())
            || !e.sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            continue;
        if (!exec(d, e.sql))
            continue;
        Statement read(src.handle(), QStringLiteral("SELECT * FROM ") + quoted(e.name));
        if (!read.stmt)
            continue;
        const int columns = sqlite3_column_count(read.stmt);
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        // Values go in by position, which fits because the new table was created from the source's
        // own sql. Three columns give VALUES (?,?,?).
        Statement write(d, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(e.name), marks.join(QLatin1Char(','))));
        if (!write.stmt)
            continue;
        while (sqlite3_step(read.stmt) == SQLITE_ROW) {
            // Columns count from 0 and parameters from 1, hence the i + 1. Binding the value as it
            // is keeps its storage type, so a blob stays a blob and Null stays Null.
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(write.stmt, i + 1, sqlite3_column_value(read.stmt, i));
            // The result is not looked at: a row the new table refuses, for example for a repeated
            // key, is left out and the copy goes on. The reset is needed before the statement can
            // be bound again.
            sqlite3_step(write.stmt);
            sqlite3_reset(write.stmt);
            sqlite3_clear_bindings(write.stmt);
        }
    }
    // The indexes need their tables, and building them after the rows costs less than updating
    // them at each insert. One that fails, such as a unique index over repeated values, is left
    // out without stopping the salvage.
    for (const SchemaEntry &e : std::as_const(schema)) {
        const QString sql = e.sql.trimmed();
        if (e.type != QLatin1String("index") || !known.contains(e.table.toLower())
            || !(sql.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive)
                 || sql.startsWith(QLatin1String("CREATE UNIQUE INDEX"), Qt::CaseInsensitive)))
            continue;
        exec(d, sql);
    }
    if (!exec(d, QStringLiteral("COMMIT"))) {
        *error = QString::fromUtf8(sqlite3_errmsg(d));
        // A failed COMMIT can leave the transaction open, so it is ended here before the
        // connection goes away.
        exec(d, QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

// A repaired copy is taken only when it is sound and still holds the Dades row.
bool verify(const QString &copy, const QString &connect, bool needsDades, QString *error)
{
    try {
        store::Database db = store::Database::open(copy, connect);
        const QStringList problems = db.integrityProblems();
        if (!problems.isEmpty()) {
            *error = problems.join(QLatin1Char('\n'));
            return false;
        }
        if (needsDades && db.scalar(QStringLiteral("SELECT count(*) FROM Dades")).toInt() < 1) {
            *error = QStringLiteral("Dades");
            return false;
        }
        return true;
    } catch (const store::StoreError &e) {
        *error = e.description();
        return false;
    }
}

// Expects a name ending in a four-character extension, which chop removes. If xNew.mdb exists,
// xNew1.mdb is tried, then xNew2.mdb, until a name is free.
QString freeName(const QString &wanted)
{
    if (!QFileInfo::exists(wanted))
        return wanted;
    QString base = wanted;
    base.chop(4);
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1%2.mdb").arg(base).arg(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}  // namespace

// Removes the extension for the names built on it: /d/x.MDB and /d/x.dat both give /d/x, and
// /d/a.b.dat gives /d/a.b. The dot is looked for in the file name only, so /d.1/x stays whole.
QString baseReparacio(const QString &path)
{
    if (path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return path.left(path.size() - 4);
    const QFileInfo info(path);
    if (info.fileName().contains(QLatin1Char('.')))
        return path.left(path.size() - info.suffix().size() - 1);
    return path;
}

QString nomCopiaReparada(const QString &path)
{
    return baseReparacio(path) + QStringLiteral("New.mdb");
}

QString nomCopiaSeguretat(const QString &path)
{
    return baseReparacio(path) + QStringLiteral(".bak");
}

bool reparable(const QString &path)
{
    return QFileInfo(path).isFile() && store::isSqliteFile(path) && !store::isAccessFile(path);
}

ResultatReparacio repararFitxer(const QString &path, const QString &connect)
{
    ResultatReparacio r;
    if (!reparable(path)) {
        r.error = store::jetDescription(store::jet::UnrecognizedFormat, path);
        return r;
    }
    // Both the copy's name and the backup's name are beside the file; a file that already holds
    // the copy's name is somebody's file and is left alone.
    const QString copy = freeName(nomCopiaReparada(path));
    const QString backup = nomCopiaSeguretat(path);
    bool needsDades = false;
    {
        // src lives only inside this block, so the connection is gone before the renames below;
        // Windows refuses to rename a file that SQLite holds open.
        store::Database src;
        try {
            src = store::Database::open(path, connect);
            // The copy must hold a Dades row only when the original has that table, so a database
            // without one can be repaired too.
            needsDades = src.hasTable(QStringLiteral("Dades"));
            // The check tells what is wrong; the copy is made in any case.
            src.integrityProblems();
        } catch (const store::StoreError &e) {
            r.error = e.description();
            return r;
        }
        QString why;
        bool made = false;
        try {
            src.compactInto(copy);
            made = verify(copy, connect, needsDades, &why);
        } catch (const store::StoreError &e) {
            why = e.description();
        }
        if (!made) {
            // A refused or half-made copy may still be there, and salvage has to start from an
            // empty file.
            QFile::remove(copy);
            try {
                // verify runs only when salvage succeeded, so why holds the reason of whichever
                // step failed.
                made = salvage(src, copy, &why) && verify(copy, connect, needsDades, &why);
            } catch (const store::StoreError &e) {
                why = e.description();
                made = false;
            }
            if (!made) {
                QFile::remove(copy);
                r.error = why;
                return r;
            }
            // Tells the caller that the file was rebuilt table by table, so rows or tables may be
            // missing.
            r.salvat = true;
        }
    }
    // The copy is sound: only now the older backup goes, the damaged file becomes the backup and
    // the copy takes the file's name.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        QFile::remove(copy);
        r.error = store::jetDescription(store::jet::CannotOpen, backup);
        return r;
    }
    // QFile::rename does not replace an existing file, which is why the older backup had to be
    // removed first.
    if (!QFile::rename(path, backup)) {
        QFile::remove(copy);
        r.error = store::jetDescription(store::jet::CannotOpen, path);
        return r;
    }
    if (!QFile::rename(copy, path)) {
        // The original is already under the backup's name here, so it is moved back for the path
        // to hold the file again.
        QFile::rename(backup, path);
        QFile::remove(copy);
        r.error = store::jetDescription(store::jet::CannotOpen, path);
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace shell
