#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {
class Database;
}

// Exclusion of gymnasts from their club's team (gim.NoEquip): only individual rows are listed and
// changed; an excluded gymnast still competes and is ranked individually.
namespace teams {

// The clubs with individual gymnasts, in the file's text order.
QStringList clubsExclusio(store::Database &db);
// The categories of a club's individual gymnasts, in the file's text order.
QStringList categoriesClub(store::Database &db, const QString &club);

struct GimnastaExclusio {
    qint64 rowid = 0;
    QVariant dorsal;
    QString cognoms;
    QString categoria;
    bool noEquip = false;
};
// The individual gymnasts of a club, of one category (empty: all, ordered by category and name) or
// ordered by name. Throws store::StoreError.
QList<GimnastaExclusio> gimnastesClub(store::Database &db, const QString &club, const QString &categoria);

// Stores the ticks of a list (row key -> excluded): only values that change are written. Returns
// whether any changed. Throws store::StoreError.
bool gravarExclusions(store::Database &db, const QHash<qint64, bool> &exclosos);

// Clears the ten team columns (EquipCor ... EquipMan, EquipTot, PenEquip, EquipTotal, ClasMillor) of
// every excluded row. Throws store::StoreError.
void netejarExclosos(store::Database &db);

}  // namespace teams
