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
    qint64 clau = 0;  // her key (gim.IdGim)
    QVariant dorsal;
    QString cognoms;
    QString categoria;
    bool noEquip = false;
};
// The individual gymnasts of a club, of one category (empty: all, ordered by category and name) or
// ordered by name. Throws store::StoreError.
QList<GimnastaExclusio> gimnastesClub(store::Database &db, const QString &club, const QString &categoria);

// A tick of the list: the gymnast's key, the tick as loaded and as it stands.
struct MarcaExclusio {
    qint64 clau = 0;
    bool carregada = false;
    bool ara = false;
};
struct ResultatExclusions {
    bool canviat = false;  // some gymnast's exclusion was written
    int desaparegudes = 0; // ticks changed for gymnasts no longer in the competition (nothing written)
};
// Stores the ticks the user changed (ara unlike carregada), on the gymnast of that key found inside
// the write; a tick left as loaded writes nothing, so a change made elsewhere meanwhile stays.
// Throws store::StoreError.
ResultatExclusions gravarExclusions(store::Database &db, const QList<MarcaExclusio> &marques);

// Clears the ten team columns (EquipCor ... EquipMan, EquipTot, PenEquip, EquipTotal, ClasMillor) of
// every excluded row. Throws store::StoreError.
void netejarExclosos(store::Database &db);

}  // namespace teams
