// mksample <file.mdb>
// Completes a sample competition or query that mkdb built from its SQL text: the places of every
// participant, and for a competition the team results, worked out by the program's own ranking
// and team passes, so the sample holds what a real file would after its marks were entered.
#include <QCoreApplication>
#include <cstdio>

#include "ranking/classificacio.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "teams/classificacioequips.h"
#include "teams/dadesequips.h"
#include "teams/notesequip.h"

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
        const ranking::ResultatRanquing r = ranking::classificar(db, ranking::llegirOpcions(db));
        if (!r.ok) {
            std::fprintf(stderr, "mksample: ranking failed: %s\n", qPrintable(r.error));
            return 1;
        }
        const teams::Opcions equips = teams::llegirOpcions(db);
        if (!equips.consulta && !(teams::calcularNotesEquip(db, equips) && teams::classificarEquips(db, equips))) {
            std::fprintf(stderr, "mksample: the team passes failed\n");
            return 1;
        }
        db.close();
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "mksample: error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
