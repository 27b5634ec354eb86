// The print engine over the recording surface: row measures, centring, text clipping and wrapping,
// boxes and shadows, the page frame's orientation fallback, copies, the team penalties list; the
// same list printed to PDF and read back; the stock formats' texts against the texts the language
// switch looks for, and, printed to PDF in each language, clear of the sides of their frames.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "common/messages.h"
#include "common/paths.h"
#include "printing/builders.h"
#include "printing/job.h"
#include "printing/kinds.h"
#include "printing/motor.h"
#include "printing/output.h"
#include "printing/passage.h"
#include "printing/primitives.h"
#include "printing/recipe.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "printtest.h"

using namespace printing;
using store::Database;
using store::Transaction;

namespace {

// One row of a format table, as a test writes it.
struct Row {
    // Rows are written as positional initialisers, so the field order is part of every table
    // below: code, first line, first column, last line, last column, then title, shading,
    // thickness and paper. Moving a field would silently change the geometry of the tests, since
    // the four numbers share one type.
    QString code;
    // What lf and cf mean depends on the element: for a text cf is a width, so {"Club", 1, 12, 40,
    // 0} starts at column 12. For a LINIA with sombrejat set, lf is the extent that counts towards
    // the right.
    double li = 0, ci = 0, lf = 0, cf = 0;
    QString titol = QString();
    // On a LINIA element this chooses the direction rather than a shadow: true draws an upright
    // line, false a horizontal one (see boxesAndLines).
    bool sombrejat = false;
    double gros = 0;
    // Reaches the database through addRows alone. The INSERT of addBody has no PosicioPaper, so a
    // value given here is ignored for body rows.
    QString paper = QStringLiteral("Vertical");
};

// For the tables that carry Nom and PosicioPaper, such as FormatCap, FormatPeu and
// FormatLlistatPenal. All the rows get the same Id, which is what makes them one format, and they
// are inserted in list order. The table name goes in with arg() because SQL cannot bind an
// identifier; the values are bound.
void addRows(Database &db, const QString &table, int id, const QList<Row> &rows)
{
    for (const Row &r : rows)
        db.execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, NomCamp, Titol, LiniaInicial, "
                                  "ColumnaInicial, LiniaFinal, ColumnaFinal, Sombrejat, GrosLinia) "
                                  "VALUES (?, 'test', ?, 'x', ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(table),
                   {id, r.paper, r.code, r.titol, r.li, r.ci, r.lf, r.cf, r.sombrejat, r.gros});
}

