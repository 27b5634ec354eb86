// The record cards' engine: the gymnast save checks in their order (refusals, duplicate code
// restoring the old one, same name asked, take-over), the judge and coach refusals, the club's
// rename and federation cascades and its deletion, and the teams of a club.
#include <QtTest>

#include "support/testmain.h"

#include "common/messages.h"
#include "common/state.h"
#include "registry/equips.h"
#include "registry/fitxes.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace registry;
using namespace registrytest;

namespace {

// Inserts one card straight into the table, past the checks of gravarFitxa, and returns its row
// id. The display name is stored as "Cognoms, Nom". A null club is stored as SQL null, and flags
// is searched for each discipline's name, so "FemTra" sets Fem and Tra to -1 and leaves Rit, Mas
// and Air at 0.
qint64 persona(store::Database &db, const QString &taula, int codi, const QString &nom, const QString &cognoms,
               const QString &club = QString(), const QString &flags = QStringLiteral("Rit"))
{
    // For judges the club argument lands in Categoria; for the other tables it lands in Club.
    const QString columnaClub = taula == QLatin1String("Jutges") ? QStringLiteral("Categoria") : QStringLiteral("Club");
    QVariantList p = {codi, cognoms + QStringLiteral(", ") + nom, nom, cognoms, club.isNull() ? QVariant() : QVariant(club)};
    // Values are bound by position, so this order has to stay the same as the flag columns at the
    // end of the insert: five values from the list above and five from here fill the ten
    // placeholders.
    for (const char *f : {"Rit", "Fem", "Mas", "Air", "Tra"})
        p << (flags.contains(QLatin1String(f)) ? -1 : 0);
    // Table and column names cannot be bound as parameters, so they go in through arg. %1 serves
    // twice because the column of the display name bears the name of its table.
    db.execute(QStringLiteral("insert into [%1] (licencia, [%1], Nom, Cognom1, [%2], Rit, Fem, Mas, Air, Tra) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(taula, columnaClub),
               p);
    return db.lastInsertRowId();
}

// Builds what a card remembers of the record it showed, read from the database at the moment of
// the call. Call it after any setup update and just before the save, since gravarFitxa is given
// these values as the state before the edit.
Originals originalsDe(store::Database &db, TipusFitxa t, qint64 rowid)
{
    const Registre r = llegirRegistre(db, t, rowid);
    Originals o;
    o.rowid = rowid;
    o.nom = nomVisible(t, r);
    o.codi = r.value(QStringLiteral("licencia")).toInt();
    o.llicenciaFed = r.value(QStringLiteral("LicenciaFed")).toString();
    o.fed = r.value(columnaFed(t)).toString();
    return o;
}

// The code stays text, as it would be typed, which lets a case pass "abc" or an empty box. Columns
// that are not listed here are absent from the values handed to the save, not null.
Registre caixes(const QString &codi, const QString &nom, const QString &cognoms)
{
    return Registre{{QStringLiteral("licencia"), codi}, {QStringLiteral("Nom"), nom}, {QStringLiteral("Cognom1"), cognoms}};
}

}  // namespace

// Each test, and each data row of a test, runs between its own init and cleanup, so no case sees
// what another one stored. The tests call the engine directly: a Guio supplies the answers and
// keeps the notices, and the result is then read back with SQL.
class TstFitxes : public QObject {
    Q_OBJECT

private:
    // Created once for the whole run and declared before db, so that it is destroyed after it.
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<store::Database> db;
    // Row ids, not codes: init assigns them anew for each case, and the codes of these three
    // records are 12, 5 and 40.
    qint64 anna = -1, marta = -1, altra = -1;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Sets up three gymnasts whose differences the cases rely on: Anna (12) is the only one in
    // Club Ribes, Marta (5) has no club, and Altra (40) is not in this discipline. The order of
    // insertion matters too, as gymnastSave lists the table by row id.
    void init()
    {
        // Any open connection is closed before the data is put back, and a new one is opened on
        // the restored state.
        db.reset();
        restaurarGeneral();
        db = std::make_unique<store::Database>(store::Database::open(general()));
        anna = persona(*db, QStringLiteral("Gimnasta"), 12, QStringLiteral("Anna"), QStringLiteral("Garcia"),
                       QStringLiteral("Club Ribes"));
        marta = persona(*db, QStringLiteral("Gimnasta"), 5, QStringLiteral("Marta"), QStringLiteral("Abad"));
        // With "FemTra" its Rit is 0, so a save under this name meets a record of other
        // disciplines and leads to the take-over question instead of the same-name one.
        altra = persona(*db, QStringLiteral("Gimnasta"), 40, QStringLiteral("Disciplina"), QStringLiteral("Altra"),
                        QString(), QStringLiteral("FemTra"));
        // persona takes no licence, so it is added here; the "licence held" case collides with it.
        db->execute(QStringLiteral("update Gimnasta set LicenciaFed = 'L-5' where licencia = 5"));
    }

