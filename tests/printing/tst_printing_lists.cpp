// The competition lists over the recording surface: the participants in their seven orders, the
// selection of the competition window, a page per group; teams, coaches, the judges as a list and
// as a panel, groups and withdrawals.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtTest>

#include "common/messages.h"
#include "common/paths.h"
#include "printing/job.h"
#include "printing/kinds.h"
#include "printing/llistes.h"
#include "printing/output.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "printtest.h"

using namespace printing;
using store::Database;

// Prints the competition lists and the general registry through TreballImpressio into a
// RecordingOutput and compares the recorded texts, pages, images and positions with expected ones.
// Before each test, init() opens the files and puts the same five participants into the
// competition. A test then stores a small print format under Id 50 with format(), and print() runs
// a job that selects that same Id. The kind given to format() and the opCom given to print() have
// to name the same list: 5 goes with 0 for participants, 6 with 1 for teams, 21 with 8 for
// withdrawals.
class TstPrintingLists : public QObject, protected FitxersImpressio {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void participantOrders_data();
    void participantOrders();
    void participantsOverADamagedIndex_data();
    void participantsOverADamagedIndex();
    void selection();
    void pagePerGroup();
    void pagePerGroupOverADamagedCategoryIndex_data();
    void pagePerGroupOverADamagedCategoryIndex();
    void teamsAndCoaches();
    void judgesListAndPanel();
    void groupsAndWithdrawals();
    void registryList();

private:
    // A format of a list kind with a band and a body: every code at its own column.
    void format(int kind, const QStringList &band, const QStringList &codes, int lines = 40);
    RecordingOutput print(int opCom, int order = 0, const std::function<void(Dialeg &, OpcionsTreball &)> &more = {});

};

// The competition is created once for the whole class; init() then resets its rows before each
// test and each data row, so no test may rely on what another one left.
void TstPrintingLists::initTestCase()
{
    crearCompeticio(1);
}

void TstPrintingLists::init()
{
    // A failed QVERIFY leaves init() here, and Qt Test then skips the test function, so nothing
    // runs on files that did not open.
    QVERIFY(obrirFitxers());
    for (const char *t : {"gim", "Baixes", "Jutges", "Grups", "Entrenador"})
        m_cdb->execute(QStringLiteral("Delete * from [%1]").arg(QLatin1String(t)));
    // The rows are chosen to tell the orders apart and are not inserted in bib order, so an
    // unsorted list shows up. The two Danas share a name and a category and differ in team and
    // licence: one licence is NULL, the other 0. Changing any value here means tracing the
    // expected lists of most tests again.
    const QList<QVariantList> gim = {
        // Dorsal, Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Grup, NoEquip
        {12, "Berta", 300, "2010-05-02", "Infantil", "Club B", "CAT", "G2", false},
        {10, "Anna", 200, "2011-01-01", "Aleví d'Or", "Club B", "CAT", "G1", true},
        {11, "Carla", 100, "2009-03-03", "Aleví d'Or", "Club A", "AND", "G1", false},
        {13, "Dana", QVariant(), QVariant(), "Júnior", "Club A", "CAT", "G2", false},
        {14, "Dana", 0, QVariant(), "Júnior", "Club C", "CAT", "G3", false},
    };
    // Bound values let the apostrophe in "Aleví d'Or" through without escaping, and an empty
    // QVariant is stored as NULL.
    for (const QVariantList &g : gim)
        m_cdb->execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Grup, "
                                      "NoEquip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       g);
}

void TstPrintingLists::cleanup()
{
    tancarFitxers();
}

// Writes a format with Id 50 into the two tables that the kind names, one for the page and one for
// the body. It only inserts, so a second call for the same kind within a test adds its fields to
// the first ones unless those rows are deleted in between.
void TstPrintingLists::format(int kind, const QStringList &band, const QStringList &codes, int lines)
{
    const TipusInforme *k = tipusPerNumero(kind);
    const QString page = QLatin1String(k->format), body = QLatin1String(k->cos);
    m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                                  "TipusLletre, Temany, TotalLinies) VALUES (50, 'test', 'Vertical', '999999', 40, 0, "
                                  "'Arial', 10, ?)")
                       .arg(page),
                   {lines});
    for (int i = 0; i < band.size(); ++i)
        m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Nom, PosicioPaper, Tipus, NomCamp, LiniaInicial, "
                                      "ColumnaInicial, LiniaFinal) VALUES (50, 'test', 'Vertical', 'x', ?, ?, 0, 100)")
                           .arg(page),
                       {band.at(i), 10 + 5 * i});
    for (int i = 0; i < codes.size(); ++i)
        m_fdb->execute(QStringLiteral("INSERT INTO [%1] (Id, Tipus, NomCamp, LiniaInicial, ColumnaInicial, LiniaFinal) "
                                      "VALUES (50, 'x', ?, 1, ?, 40)")
                           .arg(body),
                       {codes.at(i), 10 * i});
}

