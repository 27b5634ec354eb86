// Creating a competition file from the template.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "store/upgrade.h"
#include "support/testmain.h"
#include "common/causaerror.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/desarcompeticio.h"
#include "shell/ui/fitxerobert.h"
#include "store/database.h"
#include "store/taulesprograma.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"

namespace st = common::state;
using namespace shell;

// Each test fills a PeticioCreacio, passes it to crearFitxerCompeticio and then reads the
// resulting file through a connection of its own. One test environment serves the whole class,
// while init resets the settings and the program state before each test and each data row.
class TstDesarCompeticio : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    // Numbers the folders c1, c2 and so on. It is not reset between tests, so no two calls of
    // carpeta share a folder.
    int n = 0;

    // An empty folder for one test's files.
    QString carpeta()
    {
        const QString dir = env->path(QStringLiteral("c%1").arg(++n));
        QDir().mkpath(dir);
        return dir;
    }
    // Hidden files are listed too, so that a part-made file or a journal under a hidden name would
    // also show in the comparisons.
    static QStringList fitxers(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Returns the first Dades row with its values in the order of the columns asked for, or an
    // empty list when there is no row.
    static QVariantList dades(const QString &path, const QString &columns)
    {
        store::Database db = store::Database::open(path);
        return db.rows(QStringLiteral("select ") + columns + QStringLiteral(" from Dades")).value(0);
    }
    // A request that succeeds as it stands; tests change only what they are about. The title is in
    // mixed case so that its change to upper case shows in the file.
    PeticioCreacio peticio(const QString &desti)
    {
        PeticioCreacio p;
        p.desti = desti;
        p.titol = QStringLiteral("Copa Primavera");
        p.lloc = QStringLiteral("Girona");
        p.data = QStringLiteral("1-2 de maig");
        p.identitat = QStringLiteral("INST 01/05/2024 10:00:00");
        p.textCap = QStringLiteral("(Cap)");
        return p;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
    }

    // The state only matters to the opening of the new file (and shows that the creation leaves
    // it alone).
    void init()
    {
        // Settings written by one test, such as the quota saved in quotas, must not reach the
        // next.
        env->clearSettings();
        st::Idioma = 1;
        st::NomBaseDades.clear();
        // A title that no test gives to a file, so any change made by a creation is visible.
        st::TitolCompeticio = QStringLiteral("ANTERIOR");
    }

    // The Dades row: the title in upper case, the marks caps, the options and the team choices.
    void dadesRow_data()
    {
        // The caps in these rows are whole numbers, exact both as float and as double, so they can
        // be compared without a tolerance.
        QTest::addColumn<float>("maxD");
        QTest::addColumn<float>("maxE");
        QTest::addColumn<bool>("flags");
        QTest::newRow("no highest D") << 0.0f << 10.0f << false;
        QTest::newRow("D 10, E 8") << 10.0f << 8.0f << true;
        QTest::newRow("D 25, E 25") << 25.0f << 25.0f << false;
    }
    void dadesRow()
    {
        QFETCH(float, maxD);
        QFETCH(float, maxE);
        QFETCH(bool, flags);
        const QString path = carpeta() + QStringLiteral("/copa.mdb");
        PeticioCreacio p = peticio(path);
        p.opcions.notaMaximaD = maxD;
        p.opcions.notaMaximaE = maxE;
        p.opcions.notaEDeduccio = flags;
        // The opposite of the other two flags, so that a mix-up between RanquinCat and its
        // neighbours in the row fails the test.
        p.opcions.ranquinCat = !flags;
        p.opcions.desempat = flags;
        // The three numbers differ so that values written to each other's columns are noticed.
        p.opcions.numGm = 7;
        p.opcions.numPar = 5;
        p.opcions.numNt = 2;
        p.opcions.selNotesEquips = true;
        p.opcions.numNotesEquips = 6;
        p.opcions.selNotesIndividual = true;
        p.opcions.numNotesIndividual = 2;
        const ResultatCreacio r = crearFitxerCompeticio(p);
        QVERIFY2(r.ok(), qPrintable(r.descripcio));
        // No source competition was named in the request, so the result must not be marked as a
        // copy.
        QVERIFY(!r.copia);
        // The engine itself changes nothing of the program's state.
        QCOMPARE(st::NomBaseDades, QString());
        QCOMPARE(st::TitolCompeticio, QStringLiteral("ANTERIOR"));

        // The indexes of d below follow the order of this column list; a column added in the
        // middle shifts all those after it.
        const QVariantList d = dades(path, QStringLiteral(
            "Titol, Lloc, Data, NotaMaximaD, NotaMaximaE, NotaEDeduccio, RanquinCat, Desempat, Id_Compe, Model, Versio, "
            "NumGm, NumPar, NumNt, SelNotesEquips, NumNotesEquips, SelNotesIndividual, NumNotesIndividual"));
        QCOMPARE(d[0].toString(), QStringLiteral("COPA PRIMAVERA"));
        QCOMPARE(d[1].toString(), QStringLiteral("Girona"));
        QCOMPARE(d[2].toString(), QStringLiteral("1-2 de maig"));
        QCOMPARE(d[3].toDouble(), double(maxD));
        QCOMPARE(d[4].toDouble(), double(maxE));
        // True is stored as -1 and false as 0. With flags true, columns 5, 6 and 7 therefore read
        // -1, 0 and -1.
        QCOMPARE(d[5].toInt(), flags ? -1 : 0);
        QCOMPARE(d[6].toInt(), flags ? 0 : -1);
        QCOMPARE(d[7].toInt(), flags ? -1 : 0);
        QCOMPARE(d[8].toString(), p.identitat);
        QCOMPARE(d[9].toString(), QStringLiteral("ARIT"));
        QCOMPARE(d[10].toInt(), store::VersioCompeticio);
        QCOMPARE(d[11].toInt(), 7);
        QCOMPARE(d[12].toInt(), 5);
        QCOMPARE(d[13].toInt(), 2);
        QCOMPARE(d[14].toInt(), -1);
        QCOMPARE(d[15].toInt(), 6);
        QCOMPARE(d[16].toInt(), -1);
        QCOMPARE(d[17].toInt(), 2);

        // Opening it: title in upper case, the D cap and the qualification option off.
        {
            // The option is turned on in the file here and in memory just after, so the 0 expected
            // later can only come from the opening itself.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Dades set Qualificacio = true"));
        }
        st::OpcioQualificacio = -1;
        QVERIFY(obrirNovaCompeticio(r));
        // The state keeps the absolute path, whatever form the request used.
        QCOMPARE(st::NomBaseDades, QFileInfo(path).absoluteFilePath());
        QCOMPARE(st::TitolCompeticio, QStringLiteral("COPA PRIMAVERA"));
        QCOMPARE(st::OpcioNotaMaximaD, maxD);
        QCOMPARE(st::OpcioNotaMaximaE, maxE);
        QCOMPARE(st::OpcioQualificacio, 0);
        QCOMPARE(st::OpcioNumGm, 7);
        QCOMPARE(st::OpcioNumNotesIndividual, 2);
        QCOMPARE(st::ModeConsulta, 0);
    }

    // The judges panel written with the new file.
    void judges_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("e");
        QTest::addColumn<QList<int>>("apparatus");
        QTest::addColumn<QStringList>("expected");  // Nom|NumJut|Aparell|NumAparell|TipusCom
        // Without D judges nothing is written, even though three E judges and an apparatus are
        // asked for.
        QTest::newRow("no D judges, no rows") << 0 << 3 << QList<int>{2} << QStringList();
        // With no apparatus chosen, a single panel is written under (Tots) with apparatus number
        // 0. The judges' names count on from D to E, while the numbers after D and E each start at
        // 1.
        QTest::newRow("one panel for all") << 1 << 2 << QList<int>()
                                            << QStringList{QStringLiteral("Jutgessa 1|D-1|(Tots)|0|1"),
                                                           QStringLiteral("Jutgessa 2|E-1|(Tots)|0|3"),
                                                           QStringLiteral("Jutgessa 3|E-2|(Tots)|0|3")};
        // The twelve rows of two panels of six. In each, k 0 and 1 are D-1 and D-2, and k 2 to 5
        // are E-1 to E-4. Names go on counting across panels: panel 1 with k = 2 gives 1 * 6 + 2 +
        // 1 = 9, so "Jutgessa 9|E-1|Cinta|5|3".
        QStringList twelve;
        for (int panel = 0; panel < 2; ++panel) {
            // Holds two fields of the expected row at once, the apparatus name and its number,
            // with the separator between them.
            const QString name = panel == 0 ? QStringLiteral("Pilota|3") : QStringLiteral("Cinta|5");
            for (int k = 0; k < 6; ++k)
                twelve << QStringLiteral("Jutgessa %1|%2-%3|%4|%5")
                              .arg(panel * 6 + k + 1)
                              .arg(k < 2 ? QStringLiteral("D") : QStringLiteral("E"))
                              .arg(k < 2 ? k + 1 : k - 1)
                              .arg(name)
                              .arg(k < 2 ? 1 : 3);
        }
        QTest::newRow("ball and ribbon, 2 D and 4 E") << 2 << 4 << QList<int>{3, 5} << twelve;
    }
    void judges()
    {
        QFETCH(int, d);
        QFETCH(int, e);
        QFETCH(QList<int>, apparatus);
        QFETCH(QStringList, expected);
        const QString path = carpeta() + QStringLiteral("/jutges.mdb");
        PeticioCreacio p = peticio(path);
        p.opcions.jutgesD = d;
        p.opcions.jutgesE = e;
        // Apparatus numbers start at 1 and the array at 0, so apparatus 3 sets aparells[2]. An
        // empty list leaves the array as the request had it.
        for (int a : apparatus)
            p.opcions.aparells[a - 1] = true;
        QVERIFY(crearFitxerCompeticio(p).ok());
        store::Database db = store::Database::open(path);
        QStringList got;
        // Rowid order is the order of insertion here, so the comparison also checks the sequence
        // in which the judges are written.
        for (const QVariantList &r : db.rows(QStringLiteral("select Nom, NumJut, Aparell, NumAparell, TipusCom from Jutges order by rowid")))
            got << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                                         r[4].toString());
        QCOMPARE(got, expected);
    }

    // The quotas of the previous competition go into the new one; empty ones keep the template's.
    void quotas()
    {
        const QString path = carpeta() + QStringLiteral("/q.mdb");
        PeticioCreacio p = peticio(path);
        p.quotes.qInd = QStringLiteral("30");
        p.quotes.qEquip = QStringLiteral("4");
        p.quotes.qApa = QStringLiteral("x");  // not a number: the template's stays
        p.quotes.opFed = QStringLiteral("0");
        QVERIFY(crearFitxerCompeticio(p).ok());
        QVariantList d = dades(path, QStringLiteral("QInd, QEquip, QApa, QConjun, QAgrupar"));
        // 30 and 4 come from the request. The two values of 8 are the template's: one quota was
        // not a number and the other was never given. The grouping 0 was given explicitly and must
        // replace the template's true.
        QCOMPARE(d[0].toInt(), 30);
        QCOMPARE(d[1].toInt(), 4);
        QCOMPARE(d[2].toInt(), 8);
        QCOMPARE(d[3].toInt(), 8);
        QCOMPARE(d[4].toInt(), 0);

        // Empty grouping setting: the template's value (true) stays. The settings reader.
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("CbQCon"), QStringLiteral("5"));
        const QString path2 = carpeta() + QStringLiteral("/q2.mdb");
        p = peticio(path2);
        // Only one quota is saved at this point, as init cleared the settings. So 5 is expected
        // for QConjun, and the template's 24 and -1 for the other two.
        p.quotes = quotesDesades();
        QVERIFY(crearFitxerCompeticio(p).ok());
        d = dades(path2, QStringLiteral("QInd, QConjun, QAgrupar"));
        QCOMPARE(d[0].toInt(), 24);
        QCOMPARE(d[1].toInt(), 5);
        QCOMPARE(d[2].toInt(), -1);
    }

    // The organisation's logo goes into the new file.
    void logo()
    {
        // The test changes a private, writable copy, so the program's own General.mdb stays as it
        // is for other tests.
        const QString general = carpeta() + QStringLiteral("/General.mdb");
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("General.mdb")), general));
        QFile::setPermissions(general, QFile::permissions(general) | QFileDevice::WriteOwner);
        // The length is given explicitly: one byte 0x89 and 13 characters make 14, without the
        // closing zero of the literal.
        const QByteArray bytes("\x89PNG fake logo", 14);
        {
            store::Database db = store::Database::open(general);
            // Existing rows are removed so that the row inserted next is the only one a logo can
            // be taken from.
            db.execute(QStringLiteral("delete from [El Meu Equip]"));
            db.execute(QStringLiteral("insert into [El Meu Equip] (club, Fotos, Versio) values ('Club', ?, 5)"), {bytes});
        }
        const QString path = carpeta() + QStringLiteral("/logo.mdb");
        PeticioCreacio p = peticio(path);
        p.general = general;
        QVERIFY(crearFitxerCompeticio(p).ok());
        // The column's name begins with a digit, so SQL needs the brackets. The bytes must come
        // back exactly as they were stored.
        QCOMPARE(dades(path, QStringLiteral("[1LogoNom]")).value(0).toByteArray(), bytes);
    }

    // A final whose qualification the copy's file refuses is told by that cause (here a trigger of
    // the file, in its own words), in the user's language: never as a failure of the program's.
    void finalStoppedByItsQualificationTellsTheCause_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("ca") << 1;
        QTest::newRow("en") << 3;
    }
    void finalStoppedByItsQualificationTellsTheCause()
    {
        QFETCH(int, idioma);
        const QString dir = carpeta();
        PeticioCreacio p = peticio(dir + QStringLiteral("/final.mdb"));
        // The source lies in a folder of its own, so the listing of dir at the end shows only what
        // the creation left there.
        p.origen = carpeta() + QStringLiteral("/font.mdb");
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 1;
        testsupport::buildCompetition(p.origen, spec);
        {
            store::Database db = store::Database::open(p.origen);
            // Clears the qualification, so classifying has to write QTot. This must run before the
            // trigger exists, since the trigger would refuse this very update.
            db.execute(QStringLiteral("update gim set Conjunt = 0, QTot = null"));
            db.execute(QStringLiteral("update Dades set Qualificacio = 0"));
            // The trigger is part of the source's schema and so travels into the copy, where the
            // first write to QTot aborts with these words.
            db.execute(QStringLiteral("CREATE TRIGGER SenseQualificats BEFORE UPDATE OF QTot ON gim "
                                      "BEGIN SELECT RAISE(ABORT, 'qualification closed'); END"));
        }
        p.copia.classificar = true;
        p.copia.tipus = 1;
        const ResultatCreacio r = crearFitxerCompeticio(p);
        QCOMPARE(int(r.error), int(ErrorCreacio::Altre));
        QCOMPARE(r.numero, store::jet::TriggerRefused);
        // The cause is built from the number, object and description carried by the result. The
        // trigger's own words must appear inside the translated message, which is why the test
        // runs in two languages.
        QCOMPARE(common::causaErrorBaseDades(r.numero, r.objecte, r.descripcio, idioma),
                 common::Missatge(1593, idioma).arg(QStringLiteral("qualification closed")));
        QCOMPARE(fitxers(dir), QStringList());
    }

    // A creation that fails leaves no file (neither the target nor a part-made one) and changes
    // nothing of the program's state. A copy of a competition whose order's index lost a
    // participant's exercises after it was opened is refused as damaged, a final's too, whose
    // thinning would leave them under no participant.
    void failureLeavesNoFile_data()
    {
        // The kind selects the preparation in the test body; the error is the result code that
        // crearFitxerCompeticio must return.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("template missing") << QStringLiteral("missing") << int(ErrorCreacio::NoTrobat);
        QTest::newRow("template not a database") << QStringLiteral("garbage") << int(ErrorCreacio::NoTorvel);
        QTest::newRow("template without Dades") << QStringLiteral("nodades") << int(ErrorCreacio::NoTorvel);
        QTest::newRow("reserved name") << QStringLiteral("reserved") << int(ErrorCreacio::NomReservat);
        QTest::newRow("target folder missing") << QStringLiteral("nofolder") << int(ErrorCreacio::NoTrobat);
        QTest::newRow("copy of a source whose index lost entries") << QStringLiteral("copy") << int(ErrorCreacio::NoTorvel);
        QTest::newRow("final of a source whose index lost a non-finalist's entries") << QStringLiteral("final") << int(ErrorCreacio::NoTorvel);
        QTest::newRow("apparatus final of a source whose corrections' index lost an apparatus left behind")
            << QStringLiteral("final corrections") << int(ErrorCreacio::NoTorvel);
    }
    void failureLeavesNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        // The target's folder is kept apart from the one for templates and sources, so that an
        // empty listing of it proves nothing was left behind.
        const QString dir = carpeta();
        const QString templates = carpeta();
        PeticioCreacio p = peticio(dir + QStringLiteral("/nova.mdb"));
        // For the missing template no branch below applies: the path simply names a file that was
        // never made. The cases with a source keep this path as well, and yet must report the
        // damaged source, not a missing template.
        p.plantilla = templates + QStringLiteral("/plantilla.mdb");
        if (kind == QLatin1String("garbage")) {
            QFile f(p.plantilla);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file of the right kind of size but without the SQLite header.
            f.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("nodades")) {
            // A valid database this time, so what fails is the absence of the Dades table and not
            // the file format.
            QVERIFY(QFile::copy(testsupport::templatePath(), p.plantilla));
            QFile::setPermissions(p.plantilla, QFile::permissions(p.plantilla) | QFileDevice::WriteOwner);
            store::Database db = store::Database::open(p.plantilla);
            db.execute(QStringLiteral("drop table Dades"));
        } else if (kind == QLatin1String("reserved")) {
            // Left empty, as in the requests that succeed, so that the failure comes from the
            // target's name alone. The folder case below does the same.
            p.plantilla.clear();
            p.desti = dir + QStringLiteral("/TEMP.MDB");
        } else if (kind == QLatin1String("nofolder")) {
            p.plantilla.clear();
            p.desti = dir + QStringLiteral("/no/such/nova.mdb");
        } else if (kind == QLatin1String("final corrections")) {
            // Apparatus finals: the first participant goes to the final of her first apparatus and
            // leaves her second, on which a scorer's correction is noted that the corrections'
            // index lost; the others leave.
            p.origen = templates + QStringLiteral("/font.mdb");
            testsupport::FixtureSpec spec;
            spec.individuals = 4;
            spec.apparatusPerIndividual = 2;
            testsupport::buildCompetition(p.origen, spec);
            {
                store::Database db = store::Database::open(p.origen);
                const int primer = db.scalar(QStringLiteral("select min(Dorsal) from gim")).toInt();
                // Clears every qualification first, so that the single update after it leaves
                // exactly one finalist, on one apparatus.
                db.execute(QStringLiteral("update gim set Conjunt = 0, QTot = null, QCor = 0, QAro = 0"));
                db.execute(QStringLiteral("update gim set QCor = 1 where Dorsal = ?"), {primer});
                db.execute(QStringLiteral("update Dades set Qualificacio = -1"));
                // The fixture's file gets the corrections table and its indexes here, from the
                // same definitions the store keeps, because the index to be damaged must exist
                // before entries can be taken out of it.
                for (const QString &sql : QStringList{store::creacioTaulaPrograma(QStringLiteral("Correccions"))} +
                                              store::indexosTaulaPrograma(QStringLiteral("Correccions")))
                    db.execute(sql);
                db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) select Dorsal, 2, 'E1', IdGim from gim "
                                          "where Dorsal = ?"),
                           {primer});
            }
            // Runs after the block above has released its connection. The row stays in the table
            // and only its index entry goes, so a search through that index misses the correction.
            testsupport::treureEntradesIndex(p.origen, QStringLiteral("CorreccionsClau"), QStringLiteral("Aparell = 2"));
            p.copia.classificar = true;
            p.copia.tipus = 2;
            const QString copia = templates + QStringLiteral("/final.mdb");
            // The thinning is first tried by itself on a compacted copy, which leaves the source
            // unchanged for the full creation at the end.
            store::Database::open(p.origen).compactInto(copia);
            store::Database c = store::Database::open(copia);
            QVERIFY_THROWS_EXCEPTION(store::StoreError, aprimarCopia(c, p.copia, QStringLiteral("(Cap)")));
            // The query must read the table itself: through the index the row would not be found.
            // A count of 1 shows that the refused thinning did not lose the correction.
            QCOMPARE(c.scalar(QStringLiteral("select count(*) from Correccions not indexed")).toInt(), 1);
        } else if (kind == QLatin1String("copy") || kind == QLatin1String("final")) {
            // Six participants; only the first goes to the all-around final, and the index lost the
            // second's exercises.
            p.origen = templates + QStringLiteral("/font.mdb");
            testsupport::FixtureSpec spec;
            spec.individuals = 6;
            spec.apparatusPerIndividual = 2;
            testsupport::buildCompetition(p.origen, spec);
            // Declared outside the block because the bib is needed again once the connection that
            // read it is gone.
            int primer = 0;
            {
                store::Database db = store::Database::open(p.origen);
                primer = db.scalar(QStringLiteral("select min(Dorsal) from gim")).toInt();
                db.execute(QStringLiteral("update gim set Conjunt = 0, QTot = null"));
                db.execute(QStringLiteral("update gim set QTot = 1 where Dorsal = ?"), {primer});
                db.execute(QStringLiteral("update Dades set Qualificacio = -1"));
            }
            // SQLite makes this index itself for the first key or unique constraint of Rot. The
            // bib primer + 1 is the second participant's, as the fixture's bibs are taken to be
            // consecutive.
            testsupport::treureEntradesIndex(p.origen, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = %1").arg(primer + 1));
            // One source serves both kinds: the plain copy takes everybody, and the final keeps
            // the one participant with QTot = 1.
            p.copia.classificar = kind == QLatin1String("final");
            p.copia.tipus = 1;
            if (p.copia.classificar) {
                // The thinning alone refuses her rows' deletion rather than keep them.
                const QString copia = templates + QStringLiteral("/final.mdb");
                store::Database::open(p.origen).compactInto(copia);
                store::Database c = store::Database::open(copia);
                QVERIFY_THROWS_EXCEPTION(store::StoreError, aprimarCopia(c, p.copia, QStringLiteral("(Cap)")));
            }
        }
        const ResultatCreacio r = crearFitxerCompeticio(p);
        QCOMPARE(int(r.error), error);
        QCOMPARE(fitxers(dir), QStringList());
        // Opening the result of a failed creation must be refused and leave the state alone, so
        // the name stays empty and the title is the one set in init.
        QVERIFY(!obrirNovaCompeticio(r));
        QCOMPARE(st::NomBaseDades, QString());
        QCOMPARE(st::TitolCompeticio, QStringLiteral("ANTERIOR"));
    }

    // A journal that a writer killed in a transaction left beside a file of the new one's name,
    // since removed, is never played back into the new file when that file takes the name.
    void strayJournalNeverReachesTheNewFile_data()
    {
        // SQLite finds both kinds of leftover by name alone, the database's name plus the suffix,
        // so the suffix is all the test needs to place one beside the new file.
        QTest::addColumn<QString>("beside");
        QTest::newRow("journal") << QStringLiteral("-journal");
        QTest::newRow("write-ahead log") << QStringLiteral("-wal");
    }
    void strayJournalNeverReachesTheNewFile()
    {
        QFETCH(QString, beside);
        const QString dir = carpeta();
        const QString path = dir + QStringLiteral("/nova.mdb");
        const QString old = dir + QStringLiteral("/antiga.mdb");
        testsupport::FixtureSpec spec;
        // The old file has participants, so any of its pages played into the new one could show in
        // the count of gim, which must be 0.
        spec.individuals = 40;
        testsupport::buildCompetition(old, spec);
        // The log is left beside the old file and has to be renamed to the new one's name; the
        // journal helper is given its destination directly.
        if (beside == QLatin1String("-wal")) {
            QVERIFY(testsupport::logAbandonat(old));
            QVERIFY(QFile::rename(old + beside, path + beside));
        } else {
            QVERIFY(testsupport::journalAbandonat(old, path + beside));
        }
        // The old database goes only after its journal or log has been taken from it. What remains
        // is a leftover beside a name that no database has yet.
        QVERIFY(QFile::remove(old));
        const ResultatCreacio r = crearFitxerCompeticio(peticio(path));
        QVERIFY2(r.ok(), qPrintable(r.descripcio));
        store::Database db = store::Database::open(path);
        // Pages played back from the leftover could break the structure or bring old rows back, so
        // the structure, the row count and the title are each checked.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 0);
        QCOMPARE(dades(path, QStringLiteral("Titol")).value(0).toString(), QStringLiteral("COPA PRIMAVERA"));
        QVERIFY(!QFileInfo::exists(path + beside));
    }

    // An existing file is never overwritten.
    void existingTargetKept()
    {
        const QString dir = carpeta();
        const QString path = dir + QStringLiteral("/existent.mdb");
        {
            // The block closes the file, so its bytes are on disk before the creation looks at the
            // target.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        const ResultatCreacio r = crearFitxerCompeticio(peticio(path));
        QCOMPARE(r.error, ErrorCreacio::DestiExisteix);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The contents are compared as well as the error, since a target could be reported as
        // existing and still have been emptied.
        QCOMPARE(f.readAll(), QByteArray("mine"));
        // Nothing else may lie beside it, neither a part-made file nor a journal.
        QCOMPARE(fitxers(dir), QStringList{QStringLiteral("existent.mdb")});
    }
};

// The moc file is included after it because a class with Q_OBJECT declared in a .cpp file needs
// its generated code in the same translation unit.
TORVEL_TEST_CLASS(TstDesarCompeticio)
#include "tst_desarcompeticio.moc"
