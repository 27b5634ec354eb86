// Cost of the registry browser's list steps on a large registry.
// Fixture: 50,000 gymnasts in 2,000 clubs (the shipped General.mdb filled in one transaction).
//   baseline: a bare SELECT of the first screenful of the gymnast list plus a COUNT of it;
//   open: what showing the gymnast list does: the list model over the ordered rows with its first
//     screenful read, the count and highest code, the selection combo's clubs and the two
//     in-memory search lists;
//   search: one keystroke of the incremental search (a name prefix) placing the list on its row;
//   sort: choosing another sort entry (by code) and reading its first screenful;
//   select all: marking every club of the club list and reading that list again.
// Prints the best of several runs in milliseconds beside the floors, then the target line.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "common/paths.h"
#include "registry/llistatmodel.h"
#include "registry/llistats.h"
#include "registry/registre.h"
#include "store/database.h"
#include "support/benchtools.h"

namespace {

using namespace registry;

constexpr int NumGimnastes = 50000;
constexpr int NumClubs = 2000;
constexpr int Pantalla = 40;  // rows of one screenful
const QString Cap = QStringLiteral("(Cap)");

void omplir(const QString &path)
{
    static const char *const cognoms[] = {"Garcia", "Martínez", "Puig", "Vila", "Roca", "Soler", "Ferrer", "Serra",
                                          "Font", "Costa", "Pons", "Riera", "Camps", "Mas", "Sala", "Vidal"};
    static const char *const noms[] = {"Anna", "Marta", "Laia", "Núria", "Júlia", "Clara", "Paula", "Aina"};
    QRandomGenerator rnd(7);
    store::Database db = store::Database::open(path);
    db.beginTransaction();
    for (int c = 1; c <= NumClubs; ++c)
        db.execute(QStringLiteral("insert into Club (licencia, Club, Federacio, selec) values (?, ?, ?, ?)"),
                   {c, QStringLiteral("Club %1").arg(c, 4, 10, QLatin1Char('0')), QStringLiteral("Federació %1").arg(c % 20),
                    c % 3 == 0 ? -1 : 0});
    for (int g = 1; g <= NumGimnastes; ++g) {
        const QString cognom = QStringLiteral("%1 %2").arg(QLatin1String(cognoms[rnd.bounded(16)]),
                                                           QLatin1String(cognoms[rnd.bounded(16)]));
        const QString nom = QString::fromUtf8(noms[rnd.bounded(8)]);
        db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Club, Categoria, Nom, Cognom1) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {g, cognom + QStringLiteral(", ") + nom + QString::number(g),
                    QStringLiteral("Club %1").arg(1 + rnd.bounded(NumClubs), 4, 10, QLatin1Char('0')),
                    QStringLiteral("Categoria %1").arg(rnd.bounded(12)), nom, cognom});
    }
    db.commit();
}

