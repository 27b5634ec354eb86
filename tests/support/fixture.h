#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Database;
}

namespace testsupport {

// What a fixture competition holds. Everything is derived from the seed, so the same spec gives
// the same file.
struct FixtureSpec {
    int individuals = 60;
    int groups = 0;             // group participants (gim.Conjunt true), spread over the categories
    int categories = 3;         // "Categoria 1" ... (the first category name holds an apostrophe when apostrophes is set)
    int clubs = 6;              // "Club 1" ... (the first club is "L'Hospitalet" when apostrophes is set)
    int apparatusPerIndividual = 4;  // apparatus 1..n for individuals (1..6)
    int apparatusPerGroup = 2;       // apparatus 3 and 5 for groups by default (first n of {3, 5, 1, 2, 4, 6})
    bool withMarks = true;      // exercises accepted with marks, gim marks and Total written
    double markedShare = 1.0;   // share of exercises that are accepted (the rest have no marks)
    bool apostrophes = true;
    unsigned seed = 1;
};

// The competition the scale benchmarks grow: n gymnasts over 10 categories and 40 clubs, four
// apparatus each, no marks.
FixtureSpec scaleFixture(int individuals);

// Path of the shipped competition template.
QString templatePath();

// Creates a competition file at path as a copy of the template, with participants in gim (bibs
// from 10), one Rot row per participant and apparatus with an order of passage (subdivision 1,
// rotations by apparatus), and, when asked, accepted exercises with judges' marks, totals, the
// register number, the apparatus marks in gim and the all-around in gim.Total.
void buildCompetition(const QString &path, const FixtureSpec &spec = FixtureSpec());

// Adds a panel of two D and four E judges ("D-1", "D-2", "E-1" ... "E-4") for every apparatus.
void addJudgesPanel(store::Database &db);

// Takes a competition file back to version 20, before the participants' keys: no key columns, no
// counter, no key triggers nor index.
void tornarAVersio20(store::Database &db);

// Takes away the notes of texts to clean and their triggers, as a file of an earlier program lacks
// them (the next open reads every text and makes them).
void treureNotesDeTextos(store::Database &db);

// Another computer swaps two participants' bibs (their gim rows and exercises), in one transaction.
void intercanviarDorsals(store::Database &db, int a, int b);

// Damages a competition file's list of free pages (after making some): its first trunk page claims
// too many leaves. Damage the engine's integrity check finds where a compaction does not read.
void danyarPaginesLliures(const QString &path);

// Garbles the schema row of the table or index `name` (its text cut and followed by a word that
// does not parse), as a damaged page of the schema leaves it.
void garbarFilaEsquema(const QString &path, const QString &name);

// Takes out of the index `index` (a named index or a table's own, sqlite_autoindex_*) the entries
// of the rows `where` selects, leaving the table and every page otherwise sound: the damage a lost
// index page leaves, which only a check comparing the index with its table finds. (The index's
// tree is swapped for that of a partial index over the other rows, which is then dropped.)
void treureEntradesIndex(const QString &path, const QString &index, const QString &where);

// Takes out of the index `index` the entries of the rows `de` selects and gives it, for each of them,
// an entry of the same key that leads to the row `a` selects instead (keys without NULL): the index
// finds as many rows for that key as before, one of them another row. Every page stays sound. (The
// index's tree is swapped for that of a table without rowid whose key is the index's columns and
// the row id, which is then dropped.)
void desviarEntradesIndex(const QString &path, const QString &index, const QString &de, const QString &a);

// Makes the entries of the index `index` (a named index or a table's own, sqlite_autoindex_*) of the
// rows at rowids a and b lead each to the other row, leaving the table and every page otherwise
// sound: an index whose entry of one row leads to another, which only a check comparing the index
// with its table finds. (The index's tree is swapped for that of a table holding the rows with the
// two rowids crossed, which is then dropped.)
void creuarEntradesIndex(const QString &path, const QString &index, qint64 a, qint64 b);

// The names the fixture uses.
QString fixtureCategory(int i, const FixtureSpec &spec);  // i from 0
QString fixtureClub(int i, const FixtureSpec &spec);      // i from 0

}  // namespace testsupport
