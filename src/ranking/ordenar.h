#pragma once

#include <QString>
#include <QVector>

// Descending quicksorts shared by the ranking, the all-around tie-break, the best-marks all-around
// and the classification of teams. The order they give to equal values is part of the results
// (the tie-breaks pick "the best apparatus" from it), so the exact procedure matters: the pivot is
// the middle element, the middle index rounded half to even, and the ranges are split in place.
//
// first and last are indexes into the array; -1 stands for the array's first or last index and is
// replaced by that index in the caller's variable. A range of one element (or an empty array) is
// left unchanged.
namespace ranking {

void OrdenarVector(QVector<double> &values, int &first, int &last);
void OrdenarVector(QVector<double> &values);  // the whole array
// Texts compare character by character (fixed-width mark texts sort as their numbers).
void OrdenarVector(QVector<QString> &values, int &first, int &last);
void OrdenarVector(QVector<QString> &values);

// Rows first .. last of a key column with a companion column that travels with it (e.g. a score and
// its apparatus number); sorted into descending order of the key. keys and companions must have the
// same length.
void OrdenarParelles(QVector<double> &keys, QVector<int> &companions, int &first, int &last);
void OrdenarParelles(QVector<double> &keys, QVector<int> &companions);
void OrdenarParelles(QVector<double> &keys, QVector<double> &companions, int &first, int &last);
void OrdenarParelles(QVector<double> &keys, QVector<double> &companions);

}  // namespace ranking
