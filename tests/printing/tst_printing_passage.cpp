// The order of passage with its passage times and the score sheets over the recording surface;
// the subdivision lists the dialog offers for them; the default formats; the Categories list of
// the rankings tab and its count.
#include <QFile>
#include <QtTest>

#include "common/messages.h"
#include "common/paths.h"
#include "printing/job.h"
#include "printing/output.h"
#include "printing/passage.h"
#include "printing/seleccio.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "printtest.h"

using namespace printing;
using store::Database;

namespace {

// U+00AA, the feminine ordinal sign, given by its code point so that the expected "1ª SUBDIVISIÓ"
// does not depend on how this source file is encoded.
const QString Ord = QString(QChar(0x00AA));

// One row of Rot. The fields stand in the order of the column list in exercises(), and the tests
// fill them positionally, so a field added or moved here has to be moved in every brace list as
// well.
struct Exercise {
    int num;
    int aparell;
    int sub;
    int ordre;
    QString nom;
    QString categoria;
    // Last and defaulted, so rows for individual gymnasts can leave it out; just the group
    // exercises spell out true.
    bool conjunt = false;
};

}  // namespace

// The database handles m_cdb (competition file) and m_fdb (format file) come from the fixture
// base. As the class with its Q_OBJECT is defined in a .cpp, the moc output has to be included at
// the end of the file.
class TstPrintingPassage : public QObject, protected FitxersImpressio {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by name: X_data() fills the table, then X() runs once per
    // row, with init() and cleanup() around each of those runs. Renaming one without the other
    // leaves the test without data.
    void printListsOverADamagedIndex_data();
    void printListsOverADamagedIndex();
    void orderOfPassageColumnsOverADamagedIndex_data();
    void orderOfPassageColumnsOverADamagedIndex();
    void scoreSheetsWithABibSwapBetweenSheets();
    void initTestCase();
    void init();
    void cleanup();

    void passageTimes_data();
    void passageTimes();
    void orderOfPassage();
    void orderOfPassageApparatusAndGroups();
    void apparatusColumnsOverADamagedIndex_data();
    void apparatusColumnsOverADamagedIndex();
    void orderOfPassageOverADamagedIndex_data();
    void orderOfPassageOverADamagedIndex();
    void rotationEntries();
    void scoreSheets();
    void defaultFormats();
    void categoriesList();
    void listsOverADamagedIndex_data();
    void listsOverADamagedIndex();
    void keyBoxes();

private:
    void exercises(const QList<Exercise> &rows);
    // A format of the order of passage (kind 11) or of the score sheets (kind 12) with the given
    // band and body codes: every text at its own column.
    void format(const QString &page, const QString &body, int id, const QStringList &band, const QStringList &codes);
    // With an empty checked list all the entries are printed. Otherwise it runs parallel to
    // entries, one mark for each.
    RecordingOutput print(int opCom, int id, const QStringList &entries, const QList<bool> &checked = {},
                          bool perSubdivisio = false, bool format12 = false);

};

void TstPrintingPassage::initTestCase()
{
    crearCompeticio(4);
}

// Runs before every data row, so no exercise, schedule or apparatus setting leaks from one row
// into the next. The gim table is not emptied here; tests that depend on its contents delete its
// rows themselves.
void TstPrintingPassage::init()
{
    QVERIFY(obrirFitxers());
    m_cdb->execute(QStringLiteral("Delete * from Rot"));
    m_cdb->execute(QStringLiteral("Delete * from Horari"));
    m_cdb->execute(QStringLiteral("Delete * from AparellsConjunts"));
}

void TstPrintingPassage::cleanup()
{
    tancarFitxers();
}

// Control and Total are not among the columns written. Tests that need a value there set it with
// an UPDATE afterwards.
void TstPrintingPassage::exercises(const QList<Exercise> &rows)
{
    for (const Exercise &e : rows)
        m_cdb->execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, Subdivisio, OrdrePas, Nom, Categoria, Conjunt) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {e.num, e.aparell, e.sub, e.ordre, e.nom, e.categoria, e.conjunt});
}

// The format is several rows sharing one Id: a settings row without NomCamp and the band fields in
// the page table, and the body fields in the body table. Table names go in through arg() because
// SQL parameters can stand for values but not for identifiers.
void TstPrintingPassage::format(const QString &page, const QString &body, int id, const QStringList &band,
                                const QStringList &codes)
{
    m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                                  "TipusLletre, Temany, TotalLinies) VALUES (?, 'test', 'Vertical', '999999', 40, 0, "
                                  "'Arial', 10, 40)")
                       .arg(page),
                   {id});
    for (int i = 0; i < band.size(); ++i)
        m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, NomCamp, LiniaInicial, "
                                      "ColumnaInicial, LiniaFinal) VALUES (?, 'test', 'Vertical', 'x', ?, ?, 0, 100)")
                           .arg(page),
                       {id, band.at(i), 10 + 5 * i});
    for (int i = 0; i < codes.size(); ++i)
        m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Tipus, NomCamp, LiniaInicial, ColumnaInicial, LiniaFinal) "
                                      "VALUES (?, 'x', ?, 1, ?, 40)")
                           .arg(body),
                       {id, codes.at(i), 10 * i});
}

// Runs one whole print through the same click handler as the dialog and returns what was recorded.
// The job's result is dropped, so a test that needs its status or its final state builds the job
// itself.
RecordingOutput TstPrintingPassage::print(int opCom, int id, const QStringList &entries, const QList<bool> &checked,
                                          bool perSubdivisio, bool format12)
{
    Dialeg d;
    // The tests use 6 for the order of passage and 7 for the score sheets.
    d.opCom = opCom;
    d.SdFormatCom = id;
    // Language 1 is Catalan, which is why the expected entries read SUBDIVISIÓ; rotationEntries()
    // also asks for 2 and gets Spanish.
    d.idioma = 1;
    d.LsSeleccioClas = entries;
    d.LsSeleccioClasMarcada = checked;
    d.ChOrdreSub = perSubdivisio;
    d.format12Hores = format12;
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    job.BtImprimir_Click();
    return out;
}

// ---------------------------------------------------------------------------------------------

