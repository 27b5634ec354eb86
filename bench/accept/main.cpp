// Latency of accepting one exercise at the scoring desk on a large competition: 3,000 gymnasts
// with four apparatus each (12,000 exercises). 300 exercises are looked up, typed and accepted one
// after another (register shown, all-around recomputed); only the acceptance is timed. The floor
// is the same work's two bare UPDATEs (the exercise row and the participant row) in one
// transaction on the same file. Prints the median and the 95th percentile of both and their ratio,
// once on a single workstation and once with the local-network re-ranking after each acceptance.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

constexpr int Gymnasts = 3000;
constexpr int Accepted = 300;

struct Stats {
    double median = 0;
    double p95 = 0;
};

Stats stats(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    Stats s;
    s.median = v.at(v.size() / 2);
    s.p95 = v.at(qMin(int(v.size()) - 1, int(v.size() * 95 / 100)));
    return s;
}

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

QVector<double> acceptances(const QString &path, bool xarxa, Finestra &finestra)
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
        const int dorsal = 10 + (i * 37) % Gymnasts;  // spread over the file
        desk.v().ColumnaAparellDemanada = 6 + i % 4;
        desk.setTxNum(QString::number(dorsal));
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

QVector<double> floorUpdates(const QString &path)
{
    store::Database db = store::Database::open(path);
    QVector<double> ms;
    for (int i = 0; i < Accepted; ++i) {
        const int dorsal = 10 + (i * 37) % Gymnasts;
        const int aparell = 1 + i % 4;
        QElapsedTimer t;
        t.start();
        store::Transaction tx(db);
        db.execute(QStringLiteral("update Rot set D1 = ?, TOTALD = ?, TOTAL = ?, Control = 1 where Num = ? and Aparell = ?"),
                   {QStringLiteral("05.000"), QStringLiteral("5.000"), QStringLiteral("13.000"), dorsal, aparell});
        db.execute(QStringLiteral("update gim set Corda = ?, Total = ? where Dorsal = ?"),
                   {QStringLiteral("13.000"), QStringLiteral(" 13.000"), dorsal});
        tx.commit();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

void report(const char *what, const Stats &a, const Stats &f)
{
    std::printf("%-34s median %8.3f ms  p95 %8.3f ms | floor median %7.3f ms  p95 %7.3f ms | ratio %6.1fx\n", what,
                a.median, a.p95, f.median, f.p95, a.median / f.median);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestEnv env;
    Finestra finestra;

    for (bool xarxa : {false, true}) {
        const QString path = env.path(xarxa ? QStringLiteral("bench-xarxa.mdb") : QStringLiteral("bench.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = Gymnasts;
        spec.categories = 10;
        spec.clubs = 40;
        spec.apparatusPerIndividual = 4;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'D-1')"));
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'E-1')"));
        }
        const Stats a = stats(acceptances(path, xarxa, finestra));
        const Stats f = stats(floorUpdates(path));
        report(xarxa ? "accept + network re-ranking" : "accept (single workstation)", a, f);
    }
    if (finestra.missatges)
        std::printf("unexpected messages: %d (first: %s)\n", finestra.missatges, qPrintable(finestra.primer));
    return 0;
}
