// The scoring desk without widgets, on a competition file built from the template: finding an
// exercise by bib, accepting it (the exercise, the participant's mark and all-around, the register
// number, the ranks), reopening, the walk along the order of passage, the progress texts, judging
// mode 2, the register numbering and the judge counts. The desk runs on a fixed environment (the
// file, options and judge counts given as values) and a scripted window that answers its messages.
#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

#include "support/testmain.h"
#include "common/apparatus.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/settings.h"
#include "network/notesmobil.h"
#include "finestraprova.h"
#include "ranking/classificacio.h"
#include "scoring/correccions.h"
#include "scoring/desk.h"
#include "scoring/identitat.h"
#include "scoring/jutges.h"
#include "scoring/resumrot.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace scoring;

namespace {

// Types the marks of one exercise into the strip the way a scorer does (each box visited,
// typed and left), D boxes 1-4 then artistry/execution boxes 1-6.
void teclejar(DeskEngine &desk, const QStringList &d, const QStringList &e, const QStringList &pen = {})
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

void buscar(DeskEngine &desk, int dorsal, int columna = 0)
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

// The full ranking pass over the file: the cross-check of the ranks written after each acceptance.
bool classificacioCompleta(store::Database &db, bool perCategoria)
{
    ranking::Opcions o;
    o.perCategoria = perCategoria;
    return ranking::classificar(db, o).ok;
}

// A tie-break round handed over by the desk, run by the ranking engine on the desk's file.
void desempatarAmbElRanquing(store::Database &db, const Desempat &d)
{
    ranking::Opcions o;
    o.perCategoria = d.categoriaRanquing != ranking::marcadorTotaCompeticio();
    o.desempat = true;
    const ranking::Empat e{d.passadaConjunts, d.categoriaRanquing, d.columnaAparell, d.valorEmpat, d.rangEmpat};
    if (d.total)
        ranking::desempatTotal(db, o, e);
    else
        ranking::desempatAparell(db, o, e);
}

// Every total of an exercise's row against the totals its marks make: a row whose marks and totals
// disagree was accepted from marks other than the ones it holds.
// A hook that acts at its first call only (a hook that empties itself would destroy the function
// while it runs).
std::function<void()> unaVegada(std::function<void()> f)
{
    return [f = std::move(f), fet = false]() mutable {
        if (!fet) {
            fet = true;
            f();
        }
    };
}

QString totalsIncoherents(store::Database &db, int num, int aparell, const OpcionsTotals &o)
{
    const QVariantList r = filaRot(db, num, aparell,
                                   "D1, D2, D3, D4, E1, E2, E3, E4, E5, E6, PANALL, PANALT, PANALO, "
                                   "TOTALD1, TOTALD2, TOTALD, TOTALA, TOTALE, PANAL, TOTAL");
    const QStringList esperats = calcularTotals(casellesDeFila(r), o).enOrdre();
    QStringList fora;
    for (int i = 0; i < esperats.size(); ++i)
        if (r.at(13 + i).toString() != esperats.at(i))
            fora << QStringLiteral("%1: %2 made %3").arg(i).arg(r.at(13 + i).toString(), esperats.at(i));
    return fora.join(QStringLiteral("; "));
}

// Another computer accepts an exercise with its own result: the Rot row and the participant's mark.
void acceptaAltre(const QString &path, int num, int aparell, const QString &total)
{
    store::Database altre = store::Database::open(path);
    altre.execute(QStringLiteral("update Rot set D1 = ?, D2 = null, E3 = null, TOTALD1 = null, TOTALD2 = null, TOTALD = ?, "
                                 "TOTALE = null, TOTAL = ?, Control = 1 where Num = ? and Aparell = ?"),
                  {total, total, total, num, aparell});
    altre.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(common::apparatusColumn(aparell)), {total, num});
}

}  // namespace

