// Dates as people type them, as the files keep them, and the date box that takes them.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QtTest>

#include "support/testmain.h"
#include "common/dates.h"
#include "common/state.h"
#include "common/ui/caixadata.h"
#include "common/ui/dialogs.h"

// Checks the two date readers on plain values, then drives a shown CaixaData with simulated keys
// and clicks. Qt Test runs each private slot as a test, and one that has a partner ending in _data
// runs once per row of it. Both box tests set the language and put scripted dialogs in place
// before building the box, so its messages can be read back. In both, the lowest date of the
// range, 31/12/1898, stands for an empty box.
class TstDates : public QObject {
    Q_OBJECT

private slots:
    // An empty text and an unreadable one both give an invalid date; only the readable column
    // tells them apart.
    void typedDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");  // invalid: no date
        QTest::addColumn<bool>("readable");
        QTest::newRow("slashes") << "15/03/2008" << QDate(2008, 3, 15) << true;
        QTest::newRow("no separators") << "15032008" << QDate(2008, 3, 15) << true;
        // Six digits are cut in pairs: 15, 03 and 08, with 08 taken as 2008.
        QTest::newRow("six digits") << "150308" << QDate(2008, 3, 15) << true;
        QTest::newRow("short parts") << "5.3.08" << QDate(2008, 3, 5) << true;
        QTest::newRow("dashes") << "05-03-2008" << QDate(2008, 3, 5) << true;
        // Against the reference date in 2026 that typedDate passes, 98 goes back to 1998 while 26
        // stays in 2026.
        QTest::newRow("two-digit year, last century") << "01/02/98" << QDate(1998, 2, 1) << true;
        QTest::newRow("two-digit year, this year") << "01/02/26" << QDate(2026, 2, 1) << true;
        QTest::newRow("year first") << "2010-05-03" << QDate(2010, 5, 3) << true;
        QTest::newRow("empty") << "  " << QDate() << true;
        QTest::newRow("no such day") << "31/02/2008" << QDate() << false;
        // Day and month alone are refused, not completed with the current year.
        QTest::newRow("no year") << "1503" << QDate() << false;
        QTest::newRow("three-digit year") << "15/03/200" << QDate() << false;
        QTest::newRow("letters") << "15 mar 2008" << QDate() << false;
    }
    void typedDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(bool, readable);
        // Starts as the opposite of the expected value, so a reader that never sets the flag fails
        // the test.
        bool ok = !readable;
        // The fixed reference date keeps the two-digit years giving the same result whatever day
        // the test runs.
        QCOMPARE(common::dataTeclejada(typed, &ok, QDate(2026, 12, 14)), date);
        QCOMPARE(ok, readable);
    }

    // Text with slashes is read day first, so 03/05/2010 is 3 May; a null value gives an invalid
    // date.
    void storedDate()
    {
        QCOMPARE(common::dataDesada(QStringLiteral("2010-05-03")), QDate(2010, 5, 3));
        QCOMPARE(common::dataDesada(QStringLiteral("2010-05-03T00:00:00")), QDate(2010, 5, 3));
        QCOMPARE(common::dataDesada(QStringLiteral("03/05/2010")), QDate(2010, 5, 3));
        QCOMPARE(common::dataDesada(QDate(2010, 5, 3)), QDate(2010, 5, 3));
        QVERIFY(!common::dataDesada(QVariant()).isValid());
    }

    // The box takes a typed date, emptying it gives "no date", an unreadable text is said and the
    // box keeps its date; an empty box's calendar opens on the current month.
    void dateBox()
    {
        common::state::Idioma = 1;
        common::ScopedScriptedDialogs dialogs;
        common::CaixaData box;
        const QDate buida(1898, 12, 31);
        box.setDateRange(buida, QDate(2100, 12, 31));
        // Qt shows this text in place of the lowest date. It has to be a space, as an empty string
        // turns the feature off.
        box.setSpecialValueText(QStringLiteral(" "));
        box.setDate(buida);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        // Replaces the whole text and confirms with Return; given an empty string it only deletes
        // and confirms.
        auto teclejar = [&box](const QString &text) {
            box.selectAll();
            QTest::keyClick(&box, Qt::Key_Backspace);
            QTest::keyClicks(&box, text);
            QTest::keyClick(&box, Qt::Key_Return);
        };
        teclejar(QStringLiteral("15/03/2008"));
        QCOMPARE(box.date(), QDate(2008, 3, 15));
        teclejar(QStringLiteral("01022010"));
        QCOMPARE(box.date(), QDate(2010, 2, 1));
        QCOMPARE(box.text(), QStringLiteral("01/02/2010"));
        // No message so far, so the single one counted below comes from 31/02/2008.
        QVERIFY(dialogs->messages().isEmpty());
        teclejar(QStringLiteral("31/02/2008"));
        QCOMPARE(box.date(), QDate(2010, 2, 1));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->lastMessage().text.contains(QStringLiteral("31/02/2008")));
        teclejar(QString());
        QVERIFY(box.buida());
        // Leaving the box takes the typed date as well.
        box.selectAll();
        // No Return this time: losing the focus alone must turn 070605 into 7 June 2005. The box
        // was empty before, so the date cannot be left over.
        QTest::keyClicks(&box, QStringLiteral("070605"));
        box.clearFocus();
        QCOMPARE(box.date(), QDate(2005, 6, 7));

        // Taken literally, the empty date would open the calendar on December 1898.
        box.setDate(buida);
        // A click on the box's arrow opens the calendar.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
        QCalendarWidget *c = box.calendarWidget();
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->yearShown(), QDate::currentDate().year());
        QCOMPARE(c->monthShown(), QDate::currentDate().month());
        c->window()->hide();
    }

    // A date typed over the box's selected date replaces it, however the date was selected; dots
    // separate the parts as well as slashes.
    void typedOverTheSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ctrl+a, slashes") << "ctrl+a" << "01/02/2010" << QDate(2010, 2, 1);
        QTest::newRow("shift+home, no separators") << "shift+home" << "01022010" << QDate(2010, 2, 1);
        QTest::newRow("double-click, dots") << "double-click" << "1.2.2010" << QDate(2010, 2, 1);
        QTest::newRow("ctrl+a, dots, two-digit year") << "ctrl+a" << "05.03.08" << QDate(2008, 3, 5);
        // This row deletes the date first, so the typing meets an empty field instead of a
        // selection.
        QTest::newRow("emptied first, dots") << "backspace" << "07.06.2005" << QDate(2005, 6, 7);
    }
    void typedOverTheSelection()
    {
        QFETCH(QString, selection);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        common::state::Idioma = 1;
        common::ScopedScriptedDialogs dialogs;
        common::CaixaData box;
        box.setDateRange(QDate(1898, 12, 31), QDate(2100, 12, 31));
        box.setSpecialValueText(QStringLiteral(" "));
        box.setDate(QDate(2008, 3, 15));
        box.show();
        // Keyboard focus needs an active window, not just a visible one.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QLineEdit *edit = box.findChild<QLineEdit *>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
        QVERIFY(box.hasFocus());
        if (selection == QLatin1String("ctrl+a")) {
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        } else if (selection == QLatin1String("shift+home")) {
            // The click left the cursor inside the text; going to the end first makes Shift+Home
            // take in the whole date.
            QTest::keyClick(&box, Qt::Key_End);
            QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
        } else if (selection == QLatin1String("double-click")) {
            QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
        } else {
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&box, Qt::Key_Backspace);
        }
        // A double-click too must select the full date, not just one part of it.
        if (selection != QLatin1String("backspace"))
            QCOMPARE(edit->selectedText(), QStringLiteral("15/03/2008"));
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.date(), date);
        QVERIFY(dialogs->messages().isEmpty());
    }
};

TORVEL_TEST_CLASS(TstDates)
#include "tst_dates.moc"
