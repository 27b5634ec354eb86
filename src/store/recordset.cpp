/*
 * Loads the whole result of a table or SELECT into memory and lets the caller move through it,
 * edit it and search it. When the rows come from one table, load() keeps each row's rowid in
 * m_rowIds, parallel to m_rows, and update() and deleteRecord() write through it. An empty m_table
 * marks a recordset that cannot be edited. Changes are collected in m_buffer between edit() or
 * addNew() and update(), which writes to the database first and then to the rows in memory. m_pos
 * may stand one place before the first row or after the last, where there is no current record.
 */
#include "store/recordset.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "store/jetsql.h"

namespace store {

namespace {

// The base table of "SELECT ... FROM table [WHERE ...] [ORDER BY ...]" when the statement reads one
// table and nothing else (no join, grouping, DISTINCT or union); empty otherwise.
QString singleBaseTable(const QString &sql, bool &selectStar)
{
    // The groups are the column list, the table and whatever follows where or order by. "select a
    // from [My Table] where b = 1" gives "a", "[My Table]" and " b = 1". A comma or an alias after
    // the table prevents a match, so such a query counts as not editable.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*select\s+(.*?)\s+from\s+(\[[^\]]+\]|[^\s,;()]+)\s*(?:(?:where|order\s+by)\b(.*))?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    selectStar = false;
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return QString();
    const QString cols = m.captured(1).trimmed();
    const QString rest = m.captured(3);
    // The test looks at words alone, even inside quoted text, so a doubtful statement ends up
    // read-only. The word select also rules out subqueries.
    static const QRegularExpression forbidden(QStringLiteral(R"(\b(join|group\s+by|union|having|distinct|select)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (forbidden.match(cols).hasMatch() || forbidden.match(rest).hasMatch())
        return QString();
    // Totals over the rows (count, sum ...) are no row of the table.
    static const QRegularExpression aggregate(
        QStringLiteral(R"(\b(count|sum|avg|min|max|first|last|stdev|stdevp|var|varp|total|group_concat)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    if (aggregate.match(cols).hasMatch())
        return QString();
    // Only a bare star counts as the full row; update() relies on this when it reads a row back
    // with all its columns.
    selectStar = cols == QLatin1String("*");
    QString table = m.captured(2);
    if (table.startsWith(QLatin1Char('[')))
        table = table.mid(1, table.size() - 2);
    return table;
}

}  // namespace

Recordset::Recordset(Database *db, const QString &tableOrSql, const QVariantList &params, RecordsetType type)
    : m_db(db), m_params(params), m_readOnly(type == RecordsetType::Snapshot)
{
    const QString trimmed = tableOrSql.trimmed();
    static const QRegularExpression selectStart(QStringLiteral(R"(^\s*select\b)"), QRegularExpression::CaseInsensitiveOption);
    // Whatever does not begin with the word select is taken as a table name, with or without
    // brackets.
    if (!selectStart.match(trimmed).hasMatch()) {
        // A table name.
        QString table = trimmed;
        if (table.startsWith(QLatin1Char('[')))
            table = table.mid(1, table.size() - 2);
        if (!m_db->hasTable(table))
            throw jetError(jet::MissingTable, table);
        m_table = table;
        m_fullRow = true;
        m_sql = QStringLiteral("SELECT rowid AS __rowid, * FROM %1").arg(quoteName(table));
    } else {
        const TranslatedSql t = m_db->translate(trimmed);
        const QString translated = t.sql;
        bool star = false;
        // A TOP query keeps the rows of its table: its LIMIT (which reads the table again) does
        // not make it a query of several tables.
        const QString table = singleBaseTable(translated.left(translated.size() - t.topLimit.size()), star);
        if (!table.isEmpty() && !m_readOnly) {
            m_table = table;
            m_fullRow = star;
            static const QRegularExpression head(QStringLiteral(R"(^\s*select\s+)"), QRegularExpression::CaseInsensitiveOption);
            m_sql = translated;
            // The row id goes in as column 0, where load() expects it whenever m_table is set. The
            // pattern is anchored at the start, so only the first select is changed.
            m_sql.replace(head, QStringLiteral("SELECT rowid AS __rowid, "));
        } else {
            m_sql = translated;
        }
    }
    if (m_readOnly)
        m_table.clear();
    load();
}

void Recordset::load()
{
    m_rows.clear();
    m_rowIds.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    bool cached = false;
    sqlite3_stmt *stmt = m_db->prepare(m_sql, &cached);
    // The destructor hands the statement back on each way out, also when binding or reading
    // throws.
    struct Finish {
        Database *db;
        sqlite3_stmt *s;
        bool cached;
        ~Finish() { db->finishStatement(s, cached); }
    } finish{m_db, stmt, cached};
    m_db->bindAll(stmt, m_params);
    const int n = sqlite3_column_count(stmt);
    // Column 0 is the row id of an editable recordset and is no field. For a statement returning
    // __rowid, a and b, n is 3 and first is 1, so the fields are a and b.
    const int first = m_table.isEmpty() ? 0 : 1;
    for (int i = first; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        // Names are looked up in lower case. If two columns share a name, the index leads to the
        // later one, while both stay reachable by number.
        m_fieldIndex.insert(name.toLower(), m_fields.size());
        m_fields << name;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i)
            row.push_back(Database::columnValue(stmt, i));
        m_rows.push_back(std::move(row));
        if (first)
            m_rowIds.push_back(sqlite3_column_int64(stmt, 0));
    }
    // The loop ends on any code other than a row; only SQLITE_DONE means that all rows were read.
    if (rc != SQLITE_DONE)
        m_db->raise(rc, m_sql);
    // Stands on the first row, or at the end when there are none. A pending edit is abandoned.
    m_pos = 0;
    m_deletedCurrent = false;
    m_editMode = EditMode::None;
}

// Runs the same statement with the same parameters, so the position returns to the first row and
// changes not yet written by update() are lost.
void Recordset::requery()
{
    load();
}

void Recordset::setAbsolutePosition(int pos)
{
    // The upper limit is the number of rows, not the last row: with 5 rows, position 9 becomes 5,
    // which is past the end and has no current record.
    m_pos = qBound(0, pos, static_cast<int>(m_rows.size()));
    m_deletedCurrent = false;
}

void Recordset::moveFirst()
{
    m_pos = 0;
    m_deletedCurrent = false;
}

void Recordset::moveLast()
{
    m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
    m_deletedCurrent = false;
}

void Recordset::moveNext()
{
    // Deleting closes the gap, so m_pos already holds the following row. With A, B, C and B
    // deleted at position 1, C is now at 1, and the first move must only clear the flag or C would
    // be skipped.
    if (m_deletedCurrent) {
        m_deletedCurrent = false;
        return;
    }
    // Moving on from the last row is allowed and leaves the position past the end; only a further
    // move fails.
    if (m_pos >= m_rows.size())
        throw jetError(jet::NoCurrentRecord);
    ++m_pos;
}

void Recordset::movePrevious()
{
    m_deletedCurrent = false;
    // From the first row the position goes to -1, before the beginning; only the next step back
    // throws.
    if (m_pos < 0)
        throw jetError(jet::NoCurrentRecord);
    --m_pos;
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toLower(), -1);
}

void Recordset::checkCurrent() const
{
    // After a deletion m_pos may point at a valid row, but it is not current until the caller
    // moves.
    if (m_deletedCurrent || m_pos < 0 || m_pos >= m_rows.size())
        throw jetError(jet::NoCurrentRecord);
}

QVariant Recordset::value(int i) const
{
    if (i < 0 || i >= m_fields.size())
        throw jetError(jet::MissingItem);
    // While an edit is open the buffer is read, so values just set are seen at once, and a record
    // being added can be read without a current row.
    if (m_editMode != EditMode::None)
        return m_buffer.at(i);
    checkCurrent();
    return m_rows.at(m_pos).at(i);
}

QVariant Recordset::value(const QString &field) const
{
    return value(fieldIndex(field));
}

QString Recordset::text(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::edit()
{
    if (m_table.isEmpty())
        throw jetError(jet::ReadOnly);
    checkCurrent();
    // The edit works on a copy, so cancelUpdate() has only to discard it. The flags in m_dirty
    // limit the UPDATE to the fields that were set.
    m_buffer = m_rows.at(m_pos);
    m_dirty = QVector<bool>(m_fields.size(), false);
    m_editMode = EditMode::Edit;
}

// Prepares a row of nulls and leaves the position alone, so no current record is needed.
void Recordset::addNew()
{
    if (m_table.isEmpty())
        throw jetError(jet::ReadOnly);
    m_buffer = QVariantList();
    for (int i = 0; i < m_fields.size(); ++i)
        m_buffer.push_back(QVariant());
    m_dirty = QVector<bool>(m_fields.size(), false);
    m_editMode = EditMode::Add;
}

void Recordset::setValue(const QString &field, const QVariant &v)
{
    if (m_editMode == EditMode::None)
        throw StoreError(jet::UpdateNotEnabled, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int i = fieldIndex(field);
    if (i < 0)
        throw jetError(jet::MissingItem);
    m_buffer[i] = v;
    m_dirty[i] = true;
}

void Recordset::cancelUpdate()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::update()
{
    // The buffer and the edit mode are cleared only at the end. If a statement throws, the edit
    // stays open and the caller can correct it and try again, or cancel.
    if (m_editMode == EditMode::None)
        throw StoreError(jet::UpdateNotEnabled, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_dirty[i])
            continue;
        names << quoteName(m_fields.at(i));
        values << m_buffer.at(i);
    }
    qint64 rowId = 0;
    if (m_editMode == EditMode::Edit) {
        rowId = m_rowIds.at(m_pos);
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            // Added last because its mark in the where clause follows those of the set list.
            values << rowId;
            // The row's id changes with its key (an INTEGER PRIMARY KEY is the row id): the
            // statement returns the id the row has now, so that later edits find it.
            Query q = m_db->query(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING rowid").arg(quoteName(m_table), sets.join(QStringLiteral(", "))), values);
            // No row came back, so the row id no longer exists in the table.
            if (!q.next())
                throw jetError(jet::RecordDeleted);
            rowId = q.value(0).toLongLong();
            // Steps the statement to its end, so that it does not stay open on the table.
            while (q.next()) {
            }
        }
    } else {
        // Without a field set there is no column list to write, and SQLite needs its own form for
        // a row made only of defaults.
        if (names.isEmpty()) {
            m_db->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_table)));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            m_db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteName(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), values);
        }
        rowId = m_db->lastInsertRowId();
    }
    QVariantList row = m_buffer;
    if (m_fullRow) {
        // Read the row back so defaults and stored types show.
        const QList<QVariantList> fresh = m_db->rows(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteName(m_table)), {rowId});
        // If the table's columns no longer match the fields loaded, the buffer's values are kept,
        // because value() needs one entry for each field.
        if (!fresh.isEmpty() && fresh.first().size() == m_fields.size())
            row = fresh.first();
    }
    if (m_editMode == EditMode::Edit) {
        m_rows[m_pos] = row;
        m_rowIds[m_pos] = rowId;
        m_lastModified = m_pos;
    } else {
        // A new row goes to the end of the list whatever the query's order or condition, and the
        // position does not move; moveToLastModified() leads to it.
        m_rows.push_back(row);
        m_rowIds.push_back(rowId);
        m_lastModified = m_rows.size() - 1;
    }
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::moveToLastModified()
{
    if (m_lastModified >= 0 && m_lastModified < m_rows.size()) {
        m_pos = m_lastModified;
        m_deletedCurrent = false;
    }
}