// Runs one print as the dialog would and hands back what was recorded. The format is fixed to 50,
// the Id that format() writes. `more` is called after the defaults are set and before the job is
// built, so it can change both the dialog and the job's options.
RecordingOutput TstPrintingLists::print(int opCom, int order, const std::function<void(Dialeg &, OpcionsTreball &)> &more)
{
    Dialeg d;
    d.opCom = opCom;
    d.SdFormatCom = 50;
    d.CbOrdreCom = order;
    d.idioma = 1;
    OpcionsTreball o;
    if (more)
        more(d, o);
    RecordingOutput out;
    TreballImpressio job(*m_fdb, *m_cdb, d, out, o);
    job.BtImprimir_Click();
    return out;
}

// ---------------------------------------------------------------------------------------------

void TstPrintingLists::participantOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("bibs");
    // Equal names fall back to the team: both Danas come last, 13 of Club A before 14 of Club C.
    QTest::newRow("name, then team") << 0 << QStringList{"10", "12", "11", "13", "14"};
    // Missing dates sort first, which puts 13 and 14 ahead of Carla, born in 2009.
    QTest::newRow("date of birth") << 1 << QStringList{"13", "14", "11", "12", "10"};
    QTest::newRow("team, category") << 2 << QStringList{"11", "13", "10", "12", "14"};
    // A NULL licence comes before 0, so 13 precedes 14, and then 100, 200 and 300 follow.
    QTest::newRow("licence") << 3 << QStringList{"13", "14", "11", "10", "12"};
    QTest::newRow("category, team") << 4 << QStringList{"11", "10", "12", "13", "14"};
    QTest::newRow("bib") << 5 << QStringList{"10", "11", "12", "13", "14"};
    QTest::newRow("group") << 6 << QStringList{"10", "11", "12", "13", "14"};
}

void TstPrintingLists::participantOrders()
{
    QFETCH(int, order);
    QFETCH(QStringList, bibs);
    format(5, {QStringLiteral("$nBaixes")}, {QStringLiteral("Dorsal")});
    const RecordingOutput out = print(0, order);
    // The leading "5" is the band's $nBaixes, here the number of participants listed; the bibs
    // follow in print order.
    QCOMPARE(allTexts(*out.documents.front()), QStringList{"5"} + bibs);
}

// The participants' list in the order of category printed over a category index of gim that lost a
// participant's entry, or led it to another participant, after the open: as over the sound file.
void TstPrintingLists::participantsOverADamagedIndex_data()
{
    // An empty value makes the test remove the index entry; otherwise it is the condition of the
    // row that the entry is led to.
    QTest::addColumn<QString>("a");
    QTest::newRow("entry lost") << QString();
    QTest::newRow("entry led to another row") << QStringLiteral("Dorsal = 13");
}

void TstPrintingLists::participantsOverADamagedIndex()
{
    QFETCH(QString, a);
    format(5, {QStringLiteral("$nBaixes")}, {QStringLiteral("Dorsal"), QStringLiteral("Cognoms")});
    const auto textos = [&] { return allTexts(*print(0, 4).documents.front()); };
    // The reference list is printed before the damage. Checking that it starts with Carla, bib 11,
    // makes sure that the row whose entry is touched next is really in it, and the final
    // comparison cannot pass on two empty lists.
    const QStringList sa = textos();
    QCOMPARE(sa.mid(0, 3), (QStringList{"5", "11", "Carla"}));
    // The guard rebuilds the index on leaving the test, also when a QCOMPARE fails and returns
    // early.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX gim_Categoria")); });
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"), a);
    QCOMPARE(textos(), sa);
}

