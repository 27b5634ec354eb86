// What a new competition's creation and a query build leave when their process is killed: the next
// creation or build, or the next start, removes it; a creation or build running now in another
// process keeps its working files.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/paths.h"
#include "common/settings.h"
#include "queries/construir.h"
#include "shell/desarcompeticio.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "treballsaturats.h"

namespace {

const char *const VariableTreball = "TORVEL_TEST_TREBALL_ATURAT";

// The child's job at its named step: killed there ("mor"), or says so and waits for a line on its
// standard input before it goes on ("espera").
void aturar(const QString &mode)
{
    std::fflush(nullptr);
    if (mode == QLatin1String("mor"))
        std::raise(SIGKILL);
    std::printf("aturat\n");
    std::fflush(stdout);
    std::string linia;
    std::getline(std::cin, linia);
}

shell::PeticioCreacio peticioCreacio(const QString &desti, const QString &plantilla, const QString &general)
{
    shell::PeticioCreacio p;
    p.desti = desti;
    p.plantilla = plantilla;
    p.general = general;
    p.titol = QStringLiteral("Aturada");
    p.identitat = QStringLiteral("INST 01/05/2024 10:00:00");
    p.idioma = 1;
    return p;
}

queries::EntradaConstruccio entradaConstruccio(const QString &temp, const QString &plantilla, const QString &competicio)
{
    queries::EntradaConstruccio e;
    e.temp = temp;
    e.plantilla = plantilla;
    e.competicions.append({QStringLiteral("T"), competicio, QString(), false});
    return e;
}

// The child: "<job>\n<mode>\n<target>\n<template>\n<other>", job "creacio" (other: General.mdb)
// or "consulta" (other: the competition the query reads).
int treballAturat()
{
    const QStringList a = qEnvironmentVariable(VariableTreball).split(QLatin1Char('\n'));
    const QString mode = a.value(1);
    if (a.value(0) == QLatin1String("creacio")) {
        shell::pasCreacioHook() = [mode](shell::PasCreacio pas, const QString &) {
            if (pas == shell::PasCreacio::Escrivint)
                aturar(mode);
        };
        return shell::crearFitxerCompeticio(peticioCreacio(a.value(2), a.value(3), a.value(4))).ok() ? 0 : 1;
    }
    queries::pasConstruccioHook() = [mode](const QString &) { aturar(mode); };
    try {
        queries::construirNotes(entradaConstruccio(a.value(2), a.value(3), a.value(4)));
    } catch (const std::exception &) {
        return 1;
    }
    return 0;
}

}  // namespace

TORVEL_TEST_CHILD(treballAturat, VariableTreball, treballAturat)

