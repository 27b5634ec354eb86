#include "common/ui/amplades.h"

#include <QAbstractItemView>
#include <QStyle>

namespace common {

int ampladaCella(const QAbstractItemView *grid, const QString &text)
{
    // The item delegate leaves the focus frame's margin and one pixel on each side of the text.
    const int marge = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->fontMetrics().horizontalAdvance(text) + 2 * marge + 4;
}

}  // namespace common
