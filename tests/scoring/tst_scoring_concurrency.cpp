// Two workstations accepting exercises of one shared competition file at the same time: every
// exercise ends accepted, the register numbers are distinct and consecutive, and no participant
// loses a mark or gets a stale all-around.
#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include "common/marks.h"
#include "finestraprova.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/testmain.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace scoring;

namespace {

constexpr int Participants = 30;

// The D mark of one exercise, so that the parent can check every stored mark.
QString marcaD(int dorsal, int aparell)
{
    return QStringLiteral("%1.%2").arg(3 + dorsal % 5).arg(aparell * 100 + dorsal % 7 * 10, 3, 10, QLatin1Char('0'));
}

// One workstation: accepts apparatus `aparell` of every participant, typing its marks.
int worker(const QString &path, int aparell)
{
    testsupport::TestEnv env(false);
    store::Database db = store::Database::open(path);
    Opcions opcions;
    opcions.totals = OpcionsTotals::de(10, 10, false);
    EntornFix entorn(db, opcions, ComptarJutges(db));
    FinestraProva finestra;
    DeskEngine desk(entorn);
    desk.setUi(&finestra);
    desk.v().ConvertDeduccio = false;
    desk.v().RegistreVisible = true;
    desk.v().XarxaPC = true;  // ranks are rewritten inside every acceptance too
    for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
        desk.v().ColumnaAparellDemanada = 5 + aparell;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        if (!desk.teExercici() || desk.exercici().aparell != aparell) {
            fprintf(stderr, "bib %d: no exercise bound\n", dorsal);
            return 2;
        }
        desk.entrarCaixa({Caixa::D, 0});
        desk.setText({Caixa::D, 0}, marcaD(dorsal, aparell));
        desk.sortirCaixa({Caixa::D, 0});
        desk.entrarCaixa({Caixa::E, 2});
        desk.setText({Caixa::E, 2}, QStringLiteral("8"));
        desk.sortirCaixa({Caixa::E, 2});
        desk.AcceptarExercici();
    }
    for (const auto &m : finestra.missatges)
        fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return finestra.missatges.isEmpty() ? 0 : 3;
}

}  // namespace

class TstScoringConcurrency : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void twoWorkstationsAcceptAtOnce()
    {
        const QString path = env->path(QStringLiteral("shared.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = Participants;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'D-1')"));
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, 'E-1')"));
        }
        QList<QProcess *> procs;
        for (int aparell = 1; aparell <= 2; ++aparell) {
            auto *p = new QProcess(this);
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("TST_SCORING_WORKER"), path);
            e.insert(QStringLiteral("TST_SCORING_APARELL"), QString::number(aparell));
            p->setProcessEnvironment(e);
            p->start(QCoreApplication::applicationFilePath(), {});
            procs << p;
        }
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
        }

        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Control = 1")).toInt(), 2 * Participants);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct NumCon) from Rot")).toInt(), 2 * Participants);
        QCOMPARE(db.scalar(QStringLiteral("select min(NumCon) from Rot")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select max(NumCon) from Rot")).toInt(), 2 * Participants);
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Corda, Aro, Total from gim order by Dorsal"))) {
            const int dorsal = g.at(0).toInt();
            const qint64 corda = common::markThousandths(marcaD(dorsal, 1)) + 8000;
            const qint64 aro = common::markThousandths(marcaD(dorsal, 2)) + 8000;
            QCOMPARE(common::markThousandths(g.at(1).toString()), corda);
            QCOMPARE(common::markThousandths(g.at(2).toString()), aro);
            QCOMPARE(g.at(3).toString(), common::allAroundText(corda + aro));
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where RanTot is null")).toInt(), 0);
    }
};

TORVEL_TEST_CLASS(TstScoringConcurrency)
TORVEL_TEST_CHILD(scoringWorker, "TST_SCORING_WORKER", [] {
    return worker(qEnvironmentVariable("TST_SCORING_WORKER"), qEnvironmentVariableIntValue("TST_SCORING_APARELL"));
})

#include "tst_scoring_concurrency.moc"
