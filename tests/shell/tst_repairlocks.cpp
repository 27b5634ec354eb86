// What the repair reads of a competition it does not hold through a connection of its own (its
// identity, its first pages) is read without giving away the locks a connection of this program
// holds on it: the system gives up all of a process's locks on a file when any handle of the
// process on it closes, and another computer would then write the file under a transaction of
// ours, or under the repair's hold.
#include <QtTest>

#include <QCryptographicHash>
#include <QFile>
#include <QScopeGuard>
#include <sqlite3.h>

#include <optional>

#include "common/databasefile.h"
#include "common/replacefile.h"
#include "shell/repair.h"
#include "shell/repairswap.h"
#include "store/database.h"
#include "support/lockprobe.h"
#include "support/testenv.h"
#include "support/testmain.h"

class TstRepairLocks : public QObject {
    Q_OBJECT

private slots:
    void lookingAtTheFileKeepsOurLocks_data()
    {
        QTest::addColumn<QString>("qui");  // who holds the file: "transaccio", or the repair ("retingut")
        QTest::addColumn<QString>("que");  // what looks at it
        QTest::newRow("identity, under our transaction") << "transaccio" << "identitat";
        QTest::newRow("identity, under the repair's hold") << "retingut" << "identitat";
        QTest::newRow("Dades' tree looked for, under our transaction") << "transaccio" << "dades";
    }
    void lookingAtTheFileKeepsOurLocks()
    {
        QFETCH(QString, qui);
        QFETCH(QString, que);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb"));
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Dades (Id INTEGER, Nom TEXT, Clau BLOB)"));
            db.execute(QStringLiteral("insert into Dades values (1, 'Copa', randomblob(3000))"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_OK);

        std::optional<store::Database> db;
        std::optional<shell::FitxerRetingut> retingut;
        if (qui == QLatin1String("transaccio")) {
            db.emplace(store::Database::open(path));
            db->beginTransaction();
            db->execute(QStringLiteral("update Dades set Nom = 'Copa 2'"));
        } else {
            retingut.emplace(path, 0, true);
            QCOMPARE(retingut->estat(), shell::FitxerRetingut::Estat::Retingut);
        }
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        if (que == QLatin1String("identitat")) {
            const shell::Identitat id = shell::identitatFitxer(path);
            QCOMPARE(id.mida, qint64(bytes.size()));
            QCOMPARE(id.resum, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        } else {
            QVERIFY(!shell::dadesMesAmplaQueLaTaula(path));
        }
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        if (db)
            db->rollback();
        db.reset();
        retingut.reset();
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_OK);
    }

    // Another program writes the file (its connection holds the lock it writes under) while this
    // one opens it, saves over it or holds it for a repair, and the journal's header is caught
    // half-written (half of the mark there, as a look at a network folder may find it between two
    // of the writer's writes). A journal a writer holds is never played back: the open goes on and
    // reads what was committed, the save and the hold wait for the writer (the file in use), and
    // the writer's rows all stay. The same when the writer keeps its journal between transactions
    // (its header zeroed at each end), and when it takes the file between the two looks at the
    // header, and when it ends, its journal gone, between the moment this program finds the
    // journal there and its look at it (and may begin again before a second look). Such a header
    // that nobody writes still stops all three, and its file stays.
    void aWritersHalfWrittenJournalIsItsOwn_data()
    {
        QTest::addColumn<QString>("pas");    // the other program's step
        QTest::addColumn<QString>("accio");  // what this program does meanwhile
        QTest::addColumn<QString>("files");  // the file's rows in the end
        const struct {
            const char *nom, *pas, *files;
        } passos[] = {
            {"writing its journal's header", "escriu", "0,1"},
            {"journal kept, writing its header again", "persisteix", "0,1,2"},
            {"journal kept, header zeroed, idle", "quiet", "0,1"},
            {"takes the file between two looks", "entremig", "0,1,2"},
            {"commits as its journal is looked at", "acaba", "0,1"},
            {"commits as its journal is looked at, and writes again", "torna", "0,1,2"},
            {"nobody: another program's file", "ningu", "0"},
        };
        for (const auto &p : passos)
            for (const char *accio : {"open", "save over", "repair hold"})
                QTest::addRow("%s, %s", p.nom, accio) << QString::fromLatin1(p.pas) << QString::fromLatin1(accio)
                                                      << QString::fromLatin1(p.files);
    }
    void aWritersHalfWrittenJournalIsItsOwn()
    {
        QFETCH(QString, pas);
        QFETCH(QString, accio);
        QFETCH(QString, files);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb")), journal = path + QStringLiteral("-journal");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY)"));
            db.execute(QStringLiteral("insert into Fila values (0)"));
        }
        sqlite3 *w = nullptr;
        auto tancar = qScopeGuard([&] { sqlite3_close(w); });
        const auto exec = [&](const char *sql) {
            char *err = nullptr;
            const int rc = sqlite3_exec(w, sql, nullptr, nullptr, &err);
            const QString e = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            return rc == SQLITE_OK ? QString() : QStringLiteral("%1: %2").arg(QString::fromLatin1(sql), e);
        };
        // Half of the mark reached the journal; the other half is what was there before.
        QByteArray abans;
        const auto capcalera = [&](const QByteArray &bytes) {
            QFile j(journal);
            if (!j.open(QIODevice::ReadWrite))
                return false;
            if (abans.isNull())
                abans = j.read(8);
            return j.seek(0) && j.write(bytes) == bytes.size();
        };
        const QByteArray mitja("\xd9\xd5\x05\xf9\x00\x00\x00\x00", 8);
        if (pas == QLatin1String("ningu")) {
            QFile j(journal);
            QVERIFY(j.open(QIODevice::WriteOnly) && j.write(mitja + QByteArray(1016, 'x')) == 1024);
        } else {
            // Another program's connection: through SQLite's plain layer, none of ours.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &w, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
            if (pas == QLatin1String("escriu") || pas == QLatin1String("acaba") || pas == QLatin1String("torna")) {
                QCOMPARE(exec("BEGIN IMMEDIATE; INSERT INTO Fila VALUES (1)"), QString());
                if (pas == QLatin1String("escriu"))
                    QVERIFY(capcalera(mitja));
            } else {
                QCOMPARE(exec("PRAGMA journal_mode=PERSIST; BEGIN IMMEDIATE; INSERT INTO Fila VALUES (1); COMMIT"), QString());
                if (pas == QLatin1String("persisteix")) {
                    QCOMPARE(exec("BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2)"), QString());
                    QVERIFY(capcalera(mitja));
                } else if (pas == QLatin1String("entremig")) {
                    // The first look finds the kept journal as the writer begins to write it again.
                    QVERIFY(capcalera(mitja));
                    abans.clear();
                }
            }
        }
        int cops = 0;
        QString errorEntremig;
        common::journalJudgmentHook() = [&](const QString &j) {
            if (j == journal && pas == QLatin1String("entremig") && cops++ == 0)
                errorEntremig = exec("BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2)");
        };
        int mirades = 0;
        QString errorMirada;
        common::companionLookHook() = [&](const QString &c, bool gone) {
            if (c != journal || (pas != QLatin1String("acaba") && pas != QLatin1String("torna")))
                return;
            ++mirades;
            if (mirades == 1)
                errorMirada = exec("COMMIT");
            else if (mirades == 2 && gone && pas == QLatin1String("torna"))
                errorMirada = exec("BEGIN IMMEDIATE; INSERT INTO Fila VALUES (2)");
        };
        auto treure = qScopeGuard([] {
            common::journalJudgmentHook() = nullptr;
            common::companionLookHook() = nullptr;
        });

        const bool escriptor = pas != QLatin1String("quiet") && pas != QLatin1String("ningu") && pas != QLatin1String("acaba");
        const bool alie = pas == QLatin1String("ningu");
        if (accio == QLatin1String("open")) {
            QString error;
            try {
                store::Database db = store::Database::open(path);
                // What was committed before the writer began.
                QCOMPARE(db.scalar(QStringLiteral("select group_concat(n) from (select n from Fila order by n)")).toString(),
                         escriptor ? (pas == QLatin1String("escriu") ? QStringLiteral("0") : QStringLiteral("0,1"))
                                   : files);
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
            }
            QVERIFY2(alie == !error.isEmpty(), qPrintable(error));
            if (alie)
                QVERIFY2(error.contains(journal), qPrintable(error));
        } else if (accio == QLatin1String("save over")) {
            common::FileReplacement r(path);
            QVERIFY(!r.working().isEmpty());
            {
                store::Database nou = store::Database::create(r.working());
                nou.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY)"));
                nou.execute(QStringLiteral("insert into Fila values (100)"));
            }
            const QString motiu = r.commit();
            const common::ReplaceFailure esperat = alie ? common::ReplaceFailure::Journal
                                                  : escriptor ? common::ReplaceFailure::InUse
                                                              : common::ReplaceFailure::None;
            QVERIFY2(r.failure() == esperat, qPrintable(QStringLiteral("%1 (%2)").arg(motiu).arg(int(r.failure()))));
            if (esperat == common::ReplaceFailure::None)
                files = QStringLiteral("100");
        } else {
            shell::FitxerRetingut retingut(path, 0, false);
            QCOMPARE(int(retingut.estat()), int(escriptor ? shell::FitxerRetingut::Estat::EnUs
                                                   : alie   ? shell::FitxerRetingut::Estat::NoEsPot
                                                            : shell::FitxerRetingut::Estat::Retingut));
            QCOMPARE(retingut.diariAlie(), alie ? journal : QString());
        }
        common::journalJudgmentHook() = nullptr;
        common::companionLookHook() = nullptr;
        QCOMPARE(errorEntremig, QString());
        QCOMPARE(errorMirada, QString());
        QCOMPARE(mirades > 1, pas == QLatin1String("acaba") || pas == QLatin1String("torna"));
        QCOMPARE(cops > 0, pas == QLatin1String("entremig"));

        // The writer's header whole again, and its transaction committed.
        if (!abans.isEmpty())
            QVERIFY(capcalera(abans));
        if (w && !sqlite3_get_autocommit(w))
            QCOMPARE(exec("COMMIT"), QString());
        sqlite3_close(w);
        w = nullptr;
        if (alie) {
            QFile j(journal);
            QVERIFY(j.open(QIODevice::ReadOnly));
            QCOMPARE(j.read(8), mitja);
            j.close();
            QVERIFY(QFile::remove(journal));
        }
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select group_concat(n) from (select n from Fila order by n)")).toString(), files);
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // A journal of another file at the name while a connection holds the file's write lock and
    // has written nothing yet: no journal there is that writer's, and nothing removes the other
    // file's once the writer ends, so the next reader would play it back. The open, the save over
    // the file and the repair's hold (before it waits for the writer) all refuse it, and the file
    // and the journal stay as they were.
    void anotherFilesJournalBesideAWriterThatHasWrittenNothing_data()
    {
        QTest::addColumn<QString>("accio");
        for (const char *accio : {"open", "save over", "repair hold"})
            QTest::newRow(accio) << QString::fromLatin1(accio);
    }
    void anotherFilesJournalBesideAWriterThatHasWrittenNothing()
    {
        QFETCH(QString, accio);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb")), journal = path + QStringLiteral("-journal");
        const QString altre = env.path(QStringLiteral("altre.mdb"));
        for (const QString &p : {path, altre}) {
            store::Database db = store::Database::create(p);
            db.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY, b BLOB)"));
            db.execute(QStringLiteral("insert into Fila values (0, NULL)"));
        }
        sqlite3 *w = nullptr, *a = nullptr;
        auto tancar = qScopeGuard([&] {
            sqlite3_close(w);
            sqlite3_close(a);
        });
        const auto exec = [](sqlite3 *c, const char *sql) {
            char *err = nullptr;
            const int rc = sqlite3_exec(c, sql, nullptr, nullptr, &err);
            const QString e = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            return rc == SQLITE_OK ? QString() : QStringLiteral("%1: %2").arg(QString::fromLatin1(sql), e);
        };
        // The writer at our file: the lock taken, nothing written.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &w, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(exec(w, "BEGIN IMMEDIATE"), QString());
        // The other file's journal, taken while its write had spilled pages into it.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(altre).constData(), &a, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(exec(a, "PRAGMA cache_size=2; BEGIN IMMEDIATE; DELETE FROM Fila; INSERT INTO Fila VALUES (1, randomblob(200000))"),
                 QString());
        QVERIFY(QFile::copy(altre + QStringLiteral("-journal"), journal));
        QCOMPARE(exec(a, "ROLLBACK"), QString());
        QFile j(journal);
        QVERIFY(j.open(QIODevice::ReadOnly));
        const QByteArray seu = j.readAll();
        j.close();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray nostre = f.readAll();
        f.close();

        if (accio == QLatin1String("open")) {
            QString error;
            try {
                store::Database db = store::Database::open(path);
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
            }
            QVERIFY2(error.startsWith(QStringLiteral("3051 ")) && error.contains(journal), qPrintable(error));
        } else if (accio == QLatin1String("save over")) {
            common::FileReplacement r(path);
            QVERIFY(!r.working().isEmpty());
            {
                store::Database nou = store::Database::create(r.working());
                nou.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY, b BLOB)"));
            }
            const QString motiu = r.commit();
            QVERIFY2(r.failure() == common::ReplaceFailure::Journal, qPrintable(QStringLiteral("%1 (%2)").arg(motiu).arg(int(r.failure()))));
        } else {
            shell::FitxerRetingut retingut(path, 0, false);
            QCOMPARE(int(retingut.estat()), int(shell::FitxerRetingut::Estat::NoEsPot));
            QCOMPARE(retingut.diariAlie(), journal);
        }
        // The writer ends without writing: the file and the other file's journal are untouched.
        QCOMPARE(exec(w, "ROLLBACK"), QString());
        sqlite3_close(w);
        w = nullptr;
        QVERIFY(j.open(QIODevice::ReadOnly));
        QVERIFY(j.readAll() == seu);
        j.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == nostre);
        f.close();
        QVERIFY(QFile::remove(journal));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select group_concat(n) from Fila")).toString(), QStringLiteral("0"));
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // Another program opens the file a save has just put in place and writes it before the save
    // is done (its pages spilling into the file under a small cache). Its journal is its own and
    // stays: were its computer to stop right after the save, the next opening plays that journal
    // back and finds the saved rows whole; what it does afterwards (commit, roll back) is told as
    // done and leaves the file as it says.
    void aWriterOnTheSavedFileKeepsItsJournal_data()
    {
        QTest::addColumn<QByteArray>("durant");  // what the writer does once the new file is in place
        QTest::addColumn<QByteArray>("despres");  // what it does once the save is done
        QTest::addColumn<int>("sencersAturat");  // saved rows whole were its computer to stop after the save
        QTest::addColumn<int>("sencersFinal");  // saved rows whole once it is done
        const QByteArray comenca = "BEGIN IMMEDIATE", escriu = "BEGIN IMMEDIATE; UPDATE Fila SET v = randomblob(1500)";
        QTest::newRow("spilled, stops") << escriu << QByteArray() << 300 << 300;
        QTest::newRow("spilled, commits after") << escriu << QByteArray("COMMIT") << 300 << 0;
        QTest::newRow("spilled, rolls back after") << escriu << QByteArray("ROLLBACK") << 300 << 300;
        QTest::newRow("begun, writes and commits after") << comenca << QByteArray("UPDATE Fila SET v = randomblob(1500); COMMIT") << 300 << 0;
        QTest::newRow("committed") << escriu + "; COMMIT" << QByteArray() << 0 << 0;
        QTest::newRow("rolled back") << escriu + "; ROLLBACK" << QByteArray() << 300 << 300;
    }
    void aWriterOnTheSavedFileKeepsItsJournal()
    {
        QFETCH(QByteArray, durant);
        QFETCH(QByteArray, despres);
        QFETCH(int, sencersAturat);
        QFETCH(int, sencersFinal);
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb")), journal = path + QStringLiteral("-journal");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY, v BLOB)"));
            db.execute(QStringLiteral("insert into Fila values (0, null)"));
        }
        sqlite3 *w = nullptr;
        auto tancar = qScopeGuard([&] {
            sqlite3_close(w);
            common::replaceFaultHook() = nullptr;
        });
        const auto exec = [&](const QByteArray &sql) {
            char *err = nullptr;
            const int rc = sqlite3_exec(w, sql.constData(), nullptr, nullptr, &err);
            const QString e = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            return rc == SQLITE_OK ? QString() : QStringLiteral("%1: %2 (%3)").arg(QString::fromLatin1(sql), e).arg(rc);
        };
        common::FileReplacement r(path);
        QVERIFY(!r.working().isEmpty());
        {
            store::Database nou = store::Database::create(r.working());
            nou.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY, v BLOB)"));
            nou.execute(QStringLiteral("with recursive c(i) as (select 1 union all select i + 1 from c where i < 300) "
                                       "insert into Fila select i, zeroblob(1500) from c"));
        }
        QString errorEscriptor;
        common::replaceFaultHook() = [&](common::ReplaceStep s, const QString &) {
            if (s == common::ReplaceStep::Swapped && !w) {
                if (sqlite3_open_v2(QFile::encodeName(path).constData(), &w, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                    errorEscriptor = QStringLiteral("open");
                else
                    errorEscriptor = exec("PRAGMA cache_size = 5; " + durant);
            }
            return true;
        };
        const QString motiu = r.commit();
        common::replaceFaultHook() = nullptr;
        QVERIFY2(motiu.isEmpty(), qPrintable(motiu));
        QCOMPARE(errorEscriptor, QString());
        const bool enCurs = !sqlite3_get_autocommit(w);
        const bool diariViu = QFile::exists(journal);
        // What a stop of the writer's computer leaves now: the file as it is, and its journal.
        const QString copia = env.path(QStringLiteral("aturat.mdb"));
        QVERIFY(QFile::copy(path, copia));
        if (diariViu)
            QVERIFY(QFile::copy(journal, copia + QStringLiteral("-journal")));
        const QString errorFinal = despres.isEmpty() ? QString() : exec(despres);
        sqlite3_close(w);
        w = nullptr;
        const QString sencers = QStringLiteral("select count(*) from Fila where v = zeroblob(1500)");
        {
            store::Database aturat = store::Database::open(copia);
            const int n = aturat.scalar(sencers).toInt();
            QVERIFY2(n == sencersAturat,
                     qPrintable(QStringLiteral("%1 of the 300 saved rows whole after the stop; the writer's journal %2; what it did after: %3")
                                    .arg(n)
                                    .arg(diariViu ? QStringLiteral("stayed") : QStringLiteral("was gone"))
                                    .arg(errorFinal.isEmpty() ? QStringLiteral("done") : errorFinal)));
            QCOMPARE(aturat.scalar(QStringLiteral("select count(*) from Fila")).toInt(), 300);
            QVERIFY(aturat.integrityProblems().isEmpty());
        }
        QCOMPARE(errorFinal, QString());
        // (Its journal is there as long as its transaction wrote and has not ended.)
        if (enCurs && durant.contains("UPDATE"))
            QVERIFY(diariViu);
        QVERIFY(!QFile::exists(journal));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Fila")).toInt(), 300);
        QCOMPARE(db.scalar(sencers).toInt(), sencersFinal);
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // Another program keeps writing its own file at the journal's name (no header of SQLite's,
    // nothing blank) while nobody holds the competition: each look finds it changed. It is still
    // nobody's journal: the open is refused naming it, and the file stays as that program left it.
    void aForeignFileChangingUnderTheLooksStays()
    {
        testsupport::TestEnv env(false);
        const QString path = env.path(QStringLiteral("copa.mdb")), journal = path + QStringLiteral("-journal");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (n INTEGER PRIMARY KEY)"));
            db.execute(QStringLiteral("insert into Fila values (0)"));
        }
        const auto escriure = [&](const QByteArray &linia) {
            QFile j(journal);
            return j.open(QIODevice::Append) && j.write(linia) == linia.size();
        };
        QVERIFY(escriure("log of another program\n"));
        int linies = 0;
        common::journalJudgmentHook() = [&](const QString &j) {
            if (j == journal)
                escriure(QByteArray("line ") + QByteArray::number(++linies) + '\n');
        };
        auto treure = qScopeGuard([] { common::journalJudgmentHook() = nullptr; });
        QString error;
        try {
            store::Database db = store::Database::open(path);
            db.scalar(QStringLiteral("select count(*) from Fila"));
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        common::journalJudgmentHook() = nullptr;
        QVERIFY2(QFile::exists(journal), qPrintable(QStringLiteral("the other program's file was removed (%1 looks changed it)").arg(linies)));
        QFile j(journal);
        QVERIFY(j.open(QIODevice::ReadOnly));
        QVERIFY(j.readAll().startsWith("log of another program\n"));
        QVERIFY2(error.contains(journal), qPrintable(error));
    }
};

TORVEL_TEST_CLASS(TstRepairLocks)
#include "tst_repairlocks.moc"
