// The registry tools' engines: renames and deletions carried through the registry per list kind
// with scripted answers (a refusal mid-selection changes nothing), the apparatus encoding of a
// category, the groups of categories and the automatic category control by age.
#include <QtTest>

#include <QFile>

#include "support/testmain.h"

#include "common/messages.h"
#include "registry/aparells.h"
#include "registry/canvis.h"
#include "registry/edats.h"
#include "registry/grups.h"
#include "registry/substitucio.h"
#include "registry/llistats.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace registry;
using namespace registrytest;

// Runs each test on a freshly restored General.mdb holding the small registry that init enters.
// The counts and names in the expected texts come from those rows, so adding a gymnast, club or
// judge to init changes the questions several tests compare. The answers are scripted through
// Guio, which also records every notice in the order it was raised.
class TstEines : public QObject {
    Q_OBJECT

private:
    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // connection must close while the environment still exists.
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<store::Database> db;

    // A null comes back as an empty string here, so queries that must tell null from empty text
    // wrap the column in ifnull or call scalar directly.
    QString u(const QString &sql, const QVariantList &p = {}) { return db->scalar(sql, p).toString(); }
    // Works for tables whose name column is called like the table itself, such as Categoria or
    // CategoriaJut; arg puts the same name into both places. Identifiers cannot be bound as
    // parameters, while the searched value is.
    qint64 id(const QString &taula, const QString &nom)
    {
        return db->scalar(QStringLiteral("select rowid from [%1] where [%1] = ?").arg(taula), {nom}).toLongLong();
    }
    // A row of a list edited in place as its window shows it.
    FilaMostrada mostrada(int tipus, const QString &nom)
    {
        const QString taula = taulaLlistat(tipus);
        const qint64 rowid = id(taula, nom);
        // The abbreviation is filled in for federations alone; the other list kinds leave it
        // empty.
        return {rowid, nom,
                tipus == Federacions ? u(QStringLiteral("select abre from Federacio where rowid = ?"), {rowid}) : QString()};
    }
    // The value a cell of that row shows.
    QVariant mostrat(const QString &taula, const QString &nom, const QString &columna)
    {
        // Read at the moment of the call, so canviarCella receives the value currently stored as
        // the one the user saw before editing.
        return db->scalar(QStringLiteral("select [%1] from [%2] where [%2] = ?").arg(columna, taula), {nom});
    }
    // Every value of a few columns, to see that a refusal changed nothing.
    QString estat()
    {
        // A snapshot compared before and after an operation. Each nullable column goes through
        // ifnull because joining a null with || makes the whole row null, and group_concat skips
        // nulls: the row would vanish from the snapshot. The last two tables are represented by
        // their row counts.
        QStringList t;
        for (const char *sql : {"select group_concat(Gimnasta || '/' || ifnull(Categoria,'-') || '/' || ifnull(Categoria2,'-') || '/' || ifnull(fed,'-'), ';') from Gimnasta",
                                "select group_concat(Club || '/' || ifnull(Federacio,'-') || '/' || ifnull(Fed,'-') || '/' || ifnull(Ter,'-'), ';') from Club",
                                "select group_concat(Jutges || '/' || ifnull(Categoria,'-') || '/' || ifnull(Federacio,'-'), ';') from Jutges",
                                "select group_concat(Categoria, ';') from Categoria", "select group_concat(Federacio, ';') from Federacio",
                                "select count(*) from CategoriaAuto", "select count(*) from CategoriaGrup"})
            t << u(QLatin1String(sql));
        return t.join('|');
    }

private slots:
    // Runs once, before the first init, since the paths the fixture uses must already be in place
    // when General.mdb is restored.
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void init()
    {
        // The previous connection has to be closed before the file under it is removed and copied
        // again. On the first test db is still null and this does nothing.
        db.reset();
        restaurarGeneral();
        db = std::make_unique<store::Database>(store::Database::open(general()));
        categoria(*db, QStringLiteral("Junior"));
        categoria(*db, QStringLiteral("Senior"));
        // Base is the one group among the four categories; the row entered below makes Junior its
        // member.
        categoria(*db, QStringLiteral("Base"), true);
        categoria(*db, QStringLiteral("Cadet"));
        db->execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values ('Base', 'Junior', -1)"));
        // Gymnasts in Junior should be 13 to 15 years old; the rule names Senior as the category
        // to move to.
        db->execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a, Categoria2, Rit) values ('Junior', 13, 15, 'Senior', -1)"));
        gimnasta(*db, 1, QStringLiteral("A"), QStringLiteral("Club Nord"));
        gimnasta(*db, 2, QStringLiteral("B"), QStringLiteral("Club Nord"));
        // C belongs to another discipline and has no club. She shows that changes to categories
        // and clubs stay within this discipline.
        gimnasta(*db, 3, QStringLiteral("C"), QString(), QStringLiteral("Fem"));
        // The condition covers all three gymnasts, C included, so all of them start with Junior
        // and the abbreviation FN.
        db->execute(QStringLiteral("update Gimnasta set Categoria = 'Junior', fed = 'FN' where licencia > 0"));
        // B holds Junior as her second category. Together with A that gives the 2 gymnasts named
        // in the questions about JUNIOR, with C left out.
        db->execute(QStringLiteral("update Gimnasta set Categoria2 = 'Junior', Categoria = 'Senior' where licencia = 2"));
        federacio(*db, QStringLiteral("Nord"), QStringLiteral("FN"));
        // Its Ter is the abbreviation of Nord, which places Vall under Nord: renaming that
        // abbreviation must reach this row, and deleting Nord must take it along.
        federacio(*db, QStringLiteral("Vall"), QStringLiteral("FV"), QStringLiteral("FN"));
        federacio(*db, QStringLiteral("Sud"), QStringLiteral("FS"));
        club(*db, 1, QStringLiteral("Club Nord"), QStringLiteral("Nord"));
        // The club holds both levels, name and abbreviation: Nord/FN as its federation and Vall/FV
        // as its territorial one. The helper writes the first name only, so the rest is set here.
        db->execute(QStringLiteral("update Club set Fed = 'FN', Territorial = 'Vall', Ter = 'FV' where licencia = 1"));
        jutge(*db, 1, QStringLiteral("Puig, Núria"), QStringLiteral("Nacional"));
        db->execute(QStringLiteral("update Jutges set Federacio = 'Nord', fed = 'FN' where licencia = 1"));
        categoriaJutge(*db, QStringLiteral("Nacional"), true);
        // The fixture has no helper for this table, hence the direct insert.
        db->execute(QStringLiteral("insert into CategoriaEntrena (CategoriaEntrena, Selec) values ('Titulat', -1)"));
        entrenador(*db, 1, QStringLiteral("Roca, Pau"), QStringLiteral("Club Nord"));
        db->execute(QStringLiteral("update Entrenador set categoria = 'Titulat', fed = 'FN' where licencia = 1"));
    }

    // Qt Test calls this after a failed test as well, so a failure leaves no connection open on
    // the file.
    void cleanup() { db.reset(); }

    // Renames per list kind: the question, and what OK and Cancel leave.
    void renames_data()
    {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("nom");        // the row renamed (by name)
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("nou");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("pregunta");   // "" when nothing is asked
        QTest::addColumn<QString>("comprovacio"); // SQL whose value is checked
        QTest::addColumn<QString>("esperat");

        // The answers travel through the data table as int, the type of its column, and are turned
        // back into Resposta in renames.
        const int ok = int(Resposta::DAcord), cancel = int(Resposta::Cancel);
        const QString catQ = QStringLiteral("Hi ha 2 gimnastes amb la categoria JUNIOR.\r\nSi aceptes aquesta modificació "
                                            "cambiarà la categoria d'aquestes Gimnastes.");
        // Shows both category columns of each gymnast. After the rename A reads Júnior/-, B reads
        // Senior/Júnior, and C keeps Junior/- because she is of another discipline.
        const QString gim = QStringLiteral("select group_concat(ifnull(Categoria,'-') || '/' || ifnull(Categoria2,'-'), ';') from Gimnasta");
        QTest::newRow("category OK") << int(Categories) << "Junior" << "Categoria" << "Júnior" << ok << catQ << gim
                                     << "Júnior/-;Senior/Júnior;Junior/-";
        QTest::newRow("category Cancel") << int(Categories) << "Junior" << "Categoria" << "Júnior" << cancel << catQ << gim
                                         << "Junior/-;Senior/Junior;Junior/-";
        // The membership row stores the category by name, so it has to follow the rename or the
        // group would point at a name that no longer exists.
        QTest::newRow("category in its group") << int(Categories) << "Junior" << "Categoria" << "Júnior" << ok << catQ
                                               << "select Categoria from CategoriaGrup" << "Júnior";
        // No gymnast holds Cadet, so the rename is saved without a question.
        QTest::newRow("unused category") << int(Categories) << "Cadet" << "Categoria" << "Cadete" << ok << ""
                                         << "select count(*) from Categoria where Categoria = 'Cadete'" << "1";
        // Old and new names differ in case alone. This still counts as a change: the question is
        // asked and the judge's row takes the new spelling.
        QTest::newRow("judge category case") << int(CategoriesJutges) << "Nacional" << "CategoriaJut" << "NACIONAL" << ok
                                             << "Hi ha 1 jutgesses amb la categoria NACIONAL.\r\nSi aceptes aquesta "
                                                "modificació cambiarà la categoria d'aquestes Jutgesses."
                                             << "select Categoria from Jutges" << "NACIONAL";
        QTest::newRow("coach category") << int(CategoriesEntrenadors) << "Titulat" << "CategoriaEntrena" << "Tècnic" << ok
                                        << "Hi ha 1 entrenadors amb la categoria TITULAT.\r\nSi aceptes aquesta "
                                           "modificació cambiarà la categoria d'aquests Entrenadors."
                                        << "select categoria from Entrenador" << "Tècnic";
        // The name is carried to the club and the judge, while the club's Territorial stays Vall
        // because it names another federation.
        QTest::newRow("federation name") << int(Federacions) << "Nord" << "Federacio" << "Nord-est" << ok
                                         << "Hi ha 1 equips i 1 jutgesses amb la federació NORD.\r\nSi aceptes aquesta "
                                            "modificació cambiarà aquesta Federació."
                                         << "select Federacio || '/' || Territorial || '/' || (select Federacio from Jutges) from Club where licencia = 1"
                                         << "Nord-est/Vall/Nord-est";
        // The abbreviation is counted across disciplines: 3 gymnasts, C included. The check joins
        // seven values, namely one club, one judge, three gymnasts, one coach and the Ter of Vall,
        // so the expected text is FNE seven times.
        QTest::newRow("abbreviation") << int(Federacions) << "Nord" << "abre" << "FNE" << ok
                                      << "Hi ha 1 equips i 1 jutgesses i 3 gimnastes i 1 entrenadors amb la sigla federativa "
                                         "FN.\r\nSi aceptes aquesta modificació cambiarà aquesta sigla."
                                      << "select (select Fed from Club where licencia = 1) || (select fed from Jutges) || (select group_concat(fed, '') from Gimnasta) || (select fed from Entrenador) || (select Ter from Federacio where Federacio = 'Vall')"
                                      << "FNEFNEFNEFNEFNEFNEFNE";
        QTest::newRow("abbreviation Cancel") << int(Federacions) << "Nord" << "abre" << "FNE" << cancel
                                             << "Hi ha 1 equips i 1 jutgesses i 3 gimnastes i 1 entrenadors amb la sigla "
                                                "federativa FN.\r\nSi aceptes aquesta modificació cambiarà aquesta sigla."
                                             << "select abre from Federacio where Federacio = 'Nord'" << "FN";
        // "fn" collides with the FN of Nord although the case differs. The notice names the clash
        // and Sud keeps FS even though the scripted answer is OK.
        QTest::newRow("abbreviation taken") << int(Federacions) << "Sud" << "abre" << "fn" << ok
                                            << "Hi ha 1 Federació amb la sigla federativa FN."
                                            << "select abre from Federacio where Federacio = 'Sud'" << "FS";
    }

    void renames()
    {
        QFETCH(int, tipus);
        QFETCH(QString, nom);
        QFETCH(QString, columna);
        QFETCH(QString, nou);
        QFETCH(int, resposta);
        QFETCH(QString, pregunta);
        QFETCH(QString, comprovacio);
        QFETCH(QString, esperat);
        Guio g;
        // One answer is enough, as no case here raises more than one notice. Where nothing is
        // asked it stays unused.
        g.respostes << Resposta(resposta);
        const ResultatCanviCella r =
            canviarCella(*db, tipus, id(taulaLlistat(tipus), nom), columna, nou, mostrat(taulaLlistat(tipus), nom, columna), 1,
                         g.preguntador());
        // An empty expected question means that no notice at all may have been raised, not that
        // one with an empty text was.
        QCOMPARE(g.textos(), pregunta.isEmpty() ? QStringList() : QStringList{pregunta});
        // A change is saved on OK, except where the abbreviation is already in use. That case is
        // recognised by its data tag, so a row whose name ends in "taken" is expected to stay
        // unsaved; keep this in mind when naming new rows.
        QCOMPARE(r.desat, resposta == int(Resposta::DAcord) && !QByteArray(QTest::currentDataTag()).endsWith("taken"));
        QCOMPARE(u(comprovacio), esperat);
    }

    // A group renamed keeps its members; a group row edited loses its mark.
    void groupRename()
    {
        // Sets the mark first, since init leaves Base unmarked and the check for a lost mark would
        // otherwise prove nothing.
        db->execute(QStringLiteral("update Categoria set Selec = -1 where Categoria = 'Base'"));
        // No answers are scripted: a question, if one came, would get its own default answer from
        // Guio.
        Guio g;
        QVERIFY(canviarCella(*db, Categories, id(QStringLiteral("Categoria"), QStringLiteral("Base")),
                             QStringLiteral("Categoria"), QStringLiteral("Base A"), QStringLiteral("Base"), 1, g.preguntador())
                    .desat);
        // The Junior membership row must now name the group by its new name.
        QCOMPARE(u(QStringLiteral("select Grup from CategoriaGrup")), QStringLiteral("Base A"));
        QCOMPARE(u(QStringLiteral("select Selec from Categoria where Categoria = 'Base A'")).toInt(), 0);
        // A name reading as the none entry is refused.
        QVERIFY(!canviarCella(*db, Categories, id(QStringLiteral("Categoria"), QStringLiteral("Senior")),
                              QStringLiteral("Categoria"), QStringLiteral("(none)"), QStringLiteral("Senior"), 1, g.preguntador())
                     .desat);
    }

    // Deletions per list kind: the questions, the references emptied and the dependent rows.
    void deletions()
    {
        Guio g;
        // A category used by gymnasts: both questions, then the gymnasts lose it and its rules go.
        g.respostes << Resposta::Si << Resposta::Si;
        // Runs in a fixed order with the blocks below: each one starts from what the earlier
        // deletions left behind, and Guio's answers are used up from the front of one shared list.
        QVERIFY(esborrarFilesLlistat(*db, Categories, {mostrada(Categories, QStringLiteral("Junior"))}, 1,
                                     g.preguntador()));
        // The first question confirms the deletion, and the second appears because gymnasts use
        // the category. It counts 2: A through her first category and B through her second.
        QCOMPARE(g.textos(),
                 (QStringList{QStringLiteral("Segur que vols esborrar la categoria JUNIOR ?."),
                              QStringLiteral("Hi han 2 gimnastes amb aquesta categoria. \t\nSi continues les gimnastes "
                                             "associades aquesta, no tindran categoria.\t\nSegur que vols esborrar?.")}));
        // Limited to this discipline by "and Rit"; the next check covers the gymnast outside it.
        QCOMPARE(u(QStringLiteral("select count(*) from Gimnasta where (Categoria = 'Junior' or Categoria2 = 'Junior') and Rit")).toInt(), 0);
        QCOMPARE(u(QStringLiteral("select Categoria from Gimnasta where licencia = 3")), QStringLiteral("Junior"));  // other discipline
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaAuto")).toInt(), 0);
        // The row that makes Junior a member of Base is still there after the category has gone.
        // Deleting the group below removes it.
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaGrup")).toInt(), 1);

        // A group: its members go, no rules.
        g.avisos.clear();
        // A group raises a single question, so a second answer would be left over and shift the
        // answers of the next block.
        g.respostes << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, Categories, {mostrada(Categories, QStringLiteral("Base"))}, 1,
                                     g.preguntador()));
        QCOMPARE(g.textos(), QStringList{QStringLiteral("Segur que vols esborrar el grup de categories BASE ?.")});
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaGrup")).toInt(), 0);

        // A federation with clubs and judges, and a second-level federation under it.
        g.avisos.clear();
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, Federacions, {mostrada(Federacions, QStringLiteral("Nord"))}, 1,
                                     g.preguntador()));
        QCOMPARE(g.textos().first(), QStringLiteral("Segur que vols esborrar el registre de NORD ?."));
        QCOMPARE(g.textos().last(), QStringLiteral("Hi han 1 equips amb aquesta federació.\t\nSi continues aquests equips no "
                                                   "tindran federació.\t\nTambé hi ha 1 jutgesses amb aquesta federació.\t\n"
                                                   "Segur que vols esborrar ?."));
        // Both the name and the abbreviation are emptied. ifnull turns each null into a dash, so
        // two nulls read as "--".
        QCOMPARE(u(QStringLiteral("select ifnull(Federacio,'-') || ifnull(Fed,'-') from Club where licencia = 1")), QStringLiteral("--"));
        QCOMPARE(u(QStringLiteral("select ifnull(Federacio,'-') || ifnull(fed,'-') from Jutges")), QStringLiteral("--"));
        // Vall disappears along with Nord because its Ter was FN. The (Cap) entry is not one of
        // the rows init enters.
        QCOMPARE(u(QStringLiteral("select group_concat(Federacio) from Federacio")), QStringLiteral("(Cap),Sud"));
        // Unlike clubs and judges, the gymnasts keep the abbreviation of the deleted federation:
        // three times FN.
        QCOMPARE(u(QStringLiteral("select group_concat(fed, '') from Gimnasta")), QStringLiteral("FNFNFN"));

        // A judge category and a coach category.
        g.avisos.clear();
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, CategoriesJutges, {mostrada(CategoriesJutges, QStringLiteral("Nacional"))},
                                     1, g.preguntador()));
        QCOMPARE(g.textos().last(), QStringLiteral("Hi han 1 jutgesses amb aquesta categoria.\t\nSi continues aquestes "
                                                   "jutgesses no tindran categoria.\t\nSegur que vols esborrar ?."));
        // Asked of scalar directly because u would show a null and an empty text alike, and the
        // column must really be null.
        QVERIFY(db->scalar(QStringLiteral("select Categoria from Jutges")).isNull());
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, CategoriesEntrenadors, {mostrada(CategoriesEntrenadors, QStringLiteral("Titulat"))}, 1, g.preguntador()));
        QVERIFY(db->scalar(QStringLiteral("select categoria from Entrenador")).isNull());
    }

    // Another computer changes the row while the user answers the question about it: renames it,
    // deletes it, or deletes it and enters another of the same name (which gets a key of its own).
    // The rename or the deletion is not carried out: the row gone or renamed is said, and the file
    // stays as the other computer left it.
    void rowChangedDuringTheQuestion_data()
    {
        QTest::addColumn<bool>("esborrar");
        QTest::addColumn<QString>("altre");
        QTest::addColumn<QString>("avis");
        // The statements of the third change are separated by "; ", which is where the test splits
        // them. A separator of another form would reach execute as one piece.
        const QStringList canvis{QStringLiteral("update Categoria set Categoria = 'Junior B' where Categoria = 'Junior'"),
                                 QStringLiteral("delete from Categoria where Categoria = 'Junior'"),
                                 QStringLiteral("delete from Categoria where Categoria = 'Junior'; "
                                                "insert into Categoria (Categoria, Grup, Selec) values ('Junior', 0, 0)")};
        const char *const noms[] = {"renamed", "deleted", "deleted, another of its name entered"};
        // Two operations times three changes give six cases. The renamed row (index 0) expects
        // notice 1336; the deleted row and the replaced one both expect 1330, since a new row of
        // the same name is not the row the user was working on.
        for (const bool esborrar : {false, true})
            for (int i = 0; i < 3; ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(esborrar ? QStringLiteral("deletion") : QStringLiteral("rename"),
                                                                      QLatin1String(noms[i]))))
                    << esborrar << canvis.at(i) << common::Missatge(i == 0 ? 1336 : 1330, 1);
    }
    void rowChangedDuringTheQuestion()
    {
        QFETCH(bool, esborrar);
        QFETCH(QString, altre);
        QFETCH(QString, avis);
        // Taken before the other change, so it holds the key and name as the window still shows
        // them.
        const FilaMostrada junior = mostrada(Categories, QStringLiteral("Junior"));
        Guio g;
        // The rename uses up DAcord for its question. The deletion drops that entry and answers
        // its two questions with Si.
        g.respostes << Resposta::DAcord << Resposta::Si << Resposta::Si;
        // Serves two purposes: it holds the state the other computer left, and while empty it
        // tells that the change has not been made yet.
        QString despres;
        // Wraps the scripted answers so that the other change happens exactly while a question is
        // open. It runs on the first notice alone; later ones, including the one reporting the
        // lost row, go straight to Guio.
        const Preguntador preguntar = [&](const Avis &a) {
            if (despres.isEmpty()) {
                // A second connection plays the other computer. Its write can go through only if
                // the code under test holds no write lock while it waits for the answer.
                store::Database b = store::Database::open(general());
                // The transaction lets the delete and the insert of the third change appear
                // together, so no state between them is visible.
                store::Transaction tx(b);
                for (const QString &sql : altre.split(QStringLiteral("; ")))
                    b.execute(sql);
                tx.commit();
                // Taken after the commit through the connection under test, so it already contains
                // the other computer's change.
                despres = estat();
            }
            return g.preguntador()(a);
        };
        bool perdut = false;
        if (esborrar) {
            // Removes DAcord, which the deletion does not ask for; left in place it would be given
            // as the reply to the first question.
            g.respostes.removeFirst();
            QVERIFY(!esborrarFilesLlistat(*db, Categories, {junior}, 1, preguntar, &perdut));
        } else {
            const ResultatCanviCella r = canviarCella(*db, Categories, junior.rowid, QStringLiteral("Categoria"), QStringLiteral("Júnior"),
                                                      QStringLiteral("Junior"), 1, preguntar);
            QVERIFY(!r.desat);
            perdut = r.perdut;
        }
        // Proves that a question was raised and the other change really took place. Without that
        // the case would not exercise the situation it is meant for.
        QVERIFY(!despres.isEmpty());
        QVERIFY(perdut);
        // The notice about the lost row passes through the same callback as the questions, so it
        // is the last one recorded.
        QCOMPARE(g.avisos.last().text, avis);
        // Nothing was written after the other computer's commit: neither the rename nor the
        // emptied references of a deletion.
        QCOMPARE(estat(), despres);
    }

    // Several rows: one question with their number; a No at any row's own question leaves the
    // file as it was, rows asked before included.
    void refusalMidSelection()
    {
        const QString abans = estat();
        Guio g;
        // The first Si accepts the question about 2 records, the second accepts the loss for the
        // gymnasts in Junior, and the No refuses it for Senior, which B holds.
        g.respostes << Resposta::Si << Resposta::Si << Resposta::No;
        const QList<FilaMostrada> ids = {mostrada(Categories, QStringLiteral("Junior")),
                                         mostrada(Categories, QStringLiteral("Senior"))};
        QVERIFY(!esborrarFilesLlistat(*db, Categories, ids, 1, g.preguntador()));
        QCOMPARE(g.textos().first(), QStringLiteral("Segur que vols esborrar 2 registres ?."));
        // One question for the whole selection and one for each category in use. The confirmation
        // by name that a single row gets is not asked here.
        QCOMPARE(g.avisos.size(), 3);
        // Junior was already accepted when the refusal came, yet it and the gymnasts' categories
        // must still be there.
        QCOMPARE(estat(), abans);

        // The three earlier answers have been used up, so this No meets the first question about
        // Sud.
        g.respostes << Resposta::No;
        QVERIFY(!esborrarFilesLlistat(*db, Federacions, {mostrada(Federacions, QStringLiteral("Sud"))}, 1,
                                      g.preguntador()));
        QCOMPARE(estat(), abans);
    }

    // The position of a second apparatus in the list of the first, and back.
    void apparatusPositions_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("posicio");
        // The second list leaves out the first apparatus. For apparatus 2 it runs 1, 3, 4, 5, 6,
        // so 4 stands in third place; for apparatus 4 it runs 1, 2, 3, 5, 6, and 2 keeps its
        // place. Numbers above the first one therefore move down by one.
        QTest::newRow("hoop with clubs") << 2 << 4 << 3;
        QTest::newRow("clubs with hoop") << 4 << 2 << 2;
        QTest::newRow("rope with free hands") << 1 << 6 << 5;
        QTest::newRow("free hands with rope") << 6 << 1 << 1;
        // Zero means no second apparatus, and its position is zero as well.
        QTest::newRow("alone") << 3 << 0 << 0;
    }

    void apparatusPositions()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, posicio);
        // The two functions must be inverses of each other for every pair in the table; a change
        // to one alone breaks the second check.
        QCOMPARE(posicioSegonAparell(a, b), posicio);
        QCOMPARE(aparellDePosicio(a, posicio), b);
    }

    // What a category stores: five ropes, three hoops and two clubs, individuals on ball; a count
    // that is not 10, 8 or 5 reads as none; the participant form's category is created once.
    void apparatusStored()
    {
        const qint64 junior = id(QStringLiteral("Categoria"), QStringLiteral("Junior"));
        // The arrays count from 0 while apparatus numbers count from 1: index 1 is apparatus 2,
        // the hoop. segon holds an apparatus number, so segon[1] = 4 pairs hoop with clubs.
        AparellsCategoria a;
        a.conjunt[0] = true;
        a.objectes[0] = 5;
        a.conjunt[1] = true;
        a.segon[1] = 4;
        a.objectes[1] = 10;
        a.individual[2] = true;
        QVERIFY(a.complet());
        // The values just read are passed as the ones shown before the edit, next to the new ones;
        // as nothing changed in between, the write is carried out.
        QCOMPARE(desarAparellsCategoria(*db, junior, llegirAparellsCategoria(*db, junior), a), store::Escriptura::Escrita);
        // DesAro holds the position in the second list, not the apparatus number: clubs after hoop
        // give 3. Rope alone gives 0, the totals are 5 and 10, and the ball is set for individuals
        // with no total. The casts keep a real total from printing as 5.0.
        QCOMPARE(u(QStringLiteral("select DesCor || '/' || cast(TotCor as integer) || '/' || DesAro || '/' || cast(TotAro as integer) || '/' || DesPilI || '/' || ifnull(DesPil, '') || '/' || ifnull(TotPil, 'null') from Categoria where rowid = ?"), {junior}),
                 QStringLiteral("0/5/3/10/1//null"));
        const AparellsCategoria b = llegirAparellsCategoria(*db, junior);
        // Reading turns the stored position 3 back into apparatus 4.
        QCOMPARE(b.segon[1], 4);
        QCOMPARE(b.objectes[0], 5);
        QVERIFY(b.individual[2] && !b.individual[0] && !b.conjunt[2]);
        // Puts in a total the form does not offer, to see that reading gives 0 instead of passing
        // on 7.
        db->execute(QStringLiteral("update Categoria set TotCor = 7 where rowid = ?"), {junior});
        QCOMPARE(llegirAparellsCategoria(*db, junior).objectes[0], 0);

        const QString comp = env->path(QStringLiteral("aparells.mdb"));
        // A file left by an earlier run would already contain the table created below.
        QFile::remove(comp);
        {
            // The inner block closes the creating connection before the file is opened again for
            // the test itself.
            store::Database c = store::Database::create(comp);
            c.execute(QStringLiteral("create table AparellsConjunts (Categoria text primary key, DesCor text, DesAro text, "
                                     "DesPil text, DesMas text, DesCin text, DesMan text, DesCorI text, DesAroI text, "
                                     "DesPilI text, DesMasI text, DesCinI text, DesManI text, TotCor real, TotAro real, "
                                     "TotPil real, TotMas real, TotCin real, TotMan real)"));
        }
        store::Database c = store::Database::open(comp);
        crearCategoriaParticipant(c, *db, QStringLiteral("Infantil"), a);
        // The second call differs in the number of ropes, so the check can tell an updated row
        // from an untouched one.
        a.objectes[0] = 8;
        crearCategoriaParticipant(c, *db, QStringLiteral("Infantil"), a);
        // Still one row, now with 8 ropes: the repeated call updated it. An apparatus that was not
        // chosen is stored as null.
        QCOMPARE(c.scalar(QStringLiteral("select count(*) || '/' || cast(TotCor as integer) || '/' || ifnull(DesMas, 'null') from AparellsConjunts")).toString(),
                 QStringLiteral("1/8/null"));
        // The registry receives the category too, once, with this discipline's flag and the same
        // position 3 for hoop with clubs.
        QCOMPARE(u(QStringLiteral("select count(*) || '/' || Rit || '/' || DesAro from Categoria where Categoria = 'Infantil'")),
                 QStringLiteral("1/-1/3"));
    }

    // A group's members first, then the other categories; a group left without members stops
    // being one.
    void groups()
    {
        // Base itself is not offered as a member. Cadet comes before Senior although init enters
        // them the other way round, so the non-members are sorted by name.
        QList<ElementGrup> e = elementsGrup(*db, QStringLiteral("Base"), QStringLiteral("(Cap)"));
        QStringList t;
        for (const ElementGrup &x : e)
            t << x.categoria + (x.membre ? QStringLiteral("*") : QString());
        QCOMPARE(t, (QStringList{QStringLiteral("Junior*"), QStringLiteral("Cadet"), QStringLiteral("Senior")}));
        // The first list holds the members as they were and the second the new ones: Junior
        // leaves, while Senior and Cadet enter.
        QCOMPARE(desarGrup(*db, QStringLiteral("Base"), {QStringLiteral("Junior")}, {QStringLiteral("Senior"), QStringLiteral("Cadet")}),
                 DesatGrup::Grup);
        // Members are stored in the order given, not by name.
        QCOMPARE(u(QStringLiteral("select group_concat(Categoria) from CategoriaGrup where Grup = 'Base'")), QStringLiteral("Senior,Cadet"));
        // With the last members gone, a different result tells the caller that the group mark was
        // removed as well.
        QCOMPARE(desarGrup(*db, QStringLiteral("Base"), {QStringLiteral("Senior"), QStringLiteral("Cadet")}, {}), DesatGrup::SenseMembres);
        QCOMPARE(u(QStringLiteral("select Grup from Categoria where Categoria = 'Base'")).toInt(), 0);
    }

    // The age is the difference of the years.
    void ages_data()
    {
        QTest::addColumn<QDate>("naixement");
        QTest::addColumn<int>("edat");
        // Born on the last day of the year and measured in March, she still counts as 17, because
        // 2026 - 2009 = 17 whether or not the birthday has passed.
        QTest::newRow("2009") << QDate(2009, 12, 31) << 17;
        QTest::newRow("1998") << QDate(1998, 1, 1) << 28;
        QTest::newRow("1920") << QDate(1920, 5, 5) << 106;
    }

    void ages()
    {
        QFETCH(QDate, naixement);
        QFETCH(int, edat);
        // The reference day is passed in, so the expected ages do not depend on the day the test
        // runs.
        QCOMPARE(registry::edat(naixement, QDate(2026, 3, 1)), edat);
    }

    // The control: kept, changed and marked gymnasts, the summary texts, the marks taken off;
    // the rules follow the category list.
    void categoryControl()
    {
        // Removes the rule init entered, so that the synchronisation has to build all of them from
        // the category list.
        db->execute(QStringLiteral("delete from CategoriaAuto"));
        sincronitzarRegles(*db, QStringLiteral("(Cap)"));
        // One rule for each category that is not a group; Base gets none.
        QCOMPARE(u(QStringLiteral("select group_concat(Categoria1) from (select Categoria1 from CategoriaAuto order by Categoria1)")),
                 QStringLiteral("Cadet,Junior,Senior"));
        db->execute(QStringLiteral("update CategoriaAuto set de = 13, a = 15, Categoria2 = 'Senior' where Categoria1 = 'Junior'"));
        // Senior accepts 16 to 20. This decides between G3 and G4: at 17 the first fits the target
        // category, at 26 the second does not.
        db->execute(QStringLiteral("update CategoriaAuto set de = 16, a = 20, Categoria2 = 'Senior' where Categoria1 = 'Senior'"));
        // A completely empty rule is allowed and means no control. A target category without ages
        // is not, as nothing would say when to apply it.
        QVERIFY(reglaValida(QVariant(), QVariant(), QString()));
        QVERIFY(!reglaValida(QVariant(), QVariant(), QStringLiteral("Senior")));
        // Init's gymnasts have no birth date and would alter the counts below.
        db->execute(QStringLiteral("delete from Gimnasta"));
        // Each row stands for one outcome of the control; the ages beside them are the difference
        // between 2026 and the birth year. G2, at 13, tests that the lower limit belongs to the
        // range.
        const struct {
            int codi;
            const char *categoria;
            const char *data;
            const char *flags;
        } gimnastes[] = {{1, "Junior", "2012-05-01", "Rit"}, {2, "Junior", "2013-01-01", "Rit"},  // 14, 13: kept
                         {3, "Junior", "2009-02-02", "Rit"},                                        // 17: to Senior
                         {4, "Junior", "2000-02-02", "Rit"},                                        // 26: marked
                         {5, "Cadet", "2000-02-02", "Rit"},                                         // empty rule: kept
                         {6, "Altra", "2000-02-02", "Rit"},                                         // no rule
                         {7, "Junior", "2000-02-02", "Fem"},                                        // other discipline
                         {8, "Junior", nullptr, "Rit"}};                                            // no date
        for (const auto &g : gimnastes) {
            gimnasta(*db, g.codi, QStringLiteral("G%1").arg(g.codi), QString(), QLatin1String(g.flags));
            // The helper writes neither category nor birth date, so both are added here. A null
            // date pointer becomes an empty variant, which gives G8 her missing date.
            db->execute(QStringLiteral("update Gimnasta set Categoria = ?, Dataneix = ? where licencia = ?"),
                        {QLatin1String(g.categoria), g.data ? QVariant(QLatin1String(g.data)) : QVariant(), g.codi});
        }
        // Counts G8 alone: the gymnast of the other discipline has a date and the rest are
        // complete.
        QCOMPARE(comptarSenseDades(*db, QStringLiteral("Categoria")), 1);
        const ResultatControl r = controlCategories(*db, QStringLiteral("Categoria"), QDate(2026, 6, 1));
        QCOMPARE(r.canviats, 1);
        // G1 and G2 are within the range and G5 has an empty rule. G6 without a rule, G7 of
        // another discipline and G8 without a date enter none of the three counts.
        QCOMPARE(r.mantinguts, 3);
        QCOMPARE(r.marcats, 1);
        // The mark is a "%" put in front of the name, and the category of a marked gymnast stays
        // as it was. The inner query sorts by licencia so that the joined text has a fixed order.
        QCOMPARE(u(QStringLiteral("select group_concat(Gimnasta || ':' || Categoria, ';') from (select * from Gimnasta order by licencia)")),
                 QStringLiteral("G1:Junior;G2:Junior;G3:Senior;%G4:Junior;G5:Cadet;G6:Altra;G7:Junior;G8:Junior"));
        QCOMPARE(textResumControl(r, 1), QStringLiteral("S'han modificat : 1 categories.\t\nSense modificar : 3."));
        QCOMPARE(textPreguntaMarcats(r, 1),
                 QStringLiteral("S'han modificat : 1 categories.\t\nSense modificar : 3.\t\nHe trobat 1 gimnastes que per l'edat "
                                "no els hi correspon la categoria. Vols corretgir la possible errada ?."));
        treureMarques(*db);
        // The escaped \% stands for the percent sign itself and the second % is the wildcard, so
        // this counts names that still begin with the mark.
        QCOMPARE(u(QStringLiteral("select count(*) from Gimnasta where Gimnasta like '\\%%' escape '\\'")).toInt(), 0);
        QCOMPARE(u(QStringLiteral("select Gimnasta from Gimnasta where licencia = 4")), QStringLiteral("G4"));

        // A renamed category gets a new empty rule; the old one goes. Cleaning empties a rule.
        db->execute(QStringLiteral("update Categoria set Categoria = 'Cadete' where Categoria = 'Cadet'"));
        sincronitzarRegles(*db, QStringLiteral("(Cap)"));
        QCOMPARE(u(QStringLiteral("select group_concat(Categoria1) from (select Categoria1 from CategoriaAuto order by Categoria1)")),
                 QStringLiteral("Cadete,Junior,Senior"));
        // Rules are addressed by rowid, so the key is looked up first.
        QVERIFY(netejarRegles(*db, {db->scalar(QStringLiteral("select rowid from CategoriaAuto where Categoria1 = 'Junior'")).toLongLong()},
                              QStringLiteral("(Cap)")));
        // The ages become null, shown as dashes, but the target becomes an empty text: a null
        // there would make the whole joined value null and the comparison would fail.
        QCOMPARE(u(QStringLiteral("select ifnull(de,'-') || ifnull(a,'-') || Categoria2 from CategoriaAuto where Categoria1 = 'Junior'")),
                 QStringLiteral("--"));
    }
    // The substitution of values: the fields of each list, a club moved with its abbreviation,
    // a value no record holds, a typed value emptied after two questions.
    void substitution()
    {
        // The tests below pick fields by index, so the order of these lists matters: for gymnasts
        // 1 is the second category and 2 the club; for clubs 0 is the federation and 4 the postal
        // code.
        QCOMPARE(campsSubstitucio(Gimnastes).size(), 7);
        QCOMPARE(campsSubstitucio(Clubs).size(), 6);
        QCOMPARE(textCamp(campsSubstitucio(Gimnastes).at(1), 1), QStringLiteral("Segona Categoria"));
        club(*db, 2, QStringLiteral("Club Sud"), QStringLiteral("Sud"));
        // The abbreviation has to be set separately because the club helper does not write it. The
        // gymnasts moved to this club are expected to take it over.
        db->execute(QStringLiteral("update Club set Fed = 'FS' where licencia = 2"));
        // Values in use come from the gymnasts themselves, so Club Sud, which nobody holds yet, is
        // missing here and appears among the allowed values below.
        QCOMPARE(valorsEnUs(*db, Gimnastes, QStringLiteral("Club")), QStringList{QStringLiteral("Club Nord")});
        QCOMPARE(valorsPermesos(*db, Gimnastes, QStringLiteral("Club"), QStringLiteral("(Cap)")),
                 (QStringList{QStringLiteral("Club Nord"), QStringLiteral("Club Sud")}));
        // Base is left out: a group is not a category a gymnast can be given.
        QCOMPARE(valorsPermesos(*db, Gimnastes, QStringLiteral("Categoria"), QStringLiteral("(Cap)")),
                 (QStringList{QStringLiteral("Cadet"), QStringLiteral("Junior"), QStringLiteral("Senior")}));

        const CampSubstitucio clubCamp = campsSubstitucio(Gimnastes).at(2);
        Guio g;
        // Replacing a value by itself does nothing and returns false without a question.
        QVERIFY(!substituir(*db, Gimnastes, clubCamp, QStringLiteral("Club Nord"), QStringLiteral("Club Nord"), 1, g.preguntador()));
        QVERIFY(g.avisos.isEmpty());
        g.respostes << Resposta::Si;
        QVERIFY(substituir(*db, Gimnastes, clubCamp, QStringLiteral("Club Nord"), QStringLiteral("Club Sud"), 1, g.preguntador()));
        QCOMPARE(g.avisos.first().text, QStringLiteral("Hi han 2 Equip amb el nom CLUB NORD\r\nEstas segur que vols substituïr aquest Equip."));
        QCOMPARE(g.avisos.first().titol, QStringLiteral("Control Substituir Equip"));
        // Changing the club also changes the abbreviation from FN to FS, taken from the new club's
        // row.
        QCOMPARE(u(QStringLiteral("select group_concat(Club || '/' || fed, ';') from (select * from Gimnasta where licencia in (1, 2) order by licencia)")),
                 QStringLiteral("Club Sud/FS;Club Sud/FS"));
        QCOMPARE(u(QStringLiteral("select Club from Gimnasta where licencia = 3")), QString());  // other discipline untouched

        g.avisos.clear();
        // A and B have already moved, so the value is held by no gymnast of this discipline. The
        // notice says so, and with no answer left Guio returns the default.
        QVERIFY(!substituir(*db, Gimnastes, clubCamp, QStringLiteral("Club Nord"), QStringLiteral("Club Sud"), 1, g.preguntador()));
        QCOMPARE(g.avisos.first().text, QStringLiteral("No hi ha cap Equip amb el nom CLUB NORD."));

        // A typed field emptied: two questions, then Null.
        const CampSubstitucio postal = campsSubstitucio(Clubs).at(4);
        QCOMPARE(postal.columna, QStringLiteral("CodiPostal"));
        db->execute(QStringLiteral("update Club set CodiPostal = '43001'"));
        g.avisos.clear();
        // Accepting the replacement but refusing to empty the field must leave it unsaved; the
        // second try further down still finds 43001 in the records.
        g.respostes << Resposta::Si << Resposta::No;
        QVERIFY(!substituir(*db, Clubs, postal, QStringLiteral("43001"), QString(), 1, g.preguntador()));
        QCOMPARE(g.avisos.last().text, QStringLiteral("El Codi Postal a substituïr es NUL\r\nSegur que vols realitzar la modificació ?."));
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(substituir(*db, Clubs, postal, QStringLiteral("43001"), QString(), 1, g.preguntador()));
        // The empty text was stored as null. The count takes in one club beyond the two entered by
        // init and this test, as the update above had no condition.
        QCOMPARE(u(QStringLiteral("select count(*) from Club where CodiPostal is null")).toInt(), 3);

        // Clubs moved to another federation take its abbreviation.
        const CampSubstitucio fed = campsSubstitucio(Clubs).at(0);
        g.respostes << Resposta::Si;
        QVERIFY(substituir(*db, Clubs, fed, QStringLiteral("Nord"), QStringLiteral("Sud"), 1, g.preguntador()));
        // FS comes from the row of Sud in Federacio, so name and abbreviation stay in step.
        QCOMPARE(u(QStringLiteral("select Federacio || '/' || Fed from Club where licencia = 1")), QStringLiteral("Sud/FS"));
    }
};

TORVEL_TEST_CLASS(TstEines)
#include "tst_eines.moc"
