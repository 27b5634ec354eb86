#include "common/ui/situar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace common {

void situarFinestra(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = w->frameGeometry().size().expandedTo(w->size());
    const int width = qMin(size.width(), area.width());
    const int height = qMin(size.height(), area.height());
    w->move(area.left() + (area.width() - width) / 2, area.top() + qMax(0, (area.height() - height) / 3));
}

void ajustarAbansDeMostrar(QWidget *w)
{
    // A hidden container does not lay itself out, so its place in its parent's layout keeps the size
    // it asked for before: every control asks again.
    for (QWidget *c : w->findChildren<QWidget *>())
        c->updateGeometry();
    for (QLayout *l : w->findChildren<QLayout *>())
        l->invalidate();
    if (w->layout())
        w->layout()->activate();
    w->adjustSize();
}

}  // namespace common
