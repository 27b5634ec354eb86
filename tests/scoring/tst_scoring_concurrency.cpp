// Two workstations accepting exercises of one shared competition file at the same time: every
// exercise ends accepted, the register numbers are distinct and consecutive, and no participant
// loses a mark or gets a stale all-around. Two workstations scoring the same exercises while the
// judges' phones send marks: every accepted row holds the marks its totals were made from, and
// neither workstation replaces the other's result without the question. The same two desks with the
// judges' phones and their lost replies over a bounded number of steps: every state an accepted row
// takes has the totals its marks give, no accepted result is replaced without the question, and no
// re-fetch of the phones' marks writes over a scorer's stored correction.
#include <QCoreApplication>
#include <memory>
#include <QProcess>
#include <QtTest>

#include "common/marks.h"
#include "finestraprova.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/testmain.h"
#include "support/fixture.h"
#include "support/desksoak.h"
#include "support/testenv.h"

using namespace scoring;

namespace {

constexpr int Participants = 30;

// The D mark of one exercise, so that the parent can check every stored mark.
QString marcaD(int dorsal, int aparell)
{
    return QStringLiteral("%1.%2").arg(3 + dorsal % 5).arg(aparell * 100 + dorsal % 7 * 10, 3, 10, QLatin1Char('0'));
}

// A workstation's desk on the shared file, answering its questions through a scripted window.
struct Estacio {
    testsupport::TestEnv env{false};
    store::Database db;
    Opcions opcions;
    std::unique_ptr<EntornFix> entorn;
    FinestraProva finestra;
    std::unique_ptr<DeskEngine> desk;
    explicit Estacio(const QString &path) : db(store::Database::open(path))
    {
        opcions.totals = OpcionsTotals::de(10, 10, false);
        entorn = std::make_unique<EntornFix>(db, opcions, ComptarJutges(db));
        desk = std::make_unique<DeskEngine>(*entorn);
        desk->setUi(&finestra);
        desk->v().ConvertDeduccio = false;
        desk->v().RegistreVisible = true;
    }
};

// Types a D1 and the third E mark of the exercise on the strip.
void teclejarNotes(DeskEngine &desk, const QString &d1)
{
    desk.entrarCaixa({Caixa::D, 0});
    desk.setText({Caixa::D, 0}, d1);
    desk.sortirCaixa({Caixa::D, 0});
    desk.entrarCaixa({Caixa::E, 2});
    desk.setText({Caixa::E, 2}, QStringLiteral("8"));
    desk.sortirCaixa({Caixa::E, 2});
}

// One workstation: accepts apparatus `aparell` of every participant, typing its marks.
int worker(const QString &path, int aparell)
{
    Estacio estacio(path);
    DeskEngine &desk = *estacio.desk;
    FinestraProva &finestra = estacio.finestra;
    desk.v().XarxaPC = true;  // ranks are rewritten inside every acceptance too
    for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
        desk.v().ColumnaAparellDemanada = 5 + aparell;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        if (!desk.teExercici() || desk.exercici().aparell != aparell) {
            fprintf(stderr, "bib %d: no exercise bound\n", dorsal);
            return 2;
        }
        teclejarNotes(desk, marcaD(dorsal, aparell));
        desk.AcceptarExercici();
    }
    for (const auto &m : finestra.missatges)
        fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return finestra.missatges.isEmpty() ? 0 : 3;
}

// The D1 each of the two scorers of the same exercises types.
QString marcaDe(int qui)
{
    return QStringLiteral("0%1.500").arg(3 + qui);
}

// One of two workstations scoring apparatus 1 of every participant. It answers the question about
// a result accepted elsewhere by keeping that result, and prints each bib where its own result
// was written without the question.
int acceptador(const QString &path, int qui)
{
    Estacio estacio(path);
    DeskEngine &desk = *estacio.desk;
    FinestraProva &finestra = estacio.finestra;
    bool meu = false;
    desk.hooks().llistaFilaCanviada = [&](int) { meu = desk.valor(CampD1) == marcaDe(qui); };
    for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QString::number(dorsal));
        desk.BuscarNum();
        if (!desk.teExercici() || desk.exercici().aparell != 1)
            return 2;
        if (desk.exercici().control == 1)
            continue;  // the scorer sees it accepted already
        teclejarNotes(desk, marcaDe(qui));
        const qsizetype preguntes = finestra.missatges.size();
        meu = false;
        for (int intent = 0; intent < 20 && desk.exercici().control != 1; ++intent) {
            finestra.respostes.clear();
            finestra.respostes.enqueue(BotoCancel);
            desk.AcceptarExercici();
        }
        if (meu && finestra.missatges.size() == preguntes)
            printf("%d\n", dorsal);
    }
    fflush(stdout);
    return 0;
}

// The judges' phones: a D2 mark for every exercise of apparatus 1 still open, over and over, each
// written only while the exercise is open, until none is open.
int telefons(const QString &path)
{
    testsupport::TestEnv env(false);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    for (int volta = 0; volta < 2000; ++volta) {
        int oberts = 0;
        for (int dorsal = 10; dorsal < 10 + Participants; ++dorsal) {
            store::Transaction tx(db);
            oberts += db.execute(QStringLiteral("update Rot set D2 = ? where Num = ? and Aparell = 1 and Control = 0"),
                                 {QStringLiteral("04.%1").arg(volta % 10 * 100, 3, 10, QLatin1Char('0')), dorsal});
            tx.commit();
        }
        if (oberts == 0)
            break;
    }
    return 0;
}

}  // namespace

