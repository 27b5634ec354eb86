#pragma once

#include <QString>
#include <functional>

#include "queries/opcions.h"

namespace store {
class Database;
}

// The best results of each gymnast over the combined competitions: one aggregated row per gymnast
// (or per club and category of a gymnast split by them) in the query's gim, with the mean or the
// sum of her best results, the points of her best places and her D marks against the category's
// reference; the results that do not count are flagged in Notes.
namespace queries {

struct EntradaMillors {
    OpcionsConsulta opcions;
    bool modePunts = false;
    store::Database *general = nullptr;  // General.mdb for the reference D marks (percentages)
    std::function<void()> inici;          // the licences are known and the calculation starts
    std::function<void(int percent)> progres;
};

struct ResultatMillors {
    bool buida = false;  // no gymnast to aggregate: the query is left unranked
    int files = 0;       // gim rows written
};

// Runs over the query being built (its Notes must hold the rows of every competition).
ResultatMillors SeleccionarMillorsNotesOPunts(store::Database &consulta, const EntradaMillors &e);

// The stored forms of an aggregated value (thousandths): the mark form ("06.633", "100.000", "0")
// and the all-around form (" 45.250", "123.400", "0").
QString formaNota(qint64 milesimes);
QString formaTotal(qint64 milesimes);

}  // namespace queries
