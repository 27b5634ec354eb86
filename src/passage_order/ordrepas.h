#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "passage_order/graella.h"

namespace store {
class Database;
}

// The organiser's work on the competition file: loading the order of passage into the grid,
// adding a competitor by bib, the subdivisions still free, the combination of apparatus, and
// saving the grid back into Rot.
namespace passage_order {

// What the organiser's engine needs besides the competition file.
struct OpcionsOrganitzador {
    QString fitxerGeneral;   // General.mdb, whose Categoria rows describe categories the file lacks
    int combinacio = 0;      // 0 none, 2 by two, 4 by four
};

// The apparatus a category performs for individuals or groups: its AparellsConjunts row in the
// competition file, else its Categoria row in the registry. An apparatus is performed when its
// column holds a text that is not empty. No value when neither table has the category. Throws
// StoreError when a table cannot be read.
AparellsCategoria aparellsCategoria(store::Database &db, const QString &fitxerGeneral, const QString &categoria,
                                    bool conjunt);

// Loads the grid from Rot (CarregarOrdrePas): by subdivision and order of passage, a header before
// each subdivision other than 0, apparatus 1-6 only. The first row becomes current.
void CarregarOrdrePas(store::Database &db, ModelOrdrePas &model);

// The subdivisions of Rot (OmplirSubdivisions): how many of 1-20 are used, and those still free
// (all twenty when Rot is empty).
struct SubdivisionsRot {
    int numSubdivisions = 0;
    QVector<int> lliures;
};
SubdivisionsRot OmplirSubdivisions(store::Database &db);

// Dades.CombiApa: 0 (or Null) none, 2 by two, anything else by four.
int llegirCombiApa(store::Database &db);
void gravarCombiApa(store::Database &db, int combinacio);

// Adding the competitor whose bib is typed (the bib box's insert button).
enum class ResultatAfegir { Buit, Afegit, NoExisteix, SenseAparells };
struct Afegiment {
    ResultatAfegir resultat = ResultatAfegir::Buit;
    QString cognoms;  // the competitor's name (for the no-apparatus message)
    QString categoria;
    bool conjunt = false;
    int aparell = 0;
    int fila = -1;    // the row added
};
// Looks the bib up in gim, chooses its next apparatus and inserts its row after the current row,
// which then renumbers the competitor's rotations. Nothing is added when the bib is unknown, or
// no apparatus is left, or the category cannot be read.
Afegiment afegirCompetidor(store::Database &db, ModelOrdrePas &model, const QString &txNum,
                           const OpcionsOrganitzador &opcions);

// Saving (GravarOrdrePas).
// The condition (SQL over Rot) of an exercise that holds a result: any mark stored in it (a
// judge's mark, a penalty, the time or a total, from a scorer's desk or a judge's phone, also
// without a total yet; an empty text is no mark), accepted as not scored (NoPuntuar), or accepted.
// Its register number alone is not one. The save keeps such rows, the question before erasing
// counts their gymnasts, and the consistency check never deletes one.
const QString &CondicioAmbResultat();
// The gymnasts (bibs) with an exercise of Rot that holds results: the save asks before erasing them.
int comptarAmbResultats(store::Database &db);
struct ResultatGravar {
    int escrites = 0;          // rows written from the grid
    int ambMarques = 0;        // of which carry the marks of the exercise they replace
    int duplicatsOmesos = 0;   // grid rows left out: the same bib and apparatus stood earlier
    int renumerades = 0;       // rows with results left out of the grid, numbered after it in their subdivision
    // Nothing was written: since the grid was loaded another computer gave a bib of the grid or of
    // the order of passage to another participant (or to none), so the grid's rows would land on
    // the wrong people or drop someone's exercises. The grid must be loaded again.
    bool participantsCanviats = false;
    // Nothing was written: since the grid was loaded another computer added or took out exercises
    // of the order of passage (a participant placed, or taken out, from her form), which the grid
    // would drop or bring back. The grid must be loaded again.
    bool ordreCanviat = false;
};
// Writes the grid into Rot in one transaction: rows without results (CondicioAmbResultat) go;
// with esborrarResultats every row goes and the participants' results are erased. Each competitor
// row of the grid becomes one Rot row with its subdivision (from the headers above it) and
// rotation, numbered by subdivision (every row of a subdivision after those of the lower ones,
// wherever its header stands in the grid) and in grid order within one; a row that replaces an exercise with results keeps its marks
// (also the few stored on an exercise without a total yet), register number, not-scored flag and
// Control (an exercise accepted as not scored stays so), and the scorers' record of the boxes they
// set stays with every exercise the grid writes again (scoring::oblidarCorreccionsSenseExercici).
// Rows with results that no longer stand in the grid keep their subdivision and rotation and are
// numbered after the grid's rows of their subdivision. A failure rolls back and
// leaves Rot as it was (StoreError). A grid loaded from the file is checked first, in the same
// transaction, against the participants its bibs stood for then, by their keys
// (participantsCanviats), and against the exercises the order of passage held then (ordreCanviat).
// exercicisNous, when given, runs inside that transaction once for the key of each participant
// the save gives an exercise (bib and apparatus) the order of passage did not hold.
ResultatGravar GravarOrdrePas(store::Database &db, const ModelOrdrePas &model, bool esborrarResultats,
                              const std::function<void(store::Database &db, qint64 clau)> &exercicisNous = {});

// Erases the participants' results in gim (the marks, the all-around, the team values, the tie-
// break key). Throws StoreError at the first failed column.
void EsborrarResultats(store::Database &db);

}  // namespace passage_order