// The counterpart of addRows for the Cos... tables, whose INSERT leaves out Nom and PosicioPaper.
// The id has to equal that of the settings row or of the chosen format, since this is how the
// tests tie a body to its frame.
void addBody(Database &db, const QString &table, int id, const QList<Row> &rows)
{
    for (const Row &r : rows)
        db.execute(QStringLiteral("INSERT INTO [%1] (Id, Tipus, NomCamp, Titol, LiniaInicial, ColumnaInicial, "
                                  "LiniaFinal, ColumnaFinal, Sombrejat, GrosLinia) VALUES (?, 'x', ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(table),
                   {id, r.code, r.titol, r.li, r.ci, r.lf, r.cf, r.sombrejat, r.gros});
}

// The settings row of a test format of the penalties list.
void addSettings(Database &db, int id, double li, double ci, QVariant totalLinies, bool shading = false,
                 const QString &paper = QStringLiteral("Vertical"))
{
    // Tipus '999999' marks the row as settings and not as something to draw. The shading flag goes
    // into Multilinia. Colours hold red in the lowest byte, so 255 is red, 65280 green, 16711680
    // blue and 8421504 the grey (128, 128, 128); set 1 is red on green, set 2 blue on grey. A null
    // totalLinies sets no limit of records a page.
    db.execute(QStringLiteral("INSERT INTO FormatLlistatPenal (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                              "TipusLletre, Temany, TotalLinies, Multilinia, CFont1, CFons1, CFont2, CFons2) "
                              "VALUES (?, 'test', ?, '999999', ?, ?, 'Arial', 10, ?, ?, 255, 65280, 16711680, 8421504)"),
               {id, paper, li, ci, totalLinies, shading});
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, calling a _data slot before the
// test of the same name and init and cleanup around each data row. The competition file is built
// once and keeps what a test writes to it, while the formats are copied afresh, so order matters
// for tests that change gymnasts. QObject has to stay the first base for moc.
class TstPrinting : public QObject, protected FitxersImpressio {
    Q_OBJECT

private slots:
    // Runs once, before the first test; the competition it builds is the one every later init
    // reopens.
    void initTestCase();
    // Runs before each test and again before each data row, so a change to the formats never
    // reaches the next row.
    void init();
    // Runs after a failed test too, which is why the databases are closed here and not at the end
    // of each test.
    void cleanup();

    void rowMeasure_data();
    void rowMeasure();
    void centring_data();
    void centring();
    void textBox_data();
    void textBox();
    void boxesAndLines();
    void headerFooterOrientation_data();
    void headerFooterOrientation();
    void copiesNumberPagesFromOne();
    void penaltiesOrderAndValues();
    void penaltiesPageBreaksShadingAndOrigin();
    void nothingToPrint();
    void formatReadsNoSecret();
    void flags_data();
    void flags();
    void headerTimeWithoutZone_data();
    void headerTimeWithoutZone();
    void categoryApparatus();
    void pictures();
    void rankingAndListPasses();
    void penaltiesToPdf();
    void pdfErrorsAndSeparateFiles();
    void stockTextsAreSought();
    void stockTextsInsideFrames_data();
    // Kept last on purpose of order: it fills gim with marks and names in the shared competition
    // and does not undo it, whereas nothingToPrint counts on a competition without marks.
    void stockTextsInsideFrames();

private:
};

void TstPrinting::initTestCase()
{
    // rankingAndListPasses depends on this number: it splits the six gymnasts into two of category
    // A and four of category C and counts the texts on each page.
    crearCompeticio(6);
}

void TstPrinting::init()
{
    // Every test starts from the shipped stock formats and the same competition.
    QVERIFY(obrirFitxers());
    // The competition file is shared by the whole class, so penalties inserted by an earlier test
    // or data row are still there and would add rows to the next list.
    m_cdb->execute(QStringLiteral("Delete * from PenEquip"));
    // Gives the header fields known values to look for. Clau gets a value as well, so that
    // formatReadsNoSecret and penaltiesToPdf can tell that it is kept out of the print and not
    // merely empty.
    m_cdb->execute(QStringLiteral("UPDATE Dades SET Titol = ?, Lloc = ?, Data = ?, Clau = ?"),
                   {QStringLiteral("Trofeu de Primavera"), QStringLiteral("Girona"), QStringLiteral("12/04/2025"),
                    QStringLiteral("s3cret-key")});
}

void TstPrinting::cleanup()
{
    // The next obrirFitxers removes and copies the formats file again, so no connection to the old
    // one may remain open.
    tancarFitxers();
}

// ---------------------------------------------------------------------------------------------

void TstPrinting::rowMeasure_data()
{
    // The column names and types must match the QFETCH calls in rowMeasure exactly; a mismatch
    // shows up when the test runs, not when it is compiled.
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<double>("altLinia");
    QTest::addColumn<double>("margeEsquerre");
    QTest::addColumn<double>("margeDret");
    // A text makes the row twice its first line plus one line of type: 2 x 1 + 4.2 = 6.2. Its
    // width of 40 does not count towards the right margin, which stays at its starting column, 12.
    QTest::newRow("one text line at 1") << QList<Row>{{QStringLiteral("Club"), 1, 12, 40, 0}} << 6.2 << 12.0 << 12.0;
    QTest::newRow("texts at 0 are one line high")
        << QList<Row>{{QStringLiteral("Club"), 0, 2, 40, 0}, {QStringLiteral("VarPen"), 0, 50, 20, 0}} << 4.2 << 2.0 << 50.0;
    // The text alone would ask for 6.2, but the box ends at 10 and the taller one wins. Unlike a
    // text, a box does count its far side: the right margin is 150.
    QTest::newRow("a taller box sets the height")
        << QList<Row>{{QStringLiteral("REQUADRE"), 0, 0, 10, 150}, {QStringLiteral("Club"), 1, 5, 40, 0}} << 10.0 << 0.0 << 150.0;
    // The upright line starts at column 60 with an extent of 3, so the right margin becomes 60 + 3
    // = 63. The height remains the 6.2 of the text.
    QTest::newRow("a vertical line reaches right by its extent")
        << QList<Row>{{QStringLiteral("Club"), 1, 5, 40, 0}, {QStringLiteral("LINIA"), 2, 60, 3, 0, QString(), true}}
        << 6.2 << 5.0 << 63.0;
    // Nothing to measure leaves the height at the 7.5 that rowMeasure put in beforehand. The
    // margins keep the values the search for a minimum and a maximum starts from, 10000 and 0, so
    // a left margin of 10000 means an empty body.
    QTest::newRow("no elements") << QList<Row>{} << 7.5 << 10000.0 << 0.0;
}

void TstPrinting::rowMeasure()
{
    QFETCH(QList<Row>, rows);
    // Id 50 is the same as SdFormatCom below; the measure finds the body rows through it.
    addBody(*m_fdb, QStringLiteral("CosLlistatPenal"), 50, rows);
    Dialeg d;
    d.SdFormatCom = 50;
    EstatMotor st;
    st.TipusFormat = QStringLiteral("FormatLlistatPenal");
    st.TipusCos = QStringLiteral("CosLlistatPenal");
    // Set before the call so that the row with no elements can show that the height is left alone.
    st.AltLinia = 7.5;
    // The results are read from st afterwards: the engine works on the caller's state, so st and d
    // must live as long as m.
    Motor m(*m_fdb, *m_cdb, d, st);
    RecordingSurface s;
    // The row heights expected in the data are worked out with this line height; another value
    // would change each expected height that comes from a text.
    s.lineHeight = 4.2;
    m.setSurface(&s);
    m.CALCULARMARGESALTDELINIA();
    QFETCH(double, altLinia);
    QCOMPARE(st.AltLinia, altLinia);
    QFETCH(double, margeEsquerre);
    QCOMPARE(st.MargeEsquerre, margeEsquerre);
    QFETCH(double, margeDret);
    QCOMPARE(st.MargeDret, margeDret);
}

void TstPrinting::centring_data()
{
    // band, header and footer are three separate formats, because the shift must come from the
    // extent of the whole page and not from one of them.
    QTest::addColumn<QList<Row>>("band");
    QTest::addColumn<QList<Row>>("header");
    QTest::addColumn<QList<Row>>("footer");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    const QSizeF a4(210, 297);
    // Rows: code, LiniaInicial, ColumnaInicial, LiniaFinal, ColumnaFinal.
    QTest::newRow("10 to 190 on 210")
        << QList<Row>{{QStringLiteral("TEXT"), 30, 50, 0, 50}} << QList<Row>{{QStringLiteral("TEXT"), 10, 10, 0, 100}}
        << QList<Row>{{QStringLiteral("TEXT"), 250, 100, 7, 90}} << a4 << 5 << 15;
    // The text ends at 6 + 209 = 215, and with an equal margin on the right it would need 221, 11
    // more than the page. When the content is too wide the shift is the whole excess, not half,
    // but no more than the left margin: 6, which brings the content to column 0.
    QTest::newRow("11 wider with a 6 mm margin moves 6 left")
        << QList<Row>{{QStringLiteral("TEXT"), 0, 6, 0, 209}} << QList<Row>{} << QList<Row>{} << a4 << -6 << 15;
    // Here 20 + 185 + 20 = 225 is 15 too wide, less than the margin of 20, so the whole excess is
    // taken and 5 mm of margin remain.
    QTest::newRow("15 wider with a 20 mm margin moves 15 left")
        << QList<Row>{{QStringLiteral("TEXT"), 0, 20, 0, 185}} << QList<Row>{} << QList<Row>{} << a4 << -15 << 15;
    QTest::newRow("40 mm free vertically moves 15 down")
        << QList<Row>{{QStringLiteral("LINIA"), 10, 0, 227, 210}} << QList<Row>{} << QList<Row>{} << QSizeF(210, 287) << 0 << 15;
    // Below the limit the half is used as it is: 287 - 265 - 10 = 12, and 12 / 2 = 6.
    QTest::newRow("12 mm free vertically moves 6 down")
        << QList<Row>{{QStringLiteral("LINIA"), 10, 0, 255, 210}} << QList<Row>{} << QList<Row>{} << QSizeF(210, 287) << 0 << 6;
    // Halves go to the even number: (200 - 195) / 2 = 2.5 becomes 2, while the next row has (200 -
    // 193) / 2 = 3.5 and becomes 4. Ordinary rounding up would give 3 here, so the pair of rows
    // tells the two apart.
    QTest::newRow("2.5 rounds to 2") << QList<Row>{{QStringLiteral("TEXT"), 0, 0, 0, 195}} << QList<Row>{}
                                     << QList<Row>{} << QSizeF(200, 287) << 2 << 15;
    QTest::newRow("3.5 rounds to 4") << QList<Row>{{QStringLiteral("TEXT"), 0, 0, 0, 193}} << QList<Row>{}
                                     << QList<Row>{} << QSizeF(200, 287) << 4 << 15;
}

void TstPrinting::centring()
{
    QFETCH(QList<Row>, band);
    QFETCH(QList<Row>, header);
    QFETCH(QList<Row>, footer);
    // The same Id serves for the three tables; they are told apart by name, and each is reached
    // through its own field of the dialog.
    addRows(*m_fdb, QStringLiteral("FormatLlistatPenal"), 51, band);
    addRows(*m_fdb, QStringLiteral("FormatCap"), 51, header);
    addRows(*m_fdb, QStringLiteral("FormatPeu"), 51, footer);
    Dialeg d;
    d.SdFormatCom = 51;
    // An empty list is passed as format 0, no header chosen, in place of an id that has no rows.
    // The footer does the same.
    d.SdFormatCom0 = header.isEmpty() ? 0 : 51;
    d.SdFormatCom2 = footer.isEmpty() ? 0 : 51;
    EstatMotor st;
    st.TipusFormat = QStringLiteral("FormatLlistatPenal");
    Motor m(*m_fdb, *m_cdb, d, st);
    QFETCH(QSizeF, page);
    // Needs no surface: the shift comes from the numbers in the format tables and the page size,
    // so it can be worked out before anything is drawn.
    m.CENTRARDOCUMENT(page);
    QFETCH(int, dx);
    QCOMPARE(st.DesplacamentX, dx);
    QFETCH(int, dy);
    QCOMPARE(st.DesplacamentY, dy);
}

void TstPrinting::textBox_data()
{
    // Characters are 2 mm wide and lines 4 mm high.
    QTest::addColumn<QString>("text");
    // In these cases the box starts at column 100, so an x of 100 means flush left and any excess
    // is the shift the alignment gave.
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<double>>("xs");
    // Alignment codes as the rows show them: 0 left, 1 right, 2 centred.
    QTest::newRow("fits, left") << "ABC" << 10.0 << 0 << false << QStringList{"ABC"} << QList<double>{100};
    // Five characters take 10 mm, less than 11, and a sixth would not fit. The cut text is then
    // aligned by its own width: 100 + 11 - 10 = 101.
    QTest::newRow("right aligned, cut flush right")
        << "ABCDEFGHIJ" << 11.0 << 1 << false << QStringList{"ABCDE"} << QList<double>{101};
    // Two characters take 4 mm of 10, and half of the remaining 6 goes in front: 103.
    QTest::newRow("centred") << "AB" << 10.0 << 2 << false << QStringList{"AB"} << QList<double>{103};
    // The comparison is strict. ABCDE measures 5 x 2 = 10, the same as the box, and loses its last
    // character.
    QTest::newRow("a width equal to the box does not fit") << "ABCDE" << 10.0 << 0 << false << QStringList{"ABCD"}
                                                         << QList<double>{100};
    // Width 0 means no box: nothing is cut, and the right alignment asked for is ignored, as there
    // is no side to align to.
    QTest::newRow("no width prints the whole text") << "ABCDEFGHIJ" << 0.0 << 1 << false << QStringList{"ABCDEFGHIJ"}
                                                   << QList<double>{100};
    // Two words with their blank would take 7 x 2 = 14 mm, more than 9, so each line holds one
    // word; the blank at the break is dropped.
    QTest::newRow("three words, one a line") << "aaa bbb ccc" << 9.0 << 0 << true << QStringList{"aaa", "bbb", "ccc"}
                                             << QList<double>{100, 100, 100};
    // With no blank to break at, the word is cut by characters: four take 8 mm, under 9, and a
    // fifth would make 10.
    QTest::newRow("a long word breaks where it stops fitting")
        << "abcdefghij" << 9.0 << 0 << true << QStringList{"abcd", "efgh", "ij"} << QList<double>{100, 100, 100};
    // Each line is aligned by its own width: "aa" is 4 mm wide and starts at 106, "bbbb" is 8 mm
    // wide and starts at 102.
    QTest::newRow("wrapped lines align one by one")
        << "aa bbbb" << 10.0 << 1 << true << QStringList{"aa", "bbbb"} << QList<double>{106, 102};
    // A character of 2 mm never fits in 1 mm, yet each line takes one all the same; without that
    // the wrapping could not advance through the text.
    QTest::newRow("every line takes a character") << "abc" << 1.0 << 0 << true << QStringList{"a", "b", "c"}
                                                  << QList<double>{100, 100, 100};
}

void TstPrinting::textBox()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<double>, xs);
    RecordingSurface s;
    s.charWidth = 2;
    s.lineHeight = 4;
    Primitives p(s);
    Element e;
    e.Columna = 100;
    e.Linia = 20;
    QFETCH(double, width);
    // For a text ColumnaFinal is a width, not a column; boxesAndLines uses the same field as the
    // right edge of a box.
    e.ColumnaFinal = width;
    QFETCH(int, align);
    e.Aliniacio = align;
    QFETCH(bool, wrap);
    e.Multilinia = wrap;
    QFETCH(QString, text);
    e.Valor = text;
    e.CFont1 = 255;
    p.DIBUIXATEXTICAMPS(e);
    const QList<RecordedOp> ops = s.ops(0, RecordedOp::Text);
    // Compared before the loop on purpose: a failed QCOMPARE leaves the function, so xs, which has
    // one entry a line, is not read past its end.
    QCOMPARE(s.texts(0), lines);
    for (int i = 0; i < ops.size(); ++i) {
        QCOMPARE(ops.at(i).x, xs.at(i));
        // Lines follow one another at exactly the line height, 4 mm, starting from Linia, whatever
        // their alignment.
        QCOMPARE(ops.at(i).y, 20.0 + 4 * i);
        // The stored number has red in its lowest byte, so 255 is pure red; read as 0xRRGGBB it
        // would come out blue.
        QCOMPARE(ops.at(i).color, QColor(255, 0, 0));
    }
}

