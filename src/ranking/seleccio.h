#pragma once

#include <QString>
#include <QStringList>

#include "common/filtreseleccio.h"

namespace store {
class Database;
}

// The selection over the participants (one category or a group of categories, one club or all,
// individuals or groups), the kind of participants of the open competition, and membership of a
// category in a group of categories.
namespace ranking {

// The selection for a choice: categoria is a category, the name of a group of categories (whose
// members are given) or the "all categories" text; club a club or the "all clubs" text. Every
// alternative carries the kind of participant and ends with condicio (when it has text).
common::FiltreSeleccio construirSeleccio(const QString &categoria, const QStringList &membresGrup,
                                         const QString &club, bool conjunts,
                                         const common::CondicioSeleccio &condicio, int idioma);

// The member categories of a group of categories in the registry general (discipline rows only), in
// stored order; empty when the name is no group or the registry cannot be read.
QStringList membresGrupCategories(store::Database &general, const QString &grup);

// The kind of participants of a competition file: 1 only individuals, 2 only groups, 0 both or none
// (also when the file cannot be read).
int tipusCompeticio(store::Database &db);

// True when categoria is a member of the group of categories grup in the registry general (any
// discipline).
bool comprovarGrupCategoria(store::Database &general, const QString &grup, const QString &categoria);

}  // namespace ranking
