#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "registry/avisos.h"

namespace store {
class Database;
}

// The substitution of one value of one field by another in every record of a person or club list
// (categories, clubs, federations picked from lists; address, town, postal code and province
// typed).
namespace registry {

struct CampSubstitucio {
    QString columna;
    bool llistes = false;  // the values are picked from lists (else typed)
    int codi1 = 0;         // the caption's message codes, as the sort choice of the browser
    int codi2 = 0;
};

// The fields offered for list kind tipus (0 gymnasts, 1 clubs, 3 judges, 6 coaches), in order.
QVector<CampSubstitucio> campsSubstitucio(int tipus);
QString textCamp(const CampSubstitucio &c, int idioma);
// The values in use of the field (gymnasts of this discipline; every club, judge or coach), and
// the values allowed (the discipline's individual categories; the other lists' marked values).
QStringList valorsEnUs(store::Database &db, int tipus, const QString &columna);
QStringList valorsPermesos(store::Database &db, int tipus, const QString &columna, const QString &textCap);

// Replaces antic by nou in the field after the questions (a count of the records, and in a typed
// field a second question before writing nothing); a club or federation picked from the lists
// brings its abbreviation along. One transaction. Returns true when the records changed.
bool substituir(store::Database &db, int tipus, const CampSubstitucio &camp, const QString &antic, const QString &nou,
                int idioma, const Preguntador &preguntar);

}  // namespace registry
