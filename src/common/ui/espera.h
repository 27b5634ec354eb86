#pragma once

#include <QApplication>

namespace common {

// The wait cursor while the object lives: for work that can keep the window busy half a second or
// more (a long list read again, a ranking filled).
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

}  // namespace common
