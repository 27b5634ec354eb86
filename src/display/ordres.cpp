/*
 * Translates a command word and the display's state into an ordered list of steps, without
 * carrying any of them out. The result also holds the tag and the first-activation flag as they
 * stand after the word, since the state passed in is not changed. Two small tests on the same
 * words tell whether the layouts are reloaded and whether paging starts, so a new word may have to
 * be added in those as well.
 */
#include "ordres.h"

namespace display {

namespace {

Pas tecla(int codi, bool caracter = false)
{
    return Pas{Accio::Tecla, codi, caracter};
}

Pas fer(Accio a)
{
    return Pas{a, 0, false};
}

}  // namespace

ResultatOrdre executarOrdre(const QString &paraula, const EstatOrdre &estat)
{
    ResultatOrdre r;
    // The word stays in the tag unless a branch clears it: \"10\", an unknown word and the empty
    // or \"0\" word of the first start keep it.
    r.tag = paraula;
    r.primeraActivacio = estat.primeraActivacio;
    const QString &w = paraula;
    if (w.isEmpty() || w == QLatin1String("0")) {
        if (estat.primeraActivacio) {
            // The first start: the score layer, the exercise of the desk; before the competition has
            // started, the individual ranking of the first category.
            r.passos << tecla(vk::F2) << fer(Accio::PrimerInici);
            r.primeraActivacio = false;
            // When the desk is already prepared, the first start ends after the key and
            // PrimerInici, and no ranking is chosen.
            if (!estat.escriptoriPreparat)
                r.passos << fer(Accio::RanquingInicial) << fer(Accio::RegleCategoria) << tecla(vk::F3)
                         << fer(Accio::Miniatura);
            return r;
        }
        r.tag.clear();
        // Only an empty word on the ranking layer gets past this test; \"0\" brings the score
        // layer forward from whichever layer is shown.
        if (estat.capa == Capa::Notes || w == QLatin1String("0") || estat.capa != Capa::Llistats) {
            r.passos << tecla(vk::F2) << fer(Accio::MostrarExercici);
            return r;
        }
        // The ranking layer follows the exercise the desk sent; the score layer stays hidden.
        r.passos << fer(Accio::SeguirExercici) << fer(Accio::MostrarExercici) << fer(Accio::Miniatura)
                 << fer(Accio::FocusCompeticio);
        return r;
    }
    if (w == QLatin1String("Time")) {
        r.tag.clear();
        r.passos << tecla(vk::CtrlT, true);
    } else if (w == QLatin1String("Black")) {
        r.tag.clear();
        r.passos << fer(Accio::Negre);
    } else if (w == QLatin1String("Go")) {
        r.tag.clear();
        r.passos << fer(Accio::Go);
    } else if (w == QLatin1String("GoExercici")) {
        r.tag.clear();
        r.passos << fer(Accio::GoExercici);
    } else if (w == QLatin1String("Stop")) {
        r.tag.clear();
        r.passos << fer(Accio::Stop);
    } else if (w == QLatin1String("Imatges")) {
        r.tag.clear();
        r.passos << fer(Accio::RecursTriat);
    } else if (w == QLatin1String("Opcions")) {
        r.tag.clear();
        r.passos << fer(Accio::ObrirEditor);
    } else if (w == QLatin1String("VincOpcions")) {
        // No step is needed here: the word's effect is the layout reload that recarregaDisseny
        // reports for it.
        r.tag.clear();
    } else if (w == QLatin1String("VincOpcionsLlistat")) {
        r.tag.clear();
        r.passos << fer(Accio::RefrescarVista) << fer(Accio::Miniatura) << fer(Accio::ObrirEditor);
    } else if (w == QLatin1String("VincOpcionsLlistat2")) {
        r.tag.clear();
        r.passos << fer(Accio::RefrescarVista) << fer(Accio::Miniatura);
    } else if (w == QLatin1String("VincOpcionsAnular")) {
        r.tag.clear();
        r.passos << fer(Accio::ReobrirRecursos);
    } else if (w.size() == 1 && w[0] >= QLatin1Char('2') && w[0] <= QLatin1Char('9')) {
        // Ranking views 1 to 8: "2" posts F3 ... "9" posts F10.
        r.tag.clear();
        // The caption rule comes before the key. The digit's distance from '2' is added to F3, so
        // \"5\" gives 114 + 3 = 117, which is F6.
        r.passos << fer(Accio::RegleCategoria) << tecla(vk::F3 + (w[0].unicode() - '2'));
    } else if (w == QLatin1String("10")) {
        r.passos << tecla(vk::F11);
    } else if (w == QLatin1String("+") || w == QLatin1String("-")) {
        r.tag.clear();
        const bool endavant = w == QLatin1String("+");
        // The same word turns pages on the ranking layer and is a typed character on the score
        // layer; on the other layers it yields no step.
        if (estat.capa == Capa::Llistats)
            r.passos << tecla(endavant ? vk::AvPag : vk::RePag);
        else if (estat.capa == Capa::Notes)
            r.passos << tecla(endavant ? '+' : '-', true);
    } else if (w == QLatin1String("Cate")) {
        r.tag.clear();
        r.passos << fer(Accio::RegleCategoria);
    }
    return r;
}

// Needs the flag as it was before the word. Only an empty or \"0\" word makes executarOrdre clear
// it, so until one arrives each activation reloads.
bool recarregaDisseny(const QString &paraula, bool primeraActivacio)
{
    return primeraActivacio || paraula == QLatin1String("VincOpcions") ||
           paraula == QLatin1String("VincOpcionsLlistat") || paraula == QLatin1String("VincOpcionsLlistat2");
}

bool iniciaPaginacio(const QString &paraula)
{
    if (paraula == QLatin1String("Cate"))
        return true;
    // The range must match the ranking view branch of executarOrdre. \"10\" has two characters and
    // does not start paging.
    return paraula.size() == 1 && paraula[0] >= QLatin1Char('2') && paraula[0] <= QLatin1Char('9');
}

}  // namespace display
