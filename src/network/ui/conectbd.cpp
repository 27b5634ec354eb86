/*
 * Lists the computers recorded in a competition's roster, in a modal window with refresh and close
 * actions. The constructor builds the widgets and fills the list through ActualitzarUsuaris, which
 * the refresh action runs again. Both the read and the roster's state can bring up the notice
 * LbAvis, and so can mostrarUsuaris before it starts the window.
 */
#include "network/ui/conectbd.h"

#include <QMainWindow>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "competition_window/profile.h"
#include "competition_window/desk.h"
#include "competition_window/timercontrol.h"
#include "competition_window/ui/procediments.h"
#include "scoring/variablesform2.h"
#include "network/ui/xarxa.h"
#include "network/usuaris.h"

namespace network::ui {

ConectBD::ConectBD(const QString &titolBoto, const QString &competicio, int margeSegons, QWidget *parent)
    : QDialog(parent), m_competicio(competicio), m_marge(margeSegons)
{
    setObjectName(QStringLiteral("ConectBD"));
    // Override cursors stack, so this one needs the matching restore at the end of the
    // constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    QAction *act = Toolbar1->addAction(common::pictureIcon(QStringLiteral("next")), QString());
    act->setObjectName(QStringLiteral("act"));
    act->setToolTip(common::Missatge(481));
    QAction *sor = Toolbar1->addAction(common::pictureIcon(QStringLiteral("exit")), QString());
    sor->setObjectName(QStringLiteral("sor"));
    // The message is also a menu caption; its mnemonic mark would show as a plain character in a
    // tooltip.
    sor->setToolTip(common::Missatge(198).remove(QLatin1Char('&')));
    connect(act, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        ActualitzarUsuaris();
        QApplication::restoreOverrideCursor();
    });
    connect(sor, &QAction::triggered, this, &QDialog::close);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("COMPUTER_NAME"), QStringLiteral("LOGIN_NAME"), QStringLiteral("CONNECTED")});
    ListView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StatusBar1 = new QLabel(competicio, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Starts with the text for a roster begun afresh, which marcarReiniciat relies on, as it only
    // shows the label.
    LbAvis = new QLabel(common::Missatge(1111), this);
    LbAvis->setObjectName(QStringLiteral("LbAvis"));
    LbAvis->setWordWrap(true);
    LbAvis->setStyleSheet(QStringLiteral("color: #b00000; padding: 4px;"));
    LbAvis->hide();
    lay->addWidget(Toolbar1);
    lay->addWidget(LbAvis);
    lay->addWidget(ListView1, 1);
    lay->addWidget(StatusBar1);
    // Must follow the creation of ListView1 and LbAvis, which it uses without checking.
    ActualitzarUsuaris();
    setWindowTitle(titolBoto.trimmed() + QStringLiteral(" : ") + common::state::TitolCompeticio);
    resize(560, 300);
    QApplication::restoreOverrideCursor();
}

// Rebuilds the list from a new read; clear deletes the old items. The notice is shown when needed
// but not hidden here, so once up it stays through later refreshes.
void ConectBD::ActualitzarUsuaris()
{
    ListView1->clear();
    const QIcon icona = common::pictureIcon(QStringLiteral("users"));
    bool reiniciat = false;
    const QVector<UsuariConnectat> usuaris = llegirUsuaris(m_competicio, m_marge, &reiniciat);
    if (reiniciat)
        marcarReiniciat();
    // A file at the roster's name this program cannot use stays as it is, and the window says so.
    const EstatRoster estat = estatRoster(m_competicio);
    // Judged after the read, so that this text replaces the one about a fresh start when both
    // apply.
    if (estat == EstatRoster::Alie || estat == EstatRoster::Forma) {
        LbAvis->setText(textRosterInservible(m_competicio));
        LbAvis->show();
    }
    for (const UsuariConnectat &u : usuaris) {
        // Giving the tree as parent both adds the line and hands over its ownership.
        auto *item = new QTreeWidgetItem(ListView1, {u.ordinador, u.login, u.connectat ? QStringLiteral("True") : QStringLiteral("False")});
        item->setIcon(0, icona);
    }
}

void ConectBD::marcarReiniciat()
{
    LbAvis->show();
}

void mostrarUsuaris(competition_window::FinestraXarxa &f)
{
    // May be null, in which case the window's caption starts with the separator.
    const QAction *us = f.botoXarxa(QStringLiteral("Us"));
    // A computer counts as connected while it was seen within three polling intervals.
    const int marge = 3 * std::max(1, competition_window::profile::intervalXarxaMs() / 1000) + 2;
    // The margin uses whole seconds: an interval of 5000 ms gives 3 * 5 + 2 = 17, and one under a
    // second counts as 1 and gives 5.
    ConectBD w(us ? us->text() : QString(), common::state::NomBaseDades, marge, f.finestra());
    // Asked in addition to the constructor's read, so a restart reported here shows the notice
    // even if that read reported none. It has to come before exec, which blocks until the window
    // closes.
    if (rosterReiniciat(true))
        w.marcarReiniciat();
    w.exec();
}

}  // namespace network::ui