void TstPrinting::boxesAndLines()
{
    RecordingSurface s;
    Primitives p(s);
    Element e;
    e.Columna = 10;
    e.Linia = 20;
    // For boxes and lines ColumnaFinal and LiniaFinal are the far edges themselves, so this box
    // spans 10 to 60 and 20 to 40, not 10 to 70.
    e.ColumnaFinal = 60;
    e.LiniaFinal = 40;
    e.Gruix = 2;  // GrosLinia 4
    e.Sombrejat = true;
    e.CFont1 = 255;
    e.CFons1 = 16777215;
    e.CFont2 = 8421504;
    // Expected to paint seven rectangles in a fixed order: two of shadow, one of fill, four of
    // border. The order matters because later ones cover earlier ones.
    p.DIBUIXARECUARDRE(e);
    const auto rect = [](const RecordedOp &op) { return QRectF(op.x, op.y, op.w, op.h); };
    QList<RecordedOp> ops = s.ops(0, RecordedOp::Rect);
    QCOMPARE(ops.size(), 7);
    // Shadow 2 mm below and to the right, then fill, then four border bars 2 mm thick.
    QCOMPARE(rect(ops.at(0)), QRectF(QPointF(14, 42), QPointF(64, 44)));
    QCOMPARE(rect(ops.at(1)), QRectF(QPointF(62, 24), QPointF(64, 44)));
    QCOMPARE(ops.at(0).color, QColor(128, 128, 128));
    // The fill covers the box up to its nominal edges; the border bars come after it and paint
    // over its top and left.
    QCOMPARE(rect(ops.at(2)), QRectF(QPointF(10, 20), QPointF(60, 40)));
    QCOMPARE(ops.at(2).color, QColor(Qt::white));
    // The top and left bars lie inside the box, while the bottom and right ones begin at its far
    // edge and hang outside. With a thickness of 2, a box given as 10 to 60 by 20 to 40 therefore
    // takes up 10 to 62 by 20 to 42.
    QCOMPARE(rect(ops.at(3)), QRectF(QPointF(10, 20), QPointF(60, 22)));
    QCOMPARE(rect(ops.at(4)), QRectF(QPointF(10, 40), QPointF(60, 42)));
    // Both upright bars run down to 42, not 40, so that the bottom corners are closed.
    QCOMPARE(rect(ops.at(5)), QRectF(QPointF(10, 20), QPointF(12, 42)));
    QCOMPARE(rect(ops.at(6)), QRectF(QPointF(60, 20), QPointF(62, 42)));
    QCOMPARE(ops.at(6).color, QColor(Qt::red));

    // GrosLinia 7: no shadow shows.
    RecordingSurface s2;
    // A new surface, since operations pile up on the old one and the counts below would include
    // those of the first box.
    Primitives p2(s2);
    e.Gruix = 3.5;
    p2.DIBUIXARECUARDRE(e);
    // Fill and four bars: the two shadow rectangles are left out although Sombrejat is still true.
    QCOMPARE(s2.ops(0, RecordedOp::Rect).size(), 5);
    // The shadow's offset does not simply grow with the thickness: it is 1.0 for no thickness, 0.0
    // for 0.75 and 3.0 for 2.5. Replacing it with a proportion of the thickness would change how
    // existing formats print.
    QCOMPARE(desplacamentOmbra(0), 1.0);
    QCOMPARE(desplacamentOmbra(2.5), 3.0);
    QCOMPARE(desplacamentOmbra(0.75), 0.0);

    // Lines: a horizontal bar to the right edge, a vertical bar to the bottom edge.
    RecordingSurface s3;
    Primitives p3(s3);
    e.Gruix = 0.5;
    // For a line this flag is the direction: false draws along the top edge from 10 to 60, true
    // down the left edge from 20 to 40. The same element gives both bars, each 0.5 thick.
    e.Sombrejat = false;
    p3.DIBUIXALINIA(e);
    e.Sombrejat = true;
    p3.DIBUIXALINIA(e);
    ops = s3.ops(0, RecordedOp::Rect);
    QCOMPARE(rect(ops.at(0)), QRectF(QPointF(10, 20), QPointF(60, 20.5)));
    QCOMPARE(rect(ops.at(1)), QRectF(QPointF(10, 20), QPointF(10.5, 40)));
}

void TstPrinting::headerFooterOrientation_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // Format 20 is portrait and 21 landscape; 1 and 2 are the stock ones of each orientation.
    // Orientation 1 is portrait paper, 2 landscape. When the chosen format does not suit the
    // paper, the stock format that does suit it replaces it, hence "stock landscape" for 20 on 2.
    QTest::newRow("portrait frame on landscape paper") << 20 << 2 << "stock landscape" << "stock landscape";
    QTest::newRow("landscape frame on portrait paper") << 21 << 1 << "stock portrait" << "stock portrait";
    QTest::newRow("portrait frame on portrait paper") << 20 << 1 << "own portrait" << "own portrait";
    QTest::newRow("landscape frame on landscape paper") << 21 << 2 << "own landscape" << "own landscape";
}

void TstPrinting::headerFooterOrientation()
{
    for (const QString &table : {QStringLiteral("FormatCap"), QStringLiteral("FormatPeu")}) {
        // The shipped rows go first, because the formats 1 and 2 written below would otherwise be
        // mixed with the stock ones of the same Id.
        m_fdb->execute(QStringLiteral("Delete * from %1").arg(table));
        const QString h = QStringLiteral("Horitzontal");
        addRows(*m_fdb, table, 1, {{QStringLiteral("TEXT"), 1, 1, 50, 0, QStringLiteral("stock portrait")}});
        addRows(*m_fdb, table, 2, {{QStringLiteral("TEXT"), 1, 1, 50, 0, QStringLiteral("stock landscape"), false, 0, h}});
        addRows(*m_fdb, table, 20, {{QStringLiteral("TEXT"), 1, 1, 50, 0, QStringLiteral("own portrait")}});
        addRows(*m_fdb, table, 21, {{QStringLiteral("TEXT"), 1, 1, 50, 0, QStringLiteral("own landscape"), false, 0, h}});
    }
    Dialeg d;
    // No document frame, so that the texts recorded come from the header and the footer alone.
    d.SdFormatCom = 0;
    QFETCH(int, id);
    // One id for both fields works because the loop above wrote the same four formats to both
    // tables.
    d.SdFormatCom0 = d.SdFormatCom2 = id;
    EstatMotor st;
    st.TipusFormat = QStringLiteral("FormatLlistatPenal");
    QFETCH(int, orientation);
    // The orientation is set in the engine's state, not in the dialog: what decides the fallback
    // is the paper being printed on, compared with PosicioPaper of the chosen format.
    st.orientacio = static_cast<Orientation>(orientation);
    Motor m(*m_fdb, *m_cdb, d, st);
    RecordingSurface s;
    m.setSurface(&s);
    // Header before footer, as the comparison below looks at the texts in drawing order. Both hold
    // the same words, so a missing call shows up as one text too few.
    m.FORMATENCAPCALAMENT();
    m.FORMATPEUDEPAGINA();
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QCOMPARE(s.texts(0), (QStringList{header, footer}));
}

void TstPrinting::copiesNumberPagesFromOne()
{
    m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES ('1', 'Club A', '0.5', 'x')"));
    // The null leaves the page without a limit of records; with a single penalty each copy then
    // has one page.
    addSettings(*m_fdb, 30, 40, 0, QVariant());
    addBody(*m_fdb, QStringLiteral("CosLlistatPenal"), 30, {{QStringLiteral("Club"), 1, 0, 60, 0}});
    addRows(*m_fdb, QStringLiteral("FormatPeu"), 30, {{QStringLiteral("NumPagina"), 280, 180, 20, 0}});
    // An empty box and "0" both count as one copy, so a print asked for without a usable number
    // still comes out.
    for (const QString &asked : {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("0")}) {
        Dialeg d;
        d.opCom = 5;
        d.SdFormatCom = 30;
        d.SdFormatCom2 = 30;
        d.TxCopia = asked;
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        const ResultatImpressio r = job.BtImprimir_Click();
        QCOMPARE(r.estat, ResultatImpressio::Imprès);
        const int copies = asked == QLatin1String("3") ? 3 : 1;
        QCOMPARE(int(out.documents.size()), copies);
        // Each copy is a document of its own, begun and ended separately.
        QCOMPARE(out.ended, copies);
        for (const auto &doc : out.documents) {
            QCOMPARE(doc->pages.size(), 1);
            // The page number is drawn before the rows, as part of the page's frame. It is "1" in
            // each copy: the counter starts again for every document instead of running on to 2
            // and 3.
            QCOMPARE(doc->texts(0), (QStringList{"1", "Club A"}));
        }
        // The job writes the number it really used back into the dialog, so after "" or "0" the
        // field reads "1".
        if (copies == 1)
            QCOMPARE(d.TxCopia, QStringLiteral("1"));
    }
}

