/*
 * Measures each push button's caption in its own font and raises its minimum width to fit.
 */
#include "queries/ui/botons.h"

#include <QPushButton>
#include <QStyle>

namespace queries {

void ampladaBotons(QWidget *finestra)
{
    // The search includes nested children; buttons created later need another call.
    for (QPushButton *b : finestra->findChildren<QPushButton *>()) {
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        const int needed = b->fontMetrics().horizontalAdvance(t) +
                           2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 8;
        // A larger minimum already set is kept.
        b->setMinimumWidth(std::max(b->minimumWidth(), needed));
    }
}

}  // namespace queries
