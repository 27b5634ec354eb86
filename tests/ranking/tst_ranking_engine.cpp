/*
 * Checks the ranking engine by building small competition files, running the engine on them and
 * reading places and tie-break values back from the gim table. Much of the work is table-driven: a
 * _data method lists scores and expected places as text, and its partner writes them to a new
 * file, ranks it and compares. The sorts and the text format of tie-break values are checked
 * directly, without a file. Further tests damage an index before the run, rank a larger built
 * competition several times to count the writes, and call the one-category ranking and the single
 * tie-break by themselves.
 */
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "rankingfixture.h"
#include "ranking/classificacio.h"
#include "ranking/ordenar.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace rankingtest;

namespace {

// Null and empty text are different results here: a place that was never set stays Null, while a
// stale place of someone without a score becomes "". The marker keeps the two apart in a
// QStringList.
const QString Null = QStringLiteral("<null>");

// A stored value as the tables of cases write it: Null as "<null>".
QString mostrar(const QVariant &v)
{
    return v.isNull() ? Null : v.toString();
}

// Inverse of mostrar. Only the exact marker turns into Null; "" stays an empty text, which the
// blank score row in llocs_data depends on.
QVariant valorCas(const QString &t)
{
    return t == Null ? QVariant() : QVariant(t);
}

// Progress listener that only records. Starts and ends are counted rather than flagged, so that a
// second call to either would show, and the percentages keep their order of arrival.
class Registre : public ranking::ProgressoRanquing {
public:
    void inici() override { ++inicis; }
    void percentatge(int p) override { valors << p; }
    void fi() override { ++fins; }
    int inicis = 0, fins = 0;
    QVector<int> valors;
};

}  // namespace