void TstPrinting::penaltiesOrderAndValues()
{
    // Chosen to meet each rule: a code shared by two teams, a team that is empty, one that is
    // null, and values of five, six and seven characters.
    const QList<QStringList> penalties = {
        {"2", "Club B", "01.500", "Late entry"}, {"1", "Club B", "00.500", "Dress"}, {"1", "Club A", "07.250", "Music"},
        {"3", "", "1.000", "No team"},          {"4", "<null>", "1.000", "No team either"},
        {"5", "Club C", "012.500", "Seven characters"}, {"6", "Club C", "0.500", "Five characters"},
    };
    // The text "<null>" is a marker of this test, turned into an SQL NULL, since a list of strings
    // cannot hold one.
    for (const QStringList &p : penalties)
        m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES (?, ?, ?, ?)"),
                       {p[0], p[1] == QLatin1String("<null>") ? QVariant() : QVariant(p[1]), p[2], p[3]});
    addSettings(*m_fdb, 31, 40, 0, QVariant());
    addBody(*m_fdb, QStringLiteral("CosLlistatPenal"), 31,
            {{QStringLiteral("NumPen"), 1, 0, 10, 0}, {QStringLiteral("Club"), 1, 12, 40, 0},
             {QStringLiteral("VarPen"), 1, 60, 20, 0}});
    // Prints with the given order and returns the texts as a flat list, three a penalty: code,
    // team, value. Without a document it returns an empty list, so the comparison fails cleanly
    // instead of reading front() of nothing.
    const auto print = [&](int order) {
        Dialeg d;
        d.opCom = 5;
        d.SdFormatCom = 31;
        d.CbOrdreCom = order;
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        job.BtImprimir_Click();
        return out.documents.empty() ? QStringList() : allTexts(*out.documents.front());
    };
    // Penalties 3 and 4 have no team and are left out. A value of six characters loses its leading
    // zero ("07.250" gives "7.250"), whereas "012.500" with seven and "0.500" with five are
    // printed as stored.
    QCOMPARE(print(0), (QStringList{"1", "Club A", "7.250", "1", "Club B", "0.500", "2", "Club B", "1.500", "5",
                                    "Club C", "012.500", "6", "Club C", "0.500"}));
    // With these data sorting by code and sorting by team give the same list, so the two orders
    // can be told apart only after the change below.
    QCOMPARE(print(1), (QStringList{"1", "Club A", "7.250", "1", "Club B", "0.500", "2", "Club B", "1.500", "5",
                                    "Club C", "012.500", "6", "Club C", "0.500"}));
    m_cdb->execute(QStringLiteral("UPDATE PenEquip SET Club = 'Club Z' WHERE NumPen = '1' AND Club = 'Club A'"));
    // By code the two first penalties come first; by team Club Z's comes last.
    QCOMPARE(print(0).mid(0, 3), (QStringList{"1", "Club B", "0.500"}));
    // Five penalties of three texts make 15, so the last begins at index 12; taking everything
    // from there on also shows that nothing follows it.
    QCOMPARE(print(1).mid(12), (QStringList{"1", "Club Z", "7.250"}));
}

void TstPrinting::penaltiesPageBreaksShadingAndOrigin()
{
    // Four penalties against a limit of three a page, the smallest number that forces a second
    // page.
    for (int i = 1; i <= 4; ++i)
        m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES (?, ?, '1', '')"),
                       {QString::number(i), QStringLiteral("Club %1").arg(i)});
    // At most 3 records a page, shading on, body origin at column 20 and line 40.
    addSettings(*m_fdb, 32, 40, 20, 3, true);
    // The box is 5 high and the text asks for 6, so the text sets the step between rows. The box
    // and the text share column 5 to show that the origin moves one and not the other.
    addBody(*m_fdb, QStringLiteral("CosLlistatPenal"), 32,
            {{QStringLiteral("REQUADRE"), 0, 5, 5, 30}, {QStringLiteral("Club"), 1, 5, 40, 0}});
    // The page number goes on each page as its second text, after the frame's, which fixes the
    // indexes used below: the first row's text is number 2.
    addRows(*m_fdb, QStringLiteral("FormatPeu"), 32, {{QStringLiteral("NumPagina"), 280, 180, 20, 0}});
    addRows(*m_fdb, QStringLiteral("FormatLlistatPenal"), 32, {{QStringLiteral("TEXT"), 10, 0, 100, 0, QStringLiteral("Frame")}});
    Dialeg d;
    d.opCom = 5;
    d.SdFormatCom = 32;
    d.SdFormatCom2 = 32;
    RecordingOutput out;
    // The row height of 6, and with it the distance from 41 to 47, is worked out with this value,
    // so it is set before the job runs.
    out.lineHeight = 4;
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
    const RecordingSurface &s = *out.documents.front();
    QCOMPARE(s.pages.size(), 2);
    QCOMPARE(s.texts(0), (QStringList{"Frame", "1", "Club 1", "Club 2", "Club 3"}));
    QCOMPARE(s.texts(1), (QStringList{"Frame", "2", "Club 4"}));
    // Row height 2 x 1 + 4 = 6; the box stays at column 5, the text moves with the origin to 25.
    const QList<RecordedOp> texts = s.ops(0, RecordedOp::Text);
    QCOMPARE(texts.at(2).x, 25.0);
    QCOMPARE(texts.at(2).y, 41.0);
    QCOMPARE(texts.at(3).y, 47.0);
    // Rows alternate between the two colour sets, beginning with set 1, so the third and last row
    // of the page has set 1 again.
    QCOMPARE(texts.at(2).color, QColor(Qt::red));   // set 1 text colour 255
    QCOMPARE(texts.at(3).color, QColor(Qt::blue));  // set 2 text colour 16711680
    const QList<RecordedOp> rects = s.ops(0, RecordedOp::Rect);
    // Each row: shading band from the body's left to right extent, then the box's seven bars.
    QCOMPARE(rects.at(0).color, QColor(Qt::green));  // band of set 1: 65280
    QCOMPARE(rects.at(0).x, 5.0);
    QCOMPARE(rects.at(0).y, 40.2);
    QCOMPARE(rects.at(1).x, 5.0);  // the box's fill, at column 5 whatever the origin
    // The first row of page 2 takes set 1 again, although the last row of page 1 did too.
    QCOMPARE(s.ops(1, RecordedOp::Text).at(2).color, QColor(Qt::red));
    QCOMPARE(s.ops(1, RecordedOp::Rect).at(0).color, QColor(Qt::green));

    // Without a line limit the records fill the page.
    m_fdb->execute(QStringLiteral("UPDATE FormatLlistatPenal SET TotalLinies = 0 WHERE Id = 32"));
    RecordingOutput out2;
    TreballImpressio job2(*m_fdb, *m_cdb, d, out2);
    job2.BtImprimir_Click();
    QCOMPARE(out2.documents.front()->pages.size(), 1);
}

void TstPrinting::nothingToPrint()
{
    // The stock formats have frame texts of their own, yet they do not count: without records no
    // page may be drawn at all.
    Dialeg d;
    d.opCom = 5;
    d.SdFormatCom = 1;
    d.SdFormatCom0 = 1;
    d.SdFormatCom2 = 1;
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    const ResultatImpressio r = job.BtImprimir_Click();
    QCOMPARE(r.estat, ResultatImpressio::ResPerImprimir);
    // The result alone would not be enough: a page with only its header could have been drawn and
    // still be reported as empty.
    QCOMPARE(out.pagesDrawn(), 0);
    // A penalty without a team is left out too.
    m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen) VALUES ('1', '', '1')"));
    RecordingOutput out2;
    TreballImpressio job2(*m_fdb, *m_cdb, d, out2);
    QCOMPARE(job2.BtImprimir_Click().estat, ResultatImpressio::ResPerImprimir);

    // The rankings tab with nothing drawn says so with its own message.
    Dialeg r2;
    // Tab 0 chooses the rankings and takes its format from SdFormat, not from SdFormatCom as the
    // lists do. The competition is built without marks, so there is nobody to rank.
    r2.tab = 0;
    r2.opClas = 0;
    r2.SdFormat = 1;
    RecordingOutput out3;
    TreballImpressio job3(*m_fdb, *m_cdb, r2, out3);
    QCOMPARE(job3.BtImprimir_Click().estat, ResultatImpressio::SenseClassificacions);
}

void TstPrinting::formatReadsNoSecret()
{
    // NomCamp names the column whose value is printed, so a format could ask for any of them. Clau
    // appears in two letter cases because Access compares column names without regard to case, and
    // a check on the exact spelling would let one through. A column that does not exist is skipped
    // without stopping the ones after it.
    addRows(*m_fdb, QStringLiteral("FormatLlistatPenal"), 33,
            {{QStringLiteral("Titol"), 1, 0, 100, 0}, {QStringLiteral("Clau"), 6, 0, 100, 0},
             {QStringLiteral("clau"), 11, 0, 100, 0}, {QStringLiteral("Lloc"), 16, 0, 100, 0},
             {QStringLiteral("1LogoNom"), 21, 0, 100, 0}, {QStringLiteral("NoSuchColumn"), 26, 0, 100, 0}});
    Dialeg d;
    d.SdFormatCom = 33;
    EstatMotor st;
    st.TipusFormat = QStringLiteral("FormatLlistatPenal");
    Motor m(*m_fdb, *m_cdb, d, st);
    RecordingSurface s;
    m.setSurface(&s);
    // Draws the frame and starts the document: before this call nothing is marked as begun, and
    // afterwards the page counter stands at 1.
    m.FORMATDOCUMENT();
    QCOMPARE(s.texts(0), (QStringList{"Trofeu de Primavera", "Girona"}));
    QVERIFY(st.DocumentIniciat);
    QCOMPARE(st.ComptadorPagines, 1);
    // The static check is tried directly too, because a column by this name need not exist in the
    // table: drawing nothing would not show whether it was refused or not found.
    QVERIFY(!Motor::campLlegible(QStringLiteral("Contrasenya")));
    QVERIFY(Motor::campLlegible(QStringLiteral("Lloc")));
}

