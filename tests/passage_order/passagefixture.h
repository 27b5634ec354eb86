#pragma once

#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// Small hand-made competitions for the order-of-passage tests.
namespace passagefixture {

// A competition copied from the shipped template, with no participants.
void crearCompeticio(const QString &path);

void afegirGim(store::Database &db, int dorsal, const QString &cognoms, const QString &categoria,
               bool conjunt = false, const QString &club = QStringLiteral("Club A"), const QString &grup = QString());
// The category's AparellsConjunts row: the apparatus (digits 1-6) its individuals and its groups
// perform ("2345" hoop, ball, clubs, ribbon).
void afegirCategoria(store::Database &db, const QString &categoria, const QString &individuals,
                     const QString &conjunts = QString());
// One Rot row; a total gives it results.
void afegirRot(store::Database &db, int num, int aparell, int subdivisio, int rotacio, int ordrePas,
               const QVariant &total = QVariant());

// Rot without its one-row-per-exercise key, as older files may hold it.
void treureClauRot(store::Database &db);

}  // namespace passagefixture
