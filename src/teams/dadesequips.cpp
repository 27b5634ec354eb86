/*
 * Reads the team settings from the first row of Dades and divides the model's team members into
 * the units that are worked out separately. The settings decide the division: perCategoria from
 * llegirOpcions is what a caller such as calcularNotesEquip hands to unitatsDeTreball. The units
 * hold positions in model.files, not copies of rows, so they go stale if files is reloaded or
 * reordered.
 */
#include "teams/dadesequips.h"

#include <QHash>

#include "store/database.h"
#include "teams/modelequips.h"

namespace teams {

Opcions llegirOpcions(store::Database &db)
{
    Opcions d;
    try {
        store::Query q = db.query(QStringLiteral("select * from Dades"));
        if (!q.next())
            return d;
        // Columns are matched by lower-cased name, so their order is free and one the table lacks
        // leaves its field at the default.
        for (int i = 0; i < q.columnCount(); ++i) {
            const QString nom = q.columnName(i).toLower();
            const QVariant v = q.value(i);
            if (nom == QLatin1String("ranquincat"))
                d.perCategoria = !v.isNull() && v.toLongLong() != 0;
            else if (nom == QLatin1String("desempat"))
                d.desempat = !v.isNull() && v.toLongLong() != 0;
            else if (nom == QLatin1String("numnt"))
                d.numNt = v.isNull() ? 0 : int(q.number(i));
            else if (nom == QLatin1String("selnotesequips"))
                d.limitar = !v.isNull() && v.toLongLong() != 0;
            else if (nom == QLatin1String("numnotesequips"))
                d.numNotesEquips = v.isNull() ? 0 : int(q.number(i));
            else if (nom == QLatin1String("qualificacio"))
                d.qualificacio = !v.isNull() && v.toLongLong() != 0;
            else if (nom == QLatin1String("model"))
                d.consulta = v.toString().startsWith(QLatin1Char('C'));
            else if (nom == QLatin1String("qequip")) {
                // A blank text counts as absent, which lets a caller tell it from a stored zero.
                d.qEquipPresent = !v.isNull() && !v.toString().trimmed().isEmpty();
                d.qEquip = d.qEquipPresent ? int(q.number(i)) : 0;
            }
        }
    } catch (const store::StoreError &) {
        // Settings that cannot be read count as off.
    }
    return d;
}

QVector<QVector<int>> unitatsDeTreball(const ModelEquips &model, bool perCategoria)
{
    QVector<QVector<int>> unitats;
    if (!perCategoria) {
        QVector<int> totes;
        for (int i = 0; i < model.files.size(); ++i)
            if (model.files[i].membreEquip())
                totes.push_back(i);
        if (!totes.isEmpty())
            unitats.push_back(totes);
        return unitats;
    }
    // Maps a category key to its unit, in order of first appearance: member rows 0, 1, 2 of
    // categories A, B, A give {0, 2} and {1}.
    QHash<QString, int> index;
    for (int i = 0; i < model.files.size(); ++i) {
        const FilaEquip &f = model.files[i];
        if (!f.membreEquip() || f.categoriaNull)
            continue;
        auto it = index.constFind(f.clauCategoria);
        if (it == index.constEnd()) {
            it = index.insert(f.clauCategoria, int(unitats.size()));
            unitats.push_back({});
        }
        unitats[*it].push_back(i);
    }
    return unitats;
}

}  // namespace teams