void TstPrinting::flags_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found");
    // ESP has a picture in both folders, so this row also shows that Flags comes before
    // Flags/Country.
    QTest::newRow("in Flags") << "ESP" << "Flags/ESP.bmp";
    QTest::newRow("only in Flags/Country") << "ITA" << "Flags/Country/ITA.bmp";
    // The path comes back with the file's own letter case, not that of the code asked for, so it
    // also opens where file names are case sensitive.
    QTest::newRow("letter case of the file") << "esp" << "Flags/ESP.bmp";
    QTest::newRow("neither") << "FRA" << "";
    // The code comes from data and becomes part of a file name, so anything that is not a plain
    // code is refused before looking on disk; otherwise ".." could leave the flag folders.
    QTest::newRow("a path is no code") << "../RG/format" << "";
    QTest::newRow("a blank is no code") << "ES P" << "";
    QTest::newRow("empty") << "" << "";
}

void TstPrinting::flags()
{
    const QString root = common::Paths::dataRoot();
    // mkpath makes both levels and does not mind if they exist, which they do from the second data
    // row on.
    QDir().mkpath(root + QStringLiteral("/Flags/Country"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(root + QStringLiteral("/Flags/ESP.bmp")));
    QVERIFY(img.save(root + QStringLiteral("/Flags/Country/ITA.bmp")));
    QVERIFY(img.save(root + QStringLiteral("/Flags/Country/ESP.bmp")));
    // A picture outside the flag folders, which the row with "../RG/format" must not bring back.
    QVERIFY(img.save(common::Paths::programFolder() + QStringLiteral("/format.bmp")));
    QFETCH(QString, found);
    QFETCH(QString, code);
    const QString path = Primitives::BUSCARBANDERES(code);
    // "Not found" is an empty path, which is why an empty expected value must not be joined to the
    // root: that would give a folder.
    QCOMPARE(path, found.isEmpty() ? QString() : root + QLatin1Char('/') + found);
}

void TstPrinting::categoryApparatus()
{
    m_cdb->execute(QStringLiteral("Delete * from AparellsConjunts"));
    m_cdb->execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCor, DesCin, DesAroI, DesMasI, DesManI) "
                                  "VALUES ('Júnior', '0', '1', '1', '1', '1')"));
    EstatMotor st;
    st.CategoriaImpresa = QStringLiteral("Júnior");
    st.ImpressioConjunts = true;
    // The last argument chooses the individual columns even when a group print is under way. Here
    // it is false and ImpressioConjunts true, so the group columns count: DesCor and DesCin.
    BUSCARAPARELLCATEGORIES(*m_cdb, st, false);
    QCOMPARE((QStringList{st.AparellCat[0], st.AparellCat[1], st.AparellCat[2], st.AparellCat[3]}),
             (QStringList{"Corda", "Cinta", "", ""}));
    // The value says whether there is a second apparatus: '0' in DesCor leaves Corda alone, '1' in
    // DesCin pairs Cinta with Corda.
    QCOMPARE((QStringList{st.SegonAparellCat[0], st.SegonAparellCat[1]}), (QStringList{"", "Corda"}));
    // The team report ranks individuals: the individual columns.
    BUSCARAPARELLCATEGORIES(*m_cdb, st, true);
    QCOMPARE((QStringList{st.AparellCat[0], st.AparellCat[1], st.AparellCat[2], st.AparellCat[3]}),
             (QStringList{"Aro", "Masses", "Mans", ""}));
    // A category without its row: the apparatus holding marks in it; the first four when none.
    st.CategoriaImpresa = QStringLiteral("Sense fila");
    BUSCARAPARELLCATEGORIES(*m_cdb, st, false);
    QCOMPARE((QStringList{st.AparellCat[0], st.AparellCat[1], st.AparellCat[2], st.AparellCat[3]}),
             (QStringList{"Corda", "Aro", "Pilota", "Masses"}));
    // Mans holds an empty string, not a null: an empty mark is no mark, so it must not appear
    // among the apparatus.
    m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Aro, Cinta, Mans) "
                                  "VALUES (901, 'Sense, Fila', 'Sense fila', '24.600', '24.500', '')"));
    BUSCARAPARELLCATEGORIES(*m_cdb, st, false);
    // Removed before the comparison, because a failed QCOMPARE leaves the function at once and the
    // gymnast would stay in the competition the other tests share.
    m_cdb->execute(QStringLiteral("Delete * from gim where Dorsal = 901"));
    QCOMPARE((QStringList{st.AparellCat[0], st.AparellCat[1], st.AparellCat[2], st.AparellCat[3]}),
             (QStringList{"Aro", "Cinta", "", ""}));
}

void TstPrinting::pictures()
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Saved with capitals in its extension and asked for below as "Prova.bmp", so both parts of
    // the name differ in case from what is on disk.
    QVERIFY(img.save(common::Paths::programFolder() + QStringLiteral("/prova.BMP"), "BMP"));
    RecordingSurface s;
    Primitives p(s);
    Element e;
    e.Columna = 3;
    e.Linia = 4;
    e.ColumnaFinal = 10;
    e.LiniaFinal = 5;
    // One name that exists among values that name no picture: odd characters, nothing, a text of
    // the program and a file that is not there. A field that holds one of these must neither draw
    // nor stop the print.
    for (const QString &value : {QStringLiteral("Prova.bmp"), QStringLiteral("&/($%!!!"), QString(),
                                 common::Missatge(8, 1), QStringLiteral("Absent.bmp")}) {
        e.Valor = value;
        p.DIBUIXAPICTURE(e);
    }
    // Found in the program folder without regard to case; names of no file draw nothing.
    const QList<RecordedOp> ops = s.ops(0, RecordedOp::Image);
    // A single image for five calls, so each of the other four drew nothing.
    QCOMPARE(ops.size(), 1);
    QCOMPARE(ops.first().text, QStringLiteral("prova.BMP"));
    // For a picture ColumnaFinal and LiniaFinal are its width and height: from (3, 4) it measures
    // 10 by 5, and does not end at column 10.
    QCOMPARE(QRectF(ops.first().x, ops.first().y, ops.first().w, ops.first().h), QRectF(3, 4, 10, 5));
}

