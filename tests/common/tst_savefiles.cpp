// Database files made and removed by the program, and saves that replace a user's file: journals
// that stopped runs left, writers that fail half-way, permissions, links, two saves at once and
// the cause of a failure.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "store/database.h"
#include "support/savefaults.h"
#include "support/testmain.h"

namespace {

void escriure(const QString &path, const QByteArray &dades)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dades);
}

// A small database with n rows, made at path as the program makes its working files: a copy of
// `llavor` (a database of no rows) when given, then filled.
QString baseDades(const QString &path, int n, const QString &llavor = QString())
{
    try {
        if (!llavor.isEmpty() && !QFile::copy(llavor, path))
            return QStringLiteral("cannot copy");
        store::Database db = llavor.isEmpty() ? store::Database::create(path) : store::Database::open(path);
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Fila (n INTEGER)"));
        db.execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                                  "INSERT INTO Fila SELECT n FROM s WHERE n <= ?"),
                   {n, n});
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The rows and the integrity of a database as another program run would find it.
QString estat(const QString &path)
{
    try {
        store::Database db = store::Database::open(path);
        const QStringList problemes = db.integrityProblems();
        if (!problemes.isEmpty())
            return problemes.join(u' ');
        return QStringLiteral("%1 rows").arg(db.scalar(QStringLiteral("SELECT count(*) FROM Fila")).toInt());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

mode_t mode(const QString &path)
{
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 07777;
}

const char *const VariableDesament = "TST_SAVEFILES_SAVE";

// A save run by a copy of this program (as the user the test chose): "new" over the target named
// by the variable. Exits 0 once saved, else 10 + the cause of the failure.
int desarUnAltre()
{
    common::ReplaceFailure causa = common::ReplaceFailure::None;
    const QString error = common::replaceFile(qEnvironmentVariable(VariableDesament), [](const QString &w) {
        QFile f(w);
        if (!f.open(QIODevice::WriteOnly) || f.write("new") != 3)
            return QStringLiteral("cannot write");
        return QString();
    }, &causa);
    return error.isEmpty() ? 0 : 10 + int(causa);
}

const char *const VariableCanvi = "TST_SAVEFILES_SWAPPED";

// A save of a database of 7 rows ("<target>|<empty database>") by a copy of this program that is
// killed right after the swap.
int desarIMorirDespresDelCanvi()
{
    const QStringList a = qEnvironmentVariable(VariableCanvi).split(QLatin1Char('|'));
    testsupport::morirAlPas(common::ReplaceStep::Swapped, QFileInfo(a.at(0)).fileName());
    return common::replaceFile(a.at(0), [&](const QString &w) { return baseDades(w, 7, a.at(1)); }).isEmpty() ? 0 : 1;
}

struct stat estatFitxer(const QString &path)
{
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s;
}

bool canviarPropietari(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

const char *const VariableAturat = "TST_SAVEFILES_STOPPED";

// The step "killed as the working folder's mark is made, before anything is written into it".
constexpr int MortALaMarca = -2;

// A save of "<target>" (a database of 7 rows from "<empty database>", or a text when none) by a
// copy of this program that is killed at `<step>` (or MortALaMarca): "<target>|<empty database>|<step>".
int desarIMorirAlPas()
{
    const QStringList a = qEnvironmentVariable(VariableAturat).split(QLatin1Char('|'));
    if (a.at(2).toInt() == MortALaMarca)
        common::workingFolderMarkHook() = [](const QString &) {
            std::fflush(nullptr);
            ::raise(SIGKILL);
        };
    else
        testsupport::morirAlPas(common::ReplaceStep(a.at(2).toInt()), QFileInfo(a.at(0)).fileName());
    return common::replaceFile(a.at(0), [&](const QString &w) {
        if (!a.at(1).isEmpty())
            return baseDades(w, 7, a.at(1));
        escriure(w, "the program's new text");
        return QString();
    }).isEmpty() ? 0 : 1;
}

const char *const VariableMarques = "TST_SAVEFILES_MARKS";

// A process of this computer that marks the working folders named by the variable ("|" between
// them) as its own, each with its new competition, takes no lock on them (as where the file system
// takes none), says "marcat" and waits for a line on its standard input before it ends.
int marcarIEsperar()
{
    for (const QString &carpeta : qEnvironmentVariable(VariableMarques).split(u'|')) {
        if (!QDir().mkpath(carpeta) || common::markWorkingFolder(carpeta, {QStringLiteral("Nova.mdb")}) != 0)
            return 1;
        QFile f(carpeta + QStringLiteral("/Nova.mdb"));
        if (!f.open(QIODevice::WriteOnly) || f.write("a new competition") < 0)
            return 1;
    }
    std::printf("marcat\n");
    std::fflush(stdout);
    char linia[8];
    return std::fgets(linia, sizeof linia, stdin) ? 0 : 1;
}

}  // namespace

TORVEL_TEST_CHILD(marquesDUnAltre, VariableMarques, marcarIEsperar)
TORVEL_TEST_CHILD(desamentAturat, VariableAturat, desarIMorirAlPas)
TORVEL_TEST_CHILD(desamentUnAltre, VariableDesament, desarUnAltre)
TORVEL_TEST_CHILD(desamentIMort, VariableCanvi, desarIMorirDespresDelCanvi)

class TstSaveFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_n = 0;
    QString m_llavor;
    // A fresh folder for each case.
    QString carpeta()
    {
        const QString c = m_dir.filePath(QString::number(++m_n));
        QDir().mkpath(c);
        return c;
    }

private slots:
    void initTestCase()
    {
        m_llavor = m_dir.filePath(QStringLiteral("llavor.mdb"));
        QCOMPARE(baseDades(m_llavor, 0), QString());
    }

    void cleanup() { common::replaceFaultHook() = nullptr; }

    // A database removed goes with its journal and logs; one that cannot go is said. A journal
    // that a killed run left beside a name never reaches a new file of that name once removed.
    void databaseFileGoesWithItsJournal()
    {
        const QString c = carpeta();
        const QString db = c + QStringLiteral("/temp.mdb");
        QCOMPARE(baseDades(db, 10), QString());
        for (const QString &f : common::databaseCompanions(db))
            escriure(f, "left");
        QVERIFY(common::removeDatabaseFile(db));
        QCOMPARE(QDir(c).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Only a journal left: it goes too.
        escriure(db + QStringLiteral("-journal"), "left");
        QVERIFY(common::removeDatabaseFile(db));
        QVERIFY(!QFileInfo::exists(db + QStringLiteral("-journal")));
        // A journal that cannot be removed is said.
        QVERIFY(QDir().mkpath(db + QStringLiteral("-journal/x")));
        QVERIFY(!common::removeDatabaseFile(db));
        QDir(db + QStringLiteral("-journal")).removeRecursively();

        // A real stale journal: a run killed in a transaction on the old file of that name.
        QCOMPARE(baseDades(db, 50), QString());
        QVERIFY(testsupport::journalAbandonat(db));
        QVERIFY(common::removeDatabaseFile(db));
        QCOMPARE(baseDades(db, 5, m_llavor), QString());
        QCOMPARE(estat(db), QStringLiteral("5 rows"));
    }

    // A writer that fails after it created (part of) the working file never replaces the user's
    // file, nor makes one where there was none, and leaves nothing behind.
    void failingWriterKeepsTheTarget()
    {
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Llibre.xlsx");
        escriure(desti, "the user's workbook");
        const QString nou = c + QStringLiteral("/Nou.xlsx");
        for (const QString &t : {desti, nou}) {
            QString treball;
            const QString error = common::replaceFile(t, [&](const QString &w) {
                treball = w;
                escriure(w, "half a work");
                return QStringLiteral("the writer gave up");
            });
            QCOMPARE(error, QStringLiteral("the writer gave up"));
            QVERIFY(!QFileInfo::exists(treball));
        }
        QCOMPARE(testsupport::contingut(desti), QByteArray("the user's workbook"));
        QVERIFY(!QFileInfo::exists(nou));
        QCOMPARE(testsupport::restesDesament(c), QStringList());
    }

    // The new file keeps the old one's permissions; a link is followed and the file it points to
    // replaced in its own folder, the link staying a link.
    void permissionsAndLinksKept()
    {
        const QString c = carpeta(), altra = carpeta();
        const QString real = altra + QStringLiteral("/Real.xlsx"), enllac = c + QStringLiteral("/Enllac.xlsx");
        escriure(real, "old");
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(QFile::link(real, enllac));
        for (const QString &t : {real, enllac}) {
            QCOMPARE(common::replaceFile(t, [&](const QString &w) {
                         escriure(w, t.toUtf8());
                         return QString();
                     }),
                     QString());
            QCOMPARE(testsupport::contingut(real), t.toUtf8());
            QCOMPARE(mode(real), mode_t(0600));
        }
        QVERIFY(QFileInfo(enllac).isSymLink());
        QCOMPARE(QFileInfo(enllac).symLinkTarget(), real);
        QCOMPARE(testsupport::restesDesament(c), QStringList());
        QCOMPARE(testsupport::restesDesament(altra), QStringList());
    }

    // Working folders held on another computer that shares the folder, whose locks are not seen
    // here (a save's and a job's): each stays while the process there keeps its mark beating,
    // whatever that computer's clock says (here it is two days behind this one's); one whose beat
    // stopped (its computer switched off) stays until this process has watched it stand still
    // for the stale margin, and then goes. An older version's mark, which does not beat, is judged
    // by its time as before.
    void heldOnAnotherComputer()
    {
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb");
        const QString prefix = QStringLiteral(".torvel-creation-");
        // The clock of the computer this process stands for at each moment.
        static std::atomic<qint64> rellotge;
        const qint64 aqui = qint64(std::time(nullptr));
        rellotge = aqui - 2 * common::WorkingFolderStaleAfter;
        common::setWorkingFolderClock([] { return rellotge.load(); });
        // No beat but those the test asks for.
        common::setWorkingFolderHeartbeat(24 * 3600 * 1000);
        const auto enrere = qScopeGuard([] {
            common::setWorkingFolderHeartbeat(0);
            common::setWorkingFolderComputer(QByteArray());
            common::setWorkingFolderClock(nullptr);
        });
        common::setWorkingFolderComputer("computer A");
        std::optional<common::FileReplacement> desament(std::in_place, desti);
        std::optional<common::WorkingFolder> viva(std::in_place, c, prefix);
        std::optional<common::WorkingFolder> parada(std::in_place, c, prefix);
        QVERIFY(viva->valid() && parada->valid());
        escriure(desament->working(), "A's new file");
        escriure(viva->filePath(QStringLiteral("Nova.mdb")), "A's new competition");
        escriure(parada->filePath(QStringLiteral("Nova.mdb")), "a competition A never finished");
        const QString carpetaDesament = QFileInfo(desament->working()).absolutePath();
        const QString carpetaViva = viva->path(), carpetaParada = parada->path();
        // Computer A stops this one's beat.
        common::letGoOfWorkingFolder(carpetaParada);
        // A job of an older version on computer B, its mark refreshed just now by the clock here.
        const QString antiga = c + u'/' + prefix + QStringLiteral("older");
        QVERIFY(QDir().mkpath(antiga));
        escriure(antiga + QStringLiteral("/.torvel-working"),
                 "Working files of Torvel RG; removed with this folder once unused.\n/owner computer-B 77 1\nNova.mdb\n");
        escriure(antiga + QStringLiteral("/Nova.mdb"), "B's new competition");
        const struct timespec temps[2] = {{time_t(aqui), 0}, {time_t(aqui), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(antiga + QStringLiteral("/.torvel-working")).constData(), temps, 0), 0);

        common::setWorkingFolderComputer(QByteArray());
        rellotge = aqui;
        const auto hiSon = [&] {
            return QStringList{QFileInfo(desament->working()).isFile() ? QStringLiteral("save") : QString(),
                               QFileInfo::exists(carpetaViva) ? QStringLiteral("live") : QString(),
                               QFileInfo::exists(carpetaParada) ? QStringLiteral("stopped") : QString(),
                               QFileInfo::exists(antiga) ? QStringLiteral("older") : QString()};
        };
        const QStringList totes = {QStringLiteral("save"), QStringLiteral("live"), QStringLiteral("stopped"), QStringLiteral("older")};
        // Seen here for the first time: a save of the same target here and a sweep leave all.
        { const common::FileReplacement aqui(desti); }
        QCOMPARE(common::sweepWorkingFolders(c, prefix), 0);
        QCOMPARE(hiSon(), totes);
        // Just short of the margin, nothing having beaten meanwhile.
        rellotge = aqui + common::WorkingFolderStaleAfter - 120;
        { const common::FileReplacement aqui(desti); }
        QCOMPARE(common::sweepWorkingFolders(c, prefix), 0);
        QCOMPARE(hiSon(), totes);
        // A's process beats on for its two folders; the stopped one and the older version's stand still.
        const QByteArray marcaDesament = testsupport::contingut(carpetaDesament + QStringLiteral("/.torvel-working"));
        const QByteArray marcaViva = testsupport::contingut(carpetaViva + QStringLiteral("/.torvel-working"));
        common::setWorkingFolderHeartbeat(10);
        QTRY_VERIFY(testsupport::contingut(carpetaDesament + QStringLiteral("/.torvel-working")) != marcaDesament
                    && testsupport::contingut(carpetaViva + QStringLiteral("/.torvel-working")) != marcaViva);
        rellotge = aqui + 2 * common::WorkingFolderStaleAfter;
        { const common::FileReplacement aqui(desti); }
        QCOMPARE(common::sweepWorkingFolders(c, prefix), 2);
        QCOMPARE(hiSon(), (QStringList{QStringLiteral("save"), QStringLiteral("live"), QString(), QString()}));
        // A's save and job end as they should.
        QCOMPARE(desament->commit(), QString());
        QCOMPARE(testsupport::contingut(desti), QByteArray("A's new file"));
        desament.reset();
        viva.reset();
        parada.reset();
        QCOMPARE(QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Q.mdb")});
    }

    // Working folders whose mark names a process of this computer that holds no lock on them (the
    // file system takes none): each stays while that process runs, and goes once it has ended, or
    // when the process running under that number is a later one.
    void heldByAProcessOfThisComputer()
    {
        const QString c = carpeta();
        const QString prefix = QStringLiteral(".torvel-creation-");
        const QString viva = c + u'/' + prefix + QStringLiteral("viva"), altra = c + u'/' + prefix + QStringLiteral("altra");
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariableMarques), viva + u'|' + altra);
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted(-1));
        while (!p.canReadLine())
            QVERIFY2(p.waitForReadyRead(-1), "the process did not mark its folders");
        QCOMPARE(p.readLine().trimmed(), QByteArray("marcat"));

        QCOMPARE(common::sweepWorkingFolders(c, prefix), 0);
        QVERIFY(QFileInfo::exists(viva + QStringLiteral("/Nova.mdb")) && QFileInfo::exists(altra + QStringLiteral("/Nova.mdb")));
        // The mark names the process by its number and its start: another start under that number is
        // another process.
        {
            QFile marca(altra + QStringLiteral("/.torvel-working"));
            QVERIFY(marca.open(QIODevice::ReadWrite));
            QList<QByteArray> linies = marca.readAll().split('\n');
            bool canviada = false;
            for (QByteArray &l : linies)
                if (l.startsWith("/owner ")) {
                    QList<QByteArray> camps = l.split(' ');
                    QCOMPARE(camps.size(), 4);
                    camps[3] = QByteArray::number(camps[3].toLongLong() + 1);
                    l = camps.join(' ');
                    canviada = true;
                }
            QVERIFY(canviada);
            QVERIFY(marca.resize(0));
            marca.write(linies.join('\n'));
        }
        QCOMPARE(common::sweepWorkingFolders(c, prefix), 1);
        QVERIFY(!QFileInfo::exists(altra));
        QVERIFY(QFileInfo::exists(viva + QStringLiteral("/Nova.mdb")));

        p.write("\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(common::sweepWorkingFolders(c, prefix), 1);
        QCOMPARE(QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Two saves of one target at once work in files of their own; each puts a whole file in place.
    // A working folder a stopped save left is cleared by the next save, never one in use.
    void twoSavesAtOnceAndLeftovers()
    {
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb");
        const QString restes = c + QStringLiteral("/.Q.mdb.part-stoped");
        QVERIFY(QDir().mkpath(restes));
        QCOMPARE(common::markWorkingFolder(restes, {QStringLiteral("Q.mdb")}), 0);
        escriure(restes + QStringLiteral("/Q.mdb-journal"), "left");
        {
            common::FileReplacement a(desti);
            QVERIFY(!QFileInfo::exists(restes));
            common::FileReplacement b(desti);
            QVERIFY(a.working() != b.working());
            QVERIFY(QFileInfo(QFileInfo(a.working()).absolutePath()).isDir());
            QCOMPARE(baseDades(a.working(), 3), QString());
            QCOMPARE(baseDades(b.working(), 4), QString());
            QCOMPARE(a.commit(), QString());
            QCOMPARE(estat(desti), QStringLiteral("3 rows"));
            QCOMPARE(b.commit(), QString());
            QCOMPARE(estat(desti), QStringLiteral("4 rows"));
        }
        QCOMPARE(testsupport::restesDesament(c), QStringList());
    }

    // A journal a killed run left beside the target, or beside a working file of the old kind,
    // never changes what a save writes.
    void staleJournalNeverReachesTheSavedFile()
    {
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb");
        QCOMPARE(baseDades(desti, 50), QString());
        QVERIFY(testsupport::journalAbandonat(desti));
        const QString altra = c + QStringLiteral("/altra.mdb");
        QCOMPARE(baseDades(altra, 50), QString());
        QVERIFY(testsupport::journalAbandonat(altra, desti + QStringLiteral(".part-journal")));
        QCOMPARE(common::replaceFile(desti, [&](const QString &w) { return baseDades(w, 7, m_llavor); }), QString());
        QCOMPARE(estat(desti), QStringLiteral("7 rows"));
    }

    // A save that fails at any step over a database whose last writer was killed in a transaction
    // leaves the file with the journal its half-written pages need: it opens with its rows.
    void failedSaveKeepsTheHotJournal_data()
    {
        QTest::addColumn<int>("pas");  // -1: the writer itself fails
        QTest::newRow("working folder") << int(common::ReplaceStep::Prepare);
        QTest::newRow("writer") << -1;
        testsupport::passosDesament();
    }
    void failedSaveKeepsTheHotJournal()
    {
        QFETCH(int, pas);
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb");
        QCOMPARE(baseDades(desti, 50), QString());
        QVERIFY(testsupport::journalAbandonat(desti));
        std::optional<testsupport::FallidaDesament> fallida;
        if (pas >= 0)
            fallida.emplace(common::ReplaceStep(pas), QStringLiteral("Q.mdb"));
        const QString motiu = common::replaceFile(desti, [&](const QString &w) {
            const QString error = baseDades(w, 7, m_llavor);
            return pas >= 0 || !error.isEmpty() ? error : QStringLiteral("the writer gave up");
        });
        QVERIFY(!motiu.isEmpty());
        QVERIFY(QFileInfo(desti + QStringLiteral("-journal")).size() > 0);
        QCOMPARE(estat(desti), QStringLiteral("50 rows"));
        QCOMPARE(testsupport::restesDesament(c), QStringList());
    }

    // A save killed right after the swap, over a database a writer killed in a transaction left
    // with its journal, or in write-ahead log mode with its log, or over a journal whose file is
    // gone: SQLite put that back into the old file (or removed it) before the swap, so the target
    // opens as the whole new file.
    void killedRightAfterTheSwap_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("journal") << "journal";
        QTest::newRow("write-ahead log") << "log";
        QTest::newRow("journal without its file") << "orphan";
        QTest::newRow("journal beside an empty file") << "empty";
    }
    void killedRightAfterTheSwap()
    {
        QFETCH(QString, cas);
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb"), altra = c + QStringLiteral("/altra.mdb");
        if (cas == QLatin1String("journal") || cas == QLatin1String("log")) {
            QCOMPARE(baseDades(desti, 50), QString());
            QVERIFY(cas == QLatin1String("log") ? testsupport::logAbandonat(desti) : testsupport::journalAbandonat(desti));
        } else {
            QCOMPARE(baseDades(altra, 50), QString());
            QVERIFY(testsupport::journalAbandonat(altra, desti + QStringLiteral("-journal")));
            if (cas == QLatin1String("empty"))
                escriure(desti, QByteArray());
        }
        QVERIFY(testsupport::fillMatat(VariableCanvi, desti + QLatin1Char('|') + m_llavor));
        QCOMPARE(estat(desti), QStringLiteral("7 rows"));
        QVERIFY(!QFileInfo::exists(desti + QStringLiteral("-journal")));
        QVERIFY(!QFileInfo::exists(desti + QStringLiteral("-wal")));
    }

    // A journal SQLite cannot put back into the file stops the save before the swap, with its
    // cause, and the file and the journal stay as they were: beside a file that is no database,
    // a writer's at work (in this program or another), one the saver may not read.
    void unsettledJournalStopsTheSave_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("causa");
        using F = common::ReplaceFailure;
        QTest::newRow("not a database") << "text" << int(F::Journal);
        QTest::newRow("a writer at work") << "writer" << int(F::InUse);
        QTest::newRow("a journal the saver may not read") << "unreadable" << int(F::NoPermission);
        // Made the same way as the target (its count of changes the same): its pages would go into it.
        QTest::newRow("another database's journal") << "other" << int(F::Journal);
    }
    void unsettledJournalStopsTheSave()
    {
        QFETCH(QString, cas);
        QFETCH(int, causa);
        const bool altreUsuari = cas == QLatin1String("unreadable");
        if (altreUsuari && ::geteuid() != 0)
            QSKIP("only the administrator can give the folder and file to another user");
        QTemporaryDir arrel;
        QVERIFY(arrel.isValid());
        QVERIFY(QFile::setPermissions(arrel.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString c = arrel.filePath(QStringLiteral("desa"));
        QVERIFY(QDir().mkpath(c));
        const QString desti = c + (cas == QLatin1String("text") ? QStringLiteral("/Llibre.xlsx") : QStringLiteral("/Q.mdb"));
        const QString journal = desti + QStringLiteral("-journal");
        std::optional<store::Database> escriptor;
        if (cas == QLatin1String("text")) {
            escriure(desti, "the user's workbook");
            const QString altra = c + QStringLiteral("/altra.mdb");
            QCOMPARE(baseDades(altra, 50), QString());
            QVERIFY(testsupport::journalAbandonat(altra, journal));
            QVERIFY(QFile::remove(altra));
        } else if (cas == QLatin1String("other")) {
            QCOMPARE(baseDades(desti, 50), QString());
            {
                // The same writes the killed run makes on the other before its last transaction.
                store::Database db = store::Database::open(desti);
                db.execute(QStringLiteral("CREATE TABLE Abandonada (n INTEGER, dada BLOB)"));
                db.execute(QStringLiteral("INSERT INTO Abandonada SELECT 1, randomblob(1500)"));
            }
            const QString altra = c + QStringLiteral("/altra.mdb");
            QCOMPARE(baseDades(altra, 50), QString());
            QVERIFY(testsupport::journalAbandonat(altra, journal));
            QVERIFY(common::removeDatabaseFile(altra));
        } else if (cas == QLatin1String("writer")) {
            QCOMPARE(baseDades(desti, 50), QString());
            escriptor = store::Database::open(desti);
            escriptor->execute(QStringLiteral("PRAGMA cache_size = 2"));
            escriptor->beginTransaction();
            escriptor->execute(QStringLiteral("DELETE FROM Fila"));
        } else {
            QCOMPARE(baseDades(desti, 50), QString());
            QVERIFY(testsupport::journalAbandonat(desti));
            // The saver's folder and file; the journal stays the administrator's, for them alone.
            const uid_t nobody = 65534;
            QVERIFY(canviarPropietari(c, nobody, nobody));
            QVERIFY(canviarPropietari(desti, nobody, nobody));
            QCOMPARE(::chmod(QFile::encodeName(journal).constData(), 0600), 0);
        }
        QVERIFY(QFileInfo(journal).size() > 0);
        const QByteArray abans = testsupport::contingut(desti), journalAbans = testsupport::contingut(journal);
        common::ReplaceFailure f = common::ReplaceFailure::None;
        if (altreUsuari) {
            QProcess fill;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(VariableDesament), desti);
            fill.setProcessEnvironment(e);
            fill.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                   QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()});
            QVERIFY2(fill.waitForFinished(60000), qPrintable(fill.errorString()));
            QVERIFY2(fill.exitStatus() == QProcess::NormalExit, qPrintable(fill.readAllStandardError()));
            f = common::ReplaceFailure(fill.exitCode() - 10);
        } else {
            QVERIFY(!common::replaceFile(desti, [&](const QString &w) { return baseDades(w, 7, m_llavor); }, &f).isEmpty());
        }
        QCOMPARE(int(f), causa);
        QCOMPARE(testsupport::contingut(desti), abans);
        QCOMPARE(testsupport::contingut(journal), journalAbans);
        QCOMPARE(testsupport::restesDesament(c), QStringList{QFileInfo(journal).fileName()});
        if (escriptor) {
            escriptor->rollback();
            escriptor.reset();
        }
        if (cas == QLatin1String("other"))
            QVERIFY(QFile::remove(journal));
        if (cas != QLatin1String("text"))
            QCOMPARE(estat(desti), QStringLiteral("50 rows"));
    }

    // Who may replace a file: the new file keeps the group of a file shared by a group its saver
    // belongs to, with its permissions; a file the saver may not write (read-only, another user's,
    // even in a folder the saver may write) is not replaced, nor one with other names (hard links),
    // and the cause is said. The administrator writes a read-only file. The saves run in a copy of
    // this program as the user of the case.
    void whoMayReplace_data()
    {
        QTest::addColumn<bool>("administrador");  // saved by the administrator, else by "nobody"
        QTest::addColumn<bool>("deNobody");       // the folder and the file belong to the saver
        QTest::addColumn<bool>("grup");           // folder and file of a group the saver belongs to
        QTest::addColumn<int>("permisos");
        QTest::addColumn<bool>("enllac");         // a second name of the file
        QTest::addColumn<int>("sortida");         // 0 saved, else 10 + the cause
        using F = common::ReplaceFailure;
        QTest::newRow("group-shared") << false << false << true << 0664 << false << 0;
        QTest::newRow("read-only") << false << true << false << 0444 << false << 10 + int(F::NoPermission);
        QTest::newRow("another user's") << false << false << false << 0644 << false << 10 + int(F::NoPermission);
        QTest::newRow("hard-linked") << false << true << false << 0644 << true << 10 + int(F::Linked);
        QTest::newRow("read-only, by the administrator") << true << false << false << 0444 << false << 0;
    }
    void whoMayReplace()
    {
        QFETCH(bool, administrador);
        QFETCH(bool, deNobody);
        QFETCH(bool, grup);
        QFETCH(int, permisos);
        QFETCH(bool, enllac);
        QFETCH(int, sortida);
        const bool root = ::geteuid() == 0;
        if (!root && !deNobody)
            QSKIP("only the administrator can give the folder and file to other users");
        const uid_t nobody = 65534;
        const gid_t compartit = 12345;
        // A folder every user may reach.
        QTemporaryDir arrel;
        QVERIFY(arrel.isValid());
        QVERIFY(QFile::setPermissions(arrel.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                         | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        const QString c = arrel.filePath(QStringLiteral("desa"));
        QVERIFY(QDir().mkpath(c));
        const QString desti = c + QStringLiteral("/Llibre.xlsx"), altre = c + QStringLiteral("/Altre.xlsx");
        escriure(desti, "old");
        if (enllac)
            QVERIFY(::link(QFile::encodeName(desti).constData(), QFile::encodeName(altre).constData()) == 0);
        QCOMPARE(::chmod(QFile::encodeName(desti).constData(), mode_t(permisos)), 0);
        // The saver may always write the folder.
        QCOMPARE(::chmod(QFile::encodeName(c).constData(), deNobody ? 0755 : grup ? 0775 : 0777), 0);
        if (root && !administrador) {
            const uid_t u = deNobody ? nobody : 0;
            const gid_t g = deNobody ? nobody : grup ? compartit : 0;
            QVERIFY(canviarPropietari(c, u, g));
            QVERIFY(canviarPropietari(desti, u, g));
            QCOMPARE(::chmod(QFile::encodeName(desti).constData(), mode_t(permisos)), 0);
        }
        QProcess fill;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariableDesament), desti);
        fill.setProcessEnvironment(e);
        if (root && !administrador)
            fill.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                                                   QStringLiteral("--groups=%1").arg(compartit), QCoreApplication::applicationFilePath()});
        else if (administrador && !root)
            QSKIP("the administrator's save needs the administrator");
        else
            fill.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(fill.waitForFinished(60000), qPrintable(fill.errorString()));
        QVERIFY2(fill.exitStatus() == QProcess::NormalExit, qPrintable(fill.readAllStandardError()));
        QCOMPARE(fill.exitCode(), sortida);
        QCOMPARE(testsupport::contingut(desti), QByteArray(sortida == 0 ? "new" : "old"));
        if (enllac)
            QCOMPARE(testsupport::contingut(altre), QByteArray("old"));
        QCOMPARE(mode(desti), mode_t(permisos));
        if (grup && root) {
            QCOMPARE(estatFitxer(desti).st_gid, compartit);
            QCOMPARE(estatFitxer(desti).st_uid, nobody);
        }
        QCOMPARE(testsupport::restesDesament(c), QStringList());
    }

    // Someone else's files named like a save's working files and journals stay through every path
    // of a save: done, failed at each step, or killed at each step (or as it made its working
    // folder's mark) and then followed by the next save (which removes what the killed one left,
    // and only that). Beside a text file those names
    // do not matter; beside a database, a journal's or log's name that SQLite did not write stops
    // the save before the swap (SQLite would take it for the file's own and remove it).
    void someoneElsesFilesStay_data()
    {
        QTest::addColumn<bool>("baseDeDades");  // the file saved is a database
        QTest::addColumn<bool>("existeix");     // the target is there before
        QTest::addColumn<int>("pas");           // the step that fails, -1 none
        QTest::addColumn<bool>("mort");         // the save is killed at that step instead
        for (const bool bd : {false, true})
            for (const bool existeix : {false, true}) {
                const char *tipus = bd ? "database" : "text";
                const char *desti = existeix ? "over an old file" : "new";
                QTest::addRow("%s, %s, saved", tipus, desti) << bd << existeix << -1 << false;
                for (const auto &[nom, pas] : {std::pair{"working folder", common::ReplaceStep::Prepare},
                                               std::pair{"writing", common::ReplaceStep::Write},
                                               std::pair{"flushing", common::ReplaceStep::Flush},
                                               std::pair{"swapping", common::ReplaceStep::Swap}}) {
                    QTest::addRow("%s, %s, failed at %s", tipus, desti, nom) << bd << existeix << int(pas) << false;
                    if (pas != common::ReplaceStep::Prepare && pas != common::ReplaceStep::Write)
                        QTest::addRow("%s, %s, killed at %s", tipus, desti, nom) << bd << existeix << int(pas) << true;
                }
                QTest::addRow("%s, %s, killed at the mark's first write", tipus, desti) << bd << existeix << MortALaMarca << true;
            }
    }
    void someoneElsesFilesStay()
    {
        QFETCH(bool, baseDeDades);
        QFETCH(bool, existeix);
        QFETCH(int, pas);
        QFETCH(bool, mort);
        const QString c = carpeta();
        const QString nom = baseDeDades ? QStringLiteral("Q.mdb") : QStringLiteral("results.xlsx");
        const QString desti = c + u'/' + nom;
        if (existeix) {
            if (baseDeDades)
                QCOMPARE(baseDades(desti, 50), QString());
            else
                escriure(desti, "the old workbook");
        }
        QMap<QString, QByteArray> seus;
        const auto posar = [&](const QString &fitxer, const QByteArray &contingut) {
            QVERIFY(QDir().mkpath(QFileInfo(c + u'/' + fitxer).absolutePath()));
            escriure(c + u'/' + fitxer, contingut);
            seus.insert(fitxer, contingut);
        };
        // Named like the working file of earlier versions: a download in progress, or a database of
        // the user's.
        if (baseDeDades) {
            QCOMPARE(baseDades(c + u'/' + nom + QStringLiteral(".part"), 3), QString());
            seus.insert(nom + QStringLiteral(".part"), testsupport::contingut(c + u'/' + nom + QStringLiteral(".part")));
        } else {
            posar(nom + QStringLiteral(".part"), "a download in progress");
        }
        posar(nom + QStringLiteral(".part-journal"), "the download's log");
        posar(QStringLiteral(".") + nom + QStringLiteral(".part-old/notes.txt"), "notes");
        // Folders with the program's mark that hold a file the mark does not name: any file, one
        // named like a copy's temporary file of a file the mark names, one beside a mark left
        // empty.
        const QString marcada = QStringLiteral(".") + nom + QStringLiteral(".part-marked");
        QVERIFY(QDir().mkpath(c + u'/' + marcada));
        QCOMPARE(common::markWorkingFolder(c + u'/' + marcada, {nom}), 0);
        posar(marcada + QStringLiteral("/letter.txt"), "a letter");
        const QString copia = QStringLiteral(".") + nom + QStringLiteral(".part-backup");
        QVERIFY(QDir().mkpath(c + u'/' + copia));
        QCOMPARE(common::markWorkingFolder(c + u'/' + copia, {nom}), 0);
        posar(copia + u'/' + nom + QStringLiteral(".backup"), "the user's backup");
        const QString buida = QStringLiteral(".") + nom + QStringLiteral(".part-empty");
        posar(buida + QStringLiteral("/.torvel-working"), QByteArray());
        posar(buida + QStringLiteral("/letter.txt"), "a letter beside an empty mark");
        // Every mark is stale by the time the save looks: only what is in the folders decides.
        std::optional<testsupport::RellotgeAvancat> rellotge;
        if (pas != MortALaMarca)
            rellotge.emplace();
        // Beside a database this would stop the save.
        if (!baseDeDades)
            posar(nom + QStringLiteral("-shm"), "a shelf");
        const QByteArray abans = testsupport::contingut(desti);
        const auto escriptor = [&](const QString &w) {
            if (baseDeDades)
                return baseDades(w, 7, m_llavor);
            escriure(w, "the program's new text");
            return QString();
        };
        const QByteArray nou = [&] {
            const QString model = c + QStringLiteral("/model");
            escriptor(model);
            const QByteArray b = testsupport::contingut(model);
            QFile::remove(model);
            return b;
        }();
        QString motiu;
        if (mort) {
            QVERIFY(testsupport::fillMatat(VariableAturat, desti + u'|' + (baseDeDades ? m_llavor : QString()) + u'|' + QString::number(pas)));
            if (pas == MortALaMarca) {
                // A mark left empty does not say whose it is: while it is fresh a job on another
                // computer may be writing it, and the next save leaves it.
                const auto llista = [&] {
                    QStringList l = QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                    l.removeAll(nom);
                    return l;
                };
                const QStringList abans = llista();
                QCOMPARE(common::replaceFile(desti, escriptor), QString());
                QCOMPARE(llista(), abans);
                rellotge.emplace();
            }
            // The next save removes what the killed one left.
            motiu = common::replaceFile(desti, escriptor);
        } else {
            std::optional<testsupport::FallidaDesament> fallida;
            if (pas >= 0)
                fallida.emplace(common::ReplaceStep(pas), nom);
            motiu = common::replaceFile(desti, escriptor);
        }
        QCOMPARE(motiu.isEmpty(), mort || pas < 0);
        if (motiu.isEmpty())
            QCOMPARE(baseDeDades ? estat(desti) : QString::fromUtf8(testsupport::contingut(desti)),
                     baseDeDades ? QStringLiteral("7 rows") : QString::fromUtf8(nou));
        else
            QCOMPARE(testsupport::contingut(desti), abans);
        for (auto it = seus.cbegin(); it != seus.cend(); ++it)
            QCOMPARE(testsupport::contingut(c + u'/' + it.key()), it.value());
        // Nothing of the program's is left.
        QStringList restes = QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        restes.removeAll(nom);
        for (const QString &f : seus.keys())
            restes.removeAll(f.section(u'/', 0, 0));
        QCOMPARE(restes, QStringList());
        QCOMPARE(QDir(c + u'/' + marcada).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral(".torvel-working"), QStringLiteral("letter.txt")}));
        QCOMPARE(QDir(c + u'/' + copia).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral(".torvel-working"), nom + QStringLiteral(".backup")}));
    }

    // Beside a file that is saved, new or over an old one, a file named as its journal or log that
    // SQLite did not write stops the save with that cause, and everything stays as it was; so does
    // one named as its shared memory beside a database.
    void someoneElsesJournalStopsTheSave_data()
    {
        QTest::addColumn<bool>("baseDeDades");
        QTest::addColumn<QString>("sufix");
        QTest::addColumn<bool>("existeix");
        for (const bool bd : {false, true})
            for (const char *sufix : {"-journal", "-wal", "-shm"})
                for (const bool existeix : {false, true})
                    if (bd || qstrcmp(sufix, "-shm") != 0)
                        QTest::addRow("%s, %s, %s", bd ? "database" : "text", sufix, existeix ? "over an old file" : "new")
                            << bd << QString::fromLatin1(sufix) << existeix;
    }
    void someoneElsesJournalStopsTheSave()
    {
        QFETCH(bool, baseDeDades);
        QFETCH(QString, sufix);
        QFETCH(bool, existeix);
        const QString c = carpeta();
        const QString desti = c + (baseDeDades ? QStringLiteral("/Q.mdb") : QStringLiteral("/new.xlsx"));
        if (existeix && baseDeDades)
            QCOMPARE(baseDades(desti, 50), QString());
        else if (existeix)
            escriure(desti, "the old workbook");
        escriure(desti + sufix, "the user's text");
        const QByteArray abans = testsupport::contingut(desti);
        common::ReplaceFailure f = common::ReplaceFailure::None;
        QVERIFY(!common::replaceFile(desti, [&](const QString &w) {
            if (baseDeDades)
                return baseDades(w, 7, m_llavor);
            escriure(w, "the new workbook");
            return QString();
        }, &f).isEmpty());
        QCOMPARE(int(f), int(common::ReplaceFailure::Journal));
        QCOMPARE(testsupport::contingut(desti + sufix), QByteArray("the user's text"));
        QCOMPARE(QFileInfo::exists(desti), existeix);
        QCOMPARE(testsupport::contingut(desti), abans);
        if (sufix != QLatin1String("-shm"))
            QCOMPARE(int(common::settleJournal(desti)), int(common::ReplaceFailure::Journal));
        QCOMPARE(testsupport::contingut(desti + sufix), QByteArray("the user's text"));
        if (existeix && baseDeDades) {
            QFile::rename(desti + sufix, c + QStringLiteral("/apart"));
            QCOMPARE(estat(desti), QStringLiteral("50 rows"));
        }
    }

    // A save that cannot make its working folder, or whose target may not be replaced, writes and
    // removes nothing: a folder of the user's named as a working folder keeps all it holds.
    void refusedSaveTouchesNothing_data()
    {
        QTest::addColumn<bool>("enllacat");  // the target has a second name, else no working folder can be made
        QTest::newRow("working folder cannot be made") << false;
        QTest::newRow("target refused") << true;
    }
    void refusedSaveTouchesNothing()
    {
        QFETCH(bool, enllacat);
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Q.mdb");
        QCOMPARE(baseDades(desti, 5), QString());
        if (enllacat)
            QCOMPARE(::link(QFile::encodeName(desti).constData(), QFile::encodeName(c + QStringLiteral("/Altre.mdb")).constData()), 0);
        const QString seva = c + QStringLiteral("/.Q.mdb.part-unavailable");
        QVERIFY(QDir().mkpath(seva));
        const QStringList noms = {QStringLiteral("Q.mdb"), QStringLiteral("Q.mdb-journal"), QStringLiteral("Q.mdb-shm"), QStringLiteral("Q.mdb-wal")};
        for (const QString &nom : noms)
            escriure(seva + u'/' + nom, nom.toUtf8() + " of the user's");
        std::optional<testsupport::FallidaDesament> fallida;
        if (!enllacat)
            fallida.emplace(common::ReplaceStep::Prepare, QStringLiteral("Q.mdb"), EROFS);
        common::ReplaceFailure f = common::ReplaceFailure::None;
        bool escrit = false;
        QVERIFY(!common::replaceFile(desti, [&](const QString &w) {
            escrit = true;
            return baseDades(w, 7, m_llavor);
        }, &f).isEmpty());
        QCOMPARE(int(f), int(enllacat ? common::ReplaceFailure::Linked : common::ReplaceFailure::NoPermission));
        QVERIFY(!escrit);
        QCOMPARE(QDir(seva).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), noms);
        for (const QString &nom : noms)
            QCOMPARE(testsupport::contingut(seva + u'/' + nom), nom.toUtf8() + " of the user's");
        QCOMPARE(estat(desti), QStringLiteral("5 rows"));
    }

    // A file named as a database's journal or log that SQLite did not write stops every opening of
    // the database (the opening would play it back and remove it) with that cause, and stays; so
    // does it beside a new file and a compaction's target. (A journal a killed writer left is
    // still played back at the opening: staleJournalNeverReachesTheSavedFile.)
    void someoneElsesJournalStopsTheOpening_data()
    {
        QTest::addColumn<QString>("sufix");
        QTest::addColumn<QString>("manera");
        for (const char *sufix : {"-journal", "-wal"})
            for (const char *manera : {"open", "read-only", "attach", "create", "compact"})
                QTest::addRow("%s, %s", sufix, manera) << QString::fromLatin1(sufix) << QString::fromLatin1(manera);
    }
    void someoneElsesJournalStopsTheOpening()
    {
        QFETCH(QString, sufix);
        QFETCH(QString, manera);
        const QString c = carpeta();
        const QString font = c + QStringLiteral("/Copa.mdb");
        QCOMPARE(baseDades(font, 5), QString());
        const bool nou = manera == QLatin1String("create") || manera == QLatin1String("compact");
        const QString fitxer = nou ? c + QStringLiteral("/Nova.mdb") : font;
        escriure(fitxer + sufix, "the user's notes");
        const QByteArray abans = testsupport::contingut(font);
        try {
            if (manera == QLatin1String("open"))
                store::Database::open(fitxer);
            else if (manera == QLatin1String("read-only"))
                store::Database::openReadOnly(fitxer);
            else if (manera == QLatin1String("create"))
                store::Database::create(fitxer);
            else if (manera == QLatin1String("compact"))
                store::Database::open(font).compactInto(fitxer);
            else {
                QCOMPARE(baseDades(c + QStringLiteral("/Altra.mdb"), 1), QString());
                store::Database::open(c + QStringLiteral("/Altra.mdb")).attach(fitxer, QStringLiteral("copa"));
            }
            QFAIL("opened");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::CannotOpen);
            QVERIFY2(e.description().contains(QFileInfo(fitxer).fileName() + sufix), qPrintable(e.description()));
        }
        QCOMPARE(testsupport::contingut(fitxer + sufix), QByteArray("the user's notes"));
        QCOMPARE(QFileInfo::exists(fitxer), !nou);
        QCOMPARE(testsupport::contingut(font), abans);
        QVERIFY(QFile::rename(fitxer + sufix, c + QStringLiteral("/notes.txt")));
        QCOMPARE(estat(font), QStringLiteral("5 rows"));
    }

    // A failure names its cause: the errno value of the step, or what the folder shows.
    void failureNamesItsCause_data()
    {
        QTest::addColumn<int>("pas");  // -1: the writer itself fails
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("causa");
        using F = common::ReplaceFailure;
        QTest::newRow("read-only folder") << int(common::ReplaceStep::Prepare) << EROFS << int(F::NoPermission);
        QTest::newRow("folder not ours") << int(common::ReplaceStep::Prepare) << EACCES << int(F::NoPermission);
        QTest::newRow("disk full while writing") << -1 << ENOSPC << int(F::DiskFull);
        QTest::newRow("over quota after writing") << int(common::ReplaceStep::Write) << EDQUOT << int(F::DiskFull);
        QTest::newRow("disk full at the flush") << int(common::ReplaceStep::Flush) << ENOSPC << int(F::DiskFull);
        QTest::newRow("target busy") << int(common::ReplaceStep::Swap) << EBUSY << int(F::InUse);
        QTest::newRow("input/output error") << int(common::ReplaceStep::Swap) << EIO << int(F::Other);
    }
    void failureNamesItsCause()
    {
        QFETCH(int, pas);
        QFETCH(int, error);
        QFETCH(int, causa);
        const QString c = carpeta();
        const QString desti = c + QStringLiteral("/Llibre.xlsx");
        escriure(desti, "old");
        std::optional<testsupport::FallidaDesament> fallida;
        if (pas >= 0)
            fallida.emplace(common::ReplaceStep(pas), QStringLiteral("Llibre.xlsx"), error);
        common::ReplaceFailure f = common::ReplaceFailure::None;
        const QString motiu = common::replaceFile(desti, [&](const QString &w) {
            escriure(w, "new");
            if (pas >= 0)
                return QString();
            errno = error;
            return QStringLiteral("short write");
        }, &f);
        QVERIFY(!motiu.isEmpty());
        QCOMPARE(int(f), causa);
        QCOMPARE(testsupport::contingut(desti), QByteArray("old"));
        QCOMPARE(testsupport::restesDesament(c), QStringList());
    }
};

TORVEL_TEST_CLASS(TstSaveFiles)
#include "tst_savefiles.moc"
