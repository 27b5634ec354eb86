#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The inscription's dialogs as other windows open them (the import of participants shares the
// surname chooser and the display-name recipe with the inscription of registry people).
namespace participants::ui {

// The surname chooser, modal: the candidates in a drop-down list; returns the one chosen (the
// first when the chooser closes without a choice).
QString triarCognom(QWidget *parent, bool primer, const QStringList &candidats);

// The display-name recipe editor, modal; the recipe is stored as it is edited.
void mostrarOpcionsRecepta(QWidget *parent);

}  // namespace participants::ui
