// What lies at the names SQLite keeps beside a competition file (its journal, its log, the log's
// index) in the shapes other programs and tools leave there: a named pipe, a folder, a second name
// of our own file given by a backup tool, the live index of another file renamed beside ours.
// Every row counts the rows by their tags afterwards: a commit of ours is never lost or refused,
// another program's file or commits stay as they were, a failure names what stopped it, and
// nothing waits for ever.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <atomic>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "altreprograma.h"

namespace {

using storetest::AltreEscriptor;
using storetest::etiquetes;

// A named pipe at path, with a writer standing in its open: the open returns as soon as anyone
// opens the pipe to read, which with no writer there would wait for ever. The writer writes
// nothing and closes, so a reader's read ends (the writer has told it was met by then), and
// stands in its open again for the next reader.
class Canonada {
public:
    explicit Canonada(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_feta = ::mkfifo(m_path.constData(), 0644) == 0;
        if (m_feta)
            m_escriptor = std::thread([this] {
                for (;;) {
                    const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
                    if (fd < 0 || m_acabant) {
                        if (fd >= 0)
                            ::close(fd);
                        return;
                    }
                    ++m_lectors;
                    ::close(fd);
                }
            });
    }
    ~Canonada() { acabar(); }
    bool feta() const { return m_feta; }
    // Whether anyone opened it to read (a wait for ever without our writer).
    bool llegida() const { return m_lectors > 0; }
    void acabar()
    {
        if (!m_escriptor.joinable())
            return;
        m_acabant = true;
        // Held open until the writer has gone: its next open returns on it.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_escriptor.join();
        if (fd >= 0)
            ::close(fd);
    }

private:
    QByteArray m_path;
    bool m_feta = false;
    std::atomic<bool> m_acabant{false};
    std::atomic<int> m_lectors{0};
    std::thread m_escriptor;
};

QString errorDe(const store::StoreError &e)
{
    return QString::number(e.number()) + u' ' + e.description();
}

// The tags of the file at path, or the store's refusal.
QString llegirEtiquetes(const QString &path)
{
    try {
        store::Database db = store::Database::open(path);
        return etiquetes(db).join(u',');
    } catch (const store::StoreError &e) {
        return errorDe(e);
    }
}

QByteArray bytesDe(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstCompanyiaEstranya : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int espera = 0;

    QString fitxerNou(const QString &nom)
    {
        const QString path = env->path(nom);
        common::removeDatabaseFile(path);
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("PRAGMA page_size=4096"));
        db.execute(QStringLiteral("VACUUM"));
        db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
        db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        return path;
    }

    // A folder of its own for the backup tool's names.
    QString carpetaNeta(const QString &nom)
    {
        const QString carpeta = env->path(nom);
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        return carpeta;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>(false);
        espera = store::esperaBloqueigMs();
        store::setEsperaBloqueigMs(300);
    }
    void cleanupTestCase() { store::setEsperaBloqueigMs(espera); }

