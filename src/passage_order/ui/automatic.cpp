/*
 * Drives the automatic completion from the organiser's window and keeps a single wait window. The
 * completion checks the grid, asks before replacing later rotations, locks the window's controls,
 * runs the model's own routine with callbacks for progress and rejected bibs, and then undoes each
 * change before offering to save. Override cursors are stacked, so every push here has its
 * matching restore.
 */
#include "passage_order/ui/automatic.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "passage_order/automatic.h"
#include "passage_order/ui/form21.h"

namespace passage_order::ui {

namespace {

QString missatgeAutomatic(int code)
{
    return common::MissatgeOr(code, QString());
}

}  // namespace

void AutomaticOriginal(Form21 &f)
{
    ModelOrdrePas &model = f.model();
    if (model.rowCount() == 0) {
        common::Dialogs::message(&f, QMessageBox::Critical, missatgeAutomatic(321), missatgeAutomatic(324));
        f.TxNum()->setFocus();
        return;
    }
    // The question appears only when later rotations exist; any answer but Yes leaves the grid as
    // it was.
    if (teRotacionsPosteriors(model)
        && common::Dialogs::message(&f, QMessageBox::Question, missatgeAutomatic(321), missatgeAutomatic(326), QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
               != QMessageBox::Yes) {
        f.TxNum()->setFocus();
        return;
    }

    // Running the completion settles the pending request, so closing the organiser does not offer
    // it again.
    f.AutomaticPendent = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f.Panel3D2()->hide();
    f.TxNum()->setEnabled(false);
    // While this is set, the organiser's adding gives no message for a competitor without
    // apparatus.
    f.ModeAutomatic = true;
    f.PnCent()->setValue(0);
    f.PnCent()->show();

    OpcionsAutomatic o;
    o.organitzador.fitxerGeneral = common::Paths::programFile(QStringLiteral("General.mdb"));
    o.organitzador.combinacio = f.combinacio();
    o.progres = [&f](int p) { f.PnCent()->setValue(p); };
    // Only an unknown bib is reported. The hourglass is lifted for the message and put back
    // because the run goes on afterwards.
    o.afegit = [&f](const QString &bib, const Afegiment &a) {
        if (a.resultat == ResultatAfegir::NoExisteix) {
            QApplication::restoreOverrideCursor();
            common::Dialogs::message(&f, QMessageBox::Critical, missatgeAutomatic(321),
                                     missatgeAutomatic(242) + QLatin1Char(' ') + bib + QLatin1Char(' ') + missatgeAutomatic(243));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    };
    try {
        passage_order::AutomaticOriginal(f.db(), model, o);
    } catch (const store::StoreError &e) {
        // The cursor is restored for the message and set again so that the single restore at the
        // end still balances. The controls are then given back as after a normal run.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(&f, QMessageBox::Critical, missatgeAutomatic(321),
                                 QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    model.setFilaActual(0);
    f.TxNum()->clear();
    f.PnCent()->hide();
    f.TxNum()->setEnabled(true);
    f.Panel3D2()->show();
    f.ModeAutomatic = false;
    QApplication::restoreOverrideCursor();
    // Saving goes through toolbar button 1, which writes only if ControlGravar is 1.
    if (common::Dialogs::message(&f, QMessageBox::Question, missatgeAutomatic(321), missatgeAutomatic(320), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes)
        f.StFormat_ButtonClick(1);
    f.TxNum()->setFocus();
}

void finestraEspera(const QString &text)
{
    // WA_DeleteOnClose can destroy the window from outside this function; the QPointer then
    // becomes null and the next text builds a new one.
    static QPointer<QWidget> finestra;
    if (text.isEmpty()) {
        delete finestra.data();
        return;
    }
    if (!finestra) {
        finestra = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        finestra->setObjectName(QStringLiteral("Buscar"));
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(finestra);
        auto *label = new QLabel(finestra);
        label->setObjectName(QStringLiteral("Label1"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        finestra->setMinimumHeight(common::units::twipsToPixels(700));
    }
    auto *label = finestra->findChild<QLabel *>(QStringLiteral("Label1"));
    label->setText(text);
    finestra->adjustSize();
    // The 60 extra pixels leave a margin around a long text.
    finestra->resize(qMax(finestra->width(), label->sizeHint().width() + 60), finestra->height());
    // Centred on the screen.
    if (QScreen *screen = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        finestra->move(area.center() - finestra->rect().center());
    }
    finestra->show();
    // Paints at once, since the caller may stay busy without returning to the event loop.
    finestra->repaint();
}

}  // namespace passage_order::ui
