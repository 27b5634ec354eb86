// What an acceptance leaves in the participant list: the apparatus mark and the all-around, the
// re-ranking with its tie-break rounds, and the register numbers of the accepted exercises.
#include "scoring/desk.h"

#include "scoring/desk_detail.h"
#include "scoring/identitat.h"
#include "store/escripturaexacta.h"

namespace scoring {

using namespace detail;

// ---- The participant's mark ------------------------------------------------------------------

NotesGim::Resultat DeskEngine::escriureNotaLlistat(const FilaExercici &f, const QString &nota)
{
    store::Database &d = db();
    bool ocult[6];
    for (int a = 1; a <= 6; ++a)
        ocult[a - 1] = v().ocult(a);
    const NotesGim::Resultat r =
        m_notesGim.escriure(d, m_entorn.opcions(), f.num, f.aparell, nota, v().XarxaPC || v().ExisteixClon, ocult);
    if (r.reranquejat)
        m_entorn.setResultatsCanviats(0);
    return r;
}

void DeskEngine::ActualitzarNotaLlistat()
{
    if (!teExercici())
        return;
    const FilaExercici f = m_files.at(m_actual);
    NotesGim::Resultat r;
    try {
        store::Transaction tx(db());
        // The strip's bib must still be its participant's, inside the write: a bib given to
        // another participant since the strip loaded it takes nothing of hers.
        const std::optional<qint64> seu = dorsalDe(db(), m_gimnasta);
        if (!seu || *seu != f.num)
            return;
        r = escriureNotaLlistat(f, m_valors[CampTOTAL]);
        tx.commit();
        m_danyLlistatDit.reset();
    } catch (const store::StoreError &e) {
        // Every statement goes on after a failure: the list keeps what it showed. A damaged file
        // (her key or her row an index lost) is told, or her mark would be missing unsaid: once for
        // the exercise, as a terminal following another's acceptances comes back to it on each tick.
        const std::pair<qint64, int> exercici{f.num, f.aparell};
        if (e.number() == store::jet::Damaged && m_danyLlistatDit != exercici) {
            m_danyLlistatDit = exercici;
            avis(missatge(849).mid(1), m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1495));
        }
        return;
    }
    executarDesempats();
    // The row is shown again even when the file already held the mark (another computer wrote it).
    if (m_hooks.llistaFilaCanviada)
        m_hooks.llistaFilaCanviada(f.num);
    if (m_hooks.llistaFocus)
        m_hooks.llistaFocus();
    if (v().ExisteixClon && m_hooks.enviarDadesClon)
        m_hooks.enviarDadesClon(f.num, f.aparell);
}

bool DeskEngine::CalcularTotalGimnasta(int dorsal)
{
    FilaExercici f;
    f.num = dorsal;
    NotesGim::Resultat r;
    try {
        store::Transaction tx(db());
        r = escriureNotaLlistat(f, QString());
        tx.commit();
    } catch (const store::StoreError &) {
        return false;
    }
    executarDesempats();
    if (r.llistaCanviada && m_hooks.llistaFilaCanviada)
        m_hooks.llistaFilaCanviada(dorsal);
    return r.totalCanviat;
}

void DeskEngine::executarDesempats()
{
    for (const Desempat &d : m_notesGim.prendreDesempats())
        m_entorn.desempatar(d);
}

void DeskEngine::actualitzarRegistre()
{
    if (m_hooks.registreCanviat)
        m_hooks.registreCanviat();
}

// ---- The register ----------------------------------------------------------------------------

int DeskEngine::ActualitzarRegistreNotes()
{
    // The numbers given and the exercises without one are read from the table itself: an index that
    // lost entries while the file was open would give a number already given, or pass over an
    // exercise. A write or a read it still meets is the damaged file, told as such.
    QString danyat;
    int numerats = 0;
    try {
        store::Database &d = db();
        store::Transaction tx(d);
        const QVariant max = d.scalar(QStringLiteral("select max(NumCon) from Rot not indexed"));
        qint64 n = max.isNull() ? 0 : max.toLongLong();
        const QList<QVariantList> sense = d.rows(QStringLiteral(
            "select rowid from Rot not indexed where Control = 1 and Aparell < 7 and NumCon is null order by OrdrePas"));
        for (const QVariantList &r : sense) {
            store::executarExacte(d, QStringLiteral("update Rot set NumCon = ? where rowid = ? and NumCon is null"), {++n, r.first()}, 1);
            ++numerats;
        }
        tx.commit();
    } catch (const store::StoreError &e) {
        numerats = 0;  // a register that cannot be numbered stays as it is
        if (e.number() == store::jet::Damaged)
            danyat = missatge(1495);
    }
    for (FilaExercici &f : m_files) {
        if (f.control == 1 && f.numCon.isNull() && danyat.isEmpty()) {
            try {
                const QList<QVariantList> r =
                    db().rows(QStringLiteral("select NumCon from Rot where Num = ? and Aparell = ?"), {f.num, f.aparell});
                if (r.isEmpty())
                    store::confirmarSenseFiles(db(), QStringLiteral("Rot"), QStringLiteral("Num = ? and Aparell = ?"), {f.num, f.aparell});
                else
                    f.numCon = r.first().value(0);
            } catch (const store::StoreError &e) {
                if (e.number() == store::jet::Damaged)
                    danyat = missatge(1514);
            }
        }
    }
    actualitzarRegistre();
    if (!danyat.isEmpty())
        avis(missatge(852), danyat);
    return numerats;
}

}  // namespace scoring
