#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "registry/avisos.h"

namespace store {
class Database;
}

namespace registrytest {

// The program folder's General.mdb put back as it ships.
void restaurarGeneral();
QString general();
// One value of a query on the program folder's General.mdb, as text.
QString consultaGeneral(const QString &sql, const QVariantList &p = {});

// Answers given in advance; every notice and question is recorded.
struct Guio {
    QList<registry::Resposta> respostes;
    QList<registry::Avis> avisos;
    registry::Preguntador preguntador()
    {
        return [this](const registry::Avis &a) {
            avisos << a;
            return respostes.isEmpty() ? a.perDefecte : respostes.takeFirst();
        };
    }
    QStringList textos() const
    {
        QStringList t;
        for (const registry::Avis &a : avisos)
            t << a.text;
        return t;
    }
};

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
