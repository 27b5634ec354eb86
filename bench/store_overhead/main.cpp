// Cost of the store layer against the plain sqlite3 C API on the same work:
// insert 3,000 gim rows and 18,000 Rot rows in one transaction; read gim ordered by category and
// total; update one rank column on every row; 300 marks written one by one, each its own transaction
// (as the desk and the phones write them: each transaction's journal is marked as this file's own
// when it is made, which a plain connection does not do). The plain connection goes through the
// engine's own file layer, not the one the store puts in front of every file. Prints both times and
// the ratio per line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "store/database.h"
#include "store/jetfunctions.h"
#include "support/fixture.h"

namespace {

// Both sides work from these constants and the same value helpers, so each pair of timings covers
// the same rows: bibs 10 to 3009, and 3000 * 6 = 18,000 Rot rows. The insert step leaves a filled
// file behind for each side, and the read and update steps then run on it. The labels in main
// spell these counts out as text and must be changed along with them. OneByOne has to stay within
// Gymnasts, or the last updates would match no inserted bib.
constexpr int Gymnasts = 3000;
constexpr int Apparatus = 6;
constexpr int OneByOne = 300;

QString category(int i) { return QStringLiteral("Categoria %1").arg(i % 20 + 1); }
// The fixed width makes text order agree with numeric order, which the read's "Total desc" relies
// on. For i = 7 the whole part is 57, padded to " 57", and the decimals are 7 * 37 % 1000 = 259,
// giving " 57.259"; for i = 1 the decimals 37 become "037".
QString total(int i) { return QStringLiteral("%1.%2").arg(50 + i % 50, 3, 10, QLatin1Char(' ')).arg(i * 37 % 1000, 3, 10, QLatin1Char('0')); }

// Returns the fastest run in milliseconds, which leaves out runs slowed by other work on the
// machine. Whatever f does is counted, so opening and closing the file, and the template's copy in
// the insert steps, are part of both sides' times.
double timeIt(const std::function<void()> &f, int repeats = 3)
{
    double best = 1e100;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void freshCopy(const QString &path)
{
    // QFile::copy does not overwrite, so without this removal the second run would insert into the
    // rows of the first.
    QFile::remove(path);
    QFile::copy(testsupport::templatePath(), path);
    // The copy takes over the template's permissions, and a read-only template would give a file
    // that cannot be written.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

// --- through the store layer
void layerInsert(const QString &path)
{
    freshCopy(path);
    store::Database db = store::Database::open(path);
    store::Transaction tx(db);
    for (int i = 0; i < Gymnasts; ++i) {
        db.execute("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, Total) values (?, ?, ?, ?, false, ?)",
                   {10 + i, QStringLiteral("GIMNASTA %1").arg(i), category(i), QStringLiteral("Club %1").arg(i % 150), total(i)});
        // OrdrePas runs on without gaps or repeats: gymnast 0 gets 1 to 6, gymnast 1 gets 7 to 12,
        // and the last row gets 18,000.
        for (int a = 1; a <= Apparatus; ++a)
            db.execute("insert into Rot (Num, Aparell, Nom, Categoria, OrdrePas, TOTAL, Control) values (?, ?, ?, ?, ?, ?, 1)",
                       {10 + i, a, QStringLiteral("GIMNASTA %1").arg(i), category(i), i * Apparatus + a, QStringLiteral("12.500")});
    }
    tx.commit();
}

// Adds up bibs and text lengths so that the values are really fetched; Categoria is selected but
// read on neither side.
qint64 layerRead(const QString &path)
{
    store::Database db = store::Database::open(path);
    qint64 sum = 0;
    store::Query q = db.query("select Dorsal, Cognoms, Categoria, Total from gim order by Categoria, Total desc");
    while (q.next())
        sum += q.value(0).toInt() + q.text(1).size() + q.text(3).size();
    return sum;
}

void layerUpdate(const QString &path)
{
    store::Database db = store::Database::open(path);
    store::Transaction tx(db);
    for (int i = 0; i < Gymnasts; ++i)
        db.execute("update gim set RanTot = ? where Dorsal = ?", {QString::number(i % 40 + 1), 10 + i});
    tx.commit();
}

void layerOneByOne(const QString &path)
{
    store::Database db = store::Database::open(path);
    for (int i = 0; i < OneByOne; ++i) {
        // Made inside the loop, so each mark is committed before the next transaction begins.
        store::Transaction tx(db);
        db.execute("update gim set Mans = ? where Dorsal = ?", {total(i), 10 + i});
        tx.commit();
    }
}

// --- plain C API
void check(int rc, sqlite3 *db)
{
    // A step that returns a row or finishes is as much a success as SQLITE_OK; any other code ends
    // the whole run.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt *s, int i, const QString &v)
{
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since u is gone when this function returns
    // and the statement is stepped later.
    sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
}

sqlite3 *plainOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
    // Naming "unix" picks the engine's own file layer whichever one is the default.
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, "unix"), db);
    store::registerJetFunctions(db);
    return db;
}

void plainInsert(const QString &path)
{
    freshCopy(path);
    sqlite3 *db = plainOpen(path);
    sqlite3_stmt *g = nullptr;
    sqlite3_stmt *r = nullptr;
    check(sqlite3_prepare_v2(db, "insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, Total) values (?, ?, ?, ?, 0, ?)", -1, &g, nullptr), db);
    check(sqlite3_prepare_v2(db, "insert into Rot (Num, Aparell, Nom, Categoria, OrdrePas, TOTAL, Control) values (?, ?, ?, ?, ?, ?, 1)", -1, &r, nullptr), db);
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (int i = 0; i < Gymnasts; ++i) {
        sqlite3_bind_int(g, 1, 10 + i);
        bindText(g, 2, QStringLiteral("GIMNASTA %1").arg(i));
        bindText(g, 3, category(i));
        bindText(g, 4, QStringLiteral("Club %1").arg(i % 150));
        bindText(g, 5, total(i));
        check(sqlite3_step(g), db);
        // A stepped statement must be reset before it can be bound again; the prepared statement
        // itself is kept for all the rows.
        sqlite3_reset(g);
        for (int a = 1; a <= Apparatus; ++a) {
            sqlite3_bind_int(r, 1, 10 + i);
            sqlite3_bind_int(r, 2, a);
            bindText(r, 3, QStringLiteral("GIMNASTA %1").arg(i));
            bindText(r, 4, category(i));
            sqlite3_bind_int(r, 5, i * Apparatus + a);
            bindText(r, 6, QStringLiteral("12.500"));
            check(sqlite3_step(r), db);
            sqlite3_reset(r);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // Statements are finalized first, because sqlite3_close refuses with SQLITE_BUSY while one is
    // still open.
    sqlite3_finalize(g);
    sqlite3_finalize(r);
    sqlite3_close(db);
}

qint64 plainRead(const QString &path)
{
    sqlite3 *db = plainOpen(path);
    sqlite3_stmt *s = nullptr;
    check(sqlite3_prepare_v2(db, "select Dorsal, Cognoms, Categoria, Total from gim order by Categoria, Total desc", -1, &s, nullptr), db);
    qint64 sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_int(s, 0);
        // Decoded into a QString so that the plain side also pays for the conversion from UTF-8,
        // and size() counts UTF-16 units rather than bytes.
        sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1)).size();
        sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)), sqlite3_column_bytes(s, 3)).size();
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return sum;
}

