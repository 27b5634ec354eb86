// The scoring desk without widgets, on a competition file built from the template: finding an
// exercise by bib, accepting it (the exercise, the participant's mark and all-around, the register
// number, the ranks), reopening, the walk along the order of passage, the progress texts, judging
// mode 2, the register numbering, the judge counts and the guarded steps.
#include <QDir>
#include <QtTest>

#include "support/testmain.h"
#include "common/apparatus.h"
#include "common/ui/dialogs.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "ranking/ui/procediments.h"
#include "scoring/desk.h"
#include "scoring/guard.h"
#include "scoring/jutges.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace scoring;
namespace st = common::state;

namespace {

// Types the marks of one exercise into the strip the way a scorer does (each box visited,
// typed and left), D boxes 1-4 then artistry/execution boxes 1-6.
void teclejar(Desk &desk, const QStringList &d, const QStringList &e, const QStringList &pen = {})
{
    for (int i = 0; i < d.size() && i < 4; ++i) {
        if (d.at(i).isNull())
            continue;
        desk.entrarCaixa({Caixa::D, i});
        desk.setText({Caixa::D, i}, d.at(i));
        desk.sortirCaixa({Caixa::D, i});
    }
    for (int i = 0; i < pen.size() && i < 3; ++i) {
        if (pen.at(i).isNull())
            continue;
        desk.entrarCaixa({Caixa::Penal, i});
        desk.setText({Caixa::Penal, i}, pen.at(i));
        desk.sortirCaixa({Caixa::Penal, i});
    }
    for (int i = 0; i < e.size() && i < 6; ++i) {
        if (e.at(i).isNull())
            continue;
        desk.entrarCaixa({Caixa::E, i});
        desk.setText({Caixa::E, i}, e.at(i));
        desk.sortirCaixa({Caixa::E, i});
    }
}

void buscar(Desk &desk, int dorsal, int columna = 0)
{
    desk.v().ColumnaAparellDemanada = columna;
    desk.setTxNum(QString::number(dorsal));
    desk.BuscarNum();
}

QVariantList filaRot(store::Database &db, int num, int aparell, const QString &cols)
{
    const QList<QVariantList> r =
        db.rows(QStringLiteral("select %1 from Rot where Num = ? and Aparell = ?").arg(cols), {num, aparell});
    return r.isEmpty() ? QVariantList() : r.first();
}

QVariantList filaGim(store::Database &db, int dorsal, const QString &cols)
{
    const QList<QVariantList> r = db.rows(QStringLiteral("select %1 from gim where Dorsal = ?").arg(cols), {dorsal});
    return r.isEmpty() ? QVariantList() : r.first();
}

void posarJutges(store::Database &db, const QList<QPair<int, QString>> &jutges)
{
    db.execute(QStringLiteral("delete from Jutges"));
    for (const auto &j : jutges)
        db.execute(QStringLiteral("insert into Jutges (Nom, NumAparell, NumJut) values ('J', ?, ?)"),
                   {j.first, j.second.isNull() ? QVariant() : QVariant(j.second)});
}

}  // namespace

