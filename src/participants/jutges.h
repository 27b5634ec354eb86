#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "store/canvis.h"

namespace store {
class Database;
}

// The judges panel of a competition (table Jutges): apparatus names in the language in use, the
// locks of judges who gave marks, the function codes ("D-1", "E-2") kept 1..n per letter and
// apparatus, deletions, and the draw of judges over the six apparatus.
namespace participants::jutges {

// The name of apparatus 0 (every apparatus) to 6 in a language; "" for any other number.
QString nomAparell(int aparell, int idioma);
// The number of an apparatus name of that language (0-6); -1 when it names none.
int numAparell(const QString &nom, int idioma);

struct Jutge {
    qint64 id = 0;  // rowid; 0 for a judge not stored yet
    QString nom, fed, club, aparell, numJut;
    int numAparell = -1;  // -1: none
    int tipusCom = 0;     // 0: none
    bool bloquejat = false;
    QVariantList fila;  // every column of its row as read, in the schema's order
};

// Every judge in the panel's order (apparatus, kind of function, code).
QList<Jutge> llegir(store::Database &db);
Jutge llegirJutge(store::Database &db, qint64 id);

// Rewrites every judge's apparatus name in the language when the first judge with an apparatus
// carries another language's name. True when rewritten.
bool posarNomsAparells(store::Database &db, int idioma);
// Recomputes SiNoRes: a judge is locked once an exercise of its apparatus (of any apparatus for a
// judge of every apparatus) holds a value in its mark column; nobody is locked while no gymnast
// has a total. Codes whose letter has no mark column never lock. A D or E judge's mark column is
// the box the desk's strip gives her for her apparatus's panel (the second of two D judges: D3; the
// second of 2 to 5 E judges: E3); in a competition judged without phones (XarxaMobil 0) the column
// of her code (D2, E2), where a terminal typing only some judges' boxes writes them, counts too.
void calcularBloquejos(store::Database &db);

// A judge the panel showed is changed on the row that still holds every column as it was shown,
// looked up inside the write (a row id is a place: a judge added after the last one was deleted
// takes its id again); when none does, nothing is written (message 1336).

// Stores a new judge (name, federation, club); returns its id. An empty name stores nothing (0).
qint64 afegir(store::Database &db, const QString &nom, const QString &fed, const QString &club);
// Stores the name, federation and club of the judge shown as `mostrat` that differ from it, and no
// other field; an empty name is refused (SenseCanvis).
store::Escriptura desarDades(store::Database &db, const Jutge &mostrat, const QString &nom, const QString &fed,
                             const QString &club);

// The outcome of a choice on a judge. codi is the message code of a refusal (0285 locked, 0287
// apparatus full, 0291 code taken, 1336 the judge shown is no longer there) or 0 when done; text is
// the message to show ("" when done).
struct Resposta {
    int codi = 0;
    QString text;
    bool fet() const { return codi == 0; }
};

// A function (letter 'D' or 'E') chosen for a judge. A judge without an apparatus is left as it is.
Resposta triarFuncio(store::Database &db, const Jutge &mostrat, QChar lletra, int idioma);
// An apparatus (0-6) chosen for a judge; -1 clears the apparatus of a judge without a code.
Resposta triarAparell(store::Database &db, const Jutge &mostrat, int aparell, int idioma);
// The code of a judge cleared; the judges left behind are renumbered.
Resposta esborrarCodi(store::Database &db, const Jutge &mostrat, int idioma);

// Deletes the judges; locked ones stay (bloquejats counts them). The apparatus that lost a
// judge are renumbered. A deletion that would renumber a locked judge is refused as a whole
// (refusat set, nothing deleted). A judge shown that is no longer there is left (desapareguts).
struct ResultatEsborrar {
    int esborrats = 0;
    int bloquejats = 0;
    int desapareguts = 0;
    bool refusat = false;
};
ResultatEsborrar esborrar(store::Database &db, const QList<Jutge> &mostrats);

// ---- Draw --------------------------------------------------------------------------------------

// Figures per apparatus (1-6) as the draw window shows them.
struct Figures {
    int expertes[7] = {};
    int jutges[7] = {};
    int total = 0;
    int designades = 0;
};
Figures llegirFigures(store::Database &db);

struct OpcionsSorteig {
    bool expertes1 = false;  // draw the experts Nº 1
    bool expertes2 = false;  // draw the experts Nº 2
    bool totes = false;      // the judges already designated are drawn again
    int idioma = 1;
    // A number in [0, 1); the program's random source when empty.
    std::function<double()> aleatori;
};

// The outcome: codi 0 done, 301 no candidate, 302 n too many, 304 n missing; text the message.
struct ResultatSorteig {
    int codi = 0;
    int n = 0;
    QString text;
    bool fet() const { return codi == 0; }
};
// Draws the judges over the six apparatus in one transaction; a refusal writes nothing. Judges
// who gave marks and codes beginning with "L" or "T" are never drawn.
ResultatSorteig sortejar(store::Database &db, const OpcionsSorteig &opcions);

}  // namespace participants::jutges
