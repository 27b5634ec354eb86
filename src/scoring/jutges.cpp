#include "scoring/jutges.h"

#include "common/state.h"
#include "store/database.h"

namespace scoring {

namespace {

int *counterD(int aparell)
{
    using namespace common::state;
    static int *const d[] = {&NumJutgesDCor, &NumJutgesDAro, &NumJutgesDPil, &NumJutgesDMas, &NumJutgesDCin, &NumJutgesDMan};
    return d[aparell - 1];
}

int *counterE(int aparell)
{
    using namespace common::state;
    static int *const e[] = {&NumJutgesECor, &NumJutgesEAro, &NumJutgesEPil, &NumJutgesEMas, &NumJutgesECin, &NumJutgesEMan};
    return e[aparell - 1];
}

void clearCounts()
{
    common::state::JutgesComptats = 0;
    for (int a = 1; a <= 6; ++a) {
        *counterD(a) = 0;
        *counterE(a) = 0;
    }
}

}  // namespace

void ComptarJutges(store::Database &db)
{
    clearCounts();
    try {
        store::Query q = db.query(QStringLiteral(
            "Select NumAparell, NumJut from Jutges where len(NumJut) <> 0 order by NumAparell desc,NumJut"));
        bool ownPanel[7] = {};
        while (q.next()) {
            common::state::JutgesComptats = 1;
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
                    ++*counterD(a);
                else if (isE)
                    ++*counterE(a);
            } else {
                // Rows for every apparatus come last (NumAparell descending).
                for (int x = 1; x <= 6; ++x) {
                    if (ownPanel[x])
                        continue;
                    if (isD)
                        ++*counterD(x);
                    else if (isE)
                        ++*counterE(x);
                }
            }
        }
    } catch (const store::StoreError &) {
        // The counts keep what was read; a file that cannot be read counts no judge.
    }
}

void ComptarJutges()
{
    if (common::state::NomBaseDades.isEmpty()) {
        clearCounts();
        return;
    }
    try {
        store::Database db = store::Database::open(common::state::NomBaseDades,
                                                   QStringLiteral(";pwd=") + common::state::ContrasenyaCompeticio);
        ComptarJutges(db);
    } catch (const store::StoreError &) {
        clearCounts();
    }
}

}  // namespace scoring