    // A named pipe or a folder put at the journal's name while we keep the file open (the open
    // refuses one it finds). Our next read or write never opens the pipe (nobody writes it: the
    // open would wait for ever); it goes on, or stops naming what is at the name. Once that is
    // gone the file holds what we committed.
    void aPipeOrFolderAtTheJournalsNameWhileWeHoldTheFile_data()
    {
        QTest::addColumn<QString>("forma");  // "pipe" or "folder"
        QTest::addColumn<bool>("escriure");
        QTest::newRow("pipe, our read") << "pipe" << false;
        QTest::newRow("pipe, our write") << "pipe" << true;
        QTest::newRow("folder, our read") << "folder" << false;
        QTest::newRow("folder, our write") << "folder" << true;
    }
    void aPipeOrFolderAtTheJournalsNameWhileWeHoldTheFile()
    {
        QFETCH(QString, forma);
        QFETCH(bool, escriure);
        const QString path = fitxerNou(QStringLiteral("canonada.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        QDir(journal).removeRecursively();
        QFile::remove(journal);
        std::optional<Canonada> canonada;
        QStringList esperades{QStringLiteral("A0")};
        QString fallada;
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            if (forma == QLatin1String("pipe")) {
                canonada.emplace(journal);
                QVERIFY(canonada->feta());
            } else {
                QVERIFY(QDir().mkdir(journal));
                QFile nota(journal + QStringLiteral("/nota.txt"));
                QVERIFY(nota.open(QIODevice::WriteOnly) && nota.write("another program's note\n") > 0);
            }
            try {
                if (escriure) {
                    db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
                    esperades << QStringLiteral("N1");
                } else {
                    etiquetes(db);
                }
            } catch (const store::StoreError &e) {
                fallada = errorDe(e);
            }
        }
        QStringList faltes;
        if (canonada) {
            canonada->acabar();
            if (canonada->llegida())
                faltes << QStringLiteral("the pipe at the journal's name was opened to read (with nobody writing it, a wait for ever)");
        }
        if (!fallada.isEmpty() && !fallada.contains(journal))
            faltes << QStringLiteral("stopped without naming what is at the journal's name: ") + fallada;
        if (forma == QLatin1String("folder") && bytesDe(journal + QStringLiteral("/nota.txt")) != "another program's note\n")
            faltes << QStringLiteral("the folder's note was changed or removed");
        QDir(journal).removeRecursively();
        QFile::remove(journal);
        if (const QString finals = llegirEtiquetes(path); finals != esperades.join(u','))
            faltes << QStringLiteral("the file holds %1 where we committed %2").arg(finals, esperades.join(u','));
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (ours: %1)")
                                                  .arg(fallada.isEmpty() ? QStringLiteral("went on") : fallada)));
    }

    // A program of ours killed with a commit it had not yet put into the file: in log mode (the
    // commit in its log, the log's index beside it) or halfway through a rollback write (its
    // journal hot). A backup tool that links the folder's files then gave the companions a second
    // name elsewhere. The next open of ours reads what was committed (the log taken in, the hot
    // journal played back) and writes; the backup's names keep what they held.
    void ourKilledProgramsCompanionWithASecondName_data()
    {
        QTest::addColumn<bool>("log");            // killed in log mode (else in a rollback write)
        QTest::addColumn<QStringList>("enllacats");  // the companions given a second name
        QTest::newRow("log mode, its index linked") << true << QStringList{QStringLiteral("-shm")};
        QTest::newRow("log mode, its log linked") << true << QStringList{QStringLiteral("-wal")};
        QTest::newRow("log mode, its log and index linked") << true << QStringList{QStringLiteral("-wal"), QStringLiteral("-shm")};
        QTest::newRow("a write's hot journal linked") << false << QStringList{QStringLiteral("-journal")};
    }
    void ourKilledProgramsCompanionWithASecondName()
    {
        QFETCH(bool, log);
        QFETCH(QStringList, enllacats);
        const QString path = fitxerNou(QStringLiteral("copiat.mdb"));
        const QString copia = carpetaNeta(QStringLiteral("copia de seguretat"));
        QStringList esperades{QStringLiteral("A0")};
        {
            AltreEscriptor nostre(path);
            if (log) {
                QCOMPARE(nostre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
                esperades << QStringLiteral("B1");
            } else {
                QCOMPARE(nostre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
                QCOMPARE(nostre.ordre("insert into Fila values ('B1', randomblob(300000))"), QStringLiteral("ok"));
            }
            nostre.matar();
        }
        QMap<QString, QByteArray> abans;
        for (const QString &sufix : enllacats) {
            const QString nom = path + sufix, segon = copia + QStringLiteral("/copiat.mdb") + sufix;
            QVERIFY2(QFileInfo(nom).size() > 0, qPrintable(nom));
            abans[segon] = bytesDe(nom);
            QVERIFY(::link(QFile::encodeName(nom).constData(), QFile::encodeName(segon).constData()) == 0);
        }
        QStringList faltes;
        QString vistes;
        try {
            store::Database db = store::Database::open(path);
            vistes = etiquetes(db).join(u',');
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
        } catch (const store::StoreError &e) {
            vistes = errorDe(e);
        }
        if (vistes != esperades.join(u','))
            faltes << QStringLiteral("our next open read %1 where %2 was committed").arg(vistes, esperades.join(u','));
        for (auto i = abans.cbegin(); i != abans.cend(); ++i)
            if (!QFileInfo::exists(i.key()))
                faltes << QStringLiteral("the backup's %1 was removed").arg(i.key());
        // Refused: the user moves away what the refusal named, as it says, and opens again.
        if (vistes == esperades.join(u',')) {
            esperades << QStringLiteral("N1");
        } else {
            const QString nomenat = vistes.section(u'\'', 3, 3);
            if (!nomenat.isEmpty())
                QFile::rename(nomenat, copia + QStringLiteral("/mogut"));
        }
        if (const QString finals = llegirEtiquetes(path); finals != esperades.join(u','))
            faltes << QStringLiteral("the file then holds %1").arg(finals);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }

    // Our file left in log mode by a program that ended whole (nothing beside it), and the live
    // index of another competition, kept open in log mode by another program, renamed to our
    // index's name (a user tidying a folder). That index is the other file's: our connection does
    // not work through it. Our open reads and writes our rows or stops naming it; the other
    // program's rows and its next commit stay in its own file.
    void anotherFilesLiveIndexRenamedBesideOurs_data()
    {
        QTest::addColumn<QString>("capa");     // the other program: ours (empty) or a plain one
        QTest::addColumn<bool>("buidat");      // its log put into its file before the rename
        QTest::addColumn<bool>("entremig");    // it reads and commits while we keep our file open
        QTest::addColumn<bool>("sobreElNostre");  // renamed over the index of our program killed in log mode
        QTest::newRow("a plain program, its commit in its log") << "unix" << false << false << false;
        QTest::newRow("a plain program, its log put into its file") << "unix" << true << false << false;
        QTest::newRow("a plain program, its log put into its file, it commits while we hold ours") << "unix" << true << true << false;
        QTest::newRow("a program of ours, its commit in its log") << QString() << false << false << false;
        QTest::newRow("a program of ours, its log put into its file") << QString() << true << false << false;
        QTest::newRow("a program of ours, its log put into its file, it commits while we hold ours") << QString() << true << true << false;
        QTest::newRow("a plain program, its log put into its file, over the index of ours killed") << "unix" << true << false << true;
    }
    void anotherFilesLiveIndexRenamedBesideOurs()
    {
        QFETCH(QString, capa);
        QFETCH(bool, buidat);
        QFETCH(bool, entremig);
        QFETCH(bool, sobreElNostre);
        const QString path = fitxerNou(QStringLiteral("nostre.mdb"));
        {
            AltreEscriptor p(path);
            QCOMPARE(p.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(p.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(p.ordre("insert into Fila values ('A1', NULL)"), QStringLiteral("ok"));
            if (sobreElNostre)
                p.matar();
            else
                p.acabar();
        }
        QCOMPARE(QFileInfo::exists(path + QStringLiteral("-wal")), sobreElNostre);
        const QString altre = fitxerNou(QStringLiteral("altra competicio.mdb"));
        AltreEscriptor viu(altre, capa);
        QCOMPARE(viu.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
        QCOMPARE(viu.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
        QCOMPARE(viu.ordre("insert into Fila values ('ALTRE', NULL)"), QStringLiteral("ok"));
        if (buidat)
            QCOMPARE(viu.ordre("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("ok"));
        QVERIFY(::rename(QFile::encodeName(altre + QStringLiteral("-shm")).constData(),
                         QFile::encodeName(path + QStringLiteral("-shm")).constData())
                == 0);
        QStringList esperades{QStringLiteral("A0"), QStringLiteral("A1")};
        QStringList faltes;
        QString nostra;
        // The other program reads and commits in its own file.
        const auto altreSegueix = [&] {
            if (const QString r = viu.ordre("select count(*) from Fila"); r != QLatin1String("ok"))
                faltes << QStringLiteral("the other program's read answered: ") + r;
            if (const QString r = viu.ordre("insert into Fila values ('ALTRE2', NULL)"); r != QLatin1String("ok"))
                faltes << QStringLiteral("the other program's commit answered: ") + r;
        };
        try {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            esperades << QStringLiteral("N1");
            if (entremig) {
                altreSegueix();
                db.execute(QStringLiteral("insert into Fila values ('N2', NULL)"));
                esperades << QStringLiteral("N2");
            }
            nostra = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            nostra = errorDe(e);
        }
        if (!nostra.startsWith(QLatin1String("3051")) && nostra != esperades.join(u','))
            faltes << QStringLiteral("our open read %1 where we committed %2").arg(nostra, esperades.join(u','));
        if (nostra.startsWith(QLatin1String("3051")) && !nostra.contains(path + QStringLiteral("-shm")))
            faltes << QStringLiteral("our open stopped without naming the index: ") + nostra;
        if (!entremig)
            altreSegueix();
        viu.acabar();
        QFile::remove(path + QStringLiteral("-shm"));
        // (Over ours, the rename itself took our index away: what the log then holds is judged
        // without it.)
        if (const QString finals = llegirEtiquetes(path); !sobreElNostre && finals != esperades.join(u','))
            faltes << QStringLiteral("our file holds %1 where we committed %2").arg(finals, esperades.join(u','));
        if (const QString finals = llegirEtiquetes(altre); finals != QLatin1String("A0,ALTRE,ALTRE2"))
            faltes << QStringLiteral("the other file holds %1 where its program committed A0,ALTRE,ALTRE2").arg(finals);
        QEXPECT_FAIL("a plain program, its commit in its log", "another file's live index renamed to ours is mapped: our open stops as 3043 naming nothing", Continue);
        QEXPECT_FAIL("a program of ours, its commit in its log", "another file's live index renamed to ours is mapped: our open stops as 3043 naming nothing", Continue);
        QEXPECT_FAIL("a plain program, its log put into its file, over the index of ours killed", "the refusal names our own log (the user told to move away our commit), not the stranger's index", Continue);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (ours: %1)").arg(nostra)));
    }

    // A copy of our live journal put over it while our write is under way (a sync tool that
    // rewrites the folder's files by a copy renamed over each): its pages are those our write
    // saved before it changed them, its stamp ours. Our commit leaves the copy where it was put
    // (or the tool brings it back after our commit deleted our journal); the next open never
    // plays it back over what we committed (it reads our commit, or refuses the copy naming it;
    // moved away, the file holds our commit).
    void aCopyOfOurLiveJournalPutOverItDuringOurWrite_data()
    {
        QTest::addColumn<bool>("vessat");  // copied after our write spilled pages into the file
        QTest::addColumn<bool>("despres"); // put at the name after our commit deleted our journal
        QTest::newRow("copied after our write spilled pages into the file") << true << false;
        QTest::newRow("copied before any page of ours reached the file") << false << false;
        // A sync tool bringing back a file it saw deleted.
        QTest::newRow("copied after our write spilled pages, put back after our commit") << true << true;
    }
    void aCopyOfOurLiveJournalPutOverItDuringOurWrite()
    {
        QFETCH(bool, vessat);
        QFETCH(bool, despres);
        const QString path = fitxerNou(QStringLiteral("sincronitzat.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QString posat = env->path(QStringLiteral("sincronitzat.tmp"));
        QByteArray copia;
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Fila values ('A1', randomblob(20000))"));
            if (vessat)
                db.execute(QStringLiteral("PRAGMA cache_size=2"));
            store::Transaction tx(db);
            db.execute(QStringLiteral("update Fila set b = randomblob(20000) where Etiqueta = 'A1'"));
            db.execute(QStringLiteral("insert into Fila values ('N1', randomblob(%1))").arg(vessat ? 300000 : 100));
            QVERIFY(QFile::exists(journal));
            copia = bytesDe(journal);
            {
                QFile f(posat);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(copia) == copia.size());
            }
            if (!despres)
                QVERIFY(::rename(QFile::encodeName(posat).constData(), QFile::encodeName(journal).constData()) == 0);
            tx.commit();
        }
        if (despres) {
            QVERIFY(!QFile::exists(journal));
            QVERIFY(::rename(QFile::encodeName(posat).constData(), QFile::encodeName(journal).constData()) == 0);
        }
        QStringList faltes;
        if (bytesDe(journal) != copia)
            faltes << QStringLiteral("the copy put at the name was changed or removed");
        QString seguent;
        try {
            store::Database db = store::Database::open(path);
            seguent = etiquetes(db).join(u',');
            if (const QStringList p = db.integrityProblems(); !p.isEmpty())
                faltes << QStringLiteral("after the next open: ") + p.join(u' ');
        } catch (const store::StoreError &e) {
            seguent = errorDe(e);
        }
        if (seguent != QLatin1String("A0,A1,N1") && !(seguent.startsWith(QLatin1String("3051")) && seguent.contains(journal)))
            faltes << QStringLiteral("the next open read %1 where we committed A0,A1,N1").arg(seguent);
        QFile::remove(journal);
        if (const QString finals = llegirEtiquetes(path); finals != QLatin1String("A0,A1,N1"))
            faltes << QStringLiteral("the file then holds %1").arg(finals);
        QEXPECT_FAIL("copied after our write spilled pages into the file", "the copy of our journal left at the name is played back: the commit told done (N1) is lost", Continue);
        QEXPECT_FAIL("copied after our write spilled pages, put back after our commit", "the copy of our journal put back is played back: the commit told done (N1) is lost", Continue);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; "))));
    }

    // Our program killed halfway through a write (its journal hot). While our next open judges
    // that journal, another program puts a named pipe at its name (the journal moved away): the
    // judgment never opens the pipe to read (nobody writing it, the open would wait for ever).
    // Put back, the journal is played back.
    void aPipePutAtTheJournalsNameWhileTheOpenJudgesIt()
    {
        const QString path = fitxerNou(QStringLiteral("jutjat.mdb"));
        const QString journal = path + QStringLiteral("-journal");
        const QString apart = env->path(QStringLiteral("jutjat apart"));
        {
            AltreEscriptor nostre(path);
            QCOMPARE(nostre.ordre("PRAGMA cache_size=2"), QStringLiteral("ok"));
            QCOMPARE(nostre.ordre("BEGIN IMMEDIATE"), QStringLiteral("ok"));
            QCOMPARE(nostre.ordre("insert into Fila values ('B1', randomblob(300000))"), QStringLiteral("ok"));
            nostre.matar();
        }
        QVERIFY(QFileInfo(journal).size() > 0);
        std::optional<Canonada> canonada;
        common::journalJudgmentHook() = [&](const QString &j) {
            if (canonada || j != journal)
                return;
            QFile::remove(apart);
            if (QFile::rename(journal, apart))
                canonada.emplace(journal);
        };
        const auto treure = qScopeGuard([] { common::journalJudgmentHook() = nullptr; });
        const QString vistes = llegirEtiquetes(path);
        common::journalJudgmentHook() = nullptr;
        QVERIFY(canonada && canonada->feta());
        canonada->acabar();
        const bool llegida = canonada->llegida();
        QFile::remove(journal);
        QVERIFY(QFile::rename(apart, journal));
        const QString finals = llegirEtiquetes(path);
        QVERIFY2(!llegida, qPrintable(QStringLiteral("the pipe at the journal's name was opened to read (with nobody writing it, a wait for ever); the open: ") + vistes));
        QCOMPARE(finals, QStringLiteral("A0"));
    }

    // Our program killed in log mode, its commit in its log, in a folder that then takes no new
    // file and lets none go (the immutable flag, which binds the superuser too). Our next open
    // reads that commit or stops (never shows less than was committed as the file); once the
    // folder takes files again, the file holds the commit and ours writes.
    void ourKilledLogInAFolderThatTakesNoNewFile_data()
    {
        QTest::addColumn<bool>("nomesLectura");
        QTest::newRow("open") << false;
        QTest::newRow("open read-only") << true;
    }
    void ourKilledLogInAFolderThatTakesNoNewFile()
    {
        QFETCH(bool, nomesLectura);
        const QString carpeta = carpetaNeta(QStringLiteral("tancada"));
        const QString path = carpeta + QStringLiteral("/copa.mdb");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Fila (Etiqueta TEXT, b BLOB)"));
            db.execute(QStringLiteral("insert into Fila values ('A0', NULL)"));
        }
        {
            AltreEscriptor nostre(path);
            QCOMPARE(nostre.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(nostre.ordre("PRAGMA wal_autocheckpoint=0"), QStringLiteral("ok"));
            QCOMPARE(nostre.ordre("insert into Fila values ('B1', NULL)"), QStringLiteral("ok"));
            nostre.matar();
        }
        const auto immutable = [&](bool on) {
            QProcess p;
            p.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), carpeta});
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        if (!immutable(true))
            QSKIP("the folder cannot be made to take no new file here");
        auto tornar = qScopeGuard([&] { immutable(false); });
        QString vistes;
        try {
            store::Database db = nomesLectura ? store::Database::openReadOnly(path) : store::Database::open(path);
            vistes = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            vistes = errorDe(e);
        }
        QVERIFY(immutable(false));
        tornar.dismiss();
        QStringList faltes;
        if (!vistes.startsWith(u'3') && vistes != QLatin1String("A0,B1"))
            faltes << QStringLiteral("our open in the closed folder read %1 where A0,B1 was committed").arg(vistes);
        QString finals;
        try {
            store::Database db = store::Database::open(path);
            finals = etiquetes(db).join(u',');
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
        } catch (const store::StoreError &e) {
            finals = errorDe(e);
        }
        if (finals != QLatin1String("A0,B1")) {
            faltes << QStringLiteral("once the folder takes files again the next open read %1").arg(finals);
            // What the user then finds beside the file, and the file once it is moved away as told.
            QStringList costat;
            for (const QString &c : common::databaseCompanions(path))
                if (QFileInfo::exists(c))
                    costat << QStringLiteral("%1 (%2 bytes)").arg(QFileInfo(c).fileName()).arg(QFileInfo(c).size());
            const QByteArray cap = bytesDe(path).left(20);
            faltes << QStringLiteral("beside it: %1; the file's header says %2").arg(costat.join(QStringLiteral(", ")),
                                                                                          cap.size() == 20 && cap.at(18) == 2 ? QStringLiteral("log mode") : QStringLiteral("rollback journal"));
            for (const QString &c : common::databaseCompanions(path))
                QFile::rename(c, c + QStringLiteral(".apart"));
            faltes << QStringLiteral("moved away, the file holds %1").arg(llegirEtiquetes(path));
        }
        QEXPECT_FAIL("open", "our own log left beside the file turned back to a rollback journal is refused once the folder takes files again (nothing lost: moved away, the file holds the commit)", Continue);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (in the closed folder: %1)").arg(vistes)));
    }

    // Our file left in log mode by a program that ended whole (nothing beside it), and a file of
    // another program at the index's name whose size is whole regions of an index and whose first
    // word is 0 (a raw recording or disk image: silence or a blank boot sector first), its header's
    // bytes not an index's. Our open maps no such file: it reads and writes our rows or stops
    // naming it, and the file stays as it was put.
    void aStrangerAtTheIndexsNameThatBeginsLikeOne()
    {
        const QString path = fitxerNou(QStringLiteral("semblant.mdb"));
        {
            AltreEscriptor p(path);
            QCOMPARE(p.ordre("PRAGMA journal_mode=WAL"), QStringLiteral("ok"));
            QCOMPARE(p.ordre("insert into Fila values ('A1', NULL)"), QStringLiteral("ok"));
            p.acabar();
        }
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm")));
        const QString shm = path + QStringLiteral("-shm");
        QByteArray estrany = QByteArray(512, '\0') + QByteArray("A recording of another program, samples after a silence.\n").repeated(1200);
        estrany.resize(65536);
        {
            QFile f(shm);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(estrany) == estrany.size());
        }
        QStringList esperades{QStringLiteral("A0"), QStringLiteral("A1")};
        QString nostra;
        try {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            esperades << QStringLiteral("N1");
            nostra = etiquetes(db).join(u',');
        } catch (const store::StoreError &e) {
            nostra = errorDe(e);
        }
        QStringList faltes;
        if (!QFileInfo::exists(shm))
            faltes << QStringLiteral("the other program's file was removed");
        else if (const QByteArray ara = bytesDe(shm); ara != estrany)
            faltes << QStringLiteral("the other program's file of %1 bytes now holds %2").arg(estrany.size()).arg(ara.size());
        if (!nostra.startsWith(QLatin1String("3051")) && nostra != esperades.join(u','))
            faltes << QStringLiteral("our open read %1").arg(nostra);
        QFile::remove(shm);
        if (const QString finals = llegirEtiquetes(path); finals != esperades.join(u','))
            faltes << QStringLiteral("our file holds %1 where we committed %2").arg(finals, esperades.join(u','));
        QEXPECT_FAIL("", "another program's file at the index's name that begins like an index is written over and removed", Continue);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (ours: %1)").arg(nostra)));
    }

    // A file whose name leaves no room in its folder for its journal's (the journal's name longer
    // than a folder's entry may be). Our write cannot make its journal: it stops told as that,
    // naming the journal, not as a file another user holds; the file keeps its rows.
    void aWriteWhoseJournalsNameIsTooLong()
    {
        const QString curt = fitxerNou(QStringLiteral("curt.mdb"));
        const QString path = env->path(QString(250, u'c') + QStringLiteral(".mdb"));
        QFile::remove(path);
        QVERIFY(QFile::rename(curt, path));
        QString fallada;
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(etiquetes(db).join(u','), QStringLiteral("A0"));
            try {
                db.execute(QStringLiteral("insert into Fila values ('N1', NULL)"));
            } catch (const store::StoreError &e) {
                fallada = errorDe(e);
            }
        }
        const QString finals = llegirEtiquetes(path);
        QFile::remove(path);
        QVERIFY2(fallada.isEmpty() || (fallada.contains(path + QStringLiteral("-journal")) && !fallada.contains(QLatin1String("another user"))),
                 qPrintable(QStringLiteral("our write told: ") + fallada));
        QCOMPARE(finals, fallada.isEmpty() ? QStringLiteral("A0,N1") : QStringLiteral("A0"));
    }
};

TORVEL_TEST_CLASS(TstCompanyiaEstranya)

#include "tst_companyiaestranya.moc"
