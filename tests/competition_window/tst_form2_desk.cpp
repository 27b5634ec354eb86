// The competition window with the scoring desk built in: a scorer types a bib and moves to an
// apparatus in the locator, types the marks and accepts; the exercise is accepted, the
// participant's apparatus mark and all-around are written and the participant list shows them.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include "support/testmain.h"
#include "common/apparatus.h"
#include "common/dates.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "form2controls.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/profile.h"
#include "scoring/ui/deskwidget.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace competition_window;
using scoring::Caixa;
namespace st = common::state;

class TstForm2Desk : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    int fitxers = 0;

    static QWidget *focus() { return QApplication::focusWidget(); }

    // A competition of a test's own: six gymnasts (bibs 10 to 15) on the rope, the hoop and the
    // ball, each with a judges' panel. The window opens it while the returned guard lives.
    [[nodiscard]] auto competicioPropia()
    {
        const QString fitxer = env->path(QStringLiteral("Llista%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.apparatusPerIndividual = 3;
        spec.withMarks = false;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        testsupport::addJudgesPanel(db);
        st::NomBaseDades = fitxer;
        return qScopeGuard([this] { st::NomBaseDades = path; });
    }

    // The results of a bib's exercises (apparatus -> Rot.TOTAL, Control, gim mark).
    static QMap<int, QStringList> resultats(const QString &fitxer, int dorsal)
    {
        store::Database db = store::Database::open(fitxer);
        QMap<int, QStringList> r;
        for (int a = 1; a <= 3; ++a)
            r[a] = QStringList{
                db.scalar(QStringLiteral("select TOTAL from Rot where Num = ? and Aparell = ?"), {dorsal, a}).toString(),
                db.scalar(QStringLiteral("select Control from Rot where Num = ? and Aparell = ?"), {dorsal, a}).toString(),
                db.scalar(QStringLiteral("select %1 from gim where Dorsal = ?").arg(common::apparatusColumn(a)), {dorsal})
                    .toString()};
        return r;
    }

    // Clicks the list's cell of a bib and a column, as the scorer does.
    static void clicarCella(Form2 *f, int dorsal, int column)
    {
        QTableView *grid = ctl(f).SgGim();
        const QModelIndex index = ctl(f).DtGim()->index(ctl(f).DtGim()->filaDorsal(dorsal), column);
        QVERIFY(index.isValid());
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // The window opened and active, with its desk; null when either is missing.
    static DeskAdapter *obrirAmbEscriptori(QPointer<Form2> &f)
    {
        f = openForm2(nullptr);
        if (!f || !QTest::qWaitForWindowActive(f.data()))
            return nullptr;
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        return adapter && adapter->widget() ? adapter : nullptr;
    }

    // Types a bib into the desk's number box and looks it up with Enter.
    static void teclejarDorsal(scoring::DeskWidget *w, int dorsal)
    {
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QString::number(dorsal));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
    }

    // Types a whole strip from the first difficulty box, the first difficulty mark unless it is
    // already there, and accepts it with Enter in the total box.
    static void teclejarIAcceptar(scoring::DeskWidget *w, const QString &d1, const QString &total)
    {
        w->caixa({Caixa::D, 0})->setFocus();
        QTRY_COMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), d1);
        for (int step = 0; step < 12 && focus() != w->caixa({Caixa::Nota, 0}); ++step) {
            if (focus() == w->caixa({Caixa::E, 2}))
                QTest::keyClicks(focus(), QStringLiteral("8"));
            QTest::keyClick(focus(), Qt::Key_Return);
        }
        QCOMPARE(focus(), w->caixa({Caixa::Nota, 0}));
        QCOMPARE(w->caixa({Caixa::Nota, 0})->text(), total);
        QTest::keyClick(focus(), Qt::Key_Return);
    }

    // Bib 12's rope accepted at 15.250 and bib 13's ball at 14.000, typed on the desk.
    static void acceptarDosExercicis(Form2 *f, scoring::DeskWidget *w)
    {
        const struct {
            int dorsal, aparell;
            const char *d1, *total;
        } exercicis[] = {{12, 1, "7,25", "15.250"}, {13, 3, "6", "14.000"}};
        for (const auto &e : exercicis) {
            f->Variables.ColumnaAparellDemanada = 5 + e.aparell;
            teclejarDorsal(w, e.dorsal);
            QCOMPARE(w->desk().exercici().num, e.dorsal);
            QCOMPARE(w->desk().exercici().aparell, e.aparell);
            teclejarIAcceptar(w, QString::fromLatin1(e.d1), QString::fromLatin1(e.total));
        }
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Desk.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        testsupport::addJudgesPanel(db);
        st::Idioma = 1;
        st::NomBaseDades = path;
        st::OpcioNotaMaximaE = 10;
        st::TitolCompeticio = QStringLiteral("Copa Catalana");
        st::CodisOrdreGim = QStringLiteral("1");
    }

    void typedExerciseIsAcceptedAndListed()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        QVERIFY(f->locatorSlot()->isAncestorOf(w->TxNum()));
        QVERIFY(f->marksSlot()->isAncestorOf(w->FrNotes()));
        // The window and the desk read one set of shared variables.
        QCOMPARE(&w->v(), &f->Variables);
        w->v().ConvertDeduccio = false;

        // Bib 11, then "/" in the first box moves to its second apparatus.
        teclejarDorsal(w, 11);
        QCOMPARE(w->desk().exercici().num, 11);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClick(focus(), '/');
        QCOMPARE(w->desk().exercici().aparell, 2);
        // The list stands on the participant.
        QCOMPARE(ctl(f).DtGim()->dorsal(ctl(f).SgGim()->currentIndex().row()), 11);

        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5,5"));
        QCOMPARE(f->Variables.ExerciciModificat, 1);
        for (int step = 0; step < 12 && focus() != w->caixa({Caixa::Nota, 0}); ++step) {
            if (focus() == w->caixa({Caixa::E, 2}))
                QTest::keyClicks(focus(), QStringLiteral("8"));
            QTest::keyClick(focus(), Qt::Key_Return);
        }
        QCOMPARE(focus(), w->caixa({Caixa::Nota, 0}));
        QCOMPARE(w->caixa({Caixa::Nota, 0})->text(), QStringLiteral("13.500"));
        QTest::keyClick(focus(), Qt::Key_Return);  // the total box accepts

        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select Control from Rot where Num = 11 and Aparell = 2")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select TOTAL from Rot where Num = 11 and Aparell = 2")).toString(),
                 QStringLiteral("13.500"));
        const QString columna = common::apparatusColumn(2);
        QCOMPARE(db.scalar(QStringLiteral("select %1 from gim where Dorsal = 11").arg(columna)).toDouble(), 13.5);
        QCOMPARE(db.scalar(QStringLiteral("select Total from gim where Dorsal = 11")).toDouble(), 13.5);
        QCOMPARE(f->Variables.ExerciciModificat, 0);
        // The list shows the new mark on the participant's row (column 7 = the second apparatus).
        const int row = ctl(f).DtGim()->filaDorsal(11);
        QVERIFY(row >= 0);
        QCOMPARE(ctl(f).DtGim()->valor(row, 7).toDouble(), 13.5);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A cell of the list chosen by mouse or by the arrow keys while the desk is shown opens on the
    // desk the exercise of the apparatus it names, also along the row of the participant the desk
    // already shows. The marks then typed and accepted are that exercise's: the participant's other
    // results, accepted or not, stay as they were.
    void listCellOpensItsApparatus_data()
    {
        QTest::addColumn<QStringList>("passos");  // "click <bib> <column>" or "key <Left|Right|Up|Down>"
        QTest::addColumn<int>("dorsal");
        QTest::addColumn<int>("aparell");
        QTest::newRow("click on the same row") << QStringList{"click 12 6", "click 12 7"} << 12 << 2;
        QTest::newRow("click from the accepted to an empty one")
            << QStringList{"click 13 8", "click 13 6"} << 13 << 1;
        QTest::newRow("right arrow") << QStringList{"click 12 6", "key Right"} << 12 << 2;
        QTest::newRow("two right arrows") << QStringList{"click 12 6", "key Right", "key Right"} << 12 << 3;
        QTest::newRow("left arrow") << QStringList{"click 13 8", "key Left"} << 13 << 2;
        QTest::newRow("down and up") << QStringList{"click 12 7", "key Down", "key Up"} << 12 << 2;
        QTest::newRow("down") << QStringList{"click 12 7", "key Down"} << 13 << 2;
        QTest::newRow("name, then the same row's apparatus") << QStringList{"click 12 0", "click 12 8"} << 12 << 3;
    }
    void listCellOpensItsApparatus()
    {
        QFETCH(QStringList, passos);
        QFETCH(int, dorsal);
        QFETCH(int, aparell);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        const QString fitxer = st::NomBaseDades;
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        QVERIFY(f->botoManten(11)->isChecked());  // the desk layout is shown
        acceptarDosExercicis(f, w);
        QMap<int, QMap<int, QStringList>> abans;
        for (int d = 10; d <= 15; ++d)
            abans[d] = resultats(fitxer, d);
        QCOMPARE(abans[12][1], (QStringList{"15.250", "1", "15.250"}));
        QCOMPARE(abans[13][3], (QStringList{"14.000", "1", "14.000"}));

        QTableView *grid = ctl(f).SgGim();
        for (const QString &pas : passos) {
            const QStringList p = pas.split(QLatin1Char(' '));
            if (p.at(0) == QLatin1String("click")) {
                clicarCella(f, p.at(1).toInt(), p.at(2).toInt());
            } else {
                // The scorer comes back to the list, which keeps its cell, and moves with a key.
                grid->setFocus(Qt::MouseFocusReason);
                const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
                QTest::keyClick(grid, Qt::Key(keys.keyToValue(("Key_" + p.at(1)).toLatin1())));
            }
            // Wherever the list stands, its cell shown selected, the desk shows the exercise of the
            // apparatus the cell names.
            const QModelIndex cur = grid->currentIndex();
            QTRY_COMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{cur});
            if (cur.column() >= 6 && cur.column() <= 11) {
                QCOMPARE(w->desk().exercici().num, ctl(f).DtGim()->dorsal(cur.row()));
                QCOMPARE(w->desk().exercici().aparell, cur.column() - 5);
            }
        }
        QCOMPARE(w->desk().exercici().num, dorsal);
        QCOMPARE(w->desk().exercici().aparell, aparell);
        QCOMPARE(grid->currentIndex().row(), ctl(f).DtGim()->filaDorsal(dorsal));
        QCOMPARE(grid->currentIndex().column(), 5 + aparell);

        teclejarIAcceptar(w, QStringLiteral("5,5"), QStringLiteral("13.500"));
        QMap<int, QStringList> esperat = abans[dorsal];
        esperat[aparell] = QStringList{"13.500", "1", "13.500"};
        QCOMPARE(resultats(fitxer, dorsal), esperat);
        for (int d = 10; d <= 15; ++d)
            if (d != dorsal)
                QCOMPARE(resultats(fitxer, d), abans[d]);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // An accepted exercise whose stored totals are not the ones its marks make today, shown on the
    // desk (the focus in its first box) and left without typing: by another cell of the list, the
    // timer's refresh or closing the window. Its result stays the accepted one in the file, the strip
    // shows that result, and nothing is asked.
    void acceptedResultIsOnlyShown_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("another bib") << "click 13 6";
        QTest::newRow("the bib's other apparatus") << "click 12 7";
        QTest::newRow("the same cell") << "click 12 6";
        QTest::newRow("timer refresh") << "timer";
        QTest::newRow("closing the window") << "close";
    }
    void acceptedResultIsOnlyShown()
    {
        QFETCH(QString, pas);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        const QString fitxer = st::NomBaseDades;
        const auto fila = [&fitxer] {
            store::Database db = store::Database::open(fitxer);
            return db.rows(QStringLiteral("select * from Rot where Num = 12 order by Aparell")) +
                   db.rows(QStringLiteral("select * from gim where Dorsal = 12"));
        };
        {
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("update Rot set D1 = '03.487', D2 = '02.308', E3 = '07.420', E4 = '07.914', "
                                      "TOTALD1 = '3.487', TOTALD2 = '2.308', TOTALD = '5.750', TOTALE = '8.350', "
                                      "TOTAL = '14.100', Control = 1 where Num = 12 and Aparell = 1"));
            db.execute(QStringLiteral("update gim set Corda = '14.100', Total = ' 14.100' where Dorsal = 12"));
        }
        const QList<QVariantList> abans = fila();
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;

        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 12);
        QCOMPARE(w->desk().exercici().num, 12);
        QCOMPARE(w->desk().exercici().aparell, 1);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QCOMPARE(w->caixa({Caixa::Nota, 0})->text(), QStringLiteral("14.100"));

        const QStringList p = pas.split(QLatin1Char(' '));
        if (p.at(0) == QLatin1String("click")) {
            clicarCella(f, p.at(1).toInt(), p.at(2).toInt());
            QTRY_COMPARE(w->desk().exercici().num, p.at(1).toInt());
            QCOMPARE(w->desk().exercici().aparell, p.at(2).toInt() - 5);
        } else if (p.at(0) == QLatin1String("timer")) {
            f->TimerRefresh();
        }
        if (w->desk().exercici().num == 12 && w->desk().exercici().aparell == 1)
            QCOMPARE(w->caixa({Caixa::Nota, 0})->text(), QStringLiteral("14.100"));
        QCOMPARE(f->Variables.ExerciciModificat, 0);
        f->close();
        QTRY_VERIFY(f.isNull());
        QCOMPARE(fila(), abans);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    }

    // With marks typed on the desk and not yet accepted, choosing another cell of the list, on the
    // same participant's row or another's, brings the list back to the participant on the desk; the
    // desk keeps its exercise and its marks, and accepting them stores them on that exercise.
    void pendingMarksKeepTheirExercise()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        const QString fitxer = st::NomBaseDades;
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        acceptarDosExercicis(f, w);
        const QMap<int, QStringList> abans = resultats(fitxer, 12);
        QTableView *grid = ctl(f).SgGim();
        const int fila = ctl(f).DtGim()->filaDorsal(12);

        clicarCella(f, 12, 7);
        QCOMPARE(w->desk().exercici().aparell, 2);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5,5"));
        QCOMPARE(f->Variables.ExerciciModificat, 1);

        const QList<QPair<int, int>> celles{{12, 6}, {12, 8}, {13, 7}, {11, 6}};
        QString tecleja;  // as the box keeps it once left
        auto seleccionada = [grid] { return grid->selectionModel()->selectedIndexes(); };
        for (const auto &[d, c] : celles) {
            clicarCella(f, d, c);
            if (tecleja.isEmpty())
                tecleja = w->desk().valor(scoring::CampD1);
            QVERIFY(!tecleja.isEmpty());
            QCOMPARE(grid->currentIndex(), ctl(f).DtGim()->index(fila, 0));
            // The cell clicked does not stay selected either.
            QTRY_COMPARE(seleccionada(), QModelIndexList{ctl(f).DtGim()->index(fila, 0)});
            QCOMPARE(w->desk().exercici().num, 12);
            QCOMPARE(w->desk().exercici().aparell, 2);
            QCOMPARE(w->desk().valor(scoring::CampD1), tecleja);
            QCOMPARE(f->Variables.ExerciciModificat, 1);
        }
        // The arrow keys from the participant's apparatus cell do the same.
        clicarCella(f, 12, 7);  // the cell of the exercise on the desk: nothing changes
        QCOMPARE(grid->currentIndex(), ctl(f).DtGim()->index(fila, 7));
        QCOMPARE(w->desk().valor(scoring::CampD1), tecleja);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down}) {
            grid->setCurrentIndex(ctl(f).DtGim()->index(fila, 7));
            grid->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(grid, key);
            QCOMPARE(grid->currentIndex(), ctl(f).DtGim()->index(fila, 0));
            QTRY_COMPARE(seleccionada(), QModelIndexList{ctl(f).DtGim()->index(fila, 0)});
            QCOMPARE(w->desk().exercici().aparell, 2);
            QCOMPARE(w->desk().valor(scoring::CampD1), tecleja);
        }

        teclejarIAcceptar(w, QString(), QStringLiteral("13.500"));
        QMap<int, QStringList> esperat = abans;
        esperat[2] = QStringList{"13.500", "1", "13.500"};
        QCOMPARE(resultats(fitxer, 12), esperat);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The window is resizable: at 1280x720 (and smaller and larger) the strips and the list span the
    // window, the status line stays at its foot, the desk and a good part of the list are shown, and
    // the desk keeps working.
    void windowFollowsItsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720 screen") << QSize(1280, 690);
        QTest::newRow("small") << QSize(900, 600);
        QTest::newRow("large") << QSize(1900, 1000);
    }
    void windowFollowsItsSize()
    {
        QFETCH(QSize, size);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QVERIFY(f->minimumSize().width() <= 900 && f->minimumSize().height() <= 600);
        QVERIFY(f->maximumSize().width() >= 1900 && f->maximumSize().height() >= 1000);
        f->resize(size);
        QTRY_COMPARE(f->size(), size);
        const auto c = ctl(f);
        QWidget *central = f->centralWidget();
        auto dins = [central](QWidget *w) { return QRect(w->mapTo(central, QPoint(0, 0)), w->size()); };
        const QRect area = central->rect();
        for (QWidget *w : {static_cast<QWidget *>(c.PnBotons()), static_cast<QWidget *>(c.PnLocal()),
                           static_cast<QWidget *>(c.FrNotes()), static_cast<QWidget *>(c.SgGim()),
                           static_cast<QWidget *>(c.PnSelec()), static_cast<QWidget *>(c.PnTotal())}) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            QVERIFY2(area.contains(dins(w)), qPrintable(w->objectName()));
        }
        // The strips and the list reach close to the right edge; the status line sits at the foot.
        // (The side panel, when shown, stands between the list and the right edge.)
        QWidget *dreta = c.PnClas()->isVisible() ? static_cast<QWidget *>(c.PnClas()) : c.SgGim();
        if (c.PnClas()->isVisible())
            QVERIFY(dins(c.SgGim()).right() < dins(c.PnClas()).left());
        for (QWidget *w : {static_cast<QWidget *>(c.FrNotes()), dreta, static_cast<QWidget *>(c.PnSelec())})
            QVERIFY2(area.right() - dins(w).right() < 30,
                     qPrintable(QStringLiteral("%1 %2 of %3").arg(w->objectName()).arg(dins(w).right()).arg(area.right())));
        QVERIFY(area.bottom() - dins(c.PnSelec()).bottom() < 30);
        QVERIFY(dins(c.SgGim()).top() >= dins(c.FrNotes()).bottom());
        QVERIFY(dins(c.SgGim()).bottom() < dins(c.PnSelec()).top());
        QVERIFY(c.SgGim()->height() > 5 * c.SgGim()->verticalHeader()->defaultSectionSize());

        // The desk still takes a bib.
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter && adapter->widget());
        scoring::DeskWidget *w = adapter->widget();
        teclejarDorsal(w, 12);
        QCOMPARE(w->desk().exercici().num, 12);
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The window's frame, its client area with the window manager's margins around it, lies wholly
    // on the screen's free area at the usual screen sizes: as large as the main window asks, within
    // that area, moved onto it as little as it takes (openbox frames with a 20 px caption, 1 px
    // sides and a 5 px foot).
    void frameLiesOnTheScreen_data()
    {
        QTest::addColumn<QRect>("lliure");
        QTest::addColumn<QMargins>("marges");
        QTest::addColumn<QRect>("desitjat");
        QTest::addColumn<QRect>("marc");
        const QMargins openbox(1, 20, 1, 5);
        for (const QSize s : {QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
            const QRect pantalla(QPoint(0, 0), s);
            const QString nom = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
            QTest::addRow("%s, main window maximised", qPrintable(nom))
                << pantalla << openbox << QRect(0, 0, s.width(), s.height() - 27) << QRect(0, 0, s.width(), s.height() - 27);
            QTest::addRow("%s, larger than the screen", qPrintable(nom))
                << pantalla << openbox << QRect(-40, -30, s.width() + 300, s.height() + 200) << pantalla;
            QTest::addRow("%s, main window in a corner", qPrintable(nom))
                << pantalla << openbox << QRect(s.width() - 300, s.height() - 200, 1000, 600)
                << QRect(s.width() - 1000, s.height() - 600, 1000, 600);
        }
        QTest::newRow("panel above the free area") << QRect(0, 28, 1366, 740) << openbox << QRect(0, 0, 1366, 760)
                                                   << QRect(0, 28, 1366, 740);
        QTest::newRow("no frame") << QRect(0, 0, 1280, 720) << QMargins() << QRect(0, 0, 1280, 712)
                                  << QRect(0, 0, 1280, 712);
        QTest::newRow("nothing asked") << QRect(0, 0, 1280, 720) << openbox << QRect() << QRect(0, 0, 1280, 720);
    }
    void frameLiesOnTheScreen()
    {
        QFETCH(QRect, lliure);
        QFETCH(QMargins, marges);
        QFETCH(QRect, desitjat);
        QFETCH(QRect, marc);
        const QRect client = Form2::areaClientDins(desitjat, lliure, marges);
        QCOMPARE(client.marginsAdded(marges), marc);
        QVERIFY(lliure.contains(client.marginsAdded(marges)));
    }

    // The window as it opens: once framed, its frame and its status line are on the screen.
    void openedWindowLiesOnTheScreen()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        const QMargins marges = f->windowHandle()->frameMargins();
        QVERIFY(!marges.isNull());  // the test platform frames its windows too
        const QRect lliure = f->screen()->availableGeometry();
        QTRY_VERIFY2(lliure.contains(f->frameGeometry()),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                    .arg(f->frameGeometry().x())
                                    .arg(f->frameGeometry().y())
                                    .arg(f->frameGeometry().width())
                                    .arg(f->frameGeometry().height())
                                    .arg(lliure.width())
                                    .arg(lliure.height())));
        QCOMPARE(f->frameGeometry(), f->geometry().marginsAdded(marges));
        const auto c = ctl(f);
        for (QWidget *w : {static_cast<QWidget *>(c.PnTotal()), static_cast<QWidget *>(c.PnOrdre()),
                           static_cast<QWidget *>(c.PnNumSel()), static_cast<QWidget *>(c.PnSelec())}) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            QVERIFY2(lliure.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
        }
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A competition opened read-only: the desk takes nothing and the editing commands are off, each
    // saying why; closing the window writes nothing (no ranks recomputed).
    void readOnlyCompetitionIsOnlyViewed()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        st::NomesLectura = true;
        auto restore = qScopeGuard([] { st::NomesLectura = false; });
        const auto bytes = [this] { QFile file(path); file.open(QIODevice::ReadOnly); return file.readAll(); };
        const QByteArray before = bytes();
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter && adapter->widget());
        const QString why = common::Missatge(1097, st::Idioma);
        QVERIFY(!adapter->widget()->isEnabled());
        QCOMPARE(adapter->widget()->toolTip(), why);
        // The window's own enabling (every activation) does not bring them back.
        adapter->widget()->setEnabled(true);
        QVERIFY(!adapter->widget()->isEnabled());
        for (const char *name : {"MnuEditarAfegir", "MnuEditarEsborrar", "MnuFitxerRotacio", "TbManten1"}) {
            QAction *a = f->findChild<QAction *>(QString::fromLatin1(name));
            QVERIFY2(a && !a->isEnabled(), name);
            QCOMPARE(a->toolTip(), why);
        }
        QCOMPARE(ctl(f).SgGim()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(f->findChild<QAction *>(QStringLiteral("MnuFitxerSortir"))->isEnabled());
        f->close();
        QTRY_VERIFY(f.isNull());
        QCOMPARE(st::ResultatsCanviats, 0);
        QVERIFY(bytes() == before);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    }

    // Coming back to the window with marks half typed (from another program, or from a message box
    // about a mark) accepts nothing: the focus returns to the box the scorer was in.
    void reactivationAcceptsNothing()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        auto tornarALaFinestra = [&f] {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(f.data(), &deactivate);
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(f.data(), &activate);
        };
        auto acceptat = [this] {
            store::Database db = store::Database::open(path);
            return db.scalar(QStringLiteral("select count(*) from Rot where Num = 13 and (Control = 1 or NumCon is not null)")).toInt();
        };

        teclejarDorsal(w, 13);
        QCOMPARE(w->desk().exercici().num, 13);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QWidget *caixa = focus();
        QVERIFY(caixa && caixa != w->TxNum());
        QCOMPARE(f->Variables.ExerciciModificat, 1);

        // Another program, then back.
        tornarALaFinestra();
        QCOMPARE(focus(), caixa);
        QCOMPARE(acceptat(), 0);

        // A mark above 100: the message, then the window is active again; the box is emptied and keeps
        // the focus, nothing is accepted.
        QTest::keyClicks(caixa, QStringLiteral("100"));
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(dialogs->messages().size(), 1);
        tornarALaFinestra();
        QCOMPARE(focus(), caixa);
        QCOMPARE(qobject_cast<QLineEdit *>(caixa)->text(), QString());
        QCOMPARE(acceptat(), 0);

        // Only the judge's own accepting action accepts.
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The desk's save (the network refresh's first step) writes the marks typed so far on the strip
    // to the exercise's Rot row; the exercise stays unaccepted and a second refresh with nothing new writes nothing.
    void refreshSavesTypedMarksWithoutAccepting()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;

        teclejarDorsal(w, 12);
        QCOMPARE(w->desk().exercici().num, 12);
        const int aparell = w->desk().exercici().aparell;
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("4,5"));

        const QString sql = QStringLiteral("select %1 from Rot where Num = 12 and Aparell = ?");
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(sql.arg(QStringLiteral("D1")), {aparell}).isNull());

        const int control = db.scalar(sql.arg(QStringLiteral("Control")), {aparell}).toInt();
        adapter->escriureNotes();
        // The mark still being typed is read first, as leaving the box reads it: the row holds it
        // with the totals it gives, as the strip shows them.
        const QString tecleja = w->desk().valor(scoring::CampD1);
        QCOMPARE(tecleja, QStringLiteral("04.500"));
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("D1")), {aparell}).toString(), tecleja);
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("Control")), {aparell}).toInt(), control);
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("TOTAL")), {aparell}).toString(), w->desk().valor(scoring::CampTOTAL));
        QCOMPARE(w->desk().valor(scoring::CampTOTAL), QStringLiteral("04.500"));

        // Another computer changes the row; with nothing new typed the desk leaves it alone.
        db.execute(QStringLiteral("update Rot set D1 = '3.0' where Num = 12 and Aparell = ?"), {aparell});
        adapter->escriureNotes();
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("D1")), {aparell}).toString(), QStringLiteral("3.0"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        // Leave the strip unchanged so closing accepts nothing.
        w->desk().setText({Caixa::D, 0}, tecleja);
        adapter->escriureNotes();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The list changes the bib of the gymnast on the desk (a bib typed, renumbering) or deletes her
    // while a mark is typed on her exercise: the desk follows her to her new bib with the mark still
    // pending, and its next store writes it onto her exercise, never onto the gymnast who takes her
    // old bib; a deleted gymnast's exercise leaves the desk and the scorer is told the typed mark
    // was not stored.
    void listBibChangesKeepTheDeskOnItsGymnast_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<int>("nou");  // her bib afterwards (0: deleted)
        QTest::newRow("bib typed") << "dorsal" << 50;
        QTest::newRow("renumbering") << "renumerar" << 15;
        QTest::newRow("deletion") << "esborrar" << 0;
    }
    void listBibChangesKeepTheDeskOnItsGymnast()
    {
        QFETCH(QString, canvi);
        QFETCH(int, nou);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        const QString fitxer = st::NomBaseDades;
        const QString ordre = st::ClausulaOrdreGim;
        const auto tornarOrdre = qScopeGuard([ordre] { st::ClausulaOrdreGim = ordre; });
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;

        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 10);
        QCOMPARE(w->desk().exercici().num, 10);
        QCOMPARE(w->desk().exercici().aparell, 1);
        store::Database db = store::Database::open(fitxer);
        const QString nom = db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = 10")).toString();
        const auto teclejar = [&] {
            w->caixa({Caixa::D, 0})->setFocus();
            QTRY_COMPARE(focus(), w->caixa({Caixa::D, 0}));
            QTest::keyClicks(focus(), QStringLiteral("5"));
            QTest::keyClick(focus(), Qt::Key_Return);  // the box left: the mark is read
            QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("05.000"));
        };
        // The list keeps its row on the participant of marks pending on the desk: a bib is typed in
        // the list before the marks are.
        if (canvi != QLatin1String("dorsal"))
            teclejar();

        QTableView *grid = ctl(f).SgGim();
        const auto canviarDorsal = [&](int vell, int nouDorsal) {
            // With the desk shown, a participant's row is edited once selected.
            const int fila = ctl(f).DtGim()->filaDorsal(vell);
            grid->selectRow(fila);
            grid->selectionModel()->setCurrentIndex(ctl(f).DtGim()->index(fila, 1), QItemSelectionModel::NoUpdate);
            grid->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit *le = nullptr;
            QTRY_VERIFY((le = grid->findChild<QLineEdit *>(QStringLiteral("EdLlista1"))));
            le->clear();
            QTest::keyClicks(le, QString::number(nouDorsal));
            QTest::keyClick(le, Qt::Key_Return);
            QTRY_VERIFY(!ctl(f).DtGim()->esFilaNova(0) && ctl(f).DtGim()->filaDorsal(nouDorsal) >= 0);
        };
        if (canvi == QLatin1String("dorsal")) {
            canviarDorsal(10, 50);
            // A row chosen in the list opens its participant on the desk: the next gymnast takes
            // bib 10 at the list of another computer.
            store::Database altre = store::Database::open(fitxer);
            altre.execute(QStringLiteral("update gim set Dorsal = 10 where Dorsal = 11"));
            altre.execute(QStringLiteral("update Rot set Num = 10 where Num = 11"));
        } else if (canvi == QLatin1String("renumerar")) {
            st::ClausulaOrdreGim = QStringLiteral("Cognoms desc");
            dialogs->answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarRenumerar()->trigger();
        } else {
            grid->setCurrentIndex(ctl(f).DtGim()->index(ctl(f).DtGim()->filaDorsal(10), 0));
            dialogs->answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarEsborrar()->trigger();
        }
        if (canvi != QLatin1String("esborrar")) {
            QCOMPARE(db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = ?"), {nou}).toString(), nom);
            QVERIFY(db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = 10")).toString() != nom);
        }

        if (canvi == QLatin1String("dorsal"))
            teclejar();
        // The timer's store of the strip.
        adapter->escriureNotes();
        const QString sql = QStringLiteral("select D1 from Rot where Num = ? and Aparell = 1");
        QVERIFY(db.scalar(sql, {10}).isNull());  // the gymnast who holds bib 10 now
        if (nou) {
            QCOMPARE(w->desk().exercici().num, nou);
            QCOMPARE(w->TxNum()->text(), QString::number(nou));
            QCOMPARE(db.scalar(sql, {nou}).toString(), QStringLiteral("05.000"));
            QVERIFY(w->desk().franja().LbNom.startsWith(QString::number(nou) + QLatin1Char(' ')));
            QVERIFY2(!dialogs->lastMessage().text.contains(common::Missatge(1197, 1)), qPrintable(dialogs->lastMessage().text));
        } else {
            QVERIFY(!w->desk().teExercici());
            QVERIFY(w->TxNum()->text().isEmpty());
            QCOMPARE(w->desk().franja().imatge.aparell, 0);
            QVERIFY2(dialogs->lastMessage().text.endsWith(common::Missatge(1197, 1) + QStringLiteral(" D\u00a0-\u2060\u00a01\u00a005.000.")),
                     qPrintable(dialogs->lastMessage().text));
        }
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The list edits a cell of the gymnast on the desk (her name, category, birth date, club or
    // group, or her licence typed into the name, which fills her row from the registry) while a
    // mark typed on her exercise is pending: the desk stays on her exercise, shows
    // her as the file holds her now, and its validation accepts the typed mark onto her exercise,
    // nothing said. She has no licence, and bib 11 agrees with her in every field before the edit;
    // each is found by a tag of the test's own.
    void listCellEditsKeepTheDeskOnItsGymnast_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("camp");  // gim's column
        QTest::newRow("name") << 0 << "NOVA GIMNASTA, Nom" << "Cognoms";
        QTest::newRow("category") << 2 << "Categoria 2" << "Categoria";
        QTest::newRow("birth date") << 3 << "12/05/2009" << "Dataneix";
        QTest::newRow("club") << 4 << "Club 3" << "Club";
        QTest::newRow("group") << 5 << "Grup B" << "Grup";
        // A licence typed into the name fills her row from the registry.
        QTest::newRow("licence") << 0 << "779" << "Licencia";
    }
    void listCellEditsKeepTheDeskOnItsGymnast()
    {
        QFETCH(int, columna);
        QFETCH(QString, valor);
        QFETCH(QString, camp);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        const QString fitxer = st::NomBaseDades;
        if (camp == QLatin1String("Licencia")) {
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            general.execute(QStringLiteral("delete from gimnasta where licencia = 779"));
            general.execute(QStringLiteral("insert into gimnasta (licencia, Gimnasta, Categoria, Club, fed, Dataneix, Rit) "
                                           "values (779, 'REGISTRE, Berta', 'Categoria 2', 'Club 1', 'FCG', '2010-03-04', true)"));
        }
        {
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("update gim set free3 = 'T' || Dorsal"));
            db.execute(QStringLiteral("update gim set Licencia = null, Grup = 'Grup A' where Dorsal = 10"));
            db.execute(QStringLiteral("update gim set (Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, "
                                      "NoEquip) = (select Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, "
                                      "Conjunt, NoEquip from gim where Dorsal = 10) where Dorsal = 11"));
            db.execute(QStringLiteral("update Rot set (Nom, Club, Categoria, Grup) = (select Cognoms, Club, Categoria, Grup from gim "
                                      "where Dorsal = Rot.Num) where Num in (10, 11)"));
        }
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 10);
        QCOMPARE(w->desk().exercici().num, 10);
        QCOMPARE(w->desk().exercici().aparell, 1);
        w->caixa({Caixa::D, 0})->setFocus();
        QTRY_COMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5"));
        QTest::keyClick(focus(), Qt::Key_Return);  // the box left: the mark is read
        QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("05.000"));

        // Her cell edited in the list (the questions about the change answered yes).
        QTableView *grid = ctl(f).SgGim();
        const int fila = ctl(f).DtGim()->filaDorsal(10);
        grid->selectRow(fila);
        grid->selectionModel()->setCurrentIndex(ctl(f).DtGim()->index(fila, columna), QItemSelectionModel::NoUpdate);
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = grid->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(columna))) ||
                    (editor = grid->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(columna))));
        QLineEdit *le = qobject_cast<QLineEdit *>(editor);
        if (auto *cb = qobject_cast<QComboBox *>(editor))
            le = cb->lineEdit();
        QVERIFY(le);
        dialogs->clear();
        dialogs->answerButton(QMessageBox::Ok);
        le->selectAll();
        QTest::keyClicks(le, valor);
        QTest::keyClick(le, Qt::Key_Return);
        store::Database db = store::Database::open(fitxer);
        const QVariant desat = db.scalar(QStringLiteral("select [%1] from gim where free3 = 'T10'").arg(camp));
        QTRY_VERIFY2(columna == 3 ? common::dataDesada(db.scalar(QStringLiteral("select Dataneix from gim where free3 = 'T10'"))) ==
                                        QDate(2009, 5, 12)
                                  : db.scalar(QStringLiteral("select [%1] from gim where free3 = 'T10'").arg(camp)).toString() == valor,
                     qPrintable(desat.toString()));
        QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim where free3 = 'T10'")).toInt(), 10);
        // Her rows of the order of passage carry her name, category and club as her row holds them.
        QCOMPARE(db.rows(QStringLiteral("select distinct Nom, Categoria, Club from Rot where Num = 10")),
                 db.rows(QStringLiteral("select Cognoms, Categoria, Club from gim where free3 = 'T10'")));

        // The desk is still on her exercise, with the typed mark pending; its validation accepts it.
        QVERIFY(w->desk().teExercici());
        QCOMPARE(w->desk().exercici().num, 10);
        QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("05.000"));
        if (columna == 0) {
            const QString nom = camp == QLatin1String("Licencia") ? QStringLiteral("REGISTRE, Berta") : valor;
            QTRY_VERIFY2(w->desk().franja().LbNom == QStringLiteral("10   ") + nom, qPrintable(w->desk().franja().LbNom));
        }
        dialogs->clear();
        w->desk().TbAceptar_ButtonClick(7);
        QStringList dit;
        for (const auto &m : dialogs->messages())
            dit << m.text;
        QVERIFY2(dit.isEmpty(), qPrintable(dit.join(QStringLiteral(" | "))));
        const QVariantList r = db.rows(QStringLiteral("select r.D1, r.Control, r.TOTAL, g.Corda from Rot r join gim g on g.Dorsal = r.Num "
                                                      "where g.free3 = 'T10' and r.Aparell = 1"))
                                   .value(0);
        QCOMPARE(r.value(0).toString(), QStringLiteral("05.000"));
        QCOMPARE(r.value(1).toInt(), 1);
        QVERIFY(!r.value(2).toString().isEmpty());
        QCOMPARE(r.value(3).toString(), r.value(2).toString());
        QVERIFY(db.scalar(QStringLiteral("select r.D1 from Rot r join gim g on g.Dorsal = r.Num where g.free3 = 'T11' and r.Aparell = 1"))
                    .isNull());
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The gymnast on the desk deleted in the list (by the menu command or the toolbar's button),
    // with nothing typed on her exercise or with a typed mark: her exercise leaves the desk, and the
    // scorer is told only what is true, once: the typed mark that was not stored, or nothing at all.
    // No lookup of her old bib follows.
    void deletingTheDesksGymnast_data()
    {
        QTest::addColumn<bool>("teclejat");
        QTest::addColumn<bool>("boto");
        QTest::newRow("nothing typed, menu") << false << false;
        QTest::newRow("nothing typed, toolbar") << false << true;
        QTest::newRow("a mark typed, menu") << true << false;
    }
    void deletingTheDesksGymnast()
    {
        QFETCH(bool, teclejat);
        QFETCH(bool, boto);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 12);
        QCOMPARE(w->desk().exercici().num, 12);
        if (teclejat) {
            w->caixa({Caixa::D, 0})->setFocus();
            QTRY_COMPARE(focus(), w->caixa({Caixa::D, 0}));
            QTest::keyClicks(focus(), QStringLiteral("5"));
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("05.000"));
        }
        QTableView *grid = ctl(f).SgGim();
        grid->setCurrentIndex(ctl(f).DtGim()->index(ctl(f).DtGim()->filaDorsal(12), 0));
        dialogs->clear();
        dialogs->answerButton(QMessageBox::Yes);
        if (boto)
            f->TbManten_ButtonClick(3);
        else
            ctl(f).MnuEditarEsborrar()->trigger();
        QTest::qWait(50);  // anything the window queued after the deletion
        QVERIFY(!w->desk().teExercici());
        QVERIFY(w->TxNum()->text().isEmpty());
        QStringList dit;
        for (const auto &m : dialogs->messages())
            dit << m.text;
        QVERIFY2(dit.size() == (teclejat ? 2 : 1), qPrintable(dit.join(QStringLiteral(" | "))));  // the question, and what was lost
        if (teclejat)
            QVERIFY2(dit.last().contains(common::Missatge(1200, 1)) &&
                         dit.last().endsWith(common::Missatge(1197, 1) + QStringLiteral(" D\u00a0-\u2060\u00a01\u00a005.000.")),
                     qPrintable(dit.last()));
        store::Database db = store::Database::open(st::NomBaseDades);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 12")).toInt(), 0);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The desk computer's list follows what another computer (a second connection to the file)
    // does to the participants while the desk scores: one deleted, one's bib changed, a newcomer
    // added. At the tick of the window's refresh timer the list holds the file's participants, in
    // its order, each row with her name (no blank row), the current row still on the desk's
    // gymnast; a newcomer scored on the desk before any tick is listed with her mark.
    void theListFollowsAnotherComputersParticipants()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        GimModel *m = ctl(f).DtGim();
        store::Database altre = store::Database::open(st::NomBaseDades);
        const qint64 clau12 = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 12")).toLongLong();
        const qint64 clau13 = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 13")).toLongLong();
        const qint64 clau11 = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11")).toLongLong();
        // A newcomer on the rope, as another computer's form stores her.
        const auto nouvinguda = [&](int dorsal, const QString &nom, qint64 llicencia) {
            store::Transaction tx(altre);
            altre.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia, Categoria, Club, Fed, Grup, Conjunt, NoEquip) "
                                         "select ?, ?, ?, Categoria, Club, Fed, Grup, Conjunt, NoEquip from gim where Dorsal = 15"),
                          {dorsal, nom, llicencia});
            altre.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Club, Categoria, Grup, Conjunt, Subdivisio, Rotacio, "
                                         "OrdrePas, Control, NoPuntuar) select ?, Aparell, ?, Club, Categoria, Grup, Conjunt, "
                                         "Subdivisio, Rotacio, OrdrePas + ?, 0, 0 from Rot where Num = 15 and Aparell = 1"),
                          {dorsal, nom, dorsal * 100});
            tx.commit();
            return altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal}).toLongLong();
        };
        // The list, row by row (bib, key, name), against the file's participants in the list's order.
        const auto llista = [&] {
            QList<QVariantList> out;
            for (int r = 0; r < m->participants(); ++r)
                out << QVariantList{qint64(m->dorsal(r)), m->clauGim(r), m->text(r, 0)};
            return out;
        };
        const auto delFitxer = [&] {
            QList<QVariantList> out;
            for (const QVariantList &g :
                 altre.rows(QStringLiteral("select Dorsal, IdGim, Cognoms from gim where Cognoms <> '' order by ") + m->ordre()))
                out << QVariantList{g.at(0).toLongLong(), g.at(1).toLongLong(), g.at(2).toString()};
            return out;
        };
        const auto clauActual = [&] { return m->clauGim(ctl(f).SgGim()->currentIndex().row()); };

        // The desk scores bib 12's rope: the list stands on her.
        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 12);
        teclejarIAcceptar(w, QStringLiteral("7,25"), QStringLiteral("15.250"));
        QCOMPARE(clauActual(), clau12);

        // Another computer deletes bib 11, moves bib 13 to 53 and adds a newcomer on bib 20.
        {
            store::Transaction tx(altre);
            altre.execute(QStringLiteral("delete from Rot where Num = 11"));
            altre.execute(QStringLiteral("delete from gim where Dorsal = 11"));
            altre.execute(QStringLiteral("update Rot set Num = 53 where Num = 13"));
            altre.execute(QStringLiteral("update gim set Dorsal = 53 where Dorsal = 13"));
            tx.commit();
        }
        const qint64 nova = nouvinguda(20, QStringLiteral("AAA NOVA, Gimnasta"), 990001);
        // The desk's next acceptance reads the list's page again.
        f->Variables.ColumnaAparellDemanada = 7;
        teclejarDorsal(w, 12);
        teclejarIAcceptar(w, QStringLiteral("6"), QStringLiteral("14.000"));
        ctl(f).Timer3().onTimer();
        QCOMPARE(llista(), delFitxer());
        const QList<QVariantList> files = llista();
        QVERIFY(std::none_of(files.cbegin(), files.cend(), [&](const QVariantList &r) { return r.at(1).toLongLong() == clau11; }));
        QCOMPARE(m->dorsal(m->filaClauGim(clau13)), 53);
        QVERIFY(m->filaClauGim(nova) >= 0);
        QCOMPARE(clauActual(), clau12);

        // Scored on the desk, the newcomer shows her mark; so does one added after the tick.
        const qint64 altraNova = nouvinguda(21, QStringLiteral("BBB NOVA, Gimnasta"), 990002);
        for (const auto &[dorsal, clau] : {std::pair{20, nova}, std::pair{21, altraNova}}) {
            f->Variables.ColumnaAparellDemanada = 6;
            teclejarDorsal(w, dorsal);
            QCOMPARE(w->desk().exercici().num, dorsal);
            teclejarIAcceptar(w, QStringLiteral("6"), QStringLiteral("14.000"));
            const int fila = m->filaClauGim(clau);
            QVERIFY2(fila >= 0, qPrintable(QString::number(dorsal)));
            QCOMPARE(m->text(fila, 6).toDouble(), 14.0);
            QCOMPARE(clauActual(), clau);
        }
        QCOMPARE(llista(), delFitxer());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Another computer changes what a row shows without moving any participant: her name, club,
    // category or a mark. At the tick of the window's refresh timer the row shows it, the list still
    // standing on the desk's gymnast. While nobody else writes to the file, a tick reads nothing
    // (a list of 20,000 would be read at every tick); the next write elsewhere is followed again.
    void theListFollowsAnotherComputersCells_data()
    {
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("columna");
        QTest::newRow("name") << "Cognoms" << "" << 0;
        QTest::newRow("club") << "Club" << "Club Altre" << 4;
        QTest::newRow("category") << "Categoria" << "Cat Altra" << 2;
        QTest::newRow("a mark") << "Aro" << "12.500" << 7;
    }
    void theListFollowsAnotherComputersCells()
    {
        QFETCH(QString, camp);
        QFETCH(QString, valor);
        QFETCH(int, columna);
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        const auto tornar = competicioPropia();
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        GimModel *m = ctl(f).DtGim();
        store::Database altre = store::Database::open(st::NomBaseDades);
        const qint64 clau12 = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 12")).toLongLong();
        const qint64 clau13 = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 13")).toLongLong();
        f->Variables.ColumnaAparellDemanada = 6;
        teclejarDorsal(w, 12);
        QCOMPARE(w->desk().exercici().num, 12);
        const auto clauActual = [&] { return m->clauGim(ctl(f).SgGim()->currentIndex().row()); };
        QCOMPARE(clauActual(), clau12);
        const auto tic = [&] { ctl(f).Timer3().onTimer(); };
        tic();  // whatever this computer's own desk left
        // The row as shown (its page read).
        const int fila13 = m->filaClauGim(clau13);
        QVERIFY(fila13 >= 0);
        QVERIFY(m->text(fila13, columna) != valor);
        // Idle: a tick reads nothing.
        const int lectures = m->lecturesLlista();
        tic();
        tic();
        QCOMPARE(m->lecturesLlista(), lectures);
        // Another computer changes bib 13's field (a name that keeps her place in the list).
        if (valor.isEmpty())
            valor = m->text(fila13, 0) + QStringLiteral(" BIS");
        altre.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = 13").arg(camp), {valor});
        tic();
        QCOMPARE(m->filaClauGim(clau13), fila13);
        QCOMPARE(m->text(fila13, columna), valor);
        QCOMPARE(clauActual(), clau12);
        QCOMPARE(w->desk().exercici().num, 12);
        // Idle again, then a second change elsewhere is followed too.
        const int despres = m->lecturesLlista();
        tic();
        QCOMPARE(m->lecturesLlista(), despres);
        altre.execute(QStringLiteral("update gim set Club = 'Club Tercer' where Dorsal = 13"));
        tic();
        QCOMPARE(m->text(fila13, 4), QStringLiteral("Club Tercer"));
        QCOMPARE(clauActual(), clau12);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A correction typed on an exercise accepted when it was loaded, its box left: the window's
    // refresh neither writes it into the accepted row (the list would keep the old mark) nor drops
    // it; it stays pending, and the scorer's validation accepts it with the participant's mark.
    void refreshKeepsACorrectionOfAnAcceptedExercisePending()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        QPointer<Form2> f;
        DeskAdapter *adapter = obrirAmbEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        w->v().ConvertDeduccio = false;
        teclejarDorsal(w, 14);
        QCOMPARE(w->desk().exercici().num, 14);
        const int aparell = w->desk().exercici().aparell;
        teclejarIAcceptar(w, QStringLiteral("6"), QStringLiteral("14.000"));
        const auto fila = [this, aparell] {
            store::Database db = store::Database::open(path);
            return QStringList{
                db.scalar(QStringLiteral("select D1 from Rot where Num = 14 and Aparell = ?"), {aparell}).toString(),
                db.scalar(QStringLiteral("select TOTAL from Rot where Num = 14 and Aparell = ?"), {aparell}).toString(),
                db.scalar(QStringLiteral("select %1 from gim where Dorsal = 14").arg(common::apparatusColumn(aparell))).toString()};
        };
        QCOMPARE(fila(), (QStringList{QStringLiteral("06.000"), QStringLiteral("14.000"), QStringLiteral("14.000")}));

        // Loaded again, accepted; a correction typed and its box left.
        f->Variables.ColumnaAparellDemanada = 5 + aparell;
        teclejarDorsal(w, 14);
        QCOMPARE(w->desk().exercici().control, 1);
        w->caixa({Caixa::D, 0})->setFocus();
        QTRY_COMPARE(focus(), w->caixa({Caixa::D, 0}));
        qobject_cast<QLineEdit *>(focus())->selectAll();
        QTest::keyClicks(focus(), QStringLiteral("3"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QVERIFY(focus() != w->caixa({Caixa::D, 0}));
        QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("03.000"));
        QCOMPARE(f->Variables.ExerciciModificat, 1);

        f->TimerRefresh();
        QCOMPARE(fila(), (QStringList{QStringLiteral("06.000"), QStringLiteral("14.000"), QStringLiteral("14.000")}));
        QCOMPARE(f->Variables.ExerciciModificat, 1);
        QCOMPARE(w->desk().valor(scoring::CampD1), QStringLiteral("03.000"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        adapter->AcceptarExercici();
        QCOMPARE(fila(), (QStringList{QStringLiteral("03.000"), QStringLiteral("11.000"), QStringLiteral("11.000")}));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // In automatic-move mode the window turns off the apparatus walk (buttons 5 and 9); the desk
    // enabling them for a newly shown exercise does not bring them back, while 7 follows the desk.
    void automaticMoveKeepsApparatusWalkOff()
    {
        common::ScopedScriptedDialogs dialogs;
        hooks() = Hooks{};
        profile::escriure(QStringLiteral("PasarOrdrePas"), QStringLiteral("1"));
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QVERIFY(!f->desk().acceptButtonEnabled(5));
        QVERIFY(!f->desk().acceptButtonEnabled(9));
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter && adapter->widget());
        scoring::DeskWidget *w = adapter->widget();

        w->desk().setTxNum(QStringLiteral("13"));
        w->BuscarNum();
        QCOMPARE(w->desk().exercici().num, 13);
        w->MostrarGimnastaActual();
        QVERIFY(w->desk().franja().boto5 && w->desk().franja().boto9);  // the desk's own state
        w->refrescar();
        QVERIFY(!w->botoAceptar(5)->isEnabled());
        QVERIFY(!w->botoAceptar(9)->isEnabled());
        QVERIFY(w->botoAceptar(7)->isEnabled());
        // Triggered anyway (a shortcut), the walk stays put.
        const int aparell = w->desk().exercici().aparell;
        w->desk().TbAceptar_ButtonClick(9);
        QCOMPARE(w->desk().exercici().aparell, aparell);

        // The window allows them again: the desk's own state decides once more.
        adapter->setAcceptButtonEnabled(5, true);
        adapter->setAcceptButtonEnabled(9, true);
        w->refrescar();
        QVERIFY(w->botoAceptar(5)->isEnabled());
        QVERIFY(w->botoAceptar(9)->isEnabled());

        profile::escriure(QStringLiteral("PasarOrdrePas"), QString());
        f->close();
        QTRY_VERIFY(f.isNull());
    }
};

TORVEL_TEST_CLASS(TstForm2Desk)
#include "tst_form2_desk.moc"
