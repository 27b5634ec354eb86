// The open competition's group apparatus descriptions read from AparellsConjunts.
#include <QtTest>

#include "support/testmain.h"
#include "common/state.h"
#include "store/aparellsconjunts.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

// Fills a fresh competition file, names it in the shared NomBaseDades and calls the reader, which
// takes no argument and leaves its result in two shared arrays. The checks therefore depend on the
// order of the assignments and calls.
class TstAparellsConjunts : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void descriptions()
    {
        const QString path = env->path("groups.mdb");
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        testsupport::buildCompetition(path, spec);
        {
            // The block closes this connection before the reader is called.
            store::Database db = store::Database::open(path);
            db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Aleví', '', '0')");
            db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Infantil d''Or', '2', '0')");
            db.execute("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Cadet', '3', '0')");
        }
        // Planted so that the empty text expected at index 5 can only come from the read clearing
        // it.
        common::state::DescripcioAparellConjunt[5] = "stale";
        common::state::NomBaseDades = path;
        store::LlegirAparellsConjunts();
        using common::state::CategoriaAparellConjuntDiferent;
        using common::state::DescripcioAparellConjunt;
        // Aleví's empty DesCor is passed over, so "2" is the description and Cadet, with "3", is
        // the category that differs. DesPil is "0" in the three rows, so index 2 names no
        // category.
        QCOMPARE(DescripcioAparellConjunt[0], QStringLiteral("2"));
        QCOMPARE(CategoriaAparellConjuntDiferent[0], QStringLiteral("Cadet"));
        QCOMPARE(DescripcioAparellConjunt[2], QStringLiteral("0"));
        QCOMPARE(CategoriaAparellConjuntDiferent[2], QString());
        QCOMPARE(DescripcioAparellConjunt[5], QString());
        // A file that cannot be read leaves them empty.
        common::state::NomBaseDades = env->path("missing.mdb");
        store::LlegirAparellsConjunts();
        // Index 0 held "2" from the first read, so a failed read must clear it too.
        QCOMPARE(DescripcioAparellConjunt[0], QString());
    }
};

TORVEL_TEST_CLASS(TstAparellsConjunts)
#include "tst_aparellsconjunts.moc"
