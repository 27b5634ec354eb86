// ConectBD, the computers that have the competition file open.
#pragma once

#include <QDialog>

class QLabel;
class QToolBar;
class QTreeWidget;

namespace network::ui {

// The connected-users window: the computers that have the open competition file, one line each
// with its login and whether it is still connected. "act" reads the roster again, "sor" closes. A
// roster that could not be read is started afresh, and the window says so.
class ConectBD : public QDialog {
    Q_OBJECT
public:
    // titolBoto: the caption of the network toolbar's "Us" button; the window's caption starts with it.
    ConectBD(const QString &titolBoto, const QString &competicio, int margeSegons, QWidget *parent = nullptr);

    QToolBar *Toolbar1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QLabel *StatusBar1 = nullptr;
    QLabel *LbAvis = nullptr;  // says when the roster could not be read and was reset

    void ActualitzarUsuaris();
    // Shows that the roster was started afresh.
    void marcarReiniciat();

private:
    QString m_competicio;
    int m_marge = 15;
};

}  // namespace network::ui
