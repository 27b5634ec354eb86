// The display's media and the terminal's polling: the link grammar, the resource look-up in the
// display resources file, pictures and videos called up by key (the video through a fake player:
// the competition window is disabled while it plays on the second screen and given back when it
// ends, fails or is stopped), the links followed when a video ends, the poll of a shared file with
// a fake modification time, and the key help in the four languages.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <optional>

#include "common/messages.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/ui/etiquetacami.h"
#include "display/ajuda.h"
#include "display/recursos.h"
#include "display/sondeig.h"
#include "display/ui/ajudapanel.h"
#include "display/ui/hooks.h"
#include "display/ui/panel.h"
#include "display/ui/panelrecurs.h"
#include "display/ui/reproductor.h"
#include "displayfixture.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace display;
using display::ui::Panel;
using display::ui::Reproductor;
namespace st = common::state;

namespace tstmedia {

// A player that plays nothing: it records what the display asks and reports what the test says.
class ReproductorFals : public Reproductor {
public:
    // Orders are appended and not cleared for the life of the player, so a contains() check proves
    // that an order came at some time since the player was made, not that it was the latest.
    QStringList ordres;
    QString fitxer;
    // Only the request is noted and no state is reported back. The test plays the part of the film
    // itself by emitting estatCanviat or error when it wants the display to react.
    void reproduir(const QString &f) override
    {
        fitxer = f;
        ordres << QStringLiteral("reproduir");
    }
    // Aturat is emitted inside the call, so the display receives the state change while it is
    // still in the code that asked for the stop. Tests that stop a video thus need no further
    // emit.
    void aturar() override
    {
        ordres << QStringLiteral("aturar");
        emit estatCanviat(Aturat);
    }
    void pantallaCompleta() override { ordres << QStringLiteral("completa"); }
    void amagar() override { ordres << QStringLiteral("amagar"); }
};

}  // namespace tstmedia
using tstmedia::ReproductorFals;

