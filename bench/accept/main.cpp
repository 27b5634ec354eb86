// Latency of accepting one exercise at the scoring desk as the competition grows: 300, 3,000 and
// 30,000 gymnasts with four apparatus each (1,200 to 120,000 exercises), or the one number of
// gymnasts given as the argument. At each size 300 exercises spread over the file are looked up,
// typed and accepted one after another (register shown, all-around recomputed); only the
// acceptance is timed. The floor is the same work's two bare UPDATEs (the exercise row and the
// participant row) in one transaction on the same file. Prints the median and the 95th percentile
// of both and their ratio, once on a single workstation and once with the local-network
// re-ranking of the participant's category after each acceptance.
//
// Then the desk search of one bib, on a file of the same gymnasts with six apparatus each (120,000
// exercises at 20,000 gymnasts): 300 bibs spread over the file are looked up one after another as
// the scorer types them. The search shows the bib's exercises as the table holds them, whatever its
// index lost, so it reads the table once; its floor is the two bare reads of the form the desk uses,
// in one read transaction: the bib's rows straight from the table, and their count through the index
// (an index that lost some is told as the damaged file). Beside it, the other sound form: the rows
// through the index and their count on the table itself.
//
// Target: at 30,000 gymnasts one acceptance takes at most twice its time at 3,000 and at most ten
// times its floor, with and without the re-ranking; a desk search of one bib at the largest size at
// most three times its floor and under 100 ms at the 95th percentile.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

constexpr int Accepted = 300;

using Stats = testsupport::Percentils;

