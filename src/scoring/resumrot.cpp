#include "scoring/resumrot.h"

#include <utility>

#include "store/database.h"
#include "store/escripturaexacta.h"

namespace scoring {

const ResumRot::Xifres &ResumRot::llegir(store::Database &db)
{
    // The file's data version moves whenever another connection (another workstation, or another
    // part of this program) committed a change; this desk's own changes are counted as it makes them.
    // The version and the figures are read as one state of the file.
    store::Transaction lectura(db, false);
    const qint64 versio = db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (m_valid && m_connexio == db.handle() && m_fitxer == db.path() && m_versio == versio) {
        lectura.commit();
        return m_xifres;
    }
    Xifres nou;
    bool algunaSubdivisio = false;
    // Counted from Rot itself unless its indexes were found whole: an exercise a subdivision index
    // lost would be missing from those still to accept.
    {
        store::Query q = db.query(QStringLiteral("select Subdivisio, count(*), sum(case when Control = 0 then 1 else 0 end) from %1 "
                                                 "group by Subdivisio")
                                      .arg(store::taulaSencera(db, QStringLiteral("Rot"))));
        while (q.next()) {
            const qint64 pendents = q.value(2).toLongLong();
            nou.pendents += pendents;
            if (q.value(0).isNull())
                continue;
            const int s = q.value(0).toInt();
            nou.darrera = algunaSubdivisio ? qMax(nou.darrera, s) : s;
            algunaSubdivisio = true;
            QPair<qint64, qint64> &c = nou.perSubdivisio[s];
            c.first += q.value(1).toLongLong();
            c.second += pendents;
        }
    }
    lectura.commit();
    m_xifres = std::move(nou);
    m_connexio = db.handle();
    m_fitxer = db.path();
    m_versio = versio;
    m_valid = true;
    return m_xifres;
}

void ResumRot::acceptat(const QVariant &subdivisio, bool eraPendent, bool esPendent)
{
    if (!m_valid || eraPendent == esPendent)
        return;
    const int delta = esPendent ? 1 : -1;
    m_xifres.pendents += delta;
    if (!subdivisio.isNull()) {
        const auto it = m_xifres.perSubdivisio.find(subdivisio.toInt());
        if (it == m_xifres.perSubdivisio.end()) {
            m_valid = false;  // a subdivision the summary never saw: read it all again
            return;
        }
        it->second += delta;
    }
}

}  // namespace scoring