void TstPrintingPassage::passageTimes_data()
{
    // he and hc are the texts stored in Horari's HE and HC: the start of the subdivision and the
    // interval between exercises. The length of times also decides how many exercises the test
    // inserts.
    QTest::addColumn<QString>("he");
    QTest::addColumn<QString>("hc");
    QTest::addColumn<bool>("format12");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("times");
    // The interval is minutes, apostrophe, seconds: 2'30 is 150 seconds, so the third exercise
    // starts 300 seconds after 9:00, at 9:05:00.
    QTest::newRow("2'30") << "9:00" << "2'30" << false << "9:00"
                          << QStringList{"9:00:00", "9:02:30", "9:05:00", "9:07:30"};
    QTest::newRow("empty is 3 minutes") << "9:00" << "" << false << "9:00" << QStringList{"9:00:00", "9:03:00"};
    // Without the apostrophe the text is not taken as seconds. "150" gives the same three minutes
    // as an empty interval, not 2'30.
    QTest::newRow("no apostrophe is 180 s") << "9:00" << "150" << false << "9:00" << QStringList{"9:00:00", "9:03:00"};
    // What follows the apostrophe is a plain count of seconds, neither a decimal nor a padded
    // digit: 1'5 is 60 + 5, so the second time is 9:01:05 and not 9:01:30 or 9:01:50.
    QTest::newRow("1'5 is 65 s") << "9:00" << "1'5" << false << "9:00" << QStringList{"9:00:00", "9:01:05"};
    // The clock wraps at 24 hours: 23:58 plus two minutes is 0:00:00, with a one-digit hour, and
    // not 24:00:00.
    QTest::newRow("past midnight") << "23:58" << "2'" << false << "23:58"
                                   << QStringList{"23:58:00", "0:00:00", "0:02:00"};
    // A start without minutes is completed in the band too, so "10" is printed there as 10:00.
    QTest::newRow("hour alone") << "10" << "3'" << false << "10:00" << QStringList{"10:00:00", "10:03:00"};
    // The stored leading zero is dropped both in the band and in the computed times.
    QTest::newRow("leading zero") << "09:05" << "3'" << false << "9:05" << QStringList{"9:05:00", "9:08:00"};
    // On such a workstation a one-digit hour is padded with a space in the computed times, while
    // the band start stays unpadded. The next row shows that afternoon hours are not converted:
    // 14:05 stays 14:05.
    QTest::newRow("12-hour workstation") << "9:30" << "3'" << true << "9:30" << QStringList{" 9:30:00", " 9:33:00"};
    QTest::newRow("12-hour afternoon") << "14:05" << "3'" << true << "14:05" << QStringList{"14:05:00", "14:08:00"};
}

void TstPrintingPassage::passageTimes()
{
    QFETCH(QString, he);
    QFETCH(QString, hc);
    QFETCH(bool, format12);
    QFETCH(QString, band);
    QFETCH(QStringList, times);
    QList<Exercise> rows;
    // One exercise per expected time, all in subdivision 1 and with orders 1, 2, 3 and so on, so
    // the n-th time belongs to the n-th row.
    for (int i = 0; i < times.size(); ++i)
        rows << Exercise{10 + i, 1, 1, i + 1, QStringLiteral("G%1").arg(i), QStringLiteral("A")};
    exercises(rows);
    m_cdb->execute(QStringLiteral("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (1, ?, ?)"), {he, hc});
    // The body holds the time alone, so the recorded texts are the band start followed by one time
    // per exercise and nothing else.
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 40, {QStringLiteral("$HCompeticio")},
           {QStringLiteral("$Timing")});
    // The entry is written out by hand exactly as the dialog's list words it, because the job is
    // told which subdivision to print through this text.
    const RecordingOutput out = print(6, 40, {QStringLiteral("1") + Ord + QStringLiteral(" SUBDIVISIÓ")}, {}, false, format12);
    QCOMPARE(int(out.documents.size()), 1);
    QCOMPARE(allTexts(*out.documents.front()), QStringList{band} + times);
}

void TstPrintingPassage::orderOfPassage()
{
    // The apostrophes in a name and in a category are deliberate: these values pass through the
    // print's queries and must come out unchanged.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("Aleví")},
               {11, 2, 1, 2, QStringLiteral("Berta"), QStringLiteral("Aleví")},
               {12, 1, 2, 3, QStringLiteral("Carla d'Urgell"), QStringLiteral("Infantil d'Or")},
               {13, 2, 2, 4, QStringLiteral("Dana"), QStringLiteral("Infantil d'Or")},
               {14, 1, 3, 5, QStringLiteral("Elna"), QStringLiteral("Júnior")}});
    // Dana's order becomes Null, which exercises() cannot write because ordre is an int.
    m_cdb->execute(QStringLiteral("UPDATE Rot SET OrdrePas = NULL WHERE Num = 13"));
    // Doubled quotes are SQL escapes: the stored intervals are 2'30 and 3'. Subdivision 3 is left
    // out on purpose, to print a page without a schedule.
    m_cdb->execute(QStringLiteral("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (1, '9:00', '2''30'), (2, '11:00', '3''')"));
    // "&2/Aro" prints an X on exercises with apparatus 2, here Berta's and Dana's. "NoSuchColumn"
    // names no column of the table and must leave no text and not stop the print.
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 40,
           {QStringLiteral("$Subdivisio"), QStringLiteral("$HCompeticio")},
           {QStringLiteral("OrdrePas"), QStringLiteral("$Timing"), QStringLiteral("Num"), QStringLiteral("Nom"),
            QStringLiteral("&2/Aro"), QStringLiteral("NoSuchColumn")});
    // With true the list has one entry per subdivision; with false, as the score sheets use it,
    // one per subdivision and apparatus.
    const QStringList entries = OMPLIRLLISTATROTACIONS(*m_cdb, true, 1);
    QCOMPARE(entries, (QStringList{"1" + Ord + " SUBDIVISIÓ", "2" + Ord + " SUBDIVISIÓ", "3" + Ord + " SUBDIVISIÓ"}));

    // Subdivisions 1 and 2, each on its page with its own start; the third is unchecked.
    RecordingOutput out = print(6, 40, entries, {true, true, false});
    const RecordingSurface &doc = *out.documents.front();
    QCOMPARE(doc.pages.size(), 2);
    // Band first, then the exercises in order. Anna has apparatus 1 and so no X; Berta starts 2'30
    // after 9:00 and has one.
    QCOMPARE(doc.texts(0), (QStringList{"1" + Ord + " SUBDIVISIÓ", "9:00", "1", "9:00:00", "10", "Anna", "2",
                                        "9:02:30", "11", "Berta", "X"}));
    // A Null order prints nothing, whether numbered per subdivision or not.
    // (a Null order sorts first).
    QCOMPARE(doc.texts(1), (QStringList{"2" + Ord + " SUBDIVISIÓ", "11:00", "11:00:00", "13", "Dana", "X", "3",
                                        "11:03:00", "12", "Carla d'Urgell"}));

    // Numbered per subdivision, the order starts again at 1 in every subdivision.
    out = print(6, 40, entries, {false, true, true}, true);
    // Subdivision 1 is unchecked this time, so page 0 is now subdivision 2.
    QCOMPARE(out.documents.front()->pages.size(), 2);
    // Carla's stored order 3 comes out as 2. Dana's Null row still takes up the first place and
    // the first time, 11:00:00, though its own number stays blank.
    QCOMPARE(out.documents.front()->texts(0), (QStringList{"2" + Ord + " SUBDIVISIÓ", "11:00", "11:00:00", "13",
                                                           "Dana", "X", "2", "11:03:00", "12", "Carla d'Urgell"}));
    // Subdivision 3 has no schedule row: no times and an empty start.
    QCOMPARE(out.documents.front()->texts(1), (QStringList{"3" + Ord + " SUBDIVISIÓ", "1", "14", "Elna"}));
}

