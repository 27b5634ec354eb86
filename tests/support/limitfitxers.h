#pragma once

#include <csignal>
#include <sys/resource.h>

#include <QtGlobal>

namespace testsupport {

// While alive, no file of this process may grow past a size: the system refuses the writes
// beyond it (EFBIG), as it refuses them on a full disk.
class LimitFitxers {
public:
    explicit LimitFitxers(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_abans);
        m_senyal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_abans;
        r.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimitFitxers()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_abans);
        std::signal(SIGXFSZ, m_senyal);
    }
    LimitFitxers(const LimitFitxers &) = delete;
    LimitFitxers &operator=(const LimitFitxers &) = delete;

private:
    rlimit m_abans {};
    void (*m_senyal)(int) = nullptr;
};

}  // namespace testsupport
