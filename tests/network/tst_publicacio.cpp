// Keeping computers in step through the shared file (the queue of exercises not yet accepted and
// its settling), the mirror file, and the upload of results to the federation results service
// over a real local socket.
#include <QFile>
#include <QUrlQuery>
#include <QtTest>
#include <QScopeGuard>

#include "network/clon.h"
#include "network/refresc.h"
#include "network/resultats.h"
#include "servidorprova.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace network;
using testnetwork::ServidorProva;

// What an upload sends, one "InscripcioId Aparell" (and its mark, with `puntuacio`) per record,
// sorted; the service takes every request.
static QStringList enviatsPerLaPujada(store::Database &db, bool puntuacio, ResumPujada *r)
{
    // The sender passed to pujarResultats takes the place of the network: it gets the complete
    // address of each request, reads the records back out of it and answers at once, so a test can
    // see what was chosen for sending without a server.
    QStringList enviats;
    const OpcionsResultats o{QStringLiteral("https://resultats.example.org"), QStringLiteral("u"), QStringLiteral("t"), {}};
    *r = pujarResultats(db, o, [&](const QUrl &u) {
        // The records travel as JSON text inside the query, percent-encoded, so the item is fully
        // decoded before it is parsed. The outer object holds one member per record, under a
        // running number.
        const QJsonObject values =
            QJsonDocument::fromJson(QUrlQuery(u).queryItemValue(QStringLiteral("values"), QUrl::FullyDecoded).toUtf8()).object();
        for (const QJsonValue &v : values) {
            QString e = v.toObject().value(QStringLiteral("InscripcioId")).toString() + QLatin1Char(' ') +
                        v.toObject().value(QStringLiteral("Aparell")).toString();
            if (puntuacio)
                e += QLatin1Char(' ') + v.toObject().value(QStringLiteral("PalmaresPuntuacio")).toString();
            enviats << e;
        }
        // True with an empty text is an accepted batch, which lets the upload go on to the next
        // one; a refusal would stop it and cut the list short.
        return RespostaResultats{true, {}};
    });
    // QJsonObject walks its keys as text, "10" before "2", so the records don't come out in
    // sending order. Sorting gives the tests one fixed order; it compares character codes, which
    // is why "Corda" stands before "Cèrcol" in the expected lists.
    enviats.sort();
    return enviats;
}

// Each test builds its own competition file through competicio and opens it itself, so no test
// depends on what another left in the tables. What they share is the environment that gives the
// paths.
class TstPublicacio : public QObject {
    Q_OBJECT

private:
    // Made in initTestCase, before the first test or data row runs; competicio can't be called
    // earlier, as it takes its path from here.
    std::unique_ptr<testsupport::TestEnv> env;

    // Builds a competition file and returns its path, with no connection left open by this
    // function itself. Bibs run from 10 upwards, and Rot gets one row per participant and
    // apparatus: 3 participants on 2 apparatus make 6 rows for bibs 10, 11 and 12.
    QString competicio(const QString &nom, int individus, int aparells)
    {
        const QString path = env->path(nom);
        // A test with data rows asks for the same name once per row; without the removal the
        // second row would start from the file the first one changed.
        QFile::remove(path);
        testsupport::FixtureSpec spec;
        spec.individuals = individus;
        spec.apparatusPerIndividual = aparells;
        // No marks from the fixture: the tests write the totals and ranks they compare, so a mark
        // found later is one they put there.
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(false); }

    // ---- Shared-file refresh -------------------------------------------------------------------

