// The rules of the marks strip as pure functions: exercise totals, the normalisation of each kind of
// box, the keys a box takes, where Enter goes, which boxes a judges panel opens, the all-around and
// the error log's file name and line.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/testmain.h"
#include "common/errorlog.h"
#include "common/paths.h"
#include "scoring/allaround.h"
#include "scoring/boxrules.h"
#include "scoring/layout.h"
#include "scoring/totals.h"
#include "support/testenv.h"

using namespace scoring;

// Makes Caixa usable as a column type in enterOrder_data() and as a QFETCH type in enterOrder().
// The macro specialises a Qt template, so it has to stay outside every namespace and name the type
// in full.
Q_DECLARE_METATYPE(scoring::Caixa)

namespace {

// Empty parts are kept, so the position of a text is also its box index:
// "||08.100|08.300|07.900|08.000" gives six texts, with the first mark at index 2. Dropping empty
// parts would move marks into other boxes.
QStringList split(const QString &s)
{
    // "a|b||d" -> four texts; "-" stands for an empty text when the field is alone
    QStringList out = s.split(QLatin1Char('|'));
    // The loop takes references because the texts are cleared in place; with copies the "-" would
    // reach the totals as a mark.
    for (QString &t : out)
        if (t == QLatin1String("-"))
            t.clear();
    return out;
}

// The limits come as plain marks and are stored in thousandths: 10.0 becomes 10000 and 8.0 becomes
// 8000. Options not set here keep the defaults of OpcionsTotals.
OpcionsTotals opcions(double maxD, double maxE, bool deduccio)
{
    OpcionsTotals o;
    // Rounding instead of truncating matters, since a decimal limit times 1000 can land just below
    // the whole number in floating point.
    o.notaMaximaD = qRound64(maxD * 1000);
    o.notaMaximaE = qRound64(maxE * 1000);
    o.notaEDeduccio = deduccio;
    return o;
}

}  // namespace

// Most tests here come in pairs: a slot ending in _data fills a table, and QtTest runs the slot of
// the same name once per row. QFETCH finds a column by its name and type, so a column renamed or
// retyped in one slot has to change in the other too. The expected texts are exact, including
// padding, trailing zeros and leading spaces.
class TstScoringRules : public QObject {
    Q_OBJECT

private:
    // Shared by the whole run: no slot resets it, so it lives until the test object is destroyed.
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    // QtTest calls this slot once before the other tests, so the environment exists by the time
    // they run.
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    // ---- Totals ------------------------------------------------------------------------------

