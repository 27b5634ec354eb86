#include "teams/actualitzarequips.h"

#include "store/database.h"
#include "teams/classificacioequips.h"
#include "teams/qualificacioequips.h"

namespace teams {

bool actualitzarEquips(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada,
                       const common::FiltreSeleccio &seleccio, bool classificar, bool qualificar)
{
    try {
        store::Transaction tx(db);
        bool ok = calcularNotesEquipSeleccio(db, opcions, passada);
        if (classificar)
            ok = classificarEquipsSeleccio(db, opcions, seleccio) && ok;
        if (classificar && qualificar)
            ok = qualificarEquipsSeleccio(db, opcions, seleccio) && ok;
        tx.commit();
        return ok;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace teams