    void cuaIPresa()
    {
        const QString path = competicio(QStringLiteral("cua.mdb"), 3, 2);
        store::Database db = store::Database::open(path);
        // Both exercises of bib 10 are closed before the queue is built: of the 6 rows, 4 stay
        // open, the size expected below.
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 10"));
        CuaExercicis cua;
        EstatRefresc estat;
        CREARMATRIUACTUALITZAR(db, path, cua, estat);
        QCOMPARE(cua.size(), 4);
        // Building the queue also notes the file's time, and a file still at that time needs no
        // pass at the next tick. The comparison holds because nothing is written between the two
        // calls.
        QCOMPARE(estat.DataFitxerVista, tempsModificacio(path));
        QVERIFY(!calPassada(path, estat));
        const QList<QVariantList> ordre =
            db.rows(QStringLiteral("Select Num, Aparell from Rot where Control = 0 order by ordrepas"));
        QCOMPARE(cua.first(), qMakePair(ordre.first().value(0).toInt(), ordre.first().value(1).toInt()));
        // Two exercises accepted elsewhere between two ticks: the first in queue order comes first.
        const QPair<int, int> a = cua.at(1), b = cua.at(2);
        // Written in the opposite order to the queue, b before a, so that an answer following the
        // order of writing would give b and fail.
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = ? and Aparell = ?"), {b.first, b.second});
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = ? and Aparell = ?"), {a.first, a.second});
        QVERIFY((primerAcceptat(db, cua) == std::optional<QPair<int, int>>(a)));
        // primerAcceptat reports an exercise and leaves it in the queue; the caller takes it out.
        // Without this step the next call would meet a again, as its row stays accepted, and b
        // would never be reached.
        treureDeCua(cua, a);
        QVERIFY((primerAcceptat(db, cua) == std::optional<QPair<int, int>>(b)));
        treureDeCua(cua, b);
        // Two entries remain of the four, both still with Control = 0, so a queue that isn't empty
        // can still have nothing to report.
        QVERIFY(!primerAcceptat(db, cua).has_value());
        // The last entry taken leaves the single empty entry.
        buidarCua(cua);
        // An empty queue still has size 1, so its size can't tell it from a queue with one
        // exercise waiting; cuaBuida is the test to use.
        QVERIFY(cuaBuida(cua));
        QCOMPARE(cua.size(), 1);
        // Nothing left to accept: no queue, no time recorded.
        db.execute(QStringLiteral("Update Rot set Control = 1"));
        // A time planted by hand, so that the empty one expected below can come from nothing but
        // the rebuild.
        estat.DataFitxerVista = QStringLiteral("x");
        CREARMATRIUACTUALITZAR(db, path, cua, estat);
        QVERIFY(cuaBuida(cua));
        QCOMPARE(estat.DataFitxerVista, QString());
        // The time noted is now empty and so differs from the file's, yet no pass is asked for:
        // with no queue there is nothing to look for.
        QVERIFY(!calPassada(path, estat));
    }

