#pragma once

#include <QString>
#include <QStringList>

#include "common/filtreseleccio.h"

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

// The member categories of a group of categories in General.mdb (discipline rows only), in stored
// order; empty when the name is no group or the registry cannot be read.
QStringList membresGrupCategories(const QString &grup);

// Builds state FiltreSeleccio and EsGrupCategories from CategoriaSeleccio, ClubSeleccio,
// ModeConjunts, CondicioFiltre and Idioma. A name that is also a group of categories is taken as
// the group.
void ConstruirSeleccio();

// Sets state TipusParticipants from the open file: 1 only individuals, 2 only groups, 0 both or none
// (also when the file cannot be read). Returns the value.
int TipusCompeticio();

// True when categoria is a member of the group of categories grup (General.mdb; any discipline).
bool ComprovarGrupCategoria(const QString &grup, const QString &categoria);

}  // namespace ranking
