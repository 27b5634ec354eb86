// The display's clocks and the checks around them: the Go/Stop cycle of the clock toolbar, the Go,
// exercise and countdown clocks' digits and colours, pause and resume, the countdown layout read
// from the resources file, and the monitor check over several screen layouts.
#include <QFile>
#include <QtTest>

#include "common/paths.h"
#include "display/dissenycrono.h"
#include "display/monitors.h"
#include "display/rellotges.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace display;

Q_DECLARE_METATYPE(display::Banda)

namespace {

QString accioText(AccioRellotge a)
{
    switch (a) {
    case AccioRellotge::Cap: return QStringLiteral("-");
    case AccioRellotge::IniciarGo: return QStringLiteral("go");
    case AccioRellotge::IniciarExercici: return QStringLiteral("exercise");
    case AccioRellotge::Aturar: return QStringLiteral("stop");
    }
    return QString();
}

// One row of the countdown layout table.
void filaCrono(store::Database &db, const QVariant &objecte, const QVariantList &v)
{
    // Left, Top, Tamany, Llarg, Bold, Italic, Under, Font, Visible, CFons, CFont
    QVariantList params{QStringLiteral("(Torvel)"), objecte};
    params << v;
    db.execute(QStringLiteral("Insert into Crono (NomRecurs, NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, "
                              "Under, Font, Visible, CFons, CFont) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               params);
}

QVariantList fila(int left, int top, int mida, const QVariant &llarg, bool visible, const QVariant &cfons,
                  const QVariant &cfont)
{
    return {left, top, mida, llarg, -1, 0, 0, QStringLiteral("Arial"), visible ? -1 : 0, cfons, cfont};
}

}  // namespace

class TstRellotges : public QObject {
    Q_OBJECT

private slots:
    // The cycle button (entry 0) and its drop-down (entries 1-5), by the caption shown and whether a
    // cycle is under way for another bib: the word sent, the next caption, the clock action. The
    // button does nothing while the countdown runs, the final mark is shown or the desk is not ready;
    // the menu is not held back by the countdown.
    void goStopTable_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("acts");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<bool>("takes");

        QTest::newRow("click Stop") << "Stop" << false << 0 << "" << true << "Stop" << "Go" << "-" << true;
        QTest::newRow("click Stop, no Go clock") << "Stop" << false << 0 << "nogo" << true << "Stop" << "Go exercise" << "-" << true;
        QTest::newRow("click Go") << "Go" << false << 0 << "" << true << "Go" << "Go exercise" << "go" << true;
        QTest::newRow("click Go exercise") << "Go exercise" << false << 0 << "" << true << "GoExercici" << "End exercise" << "exercise" << true;
        QTest::newRow("click End exercise") << "End exercise" << false << 0 << "" << true << "" << "Stop" << "stop" << true;
        QTest::newRow("click busy Stop") << "Stop" << true << 0 << "" << true << "Stop" << "Go" << "-" << true;
        QTest::newRow("click busy Go") << "Go" << true << 0 << "" << false << "" << "" << "-" << false;
        QTest::newRow("click busy End") << "End exercise" << true << 0 << "" << false << "" << "" << "-" << false;
        QTest::newRow("click final mark shown") << "Go exercise" << false << 0 << "mark" << false << "" << "" << "-" << false;
        QTest::newRow("click countdown") << "Stop" << false << 0 << "countdown" << false << "" << "" << "-" << false;
        QTest::newRow("click desk not ready") << "Go" << false << 0 << "desk" << false << "" << "" << "-" << false;
        QTest::newRow("menu Stop") << "End exercise" << false << 1 << "" << true << "Stop" << "Go" << "-" << true;
        QTest::newRow("menu Stop, no Go clock") << "Go" << false << 1 << "nogo" << true << "Stop" << "Go" << "-" << true;
        QTest::newRow("menu Go") << "Stop" << false << 2 << "" << true << "Go" << "Go exercise" << "go" << true;
        QTest::newRow("menu Go exercise") << "Stop" << false << 3 << "" << true << "GoExercici" << "End exercise" << "exercise" << true;
        QTest::newRow("menu End exercise") << "Go" << false << 4 << "" << true << "" << "Stop" << "stop" << true;
        QTest::newRow("menu Reset") << "Go exercise" << false << 5 << "" << true << "Black" << "Stop" << "stop" << false;
        QTest::newRow("menu busy Stop") << "Go" << true << 1 << "" << true << "Stop" << "Go" << "-" << true;
        QTest::newRow("menu busy Go") << "Stop" << true << 2 << "" << false << "" << "" << "-" << false;
        QTest::newRow("menu busy Go exercise") << "Stop" << true << 3 << "" << false << "" << "" << "-" << false;
        QTest::newRow("menu busy End exercise") << "Stop" << true << 4 << "" << false << "" << "" << "-" << false;
        QTest::newRow("menu busy Reset") << "Go" << true << 5 << "" << true << "Black" << "Stop" << "stop" << false;
        QTest::newRow("menu during countdown") << "Stop" << false << 2 << "countdown" << true << "Go" << "Go exercise" << "go" << true;
        QTest::newRow("menu final mark shown") << "Stop" << false << 1 << "mark" << false << "" << "" << "-" << false;
        QTest::newRow("menu desk not ready") << "Stop" << false << 5 << "desk" << false << "" << "" << "-" << false;
    }

    void goStopTable()
    {
        QFETCH(QString, caption);
        QFETCH(bool, busy);
        QFETCH(int, entry);
        QFETCH(QString, blocker);
        QFETCH(bool, acts);
        QFETCH(QString, word);
        QFETCH(QString, next);
        QFETCH(QString, clock);
        QFETCH(bool, takes);

        EstatGoStop e;
        e.etapa = etapaDeCaptio(caption);
        e.ocupat = busy;
        e.timeGoVisible = blocker != QLatin1String("nogo");
        e.notesSenseNota = blocker != QLatin1String("mark");
        e.compteEnrere = blocker == QLatin1String("countdown");
        e.preparat = blocker != QLatin1String("desk");
        const TransicioGo t = entry == 0 ? clicGoStop(e) : menuGoStop(entry, e);
        QCOMPARE(t.actua, acts);
        if (!acts)
            return;
        QCOMPARE(t.paraula, word);
        QCOMPARE(captioEtapa(t.nova), next);
        QCOMPARE(accioText(t.rellotge), clock);
        QCOMPARE(t.prendreGimnasta, takes);
        QCOMPARE(t.buidarSequencia, entry == 5);
        // Only the button's own "Go" step gives the Go clock the layout's colour first.
        QCOMPARE(t.recolorarGo, entry == 0 && caption == QLatin1String("Go"));
    }

    // Any caption the button does not know reads as "End exercise".
    void captions()
    {
        for (Etapa e : {Etapa::Stop, Etapa::Go, Etapa::GoExercici, Etapa::FiExercici})
            QCOMPARE(etapaDeCaptio(captioEtapa(e)), e);
        QCOMPARE(etapaDeCaptio(QStringLiteral("Reset")), Etapa::FiExercici);
    }

    // The Go clock with a limit of 30: the tens cell stays untouched below 10, the colour follows the
    // share used, and at the limit it stops showing the limit (a late tick too). Limits of a minute
    // and more count the whole seconds; a limit of 0 or no number counts as 30.
    void goClock_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("tens");
        QTest::addColumn<QString>("units");
        QTest::addColumn<display::Banda>("band");
        QTest::addColumn<bool>("stops");

        QTest::newRow("0") << 0 << 30 << "" << "0" << Banda::Base << false;
        QTest::newRow("9") << 9 << 30 << "" << "9" << Banda::Base << false;
        QTest::newRow("19") << 19 << 30 << "1" << "9" << Banda::Base << false;
        QTest::newRow("20") << 20 << 30 << "2" << "0" << Banda::Groc << false;
        QTest::newRow("24") << 24 << 30 << "2" << "4" << Banda::Groc << false;
        QTest::newRow("25") << 25 << 30 << "2" << "5" << Banda::Taronja << false;
        QTest::newRow("29") << 29 << 30 << "2" << "9" << Banda::Taronja << false;
        QTest::newRow("30") << 30 << 30 << "3" << "0" << Banda::Vermell << true;
        QTest::newRow("31 late tick") << 31 << 30 << "3" << "0" << Banda::Vermell << true;
        QTest::newRow("70 of 90") << 70 << 90 << "7" << "0" << Banda::Groc << false;
        QTest::newRow("75 of 75") << 75 << 75 << "7" << "5" << Banda::Vermell << true;
        QTest::newRow("20 of limit 0") << 20 << 0 << "2" << "0" << Banda::Groc << false;
    }

