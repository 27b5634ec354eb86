// The competition window's side of the public display: bringing it up for a bib, closing it, and
// what the other windows read of it and do to it while it is loaded.
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "common/state.h"
#include "common/ui/current.h"
#include "display/monitor.h"
#include "display/ui/panel.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;

// Takes one of three ways. A panel already visible on a second monitor receives the new request
// and is activated; one not yet visible is placed on its screen and shown; with a single screen
// the panel is modal and the call returns only when it has been destroyed.
void VISUALITZARPANEL(const Enviament &e)
{
    Panel *p = Panel::instance();
    // With a second monitor and bib 0 no panel is created just to synchronise the ranking kind.
    if (e.sincronitzarConjunt && !p && (!e.monitorExtes || e.num != 0))
        p = new Panel;
    if (e.sincronitzarConjunt && p) {
        // The rankings follow the participant sent: individuals or groups.
        try {
            store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
            // If the query fails, the flag keeps its earlier value and the panel still comes up.
            p->EsLlistatConjuntPanel =
                db.scalar(QStringLiteral("Select Conjunt from gim where Dorsal = ?"), {e.num}).toInt() != 0;
        } catch (const store::StoreError &) {
        }
    }
    if (e.monitorExtes) {
        if (p && p->isVisible()) {
            // Bib 0 names nobody, so the participant on screen stays.
            if (e.num == 0)
                return;
            p->TxNum = QString::number(e.num);
            p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
            p->raise();
            p->activateWindow();
            // Activating a window that is already active changes nothing, so Form_Activate is
            // queued by hand for the new request to be taken up.
            if (QApplication::activeWindow() == p)
                QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
            return;
        }
        if (!p)
            p = new Panel;
        if (e.num != 0) {
            p->TxNum = QString::number(e.num);
            p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
        } else {
            p->Tag.clear();
        }
        QList<QRect> rects;
        const QList<QScreen *> pantalles = QGuiApplication::screens();
        for (QScreen *s : pantalles)
            rects << s->geometry();
        // rects follows the order of pantalles, so one index serves both lists. A negative result
        // from pantallaSegona() falls back on the primary screen.
        const int primaria = int(pantalles.indexOf(QGuiApplication::primaryScreen()));
        const int i = pantallaSegona(rects, primaria, e.finestraCompeticio);
        QScreen *s = i >= 0 ? pantalles[i] : QGuiApplication::primaryScreen();
        p->setGeometry(s->geometry());
        p->show();
        // The native window is sure to exist only after show(). The geometry is set again below
        // because the change of screen may move the window.
        if (p->windowHandle())
            p->windowHandle()->setScreen(s);
        p->setGeometry(s->geometry());
        p->raise();
        p->activateWindow();
        return;
    }
    // A single screen: the display covers the primary screen, modal, until two Esc close it.
    if (!p)
        p = new Panel;
    p->TxNum = QString::number(e.num);
    p->BtNumTag = e.aparell ? QString::number(e.aparell) : QString();
    QScreen *s = QGuiApplication::primaryScreen();
    p->setWindowModality(Qt::ApplicationModal);
    p->setGeometry(s ? s->geometry() : QRect(0, 0, 1280, 720));
    // Showing and activating can run code that destroys the panel. Its destroyed signal would then
    // come before the loop starts, and the loop would never end; the guarded pointer detects this.
    QPointer<Panel> viu(p);
    QEventLoop bucle;
    // The loop waits for destruction, not for closing, so the panel has to be deleted when it
    // closes for this function to return.
    QObject::connect(p, &QObject::destroyed, &bucle, &QEventLoop::quit);
    p->show();
    p->raise();
    p->activateWindow();
    if (viu)
        bucle.exec();
}

void tancarPanel()
{
    if (Panel *p = Panel::instance())
        p->close();
}

bool panelEsLlistatConjunt()
{
    Panel *p = Panel::instance();
    return p && p->EsLlistatConjuntPanel;
}

void setPanelEsLlistatConjunt(bool conjunt)
{
    if (Panel *p = Panel::instance())
        p->EsLlistatConjuntPanel = conjunt;
}

// The key is stored in upper case before BUSCARRECURS() runs. True means that there was a panel,
// not that a resource was found.
bool mostrarRecursPanel(QChar tecla)
{
    Panel *p = Panel::instance();
    if (!p)
        return false;
    p->TeclaRecurs = tecla.toUpper();
    p->BUSCARRECURS();
    return true;
}

// Without a panel the answer is also Capa::Notes, so it does not tell whether one is loaded.
Capa panelCapa()
{
    Panel *p = Panel::instance();
    return p ? p->capa() : Capa::Notes;
}

void panelPosarTag(const QString &paraula)
{
    if (Panel *p = Panel::instance())
        p->Tag = paraula;
}

bool panelVistaEquips()
{
    Panel *p = Panel::instance();
    return p && p->vistaRanquing() == 2;
}

void panelAplicarDisseny(Capa capa)
{
    if (Panel *p = Panel::instance())
        p->aplicarDissenyEditor(capa);
}

void panelMiniatura()
{
    QPointer<Panel> p = Panel::instance();
    if (!p)
        return;
    // Pending events run first so that due repaints get into the picture. One of them may destroy
    // the panel, hence the guarded pointer and the second test.
    QCoreApplication::processEvents();
    if (p && hooksPanel().miniatura)
        hooksPanel().miniatura(p->grab());
}

void panelFocus()
{
    if (Panel *p = Panel::instance()) {
        p->raise();
        p->activateWindow();
        if (QApplication::activeWindow() == p)
            QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
    }
}

void panelVincOpcions()
{
    if (Panel *p = Panel::instance()) {
        // Set before the activation, so that code run by it already finds the word.
        p->Tag = QStringLiteral("VincOpcions");
        p->raise();
        p->activateWindow();
        if (QApplication::activeWindow() == p)
            QMetaObject::invokeMethod(p, &Panel::Form_Activate, Qt::QueuedConnection);
    }
}
}  // namespace display::ui
