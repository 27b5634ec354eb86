// The sample competition the build ships holds what the program itself would have made of it: every
// accepted exercise the totals the scoring rules make from its marks, every participant those marks
// and their all-around, the places and team results the ranking and team passes give them, and a
// scorer walking its accepted exercises on the desk finds nothing to recompute and nothing pending.
#include <QFile>
#include <QtTest>

#include "support/testmain.h"
#include "ranking/classificacio.h"
#include "scoring/allaround.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "scoring/totals.h"
#include "store/database.h"
#include "support/testenv.h"
#include "teams/classificacioequips.h"
#include "teams/dadesequips.h"
#include "teams/notesequip.h"

namespace shippedsample {

const char *const SampleName = "Samples/Sample Competition.mdb";

QString sampleSource()
{
    return qEnvironmentVariable("TORVEL_SHIPPED_DIR") + QStringLiteral("/RG/") + QLatin1String(SampleName);
}

bool dadesTrue(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// The scoring options of the file's Dades row, as the desk works with them once the file is open.
scoring::Opcions scoringOptionsOf(store::Database &db)
{
    const QVariantList d = db.rows(QStringLiteral("select NotaMaximaD, NotaMaximaE, NotaEDeduccio, SelNotesIndividual, "
                                                  "NumNotesIndividual, RanquinCat, Desempat from Dades"))
                               .value(0);
    scoring::Opcions o;
    o.totals = scoring::OpcionsTotals::de(d.at(0).isNull() ? 10.0 : d.at(0).toDouble(),
                                          d.at(1).isNull() ? 10.0 : d.at(1).toDouble(), dadesTrue(d.at(2)));
    o.selNotesIndividual = dadesTrue(d.at(3));
    o.numNotesIndividual = d.at(4).toInt();
    o.perCategoria = dadesTrue(d.at(5));
    o.desempat = dadesTrue(d.at(6));
    return o;
}

const QStringList BoxColumns = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL", "PANALT", "PANALO"};
const QStringList TotalColumns = {"TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};
const QStringList GimMarkColumns = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

// Every row of every table, in stored order, as text: what a pass over the file may not change.
QStringList contentsOf(store::Database &db)
{
    QStringList out;
    for (const QString &table : db.tableNames()) {
        for (const QVariantList &row : db.rows(QStringLiteral("select * from [%1] order by rowid").arg(table))) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << table + QStringLiteral(": ") + cells.join(QStringLiteral(" | "));
        }
    }
    return out;
}

// A desk window that shows nothing and records every message the desk would show.
struct RecordingUi : scoring::DeskUi {
    QStringList shown;
    int missatge(scoring::Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override
    {
        shown << titol + QStringLiteral(": ") + text;
        return DeskUi::missatge(icona, titol, text, botons, perDefecte);
    }
};

}  // namespace shippedsample

class TstShippedSample : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int copies = 0;

    // A private writable copy of the shipped sample.
    QString copyOfSample()
    {
        const QString target = env->path(QStringLiteral("sample%1.mdb").arg(++copies));
        if (!QFile::copy(shippedsample::sampleSource(), target))
            qFatal("cannot copy %s", qPrintable(shippedsample::sampleSource()));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        return target;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(shippedsample::sampleSource()), qPrintable(shippedsample::sampleSource()));
        env = std::make_unique<testsupport::TestEnv>(false);
    }