void TstPrinting::rankingAndListPasses()
{
    // A ranking builder over the real builder steps: the gymnasts of the category being printed.
    {
        Transaction tx(*m_cdb);
        // Nobody is left in B, so a checked category without gymnasts can be tried. The change is
        // committed and stays in the shared competition for the tests that follow.
        m_cdb->execute(QStringLiteral("UPDATE gim SET Categoria = 'A' WHERE Dorsal < 12"));
        m_cdb->execute(QStringLiteral("UPDATE gim SET Categoria = 'C' WHERE Dorsal >= 12"));
        tx.commit();
    }
    m_fdb->execute(QStringLiteral("INSERT INTO FormatIndividual (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                                  "TipusLletre, Temany) VALUES (40, 'test', 'Vertical', '999999', 30, 0, 'Arial', 10)"));
    addBody(*m_fdb, QStringLiteral("CosIndividual"), 40, {{QStringLiteral("Cognoms"), 1, 0, 80, 0}});
    addRows(*m_fdb, QStringLiteral("FormatPeu"), 40, {{QStringLiteral("NumPagina"), 280, 180, 20, 0}});
    // Reads the category from the engine's state at the moment it is called, because the job calls
    // the same builder once for each checked category. It returns what construir returns, by which
    // the job can tell an empty category from a printed one.
    const auto rankingBuilder = [](Motor &m) {
        Constructor c;
        c.sql = QStringLiteral("select Cognoms from gim where Categoria = ? order by Dorsal");
        c.params = {m.estat().CategoriaImpresa};
        c.ranquing = true;
        return construir(m, c);
    };
    Dialeg d;
    d.tab = 0;
    d.opClas = 0;
    d.SdFormat = 40;
    // SdFormat2 is the footer of the rankings tab; its page number is what shows that each
    // category starts again from 1.
    d.SdFormat2 = 40;
    OpcionsTreball o;
    o.ChCate = true;
    // The blanks around A are there to be trimmed: the entry must reach the filter as "A". D is
    // not checked and must not be asked for.
    o.LsImSeleccio = {{QStringLiteral(" A "), true}, {QStringLiteral("B"), true}, {QStringLiteral("C"), true},
                      {QStringLiteral("D"), false}};
    {
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out, o);
        // Takes the place of the builder for number 1, so the test drives the passes over
        // categories without the real ranking and the marks it would need.
        job.setConstructor(1, rankingBuilder);
        QStringList asked;
        // Notes each entry the job asks for and answers with a filter on that category. The list
        // shows both which entries were asked and in what order.
        job.construirSeleccio = [&](const QString &entry, bool, const common::CondicioSeleccio &) {
            asked << entry;
            return TreballImpressio::Seleccio{
                common::FiltreSeleccio::base().withCondition(common::FiltreSeleccio::categoria(entry))};
        };
        QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
        QCOMPARE(asked, (QStringList{"A", "B", "C"}));
        // B has nobody: A and C, C on a page of its own, each numbering its pages from 1.
        const RecordingSurface &s = *out.documents.front();
        QCOMPARE(s.pages.size(), 2);
        QCOMPARE(s.texts(0).first(), QStringLiteral("1"));
        // The page number and two names; the second page has the page number and four names, which
        // adds up to the six gymnasts.
        QCOMPARE(s.texts(0).size(), 3);
        QCOMPARE(s.texts(1).first(), QStringLiteral("1"));
        QCOMPARE(s.texts(1).size(), 5);
        QCOMPARE(d.etiquetes[0], QString());  // the category caption is put back
    }
    {
        // Every checked category empty: nothing drawn, the rankings' message once.
        o.LsImSeleccio = {{QStringLiteral("B"), true}, {QStringLiteral("E"), true}};
        // Two copies, to see that the number of copies does not multiply the message: there is one
        // result for the whole job.
        d.TxCopia = QStringLiteral("2");
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out, o);
        job.setConstructor(1, rankingBuilder);
        const ResultatImpressio r = job.BtImprimir_Click();
        QCOMPARE(r.estat, ResultatImpressio::SenseClassificacions);
        // The documents are counted although they hold no pages, so r.documents cannot be used to
        // tell whether something was printed; estat does that.
        QCOMPARE(r.documents, 2);
        QCOMPARE(out.pagesDrawn(), 0);
    }

    // A page per group on the participants list ordered by category: A and B checked, C not.
    Dialeg l;
    l.opCom = 0;
    // Order 4 is the order by category, and ChGrup takes its groups from the field the list is
    // ordered by: the condition below is on Categoria.
    l.CbOrdreCom = 4;
    OpcionsTreball g;
    g.ChGrup = true;
    g.ImCate = {{QStringLiteral("A"), true}, {QStringLiteral("B"), true}, {QStringLiteral("C"), false}};
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, l, out, g);
    QStringList conditions;
    // Called once a group. job is captured by reference, since condicioLlistat gives the condition
    // of the pass under way and has to be asked during it. It draws a text so that the page is not
    // empty, and returns 1 as a builder that printed something.
    job.setConstructor(5, [&](Motor &m) {
        const CondicioLlistat c = job.condicioLlistat();
        conditions << c.sql() + QLatin1Char('|') + c.params().value(0).toString();
        m.surface()->drawText(0, 0, c.params().value(0).toString(), Qt::black);
        return 1;
    });
    job.BtImprimir_Click();
    // The category travels as a bound parameter and not inside the SQL, so a name with an
    // apostrophe cannot break the query. C is unchecked and has no pass.
    QCOMPARE(conditions, (QStringList{"isnull(cognoms)=false and cognoms<>'' and [Categoria] = ?|A",
                                      "isnull(cognoms)=false and cognoms<>'' and [Categoria] = ?|B"}));
    QCOMPARE(out.documents.front()->pages.size(), 2);  // no empty page after B
}

void TstPrinting::penaltiesToPdf()
{
    // Reading the PDF back needs an outside program; where it is missing the test is skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES "
                                  "('1', 'Club Gimnàstic Girona', '00.500', 'Mallot'), "
                                  "('2', 'Escola Rítmica Salt', '01.000', 'Música fora de temps')"));
    const QString pdf = m_env->path(QStringLiteral("penalitzacions.pdf"));
    // The name is fixed, so a file from an earlier run is removed first: the text read back must
    // come from this print.
    QFile::remove(pdf);
    Dialeg d;
    d.opCom = 5;
    d.SdFormatCom = 1;   // the stock list
    d.SdFormatCom0 = 1;  // stock header
    d.SdFormatCom2 = 1;  // stock footer
    d.ChCentrar = true;
    PdfOutput out(pdf);
    TreballImpressio job(*m_fdb, *m_cdb, d, out);
    // Goes through the whole path that a user's print takes: stock list, header and footer,
    // centring, and a real PDF instead of a recording.
    const ResultatImpressio r = job.BtImprimir_Click();
    QCOMPARE(r.estat, ResultatImpressio::Imprès);
    QCOMPARE(r.pagines, 1);
    QCOMPARE(out.files(), QStringList{pdf});
    QProcess p;
    // -layout keeps the words of a line together as they stand on the page, and the final "-"
    // sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // "0.500" and "1.000" are expected although "00.500" and "01.000" were stored, so the trimming
    // of the leading zero is checked in the real output too. The message 741 is looked for in
    // capitals, as the title is printed.
    for (const QString &expected :
         {common::Missatge(741, 1).toUpper(), QStringLiteral("Trofeu de Primavera"), QStringLiteral("Girona"),
          QStringLiteral("Club Gimnàstic Girona"), QStringLiteral("0.500"), QStringLiteral("Música fora de temps"),
          QStringLiteral("Escola Rítmica Salt"), QStringLiteral("1.000"), common::Missatge(1051, 1)})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The stock header draws fields of the same row that holds Clau, so its value is looked for in
    // the finished file as well.
    QVERIFY(!text.contains(QStringLiteral("s3cret")));
}

