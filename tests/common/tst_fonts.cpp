// The font names that layouts and formats use find a face of their own width: a right-aligned total
// drawn in "Arial Narrow" must keep to the room the layout gives it.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "common/ui/dialogs.h"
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

    // A message box whose text is longer than the screen is high (the list of what a repair lost)
    // keeps its buttons on the screen; its whole text can still be read; a short one is as it was.
    void longMessageKeepsItsButtonsOnTheScreen_data()
    {
        QTest::addColumn<int>("lines");
        // Whether the text scrolls: 0 no, 1 yes, -1 as the screen's height decides.
        QTest::addColumn<int>("scrolls");
        QTest::newRow("short") << 3 << 0;
        QTest::newRow("ten lines") << 10 << -1;
        QTest::newRow("sixty lines") << 60 << 1;
        QTest::newRow("two hundred long lines") << 200 << 1;
    }
    void longMessageKeepsItsButtonsOnTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(int, scrolls);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("Taula_%1: una taula afegida al fitxer que no s'ha pogut refer a la còpia reparada; "
                                   "les seves %1 files no hi són, el fitxer danyat les guarda")
                        .arg(i);
        QWidget pare;
        QRect caixa, boto, pantalla;
        QString mostrat;
        bool desplacable = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caixa = box->frameGeometry();
                pantalla = box->screen()->availableGeometry();
                if (QAbstractButton *b = box->button(QMessageBox::Yes))
                    boto = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                for (const QLabel *l : box->findChildren<QLabel *>())
                    if (l->isVisibleTo(box) && l->text().contains(QLatin1String("Taula_1:")))
                        mostrat = l->text();
                desplacable = box->findChild<QWidget *>(QStringLiteral("panellText")) != nullptr;
                box->done(QMessageBox::Yes);
            }
        });
        const auto r = common::WidgetDialogBackend().messageBox(&pare, QMessageBox::Question, QStringLiteral("Reparació"),
                                                                text.join(QLatin1Char('\n')),
                                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QCOMPARE(r, QMessageBox::Yes);
        QVERIFY(caixa.isValid());
        QVERIFY2(caixa.height() <= pantalla.height(),
                 qPrintable(QStringLiteral("box %1 px high, screen %2").arg(caixa.height()).arg(pantalla.height())));
        QVERIFY2(caixa.width() <= pantalla.width(), qPrintable(QString::number(caixa.width())));
        QVERIFY2(boto.isValid() && pantalla.contains(boto),
                 qPrintable(QStringLiteral("button at %1,%2").arg(boto.x()).arg(boto.y())));
        QCOMPARE(mostrat, text.join(QLatin1Char('\n')));
        if (scrolls >= 0)
            QCOMPARE(desplacable, scrolls == 1);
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
