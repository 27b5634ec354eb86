#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace import_export {

// Asks where a surname ends among candidates (primer: the first surname, else the second).
using TriadorCognom = std::function<QString(bool primer, const QStringList &candidats)>;

// The display name of an imported row by the organisation's recipe (rows of FormatCognoms, each a
// two-character code, " - " and a text). Without a mapped name column the name is empty; the plain
// "surnames, name" stands when the recipe is empty, starts with code 1 or does not apply (rows of
// another competition, whose names are finished display names).
QString nomImportat(const QStringList &recepta, bool receptaActiva, const QString &nom, const QString &cognoms,
                    bool nomMapejat, bool cognomsMapejat, const TriadorCognom &triar);

// Typed apostrophes become the acute accent the program stores.
QString treureApostrof(const QString &text);

}  // namespace import_export
