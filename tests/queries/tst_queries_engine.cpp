/*
 * Exercises the query engine end to end on real database files: several competition files are
 * combined into one working query, the best results per gymnast are chosen in it, and it is saved,
 * reopened and corrected. A test first writes its competitions or Notes rows with the helpers,
 * then calls the engine, then reads the resulting file back with plain SQL and compares it with
 * values worked out by hand. The tests share one temporary environment, a counter that gives fresh
 * file names, and the General.mdb in it, to which some of them add reference categories. One test
 * needs a process that dies in the middle of a save, so the program can also run as a child that
 * does just that.
 */
#include <QtTest>

#include <memory>
#include <optional>

#include "store/upgrade.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/paths.h"
#include "queries/construir.h"
#include "ranking/classificacio.h"
#include "queries/control.h"
#include "queries/criteris.h"
#include "queries/desar.h"
#include "queries/millors.h"
#include "queries/opcions.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/punts.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace {

using Fila = QVariantMap;

// A competition file from the template with the given participants (gim rows by column name) and
// exercises (Rot rows: bib, apparatus, D total).
void competicio(const QString &path, const QString &titol, const QList<Fila> &gim, bool ranquinCat = true,
                int concurs = 1, const QList<QVariantList> &rot = {})
{
    // QFile::copy refuses to overwrite, so an older file of that name has to go first. A QVERIFY
    // that fails in here leaves this helper and not the test that called it.
    QFile::remove(path);
    QVERIFY(QFile::copy(testsupport::templatePath(), path));
    // A copy takes over the permissions of its source, so without this a read-only template would
    // give a file the UPDATE below cannot write.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("UPDATE Dades SET Titol = ?, Lloc = 'Lloc', Concurs = ?, RanquinCat = ?"),
               {titol, concurs, ranquinCat});
    // Rows that bring no Dorsal are numbered from 10 in list order, so a test can address them in
    // its Rot rows: the first is bib 10, the second bib 11. A row with its own Dorsal uses up no
    // number.
    int dorsal = 10;
    for (const Fila &f : gim) {
        Fila g = f;
        if (!g.contains(QStringLiteral("Dorsal")))
            g.insert(QStringLiteral("Dorsal"), dorsal++);
        // Names, placeholders and values are filled in the same pass over the map, which keeps the
        // n-th value under the n-th column. Columns the map does not hold are left to the table's
        // defaults.
        QStringList noms, marques;
        QVariantList valors;
        for (auto it = g.cbegin(); it != g.cend(); ++it) {
            noms << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marques << QStringLiteral("?");
            valors << it.value();
        }
        // The column names go into the SQL text itself, so they must be real column names written
        // by the tests; the values are bound. The two-argument form of arg replaces both marks in
        // one pass, so nothing inside the names is taken for a placeholder.
        db.execute(QStringLiteral("INSERT INTO gim (%1) VALUES (%2)").arg(noms.join(','), marques.join(',')), valors);
    }
    // The values of a Rot row are bound by position: bib, apparatus number, D total. An empty
    // QVariant in the third place makes a D mark that is Null.
    for (const QVariantList &r : rot)
        db.execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, TOTALD) VALUES (?, ?, ?)"), r);
}

// Builds one gim row for competicio. Marks and places go by position, and a list may be shorter
// than its columns: what it does not reach is not put in the row at all, which is how a test
// leaves an apparatus out.
Fila gimnasta(const QString &nom, qint64 licencia, const QString &categoria, const QString &club,
              const QVariantList &marques, const QString &total, const QVariantList &rangs = {})
{
    Fila f;
    f.insert(QStringLiteral("Cognoms"), nom);
    f.insert(QStringLiteral("Licencia"), licencia);
    f.insert(QStringLiteral("Categoria"), categoria);
    f.insert(QStringLiteral("Club"), club);
    // Position a of the list is column a of ColumnesAparell, so {"09.500", "0", "12.250"} fills
    // rope, hoop and ball and leaves the other three apparatus unnamed.
    for (int a = 0; a < 6 && a < marques.size(); ++a)
        f.insert(QString::fromLatin1(queries::ColumnesAparell[a]), marques.at(a));
    f.insert(QStringLiteral("Total"), total);
    // Places 0 to 5 are the apparatus and place 6 is the all-around, so a test that gives an
    // all-around place has to pad the list with empty QVariants up to there. A list of one value
    // sets the rope place alone.
    static const char *const Rangs[7] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan", "RanTot"};
    for (int a = 0; a < 7 && a < rangs.size(); ++a)
        f.insert(QString::fromLatin1(Rangs[a]), rangs.at(a));
    return f;
}

// Name of the environment variable through which the test hands the child its two paths. The same
// constant is used where the child is registered and where it is started, so the two cannot drift
// apart.
const char *const VariableConsultaMorta = "TST_CONSULTA_CANVI";

// A copy of this program that saves the working query "<working file>|<target>" with 4 numbers
// (TxNum) and is killed right after the swap.
int desarConsultaIMorir()
{
    // The two paths are parted by a bar, so neither may contain one. The first is the working file
    // and the second the target.
    const QStringList a = qEnvironmentVariable(VariableConsultaMorta).split(QLatin1Char('|'));
    // This has to be set before the save begins, and it goes by the target's bare file name,
    // without its folder.
    testsupport::morirAlPas(common::ReplaceStep::Swapped, QFileInfo(a.at(1)).fileName());
    queries::OpcionsConsulta o;
    o.txNum = QStringLiteral("4");
    try {
        queries::desarConsulta(a.at(0), a.at(1), QString(), o, QVariant());
    } catch (const std::exception &) {
    }
    // Reached when the process was not killed, whether the save came to its end or threw. The
    // exception is swallowed above so that both cases end in the same exit code.
    return 1;
}

// Makes a database value comparable as text while keeping Null apart from an empty string: the D
// percentage tests expect "<null>" in one place and "" in another, and toString alone would give
// the same text for both.
QString mostrar(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

}  // namespace

// QtTest runs the private slots one after another in the order they are declared; a slot ending in
// _data supplies the rows for the slot of the same name, which then runs once per row. The helpers
// stand in the plain private section so that they are not taken for tests.
class TstQueriesEngine : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase and kept until the test object goes, so file names can be asked for
    // from any test but not from a constructor or a field's initial value.
    std::unique_ptr<testsupport::TestEnv> m_env;
    // Counts up over the whole run and is not reset between tests or data rows, so the first name
    // is f1.mdb and no test meets the file of an earlier one.
    int m_n = 0;
    // Gives a name and creates nothing. Several tests depend on that and use a fresh name as the
    // file that does not exist.
    QString nou(const QString &ext = QStringLiteral(".mdb")) { return m_env->path(QStringLiteral("f%1").arg(++m_n) + ext); }
    // The empty query that consultaAmbNotes copies and that construirNotes starts from.
    QString plantilla() const { return common::Paths::programFile(QStringLiteral("Consulta.mdb")); }
    // Holds the points criteria and the reference categories. The difficulty tests write into this
    // very file and what they add stays for the tests after them, which is why their categories
    // have names of their own (RefD, RefS, RefX).
    QString general() const { return common::Paths::programFile(QStringLiteral("General.mdb")); }

    // A working query file whose Notes hold the given rows (by column name), for the best-results step.
    QString consultaAmbNotes(const QList<Fila> &notes)
    {
        const QString temp = nou();
        // QVERIFY expands to a return without a value, which does not compile in a function that
        // returns a QString, hence the lambda around it. A failed copy is recorded, but the
        // function itself goes on.
        [&] { QVERIFY(QFile::copy(plantilla(), temp)); }();
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
        store::Database db = store::Database::open(temp);
        // An empty list leaves Notes as the template has it, which the tests use for a query
        // without results.
        for (const Fila &f : notes) {
            QStringList noms, marques;
            QVariantList valors;
            for (auto it = f.cbegin(); it != f.cend(); ++it) {
                noms << QLatin1Char('[') + it.key() + QLatin1Char(']');
                marques << QStringLiteral("?");
                valors << it.value();
            }
            db.execute(QStringLiteral("INSERT INTO Notes (%1) VALUES (%2)").arg(noms.join(','), marques.join(',')),
                       valors);
        }
        return temp;
    }

    // Prepares a build over the given files in their order, which matters because a competition's
    // Id_Compe is its position in this list, counted from 1. The working file is just named here
    // and comes into being in construirNotes; the options keep their defaults, so a test sets
    // those its result depends on.
    queries::EntradaConstruccio entrada(const QStringList &fitxers)
    {
        queries::EntradaConstruccio e;
        e.plantilla = plantilla();
        e.temp = nou();
        e.general = general();
        for (const QString &f : fitxers)
            e.competicions.append({QStringLiteral("T"), f, QString(), false});
        return e;
    }

