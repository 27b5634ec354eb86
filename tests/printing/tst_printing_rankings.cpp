// The ranking and results reports over the recording surface: positions, Top N, differentials
// and the qualification marks of the all-around ranking; one list per apparatus; team blocks with
// their places, member rows and reserved rows; judges' marks; the results of a query file with
// its licences and percentage styles. The value rules of every report are checked as tables.
#include <QFile>
#include <QtTest>

#include "common/paths.h"
#include "printing/classificacions.h"
#include "printing/job.h"
#include "printing/kinds.h"
#include "printing/output.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "printtest.h"

using namespace printing;
using store::Database;

namespace {

// Matches a text operation by its exact content and returns the first in page order, so a text
// printed twice yields its earliest place. The pointer leads into the surface's own pages and
// stays good only while those live and stay unchanged. Null means not printed; most callers
// dereference at once, after the text list has been compared.
const RecordedOp *textOp(const RecordingSurface &s, const QString &text)
{
    for (const QList<RecordedOp> &page : s.pages)
        for (const RecordedOp &op : page)
            if (op.kind == RecordedOp::Text && op.text == text)
                return &op;
    return nullptr;
}

// A body element: its code, its place and whether it belongs to the grouped rows.
struct Cos {
    QString code;
    double li = 1;
    bool agrupat = false;
};

}  // namespace

// Each test builds its own small competition: gim() adds participants, format() writes a report
// format under Id 50, and print() runs the whole job with that format into a recording surface.
// The checks then compare the flat list of printed texts, in which an empty cell leaves no entry,
// so a missing value shows as a missing item and not as an empty string.
class TstPrintingRankings : public QObject, protected FitxersImpressio {
    Q_OBJECT

private slots:
    void byCategoryOverADamagedIndex_data();
    void byCategoryOverADamagedIndex();
    void exerciseColumnsWithABibSwapWhilePrinting();
    void initTestCase();
    void init();
    void cleanup();

    void valueRules_data();
    void valueRules();
    void differentials_data();
    void differentials();
    void individualPositions_data();
    void individualPositions();
    void individualReferenceAndMarks();
    void categoryWithoutApparatusRow();
    void categoryOverADamagedIndex_data();
    void categoryOverADamagedIndex();
    void perApparatus();
    void teams();
    void teamsOverADamagedIndex_data();
    void teamsOverADamagedIndex();
    void stockTeamFormatKeepsTeamsWhole();
    void stockApparatusTitlesApart();
    void judgesMarks();
    void queryResults();

private:
    void gim(const QVariantMap &columns);
    void format(int kind, const QList<Cos> &codes, int lines = 0);
    // charWidth 0: texts measured by their font size, as wide as print makes them.
    // o: the print dialog's per-job choices (categories).
    RecordingOutput print(int kind, const std::function<void(Dialeg &, EstatMotor &)> &more = {}, double charWidth = 1,
                          const OpcionsTreball &o = {});

    // Copied into the dialog by print(). Just queryResults() turns it on, and init() turns it off
    // again so that the choice does not reach the next test.
    bool m_consulta = false;
};

void TstPrintingRankings::initTestCase()
{
    crearCompeticio(1);
}

void TstPrintingRankings::init()
{
    // A failed QVERIFY returns from init() and Qt Test then skips the test function, so nothing
    // below or in the test works on files that did not open.
    QVERIFY(obrirFitxers());
    m_consulta = false;
    // Runs before every data row too. The tests reuse bibs from 10 upwards, so rows left by an
    // earlier one would join the next ranking.
    for (const char *t : {"gim", "Rot", "AparellsConjunts"})
        m_cdb->execute(QStringLiteral("Delete * from [%1]").arg(QLatin1String(t)));
}

void TstPrintingRankings::cleanup()
{
    tancarFitxers();
}

// Inserts one participant with just the columns given; those not named are left to the table. The
// map is walked once for names, placeholders and values, which keeps the three lists aligned:
// {Cognoms, Dorsal} becomes INSERT INTO gim ([Cognoms],[Dorsal]) VALUES (?,?). Names go into the
// SQL text, values are bound.
void TstPrintingRankings::gim(const QVariantMap &columns)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << QLatin1Char('[') + it.key() + QLatin1Char(']');
        marks << QStringLiteral("?");
        values << it.value();
    }
    m_cdb->execute(QStringLiteral("INSERT INTO gim (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
}

// Writes the format that print() selects by default: one header row with Id 50 and one body row
// for each code. It may be called once per test, before print(); the stock format tests skip it
// and choose Id 1.
void TstPrintingRankings::format(int kind, const QList<Cos> &codes, int lines)
{
    // The kind supplies the names of its header and body tables, so one helper serves every
    // report. The result is used unchecked: kind must be a number tipusPerNumero knows.
    const TipusInforme *k = tipusPerNumero(kind);
    m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                                  "TipusLletre, Temany, TotalLinies) VALUES (50, 'test', 'Vertical', '999999', 40, 0, "
                                  "'Arial', 10, ?)")
                       .arg(QLatin1String(k->format)),
                   {lines});
    // Elements stand 20 apart from left to right in list order: the first at column 10, the second
    // at 30, the third at 50. The expected text lists follow this order within a row.
    for (int i = 0; i < codes.size(); ++i)
        m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Tipus, NomCamp, LiniaInicial, ColumnaInicial, LiniaFinal, "
                                      "EsAgrupat) VALUES (50, 'x', ?, ?, ?, 20, ?)")
                           .arg(QLatin1String(k->cos)),
                       {codes.at(i).code, codes.at(i).li, 10 + 20 * i, codes.at(i).agrupat});
}

