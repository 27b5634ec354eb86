#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "ranking/opcions.h"
#include "store/database.h"

// Small competition files for the ranking tests: a copy of the template with the rows a case needs,
// and a log of every value the engine writes into gim (kept by triggers in the file itself, so
// the engine's own connection is watched).
namespace rankingtest {

struct Gimnasta {
    int dorsal = 0;
    QString cognoms;
    QVariant categoria;
    QString club = QStringLiteral("Club");
    bool conjunt = false;
    QVariantList notes;  // Corda, Aro, Pilota, Masses, Cinta, Mans (missing = Null)
    QVariant total;
};

class Fitxer {
public:
    // A copy of the competition template (or of another template) at path, any earlier file
    // replaced, with the change log.
    explicit Fitxer(const QString &path, const QString &templateFile = QString());
    QString path() const { return m_path; }
    store::Database &db() { return m_db; }

    void afegir(const Gimnasta &g);
    // One exercise with its execution and difficulty totals.
    void exercici(int dorsal, int aparell, const QVariant &totalE, const QVariant &totalD, bool conjunt = false,
                  const QVariant &categoria = QVariant());
    // The value of a gim column of a bib (Null stays an invalid QVariant).
    QVariant valor(int dorsal, const QString &column);
    QString text(int dorsal, const QString &column) { return valor(dorsal, column).toString(); }
    // Values written into gim since the log was last cleared.
    int canvis();
    void netejarCanvis();
    void dades(const QString &column, const QVariant &value);

private:
    QString m_path;
    store::Database m_db;
};

// The options of a ranking run.
ranking::Opcions opcions(bool perCategoria, bool desempat, bool consulta = false);

// The shipped query-file template.
QString plantillaConsulta();

// "09.500"-style text of a mark given in thousandths.
QString nota(int thousandths);

}  // namespace rankingtest
