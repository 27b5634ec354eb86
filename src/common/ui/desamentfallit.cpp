/*
 * Turns the cause of a failed write into a message for the user and reports whether to try again.
 * The cause picks both the text, in the current language, and the buttons. Nothing is written
 * here: the caller repeats the write when the answer is true.
 */
#include "common/ui/desamentfallit.h"

#include "common/ui/current.h"
#include "common/ui/dialogs.h"

namespace common {

namespace {

// The texts of a failed write by its cause.
constexpr int MissatgeEnUs = 467;
constexpr int MissatgeDiscPle = 1118;
constexpr int MissatgeSensePermis = 1119;
constexpr int MissatgeNoEscrit = 1120;
constexpr int MissatgeEnllacat = 1153;
constexpr int MissatgeJournal = 1176;
constexpr int MissatgeIllegible = 1178;

}  // namespace

QString textFallidaEscriptura(ReplaceFailure causa)
{
    // A cause not named in the chain gets the general text, and a text that cannot be fetched
    // leaves the message empty instead of stopping the report of the failure.
    return MissatgeOr(causa == ReplaceFailure::InUse          ? MissatgeEnUs
                      : causa == ReplaceFailure::DiskFull     ? MissatgeDiscPle
                      : causa == ReplaceFailure::NoPermission ? MissatgeSensePermis
                      : causa == ReplaceFailure::Linked       ? MissatgeEnllacat
                      : causa == ReplaceFailure::Journal      ? MissatgeJournal
                      : causa == ReplaceFailure::Unreadable   ? MissatgeIllegible
                                                              : MissatgeNoEscrit,
                      QString());
}

bool tornarAProvarDesament(QWidget *parent, const QString &titol, ReplaceFailure causa)
{
    // Starts as Cancel because the last branch drops its box's answer, so those causes return
    // false.
    QMessageBox::StandardButton r = QMessageBox::Cancel;
    if (causa == ReplaceFailure::InUse) {
        // Cancel is also the default button, so closing the box without a choice, or a scripted
        // backend with no answer queued, ends the caller's attempts.
        r = Dialogs::message(parent, QMessageBox::NoIcon, titol, textFallidaEscriptura(causa), QMessageBox::Retry | QMessageBox::Cancel,
                             QMessageBox::Cancel);
    } else if (causa == ReplaceFailure::DiskFull) {
        r = Dialogs::message(parent, QMessageBox::Critical, titol, textFallidaEscriptura(causa),
                             QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel);
    } else {
        Dialogs::message(parent, QMessageBox::Critical, titol, textFallidaEscriptura(causa));
    }
    return r == QMessageBox::Retry;
}

}  // namespace common