RecordingOutput TstPrintingRankings::print(int kind, const std::function<void(Dialeg &, EstatMotor &)> &more,
                                           double charWidth, const OpcionsTreball &o)
{
    Dialeg d;
    d.tab = 0;
    // Report kinds count from 1 and the dialog's option from 0: the team report, kind 3, is option
    // 2.
    d.opClas = kind - 1;
    d.SdFormat = 50;
    d.idioma = 1;
    d.consulta = m_consulta;
    RecordingOutput out;
    out.charWidth = charWidth;
    // With charWidth 1 the surface measures with fixed figures, so positions do not depend on the
    // fonts of the machine. A charWidth of 0 also gives up the fixed line height.
    out.lineHeight = charWidth > 0 ? 4 : 0;
    TreballImpressio job(*m_fdb, *m_cdb, d, out, o);
    // Runs after the job is built and before it prints. The tests rely on the job seeing changes
    // made to d at this point, and the job's state does not exist any earlier. A test may also
    // replace the defaults above, such as SdFormat.
    if (more)
        more(d, job.estat());
    job.BtImprimir_Click();
    return out;
}

// ---------------------------------------------------------------------------------------------

void TstPrintingRankings::valueRules_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    // The rules travel through the data table as plain integers and valueRules() casts them back.
    const int ind = int(Retall::Individual), apa = int(Retall::Aparells), eq = int(Retall::EquipsEquip),
              mem = int(Retall::EquipsMembre), jut = int(Retall::Jutgesses), cap = int(Retall::ConsultaCap),
              com = int(Retall::ConsultaCompeticio);
    QTest::newRow("all-around below 100") << ind << " 27.500" << "27.500";
    QTest::newRow("mark with a leading zero") << ind << "09.500" << "9.500";
    // The zero before the point stays: 0.500 must not become .500, though 09.500 in the row above
    // loses its zero.
    QTest::newRow("5 characters stay") << ind << "0.500" << "0.500";
    // The same stored value as in the first row, but under the apparatus rule the leading blank is
    // kept and just a leading zero goes.
    QTest::newRow("apparatus keeps the blank") << apa << " 27.500" << " 27.500";
    QTest::newRow("apparatus mark") << apa << "09.750" << "9.750";
    // Two changes at once: the leading zero goes and the stored comma becomes a point. The next
    // row shows that two leading zeros go as well, 005.100 giving 5.100.
    QTest::newRow("team value") << eq << "045,350" << "45.350";
    QTest::newRow("team value 005") << eq << "005.100" << "5.100";
    // For a member a value of 7 characters keeps its leading zero, unlike the team's own value two
    // rows above; the comma still becomes a point.
    QTest::newRow("member keeps 7") << mem << "045,350" << "045.350";
    QTest::newRow("judges' total") << jut << " 38.250" << "38.250";
    QTest::newRow("query head") << cap << "005.300" << "5.300";
    // At 8 characters the query head rule changes nothing, not even the comma.
    QTest::newRow("query head long keeps comma") << cap << "100,0000" << "100,0000";
    QTest::newRow("query competition") << com << "09.500" << "9.500";
    // The competition rule shortens the 6 characters of 09.500 but leaves 7 alone, where the head
    // rule turns 005.300 into 5.300.
    QTest::newRow("query competition keeps 7") << com << "045.300" << "045.300";
}

void TstPrintingRankings::valueRules()
{
    QFETCH(int, rule);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    QCOMPARE(retallarValor(Retall(rule), value), printed);
}

// The differential is the value minus the reference with its sign always shown: 26.300 against
// 27.500 gives -1.200. Equal values print a bare 0 with neither sign nor decimals.
void TstPrintingRankings::differentials_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("printed");
    QTest::newRow("below") << "27.500" << "26.300" << false << "-1.200";
    QTest::newRow("well below") << "27.500" << "15.250" << false << "-12.250";
    QTest::newRow("above a chosen reference") << "27.500" << "28.000" << false << "+0.500";
    // The blank in front is part of how totals are stored and must not make equal values differ.
    QTest::newRow("same with a blank") << "27.500" << " 27.500" << false << "0";
    // Points drop the fixed three decimals: 10 - 12 prints -2, and 14.5 - 12 prints +2.5.
    QTest::newRow("points") << "12" << "10" << true << "-2";
    QTest::newRow("points above") << "12" << "14.5" << true << "+2.5";
    QTest::newRow("hundred and more") << "120.000" << "10.000" << false << "-110.000";
}

// The last check does not depend on the data row. It passes true as the fourth argument to have
// commas read as decimal points: 44.100 - 45.350 = -1.250.
void TstPrintingRankings::differentials()
{
    QFETCH(QString, reference);
    QFETCH(QString, value);
    QFETCH(bool, points);
    QFETCH(QString, printed);
    QCOMPARE(diferencial(reference, value, points), printed);
    // Team values are stored with a comma.
    QCOMPARE(diferencial(QStringLiteral("045,350"), QStringLiteral("044,100"), false, true), QStringLiteral("-1.250"));
}

// Totals and ranks run in parallel, entry i belonging to the gymnast named G01 plus i. The
// expected list is flat: a position followed by the names that share it, since a tied gymnast
// after the first prints no position of her own.
void TstPrintingRankings::individualPositions_data()
{
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QStringList>("ranks");
    QTest::addColumn<bool>("tieBreaks");
    QTest::addColumn<int>("top");
    QTest::addColumn<QStringList>("printed");
    // Two share the first place, so the next position is 3 and not 2.
    QTest::newRow("tie") << QStringList{"27.500", "27.500", "26.000"} << QStringList{"1", "1", "3"} << false << 0
                         << QStringList{"1", "G01", "G02", "3", "G03"};
    QTest::newRow("three tied") << QStringList{"27.500", "27.500", "27.500", "26.000"} << QStringList{"1", "1", "1", "4"}
                                << false << 0 << QStringList{"1", "G01", "G02", "G03", "4", "G04"};
    // The same totals as in the tie row, but the stored ranks now decide and separate the first
    // two.
    QTest::newRow("tie-breaks") << QStringList{"27.500", "27.500", "26.000"} << QStringList{"1", "2", "3"} << true << 0
                                << QStringList{"1", "G01", "2", "G02", "3", "G03"};
    // With tie-breaks off the position comes from the total: the stored rank 2 of the second
    // gymnast must not show.
    QTest::newRow("tie-breaks off ignore ranks") << QStringList{"27.500", "27.500"} << QStringList{"1", "2"} << false
                                                 << 0 << QStringList{"1", "G01", "G02"};
    // Top 10 with the 10th and 11th sharing rank 10: 11 rows.
    QStringList totals, ranks, printed;
    // Twelve gymnasts, of whom the last must be cut off by the Top 10.
    for (int i = 1; i <= 12; ++i) {
        // Totals fall by one from 39.000. The eleventh gets one point back, 40 - 11 + 1 = 30,
        // which equals the tenth's 30.000; the twelfth has 28.000.
        totals << QStringLiteral("%1.000").arg(40 - i - (i == 11 ? -1 : 0), 2, 10, QLatin1Char('0'));
        ranks << QString::number(i == 11 ? 10 : i);
        if (i <= 11) {
            // The eleventh shares position 10, so just her name is expected.
            if (i != 11)
                printed << QString::number(i);
            printed << QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        }
    }
    QTest::newRow("top 10, tie at 10") << totals << ranks << false << 10 << printed;
    // The first seven rows lie before the tie, so each has its own position. A Top larger than the
    // list prints the whole list.
    QStringList seven = totals.mid(0, 7), sevenRanks = ranks.mid(0, 7), sevenPrinted;
    for (int i = 1; i <= 7; ++i)
        sevenPrinted << QString::number(i) << QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("top 10 of 7") << seven << sevenRanks << false << 10 << sevenPrinted;
}

