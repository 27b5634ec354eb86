#pragma once

class QAbstractItemView;
class QString;

namespace common {

// The width a grid column needs to show `text` in the grid's font without eliding it (the text
// and the cell's margins on both sides).
int ampladaCella(const QAbstractItemView *grid, const QString &text);

}  // namespace common
