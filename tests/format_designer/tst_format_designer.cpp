// The designer's engine over a fresh copy of the stock formats: new numbers, blank and copied
// formats, renaming and deleting, copying items between tables with and without EsConsulta,
// shifting and centring; the field catalogue's titles and codes, the offer per part of a report
// and the grouped flag of team and judges' bodies.
#include <QSet>
#include <QtTest>
#include <memory>

#include "common/messages.h"
#include "common/paths.h"
#include "format_designer/cataleg.h"
#include "format_designer/magatzem.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace format_designer;
using store::Database;

namespace {

// Exercises the format designer's storage functions and its field catalogue directly, with no
// windows involved. The storage tests create formats under numbers of their own in format.mdb,
// change them through the designer's functions and read the result back with plain SQL or the
// designer's own readers. The catalogue tests need no rows: they fill a ContextCataleg, build a
// Cataleg from it and compare titles, codes and offers with fixed expectations. The database is
// opened anew for each test function and data row, so no test may rely on rows left by another.
int count(Database &db, const QString &table, int id)
{
    return db.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where Id = ?"), {id}).toInt();
}

// Writes one page item through afegirFila and returns the new row's key, which the callers use as
// IdAuto. The code serves as Tipus, NomCamp and Titol alike, so tests can find the row by NomCamp.
// EsConsulta, the default flag, colours and picture stay unset, and the orientation is Vertical
// whatever the format's settings row says; tests that need other values update the row afterwards.
qint64 addItem(Database &db, const QString &table, int id, const QString &codi, double li, double ci, double lf,
               double cf, const QString &nom = QStringLiteral("F"))
{
    QVariantMap v;
    v[QStringLiteral("Id")] = id;
    v[QStringLiteral("Nom")] = nom;
    v[QStringLiteral("PosicioPaper")] = QStringLiteral("Vertical");
    v[QStringLiteral("Tipus")] = codi;
    v[QStringLiteral("NomCamp")] = codi;
    v[QStringLiteral("Titol")] = codi;
    v[QStringLiteral("LiniaInicial")] = li;
    v[QStringLiteral("ColumnaInicial")] = ci;
    v[QStringLiteral("LiniaFinal")] = lf;
    v[QStringLiteral("ColumnaFinal")] = cf;
    return afegirFila(db, table, v);
}

}  // namespace

