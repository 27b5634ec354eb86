// The organiser's engine: loading Rot into the grid, the subdivisions still free, the next
// apparatus of a competitor under each combination, the header and row edits, the save with and
// without erasing results, and the consistency check with its repairs.
#include <QtTest>

#include "common/messages.h"
#include "common/paths.h"
#include "passage_order/control.h"
#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"
#include "passage_order/subdivisions.h"
#include "passagefixture.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/passosllista.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace passage_order;
namespace fx = passagefixture;

namespace {

// The grid as text, one row per line: "H <header>" or "<bib> <apparatus> r<rotation>".
QStringList resum(const ModelOrdrePas &model)
{
    QStringList out;
    for (const FilaOrdre &f : model.files()) {
        if (f.esCompetidor())
            out << QStringLiteral("%1 %2 r%3").arg(f.num).arg(f.aparell).arg(f.rotacio);
        else
            out << QStringLiteral("H ") + f.nom;
    }
    return out;
}

// Rot as text in order of passage: "<order> s<subdivision> <bib> <apparatus> r<rotation> c<Control>".
QStringList rot(store::Database &db)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral(
             "select OrdrePas, Subdivisio, Num, Aparell, Rotacio, Control from Rot order by OrdrePas, Num, Aparell")))
        out << QStringLiteral("%1 s%2 %3 %4 r%5 c%6")
                   .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                        r[5].toString());
    return out;
}

