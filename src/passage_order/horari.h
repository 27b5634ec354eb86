#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "store/canvis.h"

namespace store {
class Database;
}

// The schedule: each subdivision's start time (HE, "9:30") and time per exercise (HC, "2'30"),
// one Horari row per subdivision kept in step with the subdivisions stored in Rot.
namespace passage_order {

struct EstatHorari {
    bool hiHaRot = false;        // Rot has rows (else there is no schedule to keep)
    bool senseSubdivisio = false;  // the first Rot row has subdivision 0 (NoSubDivisio)
};

// Brings Horari in step with Rot: the repeated rows of a subdivision go (the first stays), each
// subdivision of Rot gets a row (seeded from its Rot times), rows of subdivisions Rot no longer
// has go; without subdivisions the table keeps one row (subdivision 0). Nothing changes when Rot
// is empty. One transaction (StoreError on failure).
EstatHorari sincronitzarHorari(store::Database &db);

// One row of the schedule as the window lists it.
struct FilaHorari {
    QVariant clau;     // its Subdivisio as stored: the row's subdivision names it (one row each)
    int subdivisio = 0;
    QString he, hc;
};
// The rows in the window's order: by subdivision, start time and exercise time (both descending).
QVector<FilaHorari> llegirHorari(store::Database &db);
// Stores an edited value on the row of the subdivision the window showed (clau, FilaHorari::clau),
// found inside the write; columna 0 the start time, 1 the exercise time; carregat the value the
// window showed. Only that field is written, so another computer's change to the other one stays.
// An empty text is stored as Null. SenseRegistre: the subdivision's row is gone (another computer's
// schedule left it out with its subdivision) and nothing is written; a row another computer gave
// the same row id meanwhile is never touched. Throws StoreError.
store::Escriptura gravarHorari(store::Database &db, const QVariant &clau, int columna, const QString &carregat,
                               const QString &valor);

// The start time as the window stores it: "930" gives "9:00", "17:3" "17:30", "24:15" "0:15",
// "25:75" "2:00"; an empty text stays empty.
QString normalitzarHora(const QString &text);

// The 36 exercise times offered, "1'", "1'10" ... "6'50".
QStringList tempsExercici();

// The exercise time in seconds: 60 x minutes + seconds; empty counts as "3'" and a text without an
// apostrophe as 180 seconds.
int segonsExercici(const QString &hc);

}  // namespace passage_order
