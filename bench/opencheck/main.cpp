// Cost of the open's check of a competition's pages on a file of 5,000 and 20,000 gymnasts, or of
// the one number given as the argument, with four apparatus each:
//   quick check: the engine's check of its pages alone (an index is not compared with its table);
//   full check: the engine's whole check, every index compared with its table, as the open makes it;
//   open: the open's store pass as a sound file takes it (shell::llegirDades, then the schema pass,
//     the participants' keys and the texts, on the connection it read the file on), the full check
//     made once;
//   open, texts to clean: the same open of the file when every text typed into the participants',
//     the order of passage's and the withdrawn's rows holds a non-breaking space at its end (each row
//     noted for the cleaning), its first open (each run from a fresh copy): the cleaning writes
//     one UPDATE for each table over the rows noted (so many are printed).
// Prints the best of several runs in milliseconds and the file's size. Before the open made the full
// check (the lighter check, made twice: as the file was read and by the schema pass), the open took
// 63 ms at 5,000 and 232 ms at 20,000 on the machine these figures come from. The open with every
// text to clean, first measured on a busy machine at 20,000: 1.5-1.9 s beside 180-220 ms for the
// sound file's open (100,000 rows noted); of it, the one UPDATE of the order of passage's 80,000
// rows takes 0.9-1.4 s, that of the participants' 0.2-0.3 s. Once the cleaning's writes no longer
// run the noting triggers (whose notes it deletes): 1.06 s beside 320 ms for the sound file's open
// on a busier machine; the cleaning's instructions under callgrind at 2,000 gymnasts (five opens)
// went from 3.57 to 1.93 billion.
//
// Target: at 20,000 gymnasts the open with its full check within 1.5 s, the check within 4x the
// quick one (at most one pass over each table and each index).
#include <QFile>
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
        // Every typed text to clean, noted by the file's own triggers as any program's write notes it.
        const QString brut = path + QStringLiteral(".brut"), obert = path + QStringLiteral(".obert");
        QFile::remove(brut);
        QFile::copy(path, brut);
        {
            store::Database db = store::Database::open(brut);
            for (const char *sql : {"UPDATE gim SET Cognoms = Cognoms || char(160), Club = Club || char(160), Categoria = Categoria || char(160)",
                                    "UPDATE Rot SET Nom = Nom || char(160), Club = Club || char(160), Categoria = Categoria || char(160)",
                                    "UPDATE Baixes SET Cognoms = Cognoms || char(160)"})
                db.execute(QString::fromLatin1(sql));
        }
        qint64 netejades = 0;
        const double textos = testsupport::bestOfMs(
            [&] {
                QFile::remove(obert);
                QFile::copy(brut, obert);
                store::Database db = store::Database::openReadOnly(obert);
                netejades = db.scalar(QStringLiteral("SELECT count(*) FROM TextosPerNetejar")).toLongLong();
            },
            [&] {
                const shell::DadesFitxer d = shell::llegirDades(obert, QString());
                store::ActualitzarVersioCompeticio(*d.connexio, QString(), nullptr, true);
            },
            repeats);
        {
            store::Database db = store::Database::openReadOnly(obert);
            if (db.scalar(QStringLiteral("SELECT count(*) FROM gim WHERE instr(Cognoms, char(160)) > 0")).toLongLong() != 0)
                netejades = -1;
        }
        QFile::remove(brut);
        QFile::remove(obert);
        const bool bo = gymnasts < 20000 || (obertura <= 1500 && complet <= 4 * rapid);
        std::printf("  %6d gymnasts  %6.1f MB  quick check %8.1f  full check %8.1f (%.2fx)  open %8.1f  open, texts to clean "
                    "%8.1f (%lld rows noted%s)%s\n",
                    gymnasts, QFileInfo(path).size() / 1e6, rapid, complet, complet / rapid, obertura, textos, netejades,
                    netejades < 0 ? ", left uncleaned" : "", bo && netejades >= 0 ? "" : "   <- over");
        return bo && netejades >= 0;
    });
}
