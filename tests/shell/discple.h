#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

// The disk of a folder full as the engine meets it: while it lives, the engine's writes to a file
// of that folder whose name begins with `prefix` that would reach past `fins` bytes come back
// refused with ENOSPC, as a full disk refuses them (the engine then says the disk is full and keeps
// no error of the system, and its rollback gives the room back). Only the engine's writes: the
// program's own look at the disk finds it as it is.
class DiscPle {
public:
    DiscPle(const QString &dir, const QString &prefix, qint64 fins)
    {
        estat() = {QFile::encodeName(dir + QLatin1Char('/') + prefix), fins};
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        m_pwrite = vfs->xGetSystemCall(vfs, "pwrite");
        m_pwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
        m_write = vfs->xGetSystemCall(vfs, "write");
        anterior() = {m_pwrite, m_pwrite64, m_write};
        vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&DiscPle::pwrite));
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&DiscPle::pwrite64));
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&DiscPle::write));
    }
    ~DiscPle()
    {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        vfs->xSetSystemCall(vfs, "pwrite", m_pwrite);
        vfs->xSetSystemCall(vfs, "pwrite64", m_pwrite64);
        vfs->xSetSystemCall(vfs, "write", m_write);
    }
    DiscPle(const DiscPle &) = delete;
    DiscPle &operator=(const DiscPle &) = delete;

private:
    struct Estat {
        QByteArray prefix;
        qint64 fins = 0;
    };
    struct Crides {
        sqlite3_syscall_ptr pwrite, pwrite64, write;
    };
    static Estat &estat()
    {
        static Estat e;
        return e;
    }
    static Crides &anterior()
    {
        static Crides c{};
        return c;
    }
    static bool refusa(int fd, off_t offset, size_t n)
    {
        char on[4096];
        const ssize_t l = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), on, sizeof on - 1);
        if (l <= 0 || !QByteArray(on, int(l)).startsWith(estat().prefix))
            return false;
        return qint64(offset) + qint64(n) > estat().fins;
    }
    static ssize_t pwrite(int fd, const void *b, size_t n, off_t o)
    {
        if (refusa(fd, o, n)) {
            errno = ENOSPC;
            return -1;
        }
        return reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(anterior().pwrite)(fd, b, n, o);
    }
    static ssize_t pwrite64(int fd, const void *b, size_t n, off_t o)
    {
        if (refusa(fd, o, n)) {
            errno = ENOSPC;
            return -1;
        }
        return reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(anterior().pwrite64)(fd, b, n, o);
    }
    static ssize_t write(int fd, const void *b, size_t n)
    {
        if (refusa(fd, ::lseek(fd, 0, SEEK_CUR), n)) {
            errno = ENOSPC;
            return -1;
        }
        return reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(anterior().write)(fd, b, n);
    }

    sqlite3_syscall_ptr m_pwrite = nullptr, m_pwrite64 = nullptr, m_write = nullptr;
};


// A disk that takes no new file (no room left for one more, as a disk whose files' entries are all
// taken): while it lives, the engine's creation of a file of that folder whose name begins with
// `prefix` (its journal beside the file) is refused with ENOSPC; files there already open as before.
class DiscSenseFitxersNous {
public:
    DiscSenseFitxersNous(const QString &dir, const QString &prefix)
    {
        prefix_() = QFile::encodeName(dir + QLatin1Char('/') + prefix);
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        m_open = vfs->xGetSystemCall(vfs, "open");
        anterior() = m_open;
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&DiscSenseFitxersNous::obrir));
    }
    ~DiscSenseFitxersNous()
    {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        vfs->xSetSystemCall(vfs, "open", m_open);
    }
    DiscSenseFitxersNous(const DiscSenseFitxersNous &) = delete;
    DiscSenseFitxersNous &operator=(const DiscSenseFitxersNous &) = delete;

private:
    static QByteArray &prefix_()
    {
        static QByteArray p;
        return p;
    }
    static sqlite3_syscall_ptr &anterior()
    {
        static sqlite3_syscall_ptr p = nullptr;
        return p;
    }
    static int obrir(const char *nom, int flags, int mode)
    {
        struct stat st;
        if ((flags & O_CREAT) && QByteArray(nom).startsWith(prefix_()) && ::stat(nom, &st) != 0) {
            errno = ENOSPC;
            return -1;
        }
        return reinterpret_cast<int (*)(const char *, int, int)>(anterior())(nom, flags, mode);
    }

    sqlite3_syscall_ptr m_open = nullptr;
};

}  // namespace testsupport