// Each row's update by sql (a value, then the bib), in one transaction or each in its own.
void plainUpdates(const QString &path, const char *sql, int rows, const std::function<QString(int)> &value, bool eachItsOwn)
{
    sqlite3 *db = plainOpen(path);
    sqlite3_stmt *s = nullptr;
    // Prepared once, outside the transactions, so even the one-by-one form pays for a single
    // preparation.
    check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    if (!eachItsOwn)
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (int i = 0; i < rows; ++i) {
        if (eachItsOwn)
            check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        bindText(s, 1, value(i));
        sqlite3_bind_int(s, 2, 10 + i);
        check(sqlite3_step(s), db);
        // Reset before the COMMIT below, so that the statement is no longer active when its
        // transaction ends.
        sqlite3_reset(s);
        if (eachItsOwn)
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    if (!eachItsOwn)
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void plainUpdate(const QString &path)
{
    plainUpdates(path, "update gim set RanTot = ? where Dorsal = ?", Gymnasts, [](int i) { return QString::number(i % 40 + 1); }, false);
}

void plainOneByOne(const QString &path)
{
    plainUpdates(path, "update gim set Mans = ? where Dorsal = ?", OneByOne, total, true);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString layerPath = dir.filePath("layer.mdb");
    const QString plainPath = dir.filePath("plain.mdb");

    struct Line {
        const char *name;
        double layer;
        double plain;
    };
    qint64 sink = 0;
    // Braced initializers are evaluated in order, which the steps depend on: the inserts fill both
    // files before they are read and updated. Reordering the lines would time the later work on
    // missing or unfilled files.
    const Line lines[] = {
        {"insert 3,000 gim + 18,000 Rot", timeIt([&] { layerInsert(layerPath); }), timeIt([&] { plainInsert(plainPath); })},
        {"read gim by category, total", timeIt([&] { sink += layerRead(layerPath); }, 10), timeIt([&] { sink += plainRead(plainPath); }, 10)},
        {"update a rank on every row", timeIt([&] { layerUpdate(layerPath); }), timeIt([&] { plainUpdate(plainPath); })},
        {"300 marks, one transaction each", timeIt([&] { layerOneByOne(layerPath); }), timeIt([&] { plainOneByOne(plainPath); })},
    };
    std::printf("%-34s %12s %12s %8s\n", "work", "layer ms", "plain ms", "ratio");
    bool ok = true;
    for (const Line &l : lines) {
        const double ratio = l.layer / l.plain;
        // One line above the limit is enough to miss the target. The test uses the unrounded
        // ratio, so 2.004 prints as 2.00 and still counts as not met.
        ok = ok && ratio <= 2.0;
        std::printf("%-34s %12.2f %12.2f %8.2f\n", l.name, l.layer, l.plain, ratio);
    }
    std::printf("target: layer at most 2x the plain API on every line: %s\n", ok ? "met" : "NOT met");
    // Using sink in the result keeps the reads from being optimised away. The inserted bibs alone
    // add 4,528,500 per read, far beyond 42, so the exit code is 0 even when the target is missed;
    // only the printed line tells.
    return sink == 42 ? 1 : 0;
}
