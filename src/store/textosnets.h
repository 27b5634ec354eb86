#pragma once

namespace store {

class Database;

// The free texts a competition keeps as typed (participants' names, categories, clubs,
// institutions, federations and groups, in the list, the order of passage, the withdrawals and a
// group's members; a category's apparatus; the coaches, judges, groups and team penalties) brought
// to the form every save now gives them (common::textNet: a non-breaking or other space a plain
// blank, accents composed, a control character a blank, the blanks around dropped), so that a
// text stored before that form and the same text typed now are one text to every lookup, sort and
// grouping. Made by every pass of the upgrade over a competition file; rows already in that form
// are not written, and a file in that form is not written at all (nor one this computer may not
// write). A text whose cleaned form would take a unique value another row holds keeps its form.
// One transaction. Returns the number of rows changed.
int netejarTextosDesats(Database &db);

}  // namespace store
