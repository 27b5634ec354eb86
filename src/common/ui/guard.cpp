/*
 * Builds the function a Guard uses to ask what to do about a failed step, and translates the
 * button pressed into a RespostaControl.
 */
#include "common/ui/guard.h"

#include <QPointer>
#include <QWidget>

#include "common/state.h"
#include "common/ui/dialogs.h"

namespace common {

PreguntaControl messageBoxQuestion(QWidget *parent)
{
    // The function returned may outlive parent; the QPointer then gives null, not a dangling
    // pointer.
    QPointer<QWidget> finestra(parent);
    return [finestra](const QString &title, const QString &text) {
        const QMessageBox::StandardButton b = common::Dialogs::message(
            finestra.data(), QMessageBox::Critical, title, text,
            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort);
        if (b == QMessageBox::Retry)
            return RespostaControl::Reintentar;
        if (b == QMessageBox::Ignore)
            return RespostaControl::Ignorar;
        // A result other than Retry or Ignore counts as Abort.
        return RespostaControl::Avortar;
    };
}

MessageBoxGuard::MessageBoxGuard(const PasGuardat &pas, const QString &bib, QWidget *parent)
    : Guard(pas, bib, messageBoxQuestion(parent))
{
    setIdioma(state::Idioma);
}

}  // namespace common
