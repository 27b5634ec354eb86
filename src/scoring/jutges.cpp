#include "scoring/jutges.h"

#include "store/database.h"

namespace scoring {

RecompteJutges ComptarJutges(store::Database &db)
{
    RecompteJutges r;
    try {
        store::Query q = db.query(QStringLiteral(
            "Select NumAparell, NumJut from Jutges where len(NumJut) <> 0 order by NumAparell desc,NumJut"));
        bool ownPanel[7] = {};
        while (q.next()) {
            r.comptats = true;
            const QVariant apparatus = q.value(0);
            const QString code = q.text(1);
            if (apparatus.isNull())
                continue;
            bool ok = false;
            const int a = apparatus.toInt(&ok);
            if (!ok || a < 0 || a > 6)
                continue;
            // The letter is compared as written: "d-1" counts for nothing.
            const QChar letter = code.isEmpty() ? QChar() : code.at(0);
            const bool isD = letter == QLatin1Char('D');
            const bool isE = letter == QLatin1Char('E');
            if (a >= 1) {
                ownPanel[a] = true;
                if (isD)
                    ++r.d[a];
                else if (isE)
                    ++r.e[a];
            } else {
                // Rows for every apparatus come last (NumAparell descending).
                for (int x = 1; x <= 6; ++x) {
                    if (ownPanel[x])
                        continue;
                    if (isD)
                        ++r.d[x];
                    else if (isE)
                        ++r.e[x];
                }
            }
        }
    } catch (const store::StoreError &) {
        // The counts keep what was read; a file that cannot be read counts no judge.
    }
    return r;
}

}  // namespace scoring
