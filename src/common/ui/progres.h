#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace common {

// The progress of a long job started from a window: a dialog with the rows done of all the rows
// and a Cancel button, shown only once the job has run for about a second. Each report lets the
// program handle its events, so the windows repaint and Cancel answers; the job asks after each
// row whether to go on.
class ProgresCancellable {
public:
    ProgresCancellable(QWidget *parent, const QString &titol, const QString &text);
    ~ProgresCancellable();
    ProgresCancellable(const ProgresCancellable &) = delete;
    ProgresCancellable &operator=(const ProgresCancellable &) = delete;

    // Rows done of all the rows; false once the user has pressed Cancel.
    bool avancar(int fetes, int total);
    bool cancellat() const { return m_cancellat; }
    // The dialog, once it is shown (nullptr before).
    QProgressDialog *dialeg() const { return m_dialeg.get(); }

    // How long a job runs before its dialog appears, and how often the dialog then takes the value and
    // the program its events (tests set both to 0, so that every step is seen).
    static int demoraMs;
    static int intervalMs;

private:
    QWidget *m_parent;
    QString m_titol, m_text;
    QElapsedTimer m_rellotge;
    QElapsedTimer m_darrer;  // the last update of the dialog
    std::unique_ptr<QProgressDialog> m_dialeg;
    bool m_cancellat = false;
    bool m_cursor = false;
};

}  // namespace common
