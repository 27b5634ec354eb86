// The import engine: the column mapping proposed for a source table, the display names built by
// the recipe, and the run over a source file: duplicates by code and by name, groups, the
// federation cut, the registry matching with its chooser and questions, free fields, the summary.
#include <QScopeGuard>
#include <QtTest>

#include <QDate>
#include <sqlite3.h>

#include "common/messages.h"
#include "common/paths.h"
#include "import_export/font.h"
#include "import_export/importacio.h"
#include "import_export/mapeig.h"
#include "import_export/nomimportat.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace import_export;

namespace {

// Scripted answers, every question recorded.
class InterlocutorProva : public Interlocutor {
public:
    QStringList preguntes;
    bool seguirCodis = false;
    bool inscriureDuplicat = false;
    bool alta = false;
    // The chooser: the option and candidate it leaves; the states it was shown with.
    int opcioTriada = -1;
    int candidatTriat = -1;
    QList<EstatTriador> mostrat;
    QList<QStringList> llistes;
    QStringList etiquetes;

    void codiDuplicat(const QString &text, const QString &) override { preguntes << QStringLiteral("codi:") + text; }
    bool seguirMostrantCodis(const QString &, const QString &) override
    {
        preguntes << QStringLiteral("seguir");
        return seguirCodis;
    }
    bool inscriureNomDuplicat(const QString &text, const QString &) override
    {
        preguntes << QStringLiteral("nom:") + text;
        return inscriureDuplicat;
    }
    bool donarDAlta(const QString &, const QString &) override
    {
        preguntes << QStringLiteral("alta");
        return alta;
    }
    void triar(EstatTriador &e, const QStringList &candidats, const QString &etiqueta) override
    {
        mostrat << e;
        llistes << candidats;
        etiquetes << etiqueta;
        if (candidatTriat >= 0) {
            e.candidat = candidatTriat;
            actualitzarCategoriesTriador(e, candidats.value(candidatTriat));
        }
        if (opcioTriada >= 0)
            e.opcio = opcioTriada;
    }
    std::optional<RetornFitxa> fitxa(const DadesFitxa &d) override
    {
        preguntes << QStringLiteral("fitxa:") + d.cognoms + u'|' + d.nom;
        return std::nullopt;
    }
    Categoria preguntarCategoria(const QString &, const QString &) override { return Categoria::Primera; }
    // Progress reports: the answer for each, by rows done (go on when not listed).
    std::function<bool(int fetes, int total)> avis;
    bool progres(int fetes, int total) override { return !avis || avis(fetes, total); }
    QString triarCognom(bool, const QStringList &candidats) override
    {
        preguntes << QStringLiteral("cognom:") + candidats.join(u'|');
        return candidats.value(0);
    }
};

// The registry card saves every gymnast it is shown (as the real card does, in the registry) with
// the code 880; name duplicates are inscribed only for the Nadal family.
class InterlocutorAmbFitxa : public InterlocutorProva {
public:
    store::Database *general = nullptr;
    bool inscriureNomDuplicat(const QString &text, const QString &titol) override
    {
        InterlocutorProva::inscriureNomDuplicat(text, titol);
        return text.contains(QStringLiteral("Nadal"));
    }
    std::optional<RetornFitxa> fitxa(const DadesFitxa &d) override
    {
        InterlocutorProva::fitxa(d);
        general->execute(QStringLiteral("insert into gimnasta (licencia, Gimnasta, Nom, Cognom1, Rit) values (880, ?, ?, ?, true)"),
                         {d.cognoms + QStringLiteral(", ") + d.nom, d.nom, d.cognoms});
        RetornFitxa r;
        r.nom = d.nom;
        r.cognoms = d.cognoms;
        r.codi = 880;
        return r;
    }
};

}  // namespace

