// The change of language of the texts stored in the databases.
#include <QtTest>

#include <QProcess>
#include <csignal>
#include <memory>
#include <sqlite3.h>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/databasefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/idioma.h"
#include "shell/startup.h"
#include "shell/ui/idioma.h"
#include "store/database.h"
#include "support/fixture.h"
#include "shelltest.h"
#include "support/testenv.h"

namespace st = common::state;
using namespace shell::idioma;

namespace {

const char *const RegistryTables[] = {"Categoria", "CategoriaEntrena", "CategoriaJut", "Club", "Federacio"};

void restore(const QString &name)
{
    const QString target = common::Paths::programFile(name);
    QFile::remove(target);
    QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/") + name, target));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

QString general()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

QString templateFile()
{
    return common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
}

// The names of a table that are none texts of any language, exactly as stored.
QStringList noneNames(const QString &path, const QString &table, const QString &column)
{
    store::Database db = store::Database::open(path);
    QStringList out;
    const QStringList all{QStringLiteral("(Cap)"), QStringLiteral("(Ninguno)"), QStringLiteral("(None)"),
                          QStringLiteral("(Nenhum)")};
    for (const QVariantList &r : db.rows(QStringLiteral("select [%1] from [%2]").arg(column, table)))
        if (all.contains(r.value(0).toString(), Qt::CaseInsensitive))
            out << r.value(0).toString();
    return out;
}

QStringList column(const QString &path, const QString &sql)
{
    store::Database db = store::Database::open(path);
    QStringList out;
    for (const QVariantList &r : db.rows(sql))
        out << r.value(0).toString();
    return out;
}

void exec(const QString &path, const QString &sql, const QVariantList &params = {})
{
    store::Database db = store::Database::open(path);
    db.execute(sql, params);
}

// A stop of the program at a chosen write to the disk: the files' writes, truncations, flushes
// and deletions are counted, and the process is killed at the one asked for.
namespace tallDisc {

sqlite3_vfs *real = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods metodes;
int queden = -1;  // writes left before the kill; not counting while negative

void comptar()
{
    if (queden > 0 && --queden == 0)
        ::raise(SIGKILL);
}

struct Fitxer {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *r(sqlite3_file *f)
{
    return reinterpret_cast<Fitxer *>(f)->real;
}

void instalar()
{
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "tall";
    vfs.szOsFile = int(sizeof(Fitxer)) + real->szOsFile;
    vfs.xOpen = [](sqlite3_vfs *, const char *nom, sqlite3_file *f, int flags, int *sortida) {
        auto *p = reinterpret_cast<Fitxer *>(f);
        p->real = reinterpret_cast<sqlite3_file *>(p + 1);
        const int rc = real->xOpen(real, nom, p->real, flags, sortida);
        if (p->real->pMethods && metodes.iVersion == 0) {
            metodes = *p->real->pMethods;
            metodes.xClose = [](sqlite3_file *f) { return r(f)->pMethods->xClose(r(f)); };
            metodes.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return r(f)->pMethods->xRead(r(f), b, n, o); };
            metodes.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                comptar();
                return r(f)->pMethods->xWrite(r(f), b, n, o);
            };
            metodes.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
                comptar();
                return r(f)->pMethods->xTruncate(r(f), n);
            };
            metodes.xSync = [](sqlite3_file *f, int fl) {
                comptar();
                return r(f)->pMethods->xSync(r(f), fl);
            };
            metodes.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) { return r(f)->pMethods->xFileSize(r(f), n); };
            metodes.xLock = [](sqlite3_file *f, int l) { return r(f)->pMethods->xLock(r(f), l); };
            metodes.xUnlock = [](sqlite3_file *f, int l) { return r(f)->pMethods->xUnlock(r(f), l); };
            metodes.xCheckReservedLock = [](sqlite3_file *f, int *o) { return r(f)->pMethods->xCheckReservedLock(r(f), o); };
            metodes.xFileControl = [](sqlite3_file *f, int op, void *a) { return r(f)->pMethods->xFileControl(r(f), op, a); };
            metodes.xSectorSize = [](sqlite3_file *f) { return r(f)->pMethods->xSectorSize(r(f)); };
            metodes.xDeviceCharacteristics = [](sqlite3_file *f) { return r(f)->pMethods->xDeviceCharacteristics(r(f)); };
            metodes.xShmMap = [](sqlite3_file *f, int i, int n, int e, void volatile **pp) {
                return r(f)->pMethods->xShmMap(r(f), i, n, e, pp);
            };
            metodes.xShmLock = [](sqlite3_file *f, int o, int n, int fl) { return r(f)->pMethods->xShmLock(r(f), o, n, fl); };
            metodes.xShmBarrier = [](sqlite3_file *f) { r(f)->pMethods->xShmBarrier(r(f)); };
            metodes.xShmUnmap = [](sqlite3_file *f, int d) { return r(f)->pMethods->xShmUnmap(r(f), d); };
            metodes.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **pp) { return r(f)->pMethods->xFetch(r(f), o, n, pp); };
            metodes.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) { return r(f)->pMethods->xUnfetch(r(f), o, p); };
        }
        p->base.pMethods = p->real->pMethods ? &metodes : nullptr;
        return rc;
    };
    vfs.xDelete = [](sqlite3_vfs *, const char *nom, int sync) {
        comptar();
        return real->xDelete(real, nom, sync);
    };
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace tallDisc

