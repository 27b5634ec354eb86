/*
 * Keeps a short list of paths in m_paths and stores it in the settings as numbered menu captions.
 * load and save go through common::Settings and take no lock; update opens the settings itself and
 * holds a lock file while it reads, applies the caller's change and writes. Paths are compared as
 * exact text, so two spellings of one file are two entries.
 */
#include "shell/recents.h"

#include <QLockFile>
#include <QSettings>

#include "common/settings.h"

namespace shell {

namespace {
const QString Section = QStringLiteral("StartUp");
QString keyFor(int i)
{
    return QStringLiteral("Fitxer%1").arg(i);
}
}  // namespace

// k counts from 0: entry 0 with /a.mdb gives "&1 /a.mdb". The path is filled in last, so a "%1"
// inside it is not taken for a place marker.
QString RecentFiles::captionFor(int k, const QString &path)
{
    return QStringLiteral("&%1 %2").arg(k + 1).arg(path);
}

QString RecentFiles::caption(int k) const
{
    if (k < 0 || k >= m_paths.size())
        return QString();
    return captionFor(k, m_paths.at(k));
}

QString RecentFiles::pathFromCaption(const QString &caption)
{
    // "&1 /path": the path starts at the fourth character. A text written by hand without the
    // prefix is taken whole.
    if (caption.size() > 3 && caption.at(0) == QLatin1Char('&') && caption.at(1).isDigit()
        && caption.at(2) == QLatin1Char(' '))
        return caption.mid(3);
    return caption;
}

void RecentFiles::load()
{
    m_paths.clear();
    // Empty keys are skipped, so the entries after a gap close up and get new numbers at the next
    // save.
    for (int i = 0; i < MaxEntries; ++i) {
        const QString stored = common::Settings::read(Section, keyFor(i));
        if (stored.isEmpty())
            continue;
        const QString p = pathFromCaption(stored);
        if (!p.isEmpty())
            m_paths << p;
    }
}

void RecentFiles::save() const
{
    for (int i = 0; i < MaxEntries; ++i)
        common::Settings::write(Section, keyFor(i), caption(i));
}

std::function<void(RecentFiles::Pas)> &RecentFiles::pasHook()
{
    static std::function<void(Pas)> hook;
    return hook;
}

void RecentFiles::update(const std::function<void(RecentFiles &)> &canvi)
{
    QSettings s(QStringLiteral("Torvel"), QStringLiteral("RG"));
    QLockFile lock(s.fileName() + QStringLiteral(".recents.lock"));
    if (!lock.tryLock(0)) {
        if (pasHook())
            pasHook()(Pas::Espera);
        // A copy that died holding the lock leaves it stale: it is taken over after a while.
        lock.lock();
    }
    // What the other copies wrote, read under the lock; this copy's keys written back at once.
    s.sync();
    // The list this object held is dropped: canvi works on what the settings hold now.
    m_paths.clear();
    for (int i = 0; i < MaxEntries; ++i) {
        const QString p = pathFromCaption(s.value(Section + QLatin1Char('/') + keyFor(i)).toString());
        if (!p.isEmpty())
            m_paths << p;
    }
    canvi(*this);
    if (pasHook())
        pasHook()(Pas::Llegida);
    for (int i = 0; i < MaxEntries; ++i)
        s.setValue(Section + QLatin1Char('/') + keyFor(i), caption(i));
    // The sync must come before the lock is released at the end of the function; otherwise
    // QSettings could write the keys later, over another copy's change.
    s.sync();
}

int RecentFiles::indexOf(const QString &p) const
{
    for (int k = m_paths.size() - 1; k >= 0; --k)
        if (m_paths.at(k) == p)
            return k;
    return -1;
}

void RecentFiles::putOnTop(const QString &p)
{
    if (p.isEmpty())
        return;
    const int f = indexOf(p);
    if (f >= 0) {
        // With a, b, c, d in the list, putting c on top gives c, a, b, d; the count stays the
        // same, so nothing is dropped.
        m_paths.move(f, 0);
        return;
    }
    m_paths.prepend(p);
    while (m_paths.size() > MaxEntries)
        m_paths.removeLast();
}

void RecentFiles::remove(int k)
{
    if (k >= 0 && k < m_paths.size())
        m_paths.removeAt(k);
}

void RecentFiles::setPaths(const QStringList &paths)
{
    m_paths = paths.mid(0, MaxEntries);
}

}  // namespace shell