    // The follow queue, the exercises accepted since and a total replaced read the order as the
    // table holds it: an order index or a subdivision index that lost entries after the file was
    // opened never leaves an exercise out of the queue nor an acceptance or a new total unseen.
    void cuaAmbUnIndexQuePerd_data()
    {
        QTest::addColumn<QString>("index");  // the index that lost bib 11's entries, empty: sound
        QTest::newRow("sound") << "";
        // A query that walks this index to get the order would pass over bib 11 without any error,
        // and the queue would come out one exercise short.
        QTest::newRow("order index lost bib 11") << "Rot_OrdrePas";
        QTest::newRow("subdivision index lost bib 11") << "Rot_Subdivisio_Control";
    }
    void cuaAmbUnIndexQuePerd()
    {
        QFETCH(QString, index);
        const QString path = competicio(QStringLiteral("cuaindex.mdb"), 3, 2);
        {
            // The inner block ends this connection before the index is altered; the queue is then
            // built through one opened afterwards.
            store::Database db = store::Database::open(path);
            // Closes both exercises of bib 10 and the lower apparatus of bib 11. That leaves three
            // accepted, the number expected in vistos, and three open: one of bib 11 and two of
            // bib 12.
            db.execute(QStringLiteral("Update Rot set Control = 1, TOTAL = '09.000' where Num = 10 or (Num = 11 and Aparell = "
                                      "(select min(Aparell) from Rot where Num = 11))"));
        }
        if (!index.isEmpty())
            testsupport::treureEntradesIndex(path, index, QStringLiteral("Num = 11"));
        store::Database db = store::Database::open(path);
        const auto parells = [&](const QString &sql) {
            QList<QPair<int, int>> p;
            for (const QVariantList &r : db.rows(sql))
                p << qMakePair(r.value(0).toInt(), r.value(1).toInt());
            return p;
        };
        CuaExercicis cua;
        EstatRefresc estat;
        AcceptatsVistos vistos;
        // The last argument, left out in cuaIPresa, gathers in the same pass the exercises already
        // accepted. primerReemplacat later holds them against the table to find a total that has
        // changed.
        CREARMATRIUACTUALITZAR(db, path, cua, estat, &vistos);
        const QList<QPair<int, int>> enCua(cua.begin(), cua.end());
        // "not indexed" makes SQLite read the table itself. Were the expected list read through
        // the damaged index, both sides could lack bib 11 and the comparison would pass.
        QCOMPARE(enCua, parells(QStringLiteral("Select Num, Aparell from Rot not indexed where Control = 0 order by OrdrePas")));
        QCOMPARE(vistos.size(), 3);
        // Bib 11's open exercise accepted elsewhere, and her accepted one given a new total (the rows
        // found by the table itself, the indexes left as they are).
        const QPair<int, int> oberta = parells(QStringLiteral("Select Num, Aparell from Rot not indexed where Num = 11 and Control = 0")).value(0);
        const QPair<int, int> tancada = parells(QStringLiteral("Select Num, Aparell from Rot not indexed where Num = 11 and Control = 1")).value(0);
        // Her total goes from 09.000 to 09.500 while Control stays at 1: the exercise was never in
        // the queue, so primerAcceptat can't report it and the change has to be found through
        // vistos.
        db.execute(QStringLiteral("Update Rot not indexed set TOTAL = '09.500' where Num = ? and Aparell = ?"), {tancada.first, tancada.second});
        QVERIFY((primerReemplacat(db, vistos) == std::optional<QPair<int, int>>(tancada)));
        if (index != QLatin1String("Rot_Subdivisio_Control")) {  // (a write of Control would meet the lost entry)
            db.execute(QStringLiteral("Update Rot not indexed set Control = 1 where Num = ? and Aparell = ?"), {oberta.first, oberta.second});
            QVERIFY((primerAcceptat(db, cua) == std::optional<QPair<int, int>>(oberta)));
        }
    }

    // Eleven passes keep looking at every tick; the twelfth rests on the file's time when the file
    // did not change during it; a find resets the count.
    void assentament()
    {
        // No file is involved here: assentar works on the state alone, given whether the pass
        // found something and the file's time before and after the pass.
        EstatRefresc e;
        e.DataFitxerVista = QStringLiteral("t0");
        for (int i = 1; i <= 11; ++i) {
            assentar(e, false, QStringLiteral("t1"), QStringLiteral("t1"));
            // SegueixRotant takes the place of a time in the same field, so while it stands there
            // the state holds no file time to rest on.
            QCOMPARE(e.DataFitxerVista, SegueixRotant);
            QCOMPARE(e.PassadesSenseTrobar, i);
        }
        // The twelfth pass, but the file went from t1 to t2 while it ran: resting on either time
        // could hide that write. The count still rises to 12, so the next quiet pass is enough.
        assentar(e, false, QStringLiteral("t1"), QStringLiteral("t2"));
        QCOMPARE(e.DataFitxerVista, SegueixRotant);
        QCOMPARE(e.PassadesSenseTrobar, 12);
        // The thirteenth pass is quiet. The rest is taken at twelve passes or more, not at twelve
        // exactly, and starts the count again from 0.
        assentar(e, false, QStringLiteral("t2"), QStringLiteral("t2"));
        QCOMPARE(e.DataFitxerVista, QStringLiteral("t2"));
        QCOMPARE(e.PassadesSenseTrobar, 0);
        e.PassadesSenseTrobar = 5;
        // After a find neither t3 nor t4 is noted: the count falls from 5 to 0 and the time stays
        // at t2, as it was before the call.
        assentar(e, true, QStringLiteral("t3"), QStringLiteral("t4"));
        QCOMPARE(e.PassadesSenseTrobar, 0);
        QCOMPARE(e.DataFitxerVista, QStringLiteral("t2"));
    }

    // ---- Mirror file ---------------------------------------------------------------------------

