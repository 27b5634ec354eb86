// Buscar, countdown to the next gymnast, or a wait notice.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;

namespace network::ui {

// The small box "Buscar": a countdown to the next gymnast on an apparatus terminal (with its bar
// and OK button) or, without a countdown, a wait notice whose text and closing belong to its caller.
class Buscar : public QDialog {
    Q_OBJECT
public:
    // segons > 0: a countdown of that many seconds; 0: a wait notice.
    explicit Buscar(int segons, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QToolButton *OK = nullptr;
    QTimer *Timer1 = nullptr;

    int transcorreguts() const { return m_transcorreguts; }
    int total() const { return m_total; }
    // One tick of the countdown (each second).
    void Timer1_Timer();

private:
    int m_transcorreguts = 1;
    int m_total = 0;
};

}  // namespace network::ui
