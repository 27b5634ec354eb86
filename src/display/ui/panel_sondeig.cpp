// The display terminal's poll of the shared competition file: the exercises accepted on the marks
// terminals reach the score screen one per tick, in order of passage.
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "common/settings.h"
#include "common/state.h"
#include "display/ui/panel.h"

namespace display::ui {

namespace st = common::state;

namespace {

QString llegir(const char *clau)
{
    return common::Settings::read(QStringLiteral("LlistatCompe"), QLatin1String(clau));
}

}  // namespace

void Panel::configurarSondeig()
{
    const bool pestanya = hooksPanel().pestanyaPanel && hooksPanel().pestanyaPanel();
    const ConfigSondeig c = configuracioSondeig(llegir("Actualitzar"), llegir("Terminal"),
                                                llegir("ActualitzarIntervar"), pestanya);
    m_terminalPanel = c.terminalPanel;
    Timer.stop();
    if (c.terminalPanel == 0)
        m_sondeig.buidar();
    if (c.intervalMs == 0)
        return;
    Timer.setInterval(c.intervalMs);
    Timer.start();
    TimerRefresh();
    CREARMATRIUACTUALITZAR();
}

// At every activation on the second monitor: polling switched off, or a new terminal role, stops
// the timer until the display is loaded again.
void Panel::comprovarSondeig()
{
    const bool actualitzar = common::Settings::leadingNumber(llegir("Actualitzar")) == 1;
    if (!actualitzar) {
        if (m_terminalPanel != 0) {
            m_terminalPanel = 0;
            m_sondeig.buidar();
            Timer.stop();
        }
        return;
    }
    const int rol = rolTerminal(llegir("Terminal"));
    if (rol != m_terminalPanel) {
        m_terminalPanel = rol;
        Timer.stop();
    }
}

void Panel::TimerRefresh()
{
    CONTROLROTACIO();
}

void Panel::CREARMATRIUACTUALITZAR()
{
    m_sondeig.crear(st::NomBaseDades);
}

void Panel::ACTUALITZARMATRIU()
{
    const std::optional<ExerciciPendent> e = m_sondeig.tick(st::NomBaseDades);
    if (!e)
        return;
    TmAuto.stop();
    m_paginacioAutomatica = false;
    m_marcarRegistre = true;
    // The score screen loads the exercise; the layer shown does not change.
    TxNum = QString::number(e->num);
    m_aparellPendent = e->aparell + 5;
    QPointer<Panel> viu(this);
    BtNum_Click();
    if (!viu)
        return;
    // The ranking page follows the exercise's category and marks its row.
    if (m_capa == Capa::Llistats) {
        seguirExercici();
        if (viu)
            ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
    }
}

}  // namespace display::ui
