#pragma once

// Helpers shared by the ranking and the qualification: a plain read of one statement on the open
// file, the grouping of category (or club) names under the text order of the file, and the
// numeric reading of marks. Private to the ranking library.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "store/database.h"

struct sqlite3_stmt;

namespace ranking::detail {

// Score and rank columns of gim by slot: apparatus 1-6, then the all-around.
constexpr int NumSlots = 7;
constexpr int SlotTotal = 6;
inline const char *const ColumnesNota[NumSlots] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total"};
inline const char *const ColumnesRang[NumSlots] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan", "RanTot"};

// One SELECT read row by row straight from the connection's prepared statement (no value
// wrapping): the reads of the ranking run over thousands of rows. The text must need no dialect
// translation.
class Lectura {
public:
    Lectura(store::Database &db, const QString &sql, const QVariantList &params = {});
    ~Lectura();
    Lectura(const Lectura &) = delete;
    Lectura &operator=(const Lectura &) = delete;

    bool next();
    bool isNull(int i) const;
    QString text(int i) const;  // "" for Null
    qint64 integer(int i) const;

private:
    store::Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_cached = false;
    QString m_sql;
};

// Names grouped the way the file compares them (case-insensitive, accents significant): equal
// names share one index, and indexes can be listed in the file's text order.
class Agrupador {
public:
    // Index of the group of name (a new one when no earlier name is equal to it).
    int grup(const QString &name);
    int count() const { return int(m_representants.size()); }
    const QString &representant(int g) const { return m_representants.at(g); }
    // Group indexes in the file's text order of their names.
    QVector<int> ordenats() const;

private:
    QHash<QString, int> m_exact;
    QStringList m_representants;
};

// The columns of a table, to read optional ones only where the file has them.
QStringList columnesDe(store::Database &db, const QString &table);
bool conte(const QStringList &columns, const QString &name);  // case-insensitive

}  // namespace ranking::detail