const char *const TitolsFormats[] = {"Data competició", "Fecha competición", "Date of competition", "Data da competição"};

// The language of a file's none group (0 when it holds none or several).
int idiomaGrups(const QString &path)
{
    const QStringList noms = noneNames(path, QStringLiteral("Grups"), QStringLiteral("Grup"));
    for (int k = 1; k <= 4; ++k)
        if (noms == QStringList{textCap(k)})
            return k;
    return 0;
}

// A copy of this program, in the test's world (given as "<root>|<stop>|<competition>"), that switches
// from Catalan to English and is killed at the stop: a step of the switch by its name, or "disc n",
// the n-th write to the disk once the files are rewritten.
int canviTallat()
{
    const QStringList a = qEnvironmentVariable("TST_IDIOMA_TALL").split(QLatin1Char('|'));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, a.at(0) + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, a.at(0) + QStringLiteral("/settings"));
    common::Paths::setDataRoot(a.at(0) + QStringLiteral("/data"));
    const QString tall = a.at(1);
    const bool disc = tall.startsWith(QLatin1String("disc "));
    if (disc)
        tallDisc::instalar();
    OpcionsIdioma o;
    o.competicio = a.at(2);
    o.modificarFormats = [](store::Database &db, int anterior, int nou) {
        db.execute(QStringLiteral("update FormatIndividual set Titol = ? where Titol = ?"),
                   {QString::fromUtf8(TitolsFormats[nou - 1]), QString::fromUtf8(TitolsFormats[anterior - 1])});
    };
    o.pas = [tall, disc](const char *nom) {
        if (tall == QLatin1String(nom))
            ::raise(SIGKILL);
        if (disc && qstrcmp(nom, "registre") == 0)
            tallDisc::queden = tall.mid(5).toInt();
    };
    return canviarIdioma(o, 1, 3).ok ? 0 : 1;
}

}  // namespace