// The order of passage printed over a subdivision index of Rot that lost an exercise's entry, or
// led it to another exercise, after the open: the print shows what it shows over the sound file,
// the subdivision's list of categories in its page header among it.
void TstPrintingPassage::orderOfPassageOverADamagedIndex_data()
{
    // The row that Num = 11's index entry is led to. Empty selects the other kind of damage, where
    // the entry is removed.
    QTest::addColumn<QString>("a");
    QTest::newRow("entry lost") << QString();
    QTest::newRow("entry led to another row") << QStringLiteral("Num = 12");
}

void TstPrintingPassage::orderOfPassageOverADamagedIndex()
{
    QFETCH(QString, a);
    // Berta is the only Benjamí of the subdivision. If the print trusted the damaged index, both
    // her line and her category in the page header would go missing.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("Aleví")},
               {11, 2, 1, 2, QStringLiteral("Berta"), QStringLiteral("Benjamí")},
               {12, 1, 2, 3, QStringLiteral("Carla"), QStringLiteral("Infantil")},
               {13, 2, 2, 4, QStringLiteral("Dana"), QStringLiteral("Infantil")}});
    // Id 40 is used again for the page header inserted below; the dialog picks the body format
    // with SdFormatCom and the header with SdFormatCom0.
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 40, {QStringLiteral("$Subdivisio")},
           {QStringLiteral("OrdrePas"), QStringLiteral("Num"), QStringLiteral("Nom")});
    // A page header listing the subdivision's categories.
    m_fdb->execute(QStringLiteral("INSERT INTO FormatCap (Id, Nom, PosicioPaper, Tipus, NomCamp, LiniaInicial, ColumnaInicial, LiniaFinal) "
                                  "VALUES (40, 'test', 'Vertical', 'x', '$Llistat Categories', 5, 150, 20)"));
    // Read once, before the damage, so both prints start from the same selection and a difference
    // can only come from the print itself.
    const QStringList entries = OMPLIRLLISTATROTACIONS(*m_cdb, true, 1);
    // Builds the dialog here instead of calling print(), which does not set the page header
    // format. Each call makes a new job, so nothing read for the sound print is carried into the
    // damaged one.
    const auto textos = [&] {
        Dialeg d;
        d.opCom = 6;
        d.SdFormatCom = 40;
        d.SdFormatCom0 = 40;
        d.idioma = 1;
        d.LsSeleccioClas = entries;
        d.LsSeleccioClasMarcada = {true, true};
        d.ChOrdreSub = true;
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        job.BtImprimir_Click();
        QStringList t;
        for (int i = 0; i < int(out.documents.front()->pages.size()); ++i)
            t << out.documents.front()->texts(i);
        return t;
    };
    const QStringList sa = textos();
    // Makes sure the two texts at stake are in the sound print; without them the final comparison
    // could pass while showing nothing.
    QVERIFY(sa.contains(QStringLiteral("Berta")) && sa.contains(QStringLiteral("Benjamí")));
    // The damage is done to the file by its path, after the database is open, as the case under
    // test requires.
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 11"));
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 11"), a);
    QCOMPARE(textos(), sa);
}

void TstPrintingPassage::orderOfPassageApparatusAndGroups()
{
    // Category A does rope and hoop, B ball and hoop: the subdivision's columns are Corda, Aro,
    // Pilota and none.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 2, 1, 2, QStringLiteral("Anna"), QStringLiteral("A")},
               {12, 3, 1, 3, QStringLiteral("Bet"), QStringLiteral("B")},
               {13, 2, 1, 4, QStringLiteral("Bet"), QStringLiteral("B")},
               {20, 3, 2, 5, QStringLiteral("Conjunt C"), QStringLiteral("C"), true}});
    // Each category's own apparatus come from the columns filled here: A gets Corda and Aro, B
    // gets Pilota and Aro. Together they give three columns, because Aro, shared by both, is
    // counted once.
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCorI, DesAroI) VALUES ('A', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesPilI, DesAroI) VALUES ('B', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesPil) VALUES ('C', '1')"));
    // "[n/Apa" prints an X when the exercise's apparatus is that of the subdivision's n-th column.
    // Column 1 is left out of the format, so Anna's rope exercise, Num 10, prints no mark.
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 41, {},
           {QStringLiteral("Num"), QStringLiteral("[2/Apa"), QStringLiteral("[3/Apa"), QStringLiteral("[4/Apa")});
    Dialeg d;
    d.opCom = 6;
    d.SdFormatCom = 41;
    // No marks are set, so both subdivisions are printed and the job ends on the second.
    d.LsSeleccioClas = OMPLIRLLISTATROTACIONS(*m_cdb, true, 1);
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
    // Exercises 11 and 13 are with Aro, column 2, and 12 with Pilota, column 3. The fourth column
    // is empty and marks nothing.
    QCOMPARE(out.documents.front()->texts(0), (QStringList{"10", "11", "X", "12", "X", "13", "X"}));
    // The last subdivision printed holds only groups: its ball exercise is done with a hoop.
    const EstatMotor &st = job.estat();
    QCOMPARE(st.AparellCat[0], QStringLiteral("Pilota"));
    // The '1' stored in DesPil for category C comes back as Corda, apparatus 1, beside the
    // category's own Pilota.
    QCOMPARE(st.SegonAparellCat[0], QStringLiteral("Corda"));
    QVERIFY(st.AparellCat[1].isEmpty());

    // The first subdivision again, alone.
    d.LsSeleccioClasMarcada = {true, false};
    // The state keeps the columns of the last subdivision printed, so seeing those of the first
    // takes another job with that subdivision alone.
    RecordingOutput again;
    TreballImpressio first(*m_fdb, *m_cdb, d, again);
    first.BtImprimir_Click();
    QCOMPARE((QStringList{first.estat().AparellCat[0], first.estat().AparellCat[1], first.estat().AparellCat[2],
                          first.estat().AparellCat[3]}),
             (QStringList{"Corda", "Aro", "Pilota", ""}));
    // Subdivision 1 has individual exercises, so it does not count as one of groups alone.
    QVERIFY(!first.estat().SubdivisioConjunts);
}

