#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>

#include "common/paths.h"

namespace testsupport {

TestEnv::TestEnv(bool seed)
{
    // Both formats point into the private folder: the store opens the native one.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    common::Paths::setDataRoot(m_dir.path() + QStringLiteral("/data"));
    QDir().mkpath(common::Paths::programFolder());
    if (seed)
        common::Paths::seedProgramFolder();
}

QString TestEnv::programFolder() const
{
    return common::Paths::programFolder();
}

QString TestEnv::path(const QString &name) const
{
    return m_dir.path() + QLatin1Char('/') + name;
}

void TestEnv::clearSettings()
{
    QSettings s(QStringLiteral("Torvel"), QStringLiteral("RG"));
    s.clear();
}

void processarPendents(int torns)
{
    for (int i = 0; i < torns; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Editors and windows closed meanwhile are really gone before the test looks for widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace testsupport