void Recordset::deleteRecord()
{
    if (m_table.isEmpty())
        throw jetError(jet::ReadOnly);
    checkCurrent();
    // No row affected means that it was already gone from the table. The rows in memory are
    // changed only after this check.
    if (m_db->execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(m_table)), {m_rowIds.at(m_pos)}) == 0)
        throw jetError(jet::RecordDeleted);
    m_rows.removeAt(m_pos);
    m_rowIds.removeAt(m_pos);
    m_deletedCurrent = true;
    // Rows after the deleted one move up, so a remembered index at or beyond it would name the
    // wrong row. An earlier one still holds.
    if (m_lastModified >= m_pos)
        m_lastModified = -1;
}

bool Recordset::findFirst(const QString &condition, const QVariantList &params)
{
    return findFrom(0, condition, params);
}

bool Recordset::findNext(const QString &condition, const QVariantList &params)
{
    // After a deletion the following row already stands at m_pos, so adding 1 would leave it out
    // of the search.
    return findFrom(m_deletedCurrent ? m_pos : m_pos + 1, condition, params);
}

bool Recordset::findFrom(int start, const QString &condition, const QVariantList &params)
{
    // The condition is evaluated by SQLite over each row's values, named as the fields; text
    // values compare with the JET collation as they do in the table.
    QStringList cols;
    for (const QString &f : std::as_const(m_fields))
        cols << QStringLiteral("? COLLATE JET AS ") + quoteName(f);
    // The whole statement is in the engine's dialect and translated once, by scalar().
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE %2").arg(cols.join(QStringLiteral(", ")), condition);
    // Runs one statement for each row in memory, so changes others made to the table are not seen.
    // The row's values are bound before the parameters: with fields a and b, a row (1, 2) and the
    // condition "b = ?" with 2, the values bound are 1, 2, 2.
    for (int r = qMax(0, start); r < m_rows.size(); ++r) {
        QVariantList values = m_rows.at(r);
        values += params;
        if (m_db->scalar(sql, values).isValid()) {
            m_pos = r;
            m_deletedCurrent = false;
            m_noMatch = false;
            return true;
        }
    }
    // The position stays where it was, so the caller must look at the result before using the
    // current row.
    m_noMatch = true;
    return false;
}

}  // namespace store