private slots:
    // QtTest calls this before the first test, and the file helpers need the environment it makes.
    // The C locale as default keeps the decimal sign a point whatever the machine is set to, since
    // expected marks are compared as text.
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        QLocale::setDefault(QLocale::c());
    }

    // ---- Result rows of the combined competitions ---------------------------------------------
    void resultRowsCopyMarksRanksAndPositions()
    {
        // The empty competition stands in the middle on purpose: it shows whether the numbers
        // follow the position in the list or count the competitions kept.
        const QString c1 = nou(), buida = nou(), c3 = nou();
        // Each gymnast covers one case: Anna has three marks with places and an all-around, Berta
        // a mark but no all-around, and Carla a rope place of 12, which lies beyond the ten places
        // of the criterion.
        competicio(c1, QStringLiteral("Primera"),
                   {gimnasta(QStringLiteral("Anna"), 101, QStringLiteral("Aleví"), QStringLiteral("Club A"),
                             {QStringLiteral("09.500"), QStringLiteral("0"), QStringLiteral("12.250")},
                             QStringLiteral(" 21.750"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                         QVariant(), QVariant(), QVariant(), QStringLiteral("1")}),
                    gimnasta(QStringLiteral("Berta"), 102, QStringLiteral("Aleví"), QStringLiteral("Club B"),
                             {QStringLiteral("08.000")}, QString(), {QStringLiteral("2")}),
                    gimnasta(QStringLiteral("Carla"), 103, QStringLiteral("Aleví"), QStringLiteral("Club B"),
                             {QStringLiteral("05.000")}, QStringLiteral(" 05.000"),
                             {QStringLiteral("12"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                              QStringLiteral("2")})},
                   true, 3);
        competicio(buida, QStringLiteral("Buida"), {});
        competicio(c3, QStringLiteral("Tercera"),
                   {gimnasta(QStringLiteral("Anna"), 101, QStringLiteral("Aleví"), QStringLiteral("Club A"),
                             {QStringLiteral("10.000")}, QStringLiteral(" 10.000"), {QStringLiteral("1")})},
                   true, 7);
        queries::EntradaConstruccio e = entrada({c1, buida, c3});
        e.modePunts = true;
        e.opcions.percent = false;
        {
            // The inner block closes this handle before the build, which receives the same
            // General.mdb by its path.
            store::Database g = store::Database::openReadOnly(general());
            e.criteri = queries::llegirCriteri(g, QStringLiteral("(Torvel)"));
        }
        QCOMPARE(e.criteri.punts.size(), 10);
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QCOMPARE(r.files, 3);  // Berta has no all-around
        store::Database q = store::Database::openReadOnly(e.temp);
        // The competition without participants gets no row, and the third keeps number 3 instead
        // of moving up to 2.
        QCOMPARE(q.rows(QStringLiteral("SELECT Competicio, Id_Compe FROM Competicio ORDER BY Id_Compe")),
                 (QList<QVariantList>{{QStringLiteral("Primera"), 1}, {QStringLiteral("Tercera"), 3}}));
        QCOMPARE(q.scalar(QStringLiteral("SELECT Criteri FROM Dades")).toString(), QStringLiteral("(Torvel)"));
        const QList<QVariantList> anna = q.rows(QStringLiteral(
            "SELECT Corda, Aro, Pilota, Masses, Total, Concurs, PuntCor, PuntAro, PuntPil, PuntMas, PuntTot, Id_Compe "
            "FROM Notes WHERE Licencia = 101 ORDER BY Id_Compe"));
        // Ordered by Id_Compe, so anna[0] is her result in the first competition and anna[1] the
        // one in the third.
        QCOMPARE(anna.size(), 2);
        // A leading zero is copied as a blank, so "09.500" becomes " 9.500" and keeps its width of
        // six; the bare "0" gets a blank in front, while a mark with two real digits stays as it
        // is.
        QCOMPARE(mostrar(anna[0][0]), QStringLiteral(" 9.500"));
        QCOMPARE(mostrar(anna[0][1]), QStringLiteral(" 0"));
        QCOMPARE(mostrar(anna[0][2]), QStringLiteral("12.250"));
        QCOMPARE(mostrar(anna[0][3]), QStringLiteral("<null>"));
        QCOMPARE(mostrar(anna[0][4]), QStringLiteral(" 21.750"));
        // Contest number 3, given to competicio above, is turned into this text for the rows of
        // that competition.
        QCOMPARE(mostrar(anna[0][5]), QStringLiteral("C- III"));
        // Points per apparatus: places 1, 2, 3 earn 10, 9, 8; a missing place leaves them Null and
        // the all-around points are their sum.
        QCOMPARE(anna[0][6].toInt(), 10);
        QCOMPARE(anna[0][7].toInt(), 9);
        QCOMPARE(anna[0][8].toInt(), 8);
        QVERIFY(anna[0][9].isNull());
        QCOMPARE(anna[0][10].toInt(), 27);
        QCOMPARE(mostrar(anna[1][5]), QStringLiteral("<null>"));  // contest 7 is none of the four
        QCOMPARE(anna[1][11].toInt(), 3);
        // A place the criterion does not list earns 0; an all-around below 10 gets two blanks.
        const QList<QVariantList> carla = q.rows(QStringLiteral("SELECT Total, PuntCor, PuntTot FROM Notes WHERE Licencia = 103"));
        QCOMPARE(mostrar(carla[0][0]), QStringLiteral("  5.000"));
        QCOMPARE(carla[0][1].toInt(), 0);
        // Carla's all-around place is 2, which this criterion would reward with 9. The expected 0
        // shows that with points per apparatus the all-around points come from the apparatus and
        // not from that place.
        QCOMPARE(carla[0][2].toInt(), 0);
        // The source files keep their per-category setting (it matched the query's choice).
        store::Database s = store::Database::openReadOnly(c1);
        // True is read back from these files as -1, not 1, so the flags expected throughout these
        // tests are -1 and 0.
        QCOMPARE(s.scalar(QStringLiteral("SELECT RanquinCat FROM Dades")).toInt(), -1);
    }

    // With the points per apparatus switched off, PuntTot comes from the all-around place alone
    // and the apparatus points stay Null. The same rows also show that NoEquip becomes Exclou and
    // that the institution takes the place of the club when teams are not by club.
    void resultRowsAllAroundPointsAndTeamExclusion()
    {
        const QString c = nou();
        Fila f = gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("Club A"),
                          {QStringLiteral("09.000")}, QStringLiteral(" 09.000"), {QStringLiteral("1")});
        // Anna is the one kept out of teams and the one with an institution. Berta has neither, so
        // her row shows what is used in their absence: no exclusion, and her club.
        f.insert(QStringLiteral("NoEquip"), true);
        f.insert(QStringLiteral("Institucio"), QStringLiteral("Institut"));
        // The five empty values carry the second "2" to the seventh place of the list, the
        // all-around.
        Fila g = gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("A"), QStringLiteral("Club B"),
                          {QStringLiteral("08.000")}, QStringLiteral(" 08.000"),
                          {QStringLiteral("2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("2")});
        // The file ranks over all, as puntsCate asks below, so the places given here are the ones
        // the build works with.
        competicio(c, QStringLiteral("C"), {f, g}, false);
        queries::EntradaConstruccio e = entrada({c});
        e.modePunts = true;
        e.opcions.puntsApa = false;
        e.opcions.puntsCate = false;
        e.opcions.marcar = true;
        e.opcions.equipsClub = false;
        e.opcions.percent = false;
        e.criteri.nom = QStringLiteral("X");
        // Place 1 is worth 25, so if Anna's first place on rope were taken for an all-around place
        // her PuntTot would read 25 instead of 0.
        e.criteri.punts = {{1, 25}, {2, 20}};
        queries::construirNotes(e);
        store::Database q = store::Database::openReadOnly(e.temp);
        const QList<QVariantList> r = q.rows(QStringLiteral("SELECT Licencia, PuntCor, PuntTot, Exclou, Club FROM Notes ORDER BY Licencia"));
        QCOMPARE(r.size(), 2);
        QVERIFY(r[0][1].isNull());
        QCOMPARE(r[0][2].toInt(), 0);  // no all-around place
        QCOMPARE(r[0][3].toInt(), -1);
        QCOMPARE(r[0][4].toString(), QStringLiteral("Institut"));
        QCOMPARE(r[1][2].toInt(), 20);
        QCOMPARE(r[1][3].toInt(), 0);
        QCOMPARE(r[1][4].toString(), QStringLiteral("Club B"));
        // The ranking choice kept in the query file is the one of the query's options.
        QCOMPARE(q.scalar(QStringLiteral("SELECT RanquinCat FROM Dades")).toInt(), 0);
    }

    // Follows D marks from the Rot table into the query: they are rounded to one decimal, added
    // up, and set against the reference of the gymnast's category as whole percentages.
    void resultRowsDifficultyAgainstReference()
    {
        // The category's reference covers rope, hoop and ball, not clubs.
        {
            store::Database g = store::Database::open(general());
            // The category is removed first so that the insert leaves exactly one RefD, whatever
            // General.mdb held before. The block then closes the file ahead of the build.
            g.execute(QStringLiteral("DELETE FROM Categoria WHERE Categoria = 'RefD'"));
            g.execute(QStringLiteral("INSERT INTO Categoria (Categoria, DCorda, DAro, DPilota, DMasses, Grup, Rit) "
                                     "VALUES ('RefD', '8', '5.5', '10', '0', false, true)"));
        }
        // The second participant has no category: she must not be measured against the first's.
        Fila senseCategoria = gimnasta(QStringLiteral("Berta"), 2, QString(), QStringLiteral("Club"),
                                       {QStringLiteral("08.000")}, QStringLiteral(" 08.000"));
        // gimnasta has put an empty text there; this replaces it with a real Null, which is the
        // case to be tested.
        senseCategoria.insert(QStringLiteral("Categoria"), QVariant());
        const QString c = nou();
        // The Rot rows use the automatic bibs: 10 is Anna, 11 is Berta. Anna's fifth apparatus has
        // a row whose D is Null, which must come out like an apparatus without a row.
        competicio(c, QStringLiteral("C"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("RefD"), QStringLiteral("Club"),
                             {QStringLiteral("09.000")}, QStringLiteral(" 09.000")),
                    senseCategoria},
                   true, 1,
                   {{10, 1, QStringLiteral("6.450")}, {10, 2, QStringLiteral("4.400")},
                    {10, 3, QStringLiteral("11.000")}, {10, 4, QStringLiteral("3.000")}, {10, 5, QVariant()},
                    {11, 1, QStringLiteral("5.000")}});
        queries::EntradaConstruccio e = entrada({c});
        e.opcions.percent = true;
        queries::construirNotes(e);
        store::Database q = store::Database::openReadOnly(e.temp);
        // Ordered by licence, so the first row is Anna's and the last Berta's; the two lists below
        // rely on it.
        const QList<QVariantList> r = q.rows(QStringLiteral(
            "SELECT DCorda, DAro, DPilota, DMasses, DCinta, DTotal, PerCorda, PerAro, PerPilota, PerMasses, PerCinta, PerTotal "
            "FROM Notes ORDER BY Licencia"));
        QCOMPARE(r.size(), 2);
        // A reference stored as 0, as RefD has for clubs, counts as none here: the percentage is
        // Null and that apparatus is left out of both sides of the total's percentage.
        QStringList got, berta;
        for (const QVariant &v : r.first())
            got << mostrar(v);
        for (const QVariant &v : r.last())
            berta << mostrar(v);
        // D 6.5/8 = 81%, 4.4/5.5 = 80%, 11.0/10 = 110%; clubs without reference; the total covers
        // all four D marks (24.85 -> 24.9), its percentage only the three with a reference
        // (21.9 / 23.5 = 93%).
        QCOMPARE(got, (QStringList{"6.5", "4.4", "11.0", "3.0", "<null>", "24.9", "81", "80", "110", "<null>", "<null>", "93"}));
        // Without a category: her D and its total, no percentage.
        QCOMPARE(berta, (QStringList{"5.0", "<null>", "<null>", "<null>", "<null>", "5.0",
                                     "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}));
    }

    // Two files that rank per category are combined by a query that ranks over all, one of them a
    // version behind and both with a category A of different apparatus. The build has to upgrade
    // and rank, yet may do so in copies alone, which the byte comparison at the end proves.
    void buildRanksUnderQueryChoiceAndMergesCategories()
    {
        const QString c1 = nou(), c2 = nou();
        competicio(c1, QStringLiteral("U"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {QStringLiteral("09.000")}, QStringLiteral(" 09.000")),
                    gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("B"), QStringLiteral("X"), {QStringLiteral("08.000")}, QStringLiteral(" 08.000"))},
                   true);
        competicio(c2, QStringLiteral("D"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {QStringLiteral("07.000")}, QStringLiteral(" 07.000"))},
                   true);
        // Category A gets apparatus 1 in the first file and 2 in the second. The template's own
        // rows are deleted first so that this is the one difference there can be.
        for (const QString &c : {c1, c2}) {
            store::Database db = store::Database::open(c);
            db.execute(QStringLiteral("DELETE FROM AparellsConjunts"));
            db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCor) VALUES ('A', ?)"),
                       {c == c1 ? QStringLiteral("1") : QStringLiteral("2")});
        }
        {
            // The second file is one version behind: the build reads it brought up to date.
            store::Database db = store::Database::open(c2);
            db.execute(QStringLiteral("UPDATE Dades SET Versio = Versio - 1"));
        }
        // Returns an empty array when the file cannot be opened, so two unreadable files would
        // compare equal; the check that the first content is not empty guards against that.
        auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Taken after the handles above are closed, so that the bytes are those of the finished
        // files.
        const QByteArray abans1 = bytes(c1), abans2 = bytes(c2);
        QVERIFY(!abans1.isEmpty());
        queries::EntradaConstruccio e = entrada({c1, c2});
        e.opcions.puntsCate = false;  // the files rank per category: ranked over all for the copy
        e.opcions.percent = false;
        e.opcions.desempat = true;
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QVERIFY(r.categoriesDiferents);
        QCOMPARE(r.competicions, 2);
        // Two gymnasts from the first file and one from the second: Anna's results in both
        // competitions stay separate rows here, and joining them is left to the best-results step.
        QCOMPARE(r.files, 3);
        QVERIFY(r.omesos.isEmpty());
        store::Database q = store::Database::openReadOnly(e.temp);
        // Ranked over the whole competition, Berta is second although alone in her category.
        QCOMPARE(q.scalar(QStringLiteral("SELECT RanTot FROM Notes WHERE Licencia = 2")).toString().trimmed(), QStringLiteral("2"));
        // Where the files disagree on a category the first one's apparatus are kept, and
        // categoriesDiferents above tells the caller of the disagreement.
        QCOMPARE(q.scalar(QStringLiteral("SELECT DesCor FROM AparellsConjunts WHERE Categoria = 'A'")).toString(), QStringLiteral("1"));
        // The query remembers the paths the user gave and not those of any copies the build worked
        // on.
        QCOMPARE(q.rows(QStringLiteral("SELECT Path FROM Competicio ORDER BY Id_Compe")), (QList<QVariantList>{{c1}, {c2}}));
        // The competition files themselves are only read: not upgraded, not re-ranked, byte for byte.
        QCOMPARE(bytes(c1), abans1);
        QCOMPARE(bytes(c2), abans2);
    }

    void buildNamesTheCompetitionsItCannotRead()
    {
        // The third name is never given a file, which makes it the missing competition.
        const QString bona = nou(), trencada = nou(), absent = nou();
        competicio(bona, QStringLiteral("Bona"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 09.000"))});
        {
            // Four kilobytes of the same letter are a file that exists and can be read but has no
            // database header. The block closes it so that the content is on disk before the
            // build.
            QFile f(trencada);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        queries::EntradaConstruccio e = entrada({trencada, bona, absent});
        e.opcions.percent = false;
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        // The files left out are named in list order, and the readable one between them is built
        // all the same.
        QCOMPARE(r.omesos, (QStringList{trencada, absent}));
        QCOMPARE(r.competicions, 1);
        QCOMPARE(r.files, 1);
        store::Database q = store::Database::openReadOnly(e.temp);
        // The good file stands second in the list and keeps number 2, although nothing came before
        // it.
        QCOMPARE(q.rows(QStringLiteral("SELECT Id_Compe FROM Competicio")), (QList<QVariantList>{{2}}));
        // SQLite creates a missing file when it is simply opened, so this makes sure that the
        // attempt to read the absent competition left none behind.
        QVERIFY(!QFileInfo::exists(absent));
    }

    // A copy that must be ranked again under the query's per-category choice and cannot be is
    // named with its cause: none of its rows come with the ranks of the other choice.
    void buildNamesTheCompetitionItCannotRankAgain_data()
    {
        // The language codes are the program's own: 1, 2 and 4 here, while 3 is the English used
        // in the next test. The message is looked up with the same code on both sides of the
        // comparison.
        QTest::addColumn<int>("idioma");
        QTest::newRow("ca") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("pt") << 4;
    }
    void buildNamesTheCompetitionItCannotRankAgain()
    {
        QFETCH(int, idioma);
        const QString c = nou();
        competicio(c, QStringLiteral("C"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {QStringLiteral("09.000")}, QStringLiteral(" 09.000")),
                    gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("B"), QStringLiteral("X"), {QStringLiteral("08.000")}, QStringLiteral(" 08.000"))},
                   true);
        // The hook is handed the path of the build's copy, so the trigger goes into that and not
        // into the competition. It fires when a statement sets RanTot, which makes the ranking
        // itself fail while the copy stays readable.
        queries::pasConstruccioHook() = [](const QString &copia) {
            store::Database::open(copia).execute(
                QStringLiteral("CREATE TRIGGER SenseRangs BEFORE UPDATE OF RanTot ON gim BEGIN SELECT RAISE(ABORT, 'ranks refused'); END"));
        };
        // The hook is shared by the whole process. The guard clears it even when a failing check
        // returns early; otherwise the builds of later tests would get the trigger too.
        const auto treure = qScopeGuard([] { queries::pasConstruccioHook() = nullptr; });
        queries::EntradaConstruccio e = entrada({c});
        // The file ranks per category and the query does not, and this difference is what makes
        // the build rank the copy again and so run into the trigger. With equal settings there
        // would be no refusal to report.
        e.opcions.puntsCate = false;
        e.opcions.percent = false;
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QCOMPARE(r.omesos, QStringList{c});
        // Told in the user's language by its cause, the trigger's own words kept: never the
        // engine's English.
        const QString dit = store::textRefus(r.causes.value(0), idioma);
        // The expected text is the engine's number, a colon, and message 1593 with the trigger's
        // own text set into it.
        QCOMPARE(dit, QString::number(store::jet::TriggerRefused) + QStringLiteral(": ")
                          + common::Missatge(1593, idioma).arg(QStringLiteral("ranks refused")));
        QCOMPARE(r.competicions, 0);
        // The competition was left out as a whole, so the working file exists but its Notes are
        // empty.
        QCOMPARE(store::Database::openReadOnly(e.temp).scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(), 0);
    }

    // A failure that is not the file's (no engine number tells it) is told in the user's language as
    // the program's own, its English words left to the log: the ranking of the query stopped by one,
    // and a competition the build left out for one.
    void failureNotTheFilesIsToldInTheUsersLanguage_data()
    {
        QTest::addColumn<bool>("ranquing");
        QTest::addColumn<int>("idioma");
        // Two languages times two ways to fail give four rows; the first column chooses the branch
        // the test takes.
        for (const int l : {1, 3}) {
            const char *const ll = l == 1 ? "ca" : "en";
            QTest::addRow("ranking, %s", ll) << true << l;
            QTest::addRow("left out, %s", ll) << false << l;
        }
    }
    void failureNotTheFilesIsToldInTheUsersLanguage()
    {
        QFETCH(bool, ranquing);
        QFETCH(int, idioma);
        QString dit;
        if (ranquing) {
            const QString c = nou();
            competicio(c, QStringLiteral("C"),
                       {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {QStringLiteral("09.000")}, QStringLiteral(" 09.000")),
                        gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("B"), QStringLiteral("X"), {QStringLiteral("08.000")}, QStringLiteral(" 08.000"))});
            // A progress sink that throws a plain runtime_error brings a failure into the middle
            // of the ranking that carries no engine number.
            struct Trencat : ranking::ProgressoRanquing {
                void percentatge(int) override { throw std::runtime_error("the progress sink gave up"); }
            } trencat;
            // The expected warning has to be announced before the call. QtTest fails the test if
            // it does not come, so this also proves that the English words do reach the log.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the progress sink gave up")));
            // The failure comes back as text and does not leave the call as an exception.
            dit = queries::classificarConsulta(c, QString(), true, false, &trencat, idioma);
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no rank was written")));
            // The left-out case needs no build: the cause is made by hand and passed to the
            // function that puts causes into words.
            dit = store::textRefus(std::make_exception_ptr(std::runtime_error("no rank was written")), idioma);
        }
        // Both ways must end in exactly message 1618, so the words of the exception cannot appear
        // in what the user is told.
        QCOMPARE(dit, common::Missatge(1618, idioma));
    }

    // A competition whose stored version is no version of this program (past 32 bits, one that 32
    // bits would wrap to an old version, a negative one, a text, a newer one) is refused at once
    // and named with those the build could not read; the others are built, and the file is only
    // read.
    void buildRefusesStoredVersions_data()
    {
        // The column is a QVariant so that one test can store whole numbers of 64 bits as well as
        // a text.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("2^31") << QVariant(qint64(2147483648LL));
        // Cut to 32 bits, 4294967301 is 5, which would pass for an old version that can be
        // upgraded; the full number must be judged.
        QTest::newRow("2^32+5") << QVariant(qint64(4294967301LL));
        QTest::newRow("negative") << QVariant(qint64(-2000000000LL));
        QTest::newRow("text") << QVariant(QStringLiteral("vint"));
        // One above the program's own version is the nearest number that has to be refused as
        // newer.
        QTest::newRow("newer") << QVariant(qint64(store::VersioCompeticio + 1));
    }
    void buildRefusesStoredVersions()
    {
        QFETCH(QVariant, stored);
        const QString bona = nou(), refusada = nou();
        // The two files differ in title and, after the next statement, in version, so nothing but
        // the version can be the reason for refusing one.
        for (const QString &c : {bona, refusada})
            competicio(c, c == bona ? QStringLiteral("Bona") : QStringLiteral("Refusada"),
                       {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 09.000"))});
        store::Database::open(refusada).execute(QStringLiteral("UPDATE Dades SET Versio = ?"), {stored});
        const QByteArray abans = testsupport::contingut(refusada);
        // The refused file comes first, so the test also shows that the build carries on after it.
        queries::EntradaConstruccio e = entrada({refusada, bona});
        e.opcions.percent = false;
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QCOMPARE(r.omesos, QStringList{refusada});
        QCOMPARE(r.competicions, 1);
        QCOMPARE(r.files, 1);
        QCOMPARE(testsupport::contingut(refusada), abans);
    }

    // A competition that fails half-way leaves none of its rows (nor its categories) and the next
    // keeps all of its own; the summary counts only what was kept.
    void competitionFailingHalfWayLeavesNothing()
    {
        // Three competitions with three gymnasts each, of which the middle one is made to fail;
        // the ones around it show that neither what was written before nor what comes after is
        // harmed.
        const QString c1 = nou(), c2 = nou(), c3 = nou();
        for (const QString &c : {c1, c2, c3}) {
            competicio(c, c,
                       {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 09.000")),
                        gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 08.000")),
                        gimnasta(QStringLiteral("Carla"), 3, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 07.000"))});
            store::Database db = store::Database::open(c);
            db.execute(QStringLiteral("DELETE FROM AparellsConjunts"));
            // Only the failing competition gives its category other apparatus.
            db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCor) VALUES ('A', ?)"),
                       {c == c2 ? QStringLiteral("2") : QStringLiteral("1")});
        }
        queries::EntradaConstruccio e = entrada({c1, c2, c3});
        e.opcions.percent = false;
        // The first callback reports the index of the competition being read, counted from 0, and
        // the second uses it to throw for c2 alone. The others go through the same percentages
        // undisturbed.
        int k = -1;
        e.competicio = [&](int i) { k = i; };
        // The second competition stops after its first row was written.
        e.progres = [&](int percent) {
            if (k == 1 && percent > 50)
                throw store::StoreError(3035, QStringLiteral("out of memory"));
        };
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QCOMPARE(r.omesos, QStringList{c2});
        QCOMPARE(r.competicions, 2);
        // Three rows from each of the two competitions that were kept; the one c2 had already
        // written is not counted.
        QCOMPARE(r.files, 6);
        // Only c2 gives category A different apparatus, so a true here would mean that its
        // categories had stayed behind.
        QVERIFY(!r.categoriesDiferents);
        store::Database q = store::Database::openReadOnly(e.temp);
        // Numbers 1 and 3 with their three rows each: the failed competition leaves a gap in the
        // numbering.
        QCOMPARE(q.rows(QStringLiteral("SELECT Id_Compe, count(*) FROM Notes GROUP BY Id_Compe")),
                 (QList<QVariantList>{{1, 3}, {3, 3}}));
        QCOMPARE(q.rows(QStringLiteral("SELECT Id_Compe FROM Competicio ORDER BY Id_Compe")), (QList<QVariantList>{{1}, {3}}));
        QCOMPARE(q.integrityProblems(), QStringList());
    }

    // A run killed in the middle of a build leaves the working file's journal: the next build
    // starts from the template all the same, and writes exactly its own rows.
    void staleJournalOfAKilledBuild()
    {
        const QString c = nou();
        QList<Fila> gim;
        for (int i = 1; i <= 20; ++i)
            gim << gimnasta(QStringLiteral("G%1").arg(i), i, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 09.000"));
        competicio(c, QStringLiteral("C"), gim);
        // The same file is listed twice, so the first build writes 40 rows and the second, with
        // one entry removed, 20. Rows surviving from the first would show in the count.
        queries::EntradaConstruccio e = entrada({c, c});
        e.opcions.percent = false;
        queries::construirNotes(e);
        QVERIFY(testsupport::journalAbandonat(e.temp));
        e.competicions.removeLast();
        const queries::ResultatConstruccio r = queries::construirNotes(e);
        QCOMPARE(r.files, 20);
        // SQLite plays a journal found beside a database back into it at the next opening, so one
        // left from the earlier file would overwrite pages of the new one.
        QVERIFY(!QFileInfo::exists(e.temp + QStringLiteral("-journal")));
        store::Database q = store::Database::openReadOnly(e.temp);
        QCOMPARE(q.integrityProblems(), QStringList());
        QCOMPARE(q.scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(), 20);
        // The table belongs to the abandoned transaction; finding it would mean that some of that
        // state had reached the new file.
        QVERIFY(!q.hasTable(QStringLiteral("Abandonada")));
    }

    void carryOverOfExclusionsFromBaseQuery()
    {
        const QString c = nou();
        competicio(c, QStringLiteral("C"),
                   {gimnasta(QStringLiteral("Anna"), 1, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 09.000")),
                    gimnasta(QStringLiteral("Berta"), 2, QStringLiteral("A"), QStringLiteral("X"), {}, QStringLiteral(" 08.000"))});
        // In the base query the competition had number 4, while in the new one it is number 1.
        // idBase below ties the two together, and the exclusion has to be found through it.
        Fila exclosa{{QStringLiteral("Licencia"), 1}, {QStringLiteral("Id_Compe"), 4}, {QStringLiteral("Exclou"), true}};
        const QString base = consultaAmbNotes({exclosa});
        // Both answers are tried on the same base query, since the exclusions may be carried over
        // only if the user agrees.
        for (bool mantenir : {true, false}) {
            queries::EntradaConstruccio e = entrada({c});
            e.opcions.percent = false;
            e.consultaBase = base;
            e.competicions[0].idBase = QStringLiteral("4");
            e.competicions[0].exclusionsBase = true;
            QStringList preguntes;
            // The callback receives the competition's title, the "T" set by entrada, and the check
            // after the build shows it is asked exactly once.
            e.mantenirExclusions = [&](const QString &t) { preguntes << t; return mantenir; };
            queries::construirNotes(e);
            QCOMPARE(preguntes, QStringList{QStringLiteral("T")});
            store::Database q = store::Database::openReadOnly(e.temp);
            QCOMPARE(q.rows(QStringLiteral("SELECT Licencia, Exclou FROM Notes ORDER BY Licencia")),
                     (QList<QVariantList>{{1, mantenir ? -1 : 0}, {2, 0}}));
        }
    }

    // ---- Best results per gymnast --------------------------------------------------------------
    void bestResultsAggregate_data()
    {
        // The opNotes of these rows are 0 for a mean and 2 for a sum, both choosing whole results
        // by their all-around; txNum is the number of results that count, and valor makes a
        // missing mark count as zero.
        QTest::addColumn<int>("opNotes");
        QTest::addColumn<QString>("txNum");
        QTest::addColumn<bool>("valor");
        QTest::addColumn<QStringList>("corda");  // rope marks of the results, "" = none
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("gimCorda");
        QTest::addColumn<QString>("numCor");
        QTest::addColumn<QString>("total");
        // The worked example: four results, best three by all-around count, the uncounted 9.0 is
        // still counted as a result.
        QTest::newRow("mean of three") << 0 << "3" << false
                                       << QStringList{"10.100", " 9.800", "", " 9.000"}
                                       << QStringList{" 40.000", " 39.000", " 38.000", " 37.000"}
                                       << "06.633" << "3" << " 06.633";
        // The missing mark enters as 0, so (9 + 0 + 8) / 3 = 5.667, and it is also counted as a
        // result: numCor is 3 although only two marks exist.
        QTest::newRow("missing mark as zero") << 0 << "3" << true << QStringList{" 9.000", "", " 8.000"}
                                              << QStringList{" 30.000", " 29.000", " 28.000"}
                                              << "05.667" << "3" << " 05.667";
        // A sum may need three digits before the point: 4 x 25.000 = 100.000, which takes the
        // place of the leading zero in the mark and of the leading blank in the total.
        QTest::newRow("sum of four") << 2 << "4" << false << QStringList{"25.000", "25.000", "25.000", "25.000"}
                                     << QStringList{" 40.000", " 39.000", " 38.000", " 37.000"}
                                     << "100.000" << "4" << "100.000";
        // Without a single rope mark there is nothing to fill with zeros: mark and count stay
        // Null, and the total is a plain "0".
        QTest::newRow("all missing as zero") << 0 << "2" << true << QStringList{"", ""}
                                             << QStringList{" 10.000", " 09.000"} << "<null>" << "<null>" << "0";
        // The one counted result has no rope mark and the 7.000 lies in the other. The mark is
        // therefore "0" and not Null, and both results are counted in numCor.
        QTest::newRow("uncounted mark only") << 0 << "1" << true << QStringList{"", " 7.000"}
                                             << QStringList{" 10.000", " 09.000"} << "0" << "2" << "0";
    }
    void bestResultsAggregate()
    {
        QFETCH(int, opNotes);
        QFETCH(QString, txNum);
        QFETCH(bool, valor);
        QFETCH(QStringList, corda);
        QFETCH(QStringList, totals);
        QList<Fila> notes;
        // One Notes row per result, all of the same licence, numbered as competitions 1, 2, 3 and
        // so on.
        for (int i = 0; i < corda.size(); ++i) {
            Fila f{{QStringLiteral("cognoms"), QStringLiteral("Anna")}, {QStringLiteral("Licencia"), 7},
                   {QStringLiteral("Id_Compe"), i + 1}, {QStringLiteral("Total"), totals.at(i)}};
            // A missing mark is left out of the insert instead of being stored as an empty text.
            if (!corda.at(i).isEmpty())
                f.insert(QStringLiteral("Corda"), corda.at(i));
            notes << f;
        }
        const QString temp = consultaAmbNotes(notes);
        store::Database db = store::Database::open(temp);
        queries::EntradaMillors e;
        e.opcions.opNotes = opNotes;
        e.opcions.txNum = txNum;
        e.opcions.valor = valor;
        e.opcions.percent = false;
        const queries::ResultatMillors r = queries::SeleccionarMillorsNotesOPunts(db, e);
        QCOMPARE(r.files, 1);
        const QVariantList g = db.rows(QStringLiteral("SELECT Corda, NumCor, Total, NumCom, Dorsal FROM gim")).first();
        // QTEST compares with the column of that name in the current data row.
        QTEST(mostrar(g[0]), "gimCorda");
        QTEST(mostrar(g[1]), "numCor");
        QTEST(mostrar(g[2]), "total");
        // Counts the gymnast's results altogether, including those beyond txNum that were not
        // used.
        QCOMPARE(g[3].toInt(), corda.size());
        QVERIFY(!g[4].isNull());  // the table gives the row its key
    }

    // Four separate query files, each in its own block so that its handle is closed before the
    // next: flags per apparatus, splitting by club, the exclusion of gymnasts with too few
    // results, and a query without results.
    void bestResultsSelectionFlagsExclusionAndSplit()
    {
        // Three results; hoop best in results 1 and 3: per apparatus with N = 2.
        auto nota = [](qint64 lic, int id, const QString &club, const QString &corda, const QString &aro,
                       const QString &total) {
            return Fila{{QStringLiteral("cognoms"), QStringLiteral("G")}, {QStringLiteral("Licencia"), lic},
                        {QStringLiteral("Id_Compe"), id}, {QStringLiteral("Club"), club},
                        {QStringLiteral("Categoria"), QStringLiteral("A")}, {QStringLiteral("Corda"), corda},
                        {QStringLiteral("Aro"), aro}, {QStringLiteral("Total"), total}};
        };
        {
            const QString temp = consultaAmbNotes({nota(5, 1, "C", "10.000", " 9.000", " 30.000"),
                                                   nota(5, 2, "C", " 9.000", " 7.000", " 29.000"),
                                                   nota(5, 3, "C", " 8.000", " 8.000", " 28.000")});
            store::Database db = store::Database::open(temp);
            queries::EntradaMillors e;
            // Per apparatus, the best two are chosen anew on each: rope takes 10 and 9, mean 9.5,
            // and hoop takes 9 and 8, mean 8.5, which add up to 18.000. Each result counts on at
            // least one apparatus, and the total's flag is set on all three.
            e.opcions.opNotes = 1;
            e.opcions.txNum = QStringLiteral("2");
            e.opcions.percent = false;
            queries::SeleccionarMillorsNotesOPunts(db, e);
            QCOMPARE(db.rows(QStringLiteral("SELECT Id_Compe, SiNoNotaCor, SiNoNotaAro, SiNoNotaTotal FROM Notes ORDER BY Id_Compe")),
                     (QList<QVariantList>{{1, -1, -1, -1}, {2, -1, 0, -1}, {3, 0, -1, -1}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Corda, Aro, Total FROM gim")),
                     (QList<QVariantList>{{QStringLiteral("09.500"), QStringLiteral("08.500"), QStringLiteral(" 18.000")}}));
        }
        {
            // Too few results with the exclusion on: no row, flags untouched. A gymnast under two
            // clubs is split into two rows with new licences, and her Notes rows follow them.
            const QString temp = consultaAmbNotes({nota(12345, 1, "B", "10.000", "", " 10.000"),
                                                   nota(12345, 2, "A", " 9.000", "", " 09.000"),
                                                   nota(12345678, 1, "A", " 8.000", "", " 08.000"),
                                                   nota(9, 1, "A", " 8.000", "", " 08.000")});
            store::Database db = store::Database::open(temp);
            {
                // Written through a second handle on the same file, closed again by the block
                // before the selection begins. The row gives licence 9 a second, weaker result.
                store::Database g = store::Database::open(temp);
                g.execute(QStringLiteral("INSERT INTO Notes (Licencia, Id_Compe, Club, Categoria, Total) VALUES (9, 2, 'A', 'A', ' 01.000')"));
            }
            queries::EntradaMillors e;
            e.opcions.opNotes = 0;
            e.opcions.txNum = QStringLiteral("1");
            // The split gives group k the licence k x 100000000 + the old one, taking the clubs in
            // order: 12345 becomes 100012345 for club A and 200012345 for club B, although B's
            // result was inserted first. Licences 9 and 12345678 have a single club and keep their
            // number.
            e.opcions.duplicar = true;
            e.opcions.exclou = true;
            e.opcions.percent = false;
            queries::SeleccionarMillorsNotesOPunts(db, e);
            QCOMPARE(db.rows(QStringLiteral("SELECT Licencia, Club FROM gim ORDER BY Licencia")),
                     (QList<QVariantList>{{9, QStringLiteral("A")},
                                          {12345678, QStringLiteral("A")},
                                          {100012345LL, QStringLiteral("A")},
                                          {200012345LL, QStringLiteral("B")}}));
            // The rows in Notes are renumbered together with those in gim, so the two tables can
            // still be joined by licence.
            QCOMPARE(db.rows(QStringLiteral("SELECT Licencia FROM Notes WHERE Id_Compe = 1 AND Club = 'B'")),
                     (QList<QVariantList>{{200012345LL}}));
            // Licence 9 has two results in one group: the weaker one does not count.
            QCOMPARE(db.scalar(QStringLiteral("SELECT SiNoNotaTotal FROM Notes WHERE Licencia = 9 AND Id_Compe = 2")).toInt(), 0);
        }
        {
            // With three results asked and the exclusion on, the gymnast with two gets no row.
            const QString temp = consultaAmbNotes({nota(3, 1, "A", "10.000", "", " 10.000"),
                                                   nota(3, 2, "A", " 9.000", "", " 09.000")});
            store::Database db = store::Database::open(temp);
            queries::EntradaMillors e;
            e.opcions.txNum = QStringLiteral("3");
            e.opcions.exclou = true;
            e.opcions.percent = false;
            const queries::ResultatMillors r = queries::SeleccionarMillorsNotesOPunts(db, e);
            QCOMPARE(r.files, 0);
            // No gymnast qualified, yet the query does hold results. buida is kept for the case
            // below, where Notes has no rows, so a caller can tell the two apart.
            QVERIFY(!r.buida);
        }
        {
            const QString temp = consultaAmbNotes({});
            store::Database db = store::Database::open(temp);
            QVERIFY(queries::SeleccionarMillorsNotesOPunts(db, queries::EntradaMillors()).buida);
        }
    }

    // When a gymnast is split by club, each part must be worked out from its own results. Marks,
    // points and D are checked together, because each of them is chosen separately.
    void bestResultsSplitGroupsKeepToTheirOwnRows()
    {
        {
            store::Database g = store::Database::open(general());
            g.execute(QStringLiteral("DELETE FROM Categoria WHERE Categoria = 'RefS'"));
            g.execute(QStringLiteral("INSERT INTO Categoria (Categoria, DCorda, Grup, Rit) VALUES ('RefS', '10', false, true)"));
        }
        // One gymnast under two clubs: club A's result is the weaker on rope, in points and in D.
        auto nota = [](int id, const QString &club, const QString &corda, int punts, const QString &d, const QString &per) {
            // Club B has the higher rope mark and points and club A the higher D, 8.0 against 6.0,
            // so a value taken from the wrong group would show whichever way it leaked.
            return Fila{{QStringLiteral("cognoms"), QStringLiteral("G")}, {QStringLiteral("Licencia"), 5},
                        {QStringLiteral("Id_Compe"), id}, {QStringLiteral("Club"), club},
                        {QStringLiteral("Categoria"), QStringLiteral("RefS")}, {QStringLiteral("Corda"), corda},
                        {QStringLiteral("Total"), QStringLiteral(" ") + corda}, {QStringLiteral("PuntCor"), punts},
                        {QStringLiteral("PuntTot"), punts}, {QStringLiteral("DCorda"), d}, {QStringLiteral("PerCorda"), per}};
        };
        // The local name hides the method, hence the this. The entries below hold a pointer to
        // this object, so it has to outlive every selection in the loop.
        store::Database general = store::Database::openReadOnly(this->general());
        // Points per apparatus or all-around points, each with one or two counted results.
        for (const auto &[puntsApa, n] : {std::pair{true, QStringLiteral("1")}, std::pair{true, QStringLiteral("2")},
                                          std::pair{false, QStringLiteral("1")}, std::pair{false, QStringLiteral("2")}}) {
            const QString temp = consultaAmbNotes({nota(1, QStringLiteral("A"), QStringLiteral("09.000"), 5, QStringLiteral("8.0"), QStringLiteral("80")),
                                                   nota(2, QStringLiteral("B"), QStringLiteral("10.000"), 9, QStringLiteral("6.0"), QStringLiteral("60"))});
            store::Database db = store::Database::open(temp);
            queries::EntradaMillors e;
            e.modePunts = true;
            e.opcions.opNotes = 1;  // per apparatus
            // With two results asked for, each club still has just one, and its mean stays that
            // mark: 9.000 is not halved to 4.500.
            e.opcions.txNum = n;
            e.opcions.duplicar = true;
            e.opcions.percent = true;
            e.opcions.perMillor = false;
            e.opcions.puntsApa = puntsApa;
            e.general = &general;
            queries::SeleccionarMillorsNotesOPunts(db, e);
            // Each club's row holds its own rope mark, points and D, whatever N.
            const QVariant corA = puntsApa ? QVariant(5) : QVariant(), corB = puntsApa ? QVariant(9) : QVariant();
            QCOMPARE(db.rows(QStringLiteral("SELECT Licencia, Club, Corda, PuntCor, PuntTot, DCorda, PerCorda FROM gim ORDER BY Licencia")),
                     (QList<QVariantList>{{100000005LL, QStringLiteral("A"), QStringLiteral("09.000"), corA, 5, QStringLiteral("8.0"), QStringLiteral("80")},
                                          {200000005LL, QStringLiteral("B"), QStringLiteral("10.000"), corB, 9, QStringLiteral("6.0"), QStringLiteral("60")}}));
            // Club A's result counts for club A.
            QCOMPARE(db.rows(QStringLiteral("SELECT SiNoNotaCor, SiNoPuntsCor, SiNoPuntsTotal FROM Notes ORDER BY Id_Compe")),
                     (QList<QVariantList>{{-1, -1, -1}, {-1, -1, -1}}));
        }
    }

    // Results 2 and 3 tie on 10 points and differ in their all-around, while the most rope points,
    // 5, belong to result 1. Each wrong way of choosing therefore gives a different answer.
    void bestResultsPoints()
    {
        auto nota = [](int id, int punts, const QString &total, int pCor) {
            return Fila{{QStringLiteral("Licencia"), 4}, {QStringLiteral("Id_Compe"), id},
                        {QStringLiteral("PuntTot"), punts}, {QStringLiteral("Total"), total},
                        {QStringLiteral("PuntCor"), pCor}};
        };
        for (bool perAparell : {false, true}) {
            const QString temp = consultaAmbNotes({nota(1, 8, " 30.000", 5), nota(2, 10, " 20.000", 3),
                                                   nota(3, 10, " 25.000", 1)});
            store::Database db = store::Database::open(temp);
            queries::EntradaMillors e;
            e.modePunts = true;
            e.opcions.txNum = QStringLiteral("1");
            e.opcions.puntsApa = perAparell;
            e.opcions.percent = false;
            queries::SeleccionarMillorsNotesOPunts(db, e);
            // The highest PuntTot counts, ties to the higher all-around: result 3.
            QCOMPARE(db.rows(QStringLiteral("SELECT Id_Compe FROM Notes WHERE SiNoPuntsTotal = true")),
                     (QList<QVariantList>{{3}}));
            const QVariantList g = db.rows(QStringLiteral("SELECT PuntCor, PuntAro, PuntTot FROM gim")).first();
            // Per apparatus, PuntTot is made up from the counted result's apparatus points, here
            // the 1 on rope, and not from its stored 10. Otherwise the stored points come through
            // and the apparatus columns stay Null.
            if (perAparell) {
                QCOMPARE(g[0].toDouble(), 1.0);  // the rope points of the counted result
                QVERIFY(g[1].isNull());
                QCOMPARE(g[2].toDouble(), 1.0);
            } else {
                QVERIFY(g[0].isNull());
                QCOMPARE(g[2].toDouble(), 10.0);
            }
        }
    }

    // D marks have a selection of their own, and the percentage is either worked out again from
    // the mean or taken from the best result, depending on perMillor.
    void bestResultsDifficultyMarks()
    {
        {
            store::Database g = store::Database::open(general());
            g.execute(QStringLiteral("DELETE FROM Categoria WHERE Categoria = 'RefX'"));
            g.execute(QStringLiteral("INSERT INTO Categoria (Categoria, DCorda, DMasses, Grup, Rit) VALUES ('RefX', '10', '0', false, true)"));
        }
        QList<Fila> notes;
        // As text "10.5" sorts before "7.9", so this list shows whether the D marks are compared
        // by value.
        const QStringList d = {"8.4", "8.1", "7.9", "10.5"};
        const QStringList per = {"84", "81", "79", "105"};
        for (int i = 0; i < d.size(); ++i)
            notes << Fila{{QStringLiteral("Licencia"), 8}, {QStringLiteral("Id_Compe"), i + 1},
                          {QStringLiteral("Categoria"), QStringLiteral("RefX")}, {QStringLiteral("Total"), " 10.000"},
                          {QStringLiteral("DCorda"), d.at(i)}, {QStringLiteral("PerCorda"), per.at(i)},
                          {QStringLiteral("DMasses"), QStringLiteral("5.0")},
                          {QStringLiteral("DTotal"), QString::number(common::markValue(d.at(i)) + 5, 'f', 1)},
                          {QStringLiteral("PerTotal"), QStringLiteral("90")}};
        store::Database general = store::Database::openReadOnly(this->general());
        // The best results with D percentages over the given rows, in a query file left open.
        auto ambPercentatges = [&](const QList<Fila> &files, const QString &txNum, bool millor) {
            store::Database db = store::Database::open(consultaAmbNotes(files));
            queries::EntradaMillors e;
            e.opcions.txNum = txNum;
            e.opcions.percent = true;
            e.opcions.perMillor = millor;
            e.general = &general;
            queries::SeleccionarMillorsNotesOPunts(db, e);
            return db;
        };
        for (bool millor : {false, true}) {
            // Three of the four results count: the D totals 15.5, 13.4 and 13.1 have the mean
            // 14.0, and the lowest, 12.9, is left out.
            store::Database db = ambPercentatges(notes, QStringLiteral("3"), millor);
            const QVariantList g = db.rows(QStringLiteral("SELECT DCorda, PerCorda, DMasses, PerMasses, DTotal, PerTotal FROM gim")).first();
            QStringList got;
            for (const QVariant &v : g)
                got << mostrar(v);
            // The best D marks are compared as numbers: 10.5 is the best. Mean of 10.5, 8.4 and
            // 8.1 is 9.0 -> 90% of 10; a reference of 0 gives 0%; the total is 14.0, and the
            // clubs D of the third best total, which has no percentage, is taken off it: 9.0 over
            // the reference total 10 (rope 10 + clubs 0) is 90%. With the best D alone the
            // percentages are the result's own (none stored for clubs).
            if (millor)
                QCOMPARE(got, (QStringList{"10.5", "105", "5.0", "", "15.5", "105"}));
            else
                QCOMPARE(got, (QStringList{"9.0", "90", "5.0", "0", "14.0", "90"}));
        }
        {
            // A gymnast without a category, after one of RefX: no reference, so no percentage of
            // her own mean (0) instead of one against RefX.
            Fila primera = notes.first();
            // Licence 1 makes the gymnast of RefX come before licence 2, so a reference remembered
            // from the previous gymnast would be applied to the one without a category.
            primera.insert(QStringLiteral("Licencia"), 1);
            QList<Fila> sense{primera};
            // Their mean is 7.0, which against the 10 of RefX would give 70 instead of the
            // expected 0.
            for (const QString &dc : {QStringLiteral("8.0"), QStringLiteral("6.0")})
                sense << Fila{{QStringLiteral("Licencia"), 2}, {QStringLiteral("Total"), " 10.000"},
                              {QStringLiteral("DCorda"), dc}, {QStringLiteral("PerCorda"), QStringLiteral("")}};
            store::Database db = ambPercentatges(sense, QStringLiteral("2"), false);
            QCOMPARE(db.rows(QStringLiteral("SELECT DCorda, PerCorda FROM gim WHERE Licencia = 2")),
                     (QList<QVariantList>{{QStringLiteral("7.0"), QStringLiteral("0")}}));
        }
        // The decimal comma becomes a point, but just the first one: "1,2,3" gives "1.2,3". A text
        // without a comma is returned unchanged.
        QCOMPARE(queries::BuscarCadenaNotaD(QStringLiteral("8,45")), QStringLiteral("8.45"));
        QCOMPARE(queries::BuscarCadenaNotaD(QStringLiteral("1,2,3")), QStringLiteral("1.2,3"));
        QCOMPARE(queries::BuscarCadenaNotaD(QStringLiteral("8.5")), QStringLiteral("8.5"));
    }

    void markForms()
    {
        // Marks are held as whole thousandths, so 6633 is 6.633. They are written with at least
        // two digits before the point, and zero is the bare "0".
        QCOMPARE(queries::formaNota(6633), QStringLiteral("06.633"));
        QCOMPARE(queries::formaNota(123456), QStringLiteral("123.456"));
        QCOMPARE(queries::formaNota(0), QStringLiteral("0"));
        // A total is padded with a blank to three places before the point, so 45.250 and 123.400
        // have the same width; zero is again the bare "0".
        QCOMPARE(queries::formaTotal(45250), QStringLiteral(" 45.250"));
        QCOMPARE(queries::formaTotal(123400), QStringLiteral("123.400"));
        QCOMPARE(queries::formaTotal(0), QStringLiteral("0"));
        QCOMPARE(queries::normalitzarPercentatge(QStringLiteral("85")), QStringLiteral("85%"));
        // At most three digits are kept before the sign is added, and an empty text counts as 0.
        QCOMPARE(queries::normalitzarPercentatge(QStringLiteral("1234")), QStringLiteral("123%"));
        QCOMPARE(queries::normalitzarPercentatge(QString()), QStringLiteral("0%"));
    }

    // ---- Saving and reopening --------------------------------------------------------------------
    void saveChecksTargetAndStoresOptions()
    {
        const QString comp = nou();
        competicio(comp, QStringLiteral("C"), {});
        // These two names are refused as reserved names, a different answer from that for an
        // existing file of the wrong kind.
        QCOMPARE(queries::comprovarDesti(m_env->path(QStringLiteral("TEMP.mdb")), QString()).desti, queries::Desti::Reservat);
        QCOMPARE(queries::comprovarDesti(m_env->path(QStringLiteral("Gim~¬.MDB")), QString()).desti, queries::Desti::Reservat);
        QCOMPARE(queries::comprovarDesti(comp, QString()).desti, queries::Desti::Competicio);
        const QString brossa = nou();
        {
            QFile f(brossa);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all, just some text to fill the header of the file ........");
        }
        // An existing file that is not a database gets the same answer as a competition, so
        // whatever is there and is not a query is kept from being overwritten.
        QCOMPARE(queries::comprovarDesti(brossa, QString()).desti, queries::Desti::Competicio);
        const QString desti = m_env->path(QStringLiteral("Lliga.mdb"));
        QCOMPARE(queries::comprovarDesti(desti, QString()).desti, queries::Desti::Lliure);

        // No working file: error 53, and the target is not touched.
        QFile::copy(plantilla(), desti);
        // The lambda closes the file as soon as it is read, so no open handle stands in the way of
        // the save.
        const QByteArray abans = [&] { QFile f(desti); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        try {
            // nou() names a file that was never made, so the working file is missing. The target
            // already exists, which lets the test see whether it is touched.
            queries::desarConsulta(nou(), desti, QString(), queries::OpcionsConsulta(), QVariant());
            QFAIL("expected a missing-file error");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), 53);
        }
        QCOMPARE([&] { QFile f(desti); f.open(QIODevice::ReadOnly); return f.readAll(); }(), abans);
        QCOMPARE(queries::comprovarDesti(desti, QString()).desti, queries::Desti::Consulta);

        // One excluded row in competition 2 and none in competition 1, for the teExcloses flags
        // checked below.
        const QString temp = consultaAmbNotes({Fila{{QStringLiteral("Licencia"), 1}, {QStringLiteral("Id_Compe"), 2},
                                                    {QStringLiteral("Exclou"), true}}});
        {
            // The block closes the working file before the save, which takes the file away from
            // its place.
            store::Database t = store::Database::open(temp);
            t.execute(QStringLiteral("INSERT INTO Competicio (Competicio, Path, Id_Compe) VALUES ('A', '/a.mdb', 1), ('B', '/b.mdb', 2)"));
        }
        queries::OpcionsConsulta o;
        o.punts = false;
        o.puntsApa = false;
        o.txNum = QStringLiteral("2");
        o.opNotes = 3;
        o.exclou = true;
        o.equipsClub = false;
        o.desempat = true;
        o.perMin = QStringLiteral("85%");
        // An empty upper limit is saved as 99 and comes back as "99%", while the "85%" above is
        // stored as the number 85.
        o.perMax = QString();
        const queries::ResultatDesar r = queries::desarConsulta(temp, desti, QString(), o, QByteArray("logo"));
        // A save that succeeds uses up the working file.
        QVERIFY(!QFileInfo::exists(temp));
        // The title is made from the target's file name: Lliga.mdb gives LLIGA.
        QCOMPARE(r.titol, QStringLiteral("LLIGA"));
        QCOMPARE(r.competicions.size(), 2);
        QVERIFY(!r.competicions[0].teExcloses);
        QVERIFY(r.competicions[1].teExcloses);
        store::Database db = store::Database::openReadOnly(desti);
        QCOMPARE(db.rows(QStringLiteral("SELECT SiNoPunts, SiPuntsApa, TxNum, OpNotes, ChExclou, SiEquip, Desempat, PerMin, PerMax, Titol FROM Dades")).first(),
                 (QVariantList{0, 0, QStringLiteral("2"), 3, -1, 0, -1, 85.0, 99.0, QStringLiteral("LLIGA")}));
        // Reopened, the options come back as the dialog shows them.
        queries::OpcionsConsulta l;
        // Fills the options passed in and returns the query's other data.
        const queries::DadesConsulta d = queries::llegirDadesConsulta(db, l);
        QCOMPARE(d.titol, QStringLiteral("LLIGA"));
        QVERIFY(!l.punts);
        QVERIFY(!l.puntsApa);
        QCOMPARE(l.opNotes, 3);
        QCOMPARE(l.txNum, QStringLiteral("2"));
        QVERIFY(!l.equipsClub);
        QVERIFY(l.desempat);
        QCOMPARE(l.perMin, QStringLiteral("85%"));
        QCOMPARE(l.perMax, QStringLiteral("99%"));
    }

    // A save that fails at any step, the writing of the title and options included, leaves the
    // saved query that was there and the working file as they were.
    void saveFailureKeepsTheTarget_data()
    {
        // This supplies the column pas and a row for each step of a file replacement; it has to
        // run first, because the row added below needs the column to exist.
        testsupport::passosDesament();
        // -1 is no replacement step. It tells the test to make the writing of the options fail
        // instead.
        QTest::newRow("options") << -1;
    }

    void saveFailureKeepsTheTarget()
    {
        QFETCH(int, pas);
        const QString desti = m_env->path(QStringLiteral("Guardada.mdb"));
        // Each data row uses the same target name, since the fault is set for that name, so the
        // file of the row before is removed.
        QFile::remove(desti);
        QVERIFY(QFile::copy(plantilla(), desti));
        QFile::setPermissions(desti, QFile::permissions(desti) | QFileDevice::WriteOwner);
        // The old title makes the existing query differ from the template, so that a replaced
        // target could not pass for the old one.
        store::Database::open(desti).execute(QStringLiteral("UPDATE Dades SET Titol = 'VELLA'"));
        const QByteArray abans = testsupport::contingut(desti);
        const QString temp = consultaAmbNotes({});
        // Optional because one row needs no fault; declared out here so that the fault stays set
        // until the test ends.
        std::optional<testsupport::FallidaDesament> fallida;
        if (pas < 0) {
            store::Database t = store::Database::open(temp);
            // Without the table Dades there is nowhere to write the title and options, so the save
            // fails before any replacement could be complete.
            t.execute(QStringLiteral("DROP TABLE Dades"));
        } else {
            fallida.emplace(common::ReplaceStep(pas), QStringLiteral("Guardada.mdb"));
        }
        // Read after the table was dropped, so that the comparison is with the working file
        // exactly as the save receives it.
        const QByteArray treball = testsupport::contingut(temp);
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 queries::desarConsulta(temp, desti, QString(), queries::OpcionsConsulta(), QVariant()));
        QCOMPARE(testsupport::contingut(desti), abans);
        QCOMPARE(testsupport::contingut(temp), treball);
        // Beyond the two files being intact, the failed save may leave none of its temporary files
        // in the folder.
        QCOMPARE(testsupport::restesDesament(m_env->root()), QStringList());
    }

    // A query saved again over one that a killed run left with a journal (beside it, or beside
    // the working file of an earlier save) is whole and holds the new options. (The journal of a
    // file named like the working file of earlier versions is no concern of the save: SQLite plays
    // it into no file but that one, and it is not the program's to remove.)
    void resaveOverStaleJournals()
    {
        const QString desti = m_env->path(QStringLiteral("Refeta.mdb"));
        queries::desarConsulta(consultaAmbNotes({}), desti, QString(), queries::OpcionsConsulta(), QVariant());
        // The target now has a journal beside it, as after a writer that was killed.
        QVERIFY(testsupport::journalAbandonat(desti));
        const QString altra = consultaAmbNotes({});
        QVERIFY(testsupport::journalAbandonat(altra, desti + QStringLiteral(".part-journal")));
        const QString temp = consultaAmbNotes({Fila{{QStringLiteral("Licencia"), 7}, {QStringLiteral("Id_Compe"), 1}}});
        // This journal comes from another query file, so its pages do not belong to the working
        // file it now lies beside.
        QVERIFY(testsupport::journalAbandonat(consultaAmbNotes({}), temp + QStringLiteral("-journal")));
        queries::OpcionsConsulta o;
        o.txNum = QStringLiteral("4");
        queries::desarConsulta(temp, desti, QString(), o, QVariant());
        QVERIFY(!QFileInfo::exists(temp + QStringLiteral("-journal")));
        store::Database db = store::Database::openReadOnly(desti);
        QCOMPARE(db.integrityProblems(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT TxNum FROM Dades")).toString(), QStringLiteral("4"));
        // The single row is the one of licence 7 from the new working file; the queries saved or
        // abandoned before it had none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(), 1);
        QVERIFY(!db.hasTable(QStringLiteral("Abandonada")));
        // Removing succeeds only if the file is still there, so this line is also the check that
        // the save left that journal alone.
        QVERIFY(QFile::remove(desti + QStringLiteral(".part-journal")));
    }

    // A query saved over one a killed writer left with its journal, by a run killed right after
    // the swap: the journal was put back into the old file first, so the saved query opens whole
    // with the new options and rows.
    void resaveKilledRightAfterTheSwap()
    {
        const QString desti = m_env->path(QStringLiteral("Matada.mdb"));
        queries::desarConsulta(consultaAmbNotes({}), desti, QString(), queries::OpcionsConsulta(), QVariant());
        QVERIFY(testsupport::journalAbandonat(desti));
        const QString temp = consultaAmbNotes({Fila{{QStringLiteral("Licencia"), 7}, {QStringLiteral("Id_Compe"), 1}}});
        // The child receives both paths in the variable, in the order desarConsultaIMorir reads
        // them. The kill has to have happened, or the rest would check an ordinary save.
        QVERIFY(testsupport::fillMatat(VariableConsultaMorta, temp + QLatin1Char('|') + desti));
        store::Database db = store::Database::open(desti);
        QCOMPARE(db.integrityProblems(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT TxNum FROM Dades")).toString(), QStringLiteral("4"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(), 1);
        QVERIFY(!db.hasTable(QStringLiteral("Abandonada")));
        // The next save of it sweeps the working folder the killed one left.
        { const common::FileReplacement seguent(desti); }
        // The replacement made above and dropped at once without being carried out was enough to
        // clear the folder.
        QCOMPARE(testsupport::restesDesament(m_env->root()), QStringList());
    }

    // ---- Points criteria ---------------------------------------------------------------------------
    // A criterion made while another process makes one of the same name (before each statement of
    // the making, or right after it where the making holds the file): one criterion, said to be a
    // duplicate when the other came first, never a failure.
    void pointsCriterionMadeOnceWhileAnotherMakesIt()
    {
        // What the other process does at each point: it makes the very same criterion with the
        // same three places.
        const auto fer = [](store::Database &altre) { queries::crearCriteri(altre, QStringLiteral("Lliga"), 3); };
        // The callback runs once for each point at which the other can come in between, and also
        // in a pass that counts those points. The number returned is how many there were.
        const int entremig = testsupport::aCadaPunt(fer, [&](testsupport::Punt &punt, int punts) {
            // Each point starts from a new copy of General.mdb, because a criterion made at an
            // earlier point would turn both attempts into duplicates.
            const QString g = nou();
            QVERIFY(QFile::copy(general(), g));
            QFile::setPermissions(g, QFile::permissions(g) | QFileDevice::WriteOwner);
            store::Database db = store::Database::open(g);
            store::Database altre = store::Database::open(g);
            const QString error = punt.executar(db, altre, [&] { queries::crearCriteri(db, QStringLiteral("Lliga"), 3); });
            // In the counting pass there is nothing to check yet. Like the return inside QVERIFY,
            // this leaves the callback and not the test.
            if (punt.comptant())
                return;
            QVERIFY2(error.isEmpty(), qPrintable(punt.on(punts) + QStringLiteral(": ") + error));
            // A criterion has one row per place, so three rows mean it was made once; six would
            // mean that both attempts had written theirs.
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from Puntuacio where Nom = 'Lliga'")).toInt() == 3, qPrintable(punt.on(punts)));
        });
        // Without any point the callback would have checked nothing and the test would pass for no
        // reason.
        QVERIFY(entremig > 0);
    }
    void pointsCriteria()
    {
        // Works on its own copy, so the criteria it makes and deletes do not show up in
        // General.mdb for the other tests.
        const QString g = nou();
        QVERIFY(QFile::copy(general(), g));
        QFile::setPermissions(g, QFile::permissions(g) | QFileDevice::WriteOwner);
        store::Database db = store::Database::open(g);
        // The reserved name is recognised with or without its brackets and in any case.
        QCOMPARE(queries::crearCriteri(db, QStringLiteral("torvel"), 3), queries::ResultatNouCriteri::NomReservat);
        QCOMPARE(queries::crearCriteri(db, QStringLiteral("(TORVEL)"), 3), queries::ResultatNouCriteri::NomReservat);
        QCOMPARE(queries::crearCriteri(db, QStringLiteral("Lliga´s"), 3), queries::ResultatNouCriteri::Creat);
        // Names that differ only in case are the same criterion, and the different number of
        // places does not change the one that exists.
        QCOMPARE(queries::crearCriteri(db, QStringLiteral("LLIGA´S"), 2), queries::ResultatNouCriteri::Duplicat);
        // A criterion of no places would have no rows to exist in, so nothing is made; the list of
        // names that follows does not contain it.
        QCOMPARE(queries::crearCriteri(db, QStringLiteral("Buit"), 0), queries::ResultatNouCriteri::Res);
        QCOMPARE(queries::nomsCriteris(db), (QStringList{"(Torvel)", "Lliga´s"}));
        const QVector<queries::PuntsLloc> llocs = queries::llocsCriteri(db, QStringLiteral("Lliga´s"));
        QCOMPARE(llocs.size(), 3);
        // A new criterion has its places but no points yet: they are Null until they are set.
        QVERIFY(llocs[2].punts.isNull());
        queries::posarPunts(db, QStringLiteral("Lliga´s"), 1, 15);
        QCOMPARE(queries::llegirCriteri(db, QStringLiteral("Lliga´s")).puntsDe(1).value_or(-1), 15.0);
        // Place 4 lies beyond the three of the criterion, and the answer is no value at all
        // instead of 0.
        QVERIFY(!queries::llegirCriteri(db, QStringLiteral("Lliga´s")).puntsDe(4));
        // Neither changing the points of the built-in criterion nor deleting it has any effect:
        // its first place is still worth 10 afterwards.
        queries::posarPunts(db, QStringLiteral("(Torvel)"), 1, 99);
        queries::esborrarCriteri(db, QStringLiteral("(Torvel)"));
        QCOMPARE(queries::llegirCriteri(db, QStringLiteral("(Torvel)")).puntsDe(1).value_or(-1), 10.0);
        queries::esborrarCriteri(db, QStringLiteral("Lliga´s"));
        QCOMPARE(queries::nomsCriteris(db), QStringList{"(Torvel)"});
    }

    // ---- Identity control --------------------------------------------------------------------------
    void identityControlCodesAndScan()
    {
        auto n = [](const QString &nom, const QVariant &lic, int id, const QString &cat) {
            return Fila{{QStringLiteral("cognoms"), nom}, {QStringLiteral("Licencia"), lic},
                        {QStringLiteral("Id_Compe"), id}, {QStringLiteral("Categoria"), cat}};
        };
        // Three rows lack a code, and one of them has 0 instead of Null; both count as none.
        const QString temp = consultaAmbNotes({n("Zoe", 500, 1, "A"), n("Maria", QVariant(), 1, "A"),
                                               n("Maria", 0, 2, "A"), n("Laia", QVariant(), 1, "A")});
        store::Database db = store::Database::open(temp);
        QCOMPARE(queries::assignarCodisProvisionals(db), 3);
        // The highest code is 500 and the new ones are given by name, Laia 511 and Maria 512.
        // Maria's two rows share one code because the name is the same.
        QCOMPARE(db.rows(QStringLiteral("SELECT cognoms, Licencia FROM Notes WHERE Licencia > 500 ORDER BY Licencia, Id_Compe")),
                 (QList<QVariantList>{{QStringLiteral("Laia"), 511}, {QStringLiteral("Maria"), 512}, {QStringLiteral("Maria"), 512}}));
        QCOMPARE(queries::filesSenseCodi(db), 0);

        // One code with two categories: shown on the category; after the correction the scan
        // resumes there, and the same code under another name is shown on the name.
        const QString t2 = consultaAmbNotes({n("Anna", 7, 1, "A"), n("Anna", 7, 2, "B"), n("Anna", 7, 3, "A")});
        store::Database d2 = store::Database::open(t2);
        // A copy of the rows at this moment: after each correction they have to be read again, or
        // the scan would still see the old values.
        QVector<queries::FilaControl> files = queries::llegirFilesControl(d2);
        // Keeps the place of the scan between calls, so that it goes on from the row just
        // corrected instead of starting over.
        queries::EstatControl estat;
        queries::PasControl p = queries::BuscarErrors(files, estat);
        QCOMPARE(int(p.tipus), int(queries::PasControl::Diferencia));
        // Rows are counted from 0, so this is the second one, whose category B differs from the A
        // before it.
        QCOMPARE(p.fila, 1);
        QCOMPARE(p.columna, 5);
        QCOMPARE(queries::escriureCella(d2, files[1], 5, QStringLiteral("A")), 0);
        files = queries::llegirFilesControl(d2);
        p = queries::BuscarErrors(files, estat);
        QCOMPARE(int(p.tipus), int(queries::PasControl::Complet));
        // A scan that got to the end sets its place back to the first row.
        QCOMPARE(estat.fila, 0);

        // A code met before under another name; one name with two codes.
        const QString t3 = consultaAmbNotes({n("Anna", 7, 1, "A"), n("Berta", 5, 1, "A"), n("Carla", 7, 1, "A"),
                                             n("Carla", 9, 2, "A")});
        store::Database d3 = store::Database::open(t3);
        files = queries::llegirFilesControl(d3);
        // The state still belongs to the file scanned before, so it is cleared for this one.
        estat.reiniciar();
        p = queries::BuscarErrors(files, estat);
        QCOMPARE(int(p.tipus), int(queries::PasControl::CodiDeDosNoms));
        // Carla in row 2 has the code 7 that Anna had in row 0. The rows are not neighbours, so
        // the scan has to remember the codes it has met.
        QCOMPARE(p.fila, 2);
        QCOMPARE(p.columna, 3);
        QCOMPARE(p.nomsConflicte, QStringList{QStringLiteral("Anna")});
        // With code 8 the clash with Anna is gone, but the next row has Carla with code 9, so the
        // same name now has two codes.
        QCOMPARE(queries::escriureCella(d3, files[2], 3, 8), 0);
        files = queries::llegirFilesControl(d3);
        p = queries::BuscarErrors(files, estat);
        QCOMPARE(int(p.tipus), int(queries::PasControl::NomAmbDosCodis));
        QCOMPARE(p.fila, 3);

        // Write-back into the source competition.
        const QString c = nou();
        competicio(c, QStringLiteral("C"), {gimnasta(QStringLiteral("Anna"), 7, "A", "Club", {}, " 09.000"),
                                            gimnasta(QStringLiteral("Berta"), 8, "A", "Club", {}, " 08.000")});
        // The values are indexed from 0 and the column numbers passed to the calls are two higher:
        // valors[0] is column 2, the name, valors[1] column 3, the code, valors[3] column 5, the
        // category, and valors[4] column 6, the club.
        queries::FilaControl anna;
        anna.valors[0] = QStringLiteral("anna");  // the source's collation: the same name
        anna.valors[1] = 7;
        anna.valors[3] = QStringLiteral("A");
        anna.valors[4] = QStringLiteral("Club");
        // Code 8 is Berta's in that competition, so it cannot be given to Anna.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 3, anna, 8, true), queries::Correccio::CodiExisteix);
        // With the last argument false a correction of column 6 goes to Institucio; the final
        // query shows that Club kept its value.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 6, anna, QStringLiteral("Inst"), false), queries::Correccio::Feta);
        // The path has no file, so there is nothing to correct and that is not an error.
        QCOMPARE(queries::GravarBaseDades(nou(), QString(), 6, anna, QStringLiteral("X"), true), queries::Correccio::Res);
        // Her code held by someone else there (another name, category, date or federation): nobody
        // is written.
        queries::FilaControl altra = anna;
        // The row now says category B while the competition has code 7 in category A, so the code
        // alone is not taken as proof that it is the same gymnast.
        altra.valors[3] = QStringLiteral("B");
        QCOMPARE(queries::GravarBaseDades(c, QString(), 5, altra, QStringLiteral("C"), true), queries::Correccio::Perduda);
        store::Database s = store::Database::openReadOnly(c);
        QCOMPARE(s.rows(QStringLiteral("SELECT Club, Institucio, Categoria FROM gim WHERE Licencia = 7")),
                 (QList<QVariantList>{{QStringLiteral("Club"), QStringLiteral("Inst"), QStringLiteral("A")}}));
    }

    // A gymnast without a code in her competition (a provisional one in the copy) is written
    // nothing there, after the new code's check; one whose code nobody holds there and whom no row
    // without a code matches is gone.
    void writeBackOfAProvisionalCode()
    {
        const QString c = nou();
        Fila sense = gimnasta(QStringLiteral("Clara"), 0, "A", "Club", {}, " 07.000");
        // Replaces the 0 from gimnasta with Null: Clara has no code at all in her own competition.
        sense.insert(QStringLiteral("Licencia"), QVariant());
        competicio(c, QStringLiteral("C"), {gimnasta(QStringLiteral("Anna"), 7, "A", "Club", {}, " 09.000"),
                                            gimnasta(QStringLiteral("Dora"), 9, "A", "Club", {}, " 06.000"), sense});
        const auto fila = [](const char *nom, qint64 codi) {
            queries::FilaControl f;
            f.valors[0] = QString::fromLatin1(nom);
            f.valors[1] = codi;
            f.valors[3] = QStringLiteral("A");
            f.valors[4] = QStringLiteral("Club");
            return f;
        };
        // Opens the file anew each time, so it shows what is really stored. Ordering by rowid
        // keeps the rows in place even if a name were changed.
        const auto gim = [&c] {
            return store::Database::openReadOnly(c).rows(QStringLiteral("SELECT Cognoms, Licencia, Categoria FROM gim ORDER BY rowid"));
        };
        const QList<QVariantList> abans = gim();
        // Code 19 exists only in the query. The competition has a Clara without a code, which
        // explains the row, so the answer is that nothing was done and not that she is lost.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 2, fila("Clara", 19), QStringLiteral("Clara Puig"), true),
                 queries::Correccio::Res);
        // A new code is checked against the competition even for a gymnast without one there: 9 is
        // Dora's.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 3, fila("Clara", 19), 9, true), queries::Correccio::CodiExisteix);
        // Nobody there holds 19 and no row without a code is called Eva, so there is no one the
        // correction could refer to.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 2, fila("Eva", 19), QStringLiteral("Eva Puig"), true),
                 queries::Correccio::Perduda);
        QCOMPARE(gim(), abans);
        // Counterpart to the refusals above: Anna's code 7 is a real one in the competition, and
        // the same kind of correction is written.
        QCOMPARE(queries::GravarBaseDades(c, QString(), 2, fila("Anna", 7), QStringLiteral("Anna Puig"), true),
                 queries::Correccio::Feta);
        store::Database s = store::Database::openReadOnly(c);
        QCOMPARE(s.rows(QStringLiteral("SELECT Cognoms FROM gim WHERE Licencia = 7")),
                 (QList<QVariantList>{{QStringLiteral("Anna Puig")}}));
    }
};

// The second macro ties the child's name to its variable and to the function that saves and dies.
// The generated moc file is included last because the class with Q_OBJECT is declared in this
// source file and not in a header.
TORVEL_TEST_CLASS(TstQueriesEngine)
TORVEL_TEST_CHILD(desamentConsultaMort, VariableConsultaMorta, desarConsultaIMorir)
#include "tst_queries_engine.moc"
