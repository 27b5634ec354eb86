#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "registry/avisos.h"
#include "registry/llistats.h"

namespace store {
class Database;
}

// What the record cards of the registry (gymnast, judge, coach, club) do to General.mdb: reading
// the records of the browser's list, the checks and questions of a save, the renames and
// federation changes a club carries into its gymnasts, and deletions. The cards' windows only show
// the boxes, ask the questions through the callback they pass and move to the record returned.
namespace registry {

enum class TipusFitxa { Gimnasta, Jutge, Entrenador, Club };

// The card of a person or club list (0, 3, 6, 1) and back.
TipusFitxa fitxaDeLlistat(int tipus);
int llistatDeFitxa(TipusFitxa t);
// The card's table, which is also the name of its display-name column.
QString taulaFitxa(TipusFitxa t);
// The column the browser's selection filters (gymnast and coach club, judge category, club
// federation).
QString columnaSeleccioFitxa(TipusFitxa t);
// The column of the federation abbreviation the grey box shows ("fed", club "Fed").
QString columnaFed(TipusFitxa t);

// A record as the card holds it: column name -> value. Only the columns present are written.
using Registre = QVariantMap;

// The record with that row id (every column of the table); empty when there is none.
Registre llegirRegistre(store::Database &db, TipusFitxa t, qint64 rowid);
// The row ids of the browser's list, in its order.
QList<qint64> registresDeLlistat(store::Database &db, const DescripcioLlistat &d, const QString &textCap);

// The display name of a person: surnames, a comma and the name; a club's trimmed name.
QString nomVisible(TipusFitxa t, const Registre &r);
// A code box's number: 0 when it is empty or does not read as a whole number.
qint32 codiDeText(const QString &text);

// What the card knew of its record when it was loaded or last stored.
struct Originals {
    qint64 rowid = -1;  // -1: a new record, not stored yet
    QString nom;        // display name (club: trimmed name)
    qint32 codi = 0;    // the code; for a new record the code proposed
    QString llicenciaFed;
    QString fed;        // club: the federation abbreviation
    // The boxes as the card showed the record when it was loaded (as the save reads them, texts
    // trimmed): a save of a stored record writes only the columns whose value differs from them,
    // so that a column changed by another computer meanwhile keeps its value. Empty: every column
    // given is written.
    Registre caixes;
};

struct ResultatGravar {
    enum class Estat {
        Desat,         // the record is stored (rowid)
        Refusat,       // nothing stored; the card stays in editing
        PresaControl,  // a record of other disciplines was taken over (rowid); the typed values are dropped
    };
    Estat estat = Estat::Refusat;
    qint64 rowid = -1;
    bool nou = false;        // a new record was stored
    int focus = -1;          // the box to focus (TxFitxa index)
    bool seleccionar = false;
    // A value put back into a box: the code restored after a duplicate, a club's old name.
    int caixaRestaurada = -1;
    QVariant valorRestaurat;
};

// Saves the card's values. The checks run in this order: unchanged keys store at once; a code
// of 0, an empty name or (persons) empty surnames are refused; a code another record holds is
// refused and the record's own code put back (a stored record goes on being saved under it);
// then a changed name: a person of this discipline with the same display name is a question for
// a gymnast and a refusal for a judge or coach, a record of other disciplines only is offered for
// take-over, a club name in use is refused; a club rename with gymnasts asks whether to carry it
// (Yes/No/Cancel) and a change of the federation is carried into the club's gymnasts. A
// federation licence held by another record is a notice only. A stored record gets only the
// columns changed since the card loaded it (Originals::caixes); when it is gone (deleted on another
// computer) nothing is stored and the card is told so. Everything stored by one save is one
// transaction. Throws store::StoreError when the file fails (nothing is stored then).
ResultatGravar gravarFitxa(store::Database &db, TipusFitxa t, const Originals &o, Registre valors, int idioma,
                           const Preguntador &preguntar);

struct ResultatEsborrar {
    bool esborrat = false;  // the record left this discipline's lists
    bool nomesRit = false;  // the record stays for other disciplines (only its Rit cleared)
};
// Deletes the record after the card's question; a club asks again when gymnasts belong to it
// (Yes moves them to "Independent"; No deletes nothing) and takes its teams with it unless the
// club stays for another discipline. One transaction, which reads the record again by its key (its
// disciplines, name and code as they stand then); a record deleted elsewhere since the card showed
// it is said (message 1330) and nothing is written. Throws store::StoreError.
ResultatEsborrar esborrarFitxa(store::Database &db, TipusFitxa t, qint64 rowid, int idioma,
                               const Preguntador &preguntar);

// How the browser's selected count moves after a save that changed the filtered column from
// antic to nou while the browser shows the selection seleccio: -1, 0 or +1.
int canviRecompteSeleccio(const QString &seleccio, const QString &antic, const QString &nou);

// The fixed discipline names of the take-over question of a card ("Masculina", "Femenina",
// "Aeròbic", then "Trampolin" for a gymnast, "Trampoli" for the others), for the flags set.
QString disciplinesDe(TipusFitxa t, const Registre &r);

}  // namespace registry
