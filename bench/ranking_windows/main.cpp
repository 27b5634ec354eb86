// Cost of the ranking windows against one SELECT of the rows they list.
// Fixture: 3,000 gymnasts in 20 categories, marks on four apparatus, every total given.
// For the all-around window and the rope window, with "(Totes)" and with one category:
//   open    the window prepared and its first screen of rows read;
//   refresh the window's timer refresh (the ranking query again) and its first screen of rows read;
//   floor   one SELECT of the same columns, selection and order, read to the end.
// Prints the best of several runs in milliseconds; target: every refresh under 5x its floor.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "common/filtreseleccio.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "ranking/ui/procediments.h"
#include "ranking_windows/consultes.h"
#include "ranking_windows/ui/form3.h"
#include "ranking_windows/ui/form4.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"

namespace st = common::state;
using namespace ranking_windows;

namespace {

// One SELECT of the same rows, read to the end.
double terra(const QString &path, const DefinicioLlistat &d)
{
    return testsupport::bestOfMs({}, [&] {
        store::Database db = store::Database::open(path);
        const store::PagedModel::Consulta &c = d.consulta;
        store::Query q = db.query(QStringLiteral("select ") + c.columnes.join(QStringLiteral(", ")) + QStringLiteral(" from gim where ") +
                                      c.condicio + QStringLiteral(" order by ") + c.ordre,
                                  c.valors);
        qint64 sink = 0;
        while (q.next())
            sink += q.text(0).size();
        (void)sink;
    }, 7);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QTemporaryDir dir;
    qputenv("TORVEL_DATA_ROOT", dir.path().toUtf8());
    QApplication app(argc, argv);
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.categories = 20;
    spec.clubs = 40;
    spec.apparatusPerIndividual = 4;
    spec.withMarks = true;
    testsupport::buildCompetition(path, spec);

    st::Idioma = 1;
    st::NomBaseDades = path;
    st::ClubSeleccio = common::Missatge(10);
    st::ModeConjunts = 0;
    bool met = true;
    std::printf("%-34s %9s %9s %9s %7s\n", "window / selection", "open ms", "refresh", "floor", "ratio");
    for (const QString &categoria : {common::Missatge(9), testsupport::fixtureCategory(3, spec)}) {
        st::CategoriaSeleccio = categoria;
        st::FiltreSeleccio = common::FiltreSeleccio::base();
        ranking::ConstruirSeleccio();
        {
            store::Database db = store::Database::open(path);
            st::NumFilesRanquing = db.scalar(QStringLiteral("select count(*) from gim where ") + st::FiltreSeleccio.sql(),
                                             st::FiltreSeleccio.values()).toInt();
        }
        for (int finestra : {0, 1}) {
            std::unique_ptr<ui::FinestraRanquing> w;
            const double obrir = testsupport::bestOfMs([&] { w.reset(); }, [&] {
                if (finestra == 0)
                    w = std::make_unique<ui::Form4>();
                else
                    w = std::make_unique<ui::Form3>(1);
                w->Presentar();
                testsupport::readFirstScreen(w->Grid->model());
            }, 5);
            const double refrescar = testsupport::bestOfMs({}, [&] {
                w->SeleccionarRecordsetCrearRanquin();
                testsupport::readFirstScreen(w->Grid->model());
            }, 7);
            OpcionsConsulta o;
            {
                const common::FiltreSeleccio copia = st::FiltreSeleccio;
                st::CondicioFiltre = finestra == 0 ? condicioTotal() : condicioAparell(1);
                ranking::ConstruirSeleccio();
                o.filtre = st::FiltreSeleccio;
                st::FiltreSeleccio = copia;
            }
            const DefinicioLlistat d = finestra == 0 ? definicioIndividual(o) : definicioAparell(1, o);
            const double floor = terra(path, d);
            const double ratio = refrescar / floor;
            met = met && ratio < 5.0;
            const QString nom = QStringLiteral("%1, %2 (%3 rows)")
                                    .arg(finestra == 0 ? QStringLiteral("all-around") : QStringLiteral("rope"), categoria)
                                    .arg(w->Grid->model()->rowCount());
            std::printf("%-34s %9.2f %9.2f %9.2f %6.2fx\n", nom.toUtf8().constData(), obrir, refrescar, floor, ratio);
        }
    }
    std::printf("target: ranking window refresh under 5x one SELECT of the same rows: %s\n", met ? "met" : "not met");
    return 0;
}
