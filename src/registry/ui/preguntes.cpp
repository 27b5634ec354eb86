/*
 * Turns an engine's notice into a message box and the button pressed back into an engine answer.
 * The icon, the buttons and the default button are each mapped before the box opens, and
 * preguntador wraps the whole as a callback bound to one parent window.
 */
#include "registry/ui/preguntes.h"

#include <QApplication>

#include "common/ui/dialogs.h"

namespace registry::ui {

Resposta preguntar(QWidget *parent, const Avis &a)
{
    QMessageBox::Icon icona = QMessageBox::Critical;
    switch (a.icona) {
    case Avis::Icona::Error: icona = QMessageBox::Critical; break;
    case Avis::Icona::Informacio: icona = QMessageBox::Information; break;
    case Avis::Icona::Pregunta: icona = QMessageBox::Question; break;
    case Avis::Icona::Exclamacio: icona = QMessageBox::Warning; break;
    }
    QMessageBox::StandardButtons botons = QMessageBox::Ok;
    switch (a.botons) {
    case Avis::Botons::DAcord: botons = QMessageBox::Ok; break;
    case Avis::Botons::SiNo: botons = QMessageBox::Yes | QMessageBox::No; break;
    case Avis::Botons::SiNoCancel: botons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Avis::Botons::DAcordCancel: botons = QMessageBox::Ok | QMessageBox::Cancel; break;
    }
    auto boto = [](Resposta r) {
        switch (r) {
        case Resposta::Si: return QMessageBox::Yes;
        case Resposta::No: return QMessageBox::No;
        case Resposta::Cancel: return QMessageBox::Cancel;
        case Resposta::DAcord: break;
        }
        return QMessageBox::Ok;
    };
    // Override cursors stack in Qt, so the arrow covers a busy pointer set by the caller and the
    // restore after the answer brings that one back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto r = common::Dialogs::message(parent, icona, a.titol, a.text, botons, boto(a.perDefecte));
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes: return Resposta::Si;
    case QMessageBox::No: return Resposta::No;
    case QMessageBox::Cancel: return Resposta::Cancel;
    default: return Resposta::DAcord;
    }
}

Preguntador preguntador(QWidget *parent)
{
    // Only the pointer is captured, so the parent window has to outlive the callback.
    return [parent](const Avis &a) { return preguntar(parent, a); };
}

}  // namespace registry::ui
