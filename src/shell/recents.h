#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The list of the last four files opened, created or saved, newest first. The File menu shows
// entry k as "&" + (k + 1) + " " + path; the settings keep each entry's whole caption in
// StartUp\Fitxer0 ... Fitxer3.
class RecentFiles {
public:
    static constexpr int MaxEntries = 4;

    // The entries from the settings (a key that is empty gives no entry).
    void load();
    // Writes the four keys: each entry's caption, "" where there is no entry.
    void save() const;
    // Changes the list as the settings hold it now and writes it back as one step against every
    // other copy of the program sharing the settings (a lock beside the settings file is held from
    // the reading to the writing), so that an entry another copy puts meanwhile is never lost.
    void update(const std::function<void(RecentFiles &)> &canvi);

    // For tests: runs at a step of update (Espera: the lock is held by another copy, and this one
    // waits; Llegida: the list was read and changed, not yet written).
    enum class Pas { Espera, Llegida };
    static std::function<void(Pas)> &pasHook();

    int count() const { return m_paths.size(); }  // NumFitxersRecents
    QString path(int k) const { return m_paths.value(k); }
    QStringList paths() const { return m_paths; }
    QString caption(int k) const;
    static QString captionFor(int k, const QString &path);
    // The path held by a stored caption (from its fourth character on).
    static QString pathFromCaption(const QString &caption);
    // Index of the entry whose path equals p, searched from the last entry; -1 when none.
    int indexOf(const QString &p) const;

    // Puts p at the top: an entry already holding it moves up (the entries above it move down
    // one place), else a new entry is added at the top and, with four entries already, the last
    // one is dropped.
    void putOnTop(const QString &p);
    // Removes entry k; the entries below it move up and are numbered again.
    void remove(int k);
    void setPaths(const QStringList &paths);

private:
    QStringList m_paths;
};

}  // namespace shell
