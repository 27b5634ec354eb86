#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

namespace store {
class Database;
}

namespace network {

// The queue of exercises not yet accepted (bib, apparatus) in the order of passage; it always has
// at least one entry, and an empty queue is a single entry with bib 0.
using CuaExercicis = QVector<QPair<int, int>>;

// The shared file's last-modification time as text, read afresh (never cached); "" when the file
// cannot be read.
QString tempsModificacio(const QString &path);

// Marker of DataFitxerVista: check the file at every tick.
inline const QString SegueixRotant = QStringLiteral("Segueix Rotant");

// The state of the shared-file refresh of a competition control or viewer computer.
struct EstatRefresc {
    QString DataFitxerVista;     // "" no queue taken; a time text (resting); SegueixRotant
    int PassadesSenseTrobar = 0;
};

// The result (Rot.TOTAL) of each accepted exercise (bib, apparatus) as this computer last saw it:
// taken with the queue, and kept by the desk at each acceptance here. An accepted exercise whose
// result in the file differs was accepted again elsewhere.
using AcceptatsVistos = QHash<QPair<int, int>, QString>;

// Empties a queue to its single empty entry.
void buidarCua(CuaExercicis &cua);
inline bool cuaBuida(const CuaExercicis &cua) { return cua.isEmpty() || cua.first().first == 0; }

// Takes the queue: the exercises of apparatus 1-6 not accepted yet, in the order of passage. With
// none, DataFitxerVista becomes ""; otherwise the file's time, and the retry count 0. A file that
// cannot be read leaves the queue empty and DataFitxerVista unchanged. With `vistos`, the accepted
// exercises' results are taken too.
void CREARMATRIUACTUALITZAR(store::Database &db, const QString &path, CuaExercicis &cua, EstatRefresc &estat,
                            AcceptatsVistos *vistos = nullptr);

// Whether a refresh pass has anything to look at: a queue was taken and the file's time differs
// from the one recorded.
bool calPassada(const QString &path, const EstatRefresc &estat);

// The first queued exercise that is accepted in the file now (at most one per pass); none when the
// queue is empty or none of its exercises has been accepted.
std::optional<QPair<int, int>> primerAcceptat(store::Database &db, const CuaExercicis &cua);

// The first accepted exercise, in the order of passage, whose result in the file is not the one
// this computer saw (another computer replaced it); exercises it never saw accepted are left to
// the queue.
std::optional<QPair<int, int>> primerReemplacat(store::Database &db, const AcceptatsVistos &vistos);

// Takes an entry off the queue (clearing it instead when it is the only one).
void treureDeCua(CuaExercicis &cua, const QPair<int, int> &entrada);

// Settles a pass: after a take-over the state stays so the next tick looks again; otherwise 11
// passes keep checking at every tick and the twelfth rests on the file's time T, when the file did
// not change during the pass (tempsAra equals T).
void assentar(EstatRefresc &estat, bool trobat, const QString &T, const QString &tempsAra);

}  // namespace network
