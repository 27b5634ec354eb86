// Cost of the repair of a damaged competition of 5,000 and 20,000 gymnasts, or of the one number
// given as the argument, with four apparatus each:
//   compaction: the engine's compacted copy of the same file before its damage (the floor every
//   repair pays);
//   whole check of the copy: the engine's whole check (every index against its table) of that
//   compacted copy, which the repair makes once on its own copy before it is taken;
//   repair, free pages: the list of the file's free pages damaged, which the compaction does not
//   read: the whole repair through the compaction, its copy made whole and checked, the damaged
//   file kept as the backup and the copy at the name (prepararReparacio then completarReparacio);
//   repair, index page: one index page scrambled, which the compaction reads: the row-by-row copy.
// Each repair starts from a fresh copy of the damaged file. Prints the best of several runs in
// milliseconds, each against the compaction, and the file's size.
//
// Target: the repair through the compaction takes at most three times the compaction (the file is
// read for the copy, once for its digest and its trees of rows, and once as its backup is copied;
// the copy is read for its digest before the question and once more before it takes the name) plus
// one whole check of its copy. The three times alone were the target while the copy was checked
// with the engine's lighter check, which compares no index with its table; the whole check alone
// takes 1.1x the compaction at 5,000 gymnasts and 1.8x at 20,000 on the machine these figures come
// from, so that no repair that checks its copy whole can stay within the three times at 20,000.
// There, before the repair made the whole check once (twice, with every index rebuilt and every
// text noted pattern by pattern, the digests by Qt's code), it took 14-19x the compaction; then
// 4.2-4.7x, 2.2-2.9x at 5,000. Before it takes the compaction the repair now reads every table's
// tree against the table's indexes and its columns' types (two tables' rows swapped, which no
// schema row tells, are found only so): 19.5x at 20,000; 11x once each tree is read so once and
// the types are tested value by value rather than by one statement of every column's test;
// 11.6x at 20,000 (10.2x at 5,000) once the trees were matched further, then 8.4x (7.9x) once the
// types are told from the rows' headers in the tree's pages. Measured again on a busier machine
// (best of 5, median of 3 runs): 6.5x at 20,000 (5.1x at 5,000); then 5.8x (4.9x) once the damaged
// file's bytes are read once into the memory the matching of its trees takes, rather than copied
// there again (fresh memory of the file's size, each page of it faulted in, cost about a tenth).
// What is left above the target, at 20,000 (ms): the engine's check of each table's tree against
// its indexes in the damaged file ~120 (Rot ~95, gim ~25), which costs as much as the whole check
// of the copy; the trees' other readings there (their shape, their counts) ~60; the damaged file
// held and checked ~20, read and digested ~55; the copy's digest ~20; the backup ~50.
// Measured again on a machine far busier (load 17-20 on 8 cores; median of 3 runs of the best of 5,
// the program before and after taken in turn): 960 ms at 20,000 (396 ms at 5,000), then 803 ms
// (349 ms) once the hold's check of the damaged file stops at its first fault, the trees' rows are
// counted once each and their shapes told from the rows' headers in their pages (where the engine
// reads every row without a fault), and the file is no longer read again for pages that read as no
// page of a tree where the matching of trees, which read them all, found none. The ratios to the
// compaction moved with the load (its own time went from 122 to 243 ms between runs). What is left
// of the matching, at 20,000: the engine's check of each table's tree against its indexes ~130-160 (it
// alone tells two tables' rows of one shape swapped); the trees' shapes and counts ~25.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

#include "shell/repair.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

// Scrambles the second half of the index's root page (its header kept).
void danyarIndex(const QString &path, const QString &index)
{
    int page = 0, pageSize = 0;
    {
        store::Database db = store::Database::open(path);
        page = db.scalar(QStringLiteral("select rootpage from sqlite_master where type = 'index' and name = ?"), {index}).toInt();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    QFile f(path);
    if (page <= 1 || pageSize <= 0 || !f.open(QIODevice::ReadWrite))
        throw std::runtime_error("no such index");
    f.seek(qint64(page - 1) * pageSize + pageSize / 2);
    f.write(QByteArray(pageSize / 2, '\x5a'));
}

void buidar(const QString &dir)
{
    for (const QString &name : {QStringLiteral("Copa.mdb"), QStringLiteral("Copa.bak"), QStringLiteral("CopaNew.mdb"),
                                QStringLiteral("compacta.mdb")})
        QFile::remove(dir + QLatin1Char('/') + name);
}

}  // namespace

int main(int argc, char **argv)
{
    testsupport::BenchCompeticions bench{
        "the repair of a damaged competition", "ms; ratio to the compaction",
        "the repair through the compaction within 3x the compaction plus one whole check of its copy"};
    return testsupport::benchCompeticions(argc, argv, bench, [&](int gymnasts, const QString &model, testsupport::TestEnv &env) {
        const int repeats = bench.repeats;
        const QString dir = env.path(QStringLiteral("r%1").arg(gymnasts));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/Copa.mdb");
        const QString compacta = dir + QStringLiteral("/compacta.mdb");
        const auto preparar = [&] {
            buidar(dir);
            QFile::copy(model, path);
        };
        const double compactacio = testsupport::bestOfMs(preparar, [&] {
            store::Database db = store::Database::open(path);
            db.compactInto(compacta);
        }, repeats);
        // The engine's whole check of the compacted copy, as the repair checks its own.
        const double comprovacio = testsupport::bestOfMs([] {}, [&] {
            store::Database db = store::Database::openReadOnly(compacta);
            if (!db.integrityProblems().isEmpty())
                throw std::runtime_error("the compacted copy is not whole");
        }, repeats);
        const QString sa = model + QStringLiteral(".sa");
        QFile::copy(model, sa);
        bool ok = true;
        const auto reparar = [&] {
            const shell::ResultatReparacio r = shell::completarReparacio(path, shell::prepararReparacio(path));
            ok = ok && r.ok;
        };
        testsupport::danyarPaginesLliures(model);
        const double lliures = testsupport::bestOfMs(preparar, reparar, repeats);
        QFile::remove(model);
        QFile::copy(sa, model);
        QFile::remove(sa);
        danyarIndex(model, QStringLiteral("gim_Licencia"));
        const double index = testsupport::bestOfMs(preparar, reparar, repeats);
        const bool bo = ok && lliures <= 3 * compactacio + comprovacio;
        // The last round's ratios of the repair through the compaction, for comparison.
        const char *abans = gymnasts == 5000 ? "5.1x" : gymnasts == 20000 ? "6.5x" : "-";
        std::printf("  %6d gymnasts  %5.1f MB  compaction %7.1f   whole check of the copy %7.1f %5.2fx   repair, free pages "
                    "%7.1f %5.2fx%s (last round %s)   repair, index page %7.1f %5.2fx\n",
                    gymnasts, QFileInfo(model).size() / 1048576.0, compactacio, comprovacio, comprovacio / compactacio, lliures,
                    lliures / compactacio, !ok ? " <- failed" : bo ? "" : " <- over", abans, index, index / compactacio);
        buidar(dir);
        return bo;
    });
}