void TstPrintingRankings::individualPositions()
{
    QFETCH(QStringList, totals);
    QFETCH(QStringList, ranks);
    QFETCH(bool, tieBreaks);
    QFETCH(int, top);
    QFETCH(QStringList, printed);
    // Names are padded to two digits, so alphabetical order and ranking order agree beyond G09.
    for (int i = 0; i < totals.size(); ++i)
        gim({{"Dorsal", 10 + i}, {"Cognoms", QStringLiteral("G%1").arg(i + 1, 2, 10, QLatin1Char('0'))},
             {"Total", totals.at(i)}, {"RanTot", ranks.at(i)}, {"Categoria", "Infantil"}});
    // One without a total is left out of the selection.
    gim({{"Dorsal", 99}, {"Cognoms", "Zoe"}, {"Categoria", "Infantil"}});
    format(1, {{"$Classificacio"}, {"Cognoms"}});
    // The lambda captures by reference, which holds because print() calls it before returning. A
    // top of 0 stands for the option being off.
    const RecordingOutput out = print(1, [&](Dialeg &d, EstatMotor &) {
        d.ranquing.desempat = tieBreaks;
        d.ranquing.ChTop = top > 0;
        d.ranquing.TxTop = QString::number(top);
    });
    QCOMPARE(allTexts(*out.documents.front()), printed);
}

// Covers on one line the parts that lean on different tables: totals and apparatus marks from gim,
// difficulty and penalty from Rot. Berta and Carla have no exercise row, so their difficulty and
// penalty cells stay empty.
void TstPrintingRankings::individualReferenceAndMarks()
{
    // QTot 2 prints R beside Anna's position and QTot 1 prints Q beside Berta's; Carla has no
    // value and gets no mark.
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Total", "28.000"}, {"RanTot", "1"}, {"Aro", "09.500"},
         {"RanAro", "2"}, {"QTot", 2}, {"Fed", "CAT"}});
    gim({{"Dorsal", 11}, {"Cognoms", "Berta"}, {"Total", "27.500"}, {"RanTot", "2"}, {"Aro", "10.000"},
         {"RanAro", "1"}, {"QTot", 1}});
    gim({{"Dorsal", 12}, {"Cognoms", "Carla"}, {"Total", " 26.300"}, {"RanTot", "3"}});
    // Anna's exercise on the hoop.
    m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, TOTALD, TOTALE, PANAL) VALUES (10, 2, '04.200', "
                                  "'05.600', '0.30')"));
    // The hoop is the second apparatus here, hence the codes starting with [2Apa. The third one
    // has no mark for anybody and adds no text. The execution total stored for Anna has no
    // element, so 5.600 must not appear.
    format(1, {{"$Classificacio"}, {"Cognoms"}, {"Total"}, {"$Diferencial"}, {"[2ApaT"}, {"[2ApaR"}, {"[2ApaD"},
               {"[2ApaP"}, {"[3ApaT"}});
    // The reference is Berta, chosen by name; qualification marks beside the position.
    const RecordingOutput out = print(1, [](Dialeg &d, EstatMotor &) {
        // The reference need not be the leader. Against Berta's 27.500 Anna gets 28.000 - 27.500 =
        // +0.500 and Carla 26.300 - 27.500 = -1.200.
        d.ranquing.CbDif = QStringLiteral("Berta");
        d.ranquing.ChQ = true;
        d.ranquing.qualificacio = true;
    });
    const RecordingSurface &s = *out.documents.front();
    QCOMPARE(allTexts(s), (QStringList{"1", "R", "Anna", "28.000", "+0.500", "9.500", "(2)", "4.200", "-0.30",
                                       "2", "Q", "Berta", "27.500", "0", "10.000", "(1)",
                                       "3", "Carla", "26.300", "-1.200"}));
    // The mark stands 3.5 mm left of the position's column.
    QCOMPARE(textOp(s, QStringLiteral("Q"))->x, textOp(s, QStringLiteral("2"))->x - 3.5);

    // A chosen reference missing from the list falls back to the first row.
    const RecordingOutput first = print(1, [](Dialeg &d, EstatMotor &) { d.ranquing.CbDif = QStringLiteral("Nobody"); });
    // Anna is now her own reference and shows 0. Qualification marks were not asked for in this
    // job, so no R stands between position and name.
    QCOMPARE(allTexts(*first.documents.front()).mid(0, 5),
             (QStringList{"1", "Anna", "28.000", "0", "9.500"}));
}

