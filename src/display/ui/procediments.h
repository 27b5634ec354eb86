#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QObject;
class QToolBar;
class QVBoxLayout;
class QWidget;

// The display tab as the competition window builds and drives it.
namespace display::ui {

// The competition window's controls and services the display tab works with.
struct ControlsTabPanel {
    QWidget *pagina = nullptr;       // the tab page; its layout takes the tab's own rows
    QVBoxLayout *layout = nullptr;
    QToolBar *TbPanelLlist = nullptr;
    QHash<int, QAction *> botons;    // TbPanelLlist buttons by index (1-30)
    QComboBox *CbCatePanel = nullptr;
    QLabel *LbCom1 = nullptr;
    QLabel *ImPanel = nullptr;
    int *sequenciaNum = nullptr;     // the competition window's SequenciaNum
    // What the tab reads of the competition window: the desk's bib box, whether its final-mark
    // box holds a mark, its name label, its exercise's apparatus, subdivision and rotation; the
    // list's current row is a group; the Go limit and the countdown length (seconds).
    std::function<QString()> numeroEscriptori;
    std::function<bool()> exerciciPuntuat;
    std::function<QString()> nomEscriptori;
    std::function<int()> aparellEscriptori;
    std::function<int()> subdivisioEscriptori;
    std::function<int()> rotacioEscriptori;
    std::function<bool()> conjuntLlista;
    std::function<int()> limitGo;
    std::function<int()> tempsCrono;
    // What the tab asks of the window: send the desk's bib to the display, give the
    // classification tab's category box a position, put the focus back where the desk
    // works, become the active window again.
    std::function<void()> enviarMarcador;
    std::function<void(int)> categoriaClassificacio;
    std::function<void()> focusEscriptori;
    std::function<void()> activarCompeticio;
};

// What the competition window asks of its display tab.
class PestanyaPanel {
public:
    virtual ~PestanyaPanel() = default;
    // A button of the tab's view toolbar TbPanelLlist (1-30).
    virtual void TbPanelLlist_ButtonClick(int index) = 0;
};

// The display tab over the window's controls, a child of parent.
PestanyaPanel *crearPestanyaPanel(const ControlsTabPanel &controls, QObject *parent);

}  // namespace display::ui
