// What a save of a loaded record counts as changed: a value as the file gave it against the same
// value as its box holds it.
#include <QtTest>
#include <limits>

#include "support/testmain.h"
#include "store/canvis.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace store;

// Checks the comparison by itself, from a table of value pairs, and then the save built on it,
// with two connections open on one file.
class TstCanvis : public QObject {
    Q_OBJECT

private slots:
    // A number the file gave and the text of the box showing it are the same value, whatever the
    // decimal separator, trailing zeros or blanks; another number is not.
    void sameValue_data()
    {
        QTest::addColumn<QVariant>("carregat");
        QTest::addColumn<QVariant>("caixa");
        QTest::addColumn<bool>("igual");
        QTest::newRow("5 and \"5\"") << QVariant(5) << QVariant(QStringLiteral("5")) << true;
        QTest::newRow("5 and \" 5 \"") << QVariant(qint64(5)) << QVariant(QStringLiteral(" 5 ")) << true;
        // The box's text is read as a number with either separator, so "9,50" and 9.5 meet as 9.5.
        QTest::newRow("9.5 and \"9,50\"") << QVariant(9.5) << QVariant(QStringLiteral("9,50")) << true;
        QTest::newRow("9.5 and \"9.5\"") << QVariant(9.5) << QVariant(QStringLiteral("9.5")) << true;
        QTest::newRow("\"9,50\" and 9.5") << QVariant(QStringLiteral("9,50")) << QVariant(9.5) << true;
        QTest::newRow("5 and 5.0") << QVariant(5) << QVariant(5.0) << true;
        QTest::newRow("5 and \"6\"") << QVariant(5) << QVariant(QStringLiteral("6")) << false;
        QTest::newRow("9.5 and \"9,6\"") << QVariant(9.5) << QVariant(QStringLiteral("9,6")) << false;
        // Text that is only partly a number must not match on its leading digits.
        QTest::newRow("5 and \"5a\"") << QVariant(5) << QVariant(QStringLiteral("5a")) << false;
        QTest::newRow("5 and Null") << QVariant(5) << QVariant() << false;
        // A Null field shows as an empty box, so leaving it empty is no change, while Null against
        // 5 in the row above is one.
        QTest::newRow("Null and \"\"") << QVariant() << QVariant(QString()) << true;
        // Two texts are not read as numbers, even when both look like one: here "5.0" is a change.
        QTest::newRow("texts exactly: \"5\" and \"5.0\"") << QVariant(QStringLiteral("5")) << QVariant(QStringLiteral("5.0")) << false;
        // Integers beyond a double's 53 bits are compared exactly.
        const qint64 p53 = qint64(1) << 53;
        // 2^53 + 1 has no double of its own and rounds to 2^53, so a comparison through doubles
        // would call these two equal and lose the edit.
        QTest::newRow("2^53 and 2^53 + 1") << QVariant(p53) << QVariant(p53 + 1) << false;
        QTest::newRow("2^53 + 1 and itself") << QVariant(p53 + 1) << QVariant(p53 + 1) << true;
        QTest::newRow("2^53 and \"2^53 + 1\"") << QVariant(p53) << QVariant(QString::number(p53 + 1)) << false;
        QTest::newRow("2^53 + 1 and \" 2^53 + 1 \"") << QVariant(p53 + 1) << QVariant(QLatin1Char(' ') + QString::number(p53 + 1) + QLatin1Char(' ')) << true;
        QTest::newRow("2^53 and 2^53 + 1 unsigned") << QVariant(p53) << QVariant(quint64(p53 + 1)) << false;
        QTest::newRow("int64 max and max - 1") << QVariant(std::numeric_limits<qint64>::max()) << QVariant(std::numeric_limits<qint64>::max() - 1) << false;
        // The maximum is 2^63 - 1. As doubles both would be 2^63, and 2^63 forced into a qint64
        // would turn negative, so signed and unsigned need comparing without either conversion.
        QTest::newRow("int64 max and 2^63 unsigned") << QVariant(std::numeric_limits<qint64>::max()) << QVariant(quint64(1) << 63) << false;
        QTest::newRow("int64 min and itself as text") << QVariant(std::numeric_limits<qint64>::min()) << QVariant(QString::number(std::numeric_limits<qint64>::min())) << true;
        // The real is exactly 2^53; it is the integer that would be rounded onto it if converted
        // to a double.
        QTest::newRow("2^53 + 1 and 2^53 as a real") << QVariant(p53 + 1) << QVariant(double(p53)) << false;
        QTest::newRow("2^53 and 2^53 as a real") << QVariant(p53) << QVariant(double(p53)) << true;
        QTest::newRow("-5 and -5.0") << QVariant(-5) << QVariant(-5.0) << true;
        QTest::newRow("-5 and 5.0") << QVariant(-5) << QVariant(5.0) << false;
        QTest::newRow("5 and 5.5") << QVariant(5) << QVariant(5.5) << false;
        QTest::newRow("0 and -0.0") << QVariant(0) << QVariant(-0.0) << true;
        // 2^63 is a power of two, so the double holds it exactly, though it lies one past the
        // qint64 range.
        QTest::newRow("2^63 unsigned and 2^63 as a real") << QVariant(quint64(1) << 63) << QVariant(9223372036854775808.0) << true;
        QTest::newRow("texts exactly: \"Anna\" and \"anna\"") << QVariant(QStringLiteral("Anna")) << QVariant(QStringLiteral("anna")) << false;
    }
    void sameValue()
    {
        QFETCH(QVariant, carregat);
        QFETCH(QVariant, caixa);
        QFETCH(bool, igual);
        QCOMPARE(mateixValor(carregat, caixa), igual);
        // The answer must not depend on which side is the loaded value, so each row is also run
        // with its sides swapped.
        QCOMPARE(mateixValor(caixa, carregat), igual);
    }

    // A number loaded and shown unchanged as its text is not written back over another
    // computer's value; the field typed in is.
    void numberShownAsTextIsNotWritten()
    {
        testsupport::TestEnv env;
        Database db = Database::create(env.path(QStringLiteral("canvis.db")));
        db.execute(QStringLiteral("create table t (clau integer, nota real, nom text)"));
        db.execute(QStringLiteral("insert into t values (1, 9.5, 'Anna')"));
        Database altre = Database::open(env.path(QStringLiteral("canvis.db")));
        // The other computer's save, made after this record's 9.5 was loaded: the file now holds
        // 8.25, which the save below knows nothing of.
        altre.execute(QStringLiteral("update t set nota = 8.25 where clau = 1"));
        // campsEditats takes the field names, the values as loaded and the values in the boxes.
        // "9,50" equals the loaded 9.5, so nota drops out; "Berta" differs from "Anna", so nom
        // alone is written. Comparing the texts as they stand would put 9.5 back over 8.25.
        QCOMPARE(escriureCanvis(db, QStringLiteral("t"), QStringLiteral("clau = ?"), {1},
                                campsEditats({QStringLiteral("nota"), QStringLiteral("nom")}, {9.5, QStringLiteral("Anna")},
                                             {QStringLiteral("9,50"), QStringLiteral("Berta")})),
                 Escriptura::Escrita);
        // Read through the other connection, so the saved name must have reached the file and not
        // just db's own view.
        QCOMPARE(altre.rows(QStringLiteral("select nota, nom from t")), (QList<QVariantList>{{8.25, QStringLiteral("Berta")}}));
    }
};

TORVEL_TEST_CLASS(TstCanvis)
#include "tst_canvis.moc"
