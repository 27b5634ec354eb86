#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// The teams of a club (Equips of General.mdb): the names under which a club's gymnasts can be
// inscribed, kept under the club's code, at most one of them the club's default team.
namespace registry {

struct Equip {
    qint64 rowid = -1;
    qint32 id = 0;       // the club's code
    QVariant prefe;      // the default flag as stored (-1 the default team)
    QString nom;
};

// The club's teams with a name, by name.
QList<Equip> equipsDeClub(store::Database &db, qint32 codi);
// A new team of the club; a team without a name is not stored (returns -1).
qint64 afegirEquip(store::Database &db, qint32 codi, const QString &nom);
// The code the club of that row id holds now (another computer may have changed it); 0 when the
// club is gone.
qint32 codiDelClub(store::Database &db, qint64 rowidClub);
// The record of the one club holding this code, or -1 (none, or more than one).
qint64 rowidDelClub(store::Database &db, qint32 codi);
// A new team of the club of that row id, under the code it holds when the team is written: -1 for
// a team without a name, -2 when the club is gone (nothing stored). One transaction.
qint64 afegirEquipAlClub(store::Database &db, qint64 rowidClub, const QString &nom);
// A new name for a team read as `carregat`: only its name is written, so the team stays with the
// club code it holds now (another computer may have changed the club's code meanwhile). An empty
// name is refused and the team keeps its name; a team deleted meanwhile is not written.
enum class CanviNomEquip { Fet, Refusat, Esborrat };
CanviNomEquip canviarNomEquip(store::Database &db, const Equip &carregat, const QString &nom);
void esborrarEquips(store::Database &db, const QList<qint64> &rowids);

// The default flag. A team whose flag reads 0 asks before it becomes the default; any other
// value (the default team) is cleared without a question.
bool predefinitDemanaPregunta(const QVariant &prefe);
// Makes the team the only default team of the club whose code it holds now (one transaction), or
// clears its flag. Both return false when the team is gone (deleted elsewhere): nothing is written.
bool ferPredefinit(store::Database &db, qint64 rowid);
bool treurePredefinit(store::Database &db, qint64 rowid);

// The deletion question: one team by its name, several by their number.
QString preguntaEsborrarEquips(int idioma, const QStringList &noms);

}  // namespace registry
