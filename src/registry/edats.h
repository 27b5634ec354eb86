#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// The automatic category control: one rule per category (the range of ages it covers and the
// category a gymnast passes to when her age leaves it) and the control that moves the registry's
// gymnasts one step along those rules, marking with "%" those it cannot place.
namespace registry {

// A date as the registry stores it: a date, a date and time, an ISO text or a "dd/MM/yyyy" text;
// an invalid date when the value holds none.
QDate llegirData(const QVariant &v);

// The age reached in the year of today: the difference of the years of the two dates.
int edat(const QDate &naixement, const QDate &avui);

// Gives every listed category a rule row and removes the rules of categories no longer listed.
void sincronitzarRegles(store::Database &db, const QString &textCap);

// A rule is written only complete (range and destination) or empty.
bool reglaValida(const QVariant &de, const QVariant &a, const QString &desti);

// How a rule edited in the grid was saved.
enum class DesatRegla {
    Desada,         // the fields changed here are written
    SenseCanvis,    // nothing was changed here
    SenseRegistre,  // the rule is gone (deleted elsewhere): nothing written
    Incompleta      // with another computer's changes it would be neither complete nor empty: nothing written
};
// Writes, on the rule of key id (its IdAuto, never given again), the fields of "from", "to" and the
// target category (in that order) that the user changed since the load (carregada -> ara), found
// and checked in one transaction: a field left as loaded keeps what the file holds, so another
// computer's change to it stays. desada, when given, receives the rule as the file holds it after
// the save (Desada, SenseCanvis). Throws store::StoreError.
DesatRegla desarRegla(store::Database &db, qint64 id, const QVariantList &carregada, const QVariantList &ara,
                      QVariantList *desada = nullptr);

// Empties rules (by key, IdAuto); the rule of a category no longer listed is deleted instead. One
// transaction; when a rule is gone (deleted elsewhere) nothing is written and it returns false.
bool netejarRegles(store::Database &db, const QList<qint64> &rowids, const QString &textCap);

// Gymnasts of this discipline without the controlled category (column "Categoria" or
// "Categoria2") or without a date of birth.
int comptarSenseDades(store::Database &db, const QString &columna);

struct ResultatControl {
    int canviats = 0;
    int mantinguts = 0;
    int marcats = 0;
};
// Runs the control over the controlled column: the rules and the gymnasts are read and the
// gymnasts written in one transaction.
ResultatControl controlCategories(store::Database &db, const QString &columna, const QDate &avui);
// The texts of the end of the control: the two counts, and the question about the marked ones.
QString textResumControl(const ResultatControl &r, int idioma);
QString textPreguntaMarcats(const ResultatControl &r, int idioma);
// Takes the leading "%" off every gymnast of this discipline.
void treureMarques(store::Database &db);

}  // namespace registry
