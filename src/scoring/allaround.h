#pragma once

#include <QString>

namespace scoring {

// The all-around of a participant from the six apparatus cells of the list (gim Corda ... Mans):
// the sum of the marks, or of the best numNotes marks when selNotes is on and more marks than that
// are present (numNotes 1-5; any other number forms no sum). The text has seven characters
// (" 45.300", "123.450"); "" when no cell holds a mark, " 0" when the marks add up to nothing.
QString CalcularTotalGimnasta(const QString cells[6], bool selNotes, int numNotes);

}  // namespace scoring