    void cleanup() { db.reset(); }

    // The gymnast save, case by case: what is asked, what the card is told and what is stored.
    void gymnastSave_data()
    {
        // The order and types of these columns must match the values streamed into each row below.
        // This one chooses the starting point: a blank card with the proposed code 13, or Anna's
        // stored record.
        QTest::addColumn<bool>("nou");
        QTest::addColumn<QString>("codi");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cognoms");
        QTest::addColumn<QString>("llicencia");
        // The answers are used in order, one for each question, and the test requires that none is
        // left over.
        QTest::addColumn<QList<int>>("respostes");  // Resposta values
        QTest::addColumn<int>("estat");
        // The box the card should focus: 0 is the code, 1 the name, 2 the surnames, and -1 none.
        QTest::addColumn<int>("focus");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("gimnastes");     // every gymnast after: code:name;... by code

        // The table as init leaves it, in row id order, which is why 12 stands before 5. The third
        // field is Rit: -1 in this discipline, 0 outside it.
        const QString inicial = QStringLiteral("12:Garcia, Anna:-1;5:Abad, Marta:-1;40:Altra, Disciplina:0");
        const int desat = int(ResultatGravar::Estat::Desat);
        const int refusat = int(ResultatGravar::Estat::Refusat);
        const int presa = int(ResultatGravar::Estat::PresaControl);
        const int si = int(Resposta::Si), no = int(Resposta::No);
        const QString jaExisteix = QStringLiteral("La gimnasta GARCIA, ANNA  ja existeix.\t\n\nVols desar-la ?");
        // The two disciplines named come from the Fem and Tra flags of record 40.
        const QString presaText = QStringLiteral("La fitxa ALTRA, DISCIPLINA està associada a altres disciplines "
                                                 "(FEMENINA, TRAMPOLIN)\n\nVols incloure-la en aquesta disciplina ?");

        // Code 12 and the name Garcia, Anna are both in the table already, but on the record being
        // saved itself, so neither counts as a duplicate and nothing is asked.
        QTest::newRow("unchanged keys") << false << "12" << "Anna" << "Garcia" << "" << QList<int>{} << desat << -1
                                        << QStringList{} << inicial;
        // A name that differs from the stored one only in capitals raises no same-name question,
        // yet the new spelling is stored.
        QTest::newRow("capitals only") << false << "12" << "ANNA" << "Garcia" << "" << QList<int>{} << desat << -1
                                       << QStringList{}
                                       << QStringLiteral("12:Garcia, ANNA:-1;5:Abad, Marta:-1;40:Altra, Disciplina:0");
        // Zero, letters and an empty box all end in this same refusal with the focus on the code;
        // this row tries it on a stored record, the next two on a new one.
        QTest::newRow("code 0") << false << "0" << "Anna" << "Garcia" << "" << QList<int>{} << refusat << 0
                                << QStringList{QStringLiteral("Error: No has posat el número de codi.")} << inicial;
        QTest::newRow("letters") << true << "abc" << "Nova" << "Gimnasta" << "" << QList<int>{} << refusat << 0
                                 << QStringList{QStringLiteral("Error: No has posat el número de codi.")} << inicial;
        QTest::newRow("empty code") << true << "" << "Nova" << "Gimnasta" << "" << QList<int>{} << refusat << 0
                                    << QStringList{QStringLiteral("Error: No has posat el número de codi.")} << inicial;
        // Name and surnames are both empty here and only the name is reported, which fixes the
        // order of the two checks.
        QTest::newRow("name before surnames") << true << "13" << "" << "" << "" << QList<int>{} << refusat << 1
                                              << QStringList{QStringLiteral("Error: No has posat el nom.")} << inicial;
        QTest::newRow("surnames") << true << "13" << "Nova" << "" << "" << QList<int>{} << refusat << 2
                                  << QStringList{QStringLiteral("Error: No has posat els cognoms.")} << inicial;
        // A taken code has two outcomes. A new card is refused, while a stored record (next row)
        // is saved under its old code, with the same notice and the focus on the code.
        QTest::newRow("new code taken") << true << "5" << "Nova" << "Gimnasta" << "" << QList<int>{} << refusat << 0
                                        << QStringList{QStringLiteral("EL NÚMERO DE CODI 5  JA EXISTEIX.")} << inicial;
        QTest::newRow("stored code taken") << false << "5" << "Anna" << "Garcia" << "" << QList<int>{} << desat << 0
                                           << QStringList{QStringLiteral("EL NÚMERO DE CODI 5  JA EXISTEIX.")} << inicial;
        QTest::newRow("new, free name") << true << "13" << "Nova" << "Gimnasta" << "" << QList<int>{} << desat << -1
                                        << QStringList{}
                                        << inicial + QStringLiteral(";13:Gimnasta, Nova:-1");
        QTest::newRow("same name, Yes") << true << "13" << "Anna" << "Garcia" << "" << QList<int>{si} << desat << -1
                                        << QStringList{jaExisteix} << inicial + QStringLiteral(";13:Garcia, Anna:-1");
        QTest::newRow("same name, No") << true << "13" << "Anna" << "Garcia" << "" << QList<int>{no} << refusat << 1
                                       << QStringList{jaExisteix} << inicial;
        // No record 13 appears: the existing one keeps its code 40 and only its Rit goes from 0 to
        // -1.
        QTest::newRow("take-over, Yes") << true << "13" << "Disciplina" << "Altra" << "" << QList<int>{si} << presa << -1
                                        << QStringList{presaText}
                                        << QStringLiteral("12:Garcia, Anna:-1;5:Abad, Marta:-1;40:Altra, Disciplina:-1");
        // Refusing a take-over sends the focus to the surnames (2), whereas refusing a same name
        // sends it to the name (1).
        QTest::newRow("take-over, No") << true << "13" << "Disciplina" << "Altra" << "" << QList<int>{no} << refusat << 2
                                       << QStringList{presaText} << inicial;
        // Marta already holds L-5. The notice is a warning and not a refusal: the new gymnast is
        // stored with no question. The row does not check which licence the new record ends up
        // with.
        QTest::newRow("licence held") << true << "13" << "Nova" << "Gimnasta" << "L-5" << QList<int>{} << desat << -1
                                      << QStringList{QStringLiteral("EL NÚMERO DE LLICÈNCIA L-5  JA EXISTEIX.")}
                                      << inicial + QStringLiteral(";13:Gimnasta, Nova:-1");
    }

