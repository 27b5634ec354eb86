/*
 * Sets a minimum width from the text without its '&' marks, the style's margin on both sides, the
 * icon if present, and 4 spare pixels.
 */
#include "import_export/ui/botons.h"

#include <QPushButton>
#include <QStyle>

namespace import_export::ui {

void ampladaBotons(std::initializer_list<QPushButton *> botons)
{
    for (QPushButton *b : botons) {
        QString t = b->text();
        t.remove(u'&');
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(t) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                           (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 4);
    }
}

}  // namespace import_export::ui
