// Cost of the open's check of a competition's pages on a file of 5,000 and 20,000 gymnasts, or of
// the one number given as the argument, with four apparatus each:
//   quick check: the engine's check of its pages alone (an index is not compared with its table);
//   full check: the engine's whole check, every index compared with its table, as the open makes it;
//   open: the open's store pass as a sound file takes it (shell::llegirDades, then the schema pass,
//     the participants' keys and the texts, on the connection it read the file on), the full check
//     made once.
// Prints the best of several runs in milliseconds and the file's size. Before the open made the full
// check (the lighter check, made twice: as the file was read and by the schema pass), the open took
// 63 ms at 5,000 and 232 ms at 20,000 on the machine these figures come from.
//
// Target: at 20,000 gymnasts the open with its full check within 1.5 s, the check within 4x the
// quick one (at most one pass over each table and each index).
#include <QFileInfo>
#include <cstdio>

#include "shell/openfile.h"
#include "store/database.h"
#include "store/upgrade.h"
#include "support/benchtools.h"

int main(int argc, char **argv)
{
    testsupport::BenchCompeticions bench{"the open's check of a competition", "ms",
                                         "at 20,000 gymnasts the open with its full check within 1.5 s, the full check "
                                         "within 4x the quick one"};
    return testsupport::benchCompeticions(argc, argv, bench, [&](int gymnasts, const QString &path, testsupport::TestEnv &) {
        const int repeats = bench.repeats;
        const auto pragma = [&](const char *sql) {
            return testsupport::bestOfMs([] {}, [&] {
                store::Database db = store::Database::openReadOnly(path);
                store::Query q = db.query(QString::fromLatin1(sql));
                while (q.next()) {
                }
            }, repeats);
        };
        const double rapid = pragma("PRAGMA quick_check");
        const double complet = pragma("PRAGMA integrity_check");
        const double obertura = testsupport::bestOfMs([] {}, [&] {
            const shell::DadesFitxer d = shell::llegirDades(path, QString());
            store::ActualitzarVersioCompeticio(*d.connexio, QString(), nullptr, true);
        }, repeats);
        const bool bo = gymnasts < 20000 || (obertura <= 1500 && complet <= 4 * rapid);
        std::printf("  %6d gymnasts  %6.1f MB  quick check %8.1f  full check %8.1f (%.2fx)  open %8.1f%s\n", gymnasts,
                    QFileInfo(path).size() / 1e6, rapid, complet, complet / rapid, obertura, bo ? "" : "   <- over");
        return bo;
    });
}
