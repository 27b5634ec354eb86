#pragma once

#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// Qualification for the finals: who goes to each apparatus final, to the all-around final and which
// groups, with reserves and a limit per club or federation, from the places the ranking stored.
namespace ranking {

// The quotas of a competition, as stored in its Dades row and brought into the ranges the
// classification options offer (places 1-50, limits and reserves 0-9).
struct Quotes {
    int qApa = 8, qApaRes = 3, qApaMax = 2;
    int qInd = 24, qIndRes = 3, qIndMax = 2;
    int qConjun = 8;
    bool perClub = true;       // false: the limits count per federation
    bool perCategoria = true;  // qualification decided within each category
};
Quotes llegirQuotes(const QVariant &qApa, const QVariant &qApaRes, const QVariant &qApaMax,
                    const QVariant &qInd, const QVariant &qIndRes, const QVariant &qIndMax,
                    const QVariant &qConjun, const QVariant &qAgrupar, const QVariant &ranquinCat);

struct ResultatQualificacio {
    bool ok = true;
    int valorsEscrits = 0;
    QString error;          // the engine's text of the failure
    int numeroError = 0;    // the engine's error number and the name it is about (0: error tells it alone)
    QString objecteError;
};

// Rewrites QCor ... QMan, QTot (individuals) and QConjun (groups) of every participant of the file:
// 1 qualified, 2 reserve, 0 not, by the quotas given (llegirOpcions reads the file's). Run it right
// after the ranking. Never throws; only the flags that change are written, in one transaction.
ResultatQualificacio calcularQualificats(store::Database &db, const Quotes &quotes);

}  // namespace ranking
