// The team procedures as the windows call them: they read the program-wide state (the open file,
// the cached options, the selection), run the team engine and write back what the state keeps.
#include <QFile>
#include <QtTest>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/state.h"
#include "teams/ui/procediments.h"
#include "teamsfixture.h"

using namespace teamstest;
namespace st = common::state;

class TstTeamsProcedures : public TeamsFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void init()
    {
        st::ModeConsulta = 0;
        st::OpcioDesempat = 0;
        st::OpcioNumNotesEquips = 0;
        st::CategoriaSeleccio = QStringLiteral("(Totes)");
    }

    // The whole-file procedures work on the open file with its own settings, and do nothing unless
    // the competition is a copy.
    void openFile()
    {
        const QString path = newFile(3, false, true, 1);
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.500", "", "", "", "", ""}, " 09.500"});
            addGym(db, Gym{11, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        }
        st::NomBaseDades = path;
        st::OpcioNumNt = 0;
        QVERIFY(teams::CalcularNotesEquip(true));
        QCOMPARE(st::OpcioNumNt, 3);
        QVERIFY(teams::ClassificarEquips(true));
        QVERIFY(teams::QualificarEquips(true));
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=1 11=0"));

        db.execute("update gim set EquipTotal = 'x', RanEquip = 'x', QEquip = 7");
        QVERIFY(teams::CalcularNotesEquip(false));
        QVERIFY(teams::ClassificarEquips(false));
        QVERIFY(teams::QualificarEquips(false));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=x 11=x"));

        st::NomBaseDades = env->path(QStringLiteral("missing.mdb"));
        QVERIFY(!teams::CalcularNotesEquip(true));
        QVERIFY(!teams::LimitarNotesEquip());
    }

    // The cap covers CategoriaSeleccio; "(Totes)" stands for every category.
    void capOfTheChosenCategory()
    {
        const QString path = newFile(3);
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Infantil"});
            addGym(db, Gym{11, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Cadet"});
            db.execute("update Dades set RanquinCat = true");
        }
        st::NomBaseDades = path;
        QVERIFY(teams::CalcularNotesEquip(true));
        st::OpcioNumNotesEquips = 1;
        st::CategoriaSeleccio = QStringLiteral("infantil");
        QVERIFY(teams::LimitarNotesEquip());
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=09.400"));
        st::CategoriaSeleccio = common::Missatge(9);
        QVERIFY(teams::LimitarNotesEquip());
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=<null>"));
    }

    // The team rankings' own selection: built from the selection state with the team condition, or
    // while printing the print dialog's as it stands; FiltreSeleccio is left as it was.
    void selectionFromState()
    {
        const QString path = newFile(3, false, false, 1);
        {
            Database db = Database::open(path);
            addScored(db, 10, "A", "030,000", {"09.000"});
            addScored(db, 11, "B", "031,000", {"09.000"});
            addScored(db, 12, "A", "030,000", {"09.000"}, "Cadet");
        }
        st::NomBaseDades = path;
        st::CategoriaSeleccio = QStringLiteral("Infantil");
        st::ClubSeleccio = common::Missatge(10);
        st::ModeConjunts = 0;
        const common::FiltreSeleccio before = teamSelection("Elsewhere");
        st::FiltreSeleccio = before;
        QVERIFY(teams::ClassificarEquipsSeleccio(false));
        QVERIFY(teams::QualificarEquipsSeleccio(false));
        QVERIFY(st::FiltreSeleccio == before);
        QCOMPARE(st::CondicioFiltre.sql, teams::condicioEquips(false).sql);
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=2 11=1 12=<null>"));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=0 11=1 12=<null>"));

        st::FiltreSeleccio = teamSelection("Cadet");
        QVERIFY(teams::ClassificarEquipsSeleccio(true));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=2 11=1 12=1"));
    }
};

TORVEL_TEST_CLASS(TstTeamsProcedures)
#include "tst_teams_procedures.moc"
