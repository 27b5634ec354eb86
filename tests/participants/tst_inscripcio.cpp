// The display-name recipe with a scripted surname chooser, and the inscription of registry people
// into a competition file: exercises and order of passage, people already present, a group and
// its members, judges, coaches, and a person the file refuses.
#include <QtTest>

#include <QMessageBox>
#include <QTimer>
#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "participants/dades.h"
#include "participants/inscripcio.h"
#include "participants/noms.h"
#include "participants/ui/inscripcio.h"
#include "registry/registre.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/punts.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace participants;
namespace ins = participants::inscripcio;
namespace st = common::state;
using participants::ui::IncriureGim;

// Drives the inscription code from both ends: the name recipe and the entry functions are called
// directly, then the dialogs are clicked as a user would. Qt Test runs initTestCase first, which
// creates one temporary environment with a general registry shared by the tests after it. Most
// tests then make a fresh competition file, fill an Opcions and a list of Persona, run the entry
// through the inscriure helper, and compare the tables by plain SQL read over a new connection.
// Because the registry and the common::state globals outlive a single test, a test that adds
// registry rows or sets a competition title must clear them again before it ends.
class TstInscripcio : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    // Incremented before use, so the first competition is ins1.mdb and the next ins2.mdb. Path
    // holds the most recent one, which the helpers below open by default.
    int fitxers = 0;
    QString path;

    // The registry is one file for the whole run, unlike the competitions. Rows left in it by one
    // test are seen by the next.
    static QString generalPath() { return common::Paths::programFile(QStringLiteral("General.mdb")); }

    // An empty competition made from the template.
    void competicioBuida()
    {
        // Each call takes a new name because QFile::copy does not overwrite an existing file;
        // reusing a name would make the check on the next line fail.
        path = env->path(QStringLiteral("ins%1.mdb").arg(++fitxers));
        QVERIFY(QFile::copy(testsupport::templatePath(), path));
        // QFile::copy carries the template's permissions over to the copy. Adding the owner's
        // write bit keeps the competition writable even when the template is read-only.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        store::Database db = store::Database::open(path);
        // Whatever rows the template has in these six tables are removed, so that bibs and orders
        // of passage start from a known point: the tests expect the first bib to be 10 and the
        // first order to be 1.
        for (const char *t : {"gim", "Rot", "Conjunts", "AparellsConjunts", "Jutges", "Entrenador"})
            db.execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    // Turns bare codes into the stored token texts in language 1, the form in which
    // noms::construir takes a recipe and llegirRecepta returns it. Tests can then write {5, 12}
    // instead of the texts.
    static QStringList recepta(const QList<int> &codis)
    {
        QStringList r;
        for (int c : codis)
            r << noms::textToken(c, 1);
        return r;
    }

    // Builds a gymnast with just the fields the tests vary. A licencia of 0 means a person without
    // a code: the entry stores it as null and looks for her by name instead. The club defaults to
    // Club Nord, so lists built without one share a single club.
    static ins::Persona gimnasta(qint64 licencia, const QString &nom, const QString &categoria = QString(),
                                 const QString &club = QStringLiteral("Club Nord"))
    {
        ins::Persona p;
        p.licencia = licencia;
        p.nom = nom;
        p.categoria = categoria;
        p.club = club;
        p.fed = QStringLiteral("FN");
        return p;
    }

    // Opens its own connection for the one query, so the rows returned are what the file holds for
    // any other reader and not something pending on the connection under test.
    static QList<QVariantList> files(const QString &path, const QString &sql)
    {
        store::Database db = store::Database::open(path);
        return db.rows(sql);
    }

    // A click on the box or button itself (its indicator), as the user does.
    static void clicar(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
    }

    // Opens both files for the one call and closes them on return, so a later read or a second
    // call starts from the file alone. The name callback returns p.nom untouched, which keeps the
    // recipe out of these tests. Tipus is the type of participants in force before the entry; the
    // result carries the type that holds after it.
    ins::Resultat inscriure(const QList<ins::Persona> &s, const ins::Opcions &o, int tipus = 0)
    {
        store::Database db = store::Database::open(path);
        store::Database g = store::Database::open(generalPath());
        return ins::inscriure(db, g, s, o, [](const ins::Persona &p) { return p.nom; }, tipus);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        store::Database g = store::Database::open(generalPath());
        g.execute(QStringLiteral("delete from Categoria"));
        // The one registry category the tests rely on. The results expected further down show how
        // it is read: DesCorI and DesCinI give individual exercises on apparatus 1 and 5, while
        // DesPil and DesMas give group exercises on 3 and 4. DesPil holds '0' and still counts as
        // performed; a column left null does not.
        g.execute(QStringLiteral("insert into Categoria (Categoria, DesCorI, DesCinI, DesPil, DesMas, TotPil, TotMas) "
                                 "values ('Aleví', '1', '1', '0', '3', 10, 5)"));
        // Gives the abbreviation FN a full name, which judgesAndCoaches expects to find in a
        // coach's row. ZZ is left out of the registry for the opposite case.
        g.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Federació Nord', 'FN', -1)"));
    }

    // The recipe applied to one person, the chooser answering from a script.
    void recipes_data()
    {
        QTest::addColumn<QList<int>>("codis");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cognoms");
        QTest::addColumn<QString>("desat");       // stored first surname choice
        QTest::addColumn<QStringList>("respostes");
        QTest::addColumn<QString>("esperat");
        QTest::addColumn<QStringList>("preguntat");  // the candidates of each question, joined by "|"
        QTest::addColumn<QString>("nouPrimer");
        QTest::addColumn<QString>("nouSegon");

        const QStringList cap;
        // The surname brings a blank of its own after it, the comma removes it, and code 11 puts
        // one back: "vall " becomes "vall,", then "vall, ", then "vall, Anna Maria". With two
        // words in the surnames there is just one way to split them, so nothing is asked.
        QTest::newRow("surname, comma, blank, first name") << QList<int>{5, 12, 11, 2} << "anna maria" << "vall roca" << ""
                                                           << cap << "vall, Anna Maria" << cap << "" << "";
        QTest::newRow("upper first surname, second") << QList<int>{7, 8} << "" << "vall roca" << "" << cap << "VALL roca"
                                                     << cap << "" << "";
        // A single surname is wholly the first one. Code 8 then adds neither text nor a trailing
        // blank.
        QTest::newRow("one surname: no second after code 7") << QList<int>{7, 8} << "" << "vall" << "" << cap << "VALL"
                                                             << cap << "" << "";
        // Two blanks are expected between the words: the one that follows a surname and the one
        // that token 11 adds. A plain token does not trim as the comma does.
        QTest::newRow("blank token and the surname's own blank") << QList<int>{7, 11, 8} << "" << "vall roca" << "" << cap
                                                                 << "VALL  roca" << cap << "" << "";
        QTest::newRow("first name then surname") << QList<int>{2, 5} << "anna" << "vall roca" << "" << cap << "Anna vall"
                                                 << cap << "" << "";
        // The candidates are the beginnings of the surnames that leave at least one word over:
        // four words give "de", "de la" and "de la vall". The answer "de la vall" leaves "roca"
        // for code 8 without a second question, and comes back in nouPrimer to be stored.
        QTest::newRow("first surname chosen, second is the rest")
            << QList<int>{5, 8} << "" << "de la vall roca" << "" << QStringList{"de la vall"} << "de la vall roca"
            << QStringList{"de|de la|de la vall"} << "de la vall" << "";
        QTest::newRow("stored choice asks nothing") << QList<int>{5, 8} << "" << "de la vall roca" << "de la vall" << cap
                                                    << "de la vall roca" << cap << "" << "";
        // The stored "del mar" is not a beginning of "de la vall roca", so it cannot split these
        // surnames. It is passed over, the question is asked as if nothing were stored, and the
        // new answer replaces it in nouPrimer.
        QTest::newRow("stale stored choice asks again")
            << QList<int>{5} << "" << "de la vall roca" << "del mar" << QStringList{"de la"} << "de la"
            << QStringList{"de|de la|de la vall"} << "de la" << "";
        // When the second surname comes first in the recipe, the candidates are endings instead of
        // beginnings. Choosing "de mar" leaves "vall roca" for code 5, and the answer is returned
        // in nouSegon with nouPrimer left empty.
        QTest::newRow("second surname chosen, first is the rest")
            << QList<int>{8, 5} << "" << "vall roca de mar" << "" << QStringList{"de mar"} << "de mar vall roca"
            << QStringList{"roca de mar|de mar|mar"} << "" << "de mar";
        // Code 1 yields the full name from the list and ends the recipe there: the 5 that follows
        // adds no second "vall".
        QTest::newRow("code 1 first: the list's name") << QList<int>{1, 5} << "anna" << "vall roca" << "" << cap
                                                       << "Anna Vall Roca" << cap << "" << "";
        // The comma trims both the surname's own blank and the one from token 11, giving "vall,"
        // and not "vall  ,".
        QTest::newRow("separator trims the blank") << QList<int>{5, 11, 12} << "" << "vall roca" << "" << cap << "vall,"
                                                   << cap << "" << "";
        QTest::newRow("empty recipe") << QList<int>{} << "anna" << "vall" << "" << cap << "Anna Vall Roca" << cap << ""
                                      << "";
        // Upper case has to work on letters outside ASCII as well: à, ñ and ú change, while the
        // second surname under code 9 stays as typed.
        QTest::newRow("accented letters change case")
            << QList<int>{4, 7, 9} << "àngela" << "ñúñez ávila" << "" << cap << "ÀNGELA ÑÚÑEZ ávila" << cap << ""
            << "";
        // Capitalising also lowers the rest of each word, so MARIA becomes Maria.
        QTest::newRow("capitalised first name") << QList<int>{2} << "anna MARIA" << "" << "" << cap << "Anna Maria" << cap
                                                << "" << "";
    }

    // Runs one row of the table. Besides the resulting name it checks which questions were asked,
    // with their candidates and order, and which choice is handed back for storing.
    void recipes()
    {
        QFETCH(QList<int>, codis);
        QFETCH(QString, nom);
        QFETCH(QString, cognoms);
        QFETCH(QString, desat);
        QFETCH(QStringList, respostes);
        QFETCH(QString, esperat);
        QFETCH(QStringList, preguntat);
        QFETCH(QString, nouPrimer);
        QFETCH(QString, nouSegon);

        noms::Persona p;
        // The same list name for every row, so a result equal to "Anna Vall Roca" shows that the
        // recipe fell back on it or asked for it with code 1.
        p.nomLlista = QStringLiteral("Anna Vall Roca");
        p.nom = nom;
        p.cognoms = cognoms;
        p.buscarCognom = desat;
        QStringList preguntes;
        const noms::Resultat r = noms::construir(recepta(codis), p, [&](bool, const QStringList &candidats) {
            preguntes << candidats.join(QLatin1Char('|'));
            // The answers are taken in the order of the questions. QStringList::value gives an
            // empty string past the end, so a question too many does not crash here; it shows up
            // as a difference in preguntes below.
            return respostes.value(preguntes.size() - 1);
        });
        QCOMPARE(r.nom, esperat);
        QCOMPARE(preguntes, preguntat);
        QCOMPARE(r.nouPrimer, nouPrimer);
        QCOMPARE(r.nouSegon, nouSegon);
    }

    // Token texts and codes: the stored form the editor offers and the language switch rewrites.
    void tokens()
    {
        // Codes are padded to two characters, hence the leading blank before 5 and none before 11.
        QCOMPARE(noms::textToken(5, 1), QStringLiteral(" 5 - Primer Cognom"));
        QCOMPARE(noms::textToken(11, 3), QStringLiteral("11 - Blank Space"));
        QCOMPARE(noms::textToken(18, 2), QStringLiteral("18 - :"));
        QCOMPARE(noms::textosTokens(1).size(), 18);
        // The code is read from the number alone: the text after the dash may be anything, so a
        // token can be recognised whatever language it was stored in. An empty text gives 0, which
        // is no token.
        QCOMPARE(noms::codiToken(QStringLiteral(" 7 - x")), 7);
        QCOMPARE(noms::codiToken(QStringLiteral("12 - ,")), 12);
        QCOMPARE(noms::codiToken(QStringLiteral("")), 0);
    }

    // Through the registry: the recipe read in its stored order, the choice stored in the row and
    // reused by the next inscription; a row that is not found keeps the list's name.
    void recipeOnTheRegistry()
    {
        store::Database g = store::Database::open(generalPath());
        g.execute(QStringLiteral("delete from FormatCognoms"));
        // The rows are inserted one at a time with no order column, and the next check expects
        // them back in exactly this sequence. The order of the rows is the recipe.
        for (const QString &t : recepta({5, 8, 12, 11, 2}))
            g.execute(QStringLiteral("insert into FormatCognoms (Format) values (?)"), {t});
        QCOMPARE(noms::llegirRecepta(g), recepta({5, 8, 12, 11, 2}));
        g.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Nom, Cognom1) values (7001, 'Laia de la Vall Roca', "
                                 "'laia', 'de la vall roca')"));
        const qint64 id = g.scalar(QStringLiteral("select rowid from Gimnasta where licencia = 7001")).toLongLong();
        int preguntes = 0;
        // For the first surname this takes the longest candidate, here "de la vall", and for the
        // second also the longest, since endings are listed from long to short. The counter shows
        // whether a stored choice really spared the question.
        const noms::Triador triar = [&](bool primer, const QStringList &c) {
            ++preguntes;
            return primer ? c.last() : c.first();
        };
        const QStringList r = noms::llegirRecepta(g);
        // With a row id given, the name comes from that row, so the placeholder "x" must not
        // appear in the result. The recipe makes it "de la vall" + "roca" + "," + blank + "Laia".
        QCOMPARE(noms::nomRegistre(g, 0, id, QStringLiteral("x"), r, triar), QStringLiteral("de la vall roca, Laia"));
        QCOMPARE(preguntes, 1);
        QCOMPARE(g.scalar(QStringLiteral("select BuscarCognom from Gimnasta where rowid = ?"), {id}).toString(),
                 QStringLiteral("de la vall"));
        // Id 0 means the row is not known, so it is looked up by the list name. It finds the same
        // gymnast, whose BuscarCognom now holds "de la vall", and the count checked next stays at
        // 1.
        QCOMPARE(noms::nomRegistre(g, 0, 0, QStringLiteral("Laia de la Vall Roca"), r, triar),
                 QStringLiteral("de la vall roca, Laia"));
        QCOMPARE(preguntes, 1);
        QCOMPARE(noms::nomRegistre(g, 0, 0, QStringLiteral("Ningú"), r, triar), QStringLiteral("Ningú"));
        // Her surnames changed on another computer while the question was asked: the choice, made on
        // the old ones, is not stored.
        g.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Nom, Cognom1) values (7002, 'Pia de la Font Gran', "
                                 "'pia', 'de la font gran')"));
        const qint64 id2 = g.scalar(QStringLiteral("select rowid from Gimnasta where licencia = 7002")).toLongLong();
        // The chooser itself plays the other computer: it runs between the reading of the surnames
        // and the storing of the choice, which is just the gap to be tested. It writes through a
        // second connection, so the registry must not be locked while a question is open.
        const noms::Triador triarMentre = [&](bool primer, const QStringList &c) {
            store::Database altre = store::Database::open(generalPath());
            altre.execute(QStringLiteral("update Gimnasta set Cognom1 = 'de la riba' where licencia = 7002"));
            return primer ? c.last() : c.first();
        };
        noms::nomRegistre(g, 0, id2, QStringLiteral("x"), r, triarMentre);
        // The other computer's surname stays and BuscarCognom is still null. A choice such as "de
        // la font" does not fit "de la riba", so storing it would leave the row with a split that
        // matches nothing.
        QCOMPARE(g.rows(QStringLiteral("select Cognom1, BuscarCognom from Gimnasta where rowid = ?"), {id2}),
                 (QList<QVariantList>{{QStringLiteral("de la riba"), QVariant()}}));
        // Her record taken out on another computer during the question, and another entered with
        // the same surnames (the last record, whose id a table without its key would give again):
        // the newcomer has a key of her own, and the choice is written on nobody.
        bool nova = false;
        // The row now reads "de la riba", three words, so there is again more than one way to
        // split it and the chooser is called.
        const noms::Triador triarMentreNova = [&](bool primer, const QStringList &c) {
            nova = true;
            store::Database altre = store::Database::open(generalPath());
            altre.execute(QStringLiteral("delete from Gimnasta where licencia = 7002"));
            altre.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Nom, Cognom1) values (7003, 'Pia de la Riba', "
                                         "'pia', 'de la riba')"));
            return primer ? c.last() : c.first();
        };
        noms::nomRegistre(g, 0, id2, QStringLiteral("x"), r, triarMentreNova);
        // Without this the test could pass with no question asked, and so with nothing replaced
        // behind the entry's back.
        QVERIFY(nova);
        QCOMPARE(g.rows(QStringLiteral("select BuscarCognom, BuscarCognom2 from Gimnasta where licencia = 7003")),
                 (QList<QVariantList>{{QVariant(), QVariant()}}));
        g.execute(QStringLiteral("delete from FormatCognoms"));
        // The registry is shared, so the gymnasts and the recipe added here are taken out; a
        // recipe left behind would affect later tests that read it.
        g.execute(QStringLiteral("delete from Gimnasta where licencia in (7001, 7002, 7003)"));
    }

    // The checks made before anything is written.
    void refusals_data()
    {
        QTest::addColumn<bool>("conjunt");
        QTest::addColumn<bool>("perCategoria");
        QTest::addColumn<bool>("algunAparell");
        QTest::addColumn<QString>("club");
        QTest::addColumn<bool>("clubHabilitat");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<int>("codi");
        // Each row breaks one condition, and the code is the number that ins::refus returns for
        // it; 0 means the entry may go on. Here the apparatus neither come from the category nor
        // are ticked by hand, which gives 278 although a club is present.
        QTest::newRow("no apparatus") << false << false << false << "C" << true << "" << 278;
        QTest::newRow("no team") << false << true << false << "" << true << "" << 117;
        // The same empty club as in the row above, but with the club box disabled, as it is for
        // gymnasts of different clubs. There is nothing to choose, so its absence is no reason to
        // refuse.
        QTest::newRow("several clubs ask no team") << false << true << false << "" << false << "" << 0;
        QTest::newRow("group without name") << true << false << true << "" << true << "X" << 980;
        QTest::newRow("group without category") << true << true << false << "C" << true << "" << 115;
        QTest::newRow("group complete") << true << true << false << "C" << true << "X" << 0;
    }

    // Fills an Opcions from the row and asks for the refusal code alone; no database is opened.
    // The same options are then checked again for judges.
    void refusals()
    {
        QFETCH(bool, conjunt);
        QFETCH(bool, perCategoria);
        QFETCH(bool, algunAparell);
        QFETCH(QString, club);
        QFETCH(bool, clubHabilitat);
        QFETCH(QString, categoria);
        QFETCH(int, codi);
        ins::Opcions o;
        o.conjunt = conjunt;
        o.aparellsCategoria = perCategoria;
        // A single apparatus is enough to satisfy the check, so just one position is set and the
        // others keep their defaults.
        o.aparells[2] = algunAparell;
        o.club = club;
        o.clubHabilitat = clubHabilitat;
        o.categoriaConjunt = categoria;
        QCOMPARE(ins::refus(o), codi);
        // Judges have no apparatus, team or group, so the options that stop a gymnast must give 0
        // for them in every row.
        o.tipus = ins::Jutges;
        QCOMPARE(ins::refus(o), 0);
    }

    // An inscription over an index that lost an entry after the open: the order index missing the
    // last exercise's entry, the licence index missing a participant's. The newcomer's exercises
    // take places of their own after every exercise, and a participant already in the competition
    // is not entered again; or the inscription fails with the damage and writes nothing.
    void inscriptionOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("de");
        // Anna's exercises have orders 1 and 2, and the lost entry is the one for 2. A last order
        // read through this index would be 1, and the newcomer would be given 2, a place already
        // taken.
        QTest::newRow("order index, the last exercise's entry lost") << "Rot_OrdrePas" << "Num = 10 and Aparell = 3";
        // Her row stays in gim, but a search by code through this index no longer finds her;
        // trusting it would enter her a second time.
        QTest::newRow("licence index, her entry lost") << "gim_Licencia" << "Licencia = 1";
    }
    // Enters Anna, damages one index, then enters Anna and Berta. Two outcomes are accepted: a
    // refusal that leaves both tables as they were, or an entry that is right despite the damage.
    void inscriptionOverADamagedIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, de);
        competicioBuida();
        ins::Opcions o;
        o.aparellsCategoria = false;
        // The list is counted from 0 and the apparatus from 1: positions 0 and 2 stand for
        // apparatus 1 and 3 in the Rot rows.
        o.aparells = {true, false, true, false, false, false};
        o.club = QStringLiteral("Club Nord B");
        QCOMPARE(inscriure({gimnasta(1, QStringLiteral("Anna"))}, o, 1).inscrits, 1);
        testsupport::treureEntradesIndex(path, index, de);
        // Taken after the damage and before the second entry, so a failed entry can be compared
        // with it row by row.
        const QList<QVariantList> abans = files(path, QStringLiteral("select * from Rot order by rowid"));
        const QList<QVariantList> gimAbans = files(path, QStringLiteral("select * from gim order by Dorsal"));
        int error = 0;
        try {
            inscriure({gimnasta(1, QStringLiteral("Anna")), gimnasta(2, QStringLiteral("Berta"))}, o, 1);
        } catch (const store::StoreError &e) {
            error = e.number();
        }
        if (error != 0) {
            // 3049 is the one error number accepted. Any other failure, even one that wrote
            // nothing, fails the test.
            QCOMPARE(error, 3049);
            QCOMPARE(files(path, QStringLiteral("select * from Rot order by rowid")), abans);
            QCOMPARE(files(path, QStringLiteral("select * from gim order by Dorsal")), gimAbans);
            return;
        }
        // The words "not indexed" make the query read the table itself. Counting through the
        // damaged index could hide the very duplicate the test is looking for.
        QCOMPARE(files(path, QStringLiteral("select Licencia, count(*) from gim not indexed group by Licencia order by Licencia")),
                 (QList<QVariantList>{{1, 1}, {2, 1}}));
        // Anna keeps orders 1 and 2, and Berta, with bib 11, continues at 3 and 4. Her orders
        // would clash with Anna's if the last exercise had been missed.
        QCOMPARE(files(path, QStringLiteral("select Num, Aparell, OrdrePas from Rot not indexed order by OrdrePas, Num")),
                 (QList<QVariantList>{{10, 1, 1}, {10, 3, 2}, {11, 1, 3}, {11, 3, 4}}));
    }

    // Three gymnasts on rope and ball into an empty competition: bibs 10-12, exercises numbered
    // per gymnast; the renumbering of the registry's closing puts everybody's first apparatus first.
    void gymnastsWithTheirExercises()
    {
        competicioBuida();
        ins::Opcions o;
        o.aparellsCategoria = false;
        o.aparells = {true, false, true, false, false, false};
        o.club = QStringLiteral("Club Nord B");
        o.noEquip = true;
        QList<ins::Persona> s{gimnasta(1, QStringLiteral("Anna")), gimnasta(2, QStringLiteral("Berta")),
                              gimnasta(0, QStringLiteral("Carla"))};
        s[0].dataneix = QStringLiteral("2012-04-05");
        const ins::Resultat r = inscriure(s, o, 2);
        QCOMPARE(r.inscrits, 3);
        QVERIFY(r.exercicisCreats);
        QCOMPARE(r.tipusParticipants, 0);
        // Club takes the team chosen in the options, Club Nord B, while Institucio keeps the club
        // each person came with. True is stored as -1, and Carla's code 0 becomes null.
        QCOMPARE(files(path, QStringLiteral("select Dorsal, Cognoms, Licencia, Club, Institucio, Fed, NoEquip, Conjunt from gim "
                                            "order by Dorsal")),
                 (QList<QVariantList>{{10, "Anna", 1, "Club Nord B", "Club Nord", "FN", -1, 0},
                                      {11, "Berta", 2, "Club Nord B", "Club Nord", "FN", -1, 0},
                                      {12, "Carla", QVariant(), "Club Nord B", "Club Nord", "FN", -1, 0}}));
        // Compared by its beginning, since the stored value may carry a time after the day.
        QVERIFY(files(path, QStringLiteral("select Dataneix from gim where Dorsal = 10")).first().first().toString().startsWith(
            QStringLiteral("2012-04-05")));
        // Rotacio counts within one gymnast, so apparatus 3 has rotation 2 because it is her
        // second. OrdrePas runs on across gymnasts, from 1 to 6.
        QCOMPARE(files(path, QStringLiteral("select Num, Aparell, Rotacio, OrdrePas, Subdivisio, Conjunt, Nom from Rot "
                                            "order by OrdrePas")),
                 (QList<QVariantList>{{10, 1, 1, 1, 0, 0, "Anna"},
                                      {10, 3, 2, 2, 0, 0, "Anna"},
                                      {11, 1, 1, 3, 0, 0, "Berta"},
                                      {11, 3, 2, 4, 0, 0, "Berta"},
                                      {12, 1, 1, 5, 0, 0, "Carla"},
                                      {12, 3, 2, 6, 0, 0, "Carla"}}));
        {
            // The inner block closes this connection before the order is read again.
            store::Database db = store::Database::open(path);
            registry::renumerarOrdrePas(db);
        }
        // The renumbering sorts by rotation before bib: 10/1, 10/3, 11/1, 11/3 turns into 10/1,
        // 11/1, and so on, with the second apparatus after all the first ones.
        QCOMPARE(files(path, QStringLiteral("select Num, Aparell from Rot order by OrdrePas")),
                 (QList<QVariantList>{{10, 1}, {11, 1}, {12, 1}, {10, 3}, {11, 3}, {12, 3}}));

        // Without the order of passage only the gim rows are written.
        o.ordrePas = false;
        const ins::Resultat r2 = inscriure({gimnasta(3, QStringLiteral("Dora"))}, o, 1);
        QCOMPARE(r2.inscrits, 1);
        QVERIFY(!r2.exercicisCreats);
        // With no exercises created, the type passed in, 1, is returned as it was. The entry above
        // created some, and turned the 2 passed in into 0.
        QCOMPARE(r2.tipusParticipants, 1);
        QCOMPARE(files(path, QStringLiteral("select count(*) from Rot where Num = 13")).first().first().toInt(), 0);
    }

    // Another computer enters the same gymnast (by her code; by her name without one) or the same
    // group, as this program would (when she is not in yet), before any statement of the entry; where
    // the entry holds the file, right after it. Whatever the point, she is in the competition once.
    void enteredOnceWhileAnotherComputerEntersHer_data()
    {
        QTest::addColumn<int>("cas");
        QTest::newRow("gymnast by her code") << 0;
        QTest::newRow("gymnast by her name") << 1;
        QTest::newRow("group") << 2;
    }
    // Runs the same entry again and again, each time with the rival write at another point, and
    // checks that one matching gim row remains. The three cases differ in how a person or group is
    // recognised as present.
    void enteredOnceWhileAnotherComputerEntersHer()
    {
        QFETCH(int, cas);
        ins::Opcions o;
        o.aparellsCategoria = false;
        o.aparells = {true, false, true, false, false, false};
        QList<ins::Persona> s{gimnasta(cas == 0 ? 1 : 0, QStringLiteral("Anna"))};
        // The condition finds her the way the entry should: by code when she has one, by name
        // otherwise. It serves both the rival's check and the final count.
        QString on = cas == 0 ? QStringLiteral("Licencia = 1") : QStringLiteral("Cognoms = 'Anna'");
        if (cas == 2) {
            o.conjunt = true;
            o.club = QStringLiteral("Grup A");
            o.categoriaConjunt = QStringLiteral("Aleví");
            s << gimnasta(2, QStringLiteral("Berta"));
            on = QStringLiteral("Cognoms = 'Grup A'");
        }
        // The rival looks and writes within one transaction, and inserts nothing when she is
        // already there. It therefore never adds a second row itself, and a count of two would
        // come from the entry under test. Bib 90 keeps clear of the low numbers given to
        // newcomers.
        const auto entrar = [&](store::Database &altre) {
            store::Transaction tx(altre);
            if (altre.scalar(QStringLiteral("select count(*) from gim where ") + on).toInt() == 0)
                altre.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia, Conjunt) values (90, ?, ?, ?)"),
                              {cas == 2 ? QStringLiteral("Grup A") : QStringLiteral("Anna"), cas == 0 ? QVariant(1) : QVariant(), cas == 2});
            tx.commit();
        };
        const int entremig = testsupport::aCadaPunt(entrar, [&](testsupport::Punt &punt, int punts) {
            // Each round starts from an empty competition; a row left by the previous one would
            // count as already present.
            competicioBuida();
            store::Database db = store::Database::open(path);
            store::Database g = store::Database::open(generalPath());
            store::Database altre = store::Database::open(path);
            // Hands over the connection under test and the rival's before the entry starts. The
            // call to despres after the entry completes the round, so that a write which could not
            // get in during the entry still happens before the count.
            punt.abans(db, altre);
            ins::inscriure(db, g, s, o, [](const ins::Persona &p) { return p.nom; }, 0);
            punt.despres();
            // The count is not checked in a round that merely counts the points. In the others the
            // message names the point, so a failure can be placed.
            if (!punt.comptant())
                QVERIFY2(db.scalar(QStringLiteral("select count(*) from gim where ") + on).toInt() == 1, qPrintable(punt.on(punts)));
        });
        // A result of 0 would mean that the rival never got in between, and the rounds would have
        // proved nothing about it.
        QVERIFY(entremig > 0);
    }

    // A row of the order of passage whose participant is gone keeps its bib taken: the newcomers
    // are numbered above it and none takes over its exercise.
    void newcomersPassOverAnOrphanRow()
    {
        competicioBuida();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (10, 'Anna')"));
            // Bib 11 exists in Rot but not in gim, and it already has a total. A bib worked out
            // from gim alone would be 11, and the newcomer would inherit that exercise and its
            // mark.
            db.execute(QStringLiteral("insert into Rot (Num, Nom, Aparell, Rotacio, OrdrePas, Subdivisio, Total) "
                                      "values (10, 'Anna', 1, 1, 1, 0, null), (11, 'Absent', 1, 1, 2, 0, '9.000')"));
        }
        ins::Opcions o;
        o.aparellsCategoria = false;
        o.aparells = {true, false, false, false, false, false};
        QCOMPARE(inscriure({gimnasta(3, QStringLiteral("Dora"))}, o).inscrits, 1);
        // The highest number in use across both tables is 11, so Dora gets 12.
        QCOMPARE(files(path, QStringLiteral("select Dorsal from gim where Cognoms = 'Dora'")).value(0).value(0).toInt(), 12);
        QCOMPARE(files(path, QStringLiteral("select count(*) from Rot where Num = 11")).value(0).value(0).toInt(), 1);
        QCOMPARE(files(path, QStringLiteral("select count(*) from Rot where Num = 12")).value(0).value(0).toInt(), 1);
    }

    // Apparatus from the registry category: its individual apparatus whatever the buttons say, and
    // the category's apparatus row; a category the registry lacks gets no exercises, no row and a
    // line in the summary; the second
    // category, when empty, leaves the gymnast without one.
    void apparatusOfTheCategory()
    {
        competicioBuida();
        ins::Opcions o;
        o.club = QStringLiteral("Club Nord");
        // Just the second button is ticked, yet the exercises expected below are on apparatus 1
        // and 5: with the apparatus taken from the category, the buttons have no say.
        o.aparells = {false, true, false, false, false, false};
        // Written in lower case on purpose: it must match the registry's "Aleví", while the rows
        // written keep the person's own spelling.
        ins::Persona a = gimnasta(1, QStringLiteral("Anna"), QStringLiteral("aleví"));
        ins::Persona b = gimnasta(2, QStringLiteral("Berta"), QStringLiteral("Júnior"));
        const ins::Resultat r = inscriure({a, b}, o);
        QCOMPARE(r.inscrits, 2);
        QCOMPARE(files(path, QStringLiteral("select Num, Aparell, Categoria from Rot order by OrdrePas")),
                 (QList<QVariantList>{{10, 1, "aleví"}, {10, 5, "aleví"}}));
        // Berta counts among the two inscribed and has her bib; what she lacks is exercises. Her
        // category is reported by name so that the summary can say so.
        QCOMPARE(r.categoriesSenseRegistre, QStringList{QStringLiteral("Júnior")});
        // The category's apparatus row is copied from the registry, as for a group, so that the
        // rankings know which apparatus the category performs.
        QCOMPARE(files(path, QStringLiteral("select Categoria, DesCorI, DesAroI from AparellsConjunts")),
                 (QList<QVariantList>{{"aleví", "1", QVariant()}}));
        const ins::Missatge m = ins::resum(r, o, 1);
        QCOMPARE(m.text, QStringLiteral("S'han inscrit 2 gimnastes.\t\nCategoria Júnior: no és al registre general; no s'han "
                                        "creat els seus exercicis."));

        // No second category is set on Carla, so her row gets null and does not fall back on
        // "Aleví", her first.
        o.segonaCategoria = true;
        inscriure({gimnasta(3, QStringLiteral("Carla"), QStringLiteral("Aleví"))}, o);
        QCOMPARE(files(path, QStringLiteral("select Categoria from gim where Dorsal = 12")).first().first(), QVariant());
    }

    // A person already present (same code, or same name without code) is skipped and counted; the
    // summary has its two lines under «Control Inscriure Competició».
    void duplicatesAndTheSummary()
    {
        competicioBuida();
        ins::Opcions o;
        o.club = QStringLiteral("Club Nord");
        inscriure({gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví"))}, o);
        // "Anna Bis" carries code 1, already in use by Anna, and is taken for the same person in
        // spite of the different name. She stands in the middle of the list to show that a skipped
        // person uses up no bib: Eva gets 11 and Fina 12.
        const ins::Resultat r = inscriure({gimnasta(5, QStringLiteral("Eva"), QStringLiteral("Aleví")),
                                           gimnasta(1, QStringLiteral("Anna Bis"), QStringLiteral("Aleví")),
                                           gimnasta(6, QStringLiteral("Fina"), QStringLiteral("Aleví"))},
                                          o);
        QCOMPARE(r.inscrits, 2);
        QCOMPARE(r.presents, 1);
        const ins::Missatge m = ins::resum(r, o, 1);
        QCOMPARE(m.titol, QStringLiteral("Control Inscriure Competició"));
        QCOMPARE(m.text, QStringLiteral("S'han inscrit 2 gimnastes.\t\nNo s'han inscrit 1 gimnasta perquè ja estàn presents en "
                                        "aquesta competició; o hi ha números de codi duplicats."));
        // The exercises go on after the existing ones.
        QCOMPARE(files(path, QStringLiteral("select Num, OrdrePas from Rot order by OrdrePas")),
                 (QList<QVariantList>{{10, 1}, {10, 2}, {11, 3}, {11, 4}, {12, 5}, {12, 6}}));
    }

    // A person the file refuses is not written at all (no exercise without its participant), the
    // others are, and the summary names the refused one.
    void refusedPersonIsReported()
    {
        competicioBuida();
        {
            store::Database db = store::Database::open(path);
            // The refusal comes from the insert into Rot. In SQLite an abort undoes the failing
            // statement and leaves earlier ones of the transaction in place, so the entry has to
            // take back whatever it had already written for Berta, her gim row included.
            db.execute(QStringLiteral("create trigger refusa before insert on Rot when new.Nom = 'Berta' begin "
                                      "select raise(abort, 'refused by the file'); end"));
        }
        ins::Opcions o;
        o.club = QStringLiteral("Club Nord");
        const ins::Resultat r = inscriure({gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví")),
                                           gimnasta(2, QStringLiteral("Berta"), QStringLiteral("Aleví")),
                                           gimnasta(3, QStringLiteral("Carla"), QStringLiteral("Aleví"))},
                                          o);
        QCOMPARE(r.inscrits, 2);
        QCOMPARE(r.fallades.size(), 1);
        // A failure is kept as the name, a colon and the reason. The reason itself is not
        // compared, since its wording comes from the database.
        QVERIFY(r.fallades.first().startsWith(QStringLiteral("Berta: ")));
        QCOMPARE(files(path, QStringLiteral("select Cognoms from gim order by Dorsal")),
                 (QList<QVariantList>{{"Anna"}, {"Carla"}}));
        QCOMPARE(files(path, QStringLiteral("select distinct Nom from Rot order by OrdrePas")),
                 (QList<QVariantList>{{"Anna"}, {"Carla"}}));
        const ins::Missatge m = ins::resum(r, o, 1);
        QVERIFY2(m.text.contains(QStringLiteral("\nNo s'han inscrit Berta: ")), qPrintable(m.text));
    }

    // One group: next bib after the last one, its exercises on the category's group apparatus,
    // the members with the apparatus flags, the category's apparatus row copied from the registry;
    // the same group again writes nothing.
    void groupAndItsMembers()
    {
        competicioBuida();
        {
            store::Database db = store::Database::open(path);
            // Bib 57 is the highest in use, so the group must get 58 and not the 10 an empty
            // competition would give.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (57, 'Zoe')"));
        }
        ins::Opcions o;
        o.conjunt = true;
        o.club = QStringLiteral("Club Nord");
        o.categoriaConjunt = QStringLiteral("Aleví");
        // The members differ in club and one has no code, so the rows below show what comes from
        // the options and what from the people.
        QList<ins::Persona> s{gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví")),
                              gimnasta(0, QStringLiteral("Berta"), QStringLiteral("Aleví"), QStringLiteral("Club Sud"))};
        const ins::Resultat r = inscriure(s, o, 1);
        QVERIFY(r.conjuntInscrit);
        QCOMPARE(r.tipusParticipants, 0);
        // For a group, the name and the club are both the one in the options; Institucio holds
        // Club Sud, the club of the second member. The group has one gim row with Conjunt at -1,
        // and its members get none.
        QCOMPARE(files(path, QStringLiteral("select Dorsal, Cognoms, Categoria, Club, Institucio, Conjunt from gim where Dorsal = 58")),
                 (QList<QVariantList>{{58, "Club Nord", "Aleví", "Club Nord", "Club Sud", -1}}));
        QCOMPARE(files(path, QStringLiteral("select Num, Aparell, Rotacio, OrdrePas, Conjunt from Rot order by OrdrePas")),
                 (QList<QVariantList>{{58, 3, 1, 1, -1}, {58, 4, 2, 2, -1}}));
        // The members' rows are tied to the group by its name here, and hold the code as text,
        // "1", where gim holds a number. The flags follow the category's group apparatus: pilota
        // and maces columns set, ApaCor not.
        QCOMPARE(files(path, QStringLiteral("select Conjunt, Nom, Licencia, ApaCor, ApaPil, ApaMas from Conjunts order by rowid")),
                 (QList<QVariantList>{{"Club Nord", "Anna", "1", 0, -1, -1}, {"Club Nord", "Berta", QVariant(), 0, -1, -1}}));
        QCOMPARE(files(path, QStringLiteral("select Categoria, DesPil, DesMas, DesCorI, TotPil, TotMas from AparellsConjunts")),
                 (QList<QVariantList>{{"Aleví", "0", "3", "1", 10.0, 5.0}}));
        QCOMPARE(ins::resum(r, o, 1).text, QStringLiteral("S'han inscrit Conjunt Club Nord."));

        const ins::Resultat again = inscriure(s, o, 0);
        QVERIFY(again.conjuntPresent);
        QVERIFY(!again.conjuntInscrit);
        // Two rows, Zoe and the group: the second attempt added neither a group nor a bib.
        QCOMPARE(files(path, QStringLiteral("select count(*) from gim")).first().first().toInt(), 2);
        QCOMPARE(ins::resum(again, o, 1).text,
                 QStringLiteral("No s'han inscrit conjunt Club Nord perquè ja estàn presents en aquesta competició; o hi ha "
                                "números de codi duplicats."));
    }

    // A group of the name withdrawn with its members (rows with its key): a group inscribed under
    // the same name has members of its own, with its key, and leaves the other's rows as they were,
    // also a member both share.
    void groupOfANameWithdrawnKeepsItsMembers()
    {
        competicioBuida();
        const QString nom = QStringLiteral("Club Nord");
        qint64 a = 0;
        {
            store::Database db = store::Database::open(path);
            // The free3 label is there just to find this row again and read the key the database
            // gave it, as its name will soon be shared.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Conjunt, free3) values (30, ?, true, 'grup-a')"), {nom});
            a = db.scalar(QStringLiteral("select IdGim from gim where free3 = 'grup-a'")).toLongLong();
            QVERIFY(a != 0);
            db.execute(QStringLiteral("insert into Baixes (Dorsal, Cognoms, Conjunt, IdGim) values (30, ?, true, ?)"), {nom, a});
            db.execute(QStringLiteral("delete from gim where free3 = 'grup-a'"));
            // Anna's flag ApaCor is set here, whereas the new group's flags come out as 0, -1, -1.
            // If the entry reused or overwrote this row, the comparison at the end would show it.
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Licencia, ApaCor, IdGim) values (?, 'Anna', '1', true, ?)"),
                       {nom, a});
        }
        // Selects members by the group's key and not by its name, which is the same for both
        // groups. The same query serves before and after, with the key put in place of %1.
        const QString seus = QStringLiteral("select Conjunt, Nom, Licencia, ApaCor, ApaPil, ApaMas from Conjunts where IdGim = %1 order by rowid");
        const QList<QVariantList> abans = files(path, seus.arg(a));
        ins::Opcions o;
        o.conjunt = true;
        o.club = nom;
        o.categoriaConjunt = QStringLiteral("Aleví");
        const ins::Resultat r = inscriure({gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví")),
                                           gimnasta(0, QStringLiteral("Berta"), QStringLiteral("Aleví"))},
                                          o, 1);
        // The name still stands in Baixes and in Conjunts, but no longer in gim, so the group must
        // not be reported as already present.
        QVERIFY(r.conjuntInscrit);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set free3 = 'grup-b' where Cognoms = ? and Conjunt <> 0"), {nom});
        const qint64 b = db.scalar(QStringLiteral("select IdGim from gim where free3 = 'grup-b'")).toLongLong();
        // If the new group were given the old key again, the two sets of members could not be told
        // apart.
        QVERIFY(b != 0 && b != a);
        QCOMPARE(files(path, seus.arg(a)), abans);
        QCOMPARE(files(path, seus.arg(b)),
                 (QList<QVariantList>{{nom, "Anna", "1", 0, -1, -1}, {nom, "Berta", QVariant(), 0, -1, -1}}));
        // Three rows in Conjunts carry this name, two of them with the new key. Reading by key
        // must return those two and leave out the withdrawn group's Anna.
        QCOMPARE(participants::llegirMembres(db, b, nom).size(), 2);
    }

    // Judges and coaches: no bib, no exercise; present by name; a coach's federation name comes
    // from the registry by its abbreviation, empty when unknown.
    void judgesAndCoaches()
    {
        competicioBuida();
        ins::Opcions o;
        o.tipus = ins::Jutges;
        ins::Persona j;
        j.nom = QStringLiteral("Jutgessa U");
        // The surrounding blanks are deliberate: the row is expected to hold the federation
        // without them, and in the Club column.
        j.federacio = QStringLiteral(" Federació Nord ");
        j.fed = QStringLiteral("FN");
        ins::Resultat r = inscriure({j}, o);
        QCOMPARE(r.inscrits, 1);
        r = inscriure({j}, o);
        QCOMPARE(r.presents, 1);
        // Takes the summary from its second line on, so that just the sentence about those already
        // present is compared.
        QCOMPARE(ins::resum(r, o, 1).text.section(QLatin1Char('\n'), 1),
                 QStringLiteral("No s'han inscrit 1 jutgessa perquè ja estàn presents en aquesta competició; o hi ha números "
                                "de codi duplicats."));
        QCOMPARE(files(path, QStringLiteral("select Nom, Club, Fed, NumAparell from Jutges")),
                 (QList<QVariantList>{{"Jutgessa U", "Federació Nord", "FN", QVariant()}}));

        o.tipus = ins::Entrenadors;
        ins::Persona e1 = gimnasta(44, QStringLiteral("Entrenadora A"));
        ins::Persona e2 = gimnasta(0, QStringLiteral("Entrenador B"));
        // No federation in the registry has this abbreviation. The coach is still entered with Fed
        // as given, and Federacio stays null.
        e2.fed = QStringLiteral("ZZ");
        r = inscriure({e1, e2}, o);
        QCOMPARE(r.inscrits, 2);
        QCOMPARE(ins::resum(r, o, 3).text, QStringLiteral("Registered 2 trainers.\t\n"));
        // One is named in the singular, in every kind of list.
        ins::Resultat un;
        // A result filled in by hand: the summary depends on the counts, the options and the
        // language, so no database is needed to check its wording.
        un.inscrits = 1;
        QCOMPARE(ins::resum(un, o, 3).text, QStringLiteral("Registered 1 trainer.\t\n"));
        o.tipus = ins::Jutges;
        QCOMPARE(ins::resum(un, o, 2).text, QStringLiteral("Se han inscrito 1 jueza.\t\n"));
        o.tipus = ins::Gimnastes;
        // Both counts are now 1, so each of the two sentences must use the singular for itself.
        un.presents = 1;
        QVERIFY(ins::resum(un, o, 2).text.startsWith(QStringLiteral("Se han inscrito 1 gimnasta.\t\nNo se han inscrito 1 gimnasta ")));
        QCOMPARE(files(path, QStringLiteral("select Entrenador, Equip, Fed, Federacio, Licencia from Entrenador order by rowid")),
                 (QList<QVariantList>{{"Entrenadora A", "Club Nord", "FN", "Federació Nord", 44},
                                      {"Entrenador B", "Club Nord", "ZZ", QVariant(), QVariant()}}));
        QCOMPARE(files(path, QStringLiteral("select count(*) from gim")).first().first().toInt(), 0);
    }
    // The summary's box, on screen, is wide enough for the window system to draw its caption ("Control
    // Register Competition") whole in every language, however short the summary.
    void summaryBoxShowsItsCaptionWhole_data()
    {
        QTest::addColumn<int>("idioma");
        for (int idioma : {1, 2, 3, 4})
            QTest::addRow("language %d", idioma) << idioma;
    }
    // Shows the real message box instead of the scripted one and measures it while it is open,
    // once for each language.
    void summaryBoxShowsItsCaptionWhole()
    {
        QFETCH(int, idioma);
        ins::Resultat r;
        r.inscrits = 1;
        ins::Opcions o;
        o.tipus = ins::Entrenadors;
        const ins::Missatge m = ins::resum(r, o, idioma);
        QVERIFY(m.titol.endsWith(common::Missatge(63, idioma)));
        QWidget pare;
        // Filled in by the timer callback below. They stay at 0 if no box was found, and the check
        // on ample then fails instead of passing on empty measures.
        int ample = 0, cal = 0, pantalla = 0;
        // Has to be queued before the box opens: messageBox does not return until the box is
        // closed, and the timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ample = box->width();
                cal = common::ampleTitol(box->windowTitle(), box);
                QFont f = box->font();
                // The needed width is at least that of the caption in bold plus 120 pixels,
                // whatever common::ampleTitol answers, so the test does not rest on that function
                // alone.
                f.setBold(true);
                // The caption in bold beside an icon and three buttons at the least.
                cal = qMax(cal, QFontMetrics(f).horizontalAdvance(box->windowTitle()) + 120);
                pantalla = box->screen()->availableGeometry().width();
                // Closes the box from within; without it the call below would wait for a user and
                // the test would hang.
                box->done(QMessageBox::Ok);
            }
        });
        common::WidgetDialogBackend().messageBox(&pare, QMessageBox::Information, m.titol, m.text, QMessageBox::Ok,
                                                 QMessageBox::NoButton);
        QVERIFY(ample > 0);
        QVERIFY2(ample >= cal, qPrintable(QStringLiteral("%1: %2 < %3").arg(m.titol).arg(ample).arg(cal)));
        // The other limit: widening the box for its caption must not make it larger than the
        // screen.
        QVERIFY(ample <= pantalla);
    }

    // ---- The windows -------------------------------------------------------------------------

    // First use: exercises and apparatus by category ticked and written, the buttons disabled;
    // gymnasts of two clubs: no team, no group; unticking the exercises is remembered.
    void windowOnFirstUse()
    {
        competicioBuida();
        // First use means no stored preferences, so the ticks found below are the window's own
        // defaults.
        env->clearSettings();
        st::Idioma = 1;
        st::TitolCompeticio = QStringLiteral("Trofeu");
        st::NomBaseDades = path;
        participants::ui::EntradaInscripcio e;
        // The ampersand marks a menu shortcut and has to be gone from the window title checked
        // below.
        e.captio = QStringLiteral("&Inscripció gimnastes competició");
        e.seleccio = {gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví")),
                      gimnasta(2, QStringLiteral("Berta"), QStringLiteral("Infantil"), QStringLiteral("Club Sud"))};
        {
            // The block destroys this window before the second one opens, so whatever the second
            // knows about the unticked box comes from the stored settings.
            IncriureGim w(e, {});
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("Inscripció gimnastes competició"));
            QCOMPARE(w.LbCompe->text(), QStringLiteral("Trofeu"));
            QVERIFY(w.ChPas->isChecked() && w.ChCate->isChecked());
            QVERIFY(w.OpCon[0]->isChecked() && w.OpCate[0]->isChecked());
            // The apparatus buttons are of use just when exercises are created and the category
            // does not decide them. Either box in the wrong state disables the toolbar, as the
            // steps below check.
            QVERIFY(!w.TbGim->isEnabled());
            QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("AltaOrdrePas")), QStringLiteral("True"));
            QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("CateApa")), QStringLiteral("True"));
            QCOMPARE(w.Label2->text(), QStringLiteral("Gimnastes de diferents Equips."));
            QVERIFY(!w.CbClub->isEnabled() && !w.OpCon[1]->isEnabled());
            QCOMPARE(w.LbContador->text(), QStringLiteral("Has seleccionat 2 gimnastes."));
            QCOMPARE(w.CbCate->count(), 2);
            clicar(w.ChPas);
            // Without exercises there is no apparatus to decide, so the choice by category is
            // disabled along with the buttons.
            QVERIFY(!w.ChCate->isEnabled() && !w.TbGim->isEnabled());
        }
        IncriureGim w(e, {});
        w.show();
        QVERIFY(!w.ChPas->isChecked());
        QVERIFY(!w.ChCate->isEnabled());
        clicar(w.ChPas);
        clicar(w.ChCate);
        QVERIFY(w.TbGim->isEnabled());
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("CateApa")), QStringLiteral("False"));
        st::TitolCompeticio.clear();
    }

    // The common club's teams: the club, the underscore line and the teams, the default one
    // chosen; the line puts the choice back on the club. Without an open competition the press
    // stays disabled. Judges see only the competition, the count and the buttons.
    void teamsAndJudgesWindow()
    {
        competicioBuida();
        st::Idioma = 1;
        st::TitolCompeticio.clear();
        {
            store::Database g = store::Database::open(generalPath());
            g.execute(QStringLiteral("insert into Club (licencia, Club) values (5001, 'Club Nord')"));
            // The teams belong to the club through its code, 5001, and -1 in Prefe marks Nord B as
            // the default. It is placed between the other two, so neither the first nor the last
            // team would pass for it.
            g.execute(QStringLiteral("insert into Equips (Id, Prefe, Equip) values (5001, 0, 'Nord A'), (5001, -1, 'Nord B'), "
                                     "(5001, 0, 'Nord C')"));
        }
        participants::ui::EntradaInscripcio e;
        e.seleccio = {gimnasta(1, QStringLiteral("Anna")), gimnasta(2, QStringLiteral("Berta"))};
        IncriureGim w(e, {});
        w.show();
        QCOMPARE(w.LbCompe->text(), QStringLiteral("NO HI HA CAP COMPETICIÓ SELECCIONADA."));
        QVERIFY(!w.BtInscriure->isEnabled());
        // The club, the line and three teams.
        QCOMPARE(w.CbClub->count(), 5);
        QCOMPARE(w.CbClub->itemText(1), QString(38, QLatin1Char('_')));
        QCOMPARE(w.CbClub->currentText(), QStringLiteral("Nord B"));
        QCOMPARE(w.VarCodi, 5001);
        w.CbClub->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for choices made by
        // the user. The signal is emitted by hand so that the window reacts to the line being
        // picked.
        emit w.CbClub->activated(1);
        QCOMPARE(w.CbClub->currentIndex(), 0);

        e.tipus = ins::Jutges;
        e.seleccio = {gimnasta(0, QStringLiteral("J1")), gimnasta(0, QStringLiteral("J2")), gimnasta(0, QStringLiteral("J3"))};
        IncriureGim j(e, {});
        j.show();
        QCOMPARE(j.LbContador->text(), QStringLiteral("Has seleccionat 3 jutgesses."));
        // isHidden tells whether a widget was itself hidden, apart from the state of its parents,
        // which makes it a stricter check than a false isVisible.
        for (QWidget *amagat : std::initializer_list<QWidget *>{j.CbClub, j.ChPas, j.ChCate, j.TbGim, j.OpCon[0], j.OpCate[0], j.ChEquip})
            QVERIFY(amagat->isHidden());
        store::Database g = store::Database::open(generalPath());
        g.execute(QStringLiteral("delete from Club where licencia = 5001"));
        g.execute(QStringLiteral("delete from Equips where Id = 5001"));
    }

    // A press without any apparatus is refused and writes nothing; a group is inscribed from the
    // window and the group choice is remembered.
    void pressFromTheWindow()
    {
        competicioBuida();
        env->clearSettings();
        st::Idioma = 1;
        st::TitolCompeticio = QStringLiteral("Trofeu");
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        participants::ui::EntradaInscripcio e;
        e.seleccio = {gimnasta(1, QStringLiteral("Anna"), QStringLiteral("Aleví")),
                      gimnasta(2, QStringLiteral("Berta"), QStringLiteral("Aleví"))};
        // This local list hides the counter of the same name in the class. It gathers the files
        // reported through the callback below.
        QStringList fitxers;
        participants::ui::ServeisInscripcio s;
        s.exercicisCreats = [&](const QString &f) { fitxers << f; };
        {
            IncriureGim w(e, s);
            w.show();
            // Unticks the apparatus by category while none is ticked by hand, which is the
            // combination the press must refuse.
            clicar(w.ChCate);
            QTest::mouseClick(w.BtInscriure, Qt::LeftButton);
            QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Aparells"));
            QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Seleccionar Aparells."));
            QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Warning);
            // After a refusal the window stays open, so the user can correct the choice; the next
            // clicks work on this same window.
            QVERIFY(w.isVisible());
            QCOMPARE(files(path, QStringLiteral("select count(*) from gim")).first().first().toInt(), 0);
            clicar(w.ChCate);
            clicar(w.OpCon[1]);
            // In group mode the category comes from a box of its own, and the choice between first
            // and second category is put away.
            QVERIFY(w.CbCate->isVisible() && !w.OpCate[0]->isVisible());
            QCOMPARE(w.Label2->text(), QStringLiteral("Conjunt: Club Nord"));
            QTest::mouseClick(w.BtInscriure, Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("S'han inscrit Conjunt Club Nord."));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Information);
        QCOMPARE(files(path, QStringLiteral("select Cognoms, Conjunt from gim")), (QList<QVariantList>{{"Club Nord", -1}}));
        // The callback is called once, with the path of the competition: the refused press before
        // it must not have reported anything.
        QCOMPARE(fitxers, QStringList{path});
        QCOMPARE(st::TipusParticipants, 0);
        IncriureGim w(e, s);
        // A new window opens with the group option chosen, read back from the settings the first
        // one stored.
        QVERIFY(w.OpCon[1]->isChecked());
        st::TitolCompeticio.clear();
    }

    // The recipe editor: tokens chosen in the empty last line are appended in order, a middle row
    // keeps its place when changed, keys change nothing, Delete removes the current row and Clear
    // asks first.
    void recipeEditor()
    {
        st::Idioma = 1;
        common::ScopedScriptedDialogs dialogs;
        store::Database g = store::Database::open(generalPath());
        g.execute(QStringLiteral("delete from FormatCognoms"));
        participants::ui::InscriureOpcions d;
        d.show();
        // Chooses a token as a user would in the box of the given row; as setting the index does
        // not emit activated, the signal is sent separately. The QVERIFY inside returns from the
        // lambda alone, not from the test.
        auto triar = [&](int fila, int index) {
            auto *cb = qobject_cast<QComboBox *>(d.SgFormat->cellWidget(fila, 0));
            QVERIFY(cb);
            cb->setCurrentIndex(index);
            emit cb->activated(index);
        };
        QCOMPARE(d.SgFormat->rowCount(), 1);
        // Codes start at 1 and the box at 0, hence codi - 1. The last row is looked up anew each
        // time, because each choice in it adds another empty row below.
        for (int codi : {5, 12, 11, 2})
            triar(d.SgFormat->rowCount() - 1, codi - 1);
        QCOMPARE(noms::llegirRecepta(g), recepta({5, 12, 11, 2}));
        QCOMPARE(d.SgFormat->rowCount(), 5);
        // Index 12 is code 13, so the comma in the second row gives way to the next token and the
        // rows around it stay put.
        triar(1, 12);
        QCOMPARE(noms::llegirRecepta(g), recepta({5, 13, 11, 2}));
        d.SgFormat->setFocus();
        QTest::keyClicks(d.SgFormat, QStringLiteral("ab"));
        // The key must not remove a token, even with the focus in the grid; removal goes through
        // the button tested next.
        QTest::keyClick(d.SgFormat, Qt::Key_Delete);
        QCOMPARE(noms::llegirRecepta(g), recepta({5, 13, 11, 2}));
        d.SgFormat->setCurrentCell(0, 0);
        QTest::mouseClick(d.BtBorrar, Qt::LeftButton);
        QCOMPARE(noms::llegirRecepta(g), recepta({13, 11, 2}));
        // The answer is prepared before the click, as the question is asked and settled during it.
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(d.BtNetejar, Qt::LeftButton);
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Segur que vols esborrar el Format ?"));
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control Esborrar"));
        // The default is No, so that pressing Enter by mistake does not lose the recipe.
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(noms::llegirRecepta(g).size(), 3);
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(d.BtNetejar, Qt::LeftButton);
        QVERIFY(noms::llegirRecepta(g).isEmpty());
        // An empty recipe still shows one blank row, since that is where the first token is
        // chosen.
        QCOMPARE(d.SgFormat->rowCount(), 1);
    }
};

// The moc include has to come after the class: Q_OBJECT is used in a source file here, so the
// generated code needs the definition above it.
TORVEL_TEST_CLASS(TstInscripcio)
#include "tst_inscripcio.moc"