// A category whose apparatus row is missing prints the apparatus its gymnasts hold marks on, so
// that every mark the total counts is on the line.
void TstPrintingRankings::categoryWithoutApparatusRow()
{
    // The three marks add up to the total, 24.600 + 24.500 + 24.600 = 73.700; a column left out
    // would make the line contradict its own sum.
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Categoria", "Infantil"}, {"Aro", "24.600"}, {"Cinta", "24.500"},
         {"Mans", "24.600"}, {"Total", " 73.700"}, {"RanTot", "1"}});
    // Four apparatus columns for three marks: the fourth must stay empty and not repeat one or
    // show a zero.
    format(1, {{"Cognoms"}, {"[1ApaT"}, {"[2ApaT"}, {"[3ApaT"}, {"[4ApaT"}, {"Total"}});
    // The ranking of the category chosen in the main window.
    OpcionsTreball o;
    // ChCate stays off, so the category comes from this field and not from the dialog's list.
    o.darreraCategoria = QStringLiteral("Infantil");
    const RecordingOutput out = print(1, {}, 1, o);
    QCOMPARE(allTexts(*out.documents.front()), (QStringList{"Anna", "24.600", "24.500", "24.600", "73.700"}));
}

// The ranking of a category printed over a category index of gim that lost a participant's entry,
// or led it to another category's participant, after the open: as over the sound file, her line and
// the column of the apparatus she alone holds a mark on among it.
void TstPrintingRankings::categoryOverADamagedIndex_data()
{
    QTest::addColumn<QString>("a");
    QTest::newRow("entry lost") << QString();
    QTest::newRow("entry led to another row") << QStringLiteral("Dorsal = 12");
}

// Prints once over the sound index, damages the entry of bib 11 in the file behind the open
// database, and prints again. Both prints must be equal, which they can be only if the selection
// does not take the index at its word.
void TstPrintingRankings::categoryOverADamagedIndex()
{
    QFETCH(QString, a);
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Categoria", "Infantil"}, {"Club", "CG"}, {"Aro", "24.600"}, {"Total", "24.600"}, {"RanTot", "2"}});
    gim({{"Dorsal", 11}, {"Cognoms", "Berta"}, {"Categoria", "Infantil"}, {"Club", "CG"}, {"Cinta", "25.000"}, {"Total", "25.000"}, {"RanTot", "1"}});
    // Carla is the row the second case leads Berta's entry to. She is in another category and
    // holds the one ball mark, so following the entry would change both the lines and the
    // apparatus columns.
    gim({{"Dorsal", 12}, {"Cognoms", "Carla"}, {"Categoria", "Cadet"}, {"Club", "CG"}, {"Pilota", "20.000"}, {"Total", "20.000"}, {"RanTot", "1"}});
    format(1, {{"Cognoms"}, {"[1ApaT"}, {"[2ApaT"}, {"Total"}});
    // The category chosen in the print dialog.
    OpcionsTreball o;
    o.ChCate = true;
    o.LsImSeleccio = {{QStringLiteral("Infantil"), true}};
    // Builds a new job at each call, so the second print reads the tables again.
    const auto textos = [&] { return allTexts(*print(1, {}, 1, o).documents.front()); };
    const QStringList sa = textos();
    // Fixes the baseline itself; comparing the two prints alone would also pass if both lacked
    // Berta.
    QCOMPARE(sa, (QStringList{"Berta", "25.000", "25.000", "Anna", "24.600", "24.600"}));
    // Set up before the damage, so the index is rebuilt on every way out, including the early
    // return of a failed QCOMPARE. It runs before cleanup(), while m_cdb is still open.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX gim_Categoria")); });
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"), a);
    QCOMPARE(textos(), sa);
}

// Goes through one list for each chosen apparatus, then Top N with a shared rank, then the same
// rows printed as groups.
void TstPrintingRankings::perApparatus()
{
    const QList<QVariantList> rows = {
        // Dorsal, name, hoop, hoop rank, ribbon, ribbon rank, ball, ball rank, QAro
        {10, "Anna", "09.500", "1", "08.000", "2", "09.000", "1", 1},
        {11, "Berta", "09.000", "2", QVariant(), QVariant(), "08.500", "2", 0},
        {12, "Carla", QVariant(), QVariant(), "09.250", "1", "08.000", "3", 0},
        {13, "Dana", "08.000", "3", "07.000", "3", "08.000", "3", 0},
        {14, "Eva", "07.000", "4", "06.000", "4", "07.000", "5", 0},
    };
    // Everybody has the same total, so the order of a list can come just from its apparatus. An
    // empty QVariant stores null, which keeps Berta off the ribbon list and Carla off the hoop
    // list.
    for (const QVariantList &r : rows)
        gim({{"Dorsal", r.at(0)}, {"Cognoms", r.at(1)}, {"Total", "30.000"}, {"Aro", r.at(2)}, {"RanAro", r.at(3)},
             {"Cinta", r.at(4)}, {"RanCin", r.at(5)}, {"Pilota", r.at(6)}, {"RanPil", r.at(7)}, {"QAro", r.at(8)}});
    // The last code prints the mark of whichever apparatus the current list is for: 9.500 for Anna
    // on the hoop page, 8.000 on the ribbon page.
    format(2, {{"$Classificacio"}, {"Cognoms"}, {"NOTES APARELLS"}});
    // Hoop and ribbon: two lists, hoop first, each on its own page; no mark, no row.
    RecordingOutput out = print(2, [](Dialeg &d, EstatMotor &) {
        // Entries 1, 2 and 4 of TbGim are hoop, ball and ribbon in these checks.
        d.ranquing.TbGim[1] = d.ranquing.TbGim[4] = true;
        d.ranquing.ChQ = d.ranquing.qualificacio = true;
    });
    const RecordingSurface &s = *out.documents.front();
    QCOMPARE(s.pages.size(), 2);
    QCOMPARE(s.texts(0), (QStringList{"1", "Q", "Anna", "9.500", "2", "Berta", "9.000", "3", "Dana", "8.000", "4",
                                      "Eva", "7.000"}));
    QCOMPARE(s.texts(1), (QStringList{"1", "Carla", "9.250", "2", "Anna", "8.000", "3", "Dana", "7.000", "4", "Eva",
                                      "6.000"}));
    // Here the mark stands 5 to the left, against 3.5 in the all-around ranking. The first
    // operation of the page serves as the position's column.
    QCOMPARE(textOp(s, QStringLiteral("Q"))->x, s.pages.at(0).first().x - 5);
    // Top 3 on the ball with the 3rd and 4th sharing a rank: four rows; groups print no marks.
    out = print(2, [](Dialeg &d, EstatMotor &e) {
        d.ranquing.TbGim[2] = true;
        d.ranquing.ChTop = true;
        d.ranquing.TxTop = QStringLiteral("3");
        d.ranquing.ChQ = d.ranquing.qualificacio = true;
        e.ImpressioConjunts = true;
    });
    // Groups mode selects groups: print the same rows as groups.
    QCOMPARE(allTexts(*out.documents.front()), QStringList{});
    // Turns the very same rows into groups; until now none was one, so the previous print was
    // empty.
    m_cdb->execute(QStringLiteral("UPDATE gim SET Conjunt = true"));
    out = print(2, [](Dialeg &d, EstatMotor &e) {
        // Two lists come out again, hoop on the first page and ball on the second. On the ball
        // Carla and Dana share rank 3 and both stay within the Top 3, while Eva with rank 5 is
        // cut.
        d.ranquing.TbGim[2] = d.ranquing.TbGim[1] = true;
        d.ranquing.ChTop = true;
        d.ranquing.TxTop = QStringLiteral("3");
        d.ranquing.ChQ = d.ranquing.qualificacio = true;
        e.ImpressioConjunts = true;
    });
    const RecordingSurface &g = *out.documents.front();
    QCOMPARE(g.texts(1), (QStringList{"1", "Anna", "9.000", "2", "Berta", "8.500", "3", "Carla", "8.000", "Dana",
                                      "8.000"}));
    // Anna's QAro is 1 and marks are switched on, so their absence comes from groups mode alone.
    QVERIFY(!g.texts(0).contains(QStringLiteral("Q")));
}