    void goClock()
    {
        QFETCH(int, seconds);
        QFETCH(int, limit);
        QFETCH(QString, tens);
        QFETCH(QString, units);
        QFETCH(display::Banda, band);
        QFETCH(bool, stops);
        const CaraGo c = caraGo(seconds, limit);
        QCOMPARE(c.posarDesenes, !tens.isEmpty());
        if (c.posarDesenes)
            QCOMPARE(c.desenes, tens);
        QCOMPARE(c.unitats, units);
        QCOMPARE(c.banda, band);
        QCOMPARE(c.aturar, stops);
    }

    // The exercise clock's cells, and its count over a monotonic clock: started, paused at 0:40,
    // resumed a minute later, it shows 0:50 ten seconds after; a new start counts from zero. Whole
    // seconds round a half to the even neighbour.
    void exerciseClock()
    {
        auto cells = [](qint64 s) {
            const CaraExercici c = caraExercici(s);
            return c.minuts + QLatin1Char(':') + c.desenes + c.unitats;
        };
        QCOMPARE(cells(0), QStringLiteral("0:00"));
        QCOMPARE(cells(75), QStringLiteral("1:15"));
        QCOMPARE(cells(600), QStringLiteral("10:00"));

        const qint64 t = 86'390'000;   // ten seconds before midnight: a monotonic count does not care
        Cronometre c;
        c.iniciar(t);
        QVERIFY(c.actiu());
        QCOMPARE(c.segons(t + 40'000), 40);
        c.commutar(t + 40'000, false);
        QVERIFY(!c.actiu());
        c.commutar(t + 100'000, true);
        QVERIFY(c.actiu());
        QCOMPARE(c.segons(t + 110'000), 50);
        QCOMPARE(cells(c.segons(t + 110'000)), QStringLiteral("0:50"));
        c.aturar();
        QVERIFY(!c.actiu());
        c.iniciar(t + 200'000, false);
        QVERIFY(!c.actiu());
        QCOMPARE(c.segons(t + 201'000), 1);

        QCOMPARE(segonsSencers(1499), 1);
        QCOMPARE(segonsSencers(2500), 2);
        QCOMPARE(segonsSencers(3500), 4);
        QCOMPARE(segonsSencers(3501), 4);
    }

    // The countdown of 30 runs down to 0 and starts over; one digit stands alone; the colour
    // follows the share left. A countdown of 5 turns yellow at 1. A length of 0 counts as 30.
    void countdown()
    {
        int v = 30;
        QStringList seen;
        for (int i = 0; i < 32; ++i) {
            v = seguentCompte(v, 30);
            const CaraCrono c = caraCrono(v, 30);
            QString band = QStringLiteral("B");
            if (c.banda == Banda::Groc)
                band = QStringLiteral("Y");
            else if (c.banda == Banda::Taronja)
                band = QStringLiteral("O");
            else if (c.banda == Banda::Vermell)
                band = QStringLiteral("R");
            seen << (c.unDigit ? QStringLiteral("_") + c.segon : c.primer + c.segon) + band;
        }
        QCOMPARE(seen.join(QLatin1Char(' ')),
                 QStringLiteral("29B 28B 27B 26B 25B 24B 23B 22B 21B 20B 19B 18B 17B 16B 15B 14B 13B 12B 11B "
                                "10Y _9Y _8Y _7Y _6Y _5O _4O _3O _2O _1O _0R 30B 29B"));
        QCOMPARE(bandaCrono(4, 5), Banda::Base);
        QCOMPARE(bandaCrono(3, 5), Banda::Base);
        QCOMPARE(bandaCrono(2, 5), Banda::Base);
        QCOMPARE(bandaCrono(1, 5), Banda::Groc);
        QCOMPARE(bandaCrono(0, 5), Banda::Vermell);
        QCOMPARE(seguentCompte(0, 0), 30);
        QCOMPARE(bandaCrono(11, 0), Banda::Base);
        QCOMPARE(colorBanda(Banda::Base, 0x123456), 0x123456);
        QCOMPARE(colorBanda(Banda::Taronja, 0), 0x0080FF);
    }

    // The monitor check over screen layouts given in window-system coordinates (the primary screen
    // need not stand at the origin): one screen, a secondary right, left and above, and a system
    // that cannot tell monitors apart.
    void monitorCheck_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("right");

        QTest::newRow("one screen") << QList<QRect>{{0, 0, 1280, 1024}} << 0 << 1 << true;
        QTest::newRow("secondary right")
            << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}} << 0 << 2 << true;
        QTest::newRow("secondary left") << QList<QRect>{{1024, 0, 1280, 1024}, {0, 0, 1024, 768}} << 0 << 2 << false;
        QTest::newRow("secondary above") << QList<QRect>{{0, 768, 1280, 1024}, {0, 0, 1024, 768}} << 0 << 2 << true;
        QTest::newRow("secondary right, listed first")
            << QList<QRect>{{1280, 0, 1280, 720}, {0, 0, 1280, 720}} << 1 << 2 << true;
    }

    void monitorCheck()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(int, primary);
        QFETCH(int, count);
        QFETCH(bool, right);
        const clsMonitors m(sondaDePantalles(screens, primary));
        const VeredicteMonitors v = veredicteMonitors(m);
        QCOMPARE(v.nombre, count);
        QCOMPARE(v.diversos, count > 1);
        if (count > 1)
            QCOMPARE(v.dreta, right);
    }

    // The same monitor met in many cells is counted once; a system that cannot tell monitors apart
    // gives one monitor under "-1".
    void monitorProbing()
    {
        const clsMonitors gran(sondaDePantalles({{0, 0, 3840, 2160}}, 0));
        QCOMPARE(gran.monitors.size(), 1);
        QCOMPARE(gran.monitors[0].first, QStringLiteral("1"));
        QCOMPARE(gran.monitors[0].second, 3840);

        SondaMonitors cega = sondaDePantalles({{0, 0, 1280, 720}, {1280, 0, 1280, 720}}, 0);
        cega.monitorDe = [](int, int) -> qint64 { return -1; };
        cega.vora = [](qint64, int &) { return false; };
        const clsMonitors m(cega);
        QCOMPARE(m.monitors.size(), 1);
        QCOMPARE(m.monitors[0].first, QStringLiteral("-1"));
        QVERIFY(!veredicteMonitors(m).diversos);
    }

    // The countdown layout: the keyed rows wherever they stand, the free text only from the fourth
    // row (a null name hides it, an empty one shows an empty text), "Linia" with Llarg 0 spans the
    // score layer, and an empty colour on "Crono" ends the pass.
    void countdownLayout()
    {
        testsupport::TestEnv env;
        const QString rscreen = env.path(QStringLiteral("RScreen-crono.mdb"));
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("RScreen.mdb")), rscreen));
        store::Database db = store::Database::open(rscreen);
        db.execute(QStringLiteral("Delete from Crono"));
        filaCrono(db, QStringLiteral("Linia"), fila(300, 5000, 0, 0, true, 255, 65535));
        filaCrono(db, QStringLiteral("Crono"), fila(6000, 2400, 150, QVariant(), true, 0, 16777215));
        filaCrono(db, QStringLiteral("Aparell"), fila(900, 900, 2700, 2000, false, 0, 0));
        filaCrono(db, QVariant(), fila(600, 9000, 20, QVariant(), true, 0, 65535));
        filaCrono(db, QStringLiteral("Sobrant"), fila(600, 9000, 20, QVariant(), true, 0, 65535));
        filaCrono(db, QStringLiteral("(Altre)"), fila(600, 9000, 20, QVariant(), true, 0, 65535));
        db.execute(QStringLiteral("Update Crono set NomRecurs = 'Altre' where NomObjecte = '(Altre)'"));
        DissenyCrono d = llegirDissenyCrono(db);
        QVERIFY(d.teFiles && !d.aturat);
        QVERIFY(d.linia && d.linia->llargBuit);
        QCOMPARE(d.linia->top, 5000);
        QCOMPARE(d.linia->cfons, 255);
        QVERIFY(d.digits);
        QCOMPARE(d.digits->tamany, 150);
        QCOMPARE(d.digits->cfont, 16777215);
        QVERIFY(d.aparell && !d.aparell->visible);
        QCOMPARE(d.aparell->llarg, 2000);
        QVERIFY(d.teText && d.textNul);

        // An empty text on the fourth row is shown empty; a text at the fifth row is not taken.
        db.execute(QStringLiteral("Update Crono set NomObjecte = '' where NomObjecte is null"));
        d = llegirDissenyCrono(db);
        QVERIFY(d.teText && !d.textNul);
        QCOMPARE(d.text, QString());
        QCOMPARE(d.estilText.top, 9000);

        db.execute(QStringLiteral("Update Crono set NomObjecte = 'Linia' where NomObjecte = ''"));
        d = llegirDissenyCrono(db);
        QVERIFY(!d.teText);

        // The digits' colour missing: the line stays applied, nothing after it is read.
        db.execute(QStringLiteral("Update Crono set CFont = null where NomObjecte = 'Crono'"));
        d = llegirDissenyCrono(db);
        QVERIFY(d.aturat);
        QVERIFY(d.linia);
        QVERIFY(!d.digits && !d.aparell);
    }
};

TORVEL_TEST_CLASS(TstRellotges)
#include "tst_rellotges.moc"
