/*
 * Reads the group apparatus descriptions of AparellsConjunts in two ways: as the six slots of one
 * category, or merged over all rows into the program state. The merge keeps one description per
 * apparatus and the category of a row that disagrees with it.
 */
#include "store/aparellsconjunts.h"

#include <QStringList>

#include "common/state.h"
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
        // The individual description and total columns may be absent from the table, and then
        // count as empty; the description column is read without such a test.
        const QString desI = rs.hasField(common::desIndividualColumn(x)) ? rs.text(common::desIndividualColumn(x)) : QString();
        const QVariant tot = rs.hasField(common::totColumn(x)) ? rs.value(common::totColumn(x)) : QVariant();
        result << common::groupSlot(x, des, tot, desI);
    }
    return result;
}

namespace {
void buidarDescripcions()
{
    for (int i = 0; i < 6; ++i) {
        common::state::DescripcioAparellConjunt[i].clear();
        common::state::CategoriaAparellConjuntDiferent[i].clear();
    }
}
}  // namespace

void LlegirAparellsConjunts(Database &db)
{
    using namespace common::state;
    buidarDescripcions();
    QStringList columns{QStringLiteral("Categoria")};
    for (int n = 1; n <= 6; ++n)
        columns << common::desColumn(n);
    Query q = db.query(QStringLiteral("SELECT %1 FROM AparellsConjunts").arg(columns.join(QStringLiteral(", "))));
    while (q.next()) {
        for (int i = 0; i < 6; ++i) {
            // Column 0 is Categoria, so the description of slot i is in column i + 1.
            const QString value = q.text(i + 1);
            if (value.isEmpty())
                continue;
            if (DescripcioAparellConjunt[i].isEmpty())
                DescripcioAparellConjunt[i] = value;
            else if (value != DescripcioAparellConjunt[i] && CategoriaAparellConjuntDiferent[i].isEmpty())
                CategoriaAparellConjuntDiferent[i] = q.text(0);
        }
    }
}

void LlegirAparellsConjunts()
{
    // Cleared before opening, because a failed open never reaches the clearing in the overload.
    buidarDescripcions();
    try {
        Database db = Database::open(common::state::NomBaseDades, QStringLiteral(";pwd=") + common::state::ContrasenyaCompeticio);
        LlegirAparellsConjunts(db);
    } catch (const StoreError &) {
        // The descriptions stay empty.
    }
}

}  // namespace store
