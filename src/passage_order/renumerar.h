#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Database;
}

// Keeping Rot.OrdrePas whole when participants come and go outside the organiser.
namespace passage_order {

// Renumbers every Rot row 1 ... n in its present order of passage, writing only the rows whose
// number changes; returns how many were written. One transaction: a failure leaves Rot as it was
// (StoreError).
int RecalcularOrdredePas(store::Database &db);

}  // namespace passage_order
