// Cost of the checks the open makes on a competition of 5,000 and 20,000 gymnasts, or of the one
// number given as the argument, with four apparatus each: the participants' key check
// (store::garantirClausParticipants) and the cleaning of texts stored before their present form
// (store::netejarTextosDesats), through the schema pass every open runs:
//   sound: keys, counter, triggers, index and texts as shipped (the floor);
//   index gone: the index gim_IdGim dropped (the check finds it and makes it again);
//   every key shared: every participant on one key (each is given a fresh one);
//   texts to clean: every participant's name and club in the list and the order of passage
//     stored with a non-breaking space (the triggers noted each row);
//   texts, earlier program: the same, in a file without the notes' triggers (every row holding
//     such a text is noted first, in one statement per table).
// Each damaged file is checked from a fresh copy, so every timed run mends it. Prints the best of
// several runs in milliseconds, the whole open's store pass beside each check alone, and each
// against the sound file's.
//
// Target: at every size the open of a file with damaged keys takes at most three times the sound
// file's open, and every key check at most ten times the sound file's key check plus 100 ms (one pass
// over the participants whatever the damage, never a look-up per participant over them all); the
// text check of a sound file reads no text (at most 10 ms whatever the size); a file with texts to
// clean (written once, row by row) has every one cleaned, and nothing left to clean after.
#include <QFile>
#include <cstdio>

#include "store/clauparticipants.h"
#include "store/textosnets.h"
#include "store/database.h"
#include "store/upgrade.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

enum class Dany { Cap, SenseIndex, Compartides, Textos, TextosSenseNotes };

const char *nomDany(Dany d)
{
    switch (d) {
    case Dany::Cap:
        return "sound";
    case Dany::SenseIndex:
        return "index gone";
    case Dany::Compartides:
        return "every key shared";
    case Dany::Textos:
        return "texts to clean";
    case Dany::TextosSenseNotes:
        return "texts, earlier prog";
    }
    return "";
}

void danyar(const QString &path, Dany d)
{
    store::Database db = store::Database::open(path);
    if (d == Dany::SenseIndex)
        db.execute(QStringLiteral("drop index gim_IdGim"));
    if (d == Dany::Compartides) {
        db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
        db.execute(QStringLiteral("update gim set IdGim = 1"));
        db.execute(store::objectesClauParticipants().at(2));
    }
    if (d == Dany::TextosSenseNotes)
        testsupport::treureNotesDeTextos(db);
    if (d == Dany::Textos || d == Dany::TextosSenseNotes) {
        db.execute(QStringLiteral("update gim set Cognoms = replace(Cognoms, ' ', char(160)), Club = Club || char(160)"));
        db.execute(QStringLiteral("update Rot set Nom = replace(Nom, ' ', char(160)), Club = Club || char(160)"));
    }
}

struct Mesura {
    double obertura = 0;  // the open's store pass (file check, schema, keys, texts)
    double claus = 0;     // the key check alone, on an open connection
    double textos = 0;    // the text cleaning alone, on an open connection
    int noves = 0;
    int netejades = 0;    // rows the text cleaning changed
};

Mesura mesurar(const QString &model, const QString &path, Dany d, int repeats)
{
    Mesura m;
    const auto preparar = [&] {
        QFile::remove(path);
        QFile::copy(model, path);
        danyar(path, d);
    };
    m.obertura = testsupport::bestOfMs(preparar, [&] {
        store::InformeClaus informe;
        store::ActualitzarVersioCompeticio(path, QString(), QString(), &informe);
        m.noves = informe.clausNoves;
    }, repeats);
    std::unique_ptr<store::Database> db;
    m.textos = testsupport::bestOfMs([&] {
        db.reset();
        preparar();
        db = std::make_unique<store::Database>(store::Database::open(path));
    }, [&] { m.netejades = store::netejarTextosDesats(*db); }, repeats);
    m.claus = testsupport::bestOfMs([&] {
        db.reset();
        preparar();
        db = std::make_unique<store::Database>(store::Database::open(path));
    }, [&] { store::garantirClausParticipants(*db); }, repeats);
    // Mended by both checks, as the open mends it: sound now (the keys' check finds nothing more to
    // mend, and the text cleaning nothing more to clean).
    db.reset();
    preparar();
    db = std::make_unique<store::Database>(store::Database::open(path));
    store::garantirClausParticipants(*db);
    store::netejarTextosDesats(*db);
    if (!store::garantirClausParticipants(*db, nullptr, false) || store::netejarTextosDesats(*db) != 0)
        m.noves = -1;
    db.reset();
    QFile::remove(path);
    return m;
}

}  // namespace

int main(int argc, char **argv)
{
    // Before the cleaning wrote in one statement per table (one UPDATE per row), at 20,000 gymnasts
    // with every text to clean: the open 1.5-2.1 s, the text check alone about 1.1-1.6 s.
    testsupport::BenchCompeticions bench{
        "the open's participant key check and text cleaning", "ms; ratio to the sound file",
        "a file with damaged keys opens within 3x the sound file's, its key check within 10x + 100 ms, every shared key "
        "renewed, every text cleaned and then clean, the sound file's text check within 10 ms",
        "last round (one UPDATE per row), 20000 gymnasts, texts to clean: open 1500-2100 ms"};
    return testsupport::benchCompeticions(argc, argv, bench, [&](int gymnasts, const QString &model, testsupport::TestEnv &env) {
        const int repeats = bench.repeats;
        const QString path = env.path(QStringLiteral("obrir-%1.mdb").arg(gymnasts));
        const Mesura sa = mesurar(model, path, Dany::Cap, repeats);
        std::printf("  %6d gymnasts  %-20s open %8.1f          key check %8.1f          text check %8.1f\n", gymnasts,
                    nomDany(Dany::Cap), sa.obertura, sa.claus, sa.textos);
        // A file in its form: the text check reads no text, whatever the size.
        bool met = sa.netejades == 0 && sa.noves == 0 && sa.textos <= 10;
        for (Dany d : {Dany::SenseIndex, Dany::Compartides, Dany::Textos, Dany::TextosSenseNotes}) {
            const Mesura m = mesurar(model, path, d, repeats);
            const bool textos = d == Dany::Textos || d == Dany::TextosSenseNotes;
            // A file with texts to clean is written once, row by row: its open is reported, not held
            // to the damaged keys' ratio.
            const bool bo = (textos || m.obertura <= 3 * sa.obertura) && m.claus <= 10 * sa.claus + 100 && m.noves >= 0
                            && (d != Dany::Compartides || m.noves == gymnasts)
                            && (!textos || m.netejades == gymnasts * 5);
            met = met && bo;
            std::printf("  %6d gymnasts  %-20s open %8.1f %5.2fx   key check %8.1f %6.2fx   text check %8.1f %6.2fx   "
                        "new keys %d, texts cleaned %d%s\n",
                        gymnasts, nomDany(d), m.obertura, m.obertura / sa.obertura, m.claus, m.claus / sa.claus, m.textos,
                        m.textos / sa.textos, m.noves, m.netejades, bo ? "" : "   <- over");
        }
        return met;
    });
}
