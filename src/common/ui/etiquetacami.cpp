/*
 * Holds a whole path in m_cami and shows an elided copy as the label's own text, worked out again
 * when the path is set and at each resize.
 */
#include "common/ui/etiquetacami.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace common {

EtiquetaCami::EtiquetaCami(QWidget *parent)
    : QLabel(parent)
{
    // Ignored lets the layout choose the width without regard to sizeHint(), which follows the
    // text already shortened.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void EtiquetaCami::setCami(const QString &cami)
{
    m_cami = cami;
    setToolTip(cami);
    escurcar();
}

QSize EtiquetaCami::sizeHint() const
{
    // As wide as the text shown: the rest of the path is in the tooltip.
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 2 * margin() + 2 * frameWidth(), QLabel::sizeHint().height());
}

QSize EtiquetaCami::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void EtiquetaCami::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    escurcar();
}

void EtiquetaCami::escurcar()
{
    const int ample = std::max(0, contentsRect().width() - 2 * margin());
    // Elided from m_cami, not from the text shown, so that widening brings letters back.
    const QString shown = fontMetrics().elidedText(m_cami, Qt::ElideMiddle, ample);
    if (shown != text())
        setText(shown);
}

}  // namespace common
