// The font names that layouts and formats use find a face of their own width: a right-aligned total
// drawn in "Arial Narrow" must keep to the room the layout gives it.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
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
    // A file name wider than the box may be is not cut, in a short text or a long one.
    void longMessageKeepsItsButtonsOnTheScreen_data()
    {
        QTest::addColumn<int>("lines");
        // Whether the text scrolls: 0 no, 1 yes, -1 as the screen's height decides.
        QTest::addColumn<int>("scrolls");
        QTest::addColumn<bool>("nomLlarg");
        QTest::newRow("short") << 3 << 0 << false;
        QTest::newRow("ten lines") << 10 << -1 << false;
        QTest::newRow("sixty lines") << 60 << 1 << false;
        QTest::newRow("two hundred long lines") << 200 << 1 << false;
        QTest::newRow("short, a long file name") << 3 << 0 << true;
        QTest::newRow("sixty lines, a long file name") << 60 << 1 << true;
    }
    void longMessageKeepsItsButtonsOnTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(int, scrolls);
        QFETCH(bool, nomLlarg);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("Taula_%1: una taula afegida al fitxer que no s'ha pogut refer a la còpia reparada; "
                                   "les seves %1 files no hi són, el fitxer danyat les guarda")
                        .arg(i);
        if (nomLlarg)
            text << QStringLiteral("El fitxer danyat es conservarà com a /home/club/Copa_Catalunya_Conjunts_i_Individuals_"
                                   "Temporada_2026_Fase_Territorial_Barcelona_Definitiva_Revisada_Per_La_Federacio_Catalana.bak. "
                                   "Voleu substituir-lo per la còpia reparada?");
        QWidget pare;
        QRect caixa, boto, pantalla;
        QString mostrat;
        bool desplacable = false;
        QStringList tallats;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caixa = box->frameGeometry();
                pantalla = box->screen()->availableGeometry();
                if (QAbstractButton *b = box->button(QMessageBox::Yes))
                    boto = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                // Each text shown fits the room it has: none runs past its right edge.
                for (const QLabel *l : box->findChildren<QLabel *>()) {
                    if (!l->isVisibleTo(box) || l->text().isEmpty())
                        continue;
                    if (l->text().contains(QLatin1String("Taula_1:")))
                        mostrat = l->text();
                    const int room = l->contentsRect().width();
                    if (QFontMetrics(l->font()).boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, l->text()).width() > room)
                        tallats << QStringLiteral("a text of %1 px").arg(room);
                }
                if (const auto *panell = box->findChild<QAbstractScrollArea *>(QStringLiteral("panellText"))) {
                    desplacable = panell->verticalScrollBar()->isVisibleTo(box);
                    if (const auto *t = qobject_cast<const QTextEdit *>(panell))
                        mostrat = t->toPlainText();
                    if (panell->horizontalScrollBar()->maximum() > 0)
                        tallats << QStringLiteral("the pane, by %1 px").arg(panell->horizontalScrollBar()->maximum());
                }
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
        QVERIFY2(tallats.isEmpty(), qPrintable(tallats.join(QStringLiteral(", "))));
        if (scrolls >= 0)
            QCOMPARE(desplacable, scrolls == 1);
    }

    // A message shows its text as written, also one holding what looks like markup (a value the
    // user stored, named in the message), whether in the box's own label or in the pane of a long one.
    void messageTextShownAsWritten_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << 1;
        QTest::newRow("long") << 80;
    }
    void messageTextShownAsWritten()
    {
        QFETCH(int, lines);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("Licencia = \"<b>%1</b> &amp; <i>x</i>\"").arg(i);
        QWidget pare;
        QString mostrat;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                if (const auto *panell = box->findChild<QTextEdit *>(QStringLiteral("panellText")))
                    mostrat = panell->toPlainText();
                else if (const auto *l = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                    mostrat = l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()))
                                  ? l->text()
                                  : QStringLiteral("(markup)");
                box->done(QMessageBox::Ok);
            }
        });
        common::WidgetDialogBackend().messageBox(&pare, QMessageBox::Warning, QStringLiteral("Obrir"), text.join(QLatin1Char('\n')),
                                                 QMessageBox::Ok, QMessageBox::Ok);
        QCOMPARE(mostrat, text.join(QLatin1Char('\n')));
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
