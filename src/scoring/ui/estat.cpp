/*
 * Carries values between the program-wide state and the scoring and ranking engines. The free
 * procedures open the competition file for one call and write their results back to the state,
 * while EntornEstat keeps one connection across calls. Its getters read the state afresh and its
 * setters write straight to it, so the connection and its path are all it holds itself. The
 * procedures and the tie-break catch store errors; baseDades() lets them reach its caller.
 */
#include "scoring/ui/estat.h"
#include "common/ui/current.h"

#include "common/state.h"
#include "ranking/classificacio.h"
#include "ranking/ui/procediments.h"

namespace scoring {

namespace st = common::state;

namespace {

store::Database obrirCompeticio()
{
    return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
}

// Takes apparatus 1 to 6 with no range check; 3 picks index 2, NumJutgesDPil. The result points at
// the state variable itself, so the same lookup serves reading and writing.
int *comptadorD(int aparell)
{
    static int *const d[] = {&st::NumJutgesDCor, &st::NumJutgesDAro, &st::NumJutgesDPil,
                             &st::NumJutgesDMas, &st::NumJutgesDCin, &st::NumJutgesDMan};
    return d[aparell - 1];
}

int *comptadorE(int aparell)
{
    static int *const e[] = {&st::NumJutgesECor, &st::NumJutgesEAro, &st::NumJutgesEPil,
                             &st::NumJutgesEMas, &st::NumJutgesECin, &st::NumJutgesEMan};
    return e[aparell - 1];
}

void escriureJutges(const RecompteJutges &r)
{
    st::JutgesComptats = r.comptats ? 1 : 0;
    for (int a = 1; a <= 6; ++a) {
        *comptadorD(a) = r.d[a];
        *comptadorE(a) = r.e[a];
    }
}

}  // namespace

Opcions opcionsDeLEstat()
{
    Opcions o;
    o.totals = OpcionsTotals::de(st::OpcioNotaMaximaD, st::OpcioNotaMaximaE, st::OpcioNotaEDeduccio != 0);
    o.selNotesIndividual = st::OpcioSelNotesIndividual != 0;
    o.numNotesIndividual = st::OpcioNumNotesIndividual;
    o.perCategoria = st::OpcioRanquinCat != 0;
    o.desempat = st::OpcioDesempat != 0;
    // Only the exact value 1 turns this on, whereas the flags above accept any nonzero value: a
    // stored 2 would set desempat but not xarxaMobil.
    o.xarxaMobil = st::OpcioXarxaMobil == 1;
    return o;
}

RecompteJutges jutgesDeLEstat()
{
    RecompteJutges r;
    r.comptats = st::JutgesComptats == 1;
    for (int a = 1; a <= 6; ++a) {
        r.d[a] = *comptadorD(a);
        r.e[a] = *comptadorE(a);
    }
    return r;
}

void ComptarJutges()
{
    if (st::NomBaseDades.isEmpty()) {
        // An empty recount overwrites the old one, so counts from a previously open file do not
        // linger.
        escriureJutges({});
        return;
    }
    try {
        store::Database db = obrirCompeticio();
        escriureJutges(ComptarJutges(db));
    } catch (const store::StoreError &) {
        escriureJutges({});
    }
}

void SeguentGimnasta()
{
    bool ocult[6];
    aparellsOcults(ocult);
    try {
        store::Database db = obrirCompeticio();
        const Seguent s = SeguentGimnasta(db, ocult);
        // Written even when nobody is found; NumActual and OrdrePasActual then keep their earlier
        // values.
        st::SeguentTrobat = s.trobat ? 1 : 0;
        if (s.trobat) {
            st::NumActual = s.num;
            st::OrdrePasActual = s.ordrePas;
        }
    } catch (const store::StoreError &) {
        // every statement goes on after a failure: the exercise in progress stays as it was
    }
}

store::Database &EntornEstat::baseDades()
{
    if (!m_db || m_dbPath != st::NomBaseDades) {
        // The old connection goes before the new open. If that open throws, m_db stays empty and
        // the next call tries again, whatever m_dbPath holds.
        m_db.reset();
        m_db.emplace(obrirCompeticio());
        m_dbPath = st::NomBaseDades;
    }
    return *m_db;
}

Opcions EntornEstat::opcions() const
{
    return opcionsDeLEstat();
}

RecompteJutges EntornEstat::jutges() const
{
    return jutgesDeLEstat();
}

int EntornEstat::idioma() const
{
    return st::Idioma;
}

void EntornEstat::desempatar(const Desempat &d)
{
    // The state is filled before the try, so these values stand even if the tie-break fails.
    // columnaRang is not part of Empat and is passed on only here.
    st::PassadaConjunts = d.passadaConjunts;
    st::CategoriaRanquing = d.categoriaRanquing;
    st::ColumnaAparell = d.columnaAparell;
    st::ColumnaRang = d.columnaRang;
    st::ValorEmpat = d.valorEmpat;
    st::RangEmpat = d.rangEmpat;
    const ranking::Empat e{d.passadaConjunts, d.categoriaRanquing, d.columnaAparell, d.valorEmpat, d.rangEmpat};
    try {
        if (d.total)
            ranking::desempatTotal(baseDades(), ranking::opcionsDeLEstat(), e);
        else
            ranking::desempatAparell(baseDades(), ranking::opcionsDeLEstat(), e);
    } catch (const store::StoreError &) {
        // a file that cannot be opened takes no tie-break: the places stay as the pass left them
    }
}

void EntornEstat::setNumActual(int num)
{
    st::NumActual = num;
}

void EntornEstat::setOrdrePasActual(int ordre)
{
    st::OrdrePasActual = ordre;
}

void EntornEstat::setPosicioLlista(int posicio)
{
    st::PosicioLlistaGim = posicio;
}

void EntornEstat::setResultatsCanviats(int valor)
{
    st::ResultatsCanviats = valor;
}

void EntornEstat::setObjectesConjunt(const QString &objectes, const QString &segon)
{
    st::ObjectesConjunt = objectes;
    st::SegonAparellConjunt = segon;
}

}  // namespace scoring