// The apparatus columns of a subdivision's order of passage (from the categories of its exercises)
// and whether it holds groups alone, printed over a subdivision index of Rot that lost a category's
// exercises or all of them, or led them to another subdivision's group, after the open: as over the
// sound file.
void TstPrintingPassage::apparatusColumnsOverADamagedIndex_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("a");
    // Exercises 12 and 13 are all that category B has in the subdivision. Without them Pilota
    // would drop out of the columns.
    QTest::newRow("entries lost") << QStringLiteral("Num in (12, 13)") << QString();
    // Num 20 is the group of category C in subdivision 2, so a print that followed the entries
    // would take in a foreign category and a group.
    QTest::newRow("entries led to another row") << QStringLiteral("Num in (12, 13)") << QStringLiteral("Num = 20");
    // The hardest case: the index shows subdivision 1 as empty although its four rows are still in
    // the table.
    QTest::newRow("every entry of it lost") << QStringLiteral("Subdivisio = 1") << QString();
}

void TstPrintingPassage::apparatusColumnsOverADamagedIndex()
{
    QFETCH(QString, de);
    QFETCH(QString, a);
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 2, 1, 2, QStringLiteral("Anna"), QStringLiteral("A")},
               {12, 3, 1, 3, QStringLiteral("Bet"), QStringLiteral("B")},
               {13, 2, 1, 4, QStringLiteral("Bet"), QStringLiteral("B")},
               {20, 3, 2, 5, QStringLiteral("Conjunt C"), QStringLiteral("C"), true}});
    // exercises() leaves Control unset; this gives each row a different value in it.
    m_cdb->execute(QStringLiteral("UPDATE Rot SET Control = Num"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCorI, DesAroI) VALUES ('A', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesPilI, DesAroI) VALUES ('B', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesMas, DesCin) VALUES ('C', '1', '1')"));
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 41, {},
           {QStringLiteral("Num"), QStringLiteral("[1/Apa"), QStringLiteral("[2/Apa"), QStringLiteral("[3/Apa"), QStringLiteral("[4/Apa")});
    const QStringList entries = OMPLIRLLISTATROTACIONS(*m_cdb, true, 1);
    // Returns the four column names, the groups-alone flag as text and the page's texts in one
    // list, so a single comparison covers both the job's state and what was printed.
    const auto columnes = [&] {
        Dialeg d;
        d.opCom = 6;
        d.SdFormatCom = 41;
        d.LsSeleccioClas = entries;
        // Subdivision 1 alone, so that the state read after the print is the one of the damaged
        // subdivision.
        d.LsSeleccioClasMarcada = {true, false};
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        job.BtImprimir_Click();
        const EstatMotor &st = job.estat();
        return QStringList{st.AparellCat[0], st.AparellCat[1], st.AparellCat[2], st.AparellCat[3], QString::number(st.SubdivisioConjunts)}
               + out.documents.front()->texts(0);
    };
    const QStringList sa = columnes();
    // Checks the sound result against known values first, so that two equally wrong prints cannot
    // pass as equal.
    QCOMPARE(sa.mid(0, 4), (QStringList{"Corda", "Aro", "Pilota", ""}));
    // Set up before the damage, because a failing QCOMPARE returns from the function at once; the
    // guard rebuilds the index on that way out too.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX Rot_Subdivisio_Control")); });
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), de);
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), de, a);
    QCOMPARE(columnes(), sa);
}

void TstPrintingPassage::rotationEntries()
{
    // Anna has two exercises under one number, in different subdivisions and with different
    // apparatus: entries follow the exercises, not the gymnasts.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {10, 6, 2, 2, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 2, 1, 3, QStringLiteral("Bet"), QStringLiteral("A")}});
    // One entry per pair of subdivision and apparatus, sorted by subdivision and then by apparatus
    // number: 1/1, 1/2, 2/6.
    QCOMPARE(OMPLIRLLISTATROTACIONS(*m_cdb, false, 1),
             (QStringList{"1" + Ord + " SUBDIVISIÓ  -  CORDA", "1" + Ord + " SUBDIVISIÓ  -  CÈRCOL",
                          "2" + Ord + " SUBDIVISIÓ  -  MANS LLIURES"}));
    QCOMPARE(OMPLIRLLISTATROTACIONS(*m_cdb, false, 2).first(), "1" + Ord + " SUBDIVISIÓN  -  CUERDA");
    // Subdivision 0 means the competition is not divided: entries shrink to the apparatus name,
    // and the list by subdivision is empty.
    m_cdb->execute(QStringLiteral("UPDATE Rot SET Subdivisio = 0"));
    QCOMPARE(OMPLIRLLISTATROTACIONS(*m_cdb, false, 1), (QStringList{"CORDA", "CÈRCOL", "MANS LLIURES"}));
    QVERIFY(OMPLIRLLISTATROTACIONS(*m_cdb, true, 1).isEmpty());
    m_cdb->execute(QStringLiteral("Delete * from Rot"));
    QVERIFY(OMPLIRLLISTATROTACIONS(*m_cdb, false, 1).isEmpty());
}