    void totals_data()
    {
        QTest::addColumn<QString>("d");      // D1|D2|D3|D4
        // The first two positions are averaged as artistry (TOTALA) and the last four as execution
        // (TOTALE), so a row's leading "||" means no artistry marks.
        QTest::addColumn<QString>("e");      // E1..E6
        QTest::addColumn<QString>("pen");    // three penalties
        // Limit on the sum of both D pairs, where 0 means no limit. It does not act on each pair
        // by itself.
        QTest::addColumn<double>("maxD");
        // In deduction mode this is the mark from which the execution mean is subtracted.
        QTest::addColumn<double>("maxE");
        QTest::addColumn<bool>("deduccio");
        // An empty position means that the total has no value, which differs from "0". Only the
        // final total is padded to two whole digits, so the same value reads 7.540 as TOTALD and
        // 07.540 as TOTAL.
        QTest::addColumn<QString>("expected");  // TOTALD1|TOTALD2|TOTALD|TOTALA|TOTALE|PANAL|TOTAL

        // The pair means are 3.425 and 4.125. Each is cut, not rounded, to 3.42 and 4.12 before
        // they are added, so the D total is 7.540 and not 7.550.
        QTest::newRow("two pairs cut to two decimals") << "03.450|03.400|04.100|04.150" << "|||||" << "||" << 0.0 << 10.0
                                                       << false << "3.42|4.12|7.540||||07.540";
        // With a single pair the D total comes from the uncut mean: TOTALD1 shows 3.42 while
        // TOTALD is 3.425. Building the total from the displayed pair text would lose the last
        // digit.
        QTest::newRow("one pair keeps three decimals") << "03.450|03.400||" << "|||||" << "||" << 0.0 << 10.0 << false
                                                       << "3.42||3.425||||03.425";
        // A pair with one filled box takes that mark as its mean; the empty box is not averaged in
        // as a zero.
        QTest::newRow("only D box 2") << "|04.200||" << "|||||" << "||" << 0.0 << 10.0 << false << "4.20||4.200||||04.200";
        QTest::newRow("only the second pair") << "||02.000|02.500" << "|||||" << "||" << 0.0 << 10.0 << false
                                              << "|2.25|2.250||||02.250";
        // Each pair gives 5.17, and the sum of 10.34 is brought down to the limit of 10. The pair
        // totals stay as they were.
        QTest::newRow("cap") << "05.170|05.170|05.170|05.170" << "|||||" << "||" << 10.0 << 10.0 << false
                             << "5.17|5.17|10.000||||10.000";
        QTest::newRow("no cap when 0") << "05.170|05.170|05.170|05.170" << "|||||" << "||" << 0.0 << 10.0 << false
                                       << "5.17|5.17|10.340||||10.340";
        // 7.900 and 8.300 are dropped, and the mean of 8.000 and 8.100 is 8.050. With three marks,
        // as in the next row, nothing is dropped: 24.3 / 3 = 8.100.
        QTest::newRow("execution four marks drop lowest and highest")
            << "05.000|||" << "||08.100|08.300|07.900|08.000" << "||" << 0.0 << 10.0 << false
            << "5.00||5.000||8.050||13.050";
        QTest::newRow("execution three marks averaged") << "05.000|||" << "||08.100|08.300|07.900|" << "||" << 0.0
                                                        << 10.0 << false << "5.00||5.000||8.100||13.100";
        // A typed 0 is a mark and an empty box is not: (8 + 0) / 2 = 4. Testing the value instead
        // of the text would give 8.
        QTest::newRow("a zero execution mark counts") << "05.000|||" << "||08.000|0||" << "||" << 0.0 << 10.0 << false
                                                      << "5.00||5.000||4.000||09.000";
        // The mean is 8.0015, which goes up to 8.002. This differs from the D pairs, whose means
        // are cut.
        QTest::newRow("artistry mean and half away from zero") << "05.000|||" << "08.001|08.002||||" << "||" << 0.0
                                                               << 10.0 << false << "5.00||5.000|8.002|||13.002";
        // The means are taken from the deductions and then subtracted from the base: artistry 10 -
        // 1.3 = 8.700, execution 10 - 1.5 = 8.500, and the final is 5 + 8.7 + 8.5 = 22.200.
        QTest::newRow("deduction mode") << "05.000|||" << "01.200|01.400|01.500|01.500||" << "||" << 0.0 << 10.0
                                        << true << "5.00||5.000|8.700|8.500||22.200";
        QTest::newRow("deduction mode with another execution base")
            << "05.000|||" << "||02.000|||" << "||" << 0.0 << 8.0 << true << "5.00||5.000||6.000||11.000";
        // 10 - 12 is held at 0, so the artistry total adds nothing instead of eating into the D
        // total.
        QTest::newRow("deductions beyond the base give no negative total")
            << "05.000|||" << "12.000|||||" << "||" << 0.0 << 10.0 << true << "5.00||5.000|0|||05.000";
        // The penalties add up to 0.425, which is rounded to 0.43 first and subtracted afterwards:
        // 13 - 0.43 = 12.570. Subtracting the unrounded sum would give 12.575.
        QTest::newRow("penalties two decimals and subtracted") << "05.000|||" << "||08.000|||" << "0.30|0.125|"
                                                               << 0.0 << 10.0 << false << "5.00||5.000||8.000|0.43|12.570";
        // 0.10 - 0.40 is below zero, so the final becomes the bare text "0", without decimals or
        // padding.
        QTest::newRow("negative final is 0") << "00.100|||" << "|||||" << "0.40||" << 0.0 << 10.0 << false
                                             << "0.10||0.100|||0.40|0";
        // This row and the next keep zero and absent apart: a D total of 0 still gives a final,
        // while an empty D total leaves the final empty even though the artistry total is 8.000.
        QTest::newRow("zero D total") << "0|0||" << "|||||" << "||" << 0.0 << 10.0 << false << "0||0||||0";
        QTest::newRow("no D total: no final") << "|||" << "08.000|||||" << "||" << 0.0 << 10.0 << false
                                              << "|||8.000|||";
        QTest::newRow("final of 5 keeps two digits") << "05.000|||" << "|||||" << "||" << 0.0 << 10.0 << false
                                                     << "5.00||5.000||||05.000";
    }