// The first screenful's cells, as the grid reads them.
qint64 primeraPantalla(const LlistatModel &m)
{
    qint64 n = 0;
    for (int r = 0; r < qMin(Pantalla, m.rowCount()); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            n += m.valor(r, c).isNull() ? 0 : 1;
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("General.mdb"));
    testsupport::copyWritable(common::Paths::shippedFolder() + QStringLiteral("/RG/General.mdb"), path);
    omplir(path);

    store::Database db = store::Database::open(path);
    if (!qEnvironmentVariableIsSet("BENCH_SENSE_INDEXOS"))
        assegurarIndexos(db);
    qint64 celles = 0;
    const double baseline = testsupport::bestOfMs(nullptr, [&] {
        celles = 0;
        store::Query q = db.query(QStringLiteral("select * from gimnasta where Rit=true order by gimnasta limit %1").arg(Pantalla));
        while (q.next())
            for (int c = 0; c < q.columnCount(); ++c)
                celles += q.value(c).isNull() ? 0 : 1;
        celles += db.scalar(QStringLiteral("select count(*) from gimnasta where Rit=true")).toInt() > 0 ? 0 : 1;
    }, repeats);

    LlistatModel model;
    model.obrir(path);
    LlistesCerca cerca;
    QStringList clubs;
    Recompte recompte;
    const double obrir = testsupport::bestOfMs(nullptr, [&] {
        model.setDescripcio(descripcioInicial(registry::Gimnastes), Cap);
        model.Refresh();
        primeraPantalla(model);
        recompte = comptarRegistresLlistat(model.database(), registry::Gimnastes, Cap);
        clubs = valorsSeleccio(model.database(), registry::Gimnastes);
        cerca = omplirLlistesCerca(model.database(), registry::Gimnastes);
    }, repeats);
    const double nomesModel = testsupport::bestOfMs(nullptr, [&] {
        model.Refresh();
        primeraPantalla(model);
    }, repeats);
    const double ordreComplet = testsupport::bestOfMs([&] { model.Refresh(); }, [&] { model.filaDeRowid(1); }, repeats);

    int fila = -1;
    int tecla = 0;
    static const char *const prefixos[] = {"v", "vi", "vil", "vila", "vila s", "vila so"};
    // The first keystroke after the list opened: it also reads the order of the whole list.
    const double cercar = testsupport::bestOfMs([&] { model.Refresh(); }, [&] {
        const QString text = QLatin1String(prefixos[tecla++ % 6]);
        const ResultatCerca r = registry::cercar(cerca, registry::Gimnastes, text);
        fila = model.filaDeRowid(filaDeCerca(model.database(), model.descripcio(), Cap, r));
    }, repeats);

    DescripcioLlistat perCodi = descripcioInicial(registry::Gimnastes);
    perCodi.ordre = 1;
    const double ordenar = testsupport::bestOfMs([&] {
        model.setDescripcio(descripcioInicial(registry::Gimnastes), Cap);
        model.Refresh();
    }, [&] {
        model.setDescripcio(perCodi, Cap);
        model.Refresh();
        primeraPantalla(model);
    }, repeats);
    const bool ordenat = model.valor(0, 0).toInt() == 1;
    DescripcioLlistat perClub = descripcioInicial(registry::Gimnastes);
    perClub.ordre = 3;  // D.N.I.: a column without an index of its own
    const double ordenarSenseIndex = testsupport::bestOfMs(nullptr, [&] {
        model.setDescripcio(perClub, Cap);
        model.Refresh();
        primeraPantalla(model);
    }, repeats);

    LlistatModel clubsModel;
    clubsModel.obrir(path);
    clubsModel.setDescripcio(descripcioInicial(registry::Clubs), Cap);
    const double marcar = testsupport::bestOfMs([&] { marcarTots(clubsModel.database(), registry::Clubs, false, Cap); }, [&] {
        marcarTots(clubsModel.database(), registry::Clubs, true, Cap);
        clubsModel.Refresh();
        primeraPantalla(clubsModel);
    }, repeats);
    const int marcats = comptarMarcats(clubsModel.database(), registry::Clubs);

    std::printf("registry lists, %d gymnasts, %d clubs (best of %d, ms)\n", NumGimnastes, NumClubs, repeats);
    std::printf("  baseline: first screenful (%d rows) of the gymnast list + its COUNT   %8.1f\n", Pantalla, baseline);
    auto line = [&](const char *what, double ms) { std::printf("  %-62s %8.1f  %5.2fx\n", what, ms, ms / baseline); };
    line("open the gymnast list (model, count, selection, search lists)", obrir);
    line("  of which the list: its count and first screenful", nomesModel);
    line("  the order of the whole list (first scroll or search)", ordreComplet);
    line("incremental search, first keystroke after opening", cercar);
    line("sort change (by code) and its first screenful", ordenar);
    line("  sort by a column without an index (D.N.I.)", ordenarSenseIndex);
    line("select all clubs and read the club list again", marcar);
    std::printf("  rows %d, highest code %d, clubs in the selection combo %d, names %lld, placed on row %d, "
                "sorted by code %s, clubs marked %d\n",
                model.rowCount(), recompte.maximaLlicencia, int(clubs.size()), static_cast<long long>(cerca.noms.size()),
                fila, ordenat ? "yes" : "no", marcats);
    const bool cadaUn = obrir < 100 && cercar < 100 && ordenar < 100 && marcar < 100;
    const bool obertura = nomesModel <= 3 * baseline;
    std::printf("target: open, search, sort and select-all each under 100 ms, the list open within 3x the bare SELECT + COUNT: %s\n",
                cadaUn && obertura ? "met" : "not met");
    if (!cadaUn || !obertura)
        std::printf("  (each under 100 ms: %s; list open within 3x: %s)\n", cadaUn ? "yes" : "no", obertura ? "yes" : "no");
    return 0;
}