    // Runs one save and compares, in turn, the returned state, the box to focus, the notices
    // shown, the answers used and the whole table. Comparing the whole table also catches a save
    // that touches a record it should leave alone.
    void gymnastSave()
    {
        QFETCH(bool, nou);
        QFETCH(QString, codi);
        QFETCH(QString, nom);
        QFETCH(QString, cognoms);
        QFETCH(QString, llicencia);
        QFETCH(QList<int>, respostes);
        QFETCH(int, estat);
        QFETCH(int, focus);
        QFETCH(QStringList, avisos);
        QFETCH(QString, gimnastes);

        Originals o;
        // A new card knows only its proposed code; the rest of Originals keeps its defaults. The
        // 13 matters in "new code taken", where it is the value to put back in the box.
        if (nou)
            o.codi = 13;
        else
            o = originalsDe(*db, TipusFitxa::Gimnasta, anna);
        Registre v = caixes(codi, nom, cognoms);
        // An empty licence is handed over as null and not as empty text.
        v.insert(QStringLiteral("LicenciaFed"), llicencia.isEmpty() ? QVariant() : QVariant(llicencia));
        // No gymnast has this address beforehand, so finding it later proves that the rest of the
        // edit was stored along with the keys.
        v.insert(QStringLiteral("Direccio"), QStringLiteral("Carrer Nou"));
        Guio g;
        for (int r : respostes)
            g.respostes << Resposta(r);
        const ResultatGravar r = gravarFitxa(*db, TipusFitxa::Gimnasta, o, v, 1, g.preguntador());
        QCOMPARE(int(r.estat), estat);
        QCOMPARE(r.focus, focus);
        QCOMPARE(g.textos(), avisos);
        // A question that was expected but never asked would leave its answer here.
        QVERIFY(g.respostes.isEmpty());

        QStringList fet;
        // In row id order a new record comes last, so the expected text can be written as the
        // initial one plus ";13:...".
        for (const QVariantList &f :
             db->rows(QStringLiteral("select licencia, Gimnasta, Rit from Gimnasta order by rowid")))
            fet << f[0].toString() + ':' + f[1].toString() + ':' + f[2].toString();
        QCOMPARE(fet.join(';'), gimnastes);

        // These extra checks are tied to the row by its name: if the row is renamed in
        // gymnastSave_data, they are skipped without a failure.
        if (QByteArray(QTest::currentDataTag()) == "stored code taken") {
            // The old code goes back into the box and the rest of the edit is stored under it.
            QCOMPARE(r.caixaRestaurada, 0);
            QCOMPARE(r.valorRestaurat.toInt(), 12);
            QCOMPARE(consultaGeneral(QStringLiteral("select Direccio from Gimnasta where licencia = 12")), QStringLiteral("Carrer Nou"));
        }
        // The value to put back is the proposed 13, not the 5 that was typed.
        if (QByteArray(QTest::currentDataTag()) == "new code taken")
            QCOMPARE(r.valorRestaurat.toInt(), 13);
        // After a save the row id in the result has to lead to the stored record, both for a new
        // card and for a modified one.
        if (r.estat == ResultatGravar::Estat::Desat) {
            QCOMPARE(r.nou, nou);
            QCOMPARE(llegirRegistre(*db, TipusFitxa::Gimnasta, r.rowid).value(QStringLiteral("Direccio")).toString(),
                     QStringLiteral("Carrer Nou"));
        }
        // The row id is that of the record taken over, so the card can move on to it.
        if (r.estat == ResultatGravar::Estat::PresaControl)
            QCOMPARE(r.rowid, altra);
    }