void TstPrintingPassage::scoreSheets()
{
    // Anna is inserted first but has order 2, so the expected sheet, with Bet on top, shows that
    // the rows are sorted by OrdrePas and not by insertion.
    exercises({{10, 1, 1, 2, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 1, 1, 1, QStringLiteral("Bet"), QStringLiteral("A")},
               {12, 6, 2, 3, QStringLiteral("Carla"), QStringLiteral("B")}});
    // Only subdivision 2 has a schedule, so the first sheet has no start time in its band and the
    // second one does.
    m_cdb->execute(QStringLiteral("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (2, '9:30', '3''')"));
    format(QStringLiteral("FormatLlistatPaper"), QStringLiteral("CosLlistatPaper"), 42,
           {QStringLiteral("$Subdivisio"), QStringLiteral("$HCompeticio")},
           {QStringLiteral("Dorsal"), QStringLiteral("Cognoms"), QStringLiteral("Categoria"), QStringLiteral("NoSuchColumn")});
    // Two entries for three exercises: Anna and Bet share subdivision and apparatus and so go on
    // one sheet.
    const QStringList entries = OMPLIRLLISTATROTACIONS(*m_cdb, false, 1);
    QCOMPARE(entries.size(), 2);
    Dialeg d;
    d.opCom = 7;
    d.SdFormatCom = 42;
    d.idioma = 1;
    d.LsSeleccioClas = entries;
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
    const RecordingSurface &doc = *out.documents.front();
    // One page per entry, both in the same document.
    QCOMPARE(doc.pages.size(), 2);
    QCOMPARE(doc.texts(0), (QStringList{entries.at(0), "11", "Bet", "A", "10", "Anna", "A"}));
    // The start time prints as stored, and the free-hands sheet shows its apparatus.
    QCOMPARE(doc.texts(1), (QStringList{entries.at(1), "9:30", "12", "Carla", "B"}));
    // Free hands is stored as apparatus 6 and reported here as 5, one less than the number in Rot.
    QCOMPARE(job.estat().AparellImpres, 5);

    // An unchecked entry prints nothing; an entry whose exercises are gone prints its frame only.
    m_cdb->execute(QStringLiteral("Delete * from Rot where Aparell = 6"));
    // The entries are still those read before the delete, as when exercises disappear while the
    // dialog is open.
    d.LsSeleccioClasMarcada = {false, true};
    RecordingOutput second;
    TreballImpressio job2(*m_fdb, *m_cdb, d, second);
    job2.BtImprimir_Click();
    QCOMPARE(allTexts(*second.documents.front()), (QStringList{entries.at(1), "9:30"}));

    // Nothing checked, or no list: nothing printed, said as for the rankings.
    d.LsSeleccioClasMarcada = {false, false};
    RecordingOutput none;
    TreballImpressio job3(*m_fdb, *m_cdb, d, none);
    QCOMPARE(job3.BtImprimir_Click().estat, ResultatImpressio::SenseClassificacions);

    // The stock score sheet prints the name and the club of every exercise.
    d.SdFormatCom = 1;
    // Emptying the marks selects all the entries again after the run with nothing checked.
    d.LsSeleccioClasMarcada = {};
    RecordingOutput stock;
    TreballImpressio job4(*m_fdb, *m_cdb, d, stock);
    QCOMPARE(job4.BtImprimir_Click().estat, ResultatImpressio::Imprès);
    // Bet's exercise is on apparatus 1, so it outlived the delete above.
    QVERIFY(allTexts(*stock.documents.front()).contains(QStringLiteral("Bet")));
}

void TstPrintingPassage::defaultFormats()
{
    const QString table = QStringLiteral("FormatLlistatPas");
    // Two more formats beside the stock one, neither of them the default. The high ids keep them
    // apart from the stock format's id 1.
    for (int id : {10, 11})
        m_fdb->execute(QStringLiteral("INSERT INTO FormatLlistatPas (Id, Nom, Tipus, Predeterminat) VALUES (?, ?, '999999', 0)"),
                       {id, QStringLiteral("Meu %1").arg(id)});
    QList<FormatDisponible> list = formatsDisponibles(*m_fdb, table);
    QVERIFY(list.size() >= 3);
    // The stock format comes first in the list and is the default until another one is chosen.
    QCOMPARE(list.first().id, 1);
    QCOMPARE(formatPredeterminat(*m_fdb, table), 1);
    desarPredeterminat(*m_fdb, table, 11);
    QCOMPARE(formatPredeterminat(*m_fdb, table), 11);
    // Choosing 11 must also clear the flag on 1. Ids are counted as distinct because a format can
    // be spread over several rows with the same Id.
    QCOMPARE(m_fdb->scalar(QStringLiteral("select count(distinct Id) from FormatLlistatPas where predeterminat = true")).toInt(), 1);

    // Page headers keep one default per class: choosing a query-file header leaves the
    // competition-file default alone.
    QCOMPARE(formatPredeterminat(*m_fdb, QStringLiteral("FormatCap"), 0), 1);
    QCOMPARE(formatPredeterminat(*m_fdb, QStringLiteral("FormatCap"), 1), 3);
    desarPredeterminat(*m_fdb, QStringLiteral("FormatCap"), 4, 1);
    QCOMPARE(formatPredeterminat(*m_fdb, QStringLiteral("FormatCap"), 1), 4);
    QCOMPARE(formatPredeterminat(*m_fdb, QStringLiteral("FormatCap"), 0), 1);
    // The list for class 1 must hold headers of that class alone, so the class 0 default, 1, must
    // not show up in it.
    for (const FormatDisponible &f : formatsDisponibles(*m_fdb, QStringLiteral("FormatCap"), 1))
        QVERIFY(f.id == 3 || f.id == 4);

    // A table name outside the fixed list is never used.
    desarPredeterminat(*m_fdb, QStringLiteral("FormatCap; drop table FormatCap"), 2);
    QVERIFY(m_fdb->hasTable(QStringLiteral("FormatCap")));
    // A name outside the list gives an empty list of formats, even when it is just a plain word.
    QVERIFY(formatsDisponibles(*m_fdb, QStringLiteral("Dades")).isEmpty());
}

