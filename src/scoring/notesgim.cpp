/*
 * Brings a participant's gim row up to date with a mark: the stored cells are read, the new mark
 * replaces its own cell, the all-around is calculated from the result, and the row is written only
 * if something differs. A changed total can then re-rank through CrearRanquiMantenRed, whose
 * tie-break rounds stay in m_desempats until the caller has committed and collects them with
 * prendreDesempats.
 */
#include "scoring/notesgim.h"

#include <utility>

#include "scoring/allaround.h"
#include "store/database.h"

namespace scoring {

namespace {

// The gim columns of apparatus 1-6.
const char *const ColumnesAparellGim[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

QVariant nullSiBuitGim(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

NotesGim::Resultat NotesGim::escriure(store::Database &db, const Opcions &o, int dorsal, int aparell,
                                      const QString &nota, bool reranquejar, const bool ocult[6])
{
    Resultat r;
    m_desempats.clear();  // rounds of a write that never reached its commit are stale
    const QList<QVariantList> g = db.rows(
        QStringLiteral("select Corda, Aro, Pilota, Masses, Cinta, Mans, Total, Categoria, Conjunt from gim where Dorsal = ?"),
        {dorsal});
    if (g.isEmpty())
        return r;
    // Null reads as empty text here, so a Null cell and an empty nota count as equal and cause no
    // write.
    QString cells[6];
    for (int i = 0; i < 6; ++i)
        cells[i] = g.first().at(i).toString();
    const QString totalAbans = g.first().at(6).toString();
    bool notaCanviada = false;
    if (aparell >= 1 && aparell <= 6) {
        notaCanviada = cells[aparell - 1] != nota;
        cells[aparell - 1] = nota;
    }
    const QString nouTotal = CalcularTotalGimnasta(cells, o.selNotesIndividual, o.numNotesIndividual);
    r.totalCanviat = nouTotal != totalAbans;
    if (notaCanviada || r.totalCanviat) {
        // notaCanviada can be true only for aparell 1-6, which keeps the column index within 0-5.
        if (notaCanviada)
            db.execute(QStringLiteral("update gim set [%1] = ?, Total = ? where Dorsal = ?")
                           .arg(QLatin1String(ColumnesAparellGim[aparell - 1])),
                       {nullSiBuitGim(nota), nullSiBuitGim(nouTotal), dorsal});
        else
            db.execute(QStringLiteral("update gim set Total = ? where Dorsal = ?"), {nullSiBuitGim(nouTotal), dorsal});
        r.llistaCanviada = true;
    }
    // An all-around that changed re-ranks the participant's category at once on a shared file.
    if (r.totalCanviat && reranquejar) {
        // Must follow the update above: the ranking reads Total back from gim.
        m_desempats = CrearRanquiMantenRed(db, {g.first().at(7), g.first().at(8).toInt() != 0}, ocult, o.perCategoria,
                                           o.desempat, &m_memoria);
        r.reranquejat = true;
    }
    return r;
}

QVector<Desempat> NotesGim::prendreDesempats()
{
    // Leaves the member empty, so a second call returns no rounds.
    return std::exchange(m_desempats, {});
}

}  // namespace scoring