// Checks the team block: heading values and sums, ties between teams, the member limit and the
// room reserved for missing members.
void TstPrintingRankings::teams()
{
    // Club A six gymnasts, B two, C and D one each; B and C tie on the team score. Club A's best
    // gymnast has no federation code, her team mates have one: it is the team's.
    const QList<QVariantList> rows = {
        {"Club A", "045,350", "1", QStringList{"A1", "A2", "A3", "A4", "A5", "A6"}},
        {"Club B", "044,000", "2", QStringList{"B1", "B2"}},
        {"Club C", "044,000", "3", QStringList{"C1"}},
        {"Club D", "040,000", "4", QStringList{"D1"}},
    };
    int dorsal = 10;
    for (const QVariantList &r : rows) {
        const QStringList names = r.at(3).toStringList();
        // Members come in falling order: EquipTot runs 20.000, 19.000 and so on, EquipCor 09.000,
        // 08.000 and so on. These make every sum and differential below easy to tell apart.
        for (int i = 0; i < names.size(); ++i)
            gim({{"Dorsal", dorsal++}, {"Cognoms", names.at(i)}, {"Club", r.at(0)}, {"ClasMillor", r.at(1)},
                 {"RanEquip", r.at(2)}, {"EquipTot", QStringLiteral("%1.000").arg(20 - i)},
                 {"EquipCor", QStringLiteral("0%1.000").arg(9 - i)}, {"Total", "30.000"},
                 {"Fed", r.at(0) == "Club A" && i > 0 ? QVariant("FCG") : QVariant()}});
    }
    format(3, {{"$Classificacio"}, {"Club"}, {"Fed"}, {"ClasMillor"}, {"[1Apa"}, {"Cognoms", 6, true},
               {"EQUIPTOT", 6, true}, {"$Diferencial", 6, true}});
    bool passed = false;
    const RecordingOutput out = print(3, [&](Dialeg &d, EstatMotor &e) {
        // At most four members print for each team, so A5 and A6 are left out of the rows, yet not
        // out of the team's sum.
        d.ranquing.numGm = 4;
        // The job calls this hook with the filter of its selection; the flag shows that it was
        // called and that the filter was not empty.
        e.passadaEquips = [&](Database &, const common::FiltreSeleccio &f) { passed = !f.sql().isEmpty(); };
    });
    QVERIFY(passed);
    const RecordingSurface &s = *out.documents.front();
    // Club A's 39.000 adds all six EquipCor values, 9 + 8 + 7 + 6 + 5 + 4, though four rows print.
    // Clubs B and C tie on 44.000 and each prints its 2, despite C's stored rank 3; D follows with
    // 4. The member differential starts afresh in each team, against its first member.
    QCOMPARE(allTexts(s), (QStringList{"1", "Club A", "FCG", "45.350", "39.000",
                                       "A1", "20.000", "0", "A2", "19.000", "-1.000", "A3", "18.000", "-2.000",
                                       "A4", "17.000", "-3.000",
                                       "2", "Club B", "44.000", "17.000", "B1", "20.000", "0", "B2", "19.000", "-1.000",
                                       "2", "Club C", "44.000", "9.000", "C1", "20.000", "0",
                                       "4", "Club D", "40.000", "9.000", "D1", "20.000", "0"}));
    // Club B's two members leave two empty rows: every team block is as high as four members.
    const double a = textOp(s, QStringLiteral("Club A"))->y, b = textOp(s, QStringLiteral("Club B"))->y,
                 c = textOp(s, QStringLiteral("Club C"))->y;
    QCOMPARE(c - b, b - a);
    // Shows that the reserved space lies below the members: B2 must end up above the last quarter
    // of her team's block.
    QVERIFY(textOp(s, QStringLiteral("B2"))->y < c - (c - b) / 4);
}

// The team ranking of a category printed over a category index of gim that lost a member's entry,
// or led it to another category's gymnast, after the open: as over the sound file, the team's sum of
// an apparatus among it.
void TstPrintingRankings::teamsOverADamagedIndex_data()
{
    QTest::addColumn<QString>("a");
    QTest::newRow("entry lost") << QString();
    QTest::newRow("entry led to another row") << QStringLiteral("Dorsal = 13");
}

