/*
 * Connects the ranking engine to the program-wide state. A procedure opens the competition file or
 * General.mdb for that one call, takes its inputs from the state or its arguments, runs an engine
 * function and then returns the outcome or writes it back to the state. The procedures turn a
 * StoreError into a failed result with its cause, or into an empty, zero or false answer.
 * obrirFitxerObert is the exception: it lets the error through, so its callers must catch it.
 */
#include "ranking/ui/procediments.h"
#include "common/ui/current.h"

#include "common/paths.h"
#include "common/state.h"
#include "store/database.h"

namespace ranking {

namespace st = common::state;

namespace {

store::Database obrirGeneral()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                 common::connexioPrograma());
}

ResultatRanquing noObert(const store::StoreError &e)
{
    ResultatRanquing r;
    r.ok = false;
    r.error = common::causaError(e);
    return r;
}

// The ranking-pass variables as the run left them.
void desarEstat(const EstatPassada &e)
{
    // A field without a value leaves its state variable untouched, so the value of an earlier run
    // stays there.
    if (e.conjunts)
        st::PassadaConjunts = *e.conjunts;
    if (e.categoria)
        st::CategoriaRanquing = *e.categoria;
    if (e.pas)
        st::AparellActual = *e.pas;
    if (e.columnaAparell)
        st::ColumnaAparell = *e.columnaAparell;
    if (e.columnaRang)
        st::ColumnaRang = *e.columnaRang;
    if (e.valorEmpat)
        st::ValorEmpat = *e.valorEmpat;
    if (e.rangEmpat)
        st::RangEmpat = *e.rangEmpat;
}

ResultatRanquing desempatDesDeLEstat(bool total)
{
    // The total tie-break puts the fixed name "Total" in place of ColumnaAparell, so it does not
    // depend on the apparatus column a previous pass left. Neither tie-break writes the pass
    // variables back or clears ResultatsCanviats.
    const Empat e{st::PassadaConjunts, st::CategoriaRanquing, total ? QStringLiteral("Total") : st::ColumnaAparell,
                  st::ValorEmpat, st::RangEmpat};
    try {
        store::Database db = obrirFitxerObert();
        return total ? desempatTotal(db, opcionsDeLEstat(), e) : desempatAparell(db, opcionsDeLEstat(), e);
    } catch (const store::StoreError &err) {
        return noObert(err);
    }
}

}  // namespace

store::Database obrirFitxerObert()
{
    return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
}

Opcions opcionsDeLEstat()
{
    Opcions o;
    // The state holds these options as integers; any non-zero value switches the option on.
    o.perCategoria = st::OpcioRanquinCat != 0;
    o.desempat = st::OpcioDesempat != 0;
    o.consulta = st::ModeConsulta != 0;
    return o;
}

ResultatRanquing CalcularClassificacioIndividual(ProgressoRanquing *progress)
{
    ResultatRanquing r;
    try {
        store::Database db = obrirFitxerObert();
        r = classificar(db, opcionsDeLEstat(), progress);
    } catch (const store::StoreError &e) {
        // The sink still sees a run start and end.
        if (progress)
            progress->inici();
        r = noObert(e);
        if (progress)
            progress->fi();
    }
    desarEstat(r.estat);
    // Must follow desarEstat, which may have just set AparellActual from the run's own step.
    st::AparellActual = 7;
    if (r.ok)
        st::ResultatsCanviats = 0;
    return r;
}

ResultatRanquing ReclassificarCategoria(bool conjunts, const QVariant &categoria, const QVector<int> &seleccio)
{
    ResultatRanquing r;
    try {
        store::Database db = obrirFitxerObert();
        r = reclassificarCategoria(db, opcionsDeLEstat(), conjunts, categoria, seleccio);
    } catch (const store::StoreError &e) {
        r = noObert(e);
    }
    // Unlike the full ranking, AparellActual keeps the step the run reports. After a failure
    // ResultatsCanviats is not cleared.
    desarEstat(r.estat);
    if (r.ok)
        st::ResultatsCanviats = 0;
    return r;
}

ResultatRanquing DesempatAparell()
{
    return desempatDesDeLEstat(false);
}

ResultatRanquing DesempatTotal()
{
    return desempatDesDeLEstat(true);
}

ResultatQualificacio CalcularQualificats()
{
    try {
        store::Database db = obrirFitxerObert();
        // The quotas are read from the file just opened, not from the cached options.
        return calcularQualificats(db, llegirOpcions(db).quotes);
    } catch (const store::StoreError &e) {
        ResultatQualificacio r;
        r.ok = false;
        r.error = common::causaError(e);
        return r;
    }
}

QStringList membresGrupCategories(const QString &grup)
{
    try {
        store::Database general = obrirGeneral();
        // Two arguments select the engine's overload, so this is not a recursive call.
        return membresGrupCategories(general, grup);
    } catch (const store::StoreError &) {
        return {};
    }
}

void ConstruirSeleccio()
{
    // A registry that cannot be opened gives no members, so the name is then filtered as a plain
    // category.
    const QStringList membres = membresGrupCategories(st::CategoriaSeleccio);
    st::EsGrupCategories = !membres.isEmpty();
    st::FiltreSeleccio = construirSeleccio(st::CategoriaSeleccio, membres, st::ClubSeleccio, st::ModeConjunts != 0,
                                           st::CondicioFiltre, st::Idioma);
}

int TipusCompeticio()
{
    // Cleared before opening, so that a failure cannot leave the type of a previously opened file.
    st::TipusParticipants = 0;
    try {
        store::Database db = obrirFitxerObert();
        st::TipusParticipants = tipusCompeticio(db);
    } catch (const store::StoreError &) {
        st::TipusParticipants = 0;
    }
    return st::TipusParticipants;
}

bool ComprovarGrupCategoria(const QString &grup, const QString &categoria)
{
    try {
        store::Database general = obrirGeneral();
        return comprovarGrupCategoria(general, grup, categoria);
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace ranking
