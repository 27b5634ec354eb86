#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

class QAction;
class QFrame;
class QMainWindow;
class QWidget;

namespace scoring {
struct VariablesForm2;
}

namespace store {
class Database;
}

// What other windows use of the competition window: its request mailbox and the part of it the
// network work drives (the network toolbar and panel, the timers, the list and the desk).
namespace competition_window {

class Desk;
class TimerControl;

// A request another window leaves for the competition window's next activation (the window's
// Tag): the connected-users list or the web-service wait box ("Usuaris"), the public display
// ("1"), the participant form ("BTNUM"), the workstation options dialog ("VincOpcions").
enum class PeticioTag { Cap, Usuaris, Panel, BtNum, VincOpcions, Altra };
PeticioTag peticioDeText(const QString &text);
QString textDePeticio(PeticioTag peticio);

// The competition window as the network work sees it (the window implements it).
class FinestraXarxa {
public:
    virtual ~FinestraXarxa() = default;

    // The window itself (parent of the network's dialogs and panel).
    virtual QMainWindow *finestra() = 0;
    // The scoring desk and the variables it shares with the window.
    virtual Desk &desk() = 0;
    virtual scoring::VariablesForm2 &variables() = 0;
    // Leaves a request for the next activation.
    virtual void setPeticio(PeticioTag peticio) = 0;

    // The three network timers: shared-file refresh, phone polling, apparatus terminal's follow;
    // the refresh timer set from the profile; the follow timer running.
    virtual TimerControl &timer3() = 0;
    virtual TimerControl &tmMobil() = 0;
    virtual TimerControl &tmFun() = 0;
    virtual void TimerRefresh() = 0;
    virtual bool &tmFunActiu() = 0;

    // The network toolbar: a button by key ("PC", "SW", "Op", "Us", "Key", "Exp", "Imp", "Des",
    // "Kil"); its pressed state, picture (1, 2, 3, 6) and " : On"/" : Off" caption end; shown or
    // hidden; the toolbar's layout for the competition's network mode.
    virtual QAction *botoXarxa(const QString &key) const = 0;
    virtual void setBotoXarxa(const QString &key, bool pressed, int picture, const QString &onOff) = 0;
    virtual void mostrarBotoXarxa(const QString &key, bool visible) = 0;
    virtual void ConfigurarXarxa() = 0;
    // The workstation options, opened on their network tab (modal).
    virtual void mostrarOpcionsXarxa() = 0;
    // The network panel SpPas (hidden; the network's pages are put into it) and the marks strip
    // that it stands over.
    virtual QFrame *panelPas() const = 0;
    virtual QWidget *franjaNotes() const = 0;

    // The participant list: its rows; rows selected in it; clearing the selection; data of the
    // current row not yet stored; saving the pending edit and reading the list again; its
    // drop-down lists as this workstation may edit it; editing hidden or shown.
    virtual int filesLlista() const = 0;
    virtual bool llistaAmbSeleccio() const = 0;
    virtual void treureSeleccioLlista() = 0;
    virtual bool llistaAmbDadesPendents() const = 0;
    virtual void desarIRefrescarLlista() = 0;
    virtual void aplicarDesplegablesLlista() = 0;
    virtual void EditarOcultar() = 0;
    virtual void EditarMostrar() = 0;

    // The status panel's flood bar and caption.
    virtual void setProgresPnSelec(int percent, bool visible) = 0;
    virtual QString textPnSelec() const = 0;
    virtual void setTextPnSelec(const QString &text) = 0;

    // The network state the window keeps: the open competition file, the competition's id on the
    // web service, whether its registration failed, the queue of exercises not yet accepted (GdRed,
    // emptied to its single empty entry by buidarGdRed), the result of each accepted exercise as
    // this computer last saw it, and the passes without a find.
    virtual store::Database &baseDadesCompeticio() = 0;
    virtual const QString &idCompeticio() const = 0;
    virtual bool &serveiWebFallit() = 0;
    virtual QVector<QPair<int, int>> &gdRed() = 0;
    virtual void buidarGdRed() = 0;
    virtual QHash<QPair<int, int>, QString> &acceptatsVistos() = 0;
    virtual int &comptadorMatriu() = 0;
};

// The open competition window, or nullptr.
FinestraXarxa *finestraXarxa();

// The existing mirror file beside a competition file, found without regard to case; "" when there
// is none.
QString fitxerClonExistent(const QString &competitionPath);

}  // namespace competition_window
