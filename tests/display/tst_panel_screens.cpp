// The display on an extended desktop of two screens: it opens on the second screen, modeless, its
// key filter lets Esc pass no more, and the thumbnail and the focus go back to the competition
// window after a score is shown.
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include "common/state.h"
#include "display/ui/hooks.h"
#include "display/ui/panel.h"
#include "displayfixture.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace display;
using display::ui::Panel;
namespace st = common::state;

class TstPanelScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs a desktop of two screens (run by its own test entry)");
        env = std::make_unique<testsupport::TestEnv>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env->path(QStringLiteral("settings")));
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
};

TORVEL_TEST_CLASS(TstPanelScreens)
#include "tst_panel_screens.moc"