class TstScoringDesk : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    int fitxer = 0;
    std::unique_ptr<DeskEngine> deskObert;  // before the environment and the file it works on
    std::unique_ptr<EntornFix> entorn;
    std::unique_ptr<store::Database> db;
    FinestraProva finestra;

    // The program's tables given, made as the program makes them, with their indexes.
    void crearTaules(const QStringList &taules)
    {
        for (const QString &t : taules)
            for (const QString &sql : QStringList{store::creacioTaulaPrograma(t)} + store::indexosTaulaPrograma(t))
                db->execute(sql);
    }
    // The records of the corrections (and of the phones' routes) as the tables themselves hold them.
    QStringList registres(bool rutes)
    {
        QStringList r;
        for (const QVariantList &f :
             db->rows(QStringLiteral("select Num, Aparell, Columna, IdGim from Correccions not indexed order by 1, 2, 3")))
            r << QStringLiteral("c %1/%2/%3%4").arg(f.at(0).toString(), f.at(1).toString(), f.at(2).toString(),
                                                    f.at(3).isNull() ? QString() : QStringLiteral(" key"));
        if (rutes)
            for (const QVariantList &f : db->rows(QStringLiteral("select Num, Aparell, Dorsal from RutesMobils not indexed order by 1, 2")))
                r << QStringLiteral("r %1/%2 to %3").arg(f.at(0).toString(), f.at(1).toString(), f.at(2).toString());
        return r;
    }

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
        deskObert.reset();
        db = std::make_unique<store::Database>(store::Database::open(path));
        Opcions o;
        o.totals = OpcionsTotals::de(0, 10, false);
        o.selNotesIndividual = false;
        o.numNotesIndividual = 3;
        o.perCategoria = false;
        o.desempat = false;
        entorn = std::make_unique<EntornFix>(*db, o, ComptarJutges(*db));
        entorn->desempatador = desempatarAmbElRanquing;
        finestra = FinestraProva();
    }

    // A desk on the competition of nova(), shown in the scripted window.
    DeskEngine &obrirDesk()
    {
        deskObert = std::make_unique<DeskEngine>(*entorn);
        deskObert->setUi(&finestra);
        return *deskObert;
    }

    // Where the competition stands for this workstation's profile.
    Seguent seguent()
    {
        bool ocult[6];
        aparellsOcults(ocult);
        return SeguentGimnasta(*db, ocult);
    }

    static void perfil(DeskEngine &desk)
    {
        desk.v().ConvertDeduccio = false;  // the execution boxes take marks
        desk.v().RegistreVisible = true;
    }

    // Another computer's desk on the competition of nova() (or this one started again): its own
    // connection, environment and scripted window.
    struct AltreDesk {
        store::Database db;
        std::unique_ptr<EntornFix> entorn;
        FinestraProva finestra;
        std::unique_ptr<DeskEngine> desk;
    };
    std::unique_ptr<AltreDesk> altreDesk()
    {
        auto a = std::make_unique<AltreDesk>();
        a->db = store::Database::open(path);
        a->entorn = std::make_unique<EntornFix>(a->db, entorn->opcions(), ComptarJutges(a->db));
        a->desk = std::make_unique<DeskEngine>(*a->entorn);
        a->desk->setUi(&a->finestra);
        perfil(*a->desk);
        return a;
    }

    // A judge's phone mark stored into an open exercise, as the import pass stores it.
    void marcaTelefon(int num, const QString &columna, const QString &valor)
    {
        store::Database telefon = store::Database::open(path);
        telefon.execute(QStringLiteral("update Rot set [%1] = ? where Num = ? and Aparell = 1 and Control = 0").arg(columna),
                        {valor, num});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
    }

    void init() { env->clearSettings(); }

    // ---- Acceptance --------------------------------------------------------------------------

    void acceptStoresTheExercise()
    {
        nova();
        DeskEngine &desk = obrirDesk();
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
        QCOMPARE(entorn->resultatsCanviats, 1);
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
        QVERIFY(finestra.missatges.isEmpty());
    }

    void allAroundCountsTheBestMarks()
    {
        nova();
        entorn->opcionsFixes.selNotesIndividual = true;
        entorn->opcionsFixes.numNotesIndividual = 1;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        buscar(desk, 10);
        teclejar(desk, {"6.25"}, {"", "", "8"});
        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        QCOMPARE(filaGim(db, 10, "Total").at(0).toString(), QStringLiteral(" 14.250"));
    }

    void aFailedAcceptanceWritesNothing()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create trigger no_gim before update on gim begin select raise(abort, 'disk error'); end"));
        }
        finestra.respostes << BotoIgnore;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        // The scorer was asked; neither the exercise nor its register number reached the file.
        QVERIFY(!finestra.missatges.isEmpty());
        QVERIFY(finestra.missatges.first().text.startsWith(QStringLiteral("ACEPTAR: ")));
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

    // An index of the order that lost her exercises after the file was opened: the acceptance, the
    // do-not-score toggle and a search of her bib write nothing and tell the damaged file (which
    // leads to the repair), never a bib changed elsewhere nor a bib without exercises; an
    // acceptance keeps her typed marks on the strip.
    void damagedIndexToldAsDamaged_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("desviat");  // her entry leads to bib 11's row of the apparatus
        QTest::addColumn<int>("missatge");
        QTest::newRow("validation") << "validar" << false << 1495;
        QTest::newRow("do not score") << "noPuntuar" << false << 1495;
        QTest::newRow("search") << "buscar" << false << 1514;
        QTest::newRow("validation, entry leads to another's row") << "validar" << true << 1495;
        QTest::newRow("do not score, entry leads to another's row") << "noPuntuar" << true << 1495;
        QTest::newRow("search, entry leads to another's row") << "buscar" << true << 1514;
    }
    void damagedIndexToldAsDamaged()
    {
        QFETCH(QString, pas);
        QFETCH(bool, desviat);
        QFETCH(int, missatge);
        nova();
        finestra.respostes << BotoIgnore;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        if (pas != QLatin1String("buscar"))
            buscar(desk, 10);
        if (pas == QLatin1String("validar"))
            teclejar(desk, {"5"}, {"", "", "8"});
        const QString cols = QStringLiteral("Control, NoPuntuar, D1, E3, TOTAL, NumCon");
        const QVariantList abans = filaRot(*db, 10, 1, cols);
        const auto taula = [this] { return db->rows(QStringLiteral("select rowid, * from Rot not indexed order by rowid")); };
        const QList<QVariantList> taulaAbans = taula();
        if (desviat)
            testsupport::desviarEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 10 and Aparell = 1"),
                                              QStringLiteral("Num = 11 and Aparell = 1"));
        else
            testsupport::treureEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 10"));
        finestra.buidar();
        if (pas == QLatin1String("validar"))
            desk.AcceptarExercici();
        else if (pas == QLatin1String("noPuntuar"))
            desk.TbAceptar_ButtonClick(17);
        else
            buscar(desk, 10);
        {
            store::Database d = store::Database::open(path);
            const QList<QVariantList> files =
                d.rows(QStringLiteral("select ") + cols + QStringLiteral(" from Rot not indexed where Num = 10 and Aparell = 1"));
            QCOMPARE(files.size(), 1);
            QCOMPARE(files.first(), abans);
            QVERIFY(d.scalar(QStringLiteral("select Corda from gim not indexed where Dorsal = 10")).isNull());
        }
        QCOMPARE(taula(), taulaAbans);  // no other bib's row written either
        QCOMPARE(finestra.missatges.size(), 1);
        QVERIFY2(finestra.darrer().text.contains(common::Missatge(missatge, 1)), qPrintable(finestra.darrer().text));
        if (pas == QLatin1String("validar")) {
            QCOMPARE(desk.valor(CampD1), QStringLiteral("05.000"));
            QCOMPARE(desk.v().ExerciciModificat, 1);
        }
    }

    // A bib whose order index lost ONE of her two exercises after the file was opened, reached by a
    // search of the bib or by the walk along the order: the desk never shows the other alone (the
    // scorer would not see the lost one, and the walk would pass over it); the damaged file is told
    // once, the strip holds no exercise and nothing is written. With the index sound both are hers.
    void searchOverAnIndexThatLostOneExercise_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("perdudes");  // the order index's entries lost, empty: sound
        QTest::addColumn<QString>("cap");       // the row the lost entry's key leads to instead, empty: none
        QTest::addColumn<int>("ordre");         // the exercise the strip stands on, 0: none
        QTest::newRow("search, sound") << "search" << "" << "" << 1;
        QTest::newRow("search, lost the first") << "search" << "Num = 10 and Aparell = 1" << "" << 0;
        QTest::newRow("search, lost the second") << "search" << "Num = 10 and Aparell = 2" << "" << 0;
        QTest::newRow("search, the second leads to another's") << "search" << "Num = 10 and Aparell = 2" << "Num = 11 and Aparell = 2" << 0;
        QTest::newRow("walk, sound") << "walk" << "" << "" << 3;
        QTest::newRow("walk, lost the one reached") << "walk" << "Num = 11 and Aparell = 1" << "" << 0;
        QTest::newRow("walk, lost the other") << "walk" << "Num = 11 and Aparell = 2" << "" << 0;
        QTest::newRow("walk, the other leads to another's") << "walk" << "Num = 11 and Aparell = 2" << "Num = 12 and Aparell = 2" << 0;
    }
    void searchOverAnIndexThatLostOneExercise()
    {
        QFETCH(QString, pas);
        QFETCH(QString, perdudes);
        QFETCH(QString, cap);
        QFETCH(int, ordre);
        nova(3, 2);  // bibs 10-12 on rope and hoop: order 1-6
        finestra.respostes << BotoIgnore;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        if (pas == QLatin1String("walk")) {
            buscar(desk, 10, 7);
            QCOMPARE(desk.exercici().ordrePas, 2);
        }
        const auto fitxer = [this] { return db->rows(QStringLiteral("select * from Rot not indexed order by OrdrePas")); };
        const QList<QVariantList> abans = fitxer();
        if (!cap.isEmpty())
            testsupport::desviarEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), perdudes, cap);
        else if (!perdudes.isEmpty())
            testsupport::treureEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), perdudes);
        finestra.buidar();
        if (pas == QLatin1String("walk")) {
            desk.v().EstatPas = 3;
            desk.PasarGimnastaOrdrePas();
        } else {
            buscar(desk, 10);
        }
        QCOMPARE(desk.teExercici(), ordre != 0);
        if (ordre != 0) {
            QCOMPARE(desk.exercici().ordrePas, ordre);
            QVERIFY2(finestra.missatges.isEmpty(), qPrintable(finestra.darrer().text));
            // Her other exercise is on the strip too.
            desk.PasarAparellSeguent();
            QCOMPARE(desk.exercici().ordrePas, ordre + 1);
        } else {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(1514, 1)), qPrintable(finestra.darrer().text));
        }
        QCOMPARE(fitxer(), abans);
    }

    // The scorers' corrections of an exercise forgotten (or of every exercise the order no longer
    // holds), and the records kept on a bib without a participant (corrections, phones' routes)
    // following it, reach every row of the record: an
    // index of the record that lost some of them after the file was opened refuses the write as
    // the damaged file, and nothing changes; none is left behind under the bib, split from the
    // rest. With the index sound the write goes through.
    void bibRecordsReachedWhole_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("perdudes");  // the index's entries lost, empty: the index sound
        QTest::addColumn<QStringList>("despres");  // the records after a write that goes through
        const QStringList correccions{"c 11/1/E1 key", "c 11/1/E2 key", "c 11/2/E1 key", "c 95/1/E1", "c 95/1/E2", "c 95/2/E1"};
        const QStringList rutes{"r 12/1 to 12", "r 95/1 to 95", "r 95/2 to 95"};
        const auto sense = [&](const QStringList &treure) {
            QStringList r = correccions + rutes;
            for (const QString &t : treure)
                r.removeAll(t);
            return r;
        };
        const QStringList oblidades11 = sense({"c 11/1/E1 key", "c 11/1/E2 key"});
        const QStringList oblidades95 = sense({"c 95/1/E1", "c 95/1/E2"});
        const QStringList mogudes = QStringList{"c 11/1/E1 key", "c 11/1/E2 key", "c 11/2/E1 key", "c 96/1/E1", "c 96/1/E2",
                                                "c 96/2/E1", "r 12/1 to 12", "r 95/1 to 96", "r 95/2 to 96"};
        for (const bool danyat : {false, true}) {
            const char *estat = danyat ? "lost one" : "sound";
            QTest::addRow("forget a participant's, CorreccionsClau %s", estat)
                << "forget 11" << "CorreccionsClau" << (danyat ? "Num = 11 and Aparell = 1 and Columna = 'E1'" : "") << oblidades11;
            QTest::addRow("forget a bib's without a participant, CorreccionsNum %s", estat)
                << "forget 95" << "CorreccionsNum" << (danyat ? "Num = 95 and Aparell = 1 and Columna = 'E1'" : "") << oblidades95;
            QTest::addRow("follow the bib, RutesMobilsDorsal %s", estat)
                << "move 95" << "RutesMobilsDorsal" << (danyat ? "Dorsal = 95 and Aparell = 1" : "") << mogudes;
            QTest::addRow("follow the bib, CorreccionsNum %s", estat)
                << "move 95" << "CorreccionsNum" << (danyat ? "Num = 95 and Aparell = 2" : "") << mogudes;
            // The records of exercises the order no longer holds go (the bib without a participant
            // has none); hers stay, also where the order's index lost her exercises.
            QTest::addRow("forget those without an exercise, the order's index %s", danyat ? "lost hers" : "sound")
                << "without exercise" << "sqlite_autoindex_Rot_1" << (danyat ? "Num = 11" : "")
                << sense({"c 95/1/E1", "c 95/1/E2", "c 95/2/E1"});
        }
    }
    void bibRecordsReachedWhole()
    {
        QFETCH(QString, pas);
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        QFETCH(QStringList, despres);
        nova();
        const qint64 clau = clauDelDorsal(*db, 11);
        QVERIFY(clau != 0);
        crearTaules({QStringLiteral("Correccions"), QStringLiteral("RutesMobils")});
        db->execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (11, 1, 'E1', ?), (11, 1, 'E2', ?), "
                                   "(11, 2, 'E1', ?), (95, 1, 'E1', null), (95, 1, 'E2', null), (95, 2, 'E1', null)"),
                    {clau, clau, clau});
        db->execute(QStringLiteral("insert into RutesMobils (Competicio, Num, Aparell, Dorsal) values ('C', 12, 1, 12), ('C', 95, 1, 95), "
                                   "('C', 95, 2, 95)"));
        const auto registres = [this] { return this->registres(true); };
        const QStringList abans = registres();
        if (!perdudes.isEmpty())
            testsupport::treureEntradesIndex(path, index, perdudes);
        int numero = 0;
        try {
            if (pas == QLatin1String("forget 11"))
                oblidarCorreccions(*db, 11, 1);
            else if (pas == QLatin1String("forget 95"))
                oblidarCorreccions(*db, 95, 1);
            else if (pas == QLatin1String("without exercise"))
                oblidarCorreccionsSenseExercici(*db);
            else
                moureCorreccions(*db, {{95, 96}});
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        if (perdudes.isEmpty()) {
            QCOMPARE(numero, 0);
            QCOMPARE(registres(), despres);
        } else {
            QCOMPARE(numero, int(store::jet::Damaged));
            QCOMPARE(registres(), abans);
        }
    }

    // A participant looked up by her key, her bib or her exercise through an index that lost her
    // entry after the file was opened is the damaged file (3049), never "nobody", "gone" or
    // "withdrawn"; the same lookups over sound indexes, or of what the table itself does not
    // hold either, answer as before.
    void lookupsOverALostIndex_data()
    {
        QTest::addColumn<QString>("cerca");
        QTest::addColumn<QString>("index");     // the index that lost entries, empty: all sound
        QTest::addColumn<QString>("perdudes");
        QTest::addColumn<QString>("esperat");   // the bib found, "none", or "damaged"
        const QString clau = QStringLiteral("gim_IdGim"), rot = QStringLiteral("sqlite_autoindex_Rot_1");
        const QString seva = QStringLiteral("IdGim = %1");  // her key
        QTest::newRow("her key, sound") << "key" << "" << "" << "10";
        QTest::newRow("her key, key index lost her") << "key" << clau << seva << "damaged";
        QTest::newRow("a key nobody holds, key index lost another") << "no key" << clau << seva << "none";
        QTest::newRow("her identity, sound") << "identity" << "" << "" << "10";
        QTest::newRow("her identity, key index lost her") << "identity" << clau << seva << "damaged";
        QTest::newRow("her exercise, sound") << "exercise" << "" << "" << "10";
        QTest::newRow("her exercise, key index lost her") << "exercise" << clau << seva << "damaged";
        QTest::newRow("her exercise, order index lost it") << "exercise" << rot << "Num = 10 and Aparell = 1" << "damaged";
        QTest::newRow("an apparatus she has not, order index lost hers") << "no exercise" << rot << "Num = 10" << "none";
        QTest::newRow("a bib without participant, sound") << "orphan" << "" << "" << "15";
        QTest::newRow("a bib without participant, order index lost it") << "orphan" << rot << "Num = 15" << "damaged";
        QTest::newRow("the bib's holder, order index lost the rows") << "bib" << rot << "Num = 15" << "damaged";
        QTest::newRow("an empty bib, order index lost another") << "empty bib" << rot << "Num = 15" << "none";
        // The entry leads to another participant's row instead (" -> " the row it leads to).
        QTest::newRow("her key, key index leads her to another") << "key" << clau << seva + " -> Dorsal = 11" << "damaged";
        QTest::newRow("her identity, key index leads her to another") << "identity" << clau << seva + " -> Dorsal = 11" << "damaged";
        QTest::newRow("a bib without participant, order index leads it to another's row")
            << "orphan" << rot << "Num = 15 and Aparell = 1 -> Num = 11 and Aparell = 1" << "damaged";
        QTest::newRow("the bib's holder, order index leads it to another's row")
            << "bib" << rot << "Num = 15 and Aparell = 1 -> Num = 11 and Aparell = 1" << "damaged";
    }
    void lookupsOverALostIndex()
    {
        QFETCH(QString, cerca);
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        QFETCH(QString, esperat);
        nova();
        // Bib 15's participant row deleted: her rows of the order stay, without a key.
        db->execute(QStringLiteral("delete from gim where Dorsal = 15"));
        const Identitat ella = identitatDelDorsal(*db, 10);
        const Identitat orfe = identitatDelDorsal(*db, 15);
        QVERIFY(!ella.buida && !ella.senseFitxa && ella.clau != 0);
        QVERIFY(orfe.senseFitxa);
        const QStringList dany = (perdudes.contains(QLatin1String("%1")) ? perdudes.arg(ella.clau) : perdudes).split(QStringLiteral(" -> "));
        if (dany.size() == 2)
            testsupport::desviarEntradesIndex(path, index, dany.at(0), dany.at(1));
        else if (!index.isEmpty())
            testsupport::treureEntradesIndex(path, index, dany.at(0));
        QString trobat;
        try {
            std::optional<qint64> d;
            if (cerca == QLatin1String("key"))
                d = dorsalDeLaClau(*db, ella.clau);
            else if (cerca == QLatin1String("no key"))
                d = dorsalDeLaClau(*db, ella.clau + 1000);
            else if (cerca == QLatin1String("identity"))
                d = dorsalDe(*db, ella);
            else if (cerca == QLatin1String("exercise"))
                d = dorsalDeLExercici(*db, ella, 1);
            else if (cerca == QLatin1String("no exercise"))
                d = dorsalDeLExercici(*db, ella, 3);
            else if (cerca == QLatin1String("orphan"))
                d = dorsalDe(*db, orfe);
            else if (const Identitat i = identitatDelDorsal(*db, cerca == QLatin1String("bib") ? 15 : 99); !i.buida)
                d = i.dorsal;
            trobat = d ? QString::number(*d) : QStringLiteral("none");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), int(store::jet::Damaged));
            QVERIFY2(e.description().contains(QFileInfo(path).fileName()), qPrintable(e.description()));
            trobat = QStringLiteral("damaged");
        }
        QCOMPARE(trobat, esperat);
    }

    // What the desk writes for the strip's participant, once the key index lost her entry after
    // the file was opened: the acceptance, the do-not-score toggle and her total carried into the
    // list write nothing and tell the damaged file; the follow of her exercise keeps the strip on
    // her (the next write checks again), never empties it as if she were gone. With the index
    // sound each goes through. Her row and her mark are read from the tables themselves.
    void keyIndexLostToldAsDamaged_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("danyat");
        QTest::addColumn<QString>("fila");   // Control NoPuntuar TOTAL | gim.Corda, "-" null
        QTest::addColumn<int>("missatge");   // 0: none
        QTest::newRow("validation, sound") << "validar" << false << "1 0 13.000 | 13.000" << 0;
        QTest::newRow("validation, key index lost her") << "validar" << true << "0 0 - | -" << 1495;
        QTest::newRow("do not score, sound") << "noPuntuar" << false << "1 -1 - | -" << 0;
        QTest::newRow("do not score, key index lost her") << "noPuntuar" << true << "0 0 - | -" << 1495;
        QTest::newRow("total into the list, sound") << "llista" << false << "1 0 12.300 | 12.300" << 0;
        QTest::newRow("total into the list, key index lost her") << "llista" << true << "1 0 12.300 | -" << 1495;
        QTest::newRow("follow, sound") << "seguir" << false << "0 0 - | -" << 0;
        QTest::newRow("follow, key index lost her") << "seguir" << true << "0 0 - | -" << 0;
    }
    void keyIndexLostToldAsDamaged()
    {
        QFETCH(QString, pas);
        QFETCH(bool, danyat);
        QFETCH(QString, fila);
        QFETCH(int, missatge);
        nova();
        if (pas == QLatin1String("llista"))
            db->execute(QStringLiteral("update Rot set TOTAL = '12.300', Control = 1 where Num = 10 and Aparell = 1"));
        finestra.respostes << BotoIgnore;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, pas == QLatin1String("llista") ? 6 : 0);
        QCOMPARE(desk.exercici().num, 10);
        if (pas == QLatin1String("validar") || pas == QLatin1String("seguir"))
            teclejar(desk, {"5"}, {"", "", "8"});
        if (danyat)
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("IdGim = %1").arg(clauDelDorsal(*db, 10)));
        finestra.buidar();
        if (pas == QLatin1String("validar"))
            desk.AcceptarExercici();
        else if (pas == QLatin1String("noPuntuar"))
            desk.TbAceptar_ButtonClick(17);
        else if (pas == QLatin1String("llista")) {
            // (The terminal that follows another's acceptance writes it on each tick of its timer:
            // the damage is told once for the exercise, not on every tick.)
            desk.ActualitzarNotaLlistat();
            desk.ActualitzarNotaLlistat();
        } else
            desk.seguirExercici();
        {
            store::Database d = store::Database::open(path);
            const auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
            const QList<QVariantList> r =
                d.rows(QStringLiteral("select Control, NoPuntuar, TOTAL from Rot not indexed where Num = 10 and Aparell = 1"));
            QCOMPARE(r.size(), 1);
            const QVariant corda = d.scalar(QStringLiteral("select Corda from gim not indexed where Dorsal = 10"));
            QCOMPARE(QStringLiteral("%1 %2 %3 | %4").arg(text(r.first().at(0)), text(r.first().at(1)), text(r.first().at(2)), text(corda)),
                     fila);
        }
        if (missatge == 0) {
            QVERIFY2(finestra.missatges.isEmpty(), qPrintable(finestra.darrer().text));
        } else {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(missatge, 1)), qPrintable(finestra.darrer().text));
        }
        if (pas == QLatin1String("validar") || pas == QLatin1String("seguir")) {
            // The strip stays on her exercise; what was typed and not written is still on it.
            QVERIFY(desk.teExercici());
            QCOMPARE(desk.exercici().num, 10);
            QCOMPARE(desk.exercici().aparell, 1);
            if (danyat || pas == QLatin1String("seguir"))
                QCOMPARE(desk.valor(CampD1), QStringLiteral("05.000"));
        }
    }

    // The record of a bib without a participant (or of exercises the order no longer holds) is
    // forgotten over indexes of the record itself or of the participants that lost entries: a
    // participant's row noted under a bib she held before stays hers, a row the write must forget
    // is forgotten, or the write is refused as the damaged file with nothing changed.
    void recordsForgottenOverALostIndex_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("perdudes");
        QTest::addColumn<QStringList>("despres");
        const QStringList totes{"c 11/1/E1 key", "c 11/9/E1 key", "c 95/1/E3 key", "c 95/1/E2", "c 95/2/E1"};
        const auto sense = [&](const QStringList &treure) {
            QStringList r = totes;
            for (const QString &t : treure)
                r.removeAll(t);
            return r;
        };
        for (const bool danyat : {false, true}) {
            const char *estat = danyat ? "lost" : "sound";
            QTest::addRow("forget bib 95, gim_IdGim %s", estat)
                << "forget 95" << "gim_IdGim" << (danyat ? "Dorsal = 11" : "") << sense({"c 95/1/E2"});
            QTest::addRow("bib 95's records gone, gim_IdGim %s", estat)
                << "bib 95" << "gim_IdGim" << (danyat ? "Dorsal = 11" : "") << sense({"c 95/1/E2", "c 95/2/E1"});
            // (What the desk reads back on the bib's exercise: the bib's own only.)
            QTest::addRow("desk reads bib 95, gim_IdGim %s", estat)
                << "read 95" << "gim_IdGim" << (danyat ? "Dorsal = 11" : "") << QStringList{"E2"};
            QTest::addRow("without exercise, CorreccionsNum %s", estat)
                << "without exercise" << "CorreccionsNum"
                << (danyat ? "IdGim is not null or (Num = 95 and Aparell = 1 and Columna = 'E2')" : "")
                << sense({"c 95/1/E2", "c 95/2/E1", "c 11/9/E1 key"});
            QTest::addRow("without exercise, CorreccionsClau %s", estat)
                << "without exercise" << "CorreccionsClau" << (danyat ? "IdGim is null or Aparell = 9" : "")
                << sense({"c 95/1/E2", "c 95/2/E1", "c 11/9/E1 key"});
        }
    }
    void recordsForgottenOverALostIndex()
    {
        QFETCH(QString, pas);
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        QFETCH(QStringList, despres);
        nova();
        const qint64 clau = clauDelDorsal(*db, 11);
        QVERIFY(clau != 0);
        QVERIFY(db->scalar(QStringLiteral("select count(*) from Rot where Num = 95 or (Num = 11 and Aparell = 9)")).toInt() == 0);
        crearTaules({QStringLiteral("Correccions")});
        // Hers under her bib, on an apparatus she has no exercise on, and under bib 95 she held
        // before; the bib's own without a participant.
        db->execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (11, 1, 'E1', ?), (11, 9, 'E1', ?), "
                                   "(95, 1, 'E3', ?), (95, 1, 'E2', null), (95, 2, 'E1', null)"),
                    {clau, clau, clau});
        const auto registres = [this] { return this->registres(false); };
        const QStringList abans = registres();
        if (!perdudes.isEmpty())
            testsupport::treureEntradesIndex(path, index, perdudes);
        int numero = 0;
        if (pas == QLatin1String("read 95")) {
            QStringList llegides;
            try {
                llegides = correccionsDesades(*db, 95, 1);
            } catch (const store::StoreError &e) {
                numero = e.number();
            }
            if (numero != int(store::jet::Damaged) || perdudes.isEmpty())
                QCOMPARE(llegides.join(QLatin1Char(' ')), despres.join(QLatin1Char(' ')));
            return;
        }
        try {
            if (pas == QLatin1String("forget 95"))
                oblidarCorreccions(*db, 95, 1);
            else if (pas == QLatin1String("bib 95"))
                oblidarCorreccionsDelDorsal(*db, 95);
            else
                oblidarCorreccionsSenseExercici(*db);
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        if (numero == int(store::jet::Damaged) && !perdudes.isEmpty())
            QCOMPARE(registres(), abans);
        else {
            QCOMPARE(numero, 0);
            QCOMPARE(registres().join(QStringLiteral(", ")), despres.join(QStringLiteral(", ")));
        }
    }

    // A scorer's correction noted again, and the corrections the desk reads back, over an index of
    // the record that lost the exercise's rows after the file was opened: the record keeps one row
    // of each column and the desk reads every one of them, or the write or read is refused as the
    // damaged file.
    void recordsNotedOverALostIndex_data()
    {
        QTest::addColumn<qint64>("dorsal");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("perdudes");
        QTest::newRow("hers, CorreccionsClau") << qint64(11) << "CorreccionsClau" << "IdGim is null or (Aparell = 1)";
        QTest::newRow("a bib's without a participant, CorreccionsNum") << qint64(95) << "CorreccionsNum"
                                                                       << "IdGim is not null or (Aparell = 1)";
        // (A bib without a participant moved onto one whose record the index lost: E1 of both.)
        QTest::newRow("bib 94 moved onto 95, CorreccionsNum") << qint64(-94) << "CorreccionsNum"
                                                              << "IdGim is not null or (Num = 95 and Aparell = 1)";
    }
    void recordsNotedOverALostIndex()
    {
        QFETCH(qint64, dorsal);
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        nova();
        const qint64 clau = clauDelDorsal(*db, 11);
        QVERIFY(clau != 0);
        crearTaules({QStringLiteral("Correccions")});
        db->execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (11, 1, 'E1', ?), (11, 1, 'D2', ?), "
                                   "(95, 1, 'E1', null), (95, 1, 'D2', null)"),
                    {clau, clau});
        if (dorsal < 0) {
            db->execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (94, 1, 'E1', null)"));
            testsupport::treureEntradesIndex(path, index, perdudes);
            int numero = 0;
            try {
                moureCorreccions(*db, {{94, 95}});
            } catch (const store::StoreError &e) {
                numero = e.number();
            }
            QVERIFY(numero == 0 || numero == int(store::jet::Damaged));
            QCOMPARE(db->scalar(QStringLiteral("select count(*) from Correccions not indexed where Num = 95 and Aparell = 1 and "
                                               "Columna = 'E1'"))
                         .toInt(),
                     1);
            return;
        }
        testsupport::treureEntradesIndex(path, index, perdudes);
        // The desk reads them back.
        int numero = 0;
        QStringList llegides;
        try {
            llegides = correccionsDesades(*db, dorsal, 1);
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        const QString lectura = numero == int(store::jet::Damaged) ? QStringLiteral("refused") : llegides.join(QLatin1Char(' '));
        // The scorer corrects E1 again.
        numero = 0;
        try {
            anotarCorreccions(*db, dorsal, 1, {QStringLiteral("E1")});
        } catch (const store::StoreError &e) {
            numero = e.number();
        }
        QVERIFY(numero == 0 || numero == int(store::jet::Damaged));
        const int e1 = db->scalar(QStringLiteral("select count(*) from Correccions not indexed where Num = ? and Aparell = 1 and "
                                                 "Columna = 'E1'"),
                                  {dorsal})
                           .toInt();
        QVERIFY2((lectura == QLatin1String("D2 E1") || lectura == QLatin1String("refused")) && e1 == 1,
                 qPrintable(QStringLiteral("read back: \"%1\"; rows of E1: %2").arg(lectura).arg(e1)));
    }

    void retryCompletesTheAcceptance()
    {
        nova();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create trigger no_gim before update on gim begin select raise(abort, 'locked'); end"));
        }
        // The "other computer" lets the row go while the scorer reads the question, who retries.
        finestra.enMostrar = [this] {
            store::Database altre = store::Database::open(path);
            altre.execute(QStringLiteral("drop trigger no_gim"));
        };
        finestra.respostes << BotoRetry;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(finestra.missatges.size(), 1);
        QVERIFY(finestra.darrer().botons & BotoRetry);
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
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        desk.v().XarxaPC = true;
        entorn->opcionsFixes.desempat = true;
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
        entorn->opcionsFixes.desempat = false;
        buscar(desk, 12);
        teclejar(desk, {"4"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(filaGim(db, 10, "RanCor").at(0).toString(), QStringLiteral("1"));
        QCOMPARE(filaGim(db, 11, "RanCor").at(0).toString(), QStringLiteral("1"));
        QCOMPARE(filaGim(db, 12, "RanCor").at(0).toString(), QStringLiteral("3"));
        QCOMPARE(entorn->resultatsCanviats, 0);
    }

    void acceptMovesOnWhenAsked()
    {
        nova();
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        finestra.respostes << BotoCancel;
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        desk.v().SolicitarConfirmacio = true;
        int aturats = 0, restaurats = 0;
        desk.hooks().aturarTemporitzadors = [&] { ++aturats; return 5; };
        desk.hooks().restaurarTemporitzadors = [&](int mask) { QCOMPARE(mask, 5); ++restaurats; };
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        desk.AcceptarExercici();
        QCOMPARE(finestra.darrer().titol, QStringLiteral("Validar"));
        QCOMPARE(finestra.darrer().text, QStringLiteral("10   GIMNASTA 0, NOM : 13.000"));
        QCOMPARE(desk.v().ExerciciModificat, 1);
        QCOMPARE(aturats, 1);
        QCOMPARE(restaurats, 1);
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 0);
    }

    // A judge's mark that reaches the exercise's row while it is on the strip: a mark that changes the
    // total the scorer validated is shown and told, and nothing is accepted until the scorer
    // validates again; the acceptance then makes the result from the marks it writes. A box the
    // scorer changed on the strip keeps the scorer's mark (the total does not change: accepted at once).
    void markArrivingWhileOnTheStrip_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("esperat");
        QTest::newRow("box from the phones") << "D1" << "09.000";
        QTest::newRow("box the scorer typed") << "D3" << "04.000";
        QTest::newRow("penalty from the phones") << "PANALO" << "0.50";
    }
    void markArrivingWhileOnTheStrip()
    {
        QFETCH(QString, columna);
        QFETCH(QString, esperat);
        nova();
        {
            // The phones' first marks, stored before the scorer loads the exercise.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set D1 = '04.400', E3 = '08.000' where Num = 10 and Aparell = 1"));
        }
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        QCOMPARE(desk.valor(CampD1), QStringLiteral("04.400"));
        teclejar(desk, {QString(), QString(), "4"}, {QString(), QString(), QString(), "8.2"});
        const QString totalVist = desk.valor(CampTOTAL);
        QVERIFY(!totalVist.isEmpty());
        {
            // A judge's corrected mark arrives and is stored: the exercise is still open.
            store::Database telefon = store::Database::open(path);
            telefon.execute(QStringLiteral("update Rot set [%1] = ? where Num = 10 and Aparell = 1 and Control = 0").arg(columna),
                            {columna == QLatin1String("PANALO") ? QStringLiteral("0.50") : QStringLiteral("09.000")});
        }
        desk.AcceptarExercici();
        store::Database db = store::Database::open(path);
        if (columna != QLatin1String("D3")) {
            QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 0);
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(1203, 1) + QLatin1Char(' ') + desk.valor(CampTOTAL).trimmed()) &&
                         finestra.darrer().text.endsWith(common::Missatge(1201, 1)),
                     qPrintable(finestra.darrer().text));
            QVERIFY(desk.valor(CampTOTAL) != totalVist);
            QCOMPARE(desk.v().ExerciciModificat, 1);
            finestra.buidar();
            desk.AcceptarExercici();
        }
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 1);
        QCOMPARE(filaRot(db, 10, 1, columna).at(0).toString(), esperat);
        QCOMPARE(filaRot(db, 10, 1, "D3").at(0).toString(), QStringLiteral("04.000"));
        QCOMPARE(totalsIncoherents(db, 10, 1, entorn->opcions().totals), QString());
        // The participant's mark is the accepted total, and the strip shows what was accepted.
        QCOMPARE(filaGim(db, 10, "Corda").at(0).toString(), filaRot(db, 10, 1, "TOTAL").at(0).toString());
        QCOMPARE(desk.valor(Camp(CampD1)), filaRot(db, 10, 1, "D1").at(0).toString());
        QVERIFY(finestra.missatges.isEmpty());
    }

    // Another computer accepts the exercise between this desk's checks and its write, or while the
    // scorer reads the question: the result on the file is replaced only on the scorer's word,
    // asked about the result the file holds when the write is made.
    void acceptedElsewhereAtTheSameMoment_data()
    {
        QTest::addColumn<bool>("mentrePregunta");  // the other computer writes while the question is shown
        QTest::addColumn<QList<int>>("respostes");
        QTest::addColumn<QStringList>("totalsPreguntats");
        QTest::addColumn<QString>("final");        // "" the strip's own result
        QTest::newRow("between check and write, kept") << false << QList<int>{BotoCancel} << QStringList{"10.000"} << "10.000";
        QTest::newRow("between check and write, replaced") << false << QList<int>{BotoOk} << QStringList{"10.000"} << "";
        QTest::newRow("while the question is read") << true << QList<int>{BotoOk, BotoOk} << QStringList{"10.000", "11.000"}
                                                     << "";
        QTest::newRow("while the question is read, kept") << true << QList<int>{BotoOk, BotoCancel}
                                                          << QStringList{"10.000", "11.000"} << "11.000";
    }
    void acceptedElsewhereAtTheSameMoment()
    {
        QFETCH(bool, mentrePregunta);
        QFETCH(QList<int>, respostes);
        QFETCH(QStringList, totalsPreguntats);
        QFETCH(QString, final);
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        teclejar(desk, {"5"}, {"", "", "8"});
        const QString meu = desk.valor(CampTOTAL);
        if (mentrePregunta) {
            acceptaAltre(path, 10, 1, QStringLiteral("10.000"));
            finestra.enMostrar = [&] {
                if (finestra.missatges.isEmpty())
                    acceptaAltre(path, 10, 1, QStringLiteral("11.000"));
            };
        } else {
            desk.hooks().abansDEscriureAcceptacio = unaVegada([&] { acceptaAltre(path, 10, 1, QStringLiteral("10.000")); });
        }
        for (int r : respostes)
            finestra.respostes << r;
        desk.AcceptarExercici();
        QCOMPARE(finestra.missatges.size(), totalsPreguntats.size());
        for (int i = 0; i < totalsPreguntats.size(); ++i)
            QVERIFY2(finestra.missatges.at(i).text.contains(QLatin1Char(' ') + totalsPreguntats.at(i) + QStringLiteral(" - ")),
                     qPrintable(finestra.missatges.at(i).text));
        const QString esperat = final.isEmpty() ? meu : final;
        store::Database db = store::Database::open(path);
        QCOMPARE(filaRot(db, 10, 1, "TOTAL").at(0).toString(), esperat);
        QCOMPARE(filaRot(db, 10, 1, "Control").at(0).toInt(), 1);
        QCOMPARE(filaGim(db, 10, "Corda").at(0).toString(), esperat);
        QCOMPARE(desk.valor(CampTOTAL), esperat);
    }

    // A strip whose totals were made from marks the row no longer holds (a judge's mark came in
    // after the exercise was loaded): leaving the exercise, the timer's store of the strip and the
    // follow of another computer's acceptance never put those totals on the row, and never replace
    // a result accepted elsewhere. A strip the scorer typed nothing on stores nothing; one with a
    // typed mark stores it with the judge's mark and the totals both make.
    void staleTotalsNeverReachTheRow_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("altreAccepta");
        QTest::addColumn<bool>("teclejat");
        QTest::newRow("moving on, accepted elsewhere") << "moure" << true << false;
        QTest::newRow("timer store, accepted elsewhere") << "desar" << true << false;
        QTest::newRow("following the acceptance") << "seguir" << true << false;
        QTest::newRow("moving on, still open") << "moure" << false << false;
        QTest::newRow("timer store, still open") << "desar" << false << false;
        QTest::newRow("moving on, accepted elsewhere, a mark typed") << "moure" << true << true;
        QTest::newRow("timer store, accepted elsewhere, a mark typed") << "desar" << true << true;
        QTest::newRow("moving on, still open, a mark typed") << "moure" << false << true;
        QTest::newRow("timer store, still open, a mark typed") << "desar" << false << true;
    }
    void staleTotalsNeverReachTheRow()
    {
        QFETCH(QString, pas);
        QFETCH(bool, altreAccepta);
        QFETCH(bool, teclejat);
        nova();
        db->execute(QStringLiteral("update Rot set D1 = '04.400', D2 = '04.000', E3 = '07.900' where Num = 10 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        const QString vist = desk.valor(CampTOTAL);
        QVERIFY(!vist.isEmpty());
        if (teclejat)
            teclejar(desk, {"5"}, {});
        marcaTelefon(10, QStringLiteral("E3"), QStringLiteral("07.300"));
        QString acceptat;
        if (altreAccepta) {
            auto altre = altreDesk();
            buscar(*altre->desk, 10, 6);
            altre->desk->AcceptarExercici();
            acceptat = filaRot(*db, 10, 1, "TOTAL").at(0).toString();
            QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 1);
            QVERIFY(acceptat != vist);
        }
        if (pas == QLatin1String("moure")) {
            buscar(desk, 11, 6);
        } else if (pas == QLatin1String("desar")) {
            desk.escriureNotes();
        } else {
            // The follow pass: the exercise loaded again and accepted here without the question.
            buscar(desk, 10, 6);
            desk.v().ForcarAcceptacio = true;
            desk.AcceptarExercici();
        }
        if (altreAccepta || teclejat)
            QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
        else
            for (const QVariant &t : filaRot(*db, 10, 1, "TOTALD, TOTALE, TOTAL"))
                QVERIFY(t.isNull());
        QCOMPARE(filaRot(*db, 10, 1, "E3").at(0).toString(), QStringLiteral("07.300"));
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), altreAccepta ? 1 : 0);
        if (teclejat && !altreAccepta)
            QCOMPARE(filaRot(*db, 10, 1, "D1").at(0).toString(), QStringLiteral("05.000"));
        if (altreAccepta) {
            QCOMPARE(filaRot(*db, 10, 1, "TOTAL").at(0).toString(), acceptat);
            QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), acceptat);
        }
        if (altreAccepta && teclejat && pas == QLatin1String("moure")) {
            // The desk left the exercise: the scorer is told the result accepted there and the mark
            // typed here that was not stored.
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(1115, 1) + QLatin1Char(' ') + acceptat) &&
                         finestra.darrer().text.endsWith(common::Missatge(1192, 1) + QStringLiteral(" D - 1 05.000.")),
                     qPrintable(finestra.darrer().text));
        } else if (teclejat && pas == QLatin1String("moure")) {
            // The typed mark was stored with the judge's, which changed the total shown: the scorer
            // is told the total stored.
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(1203, 1) + QLatin1Char(' ') +
                                                     filaRot(*db, 10, 1, "TOTAL").at(0).toString().trimmed()) &&
                         finestra.darrer().text.endsWith(common::Missatge(1202, 1)),
                     qPrintable(finestra.darrer().text));
        } else {
            QVERIFY(finestra.missatges.isEmpty());
        }
        // A timer's store leaves a typed mark pending: the next validation asks before it replaces
        // the result accepted elsewhere.
        if (altreAccepta && teclejat && pas == QLatin1String("desar")) {
            QCOMPARE(desk.v().ExerciciModificat, 1);
            QCOMPARE(desk.valor(CampD1), QStringLiteral("05.000"));
            desk.AcceptarExercici();
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY(finestra.darrer().text.contains(common::Missatge(1116, 1)));
            QCOMPARE(filaRot(*db, 10, 1, "TOTAL").at(0).toString(), acceptat);
        }
    }

    // Another computer changes bibs (10 -> 50, 11 -> 10) between this desk's load of bib 10 and its
    // store of the strip: moving on, the timer's store and the validation never write the marks
    // typed here onto the exercise that holds bib 10 now, nor anywhere else; the scorer is told the
    // typed marks were not stored, and the strip follows the gymnast it loaded to her new bib.
    void bibChangedElsewhereNeverTakesTheMarks_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("total");     // the strip has a total to accept
        QTest::addColumn<bool>("homonima");  // the gymnast who takes the bib has the same name
        QTest::newRow("moving on") << "moure" << true << false;
        QTest::newRow("timer store") << "desar" << true << false;
        QTest::newRow("validation") << "validar" << true << false;
        QTest::newRow("validation without a total") << "validar" << false << false;
        QTest::newRow("timer store, a namesake in another category") << "desar" << true << true;
    }
    void bibChangedElsewhereNeverTakesTheMarks()
    {
        QFETCH(QString, pas);
        QFETCH(bool, total);
        QFETCH(bool, homonima);
        nova();
        if (homonima)
            db->execute(QStringLiteral("update Rot set Nom = (select Nom from Rot where Num = 10 and Aparell = 1), "
                                       "Categoria = 'ALTRA' where Num = 11"));
        db->execute(total ? QStringLiteral("update Rot set D2 = '04.000', E1 = '07.900', E2 = '07.900', E3 = '07.900', "
                                           "E4 = '07.900' where Num = 10 and Aparell = 1")
                          : QStringLiteral("update Rot set E1 = '08.000', E4 = '07.800' where Num = 10 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        if (total)
            teclejar(desk, {"5"}, {});
        else
            teclejar(desk, {}, {QString(), QString(), "8.5"});
        const QString teclejada = total ? QStringLiteral(" D - 1 05.000.") : QStringLiteral(" E - 1 08.500.");
        QCOMPARE(desk.valor(CampTOTAL).isEmpty(), !total);
        const QString cols = QStringLiteral("Nom, D1, D2, E1, TOTALD, TOTAL, Control, NumCon");
        const QVariantList onze = filaRot(*db, 11, 1, cols);
        const QVariantList deu = filaRot(*db, 10, 1, cols);
        {
            // The other computer's list: the same writes as a bib typed there.
            store::Database altre = store::Database::open(path);
            store::Transaction tx(altre);
            for (const auto &[vell, nou] : {std::pair{10, 50}, std::pair{11, 10}}) {
                altre.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {nou, vell});
                altre.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {nou, vell});
            }
            tx.commit();
        }
        // A fetch of every phone mark keeps the typed marks pending on the strip for her exercise,
        // wherever her bib went, and for no other.
        const QString columna = total ? QStringLiteral("D1") : QStringLiteral("E3");
        QVERIFY(desk.columnesCorregides(50, 1).contains(columna));
        QVERIFY(!desk.columnesCorregides(10, 1).contains(columna));
        if (pas == QLatin1String("moure"))
            buscar(desk, 12, 6);
        else if (pas == QLatin1String("desar"))
            QVERIFY(!desk.escriureNotes());
        else
            desk.AcceptarExercici();
        // Neither gymnast's exercise took anything, nor her mark in the list.
        QCOMPARE(filaRot(*db, 10, 1, cols), onze);
        QCOMPARE(filaRot(*db, 50, 1, cols), deu);
        QVERIFY(filaGim(*db, 10, "Corda").at(0).toString().isEmpty());
        QVERIFY(filaGim(*db, 50, "Corda").at(0).toString().isEmpty());
        // Moving on, the desk leaves her exercise; otherwise it shows it under her new bib.
        QCOMPARE(finestra.missatges.size(), 1);
        QVERIFY2(finestra.darrer().text.contains(common::Missatge(pas == QLatin1String("moure") ? 1200 : 1196, 1)) &&
                     finestra.darrer().text.endsWith(common::Missatge(1197, 1) + teclejada),
                 qPrintable(finestra.darrer().text));
        if (pas != QLatin1String("moure")) {
            // The strip shows her exercise as the file holds it, under her new bib.
            QCOMPARE(desk.TxNum(), QStringLiteral("50"));
            QCOMPARE(desk.exercici().num, 50);
            QCOMPARE(desk.valor(CampD1), QString());
            QCOMPARE(desk.valor(CampE3), filaRot(*db, 50, 1, "E3").at(0).toString());
            QVERIFY(desk.franja().LbNom.startsWith(QStringLiteral("50 ")));
            QCOMPARE(desk.v().ExerciciModificat, 0);
        }
    }

    // Who the desk's exercise belongs to, as another computer changes the list under it: a
    // gymnast with a licence is her licence (a corrected name keeps her exercise hers); one without
    // is her name, category, club and birth date together (a namesake from another club, or born
    // another day, is someone else; a double she cannot be told apart from makes no bib certainly
    // hers). The timer's store writes the typed mark only on her exercise, under the bib she holds
    // now; otherwise nothing is written, the mark is named, and the desk follows her only where
    // her bib is certain.
    void identityTellsParticipantsApart_data()
    {
        QTest::addColumn<bool>("llicencia");
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<int>("desada");  // the bib whose exercise takes the mark (0: none)
        QTest::addColumn<int>("segueix");  // the bib the desk shows afterwards (0: emptied)
        QTest::newRow("licence, her name corrected") << true << "nom" << 10 << 10;
        QTest::newRow("no licence, her name corrected") << false << "nom" << 10 << 10;
        QTest::newRow("no licence, her bib given to a namesake of another club") << false << "club" << 0 << 50;
        QTest::newRow("no licence, her bib given to a namesake born another day") << false << "data" << 0 << 50;
        QTest::newRow("no licence, her bib given to her double") << false << "doble" << 0 << 50;
        QTest::newRow("licence, her bib given to her double with another licence") << true << "doble" << 0 << 50;
    }
    void identityTellsParticipantsApart()
    {
        QFETCH(bool, llicencia);
        QFETCH(QString, canvi);
        QFETCH(int, desada);
        QFETCH(int, segueix);
        nova();
        db->execute(QStringLiteral("update gim set Dataneix = '2010-05-01' where Dorsal in (10, 11)"));
        if (!llicencia)
            db->execute(QStringLiteral("update gim set Licencia = null where Dorsal in (10, 11)"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {});
        {
            store::Database altre = store::Database::open(path);
            store::Transaction tx(altre);
            if (canvi == QLatin1String("nom")) {
                altre.execute(QStringLiteral("update gim set Cognoms = 'CORREGIDA, Nom' where Dorsal = 10"));
                altre.execute(QStringLiteral("update Rot set Nom = 'CORREGIDA, Nom' where Num = 10"));
            } else {
                // Bib 11's gymnast takes A's name and category (and her club and birth date, but
                // for the one field the row is about), and A's bib; A moves to 50.
                altre.execute(QStringLiteral("update gim set Cognoms = (select Cognoms from gim where Dorsal = 10), "
                                             "Categoria = (select Categoria from gim where Dorsal = 10), "
                                             "Club = (select Club from gim where Dorsal = 10), "
                                             "Dataneix = (select Dataneix from gim where Dorsal = 10) where Dorsal = 11"));
                if (canvi == QLatin1String("club"))
                    altre.execute(QStringLiteral("update gim set Club = 'ALTRE CLUB' where Dorsal = 11"));
                else if (canvi == QLatin1String("data"))
                    altre.execute(QStringLiteral("update gim set Dataneix = '2011-05-01' where Dorsal = 11"));
                for (const auto &[vell, nou] : {std::pair{10, 50}, std::pair{11, 10}}) {
                    altre.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {nou, vell});
                    altre.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {nou, vell});
                }
            }
            tx.commit();
        }
        desk.escriureNotes();
        for (const int dorsal : {10, 50})
            QCOMPARE(filaRot(*db, dorsal, 1, "D1").value(0).toString(), dorsal == desada ? QStringLiteral("05.000") : QString());
        QCOMPARE(desk.teExercici() ? desk.exercici().num : 0, segueix);
        QCOMPARE(desk.TxNum(), segueix ? QString::number(segueix) : QString());
        if (desada) {
            QVERIFY(finestra.missatges.isEmpty());
        } else {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(segueix ? 1196 : 1200, 1)) &&
                         finestra.darrer().text.endsWith(common::Missatge(1197, 1) + QStringLiteral(" D - 1 05.000.")),
                     qPrintable(finestra.darrer().text));
        }
    }

    // The order of passage saved on another computer writes the exercises without a result anew:
    // the exercise under the bib is still the same gymnast's, and the desk's store takes it.
    void exerciseWrittenAnewStaysTheGymnasts()
    {
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {});
        {
            store::Database altre = store::Database::open(path);
            store::Transaction tx(altre);
            const QVariant vell = altre.scalar(QStringLiteral("select rowid from Rot where Num = 10 and Aparell = 1"));
            altre.execute(QStringLiteral("create temp table Copia as select * from Rot where rowid = ?"), {vell});
            altre.execute(QStringLiteral("delete from Rot where rowid = ?"), {vell});
            altre.execute(QStringLiteral("insert into Rot select * from Copia"));
            tx.commit();
        }
        QVERIFY(filaRot(*db, 10, 1, "rowid").at(0).toLongLong() != desk.exercici().rowid);
        QVERIFY(desk.escriureNotes());
        QCOMPARE(filaRot(*db, 10, 1, "D1").at(0).toString(), QStringLiteral("05.000"));
        QCOMPARE(desk.TxNum(), QStringLiteral("10"));
        QVERIFY(finestra.missatges.isEmpty());
    }

    // A result accepted on another computer replaced on the scorer's word, or kept: the row holds
    // every mark of the result it keeps, whichever boxes this desk changed.
    void replacingAResultWritesTheWholeStrip_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::newRow("replaced") << int(BotoOk);
        QTest::newRow("kept") << int(BotoCancel);
    }
    void replacingAResultWritesTheWholeStrip()
    {
        QFETCH(int, resposta);
        nova();
        db->execute(QStringLiteral("update Rot set D1 = '04.400', D2 = '04.000', E3 = '07.900' where Num = 10 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        // The judge's mark changes, and another computer accepts with it and its own D1.
        marcaTelefon(10, QStringLiteral("E3"), QStringLiteral("07.300"));
        auto altre = altreDesk();
        buscar(*altre->desk, 10, 6);
        teclejar(*altre->desk, {"6"}, {});
        altre->desk->AcceptarExercici();
        const QString seu = filaRot(*db, 10, 1, "TOTAL").at(0).toString();
        // This scorer types a D1 only and validates over it.
        teclejar(desk, {"5"}, {});
        const QString meu = desk.valor(CampTOTAL);
        QVERIFY(meu != seu);
        finestra.respostes << resposta;
        desk.AcceptarExercici();
        QCOMPARE(finestra.missatges.size(), 1);
        QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
        const QString esperat = resposta == BotoOk ? meu : seu;
        QCOMPARE(filaRot(*db, 10, 1, "TOTAL").at(0).toString(), esperat);
        QCOMPARE(filaRot(*db, 10, 1, "E3").at(0).toString(),
                 resposta == BotoOk ? QStringLiteral("07.900") : QStringLiteral("07.300"));
        QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), esperat);
    }

    // A judge's mark that reaches the row between the scorer's confirmation and the write: a mark
    // that changes the total confirmed is shown and told, nothing is accepted, and the next
    // validation asks about the total shown now; one that does not (the box the scorer typed keeps
    // the scorer's mark) is accepted with the total confirmed.
    void confirmedTotalChangedByAPhoneMark_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QList<int>>("respostes");  // the question, the notice, the question again
        QTest::addColumn<int>("preguntes");
        QTest::addColumn<int>("control");
        QTest::newRow("changed total, validated again") << "D2" << QList<int>{BotoOk, BotoOk, BotoOk} << 3 << 1;
        QTest::newRow("changed total, cancelled then") << "D2" << QList<int>{BotoOk, BotoOk, BotoCancel} << 3 << 0;
        QTest::newRow("the scorer's box") << "D1" << QList<int>{BotoOk} << 1 << 1;
    }
    void confirmedTotalChangedByAPhoneMark()
    {
        QFETCH(QString, columna);
        QFETCH(QList<int>, respostes);
        QFETCH(int, preguntes);
        QFETCH(int, control);
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        desk.v().SolicitarConfirmacio = true;
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {"", "", "8"});
        const QString confirmat = desk.valor(CampTOTAL);
        desk.hooks().abansDEscriureAcceptacio = unaVegada([&] { marcaTelefon(10, columna, QStringLiteral("04.000")); });
        for (int r : respostes)
            finestra.respostes << r;
        desk.AcceptarExercici();
        if (finestra.darrer().text.contains(common::Missatge(1203, 1))) {
            QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 0);
            QVERIFY(desk.valor(CampTOTAL) != confirmat);
            desk.AcceptarExercici();
            QVERIFY(finestra.darrer().text.endsWith(QStringLiteral(" : ") + desk.valor(CampTOTAL)));
        }
        QCOMPARE(finestra.missatges.size(), preguntes);
        QVERIFY(finestra.missatges.first().text.endsWith(QStringLiteral(" : ") + confirmat));
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), control);
        if (control == 1) {
            QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
            QCOMPARE(filaRot(*db, 10, 1, "TOTAL").at(0).toString(), finestra.missatges.last().text.section(QStringLiteral(" : "), -1));
        } else {
            QVERIFY(filaRot(*db, 10, 1, "TOTAL").at(0).isNull());
            QCOMPARE(desk.v().ExerciciModificat, 1);
        }
    }

    // An acceptance whose row changes under it at every attempt gives up: the scorer is told, the
    // exercise stays pending on the strip with the focus in its first box, and the desk does not
    // move on.
    void acceptanceThatGivesUpSaysSo()
    {
        nova();
        struct FinestraAmbFocus : FinestraProva {
            QList<Caixa> focus;
            bool gestionaFocus() const override { return true; }
            void posarFocus(const Caixa &box) override { focus << box; }
        } ambFocus;
        DeskEngine &desk = obrirDesk();
        desk.setUi(&ambFocus);
        perfil(desk);
        desk.v().EstatPas = 1;
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {"", "", "8"});
        int voltes = 0;
        // A judge's mark keeps coming into the box the scorer typed (the strip keeps the scorer's
        // mark, so the total shown stays).
        desk.hooks().abansDEscriureAcceptacio = [&] {
            ++voltes;
            marcaTelefon(10, QStringLiteral("D1"), QStringLiteral("0%1.000").arg(voltes % 9 + 1));
        };
        ambFocus.focus.clear();
        desk.AcceptarExercici();
        QVERIFY(voltes > 1);
        QCOMPARE(ambFocus.missatges.size(), 1);
        QVERIFY2(ambFocus.darrer().text.contains(common::Missatge(1141, 1)), qPrintable(ambFocus.darrer().text));
        QCOMPARE(ambFocus.darrer().icona, Icona::Avis);
        QVERIFY(!ambFocus.focus.isEmpty());
        QVERIFY(ambFocus.focus.last() == (Caixa{Caixa::D, 0}));
        QVERIFY(!ambFocus.focus.contains(Caixa{Caixa::Num, 0}));
        QCOMPARE(desk.v().ExerciciModificat, 1);
        QCOMPARE(desk.exercici().num, 10);
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 0);
        // The next attempt, on a row that stays still, accepts it.
        desk.hooks().abansDEscriureAcceptacio = nullptr;
        desk.AcceptarExercici();
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 1);
        QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
        desk.setUi(&finestra);
    }

    // The marks a scorer stores on an open exercise are noted in the competition file: another
    // computer's desk and this computer after a restart know them; the acceptance ends the record.
    // A file without the record gets it with the first store.
    void correctionsAreNotedInTheFile_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("moving on") << "moure";
        QTest::newRow("timer store") << "desar";
    }
    void correctionsAreNotedInTheFile()
    {
        QFETCH(QString, pas);
        nova();
        QVERIFY(!db->hasTable(QStringLiteral("Correccions")));
        db->execute(QStringLiteral("update Rot set D1 = '04.500', D2 = '04.000', E3 = '08.000' where Num = 10 and Aparell = 1"));
        {
            DeskEngine &desk = obrirDesk();
            perfil(desk);
            buscar(desk, 10, 6);
            teclejar(desk, {"5.5"}, {});
            if (pas == QLatin1String("moure"))
                buscar(desk, 11, 6);
            else
                desk.escriureNotes();
            QCOMPARE(desk.columnesCorregides(10, 1), QStringList{QStringLiteral("D1")});
        }
        QCOMPARE(filaRot(*db, 10, 1, "D1").at(0).toString(), QStringLiteral("05.500"));
        auto altre = altreDesk();
        QCOMPARE(altre->desk->columnesCorregides(10, 1), QStringList{QStringLiteral("D1")});
        QCOMPARE(altre->desk->columnesCorregides(11, 1), QStringList());
        // This computer started again: a new desk on a new connection.
        deskObert.reset();
        auto reiniciat = altreDesk();
        QCOMPARE(reiniciat->desk->columnesCorregides(10, 1), QStringList{QStringLiteral("D1")});
        // Accepted on the other computer with a correction typed there: the record keeps both, for
        // the day the exercise is reopened.
        buscar(*altre->desk, 10, 6);
        teclejar(*altre->desk, {}, {QString(), QString(), "8.5"});
        altre->desk->AcceptarExercici();
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 1);
        QCOMPARE(reiniciat->desk->columnesCorregides(10, 1), (QStringList{QStringLiteral("D1"), QStringLiteral("E3")}));
    }

    // An exercise corrected at the desk, accepted, then reopened (its D marks cleared and
    // validated) and given a new D mark: a fetch of every phone mark keeps every box a scorer set,
    // before the acceptance and after it, and the desk's next store keeps the strip's result.
    void reopenedExerciseKeepsItsCorrections()
    {
        nova();
        db->execute(QStringLiteral("update Rot set D1 = '04.400', D3 = '04.000', E1 = '08.000', E3 = '07.900' "
                                   "where Num = 10 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        teclejar(desk, {}, {"8.5"});
        desk.AcceptarExercici();
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 1);
        QCOMPARE(filaRot(*db, 10, 1, "E1").at(0).toString(), QStringLiteral("08.500"));
        // Reopened: the D marks cleared and validated.
        buscar(desk, 10, 6);
        QCOMPARE(desk.exercici().control, 1);
        teclejar(desk, {"", QString(), ""}, {});
        desk.AcceptarExercici();
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 0);
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {});
        desk.escriureNotes();
        const QString total = desk.valor(CampTOTAL);
        QVERIFY(!total.isEmpty());
        // The phones' marks fetched again, after a failed pass, as the program does by itself.
        network::OpcionsImportacio o;
        o.jutges = entorn->jutges();
        o.convertDeduccio = false;
        o.notaMaximaE = 10;
        o.conservarCorreccions = true;
        network::EntornImportacio e;
        QStringList conservades;
        e.corregidaAlTaulell = [&desk](int dorsal, int aparell, const QString &columna) {
            return desk.columnesCorregides(dorsal, aparell).contains(columna);
        };
        e.correccioConservada = [&](int, int, const QString &columna) { conservades << columna; };
        store::Database telefons = store::Database::open(path);
        network::IMPORTARNOTESSERVICEWEB(telefons,
                                         QStringLiteral("1\t10\t1\tD1\t4.4\t0|2\t10\t1\tD2\t4\t0|"
                                                        "3\t10\t1\tE1\t8\t0|4\t10\t1\tE2\t7.9\t0|"),
                                         o, e);
        conservades.sort();
        QCOMPARE(conservades, (QStringList{QStringLiteral("D1"), QStringLiteral("D3"), QStringLiteral("E1")}));
        const QVariantList fila = filaRot(*db, 10, 1, "D1, D3, E1, E3");
        QCOMPARE(fila.at(0).toString(), QStringLiteral("05.000"));
        QVERIFY(fila.at(1).toString().isEmpty());
        QCOMPARE(fila.at(2).toString(), QStringLiteral("08.500"));
        QCOMPARE(fila.at(3).toString(), QStringLiteral("07.900"));
        // The desk's next store takes nothing back onto the strip: its result stands.
        teclejar(desk, {}, {QString(), QString(), QString(), "8"});
        desk.escriureNotes();
        QCOMPARE(desk.valor(CampE1), QStringLiteral("08.500"));
        QCOMPARE(filaRot(*db, 10, 1, "E1").at(0).toString(), QStringLiteral("08.500"));
        QVERIFY2(finestra.missatges.isEmpty(), qPrintable(finestra.darrer().text));
    }

    // A validation with pending marks and no total on the strip (no D mark when it was loaded):
    // the D marks the phones stored meanwhile give the total, which the strip shows and the scorer
    // is told, and the next validation accepts it with the typed mark; without them the typed mark
    // is stored and the scorer told why nothing was accepted.
    void validateWithoutADMark_data()
    {
        QTest::addColumn<bool>("telefons");
        QTest::newRow("the phones' D marks reached the row") << true;
        QTest::newRow("still no D mark") << false;
    }
    void validateWithoutADMark()
    {
        QFETCH(bool, telefons);
        nova();
        db->execute(QStringLiteral("update Rot set E1 = '08.000', E4 = '07.800' where Num = 10 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        QVERIFY(desk.valor(CampTOTAL).isEmpty());
        if (telefons) {
            marcaTelefon(10, QStringLiteral("D1"), QStringLiteral("04.400"));
            marcaTelefon(10, QStringLiteral("D3"), QStringLiteral("04.000"));
        }
        teclejar(desk, {}, {QString(), QString(), "8.5"});
        QCOMPARE(desk.v().ExerciciModificat, 1);
        desk.AcceptarExercici();
        if (telefons) {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(1203, 1) + QLatin1Char(' ') + desk.valor(CampTOTAL).trimmed()) &&
                         finestra.darrer().text.endsWith(common::Missatge(1201, 1)),
                     qPrintable(finestra.darrer().text));
            QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), 0);
            QCOMPARE(desk.v().ExerciciModificat, 1);
            finestra.buidar();
            desk.AcceptarExercici();
        }
        QCOMPARE(filaRot(*db, 10, 1, "E3").at(0).toString(), QStringLiteral("08.500"));
        QCOMPARE(filaRot(*db, 10, 1, "Control").at(0).toInt(), telefons ? 1 : 0);
        if (telefons) {
            QVERIFY2(finestra.missatges.isEmpty(), qPrintable(finestra.darrer().text));
            QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
            QVERIFY(!filaRot(*db, 10, 1, "TOTAL").at(0).toString().isEmpty());
            QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), filaRot(*db, 10, 1, "TOTAL").at(0).toString());
            QCOMPARE(desk.valor(CampTOTAL), filaRot(*db, 10, 1, "TOTAL").at(0).toString());
        } else {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.endsWith(common::Missatge(1193, 1)), qPrintable(finestra.darrer().text));
            QVERIFY(filaRot(*db, 10, 1, "TOTAL").at(0).isNull());
            QCOMPARE(desk.v().ExerciciModificat, 0);
        }
    }

    // A correction typed on an exercise accepted when it was loaded is never written into the
    // accepted row by a store of the strip: the timer's store keeps it pending, and leaving the
    // exercise names it; only the validation writes it, with the participant's mark.
    void correctionOfAnAcceptedExercise_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("timer store, then validated") << "desar";
        QTest::newRow("moving on") << "moure";
        QTest::newRow("next apparatus") << "aparell";
    }
    void correctionOfAnAcceptedExercise()
    {
        QFETCH(QString, pas);
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        teclejar(desk, {"5"}, {QString(), QString(), "8"});
        desk.AcceptarExercici();
        const QString acceptat = filaRot(*db, 10, 1, "TOTAL").at(0).toString();
        QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), acceptat);
        const auto fitxer = [this] {
            return db->rows(QStringLiteral("select * from Rot where Num = 10 and Aparell = 1")) +
                   db->rows(QStringLiteral("select * from gim where Dorsal = 10"));
        };
        const QList<QVariantList> abans = fitxer();
        buscar(desk, 10, 6);
        QCOMPARE(desk.exercici().control, 1);
        teclejar(desk, {"3"}, {});
        if (pas == QLatin1String("desar")) {
            QVERIFY(!desk.escriureNotes());
            QCOMPARE(fitxer(), abans);
            QCOMPARE(desk.v().ExerciciModificat, 1);
            QVERIFY(finestra.missatges.isEmpty());
            desk.AcceptarExercici();
            const QString nou = filaRot(*db, 10, 1, "TOTAL").at(0).toString();
            QVERIFY(nou != acceptat);
            QCOMPARE(filaRot(*db, 10, 1, "D1").at(0).toString(), QStringLiteral("03.000"));
            QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), nou);
            QCOMPARE(totalsIncoherents(*db, 10, 1, entorn->opcions().totals), QString());
            QVERIFY(finestra.missatges.isEmpty());
            return;
        }
        if (pas == QLatin1String("moure"))
            buscar(desk, 11, 6);
        else
            desk.PasarAparellSeguent();
        if (pas == QLatin1String("aparell")) {
            // Moving to the next apparatus accepts first: the correction goes in with its list update.
            QCOMPARE(filaRot(*db, 10, 1, "D1").at(0).toString(), QStringLiteral("03.000"));
            QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), filaRot(*db, 10, 1, "TOTAL").at(0).toString());
            QVERIFY(finestra.missatges.isEmpty());
            return;
        }
        QCOMPARE(fitxer(), abans);
        QCOMPARE(finestra.missatges.size(), 1);
        QVERIFY2(finestra.darrer().text.endsWith(common::Missatge(1192, 1) + QStringLiteral(" D - 1 03.000.")),
                 qPrintable(finestra.darrer().text));
        QVERIFY(!finestra.darrer().text.contains(common::Missatge(1115, 1)));
    }

    // An exercise whose stored totals are not the ones its marks make today (accepted, or still in
    // progress) loaded on the strip, its boxes visited without typing, then left or looked up again
    // in every way: the row and the participant's results stay as the file holds them and nothing is
    // asked. The strip shows the stored result of an accepted exercise and the totals of the marks of
    // one in progress.
    void loadingAloneWritesNothing_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::addColumn<QString>("pas");
        for (bool acceptat : {true, false}) {
            const char *estat = acceptat ? "accepted, " : "in progress, ";
            for (const char *pas : {"another bib", "the bib again", "timer store", "follow pass"})
                QTest::newRow((QByteArray(estat) + pas).constData()) << acceptat << QString::fromLatin1(pas);
        }
        QTest::newRow("accepted, apparatus toolbar") << true << "apparatus toolbar";
        QTest::newRow("accepted, next apparatus key") << true << "next apparatus key";
    }
    void loadingAloneWritesNothing()
    {
        QFETCH(bool, acceptat);
        QFETCH(QString, pas);
        nova();
        db->execute(QStringLiteral("update Rot set D1 = '03.487', D2 = '02.308', E3 = '07.420', E4 = '07.914', "
                                   "TOTALD1 = '3.487', TOTALD2 = '2.308', TOTALD = '5.750', TOTALE = '8.350', "
                                   "TOTAL = '14.100', Control = ? where Num = 10 and Aparell = 1"),
                    {acceptat ? 1 : 0});
        if (acceptat)
            db->execute(QStringLiteral("update gim set Corda = '14.100', Total = ' 14.100' where Dorsal = 10"));
        QVERIFY(!totalsIncoherents(*db, 10, 1, entorn->opcions().totals).isEmpty());
        const auto fitxer = [this] {
            return db->rows(QStringLiteral("select * from Rot where Num = 10 order by Aparell")) +
                   db->rows(QStringLiteral("select * from gim where Dorsal = 10"));
        };
        const QList<QVariantList> abans = fitxer();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10, 6);
        QCOMPARE(desk.exercici().aparell, 1);
        // The lookup put the focus in the first D box; the scorer goes through the boxes typing nothing.
        desk.sortirCaixa({Caixa::D, 0});
        for (const Caixa c : {Caixa{Caixa::D, 1}, Caixa{Caixa::Penal, 0}, Caixa{Caixa::E, 2}, Caixa{Caixa::E, 3}}) {
            desk.entrarCaixa(c);
            desk.sortirCaixa(c);
        }
        QCOMPARE(desk.v().ExerciciModificat, 0);
        if (acceptat) {
            QCOMPARE(desk.valor(CampTOTALD), QStringLiteral("5.750"));
            QCOMPARE(desk.valor(CampTOTALE), QStringLiteral("8.350"));
            QCOMPARE(desk.valor(CampTOTAL), QStringLiteral("14.100"));
        } else {
            Caselles c;
            c.D[0] = QStringLiteral("03.487");
            c.D[1] = QStringLiteral("02.308");
            c.E[2] = QStringLiteral("07.420");
            c.E[3] = QStringLiteral("07.914");
            const Totals t = calcularTotals(c, entorn->opcions().totals);
            QCOMPARE(desk.valor(CampTOTALD), t.totalD);
            QCOMPARE(desk.valor(CampTOTAL), t.total);
        }
        if (pas == QLatin1String("another bib")) {
            desk.entrarNum();
            buscar(desk, 11, 6);
        } else if (pas == QLatin1String("the bib again")) {
            desk.entrarNum();
            buscar(desk, 10, 6);
        } else if (pas == QLatin1String("timer store")) {
            desk.escriureNotes();
        } else if (pas == QLatin1String("follow pass")) {
            desk.escriureNotes();
            buscar(desk, 10, 6);
            desk.escriureNotes();
        } else if (pas == QLatin1String("apparatus toolbar")) {
            desk.TbAparells_ButtonClick(3);
        } else {
            desk.TbAceptar_ButtonClick(9);
            QCOMPARE(desk.exercici().aparell, 2);
        }
        desk.escriureNotes();
        QCOMPARE(fitxer(), abans);
        QVERIFY(!db->hasTable(QStringLiteral("Correccions")));
        QVERIFY2(finestra.missatges.isEmpty(), qPrintable(finestra.darrer().text));
    }

    void judgingModeTwoOnlyStores()
    {
        nova();
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        QCOMPARE(finestra.darrer().titol, QStringLiteral("Control Modificar"));
        QCOMPARE(finestra.darrer().text,
                 QStringLiteral("NO TÉ PERMIS PER MODIFICAR AQUEST RESULTAT.\t\n\nConsulta a la direcció de la competició."));
        QVERIFY(finestra.darrer().icona == Icona::Critica);
    }

    // ---- The walk and where the competition stands -------------------------------------------

    void seguentGimnastaAfterOutOfOrderAcceptances()
    {
        nova(3, 2);  // order 1-6
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas in (1, 2, 5)"));
        }
        Seguent s = seguent();
        QVERIFY(s.trobat);
        QCOMPARE(s.ordrePas, 6);
        QCOMPARE(s.num, 12);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 0"));
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas = 6"));
        }
        s = seguent();  // the last of the order is accepted: wrap to the first row
        QCOMPARE(s.ordrePas, 1);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 0"));
        }
        s = seguent();
        QCOMPARE(s.ordrePas, 1);
        // Hidden apparatus (hoop): its exercises are not walked.
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarAro"), QStringLiteral("0"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 1 where OrdrePas = 1"));
        }
        s = seguent();
        QCOMPARE(s.ordrePas, 3);
        for (int a = 1; a <= 6; ++a)
            common::Settings::write(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a), QStringLiteral("0"));
        QVERIFY(!seguent().trobat);
    }

    void walkSkipsHiddenApparatusAndStopsAtTheEnd()
    {
        nova(3, 2);
        DeskEngine &desk = obrirDesk();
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

    // The walk along the order of passage reads the exercises from the table itself: the index on
    // the order that lost entries after the file was opened never makes it pass over them (the
    // next or previous gymnast, the first, the last, the next to score, an apparatus's next).
    void walkReachesExercisesTheOrderIndexLost_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<int>("des");      // the bib the desk stands on
        QTest::addColumn<QString>("perdudes");
        QTest::addColumn<int>("ordre");    // the exercise the walk reaches
        QTest::newRow("next") << "next" << 10 << "Num = 11" << 3;
        QTest::newRow("previous") << "previous" << 12 << "Num = 11" << 4;
        // The first and the last lead to a bib: the desk opens its first exercise still to score.
        QTest::newRow("first") << "first" << 11 << "Num = 10" << 2;
        QTest::newRow("last") << "last" << 11 << "Num = 12" << 5;
        QTest::newRow("next to score") << "to score" << 10 << "OrdrePas = 2" << 2;
        QTest::newRow("apparatus button") << "apparatus" << 12 << "OrdrePas = 2" << 2;
    }
    void walkReachesExercisesTheOrderIndexLost()
    {
        QFETCH(QString, pas);
        QFETCH(int, des);
        QFETCH(QString, perdudes);
        QFETCH(int, ordre);
        nova(3, 2);  // bibs 10-12 on rope and hoop: order 1-6
        db->execute(QStringLiteral("update Rot set Control = 1 where OrdrePas = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, des);
        testsupport::treureEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), perdudes);
        if (pas == QLatin1String("to score")) {
            QCOMPARE(seguent().ordrePas, ordre);
            return;
        }
        if (pas == QLatin1String("next") || pas == QLatin1String("previous")) {
            desk.v().EstatPas = pas == QLatin1String("next") ? 3 : 2;
            desk.PasarGimnastaOrdrePas();
        } else if (pas == QLatin1String("first")) {
            desk.TbAceptarNumPrimer();
        } else if (pas == QLatin1String("last")) {
            desk.TbAceptarNumUltim();
        } else {
            desk.TbAparells_ButtonClick(3);
        }
        QCOMPARE(desk.exercici().ordrePas, ordre);
    }

    void apparatusStepsAndButtons()
    {
        nova(3, 2);
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        for (int a = 3; a <= 6; ++a)
            desk.v().setOcult(a, true);
        buscar(desk, 11);
        QCOMPARE(desk.exercici().num, 11);
        buscar(desk, 12);  // performs only ball and clubs, both hidden here
        QCOMPARE(finestra.darrer().titol, QStringLiteral("Control"));
        QCOMPARE(finestra.darrer().text, QStringLiteral("12   GIMNASTA 2, NOM   NO PARTICIPA EN AQUEST APARELL."));
        QCOMPARE(desk.TxNum(), QStringLiteral("11"));
        QCOMPARE(desk.exercici().num, 11);

        // Every apparatus hidden: refused, and the desk does not loop.
        for (int a = 1; a <= 6; ++a)
            desk.v().setOcult(a, true);
        finestra.buidar();
        buscar(desk, 11);
        QVERIFY(finestra.missatges.size() >= 1);
        QVERIFY(finestra.missatges.size() <= 3);
    }

    // A workstation refused the participant it shows goes to the first exercise of the order it
    // may score, read from the table itself: the order index that lost that exercise's entry
    // after the file was opened never sends it to a later one.
    void refusedGymnastGoesToTheFirstTheOrderIndexLost_data()
    {
        QTest::addColumn<bool>("danyat");
        QTest::newRow("index sound") << false;
        QTest::newRow("the order index lost the first") << true;
    }
    void refusedGymnastGoesToTheFirstTheOrderIndexLost()
    {
        QFETCH(bool, danyat);
        nova(3, 2);  // bibs 10-12 on rope and hoop: order 1-6
        // Bib 12 moves to ball and clubs; bib 11 comes first in the order.
        db->execute(QStringLiteral("update Rot set Aparell = Aparell + 2 where Num = 12"));
        db->execute(QStringLiteral("update Rot set OrdrePas = 0 where Num = 11 and Aparell = 1"));
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 12);  // shown while every apparatus is
        QCOMPARE(desk.exercici().num, 12);
        for (int a = 3; a <= 6; ++a)
            desk.v().setOcult(a, true);
        if (danyat)
            testsupport::treureEntradesIndex(path, QStringLiteral("Rot_OrdrePas"), QStringLiteral("OrdrePas = 0"));
        finestra.buidar();
        buscar(desk, 12);  // refused here: back to the first exercise of rope or hoop
        QCOMPARE(finestra.missatges.size(), 1);
        QCOMPARE(desk.exercici().num, 11);
        QCOMPARE(desk.exercici().aparell, 1);
    }

    void unknownBibIsReported()
    {
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        buscar(desk, 999);
        QCOMPARE(finestra.darrer().titol, QStringLiteral("Control del número"));
        QCOMPARE(finestra.darrer().text, QStringLiteral("El número 999 no existeix."));
        QCOMPARE(desk.TxNum(), QStringLiteral("10"));  // back to the participant shown
        QCOMPARE(desk.exercici().num, 10);
    }

    void lookupChoosesTheRow()
    {
        nova();
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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
        DeskEngine &desk = obrirDesk();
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

    // The register numbers read the numbers given and the exercises without one from the table
    // itself: an index on the number that lost entries after the file was opened never makes an
    // acceptance or the numbering give a number again, nor pass over an exercise (the numbering is
    // refused as the damaged file, and told); the strip's number the bib index no longer finds is
    // told as the damaged file too, not taken for none.
    void registerOverALostIndex_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("perdudes");
        QTest::addColumn<QStringList>("numeros");  // bib/apparatus=number, read from the table itself
        QTest::addColumn<int>("missatge");          // 0: none
        QTest::newRow("acceptance after a number the index lost")
            << "accept" << "Rot_NumCon" << "NumCon is 1" << QStringList{"10/1=1", "11/1=2"} << 0;
        QTest::newRow("numbering after a number the index lost")
            << "number" << "Rot_NumCon" << "NumCon is 1" << QStringList{"10/1=1", "11/1=2"} << 0;
        QTest::newRow("numbering an exercise the index lost")
            << "number all" << "Rot_NumCon" << "Num = 12" << QStringList{"10/1=1"} << 1495;
        QTest::newRow("the strip's number the bib index lost")
            << "strip" << "sqlite_autoindex_Rot_1" << "Num = 10" << QStringList{"10/1=1"} << 1514;
    }
    void registerOverALostIndex()
    {
        QFETCH(QString, pas);
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        QFETCH(QStringList, numeros);
        QFETCH(int, missatge);
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        const auto acceptar = [&](int dorsal) {
            buscar(desk, dorsal);
            teclejar(desk, {"5"}, {"", "", "8"});
            desk.AcceptarExercici();
        };
        desk.v().RegistreVisible = pas != QLatin1String("strip");
        acceptar(10);  // number 1 (none on the strip's row)
        desk.v().RegistreVisible = pas == QLatin1String("accept");
        if (pas == QLatin1String("number all"))
            for (int dorsal : {11, 12, 13})
                acceptar(dorsal);
        else if (pas != QLatin1String("strip") && pas != QLatin1String("accept"))
            acceptar(11);
        testsupport::treureEntradesIndex(path, index, perdudes);
        finestra.buidar();
        if (pas == QLatin1String("accept"))
            acceptar(11);
        else
            desk.ActualitzarRegistreNotes();
        QStringList donats;
        for (const QVariantList &r :
             db->rows(QStringLiteral("select Num, Aparell, NumCon from Rot not indexed where NumCon is not null order by Num, Aparell")))
            donats << QStringLiteral("%1/%2=%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        QCOMPARE(donats, numeros);
        if (missatge == 0) {
            QVERIFY(finestra.missatges.isEmpty());
        } else {
            QCOMPARE(finestra.missatges.size(), 1);
            QVERIFY2(finestra.darrer().text.contains(common::Missatge(missatge, 1)), qPrintable(finestra.darrer().text));
        }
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
        QList<QPair<int, QString>> list;
        for (const QString &j : judges.split(QLatin1Char(','))) {
            const QStringList p = j.split(QLatin1Char(':'));
            list << qMakePair(p.at(0).toInt(), p.at(1).isEmpty() ? QString() : p.at(1));
        }
        posarJutges(*db, list);
        const RecompteJutges r = ComptarJutges(*db);
        QStringList got;
        for (int a = 1; a <= 6; ++a)
            got << QStringLiteral("%1 %2").arg(r.numD(a)).arg(r.numE(a));
        got << QString::number(r.comptats ? 1 : 0);
        QCOMPARE(got.join(QLatin1Char('|')), expected);
    }

    void noJudgesShowsNoStrip()
    {
        nova();
        posarJutges(*db, {});
        entorn->jutgesFixos = ComptarJutges(*db);
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        QVERIFY(!desk.franja().franjaVisible);
    }

    // ---- The whole competition ---------------------------------------------------------------

    // The progress under the strip counts Rot itself: a subdivision index that lost an exercise
    // left it out of those still to accept (and its subdivision out, when it was its only one).
    void progressOverADamagedSubdivisionIndex()
    {
        const QString path = env->path(QStringLiteral("progressdamaged.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 0;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Rot"));
        db.execute(QStringLiteral("insert into Rot (Num, Aparell, Subdivisio, OrdrePas, Control) values (10, 1, 1, 1, 0), "
                                  "(11, 1, 1, 2, 1), (12, 1, 2, 3, 0)"));
        testsupport::treureEntradesIndex(path, QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Num = 12"));
        ResumRot resum;
        const ResumRot::Xifres &x = resum.llegir(db);
        QCOMPARE(x.pendents, 2);
        QCOMPARE(x.darrera, 2);
        QCOMPARE(x.perSubdivisio.value(1), (QPair<qint64, qint64>(2, 1)));
        QCOMPARE(x.perSubdivisio.value(2), (QPair<qint64, qint64>(1, 1)));
    }

    // ---- Re-ranking from what was kept -------------------------------------------------------

    // The re-ranking reads the participants of a category from gim itself: a category index that
    // lost one of them left her place as it was and ranked the others as if she were not there.
    void reRankOverADamagedCategoryIndex_data()
    {
        QTest::addColumn<bool>("guardada");
        QTest::newRow("whole re-ranking") << false;
        QTest::newRow("kept re-ranking, first read") << true;
    }
    void reRankOverADamagedCategoryIndex()
    {
        QFETCH(bool, guardada);
        static int n = 0;
        const QString path = env->path(QStringLiteral("rerankdamaged%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 0;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from gim"));
        for (const QVariantList &g : QList<QVariantList>{{10, " 48.000"}, {11, " 47.000"}, {12, " 46.000"}})
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Conjunt, Total) values (?, 'G', 'Infantil', false, ?)"), g);
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 10"));
        const bool ocult[6] = {};
        MemoriaRanquing memoria;
        CrearRanquiMantenRed(db, {QStringLiteral("Infantil"), false}, ocult, true, false, guardada ? &memoria : nullptr);
        QCOMPARE(db.rows(QStringLiteral("select Dorsal, RanTot from gim not indexed order by Dorsal")),
                 (QList<QVariantList>{{10, QStringLiteral("1")}, {11, QStringLiteral("2")}, {12, QStringLiteral("3")}}));
    }


    // The re-ranking that keeps its rows between calls writes exactly what a whole re-ranking
    // writes, over random sequences of changes: marks (ties, no mark, odd texts, all-arounds of
    // 100), stale places, categories and kinds changed, rows added and removed, changes by another
    // connection, and rolled-back transactions and savepoints that had re-ranked inside.
    void keptReRankMatchesAWholeReRank_data()
    {
        QTest::addColumn<bool>("perCategoria");
        QTest::addColumn<bool>("desempat");
        QTest::addColumn<int>("ocults");  // bit a-1: apparatus a hidden
        QTest::addColumn<unsigned>("llavor");
        QTest::newRow("per category") << true << false << 0 << 1u;
        QTest::newRow("whole competition") << false << false << 0 << 2u;
        QTest::newRow("tie-breaks per category") << true << true << 0 << 3u;
        QTest::newRow("tie-breaks, whole competition") << false << true << 0 << 4u;
        QTest::newRow("hidden rope and ball") << true << false << 0b101 << 5u;
    }

    void keptReRankMatchesAWholeReRank()
    {
        QFETCH(bool, perCategoria);
        QFETCH(bool, desempat);
        QFETCH(int, ocults);
        QFETCH(unsigned, llavor);
        const QString pathA = env->path(QStringLiteral("kept-%1.mdb").arg(llavor));
        const QString pathB = env->path(QStringLiteral("whole-%1.mdb").arg(llavor));
        testsupport::FixtureSpec spec;
        spec.individuals = 40;
        spec.groups = 6;
        spec.categories = 3;
        spec.markedShare = 0.6;
        spec.seed = llavor;
        testsupport::buildCompetition(pathA, spec);
        QVERIFY(QFile::copy(pathA, pathB));
        store::Database a = store::Database::open(pathA);
        store::Database b = store::Database::open(pathB);
        // Hundreds of small writes: the files need not reach the disk.
        for (store::Database *db : {&a, &b}) {
            db->scalar(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            db->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        }
        bool ocult[6];
        for (int i = 0; i < 6; ++i)
            ocult[i] = (ocults >> i) & 1;
        const QStringList notes{QString(), QString(""), "09.500", "09.300", "09.300", "13.000", " 27.500", "100.000",
                                " 99.000", "9.5", "00.000", "09.500"};
        const QStringList rangs{QString(), QString(""), "1", "7", " 3", "05", "x"};
        const QStringList marques{"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total"};
        const QStringList columnesRang{"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan", "RanTot"};
        const QString totsRangs = QStringLiteral("select Dorsal, ") + columnesRang.join(QStringLiteral(", ")) +
                                  QStringLiteral(" from gim order by Dorsal");
        QRandomGenerator rnd(llavor);
        auto nota = [&] { const QString n = notes.at(rnd.bounded(int(notes.size()))); return n.isNull() ? QVariant() : QVariant(n); };
        auto dorsal = [&](store::Database &db) {
            const QList<QVariantList> r = db.rows(QStringLiteral("select Dorsal from gim order by Dorsal"));
            return r.at(rnd.bounded(int(r.size()))).at(0).toInt();
        };
        auto totsDos = [&](const QString &sql, const QVariantList &v) {
            a.execute(sql, v);
            b.execute(sql, v);
        };
        MemoriaRanquing memoria;
        auto ranquejar = [&](store::Database &db, MemoriaRanquing *m, int d) {
            const QVariantList g = filaGim(db, d, "Categoria, Conjunt");
            return CrearRanquiMantenRed(db, {g.at(0), g.at(1).toInt() != 0}, ocult, perCategoria, desempat, m);
        };
        int canvis = 0;
        int seguent = 1000;
        for (int pas = 0; pas < 120; ++pas) {
            const int op = rnd.bounded(12);
            const int d = dorsal(a);
            const QString marca = marques.at(rnd.bounded(7));
            if (op <= 4) {
                totsDos(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(marca), {nota(), d});
            } else if (op == 5) {
                const QString r = rangs.at(rnd.bounded(int(rangs.size())));
                totsDos(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(columnesRang.at(rnd.bounded(7))),
                        {r.isNull() ? QVariant() : QVariant(r), d});
            } else if (op == 6) {
                const QStringList cats{testsupport::fixtureCategory(1, spec), testsupport::fixtureCategory(2, spec).toUpper(),
                                       QString()};
                const QString c = cats.at(rnd.bounded(3));
                totsDos(QStringLiteral("update gim set Categoria = ? where Dorsal = ?"), {c.isNull() ? QVariant() : QVariant(c), d});
            } else if (op == 7) {
                totsDos(QStringLiteral("update gim set Conjunt = case when Conjunt = 0 then -1 else 0 end where Dorsal = ?"), {d});
            } else if (op == 8) {
                if (rnd.bounded(2))
                    totsDos(QStringLiteral("delete from gim where Dorsal = ?"), {d});
                else
                    totsDos(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Conjunt, [%1], Total) "
                                           "select ?, Cognoms, Categoria, Conjunt, ?, ? from gim where Dorsal = ?").arg(marca),
                            {seguent++, nota(), nota(), d});
            } else if (op == 9) {
                // Another computer writes the file.
                const QVariant n = nota();
                {
                    store::Database altre = store::Database::open(pathA);
                    altre.execute(QStringLiteral("PRAGMA synchronous = OFF"));
                    altre.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(marca), {n, d});
                }
                b.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(marca), {n, d});
            } else if (op == 10) {
                // An acceptance that re-ranked and then failed.
                store::Transaction tx(a);
                a.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(marca), {nota(), d});
                ranquejar(a, &memoria, d);
            } else {
                // A step inside a larger write that is undone on its own.
                store::Transaction tx(a);
                store::Transaction tx2(b);
                totsDos(QStringLiteral("update gim set Total = ? where Dorsal = ?"), {nota(), dorsal(a)});
                {
                    store::Transaction interior(a);
                    a.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(marca), {nota(), d});
                    ranquejar(a, &memoria, d);
                }
                tx.commit();
                tx2.commit();
            }
            const int qui = dorsal(a);
            const QVector<Desempat> desA = ranquejar(a, &memoria, qui);
            const QVector<Desempat> desB = ranquejar(b, nullptr, qui);
            QCOMPARE(desA.size(), desB.size());
            for (int i = 0; i < desA.size(); ++i) {
                QCOMPARE(desA.at(i).columnaRang, desB.at(i).columnaRang);
                QCOMPARE(desA.at(i).valorEmpat, desB.at(i).valorEmpat);
                QCOMPARE(desA.at(i).rangEmpat, desB.at(i).rangEmpat);
                QCOMPARE(desA.at(i).categoriaRanquing, desB.at(i).categoriaRanquing);
                desempatarAmbElRanquing(a, desA.at(i));
                desempatarAmbElRanquing(b, desB.at(i));
            }
            if (memoria.darreraLectura() == MemoriaRanquing::Lectura::Canvis)
                ++canvis;
            const QList<QVariantList> ra = a.rows(totsRangs);
            const QList<QVariantList> rb = b.rows(totsRangs);
            if (ra != rb)
                QFAIL(qPrintable(QStringLiteral("step %1 (change %2): the places differ").arg(pas).arg(op)));
        }
        // Most re-rankings read only what changed.
        QVERIFY2(canvis > 60, qPrintable(QString::number(canvis)));
    }

    void wholeCompetitionThroughTheDesk()
    {
        nova(9, 3, 3);  // bibs 10-18, rope, hoop, ball; 27 exercises
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        desk.v().EstatPas = 1;
        desk.v().XarxaPC = true;  // ranks follow every acceptance
        entorn->opcionsFixes.perCategoria = true;
        // The final mark of bib b on apparatus a: D b/10 (rounded) so that it stays readable.
        auto marca = [](int dorsal, int aparell) { return 5.0 + ((dorsal * 7 + aparell * 3) % 11) * 0.25; };
        buscar(desk, seguent().num);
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
        QVERIFY(classificacioCompleta(db, true));
        const QList<QVariantList> after = db.rows(QStringLiteral("select RanCor, RanAro, RanPil, RanTot from gim order by Dorsal"));
        QCOMPARE(after, before);
        QVERIFY(finestra.missatges.isEmpty());
    }

    // The do-not-score toggle is an acceptance: when marks that make a total reached the row since
    // this desk loaded the exercise (another computer's store with its totals, or the judges' phones
    // without them), the strip shows them and the scorer is told, and nothing is accepted; no
    // exercise is closed as not scored over marks that give a total.
    void doNotScoreAfterMarksStoredElsewhere_data()
    {
        QTest::addColumn<bool>("telefons");
        QTest::newRow("another computer's store") << false;
        QTest::newRow("the judges' phones") << true;
    }
    void doNotScoreAfterMarksStoredElsewhere()
    {
        QFETCH(bool, telefons);
        nova();
        DeskEngine &desk = obrirDesk();
        perfil(desk);
        buscar(desk, 10);
        const QString total = QStringLiteral("13.000");
        if (telefons) {
            marcaTelefon(10, QStringLiteral("D1"), QStringLiteral("05.000"));
            marcaTelefon(10, QStringLiteral("E3"), QStringLiteral("08.000"));
        } else {
            auto altre = altreDesk();
            buscar(*altre->desk, 10);
            teclejar(*altre->desk, {"5"}, {"", "", "8"});
            QVERIFY(altre->desk->escriureNotes());
            QCOMPARE(filaRot(*db, 10, 1, "TOTAL").at(0).toString(), total);
        }

        finestra.missatges.clear();
        desk.TbAceptar_ButtonClick(17);
        const QVariantList r = filaRot(*db, 10, 1, "Control, NoPuntuar, TOTAL");
        QVERIFY2(r.at(0).toInt() == 0 && r.at(1).toInt() == 0,
                 qPrintable(QStringLiteral("accepted (not scored %1) with TOTAL %2, the list shows %3")
                                .arg(r.at(1).toInt())
                                .arg(r.at(2).toString(), filaGim(*db, 10, "Corda").at(0).toString())));
        QCOMPARE(desk.valor(CampTOTAL), total);
        QVERIFY(!desk.franja().noPuntuar);
        QCOMPARE(finestra.missatges.size(), 1);
        QVERIFY(finestra.missatges.first().text.contains(common::Missatge(1203, 1)));
        QVERIFY(finestra.missatges.first().text.contains(common::Missatge(1201, 1)));
        // The exercise is still open: the scorer's validation of what the strip shows, or (the
        // phones' marks) the control computer's own acceptance of the complete exercise, accepts it
        // once with that total, and no acceptance is replaced unseen.
        if (telefons) {
            auto control = altreDesk();
            buscar(*control->desk, 10, 6);
            control->desk->recalcularTotals();
            control->desk->v().ForcarAcceptacio = true;
            control->desk->AcceptarExercici();
            QVERIFY(control->finestra.missatges.isEmpty());
        } else {
            desk.AcceptarExercici();
        }
        QCOMPARE(filaRot(*db, 10, 1, "Control, NoPuntuar, TOTAL"), (QVariantList{1, 0, total}));
        QCOMPARE(filaGim(*db, 10, "Corda").at(0).toString(), total);
    }
};

TORVEL_TEST_CLASS(TstScoringDesk)
#include "tst_scoring_desk.moc"
