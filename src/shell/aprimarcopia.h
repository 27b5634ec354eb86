#pragma once

#include <QStringList>
#include <functional>

namespace store {
class Database;
}

// The thinning of a fresh copy of a competition: the finalists of a final, and what the copy
// options leave out.
namespace shell {

// What a copy of a competition keeps.
struct OpcionsCopia {
    // Keep only the finalists of a final (the qualify box both enabled and checked).
    bool classificar = false;
    // The final: 0 every qualified participant, 1 all-around final, 2 apparatus finals, 3 team
    // final, 4 groups' final.
    int tipus = 1;
    // Reserves count as finalists.
    bool reserves = true;
    bool resultats = true;    // keep the results
    bool jutges = true;       // keep the judges panel
    bool entrenadors = true;  // keep the coaches
    bool rotacio = true;      // keep the order of passage with the exercise rows
    bool grups = true;        // keep the groups
};

// The contest number a final gets (Dades.Concurs): kinds 0-3 give 1-4, kind 4 gives 2.
int concursDeFinal(int tipus);

// What the thinning did.
struct ResultatAprimar {
    bool copiaFinal = false;   // the copy was reduced to the finalists of a final
    int eliminats = 0;         // participants removed
    bool resultatsEsborrats = false;
};

// Thins out a fresh copy of a competition (db, the new file, opened on its own; it must not be any
// file in use). Steps: the finalists of the final (with the qualification flags computed first
// when the file has none, and the team values for the finals that need them), the groups, the
// results, the judges, the coaches and the order of passage, as the options say. A column the file
// does not have (a file from an earlier schema) is passed over. esborrarResultatsFinal is asked,
// for a copy for a final that keeps its results, whether those results are to be cleared (empty:
// they are kept). textCap is the none entry of the groups list. Throws store::StoreError when a
// statement fails, and std::runtime_error when the qualification or the team values could not be
// computed.
ResultatAprimar aprimarCopia(store::Database &db, const OpcionsCopia &opcions, const QString &textCap,
                             const std::function<bool()> &esborrarResultatsFinal = {});

// The columns that a copy without results empties, in the order they are emptied.
const QStringList &columnesResultatsGim();
const QStringList &columnesResultatsRot();

}  // namespace shell
