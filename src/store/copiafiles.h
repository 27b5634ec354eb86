#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Moving a record from one table to another (a participant into the notebook of withdrawals and
// back) with every column it has: the columns are read from the file, never listed by hand, so a
// column a later version adds comes along.
namespace store {

class Database;

// The columns of `desti` that `origen` also has, in desti's order (names compared case folded).
QStringList columnesComunes(Database &db, const QString &origen, const QString &desti);

// Copies the rows of `origen` chosen by the condition `on` (with its parameters) into `desti`, every
// column both tables have; `fixats` gives columns of desti their value instead of the row's. An empty
// text is stored as Null. Returns the rows copied.
int copiarFiles(Database &db, const QString &origen, const QString &on, const QVariantList &params, const QString &desti,
                const QList<QPair<QString, QVariant>> &fixats = {});

}  // namespace store