class TstRankingEngine : public QObject {
    Q_OBJECT

private:
    // Stays empty until initTestCase fills it, so nouFitxer must not be called before that.
    std::unique_ptr<testsupport::TestEnv> m_env;
    int m_n = 0;
    // The counter goes up before use, giving c1.mdb, c2.mdb and so on. QtTest calls a test method
    // once per data row, so rows get separate files too and places left by one row cannot reach
    // the next.
    QString nouFitxer() { return m_env->path(QStringLiteral("c%1.mdb").arg(++m_n)); }

private slots:
    // QtTest runs this once before the first test method, which is why the tests use m_env without
    // checking it.
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        // Tie-break values follow the system's decimal separator; the tables below use a point.
        QLocale::setDefault(QLocale::c());
    }

    // ---- The shared sorts ------------------------------------------------------------------
    void ordenarVector_data()
    {
        // The bounds have a before and an after column because the sort writes them back: -1 and
        // -1 ask for the whole array and return as the real first and last index.
        QTest::addColumn<QVector<double>>("valors");
        QTest::addColumn<int>("primer");
        QTest::addColumn<int>("darrer");
        QTest::addColumn<QVector<double>>("esperat");
        QTest::addColumn<int>("primerDespres");
        QTest::addColumn<int>("darrerDespres");
        QTest::newRow("whole array, bounds filled in") << QVector<double>{3, 9, 1, 9} << -1 << -1
                                                      << QVector<double>{9, 9, 3, 1} << 0 << 3;
        QTest::newRow("one element") << QVector<double>{1, 5, 2} << 1 << 1 << QVector<double>{1, 5, 2} << 1 << 1;
        // Both bounds are inclusive: indexes 1 to 3 hold 2, 3, 4 and become 4, 3, 2. The 5 at the
        // end stays put although it is the largest value.
        QTest::newRow("inner range only") << QVector<double>{1, 2, 3, 4, 5} << 1 << 3
                                         << QVector<double>{1, 4, 3, 2, 5} << 1 << 3;
        // The last index is the size minus one, so an empty array comes back as 0 and -1, a range
        // with nothing in it.
        QTest::newRow("empty") << QVector<double>{} << -1 << -1 << QVector<double>{} << 0 << -1;
    }
    void ordenarVector()
    {
        QFETCH(QVector<double>, valors);
        QFETCH(int, primer);
        QFETCH(int, darrer);
        // Sorts in place, highest first, and takes the bounds as variables because it changes
        // them.
        ranking::OrdenarVector(valors, primer, darrer);
        QTEST(valors, "esperat");
        QTEST(primer, "primerDespres");
        QTEST(darrer, "darrerDespres");
    }

    void ordenarVectorDeTextos()
    {
        // Texts are ordered as texts, which agrees with their numeric order only because they are
        // zero-padded: "10.000" sorts above "09.500", but would fall below "9.500".
        QVector<QString> v{QStringLiteral("09.500"), QStringLiteral("10.000"), QStringLiteral("08.250"), QStringLiteral("09.500")};
        ranking::OrdenarVector(v);
        QCOMPARE(v, (QVector<QString>{QStringLiteral("10.000"), QStringLiteral("09.500"), QStringLiteral("09.500"),
                                      QStringLiteral("08.250")}));
    }

    void ordenarParellesOrdreDelsEmpats()
    {
        // Equal scores come out in the order the tie-breaks rely on: Pilota, Corda, Cinta, Aro, Masses, Mans.
        QVector<double> notes{9.5, 9.0, 9.5, 8.0, 9.0, 0};
        // The apparatus codes travel with their scores. The 9.5s belong to codes 1 and 3 and come
        // out as 3, 1; the 9.0s belong to 2 and 5 and come out as 5, 2. A stable sort would give
        // 1, 3, 2, 5 instead and put Aro rather than Cinta among the three best, which changes
        // all-around tie-breaks.
        QVector<int> aparells{1, 2, 3, 4, 5, 6};
        ranking::OrdenarParelles(notes, aparells);
        QCOMPARE(aparells, (QVector<int>{3, 1, 5, 2, 4, 6}));
        QCOMPARE(notes, (QVector<double>{9.5, 9.5, 9.0, 9.0, 8.0, 0}));
    }

    void textDesempatSeparadorDelSistema()
    {
        // The argument is in thousandths: 9350 is 9.350, written with three digits before the
        // separator and three after it. The fixed width lets these values be compared as text.
        QCOMPARE(ranking::textDesempat(9350), QStringLiteral("009.350"));
        // Changing the locale between two calls shows that the separator is looked up at the time
        // of the call and not kept from the first one.
        QLocale::setDefault(QLocale(QLocale::Catalan, QLocale::Spain));
        QCOMPARE(ranking::textDesempat(19100), QStringLiteral("019,100"));
        QLocale::setDefault(QLocale::c());
    }

    // ---- Places on one apparatus -------------------------------------------------------------
    void llocs_data()
    {
        // The lists run in parallel from bib 10 on. rangsAbans may be shorter than notes;
        // participants beyond its end get no place stored before the run.
        QTest::addColumn<QStringList>("notes");      // Corda of bibs 10, 11, ...
        QTest::addColumn<QStringList>("rangsAbans"); // RanCor stored before the run
        QTest::addColumn<bool>("desempat");
        QTest::addColumn<QStringList>("esperat");    // RanCor after the run
        const QStringList buit;
        // A place is one more than the number of better scores: two scores share 1, so the third
        // participant gets 3, not 2.
        QTest::newRow("equal scores share, next skips")
            << QStringList{"09.500", "09.500", "09.250"} << buit << false << QStringList{"1", "1", "3"};
        QTest::newRow("two runs of ties")
            << QStringList{"09.500", "09.500", "09.250", "09.250", "09.250"} << buit << false
            << QStringList{"1", "1", "3", "3", "3"};
        // Tie-breaks are on in this row, yet "00.000" and "0" still share place 2 behind 09.000.
        // They also show that zero is recognised by value, whatever its spelling.
        QTest::newRow("tie on zero is never broken")
            << QStringList{"00.000", "09.000", "0"} << buit << true << QStringList{"2", "1", "2"};
        // Three outcomes in one run: a Null place without a score is left as it is, the stale "2"
        // without a score becomes empty text, and the stale "5" with a score is replaced by 1.
        QTest::newRow("no score: Null stays Null, a stale place is emptied")
            << QStringList{Null, Null, "08.000"} << QStringList{Null, "2", "5"} << false
            << QStringList{Null, "", "1"};
        QTest::newRow("blank score is no score")
            << QStringList{"", "08.000"} << QStringList{"3", Null} << false << QStringList{"", "1"};
        // By value the order is 10, 9.75 and twice 9.5, giving 1, 2, 3, 3. Compared as text,
        // "9.75" would lead and "9.500" would beat "10.000".
        QTest::newRow("marks compare by value, not by text")
            << QStringList{"9.500", "10.000", "09.500", "9.75"} << buit << false << QStringList{"3", "1", "3", "2"};
    }
    void llocs()
    {
        QFETCH(QStringList, notes);
        QFETCH(QStringList, rangsAbans);
        QFETCH(bool, desempat);
        Fitxer f(nouFitxer());
        for (int i = 0; i < notes.size(); ++i) {
            Gimnasta g;
            g.dorsal = 10 + i;
            g.cognoms = QStringLiteral("G%1").arg(i);
            g.categoria = QStringLiteral("A");
            // Scores are given in the order Corda, Aro, Pilota, Masses, Cinta, Mans, so a list of
            // one sets Corda only.
            g.notes = {valorCas(notes[i])};
            f.afegir(g);
            // The old place is stored before the run, so the engine meets it as a leftover of an
            // earlier ranking.
            if (i < rangsAbans.size())
                f.db().execute(QStringLiteral("UPDATE gim SET RanCor = ? WHERE Dorsal = ?"), {valorCas(rangsAbans[i]), 10 + i});
        }
        // The arguments of opcions are ranking per category, breaking ties and, as an optional
        // third, treating the file as a query file.
        QVERIFY(ranking::classificar(f.db(), opcions(true, desempat)).ok);
        QStringList rangs;
        for (int i = 0; i < notes.size(); ++i)
            rangs << mostrar(f.valor(10 + i, QStringLiteral("RanCor")));
        QTEST(rangs, "esperat");
        // A shared zero place carries no tie-break value.
        for (int i = 0; i < notes.size(); ++i)
            if (notes[i].startsWith(QLatin1Char('0')) && notes[i].toDouble() == 0)
                QVERIFY(f.valor(10 + i, QStringLiteral("Desempat")).isNull());
    }

    // ---- Apparatus tie-break -----------------------------------------------------------------
    void desempatAparell_data()
    {
        QTest::addColumn<QStringList>("execucio");   // TOTALE of bibs 10, 11, ... ("<null>": no exercise)
        QTest::addColumn<QStringList>("dificultat"); // TOTALD
        QTest::addColumn<QStringList>("esperat");    // RanCin
        QTest::addColumn<QStringList>("desempat");   // Desempat
        // Bib 11 wins on execution with 8.300 and takes place 4. Bibs 10 and 12 are still equal at
        // 8.100, so difficulty decides: 4.500 takes place 5 and 4.200 place 6. Desempat shows the
        // value of the last stage that compared each gymnast, hence execution for bib 11 and
        // difficulty for the other two.
        QTest::newRow("execution, then difficulty for those still equal")
            << QStringList{"8.100", "8.300", "8.100"} << QStringList{"4.200", "3.900", "4.500"}
            << QStringList{"6", "4", "5"} << QStringList{"004.200", "008.300", "004.500"};
        // Bibs 10 and 11 go through both stages and remain equal, so they share 4 and the next
        // place is 6. Bib 12 was already separated by execution and keeps that value.
        QTest::newRow("equal on both stages share the place")
            << QStringList{"8.100", "8.100", "7.000"} << QStringList{"4.200", "4.200", "1.000"}
            << QStringList{"4", "4", "6"} << QStringList{"004.200", "004.200", "007.000"};
        QTest::newRow("equal execution, difficulty decides")
            << QStringList{"8.100", "8.100"} << QStringList{"4.200", "4.300"} << QStringList{"5", "4"}
            << QStringList{"004.200", "004.300"};
        // Bib 10 has no exercise stored at all. She is still ranked in the tied group, with an
        // execution of 000.000, instead of being left out.
        QTest::newRow("no exercise counts zero")
            << QStringList{Null, "7.500"} << QStringList{Null, "3.000"} << QStringList{"5", "4"}
            << QStringList{"000.000", "007.500"};
    }
    void desempatAparell()
    {
        QFETCH(QStringList, execucio);
        QFETCH(QStringList, dificultat);
        Fitxer f(nouFitxer());
        // Three better scores first, so the tied group shares place 4.
        const QStringList davant{"09.900", "09.800", "09.700"};
        // Four empty scores come before the fifth, so these gymnasts compete on Cinta only; that
        // is why RanCin is the column read below.
        for (int i = 0; i < davant.size(); ++i)
            f.afegir({100 + i, QStringLiteral("D%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QVariant(), QVariant(), QVariant(), davant[i]}, QVariant()});
        // Everyone in the group has the same 09.000 on Cinta, so only the exercises can separate
        // them.
        for (int i = 0; i < execucio.size(); ++i) {
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("09.000")}, QVariant()});
            // The Null marker means that no exercise is written, which is not the same as an
            // exercise with empty totals. Apparatus 5 is Cinta.
            if (execucio[i] != Null)
                f.exercici(10 + i, 5, execucio[i], dificultat[i], false, QStringLiteral("A"));
        }
        QVERIFY(ranking::classificar(f.db(), opcions(true, true)).ok);
        QStringList rangs, valors;
        for (int i = 0; i < execucio.size(); ++i) {
            rangs << f.text(10 + i, QStringLiteral("RanCin"));
            valors << f.text(10 + i, QStringLiteral("Desempat"));
        }
        QTEST(rangs, "esperat");
        QTEST(valors, "desempat");
        // A gymnast outside the tie keeps her place and gets no tie-break value.
        QCOMPARE(f.text(100, QStringLiteral("RanCin")), QStringLiteral("1"));
        QVERIFY(f.valor(100, QStringLiteral("Desempat")).isNull());
    }

    // The apparatus tie-break over the bib and apparatus index of Rot that lost a tied gymnast's
    // exercise after the open, or led its entry to another gymnast's: the execution and difficulty totals are the exercises'
    // own, and the places those of the sound file.
    void desempatAparellOverADamagedExerciseIndex_data()
    {
        // The index to damage, under the name SQLite gives to one it makes itself for a unique or
        // primary key constraint. The second column is a condition on Rot naming the row to which
        // the entry is led.
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("a");  // empty: the entry is lost
        QTest::newRow("bib and apparatus index, entry lost") << "sqlite_autoindex_Rot_1" << QString();
        QTest::newRow("bib and apparatus index, led to another's") << "sqlite_autoindex_Rot_1" << "Num = 12";
    }
    // Uses the same three exercises as the first row of desempatAparell_data, so the expected
    // places and values are those of an undamaged file.
    void desempatAparellOverADamagedExerciseIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, a);
        Fitxer f(nouFitxer());
        const QStringList davant{"09.900", "09.800", "09.700"};
        for (int i = 0; i < davant.size(); ++i)
            f.afegir({100 + i, QStringLiteral("D%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QVariant(), QVariant(), QVariant(), davant[i]}, QVariant()});
        const QStringList e{"8.100", "8.300", "8.100"}, d{"4.200", "3.900", "4.500"};
        for (int i = 0; i < 3; ++i) {
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("09.000")}, QVariant()});
            f.exercici(10 + i, 5, e[i], d[i], false, QStringLiteral("A"));
        }
        // Bib 11 is the one to damage because she should win the tie. A lookup that trusted the
        // index could find no exercise for her, which counts as zero and puts her last, or could
        // give her bib 12's 8.100 and 4.500. The damage comes after the rows are written and
        // before the ranking.
        if (a.isEmpty())
            testsupport::treureEntradesIndex(f.path(), index, QStringLiteral("Num = 11"));
        else
            testsupport::desviarEntradesIndex(f.path(), index, QStringLiteral("Num = 11"), a);
        QVERIFY(ranking::classificar(f.db(), opcions(true, true)).ok);
        QStringList rangs, valors;
        for (int i = 0; i < 3; ++i) {
            rangs << f.text(10 + i, QStringLiteral("RanCin"));
            valors << f.text(10 + i, QStringLiteral("Desempat"));
        }
        QCOMPARE(rangs, (QStringList{"6", "4", "5"}));
        QCOMPARE(valors, (QStringList{"004.200", "008.300", "004.500"}));
    }

    // ---- All-around tie-break ----------------------------------------------------------------
    void desempatTotal_data()
    {
        // Each participant: six scores "Corda,Aro,Pilota,Masses,Cinta,Mans" (empty = none), then
        // "|" and its exercises "aparell:E:D;..." (none at all in the file when every list is empty).
        QTest::addColumn<QStringList>("participants");
        // In a query file the all-around tie-break stops after its first stage.
        QTest::addColumn<bool>("consulta");
        QTest::addColumn<QStringList>("esperat");  // RanTot
        QTest::addColumn<QStringList>("desempat");
        // The two best scores give 19.100 against 18.950. All three scores add up to 28.100 for
        // both, so a sum of three could not have separated them.
        QTest::newRow("stage 1: two best scores")
            << QStringList{"9.600,9.500,9.000,,,|", "9.500,9.450,9.150,,,|"} << false << QStringList{"1", "2"}
            << QStringList{"019.100", "018.950"};
        // Both have 19.000 from their two best scores, so execution is added up over the three
        // best apparatus: 8.0 + 8.0 + 8.0 = 24.000 against 24.100.
        QTest::newRow("stage 2: execution on the three best apparatus")
            << QStringList{"9.500,9.500,9.000,,,|1:8.000:4.000;2:8.000:4.000;3:8.000:4.000",
                           "9.500,9.500,9.000,,,|1:8.000:4.000;2:8.000:4.000;3:8.100:4.000"}
            << false << QStringList{"2", "1"} << QStringList{"024.000", "024.100"};
        // The two best scores and the execution of 24.000 are equal, so difficulty is added up on
        // the same apparatus: 12.000 against 12.100.
        QTest::newRow("stage 4: difficulty when execution is equal")
            << QStringList{"9.500,9.500,9.000,,,|1:8.000:4.000;2:8.000:4.000;3:8.000:4.000",
                           "9.500,9.500,9.000,,,|1:8.000:4.000;2:8.000:4.100;3:8.000:4.000"}
            << false << QStringList{"2", "1"} << QStringList{"012.000", "012.100"};
        // Aro and Cinta are level at 9.000 for the third of the best apparatus. With Cinta the
        // first participant has 8 + 8 + 8 = 24.000 and loses to 24.500; with Aro she would have
        // 25.000 and win.
        QTest::newRow("best apparatus among equal scores follow the shared sort")
            // Best three of both: Pilota, Corda, Cinta. The first has a high execution on Aro,
            // which must not count.
            << QStringList{"9.500,9.000,9.500,8.000,9.000,|1:8.000:0;3:8.000:0;5:8.000:0;2:9.000:0",
                           "9.500,9.000,9.500,8.000,9.000,|1:8.000:0;3:8.000:0;5:8.500:0"}
            << false << QStringList{"2", "1"} << QStringList{"024.000", "024.500"};
        // The two best scores give 19.500, 18.000, 18.000 and 19.600, which settles places 2 and 1
        // and leaves the middle two sharing 3. Only those two go on, and their three best scores,
        // 27.000 and 26.900, give 3 and 4. The participants already placed keep their first-stage
        // values.
        QTest::newRow("four tied: stage 1 parts two, later stages only the rest")
            << QStringList{"9.800,9.700,8.000,,,|", "9.000,9.000,9.000,,,|", "9.000,9.000,8.900,,,|",
                           "9.900,9.700,5.000,,,|"}
            << false << QStringList{"2", "3", "4", "1"} << QStringList{"019.500", "027.000", "026.900", "019.600"};
        // Both have 18.500 from two scores. With no exercises to compare, the third score joins
        // the sum: 26.500 against 27.000.
        QTest::newRow("no exercises in the file: sum of the three best scores")
            << QStringList{"9.500,9.000,8.000,,,|", "9.500,9.000,8.500,,,|"} << false << QStringList{"2", "1"}
            << QStringList{"026.500", "027.000"};
        // Same scores as the row above, but as a query file: the comparison ends at 18.500 for
        // both and they share place 1.
        QTest::newRow("query file: only the first stage")
            << QStringList{"9.500,9.000,8.000,,,|", "9.500,9.000,8.500,,,|"} << true << QStringList{"1", "1"}
            << QStringList{"018.500", "018.500"};
    }
    void desempatTotal()
    {
        QFETCH(QStringList, participants);
        QFETCH(bool, consulta);
        Fitxer f(nouFitxer());
        for (int i = 0; i < participants.size(); ++i) {
            // A row must contain the bar even when it lists no exercises, since the second part is
            // read without a check.
            const QStringList parts = participants[i].split(QLatin1Char('|'));
            Gimnasta g;
            g.dorsal = 10 + i;
            g.cognoms = QStringLiteral("G%1").arg(i);
            g.categoria = QStringLiteral("A");
            // Splitting keeps empty pieces, so a score's position in the list still tells its
            // apparatus: "9.600,9.500,9.000,,," yields six entries, the last three Null.
            for (const QString &n : parts[0].split(QLatin1Char(',')))
                g.notes << (n.isEmpty() ? QVariant() : QVariant(n));
            // Everyone gets the same stored total, whatever the scores add up to. This forces the
            // all-around tie and shows that the engine ranks by the stored Total and not by a sum
            // of its own.
            g.total = QStringLiteral(" 40.000");
            f.afegir(g);
            // Splitting an empty text would still yield one empty piece, and reading its second
            // and third fields would run past the end.
            if (!parts[1].isEmpty())
                for (const QString &e : parts[1].split(QLatin1Char(';'))) {
                    const QStringList x = e.split(QLatin1Char(':'));
                    f.exercici(10 + i, x[0].toInt(), x[1], x[2], false, QStringLiteral("A"));
                }
        }
        QVERIFY(ranking::classificar(f.db(), opcions(true, true, consulta)).ok);
        QStringList rangs, valors;
        for (int i = 0; i < participants.size(); ++i) {
            rangs << f.text(10 + i, QStringLiteral("RanTot"));
            valors << f.text(10 + i, QStringLiteral("Desempat"));
        }
        QTEST(rangs, "esperat");
        QTEST(valors, "desempat");
    }

    // On Corda bib 11 wins the tie by execution, 7.500 against 7.000. On the all-around bib 10
    // wins by the two best scores, 9.0 + 8.5 = 17.500 against 17.000. The all-around is ranked
    // last, so its values replace those from Corda in the one Desempat column, while both places
    // in RanCor stand.
    void desempatTotalTeLaDarreraParaula()
    {
        // Tied on Corda and on the all-around: Desempat keeps the all-around value.
        Fitxer f(nouFitxer());
        for (int i = 0; i < 2; ++i)
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QStringLiteral("09.000"), i ? QStringLiteral("08.000") : QStringLiteral("08.500")},
                      QStringLiteral(" 17.000")});
        f.exercici(10, 1, QStringLiteral("7.000"), QStringLiteral("2.000"), false, QStringLiteral("A"));
        f.exercici(11, 1, QStringLiteral("7.500"), QStringLiteral("2.000"), false, QStringLiteral("A"));
        QVERIFY(ranking::classificar(f.db(), opcions(true, true)).ok);
        QCOMPARE(f.text(11, QStringLiteral("RanCor")), QStringLiteral("1"));
        QCOMPARE(f.text(10, QStringLiteral("RanCor")), QStringLiteral("2"));
        QCOMPARE(f.text(10, QStringLiteral("RanTot")), QStringLiteral("1"));
        QCOMPARE(f.text(10, QStringLiteral("Desempat")), QStringLiteral("017.500"));
        QCOMPARE(f.text(11, QStringLiteral("Desempat")), QStringLiteral("017.000"));
    }

    // ---- Who is ranked with whom -------------------------------------------------------------
    void categoriesIGrupsApart()
    {
        Fitxer f(nouFitxer());
        // The apostrophe would end a quoted SQL text early if the category name were pasted into a
        // statement.
        const QString apostrof = QStringLiteral("Aleví d'Or");
        f.afegir({10, QStringLiteral("A1"), apostrof, QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        f.afegir({11, QStringLiteral("A2"), apostrof, QStringLiteral("Club"), false, {QStringLiteral("08.000")}, QVariant()});
        f.afegir({12, QStringLiteral("B1"), QStringLiteral("Benjamí"), QStringLiteral("Club"), false, {QStringLiteral("08.500")}, QVariant()});
        // A group in the same category with the best score, and one whose category is spelled in
        // another case (the file compares names without case).
        f.afegir({13, QStringLiteral("C1"), apostrof, QStringLiteral("Club"), true, {QStringLiteral("09.900")}, QVariant()});
        // The accented capital matters as well: SQLite's own case folding covers ASCII letters
        // only, so Í and í match only through a wider comparison.
        f.afegir({14, QStringLiteral("C2"), QStringLiteral("ALEVÍ D'OR"), QStringLiteral("Club"), true, {QStringLiteral("09.950")}, QVariant()});
        // No category: ranked nowhere per category, and its stale places are cleared.
        f.afegir({15, QStringLiteral("N1"), QVariant(), QStringLiteral("Club"), false, {QStringLiteral("09.990")}, QVariant()});
        // These places must end as Null, unlike those of a participant who has a category but no
        // score, which end as empty text.
        f.db().execute(QStringLiteral("UPDATE gim SET RanCor = '7', RanTot = '3' WHERE Dorsal = 15"));

        QVERIFY(ranking::classificar(f.db(), opcions(true, false)).ok);
        // Reads bibs 10 to 15 in that order; used after both runs, so the second list shows how
        // the same participants move.
        auto rangs = [&]() {
            QStringList r;
            for (int d = 10; d <= 15; ++d)
                r << mostrar(f.valor(d, QStringLiteral("RanCor")));
            return r;
        };
        // Bibs 13 and 14 are groups and take 2 and 1 between themselves. Their higher scores do
        // not push bib 10, an individual in the same category, from first place.
        QCOMPARE(rangs(), (QStringList{"1", "2", "1", "2", "1", Null}));
        QVERIFY(f.valor(15, QStringLiteral("RanTot")).isNull());

        // Over the whole competition: categories mix, individuals and groups still apart.
        const ranking::ResultatRanquing totaCompeticio = ranking::classificar(f.db(), opcions(false, false));
        QVERIFY(totaCompeticio.ok);
        // Individuals rank 9.990, 9.000, 8.500, 8.000, so bibs 15, 10, 12 and 11 take 1 to 4; bib
        // 15 now counts despite having no category. The groups stay at 2 and 1.
        QCOMPARE(rangs(), (QStringList{"2", "4", "3", "2", "1", "1"}));
        QCOMPARE(totaCompeticio.estat.categoria.value_or(QString()), ranking::marcadorTotaCompeticio());
    }

    void consultaEmpatAparellCompartit()
    {
        // A query file: apparatus ties are shared even with tie-breaks on.
        Fitxer f(nouFitxer(), plantillaConsulta());
        // The insert names no bib, so the results are read back by surname: X, Y and Z are rows 0,
        // 1 and 2.
        f.db().execute(QStringLiteral("INSERT INTO gim (Cognoms, Categoria, Conjunt, Corda, Total) VALUES "
                                      "('X', 'A', 0, ' 9.500', ' 30.000'), ('Y', 'A', 0, ' 9.500', '  9.000'), "
                                      "('Z', 'A', 0, '10.000', ' 30.000')"));
        QVERIFY(ranking::classificar(f.db(), opcions(true, true, true)).ok);
        const auto files = f.db().rows(QStringLiteral("SELECT Cognoms, RanCor, RanTot FROM gim ORDER BY Cognoms"));
        QCOMPARE(files.size(), 3);
        QCOMPARE(files[0][1].toString(), QStringLiteral("2"));
        QCOMPARE(files[1][1].toString(), QStringLiteral("2"));
        QCOMPARE(files[2][1].toString(), QStringLiteral("1"));
        // The all-around tie reaches the first stage (both have only Corda: 9.500 vs 10.000).
        QCOMPARE(files[0][2].toString(), QStringLiteral("2"));
        // X and Z tie at 30.000, and Z goes first with 10.000 against 9.500. Y, with a total of
        // 9.000, is third and takes no part in the tie.
        QCOMPARE(files[2][2].toString(), QStringLiteral("1"));
        QCOMPARE(files[1][2].toString(), QStringLiteral("3"));
    }

    // ---- Whole runs on a generated competition -------------------------------------------------
    void segonaPassadaNoEscriuRes_data()
    {
        QTest::addColumn<bool>("perCategoria");
        QTest::addColumn<bool>("desempat");
        QTest::newRow("per category, tie-breaks") << true << true;
        QTest::newRow("whole competition, tie-breaks") << false << true;
        QTest::newRow("per category, no tie-breaks") << true << false;
    }
    // Ranks a larger competition three times: the first run must write, the second must write
    // nothing, and the third, after one changed mark, must write just what differs.
    void segonaPassadaNoEscriuRes()
    {
        QFETCH(bool, perCategoria);
        QFETCH(bool, desempat);
        const QString path = nouFitxer();
        testsupport::FixtureSpec spec;
        spec.individuals = 240;
        spec.groups = 30;
        spec.categories = 4;
        spec.apparatusPerIndividual = 6;
        spec.markedShare = 0.9;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("CREATE TABLE canvis_log (n INTEGER)"));
        // The trigger fires for each updated row even if the new value equals the old one. It
        // therefore catches needless updates that the engine's own count of written values might
        // not include.
        db.execute(QStringLiteral("CREATE TRIGGER l1 AFTER UPDATE ON gim BEGIN INSERT INTO canvis_log VALUES (1); END"));
        const ranking::Opcions o = opcions(perCategoria, desempat);

        const auto primera = ranking::classificar(db, o);
        QVERIFY(primera.ok);
        // Without writes in the first run, the zero expected of the second would prove nothing.
        QVERIFY(primera.valorsEscrits > 0);
        QVERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM canvis_log")).toInt() > 0);
        // Empties the log so that the next count belongs to the second run alone.
        db.execute(QStringLiteral("DELETE FROM canvis_log"));

        const auto segona = ranking::classificar(db, o);
        QVERIFY(segona.ok);
        QCOMPARE(segona.valorsEscrits, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM canvis_log")).toInt(), 0);

        // Places agree with the scores: a better score never has a worse place, and only equal
        // scores share a place; without tie-breaks they are the standard competition ranking.
        const QString particio = perCategoria ? QStringLiteral("Conjunt, Categoria") : QStringLiteral("Conjunt");
        for (const char *c : {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total"}) {
            const QString nota = QString::fromLatin1(c);
            // Derives the place column from the score column: Corda gives RanCor, Total gives
            // RanTot.
            const QString rang = nota == QLatin1String("Total") ? QStringLiteral("RanTot")
                                                                : QStringLiteral("Ran") + nota.left(3);
            // Counts pairs in which a has the better score but not the smaller place; >= also
            // catches unequal scores sharing a place. Scores and places are stored as text, hence
            // the casts, since as text "10" comes before "9". A row joined with itself drops out
            // because its score is not greater than itself.
            const QString pitjor = QStringLiteral(
                "SELECT count(*) FROM gim a JOIN gim b ON a.Conjunt = b.Conjunt %1 "
                "WHERE a.%2 IS NOT NULL AND b.%2 IS NOT NULL AND CAST(a.%2 AS REAL) > CAST(b.%2 AS REAL) "
                "AND CAST(a.%3 AS INTEGER) >= CAST(b.%3 AS INTEGER)")
                .arg(perCategoria ? QStringLiteral("AND a.Categoria = b.Categoria") : QString(), nota, rang);
            QCOMPARE(db.scalar(pitjor).toInt(), 0);
            // The reverse check: pairs with the same place but different scores. Where b has no
            // score the comparison gives Null and the pair is not counted.
            const QString compartit = QStringLiteral(
                "SELECT count(*) FROM gim a JOIN gim b ON a.Conjunt = b.Conjunt %1 AND a.Dorsal <> b.Dorsal "
                "WHERE a.%2 IS NOT NULL AND a.%3 = b.%3 AND CAST(a.%2 AS REAL) <> CAST(b.%2 AS REAL)")
                .arg(perCategoria ? QStringLiteral("AND a.Categoria = b.Categoria") : QString(), nota, rang);
            QCOMPARE(db.scalar(compartit).toInt(), 0);
            // Without a score, a place may be Null or empty. A Null place makes the comparison
            // Null, so only a real leftover place is counted.
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gim WHERE %1 IS NULL AND %2 <> ''").arg(nota, rang)).toInt(), 0);
            if (!desempat) {
                // RANK() numbers ties 1, 1, 3, as the engine does. This holds only without
                // tie-breaks, which would split the shared places.
                const QString estandard = QStringLiteral(
                    "SELECT count(*) FROM (SELECT %3, RANK() OVER (PARTITION BY %1 ORDER BY CAST(%2 AS REAL) DESC) AS r "
                    "FROM gim WHERE %2 IS NOT NULL) WHERE CAST(%3 AS INTEGER) <> r")
                    .arg(particio, nota, rang);
                QCOMPARE(db.scalar(estandard).toInt(), 0);
            }
        }

        // One changed mark rewrites exactly the values it moves.
        const QString instantania = QStringLiteral(
            "SELECT RanCor, RanAro, RanPil, RanMas, RanCin, RanMan, RanTot, Desempat FROM gim ORDER BY Dorsal");
        const QList<QVariantList> abans = db.rows(instantania);
        db.execute(QStringLiteral("UPDATE gim SET Corda = '09.999' WHERE Dorsal = 10"));
        const auto tercera = ranking::classificar(db, o);
        QVERIFY(tercera.ok);
        const QList<QVariantList> despres = db.rows(instantania);
        int diferents = 0;
        // Counts cells and not rows, because valorsEscrits counts single values: one participant
        // whose place and Desempat both change adds two.
        for (int i = 0; i < abans.size(); ++i)
            for (int c = 0; c < abans[i].size(); ++c)
                diferents += abans[i][c] != despres[i][c] ? 1 : 0;
        QVERIFY(diferents > 0);
        QCOMPARE(tercera.valorsEscrits, diferents);
    }

    void progresIEstat()
    {
        const QString path = nouFitxer();
        testsupport::FixtureSpec spec;
        spec.individuals = 40;
        spec.categories = 2;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        Registre r;
        const ranking::ResultatRanquing resultat = ranking::classificar(db, opcions(true, false), &r);
        QVERIFY(resultat.ok);
        QCOMPARE(r.inicis, 1);
        QCOMPARE(r.fins, 1);
        // Must come before the call to last(), which needs at least one element.
        QVERIFY(!r.valors.isEmpty());
        QCOMPARE(r.valors.last(), 100);
        // Greater or smaller simply means different: two equal reports in a row fail, while a
        // percentage that goes down is accepted.
        for (int i = 1; i < r.valors.size(); ++i)
            QVERIFY(r.valors[i] > r.valors[i - 1] || r.valors[i] < r.valors[i - 1]);  // only changes reported
        for (int p : std::as_const(r.valors))
            QVERIFY(p >= 0 && p <= 100);
        // The run ended on its last step, the all-around.
        QCOMPARE(resultat.estat.pas.value_or(0), 7);
        // The step is counted from 1 here: six apparatus, then the all-around as 7. The step list
        // given to reclassificarCategoria starts at 0, which is Corda.
        QCOMPARE(resultat.estat.columnaRang.value_or(QString()), QStringLiteral("RanTot"));
    }

    // ---- One category after one exercise, and the tie-breaks on their own ----------------------
    void reclassificarUnaCategoria()
    {
        Fitxer f(nouFitxer());
        f.afegir({10, QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        f.afegir({11, QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.500")}, QVariant()});
        f.afegir({12, QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        f.afegir({13, QStringLiteral("N"), QVariant(), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        // The same place for everyone, one that no ranking of four participants can give, so an
        // untouched row is easy to tell from a rewritten one.
        f.db().execute(QStringLiteral("UPDATE gim SET RanCor = '9'"));
        const ranking::Opcions o = opcions(true, false);
        // Ranks the individuals of one category on Corda only. The lower-case "a" must find the
        // participants stored under "A".
        QVERIFY(ranking::reclassificarCategoria(f.db(), o, false, QStringLiteral("a"), {0}).ok);
        QCOMPARE(f.text(10, QStringLiteral("RanCor")), QStringLiteral("2"));
        QCOMPARE(f.text(11, QStringLiteral("RanCor")), QStringLiteral("1"));
        QCOMPARE(f.text(12, QStringLiteral("RanCor")), QStringLiteral("9"));  // another category: untouched
        QVERIFY(f.valor(10, QStringLiteral("RanTot")).isNull());                 // another step: untouched
        // A Null category selects the participants without one. They are not ranked; their place
        // is cleared to Null.
        QVERIFY(ranking::reclassificarCategoria(f.db(), o, false, QVariant(), {0}).ok);
        QVERIFY(f.valor(13, QStringLiteral("RanCor")).isNull());
    }

    // One category re-ranked over a category index of gim that lost a member's entry after the open,
    // or led it to a participant of another category: every member of the category gets her place
    // and nobody else's is written.
    void reclassificarOverADamagedCategoryIndex_data()
    {
        QTest::addColumn<QString>("a");
        QTest::newRow("entry lost") << QString();
        QTest::newRow("entry led to another category's") << QStringLiteral("Dorsal = 12");
    }
    // Two outcomes are accepted: the right places, or a failure that has written nothing.
    void reclassificarOverADamagedCategoryIndex()
    {
        QFETCH(QString, a);
        Fitxer f(nouFitxer());
        f.afegir({10, QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.500")}, QVariant()});
        f.afegir({11, QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        f.afegir({12, QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("Club"), false, {QStringLiteral("09.800")}, QVariant()});
        f.db().execute(QStringLiteral("UPDATE gim SET RanCor = '9'"));
        // Bib 10 leads category A, so a lost entry would leave her at 9 and give bib 11 first
        // place. An entry led to bib 12 would bring in a participant of category B.
        if (a.isEmpty())
            testsupport::treureEntradesIndex(f.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 10"));
        else
            testsupport::desviarEntradesIndex(f.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 10"), a);
        const ranking::ResultatRanquing r = ranking::reclassificarCategoria(f.db(), opcions(true, false), false, QStringLiteral("A"), {0});
        // A refused run must carry this error number and leave all three old places, so a
        // half-written category fails the test.
        if (!r.ok) {
            QCOMPARE(r.numeroError, 3049);
            QCOMPARE(f.db().rows(QStringLiteral("select RanCor from gim not indexed order by Dorsal")),
                     (QList<QVariantList>{{"9"}, {"9"}, {"9"}}));
            return;
        }
        // "not indexed" makes SQLite read the table itself, so the check does not depend on the
        // damaged index.
        QCOMPARE(f.db().rows(QStringLiteral("select Dorsal, RanCor from gim not indexed order by Dorsal")),
                 (QList<QVariantList>{{10, "1"}, {11, "2"}, {12, "9"}}));
    }

    void desempatSol()
    {
        Fitxer f(nouFitxer());
        for (int i = 0; i < 3; ++i)
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QStringLiteral("09.000")}, QVariant()});
        // A group with the same category and the same Aro score as the tied individuals. It must
        // not be drawn into their tie, so its place stays Null.
        f.afegir({13, QStringLiteral("Other kind"), QStringLiteral("A"), QStringLiteral("Club"), true,
                  {QVariant(), QStringLiteral("09.000")}, QVariant()});
        f.exercici(10, 2, QStringLiteral("8.000"), QStringLiteral("1.000"));
        f.exercici(11, 2, QStringLiteral("8.500"), QStringLiteral("1.000"));
        f.exercici(12, 2, QStringLiteral("8.000"), QStringLiteral("2.000"));
        // The tie is described by hand: individuals of category A, the Aro column, the shared
        // score and the shared place, 3. No full ranking comes first, so the new places are
        // counted from that 3.
        const ranking::Empat empat{false, QStringLiteral("A"), QStringLiteral("Aro"), QStringLiteral("09.000"), 3};
        QVERIFY(ranking::desempatAparell(f.db(), opcions(true, true), empat).ok);
        // Execution 8.500 takes place 3. The other two are equal at 8.000, so difficulty gives 4
        // to bib 12 with 2.000 and 5 to bib 10 with 1.000.
        QCOMPARE(f.text(11, QStringLiteral("RanAro")), QStringLiteral("3"));
        QCOMPARE(f.text(12, QStringLiteral("RanAro")), QStringLiteral("4"));
        QCOMPARE(f.text(10, QStringLiteral("RanAro")), QStringLiteral("5"));
        QVERIFY(f.valor(13, QStringLiteral("RanAro")).isNull());
    }
};

// The class uses Q_OBJECT and is defined in a .cpp, so the .moc file has to be included here,
// after the full class definition.
TORVEL_TEST_CLASS(TstRankingEngine)
#include "tst_ranking_engine.moc"