void TstPrinting::pdfErrorsAndSeparateFiles()
{
    m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen) VALUES ('1', 'Club A', '1')"));
    Dialeg d;
    d.opCom = 5;
    d.SdFormatCom = 1;
    // Two copies of a single page: the blocks below differ in how the output divides them, with
    // the same dialog.
    d.TxCopia = QStringLiteral("2");
    {
        // The folder does not exist, so the file cannot be created. The job must report it as a
        // result, with the file's name in the message, and not as if there had been nothing to
        // print.
        PdfOutput out(m_env->path(QStringLiteral("no-such-folder/list.pdf")));
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        const ResultatImpressio r = job.BtImprimir_Click();
        QCOMPARE(r.estat, ResultatImpressio::ErrorDispositiu);
        QVERIFY(r.error.contains(QStringLiteral("list.pdf")));
    }
    {
        const QString pdf = m_env->path(QStringLiteral("copies.pdf"));
        // The second argument asks for a file for each copy. The first keeps the name given and
        // the next adds its number before the extension: "copies (2).pdf".
        PdfOutput out(pdf, true);
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::Imprès);
        QCOMPARE(out.files(), (QStringList{pdf, m_env->path(QStringLiteral("copies (2).pdf"))}));
        QVERIFY(QFile::exists(m_env->path(QStringLiteral("copies (2).pdf"))));
    }
    {
        // A print whose working folder cannot be made writes nothing and removes nothing: a folder
        // of the user's named as a working folder keeps what it holds.
        const QString pdf = m_env->path(QStringLiteral("refused.pdf"));
        // Named just as the print would name a working folder of its own, beside the PDF, but made
        // by the user. The files inside have the names the print would use too, so a clean-up that
        // goes by name would delete them.
        const QString seva = m_env->path(QStringLiteral(".refused.pdf.part-unavailable"));
        QVERIFY(QDir().mkpath(seva));
        for (const char *nom : {"refused.pdf", "refused.pdf-journal"}) {
            QFile f(seva + u'/' + QLatin1String(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the user's");
        }
        // Makes the preparing step fail for this file with a read-only file system error. It is a
        // named variable so that it lasts through the print; as a temporary it would be gone
        // before the job starts.
        const testsupport::FallidaDesament fallida(common::ReplaceStep::Prepare, QStringLiteral("refused.pdf"), EROFS);
        PdfOutput out(pdf);
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        QCOMPARE(job.BtImprimir_Click().estat, ResultatImpressio::ErrorDispositiu);
        QVERIFY(!QFileInfo::exists(pdf));
        // Names first, then the contents below: a file replaced by another with the same name
        // would pass the first comparison alone.
        QCOMPARE(QDir(seva).entryList(QDir::Files | QDir::Hidden), (QStringList{"refused.pdf", "refused.pdf-journal"}));
        for (const char *nom : {"refused.pdf", "refused.pdf-journal"}) {
            QFile f(seva + u'/' + QLatin1String(nom));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the user's"));
        }
    }
    {
        // One file: each copy is a page range of it.
        const QString pdf = m_env->path(QStringLiteral("one.pdf"));
        PdfOutput out(pdf);
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        // pagines counts both copies: 2 x 1 page, in a single file.
        QCOMPARE(job.BtImprimir_Click().pagines, 2);
        QCOMPARE(out.files(), QStringList{pdf});
    }
}

// ---------------------------------------------------------------------------------------------
// The stock formats

namespace {

// The contents of sought-texts.txt: recipes that describe the texts the language switch
// recognises, grouped by the table and column they are looked for in.
struct Sought {
    // Definitions from the "def" lines, which recipes can refer to by name; they are handed to
    // Recipe::evaluate together with the recipe.
    QHash<QString, QString> names;
    // table -> column -> recipes
    QHash<QString, QHash<QString, QStringList>> recipes;
};

// Reads the file line by line, keeping the last "[table]" seen as the table of the lines that
// follow. If the file cannot be opened the result is empty, and stockTextsAreSought fails on that
// instead of passing with nothing to compare.
Sought readSought()
{
    Sought s;
    QFile f(QFINDTESTDATA("sought-texts.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QString table;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of a file saved with Windows line ends, which
        // would otherwise stay in the last recipe or the "]" of a table.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("def "))) {
            // The first "=" separates, so the definition itself may contain others. In "def X =
            // a=b" it is at 6: the name is mid(4, 2), trimmed to "X", and the rest is "a=b".
            const int eq = line.indexOf(QLatin1Char('='));
            s.names.insert(line.mid(4, eq - 4).trimmed(), line.mid(eq + 1).trimmed());
        } else if (line.startsWith(QLatin1Char('['))) {
            // Drops the two brackets: "[FormatCap]" has 11 characters, and the 9 from position 1
            // are the name.
            table = line.mid(1, line.size() - 2);
        } else {
            // Several columns can share a recipe: "Nom Titol: r" adds r to both. The recipes are
            // appended, so a column named on more than one line collects them all.
            const int colon = line.indexOf(QLatin1Char(':'));
            for (const QString &column : line.left(colon).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                s.recipes[table][column] << line.mid(colon + 1).trimmed();
        }
    }
    return s;
}

}  // namespace

void TstPrinting::stockTextsAreSought()
{
    const Sought sought = readSought();
    // With no recipes every text would be reported as a problem; stopping here names the real
    // cause.
    QVERIFY(!sought.recipes.isEmpty());
    // In the order of the language numbers, 1 to 4, and read with language - 1. The texts hold
    // accents, hence fromUtf8 below.
    const char *const detected[] = {"Data competició", "Fecha competición", "Date of competition", "Data da competição"};
    QStringList problems;
    // Each language has its own file of stock formats, NewFor1.mdb to NewFor4.mdb, and its texts
    // are compared with the recipes worked out in that same language.
    for (int language = 1; language <= 4; ++language) {
        const QString file = common::Paths::programFile(QStringLiteral("NewFor%1.mdb").arg(language));
        Database db = Database::open(file);
        // The language of a new installation is read from the first stock individual format.
        QCOMPARE(db.scalar(QStringLiteral("Select Titol from FormatIndividual order by Id, IdAuto")).toString(),
                 QString::fromUtf8(detected[language - 1]));
        for (const QString &table : taulesFormat()) {
            const auto columns = sought.recipes.value(table);
            // Column -> the texts that its recipes give in this language. They are worked out once
            // a table and then consulted for each row.
            QHash<QString, QSet<QString>> texts;
            for (auto it = columns.cbegin(); it != columns.cend(); ++it)
                for (const QString &recipe : it.value())
                    for (const QString &t : Recipe(recipe).evaluate(language, sought.names))
                        texts[it.key()].insert(t);
            // The tables do not share the same columns: body tables, for instance, are written
            // without Nom and PosicioPaper. Only columns that exist are compared.
            const QStringList names = db.columnNames(table);
            const int rows = db.scalar(QStringLiteral("Select count(*) from [%1]").arg(table)).toInt();
            // An empty table would pass the loop below without a single comparison, so it is noted
            // as a problem itself.
            if (rows == 0) {
                problems << QStringLiteral("%1 has no stock format").arg(table);
                continue;
            }
            // Looks at the formats with Id below 10, where the stock ones are.
            store::Query q = db.query(QStringLiteral("Select * from [%1] where Id < 10 order by IdAuto").arg(table));
            while (q.next()) {
                QHash<QString, QString> row;
                for (int i = 0; i < q.columnCount(); ++i)
                    row.insert(q.columnName(i), q.text(i));
                // In a settings row Tipus is the marker '999999' and not a text, so neither it nor
                // Titol is compared; Nom and PosicioPaper still are.
                const bool settings = row.value(QStringLiteral("Tipus")) == QLatin1String("999999");
                for (const QString &column : {QStringLiteral("Nom"), QStringLiteral("PosicioPaper"),
                                              QStringLiteral("Tipus"), QStringLiteral("Titol")}) {
                    if (!names.contains(column))
                        continue;
                    if (settings && (column == QLatin1String("Tipus") || column == QLatin1String("Titol")))
                        continue;
                    if (column == QLatin1String("Titol") && row.value(QStringLiteral("NomCamp")) == QLatin1String("IMATGE"))
                        continue;  // the picture's file
                    const QString value = row.value(column);
                    // A column without recipes has an empty set, so any value in it is reported,
                    // including an empty one: a new column of texts cannot go unnoticed.
                    if (!texts.value(column).contains(value))
                        problems << QStringLiteral("language %1, %2.%3: \"%4\"").arg(language).arg(table, column, value);
                }
            }
        }
    }
    // The same text is often repeated across the rows of a format, and one line for each is
    // enough. The problems are gathered and shown together, so a single run gives the whole list.
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Every stock ranking and competition list printed to PDF in each language: no text of its first
// page touches or crosses a side of a frame (the sides as the engine draws them, the texts where
// the PDF puts them).
void TstPrinting::stockTextsInsideFrames_data()
{
    QTest::addColumn<int>("idioma");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("opcio");
    QTest::addColumn<int>("format");
    // tab and opcio choose the report as the dialog does, and opcio for tab 2 is also an index
    // into taulesRegistre. "penalties" and "penalties colour" are the same report with formats 1
    // and 2.
    const struct {
        const char *nom;
        int tab, opcio, format;
    } informes[] = {
        {"all-around", 0, 0, 1},   {"apparatus", 0, 1, 1},    {"teams", 0, 2, 1},           {"judges' marks", 0, 3, 1},
        {"gymnasts", 1, 0, 1},     {"teams list", 1, 1, 1},   {"coaches", 1, 2, 1},         {"judges", 1, 3, 1},
        {"groups", 1, 4, 1},       {"penalties", 1, 5, 1},    {"penalties colour", 1, 5, 2}, {"passage", 1, 6, 1},
        {"score sheets", 1, 7, 1}, {"withdrawals", 1, 8, 1},
        {"registry gymnasts", 2, 0, 1}, {"registry clubs", 2, 1, 1}, {"registry categories", 2, 2, 1},
        {"registry judges", 2, 3, 1}, {"registry federations", 2, 4, 1}, {"registry judges' categories", 2, 5, 1},
        {"registry coaches", 2, 6, 1}, {"registry coaches' categories", 2, 7, 1},
    };
    // 22 reports in 4 languages make 88 rows, each with its own print to PDF.
    for (int idioma = 1; idioma <= 4; ++idioma)
        for (const auto &i : informes)
            QTest::addRow("%s, language %d", i.nom, idioma) << idioma << i.tab << i.opcio << i.format;
}

void TstPrinting::stockTextsInsideFrames()
{
    QFETCH(int, idioma);
    QFETCH(int, tab);
    QFETCH(int, opcio);
    QFETCH(int, format);
    // Checked before any file is touched, so a machine without the program skips quickly.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // The stock formats of the language, as a new installation in it gets them.
    tancarFitxers();
    // init has already put the usual formats here and opened them. QFile::copy does not overwrite,
    // so they must be closed and removed before the language's own can take their place.
    QFile::remove(m_formats);
    QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("NewFor%1.mdb").arg(idioma)), m_formats));
    // A copy keeps the permissions of its source, and the shipped file may be read-only; the
    // database is opened for writing in tests.
    QFile::setPermissions(m_formats, QFile::permissions(m_formats) | QFileDevice::WriteOwner);
    m_fdb = std::make_unique<Database>(Database::open(m_formats));
    // Opened again because tancarFitxers closed both, not just the formats.
    m_cdb = std::make_unique<Database>(Database::open(m_competition));
    // Long names and every mark, so that every column holds a text as wide as a real one.
    m_cdb->execute(QStringLiteral("UPDATE gim SET Cognoms = 'Maria Antònia Fernández-Castellví', Club = 'Club Gimnàstic Girona', "
                                  "Fed = 'FCG', Total = ' 45.350', RanTot = '1', Corda = '09.350', RanCor = '1', Aro = '12.400', "
                                  "RanAro = '1', Pilota = '11.800', RanPil = '1', Masses = '11.800', RanMas = '1', "
                                  "ClasMillor = '135,350', RanEquip = '1', EquipTot = '45.350', EquipCor = '09.350', "
                                  "EquipAro = '12.400', PenEquip = '0.5'"));
    m_cdb->execute(QStringLiteral("UPDATE Rot SET TOTALD = '4.500', TOTALE = '7.250', PANAL = '0.300', TOTAL = '12.400'"));
    // This runs for each of the 88 rows over the same competition, so what the previous one
    // inserted has to go first. PenEquip is not in the list because init already empties it.
    for (const char *taula : {"Entrenador", "Jutges", "Grups", "Baixes"})
        m_cdb->execute(QStringLiteral("Delete * from [%1]").arg(QLatin1String(taula)));
    m_cdb->execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES "
                                  "('1', 'Club Gimnàstic Girona', '00.500', 'Música fora de temps')"));
    m_cdb->execute(QStringLiteral("INSERT INTO Entrenador (Entrenador, Equip, Federacio, Fed, Licencia) VALUES "
                                  "('Montserrat Puigdomènech', 'Club Gimnàstic Girona', 'Federació Catalana', 'FCG', 77)"));
    m_cdb->execute(QStringLiteral("INSERT INTO Jutges (Nom, Fed, Club, Aparell, NumAparell, NumJut, TipusCom) VALUES "
                                  "('Núria Vilaseca', 'FCG', 'Club Gimnàstic Girona', 'Corda', 1, 'D1', 1)"));
    m_cdb->execute(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('Grup Sènior Girona')"));
    m_cdb->execute(QStringLiteral("INSERT INTO Baixes (Cognoms, Dorsal, Categoria, Club) VALUES "
                                  "('Maria Antònia Fernández-Castellví', 99, 'Sènior', 'Club Gimnàstic Girona')"));
    // The registry lists print from a copy of the stock registry, with a gymnast, a judge and a coach.
    std::unique_ptr<Database> registre;
    // In the order of opcio for tab 2: 0 is Gimnasta, 7 CategoriaEntrena. The rows of the data
    // function and this list have to change together.
    static const char *const taulesRegistre[] = {"Gimnasta", "Club", "Categoria", "Jutges",
                                                 "Federacio", "CategoriaJut", "Entrenador", "CategoriaEntrena"};
    // Only the registry reports need the other database; for the rest registre stays null, and
    // imprimir uses that to choose which one to print from.
    if (tab == 2) {
        const QString general = m_env->path(QStringLiteral("general-marcs.mdb"));
        QFile::remove(general);
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("General.mdb")), general));
        QFile::setPermissions(general, QFile::permissions(general) | QFileDevice::WriteOwner);
        registre = std::make_unique<Database>(Database::open(general));
        // In these three tables the column for the name is called as the table, so %1 appears
        // twice and arg replaces both: INSERT INTO [Jutges] (licencia, [Jutges], ...).
        for (const char *taula : {"Gimnasta", "Jutges", "Entrenador"})
            registre->execute(QStringLiteral("INSERT INTO [%1] (licencia, [%1], Categoria, fed) VALUES "
                                             "(77, 'Montserrat Puigdomènech Fernández', 'Sènior', 'FCG')")
                                  .arg(QLatin1String(taula)));
        // The club is filled in afterwards because the INSERT above is shared with Jutges and
        // leaves that column out.
        registre->execute(QStringLiteral("UPDATE Gimnasta SET Club = 'Club Gimnàstic Girona'"));
        registre->execute(QStringLiteral("UPDATE Entrenador SET club = 'Club Gimnàstic Girona'"));
    }
    // Called twice, for the PDF and for the recording. The dialog is made anew each time, because
    // a job writes into it (TxCopia, for one) and both prints have to start from the same
    // settings.
    const auto imprimir = [&](Output &out) {
        Dialeg d;
        d.tab = tab;
        d.idioma = idioma;
        if (tab == 0) {
            d.opClas = opcio;
            d.SdFormat = format;
            // Header and footer are the stock ones, number 1, also when the report itself uses
            // format 2.
            d.SdFormat0 = d.SdFormat2 = 1;
            d.ranquing.TbGim[1] = true;
            d.ranquing.numGm = 4;
        } else if (tab == 1) {
            d.opCom = opcio;
            d.SdFormatCom = format;
            d.SdFormatCom0 = d.SdFormatCom2 = 1;
            d.LsSeleccioClas = OMPLIRLLISTATROTACIONS(*m_cdb, true, idioma);
        } else {
            d.llistatGeneral = opcio;
            d.SdFormatLlist = format;
            // The table name comes from the fixed list above, never from data. For the registry
            // the dialog carries the query to print.
            d.registreSql = QStringLiteral("select * from [%1]").arg(QLatin1String(taulesRegistre[opcio]));
        }
        TreballImpressio job(*m_fdb, registre ? *registre : *m_cdb, d, out);
        return job.BtImprimir_Click();
    };
    const QString pdf = m_env->path(QStringLiteral("marcs.pdf"));
    QFile::remove(pdf);
    PdfOutput paper(pdf);
    const ResultatImpressio r = imprimir(paper);
    // Both conditions are needed: the result says that the job ended well, the file that there is
    // something for pdftotext to read. The message shown on failure is the job's own.
    QVERIFY2(r.estat == ResultatImpressio::Imprès && QFile::exists(pdf), qPrintable(r.error));
    RecordingOutput gravat;
    // The second print records what the engine draws: the PDF gives the words where the real font
    // puts them, but pdftotext does not give the lines. Comparing them works because both are in
    // millimetres from the same corner.
    imprimir(gravat);
    QVERIFY(!gravat.documents.empty() && !gravat.documents.front()->pages.isEmpty());

    // The sides of the frames on the first page: the thin upright strokes the engine fills.
    QList<QRectF> costats;
    // Upright strokes are told by shape: narrower than 1 mm and taller than 2. A horizontal rule
    // is too wide and a fill or shading band as well. A frame drawn with sides of 1 mm or more
    // would not be counted here.
    for (const RecordedOp &op : gravat.documents.front()->ops(0, RecordedOp::Rect))
        if (op.w > 0.01 && op.w < 1 && op.h > 2)
            costats << QRectF(op.x, op.y, op.w, op.h);
    // A print without sides would pass the rest of the test without comparing anything.
    QVERIFY(!costats.isEmpty());

    // The words of the first page, in millimetres from the printable area's corner.
    QProcess p;
    // -bbox writes each word with its box, and -f 1 -l 1 limits it to the first page, the same one
    // whose strokes were gathered above.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures 1 to 4 are left, top, right and bottom, and 5 the word. Static, so the expression
    // is compiled once for all the rows.
    static const QRegularExpression paraula(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // PDF coordinates are in points, 72 to an inch of 25.4 mm, and count from the paper's edge,
    // while the engine counts from the printable area. 144 points are 50.8 mm, less the margin.
    const auto mm = [](const QString &pt) { return pt.toDouble() * 25.4 / 72 - PdfMarginMm; };
    // The width depends on the paper's orientation, which the job chose by itself; it is taken
    // from the recording, which printed the same format.
    const double ample = paper.pageSize(gravat.orientations.value(0)).width();
    QStringList problemes;
    int paraules = 0;
    for (auto it = paraula.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++paraules;
        const QRectF w(QPointF(mm(m.captured(1)), mm(m.captured(2))), QPointF(mm(m.captured(3)), mm(m.captured(4))));
        const QString text = m.captured(5);
        // The 0.01 absorbs the rounding of the coordinates; a word that ends exactly at the edge
        // is accepted.
        if (w.right() > ample + 0.01)
            problemes << QStringLiteral("\"%1\" ends at %2, past the page").arg(text).arg(w.right(), 0, 'f', 1);
        for (const QRectF &c : std::as_const(costats)) {
            // The height shared by word and stroke, negative when one is wholly above the other.
            // Below half the word it is taken as the frame of a neighbouring row: a word from 10
            // to 14 and a side from 13 to 20 share 1, less than 2, and are not compared.
            const double comu = qMin(w.bottom(), c.bottom()) - qMax(w.top(), c.top());
            if (comu < w.height() / 2)
                continue;
            // A gap under 0.2 mm already counts as touching. For a side from 50 to 50.3, a word
            // ending at 49.9 is past 49.8 and is reported; one that ends at 49.7 is clear, and so
            // is one that starts at 50.6.
            if (w.right() > c.left() - 0.2 && w.left() < c.right() + 0.2)
                problemes << QStringLiteral("\"%1\" (%2 to %3) touches the side at %4")
                                 .arg(text).arg(w.left(), 0, 'f', 1).arg(w.right(), 0, 'f', 1).arg(c.left(), 0, 'f', 1);
        }
    }
    // If the output of pdftotext ever changed its form, the expression would match nothing and the
    // list of problems would be empty; this tells that apart from a good page.
    QVERIFY(paraules > 0);
    QVERIFY2(problemes.isEmpty(), qPrintable(problemes.join(QLatin1Char('\n'))));
}

