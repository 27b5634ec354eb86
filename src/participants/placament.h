#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace store {
class Database;
}

// The place of a participant in the order of passage, as the participant form chooses it: the
// apparatus the participant's category performs, the first rotation of a subdivision, and the
// placement itself.
namespace participants {

// An entry of the apparatus list: its text and the apparatus it starts on (1-6).
struct EntradaAparell {
    QString text;
    int aparell = 0;
};
// The apparatus of a category (AparellsConjunts): for a gymnast the apparatus whose individual
// flag is "1", by name; for a group the codes of its group columns ("5 Pilota", "3 Pilota 2 Cinta").
// noms: the six apparatus names in the user's language.
QList<EntradaAparell> aparellsCategoria(store::Database &db, const QString &categoria, bool conjunt, const QStringList &noms);

// A row of the first rotation of a subdivision; clau is the key of the participant holding its
// bib (0 when none does).
struct FilaRotacio {
    int ordrePas = 0;
    qint64 num = 0;
    QString nom, club;
    int aparell = 0;
    qint64 clau = 0;
};
QList<FilaRotacio> primeraRotacio(store::Database &db, int subdivisio);

// The lowest subdivision holding a category in the order of passage; 0 when none.
int subdivisioCategoria(store::Database &db, const QString &categoria);

// Where a participant goes: its subdivision, its apparatus in rotation order (the chosen one
// first), and the gymnast it goes before (or, with despres, after): the participant of key
// clauReferencia, under the bib she carries when the placement is written, else (rows without a
// participant) the rows of bib referencia; no reference (or one no longer there) appends the rows
// after the last.
struct Lloc {
    int subdivisio = 0;
    QList<int> aparells;
    qint64 referencia = 0;
    qint64 clauReferencia = 0;
    bool despres = false;
};
struct Identitat {
    qint64 clau = 0;      // her key (gim.IdGim): what finds her, whatever bib she carries now
    qint64 dorsal = 0;    // the bib she was read under
};
// The apparatus of the participant's present rows that would be removed with their results (an
// exercise accepted or with a mark) by placing it on `aparells`.
QList<int> exercicisPerdudes(store::Database &db, qint64 dorsal, const QList<int> &aparells);
// Places the participant: its rows are taken out, the others renumbered, and one row per
// apparatus put before (after) the reference gymnast's row of each rotation; an exercise on an
// apparatus the participant keeps keeps its marks. The order of passage stays numbered 1 to n in
// (subdivision, order) order. Her new rows carry her name, category, club and institution as her
// row holds them then. One transaction, which finds the participant by her key: returns
// the bib she was placed under, 0 (nothing placed) when no participant holds her key any more.
// exercicisNous, when given, runs inside that transaction with her key when she gains an exercise
// on an apparatus she had none on (a write of its own that fails leaves her as she was).
qint64 collocar(store::Database &db, const Identitat &p, const Lloc &l,
                const std::function<void(store::Database &db, qint64 clau)> &exercicisNous = {});

}  // namespace participants
