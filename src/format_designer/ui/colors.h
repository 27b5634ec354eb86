#pragma once

// The colour swatches of the designer: a small button showing a stored colour value.

#include <QString>

class QToolButton;
class QWidget;

namespace format_designer::ui {

QToolButton *nouSwatch(QWidget *parent, const QString &name, const QString &tooltip);
void posarColor(QToolButton *swatch, qint64 vb);
qint64 colorSwatch(const QToolButton *swatch);
// Opens the colour dialog on the swatch's colour; true (and the swatch changed) on OK.
bool triarColorSwatch(QWidget *parent, QToolButton *swatch);
// The window-text system colour, the starting colour of text, lines and borders.
constexpr qint64 ColorTextFinestra = 0x80000008LL;
constexpr qint64 Blanc = 16777215;

}  // namespace format_designer::ui
