/*
 * Keeps an action or widget disabled while its test says no, by asking the test at binding and
 * again whenever something enables it. Actions are followed through their signal, widgets through
 * an event filter. A test that turns true enables nothing by itself; the next enabling simply
 * stands.
 */
#include "common/ui/disponibilitat.h"

#include <QAction>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace common {

namespace {

// Watches a widget's enabling and undoes it while the command is not available.
class GuardaWidget : public QObject {
public:
    GuardaWidget(QWidget *widget, std::function<bool()> disponible)
        : QObject(widget)
        , m_disponible(std::move(disponible))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto *w = static_cast<QWidget *>(watched);
            // Disabling sends a second EnabledChange through this filter; isEnabled() is false by
            // then, so it stops there.
            if (w->isEnabled() && !m_disponible())
                w->setEnabled(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_disponible;
};

}  // namespace

void lligarDisponibilitat(QAction *action, std::function<bool()> disponible)
{
    if (!action || !disponible)
        return;
    // The action is also the connection's context, so the lambda goes when the action does.
    QObject::connect(action, &QAction::enabledChanged, action, [action, disponible](bool enabled) {
        if (enabled && !disponible())
            action->setEnabled(false);
    });
    if (!disponible())
        action->setEnabled(false);
}

void lligarDisponibilitat(QWidget *widget, std::function<bool()> disponible)
{
    if (!widget || !disponible)
        return;
    // Asked before the move below, which may leave the function empty.
    const bool ara = disponible();
    new GuardaWidget(widget, std::move(disponible));
    if (!ara)
        widget->setEnabled(false);
}

}  // namespace common
