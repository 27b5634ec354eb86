// Another program writes the file (a real process on the same file) at each step of its
// transaction while this one opens it: every row that program commits stays, a journal it left
// when it was killed is played back, and a journal or log of another file left at the name is
// never played into ours.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <cstdio>
#include <iostream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/causaerror.h"
#include "common/databasefile.h"
#include "common/messages.h"
#include "common/replacefile.h"
#include "altreprograma.h"
#include "store/database.h"
#include "store/journalstamp.h"
#include "store/storeerror.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

using storetest::AltreEscriptor;
using storetest::etiquetes;
using storetest::posarPerNom;

// Opens path and reads its rows' tags into *vistes, or the store's refusal into *error.
void obrirILlegir(const QString &path, QString *vistes, QString *error)
{
    try {
        store::Database db = store::Database::open(path);
        *vistes = etiquetes(db).join(u',');
    } catch (const store::StoreError &e) {
        *error = QString::number(e.number()) + u' ' + e.description();
    }
}

QByteArray bytesDelFitxer(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstDiariAltre : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int espera = 0;

    QString fitxerNou(const QString &nom, int pagina = 4096)
    {
        const QString path = env->path(nom);
        common::removeDatabaseFile(path);
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("PRAGMA page_size=%1").arg(pagina));
        db.execute(QStringLiteral("VACUUM"));
        db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
        db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        return path;
    }

    // A file made and put in log mode by a plain program alone: its header's stamp field holds 0.
    QString fitxerSenseSegell(const QString &nom)
    {
        const QString path = env->path(nom);
        common::removeDatabaseFile(path);
        sqlite3 *h = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        const auto tancar = qScopeGuard([h] { sqlite3_close(h); });
        [&] {
            QCOMPARE(rc, SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "PRAGMA page_size=4096; create table Fila (Etiqueta TEXT, b BLOB); "
                                     "insert into Fila values ('A0', NULL); PRAGMA journal_mode=WAL",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }();
        return path;
    }

    // Another file's log (and its shared memory) as a program killed in log mode left them, its
    // one row 'ALTRE': a program of ours (capa empty) or a plain one, on a file of ours or on one
    // never stamped.
    void logDUnAltre(QByteArray *log, QByteArray *shm = nullptr, const QString &capa = QString(), bool senseSegell = false)
    {
        const QString altrePath = senseSegell ? fitxerSenseSegell(QStringLiteral("estrany.mdb")) : fitxerNou(QStringLiteral("estrany.mdb"));
        if (senseSegell)
            QCOMPARE(bytesDelFitxer(altrePath).mid(common::DatabaseStampOffset, 4), QByteArray(4, '\0'));
        AltreEscriptor altre(altrePath, capa);
        QCOMPARE(altre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        QCOMPARE(altre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
        QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', NULL)"), QStringLiteral("ok"));
        altre.matar();
        *log = bytesDelFitxer(altrePath + QStringLiteral("-wal"));
        QVERIFY(log->size() > 32);
        if (shm) {
            *shm = bytesDelFitxer(altrePath + QStringLiteral("-shm"));
            QVERIFY(shm->size() >= 32768);
        }
    }

    // A program of ours keeping the file in log mode, its commit of 'B1' in the log.
    static void enLogAmbB1(AltreEscriptor &nostre)
    {
        QCOMPARE(nostre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        QCOMPARE(nostre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(nostre.ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>(false);
        espera = store::esperaBloqueigMs();
        store::setEsperaBloqueigMs(300);
    }
    void cleanupTestCase() { store::setEsperaBloqueigMs(espera); }

    // The other program stands at a step of its write (or was killed there) while the file is
    // opened; then it goes on (or not). The rows in the end are counted by their tags.
    void openingWhileAnotherProgramWrites_data()
    {
        QTest::addColumn<QString>("capa");      // the other program's layer: "" the program's, "unix" plain
        QTest::addColumn<QStringList>("abans"); // what it does before the open
        QTest::addColumn<QString>("despres");   // then: SQL, "kill" (-9) or "" (nothing)
        QTest::addColumn<bool>("obre");         // whether the open goes through
        QTest::addColumn<QString>("files");     // the rows in the end
        const QString gran = QStringLiteral("randomblob(300000)");
        const QStringList escriuGran{QStringLiteral("PRAGMA cache_size=2"), QStringLiteral("BEGIN IMMEDIATE"),
                                     QStringLiteral("insert into Fila values ('B1', %1)").arg(gran)};
        QTest::newRow("begun, nothing written") << QString() << QStringList{"BEGIN IMMEDIATE"}
                                                << "insert into Fila values ('B1', NULL); COMMIT" << true << "A0,B1";
        QTest::newRow("a row in its cache") << QString() << QStringList{"BEGIN IMMEDIATE", "insert into Fila values ('B1', NULL)"}
                                            << "COMMIT" << true << "A0,B1";
        QTest::newRow("a row in its cache, rolled back")
            << QString() << QStringList{"BEGIN IMMEDIATE", "insert into Fila values ('B1', NULL)"} << "ROLLBACK" << true << "A0";
        QTest::newRow("committed, idle") << QString() << QStringList{"insert into Fila values ('B1', NULL)"} << "" << true << "A0,B1";
        QTest::newRow("a row in its cache, killed")
            << QString() << QStringList{"BEGIN IMMEDIATE", "insert into Fila values ('B1', NULL)"} << "kill" << true << "A0";
        // Killed with pages of its write in the file: the journal is hot.
        QTest::newRow("spilled, killed") << QString() << (escriuGran + QStringList{"!kill"}) << "" << true << "A0";
        QTest::newRow("spilled, killed, persisted journal")
            << QString() << (QStringList{"PRAGMA journal_mode=PERSIST", "insert into Fila values ('B0', NULL)"} + escriuGran + QStringList{"!kill"}) << ""
            << true << "A0,B0";
        QTest::newRow("spilled, killed, truncated journal")
            << QString() << (QStringList{"PRAGMA journal_mode=TRUNCATE", "insert into Fila values ('B0', NULL)"} + escriuGran + QStringList{"!kill"})
            << "" << true << "A0,B0";
        QTest::newRow("persisted journal, committed, idle")
            << QString() << QStringList{"PRAGMA journal_mode=PERSIST", "insert into Fila values ('B1', NULL)"} << "" << true << "A0,B1";
        QTest::newRow("a plain writer spilled a new table, killed")
            << "unix" << QStringList{"PRAGMA cache_size=2", "BEGIN IMMEDIATE", "create table Altra (x)",
                                     QStringLiteral("insert into Fila values ('B1', %1)").arg(gran), "!kill"}
            << "" << true << "A0";
        QTest::newRow("log mode, committed, open") << QString()
                                                   << QStringList{"PRAGMA journal_mode=WAL", "insert into Fila values ('B1', NULL)"} << ""
                                                   << true << "A0,B1";
        QTest::newRow("log mode, committed, killed")
            << QString() << QStringList{"PRAGMA journal_mode=WAL", "insert into Fila values ('B1', NULL)"} << "kill" << true << "A0,B1";
    }
    void openingWhileAnotherProgramWrites()
    {
        QFETCH(QString, capa);
        QFETCH(QStringList, abans);
        QFETCH(QString, despres);
        QFETCH(bool, obre);
        QFETCH(QString, files);
        const QString path = fitxerNou(QStringLiteral("copa.mdb"));
        AltreEscriptor altre(path, capa);
        for (const QString &sql : abans) {
            if (sql == QLatin1String("!kill"))
                altre.matar();
            else
                QCOMPARE(altre.ordre(sql), QStringLiteral("ok"));
        }
        QString error;
        std::optional<store::Database> db;
        try {
            db.emplace(store::Database::open(path));
            etiquetes(*db);
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        if (despres == QLatin1String("kill"))
            altre.matar();
        else if (!despres.isEmpty())
            QCOMPARE(altre.ordre(despres), QStringLiteral("ok"));
        altre.acabar();
        QVERIFY2(error.isEmpty() == obre, qPrintable(error));
        if (!db)
            db.emplace(store::Database::open(path));
        QCOMPARE(etiquetes(*db).join(u','), files);
        QCOMPARE(db->integrityProblems(), QStringList());
    }

    // A journal or a log of another file (a copy of this one that went its own way, or another
    // file altogether) put at the name is never played into ours: the open refuses, and both files
    // stay as they were.
    void foreignCompanionNeverPlayedIn_data()
    {
        QTest::addColumn<QString>("quin");   // "journal" or "wal"
        QTest::addColumn<bool>("copia");     // the other file a copy of ours
        QTest::addColumn<int>("pagina");     // the other file's page size
        for (const QString &quin : {QStringLiteral("journal"), QStringLiteral("wal")})
            for (const bool copia : {true, false})
                for (const int pagina : {4096, 1024})
                    QTest::addRow("%s of %s, page %d", qPrintable(quin), copia ? "a copy" : "another file", pagina)
                        << quin << copia << pagina;
    }
    void foreignCompanionNeverPlayedIn()
    {
        QFETCH(QString, quin);
        QFETCH(bool, copia);
        QFETCH(int, pagina);
        const QString path = fitxerNou(QStringLiteral("nostre.mdb"));
        const QString altrePath = env->path(QStringLiteral("altre.mdb"));
        if (copia) {
            common::removeDatabaseFile(altrePath);
            QVERIFY(QFile::copy(path, altrePath));
            if (pagina != 4096) {
                store::Database d = store::Database::open(altrePath);
                d.execute(QStringLiteral("PRAGMA page_size=%1").arg(pagina));
                d.execute(QStringLiteral("VACUUM"));
            }
        } else {
            fitxerNou(QStringLiteral("altre.mdb"), pagina);
        }
        {
            AltreEscriptor altre(altrePath);
            if (quin == QLatin1String("wal")) {
                QCOMPARE(altre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', randomblob(20000))"), QStringLiteral("ok"));
            } else {
                QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', randomblob(300000))"), QStringLiteral("ok"));
            }
            altre.matar();
        }
        const QString company = path + u'-' + quin;
        QVERIFY(QFile::exists(altrePath + u'-' + quin));
        QVERIFY(QFile::copy(altrePath + u'-' + quin, company));
        const QByteArray nostre = bytesDelFitxer(path), seu = bytesDelFitxer(company);
        QString error;
        try {
            store::Database db = store::Database::open(path);
            error = QStringLiteral("opened: ") + etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            error = QString::number(e.number());
        }
        if (error == QLatin1String("3051")) {
            QVERIFY(bytesDelFitxer(path) == nostre);
            QVERIFY(bytesDelFitxer(company) == seu);
        }
        QFile::remove(company);
        const QStringList restants = [&] {
            store::Database db = store::Database::open(path);
            return etiquetes(db);
        }();
        QCOMPARE(restants, QStringList{QStringLiteral("A0")});
        QVERIFY2(error == QLatin1String("3051") || error == QLatin1String("opened: A0"), qPrintable(error));
    }

    // A file another program keeps in log mode, with commits in its log, goes back to a rollback
    // journal while it is opened or saved over, between the look at its log and the read of its
    // header: the header then says rollback journal, but the log it goes with was put in and is
    // gone. The open goes through with every row; the save replaces the file.
    void aLogPutInWhileItIsLookedAtIsNoStranger_data()
    {
        QTest::addColumn<bool>("desar");
        QTest::newRow("open") << false;
        QTest::newRow("save over") << true;
    }
    void aLogPutInWhileItIsLookedAtIsNoStranger()
    {
        QFETCH(bool, desar);
        const QString path = fitxerNou(QStringLiteral("nostre.mdb"));
        const QString log = path + QStringLiteral("-wal");
        AltreEscriptor altre(path);
        QCOMPARE(altre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        QCOMPARE(altre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(altre.ordre("insert into Fila values ('B1', randomblob(20000))"), QStringLiteral("ok"));
        QVERIFY(QFileInfo(log).size() > 32);
        int cops = 0;
        QString entremig;
        common::journalJudgmentHook() = [&](const QString &j) {
            if (j == log && cops++ == 0)
                entremig = altre.ordre("PRAGMA journal_mode=DELETE");
        };
        auto treure = qScopeGuard([] { common::journalJudgmentHook() = nullptr; });
        QString resultat;
        if (desar) {
            common::FileReplacement r(path);
            QVERIFY(!r.working().isEmpty());
            {
                store::Database nou = store::Database::create(r.working());
                nou.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
                nou.execute(QStringLiteral("insert into Fila values ('NOU', NULL)"));
            }
            resultat = r.commit();
        }
        try {
            store::Database db = store::Database::open(path);
            resultat += etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            resultat += QString::number(e.number()) + u' ' + e.description();
        }
        common::journalJudgmentHook() = nullptr;
        QVERIFY(cops > 0);
        QCOMPARE(entremig, QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(log));
        QCOMPARE(resultat, desar ? QStringLiteral("NOU") : QStringLiteral("A0,B1"));
    }

    // A journal of another file put at the name while another program holds the file's write lock
    // without having written anything yet (its own journal not begun): the open must not take it
    // for that writer's. Once the writer ends without writing, nothing deletes it, and the next
    // read of our connection would play it back into the file.
    void foreignJournalBesideAWriterThatHasWrittenNothing_data()
    {
        QTest::addColumn<QString>("final");  // how the writer ends
        QTest::addColumn<QString>("capa");   // the layer the other file's journal was written through
        QTest::newRow("rolls back") << "ROLLBACK" << QString();
        QTest::newRow("commits nothing") << "COMMIT" << QString();
        QTest::newRow("rolls back, a plain writer's journal") << "ROLLBACK" << "unix";
    }
    void foreignJournalBesideAWriterThatHasWrittenNothing()
    {
        QFETCH(QString, final);
        QFETCH(QString, capa);
        const QString path = fitxerNou(QStringLiteral("nostre.mdb"));
        const QString altrePath = fitxerNou(QStringLiteral("altre.mdb"));
        {
            AltreEscriptor altre(altrePath, capa);
            QCOMPARE(altre.ordre("update Fila set Etiqueta = 'ALTRE0'"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("alter table Fila rename to Altra"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("insert into Altra values ('ALTRE', randomblob(300000))"), QStringLiteral("ok"));
            altre.matar();
        }
        AltreEscriptor escriptor(path);
        QCOMPARE(escriptor.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
        const QString diari = path + QStringLiteral("-journal");
        QVERIFY(QFile::copy(altrePath + QStringLiteral("-journal"), diari));
        QString resultat;
        try {
            store::Database db = store::Database::open(path);
            QCOMPARE(escriptor.ordre(final), QStringLiteral("ok"));
            resultat = QStringLiteral("opened: ") + etiquetes(db).join(u',');
            const QStringList problemes = db.integrityProblems();
            if (!problemes.isEmpty())
                resultat += QStringLiteral(" damaged: ") + problemes.join(u' ');
        } catch (const store::StoreError &e) {
            resultat = QString::number(e.number()) + u' ' + e.description();
        }
        escriptor.acabar();
        const bool hiEs = QFile::exists(diari);
        QFile::remove(diari);
        QVERIFY2(resultat == QLatin1String("opened: A0") || resultat.startsWith(QLatin1String("3051 ")), qPrintable(resultat));
        QString despres;
        try {
            store::Database db = store::Database::open(path);
            despres = etiquetes(db).join(u',') + u' ' + db.integrityProblems().join(u' ');
        } catch (const store::StoreError &e) {
            despres = QString::number(e.number()) + u' ' + e.description();
        }
        qInfo() << "open:" << resultat << "journal left:" << hiEs << "the file then:" << despres;
        QCOMPARE(despres.trimmed(), QStringLiteral("A0"));
        QVERIFY2(hiEs, "the journal of the other file was removed");
    }

    // Another file's journal or log, or another program's file, at the name of our file's journal
    // or log, where the open let it through or never saw it: beside a writer of ours that holds the
    // file with nothing written yet, put there while we hold the file open, or beside a file left
    // in log mode. Whatever comes next (a read, a write, or that writer ends and then a read),
    // nothing of it is played or taken into our file: the read stops on it, naming it, the file
    // stays byte for byte, and our rows stay.
    void companionNeverTakenInLater_data()
    {
        QTest::addColumn<QString>("quin");    // "file", "journal" (stamped), "untold journal" (plain), "wal",
                                              // "link to a journal" (at the name, to another file's journal)
        QTest::addColumn<QString>("quan");    // "writer", "held", "log mode"
        QTest::addColumn<QString>("accio");   // "read", "write", "writer ends, read"
        for (const char *quin : {"file", "journal", "untold journal", "wal", "link to a journal"})
            for (const char *quan : {"writer", "held", "log mode"})
                for (const char *accio : {"read", "write", "writer ends, read"})
                    QTest::addRow("%s, %s, %s", quin, quan, accio) << quin << quan << accio;
    }
    void companionNeverTakenInLater()
    {
        QFETCH(QString, quin);
        QFETCH(QString, quan);
        QFETCH(QString, accio);
        const QString path = fitxerNou(QStringLiteral("nostre.mdb"));
        const QString sufix = quin == QLatin1String("wal") ? QStringLiteral("-wal") : QStringLiteral("-journal");
        const QString company = path + sufix;
        // The stranger, made first wherever it comes from.
        QByteArray estrany;
        if (quin == QLatin1String("file")) {
            estrany = QByteArray("Notes of another program, kept here by chance.\n").repeated(200);
        } else {
            const QString altrePath = fitxerNou(QStringLiteral("altre.mdb"));
            AltreEscriptor altre(altrePath, quin == QLatin1String("untold journal") ? QStringLiteral("unix") : QString());
            if (quin == QLatin1String("wal")) {
                QCOMPARE(altre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', randomblob(20000))"), QStringLiteral("ok"));
            } else if (quin == QLatin1String("journal") || quin == QLatin1String("link to a journal")) {
                QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', randomblob(300000))"), QStringLiteral("ok"));
            } else {
                // Rows rewritten in place, over pages past the first: the journal holds no record
                // of the first page, and no stamp.
                QCOMPARE(altre.ordre("with recursive n(x) as (select 1 union all select x + 1 from n where x < 40) "
                                     "insert into Fila select 'ALTRE' || x, randomblob(3000) from n"),
                         QStringLiteral("ok"));
                QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(altre.ordre("update Fila set Etiqueta = 'ALTRE', b = randomblob(3000) where b is not null"), QStringLiteral("ok"));
            }
            altre.matar();
            estrany = bytesDelFitxer(altrePath + sufix);
            QVERIFY(estrany.size() > 512);
            if (quin == QLatin1String("untold journal")) {
                common::JournalStamp segell;
                QVERIFY(!common::readJournalStamp(estrany.left(64), &segell));
            }
        }
        const QString desti = env->path(QStringLiteral("un altre diari"));
        const auto posar = [&] {
            QFile::remove(desti);
            QFile f(quin == QLatin1String("link to a journal") ? desti : company);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
            if (quin == QLatin1String("link to a journal"))
                QVERIFY(QFile::link(desti, company));
        };
        QStringList dites;    // what the reads told, in order
        QStringList esperades{QStringLiteral("A0")};
        QString altres;       // any other failure
        const auto fer = [&](const std::function<void()> &pas) {
            try {
                pas();
                return true;
            } catch (const store::StoreError &e) {
                if (e.number() == store::jet::CannotOpen && e.description().contains(company))
                    dites << e.description();
                else if (e.number() != store::jet::CouldNotUpdateLocked && e.number() != store::jet::Locked)
                    altres += QString::number(e.number()) + u' ' + e.description() + u'\n';
                return false;
            }
        };
        std::optional<AltreEscriptor> escriptor;
        std::optional<store::Database> db;
        const auto obrir = [&] { fer([&] { db.emplace(store::Database::open(path)); etiquetes(*db); }); };
        if (quan == QLatin1String("log mode")) {
            AltreEscriptor enLog(path);
            QCOMPARE(enLog.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(enLog.ordre("insert into Fila values ('A1', NULL)"), QStringLiteral("ok"));
            enLog.acabar();
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
            QCOMPARE(bytesDelFitxer(path).at(18), char(2));
            esperades << QStringLiteral("A1");
        }
        if (quan == QLatin1String("writer")) {
            escriptor.emplace(path);
            QCOMPARE(escriptor->ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            posar();
            obrir();
        } else if (quan == QLatin1String("held")) {
            obrir();
            QVERIFY(db);
            posar();
        } else {
            posar();
            obrir();
        }
        if (db) {
            if (accio == QLatin1String("read")) {
                fer([&] { etiquetes(*db); });
            } else if (accio == QLatin1String("write")) {
                if (fer([&] { db->execute(QStringLiteral("insert into Fila values ('N1', NULL)")); }))
                    esperades << QStringLiteral("N1");
            } else {
                if (!escriptor) {
                    escriptor.emplace(path);
                    escriptor->ordre("BEGIN IMMEDIATE");
                }
                escriptor->ordre("ROLLBACK");
                escriptor.reset();
                fer([&] { etiquetes(*db); });
            }
        }
        // Whoever still writes ends; our connection reads once more.
        if (escriptor) {
            QCOMPARE(escriptor->ordre("ROLLBACK"), QStringLiteral("ok"));
            escriptor.reset();
        }
        if (db)
            fer([&] { etiquetes(*db); });
        db.reset();
        const bool intacte = bytesDelFitxer(company) == estrany;
        QFile::remove(company);
        store::Database despres = store::Database::open(path);
        std::sort(esperades.begin(), esperades.end());
        QCOMPARE(etiquetes(despres), esperades);
        QCOMPARE(despres.integrityProblems(), QStringList());
        QVERIFY2(intacte, "the stranger was changed or removed");
        QVERIFY2(altres.isEmpty(), qPrintable(altres));
        QVERIFY2(!dites.isEmpty(), "the stranger was never told");
    }

    // Another program keeps our file open in log mode with a commit in its log; a log of another
    // file is then put at the log's name as a new file (renamed over it: the other program's handle
    // stays on its own log). Our connection opens the file and reads (or writes): it never shows
    // the stranger's rows as ours, never writes into the stranger, and the other program's commit
    // and our own stay in the file.
    void aStrangersLogBesideALiveLogIsNotTakenIn_data()
    {
        QTest::addColumn<QString>("accio");  // "read" or "write"
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
    }
    void aStrangersLogBesideALiveLogIsNotTakenIn()
    {
        QFETCH(QString, accio);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString log = path + QStringLiteral("-wal");
        QByteArray estrany;
        logDUnAltre(&estrany);
        if (QTest::currentTestFailed())
            return;
        AltreEscriptor viu(path);
        enLogAmbB1(viu);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(posarPerNom(env->path(QStringLiteral("posat.tmp")), log, estrany));
        QStringList esperades{QStringLiteral("A0"), QStringLiteral("B1")};
        QStringList vistes;
        QString error;
        try {
            store::Database db = store::Database::open(path);
            vistes << etiquetes(db).join(u',');
            if (accio == QLatin1String("write")) {
                db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
                esperades << QStringLiteral("N1");
                vistes << etiquetes(db).join(u',');
            }
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        const bool intacte = bytesDelFitxer(log) == estrany;
        viu.acabar();
        QFile::remove(log);
        store::Database despres = store::Database::open(path);
        const QString finals = etiquetes(despres).join(u',');
        // What our connection read: every row of the file at each read, or a refusal naming the
        // stranger.
        QStringList llegibles{QStringLiteral("A0,B1")};
        if (accio == QLatin1String("write"))
            llegibles << QStringLiteral("A0,B1,N1");
        QVERIFY2(error.isEmpty() ? vistes == llegibles : error.contains(log),
                 qPrintable(QStringLiteral("read %1 (error: %2), the file holds %3").arg(vistes.join(u'|'), error, finals)));
        QVERIFY2(intacte, "the stranger was changed");
        QCOMPARE(finals, esperades.join(u','));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A writer of another program beginning a new log writes the new salts into the index before
    // the log's header: while it holds the lock it writes the log under, a log that differs from
    // the index is looked at again, and taken in once the writer has written its header (here the
    // log's salts are set apart and put back between two looks, the writer holding its lock). One
    // that stays apart is refused in the end, named, and the file keeps every row.
    void aLiveWritersLogApartFromItsIndexIsLookedAtAgain_data()
    {
        QTest::addColumn<bool>("torna");
        QTest::newRow("the writer writes its header") << true;
        QTest::newRow("the log stays apart") << false;
    }
    void aLiveWritersLogApartFromItsIndexIsLookedAtAgain()
    {
        QFETCH(bool, torna);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString log = path + QStringLiteral("-wal");
        AltreEscriptor viu(path);
        enLogAmbB1(viu);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(viu.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
        const QByteArray salts = bytesDelFitxer(log).mid(16, 8);
        QCOMPARE(salts.size(), 8);
        const auto posar = [&](const QByteArray &bytes) {
            QFile f(log);
            return f.open(QIODevice::ReadWrite) && f.seek(16) && f.write(bytes) == bytes.size();
        };
        QByteArray altres = salts;
        for (char &c : altres)
            c = char(~c);
        QVERIFY(posar(altres));
        int crides = 0;
        common::logTakeInHook() = [&](const QString &) {
            if (++crides == 2 && torna)
                posar(salts);
        };
        auto treure = qScopeGuard([] { common::logTakeInHook() = nullptr; });
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        common::logTakeInHook() = nullptr;
        if (torna)
            QCOMPARE(vistes + error, QStringLiteral("A0,B1"));
        else
            QVERIFY2(error.contains(log), qPrintable(vistes + error));
        QVERIFY(posar(salts));
        QCOMPARE(viu.ordre("ROLLBACK"), QStringLiteral("ok"));
        viu.acabar();
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0,B1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A file of another program put at the journal's name (renamed over it) while our own write is
    // under way, its journal begun: our commit or rollback ends our write and leaves the stranger
    // where it was put, as it was (a file someone else wrote is theirs, never deleted).
    void aStrangerPutOverOurLiveJournalStays_data()
    {
        QTest::addColumn<QString>("final");
        QTest::newRow("commit") << "commit";
        QTest::newRow("rollback") << "rollback";
    }
    void aStrangerPutOverOurLiveJournalStays()
    {
        QFETCH(QString, final);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QByteArray estrany = QByteArray("Notes of another program, kept here by chance.\n").repeated(200);
        QStringList finals;
        {
            store::Database db = store::Database::open(path);
            store::Transaction tx(db);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            db.execute(QStringLiteral("update Fila set b = randomblob(3000)"));
            QVERIFY(QFile::exists(journal));
            QVERIFY(posarPerNom(env->path(QStringLiteral("posat.tmp")), journal, estrany));
            if (final == QLatin1String("commit"))
                tx.commit();
        }
        QVERIFY2(QFile::exists(journal), "the stranger was removed");
        QVERIFY2(bytesDelFitxer(journal) == estrany, "the stranger was changed");
        QFile::remove(journal);
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), final == QLatin1String("commit") ? QStringLiteral("A0,N1") : QStringLiteral("A0"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A file of another program put at the journal's name while we keep the file open, with no
    // write of ours under way (before our first write, or between two of our transactions). A
    // file whose first byte is 0 (a video, a disk image, UTF-16 text) is one SQLite's look for a
    // journal to play back passes over; the open refuses it as someone else's. Our next write
    // either stops on it, naming it, or goes on; either way the stranger stays where it was put,
    // byte for byte, and every row we committed stays.
    void aStrangerAtTheJournalsNameBeforeOurWriteStays_data()
    {
        QTest::addColumn<QByteArray>("estrany");
        QTest::addColumn<bool>("abans");  // a transaction of ours committed before the stranger comes
        const QByteArray video = QByteArray("\0\0\0\x20" "ftypisom\0\0\x02\0isomiso2avc1mp41", 32)
                                 + QByteArray("moov of another program's video ").repeated(100);
        const QByteArray text = QByteArray("Notes of another program, kept here by chance.\n").repeated(100);
        QTest::newRow("video, before our first write") << video << false;
        QTest::newRow("video, between two of our transactions") << video << true;
        QTest::newRow("text, before our first write") << text << false;
        QTest::newRow("text, between two of our transactions") << text << true;
    }
    void aStrangerAtTheJournalsNameBeforeOurWriteStays()
    {
        QFETCH(QByteArray, estrany);
        QFETCH(bool, abans);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        QStringList esperades{QStringLiteral("A0")};
        QString error;
        QStringList dits;  // told to the user, in each language
        {
            store::Database db = store::Database::open(path);
            if (abans) {
                db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
                esperades << QStringLiteral("N1");
            }
            QVERIFY(!QFile::exists(journal));
            {
                QFile f(journal);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
            }
            try {
                store::Transaction tx(db);
                db.execute(QStringLiteral("insert into Fila values ('N2', randomblob(3000))"));
                db.execute(QStringLiteral("update Fila set b = randomblob(2000) where Etiqueta = 'A0'"));
                tx.commit();
                esperades << QStringLiteral("N2");
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
                for (int idioma = 1; idioma <= 4; ++idioma)
                    dits << common::causaErrorBaseDades(e, idioma);
            }
        }
        QStringList faltes;
        // Told, naming it, in the user's language: as a write that would write over it, or (a file
        // whose first byte is not 0, which SQLite's look takes for a journal to play back) as the
        // read every write begins with, which would play it in.
        const int dit = estrany.isEmpty() || estrany.startsWith('\0') ? 1619 : 1579;
        for (int idioma = 1; idioma <= 4 && !error.isEmpty(); ++idioma)
            if (dits.value(idioma - 1) != common::MissatgeOBuit(dit, idioma).replace(QLatin1String("%1"), journal))
                faltes << QStringLiteral("told in language %1: ").arg(idioma) + dits.value(idioma - 1);
        if (!QFile::exists(journal))
            faltes << QStringLiteral("the stranger was removed");
        else if (bytesDelFitxer(journal) != estrany)
            faltes << QStringLiteral("the stranger was changed");
        if (!error.isEmpty() && !error.contains(journal))
            faltes << QStringLiteral("our write stopped without naming it: ") + error;
        QFile::remove(journal);
        store::Database despres = store::Database::open(path);
        if (const QString finals = etiquetes(despres).join(u','); finals != esperades.join(u','))
            faltes << QStringLiteral("the file holds %1 where we committed %2").arg(finals, esperades.join(u','));
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (our write: ")
                                              + (error.isEmpty() ? QStringLiteral("went on") : error) + u')'));
    }

    // Our program keeps the file in log mode (another program held it so when we opened it), and
    // a log of another file is renamed over the live log. Whichever of the two programs closes
    // the file last puts the live log into the file and deletes the log by its name: the
    // stranger at that name is someone else's file and stays, byte for byte, and every commit of
    // both programs is in the file.
    void aStrangersLogOverOurLiveLogStaysWhenTheFileCloses_data()
    {
        QTest::addColumn<bool>("nostreUltim");  // our connection closes after the other program
        QTest::newRow("we close last") << true;
        QTest::newRow("the other program closes last") << false;
    }
    void aStrangersLogOverOurLiveLogStaysWhenTheFileCloses()
    {
        QFETCH(bool, nostreUltim);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString log = path + QStringLiteral("-wal");
        QByteArray estrany;
        logDUnAltre(&estrany);
        if (QTest::currentTestFailed())
            return;
        AltreEscriptor viu(path);
        enLogAmbB1(viu);
        if (QTest::currentTestFailed())
            return;
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("wal"));
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0,B1,N1"));
            QVERIFY(posarPerNom(env->path(QStringLiteral("posat.tmp")), log, estrany));
            if (nostreUltim)
                viu.acabar();
        }
        viu.acabar();
        QStringList faltes;
        if (!QFile::exists(log))
            faltes << QStringLiteral("the stranger was removed");
        else if (bytesDelFitxer(log) != estrany)
            faltes << QStringLiteral("the stranger was changed");
        QFile::remove(log);
        QFile::remove(path + QStringLiteral("-shm"));
        store::Database despres = store::Database::open(path);
        if (const QString finals = etiquetes(despres).join(u','); finals != QLatin1String("A0,B1,N1"))
            faltes << QStringLiteral("the file holds %1 where both programs committed A0,B1,N1").arg(finals);
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }

    // A program of ours in log mode is killed with a commit in its log, nobody else has the file
    // open. The next program to open it is the first at the shared memory: it cuts the index
    // short and then rebuilds it from the log. That program is killed in between (here it waits
    // for the lock the index is rebuilt under, held by a third). The log is still the file's
    // own, as whole as before: when that program is ours, the next open reads every committed row
    // (were the log refused, it would be our own commit refused as someone else's). Cut by a
    // program that leaves no mark, the index tells nothing of whose the log is: it is refused,
    // told, and left as it is with the index.
    void aLogWhoseIndexWasCutByAProgramKilledWhileRebuildingItIsOurs_data()
    {
        QTest::addColumn<bool>("estes");
        QTest::addColumn<bool>("malmes");  // the log's header then damaged (a salt changed)
        QTest::addColumn<QString>("capa");  // the reader's layer: "" the program's, "unix" plain
        QTest::newRow("killed with the index cut") << false << false << QString();
        // Its next step, made here: the index's first region laid out blank, as the rebuild does
        // before it writes the index's header.
        QTest::newRow("killed with the index laid out blank") << true << false << QString();
        // Such an index names no log: a log whose header is not whole is not taken for ours.
        QTest::newRow("index cut, the log's header not whole") << false << true << QString();
        QTest::newRow("index laid out blank, the log's header not whole") << true << true << QString();
        // A reader that leaves no mark in the index it cuts leaves nothing that tells the log ours.
        QTest::newRow("index cut by a program that leaves no mark") << false << false << QStringLiteral("unix");
        QTest::newRow("index laid out blank by a program that leaves no mark") << true << false << QStringLiteral("unix");
    }
    void aLogWhoseIndexWasCutByAProgramKilledWhileRebuildingItIsOurs()
    {
        QFETCH(bool, estes);
        QFETCH(bool, malmes);
        QFETCH(QString, capa);
        const bool refusat = malmes || !capa.isEmpty();
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString log = path + QStringLiteral("-wal"), shm = path + QStringLiteral("-shm");
        {
            AltreEscriptor escriptor(path);
            QCOMPARE(escriptor.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
            escriptor.matar();
        }
        QVERIFY(QFileInfo(log).size() > 32);
        QCOMPARE(QFileInfo(shm).size() % 32768, 0);
        // The lock the index is rebuilt under (the writer's), held by this process alone.
        const int fd = ::open(QFile::encodeName(shm).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        auto tancar = qScopeGuard([fd] { ::close(fd); });
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 120;
        l.l_len = 1;
        QVERIFY(::fcntl(fd, F_SETLK, &l) == 0);
        {
            AltreEscriptor lector(path, capa);
            lector.enviar(QStringLiteral("select count(*) from Fila"));
            // It has cut the index when it holds the shared memory's lock and the index is short
            // of a region; a program of ours has marked it when the index ends with the mark (killed
            // between the cut and the mark, its log is refused: not the case looked at here).
            QDeadlineTimer limit(30000);
            bool tallat = false;
            while (!tallat && !limit.hasExpired()) {
                struct flock q {};
                q.l_type = F_WRLCK;
                q.l_whence = SEEK_SET;
                q.l_start = 128;
                q.l_len = 1;
                const qint64 mida = QFileInfo(shm).size();
                tallat = ::fcntl(fd, F_GETLK, &q) == 0 && q.l_type != F_UNLCK
                         && (capa.isEmpty() ? mida == common::LogIndexMarkOffset + 4 : mida < 32768);
                if (!tallat)
                    QTest::qWait(5);
            }
            QVERIFY2(tallat, "the reader never cut the index");
            lector.matar();
        }
        if (estes)
            QVERIFY(::ftruncate(fd, 32768) == 0);
        tancar.dismiss();
        ::close(fd);
        QByteArray malmesos = bytesDelFitxer(log);
        if (malmes) {
            QFile f(log);
            QVERIFY(f.open(QIODevice::ReadWrite));
            malmesos[16] = char(malmesos.at(16) ^ 0x5a);
            QVERIFY(f.seek(0) && f.write(malmesos) == malmesos.size());
        }
        const QByteArray index = bytesDelFitxer(shm);
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        if (refusat) {
            QVERIFY2(error.startsWith(QLatin1String("3051 ")) && error.contains(log), qPrintable(error));
            QCOMPARE(bytesDelFitxer(log), malmesos);
            QCOMPARE(bytesDelFitxer(shm), index);
            QFile::remove(log);
            QFile::remove(shm);
            store::Database despres = store::Database::open(path);
            QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0"));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("our own log refused: ") + error));
        QCOMPARE(vistes, QStringLiteral("A0,B1"));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0,B1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // Our own journal, while our write is under way, given a second name elsewhere (a hard link, as
    // a backup tool makes) or moved away from its name. Our commit or rollback ends the write as
    // it tells it: a commit told done leaves our row in the file, a rollback or a commit told
    // failed leaves it out; nothing is left at the journal's name to be played back over the
    // commit, and the file elsewhere is left where it was put.
    void ourJournalLinkedOrMovedElsewhereDuringOurWrite_data()
    {
        QTest::addColumn<bool>("enllac");  // a hard link elsewhere (else moved away)
        QTest::addColumn<QString>("final");
        for (bool enllac : {true, false})
            for (const char *final : {"commit", "rollback"})
                QTest::addRow("%s, %s", enllac ? "linked elsewhere" : "moved away", final) << enllac << QString::fromLatin1(final);
    }
    void ourJournalLinkedOrMovedElsewhereDuringOurWrite()
    {
        QFETCH(bool, enllac);
        QFETCH(QString, final);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QString altre = env->path(QStringLiteral("copia del diari"));
        QFile::remove(altre);
        QString error;
        bool fet = false;
        {
            store::Database db = store::Database::open(path);
            try {
                store::Transaction tx(db);
                db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
                db.execute(QStringLiteral("update Fila set b = randomblob(3000)"));
                QVERIFY(QFile::exists(journal));
                const QByteArray j = QFile::encodeName(journal), a = QFile::encodeName(altre);
                QVERIFY((enllac ? ::link(j.constData(), a.constData()) : ::rename(j.constData(), a.constData())) == 0);
                if (final == QLatin1String("commit")) {
                    tx.commit();
                    fet = true;
                }
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
            }
        }
        QStringList faltes;
        if (!QFile::exists(altre))
            faltes << QStringLiteral("the file elsewhere was removed");
        if (QFile::exists(journal))
            faltes << QStringLiteral("a journal is left at the name");
        QFile::remove(altre);
        QFile::remove(journal);
        store::Database despres = store::Database::open(path);
        const QString finals = etiquetes(despres).join(u',');
        if (finals != (fet ? QStringLiteral("A0,N1") : QStringLiteral("A0")))
            faltes << QStringLiteral("the file holds %1 after a %2 told %3").arg(finals, final, fet ? QStringLiteral("done") : QStringLiteral("failed: ") + error);
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }

    // A file a write of ours left at the journal's name is met by our next write, which opens the
    // journal to create it: nothing in it (a journal cut at the end of a write), a journal kept
    // between writes with its header blanked (its stamp left whole), or the journal of a write
    // killed before its journal reached the disk (SQLite's mark still blank). The next write takes
    // it as its own and commits. A blanked journal another file of ours kept between its writes,
    // put at the name, is not this file's: the write stops naming it and leaves it byte for byte.
    void aJournalLeftAtTheNameMetByOurNextWrite_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("nostre");
        QTest::newRow("cut to nothing (journal_mode truncate)") << QStringLiteral("truncate") << true;
        QTest::newRow("kept, header blanked (journal_mode persist)") << QStringLiteral("persist") << true;
        QTest::newRow("a write killed before its journal reached the disk") << QStringLiteral("killed") << true;
        QTest::newRow("another file's journal kept between its writes") << QStringLiteral("another file") << false;
    }
    void aJournalLeftAtTheNameMetByOurNextWrite()
    {
        QFETCH(QString, cas);
        QFETCH(bool, nostre);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        QStringList esperades{QStringLiteral("A0")};
        // Two writes in the mode given; the error of the one that fails.
        const auto deixat = [&](const QString &fitxer, const QString &mode) {
            try {
                store::Database db = store::Database::open(fitxer);
                db.execute(mode);
                db.execute(QStringLiteral("insert into Fila values ('N1', randomblob(3000))"));
                db.execute(QStringLiteral("update Fila set b = randomblob(2000) where Etiqueta = 'A0'"));
            } catch (const store::StoreError &e) {
                return QString::number(e.number()) + u' ' + e.description();
            }
            return QString();
        };
        QByteArray estrany;
        if (cas == QLatin1String("truncate")) {
            const QString e = deixat(path, QStringLiteral("PRAGMA journal_mode=TRUNCATE"));
            QVERIFY2(e.isEmpty(), qPrintable(e));
            esperades << QStringLiteral("N1");
        } else if (cas == QLatin1String("persist")) {
            const QString e = deixat(path, QStringLiteral("PRAGMA journal_mode=PERSIST"));
            QVERIFY2(e.isEmpty(), qPrintable(e));
            esperades << QStringLiteral("N1");
        } else if (cas == QLatin1String("killed")) {
            AltreEscriptor altre(path);
            QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("insert into Fila values ('B1', randomblob(3000))"), QStringLiteral("ok"));
            altre.matar();
        } else {
            const QString altrePath = fitxerNou(QStringLiteral("altre.mdb"));
            QCOMPARE(deixat(altrePath, QStringLiteral("PRAGMA journal_mode=PERSIST")), QString());
            estrany = bytesDelFitxer(altrePath + QStringLiteral("-journal"));
        }
        QVERIFY(QFile::exists(journal) || !estrany.isEmpty());
        QVERIFY(nostre || bytesDelFitxer(journal).isEmpty());
        QString error;
        {
            store::Database db = store::Database::open(path);
            if (!estrany.isEmpty()) {
                QFile f(journal);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
            }
            try {
                store::Transaction tx(db);
                db.execute(QStringLiteral("insert into Fila values ('N2', randomblob(3000))"));
                db.execute(QStringLiteral("update Fila set b = randomblob(1000) where Etiqueta = 'A0'"));
                tx.commit();
                esperades << QStringLiteral("N2");
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
            }
        }
        if (nostre) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            QVERIFY2(error.startsWith(QLatin1String("3051 ")) && error.contains(journal), qPrintable(error));
            QCOMPARE(bytesDelFitxer(journal), estrany);
            QFile::remove(journal);
        }
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), esperades.join(u','));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // Two programs of ours keep the file in log mode and write in turn, with a checkpoint of each
    // kind between their writes; one is killed (after its commit, or in the middle of a write
    // whose pages reached the log) while the other stays. Our program then opens the file, reads
    // and writes: every row committed is read, our write goes in, and once the other ends every
    // committed row is in the file.
    void twoOfOurProgramsInLogModeOneKilled_data()
    {
        QTest::addColumn<QString>("punt");    // the checkpoint between their writes
        QTest::addColumn<int>("mort");        // the program killed: 1 the first, 2 the second
        QTest::addColumn<bool>("aMigEscriure");  // killed with a write of its own under way
        QTest::addColumn<bool>("tots");          // the other killed too, idle, before our open
        for (const char *punt : {"PASSIVE", "FULL", "RESTART", "TRUNCATE"})
            for (int mort : {1, 2})
                for (bool aMig : {false, true})
                    for (bool tots : {false, true})
                        QTest::addRow("%s, program %d killed%s%s", punt, mort, aMig ? " in a write" : "", tots ? ", then the other" : "")
                            << QString::fromLatin1(punt) << mort << aMig << tots;
    }
    void twoOfOurProgramsInLogModeOneKilled()
    {
        QFETCH(QString, punt);
        QFETCH(int, mort);
        QFETCH(bool, aMigEscriure);
        QFETCH(bool, tots);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        AltreEscriptor u(path), d(path);
        AltreEscriptor *programes[2] = {&u, &d};
        QCOMPARE(u.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        for (AltreEscriptor *p : programes)
            QCOMPARE(p->ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(u.ordre("insert into Fila values ('U1', NULL)"), QStringLiteral("ok"));
        QCOMPARE(d.ordre("insert into Fila values ('D1', NULL)"), QStringLiteral("ok"));
        QCOMPARE(u.ordre(QStringLiteral("PRAGMA wal_checkpoint(%1)").arg(punt)), QStringLiteral("ok"));
        QCOMPARE(d.ordre("insert into Fila values ('D2', randomblob(5000))"), QStringLiteral("ok"));
        QCOMPARE(d.ordre(QStringLiteral("PRAGMA wal_checkpoint(%1)").arg(punt)), QStringLiteral("ok"));
        QCOMPARE(u.ordre("insert into Fila values ('U2', NULL)"), QStringLiteral("ok"));
        AltreEscriptor &matat = *programes[mort - 1], &viu = *programes[2 - mort];
        if (aMigEscriure) {
            QCOMPARE(matat.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
            QCOMPARE(matat.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(matat.ordre("insert into Fila values ('MORT', randomblob(300000))"), QStringLiteral("ok"));
        }
        matat.matar();
        if (tots)
            viu.matar();
        const QString esperades = QStringLiteral("A0,D1,D2,U1,U2");
        QString vistes, error;
        try {
            store::Database db = store::Database::open(path);
            vistes = etiquetes(db).join(u',');
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            vistes += u'|' + etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        if (!tots)
            QCOMPARE(viu.ordre("insert into Fila values ('V1', NULL)"), QStringLiteral("ok"));
        viu.acabar();
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("our open refused: ") + error));
        QCOMPARE(vistes, esperades + u'|' + QStringLiteral("A0,D1,D2,N1,U1,U2"));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), tots ? QStringLiteral("A0,D1,D2,N1,U1,U2") : QStringLiteral("A0,D1,D2,N1,U1,U2,V1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A program of ours writes in the rollback journal's mode, then turns to log mode and changes
    // the file's first page (its cache holds that page as it first read it), puts the log into the
    // file by a checkpoint of each kind and is killed with the log and its index left. Our open
    // takes that log in as its own: every committed row and table is read.
    void ourLogCheckpointedLastBeforeAKill_data()
    {
        QTest::addColumn<QString>("punt");
        for (const char *punt : {"PASSIVE", "FULL", "RESTART"})
            QTest::newRow(punt) << QString::fromLatin1(punt);
    }
    void ourLogCheckpointedLastBeforeAKill()
    {
        QFETCH(QString, punt);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        {
            AltreEscriptor escriptor(path);
            QCOMPARE(escriptor.ordre("select count(*) from Fila"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("insert into Fila values ('R1', NULL)"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("create table Segona (x)"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("insert into Fila values ('W1', NULL)"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre(QStringLiteral("PRAGMA wal_checkpoint(%1)").arg(punt)), QStringLiteral("ok"));
            escriptor.matar();
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 32);
        QString vistes, error;
        try {
            store::Database db = store::Database::open(path);
            vistes = etiquetes(db).join(u',');
            db.execute(QStringLiteral("insert into Segona values (1)"));
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("our own log refused: ") + error));
        QCOMPARE(vistes, QStringLiteral("A0,R1,W1"));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0,R1,W1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A program of the build before this one marked the log's index with the file's stamp value as
    // it stands (not bound to the fixed word): its killed writer's log is still the file's.
    void aLogOurEarlierBuildLeftIsTakenIn()
    {
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        {
            AltreEscriptor escriptor(path);
            QCOMPARE(escriptor.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(escriptor.ordre("insert into Fila values ('W1', NULL)"), QStringLiteral("ok"));
            escriptor.matar();
        }
        const QString shm = path + QStringLiteral("-shm");
        const QByteArray cap = bytesDelFitxer(path).left(common::DatabaseStampOffset + 4);
        QVERIFY(cap.size() == common::DatabaseStampOffset + 4 && cap.mid(common::DatabaseStampOffset) != QByteArray(4, '\0'));
        {
            QFile f(shm);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.size() >= common::LogIndexMarkOffset + 4);
            QVERIFY(f.seek(common::LogIndexMarkOffset) && f.write(cap.mid(common::DatabaseStampOffset)) == 4);
        }
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("our own log refused: ") + error));
        QCOMPARE(vistes, QStringLiteral("A0,W1"));
    }

    // A plain program keeps our file in log mode, its commit in the log and the index it built
    // without our mark; a program of ours opens the file and only reads. Both are killed (or the
    // plain one ends first, leaving its log to the one still there). The log was the file's while
    // ours held it, and ours marked the index as it mapped it: our open takes the log in.
    void aLogOurProgramHeldBesideAPlainWriterIsTakenIn_data()
    {
        QTest::addColumn<bool>("acaba");  // the plain program ends (else killed)
        QTest::newRow("both killed") << false;
        QTest::newRow("the plain program ends, ours killed") << true;
    }
    void aLogOurProgramHeldBesideAPlainWriterIsTakenIn()
    {
        QFETCH(bool, acaba);
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        AltreEscriptor pla(path, QStringLiteral("unix"));
        enLogAmbB1(pla);
        if (QTest::currentTestFailed())
            return;
        AltreEscriptor nostre(path);
        QCOMPARE(nostre.ordre("select count(*) from Fila"), QStringLiteral("ok"));
        if (acaba)
            pla.acabar();
        else
            pla.matar();
        nostre.matar();
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 32);
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("the log refused: ") + error));
        QCOMPARE(vistes, QStringLiteral("A0,B1"));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0,B1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // A program of ours in log mode on a file whose stamp field holds 0 (made and put in log mode
    // by a plain program) is killed after its commit, or in a write of its own under way: its
    // index carries the mark of that file all the same, and our open takes its log in.
    void ourLogOnAFileNeverStampedIsTakenIn_data()
    {
        QTest::addColumn<bool>("aMigEscriure");
        QTest::newRow("killed idle") << false;
        QTest::newRow("killed in a write") << true;
    }
    void ourLogOnAFileNeverStampedIsTakenIn()
    {
        QFETCH(bool, aMigEscriure);
        const QString path = fitxerSenseSegell(QStringLiteral("viu.mdb"));
        {
            AltreEscriptor nostre(path);
            QCOMPARE(nostre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(nostre.ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
            if (aMigEscriure) {
                QCOMPARE(nostre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("insert into Fila values ('MORT', randomblob(300000))"), QStringLiteral("ok"));
            }
            nostre.matar();
        }
        QCOMPARE(bytesDelFitxer(path).mid(common::DatabaseStampOffset, 4), QByteArray(4, '\0'));
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 32);
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("our own log refused: ") + error));
        QCOMPARE(vistes, QStringLiteral("A0,B1"));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0,B1"));
        QCOMPARE(despres.integrityProblems(), QStringList());
    }

    // The log of another file put at our log's name together with that file's shared memory (the
    // pair another program killed in log mode left, renamed over ours), beside a program of ours
    // that keeps our file open in log mode, or beside our file left in log mode by a program of
    // ours killed. The stranger's index names the stranger's log, or was left cut or laid out
    // blank by a program killed while it built it again, and carries the mark of the other file or
    // none: written by a program that leaves none, or by ours on a file whose stamp field holds 0.
    // Our program opens and reads: it never shows the other file's rows as ours, neither file of
    // the pair is changed, and our rows stay.
    void aStrangersLogWithItsIndexIsNotTakenIn_data()
    {
        QTest::addColumn<bool>("viu");  // our program keeps the file open (else it was killed)
        QTest::addColumn<QString>("capa");  // the stranger's layer: "" the program's, "unix" plain
        QTest::addColumn<bool>("senseSegell");  // the stranger's file never stamped
        QTest::addColumn<int>("tall");  // the stranger's index: 0 as left, 1 cut, 2 laid out blank
        QTest::addColumn<bool>("nostreSenseSegell");  // our file never stamped
        QTest::newRow("beside a live program") << true << QString() << false << 0 << false;
        QTest::newRow("beside a program killed") << false << QString() << false << 0 << false;
        QTest::newRow("written by a program that leaves no mark") << false << QStringLiteral("unix") << false << 0 << false;
        QTest::newRow("written by ours on a file never stamped") << false << QString() << true << 0 << false;
        QTest::newRow("written by a program that leaves no mark, beside a file never stamped")
            << false << QStringLiteral("unix") << true << 0 << true;
        QTest::newRow("its index cut by a program killed") << false << QStringLiteral("unix") << false << 1 << false;
        QTest::newRow("its index laid out blank by a program killed") << false << QStringLiteral("unix") << false << 2 << false;
    }
    void aStrangersLogWithItsIndexIsNotTakenIn()
    {
        QFETCH(bool, viu);
        QFETCH(QString, capa);
        QFETCH(bool, senseSegell);
        QFETCH(int, tall);
        QFETCH(bool, nostreSenseSegell);
        const QString path = nostreSenseSegell ? fitxerSenseSegell(QStringLiteral("viu.mdb")) : fitxerNou(QStringLiteral("viu.mdb"));
        const QString log = path + QStringLiteral("-wal"), shm = path + QStringLiteral("-shm");
        QByteArray logEstrany, shmEstrany;
        logDUnAltre(&logEstrany, &shmEstrany, capa, senseSegell);
        if (QTest::currentTestFailed())
            return;
        // As the first program at the index leaves it, killed before it built it again: cut to
        // its first 3 bytes, then laid out as a blank region.
        if (tall > 0)
            shmEstrany = shmEstrany.left(3);
        if (tall > 1)
            shmEstrany += QByteArray(32768 - 3, '\0');
        AltreEscriptor nostre(path);
        enLogAmbB1(nostre);
        if (QTest::currentTestFailed())
            return;
        if (!viu)
            nostre.matar();
        if (nostreSenseSegell)
            QCOMPARE(bytesDelFitxer(path).mid(common::DatabaseStampOffset, 4), QByteArray(4, '\0'));
        for (const auto &[nom, bytes] : {std::pair{log, logEstrany}, std::pair{shm, shmEstrany}}) {
            QVERIFY(posarPerNom(env->path(QStringLiteral("posat.tmp")), nom, bytes));
        }
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        QStringList faltes;
        if (vistes.contains(QLatin1String("ALTRE")))
            faltes << QStringLiteral("our read showed the other file's rows: ") + vistes;
        if (bytesDelFitxer(log) != logEstrany)
            faltes << QStringLiteral("the stranger's log was changed");
        if (bytesDelFitxer(shm) != shmEstrany)
            faltes << QStringLiteral("the stranger's index was changed");
        nostre.acabar();
        // Our live program, closing last, deletes its log and shared memory by their names.
        if (viu && bytesDelFitxer(log) != logEstrany)
            faltes << QStringLiteral("the stranger's log was removed or changed as our program closed");
        if (viu && bytesDelFitxer(shm) != shmEstrany)
            faltes << QStringLiteral("the stranger's index was removed or changed as our program closed");
        QFile::remove(log);
        QFile::remove(shm);
        store::Database despres = store::Database::open(path);
        const QString finals = etiquetes(despres).join(u',');
        // A program killed loses the commits of its log with the log renamed over.
        if (finals != (viu ? QStringLiteral("A0,B1") : QStringLiteral("A0")))
            faltes << QStringLiteral("the file holds ") + finals;
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (our read: ") + (error.isEmpty() ? vistes : error) + u')'));
    }

    // Our program was killed in the middle of a write (its journal hot) or in log mode (its commit
    // in the log). The next open judges that journal or log ours; another program renames a file
    // of its own over it just after (here between the layer's judgment and the engine's open of
    // the name): a journal another file's killed write left, or another file's log. What is played
    // back or taken in is what was judged, our own: the stranger's rows never show, and the
    // stranger stays at the name as it was put (the open may refuse it, naming it).
    void aStrangerRenamedOverOurCompanionOnceJudged_data()
    {
        QTest::addColumn<QString>("quin");   // "journal" or "wal"
        QTest::addColumn<bool>("estrany");   // a stranger renamed over it once judged (else nothing)
        for (const QString &quin : {QStringLiteral("journal"), QStringLiteral("wal")})
            for (const bool estrany : {true, false})
                QTest::addRow("%s, %s", qPrintable(quin), estrany ? "a stranger renamed over it" : "left as it is") << quin << estrany;
    }
    void aStrangerRenamedOverOurCompanionOnceJudged()
    {
        QFETCH(QString, quin);
        QFETCH(bool, estrany);
        const bool log = quin == QLatin1String("wal");
        const QString path = fitxerNou(QStringLiteral("jutjat.mdb"));
        const QString company = path + u'-' + quin;
        // The stranger: another file's log, or the journal another file's killed write left.
        QByteArray seu;
        if (log) {
            logDUnAltre(&seu);
        } else {
            const QString altrePath = fitxerNou(QStringLiteral("altre.mdb"));
            AltreEscriptor altre(altrePath);
            QCOMPARE(altre.ordre("delete from Fila"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("insert into Fila values ('ALTRE', randomblob(5000))"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("insert into Fila values ('B9', randomblob(300000))"), QStringLiteral("ok"));
            altre.matar();
            seu = bytesDelFitxer(altrePath + QStringLiteral("-journal"));
        }
        QVERIFY(seu.size() > 512);
        {
            AltreEscriptor nostre(path);
            if (log) {
                enLogAmbB1(nostre);
            } else {
                QCOMPARE(nostre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("insert into Fila values ('B1', randomblob(300000))"), QStringLiteral("ok"));
            }
            nostre.matar();
        }
        QVERIFY(QFileInfo(company).size() > 0);
        const QString esperades = log ? QStringLiteral("A0,B1") : QStringLiteral("A0");
        int posats = 0;
        store::companionTakeInHook() = [&](const char *nom) {
            if (!estrany || posats > 0 || QFile::decodeName(nom) != company)
                return;
            ++posats;
            posarPerNom(env->path(QStringLiteral("posat.tmp")), company, seu);
        };
        const auto treure = qScopeGuard([] { store::companionTakeInHook() = nullptr; });
        QString vistes, error;
        obrirILlegir(path, &vistes, &error);
        store::companionTakeInHook() = nullptr;
        QStringList faltes;
        if (estrany && posats != 1)
            faltes << QStringLiteral("the hook was met %1 times").arg(posats);
        if (vistes.contains(QLatin1String("ALTRE")) || (error.isEmpty() && vistes != esperades))
            faltes << QStringLiteral("our read showed %1 where the file holds %2").arg(vistes, esperades);
        if (!error.isEmpty() && (!estrany || !error.startsWith(QLatin1String("3051")) || !error.contains(company)))
            faltes << QStringLiteral("our open failed: ") + error;
        if (estrany && bytesDelFitxer(company) != seu)
            faltes << QStringLiteral("the stranger was removed or changed");
        if (!estrany && QFileInfo::exists(company) && QFileInfo(company).size() > 0 && !log)
            faltes << QStringLiteral("our journal is still there");
        QFile::remove(company);
        QFile::remove(path + QStringLiteral("-shm"));
        store::Database despres = store::Database::open(path);
        if (const QString finals = etiquetes(despres).join(u','); finals != esperades)
            faltes << QStringLiteral("the file holds %1 where it held %2").arg(finals, esperades);
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (our read: ") + (error.isEmpty() ? vistes : error) + u')'));
    }

    // Our write ends (its commit or rollback deletes its journal by name), or our last connection
    // to a file in log mode closes (it deletes the log by name). Another program renames a file of
    // its own over that name just after the layer looked at it: the stranger stays where it was put,
    // byte for byte, and our write ends as it would (nothing of ours is left at the name to be
    // played back). With nothing put there, our journal or log is gone and nothing else is left.
    void aStrangerRenamedOverOurCompanionAsItIsDeleted_data()
    {
        QTest::addColumn<QString>("final");  // "commit", "rollback" or "close" (log mode)
        QTest::addColumn<bool>("estrany");
        for (const char *final : {"commit", "rollback", "close"})
            for (const bool estrany : {true, false})
                QTest::addRow("%s, %s", final, estrany ? "a stranger renamed over it" : "left as it is") << QString::fromLatin1(final) << estrany;
    }
    void aStrangerRenamedOverOurCompanionAsItIsDeleted()
    {
        QFETCH(QString, final);
        QFETCH(bool, estrany);
        const bool log = final == QLatin1String("close");
        const QString carpeta = env->path(QStringLiteral("esborrat"));
        QDir(carpeta).removeRecursively();
        QVERIFY(QDir().mkpath(carpeta));
        const QString path = carpeta + QStringLiteral("/esborrat.mdb");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
            db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        }
        const QString company = path + (log ? QStringLiteral("-wal") : QStringLiteral("-journal"));
        const QByteArray seu = QByteArray("Notes of another program, kept here by chance.\n").repeated(200);
        int posats = 0;
        store::companionDeleteHook() = [&](const char *nom) {
            if (!estrany || posats > 0 || QFile::decodeName(nom) != company)
                return;
            ++posats;
            posarPerNom(env->path(QStringLiteral("posat.tmp")), company, seu);
        };
        const auto treure = qScopeGuard([] { store::companionDeleteHook() = nullptr; });
        QString error;
        try {
            store::Database db = store::Database::open(path);
            if (log)
                db.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
            store::Transaction tx(db);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            db.execute(QStringLiteral("update Fila set b = randomblob(3000)"));
            QVERIFY(QFile::exists(company));
            if (final != QLatin1String("rollback"))
                tx.commit();
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        store::companionDeleteHook() = nullptr;
        QStringList faltes;
        if (estrany && posats != 1)
            faltes << QStringLiteral("the hook was met %1 times").arg(posats);
        if (!error.isEmpty())
            faltes << QStringLiteral("our write failed: ") + error;
        if (estrany && !QFile::exists(company))
            faltes << QStringLiteral("the stranger was removed");
        else if (estrany && bytesDelFitxer(company) != seu)
            faltes << QStringLiteral("the stranger was changed");
        const QStringList quedats = QDir(carpeta).entryList(QDir::Files);
        const QStringList esperats = estrany ? QStringList{QFileInfo(path).fileName(), QFileInfo(company).fileName()}
                                             : QStringList{QFileInfo(path).fileName()};
        if (quedats != esperats)
            faltes << QStringLiteral("the folder holds ") + quedats.join(QStringLiteral(", "));
        QFile::remove(company);
        store::Database despres = store::Database::open(path);
        const QString esperades = final == QLatin1String("rollback") ? QStringLiteral("A0") : QStringLiteral("A0,N1");
        if (const QString finals = etiquetes(despres).join(u','); finals != esperades)
            faltes << QStringLiteral("the file holds %1 where it should hold %2").arg(finals, esperades);
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }

    // Our file cut to nothing while we hold it, and at its journal's name a leftover of ours (a
    // journal whose stamp names the file as it is now, a first write undone): the engine deletes
    // it by name when we next read. Another program renames a file of its own over it just after
    // the layer judged the leftover: the stranger stays as it was put.
    void aStrangerRenamedOverALeftoverAsItIsDeleted()
    {
        const QString path = fitxerNou(QStringLiteral("buidat.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QByteArray seu = QByteArray("Notes of another program, kept here by chance.\n").repeated(100);
        int posats = 0;
        store::companionDeleteHook() = [&](const char *nom) {
            if (posats > 0 || QFile::decodeName(nom) != journal)
                return;
            ++posats;
            posarPerNom(env->path(QStringLiteral("posat.tmp")), journal, seu);
        };
        const auto treure = qScopeGuard([] { store::companionDeleteHook() = nullptr; });
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            QVERIFY(::truncate(QFile::encodeName(path).constData(), 0) == 0);
            // An empty file holds 0 where the stamp's value is, with a count of 0.
            const QByteArray deixat = QByteArray(common::JournalStampOffset, '\0') + common::journalStampBytes({0, 7, 0, true});
            QFile f(journal);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(deixat) == deixat.size());
            f.close();
            try {
                etiquetes(db);
            } catch (const store::StoreError &) {
            }
        }
        store::companionDeleteHook() = nullptr;
        QCOMPARE(posats, 1);
        const QByteArray ara = bytesDelFitxer(journal);
        QFile::remove(journal);
        QVERIFY2(ara == seu, "the stranger was removed or changed");
    }

    // Another program's file given a second name at our journal's name before our write: a hard
    // link or a symbolic link to it, empty or not, or a symbolic link that leads nowhere. Our write
    // goes through or stops naming it; either way the file at its own name stays byte for byte,
    // nothing is made where a link leads, our commit is the file's, and nothing is left at the
    // journal's name to be played back over it.
    void aStrangersFileLinkedAtTheJournalsName_data()
    {
        QTest::addColumn<QString>("enllac");  // "hard" or "symbolic"
        QTest::addColumn<QByteArray>("estrany");
        QTest::addColumn<bool>("penjat");     // a symbolic link to a name where nothing is
        const QByteArray text = QByteArray("Notes of another program, kept here by chance.\n").repeated(100);
        QTest::newRow("empty file, hard link") << "hard" << QByteArray() << false;
        QTest::newRow("text, hard link") << "hard" << text << false;
        QTest::newRow("empty file, symbolic link") << "symbolic" << QByteArray() << false;
        QTest::newRow("text, symbolic link") << "symbolic" << text << false;
        QTest::newRow("symbolic link leading nowhere") << "symbolic" << QByteArray() << true;
    }
    void aStrangersFileLinkedAtTheJournalsName()
    {
        QFETCH(QString, enllac);
        QFETCH(QByteArray, estrany);
        QFETCH(bool, penjat);
        const QString path = fitxerNou(QStringLiteral("enllac.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QString seu = env->path(QStringLiteral("seu.dat"));
        QFile::remove(seu);
        QFile::remove(journal);
        if (!penjat) {
            QFile f(seu);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
        }
        const QByteArray j = QFile::encodeName(journal), a = QFile::encodeName(seu);
        QStringList esperades{QStringLiteral("A0")};
        QString error;
        QStringList dits;  // told to the user, in each language
        {
            // Put there while we keep the file open (the open refuses one it finds).
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            QVERIFY((enllac == QLatin1String("hard") ? ::link(a.constData(), j.constData()) : ::symlink(a.constData(), j.constData())) == 0);
            try {
                store::Transaction tx(db);
                db.execute(QStringLiteral("insert into Fila values ('N1', randomblob(3000))"));
                db.execute(QStringLiteral("update Fila set b = randomblob(2000) where Etiqueta = 'A0'"));
                tx.commit();
                esperades << QStringLiteral("N1");
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
                for (int idioma = 1; idioma <= 4; ++idioma)
                    dits << common::causaErrorBaseDades(e, idioma);
            }
        }
        QStringList faltes;
        // Told, naming it, in the user's language: as a write that would write over it, or (a file
        // whose first byte is not 0, which SQLite's look takes for a journal to play back) as the
        // read every write begins with, which would play it in.
        const int dit = estrany.isEmpty() || estrany.startsWith('\0') ? 1619 : 1579;
        for (int idioma = 1; idioma <= 4 && !error.isEmpty(); ++idioma)
            if (dits.value(idioma - 1) != common::MissatgeOBuit(dit, idioma).replace(QLatin1String("%1"), journal))
                faltes << QStringLiteral("told in language %1: ").arg(idioma) + dits.value(idioma - 1);
        if (penjat && QFileInfo::exists(seu))
            faltes << QStringLiteral("a file was made where the link leads (%1 bytes)").arg(QFileInfo(seu).size());
        if (!penjat && !QFileInfo::exists(seu))
            faltes << QStringLiteral("the stranger was removed");
        else if (!penjat && bytesDelFitxer(seu) != estrany)
            faltes << QStringLiteral("the stranger was changed (%1 bytes, was %2)").arg(bytesDelFitxer(seu).size()).arg(estrany.size());
        if (!error.isEmpty() && !error.contains(journal))
            faltes << QStringLiteral("our write stopped without naming it: ") + error;
        const bool enllacQueda = QFileInfo(journal).isSymLink() || QFileInfo::exists(journal);
        // What a next program meets at the name: played back over our commit?
        QString seguent;
        try {
            store::Database db = store::Database::open(path);
            seguent = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            seguent = QString::number(e.number());
        }
        if (error.isEmpty() && seguent != esperades.join(u',') && seguent != QLatin1String("3051"))
            faltes << QStringLiteral("the next open reads %1 where we committed %2").arg(seguent, esperades.join(u','));
        if (!penjat && QFileInfo::exists(seu) && bytesDelFitxer(seu) != estrany && !faltes.join(u' ').contains(QLatin1String("changed")))
            faltes << QStringLiteral("the stranger was changed by the next open");
        QFile::remove(journal);
        QFile::remove(seu);
        store::Database despres = store::Database::open(path);
        if (const QString finals = etiquetes(despres).join(u','); finals != esperades.join(u','))
            faltes << QStringLiteral("the file holds %1 where we committed %2").arg(finals, esperades.join(u','));
        if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (our write: ")
                                              + (error.isEmpty() ? QStringLiteral("went on") : error)
                                              + QStringLiteral("; left at the name: %1)").arg(enllacQueda)));
    }

    // A user's copy of our file (both left in log mode, so both hold the same value in the header's
    // stamp field), each then written in log mode by a program of ours that is killed: the copy's
    // log with its index renamed beside our file is another file's pair and is not taken in (our
    // file never shows or keeps the copy's rows); the pair copied with the file it belongs to is
    // that file's and is read whole.
    void aCopysLogWithItsIndex_data()
    {
        QTest::addColumn<bool>("ambLaSeva");  // the pair moved together with its own file (a whole copy)
        QTest::addColumn<bool>("viu");        // our program keeps our file open meanwhile (else killed)
        QTest::newRow("the copy's pair beside our file") << false << false;
        QTest::newRow("the copy's pair over the log of our live program") << false << true;
        QTest::newRow("our file copied with its pair") << true << false;
    }
    void aCopysLogWithItsIndex()
    {
        QFETCH(bool, ambLaSeva);
        QFETCH(bool, viu);
        const QString path = fitxerNou(QStringLiteral("original.mdb"));
        const QString copia = env->path(QStringLiteral("copia.mdb"));
        common::removeDatabaseFile(copia);
        {
            AltreEscriptor p(path);
            QCOMPARE(p.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(p.ordre("insert into Fila values ('A1', NULL)"), QStringLiteral("ok"));
            p.acabar();
        }
        QCOMPARE(bytesDelFitxer(path).at(18), char(2));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(QFile::copy(path, copia));
        {
            AltreEscriptor q(copia);
            QCOMPARE(q.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(q.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(q.ordre("delete from Fila"), QStringLiteral("ok"));
            QCOMPARE(q.ordre("insert into Fila values ('COPIA', randomblob(20000))"), QStringLiteral("ok"));
            q.matar();
        }
        // Beside our live program, its index is held and the copy's, put over it, by nobody: that
        // pair is not the one our program works with, though it carries our file's mark.
        auto nostre = std::make_unique<AltreEscriptor>(path);
        QCOMPARE(nostre->ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        QCOMPARE(nostre->ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(nostre->ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
        if (!viu)
            nostre->matar();
        const QByteArray logCopia = bytesDelFitxer(copia + QStringLiteral("-wal")), shmCopia = bytesDelFitxer(copia + QStringLiteral("-shm"));
        QVERIFY(logCopia.size() > 32 && shmCopia.size() >= 32768);
        QString obert = path, log = path + QStringLiteral("-wal"), shm = path + QStringLiteral("-shm");
        QString esperat = QStringLiteral("A0,A1,B1");
        if (ambLaSeva) {
            // The copy, with its pair, taken elsewhere: a whole copy of that file's state.
            obert = env->path(QStringLiteral("copia2.mdb"));
            common::removeDatabaseFile(obert);
            log = obert + QStringLiteral("-wal");
            shm = obert + QStringLiteral("-shm");
            QVERIFY(QFile::copy(copia, obert));
            esperat = QStringLiteral("COPIA");
        }
        for (const auto &[nom, bytes] : {std::pair{log, logCopia}, std::pair{shm, shmCopia}}) {
            QVERIFY(posarPerNom(env->path(QStringLiteral("posat.tmp")), nom, bytes));
        }
        QString vistes, error;
        obrirILlegir(obert, &vistes, &error);
        if (ambLaSeva) {
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("a whole copy's own log refused: ") + error));
            QCOMPARE(vistes, esperat);
            return;
        }
        QStringList faltes;
        if (vistes.contains(QLatin1String("COPIA")))
            faltes << QStringLiteral("our read showed the copy's rows: ") + vistes;
        if (!vistes.isEmpty() && bytesDelFitxer(log) != logCopia)
            faltes << QStringLiteral("the copy's log was taken in and removed or changed");
        if (viu) {
            if (bytesDelFitxer(log) != logCopia || bytesDelFitxer(shm) != shmCopia)
                faltes << QStringLiteral("the copy's pair was changed beside our live program");
            nostre->acabar();
        }
        QFile::remove(log);
        QFile::remove(shm);
        store::Database despres = store::Database::open(path);
        const QString finals = etiquetes(despres).join(u',');
        // Our killed program's B1 went with its log, renamed over; what stays is A0,A1.
        if (finals.contains(QLatin1String("COPIA")) || !finals.startsWith(QLatin1String("A0,A1")))
            faltes << QStringLiteral("our file holds ") + finals;
        // Both files were left in log mode holding the same value, which the index's mark names
        // for either: a copy's pair is not told apart from our own killed program's.
        QEXPECT_FAIL("the copy's pair beside our file", "a copy's log with its index is not told apart from our own", Continue);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (our read: ") + (error.isEmpty() ? vistes : error) + u')'));
    }

    // Our file, held open, cut to nothing by another program (a disk fault, a tool that empties
    // it), and a file of another program at the journal's name: our next read or write stops or
    // goes on, and the stranger stays where it was put, byte for byte.
    void aStrangerBesideOurFileCutToNothing_data()
    {
        QTest::addColumn<bool>("escriure");
        QTest::addColumn<bool>("vistAbans");  // put there, and seen by a read of ours, before the cut
        QTest::newRow("read") << false << false;
        QTest::newRow("write") << true << false;
        // SQLite's look for a journal to play back opens it to read its first byte (0: passed over).
        QTest::newRow("read, the stranger looked at by a read before the cut") << false << true;
    }
    void aStrangerBesideOurFileCutToNothing()
    {
        QFETCH(bool, escriure);
        QFETCH(bool, vistAbans);
        const QString path = fitxerNou(QStringLiteral("buidat.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QByteArray estrany = vistAbans ? QByteArray("\0\0\0\x20" "ftypisom\0\0\x02\0isomiso2avc1mp41", 32)
                                                   + QByteArray("moov of another program's video ").repeated(100)
                                             : QByteArray("Notes of another program, kept here by chance.\n").repeated(100);
        const auto posar = [&] {
            QFile f(journal);
            return f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size();
        };
        QString error;
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            if (vistAbans) {
                QVERIFY(posar());
                QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            }
            QVERIFY(::truncate(QFile::encodeName(path).constData(), 0) == 0);
            if (!vistAbans)
                QVERIFY(posar());
            try {
                if (escriure)
                    db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
                else
                    etiquetes(db);
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
            }
        }
        const bool hiEs = QFile::exists(journal);
        const QByteArray ara = bytesDelFitxer(journal);
        QFile::remove(journal);
        QVERIFY2(hiEs, qPrintable(QStringLiteral("the stranger was removed (our %1: %2)").arg(escriure ? "write" : "read", error.isEmpty() ? QStringLiteral("went on") : error)));
        QVERIFY2(ara == estrany, "the stranger was changed");
    }

    // Our file left in log mode by a program that ended whole (nothing beside it), and an empty
    // file of another program given a second name (a hard link) at the log's or the index's name.
    // Our program opens the file (turning it back to a rollback journal) and writes: the other
    // program's file at its own name stays as it was, and our rows stay.
    void aStrangersEmptyFileLinkedAtTheLogsNames_data()
    {
        QTest::addColumn<QString>("sufix");
        QTest::addColumn<QByteArray>("estrany");
        QTest::addColumn<bool>("enllac");  // a hard link (else the file itself, put at the name)
        const QByteArray text = QByteArray("Notes of another program, kept here by chance.\n").repeated(100);
        QTest::newRow("empty, linked at the log's name") << "-wal" << QByteArray() << true;
        QTest::newRow("empty, linked at the index's name") << "-shm" << QByteArray() << true;
        QTest::newRow("text, linked at the index's name") << "-shm" << text << true;
        // Looks as an index (a whole region, blank), but carries no mark of the file.
        QTest::newRow("blank region, linked at the index's name") << "-shm" << QByteArray(32768, '\0') << true;
        QTest::newRow("text, put at the index's name") << "-shm" << text << false;
    }
    void aStrangersEmptyFileLinkedAtTheLogsNames()
    {
        QFETCH(QString, sufix);
        QFETCH(QByteArray, estrany);
        QFETCH(bool, enllac);
        const QString path = fitxerNou(QStringLiteral("enlog.mdb"));
        {
            AltreEscriptor p(path);
            QCOMPARE(p.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(p.ordre("insert into Fila values ('A1', NULL)"), QStringLiteral("ok"));
            p.acabar();
        }
        QCOMPARE(bytesDelFitxer(path).at(18), char(2));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm")));
        const QString seu = env->path(QStringLiteral("seu buit.dat"));
        QFile::remove(seu);
        {
            QFile f(seu);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
        }
        const QString company = path + sufix;
        QVERIFY((enllac ? ::link(QFile::encodeName(seu).constData(), QFile::encodeName(company).constData())
                        : ::rename(QFile::encodeName(seu).constData(), QFile::encodeName(company).constData())) == 0);
        const QString alSeuNom = enllac ? seu : company;
        QStringList esperades{QStringLiteral("A0"), QStringLiteral("A1")};
        QString error, dit;
        try {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            esperades << QStringLiteral("N1");
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
            dit = common::causaErrorBaseDades(e, 3);
        }
        const bool hiEs = QFileInfo::exists(alSeuNom);
        const QByteArray ara = bytesDelFitxer(alSeuNom);
        QFile::remove(company);
        QFile::remove(seu);
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), esperades.join(u','));
        const QString obertura = error.isEmpty() ? QStringLiteral("went on") : error;
        QVERIFY2(hiEs, qPrintable(QStringLiteral("the other program's file was removed (our open: %1)").arg(obertura)));
        QVERIFY2(ara == estrany, qPrintable(QStringLiteral("the other program's file of %1 bytes now holds %2 (our open: %3)")
                                                .arg(estrany.size()).arg(ara.size()).arg(obertura)));
        // Stopped on it: named, and told as a file at the index's name.
        if (!error.isEmpty() && sufix == QLatin1String("-shm"))
            QCOMPARE(dit, common::MissatgeOBuit(1637, 3).replace(QLatin1String("%1"), company));
    }

    // Another program keeps the file in log mode, and its live shared memory is given a second
    // name elsewhere (a backup tool that links the folder's files). The index at our name is
    // still that program's live one: our program maps it, reads every committed row and writes.
    void aLiveIndexWithASecondNameIsStillMapped()
    {
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString enllac = env->path(QStringLiteral("copia de seguretat.shm"));
        QFile::remove(enllac);
        AltreEscriptor viu(path);
        enLogAmbB1(viu);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(::link(QFile::encodeName(path + QStringLiteral("-shm")).constData(), QFile::encodeName(enllac).constData()) == 0);
        QString error, vistes;
        try {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            vistes = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        viu.acabar();
        QFile::remove(enllac);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(vistes, QStringLiteral("A0,B1,N1"));
    }

    // A write of ours killed with its pages in the file (its journal hot), in a folder that then
    // takes no new file and lets none go (made so with the immutable flag, which binds the
    // superuser as well). Our next open either reads the file as it was before that write or
    // stops with a failure; it never shows the write killed, and once the folder is writable
    // again the file holds exactly what was committed.
    void ourKilledWritersJournalInAReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("nomesLectura");  // our open read-only
        QTest::newRow("open") << false;
        QTest::newRow("open read-only") << true;
    }
    void ourKilledWritersJournalInAReadOnlyFolder()
    {
        QFETCH(bool, nomesLectura);
        const QString carpeta = env->path(QStringLiteral("nomeslectura"));
        QDir(carpeta).removeRecursively();
        QVERIFY(QDir().mkpath(carpeta));
        const QString path = carpeta + QStringLiteral("/copa.mdb");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
            db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        }
        {
            AltreEscriptor altre(path);
            QCOMPARE(altre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(altre.ordre("insert into Fila values ('B1', randomblob(300000))"), QStringLiteral("ok"));
            altre.matar();
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);
        const auto immutable = [&](bool on) {
            QProcess p;
            p.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), carpeta});
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        if (!immutable(true))
            QSKIP("the folder cannot be made to take no new file here");
        auto tornar = qScopeGuard([&] { immutable(false); });
        QString vistes, error;
        QStringList dits;  // told to the user, in each language
        try {
            store::Database db = nomesLectura ? store::Database::openReadOnly(path) : store::Database::open(path);
            vistes = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
            for (int idioma = 1; idioma <= 4; ++idioma)
                dits << common::causaErrorBaseDades(e, idioma);
        }
        QVERIFY(immutable(false));
        tornar.dismiss();
        QVERIFY2(vistes.isEmpty() || vistes == QLatin1String("A0"), qPrintable(QStringLiteral("read: %1").arg(vistes)));
        store::Database despres = store::Database::open(path);
        QCOMPARE(etiquetes(despres).join(u','), QStringLiteral("A0"));
        QCOMPARE(despres.integrityProblems(), QStringList());
        qInfo() << "our open in the read-only folder:" << (error.isEmpty() ? vistes : error);
        // Played back, its journal could not be removed: told so, naming the journal, with the
        // folder's cause, in the user's language.
        const QString journal = path + QStringLiteral("-journal");
        if (!nomesLectura) {
            QVERIFY2(error.startsWith(QLatin1String("3027")) && error.contains(journal) && error.contains(QLatin1String("locked against changes")),
                     qPrintable(error));
            for (int idioma = 1; idioma <= 4; ++idioma)
                QCOMPARE(dits.value(idioma - 1), common::MissatgeOBuit(1620, idioma).replace(QLatin1String("%1"), journal));
        }
    }

    // The folder of a file we keep open made to take no new file: our write cannot make its
    // journal. It stops, told as a failure that says so (not as someone else's file or a file
    // with no name), and the file keeps its rows; once the folder is writable the same connection
    // writes.
    void ourWriteInAFolderMadeReadOnly()
    {
        const QString carpeta = env->path(QStringLiteral("feta nomeslectura"));
        QDir(carpeta).removeRecursively();
        QVERIFY(QDir().mkpath(carpeta));
        const QString path = carpeta + QStringLiteral("/copa.mdb");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
            db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        }
        const auto immutable = [&](bool on) {
            QProcess p;
            p.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), carpeta});
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QString error, despres;
        QStringList dits;  // told to the user, in each language
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            if (!immutable(true))
                QSKIP("the folder cannot be made to take no new file here");
            auto tornar = qScopeGuard([&] { immutable(false); });
            try {
                db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            } catch (const store::StoreError &e) {
                error = QString::number(e.number()) + u' ' + e.description();
                for (int idioma = 1; idioma <= 4; ++idioma)
                    dits << common::causaErrorBaseDades(e, idioma);
            }
            QVERIFY(immutable(false));
            tornar.dismiss();
            db.execute(QStringLiteral("insert into Fila values ('N2', NULL)"));
            despres = etiquetes(db).join(u',');
        }
        QVERIFY2(!error.isEmpty(), "our write in a folder that takes no new file was told done");
        QCOMPARE(despres, QStringLiteral("A0,N2"));
        QVERIFY2(!error.contains(QLatin1String("''")) && !error.contains(QLatin1String("another user")),
                 qPrintable(QStringLiteral("told: ") + error));
        // The journal it could not make is named, with its folder's cause, in the user's language.
        const QString journal = path + QStringLiteral("-journal");
        QVERIFY2(error.contains(journal) && error.contains(QLatin1String("takes no new file")), qPrintable(error));
        for (int idioma = 1; idioma <= 4; ++idioma)
            QCOMPARE(dits.value(idioma - 1), common::MissatgeOBuit(1636, idioma).replace(QLatin1String("%1"), journal));
    }

    // A plain program keeps our file in log mode, its commit in the log, its index unmarked.
    // A program of ours opens the file to read it: as another login, to which the file and its
    // index are only readable (a competition on a shared folder), or read-only by its own choice.
    // Ours reads and lives on; both killed, the next open of ours takes the log in when ours
    // could mark the index.
    void ourReaderBesideAPlainWriterInLogMode_data()
    {
        QTest::addColumn<bool>("altreUsuari");  // ours runs as another login (else read-only by choice)
        QTest::newRow("another login, the index only readable to it") << true;
        QTest::newRow("opened read-only") << false;
    }
    void ourReaderBesideAPlainWriterInLogMode()
    {
        QFETCH(bool, altreUsuari);
        if (altreUsuari && ::geteuid() != 0)
            QSKIP("another login needs this test run as root");
        const QString path = fitxerNou(QStringLiteral("viu.mdb"));
        const QString carpeta = QFileInfo(path).absolutePath();
        const auto permisos = QFile::permissions(carpeta);
        QFile::setPermissions(carpeta, permisos | QFileDevice::ExeOther | QFileDevice::ReadOther);
        const auto tornar = qScopeGuard([&] { QFile::setPermissions(carpeta, permisos); });
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        AltreEscriptor pla(path, QStringLiteral("unix"));
        enLogAmbB1(pla);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(::chmod(QFile::encodeName(path + QStringLiteral("-shm")).constData(), 0644) == 0);
        QMap<QString, QString> mes;
        if (altreUsuari)
            mes.insert(QStringLiteral("TST_DIARI_USUARI"), QStringLiteral("65534"));
        else
            mes.insert(QStringLiteral("TST_DIARI_LECTURA"), QStringLiteral("1"));
        AltreEscriptor nostre(path, QString(), mes);
        QStringList faltes;
        const QString lectura = nostre.ordre("select count(*) from Fila");
        if (lectura != QLatin1String("ok"))
            faltes << QStringLiteral("our reader answered: ") + lectura;
        const QString segona = nostre.ordre("select count(*) from Fila where rowid = 2");
        if (segona != QLatin1String("ok"))
            faltes << QStringLiteral("our reader's next read answered: ") + segona;
        pla.matar();
        nostre.matar();
        // Ours as another login could not mark the index: its refusal of the log is the plain
        // writer's log alone, and the user keeps both.
        try {
            store::Database despres = store::Database::open(path);
            if (const QString finals = etiquetes(despres).join(u','); finals != QLatin1String("A0,B1"))
                faltes << QStringLiteral("the file holds ") + finals;
            if (const QStringList p = despres.integrityProblems(); !p.isEmpty())
                faltes << p;
        } catch (const store::StoreError &e) {
            if (!altreUsuari)
                faltes << QStringLiteral("the log our reader held refused: ") + QString::number(e.number()) + u' ' + e.description();
        }
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }
};

TORVEL_TEST_CLASS(TstDiariAltre)

TORVEL_TEST_CHILD(diariAltre, "TST_DIARI_ALTRE", [] {
    sqlite3 *h = nullptr;
    const QByteArray capa = qgetenv("TST_DIARI_CAPA");
    // Another login of the computer (TST_DIARI_USUARI, a user id): the files of this one are only
    // readable to it.
    if (qEnvironmentVariableIsSet("TST_DIARI_USUARI")) {
        const auto usuari = static_cast<uid_t>(qEnvironmentVariableIntValue("TST_DIARI_USUARI"));
        if (::setgid(usuari) != 0 || ::setuid(usuari) != 0)
            return 2;
    }
    const int mode = qEnvironmentVariableIsSet("TST_DIARI_LECTURA") ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("TST_DIARI_ALTRE")).constData(), &h, mode,
                        capa.isEmpty() ? nullptr : capa.constData())
        != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(h, 5000);
    std::string line;
    while (std::getline(std::cin, line)) {
        char *err = nullptr;
        const int rc = sqlite3_exec(h, line.c_str(), nullptr, nullptr, &err);
        std::printf("%s\n", rc == SQLITE_OK ? "ok" : err ? err : "error");
        std::fflush(stdout);
        sqlite3_free(err);
    }
    sqlite3_close(h);
    return 0;
})

#include "tst_diarialtre.moc"