void TstPrintingLists::selection()
{
    // A field without a value records no text, so the rows differ in length: Anna gives four
    // texts, the Dana with bib 13 only her bib, and the one with bib 14 her bib and "0".
    format(5, {QStringLiteral("$nBaixes")},
           {QStringLiteral("Dorsal"), QStringLiteral("$Any"), QStringLiteral("$NoEquip"), QStringLiteral("Licencia")});
    // Anna by licence; one unlicensed Dana selected brings both namesakes (one licence empty, one 0).
    const RecordingOutput out = print(0, 5, [](Dialeg &d, OpcionsTreball &) {
        // The pairs are name and licence. A given licence decides alone, so "Other name" with 200
        // still finds Anna; an empty one leaves the name to decide.
        d.seleccio = true;
        d.seleccionats = {{QStringLiteral("Other name"), QStringLiteral("200")}, {QStringLiteral("Dana"), QString()}};
    });
    // The band shows 2, the number of selected entries, although three participants print. The
    // next print agrees: one entry that matches nobody gives "1" and no rows.
    QCOMPARE(allTexts(*out.documents.front()),
             (QStringList{"2", "10", "2011", "No equip", "200", "13", "14", "0"}));
    // Nobody selected is held: the frame alone.
    const RecordingOutput none = print(0, 5, [](Dialeg &d, OpcionsTreball &) {
        d.seleccio = true;
        d.seleccionats = {{QStringLiteral("Zoe"), QStringLiteral("999")}};
    });
    QCOMPARE(allTexts(*none.documents.front()), QStringList{"1"});
}

void TstPrintingLists::pagePerGroup()
{
    format(5, {QStringLiteral("$nBaixes")}, {QStringLiteral("Dorsal")});
    // By category, the last entry unchecked: two lists on their own pages, no trailing page; the
    // apostrophe of a category counts.
    const RecordingOutput out = print(0, 4, [](Dialeg &, OpcionsTreball &o) {
        // ChGrup asks for a page per group, and ImCate lists the groups with their check marks.
        o.ChGrup = true;
        o.ImCate = {{QStringLiteral("Aleví d'Or"), true}, {QStringLiteral("Infantil"), true},
                    {QStringLiteral("Júnior"), false}};
    });
    const RecordingSurface &doc = *out.documents.front();
    QCOMPARE(doc.pages.size(), 2);
    // Each page's band counts its own group: 2 for "Aleví d'Or", 1 for Infantil.
    QCOMPARE(doc.texts(0), (QStringList{"2", "11", "10"}));
    QCOMPARE(doc.texts(1), (QStringList{"1", "12"}));
    // An order without groups prints the whole list once.
    const RecordingOutput whole = print(0, 0, [](Dialeg &, OpcionsTreball &o) {
        o.ChGrup = true;
        o.ImCate = {{QStringLiteral("Club A"), true}};
    });
    QCOMPARE(whole.documents.front()->pages.size(), 1);
    // Six texts are the count and the five bibs: with order 0 the checked "Club A" neither filters
    // nor splits the list.
    QCOMPARE(allTexts(*whole.documents.front()).size(), 6);
}

// The participants list printed a page per category over a category index of gim that lost
// Carla's entry after the open, or led it to Berta of another category: the print is the sound
// file's.
void TstPrintingLists::pagePerGroupOverADamagedCategoryIndex_data()
{
    QTest::addColumn<QString>("a");  // empty: the entry is lost
    QTest::newRow("entry lost") << QString();
    QTest::newRow("entry led to another category's") << QStringLiteral("Dorsal = 12");
}

