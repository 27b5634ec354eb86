/*
 * Connects the program-wide state with the team engine: each procedure gathers options or a
 * selection and passes them to an engine function. Some open their own connection through
 * ambCompeticio and turn a StoreError into false; the window passes work on the caller's
 * connection and catch nothing here. Whole-file procedures take their options from the file, the
 * others lay the cached state over them.
 */
#include "teams/ui/procediments.h"

#include "common/ui/current.h"
#include "common/state.h"
#include "ranking/ui/procediments.h"
#include "store/database.h"

namespace teams {

namespace st = common::state;

// The connection lives for this one call and closes on return. Only StoreError becomes false; any
// other exception goes on to the caller.
bool ambCompeticio(const std::function<bool(store::Database &)> &fn)
{
    try {
        store::Database db = ranking::obrirFitxerObert();
        return fn(db);
    } catch (const store::StoreError &) {
        return false;
    }
}

Opcions opcionsFitxer(store::Database &db)
{
    Opcions o = llegirOpcions(db);
    o.consulta = st::ModeConsulta != 0;
    return o;
}

// The file's options are read first and then partly overwritten, so a field not assigned here
// keeps the value from the file.
Opcions opcionsDeLEstat(store::Database &db)
{
    Opcions o = llegirOpcions(db);
    o.consulta = st::ModeConsulta != 0;
    o.perCategoria = st::OpcioRanquinCat != 0;
    o.desempat = st::OpcioDesempat != 0;
    o.numNt = st::OpcioNumNt;
    o.limitar = st::OpcioSelNotesEquips != 0;
    o.numNotesEquips = st::OpcioNumNotesEquips;
    o.qualificacio = st::OpcioQualificacio != 0;
    return o;
}

bool CalcularNotesEquip(bool copiaDeCompeticio)
{
    if (!copiaDeCompeticio)
        return true;
    return ambCompeticio([](store::Database &db) {
        const Opcions o = opcionsFitxer(db);
        // Set before the pass runs, so the cached value stays updated even when the pass fails.
        st::OpcioNumNt = o.numNt;
        return calcularNotesEquip(db, o);
    });
}

bool ClassificarEquips(bool copiaDeCompeticio)
{
    if (!copiaDeCompeticio)
        return true;
    return ambCompeticio([](store::Database &db) { return classificarEquips(db, opcionsFitxer(db)); });
}

bool QualificarEquips(bool copiaDeCompeticio)
{
    if (!copiaDeCompeticio)
        return true;
    return ambCompeticio([](store::Database &db) { return qualificarEquips(db, opcionsFitxer(db)); });
}

// "All" is recognised by its displayed text, so CategoriaSeleccio must hold message 9 in the
// language now in use; any other text is taken as a category name.
std::optional<QString> categoriaDeLEstat()
{
    if (st::CategoriaSeleccio == common::MissatgeOr(9, QStringLiteral("(Totes)")))
        return std::nullopt;
    return st::CategoriaSeleccio;
}

bool LimitarNotesEquip()
{
    return ambCompeticio(
        [](store::Database &db) { return limitarNotesEquip(db, opcionsDeLEstat(db), categoriaDeLEstat()); });
}

ResultatPassadaFinestra CreraMillorEquipResultats(store::Database &db, FinestraEquips finestra,
                                                  const std::optional<QString> &categoria, int subdivisio,
                                                  bool perCategoria)
{
    PassadaFinestra p;
    p.finestra = finestra;
    p.categoria = categoria;
    p.subdivisio = subdivisio;
    p.perCategoria = perCategoria;
    // The export leaves the selection at its default. For windows other than Impressio, building
    // it also changes CondicioFiltre.
    if (finestra != FinestraEquips::Exportacio)
        p.seleccio = seleccioEquips(finestra == FinestraEquips::Impressio);
    return passadaFinestra(db, opcionsDeLEstat(db), p);
}

bool CreraMillorEquipPunts(store::Database &db, FinestraPunts finestra, bool perCategoria)
{
    PassadaPunts p;
    p.finestra = finestra;
    p.numNt = st::OpcioNumNt;
    p.seleccio = st::FiltreSeleccio;
    p.perCategoria = perCategoria;
    return puntsEquips(db, p);
}

common::FiltreSeleccio seleccioEquips(bool dialegImprimir)
{
    if (dialegImprimir)
        return st::FiltreSeleccio;
    // ConstruirSeleccio leaves its result in the shared FiltreSeleccio, so the current one is
    // saved first and put back after the result is copied. The team condition has to be in place
    // before that call.
    const common::FiltreSeleccio desada = st::FiltreSeleccio;
    st::CondicioFiltre = condicioEquips(st::ModeConsulta != 0);
    ranking::ConstruirSeleccio();
    const common::FiltreSeleccio seleccio = st::FiltreSeleccio;
    st::FiltreSeleccio = desada;
    return seleccio;
}

bool ClassificarEquipsSeleccio(const common::FiltreSeleccio &seleccio)
{
    return ambCompeticio(
        [&](store::Database &db) { return classificarEquipsSeleccio(db, opcionsDeLEstat(db), seleccio); });
}

// The selection is built before the file is opened for the ranking.
bool ClassificarEquipsSeleccio(bool dialegImprimir)
{
    return ClassificarEquipsSeleccio(seleccioEquips(dialegImprimir));
}

bool QualificarEquipsSeleccio(const common::FiltreSeleccio &seleccio)
{
    return ambCompeticio(
        [&](store::Database &db) { return qualificarEquipsSeleccio(db, opcionsDeLEstat(db), seleccio); });
}

bool QualificarEquipsSeleccio(bool dialegImprimir)
{
    return QualificarEquipsSeleccio(seleccioEquips(dialegImprimir));
}

}  // namespace teams