    // Taking over a record while modifying another: the record being modified gives way.
    void takeOverWhileModifying()
    {
        Guio g;
        g.respostes << Resposta::Si;
        // The boxes keep Marta's own code 5, so the duplicate-code check has nothing to say and
        // the name, which is that of record 40, leads to the take-over question.
        const ResultatGravar r = gravarFitxa(*db, TipusFitxa::Gimnasta, originalsDe(*db, TipusFitxa::Gimnasta, marta),
                                             caixes(QStringLiteral("5"), QStringLiteral("Disciplina"), QStringLiteral("Altra")),
                                             1, g.preguntador());
        QCOMPARE(r.estat, ResultatGravar::Estat::PresaControl);
        // Marta's record belonged to this discipline alone and is removed entirely, not just taken
        // out of Rit.
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta where licencia = 5")).toInt(), 0);
        QCOMPARE(consultaGeneral(QStringLiteral("select Rit from Gimnasta where licencia = 40")).toInt(), -1);
    }

    // Judges and coaches: a same name of this discipline is refused, not asked.
    void judgeAndCoachSameName_data()
    {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("text");
        QTest::newRow("judge") << int(TipusFitxa::Jutge) << QStringLiteral("La Jutgessa PUIG, NÚRIA  ja existeix.");
        QTest::newRow("coach") << int(TipusFitxa::Entrenador) << QStringLiteral("El Entrenador PUIG, NÚRIA  ja existeix.");
    }

    void judgeAndCoachSameName()
    {
        QFETCH(int, tipus);
        QFETCH(QString, text);
        const TipusFitxa t = TipusFitxa(tipus);
        // The default flags put this person in the discipline, which is the condition for a plain
        // refusal.
        persona(*db, taulaFitxa(t), 2, QStringLiteral("Núria"), QStringLiteral("Puig"));
        // No answer is scripted, since this path only shows an error.
        Guio g;
        Originals o;
        o.codi = 3;
        const ResultatGravar r =
            gravarFitxa(*db, t, o, caixes(QStringLiteral("3"), QStringLiteral("Núria"), QStringLiteral("Puig")), 1,
                        g.preguntador());
        QCOMPARE(r.estat, ResultatGravar::Estat::Refusat);
        QCOMPARE(r.focus, 1);
        QCOMPARE(g.textos(), QStringList{text});
        QCOMPARE(g.avisos.first().icona, Avis::Icona::Error);
        // The one row is the person inserted above, so the refused card added nothing.
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from [%1]").arg(taulaFitxa(t))).toInt(), 1);
    }

