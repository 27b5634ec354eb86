// The registry engine: what each list shows, the counts, the search lists and the search, the
// selection values, the selection marks, the clean-up at close, the renumbering of the order of
// passage, the typing rules and the lazy list model.
#include <QtTest>

#include "support/testmain.h"

#include "common/paths.h"
#include "registry/llistatmodel.h"
#include "registry/llistats.h"
#include "registry/registre.h"
#include "registry/tecleig.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace registry;
using namespace registrytest;

namespace {

const QString Cap = QStringLiteral("(Cap)");

// The name column of every row a list shows, in its order.
QStringList noms(store::Database &db, const DescripcioLlistat &d)
{
    const ConsultaSql c = consultaLlistat(d, Cap);
    QStringList out;
    store::Query q = db.query(c.sql, c.params);
    const int col = columnaNom(d.tipus);
    while (q.next())
        out << q.text(col);
    return out;
}

DescripcioLlistat desc(int tipus, int ordre = 0, const QString &seleccio = QString(), bool desDeSeleccio = false)
{
    DescripcioLlistat d = descripcioInicial(tipus);
    d.ordre = ordre;
    d.ambSeleccio = !seleccio.isNull();
    d.seleccio = seleccio;
    d.desDeSeleccio = desDeSeleccio;
    return d;
}

}  // namespace

