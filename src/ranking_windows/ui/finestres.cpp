/*
 * Opens, finds, refreshes and closes the ranking windows and their options window, each inside a
 * QMdiSubWindow frame. Opening a ranking window records its number, frame and widget in m_obertes,
 * and the lookups by number skip entries in which either pointer is null. Asking for a window that
 * is already open raises it instead of building another. The shell owns the Finestres object while
 * a plain pointer is kept here, so finestres() returns null until installRankingWindows has run.
 */
#include "ranking_windows/ui/finestres.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "common/state.h"
#include "ranking_windows/ui/form3.h"
#include "ranking_windows/ui/form16.h"
#include "ranking_windows/ui/form4.h"
#include "ranking_windows/ui/opcionsclassificacio.h"
#include "common/settings.h"
#include "common/ui/espera.h"
#include "common/units.h"
#include "shell/ui/hooks.h"

namespace st = common::state;

namespace ranking_windows::ui {

namespace {
Finestres *g_finestres = nullptr;

// The hook is tested before the call because calling an empty std::function throws.
QMdiArea *areaPrincipal()
{
    return hooks().areaPrincipal ? hooks().areaPrincipal() : nullptr;
}
}  // namespace

Finestres *finestres()
{
    return g_finestres;
}

void Finestres::netejar()
{
    // Runs backwards so that removeAt shifts only entries already examined.
    for (int i = int(m_obertes.size()) - 1; i >= 0; --i)
        if (!m_obertes.at(i).sub || !m_obertes.at(i).w)
            m_obertes.removeAt(i);
}

FinestraRanquing *Finestres::finestraOberta(int finestra) const
{
    for (const Oberta &o : m_obertes)
        if (o.finestra == finestra && o.sub && o.w)
            return o.w;
    return nullptr;
}

bool Finestres::isOpen(int finestra) const
{
    return finestraOberta(finestra) != nullptr;
}

QList<int> Finestres::openWindows() const
{
    // The numbers come in the order of opening, since open appends its entries.
    QList<int> l;
    for (const Oberta &o : m_obertes)
        if (o.sub && o.w)
            l << o.finestra;
    return l;
}

void Finestres::open(int finestra)
{
    netejar();
    if (FinestraRanquing *w = finestraOberta(finestra)) {
        // The parent is the frame, because a subwindow takes its widget as a child. A top-level
        // frame has no MDI area and is only shown.
        w->parentWidget()->show();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    common::CursorEspera espera;
    FinestraRanquing *w = nullptr;
    // A number that matches no window returns before any frame or entry exists.
    if (shell::esFinestraAparell(finestra))
        w = new Form3(finestra);
    else if (finestra == shell::RanquingIndividual)
        w = new Form4;
    else if (finestra == shell::RanquingEquips)
        w = new Form16;
    else
        return;
    QMdiArea *area = areaPrincipal();
    QMdiSubWindow *sub = nullptr;
    if (area) {
        sub = area->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    } else {
        // Without a main window (tests of one window): a caption-less top-level window.
        sub = new QMdiSubWindow;
        sub->setWidget(w);
        sub->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    // Closing the frame deletes it together with the window, its child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(w->objectName() + QStringLiteral("_marc"));
    // expandedTo takes the larger value in each dimension, so 10400 by 5200 twips (about 7.2 by
    // 3.6 inches) is a minimum.
    sub->resize(w->sizeHint().expandedTo(QSize(common::units::twipsToPixels(10400), common::units::twipsToPixels(5200))));
    // Recorded before Presentar, so a lookup by number already finds the window while it prepares.
    m_obertes.append({finestra, sub, w});
    // The individual window takes its position before it prepares; an apparatus window after.
    if (!shell::esFinestraAparell(finestra))
        w->llegirPosicio();
    w->Presentar();
    if (auto *equips = qobject_cast<Form16 *>(w))
        equips->comprovarOrdrePunts();
    if (shell::esFinestraAparell(finestra))
        w->llegirPosicio();
    // Prepared, the window opens at the size its texts and columns need, within the main window.
    QSize mida = w->sizeHint().expandedTo(QSize(common::units::twipsToPixels(10400), common::units::twipsToPixels(5200)));
    const QSize lloc = area ? area->viewport()->size() : (w->screen() ? w->screen()->availableSize() : mida);
    // boundedTo takes the smaller value in each dimension: 900x500 wanted in an 800x600 area gives
    // 800x500.
    sub->resize(mida.boundedTo(lloc));
    sub->show();
    if (area)
        area->setActiveSubWindow(sub);
}

void Finestres::close(int finestra)
{
    if (FinestraRanquing *w = finestraOberta(finestra))
        w->parentWidget()->close();
    netejar();
}

void Finestres::refresh(int finestra, bool ambImatges)
{
    FinestraRanquing *w = finestraOberta(finestra);
    if (!w)
        return;
    // Presentar runs again on a window already prepared, so its setup must bear repeating.
    w->Presentar();
    if (ambImatges)
        w->BuscarImatgeImApa();
}

bool Finestres::optionsOpen() const
{
    return m_opcions != nullptr;
}

void Finestres::showOptions()
{
    if (m_opcions) {
        QWidget *marc = m_opcions->parentWidget() ? m_opcions->parentWidget() : m_opcions.data();
        marc->show();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(marc); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        m_opcions->setFocus();
        return;
    }
    auto *w = new OpcionsClassificacio(Dialeg::Principal);
    m_opcions = w;
    QMdiArea *area = areaPrincipal();
    QMdiSubWindow *sub = nullptr;
    if (area) {
        sub = area->addSubWindow(w);
    } else {
        sub = new QMdiSubWindow;
        sub->setWidget(w);
    }
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QStringLiteral("Form10_marc"));
    sub->setWindowTitle(w->windowTitle());
    sub->adjustSize();
    // The position the window had when it was last closed.
    const QString top = common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsTop"));
    const QString left = common::Settings::read(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsLeft"));
    // Each coordinate changes only if its key is not blank; otherwise the frame keeps the one it
    // has.
    QPoint p = sub->pos();
    if (!top.trimmed().isEmpty())
        p.setY(common::units::twipsToPixels(top.trimmed().toDouble()));
    if (!left.trimmed().isEmpty())
        p.setX(common::units::twipsToPixels(left.trimmed().toDouble()));
    sub->move(p);
    // With the frame as context object, the connection ends when the frame is destroyed, so the
    // lambda cannot run on a deleted frame.
    QObject::connect(w, &OpcionsClassificacio::tancar, sub, [sub] { sub->close(); });
    sub->show();
    if (area)
        area->setActiveSubWindow(sub);
}

void Finestres::closeOptions()
{
    if (m_opcions) {
        QWidget *marc = m_opcions->parentWidget() ? m_opcions->parentWidget() : m_opcions.data();
        marc->close();
    }
}

int Finestres::modificacioNoEquip() const
{
    // A result of 0 also covers the case of no options window.
    return m_opcions ? m_opcions->ModificacioNoEquip : 0;
}

void Finestres::loadOpcions()
{
    if (m_opcions)
        m_opcions->LoadOpcions();
}

void installRankingWindows()
{
    auto f = std::make_unique<Finestres>();
    // Taken before the move, after which f no longer gives access to the object. It is valid only
    // while the shell keeps that object.
    g_finestres = f.get();
    shell::setRankingWindows(std::move(f));
}

}  // namespace ranking_windows::ui
