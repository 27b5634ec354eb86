/*
 * Strips mnemonic marks from text, and from tooltips as they are set: an event filter on the
 * application sees the ToolTipChange of a widget and writes the tooltip back without them.
 */
#include "common/ui/tooltips.h"

#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

namespace common {

QString senseMnemonics(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // A pair gives one "&" and both are consumed: "&Save && Close" becomes "Save & Close".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

namespace {

class TooltipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_posant && event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const QString tip = w->toolTip();
            // In rich text "&" begins character entities, which stripping would break.
            if (tip.contains(QLatin1Char('&')) && !Qt::mightBeRichText(tip)) {
                // Setting it sends the event again: that one is the stripped text's own.
                m_posant = true;
                w->setToolTip(senseMnemonics(tip));
                m_posant = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // True while the filter sets a tooltip itself; a second pass would take the "&" out of "A &
    // B", made from "A && B".
    bool m_posant = false;
};

}  // namespace

void installTooltipFilter()
{
    static TooltipFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new TooltipFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace common
