#pragma once

#include <QString>
#include <QVector>

// The texts of the display's key help: two titles and the key lines, for the score screen or for
// the ranking pages, in a language (1-4).
namespace display {

struct TextosAjuda {
    QString titol;        // the first title, upper case
    QString subtitol;     // what the keys act on, followed by " :"
    // The key lines by number, 0-24; a line that is not shown is empty (23 never is).
    QVector<QString> linies;
};
TextosAjuda textosAjuda(int idioma, bool capaNotes);

// The order in which the right column shows its lines, top to bottom; -1 is the gap.
QVector<int> ordreColumnaDreta();

}  // namespace display
