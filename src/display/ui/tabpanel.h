#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "display/rellotges.h"
#include "display/ui/procediments.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace display::ui {

class Panel;

// The competition window's display tab: the view buttons, the category and resource boxes, the
// clock toolbar that paces each exercise (Go/Stop cycle, pause, countdown), the active-gymnast
// button with the previous/next steps, the subdivision and rotation boxes of the start lists, and
// the live thumbnail of the display. Every command reaches the display as a word left in its Tag
// followed by its activation; then the window captures the display into the thumbnail and takes
// the focus back. The tab also runs the display's clocks (Go, exercise and countdown).
class TabPanel : public QObject, public PestanyaPanel {
    Q_OBJECT
public:
    using Controls = ControlsTabPanel;
    TabPanel(const Controls &controls, QObject *parent = nullptr);
    ~TabPanel() override;
    // The tab of the open competition window, or nullptr.
    static TabPanel *instance();
    // The display's first start names the active gymnast when the button has no caption yet.
    void posarActiuSiBuit(const QString &captio);

    // Buttons and boxes of the tab.
    void TbPanelLlist_ButtonClick(int index) override;
    void TbSec_ButtonClick(int index);
    void TbSec_ButtonMenuClick(int entrada);
    void TbAvansar_ButtonClick(int index);
    void BtActiu_Click();
    void Tbrdre_ButtonClick();
    void CbCatePanel_Click();
    void CbSubdi_Click();
    void CbRota_Click();

    // Fillers of the boxes.
    void BURCARRECURSPANEL();
    void BuscarSubdivisions();
    void BuscarRotacions();

    // The countdown, started and stopped by the display.
    void iniciarCompteEnrere();
    void aturarCompteEnrere();
    bool compteEnrereActiu() const { return m_timer2.isActive(); }
    // The exercise clock stopped (a category sent, the score screen reset).
    void aturarRellotge();

    // The ticks of the two clocks.
    void Timer1_Timer();
    void Timer2_Timer();

    // State.
    int AparellSequencia = 0;
    int VarTempsEnrere = 0;
    bool rellotgeActiu() const { return m_cronometre.actiu(); }
    QString captioGoStop() const;
    QString captioPausa() const;
    // The start-list mode of the display's lists, and the subdivision and rotation chosen (0 none).
    bool modeLlistaInici() const;
    int subdivisioTriada() const;
    int rotacioTriada() const;
    // The texts of the subdivision and rotation boxes ("2 Subdivisió", "3 Rotació").
    QString textSubdivisio() const;
    QString textRotacio() const;
    // The key of the resource chosen ("" none): the entry's last character.
    QString teclaRecurs() const;
    // The milliseconds of the monotonic clock the clocks count on (tests may replace it).
    std::function<qint64()> ara;

private:
    void construir();
    // The command sequence from its second step: the display activated on the word in its Tag, a
    // yield, the capture into the thumbnail, the competition window active again.
    void enviar(const QString &paraula, bool capturar = true, bool reactivar = true);
    bool activar(Panel *p);
    void capturar();
    void vista(int index, const QString &paraula);
    void botoPantallaNotes();
    void modeConjunts(bool conjunt);
    void alliberarLlistaInici();
    void reiniciarCicle();
    void aplicarTransicio(const TransicioGo &t);
    void iniciarRellotge(bool go);
    void setCaptioGoStop(Etapa e);
    void setCaptioPausa(bool pausat);
    EstatGoStop estatGoStop() const;
    bool preparat() const;

    Controls c;
    QToolBar *TbPanelLlist2 = nullptr, *TbRecursos = nullptr, *TbAvansar = nullptr, *TbSec = nullptr, *Tbrdre = nullptr;
    QComboBox *CbRecursos = nullptr, *CbSubdi = nullptr, *CbRota = nullptr;
    QPushButton *BtActiu = nullptr;
    QToolButton *m_sec1 = nullptr;
    QAction *m_sec2 = nullptr, *m_sec3 = nullptr, *m_rdre1 = nullptr;
    QAction *m_avansar[14] = {};
    QMenu *m_menuSec = nullptr;
    QTimer m_timer1, m_timer2;
    QElapsedTimer m_monotonic;
    Cronometre m_cronometre;
};

}  // namespace display::ui