    void clon_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("taulaEx");
        QTest::addColumn<QString>("dorsal");
        QTest::addColumn<QString>("aparell");
        QTest::addColumn<QString>("taulaRes");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("desviat");  // the bib index leads bib 10's rope entry to bib 11's row
        QTest::newRow("English") << 3 << "Working_Order" << "Number" << "Apparatus" << "Classification" << "Number" << false;
        QTest::newRow("Catalan") << 1 << "Ordre_de_Pas" << "Dorsal" << "Aparell" << "Classificació" << "Número" << false;
        // The key index's entry for bib 10 on apparatus 1 points to bib 11's row. A copy that
        // trusted it would send bib 11's D1 in place of 04.500, with no error to show for it.
        QTest::newRow("Catalan, bib index leads her entry to another's row")
            << 1 << "Ordre_de_Pas" << "Dorsal" << "Aparell" << "Classificació" << "Número" << true;
    }
    void clon()
    {
        QFETCH(int, idioma);
        QFETCH(QString, taulaEx);
        QFETCH(QString, dorsal);
        QFETCH(QString, aparell);
        QFETCH(QString, taulaRes);
        QFETCH(QString, numero);
        QFETCH(bool, desviat);
        // The names of tables and columns depend on the language. The mirror below is built with
        // the names of the data row, so the copy has to find its tables and columns under those
        // same names.
        const NomsClon noms = NomsClon::perIdioma(idioma);
        QCOMPARE(noms.taulaExercicis, taulaEx);
        QCOMPARE(noms.columnaDorsal, dorsal);
        QCOMPARE(noms.taulaResultats, taulaRes);
        const QString path = competicio(QStringLiteral("mirall.mdb"), 3, 2);
        const QString pathClon = env->path(QStringLiteral("mirall CLON.mdb"));
        QFile::remove(pathClon);
        {
            // The mirror: the exercises table with Rot's columns, and a results table of 49 fields.
            store::Database c = store::Database::create(pathClon);
            store::Database comp = store::Database::open(path);
            QStringList cols;
            // Takes over the columns of Rot as the file has them, renaming just the bib and the
            // apparatus. The brackets let SQLite accept names with accents or that match a
            // keyword.
            for (const QString &n : comp.columnNames(QStringLiteral("Rot")))
                cols << QLatin1Char('[') + (n == QLatin1String("Num") ? dorsal : n == QLatin1String("Aparell") ? aparell : n) +
                            QStringLiteral("] TEXT");
            c.execute(QStringLiteral("Create table [") + taulaEx + QStringLiteral("] (") + cols.join(QLatin1Char(',')) +
                      QStringLiteral(", [Time] TEXT)"));
            // The number is field 0 and the rest are named after their position, F1 to F48, which
            // makes 49 fields; [Time] comes after them. NomsClon doesn't know these made-up names,
            // so [F9] being filled means that the copy reached field 9 by its position.
            QStringList res{QLatin1Char('[') + numero + QStringLiteral("] INTEGER")};
            for (int i = 1; i < 49; ++i)
                res << QStringLiteral("[F%1] TEXT").arg(i);
            c.execute(QStringLiteral("Create table [") + taulaRes + QStringLiteral("] (") + res.join(QLatin1Char(',')) +
                      QStringLiteral(", [Time] TEXT)"));
            // Both marks start as 'old' so that each change can be seen: D1 must become 04.500 and
            // E6 must become null, since a mark erased in the competition has to vanish from the
            // mirror too.
            c.execute(QStringLiteral("Insert into [") + taulaEx + QStringLiteral("] ([") + dorsal + "],[" + aparell +
                      QStringLiteral("], [D1], [E6]) values (10, 1, 'old', 'old')"));
            // F9 belongs to the apparatus sent and must be replaced; F13 doesn't, and its 'keep'
            // shows that the update touches chosen fields and not the whole row.
            c.execute(QStringLiteral("Insert into [") + taulaRes + QStringLiteral("] ([") + numero +
                      QStringLiteral("], [F13], [F9]) values (10, 'keep', 'old')"));
            c.execute(QStringLiteral("Insert into [") + taulaRes + QStringLiteral("] ([") + numero +
                      QStringLiteral("]) values (11)"));
        }
        store::Database comp = store::Database::open(path);
        comp.execute(QStringLiteral("Update Rot set D1 = '04.500', E6 = null, TOTAL = '12.300' where Num = 10 and Aparell = 1"));
        // Both bibs get the same values so that one loop can check both results rows. The space in
        // ' 12.300' and the -1 of QCor are there to show that values are copied as stored, neither
        // trimmed nor converted.
        comp.execute(QStringLiteral("Update gim set Corda = '12.300', Total = ' 12.300', RanCor = '1', QCor = -1 where Dorsal in (10, 11)"));
        // Comes after the updates above, since an update by bib and apparatus that followed the
        // diverted entry could write bib 10's marks into bib 11's row.
        if (desviat)
            testsupport::desviarEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 10 and Aparell = 1"),
                                              QStringLiteral("Num = 11 and Aparell = 1"));
        ENVIARDADESCOMPETICIOCLONADA(comp, pathClon, 10, 1, noms);
        // Bib 11 has no exercise row in the mirror: only its results row changes.
        ENVIARDADESCOMPETICIOCLONADA(comp, pathClon, 11, 1, noms);
        store::Database c = store::Database::open(pathClon);
        const QList<QVariantList> ex = c.rows(QStringLiteral("Select [D1], [E6], [TOTAL], [Time] from [") + taulaEx + "]");
        // Still one row after two sends: an exercise missing from the mirror is not added, and bib
        // 11's send doesn't overwrite bib 10's.
        QCOMPARE(ex.size(), 1);
        QCOMPARE(ex.first().value(0).toString(), QStringLiteral("04.500"));
        QVERIFY(ex.first().value(1).isNull());
        // The time written depends on the moment of the run, so the check is just that there is
        // one.
        QVERIFY(!ex.first().value(3).toString().isEmpty());
        const QList<QVariantList> res =
            c.rows(QStringLiteral("Select [F9], [F13], [F17], [F18], [F40], [Time] from [") + taulaRes + "] order by 1");
        QCOMPARE(res.size(), 2);
        for (const QVariantList &r : res) {
            QCOMPARE(r.value(0).toString(), QStringLiteral("12.300"));
            QCOMPARE(r.value(2).toString(), QStringLiteral(" 12.300"));
            QCOMPARE(r.value(3).toString(), QStringLiteral("1"));
            QCOMPARE(r.value(4).toString(), QStringLiteral("-1"));
        }
        QCOMPARE(res.first().value(1).toString(), QStringLiteral("keep"));
    }

    // ---- Results upload ------------------------------------------------------------------------

    void pujada()
    {
        // Bibs 10 to 34. With 10 and 11 left without free1 below, 23 can be sent, enough for two
        // full batches and a partial one.
        const QString path = competicio(QStringLiteral("pujada.mdb"), 25, 3);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set Total = '09.500'"));
        // The values are awkward on purpose: zeros and spaces in front of marks, spaces on either
        // side of ranks, and a double quote inside free2, which would break the JSON if it weren't
        // escaped.
        db.execute(QStringLiteral("Update gim set Corda = '10.250', Aro = '09.500', Pilota = '09.000', Total = ' 028.750', "
                                  "RanCor = ' 1', RanTot = '2 ', free1 = 'I' || Dorsal, free2 = 'L\"' || Dorsal"));
        db.execute(QStringLiteral("Update gim set free1 = null where Dorsal in (10, 11)"));
        ServidorProva srv(ServidorProva::Https);
        srv.respostes << testnetwork::RespostaProva{200, QByteArray()};
        // The & in the token would end the query item early if it weren't percent-encoded, and the
        // service would read just "tok".
        OpcionsResultats o{srv.servidor(), QStringLiteral("org@example.org"), QStringLiteral("tok&en"), {}};
        const ResumPujada r = pujarResultats(db, o, [](const QUrl &u) { return PostResultats(u); });
        QVERIFY(!r.error);
        // Ten participants go in each request: 23 make 10 + 10 + 3, so three requests. Each has
        // four records, three apparatus and the total, 92 in all.
        QCOMPARE(r.peticions, 3);
        QCOMPARE(r.participants, 23);
        QCOMPARE(r.registres, 23 * 4);
        QCOMPARE(r.senseId, 2);
        QVERIFY(r.resum);
        QVERIFY(textResumPujada(r).contains(QLatin1String("per falta de Id_Podium (Free1)")));
        QCOMPARE(srv.rebudes.size(), 3);
        const testnetwork::PeticioRebuda &p = srv.rebudes.first();
        QCOMPARE(p.metode, QByteArray("POST"));
        // Everything travels in the address; the POST has an empty body, so the checks below read
        // the query.
        QVERIFY(p.cos.isEmpty());
        const QUrl url(QString::fromLatin1(p.cami));
        QCOMPARE(url.path(), QStringLiteral("/api/palmares"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded), QStringLiteral("org@example.org"));
        QCOMPARE(q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QStringLiteral("tok&en"));
        const QJsonObject values =
            QJsonDocument::fromJson(q.queryItemValue(QStringLiteral("values"), QUrl::FullyDecoded).toUtf8()).object();
        // Ten participants with four records each. The keys count from 1 through the batch: "1" to
        // "3" are the first one's apparatus and "4" her total.
        QCOMPARE(values.size(), 40);
        const QJsonObject primer = values.value(QStringLiteral("1")).toObject();
        QCOMPARE(primer.value(QStringLiteral("Aparell")).toString(), QStringLiteral("Corda"));
        QCOMPARE(primer.value(QStringLiteral("PalmaresPuntuacio")).toString(), QStringLiteral("10.250"));
        // Ranks lose their spaces, ' 1' becoming "1", and marks also lose the zeros in front,
        // '09.500' becoming "9.500" and ' 028.750' becoming "28.750". The mirror, by contrast,
        // keeps the spaces.
        QCOMPARE(primer.value(QStringLiteral("PalmaresRanquin")).toString(), QStringLiteral("1"));
        QVERIFY(primer.value(QStringLiteral("LlicenciaId")).toString().startsWith(QLatin1String("L\"")));
        QCOMPARE(values.value(QStringLiteral("2")).toObject().value(QStringLiteral("PalmaresPuntuacio")).toString(),
                 QStringLiteral("9.500"));
        const QJsonObject tot = values.value(QStringLiteral("4")).toObject();
        QCOMPARE(tot.value(QStringLiteral("Aparell")).toString(), QStringLiteral("All Around"));
        // A total belongs to no exercise, so it has no place in the working order and is sent with
        // 0.
        QCOMPARE(tot.value(QStringLiteral("PalmaresOrdrePas")).toString(), QStringLiteral("0"));
        QCOMPARE(tot.value(QStringLiteral("PalmaresPuntuacio")).toString(), QStringLiteral("28.750"));
        QCOMPARE(tot.value(QStringLiteral("PalmaresRanquin")).toString(), QStringLiteral("2"));
        // The members go in the service's order.
        QVERIFY(QUrlQuery(url).queryItemValue(QStringLiteral("values"), QUrl::FullyDecoded)
                    .startsWith(QLatin1String("{\"1\":{\"InscripcioId\":")));

        // The service refuses the second batch: the upload stops there, without a summary.
        srv.rebudes.clear();
        // The status is 200 both times, and the text is what refuses: an empty body accepts the
        // batch, while any words in it are taken as the reason and passed on in textError.
        srv.respostes = {testnetwork::RespostaProva{200, QByteArray()}, testnetwork::RespostaProva{200, "bad token"}};
        const ResumPujada r2 = pujarResultats(db, o, [](const QUrl &u) { return PostResultats(u); });
        QVERIFY(r2.error);
        QCOMPARE(r2.textError, QStringLiteral("bad token"));
        // Counts the accepted batch alone: the 10 of the refused one are left out, and the last 3
        // are never sent, as the two requests received show.
        QCOMPARE(r2.participants, 10);
        QCOMPARE(srv.rebudes.size(), 2);
        QVERIFY(!r2.resum);
        QVERIFY(textErrorPujada(r2, 1).endsWith(QLatin1String("bad token")));

        // A server error without a text is no accepted batch.
        srv.rebudes.clear();
        srv.respostes = {testnetwork::RespostaProva{500, QByteArray()}};
        const ResumPujada r500 = pujarResultats(db, o, [](const QUrl &u) { return PostResultats(u); });
        QVERIFY(r500.error);
        QCOMPARE(r500.participants, 0);
        QCOMPARE(srv.rebudes.size(), 1);
        // With no words from the service the message is made from the HTTP status, so the user
        // isn't left with an empty error.
        QVERIFY2(r500.textError.startsWith(QLatin1String("HTTP 500")), qPrintable(r500.textError));

        // The token never travels in clear: a host given with http:// sends nothing.
        srv.rebudes.clear();
        ServidorProva clar;
        OpcionsResultats enClar = o;
        enClar.servidor = clar.url();
        const ResumPujada rClar = pujarResultats(db, enClar, [](const QUrl &u) { return PostResultats(u); });
        // The refusal has its own flag. Both servers are checked, so the upload neither went out
        // in clear nor was turned towards the encrypted one.
        QVERIFY(rClar.senseXifrar);
        QVERIFY(clar.rebudes.isEmpty() && srv.rebudes.isEmpty());
        QCOMPARE(urlResultats(enClar, QString()).scheme(), QStringLiteral("https"));

        // Nobody carries Free1: no request.
        db.execute(QStringLiteral("Update gim set free1 = null"));
        int peticions = 0;
        const ResumPujada r3 = pujarResultats(db, o, [&](const QUrl &) { ++peticions; return RespostaResultats{true, {}}; });
        QCOMPARE(peticions, 0);
        // An upload with nobody to send is a third outcome, neither a success with a summary nor
        // an error; a caller that tests error alone would take it for a success.
        QVERIFY(!r3.resum && !r3.error);
    }

    // Every participant with a result is sent with every exercise the table holds of hers,
    // whichever of the participants' or the order's indexes lost entries after the file was opened.
    void pujadaAmbUnIndexDeParticipantsQuePerd_data()
    {
        QTest::addColumn<QString>("index");
        // An SQL condition choosing the rows whose entries are taken out of the index; "1" is true
        // for all rows and empties it.
        QTest::addColumn<QString>("perdudes");
        QTest::newRow("sound") << "" << "";
        // The subtlest loss: bib 10 is still found on apparatus 1 and 3, so a search through this
        // index would send her without her hoop and nothing would look wrong.
        QTest::newRow("order's key index lost one of hers") << "sqlite_autoindex_Rot_1" << "Num = 10 and Aparell = 2";
        QTest::newRow("order's key index lost all of hers") << "sqlite_autoindex_Rot_1" << "Num = 10";
        QTest::newRow("category index lost her") << "gim_Categoria" << "Dorsal = 10";
        QTest::newRow("category index lost all") << "gim_Categoria" << "1";
        QTest::newRow("order index lost hers") << "Rot_OrdrePas" << "Num = 10";
        QTest::newRow("subdivision index lost hers") << "Rot_Subdivisio_Control" << "Num = 10";
    }
    void pujadaAmbUnIndexDeParticipantsQuePerd()
    {
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        const QString path = competicio(QStringLiteral("pujadaindexgim.mdb"), 2, 3);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set Total = '09.500'"));
        db.execute(QStringLiteral("Update gim set Corda = '09.500', Aro = '09.500', Pilota = '09.500', Total = ' 028.500', "
                                  "free1 = 'I' || Dorsal"));
        // The loss comes after the marks are written and while db is already open, so no check
        // made on opening could have noticed it.
        if (!index.isEmpty())
            testsupport::treureEntradesIndex(path, index, perdudes);
        ResumPujada r;
        const QStringList enviats = enviatsPerLaPujada(db, false, &r);
        QVERIFY(!r.error);
        // Two participants with three apparatus and a total each: eight records whichever entries
        // were lost, the same as in the sound row.
        QCOMPARE(enviats, (QStringList{"I10 All Around", "I10 Corda", "I10 Cèrcol", "I10 Pilota", "I11 All Around", "I11 Corda",
                                       "I11 Cèrcol", "I11 Pilota"}));
    }

    // Another computer swaps two participants' bibs at each statement the upload runs: each is sent
    // with her own exercises and marks, as the file holds them before or after the swap.
    void pujadaAmbDorsalsIntercanviats_data()
    {
        QTest::addColumn<int>("sentencia");  // the upload's statement the swap comes before, 0: none
        // The counter is raised before it is compared, so its first value is 1: row 0 never
        // matches and runs without a swap, and rows 1 and 2 swap before the first and the second
        // statement.
        for (int k = 0; k <= 2; ++k)
            QTest::addRow("before statement %d", k) << k;
    }
    void pujadaAmbDorsalsIntercanviats()
    {
        QFETCH(int, sentencia);
        const QString path = competicio(QStringLiteral("pujadaswap.mdb"), 2, 3);
        store::Database db = store::Database::open(path);
        // Bib 10 on rope, hoop and ball; bib 11 on rope and hoop only.
        db.execute(QStringLiteral("Delete from Rot where Num = 11 and Aparell = 3"));
        db.execute(QStringLiteral("Update Rot set Total = '09.500'"));
        // The two differ in marks and in number of apparatus, so a mix-up shows: I10 with an
        // 8.500, or I11 with a ball. free1 is fixed from the bib now and stays with the
        // participant when the bibs change, which is what identifies her in the list.
        db.execute(QStringLiteral("Update gim set Corda = '09.500', Aro = '09.500', Pilota = '09.500', Total = ' 028.500', "
                                  "free1 = 'I' || Dorsal where Dorsal = 10"));
        db.execute(QStringLiteral("Update gim set Corda = '08.500', Aro = '08.500', Pilota = null, Total = ' 017.000', "
                                  "free1 = 'I' || Dorsal where Dorsal = 11"));
        int sentencies = 0;
        // Set after the statements that prepare the file, so the count begins with the upload's
        // own. The equality lets the swap happen once: later statements, and those of altre if
        // they pass through here too, find the counter beyond it.
        store::sentenciaHook() = [&](store::Database &) {
            if (++sentencies != sentencia)
                return;
            store::Database altre = store::Database::open(path);
            // Both tables change in one transaction, so the upload can't read a moment when gim
            // has the new bibs and Rot still the old ones.
            store::Transaction tx(altre);
            // The bibs pass through 999, in three steps: 10 to 999, 11 to 10, 999 to 11. Going
            // straight from 10 to 11 would put both participants under one bib, with no way to
            // tell them apart again.
            for (const char *t : {"gim set Dorsal = %1 where Dorsal = %2", "Rot set Num = %1 where Num = %2"}) {
                altre.execute(QStringLiteral("Update ") + QString::fromLatin1(t).arg(999).arg(10));
                altre.execute(QStringLiteral("Update ") + QString::fromLatin1(t).arg(10).arg(11));
                altre.execute(QStringLiteral("Update ") + QString::fromLatin1(t).arg(11).arg(999));
            }
            tx.commit();
        };
        // The hook is global and holds references to this function's variables. The guard clears
        // it even if the upload leaves by an exception; otherwise the next statement run by
        // another test would use variables that no longer exist.
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        ResumPujada r;
        const QStringList enviats = enviatsPerLaPujada(db, true, &r);
        store::sentenciaHook() = nullptr;
        QVERIFY(!r.error);
        // Makes sure that the upload ran enough statements for the swap to take place; without it
        // a row could pass with no swap made.
        QVERIFY(sentencies >= sentencia);
        // Seven records, as I11 has no ball. The list is the same for all the rows, since a swap
        // of bibs changes neither a participant's marks nor her exercises.
        QCOMPARE(enviats, (QStringList{"I10 All Around 28.500", "I10 Corda 9.500", "I10 Cèrcol 9.500", "I10 Pilota 9.500",
                                       "I11 All Around 17.000", "I11 Corda 8.500", "I11 Cèrcol 8.500"}));
    }
};

TORVEL_TEST_CLASS(TstPublicacio)
#include "tst_publicacio.moc"
