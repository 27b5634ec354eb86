#include "store/changelog.h"

#include <QAtomicInteger>
#include <QSet>
#include <cstring>
#include <sqlite3.h>
#include <strings.h>

namespace store {

namespace {

// Entries kept; a caller further behind reads everything again.
constexpr size_t MaxEntries = 8192;

QAtomicInteger<quint64> logCounter(1);

}  // namespace

ChangeLog::ChangeLog(sqlite3 *handle) : m_handle(handle), m_id(logCounter.fetchAndAddRelaxed(1))
{
    m_changesBase = sqlite3_total_changes64(m_handle);
    sqlite3_update_hook(m_handle, &ChangeLog::onUpdate, this);
    sqlite3_rollback_hook(m_handle, &ChangeLog::onRollback, this);
}

ChangeLog::~ChangeLog()
{
    if (m_handle) {
        sqlite3_update_hook(m_handle, nullptr, nullptr);
        sqlite3_rollback_hook(m_handle, nullptr, nullptr);
    }
}

int ChangeLog::watch(const QByteArray &table)
{
    const QByteArray lower = table.toLower();
    const int i = int(m_tables.indexOf(lower));
    if (i >= 0)
        return i;
    m_tables << lower;
    return int(m_tables.size()) - 1;
}

void ChangeLog::onUpdate(void *self, int, const char *dbName, const char *table, qint64 rowid)
{
    auto *log = static_cast<ChangeLog *>(self);
    ++log->m_seen;
    if (std::strcmp(dbName, "main") != 0)
        return;
    for (int i = 0; i < log->m_tables.size(); ++i) {
        if (strcasecmp(table, log->m_tables.at(i).constData()) == 0) {
            log->append(i, rowid);
            return;
        }
    }
}

void ChangeLog::onRollback(void *self)
{
    auto *log = static_cast<ChangeLog *>(self);
    if (log->m_ownRollback)
        return;
    // SQLite undid a whole transaction on its own (an error during a statement or the commit).
    if (log->m_txStarts.isEmpty()) {
        log->lose();
    } else {
        log->reannounce(log->m_txStarts.first());
        log->m_txStarts.clear();
    }
}

void ChangeLog::append(int table, qint64 rowid)
{
    m_entries.push_back({table, rowid});
    ++m_end;
    while (m_entries.size() > MaxEntries)
        m_entries.pop_front();
}

void ChangeLog::reannounce(quint64 from)
{
    const quint64 first = m_end - m_entries.size();
    if (from < first) {
        lose();
        return;
    }
    // The rows a rollback put back are announced again, so that whoever read them in between
    // reads them once more.
    const quint64 to = m_end;
    std::vector<Entry> again;
    for (quint64 s = from; s < to; ++s)
        again.push_back(m_entries.at(size_t(s - first)));
    for (const Entry &e : again)
        append(e.table, e.rowid);
}

void ChangeLog::lose()
{
    ++m_epoch;
    m_changesBase = sqlite3_total_changes64(m_handle);
    m_seen = 0;
}

bool ChangeLog::unseenChanges()
{
    // A statement that empties a table at once reports no row to the hook but counts its rows.
    return sqlite3_total_changes64(m_handle) - m_changesBase > m_seen;
}

bool ChangeLog::rowsSince(int table, quint64 since, QVector<qint64> *rowids)
{
    if (unseenChanges()) {
        lose();
        return false;
    }
    const quint64 first = m_end - m_entries.size();
    if (since < first || since > m_end)
        return false;
    QSet<qint64> seen;
    for (quint64 s = since; s < m_end; ++s) {
        const Entry &e = m_entries.at(size_t(s - first));
        if (e.table == table && !seen.contains(e.rowid)) {
            seen.insert(e.rowid);
            rowids->append(e.rowid);
        }
    }
    return true;
}

void ChangeLog::begun()
{
    m_txStarts.append(m_end);
}

void ChangeLog::committed()
{
    if (!m_txStarts.isEmpty())
        m_txStarts.removeLast();
}

void ChangeLog::rolledBack()
{
    if (m_txStarts.isEmpty()) {
        lose();
        return;
    }
    reannounce(m_txStarts.takeLast());
}

}  // namespace store
