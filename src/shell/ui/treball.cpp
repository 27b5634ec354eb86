/*
 * Shows a small notice and the wait cursor while blocking work runs. The constructor puts both up
 * and paints the notice at once, pas() paints it again between steps, and the destructor takes
 * both down.
 */
#include "shell/ui/treball.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace shell {

std::function<void(QWidget *)> &Treball::hook()
{
    static std::function<void(QWidget *)> h;
    return h;
}

Treball::Treball(QWidget *pare, const QString &text)
{
    // Qt keeps override cursors on a stack, so this call needs exactly one
    // restoreOverrideCursor(), made in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a frame of its own the window would melt into the main window's background.
    auto *marc = new QFrame(pare, Qt::Tool | Qt::FramelessWindowHint);
    marc->setFrameStyle(QFrame::Panel | QFrame::Raised);
    marc->setLineWidth(2);
    marc->setAutoFillBackground(true);
    m_finestra.reset(marc);
    m_finestra->setObjectName(QStringLiteral("Treball"));
    auto *layout = new QVBoxLayout(m_finestra.get());
    layout->setContentsMargins(24, 16, 24, 16);
    auto *etiqueta = new QLabel(text, m_finestra.get());
    // A path is shown as written, whatever it holds.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setWordWrap(false);
    layout->addWidget(etiqueta);
    m_finestra->adjustSize();
    // The notice is centred on the top-level window that holds pare, or on the primary screen
    // while pare is null or hidden. With no screen either, the rectangle is invalid and the window
    // is not moved.
    const QWidget *sobre = pare && pare->isVisible() ? pare->window() : nullptr;
    const QRect area = sobre ? sobre->geometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid())
        m_finestra->move(area.center() - m_finestra->rect().center());
    m_finestra->show();
    pas();
}

Treball::~Treball()
{
    m_finestra.reset();
    QApplication::restoreOverrideCursor();
}

void Treball::pas()
{
    // repaint() paints immediately; update() would wait for an event loop that does not run during
    // the work.
    m_finestra->repaint();
    if (hook())
        hook()(m_finestra.get());
}

}  // namespace shell
