// The totals of the exercise on the desk, recomputed from its boxes.
#include "scoring/desk.h"

#include "scoring/desk_detail.h"

namespace scoring {

using namespace detail;

// ---- Totals ----------------------------------------------------------------------------------

void DeskEngine::SumarResultatNotaD()
{
    QString d[4];
    for (int i = 0; i < 4; ++i)
        d[i] = m_valors[CampD1 + i];
    const TotalD t = scoring::SumarResultatNotaD(d, m_entorn.opcions().totals);
    m_valors[CampTOTALD1] = t.totalD1;
    m_valors[CampTOTALD2] = t.totalD2;
    m_valors[CampTOTALD] = t.totalD;
}

void DeskEngine::SumaResultatNotaA()
{
    m_valors[CampTOTALA] = scoring::SumaResultatNotaA(m_valors[CampE1], m_valors[CampE2], m_entorn.opcions().totals);
}

void DeskEngine::SumaResultatNotaE()
{
    QString e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = m_valors[CampE3 + i];
    m_valors[CampTOTALE] = scoring::SumaResultatNotaE(e, m_entorn.opcions().totals);
}

void DeskEngine::SumaResultatNotaPanal()
{
    QString p[3] = {m_valors[CampPANALL], m_valors[CampPANALT], m_valors[CampPANALO]};
    m_valors[CampPANAL] = scoring::SumaResultatNotaPanal(p);
    m_franja.signe = !m_valors[CampPANAL].isEmpty();
}

void DeskEngine::SumaResultatNotaTotal()
{
    const TotalFinal f = scoring::SumaResultatNotaTotal(m_valors[CampTOTALD], m_valors[CampTOTALA],
                                                        m_valors[CampTOTALE], m_valors[CampPANAL]);
    if (f.tooLarge)
        avisNota();
    // Writing the total box counts as a change of the strip.
    if (f.text != m_valors[CampTOTAL]) {
        m_valors[CampTOTAL] = f.text;
        v().ExerciciModificat = 1;
    }
}

// A box's validation makes its totals again only from marks the scorer changed on an accepted
// exercise: a visit that typed nothing there (the focus put in the first box by the lookup and taken
// away again) neither changes the result on the strip nor leaves the exercise pending, whatever
// totals its marks would make today.
bool DeskEngine::totalsAcceptats()
{
    if (!teExercici() || m_files.at(m_actual).control != 1)
        return false;
    for (int c = 0; c < NumCampsDeNota; ++c)
        if (teclejada(c))
            return false;
    for (int c = NumCampsDeNota; c < NumCamps; ++c)
        m_valors[c] = m_originals[c];
    m_franja.signe = !m_valors[CampPANAL].isEmpty();
    return true;
}

void DeskEngine::recalcularTotals()
{
    SumarResultatNotaD();
    SumaResultatNotaA();
    SumaResultatNotaE();
    SumaResultatNotaPanal();
    SumaResultatNotaTotal();
}

}  // namespace scoring
