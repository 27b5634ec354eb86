#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The individual ranking: places per apparatus and all-around for every gymnast and every group,
// within each category or over the whole competition, with the tie-break rounds. Marks are read as
// numbers (the stored texts are not always of fixed width), every place is computed in memory from
// one read of the file, and only the values that changed are written, in one transaction.
namespace ranking {

// Receives the progress of a ranking run. The window that starts a run passes one (or registers a
// default one) and draws it as it likes.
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

// The sink used when a caller passes none (nullptr: no progress is shown).
void setProgressPerDefecte(ProgressoRanquing *progress);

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

// What a run did. A run never throws: a failure leaves the file as it was and is told here.
struct ResultatRanquing {
    bool ok = true;
    int valorsEscrits = 0;  // rank and tie-break values written
    QString error;
};

// Ranks every individual and group of the open file (state NomBaseDades), per category when
// OpcioRanquinCat is on, with tie-breaks when OpcioDesempat is on (only the all-around one, first
// stage, in a query file: ModeConsulta). Sets the ranking-pass variables of the state, leaves
// AparellActual at 7 and clears ResultatsCanviats when the run succeeded.
ResultatRanquing CalcularClassificacioIndividual(ProgressoRanquing *progress = nullptr);

// Re-ranks one kind of participant (groups when conjunts) around one participant's category: the
// category alone when OpcioRanquinCat is on (a Null category clears the places of that kind's
// participants without a category), else the whole kind. seleccio: the slots (0-6) to rank; empty = all,
// in the fixed order. Used after one exercise is accepted on a shared file.
ResultatRanquing ReclassificarCategoria(bool conjunts, const QVariant &categoria,
                                        const QVector<int> &seleccio = {});

// The two tie-breaks as stand-alone procedures over the state variables PassadaConjunts,
// CategoriaRanquing, ColumnaAparell, ColumnaRang, ValorEmpat and RangEmpat: every participant of
// the pass (and category) whose score equals ValorEmpat gets its place from RangEmpat upwards and
// a new Desempat. The caller does not write those places itself.
ResultatRanquing DesempatAparell();
ResultatRanquing DesempatTotal();

// Text of a tie-break value: "000.000" with the system's decimal separator (9.35 -> "009.350").
QString textDesempat(qint64 thousandths);

}  // namespace ranking
