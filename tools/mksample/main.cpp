// mksample <file.mdb>
// Completes a sample competition or query that mkdb built from its SQL text, so that the sample
// holds what a real file would after its marks were entered and accepted. For a competition: the
// totals of every accepted exercise made from its marks by the scoring desk's own rules, the
// participant's apparatus mark and all-around written as the desk's acceptance writes them; then,
// for both kinds, the places of every participant and, for a competition, the team results, worked
// out by the program's own ranking and team passes. The file is sealed at the end (seal/seal.h).
#include <QCoreApplication>
#include <QVariant>
#include <cstdio>

#include "ranking/classificacio.h"
#include "scoring/entorn.h"
#include "scoring/notesgim.h"
#include "scoring/totals.h"
#include "seal/seal.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "teams/classificacioequips.h"
#include "teams/dadesequips.h"
#include "teams/notesequip.h"

namespace {

QVariant nullWhenEmpty(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

bool isTrue(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// The options of the competition's Dades row that the desk scores with (a missing maximum mark
// reads as 10, as when the file is opened).
scoring::Opcions scoringOptions(store::Database &db)
{
    const QList<QVariantList> r = db.rows(QStringLiteral(
        "select NotaMaximaD, NotaMaximaE, NotaEDeduccio, SelNotesIndividual, NumNotesIndividual from Dades"));
    scoring::Opcions o;
    if (r.isEmpty())
        return o;
    const QVariantList &d = r.first();
    const double maxD = d.at(0).isNull() ? 10.0 : d.at(0).toDouble();
    const double maxE = d.at(1).isNull() ? 10.0 : d.at(1).toDouble();
    o.totals = scoring::OpcionsTotals::de(maxD, maxE, isTrue(d.at(2)));
    o.selNotesIndividual = isTrue(d.at(3));
    o.numNotesIndividual = d.at(4).isNull() ? 0 : d.at(4).toInt();
    return o;
}

// Every accepted exercise takes the totals its marks make, and its participant the final mark and
// the all-around, as the desk's acceptance leaves them. False (with a message) when a final mark
// would reach 100, which the desk refuses.
bool scoreAcceptedExercises(store::Database &db)
{
    const scoring::Opcions o = scoringOptions(db);
    const QList<QVariantList> rows = db.rows(QStringLiteral(
        "select Num, Aparell, D1, D2, D3, D4, E1, E2, E3, E4, E5, E6, PANALL, PANALT, PANALO from Rot "
        "where Control = 1 order by OrdrePas, Num, Aparell"));
    scoring::NotesGim gim;
    const bool noneHidden[6] = {};
    store::Transaction tx(db);
    for (const QVariantList &r : rows) {
        const scoring::Totals t = scoring::calcularTotals(scoring::casellesDeFila(r, 2), o.totals);
        const int num = r.at(0).toInt();
        const int aparell = r.at(1).toInt();
        if (t.totalTooLarge) {
            std::fprintf(stderr, "mksample: the marks of bib %d, apparatus %d make a mark of 100 or more\n", num, aparell);
            return false;
        }
        db.execute(QStringLiteral("update Rot set TOTALD1 = ?, TOTALD2 = ?, TOTALD = ?, TOTALA = ?, TOTALE = ?, "
                                  "PANAL = ?, TOTAL = ? where Num = ? and Aparell = ?"),
                   {nullWhenEmpty(t.totalD1), nullWhenEmpty(t.totalD2), nullWhenEmpty(t.totalD), nullWhenEmpty(t.totalA),
                    nullWhenEmpty(t.totalE), nullWhenEmpty(t.panal), nullWhenEmpty(t.total), num, aparell});
        gim.escriure(db, o, num, aparell, t.total, false, noneHidden);
    }
    tx.commit();
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mksample <file.mdb>\n");
        return 2;
    }
    try {
        store::Database db = store::Database::open(args.at(1));
        const teams::Opcions equips = teams::llegirOpcions(db);
        if (!equips.consulta && !scoreAcceptedExercises(db))
            return 1;
        const ranking::ResultatRanquing r = ranking::classificar(db, ranking::llegirOpcions(db));
        if (!r.ok) {
            std::fprintf(stderr, "mksample: ranking failed: %s\n", qPrintable(r.error));
            return 1;
        }
        if (!equips.consulta && !(teams::calcularNotesEquip(db, equips) && teams::classificarEquips(db, equips))) {
            std::fprintf(stderr, "mksample: the team passes failed\n");
            return 1;
        }
        db.close();
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "mksample: error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return sealDatabase(args.at(1)) ? 0 : 1;
}
