// The desk widget as a scorer uses it: typing a bib and moving to an apparatus binds the right
// exercise, an unknown bib is reported, a locked box refuses digits with its message, Enter walks
// the boxes in their order and accepts from the total box, typing over an accepted mark replaces
// it, a group's strip shows its apparatus and object counts, Enter on a register row opens that
// exercise, and a guarded step asks about a database error with a message box.
#include <QApplication>
#include <QTextBoundaryFinder>
#include <QToolBar>
#include <QtTest>
#include <QHeaderView>

#include "common/messages.h"
#include "common/paths.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/guard.h"
#include "common/state.h"
#include "scoring/ui/deskwidget.h"
#include "scoring/ui/estat.h"
#include "scoring/guard.h"
#include "scoring/ui/registrenotes.h"
#include "store/storeerror.h"
#include "common/ui/pictureicons.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/savefaults.h"
#include "support/testmain.h"

using namespace scoring;
namespace st = common::state;

class TstScoringWidget : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    int fitxer = 0;

    void nova(int groups = 0, int apparatus = 2)
    {
        path = env->path(QStringLiteral("w%1.mdb").arg(++fitxer));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.groups = groups;
        spec.categories = 2;
        spec.apparatusPerIndividual = apparatus;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        testsupport::addJudgesPanel(db);
        st::NomBaseDades = path;
        st::OpcioNotaMaximaE = 10;
        ComptarJutges();
    }

    std::unique_ptr<DeskWidget> obrir()
    {
        auto w = std::make_unique<DeskWidget>();
        w->v().ConvertDeduccio = false;
        w->v().RegistreVisible = true;
        w->resize(1200, 400);
        w->show();
        w->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(w.get())); }();
        return w;
    }

    static void teclejarNum(DeskWidget &w, const QString &bib)
    {
        w.TxNum()->setFocus();
        w.TxNum()->selectAll();
        QTest::keyClicks(w.TxNum(), bib);
        QTest::keyClick(w.TxNum(), Qt::Key_Return);
    }

    static QWidget *focus() { return QApplication::focusWidget(); }

    // The scorer marks the exercise of the bib: D 5 and an E deduction of 0.8, the "+" validating
    // through the bib box.
    static void puntuar(DeskWidget &w, const QString &bib)
    {
        teclejarNum(w, bib);
        QTest::keyClicks(focus(), QStringLiteral("5"));
        w.caixa({Caixa::E, 2})->setFocus();
        QTest::keyClicks(focus(), QStringLiteral("8+"));
    }

    // The marks register shown, read afresh.
    static RegistreNotes *registreMostrat(DeskWidget &w)
    {
        RegistreNotes *r = w.registre();
        r->show();
        w.ActualitzarRegistreNotes();
        return r;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void bibAndApparatusBindTheRow()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = '04.000' where Num = 11 and Aparell = 2"));
        }
        auto w = obrir();
        teclejarNum(*w, QStringLiteral("11"));
        QCOMPARE(w->desk().exercici().num, 11);
        QCOMPARE(w->desk().exercici().aparell, 1);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QCOMPARE(w->LbNom()->text(), QStringLiteral("11   GIMNASTA 1, Nom"));
        // "/" moves to the gymnast's next apparatus, whose stored marks the boxes show.
        QTest::keyClick(w->caixa({Caixa::D, 0}), '/');
        QCOMPARE(w->desk().exercici().aparell, 2);
        QCOMPARE(w->caixa({Caixa::D, 0})->text(), QStringLiteral("04.000"));
        // The bib box takes digits only.
        w->TxNum()->setFocus();
        w->TxNum()->clear();
        QTest::keyClicks(w->TxNum(), QStringLiteral("1a2"));
        QCOMPARE(w->TxNum()->text(), QStringLiteral("12"));
    }

    // The do-not-score button's caption comes whole from the message table in the interface language.
    void doNotScoreCaptionInTheLanguage_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ca") << 1 << QStringLiteral("No Puntuar ");
        QTest::newRow("en") << 3 << QStringLiteral("No Score ");
        QTest::newRow("pt") << 4 << QStringLiteral("Não Pontuar ");
    }
    void doNotScoreCaptionInTheLanguage()
    {
        QFETCH(int, idioma);
        QFETCH(QString, caption);
        nova();
        st::Idioma = idioma;
        auto restore = qScopeGuard([] { st::Idioma = 1; });
        auto w = obrir();
        teclejarNum(*w, QStringLiteral("11"));
        QAction *pun = nullptr;
        for (QAction *a : w->findChild<QToolBar *>(QStringLiteral("TbAceptar"))->actions())
            if (a->data() == QStringLiteral("Pun"))
                pun = a;
        QVERIFY(pun);
        QCOMPARE(pun->text(), caption);
    }

    void unknownBibIsReported()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        teclejarNum(*w, QStringLiteral("999"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("El número 999 no existeix."));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QVERIFY(!w->desk().teExercici());
    }

    void lockedBoxRefusesDigits()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        w->v().NoModificarNotes = true;
        teclejarNum(*w, QStringLiteral("10"));
        QTest::keyClicks(w->caixa({Caixa::D, 0}), QStringLiteral("5"));
        w->caixa({Caixa::E, 2})->setFocus();
        QTest::keyClicks(w->caixa({Caixa::E, 2}), QStringLiteral("8"));
        w->caixa({Caixa::Nota, 0})->setFocus();
        QTest::keyClick(w->caixa({Caixa::Nota, 0}), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().control, 1);

        w->v().ColumnaAparellDemanada = 6;
        teclejarNum(*w, QStringLiteral("10"));
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        dialogs->clear();
        QTest::keyClick(w->caixa({Caixa::D, 0}), '7');
        QCOMPARE(w->caixa({Caixa::D, 0})->text(), QStringLiteral("05.000"));
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control Modificar"));
        QVERIFY(dialogs->lastMessage().text.startsWith(QStringLiteral("NO TÉ PERMIS")));
        // Enter still moves on in a closed box.
        QTest::keyClick(w->caixa({Caixa::D, 0}), Qt::Key_Return);
        QCOMPARE(focus(), w->caixa({Caixa::D, 2}));
    }

    void enterWalksTheBoxes()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        teclejarNum(*w, QStringLiteral("10"));
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5,5"));
        // Mode 0 with 2 D and 4 E judges: D1, D3, the penalties, A1, E1-E4, time, total.
        const QList<Caixa> ordre{{Caixa::D, 2},     {Caixa::Penal, 0}, {Caixa::Penal, 1}, {Caixa::Penal, 2},
                                 {Caixa::E, 0},     {Caixa::E, 2},     {Caixa::E, 3},     {Caixa::E, 4},
                                 {Caixa::E, 5},     {Caixa::Temps, 0}, {Caixa::Nota, 0}};
        for (const Caixa &c : ordre) {
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(focus(), w->caixa(c));
            if (c.kind == Caixa::E && c.index == 2)
                QTest::keyClicks(focus(), QStringLiteral("8"));
        }
        QCOMPARE(w->caixa({Caixa::D, 0})->text(), QStringLiteral("05.500"));
        QCOMPARE(w->caixa({Caixa::Nota, 0})->text(), QStringLiteral("13.500"));
        QCOMPARE(w->LbNE(0)->text(), QStringLiteral("5.500"));
        QTest::keyClick(focus(), Qt::Key_Return);  // the total box accepts
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select TOTAL from Rot where Num = 10 and Aparell = 1")).toString(),
                 QStringLiteral("13.500"));
        QCOMPARE(db.scalar(QStringLiteral("select Control from Rot where Num = 10 and Aparell = 1")).toInt(), 1);
        QCOMPARE(focus(), static_cast<QWidget *>(w->TxNum()));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Correcting an accepted mark: a box that gets the focus, by a click, by Tab or by the desk's
    // own move, selects its text (Ctrl+A as well), so the digits typed replace the old mark.
    void typingOverAnAcceptedMarkReplacesIt_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("desk move") << "desk";
        QTest::newRow("click") << "click";
        QTest::newRow("tab") << "tab";
        QTest::newRow("ctrl+a") << "ctrl+a";
        // A double-click takes the whole mark, not only the digits on one side of its point.
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("double-click in the box holding the focus") << "double-click here";
    }
    void typingOverAnAcceptedMarkReplacesIt()
    {
        QFETCH(QString, via);
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        puntuar(*w, QStringLiteral("10"));
        store::Database db = store::Database::open(path);
        const QString d1 = QStringLiteral("select D1 from Rot where Num = 10 and Aparell = 1");
        QCOMPARE(db.scalar(d1).toString(), QStringLiteral("05.000"));

        w->v().ColumnaAparellDemanada = 6;
        teclejarNum(*w, QStringLiteral("10"));
        CaixaEdit *box = w->caixa({Caixa::D, 0});
        QCOMPARE(focus(), box);
        QCOMPARE(box->text(), QStringLiteral("05.000"));
        if (via != QLatin1String("desk") && via != QLatin1String("double-click here")) {
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(focus(), w->caixa({Caixa::D, 2}));
        }
        if (via == QLatin1String("click") || via == QLatin1String("ctrl+a")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 4, box->height() / 2));
        } else if (via == QLatin1String("tab")) {
            QTest::keyClick(focus(), Qt::Key_Backtab);
        } else if (via.startsWith(QLatin1String("double-click"))) {
            // On the decimals, right of the point.
            QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(box->width() * 5 / 8, box->height() / 2));
        }
        QCOMPARE(focus(), box);
        if (via == QLatin1String("ctrl+a")) {
            QTest::keyClick(box, Qt::Key_End);
            QVERIFY(!box->hasSelectedText());
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        }
        QCOMPARE(box->selectedText(), QStringLiteral("05.000"));
        QTest::keyClicks(box, QStringLiteral("6"));
        QCOMPARE(box->text(), QStringLiteral("6"));
        QTest::keyClick(box, '+');  // accepted again through the bib box
        QCOMPARE(db.scalar(d1).toString(), QStringLiteral("06.000"));
        QCOMPARE(db.scalar(QStringLiteral("select TOTAL from Rot where Num = 10 and Aparell = 1")).toString(),
                 QStringLiteral("14.000"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The apparatus toolbar shows the six apparatus pictures, and the strip the picture of the
    // exercise's apparatus, whichever of the six it is.
    void stripShowsTheApparatusPictures()
    {
        nova(0, 6);
        auto w = obrir();
        const QList<QAction *> botons = w->TbAparells()->actions();
        QCOMPARE(botons.size(), 6);
        for (int k = 1; k <= 6; ++k) {
            QVERIFY(!botons[k - 1]->icon().isNull());
            QCOMPARE(botons[k - 1]->icon().pixmap(24).toImage(), common::apparatusIcon(k).pixmap(24).toImage());
        }
        for (int k = 1; k <= 6; ++k) {
            w->v().ColumnaAparellDemanada = 5 + k;
            teclejarNum(*w, QStringLiteral("11"));
            QCOMPARE(w->desk().exercici().aparell, k);
            QVERIFY(w->ImApa()->isVisible());
            const QPixmap shown = w->ImApa()->pixmap();
            QVERIFY2(!shown.isNull(), qPrintable(QStringLiteral("apparatus %1").arg(k)));
            QCOMPARE(shown.toImage(), common::apparatusPixmap(k).toImage());
            QVERIFY(w->ImApa()->text().isEmpty());
        }
    }

    void groupStripShowsApparatusAndObjects()
    {
        nova(1);  // bib 14 is a group of the first category, on ball and ribbon
        store::Database db = store::Database::open(path);
        const QString categoria = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 14")).toString();
        db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesPil, DesCin, TotPil, TotCin) values (?, '0', '2', 10, 5)"),
                   {categoria});
        auto w = obrir();
        w->v().ColumnaAparellDemanada = 10;  // ribbon
        teclejarNum(*w, QStringLiteral("14"));
        QCOMPARE(w->desk().exercici().aparell, 5);
        // "3", ribbon, "2", hoop
        QCOMPARE(w->LbApa()->text(), QStringLiteral("3"));
        QVERIFY(w->LbApa()->isVisible());
        QCOMPARE(w->ImApa2()->property("aparell").toInt(), 5);
        QCOMPARE(w->LbApa2()->text(), QStringLiteral("2"));
        QCOMPARE(w->ImApa()->property("aparell").toInt(), 2);
        QCOMPARE(st::SegonAparellConjunt, QStringLiteral("2"));

        w->v().ColumnaAparellDemanada = 8;  // ball alone, ten objects
        teclejarNum(*w, QStringLiteral("14"));
        QCOMPARE(w->desk().exercici().aparell, 3);
        QVERIFY(!w->LbApa()->isVisible());
        QVERIFY(!w->ImApa2()->isVisible());
        QCOMPARE(w->LbApa2()->text(), QStringLiteral("10"));
        QVERIFY(w->desk().franja().imatge.deu);
        QCOMPARE(w->ImApa()->property("aparell").toInt(), 3);

        // An individual never shows counts.
        teclejarNum(*w, QStringLiteral("10"));
        QVERIFY(!w->LbApa()->isVisible());
        QVERIFY(!w->LbApa2()->isVisible());
    }

    // ---- Guarded steps asked with a message box ---------------------------------------------

    // Artistry and execution marks typed on the strip, the exercise accepted on another computer
    // meanwhile: as the desk leaves it, the scorer is told which marks were not stored, each by
    // the label the strip shows beside its box, never by the file's column.
    void unstoredMarksAreNamedByTheStripsLabels()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        w->v().ColumnaAparellDemanada = 6;
        teclejarNum(*w, QStringLiteral("10"));
        QCOMPARE(w->desk().exercici().num, 10);
        const Caixa caixes[] = {{Caixa::E, 0}, {Caixa::E, 2}, {Caixa::E, 3}};  // columns E1, E3, E4
        const char *const notes[] = {"8", "7,5", "9"};
        QStringList esperades;
        for (int i = 0; i < 3; ++i) {
            CaixaEdit *box = w->caixa(caixes[i]);
            QVERIFY(box->isVisible() && box->etiqueta() && box->etiqueta()->isVisible());
            box->setFocus();
            QTRY_COMPARE(focus(), box);
            QTest::keyClicks(box, QString::fromLatin1(notes[i]));
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(!box->text().isEmpty());
            esperades << box->etiqueta()->text().remove(QLatin1Char('&')) + QLatin1Char(' ') + box->text();
        }
        QCOMPARE(esperades.at(0).left(5), QStringLiteral("A - 1"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = '05.000', TOTALD = '05.000', TOTAL = '05.000', Control = 1 "
                                      "where Num = 10 and Aparell = 1"));
        }
        dialogs->clear();
        // The list's choice of another gymnast moves the desk on.
        w->desk().setTxNum(QStringLiteral("11"));
        w->desk().BuscarNum();
        QCOMPARE(w->desk().exercici().num, 11);
        const QString text = dialogs->lastMessage().text;
        // Each label and its mark stay on one line of the box: the line may break only between them.
        const QString llista = text.mid(text.lastIndexOf(common::Missatge(1192, 1)) + common::Missatge(1192, 1).size() + 1);
        QTextBoundaryFinder salts(QTextBoundaryFinder::Line, llista);
        QList<int> permesos;
        for (qsizetype p = salts.toNextBoundary(); p > 0 && p < llista.size(); p = salts.toNextBoundary())
            permesos << int(p);
        QList<int> entre;
        for (qsizetype p = llista.indexOf(QStringLiteral(", ")); p >= 0; p = llista.indexOf(QStringLiteral(", "), p + 1))
            entre << int(p + 2);
        QVERIFY2(permesos == entre, qPrintable(llista));
        QString vist = llista;
        vist.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), QLatin1Char(' '));
        QCOMPARE(vist, esperades.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }

    void guardedStep()
    {
        common::ScopedScriptedDialogs dialogs;
        const QDir folder(common::Paths::programFolder());
        auto logged = [&](const QString &line) {
            for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files)) {
                QFile f(folder.filePath(name));
                if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(line))
                    return true;
            }
            return false;
        };
        common::MessageBoxGuard g(passos::acceptar(), QStringLiteral("23"));
        int attempts = 0;
        dialogs->answerButton(QMessageBox::Retry);
        QVERIFY(g([&] {
            if (++attempts == 1)
                throw store::StoreError(3260, QStringLiteral("Locked"));
        }));
        QCOMPARE(attempts, 2);
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control"));
        // The cause in the window's language (Catalan), the engine's text kept for the log.
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("ACEPTAR: 3260 No s'ha pogut actualitzar: ara mateix ho té bloquejat un altre usuari."));
        QVERIFY(dialogs->lastMessage().buttons.testFlag(QMessageBox::Retry));
        QVERIFY(logged(QStringLiteral("\"Gimnasta : 23 Evento : ACEPTAR Núm.error i descripció : 3260 Locked\"")));

        // Not a database error: logged, passed over, no question.
        dialogs->clear();
        QVERIFY(!g([] { throw ErrorDesk(13, QStringLiteral("Type mismatch")); }));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(g.errorsLogged(), 2);

        // Ignore goes on; Abort ends the step and asks for the window to close.
        dialogs->answerButton(QMessageBox::Ignore);
        QVERIFY(!g([] { throw store::StoreError(3021, QStringLiteral("No current record.")); }));
        dialogs->answerButton(QMessageBox::Abort);
        bool tancar = false;
        try {
            g([] { throw store::StoreError(3218, QStringLiteral("Could not update")); });
        } catch (const PasAcabat &a) {
            tancar = a.tancar;
        }
        QVERIFY(tancar);

        // The lookup passes 3021 over silently and ends on 20.
        dialogs->clear();
        common::MessageBoxGuard b(passos::buscarNum(), QString());
        QVERIFY(!b([] { throw store::StoreError(3021, QStringLiteral("x")); }));
        QCOMPARE(b.errorsLogged(), 0);
        bool acabat = false;
        try {
            b([] { throw ErrorDesk(20, QStringLiteral("Resume without error")); });
        } catch (const PasAcabat &a) {
            acabat = !a.tancar;
        }
        QVERIFY(acabat);
        QVERIFY(dialogs->messages().isEmpty());
    }

    void registerEnterOpensTheExercise()
    {
        nova();
        auto w = obrir();
        for (int dorsal : {10, 11})
            puntuar(*w, QString::number(dorsal));
        RegistreNotes *r = registreMostrat(*w);
        QCOMPARE(r->model()->rowCount(), 2);
        QCOMPARE(r->model()->valor(0, 0).toInt(), 2);  // newest first
        QCOMPARE(r->model()->valor(0, 4).toInt(), 11);
        r->SgRot()->setCurrentIndex(r->model()->index(1, 0));
        QCOMPARE(r->model()->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Corda"));
        QTest::keyClick(r->SgRot(), Qt::Key_Space);
        QCOMPARE(r->model()->valor(1, 3).toInt(), 1);
        teclejarNum(*w, QStringLiteral("12"));
        QTest::keyClick(r->SgRot(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, 10);
        QCOMPARE(w->desk().exercici().aparell, 1);
    }

    // The register's verified mark goes on the exercise the register shows: its bib given to
    // another participant since the register was read, nothing is marked, the scorer is told and
    // the register shows the file again.
    void registerMarkGoesOnTheExerciseShown_data()
    {
        QTest::addColumn<bool>("intercanviats");
        QTest::newRow("nothing elsewhere") << false;
        QTest::newRow("bibs swapped elsewhere") << true;
    }
    void registerMarkGoesOnTheExerciseShown()
    {
        QFETCH(bool, intercanviats);
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        for (int dorsal : {10, 11})
            puntuar(*w, QString::number(dorsal));
        RegistreNotes *r = registreMostrat(*w);
        QCOMPARE(r->model()->valor(1, 4).toInt(), 10);
        store::Database altre = store::Database::open(path);
        const qint64 a = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
        const qint64 b = altre.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11")).toLongLong();
        if (intercanviats)
            testsupport::intercanviarDorsals(altre, 10, 11);
        const int abans = int(dialogs->messages().size());
        r->SgRot()->setCurrentIndex(r->model()->index(1, 0));
        QTest::keyClick(r->SgRot(), Qt::Key_Space);
        const auto veri = [&](qint64 clau) {
            return altre.scalar(QStringLiteral("select r.Veri from Rot r join gim g on g.Dorsal = r.Num "
                                               "where g.IdGim = ? and r.Aparell = 1"),
                                {clau})
                .toInt();
        };
        QCOMPARE(veri(a), intercanviats ? 0 : 1);
        QCOMPARE(veri(b), 0);
        QCOMPARE(dialogs->messages().size(), abans + (intercanviats ? 1 : 0));
        if (intercanviats) {
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1330));
            QCOMPARE(r->model()->valor(1, 4).toInt(), 11);  // her exercise, read again at her bib now
        }
    }

    // The register's verified mark toggled while another computer holds the file's write lock past
    // the store's wait: nothing is marked, and the scorer is told (tester's probe).
    void registerMarkRefusedByTheFileIsSaid()
    {
        // The lock outlasts the wait: the program waits 50 ms for it, not the store's usual wait.
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        nova();
        common::ScopedScriptedDialogs dialogs;
        auto w = obrir();
        puntuar(*w, QStringLiteral("10"));
        RegistreNotes *r = registreMostrat(*w);
        QCOMPARE(r->model()->valor(0, 4).toInt(), 10);
        const int abans = int(dialogs->messages().size());
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            r->SgRot()->setCurrentIndex(r->model()->index(0, 0));
            QTest::keyClick(r->SgRot(), Qt::Key_Space);
        }
        store::Database altre = store::Database::open(path);
        QCOMPARE(altre.scalar(QStringLiteral("select Veri from Rot where Num = 10 and Aparell = 1")).toInt(), 0);
        QCOMPARE(r->model()->valor(0, 3).toInt(), 0);
        QVERIFY2(dialogs->messages().size() > abans, "the refused mark is not said");
    }

    // The register shows its headings and its rows whole, in every language: each column is as
    // wide as they need.
    void registerShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("idioma");
        for (int i = 1; i <= 4; ++i)
            QTest::addRow("%d", i) << i;
    }
    void registerShowsItsTextsWhole()
    {
        QFETCH(int, idioma);
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1, NumCon = 1, TOTAL = '13.500' where Num = 10 and Aparell = 1"));
        }
        st::Idioma = idioma;
        auto restore = qScopeGuard([] { st::Idioma = 1; });
        auto w = obrir();
        RegistreNotes *r = w->registre();
        r->show();
        w->ActualitzarRegistreNotes();
        QCOMPARE(r->model()->rowCount(), 1);
        const QTableView *g = r->SgRot();
        for (int c = 0; c < r->model()->columnCount(); ++c) {
            const int cal = qMax(g->horizontalHeader()->sectionSizeHint(c), static_cast<const QAbstractItemView *>(g)->sizeHintForColumn(c));
            QVERIFY2(g->columnWidth(c) >= cal, qPrintable(QStringLiteral("column %1 (%2): %3 < %4")
                                                              .arg(c).arg(r->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())
                                                              .arg(g->columnWidth(c)).arg(cal)));
        }
    }
};

TORVEL_TEST_CLASS(TstScoringWidget)
#include "tst_scoring_widget.moc"
