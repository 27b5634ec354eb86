#include "scoring/allaround.h"

#include <QVector>

#include "common/marks.h"
#include "ranking/ordenar.h"

namespace scoring {

QString CalcularTotalGimnasta(const QString cells[6], bool selNotes, int numNotes)
{
    int count = 0;
    for (int i = 0; i < 6; ++i)
        if (!cells[i].trimmed().isEmpty())
            ++count;
    qint64 sum = 0;
    if (selNotes && count > numNotes) {
        // The best numNotes marks. They are ordered by value, so a mark typed without its leading
        // zero ("9.5") still counts as the smaller one against "10.000".
        if (numNotes >= 1 && numNotes <= 5) {
            QVector<double> values;
            for (int i = 0; i < 6; ++i)
                values << (cells[i].trimmed().isEmpty() ? -1.0 : double(common::markThousandths(cells[i])));
            ranking::OrdenarVector(values);
            for (int i = 0; i < numNotes; ++i)
                if (values.at(i) > 0)
                    sum += qint64(values.at(i));
        }
    } else {
        for (int i = 0; i < 6; ++i)
            sum += common::markThousandths(cells[i]);
    }
    if (sum == 0)
        return count == 0 ? QString() : QStringLiteral(" 0");
    return common::allAroundText(sum);
}

}  // namespace scoring