    // Deleting a person: a record another discipline also uses only loses Rit.
    void deletePerson()
    {
        // The same Guio serves all the deletions below and its notices pile up, which is why the
        // later check looks only at the last text.
        Guio g;
        g.respostes << Resposta::No;
        QVERIFY(!esborrarFitxa(*db, TipusFitxa::Gimnasta, marta, 1, g.preguntador()).esborrat);
        QCOMPARE(g.textos(), QStringList{QStringLiteral("Segur que vols esborrar aquesta gimnasta ?.")});
        g.respostes << Resposta::Si;
        QVERIFY(esborrarFitxa(*db, TipusFitxa::Gimnasta, marta, 1, g.preguntador()).esborrat);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta where licencia = 5")).toInt(), 0);
        // A second discipline on Anna's record turns her deletion into the clearing of Rit; the
        // result then has both esborrat and nomesRit set.
        db->execute(QStringLiteral("update Gimnasta set Fem = true where licencia = 12"));
        g.respostes << Resposta::Si;
        const ResultatEsborrar r = esborrarFitxa(*db, TipusFitxa::Gimnasta, anna, 1, g.preguntador());
        QVERIFY(r.esborrat && r.nomesRit);
        QCOMPARE(consultaGeneral(QStringLiteral("select Rit from Gimnasta where licencia = 12")).toInt(), 0);

        const qint64 jutge = persona(*db, QStringLiteral("Jutges"), 2, QStringLiteral("Núria"), QStringLiteral("Puig"));
        g.respostes << Resposta::No;
        esborrarFitxa(*db, TipusFitxa::Jutge, jutge, 1, g.preguntador());
        QCOMPARE(g.textos().last(), QStringLiteral("Segur que vols esborrar aquest Jutgessa ?"));
    }

    // A card's deletion reads the record again inside its write: deleted on another computer while
    // the question was open, nothing is written and the card says so; given another discipline
    // meanwhile, it only loses this one.
    void deleteAfterAnotherComputer_data()
    {
        QTest::addColumn<QString>("alla");
        QTest::newRow("deleted elsewhere") << QStringLiteral("deleted");
        QTest::newRow("another discipline elsewhere") << QStringLiteral("discipline");
    }
    void deleteAfterAnotherComputer()
    {
        QFETCH(QString, alla);
        // A second connection to the same database plays the other computer.
        store::Database altre = store::Database::open(general());
        Guio g;
        // Makes the other computer's change from inside the question, that is, after the deletion
        // has begun and before it writes. The test for an empty list comes before the notice is
        // added, so the change happens once, even when a second notice follows.
        const registry::Preguntador preguntar = [&](const Avis &a) {
            if (g.avisos.isEmpty())
                altre.execute(alla == QLatin1String("deleted") ? QStringLiteral("delete from Gimnasta where licencia = 5")
                                                               : QStringLiteral("update Gimnasta set Fem = true where licencia = 5"));
            g.avisos << a;
            return Resposta::Si;
        };
        const ResultatEsborrar r = esborrarFitxa(*db, TipusFitxa::Gimnasta, marta, 1, preguntar);
        if (alla == QLatin1String("deleted")) {
            QVERIFY(!r.esborrat);
            QCOMPARE(g.textos().last(), common::MissatgeOr(1330, 1, QString()));
            // Of the three gymnasts only Marta is gone, and it was the other connection that
            // removed her.
            QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta")).toInt(), 2);
            return;
        }
        QVERIFY(r.esborrat && r.nomesRit);
        QCOMPARE(consultaGeneral(QStringLiteral("select Rit || '/' || Fem from Gimnasta where licencia = 5")), QStringLiteral("0/-1"));
    }

    // A club's rename and change of federation, carried into its gymnasts as answered.
    void clubRename_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("fed");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("estat");
        QTest::addColumn<QString>("club");        // the club's name after
        QTest::addColumn<QString>("gimnastes");   // club:fed of Anna after
        QTest::addColumn<int>("preguntes");

