// The clocks of the network work at the edges of what a file can hold: the roster of connected
// computers (a file any computer on the share can write) with damaged or hostile rows, two
// processes noting under one computer name and login, and a phones' route whose doubt holds any
// value. These run under the sanitizers too: no value read from a file may overflow the arithmetic.
#include <QtTest>
#include <limits>

#include "network/notesmobil.h"
#include "network/usuaris.h"
#include "scoring/jutges.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

constexpr qint64 Minim = std::numeric_limits<qint64>::min();
constexpr qint64 Maxim = std::numeric_limits<qint64>::max();

}  // namespace

class TstRellotgesXarxa : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    QString fitxerNou(const char *nom)
    {
        const QString f = env->path(QStringLiteral("%1%2.mdb").arg(QLatin1String(nom)).arg(++fitxers));
        QFile::remove(network::fitxerUsuaris(f));
        return f;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    // A roster holding a row another program wrote: a time that cannot be read, one at the edge of
    // year 9999, no time or a number, or a monotonic clock at the integer limits (or a real too
    // large for one) under the process of the computer that notes next. Computer A noted first;
    // C, its clock two days ahead, and B note after the row is there. The roster keeps its identity
    // and its time (C and B join at A's time, never at C's clock), nobody is dropped, a row whose
    // time is no roster time goes, and every note leaves a readable time in its own row.
    void rosterAmbFilesDolentes_data()
    {
        QTest::addColumn<QString>("vist");       // the row's time, as SQL
        QTest::addColumn<QString>("monotonic");  // its monotonic clock, as SQL
        QTest::addColumn<bool>("horaDolenta");   // the time is none of the roster's: the row goes
        QTest::newRow("an unreadable time") << "'9999-99-99T99:99:99Z'" << "0" << true;
        QTest::newRow("a time at the end of year 9999") << "'9999-12-31T23:59:59.999Z'" << "0" << true;
        QTest::newRow("a time at the end of the roster's years") << "'8999-12-31T23:59:59.999Z'" << "0" << true;
        QTest::newRow("a time a week ahead") << "'2030-03-24T17:46:40Z'" << "0" << true;
        QTest::newRow("a time before 1970") << "'1900-01-01T00:00:00Z'" << "0" << true;
        QTest::newRow("a number for a time") << "5" << "0" << true;
        QTest::newRow("no time") << "null" << "0" << true;
        QTest::newRow("a monotonic clock at the lowest integer") << "A" << "-9223372036854775808" << false;
        QTest::newRow("a monotonic clock at the highest integer") << "A" << "9223372036854775807" << false;
        QTest::newRow("a monotonic clock as a huge real") << "A" << "1e400" << false;
    }
    void rosterAmbFilesDolentes()
    {
        QFETCH(QString, vist);
        QFETCH(QString, monotonic);
        QFETCH(bool, horaDolenta);
        const QString fitxer = fitxerNou("roster");
        const QDateTime ara = QDateTime::fromMSecsSinceEpoch(1'900'000'000'000, Qt::UTC);
        network::HoraRoster a;
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("A"), QStringLiteral("a"), {ara, 0, QStringLiteral("pa")}, &a));
        QVERIFY(a.valida());
        {
            store::Database r = store::Database::open(network::fitxerUsuaris(fitxer));
            // The row under computer B's name and its process, as its own notes would be read.
            r.execute(QStringLiteral("Insert into Usuaris (Ordinador, Login, Vist, Roster, Proces, Monotonic) values "
                                     "('B', 'b', %1, 'un altre', 'pb', %2)")
                          .arg(vist == QLatin1String("A") ? QStringLiteral("'") + a.hora.toString(Qt::ISODateWithMs) + QLatin1Char('\'') : vist,
                               monotonic));
        }
        // C, its clock two days ahead, notes three times, 5 s apart on its monotonic clock.
        QList<network::HoraRoster> c(3);
        for (int n = 0; n < 3; ++n) {
            QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("C"), QStringLiteral("c"),
                                              {ara.addDays(2), 5000 * n, QStringLiteral("pc")}, &c[n]));
            store::Database r = store::Database::open(network::fitxerUsuaris(fitxer));
            QCOMPARE(r.scalar(QStringLiteral("Select Vist from Usuaris where Ordinador = 'C'")).toString(),
                     c[n].hora.toString(Qt::ISODateWithMs));
        }
        QCOMPARE(c[0].roster, a.roster);
        QCOMPARE(c[2].roster, a.roster);
        QCOMPARE(a.hora.msecsTo(c[0].hora), 0);
        QCOMPARE(a.hora.msecsTo(c[2].hora), 10000);
        // B's process notes, then its monotonic clock is at one integer limit, then at the other:
        // the time moves on an hour at the most.
        network::HoraRoster b1, b2;
        for (const qint64 m : {qint64(1000), Minim})
            QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("B"), QStringLiteral("b"), {ara, m, QStringLiteral("pb")}, &b1));
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("B"), QStringLiteral("b"), {ara, Maxim, QStringLiteral("pb")}, &b2));
        QCOMPARE(b1.roster, a.roster);
        QCOMPARE(c[2].hora.msecsTo(b1.hora), 0);
        QCOMPARE(b1.hora.msecsTo(b2.hora), network::PasMaximRosterMs);
        QStringList vistos;
        for (const network::UsuariConnectat &u : network::llegirUsuaris(fitxer, 2 * 3600, nullptr, ara))
            vistos << u.ordinador + (u.connectat ? QStringLiteral(" on") : QStringLiteral(" off"));
        // A row that goes takes its place in the order of arrival with it.
        const QStringList esperats = horaDolenta ? QStringList{QStringLiteral("A on"), QStringLiteral("C on"), QStringLiteral("B on")}
                                                 : QStringList{QStringLiteral("A on"), QStringLiteral("B on"), QStringLiteral("C on")};
        QCOMPARE(vistos, esperats);
        store::Database r = store::Database::open(network::fitxerUsuaris(fitxer));
        QCOMPARE(r.scalar(QStringLiteral("Select count(*) from Usuaris where Vist is null or Vist = '' or Vist like '9999%' or "
                                         "Vist like '1900%' or Vist like '8999%' or Vist like '2030-03-24%' or typeof(Vist) <> 'text'"))
                     .toInt(),
                 0);
    }

    // A roster whose key index is damaged (another computer stopped halfway through a write on the
    // share): the index of the computers' rows or of the processes' lost the entry of computer A's
    // row, or A's entry leads to B's row and B's to A's. A's next note never gives A a second row,
    // never moves B's time nor takes the row of B's process: the roster is whole after it (a
    // damaged roster is rewritten), and B's rows, where they are, hold what B wrote.
    void rosterAmbIndexMalmes_data()
    {
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("columna");  // the key column that tells A from B
        QTest::addColumn<bool>("creuat");      // the entries lead to each other's rows; else A's is lost
        QTest::newRow("computers, an entry lost") << "Usuaris" << "Ordinador" << false;
        QTest::newRow("computers, an entry leading to another row") << "Usuaris" << "Ordinador" << true;
        QTest::newRow("processes, an entry lost") << "Processos" << "Proces" << false;
        QTest::newRow("processes, an entry leading to another row") << "Processos" << "Proces" << true;
    }
    void rosterAmbIndexMalmes()
    {
        QFETCH(QString, taula);
        QFETCH(QString, columna);
        QFETCH(bool, creuat);
        const QString fitxer = fitxerNou("indexroster");
        const QString roster = network::fitxerUsuaris(fitxer);
        const QDateTime ara = QDateTime::fromMSecsSinceEpoch(1'900'000'000'000, Qt::UTC);
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("A"), QStringLiteral("a"), {ara, 0, QStringLiteral("pa")}));
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("B"), QStringLiteral("b"), {ara.addSecs(1), 3000, QStringLiteral("pb")}));
        const auto filaDe = [&](const char *a, const char *pa) {
            store::Database r = store::Database::open(roster);
            return r.scalar(QStringLiteral("Select rowid from %1 where %2 = ?").arg(taula, columna),
                            {QLatin1String(taula == QLatin1String("Usuaris") ? a : pa)})
                .toLongLong();
        };
        const qint64 filaA = filaDe("A", "pa"), filaB = filaDe("B", "pb");
        const QString index = QStringLiteral("sqlite_autoindex_%1_1").arg(taula);
        if (creuat)
            testsupport::creuarEntradesIndex(roster, index, filaA, filaB);
        else
            testsupport::treureEntradesIndex(roster, index, QStringLiteral("rowid = %1").arg(filaA));
        QVariantList deB;
        {
            store::Database r = store::Database::open(roster);
            deB = r.rows(QStringLiteral("Select u.Vist, u.Roster, p.Vist, p.Roster from Usuaris u, Processos p where u.Ordinador = 'B' "
                                        "and p.Proces = 'pb'"))
                      .value(0);
        }
        QCOMPARE(deB.size(), 4);
        network::HoraRoster a;
        network::anotarPresencia(fitxer, QStringLiteral("A"), QStringLiteral("a"), {ara, 5000, QStringLiteral("pa")}, &a);
        QVERIFY(a.valida());
        store::Database r = store::Database::open(roster);
        QCOMPARE(r.rows(QStringLiteral("Select Vist, Roster from Usuaris not indexed where Ordinador = 'A'")),
                 (QList<QVariantList>{{a.hora.toString(Qt::ISODateWithMs), a.roster}}));
        QCOMPARE(r.rows(QStringLiteral("Select Vist, Roster from Processos not indexed where Proces = 'pa'")),
                 (QList<QVariantList>{{a.hora.toString(Qt::ISODateWithMs), a.roster}}));
        for (const QVariantList &f : r.rows(QStringLiteral("Select Vist, Roster from Usuaris not indexed where Ordinador = 'B'")))
            QCOMPARE(f, deB.mid(0, 2));
        for (const QVariantList &f : r.rows(QStringLiteral("Select Vist, Roster from Processos not indexed where Proces = 'pb'")))
            QCOMPARE(f, deB.mid(2, 2));
        QCOMPARE(r.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Two processes noting under one computer name and login (two network windows of a computer,
    // or two computers of one name and login) take turns, each every 30 min of its own monotonic
    // clock: the roster's time moves on by the time passed, each process's time counted once, and a
    // computer not seen for a day of it leaves while the two stay.
    void dosProcessosDUnOrdinador()
    {
        const QString fitxer = fitxerNou("processos");
        const QDateTime ara = QDateTime::fromMSecsSinceEpoch(1'900'000'000'000, Qt::UTC);
        network::HoraRoster primera, darrera;
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("Z"), QStringLiteral("z"), {ara, 0, QStringLiteral("pz")}, &primera));
        // Each process's monotonic clock counts from its own start.
        const qint64 Mitja = 30 * 60 * 1000;
        qint64 passat = 0;
        for (int n = 0; passat < 25LL * 3600 * 1000; ++n) {
            passat = n * Mitja / 2;
            const bool u = n % 2 == 0;
            QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("PC"), QStringLiteral("jo"),
                                              {ara, (u ? 0 : 1'000'000'000) + passat, u ? QStringLiteral("p1") : QStringLiteral("p2")},
                                              &darrera));
        }
        QCOMPARE(darrera.roster, primera.roster);
        const qint64 mogut = primera.hora.msecsTo(darrera.hora);
        QVERIFY2(mogut >= passat - Mitja && mogut <= passat, qPrintable(QStringLiteral("%1 of %2").arg(mogut).arg(passat)));
        QStringList vistos;
        for (const network::UsuariConnectat &u : network::llegirUsuaris(fitxer, 60, nullptr, ara))
            vistos << u.ordinador;
        QCOMPARE(vistos, QStringList{QStringLiteral("PC")});
    }

    // A phones' route a re-export gave to another gymnast is in doubt whatever its doubt holds (as
    // this program notes it, an earlier version's end long past, the integer limits, text, a real,
    // bytes): a record of its bib is named and written nowhere, however late it comes, until a
    // window ends that route's doubt; a record after that reaches the gymnast the new list shows,
    // and the earlier one, fetched again, still none.
    void dubteFinsQueLAcabaUnaFinestra_data()
    {
        QTest::addColumn<QString>("fins");  // RutesMobils.DubteFins as SQL; empty: as noted
        QTest::addColumn<QString>("base");  // RutesMobils.DubteBase as SQL
        QTest::newRow("as noted") << "" << "";
        QTest::newRow("an earlier version's end long past") << "1000" << "''";
        QTest::newRow("the lowest integer") << "-9223372036854775808" << "''";
        QTest::newRow("the highest integer") << "9223372036854775807" << "''";
        QTest::newRow("minus one") << "-1" << "null";
        QTest::newRow("zero") << "0" << "''";
        QTest::newRow("text") << "'dema'" << "'r'";
        QTest::newRow("a real") << "1e400" << "''";
        QTest::newRow("bytes") << "x'00ff'" << "''";
    }
    void dubteFinsQueLAcabaUnaFinestra()
    {
        QFETCH(QString, fins);
        QFETCH(QString, base);
        const QString fitxer = fitxerNou("dubte");
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        spec.apparatusPerIndividual = 1;
        spec.categories = 1;
        spec.withMarks = false;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        db.execute(QStringLiteral("update Rot set Control = 0"));
        const qint64 clau10 = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
        const qint64 clau11 = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11")).toLongLong();
        QVERIFY(clau10 != 0 && clau11 != 0 && clau10 != clau11);
        const QString competicio = QStringLiteral("90");
        const auto exportar = [&](qint64 a10, qint64 a11) {
            const QVector<scoring::ExerciciExportat> e{scoring::ExerciciExportat{10, 1, {}, {}, a10},
                                                       scoring::ExerciciExportat{11, 1, {}, {}, a11}};
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, e));
        };
        exportar(clau10, clau11);
        // The new list shows bib 10 for the gymnast at bib 11, and bib 11 for the other.
        exportar(clau11, clau10);
        const qint64 ruta = db.scalar(QStringLiteral("select Id from RutesMobils where Num = 10 and Vigent <> 0")).toLongLong();
        if (!fins.isEmpty())
            db.execute(QStringLiteral("update RutesMobils set DubteFins = %1, DubteBase = %2 where Id = ?").arg(fins, base), {ruta});
        const auto enDubte = [&] {
            for (const scoring::DubteRuta &d : scoring::rutesMobilsEnDubte(db, competicio))
                if (d.ruta == ruta)
                    return true;
            return false;
        };
        QVERIFY(enDubte());
        QVector<scoring::DubteRuta> dubte = scoring::rutesMobilsEnDubte(db, competicio);
        dubte.removeIf([ruta](const scoring::DubteRuta &d) { return d.ruta != ruta; });

        network::OpcionsImportacio oi;
        oi.jutges.comptats = true;
        oi.jutges.d[1] = 1;
        oi.jutges.e[1] = 1;
        oi.xarxaMobil = 1;
        oi.idCompeticio = competicio;
        network::EntornImportacio entorn;
        QStringList nomenades;
        entorn.notaPerduda = [&](const network::NotaMobil &nota, bool jaDita) {
            if (!jaDita)
                nomenades << QString::number(nota.id);
        };
        const auto d1 = [&](qint64 dorsal) {
            return db.scalar(QStringLiteral("select D1 from Rot where Aparell = 1 and Num = ?"), {dorsal}).toString();
        };
        network::IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t10\t1\tD1\t1.1\t0|"), oi, entorn);
        QCOMPARE(nomenades, QStringList{QStringLiteral("1")});
        QCOMPARE(d1(10) + d1(11), QString());
        // Another route's end leaves it in doubt; its own ends it.
        QCOMPARE(scoring::acabarDubtesRutesMobils(db, competicio, QString(), {scoring::DubteRuta{ruta + 100, dubte.value(0).marca}}), 0);
        network::IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t10\t1\tD1\t1.1\t0|2\t10\t1\tD1\t1.2\t0|"), oi, entorn);
        QCOMPARE(d1(10) + d1(11), QString());
        QCOMPARE(scoring::acabarDubtesRutesMobils(db, competicio, QString(), dubte), 1);
        QVERIFY(!enDubte());
        nomenades.clear();
        network::IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t10\t1\tD1\t1.1\t0|2\t10\t1\tD1\t1.2\t0|3\t10\t1\tD1\t1.3\t0|"), oi,
                                         entorn);
        QCOMPARE(d1(10), QString());
        QCOMPARE(d1(11), QStringLiteral("01.300"));
        QVERIFY(nomenades.isEmpty());
    }
};

TORVEL_TEST_CLASS(TstRellotgesXarxa)
#include "tst_rellotgesxarxa.moc"
