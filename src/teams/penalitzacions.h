#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {
class Database;
}

// Team penalties: the table PenEquip of a competition (one row per penalty: its number, the club, the
// value and a description) and the per-club totals written into gim.PenEquip, which the team score
// takes off the team total.
namespace teams {

// A penalty value as typed, brought into its stored form: two integer digits and three decimals with
// a point ("5" -> "05.000", "1.5" -> "01.500", "12.3456" -> "12.345"), "0" for a zero value, "" for
// an empty one. A value that begins with the separator, or whose integer part has more than two
// digits, is refused (valid false).
struct ValorPenalitzacio {
    bool valid = true;
    QString text;
};
ValorPenalitzacio normalitzarPenalitzacio(const QString &typed);

// One key typed into the penalty value: digits, Backspace and Escape are taken; "." or "," is the
// decimal separator (taken as "." once, never into an empty value); Enter moves on; anything else is
// refused. separador tells whether the value being edited holds a separator already, and is kept up
// to date here.
enum class TeclaPenalitzacio { Acceptada, Refusada, Seguent };
struct JudiciTecla {
    TeclaPenalitzacio judici = TeclaPenalitzacio::Refusada;
    QChar caracter;  // the character to put in (a "," becomes ".")
};
JudiciTecla jutjarTecla(const QString &textActual, bool &separador, QChar tecla, bool backspace, bool escape,
                        bool enter);

// The number of the n-th penalty: "PEN" + n.
QString numeroPenalitzacio(int n);

struct Penalitzacio {
    qint64 id = 0;  // the row's key; 0 for a penalty not stored yet
    QString numero;
    QString club;
    QString valor;
    QString descripcio;
};

// Every penalty, ordered by its number as text (PEN10 before PEN2). Throws store::StoreError.
QList<Penalitzacio> llegirPenalitzacions(store::Database &db);
// The rows of PenEquip; 0 when the table cannot be read.
int comptarPenalitzacions(store::Database &db);
// The clubs a penalty can be given to: every club name of gim, in the file's text order.
QStringList clubsPenalitzables(store::Database &db);

// Stores a new penalty (p.id 0; p.id is set). A penalty without a club is not stored (false). A
// penalty without a number takes the next one: comptador goes up by one and the number becomes
// "PEN" + comptador. Throws store::StoreError.
bool desarPenalitzacio(store::Database &db, Penalitzacio &p, int &comptador);
// Stores the cells of a stored penalty that the window changed since it read `carregada` (club,
// value, description), found by its key; the cells left alone keep what the file holds now.
// Returns false when the penalty is gone (deleted elsewhere): nothing is written. Throws
// store::StoreError.
bool desarCanvisPenalitzacio(store::Database &db, const Penalitzacio &carregada, const Penalitzacio &ara);

// Deletes the penalties with these keys and numbers the rest PEN1, PEN2 ... in the order they were
// added; returns the number of penalties left. Throws store::StoreError.
int esborrarPenalitzacions(store::Database &db, const QList<qint64> &ids);
int renumerarPenalitzacions(store::Database &db);

// A club's team penalty: the sum of its rows of PenEquip, in thousandths. This table is where a club's
// penalty lives; gim.PenEquip repeats it on each of the club's rows for the readers of the rows.
struct PenalitzacioClub {
    QString club;        // as its first penalty spells it
    QString clau;        // the name case-folded, as the team engines group clubs
    qint64 milesimes = 0;
};
// Every club with a penalty row, in the file's order of club names. Throws store::StoreError.
QList<PenalitzacioClub> penalitzacionsPerClub(store::Database &db);
// What gim.PenEquip holds for a club's penalty: "00,000", Null when it is 0.
QVariant valorPenEquip(qint64 milesimes);

// Rewrites gim.PenEquip: with siSHaEsborrat every value is cleared first; with siHiHaCanviPen each
// club's penalties are added up and the sum ("00,000") written into every row of the club, Null when
// it is zero. Returns true when the results must be ranked again (either flag was 1). Throws
// store::StoreError.
bool gravarPenalEquip(store::Database &db, int siHiHaCanviPen, int siSHaEsborrat);

}  // namespace teams
