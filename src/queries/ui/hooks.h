#pragma once

#include <QString>
#include <functional>

// What the query windows ask of the rest of the program.
namespace queries::ui {

struct Hooks {
    // Makes a saved query file the open file of the main window (state, recent files, captions,
    // the classification options window).
    std::function<void(const QString &path)> obrirConsulta;
};

Hooks &hooks();

}  // namespace queries::ui
