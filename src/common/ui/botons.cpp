/*
 * Raises each button's minimum width to fit its label and icon, never lowering it, so call it
 * after texts and icons are set.
 */
#include "common/ui/botons.h"

#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace common {

namespace {

void ampladaBoto(QPushButton *b)
{
    QString t = b->text();
    // Mnemonic ampersands are not drawn, so they must not count.
    t.remove(u'&');
    const int needed = b->fontMetrics().horizontalAdvance(t) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                       + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 8;
    b->setMinimumWidth(std::max(b->minimumWidth(), needed));
}

}  // namespace

void ampladaBotons(std::initializer_list<QPushButton *> botons)
{
    for (QPushButton *b : botons)
        ampladaBoto(b);
}

void ampladaBotons(QWidget *finestra)
{
    // The search is recursive, reaching buttons in nested panels.
    for (QPushButton *b : finestra->findChildren<QPushButton *>())
        ampladaBoto(b);
}

}  // namespace common
