#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A private world for one test program: a temporary data root (program folder seeded from the
// shipped files) and a private settings store. Create it in initTestCase().
class TestEnv {
public:
    explicit TestEnv(bool seed = true);
    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    // A path inside the temporary folder.
    QString path(const QString &name) const;
    // Empties the settings store.
    void clearSettings();

private:
    QTemporaryDir m_dir;
};

// Lets the work a window queued for later turns of the event loop run (zero-delay timers that
// queue others, posted events), however long each turn takes on a busy machine.
void processarPendents(int torns = 20);

}  // namespace testsupport
