#include "shell/ui/services.h"

#include <QApplication>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "shell/ui/avisos.h"
#include "shell/ui/text.h"
#include "ranking/ui/procediments.h"
#include "shell/ui/fitxerobert.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "store/upgrade.h"

namespace shell {

namespace st = common::state;

std::function<void()> serveiActualitzarVersio()
{
    return [] { ActualitzarVersio(); };
}

std::function<void()> serveiConstruirSeleccio()
{
    return [] { ranking::ConstruirSeleccio(); };
}

std::function<void()> serveiTipusCompeticio()
{
    return [] { ranking::TipusCompeticio(); };
}

bool ActualitzarVersio()
{
    store::OpcionsActualitzacio o;
    o.fitxer = st::NomBaseDades;
    o.consulta = st::ModeConsulta == 1;
    o.connect = connexioPrograma();
    o.connectCompeticio = connexioCompeticio();
    o.idioma = st::Idioma;
    o.identificadorInstallacio = st::IdentificadorInstallacio;
    std::exception_ptr fallada;
    if (store::ActualitzarVersio(o, &fallada))
        return true;
    // A file refused for its version, or found damaged, is told, and so is a damaged stock set
    // (format.mdb is then left as it was); any other failure of the upgrade stays silent.
    try {
        if (fallada)
            std::rethrow_exception(fallada);
    } catch (const store::FitxerInstallacioDanyat &e) {
        common::Dialogs::message(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Control"),
                                 textFitxerInstallacioDanyat(e, common::Paths::programFile(QStringLiteral("format.mdb")), false));
    } catch (const store::VersioPosterior &e) {
        common::Dialogs::message(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Control"),
                                 textVersioRefusadaInici(e.path(), e.versio(), e.versioPrograma()));
    } catch (const store::FitxerDanyat &e) {
        common::Dialogs::message(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Control"),
                                 textVersioRefusadaInici(e.path(), -1, 0, store::causaRefus(e, st::Idioma)));
    } catch (...) {
    }
    return false;
}

void LlegirAparellsConjunts()
{
    for (int i = 0; i < 6; ++i) {
        st::DescripcioAparellConjunt[i].clear();
        st::CategoriaAparellConjuntDiferent[i].clear();
    }
    try {
        store::Database db = store::Database::open(st::NomBaseDades, connexioCompeticio());
        const store::GroupApparatusDescriptions d = store::LlegirAparellsConjunts(db);
        for (int i = 0; i < 6; ++i) {
            st::DescripcioAparellConjunt[i] = d.descripcio[i];
            st::CategoriaAparellConjuntDiferent[i] = d.categoriaDiferent[i];
        }
    } catch (const store::StoreError &) {
        // The descriptions stay empty.
    }
}

}  // namespace shell
