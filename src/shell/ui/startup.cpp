/*
 * Runs the main window from loading to closing, and gives the language detection and the profile
 * check the program's own connection and General.mdb path.
 */
#include "shell/ui/startup.h"

#include <QApplication>

#include "common/paths.h"
#include "shell/organisationprofile.h"
#include "shell/startup.h"
#include "shell/ui/fitxerobert.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"

namespace shell {

int runProgram(QApplication &app)
{
    installDefaultServices();
    MDIForm1 window;
    // Queued, so a tancat emitted before exec() still ends the program: quit() called with no
    // event loop running would have no effect.
    QObject::connect(&window, &MDIForm1::tancat, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.carregar();
    window.showMaximized();
    return app.exec();
}

int detectarIdioma()
{
    return detectarIdioma(connexioPrograma());
}

bool perfilOrganitzacioIncomplet()
{
    return perfilOrganitzacioIncomplet(common::Paths::programFile(QStringLiteral("General.mdb")), connexioPrograma());
}

}  // namespace shell
