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
// Writes the members anew, in the order given; a group left without members stops being a group.
// One transaction. Returns true when the row is still a group.
bool desarGrup(store::Database &db, const QString &grup, const QStringList &membres);
// A group made and left without members: its row stops being a group.
void desferGrup(store::Database &db, const QString &grup);

}  // namespace registry