// The page headers print the time without its zone, and without the brackets the zone stood in.
void TstPrinting::headerTimeWithoutZone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("imprès");
    // Removing just the "t" would leave "H:mm:ss ()", so the brackets and the blank before them go
    // with it.
    QTest::newRow("zone in brackets") << "H:mm:ss (t)" << "H:mm:ss";
    QTest::newRow("zone after a blank") << "HH:mm:ss t" << "HH:mm:ss";
    QTest::newRow("zone after AM/PM") << "h:mm:ss AP t" << "h:mm:ss AP";
    // With the zone in front, the blank that has to go is the one after it; otherwise the time
    // would print indented.
    QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
    // The zone can be written with several letters; the whole run goes, together with the square
    // brackets.
    QTest::newRow("zone in square brackets") << "HH:mm:ss [tttt]" << "HH:mm:ss";
    // What stands between quotes is literal text in a Qt time format, so it must come through
    // untouched, quotes included.
    QTest::newRow("quoted letter kept") << "H 'h' mm" << "H 'h' mm";
    QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
}

void TstPrinting::headerTimeWithoutZone()
{
    QFETCH(QString, format);
    QFETCH(QString, imprès);
    QCOMPARE(printing::formatHoraSenseZona(format), imprès);
    // The locales the program meets: no empty brackets, no zone.
    for (const char *nom : {"es_ES", "ca_ES", "en_US", "pt_PT", "de_DE", "fr_FR"}) {
        // The long format is the one that carries the zone in many locales. Its exact text depends
        // on Qt's own locale data, so the test checks what must be absent and does not compare
        // with fixed strings.
        const QString f = printing::formatHoraSenseZona(QLocale(QString::fromLatin1(nom)).timeFormat(QLocale::LongFormat));
        // The message names the locale and the format obtained, since the loop covers six of them
        // in one test.
        QVERIFY2(!f.contains(QStringLiteral("()")) && !f.contains(QStringLiteral("[]")) && !f.contains(QLatin1Char('t')),
                 qPrintable(QString::fromLatin1(nom) + u' ' + f));
    }
}

TORVEL_TEST_CLASS(TstPrinting)

#include "tst_printing.moc"
