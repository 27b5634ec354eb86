// The competition window with the scoring desk built in: a scorer types a bib and moves to an
// apparatus in the locator, types the marks and accepts; the exercise is accepted, the
// participant's apparatus mark and all-around are written and the participant list shows them.
#include <QApplication>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include "common/apparatus.h"
#include "common/dialogs.h"
#include "common/state.h"
#include "competition_window/deskadapter.h"
#include "competition_window/form2.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "scoring/deskwidget.h"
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

    static QWidget *focus() { return QApplication::focusWidget(); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env->path(QStringLiteral("settings")));
        path = env->path(QStringLiteral("Desk.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        for (const char *code : {"D-1", "D-2", "E-1", "E-2", "E-3", "E-4"})
            db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"),
                       {QString::fromLatin1(code)});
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
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        QVERIFY(w);
        QVERIFY(f->locatorSlot()->isAncestorOf(w->TxNum()));
        QVERIFY(f->marksSlot()->isAncestorOf(w->FrNotes()));
        // The window and the desk read one set of shared variables.
        QCOMPARE(&w->v(), &f->Variables);
        w->v().ConvertDeduccio = false;

        // Bib 11, then "/" in the first box moves to its second apparatus.
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QStringLiteral("11"));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, 11);
        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClick(focus(), '/');
        QCOMPARE(w->desk().exercici().aparell, 2);
        // The list stands on the participant.
        QCOMPARE(f->DtGim->dorsal(f->SgGim->currentIndex().row()), 11);

        QCOMPARE(focus(), w->caixa({Caixa::D, 0}));
        QTest::keyClicks(focus(), QStringLiteral("5,5"));
        QCOMPARE(f->NotesModificades, 1);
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
        QCOMPARE(f->NotesModificades, 0);
        // The list shows the new mark on the participant's row (column 7 = the second apparatus).
        const int row = f->DtGim->filaDorsal(11);
        QVERIFY(row >= 0);
        QCOMPARE(f->DtGim->valor(row, 7).toDouble(), 13.5);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        f->grab().save(QStringLiteral("/tmp/form2-desk-live.png"));
        f->close();
        QTRY_VERIFY(f.isNull());
    }
};

QTEST_MAIN(TstForm2Desk)
#include "tst_form2_desk.moc"