        const int desat = int(ResultatGravar::Estat::Desat);
        // One question covers both changes: on Yes, Anna receives the new club name and the new
        // federation together.
        QTest::newRow("rename Yes") << "Club Ribes Nou" << "FCB" << int(Resposta::Si) << desat << "Club Ribes Nou"
                                    << "Club Ribes Nou:FCB" << 1;
        // No concerns only the gymnasts: the club is still saved under its new name, while Anna
        // keeps the old name and the old federation.
        QTest::newRow("rename No") << "Club Ribes Nou" << "FCB" << int(Resposta::No) << desat << "Club Ribes Nou"
                                   << "Club Ribes:FCG" << 1;
        // Cancel stops the whole save, so not even the club's own record changes.
        QTest::newRow("rename Cancel") << "Club Ribes Nou" << "FCB" << int(Resposta::Cancel)
                                       << int(ResultatGravar::Estat::Refusat) << "Club Ribes" << "Club Ribes:FCG" << 1;
        // A change of federation alone is carried into the gymnasts without asking, so the
        // scripted answer stays unused.
        QTest::newRow("federation only") << "Club Ribes" << "FCB" << int(Resposta::DAcord) << desat << "Club Ribes"
                                         << "Club Ribes:FCB" << 0;
        // Unlike a gymnast's name, a club's name changed only in capitals counts as a rename: it
        // is asked about and carried over.
        QTest::newRow("capitals only") << "CLUB RIBES" << "FCG" << int(Resposta::Si) << desat << "CLUB RIBES"
                                       << "CLUB RIBES:FCG" << 1;
    }

    void clubRename()
    {
        QFETCH(QString, nom);
        QFETCH(QString, fed);
        QFETCH(int, resposta);
        QFETCH(int, estat);
        QFETCH(QString, club);
        QFETCH(QString, gimnastes);
        QFETCH(int, preguntes);

        db->execute(QStringLiteral("insert into Club (licencia, Club, Federacio, Fed) values (3, 'Club Ribes', "
                                   "'Federació Catalana', 'FCG')"));
        const qint64 id = db->lastInsertRowId();
        // Gives Anna the club's federation, so that "Club Ribes:FCG" is the starting point that
        // the No and Cancel rows expect to find untouched.
        db->execute(QStringLiteral("update Gimnasta set fed = 'FCG' where Club = 'Club Ribes'"));
        Guio g;
        g.respostes << Resposta(resposta);
        Registre v{{QStringLiteral("licencia"), QStringLiteral("3")}, {QStringLiteral("Club"), nom},
                   {QStringLiteral("Fed"), fed}};
        const ResultatGravar r = gravarFitxa(*db, TipusFitxa::Club, originalsDe(*db, TipusFitxa::Club, id), v, 1,
                                             g.preguntador());
        QCOMPARE(int(r.estat), estat);
        QCOMPARE(g.avisos.size(), preguntes);
        if (preguntes) {
            // The question names the club by its old name, in capitals, and counts one gymnast
            // because only Anna belongs to it.
            QCOMPARE(g.avisos.first().text,
                     QStringLiteral("Hi ha 1 gimnastes amb aquest Equip. : CLUB RIBES\t\n\nVols substituir-li l'equip ?"));
            QCOMPARE(g.avisos.first().botons, Avis::Botons::SiNoCancel);
            QCOMPARE(g.avisos.first().perDefecte, Resposta::Cancel);
        }
        // On Cancel the result carries the stored name, for the card to put back in its box.
        if (r.estat == ResultatGravar::Estat::Refusat)
            QCOMPARE(r.valorRestaurat.toString(), QStringLiteral("Club Ribes"));
        QCOMPARE(consultaGeneral(QStringLiteral("select Club from Club where licencia = 3")), club);
        QCOMPARE(consultaGeneral(QStringLiteral("select Club || ':' || fed from Gimnasta where licencia = 12")), gimnastes);
    }

