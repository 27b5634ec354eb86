/*
 * Steps through table Rot by reading its order of passage afresh on each call, so a step follows
 * the file as it stands. pasOrdre lists the visible rows, finds the current one and moves one
 * place; quedenExercicis just tests whether a row with Control = 0 exists.
 */
#include "recorregut.h"

#include <QStringList>

#include "store/database.h"

namespace display {

std::optional<Parada> pasOrdre(store::Database &db, int ordrePasActual, bool endavant, const Ocults &ocults)
{
    QString sql;
    if (!algunOcult(ocults)) {
        sql = QStringLiteral("Select Num, Ordrepas from Rot not indexed where Aparell < 7 order by Ordrepas");
    } else {
        QStringList termes;
        for (int a = 1; a <= 6; ++a)
            if (!ocults[a])
                termes << QStringLiteral("Aparell = %1").arg(a);
        // With no term the where clause would be an empty pair of brackets, which is not valid
        // SQL.
        if (termes.isEmpty())
            return std::nullopt;
        sql = QStringLiteral("Select Num, Ordrepas from Rot not indexed where (") + termes.join(QStringLiteral(" or ")) +
              QStringLiteral(") order by Ordrepas");
    }
    const QList<QVariantList> files = db.rows(sql);
    if (files.isEmpty())
        return std::nullopt;
    // Orders 3, 5, 9 with 4 as the current one leave i at 0: forward gives 5, backward gives
    // nothing.
    int i = 0;
    for (int k = 0; k < files.size(); ++k) {
        if (files[k].value(1).toInt() == ordrePasActual) {
            i = k;
            break;
        }
    }
    i += endavant ? 1 : -1;
    if (i < 0 || i >= files.size())
        return std::nullopt;
    return Parada{files[i].value(0).toInt(), files[i].value(1).toInt()};
}

bool quedenExercicis(store::Database &db, int subdivisio)
{
    const QString sql = subdivisio == 0 ? QStringLiteral("Select Rotacio from Rot not indexed where Control = 0")
                                        : QStringLiteral("Select Subdivisio from Rot not indexed where Control = 0");
    store::Query q = db.query(sql);
    return q.next();
}

}  // namespace display