// QtTest runs the private slots as tests, calling init() before and cleanup() after each one. A
// slot named like a test with _data added supplies its rows, and the test then runs once per row,
// again between init() and cleanup().
class tst_format_designer : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The environment has to exist before the path of format.mdb is asked for on the next
        // line, so that the path is resolved inside it.
        m_env = std::make_unique<testsupport::TestEnv>();
        m_db = std::make_unique<Database>(Database::open(common::Paths::programFile(QStringLiteral("format.mdb"))));
    }
    void cleanup()
    {
        // The reverse of init(): the database is closed while the environment it was opened in
        // still exists.
        m_db.reset();
        m_env.reset();
    }

    // The proposal is the highest number + 1, at least 10; 0 and used numbers are refused.
    void numbers()
    {
        Database &db = *m_db;
        // Emptying the table gives the numbering a known start; the stock formats' numbers would
        // otherwise decide the proposal.
        db.execute(QStringLiteral("delete from FormatLlistatPenal"));
        // With no rows there is no highest number to add to, and the lower bound of 10 is the
        // answer.
        QCOMPARE(proposarNumero(db, QStringLiteral("FormatLlistatPenal")), 10);
        crearFormatBlanc(db, QStringLiteral("FormatLlistatPenal"), {7, QStringLiteral("stock"), QStringLiteral("Vertical"), {}});
        // 7 + 1 would be 8, which the lower bound raises to 10.
        QCOMPARE(proposarNumero(db, QStringLiteral("FormatLlistatPenal")), 10);
        crearFormatBlanc(db, QStringLiteral("FormatLlistatPenal"), {12, QStringLiteral("mine"), QStringLiteral("Horitzontal"), {}});
        // Above the bound the rule is plain: 12 + 1 = 13.
        QCOMPARE(proposarNumero(db, QStringLiteral("FormatLlistatPenal")), 13);
        QVERIFY(numeroRefusat(db, QStringLiteral("FormatLlistatPenal"), 0));
        QVERIFY(numeroRefusat(db, QStringLiteral("FormatLlistatPenal"), 12));
        // 14 is free but isn't the proposed 13: a user may skip numbers, as long as the one chosen
        // is unused and not 0.
        QVERIFY(!numeroRefusat(db, QStringLiteral("FormatLlistatPenal"), 14));
        // The blank format is its settings row alone.
        const auto conf = llegirConfiguracio(db, QStringLiteral("FormatLlistatPenal"), 12);
        QVERIFY(conf);
        QCOMPARE(conf->lletra, QStringLiteral("Arial"));
        // Font and size are filled in even for a blank format, while the optional settings checked
        // next stay without a value.
        QCOMPARE(conf->mida, QStringLiteral("10"));
        QVERIFY(!conf->totalLinies && !conf->cfont1 && !conf->multilinia);
        QVERIFY(llegirItems(db, QStringLiteral("FormatLlistatPenal"), 12, true).isEmpty());
        // A table name from outside the fixed list never reaches SQL.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, proposarNumero(db, QStringLiteral("Versio; drop table x")));
        // Lines per page stay within 1 and 100.
        QCOMPARE(limitarLinies(QString()), 1);
        // An empty text and a zero both end at the lower limit, so a cleared box still gives a
        // usable number of lines.
        QCOMPARE(limitarLinies(QStringLiteral("0")), 1);
        QCOMPARE(limitarLinies(QStringLiteral("250")), 100);
        QCOMPARE(limitarLinies(QStringLiteral("35")), 35);
    }

    // A copy keeps orientation, EsConsulta and the body rows, and is never the default; a source
    // without rows writes nothing. Deleting removes body and page rows; renaming keeps apostrophes.
    void copyRenameDelete()
    {
        Database &db = *m_db;
        const QString page = QStringLiteral("FormatIndividual"), body = QStringLiteral("CosIndividual");
        // The last value is EsConsulta, which this table has; tables without that column get an
        // empty value there. This call writes the settings row, and addItem then adds the second
        // row of format 40.
        crearFormatBlanc(db, page, {40, QStringLiteral("src"), QStringLiteral("Horizontal"), 1});
        addItem(db, page, 40, QStringLiteral("TEXT"), 5, 5, 50, 0, QStringLiteral("src"));
        // The default flag is cleared throughout the table first, so that format 40 becomes the
        // single default. The check of the list's order at the end depends on it.
        db.execute(QStringLiteral("update FormatIndividual set Predeterminat = false"));
        // There is no filter on the kind of row, so the settings row and the item end up with the
        // same flag, EsConsulta and orientation; addItem had left the item Vertical and without
        // EsConsulta.
        db.execute(QStringLiteral("update FormatIndividual set Predeterminat = true, EsConsulta = 1, PosicioPaper = 'Horizontal' where Id = 40"));
        QVariantMap b;
        b[QStringLiteral("Id")] = 40;
        b[QStringLiteral("NomCamp")] = QStringLiteral("Cognoms");
        b[QStringLiteral("Titol")] = QStringLiteral("Nom");
        afegirFila(db, body, b);

        QVERIFY(copiarFormat(db, page, body, 40, 41, QStringLiteral("copy")));
        // The settings row and the TEXT item. The body row is counted apart, in its own table.
        QCOMPARE(count(db, page, 41), 2);
        QCOMPARE(count(db, body, 41), 1);
        // The distinct select checks both copied rows at once: if they differed in any of the four
        // values, more than one row would come back.
        const QList<QVariantList> rows =
            db.rows(QStringLiteral("select distinct Nom, PosicioPaper, Predeterminat, EsConsulta from FormatIndividual where Id = 41"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("copy"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Horizontal"));
        // The source was made the default above, so this 0 shows that the flag is reset and not
        // copied.
        QCOMPARE(rows[0][2].toInt(), 0);
        QCOMPARE(rows[0][3].toInt(), 1);
        // 999 stands for a source without rows: the result is false, and format 42 must not be
        // left half made.
        QVERIFY(!copiarFormat(db, page, body, 999, 42, QStringLiteral("none")));
        QCOMPARE(count(db, page, 42), 0);

        renombrarFormat(db, page, 41, QStringLiteral("L'equip d'or"));
        canviarOrientacio(db, page, 41, QStringLiteral("Vertical"));
        // A count of 2 means that the settings row and the item both took the new name and
        // orientation. The name is bound as a parameter, so its apostrophes need no escaping here.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatIndividual where Id = 41 and Nom = ? and PosicioPaper = 'Vertical'"),
                           {QStringLiteral("L'equip d'or")}).toInt(), 2);

        esborrarFormat(db, page, body, 41);
        QCOMPARE(count(db, page, 41) + count(db, body, 41), 0);
        // The source keeps its two rows: the deletion goes by number and doesn't reach the format
        // the copy came from.
        QCOMPARE(count(db, page, 40), 2);
        // The total is taken beforehand because the stock rows of this table remain; creating and
        // deleting format 50 must bring it back to the same figure.
        const int caps = db.scalar(QStringLiteral("select count(*) from FormatCap")).toInt();
        crearFormatBlanc(db, QStringLiteral("FormatCap"), {50, QStringLiteral("h"), QStringLiteral("Vertical"), 0});
        // Page headers have no body table, so an empty name is passed in its place.
        esborrarFormat(db, QStringLiteral("FormatCap"), QString(), 50);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatCap")).toInt(), caps);

        // The list puts the default first, then the others by number.
        const QList<LiniaFormat> list = llistarFormats(db, page, 1, false);
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().id, 40);
        // Starts at 2 because the default at index 0 stands outside the numeric order: the first
        // comparison is between entries 1 and 2.
        for (int i = 2; i < list.size(); ++i)
            QVERIFY(list[i - 1].id < list[i].id);
    }

    // Items copied from a table without EsConsulta into one with it land one column further
    // right, the last column included; the target's name, orientation, flag and EsConsulta win.
    void copyItemsAcrossTables()
    {
        Database &db = *m_db;
        crearFormatBlanc(db, QStringLiteral("FormatLlistatGim"), {60, QStringLiteral("list"), QStringLiteral("Vertical"), {}});
        // The key is kept because items are ticked for copying by IdAuto, not by name or position.
        const qint64 k = addItem(db, QStringLiteral("FormatLlistatGim"), 60, QStringLiteral("LINIA"), 12, 30, 0, 80);
        // Fills columns that addItem leaves unset, each with a recognisable value, so that a value
        // landing in the wrong column of the target would show.
        db.execute(QStringLiteral("update FormatLlistatGim set TotalLinies = 7, Imatge = 'x.bmp', CFont1 = 255, "
                                  "Sombrejat = true where IdAuto = ?"), {k});
        // This second item is never ticked; it is there to show that the copy takes the chosen key
        // and not the whole format.
        addItem(db, QStringLiteral("FormatLlistatGim"), 60, QStringLiteral("TEXT"), 1, 1, 10, 0);
        // The target differs from the source in name, orientation and EsConsulta, so the checks
        // below can tell whose values won.
        crearFormatBlanc(db, QStringLiteral("FormatEquips"), {61, QStringLiteral("team"), QStringLiteral("Horizontal"), 2});

        const QList<ItemOrigen> items = itemsOrigen(db, QStringLiteral("FormatLlistatGim"), 60);
        QCOMPARE(items.size(), 2);  // the settings row is never offered
        // The result is the number of items written: one key was ticked, so 1, although the source
        // offers two items.
        QCOMPARE(copiarItems(db, QStringLiteral("FormatLlistatGim"), 60, {k}, QStringLiteral("FormatEquips"), 61,
                             QStringLiteral("team")), 1);
        const QList<QVariantList> r = db.rows(
            QStringLiteral("select Nom, PosicioPaper, EsConsulta, NomCamp, LiniaInicial, ColumnaInicial, ColumnaFinal, "
                           "TotalLinies, Imatge, CFont1, Sombrejat from FormatEquips where Id = 61 and NomCamp = 'LINIA'"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), QStringLiteral("team"));
        QCOMPARE(r[0][1].toString(), QStringLiteral("Horizontal"));
        // The source table has no EsConsulta, so this 2 can only come from the target format.
        QCOMPARE(r[0][2].toInt(), 2);
        QCOMPARE(r[0][4].toDouble(), 12.0);
        // Positions arrive unchanged. A copy that matched columns by place and not by name would
        // be one off from EsConsulta onwards.
        QCOMPARE(r[0][5].toDouble(), 30.0);
        QCOMPARE(r[0][6].toDouble(), 80.0);
        QCOMPARE(r[0][7].toInt(), 7);
        QCOMPARE(r[0][8].toString(), QStringLiteral("x.bmp"));
        QCOMPARE(r[0][9].toInt(), 255);
        QVERIFY(r[0][10].toInt() != 0);
        // And back the other way, onto itself: ticked items are duplicated.
        QCOMPARE(copiarItems(db, QStringLiteral("FormatEquips"), 61, {db.scalar(QStringLiteral(
                     "select IdAuto from FormatEquips where Id = 61 and NomCamp = 'LINIA'")).toLongLong()},
                             QStringLiteral("FormatLlistatGim"), 60, QStringLiteral("list")), 1);
        // The original line and the one that came back through FormatEquips, both with
        // ColumnaFinal and TotalLinies intact after the round trip.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatLlistatGim where Id = 60 and NomCamp = 'LINIA' "
                                          "and ColumnaFinal = 80 and TotalLinies = 7")).toInt(), 2);
        // With nothing ticked the copy writes nothing and returns 0.
        QCOMPARE(copiarItems(db, QStringLiteral("FormatLlistatGim"), 60, {}, QStringLiteral("FormatEquips"), 61,
                             QStringLiteral("team")), 0);
    }

    // Shifting and centring, the settings row included.
    void alignAndCentre_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("shift");
        // The expected shift is (210 - from - to) / 2 on a page 210 wide: (210 - 20 - 170) / 2 =
        // 10 here, (210 - 30 - 200) / 2 = -10 in the next row, and 0 when the two margins are
        // equal.
        QTest::newRow("right") << 20.0 << 170.0 << 10.0;
        QTest::newRow("left") << 30.0 << 200.0 << -10.0;
        QTest::newRow("centred") << 20.0 << 190.0 << 0.0;
    }
    void alignAndCentre()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, shift);
        Database &db = *m_db;
        const QString t = QStringLiteral("FormatLlistatEquip");
        crearFormatBlanc(db, t, {70, QStringLiteral("a"), QStringLiteral("Vertical"), {}});
        db.execute(QStringLiteral("update FormatLlistatEquip set ColumnaInicial = ?, LiniaInicial = 10 where Id = 70"), {from});
        // ColumnaFinal of a line is a width, not a right edge: with from 20 and to 170 it stores
        // 150, and the item reaches 20 + 150 = 170.
        addItem(db, t, 70, QStringLiteral("LINIA"), 100, from, 0, to - from);
        // LiniaFinal of a frame is likewise a height: 20 + 257 = 277 is the bottom edge. Its right
        // edge, from + 25, stays inside the line's, so it doesn't affect the horizontal result.
        addItem(db, t, 70, QStringLiteral("REQUADRE"), 20, from + 5, 257, 20);
        const QList<FilaAlinear> files = filesAlinear(db, t, 70);
        QCOMPARE(files.size(), 3);
        const Centratge c = calcularCentratge(files, 210, 297);
        QCOMPARE(c.horitzontal, shift);
        // (297 - 10 - 277) / 2 = 5.
        QCOMPARE(c.vertical, 5.0);  // top 10, bottom 277 on a page 297 high
        QList<qint64> keys;
        for (const FilaAlinear &f : files)
            keys << f.idAuto;
        // True moves the columns and false, in the next call, the lines. Shifting all three rows
        // by the same amount keeps their distances.
        moureFiles(db, t, keys, true, c.horitzontal);
        // Moves the first row alone. The check of linia below (10 - 2.5 = 7.5) relies on
        // filesAlinear giving the settings row first.
        moureFiles(db, t, keys.mid(0, 1), false, -2.5);
        const auto conf = llegirConfiguracio(db, t, 70);
        QCOMPARE(conf->columna, from + shift);
        QCOMPARE(conf->linia, 7.5);
        // After the shift the margins are equal, for example 30 to 180 on 210, so centring again
        // asks for nothing. The vertical value isn't checked because one row was moved by itself.
        QCOMPARE(calcularCentratge(filesAlinear(db, t, 70), 210, 297).horitzontal, 0.0);
    }

    // Titles and codes of the catalogue in their contexts (Catalan).
    void catalogueCodes_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("editorTab");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("opCom6");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        const QString lg = QStringLiteral("FormatLlistatPas"), cp = QStringLiteral("CosLlistatPas");
        QTest::newRow("text") << 1 << 0 << lg << 0 << lg << false << QStringLiteral("TEXT DEFINIT PER L'USUARI") << QStringLiteral("TEXT");
        QTest::newRow("passage name") << 1 << 0 << lg << 2 << cp << true << QStringLiteral("Nom de la gimnasta") << QStringLiteral("Nom");
        // Same title and same table as the row before; opCom6 alone turns the code from Nom into
        // Cognoms.
        QTest::newRow("sheet name") << 1 << 0 << lg << 2 << cp << false << QStringLiteral("Nom de la gimnasta") << QStringLiteral("Cognoms");
        QTest::newRow("passage bib") << 1 << 0 << lg << 2 << cp << true << QStringLiteral("Dorsal") << QStringLiteral("Num");
        QTest::newRow("query name") << 0 << 1 << QStringLiteral("FormatIndividual") << 0 << QStringLiteral("FormatIndividual") << false << QStringLiteral("Nom Consulta") << QStringLiteral("Titol");
        // The two modes name the field differently, Nom Consulta and Competició, yet both store
        // the code Titol.
        QTest::newRow("competition name") << 0 << 0 << QStringLiteral("FormatIndividual") << 0 << QStringLiteral("FormatIndividual") << false << QStringLiteral("Competició") << QStringLiteral("Titol");
        QTest::newRow("judge 1") << 1 << 0 << QStringLiteral("FormatLlistatJut") << 2 << QStringLiteral("CosLlistatJut") << false << QStringLiteral("[CORDA] :  D-1-1 Nom ") << QStringLiteral("$1D-1Nom");
        QTest::newRow("judge 216") << 1 << 0 << QStringLiteral("FormatLlistatJut") << 2 << QStringLiteral("CosLlistatJut") << false << QStringLiteral("[MANS LLIURES] :  E-4 Federació ") << QStringLiteral("$6E-4Fed");
        QTest::newRow("slot DA") << 0 << 0 << QStringLiteral("FormatIndividual") << 2 << QStringLiteral("CosIndividual") << false << QStringLiteral(" 2 - Aparell - Nota DA") << QStringLiteral("[2ApaV");
        QTest::newRow("slot ET") << 0 << 0 << QStringLiteral("FormatIndividual") << 2 << QStringLiteral("CosIndividual") << false << QStringLiteral(" 2 - Aparell - Nota ET") << QStringLiteral("[2ApaC");
        QTest::newRow("judges TOTAL-P") << 0 << 0 << QStringLiteral("FormatJutgesses") << 2 << QStringLiteral("CosJutgesses") << false << QStringLiteral(" 3 - Aparell - TOTAL-P") << QStringLiteral("$3/PANAL");
        QTest::newRow("query Maces") << 0 << 1 << QStringLiteral("FormatJutgesses") << 2 << QStringLiteral("CosJutgesses") << false << QStringLiteral("Nota Maces") << QStringLiteral("Salt");
        // The grouped and the plain title share the code Salt, so a code alone doesn't tell which
        // title was chosen.
        QTest::newRow("query grouped Maces") << 0 << 1 << QStringLiteral("FormatJutgesses") << 2 << QStringLiteral("CosJutgesses") << false << QStringLiteral("(Agrupat) Nota Maces") << QStringLiteral("Salt");
        QTest::newRow("query team combined") << 0 << 1 << QStringLiteral("FormatEquips") << 2 << QStringLiteral("CosEquips") << false
                                             << QStringLiteral("(Agrupat) Camp Combinat: Nota Maces per l'Equip; Posició Maces; Punts Maces") << QStringLiteral("@Sal");
        QTest::newRow("coaches club") << 1 << 0 << QStringLiteral("FormatLlistatEntrena") << 2 << QStringLiteral("CosLlistatEntrena") << false << QStringLiteral("Equip  ") << QStringLiteral("Equip");
        // This test never sets tipusLlistatGeneral, which offer() sets to 0 for the gymnasts'
        // list; with its default the title finds no code.
        QTest::newRow("registry closed") << 2 << 0 << QStringLiteral("FormatGeneralGim") << 2 << QStringLiteral("CosGeneralGim") << false << QStringLiteral("Nom Gimnasta") << QString();
        // A title that isn't in the catalogue gives an empty code, not an error.
        QTest::newRow("unknown") << 1 << 0 << lg << 0 << lg << false << QStringLiteral("Title of another language") << QString();
    }
    void catalogueCodes()
    {
        QFETCH(int, tab);
        QFETCH(int, mode);
        QFETCH(QString, format);
        QFETCH(int, editorTab);
        QFETCH(QString, table);
        QFETCH(bool, opCom6);
        QFETCH(QString, title);
        QFETCH(QString, code);
        ContextCataleg c;
        c.idioma = 1;
        c.modeConsulta = mode;
        c.tabImpressio = tab;
        c.tipusFormat = format;
        c.tabEditor = editorTab;
        c.taulaEditada = table;
        c.opCom6 = opCom6;
        const Cataleg cat(c);
        // Checked again for each data row: the context changes titles and codes but not the number
        // of entries. Adding an entry to the catalogue means changing this figure, and the one
        // below if its code is new.
        QCOMPARE(cat.entrades().size(), 662);
        QSet<QString> codes;
        for (const EntradaCataleg &e : cat.entrades())
            codes.insert(e.codi);
        // Lower than the number of entries because several of them share a code.
        QCOMPARE(codes.size(), 519);
        QCOMPARE(cat.codiPerTitol(title), code);
    }

    // What a new item offers, per part of the format.
    void offer()
    {
        ContextCataleg c;
        c.idioma = 1;
        c.tabImpressio = 1;
        c.tipusFormat = QStringLiteral("FormatLlistatPas");
        c.taulaEditada = QStringLiteral("FormatLlistatPas");
        ContextOferta o;
        o.ranquingsVisible = false;
        o.partFormat = 2;
        {
            const QStringList l = Cataleg(c).oferta(o);
            // Five entries that open the page offer, then the page number as the one entry of this
            // part.
            QCOMPARE(l.size(), 5 + 1);
            QCOMPARE(l.first(), QStringLiteral("TEXT DEFINIT PER L'USUARI"));
            QCOMPARE(l.last(), QStringLiteral("Número de pàgina"));
        }
        {
            o.partFormat = 0;
            const Cataleg cat(c);
            const QStringList l = cat.oferta(o);
            // The four pictures follow the five opening entries at positions 5 to 8, and the
            // competition's eight fields fill 9 to 16. The last six of the 23 entries are covered
            // by the total alone.
            QCOMPARE(l.mid(5, 4), (QStringList{cat.titol(11, 1), cat.titol(11, 2), cat.titol(11, 3), cat.titol(11, 4)}));
            QCOMPARE(l.mid(9, 8), (QStringList{QStringLiteral("Competició"), QStringLiteral("Concurs competició"),
                                                QStringLiteral("Data actual"), QStringLiteral("Data competició"),
                                                QStringLiteral("Hora actual"), QStringLiteral("Lloc competició"),
                                                QStringLiteral("Subdivisió - Aparell"),
                                                QStringLiteral("Horari Competició Subdivisió")}));
            QCOMPARE(l.size(), 23);
            // With the rankings tab and the individual ranking the apparatus pictures come once.
            o.ranquingsVisible = true;
            const QStringList r = cat.oferta(o);
            // The pictures could be offered on two grounds here, so the test asks that the title
            // appear once and keep its place after the opening entries.
            QCOMPARE(r.count(cat.titol(11, 1)), 1);
            QCOMPARE(r.indexOf(cat.titol(11, 1)), 5);
        }
        {
            c.modeConsulta = 1;
            o.partFormat = 1;
            const QStringList l = Cataleg(c).oferta(o);
            // Taking everything from position 5 on also fixes the length: five opening entries and
            // these four, with none after them.
            QCOMPARE(l.mid(5), (QStringList{QStringLiteral("Nom Consulta"), QStringLiteral("Llistat de Competicions de la Consulta"),
                                           QStringLiteral("Llistat del Llocs de les Competicions de la Consulta"),
                                           QStringLiteral("Llistat de les Dates de les Competicions de la Consulta")}));
        }
        {
            // A registry list of gymnasts: its page items, then the body with photo and fields.
            ContextCataleg r;
            r.idioma = 1;
            r.tabImpressio = 2;
            r.tipusLlistatGeneral = 0;
            r.tipusFormat = r.taulaEditada = QStringLiteral("FormatGeneralGim");
            ContextOferta ro;
            const QStringList page = Cataleg(r).oferta(ro);
            QCOMPARE(page.size(), 5 + 3 + 2 + 13);
            QCOMPARE(page.at(5), QStringLiteral("LLISTAT DE ..."));
            QCOMPARE(page.at(1), QStringLiteral("IMATGE EL MEU EQUIP"));
            r.tabEditor = 2;
            r.taulaEditada = QStringLiteral("CosGeneralGim");
            const QStringList body = Cataleg(r).oferta(ro);
            // A body offer opens with four entries where a page offer has five. One more entry
            // follows them, which puts the photograph at index 5 and the sixteen fields after it.
            QCOMPARE(body.size(), 4 + 1 + 1 + 16);
            QCOMPARE(body.at(5), QStringLiteral("Fotografia Gimnasta"));
            QVERIFY(!body.contains(QString()));
            // Another registry list on show leaves the gymnasts' titles empty.
            r.tipusLlistatGeneral = 3;
            QVERIFY(Cataleg(r).oferta(ro).contains(QString()));
        }
        // Goes on with the same c, still in query mode and on the list formats; the blocks below
        // reset the mode, tab and table they need.
        c.tabEditor = 2;
        o.partFormat = 0;
        {
            c.modeConsulta = 0;
            c.taulaEditada = QStringLiteral("CosLlistatJut");
            const QStringList l = Cataleg(c).oferta(o);
            // 4 + 1 + 5 + 144 = 154 entries, and the loop below makes sure that none of them has
            // \" A-\" in its title.
            QCOMPARE(l.size(), 4 + 1 + 5 + 144);
            for (const QString &s : l)
                QVERIFY2(!s.contains(QLatin1String(" A-")), qPrintable(s));
            c.taulaEditada = QStringLiteral("CosLlistatTiming");
            // This body has no fields of its own to offer, so just the four opening entries
            // remain.
            QCOMPARE(Cataleg(c).oferta(o).size(), 4);
        }
        {
            c.modeConsulta = 1;
            c.tabImpressio = 0;
            c.tipusFormat = QStringLiteral("FormatJutgesses");
            c.taulaEditada = QStringLiteral("CosJutgesses");
            const QStringList l = Cataleg(c).oferta(o);
            QCOMPARE(l.size(), 4 + 1 + 54 + 28);
        }
    }

    // The grouped flag of a new body element of a team ranking follows its field.
    void groupedFlag()
    {
        ContextCataleg c;
        c.idioma = 1;
        c.tipusFormat = QStringLiteral("FormatEquips");
        c.tabEditor = 2;
        c.taulaEditada = QStringLiteral("CosEquips");
        const Cataleg cat(c);
        // The catalogue decides from the title: the grouped one switches the flag on, while the
        // team's own name leaves it off.
        QVERIFY(cat.agrupatPerDefecte(QStringLiteral("(Agrupat) Nota Corda")));
        QVERIFY(!cat.agrupatPerDefecte(QStringLiteral("Equip")));
        QVERIFY(!cat.agrupatPerDefecte(cat.titol(1, 2)));
        // Changing the tab is enough to turn the flag off, even with the body table still set in
        // the context.
        c.tabEditor = 0;
        QVERIFY(!Cataleg(c).agrupatPerDefecte(QStringLiteral("Nota Corda")));
    }

private:
    // Declared before m_db so that, even without cleanup(), the database would be destroyed first
    // and the environment after it.
    std::unique_ptr<testsupport::TestEnv> m_env;
    std::unique_ptr<Database> m_db;
};

TORVEL_TEST_CLASS(tst_format_designer)
#include "tst_format_designer.moc"
