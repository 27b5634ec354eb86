#pragma once

#include <QFile>
#include <QString>

#include <memory>

#include <sqlite3.h>

namespace common {

// A database file opened through SQLite's own file layer (read-only, or to write where a lock is to be
// taken), unlocked and closed through it: connections of this process see its locks as well as those
// of others, and closing it gives none of theirs away.
class FitxerDeLaCapa {
public:
    explicit FitxerDeLaCapa(const QString &path, bool escriure = false)
    {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        if (!vfs)
            return;
        m_memory.reset(new char[size_t(vfs->szOsFile)]());
        auto *f = reinterpret_cast<sqlite3_file *>(m_memory.get());
        // The layer opens a database by the name its links lead to, as SQLite gives it.
        QByteArray nom(vfs->mxPathname + 1, '\0');
        if ((vfs->xFullPathname(vfs, QFile::encodeName(path).constData(), int(nom.size()), nom.data()) & 0xff) != SQLITE_OK)
            return;
        int flags = 0;
        const int rc = vfs->xOpen(vfs, nom.constData(), f, (escriure ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_MAIN_DB, &flags);
        if (rc == SQLITE_OK && f->pMethods && f->pMethods->xFileSize(f, &m_size) == SQLITE_OK)
            m_file = f;
    }
    ~FitxerDeLaCapa()
    {
        auto *f = reinterpret_cast<sqlite3_file *>(m_memory.get());
        if (f && f->pMethods) {
            f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
            f->pMethods->xClose(f);
        }
    }
    FitxerDeLaCapa(const FitxerDeLaCapa &) = delete;
    FitxerDeLaCapa &operator=(const FitxerDeLaCapa &) = delete;

    bool obert() const { return m_file != nullptr; }
    qint64 mida() const { return m_size; }
    bool llegir(char *data, int n, qint64 offset) const { return m_file->pMethods->xRead(m_file, data, n, offset) == SQLITE_OK; }
    // Whether a connection (of any process, this one as well) holds the lock SQLite takes to
    // write the file. The layer asks for it without taking any. When the layer cannot tell, it
    // counts as not held.
    bool escriptorViu() const
    {
        int held = 0;
        return m_file->pMethods->xCheckReservedLock(m_file, &held) == SQLITE_OK && held != 0;
    }

    // Takes the lock SQLite's writers take (shared, then reserved): refused while another connection
    // writes the file. Held until this file is closed.
    bool reservar() const
    {
        return m_file->pMethods->xLock(m_file, SQLITE_LOCK_SHARED) == SQLITE_OK
               && m_file->pMethods->xLock(m_file, SQLITE_LOCK_RESERVED) == SQLITE_OK;
    }

private:
    std::unique_ptr<char[]> m_memory;
    sqlite3_file *m_file = nullptr;
    sqlite3_int64 m_size = 0;
};

}  // namespace common
