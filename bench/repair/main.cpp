// Cost of the repair of a damaged competition (one index page scrambled) of 5,000 and 20,000
// gymnasts, or of the one number given as the argument, with four apparatus each:
//   compaction: the engine's compacted copy of the file alone (the floor every repair pays);
//   repair: the whole repair, its copy made and checked, the damaged file kept as the backup and
//   the copy at the name (prepararReparacio then completarReparacio).
// Each repair starts from a fresh copy of the damaged file. Prints the best of several runs in
// milliseconds and the repair against the compaction, and the file's size.
//
// Target: the repair takes at most three times the compaction of the same file (the file is read
// for the copy, read once more for its digest and copied once for the backup; the copy is read for
// its digest before the question and once more before it takes the name).
#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    QVector<int> sizes{5000, 20000};
    if (argc > 1) {
        bool ok = false;
        const int n = QByteArray(argv[1]).toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "usage: %s [gymnasts]\n", argv[0]);
            return 2;
        }
        sizes = {n};
    }
    const int repeats = 5;
    testsupport::TestEnv env;
    bool met = true;
    std::printf("the repair of a competition with one index page scrambled (best of %d, ms)\n", repeats);
    for (int gymnasts : sizes) {
        const QString dir = env.path(QStringLiteral("r%1").arg(gymnasts));
        QDir().mkpath(dir);
        const QString model = env.path(QStringLiteral("model-%1.mdb").arg(gymnasts));
        testsupport::buildCompetition(model, testsupport::scaleFixture(gymnasts));
        danyarIndex(model, QStringLiteral("gim_Licencia"));
        const QString path = dir + QStringLiteral("/Copa.mdb");
        const auto preparar = [&] {
            buidar(dir);
            QFile::copy(model, path);
        };
        const double compactacio = testsupport::bestOfMs(preparar, [&] {
            store::Database db = store::Database::open(path);
            db.compactInto(dir + QStringLiteral("/compacta.mdb"));
        }, repeats);
        bool ok = true;
        const double reparacio = testsupport::bestOfMs(preparar, [&] {
            const shell::ResultatReparacio r = shell::completarReparacio(path, shell::prepararReparacio(path));
            ok = ok && r.ok;
        }, repeats);
        const bool bo = ok && reparacio <= 3 * compactacio;
        met = met && bo;
        std::printf("  %6d gymnasts  %6.1f MB  compaction %8.1f   repair %8.1f %5.2fx%s\n", gymnasts,
                    QFileInfo(model).size() / 1048576.0, compactacio, reparacio, reparacio / compactacio,
                    !ok ? "   <- failed" : bo ? "" : "   <- over");
        buidar(dir);
        QFile::remove(model);
    }
    std::printf("target: the repair within 3x the compaction of the same file: %s\n", met ? "met" : "not met");
    return 0;
}