// Rot as the table itself holds it, by row id: "<bib>:<apparatus>@<order>".
QStringList rotSencera(const QString &path)
{
    QStringList out;
    for (const QVariantList &r :
         store::Database::open(path).rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot not indexed order by rowid")))
        out << QStringLiteral("%1:%2@%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out;
}

// Damages `index` of Rot after the open: the entries of the rows `de` selects are lost, or lead to
// the row `a` selects when it is given.
void danyarIndexRot(const QString &path, const QString &index, const QString &de, const QString &a = QString())
{
    if (a.isEmpty())
        testsupport::treureEntradesIndex(path, index, de);
    else
        testsupport::desviarEntradesIndex(path, index, de, a);
}

// Runs `pas` over a damaged file: either it did all it should (`esperat`, read from the table
// itself), or it refused with the damage and the file is as it was.
template <typename Pas>
void totOResRot(const QString &path, const QStringList &esperat, Pas pas)
{
    const QStringList abans = rotSencera(path);
    int error = 0;
    try {
        pas();
    } catch (const store::StoreError &e) {
        error = e.number();
    }
    const QStringList despres = rotSencera(path);
    QVERIFY2((error == 0 && despres == esperat) || (error == 3049 && despres == abans),
             qPrintable(QStringLiteral("error %1: ").arg(error) + despres.join(QLatin1Char(' '))));
}

FilaOrdre competidor(int num, int aparell, const QString &categoria = QStringLiteral("Aleví"), int rotacio = 1)
{
    FilaOrdre f;
    f.num = QString::number(num);
    f.nom = QStringLiteral("Gimnasta %1").arg(num);
    f.categoria = categoria;
    f.aparell = aparell;
    f.rotacio = QString::number(rotacio);
    f.conjunt = QStringLiteral("0");
    return f;
}

FilaOrdre capcalera(int n)
{
    FilaOrdre f;
    f.nom = textCapcalera(n, 1);
    return f;
}

}  // namespace

class TstPassageEngine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    // A fresh competition: bibs 10-13 individuals of "Aleví" (hoop, ball, clubs, ribbon), 20 a group
    // of "Conjunt" (ball and ribbon for groups, nothing for individuals), 30 of "Registre" (described
    // only in the registry: rope and free hands), 40 of "Lliure" (described nowhere).
    store::Database competicio()
    {
        const QString path = env->path(QStringLiteral("c%1.mdb").arg(++fitxers));
        fx::crearCompeticio(path);
        store::Database db = store::Database::open(path);
        fx::afegirCategoria(db, QStringLiteral("Aleví"), QStringLiteral("2345"));
        fx::afegirCategoria(db, QStringLiteral("Conjunt"), QString(), QStringLiteral("35"));
        for (int b = 10; b <= 13; ++b)
            fx::afegirGim(db, b, QStringLiteral("Cognom%1, Nom").arg(b), QStringLiteral("Aleví"));
        fx::afegirGim(db, 20, QStringLiteral("Conjunt Club A"), QStringLiteral("Conjunt"), true);
        fx::afegirGim(db, 30, QStringLiteral("Registrada, Nom"), QStringLiteral("Registre"));
        fx::afegirGim(db, 40, QStringLiteral("Lliure, Nom"), QStringLiteral("Lliure"));
        return db;
    }

    OpcionsOrganitzador opcions(int combinacio = 0)
    {
        OpcionsOrganitzador o;
        o.fitxerGeneral = common::Paths::programFile(QStringLiteral("General.mdb"));
        o.combinacio = combinacio;
        return o;
    }

    // Adds bibs one after the other (each after the row added before it); the apparatus taken.
    QList<int> afegir(store::Database &db, ModelOrdrePas &model, const QList<int> &bibs, int combinacio)
    {
        QList<int> aparells;
        for (int b : bibs)
            aparells << afegirCompetidor(db, model, QString::number(b), opcions(combinacio)).aparell;
        return aparells;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        // The registry describes "Registre": rope and free hands for individuals.
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("insert into Categoria (Categoria, DesCorI, DesManI) values ('Registre', '1', '1')"));
    }

    void headerTexts()
    {
        QCOMPARE(textCapcalera(1, 1), QStringLiteral("PRIMERA SUBDIVISIÓ"));
        QCOMPARE(textCapcalera(20, 3), QStringLiteral("TWENTIETH SUBDIVISION"));
        QCOMPARE(subdivisioDeCapcalera(QStringLiteral("DOTZENA SUBDIVISIÓ"), 1), 12);
        QCOMPARE(subdivisioDeCapcalera(QStringLiteral("TWELFTH SUBDIVISION"), 1), 0);
        QCOMPARE(entradaSubdivisio(3, 1), QStringLiteral("  3ª Subdivisió"));
        QCOMPARE(entradaSubdivisio(12, 1), QStringLiteral("12ª Subdivisió"));
        QCOMPARE(subdivisioDEntrada(QStringLiteral("  3ª Subdivisió")), 3);
        QCOMPARE(subdivisioDEntrada(QStringLiteral("12ª Subdivisió")), 12);
        QVERIFY(esTextCapcalera(QStringLiteral("SEGONA SUBDIVISIÓ"), 1));
        QVERIFY(!esTextCapcalera(QStringLiteral("Cognom, Nom"), 1));
    }

    // Rot by subdivision and order, a header before every subdivision but 0, apparatus 7 skipped;
    // the subdivision list offers the subdivisions not used.
    void loadsWithSubdivisions()
    {
        store::Database db = competicio();
        ModelOrdrePas model;
        CarregarOrdrePas(db, model);
        QCOMPARE(model.rowCount(), 0);
        SubdivisionsRot s = OmplirSubdivisions(db);
        QCOMPARE(s.numSubdivisions, 0);
        QCOMPARE(s.lliures.size(), 20);

        fx::afegirRot(db, 10, 2, 0, 1, 1);
        fx::afegirRot(db, 11, 3, 3, 1, 2);
        fx::afegirRot(db, 12, 2, 1, 1, 4);
        fx::afegirRot(db, 12, 7, 1, 2, 5);
        fx::afegirRot(db, 13, 4, 1, 1, 3);
        CarregarOrdrePas(db, model);
        QCOMPARE(resum(model), (QStringList{QStringLiteral("10 2 r1"), QStringLiteral("H PRIMERA SUBDIVISIÓ"),
                                            QStringLiteral("13 4 r1"), QStringLiteral("12 2 r1"),
                                            QStringLiteral("H TERCERA SUBDIVISIÓ"), QStringLiteral("11 3 r1")}));
        QCOMPARE(model.fila(2).ordrePas, QStringLiteral("3"));
        QCOMPARE(model.fila(2).nom, QStringLiteral("Cognom13, Nom"));
        QCOMPARE(model.fila(2).conjunt, QStringLiteral("0"));
        QCOMPARE(model.filaActual(), 0);
        QCOMPARE(model.subdivisions(), (QVector<int>{0, 1, 1, 1, 3, 3}));
        // The grid draws the rotation colours on apparatus cells and headers grey.
        QCOMPARE(model.data(model.index(2, 9), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(model.data(model.index(1, 2), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(model.data(model.index(2, 9)).toString(), QStringLiteral("X"));

        s = OmplirSubdivisions(db);
        QCOMPARE(s.numSubdivisions, 2);
        QCOMPARE(s.lliures.first(), 2);
        QVERIFY(!s.lliures.contains(3));
        QCOMPARE(s.lliures.size(), 18);
    }

    // Bibs 10, 11, 12 of a hoop-ball-clubs-ribbon category, each after the previous one.
    void nextApparatus_data()
    {
        QTest::addColumn<int>("combinacio");
        QTest::addColumn<QList<int>>("primera");
        QTest::addColumn<QList<int>>("segona");
        QTest::newRow("none") << 0 << QList<int>{2, 2, 2} << QList<int>{3, 3, 3};
        QTest::newRow("by two") << 2 << QList<int>{2, 3, 2} << QList<int>{3, 2, 3};
        QTest::newRow("by four") << 4 << QList<int>{2, 3, 4} << QList<int>{3, 4, 5};
    }

    void nextApparatus()
    {
        QFETCH(int, combinacio);
        QFETCH(QList<int>, primera);
        QFETCH(QList<int>, segona);
        store::Database db = competicio();
        ModelOrdrePas model;
        QCOMPARE(afegir(db, model, {10, 11, 12}, combinacio), primera);
        // A second round appended after the last row.
        QCOMPARE(afegir(db, model, {10, 11, 12}, combinacio), segona);
        QCOMPARE(model.fila(3).rotacio, QStringLiteral("2"));
        QCOMPARE(model.fila(3).num, QStringLiteral("10"));
    }

    void sameBibUntilNoneLeft()
    {
        store::Database db = competicio();
        ModelOrdrePas model;
        QCOMPARE(afegir(db, model, {10, 10, 10, 10}, 0), (QList<int>{2, 3, 4, 5}));
        QCOMPARE(resum(model), (QStringList{"10 2 r1", "10 3 r2", "10 4 r3", "10 5 r4"}));
        const Afegiment a = afegirCompetidor(db, model, QStringLiteral("10"), opcions());
        QCOMPARE(int(a.resultat), int(ResultatAfegir::SenseAparells));
        QCOMPARE(a.cognoms, QStringLiteral("Cognom10, Nom"));
        QCOMPARE(model.rowCount(), 4);
        // A bib typed with a leading zero is the same competitor.
        QCOMPARE(int(afegirCompetidor(db, model, QStringLiteral("010"), opcions()).resultat),
                 int(ResultatAfegir::SenseAparells));
        QCOMPARE(int(afegirCompetidor(db, model, QStringLiteral("99"), opcions()).resultat),
                 int(ResultatAfegir::NoExisteix));
        QCOMPARE(int(afegirCompetidor(db, model, QString(), opcions()).resultat), int(ResultatAfegir::Buit));
    }

    // Groups read the group columns; a category missing from the file is read from the registry;
    // one described nowhere performs everything.
    void categoryDescriptions()
    {
        store::Database db = competicio();
        ModelOrdrePas model;
        QCOMPARE(afegir(db, model, {20, 20, 20}, 0), (QList<int>{3, 5, 0}));
        QCOMPARE(afegir(db, model, {30, 30, 30}, 0), (QList<int>{1, 6, 0}));
        QCOMPARE(afegir(db, model, {40, 40, 40, 40, 40, 40, 40}, 0), (QList<int>{1, 2, 3, 4, 5, 6, 0}));
        const FilaOrdre grup = model.fila(0);
        QCOMPARE(grup.conjunt, QStringLiteral("1"));
        QCOMPARE(grup.categoria, QStringLiteral("Conjunt"));
        // An apparatus cell of a category that does not perform it leaves the row where it was.
        const int fila = 0;
        const AparellsCategoria ap = aparellsCategoria(db, QString(), QStringLiteral("Conjunt"), true);
        QVERIFY(!model.canviarAparell(fila, 1, ap));
        QCOMPARE(model.fila(fila).aparell, 3);
        QVERIFY(model.canviarAparell(fila, 5, ap));
        QCOMPARE(model.fila(fila).aparell, 5);
    }

    // Headers go above the first row when it is current; deleting one without its rows merges them
    // into the subdivision above (0 above the first); with its rows it takes them all.
    void headersAndRows()
    {
        ModelOrdrePas model;
        QSignalSpy canvis(&model, &ModelOrdrePas::canviat);
        model.setFiles({competidor(10, 2), competidor(11, 3), competidor(12, 2), competidor(13, 3)});
        QCOMPARE(canvis.count(), 0);
        model.setFilaActual(0);
        model.inserirCapcalera(1);
        QCOMPARE(model.filaActual(), 0);
        model.setFilaActual(2);
        model.inserirCapcalera(2);
        QCOMPARE(resum(model), (QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 3 r1", "H SEGONA SUBDIVISIÓ",
                                            "12 2 r1", "13 3 r1"}));
        QCOMPARE(model.subdivisions(), (QVector<int>{1, 1, 1, 2, 2, 2}));
        QVERIFY(canvis.count() >= 2);

        // Searching wraps from the last row; an empty text finds the next header.
        model.setFilaActual(5);
        QVERIFY(model.cercar(QStringLiteral("10")));
        QCOMPARE(model.filaActual(), 1);
        QVERIFY(model.cercar(QString()));
        QCOMPARE(model.filaActual(), 3);
        QVERIFY(!model.cercar(QStringLiteral("77")));
        QCOMPARE(model.filaActual(), 3);

        // The second header without its rows: they join the first subdivision.
        QVERIFY(model.actualEsCapcalera());
        QVERIFY(model.capcaleraAmbElements());
        QCOMPARE(model.esborrarCapcalera(false), 2);
        QCOMPARE(model.subdivisions(), (QVector<int>{1, 1, 1, 1, 1}));
        // The first header without its rows: every row in subdivision 0.
        model.setFilaActual(0);
        QCOMPARE(model.esborrarCapcalera(false), 1);
        QCOMPARE(model.subdivisions(), (QVector<int>{0, 0, 0, 0}));

        // A header deleted with its rows takes them up to the next header.
        model.setFilaActual(2);
        model.inserirCapcalera(4);
        model.setFilaActual(4);
        model.inserirCapcalera(5);
        model.setFilaActual(3);
        QCOMPARE(model.esborrarCapcalera(true), 4);
        QCOMPARE(resum(model), (QStringList{"10 2 r1", "11 3 r1", "12 2 r1", "H CINQUENA SUBDIVISIÓ"}));
        QCOMPARE(model.filaActual(), 3);
    }

    void deletingARowRenumbersRotations()
    {
        ModelOrdrePas model;
        model.setFiles({competidor(10, 2, QStringLiteral("A"), 1), competidor(11, 2), competidor(10, 3, QStringLiteral("A"), 2),
                        competidor(10, 4, QStringLiteral("A"), 3)});
        model.setFilaActual(2);
        model.esborrarCompetidor();
        QCOMPARE(resum(model), (QStringList{"10 2 r1", "11 2 r1", "10 4 r2"}));
        QCOMPARE(model.filaActual(), 2);
        model.esborrarCompetidor();
        QCOMPARE(model.filaActual(), 1);
    }

    // The subdivisions in use are read from Rot itself: a subdivision index that lost a
    // subdivision's only row offered it as free.
    void subdivisionsOverADamagedIndex()
    {
        store::Database db = competicio();
        for (int s = 1; s <= 3; ++s)
            fx::afegirRot(db, 9 + s, 2, s, 1, s);
        danyarIndexRot(db.path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 11"));
        const SubdivisionsRot s = OmplirSubdivisions(db);
        QCOMPARE(s.numSubdivisions, 3);
        QCOMPARE(s.lliures.first(), 4);
    }

    // The question before the save counts the gymnasts with results, not their exercises.
    void resultsCountedByGymnast()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1, QStringLiteral("9.500"));
        fx::afegirRot(db, 10, 3, 1, 1, 2, QStringLiteral("9.000"));
        fx::afegirRot(db, 11, 2, 1, 1, 3, QStringLiteral("8.000"));
        fx::afegirRot(db, 12, 2, 1, 1, 4);
        QCOMPARE(comptarAmbResultats(db), 2);
    }

    // Saving keeps the results of the exercises the grid still holds (marks, register number,
    // not-scored flag, Control) and numbers the passage by subdivision whatever the order of the
    // grid's headers, in grid order within one; an exercise with results that left the grid comes
    // after the grid's rows of its subdivision.
    void saveKeepingResults()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 2, QStringLiteral("9.500"));
        db.execute(QStringLiteral("update Rot set D1 = '2.1', NumCon = 7, NoPuntuar = true, Control = 1 where Num = 10"));
        fx::afegirRot(db, 11, 5, 1, 2, 1, QStringLiteral("8.000"));
        fx::afegirRot(db, 12, 3, 1, 1, 3);
        fx::afegirRot(db, 13, 7, 1, 1, 4);
        QCOMPARE(comptarAmbResultats(db), 2);

        ModelOrdrePas model;
        model.setFiles({capcalera(3), competidor(12, 4), competidor(10, 2), capcalera(1), competidor(13, 2)});
        const ResultatGravar r = GravarOrdrePas(db, model, false);
        QCOMPARE(r.escrites, 3);
        QCOMPARE(r.ambMarques, 1);
        QCOMPARE(r.renumerades, 1);
        QCOMPARE(rot(db), (QStringList{"1 s1 13 2 r1 c0", "2 s1 11 5 r2 c1", "3 s3 12 4 r1 c0", "4 s3 10 2 r1 c1"}));
        const QVariantList marques =
            db.rows(QStringLiteral("select D1, NumCon, NoPuntuar, Total, Nom from Rot where Num = 10")).first();
        QCOMPARE(marques, (QVariantList{QStringLiteral("2.1"), 7, -1, QStringLiteral("9.500"), QStringLiteral("Gimnasta 10")}));

        // Reloaded grouped by subdivision: subdivision 1 first.
        ModelOrdrePas recarregat;
        CarregarOrdrePas(db, recarregat);
        QCOMPARE(resum(recarregat), (QStringList{"H PRIMERA SUBDIVISIÓ", "13 2 r1", "11 5 r2", "H TERCERA SUBDIVISIÓ",
                                                 "12 4 r1", "10 2 r1"}));
    }

    void saveErasingResults()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1, QStringLiteral("9.500"));
        db.execute(QStringLiteral("update gim set Aro = '09.500', Total = '  9.500', EquipTotal = '000,000', Desempat = '1'"));
        ModelOrdrePas model;
        model.setFiles({competidor(10, 2), competidor(11, 2)});
        GravarOrdrePas(db, model, true);
        QCOMPARE(rot(db), (QStringList{"1 s0 10 2 r1 c0", "2 s0 11 2 r1 c0"}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Total is not null")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Aro is not null or Total is not null "
                                          "or EquipTotal is not null or Desempat is not null")).toInt(), 0);
    }

    // One row per bib and apparatus: a later grid row of the same exercise is left out and the
    // numbering stays whole; a failed write leaves the previous order of passage.
    void saveDoublesAndFailure()
    {
        store::Database db = competicio();
        fx::afegirRot(db, 11, 3, 0, 1, 1);
        ModelOrdrePas model;
        model.setFiles({competidor(10, 2), competidor(10, 2), competidor(12, 2)});
        const ResultatGravar r = GravarOrdrePas(db, model, false);
        QCOMPARE(r.duplicatsOmesos, 1);
        QCOMPARE(rot(db), (QStringList{"1 s0 10 2 r1 c0", "2 s0 12 2 r1 c0"}));

        db.execute(QStringLiteral("create trigger refusa before insert on Rot when new.Num = 13 "
                                  "begin select raise(abort, 'refused'); end"));
        model.setFiles({competidor(11, 2), competidor(13, 2)});
        QVERIFY_THROWS_EXCEPTION(store::StoreError, GravarOrdrePas(db, model, false));
        QCOMPARE(rot(db), (QStringList{"1 s0 10 2 r1 c0", "2 s0 12 2 r1 c0"}));
        QVERIFY(!db.inTransaction());
    }

    // A grid loaded before another computer moved the participants' bibs is not written over the
    // file: its bibs would stand for other people (or nobody), and the other computer's rows would
    // go. The same step made before the grid was loaded changes nothing for the save.
    // Another computer's step, before or after the grid is loaded; the save after it. A grid whose
    // bibs no longer stand for the participants they stood for at the load (her key tells apart
    // namesakes who agree in every field; a name, category, club or group changed elsewhere would be
    // written back from the grid), or whose order of passage gained or lost exercises since (a
    // participant placed from her form elsewhere, nobody's bib changed), writes nothing.
    void staleGridSave_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<bool>("abansDeCarregar");
        const char *const noms[] = {"bib changed", "participant deleted", "bibs renumbered", "newcomer placed",
                                    "order saved, nobody moved", "namesakes' bibs swapped", "another placed elsewhere",
                                    "group changed"};
        for (int pas = 0; pas < 8; ++pas)
            for (bool abans : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(noms[pas]),
                                                                      abans ? QStringLiteral("before the load")
                                                                            : QStringLiteral("after the load"))))
                    << pas << abans;
    }

    void staleGridSave()
    {
        QFETCH(int, pas);
        QFETCH(bool, abansDeCarregar);
        namespace passos = testsupport::passos;
        store::Database db = competicio();
        int ordre = 0;
        for (int b = 10; b <= 13; ++b) {
            fx::afegirRot(db, b, 2, 1, 1, ++ordre);
            fx::afegirRot(db, b, 3, 1, 2, ++ordre);
        }
        db.execute(QStringLiteral("update Rot set Total = '9.000', Control = 1 where Num = 12 and Aparell = 2"));
        if (pas == 5) {
            // 12 and 13 agree in every field.
            db.execute(QStringLiteral("update gim set Cognoms = 'Bessona, Nom' where Dorsal in (12, 13)"));
            db.execute(QStringLiteral("update Rot set Nom = 'Bessona, Nom' where Num in (12, 13)"));
        }
        const auto altreOrdinador = [&] {
            switch (pas) {
            case 0: passos::canviarDorsal(db, 12, 50); break;
            case 1: passos::esborrar(db, 12); break;
            case 2: passos::renumerar(db); break;
            case 3: passos::afegir(db, 60, QStringLiteral("Nova, Gimnasta"), QStringLiteral("Aleví"), 9001, {4}); break;
            case 4: passos::desarOrdre(db); break;
            case 5:
                passos::canviarDorsal(db, 12, 99);
                passos::canviarDorsal(db, 13, 12);
                passos::canviarDorsal(db, 99, 13);
                break;
            case 6: passos::recollocar(db, 40, {4}); break;
            default:
                // Her form gives her another group: her participant row and her rows of the order.
                db.execute(QStringLiteral("update gim set Grup = 'Grup nou' where Dorsal = 12"));
                db.execute(QStringLiteral("update Rot set Grup = 'Grup nou' where Num = 12"));
                break;
            }
        };
        if (abansDeCarregar)
            altreOrdinador();
        ModelOrdrePas model;
        CarregarOrdrePas(db, model);
        if (!abansDeCarregar)
            altreOrdinador();
        const QStringList fitxer = rot(db);
        const int acceptats = db.scalar(QStringLiteral("select count(*) from Rot where Total is not null")).toInt();

        const ResultatGravar r = GravarOrdrePas(db, model, false);
        const bool refusat = !abansDeCarregar && pas != 4;
        QCOMPARE(r.participantsCanviats, refusat && pas != 6);
        QCOMPARE(r.ordreCanviat, refusat && pas == 6);
        if (refusat) {
            QCOMPARE(r.escrites, 0);
            QCOMPARE(rot(db), fitxer);
        } else {
            QVERIFY(r.escrites > 0);
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Total is not null")).toInt(), acceptats);
        // The one placed elsewhere keeps her exercise; the group given elsewhere stays on her rows.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 40")).toInt(), pas == 6 ? 1 : 0);
        if (pas == 7)
            QCOMPARE(db.rows(QStringLiteral("select distinct Grup from Rot where Num = 12")),
                     QList<QVariantList>{{QStringLiteral("Grup nou")}});
        QCOMPARE(passos::incoherencies(db), QStringList());
        QVERIFY(!db.inTransaction());
    }

    // The save reads the exercises with results it keeps, and numbers them again, from Rot itself:
    // an index that lost one of them left it out of the numbering (its number doubled with a grid
    // row's, or kept after the next subdivision's rows).
    void saveKeepingResultsOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("order index, entry lost") << "Rot_OrdrePas";
        QTest::newRow("subdivision index, entry lost") << "Rot_Subdivisio_Control";
    }
    void saveKeepingResultsOverADamagedIndex()
    {
        QFETCH(QString, index);
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2, QStringLiteral("9.000"));
        fx::afegirRot(db, 12, 2, 2, 1, 3, QStringLiteral("8.000"));
        fx::afegirRot(db, 13, 2, 2, 1, 4);
        danyarIndexRot(db.path(), index, QStringLiteral("Num = 11"));
        ModelOrdrePas model;
        model.setFiles({capcalera(1), competidor(10, 2), capcalera(2), competidor(13, 2), competidor(12, 2)});
        // 11 left the grid: it comes after subdivision 1's rows. 10, 13 and 12 are written again.
        totOResRot(db.path(), {"11:2@2", "10:2@1", "13:2@3", "12:2@4"}, [&] { GravarOrdrePas(db, model, false); });
    }

    // The grid is loaded from Rot itself: a row an index lost (or led to another row) would be
    // missing from the grid, and the save would take its exercise away.
    // The exercises the save compares and the bibs it checks are read through the key index: one
    // that lost a row's entry is met by the save's own delete of that row, which refuses with the
    // damage.
    void loadAndSaveOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("a");
        QTest::newRow("entry lost") << "Rot_Subdivisio_Control" << QString();
        QTest::newRow("entry led to another row") << "Rot_Subdivisio_Control" << "Num = 13";
        QTest::newRow("key index, entry lost") << "sqlite_autoindex_Rot_1" << QString();
    }
    void loadAndSaveOverADamagedIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, a);
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2);
        fx::afegirRot(db, 12, 2, 1, 1, 3);
        fx::afegirRot(db, 13, 2, 2, 1, 4);
        danyarIndexRot(db.path(), index, QStringLiteral("Num = 12"), a);
        totOResRot(db.path(), {"10:2@1", "11:2@2", "12:2@3", "13:2@4"}, [&] {
            ModelOrdrePas model;
            CarregarOrdrePas(db, model);
            QCOMPARE(resum(model), (QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 2 r1", "12 2 r1", "H SEGONA SUBDIVISIÓ", "13 2 r1"}));
            GravarOrdrePas(db, model, false);
        });
    }

    // The subdivisions the order of passage uses, and those offered as free for a new one, over a
    // subdivision index that lost a subdivision's only row, or led it to another row, after the
    // open: a used subdivision is never offered as free (a new group drawn into it would join
    // the rows already there), or the read fails with the damage.
    void subdivisionsBesideOthersOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("a");
        QTest::newRow("entry lost") << QString();
        QTest::newRow("entry led to another row") << "Num = 10";
    }
    void subdivisionsBesideOthersOverADamagedIndex()
    {
        QFETCH(QString, a);
        store::Database db = competicio();
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2);
        fx::afegirRot(db, 12, 2, 2, 1, 3);
        fx::afegirRot(db, 13, 2, 3, 1, 4);
        danyarIndexRot(db.path(), QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 12"), a);
        SubdivisionsRot s;
        try {
            s = OmplirSubdivisions(db);
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), 3049);
            return;
        }
        QCOMPARE(s.numSubdivisions, 3);
        QVERIFY2(!s.lliures.contains(2), "subdivision 2, which holds a row, offered as free");
        QCOMPARE(s.lliures.size(), MaxSubdivisions - 3);
    }

    void check_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QStringList>("llista1");
        QTest::addColumn<QStringList>("llista2");
        QTest::addColumn<QString>("llista3");
        QTest::newRow("ca") << 1 << QStringList{QStringLiteral("FALTA LA GIMNASTA : 13  COGNOM13, NOM  CLUB A  ALEVÍ  ")}
                            << QStringList{QStringLiteral("FALTA L'APARELL DE CÈRCOL : 11  COGNOM11, NOM  CLUB A  ALEVÍ"),
                                           QStringLiteral("FALTA L'APARELL DE CINTA : 20  CONJUNT CLUB A  CLUB A  CONJUNT")}
                            << QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE PILOTA : 12  COGNOM12, NOM  CLUB A  ALEVÍ");
        QTest::newRow("en") << 3 << QStringList{QStringLiteral("GYMNAST MISSING : 13  COGNOM13, NOM  CLUB A  ALEVÍ  ")}
                            << QStringList{QStringLiteral("HOOP APPARATUS MISSING : 11  COGNOM11, NOM  CLUB A  ALEVÍ"),
                                           QStringLiteral("RIBBON APPARATUS MISSING : 20  CONJUNT CLUB A  CLUB A  CONJUNT")}
                            << QStringLiteral("Deleted ... DUPLICATE APPARATUS BALL : 12  COGNOM12, NOM  CLUB A  ALEVÍ");
    }

    // The three lists, the deletion of the extra rows and the renumbering, in two languages.
    void check()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, llista1);
        QFETCH(QStringList, llista2);
        QFETCH(QString, llista3);
        store::Database db = competicio();
        fx::treureClauRot(db);
        int ordre = 0;
        for (int a : {2, 3, 4, 5})
            fx::afegirRot(db, 10, a, 1, a - 1, ++ordre);
        for (int a : {3, 4, 5})
            fx::afegirRot(db, 11, a, 1, a - 2, ++ordre);
        for (int a : {2, 3, 3, 4, 5, 3})
            fx::afegirRot(db, 12, a, 1, 1, ++ordre);
        fx::afegirRot(db, 20, 3, 1, 1, ++ordre);
        fx::afegirRot(db, 30, 1, 1, 1, ++ordre);  // a category without a row: no apparatus lines
        fx::afegirRot(db, 99, 1, 1, 1, ++ordre);  // not in gim: not reported
        fx::afegirRot(db, 10, 1, 1, 5, ++ordre);  // an apparatus the category does not perform
        db.execute(QStringLiteral("delete from gim where Dorsal = 40"));

        const ResultatControl r = ControlOrdrePas(db, idioma);
        QCOMPARE(r.llista1, llista1);
        QCOMPARE(r.llista2, llista2);
        QCOMPARE(r.llista3, QStringList{llista3});
        QVERIFY(r.esborrats);
        QVERIFY(r.teProblemes(idioma));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 12 and Aparell = 3")).toInt(), 1);
        // The row that stays is the first in order of passage; the order is 1 ... n again.
        QCOMPARE(db.scalar(QStringLiteral("select OrdrePas from Rot where Num = 12 and Aparell = 3")).toInt(), 9);
        QCOMPARE(db.scalar(QStringLiteral("select max(OrdrePas) from Rot")).toInt(), 15);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct OrdrePas) from Rot")).toInt(), 15);

        // Run again: only the missing competitor and apparatus remain, nothing deleted.
        const ResultatControl r2 = ControlOrdrePas(db, idioma);
        QCOMPARE(r2.llista3, QStringList{common::Missatge(462, idioma)});
        QVERIFY(!r2.esborrats);
    }

    // A doubled exercise that holds results is never deleted: the scored row (or the one accepted
    // as not scored, or the one holding marks without a total yet) stays, the other rows without
    // results go, and a second scored row is reported as it stands.
    void checkKeepsScoredDoubles()
    {
        store::Database db = competicio();
        fx::treureClauRot(db);
        fx::afegirRot(db, 11, 2, 1, 1, 0);
        fx::afegirRot(db, 12, 2, 1, 1, 0);
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 10, 2, 1, 1, 2, QStringLiteral("9.000"));
        fx::afegirRot(db, 10, 3, 1, 2, 3, QStringLiteral("8.000"));
        fx::afegirRot(db, 10, 3, 1, 2, 4, QStringLiteral("7.000"));
        for (int a : {4, 5})
            fx::afegirRot(db, 10, a, 1, a, 4 + a);
        for (int b : {11, 12, 13})
            for (int a : {2, 3, 4, 5})
                fx::afegirRot(db, b, a, 1, a - 1, b * 10 + a);
        db.execute(QStringLiteral("update Rot set NoPuntuar = true, Control = 1 where Num = 11 and OrdrePas = 112"));
        // Two marks stored without a total yet hold a result; an empty text is no mark.
        db.execute(QStringLiteral("update Rot set D1 = '4.000', PANALO = '0.30' where Num = 12 and OrdrePas = 122"));
        db.execute(QStringLiteral("update Rot set E2 = '', TEMPS = ' ' where Num = 12 and OrdrePas = 0"));
        db.execute(QStringLiteral("delete from gim where Dorsal >= 20"));
        const ResultatControl r = ControlOrdrePas(db, 1);
        QCOMPARE(r.llista3, (QStringList{
                                QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE CÈRCOL : 10  COGNOM10, NOM  CLUB A  ALEVÍ"),
                                QStringLiteral("DUPLICAT L'APARELL DE PILOTA : 10  COGNOM10, NOM  CLUB A  ALEVÍ"),
                                QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE CÈRCOL : 11  COGNOM11, NOM  CLUB A  ALEVÍ"),
                                QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE CÈRCOL : 12  COGNOM12, NOM  CLUB A  ALEVÍ")}));
        QVERIFY(r.esborrats);
        QCOMPARE(db.rows(QStringLiteral("select Total from Rot where Num = 10 and Aparell = 2")),
                 (QList<QVariantList>{{QStringLiteral("9.000")}}));
        QCOMPARE(db.rows(QStringLiteral("select NoPuntuar, Control from Rot where Num = 11 and Aparell = 2")),
                 (QList<QVariantList>{{-1, 1}}));
        QCOMPARE(db.rows(QStringLiteral("select D1, PANALO, E2 from Rot where Num = 12 and Aparell = 2")),
                 (QList<QVariantList>{{QStringLiteral("4.000"), QStringLiteral("0.30"), QVariant()}}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 10 and Aparell = 3")).toInt(), 2);
        QCOMPARE(r.llista1, QStringList{common::Missatge(460, 1)});
        QCOMPARE(r.llista2, QStringList{common::Missatge(461, 1)});
    }

    // The check reads the order of passage, and numbers it again after a deletion, from Rot itself:
    // an order index that lost a row reported its apparatus missing; one that led a row's entry to
    // another row reported that row doubled and deleted it, its only one; the renumbering after a
    // true double's deletion left a row out and gave its number to the next.
    void checkOverADamagedOrderIndex_data()
    {
        QTest::addColumn<bool>("doble");
        QTest::addColumn<QString>("a");
        QTest::newRow("entry lost") << false << QString();
        QTest::newRow("entry led to another row") << false << "Num = 13 and Aparell = 3";
        QTest::newRow("entry lost, a double deleted") << true << QString();
    }
    void checkOverADamagedOrderIndex()
    {
        QFETCH(bool, doble);
        QFETCH(QString, a);
        store::Database db = competicio();
        db.execute(QStringLiteral("delete from gim where Dorsal >= 20"));
        if (doble) {
            fx::treureClauRot(db);
            db.execute(QStringLiteral("CREATE INDEX [Rot_OrdrePas] ON [Rot] ([OrdrePas])"));
        }
        QStringList esperat;
        int ordre = 0;
        for (int b = 10; b <= 13; ++b)
            for (int a : {2, 3, 4, 5}) {
                fx::afegirRot(db, b, a, 1, a - 1, ++ordre);
                esperat << QStringLiteral("%1:%2@%3").arg(b).arg(a).arg(ordre);
            }
        if (doble)
            fx::afegirRot(db, 11, 3, 1, 2, ++ordre);  // the double, last: it goes
        danyarIndexRot(db.path(), QStringLiteral("Rot_OrdrePas"), QStringLiteral("Num = 12 and Aparell = 3"), a);
        ResultatControl r;
        bool fet = false;
        totOResRot(db.path(), esperat, [&] {
            r = ControlOrdrePas(db, 1);
            fet = true;
        });
        if (fet) {
            QCOMPARE(r.llista1, QStringList{common::Missatge(460, 1)});
            QCOMPARE(r.llista2, QStringList{common::Missatge(461, 1)});
            QCOMPARE(r.llista3, doble ? QStringList{QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE PILOTA : 11  COGNOM11, NOM  CLUB A  ALEVÍ")}
                                      : QStringList{common::Missatge(462, 1)});
            QCOMPARE(r.esborrats, doble);
        }
    }

    void checkCleanData()
    {
        store::Database db = competicio();
        db.execute(QStringLiteral("delete from gim where Dorsal >= 20"));
        int ordre = 0;
        for (int b = 10; b <= 13; ++b)
            for (int a : {2, 3, 4, 5})
                fx::afegirRot(db, b, a, 1, a - 1, ++ordre);
        for (int idioma = 1; idioma <= 4; ++idioma) {
            const ResultatControl r = ControlOrdrePas(db, idioma);
            QCOMPARE(r.llista1, QStringList{common::Missatge(460, idioma)});
            QCOMPARE(r.llista2, QStringList{common::Missatge(461, idioma)});
            QCOMPARE(r.llista3, QStringList{common::Missatge(462, idioma)});
            QVERIFY(!r.teProblemes(idioma));
            QVERIFY(!r.esborrats);
        }
    }

};

TORVEL_TEST_CLASS(TstPassageEngine)
#include "tst_passage_engine.moc"
