// The classification options without their window: the apply plan (what is written and which
// engines run, in order), the one transaction of an apply, the all-around rewrite after a change of
// the best-marks rule, the switch of the stored E marks between scores and deductions, the mark
// normaliser and the codec of a category's apparatus row.
#include <QtTest>

#include <memory>

#include "common/paths.h"
#include "ranking_windows/aparells.h"
#include "ranking_windows/opcions.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace ranking_windows;

namespace {

// Records the engines an apply runs, in order, and runs the real ones.
class Espia : public MotorsAplicacio {
public:
    // Each override appends its entry before it calls the real engine, so an engine that throws is
    // still in the list. Arguments go in as plain text: a maximum of 10.0 reads "convertir 10" and
    // a bool reads 1 or 0.
    QStringList cridades;
    bool fallarTotals = false;
    int convertirMarques(store::Database &db, double maxE) override
    {
        cridades << QStringLiteral("convertir %1").arg(maxE);
        return MotorsAplicacio::convertirMarques(db, maxE);
    }
    int recalcularTotals(store::Database &db, bool sel, int num) override
    {
        cridades << QStringLiteral("totals %1 %2").arg(sel).arg(num);
        // Thrown in place of the real recomputation, which in an apply comes after the marks were
        // converted, so there is already a write to undo.
        if (fallarTotals)
            throw store::StoreError(3260, QStringLiteral("locked"));
        return MotorsAplicacio::recalcularTotals(db, sel, num);
    }
    ranking::ResultatRanquing classificar(store::Database &db, const ranking::Opcions &o) override
    {
        cridades << QStringLiteral("classificar %1 %2").arg(o.perCategoria).arg(o.desempat);
        return MotorsAplicacio::classificar(db, o);
    }
    ranking::ResultatQualificacio qualificar(store::Database &db) override
    {
        cridades << QStringLiteral("qualificar");
        return MotorsAplicacio::qualificar(db);
    }
};

// The options in force that a plan compares the user's choice with. Members not set here keep the
// defaults of ValorsOpcions, and the tests count on the flags among them being off: setting one to
// true must register as a change.
ValorsOpcions enVigor()
{
    ValorsOpcions v;
    v.concurs = 1;
    v.numGm = 4;
    v.numPar = 3;
    v.numNt = 2;
    v.numNotesEquips = 5;
    v.numNotesIndividual = 3;
    // Quotas are held as text, as the boxes show them. Index 0 is the one stored in QInd, which
    // the "quota" row of the plan test changes.
    v.quotes = QStringList{"24", "2", "3", "8", "2", "3", "8", "8"};
    return v;
}

// Keeps the column names in the plan's order and drops the values, so comparing the list checks
// which columns are written, their order, and that there are no others.
QStringList noms(const PlaAplicacio &p)
{
    QStringList out;
    for (const auto &c : p.camps)
        out << c.first;
    return out;
}

}  // namespace

