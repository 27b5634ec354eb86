// The organiser's tools on small competitions with known results: the automatic completion of the
// rotations, the two renumberings, the draw plan and the draw (with a fixed seed), and the schedule
// kept in step with the subdivisions.
#include <QtTest>

#include "common/messages.h"
#include "passage_order/automatic.h"
#include "passage_order/graella.h"
#include "passage_order/horari.h"
#include "passage_order/ordrepas.h"
#include "passage_order/renumerar.h"
#include "passage_order/sorteig.h"
#include "passage_order/subdivisions.h"
#include "participants/placament.h"
#include "passagefixture.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/passosllista.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace passage_order;
namespace fx = passagefixture;

namespace {

// Reads a header's number back out of its text, because a header row carries nothing but its name.
// Competitors become "bib apparatus rN", so a whole grid can be compared as one list, e.g. "10 2
// r1" after "H1".
QStringList resumEines(const ModelOrdrePas &model)
{
    QStringList out;
    for (const FilaOrdre &f : model.files()) {
        if (f.esCompetidor())
            out << QStringLiteral("%1 %2 r%3").arg(f.num).arg(f.aparell).arg(f.rotacio);
        else
            out << QStringLiteral("H") + QString::number(subdivisioDeCapcalera(f.nom, 1));
    }
    return out;
}

// Fills in only the grid row and never consults the database, so a test can put a bib in the grid
// that gim does not hold, as automaticEdges does with 99.
FilaOrdre competidorEines(int num, int aparell, const QString &categoria = QStringLiteral("Aleví"),
                     const QString &rotacio = QStringLiteral("1"))
{
    FilaOrdre f;
    f.num = QString::number(num);
    f.nom = QStringLiteral("Gimnasta %1").arg(num);
    f.categoria = categoria;
    f.aparell = aparell;
    f.rotacio = rotacio;
    f.conjunt = QStringLiteral("0");
    return f;
}

// Only the name is set, since the header text is the sole carrier of the subdivision number.
// resumEines reads it back with subdivisioDeCapcalera, so the two must agree on the text.
FilaOrdre capcaleraEines(int n)
{
    FilaOrdre f;
    f.nom = textCapcalera(n, 1);
    return f;
}

// Grid rows from a compact text: "H1" a header, "10:2" bib 10 on apparatus 2 in rotation 1,
// "10:3:2" in rotation 2, "10:3:" without a rotation.
QVector<FilaOrdre> files(const QStringList &text)
{
    QVector<FilaOrdre> out;
    for (const QString &t : text) {
        if (t.startsWith(QLatin1Char('H'))) {
            out << capcaleraEines(t.mid(1).toInt());
            continue;
        }
        const QStringList p = t.split(QLatin1Char(':'));
        // The split at 13 mirrors the categories competicio() writes in gim. A bib moved to the
        // other side of it would carry one category in the grid and another in the file.
        const QString cat = p[0].toInt() >= 13 ? QStringLiteral("Benjamí") : QStringLiteral("Aleví");
        // The trailing colon matters: "10:3:" splits into three parts, the last one empty, and
        // gives a row without a rotation, while "10:2" has two parts and falls back to rotation 1.
        out << competidorEines(p[0].toInt(), p[1].toInt(), cat, p.size() > 2 ? p[2] : QStringLiteral("1"));
    }
    return out;
}

// Rot as "<bib>:<apparatus>@<order>" in order of passage.
QStringList rotEines(store::Database &db)
{
    QStringList out;
    // The rowid breaks ties, so two rows that wrongly share one order number still come out in a
    // fixed sequence and the failure reads the same on each run.
    for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot order by OrdrePas, rowid")))
        out << QStringLiteral("%1:%2@%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out;
}

// A missing time prints as nothing but its separating space stays. That is why expected texts end
// in blanks: "1 9:00 " has no exercise time and "3  " has neither time.
QStringList horari(store::Database &db)
{
    QStringList out;
    for (const FilaHorari &f : llegirHorari(db))
        out << QStringLiteral("%1 %2 %3").arg(f.subdivisio).arg(f.he, f.hc);
    return out;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot named X_data fills the rows that X then reads
// with QFETCH, so the column names and types in the two must match exactly. Tests build their own
// database through competicio() or competicioClubs() and share only the environment and the file
// counter.
class TstPassageTools : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase, before the other slots run, and kept until the class is
    // destroyed. The database builders dereference it without a check, so they cannot be called
    // earlier.
    std::unique_ptr<testsupport::TestEnv> env;
    // Numbers the database files t1.mdb, t2.mdb and so on. It never goes back, so no test reopens
    // the file of another, and one test can hold several competitions at once, as
    // scheduleFollowsSubdivisions does.
    int fitxers = 0;

    // Bibs 10-12 of "Aleví" (hoop, ball, clubs, ribbon), 13-14 of "Benjamí" (hoop and ball).
    store::Database competicio()
    {
        const QString path = env->path(QStringLiteral("t%1.mdb").arg(++fitxers));
        fx::crearCompeticio(path);
        store::Database db = store::Database::open(path);
        // Each digit is the number of one apparatus, in the order they are taken: "2345" sends a
        // gymnast who starts on 4 to 5, then 2, then 3.
        fx::afegirCategoria(db, QStringLiteral("Aleví"), QStringLiteral("2345"));
        fx::afegirCategoria(db, QStringLiteral("Benjamí"), QStringLiteral("23"));
        for (int b = 10; b <= 12; ++b)
            fx::afegirGim(db, b, QStringLiteral("Cognom%1, Nom").arg(b), QStringLiteral("Aleví"));
        for (int b = 13; b <= 14; ++b)
            fx::afegirGim(db, b, QStringLiteral("Cognom%1, Nom").arg(b), QStringLiteral("Benjamí"));
        return db;
    }

    // Competitors in clubs of the given sizes ("Club 01", "Club 02" ...), bibs from 1; categories
    // alternate "Aleví"/"Benjamí".
    store::Database competicioClubs(const QList<int> &mides)
    {
        const QString path = env->path(QStringLiteral("t%1.mdb").arg(++fitxers));
        fx::crearCompeticio(path);
        store::Database db = store::Database::open(path);
        fx::afegirCategoria(db, QStringLiteral("Aleví"), QStringLiteral("2345"));
        fx::afegirCategoria(db, QStringLiteral("Benjamí"), QStringLiteral("23"));
        int bib = 0;
        // Bibs run on from club to club, so sizes {2, 3} put bibs 1 and 2 in "Club 01" and 3 to 5
        // in "Club 02". Several expected lists rely on this numbering.
        for (int c = 0; c < mides.size(); ++c)
            for (int k = 0; k < mides[c]; ++k) {
                ++bib;
                // Odd bibs go to "Aleví" and even ones to "Benjamí", so six competitors split
                // three and three. The club number is padded to two digits so that ascending text
                // order is also the order of the sizes given. The group name cycles through G1, G2
                // and G0.
                fx::afegirGim(db, bib, QStringLiteral("Gimnasta %1").arg(bib),
                              bib % 2 ? QStringLiteral("Aleví") : QStringLiteral("Benjamí"), false,
                              QStringLiteral("Club %1").arg(c + 1, 2, 10, QLatin1Char('0')),
                              QStringLiteral("G%1").arg(bib % 3));
            }
        return db;
    }

    static OpcionsAutomatic automatic(int combinacio = 0)
    {
        OpcionsAutomatic o;
        o.organitzador.combinacio = combinacio;
        return o;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // ---- Automatic completion ----------------------------------------------------------------

    void automaticShapes_data()
    {
        // The grid column is in the compact text that files() reads, and the expected column is in
        // the form resumEines() writes, so headers look alike in both but competitor rows do not.
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QStringList>("expected");
        // Each competitor takes its category's apparatus cyclically from its first; the fourth and
        // fifth rounds add nothing; a category with fewer apparatus stops earlier.
        QTest::newRow("one subdivision, mixed categories")
            << QStringList{"H1", "10:2", "11:3", "12:4", "13:2"}
            << QStringList{"H1", "10 2 r1", "11 3 r1", "12 4 r1", "13 2 r1", "10 3 r2", "11 4 r2", "12 5 r2",
                           "13 3 r2", "10 4 r3", "11 5 r3", "12 2 r3", "10 5 r4", "11 2 r4", "12 3 r4"};
        // The rounds of the first subdivision go above the second header; later rotations and rows
        // without a rotation are deleted first.
        QTest::newRow("two subdivisions, later rows deleted")
            << QStringList{"H1", "10:2", "11:3", "10:3:2", "12:5:", "H2", "12:4", "13:3"}
            << QStringList{"H1", "10 2 r1", "11 3 r1", "10 3 r2", "11 4 r2", "10 4 r3", "11 5 r3", "10 5 r4",
                           "11 2 r4", "H2", "12 4 r1", "13 3 r1", "12 5 r2", "13 2 r2", "12 2 r3", "12 3 r4"};
        // Without headers the rounds are appended at the end.
        QTest::newRow("no header") << QStringList{"14:3", "13:2"}
                                   << QStringList{"14 3 r1", "13 2 r1", "14 2 r2", "13 3 r2"};
    }

    void automaticShapes()
    {
        QFETCH(QStringList, grid);
        QFETCH(QStringList, expected);
        store::Database db = competicio();
        ModelOrdrePas model;
        model.setFiles(files(grid));
        // Must be asked before the completion, which rewrites the grid. Only the grid with
        // "10:3:2" holds a later rotation, so the presence of that text doubles as the expected
        // answer.
        QCOMPARE(teRotacionsPosteriors(model), grid.contains(QStringLiteral("10:3:2")));
        // Starts below zero so that a first report of 0 is accepted. Later reports may repeat a
        // percentage but may not go down.
        int darrer = -1;
        OpcionsAutomatic o = automatic();
        // A QVERIFY that fails here returns from the lambda only: the failure is recorded, but the
        // completion runs on to its end and the comparisons below are still made.
        o.progres = [&](int p) {
            QVERIFY(p >= darrer && p <= 100);
            darrer = p;
        };
        AutomaticOriginal(db, model, o);
        QCOMPARE(resumEines(model), expected);
        QCOMPARE(model.filaActual(), 0);
    }

    // An empty grid is left alone; a bib no longer in gim is reported and the run goes on.
    void automaticEdges()
    {
        store::Database db = competicio();
        ModelOrdrePas model;
        // The count returned is of rows added, not of rows in the grid, so an empty grid gives 0.
        QCOMPARE(AutomaticOriginal(db, model, automatic()).afegides, 0);
        QCOMPARE(model.rowCount(), 0);

        model.setFiles(files({"H1", "99:2", "14:2"}));
        QStringList fallats;
        OpcionsAutomatic o = automatic();
        // Called with the outcome of each attempted addition. Collecting the bibs that do not
        // exist shows both who was reported and how many times.
        o.afegit = [&](const QString &bib, const Afegiment &a) {
            if (a.resultat == ResultatAfegir::NoExisteix)
                fallats << bib;
        };
        const ResultatAutomatic r = AutomaticOriginal(db, model, o);
        // One report for each of the five rounds: bib 99 is tried again in each of them, not
        // dropped after the first failure. Its typed row stays in the grid, and the only row added
        // is the second apparatus of bib 14.
        QCOMPARE(fallats, QStringList(5, QStringLiteral("99")));
        QCOMPARE(r.afegides, 1);
        QCOMPARE(resumEines(model), (QStringList{"H1", "99 2 r1", "14 2 r1", "14 3 r2"}));
    }

    // ---- Renumbering -------------------------------------------------------------------------

    void renumbersInPlace()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2);
        fx::afegirRot(db, 12, 2, 1, 1, 5);
        fx::afegirRot(db, 13, 2, 1, 1, 6);
        // The result counts the rows whose number changed. Orders 1, 2, 5, 6 become 1, 2, 3, 4, so
        // only bibs 12 and 13 are rewritten.
        QCOMPARE(RecalcularOrdredePas(db), 2);
        QCOMPARE(rotEines(db), (QStringList{"10:2@1", "11:2@2", "12:2@3", "13:2@4"}));
        // A second run finds the numbering already whole and writes nothing, which shows the
        // operation can be repeated freely.
        QCOMPARE(RecalcularOrdredePas(db), 0);
    }

    // The order's index of the order of passage damaged after the file was opened (a row's entry
    // lost, or led to another row): the renumbering numbers every row as the table holds them, or
    // refuses as the damaged file (3049) and changes nothing; never two rows under one number.
    void renumbersOverADamagedOrderIndex_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::newRow("entry lost") << "lost";
        QTest::newRow("entry led to another row") << "led";
    }
    void renumbersOverADamagedOrderIndex()
    {
        QFETCH(QString, dany);
        store::Database db = competicio();
        // The helpers below damage the index by this name, so it has to exist whether or not the
        // fixture made it.
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS [Rot_OrdrePas] ON [Rot] ([OrdrePas])"));
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2);
        fx::afegirRot(db, 12, 2, 1, 1, 5);
        fx::afegirRot(db, 13, 2, 1, 1, 6);
        const QString path = db.path();
        // The entry of bib 12 is the one damaged, in the part of the table that needs new numbers.
        // Damage on bibs 10 or 11, already numbered right, would test less.
        if (dany == QLatin1String("lost"))
            testsupport::treureEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), QStringLiteral("Num = 12"));
        else
            testsupport::desviarEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), QStringLiteral("Num = 12"), QStringLiteral("Num = 13"));
        // Reads through a new connection, and "not indexed" makes SQLite scan the table itself, so
        // the damaged index cannot distort the check as well. Rowid order is the order of
        // insertion, whatever numbers the rows carry.
        const auto taula = [&] {
            QStringList out;
            for (const QVariantList &r : store::Database::open(path).rows(QStringLiteral("select Num, OrdrePas from Rot not indexed order by rowid")))
                out << QStringLiteral("%1@%2").arg(r[0].toString(), r[1].toString());
            return out;
        };
        // Stays 0 when no StoreError is thrown, so 0 stands for a completed renumbering in the
        // check below.
        int error = 0;
        try {
            RecalcularOrdredePas(db);
        } catch (const store::StoreError &e) {
            error = e.number();
        }
        const QStringList despres = taula();
        // Only two end states pass: all four rows renumbered without an error, or error 3049 with
        // the original 1, 2, 5, 6 untouched. A table renumbered in part fails under either
        // outcome, and the message shows what it held.
        QVERIFY2((error == 0 && despres == QStringList{"10@1", "11@2", "12@3", "13@4"}) || (error == 3049 && despres == QStringList{"10@1", "11@2", "12@5", "13@6"}),
                 qPrintable(QStringLiteral("error %1: ").arg(error) + despres.join(QLatin1Char(' '))));
    }

    // Subdivision 1: 19 rows; subdivision 2: gymnasts 12, 13 ... 17 in four rotations, 12 first
    // (positions 20, 26, 32, 38). A new gymnast placed before 12 lands right before each of 12's
    // rows; placed after the last one, right after each of 17's rows; the numbering stays whole.
    void placesAParticipant_data()
    {
        QTest::addColumn<int>("referencia");
        QTest::addColumn<bool>("despres");
        QTest::addColumn<QList<int>>("nous");
        QTest::addColumn<QList<int>>("referits");
        // Each insertion pushes the later rows down by one. Bib 12 stood at 20, 26, 32, 38, so the
        // new rows take 20, 26+1, 32+2 and 38+3, and those of 12 end one place after each.
        QTest::newRow("before 12") << 12 << false << QList<int>{20, 27, 34, 41} << QList<int>{21, 28, 35, 42};
        // Bib 17 stood at 25, 31, 37, 43 and is shifted by 0, 1, 2 and 3 earlier insertions, to
        // 25, 32, 39, 46. The new rows come directly after.
        QTest::newRow("after 17") << 17 << true << QList<int>{26, 33, 40, 47} << QList<int>{25, 32, 39, 46};
        // Reference 0 means nobody to stand next to: the four rows go after the 43 existing ones,
        // at 44 to 47, and no other position is checked.
        QTest::newRow("no reference") << 0 << false << QList<int>{44, 45, 46, 47} << QList<int>{};
    }

    void placesAParticipant()
    {
        QFETCH(int, referencia);
        QFETCH(bool, despres);
        QFETCH(QList<int>, nous);
        QFETCH(QList<int>, referits);
        store::Database db = competicio();
        for (int i = 1; i <= 19; ++i)
            fx::afegirRot(db, 100 + i, 1, 1, 1, i);
        // Six gymnasts in each of four rotations, numbered 20 + r * 6 + g. Bib 12 (g = 0) gets 20,
        // 26, 32, 38, and bib 17 (g = 5) gets 25, 31, 37, 43, the last of each rotation.
        for (int r = 0; r < 4; ++r)
            for (int g = 0; g < 6; ++g)
                fx::afegirRot(db, 12 + g, 2 + r, 2, r + 1, 20 + r * 6 + g);
        // The participant had rows (with marks) elsewhere: they go.
        fx::afegirRot(db, 50, 1, 1, 1, 48, QStringLiteral("12.000"));

        fx::afegirGim(db, 50, QStringLiteral("Nova, Gimnasta"), QStringLiteral("Aleví"));
        participants::Identitat p;
        // The identity carries the key as well as the bib, because the key goes on naming the same
        // participant when bibs are changed.
        p.clau = scoring::clauDelDorsal(db, 50);
        p.dorsal = 50;
        participants::Lloc l;
        l.subdivisio = 2;
        // The position in this list gives the rotation: apparatus 3 in rotation 1, 4 in 2, 5 in 3
        // and 2 in 4, as the rows read back below confirm.
        l.aparells = {3, 4, 5, 2};
        l.referencia = referencia;
        l.despres = despres;
        participants::collocar(db, p, l);

        const auto posicions = [&](int num) {
            QList<int> out;
            for (const QVariantList &r : db.rows(QStringLiteral("select OrdrePas from Rot where Num = ? order by OrdrePas"), {num}))
                out << r[0].toInt();
            return out;
        };
        QCOMPARE(posicions(50), nous);
        if (referencia)
            QCOMPARE(posicions(referencia), referits);
        // The null Total shows that these are new rows: the 12.000 of her former row is not
        // carried over to any of them.
        QCOMPARE(db.rows(QStringLiteral("select Aparell, Rotacio, Subdivisio, Total from Rot where Num = 50 order by OrdrePas")),
                 (QList<QVariantList>{{3, QStringLiteral("1"), 2, QVariant()}, {4, QStringLiteral("2"), 2, QVariant()},
                                      {5, QStringLiteral("3"), 2, QVariant()}, {2, QStringLiteral("4"), 2, QVariant()}}));
        // 47 rows numbered 1 ... 47, once each.
        QList<int> totes;
        for (const QVariantList &r : db.rows(QStringLiteral("select OrdrePas from Rot order by OrdrePas")))
            totes << r[0].toInt();
        QList<int> esperat;
        // 19 rows of the first subdivision, 24 of the second and the 4 new ones make 47. Her old
        // row at 48 is not among them, so had it stayed the list would be one longer.
        for (int i = 1; i <= 47; ++i)
            esperat << i;
        QCOMPARE(totes, esperat);
    }

    // A newcomer is added, then placed by the bib she was given; another computer's list moves
    // bibs in between (or before). She is placed under the bib she carries when the placement is
    // written, never under one another participant (or nobody) carries now, not even a namesake
    // who agrees with her in every field; gone, nothing is placed. She is found by a tag of the test.
    void placementFollowsTheNewcomer_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("entreAfegirIColocar");
        // Each change is tried at both moments, ten rows in all. Those before the add check that
        // ordinary placement still works when the list has just been altered.
        for (const char *pas : {"renumbering", "her bib changed", "her bib given to another", "her bib given to her namesake",
                                "she is deleted"})
            for (bool entre : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(pas),
                                                                      entre ? QStringLiteral("between add and place")
                                                                            : QStringLiteral("before the add"))))
                    << QString::fromLatin1(pas) << entre;
    }

    void placementFollowsTheNewcomer()
    {
        QFETCH(QString, pas);
        QFETCH(bool, entreAfegirIColocar);
        namespace passos = testsupport::passos;
        store::Database db = competicio();
        for (int b = 10; b <= 14; ++b)
            fx::afegirRot(db, b, 2, 1, 1, b - 9);
        participants::Participant nova;
        nova.nom = QStringLiteral("Nova, Gimnasta");
        nova.categoria = QStringLiteral("Aleví");
        nova.club = QStringLiteral("Club Nou");
        // Zero until she has been added. The lambda below captures it by reference and uses it to
        // tell whether she exists yet.
        qint64 dorsalNova = 0;
        // Plays the other computer's change. The steps that act on her bib need her to exist, so
        // before the add they fall through to the last branch, which passes 12 as both the old and
        // the new bib. The renumbering does not depend on her and runs at either moment.
        const auto altreOrdinador = [&] {
            if (pas == QLatin1String("renumbering"))
                passos::renumerar(db);
            else if (pas == QLatin1String("her bib changed") && dorsalNova)
                passos::canviarDorsal(db, dorsalNova, 70);
            else if (pas == QLatin1String("her bib given to another") && dorsalNova)
                passos::donarDorsal(db, dorsalNova, 70, 12);
            else if (pas == QLatin1String("her bib given to her namesake") && dorsalNova) {
                // The namesake matches her in name, category and club, so a search by those fields
                // finds two people. Only the key, and the tag in free3 the test looks her up by,
                // tell them apart.
                db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club) values (80, ?, ?, ?)"),
                           {nova.nom, nova.categoria, nova.club});
                passos::donarDorsal(db, dorsalNova, 70, 80);
            }
            else if (pas == QLatin1String("she is deleted") && dorsalNova)
                passos::esborrar(db, dorsalNova);
            else
                passos::canviarDorsal(db, 12, 12);
        };
        if (!entreAfegirIColocar)
            altreOrdinador();
        participants::Identitat qui;
        // Returns the bib she was given and writes her key into the identity. Both are needed
        // later: the key to find her, and the bib as it was at this moment.
        dorsalNova = participants::afegir(db, nova, 15, &qui.clau);
        // The tag has to be written before the other computer acts, while the key just obtained
        // certainly points at her row. It then follows the row through any change of bib.
        db.execute(QStringLiteral("update gim set free3 = 'nova' where IdGim = ?"), {qui.clau});
        if (entreAfegirIColocar)
            altreOrdinador();
        // This is the bib from the time of the add, left out of date on purpose when the change
        // came in between. The placement has to notice and use the current one.
        qui.dorsal = dorsalNova;
        participants::Lloc l;
        l.subdivisio = 1;
        l.aparells = {3, 4};
        const qint64 colocada = participants::collocar(db, qui, l);

        // If her row was deleted the tag finds nothing, the value is null, and the placement must
        // have returned 0. Otherwise it must return the bib she carries now.
        const QVariant seva = db.scalar(QStringLiteral("select Dorsal from gim where free3 = 'nova'"));
        QCOMPARE(colocada, seva.isNull() ? 0 : seva.toLongLong());
        // Two apparatus were asked for, so two rows under the returned bib, or none under 0 when
        // she is gone.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {colocada}).toInt(), colocada ? 2 : 0);
        // Counting by name as well as by bib catches rows written for her under some other number:
        // the total must still be exactly two.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Nom = ?"), {nova.nom}).toInt(), colocada ? 2 : 0);
        QCOMPARE(passos::incoherencies(db), QStringList());
    }

    void placingWithoutApparatusDoesNothing()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 3);
        // The default place has an empty apparatus list. The existing row keeps position 3, so the
        // call neither removes the rows of bib 10 nor closes the gap before it.
        participants::collocar(db, participants::Identitat{.dorsal = 10}, participants::Lloc{});
        QCOMPARE(rotEines(db), QStringList{"10:2@3"});
    }

    // ---- Draw plan ---------------------------------------------------------------------------

    void plan_data()
    {
        // The first five columns are the input: club sizes, subdivisions asked for, grouping,
        // whole groups or not, and groups per subdivision. The next two are what the plan must
        // settle on. An empty summary text means that the text is not checked for that row.
        QTest::addColumn<QList<int>>("clubs");
        QTest::addColumn<int>("subdivisions");
        QTest::addColumn<int>("agrupament");
        QTest::addColumn<bool>("sencers");
        QTest::addColumn<int>("grupsPer");
        QTest::addColumn<int>("subdivisionsPla");
        QTest::addColumn<int>("grupsPerPla");
        QTest::addColumn<QString>("resumText");
        // 25 / 2 is 12.5 and is rounded up to 13. Since 2 * 13 is not 25 the text adds "(Aprox.)",
        // which the exact 36 / 3 = 12 below does without.
        QTest::newRow("25 in 2, rounded up") << QList<int>{25} << 2 << 0 << false << 1 << 2 << 1
            << "Aquesta competició està formada per 2 subdivisions. Els grups són de 13 gimnastes/conjunts (Aprox.), per un total de 25.";
        QTest::newRow("36 in 3, exact") << QList<int>{12, 12, 12} << 3 << 1 << false << 1 << 3 << 1
            << "Aquesta competició està formada per 3 subdivisions. Els grups són de 12 gimnastes/conjunts, per un total de 36.";
        QTest::newRow("no subdivisions") << QList<int>{36} << 0 << 0 << false << 1 << 0 << 1
            << "No hi ha cap Subdivisió. Els grups són de 36 gimnastes/conjunts, per un total de 36.";
        // Twenty subdivisions for five competitors would leave most of them empty, so the plan
        // comes down to five of one competitor each.
        QTest::newRow("more subdivisions than competitors") << QList<int>{5} << 20 << 0 << false << 1 << 5 << 1
            << "Aquesta competició està formada per 5 subdivisions. Els grups són de 1 gimnastes/conjunts, per un total de 5.";
        // With whole groups the number of subdivisions follows from the clubs, not from the 0
        // asked for: 6 clubs at 2 each make 3.
        QTest::newRow("whole clubs, two each") << QList<int>{3, 3, 3, 3, 3, 3} << 0 << 1 << true << 2 << 3 << 2
            << "Aquesta competició està formada per 3 subdivisions. En cada subdivisió hi ha 2 equips de 3 gimnastes/conjunts, per un total de 18.";
        QTest::newRow("whole clubs, one each") << QList<int>{3, 3, 3, 3, 3, 3} << 0 << 1 << true << 1 << 6 << 1 << "";
        // 45 clubs at 2 each would need 23 subdivisions, over the limit of 20. Raising the groups
        // per subdivision to 3 brings it to 15.
        QTest::newRow("whole clubs, limit of 20") << QList<int>(45, 1) << 0 << 1 << true << 2 << 15 << 3 << "";
        QTest::newRow("whole clubs, sizes differ") << QList<int>{1, 1, 1, 7} << 4 << 1 << true << 1 << 4 << 1
            << "Aquesta competició està formada per 4 subdivisions. En cada subdivisió hi ha 1 equips de 1 a 7 gimnastes/conjunts, per un total de 10.";
        // Nine clubs per subdivision are asked for and there are only six, so everything fits in
        // one. The plan reports this as 0 subdivisions with 6 groups, and the 5 asked for does not
        // count.
        QTest::newRow("whole clubs, all in one") << QList<int>{3, 3, 3, 3, 3, 3} << 5 << 1 << true << 9 << 0 << 6
            << "No hi ha cap Subdivisió. Hi han 6 equips de 3 gimnastes/conjunts, per un total de 18.";
        QTest::newRow("empty competition") << QList<int>{} << 4 << 0 << false << 1 << 0 << 1
            << "No hi ha cap Subdivisió. Els grups són de 0 gimnastes/conjunts, per un total de 0.";
    }

    void plan()
    {
        QFETCH(QList<int>, clubs);
        QFETCH(int, subdivisions);
        QFETCH(int, agrupament);
        QFETCH(bool, sencers);
        QFETCH(int, grupsPer);
        QFETCH(int, subdivisionsPla);
        QFETCH(int, grupsPerPla);
        QFETCH(QString, resumText);
        store::Database db = competicioClubs(clubs);
        OpcionsSorteig o;
        o.subdivisions = subdivisions;
        o.agrupament = Agrupament(agrupament);
        o.grupsSencers = sencers;
        o.grupsPerSubdivisio = grupsPer;
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(7));
        QCOMPARE(p.subdivisions, subdivisionsPla);
        QCOMPARE(p.grupsPerSubdivisio, grupsPerPla);
        if (!resumText.isEmpty())
            QCOMPARE(p.resum, resumText);
        // Each club must make one group. With grouping 0 the number of groups is left unchecked,
        // as the club sizes say nothing about it.
        if (agrupament != 0)
            QCOMPARE(p.numGrups(), clubs.size());
    }

    // Group orders: ascending and descending by category, a predefined order (an apostrophe in a
    // value still selects its members; groups left out are not counted), an empty predefined order.
    void planOrders()
    {
        store::Database db = competicioClubs({2, 3});
        db.execute(QStringLiteral("update gim set Club = 'L''Escola' where Club = 'Club 02'"));
        OpcionsSorteig o;
        o.agrupament = Agrupament::Categoria;
        o.ordre = OrdreGrups::Ascendent;
        PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(1));
        QCOMPARE(p.ordreGrups, (QStringList{"Aleví", "Benjamí"}));
        // Sizes run parallel to the group names: odd bibs 1, 3, 5 are "Aleví" and even bibs 2, 4
        // are "Benjamí".
        QCOMPARE(p.mides, (QVector<int>{3, 2}));
        o.ordre = OrdreGrups::Descendent;
        QCOMPARE(PlanificarSorteig(db, o, fontAleatoria(1)).ordreGrups, (QStringList{"Benjamí", "Aleví"}));

        o.agrupament = Agrupament::Club;
        o.ordre = OrdreGrups::Predefinit;
        o.predefinit = {QStringLiteral("L'Escola")};
        p = PlanificarSorteig(db, o, fontAleatoria(1));
        QVERIFY(!p.anulat);
        // Only the second club is listed, so the plan covers its three members, bibs 3 to 5, and
        // not the five in the file.
        QCOMPARE(p.totalGimnastes, 3);
        const QVector<PasSorteig> passos = Sorteig(db, o, p, fontAleatoria(1));
        QStringList bibs;
        for (const PasSorteig &s : passos)
            if (s.tipus == PasSorteig::Afegir)
                bibs << s.num;
        bibs.sort();
        QCOMPARE(bibs, (QStringList{"3", "4", "5"}));
        // The values on offer come from the whole file, so the club left out of the given order is
        // still listed.
        QCOMPARE(valorsAgrupament(db, Agrupament::Club), (QStringList{"Club 01", "L'Escola"}));

        o.predefinit.clear();
        // Nothing listed means nobody to draw, and the plan comes back marked as cancelled instead
        // of drawing everyone.
        QVERIFY(PlanificarSorteig(db, o, fontAleatoria(1)).anulat);
    }

    // A club or a category typed in another case is one group, as the file groups it, in every
    // order of the groups: each member is drawn once, on her first apparatus.
    void drawGroupsTextsAsTheFileDoes_data()
    {
        QTest::addColumn<int>("agrupament");
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QVector<int>>("mides");
        QTest::newRow("club ascending") << int(Agrupament::Club) << int(OrdreGrups::Ascendent) << QVector<int>{4, 2};
        QTest::newRow("club descending") << int(Agrupament::Club) << int(OrdreGrups::Descendent) << QVector<int>{2, 4};
        // The two clubs may come in either order here, so the sizes are left empty and not
        // compared.
        QTest::newRow("club random") << int(Agrupament::Club) << int(OrdreGrups::Aleatori) << QVector<int>();
        QTest::newRow("category ascending") << int(Agrupament::Categoria) << int(OrdreGrups::Ascendent) << QVector<int>{3, 3};
        QTest::newRow("category descending") << int(Agrupament::Categoria) << int(OrdreGrups::Descendent) << QVector<int>{3, 3};
    }

    void drawGroupsTextsAsTheFileDoes()
    {
        QFETCH(int, agrupament);
        QFETCH(int, ordre);
        QFETCH(QVector<int>, mides);
        store::Database db = competicioClubs({4, 2});
        db.execute(QStringLiteral("update gim set Club = 'club 01' where Dorsal = 2"));
        // "ALEVÍ" differs from "Aleví" in the accented letter too, so treating them as one group
        // needs case rules beyond plain ASCII letters.
        db.execute(QStringLiteral("update gim set Club = 'CLUB 01', Categoria = 'ALEVÍ' where Dorsal = 3"));
        db.execute(QStringLiteral("update gim set Categoria = 'benjamí' where Dorsal = 4"));
        OpcionsSorteig o;
        o.subdivisions = 2;
        o.agrupament = Agrupament(agrupament);
        o.ordre = OrdreGrups(ordre);
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(3));
        // Three spellings of the first club, or two of each category, must still count as two
        // groups.
        QCOMPARE(p.ordreGrups.size(), 2);
        if (!mides.isEmpty())
            QCOMPARE(p.mides, mides);
        const QVector<PasSorteig> passos = Sorteig(db, o, p, fontAleatoria(3));
        QStringList bibs;
        for (const PasSorteig &s : passos)
            if (s.tipus == PasSorteig::Afegir)
                bibs << s.num;
        std::sort(bibs.begin(), bibs.end());
        // Comparing the full sorted list catches both errors at once: a member left out makes it
        // shorter, and one drawn under two spellings appears twice. Sorting as text is enough
        // because the bibs have one digit.
        QCOMPARE(bibs, (QStringList{"1", "2", "3", "4", "5", "6"}));
        ModelOrdrePas model;
        aplicarSorteig(db, model, passos, OpcionsOrganitzador{});
        int competidors = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.fila(r).esCompetidor()) {
                ++competidors;
                QCOMPARE(model.fila(r).rotacio, QStringLiteral("1"));
            }
        QCOMPARE(competidors, 6);
    }

    // The draw counts and selects the participants from gim itself: an index that lost one (or led
    // her entry to another participant) left her out of the draw, and out of the order of passage
    // the grid then saves.
    void drawsEveryoneOverADamagedIndex_data()
    {
        // An empty "a" removes the index entry of bib 3. Any other text is the condition that
        // picks the row the entry is led to.
        QTest::addColumn<int>("agrupament");
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QVector<int>>("mides");
        QTest::newRow("no grouping, key index entry lost")
            << int(Agrupament::Cap) << int(OrdreGrups::Aleatori) << "gim_IdGim" << QString() << QVector<int>{};
        QTest::newRow("by category, entry lost")
            << int(Agrupament::Categoria) << int(OrdreGrups::Ascendent) << "gim_Categoria" << QString() << QVector<int>{3, 3};
        // Bib 3 is "Aleví" and bib 4 is "Benjamí", so the misled entry points into the other
        // category and could both lose one gymnast and repeat another.
        QTest::newRow("by category, entry led to another row")
            << int(Agrupament::Categoria) << int(OrdreGrups::Ascendent) << "gim_Categoria" << "Dorsal = 4" << QVector<int>{3, 3};
        // The sizes can be compared even in random order because both categories have three
        // members.
        QTest::newRow("by category in random order, entry lost")
            << int(Agrupament::Categoria) << int(OrdreGrups::Aleatori) << "gim_Categoria" << QString() << QVector<int>{3, 3};
    }
    void drawsEveryoneOverADamagedIndex()
    {
        QFETCH(int, agrupament);
        QFETCH(int, ordre);
        QFETCH(QString, index);
        QFETCH(QString, a);
        QFETCH(QVector<int>, mides);
        store::Database db = competicioClubs({6});
        if (a.isEmpty())
            testsupport::treureEntradesIndex(db.path(), index, QStringLiteral("Dorsal = 3"));
        else
            testsupport::desviarEntradesIndex(db.path(), index, QStringLiteral("Dorsal = 3"), a);
        OpcionsSorteig o;
        o.subdivisions = 2;
        o.agrupament = Agrupament(agrupament);
        o.ordre = OrdreGrups(ordre);
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(3));
        QCOMPARE(p.totalGimnastes, 6);
        // Checked on each row, unlike in the test above: without grouping the plan must hold no
        // group sizes at all.
        QCOMPARE(p.mides, mides);
        QStringList bibs;
        for (const PasSorteig &s : Sorteig(db, o, p, fontAleatoria(3)))
            if (s.tipus == PasSorteig::Afegir)
                bibs << s.num;
        std::sort(bibs.begin(), bibs.end());
        QCOMPARE(bibs, (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    // The draw's warnings and the values offered for a given order read gim itself: an index that
    // lost the participants without a category, or the one of a category, offered the grouping by
    // category or left that category out, and the draw then left them out.
    void drawWarningsAndValuesOverADamagedIndex()
    {
        store::Database db = competicioClubs({4});
        db.execute(QStringLiteral("update gim set Categoria = null where Dorsal = 1"));
        db.execute(QStringLiteral("update gim set Categoria = 'Infantil' where Dorsal = 2"));
        // Removed after the two updates, since changing a category writes its index entry anew.
        // The index then knows neither the participant without a category nor the only one in
        // "Infantil".
        testsupport::treureEntradesIndex(db.path(), QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal in (1, 2)"));
        QVERIFY(avisosSorteig(db, 1).desactivats[int(Agrupament::Categoria)]);
        // Bib 1 has no category, and no empty value is offered for it. "Infantil" rests on bib 2
        // alone.
        QCOMPARE(valorsAgrupament(db, Agrupament::Categoria), (QStringList{"Aleví", "Benjamí", "Infantil"}));
    }

    // Groupings some competitors lack are refused, with the reason.
    void drawWarnings()
    {
        store::Database db = competicioClubs({2, 2});
        db.execute(QStringLiteral("update gim set Grup = null where Dorsal < 3"));
        const AvisosSorteig a = avisosSorteig(db, 1);
        // Only the third grouping is refused, because bibs 1 and 2 lost their group. Every
        // competitor still has a club and a category, so the other two stay available.
        QVERIFY(!a.desactivats[1] && !a.desactivats[2] && a.desactivats[3]);
        QCOMPARE(a.text, QStringLiteral("És imposible realitzar un sorteig agrupat per GRUPS. Hi han 2 gimnastes que no el tenen difinit."));
    }

    // ---- Draw ----------------------------------------------------------------------------------

    // 25 competitors in 2 subdivisions with a fixed seed: a permutation of the bibs, the same for
    // the same seed, with the second header before the 14th competitor.
    void drawIsAPermutation()
    {
        store::Database db = competicioClubs({25});
        OpcionsSorteig o;
        o.subdivisions = 2;
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(11));
        const QVector<PasSorteig> passos = Sorteig(db, o, p, fontAleatoria(11));
        QStringList ordre, forma;
        for (const PasSorteig &s : passos) {
            if (s.tipus == PasSorteig::Afegir) {
                ordre << s.num;
                forma << QStringLiteral("x");
            } else {
                forma << QStringLiteral("H");
            }
        }
        QCOMPARE(forma.indexOf(QStringLiteral("H")), 0);
        // Position 0 is the first header and 1 to 13 are competitors, 25 / 2 rounded up, so the
        // second header is at 14 and the other 12 follow.
        QCOMPARE(forma.lastIndexOf(QStringLiteral("H")), 14);
        QCOMPARE(forma.count(QStringLiteral("H")), 2);
        QStringList ordenat = ordre;
        // Compares as numbers, because as text "10" would come before "2" and the list would not
        // match the one counted up from 1.
        std::sort(ordenat.begin(), ordenat.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QStringList tots;
        for (int b = 1; b <= 25; ++b)
            tots << QString::number(b);
        QCOMPARE(ordenat, tots);
        // A draw that simply returned the bibs in order would pass the permutation check. The
        // fixed seed keeps this condition from failing by chance.
        QVERIFY(ordre != tots);
        QStringList again;
        // A new source with the same seed starts its sequence again, so the same plan must give
        // the same order.
        for (const PasSorteig &s : Sorteig(db, o, p, fontAleatoria(11)))
            if (s.tipus == PasSorteig::Afegir)
                again << s.num;
        QCOMPARE(again, ordre);

        // Carried out over a grid: two headers, every competitor on its first apparatus.
        ModelOrdrePas model;
        aplicarSorteig(db, model, passos, OpcionsOrganitzador{});
        // 25 competitors and 2 headers. Each competitor has a single row, since the draw gives
        // only the first apparatus and leaves later rotations to the automatic completion.
        QCOMPARE(model.rowCount(), 27);
        QCOMPARE(resumEines(model).at(0), QStringLiteral("H1"));
        QCOMPARE(resumEines(model).at(14), QStringLiteral("H2"));
        QCOMPARE(model.fila(1).rotacio, QStringLiteral("1"));
    }

    // Whole groups: three one-member clubs share the first subdivision, the club of seven opens
    // the second; with two clubs per subdivision each subdivision holds two whole clubs.
    void drawWholeGroups_data()
    {
        QTest::addColumn<QList<int>>("clubs");
        QTest::addColumn<int>("grupsPer");
        QTest::addColumn<QString>("forma");
        // Four subdivisions are asked for, and the plan for these same clubs expects four, but the
        // draw opens only two: a header is never put inside a club, and the three single members
        // are kept together.
        QTest::newRow("singles then seven") << QList<int>{1, 1, 1, 7} << 1 << "H x x x H x x x x x x x";
        // Clubs in pairs give 2 + 3, 2 + 2 and 3 + 2 competitors: subdivisions of 5, 4 and 5,
        // following the clubs and not an even share.
        QTest::newRow("two clubs each") << QList<int>{2, 3, 2, 2, 3, 2} << 2 << "H x x x x x H x x x x H x x x x x";
    }

    void drawWholeGroups()
    {
        QFETCH(QList<int>, clubs);
        QFETCH(int, grupsPer);
        QFETCH(QString, forma);
        store::Database db = competicioClubs(clubs);
        OpcionsSorteig o;
        o.subdivisions = 4;
        o.agrupament = Agrupament::Club;
        // Ascending order over the padded club names keeps the clubs as listed in the row, which
        // makes the expected shape predictable.
        o.ordre = OrdreGrups::Ascendent;
        o.grupsSencers = true;
        o.grupsPerSubdivisio = grupsPer;
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(3));
        QStringList out;
        for (const PasSorteig &s : Sorteig(db, o, p, fontAleatoria(3)))
            out << (s.tipus == PasSorteig::Afegir ? QStringLiteral("x") : QStringLiteral("H"));
        QCOMPARE(out.join(QLatin1Char(' ')), forma);
    }

    // Random group order keeps every club's members together; more than twenty headers due leave
    // the rest in the twentieth subdivision.
    void drawGroupsTogetherAndHeaderLimit()
    {
        store::Database db = competicioClubs({3, 4, 2});
        OpcionsSorteig o;
        o.agrupament = Agrupament::Club;
        const PlaSorteig p = PlanificarSorteig(db, o, fontAleatoria(5));
        QStringList clubs;
        for (const PasSorteig &s : Sorteig(db, o, p, fontAleatoria(5)))
            if (s.tipus == PasSorteig::Afegir)
                clubs << db.scalar(QStringLiteral("select Club from gim where Dorsal = ?"), {s.num.toInt()}).toString();
        QCOMPARE(clubs.size(), 9);
        int canvis = 0;
        // Each change of club between neighbours counts once. Three clubs kept together change
        // exactly twice, and a member drawn away from her club would add to that.
        for (int i = 1; i < clubs.size(); ++i)
            canvis += clubs[i] != clubs[i - 1] ? 1 : 0;
        QCOMPARE(canvis, 2);

        QVector<PasSorteig> passos;
        // Builds the steps by hand, each header followed by one competitor, to go past the limit
        // without a large competition. There are only nine gymnasts, so the bibs repeat from 1
        // after the ninth.
        for (int i = 0; i < 22; ++i)
            passos << PasSorteig{PasSorteig::Capcalera, QString()} << PasSorteig{PasSorteig::Afegir, QString::number(i % 9 + 1)};
        ModelOrdrePas model;
        aplicarSorteig(db, model, passos, OpcionsOrganitzador{});
        QCOMPARE(resumEines(model).filter(QRegularExpression(QStringLiteral("^H"))).size(), 20);
        // The competitors of the 21st and 22nd steps are not lost with their headers. They stay at
        // the end of the grid and count as subdivision 20.
        QCOMPARE(model.subdivisions().last(), 20);
    }

    // ---- Schedule --------------------------------------------------------------------------------

    void startTimes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("9") << "9" << "9:00";
        QTest::newRow("930") << "930" << "9:00";
        // A single digit after the colon is taken as tens of minutes, so 17:3 is half past five
        // and not three minutes past.
        QTest::newRow("17:3") << "17:3" << "17:30";
        QTest::newRow("8:") << "8:" << "8:00";
        // Midnight typed as 24 wraps to hour 0 and keeps its minutes.
        QTest::newRow("24:15") << "24:15" << "0:15";
        QTest::newRow("25:75") << "25:75" << "2:00";
        QTest::newRow("09") << "09" << "09:00";
        QTest::newRow("09:05") << "09:05" << "9:05";
        QTest::newRow("00") << "00" << "0:00";
        // Clearing the field has to stay possible, so empty text is not turned into a time.
        QTest::newRow("empty") << "" << "";
    }

    void startTimes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normalitzarHora(typed), stored);
    }

    void exerciseTimes()
    {
        const QStringList t = tempsExercici();
        // From 1' to 6'50 in steps of ten seconds: six minutes with six values each. Whole minutes
        // are written without seconds, as the first value shows.
        QCOMPARE(t.size(), 36);
        QCOMPARE(t.first(), QStringLiteral("1'"));
        QCOMPARE(t.at(1), QStringLiteral("1'10"));
        QCOMPARE(t.last(), QStringLiteral("6'50"));
        QCOMPARE(segonsExercici(QStringLiteral("2'30")), 150);
        // Text that cannot be read as a time counts as three minutes. This covers both an empty
        // value and "5", which lacks the minute mark.
        QCOMPARE(segonsExercici(QString()), 180);
        QCOMPARE(segonsExercici(QStringLiteral("5")), 180);
    }

    // The subdivisions the schedule keeps are read from Rot itself: a subdivision index that lost
    // a subdivision's only row had its schedule row, with the times typed in it, deleted.
    void scheduleKeptOverADamagedSubdivisionIndex()
    {
        store::Database db = competicio();
        for (int s = 1; s <= 3; ++s)
            fx::afegirRot(db, 9 + s, 2, s, 1, s);
        db.execute(QStringLiteral("insert into Horari (Subdivisio, HE, HC) values (1, '9:00', null), (2, '10:00', null), (3, '11:00', null)"));
        // Bib 11 is the only row of subdivision 2, so without its entry the index shows
        // subdivisions 1 and 3 alone, while the table still holds all three.
        testsupport::treureEntradesIndex(db.path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 11"));
        sincronitzarHorari(db);
        QCOMPARE(horari(db), (QStringList{"1 9:00 ", "2 10:00 ", "3 11:00 "}));
    }

    // Rot with subdivisions 1, 2, 3 and Horari with 1, 1, 4: 1 (the first), 2 and 3 remain, the new
    // ones seeded from Rot's times; without subdivisions three rows become one row 0.
    void scheduleFollowsSubdivisions()
    {
        store::Database db = competicio();
        for (int s = 1; s <= 3; ++s)
            fx::afegirRot(db, 9 + s, 2, s, 1, s);
        // Only subdivision 2 has times in Rot. The schedule row created for it must take them, and
        // the one for 3, which has none to copy, must come out blank.
        db.execute(QStringLiteral("update Rot set HEscalfament = '10:00', HCompeticio = '2''30' where Subdivisio = 2"));
        db.execute(QStringLiteral("insert into Horari (Subdivisio, HE, HC) values (1, '9:00', '1''30'), (1, '8:00', '3'''), (4, '12:00', null)"));
        EstatHorari e = sincronitzarHorari(db);
        QVERIFY(e.hiHaRot && !e.senseSubdivisio);
        // Of the two rows for subdivision 1 the first keeps its 9:00 and 1'30 and the 8:00 one
        // goes. Subdivision 4 has no rows in Rot, so its 12:00 goes too.
        QCOMPARE(horari(db), (QStringList{"1 9:00 1'30", "2 10:00 2'30", "3  "}));
        // Running it again must not add the seeded rows a second time.
        sincronitzarHorari(db);
        QCOMPARE(horari(db).size(), 3);

        store::Database sense = competicio();
        fx::afegirRot(sense, 10, 2, 0, 1, 1);
        sense.execute(QStringLiteral("insert into Horari (Subdivisio, HE) values (0, '9:00'), (0, '9:30'), (2, '10:00')"));
        e = sincronitzarHorari(sense);
        QVERIFY(e.senseSubdivisio);
        // The single row 0 starts blank: none of the times from the three former rows is kept.
        QCOMPARE(horari(sense), QStringList{"0  "});
        sense.execute(QStringLiteral("update Horari set HE = '11:00'"));
        // With the schedule already reduced to its one row 0, a time typed in it survives the next
        // run. Only the first run, which found three rows, replaced them.
        sincronitzarHorari(sense);
        QCOMPARE(horari(sense), QStringList{"0 11:00 "});

        store::Database buida = competicio();
        buida.execute(QStringLiteral("insert into Horari (Subdivisio) values (3)"));
        // With nothing in Rot there are no subdivisions to compare with, so the schedule is left
        // as it is and the row for 3 stays.
        QVERIFY(!sincronitzarHorari(buida).hiHaRot);
        QCOMPARE(horari(buida).size(), 1);
    }
};

// The class uses Q_OBJECT inside a source file, so the moc file has to be included after its
// definition. Without it the meta-object that lists the test slots would not be linked.
TORVEL_TEST_CLASS(TstPassageTools)
#include "tst_passage_tools.moc"
