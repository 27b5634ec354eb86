// What the competition window's participant list costs at each tick of its refresh timers, as the
// competition grows: the list follows another computer's changes (participants, bibs, the order, and
// what the rows show) and reads nothing while nobody else writes to the file.
// Fixture: 2,000 and 20,000 gymnasts (or the one number given as the first argument), no marks; the
// list in name order, its first screen of rows read as a view paints it.
//   idle tick        nobody else wrote since the last tick (median and 95th percentile of 200);
//   a club elsewhere another connection changes a participant's club (the list's order kept): the tick
//                    reads the list's rows, finds them as they were and reads the first screen's
//                    cells again (50 ticks);
//   a bib elsewhere  another connection changes a bib: the tick finds the rows changed and the
//                    list is read again, with its first screen (20 ticks);
//   rows read        the list's bibs and keys read once in order: what every tick cost while the
//                    list was read at each one.
// Target: an idle tick (with the first screen painted from what was read) under 1 ms at every size,
// whatever the list's length.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "competition_window/gimmodel.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

struct Mesura {
    int gimnastes = 0;
    testsupport::Percentils repos, nom, dorsal, files;
};

Mesura mesurar(testsupport::TestEnv &env, int gimnastes)
{
    Mesura m;
    m.gimnastes = gimnastes;
    const QString path = env.path(QStringLiteral("tick%1.mdb").arg(gimnastes));
    testsupport::FixtureSpec spec = testsupport::scaleFixture(gimnastes);
    spec.withMarks = false;
    testsupport::buildCompetition(path, spec);
    store::Database altre = store::Database::open(path);
    competition_window::GimModel model;
    model.DatabaseName = path;
    model.setOrdre(QStringLiteral("Cognoms asc"));
    model.Refresh();
    testsupport::readFirstScreen(&model);
    using Canvi = competition_window::GimModel::Canvi;

    QVector<double> t;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer r;
        r.start();
        if (model.canviAlFitxer() != Canvi::Cap)
            fail("an idle tick found a change");
        testsupport::readFirstScreen(&model);
        t << ms(r);
    }
    m.repos = testsupport::percentils(t);

    // A club changed elsewhere (the list is in name order: every row keeps its place).
    const qint64 primer = model.dorsal(0);
    t.clear();
    for (int i = 0; i < 50; ++i) {
        altre.execute(QStringLiteral("update gim set Club = ? where Dorsal = ?"), {QStringLiteral("Club %1").arg(i), primer});
        QElapsedTimer r;
        r.start();
        if (model.canviAlFitxer() != Canvi::Celles)
            fail("a club changed elsewhere was not followed");
        testsupport::readFirstScreen(&model);
        if (model.text(0, 4) != QStringLiteral("Club %1").arg(i))
            fail("the row does not show the club changed elsewhere");
        t << ms(r);
    }
    m.nom = testsupport::percentils(t);

    t.clear();
    const qint64 lliure = altre.scalar(QStringLiteral("select max(Dorsal) + 1000 from gim")).toLongLong();
    for (int i = 0; i < 20; ++i) {
        const qint64 de = i % 2 ? lliure : primer, a = i % 2 ? primer : lliure;
        {
            store::Transaction tx(altre);
            altre.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {a, de});
            altre.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {a, de});
            tx.commit();
        }
        QElapsedTimer r;
        r.start();
        if (model.canviAlFitxer() != Canvi::Files)
            fail("a bib changed elsewhere was not followed");
        model.Refresh();
        testsupport::readFirstScreen(&model);
        t << ms(r);
    }
    m.dorsal = testsupport::percentils(t);

    t.clear();
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer r;
        r.start();
        store::Query q = altre.query(QStringLiteral("select Dorsal, IdGim from gim where Cognoms <> '' order by Cognoms asc"));
        qint64 n = 0;
        while (q.next())
            n += q.value(0).toLongLong() + q.value(1).toLongLong();
        t << ms(r);
        if (n == 0)
            fail("no rows");
    }
    m.files = testsupport::percentils(t);
    return m;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> mides{2000, 20000};
    if (argc > 1)
        mides = {QString::fromLocal8Bit(argv[1]).toInt()};
    testsupport::TestEnv env(false);
    std::printf("participant list, a tick of the refresh timers (ms, median / p95)\n");
    std::printf("%10s %18s %18s %18s %18s\n", "gymnasts", "idle tick", "a club elsewhere", "a bib elsewhere", "rows read");
    bool ok = true;
    for (int n : mides) {
        const Mesura m = mesurar(env, n);
        std::printf("%10d %8.3f / %7.3f %8.3f / %7.3f %8.3f / %7.3f %8.3f / %7.3f\n", m.gimnastes, m.repos.median, m.repos.p95,
                    m.nom.median, m.nom.p95, m.dorsal.median, m.dorsal.p95, m.files.median, m.files.p95);
        ok = ok && m.repos.median < 1.0;
    }
    std::printf("target (idle tick under 1 ms): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
