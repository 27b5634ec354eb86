#pragma once

#include <QString>

namespace store {

// The statements are written in the dialect of the original desktop database engine; this turns
// them into SQLite's: true/false become -1/0, the engine's functions get their registered names,
// "&" concatenates, "Delete * from" loses its star, double-quoted texts become literals, and the
// column types of table definitions get SQLite types (every text column the JET collation).
struct TranslatedSql {
    QString sql;            // the SQLite statement (for SELECT ... INTO: the SELECT part)
    QString intoTable;      // non-empty for "SELECT ... INTO table FROM ...": the table to create
};

TranslatedSql translateJetSql(const QString &jetSql);

// Quotes a table or column name for SQLite ([name] form), for names taken from fixed lists.
QString quoteName(const QString &name);

}  // namespace store
