/*
 * Shows a small modal box that counts seconds on a progress bar and closes itself, or a plain
 * notice when the total is 0. The constructor builds both forms and starts the one-second timer
 * for a countdown. Each tick then advances the bar until the total is passed, and OK ends the wait
 * early with the same accepted result.
 */
#include "network/ui/buscar.h"

#include <QMainWindow>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "competition_window/desk.h"
#include "competition_window/timercontrol.h"
#include "competition_window/ui/procediments.h"
#include "scoring/variablesform2.h"
#include "network/ui/xarxa.h"

namespace network::ui {

Buscar::Buscar(int segons, QWidget *parent) : QDialog(parent), m_total(segons)
{
    setObjectName(QStringLiteral("Buscar"));
    // CustomizeWindowHint with the title hint alone leaves a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setPointSize(12);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    lay->addWidget(Label1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    lay->addWidget(ProgressBar1);
    OK = new QToolButton(this);
    OK->setObjectName(QStringLiteral("OK"));
    auto *botons = new QHBoxLayout;
    botons->addStretch();
    botons->addWidget(OK);
    lay->addLayout(botons);
    OK->setText(common::state::Idioma == 3 ? QStringLiteral("Ok    ") : common::Missatge(70).mid(1) + QStringLiteral("   "));
    connect(OK, &QToolButton::clicked, this, &QDialog::accept);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Buscar::Timer1_Timer);
    // The notice form starts no timer and has no button, so its caller must close it; this test
    // also keeps the divisions by m_total away from zero.
    if (m_total > 0) {
        Label1->setText(common::Missatge(526) + QLatin1Char(' ') + common::Missatge(143).toLower() + QStringLiteral(" ..."));
        ProgressBar1->setValue(100 / m_total);
        ProgressBar1->show();
        Timer1->start();
    } else {
        OK->hide();
    }
    adjustSize();
    // Needs the size adjustSize has just set. A third of the free height goes above the box: 1080
    // available and 120 tall puts it 320 down.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 3);
    }
}

void Buscar::Timer1_Timer()
{
    // The count starts at 1, so a total of 5 shows 20% at once, reaches 100% on the fourth tick
    // and closes on the fifth.
    ++m_transcorreguts;
    if (m_transcorreguts > m_total) {
        Timer1->stop();
        accept();
        return;
    }
    ProgressBar1->setValue(m_transcorreguts * 100 / m_total);
}

void mostrarCompteEnrere(competition_window::FinestraXarxa &f)
{
    // At least 1, since 0 would open the notice form: 400 ms rounds to 0 and becomes 1, 2500 ms
    // gives 3.
    const int segons = std::max(1, int(std::lround(f.tmMobil().Interval() / 1000.0)));
    Buscar b(segons, f.finestra());
    b.exec();
}

}  // namespace network::ui