void TstPrintingLists::pagePerGroupOverADamagedCategoryIndex()
{
    QFETCH(QString, a);
    // Set before anything can fail, so the index is rebuilt however the test ends.
    const auto refer = qScopeGuard([&] { m_cdb->execute(QStringLiteral("REINDEX [gim_Categoria]")); });
    format(5, {QStringLiteral("$nBaixes")}, {QStringLiteral("Dorsal"), QStringLiteral("Cognoms")});
    const auto textos = [&] {
        const RecordingOutput out = print(0, 4, [](Dialeg &, OpcionsTreball &o) {
            o.ChGrup = true;
            o.ImCate = {{QStringLiteral("Aleví d'Or"), true}, {QStringLiteral("Infantil"), true}};
        });
        // The "|" closes each page, so a participant who moved to another page would change the
        // result even if the sequence of texts stayed the same.
        QStringList t;
        for (int i = 0; i < int(out.documents.front()->pages.size()); ++i)
            t << out.documents.front()->texts(i) << QStringLiteral("|");
        return t;
    };
    const QStringList sa = textos();
    QCOMPARE(sa, (QStringList{"2", "11", "Carla", "10", "Anna", "|", "1", "12", "Berta", "|"}));
    // Only Carla's entry is touched. A print that trusted the index alone could drop her from the
    // first page, or show Berta there in her place.
    if (a.isEmpty())
        testsupport::treureEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
    else
        testsupport::desviarEntradesIndex(m_cdb->path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"), a);
    QCOMPARE(textos(), sa);
}

void TstPrintingLists::teamsAndCoaches()
{
    format(6, {}, {QStringLiteral("club"), QStringLiteral("fed")});
    // Club B's participants belong to two federations after this: it prints twice.
    m_cdb->execute(QStringLiteral("UPDATE gim SET Fed = 'AND' WHERE Dorsal = 12"));
    // One row prints per pair of club and federation. Club A already has two from init(), through
    // Carla (AND) and Dana (CAT).
    QCOMPARE(allTexts(*print(1, 0).documents.front()),
             (QStringList{"Club A", "AND", "Club A", "CAT", "Club B", "AND", "Club B", "CAT", "Club C", "CAT"}));
    // Order 1 sorts by federation first, so the two AND rows lead.
    QCOMPARE(allTexts(*print(1, 1).documents.front()).mid(0, 4), (QStringList{"Club A", "AND", "Club B", "AND"}));

    format(7, {}, {QStringLiteral("Entrenador"), QStringLiteral("Equip")});
    m_cdb->execute(QStringLiteral("INSERT INTO Entrenador (Entrenador, Equip, Federacio, Fed, Licencia) VALUES "
                                  "('Marta', 'Club B', 'Zeta', 'Z', 2), ('Marta', 'Club A', 'Alfa', 'A', 3), "
                                  "('', 'Club C', 'Beta', 'B', 1), ('Núria', 'Club C', 'Beta', 'B', 4)"));
    // The coach without a name is left out, and Marta prints once for each of her teams, in team
    // order.
    QCOMPARE(allTexts(*print(2, 0).documents.front()),
             (QStringList{"Marta", "Club A", "Marta", "Club B", "Núria", "Club C"}));
    // Licence is not the key of order 3: Marta's row for Club B has licence 2 and would come
    // before Club A with 3.
    QCOMPARE(allTexts(*print(2, 3).documents.front()).mid(0, 2), (QStringList{"Marta", "Club A"}));
}

void TstPrintingLists::judgesListAndPanel()
{
    m_cdb->execute(QStringLiteral("INSERT INTO Jutges (Nom, Club, Fed, NumAparell, NumJut) VALUES "
                                  "('Eva', 'Club A', 'CAT', 1, 'D-1'), ('Ona', 'Club B', 'CAT', 0, 'E-2'), "
                                  "('Pau', 'Club C', 'CAT', 1, 'E-10'), ('', 'Club D', 'CAT', 1, 'D-2')"));
    // A list: one row per judge with a name.
    format(8, {}, {QStringLiteral("Nom"), QStringLiteral("NumJut")});
    QCOMPARE(allTexts(*print(3, 0).documents.front()), (QStringList{"Eva", "D-1", "Ona", "E-2", "Pau", "E-10"}));
    // Order 1 follows NumAparell: Ona has 0 and the others 1, while by name, club or NumJut Eva
    // would lead.
    QCOMPARE(allTexts(*print(3, 1).documents.front()).first(), QStringLiteral("Ona"));
    // Without these deletions the list's Nom and NumJut fields would stay in format 50 beside the
    // panel cells added next.
    m_fdb->execute(QStringLiteral("Delete * from FormatLlistatJut where Id = 50"));
    m_fdb->execute(QStringLiteral("Delete * from CosLlistatJut where Id = 50"));

    // A panel: every cell at its fixed place takes the judge of its function; a two-digit number
    // fills no cell.
    format(8, {}, {QStringLiteral("$1D-1Nom"), QStringLiteral("$0E-2Club"), QStringLiteral("$1E-1Nom")});
    const RecordingOutput out = print(3, 0);
    const RecordingSurface &doc = *out.documents.front();
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.texts(0), (QStringList{"Eva", "Club B"}));
    const QList<RecordedOp> texts = doc.ops(0, RecordedOp::Text);
    QCOMPARE(texts.at(0).y, texts.at(1).y);
    QCOMPARE(texts.at(0).y, 41.0);
}

void TstPrintingLists::groupsAndWithdrawals()
{
    format(9, {}, {QStringLiteral("Grup")});
    m_cdb->execute(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)'), ('(None)'), (''), ('Grup 1')"));
    // The empty name and "(Cap)" are left out, while "(None)" prints like an ordinary group.
    QCOMPARE(allTexts(*print(4).documents.front()), (QStringList{"(None)", "Grup 1"}));

    format(21, {QStringLiteral("$nBaixes")}, {QStringLiteral("Dorsal"), QStringLiteral("$Any")});
    // With no withdrawals there is not even a page for the band, unlike the participants'
    // selection that matches nobody and still prints its frame.
    QVERIFY(print(8).documents.front()->pages.isEmpty());
    m_cdb->execute(QStringLiteral("INSERT INTO Baixes (Cognoms, Dorsal, Categoria, Dataneix, Club, Grup) VALUES "
                                  "('Xènia', 30, 'Infantil', '2012-06-30', 'Club B', 'G1'), "
                                  "('Aina', 31, 'Júnior', NULL, 'Club A', 'G1')"));
    // Order 0 goes by name, Aina before Xènia; Aina has no date of birth and so no year after her
    // bib.
    QCOMPARE(allTexts(*print(8, 0).documents.front()), (QStringList{"2", "31", "30", "2012"}));
    QCOMPARE(allTexts(*print(8, 3).documents.front()), (QStringList{"2", "30", "2012", "31"}));
}

