// The competition window at any size: the arrangement rules place the parts in twips from the
// window's width and height (m_W, m_H); a resize carries every place over to the new size the way
// those rules would have placed it, without running the rules' other steps (focus, showing parts).
#include <QMenuBar>
#include <QResizeEvent>
#include <QTableView>
#include <QToolBar>

#include "common/units.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/panels.h"

namespace competition_window {

QSize Form2::midaTwips(const QSize &px) const
{
    // The rules count the window's height with its caption, menu and borders (840 twips over the
    // client area); the parts are placed in the client area under the menu.
    const int menuHeight = menuBar()->sizeHint().height();
    return QSize(common::units::pixelsToTwips(px.width()),
                 common::units::pixelsToTwips(px.height() - menuHeight) + 840);
}

void Form2::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_W <= 0 || m_H <= 0)
        return;  // not placed yet: the loading sizes the window and places the parts
    const QSize t = midaTwips(event->size());
    if (t.width() != m_W || t.height() != m_H)
        redistribuir(t.width(), t.height());
}

void Form2::redistribuir(int nouW, int nouH)
{
    const int dW = nouW - m_W;
    const int dH = nouH - m_H;
    auto moure = [this](QWidget *w, int dx, int dy, int dAmple, int dAlt) {
        if (!w || !m_twips.contains(w))
            return;
        const QRect r = m_twips.value(w);
        setTwips(w, r.x() + dx, r.y() + dy, r.width() + dAmple, r.height() + dAlt);
    };
    // Every rule gives the strips and the list the window's width less fixed margins, puts the side
    // panel at a fixed distance from the right edge, the status line at a fixed distance from the
    // bottom, and gives the list (and the side panel beside it) the height in between; the register
    // under the list keeps its height.
    for (QWidget *w : {static_cast<QWidget *>(PnBotons), static_cast<QWidget *>(PnLocal),
                       static_cast<QWidget *>(FrNotes), static_cast<QWidget *>(PnNavegar)})
        moure(w, 0, 0, dW, 0);
    moure(SgGim, 0, 0, dW, dH);
    moure(PnRot, 0, dH, dW, 0);
    moure(SgRot, 0, dH, dW, 0);
    moure(PnClas, dW, 0, 0, dH);
    if (m_P > 0)
        m_P += dH;
    for (QWidget *w : {static_cast<QWidget *>(PnTotal), static_cast<QWidget *>(PnOrdre),
                       static_cast<QWidget *>(PnNumSel)})
        moure(w, 0, dH, 0, 0);
    moure(PnSelec, 0, dH, dW, 0);
    // The results upload bar stands at a fixed distance from the right edge.
    if (TbSWResult && !TbSWResult->isHidden())
        TbSWResult->move(TbSWResult->x() + common::units::twipsToPixels(dW), TbSWResult->y());
    m_W = nouW;
    m_H = nouH;
}

}  // namespace competition_window
