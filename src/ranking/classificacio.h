#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "ranking/opcions.h"

namespace store {
class Database;
}

// The individual ranking: places per apparatus and all-around for every gymnast and every group,
// within each category or over the whole competition, with the tie-break rounds. Marks are read as
// numbers (the stored texts are not always of fixed width), every place is computed in memory from
// one read of the file, and only the values that changed are written, in one transaction.
namespace ranking {

// Receives the progress of a ranking run. The window that starts a run passes one and draws it as
// it likes.
class ProgressoRanquing {
public:
    virtual ~ProgressoRanquing() = default;
    // The run starts: switch the fill on, at 0.
    virtual void inici() {}
    // A new percentage, 0-100 (called only when it changes).
    virtual void percentatge(int percent) = 0;
    // The run is over.
    virtual void fi() {}
};

// The steps of a ranking run, in their fixed order: the all-around tie-break runs last, so its
// value is the one Desempat keeps.
struct PasRanquing {
    int slot;                 // 0-5 apparatus 1-6, 6 all-around
    const char *columnaNota;  // score column
    const char *columnaRang;  // rank column
};
const QVector<PasRanquing> &passosRanquing();  // Corda, Mans, Cinta, Masses, Aro, Pilota, Total

// The category marker of a whole-competition run (CategoriaRanquing).
QString marcadorTotaCompeticio();

// Where a run stood when it ended: the kind and category of its last pass, the columns of its last
// step and the last tie it handed to a tie-break (each unset when the run never got there). The
// window side keeps these as its ranking-pass variables.
struct EstatPassada {
    std::optional<bool> conjunts;
    std::optional<QString> categoria;  // a category, or marcadorTotaCompeticio()
    std::optional<int> pas;            // 1-7, the step in the fixed order
    std::optional<QString> columnaAparell;
    std::optional<QString> columnaRang;
    std::optional<QString> valorEmpat;
    std::optional<int> rangEmpat;
};

// What a run did. A run never throws: a failure leaves the file as it was and is told here.
struct ResultatRanquing {
    bool ok = true;
    int valorsEscrits = 0;  // rank and tie-break values written
    QString error;          // the engine's text of the failure
    int numeroError = 0;    // the engine's error number and the name it is about (0: error tells it alone)
    QString objecteError;
    EstatPassada estat;
};

// Ranks every individual and group of the file, per category when opcions.perCategoria, with
// tie-breaks when opcions.desempat (only the all-around one, first stage, in a query file), in one
// write transaction on db.
ResultatRanquing classificar(store::Database &db, const Opcions &opcions, ProgressoRanquing *progress = nullptr);

// Re-ranks one kind of participant (groups when conjunts) around one participant's category: the
// category alone when opcions.perCategoria (a Null category clears the places of that kind's
// participants without a category), else the whole kind. seleccio: the slots (0-6) to rank; empty =
// all, in the fixed order. Used after one exercise is accepted on a shared file.
ResultatRanquing reclassificarCategoria(store::Database &db, const Opcions &opcions, bool conjunts,
                                        const QVariant &categoria, const QVector<int> &seleccio = {});

// One tie handed over on its own: the participants of one kind (and category, or the whole
// competition) whose score in columnaAparell equals valor share the place rang.
struct Empat {
    bool conjunts = false;
    QString categoria;       // a category, or marcadorTotaCompeticio()
    QString columnaAparell;  // "Corda" ... "Total"
    QString valor;           // the tied score text
    int rang = 0;
};

// The two tie-breaks as stand-alone steps: every participant of the tie gets its place from
// empat.rang upwards and a new Desempat. The caller does not write those places itself.
ResultatRanquing desempatAparell(store::Database &db, const Opcions &opcions, const Empat &empat);
ResultatRanquing desempatTotal(store::Database &db, const Opcions &opcions, const Empat &empat);

// Text of a tie-break value: "000.000" with the system's decimal separator (9.35 -> "009.350").
QString textDesempat(qint64 thousandths);

}  // namespace ranking
