#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace competition_window {

// A window timer with the two properties the window sets separately: Enabled and Interval (in
// milliseconds). It fires only while it is enabled and its interval is above 0.
class TimerControl : public QObject {
    Q_OBJECT
public:
    explicit TimerControl(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (onTimer)
                onTimer();
        });
    }

    bool Enabled() const { return m_enabled; }
    int Interval() const { return m_interval; }
    void setEnabled(bool enabled)
    {
        m_enabled = enabled;
        update();
    }
    void setInterval(int ms)
    {
        m_interval = ms > 0 ? ms : 0;
        update();
    }
    // True while the timer would fire.
    bool actiu() const { return m_timer.isActive(); }

    std::function<void()> onTimer;

private:
    void update()
    {
        if (m_enabled && m_interval > 0) {
            if (!m_timer.isActive() || m_timer.interval() != m_interval)
                m_timer.start(m_interval);
        } else {
            m_timer.stop();
        }
    }

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 0;
};

}  // namespace competition_window
