#pragma once

// Changes of the participants the network tests make as another computer's list or form would.

#include <QList>

#include "store/database.h"
#include "support/passosllista.h"

namespace testnetwork {

// Places the participant of the bib on the apparatus (subdivision 1), as the participant form does.
inline void collocarA(store::Database &db, qint64 dorsal, const QList<int> &aparells)
{
    testsupport::passos::recollocar(db, dorsal, aparells);
}

}  // namespace testnetwork
