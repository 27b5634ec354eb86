// Marks as text: the numeric reading, the stored text forms, the normalisation of judges' marks
// and penalties, and the apparatus vocabulary.
#include <QtTest>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/apparatus.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/state.h"

using namespace common;

// Checks the functions that carry marks, penalties and times between typed text, thousandths and
// stored text, and the lookups that name the apparatus. Most checks come in pairs: QtTest runs the
// method ending in _data first, then calls its partner once per row, so a column's name and type
// must match the QFETCH that reads it. Marks are compared as whole thousandths, 8.5 being 8500,
// which keeps binary fractions out of the expected values. The state the methods share is the
// language in state::Idioma, set again before each call, so no method depends on what an earlier
// one left there.
class TstMarks : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test method and before each data row. It matters because
    // refusedMarkMessage leaves the language at 3 and apparatusOutsideTheSix leaves it at 0, where
    // apparatusName without a language argument throws.
    void init() { state::Idioma = 1; }

    // The reading takes the number at the start of the text and stops at the first character that
    // cannot continue it. "7.5x" therefore gives 7500, and "abc", where no number starts, gives 0
    // rather than an error.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("thousandths");
        QTest::newRow("empty") << "" << Q_INT64_C(0);
        QTest::newRow("zero") << "0" << Q_INT64_C(0);
        QTest::newRow("point first") << ".5" << Q_INT64_C(500);
        QTest::newRow("point last") << "5." << Q_INT64_C(5000);
        QTest::newRow("judge's mark") << "08.500" << Q_INT64_C(8500);
        QTest::newRow("fourth decimal down") << "8.1234" << Q_INT64_C(8123);
        // The fourth decimal decides the rounding of the third: 8.1234 stays at 8123 while 8.1235
        // goes up to 8124.
        QTest::newRow("fourth decimal half up") << "8.1235" << Q_INT64_C(8124);
        QTest::newRow("hundred") << "100" << Q_INT64_C(100000);
        QTest::newRow("trailing letter") << "7.5x" << Q_INT64_C(7500);
        QTest::newRow("comma stops the number") << "8,125" << Q_INT64_C(8000);
        QTest::newRow("all-around with blank") << " 27.500" << Q_INT64_C(27500);
        QTest::newRow("letters") << "abc" << Q_INT64_C(0);
        QTest::newRow("negative") << "-0.3" << Q_INT64_C(-300);
        // The letter ends the number, so "1e5" is 1, or 1000 thousandths, and not the 100000 that
        // a floating-point parser would make of it.
        QTest::newRow("no exponent") << "1e5" << Q_INT64_C(1000);
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(qint64, thousandths);
        QCOMPARE(markThousandths(text), thousandths);
        // The tolerance of one thousandth leaves room for a double that still carries the fourth
        // decimal: 8.1235 times 1000 is 8123.5, half a unit from the rounded 8124.
        QVERIFY(qAbs(markValue(text) * 1000 - double(thousandths)) < 1.0);
    }

    // A whole part of any length is read without overflow: up to the bound as it is, beyond it as
    // the bound (around 2^63 thousandths and far past it); such a value is never a mark (refused,
    // stored empty) nor a penalty (emptied).
    void unboundedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("thousandths");
        // The bound in thousandths. MaxWholePart is 1000000000000, as the row for the bound shows,
        // so the limit is 10^15 and stays far below the qint64 maximum of about 9.2 * 10^18.
        const qint64 limit = MaxWholePart * 1000;
        QTest::newRow("just under the bound") << "999999999999.5" << limit - 500;
        QTest::newRow("the bound") << "1000000000000" << limit;
        QTest::newRow("2^63/1000 less one") << "9223372036854774" << limit;
        // Only the whole part is held at the bound; the decimals are still added, so this text
        // reads as the limit plus 807 and not as the limit itself.
        QTest::newRow("2^63/1000") << "9223372036854775.807" << limit + 807;
        QTest::newRow("2^63/1000 and one") << "9223372036854776" << limit;
        QTest::newRow("16 nines") << "9999999999999999" << limit;
        QTest::newRow("2^64") << "18446744073709551616" << limit;
        QTest::newRow("2^63 with a comma") << "9223372036854775808,5" << limit + 500;
        QTest::newRow("400 digits") << QStringLiteral("7").repeated(400) << limit;
        // The sign survives the bounding. This is the one row with a negative result, and it takes
        // the other branch in the two checks on ComprovarNota below.
        QTest::newRow("400 digits, negative") << QStringLiteral("-") + QStringLiteral("7").repeated(400) << -limit;
    }
    // Runs one text through the reading, the mark check and the penalty check, since each of them
    // has to cope with a whole part too long for 64 bits.
    void unboundedValues()
    {
        QFETCH(QString, text);
        QFETCH(qint64, thousandths);
        // A comma is a mark box's decimal point, not the reading's.
        QCOMPARE(markThousandths(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))), thousandths);
        const NotaComprovada r = ComprovarNota(text);
        // A negative value is stored as "0", while a huge positive one is refused with an empty
        // text. Both count as handled input, and tooLarge tells the refusal apart from a box that
        // was simply left empty.
        QCOMPARE(r.text, thousandths < 0 ? QStringLiteral("0") : QString());
        QCOMPARE(r.tooLarge, thousandths > 0);
        // A penalty has no such flag: out of range in either direction, it just becomes empty.
        QCOMPARE(normalitzarPenalitzacio(text), QString());
    }

    void rounding_data()
    {
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::addColumn<qint64>("result");
        QTest::newRow("half up") << Q_INT64_C(5) << Q_INT64_C(2) << Q_INT64_C(3);
        // Halves move away from zero on both sides, so -2.5 becomes -3. Integer division alone
        // would give -2, and adding half the divisor without regard to the sign would go wrong
        // here too.
        QTest::newRow("half away below zero") << Q_INT64_C(-5) << Q_INT64_C(2) << Q_INT64_C(-3);
        QTest::newRow("below half") << Q_INT64_C(7) << Q_INT64_C(3) << Q_INT64_C(2);
        QTest::newRow("below half, negative") << Q_INT64_C(-7) << Q_INT64_C(3) << Q_INT64_C(-2);
        // The mean of 3.455 and 3.400 is 6855 / 2 = 3427.5 thousandths, which rounds up to 3428.
        QTest::newRow("mean of a pair") << Q_INT64_C(3455 + 3400) << Q_INT64_C(2) << Q_INT64_C(3428);
    }
    void rounding()
    {
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        QFETCH(qint64, result);
        QCOMPARE(roundDiv(num, den), result);
    }

    // The stored text forms of one value.
    void textForms_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("judge");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("penalty");
        QTest::addColumn<QString>("allAround");
        // Zero has its own short form: a plain "0" for judge, total and sub-total, and a blank
        // before it for the all-around. Only the penalty total keeps its two decimals.
        QTest::newRow("zero") << Q_INT64_C(0) << "0" << "0" << "0" << "0.00" << " 0";
        QTest::newRow("8.5") << Q_INT64_C(8500) << "08.500" << "8.500" << "8.50" << "8.50" << " 08.500";
        // The two forms with two decimals differ on purpose in this row: 3425 thousandths is cut
        // to 3.42 as a sub-total but rounded to 3.43 as a penalty. Sharing one formatter between
        // them would change stored texts.
        QTest::newRow("sub-total cut, penalty rounded") << Q_INT64_C(3425) << "03.425" << "3.425" << "3.42" << "3.43" << " 03.425";
        QTest::newRow("ten") << Q_INT64_C(10000) << "10.000" << "10.000" << "10.00" << "10.00" << " 10.000";
        QTest::newRow("small") << Q_INT64_C(5) << "00.005" << "0.005" << "0.00" << "0.01" << " 00.005";
        QTest::newRow("45.3") << Q_INT64_C(45300) << "45.300" << "45.300" << "45.30" << "45.30" << " 45.300";
        QTest::newRow("three digits") << Q_INT64_C(123450) << "123.450" << "123.450" << "123.45" << "123.45" << "123.450";
    }
    void textForms()
    {
        QFETCH(qint64, value);
        QFETCH(QString, judge);
        QFETCH(QString, total);
        QFETCH(QString, subTotal);
        QFETCH(QString, penalty);
        QFETCH(QString, allAround);
        QCOMPARE(judgeMarkText(value), judge);
        QCOMPARE(totalText(value), total);
        QCOMPARE(subTotalText(value), subTotal);
        QCOMPARE(penaltyTotalText(value), penalty);
        QCOMPARE(allAroundText(value), allAround);
        // The all-around text is seven characters wide, filled with a blank in front when the
        // whole part has two digits: " 08.500" and "123.450" are equally long. Zero is left out
        // because its text is " 0", and from 1000000 on the whole part needs a fourth digit.
        if (value != 0 && value < 1000000)
            QCOMPARE(allAroundText(value).size(), 7);
    }

    void formatting_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("integerDigits");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << Q_INT64_C(-300) << 3 << 1 << "-0.300";
        // Rounding works on the size of the value and the sign is kept: -5 thousandths at two
        // decimals is -0.005, which becomes -0.01.
        QTest::newRow("negative half away") << Q_INT64_C(-5) << 2 << 1 << "-0.01";
        // With no decimals the point goes as well, and 2.5 rounds up to "3".
        QTest::newRow("no decimals") << Q_INT64_C(2500) << 0 << 1 << "3";
        QTest::newRow("padded") << Q_INT64_C(5200) << 3 << 2 << "05.200";
        // Rounding has to come before the split into whole part and decimals. 9.995 at two
        // decimals becomes 10.00; rounding the decimals alone would give 100 hundredths beside a
        // 9.
        QTest::newRow("carry into the integer part") << Q_INT64_C(9995) << 2 << 1 << "10.00";
    }
    // integerDigits is a minimum width filled with zeros, not a limit: 5200 with two digits gives
    // "05.200", and the carry row asks for one digit yet gets two.
    void formatting()
    {
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        QFETCH(int, integerDigits);
        QFETCH(QString, text);
        QCOMPARE(formatThousandths(value, decimals, integerDigits), text);
    }

    void pointRuleAndZero()
    {
        QCOMPARE(pointRule(QStringLiteral("8,125")), QStringLiteral("8.125"));
        QCOMPARE(pointRule(QStringLiteral("8.125")), QStringLiteral("8.125"));
        // Only the first comma turns into a point; the second stays, so a malformed text is not
        // made to look like a valid number.
        QCOMPARE(pointRule(QStringLiteral("1,234,5")), QStringLiteral("1.234,5"));
        QCOMPARE(pointRule(QString()), QString());
        for (const char *zero : {"0.000", "0,000", "0", "-0.000"})
            QVERIFY2(isZeroText(QString::fromLatin1(zero)), zero);
        // The empty text and "abc" are not zero here, although markThousandths reads both as 0.
        // Code that must tell a zero from a blank cannot use the reading alone.
        for (const char *notZero : {"0.001", "", "abc", "0.0.0", "10"})
            QVERIFY2(!isZeroText(QString::fromLatin1(notZero)), notZero);
    }

    // Three outcomes are possible for a typed mark: empty stays empty, anything that comes to zero
    // or less is stored as "0", and the rest is stored with two whole digits and three decimals
    // unless it reaches 100.
    void comprovarNota_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("empty stays empty") << "" << "" << false;
        QTest::newRow("0") << "0" << "0" << false;
        QTest::newRow("00.000") << "00.000" << "0" << false;
        QTest::newRow("0.0") << "0.0" << "0" << false;
        QTest::newRow("letters") << "abc" << "0" << false;
        QTest::newRow("a point alone") << "." << "0" << false;
        QTest::newRow(".5") << ".5" << "00.500" << false;
        QTest::newRow("5.") << "5." << "05.000" << false;
        QTest::newRow("9") << "9" << "09.000" << false;
        QTest::newRow("8.5") << "8.5" << "08.500" << false;
        QTest::newRow("10") << "10" << "10.000" << false;
        QTest::newRow("12.25") << "12.25" << "12.250" << false;
        QTest::newRow("99.999") << "99.999" << "99.999" << false;
        // Marks are cut at the third decimal, unlike the rounding in markThousandths.
        QTest::newRow("decimals cut, not rounded") << "8.1234" << "08.123" << false;
        QTest::newRow("8.9999") << "8.9999" << "08.999" << false;
        QTest::newRow("100") << "100" << "" << true;
        QTest::newRow("123.5") << "123.5" << "" << true;
        // The cut is what keeps this mark acceptable: 99.9999 becomes 99.999, whereas rounding
        // would lift it to 100.000 and have it refused.
        QTest::newRow("99.9999 is below 100") << "99.9999" << "99.999" << false;
        // Texts the boxes cannot produce by typing but other workstations may write.
        QTest::newRow("trailing letter dropped") << "7.5x" << "07.500" << false;
        QTest::newRow("comma as decimal point") << "8,125" << "08.125" << false;
        QTest::newRow("surplus leading zero") << "012" << "12.000" << false;
        QTest::newRow("000.5") << "000.5" << "00.500" << false;
        QTest::newRow("blanks around") << " 8.5 " << "08.500" << false;
        QTest::newRow("negative") << "-5" << "0" << false;
        // The text is not zero as typed, but its first three decimals are, so it is stored as the
        // short "0" and not as "00.000".
        QTest::newRow("zero to three decimals") << "0.0001" << "0" << false;
    }
    void comprovarNota()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, tooLarge);
        const NotaComprovada r = ComprovarNota(typed);
        QCOMPARE(r.text, stored);
        QCOMPARE(r.tooLarge, tooLarge);
        if (!stored.isEmpty() && stored != QLatin1String("0")) {
            // Two digits, the point and three decimals make six characters, as in "08.500". The
            // short "0" and the refused empty text are kept out by the condition above.
            QCOMPARE(stored.size(), 6);
            QCOMPARE(ComprovarNota(stored).text, stored);  // a stored mark is already normal
        }
    }

    // The same outcomes as for typed marks, but from a computed value in thousandths: below zero
    // is raised to "0", and 100000 is already too large.
    void finalMark_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("5") << Q_INT64_C(5000) << "05.000" << false;
        QTest::newRow("23.45") << Q_INT64_C(23450) << "23.450" << false;
        QTest::newRow("below zero") << Q_INT64_C(-300) << "0" << false;
        QTest::newRow("zero") << Q_INT64_C(0) << "0" << false;
        QTest::newRow("100") << Q_INT64_C(100000) << "" << true;
    }
    void finalMark()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QFETCH(bool, tooLarge);
        const NotaComprovada r = finalMarkText(value);
        QCOMPARE(r.text, text);
        QCOMPARE(r.tooLarge, tooLarge);
    }

    void refusedMarkMessage()
    {
        QCOMPARE(comprovarNotaTitle(), QStringLiteral("Control de Dades"));
        QCOMPARE(comprovarNotaMessage(), QStringLiteral("Aquest resultat és superior a 100."));
        // Switching the language between the two calls shows that the message is looked up at each
        // call and not kept from the first.
        state::Idioma = 3;
        QCOMPARE(comprovarNotaMessage(), QStringLiteral("This result is superior to 100."));
    }

    // A penalty is completed to two decimals and must lie above 0 and below 10; zero and ten both
    // come back empty, without any flag to say why.
    void penalty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("three characters") << "0.3" << "0.30";
        QTest::newRow("one digit") << "1" << "1.00";
        QTest::newRow("digit and point") << "5." << "5.00";
        QTest::newRow("leading point") << ".3" << "0.30";
        // A text that already has more than two decimals is neither cut nor rounded, so a stored
        // penalty may be longer than four characters.
        QTest::newRow("longer stays") << "0.125" << "0.125";
        QTest::newRow("zero empties") << "0" << "";
        QTest::newRow("0.00 empties") << "0.00" << "";
        QTest::newRow("ten empties") << "10" << "";
        QTest::newRow("9.99") << "9.99" << "9.99";
        QTest::newRow("leading zeros") << "005" << "5.00";
        QTest::newRow("comma") << "1,5" << "1.50";
    }
    void penalty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normalitzarPenalitzacio(typed), stored);
    }

    void time()
    {
        QCOMPARE(completeTimeText(QStringLiteral("1")), QStringLiteral("1:00"));
        QCOMPARE(completeTimeText(QStringLiteral("1:")), QStringLiteral("1:00"));
        // A single digit after the colon is taken as the tens of seconds, so "1:3" becomes 1:30
        // and not 1:03.
        QCOMPARE(completeTimeText(QStringLiteral("1:3")), QStringLiteral("1:30"));
        QCOMPARE(completeTimeText(QStringLiteral("1:30")), QStringLiteral("1:30"));
        QCOMPARE(completeTimeText(QString()), QString());
        QCOMPARE(timeText(90), QStringLiteral("1:30"));
        // timeText takes seconds: 125 is two minutes and 5 seconds, with the seconds filled to two
        // digits.
        QCOMPARE(timeText(125), QStringLiteral("2:05"));
    }

    // The column name and the displayed name are separate vocabularies: apparatus 2 has the column
    // "Aro" but is shown as "Cèrcol", and 4 is "Masses" against "Maces". Neither can be derived
    // from the other.
    void apparatus_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("listColumn");
        QTest::addColumn<QString>("catalan");
        QTest::addColumn<QString>("english");
        QTest::newRow("rope") << 1 << "Corda" << "Cor" << 6 << "Corda" << "Rope";
        QTest::newRow("hoop") << 2 << "Aro" << "Aro" << 7 << "Cèrcol" << "Hoop";
        QTest::newRow("ball") << 3 << "Pilota" << "Pil" << 8 << "Pilota" << "Ball";
        QTest::newRow("clubs") << 4 << "Masses" << "Mas" << 9 << "Maces" << "Clubs";
        QTest::newRow("ribbon") << 5 << "Cinta" << "Cin" << 10 << "Cinta" << "Ribbon";
        QTest::newRow("free hands") << 6 << "Mans" << "Man" << 11 << "Mans Lliures" << "Handsfree";
    }
    void apparatus()
    {
        QFETCH(int, n);
        QFETCH(QString, column);
        QFETCH(QString, suffix);
        QFETCH(int, listColumn);
        QFETCH(QString, catalan);
        QFETCH(QString, english);
        QCOMPARE(apparatusColumn(n), column);
        QCOMPARE(apparatusSuffix(n), suffix);
        QCOMPARE(apparatusListColumn(n), listColumn);
        QCOMPARE(apparatusName(n), catalan);
        QCOMPARE(apparatusName(n, 3), english);
        // The way back from text to number ignores letter case and accepts the full column name as
        // well as the three-letter suffix.
        QCOMPARE(apparatusNumber(column.toUpper()), n);
        QCOMPARE(apparatusNumber(suffix.toLower()), n);
    }

    // Number 7 stands for the total, which has a suffix and a list column but no column name of
    // its own. An unknown name gives 0, and 0 in turn has no displayed name, so passing it on
    // unchecked throws.
    void apparatusOutsideTheSix()
    {
        QCOMPARE(apparatusSuffix(7), QStringLiteral("Tot"));
        QCOMPARE(apparatusListColumn(7), ListColumnTotal);
        QCOMPARE(apparatusNumber(QStringLiteral("Total")), 7);
        QCOMPARE(apparatusNumber(QStringLiteral("Salt")), 0);
        QCOMPARE(apparatusColumn(7), QString());
        QVERIFY_THROWS_EXCEPTION(MissingText, apparatusName(0));
        // With no language chosen, even a valid apparatus number throws, because apparatusName
        // falls back on the current language when none is given.
        state::Idioma = 0;
        QVERIFY_THROWS_EXCEPTION(MissingText, apparatusName(1));
    }
};

TORVEL_TEST_CLASS(TstMarks)
#include "tst_marks.moc"
