#pragma once

#include <QStringList>

namespace store {

class Database;

// The free texts a competition keeps as typed (participants' names, categories, clubs,
// institutions, federations and groups, in the list, the order of passage, the withdrawals and a
// group's members; a category's apparatus; the coaches, judges, groups and team penalties) brought
// to the form every save now gives them (common::textNet: a non-breaking or other space a plain
// blank, accents composed, a control character a blank, the blanks around dropped), so that a
// text stored before that form and the same text typed now are one text to every lookup, sort and
// grouping. Made by every pass of the upgrade over a competition file.
// The file keeps what to look at: triggers on those tables (pure SQL, so that they note what any
// program stores, an earlier build of this one included) note in the table TextosPerNetejar each
// row stored with a text that may not be in its form (a character beyond the Latin letters, or a
// blank at an end). A file with those triggers and no row noted is in its form: it is neither read
// through nor written. Otherwise, in one write transaction, the rows noted are cleaned (every row,
// when the triggers are missing or not as made here: a file of an earlier program, or a table
// another program made again), each by the values it read, the notes are emptied and the triggers
// made as here. A file this computer may not write, or one another computer keeps locked, is left
// for a later open. A text whose cleaned form would take a unique value another row holds keeps
// its form. Returns the number of rows changed.
int netejarTextosDesats(Database &db);
// Whether netejarTextosDesats would look at rows of db (rows are noted, or the notes' triggers are
// not as made here), so that the open writes for a while. Reads no text and writes nothing.
bool textosPerNetejar(Database &db);

// Makes in db, inside the caller's write transaction, the table of notes (when missing) and the
// triggers exactly as this program makes them (any other noting trigger dropped), and notes every
// row that holds a text the cleaning may change: the file is then as one whose rows were all stored
// under those triggers, and the next open cleans those rows. For a file made by copying rows (the
// repair), where the triggers did not see them stored.
void anotarTextosPerNetejar(Database &db);

// Takes the table of notes and its triggers out of db (a copy made for others, which no open of
// this program cleans).
void treureNotesTextos(Database &db);

// Whether a trigger named nom is one of the triggers that note texts to clean, as this program
// (or an earlier one) names them: "<table>_TextosNous" or "<table>_TextosCanviats" for a table whose
// texts are cleaned. Any other trigger, whatever its name ends with, is the file's own.
bool disparadorNotesTextos(const QString &nom);

// The table of notes and the triggers this program makes in the file `db` (for its tables and
// columns), as CREATE statements.
QStringList objectesTextosNets(Database &db);

}  // namespace store
