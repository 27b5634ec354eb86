/*
 * Reports a job's progress and lets the user stop it: the clock starts with the object, and the
 * first avancar() call after demoraMs builds the dialog. Later calls update it, throttled by
 * intervalMs, handle events and read the Cancel state. A job that ends sooner shows no dialog. The
 * destructor takes back the arrow cursor.
 */
#include "common/ui/progres.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

#include "common/ui/current.h"

namespace common {

int ProgresCancellable::demoraMs = 1000;
int ProgresCancellable::intervalMs = 50;

ProgresCancellable::ProgresCancellable(QWidget *parent, const QString &titol, const QString &text)
    : m_parent(parent), m_titol(titol), m_text(text)
{
    m_rellotge.start();
}

ProgresCancellable::~ProgresCancellable()
{
    // Override cursors stack: one pop for the one push in avancar().
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

bool ProgresCancellable::avancar(int fetes, int total)
{
    if (m_cancellat)
        return false;
    if (!m_dialeg) {
        if (m_rellotge.elapsed() < demoraMs)
            return true;
        // A range of 0 to 0 would make the bar a busy indicator, so a total of 0 counts as 1.
        m_dialeg = std::make_unique<QProgressDialog>(m_text, Missatge(71), 0, qMax(1, total), m_parent);
        m_dialeg->setObjectName(QStringLiteral("ProgresCancellable"));
        m_dialeg->setWindowTitle(m_titol);
        m_dialeg->setWindowModality(Qt::WindowModal);
        m_dialeg->setMinimumDuration(0);
        // Left on, these two would reset and hide the dialog at the maximum, while the job may
        // still report.
        m_dialeg->setAutoClose(false);
        m_dialeg->setAutoReset(false);
        auto *barra = new QProgressBar(m_dialeg.get());
        barra->setFormat(QStringLiteral("%v / %m"));
        barra->setTextVisible(true);
        m_dialeg->setBar(barra);
        m_dialeg->setMinimumWidth(qMax(360, m_dialeg->fontMetrics().horizontalAdvance(m_text) + 80));
        // The pointer is an arrow over the dialog, whatever the job set.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_cursor = true;
        m_dialeg->show();
    }
    // The program handles its events when the value changes: some twenty times a second is enough,
    // however often the job reports.
    if (!m_darrer.isValid() || m_darrer.elapsed() >= intervalMs || fetes >= total) {
        m_darrer.start();
        m_dialeg->setMaximum(qMax(1, total));
        m_dialeg->setValue(qBound(0, fetes, qMax(1, total)));
        QCoreApplication::processEvents();
    }
    m_cancellat = m_dialeg->wasCanceled();
    return !m_cancellat;
}

}  // namespace common