class TstScoringConcurrency : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

    // A competition of `aparells` apparatus per participant, no marks, and the judges named.
    QString competicioCompartida(const QString &nom, int aparells, std::initializer_list<const char *> jutges)
    {
        const QString path = env->path(nom);
        testsupport::FixtureSpec spec;
        spec.individuals = Participants;
        spec.apparatusPerIndividual = aparells;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        for (const char *j : jutges)
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"), {QString::fromLatin1(j)});
        return path;
    }

    // This test program started again as the child the variables name.
    QProcess *fill(const QList<QPair<QString, QString>> &variables)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto &[nom, valor] : variables)
            e.insert(nom, valor);
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(), {});
        return p;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void twoWorkstationsAcceptAtOnce()
    {
        const QString path = competicioCompartida(QStringLiteral("shared.mdb"), 2, {"D-1", "E-1"});
        QList<QProcess *> procs;
        for (int aparell = 1; aparell <= 2; ++aparell)
            procs << fill({{QStringLiteral("TST_SCORING_WORKER"), path},
                           {QStringLiteral("TST_SCORING_APARELL"), QString::number(aparell)}});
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

    void twoWorkstationsOnTheSameExercisesWithPhones()
    {
        const QString path = competicioCompartida(QStringLiteral("same.mdb"), 1, {"D-1", "D-2", "E-1"});
        QList<QProcess *> procs;
        for (int qui = 0; qui <= 2; ++qui)
            procs << fill({{qui == 0 ? QStringLiteral("TST_SCORING_PHONES") : QStringLiteral("TST_SCORING_SAME"), path},
                           {QStringLiteral("TST_SCORING_QUI"), QString::number(qui)}});
        QList<QSet<int>> sensepregunta;
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
            QSet<int> bibs;
            for (const QByteArray &l : p->readAllStandardOutput().split('\n'))
                if (!l.trimmed().isEmpty())
                    bibs.insert(l.trimmed().toInt());
            sensepregunta << bibs;
        }
        // Never both: the later of two acceptances is asked.
        QVERIFY2(!sensepregunta.at(1).intersects(sensepregunta.at(2)),
                 qPrintable(QStringLiteral("%1 bibs replaced without the question").arg((sensepregunta.at(1) & sensepregunta.at(2)).size())));

        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Aparell = 1 and Control = 1")).toInt(), Participants);
        const OpcionsTotals o = OpcionsTotals::de(10, 10, false);
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, D1, D2, E3, TOTALD, TOTALE, TOTAL from Rot where Aparell = 1"))) {
            Caselles c;
            c.D[0] = r.at(1).toString();
            c.D[1] = r.at(2).toString();
            c.E[2] = r.at(3).toString();
            const Totals t = calcularTotals(c, o);
            const QString fila = QStringLiteral("bib %1: D1 %2 D2 %3 E3 %4 TOTALD %5 TOTALE %6 TOTAL %7")
                                     .arg(r.at(0).toInt())
                                     .arg(r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                                          r.at(5).toString(), r.at(6).toString());
            QVERIFY2(r.at(4).toString() == t.totalD && r.at(5).toString() == t.totalE && r.at(6).toString() == t.total,
                     qPrintable(fila));
            QCOMPARE(db.scalar(QStringLiteral("select Corda from gim where Dorsal = ?"), {r.at(0)}).toString(), t.total);
        }
    }

    // A bounded run of the two-desk soak (bench_desksoak runs it for minutes).
    void twoDesksAndPhonesKeepEveryAcceptedRowWhole()
    {
        constexpr int Gimnastes = 12;
        const QString path = env->path(QStringLiteral("soak.mdb"));
        testsupport::soak::prepararFitxer(path, Gimnastes);
        QList<QProcess *> procs;
        for (int qui = 1; qui <= 2; ++qui)
            procs << fill({{QStringLiteral("TST_SCORING_SOAK"), path}, {QStringLiteral("TST_SCORING_QUI"), QString::number(qui)},
                           {QStringLiteral("TST_SCORING_GIMNASTES"), QString::number(Gimnastes)}});
        QList<QByteArray> sortides;
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitCode() == 0, err.constData());
            sortides << p->readAllStandardOutput();
        }
        const testsupport::soak::Resultat r = testsupport::soak::comprovar(path, sortides);
        QVERIFY2(r.faltes.isEmpty(), qPrintable(r.faltes.mid(0, 10).join(QLatin1Char('\n'))));
        // The run went through the paths it is for.
        QVERIFY(r.xifres.value(QStringLiteral("acceptacions")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("represes")) > 0);
        QVERIFY(r.xifres.value(QStringLiteral("estatsAcceptatsComprovats")) > 0);
    }
};

TORVEL_TEST_CLASS(TstScoringConcurrency)
TORVEL_TEST_CHILD(scoringWorker, "TST_SCORING_WORKER", [] {
    return worker(qEnvironmentVariable("TST_SCORING_WORKER"), qEnvironmentVariableIntValue("TST_SCORING_APARELL"));
})

TORVEL_TEST_CHILD(scoringSame, "TST_SCORING_SAME", [] {
    return acceptador(qEnvironmentVariable("TST_SCORING_SAME"), qEnvironmentVariableIntValue("TST_SCORING_QUI"));
})
TORVEL_TEST_CHILD(scoringSoak, "TST_SCORING_SOAK", [] {
    testsupport::TestEnv env(false);
    return testsupport::soak::estacio(qEnvironmentVariable("TST_SCORING_SOAK"), qEnvironmentVariableIntValue("TST_SCORING_QUI"),
                                      qEnvironmentVariableIntValue("TST_SCORING_GIMNASTES"), 400, 0, 20261214);
})
TORVEL_TEST_CHILD(scoringPhones, "TST_SCORING_PHONES", [] { return telefons(qEnvironmentVariable("TST_SCORING_PHONES")); })

#include "tst_scoring_concurrency.moc"
