// The change of language of the texts stored in the databases.
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/idioma.h"
#include "shell/ui/idioma.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace st = common::state;
using namespace shell::idioma;

namespace {

const char *const RegistryTables[] = {"Categoria", "CategoriaEntrena", "CategoriaJut", "Club", "Federacio"};

void restore(const QString &name)
{
    const QString target = common::Paths::programFile(name);
    QFile::remove(target);
    QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/") + name, target));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

QString general()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

QString templateFile()
{
    return common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
}

// The names of a table that are none texts of any language, exactly as stored.
QStringList noneNames(const QString &path, const QString &table, const QString &column)
{
    store::Database db = store::Database::open(path);
    QStringList out;
    const QStringList all{QStringLiteral("(Cap)"), QStringLiteral("(Ninguno)"), QStringLiteral("(None)"),
                          QStringLiteral("(Nenhum)")};
    for (const QVariantList &r : db.rows(QStringLiteral("select [%1] from [%2]").arg(column, table)))
        if (all.contains(r.value(0).toString(), Qt::CaseInsensitive))
            out << r.value(0).toString();
    return out;
}

QStringList column(const QString &path, const QString &sql)
{
    store::Database db = store::Database::open(path);
    QStringList out;
    for (const QVariantList &r : db.rows(sql))
        out << r.value(0).toString();
    return out;
}

void exec(const QString &path, const QString &sql, const QVariantList &params = {})
{
    store::Database db = store::Database::open(path);
    db.execute(sql, params);
}

}  // namespace

class TestIdioma : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QList<QPair<int, int>> formatCalls;
    QList<int> idiomaDuringFormats;
    int captionCalls = 0;
    // The engine's options: the open competition and the formats' rewrite.
    OpcionsIdioma opcions;

