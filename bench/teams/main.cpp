// Cost of the team classification against reading the rows it works from.
// Fixture: 3,000 gymnasts in 150 clubs and 20 categories, marks on six apparatus.
//   baseline: every gim row and every Rot row read once through the store layer;
//   full pass: the team pass with the cap, the team ranking of the selection with the tie-break
//     cascade on, and the team qualification, in one transaction (and as three procedures);
//   whole-file form: CalcularNotesEquip, LimitarNotesEquip, ClassificarEquips (tie-breaks on) and
//     QualificarEquips, one after the other;
// each on a file without team values yet, and again with nothing changed.
// Teams are clubs over the whole competition (150 teams of 20), then clubs per category for the
// selection form (Dades.RanquinCat on: 3,000 teams of one, many ties).
// Prints the best of several runs in milliseconds and the ratio to the baseline.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "teams/equips.h"

namespace {

void copy(const QString &from, const QString &to)
{
    testsupport::copyWritable(from, to);
}

double timeIt(const std::function<void()> &prepare, const std::function<void()> &f, int repeats)
{
    return testsupport::bestOfMs(prepare, f, repeats);
}

qint64 readAll(store::Database &db, const char *table)
{
    qint64 n = 0;
    store::Query q = db.query(QStringLiteral("select * from ") + QLatin1String(table));
    const int columns = q.columnCount();
    while (q.next())
        for (int i = 0; i < columns; ++i)
            n += q.value(i).isNull() ? 0 : 1;
    return n;
}

void fail(const char *what)
{
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
}

// A window's refresh: pass with the cap, ranking and qualification of its selection, in one
// transaction (separate: the three procedures one after the other, each committing).
// The options the windows run with: the file's, with a cap of 12 marks per team.
teams::Opcions opcions(store::Database &db)
{
    teams::Opcions o = teams::llegirOpcions(db);
    o.numNotesEquips = 12;
    return o;
}

void windowForm(store::Database &db, const QString &categoria, bool separate)
{
    const teams::Opcions o = opcions(db);
    teams::PassadaSeleccio passada;
    passada.limitar = true;
    common::FiltreSeleccio seleccio;
    QVector<common::CondicioSeleccio> condicions{common::FiltreSeleccio::conjunts(false)};
    if (!categoria.isEmpty()) {
        passada.files.addToEvery(common::FiltreSeleccio::categoria(categoria));
        condicions << common::FiltreSeleccio::categoria(categoria);
    } else {
        condicions << common::FiltreSeleccio::ambNom();
    }
    condicions << teams::condicioEquips(false);
    seleccio.alternatives.push_back(condicions);
    if (separate) {
        if (!teams::calcularNotesEquipSeleccio(db, o, passada) || !teams::classificarEquipsSeleccio(db, o, seleccio)
            || !teams::qualificarEquipsSeleccio(db, o, seleccio))
            fail("team procedures");
    } else if (!teams::actualitzarEquips(db, o, passada, seleccio, true, true)) {
        fail("team refresh");
    }
}

// One refresh per category, as the team ranking window does for each category chosen.
void everyCategory(store::Database &db)
{
    for (int c = 0; c < 20; ++c)
        windowForm(db, testsupport::fixtureCategory(c, testsupport::FixtureSpec()), false);
}

void wholeFileForm(store::Database &db)
{
    const teams::Opcions o = opcions(db);
    if (!teams::calcularNotesEquip(db, o) || !teams::limitarNotesEquip(db, o, std::nullopt)
        || !teams::classificarEquips(db, o) || !teams::qualificarEquips(db, o))
        fail("whole-file team procedures");
}

int countTies(store::Database &db)
{
    return db.scalar(QStringLiteral("select count(*) from (select ClasMillor from gim where RanEquip is not null and "
                                    "Desempat is not null group by ClasMillor having count(distinct Club) > 1)"))
        .toInt();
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
    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.clubs = 150;
    spec.categories = 20;
    spec.apparatusPerIndividual = 6;
    testsupport::buildCompetition(base, spec);
    {
        store::Database db = store::Database::open(base);
        db.execute("update Dades set NumNt = 3, RanquinCat = false, Desempat = true, QEquip = 8");
    }
    const int repeats = argc > 1 ? QByteArray(argv[1]).toInt() : 5;

    std::unique_ptr<store::Database> db;
    auto fresh = [&](bool perCategory) {
        return [&, perCategory] {
            db.reset();
            copy(base, work);
            db = std::make_unique<store::Database>(store::Database::open(work));
            if (perCategory)
                db->execute("update Dades set RanquinCat = true");
        };
    };

    qint64 cells = 0;
    copy(base, work);
    db = std::make_unique<store::Database>(store::Database::open(work));
    const double baseline = timeIt(nullptr, [&] { cells = readAll(*db, "gim") + readAll(*db, "Rot"); }, repeats);

    const double windowFirst = timeIt(fresh(false), [&] { windowForm(*db, QString(), false); }, repeats);
    const double windowAgain = timeIt(nullptr, [&] { windowForm(*db, QString(), false); }, repeats);
    const int ties = countTies(*db);
    const double separateFirst = timeIt(fresh(false), [&] { windowForm(*db, QString(), true); }, repeats);
    const double separateAgain = timeIt(nullptr, [&] { windowForm(*db, QString(), true); }, repeats);
    const double wholeFirst = timeIt(fresh(false), [&] { wholeFileForm(*db); }, repeats);
    const double wholeAgain = timeIt(nullptr, [&] { wholeFileForm(*db); }, repeats);
    const double categoriesFirst = timeIt(fresh(true), [&] { everyCategory(*db); }, repeats);
    const double categoriesAgain = timeIt(nullptr, [&] { everyCategory(*db); }, repeats);
    const int tiesPerCategory = db->scalar(QStringLiteral("select count(*) from gim where Desempat is not null")).toInt();
    db.reset();

    std::printf("team classification, 3000 gymnasts, 150 clubs, 20 categories, 6 apparatus (best of %d, ms)\n", repeats);
    std::printf("  baseline: read every gim and Rot row once (%lld values)   %9.1f\n", static_cast<long long>(cells), baseline);
    auto line = [&](const char *what, double ms) { std::printf("  %-58s %9.1f  %5.2fx\n", what, ms, ms / baseline); };
    line("full pass: pass+cap, ranking (cascade on), qualification", windowFirst);
    line("  the same again, nothing changed", windowAgain);
    line("the same as three procedures, each its own transaction", separateFirst);
    line("  the same again, nothing changed", separateAgain);
    line("whole-file procedures (pass, cap, ranking, qualification)", wholeFirst);
    line("  the same again, nothing changed", wholeAgain);
    line("20 refreshes, one per category (20 transactions)", categoriesFirst);
    line("  the same again, nothing changed", categoriesAgain);
    std::printf("  tied scores broken: %d (whole competition), rows with a tie-break value: %d (per category)\n", ties,
                tiesPerCategory);
    return 0;
}