class TstScoringDesk : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    int fitxer = 0;

    // A fresh competition: 6 gymnasts (bibs 10-15) with apparatus 1 and 2, order of passage 1-12,
    // subdivision 1, a panel of 2 D and 4 E judges for every apparatus.
    void nova(int individuals = 6, int aparells = 2, int categories = 2)
    {
        path = env->path(QStringLiteral("compe%1.mdb").arg(++fitxer));
        testsupport::FixtureSpec spec;
        spec.individuals = individuals;
        spec.apparatusPerIndividual = aparells;
        spec.categories = categories;
        spec.clubs = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        {
            store::Database db = store::Database::open(path);
            posarJutges(db, {{0, "D-1"}, {0, "D-2"}, {0, "E-1"}, {0, "E-2"}, {0, "E-3"}, {0, "E-4"}});
        }
        st::NomBaseDades = path;
        st::OpcioNotaEDeduccio = 0;
        st::OpcioNotaMaximaD = 0;
        st::OpcioNotaMaximaE = 10;
        st::OpcioSelNotesIndividual = 0;
        st::OpcioNumNotesIndividual = 3;
        st::OpcioRanquinCat = 0;
        st::OpcioDesempat = 0;
        ComptarJutges();
    }

    static void perfil(Desk &desk)
    {
        desk.v().ConvertDeduccio = false;  // the execution boxes take marks
        desk.v().RegistreVisible = true;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void init() { env->clearSettings(); }

    // ---- Acceptance --------------------------------------------------------------------------

    void acceptStoresTheExercise()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        QVERIFY(desk.teExercici());
        QCOMPARE(desk.exercici().aparell, 1);
        QVERIFY(desk.franja().franjaVisible);
        QCOMPARE(desk.franja().LbNom, QStringLiteral("10   GIMNASTA 0, Nom"));

        teclejar(desk, {"3.45", "", "3.4"}, {"", "", "8.1", "8.3", "7.9", "8"}, {"0.3"});
        QCOMPARE(desk.valor(CampD1), QStringLiteral("03.450"));
        QCOMPARE(desk.valor(CampTOTALD), QStringLiteral("6.850"));
        QCOMPARE(desk.valor(CampTOTAL), QStringLiteral("14.600"));
        QCOMPARE(desk.v().ExerciciModificat, 1);

        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        const QVariantList r = filaRot(db, 10, 1, "Control, D1, D3, E3, PANALL, PANAL, TOTALD, TOTALE, TOTAL, NumCon");
        QCOMPARE(r.at(0).toInt(), 1);
        QCOMPARE(r.at(1).toString(), QStringLiteral("03.450"));
        QCOMPARE(r.at(2).toString(), QStringLiteral("03.400"));
        QCOMPARE(r.at(3).toString(), QStringLiteral("08.100"));
        QCOMPARE(r.at(4).toString(), QStringLiteral("0.30"));
        QCOMPARE(r.at(5).toString(), QStringLiteral("0.30"));
        QCOMPARE(r.at(6).toString(), QStringLiteral("6.850"));
        QCOMPARE(r.at(7).toString(), QStringLiteral("8.050"));
        QCOMPARE(r.at(8).toString(), QStringLiteral("14.600"));
        QCOMPARE(r.at(9).toInt(), 1);
        QVariantList g = filaGim(db, 10, "Corda, Total");
        QCOMPARE(g.at(0).toString(), QStringLiteral("14.600"));
        QCOMPARE(g.at(1).toString(), QStringLiteral(" 14.600"));
        QCOMPARE(st::ResultatsCanviats, 1);
        QCOMPARE(desk.v().ControlExercici, 1);
        QCOMPARE(desk.franja().LbPunts, QStringLiteral("14.600"));

        // The second apparatus: the all-around adds up and the register number follows.
        buscar(desk, 10);
        QCOMPARE(desk.exercici().aparell, 2);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        g = filaGim(db, 10, "Aro, Total");
        QCOMPARE(g.at(0).toString(), QStringLiteral("13.000"));
        QCOMPARE(g.at(1).toString(), QStringLiteral(" 27.600"));
        QCOMPARE(filaRot(db, 10, 2, "NumCon").at(0).toInt(), 2);
        QVERIFY(dialogs->messages().isEmpty());
    }

    void allAroundCountsTheBestMarks()
    {
        nova();
        st::OpcioSelNotesIndividual = 1;
        st::OpcioNumNotesIndividual = 1;
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        buscar(desk, 10);
        teclejar(desk, {"6.25"}, {"", "", "8"});
        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        QCOMPARE(filaGim(db, 10, "Total").at(0).toString(), QStringLiteral(" 14.250"));
        st::OpcioSelNotesIndividual = 0;
    }

    void aFailedAcceptanceWritesNothing()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create trigger no_gim before update on gim begin select raise(abort, 'disk error'); end"));
        }
        common::ScopedScriptedDialogs dialogs;
        dialogs->answerButton(QMessageBox::Ignore);
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        // The scorer was asked; neither the exercise nor its register number reached the file.
        QVERIFY(!dialogs->messages().isEmpty());
        QVERIFY(dialogs->messages().first().text.startsWith(QStringLiteral("ACEPTAR: ")));
        store::Database db = store::Database::open(path);
        const QVariantList r = filaRot(db, 10, 1, "Control, D1, TOTAL, NumCon");
        QCOMPARE(r.at(0).toInt(), 0);
        QVERIFY(r.at(1).isNull());
        QVERIFY(r.at(2).isNull());
        QVERIFY(r.at(3).isNull());
        QVERIFY(filaGim(db, 10, "Corda").at(0).isNull());
        // It stays pending on the strip, so the scorer can accept it again.
        QCOMPARE(desk.v().ExerciciModificat, 1);
        QCOMPARE(desk.exercici().ordrePas, 1);
    }

    void retryCompletesTheAcceptance()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create trigger no_gim before update on gim begin select raise(abort, 'locked'); end"));
        }
        // The "other computer" lets the row go while the scorer reads the question, who retries.
        struct Alliberar : common::ScriptedDialogBackend {
            QString file;
            QMessageBox::StandardButton messageBox(QWidget *p, QMessageBox::Icon i, const QString &t, const QString &x,
                                                   QMessageBox::StandardButtons b, QMessageBox::StandardButton d) override
            {
                ScriptedDialogBackend::messageBox(p, i, t, x, b, d);
                store::Database db = store::Database::open(file);
                db.execute(QStringLiteral("drop trigger no_gim"));
                return QMessageBox::Retry;
            }
        } backend;
        backend.file = path;
        common::Dialogs::setBackend(&backend);
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        common::Dialogs::setBackend(nullptr);
        QCOMPARE(backend.messages().size(), 1);
        store::Database db = store::Database::open(path);
        const QVariantList r = filaRot(db, 10, 1, "Control, D1, E3, TOTAL, NumCon");
        QCOMPARE(r.at(0).toInt(), 1);
        QCOMPARE(r.at(1).toString(), QStringLiteral("05.000"));
        QCOMPARE(r.at(2).toString(), QStringLiteral("08.000"));
        QCOMPARE(r.at(3).toString(), QStringLiteral("13.000"));
        QCOMPARE(r.at(4).toInt(), 1);
        QCOMPARE(filaGim(db, 10, "Corda").at(0).toString(), QStringLiteral("13.000"));
    }

    void networkReRankingBreaksTies()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().XarxaPC = true;
        st::OpcioDesempat = 1;
        // Equal marks on the rope; the better execution total wins the tie.
        buscar(desk, 11);
        teclejar(desk, {"6"}, {"", "", "7"});
        desk.AcceptarExercici();
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        QCOMPARE(filaGim(db, 10, "RanCor").at(0).toString(), QStringLiteral("1"));
        QCOMPARE(filaGim(db, 11, "RanCor").at(0).toString(), QStringLiteral("2"));
        QCOMPARE(filaGim(db, 12, "RanCor").at(0).toString(), QString());
        // Without tie-breaks the two share the place.
        st::OpcioDesempat = 0;
        buscar(desk, 12);
        teclejar(desk, {"4"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(filaGim(db, 10, "RanCor").at(0).toString(), QStringLiteral("1"));
        QCOMPARE(filaGim(db, 11, "RanCor").at(0).toString(), QStringLiteral("1"));
        QCOMPARE(filaGim(db, 12, "RanCor").at(0).toString(), QStringLiteral("3"));
        QCOMPARE(st::ResultatsCanviats, 0);
    }

    void acceptMovesOnWhenAsked()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().EstatPas = 1;
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(desk.TxNum(), QStringLiteral("10"));
        QCOMPARE(desk.exercici().ordrePas, 2);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(desk.TxNum(), QStringLiteral("11"));
        QCOMPARE(desk.exercici().ordrePas, 3);

        // Without the profile key the desk stays on the exercise it accepted.
        desk.v().EstatPas = 0;
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(desk.exercici().ordrePas, 3);
    }

    void acceptWithNothingToAccept()
    {
        nova();
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        desk.AcceptarExercici();  // nothing typed, kind 0
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 0);
        QVERIFY(filaRot(db, 10, 1, "NumCon").at(0).isNull());
    }

    void erasingTheTotalReopensAndKeepsTheNumber()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().TipusTerminal = 1;
        int tornats = 0;
        desk.hooks().tornarAGdRed = [&](int, int) { ++tornats; };
        buscar(desk, 11);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        buscar(desk, 12);
        teclejar(desk, {"4"}, {"", "", "8"});
        desk.AcceptarExercici();

        buscar(desk, 11, 6);
        QCOMPARE(desk.exercici().control, 1);
        desk.setText({Caixa::Nota, 0}, QString());
        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 11, 1, "Control").at(0).toInt(), 0);
        QCOMPARE(filaRot(db, 11, 1, "NumCon").at(0).toInt(), 1);
        QVariantList g = filaGim(db, 11, "Corda, Total");
        QVERIFY(g.at(0).isNull());
        QVERIFY(g.at(1).isNull());
        QCOMPARE(tornats, 1);

        // Accepted again it keeps its register number; a new exercise gets the file's highest + 1,
        // never the number of the reopened one.
        buscar(desk, 11, 6);
        teclejar(desk, {"6"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(filaRot(db, 11, 1, "NumCon").at(0).toInt(), 1);
        buscar(desk, 13);
        teclejar(desk, {"6"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(filaRot(db, 13, 1, "NumCon").at(0).toInt(), 3);
        g = filaGim(db, 11, "Corda, Total");
        QCOMPARE(g.at(0).toString(), QStringLiteral("14.000"));
    }

    void forcedAcceptanceRewritesWithoutRenumbering()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().TipusTerminal = 1;
        desk.v().PublicarPanel = true;
        desk.v().PanelMonitor = true;
        int panell = 0;
        desk.hooks().visualitzarPanel = [&] { ++panell; };
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(panell, 1);
        buscar(desk, 10, 6);
        desk.TbAceptar_ButtonClick(7);  // Validate with nothing typed: forced on kind 1
        QCOMPARE(panell, 2);
        QCOMPARE(desk.v().DorsalPanel, 10);
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 10, 1, "NumCon").at(0).toInt(), 1);
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 1);
    }

    void confirmationCancelKeepsTheExercisePending()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        dialogs->answerButton(QMessageBox::Cancel);
        Desk desk;
        perfil(desk);
        desk.v().SolicitarConfirmacio = true;
        int aturats = 0, restaurats = 0;
        desk.hooks().aturarTemporitzadors = [&] { ++aturats; return 5; };
        desk.hooks().restaurarTemporitzadors = [&](int mask) { QCOMPARE(mask, 5); ++restaurats; };
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Validar"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("10   GIMNASTA 0, NOM : 13.000"));
        QCOMPARE(desk.v().ExerciciModificat, 1);
        QCOMPARE(aturats, 1);
        QCOMPARE(restaurats, 1);
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 0);
    }

    void judgingModeTwoOnlyStores()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().ModeJurat = ModeJuratParcial;
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        store::Database db = store::Database::open(path);
        // Each validated box reaches the file at once.
        QCOMPARE(filaRot(db, 10, 1, "D1").at(0).toString(), QStringLiteral("05.000"));
        QCOMPARE(filaRot(db, 10, 1, "E3").at(0).toString(), QStringLiteral("08.000"));
        desk.AcceptarExercici();
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 0);
        QVERIFY(filaRot(db, 10, 1, "NumCon").at(0).isNull());
        QVERIFY(filaGim(db, 10, "Corda").at(0).isNull());
        // It stays pending on the strip, so the scorer can accept it again.
        QCOMPARE(desk.v().ExerciciModificat, 1);
        QCOMPARE(desk.exercici().ordrePas, 1);
    }

    void doNotScoreToggle()
    {
        nova();
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        desk.TbAceptar_ButtonClick(17);
        store::Database db = store::Database::open(path);
        QVariantList r = filaRot(db, 10, 1, "Control, NoPuntuar");
        QCOMPARE(r.at(0).toInt(), 1);
        QCOMPARE(r.at(1).toInt(), -1);
        QVERIFY(desk.franja().noPuntuar);
        desk.TbAceptar_ButtonClick(17);
        r = filaRot(db, 10, 1, "Control, NoPuntuar");
        QCOMPARE(r.at(0).toInt(), 0);
        QCOMPARE(r.at(1).toInt(), 0);

        // Not scored, then accepted with a total: a normal scored exercise.
        desk.TbAceptar_ButtonClick(17);
        buscar(desk, 10, 6);
        QVERIFY(desk.franja().noPuntuar);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        r = filaRot(db, 10, 1, "Control, NoPuntuar, TOTAL");
        QCOMPARE(r.at(0).toInt(), 1);
        QCOMPARE(r.at(1).toInt(), 0);
        QCOMPARE(r.at(2).toString(), QStringLiteral("13.000"));
    }

    void deductionsAreConvertedOnce()
    {
        nova();
        Desk desk;
        perfil(desk);
        desk.v().ConvertDeduccio = true;
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "1.5"});
        QCOMPARE(desk.valor(CampE3), QStringLiteral("08.500"));
        // Visiting the box again without typing leaves the mark alone.
        desk.entrarCaixa({Caixa::E, 2});
        desk.sortirCaixa({Caixa::E, 2});
        QCOMPARE(desk.valor(CampE3), QStringLiteral("08.500"));
        QCOMPARE(desk.valor(CampTOTAL), QStringLiteral("13.500"));
    }

    void lockedBoxesRefuseTyping()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        Desk desk;
        perfil(desk);
        desk.v().NoModificarNotes = true;
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        buscar(desk, 10, 6);
        desk.entrarCaixa({Caixa::D, 0});
        QVERIFY(desk.v().NotesBloquejades);
        const ResultatTecla r = desk.teclaCaixa({Caixa::D, 0}, QLatin1Char('7'), desk.valor(CampD1), false);
        QVERIFY(r.verdict != Tecla::Accept);
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control Modificar"));
        QCOMPARE(dialogs->lastMessage().text,
                 QStringLiteral("NO TÉ PERMIS PER MODIFICAR AQUEST RESULTAT.\t\n\nConsulta a la direcció de la competició."));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
    }

    // ---- The walk and where the competition stands -------------------------------------------

    void seguentGimnastaAfterOutOfOrderAcceptances()
    {
        nova(3, 2);  // order 1-6
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas in (1, 2, 5)"));
        }
        SeguentGimnasta();
        QCOMPARE(st::SeguentTrobat, 1);
        QCOMPARE(st::OrdrePasActual, 6);
        QCOMPARE(st::NumActual, 12);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 0"));
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas = 6"));
        }
        SeguentGimnasta();  // the last of the order is accepted: wrap to the first row
        QCOMPARE(st::OrdrePasActual, 1);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 0"));
        }
        SeguentGimnasta();
        QCOMPARE(st::OrdrePasActual, 1);
        // Hidden apparatus (hoop): its exercises are not walked.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarAro"), QStringLiteral("0"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas = 1"));
        }
        SeguentGimnasta();
        QCOMPARE(st::OrdrePasActual, 3);
        for (int a = 1; a <= 6; ++a)
            common::Settings::write(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a), QStringLiteral("0"));
        SeguentGimnasta();
        QCOMPARE(st::SeguentTrobat, 0);
    }

    void walkSkipsHiddenApparatusAndStopsAtTheEnd()
    {
        nova(3, 2);
        Desk desk;
        perfil(desk);
        desk.v().OcultAro = true;
        buscar(desk, 10);
        QCOMPARE(desk.exercici().ordrePas, 1);
        desk.v().EstatPas = 3;
        desk.PasarGimnastaOrdrePas();
        QCOMPARE(desk.exercici().ordrePas, 3);  // 2 is a hoop exercise
        QCOMPARE(desk.v().EstatPas, 0);
        desk.v().EstatPas = 3;
        desk.PasarGimnastaOrdrePas();
        QCOMPARE(desk.exercici().ordrePas, 5);
        desk.v().EstatPas = 3;
        desk.PasarGimnastaOrdrePas();  // no further rope exercise: stays
        QCOMPARE(desk.exercici().ordrePas, 5);
        desk.v().EstatPas = 2;
        desk.PasarGimnastaOrdrePas();
        QCOMPARE(desk.exercici().ordrePas, 3);
        desk.TbAceptarNumUltim();
        QCOMPARE(desk.exercici().ordrePas, 5);
        desk.TbAceptarNumPrimer();
        QCOMPARE(desk.exercici().ordrePas, 1);
    }

    void apparatusStepsAndButtons()
    {
        nova(3, 2);
        Desk desk;
        perfil(desk);
        buscar(desk, 11);
        QCOMPARE(desk.exercici().aparell, 1);
        desk.PasarAparellSeguent();
        QCOMPARE(desk.exercici().aparell, 2);
        desk.PasarAparellSeguent();  // wraps
        QCOMPARE(desk.exercici().aparell, 1);
        desk.PasarAparellAnterior();
        QCOMPARE(desk.exercici().aparell, 2);

        // The apparatus button opens the first hoop exercise still to score.
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where Aparell = 2 and Num = 10"));
        }
        desk.TbAparells_ButtonClick(3);
        QCOMPARE(desk.exercici().num, 11);
        QCOMPARE(desk.exercici().aparell, 2);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where Aparell = 2 and Num = 12"));
        }
        buscar(desk, 10);
        desk.TbAparells_ButtonClick(3);  // the last hoop exercise is accepted: nothing happens
        QCOMPARE(desk.exercici().num, 10);
    }

    void refusedGymnastReturnsToTheOneShown()
    {
        nova(3, 2);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Aparell = 3 where Num = 12 and Aparell = 1"));
            db.execute(QStringLiteral("update Rot set Aparell = 4 where Num = 12 and Aparell = 2"));
        }
        common::ScopedScriptedDialogs dialogs;
        Desk desk;
        perfil(desk);
        for (int a = 3; a <= 6; ++a)
            desk.v().setOcult(a, true);
        buscar(desk, 11);
        QCOMPARE(desk.exercici().num, 11);
        buscar(desk, 12);  // performs only ball and clubs, both hidden here
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("12   GIMNASTA 2, NOM   NO PARTICIPA EN AQUEST APARELL."));
        QCOMPARE(desk.TxNum(), QStringLiteral("11"));
        QCOMPARE(desk.exercici().num, 11);

        // Every apparatus hidden: refused, and the desk does not loop.
        for (int a = 1; a <= 6; ++a)
            desk.v().setOcult(a, true);
        dialogs->clear();
        buscar(desk, 11);
        QVERIFY(dialogs->messages().size() >= 1);
        QVERIFY(dialogs->messages().size() <= 3);
    }

    void unknownBibIsReported()
    {
        nova();
        common::ScopedScriptedDialogs dialogs;
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        buscar(desk, 999);
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control del número"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("El número 999 no existeix."));
        QCOMPARE(desk.TxNum(), QStringLiteral("10"));  // back to the participant shown
        QCOMPARE(desk.exercici().num, 10);
    }

    void lookupChoosesTheRow()
    {
        nova();
        Desk desk;
        perfil(desk);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where Num = 12"));
        }
        buscar(desk, 12);  // every exercise accepted: the first in order of passage
        QCOMPARE(desk.exercici().aparell, 1);
        desk.setTxNum(QStringLiteral("12"), QStringLiteral("6"));
        desk.BuscarNum();
        QCOMPARE(desk.exercici().ordrePas, 6);
        desk.setTxNum(QStringLiteral("12"), QStringLiteral("99"));  // an order the bib does not have
        desk.BuscarNum();
        QCOMPARE(desk.exercici().ordrePas, 5);
        QVERIFY(desk.TxNumTag().isEmpty());
        // A participant without exercises hides the strip and the apparatus buttons.
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from Rot where Num = 13"));
        }
        buscar(desk, 13);
        QVERIFY(!desk.franja().franjaVisible);
        QVERIFY(!desk.franja().boto7);
    }

    void progressTexts()
    {
        nova(3, 2);
        Desk desk;
        perfil(desk);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Subdivisio = 2 where Num = 12"));
        }
        buscar(desk, 10);
        QCOMPARE(desk.franja().LbSub, QStringLiteral("1ª SUBDIVISIÓ"));
        QCOMPARE(desk.franja().LbPortemRot, QStringLiteral("Falten 4 exercicis de 4"));
        buscar(desk, 12);
        QCOMPARE(desk.franja().LbSub, QStringLiteral("2ª I ÚLTIMA SUBDIVISIÓ"));
        QCOMPARE(desk.franja().LbPortemRot, QStringLiteral("Falten 2 exercicis de 2"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where Subdivisio = 1"));
        }
        buscar(desk, 10);
        QCOMPARE(desk.franja().LbSub, QStringLiteral("1ª SUBDIVISIÓ COMPLETADA"));
        QVERIFY(desk.franja().LbPortemRot.isEmpty());
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Subdivisio = 0, Control = 0"));
        }
        buscar(desk, 10);
        QCOMPARE(desk.franja().LbSub, QStringLiteral("No hi ha subdivisions"));
        QCOMPARE(desk.franja().LbPortemRot, QStringLiteral("Falten 6 exercicis de 6"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1"));
        }
        desk.CONTROLROTACIO();
        QCOMPARE(desk.franja().LbSub, QStringLiteral("COMPETICIÓ FINALITZADA"));
        QVERIFY(desk.franja().LbPortemRot.isEmpty());
    }

    // ---- Register ----------------------------------------------------------------------------

    void registerNumbersLaterInOrderOfPassage()
    {
        nova();
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();  // register shown: number 1
        desk.v().RegistreVisible = false;
        for (int dorsal : {13, 11, 12}) {
            buscar(desk, dorsal);
            teclejar(desk, {"5"}, {"", "", "8"});
            desk.AcceptarExercici();
        }
        store::Database db = store::Database::open(path);
        QVERIFY(filaRot(db, 13, 1, "NumCon").at(0).isNull());
        QCOMPARE(desk.ActualitzarRegistreNotes(), 3);
        QCOMPARE(filaRot(db, 11, 1, "NumCon").at(0).toInt(), 2);
        QCOMPARE(filaRot(db, 12, 1, "NumCon").at(0).toInt(), 3);
        QCOMPARE(filaRot(db, 13, 1, "NumCon").at(0).toInt(), 4);
        QCOMPARE(desk.ActualitzarRegistreNotes(), 0);
    }

    // ---- Judges ------------------------------------------------------------------------------

    void judgeCounts_data()
    {
        QTest::addColumn<QString>("judges");   // "apparatus:code,..."
        QTest::addColumn<QString>("expected"); // "D E" per apparatus 1-6, then JutgesComptats
        QTest::newRow("none coded") << "0:,1:" << "0 0|0 0|0 0|0 0|0 0|0 0|0";
        QTest::newRow("every apparatus") << "0:D-1,0:D-2,0:E-1,0:E-2,0:E-3,0:E-4" << "2 4|2 4|2 4|2 4|2 4|2 4|1";
        QTest::newRow("own panel wins") << "0:D-1,0:D-2,0:E-1,0:E-2,0:E-3,0:E-4,0:E-5,3:D-1,3:E-1,3:E-2,3:E-3"
                                        << "2 5|2 5|1 3|2 5|2 5|2 5|1";
        QTest::newRow("line judge only keeps others away") << "0:D-1,0:E-1,5:L-1" << "1 1|1 1|1 1|1 1|0 0|1 1|1";
        QTest::newRow("lower case and apparatus 7") << "0:d-1,7:D-1,0:E-1" << "0 1|0 1|0 1|0 1|0 1|0 1|1";
        QTest::newRow("only J-1") << "2:J-1" << "0 0|0 0|0 0|0 0|0 0|0 0|1";
    }

    void judgeCounts()
    {
        QFETCH(QString, judges);
        QFETCH(QString, expected);
        nova(1, 1);
        store::Database db = store::Database::open(path);
        QList<QPair<int, QString>> list;
        for (const QString &j : judges.split(QLatin1Char(','))) {
            const QStringList p = j.split(QLatin1Char(':'));
            list << qMakePair(p.at(0).toInt(), p.at(1).isEmpty() ? QString() : p.at(1));
        }
        posarJutges(db, list);
        ComptarJutges(db);
        QStringList got;
        for (int a = 1; a <= 6; ++a)
            got << QStringLiteral("%1 %2").arg(numJutgesD(a)).arg(numJutgesE(a));
        got << QString::number(st::JutgesComptats);
        QCOMPARE(got.join(QLatin1Char('|')), expected);
    }

    void noJudgesShowsNoStrip()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            posarJutges(db, {});
        }
        ComptarJutges();
        Desk desk;
        perfil(desk);
        buscar(desk, 10);
        QVERIFY(!desk.franja().franjaVisible);
    }

    // ---- Guarded steps -----------------------------------------------------------------------

    void guardedStep()
    {
        common::ScopedScriptedDialogs dialogs;
        const QDir folder(common::Paths::programFolder());
        auto logged = [&](const QString &line) {
            for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files)) {
                QFile f(folder.filePath(name));
                if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(line))
                    return true;
            }
            return false;
        };
        Guard g(passos::acceptar(), QStringLiteral("23"));
        int attempts = 0;
        dialogs->answerButton(QMessageBox::Retry);
        QVERIFY(g([&] {
            if (++attempts == 1)
                throw store::StoreError(3260, QStringLiteral("Locked"));
        }));
        QCOMPARE(attempts, 2);
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("ACEPTAR: 3260 Locked"));
        QVERIFY(dialogs->lastMessage().buttons.testFlag(QMessageBox::Retry));
        QVERIFY(logged(QStringLiteral("\"Gimnasta : 23 Evento : ACEPTAR Núm.error i descripció : 3260 Locked\"")));

        // Not a database error: logged, passed over, no question.
        dialogs->clear();
        QVERIFY(!g([] { throw ErrorDesk(13, QStringLiteral("Type mismatch")); }));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(g.errorsLogged(), 2);

        // Ignore goes on; Abort ends the step and asks for the window to close.
        dialogs->answerButton(QMessageBox::Ignore);
        QVERIFY(!g([] { throw store::StoreError(3021, QStringLiteral("No current record.")); }));
        dialogs->answerButton(QMessageBox::Abort);
        bool tancar = false;
        try {
            g([] { throw store::StoreError(3218, QStringLiteral("Could not update")); });
        } catch (const PasAcabat &a) {
            tancar = a.tancar;
        }
        QVERIFY(tancar);

        // The lookup passes 3021 over silently and ends on 20.
        dialogs->clear();
        Guard b(passos::buscarNum(), QString());
        QVERIFY(!b([] { throw store::StoreError(3021, QStringLiteral("x")); }));
        QCOMPARE(b.errorsLogged(), 0);
        bool acabat = false;
        try {
            b([] { throw ErrorDesk(20, QStringLiteral("Resume without error")); });
        } catch (const PasAcabat &a) {
            acabat = !a.tancar;
        }
        QVERIFY(acabat);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // ---- The whole competition ---------------------------------------------------------------

    void wholeCompetitionThroughTheDesk()
    {
        nova(9, 3, 3);  // bibs 10-18, rope, hoop, ball; 27 exercises
        common::ScopedScriptedDialogs dialogs;
        Desk desk;
        perfil(desk);
        desk.v().EstatPas = 1;
        desk.v().XarxaPC = true;  // ranks follow every acceptance
        st::OpcioRanquinCat = 1;
        // The final mark of bib b on apparatus a: D b/10 (rounded) so that it stays readable.
        auto marca = [](int dorsal, int aparell) { return 5.0 + ((dorsal * 7 + aparell * 3) % 11) * 0.25; };
        SeguentGimnasta();
        buscar(desk, st::NumActual);
        for (int n = 0; n < 27; ++n) {
            QVERIFY(desk.teExercici());
            const FilaExercici f = desk.exercici();
            QCOMPARE(f.control, 0);
            const double d = marca(f.num, f.aparell);
            teclejar(desk, {QString::number(d, 'f', 3)}, {"", "", "8"});
            desk.AcceptarExercici();
        }
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Control = 1")).toInt(), 27);
        QCOMPARE(db.scalar(QStringLiteral("select max(NumCon) from Rot")).toInt(), 27);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct NumCon) from Rot")).toInt(), 27);
        QCOMPARE(desk.franja().LbSub, QStringLiteral("COMPETICIÓ FINALITZADA"));

        // Expected places per category (bibs 10, 13, 16 / 11, 14, 17 / 12, 15, 18): equal marks share.
        const char *const cols[] = {"Corda", "Aro", "Pilota"};
        const char *const rans[] = {"RanCor", "RanAro", "RanPil"};
        for (int cat = 0; cat < 3; ++cat) {
            QList<int> bibs{10 + cat, 13 + cat, 16 + cat};
            for (int a = 1; a <= 4; ++a) {
                QMap<int, double> score;
                for (int b : bibs) {
                    if (a <= 3)
                        score[b] = marca(b, a) + 8.0;
                    else
                        score[b] = marca(b, 1) + marca(b, 2) + marca(b, 3) + 24.0;
                }
                for (int b : bibs) {
                    int place = 1;
                    for (int o : bibs)
                        if (score[o] > score[b] + 1e-9)
                            ++place;
                    const QString rank = filaGim(db, b, a <= 3 ? rans[a - 1] : "RanTot").at(0).toString();
                    QCOMPARE(rank, QString::number(place));
                    const QString mark = filaGim(db, b, a <= 3 ? cols[a - 1] : "Total").at(0).toString();
                    QCOMPARE(common::markThousandths(mark), qRound64(score[b] * 1000));
                }
            }
        }
        // The full ranking pass agrees with the ranks written after each acceptance.
        const QList<QVariantList> before = db.rows(QStringLiteral("select RanCor, RanAro, RanPil, RanTot from gim order by Dorsal"));
        QVERIFY(ranking::CalcularClassificacioIndividual().ok);
        const QList<QVariantList> after = db.rows(QStringLiteral("select RanCor, RanAro, RanPil, RanTot from gim order by Dorsal"));
        QCOMPARE(after, before);
        QVERIFY(dialogs->messages().isEmpty());
    }
};

TORVEL_TEST_CLASS(TstScoringDesk)
#include "tst_scoring_desk.moc"
