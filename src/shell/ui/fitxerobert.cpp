/*
 * Carries an opened or newly created competition file into the program-wide state. llegirDades
 * reads the Dades row with the competition connection, and aplicarDades copies the result into
 * common::state. After a creation, obrirNovaCompeticio chains both, then runs the optional hooks
 * and refreshes the main window, which depend on that state being set already. peticioCreacio goes
 * the other way and fills a creation request from the state.
 */
#include "shell/ui/fitxerobert.h"
#include "common/ui/current.h"

#include <exception>
#include <functional>

#include "common/state.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;

DadesFitxer llegirDades(const QString &path)
{
    return llegirDades(path, connexioCompeticio());
}

PeticioCreacio peticioCreacio()
{
    PeticioCreacio p;
    p.connect = connexioCompeticio();
    p.connectGeneral = connexioPrograma();
    p.identificadorInstallacio = st::IdentificadorInstallacio;
    p.textCap = st::TextCap;
    p.idioma = st::Idioma;
    return p;
}

void aplicarDades(const DadesFitxer &d)
{
    // Options that are on are stored as -1 and those off as 0, while ModeConsulta uses 1, so the
    // two kinds cannot be tested against the same value.
    const int True = -1;
    st::PosicioLlistaGim = 0;
    st::NomBaseDades = d.path;
    st::NomesLectura = false;
    st::TitolCompeticio = d.titol;
    st::NumFilesRanquing = 0;
    st::OrdrePasActual = 0;
    st::NumActual = 0;
    // The selection by criterion belongs to the competition it was made on.
    st::treureCriteri();
    st::CriteriAplicat = 0;
    st::OpcioNumGm = d.numGm;
    st::OpcioNumNt = d.numNt;
    st::OpcioNumPar = d.numPar;
    if (d.consulta) {
        st::ModeConsulta = 1;
        st::OpcioSiNoPunts = d.siNoPunts;
    } else {
        st::ModeConsulta = 0;
        st::OpcioSiNoPunts = 0;
    }
    if (d.ranquinCat) {
        st::OpcioRanquinCat = True;
        // With ranks per category the selector must stand on a real category.
        if (st::CategoriaSeleccio == text(9))
            st::CategoriaSeleccio.clear();
    } else {
        st::OpcioRanquinCat = 0;
    }
    st::OpcioSelNotesEquips = d.selNotesEquips ? True : 0;
    st::OpcioNumNotesEquips = d.numNotesEquips;
    st::OpcioSelNotesIndividual = d.selNotesIndividual ? True : 0;
    st::OpcioNumNotesIndividual = d.numNotesIndividual;
    st::OpcioDesempat = d.desempat ? True : 0;
    st::OpcioQualificacio = d.qualificacio ? True : 0;
    st::OpcioNotaMaximaD = d.notaMaximaD;
    st::OpcioNotaMaximaE = d.notaMaximaE;
    st::OpcioNotaEDeduccio = d.notaEDeduccio ? True : 0;
}


bool obrirNovaCompeticio(const ResultatCreacio &r)
{
    // A failed creation, or a file that cannot be read, returns before aplicarDades, so the file
    // open before stays the open one in the program-wide state.
    if (!r.ok() || r.path.isEmpty())
        return false;
    DadesFitxer d;
    try {
        d = llegirDades(r.path);
    } catch (const std::exception &) {
        return false;
    }
    // Nothing has been qualified in a new competition, nor in the copy that prepares a final.
    if (!r.copia || r.copiaFinal)
        d.qualificacio = false;
    // Comes before the services and the window calls below: the test for translating the groups
    // already reads the new NomBaseDades and ModeConsulta.
    aplicarDades(d);

    // Runs a hook if one is installed. An exception in it is swallowed, so one failing service
    // does not stop the steps after it, nor make the opening report false.
    auto run = [](const std::function<void()> &service) {
        if (!service)
            return;
        try {
            service();
        } catch (const std::exception &) {
        }
    };
    Hooks &h = hooks();
    run(h.comptarJutges);
    // The group apparatus of the new file replace those of the file open before.
    run(h.llegirAparellsConjunts);
    if (MDIForm1 *m = MDIForm1::instance()) {
        m->ActualitzarRecents();
        m->ControlRegistresBtnMnuInsert();
        if (!st::NomBaseDades.isEmpty() && st::ModeConsulta == 0)
            m->TraduirGrupsCompeticio();
    }
    RankingWindows &rw = rankingWindows();
    // The classification options are reloaded for kinds 1 and 2 alone; other values leave them as
    // they are.
    const int modificacio = rw.modificacioNoEquip();
    if (modificacio == 1 || modificacio == 2)
        rw.loadOpcions();
    run(h.tipusCompeticio);
    return true;
}

}  // namespace shell