class TstTreballsAturats : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<QTemporaryDir> temporal;  // the temporary folder of this test and its children
    QString carpeta;                          // the user's folder of this test
    QString competicio;                       // a competition the query builds read
    int n = 0;

    QString plantilla(bool creacio) const
    {
        return common::Paths::programFile(creacio ? QStringLiteral("Gim~¬.mdb") : QStringLiteral("Consulta.mdb"));
    }
    QString nou(const QString &nom) { return QDir(carpeta).filePath(nom.arg(++n)); }

    // Runs a job in a child process that stops at its step as `mode` says.
    void iniciar(QProcess &p, bool creacio, const QString &mode, const QString &desti)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariableTreball),
                 QStringList{creacio ? QStringLiteral("creacio") : QStringLiteral("consulta"), mode, desti, plantilla(creacio),
                             creacio ? common::Paths::programFile(QStringLiteral("General.mdb")) : competicio}
                     .join(QLatin1Char('\n')));
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted(-1));
    }

    // The same job run here, to its end.
    static void ferFeina(bool creacio, const QString &desti, const QString &plantilla, const QString &altre)
    {
        if (creacio)
            QVERIFY(shell::crearFitxerCompeticio(peticioCreacio(desti, plantilla, altre)).ok());
        else
            QCOMPARE(queries::construirNotes(entradaConstruccio(desti, plantilla, altre)).competicions, 1);
    }
    void ferFeina(bool creacio)
    {
        ferFeina(creacio, creacio ? nou(QStringLiteral("Nova%1.mdb")) : nou(QStringLiteral("temp%1.mdb")), plantilla(creacio),
                 creacio ? common::Paths::programFile(QStringLiteral("General.mdb")) : competicio);
    }

    // Whatever is in the user's folder and the temporary folder besides the files the jobs made
    // (and the competition the builds read), with what folders hold.
    QStringList restes() const
    {
        static const QRegularExpression fet(QStringLiteral("^[A-Za-z]+[0-9]+\\.mdb$"));
        QStringList out;
        for (const QString &dir : {carpeta, temporal->path()}) {
            QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString relatiu = QDir(dir).relativeFilePath(it.next());
                if (!fet.match(relatiu).hasMatch())
                    out << relatiu;
            }
        }
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        temporal = std::make_unique<QTemporaryDir>(env->path(QStringLiteral("tmp-XXXXXX")));
        QVERIFY(temporal->isValid());
        qputenv("TMPDIR", QFile::encodeName(temporal->path()));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        competicio = env->path(QStringLiteral("Llegida.mdb"));
        testsupport::buildCompetition(competicio, spec);
    }

    void cleanupTestCase() { qunsetenv("TMPDIR"); }

    void init()
    {
        env->clearSettings();
        carpeta = env->path(QStringLiteral("usuari%1").arg(++n));
        QVERIFY(QDir().mkpath(carpeta));
    }

    // A creation killed while it writes the new file leaves its working file and journal; a build
    // killed after copying a competition leaves that copy. The next job of the kind, or the next
    // start, removes them (and the working files earlier versions left beside a target).
    void aturatIEscombrat_data()
    {
        QTest::addColumn<bool>("creacio");
        QTest::addColumn<bool>("inici");
        QTest::newRow("creation, swept by the next creation") << true << false;
        QTest::newRow("creation, swept at start") << true << true;
        QTest::newRow("query build, swept by the next build") << false << false;
        QTest::newRow("query build, swept at start") << false << true;
    }

    void aturatIEscombrat()
    {
        QFETCH(bool, creacio);
        QFETCH(bool, inici);
        const QString desti = creacio ? nou(QStringLiteral("Matada%1.mdb")) : nou(QStringLiteral("temp%1.mdb"));
        if (creacio) {
            // As the creation of an earlier version left them.
            for (const char *nom : {".Antiga.mdb.part-1f3a9c2e", ".Antiga.mdb.part-1f3a9c2e-journal"}) {
                QFile f(QDir(carpeta).filePath(QLatin1String(nom)));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("stopped");
            }
            common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"), carpeta);
        }
        QProcess p;
        iniciar(p, creacio, QStringLiteral("mor"), desti);
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // (A build's working file stays, for the next build to overwrite.)
        QCOMPARE(QFileInfo::exists(desti), !creacio);
        // What the killed job left: the new competition under construction with its journal, or
        // the build's copy of the competition it read.
        const QStringList deixat = restes();
        const QString fitxer = QFileInfo(desti).fileName();
        const auto hiEs = [&](const QString &text, const QString &sufix) {
            return std::any_of(deixat.cbegin(), deixat.cend(), [&](const QString &r) { return r.contains(text) && r.endsWith(sufix); });
        };
        QVERIFY2(creacio ? hiEs(fitxer, QString()) && hiEs(fitxer, QStringLiteral("-journal")) : hiEs(QStringLiteral("/"), QStringLiteral("1.mdb")),
                 qPrintable(deixat.join(u' ')));

        if (inici)
            netejarTreballsAturats();
        else
            ferFeina(creacio);
        QCOMPARE(restes(), QStringList());
    }

    // A creation or build running in another process keeps its working folder through the next
    // job and a start in between, and then ends as it should, leaving nothing behind.
    void enCursNoEsToca_data()
    {
        QTest::addColumn<bool>("creacio");
        QTest::newRow("creation") << true;
        QTest::newRow("query build") << false;
    }

    void enCursNoEsToca()
    {
        QFETCH(bool, creacio);
        const QString desti = creacio ? nou(QStringLiteral("Viva%1.mdb")) : nou(QStringLiteral("temp%1.mdb"));
        common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"), carpeta);
        QProcess p;
        iniciar(p, creacio, QStringLiteral("espera"), desti);
        while (!p.canReadLine())
            QVERIFY2(p.waitForReadyRead(-1), "the job did not reach its step");
        QCOMPARE(p.readLine().trimmed(), QByteArray("aturat"));
        const QStringList viu = restes();
        QVERIFY(!viu.isEmpty());

        ferFeina(creacio);
        netejarTreballsAturats();
        QCOMPARE(restes(), viu);

        p.write("\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(restes(), QStringList());
        store::Database db = store::Database::open(desti);
        if (creacio)
            QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("ATURADA"));
        else
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Competicio")).toInt(), 1);
    }
};

TORVEL_TEST_CLASS(TstTreballsAturats)
#include "tst_treballsaturats.moc"
