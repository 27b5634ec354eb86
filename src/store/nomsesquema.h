#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Names of a file's schema (tables, indexes, triggers, views, columns, collations) and the texts
// that define its objects, compared as the engine compares them.
namespace store {

// The key of such a name: ASCII letters of either case alike, every other character as it stands
// (two names that a Unicode case folding makes one may be two objects of the file).
QString clauNom(const QString &nom);

// Whether two such names are one to the engine.
bool mateixNom(const QString &a, const QString &b);

// Whether noms holds nom, by mateixNom.
bool conteNom(const QStringList &noms, const QString &nom);

// A piece of SQL text as the engine splits it: a bare word (a keyword or a name), a name in quotes
// ("", ``, []), a text in single quotes (both without their quotes, a doubled quote as one), or any
// other single character. Spacing and comments are no piece.
struct PecaSql {
    enum Tipus { Paraula, NomCitat, Text, Signe } tipus;
    QString text;
};
QVector<PecaSql> pecesSql(const QString &sql);

// A definition (a CREATE statement, or a part of one such as an index's condition) as the engine
// reads it, for telling whether two define the same: its words and quoted names by clauNom (a
// name quoted or not alike), its texts in quotes exactly as written, spacing and comments aside,
// and "IF NOT EXISTS" after the kind of object left out.
QString definicioComparable(const QString &sql);

}  // namespace store
