#pragma once

#include <QString>

namespace common {

// Apparatus 1-6: 1 rope, 2 hoop, 3 ball, 4 clubs, 5 ribbon, 6 free hands. Index 7 (suffix "Tot")
// stands for the all-around where a column family has one.
constexpr int NumAparells = 6;

// gim mark column of apparatus n (1-6): "Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans".
QString apparatusColumn(int n);
// Column suffix of apparatus n (1-6), and "Tot" for 7: "Cor", "Aro", "Pil", "Mas", "Cin", "Man", "Tot".
QString apparatusSuffix(int n);
// Message code of the apparatus name: 0065, 0831, 0833, 0068, 0067, 0066.
int apparatusMessage(int n);
// Settings key that hides apparatus n on this computer: "OcultarCorda" ... ("OcultarMaces" for 4).
QString apparatusHideKey(int n);
// Name of apparatus n (1-6) in the current language / in a given language, from the message table
// (throws MissingText while no language is set).
QString apparatusName(int n, int language);
// Column of the competition window's participant list that shows apparatus n: n + 5 (1-6), and the
// all-around column for 7.
constexpr int ListColumnTotal = 12;
constexpr int apparatusListColumn(int n) { return n >= 1 && n <= 7 ? n + 5 : -1; }
// Apparatus number (1-6, 7 for "Tot"/"Total") of a gim mark column or a column suffix, compared
// without regard to case; 0 when the name is neither.
int apparatusNumber(const QString &columnOrSuffix);

}  // namespace common
