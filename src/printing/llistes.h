#pragma once

#include <QString>

namespace printing {

class Motor;

// The competition lists. Each reads its records in the order chosen in the dialog (from a fixed
// list of orders), prints them through the common builder steps with their values unchanged, and
// returns the number of records printed (0: nothing drawn).

// The participants (gim): the condition left by the print job (a page per team, category or
// group), "Selecció" (only the rows selected in the competition window, matched by licence, or by
// name when the licence is empty or 0), the count for the page band, "$Any" and "$NoEquip".
int IMPRIMIRCOMPEGIMNASTES(Motor &motor);
// The teams: one row per team and federation of the participants.
int IMPRIMIRCOMPEEQUIPS(Motor &motor);
// The coaches entered in the competition.
int IMPRIMIRCOMPEENTRENADORS(Motor &motor);
// The judges, as a list or as a panel whose cells ("$1D-1Nom") take the judge of one function of
// one apparatus.
int IMPRIMIRCOMPEJUTGESSES(Motor &motor);
// The groups, without the none entry of the dialog's language.
int IMPRIMIRCOMPEGRUPS(Motor &motor);
// The withdrawn participants (Baixes), with the condition of the print job and the count.
int IMPRIMIRCOMPEBAIXES(Motor &motor);

// The ORDER BY keys of a list and order index (a fixed list), "" for an unknown one.
QString ordreLlista(int kind, int index);

}  // namespace printing

namespace printing {

// The registry list the registry window shows (its kind in Dialeg::llistatGeneral), every row or
// the selected ones, with flags ("$Flags", "$FlagsTer") and each record's own photo
// ("$FOTOGRAFIA"). The frame is the report band alone.
int IMPRIMIRLLISTATGENERAL(Motor &motor);

}  // namespace printing
