// Cost of the team classification against reading the rows it works from, as the competition grows.
// Fixture: 300, 3,000 and 30,000 gymnasts (or the one number given as the first argument) in clubs
// of 20 and 20 categories, marks on six apparatus.
//   floor: every gim row and every Rot row read once through the store layer (timed before and
//     after the rest, the best kept);
//   full pass: the team pass with the cap, the team ranking of the selection with the tie-break
//     cascade on, and the team qualification, in one transaction (and as three procedures);
//   whole-file form: CalcularNotesEquip, LimitarNotesEquip, ClassificarEquips (tie-breaks on) and
//     QualificarEquips, one after the other;
// each on a file without team values yet, and again with nothing changed.
// Teams are clubs over the whole competition, then clubs per category for the selection form
// (Dades.RanquinCat on: teams of one, many ties).
// Prints the best of several runs (second argument; 5, or 3 above 3,000 gymnasts) in milliseconds
// and the ratio to the floor, the sizes side by side.
//
// Targets: at 30,000 gymnasts the full pass takes at most twice the floor, and its rerun with
// nothing changed at most the floor.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <memory>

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

namespace {

// The figures of one size, in the order printed.
struct Mesura {
    int gymnasts = 0;
    qint64 cells = 0;
    double floor = 0;
    QVector<double> ms;
    int ties = 0;
    int tiesPerCategory = 0;
};

const char *const Linies[] = {
    "full pass: pass+cap, ranking (cascade on), qualification",
    "  the same again, nothing changed",
    "the same as three procedures, each its own transaction",
    "  the same again, nothing changed",
    "whole-file procedures (pass, cap, ranking, qualification)",
    "  the same again, nothing changed",
    "20 refreshes, one per category (20 transactions)",
    "  the same again, nothing changed",
};

Mesura mesurar(const QTemporaryDir &dir, int gymnasts, int repeats)
{
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = gymnasts;
    spec.clubs = qMax(1, gymnasts / 20);
    spec.categories = 20;
    spec.apparatusPerIndividual = 6;
    testsupport::buildCompetition(base, spec);
    {
        store::Database db = store::Database::open(base);
        db.execute("update Dades set NumNt = 3, RanquinCat = false, Desempat = true, QEquip = 8");
    }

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

    Mesura m;
    m.gymnasts = gymnasts;
    copy(base, work);
    db = std::make_unique<store::Database>(store::Database::open(work));
    m.floor = timeIt(nullptr, [&] { m.cells = readAll(*db, "gim") + readAll(*db, "Rot"); }, repeats);

    m.ms << timeIt(fresh(false), [&] { windowForm(*db, QString(), false); }, repeats);
    m.ms << timeIt(nullptr, [&] { windowForm(*db, QString(), false); }, repeats);
    m.ties = countTies(*db);
    m.ms << timeIt(fresh(false), [&] { windowForm(*db, QString(), true); }, repeats);
    m.ms << timeIt(nullptr, [&] { windowForm(*db, QString(), true); }, repeats);
    m.ms << timeIt(fresh(false), [&] { wholeFileForm(*db); }, repeats);
    m.ms << timeIt(nullptr, [&] { wholeFileForm(*db); }, repeats);
    m.ms << timeIt(fresh(true), [&] { everyCategory(*db); }, repeats);
    m.ms << timeIt(nullptr, [&] { everyCategory(*db); }, repeats);
    m.tiesPerCategory = db->scalar(QStringLiteral("select count(*) from gim where Desempat is not null")).toInt();
    // The floor again at the end, the best of both kept, so that a busy moment does not lower the ratios.
    m.floor = qMin(m.floor, timeIt(nullptr, [&] { m.cells = readAll(*db, "gim") + readAll(*db, "Rot"); }, repeats));
    db.reset();
    QFile::remove(base);
    QFile::remove(work);
    return m;
}

int enter(const char *text, int minimum)
{
    bool ok = false;
    const int n = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && n >= minimum ? n : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    QVector<int> sizes{300, 3000, 30000};
    int repeats = 0;
    if (argc > 1) {
        const int n = enter(argv[1], 1);
        repeats = argc > 2 ? enter(argv[2], 1) : 0;
        if (n < 0 || repeats < 0) {
            std::fprintf(stderr, "usage: %s [number of gymnasts [runs]]\n", argv[0]);
            return 2;
        }
        sizes = {n};
    }

    QTemporaryDir dir;
    QVector<Mesura> mesures;
    for (int gymnasts : sizes)
        mesures << mesurar(dir, gymnasts, repeats > 0 ? repeats : (gymnasts > 3000 ? 3 : 5));

    std::printf("team classification, clubs of 20, 20 categories, 6 apparatus (ms, best of %s runs; ratio to the floor)\n",
                repeats > 0 ? qPrintable(QString::number(repeats)) : "5 (3 above 3000 gymnasts)");
    std::printf("  %-58s", "gymnasts");
    for (const Mesura &m : mesures)
        std::printf("  %17d", m.gymnasts);
    std::printf("\n  %-58s", "floor: read every gim and Rot row once");
    for (const Mesura &m : mesures)
        std::printf("  %9.1f        ", m.floor);
    std::printf("\n  %-58s", "  (values read)");
    for (const Mesura &m : mesures)
        std::printf("  %17lld", static_cast<long long>(m.cells));
    std::printf("\n");
    for (int k = 0; k < int(std::size(Linies)); ++k) {
        std::printf("  %-58s", Linies[k]);
        for (const Mesura &m : mesures)
            std::printf("  %9.1f %5.2fx ", m.ms[k], m.ms[k] / m.floor);
        std::printf("\n");
    }
    std::printf("  %-58s", "tied scores broken (whole competition)");
    for (const Mesura &m : mesures)
        std::printf("  %17d", m.ties);
    std::printf("\n  %-58s", "rows with a tie-break value (per category)");
    for (const Mesura &m : mesures)
        std::printf("  %17d", m.tiesPerCategory);
    std::printf("\n");

    // The largest size measured is the one compared with its floor.
    const Mesura &gran = *std::max_element(mesures.begin(), mesures.end(),
                                           [](const Mesura &a, const Mesura &b) { return a.gymnasts < b.gymnasts; });
    const double pass = gran.ms[0] / gran.floor;
    const double rerun = gran.ms[1] / gran.floor;
    std::printf("team pass at %d: %.2fx one read (target <= 2x), unchanged rerun %.2fx (target <= 1x)\n", gran.gymnasts,
                pass, rerun);
    std::printf("target: team pass at %d gymnasts within 2x one read: %s\n", gran.gymnasts, pass <= 2.0 ? "met" : "not met");
    std::printf("target: unchanged team rerun at %d gymnasts within 1x one read: %s\n", gran.gymnasts,
                rerun <= 1.0 ? "met" : "not met");
    return 0;
}
