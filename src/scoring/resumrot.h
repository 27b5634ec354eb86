#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

namespace store {
class Database;
}

namespace scoring {

// The progress of Rot the desk shows under the strip: the exercises still to accept, the highest
// subdivision and, per subdivision, its exercises and those still to accept. It is read on one
// connection at one data version of the file and read again only when another connection changed
// the file; the desk's own acceptances are counted as it makes them.
class ResumRot {
public:
    struct Xifres {
        qint64 pendents = 0;
        int darrera = 0;
        QHash<int, QPair<qint64, qint64>> perSubdivisio;  // subdivision -> (exercises, still to accept)
    };
    // The figures as the file holds them. Throws StoreError when the file cannot be read.
    const Xifres &llegir(store::Database &db);
    // This desk's own write moved one exercise of subdivisio from or to the pending ones.
    void acceptat(const QVariant &subdivisio, bool eraPendent, bool esPendent);
    // The next read counts everything again.
    void invalidar() { m_valid = false; }

private:
    bool m_valid = false;
    const void *m_connexio = nullptr;
    QString m_fitxer;
    qint64 m_versio = 0;
    Xifres m_xifres;
};

}  // namespace scoring
