#include "shell/ui/idioma.h"

#include "common/state.h"
#include "common/ui/traduccions.h"
#include "shell/ui/fitxerobert.h"

namespace shell::idioma {

namespace st = common::state;

std::function<void()> &onCaptionsChanged()
{
    static std::function<void()> f;
    return f;
}

std::function<void(store::Database &, int, int)> &ModificarIdiomaFormatsHook()
{
    static std::function<void(store::Database &, int, int)> f;
    return f;
}

void ModificarIdiomaFormats(store::Database &formats, int anterior, int nou)
{
    if (ModificarIdiomaFormatsHook())
        ModificarIdiomaFormatsHook()(formats, anterior, nou);
}

Resultat canviarIdioma(int anterior, int nou)
{
    OpcionsIdioma o;
    o.connect = connexioPrograma();
    o.connectCompeticio = connexioCompeticio();
    // A read-only open file keeps its texts: the switch rewrites only the program's own files.
    if (!st::NomBaseDades.isEmpty() && st::ModeConsulta != 1 && !st::NomesLectura)
        o.competicio = st::NomBaseDades;
    o.modificarFormats = ModificarIdiomaFormats;
    const bool valid = nou >= 1 && nou <= 4;
    // The formats' rules read the new language from the state while they run.
    if (valid)
        st::Idioma = nou;
    const Resultat r = canviarIdioma(o, anterior, nou);
    if (!r.ok) {
        if (valid)
            st::Idioma = anterior;
        return r;
    }
    common::aplicarTraduccionsQt(st::Idioma);
    if (onCaptionsChanged())
        onCaptionsChanged()();
    return r;
}

}  // namespace shell::idioma
