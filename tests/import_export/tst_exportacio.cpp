// The workbook export read back from the written file: worksheet names and order, the list sheets
// (headers, values, dates, free fields, judges grouped by apparatus), the order of passage with its
// subdivision titles, the classification positions with and without tie-breaking, and the team
// sheet's formulas and penalty column.
#include <QtTest>

#include <QDate>
#include <sqlite3.h>

#include "common/paths.h"
#include "common/state.h"
#include "import_export/exportacio.h"
#include "import_export/llibre.h"
#include "lectorxlsx.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace import_export;
using testsupport::LectorXlsx;

class TstExportacio : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    QString competicio(int individus = 0)
    {
        const QString path = env->path(QStringLiteral("Exp%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = individus;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update Dades set Titol = 'Open', Lloc = 'Reus', Data = '3/5/2026'"));
        return path;
    }

    LectorXlsx desar(const Llibre &llibre)
    {
        const QString path = env->path(QStringLiteral("llibre%1.xlsx").arg(++fitxers));
        const QString error = llibre.desar(path);
        if (!error.isEmpty())
            qWarning() << error;
        return LectorXlsx(path);
    }

    static OpcionsExportacio opcions(std::initializer_list<int> fulls, int idioma = 1)
    {
        OpcionsExportacio o;
        o.idioma = idioma;
        for (int k : fulls)
            o.fulls[k] = true;
        return o;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void treureZeros_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperat");
        QTest::newRow("all-around with blank") << " 45.300" << "45.300";
        QTest::newRow("apparatus mark") << "09.500" << "9.500";
        QTest::newRow("zero") << "00.000" << "0.000";
        QTest::newRow("both steps") << " 09.500" << "9.500";
        QTest::newRow("three digits") << "145.300" << "145.300";
        QTest::newRow("ten") << "10.000" << "10.000";
        QTest::newRow("short") << "9.500" << "9.500";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("seven without blank") << "0009.50" << "0009.50";
    }
    void treureZeros()
    {
        QFETCH(QString, valor);
        QFETCH(QString, esperat);
        QCOMPARE(import_export::treureZeros(valor), esperat);
    }

    // The workbook holds one worksheet per ticked list, in the box order, named in the language of
    // the export, the first one active; the participant list writes its header only with a row, its
    // dates in the language's order and the free fields by name.
    void llibreIFullsDeLlista()
    {
        const QString path = competicio(0);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia, Club, Categoria, Dataneix, free2) "
                                  "values (10, 'GARCIA, Anna', 77, 'Club A', 'Infantil', ?, 'dieta')"),
                   {QDate(2012, 4, 9)});
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Club, Categoria, Conjunt) values (11, 'Conjunt X', 'Club A', 'Infantil', -1)"));
        db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip, Federacio, Fed, Licencia) values ('Marta', 'Club A', 'Catalana', 'FCG', 5)"));
        db.execute(QStringLiteral("delete from Baixes"));
        OpcionsExportacio o = opcions({FullAparells, FullBaixes, FullGimnastes, FullEntrenadors}, 3);
        const LectorXlsx x = desar(construirLlibre(db, o));
        QVERIFY(x.valid());
        QCOMPARE(x.fulls(), (QStringList{nomFull(FullGimnastes, 3), nomFull(FullBaixes, 3), nomFull(FullEntrenadors, 3),
                                         nomFull(FullAparells, 3)}));
        QCOMPARE(x.activa(), x.fulls().first());
        QVERIFY(!x.fulls().contains(QString()));
        // Gymnasts: title in column C, header in row 5, the individual only (groups are the other kind).
        QCOMPARE(x.cella(1, "C1"), QStringLiteral("Open"));
        QCOMPARE(x.cella(1, "C3"), QStringLiteral("3/5/2026"));
        QVERIFY(!x.cella(1, "A5").isEmpty());
        QCOMPARE(x.columna(1, "C"), (QStringList{"1:Open", "2:Reus", "3:3/5/2026", "5:" + x.cella(1, "C5"), "6:GARCIA, Anna"}));
        QCOMPARE(x.cella(1, "A6"), QStringLiteral("10"));
        QCOMPARE(x.cella(1, "B6"), QStringLiteral("77"));
        QCOMPARE(x.formatNumero(1, "F6"), QStringLiteral("mm/dd/yyyy"));
        QVERIFY(x.cella(1, "G6").isEmpty());
        QVERIFY(x.cella(1, "H6").isEmpty());
        QCOMPARE(x.cella(1, "I6"), QStringLiteral("dieta"));
        QCOMPARE(int(x.amplada(1, 3)), 30);
        // Withdrawals without rows: the title block alone.
        QCOMPARE(x.columna(2, "A"), QStringList());
        QCOMPARE(x.columna(2, "C").size(), 3);
        // Coaches: title in column B.
        QCOMPARE(x.cella(3, "B1"), QStringLiteral("Open"));
        QCOMPARE(x.cella(3, "B6"), QStringLiteral("Marta"));
        QCOMPARE(x.cella(3, "E6"), QStringLiteral("FCG"));

        // Groups instead of individuals, Catalan dates.
        o = opcions({FullGimnastes}, 1);
        o.conjunts = true;
        const LectorXlsx g = desar(construirLlibre(db, o));
        QCOMPARE(g.fulls(), QStringList{QStringLiteral("GIMNASTES")});
        QCOMPARE(g.cella(1, "C6"), QStringLiteral("Conjunt X"));
        QCOMPARE(g.cella(1, "C7"), QString());
    }

    // Judges of three apparatus with 2, 1 and 3 judges: headings in rows 6, 11 and 15, bold.
    void jutgessesPerAparell()
    {
        store::Database db = store::Database::open(competicio(0));
        db.execute(QStringLiteral("delete from Jutges"));
        const QStringList jutges = {"A|Corda|1|1", "B|Corda|1|2", "C|Aro|2|1", "D|Pilota|3|1", "E|Pilota|3|2", "F|Pilota|3|3"};
        for (const QString &j : jutges) {
            const QStringList p = j.split(u'|');
            db.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell, NumJut) values (?, ?, ?, ?)"),
                       {p[0], p[1], p[2].toInt(), p[3]});
        }
        const LectorXlsx x = desar(construirLlibre(db, opcions({FullJutgesses})));
        QCOMPARE(x.columna(1, "B"), (QStringList{"1:Open", "2:Reus", "3:3/5/2026", "6:CORDA", "7:A", "8:B", "11:ARO", "12:C",
                                                 "15:PILOTA", "16:D", "17:E", "18:F"}));
        QVERIFY(x.negreta(1, "B6"));
        QVERIFY(x.negreta(1, "B15"));
        QVERIFY(!x.negreta(1, "B7"));
    }

    // Subdivision titles directly after the previous subdivision, the running number over the whole
    // sheet, the cross under the apparatus, the free fields with the apparatus number.
    void ordreDePasIHorari()
    {
        store::Database db = store::Database::open(competicio(0));
        db.execute(QStringLiteral("delete from Rot"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, free3) values (10, 'Anna', 'nota')"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (11, 'Berta')"));
        // Dorsal, apparatus, subdivision, order; the row of apparatus 8 is no exercise and stays out.
        const QList<QVariantList> rot = {{10, 1, 1, 1}, {11, 2, 1, 2}, {11, 8, 1, 3}, {10, 3, 2, 4}, {11, 5, 10, 5}};
        for (const QVariantList &r : rot)
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Subdivisio, OrdrePas, Nom) values (?, ?, ?, ?, ?)"),
                       {r[0], r[1], r[2], r[3], r[0].toInt() == 10 ? "Anna" : "Berta"});
        db.execute(QStringLiteral("delete from Horari"));
        db.execute(QStringLiteral("insert into Horari (Subdivisio, Rotacio, HE, HC) values (0, 2, '9:00', '9:30')"));
        db.execute(QStringLiteral("insert into Horari (Subdivisio, Rotacio, HE, HC) values (1, 1, '10:00', '10:30')"));
        const LectorXlsx x = desar(construirLlibre(db, opcions({FullOrdrePas, FullHorari})));
        QCOMPARE(x.fulls(), (QStringList{"ORDRE DE PAS", "HORARI"}));
        QCOMPARE(x.cella(1, "H6"), QStringLiteral("CORDA"));
        QCOMPARE(x.columna(1, "A"), (QStringList{"7:PRIMERA SUBDIVISIÓ  ", "10:SEGONA SUBDIVISIÓ  ", "12:DESENA SUBDIVISIÓ  "}));
        QCOMPARE(x.columna(1, "B").mid(3), (QStringList{"8:1", "9:2", "11:3", "13:4"}));
        QVERIFY(x.negreta(1, "A7"));
        QCOMPARE(x.cella(1, "H8"), QStringLiteral("X"));
        QCOMPARE(x.cella(1, "I9"), QStringLiteral("X"));
        QCOMPARE(x.cella(1, "L13"), QStringLiteral("X"));
        // Anna's only free field is free3: apparatus number in O, text in R.
        QCOMPARE(x.cella(1, "O8"), QStringLiteral("1"));
        QCOMPARE(x.cella(1, "P8"), QString());
        QCOMPARE(x.cella(1, "R8"), QStringLiteral("nota"));
        QCOMPARE(x.cella(1, "O9"), QString());
        // Timetable.
        QCOMPARE(x.cella(2, "A1"), QStringLiteral("Open"));
        QCOMPARE(x.cella(2, "A6"), QStringLiteral("SEGONA ROTACIÓ"));
        QCOMPARE(x.cella(2, "A7"), QStringLiteral("PRIMERA SUBDIVISIÓ  PRIMERA ROTACIÓ"));
        QCOMPARE(x.cella(2, "C7"), QStringLiteral("10:30"));
        QVERIFY(!x.cella(2, "B5").isEmpty());
    }

    // The sheet of the order of passage reads Rot from the table itself: an order index that lost a
    // row, or led its entry to another row, left the row out of the sheet (or put another twice)
    // while the sheet was written as whole.
    void ordreDePasOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("a");
        QTest::newRow("entry lost") << QString();
        QTest::newRow("entry led to another row") << "Num = 12";
    }
    void ordreDePasOverADamagedIndex()
    {
        QFETCH(QString, a);
        const QString path = competicio(0);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Rot"));
        for (int b = 10; b <= 13; ++b)
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Subdivisio, OrdrePas, Nom) values (?, 2, 1, ?, 'G')"), {b, b - 9});
        if (a.isEmpty())
            testsupport::treureEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), QStringLiteral("Num = 11"));
        else
            testsupport::desviarEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), QStringLiteral("Num = 11"), a);
        const LectorXlsx x = desar(construirLlibre(db, opcions({FullOrdrePas})));
        QCOMPARE(x.columna(1, "C"), (QStringList{"8:10", "9:11", "10:12", "11:13"}));
    }

    // A sheet whose rows cannot be read (another program holds the file locked past the wait) is
    // the export's failure, told by the window, never an empty or shortened sheet written as whole.
    void fullNoLlegitEsUnError_data()
    {
        QTest::addColumn<int>("full");
        QTest::newRow("participants") << int(FullGimnastes);
        QTest::newRow("order of passage") << int(FullOrdrePas);
        QTest::newRow("individual classification") << int(FullIndividual);
        QTest::newRow("apparatus classification") << int(FullAparells);
    }
    void fullNoLlegitEsUnError()
    {
        QFETCH(int, full);
        const QString path = competicio(4);
        store::Database db = store::Database::open(path);
        store::Database altre = store::Database::open(path);
        sqlite3_busy_handler(db.handle(), [](void *, int) { return 0; }, nullptr);
        QCOMPARE(sqlite3_exec(altre.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        OpcionsExportacio o = opcions({full});
        o.perCategoria = true;
        QVERIFY_THROWS_EXCEPTION(store::StoreError, construirLlibre(db, o));
        sqlite3_exec(altre.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_busy_handler(db.handle(), nullptr, nullptr);
        QCOMPARE(desar(construirLlibre(db, o)).fulls().size(), 1);
    }

    // Every sheet of the shipped samples is read whole, in every form the window asks for: a read
    // that failed would now stop the export.
    void mostresSenceres_data()
    {
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<bool>("consulta");
        QTest::newRow("competition") << "Sample Competition.mdb" << false;
        QTest::newRow("query") << "Query.mdb" << true;
    }
    void mostresSenceres()
    {
        QFETCH(QString, mostra);
        QFETCH(bool, consulta);
        const QString path = env->path(QStringLiteral("mostra%1.mdb").arg(++fitxers));
        QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Samples/") + mostra, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        store::Database db = store::Database::open(path);
        for (int forma = 0; forma < 8; ++forma) {
            OpcionsExportacio o;
            o.consulta = consulta;
            o.fulls.fill(true);
            o.perCategoria = forma & 1;
            o.conjunts = forma & 2;
            o.siNoPunts = o.perPunts = consulta && (forma & 4);
            o.desempat = forma & 4;
            QVERIFY(!construirLlibre(db, o).fulls().isEmpty());
        }
    }
    // A classification sheet by category over a category index of gim that lost a participant's
    // entry, or led it to another participant, after the open: the sheet shows every participant
    // once in her category, as over the sound file, or the export fails.
    void classificationByCategoryOverADamagedIndex_data()
    {
        QTest::addColumn<int>("full");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        for (const auto &[full, nom] : {std::pair{int(FullAparells), "apparatus"}, std::pair{int(FullIndividual), "all-around"}, std::pair{int(FullEquips), "teams"}}) {
            QTest::addRow("%s, a category's only member's entry lost", nom) << full << "Dorsal = 12" << QString();
            QTest::addRow("%s, a member's entry lost", nom) << full << "Dorsal = 11" << QString();
            QTest::addRow("%s, a member's entry led to another", nom) << full << "Dorsal = 11" << "Dorsal = 12";
        }
    }
    void classificationByCategoryOverADamagedIndex()
    {
        QFETCH(int, full);
        QFETCH(QString, de);
        QFETCH(QString, a);
        const QString path = competicio(0);
        store::Database db = store::Database::open(path);
        const QList<QStringList> files = {{"ALBA", "Alevi", "09.500"}, {"BEA", "Alevi", "09.000"}, {"CLARA", "Infantil", "08.000"}};
        int dorsal = 10;
        for (const QStringList &f : files)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Corda, RanCor, Total, RanTot) values (?, ?, ?, 'Club 1', ?, ?, ?, 1)"),
                       {dorsal++, f[0], f[1], f[2], QString::number(dorsal - 10), f[2]});
        db.execute(QStringLiteral("update Dades set NumNt = 3"));
        OpcionsExportacio o = opcions({full});
        o.perCategoria = true;
        // The participants' names as the sheet shows them, by row.
        const auto noms = [](const LectorXlsx &x) {
            QMap<int, QString> perFila;
            for (const char *col : {"A", "B", "C", "D", "E"})
                for (const QString &c : x.columna(1, col))
                    if (const QString nom = c.section(u':', 1); nom == QLatin1String("ALBA") || nom == QLatin1String("BEA") || nom == QLatin1String("CLARA"))
                        perFila.insert(c.section(u':', 0, 0).toInt(), nom);
            return perFila.values();
        };
        const QStringList sa = noms(desar(construirLlibre(db, o)));
        QCOMPARE(sa, (QStringList{"ALBA", "BEA", "CLARA"}));
        if (a.isEmpty())
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Categoria"), de);
        else
            testsupport::desviarEntradesIndex(path, QStringLiteral("gim_Categoria"), de, a);
        QStringList vistos;
        try {
            vistos = noms(desar(construirLlibre(db, o)));
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), int(store::jet::Damaged));
            return;
        }
        QCOMPARE(vistos, sa);
    }

    // Positions: equal totals show one position and a blank (1, 2, -, 4) without tie-breaking; with
    // it, tied rows whose stored ranks differ show consecutive positions. Marks lose their zeros.
    void classificacioIndividual()
    {
        store::Database db = store::Database::open(competicio(0));
        const QList<QStringList> files = {{"A", " 48.000", "1", "09.500"}, {"B", " 47.500", "2", "09.000"},
                                          {"C", " 47.500", "3", "08.000"}, {"D", " 46.000", "4", "07.000"}};
        int dorsal = 10;
        for (const QStringList &f : files)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Total, RanTot, Corda, RanCor) values (?, ?, 'Inf', ?, ?, ?, ?)"),
                       {dorsal++, f[0], f[1], f[2], f[3], f[2]});
        OpcionsExportacio o = opcions({FullIndividual, FullAparells});
        const LectorXlsx x = desar(construirLlibre(db, o));
        QCOMPARE(x.columna(1, "A"), (QStringList{"5:" + x.cella(1, "A5"), "6:1", "7:2", "9:4"}));
        QCOMPARE(x.cella(1, "L6"), QStringLiteral("48"));
        QCOMPARE(x.formatNumero(1, "L6"), QStringLiteral("0.000"));
        QCOMPARE(x.cella(1, "F6"), QStringLiteral("9.5"));
        QCOMPARE(x.cella(1, "C6"), QStringLiteral("10"));
        QCOMPARE(x.fulls().at(1), QStringLiteral("APARELLS"));
        QCOMPARE(x.cella(2, "F5"), QStringLiteral("Corda"));
        QCOMPARE(x.cella(2, "B6"), QStringLiteral("A"));

        o.desempat = true;
        const LectorXlsx d = desar(construirLlibre(db, o));
        QCOMPARE(d.columna(1, "A").mid(1), (QStringList{"6:1", "7:2", "8:3", "9:4"}));
    }

    // The classification sheets by category read gim itself: a category index that lost a
    // gymnast (here the only one of her category) left her, or her whole category, out of a sheet
    // written as whole.
    void classificacionsOverADamagedCategoryIndex_data()
    {
        QTest::addColumn<int>("full");
        QTest::newRow("individual") << int(FullIndividual);
        QTest::newRow("apparatus") << int(FullAparells);
        QTest::newRow("teams") << int(FullEquips);
    }
    void classificacionsOverADamagedCategoryIndex()
    {
        QFETCH(int, full);
        const QString path = competicio(0);
        store::Database db = store::Database::open(path);
        const QList<QStringList> files = {{"Anna", "Inf", " 48.000", "1", "09.500"}, {"Berta", "Inf", " 47.500", "2", "09.000"},
                                          {"Carla", "Cad", " 46.000", "1", "08.000"}};
        int dorsal = 10;
        for (const QStringList &f : files)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Total, RanTot, Corda, RanCor, RanEquip) "
                                      "values (?, ?, ?, 'Club 1', ?, ?, ?, ?, 1)"),
                       {dorsal++, f[0], f[1], f[2], f[3], f[4], f[3]});
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Categoria"), QStringLiteral("Cognoms = 'Carla'"));
        OpcionsExportacio o = opcions({full});
        o.perCategoria = true;
        const LectorXlsx x = desar(construirLlibre(db, o));
        QStringList noms;
        for (const QString &c : x.columna(1, "B"))
            if (const QString nom = c.section(QLatin1Char(':'), 1); nom == QLatin1String("Anna") || nom == QLatin1String("Berta") || nom == QLatin1String("Carla"))
                noms << nom;
        noms.sort();
        QCOMPARE(noms, (QStringList{"Anna", "Berta", "Carla"}));
    }

    // Team lines sum their members, each formula stored with its value; without any penalty the
    // penalty column goes and the total moves to K; a penalty shows negative with one decimal and
    // the total subtracts it. Teams with equal scores share the place.
    void fullEquips()
    {
        store::Database db = store::Database::open(competicio(0));
        const QList<QStringList> files = {{"A", "Club 1", "09.000"}, {"B", "Club 1", "08.000"}, {"C", "Club 2", "07.000"},
                                          {"D", "Club 3", "07.000"}, {"E", "Club 4", "06.500"}};
        int dorsal = 10;
        for (const QStringList &f : files)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Corda, Total) values (?, ?, 'Inf', ?, ?, ?)"),
                       {dorsal++, f[0], f[1], f[2], f[2]});
        db.execute(QStringLiteral("update Dades set NumNt = 3"));
        OpcionsExportacio o = opcions({FullEquips});
        const LectorXlsx x = desar(construirLlibre(db, o));
        QCOMPARE(x.cella(1, "B6"), QStringLiteral("CLUB 1"));
        QVERIFY(x.negreta(1, "B6"));
        QCOMPARE(x.cella(1, "E6"), QStringLiteral("=SUM(E7:E8)"));
        QCOMPARE(x.cella(1, "K6"), QStringLiteral("=SUM(E6:J6)"));
        QCOMPARE(x.cella(1, "K7"), QStringLiteral("=SUM(E7:J7)"));
        QCOMPARE(x.cella(1, "E7"), QStringLiteral("9"));
        QCOMPARE(x.cella(1, "A9"), QStringLiteral("2"));
        QCOMPARE(x.cella(1, "E9"), QStringLiteral("=SUM(E10:E10)"));
        QCOMPARE(x.resultat(1, "E6"), QStringLiteral("17"));
        QCOMPARE(x.resultat(1, "K6"), QStringLiteral("17"));
        QCOMPARE(x.resultat(1, "K7"), QStringLiteral("9"));
        // Clubs 2 and 3 tie on 7.000 (RanEquip 2 and 2): both show 2, the next team 4.
        QCOMPARE(x.columna(1, "A").mid(1), (QStringList{"6:1", "9:2", "11:2", "13:4"}));
        // With the tie-break on, the execution totals part them (club 3 first) or leave them equal.
        const struct {
            const char *eClub2, *eClub3;
            QStringList llocs;
            const char *segon;
        } desempats[] = {
            {"4.000", "5.000", {"6:1", "9:2", "11:3", "13:4"}, "CLUB 3"},
            {"5.000", "5.000", {"6:1", "9:2", "11:2", "13:4"}, "CLUB 2"},
        };
        db.execute(QStringLiteral("update Dades set Desempat = true"));
        o.desempat = true;
        for (const auto &d : desempats) {
            db.execute(QStringLiteral("delete from Rot"));
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Conjunt, TOTALE, TOTALD) values (12, 1, false, ?, '2.000'), "
                                      "(13, 1, false, ?, '2.000')"),
                       {QLatin1String(d.eClub2), QLatin1String(d.eClub3)});
            const LectorXlsx t = desar(construirLlibre(db, o));
            QCOMPARE(t.columna(1, "A").mid(1), d.llocs);
            QCOMPARE(t.cella(1, "B9"), QLatin1String(d.segon));
        }
        db.execute(QStringLiteral("update Dades set Desempat = false"));
        o.desempat = false;

        db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('PEN1', 'Club 4', '01.500')"));
        const LectorXlsx p = desar(construirLlibre(db, o));
        QCOMPARE(p.cella(1, "L6"), QStringLiteral("=SUM(E6:K6)"));
        QCOMPARE(p.cella(1, "K13"), QStringLiteral("-1.5"));
        QCOMPARE(p.formatNumero(1, "K13"), QStringLiteral("0.0"));
        QCOMPARE(p.cella(1, "K6"), QString());
        QCOMPARE(p.resultat(1, "L13"), QStringLiteral("5"));
    }

    // The team sheet while another computer swaps the bibs of a Club 1 and a Club 2 gymnast: it holds
    // the write lock when the export's team pass asks for it, and from the pass's wait (the busy
    // handler) swaps them and commits. Each gymnast keeps her own counted mark and her own club's
    // total and score, as a pass run after the swap gives them, and so does the workbook.
    void fullEquipsMentreUnAltreIntercanviaDorsals()
    {
        const auto competicioEquips = [this] {
            store::Database db = store::Database::open(competicio(0));
            const QList<QStringList> files = {{"A", "Club 1", "09.000"}, {"B", "Club 1", "08.000"}, {"C", "Club 2", "07.000"},
                                              {"D", "Club 2", "06.000"}};
            int dorsal = 10;
            for (const QStringList &f : files)
                db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Corda, Total) values (?, ?, 'Inf', ?, ?, ?)"),
                           {dorsal++, f[0], f[1], f[2], f[2]});
            db.execute(QStringLiteral("update Dades set NumNt = 1"));
            return db;
        };
        const QString equips = QStringLiteral("select IdGim, Cognoms, Dorsal, EquipCor, EquipTot, EquipTotal, ClasMillor, RanEquip "
                                              "from gim order by IdGim");
        const OpcionsExportacio o = opcions({FullEquips});
        const auto celles = [](const LectorXlsx &x) {
            QStringList out;
            for (const char *c : {"A", "B", "C", "D", "E", "F", "K", "L"})
                out << x.columna(1, QLatin1String(c));
            return out;
        };

        // A pass run once the swap is in.
        store::Database net = competicioEquips();
        testsupport::intercanviarDorsals(net, 10, 12);
        const QStringList llibreNet = celles(desar(construirLlibre(net, o)));
        const QList<QVariantList> valorsNets = net.rows(equips);
        QVERIFY(!valorsNets.value(0).value(3).toString().isEmpty() && !valorsNets.value(2).value(3).toString().isEmpty());

        store::Database db = competicioEquips();
        store::Database altre = store::Database::open(db.path());
        struct Altre {
            store::Database *db;
            int crides = 0;
        } a{&altre};
        altre.beginTransaction();
        sqlite3_busy_handler(
            db.handle(),
            [](void *p, int) {
                auto *x = static_cast<Altre *>(p);
                if (x->crides++ == 0) {
                    testsupport::intercanviarDorsals(*x->db, 10, 12);
                    x->db->commit();
                }
                return x->crides < 100 ? 1 : 0;
            },
            &a);
        const LectorXlsx x = desar(construirLlibre(db, o));
        sqlite3_busy_handler(db.handle(), nullptr, nullptr);
        QVERIFY(a.crides > 0);
        QCOMPARE(db.rows(equips), valorsNets);
        QCOMPARE(celles(x), llibreNet);
    }

    // A sum's stored value is what the spreadsheet shows: no binary noise below the thousandths.
    void sumaAmbValor()
    {
        Llibre llibre;
        Full &f = llibre.afegirFull();
        f.nombre(7, 5, 16.15);
        f.nombre(8, 5, 14.2);
        f.nombre(9, 5, 14.5);
        f.suma(6, 5, 7, 5, 9, 5);
        QCOMPARE(desar(llibre).resultat(1, "E6"), QStringLiteral("44.85"));
    }

    // A text longer than a cell holds is cut to the limit, never dropped, and the workbook names
    // the cell; shorter texts stay whole.
    void textMassaLlarg()
    {
        Llibre llibre;
        Full &f = llibre.afegirFull();
        f.nom = QStringLiteral("GIMNASTES");
        f.text(6, 3, QString(40000, u'a'));
        f.text(7, 3, QString(Full::MaximText, u'b'));
        f.text(8, 3, QString(Full::MaximText - 1, u'c') + QStringLiteral("\U0001F600"));
        QCOMPARE(llibre.textosRetallats(), (QStringList{"GIMNASTES!C6", "GIMNASTES!C8"}));
        const LectorXlsx x = desar(llibre);
        QVERIFY(x.valid());
        QCOMPARE(x.cella(1, "C6"), QString(Full::MaximText, u'a'));
        QCOMPARE(x.cella(1, "C7").size(), Full::MaximText);
        QCOMPARE(x.cella(1, "C8"), QString(Full::MaximText - 1, u'c'));
    }
};

TORVEL_TEST_CLASS(TstExportacio)
#include "tst_exportacio.moc"
