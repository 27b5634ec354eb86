#include "store/aparellsconjunts.h"

#include "store/recordset.h"

namespace store {

QVector<common::GroupSlot> groupSlotsOfCategory(Database &db, const QString &category)
{
    QVector<common::GroupSlot> result;
    Recordset rs = db.openRecordset(QStringLiteral("Select * from AparellsConjunts where Categoria = ?"), {category},
                                    RecordsetType::Snapshot);
    if (rs.eof())
        return result;
    for (int x = 1; x <= 6; ++x) {
        const QString des = rs.text(common::desColumn(x));
        const QString desI = rs.hasField(common::desIndividualColumn(x)) ? rs.text(common::desIndividualColumn(x)) : QString();
        const QVariant tot = rs.hasField(common::totColumn(x)) ? rs.value(common::totColumn(x)) : QVariant();
        result << common::groupSlot(x, des, tot, desI);
    }
    return result;
}

}  // namespace store
