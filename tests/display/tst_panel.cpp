// The public display window driven offscreen: the first start on the score screen, the command
// words and keys that switch its layers, typing a bib, the walk with "+", closing with two Esc,
// the stored layout applied to the value labels, the modal display on a single screen, and an
// exercise accepted at the competition window's desk reaching the display through the program's
// wiring.
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QtTest>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "display/ui/graella.h"
#include "display/ui/hooks.h"
#include "display/ui/panel.h"
#include "display_editor/perdefecte.h"
#include "display_editor/taules.h"
#include "displayfixture.h"
#include "scoring/ui/deskwidget.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

using namespace display;
using display::ui::Panel;
namespace st = common::state;

class TstPanel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    std::unique_ptr<QWidget> altra;   // another window, so that the display can be activated again

    static QString text(Panel &p, const char *name)
    {
        QLabel *l = p.findChild<QLabel *>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("(no label)");
    }
    static bool shown(Panel &p, const char *name)
    {
        QLabel *l = p.findChild<QLabel *>(QLatin1String(name));
        return l && l->isVisible();
    }

    // The competition window leaves a word and activates the display.
    bool enviar(Panel &p, const QString &word)
    {
        altra->show();
        altra->activateWindow();
        if (!QTest::qWaitForWindowActive(altra.get()))
            return false;
        p.Tag = word;
        p.show();
        p.activateWindow();
        if (!QTest::qWaitForWindowActive(&p))
            return false;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return true;
    }

    // The competition window opened through the program's wiring, its desk ready to score (a judges
    // panel, E marks out of 10, bibs typed in the order of passage), the display on the only screen.
    competition_window::DeskAdapter *obrirEscriptori(QPointer<competition_window::Form2> &f)
    {
        installProgramWiring();
        {
            store::Database db = store::Database::open(path);
            if (db.scalar(QStringLiteral("select count(*) from Jutges")).toInt() == 0)
                testsupport::addJudgesPanel(db);
        }
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor"), QStringLiteral("0"));
        st::OpcioNotaMaximaE = 10;
        st::CodisOrdreGim = QStringLiteral("1");
        f = competition_window::openForm2(nullptr);
        if (!f || !QTest::qWaitForWindowActive(f.data()))
            return nullptr;
        auto *adapter = dynamic_cast<competition_window::DeskAdapter *>(&f->desk());
        return adapter && adapter->widget() ? adapter : nullptr;
    }

    Panel *obrir()
    {
        auto *p = new Panel;
        p->setGeometry(0, 0, 1280, 720);
        return p;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Panel.mdb"));
        testsupport::FixtureSpec dades;
        dades.individuals = 4;
        dades.categories = 1;
        dades.withMarks = false;
        dades.apostrophes = false;
        testsupport::buildCompetition(path, dades);
        store::Database db = store::Database::open(path);
        displaytest::posarFiles(db, {{10, 1, 1, 1, 2, 3}, {10, 2, 0, 2, 2, 3}, {11, 1, 0, 3, 2, 3}, {12, 1, 0, 4, 2, 3}});
        db.execute(QStringLiteral("Update Rot set TOTAL = '09.850', TOTALD = '4.500', TOTALA = '2.100', TOTALE = "
                                  "'7.250', PANAL = '0.300' where Num = 10 and Aparell = 1"));
        db.execute(QStringLiteral("Update gim set RanCor = '2' where Dorsal = 10"));
        st::Idioma = 1;
        st::NomBaseDades = path;
        st::TitolCompeticio = QStringLiteral("Copa Catalana");
        st::NumActual = 0;
        altra = std::make_unique<QWidget>();
        altra->setGeometry(100, 100, 200, 100);
        // The display's own defaults, without the shipped stock layouts.
        store::Database rs = store::Database::open(common::Paths::programFile(QStringLiteral("RScreen.mdb")));
        for (const char *taula : {"Delete from Notes", "Delete from Llistats", "Delete from Crono"})
            rs.execute(QString::fromLatin1(taula));
        display::ui::hooksPanel() = {};
        display::ui::hooksPanel().escriptoriPreparat = [] { return true; };
    }

    void cleanup()
    {
        if (Panel *p = Panel::instance()) {
            p->close();
            QTRY_VERIFY(!Panel::instance());
        }
    }

    // The first start shows the bib sent, on the apparatus sent, with its marks and rank; the
    // subdivision and rotation captions follow the exercise.
    void firstStartShowsTheScore()
    {
        QPointer<Panel> p = obrir();
        p->TxNum = QStringLiteral("10");
        p->BtNumTag = QStringLiteral("1");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QVERIFY(!p->primeraActivacio());
        QCOMPARE(text(*p, "LbNom"), QStringLiteral("10  Gimnasta 10"));
        QCOMPARE(text(*p, "LbEquip"), QStringLiteral("Club 10"));
        QCOMPARE(text(*p, "LbPunts"), QStringLiteral("9.850"));
        QCOMPARE(text(*p, "LbExe"), QStringLiteral("4.500"));
        QCOMPARE(text(*p, "LbNotaA"), QStringLiteral("2.100"));
        QCOMPARE(text(*p, "LbEle"), QStringLiteral("7.250"));
        QCOMPARE(text(*p, "LbPenal"), QStringLiteral("-0.300"));
        QCOMPARE(text(*p, "LbRan"), QStringLiteral("(2)"));
        QVERIFY(shown(*p, "LbPunts"));
        QVERIFY(shown(*p, "ImApa"));
        QVERIFY(!shown(*p, "LbSalt"));
        QCOMPARE(text(*p, "LbSub"), QString::fromUtf8("2ª SUBDIVISIÓ"));
        QCOMPARE(text(*p, "LbRot"), QString::fromUtf8("3ª ROTACIÓ"));
        QCOMPARE(p->BtNumTag, QString());
        QCOMPARE(st::NumActual, 10);

        // The ranking word, the countdown, the media layer and a word that is none.
        QVERIFY(enviar(*p, QStringLiteral("2")));
        QTRY_COMPARE(p->capa(), Capa::Llistats);
        QCOMPARE(p->vistaRanquing(), 1);
        QVERIFY(!shown(*p, "LbPunts"));
        QCOMPARE(p->Tag, QString());
        display::ui::hooksPanel().tempsCrono = [] { return 30; };
        QVERIFY(enviar(*p, QStringLiteral("Time")));
        QTRY_COMPARE(p->capa(), Capa::Crono);
        QCOMPARE(text(*p, "LbEnt0"), QStringLiteral("3"));
        QCOMPARE(text(*p, "LbEnt1"), QStringLiteral("0"));
        display::ui::hooksPanel().tempsCrono = [] { return 5; };
        QTest::keyClick(p.data(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(text(*p, "LbEnt1"), QStringLiteral("5"));
        QVERIFY(!shown(*p, "LbEnt0"));
        display::ui::hooksPanel().tempsCrono = nullptr;
        QVERIFY(enviar(*p, QStringLiteral("10")));
        QTRY_COMPARE(p->capa(), Capa::Video);
        QCOMPARE(p->Tag, QStringLiteral("10"));   // on a single screen the word stays
        QVERIFY(enviar(*p, QStringLiteral("EndExercici")));
        QCOMPARE(p->capa(), Capa::Video);
        QCOMPARE(p->Tag, QStringLiteral("EndExercici"));
        // "0" brings the score back with the exercise of the number box.
        QVERIFY(enviar(*p, QStringLiteral("0")));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QVERIFY(shown(*p, "LbPunts"));
    }

    // The operator's keys on a single screen: digits and Enter show a bib, "+" the next exercise of
    // the order of passage, F3 the ranking layer where digits are not taken, two Esc close.
    void keysOnASingleScreen()
    {
        QPointer<Panel> p = obrir();
        p->TxNum = QStringLiteral("10");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QVERIFY(!p->segonMonitor());
        QTest::keyClick(p.data(), Qt::Key_Backspace);
        QTest::keyClick(p.data(), Qt::Key_Backspace);
        QTest::keyClicks(p.data(), QStringLiteral("11"));
        QCOMPARE(p->TxNum, QStringLiteral("11"));
        QTest::keyClick(p.data(), Qt::Key_Return);
        QCOMPARE(text(*p, "LbNom"), QStringLiteral("11  Gimnasta 11"));
        // Not scored: no final mark, no difficulty, no rank.
        QVERIFY(!shown(*p, "LbPunts"));
        QCOMPARE(text(*p, "LbPunts"), QString());
        QVERIFY(!shown(*p, "LbRan"));
        QTest::keyClick(p.data(), '+');
        QCOMPARE(text(*p, "LbNom"), QStringLiteral("12  Gimnasta 12"));
        QTest::keyClick(p.data(), '+');   // the last exercise: nothing changes
        QCOMPARE(text(*p, "LbNom"), QStringLiteral("12  Gimnasta 12"));
        QTest::keyClick(p.data(), '-');
        QTest::keyClick(p.data(), '-');
        QCOMPARE(text(*p, "LbNom"), QStringLiteral("10  Gimnasta 10"));
        QCOMPARE(p->vistaRanquing(), 0);
        QTest::keyClick(p.data(), Qt::Key_F5);
        QCOMPARE(p->capa(), Capa::Llistats);
        QCOMPARE(p->vistaRanquing(), 3);
        QTest::keyClicks(p.data(), QStringLiteral("12"));
        QCOMPARE(p->TxNum, QStringLiteral("10"));
        QTest::keyClick(p.data(), Qt::Key_F2);
        QCOMPARE(p->capa(), Capa::Notes);
        // Esc, A, Esc does not close; Esc, Esc does.
        QTest::keyClick(p.data(), Qt::Key_Escape);
        QTest::keyClick(p.data(), Qt::Key_A);
        QTest::keyClick(p.data(), Qt::Key_Escape);
        QVERIFY(p);
        QTest::keyClick(p.data(), Qt::Key_Escape);
        QTRY_VERIFY(!p);
    }

    // Automatic paging through two categories on a single screen: Ctrl+F3 starts it; each tick
    // shows the next page, the last page aligned full, then the next category with marks, and
    // after the last category the first again. The program-wide selection is left as it was.
    // PgUp on the first page of the second category goes back to the first; Alt shows the podium.
    void pagingThroughTwoCategories()
    {
        const QString fitxer = env->path(QStringLiteral("Pagines.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 30;
        spec.categories = 2;
        spec.clubs = 4;
        testsupport::buildCompetition(fitxer, spec);
        struct Restaurar {
            QString nom = st::NomBaseDades;
            int numNt = st::OpcioNumNt;
            ~Restaurar()
            {
                st::NomBaseDades = nom;
                st::OpcioNumNt = numNt;
                display::ui::hooksPanel().categoriesPanel = nullptr;
            }
        } restaurar;
        st::NomBaseDades = fitxer;
        st::OpcioNumNt = 3;
        const QStringList categories{QStringLiteral("(Totes)"), testsupport::fixtureCategory(0, spec),
                                     testsupport::fixtureCategory(1, spec)};
        display::ui::hooksPanel().categoriesPanel = [categories] { return categories; };
        st::CategoriaSeleccio = QStringLiteral("Categoria 9");
        st::ClubSeleccio = QStringLiteral("Club 9");
        st::ModeConjunts = 1;
        const common::FiltreSeleccio filtre = st::FiltreSeleccio;

        QPointer<Panel> p = obrir();
        p->TxNum = QStringLiteral("10");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        p->quadreCategories()->setCurrentIndex(1);
        QTest::keyPress(p.data(), Qt::Key_Control);
        QTest::keyClick(p.data(), Qt::Key_F3, Qt::ControlModifier);
        QTest::keyRelease(p.data(), Qt::Key_Control);
        QCOMPARE(p->capa(), Capa::Llistats);
        QVERIFY(p->paginacioAutomatica());
        display::ui::GraellaRanquing *g = p->graella();
        QVERIFY(g->isVisible());
        const int perPagina = g->filesPerPagina();
        QCOMPARE(perPagina, 10);
        const auto tick = [&] {
            p->TmAuto_Timer();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        };
        for (int c = 1; c <= 2; ++c) {
            QCOMPARE(p->quadreCategories()->currentIndex(), c);
            QCOMPARE(text(*p, "LbCate"), categories[c]);
            const int files = int(g->files().size());
            QCOMPARE(files, 15);
            QCOMPARE(g->primeraFila(), 0);
            QCOMPARE(g->text(0, 0), QStringLiteral(" 1.-"));
            QCOMPARE(g->text(0, 5), categories[c]);
            tick();
            QCOMPARE(g->primeraFila(), files - perPagina);   // the last page, full
            QVERIFY(p->ultimaPaginaMostrada());
            tick();
        }
        QCOMPARE(p->quadreCategories()->currentIndex(), 1);   // round again
        QCOMPARE(st::CategoriaSeleccio, QStringLiteral("Categoria 9"));
        QCOMPARE(st::ClubSeleccio, QStringLiteral("Club 9"));
        QCOMPARE(st::ModeConjunts, 1);
        QVERIFY(st::FiltreSeleccio == filtre);

        // The page keys: PgDn to the second category, PgUp on its first page back to the first.
        QTest::keyClick(p.data(), Qt::Key_F3);
        QVERIFY(!p->paginacioAutomatica());
        QTest::keyClick(p.data(), Qt::Key_PageDown);
        QTest::keyClick(p.data(), Qt::Key_PageDown);
        QCOMPARE(p->quadreCategories()->currentIndex(), 2);
        QTest::keyClick(p.data(), Qt::Key_PageUp);
        QCOMPARE(p->quadreCategories()->currentIndex(), 1);
        QCOMPARE(g->primeraFila(), 0);

        // The podium: places 1 to 3 under the title panel; Alt again gives the whole ranking back.
        QTest::keyClick(p.data(), Qt::Key_Alt);
        QVERIFY(p->siMedaller());
        QVERIFY(g->files().size() >= 3 && g->files().size() < 15);
        QVERIFY(shown(*p, "TxCompe"));
        QVERIFY(g->y() > p->findChild<QLabel *>(QStringLiteral("TxCompe"))->y());
        QTest::keyClick(p.data(), Qt::Key_Alt);
        QCOMPARE(g->files().size(), 15);
        QVERIFY(!shown(*p, "TxCompe"));

        // The team view lists the clubs from scores computed in memory: one row per club, places 1,
        // 2, 3 ..., when the members of a club carry different federation codes (none, an empty
        // one, FCG); the row's federation is the one its members have.
        {
            store::Database f = store::Database::open(fitxer);
            f.execute(QStringLiteral("Update gim set Fed = 'FCG'"));
            f.execute(QStringLiteral("Update gim set Fed = NULL where Dorsal % 3 = 0"));
            f.execute(QStringLiteral("Update gim set Fed = '' where Dorsal % 3 = 1"));
        }
        QTest::keyClick(p.data(), Qt::Key_F4);
        QCOMPARE(p->vistaRanquing(), 2);
        const int equips = int(g->files().size());
        QVERIFY(equips >= 2);
        QSet<QString> clubs;
        for (int i = 0; i < equips; ++i) {
            clubs.insert(g->text(i, 2));
            QCOMPARE(g->text(i, 4), QStringLiteral("FCG"));
            if (i == 0 || g->text(i, 3) != g->text(i - 1, 3))
                QCOMPARE(g->text(i, 0), QStringLiteral(" %1.-").arg(i + 1));
        }
        QCOMPARE(int(clubs.size()), equips);

        // A start list asked by the competition window.
        display::ui::panelMostrarLlistaSortida(1, 1, 1);
        QVERIFY(p->modeSortida());
        QCOMPARE(p->vistaRanquing(), 3);
        store::Database db = store::Database::open(fitxer);
        QCOMPARE(g->files().size(),
                 db.scalar(QStringLiteral("Select Count(*) from Rot where Aparell = 1 and Subdivisio = 1 and Rotacio = 1")).toInt());
        display::ui::panelMostrarVista(1, 2);
        QVERIFY(!p->modeSortida());
        QCOMPARE(p->quadreCategories()->currentIndex(), 2);

    }

    // Two Esc that reach the display while it takes in its activation close it, and so do two Esc
    // just before it refreshes the marks: either way it finishes what it was doing and goes only
    // then (its hooks are never called from a display already gone); the next display starts
    // afresh.
    void closedWhileItIsBusy_data()
    {
        QTest::addColumn<bool>("activacio");
        QTest::newRow("during the activation") << true;
        QTest::newRow("before the marks") << false;
    }
    void closedWhileItIsBusy()
    {
        QFETCH(bool, activacio);
        QPointer<Panel> p = obrir();
        p->TxNum = QStringLiteral("10");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        int cridesSensePanel = 0, crides = 0;
        const auto comptar = [&] {
            ++crides;
            if (!p)
                ++cridesSensePanel;
        };
        auto &h = display::ui::hooksPanel();
        const auto restaurar = qScopeGuard([&h] {
            h.escriptoriPreparat = [] { return true; };
            h.sequenciaNum = nullptr;
        });
        h.escriptoriPreparat = [comptar] { comptar(); return true; };
        h.sequenciaNum = [comptar] { comptar(); return 0; };
        if (activacio) {
            // Waiting when the display tab activates a display already active.
            for (int i = 0; i < 2; ++i) {
                QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            }
            p->Form_Activate();
        } else {
            QTest::keyClick(p.data(), Qt::Key_Escape);
            QTest::keyClick(p.data(), Qt::Key_Escape);
            QVERIFY(p);
            p->ACTUALITZARNOTES();
        }
        QVERIFY(crides > 0);
        QCOMPARE(cridesSensePanel, 0);
        QTRY_VERIFY(!p);
        QVERIFY(!Panel::instance());

        p = obrir();
        p->TxNum = QStringLiteral("11");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(text(*p, "LbNom"), QStringLiteral("11  Gimnasta 11"));
    }

    // The stored score layout: a value label's Left is its right edge whatever its text.
    void storedLayoutPlacesTheValueLabels()
    {
        const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        {
            store::Database db = store::Database::open(rscreen);
            displaytest::filaNotes(db, QStringLiteral("NP"), displaytest::text(9000, 3000, 24));
            displaytest::filaNotes(db, QStringLiteral("NF"), displaytest::text(18000, 6000, 60, false));
            displaytest::filaNotes(db, QStringLiteral("Linia"),
                                   {300, 2800, 0, QVariant(), 0, 0, 0, -1, QStringLiteral("Arial"), -1, 0, 65535});
        }
        QPointer<Panel> p = obrir();
        p->TxNum = QStringLiteral("10");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        const int dreta = common::units::twipsToPixels(9000);
        QLabel *exe = p->findChild<QLabel *>(QStringLiteral("LbExe"));
        QCOMPARE(exe->text(), QStringLiteral("4.500"));
        QCOMPARE(exe->x() + exe->width(), dreta);
        QCOMPARE(exe->font().pointSize(), 24);
        // The final mark's layout hides it.
        QVERIFY(!shown(*p, "LbPunts"));
        QCOMPARE(text(*p, "LbPunts"), QStringLiteral("9.850"));
        // The line spans the layer from its Left.
        QFrame *linia = p->findChild<QFrame *>(QStringLiteral("Linia"));
        QCOMPARE(linia->x(), common::units::twipsToPixels(300));
        QCOMPARE(linia->x() + linia->width(), p->width());
        // Another bib with a longer text keeps the right edge.
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set TOTALD = '10.250' where Num = 11"));
        p->TxNum = QStringLiteral("11");
        QTest::keyClick(p.data(), Qt::Key_Return);
        QCOMPARE(exe->text(), QStringLiteral("10.250"));
        QCOMPARE(exe->x() + exe->width(), dreta);
        db.execute(QStringLiteral("Update Rot set TOTALD = NULL where Num = 11"));
        // The layout editor's save: the name of the participant shown takes its new row at once.
        {
            store::Database r = store::Database::open(rscreen);
            displaytest::filaNotes(r, QStringLiteral("Nom"), displaytest::text(1500, 600, 20));
        }
        display::ui::panelAplicarDisseny(Capa::Notes);
        QLabel *nom = p->findChild<QLabel *>(QStringLiteral("LbNom"));
        QCOMPARE(nom->pos(), QPoint(common::units::twipsToPixels(1500), common::units::twipsToPixels(600)));
        QCOMPARE(nom->font().pointSize(), 20);
        p->close();
        QTRY_VERIFY(!p);
        store::Database r = store::Database::open(rscreen);
        r.execute(QStringLiteral("Delete from Notes"));
    }

    // Each built-in score layout on the common screen sizes: every object of the score screen
    // stands inside the window and every value label shows its whole text (a final mark of two
    // digits before the point, a two-digit rank), whatever size the layout was made for.
    void builtInLayoutsStayOnScreen_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QSize>("mida");
        const struct {
            const char *nom;
            int forma;
        } formes[] = {{"4:3", display_editor::FormaQuatreTercos},
                      {"16:9", display_editor::FormaSetzeNovens},
                      {"16:10", display_editor::FormaSetzeDecims}};
        for (const auto &f : formes)
            for (const QSize &m : {QSize(1280, 720), QSize(1920, 1080), QSize(1024, 768)})
                QTest::addRow("%s layout at %dx%d", f.nom, m.width(), m.height()) << f.forma << m;
    }
    void builtInLayoutsStayOnScreen()
    {
        QFETCH(int, forma);
        QFETCH(QSize, mida);
        const QString rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        {
            store::Database r = store::Database::open(rscreen);
            r.execute(QStringLiteral("Delete from Notes"));
            const auto siNo = [](bool b) { return b ? -1 : 0; };
            for (const display_editor::Fila &f : display_editor::perDefecteNotes(forma))
                displaytest::filaNotes(r, f.nomObjecte,
                                       {f.left, f.top, f.tamany, f.llarg, siNo(f.bold), siNo(f.italic), siNo(f.under),
                                        siNo(f.transparent), f.font, siNo(f.visible), f.cfons, f.cfont});
        }
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set TOTAL = '24.150', TOTALD1 = '2.300', TOTALD2 = '2.200', TEMPS = '1:28' "
                                  "where Num = 10 and Aparell = 1"));
        db.execute(QStringLiteral("Update gim set RanCor = '12' where Dorsal = 10"));
        QPointer<Panel> p = new Panel;
        p->setGeometry(0, 0, mida.width(), mida.height());
        p->TxNum = QStringLiteral("10");
        QVERIFY(enviar(*p, QString()));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QCOMPARE(text(*p, "LbPunts"), QStringLiteral("24.150"));
        QCOMPARE(text(*p, "LbRan"), QStringLiteral("(12)"));
        const QRect finestra(QPoint(0, 0), mida);
        QStringList fora;
        QWidget *capa = p->findChild<QWidget *>(QStringLiteral("PnLocal"));
        for (QWidget *w : capa->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->objectName() == QLatin1String("ImFons"))
                continue;
            if (!finestra.contains(w->geometry()))
                fora << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
            if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() &&
                l->fontMetrics().horizontalAdvance(l->text()) > l->width())
                fora << l->objectName() + QStringLiteral(" cuts \"") + l->text() + QLatin1Char('"');
        }
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(QStringLiteral("; "))));
        for (const char *valor : {"LbPunts", "LbRan", "LbExe", "LbNotaA", "LbEle"})
            QVERIFY2(shown(*p, valor), valor);
        p->close();
        QTRY_VERIFY(!p);
        db.execute(QStringLiteral("Update Rot set TOTAL = '09.850', TOTALD1 = NULL, TOTALD2 = NULL, TEMPS = NULL "
                                  "where Num = 10 and Aparell = 1"));
        db.execute(QStringLiteral("Update gim set RanCor = '2' where Dorsal = 10"));
        store::Database r = store::Database::open(rscreen);
        r.execute(QStringLiteral("Delete from Notes"));
    }

    // A ranking cell too narrow for its place, mark or total draws it in a smaller font, whole; a
    // name keeps the grid's font.
    void rankingCellsKeepTheirDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("amplada");
        QTest::addColumn<bool>("redueix");
        QTest::newRow("mark that fits") << "9.500" << 400 << false;
        QTest::newRow("team mark in a narrow column") << "200.350" << 120 << true;
        QTest::newRow("place in a narrow column") << " 12.-" << 60 << true;
        QTest::newRow("rank in brackets") << "(12)" << 50 << true;
        QTest::newRow("name keeps its font") << "Maria Antònia Fernández" << 120 << false;
    }
    void rankingCellsKeepTheirDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, amplada);
        QFETCH(bool, redueix);
        display::ui::GraellaRanquing g;
        QFont f(QStringLiteral("Arial Narrow"));
        f.setPointSize(48);
        g.setFont(f);
        g.setColumnes({{amplada, Qt::AlignRight}}, -1);
        g.setFiles({{QStringList{text}, 0, QString()}});
        const QFont cella = g.fontCella(0, 0);
        QCOMPARE(cella.pointSizeF() < f.pointSizeF(), redueix);
        if (redueix)
            QVERIFY(QFontMetrics(cella).horizontalAdvance(text) <= amplada - 8);
    }

    // On a single screen the display is modal: the sender waits until two Esc close it.
    void modalOnASingleScreen()
    {
        QCOMPARE(QGuiApplication::screens().size(), 1);
        bool visible = false, tancatPerTecles = false;
        QString nom;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return Panel::instance() && Panel::instance()->isActiveWindow(); });
            QPointer<Panel> p = Panel::instance();
            if (!p)
                return;
            (void)QTest::qWaitFor([&] { return p->capa() == Capa::Notes; });
            visible = p->isVisible() && p->isModal();
            nom = text(*p, "LbNom");
            QTest::keyClick(p, Qt::Key_Escape);
            QTest::keyClick(p, Qt::Key_Escape);
            tancatPerTecles = QTest::qWaitFor([&] { return p.isNull(); }, 2000);
            if (p)
                p->close();
        });
        display::ui::Enviament e;
        e.num = 10;
        e.aparell = 2;
        display::ui::VISUALITZARPANEL(e);
        QVERIFY(visible);
        QCOMPARE(nom, QStringLiteral("10  Gimnasta 10"));
        QVERIFY(tancatPerTecles);
        QVERIFY(!Panel::instance());
    }

    // An exercise accepted at the competition window's desk, on a workstation that publishes to
    // the display on its only screen, reaches the display through the program's wiring.
    void acceptedExerciseReachesTheDisplay()
    {
        common::ScopedScriptedDialogs dialogs;
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Panel"), QStringLiteral("1"));
        QPointer<competition_window::Form2> f;
        competition_window::DeskAdapter *adapter = obrirEscriptori(f);
        QVERIFY(adapter);
        scoring::DeskWidget *w = adapter->widget();
        QVERIFY(w->v().PublicarPanel);
        w->v().ConvertDeduccio = false;

        QString nom, punts, exe;
        bool modal = false;
        // The display opens modal inside the acceptance: it is read and closed from the event loop.
        QTimer *lector = new QTimer(this);
        lector->setInterval(50);
        int espera = 0;
        connect(lector, &QTimer::timeout, this, [&, lector] {
            QPointer<Panel> p = Panel::instance();
            if (!p || !p->isActiveWindow() || p->capa() != Capa::Notes)
                return;
            // The marks are filled after the layer is shown: give them a moment.
            if (text(*p, "LbPunts").isEmpty() && ++espera < 40)
                return;
            lector->stop();
            QCoreApplication::processEvents();
            modal = p->isModal();
            nom = text(*p, "LbNom");
            punts = text(*p, "LbPunts");
            exe = text(*p, "LbExe");
            QTest::keyClick(p, Qt::Key_Escape);
            QTest::keyClick(p, Qt::Key_Escape);
            if (p)
                p->close();
            lector->deleteLater();
        });
        lector->start();
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QStringLiteral("12"));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, 12);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5,5"));
        for (int step = 0; step < 12 && QApplication::focusWidget() != w->caixa({scoring::Caixa::Nota, 0}); ++step) {
            if (QApplication::focusWidget() == w->caixa({scoring::Caixa::E, 2}))
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(w->caixa({scoring::Caixa::Nota, 0})->text(), QStringLiteral("13.500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // accepts; the display opens
        QTRY_VERIFY(!nom.isEmpty());
        QVERIFY(modal);
        QCOMPARE(nom, QStringLiteral("12  Gimnasta 12"));
        QCOMPARE(punts, QStringLiteral("13.500"));
        QCOMPARE(exe, QStringLiteral("5.500"));
        QTRY_VERIFY(!Panel::instance());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The "Marcador Electronic" command sends the desk's bib, and the display takes individual or
    // group mode from that participant.
    void scoreboardCommandFollowsTheDesksParticipant()
    {
        common::ScopedScriptedDialogs dialogs;
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Update gim set Conjunt = -1 where Dorsal = 11"));
        }
        QPointer<competition_window::Form2> f;
        competition_window::DeskAdapter *adapter = obrirEscriptori(f);
        QVERIFY(adapter);
        QAction *marcador = f->findChild<QAction *>(QStringLiteral("MnuOpcionsMarcador"));
        QVERIFY(marcador);
        for (const int bib : {11, 12}) {
            QLineEdit *txNum = adapter->widget()->TxNum();
            txNum->setFocus();
            txNum->selectAll();
            QTest::keyClicks(txNum, QString::number(bib));
            QTest::keyClick(txNum, Qt::Key_Return);
            QTRY_VERIFY(f->franjaNotes()->isVisible());
            int grup = -1;
            QString numero;
            QTimer *lector = new QTimer(this);
            lector->setInterval(50);
            connect(lector, &QTimer::timeout, this, [&, lector] {
                QPointer<Panel> p = Panel::instance();
                if (!p || !p->isActiveWindow())
                    return;
                lector->stop();
                grup = p->EsLlistatConjuntPanel ? 1 : 0;
                numero = p->TxNum;
                QTest::keyClick(p, Qt::Key_Escape);
                QTest::keyClick(p, Qt::Key_Escape);
                if (p)
                    p->close();
                lector->deleteLater();
            });
            lector->start();
            marcador->trigger();
            QTRY_VERIFY(grup != -1);
            QCOMPARE(grup, bib == 11 ? 1 : 0);
            QCOMPARE(numero, QString::number(bib));
            QTRY_VERIFY(!Panel::instance());
        }
        f->close();
        QTRY_VERIFY(f.isNull());
    }
};

TORVEL_TEST_CLASS(TstPanel)
#include "tst_panel.moc"
