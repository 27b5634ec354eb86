#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "common/paths.h"
#ifdef TORVEL_HAVE_SHELL
#include "shell/startup.h"
#include "wiring.h"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Torvel"));
    QApplication::setApplicationName(QStringLiteral("RG"));
    common::Paths::seedProgramFolder();

    // TORVEL_QUIT_AFTER_MS lets scripts start the program and have it close itself.
    const int quitAfter = qEnvironmentVariableIntValue("TORVEL_QUIT_AFTER_MS");
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, [] { QApplication::closeAllWindows(); QApplication::quit(); });

#ifdef TORVEL_HAVE_SHELL
    installProgramWiring();
    return shell::runProgram(app);
#else
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Torvel RG"));
    window.showMaximized();
    return app.exec();
#endif
}
