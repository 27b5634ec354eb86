// The registry tools' engines: renames and deletions carried through the registry per list kind
// with scripted answers (a refusal mid-selection changes nothing).
#include <QtTest>

#include "support/testmain.h"

#include "registry/canvis.h"
#include "registry/llistats.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace registry;
using namespace registrytest;

namespace {

struct Guio {
    QList<Resposta> respostes;
    QList<Avis> avisos;
    Preguntador preguntador()
    {
        return [this](const Avis &a) {
            avisos << a;
            return respostes.isEmpty() ? a.perDefecte : respostes.takeFirst();
        };
    }
    QStringList textos() const
    {
        QStringList t;
        for (const Avis &a : avisos)
            t << a.text;
        return t;
    }
};

}  // namespace

class TstEines : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<store::Database> db;

    QString u(const QString &sql, const QVariantList &p = {}) { return db->scalar(sql, p).toString(); }
    qint64 id(const QString &taula, const QString &nom)
    {
        return db->scalar(QStringLiteral("select rowid from [%1] where [%1] = ?").arg(taula), {nom}).toLongLong();
    }
    // Every value of a few columns, to see that a refusal changed nothing.
    QString estat()
    {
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
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void init()
    {
        db.reset();
        restaurarGeneral();
        db = std::make_unique<store::Database>(store::Database::open(general()));
        categoria(*db, QStringLiteral("Junior"));
        categoria(*db, QStringLiteral("Senior"));
        categoria(*db, QStringLiteral("Base"), true);
        categoria(*db, QStringLiteral("Cadet"));
        db->execute(QStringLiteral("insert into CategoriaGrup (Grup, Categoria, Rit) values ('Base', 'Junior', -1)"));
        db->execute(QStringLiteral("insert into CategoriaAuto (Categoria1, de, a, Categoria2, Rit) values ('Junior', 13, 15, 'Senior', -1)"));
        gimnasta(*db, 1, QStringLiteral("A"), QStringLiteral("Club Nord"));
        gimnasta(*db, 2, QStringLiteral("B"), QStringLiteral("Club Nord"));
        gimnasta(*db, 3, QStringLiteral("C"), QString(), QStringLiteral("Fem"));
        db->execute(QStringLiteral("update Gimnasta set Categoria = 'Junior', fed = 'FN' where licencia > 0"));
        db->execute(QStringLiteral("update Gimnasta set Categoria2 = 'Junior', Categoria = 'Senior' where licencia = 2"));
        federacio(*db, QStringLiteral("Nord"), QStringLiteral("FN"));
        federacio(*db, QStringLiteral("Vall"), QStringLiteral("FV"), QStringLiteral("FN"));
        federacio(*db, QStringLiteral("Sud"), QStringLiteral("FS"));
        club(*db, 1, QStringLiteral("Club Nord"), QStringLiteral("Nord"));
        db->execute(QStringLiteral("update Club set Fed = 'FN', Territorial = 'Vall', Ter = 'FV' where licencia = 1"));
        jutge(*db, 1, QStringLiteral("Puig, Núria"), QStringLiteral("Nacional"));
        db->execute(QStringLiteral("update Jutges set Federacio = 'Nord', fed = 'FN' where licencia = 1"));
        categoriaJutge(*db, QStringLiteral("Nacional"), true);
        db->execute(QStringLiteral("insert into CategoriaEntrena (CategoriaEntrena, Selec) values ('Titulat', -1)"));
        entrenador(*db, 1, QStringLiteral("Roca, Pau"), QStringLiteral("Club Nord"));
        db->execute(QStringLiteral("update Entrenador set categoria = 'Titulat', fed = 'FN' where licencia = 1"));
    }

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

        const int ok = int(Resposta::DAcord), cancel = int(Resposta::Cancel);
        const QString catQ = QStringLiteral("Hi ha 2 gimnastes amb la categoria JUNIOR.\r\nSi aceptes aquesta modificació "
                                            "cambiarà la categoria d'aquestes Gimnastes.");
        const QString gim = QStringLiteral("select group_concat(ifnull(Categoria,'-') || '/' || ifnull(Categoria2,'-'), ';') from Gimnasta");
        QTest::newRow("category OK") << int(Categories) << "Junior" << "Categoria" << "Júnior" << ok << catQ << gim
                                     << "Júnior/-;Senior/Júnior;Junior/-";
        QTest::newRow("category Cancel") << int(Categories) << "Junior" << "Categoria" << "Júnior" << cancel << catQ << gim
                                         << "Junior/-;Senior/Junior;Junior/-";
        QTest::newRow("category in its group") << int(Categories) << "Junior" << "Categoria" << "Júnior" << ok << catQ
                                               << "select Categoria from CategoriaGrup" << "Júnior";
        QTest::newRow("unused category") << int(Categories) << "Cadet" << "Categoria" << "Cadete" << ok << ""
                                         << "select count(*) from Categoria where Categoria = 'Cadete'" << "1";
        QTest::newRow("judge category case") << int(CategoriesJutges) << "Nacional" << "CategoriaJut" << "NACIONAL" << ok
                                             << "Hi ha 1 jutgesses amb la categoria NACIONAL.\r\nSi aceptes aquesta "
                                                "modificació cambiarà la categoria d'aquestes Jutgesses."
                                             << "select Categoria from Jutges" << "NACIONAL";
        QTest::newRow("coach category") << int(CategoriesEntrenadors) << "Titulat" << "CategoriaEntrena" << "Tècnic" << ok
                                        << "Hi ha 1 entrenadors amb la categoria TITULAT.\r\nSi aceptes aquesta "
                                           "modificació cambiarà la categoria d'aquests Entrenadors."
                                        << "select categoria from Entrenador" << "Tècnic";
        QTest::newRow("federation name") << int(Federacions) << "Nord" << "Federacio" << "Nord-est" << ok
                                         << "Hi ha 1 equips i 1 jutgesses amb la federació NORD.\r\nSi aceptes aquesta "
                                            "modificació cambiarà aquesta Federació."
                                         << "select Federacio || '/' || Territorial || '/' || (select Federacio from Jutges) from Club where licencia = 1"
                                         << "Nord-est/Vall/Nord-est";
        QTest::newRow("abbreviation") << int(Federacions) << "Nord" << "abre" << "FNE" << ok
                                      << "Hi ha 1 equips i 1 jutgesses i 3 gimnastes i 1 entrenadors amb la sigla federativa "
                                         "FN.\r\nSi aceptes aquesta modificació cambiarà aquesta sigla."
                                      << "select (select Fed from Club where licencia = 1) || (select fed from Jutges) || (select group_concat(fed, '') from Gimnasta) || (select fed from Entrenador) || (select Ter from Federacio where Federacio = 'Vall')"
                                      << "FNEFNEFNEFNEFNEFNEFNE";
        QTest::newRow("abbreviation Cancel") << int(Federacions) << "Nord" << "abre" << "FNE" << cancel
                                             << "Hi ha 1 equips i 1 jutgesses i 3 gimnastes i 1 entrenadors amb la sigla "
                                                "federativa FN.\r\nSi aceptes aquesta modificació cambiarà aquesta sigla."
                                             << "select abre from Federacio where Federacio = 'Nord'" << "FN";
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
        g.respostes << Resposta(resposta);
        const ResultatCanviCella r =
            canviarCella(*db, tipus, id(taulaLlistat(tipus), nom), columna, nou, 1, g.preguntador());
        QCOMPARE(g.textos(), pregunta.isEmpty() ? QStringList() : QStringList{pregunta});
        QCOMPARE(r.desat, resposta == int(Resposta::DAcord) && !QByteArray(QTest::currentDataTag()).endsWith("taken"));
        QCOMPARE(u(comprovacio), esperat);
    }

    // A group renamed keeps its members; a group row edited loses its mark.
    void groupRename()
    {
        db->execute(QStringLiteral("update Categoria set Selec = -1 where Categoria = 'Base'"));
        Guio g;
        QVERIFY(canviarCella(*db, Categories, id(QStringLiteral("Categoria"), QStringLiteral("Base")),
                             QStringLiteral("Categoria"), QStringLiteral("Base A"), 1, g.preguntador())
                    .desat);
        QCOMPARE(u(QStringLiteral("select Grup from CategoriaGrup")), QStringLiteral("Base A"));
        QCOMPARE(u(QStringLiteral("select Selec from Categoria where Categoria = 'Base A'")).toInt(), 0);
        // A name reading as the none entry is refused.
        QVERIFY(!canviarCella(*db, Categories, id(QStringLiteral("Categoria"), QStringLiteral("Senior")),
                              QStringLiteral("Categoria"), QStringLiteral("(none)"), 1, g.preguntador())
                     .desat);
    }

    // Deletions per list kind: the questions, the references emptied and the dependent rows.
    void deletions()
    {
        Guio g;
        // A category used by gymnasts: both questions, then the gymnasts lose it and its rules go.
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, Categories, {id(QStringLiteral("Categoria"), QStringLiteral("Junior"))}, 1,
                                     g.preguntador()));
        QCOMPARE(g.textos(),
                 (QStringList{QStringLiteral("Segur que vols esborrar la categoria JUNIOR ?."),
                              QStringLiteral("Hi han 2 gimnastes amb aquesta categoria. \t\nSi continues les gimnastes "
                                             "associades aquesta, no tindran categoria.\t\nSegur que vols esborrar?.")}));
        QCOMPARE(u(QStringLiteral("select count(*) from Gimnasta where (Categoria = 'Junior' or Categoria2 = 'Junior') and Rit")).toInt(), 0);
        QCOMPARE(u(QStringLiteral("select Categoria from Gimnasta where licencia = 3")), QStringLiteral("Junior"));  // other discipline
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaAuto")).toInt(), 0);
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaGrup")).toInt(), 1);

        // A group: its members go, no rules.
        g.avisos.clear();
        g.respostes << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, Categories, {id(QStringLiteral("Categoria"), QStringLiteral("Base"))}, 1,
                                     g.preguntador()));
        QCOMPARE(g.textos(), QStringList{QStringLiteral("Segur que vols esborrar el grup de categories BASE ?.")});
        QCOMPARE(u(QStringLiteral("select count(*) from CategoriaGrup")).toInt(), 0);

        // A federation with clubs and judges, and a second-level federation under it.
        g.avisos.clear();
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, Federacions, {id(QStringLiteral("Federacio"), QStringLiteral("Nord"))}, 1,
                                     g.preguntador()));
        QCOMPARE(g.textos().first(), QStringLiteral("Segur que vols esborrar el registre de NORD ?."));
        QCOMPARE(g.textos().last(), QStringLiteral("Hi han 1 equips amb aquesta federació.\t\nSi continues aquests equips no "
                                                   "tindran federació.\t\nTambé hi ha 1 jutgesses amb aquesta federació.\t\n"
                                                   "Segur que vols esborrar ?."));
        QCOMPARE(u(QStringLiteral("select ifnull(Federacio,'-') || ifnull(Fed,'-') from Club where licencia = 1")), QStringLiteral("--"));
        QCOMPARE(u(QStringLiteral("select ifnull(Federacio,'-') || ifnull(fed,'-') from Jutges")), QStringLiteral("--"));
        QCOMPARE(u(QStringLiteral("select group_concat(Federacio) from Federacio")), QStringLiteral("(Cap),Sud"));
        QCOMPARE(u(QStringLiteral("select group_concat(fed, '') from Gimnasta")), QStringLiteral("FNFNFN"));

        // A judge category and a coach category.
        g.avisos.clear();
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, CategoriesJutges, {id(QStringLiteral("CategoriaJut"), QStringLiteral("Nacional"))},
                                     1, g.preguntador()));
        QCOMPARE(g.textos().last(), QStringLiteral("Hi han 1 jutgesses amb aquesta categoria.\t\nSi continues aquestes "
                                                   "jutgesses no tindran categoria.\t\nSegur que vols esborrar ?."));
        QVERIFY(db->scalar(QStringLiteral("select Categoria from Jutges")).isNull());
        g.respostes << Resposta::Si << Resposta::Si;
        QVERIFY(esborrarFilesLlistat(*db, CategoriesEntrenadors,
                                     {id(QStringLiteral("CategoriaEntrena"), QStringLiteral("Titulat"))}, 1, g.preguntador()));
        QVERIFY(db->scalar(QStringLiteral("select categoria from Entrenador")).isNull());
    }

    // Several rows: one question with their number; a No at any row's own question leaves the
    // file as it was, rows asked before included.
    void refusalMidSelection()
    {
        const QString abans = estat();
        Guio g;
        g.respostes << Resposta::Si << Resposta::Si << Resposta::No;
        const QList<qint64> ids = {id(QStringLiteral("Categoria"), QStringLiteral("Junior")),
                                   id(QStringLiteral("Categoria"), QStringLiteral("Senior"))};
        QVERIFY(!esborrarFilesLlistat(*db, Categories, ids, 1, g.preguntador()));
        QCOMPARE(g.textos().first(), QStringLiteral("Segur que vols esborrar 2 registres ?."));
        QCOMPARE(g.avisos.size(), 3);
        QCOMPARE(estat(), abans);

        g.respostes << Resposta::No;
        QVERIFY(!esborrarFilesLlistat(*db, Federacions, {id(QStringLiteral("Federacio"), QStringLiteral("Sud"))}, 1,
                                      g.preguntador()));
        QCOMPARE(estat(), abans);
    }
};

TORVEL_TEST_CLASS(TstEines)
#include "tst_eines.moc"
