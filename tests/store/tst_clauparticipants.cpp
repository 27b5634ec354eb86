// The participants' keys the competition file gives: one of its own for every participant row, kept
// through bib changes, never shared and never given again, whoever writes the row.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/fixture.h"
#include "support/testmain.h"
#include "scoring/identitat.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "store/upgrade.h"

using store::Database;

namespace {

QString plantilla()
{
    return qEnvironmentVariable("TORVEL_SHIPPED_DIR") + QStringLiteral("/RG/Gim~¬.mdb");
}

qint64 clau(Database &db, qint64 dorsal)
{
    return db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal}).toLongLong();
}

QByteArray contingut(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The key guarantees as the file holds them, by SQL: every key an integer from 1 up, no two rows on
// one, the counter an integer at or above every key, and the triggers and index as the template's.
void comprovarSencer(Database &db)
{
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where typeof(IdGim) <> 'integer' or IdGim < 1 "
                                      "or IdGim > ?"), {store::ClauParticipantMaxima}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim")).toInt(),
             db.scalar(QStringLiteral("select count(*) from gim")).toInt());
    QCOMPARE(db.scalar(QStringLiteral("select typeof(UltimaClauGim) from Dades")).toString(), QStringLiteral("integer"));
    QVERIFY(db.scalar(QStringLiteral("select UltimaClauGim from Dades")).toLongLong()
            >= db.scalar(QStringLiteral("select max(IdGim) from gim")).toLongLong());
    Database model = Database::open(plantilla());
    const QString objectes = QStringLiteral("select name, replace(sql, ' IF NOT EXISTS', '') from sqlite_master "
                                            "where name like 'gim_IdGim%' order by name");
    QCOMPARE(db.rows(objectes), model.rows(objectes));
}

}  // namespace

