#include "teams/actualitzarequips.h"

#include "store/database.h"
#include "teams/classificacioequips.h"
#include "teams/qualificacioequips.h"

namespace teams {

bool ActualitzarEquips(store::Database &db, const PassadaSeleccio &passada, const common::FiltreSeleccio &seleccio,
                       bool classificar, bool qualificar)
{
    try {
        store::Transaction tx(db);
        bool ok = CalcularNotesEquipSeleccio(db, passada);
        if (classificar)
            ok = ClassificarEquipsSeleccio(db, seleccio) && ok;
        if (classificar && qualificar)
            ok = QualificarEquipsSeleccio(db, seleccio) && ok;
        tx.commit();
        return ok;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace teams
