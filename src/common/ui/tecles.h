#pragma once

#include <QList>
#include <QSet>
#include <QString>

class QTabWidget;
class QWidget;

namespace common {

// Access keys (Alt and the letter after "&" in a caption). A window answers to one control per
// key: the captions a window composes itself take a key that its other controls leave free.

// The access key of a text, in capitals; null when it has none ("&&" is an ampersand shown).
QChar teclaAcces(const QString &text);

// The keys of the window's buttons, group boxes, labels that lead to a control, tabs and menu bar
// titles that it shows, leaving out the controls given: on the page it shows, or on any of its
// pages (of its tab widgets and stacks) when totesLesPagines.
QSet<QChar> teclesFinestra(const QWidget *finestra, const QList<const QWidget *> &excepte = {},
                           bool totesLesPagines = false);

// `text` with its access key on a letter that `preses` does not hold, which is then added to it:
// the text's own key when free (or, for a text without one, the letter at `preferit`, the last
// letter when negative), else its first free letter; no key when every letter is taken.
QString ambTeclaLliure(const QString &text, QSet<QChar> &preses, int preferit = 0);

// The tabs of a tab widget, in order, take keys that its window's other controls (on every page)
// and the tabs before leave free.
void teclesLliuresPestanyes(QTabWidget *pestanyes);

}  // namespace common