// Checks the categories with their check marks, the gymnast counts shown beside them, the
// subdivisions of the rankings and the pick list, all over one small set of gymnasts.
void TstPrintingPassage::categoriesList()
{
    m_cdb->execute(QStringLiteral("Delete * from gim"));
    // Values are bib, category, total and group flag. B has two gymnasts without marks, C one
    // individual with marks and one group without, and D'Or brings an apostrophe into the queries.
    const QList<QVariantList> gim = {{10, "A", "9.5", false}, {11, "B", QVariant(), false}, {12, "B", QVariant(), false},
                                     {13, "C", "8", false},   {14, "C", QVariant(), true}, {15, "D'Or", QVariant(), false}};
    for (const QVariantList &g : gim)
        m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Total, Conjunt) VALUES (?, 'x', ?, ?, ?)"), g);
    const QString generalPath = m_env->path(QStringLiteral("general-test.mdb"));
    // QFile::copy() does not overwrite, so a file left by an earlier run would make it fail.
    QFile::remove(generalPath);
    QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("General.mdb")), generalPath));
    // The copy takes over the permissions of its source, which may be read-only, and the test
    // writes to it below.
    QFile::setPermissions(generalPath, QFile::permissions(generalPath) | QFileDevice::WriteOwner);
    Database general = Database::open(generalPath);
    general.execute(QStringLiteral("Delete * from CategoriaGrup"));
    // Group g holds A and B and is listed, in upper case, as G. Group H holds just C, so it gets
    // no entry in the lists expected below.
    general.execute(QStringLiteral("INSERT INTO CategoriaGrup (Grup, Categoria) VALUES ('g', 'A'), ('g', 'B'), ('H', 'C')"));

    // From the main window: the groups holding two categories first, categories with marks checked.
    QList<EntradaMarcada> list = llistaCategories(*m_cdb, &general, QStringLiteral("(Totes)"), false);
    QCOMPARE(list, (QList<EntradaMarcada>{{"G", false}, {"A", true}, {"B", false}, {"C", true}, {"D'Or", false}}));
    // From a ranking window on one category: only that one.
    list = llistaCategories(*m_cdb, &general, QStringLiteral("D'Or"), true);
    // Here the check mark follows the window's category and not the marks: D'Or is checked without
    // any total, while A and C, which have one, are not.
    QCOMPARE(list, (QList<EntradaMarcada>{{"G", false}, {"A", false}, {"B", false}, {"C", false}, {"D'Or", true}}));

    // Counts: a group entry counts its member categories.
    QCOMPARE(comptarCategories(*m_cdb, &general, {{"G", true}}, false), 3);
    // C and D'Or give one individual each, bibs 13 and 15. C's other row is a group and is left
    // out, and A is listed but not checked. G above gives 3: one gymnast in A and two in B.
    QCOMPARE(comptarCategories(*m_cdb, &general, {{"C", true}, {"D'Or", true}, {"A", false}}, false), 2);
    // With the flag set the groups are counted instead: bib 14 alone.
    QCOMPARE(comptarCategories(*m_cdb, &general, {{"C", true}}, true), 1);
    // All the rows of gim but the group, bib 14.
    QCOMPARE(comptarIndividus(*m_cdb), 5);

    // The rankings tab's subdivisions.
    QCOMPARE(subdivisionsClassificacio(*m_cdb, false, 1), QStringList{"(No hi ha subdivisions)"});
    // Until now Rot was empty, which gave the single "no subdivisions" entry above.
    exercises({{10, 1, 2, 1, QStringLiteral("x"), QStringLiteral("A")}});
    m_cdb->execute(QStringLiteral("UPDATE Rot SET Total = '9.000'"));
    QCOMPARE(subdivisionsClassificacio(*m_cdb, false, 1), (QStringList{"Final", "2" + Ord + " Subdivisió"}));
    // The one exercise belongs to an individual, so the list for groups still finds no
    // subdivision.
    QCOMPARE(subdivisionsClassificacio(*m_cdb, true, 1), QStringList{"(No hi ha subdivisions)"});

    // The page-per-group pick list.
    QCOMPARE(valorsPerGrup(*m_cdb, false, 4), (QStringList{"A", "B", "C", "D'Or"}));
    // Option 4 lists the categories; option 0 has no values to pick from.
    QVERIFY(valorsPerGrup(*m_cdb, false, 0).isEmpty());
}

// The lists and counts the print dialog offers (the categories, checked where they hold marks, and
// their counts; the subdivisions of the rankings and of the order of passage; the page-per-group
// values) read over a category index of gim and a subdivision index of Rot that lost entries, or
// led them to other rows, after the open: each as over the sound file.
void TstPrintingPassage::listsOverADamagedIndex_data()
{
    QTest::addColumn<bool>("desviades");
    QTest::newRow("entries lost") << false;
    QTest::newRow("entries led to other rows") << true;
}

