#pragma once

namespace store {
class Database;
}

namespace scoring {

// The difficulty ("D") and execution ("E") judges of each apparatus, as counted from the
// competition's Jutges table.
struct RecompteJutges {
    bool comptats = false;  // JutgesComptats: at least one judge carries a function code
    int d[7] = {};          // index 1-6 = apparatus 1-6
    int e[7] = {};
    // The counts of apparatus 1-6; 0 for any other value.
    int numD(int aparell) const { return aparell >= 1 && aparell <= 6 ? d[aparell] : 0; }
    int numE(int aparell) const { return aparell >= 1 && aparell <= 6 ? e[aparell] : 0; }
};

// Counts the judges of each apparatus. Judges kept for every apparatus (NumAparell 0) count for an
// apparatus only when it has no coded judge of its own; other letters ("A", "L", ...) count for
// nothing. A read that fails part-way keeps what was counted; a file that cannot be read counts
// no judge.
RecompteJutges ComptarJutges(store::Database &db);

}  // namespace scoring