class tst_clauparticipants : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString nou(const QString &nom)
    {
        const QString path = m_dir.filePath(nom);
        QFile::remove(path);
        QFile::copy(plantilla(), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return path;
    }

private slots:
    // Each way a row comes and goes, with what the keys must be after it.
    void unaClauPerParticipant()
    {
        Database db = Database::open(nou(QStringLiteral("claus.mdb")));
        // Namesakes in every field, and two groups of one name, each get a key of their own.
        for (qint64 d : {10, 11, 12, 13})
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt) values (?, 'Anna', 'Alevi', 'CG', ?)"),
                       {d, d >= 12});
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim where IdGim is not null")).toInt(), 4);
        const qint64 anna = clau(db, 10);

        // A bib change and a swap carry the key with the row.
        db.execute(QStringLiteral("update gim set Dorsal = 20 where Dorsal = 10"));
        db.execute(QStringLiteral("update gim set Dorsal = -1 where Dorsal = 11"));
        db.execute(QStringLiteral("update gim set Dorsal = 11 where Dorsal = 20"));
        db.execute(QStringLiteral("update gim set Dorsal = 10 where Dorsal = -1"));
        QCOMPARE(clau(db, 11), anna);

        // The highest key deleted, or withdrawn into the notebook: a newcomer on the freed bib gets
        // a key never given before.
        const qint64 ultima = clau(db, 13);
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, IdGim) values ('Anna', 13, ?)"), {ultima});
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (13, 'Anna')"));
        QVERIFY(clau(db, 13) > ultima);
        const qint64 nova = clau(db, 13);
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (13, 'Anna')"));
        QVERIFY(clau(db, 13) > nova);

        // A row brought back with its key keeps it; one brought with a key another row holds, or
        // whose key is emptied, gets a new one.
        db.execute(QStringLiteral("delete from gim where Dorsal = 13"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (14, 'Anna', ?)"), {ultima});
        QCOMPARE(clau(db, 14), ultima);
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (15, 'Anna', ?)"), {anna});
        QVERIFY(clau(db, 15) != anna && clau(db, 15) > clau(db, 14));
        QCOMPARE(clau(db, 11), anna);
        db.execute(QStringLiteral("update gim set IdGim = null where Dorsal = 12"));
        QVERIFY(clau(db, 12) > clau(db, 15));
        db.execute(QStringLiteral("update gim set IdGim = ? where Dorsal = 12"), {anna});
        QVERIFY(clau(db, 12) != anna);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where IdGim is null")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim")).toInt(),
                 db.scalar(QStringLiteral("select count(*) from gim")).toInt());
    }

    // Rows copied with their keys into a file whose counter is behind them: the newcomers there are
    // numbered above every key the file holds.
    void copiaAmbClaus()
    {
        Database db = Database::open(nou(QStringLiteral("copia.mdb")));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (1, 'Berta', 500)"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, IdGim) values ('Carla', 900)"));
        db.execute(QStringLiteral("update Dades set UltimaClauGim = null"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (2, 'Dana')"));
        QCOMPARE(clau(db, 1), 500);
        QCOMPARE(clau(db, 2), 901);
    }

    // A file whose keys another tool damaged: the open's check finds it (a read-only look writes
    // nothing), mends it in one go and says so; then two newcomers, a bib change and a mark stored
    // at the desk each reach the right participant (found by her tag in Institucio).
    void clausDanyades_data()
    {
        QTest::addColumn<QString>("dany");         // SQL run with the triggers away (":v20" builds a version-20 file)
        QTest::addColumn<bool>("senseDisparadors"); // the triggers stay away
        QTest::addColumn<QString>("alterat");      // a trigger of the same name that gives no key
        QTest::addColumn<QStringList>("noves");    // the tags whose key the open renews
        QTest::newRow("text") << "update gim set IdGim = 'abc' where Institucio = 'b'" << false << QString() << QStringList{"b"};
        QTest::newRow("real") << "update gim set IdGim = 2.9 where Institucio = 'b'" << false << QString() << QStringList{"b"};
        QTest::newRow("blob") << "update gim set IdGim = x'02' where Institucio = 'b'" << false << QString() << QStringList{"b"};
        QTest::newRow("zero") << "update gim set IdGim = 0 where Institucio = 'b'" << false << QString() << QStringList{"b"};
        QTest::newRow("negative") << "update gim set IdGim = -3 where Institucio = 'b'" << false << QString() << QStringList{"b"};
        QTest::newRow("shared") << "update gim set IdGim = 1 where Institucio = 'b'" << false << QString() << QStringList{"a", "b"};
        QTest::newRow("key at the limit") << "update gim set IdGim = 9223372036854775807 where Institucio = 'b'" << false
                                          << QString() << QStringList{"b"};
        QTest::newRow("counter at the limit") << "update Dades set UltimaClauGim = 9223372036854775807" << false << QString()
                                              << QStringList{};
        QTest::newRow("counter text") << "update Dades set UltimaClauGim = 'abc'" << false << QString() << QStringList{};
        QTest::newRow("triggers dropped") << QString() << true << QString() << QStringList{};
        QTest::newRow("trigger altered")
            << QString() << false
            << "create trigger gim_IdGim_Nova after insert on gim when 0 begin select 1; end" << QStringList{};
        QTest::newRow("version 20, counter at the limit") << ":v20" << false << QString() << QStringList{};
    }
    void clausDanyades()
    {
        QFETCH(QString, dany);
        QFETCH(bool, senseDisparadors);
        QFETCH(QString, alterat);
        QFETCH(QStringList, noves);
        const QString path = nou(QStringLiteral("danyat-%1.mdb").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QHash<QString, qint64> abans;
        {
            Database db = Database::open(path);
            for (const char *tag : {"a", "b", "c"}) {
                db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Institucio) values "
                                          "((select coalesce(max(Dorsal), 9) + 1 from gim), 'Anna', ?)"), {QString::fromLatin1(tag)});
                db.execute(QStringLiteral("insert into Rot (Num, Aparell) select Dorsal, 1 from gim where Institucio = ?"),
                           {QString::fromLatin1(tag)});
            }
            for (const QVariantList &r : db.rows(QStringLiteral("select Institucio, IdGim from gim")))
                abans.insert(r.value(0).toString(), r.value(1).toLongLong());
            QCOMPARE(abans.value(QStringLiteral("c")), 3);
            db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
            db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
            if (dany == QLatin1String(":v20")) {
                // A file of version 20 whose counter column (made by another tool) holds the limit.
                db.execute(QStringLiteral("drop index gim_IdGim"));
                for (const char *t : {"gim", "Baixes", "Conjunts"})
                    db.execute(QStringLiteral("alter table %1 drop column IdGim").arg(QString::fromLatin1(t)));
                db.execute(QStringLiteral("update Dades set Versio = 20, UltimaClauGim = 9223372036854775807"));
            } else if (!dany.isEmpty()) {
                db.execute(dany);
            }
            if (dany != QLatin1String(":v20") && !senseDisparadors)
                for (const QString &sql : store::objectesClauParticipants())
                    if (sql.contains(QLatin1String("TRIGGER")))
                        db.execute(sql);
            if (!alterat.isEmpty()) {
                db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
                db.execute(alterat);
            }
        }
        // A read-only look finds it and writes nothing.
        const QByteArray danyat = contingut(path);
        if (dany != QLatin1String(":v20")) {
            Database lectura = Database::openReadOnly(path);
            QVERIFY(!store::garantirClausParticipants(lectura, nullptr, false));
        }
        QCOMPARE(contingut(path), danyat);

        // The open.
        store::InformeClaus informe;
        QCOMPARE(store::ActualitzarVersioCompeticio(path, QString(), QString(), &informe), store::VersioCompeticio);
        QCOMPARE(informe.danyat(), dany != QLatin1String(":v20"));
        QCOMPARE(informe.clausNoves, int(noves.size()));
        Database db = Database::open(path);
        comprovarSencer(db);
        for (auto it = abans.cbegin(); it != abans.cend(); ++it) {
            const qint64 ara = db.scalar(QStringLiteral("select IdGim from gim where Institucio = ?"), {it.key()}).toLongLong();
            if (noves.contains(it.key()))
                QVERIFY(ara > 3);
            else
                QCOMPARE(ara, it.value());
        }
        // Checked again, sound: nothing more to mend.
        store::InformeClaus despres;
        QVERIFY(store::garantirClausParticipants(db, &despres, false));
        QVERIFY(!despres.danyat());

        // Two newcomers, each on a key of her own above every other.
        const qint64 maxim = db.scalar(QStringLiteral("select max(IdGim) from gim")).toLongLong();
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Institucio) values (20, 'Anna', 'd'), (21, 'Anna', 'e')"));
        for (const QVariantList &r : db.rows(QStringLiteral("select typeof(IdGim), IdGim from gim where Institucio in ('d', 'e')"))) {
            QCOMPARE(r.value(0).toString(), QStringLiteral("integer"));
            QVERIFY(r.value(1).toLongLong() > maxim);
        }
        comprovarSencer(db);

        // A bib change carries her key along; the desk stores her mark on her exercise.
        const qint64 b = db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'b'")).toLongLong();
        db.execute(QStringLiteral("update gim set Dorsal = 30 where Institucio = 'b'"));
        db.execute(QStringLiteral("update Rot set Num = 30 where Num = 11"));
        QCOMPARE(db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'b'")).toLongLong(), b);
        const scoring::Identitat ella = scoring::identitatDelDorsal(db, 30);
        const std::optional<qint64> on = scoring::dorsalDeLExercici(db, ella, 1);
        QVERIFY(on.has_value());
        QCOMPARE(*on, 30);
        for (const char *tag : {"a", "c", "d"}) {
            const qint64 dorsal = db.scalar(QStringLiteral("select Dorsal from gim where Institucio = ?"), {QString::fromLatin1(tag)}).toLongLong();
            QCOMPARE(scoring::dorsalDe(db, scoring::identitatDelDorsal(db, dorsal)), std::optional<qint64>(dorsal));
        }
        comprovarSencer(db);
    }

    // What names a participant by her key (her group's members, the phones' routes, the scorers'
    // corrections) when the open mends the keys: a damaged key that was hers alone follows her to
    // her fresh key; a key two held reaches neither; a key named only there keeps the counter above
    // it, so that no newcomer inherits it. Each mend is told.
    void clausQueElsNomenen_data()
    {
        QTest::addColumn<QString>("dany");      // SQL run with the triggers away
        QTest::addColumn<QVariant>("nomenada");  // the key the other tables name (null: b's, after the damage)
        QTest::addColumn<QString>("va");         // whom the rows naming it reach after the open: a tag, or nobody
        const QVariant deB;
        QTest::newRow("text key") << "update gim set IdGim = 'abc' where Institucio = 'b'" << deB << "b";
        QTest::newRow("blob key") << "update gim set IdGim = x'01' where Institucio = 'b'" << deB << "b";
        QTest::newRow("real key") << "update gim set IdGim = 2.5 where Institucio = 'b'" << deB << "b";
        QTest::newRow("key 0") << "update gim set IdGim = 0 where Institucio = 'b'" << deB << "b";
        QTest::newRow("key beyond the limit") << "update gim set IdGim = 9223372036854775807 where Institucio = 'b'" << deB << "b";
        QTest::newRow("shared key") << "update gim set IdGim = 1 where Institucio = 'b'" << deB << "";
        QTest::newRow("shared text key") << "update gim set IdGim = 'abc' where Institucio in ('a', 'b')" << deB << "";
        QTest::newRow("key named only by the others") << QString() << QVariant(qint64(500)) << "";
    }
    void clausQueElsNomenen()
    {
        QFETCH(QString, dany);
        QFETCH(QVariant, nomenada);
        QFETCH(QString, va);
        const QString path = nou(QStringLiteral("nomenen-%1.mdb").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        for (const char *taula : {"Conjunts", "RutesMobils", "Correccions"}) {
            {
                Database db = Database::open(path);
                db.execute(QStringLiteral("delete from gim"));
                db.execute(QStringLiteral("delete from Conjunts"));
                db.execute(QStringLiteral("drop table if exists RutesMobils"));
                db.execute(QStringLiteral("drop table if exists Correccions"));
                db.execute(QStringLiteral("update Dades set UltimaClauGim = null"));
                for (const char *tag : {"a", "b", "c"})
                    db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Institucio) values "
                                              "((select coalesce(max(Dorsal), 9) + 1 from gim), 'Anna', ?)"), {QString::fromLatin1(tag)});
                db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
                db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
                if (!dany.isEmpty())
                    db.execute(dany);
                for (const QString &sql : store::objectesClauParticipants())
                    if (sql.contains(QLatin1String("TRIGGER")))
                        db.execute(sql);
                const QVariant clauNomenada =
                    nomenada.isNull() ? db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'b'")) : nomenada;
                // The phones' routes as the phones' service keeps them (its number 12 leads to bib 11).
                db.execute(QStringLiteral("create table RutesMobils (Id INTEGER PRIMARY KEY, Competicio TEXT COLLATE JET NOT NULL, "
                                          "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Dorsal INTEGER, Vigent INTEGER NOT NULL "
                                          "DEFAULT 0, Exportacio TEXT, IdGim INTEGER)"));
                store::crearTaulaCorreccions(db);
                const QString t = QString::fromLatin1(taula);
                if (t == QLatin1String("Conjunts"))
                    db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, IdGim) values ('Anna', 'Berta', ?)"), {clauNomenada});
                else if (t == QLatin1String("RutesMobils"))
                    db.execute(QStringLiteral("insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, IdGim) "
                                              "values ('7', 12, 1, 11, 1, ?)"), {clauNomenada});
                else
                    db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (11, 1, 'D1', ?)"),
                               {clauNomenada});
            }
            store::InformeClaus informe;
            store::ActualitzarVersioCompeticio(path, QString(), QString(), &informe);
            // Every mend is told.
            QVERIFY2(informe.danyat(), taula);
            Database db = Database::open(path);
            comprovarSencer(db);
            const QVariant ara = db.scalar(QStringLiteral("select IdGim from %1").arg(QString::fromLatin1(taula)));
            const QVariant qui = db.scalar(QStringLiteral("select Institucio from gim where IdGim = ?"), {ara});
            QVERIFY2(va.isEmpty() ? qui.isNull() : qui.toString() == va,
                     qPrintable(QStringLiteral("%1 names %2, held by %3").arg(QString::fromLatin1(taula), ara.toString(), qui.toString())));
            // A newcomer's key is one nothing named before.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Institucio) values (20, 'Anna', 'd')"));
            const qint64 nova = clau(db, 20);
            QVERIFY(nova > 500 || !nomenada.isValid());
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where IdGim = ?").arg(QString::fromLatin1(taula)), {nova}).toInt(), 0);
        }
    }

    // A file of version 20 whose phones' routes name their participant by the bib they lead to
    // (Dorsal; Num is the phones' own number, which differs once a route was moved) and whose
    // scorers' corrections name her by her bib (Num): the upgrade gives each the key of the one
    // holding that bib.
    void rutesDeVersio20()
    {
        const QString path = nou(QStringLiteral("versio20.mdb"));
        {
            Database db = Database::open(path);
            for (const char *tag : {"a", "b", "c"})
                db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Institucio) values "
                                          "((select coalesce(max(Dorsal), 9) + 1 from gim), 'Anna', ?)"), {QString::fromLatin1(tag)});
            db.execute(QStringLiteral("create table RutesMobils (Id INTEGER PRIMARY KEY, Competicio TEXT COLLATE JET NOT NULL, "
                                      "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Dorsal INTEGER, Vigent INTEGER NOT NULL "
                                      "DEFAULT 0, Exportacio TEXT)"));
            // The phones' 12 leads to bib 11 (b), their 10 to bib 12 (c), their 11 to nobody.
            db.execute(QStringLiteral("insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent) values "
                                      "('7', 12, 1, 11, 1), ('7', 10, 1, 12, 1), ('7', 11, 1, null, 1)"));
            db.execute(QStringLiteral("create table Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Columna TEXT "
                                      "COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))"));
            db.execute(QStringLiteral("insert into Correccions values (11, 1, 'D1'), (12, 1, 'E1')"));
            testsupport::tornarAVersio20(db);
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        Database db = Database::open(path);
        comprovarSencer(db);
        const QString de = QStringLiteral("select g.Institucio from %1 t left join gim g on g.IdGim = t.IdGim where %2");
        QCOMPARE(db.scalar(de.arg(QStringLiteral("RutesMobils"), QStringLiteral("t.Num = 12"))).toString(), QStringLiteral("b"));
        QCOMPARE(db.scalar(de.arg(QStringLiteral("RutesMobils"), QStringLiteral("t.Num = 10"))).toString(), QStringLiteral("c"));
        QVERIFY(db.scalar(de.arg(QStringLiteral("RutesMobils"), QStringLiteral("t.Num = 11"))).isNull());
        QCOMPARE(db.scalar(de.arg(QStringLiteral("Correccions"), QStringLiteral("t.Columna = 'D1'"))).toString(), QStringLiteral("b"));
        QCOMPARE(db.scalar(de.arg(QStringLiteral("Correccions"), QStringLiteral("t.Columna = 'E1'"))).toString(), QStringLiteral("c"));
    }

    // A file of the first version with keys holds the triggers of then: a read-only look finds it
    // sound, and the open brings them up to date without calling it damage.
    void disparadorsAntics()
    {
        const QString path = nou(QStringLiteral("antics.mdb"));
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (10, 'Anna'), (11, 'Berta')"));
            const QString cal = QStringLiteral(
                " WHEN NEW.[IdGim] IS NULL OR EXISTS (SELECT 1 FROM [gim] WHERE [IdGim] = NEW.[IdGim] AND [Dorsal] <> "
                "NEW.[Dorsal]) BEGIN UPDATE [Dades] SET [UltimaClauGim] = max(coalesce([UltimaClauGim], 0), coalesce((SELECT "
                "max([IdGim]) FROM [gim]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes]), 0)) + 1; UPDATE [gim] SET "
                "[IdGim] = (SELECT max([UltimaClauGim]) FROM [Dades]) WHERE [Dorsal] = NEW.[Dorsal]; END");
            db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
            db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
            db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS [gim_IdGim_Nova] AFTER INSERT ON [gim]") + cal);
            db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS [gim_IdGim_Buida] AFTER UPDATE OF [IdGim] ON [gim]") + cal);
        }
        {
            Database lectura = Database::openReadOnly(path);
            QVERIFY(store::garantirClausParticipants(lectura, nullptr, false));
        }
        store::InformeClaus informe;
        store::ActualitzarVersioCompeticio(path, QString(), QString(), &informe);
        QVERIFY(informe.antics);
        QVERIFY(!informe.danyat());
        Database db = Database::open(path);
        comprovarSencer(db);
        QCOMPARE(clau(db, 10), 1);
        QCOMPARE(clau(db, 11), 2);
    }

    // A key that the file gives no room above (a sound key at the limit): the open refuses the file
    // with its cause and leaves it as it was.
    void clausExhaurides()
    {
        const QString path = nou(QStringLiteral("exhaurides.mdb"));
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
            db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (10, 'Anna', ?)"), {store::ClauParticipantMaxima});
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, IdGim) values (11, 'Berta', 0)"));
        }
        const QByteArray abans = contingut(path);
        try {
            store::ActualitzarVersioCompeticio(path);
            QFAIL("a file without room for a key was taken");
        } catch (const store::ClausExhaurides &e) {
            QCOMPARE(e.causa(), store::FitxerDanyat::Causa::Claus);
        }
        QCOMPARE(contingut(path), abans);
    }
};

TORVEL_TEST_CLASS(tst_clauparticipants)
#include "tst_clauparticipants.moc"
