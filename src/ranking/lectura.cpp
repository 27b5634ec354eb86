/*
 * Reads the rows of one prepared SQLite statement and groups names under the file's text
 * comparison. Lectura takes its statement from the Database when built and hands it back when
 * destroyed, so the Database must outlive it, and column values may be read only after next has
 * returned true. Agrupador numbers its groups in order of arrival and sorts them only on request.
 */
#include "ranking/lectura_p.h"

#include <algorithm>
#include <sqlite3.h>

#include "store/jetfunctions.h"

namespace ranking::detail {

Lectura::Lectura(store::Database &db, const QString &sql, const QVariantList &params) : m_db(db), m_sql(sql)
{
    m_stmt = m_db.prepare(sql, &m_cached);
    try {
        m_db.bindAll(m_stmt, params);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the statement is handed back
        // here.
        m_db.finishStatement(m_stmt, m_cached);
        m_stmt = nullptr;
        throw;
    }
}

Lectura::~Lectura()
{
    m_db.finishStatement(m_stmt, m_cached);
}

bool Lectura::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        m_db.raise(rc, m_sql);
    }
    return false;
}

bool Lectura::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QString Lectura::text(int i) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    if (!t)
        return QString();
    // The length is asked for after the text, because sqlite3_column_bytes then counts the UTF-8
    // form just produced.
    return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, i));
}

qint64 Lectura::integer(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

int Agrupador::grup(const QString &name)
{
    // Each spelling is compared with the groups only once and then found in the hash. After
    // "Infantil", the name "INFANTIL" joins group 0, whose representative stays "Infantil".
    const auto it = m_exact.constFind(name);
    if (it != m_exact.constEnd())
        return *it;
    int g = -1;
    for (int k = 0; k < m_representants.size(); ++k) {
        if (store::jetCompare(m_representants.at(k), name) == 0) {
            g = k;
            break;
        }
    }
    if (g < 0) {
        g = int(m_representants.size());
        m_representants << name;
    }
    m_exact.insert(name, g);
    return g;
}

QVector<int> Agrupador::ordenats() const
{
    QVector<int> out(m_representants.size());
    for (int i = 0; i < out.size(); ++i)
        out[i] = i;
    std::sort(out.begin(), out.end(), [this](int a, int b) {
        return store::jetCompare(m_representants.at(a), m_representants.at(b)) < 0;
    });
    return out;
}

QStringList columnesDe(store::Database &db, const QString &table)
{
    try {
        return db.columnNames(table);
    } catch (const store::StoreError &) {
        // With an empty list, callers treat every column as absent.
        return {};
    }
}

bool conte(const QStringList &columns, const QString &name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

}  // namespace ranking::detail