// The planning, totalling and normalising tests work on values alone; the others work on a
// competition file that they build for themselves with fitxer(), so no test depends on what
// another one stored.
class TstOptionsEngine : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;
    // Raised for each file, so every row of a data-driven test gets a new name and starts from an
    // unconverted file.
    int n = 0;

    // Builds a competition of three gymnasts in one category with two apparatus each. The tests
    // reach them by number, such as 10 and 12, and through the Rot row of gymnast 10 on apparatus
    // 1.
    QString fitxer()
    {
        const QString path = env->path(QStringLiteral("opcions%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.categories = 1;
        spec.apparatusPerIndividual = 2;
        // Without marks in the fixture, the mark a test stores is the only one to convert, which
        // is what lets deduccio() expect a count of exactly 1.
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Each change, alone, gives its writes (that option alone) and its engines.
    void plan_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<QStringList>("camps");
        // One letter per engine at a fixed place, with a dash for an engine that does not run:
        // "-tr-" recomputes the totals and ranks, but neither converts nor qualifies.
        QTest::addColumn<QString>("motors");  // convert, totals, rank, qualify
        QTest::newRow("nothing") << "" << QStringList() << "----";
        QTest::newRow("maximum D") << "maxD" << QStringList{"NotaMaximaD"} << "----";
        QTest::newRow("deduction") << "deduccio" << QStringList{"NotaEDeduccio"} << "c---";
        // Counting other marks changes the totals, and the ranks are built on the totals, so both
        // engines are needed.
        QTest::newRow("best marks") << "indi" << QStringList{"SelNotesIndividual"} << "-tr-";
        QTest::newRow("tie-break") << "desempat" << QStringList{"Desempat"} << "--r-";
        QTest::newRow("per category") << "cate" << QStringList{"RanquinCat"} << "--r-";
        QTest::newRow("contest") << "concurs" << QStringList{"Concurs"} << "----";
        QTest::newRow("per-category contests") << "percate" << QStringList{"Concurs"} << "----";
        QTest::newRow("contest outside 1-4") << "concurs9" << QStringList() << "----";
        // With the box ticked the count is the user's own, so the flag and the count are both
        // written.
        QTest::newRow("team best marks") << "notesequip" << QStringList{"NumNotesEquips", "SelNotesEquips"} << "----";
        // The box greyed: its count follows the number of marks by itself, and is not the user's.
        QTest::newRow("team best marks, box greyed") << "notesequipgris" << QStringList() << "----";
        // Qualification is off in the options in force, so a new quota is stored without
        // qualifying anyone.
        QTest::newRow("quota") << "quota" << QStringList{"QInd"} << "----";
        QTest::newRow("team size") << "equip" << QStringList{"NumGm"} << "----";
    }
    void plan()
    {
        QFETCH(QString, canvi);
        QFETCH(QStringList, camps);
        QFETCH(QString, motors);
        const ValorsOpcions v = enVigor();
        Eleccio e;
        // The choice starts as a copy of the options in force; each branch below then changes one
        // option, so whatever the plan contains comes from that change.
        e.valors = v;
        if (canvi == "maxD") {
            // For the maximum marks and the contest, a flag beside the value tells the plan that
            // the user picked an entry.
            e.maximaDTriada = true;
            e.valors.notaMaximaD = 0;
        } else if (canvi == "deduccio") {
            e.valors.notaEDeduccio = true;
        } else if (canvi == "indi") {
            e.valors.selNotesIndividual = true;
        } else if (canvi == "desempat") {
            e.valors.desempat = true;
        } else if (canvi == "cate") {
            e.valors.ranquinCat = true;
        } else if (canvi == "concurs") {
            e.concursTriat = true;
            e.valors.concurs = 3;
        } else if (canvi == "percate") {
            e.concursTriat = true;
            e.valors.concurs = 6;
        } else if (canvi == "concurs9") {
            // The value differs from the contest in force, but nothing was picked, so the plan
            // must not write it.
            e.concursTriat = false;
            e.valors.concurs = 9;
        } else if (canvi == "notesequip") {
            e.valors.selNotesEquips = true;
            e.valors.numNotesEquips = 7;
        } else if (canvi == "notesequipgris") {
            e.valors.selNotesEquips = false;
            // 7 differs from the 5 in force, yet with the box off this must not count as a change.
            e.valors.numNotesEquips = 7;
        } else if (canvi == "quota") {
            e.qualificacioCanviada = true;
            e.valors.quotes[0] = "30";
        } else if (canvi == "equip") {
            e.valors.numGm = 5;
        }
        const PlaAplicacio p = planificarAplicacio(v, e, Dialeg::Principal, false);
        QCOMPARE(noms(p), camps);
        const QString fets = QString(p.convertirMarques ? 'c' : '-') + (p.recalcularTotals ? 't' : '-') +
                             (p.classificar ? 'r' : '-') + (p.qualificar ? 'q' : '-');
        QCOMPARE(fets, motors);
        if (canvi == "percate") {
            // Contests per category have no single number to store: the column is written as null,
            // while the resulting options keep 6 so that the choice is still known.
            QVERIFY(p.camps.at(0).second.isNull());
            QCOMPARE(p.resultat.concurs, 6);
        }
    }

    // The modal copy re-ranks on any change of contest or best marks and never touches the options it
    // does not show; a query file never writes the contest, the deduction or the maximum marks.
    void planModalAndQuery()
    {
        ValorsOpcions v = enVigor();
        Eleccio e;
        e.valors = v;
        e.concursTriat = true;
        e.valors.concurs = 2;
        e.valors.desempat = true;  // not on this dialog: ignored
        PlaAplicacio p = planificarAplicacio(v, e, Dialeg::Tasques, false);
        QCOMPARE(noms(p), (QStringList{"Concurs"}));
        // The same change on the main dialog runs no engine, as the "contest" row of plan() shows;
        // only the modal copy ranks at once.
        QVERIFY(p.classificar && !p.recalcularTotals && !p.qualificar);

        v.qualificacio = true;
        // A new choice, so that the contest and tie-break set above do not leak into the
        // query-file case.
        e = Eleccio();
        e.valors = v;
        e.valors.notaEDeduccio = true;
        e.maximaETriada = true;
        e.valors.notaMaximaE = 20;
        e.qualificacioCanviada = true;
        e.concursTriat = true;
        e.valors.concurs = 4;
        // The last argument marks a query file. Every change made above must vanish, leaving a
        // plan with nothing to write and nothing to run.
        p = planificarAplicacio(v, e, Dialeg::Principal, true);
        QVERIFY(p.res());

        // With qualification on, a re-rank also re-qualifies.
        e = Eleccio();
        e.valors = v;
        e.valors.ranquinCat = true;
        p = planificarAplicacio(v, e, Dialeg::Principal, false);
        QVERIFY(p.classificar && p.qualificar);
    }

    // The whole apply on a file: the engines in their order, the Dades row as planned.
    void applyRunsEnginesInOrder()
    {
        store::Database db = store::Database::open(fitxer());
        // Marks are stored as text with two digits before the point and three after; a total is
        // padded with a space to seven characters.
        db.execute("update gim set Corda = '09.500', Aro = '09.000', Total = ' 18.500' where Dorsal = 10");
        db.execute("update Rot set E3 = '08.500' where Num = 10 and Aparell = 1");
        // Ranks per category: on in the file, off in the options loaded, left alone by the user: it
        // stays as the file holds it, and the ranks follow it.
        db.execute("update Dades set Qualificacio = true, NotaMaximaE = 10, RanquinCat = true");
        ValorsOpcions v = enVigor();
        v.qualificacio = true;
        Eleccio e;
        e.valors = v;
        e.valors.notaEDeduccio = true;
        e.valors.selNotesIndividual = true;
        // With only the best mark counted, the total of 09.500 and 09.000 must drop from 18.500 to
        // 09.500.
        e.valors.numNotesIndividual = 1;
        e.maximaETriada = true;
        e.valors.notaMaximaE = 20;
        const PlaAplicacio p = planificarAplicacio(v, e, Dialeg::Principal, false);
        Espia espia;
        const ResultatAplicacio r = aplicarOpcions(db, p, v, espia);
        QVERIFY(r.ok);
        // The marks are converted under the maximum E they were entered with.
        QCOMPARE(espia.cridades, (QStringList{"convertir 10", "totals 1 1", "classificar 1 0", "qualificar"}));
        // 10 - 8.5 = 1.5. Converting under the new maximum of 20 would have given 11.5.
        QCOMPARE(db.scalar("select E3 from Rot where Num = 10 and Aparell = 1").toString(), QStringLiteral("01.500"));
        QCOMPARE(db.scalar("select Total from gim where Dorsal = 10").toString(), QStringLiteral(" 09.500"));
        QCOMPARE(db.scalar("select NotaMaximaE from Dades").toDouble(), 20.0);
        // A true yes/no column reads back as -1, not 1.
        QCOMPARE(db.scalar("select NotaEDeduccio from Dades").toInt(), -1);
        QCOMPARE(db.scalar("select NumNotesIndividual from Dades").toInt(), 1);
        QVERIFY(!db.scalar("select RanTot from gim where Dorsal = 10").toString().isEmpty());
    }

    // A failure inside the apply stores nothing and runs no engine on the old options.
    void failedApplyStoresNothing()
    {
        store::Database db = store::Database::open(fitxer());
        db.execute("update gim set Corda = '09.500', Total = ' 09.500' where Dorsal = 10");
        db.execute("update Rot set E3 = '08.500' where Num = 10 and Aparell = 1");
        // Both options are set off explicitly, so the zeros checked at the end are known to be the
        // values from before the apply.
        db.execute("update Dades set NotaEDeduccio = false, SelNotesIndividual = false");
        ValorsOpcions v = enVigor();
        Eleccio e;
        e.valors = v;
        e.valors.notaEDeduccio = true;
        e.valors.selNotesIndividual = true;
        const PlaAplicacio p = planificarAplicacio(v, e, Dialeg::Principal, false);
        Espia espia;
        espia.fallarTotals = true;
        const ResultatAplicacio r = aplicarOpcions(db, p, v, espia);
        QVERIFY(!r.ok);
        // The engine's StoreError does not leave aplicarOpcions: it comes back as a failed result
        // with a text.
        QVERIFY(!r.error.isEmpty());
        // The conversion did run and the ranking was never reached, so the old values checked
        // below can only come from undoing the transaction.
        QCOMPARE(espia.cridades, (QStringList{"convertir 10", "totals 1 3"}));
        QCOMPARE(db.scalar("select NotaEDeduccio from Dades").toInt(), 0);
        QCOMPARE(db.scalar("select SelNotesIndividual from Dades").toInt(), 0);
        QCOMPARE(db.scalar("select E3 from Rot where Num = 10 and Aparell = 1").toString(), QStringLiteral("08.500"));
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("marques");
        QTest::addColumn<bool>("sel");
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("total");
        QTest::newRow("best 3") << QStringList{"09.500", "09.000", "08.000", "", "", ""} << true << 3 << " 26.500";
        // 9.5 + 9.2 + 8.8 = 27.5; the lowest mark, 8.1, is left out.
        QTest::newRow("best 3 of 4") << QStringList{"09.500", "09.200", "08.800", "08.100", "", ""} << true << 3 << " 27.500";
        // With the selection off the count of 3 is ignored and all four marks add up to 35.6.
        QTest::newRow("all of 4") << QStringList{"09.500", "09.200", "08.800", "08.100", "", ""} << false << 3 << " 35.600";
        QTest::newRow("zero") << QStringList{"0", "", "", "", "", ""} << false << 3 << " 0";
        QTest::newRow("no marks, best") << QStringList{"", "", "", "", "", ""} << true << 3 << " 0";
        // Without marks the two rules differ: counting the best gives a total of zero, counting
        // all gives an empty text, meaning no total.
        QTest::newRow("no marks, all") << QStringList{"", "", "", "", "", ""} << false << 3 << "";
        QTest::newRow("count outside 1-5") << QStringList{"09.500", "", "", "", "", ""} << true << 6 << "";
        // Three digits before the point fill all seven characters, so there is no leading space.
        QTest::newRow("above 100") << QStringList{"40.000", "35.000", "30.250", "", "", ""} << false << 3 << "105.250";
    }
    void totals()
    {
        QFETCH(QStringList, marques);
        QFETCH(bool, sel);
        QFETCH(int, num);
        QFETCH(QString, total);
        QString m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = marques.at(i);
        QCOMPARE(totalIndividual(m, sel, num), total);
    }

    // Only participants with a total are rewritten.
    void totalsOnFile()
    {
        store::Database db = store::Database::open(fitxer());
        db.execute("update gim set Corda = '09.500', Aro = '09.000', Pilota = '08.000', Total = ' 26.500'");
        db.execute("update gim set Total = NULL where Dorsal = 12");
        // Returns the number of totals rewritten: two of the three gymnasts, each now 9.5 + 9.0.
        // Gymnast 12 has the same marks but no total, and must not gain one.
        QCOMPARE(recalcularTotalIndividual(db, true, 2), 2);
        QCOMPARE(db.scalar("select Total from gim where Dorsal = 10").toString(), QStringLiteral(" 18.500"));
        QVERIFY(db.scalar("select Total from gim where Dorsal = 12").isNull());
    }

    void normalitzar_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("refusat");
        QTest::newRow("comma") << "7,25" << "07.250" << false;
        QTest::newRow("whole") << "5" << "05.000" << false;
        QTest::newRow("two digits") << "12.5" << "12.500" << false;
        QTest::newRow("leading point") << ".5" << "00.500" << false;
        // Any form of zero becomes a bare "0", the same form the totals and the deductions use.
        QTest::newRow("zero") << "00.000" << "0" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("150") << "150" << "" << true;
    }
    void normalitzar()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(bool, refusat);
        const common::NotaComprovada n = NormalitzarNota(in);
        QCOMPARE(n.text, out);
        // An empty mark and a refused one both give an empty text; only this flag tells them
        // apart.
        QCOMPARE(n.tooLarge, refusat);
    }

    // Scores to deductions and back; the artistry marks on 10, the execution marks on the maximum E.
    void deduccio_data()
    {
        QTest::addColumn<double>("maxE");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("deduccio");
        QTest::newRow("execution 8.5") << 10.0 << "E3" << "08.500" << "01.500";
        QTest::newRow("execution at the maximum") << 10.0 << "E4" << "10.000" << "0";
        // 10 - 9.2 = 0.8 although the maximum E is 20: that maximum does not apply to E1.
        QTest::newRow("artistry") << 20.0 << "E1" << "09.200" << "00.800";
        QTest::newRow("maximum E 20") << 20.0 << "E6" << "17.000" << "03.000";
    }
    void deduccio()
    {
        QFETCH(double, maxE);
        QFETCH(QString, columna);
        QFETCH(QString, nota);
        QFETCH(QString, deduccio);
        store::Database db = store::Database::open(fitxer());
        // A bound parameter can stand for a value but not for a column name, so the column goes
        // into the text and the mark is bound.
        db.execute(QStringLiteral("update Rot set %1 = ? where Num = 10 and Aparell = 1").arg(columna), {nota});
        const ConversioMarques c = DeduccioONota(db, maxE);
        QCOMPARE(c.canviades, 1);
        const QString sql = QStringLiteral("select %1 from Rot where Num = 10 and Aparell = 1").arg(columna);
        QCOMPARE(db.scalar(sql).toString(), deduccio);
        // A mark not yet given stays null; treating it as zero would turn it into a full
        // deduction.
        QVERIFY(db.scalar("select E2 from Rot where Num = 10 and Aparell = 1").isNull());
        // Subtracting from the same maximum undoes itself: 8.5 becomes 1.5 and then 8.5 again, and
        // a deduction of 0 returns to 10.000. This is why converting twice by mistake would go
        // unnoticed in the form of the marks.
        DeduccioONota(db, maxE);
        const QString tornada = db.scalar(sql).toString();
        QCOMPARE(tornada, nota == "10.000" ? QStringLiteral("10.000") : nota);
    }

    void repartiments_data()
    {
        // Empty means not performed, "0" performed with one apparatus alone, and any other number
        // is the position of the second apparatus in its list.
        QTest::addColumn<QString>("des");
        QTest::addColumn<QVariant>("tot");
        QTest::addColumn<bool>("fet");
        QTest::addColumn<QString>("aparell");
        QTest::addColumn<QString>("segon");
        QTest::addColumn<int>("index");
        QTest::newRow("not performed") << "" << QVariant(10) << false << "" << "" << 0;
        QTest::newRow("alone") << "0" << QVariant(5) << true << "5" << "" << 0;
        // The total is split between the two apparatus: 10 gives 8 and 2, 8 gives 6 and 2, 5 gives
        // 3 and 2.
        QTest::newRow("10 with a second") << "2" << QVariant(10) << true << "8" << "2" << 2;
        QTest::newRow("8 with a second") << "5" << QVariant(8.0) << true << "6" << "2" << 5;
        QTest::newRow("5 with a second") << "1" << QVariant(5) << true << "3" << "2" << 1;
        QTest::newRow("other count") << "3" << QVariant(7) << true << "7" << "2" << 3;
        // A performed apparatus whose count is still null shows 0 rather than an empty text.
        QTest::newRow("no count yet") << "0" << QVariant() << true << "0" << "" << 0;
    }
    void repartiments()
    {
        QFETCH(QString, des);
        QFETCH(QVariant, tot);
        QFETCH(bool, fet);
        QFETCH(QString, aparell);
        QFETCH(QString, segon);
        QFETCH(int, index);
        const VistaConjunt v = vistaConjunt(des, tot);
        QCOMPARE(v.fet, fet);
        QCOMPARE(v.objectesAparell, aparell);
        QCOMPARE(v.objectesSegon, segon);
        QCOMPARE(v.segon, index);
    }

    // A category shown for the first time gets its row from the registry's category, without counts;
    // a click writes its columns; a name with an apostrophe is only a name.
    void categoryRow()
    {
        store::Database db = store::Database::open(fitxer());
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const QString nom = QStringLiteral("Ali'Cat");
        // The registry row has a count, TotCin = 8, precisely so that the test can see it is not
        // copied: the new row's count must be null.
        general.execute("insert into Categoria (Categoria, DesCin, DesCinI, DesPil, TotCin) values (?, '5', '1', '0', 8)", {nom});
        FilaAparells f = carregarFilaAparells(db, &general, nom);
        QVERIFY(f.existeix);
        // Index 4 is the apparatus of the Cin columns and index 2 that of Pil.
        QCOMPARE(f.des[4], QStringLiteral("5"));
        QCOMPARE(f.desI[4], QStringLiteral("1"));
        QCOMPARE(f.des[2], QStringLiteral("0"));
        QVERIFY(f.tot[4].isNull());
        // A category the registry lacks starts with no apparatus.
        f = carregarFilaAparells(db, &general, QStringLiteral("Nova"));
        QVERIFY(f.existeix && f.des[0].isEmpty() && f.desI[0].isEmpty());
        QVERIFY(escriureConjunt(db, nom, 4, QStringLiteral("5"), 10));
        QVERIFY(escriureIndividual(db, nom, 0, true));
        // Writing only updates a row that exists; for a category without one it reports false.
        QVERIFY(!escriureIndividual(db, QStringLiteral("Absent"), 0, true));
        // The row is already in the competition file, so it loads without a registry to copy from.
        f = carregarFilaAparells(db, nullptr, nom);
        QCOMPARE(f.tot[4].toInt(), 10);
        QCOMPARE(f.desI[0], QStringLiteral("1"));
        // Loading twice and writing twice must all have used the one row made by the first load.
        QCOMPARE(db.scalar("select count(*) from AparellsConjunts where Categoria = ?", {nom}).toInt(), 1);
    }
};

TORVEL_TEST_CLASS(TstOptionsEngine)
#include "tst_options_engine.moc"