void TstPrintingPassage::listsOverADamagedIndex()
{
    QFETCH(bool, desviades);
    m_cdb->execute(QStringLiteral("Delete * from gim"));
    // D'Or has a single row, bib 14, and C's group is bib 13. Those two lose their entries below,
    // so a reader of the index would drop a whole category and miscount the groups.
    const QList<QVariantList> gim = {{10, "A", "9.5", false}, {11, "B", QVariant(), false}, {12, "C", "8", false},
                                     {13, "C", QVariant(), true}, {14, "D'Or", QVariant(), false}};
    for (const QVariantList &g : gim)
        m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Total, Conjunt) VALUES (?, 'x', ?, ?, ?)"), g);
    exercises({{10, 1, 1, 1, QStringLiteral("x"), QStringLiteral("A")},
               {11, 2, 1, 2, QStringLiteral("y"), QStringLiteral("B")},
               {12, 3, 2, 3, QStringLiteral("z"), QStringLiteral("C")}});
    // All rows get the same Control here, unlike in apparatusColumnsOverADamagedIndex(), where
    // each has its own.
    m_cdb->execute(QStringLiteral("UPDATE Rot SET Total = '9.000', Control = 0"));
    // Turns all the lists and counts into strings in a fixed order, so one comparison covers them
    // all. Checked categories end in " +" and the others in " -". No general database is passed,
    // so no group entries appear.
    const auto llistes = [&] {
        QStringList t;
        for (const EntradaMarcada &e : llistaCategories(*m_cdb, nullptr, QStringLiteral("(Totes)"), false))
            t << e.first + (e.second ? QStringLiteral(" +") : QStringLiteral(" -"));
        t << QString::number(comptarCategories(*m_cdb, nullptr, {{"C", true}, {"D'Or", true}}, false))
          << QString::number(comptarCategories(*m_cdb, nullptr, {{"C", true}}, true)) << QString::number(comptarIndividus(*m_cdb));
        return t + subdivisionsClassificacio(*m_cdb, false, 1) + valorsPerGrup(*m_cdb, false, 4) + OMPLIRLLISTATROTACIONS(*m_cdb, true, 1)
               + OMPLIRLLISTATROTACIONS(*m_cdb, false, 1);
    };
    const QStringList sa = llistes();
    // The two entries that depend on the rows about to be damaged must be there first: D'Or,
    // unchecked for lack of marks, and subdivision 2, whose single exercise is Num 12.
    QVERIFY(sa.contains(QStringLiteral("D'Or -")) && sa.contains("2" + Ord + " SUBDIVISIÓ"));
    // Both indexes are damaged below, so both are rebuilt when the function is left, also after a
    // failed check.
    const auto refer = qScopeGuard([&] {
        m_cdb->execute(QStringLiteral("REINDEX gim_Categoria"));
        m_cdb->execute(QStringLiteral("REINDEX Rot_Subdivisio_Control"));
    });
    if (desviades) {
        // Bib 10 is in category A, so the entries of C's group and of D'Or now lead to a row of
        // another category.
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal in (13, 14)"), QStringLiteral("Dorsal = 10"));
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 12"), QStringLiteral("Num = 10"));
    } else {
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal in (13, 14)"));
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 12"));
    }
    QCOMPARE(llistes(), sa);
}

void TstPrintingPassage::keyBoxes()
{
    // An empty box or a zero means one copy, and leading zeros are dropped.
    QCOMPARE(normalitzarCopies(QString()), QStringLiteral("1"));
    QCOMPARE(normalitzarCopies(QStringLiteral("0")), QStringLiteral("1"));
    QCOMPARE(normalitzarCopies(QStringLiteral("07")), QStringLiteral("7"));
    QCOMPARE(normalitzarTop(QStringLiteral("007")), QStringLiteral("7"));
    // The same clean-up as for copies, but an empty box or a zero falls back to 10 instead of 1.
    QCOMPARE(normalitzarTop(QStringLiteral("0")), QStringLiteral("10"));
    QCOMPARE(normalitzarTop(QString()), QStringLiteral("10"));
}

// The lists the print dialog offers (subdivisions of the order of passage and of the score sheets,
// the rankings tab's subdivisions, categories with their counts, the page-per-group values) read
// over an index of Rot or gim that lost a row's entry after the open, or led it to another row:
// each is the list the sound file gives, so a print of "all" is never short.
void TstPrintingPassage::printListsOverADamagedIndex_data()
{
    // The index to damage is part of the row, so one test body serves both tables; de is then a
    // condition on the table that index belongs to.
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("a");  // empty: the entry is lost
    QTest::newRow("subdivision index lost subdivision 2's only exercise")
        << "Rot_Subdivisio_Control" << "Num = 11" << QString();
    QTest::newRow("subdivision index leads it to subdivision 3's")
        << "Rot_Subdivisio_Control" << "Num = 11" << "Num = 12";
    QTest::newRow("category index lost category B's only member") << "gim_Categoria" << "Dorsal = 11" << QString();
    QTest::newRow("category index leads her to category C's") << "gim_Categoria" << "Dorsal = 11" << "Dorsal = 12";
}

void TstPrintingPassage::printListsOverADamagedIndex()
{
    QFETCH(QString, index);
    QFETCH(QString, de);
    QFETCH(QString, a);
    m_cdb->execute(QStringLiteral("Delete * from gim"));
    // The name comes from the data row, hence the brackets and arg(). The lambda refers to the
    // local index, which is declared earlier and so outlives the guard.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX [%1]").arg(index)); });
    // Each subdivision, apparatus and category has exactly one exercise, so a single bad index
    // entry is enough to make a whole list item disappear.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 2, 2, 2, QStringLiteral("Berta"), QStringLiteral("B")},
               {12, 3, 3, 3, QStringLiteral("Carla"), QStringLiteral("C")}});
    m_cdb->execute(QStringLiteral("UPDATE Rot SET Total = '9.000'"));
    for (const QVariantList &g : QList<QVariantList>{{10, "A", "9.5"}, {11, "B", "9"}, {12, "C", "8"}})
        m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Total, Conjunt) VALUES (?, 'x', ?, ?, false)"), g);
    // The "|" marks keep the lists apart: without them an item missing at the end of one list
    // could be made up for by an extra one at the start of the next.
    const auto llistes = [&] {
        QStringList out;
        out << OMPLIRLLISTATROTACIONS(*m_cdb, true, 1) << QStringLiteral("|") << OMPLIRLLISTATROTACIONS(*m_cdb, false, 1)
            << QStringLiteral("|") << subdivisionsClassificacio(*m_cdb, false, 1) << QStringLiteral("|");
        const QList<EntradaMarcada> cats = llistaCategories(*m_cdb, nullptr, QStringLiteral("(Totes)"), false);
        for (const EntradaMarcada &e : cats)
            out << e.first + (e.second ? QStringLiteral("+") : QString());
        // The three categories hold one individual each, so the sound count is 3, and a lost
        // member would make it 2.
        out << QStringLiteral("|")
            << QString::number(comptarCategories(*m_cdb, nullptr, {{"A", true}, {"B", true}, {"C", true}}, false))
            << QStringLiteral("|") << valorsPerGrup(*m_cdb, false, 4);
        return out;
    };
    const QStringList sa = llistes();
    QVERIFY(sa.contains("2" + Ord + " SUBDIVISIÓ"));
    // B is checked because its only gymnast has a total; losing her entry could cost the item
    // itself or just its mark, and both would show.
    QVERIFY(sa.contains(QStringLiteral("B+")));
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), index, de);
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), index, de, a);
    QCOMPARE(llistes(), sa);
}

