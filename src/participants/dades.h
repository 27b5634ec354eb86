#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {
class Database;
}

// A participant (a gymnast or a group) of the competition as the participant form edits it, and
// the form's work on the files: storing a new or changed participant with its carry-over into the
// order of passage, the group's members, and the apparatus of a category new to the competition.
namespace participants {

struct Participant {
    qint64 dorsal = 0;        // 0: not stored yet
    qint64 clau = 0;          // her key (gim.IdGim); 0: not stored yet
    QString nom, categoria, club, institucio, fed;
    QVariant dataneix;        // a QDate or null
    qint64 licencia = 0;      // 0: none
    bool noEquip = false;
    bool conjunt = false;
    QString total;
};

// The participant of a bib; dorsal stays 0 when there is none.
Participant llegir(store::Database &db, qint64 dorsal);

// Another participant than the one of key exceptClau (gim.IdGim; 0 for a new one) carries this
// name (text compared as the database does), or this licence. Her key, not her bib, leaves her out:
// another computer may have given her bib to someone else since the form read her.
bool nomRepetit(store::Database &db, const QString &nom, qint64 exceptClau);
bool llicenciaRepetida(store::Database &db, qint64 licencia, qint64 exceptClau);

// Stores a new participant with the lowest free bib from `desde`; returns the bib, and in `clau`
// (when given) the key the file gave her (0 when another step took her row out at once); -1 when
// another participant carries her licence: nothing is written.
qint64 afegir(store::Database &db, const Participant &p, int desde, qint64 *clau = nullptr);
// Stores the changes of a participant, found by the key of `carregat` (the bib she carries now,
// whatever bib changes, swaps or renumberings happened since she was read). Only the fields of
// `ara` that differ from `carregat` (what the form loaded) are written, cleaned as common::textNet
// does; a field another computer changed meanwhile that the form did not change keeps the file's
// value. Her rows of the order of passage follow (name, category, club, institution) and a group's
// members keep their link when it is renamed. One transaction. Returns her bib; 0 when no
// participant holds her key any more (deleted or withdrawn), -1 when the licence changed here is
// another participant's: nothing is written then.
qint64 modificar(store::Database &db, const Participant &carregat, const Participant &ara);

// A member of a group (table Conjunts).
struct Membre {
    QString licencia;  // "" none
    QString nom;
    QString categoria;
    int origen = -1;   // in a form's grid: the loaded member this row shows (-1: added there)
};
// The members of the group whose key is `clau` (gim.IdGim): the rows with her key, and the rows
// without a key under her name `grup` when no other group bears it.
QList<Membre> llegirMembres(store::Database &db, qint64 clau, const QString &grup);
// Stores what the form's grid changed in the group's members since it read `carregats`: a row
// changed there has its changed cells written, a row added is stored, a row removed is deleted;
// rows added, changed or removed by another computer meanwhile stay as they are, unless the grid
// changed or removed that member. The group is found by her key inside the write, under the name
// she bears now. Members without a name are not stored. A member kept keeps the apparatus it
// performs. One transaction. Returns false when no group holds her key any more: nothing is
// written.
bool gravarMembres(store::Database &db, qint64 clau, const QList<Membre> &carregats, const QList<Membre> &membres);

// A gymnast of the registry (discipline rows only), found by licence.
struct FitxaRegistre {
    bool trobada = false;
    QString nom, categoria, club, fed;
    QVariant dataneix;
};
FitxaRegistre buscarLlicencia(store::Database &general, qint64 licencia);

// A category no participant holds yet: its apparatus row in AparellsConjunts is copied from the
// registry's category. Returns 1 when copied, 0 when the competition already knows the category
// (a participant holds it or its row exists), -1 when the registry does not know it either.
int aparellsCategoria(store::Database &db, store::Database &general, const QString &categoria);

// The completion of a typed beginning: the first value of the registry list that begins with it
// (without regard to case), else the first of the competition's own values; "" when none.
enum class Llista { Categoria, Club, Federacio };
QString completar(store::Database &db, store::Database *general, Llista llista, const QString &inici);

}  // namespace participants
