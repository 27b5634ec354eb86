#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class Database;
}

// Groups of categories: a Categoria row with Grup set whose members are the CategoriaGrup rows of
// this discipline under its name.
namespace registry {

struct ElementGrup {
    QString categoria;
    bool membre = false;
};

// The members of the group (ticked, by name), then every other category that is not a group and
// not the none entry (unticked, by name).
QList<ElementGrup> elementsGrup(store::Database &db, const QString &grup, const QString &textCap);
// What a save of the members did.
enum class DesatGrup {
    Grup,          // the changes are written and the group has members
    SenseMembres,  // the group is left without members: its row stops being a group
    SenseGrup      // the group's row is gone (deleted elsewhere): nothing written
};
// Writes the changes of the members the window loaded (carregats) to those it shows ticked now
// (membres), and nothing else: a category ticked here is added (unless the file holds it already),
// one unticked here removed; a member another computer added or removed meanwhile, and not
// touched here, stays as the file holds it. One transaction.
DesatGrup desarGrup(store::Database &db, const QString &grup, const QStringList &carregats, const QStringList &membres);
// A group made and left without members: its row stops being a group, unless members reached it
// meanwhile (another computer).
void desferGrup(store::Database &db, const QString &grup);

}  // namespace registry