// The apparatus columns of the printed order of passage (those of the categories each subdivision
// holds) over a subdivision index of Rot that lost a category's only exercise after the open, or led
// it to another subdivision's row: the print is the sound file's.
void TstPrintingPassage::orderOfPassageColumnsOverADamagedIndex_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("a");  // empty: the entries are lost
    QTest::newRow("lost category B's only exercise") << "Num = 12" << QString();
    // Num 20 is the group's exercise in subdivision 2, so the entry changes subdivision, category
    // and kind of exercise at once.
    QTest::newRow("led it to the group's of C") << "Num = 12" << "Num = 20";
}

void TstPrintingPassage::orderOfPassageColumnsOverADamagedIndex()
{
    QFETCH(QString, de);
    QFETCH(QString, a);
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX [Rot_Subdivisio_Control]")); });
    // Subdivision 2 mixes C's group with an individual of category A. Num 12 is the only exercise
    // of B, so the Pilota column of subdivision 1 hangs on that single row.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 2, 1, 2, QStringLiteral("Anna"), QStringLiteral("A")},
               {12, 3, 1, 3, QStringLiteral("Bet"), QStringLiteral("B")},
               {20, 3, 2, 5, QStringLiteral("Conjunt C"), QStringLiteral("C"), true},
               {21, 1, 2, 6, QStringLiteral("Clara"), QStringLiteral("A")}});
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCorI, DesAroI) VALUES ('A', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesPilI, DesAroI) VALUES ('B', '0', '0')"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesPil) VALUES ('C', '1')"));
    format(QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 42,
           {QStringLiteral("$Subdivisio")},
           {QStringLiteral("Num"), QStringLiteral("[2/Apa"), QStringLiteral("[3/Apa"), QStringLiteral("[4/Apa")});
    const QStringList entries = OMPLIRLLISTATROTACIONS(*m_cdb, true, 1);
    const auto textos = [&] {
        // Both subdivisions are printed, since an entry led elsewhere could spoil the page it left
        // as well as the one it points to.
        RecordingOutput out = print(6, 42, entries, {true, true});
        QStringList t;
        // The "|" after each page shows where an exercise was printed, so one that moves to the
        // other page is noticed.
        for (int i = 0; i < int(out.documents.front()->pages.size()); ++i)
            t << out.documents.front()->texts(i) << QStringLiteral("|");
        return t;
    };
    const QStringList sa = textos();
    // Bet's ball is marked in the third column, her category's.
    QCOMPARE(sa, (QStringList{"1" + Ord + " SUBDIVISIÓ", "10", "11", "X", "12", "X", "|", "2" + Ord + " SUBDIVISIÓ", "20", "21", "|"}));
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), de);
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("Rot_Subdivisio_Control"), de, a);
    QCOMPARE(textos(), sa);
}

// Another computer swaps two gymnasts' bibs (both tables, one write) while the score sheets are
// being printed, between the first sheet and the second: each sheet shows a gymnast with her own
// year of birth, never the year of the gymnast who held her bib before.
void TstPrintingPassage::scoreSheetsWithABibSwapBetweenSheets()
{
    m_cdb->execute(QStringLiteral("Delete * from gim"));
    // The years differ, 2010 and 2012, so the printed year tells which gymnast's row in gim it was
    // read from.
    m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Dataneix, Conjunt) VALUES "
                                  "(10, 'Anna', 'A', ?, false), (11, 'Berta', 'A', ?, false)"),
                   {QDate(2010, 3, 1), QDate(2012, 3, 1)});
    // One exercise in each of two subdivisions gives two entries and so two sheets, with room for
    // the swap in between.
    exercises({{10, 1, 1, 1, QStringLiteral("Anna"), QStringLiteral("A")},
               {11, 1, 2, 2, QStringLiteral("Berta"), QStringLiteral("A")}});
    // The name is in Rot itself, but the year of birth is only in gim, so each printed line joins
    // the two tables.
    format(QStringLiteral("FormatLlistatPaper"), QStringLiteral("CosLlistatPaper"), 43, {QStringLiteral("$Subdivisio")},
           {QStringLiteral("Dorsal"), QStringLiteral("Cognoms"), QStringLiteral("$Any")});
    Dialeg d;
    d.opCom = 7;
    d.SdFormatCom = 43;
    d.idioma = 1;
    d.LsSeleccioClas = OMPLIRLLISTATROTACIONS(*m_cdb, false, 1);
    QCOMPARE(d.LsSeleccioClas.size(), 2);
    bool canviat = false;
    // The hook is tied to Anna's name, a text that belongs to the first sheet alone, so the swap
    // comes when that sheet is under way and before Berta's.
    SortidaAmbGanxo out(QStringLiteral("Anna"), [&] {
        // A second connection to the same file plays the part of the other computer.
        Database altre = Database::open(m_cdb->path());
        // One transaction over both tables, so no reader finds gim already swapped and Rot not
        // yet.
        store::Transaction tx(altre);
        // The swap goes through the unused bib 99: 10 to 99, 11 to 10, 99 to 11. Going straight
        // from 10 to 11 would leave both gymnasts under one bib, with no way to tell them apart.
        // In the text %1 is the new bib and %2 the old one.
        for (const QString &t : {QStringLiteral("gim SET Dorsal = %1 WHERE Dorsal = %2"), QStringLiteral("Rot SET Num = %1 WHERE Num = %2")})
            for (const auto &[de, a] : {std::pair{10, 99}, std::pair{11, 10}, std::pair{99, 11}})
                altre.execute(QStringLiteral("UPDATE ") + t.arg(a).arg(de));
        tx.commit();
        canviat = true;
    });
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
    // Without this check the test would also pass if the hook had not fired and no swap had taken
    // place.
    QVERIFY(canviat);
    const RecordingSurface &doc = *out.documents.front();
    QCOMPARE(doc.pages.size(), 2);
    // mid(1) skips the band's entry text. The first sheet shows the state before the swap.
    QCOMPARE(doc.texts(0).mid(1), (QStringList{"10", "Anna", "2010"}));
    const QStringList segona = doc.texts(1).mid(1);
    // Either bib is accepted for Berta, the one before the swap or the one after it, but the year
    // must be hers. Rows read before the swap and matched by bib 11 afterwards would find Anna and
    // print 2010.
    QVERIFY2(segona == (QStringList{"10", "Berta", "2012"}) || segona == (QStringList{"11", "Berta", "2012"}),
             qPrintable(segona.join(QLatin1Char(' '))));
}

TORVEL_TEST_CLASS(TstPrintingPassage)

#include "tst_printing_passage.moc"
