// Cost of the draw and of the automatic completion against reading the competitors once.
// Fixture: 3,000 gymnasts in 150 clubs and 20 categories, each category performing four apparatus.
//   baseline: every gim row read once through the store layer;
//   draw: the plan and the draw of the 3,000 into 15 subdivisions grouped by team (random team
//     order, fixed seed), carried out over the organiser's grid;
//   completion: the automatic completion of 600 of them (four subdivisions of 150 on their first
//     apparatus) into four rotations.
// Prints the best of several runs in milliseconds and the ratio to the baseline.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "passage_order/automatic.h"
#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"
#include "passage_order/sorteig.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "support/benchtools.h"
#include "support/fixture.h"

using namespace passage_order;

namespace {

qint64 readGim(store::Database &db)
{
    qint64 n = 0;
    store::Query q = db.query(QStringLiteral("select * from gim"));
    const int columns = q.columnCount();
    while (q.next())
        for (int i = 0; i < columns; ++i)
            n += q.value(i).isNull() ? 0 : 1;
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("draw.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.clubs = 150;
    spec.categories = 20;
    spec.withMarks = false;
    testsupport::buildCompetition(path, spec);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("delete from AparellsConjunts"));
    for (int c = 0; c < spec.categories; ++c) {
        QStringList cols{QStringLiteral("Categoria")};
        QVariantList vals{testsupport::fixtureCategory(c, spec)};
        for (int x = 2; x <= 5; ++x) {
            cols << store::desIndividualColumn(x);
            vals << QStringLiteral("1");
        }
        db.execute(QStringLiteral("insert into AparellsConjunts (%1) values (?, ?, ?, ?, ?)").arg(cols.join(QLatin1Char(','))), vals);
    }
    const int repeats = argc > 1 ? QByteArray(argv[1]).toInt() : 5;

    qint64 llegits = 0;
    const double base = testsupport::bestOfMs([] {}, [&] { llegits = readGim(db); }, repeats * 4);

    ModelOrdrePas model;
    OpcionsSorteig o;
    o.subdivisions = 15;
    o.agrupament = Agrupament::Club;
    int files = 0;
    const double sorteig = testsupport::bestOfMs(
        [] {},
        [&] {
            const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(1));
            aplicarSorteig(db, model, Sorteig(db, o, p, fontAleatoria(1)), OpcionsOrganitzador{});
            files = model.rowCount();
        },
        qMax(1, repeats / 2));

    // Four subdivisions of 150 competitors each on their first apparatus.
    QVector<FilaOrdre> primera;
    int sub = 0;
    for (int i = 0; i < model.rowCount() && primera.size() < 604; ++i) {
        const FilaOrdre &f = model.fila(i);
        if (!f.esCompetidor())
            continue;
        if ((primera.size() - sub) % 150 == 0 && sub < 4) {
            FilaOrdre h;
            h.nom = model.fila(0).nom;  // any header text reads as a header
            primera.append(h);
            ++sub;
        }
        primera.append(f);
    }
    int afegides = 0;
    const double automatic = testsupport::bestOfMs(
        [&] { model.setFiles(primera); },
        [&] { afegides = AutomaticOriginal(db, model, OpcionsAutomatic{}).afegides; }, qMax(1, repeats / 2));

    const double limit = base * 20;
    std::printf("read gim once (%lld values): %.1f ms\n", llegits, base);
    std::printf("draw of 3000 into 15 subdivisions by team (%d rows): %.1f ms, %.1fx the read (floor 20x)\n", files,
                sorteig, sorteig / base);
    std::printf("automatic completion of 600 competitors (%d rows added): %.1f ms, %.1fx the read (floor 20x)\n",
                afegides, automatic, automatic / base);
    const bool met = sorteig <= limit && automatic <= limit && files == 3015 && afegides == 1800;
    std::printf("target: draw and automatic completion each under 20x one read of gim: %s\n", met ? "met" : "not met");
    return 0;
}
