// Cost of the individual ranking against SQLite doing the same places by itself.
// Fixture: 3,000 gymnasts and 300 groups in 20 categories, marks on six apparatus.
//   (a) a full ranking run, per category, tie-breaks on, on a file with no places yet;
//   (b) the same run again with nothing changed (must write nothing);
//   (c) floor: the same places without tie-breaks, one UPDATE ... FROM (SELECT ... RANK() OVER
//       (PARTITION BY ...)) per rank column, in one transaction;
//   (d) the window-function SELECTs of (c) alone, read to the end, without writing.
// Prints the four times (and, for information, (c) and (d) partitioned by the category's bytes) (best of several runs, milliseconds) and the ratios a/c and b/d.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "ranking/classificacio.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"

namespace {

const char *const Scores[] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total"};
const char *const Ranks[] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan", "RanTot"};

void copy(const QString &from, const QString &to)
{
    testsupport::copyWritable(from, to);
}

double timeIt(const std::function<void()> &prepare, const std::function<void()> &f, int repeats)
{
    return testsupport::bestOfMs(prepare, f, repeats);
}

// binary: partition by the category's bytes instead of the file's text order (for information:
// the file compares names without case, which is what the ranking must follow).
bool g_binary = false;

QString windowSelect(int k)
{
    return QStringLiteral("SELECT Dorsal AS d, CASE WHEN %1 IS NULL THEN '' ELSE CAST(RANK() OVER "
                          "(PARTITION BY Conjunt, Categoria%2 ORDER BY %1 DESC) AS TEXT) END AS rk FROM gim")
        .arg(QLatin1String(Scores[k]), g_binary ? QStringLiteral(" COLLATE BINARY") : QString());
}

void exec(sqlite3 *h, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "SQL failed: %s\n", err ? err : "?");
        sqlite3_free(err);
        std::exit(1);
    }
}

void floorWrite(const QString &path)
{
    store::Database db = store::Database::open(path);
    sqlite3 *h = db.handle();
    exec(h, QStringLiteral("BEGIN IMMEDIATE"));
    for (int k = 0; k < 7; ++k)
        exec(h, QStringLiteral("UPDATE gim SET %1 = r.rk FROM (%2) AS r WHERE gim.Dorsal = r.d")
                    .arg(QLatin1String(Ranks[k]), windowSelect(k)));
    exec(h, QStringLiteral("COMMIT"));
}

qint64 floorRead(const QString &path)
{
    store::Database db = store::Database::open(path);
    sqlite3 *h = db.handle();
    qint64 sink = 0;
    exec(h, QStringLiteral("BEGIN"));
    for (int k = 0; k < 7; ++k) {
        sqlite3_stmt *s = nullptr;
        const QByteArray sql = windowSelect(k).toUtf8();
        sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            sink += sqlite3_column_int64(s, 0) + sqlite3_column_bytes(s, 1);
        sqlite3_finalize(s);
    }
    exec(h, QStringLiteral("COMMIT"));
    return sink;
}

int totalChanges(const QString &path)
{
    store::Database db = store::Database::open(path);
    return db.scalar(QStringLiteral("SELECT count(*) FROM canvis_log")).toInt();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    const QString floor = dir.filePath(QStringLiteral("floor.mdb"));

    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.groups = 300;
    spec.categories = 20;
    spec.clubs = 60;
    spec.apparatusPerIndividual = 6;
    spec.apparatusPerGroup = 6;
    spec.markedShare = 0.95;
    testsupport::buildCompetition(base, spec);

    ranking::Opcions opcions;
    opcions.perCategoria = true;
    opcions.desempat = true;
    // A run opens the file itself, as the window's procedure does.
    auto run = [&] {
        store::Database db = store::Database::open(work);
        return ranking::classificar(db, opcions).valorsEscrits;
    };
    const int repeats = 7;

    int written = 0;
    const double a = timeIt([&] { copy(base, work); },
                            [&] { written = run(); }, repeats);
    {
        // Every row written in gim from now on leaves one row here, so (b) can prove it wrote
        // nothing (the log is added after (a) so that it costs neither (a) nor (c) anything).
        store::Database db = store::Database::open(work);
        db.execute(QStringLiteral("CREATE TABLE canvis_log (n INTEGER)"));
        db.execute(QStringLiteral("CREATE TRIGGER canvis AFTER UPDATE ON gim BEGIN INSERT INTO canvis_log VALUES (1); END"));
    }
    int again = -1;
    const double b = timeIt(nullptr, [&] { again = run(); }, repeats);
    const int logged = totalChanges(work);

    const double c = timeIt([&] { copy(base, floor); }, [&] { floorWrite(floor); }, repeats);
    qint64 sink = 0;
    const double d = timeIt(nullptr, [&] { sink += floorRead(floor); }, repeats);

    g_binary = true;
    const double c2 = timeIt([&] { copy(base, floor); }, [&] { floorWrite(floor); }, repeats);
    const double d2 = timeIt(nullptr, [&] { sink += floorRead(floor); }, repeats);
    g_binary = false;

    std::printf("ranking bench: %d individuals + %d groups, %d categories, six apparatus\n", spec.individuals,
                spec.groups, spec.categories);
    std::printf("(a) full run, tie-breaks, no places yet   %9.2f ms  (%d values written)\n", a, written);
    std::printf("(b) same run again, nothing changed       %9.2f ms  (%d values written, %d rows logged)\n", b, again,
                logged);
    std::printf("(c) SQLite window functions, UPDATE FROM  %9.2f ms\n", c);
    std::printf("(d) SQLite window functions, SELECT only  %9.2f ms\n", d);
    std::printf("    (for information: (c) and (d) with categories compared byte by byte: %.2f ms, %.2f ms)\n", c2, d2);
    std::printf("a/c = %.2f (target <= 3)   b/d = %.2f (target <= 2)\n", a / c, b / d);
    if (sink == 42)
        std::printf(" ");
    return (again == 0 && logged == 0) ? 0 : 1;
}
