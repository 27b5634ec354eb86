// The ranking procedures as the windows call them: they read the program-wide state, run the
// engine on the open file and write back what the state keeps.
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "common/paths.h"
#include "common/state.h"
#include "rankingfixture.h"
#include "ranking/ui/procediments.h"
#include "support/testenv.h"

using namespace rankingtest;
namespace st = common::state;

namespace {

// Counts the start and end calls of one run, so that a test can tell whether they come in a pair.
// Percentages are ignored.
class Comptador : public ranking::ProgressoRanquing {
public:
    void inici() override { ++inicis; }
    void percentatge(int) override {}
    void fi() override { ++fins; }
    int inicis = 0, fins = 0;
};

}  // namespace

class TstRankingProcedures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> m_env;
    int m_n = 0;
    // The counter goes up before it is used, so the names run p1.mdb, p2.mdb and so on, and no
    // test opens a file that another one filled.
    QString nouFitxer() { return m_env->path(QStringLiteral("p%1.mdb").arg(++m_n)); }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        // The default locale is process-wide. Fixing it to C keeps number text made through a
        // default QLocale the same on every machine.
        QLocale::setDefault(QLocale::c());
    }
    void init()
    {
        // Qt Test calls init() before each test function. The state is program-wide, so an option
        // left by one test would otherwise steer the next. Only these five values are reset; a
        // test must set the file name, category and columns it needs itself.
        st::ModeConsulta = 0;
        st::OpcioDesempat = 0;
        st::OpcioRanquinCat = 1;
        st::ResultatsCanviats = 1;
        st::AparellActual = 0;
    }

    void classificacioDeLEstat()
    {
        Fitxer f(nouFitxer());
        f.afegir({10, QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        // Bib 11 is in another category and has the better mark. Bib 10 is therefore second in a
        // single list but first within A, which tells the two ways of ranking apart.
        f.afegir({11, QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("Club"), false, {QStringLiteral("09.500")}, QVariant()});
        st::NomBaseDades = f.path();
        st::OpcioRanquinCat = 0;
        QVERIFY(ranking::CalcularClassificacioIndividual().ok);
        // The cached option counts, not the file's: one list over the whole competition.
        QCOMPARE(f.text(10, QStringLiteral("RanCor")), QStringLiteral("2"));
        QCOMPARE(st::CategoriaRanquing, ranking::marcadorTotaCompeticio());
        QCOMPARE(st::PassadaConjunts, false);
        QCOMPARE(st::ColumnaRang, QStringLiteral("RanTot"));
        QCOMPARE(st::AparellActual, 7);
        QCOMPARE(st::ResultatsCanviats, 0);

        // One category again after an exercise: AparellActual is the last step run.
        st::OpcioRanquinCat = 1;
        // Marked pending again, so that the 0 checked below can only come from the second
        // procedure.
        st::ResultatsCanviats = 1;
        // Only category A is ranked now, so bib 10 moves from place 2 to place 1. The list holds
        // step 0 alone and AparellActual ends at 1, where the full run above ended at 7.
        QVERIFY(ranking::ReclassificarCategoria(false, QStringLiteral("A"), {0}).ok);
        QCOMPARE(f.text(10, QStringLiteral("RanCor")), QStringLiteral("1"));
        QCOMPARE(st::CategoriaRanquing, QStringLiteral("A"));
        QCOMPARE(st::AparellActual, 1);
        QCOMPARE(st::ResultatsCanviats, 0);
    }

    void fitxerQueNoHiEs()
    {
        st::NomBaseDades = m_env->path(QStringLiteral("no-such-file.mdb"));
        Comptador c;
        const auto r = ranking::CalcularClassificacioIndividual(&c);
        QVERIFY(!r.ok);
        // A run that fails on opening the file still reports one start and one end, so whatever a
        // window opens on inici() is closed by fi().
        QCOMPARE(c.inicis, 1);
        QCOMPARE(c.fins, 1);
        // Nothing was ranked, so the results are still pending.
        QCOMPARE(st::ResultatsCanviats, 1);
        QVERIFY(!ranking::ReclassificarCategoria(false, QStringLiteral("A")).ok);
        QCOMPARE(st::ResultatsCanviats, 1);
        QVERIFY(!ranking::CalcularQualificats().ok);
        QVERIFY(!ranking::DesempatTotal().ok);
    }

    void desempatsDesDeLEstat()
    {
        Fitxer f(nouFitxer());
        // Three gymnasts share 09.000 in the second exercise. The first mark is null, so the tie
        // exists in that exercise only.
        for (int i = 0; i < 3; ++i)
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), false,
                      {QVariant(), QStringLiteral("09.000")}, QVariant()});
        // Same category and same mark, but a group. With PassadaConjunts false it must stay out of
        // the tie-break, and its place stays null.
        f.afegir({13, QStringLiteral("Other kind"), QStringLiteral("A"), QStringLiteral("Club"), true,
                  {QVariant(), QStringLiteral("09.000")}, QVariant()});
        // The first value decides and the second splits what is still equal. Bib 11 leads with
        // 8.500; 12 and 10 both have 8.000, and 2.000 beats 1.000. The order is 11, 12, 10, which
        // differs from the bib order.
        f.exercici(10, 2, QStringLiteral("8.000"), QStringLiteral("1.000"));
        f.exercici(11, 2, QStringLiteral("8.500"), QStringLiteral("1.000"));
        f.exercici(12, 2, QStringLiteral("8.000"), QStringLiteral("2.000"));
        st::NomBaseDades = f.path();
        st::OpcioDesempat = 1;
        st::PassadaConjunts = false;
        // The procedure takes no arguments: the tie is described by these values, that is the
        // category, the mark and place columns, the shared mark and the shared place.
        st::CategoriaRanquing = QStringLiteral("A");
        st::ColumnaAparell = QStringLiteral("Aro");
        st::ColumnaRang = QStringLiteral("RanAro");
        st::ValorEmpat = QStringLiteral("09.000");
        // The place the tied gymnasts share is the first one handed out, so three of them take 3,
        // 4 and 5.
        st::RangEmpat = 3;
        QVERIFY(ranking::DesempatAparell().ok);
        QCOMPARE(f.text(11, QStringLiteral("RanAro")), QStringLiteral("3"));
        QCOMPARE(f.text(12, QStringLiteral("RanAro")), QStringLiteral("4"));
        QCOMPARE(f.text(10, QStringLiteral("RanAro")), QStringLiteral("5"));
        QVERIFY(f.valor(13, QStringLiteral("RanAro")).isNull());
    }

    void qualificacioAmbLesQuotesDelFitxer()
    {
        Fitxer f(nouFitxer());
        f.afegir({10, QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QVariant()});
        f.afegir({11, QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("Club"), false, {QStringLiteral("08.000")}, QVariant()});
        // Places are written directly, so the test depends on the qualification alone and not on a
        // ranking run before it.
        f.db().execute(QStringLiteral("UPDATE gim SET RanCor = CASE Dorsal WHEN 10 THEN '1' ELSE '2' END"));
        f.dades(QStringLiteral("QApa"), 1);
        f.dades(QStringLiteral("QApaRes"), 0);
        st::NomBaseDades = f.path();
        QVERIFY(ranking::CalcularQualificats().ok);
        QCOMPARE(f.text(10, QStringLiteral("QCor")), QStringLiteral("1"));
        QCOMPARE(f.text(11, QStringLiteral("QCor")), QStringLiteral("0"));
    }

    void seleccioITipusDeLEstat()
    {
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("DELETE FROM CategoriaGrup"));
        general.execute(QStringLiteral("INSERT INTO CategoriaGrup (Grup, Categoria, Rit) VALUES ('Base', 'A', true), "
                                       "('Base', 'B', true)"));
        st::Idioma = 1;
        st::CategoriaSeleccio = QStringLiteral("Base");
        st::ClubSeleccio = QStringLiteral("(Tots)");
        st::ModeConjunts = 0;
        st::CondicioFiltre = {};
        // Reads the selection from the state and writes back EsGrupCategories and FiltreSeleccio.
        // With language 1, "(Tots)" puts no limit on the club.
        ranking::ConstruirSeleccio();
        QVERIFY(st::EsGrupCategories);
        QCOMPARE(st::FiltreSeleccio.categories(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // A plain category after a group: EsGrupCategories must be turned off again and not keep
        // the value of the previous call.
        st::CategoriaSeleccio = QStringLiteral("A");
        ranking::ConstruirSeleccio();
        QVERIFY(!st::EsGrupCategories);
        // Both names are matched without regard to case.
        QVERIFY(ranking::ComprovarGrupCategoria(QStringLiteral("base"), QStringLiteral("b")));
        QVERIFY(!ranking::ComprovarGrupCategoria(QStringLiteral("Base"), QStringLiteral("C")));

        Fitxer f(nouFitxer());
        f.afegir({10, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Club"), false, {}, QVariant()});
        st::NomBaseDades = f.path();
        QCOMPARE(ranking::TipusCompeticio(), 1);
        QCOMPARE(st::TipusParticipants, 1);
        // The type is 1 from the call before, so this shows that a file that cannot be opened
        // resets the stored value to 0 as well as returning it.
        st::NomBaseDades = m_env->path(QStringLiteral("none.mdb"));
        QCOMPARE(ranking::TipusCompeticio(), 0);
        QCOMPARE(st::TipusParticipants, 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
TORVEL_TEST_CLASS(TstRankingProcedures)
#include "tst_ranking_procedures.moc"
