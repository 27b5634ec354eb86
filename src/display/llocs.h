#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

// The places of a ranking page: the text of each row's place and the podium cut (the rows of
// places 1 to 3, ties included). Rows come in falling mark order.
namespace display {

struct FilaLloc {
    QVariant nota;   // the row's mark as stored (null or empty: not marked)
    QVariant rang;   // the stored rank, read when ties are broken
};

// The number of rows of the podium page: every row of places 1 to 3, ties included, up to the
// first row without a mark. desempat: ties are broken by the stored rank.
int tallPodi(const QVector<FilaLloc> &files, bool desempat);

// The place text of each row: " " + place + ".-" on the row that starts a place; the other rows
// of a tie repeat it on a podium page and are empty on a normal page; rows from the first without
// a mark are empty.
QStringList textosRang(const QVector<FilaLloc> &files, bool desempat, bool podi);

}  // namespace display
