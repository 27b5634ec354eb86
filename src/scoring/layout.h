#pragma once

#include "scoring/boxrules.h"

// Which boxes of the marks strip are shown for an exercise: from the number of D and E judges of its
// apparatus, the judging mode of this workstation and its box switches.
namespace scoring {

// The judging mode of a workstation (ModeJurat): 0 one scorer types every mark; 1 the boxes follow
// the judge counts in order; 2 this workstation types only the boxes switched on and writes each
// validated box at once.
enum { ModeJuratTots = 0, ModeJuratComptats = 1, ModeJuratParcial = 2 };

struct DisposicioCaixes {
    VisibilitatCaixes caixes;          // boxes and panels
    bool etiquetaD[4] = {true, false, true, false};   // LbD(i)
    bool etiquetaE[6] = {true, false, true, false, false, false};  // LbE(i)
    bool filaEPrimera = false;         // SpE/SpEp stand on the first row (no D panel)
    bool totalD = true;                // LbNE(0)
    bool totalE = true;                // LbNE(2)
};

// MostrarCasellesNotes as a function of the previous layout (counts above the known ones leave
// the boxes as they were), the mode, the counts d and e of the exercise's apparatus and the ten
// box switches D1-D4, E1-E6.
DisposicioCaixes disposicioCaixes(const DisposicioCaixes &previous, int modeJurat, int d, int e,
                                  const bool switches[10]);

// The D box (0-3, so the Rot column D1-D4) that holds the mark of the k-th D judge (k from 1) of an
// apparatus with d D judges: the k-th box the strip shows for that panel when one scorer types every
// mark. A panel of two judges has one judge in each pair (boxes 1 and 3), whose sub-totals the D
// total adds; three judges fill boxes 1-3, four every box. -1 when the panel has no k-th judge.
int caixaJutgeD(int k, int d);

// The artistry or execution box (0-5, so the Rot column E1-E6) that holds the mark of the k-th E
// judge (k from 1) of an apparatus with e E judges: the same rule, the k-th box the strip shows for
// that panel when one scorer types every mark (the box Enter takes her to after the judges before).
// The first judge keeps artistry box 1; with 2 to 5 judges the others fill the execution boxes in
// order (artistry box 2 is not shown), with 6 judges every box is its judge's. -1 when the panel has
// no k-th judge.
int caixaJutgeE(int k, int e);

}  // namespace scoring
