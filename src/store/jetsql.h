#pragma once

#include <QString>
#include <functional>

namespace store {

// The statements are written in the dialect of the original desktop database engine; this turns
// them into SQLite's so that they keep their meaning: true/false become -1/0 (and 'True'/'False'
// written into or against a Yes/No column too), comparisons and Not used as values give -1/0, the
// engine's functions get their registered names and text results the JET collation, a quoted
// number compared with a numeric function is a number, "&" concatenates with Null as an empty
// text, "WHERE column" alone keeps the rows that are not Null, "Delete * from" loses its star,
// DISTINCTROW means distinct source rows, "TOP n" keeps the rows tied with the n-th,
// double-quoted texts become literals, and the column types of table definitions get SQLite types
// (every text column the JET collation). A malformed TOP throws StoreError.
struct TranslatedSql {
    QString sql;            // the SQLite statement (for SELECT ... INTO: the SELECT part)
    QString intoTable;      // non-empty for "SELECT ... INTO table FROM ...": the table to create
    QString topLimit;       // for "SELECT TOP n ...": the LIMIT clause that ends sql
};

// Answers whether a column name (lower case, without brackets) is a Yes/No column of the file.
using YesNoLookup = std::function<bool(const QString &column)>;

TranslatedSql translateJetSql(const QString &jetSql, const YesNoLookup &isYesNoColumn = {});

// Quotes a table or column name for SQLite ([name] form), for names taken from fixed lists.
QString quoteName(const QString &name);

}  // namespace store