class TstImportacio : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    static FilesFont taula(const QList<CampFont> &camps, const QList<QVariantList> &files)
    {
        FilesFont f;
        f.camps = camps;
        f.files = files;
        return f;
    }

    QString competicio()
    {
        const QString path = env->path(QStringLiteral("Imp%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 0;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

    static std::array<QString, NombreSlots> mapeigEntrades()
    {
        return {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Surnames"), QStringLiteral("Team"),
                QStringLiteral("Team"), QStringLiteral("Fed"), QStringLiteral("Cat"), QStringLiteral("Born"),
                QStringLiteral("(Cap)"), QStringLiteral("Grp")};
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from gimnasta where licencia in (500, 501, 502)"));
        general.execute(QStringLiteral("insert into gimnasta (licencia, Gimnasta, Nom, Cognom1, Club, Fed, Categoria, Categoria2, Dataneix, Rit) "
                                       "values (500, 'ROS, Anna', 'Anna', 'Ros', 'Club A', 'FCG', 'Infantil', null, '2012-04-09', true), "
                                       "(501, 'VILA, Laia', 'Laia', 'Vila', 'Club B', 'FCG', 'Cadet', null, '2011-01-01', true), "
                                       "(502, 'VILA, Laia', 'Laia', 'Vila', 'Club C', 'FEX', 'Junior', 'Senior', '2010-02-02', true)"));
    }

    void nomsPerRecepta_data()
    {
        QTest::addColumn<QStringList>("recepta");
        QTest::addColumn<bool>("activa");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cognoms");
        QTest::addColumn<bool>("cognomsMapejat");
        QTest::addColumn<QString>("esperat");
        QTest::newRow("empty recipe") << QStringList() << true << "Maria" << "Garcia Lopez" << true << "Garcia Lopez, Maria";
        QTest::newRow("no surnames column") << QStringList{" 2 - Nom"} << true << "Maria" << "x" << false << "Maria";
        QTest::newRow("another competition") << QStringList{" 4 - x"} << false << "GARCIA, Anna" << "" << false << "GARCIA, Anna";
        QTest::newRow("7 8 12 11 2") << QStringList{" 7 - a", " 8 - b", "12 - ,", "11 - c", " 2 - d"} << true << "anna maria"
                                     << "garcia lopez" << true << "GARCIA lopez, Anna Maria";
        QTest::newRow("2 5") << QStringList{" 2 - a", " 5 - b"} << true << "maria" << "Garcia Lopez" << true << "Maria Garcia";
        QTest::newRow("leading punctuation and blank") << QStringList{"12 - ,", "11 - x", " 4 - y"} << true << "ana" << "Puig" << true << "ANA";
        QTest::newRow("one-word surname, code 7") << QStringList{" 7 - a", "11 - b", "10 - c"} << true << "x" << "Garcia" << true << "GARCIA ";
    }
    void nomsPerRecepta()
    {
        QFETCH(QStringList, recepta);
        QFETCH(bool, activa);
        QFETCH(QString, nom);
        QFETCH(QString, cognoms);
        QFETCH(bool, cognomsMapejat);
        QFETCH(QString, esperat);
        QCOMPARE(nomImportat(recepta, activa, nom, cognoms, true, cognomsMapejat, {}), esperat);
    }

    // Three or more words: the chooser lists the beginnings for the first surname; the second is the
    // remainder.
    void cognomsLlargs()
    {
        QStringList vist;
        const QString r = nomImportat({" 5 - a", " 8 - b", "12 - ,", "11 - c", " 2 - d"}, true, "anna", "Garcia de la Fuente", true, true,
                                      [&vist](bool primer, const QStringList &c) {
                                          vist << QString::number(primer) + u':' + c.join(u'|');
                                          return c.value(0);
                                      });
        QCOMPARE(vist, QStringList{"1:Garcia|Garcia de|Garcia de la"});
        QCOMPARE(r, QStringLiteral("Garcia de la Fuente, Anna"));
    }

    void mapeigProposat()
    {
        const QString cap = QStringLiteral("(Cap)");
        const FilesFont t = taula({{"Id", TipusCamp::Enter}, {"Nom", TipusCamp::Text}, {"Club", TipusCamp::Text}}, {{1, "a", "b"}});
        std::array<QString, NombreSlots> desades;
        desades[SlotInstitucio] = cap;
        desades[SlotEquip] = QStringLiteral("club");
        const Mapeig m = mapejar(QStringLiteral("Entrades"), t, desades, cap);
        QCOMPARE(m.caixes[SlotCodi].text(), QStringLiteral("Id"));
        QCOMPARE(m.caixes[SlotNom].entrades, (QStringList{"Nom", "Club"}));
        QCOMPARE(m.caixes[SlotNom].text(), QStringLiteral("Nom"));
        QCOMPARE(m.caixes[SlotEquip].text(), QStringLiteral("Club"));
        QCOMPARE(m.caixes[SlotInstitucio].text(), cap);
        QVERIFY(m.caixes[SlotInstitucio].activa);
        QCOMPARE(m.caixes[SlotDataNeix].entrades, QStringList{cap});
        QVERIFY(!m.caixes[SlotDataNeix].activa && !m.caixes[SlotConjunt].activa);
        QVERIFY(m.opcions);

        const Mapeig g = mapejar(QStringLiteral("GIM"), t, desades, cap);
        QCOMPARE(g.caixes[SlotNom].text(), QStringLiteral("cognoms"));
        QCOMPARE(g.caixes[SlotCognoms].text(), QString());
        QVERIFY(!g.opcions && !g.caixes[SlotNom].activa);

        const Mapeig i = mapejar(QStringLiteral("Import"), t, desades, cap);
        QCOMPARE(i.caixes[SlotCognoms].entrades, (QStringList{cap, "Surnames"}));
        QVERIFY(i.caixes[SlotCognoms].activa && !i.caixes[SlotCodi].activa);

        const Mapeig n = mapejar(QStringLiteral("Nums"), taula({{"Id", TipusCamp::Enter}}, {{1}}), desades, cap);
        QVERIFY(n.caixes[SlotNom].entrades.isEmpty() && n.caixes[SlotCognoms].entrades.isEmpty());

        QCOMPARE(taulaProposada({"a", "gim", "c"}, QString()), 1);
        QCOMPARE(taulaProposada({"a", "gim", "c"}, "C"), 1);
        QCOMPARE(taulaProposada({"a", "b", "c"}, "c"), 2);
        QCOMPARE(taulaProposada({"c", "b", "gim"}, "c"), 2);
        QCOMPARE(taulaProposada({"a", "b"}, "x"), 0);
    }

    // A source of the program's own kind read back: only its own tables, by name, with their types.
    void fontSqlite()
    {
        const QString path = env->path(QStringLiteral("font.mdb"));
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table [Entrades] ([Code] INTEGER, [Name] TEXT, [Born] DATETIME, [Grp] BOOLEAN)"));
            db.execute(QStringLiteral("insert into [Entrades] values (1, 'Anna', '2012-04-09', 0)"));
        }
        FontImportacio::Error e;
        auto f = FontImportacio::obrir(path, &e);
        QVERIFY(f);
        QVERIFY(f->taules().contains(QStringLiteral("Entrades")));
        QVERIFY(!f->esCompeticio());
        const std::optional<FilesFont> t = f->llegir(QStringLiteral("entrades"));
        QVERIFY(t);
        QCOMPARE(t->camps.size(), 4);
        QCOMPARE(int(t->camps[0].tipus), int(TipusCamp::Enter));
        QCOMPARE(int(t->camps[2].tipus), int(TipusCamp::Data));
        QCOMPARE(int(t->camps[3].tipus), int(TipusCamp::Boolea));
        QCOMPARE(t->valor(0, QStringLiteral("NAME")).toString(), QStringLiteral("Anna"));
        // A name that cannot be written safely, and one the file does not hold, are refused.
        QVERIFY(!f->llegir(QStringLiteral("Entrades] ; drop table gim; --")));
        QVERIFY(!FontImportacio::obrir(env->path(QStringLiteral("cap.mdb")), &e));
        QCOMPARE(int(e), int(FontImportacio::Error::NoExisteix));
        auto c = FontImportacio::obrir(competicio(), &e);
        QVERIFY(c && c->esCompeticio());
    }

    // A code already in the competition is never inscribed again: a licence index that lost her
    // entry inscribed her a second time under the same code; the run now refuses the row, or stops
    // with the damage.
    void codiDuplicatOverADamagedIndex()
    {
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        comp.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia) values (10, 'ROS, Anna', 500)"));
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal = 10"));
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const QList<CampFont> camps = {{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text},
                                       {"Team", TipusCamp::Text},  {"Fed", TipusCamp::Text},  {"Cat", TipusCamp::Text},
                                       {"Born", TipusCamp::Data},  {"Grp", TipusCamp::Boolea}, {"free2", TipusCamp::Text}};
        const FilesFont font = taula(camps, {{500, "Anna", "Ros", "Club A", "FCG", "Infantil", QDate(2012, 4, 9), 0, QVariant()}});
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = mapeigEntrades();
        InterlocutorProva ui;
        const ResultatImportacio r = importar(comp, general, font, o, ui);
        QCOMPARE(r.inscrits, 0);
        QVERIFY2(r.refusats == 1 || r.error.contains(QStringLiteral("3049")), qPrintable(r.resum));
        QCOMPARE(comp.scalar(QStringLiteral("select count(*) from gim not indexed where Licencia = 500")).toInt(), 1);
    }

    // The run over one source: refusals, groups, the federation cut, the registry's code for an
    // identical gymnast, the question about unmatched gymnasts asked once, free fields, the summary.
    void execucio()
    {
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        comp.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia) values (10, 'PREVI, Ona', 77)"));
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const QList<CampFont> camps = {{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text},
                                       {"Team", TipusCamp::Text},  {"Fed", TipusCamp::Text},  {"Cat", TipusCamp::Text},
                                       {"Born", TipusCamp::Data},  {"Grp", TipusCamp::Boolea}, {"free2", TipusCamp::Text}};
        const QVariant nul;
        const FilesFont font = taula(camps, {
            {77, "Ona", "Altra", "Club A", "FCG", "Infantil", nul, 0, nul},               // code in the competition
            {77, "Pau", "Segon", "Club A", "FCG", "Infantil", nul, 0, nul},               // again: silent
            {nul, "", "Buit", nul, nul, nul, nul, 0, nul},                                // no name: skipped
            {900, "Estels", "Conjunt", "Club A", "Catalunya", "Infantil", nul, -1, nul},  // group with a code
            {500, "Anna", "Ros", "Club A", "FCG", "Infantil", QDate(2012, 4, 9), 0, "dieta"},  // registry, identical
            {nul, "Nova", "Sense Registre", "Club Z", "Cat", "Infantil", nul, 0, nul},   // unmatched
            {nul, "Nova2", "Tampoc", "Club Z", "Cat", "Infantil", nul, 0, nul},          // unmatched again
        });
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = mapeigEntrades();
        InterlocutorProva ui;
        const ResultatImportacio r = importar(comp, general, font, o, ui);
        QVERIFY(r.ambFiles);
        QCOMPARE(r.inscrits, 4);
        QCOMPARE(r.refusats, 2);
        QCOMPARE(ui.preguntes.filter(QStringLiteral("codi:")).size(), 1);
        QCOMPARE(ui.preguntes.count(QStringLiteral("seguir")), 1);
        QCOMPARE(ui.preguntes.count(QStringLiteral("alta")), 1);
        QVERIFY(ui.mostrat.isEmpty());
        QVERIFY(r.resum.contains(QStringLiteral("4")) && r.resum.contains(QStringLiteral("2")));

        const QList<QVariantList> files =
            comp.rows(QStringLiteral("select Dorsal, Cognoms, Licencia, Fed, Conjunt, free2, Club from gim order by Dorsal"));
        QCOMPARE(files.size(), 5);
        QCOMPARE(files[1].value(1).toString(), QStringLiteral("Conjunt, Estels"));
        QVERIFY(files[1].value(2).isNull());
        QCOMPARE(files[1].value(3).toString(), QStringLiteral("CATA"));
        QCOMPARE(files[1].value(0).toInt(), 11);
        QCOMPARE(files[2].value(2).toInt(), 500);
        QCOMPARE(files[2].value(5).toString(), QStringLiteral("dieta"));
        QCOMPARE(files[3].value(1).toString(), QStringLiteral("Sense Registre, Nova"));
        QCOMPARE(files[3].value(3).toString(), QStringLiteral("Cat"));
        QVERIFY(files[3].value(2).isNull());

        // Again: every row is now in the competition; names without a code are asked about.
        InterlocutorProva ui2;
        ui2.seguirCodis = true;
        const ResultatImportacio r2 = importar(comp, general, font, o, ui2);
        QCOMPARE(r2.inscrits, 0);
        QCOMPARE(ui2.preguntes.filter(QStringLiteral("codi:")).size(), 3);
        QCOMPARE(ui2.preguntes.filter(QStringLiteral("nom:")).size(), 3);
    }

    // Matching by name: two registry gymnasts are listed; the second one with option 5 gives her code,
    // club, federation, first category and birth date. The same code with another club opens the
    // chooser with options 0 and 1 disabled and option 2 selected.
    void coincidenciaAmbElRegistre()
    {
        store::Database comp = store::Database::open(competicio());
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const QList<CampFont> camps = {{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text},
                                       {"Team", TipusCamp::Text},  {"Fed", TipusCamp::Text},  {"Cat", TipusCamp::Text},
                                       {"Born", TipusCamp::Data},  {"Grp", TipusCamp::Boolea}};
        const QVariant nul;
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = mapeigEntrades();
        {
            InterlocutorProva ui;
            ui.opcioTriada = 5;
            ui.candidatTriat = 1;
            const FilesFont font = taula(camps, {{nul, "Laia", "Vila", "Club Q", "FQQ", "Cadet", nul, 0}});
            QCOMPARE(importar(comp, general, font, o, ui).inscrits, 1);
            QCOMPARE(ui.llistes.size(), 1);
            QCOMPARE(ui.llistes[0].size(), 2);
            QVERIFY(ui.llistes[0][1].startsWith(QStringLiteral("502 / LAIA / VILA / CLUB C")));
            QVERIFY(ui.etiquetes[0].startsWith(QStringLiteral(" / LAIA / VILA")));
            const QVariantList f = comp.rows(QStringLiteral("select Licencia, Club, Fed, Categoria, Institucio from gim")).value(0);
            QCOMPARE(f.value(0).toInt(), 502);
            QCOMPARE(f.value(1).toString(), QStringLiteral("Club C"));
            QCOMPARE(f.value(2).toString(), QStringLiteral("FEX"));
            QCOMPARE(f.value(3).toString(), QStringLiteral("Junior"));
        }
        {
            InterlocutorProva ui;
            const FilesFont font = taula(camps, {{500, "Anna", "Ros", "Club Altre", "FCG", "Infantil", QDate(2012, 4, 9), 0}});
            QCOMPARE(importar(comp, general, font, o, ui).inscrits, 1);
            QCOMPARE(ui.mostrat.size(), 1);
            QVERIFY(!ui.mostrat[0].actives[0] && !ui.mostrat[0].actives[1] && ui.mostrat[0].actives[3]);
            QCOMPARE(ui.mostrat[0].opcio, 2);
            QCOMPARE(comp.scalar(QStringLiteral("select Club from gim where Licencia = 500")).toString(), QStringLiteral("Club Altre"));
        }
    }

    // A source value is stored as it stands or its row is refused and named: a code is the whole
    // value as a whole number the code's column holds (a fraction, letters or a blank inside, a
    // negative number or one above 2147483647 refuse the row, never another number stored or
    // checked for duplicates); a name's parts lose the blanks around each; a birth
    // date written back into the registry is stored as the import stores one, the day alone.
    void valorsTalComSonALaFont_data()
    {
        QTest::addColumn<QVariant>("codi");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cognoms");
        QTest::addColumn<QVariant>("licencia");  // stored (Null: none)
        QTest::addColumn<QString>("cognomsDesats");  // empty: the row refused
        const QVariant refusada;
        QTest::newRow("a fraction as text") << QVariant(QStringLiteral("12.7")) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a fraction as a number") << QVariant(12.7) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("letters after the code") << QVariant(QStringLiteral("1007abc")) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a blank inside the code") << QVariant(QStringLiteral("1 007")) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a code above the largest") << QVariant(QStringLiteral("2147483648")) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a code above the largest, as a number") << QVariant(3000000000.0) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a negative code") << QVariant(QStringLiteral("-5")) << "Ada" << "Ros" << refusada << QString();
        QTest::newRow("a code of 0, none") << QVariant(QStringLiteral("0")) << "Ada" << "Ros" << QVariant(QMetaType::fromType<int>())
                                           << "Ros, Ada";
        QTest::newRow("the largest code") << QVariant(QStringLiteral("2147483647")) << "Ada" << "Ros" << QVariant(2147483647)
                                          << "Ros, Ada";
        QTest::newRow("a whole number as a fraction") << QVariant(1008.0) << "Ada" << "Ros" << QVariant(1008) << "Ros, Ada";
        QTest::newRow("a code with blanks around") << QVariant(QStringLiteral(" 1009 ")) << "Ada" << "Ros" << QVariant(1009) << "Ros, Ada";
        QTest::newRow("padded name and surname") << QVariant() << "  Hana  " << " Pi " << QVariant(QMetaType::fromType<int>()) << "Pi, Hana";
    }

    void valorsTalComSonALaFont()
    {
        QFETCH(QVariant, codi);
        QFETCH(QString, nom);
        QFETCH(QString, cognoms);
        QFETCH(QVariant, licencia);
        QFETCH(QString, cognomsDesats);
        store::Database comp = store::Database::open(competicio());
        // 13 is taken: a 12.7 rounded would be a second 13 that no duplicate check saw.
        comp.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia) values (10, 'PREVI, Ona', 13)"));
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const QList<CampFont> camps = {{"Code", TipusCamp::Text}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text},
                                       {"Team", TipusCamp::Text}, {"Cat", TipusCamp::Text},  {"Grp", TipusCamp::Boolea}};
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = mapeigEntrades();
        InterlocutorProva ui;
        const ResultatImportacio r = importar(comp, general, taula(camps, {{codi, nom, cognoms, "Club Z", "Infantil", 0}}), o, ui);
        const QList<QVariantList> files = comp.rows(QStringLiteral("select Licencia, Cognoms from gim where Dorsal <> 10"));
        if (cognomsDesats.isEmpty()) {
            QCOMPARE(files.size(), 0);
            QCOMPARE(r.refusats, 1);
            QCOMPARE(r.codisNoValids, QStringList{codi.toString().trimmed() + QStringLiteral(" Ros, Ada")});
            QVERIFY(r.resum.contains(common::Missatge(1395, 1)));
            QVERIFY(ui.preguntes.isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].value(0).isNull(), licencia.isNull());
        if (!licencia.isNull())
            QCOMPARE(files[0].value(0).toInt(), licencia.toInt());
        QCOMPARE(files[0].value(1).toString(), cognomsDesats);
        QVERIFY(r.codisNoValids.isEmpty());
    }

    // A registry gymnast corrected from the source (option 1) takes the source's birth date as a day,
    // whatever the source held it as.
    void dataCorregidaAlRegistre()
    {
        store::Database comp = store::Database::open(competicio());
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        auto tornar = qScopeGuard([&] { general.execute(QStringLiteral("update gimnasta set Dataneix = '2012-04-09', Club = 'Club A' where licencia = 500")); });
        const QList<CampFont> camps = {{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text},
                                       {"Team", TipusCamp::Text},  {"Fed", TipusCamp::Text},  {"Cat", TipusCamp::Text},
                                       {"Born", TipusCamp::Data},  {"Grp", TipusCamp::Boolea}};
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = mapeigEntrades();
        InterlocutorProva ui;
        ui.opcioTriada = 1;
        const QDateTime nascuda(QDate(2012, 4, 10), QTime(0, 0));
        QCOMPARE(importar(comp, general, taula(camps, {{500, "Anna", "Ros", "Club Nou", "FCG", "Infantil", nascuda, 0}}), o, ui).inscrits, 1);
        QCOMPARE(ui.mostrat.size(), 1);
        QCOMPARE(general.scalar(QStringLiteral("select Dataneix from gimnasta where licencia = 500")).toString(), QStringLiteral("2012-04-10"));
        QCOMPARE(comp.scalar(QStringLiteral("select Dataneix from gim where Licencia = 500")).toString(), QStringLiteral("2012-04-10"));
    }

    // A source of n new gymnasts without codes (unknown to the registry), with a long free text that
    // fills the file quickly.
    static FilesFont gimnastesNoves(int n, int llargadaLliure = 0)
    {
        QList<QVariantList> files;
        for (int i = 0; i < n; ++i)
            files << QVariantList{QVariant(), QStringLiteral("Nom%1").arg(i), QStringLiteral("Nova"), QStringLiteral("Club"),
                                  QString(llargadaLliure, u'x')};
        return taula({{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text}, {"Team", TipusCamp::Text},
                      {"free1", TipusCamp::Text}},
                     files);
    }
    static OpcionsImportacio opcionsNoves()
    {
        OpcionsImportacio o;
        o.textCap = QStringLiteral("(Cap)");
        o.mapeig = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Surnames"), QStringLiteral("Team"),
                    QStringLiteral("(Cap)"), QStringLiteral("(Cap)"), QStringLiteral("(Cap)"), QStringLiteral("(Cap)"),
                    QStringLiteral("(Cap)"), QStringLiteral("(Cap)")};
        return o;
    }
    // The display names in the competition, by bib.
    static QStringList inscrites(const QString &path)
    {
        store::Database db = store::Database::openReadOnly(path);
        QStringList out;
        for (const QVariantList &f : db.rows(QStringLiteral("select Cognoms from gim order by Dorsal")))
            out << f.value(0).toString();
        return out;
    }
    static QStringList primeres(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("Nova, Nom%1").arg(i);
        return out;
    }

    // Cancelled halfway: at every progress report the rows so far are already in the file (another
    // connection sees them); after the cancel the rows before it are inscribed, the rest not, and the
    // summary says how many of how many.
    void cancellacioAMigCami()
    {
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        OpcionsImportacio o = opcionsNoves();
        o.msEntreAvisos = 0;
        InterlocutorProva ui;
        QList<int> vistes;
        ui.avis = [&](int fetes, int total) {
            if (fetes % 50 == 0)
                vistes << fetes - int(inscrites(path).size());
            return !(fetes == 300 && total == 600);
        };
        const ResultatImportacio r = importar(comp, general, gimnastesNoves(600), o, ui);
        QVERIFY(!vistes.isEmpty());
        QCOMPARE(vistes, QList<int>(vistes.size(), 0));
        QVERIFY(r.cancellat);
        QCOMPARE(r.inscrits, 300);
        QCOMPARE(r.fetes, 300);
        QCOMPARE(inscrites(path), primeres(300));
        QVERIFY(r.resum.contains(QStringLiteral("S'han inscrit 300 ")));
        QVERIFY(r.resum.contains(common::Missatge(1112, 1) + QStringLiteral(" 300 / 600.")));
        QVERIFY(!r.resum.contains(common::Missatge(555, 1)));
    }

    // Writes that fail part-way (the file full): the run stops at the first failure and reports it as
    // an error, not as refused duplicates; the rows it says are inscribed are the ones in the file, the
    // first of the source in order, and those of the first batches are kept.
    void errorDEscriptura()
    {
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        const int pagines = comp.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        comp.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pagines + 150));
        InterlocutorProva ui;
        const ResultatImportacio r = importar(comp, general, gimnastesNoves(600, 1500), opcionsNoves(), ui);
        QCOMPARE(r.refusats, 0);
        QVERIFY2(r.error.contains(QStringLiteral("3035")), qPrintable(r.error));
        QVERIFY(r.inscrits >= 250 && r.inscrits < 600);
        QCOMPARE(inscrites(path), primeres(r.inscrits));
        QVERIFY(r.resum.startsWith(r.error));
        QVERIFY(r.resum.contains(QStringLiteral("S'han inscrit %1 ").arg(r.inscrits)));
        QVERIFY(!r.resum.contains(common::Missatge(556, 1)));
    }

    // Another program holds the competition locked for longer than the wait, at the start of the
    // run or between two rows: the look-up that meets the lock stops the run with the write error
    // and the rows inscribed so far (none is skipped while the others go in).
    void bloqueigDuranteLaCerca_data()
    {
        QTest::addColumn<int>("aLaFila");
        QTest::newRow("at the start") << 0;
        QTest::newRow("between rows") << 300;
    }
    void bloqueigDuranteLaCerca()
    {
        QFETCH(int, aLaFila);
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        store::Database altre = store::Database::open(path);
        // The lock: an exclusive transaction of another connection. The wait gives up at once, and
        // the other program lets go right after, so that a row skipped would leave the next ones in.
        struct Bloqueig {
            store::Database *altre;
            bool pres = false;
            void prendre()
            {
                QCOMPARE(sqlite3_exec(altre->handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
                pres = true;
            }
        } bloqueig{&altre};
        sqlite3_busy_handler(
            comp.handle(),
            [](void *b, int) {
                auto *bl = static_cast<Bloqueig *>(b);
                if (bl->pres)
                    sqlite3_exec(bl->altre->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                bl->pres = false;
                return 0;
            },
            &bloqueig);
        if (aLaFila == 0)
            bloqueig.prendre();
        OpcionsImportacio o = opcionsNoves();
        o.msEntreAvisos = 0;
        InterlocutorProva ui;
        ui.avis = [&](int fetes, int) {
            if (fetes == aLaFila)
                bloqueig.prendre();
            return true;
        };
        FilesFont font = gimnastesNoves(600);
        for (int i = 0; i < font.files.size(); ++i)
            font.files[i][0] = 7000 + i;
        const ResultatImportacio r = importar(comp, general, font, o, ui);
        sqlite3_busy_handler(comp.handle(), nullptr, nullptr);
        QVERIFY2(r.error.startsWith(common::Missatge(1114, 1)), qPrintable(r.resum));
        QCOMPARE(r.inscrits, aLaFila);
        QCOMPARE(r.refusats, 0);
        QCOMPARE(inscrites(path), primeres(aLaFila));
        QVERIFY(r.resum.startsWith(r.error));
        QVERIFY(r.resum.contains(QStringLiteral("S'han inscrit %1 ").arg(aLaFila)));
    }

    // Look-ups without a code: a display name already in the competition, or inscribed earlier in the
    // run, is found whatever its letter case; a gymnast the registry card adds during the run is a
    // candidate for the rows after her.
    void cercaPerNom()
    {
        const QString path = competicio();
        store::Database comp = store::Database::open(path);
        comp.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria) values (10, 'ÀLVAREZ, Ona', 'Infantil')"));
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from gimnasta where licencia = 880"));

        InterlocutorAmbFitxa ui;
        ui.general = &general;
        ui.alta = true;
        ui.opcioTriada = 7;  // the second Mar is not inscribed
        const FilesFont font = gimnastesNovesAmbNoms({{"ona", "àlvarez"}, {"Mar", "Nadal Roig"}, {"MAR", "nadal roig"}});
        const ResultatImportacio r = importar(comp, general, font, opcionsNoves(), ui);
        QCOMPARE(ui.preguntes.filter(QStringLiteral("nom:")).size(), 2);
        QVERIFY(ui.preguntes.filter(QStringLiteral("nom:")).first().contains(QStringLiteral("ÀLVAREZ, Ona Infantil")));
        QCOMPARE(ui.preguntes.filter(QStringLiteral("fitxa:")), QStringList{"fitxa:Nadal Roig|Mar"});
        QCOMPARE(ui.llistes.size(), 1);
        QVERIFY(ui.llistes.first().value(0).startsWith(QStringLiteral("880 / MAR / NADAL ROIG")));
        QCOMPARE(r.inscrits, 1);
        QCOMPARE(r.refusats, 1);
        // One of each is named in the singular.
        QVERIFY2(r.resum.contains(QStringLiteral("S'han inscrit 1 gimnasta - conjunt.")), qPrintable(r.resum));
        QVERIFY2(r.resum.contains(QStringLiteral("No s'han inscrit 1 gimnasta ")), qPrintable(r.resum));
    }

    static FilesFont gimnastesNovesAmbNoms(const QList<QPair<QString, QString>> &noms)
    {
        QList<QVariantList> files;
        for (const auto &n : noms)
            files << QVariantList{QVariant(), n.first, n.second, QStringLiteral("Club"), QVariant()};
        return taula({{"Code", TipusCamp::Enter}, {"Name", TipusCamp::Text}, {"Surnames", TipusCamp::Text}, {"Team", TipusCamp::Text},
                      {"free1", TipusCamp::Text}},
                     files);
    }
};

TORVEL_TEST_CLASS(TstImportacio)
#include "tst_importacio.moc"
