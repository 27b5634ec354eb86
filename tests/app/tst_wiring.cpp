// The program's wiring fills the windows' hook sets, and what the competition window asks of the main
// window through them is the main window's real state.
#include <QtTest>

#include <QComboBox>
#include <memory>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "shell/ui/mdiform1.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

class TstWiring : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("3"));
        common::state::Idioma = 3;
        installProgramWiring();
    }

    void everyEntryFilled()
    {
        QCOMPARE(entradesBuides(), QStringList());
    }

    void competitionWindowReadsTheMainWindow()
    {
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        competition_window::Hooks &h = competition_window::hooks();

        // The category selector of the main window.
        w.CbCateg()->clear();
        w.CbCateg()->addItems({QStringLiteral("(All)"), QStringLiteral("Junior"), QStringLiteral("Senior")});
        w.CbCateg()->setCurrentIndex(2);
        QCOMPARE(h.indexCategoriaPrincipal(), 2);
        w.CbCateg()->setCurrentIndex(-1);
        QCOMPARE(h.indexCategoriaPrincipal(), -1);

        // The refresh request reaches the main window's ranking windows.
        w.RefrescarLlistats = 0;
        h.setRefrescarLlistats(1);
        QCOMPARE(w.RefrescarLlistats, 1);

        // The File menu and print captions are the main window's, in its language.
        QCOMPARE(h.captioFitxerPrincipal(), w.captioFitxer());
        QVERIFY(!h.captioFitxerPrincipal().isEmpty());
        QCOMPARE(h.captioImprimirPrincipal(), w.captioImprimir());
        QVERIFY(!h.captioImprimirPrincipal().isEmpty());
    }

    void withoutMainWindow()
    {
        competition_window::Hooks &h = competition_window::hooks();
        QCOMPARE(h.indexCategoriaPrincipal(), -1);
        QCOMPARE(h.captioFitxerPrincipal(), QString());
        h.setRefrescarLlistats(1);  // nothing to refresh, nothing fails
    }
};

TORVEL_TEST_CLASS(TstWiring)
#include "tst_wiring.moc"
