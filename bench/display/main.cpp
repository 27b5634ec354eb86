// Cost of the public display's ranking pages against one SELECT of the rows they list.
// Fixture: 3,000 gymnasts in 10 categories (300 each), clubs of 20, marks on four apparatus.
// For one category:
//   floor      one SELECT of that category's gim rows, every column, read to the end;
//   all-around the all-around page built (query, places, mark texts);
//   teams      the team page built (team scores, cap and team ranking computed in memory, one row
//              per club);
//   paging     one paging step at the end of a ranking: the next category with marks found and
//              its all-around page built.
// Prints the best of several runs in milliseconds beside the floor; target: each page under 10x
// the floor and under 50 ms.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "common/messages.h"
#include "display/pagina.h"
#include "display/paginacio.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"

namespace {

qint64 llegirCategoria(store::Database &db, const QString &categoria)
{
    qint64 n = 0;
    store::Query q = db.query(QStringLiteral("select * from gim where Categoria = ?"), {categoria});
    const int columnes = q.columnCount();
    while (q.next())
        for (int i = 0; i < columnes; ++i)
            n += q.value(i).isNull() ? 0 : 1;
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QTemporaryDir dir;
    qputenv("TORVEL_DATA_ROOT", dir.path().toUtf8());
    QCoreApplication app(argc, argv);
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.categories = 10;
    spec.clubs = 150;
    spec.apparatusPerIndividual = 4;
    spec.withMarks = true;
    testsupport::buildCompetition(path, spec);

    store::Database db = store::Database::open(path);
    const QString categoria = testsupport::fixtureCategory(3, spec);
    QStringList entrades{common::Missatge(9, 1)};
    for (int i = 0; i < spec.categories; ++i)
        entrades << testsupport::fixtureCategory(i, spec);

    display::OpcionsPagina o;
    o.categoria = categoria;
    o.idioma = 1;
    o.mostrarFed = true;
    o.equips.numNt = 3;
    o.equips.limitar = true;
    o.equips.numNotesEquips = 12;
    o.equips.desempat = true;
    o.desempat = true;

    const int repeats = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const auto floorMs = [&] { return testsupport::bestOfMs({}, [&] { llegirCategoria(db, categoria); }, repeats); };
    const double floor1 = floorMs();
    int files = 0;
    o.vista = display::VistaTotal;
    const double total = testsupport::bestOfMs({}, [&] { files = int(display::construirPagina(db, o).files.size()); }, repeats);
    const int filesTotal = files;
    o.vista = display::VistaEquips;
    const double equips = testsupport::bestOfMs({}, [&] { files = int(display::construirPagina(db, o).files.size()); }, repeats);
    const int filesEquips = files;
    o.vista = display::VistaTotal;
    const int actual = int(entrades.indexOf(categoria));
    const double pas = testsupport::bestOfMs({}, [&] {
        const int seguent = display::seguentCategoria(db, entrades, actual, display::VistaTotal);
        display::OpcionsPagina p = o;
        p.categoria = entrades.value(seguent);
        files = int(display::construirPagina(db, p).files.size());
    }, repeats);
    const double floor = qMin(floor1, floorMs());

    std::printf("%-46s %9s %9s %7s\n", "page (one category of 300 in 3,000)", "ms", "floor", "ratio");
    bool met = true;
    const auto linia = [&](const QString &nom, double ms) {
        const double ratio = ms / floor;
        met = met && ratio < 10.0 && ms < 50.0;
        std::printf("%-46s %9.2f %9.2f %6.2fx\n", nom.toUtf8().constData(), ms, floor, ratio);
    };
    linia(QStringLiteral("all-around page (%1 rows)").arg(filesTotal), total);
    linia(QStringLiteral("team page (%1 clubs)").arg(filesEquips), equips);
    linia(QStringLiteral("paging step to the next category (%1 rows)").arg(files), pas);
    std::printf("target: each display page under 10x one SELECT of the category's rows and under 50 ms: %s\n",
                met ? "met" : "not met");
    return 0;
}
