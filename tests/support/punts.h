#pragma once

#include <QString>
#include <functional>
#include <sqlite3.h>

#include "store/database.h"
#include "store/storeerror.h"

namespace testsupport {

// One run of a pass with another computer's change at one point it lets another computer in: just
// before the k-th statement the pass runs on its connection; where the pass holds the file then
// (the change is refused at once), right after the pass. The run of k = -1 makes no change and
// counts the statements.
class Punt {
public:
    Punt(int k, const std::function<void(store::Database &altre)> &canvi) : m_k(k), m_canvi(canvi) {}
    ~Punt() { store::sentenciaHook() = nullptr; }
    Punt(const Punt &) = delete;
    Punt &operator=(const Punt &) = delete;

    // Before the pass, both connections open: the other computer's waits for no lock.
    void abans(store::Database &pas, store::Database &altre)
    {
        m_altre = &altre;
        sqlite3_busy_timeout(altre.handle(), 0);
        store::sentenciaHook() = [this, p = &pas](store::Database &d) {
            if (&d != p || m_fet || m_i++ != m_k || m_k < 0)
                return;
            try {
                m_canvi(*m_altre);
                m_fet = true;
            } catch (const store::StoreError &) {
                // The pass holds the file: the change waits for it.
            }
        };
    }
    // After the pass: the change, when it did not get in.
    void despres()
    {
        store::sentenciaHook() = nullptr;
        if (!m_fet && m_k >= 0)
            m_canvi(*m_altre);
    }
    // abans(), the pass, despres(): the description of the store's error the pass ended with,
    // empty when it ended well.
    QString executar(store::Database &pas, store::Database &altre, const std::function<void()> &passada)
    {
        abans(pas, altre);
        QString error;
        try {
            passada();
        } catch (const store::StoreError &e) {
            error = e.description();
        }
        despres();
        return error;
    }
    bool comptant() const { return m_k < 0; }
    bool entremig() const { return m_fet; }
    int sentencies() const { return m_i; }
    QString on(int punts) const { return QStringLiteral("the other computer before statement %1 of %2").arg(m_k).arg(punts); }

private:
    int m_k;
    std::function<void(store::Database &)> m_canvi;
    store::Database *m_altre = nullptr;
    bool m_fet = false;
    int m_i = 0;
};

// Runs passada once to count the statements, then once per point (Punt above); passada makes the
// files afresh, calls abans() and despres() around the pass and checks the file unless counting.
// Returns how many runs the change got in during the pass (a test wants some).
inline int aCadaPunt(const std::function<void(store::Database &altre)> &canvi,
                     const std::function<void(Punt &p, int punts)> &passada)
{
    int punts = 0;
    int entremig = 0;
    for (int k = -1; k <= punts; ++k) {
        Punt p(k, canvi);
        passada(p, punts);
        if (k < 0)
            punts = p.sentencies();
        else if (p.entremig())
            ++entremig;
    }
    return entremig;
}

}  // namespace testsupport
