// A mark still being typed on the scoring desk (the focus still in its box) when the scorer, or the
// program, acts in some other way than leaving the box: a toolbar button that never takes the focus,
// the look-up button, a menu, the list, the results check, the phones' timer, closing the window.
// Whatever stores the strip reads the box first, as leaving it would: the file then holds the marks
// and totals the same marks give when typed box after box, or nothing at all while the box keeps
// what was typed. A mark the box refuses stops the command. The results check's double-click opens
// on the desk the exercise of its line.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/form2controls.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "ranking/ui/verirest.h"
#include "scoring/desk.h"
#include "scoring/ui/deskwidget.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/testmain.h"

using competition_window::Form2;
using scoring::Caixa;
namespace st = common::state;

namespace {

// The marks and totals of an exercise's row, in the order of the strip's columns.
const char *const Columnes[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6", "PANALL",
                                "PANALT", "PANALO", "TEMPS", "TOTALD1", "TOTALD2", "TOTALD", "TOTALA",
                                "TOTALE", "PANAL", "TOTAL"};

Caixa caixaDe(const QString &nom)
{
    if (nom == QLatin1String("D"))
        return {Caixa::D, 2};
    if (nom == QLatin1String("artistry"))
        return {Caixa::E, 0};
    if (nom == QLatin1String("execution"))
        return {Caixa::E, 2};
    if (nom == QLatin1String("penalty"))
        return {Caixa::Penal, 0};
    if (nom == QLatin1String("time"))
        return {Caixa::Temps, 0};
    return {Caixa::D, 2};  // the refused mark
}

}  // namespace

class TstTypedMarks : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;
    // The row each box's mark gives when typed the usual way (Enter box after box, Enter on the total).
    QHash<QString, QStringList> referencia;

    static QWidget *focus() { return QApplication::focusWidget(); }

    // A competition of six gymnasts (bibs 10 to 15) on three apparatus each, with a judges' panel
    // (two D judges, four execution judges), made the open competition.
    QString competicio()
    {
        const QString fitxer = env->path(QStringLiteral("teclejat%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.apparatusPerIndividual = 3;
        spec.withMarks = false;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        testsupport::addJudgesPanel(db);
        st::NomBaseDades = fitxer;
        return fitxer;
    }

    static QStringList fila(const QString &fitxer, int dorsal, int aparell)
    {
        QStringList cols;
        for (const char *c : Columnes)
            cols << QStringLiteral("[%1]").arg(QString::fromLatin1(c));
        store::Database db = store::Database::open(fitxer);
        const QList<QVariantList> r =
            db.rows(QStringLiteral("select %1 from Rot where Num = ? and Aparell = ?").arg(cols.join(QStringLiteral(", "))),
                    {dorsal, aparell});
        QStringList out;
        for (const QVariant &v : r.value(0))
            out << v.toString();
        return out;
    }

    static int control(const QString &fitxer, int dorsal, int aparell)
    {
        store::Database db = store::Database::open(fitxer);
        return db.scalar(QStringLiteral("select Control from Rot where Num = ? and Aparell = ?"), {dorsal, aparell}).toInt();
    }

    static QPointer<Form2> obrir()
    {
        QPointer<Form2> f = competition_window::openForm2(nullptr);
        if (!f)
            return f;
        [&] { QVERIFY(QTest::qWaitForWindowActive(f.data())); }();
        return f;
    }

    static scoring::DeskWidget *escriptori(Form2 *f)
    {
        auto *adapter = dynamic_cast<competition_window::DeskAdapter *>(&f->desk());
        return adapter ? adapter->widget() : nullptr;
    }

    // The bib's first apparatus on the desk, 5.5 typed in the first D box and Enter.
    static void comencar(scoring::DeskWidget *w, int dorsal)
    {
        w->v().ColumnaAparellDemanada = 6;
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QString::number(dorsal));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, dorsal);
        QCOMPARE(w->desk().exercici().aparell, 1);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5,5"));
        QTest::keyClick(focus(), Qt::Key_Return);
    }

    // A click into the box and the mark typed; the focus stays there.
    static void teclejar(scoring::DeskWidget *w, const Caixa &caixa, const QString &text)
    {
        QLineEdit *e = w->caixa(caixa);
        QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(e));
        QCOMPARE(e->selectedText(), e->text());
        QTest::keyClicks(e, text);
        QCOMPARE(e->text(), QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    }

    // Triggers the results check and double-clicks, as a mouse does, the first line of the
    // apparatus's list that is not the avoided bib's; `dorsal` is the bib of that line.
    static void dobleClicVerificacio(Form2 *f, int aparell, int evitat, int &dorsal)
    {
        QTimer espera;
        int intents = 0;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *d = qobject_cast<ranking::VeriRest *>(QApplication::activeModalWidget());
            if (!d) {
                if (++intents > 200)
                    espera.stop();
                return;
            }
            espera.stop();
            QListWidget *l = d->List[aparell - 1];
            QListWidgetItem *item = nullptr;
            for (int i = 0; i < l->count() && !item; ++i)
                if (!l->item(i)->text().contains(QStringLiteral(" : %1 ").arg(evitat)))
                    item = l->item(i);
            if (!item) {
                d->reject();
                return;
            }
            dorsal = item->text().section(QStringLiteral(" : "), 1).section(QLatin1Char(' '), 0, 0).toInt();
            const QPoint p = l->visualItemRect(item).center();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
            QMouseEvent doble(QEvent::MouseButtonDblClick, p, l->viewport()->mapToGlobal(p), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &doble);
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, p);
            if (d->isVisible())
                d->reject();
        });
        espera.start();
        f->findChild<QAction *>(QStringLiteral("MnuFitxerVeri"))->trigger();
        // Back in the window: its activation acts on the line chosen.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCoreApplication::processEvents();
        QCOMPARE(st::AnarAGimnasta, 0);
    }

