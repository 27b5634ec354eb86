#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// What the public display asks of the competition window, which drives it. The program fills the
// entries (src/app); an entry left empty is skipped.
namespace display::ui {

struct HooksPanel {
    // The entries of the competition window's display category box, and its selection.
    std::function<QStringList()> categoriesPanel;
    std::function<void(int index)> seleccionarCategoriaPanel;
    // The category of the desk's exercise (its Rot row), "" when none.
    std::function<QString()> categoriaExercici;
    // The desk has found its exercise in progress and the judges are counted.
    std::function<bool()> escriptoriPreparat;
    // The thumbnail of the display in the competition window's display tab.
    std::function<void(const QPixmap &)> miniatura;
    // The focus goes back to the competition window.
    std::function<void()> focusCompeticio;
    // The competition window offers the selection by criterion (its menu item is enabled).
    std::function<bool()> seleccioOferta;
    // The paging (16) and podium (17) buttons of the display toolbar are pressed.
    std::function<bool()> botoPaginacio;
    std::function<bool()> botoMedaller;
    // The countdown length in seconds, and the competition window's countdown timer.
    std::function<int()> tempsCrono;
    std::function<void()> iniciarCompteEnrere;
    std::function<void()> aturarCompteEnrere;
    // The gymnast whose exercise clock the competition window started (0 none).
    std::function<int()> sequenciaNum;
    // The start-list switch of the display tab is pressed, and the texts of its subdivision and
    // rotation boxes ("2 Subdivisió", "3 Rotació"), read when a start list is built.
    std::function<bool()> llistaSortida;
    std::function<QString()> subdivisioLlista;
    std::function<QString()> rotacioLlista;
    // The competition window is disabled while a video plays on the second monitor, and enabled again.
    std::function<void(bool)> habilitarCompeticio;
    // The competition window's side panel shows its display tab (the display then does not poll).
    std::function<bool()> pestanyaPanel;
    // The layout editor, shown modal over the display (F12, the word "Opcions").
    std::function<void(QWidget *panel)> obrirEditor;
};

HooksPanel &hooksPanel();
QStringList entradesBuides(const HooksPanel &h);

// What the competition window sends with the display (VISUALITZARPANEL).
struct Enviament {
    bool monitorExtes = false;      // the display goes on the second monitor of an extended desktop
    int num = 0;                    // bib to show, 0 none
    int aparell = 0;                // apparatus of the desk's exercise
    bool sincronitzarConjunt = false;
    QRect finestraCompeticio;       // geometry of the competition window
    QWidget *pare = nullptr;
};

}  // namespace display::ui
