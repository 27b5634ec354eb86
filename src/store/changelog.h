#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>
#include <deque>

struct sqlite3;

namespace store {

// Where a caller stood in the log of row changes of one connection (see Database::watchChanges).
struct ChangeMark {
    quint64 log = 0;       // the log it belongs to (0: none)
    quint64 epoch = 0;     // bumped when the log lost track
    quint64 seq = 0;       // position in the log
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    int table = -1;
};

// The rows of the watched tables that one connection inserts, updates or deletes, in order, as
// SQLite reports them. Owned by a Database; lives at a fixed address while the connection is open.
class ChangeLog {
public:
    explicit ChangeLog(sqlite3 *handle);
    ~ChangeLog();
    ChangeLog(const ChangeLog &) = delete;
    ChangeLog &operator=(const ChangeLog &) = delete;

    quint64 id() const { return m_id; }
    quint64 epoch() const { return m_epoch; }
    quint64 end() const { return m_end; }
    // The index of a watched table (added when new).
    int watch(const QByteArray &table);
    // The rowids of table changed from position `since` on, each once; false when the entries are
    // gone or rows changed unseen.
    bool rowsSince(int table, quint64 since, QVector<qint64> *rowids);

    // Transaction boundaries, so that a rollback can announce again the rows it put back.
    void begun();
    void committed();
    void rolledBack();
    // Rollbacks that Database itself issues are handled by rolledBack(); this marks them.
    void setOwnRollback(bool own) { m_ownRollback = own; }

private:
    struct Entry {
        int table;
        qint64 rowid;
    };
    static void onUpdate(void *self, int op, const char *dbName, const char *table, qint64 rowid);
    static void onRollback(void *self);
    void append(int table, qint64 rowid);
    void reannounce(quint64 from);
    void lose();
    bool unseenChanges();

    sqlite3 *m_handle = nullptr;
    quint64 m_id = 0;
    quint64 m_epoch = 0;
    QVector<QByteArray> m_tables;  // lower case
    std::deque<Entry> m_entries;    // positions m_end - size() .. m_end - 1
    quint64 m_end = 0;
    QVector<quint64> m_txStarts;    // log position at each open transaction level
    qint64 m_changesBase = 0;       // sqlite3_total_changes64 when counting began
    qint64 m_seen = 0;              // row changes reported to the hook since then
    bool m_ownRollback = false;
};

}  // namespace store
