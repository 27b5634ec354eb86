// Window measures in twips and stored colour values.
#include <QtTest>

#include "support/testmain.h"
#include "common/units.h"

using namespace common::units;

// Checks the conversions of common::units against worked values: twips to pixels and back at a
// given or overridden resolution, twips to millimetres, and stored colour numbers to QColor and
// back. The pixel and plain colour checks are data-driven, so a new case is one more row in the
// matching _data slot. The logical resolution is the state the tests share through the units code,
// and it is reset after each of them.
class TstUnits : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function, also one that failed half way, so the 120 dpi
    // override cannot leak into a later test.
    void cleanup() { setLogicalDpi(0); }

    void twipsAndPixels_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one inch at 96") << 96.0 << 1440 << 96;
        QTest::newRow("15 twips a pixel at 96") << 96.0 << 15 << 1;
        // 8 * 96 / 1440 is 0.53 of a pixel and gives 1; the 7 twips of the next row are 0.47 and
        // give 0.
        QTest::newRow("half a pixel rounds up") << 96.0 << 8 << 1;
        QTest::newRow("below half rounds down") << 96.0 << 7 << 0;
        QTest::newRow("toolbar strip") << 96.0 << 435 << 29;
        QTest::newRow("one inch at 144") << 144.0 << 1440 << 144;
        QTest::newRow("negative") << 96.0 << -1440 << -96;
    }
    void twipsAndPixels()
    {
        QFETCH(double, dpi);
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips, dpi), pixels);
        // Back from the pixels, within half a pixel.
        QVERIFY(qAbs(pixelsToTwips(pixels, dpi) - twips) <= 1440 / dpi / 2 + 1);
    }

    void logicalDpiOverride()
    {
        setLogicalDpi(120);
        QCOMPARE(logicalDpi(), 120.0);
        QCOMPARE(twipsToPixels(1440), 120);
        setLogicalDpi(0);
        QVERIFY(logicalDpi() > 0);
    }

    void rectanglesKeepTouchingEdges()
    {
        // Two parts that touch in twips touch in pixels, whatever the rounding of each edge.
        const QRect a = twipsToPixels(QRect(120, 3135, 9000, 372), 96);
        // 3135 + 372 = 3507, so the first ends in twips where this one starts. The check adds y
        // and height because QRect::bottom() is one less than that sum.
        const QRect b = twipsToPixels(QRect(120, 3507, 9000, 2000), 96);
        QCOMPARE(a.y() + a.height(), b.y());
    }

    void millimetres()
    {
        QCOMPARE(twipsToMillimetres(1440), 25.4);
        QCOMPARE(millimetresToTwips(25.4), 1440.0);
        // 567 twips are 10.00125 mm, so this one needs a tolerance.
        QVERIFY(qAbs(twipsToMillimetres(567) - 10.0) < 0.01);
    }

    void colours_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << Q_INT64_C(0) << QColor(0, 0, 0);
        QTest::newRow("red in the low byte") << Q_INT64_C(255) << QColor(255, 0, 0);
        QTest::newRow("green") << Q_INT64_C(65280) << QColor(0, 255, 0);
        QTest::newRow("blue in the high byte") << Q_INT64_C(16711680) << QColor(0, 0, 255);
        // Red is the lowest byte: 0x56 is red, 0x34 green and 0x12 blue, the reverse of the usual
        // RRGGBB reading.
        QTest::newRow("mixed") << Q_INT64_C(0x123456) << QColor(0x56, 0x34, 0x12);
        QTest::newRow("white") << Q_INT64_C(16777215) << QColor(255, 255, 255);
    }
    void colours()
    {
        QFETCH(qint64, value);
        QFETCH(QColor, color);
        QCOMPARE(vbColorToQColor(value), color);
        QCOMPARE(qColorToVbColor(color), value);
        QVERIFY(!isSystemColor(value));
    }

    void systemColours()
    {
        // Stored as unsigned or, from a signed 32-bit column, as negative numbers.
        const qint64 buttonFace = systemColor(ButtonFace);
        QCOMPARE(buttonFace, Q_INT64_C(0x8000000F));
        QVERIFY(isSystemColor(buttonFace));
        // The same 32 bits read as signed: 0x8000000F is 2147483663, and less 2^32 that is
        // -2147483633.
        QVERIFY(isSystemColor(Q_INT64_C(-2147483633)));
        QCOMPARE(vbColorToQColor(buttonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
        QCOMPARE(vbColorToQColor(Q_INT64_C(-2147483633)), vbColorToQColor(buttonFace));
        QCOMPARE(vbColorToQColor(systemColor(WindowText)), QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
        QCOMPARE(vbColorToQColor(systemColor(Highlight)), QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
        // A system colour converted back is a plain colour value.
        QVERIFY(!isSystemColor(qColorToVbColor(vbColorToQColor(buttonFace))));
    }
};

TORVEL_TEST_CLASS(TstUnits)
#include "tst_units.moc"
