/*
 * Draws the status panels: one paints a caption over an optional progress fill and repaints after
 * each change of its values, the other is a plain sunken label.
 */
#include "competition_window/ui/panels.h"

#include <QPainter>

namespace competition_window {

PanelProgres::PanelProgres(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PanelProgres::setText(const QString &text)
{
    m_text = text;
    update();
}

void PanelProgres::setFillOn(bool on)
{
    m_fill = on;
    update();
}

void PanelProgres::setPercent(int percent)
{
    // Clamping keeps the fill inside the frame whatever the caller passes.
    m_percent = std::clamp(percent, 0, 100);
    update();
}

void PanelProgres::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect().adjusted(1, 1, -1, -1);
    if (m_fill && m_percent > 0) {
        QRect fill = inner;
        // Multiplies before dividing, as whole-number division first would give 0 below 100: 200
        // pixels at 37 % give 74. The caption is drawn afterwards so that it stays on top.
        fill.setWidth(inner.width() * m_percent / 100);
        p.fillRect(fill, palette().color(QPalette::Highlight));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(inner.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

PanelEstat::PanelEstat(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(4);
}

}  // namespace competition_window
