#pragma once

#include <QChar>
#include <QString>

// Typing rules of the lists edited in place (categories, federations, judge and coach categories).
namespace registry {

// The acute accent that stands for a typed apostrophe in names.
constexpr QChar Apostrof = QChar(0x00B4);

// A typed character as it enters a cell: an apostrophe becomes the acute accent.
QChar caracterTeclejat(QChar c);
// A text with every apostrophe replaced by the acute accent (pasted or imported text).
QString senseApostrofs(const QString &text);
// A text typed into a cell of the registry's lists as they store it: as the cell shows it
// (common::textNet: a tab or line break is a blank, trimmed), without apostrophes.
QString textTeclejat(const QString &text);

// The reference difficulty columns of the category list (grid columns 7 to 13).
bool esColumnaNotaD(int columna);
// What a key typed into a difficulty cell becomes: a digit or a point while the cell holds fewer
// than 3 characters (a comma becomes a point); a null character when the key is refused.
QChar teclaNotaD(const QString &textActual, QChar c);
// A difficulty cell's text after a change: kept when empty, one character long, or three
// characters whose middle one is a point while the others are not; cleared otherwise.
QString notaDDespresCanvi(const QString &text);

}  // namespace registry