// The same procedure as in categoryOverADamagedIndex(), but with a sum that depends on every
// member being found.
void TstPrintingRankings::teamsOverADamagedIndex()
{
    QFETCH(QString, a);
    // X1 belongs to the same club in another category. The right sum is 8 + 7 + 6 = 21.000;
    // without A2 it would be 14.000, and with X1 in her place 23.500.
    const QList<QVariantList> rows = {{10, "A1", "Infantil", "08.000"}, {11, "A2", "Infantil", "07.000"}, {12, "A3", "Infantil", "06.000"},
                                      {13, "X1", "Cadet", "09.500"}};
    for (const QVariantList &r : rows)
        gim({{"Dorsal", r.at(0)}, {"Cognoms", r.at(1)}, {"Categoria", r.at(2)}, {"Club", "Club A"}, {"ClasMillor", "045,350"}, {"RanEquip", "1"},
             {"EquipTot", "20.000"}, {"EquipCor", r.at(3)}, {"Total", "30.000"}});
    format(3, {{"Club"}, {"[1Apa"}, {"Cognoms", 6, true}});
    OpcionsTreball o;
    o.ChCate = true;
    o.LsImSeleccio = {{QStringLiteral("Infantil"), true}};
    const auto textos = [&] {
        // A limit of four leaves room for the three members, so none is dropped by the limit
        // itself.
        return allTexts(*print(3, [](Dialeg &d, EstatMotor &) { d.ranquing.numGm = 4; }, 1, o).documents.front());
    };
    const QStringList sa = textos();
    QCOMPARE(sa, (QStringList{"Club A", "21.000", "A1", "A2", "A3"}));
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX gim_Categoria")); });
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"), a);
    QCOMPARE(textos(), sa);
}

// The stock team format breaks pages between teams: a team's members print on its row's page.
void TstPrintingRankings::stockTeamFormatKeepsTeamsWhole()
{
    int dorsal = 10;
    // Eight teams of four, scored from 050,000 down to 043,000 so that no two tie. The member
    // names carry the club's number, M00 to M73, which ties each to its team below.
    for (int club = 0; club < 8; ++club)
        for (int i = 0; i < 4; ++i)
            gim({{"Dorsal", dorsal++}, {"Cognoms", QStringLiteral("M%1%2").arg(club).arg(i)},
                 {"Club", QStringLiteral("Club %1").arg(club)}, {"ClasMillor", QStringLiteral("0%1,000").arg(50 - club)},
                 {"RanEquip", QString::number(club + 1)}, {"EquipTot", "20.000"}, {"Total", "30.000"}});
    const RecordingOutput out = print(3, [](Dialeg &d, EstatMotor &) {
        // Replaces the test format 50 with the one already in the formats file.
        d.SdFormat = 1;
        d.ranquing.numGm = 4;
    });
    const RecordingSurface &s = *out.documents.front();
    // Gives the page index of the first exact match, or -1 when the text was not printed.
    const auto pagina = [&s](const QString &text) {
        for (int p = 0; p < s.pages.size(); ++p)
            for (const RecordedOp &op : s.pages.at(p))
                if (op.kind == RecordedOp::Text && op.text == text)
                    return p;
        return -1;
    };
    // On a single page the checks below would hold without proving anything about page breaks.
    QVERIFY(s.pages.size() > 1);
    for (int club = 0; club < 8; ++club) {
        const int p = pagina(QStringLiteral("Club %1").arg(club));
        QVERIFY(p >= 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(pagina(QStringLiteral("M%1%2").arg(club).arg(i)), p);
    }
}

// The stock apparatus report: the titles of the total and the differential stand apart and
// inside the frame.
void TstPrintingRankings::stockApparatusTitlesApart()
{
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Aro", "09.500"}, {"RanAro", "1"}, {"Total", "30.000"}});
    const RecordingOutput out = print(2, [](Dialeg &d, EstatMotor &) {
        d.SdFormat = 1;
        d.ranquing.TbGim[1] = true;
    }, 0);
    const RecordingSurface &s = *out.documents.front();
    const RecordedOp *total = textOp(s, QStringLiteral("TOTAL"));
    const RecordedOp *dif = textOp(s, QStringLiteral("Diferen."));
    // Both titles are looked up by exact text; this stops the test before a null pointer is used
    // if either did not print.
    QVERIFY(total && dif);
    // Asks for a gap of at least 1 between the end of one title and the start of the next. On
    // failure both figures are shown.
    QVERIFY2(total->x + total->w + 1 <= dif->x, qPrintable(QStringLiteral("%1 %2").arg(total->x + total->w).arg(dif->x)));
    QVERIFY2(dif->x + dif->w + 1 <= s.pageSize().width(), qPrintable(QString::number(dif->x + dif->w)));
}

void TstPrintingRankings::judgesMarks()
{
    // Anna and Berta share total and rank, so the report prints 1 for each, unlike the all-around
    // ranking, which leaves out the second.
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Total", "38.250"}, {"RanTot", "1"}});
    gim({{"Dorsal", 11}, {"Cognoms", "Berta"}, {"Total", "38.250"}, {"RanTot", "1"}});
    gim({{"Dorsal", 12}, {"Cognoms", "Carla"}, {"Total", " 30.000"}, {"RanTot", "3"}});
    // A zero penalty prints "0", not "-0".
    m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, D1, E1, E2, PANALL, PANALT, PANALO, TOTAL) VALUES "
                                  "(10, 1, '10.000', '08.750', '0', '0.30', '0.05', '0.00', '09.500')"));
    // Berta has no exercise rows: her row prints and Carla's follows.
    m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, D1, E1, TOTAL) VALUES (12, 2, '07.500', '08.500', "
                                  "'08.000')"));
    // The number after $ selects the apparatus and the rest the column. Nobody has a third
    // exercise, so $3/D1 adds no text; Carla's 08.500 has no element on apparatus 2 and does not
    // print either.
    format(4, {{"RanTot"}, {"Cognoms"}, {"$1/D1"}, {"$1/E1"}, {"$1/E2"}, {"$1/PanalL"}, {"$1/PANALT"}, {"$1/PANALO"}, {"$1/TOTAL"},
               {"$2/D1"}, {"$3/D1"}, {"$Diferencial"}});
    RecordingOutput out = print(4);
    // Judges' marks lose padding on both sides but keep one decimal, 10.000 giving 10.0 and 08.750
    // giving 8.75, while the exercise total keeps three. Penalties get a minus sign. Carla's
    // differential is 30.000 - 38.250 = -8.250.
    QCOMPARE(allTexts(*out.documents.front()),
             (QStringList{"1", "Anna", "10.0", "8.75", "0", "-0.3", "-0.05", "0", "9.500", "0", "1", "Berta", "0", "3",
                          "Carla", "7.5", "-8.250"}));
    // Alphabetical order prints the stored rank; the differential still refers to the best total.
    out = print(4, [](Dialeg &d, EstatMotor &) { d.ranquing.CbOrdre = 1; });
    QCOMPARE(allTexts(*out.documents.front()).mid(0, 2), (QStringList{"1", "Anna"}));
}

