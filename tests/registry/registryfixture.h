#pragma once

#include <QString>
#include <QVariantList>

namespace store {
class Database;
}

namespace registrytest {

// The program folder's General.mdb put back as it ships.
void restaurarGeneral();
QString general();

// Rows of the registry tables, with this discipline's flag unless flags says otherwise
// ("Fem" gives a row of another discipline only).
void gimnasta(store::Database &db, int codi, const QString &nom, const QString &club = QString(),
              const QString &flags = QStringLiteral("Rit"));
void jutge(store::Database &db, int codi, const QString &nom, const QString &categoria = QString());
void entrenador(store::Database &db, int codi, const QString &nom, const QString &club = QString());
void club(store::Database &db, int codi, const QString &nom, const QString &federacio = QString(), bool marcat = true);
void categoria(store::Database &db, const QString &nom, bool grup = false, bool marcada = false);
void federacio(store::Database &db, const QString &nom, const QString &abre, const QString &ter = QString(),
               bool marcada = true);
void categoriaJutge(store::Database &db, const QString &nom, bool marcada);

}  // namespace registrytest
