#pragma once

// Changes of the participants the network tests make as another computer's list or form would.

#include <QList>
#include <QVariant>

#include "participants/placament.h"
#include "store/database.h"

namespace testnetwork {

// Places the participant of the bib on the apparatus (subdivision 1), as the participant form does.
inline void collocarA(store::Database &db, qint64 dorsal, const QList<int> &aparells)
{
    const QVariantList g =
        db.rows(QStringLiteral("select Cognoms, Categoria, Club from gim where Dorsal = ?"), {dorsal}).value(0);
    participants::Identitat p;
    p.dorsal = dorsal;
    p.nom = g.value(0).toString();
    p.categoria = g.value(1).toString();
    p.club = g.value(2).toString();
    participants::Lloc l;
    l.subdivisio = 1;
    l.aparells = aparells;
    participants::collocar(db, p, l);
}

}  // namespace testnetwork
