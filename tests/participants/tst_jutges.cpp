// The judges panel's engine: function codes chosen, moved, cleared and renumbered, locks from the
// marks in Rot, deletions, and the draw with a fixed random source; the side lists' engine:
// coaches by registry code, reserved group names and withdrawals put back.
#include <QtTest>

#include <random>

#include "common/paths.h"
#include "participants/jutges.h"
#include "participants/llistes.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace participants;
namespace jt = participants::jutges;

class TstJutges : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    store::Database nouFitxer(bool ambNotes = false)
    {
        const QString path = env->path(QStringLiteral("Jutges%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.withMarks = ambNotes;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Jutges"));
        return db;
    }

    // A judge with a code on an apparatus (English names); returns its id.
    static qint64 jutge(store::Database &db, const QString &nom, int aparell = -1, const QString &codi = QString(),
                        bool bloquejat = false)
    {
        db.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell, NumJut, SiNoRes) values (?, ?, ?, ?, ?)"),
                   {nom, aparell < 0 ? QVariant() : QVariant(jt::nomAparell(aparell, 3)),
                    aparell < 0 ? QVariant() : QVariant(aparell), codi.isEmpty() ? QVariant() : QVariant(codi), bloquejat});
        return db.lastInsertRowId();
    }

    static QString codi(store::Database &db, qint64 id) { return jt::llegirJutge(db, id).numJut; }

    // "name=apparatus/code" of every judge, by name.
    static QStringList panell(store::Database &db)
    {
        QStringList l;
        for (const QVariantList &r : db.rows(QStringLiteral("select Nom, NumAparell, NumJut from Jutges order by Nom")))
            l << r.value(0).toString() + QLatin1Char('=') + (r.value(1).isNull() ? QStringLiteral("-") : r.value(1).toString())
                     + QLatin1Char('/') + r.value(2).toString();
        return l;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Choosing and moving functions keeps each letter 1..n per apparatus.
    void codesChosenMovedAndRenumbered()
    {
        store::Database db = nouFitxer();
        const qint64 e1 = jutge(db, "a", 1, "E-1"), e2 = jutge(db, "b", 1, "E-2"), e3 = jutge(db, "c", 1, "E-3");
        const qint64 d1 = jutge(db, "d", 1, "D-1");
        // E-2 to difficulty gives D-2 and E-3 becomes E-2.
        QVERIFY(jt::triarFuncio(db, jt::llegirJutge(db, e2), 'd', 3).fet());
        QCOMPARE(codi(db, e2), QStringLiteral("D-2"));
        QCOMPARE(codi(db, e3), QStringLiteral("E-2"));
        QCOMPARE(codi(db, e1), QStringLiteral("E-1"));
        QCOMPARE(jt::llegirJutge(db, e2).tipusCom, 1);
        // Moving D-1 of rope to hoop: D-1 of hoop, rope's D-2 becomes D-1.
        QVERIFY(jt::triarAparell(db, jt::llegirJutge(db, d1), 2, 3).fet());
        QCOMPARE(codi(db, d1), QStringLiteral("D-1"));
        QCOMPARE(jt::llegirJutge(db, d1).aparell, QStringLiteral("Hoop"));
        QCOMPARE(codi(db, e2), QStringLiteral("D-1"));
        // The same apparatus again changes nothing.
        QVERIFY(jt::triarAparell(db, jt::llegirJutge(db, e2), 1, 3).fet());
        QCOMPARE(codi(db, e2), QStringLiteral("D-1"));
        // Clearing E-1: E-2 becomes E-1, the cleared judge loses its kind.
        QVERIFY(jt::esborrarCodi(db, jt::llegirJutge(db, e1), 3).fet());
        QCOMPARE(codi(db, e1), QString());
        QCOMPARE(jt::llegirJutge(db, e1).tipusCom, 0);
        QCOMPARE(codi(db, e3), QStringLiteral("E-1"));
        // A judge without an apparatus gets no function.
        const qint64 sense = jutge(db, "x");
        QVERIFY(jt::triarFuncio(db, jt::llegirJutge(db, sense), 'E', 3).fet());
        QCOMPARE(codi(db, sense), QString());
        // Every apparatus is numbered apart.
        const qint64 tots = jutge(db, "t", 0);
        QVERIFY(jt::triarFuncio(db, jt::llegirJutge(db, tots), 'D', 3).fet());
        QCOMPARE(codi(db, tots), QStringLiteral("D-1"));
        // The apparatus of a coded judge is not cleared; of one without a code it is.
        QVERIFY(jt::triarAparell(db, jt::llegirJutge(db, tots), -1, 3).fet());
        QCOMPARE(jt::llegirJutge(db, tots).numAparell, 0);
        QVERIFY(jt::triarAparell(db, jt::llegirJutge(db, e1), -1, 3).fet());
        QCOMPARE(jt::llegirJutge(db, e1).numAparell, -1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("codiEsperat");
        QTest::addColumn<QString>("text");
        QTest::newRow("fifth D") << 287 << "The apparatus Rope already has all its judges assigned.";
        QTest::newRow("seventh E by a move") << 287 << "The apparatus Ball already has all its judges assigned.";
        QTest::newRow("locked") << 285 << "A judge who has already given marks cannot be changed.";
        QTest::newRow("locked left behind") << 285 << "A judge who has already given marks cannot be changed.";
        QTest::newRow("code taken") << 291 << "The apparatus Hoop already has assigned the Judge (J-1).";
    }

    // Every refusal leaves the panel as it was.
    void refusals()
    {
        QFETCH(int, codiEsperat);
        QFETCH(QString, text);
        store::Database db = nouFitxer();
        for (int i = 1; i <= 4; ++i)
            jutge(db, QStringLiteral("d%1").arg(i), 1, QStringLiteral("D-%1").arg(i));
        for (int i = 1; i <= 6; ++i)
            jutge(db, QStringLiteral("e%1").arg(i), 3, QStringLiteral("E-%1").arg(i));
        const qint64 nou = jutge(db, "nou", 1);
        const qint64 bloc = jutge(db, "bloc", 2, "E-2", true);
        const qint64 e1 = jutge(db, "e1b", 2, "E-1");
        const qint64 j1 = jutge(db, "j1", 4, "J-1");
        jutge(db, "j1b", 2, "J-1");
        const QStringList abans = panell(db);
        jt::Resposta r;
        const QString cas = QString::fromLatin1(QTest::currentDataTag());
        if (cas == "fifth D")
            r = jt::triarFuncio(db, jt::llegirJutge(db, nou), 'D', 3);
        else if (cas == "seventh E by a move")
            r = jt::triarAparell(db, jt::llegirJutge(db, e1), 3, 3);
        else if (cas == "locked")
            r = jt::triarAparell(db, jt::llegirJutge(db, bloc), 5, 3);
        else if (cas == "locked left behind")
            r = jt::esborrarCodi(db, jt::llegirJutge(db, e1), 3);
        else
            r = jt::triarAparell(db, jt::llegirJutge(db, j1), 2, 3);
        QCOMPARE(r.codi, codiEsperat);
        QCOMPARE(r.text, text);
        QCOMPARE(panell(db), abans);
    }

    // The panel acts only on the judge it showed: another computer renamed her, or took her out and
    // entered another judge on her row id (one of the same name too: another federation and club, a
    // judge the registry holds twice; a name two judges share is no key), between the panel's
    // reading and the user's choice; the choice is refused (1336) and the judges stay as the other
    // computer left them.
    void actsOnlyOnTheJudgeShown_data()
    {
        QTest::addColumn<QString>("accio");
        QTest::addColumn<QString>("alla");
        for (const char *a : {"function", "apparatus", "code cleared", "deleted", "data"})
            for (const char *alla : {"renamed", "another on her row id", "one of her name on her row id"})
                QTest::addRow("%s, %s", a, alla) << QString::fromLatin1(a) << QString::fromLatin1(alla);
    }
    void actsOnlyOnTheJudgeShown()
    {
        QFETCH(QString, accio);
        QFETCH(QString, alla);
        store::Database db = nouFitxer();
        jutge(db, "a", 1, "E-1");
        const qint64 id = jutge(db, "b", 1, "E-2");
        db.execute(QStringLiteral("update Jutges set Fed = 'FED-A', Club = 'CLUB-A' where rowid = ?"), {id});
        const jt::Jutge mostrat = jt::llegirJutge(db, id);
        {
            store::Database altre = store::Database::open(db.path());
            if (alla == QLatin1String("renamed")) {
                altre.execute(QStringLiteral("update Jutges set Nom = 'b2' where rowid = ?"), {id});
            } else {
                altre.execute(QStringLiteral("delete from Jutges where rowid = ?"), {id});
                if (alla == QLatin1String("another on her row id"))
                    altre.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell, NumJut, SiNoRes) values "
                                                 "('c', 'Rope', 1, 'E-2', 0)"));
                else
                    altre.execute(QStringLiteral("insert into Jutges (Nom, Fed, Club, SiNoRes) values ('b', 'FED-B', 'CLUB-B', 0)"));
                QCOMPARE(altre.lastInsertRowId(), id);  // the freed row id given again
            }
        }
        const QString jutges = QStringLiteral("select rowid, Nom, Fed, Club, Aparell, NumAparell, NumJut, TipusCom from Jutges order by rowid");
        const QList<QVariantList> abans = db.rows(jutges);
        int codi = 0;
        if (accio == "function")
            codi = jt::triarFuncio(db, mostrat, 'D', 3).codi;
        else if (accio == "apparatus")
            codi = jt::triarAparell(db, mostrat, 2, 3).codi;
        else if (accio == "code cleared")
            codi = jt::esborrarCodi(db, mostrat, 3).codi;
        else if (accio == "deleted")
            codi = jt::esborrar(db, {mostrat}).desapareguts == 1 ? 1336 : 0;
        else
            codi = jt::desarDades(db, mostrat, QStringLiteral("z"), QStringLiteral("FED-A"), QStringLiteral("CLUB-A"))
                           == store::Escriptura::SenseRegistre
                       ? 1336
                       : 0;
        QCOMPARE(codi, 1336);
        QCOMPARE(db.rows(jutges), abans);
    }

    // A D judge's marks are looked for in the box the desk gives her: the second of two D judges on
    // an apparatus judged from phones has hers in D3.
    void lockOfTheSecondOfTwoDJudges()
    {
        store::Database db = nouFitxer(true);
        db.execute(QStringLiteral("update Dades set XarxaMobil = 2"));
        const qint64 d1 = jutge(db, "d1", 1, "D-1");
        const qint64 d2 = jutge(db, "d2", 1, "D-2");
        db.execute(QStringLiteral("update Rot set D2 = '04.000', D3 = null"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, d1).bloquejat);
        QVERIFY(!jt::llegirJutge(db, d2).bloquejat);
        db.execute(QStringLiteral("update Rot set D2 = null, D3 = '04.000' where rowid = (select min(rowid) from Rot where Aparell = 1)"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, d2).bloquejat);
    }

    // An E judge's marks are looked for in the box the desk gives her: with three E judges on an
    // apparatus judged from phones the second has hers in E3 and the third in E4 (artistry box 2 is
    // not shown).
    void lockOfEJudgesInTheirDesksBoxes()
    {
        store::Database db = nouFitxer(true);
        db.execute(QStringLiteral("update Dades set XarxaMobil = 2"));
        const qint64 e1 = jutge(db, "e1", 1, "E-1");
        const qint64 e2 = jutge(db, "e2", 1, "E-2");
        const qint64 e3 = jutge(db, "e3", 1, "E-3");
        db.execute(QStringLiteral("update Rot set E1 = '08.000', E2 = '08.000', E3 = null, E4 = null"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, e1).bloquejat);
        QVERIFY(!jt::llegirJutge(db, e2).bloquejat);
        QVERIFY(!jt::llegirJutge(db, e3).bloquejat);
        db.execute(QStringLiteral("update Rot set E2 = null, E3 = '08.000' where rowid = (select min(rowid) from Rot where Aparell = 1)"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, e2).bloquejat);
        QVERIFY(!jt::llegirJutge(db, e3).bloquejat);
        db.execute(QStringLiteral("update Rot set E4 = '08.000' where rowid = (select min(rowid) from Rot where Aparell = 1)"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, e3).bloquejat);
    }

    // Without phones a terminal at the apparatus that types only some judges' boxes writes a judge's
    // marks in the column of her code: the second of two D judges in D2, the second and third of
    // three E judges in E2 and E3. Those lock her as well as the desk's box for her.
    void lockWithoutPhonesInTheColumnOfTheCode_data()
    {
        QTest::addColumn<QString>("codi");     // the judge, on an apparatus with D-1, D-2, E-1, E-2, E-3
        QTest::addColumn<QString>("columna");  // the one column holding a mark on apparatus 1
        QTest::addColumn<int>("xarxaMobil");
        QTest::addColumn<bool>("bloquejada");
        QTest::newRow("D-2 in D2, no phones") << "D-2" << "D2" << 0 << true;
        QTest::newRow("D-2 in D3, no phones") << "D-2" << "D3" << 0 << true;
        QTest::newRow("D-2 in D2, phones") << "D-2" << "D2" << 2 << false;
        QTest::newRow("E-2 in E2, no phones") << "E-2" << "E2" << 0 << true;
        QTest::newRow("E-2 in E3, no phones") << "E-2" << "E3" << 0 << true;
        QTest::newRow("E-3 in E3, no phones") << "E-3" << "E3" << 0 << true;
        QTest::newRow("E-3 in E4, no phones") << "E-3" << "E4" << 0 << true;
        QTest::newRow("E-3 in E5, no phones") << "E-3" << "E5" << 0 << false;
        QTest::newRow("E-2 in E2, phones") << "E-2" << "E2" << 2 << false;
    }
    void lockWithoutPhonesInTheColumnOfTheCode()
    {
        QFETCH(QString, codi);
        QFETCH(QString, columna);
        QFETCH(int, xarxaMobil);
        QFETCH(bool, bloquejada);
        store::Database db = nouFitxer(true);
        db.execute(QStringLiteral("update Dades set XarxaMobil = ?"), {xarxaMobil});
        qint64 id = 0;
        for (const char *c : {"D-1", "D-2", "E-1", "E-2", "E-3"}) {
            const qint64 j = jutge(db, QString::fromLatin1(c), 1, QString::fromLatin1(c));
            if (codi == QLatin1String(c))
                id = j;
        }
        db.execute(QStringLiteral("update Rot set D2 = null, D3 = null, D4 = null, E2 = null, E3 = null, E4 = null, E5 = null"));
        db.execute(QStringLiteral("update Rot set [%1] = '04.000' where rowid = (select min(rowid) from Rot where Aparell = 1)")
                       .arg(columna));
        jt::calcularBloquejos(db);
        QCOMPARE(jt::llegirJutge(db, id).bloquejat, bloquejada);
    }

    // Locks come from the marks in Rot once a gymnast has a total; deletion keeps locked judges.
    void locksAndDeletion()
    {
        store::Database db = nouFitxer(true);
        const qint64 e3 = jutge(db, "e3", 2, "E-3");
        const qint64 d1tots = jutge(db, "d1", 0, "D-1");
        const qint64 j1 = jutge(db, "j1", 2, "J-1");
        const qint64 d4 = jutge(db, "d4", 5, "D-4");
        db.execute(QStringLiteral("update Rot set E3 = null"));
        db.execute(QStringLiteral("update Rot set D4 = null"));
        jt::calcularBloquejos(db);
        QVERIFY(!jt::llegirJutge(db, e3).bloquejat);
        QVERIFY(jt::llegirJutge(db, d1tots).bloquejat);  // any apparatus has a D1
        QVERIFY(!jt::llegirJutge(db, j1).bloquejat);     // no mark column
        db.execute(QStringLiteral("update Rot set E3 = '8.000' where rowid = (select min(rowid) from Rot where Aparell = 2)"));
        jt::calcularBloquejos(db);
        QVERIFY(jt::llegirJutge(db, e3).bloquejat);
        QVERIFY(!jt::llegirJutge(db, d4).bloquejat);
        // Before any total nobody is locked.
        db.execute(QStringLiteral("update gim set Total = null"));
        jt::calcularBloquejos(db);
        QVERIFY(!jt::llegirJutge(db, e3).bloquejat);
        QVERIFY(!jt::llegirJutge(db, d1tots).bloquejat);

        // Three judges deleted, one locked: two go.
        db.execute(QStringLiteral("update Jutges set SiNoRes = true where rowid = ?"), {e3});
        const jt::ResultatEsborrar r = jt::esborrar(db, {jt::llegirJutge(db, e3), jt::llegirJutge(db, j1), jt::llegirJutge(db, d4)});
        QCOMPARE(r.esborrats, 2);
        QCOMPARE(r.bloquejats, 1);
        QCOMPARE(panell(db), QStringList({"d1=0/D-1", "e3=2/E-3"}));
        // Deleting a judge whose leaving would renumber a locked one is refused.
        const qint64 e1 = jutge(db, "e1", 2, "E-1");
        jutge(db, "e2", 2, "E-2");
        db.execute(QStringLiteral("update Jutges set SiNoRes = true where Nom = 'e2'"));
        QVERIFY(jt::esborrar(db, {jt::llegirJutge(db, e1)}).refusat);
        QCOMPARE(codi(db, e1), QStringLiteral("E-1"));
    }

    // Apparatus names follow the language of the first judge with an apparatus.
    void apparatusNamesFollowTheLanguage()
    {
        store::Database db = nouFitxer();
        db.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell) values ('a', '(Tots)', 0), ('b', 'Cèrcol', 2)"));
        QVERIFY(jt::posarNomsAparells(db, 3));
        QCOMPARE(db.scalar(QStringLiteral("select Aparell from Jutges where Nom = 'a'")).toString(), QStringLiteral("(All)"));
        QCOMPARE(db.scalar(QStringLiteral("select Aparell from Jutges where Nom = 'b'")).toString(), QStringLiteral("Hoop"));
        db.execute(QStringLiteral("update Jutges set Aparell = 'Cèrcol' where Nom = 'b'"));
        QVERIFY(!jt::posarNomsAparells(db, 3));  // only the first judge is compared
    }

    void draw_data()
    {
        QTest::addColumn<int>("candidats");
        QTest::addColumn<bool>("exe");
        QTest::addColumn<bool>("ctc");
        QTest::addColumn<bool>("totes");
        QTest::addColumn<bool>("expertCorda");
        QTest::addColumn<int>("codi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codis");  // codes drawn, in apparatus order
        QTest::newRow("no candidate") << 0 << false << false << false << false << 301
                                      << "It is impossible to carry out the draw. All the judges are already designated."
                                      << QStringList();
        // Ball already has a (locked) J-1: it waits for pass 2.
        QTest::newRow("seven judges") << 7 << false << false << false << false << 0 << QString()
                                      << QStringList({"1/J-1", "1/J-2", "2/J-1", "2/J-2", "4/J-1", "5/J-1", "6/J-1"});
        QTest::newRow("five experts") << 5 << true << false << false << true << 0 << QString()
                                      << QStringList({"2/E-1", "3/E-1", "4/E-1", "5/E-1", "6/E-1"});
        QTest::newRow("experts missing") << 3 << true << false << false << true << 304
                                         << "It is impossible to carry out the draw. Shortage of 2 judges in the list."
                                         << QStringList();
        QTest::newRow("all, 36") << 36 << true << true << true << false << 0 << QString() << QStringList();
        QTest::newRow("all, 35") << 35 << true << true << true << false << 304
                                 << "It is impossible to carry out the draw. Shortage of 1 judges in the list." << QStringList();
        QTest::newRow("all, 49") << 49 << true << true << true << false << 302
                                 << "It is impossible to carry out the draw. Surplus of 1 judges in the list."
                                 << QStringList();
        // Eight passes give 47 places (ball already has its locked J-1): 13 left over.
        QTest::newRow("sixty") << 60 << false << false << false << false << 302
                               << "It is impossible to carry out the draw. Surplus of 13 judges in the list."
                               << QStringList();
    }

    // The draw with a fixed seed: refusals write nothing, a draw places every candidate once.
    void draw()
    {
        QFETCH(int, candidats);
        QFETCH(bool, exe);
        QFETCH(bool, ctc);
        QFETCH(bool, totes);
        QFETCH(bool, expertCorda);
        QFETCH(int, codi);
        QFETCH(QString, text);
        QFETCH(QStringList, codis);
        store::Database db = nouFitxer();
        for (int i = 0; i < candidats; ++i)
            jutge(db, QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')));
        if (expertCorda)
            jutge(db, "expert", 1, "E-1");
        jutge(db, "lliure", 1, "L-1");
        jutge(db, "bloc", 3, "J-1", true);
        const QStringList abans = panell(db);
        std::mt19937 gen(7);
        jt::OpcionsSorteig o;
        o.expertes1 = exe;
        o.expertes2 = ctc;
        o.totes = totes;
        o.idioma = 3;
        o.aleatori = [&gen] { return std::uniform_real_distribution<double>(0, 1)(gen); };
        const jt::ResultatSorteig r = jt::sortejar(db, o);
        QCOMPARE(r.codi, codi);
        QCOMPARE(r.text.isEmpty() ? QString() : r.text, text.isEmpty() ? QString() : text);
        if (codi != 0) {
            QCOMPARE(panell(db), abans);
            return;
        }
        // The L code and the locked judge keep theirs; no code twice on an apparatus.
        QCOMPARE(db.scalar(QStringLiteral("select NumJut from Jutges where Nom = 'lliure'")).toString(), QStringLiteral("L-1"));
        QCOMPARE(db.scalar(QStringLiteral("select NumJut from Jutges where Nom = 'bloc'")).toString(), QStringLiteral("J-1"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from (select NumAparell, NumJut from Jutges where NumJut is not null "
                                          "group by NumAparell, NumJut having count(*) > 1)"))
                     .toInt(),
                 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Jutges where substr(Nom, 1, 1) = 'c' and NumJut is null")).toInt(), 0);
        if (totes) {
            for (int a = 1; a <= 6; ++a) {
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Jutges where NumAparell = ? and NumJut in ('E-1', 'E-2')"), {a})
                             .toInt(),
                         2);
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Jutges where NumAparell = ? and substr(NumJut, 1, 2) = 'J-'"), {a}).toInt(),
                         a == 3 ? 5 : 4);
            }
            // The locked J-1 of ball is kept: the drawn judges of ball come after it.
            QCOMPARE(db.scalar(QStringLiteral("select max(NumJut) from Jutges where NumAparell = 3 and substr(NumJut, 1, 2) = 'J-'")).toString(),
                     QStringLiteral("J-5"));
            return;
        }
        QStringList drawn;
        for (const QVariantList &f : db.rows(QStringLiteral("select NumAparell, NumJut, Aparell from Jutges where substr(Nom, 1, 1) = 'c' "
                                                            "order by NumAparell, NumJut"))) {
            drawn << f.value(0).toString() + QLatin1Char('/') + f.value(1).toString();
            QCOMPARE(f.value(2).toString(), jt::nomAparell(f.value(0).toInt(), 3));
        }
        QCOMPARE(drawn, codis);
    }

    // The same seed gives the same layout; another seed another one.
    void drawIsReproducible()
    {
        auto sorteig = [this](unsigned seed) {
            store::Database db = nouFitxer();
            for (int i = 0; i < 12; ++i)
                jutge(db, QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')));
            std::mt19937 gen(seed);
            jt::OpcionsSorteig o;
            o.idioma = 3;
            o.aleatori = [&gen] { return std::uniform_real_distribution<double>(0, 1)(gen); };
            [&] { QVERIFY(jt::sortejar(db, o).fet()); }();
            return panell(db);
        };
        const QStringList a = sorteig(11);
        QCOMPARE(sorteig(11), a);
        QVERIFY(sorteig(12) != a);
        // A source that always answers the same still places every candidate.
        store::Database db = nouFitxer();
        for (int i = 0; i < 6; ++i)
            jutge(db, QStringLiteral("c%1").arg(i));
        jt::OpcionsSorteig o;
        o.aleatori = [] { return 0.0; };
        QVERIFY(jt::sortejar(db, o).fet());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Jutges where NumJut = 'J-1'")).toInt(), 6);
    }

    // Coaches by registry code, reserved group names, withdrawals put back.
    void sideLists()
    {
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from Entrenador where licencia in (9001, 9002)"));
        general.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Fed Test', 'FTX', true)"));
        general.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, club, fed, Rit) values "
                                       "(9001, 'Coach One', 'Club A', 'FTX', true), (9002, 'Other', 'B', null, false)"));
        const llistes::EntrenadorRegistre c = llistes::buscarEntrenador(general, 9001);
        QVERIFY(c.trobat);
        QCOMPARE(c.dades.nom, QStringLiteral("Coach One"));
        QCOMPARE(c.dades.federacio, QStringLiteral("Fed Test"));
        QCOMPARE(c.dades.fed, QStringLiteral("FTX"));
        QVERIFY(!llistes::buscarEntrenador(general, 9002).trobat);  // another discipline

        for (const char *nom : {"(Cap)", "(ninguno)", "(NONE)", "(Nenhum)", " (none) "})
            QVERIFY2(llistes::nomReservat(QString::fromUtf8(nom)), nom);
        QVERIFY(!llistes::nomReservat(QStringLiteral("None")));
        QCOMPARE(llistes::textTeclejat(QStringLiteral(" L'Estel ")), QStringLiteral("L\u00B4Estel"));

        store::Database db = nouFitxer();
        QVERIFY(llistes::afegirGrup(db, QStringLiteral("(Nenhum)")) == 0);
        const qint64 g = llistes::afegirGrup(db, QStringLiteral("Morning"));
        QVERIFY(g != 0);
        QCOMPARE(llistes::llegirGrups(db, QStringLiteral("(None)")).last().second, QStringLiteral("Morning"));

        // Withdrawals: free bib kept, taken bib max+1, licence already present, same name elsewhere.
        const QVariantList primer = db.rows(QStringLiteral("select Cognoms, Licencia, Categoria, Dataneix, Club from gim order by Dorsal")).first();
        db.execute(QStringLiteral("update gim set Licencia = 555 where Cognoms = ?"), {primer.value(0)});
        const qint64 maxim = db.scalar(QStringLiteral("select max(Dorsal) from gim")).toLongLong();
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, Club) values ('Free', 500, 'Cat', 'C1')"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, Club) values ('Taken', 10, 'Cat', 'C1')"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Licencia) values ('Present', 600, 555)"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, Dataneix, Club) values (?, 700, ?, ?, 'Another')"),
                   {primer.value(0), primer.value(2), primer.value(3)});
        QList<llistes::Baixa> baixes = llistes::llegirBaixes(db);
        QCOMPARE(baixes.size(), 4);
        std::sort(baixes.begin(), baixes.end(), [](const llistes::Baixa &a, const llistes::Baixa &b) { return a.id < b.id; });
        const llistes::Reinsercio r = llistes::reinsertar(db, baixes);
        QCOMPARE(r.presents.size(), 1);
        QCOMPARE(r.fallits.size(), 0);
        QVERIFY(r.afegits.contains(500));
        QVERIFY(r.afegits.contains(700));
        QVERIFY(!r.afegits.contains(600));
        QVERIFY(maxim < 500);
        QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim where Cognoms = 'Taken'")).toLongLong(), 501);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Licencia = 555")).toInt(), 1);
        // A row without a name stays.
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal) values (null, 800)"));
        const qint64 buida = db.lastInsertRowId();
        QCOMPARE(llistes::reinsertar(db, llistes::llegirBaixes(db)).fallits, QList<qint64>({buida}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes")).toInt(), 1);
    }
    // A withdrawn gymnast with her key comes back while her namesake in every field (name, category,
    // birth date, club; no licence) is on the list: she is someone else, so the return brings her
    // back under her own key, and the namesake keeps hers.
    void tornadaAmbHomonima()
    {
        store::Database db = nouFitxer();
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Dataneix, Club, Institucio) values "
                                  "(40, 'Bessona', 'Cat', '2015-03-01', 'C1', 'queda'), (41, 'Bessona', 'Cat', '2015-03-01', 'C1', 'marxa')"));
        const qint64 queda = db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'queda'")).toLongLong();
        const qint64 marxa = db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'marxa'")).toLongLong();
        QVERIFY(marxa != 0 && marxa != queda);
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, Dataneix, Club, Institucio, IdGim) select "
                                  "Cognoms, Dorsal, Categoria, Dataneix, Club, Institucio, IdGim from gim where Dorsal = 41"));
        db.execute(QStringLiteral("delete from gim where Dorsal = 41"));
        const llistes::Reinsercio r = llistes::reinsertar(db, llistes::llegirBaixes(db));
        QCOMPARE(r.presents, QList<qint64>());
        QCOMPARE(r.afegits, QList<qint64>{41});
        QCOMPARE(db.rows(QStringLiteral("select Institucio, IdGim from gim where Cognoms = 'Bessona' order by Dorsal")),
                 (QList<QVariantList>{{QStringLiteral("queda"), queda}, {QStringLiteral("marxa"), marxa}}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes")).toInt(), 0);
    }
};

TORVEL_TEST_CLASS(TstJutges)
#include "tst_jutges.moc"
