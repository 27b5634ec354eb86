// Taken phone marks across the addresses a service is reached by: one service under two addresses
// (two computers, or a setting retyped), a file of an earlier version met by a new service, a
// service started afresh at the same address, a switch back to the service polled before, the
// competition deleted on one service, the cap of records per service. Each gymnast is found by her
// licence (or her tag); every mark lands on its gymnast once, or is named with its value.
#include <QMap>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <QSet>
#include <QtTest>

#include "common/marks.h"
#include "competition_window/llista.h"
#include "network/notesmobil.h"
#include "network/operacions.h"
#include "network/soap.h"
#include "participantsprova.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

// Named, so that the unity build of the tests keeps these helpers apart from tst_rutesmobils.cpp's.
namespace serveismobils {

namespace {

void competicioEtiquetada(const QString &fitxer)
{
    testsupport::FixtureSpec spec;
    spec.individuals = 4;
    spec.apparatusPerIndividual = 2;
    spec.categories = 1;
    spec.withMarks = false;
    spec.apostrophes = false;
    testsupport::buildCompetition(fitxer, spec);
    store::Database db = store::Database::open(fitxer);
    db.execute(QStringLiteral("update gim set Institucio = 'tag' || (Dorsal - 10)"));
    db.execute(QStringLiteral("update Rot set Control = 0"));
}

scoring::RecompteJutges jutgesDos()
{
    scoring::RecompteJutges j;
    j.comptats = true;
    for (int a = 1; a <= 6; ++a) {
        j.d[a] = 2;
        j.e[a] = 1;
    }
    return j;
}

QMap<QPair<int, int>, QString> llistaEtiquetada(store::Database &db, const QVector<scoring::ExerciciExportat> &e)
{
    QMap<QPair<int, int>, QString> out;
    for (const scoring::ExerciciExportat &x : e)
        out.insert({int(x.num), x.aparell},
                   db.scalar(QStringLiteral("select Institucio from gim where Dorsal = ?"), {x.num}).toString());
    return out;
}

QString marcaEtiqueta(const QString &tag, int aparell, int jutge)
{
    return QStringLiteral("%1.%2").arg(tag.mid(3).toInt() + (jutge == 1 ? 1 : 5)).arg(aparell);
}

network::OpcionsExportacio opcionsExportacio(const QString &competicio)
{
    network::OpcionsExportacio o;
    o.idCompeticio = competicio;
    o.jutges = jutgesDos();
    return o;
}

QString registres(const QMap<QPair<int, int>, QString> &llista, int jutge, int *id)
{
    QString text;
    for (auto it = llista.cbegin(); it != llista.cend(); ++it)
        text += QStringLiteral("%1\t%2\t%3\tD%4\t%5\t0|")
                    .arg(++*id)
                    .arg(it.key().first)
                    .arg(it.key().second)
                    .arg(jutge)
                    .arg(marcaEtiqueta(it.value(), it.key().second, jutge));
    return text;
}

// One pass over a marks text polled from `servei` (the address as a pass notes it); every record
// named the first time, gone or in doubt, as "bib apparatus function value"; *resultats: each
// record's outcome.
QStringList prendreNomenant(store::Database &db, const QString &competicio, const QString &text, const QString &servei,
                            QVector<network::ResultatNota> *resultats = nullptr)
{
    network::OpcionsImportacio oi;
    oi.servei = servei;
    oi.jutges = jutgesDos();
    oi.xarxaMobil = 1;
    oi.idCompeticio = competicio;
    network::EntornImportacio entorn;
    QStringList nomenades;
    // As the window names them: once.
    const auto nomenar = [&](const network::NotaMobil &nota, bool jaDita) {
        if (!jaDita)
            nomenades << QStringLiteral("%1 %2 %3 %4").arg(nota.dorsal).arg(nota.aparell).arg(nota.funcio, nota.valor);
    };
    entorn.notaPerduda = nomenar;
    entorn.notaEnDubte = nomenar;
    const QVector<network::ResultatNota> r = network::IMPORTARNOTESSERVICEWEB(db, text, oi, entorn);
    if (resultats)
        *resultats = r;
    return nomenades;
}

// Each gymnast's D1 and D3 boxes on both apparatus, found by her licence (with her tag).
QStringList caixesPerLlicencia(store::Database &db)
{
    QStringList out;
    for (const QVariantList &g : db.rows(QStringLiteral("select Licencia, Institucio, Dorsal from gim order by Licencia")))
        for (int aparell = 1; aparell <= 2; ++aparell) {
            const QVariantList r =
                db.rows(QStringLiteral("select D1, D3 from Rot where Num = ? and Aparell = ?"), {g.value(2), aparell}).value(0);
            out << QStringLiteral("%1 %2/%3 %4 %5")
                       .arg(g.value(0).toString(), g.value(1).toString())
                       .arg(aparell)
                       .arg(r.value(0).isNull() ? QStringLiteral("-") : r.value(0).toString(),
                            r.value(1).isNull() ? QStringLiteral("-") : r.value(1).toString());
        }
    return out;
}

void intercanviar10i11(store::Database &db)
{
    competition_window::llista::canviarDorsal(db, 10, 99);
    competition_window::llista::canviarDorsal(db, 11, 10);
    competition_window::llista::canviarDorsal(db, 99, 11);
}


const char *const VariablePasVell = "TORVEL_SERVEIS_PAS_VELL";

// Another process's pass on a file whose taken marks are of an earlier version's shape (the
// variable's lines: the file, the service address, the marks text, the write at which it is
// killed, 0: none): its first batch makes the table again with the service's column, and it is
// killed at that record's write, inside that batch.
int pasVellMor()
{
    const QStringList a = qEnvironmentVariable(VariablePasVell).split(QLatin1Char('\n'));
    store::Database db = store::Database::open(a.value(0));
    network::OpcionsImportacio oi;
    oi.servei = a.value(1);
    oi.jutges = jutgesDos();
    oi.xarxaMobil = 1;
    oi.idCompeticio = QStringLiteral("78");
    network::EntornImportacio entorn;
    int escrites = 0;
    const int mor = a.value(3).toInt();
    entorn.abansDEscriure = [&](qint64, int) {
        if (++escrites == mor) {
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
    };
    entorn.rellotge = [] { return qint64(0); };
    network::IMPORTARNOTESSERVICEWEB(db, QString(a.value(2)).replace(QStringLiteral("\\n"), QStringLiteral("\n")), oi, entorn);
    return 0;
}

}  // namespace

TORVEL_TEST_CHILD(pasVellMor, VariablePasVell, pasVellMor)

class TstServeisMobils : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    // One service, reached by two addresses: the computer that exports and polls it types one, a
    // second computer polling the same file (or the same one after its setting was retyped) another.
    // The phones gave D1 on every exercise; bibs 10 and 11 are swapped and the list exported again;
    // the doubt ends by whole passes. Then the second address polls, and the service sends every
    // mark again (the first pass of a window, a pass after a failure): those records were all taken
    // already. No box may change: the old list's records of bibs 10 and 11 do not land on the
    // gymnasts now holding those bibs. Whether they are those records or new ones given for the
    // new holders (a new service, or one started afresh, numbering from 1) cannot be told: they
    // are named once with their values; the other bibs' go where they went, without a word.
    void mateixServeiDuesAdreces_data()
    {
        QTest::addColumn<QString>("exportada");
        QTest::addColumn<QString>("altra");
        QTest::newRow("case") << "LOCALHOST:9" << "localhost:9";
        QTest::newRow("trailing slash") << "localhost:9" << "localhost:9/";
        QTest::newRow("scheme written") << "localhost:9" << "https://localhost:9";
        QTest::newRow("default port") << "localhost:443" << "localhost";
        QTest::newRow("final dot") << "localhost.:9" << "localhost:9";
        QTest::newRow("http default port") << "http://localhost:80/" << "HTTP://localhost";
        QTest::newRow("host name vs IP") << "localhost:9" << "127.0.0.1:9";
        QTest::newRow("two names of one host") << "judges-laptop.local:9" << "192.168.1.20:9";
    }
    void mateixServeiDuesAdreces()
    {
        QFETCH(QString, exportada);
        QFETCH(QString, altra);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("serveisduesadreces%1.mdb").arg(++n));
        competicioEtiquetada(fitxer);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{exportada, {}};
        const QString urlA = network::urlServeiWeb(exportada);
        const QString urlAltra = network::urlServeiWeb(altra);
        const network::OpcionsExportacio o = opcionsExportacio(competicio);
        const auto exportar = [&] {
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, o, 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), urlA);
            return llistaEtiquetada(db, p.exercicis);
        };
        const auto llista1 = exportar();
        int id = 0;
        const QString d1 = registres(llista1, 1, &id);
        QCOMPARE(prendreNomenant(db, competicio, d1, urlA), QStringList());
        const QStringList abans = caixesPerLlicencia(db);
        intercanviar10i11(db);
        exportar();
        QVERIFY(!scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        scoring::acabarDubtesRutesMobils(db, competicio, urlA, scoring::rutesMobilsEnDubte(db, competicio, urlA));
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        QCOMPARE(caixesPerLlicencia(db), abans);
        // The service sends every mark again, to the poll of the other address.
        QStringList esperades;
        for (auto it = llista1.cbegin(); it != llista1.cend(); ++it)
            if (it.key().first == 10 || it.key().first == 11)
                esperades << QStringLiteral("%1 %2 D1 %3").arg(it.key().first).arg(it.key().second).arg(marcaEtiqueta(it.value(), it.key().second, 1));
        QCOMPARE(prendreNomenant(db, competicio, d1, urlAltra), esperades);
        QCOMPARE(caixesPerLlicencia(db), abans);
        QCOMPARE(prendreNomenant(db, competicio, d1, urlAltra), QStringList());
        QCOMPARE(caixesPerLlicencia(db), abans);
    }

    // A file of an earlier version holds a taken mark without its service (record 1 of service A,
    // bib 10, D2 7.5, for tag0). The bibs are swapped and the list goes to a new service B, which
    // numbers from 1: its record 1 is bib 10, D2 7.5, given for tag1, or A's record 1 again (B may
    // be A under another address): it cannot be told, and is named with its value, stored on
    // neither gymnast, once.
    void notaDeVersioAnteriorIServeiNou()
    {
        const QString fitxer = env->path(QStringLiteral("serveisversioanterior.mdb"));
        competicioEtiquetada(fitxer);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("10.0.0.7:9"));
        const network::OpcionsExportacio o = opcionsExportacio(competicio);
        const auto exportar = [&](const QString &url) {
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, o, 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), url);
        };
        const QString registre1 = QStringLiteral("1\t10\t1\tD2\t7.5\t0|");
        const QString set5 = common::ComprovarNota(QStringLiteral("7.5")).text;
        exportar(urlA);
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlA), QStringList());
        // The table as the earlier version made it, holding that note.
        db.execute(QStringLiteral("Create table Vella (Competicio TEXT COLLATE JET NOT NULL, Id INTEGER NOT NULL, "
                                  "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, Valor TEXT NOT NULL, "
                                  "Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, primary key (Competicio, Id, Num, "
                                  "Aparell, Funcio, Valor))"));
        db.execute(QStringLiteral("Insert into Vella select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                                  "from NotesMobilsPreses"));
        db.execute(QStringLiteral("Drop table NotesMobilsPreses"));
        db.execute(QStringLiteral("Alter table Vella rename to NotesMobilsPreses"));
        intercanviar10i11(db);
        exportar(urlB);
        scoring::acabarDubtesRutesMobils(db, competicio, urlB, scoring::rutesMobilsEnDubte(db, competicio, urlB));
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        const auto d3 = [&db](const char *tag) {
            return db.scalar(QStringLiteral("select D3 from Rot where Aparell = 1 and Num = (select Dorsal from gim where "
                                            "Institucio = ?)"),
                             {QLatin1String(tag)})
                .toString();
        };
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlB), QStringList{QStringLiteral("10 1 D2 7.5")});
        QCOMPARE(d3("tag1"), QString());
        QCOMPARE(d3("tag0"), set5);
        QCOMPARE(prendreNomenant(db, competicio, registre1, urlB), QStringList());
        QCOMPARE(d3("tag1"), QString());
    }

    // The cap of records per bib and apparatus is counted per service: service A's 100 records of
    // bib 12 on apparatus 1 (a judge's corrections) leave room for service B's first record there, a
    // real mark given for tag2, which reaches her (a flood would be named by its bib and apparatus
    // only, never the value).
    void topallPerServei()
    {
        const QString fitxer = env->path(QStringLiteral("serveistopall.mdb"));
        competicioEtiquetada(fitxer);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("10.0.0.7:9"));
        const network::OpcionsExportacio o = opcionsExportacio(competicio);
        const auto exportar = [&](const QString &url) {
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, o, 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), url);
        };
        exportar(urlA);
        QString text;
        for (int i = 1; i <= network::RegistresPerExercici; ++i)
            text += QStringLiteral("%1\t12\t1\tD1\t%2\t0|").arg(i).arg(QString::number(1 + i / 100.0, 'f', 2));
        QCOMPARE(prendreNomenant(db, competicio, text, urlA), QStringList());
        exportar(urlB);
        QVector<network::ResultatNota> r;
        const QStringList nomenades = prendreNomenant(db, competicio, QStringLiteral("1\t12\t1\tD2\t5.5\t0|"), urlB, &r);
        const QString d3 = db.scalar(QStringLiteral("select D3 from Rot where Aparell = 1 and Num = 12")).toString();
        QVERIFY2(d3 == common::ComprovarNota(QStringLiteral("5.5")).text || nomenades.contains(QStringLiteral("12 1 D2 5.5")),
                 qPrintable(QStringLiteral("D3 '%1', outcome %2 (7: Sobrera)").arg(d3).arg(int(r.value(0)))));
    }


    // A file of an earlier version (taken marks without their service) polled by two processes of
    // this program: one is killed inside the batch that made the table again with the service's
    // column (at its first or second write; or not at all), the other then polls the same service
    // (by another spelling of its address) and the service sends every mark. Every earlier note is
    // kept, the file is whole, and each mark lands on its gymnast once, each record noted once.
    void versioAnteriorDosProcessos_data()
    {
        QTest::addColumn<int>("mor");
        QTest::addColumn<QString>("altra");
        QTest::newRow("killed at the first write") << 1 << "https://127.0.0.1:9/";
        QTest::newRow("killed at the second write") << 2 << "127.0.0.1:9";
        QTest::newRow("killed at the ninth write") << 9 << "HTTPS://127.0.0.1:9";
        QTest::newRow("not killed") << 0 << "127.0.0.1:9";
    }
    void versioAnteriorDosProcessos()
    {
        QFETCH(int, mor);
        QFETCH(QString, altra);
        static int n = 0;
        const QString fitxer = env->path(QStringLiteral("serveisversiodos%1.mdb").arg(++n));
        competicioEtiquetada(fitxer);
        const QString competicio = QStringLiteral("78");
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        QMap<QPair<int, int>, QString> llista;
        QString d1, d2;
        QList<QVariantList> notesVelles;
        {
            store::Database db = store::Database::open(fitxer);
            const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, opcionsExportacio(competicio), 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), urlA);
            llista = llistaEtiquetada(db, p.exercicis);
            int id = 0;
            d1 = registres(llista, 1, &id);
            d2 = registres(llista, 2, &id);
            QCOMPARE(prendreNomenant(db, competicio, d1, urlA), QStringList());
            db.execute(QStringLiteral("Create table Vella (Competicio TEXT COLLATE JET NOT NULL, Id INTEGER NOT NULL, "
                                      "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Funcio TEXT NOT NULL, Valor TEXT NOT NULL, "
                                      "Ruta INTEGER NOT NULL, Dita INTEGER NOT NULL DEFAULT 0, primary key (Competicio, Id, Num, "
                                      "Aparell, Funcio, Valor))"));
            db.execute(QStringLiteral("Insert into Vella select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita "
                                      "from NotesMobilsPreses"));
            db.execute(QStringLiteral("Drop table NotesMobilsPreses"));
            db.execute(QStringLiteral("Alter table Vella rename to NotesMobilsPreses"));
            notesVelles = db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from "
                                                 "NotesMobilsPreses order by Id"));
            QCOMPARE(notesVelles.size(), llista.size());
        }
        // The other process: the service sends every mark, D1 (taken) and D2 (new).
        QProcess altre;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariablePasVell), QStringList{fitxer, urlA, QString(d1 + d2), QString::number(mor)}.join(QLatin1Char('\n')));
        altre.setProcessEnvironment(e);
        altre.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(altre.waitForFinished(120000));
        QCOMPARE(altre.exitStatus(), mor > 0 ? QProcess::CrashExit : QProcess::NormalExit);
        store::Database db = store::Database::open(fitxer);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.rows(QStringLiteral("Select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from NotesMobilsPreses "
                                        "where Id <= ? order by Id"),
                         {llista.size()}),
                 notesVelles);
        // This process polls the same service, which sends every mark again.
        QCOMPARE(prendreNomenant(db, competicio, d1 + d2, network::urlServeiWeb(altra)), QStringList());
        for (auto it = llista.cbegin(); it != llista.cend(); ++it) {
            const QVariantList r = db.rows(QStringLiteral("select D1, D3 from Rot where Aparell = ? and Num = (select Dorsal from "
                                                          "gim where Institucio = ?)"),
                                           {it.key().second, it.value()})
                                       .value(0);
            QCOMPARE(r.value(0).toString(), common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 1)).text);
            QCOMPARE(r.value(1).toString(), common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 2)).text);
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from NotesMobilsPreses")).toInt(), 2 * llista.size());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from (select distinct Id, Num, Aparell, Funcio, Valor from NotesMobilsPreses)")).toInt(),
                 2 * llista.size());
    }


    // Two spellings of one address as the setting may hold them, each to the same service: one
    // canonical form (the taken marks and the doubts are found again under it).
    void serveiCanonicMateixaAdreca_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("IPv6 compressed") << "[::1]:9" << "[0:0:0:0:0:0:0:1]:9";
        QTest::newRow("IPv6 hex case") << "[FE80::AB]:9" << "[fe80::ab]:9";
        QTest::newRow("port with a leading zero") << "localhost:09" << "localhost:9";
        QTest::newRow("blanks around") << "  localhost:9  " << "localhost:9";
        QTest::newRow("two trailing slashes") << "localhost:9//" << "localhost:9";
        QTest::newRow("dot segment") << "localhost:9/." << "localhost:9";
        QTest::newRow("percent-encoded host") << "%6Cocalhost:9" << "localhost:9";
        QTest::newRow("user info") << "https://user@localhost:9" << "localhost:9";
        QTest::newRow("https default port, scheme upper") << "HTTPS://Localhost:443/" << "localhost";
        QTest::newRow("IDN host") << "XN--BCHER-KVA.example:9" << "b\u00fccher.example:9";
    }
    void serveiCanonicMateixaAdreca()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(scoring::serveiCanonic(network::urlServeiWeb(a)), scoring::serveiCanonic(network::urlServeiWeb(b)));
    }


    // The service at the same address restarts empty and numbers its records from 1 again (the
    // program is told nothing of it). Its record 1 is bib 10, D1 1.1 under the new list, given for
    // tag1, like the old service's record 1 given for tag0: which of the two it is cannot be told
    // (a whole pass of the same service sends the old record again too), so it is named once with
    // its value and stored on neither gymnast; a record of another bib whose route did not change
    // goes where it went, without a word.
    void serveiReiniciatAMateixaAdreca()
    {
        const QString fitxer = env->path(QStringLiteral("serveisreiniciat.mdb"));
        competicioEtiquetada(fitxer);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const network::OpcionsExportacio o = opcionsExportacio(competicio);
        const auto exportar = [&] {
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, o, 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), urlA);
        };
        exportar();
        const QString registre1 = QStringLiteral("1\t10\t1\tD1\t1.1\t0|");
        const QString registre12 = QStringLiteral("2\t12\t1\tD1\t3.1\t0|");
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList());
        intercanviar10i11(db);
        exportar();
        scoring::acabarDubtesRutesMobils(db, competicio, urlA, scoring::rutesMobilsEnDubte(db, competicio, urlA));
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlA).isEmpty());
        const auto d1 = [&db](const char *tag) {
            return db.scalar(QStringLiteral("select D1 from Rot where Aparell = 1 and Num = (select Dorsal from gim where "
                                            "Institucio = ?)"),
                             {QLatin1String(tag)})
                .toString();
        };
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList{QStringLiteral("10 1 D1 1.1")});
        QCOMPARE(d1("tag1"), QString());
        QCOMPARE(d1("tag0"), common::ComprovarNota(QStringLiteral("1.1")).text);
        QCOMPARE(d1("tag2"), common::ComprovarNota(QStringLiteral("3.1")).text);
        QCOMPARE(prendreNomenant(db, competicio, registre1 + registre12, urlA), QStringList());
        QCOMPARE(d1("tag1"), QString());
    }

    // A doubt in progress when the setting changes to a new service (control): B's passes cannot end
    // A's doubt, so its bibs' records are named with their values; once the list is exported to B,
    // B's whole passes end it and B's marks reach their gymnasts.
    void dubteQuanCanviaElServei()
    {
        const QString fitxer = env->path(QStringLiteral("serveisdubtecanvi.mdb"));
        competicioEtiquetada(fitxer);
        store::Database db = store::Database::open(fitxer);
        const QString competicio = QStringLiteral("78");
        const network::ServeiWebOpcions servei{QStringLiteral("127.0.0.1:9"), {}};
        const QString urlA = network::urlServeiWeb(QStringLiteral("127.0.0.1:9"));
        const QString urlB = network::urlServeiWeb(QStringLiteral("10.0.0.7:9"));
        const network::OpcionsExportacio o = opcionsExportacio(competicio);
        const auto exportar = [&](const QString &url) {
            const network::PeticioParticipants p = network::construirPeticioParticipants(db, o, 0, servei);
            scoring::confirmarRutesExportades(db, competicio, scoring::prepararRutesExportades(db, competicio, p.exercicis), url);
            return llistaEtiquetada(db, p.exercicis);
        };
        exportar(urlA);
        intercanviar10i11(db);
        const auto llista2 = exportar(urlA);
        QVERIFY(!scoring::serveisDeDubtesAltres(db, competicio, urlB).isEmpty());
        QVERIFY(scoring::rutesMobilsEnDubte(db, competicio, urlB).isEmpty());
        // B's phones (list 2 is not there yet): a record of bib 10 is named with its value.
        QCOMPARE(prendreNomenant(db, competicio, QStringLiteral("1\t10\t1\tD1\t3.3\t0|"), urlB),
                 QStringList{QStringLiteral("10 1 D1 3.3")});
        exportar(urlB);
        QVERIFY(scoring::serveisDeDubtesAltres(db, competicio, urlB).isEmpty());
        scoring::acabarDubtesRutesMobils(db, competicio, urlB, scoring::rutesMobilsEnDubte(db, competicio, urlB));
        int id = 1;
        QCOMPARE(prendreNomenant(db, competicio, registres(llista2, 1, &id), urlB), QStringList());
        for (auto it = llista2.cbegin(); it != llista2.cend(); ++it)
            QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Aparell = ? and Num = (select Dorsal from gim where "
                                              "Institucio = ?)"),
                               {it.key().second, it.value()})
                         .toString(),
                     common::ComprovarNota(marcaEtiqueta(it.value(), it.key().second, 1)).text);
    }
};

TORVEL_TEST_CLASS(TstServeisMobils)

}  // namespace serveismobils

#include "tst_serveismobils.moc"