// QtTest runs the private slots in order of declaration, with init() before each test and
// cleanup() after it. One competition file and one resources file serve the whole class, so a test
// that alters the competition file must put it back, while the rows in Recursos and the settings
// are emptied by init().
class TstMedia : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    // rscreen is the path the program itself resolves for its resources file, so a row written by
    // a test is in the file that the display and the resource list read.
    QString path, rscreen, imatgeGran, imatgePetita, video;
    // The display owns the player, because the factory hands it over in a unique_ptr. The QPointer
    // only watches it and turns null when the player is deleted.
    QPointer<ReproductorFals> reproductor;
    QList<bool> competicio;   // what the display asked of the competition window, in order
    // Stays null until the display calls the miniatura hook, which lets a test tell whether a
    // thumbnail was sent.
    QPixmap miniatura;
    std::unique_ptr<QWidget> altra;

    // A QVERIFY that fails in a helper returns from the helper only. The test is then marked as
    // failed, but its caller goes on.
    void escriureImatge(const QString &fitxer, QSize mida, Qt::GlobalColor color)
    {
        QImage img(mida, QImage::Format_RGB32);
        img.fill(color);
        QVERIFY(img.save(fitxer));
    }

    // Adds one resource row through a connection of its own, closed on return, so the row is in
    // the file before a panel or list is opened. The values are bound as parameters, which lets
    // names such as L'escut through without escaping. An empty fitxer is stored as NULL, as is a
    // link left at its default.
    void recurs(const QString &nom, const QString &tecla, const QString &tipus, const QString &fitxer,
                const QVariant &enllas = QVariant(), bool completa = false)
    {
        store::Database db = store::Database::open(rscreen);
        db.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio, Enllas, Completa) values "
                                  "(?, ?, ?, ?, ?, ?)"),
                   {nom, tecla, tipus, fitxer.isEmpty() ? QVariant() : QVariant(fitxer), enllas, completa});
    }

    // A display on the primary screen (x 0) or on the second (x 1280), started on the score screen.
    Panel *obrir(int x)
    {
        // Another window is made active first, so the panel then has to take the activation from
        // it. Both waits matter: key clicks in the tests rely on the panel being the active
        // window.
        altra->show();
        altra->activateWindow();
        if (!QTest::qWaitForWindowActive(altra.get()))
            return nullptr;
        // The panel has no parent and no owner here. Callers keep it in a QPointer and close it,
        // or leave that to cleanup(). A null return means a window did not become active, so
        // callers check the result before use.
        auto *p = new Panel;
        // The size is fixed at 1280 by 720 because the picture tests compute positions from it.
        // With x at 1280 the panel begins just right of a first screen of that width.
        p->setGeometry(x, 0, 1280, 720);
        // Number 10 is the first row put in the competition file, and it is set before the panel
        // is shown.
        p->TxNum = QStringLiteral("10");
        p->show();
        p->activateWindow();
        if (!QTest::qWaitForWindowActive(p))
            return nullptr;
        // Lets work queued by the showing of the panel run. The score layer may still arrive
        // later, which is why the tests wait for it with QTRY_COMPARE.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return p;
    }

    // A name that matches no child counts as not visible. A child also counts as not visible while
    // one of its parents is hidden.
    static bool visible(Panel &p, const char *nom)
    {
        QWidget *w = p.findChild<QWidget *>(QLatin1String(nom));
        return w && w->isVisible();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Media.mdb"));
        testsupport::FixtureSpec dades;
        dades.individuals = 3;
        dades.categories = 2;
        dades.withMarks = false;
        dades.apostrophes = false;
        testsupport::buildCompetition(path, dades);
        store::Database db = store::Database::open(path);
        // The third value of a row is its accepted mark: number 10 starts accepted and the other
        // three rows do not. That gives the queue of three that pollingReachesTheScoreScreen
        // expects, with number 11 in it twice.
        displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {11, 1, 0, 2, 1, 1}, {12, 2, 0, 3, 1, 1},
                                     {11, 2, 0, 4, 1, 1}});
        // Language 1 is Catalan, and the window titles, messages and labels compared below are in
        // that language.
        st::Idioma = 1;
        st::NomBaseDades = path;
        rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        // The tests add rows to the Recursos table but do not create it, so the file has to be in
        // place already.
        QVERIFY(QFile::exists(rscreen));
        imatgeGran = env->path(QStringLiteral("gran.png"));
        imatgePetita = env->path(QStringLiteral("petita.png"));
        video = env->path(QStringLiteral("salutacio.avi"));
        // One picture is larger than the 1280 by 720 window in both directions and the other is
        // smaller, so centring with a cut and stretching can be told apart.
        escriureImatge(imatgeGran, QSize(1600, 900), Qt::red);
        escriureImatge(imatgePetita, QSize(200, 100), Qt::green);
        QFile v(video);
        QVERIFY(v.open(QIODevice::WriteOnly));
        // The content does not matter, since the fake player does not open the file. The file
        // itself must exist, because fitxerRecurs returns an empty path for a missing one.
        v.write("not really a film");
        v.close();
        altra = std::make_unique<QWidget>();
        altra->setGeometry(100, 100, 200, 100);
        // The raw pointer is noted before ownership leaves with the return, so that tests can emit
        // the player's signals. The lambda holds this, and cleanupTestCase therefore takes the
        // factory away again.
        display::ui::setFabricaReproductor([this](QWidget *) {
            auto r = std::make_unique<ReproductorFals>();
            reproductor = r.get();
            return r;
        });
    }

    void init()
    {
        // The hooks below append to competicio, and closing the last test's panel may have done so
        // too. It has to start empty because tests compare the whole list.
        competicio.clear();
        miniatura = QPixmap();
        // Assigning an empty set first drops hooks that are not set again below, so nothing
        // carries over from an earlier test.
        display::ui::hooksPanel() = {};
        auto &h = display::ui::hooksPanel();
        h.escriptoriPreparat = [] { return true; };
        h.habilitarCompeticio = [this](bool b) { competicio << b; };
        h.miniatura = [this](const QPixmap &p) { miniatura = p; };
        h.categoriesPanel = [] {
            return QStringList{QStringLiteral("(Totes)"), QStringLiteral("Categoria 1"), QStringLiteral("Categoria 2")};
        };
        // Each test starts with no resources and adds its own. Clearing the settings matters as
        // well: the polling tests write keys that would otherwise change how later panels start.
        store::Database db = store::Database::open(rscreen);
        db.execute(QStringLiteral("Delete from Recursos"));
        env->clearSettings();
    }

    void cleanup()
    {
        // Runs after a failed test too, when the panel is still open. It waits until the instance
        // is gone, so that the next test does not start beside a panel on its way out.
        if (Panel *p = Panel::instance()) {
            p->close();
            QTRY_VERIFY(!Panel::instance());
        }
    }

    void cleanupTestCase()
    {
        // The factory and several hooks captured this, so they are removed before the test object
        // goes away.
        display::ui::setFabricaReproductor({});
        display::ui::hooksPanel() = {};
    }

    // ---- The resources file ----------------------------------------------------------------------

    void linkGrammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("nom");
        using T = Enllas::Tipus;
        // An empty text is no link at all (Cap), which is a different result from a marker that
        // leads nowhere (Res).
        QTest::newRow("none") << QString() << int(T::Cap) << 0 << QString();
        QTest::newRow("individual") << QStringLiteral("{torvel} 01.Classificació Individual") << int(T::Vista) << 1
                                    << QString();
        // Only the two digits and the dot select the view. The title after them is free text, so a
        // link saved in one language still works in another.
        QTest::newRow("rope, any title") << QStringLiteral("{torvel} 03.whatever") << int(T::Vista) << 3 << QString();
        QTest::newRow("free hands") << QStringLiteral("{torvel} 08.") << int(T::Vista) << 8 << QString();
        // Views run from 1 to 8. Both neighbours of that range, 09 and 00, give Res with view 0
        // and not a clamped view.
        QTest::newRow("view 09") << QStringLiteral("{torvel} 09.x") << int(T::Res) << 0 << QString();
        QTest::newRow("view 00") << QStringLiteral("{torvel} 00.x") << int(T::Res) << 0 << QString();
        QTest::newRow("marker alone") << QStringLiteral("{torvel}") << int(T::Res) << 0 << QString();
        // Text after the marker that is not a view number gives Res. It is not taken as the name
        // of a resource, so nom stays empty.
        QTest::newRow("category name") << QStringLiteral("{torvel} Infantil") << int(T::Res) << 0 << QString();
        QTest::newRow("resource") << QStringLiteral("Logo") << int(T::Recurs) << 0 << QStringLiteral("Logo");
        QTest::newRow("apostrophe") << QStringLiteral("L'escut") << int(T::Recurs) << 0 << QStringLiteral("L'escut");
        // The marker is matched with its case. In capitals it is plain text, and the whole string,
        // marker included, becomes the name of a resource.
        QTest::newRow("marker in other case") << QStringLiteral("{TORVEL} 01.") << int(T::Recurs) << 0
                                              << QStringLiteral("{TORVEL} 01.");
    }

    void linkGrammar()
    {
        QFETCH(QString, text);
        const Enllas e = llegirEnllas(text);
        // All three fields are compared for each row, so vista must be 0 unless the link is a
        // view, and nom must be empty unless it is a resource.
        QTEST(int(e.tipus), "tipus");
        QTEST(e.vista, "vista");
        QTEST(e.nom, "nom");
    }

    // The links the dialog offers read back as their view, in every language.
    void viewLinksReadBack()
    {
        QCOMPARE(textEnllasVista(3, 1), QStringLiteral("{torvel} 03.Classificació de Corda"));
        QCOMPARE(textEnllasVista(1, 3), QStringLiteral("{torvel} 01.Individual Classification"));
        // Four languages by eight views makes 32 links. The title differs by language while the
        // number read back must not.
        for (int idioma = 1; idioma <= 4; ++idioma)
            for (int v = 1; v <= 8; ++v) {
                const Enllas e = llegirEnllas(textEnllasVista(v, idioma));
                QCOMPARE(int(e.tipus), int(Enllas::Tipus::Vista));
                QCOMPARE(e.vista, v);
            }
        QCOMPARE(senseAccelerador(QStringLiteral("&Opcions")), QStringLiteral("Opcions"));
        QCOMPARE(senseAccelerador(QStringLiteral("Sense")), QStringLiteral("Sense"));
    }

    void resourceLookup()
    {
        // Zeta goes in before Alfa on the same key, so finding Alfa first shows that the look-up
        // sorts by name and does not take the order of entry.
        recurs(QStringLiteral("Zeta"), QStringLiteral("B"), QStringLiteral("Imatge"), imatgeGran);
        recurs(QStringLiteral("Alfa"), QStringLiteral("B"), QStringLiteral("Video"), video, QStringLiteral("Zeta"));
        recurs(QStringLiteral("L'escut"), QStringLiteral("E"), QStringLiteral("Imatge"), imatgePetita);
        // A category resource carries the same marked text as its name and its type, and it has no
        // file.
        recurs(QStringLiteral("{torvel} Categoria 2"), QStringLiteral("K"), QStringLiteral("{torvel} Categoria 2"),
               QString());
        store::Database db = store::Database::open(rscreen);
        // Two resources on one key: the first by name.
        std::optional<Recurs> r = recursPerTecla(db, QLatin1Char('B'));
        QVERIFY(r);
        QCOMPARE(r->nom, QStringLiteral("Alfa"));
        QVERIFY(r->esVideo());
        QCOMPARE(r->enllas, QStringLiteral("Zeta"));
        // A key without a resource gives an empty optional, not a default row.
        QVERIFY(!recursPerTecla(db, QLatin1Char('Q')));
        r = recursPerNom(db, QStringLiteral("L'escut"));
        QVERIFY(r);
        QCOMPARE(r->tecla, QStringLiteral("E"));
        QVERIFY(!r->completa);
        r = recursPerTecla(db, QLatin1Char('K'));
        QVERIFY(r && r->esCategoria());
        // The category name is what remains after the marker and its space.
        QCOMPARE(r->categoria(), QStringLiteral("Categoria 2"));
        // The address was stored as NULL and reads back as an empty string.
        QCOMPARE(r->direccio, QString());
        // Videos and categories are left out. The order here is that of entry, Zeta before
        // L'escut, whereas llistaRecursos below starts with Alfa, which was entered second.
        QCOMPARE(nomsImatges(db), QStringList({QStringLiteral("Zeta"), QStringLiteral("L'escut")}));
        QCOMPARE(llistaRecursos(db).size(), 4);
        QCOMPARE(llistaRecursos(db).first().nom, QStringLiteral("Alfa"));

        // Only an existing regular file is ever opened.
        QCOMPARE(fitxerRecurs(imatgeGran), QFileInfo(imatgeGran).absoluteFilePath());
        // Backslashes in a stored path are turned into slashes before the file is looked for, so
        // both spellings lead to the same absolute path.
        QCOMPARE(fitxerRecurs(QString(imatgeGran).replace(QLatin1Char('/'), QLatin1Char('\\'))),
                 QFileInfo(imatgeGran).absoluteFilePath());
        // A folder, a missing file and an empty path have the same result, an empty string, so the
        // caller has a single case to test for.
        QCOMPARE(fitxerRecurs(env->root()), QString());
        QCOMPARE(fitxerRecurs(env->path(QStringLiteral("cap.png"))), QString());
        QCOMPARE(fitxerRecurs(QString()), QString());
    }

    // ---- Pictures and videos on the display ------------------------------------------------------

    void picturesByKey()
    {
        recurs(QStringLiteral("Gran"), QStringLiteral("C"), QStringLiteral("Imatge"), imatgeGran);
        recurs(QStringLiteral("Petita"), QStringLiteral("P"), QStringLiteral("Imatge"), imatgePetita, QVariant(), true);
        // This file is not created anywhere, so the row exists but its picture cannot be found.
        recurs(QStringLiteral("Perduda"), QStringLiteral("D"), QStringLiteral("Imatge"),
               env->path(QStringLiteral("perduda.png")));
        recurs(QStringLiteral("{torvel} Categoria 2"), QStringLiteral("K"), QStringLiteral("{torvel} Categoria 2"),
               QString());
        QPointer<Panel> p = obrir(0);
        QVERIFY(p);
        QTRY_COMPARE(p->capa(), Capa::Notes);
        // A lower-case c calls key C: the large picture at its own size, centred, cut equally.
        QTest::keyClick(p.data(), Qt::Key_C);
        // The key click is handled before keyClick returns, so the layer can be compared at once
        // without waiting.
        QCOMPARE(p->capa(), Capa::Video);
        QLabel *pc = p->findChild<QLabel *>(QStringLiteral("PcImatge"));
        QVERIFY(pc->isVisible());
        // The corner falls at (1280 - 1600) / 2 = -160 and (720 - 900) / 2 = -90, so 160 pixels
        // are cut at the left and right and 90 at the top and bottom.
        QCOMPARE(pc->geometry(), QRect((1280 - 1600) / 2, (720 - 900) / 2, 1600, 900));
        QVERIFY(!visible(*p, "ImImatge"));
        // A full-screen picture is stretched over the window.
        QTest::keyClick(p.data(), Qt::Key_P);
        // A resource with Completa set uses a second label, ImImatge. The two labels must not show
        // together, so each check also looks at the other one.
        QLabel *im = p->findChild<QLabel *>(QStringLiteral("ImImatge"));
        QVERIFY(im->isVisible());
        QCOMPARE(im->geometry(), p->rect());
        QVERIFY(!pc->isVisible());
        // A missing file and a key without a resource leave the display as it was.
        QTest::keyClick(p.data(), Qt::Key_F2);
        // F2 goes back to the score layer first. Without it the checks that follow could not tell
        // a layer left alone from a picture still showing.
        QCOMPARE(p->capa(), Capa::Notes);
        QTest::keyClick(p.data(), Qt::Key_D);
        QCOMPARE(p->capa(), Capa::Notes);
        QTest::keyClick(p.data(), Qt::Key_Z);
        QCOMPARE(p->capa(), Capa::Notes);
        // The key is kept in TeclaRecurs even when no resource answers to it.
        QCOMPARE(p->TeclaRecurs, QLatin1Char('Z'));
        // A category resource moves the category box; the layer stays.
        QTest::keyClick(p.data(), Qt::Key_K);
        QCOMPARE(p->capa(), Capa::Notes);
        // The box and the heading are checked separately, as the box could move without the
        // heading following it.
        QCOMPARE(p->findChild<QComboBox *>(QStringLiteral("CbCateg"))->currentText(), QStringLiteral("Categoria 2"));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("LbCate"))->text(), QStringLiteral("Categoria 2"));
        // The competition window's resource box: the entry's last character is the key.
        QVERIFY(display::ui::mostrarRecursPanel(QLatin1Char('c')));
        // The box passes a lower-case c, and it finds the resource stored under capital C just as
        // the keyboard does.
        QCOMPARE(p->capa(), Capa::Video);
        QVERIFY(pc->isVisible());
        // Nothing was asked of the competition window during the whole test: pictures on the first
        // screen leave it alone.
        QVERIFY(competicio.isEmpty());
    }

    // On the second screen a video disables the competition window until it ends; its link to the
    // rope view brings that view up and is spent.
    void videoOnTheSecondScreen()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs a desktop of two screens (run by its own test entry)");
        // The two videos cover the two kinds of link, one to a ranking view and one to a resource
        // by name. They can share a file because the fake player does not read it.
        recurs(QStringLiteral("Salutacio"), QStringLiteral("V"), QStringLiteral("Video"), video,
               textEnllasVista(3, 1));
        recurs(QStringLiteral("Cartell"), QStringLiteral("W"), QStringLiteral("Video"), video,
               QStringLiteral("L'escut"));
        recurs(QStringLiteral("L'escut"), QStringLiteral("E"), QStringLiteral("Imatge"), imatgePetita);
        QPointer<Panel> p = obrir(1280);
        QVERIFY(p);
        // Checked before the video starts, because the expectations on the competition window
        // below hold for a panel on the second screen.
        QVERIFY(p->segonMonitor());
        QTRY_COMPARE(p->capa(), Capa::Notes);
        // Setting the key and calling BUSCARRECURS does the look-up of a key press without sending
        // key events.
        p->TeclaRecurs = QLatin1Char('V');
        p->BUSCARRECURS();
        QVERIFY(reproductor);
        QCOMPARE(reproductor->fitxer, QFileInfo(video).absoluteFilePath());
        QCOMPARE(p->capa(), Capa::Video);
        // The exact list is compared, so a second request to disable the window would fail as well
        // as a missing one.
        QCOMPARE(competicio, QList<bool>{false});
        QVERIFY(!miniatura.isNull());
        QCOMPARE(miniatura.size(), common::Pictures::image(QStringLiteral("Film.gif")).size());
        // Full screen is asked for in answer to the player's report that it is playing, so this
        // signal must come before the order can be looked for.
        emit reproductor->estatCanviat(Reproductor::Reproduint);
        QVERIFY(reproductor->ordres.contains(QStringLiteral("completa")));
        emit reproductor->estatCanviat(Reproductor::Acabat);
        // The window is given back within the signal itself, while the change of layer may need
        // the event loop and is waited for on the next line.
        QCOMPARE(competicio, (QList<bool>{false, true}));
        QTRY_COMPARE(p->capa(), Capa::Llistats);
        QCOMPARE(p->vistaRanquing(), 3);
        // The pending link is emptied once it has been followed. If it stayed, the end of a later
        // video could follow it again.
        QCOMPARE(p->EnllasPendent, QString());

        // A video whose link names a picture: the picture comes up when it ends and stays.
        p->TeclaRecurs = QLatin1Char('W');
        p->BUSCARRECURS();
        // The link waits here while the video plays and is acted on at the end.
        QCOMPARE(p->EnllasPendent, QStringLiteral("L'escut"));
        emit reproductor->estatCanviat(Reproductor::Acabat);
        // The layer is Video during the film and for the picture after it, so this line alone
        // proves little. The visible label and videoEnCurs() returning false show that the film
        // gave way to the picture.
        QCOMPARE(p->capa(), Capa::Video);
        QVERIFY(visible(*p, "PcImatge"));
        QCOMPARE(p->EnllasPendent, QString());
        QVERIFY(!p->videoEnCurs());
        QCOMPARE(competicio.last(), true);
    }

    // A video that fails, or a key pressed while it plays, gives the competition window back at once.
    void videoFailureAndKeysGiveTheDeskBack()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("needs a desktop of two screens (run by its own test entry)");
        // No link is given, so what follows the end of this video comes from the error or the key
        // and not from a link.
        recurs(QStringLiteral("Salutacio"), QStringLiteral("B"), QStringLiteral("Video"), video);
        QPointer<Panel> p = obrir(1280);
        QVERIFY(p);
        QTRY_COMPARE(p->capa(), Capa::Notes);
        p->TeclaRecurs = QLatin1Char('B');
        p->BUSCARRECURS();
        QCOMPARE(competicio, QList<bool>{false});
        emit reproductor->error(QStringLiteral("no codec"));
        // A failure needs no stop from the test: the error signal by itself brings the request to
        // enable the window.
        QCOMPARE(competicio, (QList<bool>{false, true}));
        QVERIFY(!p->videoEnCurs());
        QVERIFY(reproductor->ordres.contains(QStringLiteral("amagar")));

        // F2 while a video plays stops it and brings back the score screen.
        p->BUSCARRECURS();
        // TeclaRecurs still holds B, so the call just before started the same video a second time.
        QVERIFY(p->videoEnCurs());
        QTest::keyClick(p.data(), Qt::Key_F2);
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QVERIFY(reproductor->ordres.contains(QStringLiteral("aturar")));
        // Each run adds one false and one true, so two runs make four entries. Stopping by F2 must
        // not report true twice, although the player also emits Aturat during the stop.
        QCOMPARE(competicio, (QList<bool>{false, true, false, true}));
        QVERIFY(!p->videoEnCurs());

        // A video called up by its key goes on when the key is let go; the next key stops it.
        p->activateWindow();
        // Key events go to the active window, so the panel is made active again before the key is
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(p.data()));
        // keyClick sends a press and a release. The check after it therefore covers the release
        // too, which must not stop the video that the press has started.
        QTest::keyClick(p.data(), Qt::Key_B);
        QVERIFY(p->videoEnCurs());
        QCOMPARE(competicio.last(), false);
        QTest::keyClick(p.data(), Qt::Key_F3);
        QVERIFY(!p->videoEnCurs());
        QCOMPARE(competicio.last(), true);
        // F3 does two things: it stops the film and then does its usual work of bringing up the
        // rankings.
        QTRY_COMPARE(p->capa(), Capa::Llistats);

        // Closing the display while a video plays gives the window back too.
        p->BUSCARRECURS();
        // This also shows that F3 left B in TeclaRecurs, since the look-up found the video again.
        QCOMPARE(competicio.last(), false);
        p->close();
        // The QPointer turns null when the closed panel is deleted. The last check comes after
        // that, so it covers the whole closing.
        QTRY_VERIFY(!p);
        QCOMPARE(competicio.last(), true);
    }

    // ---- Polling ---------------------------------------------------------------------------------

    void pollingSettings_data()
    {
        QTest::addColumn<QString>("actualitzar");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("pestanya");
        QTest::addColumn<int>("rol");
        QTest::addColumn<int>("ms");
        // With polling switched off both results are 0, even though a terminal and an interval are
        // given.
        QTest::newRow("off") << "0" << "1" << "5" << false << 0 << 0;
        // An empty terminal counts as terminal 1, and an empty interval becomes 5 seconds, which
        // is 5000 ms. An interval of 0 gets the same 5 seconds.
        QTest::newRow("empty interval") << "1" << "" << "" << false << 1 << 5000;
        QTest::newRow("interval 0") << "1" << "2" << "0" << false << 2 << 5000;
        QTest::newRow("interval 65") << "1" << "1" << "65" << false << 1 << 65000;
        // The largest interval accepted is 65 seconds, or 65000 ms. From 66 on the result is 0 ms,
        // meaning no polling, and the terminal's role is still reported.
        QTest::newRow("interval 66") << "1" << "1" << "66" << false << 1 << 0;
        // The number does not fit in 32 bits. It must end as 0 ms like 66 does, not as some
        // wrapped value that would start the timer.
        QTest::newRow("huge interval") << "1" << "1" << "99999999999" << false << 1 << 0;
        QTest::newRow("apparatus terminal") << "1" << "3" << "5" << false << 3 << 0;
        // While the display tab is shown the role stays 1 but the interval is 0, so role and
        // interval have to be read separately.
        QTest::newRow("display tab shown") << "1" << "1" << "5" << true << 1 << 0;
    }

    void pollingSettings()
    {
        QFETCH(QString, actualitzar);
        QFETCH(QString, terminal);
        QFETCH(QString, interval);
        QFETCH(bool, pestanya);
        const ConfigSondeig c = configuracioSondeig(actualitzar, terminal, interval, pestanya);
        QTEST(c.terminalPanel, "rol");
        QTEST(c.intervalMs, "ms");
    }

    void pollingScenarios()
    {
        // The scenario accepts exercises in the file, so it works on a copy and leaves the shared
        // competition file as it was.
        const QString fitxer = env->path(QStringLiteral("Sondeig.mdb"));
        // QFile::copy does not overwrite, so a copy left from before would make it fail.
        QFile::remove(fitxer);
        QVERIFY(QFile::copy(path, fitxer));
        QString hora = QStringLiteral("t0");
        QStringList horesPerTick;   // times the file "changes" to during a poll (after its first look)
        // The clock is captured by reference: a new value in hora is seen at the next look.
        // Entries in horesPerTick are used first, one per look, and hora answers again when they
        // run out.
        Sondeig s([&](const QString &) { return horesPerTick.isEmpty() ? hora : horesPerTick.takeFirst(); });
        {
            store::Database db = store::Database::open(fitxer);
            displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {11, 1, 0, 2, 1, 1}, {12, 1, 0, 3, 1, 1},
                                         {13, 1, 0, 4, 1, 1}});
        }
        s.crear(fitxer);
        // Number 10 was put in as accepted, so the queue starts with the three that follow it, in
        // order of passage.
        QCOMPARE(s.cua(), (QVector<ExerciciPendent>{{11, 1}, {12, 1}, {13, 1}}));
        QCOMPARE(s.marca(), QStringLiteral("t0"));
        // Idle: the file has not changed, it is not even opened.
        const int obertures = s.obertures();
        for (int i = 0; i < 3; ++i)
            QVERIFY(!s.tick(fitxer));
        QCOMPARE(s.obertures(), obertures);

        // Two exercises accepted elsewhere between two ticks: one per tick, in order of passage.
        {
            store::Database db = store::Database::open(fitxer);
            // The numbers are listed as 13, 12 on purpose out of order, as the result has to
            // follow the queue and not the statement.
            db.execute(QStringLiteral("Update Rot set Control = 1 where Num in (13, 12)"));
        }
        hora = QStringLiteral("t1");
        std::optional<ExerciciPendent> e = s.tick(fitxer);
        QVERIFY(e);
        QCOMPARE(*e, (ExerciciPendent{12, 1}));
        // The file's time is still t1, the same as at the tick before. Number 13 is found all the
        // same, so a tick that finds something must leave the marker unsettled and let the next
        // one look again.
        e = s.tick(fitxer);
        QVERIFY(e);
        QCOMPARE(*e, (ExerciciPendent{13, 1}));
        QCOMPARE(s.cua(), (QVector<ExerciciPendent>{{11, 1}}));
        // Finding an exercise keeps the count of fruitless ticks at 0, so the twelve begin after
        // the last find.
        QCOMPARE(s.voltesSenseCanvi(), 0);

        // An unrelated edit: the poll keeps looking for eleven ticks and settles on the twelfth.
        for (int i = 1; i <= 11; ++i) {
            QVERIFY(!s.tick(fitxer));
            // SegueixRotant stands in the marker in place of a time. It matches no file time, so
            // the following tick opens the file again.
            QCOMPARE(s.marca(), Sondeig::SegueixRotant);
            QCOMPARE(s.voltesSenseCanvi(), i);
        }
        QVERIFY(!s.tick(fitxer));
        // The twelfth fruitless tick stores the file's time and resets the count. From here an
        // unchanged file is no longer opened, as the next lines check.
        QCOMPARE(s.marca(), QStringLiteral("t1"));
        QCOMPARE(s.voltesSenseCanvi(), 0);
        const int settled = s.obertures();
        QVERIFY(!s.tick(fitxer));
        QCOMPARE(s.obertures(), settled);

        // A change during the twelfth tick's walk keeps it looking.
        hora = QStringLiteral("t2");
        for (int i = 1; i <= 11; ++i)
            QVERIFY(!s.tick(fitxer));
        // The twelfth tick sees t2 at first and t3 at its last scripted look. Settling on either
        // would risk missing what was written in between, so the marker stays on SegueixRotant and
        // the count goes on to 12.
        horesPerTick = {QStringLiteral("t2"), QStringLiteral("t2"), QStringLiteral("t3")};
        QVERIFY(!s.tick(fitxer));
        QCOMPARE(s.marca(), Sondeig::SegueixRotant);
        QCOMPARE(s.voltesSenseCanvi(), 12);

        // The poll never writes the file.
        const auto contingut = [&] {
            QFile g(fitxer);
            g.open(QIODevice::ReadOnly);
            return g.readAll();
        };
        const QByteArray ara = contingut();
        const QDateTime modificat = QFileInfo(fitxer).lastModified();
        hora = QStringLiteral("t4");
        // Loading again at t4 starts a fresh queue and marker, and the move to t5 then makes the
        // ticks really open the file. Without those openings the comparison below would prove
        // nothing.
        s.crear(fitxer);
        hora = QStringLiteral("t5");
        const int abans = s.obertures();
        for (int i = 0; i < 3; ++i)
            s.tick(fitxer);
        // The count is taken after crear, so the three extra openings belong to the three ticks
        // alone.
        QCOMPARE(s.obertures(), abans + 3);
        QCOMPARE(contingut(), ara);
        QCOMPARE(QFileInfo(fitxer).lastModified(), modificat);

        // Nothing pending when the display loads: the marker stays empty and the file is never opened.
        {
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("Update Rot set Control = 1"));
        }
        s.crear(fitxer);
        QCOMPARE(s.marca(), QString());
        const int buit = s.obertures();
        // The time t5 differs from the empty marker, yet the tick must not open the file: an empty
        // marker means there is nothing to wait for, not that the file is new.
        hora = QStringLiteral("t5");
        QVERIFY(!s.tick(fitxer));
        QCOMPARE(s.obertures(), buit);
    }

    // On a display terminal an exercise accepted on another computer reaches the score screen at
    // the next tick, behind whatever layer is shown.
    void pollingReachesTheScoreScreen()
    {
        // The settings are written before the panel is opened, since it sets up its timer from
        // them as it starts.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"),
                                QStringLiteral("60"));
        recurs(QStringLiteral("Petita"), QStringLiteral("P"), QStringLiteral("Imatge"), imatgePetita);
        QPointer<Panel> p = obrir(0);
        QVERIFY(p);
        // No terminal was written, so the empty setting counts as 1, and the 60 seconds give 60000
        // ms.
        QCOMPARE(p->terminalPanel(), 1);
        QVERIFY(p->timerSondeig().isActive());
        QCOMPARE(p->timerSondeig().interval(), 60000);
        QCOMPARE(p->sondeig().cua().size(), 3);
        QTRY_COMPARE(p->capa(), Capa::Notes);
        QTest::keyClick(p.data(), Qt::Key_P);
        QCOMPARE(p->capa(), Capa::Video);
        QTest::qWait(30);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 12"));
        }
        // The poll is called by hand, as the timer would take a minute to fire.
        p->ACTUALITZARMATRIU();
        // The score screen moves to number 12 although the picture is still in front. The next two
        // lines check that the layer stayed and that the queue went from three to two.
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("LbNom"))->text(), QStringLiteral("12  Gimnasta 12"));
        QCOMPARE(p->capa(), Capa::Video);
        QCOMPARE(p->sondeig().cua().size(), 2);
        {
            store::Database db = store::Database::open(path);
            // Takes back the acceptance in the shared competition file, so that later tests find
            // the rows as initTestCase put them.
            db.execute(QStringLiteral("Update Rot set Control = 0 where Num = 12"));
        }
        p->close();
        QTRY_VERIFY(!p);
        // The apparatus terminal does not poll.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("3"));
        // The panel is not even shown here: role and timer are settled by the time the constructor
        // returns.
        p = new Panel;
        QCOMPARE(p->terminalPanel(), 3);
        QVERIFY(!p->timerSondeig().isActive());
        p->close();
        QTRY_VERIFY(!p);
    }

    // ---- The resource list and dialog ----------------------------------------------------------------

    // Drives the dialog the list opens: fill(d) sets it up and presses OK (or not).
    void dialeg(display::ui::PanelRecurs &llista, int boto, const std::function<void(QDialog *)> &fill)
    {
        bool vist = false;
        // The call that opens the dialog blocks until the dialog closes, so the work is posted
        // beforehand and runs in the dialog's own event loop. The captured locals stay valid
        // because this function is still waiting meanwhile.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<display::ui::PanelRecurs2 *>(QApplication::activeModalWidget());
            QVERIFY(d);
            vist = true;
            fill(d);
            // A dialog left open would keep the blocking call from returning and the test would
            // hang. A check that fails inside fill returns from fill only, so this line is still
            // reached.
            if (d->isVisible())
                d->reject();
        });
        llista.TbGrup_ButtonClick(boto);
        // Without this check a button that opened no dialog would pass unnoticed, together with
        // the checks in fill.
        QVERIFY(vist);
    }

    // An entry reads as two spaces, the key, a tab and the name, for example the key L and the
    // name Logo.
    static QStringList entrades(display::ui::PanelRecurs &l)
    {
        QStringList r;
        for (int i = 0; i < l.llista()->count(); ++i)
            r << l.llista()->item(i)->text();
        return r;
    }

    // The dialog's close button pressed while another computer holds RScreen.mdb's write lock (what
    // was said before forgotten): whether the dialog is still open after it, and how many messages
    // were said.
    QPair<bool, int> tancarAmbRScreenBloquejat(QDialog *d, common::ScopedScriptedDialogs &dialegs)
    {
        // Emptied first, so that the count returned belongs to this one click.
        dialegs->clear();
        // The lock lasts until the function returns. The result is built before that, so it
        // describes the dialog while the file was still locked.
        testsupport::BloqueigEscriptura bloqueig(rscreen);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
        return {d->isVisible(), int(dialegs->messages().size())};
    }

    // A resource added, changed or deleted while another computer holds RScreen.mdb's write lock
    // past the wait: said with the cause, the dialog stays open with what was typed, and neither the
    // file nor the list changes.
    void resourceSaveLockedIsSaid_data()
    {
        QTest::addColumn<int>("boto");  // the list's button: 1 add, 2 change, 3 delete
        QTest::newRow("a new resource") << 1;
        QTest::newRow("a resource changed") << 2;
        QTest::newRow("a resource deleted") << 3;
    }
    void resourceSaveLockedIsSaid()
    {
        QFETCH(int, boto);
        common::ScopedScriptedDialogs dialegs;
        // The row has to be written before the lock is taken, otherwise this write would itself be
        // held up.
        recurs(QStringLiteral("Logo"), QStringLiteral("L"), QStringLiteral("Imatge"), imatgePetita);
        // Locked from before the list opens (its connection and the dialog's take the short wait).
        std::optional<testsupport::BloqueigEscriptura> bloqueig(std::in_place, rscreen);
        display::ui::PanelRecurs llista(nullptr, [] {});
        // Reading works under the write lock, so the list fills as usual and gives the state to
        // compare with at the end.
        const QStringList abans = entrades(llista);
        llista.llista()->setCurrentRow(int(abans.indexOf(QStringLiteral("  L\tLogo"))));
        if (boto == 3) {
            dialegs->answerButton(QMessageBox::Yes);
            llista.TbGrup_ButtonClick(3);
            // Deleting opens no dialog of its own: the two messages are the question, answered
            // Yes, and the failure.
            QCOMPARE(dialegs->messages().size(), 2);
            // Only the beginning is compared, because the cause of the failure follows the fixed
            // text.
            QVERIFY2(dialegs->lastMessage().text.startsWith(common::Missatge(1397, 1)), qPrintable(dialegs->lastMessage().text));
        } else {
            dialeg(llista, boto, [&](QDialog *d) {
                if (boto == 1) {
                    d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->setText(QStringLiteral("Nou"));
                    // The answer for the file dialog is queued before the button that opens it is
                    // pressed, since that press does not return until the dialog is answered.
                    dialegs->answerFile(imatgePetita);
                    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtDir0")), Qt::LeftButton);
                } else {
                    // The box lists the letters from A at index 0, so index 25 is Z.
                    d->findChild<QComboBox *>(QStringLiteral("CbRecurs1"))->setCurrentIndex(25);
                }
                QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
                // An open dialog is how the user keeps what was typed. dialeg() rejects it
                // afterwards.
                QVERIFY(d->isVisible());
                QCOMPARE(dialegs->messages().size(), 1);
                QVERIFY2(dialegs->lastMessage().text.startsWith(common::Missatge(1397, 1)), qPrintable(dialegs->lastMessage().text));
            });
        }
        // The lock is released before the file is read again, so what follows shows the stored
        // rows with no lock in play.
        bloqueig.reset();
        QCOMPARE(entrades(llista), abans);
        store::Database db = store::Database::open(rscreen);
        // One pair of checks serves the three cases: nothing named Nou was added, and Logo is
        // still there under its old key L.
        QVERIFY(!recursPerNom(db, QStringLiteral("Nou")));
        QCOMPARE(recursPerNom(db, QStringLiteral("Logo"))->tecla, QStringLiteral("L"));
    }

    void resourceDialog()
    {
        common::ScopedScriptedDialogs dialegs;
        recurs(QStringLiteral("Logo"), QStringLiteral("L"), QStringLiteral("Imatge"), imatgePetita);
        recurs(QStringLiteral("{torvel} Categoria 1"), QStringLiteral("K"), QStringLiteral("{torvel} Categoria 1"),
               QString());
        // Counts the calls to the refresh function given to the list. The last line of the test
        // depends on it staying 0 until the close button.
        int refrescos = 0;
        display::ui::PanelRecurs llista(nullptr, [&] { ++refrescos; });
        QCOMPARE(llista.windowTitle(), QStringLiteral("Imatges, Vídeo ..."));
        QCOMPARE(entrades(llista), (QStringList{QStringLiteral("  K\t{torvel} Categoria 1"),
                                                 QStringLiteral("  L\tLogo")}));

        // Adding offers the picture and video types and each category without a resource, once.
        dialeg(llista, 1, [&](QDialog *d) {
            auto *tipus = d->findChild<QComboBox *>(QStringLiteral("CbRecurs0"));
            QStringList offered;
            for (int i = 0; i < tipus->count(); ++i)
                offered << tipus->itemText(i);
            // Categoria 1 already has a resource, so only Categoria 2 is offered after the two
            // fixed types.
            QCOMPARE(offered, (QStringList{QStringLiteral("Imatges"), QStringLiteral("Vídeo"),
                                           QStringLiteral("{torvel} Categoria 2")}));
            // The dialog starts on the picture type, where full screen is ticked and can be
            // changed, and the link box is disabled.
            QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("ChComplert"))->isChecked());
            QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("ChComplert"))->isEnabled());
            QVERIFY(!d->findChild<QComboBox *>(QStringLiteral("CbRecurs2"))->isEnabled());
            // A name with an apostrophe; no file yet: OK opens the browse dialog and saves nothing.
            d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->setText(QStringLiteral("L'escut"));
            d->findChild<QComboBox *>(QStringLiteral("CbRecurs1"))->setCurrentIndex(4);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
            QVERIFY(d->isVisible());
            // The last dialog asked for is the file chooser, and no answer was queued for it. The
            // dialog therefore stays open with the name and key already set.
            QCOMPARE(dialegs->asked.last().kind, common::ScriptedDialogBackend::Kind::OpenFile);
            QVERIFY(dialegs->asked.last().filter.contains(QStringLiteral("*.jpg")));
            dialegs->answerFile(imatgePetita);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtDir0")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(entrades(llista).contains(QStringLiteral("  E\tL'escut")));
        // The list remembers the name of the resource just saved.
        QCOMPARE(llista.TbGrupTag, QStringLiteral("L'escut"));
        {
            store::Database db = store::Database::open(rscreen);
            const std::optional<Recurs> r = recursPerNom(db, QStringLiteral("L'escut"));
            QVERIFY(r);
            QCOMPARE(r->recurs, QStringLiteral("Imatge"));
            QCOMPARE(r->tecla, QStringLiteral("E"));
            // The path is stored as it was chosen, and the picture has no link because its link
            // box was disabled.
            QCOMPARE(r->direccio, imatgePetita);
            QVERIFY(r->completa);
            QCOMPARE(r->enllas, QString());
        }

        // A second resource of the same name is refused with the upper-cased name.
        dialeg(llista, 1, [&](QDialog *d) {
            auto *tipus = d->findChild<QComboBox *>(QStringLiteral("CbRecurs0"));
            tipus->setCurrentIndex(1);
            // Qt emits activated when the user picks an entry, not when the index is set by code,
            // so the test emits it to make the dialog follow the change of type.
            emit tipus->activated(1);
            // For a video the two controls change places: full screen is disabled and the link can
            // be chosen.
            QVERIFY(!d->findChild<QCheckBox *>(QStringLiteral("ChComplert"))->isEnabled());
            auto *enllas = d->findChild<QComboBox *>(QStringLiteral("CbRecurs2"));
            QVERIFY(enllas->isEnabled());
            // One entry for no link, eight views and two pictures make 11. View 3 therefore sits
            // at index 3, and the pictures take indexes 9 and 10.
            QCOMPARE(enllas->count(), 1 + 8 + 2);
            QCOMPARE(enllas->itemText(3), QStringLiteral("{torvel} 03.Classificació de Corda"));
            QCOMPARE(enllas->itemText(10), QStringLiteral("L'escut"));
            d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->setText(QStringLiteral("Logo"));
            dialegs->answerFile(video);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtDir0")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
            // The refusal leaves the dialog open, so the name can be corrected without choosing
            // the file again, as the next lines do.
            QVERIFY(d->isVisible());
            QCOMPARE(dialegs->lastMessage().text, QStringLiteral("LOGO ja existeix."));
            QCOMPARE(dialegs->lastMessage().title, QStringLiteral("Control del Nom"));
            // Under another name it is saved with its link.
            d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->setText(QStringLiteral("Film"));
            enllas->setCurrentIndex(10);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        {
            store::Database db = store::Database::open(rscreen);
            const std::optional<Recurs> r = recursPerNom(db, QStringLiteral("Film"));
            QVERIFY(r);
            QCOMPARE(r->recurs, QStringLiteral("Video"));
            QCOMPARE(r->enllas, QStringLiteral("L'escut"));
        }

        // Changing a resource: its name is fixed; a new key rewrites its entry in place.
        const int fila = int(entrades(llista).indexOf(QStringLiteral("  E\tL'escut")));
        llista.llista()->setCurrentRow(fila);
        dialeg(llista, 2, [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Modificar : L'escut"));
            // Name and type are both locked when changing, so only the other fields can differ
            // afterwards.
            QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->isEnabled());
            QVERIFY(!d->findChild<QComboBox *>(QStringLiteral("CbRecurs0"))->isEnabled());
            QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("CbRecurs1"))->currentText(), QStringLiteral("E"));
            d->findChild<QComboBox *>(QStringLiteral("CbRecurs1"))->setCurrentIndex(25);
            d->findChild<QCheckBox *>(QStringLiteral("ChComplert"))->setChecked(false);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtTancar")), Qt::LeftButton);
        });
        // The entry keeps its row although its key went from E to Z: the list is not sorted again
        // after a change.
        QCOMPARE(llista.llista()->item(fila)->text(), QStringLiteral("  Z\tL'escut"));
        {
            store::Database db = store::Database::open(rscreen);
            const std::optional<Recurs> r = recursPerNom(db, QStringLiteral("L'escut"));
            QCOMPARE(r->tecla, QStringLiteral("Z"));
            QVERIFY(!r->completa);
        }

        // Deleting asks first; No keeps it; Yes deletes and selects the entry before.
        const int n = llista.llista()->count();
        llista.llista()->setCurrentRow(fila);
        // The first round answers No and must leave the count as it was. The second answers Yes
        // with the same row still selected.
        dialegs->answerButton(QMessageBox::No);
        llista.TbGrup_ButtonClick(3);
        QCOMPARE(llista.llista()->count(), n);
        QCOMPARE(dialegs->lastMessage().text, QStringLiteral("Segur que vols esborrar L'ESCUT?"));
        // No is the default button, so pressing Enter without reading does not delete.
        QCOMPARE(dialegs->lastMessage().defaultButton, QMessageBox::No);
        dialegs->answerButton(QMessageBox::Yes);
        llista.TbGrup_ButtonClick(3);
        QCOMPARE(llista.llista()->count(), n - 1);
        QCOMPARE(llista.llista()->currentRow(), fila - 1);
        {
            store::Database db = store::Database::open(rscreen);
            QVERIFY(!existeixRecurs(db, QStringLiteral("L'escut")));
        }
        // The close button refreshes the competition window's resource box.
        llista.TbGrup_ButtonClick(5);
        // A count of exactly 1 also shows that adding, changing and deleting did not call the
        // refresh themselves.
        QCOMPARE(refrescos, 1);
    }


    // Another computer holds RScreen.mdb's write lock past the store's wait: adding, changing or
    // deleting a resource is said, the dialog stays open with what was typed, and the list shows
    // what the file holds (tester's probe).
    void lockedResourceWritesAreSaid()
    {
        common::ScopedScriptedDialogs dialegs;
        recurs(QStringLiteral("Logo"), QStringLiteral("L"), QStringLiteral("Imatge"), imatgePetita);
        // Made without a refresh function, which the constructor allows.
        display::ui::PanelRecurs llista(nullptr);
        const QStringList abans = entrades(llista);
        // Adding.
        bool obertDespres = false;
        int dits = 0;
        dialeg(llista, 1, [&](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("TxRecurs0"))->setText(QStringLiteral("Escut"));
            dialegs->answerFile(imatgePetita);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtDir0")), Qt::LeftButton);
            // The name and file are filled in before the lock is taken, so the lock meets the save
            // alone. The outcome is carried out of the lambda to be judged with the list in a
            // single check.
            std::tie(obertDespres, dits) = tancarAmbRScreenBloquejat(d, dialegs);
        });
        {
            store::Database db = store::Database::open(rscreen);
            QVERIFY(!existeixRecurs(db, QStringLiteral("Escut")));
        }
        const QStringList despres = entrades(llista);
        // The three conditions are checked together and their values go into the message, so one
        // failure shows the whole situation.
        QVERIFY2(dits > 0 && obertDespres && despres == abans,
                 qPrintable(QStringLiteral("add: said %1, dialog open %2, list [%3]")
                                .arg(dits).arg(obertDespres).arg(despres.join(QStringLiteral(" | ")))));
    }

    void lockedResourceChangeAndDeleteAreSaid()
    {
        common::ScopedScriptedDialogs dialegs;
        recurs(QStringLiteral("Logo"), QStringLiteral("L"), QStringLiteral("Imatge"), imatgePetita);
        display::ui::PanelRecurs llista(nullptr);
        llista.llista()->setCurrentRow(0);
        bool obertDespres = false;
        int dits = 0;
        dialeg(llista, 2, [&](QDialog *d) {
            // Index 25 is the letter Z, a real change from L, so there is something to write when
            // the lock is met.
            d->findChild<QComboBox *>(QStringLiteral("CbRecurs1"))->setCurrentIndex(25);
            std::tie(obertDespres, dits) = tancarAmbRScreenBloquejat(d, dialegs);
        });
        {
            store::Database db = store::Database::open(rscreen);
            QCOMPARE(recursPerNom(db, QStringLiteral("Logo"))->tecla, QStringLiteral("L"));
        }
        // Read before the delete step, so that the entry shown after the failed change is judged
        // by itself.
        const QString entradaCanvi = llista.llista()->item(0)->text();
        // Deleting.
        dialegs->clear();
        dialegs->answerButton(QMessageBox::Yes);
        int ditsEsborrar = 0;
        {
            // The lock sits in a block of its own and is gone before the file is opened for the
            // check that follows.
            testsupport::BloqueigEscriptura bloqueig(rscreen);
            llista.TbGrup_ButtonClick(3);
            // The question also counts as a message. With the question and one failure the size is
            // 2, which leaves 1.
            ditsEsborrar = int(dialegs->messages().size()) - 1;  // less the question
        }
        {
            store::Database db = store::Database::open(rscreen);
            QVERIFY(existeixRecurs(db, QStringLiteral("Logo")));
        }
        QVERIFY2(dits > 0 && obertDespres && entradaCanvi == QStringLiteral("  L\tLogo") && ditsEsborrar > 0
                     && llista.llista()->count() == 1,
                 qPrintable(QStringLiteral("change: said %1, dialog open %2, entry %3; delete: said %4, listed %5")
                                .arg(dits).arg(obertDespres).arg(entradaCanvi).arg(ditsEsborrar)
                                .arg(llista.llista()->count())));
    }

    // ---- Key help --------------------------------------------------------------------------------

    void helpLines_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QString>("titol");
        QTest::addColumn<QString>("subtitol");
        QTest::addColumn<QString>("l14");
        QTest::addColumn<QString>("l17");
        QTest::addColumn<QString>("l18");
        QTest::newRow("ca score") << 1 << true << "FUNCIONS DEL TECLAT" << "Notes de les jutgesses :"
                                  << "- : Gimnasta Anterior" << "1...9 : Dorsal Gimnasta"
                                  << "Intro : Buscar Dorsal Gimnasta";
        QTest::newRow("es score") << 2 << true << "FUNCIONES DEL TECLADO" << "Notas de las juezas :"
                                  << "- : Gimnasta Anterior" << "1...9 : Dorsal Gimnasta"
                                  << "Intro : Buscar Dorsal Gimnasta";
        QTest::newRow("en score") << 3 << true << "FUNCTIONS OF THE KEYBOARD" << "Judges' qualifications :"
                                  << "- : Previous Gymnast" << "1...9 : Gymnast Number"
                                  << "Intro : Gymnast Number Search";
        QTest::newRow("pt score") << 4 << true << "FUNÇÕES DO TECLADO" << "Notas das juízas :"
                                  << "- : Ginasta Anterior" << "1...9 : Dorsal Ginasta"
                                  << "Intro : Buscar Dorsal Ginasta";
        QTest::newRow("ca rankings") << 1 << false << "FUNCIONS DEL TECLAT" << "Classificacions :"
                                     << "Inici : Primera Categoria" << "Av Pàg : Avançar Pàgina"
                                     << ">< : Mostrar Categoria";
        QTest::newRow("en rankings") << 3 << false << "FUNCTIONS OF THE KEYBOARD" << "Classifications :"
                                     << "Home : First Category" << "Av Pàg : Next Page" << ">< : Show Category";
    }

    void helpLines()
    {
        QFETCH(int, idioma);
        QFETCH(bool, notes);
        const TextosAjuda t = textosAjuda(idioma, notes);
        QTEST(t.titol, "titol");
        QTEST(t.subtitol, "subtitol");
        QTEST(t.linies[14], "l14");
        QTEST(t.linies[17], "l17");
        QTEST(t.linies[18], "l18");
        // There are 25 lines in either form. Lines without text stay in the list as empty strings,
        // so a line keeps its index.
        QCOMPARE(t.linies.size(), 25);
        QCOMPARE(t.linies[23], QString());
        QCOMPARE(t.linies[20].isEmpty(), notes);
        // This line reads the same in the four languages.
        QCOMPARE(t.linies[24], QStringLiteral("Control + T : Training Time"));
        QVERIFY(t.linies[5].startsWith(QStringLiteral("F5 : ")));
        // Texts shared with menus carry an & for the shortcut letter, which has to be removed
        // before they are shown as help.
        QVERIFY(!t.linies[5].contains(QLatin1Char('&')));
        QVERIFY(!t.linies[12].contains(QLatin1Char('&')));
        for (int i = 0; i < 25; ++i)
            if (i != 23 && !(notes && (i == 20 || i == 21)))
                QVERIFY2(!t.linies[i].isEmpty(), qPrintable(QString::number(i)));
    }

    // F1 on the display opens the help over the screen in use; Space closes it, Esc does not.
    void helpWindow()
    {
        QPointer<Panel> p = obrir(0);
        QVERIFY(p);
        QTRY_COMPARE(p->capa(), Capa::Notes);
        bool vist = false;
        // F1 opens a modal window and its key click returns only when that window closes, so the
        // checks are posted first and run while the help is open.
        QTimer::singleShot(0, this, [&] {
            auto *a = qobject_cast<display::ui::AjudaPanel *>(QApplication::activeModalWidget());
            QVERIFY(a);
            vist = true;
            QCOMPARE(a->titol(1), QStringLiteral("Notes de les jutgesses :"));
            QCOMPARE(a->linia(15), QStringLiteral("+ : Següent Gimnasta"));
            QVERIFY(!a->liniaVisible(20));
            QVERIFY(a->liniaVisible(24));
            QVERIFY(a->geometry().intersects(p->geometry()));
            // The help has to fit in the 1280 by 720 of the panel it is opened over.
            QVERIFY(a->width() <= 1280 && a->height() <= 720);
            QTest::keyClick(a, Qt::Key_Escape);
            QVERIFY(a->isVisible());
            // This key lets the blocked F1 click return, so it has to be the last step here.
            QTest::keyClick(a, Qt::Key_Space);
        });
        QTest::keyClick(p.data(), Qt::Key_F1);
        QVERIFY(vist);
        QVERIFY(!QApplication::activeModalWidget());
        // Opening and closing the help leaves the layer beneath unchanged.
        QCOMPARE(p->capa(), Capa::Notes);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
TORVEL_TEST_CLASS(TstMedia)
#include "tst_media.moc"