void TstPrintingLists::registryList()
{
    const QString path = m_env->path(QStringLiteral("general-test.mdb"));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(path);
    QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("General.mdb")), path));
    // The copy takes over the permissions of the program's file, which may be read-only, and the
    // test has to write to it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    Database general = Database::open(path);
    general.execute(QStringLiteral("Delete * from Gimnasta"));
    QImage red(4, 4, QImage::Format_RGB32), blue(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const auto png = [](const QImage &i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        i.save(&buffer, "PNG");
        return bytes;
    };
    // Numbers are padded to two digits, so order by name equals order by number (G02 before G10).
    // Odd records get a red photo and even ones a blue one, except record 2, which gets NULL.
    for (int i = 1; i <= 25; ++i)
        general.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Club, Fotos) VALUES (?, ?, 'Club', ?)"),
                        {i, QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')),
                         i == 2 ? QVariant() : QVariant(png(i % 2 ? red : blue))});
    // A format of 10 rows a page with the name and the photo.
    m_fdb->execute(QStringLiteral("INSERT INTO FormatGeneralGim (Id, Nom, PosicioPaper, Tipus, LiniaInicial, ColumnaInicial, "
                                  "TipusLletre, Temany, TotalLinies) VALUES (50, 'test', 'Vertical', '999999', 40, 0, "
                                  "'Arial', 10, 10)"));
    // Written directly because format() sets no ColumnaFinal, which this body gives for the photo.
    m_fdb->execute(QStringLiteral("INSERT INTO CosGeneralGim (Id, Tipus, NomCamp, LiniaInicial, ColumnaInicial, LiniaFinal, "
                                  "ColumnaFinal) VALUES (50, 'x', 'Gimnasta', 1, 0, 40, 0), (50, 'x', '$FOTOGRAFIA', 1, 50, 5, 5)"));
    // Hides the member print() within this test: it prints from the registry copy, not the
    // competition, and picks format 50 through SdFormatLlist.
    const auto print = [&](bool seleccio, const QList<QPair<QString, QString>> &claus) {
        Dialeg d;
        d.tab = 2;
        d.llistatGeneral = 0;
        d.SdFormatLlist = 50;
        d.registreSql = QStringLiteral("Select * from gimnasta where Rit=true order by gimnasta");
        d.registreSeleccio = seleccio;
        d.registreClaus = claus;
        RecordingOutput out;
        TreballImpressio job(*m_fdb, general, d, out);
        job.BtImprimir_Click();
        return out;
    };
    RecordingOutput all = print(false, {});
    const RecordingSurface &doc = *all.documents.front();
    // 25 records at 10 a page make pages of 10, 10 and 5.
    QCOMPARE(doc.pages.size(), 3);
    QCOMPARE(doc.texts(0).size(), 10);
    QCOMPARE(doc.texts(1).size(), 10);
    QCOMPARE(doc.texts(2), (QStringList{"G21", "G22", "G23", "G24", "G25"}));
    // Every record its own photo; the one without a photo has none.
    QCOMPARE(doc.ops(0, RecordedOp::Image).size(), 9);
    // Selected rows print in the list's order, matched by licence and name.
    RecordingOutput some = print(true, {{QStringLiteral("7"), QStringLiteral("G07")}, {QStringLiteral("3"), QStringLiteral("G03")},
                                        {QStringLiteral("4"), QStringLiteral("Other")}});
    QCOMPARE(allTexts(*some.documents.front()), (QStringList{"G03", "G07"}));
    const QList<RecordedOp> photos = some.documents.front()->ops(0, RecordedOp::Image);
    QCOMPARE(photos.size(), 2);
    // Each photo goes with its own row, so the one of G03 lies above the one of G07.
    QVERIFY(photos.at(0).y < photos.at(1).y);
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration, for Q_OBJECT to link.
TORVEL_TEST_CLASS(TstPrintingLists)

#include "tst_printing_lists.moc"
