#include <QApplication>
#include <QDialog>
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
