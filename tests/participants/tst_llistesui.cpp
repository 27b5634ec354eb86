// The judges panel, the judges draw and the lists of coaches, groups and withdrawals driven through
// their widgets with scripted message boxes.
#include <QtTest>
#include <QClipboard>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <random>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "participants/jutges.h"
#include "participants/ui/jutges.h"
#include "participants/ui/llistes.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;
using participants::ui::Form14;
using participants::ui::Form24;

class TstLlistesUi : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    QString path;
    int fitxers = 0;
    int recomptes = 0;

    store::Database db() { return store::Database::open(path); }

    // Types a text into a cell of a grid and presses Enter, as the user does.
    // Types the text into the cell's editor, or pastes it there (a pasted text may hold tabs and
    // line breaks), and presses Enter.
    static void escriure(QTableWidget *t, int row, int col, const QString &text, bool pegar = false)
    {
        t->setFocus();
        t->setCurrentCell(row, col);
        QTest::keyClick(t, Qt::Key_F2);
        // The editor just opened: an editor closed before may still wait for its deletion.
        QLineEdit *e = nullptr;
        for (QLineEdit *candidat : t->findChildren<QLineEdit *>())
            if (candidat->isVisible())
                e = candidat;
        QVERIFY(e);
        e->selectAll();
        if (pegar) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(e, QKeySequence::Paste);
            QCOMPARE(e->text(), text);
        } else {
            QTest::keyClicks(e, text);
        }
        QTest::keyClick(e, Qt::Key_Return);
        testsupport::processarPendents();
    }

    static void tecla(QTableWidget *t, int row, int col, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        t->setCurrentCell(row, col);
        QTest::keyClick(t, key, mods);
    }

    static int filaDe(QTableWidget *t, const QString &nom)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == nom)
                return r;
        return -1;
    }

    QString missatge()
    {
        const QString t = dialogs.lastMessage().text;
        dialogs.clear();
        return t;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from Jutges where licencia = 7001"));
        general.execute(QStringLiteral("delete from Entrenador where licencia = 7002"));
        general.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Fed Prova', 'FPR', true)"));
        general.execute(QStringLiteral("insert into Jutges (licencia, Jutges, fed, Federacio, Rit) values (7001, 'PUIG, Anna', 'FPR', 'Fed Prova', true)"));
        general.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, club, fed, Rit) values (7002, 'ROCA, Marta', 'Club X', 'FPR', true)"));
    }

    void init()
    {
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        st::Idioma = 3;
        st::TextCap = QStringLiteral("(None)");
        path = env->path(QStringLiteral("Llistes%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        st::NomBaseDades = path;
        recomptes = 0;
        participants::ui::hooksJutges().comptarJutges = [this] { ++recomptes; };
        participants::ui::hooksJutges().aleatori = {};
    }

    void cleanup() { common::Dialogs::setBackend(nullptr); }

    // The panel: names in the language, a judge by registry code, apparatus and function by key,
    // a refusal, a deletion, the recount when it closes after a change.
    void judgesPanel()
    {
        {
            store::Database d = db();
            d.execute(QStringLiteral("delete from Jutges"));
            d.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell, NumJut, TipusCom) values "
                                     "('A', 'Corda', 1, 'D-1', 1), ('B', 'Corda', 1, 'D-2', 1), ('C', 'Corda', 1, 'D-3', 1), "
                                     "('D', 'Corda', 1, 'D-4', 1), ('E', 'Corda', 1, 'E-1', 3), ('F', 'Corda', 1, 'E-2', 3)"));
        }
        Form14 f(QStringLiteral("&Judges"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Judges"));
        QTableWidget *t = f.SgJut;
        QCOMPARE(t->rowCount(), 7);
        QCOMPARE(t->item(0, Form14::ColAparell)->text(), QStringLiteral("Rope"));  // rewritten into English

        // A registry code in the new line brings the registry judge.
        escriure(t, 6, Form14::ColNom, QStringLiteral("007001"));
        QTRY_VERIFY(filaDe(t, QStringLiteral("PUIG, Anna")) >= 0);
        const int puig = filaDe(t, QStringLiteral("PUIG, Anna"));
        QCOMPARE(t->item(puig, Form14::ColFed)->text(), QStringLiteral("FPR"));
        // A code that matches nobody.
        escriure(t, t->rowCount() - 1, Form14::ColNom, QStringLiteral("99999"));
        QCOMPARE(missatge(), QStringLiteral("There is no Judge with this code number."));
        // Apparatus 1 by key, then difficulty: rope already has four.
        tecla(t, puig, Form14::ColAparell, Qt::Key_1);
        int r = filaDe(t, QStringLiteral("PUIG, Anna"));
        QCOMPARE(t->item(r, Form14::ColAparell)->text(), QStringLiteral("Rope"));
        tecla(t, r, Form14::ColFuncio, Qt::Key_D);
        QCOMPARE(missatge(), QStringLiteral("The apparatus Rope already has all its judges assigned."));
        QCOMPARE(dialogs.asked.isEmpty(), true);
        r = filaDe(t, QStringLiteral("PUIG, Anna"));
        QCOMPARE(t->item(r, Form14::ColFuncio)->text(), QString());
        tecla(t, r, Form14::ColFuncio, Qt::Key_E);
        r = filaDe(t, QStringLiteral("PUIG, Anna"));
        QCOMPARE(t->item(r, Form14::ColFuncio)->text(), QStringLiteral("E-3"));
        // E-1 cleared by Backspace: the others move up.
        tecla(t, filaDe(t, QStringLiteral("E")), Form14::ColFuncio, Qt::Key_Backspace);
        QCOMPARE(t->item(filaDe(t, QStringLiteral("F")), Form14::ColFuncio)->text(), QStringLiteral("E-1"));
        QCOMPARE(t->item(filaDe(t, QStringLiteral("PUIG, Anna")), Form14::ColFuncio)->text(), QStringLiteral("E-2"));

        // Deleting: No keeps the judge; Yes deletes it and D-3, D-4 move up.
        t->setCurrentCell(filaDe(t, QStringLiteral("B")), Form14::ColNom);
        dialogs.answerButton(QMessageBox::No);
        tecla(t, filaDe(t, QStringLiteral("B")), Form14::ColNom, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("Are you sure you want to delete the judge B?"));
        QCOMPARE(dialogs.lastMessage().defaultButton, QMessageBox::No);
        dialogs.clear();
        QVERIFY(filaDe(t, QStringLiteral("B")) >= 0);
        dialogs.answerButton(QMessageBox::Yes);
        t->setCurrentCell(filaDe(t, QStringLiteral("B")), Form14::ColNom);
        f.BtEsborrar->trigger();
        dialogs.clear();
        QCOMPARE(filaDe(t, QStringLiteral("B")), -1);
        QCOMPARE(t->item(filaDe(t, QStringLiteral("D")), Form14::ColFuncio)->text(), QStringLiteral("D-3"));

        f.BtSortir->trigger();
        QCOMPARE(recomptes, 1);
        QCOMPARE(st::AnarAGimnasta, 1);
    }

    // A cell chosen from a drop-down (the judges' federation, the coaches' team and federation) is
    // reached by Tab from the cell before it, and a key typed on it opens the drop-down's list at the
    // entry the keys begin; Enter there chooses it and stores it.
    void dropDownCellOpensOnAKey_data()
    {
        QTest::addColumn<QString>("llista");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("tecles");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("desat");
        QTest::addRow("judges, federation") << "Form14" << int(Form14::ColFed) << "FS"
                                            << "select Fed || '/' || Club from Jutges" << "FSG/Segona Fed";
        QTest::addRow("coaches, federation") << "Entrena" << int(participants::ui::Entrena::ColFederacio) << "Se"
                                             << "select Federacio || '/' || Fed from Entrenador" << "Segona Fed/FSG";
        QTest::addRow("coaches, team") << "Entrena" << int(participants::ui::Entrena::ColEquip) << "Ze"
                                       << "select Equip from Entrenador" << "Zeta";
    }
    void dropDownCellOpensOnAKey()
    {
        QFETCH(QString, llista);
        QFETCH(int, columna);
        QFETCH(QString, tecles);
        QFETCH(QString, consulta);
        QFETCH(QString, desat);
        {
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            if (general.scalar(QStringLiteral("select count(*) from Federacio where abre = 'FSG'")).toInt() == 0)
                general.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Segona Fed', 'FSG', true)"));
            store::Database d = db();
            d.execute(QStringLiteral("delete from Jutges"));
            d.execute(QStringLiteral("insert into Jutges (Nom, SiNoRes) values ('A', false)"));
            d.execute(QStringLiteral("delete from Entrenador"));
            d.execute(QStringLiteral("insert into Entrenador (Entrenador) values ('A')"));
            d.execute(QStringLiteral("update gim set Club = 'Zeta' where Dorsal = (select min(Dorsal) from gim)"));
        }
        std::unique_ptr<QDialog> f;
        QTableWidget *t = nullptr;
        if (llista == QLatin1String("Form14")) {
            auto *j = new Form14(QStringLiteral("Judges"));
            t = j->SgJut;
            f.reset(j);
        } else {
            auto *e = new participants::ui::Entrena(QStringLiteral("Trainers"));
            t = e->SgPen;
            f.reset(e);
        }
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const int r = filaDe(t, QStringLiteral("A"));
        QVERIFY(r >= 0);
        t->setFocus();
        t->setCurrentCell(r, columna - 1);
        QTest::keyClick(t, Qt::Key_Tab);
        QCOMPARE(t->currentColumn(), columna);
        QTest::keyClick(t, tecles.at(0).toLatin1());
        QComboBox *c = qobject_cast<QComboBox *>(t->indexWidget(t->currentIndex()));
        QVERIFY(c);
        QTRY_VERIFY(c->view()->isVisible());
        QTest::keyClicks(c->view(), tecles.mid(1));
        QVERIFY2(c->view()->currentIndex().data().toString().contains(desat.section(QLatin1Char('/'), 0, 0)),
                 qPrintable(c->view()->currentIndex().data().toString()));
        QTest::keyClick(c->view(), Qt::Key_Return);
        QTRY_COMPARE(db().scalar(consulta).toString(), desat);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A judge's name still being typed in its cell when a command of the panel acts (its toolbar
    // button or its key) or Enter is pressed: the name is stored first, without the blanks typed
    // around it, on an existing judge and on the new line, and the grid shows it afterwards.
    // (Ctrl+A selects the text in the cell being typed.)
    void nameBeingTypedStoredByEveryCommand_data()
    {
        QTest::addColumn<QString>("ordre");
        QTest::addColumn<bool>("nou");
        for (const char *ordre : {"Enter", "reload button", "Ctrl+O", "new button", "delete button", "Ctrl+E", "draw button",
                                  "close button", "Ctrl+S"}) {
            QTest::addRow("%s, existing judge", ordre) << ordre << false;
            QTest::addRow("%s, new line", ordre) << ordre << true;
        }
    }

    void nameBeingTypedStoredByEveryCommand()
    {
        QFETCH(QString, ordre);
        QFETCH(bool, nou);
        {
            store::Database d = db();
            d.execute(QStringLiteral("delete from Jutges"));
            d.execute(QStringLiteral("insert into Jutges (Nom) values ('A'), ('B')"));
        }
        const qint64 a = db().scalar(QStringLiteral("select rowid from Jutges where Nom = 'A'")).toLongLong();
        Form14 f(QStringLiteral("Judges"));
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTableWidget *t = f.SgJut;
        const int fila = nou ? t->rowCount() - 1 : filaDe(t, QStringLiteral("A"));
        t->setFocus();
        t->setCurrentCell(fila, Form14::ColNom);
        QTest::keyClick(t, Qt::Key_F2);
        QLineEdit *e = nullptr;
        for (QLineEdit *candidat : t->findChildren<QLineEdit *>())
            if (candidat->isVisible())
                e = candidat;
        QVERIFY(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("  TECLEJADA "));
        QVERIFY(e->hasFocus());
        auto boto = [&f](QAction *accio) { QTest::mouseClick(f.StJutges->widgetForAction(accio), Qt::LeftButton); };
        if (ordre == QLatin1String("Enter")) {
            QTest::keyClick(e, Qt::Key_Return);
        } else if (ordre == QLatin1String("reload button")) {
            boto(f.BtOrdenar);
        } else if (ordre == QLatin1String("new button")) {
            boto(f.BtNou);
        } else if (ordre == QLatin1String("delete button")) {
            dialogs.answerButton(QMessageBox::No);
            boto(f.BtEsborrar);
        } else if (ordre == QLatin1String("draw button")) {
            QTimer::singleShot(0, [] {
                if (auto *w = qobject_cast<Form24 *>(QApplication::activeModalWidget()))
                    w->reject();
            });
            boto(f.BtSorteig);
        } else if (ordre == QLatin1String("close button")) {
            boto(f.BtSortir);
        } else {
            if (ordre == QLatin1String("Ctrl+E"))
                dialogs.answerButton(QMessageBox::No);
            const Qt::Key tecla = ordre == QLatin1String("Ctrl+O") ? Qt::Key_O
                                : ordre == QLatin1String("Ctrl+E") ? Qt::Key_E
                                                                    : Qt::Key_S;
            QTest::keyClick(e, tecla, Qt::ControlModifier);
        }
        testsupport::processarPendents();
        const QString desat = nou ? db().scalar(QStringLiteral("select Nom from Jutges where Nom not in ('A', 'B')")).toString()
                                  : db().scalar(QStringLiteral("select Nom from Jutges where rowid = ?"), {a}).toString();
        QCOMPARE(desat, QStringLiteral("TECLEJADA"));
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from Jutges")).toInt(), nou ? 3 : 2);
        if (f.isVisible())
            QTRY_VERIFY(filaDe(t, QStringLiteral("TECLEJADA")) >= 0);
        dialogs.clear();
    }

    // Writes that fail (here refused by the file itself): the panel and a list still open and
    // list their rows; a choice that cannot be stored leaves everything as it was, and each is said
    // with its cause.
    void failedWrites()
    {
        {
            store::Database d = db();
            d.execute(QStringLiteral("delete from Jutges"));
            d.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell, NumJut) values ('A', 'Rope', 1, 'D-1')"));
        }
        {
            store::Database d = db();
            d.execute(QStringLiteral("create trigger NoJutges before update on Jutges begin select raise(abort, 'locked'); end"));
            d.execute(QStringLiteral("create trigger NoGrups before insert on Grups begin select raise(abort, 'locked'); end"));
        }
        {
            Form14 f(QStringLiteral("Judges"));
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(f.SgJut->rowCount(), 2);
            tecla(f.SgJut, 0, Form14::ColAparell, Qt::Key_2);
            QCOMPARE(f.SgJut->item(0, Form14::ColAparell)->text(), QStringLiteral("Rope"));
            QCOMPARE(dialogs.messages().size(), 1);
            QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114, st::Idioma)), qPrintable(dialogs.lastMessage().text));
            participants::ui::Form12 g(QStringLiteral("Groups"));
            g.show();
            escriure(g.SgPen, g.SgPen->rowCount() - 1, 0, QStringLiteral("Late"));
            QCOMPARE(filaDe(g.SgPen, QStringLiteral("Late")), -1);
            QCOMPARE(dialogs.messages().size(), 2);
            QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114, st::Idioma)), qPrintable(dialogs.lastMessage().text));
        }
        QCOMPARE(db().scalar(QStringLiteral("select NumAparell from Jutges")).toInt(), 1);
    }

    // The draw from the panel's toolbar, with a fixed random source: the same seed, the same
    // layout; a refusal keeps the window open.
    void judgesDraw()
    {
        auto sortejar = [this](unsigned seed, bool refusat) {
            {
                store::Database d = db();
                d.execute(QStringLiteral("delete from Jutges"));
                for (int i = 0; i < 8; ++i)
                    d.execute(QStringLiteral("insert into Jutges (Nom) values (?)"), {QStringLiteral("J%1").arg(i)});
            }
            auto gen = std::make_shared<std::mt19937>(seed);
            participants::ui::hooksJutges().aleatori = [gen] { return std::uniform_real_distribution<double>(0, 1)(*gen); };
            Form14 f(QStringLiteral("Judges"));
            bool obert = false;
            QTimer::singleShot(0, [&] {
                auto *w = qobject_cast<Form24 *>(QApplication::activeModalWidget());
                if (!w)
                    return;
                obert = true;
                QCOMPARE(w->LbFigura[0][0]->text(), QStringLiteral("(None)"));
                QVERIFY(w->LbTotal->text().startsWith(QStringLiteral("Total judges : 8")));
                // The experts Nº 2 without experts Nº 1 on every apparatus: refused at once.
                w->ChCtc->click();
                QVERIFY(!w->ChCtc->isChecked());
                QCOMPARE(missatge(), QStringLiteral("It is not possible to draw the experts nº 2, the expert judges nº 1 have not been designated yet"));
                if (refusat) {
                    // Every judge included with the experts Nº 1: 8 - 6 cannot split in six.
                    w->ChExe->click();
                    w->ChTotes->click();
                    w->BtSorteig->click();
                    QVERIFY(w->isVisible());
                    QCOMPARE(dialogs.lastMessage().title, QStringLiteral("Control of Draw"));
                    QCOMPARE(missatge(), QStringLiteral("It is impossible to carry out the draw. Shortage of 4 judges in the list."));
                    w->ChTotes->click();
                }
                w->BtSorteig->click();
                QVERIFY(!w->isVisible());
            });
            f.BtSorteig->trigger();
            [&] { QVERIFY(obert); }();
            QStringList codis;
            for (int r = 0; r < f.SgJut->rowCount() - 1; ++r)
                codis << f.SgJut->item(r, Form14::ColNom)->text() + QLatin1Char('=') + f.SgJut->item(r, Form14::ColAparell)->text()
                             + QLatin1Char('/') + f.SgJut->item(r, Form14::ColFuncio)->text();
            f.BtSortir->trigger();
            return codis;
        };
        const QStringList a = sortejar(3, false);
        QCOMPARE(recomptes, 1);  // after the draw; the panel itself changed nothing
        QCOMPARE(a.size(), 8);
        QVERIFY(a.filter(QStringLiteral("=Rope/J-2")).size() == 1);
        QCOMPARE(sortejar(3, false), a);
        // A refusal keeps the window open; then the experts Nº 1 and two judge places.
        const QStringList b = sortejar(5, true);
        QCOMPARE(b.filter(QStringLiteral("/E-1")).size(), 6);
        QCOMPARE(b.filter(QStringLiteral("/J-1")).size(), 2);
    }

    // The draw refused by another computer holding the competition past the wait: the cause is told
    // in the user's language and the window stays open; nothing is drawn.
    void judgesDrawOnALockedFile()
    {
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        st::Idioma = 1;
        {
            store::Database d = db();
            d.execute(QStringLiteral("delete from Jutges"));
            for (int i = 0; i < 8; ++i)
                d.execute(QStringLiteral("insert into Jutges (Nom) values (?)"), {QStringLiteral("J%1").arg(i)});
        }
        Form14 f(QStringLiteral("Judges"));
        bool obert = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<Form24 *>(QApplication::activeModalWidget());
            if (!w)
                return;
            obert = true;
            dialogs.clear();
            {
                store::Database altre = store::Database::open(st::NomBaseDades);
                altre.execute(QStringLiteral("BEGIN EXCLUSIVE"));
                w->BtSorteig->click();
                altre.execute(QStringLiteral("ROLLBACK"));
            }
            QVERIFY(w->isVisible());
            w->close();
        });
        f.BtSorteig->trigger();
        QVERIFY(obert);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString text = dialogs.lastMessage().text;
        QVERIFY2(text.contains(common::Missatge(1565, 1)), qPrintable(text));
        QCOMPARE(db().rows(QStringLiteral("select NumJut from Jutges where NumJut is not null")).size(), 0);
        st::Idioma = 3;
    }

    // The coaches and groups lists store a name typed with blanks around it as they show it:
    // trimmed, and with the apostrophe as the acute accent.
    void sideListsStoreTrimmedNames_data()
    {
        QTest::addColumn<QString>("llista");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pegar");
        QTest::addColumn<QString>("desat");
        QTest::newRow("coaches") << "Entrena" << "select Entrenador from Entrenador" << "  O'Neill  " << false
                                 << "O\u00B4Neill";
        QTest::newRow("groups") << "Form12" << "select Grup from Grups where instr(Grup, 'Neill') > 0" << "  O'Neill  "
                                << false << "O\u00B4Neill";
        // Pasted with a tab or line break, which the cell shows as a blank: stored so.
        QTest::newRow("coaches, pasted") << "Entrena" << "select Entrenador from Entrenador" << "O'Neill,\tAnna\n"
                                         << true << "O\u00B4Neill, Anna";
        QTest::newRow("groups, pasted") << "Form12" << "select Grup from Grups where instr(Grup, 'Neill') > 0"
                                        << "\tO'Neill\r\nTarda" << true << "O\u00B4Neill Tarda";
    }
    void sideListsStoreTrimmedNames()
    {
        QFETCH(QString, llista);
        QFETCH(QString, consulta);
        QFETCH(QString, text);
        QFETCH(bool, pegar);
        QFETCH(QString, desat);
        std::unique_ptr<participants::ui::LlistaLateral> f;
        if (llista == QLatin1String("Entrena"))
            f = std::make_unique<participants::ui::Entrena>(QStringLiteral("Trainers"));
        else
            f = std::make_unique<participants::ui::Form12>(QStringLiteral("Groups"));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTableWidget *t = f->SgPen;
        escriure(t, t->rowCount() - 1, 0, text, pegar);
        QTRY_VERIFY(filaDe(t, desat) >= 0);
        QCOMPARE(db().scalar(consulta).toString(), desat);
    }

    // Coaches: a registry code fills the row; two rows deleted with one question.
    void coaches()
    {
        participants::ui::Entrena f(QStringLiteral("&Trainers"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableWidget *t = f.SgPen;
        escriure(t, t->rowCount() - 1, 0, QStringLiteral("7002"));
        QTRY_VERIFY(filaDe(t, QStringLiteral("ROCA, Marta")) >= 0);
        int r = filaDe(t, QStringLiteral("ROCA, Marta"));
        QCOMPARE(t->item(r, participants::ui::Entrena::ColEquip)->text(), QStringLiteral("Club X"));
        QCOMPARE(t->item(r, participants::ui::Entrena::ColFederacio)->text(), QStringLiteral("Fed Prova"));
        QCOMPARE(t->item(r, participants::ui::Entrena::ColFed)->text(), QStringLiteral("FPR"));
        escriure(t, t->rowCount() - 1, 0, QStringLiteral("12345678"));
        QCOMPARE(missatge(), QStringLiteral("There is no Trainer with this code number."));
        escriure(t, t->rowCount() - 1, 0, QStringLiteral("O'Neill"));
        QTRY_VERIFY(filaDe(t, QStringLiteral("O\u00B4Neill")) >= 0);
        // Backspace in the federation column empties it and the acronym.
        r = filaDe(t, QStringLiteral("ROCA, Marta"));
        tecla(t, r, participants::ui::Entrena::ColFederacio, Qt::Key_Backspace);
        r = filaDe(t, QStringLiteral("ROCA, Marta"));
        QCOMPARE(t->item(r, participants::ui::Entrena::ColFed)->text(), QString());
        // An emptied name is refused.
        escriure(t, r, 0, QString());
        QVERIFY(filaDe(t, QStringLiteral("ROCA, Marta")) >= 0);
        t->selectRow(0);
        t->selectionModel()->select(t->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.answerButton(QMessageBox::Yes);
        f.BtEsborrar->trigger();
        QCOMPARE(missatge(), QStringLiteral("Are you sure you want to delete 2 trainers?"));
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from Entrenador")).toInt(), 0);
    }

    // Groups: the none entry of any language is refused; one group deleted after the question.
    void groups()
    {
        participants::ui::Form12 f(QStringLiteral("&Groups"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Groups"));
        QTableWidget *t = f.SgPen;
        // The column is headed in the language shown.
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Group"));
        const int abans = t->rowCount();
        escriure(t, t->rowCount() - 1, 0, QStringLiteral("(ninguno)"));
        QCOMPARE(t->rowCount(), abans);
        escriure(t, t->rowCount() - 1, 0, QStringLiteral("Ninguno"));
        QCOMPARE(t->rowCount(), abans + 1);
        dialogs.answerButton(QMessageBox::Yes);
        t->setCurrentCell(filaDe(t, QStringLiteral("Ninguno")), 0);
        f.BtEsborrar->trigger();
        QCOMPARE(missatge(), QStringLiteral("Are you sure you want to delete the group NINGUNO?"));
        QCOMPARE(filaDe(t, QStringLiteral("Ninguno")), -1);
    }

    // Withdrawals: two rows put back without a question; a deletion answered No keeps the row.
    void withdrawals()
    {
        {
            store::Database d = db();
            d.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Club, Categoria) values ('Ona', 900, 'A', 'Baixa Or'), "
                                     "('Pau', 10, 'B', null), ('Rita', 901, 'C', null)"));
            d.execute(QStringLiteral("delete from AparellsConjunts where Categoria = 'Baixa Or'"));
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            general.execute(QStringLiteral("delete from Categoria where Categoria = 'Baixa Or'"));
            general.execute(QStringLiteral("insert into Categoria (Selec, Categoria, Grup, Rit, DesCor, DesPilI, TotPil) "
                                           "values (true, 'Baixa Or', false, true, '0', '1', 2)"));
        }
        qint64 mostrat = 0;
        participants::ui::hooksLlistes().participantsReinserits = [&mostrat](qint64 dorsal) { mostrat = dorsal; };
        participants::ui::Baixes f(QStringLiteral("Withdrawals of the &competition"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableWidget *t = f.SgPen;
        QCOMPARE(t->rowCount(), 3);
        t->selectRow(0);
        t->selectionModel()->select(t->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(dialogs.asked.isEmpty());
        QCOMPARE(t->rowCount(), 1);
        QVERIFY(mostrat > 900);  // Pau's bib was taken: the highest plus one
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from gim where Cognoms in ('Ona', 'Pau')")).toInt(), 2);
        // Ona's category, new to the competition, took its apparatus from the registry.
        QCOMPARE(db().scalar(QStringLiteral("select DesCor from AparellsConjunts where Categoria = 'Baixa Or'")).toString(), QStringLiteral("0"));
        dialogs.answerButton(QMessageBox::No);
        f.BtEsborrar->trigger();
        QCOMPARE(missatge(), QStringLiteral("Are you sure you want to delete the gymnast RITA?"));
        QCOMPARE(t->rowCount(), 1);
        participants::ui::hooksLlistes() = {};
    }

    // Withdrawals put back into a category new to the competition whose apparatus the file refuses
    // to take: said with the cause, and nobody is put back.
    void withdrawalWhoseApparatusIsRefused()
    {
        {
            store::Database d = db();
            d.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Club, Categoria) values ('Nil', 960, 'A', 'Baixa Ag')"));
            d.execute(QStringLiteral("delete from AparellsConjunts where Categoria = 'Baixa Ag'"));
            d.execute(QStringLiteral("create trigger refusaAparells before insert on AparellsConjunts "
                                     "begin select raise(abort, 'refused'); end"));
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            general.execute(QStringLiteral("delete from Categoria where Categoria = 'Baixa Ag'"));
            general.execute(QStringLiteral("insert into Categoria (Selec, Categoria, Grup, Rit, DesCor, DesPilI, TotPil) "
                                           "values (true, 'Baixa Ag', false, true, '0', '1', 2)"));
        }
        participants::ui::Baixes f(QStringLiteral("Withdrawals"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableWidget *t = f.SgPen;
        const int files = t->rowCount();
        const int fila = filaDe(t, QStringLiteral("Nil"));
        QVERIFY(fila >= 0);
        t->selectRow(fila);
        QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        const QString dit = missatge();
        db().execute(QStringLiteral("drop trigger refusaAparells"));
        db().execute(QStringLiteral("delete from Baixes where Cognoms = 'Nil'"));
        QVERIFY2(dit.startsWith(common::Missatge(1114, st::Idioma)), qPrintable(dit));
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from gim where Cognoms = 'Nil'")).toInt(), 0);
        QCOMPARE(t->rowCount(), files);
    }

    // The coaches list, the groups list and the judges panel act on the record each row showed: the
    // row that still holds every column as it was shown, looked up inside the write (a row id is a
    // place and a name two records share is no key). A record changed elsewhere, deleted, or deleted
    // with another added on its row id (of another name, or of the same name) is not written (nor is
    // the newcomer), its change elsewhere stays, and the user is told. Records are found by a tag of
    // the test (licence, club, group name), never by row id.
    void sideListsActOnTheRecordShown_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("alla");  // "", "field", "delete", "readd", "readd same name"
        QTest::addColumn<QString>("aqui");  // "name", "key", "delete"
        for (const char *finestra : {"coaches", "groups", "judges"})
            for (const char *alla : {"", "field", "delete", "readd"})
                for (const char *aqui : {"name", "key", "delete"})
                    if (qstrcmp(finestra, "groups") != 0 || qstrcmp(aqui, "key") != 0)
                        QTest::addRow("%s, %s elsewhere, %s here", finestra, *alla ? alla : "nothing", aqui)
                            << finestra << alla << aqui;
        // The newcomer on the freed row id bears the same name as the record shown (another club's
        // coach, another federation's judge).
        for (const char *finestra : {"coaches", "judges"})
            for (const char *aqui : {"name", "key", "delete"})
                QTest::addRow("%s, readd same name elsewhere, %s here", finestra, aqui) << finestra << QStringLiteral("readd same name") << aqui;
    }
    void sideListsActOnTheRecordShown()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, alla);
        QFETCH(QString, aqui);
        store::Database altre = db();
        // Each record as tag -> name, field; T is the last row of its table (its id is the one a
        // new row would take once it is deleted).
        struct Taula {
            QString nom, columnaNom, columnaCamp, columnaTag;
        };
        const Taula taula = finestra == QLatin1String("coaches") ? Taula{"Entrenador", "Entrenador", "Equip", "Licencia"}
                            : finestra == QLatin1String("judges") ? Taula{"Jutges", "Nom", "Fed", "Club"}
                                                                   : Taula{"Grups", "Grup", QString(), QString()};
        const bool grups = taula.columnaTag.isEmpty();
        QMap<QString, QStringList> esperat;
        const auto afegirRegistre = [&](const QString &tag, const QString &nom, const QString &camp) {
            if (grups)
                altre.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {nom});
            else
                altre.execute(QStringLiteral("insert into [%1] ([%2], [%3], [%4]) values (?, ?, ?)")
                                  .arg(taula.nom, taula.columnaNom, taula.columnaCamp, taula.columnaTag),
                              {nom, camp, tag});
            esperat[grups ? nom : tag] = {nom, camp};
            return altre.lastInsertRowId();
        };
        afegirRegistre(QStringLiteral("71"), QStringLiteral("X grp"), QStringLiteral("CX"));
        const qint64 idT = afegirRegistre(QStringLiteral("72"), QStringLiteral("T grp"), QStringLiteral("CT"));
        const QString tagT = grups ? QStringLiteral("T grp") : QStringLiteral("72");
        std::unique_ptr<QDialog> f;
        QTableWidget *t = nullptr;
        QAction *esborrar = nullptr;
        if (finestra == QLatin1String("judges")) {
            auto *w = new Form14(QStringLiteral("Judges"));
            t = w->SgJut, esborrar = w->BtEsborrar, f.reset(w);
        } else if (grups) {
            auto *w = new participants::ui::Form12(QStringLiteral("Groups"));
            t = w->SgPen, esborrar = w->BtEsborrar, f.reset(w);
        } else {
            auto *w = new participants::ui::Entrena(QStringLiteral("Trainers"));
            t = w->SgPen, esborrar = w->BtEsborrar, f.reset(w);
        }
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const int fila = filaDe(t, QStringLiteral("T grp"));
        QVERIFY(fila >= 0);

        // The other computer, after the window read the records.
        bool mateix = true;  // the row still holds the record shown
        if (alla == QLatin1String("field")) {
            if (grups) {
                altre.execute(QStringLiteral("update Grups set Grup = 'T elsewhere' where Grup = 'T grp'"));
                esperat.remove(tagT);
                esperat[QStringLiteral("T elsewhere")] = {QStringLiteral("T elsewhere"), QStringLiteral("CT")};
                mateix = false;
            } else {
                altre.execute(QStringLiteral("update [%1] set [%2] = 'Elsewhere' where [%3] = 72").arg(taula.nom, taula.columnaCamp, taula.columnaTag));
                esperat[tagT][1] = QStringLiteral("Elsewhere");
                mateix = false;
            }
        } else if (alla == QLatin1String("delete") || alla == QLatin1String("readd") || alla == QLatin1String("readd same name")) {
            altre.execute(QStringLiteral("delete from [%1] where rowid = ?").arg(taula.nom), {idT});
            esperat.remove(tagT);
            mateix = false;
            if (alla == QLatin1String("readd"))
                QCOMPARE(afegirRegistre(QStringLiteral("73"), QStringLiteral("N grp"), QStringLiteral("CN")), idT);
            if (alla == QLatin1String("readd same name"))
                QCOMPARE(afegirRegistre(QStringLiteral("73"), QStringLiteral("T grp"), QStringLiteral("CN")), idT);
        }

        // Here, on the row that showed T.
        const QString tipus = grups ? QStringLiteral("T typed grp") : QStringLiteral("T typed");
        if (aqui == QLatin1String("name")) {
            escriure(t, fila, 0, tipus);
            if (mateix) {
                const QStringList abans = esperat.take(tagT);
                esperat[grups ? tipus : tagT] = {tipus, abans.value(1)};
            }
        } else if (aqui == QLatin1String("key")) {
            if (finestra == QLatin1String("coaches")) {
                tecla(t, fila, participants::ui::Entrena::ColEquip, Qt::Key_Backspace);
                if (mateix)
                    esperat[tagT][1] = QString();
            } else {
                tecla(t, fila, Form14::ColAparell, Qt::Key_2);
                if (mateix)
                    esperat[tagT] << QStringLiteral("2");
            }
        } else {
            t->clearSelection();
            t->setCurrentCell(fila, 0);
            dialogs.answerButton(QMessageBox::Yes);
            esborrar->trigger();
            if (mateix)
                esperat.remove(tagT);
        }
        testsupport::processarPendents();

        QMap<QString, QStringList> desat;
        const QString consulta = grups ? QStringLiteral("select Grup, Grup, null from Grups where Grup in ('X grp', 'T grp', 'N grp', 'T typed grp', 'T elsewhere')")
                                       : QStringLiteral("select [%1], [%2], coalesce([%3], ''), NumAparell from [%4]")
                                             .arg(taula.columnaTag, taula.columnaNom, taula.columnaCamp, taula.nom)
                                             .replace(QStringLiteral(", NumAparell"), finestra == QLatin1String("judges")
                                                                                         ? QStringLiteral(", NumAparell")
                                                                                         : QStringLiteral(", null"));
        for (const QVariantList &r : altre.rows(consulta)) {
            QStringList v{r.value(1).toString(), grups ? QStringLiteral("CT") : r.value(2).toString()};
            if (!r.value(3).isNull())
                v << r.value(3).toString();
            desat[r.value(0).toString()] = v;
        }
        if (grups)
            for (auto it = esperat.begin(); it != esperat.end(); ++it)
                it.value()[1] = QStringLiteral("CT");
        QCOMPARE(desat, esperat);
        bool avisat = false;
        for (const auto &m : dialogs.messages())
            avisat = avisat || m.text == common::Missatge(1336, 3);
        QCOMPARE(avisat, !mateix);
        dialogs.clear();
    }

    // The withdrawals list puts back or deletes the very withdrawal each row showed: when another
    // computer put it back and withdrew someone else onto its row id, or deleted it, nothing is done
    // to that row and the user is told. Found by a tag of the test (Institucio).
    void withdrawalsActOnTheRowShown_data()
    {
        QTest::addColumn<QString>("alla");  // "", "restored, C withdrawn", "deleted"
        QTest::addColumn<bool>("tornar");   // Restore here (else Delete)
        for (const char *alla : {"", "restored, C withdrawn", "deleted"})
            for (bool tornar : {true, false})
                QTest::addRow("%s elsewhere, %s here", *alla ? alla : "nothing", tornar ? "restore" : "delete") << alla << tornar;
    }
    void withdrawalsActOnTheRowShown()
    {
        QFETCH(QString, alla);
        QFETCH(bool, tornar);
        store::Database altre = db();
        altre.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Club, Institucio) values ('Kai', 940, 'A', 'K')"));
        altre.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Club, Institucio) values ('Bea', 941, 'B', 'B')"));
        const qint64 idB = altre.lastInsertRowId();
        participants::ui::Baixes f(QStringLiteral("Withdrawals"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableWidget *t = f.SgPen;
        const int fila = filaDe(t, QStringLiteral("Bea"));
        QVERIFY(fila >= 0);
        const bool mateixa = alla.isEmpty();
        if (alla == QLatin1String("deleted")) {
            altre.execute(QStringLiteral("delete from Baixes where Institucio = 'B'"));
        } else if (!mateixa) {
            QList<participants::llistes::Baixa> b;
            for (const participants::llistes::Baixa &x : participants::llistes::llegirBaixes(altre))
                if (x.institucio == QLatin1String("B"))
                    b << x;
            QCOMPARE(participants::llistes::reinsertar(altre, b).afegits.size(), 1);
            altre.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Club, Institucio) values ('Cira', 942, 'B', 'C')"));
            QCOMPARE(altre.lastInsertRowId(), idB);
        }
        t->clearSelection();
        t->setCurrentCell(fila, 0);
        if (tornar) {
            QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        } else {
            dialogs.answerButton(QMessageBox::Yes);
            f.BtEsborrar->trigger();
        }
        const auto etiquetes = [&](const QString &taula) {
            QStringList l;
            for (const QVariantList &r : altre.rows(QStringLiteral("select Institucio from [%1] where Institucio in ('K', 'B', 'C') "
                                                                   "order by Institucio").arg(taula)))
                l << r.value(0).toString();
            return l.join(QLatin1Char(' '));
        };
        const bool tornadaAlla = alla == QLatin1String("restored, C withdrawn");
        QCOMPARE(etiquetes(QStringLiteral("gim")), (mateixa && tornar) || tornadaAlla ? QStringLiteral("B") : QString());
        QCOMPARE(etiquetes(QStringLiteral("Baixes")), tornadaAlla ? QStringLiteral("C K") : QStringLiteral("K"));
        QCOMPARE(dialogs.lastMessage().text == common::Missatge(1330, 3), !mateixa);
        dialogs.clear();
    }
};

TORVEL_TEST_CLASS(TstLlistesUi)
#include "tst_llistesui.moc"
