// The display on an extended desktop of two screens: it opens on the second screen, modeless, its
// key filter lets Esc pass no more, and the thumbnail and the focus go back to the competition
// window after a score is shown. The competition window's display tab drives it through the
// program's wiring: the Go/Stop cycle with its clocks, the pause, the countdown, the start-list
// boxes, the resources box and the monitor check.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "display/ui/graella.h"
#include "display/ui/hooks.h"
#include "display/ui/monitors.h"
#include "display/ui/panel.h"
#include "display/ui/tabpanel.h"
#include "displayfixture.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

using namespace display;
using display::ui::Panel;
namespace st = common::state;

class TstPanelScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

    // With TORVEL_SHOT set, every window shown is saved at the steps worth looking at
    // (TORVEL_SHOT + step + "-" + window name + ".png").
    static void foto(const char *pas)
    {
        const QString desti = qEnvironmentVariable("TORVEL_SHOT");
        if (desti.isEmpty())
            return;
        QTest::qWait(300);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty())
                w->grab().save(desti + QLatin1String(pas) + QLatin1Char('-') + w->objectName() + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs a desktop of two screens (run by its own test entry)");
        env = std::make_unique<testsupport::TestEnv>();
        const QString path = env->path(QStringLiteral("Screens.mdb"));
        testsupport::FixtureSpec dades;
        dades.individuals = 3;
        dades.categories = 1;
        dades.withMarks = false;
        dades.apostrophes = false;
        testsupport::buildCompetition(path, dades);
        store::Database db = store::Database::open(path);
        displaytest::posarFiles(db, {{10, 1, 1, 1, 0, 1}, {11, 1, 0, 2, 0, 1}});
        db.execute(QStringLiteral("Update Rot set TOTAL = '12.350' where Num = 10"));
        st::Idioma = 1;
        st::NomBaseDades = path;
    }

    void opensOnTheSecondScreen()
    {
        QWidget competicio;
        competicio.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        competicio.show();
        QVERIFY(QTest::qWaitForWindowActive(&competicio));
        QPixmap miniatura;
        int focus = 0;
        display::ui::hooksPanel() = {};
        display::ui::hooksPanel().miniatura = [&](const QPixmap &p) { miniatura = p; };
        display::ui::hooksPanel().focusCompeticio = [&] {
            ++focus;
            competicio.activateWindow();
        };
        display::ui::hooksPanel().escriptoriPreparat = [] { return true; };

        display::ui::Enviament e;
        e.monitorExtes = true;
        e.num = 10;
        e.finestraCompeticio = competicio.frameGeometry();
        display::ui::VISUALITZARPANEL(e);   // modeless: returns at once
        QPointer<Panel> p = Panel::instance();
        QVERIFY(p);
        QVERIFY(!p->isModal());
        QCOMPARE(p->geometry(), QGuiApplication::screens().at(1)->geometry());
        QVERIFY(p->segonMonitor());
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QTRY_COMPARE(p->findChild<QLabel *>(QStringLiteral("LbPunts"))->text(), QStringLiteral("12.350"));
        QTRY_VERIFY(focus > 0);
        QVERIFY(!miniatura.isNull());
        QCOMPARE(miniatura.size(), p->size());

        // Esc never closes it here; digits are filtered; F3 passes.
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.data()));
        QTest::keyClick(p.data(), Qt::Key_Escape);
        QTest::keyClick(p.data(), Qt::Key_Escape);
        QVERIFY(p);
        QTest::keyClick(p.data(), Qt::Key_F3);
        QCOMPARE(p->capa(), Capa::Llistats);
        // The word "10" lets F11 through once.
        p->Tag = QStringLiteral("10");
        QTest::keyClick(p.data(), Qt::Key_F11);
        QCOMPARE(p->capa(), Capa::Video);
        QCOMPARE(p->Tag, QString());

        // A bib sent to the visible display on the second screen.
        e.num = 11;
        competicio.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&competicio));
        p->Tag = QStringLiteral("0");
        display::ui::VISUALITZARPANEL(e);
        QTRY_COMPARE(p->findChild<QLabel *>(QStringLiteral("LbNom"))->text(), QStringLiteral("11  Gimnasta 11"));
        // Nothing to send: nothing at all.
        e.num = 0;
        p->Tag = QStringLiteral("2");
        display::ui::VISUALITZARPANEL(e);
        QCOMPARE(p->Tag, QStringLiteral("2"));
        display::ui::tancarPanel();
        QTRY_VERIFY(!p);
        display::ui::hooksPanel() = {};
    }

    // The monitor check on this desktop: two screens, the second right of the first.
    void monitorCheckWindow()
    {
        st::Idioma = 3;
        display::ui::Monitors w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Monitors"));
        QCOMPARE(w.Label2->text(), QStringLiteral("2"));
        QCOMPARE(w.Label5->text(), QStringLiteral("Is correct"));
        QCOMPARE(w.Label4->text(), QStringLiteral("Is correct"));
        QCOMPARE(w.Label3->text(), QStringLiteral("The secondary monitor is to the right of the main one."));
        QCOMPARE(w.Label4->palette().color(QPalette::WindowText), QColor(0, 0xC0, 0));
        QVERIFY(w.Label6->text().isEmpty());
        QVERIFY(!w.Label7->text().isEmpty());
        st::Idioma = 1;
    }

    // The display tab of the competition window opened by the program on an extended desktop.
    void displayTabDrivesTheDisplay()
    {
        common::ScopedScriptedDialogs dialogs;
        {
            store::Database db = store::Database::open(st::NomBaseDades);
            displaytest::posarFiles(db, {{10, 1, 0, 1, 1, 1}, {11, 1, 0, 2, 2, 1}, {12, 1, 0, 3, 4, 2},
                                         {12, 2, 0, 4, 4, 3}});
            db.execute(QStringLiteral("Delete from Jutges"));
            for (const char *code : {"D-1", "E-1"})
                db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', 0, ?)"),
                           {QString::fromLatin1(code)});
            store::Database r = store::Database::open(common::Paths::programFile(QStringLiteral("RScreen.mdb")));
            r.execute(QStringLiteral("Delete from Recursos"));
            r.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs) values ('Logo', 'K', 'Imatge')"));
        }
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Editor"), QStringLiteral("True"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("PnClasTab"), QStringLiteral("2"));
        // A Go limit that holds no number counts as 30.
        common::Settings::write(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo"), QStringLiteral("x"));
        common::Settings::write(QStringLiteral("Pantalla"), QStringLiteral("IntervalCrono"), QStringLiteral("5"));
        st::CodisOrdreGim = QStringLiteral("1");
        installProgramWiring();

        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        display::ui::TabPanel *tab = display::ui::TabPanel::instance();
        QVERIFY(tab);
        // The activation opened the display on the second screen and filled the tab's boxes.
        QTRY_VERIFY(Panel::instance() && Panel::instance()->isVisible());
        QPointer<Panel> p = Panel::instance();
        QCOMPARE(p->screen(), QGuiApplication::screens().at(1));
        // Its first start names the active gymnast in the tab.
        auto *actiu = f->findChild<QPushButton *>(QStringLiteral("BtActiu"));
        QVERIFY(actiu);
        QTRY_VERIFY(!actiu->text().isEmpty());
        QCOMPARE(actiu->text(), p->captioNom());
        auto *recursos = f->findChild<QComboBox *>(QStringLiteral("CbRecursos"));
        QVERIFY(recursos);
        QCOMPARE(recursos->count(), 1);
        QCOMPARE(tab->teclaRecurs(), QStringLiteral("K"));
        competition_window::hooks().BuscarSubdivisions();
        auto *subdi = f->findChild<QComboBox *>(QStringLiteral("CbSubdi"));
        QVERIFY(subdi);
        auto *rota = f->findChild<QComboBox *>(QStringLiteral("CbRota"));
        QVERIFY(rota);
        QVERIFY(subdi->isEnabled());
        QCOMPARE(subdi->count(), 3);
        QCOMPARE(subdi->itemText(2), QStringLiteral("4 Subdivisió"));
        QCOMPARE(rota->count(), 1);

        // The desk finds bib 12 (subdivision 4, rotation 2): the start-list switch chooses the
        // entries whose numbers those are, though subdivision 3 does not exist.
        f->desk().setNumberText(QStringLiteral("12"));
        f->desk().BtNum_Click();
        QTRY_COMPARE(f->desk().exerciseSubdivision(), 4);
        st::SeguentTrobat = 1;
        st::JutgesComptats = 1;
        QAction *rdre = f->findChild<QAction *>(QStringLiteral("Tbrdre1"));
        QVERIFY(rdre);
        rdre->trigger();
        QVERIFY(tab->modeLlistaInici());
        QCOMPARE(subdi->currentText(), QStringLiteral("4 Subdivisió"));
        QCOMPARE(tab->subdivisioTriada(), 4);
        QCOMPARE(rota->currentText(), QStringLiteral("2 Rotació"));
        QCOMPARE(tab->rotacioTriada(), 2);
        // An apparatus view while the switch is down: the display lists who starts on that
        // apparatus in the rotation the boxes show (bib 12 alone on apparatus 1 in 4/2).
        f->findChild<QAction *>(QStringLiteral("TbPanelLlist6"))->trigger();
        QTRY_COMPARE(p->capa(), Capa::Llistats);
        QVERIFY(p->modeSortida());
        QCOMPARE(p->vistaRanquing(), 3);
        QTRY_COMPARE(p->graella()->files().size(), 1);
        bool nom = false;
        for (int c = 0; c < p->graella()->columnes().size(); ++c)
            nom = nom || p->graella()->text(0, c).contains(QStringLiteral("Gimnasta 12"));
        QVERIFY(nom);
        foto("-startlist");

        // The score-screen button sends the desk's bib and releases the start-list switch.
        f->findChild<QAction *>(QStringLiteral("TbPanelLlist1"))->trigger();
        QVERIFY(!tab->modeLlistaInici());
        QTRY_COMPARE(p->findChild<QLabel *>(QStringLiteral("LbNom"))->text(), QStringLiteral("12  Gimnasta 12"));
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QVERIFY(p->notesSenseNota());

        // The Go/Stop cycle on a clock the test moves.
        qint64 ara = 1'000'000;
        tab->ara = [&ara] { return ara; };
        auto *sec1 = f->findChild<QToolButton *>(QStringLiteral("TbSec1"));
        QVERIFY(sec1);
        QCOMPARE(sec1->text(), QStringLiteral("Stop"));
        auto label = [&p](const char *name) { return p->findChild<QLabel *>(QLatin1String(name)); };
        QLabel *thumb = f->findChild<QLabel *>(QStringLiteral("ImPanel"));
        QVERIFY(thumb);
        thumb->clear();
        QTest::mouseClick(sec1, Qt::LeftButton, {}, QPoint(8, sec1->height() / 2));
        QCOMPARE(sec1->text(), QStringLiteral("Go"));
        QTRY_VERIFY(!label("ImGo")->isHidden());
        QCOMPARE(f->SequenciaNum, 12);
        QCOMPARE(tab->AparellSequencia, 1);
        QCOMPARE(f->findChild<QPushButton *>(QStringLiteral("BtActiu"))->text(), QStringLiteral("12  Gimnasta 12"));
        QVERIFY(!thumb->pixmap().isNull());
        QTRY_VERIFY(f->isActiveWindow());

        QTest::mouseClick(sec1, Qt::LeftButton, {}, QPoint(8, sec1->height() / 2));
        QCOMPARE(sec1->text(), QStringLiteral("Go exercise"));
        QTRY_VERIFY(!label("LbTime20")->isHidden());
        QVERIFY(tab->rellotgeActiu());
        ara += 20'000;
        tab->Timer1_Timer();
        QCOMPARE(label("LbTime20")->text() + label("LbTime21")->text(), QStringLiteral("20"));
        foto("-go");
        QCOMPARE(label("LbTime21")->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        ara += 10'000;
        tab->Timer1_Timer();
        QCOMPARE(label("LbTime20")->text() + label("LbTime21")->text(), QStringLiteral("30"));
        QCOMPARE(label("LbTime21")->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(!tab->rellotgeActiu());

        QTest::mouseClick(sec1, Qt::LeftButton, {}, QPoint(8, sec1->height() / 2));
        QCOMPARE(sec1->text(), QStringLiteral("End exercise"));
        QTRY_VERIFY(!label("LbTime3")->isHidden());
        ara += 75'000;
        tab->Timer1_Timer();
        QCOMPARE(label("LbTime0")->text() + label("LbTime1")->text() + label("LbTime2")->text() +
                     label("LbTime3")->text(),
                 QStringLiteral("1:15"));
        // Paused for a minute: the clock stands still, then goes on from where it stood.
        QAction *pausa = f->findChild<QAction *>(QStringLiteral("TbSec2"));
        QVERIFY(pausa);
        pausa->trigger();
        QCOMPARE(pausa->text(), QStringLiteral("Start Time"));
        ara += 60'000;
        tab->Timer1_Timer();
        QCOMPARE(label("LbTime3")->text(), QStringLiteral("5"));
        pausa->trigger();
        QCOMPARE(pausa->text(), QStringLiteral("Stop Time"));
        ara += 2'000;
        tab->Timer1_Timer();
        QCOMPARE(label("LbTime2")->text() + label("LbTime3")->text(), QStringLiteral("17"));

        // "End exercise" sends nothing: the display keeps its last time.
        QTest::mouseClick(sec1, Qt::LeftButton, {}, QPoint(8, sec1->height() / 2));
        QCOMPARE(sec1->text(), QStringLiteral("Stop"));
        QVERIFY(!tab->rellotgeActiu());
        QVERIFY(!label("LbTime3")->isHidden());

        // The menu's "Reset" blacks the Go picture out and ends the cycle.
        sec1->menu()->actions().at(4)->trigger();
        QTRY_VERIFY(label("ImGo")->isHidden());
        QCOMPARE(f->SequenciaNum, 0);
        QCOMPARE(sec1->text(), QStringLiteral("Stop"));

        // The countdown of 5: the display shows it, the tab counts it down, the Go/Stop button
        // waits; a view button stops it.
        f->findChild<QAction *>(QStringLiteral("TbSec3"))->trigger();
        QTRY_COMPARE(p->capa(), Capa::Crono);
        QTRY_VERIFY(tab->compteEnrereActiu());
        QCOMPARE(label("LbEnt1")->text(), QStringLiteral("5"));
        tab->Timer2_Timer();
        QCOMPARE(label("LbEnt1")->text(), QStringLiteral("4"));
        foto("-countdown");
        QVERIFY(label("LbEnt0")->isHidden());
        QTest::mouseClick(sec1, Qt::LeftButton, {}, QPoint(8, sec1->height() / 2));
        QCOMPARE(sec1->text(), QStringLiteral("Stop"));
        f->findChild<QAction *>(QStringLiteral("TbPanelLlist4"))->trigger();
        QVERIFY(!tab->compteEnrereActiu());
        QTRY_COMPARE(p->capa(), Capa::Llistats);

        // A category chosen while the rankings show goes to the display and to the classification
        // tab's box.
        auto *categoria = f->findChild<QComboBox *>(QStringLiteral("CbCatePanel"));
        QVERIFY(categoria && categoria->count() >= 2);
        categoria->setCurrentIndex(1);
        emit categoria->activated(1);
        QCOMPARE(p->findChild<QComboBox *>(QStringLiteral("CbCateg"))->currentIndex(), 1);
        QCOMPARE(f->findChild<QComboBox *>(QStringLiteral("CbCateg"))->currentIndex(), 1);

        // An exercise without a subdivision: the subdivision box is disabled with nothing chosen and
        // the rotation box offers every rotation of the file.
        {
            store::Database db = store::Database::open(st::NomBaseDades);
            db.execute(QStringLiteral("Update Rot set Subdivisio = 0 where Num = 10"));
        }
        competition_window::hooks().BuscarSubdivisions();
        QVERIFY(!subdi->isEnabled());
        QCOMPARE(subdi->currentIndex(), -1);
        QCOMPARE(rota->count(), 3);
        QVERIFY(rota->isEnabled());

        // The resource button shows the resource chosen in the resource box (its key is the entry's
        // last character) and gives the focus back to the competition window.
        const QString cartell = QDir(QFileInfo(st::NomBaseDades).absolutePath()).filePath(QStringLiteral("logo.png"));
        QImage logo(320, 200, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(cartell));
        store::Database r = store::Database::open(common::Paths::programFile(QStringLiteral("RScreen.mdb")));
        r.execute(QStringLiteral("Update Recursos set Direccio = ? where Nom = 'Logo'"), {cartell});
        f->findChild<QAction *>(QStringLiteral("TbPanelLlist24"))->trigger();
        QTRY_COMPARE(p->capa(), Capa::Video);
        QCOMPARE(p->TeclaRecurs, QLatin1Char('K'));
        QVERIFY(p->findChild<QLabel *>(QStringLiteral("PcImatge"))->isVisible());
        QTRY_VERIFY(f->isActiveWindow());
        r.execute(QStringLiteral("Delete from Recursos"));

        f->close();
        QTRY_VERIFY(f.isNull());
        display::ui::tancarPanel();
        QTRY_VERIFY(!Panel::instance());
    }
};

TORVEL_TEST_CLASS(TstPanelScreens)
#include "tst_panel_screens.moc"