class TstRegistry : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;

    store::Database obrir() { return store::Database::open(general()); }

    // A small registry of every kind.
    void omplir(store::Database &db)
    {
        club(db, 3, QStringLiteral("Club Ribes"), QStringLiteral("Federació Catalana"));
        club(db, 7, QStringLiteral("L'Aurora"), QStringLiteral("Federació Balear"), false);
        club(db, 9, QStringLiteral("Altre esport"));
        db.execute(QStringLiteral("update Club set Rit = false, Fem = true where licencia = 9"));
        gimnasta(db, 12, QStringLiteral("Garcia, Anna"), QStringLiteral("Club Ribes"));
        gimnasta(db, 5, QStringLiteral("Abad, Marta"), QStringLiteral("L'Aurora"));
        gimnasta(db, 120, QStringLiteral("GARRIGA, Laia"), QStringLiteral("Club Ribes"));
        gimnasta(db, 40, QStringLiteral("Artística, Rosa"), QStringLiteral("Club Ribes"), QStringLiteral("Fem"));
        jutge(db, 2, QStringLiteral("Puig, Núria"), QStringLiteral("Nacional"));
        jutge(db, 1, QStringLiteral("Vila, Olga"), QStringLiteral("Internacional"));
        entrenador(db, 4, QStringLiteral("Roca, Pau"), QStringLiteral("Club Ribes"));
        categoria(db, QStringLiteral("Aleví"), false, true);
        categoria(db, QStringLiteral("Benjamí"));
        categoria(db, QStringLiteral("Base"), true);
        federacio(db, QStringLiteral("Federació Catalana"), QStringLiteral("FCG"));
        federacio(db, QStringLiteral("Delegació Girona"), QStringLiteral("DGI"), QStringLiteral("FCG"));
        categoriaJutge(db, QStringLiteral("Nacional"), true);
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }
    void init() { restaurarGeneral(); }

    // The stock rows: each of the five tables with a none entry has it, marked, and every list
    // leaves it out.
    void stockRows()
    {
        store::Database db = obrir();
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Categoria where Categoria = ? and Rit = true and Fem = true "
                                          "and Mas = true and Air = true and Tra = true"), {Cap}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Club where Club = ? and selec = true and Rit = true"), {Cap}).toInt(), 1);
        for (const char *t : {"CategoriaJut", "CategoriaEntrena", "Federacio"})
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where %1 = ? and selec = true").arg(QLatin1String(t)), {Cap}).toInt(), 1);
        for (int tipus = Gimnastes; tipus <= CategoriesEntrenadors; ++tipus)
            QVERIFY2(!noms(db, desc(tipus)).contains(Cap), qPrintable(QString::number(tipus)));
        QCOMPARE(comptarRegistresLlistat(db, Clubs, Cap).registres, 0);
    }

    // What each list shows and in which order: this discipline only, none row out, groups of
    // categories first, top-level federations only; the sort puts the chosen column first and
    // then the name; the selection narrows by a value with an apostrophe bound as it stands.
    void listContents_data()
    {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QString>("seleccio");
        QTest::addColumn<bool>("desDeSeleccio");
        QTest::addColumn<QStringList>("esperat");
        const QString senseSel;
        QTest::newRow("gymnasts by name") << int(Gimnastes) << 0 << senseSel << false
                                          << QStringList{"Abad, Marta", "Garcia, Anna", "GARRIGA, Laia"};
        QTest::newRow("gymnasts by code") << int(Gimnastes) << 1 << senseSel << false
                                          << QStringList{"Abad, Marta", "Garcia, Anna", "GARRIGA, Laia"};
        QTest::newRow("gymnasts by club") << int(Gimnastes) << 7 << senseSel << false
                                          << QStringList{"Garcia, Anna", "GARRIGA, Laia", "Abad, Marta"};
        QTest::newRow("gymnasts of a club with an apostrophe") << int(Gimnastes) << 0 << QStringLiteral("L'Aurora") << true
                                                               << QStringList{"Abad, Marta"};
        QTest::newRow("clubs") << int(Clubs) << 0 << senseSel << false << QStringList{"Club Ribes", "L'Aurora"};
        QTest::newRow("clubs of a federation") << int(Clubs) << 0 << QStringLiteral("Federació Balear") << false
                                               << QStringList{"L'Aurora"};
        QTest::newRow("categories, groups first") << int(Categories) << 0 << senseSel << false
                                                  << QStringList{"Base", "Aleví", "Benjamí"};
        QTest::newRow("judges of a category") << int(Jutges) << 0 << QStringLiteral("Nacional") << true
                                              << QStringList{"Puig, Núria"};
        QTest::newRow("federations, top level") << int(Federacions) << 0 << senseSel << false
                                                << QStringList{"Federació Catalana"};
        QTest::newRow("judge categories") << int(CategoriesJutges) << 0 << senseSel << false << QStringList{"Nacional"};
        QTest::newRow("coaches") << int(Entrenadors) << 0 << senseSel << false << QStringList{"Roca, Pau"};
    }
    void listContents()
    {
        QFETCH(int, tipus);
        QFETCH(int, ordre);
        QFETCH(QString, seleccio);
        QFETCH(bool, desDeSeleccio);
        QFETCH(QStringList, esperat);
        store::Database db = obrir();
        omplir(db);
        QCOMPARE(noms(db, desc(tipus, ordre, seleccio, desDeSeleccio)), esperat);
        QCOMPARE(comptarFiles(db, desc(tipus, ordre, seleccio, desDeSeleccio), Cap), esperat.size());
    }

    // The none club belongs to a federation: the sort combo's query leaves it out, the selection
    // combo's shows it.
    void clubsOfAFederationAndTheNoneClub()
    {
        store::Database db = obrir();
        omplir(db);
        db.execute(QStringLiteral("update Club set Federacio = 'Federació Balear' where Club = ?"), {Cap});
        QCOMPARE(noms(db, desc(Clubs, 0, QStringLiteral("Federació Balear"), false)), QStringList{"L'Aurora"});
        QCOMPARE(noms(db, desc(Clubs, 0, QStringLiteral("Federació Balear"), true)), (QStringList{Cap, "L'Aurora"}));
    }

    // Counts: two gymnasts of this discipline with codes 5 and 12 (and one of another discipline
    // with a higher code) give 2 and 12; an empty list gives 0 and 0.
    void countAndHighestCode()
    {
        store::Database db = obrir();
        QCOMPARE(comptarRegistresLlistat(db, Gimnastes, Cap).registres, 0);
        QCOMPARE(comptarRegistresLlistat(db, Gimnastes, Cap).maximaLlicencia, 0);
        gimnasta(db, 5, QStringLiteral("A, A"));
        gimnasta(db, 12, QStringLiteral("B, B"));
        gimnasta(db, 99, QStringLiteral("C, C"), QString(), QStringLiteral("Fem"));
        const Recompte r = comptarRegistresLlistat(db, Gimnastes, Cap);
        QCOMPARE(r.registres, 2);
        QCOMPARE(r.maximaLlicencia, 12);
        db.execute(QStringLiteral("delete from Gimnasta"));
        omplir(db);
        QCOMPARE(comptarRegistresLlistat(db, Clubs, Cap).registres, 2);
        QCOMPARE(comptarRegistresLlistat(db, Clubs, Cap).maximaLlicencia, 7);
    }

    // The incremental search over the in-memory lists.
    void search_data()
    {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trobat");
        QTest::addColumn<bool>("perCodi");
        QTest::addColumn<QString>("entrada");
        QTest::newRow("code prefix: smallest code") << int(Gimnastes) << "12" << true << true << "12";
        QTest::newRow("code prefix beyond") << int(Gimnastes) << "120" << true << true << "120";
        QTest::newRow("name, any case") << int(Gimnastes) << "gar" << true << false << "Garcia, Anna";
        QTest::newRow("name upper case") << int(Gimnastes) << "GARR" << true << false << "GARRIGA, Laia";
        QTest::newRow("empty: first name") << int(Gimnastes) << "" << true << false << "Abad, Marta";
        QTest::newRow("accents compared as they stand") << int(Jutges) << "Nu" << false << false << "";
        QTest::newRow("no match") << int(Gimnastes) << "zz" << false << false << "";
        QTest::newRow("digits among category names") << int(Categories) << "12" << true << false << "12 anys";
        QTest::newRow("club code") << int(Clubs) << "7" << true << true << "7";
    }
    void search()
    {
        QFETCH(int, tipus);
        QFETCH(QString, text);
        QFETCH(bool, trobat);
        QFETCH(bool, perCodi);
        QFETCH(QString, entrada);
        store::Database db = obrir();
        omplir(db);
        categoria(db, QStringLiteral("12 anys"));
        jutge(db, 8, QStringLiteral("Núñez, Eva"));
        const LlistesCerca l = omplirLlistesCerca(db, tipus);
        const ResultatCerca r = cercar(l, tipus, text);
        QCOMPARE(r.trobat, trobat);
        if (trobat) {
            QCOMPARE(r.perCodi, perCodi);
            QCOMPARE(r.entrada, entrada);
        }
    }

    // The search lists cover the whole kind (this discipline's rows, in name and code order); the
    // found entry places the list on its record only when the list shows it.
    void searchListsAndPlacing()
    {
        store::Database db = obrir();
        omplir(db);
        const LlistesCerca l = omplirLlistesCerca(db, Gimnastes);
        QCOMPARE(l.noms, (QStringList{"Abad, Marta", "Garcia, Anna", "GARRIGA, Laia"}));
        QCOMPARE(l.codis, (QStringList{"5", "12", "120"}));
        const LlistesCerca f = omplirLlistesCerca(db, Federacions);
        QCOMPARE(f.noms.size(), 3);  // every federation, the none row included
        QCOMPARE(f.codis, (QStringList{Cap, "Federació Catalana"}));

        const ResultatCerca r = cercar(l, Gimnastes, QStringLiteral("garr"));
        const qint64 id = filaDeCerca(db, desc(Gimnastes), Cap, r);
        QCOMPARE(db.scalar(QStringLiteral("select licencia from gimnasta where rowid = ?"), {id}).toInt(), 120);
        // A selection that leaves the record out: no row.
        QCOMPARE(filaDeCerca(db, desc(Gimnastes, 0, QStringLiteral("L'Aurora"), true), Cap, r), -1);
        // A name holding an apostrophe is found too.
        gimnasta(db, 77, QStringLiteral("D'Ors, Clara"));
        const ResultatCerca r2 = cercar(omplirLlistesCerca(db, Gimnastes), Gimnastes, QStringLiteral("d'o"));
        QVERIFY(filaDeCerca(db, desc(Gimnastes), Cap, r2) > 0);
    }

    void selectionValues()
    {
        store::Database db = obrir();
        omplir(db);
        QCOMPARE(valorsSeleccio(db, Gimnastes), (QStringList{"Club Ribes", "L'Aurora"}));
        QCOMPARE(valorsSeleccio(db, Clubs), (QStringList{"Federació Balear", "Federació Catalana"}));
        QCOMPARE(valorsSeleccio(db, Jutges), (QStringList{"Internacional", "Nacional"}));
        QCOMPARE(valorsSeleccio(db, Entrenadors), QStringList{"Club Ribes"});
        QVERIFY(valorsSeleccio(db, Categories).isEmpty());
    }

    // Select all / deselect all: the count and its threshold decide; clearing keeps the none
    // row's mark; marking leaves the groups of categories out.
    void marks()
    {
        store::Database db = obrir();
        omplir(db);
        QCOMPARE(llindarMarcats(Clubs), 1);
        QCOMPARE(llindarMarcats(CategoriesJutges), 2);
        QCOMPARE(comptarMarcats(db, Clubs), 2);  // the none club and Club Ribes
        marcarTots(db, Clubs, false, Cap);
        QCOMPARE(comptarMarcats(db, Clubs), 1);
        QCOMPARE(db.scalar(QStringLiteral("select selec from Club where Club = ?"), {Cap}).toInt(), -1);
        marcarTots(db, Categories, true, Cap);
        QCOMPARE(db.scalar(QStringLiteral("select Selec from Categoria where Categoria = 'Base'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select Selec from Categoria where Categoria = 'Benjamí'")).toInt(), -1);
        QCOMPARE(comptarMarcats(db, CategoriesJutges), 2);  // the none row and Nacional
        marcarTots(db, CategoriesJutges, false, Cap);
        QCOMPARE(comptarMarcats(db, CategoriesJutges), 1);
    }

    // Closing with no category marked marks every category that is not a group; with one
    // marked nothing changes.
    void categorySelectionReset()
    {
        store::Database db = obrir();
        omplir(db);
        QVERIFY(!restablirSeleccioCategories(db));
        db.execute(QStringLiteral("update Categoria set Selec = false"));
        QVERIFY(restablirSeleccioCategories(db));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Categoria where Selec = true")).toInt(), 3);  // (Cap) too
        QCOMPARE(db.scalar(QStringLiteral("select Selec from Categoria where Categoria = 'Base'")).toInt(), 0);
    }

    // Rows left without a name (empty or Null) are deleted from every registry table.
    void nameless()
    {
        store::Database db = obrir();
        omplir(db);
        db.execute(QStringLiteral("insert into Categoria (Rit) values (true)"));
        db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta) values (300, '')"));
        db.execute(QStringLiteral("insert into Federacio (selec) values (true)"));
        db.execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a) values ('', 1, 2)"));
        db.execute(QStringLiteral("insert into CategoriaGrup (Grup) values ('Base')"));
        QCOMPARE(esborrarRegistresSenseNom(db), 5);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Gimnasta")).toInt(), 4);
        QCOMPARE(esborrarRegistresSenseNom(db), 0);
    }

    // The order of passage numbered again in the order of subdivision, rotation and previous
    // order, one sequence across them.
    void renumbering()
    {
        const QString path = env->path(QStringLiteral("renum.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update Rot set OrdrePas = OrdrePas * 10 + 7"));
        db.execute(QStringLiteral("update Rot set Subdivisio = 2 where Num = 10"));
        const int total = db.scalar(QStringLiteral("select count(*) from Rot")).toInt();
        QCOMPARE(renumerarOrdrePas(db), total);
        const QList<QVariantList> files =
            db.rows(QStringLiteral("select OrdrePas, Num, Subdivisio from Rot order by Subdivisio, Rotacio, OrdrePas"));
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(files.at(i).at(0).toInt(), i + 1);
        QCOMPARE(files.last().at(1).toInt(), 10);
        db.execute(QStringLiteral("delete from Rot"));
        QCOMPARE(renumerarOrdrePas(db), 0);
    }

    // Rows added in the list and cells written by name: only the list's own columns.
    void gridRows()
    {
        store::Database db = obrir();
        const qint64 c = afegirFila(db, Categories);
        QCOMPARE(db.scalar(QStringLiteral("select Rit from Categoria where rowid = ?"), {c}).toInt(), -1);
        const qint64 f = afegirFila(db, Federacions);
        QCOMPARE(db.scalar(QStringLiteral("select selec from Federacio where rowid = ?"), {f}).toInt(), -1);
        escriureCamp(db, Federacions, f, QStringLiteral("abre"), QStringLiteral("XYZ"));
        QCOMPARE(db.scalar(QStringLiteral("select abre from Federacio where rowid = ?"), {f}).toString(), QStringLiteral("XYZ"));
        // Ter is not a column of the federation list.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, escriureCamp(db, Federacions, f, QStringLiteral("Ter"), QStringLiteral("A")));
        QVERIFY_THROWS_EXCEPTION(store::StoreError, escriureCamp(db, Categories, c, QStringLiteral("x; drop"), 1));
        QVERIFY_THROWS_EXCEPTION(store::StoreError, afegirFila(db, Gimnastes));
        // A duplicate name is refused by the file.
        escriureCamp(db, Categories, c, QStringLiteral("Categoria"), QStringLiteral("Infantil"));
        const qint64 c2 = afegirFila(db, Categories);
        try {
            escriureCamp(db, Categories, c2, QStringLiteral("Categoria"), QStringLiteral("INFANTIL"));
            QFAIL("duplicate accepted");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::DuplicateKey);
        }
    }

    void typingRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("despres");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one digit") << "8" << "8";
        QTest::newRow("decimal") << "8.5" << "8.5";
        QTest::newRow("two digits") << "10" << "";
        QTest::newRow("digit and point") << "9." << "";
        QTest::newRow("point first") << ".55" << "";
        QTest::newRow("three digits") << "105" << "";
    }
    void typingRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, despres);
        QCOMPARE(notaDDespresCanvi(text), despres);
    }

    void keysOfDifficultyCells()
    {
        QCOMPARE(teclaNotaD(QStringLiteral("8"), QLatin1Char(',')), QLatin1Char('.'));
        QCOMPARE(teclaNotaD(QString(), QLatin1Char('7')), QLatin1Char('7'));
        QVERIFY(teclaNotaD(QStringLiteral("8.5"), QLatin1Char('1')).isNull());
        QVERIFY(teclaNotaD(QString(), QLatin1Char('a')).isNull());
        QCOMPARE(caracterTeclejat(QLatin1Char('\'')), Apostrof);
        QCOMPARE(senseApostrofs(QStringLiteral("L'Ho'")), QStringLiteral("L´Ho´"));
    }

    // The list model reads the order first and the cells a page at a time.
    void lazyModel()
    {
        {
            store::Database db = obrir();
            db.beginTransaction();
            for (int i = 1; i <= 1000; ++i)
                gimnasta(db, i, QStringLiteral("Nom %1, X").arg(i, 4, 10, QLatin1Char('0')));
            db.commit();
        }
        LlistatModel m;
        m.obrir(general());
        m.setDescripcio(desc(Gimnastes, 1), Cap);
        m.Refresh();
        QCOMPARE(m.rowCount(), 1000);
        QCOMPARE(m.columnCount(), 27);  // the row id last
        QCOMPARE(m.camps().size(), 26);
        QCOMPARE(m.paginesLlegides(), 0);
        // The first page is read on its own, without the order of the whole list.
        QCOMPARE(m.valor(0, 0).toInt(), 1);
        QCOMPARE(m.valor(127, 0).toInt(), 128);
        QCOMPARE(m.paginesLlegides(), 1);
        QVERIFY(!m.clausLlegides());
        QCOMPARE(m.valor(999, QStringLiteral("Gimnasta")).toString(), QStringLiteral("Nom 1000, X"));
        QVERIFY(m.clausLlegides());
        QCOMPARE(m.paginesLlegides(), 2);
        QCOMPARE(m.valor(5, 0).toInt(), 6);
        QCOMPARE(m.filaDeRowid(m.rowid(500)), 500);
        // A record added at the end whatever the order, and a row read again after a write.
        const int fila = m.afegirRowid(m.rowid(1));
        QCOMPARE(fila, 1000);
        QCOMPARE(m.valor(1000, 0).toInt(), 2);
        {
            store::Database db = obrir();
            db.execute(QStringLiteral("update Gimnasta set Gimnasta = 'Canviat, C' where licencia = 3"));
        }
        QCOMPARE(m.valor(2, 1).toString(), QStringLiteral("Nom 0003, X"));
        m.rellegirFila(2);
        QCOMPARE(m.valor(2, 1).toString(), QStringLiteral("Canviat, C"));

        // Another computer adds a row after the list was counted: the view keeps the count it
        // was told until the order is read, then learns the new number.
        m.Refresh();
        QCOMPARE(m.rowCount(), 1000);
        {
            store::Database db = obrir();
            gimnasta(db, 5000, QStringLiteral("Zeta, Z"));
        }
        QCOMPARE(m.valor(999, 0).toInt(), 1000);
        QCOMPARE(m.rowCount(), 1000);
        QTRY_COMPARE(m.rowCount(), 1001);
        QCOMPARE(m.valor(1000, 0).toInt(), 5000);
    }
};

TORVEL_TEST_CLASS(TstRegistry)
#include "tst_registry.moc"