private slots:
    void initTestCase()
    {
        env = testsupport::programaCablejat(3);
        st::OpcioNotaMaximaE = 10;
        // Each mark typed the usual way on a bib of its own and accepted from the total box.
        const QString fitxer = competicio();
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrir();
        QVERIFY(f);
        scoring::DeskWidget *w = escriptori(f);
        QVERIFY(w);
        const QList<QPair<QString, QString>> marques{{"D", "4,1"}, {"artistry", "1.5"}, {"execution", "2.6"},
                                                     {"penalty", "0.5"}, {"time", "1:3"}};
        int dorsal = 10;
        for (const auto &[nom, text] : marques) {
            comencar(w, dorsal);
            teclejar(w, caixaDe(nom), text);
            QTest::keyClick(focus(), Qt::Key_Return);
            w->caixa({Caixa::Nota, 0})->setFocus();
            QTRY_COMPARE(focus(), static_cast<QWidget *>(w->caixa({Caixa::Nota, 0})));
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(control(fitxer, dorsal, 1), 1);
            referencia.insert(nom, fila(fitxer, dorsal, 1));
            ++dorsal;
        }
        QCOMPARE(referencia.value("execution").at(6), QStringLiteral("07.400"));
        QCOMPARE(referencia.value("artistry").at(4), QStringLiteral("08.500"));
        QCOMPARE(referencia.value("penalty").at(10), QStringLiteral("0.50"));
        QCOMPARE(referencia.value("time").at(13), QStringLiteral("1:30"));
        QCOMPARE(referencia.value("D").at(2), QStringLiteral("04.100"));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    void init()
    {
        st::AnarAGimnasta = 0;
        st::OpcioXarxaMobil = 0;
    }

    // Bib 12's first apparatus: 5.5 in the first D box, then a mark typed into the box of the row
    // and, with the focus still there, the scorer or the program acts.
    void markBeingTypedIsReadFirst_data()
    {
        QTest::addColumn<QString>("cami");
        // What the path does with a strip whose marks wait: "accepts", "stores" (without
        // accepting), "nothing" (the box keeps what is typed and the focus), "leaves" (the focus
        // leaves the box, which takes its mark; nothing is stored), "closes" (accepts, then the
        // window goes).
        QTest::addColumn<QString>("efecte");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("text");
        const QList<QPair<QString, QString>> camins{
            {"validate button", "accepts"},       {"look-up button", "stores"},  {"maximise-list button", "accepts"},
            {"menu opened", "accepts"},  {"maximise-list shortcut", "accepts"},
            {"validate key", "accepts"},          {"another window, then the validate button", "accepts"},          {"next apparatus", "nothing"}, {"previous apparatus", "nothing"},
            {"first", "nothing"},                 {"last", "nothing"},           {"number box", "accepts"},
            {"list cell", "leaves"},              {"results check", "stores"},   {"phones' timer", "nothing"},
            {"shared-file refresh", "nothing"},
            {"closing", "closes"}};
        const QList<QPair<QString, QString>> marques{{"D", "4,1"},      {"artistry", "1.5"}, {"execution", "2.6"},
                                                     {"penalty", "0.5"}, {"time", "1:3"},     {"refused", "100"}};
        for (const auto &[cami, efecte] : camins)
            for (const auto &[caixa, text] : marques)
                // (Coming back from another window reads the box already, with its message.)
                if (!(cami.startsWith(QLatin1String("another window")) && caixa == QLatin1String("refused")))
                    QTest::addRow("%s, %s", qPrintable(cami), qPrintable(caixa)) << cami << efecte << caixa << text;
    }
    void markBeingTypedIsReadFirst()
    {
        QFETCH(QString, cami);
        QFETCH(QString, efecte);
        QFETCH(QString, caixa);
        QFETCH(QString, text);
        const QString fitxer = competicio();
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrir();
        QVERIFY(f);
        auto tancar = qScopeGuard([&f] {
            if (!f)
                return;
            f->Variables.ExerciciModificat = 0;
            f->Variables.TipusTerminal = 0;
            f->close();
            if (f && f->isVisible()) {
                // A refused mark left in its box kept the window open; the refusal emptied the box.
                f->Variables.ExerciciModificat = 0;
                f->close();
            }
            QTRY_VERIFY(f.isNull());
        });
        scoring::DeskWidget *w = escriptori(f);
        QVERIFY(w);
        const auto c = competition_window::ctl(f);
        comencar(w, 12);
        const Caixa box = caixaDe(caixa);
        QLineEdit *e = w->caixa(box);
        teclejar(w, box, text);
        const QStringList abans = fila(fitxer, 12, 1);
        QVERIFY(dialogs->messages().isEmpty());

        int altre = 0;
        if (cami == QLatin1String("validate button")) {
            QTest::mouseClick(w->TbAceptar()->widgetForAction(w->botoAceptar(7)), Qt::LeftButton);
        } else if (cami == QLatin1String("another window, then the validate button")) {
            // The scorer looks at another program and comes back: the box goes on being typed.
            QWidget altra;
            altra.resize(200, 100);
            altra.show();
            altra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&altra));
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.data()));
            QTRY_COMPARE(focus(), static_cast<QWidget *>(e));
            QTest::mouseClick(w->TbAceptar()->widgetForAction(w->botoAceptar(7)), Qt::LeftButton);
        } else if (cami == QLatin1String("look-up button")) {
            QTest::mouseClick(w->BtNum(), Qt::LeftButton);
        } else if (cami == QLatin1String("maximise-list button")) {
            QTest::mouseClick(c.TbManten()->widgetForAction(f->botoManten(11)), Qt::LeftButton);
        } else if (cami == QLatin1String("menu opened")) {
            // The menu opens (which accepts a waiting exercise) and is closed again.
            int obert = 0;
            const QMetaObject::Connection obrint = connect(c.MnuFitxer(), &QMenu::aboutToShow, [&obert] { ++obert; });
            QMenuBar *barra = f->menuBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(c.MnuFitxer()->menuAction()).center());
            QTRY_VERIFY(c.MnuFitxer()->isVisible());
            c.MnuFitxer()->close();
            QTRY_VERIFY(!c.MnuFitxer()->isVisible());
            disconnect(obrint);
            QCOMPARE(obert, 1);
        } else if (cami == QLatin1String("maximise-list shortcut")) {
            QTest::keyClick(e, Qt::Key_F5);
        } else if (cami == QLatin1String("validate key")) {
            QTest::keyClick(e, '+');
        } else if (cami == QLatin1String("next apparatus") || cami == QLatin1String("previous apparatus") ||
                   cami == QLatin1String("first") || cami == QLatin1String("last")) {
            const int boto = cami == QLatin1String("next apparatus")       ? 9
                             : cami == QLatin1String("previous apparatus") ? 5
                             : cami == QLatin1String("first")              ? 1
                                                                           : 13;
            QTest::mouseClick(w->TbAceptar()->widgetForAction(w->botoAceptar(boto)), Qt::LeftButton);
        } else if (cami == QLatin1String("number box")) {
            QTest::mouseClick(w->TxNum(), Qt::LeftButton, {}, w->TxNum()->rect().center());
        } else if (cami == QLatin1String("list cell")) {
            QTableView *grid = c.SgGim();
            const QModelIndex index = c.DtGim()->index(c.DtGim()->filaDorsal(14), 6);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        } else if (cami == QLatin1String("results check")) {
            dobleClicVerificacio(f, 1, 12, altre);
            // A refused mark stops the command: the check does not open.
            QCOMPARE(altre != 0, caixa != QLatin1String("refused"));
        } else if (cami == QLatin1String("phones' timer")) {
            f->Variables.TipusTerminal = 3;
            st::OpcioXarxaMobil = 1;
            competition_window::hooks().TmMobil_Timer();
            f->Variables.TipusTerminal = 0;
        } else if (cami == QLatin1String("shared-file refresh")) {
            f->TimerRefresh();
        } else if (cami == QLatin1String("closing")) {
            f->close();
        }
        const QStringList despres = fila(fitxer, 12, 1);
        const QString tecleja = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
        if (efecte == QLatin1String("closes") && caixa != QLatin1String("refused")) {
            // Closing reads the box and accepts the waiting exercise, as Exit from the opened File
            // menu does, then the window goes.
            QTRY_VERIFY(f.isNull());
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(despres, referencia.value(caixa));
            QCOMPARE(control(fitxer, 12, 1), 1);
            return;
        }
        if (caixa == QLatin1String("refused") && efecte != QLatin1String("nothing")) {
            // A refused mark stops the command, a close too: nothing is written.
            QCOMPARE(despres, abans);
            QVERIFY(!f.isNull());
            // The box says why, is emptied as leaving it empties it, and the desk stays on the exercise.
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(e->text(), QString());
            QCOMPARE(w->desk().exercici().num, 12);
            QCOMPARE(w->desk().exercici().aparell, 1);
            QTRY_COMPARE(focus(), static_cast<QWidget *>(e));
            return;
        }
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        if (efecte == QLatin1String("nothing")) {
            // The box keeps what is typed, and the focus.
            QCOMPARE(despres, abans);
            QCOMPARE(e->text(), tecleja);
            QCOMPARE(focus(), static_cast<QWidget *>(e));
            QCOMPARE(w->desk().exercici().num, 12);
            return;
        }
        const QStringList esperat = referencia.value(caixa);
        if (efecte == QLatin1String("leaves")) {
            // The box took its mark as it was left; the strip waits for its acceptance.
            QCOMPARE(despres, abans);
            QCOMPARE(w->desk().exercici().num, 12);
            QCOMPARE(e->text(), esperat.at(int(scoring::campDeCaixa(box))));
            QCOMPARE(f->Variables.ExerciciModificat, 1);
            return;
        }
        // The row the same marks give when typed box after box; accepted or only stored.
        QCOMPARE(despres, esperat);
        QCOMPARE(control(fitxer, 12, 1), efecte == QLatin1String("accepts") ? 1 : 0);
        if (cami == QLatin1String("results check")) {
            QCOMPARE(w->desk().exercici().num, altre);
        } else {
            // What the strip shows is what the file holds.
            QCOMPARE(w->desk().exercici().num, 12);
            for (int k = 0; k < scoring::NumCamps; ++k)
                QCOMPARE(w->desk().valor(scoring::Camp(k)), despres.at(k));
        }
    }

    // A double-click on a line of the results check opens on the desk that gymnast's exercise of
    // the line's apparatus, whichever exercise the desk showed before and however many apparatus
    // the gymnast still misses.
    // A terminal whose judges validate at the apparatus clears the validation flag of the exercise
    // on its strip and moves on: her bib given to another participant elsewhere since the strip
    // loaded it, the other participant's flag stays.
    void validationFlagOfTheStripsExerciseOnly()
    {
        const QString fitxer = competicio();
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrir();
        QVERIFY(f);
        auto tancar = qScopeGuard([&f] {
            if (!f)
                return;
            f->Variables.TipusTerminal = 0;
            f->close();
            QTRY_VERIFY(f.isNull());
        });
        scoring::DeskWidget *w = escriptori(f);
        QVERIFY(w);
        w->v().ColumnaAparellDemanada = 6;
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QStringLiteral("12"));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, 12);
        store::Database altre = store::Database::open(fitxer);
        const qint64 b = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 13")).toLongLong();
        altre.execute(QStringLiteral("update Rot set Veri = 1 where Num = 13 and Aparell = 1"));
        testsupport::intercanviarDorsals(altre, 12, 13);
        f->Variables.TipusTerminal = 3;
        st::OpcioXarxaMobil = 1;
        competition_window::hooks().TmMobil_Timer();
        f->Variables.TipusTerminal = 0;
        QCOMPARE(altre.scalar(QStringLiteral("select r.Veri from Rot r join gim g on g.Dorsal = r.Num where g.IdGim = ? "
                                             "and r.Aparell = 1"),
                              {b})
                     .toInt(),
                 1);
    }

    void resultsCheckLineOpensItsExercise_data()
    {
        QTest::addColumn<int>("abans");  // the bib on the desk when the check is opened (0: none)
        QTest::addColumn<int>("aparell");
        QTest::newRow("desk on no gymnast, clubs") << 0 << 4;
        QTest::newRow("desk on another gymnast, clubs") << 10 << 4;
        QTest::newRow("desk on another gymnast, ribbon") << 10 << 5;
        QTest::newRow("desk on the same gymnast's hoop, ribbon") << 11 << 5;
    }
    void resultsCheckLineOpensItsExercise()
    {
        QFETCH(int, abans);
        QFETCH(int, aparell);
        const QString fitxer = env->path(QStringLiteral("verificar%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 6;
        testsupport::buildCompetition(fitxer, spec);
        st::NomBaseDades = fitxer;
        {
            // Bib 11 still has her clubs and her ribbon to do.
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("update Rot set Control = 0, NumCon = null, TOTAL = null, D1 = null, D2 = null, "
                                      "D3 = null, D4 = null, E1 = null, E2 = null, E3 = null, E4 = null, E5 = null, "
                                      "E6 = null where Num = 11 and Aparell in (4, 5)"));
            db.execute(QStringLiteral("update gim set Masses = null, Cinta = null where Dorsal = 11"));
            testsupport::addJudgesPanel(db);
        }
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrir();
        QVERIFY(f);
        auto tancar = qScopeGuard([&f] {
            st::AnarAGimnasta = 0;
            if (!f)
                return;
            f->Variables.ExerciciModificat = 0;
            f->close();
            QTRY_VERIFY(f.isNull());
        });
        scoring::DeskWidget *w = escriptori(f);
        QVERIFY(w);
        if (abans != 0) {
            f->Variables.ColumnaAparellDemanada = 7;
            f->desk().setNumberText(QString::number(abans));
            f->desk().BtNum_Click();
            QCOMPARE(w->desk().exercici().num, abans);
            QCOMPARE(w->desk().exercici().aparell, 2);
        } else {
            f->desk().setNumberText(QString());
            w->desk().BuscarNum();
        }
        int dorsal = 0;
        dobleClicVerificacio(f, aparell, 0, dorsal);
        QCOMPARE(dorsal, 11);
        QCOMPARE(w->desk().exercici().num, 11);
        QCOMPARE(w->desk().exercici().aparell, aparell);
        // The marks typed next are that exercise's.
        QCOMPARE(f->Variables.ExerciciModificat, 0);
    }
};

TORVEL_TEST_CLASS(TstTypedMarks)
#include "tst_typedmarks.moc"
