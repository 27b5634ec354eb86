#include "shell/ui/services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "common/databasefile.h"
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
    // A file at one of the program's own files' journal name that is not a journal of it keeps that
    // file from being checked or opened at all (opening it would remove that file): the user is
    // told which to move away, with whatever else this start found.
    QStringList aliens;
    if (o.fitxer.isEmpty())
        for (const char *nom : {"General.mdb", "format.mdb", "RScreen.mdb"}) {
            const QString fitxer = common::Paths::programFile(QString::fromLatin1(nom));
            const QString alie = store::diariAlie(fitxer);
            if (!alie.isEmpty())
                // One that cannot be told whose it is may be the file's own, the one undo of a
                // write stopped halfway: it is not called another's, nor told to be moved away.
                aliens << text(common::journalOfUntoldDatabase(alie) ? 1513 : 1511)
                              .arg(QFileInfo(fitxer).fileName().toUpper(), QDir::toNativeSeparators(alie));
        }
    std::exception_ptr fallada, tambe;
    const bool ok = store::ActualitzarVersio(o, &fallada, &tambe);
    // A file refused for its version, or found damaged, is told, and so is a damaged stock set
    // (the file whose step needed it is then left as it was); any other failure of the upgrade
    // stays silent.
    // Each told once, in one notice: the program's own damaged files (every one named), then a
    // damaged stock set met at the same start.
    const auto textFallada = [](const std::exception_ptr &f) -> QString {
        try {
            if (f)
                std::rethrow_exception(f);
        } catch (const store::FitxerInstallacioDanyat &e) {
            // The stock federations are General.mdb's step, the stock formats format.mdb's.
            const bool federacions = QFileInfo(e.path()).fileName().compare(QLatin1String("NewGener.mdb"), Qt::CaseInsensitive) == 0;
            return textFitxerInstallacioDanyat(
                e, common::Paths::programFile(federacions ? QStringLiteral("General.mdb") : QStringLiteral("format.mdb")), false);
        } catch (const store::VersioPosterior &e) {
            return textVersioRefusadaInici(e.path(), e.versio(), e.versioPrograma());
        } catch (const store::FitxerDanyat &e) {
            const QStringList fitxers = e.fitxers().isEmpty() ? QStringList{e.path()} : e.fitxers();
            return textFitxersDanyatsInici(fitxers, store::causaRefus(e, st::Idioma));
        } catch (...) {
        }
        return {};
    };
    aliens.prepend(textFallada(tambe));
    aliens.prepend(ok ? QString() : textFallada(fallada));
    aliens.removeAll(QString());
    if (!aliens.isEmpty())
        common::Dialogs::message(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Control"),
                                 aliens.join(QStringLiteral("\n\n")));
    return ok;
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
