#pragma once

#include <QString>
#include <QVector>

#include "scoring/entorn.h"
#include "scoring/ranquired.h"

namespace store {
class Database;
}

namespace scoring {

// The participant's row of gim as the desk's acceptances leave it: the apparatus mark, the
// all-around recomputed from the six marks and, on a shared file, the participant's category
// re-ranked at once. The tie-break rounds a re-ranking hands over wait here until the caller's
// transaction committed; what the re-ranking keeps between acceptances stays here too.
class NotesGim {
public:
    struct Resultat {
        bool totalCanviat = false;    // the all-around changed
        bool llistaCanviada = false;  // the row of gim was written
        bool reranquejat = false;     // the category was re-ranked
    };
    // Writes, inside the caller's transaction, the mark nota of apparatus aparell (1-6; any other
    // number writes no mark) and the all-around of participant dorsal; re-ranks when the all-around
    // changed and reranquejar is on, over the apparatus not hidden (ocult[0..5]). Nothing happens
    // when the participant is not in gim. Throws StoreError when the file cannot be read or written.
    Resultat escriure(store::Database &db, const Opcions &o, int dorsal, int aparell, const QString &nota,
                      bool reranquejar, const bool ocult[6]);
    // The tie-break rounds of the last write, handed over once (after its commit).
    QVector<Desempat> prendreDesempats();

private:
    QVector<Desempat> m_desempats;
    MemoriaRanquing m_memoria;
};

}  // namespace scoring