    Resultat canviar(int anterior, int nou) { return canviarIdioma(opcions, anterior, nou); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        // The window side's entries, for the switch run on the program-wide state.
        ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) {
            formatCalls << qMakePair(a, n);
            idiomaDuringFormats << st::Idioma;
        };
        onCaptionsChanged() = [this] { ++captionCalls; };
    }

    void init()
    {
        restore(QStringLiteral("General.mdb"));
        restore(QStringLiteral("Gim~¬.mdb"));
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        opcions = OpcionsIdioma();
        opcions.modificarFormats = [this](store::Database &, int a, int n) { formatCalls << qMakePair(a, n); };
        formatCalls.clear();
        idiomaDuringFormats.clear();
        captionCalls = 0;
    }

    // Catalan to English: every none text of the registry, of the template's groups and of the open
    // competition's groups reads "(None)", the contests have their English names, and the language
    // is stored only at the end.
    void catalanToEnglish()
    {
        const QString compe = env->path(QStringLiteral("compe.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        testsupport::buildCompetition(compe, spec);
        opcions.competicio = compe;

        const Resultat r = canviar(1, 3);
        QVERIFY2(r.ok, qPrintable(r.descripcio));

        for (const char *t : RegistryTables) {
            const QString table = QString::fromLatin1(t);
            QCOMPARE(noneNames(general(), table, table), QStringList{QStringLiteral("(None)")});
        }
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(None)")});
        QCOMPARE(noneNames(compe, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(None)")});
        QCOMPARE(column(general(), QStringLiteral("select Concurs from Concurs order by IdAuto")),
                 (QStringList{QStringLiteral("Concourse I"), QStringLiteral("Concourse II"), QStringLiteral("Concourse III"),
                              QStringLiteral("Concourse IV"), QStringLiteral("Modified Concourse")}));

        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("3"));
        QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));

        // Switching back rewrites them again.
        QVERIFY(canviar(3, 1).ok);
        QCOMPARE(noneNames(general(), QStringLiteral("Club"), QStringLiteral("Club")), QStringList{QStringLiteral("(Cap)")});
        QCOMPARE(noneNames(compe, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(Cap)")});
    }

    // A table without a none row gets one, with the flags the lists filter on; a table holding the
    // none texts of two languages ends with one row, whether its names are a key or not.
    void missingAndDuplicateNoneRows()
    {
        exec(general(), QStringLiteral("delete from Club where Club = '(Cap)'"));
        exec(general(), QStringLiteral("delete from CategoriaJut"));
        exec(general(), QStringLiteral("insert into Categoria (Categoria) values ('(Ninguno)')"));
        exec(general(), QStringLiteral("insert into Federacio (Federacio, abre) values ('(Ninguno)', 'X1')"));
        exec(general(), QStringLiteral("insert into Federacio (Federacio, abre) values ('(Nenhum)', 'X2')"));

        const Resultat r = canviar(1, 2);
        QVERIFY2(r.ok, qPrintable(QString::number(r.numero) + QLatin1Char(' ') + r.descripcio));

        for (const char *t : RegistryTables) {
            const QString table = QString::fromLatin1(t);
            QCOMPARE(noneNames(general(), table, table), QStringList{QStringLiteral("(Ninguno)")});
        }
        store::Database db = store::Database::open(general());
        const QVariantList club = db.rows(QStringLiteral("select selec, Fem, Mas, Rit, Air, Tra from Club where Club = ?"),
                                          {QStringLiteral("(Ninguno)")})
                                      .value(0);
        QCOMPARE(club, (QVariantList{-1, -1, -1, -1, -1, -1}));
        QCOMPARE(db.scalar(QStringLiteral("select Selec from CategoriaJut")).toInt(), -1);
    }

    void nameRecipes_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("5 to English") << 3 << " 5 - Primer Cognom" << " 5 - First Last name";
        QTest::newRow("1 whatever it held") << 2 << " 1 - anything" << " 1 - Nombre y Apellidos Completos";
        QTest::newRow("10 two digits") << 3 << "10 - Segon Cognom Lletre majuscula"
                                       << QStringLiteral("10 - ") + common::Missatge(570, 3);
        QTest::newRow("11 Portuguese") << 4 << "11 - Espai en Blanc" << "11 - Espaço em Branco";
        QTest::newRow("12 untouched") << 3 << "12 - Other" << "12 - Other";
        QTest::newRow("not a number") << 3 << "ab - x" << "ab - x";
        QTest::newRow("zero") << 3 << " 0 - x" << " 0 - x";
    }

    void nameRecipes()
    {
        QFETCH(int, idioma);
        QFETCH(QString, before);
        QFETCH(QString, after);
        exec(general(), QStringLiteral("insert into FormatCognoms (Format) values (?)"), {before});
        QVERIFY(canviar(1, idioma).ok);
        QCOMPARE(column(general(), QStringLiteral("select Format from FormatCognoms")), QStringList{after});
    }

    void contestNames_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three rows gain two") << 2 << 3
                                             << QStringList{"Concurso I", "Concurso II", "Concurso III", "Concurso IV",
                                                            "Concurso Modificado"};
        QTest::newRow("none at all") << 4 << 0
                                     << QStringList{"Concurso I", "Concurso II", "Concurso III", "Concurso IV",
                                                    "Concurso Modificado"};
        QTest::newRow("a sixth row is kept") << 3 << 6
                                             << QStringList{"Concourse I", "Concourse II", "Concourse III", "Concourse IV",
                                                            "Modified Concourse", "row 6"};
    }

    void contestNames()
    {
        QFETCH(int, idioma);
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        exec(general(), QStringLiteral("delete from Concurs"));
        for (int i = 1; i <= rows; ++i)
            exec(general(), QStringLiteral("insert into Concurs (Concurs) values (?)"), {QStringLiteral("row %1").arg(i)});
        QVERIFY(canviar(1, idioma).ok);
        QCOMPARE(column(general(), QStringLiteral("select Concurs from Concurs order by IdAuto")), expected);
    }

    // The template's none group is renamed only from the old language (from any when no language
    // was chosen yet); a query file's groups are left alone.
    void templateAndQueryGroups()
    {
        exec(templateFile(), QStringLiteral("update Grups set Grup = '(Ninguno)'"));
        QVERIFY(canviar(1, 3).ok);
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(Ninguno)")});

        restore(QStringLiteral("Gim~¬.mdb"));
        QVERIFY(canviar(0, 2).ok);
        QCOMPARE(noneNames(templateFile(), QStringLiteral("Grups"), QStringLiteral("Grup")),
                 QStringList{QStringLiteral("(Ninguno)")});
    }

    // A rewrite that fails leaves the language setting as it was, and names the file.
    void failureKeepsLanguage_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("registry") << "General.mdb";
        QTest::newRow("formats") << "format.mdb";
        QTest::newRow("open competition") << "compe";
    }

    void failureKeepsLanguage()
    {
        QFETCH(QString, broken);
        QString expectedFile;
        if (broken == QLatin1String("General.mdb")) {
            exec(general(), QStringLiteral("drop table Concurs"));
            expectedFile = general();
        } else if (broken == QLatin1String("format.mdb")) {
            opcions.modificarFormats = [](store::Database &, int, int) { throw store::StoreError(3011, QStringLiteral("no table")); };
            expectedFile = common::Paths::programFile(QStringLiteral("format.mdb"));
        } else {
            opcions.competicio = env->path(QStringLiteral("missing.mdb"));
            expectedFile = opcions.competicio;
        }
        const Resultat r = canviar(1, 3);
        QVERIFY(!r.ok);
        QCOMPARE(r.fitxer, expectedFile);
        QVERIFY(r.numero != 0);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QStringLiteral("1"));
    }

    // The switch run on the program-wide state: the state's language is the new one while the
    // formats are rewritten and stays so, with the captions set again, only after a complete
    // switch; a failure puts the old language back and sets no captions. A query file's groups
    // are left alone.
    void switchOnTheState_data()
    {
        QTest::addColumn<bool>("formatsFail");
        QTest::newRow("complete") << false;
        QTest::newRow("formats fail") << true;
    }

    void switchOnTheState()
    {
        QFETCH(bool, formatsFail);
        const QString file = env->path(QStringLiteral("query-like.mdb"));
        QFile::remove(file);
        testsupport::FixtureSpec spec;
        spec.individuals = 1;
        testsupport::buildCompetition(file, spec);
        st::Idioma = 1;
        st::NomBaseDades = file;
        st::ModeConsulta = 1;
        if (formatsFail)
            ModificarIdiomaFormatsHook() = [this](store::Database &, int, int) {
                idiomaDuringFormats << st::Idioma;
                throw store::StoreError(3011, QStringLiteral("no table"));
            };
        const Resultat r = canviarIdioma(1, 3);
        ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) {
            formatCalls << qMakePair(a, n);
            idiomaDuringFormats << st::Idioma;
        };
        QCOMPARE(idiomaDuringFormats, QList<int>{3});
        if (formatsFail) {
            QVERIFY(!r.ok);
            QCOMPARE(st::Idioma, 1);
            QCOMPARE(captionCalls, 0);
        } else {
            QVERIFY(r.ok);
            QCOMPARE(st::Idioma, 3);
            QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));
            QCOMPARE(captionCalls, 1);
            QCOMPARE(noneNames(file, QStringLiteral("Grups"), QStringLiteral("Grup")), QStringList{QStringLiteral("(Cap)")});
        }
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
    }
};

TORVEL_TEST_CLASS(TestIdioma)
#include "tst_idioma.moc"
