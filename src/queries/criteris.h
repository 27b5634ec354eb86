#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The points criteria of the queries, kept in General.mdb (table Puntuacio): the points each
// place earns. "(Torvel)" is the stock criterion: never changed nor deleted here.
namespace queries {

QString criteriEstoc();  // "(Torvel)"

// The names of the criteria, in name order (rows without a name left out).
QStringList nomsCriteris(store::Database &general);

// The places of a criterion with their points (Null while not filled in), by place.
struct PuntsLloc {
    int lloc = 0;
    QVariant punts;
};
QVector<PuntsLloc> llocsCriteri(store::Database &general, const QString &nom);
// Sets the points of one place (never of the stock criterion).
void posarPunts(store::Database &general, const QString &nom, int lloc, const QVariant &punts);

enum class ResultatNouCriteri { Creat, NomReservat, Duplicat, Res };
// Creates a criterion with places 1..llocs and empty points. Res when the name is empty or llocs is 0.
ResultatNouCriteri crearCriteri(store::Database &general, const QString &nom, int llocs);
// Deletes every row of a criterion (never the stock one).
void esborrarCriteri(store::Database &general, const QString &nom);

}  // namespace queries
