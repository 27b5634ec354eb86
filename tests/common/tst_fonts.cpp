// The font names that layouts and formats use find a face of their own width: a right-aligned total
// drawn in "Arial Narrow" must keep to the room the layout gives it.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

#include "common/ui/fonts.h"
#include "support/testmain.h"

class TstFonts : public QObject {
    Q_OBJECT

    static double width(const char *family, bool bold)
    {
        QFont f(QString::fromLatin1(family));
        f.setPointSize(72);
        f.setBold(bold);
        return QFontMetricsF(f).horizontalAdvance(QStringLiteral("11.248"));
    }

private slots:
    void initTestCase() { common::installFontSubstitutes(); }

    // A score screen's total is laid out for a condensed face: the wide face that stands in for an unknown
    // name would push it off the screen's left edge or over the next value.
    void narrowNameIsNarrow_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold") << true;
    }
    void narrowNameIsNarrow()
    {
        QFETCH(bool, bold);
        const double narrow = width("Arial Narrow", bold);
        const double arial = width("Arial", bold);
        QVERIFY2(narrow < 0.9 * arial, qPrintable(QStringLiteral("Arial Narrow %1 (%2), Arial %3 (%4)")
                                                      .arg(narrow)
                                                      .arg(QFontInfo(QFont(QStringLiteral("Arial Narrow"))).family())
                                                      .arg(arial)
                                                      .arg(QFontInfo(QFont(QStringLiteral("Arial"))).family())));
    }

    // "Arial" gets a face of Arial's widths, not the wider default sans face.
    void arialKeepsItsWidths()
    {
        QFont f(QStringLiteral("Arial"));
        const QString family = QFontInfo(f).family();
        QVERIFY2(family == QLatin1String("Liberation Sans") || family == QLatin1String("Arial"), qPrintable(family));
    }
};

TORVEL_TEST_CLASS(TstFonts)
#include "tst_fonts.moc"
