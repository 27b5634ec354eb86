// The classification options windows driven by their widgets: every option enables the apply
// button and setting it back disables it, the team-size boxes keep their order, applying stores
// what changed, the selection tab refuses a choice without gymnasts, the apparatus tab writes at
// each click, a viewer only looks, and both windows open in the running program from the main
// window's command and the competition window's tasks.
#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "ranking/ui/concurso.h"
#include "ranking_windows/opcions.h"
#include "ranking_windows/ui/finestres.h"
#include "ranking_windows/ui/opcionsclassificacio.h"
#include "ranking_windows/ui/tabaparells.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/programenv.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

namespace st = common::state;
using namespace ranking_windows::ui;

namespace {

// The user picks the entry with this text from a drop-down list: the list stands next to it and
// one key press reaches it.
void triar(QComboBox *c, const QString &text)
{
    const int desti = c->findText(text);
    QVERIFY2(desti >= 0 && c->count() > 1, qPrintable(text));
    c->setFocus();
    c->setCurrentIndex(desti > 0 ? desti - 1 : 1);
    QTest::keyClick(c, desti > 0 ? Qt::Key_Down : Qt::Key_Up);
}

QStringList entrades(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

void clic(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

}  // namespace

class TstOptionsWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    QString buit;

    // The options of the file as the program caches them when it opens it.
    void opcionsObertes(const QString &fitxer)
    {
        st::NomBaseDades = fitxer;
        st::ModeConsulta = 0;
        st::NomesLectura = false;
        st::OpcioNumGm = 4;
        st::OpcioNumPar = 3;
        st::OpcioNumNt = 2;
        st::OpcioSelNotesEquips = 0;
        st::OpcioNumNotesEquips = 5;
        st::OpcioSelNotesIndividual = 0;
        st::OpcioNumNotesIndividual = 3;
        st::OpcioDesempat = 0;
        st::OpcioRanquinCat = 0;
        st::OpcioQualificacio = 0;
        st::OpcioNotaMaximaD = 10;
        st::OpcioNotaMaximaE = 10;
        st::OpcioNotaEDeduccio = 0;
        st::CategoriaSeleccio = common::Missatge(9);
        st::ClubSeleccio = common::Missatge(10);
        store::Database db = store::Database::open(fitxer);
        db.execute("update Dades set Concurs = 1, NumGm = 4, NumPar = 3, NumNt = 2, NumNotesEquips = 5, "
                   "SelNotesEquips = false, NumNotesIndividual = 3, SelNotesIndividual = false, Desempat = false, "
                   "RanquinCat = false, Qualificacio = false, QInd = 24, QIndMax = 2, QIndRes = 3, QApa = 8, QApaMax = 2, "
                   "QApaRes = 3, QEquip = 8, QConjun = 8, QAgrupar = true, NotaMaximaD = 10, NotaMaximaE = 10, "
                   "NotaEDeduccio = false");
    }

    // A competition of its own in the file `nom` (six gymnasts in two categories, two apparatus
    // each), opened with its options as the program caches them; the file, open.
    store::Database competicioPropia(const QString &nom)
    {
        const QString fitxer = env->path(nom);
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.apparatusPerIndividual = 2;
        spec.apostrophes = false;
        testsupport::buildCompetition(fitxer, spec);
        opcionsObertes(fitxer);
        return store::Database::open(fitxer);
    }

private slots:
    void initTestCase()
    {
        env = testsupport::programaCablejat(3);
        path = env->path(QStringLiteral("Opcions.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 2;
        spec.clubs = 3;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        buit = env->path(QStringLiteral("Buit.mdb"));
        spec.individuals = 0;
        testsupport::buildCompetition(buit, spec);
    }

    void init() { opcionsObertes(path); }

    // Each option set once enables Apply; set back, Apply is disabled again.
    void changeTable_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *c : {"ChCate", "ChDesempat", "ChDeduccio", "ChQ", "CbQIndMax", "OpFed1", "Concurs2", "CbEquip0",
                              "ChSelNotesEquip", "ChIndi", "CbD", "CbE", "CbCateg", "CbClub"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void changeTable()
    {
        QFETCH(QString, control);
        // The quota boxes are open while qualification is designated.
        if (control.startsWith("CbQ") || control.startsWith("OpFed")) {
            st::OpcioQualificacio = -1;
            store::Database db = store::Database::open(path);
            db.execute("update Dades set Qualificacio = true");
        }
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        QVERIFY(!w.BtAplica->isEnabled());
        QWidget *c = w.findChild<QWidget *>(control);
        QVERIFY(c);
        for (int i = 0; i < w.TbOpcions->count(); ++i)
            if (w.TbOpcions->widget(i)->isAncestorOf(c))
                w.TbOpcions->setCurrentIndex(i);
        if (auto *combo = qobject_cast<QComboBox *>(c)) {
            const QString abans = combo->currentText();
            triar(combo, combo->itemText(combo->currentIndex() == combo->count() - 1 ? 0 : combo->count() - 1));
            QVERIFY(w.BtAplica->isEnabled());
            triar(combo, abans);
        } else if (auto *opcio = qobject_cast<QRadioButton *>(c)) {
            QAbstractButton *abans = control == "OpFed1" ? static_cast<QAbstractButton *>(w.OpFed[0]) : w.Concurs[0];
            clic(opcio);
            QVERIFY(w.BtAplica->isEnabled());
            clic(abans);
        } else if (auto *check = qobject_cast<QCheckBox *>(c)) {
            clic(check);
            QVERIFY(w.BtAplica->isEnabled());
            clic(check);
        }
        QVERIFY(!w.BtAplica->isEnabled());
    }

    // Loading: a stored count of 0 best marks shows 3 (and becomes the option); no maximum D shows
    // "(None)", a maximum E outside the list the first entry; a quota outside its list leaves its box
    // empty and Apply enabled at once; the maximum marks are closed once a total exists.
    void loading()
    {
        st::OpcioNumNotesIndividual = 0;
        st::OpcioNotaMaximaD = 0;
        st::OpcioNotaMaximaE = 30;
        {
            store::Database db = store::Database::open(path);
            db.execute("update Dades set QInd = 120, NumNotesIndividual = 0, NotaMaximaD = 0, NotaMaximaE = 30");
            db.execute("update gim set Total = ' 09.000' where Dorsal = 11");
        }
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        QCOMPARE(w.CbIndi->currentText(), QStringLiteral("3"));
        QVERIFY(!w.CbIndi->isEnabled() && !w.ChIndi->isChecked());
        QCOMPARE(st::OpcioNumNotesIndividual, 3);
        QCOMPARE(w.CbD->currentText(), common::Missatge(8));
        QCOMPARE(w.CbE->currentText(), QStringLiteral("5"));
        QCOMPARE(w.CbQInd->currentIndex(), -1);
        QVERIFY(w.BtAplica->isEnabled());
        QVERIFY(!w.CbD->isEnabled() && !w.CbE->isEnabled() && !w.LbD->isEnabled());
        store::Database db = store::Database::open(path);
        db.execute("update gim set Total = NULL");
    }

    // The team sizes keep gymnasts per team >= competing >= marks counted.
    void teamSizes()
    {
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        w.TbOpcions->setCurrentIndex(3);
        QCOMPARE(entrades(w.CbEquip[0]), (QStringList{"3", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(entrades(w.CbNotesEquip).size(), 7);
        triar(w.CbEquip[1], "2");
        QCOMPARE(entrades(w.CbEquip[0]), (QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(entrades(w.CbEquip[2]), (QStringList{"1", "2"}));
        QCOMPARE(w.CbEquip[0]->currentText(), QStringLiteral("4"));
        QCOMPARE(w.CbEquip[2]->currentText(), QStringLiteral("2"));
        triar(w.CbEquip[1], "3");
        triar(w.CbEquip[2], "3");
        QCOMPARE(entrades(w.CbNotesEquip).last(), QStringLiteral("11"));
        QCOMPARE(entrades(w.CbEquip[1]), (QStringList{"3", "4"}));
        // Applying only team sizes stores them and ranks nothing.
        QVERIFY(w.BtAplica->isEnabled());
        clic(w.BtAplica);
        QVERIFY(!w.BtAplica->isEnabled());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar("select NumNt from Dades").toInt(), 3);
        QCOMPARE(db.scalar("select NumPar from Dades").toInt(), 3);
        QCOMPARE(st::OpcioNumNt, 3);
        QVERIFY(db.scalar("select count(*) from gim where RanTot <> ''").toInt() == 0);
    }

    // Probe (brkd): another computer raised the marks counted per team (3 -> 4, with 4 competing)
    // after this window loaded; here competing is lowered 4 -> 3 (counted 3 shown). The window
    // keeps gymnasts >= competing >= counted; the file must too after the apply.
    void teamSizesAfterAnotherComputerChangedOne()
    {
        store::Database db = competicioPropia(QStringLiteral("OpcionsEquipAltre.mdb"));
        db.execute("update Dades set NumGm = 5, NumPar = 4, NumNt = 3");
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        w.TbOpcions->setCurrentIndex(3);
        QCOMPARE(w.CbEquip[1]->currentText(), QStringLiteral("4"));
        QCOMPARE(w.CbEquip[2]->currentText(), QStringLiteral("3"));
        db.execute("update Dades set NumNt = 4");  // the other computer's apply, sound on its own
        triar(w.CbEquip[1], "3");
        clic(w.BtAplica);
        const QVariantList v = db.rows("select NumGm, NumPar, NumNt from Dades").value(0);
        QVERIFY2(v.value(2).toInt() <= v.value(1).toInt() && v.value(1).toInt() <= v.value(0).toInt(),
                 qPrintable(QStringLiteral("file holds gymnasts %1, competing %2, counted %3")
                                .arg(v.value(0).toInt()).arg(v.value(1).toInt()).arg(v.value(2).toInt())));
    }

    // Fewer marks per team shorten the greyed list of a team's best marks: the apply stores the
    // number of marks and leaves the best marks' count, which its user did not touch, as it was.
    void marksCountLeavesBestMarksAlone()
    {
        {
            store::Database db = store::Database::open(path);
            db.execute("update Dades set NumNt = 3, NumNotesEquips = 10");
        }
        st::OpcioNumNt = 3;
        st::OpcioNumNotesEquips = 10;
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        w.TbOpcions->setCurrentIndex(3);
        QVERIFY(!w.CbNotesEquip->isEnabled());
        triar(w.CbEquip[2], "2");
        clic(w.BtAplica);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar("select NumNt from Dades").toInt(), 2);
        QCOMPARE(db.scalar("select NumNotesEquips from Dades").toInt(), 10);
        QCOMPARE(db.scalar("select SelNotesEquips from Dades").toInt(), 0);
        QCOMPARE(st::OpcioNumNotesEquips, 10);
        QVERIFY(!w.CbNotesEquip->isEnabled());
    }

    // Applying the counting options through the window: the Dades row, the cached options, the
    // quotas as the defaults of new competitions, and the maximum E as the new reference.
    void applyStoresOptions()
    {
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        clic(w.ChQ);
        triar(w.CbQInd, "30");
        clic(w.OpFed[1]);
        w.TbOpcions->setCurrentIndex(2);
        triar(w.CbE, "20");
        triar(w.CbD, common::Missatge(8));
        clic(w.BtAplica);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar("select QInd from Dades").toInt(), 30);
        QCOMPARE(db.scalar("select QAgrupar from Dades").toInt(), 0);
        QCOMPARE(db.scalar("select Qualificacio from Dades").toInt(), -1);
        QCOMPARE(db.scalar("select NotaMaximaE from Dades").toDouble(), 20.0);
        QCOMPARE(db.scalar("select NotaMaximaD from Dades").toDouble(), 0.0);
        QCOMPARE(st::OpcioQualificacio, -1);
        QCOMPARE(common::Settings::read("Preferencies", "CbQInd"), QStringLiteral("30"));
        QCOMPARE(common::Settings::read("Preferencies", "OpFed"), QStringLiteral("0"));
        QVERIFY(!w.BtAplica->isEnabled());
        // Back to the first maximum E: a change again.
        triar(w.CbE, "10");
        QVERIFY(w.BtAplica->isEnabled());
    }

    // Another computer applies options between this window's load and its apply: the apply writes
    // only the option its user changed, and the marks and ranks follow what the file then holds.
    // The user ticks the tie-break (the ranks are recomputed) or the deduction (the E marks change
    // form); elsewhere nothing changed, another option changed (ranks per category switched on),
    // or the same option (tie-break on; deduction on, its marks converted there); or ranks per
    // category switched on elsewhere before the window opened.
    void applyKeepsAnotherComputersOptions_data()
    {
        QTest::addColumn<QString>("accio");
        QTest::addColumn<QString>("altre");
        for (const char *a : {"desempat", "deduccio"})
            for (const char *o : {"res", "abans", "altra", "mateixa"})
                QTest::addRow("%s, elsewhere %s", a, o) << QString::fromLatin1(a) << QString::fromLatin1(o);
    }
    void applyKeepsAnotherComputersOptions()
    {
        QFETCH(QString, accio);
        QFETCH(QString, altre);
        store::Database db = competicioPropia(QStringLiteral("OpcionsAltre.mdb"));
        db.execute("update Rot set E3 = '08.500' where Num = 10 and Aparell = 1");
        db.execute("update gim set RanTot = null");
        // Another computer, after this one opened the competition and before the window opened:
        // the window shows what the file holds, not what was read at the open.
        if (altre == "abans")
            db.execute("update Dades set RanquinCat = true");
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        QCOMPARE(w.ChCate->isChecked(), altre == "abans");
        // The other computer, after the window loaded.
        if (altre == "altra") {
            db.execute("update Dades set RanquinCat = true");
        } else if (altre == "mateixa" && accio == "desempat") {
            db.execute("update Dades set Desempat = true");
        } else if (altre == "mateixa") {
            db.execute("update Dades set NotaEDeduccio = true");
            ranking_windows::DeduccioONota(db, 10);
        }
        clic(accio == "desempat" ? w.ChDesempat : w.ChDeduccio);
        QVERIFY(w.BtAplica->isEnabled());
        clic(w.BtAplica);
        const bool perCategoria = altre == "altra" || altre == "abans";
        QCOMPARE(db.rows("select RanquinCat, Desempat, NotaEDeduccio from Dades"),
                 (QList<QVariantList>{{perCategoria ? -1 : 0, accio == "desempat" ? -1 : 0, accio == "deduccio" ? -1 : 0}}));
        // Converted once, whichever computer converted it.
        QCOMPARE(db.scalar("select E3 from Rot where Num = 10 and Aparell = 1").toString(),
                 accio == "deduccio" ? QStringLiteral("01.500") : QStringLiteral("08.500"));
        if (accio == "desempat") {
            // Ranked under the file's options: each category from 1, or the whole competition.
            QCOMPARE(db.scalar("select count(*) from gim where RanTot = '1'").toInt(), perCategoria ? 2 : 1);
            QCOMPARE(db.scalar("select count(*) from gim where RanTot is null or RanTot = ''").toInt(), 0);
        }
        // The window and the program hold the options in force.
        QCOMPARE(w.ChCate->isChecked(), perCategoria);
        QCOMPARE(st::OpcioRanquinCat != 0, perCategoria);
        QVERIFY(!w.BtAplica->isEnabled());
    }

    // A club without gymnasts in the chosen category is refused with its message and the club box
    // goes back; a file without gymnasts disables the selection without a message.
    void selection()
    {
        common::ScopedScriptedDialogs dialogs;
        QString categoria, club;
        {
            store::Database db = store::Database::open(path);
            // A club with one gymnast takes part in one category only.
            db.execute("update gim set Club = 'Sol' where Dorsal = 10");
            const QList<QVariantList> rows = db.rows(
                "select c.Categoria, k.Club from (select distinct Categoria from gim) c, (select distinct Club from gim) k "
                "where not exists (select 1 from gim g where g.Categoria = c.Categoria and g.Club = k.Club)");
            QVERIFY(!rows.isEmpty());
            categoria = rows.first().value(0).toString();
            club = rows.first().value(1).toString();
        }
        {
            OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
            w.show();
            w.TbOpcions->setCurrentIndex(5);
            QVERIFY(w.LbGim->text().endsWith(QStringLiteral("6")));
            triar(w.CbCateg, categoria);
            QVERIFY(w.BtAplica->isEnabled());
            triar(w.CbClub, club);
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().title, common::Missatge(86) + ' ' + w.windowTitle());
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(89) + ' ' + club + ' ' + common::Missatge(90) + ' ' + categoria);
            QCOMPARE(w.CbClub->currentText(), common::Missatge(10));
            clic(w.BtAplica);
            QCOMPARE(st::CategoriaSeleccio, categoria);
            QCOMPARE(st::FiltreSeleccio.firstCategory(), categoria);
            QCOMPARE(st::NumFilesRanquing, w.comptePendent());
        }
        dialogs->clear();
        opcionsObertes(buit);
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(w.LbGim->text(), common::Missatge(91) + QStringLiteral("0"));
        QVERIFY(!w.CbCateg->isEnabled() && !w.CbClub->isEnabled());
        QVERIFY(!w.Aparells->TbApa->isEnabled());
    }

    // Every click of the apparatus tab is stored at once, and stays when the window is cancelled.
    void apparatusTab()
    {
        QString categoria;
        {
            store::Database db = store::Database::open(path);
            categoria = db.scalar("select min(Categoria) from gim").toString();
            db.execute("delete from AparellsConjunts");
        }
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        TabAparells *t = w.Aparells;
        w.TbOpcions->setCurrentIndex(4);
        t->TbApa->setCurrentIndex(1);
        QCOMPARE(t->CbCatCon->currentText(), categoria);
        auto valor = [&](const char *col) {
            store::Database db = store::Database::open(path);
            return db.scalar(QStringLiteral("select %1 from AparellsConjunts where Categoria = ?").arg(col), {categoria}).toString();
        };
        QVERIFY(!t->CbTot[4]->isVisible());
        clic(t->ChApa[4]);
        QCOMPARE(valor("DesCin"), QStringLiteral("0"));
        QVERIFY(t->CbTot[4]->isVisible());
        triar(t->CbDesApa[4], t->CbDesApa[4]->itemText(5));
        QCOMPARE(valor("DesCin"), QStringLiteral("5"));
        QCOMPARE(t->LbApaCon[4]->text(), QStringLiteral("3"));
        QCOMPARE(t->LbDesApaCon[4]->text(), QStringLiteral("2"));
        triar(t->CbTot[4], "10");
        QCOMPARE(t->LbApaCon[4]->text(), QStringLiteral("8"));
        QCOMPARE(valor("TotCin"), QStringLiteral("10"));
        // The ball's list leaves the ball out; clubs is its third entry.
        QCOMPARE(entrades(t->CbDesApa[2]).mid(1),
                 (QStringList{common::Missatge(65).toUpper(), common::Missatge(831).toUpper(), common::Missatge(68).toUpper(),
                              common::Missatge(67).toUpper(), common::Missatge(66).toUpper()}));
        clic(t->ChApa[4]);
        QCOMPARE(valor("DesCin"), QString());
        QVERIFY(!t->CbTot[4]->isVisible());
        QCOMPARE(valor("TotCin"), QStringLiteral("10"));
        t->TbApa->setCurrentIndex(0);
        clic(t->ChApaI[1]);
        QCOMPARE(valor("DesAroI"), QStringLiteral("1"));
        QVERIFY(!w.BtAplica->isEnabled());
        clic(w.BtCancelar);
        QCOMPARE(valor("DesAroI"), QStringLiteral("1"));
    }

    // A click of the apparatus tab that cannot be stored (the file locked by another computer past
    // the wait) is said, the file keeps what it held and the tick shows it again.
    void apparatusTabLocked()
    {
        QString categoria;
        {
            store::Database db = store::Database::open(path);
            categoria = db.scalar("select min(Categoria) from gim").toString();
            db.execute("delete from AparellsConjunts");
        }
        common::ScopedScriptedDialogs dialogs;
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        TabAparells *t = w.Aparells;
        w.TbOpcions->setCurrentIndex(4);
        t->TbApa->setCurrentIndex(1);
        const auto files = [&] {
            store::Database db = store::Database::open(path);
            return db.rows(QStringLiteral("select * from AparellsConjunts"));
        };
        const QList<QVariantList> abans = files();
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            clic(t->ChApa[4]);
            QVERIFY(!t->ChApa[4]->isChecked());
            t->TbApa->setCurrentIndex(0);
            clic(t->ChApaI[1]);
            QVERIFY(!t->ChApaI[1]->isChecked());
        }
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(1114)));
        QCOMPARE(files(), abans);
    }

    // The contests per category: the window opened from the options (its button is never shown),
    // every category given a contest, closes on the per-category option; applying leaves the file's
    // contest empty and remembers the choice.
    void contestsPerCategory()
    {
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        w.show();
        QVERIFY(!w.BtCate->isVisible() && w.BtCate->isEnabled());
        bool vist = false;
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<ranking::Concurso *>(QApplication::activeModalWidget());
            QVERIFY(c);
            for (int i = 0; i < c->SgAuto->rowCount(); ++i)
                c->triarNom(i, w.Concurs[1]->text());
            QTest::mouseClick(c->BtSortir, Qt::LeftButton);
            vist = true;
        });
        w.BtCate->click();
        QVERIFY(vist);
        QVERIFY(w.Concurs[5]->isChecked());
        QCOMPARE(w.ModificacioMultiConcurs, 1);
        QVERIFY(w.BtAplica->isEnabled());
        clic(w.BtAplica);
        QCOMPARE(w.ConcurVell, 6);
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar("select Concurs from Dades").isNull());
        // Leaving the per-category option is asked about; No keeps it.
        common::ScopedScriptedDialogs dialogs;
        dialogs->answerButton(QMessageBox::No);
        w.TbOpcions->setCurrentIndex(1);
        clic(w.Concurs[0]);
        QCOMPARE(dialogs->lastMessage().title, common::Missatge(239));
        QVERIFY(w.Concurs[5]->isChecked());
        QVERIFY(!w.BtAplica->isEnabled());
    }

    // A viewer looks at the options: only the selection can change.
    void viewerOnlyLooks()
    {
        {
            store::Database db = store::Database::open(path);
            db.execute("delete from AparellsConjunts");
        }
        auto abans = hooksOpcions().nomesLectura;
        hooksOpcions().nomesLectura = [] { return true; };
        OpcionsClassificacio w(ranking_windows::Dialeg::Principal);
        hooksOpcions().nomesLectura = abans;
        for (int i = 0; i <= 4; ++i)
            QVERIFY(!w.TbOpcions->widget(i)->isEnabled());
        QVERIFY(w.TbOpcions->widget(5)->isEnabled());
        // Showing a category adds no row.
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar("select count(*) from AparellsConjunts").toInt(), 0);
    }

    // In the running program: the main window's command opens the modeless window in its MDI area;
    // the competition window's task 5 opens the modal copy with the contest tab only, and applying a
    // new contest there stores it and ranks the file.
    void runningProgram()
    {
        common::ScopedScriptedDialogs dialogs;
        dialogs->answerButton(QMessageBox::Ok);
        shell::hooks().mostrarMeuEquip = [] {};
        shell::MDIForm1 m;
        m.carregar();
        m.obrirCami(path);
        QCOMPARE(st::NomBaseDades, path);
        QAction *ordre = m.findChild<QAction *>(QStringLiteral("MnuOpcionsClassi"));
        QVERIFY(ordre && ordre->isEnabled());
        ordre->trigger();
        Finestres *f = finestres();
        QVERIFY(f->optionsOpen());
        QVERIFY(m.mdiArea()->isAncestorOf(f->opcions()));
        QCOMPARE(f->modificacioNoEquip(), 1);
        clic(f->opcions()->BtCancelar);
        QTRY_VERIFY(!f->optionsOpen());

        bool vist = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<Form100 *>(QApplication::activeModalWidget());
            QVERIFY(d);
            OpcionsClassificacio *o = d->opcions();
            QVERIFY(o->TbOpcions->isTabVisible(1));
            for (int i : {0, 2, 3, 4})
                QVERIFY(!o->TbOpcions->isTabVisible(i));
            clic(o->Concurs[2]);
            QVERIFY(o->BtAplica->isEnabled());
            clic(o->BtAcord);
            vist = true;
        });
        st::TascaActual = 5;
        competition_window::hooks().ordre(QStringLiteral("Tasca5"));
        st::TascaActual = 0;
        QVERIFY(vist);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar("select Concurs from Dades").toInt(), 3);
    }
};

TORVEL_TEST_CLASS(TstOptionsWindow)
#include "tst_options_window.moc"
