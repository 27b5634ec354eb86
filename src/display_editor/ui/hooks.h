#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "display/ordres.h"

class QWidget;

// What the display layout editor asks of the public display and of the competition window. The
// program fills the entries (src/app).
namespace display_editor::ui {

struct HooksEditor {
    // The layer the display shows (score, rankings or countdown).
    std::function<display::Capa()> capaPanel;
    // The display's command word.
    std::function<void(const QString &)> posarTag;
    // The display's ranking view shows the team ranking.
    std::function<bool()> vistaEquips;
    // The display applies the stored score-screen or countdown layout at once.
    std::function<void()> aplicarNotes;
    std::function<void()> aplicarCrono;
    // The display's picture becomes the competition window's thumbnail.
    std::function<void()> miniatura;
    // The focus goes back to the display (which then acts on its command word).
    std::function<void()> focusPanel;
    // The competition window's countdown length in seconds, read and set.
    std::function<int()> tempsCrono;
    std::function<void(int)> setTempsCrono;
    // The monitor check and the display's resource list, modal over the editor.
    std::function<void(QWidget *)> mostrarMonitors;
    std::function<void(QWidget *)> mostrarRecursos;
    // The competition window's resource list is read again, when its display tab is on.
    std::function<void()> refrescarRecursos;
};

HooksEditor &hooksEditor();
QStringList entradesBuides(const HooksEditor &h);

// The colour dialog (tests replace it): the chosen colour, or nothing when cancelled.
using TriarColor = std::function<std::optional<QColor>(QWidget *parent, const QColor &inicial)>;
TriarColor &triarColor();

}  // namespace display_editor::ui