    // Club names: another club's name is refused; a new club asks nothing about the gymnasts
    // without a club; a change of code takes the club's teams along.
    void clubNamesAndCodes()
    {
        db->execute(QStringLiteral("insert into Club (licencia, Club) values (3, 'Club Ribes')"));
        const qint64 ribes = db->lastInsertRowId();
        db->execute(QStringLiteral("insert into Club (licencia, Club) values (7, 'L´Aurora')"));
        // A team is tied to its club by the club's code, here 3, and not by its row id; that is
        // why a change of code has to move the teams.
        afegirEquip(*db, 3, QStringLiteral("Ribes A"));
        Guio g;
        // Typed in small letters on purpose: the clash with L´Aurora must be found whatever the
        // capitals.
        Registre v{{QStringLiteral("licencia"), QStringLiteral("3")}, {QStringLiteral("Club"), QStringLiteral("l´aurora")}};
        ResultatGravar r = gravarFitxa(*db, TipusFitxa::Club, originalsDe(*db, TipusFitxa::Club, ribes), v, 1,
                                       g.preguntador());
        QCOMPARE(r.estat, ResultatGravar::Estat::Refusat);
        QCOMPARE(g.textos(), QStringList{QStringLiteral("El equip  L´AURORA  ja existeix.")});
        QCOMPARE(g.avisos.first().titol, QStringLiteral("Control del Nom"));

        // Emptied so that the check below speaks only of the next save.
        g.avisos.clear();
        Originals nou;
        nou.codi = 8;
        // The blanks around the name are dropped when it is stored. Marta and Altra have no club
        // at this point, and they must not be counted as gymnasts of the new one.
        r = gravarFitxa(*db, TipusFitxa::Club, nou,
                        Registre{{QStringLiteral("licencia"), QStringLiteral("8")}, {QStringLiteral("Club"), QStringLiteral(" Nou Club ")}},
                        1, g.preguntador());
        QCOMPARE(r.estat, ResultatGravar::Estat::Desat);
        QVERIFY(g.avisos.isEmpty());
        QCOMPARE(consultaGeneral(QStringLiteral("select Club from Club where licencia = 8")), QStringLiteral("Nou Club"));
        // selec was not among the values handed over, and still a new club ends up with -1.
        QCOMPARE(consultaGeneral(QStringLiteral("select selec from Club where licencia = 8")).toInt(), -1);

        // Only the code changes, from 3 to 30. The two counts that follow show that the team was
        // moved and not copied.
        r = gravarFitxa(*db, TipusFitxa::Club, originalsDe(*db, TipusFitxa::Club, ribes),
                        Registre{{QStringLiteral("licencia"), QStringLiteral("30")}, {QStringLiteral("Club"), QStringLiteral("Club Ribes")}},
                        1, g.preguntador());
        QCOMPARE(r.estat, ResultatGravar::Estat::Desat);
        QCOMPARE(equipsDeClub(*db, 30).size(), 1);
        QCOMPARE(equipsDeClub(*db, 3).size(), 0);
    }

    // Deleting a club: its gymnasts become "Independent" when accepted, its teams go with it, a
    // club of another discipline too only loses Rit and keeps its teams.
    void clubDelete_data()
    {
        QTest::addColumn<QList<int>>("respostes");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("clubs");        // rows of the club after
        QTest::addColumn<QString>("clubAnna");
        QTest::addColumn<int>("equips");
        const int si = int(Resposta::Si), no = int(Resposta::No);
        QTest::newRow("Yes, Yes") << QList<int>{si, si} << "" << 0 << "Independent" << 0;
        // No to the second question calls off the whole deletion: the club, its team and Anna's
        // club all stay.
        QTest::newRow("Yes, No") << QList<int>{si, no} << "" << 1 << "Club Ribes" << 1;
        // No to the first question ends it there, so the one about the gymnasts is never put.
        QTest::newRow("No") << QList<int>{no} << "" << 1 << "Club Ribes" << 1;
        // Anna still becomes Independent, although the club's row and its team remain for the
        // other discipline.
        QTest::newRow("other discipline") << QList<int>{si, si} << "Fem" << 1 << "Independent" << 1;
    }

