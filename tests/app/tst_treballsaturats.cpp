// What a new competition's creation, a query build, a query window's build and a database export
// leave when their process is killed (at their own step, or as they make a working folder's mark):
// the next job of the kind, or the next start, removes it (a mark left empty once it is stale); a
// job running now in another process, on this computer or on another one sharing the folders,
// keeps its working files. The user's own files and folders named like those leftovers, or like
// the working files and journals of a save, whatever they hold, stay through every sweep and save.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "common/databasefile.h"
#include "common/paths.h"
#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "display_editor/importacio.h"
#include "import_export/copia.h"
#include "import_export/llibre.h"
#include "network/usuaris.h"
#include "queries/desar.h"
#include "shell/recents.h"
#include "common/settings.h"
#include "queries/construir.h"
#include "shell/desarcompeticio.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "treballsaturats.h"

namespace {

const char *const VariableTreball = "TORVEL_TEST_TREBALL_ATURAT";

// The child's job at its named step: killed there ("mor"), or says so and waits for a line on its
// standard input before it goes on ("espera"). ("marca": killed as the first working folder's mark
// is made, before anything is written into it; the job's own step is passed.)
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

// The child: "<job>\n<mode>\n<target>\n<template>\n<other>[\n<computer>]", job "creacio" (other:
// General.mdb), "consulta" (other: the competition the query reads), "finestra" (a query window's
// build: the target is the program folder its working folder goes in) or "copia" (a database
// export's working copy, made in the program folder the target names, of the competition `other`).
// With a computer named, the child stands in for that computer, sharing the folders: its locks are
// not seen here.
int treballAturat()
{
    const QStringList a = qEnvironmentVariable(VariableTreball).split(QLatin1Char('\n'));
    const QString feina = a.value(0), mode = a.value(1);
    if (!a.value(5).isEmpty())
        common::setWorkingFolderComputer(a.value(5).toUtf8());
    const bool pas = mode != QLatin1String("marca");
    if (!pas)
        common::workingFolderMarkHook() = [](const QString &) { aturar(QStringLiteral("mor")); };
    if (feina == QLatin1String("creacio")) {
        shell::pasCreacioHook() = [mode, pas](shell::PasCreacio p, const QString &) {
            if (pas && p == shell::PasCreacio::Escrivint)
                aturar(mode);
        };
        return shell::crearFitxerCompeticio(peticioCreacio(a.value(2), a.value(3), a.value(4))).ok() ? 0 : 1;
    }
    if (feina == QLatin1String("copia")) {
        import_export::copiaObertaHook() = [mode, pas](store::Database &) {
            if (pas)
                aturar(mode);
        };
        const import_export::CarpetaCopia carpeta(a.value(2));
        return import_export::prepararCopia(a.value(4), carpeta.copia(), import_export::OpcionsCopia()).isEmpty() ? 1 : 0;
    }
    queries::pasConstruccioHook() = [mode, pas](const QString &) {
        if (pas)
            aturar(mode);
    };
    std::optional<queries::CarpetaConsulta> finestra;
    if (feina == QLatin1String("finestra"))
        finestra.emplace(a.value(2));
    try {
        queries::construirNotes(entradaConstruccio(finestra ? finestra->temp() : a.value(2), a.value(3), a.value(4)));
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

    static QString plantilla(const QString &feina)
    {
        return common::Paths::programFile(feina == QLatin1String("creacio") ? QStringLiteral("Gim~¬.mdb") : QStringLiteral("Consulta.mdb"));
    }
    QString nou(const QString &nom) { return QDir(carpeta).filePath(nom.arg(++n)); }
    // The file a job makes: a new competition or a query's working file in the user's folder; for a
    // query window and an export, the program folder they work in.
    QString desti(const QString &feina, const QString &nom)
    {
        if (feina == QLatin1String("copia") || feina == QLatin1String("finestra"))
            return common::Paths::programFolder();
        return nou(feina == QLatin1String("creacio") ? nom : QStringLiteral("temp%1.mdb"));
    }
    QString altre(const QString &feina) const
    {
        return feina == QLatin1String("creacio") ? common::Paths::programFile(QStringLiteral("General.mdb")) : competicio;
    }

    // Runs a job in a child process that stops at its step as `mode` says.
    void iniciar(QProcess &p, const QString &feina, const QString &mode, const QString &desti, const QString &ordinador = QString())
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(VariableTreball),
                 QStringList{feina, mode, desti, plantilla(feina), altre(feina), ordinador}.join(QLatin1Char('\n')));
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
    void ferFeina(const QString &feina)
    {
        if (feina == QLatin1String("copia")) {
            const import_export::CarpetaCopia c(common::Paths::programFolder());
            QVERIFY(!import_export::prepararCopia(competicio, c.copia(), import_export::OpcionsCopia()).isEmpty());
        } else if (feina == QLatin1String("finestra")) {
            const queries::CarpetaConsulta c(common::Paths::programFolder());
            ferFeina(false, c.temp(), plantilla(feina), competicio);
        } else {
            ferFeina(feina == QLatin1String("creacio"), desti(feina, QStringLiteral("Nova%1.mdb")), plantilla(feina), altre(feina));
        }
    }

    // Whatever is in the user's folder and the temporary folder besides the files the jobs made
    // (and the competition the builds read), and what is in the program folder of the working
    // folders and files of query windows and exports, with what folders hold.
    QStringList restes() const
    {
        static const QRegularExpression fet(QStringLiteral("^[A-Za-z]+[0-9]+\\.mdb$"));
        static const QRegularExpression delPrograma(QStringLiteral("^(\\.torvel-|torvel-|temp\\.mdb)"), QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (const QString &dir : {carpeta, temporal->path(), common::Paths::programFolder()}) {
            QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString relatiu = QDir(dir).relativeFilePath(it.next());
                if (dir == common::Paths::programFolder() ? delPrograma.match(relatiu).hasMatch() : !fet.match(relatiu).hasMatch())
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
    // killed after copying a competition leaves that copy (and a query window's build its working
    // file); an export killed with its working copy open leaves that copy; any of them killed as it
    // made a working folder's mark leaves the folder with an empty mark. The next job of the kind,
    // or the next start, removes them (the empty mark once it is stale).
    void aturatIEscombrat_data()
    {
        QTest::addColumn<QString>("feina");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("inici");
        const std::pair<const char *, const char *> feines[] = {
            {"creation", "creacio"}, {"query build", "consulta"}, {"query window", "finestra"}, {"database copy", "copia"}};
        for (const auto &[nom, feina] : feines)
            for (const char *mode : {"mor", "marca"})
                for (const bool inici : {false, true})
                    QTest::addRow("%s, killed %s, swept %s", nom, qstrcmp(mode, "mor") == 0 ? "at its step" : "at the mark's first write",
                                  inici ? "at start" : "by the next job")
                        << QString::fromLatin1(feina) << QString::fromLatin1(mode) << inici;
    }

    void aturatIEscombrat()
    {
        QFETCH(QString, feina);
        QFETCH(QString, mode);
        QFETCH(bool, inici);
        const bool creacio = feina == QLatin1String("creacio");
        const QString desti = this->desti(feina, QStringLiteral("Matada%1.mdb"));
        if (creacio)
            common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"), carpeta);
        QProcess p;
        iniciar(p, feina, mode, desti);
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // (A build's working file stays, for the next build to overwrite.)
        QCOMPARE(QFileInfo::exists(desti), !creacio);
        // What the killed job left: the new competition under construction with its journal, the
        // build's copy of the competition it read (and a window's working file), the export's
        // working copy; or a working folder holding only its empty mark.
        const QStringList deixat = restes();
        const QString fitxer = QFileInfo(desti).fileName();
        const auto hiEs = [&](const QString &text, const QString &sufix) {
            return std::any_of(deixat.cbegin(), deixat.cend(), [&](const QString &r) { return r.contains(text) && r.endsWith(sufix); });
        };
        if (mode == QLatin1String("marca")) {
            QVERIFY2(deixat.size() == 2 && hiEs(QStringLiteral("/"), QStringLiteral("/.torvel-working")), qPrintable(deixat.join(u' ')));
            const QString marca = deixat.at(1);
            for (const QString &dir : {carpeta, temporal->path(), common::Paths::programFolder()})
                if (QFileInfo::exists(QDir(dir).filePath(marca)))
                    QCOMPARE(QFileInfo(QDir(dir).filePath(marca)).size(), 0);
        } else if (creacio) {
            QVERIFY2(hiEs(fitxer, QString()) && hiEs(fitxer, QStringLiteral("-journal")), qPrintable(deixat.join(u' ')));
        } else if (feina == QLatin1String("copia")) {
            QVERIFY2(hiEs(QStringLiteral(".torvel-export-"), QStringLiteral("/Temp.mdb")), qPrintable(deixat.join(u' ')));
        } else {
            QVERIFY2(hiEs(QStringLiteral("/"), QStringLiteral("1.mdb")), qPrintable(deixat.join(u' ')));
            if (feina == QLatin1String("finestra"))
                QVERIFY2(hiEs(QStringLiteral(".torvel-query-"), QStringLiteral("/temp.mdb")), qPrintable(deixat.join(u' ')));
        }

        const auto escombrar = [&] {
            if (inici)
                netejarTreballsAturats();
            else
                ferFeina(feina);
        };
        std::optional<testsupport::RellotgeAvancat> rellotge;
        if (mode == QLatin1String("marca")) {
            // A mark left empty does not say whose it is: while it is fresh, a job on another
            // computer may be about to write it; it goes once it is stale.
            escombrar();
            QCOMPARE(restes(), deixat);
            rellotge.emplace();
        }
        escombrar();
        QCOMPARE(restes(), QStringList());
    }

    // Files and folders of the user's named like the program's leftovers (databases among them, one
    // with a journal SQLite wrote) stay, with their content,
    // through a start (beside a recent file, and in the program folder), a creation, a query build, each save that replaces a
    // file (workbook, database copy, query, new or over an old file) and the making of a
    // competition's roster. Beside a file that is saved, a file of a journal's name that SQLite did
    // not write stops the save instead.
    void semblantsEsQueden_data()
    {
        QTest::addColumn<QString>("feina");
        QTest::addColumn<QString>("fitxer");  // the file saved or made, in the user's folder
        QTest::addColumn<bool>("existeix");   // it is there before, as the user's old file
        QTest::addColumn<bool>("journals");   // text files named as its journal and log beside it
        QTest::addColumn<bool>("desat");      // the save or creation goes through
        QTest::newRow("start") << "inici" << "Recent.mdb" << true << false << true;
        QTest::newRow("creation") << "creacio" << "Nova.mdb" << false << false << true;
        QTest::newRow("query build") << "construccio" << "temp.mdb" << false << false << true;
        QTest::newRow("workbook over an old one") << "llibre" << "results.xlsx" << true << false << true;
        QTest::newRow("new workbook beside text journals") << "llibre" << "new.xlsx" << false << true << false;
        QTest::newRow("database copy over an old file") << "copia" << "copy.mdb" << true << false << true;
        QTest::newRow("new database copy") << "copia" << "copy.mdb" << false << false << true;
        QTest::newRow("database copy beside text journals") << "copia" << "copy.mdb" << false << true << false;
        QTest::newRow("query saved over an old one") << "consulta" << "q.mdb" << true << false << true;
        QTest::newRow("query saved beside text journals") << "consulta" << "q.mdb" << true << true << false;
        QTest::newRow("roster of a competition") << "usuaris" << "Recent.mdb" << true << false << true;
    }

    void semblantsEsQueden()
    {
        QFETCH(QString, feina);
        QFETCH(QString, fitxer);
        QFETCH(bool, existeix);
        QFETCH(bool, journals);
        QFETCH(bool, desat);
        const QDir dir(carpeta);
        const QString desti = dir.filePath(fitxer);
        QMap<QString, QByteArray> semblants;
        const auto posar = [&](const QString &nom, const QByteArray &contingut) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(nom)).absolutePath()));
            QFile f(dir.filePath(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contingut);
            semblants.insert(nom, contingut);
        };
        // Named like what stopped creations and earlier versions left.
        posar(QStringLiteral(".budget.ods.part-2024"), "the user's budget");
        posar(QStringLiteral(".report.part-a"), "the user's report");
        posar(QStringLiteral(".report.part-a-journal"), "notes on the report");
        posar(QStringLiteral(".torvel-creation-old/letter.txt"), "a letter");
        // A folder with the program's mark that holds a file the mark does not name.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral(".torvel-creation-mark"))));
        QCOMPARE(common::markWorkingFolder(dir.filePath(QStringLiteral(".torvel-creation-mark")), {QStringLiteral("Nova.mdb")}), 0);
        semblants.insert(QStringLiteral(".torvel-creation-mark/.torvel-working"), testsupport::contingut(dir.filePath(QStringLiteral(".torvel-creation-mark/.torvel-working"))));
        posar(QStringLiteral(".torvel-creation-mark/letter.txt"), "another letter");
        // Databases of the user's named like what creations of earlier versions left (with the
        // journal of a transaction a writer was killed in), and like the working file of saves of
        // earlier versions.
        const auto baseDeDades = [&](const QString &nom, bool journal) {
            QVERIFY(QFile::copy(competicio, dir.filePath(nom)));
            QFile::setPermissions(dir.filePath(nom), QFile::permissions(dir.filePath(nom)) | QFileDevice::WriteOwner);
            if (journal) {
                QVERIFY(testsupport::journalAbandonat(dir.filePath(nom)));
                semblants.insert(nom + QStringLiteral("-journal"), testsupport::contingut(dir.filePath(nom + QStringLiteral("-journal"))));
            }
            semblants.insert(nom, testsupport::contingut(dir.filePath(nom)));
        };
        baseDeDades(QStringLiteral(".x.part-2a"), true);
        // A folder with a mark left empty that holds a file of the user's.
        posar(QStringLiteral(".torvel-creation-buida/.torvel-working"), QByteArray());
        posar(QStringLiteral(".torvel-creation-buida/letter.txt"), "a letter beside an empty mark");
        // Named like the working files of saves of the file.
        baseDeDades(fitxer + QStringLiteral(".part"), false);
        posar(fitxer + QStringLiteral(".part-journal"), "the download's log");
        posar(QStringLiteral(".") + fitxer + QStringLiteral(".part-old/notes.txt"), "notes");
        // Named like the copies of query builds, in the temporary folder.
        const QString copies = QDir(temporal->path()).filePath(QStringLiteral("torvel-query-mine/notes.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(copies).absolutePath()));
        const auto treure = qScopeGuard([&] { QDir(QFileInfo(copies).absolutePath()).removeRecursively(); });
        {
            QFile f(copies);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("query notes");
        }
        if (journals) {
            posar(fitxer + QStringLiteral("-journal"), "a diary");
            posar(fitxer + QStringLiteral("-wal"), "a wall");
        }
        if (existeix) {
            testsupport::FixtureSpec spec;
            spec.individuals = 2;
            if (feina == QLatin1String("llibre"))
                posar(fitxer, "the old workbook");
            else if (feina == QLatin1String("consulta"))
                QVERIFY(QFile::copy(plantilla(QStringLiteral("consulta")), desti));
            else
                testsupport::buildCompetition(desti, spec);
        }
        if (feina == QLatin1String("usuaris"))
            posar(QFileInfo(network::fitxerUsuaris(desti)).fileName(), "the user's list of users");
        if (feina == QLatin1String("inici") || feina == QLatin1String("usuaris")) {
            shell::RecentFiles recents;
            recents.setPaths({desti});
            recents.save();
        }

        // Named like the working folders of a display configuration import, a query window and an
        // export, in the program folder.
        const QDir programa(common::Paths::programFolder());
        const QStringList dePrograma = {QStringLiteral(".RScreen.mdb.part-mine/notes.txt"), QStringLiteral("Image/.torvel-media-mine/notes.txt"),
                                        QStringLiteral(".torvel-query-mine/notes.txt"), QStringLiteral(".torvel-export-mine/notes.txt")};
        for (const QString &nom : dePrograma) {
            QVERIFY(QDir().mkpath(QFileInfo(programa.filePath(nom)).absolutePath()));
            QFile f(programa.filePath(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("program folder notes");
        }
        // A folder with the mark of an export that holds, besides, a file named like a copy of its
        // working file.
        const QString exportacio = programa.filePath(QStringLiteral(".torvel-export-backup"));
        QVERIFY(QDir().mkpath(exportacio));
        QCOMPARE(common::markWorkingFolder(exportacio, {QStringLiteral("Temp.mdb")}), 0);
        QVERIFY(QFile::copy(competicio, exportacio + QStringLiteral("/Temp.mdb.backup")));
        const auto treurePrograma = qScopeGuard([&] {
            for (const QString &nom : dePrograma)
                QDir(QFileInfo(programa.filePath(nom)).absolutePath()).removeRecursively();
            QDir(exportacio).removeRecursively();
        });
        // Every mark is stale by the time the jobs look: only what is in the folders decides.
        const testsupport::RellotgeAvancat rellotge;

        bool fet = true;
        common::ReplaceFailure causa = common::ReplaceFailure::None;
        if (feina == QLatin1String("inici")) {
            // As a start does.
            display_editor::recuperarImportacio(common::Paths::programFolder());
            netejarTreballsAturats();
        } else if (feina == QLatin1String("creacio")) {
            fet = shell::crearFitxerCompeticio(peticioCreacio(desti, plantilla(QStringLiteral("creacio")), common::Paths::programFile(QStringLiteral("General.mdb")))).ok();
        } else if (feina == QLatin1String("construccio")) {
            fet = queries::construirNotes(entradaConstruccio(desti, plantilla(QStringLiteral("consulta")), competicio)).competicions == 1;
        } else if (feina == QLatin1String("llibre")) {
            import_export::Llibre llibre;
            llibre.afegirFull().text(1, 1, QStringLiteral("Results"));
            fet = llibre.desar(desti, &causa).isEmpty();
        } else if (feina == QLatin1String("copia")) {
            const QString copia = env->path(QStringLiteral("copia%1.mdb").arg(++n));
            testsupport::buildCompetition(copia, testsupport::FixtureSpec());
            fet = import_export::moureCopia(copia, desti, &causa);
        } else if (feina == QLatin1String("consulta")) {
            const QString temp = env->path(QStringLiteral("consulta%1.mdb").arg(++n));
            QVERIFY(QFile::copy(plantilla(QStringLiteral("consulta")), temp));
            QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
            try {
                queries::desarConsulta(temp, desti, QString(), queries::OpcionsConsulta(), QVariant(), &causa);
            } catch (const store::StoreError &) {
                fet = false;
            }
        } else if (feina == QLatin1String("usuaris")) {
            fet = !network::anotarPresencia(desti, QStringLiteral("PC1"), QStringLiteral("jo"));
            QVERIFY(network::llegirUsuaris(desti, 60).isEmpty());
        }
        QCOMPARE(fet, desat);
        if (!desat)
            QCOMPARE(int(causa), int(common::ReplaceFailure::Journal));

        for (auto it = semblants.cbegin(); it != semblants.cend(); ++it) {
            if (desat && it.key() == fitxer && feina != QLatin1String("usuaris"))
                continue;  // the user's old file, replaced as asked
            QVERIFY2(QFileInfo(dir.filePath(it.key())).isFile(), qPrintable(it.key()));
            QCOMPARE(testsupport::contingut(dir.filePath(it.key())), it.value());
        }
        QCOMPARE(testsupport::contingut(copies), QByteArray("query notes"));
        for (const QString &nom : dePrograma)
            QCOMPARE(testsupport::contingut(programa.filePath(nom)), QByteArray("program folder notes"));
        QCOMPARE(testsupport::contingut(exportacio + QStringLiteral("/Temp.mdb.backup")), testsupport::contingut(competicio));
        if (desat && feina != QLatin1String("inici") && feina != QLatin1String("usuaris"))
            QVERIFY(QFileInfo(desti).size() > 0);
    }

    // A creation, a build, a query window's build or an export running in another process keeps
    // its working folder through the next job or a start, and then ends as it should, leaving
    // nothing behind; so does one running on another computer that shares the folders, whose lock
    // is not seen here.
    void enCursNoEsToca_data()
    {
        QTest::addColumn<QString>("feina");
        QTest::addColumn<bool>("altre");  // the job runs on another computer
        QTest::addColumn<bool>("inici");  // a start here, else the next job of the kind
        const std::pair<const char *, const char *> feines[] = {
            {"creation", "creacio"}, {"query build", "consulta"}, {"query window", "finestra"}, {"database copy", "copia"}};
        for (const auto &[nom, feina] : feines)
            for (const bool altre : {false, true})
                for (const bool inici : {false, true})
                    QTest::addRow("%s on %s, %s", nom, altre ? "another computer" : "this computer", inici ? "a start" : "the next job")
                        << QString::fromLatin1(feina) << altre << inici;
    }

    void enCursNoEsToca()
    {
        QFETCH(QString, feina);
        QFETCH(bool, altre);
        QFETCH(bool, inici);
        const QString desti = this->desti(feina, QStringLiteral("Viva%1.mdb"));
        common::Settings::write(QStringLiteral("ProvisionalPath"), QStringLiteral("CarpetaCreacio"), carpeta);
        QProcess p;
        iniciar(p, feina, QStringLiteral("espera"), desti, altre ? QStringLiteral("another computer") : QString());
        while (!p.canReadLine())
            QVERIFY2(p.waitForReadyRead(-1), "the job did not reach its step");
        QCOMPARE(p.readLine().trimmed(), QByteArray("aturat"));
        const QStringList viu = restes();
        QVERIFY(!viu.isEmpty());

        if (inici)
            netejarTreballsAturats();
        else
            ferFeina(feina);
        QCOMPARE(restes(), viu);

        p.write("\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(restes(), QStringList());
        if (feina == QLatin1String("creacio")) {
            store::Database db = store::Database::open(desti);
            QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("ATURADA"));
        } else if (feina == QLatin1String("consulta")) {
            store::Database db = store::Database::open(desti);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Competicio")).toInt(), 1);
        }
    }
};

TORVEL_TEST_CLASS(TstTreballsAturats)
#include "tst_treballsaturats.moc"
