/*
 * Runs the team steps in a fixed order, scores first, then ranking, qualification and points,
 * because the ranking reads the team scores as the file holds them. One entry point works on a
 * selection and the other on the whole file. Both gather each step's result in one flag and hold a
 * single transaction around the steps.
 */
#include "teams/actualitzarequips.h"

#include "store/database.h"
#include "store/escripturaexacta.h"
#include "teams/classificacioequips.h"
#include "teams/modelequips.h"
#include "teams/puntsequips.h"
#include "teams/qualificacioequips.h"

namespace teams {

bool actualitzarEquips(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada,
                       const common::FiltreSeleccio &seleccio, bool classificar, bool qualificar)
{
    try {
        store::Transaction tx(db);
        bool ok = calcularNotesEquipSeleccio(db, opcions, passada);
        // The call stands left of && so that it runs even when ok is already false; the other way
        // round, one failed step would skip the rest.
        if (classificar)
            ok = classificarEquipsSeleccio(db, opcions, seleccio) && ok;
        // qualificar without classificar does nothing here, unlike in passadaFitxer, where the two
        // are independent.
        if (classificar && qualificar)
            ok = qualificarEquipsSeleccio(db, opcions, seleccio) && ok;
        // Reached with ok false too, so what the other steps wrote is kept; only a StoreError
        // skips it.
        tx.commit();
        return ok;
    } catch (const store::StoreError &) {
        return false;
    }
}

bool passadaFitxer(store::Database &db, const Opcions &opcions, const PassadaFitxer &passada)
{
    bool ok = true;
    const bool fet = dinsTransaccio(db, [&] {
        ok = calcularNotesEquip(db, opcions);
        if (passada.limitar) {
            if (opcions.perCategoria) {
                // Every category, read from gim itself unless its indexes were found whole: one an
                // index lost would be left uncapped.
                for (const QVariantList &fila :
                     db.rows(QStringLiteral("Select categoria from %1 group by categoria order by categoria")
                                 .arg(store::taulaSencera(db, QStringLiteral("gim")))))
                    ok = limitarNotesEquip(db, opcions, fila.value(0).isNull() ? std::optional<QString>()
                                                                                : std::optional<QString>(fila.value(0).toString()))
                        && ok;
            } else {
                ok = limitarNotesEquip(db, opcions, std::nullopt) && ok;
            }
        }
        if (passada.classificar)
            ok = classificarEquips(db, opcions) && ok;
        if (passada.qualificar)
            ok = qualificarEquips(db, opcions) && ok;
        if (passada.punts) {
            PassadaPunts pp;
            pp.finestra = FinestraPunts::Exportacio;
            pp.numNt = opcions.numNt;
            pp.perCategoria = opcions.perCategoria;
            ok = puntsEquips(db, pp) && ok;
        }
        // True even after a failed step: the failure travels in ok, outside the lambda.
        return true;
    });
    return fet && ok;
}

}  // namespace teams
