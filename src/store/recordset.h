#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "store/database.h"

namespace store {

// A recordset over a table or a SELECT: every row is read at once; the current row can be edited,
// added or deleted (on a table, or a SELECT from one table), and rows can be found by a condition
// in the engine's SQL with bound values. Edits are written at once by update(); the recordset
// must not outlive its Database.
class Recordset {
public:
    Recordset() = default;

    bool eof() const { return m_pos >= m_rows.size(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    int recordCount() const { return m_rows.size(); }
    int absolutePosition() const { return m_pos; }
    void setAbsolutePosition(int pos);

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const { return m_fields.size(); }
    QString fieldName(int i) const { return m_fields.value(i); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const;  // -1 when there is no such field
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Values of the current row (or of the edit buffer while editing). Unknown field: 3265;
    // no current row: 3021.
    QVariant value(const QString &field) const;
    QVariant value(int i) const;
    QString text(const QString &field) const;  // "" for Null

    // Editing: edit() or addNew(), setValue(), then update() (or cancelUpdate()).
    void edit();
    void addNew();
    void setValue(const QString &field, const QVariant &v);
    void update();
    void cancelUpdate();
    void deleteRecord();
    bool isEditing() const { return m_editMode != EditMode::None; }
    // The row added or changed by the last update() becomes the current one.
    void moveToLastModified();

    // Finds the first (next) row that satisfies a condition over the recordset's fields, from the
    // start (after the current row). On no match the position stays and noMatch() is true.
    bool findFirst(const QString &condition, const QVariantList &params = {});
    bool findNext(const QString &condition, const QVariantList &params = {});
    bool noMatch() const { return m_noMatch; }

    // Reads the rows again from the file.
    void requery();
    bool updatable() const { return !m_table.isEmpty(); }
    QString baseTable() const { return m_table; }

private:
    friend class Database;
    Recordset(Database *db, const QString &tableOrSql, const QVariantList &params, RecordsetType type);
    void load();
    void checkCurrent() const;
    bool findFrom(int start, const QString &condition, const QVariantList &params);

    enum class EditMode { None, Edit, Add };
    Database *m_db = nullptr;
    QString m_sql;          // translated SELECT, with the hidden row id first when updatable
    QVariantList m_params;
    QString m_table;        // base table when updatable
    bool m_fullRow = false; // SELECT * over the base table: re-read rows after writes
    bool m_readOnly = false;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;  // lower-case name -> index
    QVector<QVariantList> m_rows;
    QVector<qint64> m_rowIds;
    int m_pos = 0;
    bool m_deletedCurrent = false;
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_buffer;
    QVector<bool> m_dirty;
    int m_lastModified = -1;
};

}  // namespace store