// The scorer's questions are counted (none is expected) and answered with their default button.
struct Finestra : scoring::DeskUi {
    int missatges = 0;
    QString primer;
    int missatge(scoring::Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override
    {
        if (missatges++ == 0)
            primer = text;
        return DeskUi::missatge(icona, titol, text, botons, perDefecte);
    }
};

// The bib of the i-th exercise accepted: spread over the whole file.
int dorsal(int i, int gymnasts)
{
    return 10 + int((qint64(i) * 7919) % gymnasts);
}

QVector<double> acceptances(const QString &path, int gymnasts, bool xarxa, Finestra &finestra)
{
    store::Database db = store::Database::open(path);
    scoring::Opcions opcions;
    opcions.totals = scoring::OpcionsTotals::de(10, 10, false);
    opcions.perCategoria = true;
    scoring::EntornFix entorn(db, opcions, scoring::ComptarJutges(db));
    scoring::DeskEngine desk(entorn);
    desk.setUi(&finestra);
    desk.v().ConvertDeduccio = false;
    desk.v().RegistreVisible = true;
    desk.v().XarxaPC = xarxa;
    QVector<double> ms;
    for (int i = 0; i < Accepted; ++i) {
        desk.v().ColumnaAparellDemanada = 6 + i % 4;
        desk.setTxNum(QString::number(dorsal(i, gymnasts)));
        desk.BuscarNum();
        desk.entrarCaixa({scoring::Caixa::D, 0});
        desk.setText({scoring::Caixa::D, 0}, QStringLiteral("%1.%2").arg(3 + i % 5).arg(i % 1000, 3, 10, QLatin1Char('0')));
        desk.sortirCaixa({scoring::Caixa::D, 0});
        desk.entrarCaixa({scoring::Caixa::E, 2});
        desk.setText({scoring::Caixa::E, 2}, QStringLiteral("8.%1").arg(i % 10));
        desk.sortirCaixa({scoring::Caixa::E, 2});
        QElapsedTimer t;
        t.start();
        desk.AcceptarExercici();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

QVector<double> floorUpdates(const QString &path, int gymnasts)
{
    store::Database db = store::Database::open(path);
    QVector<double> ms;
    for (int i = 0; i < Accepted; ++i) {
        const int aparell = 1 + i % 4;
        const int bib = dorsal(i, gymnasts);
        QElapsedTimer t;
        t.start();
        store::Transaction tx(db);
        db.execute(QStringLiteral("update Rot set D1 = ?, TOTALD = ?, TOTAL = ?, Control = 1 where Num = ? and Aparell = ?"),
                   {QStringLiteral("05.000"), QStringLiteral("5.000"), QStringLiteral("13.000"), bib, aparell});
        db.execute(QStringLiteral("update gim set Corda = ?, Total = ? where Dorsal = ?"),
                   {QStringLiteral("13.000"), QStringLiteral(" 13.000"), bib});
        tx.commit();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

struct Mesura {
    Stats accept;
    Stats floor;
};

constexpr int Searched = 300;

// The desk's search of one bib, as the scorer types it and presses Enter.
QVector<double> searches(const QString &path, int gymnasts, Finestra &finestra)
{
    store::Database db = store::Database::open(path);
    scoring::Opcions opcions;
    opcions.totals = scoring::OpcionsTotals::de(10, 10, false);
    scoring::EntornFix entorn(db, opcions, scoring::ComptarJutges(db));
    scoring::DeskEngine desk(entorn);
    desk.setUi(&finestra);
    desk.v().ConvertDeduccio = false;
    QVector<double> ms;
    for (int i = 0; i < Searched; ++i) {
        desk.setTxNum(QString::number(dorsal(i, gymnasts)));
        QElapsedTimer t;
        t.start();
        desk.BuscarNum();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

// The bare reads of a bib's rows, in one read transaction: straight from the table and counted
// through the index (senseIndex), or through the index and counted on the table.
QVector<double> bareBibReads(const QString &path, int gymnasts, bool senseIndex)
{
    store::Database db = store::Database::open(path);
    QVector<double> ms;
    for (int i = 0; i < Searched; ++i) {
        const int bib = dorsal(i, gymnasts);
        QElapsedTimer t;
        t.start();
        store::Transaction tx(db, false);
        const QString taula = senseIndex ? QStringLiteral(" not indexed") : QString();
        const QString index = senseIndex ? QString() : QStringLiteral(" not indexed");
        const qsizetype files =
            db.rows(QStringLiteral("select * from Rot%1 where Num = ? and Aparell < 7 order by OrdrePas").arg(taula), {bib}).size();
        const int comptades = db.scalar(QStringLiteral("select count(*) from Rot%1 where Num = ? and Aparell < 7").arg(index), {bib}).toInt();
        tx.commit();
        ms << t.nsecsElapsed() / 1e6;
        if (files != comptades)
            std::printf("bib %d: the index and the table disagree\n", bib);
    }
    return ms;
}

struct Cerca {
    Stats search;
    Stats floor;
    Stats altra;
};

void report(int gymnasts, const char *what, const Mesura &m)
{
    std::printf("%6d gymnasts  %-24s median %8.3f ms  p95 %8.3f ms | floor median %7.3f ms  p95 %7.3f ms | ratio %6.1fx\n",
                gymnasts, what, m.accept.median, m.accept.p95, m.floor.median, m.floor.p95,
                m.accept.median / m.floor.median);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<QVector<int>> mides = testsupport::gymnastSizes(argc, argv);
    if (!mides)
        return 2;
    const QVector<int> &sizes = *mides;
    testsupport::TestEnv env;
    Finestra finestra;
    std::map<std::pair<int, bool>, Mesura> mesures;
    for (int gymnasts : sizes) {
        for (bool xarxa : {false, true}) {
            const QString path = env.path(QStringLiteral("bench-%1-%2.mdb").arg(gymnasts).arg(xarxa ? "xarxa" : "sol"));
            testsupport::buildCompetition(path, testsupport::scaleFixture(gymnasts));
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'D-1')"));
                db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'E-1')"));
            }
            Mesura m;
            m.accept = testsupport::percentils(acceptances(path, gymnasts, xarxa, finestra));
            m.floor = testsupport::percentils(floorUpdates(path, gymnasts));
            report(gymnasts, xarxa ? "accept + network re-rank" : "accept", m);
            mesures[{gymnasts, xarxa}] = m;
            QFile::remove(path);
        }
    }
    // The desk search of one bib, on files of six apparatus per gymnast.
    std::map<int, Cerca> cerques;
    for (int gymnasts : sizes) {
        const QString path = env.path(QStringLiteral("cerca-%1.mdb").arg(gymnasts));
        testsupport::FixtureSpec spec = testsupport::scaleFixture(gymnasts);
        spec.apparatusPerIndividual = 6;
        testsupport::buildCompetition(path, spec);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'D-1')"));
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'E-1')"));
        }
        Cerca c;
        c.search = testsupport::percentils(searches(path, gymnasts, finestra));
        c.floor = testsupport::percentils(bareBibReads(path, gymnasts, true));
        c.altra = testsupport::percentils(bareBibReads(path, gymnasts, false));
        std::printf("%6d gymnasts  %-24s median %8.3f ms  p95 %8.3f ms | floor median %7.3f ms  p95 %7.3f ms | ratio %6.1fx"
                    " | rows through the index, counted on the table: median %7.3f ms\n",
                    gymnasts, "desk search of one bib", c.search.median, c.search.p95, c.floor.median, c.floor.p95,
                    c.search.median / c.floor.median, c.altra.median);
        cerques[gymnasts] = c;
        QFile::remove(path);
    }
    if (finestra.missatges)
        std::printf("unexpected messages: %d (first: %s)\n", finestra.missatges, qPrintable(finestra.primer));

    // The largest size measured is compared with its floor and, when 3,000 was measured too, with
    // its time at 3,000.
    const int gran = *std::max_element(sizes.begin(), sizes.end());
    bool met = finestra.missatges == 0;
    for (bool xarxa : {false, true}) {
        const Mesura &m = mesures[{gran, xarxa}];
        const double floorRatio = m.accept.median / m.floor.median;
        std::printf("%-24s at %d: %.1fx its floor (target <= 10x)", xarxa ? "accept + network re-rank" : "accept", gran,
                    floorRatio);
        met = met && floorRatio <= 10.0;
        if (gran > 3000 && mesures.count({3000, xarxa})) {
            const double growth = m.accept.median / mesures[{3000, xarxa}].accept.median;
            std::printf(", %.2fx its time at 3000 (target <= 2x)", growth);
            met = met && growth <= 2.0;
        }
        std::printf("\n");
    }
    std::printf("target: one acceptance at %d gymnasts within 10x its floor%s, with and without network re-ranking: %s\n",
                gran, gran > 3000 && mesures.count({3000, false}) ? " and within 2x of 3000" : "", met ? "met" : "not met");
    const Cerca &c = cerques[gran];
    const bool cercaMet = finestra.missatges == 0 && c.search.median <= 3.0 * c.floor.median && c.search.p95 <= 100.0;
    std::printf("target: desk search of one bib at %d gymnasts (six apparatus each) within 3x its floor and under 100 ms "
                "p95: %s\n",
                gran, cercaMet ? "met" : "not met");
    return 0;
}
