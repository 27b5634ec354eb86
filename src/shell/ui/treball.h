#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace shell {

// Work on a file that keeps the main window busy (the repair, an open that brings the file's
// stored texts or its version up to date): for as long as the object lives, the wait cursor and a
// small window over the main one saying what is being done. Nothing else runs meanwhile (no event
// is handled): the window is painted at once and again at each step.
class Treball {
public:
    Treball(QWidget *pare, const QString &text);
    ~Treball();
    Treball(const Treball &) = delete;
    Treball &operator=(const Treball &) = delete;

    // One more step of the work: the window is painted again.
    void pas();

    // Called at every step with the window shown (tests look at it then).
    static std::function<void(QWidget *finestra)> &hook();

private:
    std::unique_ptr<QWidget> m_finestra;
};

}  // namespace shell