class TestIdioma : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QList<QPair<int, int>> formatCalls;
    QList<int> idiomaDuringFormats;
    int captionCalls = 0;
    // The engine's options: the open competition and the formats' rewrite.
    OpcionsIdioma opcions;

    Resultat canviar(int anterior, int nou) { return canviarIdioma(opcions, anterior, nou); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        // The window side's entries, for the switch run on the program-wide state.
        ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) {
            formatCalls << qMakePair(a, n);
            idiomaDuringFormats << st::Idioma;
        };
        onCaptionsChanged() = [this] { ++captionCalls; };
    }

    void init()
    {
        restore(QStringLiteral("General.mdb"));
        restore(QStringLiteral("Gim~¬.mdb"));
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        opcions = OpcionsIdioma();
        opcions.modificarFormats = [this](store::Database &, int a, int n) { formatCalls << qMakePair(a, n); };
        formatCalls.clear();
        idiomaDuringFormats.clear();
        captionCalls = 0;
    }

    // Catalan to English: every none text of the registry, of the template's groups and of the open
    // competition's groups reads "(None)", the contests have their English names, and the language
    // is stored only at the end.
    void catalanToEnglish()
    {
        const QString compe = env->path(QStringLiteral("compe.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        testsupport::buildCompetition(compe, spec);
        opcions.competicio = compe;

        const Resultat r = canviar(1, 3);
        QVERIFY2(r.ok, qPrintable(r.descripcio));

        for (const char *t : RegistryTables) {
            const QString table = QString::fromLatin1(t);
            QCOMPARE(noneNames(general(), table, table), QStringList{QStringLiteral("(None)")});
        }
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(None)")});
        QCOMPARE(noneNames(compe, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(None)")});
        QCOMPARE(column(general(), QStringLiteral("select Concurs from Concurs order by IdAuto")),
                 (QStringList{QStringLiteral("Concourse I"), QStringLiteral("Concourse II"), QStringLiteral("Concourse III"),
                              QStringLiteral("Concourse IV"), QStringLiteral("Modified Concourse")}));

        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("3"));
        QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));

        // Switching back rewrites them again.
        QVERIFY(canviar(3, 1).ok);
        QCOMPARE(noneNames(general(), QStringLiteral("Club"), QStringLiteral("Club")), QStringList{QStringLiteral("(Cap)")});
        QCOMPARE(noneNames(compe, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(Cap)")});
    }

    // A table without a none row gets one, with the flags the lists filter on; a table holding the
    // none texts of two languages ends with one row, whether its names are a key or not.
    void missingAndDuplicateNoneRows()
    {
        exec(general(), QStringLiteral("delete from Club where Club = '(Cap)'"));
        exec(general(), QStringLiteral("delete from CategoriaJut"));
        exec(general(), QStringLiteral("insert into Categoria (Categoria) values ('(Ninguno)')"));
        exec(general(), QStringLiteral("insert into Federacio (Federacio, abre) values ('(Ninguno)', 'X1')"));
        exec(general(), QStringLiteral("insert into Federacio (Federacio, abre) values ('(Nenhum)', 'X2')"));

        const Resultat r = canviar(1, 2);
        QVERIFY2(r.ok, qPrintable(QString::number(r.numero) + QLatin1Char(' ') + r.descripcio));

        for (const char *t : RegistryTables) {
            const QString table = QString::fromLatin1(t);
            QCOMPARE(noneNames(general(), table, table), QStringList{QStringLiteral("(Ninguno)")});
        }
        store::Database db = store::Database::open(general());
        const QVariantList club = db.rows(QStringLiteral("select selec, Fem, Mas, Rit, Air, Tra from Club where Club = ?"),
                                          {QStringLiteral("(Ninguno)")})
                                      .value(0);
        QCOMPARE(club, (QVariantList{-1, -1, -1, -1, -1, -1}));
        QCOMPARE(db.scalar(QStringLiteral("select Selec from CategoriaJut")).toInt(), -1);
    }

    void nameRecipes_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("5 to English") << 3 << " 5 - Primer Cognom" << " 5 - First Last name";
        QTest::newRow("1 whatever it held") << 2 << " 1 - anything" << " 1 - Nombre y Apellidos Completos";
        QTest::newRow("10 two digits") << 3 << "10 - Segon Cognom Lletre majuscula"
                                       << QStringLiteral("10 - ") + common::Missatge(570, 3);
        QTest::newRow("11 Portuguese") << 4 << "11 - Espai en Blanc" << "11 - Espaço em Branco";
        QTest::newRow("12 untouched") << 3 << "12 - Other" << "12 - Other";
        QTest::newRow("not a number") << 3 << "ab - x" << "ab - x";
        QTest::newRow("zero") << 3 << " 0 - x" << " 0 - x";
    }

    void nameRecipes()
    {
        QFETCH(int, idioma);
        QFETCH(QString, before);
        QFETCH(QString, after);
        exec(general(), QStringLiteral("insert into FormatCognoms (Format) values (?)"), {before});
        QVERIFY(canviar(1, idioma).ok);
        QCOMPARE(column(general(), QStringLiteral("select Format from FormatCognoms")), QStringList{after});
    }

    void contestNames_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three rows gain two") << 2 << 3
                                             << QStringList{"Concurso I", "Concurso II", "Concurso III", "Concurso IV",
                                                            "Concurso Modificado"};
        QTest::newRow("none at all") << 4 << 0
                                     << QStringList{"Concurso I", "Concurso II", "Concurso III", "Concurso IV",
                                                    "Concurso Modificado"};
        QTest::newRow("a sixth row is kept") << 3 << 6
                                             << QStringList{"Concourse I", "Concourse II", "Concourse III", "Concourse IV",
                                                            "Modified Concourse", "row 6"};
    }

    void contestNames()
    {
        QFETCH(int, idioma);
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        exec(general(), QStringLiteral("delete from Concurs"));
        for (int i = 1; i <= rows; ++i)
            exec(general(), QStringLiteral("insert into Concurs (Concurs) values (?)"), {QStringLiteral("row %1").arg(i)});
        QVERIFY(canviar(1, idioma).ok);
        QCOMPARE(column(general(), QStringLiteral("select Concurs from Concurs order by IdAuto")), expected);
    }

    // The template's none group is renamed only from the old language (from any when no language
    // was chosen yet); a query file's groups are left alone.
    void templateAndQueryGroups()
    {
        exec(templateFile(), QStringLiteral("update Grups set Grup = '(Ninguno)'"));
        QVERIFY(canviar(1, 3).ok);
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(Ninguno)")});

        restore(QStringLiteral("Gim~¬.mdb"));
        QVERIFY(canviar(0, 2).ok);
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(Ninguno)")});
    }

    // A rewrite that fails leaves the language setting as it was, and names the file.
    void failureKeepsLanguage_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("registry") << "General.mdb";
        QTest::newRow("formats") << "format.mdb";
        QTest::newRow("open competition") << "compe";
    }

    void failureKeepsLanguage()
    {
        QFETCH(QString, broken);
        QString expectedFile;
        if (broken == QLatin1String("General.mdb")) {
            exec(general(), QStringLiteral("drop table Concurs"));
            expectedFile = general();
        } else if (broken == QLatin1String("format.mdb")) {
            opcions.modificarFormats = [](store::Database &, int, int) { throw store::StoreError(3011, QStringLiteral("no table")); };
            expectedFile = common::Paths::programFile(QStringLiteral("format.mdb"));
        } else {
            opcions.competicio = env->path(QStringLiteral("missing.mdb"));
            expectedFile = opcions.competicio;
        }
        const Resultat r = canviar(1, 3);
        QVERIFY(!r.ok);
        QCOMPARE(r.fitxer, expectedFile);
        QVERIFY(r.numero != 0);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
    }

    // A file that another program holds open in WAL mode would commit on its own, outside the
    // switch's one unit: the switch is refused, naming that file and the cause, whichever of the
    // files it is, and nothing changes.
    void fileHeldInWalRefusesTheSwitch_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("print formats") << "format.mdb";
        QTest::newRow("registry") << "General.mdb";
        QTest::newRow("template") << "Gim~¬.mdb";
        QTest::newRow("open competition") << "compe";
    }

    void fileHeldInWalRefusesTheSwitch()
    {
        QFETCH(QString, held);
        restore(QStringLiteral("format.mdb"));
        const QString compe = env->path(QStringLiteral("wal.mdb"));
        QFile::remove(compe);
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        testsupport::buildCompetition(compe, spec);
        opcions.competicio = compe;
        opcions.modificarFormats = [](store::Database &db, int anterior, int nou) {
            db.execute(QStringLiteral("update FormatIndividual set Titol = ? where Titol = ?"),
                       {QString::fromUtf8(TitolsFormats[nou - 1]), QString::fromUtf8(TitolsFormats[anterior - 1])});
        };
        const QString file = held == QLatin1String("compe") ? compe : common::Paths::programFile(held);
        {
            shelltest::ObertEnWal altre(file);
            const Resultat r = canviar(1, 3);
            QVERIFY(!r.ok);
            QCOMPARE(r.fitxer, file);
            QCOMPARE(r.numero, int(store::jet::FileInUse));
            QCOMPARE(r.missatge, 1154);
        }
        QCOMPARE(shell::detectarIdioma(QString()), 1);
        QCOMPARE(idiomaGrups(templateFile()), 1);
        QCOMPARE(idiomaGrups(compe), 1);
        store::Database reg = store::Database::open(general());
        QCOMPARE(idiomaDelRegistre(reg), 1);
        reg.close();
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
        // Once the other program lets it go, the switch goes through.
        QVERIFY(canviar(1, 3).ok);
        QCOMPARE(shell::detectarIdioma(QString()), 3);
        QCOMPARE(idiomaGrups(compe), 3);
        restore(QStringLiteral("format.mdb"));
    }

    // The program killed at every step of a switch, and at every write to the disk while its files
    // are committed: after the next start the print formats, the template, the open competition,
    // the registry and the language setting all agree, on the old language or the new one.
    void killedSwitchLeavesOneLanguage()
    {
        QStringList talls{"formats", "plantilla", "competicio", "registre", "fitxers"};
        for (int n = 1; n <= 400; ++n)
            talls << QStringLiteral("disc %1").arg(n);
        QSet<int> vistos;
        for (const QString &tall : talls) {
            init();
            restore(QStringLiteral("format.mdb"));
            const QString compe = env->path(QStringLiteral("tall.mdb"));
            // With the journal a killed run may have left: beside a new file of that name it is no
            // journal of that file, and stops its opening.
            QVERIFY(common::removeDatabaseFile(compe));
            testsupport::FixtureSpec spec;
            spec.individuals = 2;
            testsupport::buildCompetition(compe, spec);
            QProcess fill;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("TST_IDIOMA_TALL"), env->root() + QLatin1Char('|') + tall + QLatin1Char('|') + compe);
            fill.setProcessEnvironment(e);
            fill.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY2(fill.waitForFinished(120000), qPrintable(tall));
            const bool mort = fill.exitStatus() == QProcess::CrashExit;
            if (!mort)
                QVERIFY2(fill.exitCode() == 0, qPrintable(tall + QLatin1Char(' ') + fill.readAllStandardError()));

            // The next start, then each file as the program opens it.
            const int setting = shell::llegirValorsInici().idioma;
            const int formats = shell::detectarIdioma(QString());
            store::Database reg = store::Database::open(general());
            const int registre = idiomaDelRegistre(reg);
            const QString concurs = reg.scalar(QStringLiteral("select Concurs from Concurs order by IdAuto")).toString();
            reg.close();
            const QList<int> idiomes{setting, formats, idiomaGrups(templateFile()), idiomaGrups(compe), registre};
            QVERIFY2(idiomes == QList<int>(5, 1) || idiomes == QList<int>(5, 3),
                     qPrintable(tall + QStringLiteral(": setting, formats, template, competition, registry ") +
                                QString::number(idiomes[0]) + QString::number(idiomes[1]) + QString::number(idiomes[2]) +
                                QString::number(idiomes[3]) + QString::number(idiomes[4])));
            QCOMPARE(concurs, nomsConcurs(setting).first());
            vistos << setting;
            // The count of writes ran past the end of the switch.
            if (!mort)
                break;
        }
        QCOMPARE(vistos, (QSet<int>{1, 3}));
    }

    // The switch run on the program-wide state: the state's language is the new one while the
    // formats are rewritten and stays so, with the captions set again, only after a complete
    // switch; a failure puts the old language back and sets no captions. A query file's groups
    // are left alone.
    void switchOnTheState_data()
    {
        QTest::addColumn<bool>("formatsFail");
        QTest::newRow("complete") << false;
        QTest::newRow("formats fail") << true;
    }

    void switchOnTheState()
    {
        QFETCH(bool, formatsFail);
        const QString file = env->path(QStringLiteral("query-like.mdb"));
        QFile::remove(file);
        testsupport::FixtureSpec spec;
        spec.individuals = 1;
        testsupport::buildCompetition(file, spec);
        st::Idioma = 1;
        st::NomBaseDades = file;
        st::ModeConsulta = 1;
        if (formatsFail)
            ModificarIdiomaFormatsHook() = [this](store::Database &, int, int) {
                idiomaDuringFormats << st::Idioma;
                throw store::StoreError(3011, QStringLiteral("no table"));
            };
        const Resultat r = canviarIdioma(1, 3);
        ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) {
            formatCalls << qMakePair(a, n);
            idiomaDuringFormats << st::Idioma;
        };
        QCOMPARE(idiomaDuringFormats, QList<int>{3});
        if (formatsFail) {
            QVERIFY(!r.ok);
            QCOMPARE(st::Idioma, 1);
            QCOMPARE(captionCalls, 0);
        } else {
            QVERIFY(r.ok);
            QCOMPARE(st::Idioma, 3);
            QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));
            QCOMPARE(captionCalls, 1);
            QCOMPARE(noneNames(file, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(Cap)")});
        }
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
    }
};

TORVEL_TEST_CLASS(TestIdioma)
TORVEL_TEST_CHILD(idiomaTallat, "TST_IDIOMA_TALL", canviTallat)
#include "tst_idioma.moc"