void TstPrintingRankings::queryResults()
{
    // Closes the competition before m_cdb is pointed at the query file, so that gim() and print()
    // work on the latter without change.
    m_cdb.reset();
    const QString path = m_env->path(QStringLiteral("consulta.mdb"));
    // QFile::copy does not overwrite and would fail on a copy left by an earlier run.
    QFile::remove(path);
    QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), path));
    // The copy takes over the permissions of its source, which may be read-only, and the test has
    // to write to it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    m_cdb = std::make_unique<Database>(Database::open(path));
    m_consulta = true;
    for (const char *t : {"gim", "Notes", "Dades"})
        m_cdb->execute(QStringLiteral("Delete * from [%1]").arg(QLatin1String(t)));
    m_cdb->execute(QStringLiteral("INSERT INTO Dades (PerMin, PerMax) VALUES (79, 99)"));
    // The licence prints without its letter and leading zeros, 12345. Berta's is stored from a
    // number and Carla has none, so her line goes straight from the name to the differential.
    gim({{"Cognoms", "Anna"}, {"Licencia", "A00012345"}, {"Total", "045.300"}, {"PerTotal", "79"}});
    gim({{"Cognoms", "Berta"}, {"Licencia", 500}, {"Total", "045.300"}, {"PerTotal", "85.5"}});
    gim({{"Cognoms", "Carla"}, {"Total", "044.000"}, {"PerTotal", "100"}});
    const auto notes = [&](const QString &name, const QVariant &licence, const QString &competition, int id) {
        m_cdb->execute(QStringLiteral("INSERT INTO Notes (Cognoms, Licencia, Competicio, Id_Compe, Total) VALUES "
                                      "(?, ?, ?, ?, '09.500')"),
                       {name, licence, competition, id});
    };
    // Lleida goes in first but has the higher Id_Compe: the report must list Girona before it, by
    // id and not by insertion.
    notes(QStringLiteral("Anna"), QStringLiteral("A00012345"), QStringLiteral("Lleida"), 2);
    notes(QStringLiteral("Anna"), QStringLiteral("A00012345"), QStringLiteral("Girona"), 1);
    // Same surname, other licence: this row must not print under Anna. Carla, in the next one, has
    // no licence on either side and still gets her competition.
    notes(QStringLiteral("Anna"), QStringLiteral("999"), QStringLiteral("Other Anna"), 3);
    notes(QStringLiteral("Carla"), QVariant(), QStringLiteral("Reus"), 1);
    format(4, {{"$Classificacio"}, {"Cognoms"}, {"Licencia"}, {"$Diferencial"}, {"PerTotal"},
               {"Competicio", 6, true}, {"Total", 6, true}});
    const RecordingOutput out = print(4);
    const RecordingSurface &s = *out.documents.front();
    // Both leaders print their 1. Berta has no competitions and her line stands alone; Carla's
    // differential is 44.000 - 45.300 = -1.300.
    QCOMPARE(allTexts(s), (QStringList{"1", "Anna", "12345", "0", "79%", "Girona", "9.500", "Lleida", "9.500",
                                       "1", "Berta", "500", "0", "85.5%",
                                       "3", "Carla", "-1.300", "100%", "Reus", "9.500"}));
    // The percentages against PerMin 79 and PerMax 99.
    QVERIFY(textOp(s, QStringLiteral("79%"))->font.bold && textOp(s, QStringLiteral("79%"))->font.underline);
    // 85.5 lies between the limits and is bold without underline; 79, equal to PerMin, has both,
    // and 100, above PerMax, is not bold.
    QVERIFY(textOp(s, QStringLiteral("85.5%"))->font.bold && !textOp(s, QStringLiteral("85.5%"))->font.underline);
    QVERIFY(!textOp(s, QStringLiteral("100%"))->font.bold);
    // Called directly, since no printed row has a value just above PerMin.
    QCOMPARE(estilPercentatge(79.5, 79, 99), EstilPercentatge::Normal);
    // Eight digits without letters or leading zeros pass unchanged; the next line shows two
    // letters and the zeros after them removed.
    QCOMPARE(llicenciaConsulta(QStringLiteral("12345678")), QStringLiteral("12345678"));
    QCOMPARE(llicenciaConsulta(QStringLiteral("AB0001234")), QStringLiteral("1234"));
}

// The ranking printed category by category over an index that lost a row's entry after the open,
// or led it to another row: the category index of gim (a member of A) or the bib and apparatus
// index of Rot (an exercise whose execution total is printed). The print is the sound file's.
void TstPrintingRankings::byCategoryOverADamagedIndex_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("a");  // empty: the entry is lost
    QTest::newRow("category index lost Berta") << "gim_Categoria" << "Dorsal = 11" << QString();
    QTest::newRow("category index leads Berta to Carla of B") << "gim_Categoria" << "Dorsal = 11" << "Dorsal = 12";
    // SQLite gives this kind of name to the index it creates itself for a primary key or unique
    // constraint of a table, here the first of Rot.
    QTest::newRow("exercise index lost Berta's hoop") << "sqlite_autoindex_Rot_1" << "Num = 11" << QString();
    QTest::newRow("exercise index leads Berta's hoop to Carla's") << "sqlite_autoindex_Rot_1" << "Num = 11" << "Num = 12";
}