    // Every accepted exercise holds the partial totals and the final mark that the scoring rules
    // make from its marks with the file's options; each participant holds the final mark of each
    // accepted exercise on its apparatus and the all-around of those marks.
    void acceptedExercisesHoldTheTotalsOfTheirMarks()
    {
        store::Database db = store::Database::open(shippedsample::sampleSource());
        const scoring::Opcions o = shippedsample::scoringOptionsOf(db);
        const QList<QVariantList> rows = db.rows(QStringLiteral("select Num, Aparell, %1, %2 from Rot where Control = 1")
                                                     .arg(shippedsample::BoxColumns.join(QStringLiteral(", ")),
                                                          shippedsample::TotalColumns.join(QStringLiteral(", "))));
        QVERIFY(rows.size() >= 10);
        QStringList wrong;
        QHash<int, QHash<int, QString>> finals;  // bib -> apparatus -> final mark
        for (const QVariantList &r : rows) {
            const scoring::Totals t = scoring::calcularTotals(scoring::casellesDeFila(r, 2), o.totals);
            const QStringList made = t.enOrdre();
            for (int i = 0; i < shippedsample::TotalColumns.size(); ++i) {
                const QString stored = r.at(15 + i).toString();
                if (stored != made.at(i))
                    wrong << QStringLiteral("bib %1 apparatus %2 %3: stored '%4', its marks make '%5'")
                                 .arg(r.at(0).toInt())
                                 .arg(r.at(1).toInt())
                                 .arg(shippedsample::TotalColumns.at(i), stored, made.at(i));
            }
            QVERIFY2(!t.total.isEmpty(), "an accepted exercise without a final mark");
            finals[r.at(0).toInt()][r.at(1).toInt()] = r.at(21).toString();
        }

        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, %1, Total from gim")
                                                  .arg(shippedsample::GimMarkColumns.join(QStringLiteral(", "))))) {
            const int bib = g.at(0).toInt();
            QString cells[6];
            for (int a = 1; a <= 6; ++a) {
                cells[a - 1] = g.at(a).toString();
                const QString expected = finals.value(bib).value(a);
                if (cells[a - 1] != expected)
                    wrong << QStringLiteral("bib %1 %2: the list holds '%3', the accepted exercise '%4'")
                                 .arg(bib)
                                 .arg(shippedsample::GimMarkColumns.at(a - 1), cells[a - 1], expected);
            }
            const QString allAround = scoring::CalcularTotalGimnasta(cells, o.selNotesIndividual, o.numNotesIndividual);
            if (g.at(7).toString() != allAround)
                wrong << QStringLiteral("bib %1 all-around: stored '%2', its marks make '%3'")
                             .arg(bib)
                             .arg(g.at(7).toString(), allAround);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The places and team results stored are the ones the program's ranking and team passes give
    // the stored marks: running them again on a copy changes nothing in the file.
    void storedPlacesAreTheProgramsRanking()
    {
        const QString path = copyOfSample();
        store::Database db = store::Database::open(path);
        const QStringList before = shippedsample::contentsOf(db);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from gim where isnull(RanTot) = false")).toInt() > 0);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from gim where isnull(RanEquip) = false")).toInt() > 0);
        const ranking::ResultatRanquing r = ranking::classificar(db, ranking::llegirOpcions(db));
        QVERIFY2(r.ok, qPrintable(r.error));
        const teams::Opcions equips = teams::llegirOpcions(db);
        QVERIFY(teams::calcularNotesEquip(db, equips));
        QVERIFY(teams::classificarEquips(db, equips));
        const QStringList after = shippedsample::contentsOf(db);
        QCOMPARE(after, before);
    }

    // A scorer who opens the sample and walks its accepted exercises on the desk finds every mark in
    // a box the desk shows for the panel of judges, and leaving each shown box recomputes the
    // totals the exercise already holds: nothing changes, nothing is pending, nothing is asked and
    // nothing is written.
    void walkingAcceptedExercisesOnTheDeskChangesNothing()
    {
        const QString path = copyOfSample();
        store::Database db = store::Database::open(path);
        const QStringList before = shippedsample::contentsOf(db);
        const QList<QVariantList> exercises =
            db.rows(QStringLiteral("select Num, Aparell from Rot where Control = 1 order by OrdrePas"));
        QVERIFY(!exercises.isEmpty());

        scoring::EntornFix entorn(db, shippedsample::scoringOptionsOf(db), scoring::ComptarJutges(db));
        QVERIFY(entorn.jutges().comptats);
        scoring::DeskEngine desk(entorn);
        shippedsample::RecordingUi ui;
        desk.setUi(&ui);
        for (const QVariantList &ex : exercises) {
            const int bib = ex.at(0).toInt();
            const int apparatus = ex.at(1).toInt();
            const QString where = QStringLiteral("bib %1 apparatus %2").arg(bib).arg(apparatus);
            desk.v().ColumnaAparellDemanada = apparatus + 5;
            desk.setTxNum(QString::number(bib));
            desk.BuscarNum();
            QVERIFY2(desk.teExercici() && desk.exercici().aparell == apparatus, qPrintable(where));
            const scoring::FilaExercici stored = desk.exercici();
            const scoring::VisibilitatCaixes &shown = desk.franja().disposicio.caixes;

            QList<scoring::Caixa> boxes;
            for (int i = 0; i < 4; ++i) {
                QVERIFY2(shown.visibleD(i) || stored.valors[scoring::CampD1 + i].isEmpty(),
                         qPrintable(where + QStringLiteral(": a mark in hidden D box %1").arg(i + 1)));
                if (shown.visibleD(i))
                    boxes << scoring::Caixa{scoring::Caixa::D, i};
            }
            for (int i = 0; i < 3; ++i)
                if (shown.visiblePen(i))
                    boxes << scoring::Caixa{scoring::Caixa::Penal, i};
            for (int i = 0; i < 6; ++i) {
                QVERIFY2(shown.visibleE(i) || stored.valors[scoring::CampE1 + i].isEmpty(),
                         qPrintable(where + QStringLiteral(": a mark in hidden box %1 of the artistry and execution "
                                                           "panel").arg(i + 1)));
                if (shown.visibleE(i))
                    boxes << scoring::Caixa{scoring::Caixa::E, i};
            }
            QVERIFY(boxes.first() == (scoring::Caixa{scoring::Caixa::D, 0}));
            for (const scoring::Caixa &box : boxes) {
                desk.entrarCaixa(box);
                desk.sortirCaixa(box);
                QCOMPARE(desk.v().ExerciciModificat, 0);
                for (int c = 0; c < scoring::NumCamps; ++c)
                    QVERIFY2(desk.valor(scoring::Camp(c)) == stored.valors[c],
                             qPrintable(where + QStringLiteral(": leaving box %1/%2 turned %3 '%4' into '%5'")
                                                    .arg(box.kind)
                                                    .arg(box.index + 1)
                                                    .arg(scoring::nomCamp(scoring::Camp(c)), stored.valors[c],
                                                         desk.valor(scoring::Camp(c)))));
            }
        }
        // The next lookup leaves the last exercise: it would ask about pending marks here.
        desk.setTxNum(exercises.first().at(0).toString());
        desk.BuscarNum();
        QCOMPARE(ui.shown, QStringList());
        QCOMPARE(shippedsample::contentsOf(db), before);
    }
};

TORVEL_TEST_CLASS(TstShippedSample)
#include "tst_shipped_sample.moc"