    void clubDelete()
    {
        QFETCH(QList<int>, respostes);
        QFETCH(QString, flags);
        QFETCH(int, clubs);
        QFETCH(QString, clubAnna);
        QFETCH(int, equips);
        // Only whether flags is empty counts here: any text at all sets Fem.
        db->execute(QStringLiteral("insert into Club (licencia, Club, Fem) values (3, 'Club Ribes', ?)"),
                    {flags.isEmpty() ? 0 : -1});
        const qint64 id = db->lastInsertRowId();
        afegirEquip(*db, 3, QStringLiteral("Ribes A"));
        Guio g;
        for (int r : respostes)
            g.respostes << Resposta(r);
        esborrarFitxa(*db, TipusFitxa::Club, id, 1, g.preguntador());
        // As many notices as scripted answers, so no question was left out and none was added.
        QCOMPARE(g.avisos.size(), respostes.size());
        QCOMPARE(g.avisos.first().text, QStringLiteral("Segur que vols esborrar aquest Equip ?"));
        if (g.avisos.size() > 1)
            QCOMPARE(g.avisos[1].text, QStringLiteral("Hi ha 1 gimnastes amb aquest Equip.\t\nSi esborres l'equip CLUB RIBES "
                                                      "sera subtituit per INDEPENDENT.\t\n\nSegur que vols esborrar aquest Equip ?"));
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Club where licencia = 3")).toInt(), clubs);
        QCOMPARE(consultaGeneral(QStringLiteral("select Club from Gimnasta where licencia = 12")), clubAnna);
        QCOMPARE(equipsDeClub(*db, 3).size(), equips);
        if (!flags.isEmpty())
            QCOMPARE(consultaGeneral(QStringLiteral("select Rit from Club where licencia = 3")).toInt(), 0);
    }

    // The teams: names required, one default team per club, the deletion question.
    void teams()
    {
        // A name made only of blanks is refused, and -1 comes back in place of a row id.
        QCOMPARE(afegirEquip(*db, 3, QStringLiteral("  ")), -1);
        const qint64 a = afegirEquip(*db, 3, QStringLiteral("Ribes A"));
        const qint64 b = afegirEquip(*db, 3, QStringLiteral("Ribes B"));
        afegirEquip(*db, 4, QStringLiteral("Altre"));
        // An empty new name is refused as well, and the next line checks that the stored name did
        // not change.
        QCOMPARE(canviarNomEquip(*db, equipsDeClub(*db, 3).first(), QString()), CanviNomEquip::Refusat);
        QCOMPARE(equipsDeClub(*db, 3).first().nom, QStringLiteral("Ribes A"));

        QList<Equip> e = equipsDeClub(*db, 3);
        QVERIFY(predefinitDemanaPregunta(e[0].prefe));
        // Setting A and then B leaves only B marked: its flag reads -1 and A's goes back to 0,
        // which keeps one default per club. Once B is cleared too, no team is the default.
        ferPredefinit(*db, a);
        ferPredefinit(*db, b);
        e = equipsDeClub(*db, 3);
        QCOMPARE(e[0].prefe.toInt(), 0);
        QCOMPARE(e[1].prefe.toInt(), -1);
        QVERIFY(!predefinitDemanaPregunta(e[1].prefe));
        treurePredefinit(*db, b);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Equips where Prefe <> 0")).toInt(), 0);

        // A single team is named in capitals in the question; for several, only their number is
        // given.
        QCOMPARE(preguntaEsborrarEquips(1, {QStringLiteral("Ribes A")}), QStringLiteral("Segur que vols esborrar RIBES A ?."));
        QCOMPARE(preguntaEsborrarEquips(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                 QStringLiteral("Segur que vols esborrar 3 equips ?."));
        // Deletes exactly the row ids in the list, so the team of club 4 survives.
        esborrarEquips(*db, {a, b});
        QCOMPARE(equipsDeClub(*db, 3).size(), 0);
        QCOMPARE(equipsDeClub(*db, 4).size(), 1);
    }

    void selectionCount_data()
    {
        QTest::addColumn<QString>("seleccio");
        QTest::addColumn<QString>("antic");
        QTest::addColumn<QString>("nou");
        QTest::addColumn<int>("canvi");
        QTest::newRow("unchanged") << "A" << "A" << "A" << 0;
        QTest::newRow("leaves") << "A" << "A" << "B" << -1;
        QTest::newRow("joins") << "B" << "A" << "B" << 1;
        QTest::newRow("elsewhere") << "C" << "A" << "B" << 0;
    }

    // The function tells by how much the selected count changes when a record goes from club antic
    // to club nou while the browser shows seleccio. With A selected, going from A to B gives -1;
    // with B selected, the same move gives 1; with C selected it gives 0.
    void selectionCount()
    {
        QFETCH(QString, seleccio);
        QFETCH(QString, antic);
        QFETCH(QString, nou);
        QFETCH(int, canvi);
        QCOMPARE(canviRecompteSeleccio(seleccio, antic, nou), canvi);
    }
};

TORVEL_TEST_CLASS(TstFitxes)
#include "tst_fitxes.moc"
