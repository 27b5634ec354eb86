#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "common/paths.h"
#include "common/ui/fonts.h"
#include "common/ui/tooltips.h"
#include "display_editor/importacio.h"
#include "shell/ui/startup.h"
#include "treballsaturats.h"
#include "wiring.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Torvel"));
    QApplication::setApplicationName(QStringLiteral("RG"));
    common::Paths::seedProgramFolder();
    // A display configuration import stopped by a crash is put right before anything reads it.
    display_editor::recuperarImportacio(common::Paths::programFolder());
    // So is what creations and query builds stopped by a crash left behind.
    netejarTreballsAturats();
    common::installTooltipFilter();
    common::installFontSubstitutes();

    // TORVEL_QUIT_AFTER_MS lets scripts start the program and have it close itself.
    const int quitAfter = qEnvironmentVariableIntValue("TORVEL_QUIT_AFTER_MS");
    // It keeps trying, because a modal dialog of the start-up may be open at the first attempt.
    if (quitAfter > 0) {
        auto *quitTimer = new QTimer(&app);
        QObject::connect(quitTimer, &QTimer::timeout, &app, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            QApplication::closeAllWindows();
            QApplication::quit();
        });
        quitTimer->start(quitAfter);
    }

    installProgramWiring();
#ifndef NDEBUG
    // Every entry of the windows' hook sets is filled, or the program is not whole.
    if (const QStringList buides = entradesBuides(); !buides.isEmpty())
        qFatal("Hook entries left empty: %s", qPrintable(buides.join(QStringLiteral(", "))));
#endif
    return shell::runProgram(app);
}
