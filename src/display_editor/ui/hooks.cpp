/*
 * Keeps one shared HooksEditor and one replaceable colour chooser as function-local statics,
 * created on first use and returned by reference, so an assignment through either accessor affects
 * every later caller, including the grid's swatch cells.
 */
#include "hooks.h"

#include <QColorDialog>

#include "common/hookcheck.h"

namespace display_editor::ui {

HooksEditor &hooksEditor()
{
    static HooksEditor h;
    return h;
}

QStringList entradesBuides(const HooksEditor &h)
{
    return common::entradesBuides({
        TORVEL_HOOK_ENTRY(h, capaPanel),
        TORVEL_HOOK_ENTRY(h, posarTag),
        TORVEL_HOOK_ENTRY(h, vistaEquips),
        TORVEL_HOOK_ENTRY(h, aplicarNotes),
        TORVEL_HOOK_ENTRY(h, aplicarCrono),
        TORVEL_HOOK_ENTRY(h, miniatura),
        TORVEL_HOOK_ENTRY(h, focusPanel),
        TORVEL_HOOK_ENTRY(h, tempsCrono),
        TORVEL_HOOK_ENTRY(h, setTempsCrono),
        TORVEL_HOOK_ENTRY(h, mostrarMonitors),
        TORVEL_HOOK_ENTRY(h, mostrarRecursos),
        TORVEL_HOOK_ENTRY(h, refrescarRecursos),
    });
}

TriarColor &triarColor()
{
    // The default opens the standard colour dialog; Qt reports a cancel as an invalid colour,
    // which becomes nullopt so callers can leave their value alone.
    static TriarColor f = [](QWidget *parent, const QColor &inicial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(inicial, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    return f;
}

}  // namespace display_editor::ui