    void totals()
    {
        QFETCH(QString, d);
        QFETCH(QString, e);
        QFETCH(QString, pen);
        QFETCH(double, maxD);
        QFETCH(double, maxE);
        QFETCH(bool, deduccio);
        QFETCH(QString, expected);
        Caselles c;
        // Each list may be shorter than the array it fills: value() returns an empty text past the
        // end, where at() would assert.
        const QStringList ds = split(d), es = split(e), ps = split(pen);
        for (int i = 0; i < 4; ++i)
            c.D[i] = ds.value(i);
        for (int i = 0; i < 6; ++i)
            c.E[i] = es.value(i);
        for (int i = 0; i < 3; ++i)
            c.Pen[i] = ps.value(i);
        const Totals t = calcularTotals(c, opcions(maxD, maxE, deduccio));
        // All seven totals are compared as one joined text, so a failure shows the whole row at
        // once. The order given by enOrdre() is therefore part of what is tested.
        const QStringList got = t.enOrdre();
        QCOMPARE(got.join(QLatin1Char('|')), expected);
    }

    void finalOfHundredIsRefused()
    {
        // 60 + 20 + 20 is exactly 100, so the limit itself is already refused. The caller gets the
        // flag and an empty text, not a cut-down number.
        const TotalFinal f = SumaResultatNotaTotal(QStringLiteral("60.000"), QStringLiteral("20.000"),
                                                   QStringLiteral("20.000"), QString());
        QVERIFY(f.tooLarge);
        QVERIFY(f.text.isEmpty());
    }

    // ---- Box normalisation -------------------------------------------------------------------

    void markBoxes_data()
    {
        QTest::addColumn<QString>("kind");  // D, A (artistry), E (execution), P (penalty), T (time)
        QTest::addColumn<QString>("typed");
        // Whether the text was edited since it was last normalised. It guards the conversion from
        // running twice on the same box.
        QTest::addColumn<bool>("changed");
        // Whether a typed deduction is to be turned into a mark. Like "changed", it is passed on
        // for the A and E kinds alone.
        QTest::addColumn<bool>("convert");
        QTest::addColumn<double>("maxE");
        QTest::addColumn<QString>("expected");
        // Whether the cursor has to return to the box because its content was not accepted.
        QTest::addColumn<bool>("focusBack");

        QTest::newRow("D point in front") << "D" << ".5" << true << true << 10.0 << "00.500" << false;
        QTest::newRow("D one digit") << "D" << "9" << true << true << 10.0 << "09.000" << false;
        QTest::newRow("D no rounding") << "D" << "8.1234" << true << true << 10.0 << "08.123" << false;
        QTest::newRow("D zero") << "D" << "0.0" << true << true << 10.0 << "0" << false;
        QTest::newRow("D 100 refused") << "D" << "100" << true << true << 10.0 << "" << true;
        QTest::newRow("E deduction converted") << "E" << "1.5" << true << true << 10.0 << "08.500" << false;
        QTest::newRow("A deduction converted") << "A" << "1.5" << true << true << 10.0 << "08.500" << false;
        // Execution subtracts from its own maximum, 8 - 1.5 = 6.5, while the next row shows that
        // artistry ignores that maximum: 10 - 1.5 = 8.5.
        QTest::newRow("E deduction against its maximum") << "E" << "1.5" << true << true << 8.0 << "06.500" << false;
        QTest::newRow("A base is always 10") << "A" << "1.5" << true << true << 8.0 << "08.500" << false;
        // A deduction larger than the base is accepted as a mark of 0. It is neither refused nor
        // sent back to the box.
        QTest::newRow("deduction above the maximum") << "E" << "12" << true << true << 10.0 << "0" << false;
        QTest::newRow("deduction of 0") << "E" << "0" << true << true << 10.0 << "10.000" << false;
        // 08.500 is already the result of a conversion. Converting it again on leaving the box
        // would turn it into 01.500.
        QTest::newRow("unchanged text is not converted again") << "E" << "08.500" << false << true << 10.0 << "08.500"
                                                               << false;
        QTest::newRow("E without conversion") << "E" << "8.5" << true << false << 10.0 << "08.500" << false;
        QTest::newRow("penalty 0.5") << "P" << "0.5" << true << true << 10.0 << "0.50" << false;
        QTest::newRow("penalty 1") << "P" << "1" << true << true << 10.0 << "1.00" << false;
        QTest::newRow("penalty 1.") << "P" << "1." << true << true << 10.0 << "1.00" << false;
        // The box keeps a third decimal when one is typed; two decimals are the minimum here. The
        // rounding to two decimals happens later, in the penalty total.
        QTest::newRow("penalty 0.125") << "P" << "0.125" << true << true << 10.0 << "0.125" << false;
        QTest::newRow("penalty .3") << "P" << ".3" << true << true << 10.0 << "0.30" << false;
        // 0 and 10 lie just outside the accepted penalties. Both empty the box and return the
        // cursor, but without the tooLarge flag that markBoxes() expects for marks.
        QTest::newRow("penalty 0 empties") << "P" << "0" << true << true << 10.0 << "" << true;
        QTest::newRow("penalty 10 empties") << "P" << "10" << true << true << 10.0 << "" << true;
        // Values of any length, read without overflow (around 2^63 thousandths and beyond).
        for (const char *gran : {"9223372036854775", "9223372036854776", "9999999999999999", "18446744073709551616.5"}) {
            // In thousandths the first value is 9223372036854775000, which still fits in a signed
            // 64-bit integer; the second, 9223372036854776000, does not. A wrapped result could
            // look like a valid mark, so both sides of that edge are tried.
            QTest::addRow("D %s refused", gran) << "D" << gran << true << true << 10.0 << "" << true;
            QTest::addRow("E %s without conversion refused", gran) << "E" << gran << true << false << 10.0 << "" << true;
            // The same huge number gives "0" when it is a deduction, because it exceeds the base
            // like the 12 above, and the focus stays free to move on.
            QTest::addRow("E deduction %s converted", gran) << "E" << gran << true << true << 10.0 << "0" << false;
            QTest::addRow("penalty %s empties", gran) << "P" << gran << true << true << 10.0 << "" << true;
        }
        QTest::newRow("time 1") << "T" << "1" << true << true << 10.0 << "1:00" << false;
        QTest::newRow("time 1:") << "T" << "1:" << true << true << 10.0 << "1:00" << false;
        // Missing digits are filled in on the right, so a lone 3 counts as tens of seconds: 1:30,
        // not 1:03.
        QTest::newRow("time 1:3") << "T" << "1:3" << true << true << 10.0 << "1:30" << false;
        QTest::newRow("time complete") << "T" << "2:05" << true << true << 10.0 << "2:05" << false;
    }