// Uses two categories in one job, so that a row led astray could turn up in the wrong list as well
// as go missing from its own.
void TstPrintingRankings::byCategoryOverADamagedIndex()
{
    QFETCH(QString, index);
    QFETCH(QString, de);
    QFETCH(QString, a);
    // The index name comes from the data row and is put in brackets. The guard stands before the
    // damage so that a failing check also leaves a rebuilt index.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX [%1]").arg(index)); });
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Categoria", "A"}, {"Aro", "09.500"}, {"Total", "09.500"}, {"RanTot", "1"}});
    gim({{"Dorsal", 11}, {"Cognoms", "Berta"}, {"Categoria", "A"}, {"Aro", "09.000"}, {"Total", "09.000"}, {"RanTot", "2"}});
    gim({{"Dorsal", 12}, {"Cognoms", "Carla"}, {"Categoria", "B"}, {"Aro", "08.000"}, {"Total", "08.000"}, {"RanTot", "1"}});
    // Each gymnast has a different execution total, so a printed 5.300 on Berta's line would give
    // away an exercise taken from Carla. The difficulty is the same for the three and is not
    // printed.
    for (const QVariantList &r : QList<QVariantList>{{10, "05.100"}, {11, "05.200"}, {12, "05.300"}})
        m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, TOTALE, TOTALD) VALUES (?, 2, ?, '04.000')"), r);
    // The hoop is the one apparatus with marks, which makes it the first column here although Rot
    // numbers it 2.
    format(1, {{"$Classificacio"}, {"Cognoms"}, {"Total"}, {"[1ApaT"}, {"[1ApaE"}});
    OpcionsTreball o;
    o.ChCate = true;
    o.LsImSeleccio = {{QStringLiteral("A"), true}, {QStringLiteral("B"), true}};
    const auto textos = [&] { return allTexts(*print(1, {}, 1, o).documents.front()); };
    const QStringList sa = textos();
    // Makes sure that what the damage touches, Berta's line and her execution total, is in the
    // baseline; otherwise equal prints would prove little.
    QVERIFY(sa.contains(QStringLiteral("Berta")));
    QVERIFY(sa.contains(QStringLiteral("5.200")));
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), index, de);
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), index, de, a);
    QCOMPARE(textos(), sa);
}

// Another computer swaps two gymnasts' bibs (both tables, one write) while the ranking is being
// printed, after its first row: every row shows the gymnast's own exercise, never the one of the
// gymnast who holds her bib now.
void TstPrintingRankings::exerciseColumnsWithABibSwapWhilePrinting()
{
    gim({{"Dorsal", 10}, {"Cognoms", "Anna"}, {"Categoria", "A"}, {"Aro", "09.500"}, {"Total", "09.500"}, {"RanTot", "1"}});
    gim({{"Dorsal", 11}, {"Cognoms", "Berta"}, {"Categoria", "A"}, {"Aro", "09.000"}, {"Total", "09.000"}, {"RanTot", "2"}});
    gim({{"Dorsal", 12}, {"Cognoms", "Carla"}, {"Categoria", "A"}, {"Aro", "08.000"}, {"Total", "08.000"}, {"RanTot", "3"}});
    for (const QVariantList &r : QList<QVariantList>{{10, "05.100"}, {11, "05.200"}, {12, "05.300"}})
        m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, TOTALE, TOTALD) VALUES (?, 2, ?, '04.000')"), r);
    format(1, {{"Cognoms"}, {"[1ApaT"}, {"[1ApaE"}});
    // Set up by hand with the same values as print(), which cannot be used because the output must
    // be one that runs a hook in the middle of the job.
    Dialeg d;
    d.tab = 0;
    d.opClas = 0;
    d.SdFormat = 50;
    d.idioma = 1;
    OpcionsTreball o;
    o.ChCate = true;
    o.LsImSeleccio = {{QStringLiteral("A"), true}};
    bool canviat = false;
    // The hook is tied to the text Anna, the first name printed, so the swap falls between the
    // first row and the others.
    SortidaAmbGanxo out(QStringLiteral("Anna"), [&] {
        // A second connection to the same file plays the other computer; the job keeps reading
        // through m_cdb.
        Database altre = Database::open(m_cdb->path());
        // One transaction over both tables: a reader sees the bibs before the swap or after it,
        // not gim changed and Rot still unchanged.
        store::Transaction tx(altre);
        // The swap goes through the free bib 99: 11 to 99, 12 to 11, then 99 to 12. Moving 11
        // straight to 12 would put two gymnasts on one bib, and the next update could no longer
        // tell them apart.
        for (const QString &t : {QStringLiteral("gim SET Dorsal = %1 WHERE Dorsal = %2"), QStringLiteral("Rot SET Num = %1 WHERE Num = %2")})
            for (const auto &[de, a] : {std::pair{11, 99}, std::pair{12, 11}, std::pair{99, 12}})
                altre.execute(QStringLiteral("UPDATE ") + t.arg(a).arg(de));
        tx.commit();
        canviat = true;
    });
    out.charWidth = 1;
    out.lineHeight = 4;
    TreballImpressio job(*m_fdb, *m_cdb, d, out, o);
    job.BtImprimir_Click();
    // Without this the test would pass even if the hook had not run and no bib had changed.
    QVERIFY(canviat);
    // After the swap bib 11 in Rot holds Carla's 5.300. Looking up Berta's exercise anew by the
    // bib read earlier would print that on her line instead of 5.200.
    QCOMPARE(allTexts(*out.documents.front()),
             (QStringList{"Anna", "9.500", "5.100", "Berta", "9.000", "5.200", "Carla", "8.000", "5.300"}));
}

TORVEL_TEST_CLASS(TstPrintingRankings)
#include "tst_printing_rankings.moc"