    void markBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, changed);
        QFETCH(bool, convert);
        QFETCH(double, maxE);
        QFETCH(QString, expected);
        QFETCH(bool, focusBack);
        ValidacioCaixa r;
        if (kind == QLatin1String("D"))
            r = validarNotaD(typed);
        else if (kind == QLatin1String("A") || kind == QLatin1String("E"))
            r = validarNotaE(typed, kind == QLatin1String("A") ? 0 : 3, changed, convert, false, qRound64(maxE * 1000));
        else if (kind == QLatin1String("P"))
            r = validarPenalitzacio(typed);
        else
            r.text = completarTemps(typed);
        QCOMPARE(r.text, expected);
        QCOMPARE(r.focusBack, focusBack);
        // A refused mark sets tooLarge together with the empty text and the returned focus.
        // Penalties are left out because they are emptied without that flag.
        QCOMPARE(r.tooLarge, kind != QLatin1String("P") && expected.isEmpty() && focusBack);
    }

    void deductionsRecordedAreNotConverted()
    {
        // With the fifth argument true the typed deduction is padded but stays a deduction,
        // although the box changed and conversion is on. With false the same input would become
        // 08.500.
        const ValidacioCaixa r = validarNotaE(QStringLiteral("1.5"), 2, true, true, true, 10000);
        QCOMPARE(r.text, QStringLiteral("01.500"));
    }

    // ---- Keys --------------------------------------------------------------------------------

    void keys_data()
    {
        QTest::addColumn<QString>("box");    // "M" mark, "T" time, "N" bib
        QTest::addColumn<QString>("text");
        // True when the whole text is selected, so the key replaces it and is judged as if the box
        // were empty.
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("key");
        // Held as an int because Tecla is not declared as a metatype here.
        QTest::addColumn<int>("verdict");    // Tecla
        QTest::addColumn<QString>("typed");

        // Beep marks a character the box rejects, such as a letter or a second decimal point;
        // Silent marks a digit or colon that belongs in a time but comes at the wrong position.
        const int A = int(Tecla::Accept), B = int(Tecla::Beep), S = int(Tecla::Silent);
        QTest::newRow("mark digit") << "M" << "8" << false << "5" << A << "5";
        QTest::newRow("mark comma is a point") << "M" << "8" << false << "," << A << ".";
        QTest::newRow("mark second point beeps") << "M" << "8." << false << "," << B << "";
        // 8.5 already has a point, but it is about to be replaced, so the new point is the first
        // one.
        QTest::newRow("mark point over a selected text") << "M" << "8.5" << true << "." << A << ".";
        QTest::newRow("mark letter beeps") << "M" << "" << false << "a" << B << "";
        QTest::newRow("time digit first") << "T" << "" << false << "1" << A << "1";
        QTest::newRow("time colon first refused") << "T" << "" << false << ":" << S << "";
        QTest::newRow("time digit second refused") << "T" << "1" << false << "3" << S << "";
        // The second position of a time takes the separator. Point and comma are accepted there
        // and replaced by a colon, so the typed text differs from the key.
        QTest::newRow("time point becomes colon") << "T" << "1" << false << "." << A << ":";
        QTest::newRow("time comma becomes colon") << "T" << "1" << false << "," << A << ":";
        QTest::newRow("time colon third refused") << "T" << "1:" << false << ":" << S << "";
        QTest::newRow("time colon fourth refused") << "T" << "1:3" << false << ":" << S << "";
        QTest::newRow("time full") << "T" << "1:30" << false << "5" << S << "";
        QTest::newRow("time full selected") << "T" << "1:30" << true << "2" << A << "2";
        QTest::newRow("time letter beeps") << "T" << "" << false << "x" << B << "";
        QTest::newRow("bib digit") << "N" << "" << false << "7" << A << "7";
        QTest::newRow("bib letter beeps") << "N" << "" << false << "a" << B << "";
    }

    void keys()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(QString, key);
        QFETCH(int, verdict);
        QFETCH(QString, typed);
        // Each row must give a non-empty key, as only its first character is used.
        const QChar k = key.at(0);
        const ResultatTecla r = box == QLatin1String("M") ? teclaNota(k, text, whole)
                                : box == QLatin1String("T") ? teclaTemps(k, text, whole)
                                                            : teclaNumero(k);
        QCOMPARE(int(r.verdict), verdict);
        // The replacement character has a meaning only for an accepted key, so refused rows leave
        // the "typed" column empty and it is not compared.
        if (r.verdict == Tecla::Accept)
            QCOMPARE(QString(r.typed), typed);
        // Backspace has to pass even where another key would be refused, as in a full time box;
        // otherwise a wrong entry could not be deleted. These checks do not depend on the row.
        QVERIFY(teclaNota(Backspace, QStringLiteral("8."), false).verdict == Tecla::Accept);
        QVERIFY(teclaTemps(Backspace, QStringLiteral("1:30"), false).verdict == Tecla::Accept);
    }

    // ---- Enter order -------------------------------------------------------------------------

    void enterOrder_data()
    {
        QTest::addColumn<int>("d");        // D judges (mode 0 layout)
        QTest::addColumn<int>("e");        // E judges
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("time");    // time panel shown
        QTest::addColumn<Caixa>("from");
        QTest::addColumn<Caixa>("to");
        // Whether Enter also asks for the marks to be validated. It is separate from the target:
        // in the last row both happen at once.
        QTest::addColumn<bool>("validate");

        // A default Caixa stands for "nowhere to go" and is compared like any other target.
        const Caixa none{};
        // With 2 D judges the layout opens D boxes 1 and 3, so from index 0 the next open box is
        // index 2. Hidden boxes are skipped, not entered.
        QTest::newRow("D1 to D3 when D2 hidden") << 2 << 4 << 0 << true << Caixa{Caixa::D, 0} << Caixa{Caixa::D, 2} << false;
        QTest::newRow("D1 to D2 when shown") << 4 << 4 << 0 << true << Caixa{Caixa::D, 0} << Caixa{Caixa::D, 1} << false;
        QTest::newRow("last D to the first penalty") << 2 << 4 << 0 << true << Caixa{Caixa::D, 2} << Caixa{Caixa::Penal, 0}
                                                     << false;
        QTest::newRow("penalties in turn") << 2 << 4 << 0 << true << Caixa{Caixa::Penal, 0} << Caixa{Caixa::Penal, 1} << false;
        QTest::newRow("last penalty to the first mark") << 2 << 4 << 0 << true << Caixa{Caixa::Penal, 2} << Caixa{Caixa::E, 0}
                                                        << false;
        // With 4 E judges artistry box 2 is closed, so Enter goes from index 0 straight to index
        // 2, the first execution box.
        QTest::newRow("artistry 1 to execution 1") << 2 << 4 << 0 << true << Caixa{Caixa::E, 0} << Caixa{Caixa::E, 2} << false;
        QTest::newRow("last execution to the time") << 2 << 4 << 0 << true << Caixa{Caixa::E, 5} << Caixa{Caixa::Temps, 0}
                                                    << false;
        QTest::newRow("time to the total") << 2 << 4 << 0 << true << Caixa{Caixa::Temps, 0} << Caixa{Caixa::Nota, 0} << false;
        // Without the time panel nothing is left after the last execution box, so Enter validates
        // at once instead of passing through the time and the total.
        QTest::newRow("last execution validates without time") << 2 << 4 << 0 << false << Caixa{Caixa::E, 5} << none
                                                               << true;
        QTest::newRow("mode 2 D validates after moving") << 2 << 4 << 2 << false << Caixa{Caixa::D, 0} << Caixa{Caixa::D, 1}
                                                         << true;
    }

    void enterOrder()
    {
        QFETCH(int, d);
        QFETCH(int, e);
        QFETCH(int, mode);
        QFETCH(bool, time);
        QFETCH(Caixa, from);
        QFETCH(Caixa, to);
        QFETCH(bool, validate);
        const bool allOn[10] = {true, true, true, true, true, true, true, true, true, true};
        DisposicioCaixes l = disposicioCaixes(DisposicioCaixes(), mode, d, e, allOn);
        // Set after the layout is built, because the layout in mode 0 with all switches on opens
        // the time panel and would override the row's value.
        l.caixes.panelTemps = time;
        const MovimentEnter m = moureAmbEnter(from, l.caixes, mode);
        QCOMPARE(int(m.target.kind), int(to.kind));
        QCOMPARE(m.target.index, to.index);
        QCOMPARE(m.validate, validate);
        // Enter on the total box accepts the exercise, whatever the mode and the panels of the
        // row.
        QVERIFY(moureAmbEnter({Caixa::Nota, 0}, l.caixes, mode).accept);
    }

    void tornarATxNotes()
    {
        const bool allOn[10] = {true, true, true, true, true, true, true, true, true, true};
        const DisposicioCaixes l = disposicioCaixes(DisposicioCaixes(), 0, 4, 6, allOn);
        QString d[4] = {"05.000", "05.000", "", ""};
        QString e[6] = {"08.000", "", "", "", "", ""};
        // The D boxes are searched before the E boxes: D3, index 2, is the first empty one,
        // although E2 is empty as well.
        QCOMPARE(tornarACaixaNotes(d, e, l.caixes).index, 2);
        d[2] = d[3] = QStringLiteral("1");
        const Caixa c = tornarACaixaNotes(d, e, l.caixes);
        QCOMPARE(int(c.kind), int(Caixa::E));
        QCOMPARE(c.index, 1);
        for (QString &t : e)
            t = QStringLiteral("1");
        // With no empty box left, the search falls back to the first D box.
        QCOMPARE(int(tornarACaixaNotes(d, e, l.caixes).kind), int(Caixa::D));
        QCOMPARE(tornarACaixaNotes(d, e, l.caixes).index, 0);
    }

    // ---- Boxes per judges panel --------------------------------------------------------------

    void layout_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("e");
        QTest::addColumn<QString>("switches");  // ten 0/1
        QTest::addColumn<QString>("dBoxes");    // four 0/1
        QTest::addColumn<QString>("eBoxes");    // six 0/1
        QTest::addColumn<QString>("panels");    // D, P, E, time, total, E on the first row

        // Two D judges get one box in each pair, 1 and 3, instead of both boxes of the first pair.
        QTest::newRow("mode 0, 2 D and 4 E") << 0 << 2 << 4 << "1111111111" << "1010" << "101111" << "111110";
        // A panel without judges still opens a minimum: one box per D pair, one for artistry and
        // one for execution.
        QTest::newRow("mode 0, no judges") << 0 << 0 << 0 << "1111111111" << "1010" << "101000" << "111110";
        QTest::newRow("mode 0, 3 D and 6 E") << 0 << 3 << 6 << "1111111111" << "1110" << "111111" << "111110";
        QTest::newRow("mode 0, 2 E") << 0 << 4 << 2 << "1111111111" << "1111" << "101100" << "111110";
        // Mode 1 opens boxes from the left without regard to pairs or kinds, so the same 2 and 4
        // judges give 1100 and 111100 instead of 1010 and 101111.
        QTest::newRow("mode 1, e = 4 in array order") << 1 << 2 << 4 << "1111111111" << "1100" << "111100" << "111110";
        // In mode 2 the switches decide and not the counts: two D judges are given, yet no D box
        // opens. With the D panel closed, the E panel moves to the first row.
        QTest::newRow("mode 2, only execution") << 2 << 2 << 6 << "0000001111" << "0000" << "001111" << "001001";
    }

    void layout()
    {
        QFETCH(int, mode);
        QFETCH(int, d);
        QFETCH(int, e);
        QFETCH(QString, switches);
        QFETCH(QString, dBoxes);
        QFETCH(QString, eBoxes);
        QFETCH(QString, panels);
        bool sw[10];
        for (int i = 0; i < 10; ++i)
            sw[i] = switches.at(i) == QLatin1Char('1');
        // The first argument is the previous layout. A default one is enough here, as the counts
        // in these rows are all covered by the rules.
        const DisposicioCaixes l = disposicioCaixes(DisposicioCaixes(), mode, d, e, sw);
        QString gotD, gotE;
        for (int i = 0; i < 4; ++i)
            gotD += l.caixes.D[i] ? '1' : '0';
        for (int i = 0; i < 6; ++i)
            gotE += l.caixes.E[i] ? '1' : '0';
        QCOMPARE(gotD, dBoxes);
        QCOMPARE(gotE, eBoxes);
        const QString gotPanels = QString("%1%2%3%4%5%6")
                                      .arg(l.caixes.panelD)
                                      .arg(l.caixes.panelP)
                                      .arg(l.caixes.panelE)
                                      .arg(l.caixes.panelTemps)
                                      .arg(l.caixes.panelNota)
                                      .arg(l.filaEPrimera);
        QCOMPARE(gotPanels, panels);
    }

    void layoutKeepsBoxesAboveKnownCounts()
    {
        const bool allOn[10] = {true, true, true, true, true, true, true, true, true, true};
        const DisposicioCaixes four = disposicioCaixes(DisposicioCaixes(), 0, 4, 6, allOn);
        // 5 and 7 are above the largest known counts, 4 and 6. The layout is then carried over
        // from the first argument, so passing a default layout here would not show the rule.
        const DisposicioCaixes five = disposicioCaixes(four, 0, 5, 7, allOn);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(five.caixes.D[i], four.caixes.D[i]);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(five.caixes.E[i], four.caixes.E[i]);
    }

    // The box that holds each D judge's mark, per judges panel: the boxes the strip shows when one
    // scorer types every mark, in order (two judges: one in each pair).
    void judgesBoxes_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("boxes");  // the box (1-4) of D-1 ... D-d
        QTest::newRow("no D judge") << 0 << "";
        QTest::newRow("1 D judge") << 1 << "1";
        QTest::newRow("2 D judges") << 2 << "13";
        QTest::newRow("3 D judges") << 3 << "123";
        QTest::newRow("4 D judges") << 4 << "1234";
        QTest::newRow("more than 4 counted") << 6 << "1234";
    }
    void judgesBoxes()
    {
        QFETCH(int, d);
        QFETCH(QString, boxes);
        const bool allOn[10] = {true, true, true, true, true, true, true, true, true, true};
        const DisposicioCaixes l = disposicioCaixes(DisposicioCaixes(), ModeJuratTots, d, 0, allOn);
        QString got;
        // The loop runs past the number of boxes on purpose. Surplus values of k must return a
        // negative index; a box returned for one of them would add a digit to "got" and fail the
        // comparison.
        for (int k = 0; k <= 6; ++k) {
            const int box = caixaJutgeD(k, d);
            if (box < 0)
                continue;
            got += QString::number(box + 1);
            // Checked in one direction: a judge's box must be open, but an open box without a
            // judge would pass.
            if (d <= 4)  // larger counts leave the strip as it was
                QVERIFY(l.caixes.D[box]);
        }
        QCOMPARE(got, boxes);
    }

    // The box that holds each E judge's mark, per judges panel: the artistry and execution boxes
    // the strip shows when one scorer types every mark, in order (artistry box 2 only with six).
    void eJudgesBoxes_data()
    {
        QTest::addColumn<int>("e");
        QTest::addColumn<QString>("boxes");  // the box (1-6, artistry 1-2, execution 3-6) of E-1 ... E-e
        QTest::newRow("no E judge") << 0 << "";
        QTest::newRow("1 E judge") << 1 << "1";
        QTest::newRow("2 E judges") << 2 << "13";
        QTest::newRow("3 E judges") << 3 << "134";
        QTest::newRow("4 E judges") << 4 << "1345";
        QTest::newRow("5 E judges") << 5 << "13456";
        QTest::newRow("6 E judges") << 6 << "123456";
        QTest::newRow("more than 6 counted") << 7 << "123456";
    }
    void eJudgesBoxes()
    {
        QFETCH(int, e);
        QFETCH(QString, boxes);
        const bool allOn[10] = {true, true, true, true, true, true, true, true, true, true};
        const DisposicioCaixes l = disposicioCaixes(DisposicioCaixes(), ModeJuratTots, 0, e, allOn);
        QString got;
        // Nine values of k for at most six boxes, so here too the surplus ones have to return a
        // negative index. The digits also fix the order: with 3 judges "134" means one artistry
        // box, then two execution boxes.
        for (int k = 0; k <= 8; ++k) {
            const int box = caixaJutgeE(k, e);
            if (box < 0)
                continue;
            got += QString::number(box + 1);
            if (e <= 6)  // larger counts leave the strip as it was
                QVERIFY(l.caixes.E[box]);
        }
        QCOMPARE(got, boxes);
    }

    // ---- All-around --------------------------------------------------------------------------

    void allAround_data()
    {
        QTest::addColumn<QString>("cells");
        // When set, only the n highest marks are added.
        QTest::addColumn<bool>("best");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");

        // The result is seven characters wide when the sum has decimals: a sum below 100 gets a
        // leading space, and 123.450 fills the width.
        QTest::newRow("sum") << "25.300|24.100||||" << false << 3 << " 49.400";
        // 27.000 + 26.200 + 25.500 = 78.700, with 24.000 left out. In the next row there are
        // exactly three marks, so none is dropped and the sum is the same.
        QTest::newRow("best three of four") << "27.000|25.500|26.200|24.000||" << true << 3 << " 78.700";
        QTest::newRow("exactly three count all") << "27.000|25.500|26.200|||" << true << 3 << " 78.700";
        // No marks gives an empty text, while marks that add up to zero give " 0", so a gymnast
        // without results can be told from one with zeros.
        QTest::newRow("no marks") << "|||||" << false << 3 << "";
        QTest::newRow("zero marks") << "0.000|0.000||||" << false << 3 << " 0";
        QTest::newRow("a hundred or more") << "40.000|40.000|43.450|||" << false << 3 << "123.450";
        QTest::newRow("below ten") << "05.200|||||" << false << 3 << " 05.200";
        QTest::newRow("best marks by value") << "9.5|10.000|08.000|||" << true << 2 << " 19.500";
    }

    void allAround()
    {
        QFETCH(QString, cells);
        QFETCH(bool, best);
        QFETCH(int, n);
        QFETCH(QString, expected);
        const QStringList c = cells.split(QLatin1Char('|'));
        QString six[6];
        for (int i = 0; i < 6; ++i)
            six[i] = c.value(i);
        // The array always has six entries; cells not given in the row are empty texts.
        QCOMPARE(CalcularTotalGimnasta(six, best, n), expected);
    }

    // ---- Error log ---------------------------------------------------------------------------

    void errorLogNames()
    {
        const QDate date(2025, 3, 12);
        QCOMPARE(common::ErrorLog::fileName(date, QStringLiteral("10:23:45")), QStringLiteral("12-03-25-10-23-45.log"));
        // The colons become hyphens, as a colon is not allowed in Windows file names, and the part
        // after the space is dropped. The hour is not padded, so 9 stays one digit.
        QCOMPARE(common::ErrorLog::fileName(date, QStringLiteral("9:05:07 AM")), QStringLiteral("12-03-25-9-05-07.log"));
        // The gymnast's number is empty here and the event text brings its own leading space,
        // which is why two spaces follow "Gimnasta :".
        QCOMPARE(common::ErrorLog::line(QString(), QStringLiteral(" Evento : ACEPTAR"), 3260, QStringLiteral("locked")),
                 QStringLiteral("\"Gimnasta :  Evento : ACEPTAR Núm.error i descripció : 3260 locked\""));
    }

    void errorLogKeepsTwoErrorsOfOneSecond()
    {
        // Both errors use the same fixed time and so the same file name, which makes the second
        // write meet the file of the first.
        const QDateTime when(QDate(2025, 3, 12), QTime(10, 23, 45));
        const QString first = common::ErrorLog::write(when, QStringLiteral("23"), QStringLiteral(" Evento : ACEPTAR"), 3260,
                                                      QStringLiteral("locked"));
        const QString second = common::ErrorLog::write(when, QStringLiteral("23"), QStringLiteral(" Evento : BUSCAR NUM:"),
                                                       13, QStringLiteral("type"));
        QVERIFY(!first.isEmpty());
        // The second write must return the same path and add to the file; overwriting it would
        // lose the first error, and the line count below would be 1.
        QCOMPARE(second, first);
        QCOMPARE(QFileInfo(first).dir().absolutePath(), QDir(common::Paths::programFolder()).absolutePath());
        QFile f(first);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The file name is fixed by the date above, so the count of two holds only if the folder
        // had no such file before the test.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("\"Gimnasta : 23 Evento : ACEPTAR Núm.error i descripció : 3260 locked\""));
        QVERIFY(lines.at(1).contains(QStringLiteral(" Evento : BUSCAR NUM: Núm.error i descripció : 13 type")));
    }
};

TORVEL_TEST_CLASS(TstScoringRules)
#include "tst_scoring_rules.moc"
