// The version ladders of competition, query, registry and print-format files. Old files are made
// from the shipped ones by dropping the columns the ladder adds and lowering the stored version.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>
#include <sqlite3.h>

#include "support/testmain.h"
#include "common/paths.h"
#include "common/textnet.h"
#include "store/database.h"
#include "store/taulesprograma.h"
#include "store/textosnets.h"
#include "store/upgrade.h"
#include "support/fixture.h"
#include "support/testenv.h"

using store::Database;

namespace {

struct Added {
    int step;
    const char *table;
    const char *column;
};

// The columns each step of the competition ladder adds.
const Added CompetitionColumns[] = {
    {0, "Baixes", "Institucio"}, {0, "Baixes", "NoEquip"}, {0, "Baixes", "Conjunt"},
    {1, "Dades", "CombiApa"},
    {2, "gim", "Logo"},
    {3, "gim", "Desempat"}, {3, "gim", "RanEquip"},
    {4, "Dades", "Desempat"},
    {5, "Dades", "Qualificacio"}, {5, "Dades", "QInd"}, {5, "Dades", "QIndMax"}, {5, "Dades", "QIndRes"},
    {5, "Dades", "QApa"}, {5, "Dades", "QApaMax"}, {5, "Dades", "QApaRes"}, {5, "Dades", "QEquip"},
    {5, "Dades", "QConjun"}, {5, "Dades", "QAgrupar"},
    {5, "gim", "QCor"}, {5, "gim", "QAro"}, {5, "gim", "QPil"}, {5, "gim", "QMas"}, {5, "gim", "QCin"},
    {5, "gim", "QMan"}, {5, "gim", "QTot"}, {5, "gim", "QEquip"}, {5, "gim", "QConjun"},
    {6, "Dades", "LogoFila"}, {6, "Dades", "LogoColumna"}, {6, "Dades", "LogoAlsada"}, {6, "Dades", "LogoAmplada"},
    {6, "Dades", "MaxNotesEquip"},
    {7, "Rot", "E5"}, {7, "Rot", "E6"},
    {8, "AparellsConjunts", "TotCor"}, {8, "AparellsConjunts", "TotAro"}, {8, "AparellsConjunts", "TotPil"},
    {8, "AparellsConjunts", "TotMas"}, {8, "AparellsConjunts", "TotCin"}, {8, "AparellsConjunts", "TotMan"},
    {9, "Dades", "SelNotesEquips"}, {9, "Dades", "NumNotesEquips"},
    {10, "Dades", "Id_Compe"},
    {11, "Dades", "Clau"},
    {12, "Dades", "XarxaMobil"},
    {13, "Rot", "NoPuntuar"},
    {14, "Dades", "SelNotesIndividual"}, {14, "Dades", "NumNotesIndividual"},
    {15, "Dades", "MaximNotaD"},
    {16, "Dades", "NotaMaximaD"}, {16, "Dades", "NotaMaximaE"}, {16, "Dades", "NotaMaximaA"},
    {17, "Rot", "TOTALEA"}, {17, "Rot", "TOTALET"},
    {18, "Dades", "NotaEDeduccio"},
    {19, "gim", "free1"}, {19, "gim", "free2"}, {19, "gim", "free3"},
    {20, "Dades", "UltimaClauGim"}, {20, "gim", "IdGim"}, {20, "Baixes", "IdGim"}, {20, "Conjunts", "IdGim"},
};

struct Expected {
    int step;
    const char *column;
    const char *value;  // as text
};

// The values the competition steps write into Dades.
const Expected CompetitionValues[] = {
    {4, "Desempat", "0"},
    {5, "Qualificacio", "0"}, {5, "QInd", "24"}, {5, "QIndMax", "2"}, {5, "QIndRes", "3"}, {5, "QApa", "8"},
    {5, "QApaMax", "2"}, {5, "QApaRes", "3"}, {5, "QEquip", "8"}, {5, "QConjun", "8"}, {5, "QAgrupar", "-1"},
    {9, "SelNotesEquips", "0"}, {9, "NumNotesEquips", "10"},
    {12, "XarxaMobil", "0"},
    {14, "SelNotesIndividual", "0"}, {14, "NumNotesIndividual", "3"},
    {15, "MaximNotaD", "10"},
    {16, "NotaMaximaD", "10"}, {16, "NotaMaximaE", "10"}, {16, "NotaMaximaA", "10"},
    {18, "NotaEDeduccio", "0"},
};

const char *const FormatColours[] = {"CFons1", "CFont1", "CFons2", "CFont2"};

QString shippedFile(const QString &name)
{
    return common::Paths::shippedFolder() + QStringLiteral("/RG/") + name;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

void dropColumn(Database &db, const QString &table, const QString &column)
{
    db.execute(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [%2]").arg(table, column));
}

QString text(Database &db, const QString &sql, const QVariantList &params = {})
{
    const QVariant v = db.scalar(sql, params);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// A competition file at the given version: the template without the columns of that version's
// step and the later ones, with a participant, an exercise, a withdrawal and a category row.
void buildOldCompetition(const QString &path, int version)
{
    copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
    Database db = Database::open(path);
    store::Transaction tx(db);
    if (version <= 20)
        for (const char *o : {"TRIGGER [gim_IdGim_Nova]", "TRIGGER [gim_IdGim_Buida]", "INDEX [gim_IdGim]"})
            db.execute(QStringLiteral("DROP ") + QString::fromLatin1(o));
    testsupport::treureNotesDeTextos(db);
    for (const Added &a : CompetitionColumns)
        if (a.step >= version)
            dropColumn(db, QString::fromLatin1(a.table), QString::fromLatin1(a.column));
    db.execute(QStringLiteral("UPDATE Dades SET Versio = ?"), {version});
    db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms) VALUES (10, 'Anna')"));
    db.execute(QStringLiteral("INSERT INTO Rot (Num, Aparell) VALUES (10, 1)"));
    db.execute(QStringLiteral("INSERT INTO Baixes (Cognoms) VALUES ('Berta')"));
    db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria) VALUES (?)"), {QStringLiteral("Aleví d'Or")});
    db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria) VALUES ('Infantil')"));
    tx.commit();
}

QSet<QString> lowerColumns(Database &db, const QString &table)
{
    QSet<QString> out;
    for (const QString &c : db.columnNames(table))
        out.insert(c.toLower());
    return out;
}

// A query file at version 0: the query template without the columns of its ladder.
void buildOldQuery(const QString &path)
{
    copyFile(shippedFile(QStringLiteral("Consulta.mdb")), path);
    Database db = Database::open(path);
    store::Transaction tx(db);
    dropColumn(db, QStringLiteral("Gim"), QStringLiteral("Conjunt"));
    dropColumn(db, QStringLiteral("Notes"), QStringLiteral("Conjunt"));
    for (const char *c : {"LogoFila", "LogoColumna", "LogoAlsada", "LogoAmplada", "MaxNotesEquip", "Desempat",
                          "SelNotesIndividual", "NumNotesIndividual", "SelNotesEquips", "NumNotesEquips"})
        dropColumn(db, QStringLiteral("Dades"), QString::fromLatin1(c));
    db.execute(QStringLiteral("UPDATE Dades SET Versio = 0"));
    tx.commit();
}

// The registry's tables that have a record key (IdAuto) since the key was added.
const char *const RegistryKeyTables[] = {"Gimnasta",     "Jutges",           "Entrenador",    "Club",     "Categoria", "Equips",
                                         "CategoriaJut", "CategoriaEntrena", "CategoriaAuto", "Federacio"};

// Makes a registry's table again as it was before its record key: the same definition without
// IdAuto, the rows with their rowids.
void dropRegistryKey(Database &db, const QString &table)
{
    const auto run = [&db](const QString &sql) {
        QVERIFY2(sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK, qPrintable(sql));
    };
    QString definition = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
    static const QRegularExpression key(QStringLiteral(R"(,\s*\[IdAuto\][^,)]*)"));
    definition.remove(key);
    definition = QStringLiteral("CREATE TABLE [old] ") + definition.mid(definition.indexOf(QLatin1Char('(')));
    QStringList columns = db.columnNames(table);
    columns.removeAll(QStringLiteral("IdAuto"));
    const QString list = QLatin1Char('[') + columns.join(QStringLiteral("], [")) + QLatin1Char(']');
    run(definition);
    run(QStringLiteral("INSERT INTO [old] (rowid, %1) SELECT rowid, %1 FROM [%2]").arg(list, table));
    run(QStringLiteral("DROP TABLE [%1]").arg(table));
    run(QStringLiteral("ALTER TABLE [old] RENAME TO [%1]").arg(table));
}

// A registry at version 0 with one federation and one category of its own, its tables without
// the record keys.
void buildOldGeneral(const QString &path)
{
    copyFile(shippedFile(QStringLiteral("General.mdb")), path);
    Database db = Database::open(path);
    store::Transaction tx(db);
    for (const char *t : RegistryKeyTables)
        dropRegistryKey(db, QString::fromLatin1(t));
    dropColumn(db, QStringLiteral("Federacio"), QStringLiteral("Logo"));
    dropColumn(db, QStringLiteral("Federacio"), QStringLiteral("Ter"));
    for (const char *c : {"LogoFila", "LogoColumna", "LogoAlsada", "LogoAmplada"})
        dropColumn(db, QStringLiteral("El Meu Equip"), QString::fromLatin1(c));
    for (const char *c : {"TotCor", "TotAro", "TotPil", "TotMas", "TotCin", "TotMan"})
        dropColumn(db, QStringLiteral("Categoria"), QString::fromLatin1(c));
    db.execute(QStringLiteral("UPDATE [El Meu Equip] SET Versio = 0"));
    db.execute(QStringLiteral("INSERT INTO Federacio (selec, Federacio, abre) VALUES (0, 'Federació Espanyola', 'ESP')"));
    db.execute(QStringLiteral("INSERT INTO Categoria (Categoria) VALUES ('Infantil')"));
    tx.commit();
}

// The stock federations: two new ones (given out of name order), one already in the registry
// under another letter case, and two without an abbreviation.
void buildNewGener(const QString &path)
{
    copyFile(shippedFile(QStringLiteral("NewGener.mdb")), path);
    Database db = Database::open(path);
    const QString sql = QStringLiteral("INSERT INTO Federacio (selec, Federacio, abre, Ter) VALUES (0, ?, ?, ?)");
    db.execute(sql, {QStringLiteral("Zeta"), QStringLiteral("ZZZ"), QStringLiteral("Z1")});
    db.execute(sql, {QStringLiteral("Espanya"), QStringLiteral("esp"), QVariant()});
    db.execute(sql, {QStringLiteral("Alfa"), QStringLiteral("AAA"), QStringLiteral("A1")});
    db.execute(sql, {QStringLiteral("Sense codi"), QVariant(), QVariant()});
    db.execute(sql, {QStringLiteral("Codi buit"), QString(), QVariant()});
}

void insertFormatRow(Database &db, const QString &table, int id, const QString &title, const QString &nomCamp = QString(),
                     const QVariant &colour = QVariant())
{
    if (colour.isNull()) {
        db.execute(QStringLiteral("INSERT INTO [%1] (Id, Titol, NomCamp) VALUES (?, ?, ?)").arg(table), {id, title, nomCamp});
        return;
    }
    db.execute(QStringLiteral("INSERT INTO [%1] (Id, Titol, NomCamp, CFons1, CFont1) VALUES (?, ?, ?, ?, ?)").arg(table),
               {id, title, nomCamp, colour, colour.toInt() + 1});
}

// A stock set of the first language with a few formats of its own and version 8.
// The shipped format files hold the stock formats; these fixtures start from their tables emptied.
void emptyFormatTables(Database &db)
{
    for (const QString &table : db.tableNames())
        if (table.startsWith(QLatin1String("Format")) || table.startsWith(QLatin1String("Cos")))
            db.execute(QStringLiteral("DELETE FROM [%1]").arg(table));
}

void buildStockSet(const QString &path)
{
    copyFile(shippedFile(QStringLiteral("NewFor1.mdb")), path);
    Database db = Database::open(path);
    emptyFormatTables(db);
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 1, QStringLiteral("stock 1a"), QString(), 100);
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 2, QStringLiteral("stock 2"));
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 1, QStringLiteral("stock 1b"));
    insertFormatRow(db, QStringLiteral("CosIndividual"), 1, QStringLiteral("stock body"));
    insertFormatRow(db, QStringLiteral("FormatCap"), 1, QStringLiteral("header a"));
    insertFormatRow(db, QStringLiteral("FormatCap"), 1, QStringLiteral("header b"));
    insertFormatRow(db, QStringLiteral("FormatPeu"), 1, QStringLiteral("footer"));
    insertFormatRow(db, QStringLiteral("CosLlistatJut"), 3, QStringLiteral("judges body"));
    db.execute(QStringLiteral("UPDATE Versio SET Versio = 8"));
}

// A print-format file at the given version (0 to 3) without the page header and footer tables,
// holding old stock formats and the user's own. At version 0 no format table has the colour
// columns; later, the individual ranking tables have them where the ladder puts them (at the end,
// in another order than the stock set's).
void buildOldFormat(const QString &path, int version)
{
    copyFile(shippedFile(QStringLiteral("format.mdb")), path);
    Database db = Database::open(path);
    store::Transaction tx(db);
    emptyFormatTables(db);
    db.execute(QStringLiteral("DROP TABLE FormatCap"));
    db.execute(QStringLiteral("DROP TABLE FormatPeu"));
    for (const QString &table : db.tableNames()) {
        if (!table.startsWith(QLatin1String("Format")) && !table.startsWith(QLatin1String("Cos")))
            continue;
        const bool individual = table.endsWith(QLatin1String("Individual"));
        if (version > 0 && !individual)
            continue;
        for (const char *c : FormatColours)
            dropColumn(db, table, QString::fromLatin1(c));
        if (version > 0)
            for (const char *c : FormatColours)
                db.execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] INTEGER").arg(table, QString::fromLatin1(c)));
    }
    db.execute(QStringLiteral("UPDATE Versio SET Versio = ?"), {version});
    const QVariant colour = version > 0 ? QVariant(500) : QVariant();
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 1, QStringLiteral("old stock"));
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 12, QStringLiteral("Keep me"), QString(), colour);
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 12, QStringLiteral("Torvel.jpg"));
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 12, QStringLiteral("IMATGE COMPETICIÓ"));
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 13, QStringLiteral("nom consulta"));
    insertFormatRow(db, QStringLiteral("FormatIndividual"), 13, QStringLiteral("Data competició"));
    insertFormatRow(db, QStringLiteral("CosIndividual"), 12, QStringLiteral("user body"));
    insertFormatRow(db, QStringLiteral("FormatEquips"), 3, QStringLiteral("old team stock"));
    insertFormatRow(db, QStringLiteral("CosLlistatPas"), 1, QStringLiteral("timing"), QStringLiteral("$Timing"));
    insertFormatRow(db, QStringLiteral("CosLlistatPas"), 1, QStringLiteral("other"), QStringLiteral("Nom"));
    db.execute(QStringLiteral("UPDATE CosLlistatPas SET ColumnaInicial = 10, LiniaFinal = 3"));
    tx.commit();
}

QStringList titles(Database &db, const QString &table)
{
    QStringList out;
    store::Query q = db.query(QStringLiteral("SELECT Id, Titol FROM [%1] ORDER BY IdAuto").arg(table));
    while (q.next())
        out << q.text(0) + QLatin1Char(':') + q.text(1);
    return out;
}

// The upgrade of the open file (none: the program's own databases, in Catalan).
bool upgrade(const QString &fitxer = QString(), bool consulta = false)
{
    store::OpcionsActualitzacio o;
    o.fitxer = fitxer;
    o.consulta = consulta;
    o.idioma = 1;
    return store::ActualitzarVersio(o);
}

}  // namespace

class TstUpgrade : public QObject {
    Q_OBJECT

    // The ladder of a file of the kind given (competition, query, general, format), with no stock
    // set and no federation file: a file refused by its check is refused before either is looked
    // for.
    void upgradeWithoutStock(const QString &kind, const QString &path)
    {
        if (kind == QLatin1String("competition"))
            store::ActualitzarVersioCompeticio(path);
        else if (kind == QLatin1String("query"))
            store::ActualitzarVersioConsulta(path);
        else if (kind == QLatin1String("general"))
            store::ActualitzarVersioGeneral(path, m_env->path(QStringLiteral("no-NewGener.mdb")));
        else
            store::ActualitzarVersioFormat(path, m_env->path(QStringLiteral("no-stock-set.mdb")), 1);
    }

private slots:
    void initTestCase()
    {
        // A build that ships no databases fails here rather than passing without a test.
        if (!QFile::exists(shippedFile(QStringLiteral("Gim~¬.mdb"))))
            QFAIL("the shipped databases are not built");
        m_env.reset(new testsupport::TestEnv);
    }

    // The shipped template is at the current version and holds every column the ladder adds.
    void templateIsCurrent()
    {
        Database db = Database::open(shippedFile(QStringLiteral("Gim~¬.mdb")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), store::VersioCompeticio);
        for (const Added &a : CompetitionColumns)
            QVERIFY2(db.hasColumn(QString::fromLatin1(a.table), QString::fromLatin1(a.column)), a.column);
    }

    // A file at version v passes steps v ... 19 in one run: it gains their columns and values,
    // and the values of earlier steps are left as they were.
    void competitionLadder_data()
    {
        QTest::addColumn<int>("from");
        for (int v : {0, 5, 9, 14, 19})
            QTest::addRow("from %d", v) << v;
    }
    void competitionLadder()
    {
        QFETCH(int, from);
        const QString path = m_env->path(QStringLiteral("old-%1.mdb").arg(from));
        buildOldCompetition(path, from);
        {
            Database db = Database::open(path);
            for (const Expected &e : CompetitionValues)
                if (e.step < from)
                    db.execute(QStringLiteral("UPDATE Dades SET [%1] = 77").arg(QString::fromLatin1(e.column)));
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path, QString(), QStringLiteral("TORVEL-TEST")),
                 store::VersioCompeticio);

        Database db = Database::open(path);
        Database shipped = Database::open(shippedFile(QStringLiteral("Gim~¬.mdb")));
        for (const QString &table : shipped.tableNames())
            QCOMPARE(lowerColumns(db, table), lowerColumns(shipped, table));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), store::VersioCompeticio);
        // The participants' keys: the same triggers and index as the template, a key for the
        // participant the file had, and one for each newcomer after her.
        const QString objectes = QStringLiteral("SELECT name, replace(sql, ' IF NOT EXISTS', '') FROM sqlite_master "
                                                "WHERE type IN ('trigger', 'index') AND tbl_name = 'gim' ORDER BY name");
        QCOMPARE(db.rows(objectes), shipped.rows(objectes));
        QCOMPARE(text(db, QStringLiteral("SELECT IdGim FROM gim WHERE Dorsal = 10")), QStringLiteral("1"));
        db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms) VALUES (11, 'Anna')"));
        QCOMPARE(text(db, QStringLiteral("SELECT IdGim FROM gim WHERE Dorsal = 11")), QStringLiteral("2"));
        for (const Expected &e : CompetitionValues) {
            const QString got = text(db, QStringLiteral("SELECT [%1] FROM Dades").arg(QString::fromLatin1(e.column)));
            QCOMPARE(got, e.step < from ? QStringLiteral("77") : QString::fromLatin1(e.value));
        }
        if (from <= 10) {
            const QString id = text(db, QStringLiteral("SELECT Id_Compe FROM Dades"));
            QVERIFY2(id.startsWith(QLatin1String("TORVEL-TEST ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ')),
                     qPrintable(id));
        }
        if (from <= 8) {
            // Every category row gets five objects per apparatus.
            QCOMPARE(text(db, QStringLiteral("SELECT count(*) FROM AparellsConjunts WHERE TotCor = 5 AND TotAro = 5 AND TotPil = 5 "
                                             "AND TotMas = 5 AND TotCin = 5 AND TotMan = 5")),
                     QStringLiteral("2"));
        }
        if (from == 0) {
            // New columns of existing rows stay empty; Booleans read False; new text columns compare
            // as the other texts of the file do.
            QCOMPARE(text(db, QStringLiteral("SELECT QCor FROM gim WHERE Dorsal = 10")), QStringLiteral("<null>"));
            QCOMPARE(text(db, QStringLiteral("SELECT NoPuntuar FROM Rot WHERE Num = 10")), QStringLiteral("0"));
            QCOMPARE(text(db, QStringLiteral("SELECT NoEquip FROM Baixes")), QStringLiteral("0"));
            db.execute(QStringLiteral("UPDATE Baixes SET Institucio = 'Escola Àgora'"));
            QCOMPARE(text(db, QStringLiteral("SELECT count(*) FROM Baixes WHERE Institucio = 'ESCOLA ÀGORA'")), QStringLiteral("1"));
            db.execute(QStringLiteral("INSERT INTO Baixes (Cognoms) VALUES ('Carla')"));
            QCOMPARE(text(db, QStringLiteral("SELECT Conjunt FROM Baixes WHERE Cognoms = 'Carla'")), QStringLiteral("0"));
        }
    }

    // A current file, and one of a later version, is opened and closed without any change.
    // A file at the current version is not written at all; a file of a newer version is refused
    // and not written either.
    // A file of version 20 kept the members of a group under its name only: each member row takes
    // the key of the one group bearing its name; rows of a name two groups bear, or none, stay
    // without a key.
    void membersTakeTheirGroupsKey()
    {
        const QString path = m_env->path(QStringLiteral("old-members.mdb"));
        buildOldCompetition(path, 20);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Conjunt, free3) VALUES (20, 'Nord', -1, 'grup-nord'), "
                                      "(21, 'Sud', -1, 'grup-sud-1'), (22, 'Sud', -1, 'grup-sud-2'), (23, 'Oest', 0, 'gimnasta')"));
            db.execute(QStringLiteral("INSERT INTO Conjunts (Conjunt, Nom) VALUES ('Nord', 'Anna'), ('Nord', 'Berta'), "
                                      "('Sud', 'Carla'), ('Oest', 'Dora'), ('Est', 'Eva')"));
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path, QString(), QStringLiteral("TORVEL-TEST")), store::VersioCompeticio);
        Database db = Database::open(path);
        const QString nord = text(db, QStringLiteral("SELECT IdGim FROM gim WHERE free3 = 'grup-nord'"));
        QVERIFY(nord != QLatin1String("<null>"));
        QCOMPARE(db.rows(QStringLiteral("SELECT Nom, IdGim FROM Conjunts ORDER BY Nom")),
                 (QList<QVariantList>{{"Anna", nord.toLongLong()}, {"Berta", nord.toLongLong()}, {"Carla", QVariant()},
                                      {"Dora", QVariant()}, {"Eva", QVariant()}}));
    }

    // Texts typed before saves gave them their present form (a non-breaking or other space, an
    // accent apart from its letter, blanks around) in a file of the current version: every pass of
    // the upgrade brings them to that form, in the list, the order of passage, the withdrawals, a
    // group's members, the categories' apparatus and the team penalties, and leaves the keys, the
    // triggers and every other column as they were. A category whose clean name another row holds
    // keeps its name (the unique key stays whole). A second pass writes nothing.
    void typedTextsStoredBeforeTheirForm()
    {
        const QString path = m_env->path(QStringLiteral("texts.mdb"));
        copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        const QString nbsp = QStringLiteral("Escola\u00A0Bale\u0301");
        const QString net = QStringLiteral("Escola Bal\u00E9");
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Club, Institucio, Fed, Conjunt, free3) VALUES "
                                      "(10, ?, ?, ?, ' Inst\u2007A ', 'FC\u00A0', 0, 'a'), (11, 'Net, Nom', 'Cat A', ?, null, null, -1, 'b')"),
                       {QStringLiteral("Serra\u00A0Puig, Ana"), QStringLiteral("Cat\u00A0A"), nbsp, net});
            db.execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, Nom, Categoria, Club, Subdivisio, Rotacio, OrdrePas) "
                                      "VALUES (10, 1, ?, 'Cat\u00A0A', ?, 1, '1', 1)"),
                       {QStringLiteral("Serra\u00A0Puig, Ana"), nbsp});
            db.execute(QStringLiteral("INSERT INTO Baixes (Cognoms, Club) VALUES (?, ?)"), {QStringLiteral("Baixa\u202FU"), nbsp});
            db.execute(QStringLiteral("INSERT INTO Conjunts (Conjunt, Nom, Categoria) VALUES ('Net, Nom', ?, 'Cat\u00A0A')"),
                       {QStringLiteral("Membre\u00A0U")});
            db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCorI) VALUES ('Cat\u00A0A', '1'), ('Cat A', '2'), "
                                      "('Cat\u00A0B', '3')"));
            db.execute(QStringLiteral("INSERT INTO PenEquip (Club, VarPen) VALUES (?, '0.30')"), {nbsp});
        }
        const QString objectes = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('trigger', 'index') ORDER BY name");
        QList<QVariantList> abans;
        {
            Database db = Database::open(path);
            abans = db.rows(objectes);
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        {
            Database db = Database::open(path);
            QCOMPARE(db.rows(QStringLiteral("SELECT free3, Cognoms, Categoria, Club, Institucio, Fed, IdGim FROM gim ORDER BY Dorsal")),
                     (QList<QVariantList>{{"a", "Serra Puig, Ana", "Cat A", net, "Inst A", "FC", 1},
                                          {"b", "Net, Nom", "Cat A", net, QVariant(), QVariant(), 2}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Nom, Categoria, Club, OrdrePas FROM Rot")),
                     (QList<QVariantList>{{"Serra Puig, Ana", "Cat A", net, 1}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Cognoms, Club FROM Baixes")), (QList<QVariantList>{{"Baixa U", net}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Nom, Categoria FROM Conjunts")), (QList<QVariantList>{{"Membre U", "Cat A"}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Categoria, DesCorI FROM AparellsConjunts ORDER BY DesCorI")),
                     (QList<QVariantList>{{"Cat\u00A0A", "1"}, {"Cat A", "2"}, {"Cat B", "3"}}));
            QCOMPARE(db.rows(QStringLiteral("SELECT Club, VarPen FROM PenEquip")), (QList<QVariantList>{{net, "0.30"}}));
            // One club, one team.
            QCOMPARE(db.rows(QStringLiteral("SELECT Club, count(*) FROM gim GROUP BY Club")), (QList<QVariantList>{{net, 2}}));
            QCOMPARE(db.rows(objectes), abans);
        }
        const QByteArray despres = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        QCOMPARE(fileBytes(path), despres);
    }

    // What tells the open to look: the triggers note each row stored with a text that may need
    // cleaning, by any program (a plain connection stands for an earlier build of this one); the
    // open cleans those rows, empties the notes and leaves a file in its form untouched at the next
    // open. A file without the triggers, or with them changed or their table gone (an earlier
    // program's, or one another tool made), is read whole once and given them back.
    void textsToCleanAreNoted_data()
    {
        QTest::addColumn<QString>("estat");
        QTest::newRow("noted by the triggers") << QStringLiteral("notes");
        QTest::newRow("an earlier program's file") << QStringLiteral("sense");
        QTest::newRow("a trigger gone") << QStringLiteral("disparador");
        QTest::newRow("the notes' table gone") << QStringLiteral("taula");
    }
    void textsToCleanAreNoted()
    {
        QFETCH(QString, estat);
        const QString path = m_env->path(QStringLiteral("noted.mdb"));
        copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        QStringList objectes;
        {
            Database db = Database::open(path);
            objectes = store::objectesTextosNets(db);
            QCOMPARE(objectes.size(), 21);
            if (estat == QLatin1String("sense"))
                testsupport::treureNotesDeTextos(db);
            if (estat == QLatin1String("disparador"))
                db.execute(QStringLiteral("drop trigger Jutges_TextosCanviats"));
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Club) values (10, ?, 'Club A'), (11, 'Net, Nom', 'Club A')"),
                       {QStringLiteral("Serra\u00A0Puig, Ana")});
            db.execute(QStringLiteral("insert into Jutges (Nom, Club) values ('Jutge A', 'Club A')"));
            db.execute(QStringLiteral("update Jutges set Nom = ?"), {QStringLiteral("Jutge\u2007A ")});
            if (estat == QLatin1String("taula")) {
                // Another tool's copy of the file: the triggers came along, their table did not.
                db.execute(QStringLiteral("drop table TextosPerNetejar"));
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and name glob "
                                                  "'*_Textos*'")).toInt(), 20);
            }
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        const QString objectesSql = QStringLiteral("select name, sql from sqlite_master where type in ('table', 'trigger') and name glob '*Textos*' order by name");
        QList<QVariantList> fets;
        {
            Database db = Database::open(path);
            QCOMPARE(db.rows(QStringLiteral("select Cognoms from gim order by Dorsal")),
                     (QList<QVariantList>{{"Serra Puig, Ana"}, {"Net, Nom"}}));
            QCOMPARE(db.rows(QStringLiteral("select Nom from Jutges")), (QList<QVariantList>{{"Jutge A"}}));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 0);
            fets = db.rows(objectesSql);
            QCOMPARE(fets.size(), objectes.size());
        }
        // Clean: the next open reads no text and writes nothing.
        const QByteArray net = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        QCOMPARE(fileBytes(path), net);
        // An earlier build of this program stores a text out of its form again: noted, and cleaned
        // by the next open; a text in another script is noted, looked at and left as it is.
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("update gim set Club = ? where Dorsal = 11"), {QStringLiteral("Club\u00A0B")});
            db.execute(QStringLiteral("insert into Baixes (Cognoms) values (?)"), {QStringLiteral("\u0418\u0432\u0430\u043D\u043E\u0432\u0430, \u0410\u043D\u043D\u0430")});
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 2);
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        Database db = Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select Club from gim order by Dorsal")), (QList<QVariantList>{{"Club A"}, {"Club B"}}));
        QCOMPARE(db.scalar(QStringLiteral("select Cognoms from Baixes")).toString(),
                 QStringLiteral("\u0418\u0432\u0430\u043D\u043E\u0432\u0430, \u0410\u043D\u043D\u0430"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 0);
        QCOMPARE(db.rows(objectesSql), fets);
    }

    // Another computer writes while the open cleans: it holds the write lock when the open asks
    // for it, and, from the open's wait (the busy handler), swaps two participants' bibs, saves a
    // club of one of them, and deletes a judge and adds another on her row id, then commits. The
    // cleaning reads under the lock it then holds: each participant keeps her own name and club
    // (the other's save stays), and the new judge keeps her name. Both ways of finding the rows.
    void cleaningWhileAnotherComputerWrites_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::newRow("the rows noted") << true;
        QTest::newRow("every row (an earlier program's file)") << false;
    }
    void cleaningWhileAnotherComputerWrites()
    {
        QFETCH(bool, notes);
        const QString path = m_env->path(QStringLiteral("race.mdb"));
        copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        {
            Database db = Database::open(path);
            if (!notes)
                testsupport::treureNotesDeTextos(db);
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Club) values (10, ?, ?), (11, ?, ?)"),
                       {QStringLiteral("Serra\u00A0Puig, Ana"), QStringLiteral("Escola\u00A0A"), QStringLiteral("Vidal\u00A0Roca, Berta"),
                        QStringLiteral("Club\u00A0B")});
            db.execute(QStringLiteral("insert into Jutges (Nom, Club) values (?, 'Club A')"), {QStringLiteral("Jutge\u00A0A")});
            db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip) values (?, 'Club A')"), {QStringLiteral("Coach\u00A0A")});
        }
        const qint64 ana = 1, berta = 2;
        Database db = Database::open(path);
        Database altre = Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select IdGim from gim order by Dorsal")), (QList<QVariantList>{{ana}, {berta}}));
        struct Altre {
            Database *db;
            int crides = 0;
        } a{&altre};
        altre.beginTransaction();
        sqlite3_busy_handler(
            db.handle(),
            [](void *p, int) {
                auto *x = static_cast<Altre *>(p);
                if (x->crides++ == 0) {
                    Database &o = *x->db;
                    o.execute(QStringLiteral("update gim set Dorsal = 99 where Dorsal = 10"));
                    o.execute(QStringLiteral("update gim set Dorsal = 10 where Dorsal = 11"));
                    o.execute(QStringLiteral("update gim set Dorsal = 11 where Dorsal = 99"));
                    o.execute(QStringLiteral("update gim set Club = 'Club Nou' where Dorsal = 10"));
                    o.execute(QStringLiteral("delete from Jutges"));
                    o.execute(QStringLiteral("insert into Jutges (Nom, Club) values ('Jutge Nou', 'Club N')"));
                    o.commit();
                }
                return x->crides < 100 ? 1 : 0;
            },
            &a);
        store::netejarTextosDesats(db);
        sqlite3_busy_handler(db.handle(), nullptr, nullptr);
        QVERIFY(a.crides > 0);
        QCOMPARE(altre.rows(QStringLiteral("select IdGim, Dorsal, Cognoms, Club from gim order by IdGim")),
                 (QList<QVariantList>{{ana, 11, "Serra Puig, Ana", "Escola A"}, {berta, 10, "Vidal Roca, Berta", "Club Nou"}}));
        QCOMPARE(altre.rows(QStringLiteral("select rowid, Nom, Club from Jutges")), (QList<QVariantList>{{1, "Jutge Nou", "Club N"}}));
        QCOMPARE(altre.rows(QStringLiteral("select Entrenador from Entrenador")), (QList<QVariantList>{{"Coach A"}}));
        QCOMPARE(altre.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 0);
    }

    // The pass that notes a whole file (one of an earlier program, a repaired copy) notes exactly
    // the rows the triggers note as they are stored: the same values stored under the triggers in
    // one file and noted whole in another give the same notes. The values: each end of every range
    // of characters left without a note and the characters either side of it, alone and between
    // letters, blanks at either end, a NUL inside, malformed UTF-8 (stray continuation bytes,
    // overlong forms, surrogates, U+FFFE, a sequence cut short), numbers, blobs, NULL, and random
    // byte strings, in both noted columns.
    void wholeFileNotesAsTheTriggersDo()
    {
        QList<QByteArray> textos{"", " ", "a", " a", "a ", "a b", "  ", "a\tb", QByteArray("a\0 ", 3), QByteArray("\0\xc2\xa0", 3),
                                 "\x7f", "\x80", "a\xbf", "\xc0\x80", "\xc1\xbf", "\xed\xa0\x80", "\xef\xbf\xbe", "\xef\xbf\xbf",
                                 "\xe2\x80", "\xc3", "\xf4\x8f\xbf\xbf", "\xf8\x88\x80\x80\x80", "\xff", "\xfe\x80"};
        for (const char32_t c : {0x1fU, 0x20U, 0x7eU, 0x7fU, 0xa0U, 0xa1U, 0x24fU, 0x250U, 0x200fU, 0x2010U, 0x2027U, 0x2028U,
                                 0x301U, 0x202fU, 0xfffdU, 0x1f600U}) {
            const QByteArray u = QString::fromUcs4(&c, 1).toUtf8();
            textos << u << "a" + u + "b";
        }
        QRandomGenerator atzar(104);
        for (int i = 0; i < 3000; ++i) {
            QByteArray b(int(atzar.bounded(1, 8)), Qt::Uninitialized);
            for (char &x : b)
                x = char(atzar.bounded(4) == 0 ? atzar.bounded(0x20, 0x7f) : atzar.bounded(256));
            textos << b;
        }
        // Each value bound as a text, and the first ones as a blob; numbers and NULL besides.
        const auto lligar = [&](sqlite3_stmt *st, int col, int i) {
            if (i < textos.size())
                sqlite3_bind_text(st, col, textos.at(i).constData(), int(textos.at(i).size()), SQLITE_TRANSIENT);
            else if (i < 2 * textos.size())
                sqlite3_bind_blob(st, col, textos.at(i - textos.size()).constData(), int(textos.at(i - textos.size()).size()),
                                  SQLITE_TRANSIENT);
            else if (i % 3 == 0)
                sqlite3_bind_int64(st, col, -i);
            else if (i % 3 == 1)
                sqlite3_bind_double(st, col, i / 7.0);
            else
                sqlite3_bind_null(st, col);
        };
        const int valors = 2 * int(textos.size()) + 6;
        QList<QVariantList> notes[2];
        for (int f = 0; f < 2; ++f) {
            const QString path = m_env->path(QStringLiteral("notes%1.mdb").arg(f));
            copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
            Database db = Database::open(path);
            if (f == 1)
                testsupport::treureNotesDeTextos(db);
            store::Transaction tx(db);
            sqlite3_stmt *st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db.handle(), "insert into Jutges (rowid, Nom, Club) values (?, ?, ?)", -1, &st, nullptr),
                     SQLITE_OK);
            for (int i = 0; i < valors; ++i) {
                // Each value in Nom beside a plain club, and in Club beside a plain name.
                for (int costat = 0; costat < 2; ++costat) {
                    sqlite3_bind_int64(st, 1, 2 * i + costat + 1);
                    lligar(st, 2 + costat, i);
                    sqlite3_bind_text(st, 3 - costat, "Pla", 3, SQLITE_STATIC);
                    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
                    sqlite3_reset(st);
                }
            }
            sqlite3_finalize(st);
            if (f == 1)
                store::anotarTextosPerNetejar(db);
            tx.commit();
            notes[f] = db.rows(QStringLiteral("select Fila from TextosPerNetejar where Taula = 'Jutges' order by Fila"));
        }
        QVERIFY(notes[0].size() > 1000);
        QCOMPARE(notes[1], notes[0]);
    }

    // The cleaning writes the noted rows without the noting triggers running over them (what they
    // would note goes with the other notes), and leaves the triggers as they were.
    void cleaningRunsNoNotingTrigger()
    {
        const QString path = m_env->path(QStringLiteral("cleaning.mdb"));
        copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        Database db = Database::open(path);
        db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Club) VALUES (10, ?, ?), (11, 'Net, Nom', 'Club B')"),
                   {QStringLiteral("Serra\u00A0Puig, Ana"), QStringLiteral("Club\u00A0A")});
        db.execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, Nom, Categoria, Club, Subdivisio, Rotacio, OrdrePas) "
                                  "VALUES (10, 1, ?, 'Cat A', 'Club B', 1, '1', 1)"),
                   {QStringLiteral("Serra\u00A0Puig, Ana")});
        const QString disparadors = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
        const QList<QVariantList> abans = db.rows(disparadors);
        QStringList disparats;
        sqlite3_trace_v2(
            db.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *, void *x) {
                const char *sql = static_cast<const char *>(x);
                if (sql && qstrncmp(sql, "-- TRIGGER ", 11) == 0)
                    static_cast<QStringList *>(context)->append(QString::fromUtf8(sql + 11));
                return 0;
            },
            &disparats);
        QCOMPARE(store::netejarTextosDesats(db), 2);
        sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
        QCOMPARE(disparats, QStringList());
        QCOMPARE(db.rows(disparadors), abans);
        QCOMPARE(db.rows(QStringLiteral("SELECT Cognoms, Club FROM gim ORDER BY Dorsal")),
                 (QList<QVariantList>{{"Serra Puig, Ana", "Club A"}, {"Net, Nom", "Club B"}}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Nom FROM Rot")).toString(), QStringLiteral("Serra Puig, Ana"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TextosPerNetejar")).toInt(), 0);
        QVERIFY(!store::textosPerNetejar(db));
    }

    // Every text the triggers let pass without a note is one the cleaning leaves as it is: each
    // character of the blank, printable ASCII, Latin-1, Latin extended and the dashes and quotes,
    // alone and between letters.
    void textsLeftWithoutANoteAreClean()
    {
        QList<QPair<char16_t, char16_t>> trams{{0x20, 0x7E}, {0xA1, 0x24F}, {0x2010, 0x2027}};
        for (const auto &t : trams)
            for (char16_t c = t.first; c <= t.second; ++c) {
                const QString sol(QChar{c});
                const QString entre = QStringLiteral("a") + sol + QStringLiteral("b");
                if (c != u' ')
                    QVERIFY2(common::textNet(sol) == sol, qPrintable(QString::number(c, 16)));
                QVERIFY2(common::textNet(entre) == entre, qPrintable(QString::number(c, 16)));
            }
    }

    void currentFileUntouched_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("current") << store::VersioCompeticio;
        QTest::newRow("later") << 23;
    }
    void currentFileUntouched()
    {
        QFETCH(int, version);
        const QString path = m_env->path(QStringLiteral("current.mdb"));
        copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("UPDATE Dades SET Versio = ?"), {version});
        }
        const QByteArray before = fileBytes(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        if (version > store::VersioCompeticio) {
            try {
                store::ActualitzarVersioCompeticio(path);
                QFAIL("a newer file was taken");
            } catch (const store::VersioPosterior &e) {
                QCOMPARE(e.versio(), version);
                QCOMPARE(e.versioPrograma(), store::VersioCompeticio);
            }
            QVERIFY(!upgrade(path));
        } else {
            QCOMPARE(store::ActualitzarVersioCompeticio(path), version);
        }
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
    }

    // A stored version that is no version of this program (past 32 bits, one that 32 bits would
    // wrap to an old version, a negative one, a text, a newer one) stops every ladder at once,
    // before anything is written: as newer than the program, or as damaged.
    void storedVersionRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("newer");  // the version told as newer; -1 for a damaged file
        const struct {
            const char *kind;
            int program;
        } kinds[] = {{"competition", store::VersioCompeticio}, {"query", store::VersioConsulta},
                     {"general", store::VersioGeneral}, {"format", store::VersioFormat}};
        for (const auto &k : kinds) {
            QTest::addRow("%s 2^31", k.kind) << k.kind << QVariant(qint64(2147483648LL)) << qint64(2147483648LL);
            QTest::addRow("%s 2^32+5", k.kind) << k.kind << QVariant(qint64(4294967301LL)) << qint64(4294967301LL);
            QTest::addRow("%s negative", k.kind) << k.kind << QVariant(qint64(-2000000000LL)) << qint64(-1);
            QTest::addRow("%s text", k.kind) << k.kind << QVariant(QStringLiteral("vint")) << qint64(-1);
            QTest::addRow("%s fraction", k.kind) << k.kind << QVariant(2.5) << qint64(-1);
            QTest::addRow("%s newer", k.kind) << k.kind << QVariant(qint64(k.program + 3)) << qint64(k.program + 3);
        }
    }
    void storedVersionRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, stored);
        QFETCH(qint64, newer);
        const QString path = m_env->path(QStringLiteral("refused-%1.mdb").arg(kind));
        QString table = QStringLiteral("Dades");
        if (kind == QLatin1String("competition")) {
            copyFile(shippedFile(QStringLiteral("Gim~¬.mdb")), path);
        } else if (kind == QLatin1String("query")) {
            copyFile(shippedFile(QStringLiteral("Consulta.mdb")), path);
        } else if (kind == QLatin1String("general")) {
            copyFile(shippedFile(QStringLiteral("General.mdb")), path);
            table = QStringLiteral("El Meu Equip");
        } else {
            copyFile(shippedFile(QStringLiteral("format.mdb")), path);
            table = QStringLiteral("Versio");
        }
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("UPDATE [%1] SET Versio = ?").arg(table), {stored});
            QCOMPARE(db.scalar(QStringLiteral("SELECT typeof(Versio) FROM [%1]").arg(table)).toString(),
                     QString::fromLatin1(stored.typeId() == QMetaType::QString ? "text"
                                         : stored.typeId() == QMetaType::Double ? "real"
                                                                                 : "integer"));
        }
        const QByteArray before = fileBytes(path);
        try {
            upgradeWithoutStock(kind, path);
            QFAIL("the file was taken");
        } catch (const store::VersioPosterior &e) {
            QCOMPARE(e.versio(), newer);
            QCOMPARE(e.path(), path);
        } catch (const store::VersioDanyada &e) {
            QCOMPARE(newer, qint64(-1));
            QCOMPARE(e.path(), path);
        }
        QCOMPARE(fileBytes(path), before);
    }

    // A version table that must hold exactly one row and holds none or several makes a damaged
    // file, whatever its rows say (here the first is below the program's version, the second
    // above): every ladder stops before anything is written.
    void versionTableOfOneRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        for (const char *kind : {"competition", "query", "general", "format"})
            for (int rows : {0, 2})
                QTest::addRow("%s, %d rows", kind, rows) << kind << rows;
    }
    void versionTableOfOneRow()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        const QString path = m_env->path(QStringLiteral("rows-%1.mdb").arg(kind));
        const struct {
            const char *kind, *shipped, *table;
            int below, program;
        } kinds[] = {{"competition", "Gim~¬.mdb", "Dades", 15, store::VersioCompeticio},
                     {"query", "Consulta.mdb", "Dades", 1, store::VersioConsulta},
                     {"general", "General.mdb", "El Meu Equip", 3, store::VersioGeneral},
                     {"format", "format.mdb", "Versio", 3, store::VersioFormat}};
        for (const auto &k : kinds) {
            if (kind != QLatin1String(k.kind))
                continue;
            copyFile(shippedFile(QString::fromUtf8(k.shipped)), path);
            Database db = Database::open(path);
            const QString table = QStringLiteral("[%1]").arg(QString::fromLatin1(k.table));
            if (rows == 0) {
                db.execute(QStringLiteral("DELETE FROM ") + table);
            } else {
                db.execute(QStringLiteral("UPDATE %1 SET Versio = ?").arg(table), {k.below});
                db.execute(QStringLiteral("INSERT INTO %1 (Versio) VALUES (?)").arg(table), {k.program + 1});
            }
        }
        const QByteArray before = fileBytes(path);
        try {
            upgradeWithoutStock(kind, path);
            QFAIL("the file was taken");
        } catch (const store::FitxerDanyat &e) {
            QCOMPARE(e.causa(), store::FitxerDanyat::Causa::Files);
            QCOMPARE(e.files(), qint64(rows));
            QCOMPARE(e.path(), path);
        }
        QCOMPARE(fileBytes(path), before);
    }

    // A step cut short by an older program left some of its columns: the step runs again.
    void stepAgainAfterInterruption()
    {
        const QString path = m_env->path(QStringLiteral("half.mdb"));
        buildOldCompetition(path, 5);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("ALTER TABLE Dades ADD COLUMN Qualificacio BOOLEAN NOT NULL DEFAULT 0"));
            db.execute(QStringLiteral("ALTER TABLE Dades ADD COLUMN QInd INTEGER"));
            db.execute(QStringLiteral("ALTER TABLE gim ADD COLUMN QCor INTEGER"));
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT QInd FROM Dades")), QStringLiteral("24"));
        QVERIFY(db.hasColumn(QStringLiteral("gim"), QStringLiteral("QConjun")));
    }

    // A failing step ends the run and the whole ladder is undone: the file is left as it was.
    void failingStepEndsTheRun()
    {
        const QString path = m_env->path(QStringLiteral("norot.mdb"));
        buildOldCompetition(path, 5);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("DROP TABLE Rot"));
        }
        const QByteArray before = fileBytes(path);
        QVERIFY_THROWS_EXCEPTION(store::StoreError, store::ActualitzarVersioCompeticio(path));
        QCOMPARE(fileBytes(path), before);
        Database db = Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 5);
        QVERIFY(!db.hasColumn(QStringLiteral("Dades"), QStringLiteral("MaxNotesEquip")));
        QVERIFY(!db.hasColumn(QStringLiteral("AparellsConjunts"), QStringLiteral("TotCor")));
    }

    // Without Versio the file gets it and passes every step; the columns it has are skipped and
    // the ones it lacks (here those of the first step) are added.
    void competitionWithoutVersion()
    {
        const QString path = m_env->path(QStringLiteral("noversion.mdb"));
        buildOldCompetition(path, 0);
        {
            Database db = Database::open(path);
            dropColumn(db, QStringLiteral("Dades"), QStringLiteral("Versio"));
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        Database db = Database::open(path);
        for (const char *c : {"Institucio", "NoEquip", "Conjunt"})
            QVERIFY(db.hasColumn(QStringLiteral("Baixes"), QString::fromLatin1(c)));
        QCOMPARE(text(db, QStringLiteral("SELECT QInd FROM Dades")), QStringLiteral("24"));
    }

    // Of the tables of one row shape (as many columns) in a file the program makes (the template,
    // and in a competition the program's own tables), one at most has no index, so that rows of one
    // found in another's place disagree with an index. A file an earlier release made, at
    // this version or an older one, gets those the template holds from the upgrade, as the template
    // holds them; a second pass writes nothing.
    void rowIndexes_data()
    {
        QTest::addColumn<bool>("consulta");
        QTest::addColumn<int>("version");
        QTest::newRow("competition, this version") << false << store::VersioCompeticio;
        QTest::newRow("competition, version 19") << false << 19;
        QTest::newRow("query, this version") << true << store::VersioConsulta;
        QTest::newRow("query, version 0") << true << 0;
    }
    void rowIndexes()
    {
        QFETCH(bool, consulta);
        QFETCH(int, version);
        const QString plantilla = shippedFile(consulta ? QStringLiteral("Consulta.mdb") : QStringLiteral("Gim~¬.mdb"));
        const QString objectes = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND name = ?");
        QList<QVariantList> shipped;
        {
            const QString path = m_env->path(QStringLiteral("shapes.mdb"));
            copyFile(plantilla, path);
            Database db = Database::open(path);
            if (!consulta)
                for (const QString &t : store::taulesPrograma()) {
                    db.execute(store::creacioTaulaPrograma(t));
                    for (const QString &index : store::indexosTaulaPrograma(t))
                        db.execute(index);
                }
            QMap<qsizetype, QStringList> perForma;
            for (const QString &t : db.tableNames())
                if (!t.startsWith(QLatin1String("sqlite_")))
                    perForma[db.columnNames(t).size()] << t;
            for (const QStringList &forma : std::as_const(perForma)) {
                QStringList sense;
                for (const QString &t : forma)
                    if (db.rows(QStringLiteral("PRAGMA index_list([%1])").arg(t)).isEmpty())
                        sense << t;
                QVERIFY2(sense.size() <= 1, qPrintable(sense.join(QLatin1Char(' ')) + QStringLiteral(" have no index")));
            }
            for (const QString &index : store::indexosDeFila(consulta)) {
                const QList<QVariantList> r = db.rows(objectes, {index});
                QVERIFY2(r.size() == 1, qPrintable(index));
                shipped << r;
            }
        }
        const QString path = m_env->path(QStringLiteral("row-indexes.mdb"));
        if (consulta && version == 0)
            buildOldQuery(path);
        else if (consulta)
            copyFile(plantilla, path);
        else
            buildOldCompetition(path, version);
        {
            Database db = Database::open(path);
            for (const QString &index : store::indexosDeFila(consulta))
                db.execute(QStringLiteral("DROP INDEX [%1]").arg(index));
        }
        const auto upgrade = [&] {
            return consulta ? store::ActualitzarVersioConsulta(path) : store::ActualitzarVersioCompeticio(path);
        };
        QCOMPARE(upgrade(), consulta ? store::VersioConsulta : store::VersioCompeticio);
        {
            Database db = Database::open(path);
            QList<QVariantList> made;
            for (const QString &index : store::indexosDeFila(consulta))
                made << db.rows(objectes, {index});
            QCOMPARE(made, shipped);
            QVERIFY(db.integrityProblems().isEmpty());
            // No query comparing, ordering or reading a column reads through them (their texts
            // are compared as stored, a text first), so no result changes its order.
            for (const QString &index : store::indexosDeFila(consulta)) {
                const QString taula = db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = ?"), {index}).toString();
                for (const QString &c : db.columnNames(taula))
                    for (const QString &sql : {QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?"), QStringLiteral("SELECT * FROM [%1] WHERE [%2] > ?"),
                                               QStringLiteral("SELECT [%2] FROM [%1] ORDER BY [%2]"), QStringLiteral("SELECT DISTINCT [%2] FROM [%1]"),
                                               QStringLiteral("SELECT min([%2]) FROM [%1]")}) {
                        QStringList pla;
                        for (const QVariantList &r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.arg(taula, c),
                                                             sql.contains(QLatin1Char('?')) ? QVariantList{1} : QVariantList{}))
                            pla << r.last().toString();
                        QVERIFY2(!pla.join(QLatin1Char('|')).contains(index), qPrintable(sql.arg(taula, c) + QStringLiteral(": ") + pla.join(QLatin1Char('|'))));
                    }
            }
            // Not unique: a table whose rows repeat takes them.
            store::Transaction tx(db);
            for (const QString &index : store::indexosDeFila(consulta)) {
                const QString taula = db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = ?"), {index}).toString();
                for (int i = 0; i < 2; ++i)
                    db.execute(QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(taula));
            }
        }
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(upgrade(), consulta ? store::VersioConsulta : store::VersioCompeticio);
        QVERIFY(fileBytes(path) == bytes);
    }

    // An index of the user's under the name of one of those, defined otherwise (over other columns,
    // on another table, unique), is theirs: the open keeps it as it is and makes none under that
    // name, makes the others, and the file passes the whole check; a second pass writes nothing.
    void usersIndexUnderARowIndexName_data()
    {
        QTest::addColumn<bool>("consulta");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("sql");
        const int ara = store::VersioCompeticio;
        QTest::newRow("other columns") << false << ara << "Grups_Fila" << "CREATE INDEX Grups_Fila ON Grups (Grup DESC)";
        QTest::newRow("another table") << false << ara << "Horari_Fila" << "CREATE INDEX Horari_Fila ON gim (Cognoms, Dorsal)";
        QTest::newRow("unique") << false << ara << "Vincles_Fila" << "CREATE UNIQUE INDEX [Vincles_Fila] ON [Vincles] ([Vincle] COLLATE BINARY)";
        QTest::newRow("version 19, other columns") << false << 19 << "PenEquip_Fila" << "CREATE INDEX PenEquip_Fila ON PenEquip (Club)";
        QTest::newRow("query, other columns") << true << store::VersioConsulta << "Competicio_Fila"
                                              << "CREATE INDEX Competicio_Fila ON Competicio (Lloc COLLATE JET)";
    }
    void usersIndexUnderARowIndexName()
    {
        QFETCH(bool, consulta);
        QFETCH(int, version);
        QFETCH(QString, index);
        QFETCH(QString, sql);
        const QString path = m_env->path(QStringLiteral("users-row-index.mdb"));
        if (consulta)
            copyFile(shippedFile(QStringLiteral("Consulta.mdb")), path);
        else
            buildOldCompetition(path, version);
        {
            Database db = Database::open(path);
            for (const QString &i : store::indexosDeFila(consulta))
                db.execute(QStringLiteral("DROP INDEX IF EXISTS [%1]").arg(i));
            db.execute(sql);
        }
        const auto upgrade = [&] {
            return consulta ? store::ActualitzarVersioConsulta(path) : store::ActualitzarVersioCompeticio(path);
        };
        QCOMPARE(upgrade(), consulta ? store::VersioConsulta : store::VersioCompeticio);
        {
            Database db = Database::open(path);
            QCOMPARE(db.rows(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ?"), {index}),
                     (QList<QVariantList>{{QStringLiteral("index"), sql}}));
            for (const QString &i : store::indexosDeFila(consulta))
                if (i != index)
                    QVERIFY2(store::indexDeFilaPropi(i, db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {i}).toString()),
                             qPrintable(i));
            QVERIFY(db.integrityProblems().isEmpty());
        }
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(upgrade(), consulta ? store::VersioConsulta : store::VersioCompeticio);
        QVERIFY(fileBytes(path) == bytes);
    }

    // Another computer's open makes one of those indexes, or its user one of theirs under that name,
    // while this open finds it missing: the open makes the others and keeps theirs.
    void rowIndexMadeMeanwhile_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("the program's") << "CREATE INDEX [Grups_Fila] ON [Grups] ([Grup] COLLATE BINARY)";
        QTest::newRow("the user's") << "CREATE INDEX Grups_Fila ON Grups (Grup DESC)";
    }
    void rowIndexMadeMeanwhile()
    {
        QFETCH(QString, sql);
        const QString path = m_env->path(QStringLiteral("row-index-meanwhile.mdb"));
        buildOldCompetition(path, store::VersioCompeticio);
        {
            Database db = Database::open(path);
            for (const QString &i : store::indexosDeFila(false))
                db.execute(QStringLiteral("DROP INDEX IF EXISTS [%1]").arg(i));
        }
        Database altre = Database::open(path);
        store::indexosDeFilaHook() = [&](Database &) { altre.execute(sql); };
        const auto clear = qScopeGuard([] { store::indexosDeFilaHook() = nullptr; });
        int versio = 0;
        try {
            versio = store::ActualitzarVersioCompeticio(path);
        } catch (const store::StoreError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(versio, store::VersioCompeticio);
        Database db = Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Grups_Fila'")).toString(), sql);
        for (const QString &i : store::indexosDeFila(false))
            QVERIFY2(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"), {i}).toInt() == 1, qPrintable(i));
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // The program's unique indexes are the template's and its own tables' unique indexes made by
    // their own definition; every other shipped file's unique indexes are their tables' own
    // constraints, which no file lacks while it holds the table.
    void uniqueIndexesOfTheShippedFiles()
    {
        const QString unics = QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_index_list(m.tbl_name) l "
                                             "WHERE m.type = 'index' AND l.name = m.name AND l.[unique] AND l.origin = 'c' ORDER BY 1");
        const auto noms = [&](const QString &fitxer) {
            QStringList out;
            Database db = Database::open(shippedFile(fitxer));
            for (const QVariantList &r : db.rows(unics))
                out << r.value(0).toString();
            return out;
        };
        QStringList programa;
        for (const QString &t : store::taulesPrograma())
            for (const QString &index : store::indexosTaulaPrograma(t))
                if (index.startsWith(QLatin1String("Create unique"), Qt::CaseInsensitive))
                    programa << index.section(QLatin1Char(' '), 6, 6);
        QCOMPARE(store::indexosUnics(false), noms(QStringLiteral("Gim~¬.mdb")) + programa);
        QCOMPARE(store::indexosUnics(true), noms(QStringLiteral("Consulta.mdb")));
        QVERIFY(store::indexosUnics(true).isEmpty());
        for (const char *f : {"General.mdb", "NewGener.mdb", "format.mdb", "RScreen.mdb"})
            QVERIFY2(noms(QString::fromLatin1(f)).isEmpty(), f);
    }

    // A unique index of the program's that a file lacks (a repair could not make it over rows that
    // shared its values): the open makes it once the rows allow it, at the current version and at
    // the end of the ladder, decided under the write lock; while they refuse it the file opens,
    // every row as it was, and the values held twice are told, at every open; a name the file gives
    // anything of its user's is theirs. Once made, a value written twice is refused again.
    //   prep: SQL run once the index is dropped; hook: another computer's SQL between the open's
    //   finding and its lock; fet: the index is there as shipped after the open; valors: the
    //   values told as held twice (none: nothing told); propi: the definition kept under the name
    void missingUniqueIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("prep");
        QTest::addColumn<QString>("hook");
        QTest::addColumn<bool>("fet");
        QTest::addColumn<QVariantList>("valors");
        QTest::addColumn<QString>("propi");
        const int ara = store::VersioCompeticio;
        const QString gim = QStringLiteral("gim_Licencia");
        const QString dos = QStringLiteral("UPDATE gim SET Licencia = 500 WHERE Dorsal = 12");
        const QVariantList cap;
        const QVariantList l500{500};
        for (const int v : {ara, 21, 19}) {
            QTest::addRow("gim_Licencia, v%d, rows allow it", v) << gim << v << "" << "" << true << cap << "";
            QTest::addRow("gim_Licencia, v%d, a licence twice", v) << gim << v << dos << "" << false << l500 << "";
        }
        QTest::newRow("CorreccionsClau, rows allow it") << "CorreccionsClau" << ara << "" << "" << true << cap << "";
        QTest::newRow("CorreccionsClau, alike but for case")
            << "CorreccionsClau" << ara << "UPDATE Correccions SET IdGim = 7, Columna = 'd1' WHERE Num = 12" << "" << false
            << QVariantList{7, 1, QStringLiteral("D1")} << "";
        QTest::newRow("CorreccionsNum, a bib twice")
            << "CorreccionsNum" << ara << "UPDATE Correccions SET Num = 13 WHERE Num = 14" << "" << false
            << QVariantList{13, 1, QStringLiteral("E1")} << "";
        for (const char *propi : {"CREATE TABLE GIM_LICENCIA (x)", "CREATE VIEW gim_Licencia AS SELECT 1",
                                  "CREATE TRIGGER gim_Licencia AFTER INSERT ON Rot BEGIN SELECT 1; END",
                                  "CREATE INDEX gim_Licencia ON gim (Cognoms)"})
            QTest::addRow("the user's: %s", propi) << gim << ara << (dos + QStringLiteral("|") + QString::fromLatin1(propi)) << ""
                                                   << false << cap << QString::fromLatin1(propi);
        QTest::newRow("another computer makes it meanwhile")
            << gim << ara << "" << "CREATE UNIQUE INDEX [gim_Licencia] ON [gim] ([Licencia])" << true << cap << "";
        QTest::newRow("another computer writes a licence twice meanwhile") << gim << ara << "" << dos << false << l500 << "";
        QTest::newRow("another computer mends the licence meanwhile")
            << gim << ara << dos << "UPDATE gim SET Licencia = 502 WHERE Dorsal = 12" << true << cap << "";
        QTest::newRow("its user makes theirs meanwhile")
            << gim << ara << "" << "CREATE INDEX gim_Licencia ON gim (Cognoms)" << false << cap << "CREATE INDEX gim_Licencia ON gim (Cognoms)";
    }
    void missingUniqueIndex()
    {
        QFETCH(QString, index);
        QFETCH(int, version);
        QFETCH(QString, prep);
        QFETCH(QString, hook);
        QFETCH(bool, fet);
        QFETCH(QVariantList, valors);
        QFETCH(QString, propi);
        const bool gim = index == QLatin1String("gim_Licencia");
        const QString taula = gim ? QStringLiteral("gim") : QStringLiteral("Correccions");
        QString shipped;
        if (gim) {
            Database plantilla = Database::open(shippedFile(QStringLiteral("Gim~¬.mdb")));
            shipped = plantilla.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {index}).toString();
        } else {
            for (const QString &sql : store::indexosTaulaPrograma(taula))
                if (sql.contains(QLatin1Char(' ') + index + QLatin1Char(' ')))
                    shipped = sql;
        }
        QVERIFY(!shipped.isEmpty());
        const QString path = m_env->path(QStringLiteral("unique-index.mdb"));
        buildOldCompetition(path, version);
        {
            Database db = Database::open(path);
            store::Transaction tx(db);
            db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (11, 'Carla', 500), (12, 'Dana', 501)"));
            if (!gim) {
                db.execute(store::creacioTaulaPrograma(taula));
                for (const QString &sql : store::indexosTaulaPrograma(taula))
                    db.execute(sql);
                db.execute(QStringLiteral("INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (11, 1, 'D1', 7), "
                                          "(12, 1, 'D2', 8), (13, 1, 'E1', NULL), (14, 1, 'E1', NULL)"));
            }
            db.execute(QStringLiteral("DROP INDEX [%1]").arg(index));
            for (const QString &sql : prep.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                QCOMPARE(sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            tx.commit();
        }
        const QString files = QStringLiteral("SELECT rowid, * FROM [%1] ORDER BY rowid").arg(taula);
        const QList<QVariantList> abans = Database::open(path).rows(files);
        const auto obrir = [&] {
            QVector<store::IndexUnicRefusat> refusats;
            int v = 0;
            try {
                v = store::ActualitzarVersioCompeticio(path, QString(), QString(), nullptr, false, &refusats);
            } catch (const store::StoreError &e) {
                QTest::qFail(qPrintable(e.description()), __FILE__, __LINE__);
            }
            if (v != store::VersioCompeticio)
                QTest::qFail("the file was not brought to the current version", __FILE__, __LINE__);
            return refusats;
        };
        const auto definicio = [&] {
            return Database::open(path).scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {index});
        };
        // As the engine keeps a definition: without regard to case or "if not exists".
        const auto comparable = [](QString sql) { return sql.toLower().remove(QLatin1String(" if not exists")); };
        QVector<store::IndexUnicRefusat> esperats;
        if (!valors.isEmpty()) {
            const QStringList columnes = gim ? QStringList{QStringLiteral("Licencia")}
                           : QStringList{index == QLatin1String("CorreccionsClau") ? QStringLiteral("IdGim") : QStringLiteral("Num"),
                                         QStringLiteral("Aparell"), QStringLiteral("Columna")};
            esperats << store::IndexUnicRefusat{index, taula, columnes, valors};
        }
        Database altre = Database::open(path);
        if (!hook.isEmpty())
            store::indexosUnicsHook() = [&](Database &) { altre.execute(hook); };
        const auto clear = qScopeGuard([] { store::indexosUnicsHook() = nullptr; });
        QVector<store::IndexUnicRefusat> refusats = obrir();
        if (QTest::currentTestFailed())
            return;
        store::indexosUnicsHook() = nullptr;
        // The values told are those held twice, compared as the index compares them.
        QCOMPARE(refusats.size(), esperats.size());
        for (qsizetype i = 0; i < refusats.size(); ++i) {
            QCOMPARE(refusats.at(i).index, esperats.at(i).index);
            QCOMPARE(refusats.at(i).taula, esperats.at(i).taula);
            QCOMPARE(refusats.at(i).columnes, esperats.at(i).columnes);
            QCOMPARE(refusats.at(i).valors.size(), valors.size());
            for (qsizetype c = 0; c < valors.size(); ++c)
                QCOMPARE(refusats.at(i).valors.at(c).toString().toUpper(), valors.at(c).toString());
        }
        if (fet)
            QCOMPARE(comparable(definicio().toString()), comparable(shipped));
        else if (!propi.isEmpty())
            QCOMPARE(definicio().toString(), propi);
        else
            QVERIFY(definicio().isNull());
        {
            Database db = Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            // Every row as it was (but another computer's write, or the ladder's).
            if (version == store::VersioCompeticio && (hook.isEmpty() || hook.startsWith(QLatin1String("CREATE"))))
                QCOMPARE(db.rows(files), abans);
        }
        // A second open tells the same and writes nothing.
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(obrir(), refusats);
        QVERIFY(fileBytes(path) == bytes);
        if (!valors.isEmpty()) {
            // Looked at only, as a file opened for reading is.
            {
                Database db = Database::open(path);
                QCOMPARE(store::indexosUnicsRefusats(db, false), refusats);
            }
            // Mended by its user, the next open makes it.
            Database::open(path).execute(gim ? QStringLiteral("UPDATE gim SET Licencia = 502 WHERE Dorsal = 12")
                                             : QStringLiteral("DELETE FROM Correccions WHERE Columna = 'd1' COLLATE BINARY OR rowid = 4"));
            QVERIFY(obrir().isEmpty());
            QCOMPARE(comparable(definicio().toString()), comparable(shipped));
            fet = true;
        }
        if (!fet)
            return;
        // The guard holds again: a value written twice is refused as a duplicate.
        Database db = Database::open(path);
        try {
            db.execute(gim ? QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (20, 'Eva', 500)")
                           : QStringLiteral("INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (%1)")
                                 .arg(index == QLatin1String("CorreccionsClau") ? QStringLiteral("30, 1, 'D1', 7")
                                                                                : QStringLiteral("13, 1, 'E1', NULL")));
            QFAIL("a value written twice was taken");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::DuplicateKey);
        }
    }

    // A file of the previous version gets the indexes the scoring desk reads through with its last
    // step, and the desk's queries go through them; the shipped template has them already.
    void olderFileGetsTheIndexes()
    {
        const QStringList indexes{QStringLiteral("Rot_NumCon"), QStringLiteral("Rot_OrdrePas"),
                                  QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("gim_Categoria")};
        auto present = [](Database &db, const QString &name) {
            return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name})
                       .toInt() == 1;
        };
        auto plan = [](Database &db, const QString &sql, const QVariantList &params = {}) {
            QStringList steps;
            for (const QVariantList &r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
                steps << r.last().toString();
            return steps.join(QLatin1Char('|'));
        };
        {
            Database shipped = Database::open(shippedFile(QStringLiteral("Gim~¬.mdb")));
            for (const QString &name : indexes)
                QVERIFY2(present(shipped, name), qPrintable(name));
        }
        const QString path = m_env->path(QStringLiteral("old-indexes.mdb"));
        buildOldCompetition(path, 19);
        {
            Database db = Database::open(path);
            for (const QString &name : indexes)
                db.execute(QStringLiteral("DROP INDEX IF EXISTS [%1]").arg(name));
        }
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
        Database db = Database::open(path);
        for (const QString &name : indexes)
            QVERIFY2(present(db, name), qPrintable(name));
        QVERIFY(plan(db, QStringLiteral("select max(NumCon) from Rot")).contains(QLatin1String("Rot_NumCon")));
        QVERIFY(plan(db, QStringLiteral("select Num from Rot where OrdrePas > 3 order by OrdrePas limit 1"))
                    .contains(QLatin1String("Rot_OrdrePas")));
        QVERIFY(plan(db, QStringLiteral("select rowid from gim where Categoria = ? and Conjunt = 0"), {QStringLiteral("A")})
                    .contains(QLatin1String("gim_Categoria")));
        // A second run finds nothing to do.
        QCOMPARE(store::ActualitzarVersioCompeticio(path), store::VersioCompeticio);
    }

    // A Versio without a value ends the run before any change.
    void nullVersionStops()
    {
        const QString path = m_env->path(QStringLiteral("nullversion.mdb"));
        buildOldCompetition(path, 0);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("UPDATE Dades SET Versio = NULL"));
        }
        const QByteArray before = fileBytes(path);
        QVERIFY(!upgrade(path));
        QCOMPARE(fileBytes(path), before);
    }

    // The options choose the file and its ladder.
    void upgradeOfTheOpenFile()
    {
        const QString competition = m_env->path(QStringLiteral("open-competition.mdb"));
        buildOldCompetition(competition, 0);
        QVERIFY(upgrade(competition));
        {
            Database db = Database::open(competition);
            QCOMPARE(db.scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), store::VersioCompeticio);
        }

        const QString query = m_env->path(QStringLiteral("open-query.mdb"));
        buildOldQuery(query);
        QVERIFY(upgrade(query, true));
        Database db = Database::open(query);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 2);
    }

    void queryLadder()
    {
        const QString path = m_env->path(QStringLiteral("query.mdb"));
        buildOldQuery(path);
        QCOMPARE(store::ActualitzarVersioConsulta(path), store::VersioConsulta);
        Database db = Database::open(path);
        Database shipped = Database::open(shippedFile(QStringLiteral("Consulta.mdb")));
        for (const QString &table : shipped.tableNames())
            QCOMPARE(lowerColumns(db, table), lowerColumns(shipped, table));
        QCOMPARE(text(db, QStringLiteral("SELECT Desempat || '/' || SelNotesIndividual || '/' || NumNotesIndividual || '/' || "
                                         "SelNotesEquips || '/' || NumNotesEquips FROM Dades")),
                 QStringLiteral("0/0/3/0/10"));
        QCOMPARE(text(db, QStringLiteral("SELECT MaxNotesEquip FROM Dades")), QStringLiteral("<null>"));

        // At its last version the file is left alone.
        db.close();
        const QByteArray before = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioConsulta(path), 2);
        QCOMPARE(fileBytes(path), before);
    }

    void generalLadder()
    {
        const QString path = m_env->path(QStringLiteral("General.mdb"));
        const QString stock = m_env->path(QStringLiteral("NewGener.mdb"));
        buildOldGeneral(path);
        buildNewGener(stock);
        QCOMPARE(store::ActualitzarVersioGeneral(path, stock), store::VersioGeneral);

        Database db = Database::open(path);
        Database shipped = Database::open(shippedFile(QStringLiteral("General.mdb")));
        for (const char *table : {"Federacio", "El Meu Equip"})
            QCOMPARE(lowerColumns(db, QString::fromLatin1(table)), lowerColumns(shipped, QString::fromLatin1(table)));
        for (const char *table : RegistryKeyTables)
            QCOMPARE(db.columnNames(QString::fromLatin1(table)), shipped.columnNames(QString::fromLatin1(table)));
        // The federations the registry lacked, in the order of their names, with every column.
        QStringList federations;
        for (const QVariantList &row : db.rows(QStringLiteral("SELECT Federacio, abre, Ter FROM Federacio ORDER BY rowid")))
            federations << row.at(0).toString() + QLatin1Char('/') + row.at(1).toString() + QLatin1Char('/') + row.at(2).toString();
        QCOMPARE(federations, QStringList({QStringLiteral("(Cap)//"), QStringLiteral("Federació Espanyola/ESP/"),
                                           QStringLiteral("Alfa/AAA/A1"), QStringLiteral("Zeta/ZZZ/Z1")}));
        QCOMPARE(text(db, QStringLiteral("SELECT count(*) FROM Categoria")), QStringLiteral("2"));
        QCOMPARE(text(db, QStringLiteral("SELECT count(*) FROM Categoria WHERE TotCor = 5 AND TotAro = 5 AND TotPil = 5 "
                                         "AND TotMas = 5 AND TotCin = 5 AND TotMan = 5")),
                 QStringLiteral("2"));
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM [El Meu Equip]")), QStringLiteral("5"));

        db.close();
        const QByteArray before = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioGeneral(path, stock), 5);
        QCOMPARE(fileBytes(path), before);
    }

    // A registry from before the record keys gets them at the upgrade: every row keeps its values
    // and its rowid as its key, the tables keep their unique codes and their collation, and a row
    // added after the last one was deleted takes a new key. A registry that has them is left as it
    // is.
    void registryRecordKeys()
    {
        const QString path = m_env->path(QStringLiteral("General-keys.mdb"));
        copyFile(shippedFile(QStringLiteral("General.mdb")), path);
        {
            Database db = Database::open(path);
            for (const char *t : RegistryKeyTables)
                dropRegistryKey(db, QString::fromLatin1(t));
            QVERIFY(!db.hasColumn(QStringLiteral("Gimnasta"), QStringLiteral("IdAuto")));
            for (const char *nom : {"Anna", "Berta", "Carla"})
                db.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Nom) VALUES (?, ?, ?)"),
                           {db.scalar(QStringLiteral("SELECT count(*) + 1 FROM Gimnasta")), QString::fromLatin1(nom), QString::fromLatin1(nom)});
            db.execute(QStringLiteral("DELETE FROM Gimnasta WHERE Nom = 'Berta'"));
            db.execute(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (1, -1, 'A')"));
        }
        const QString stock = m_env->path(QStringLiteral("NewGener-keys.mdb"));
        buildNewGener(stock);
        QCOMPARE(store::ActualitzarVersioGeneral(path, stock), store::VersioGeneral);

        Database db = Database::open(path);
        Database shipped = Database::open(shippedFile(QStringLiteral("General.mdb")));
        for (const char *t : RegistryKeyTables)
            QCOMPARE(db.columnNames(QString::fromLatin1(t)), shipped.columnNames(QString::fromLatin1(t)));
        QCOMPARE(text(db, QStringLiteral("SELECT group_concat(rowid || '=' || IdAuto || ':' || licencia || Nom) FROM Gimnasta")),
                 QStringLiteral("1=1:1Anna,3=3:3Carla"));
        QCOMPARE(text(db, QStringLiteral("SELECT Equip || Prefe || Id FROM Equips")), QStringLiteral("A-11"));
        QCOMPARE(text(db, QStringLiteral("SELECT Nom FROM Gimnasta WHERE Nom = 'ANNA'")), QStringLiteral("Anna"));
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 db.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Nom) VALUES (3, 'Dora')")));
        QCOMPARE(text(db, QStringLiteral("SELECT Rit FROM Club WHERE Club = '(Cap)'")), QStringLiteral("-1"));
        db.execute(QStringLiteral("DELETE FROM Gimnasta WHERE Nom = 'Carla'"));
        db.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Nom) VALUES (3, 'Dora')"));
        QCOMPARE(text(db, QStringLiteral("SELECT rowid FROM Gimnasta WHERE Nom = 'Dora'")), QStringLiteral("4"));

        db.close();
        const QByteArray before = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioGeneral(path, stock), store::VersioGeneral);
        QCOMPARE(fileBytes(path), before);
    }

    // Two starts upgrading one registry at once: the one that takes the lock second finds the keys
    // the first gave and gives none again (it neither fails nor doubles a key), every row keeping
    // its rowid as its key.
    void registryKeysTwoStartsAtOnce()
    {
        const QString path = m_env->path(QStringLiteral("General-twostarts.mdb"));
        copyFile(shippedFile(QStringLiteral("General.mdb")), path);
        {
            Database db = Database::open(path);
            for (const char *t : RegistryKeyTables)
                dropRegistryKey(db, QString::fromLatin1(t));
            for (const char *nom : {"Anna", "Berta", "Carla"})
                db.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Nom) VALUES (?, ?, ?)"),
                           {db.scalar(QStringLiteral("SELECT count(*) + 1 FROM Gimnasta")), QString::fromLatin1(nom), QString::fromLatin1(nom)});
            db.execute(QStringLiteral("DELETE FROM Gimnasta WHERE Nom = 'Berta'"));
            db.execute(QStringLiteral("INSERT INTO Federacio (selec, Federacio, abre) VALUES (0, 'Nord', 'FN')"));
        }
        Database first = Database::open(path);
        Database second = Database::open(path);
        bool other = false;
        bool secondGave = false;
        store::clausRegistreHook() = [&](Database &) {
            if (other)
                return;
            other = true;
            // The other start, between this one's look at the tables and its lock.
            secondGave = store::garantirClausRegistre(second);
        };
        const auto clear = qScopeGuard([] { store::clausRegistreHook() = nullptr; });
        bool firstGave = true;
        try {
            firstGave = store::garantirClausRegistre(first);
        } catch (const store::StoreError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QVERIFY(other);
        QVERIFY(secondGave);
        QVERIFY(!firstGave);
        Database shipped = Database::open(shippedFile(QStringLiteral("General.mdb")));
        for (const char *t : RegistryKeyTables)
            QCOMPARE(first.columnNames(QString::fromLatin1(t)), shipped.columnNames(QString::fromLatin1(t)));
        QCOMPARE(text(first, QStringLiteral("SELECT group_concat(rowid || '=' || IdAuto || ':' || Nom) FROM Gimnasta")),
                 QStringLiteral("1=1:Anna,3=3:Carla"));
        QCOMPARE(text(first, QStringLiteral("SELECT count(*) FROM Federacio WHERE abre = 'FN' AND IdAuto = rowid")), QStringLiteral("1"));
    }

    // Without NewGener.mdb the import cannot complete: the ladder stops at it, keeping steps 0 and 1.
    void generalWithoutStockFederations()
    {
        const QString path = m_env->path(QStringLiteral("General-nostock.mdb"));
        buildOldGeneral(path);
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::ActualitzarVersioGeneral(path, m_env->path(QStringLiteral("missing.mdb"))));
        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM [El Meu Equip]")), QStringLiteral("2"));
        QVERIFY(db.hasColumn(QStringLiteral("Federacio"), QStringLiteral("Ter")));
    }

    void generalWithoutVersion()
    {
        const QString path = m_env->path(QStringLiteral("General-noversion.mdb"));
        const QString stock = m_env->path(QStringLiteral("NewGener.mdb"));
        buildOldGeneral(path);
        buildNewGener(stock);
        {
            Database db = Database::open(path);
            dropColumn(db, QStringLiteral("El Meu Equip"), QStringLiteral("Versio"));
        }
        QCOMPARE(store::ActualitzarVersioGeneral(path, stock), 5);
        Database db = Database::open(path);
        QVERIFY(db.hasColumn(QStringLiteral("Federacio"), QStringLiteral("Logo")));
        QCOMPARE(text(db, QStringLiteral("SELECT count(*) FROM Federacio WHERE abre = 'AAA'")), QStringLiteral("1"));
    }

    // From version 3: the timing column moves, the page header and footer tables appear holding
    // exactly the stock rows, the stock formats are refreshed (highest Id first) and the user's
    // formats stay, less the page items that moved into the header and footer.
    void formatFromVersion3()
    {
        const QString path = m_env->path(QStringLiteral("format3.mdb"));
        const QString stock = m_env->path(QStringLiteral("NewFor1.mdb"));
        buildOldFormat(path, 3);
        buildStockSet(stock);
        QCOMPARE(store::ActualitzarVersioFormat(path, stock, 1), store::VersioFormat);

        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM Versio")), QStringLiteral("8"));
        QCOMPARE(text(db, QStringLiteral("SELECT ColumnaInicial || '/' || LiniaFinal FROM CosLlistatPas WHERE NomCamp = '$Timing'")),
                 QStringLiteral("8.0/12.0"));
        QCOMPARE(text(db, QStringLiteral("SELECT ColumnaInicial || '/' || LiniaFinal FROM CosLlistatPas WHERE NomCamp = 'Nom'")),
                 QStringLiteral("10.0/3.0"));
        QCOMPARE(titles(db, QStringLiteral("FormatIndividual")),
                 QStringList({QStringLiteral("12:Keep me"), QStringLiteral("2:stock 2"), QStringLiteral("1:stock 1b"),
                              QStringLiteral("1:stock 1a")}));
        QCOMPARE(text(db, QStringLiteral("SELECT CFons1 || '/' || CFont1 FROM FormatIndividual WHERE Titol = 'stock 1a'")),
                 QStringLiteral("100/101"));
        QCOMPARE(titles(db, QStringLiteral("FormatCap")), QStringList({QStringLiteral("1:header b"), QStringLiteral("1:header a")}));
        QCOMPARE(titles(db, QStringLiteral("FormatPeu")), QStringList({QStringLiteral("1:footer")}));
        QCOMPARE(text(db, QStringLiteral("SELECT count(DISTINCT IdAuto) FROM FormatCap WHERE IdAuto IS NOT NULL")),
                 QStringLiteral("2"));
        QCOMPARE(titles(db, QStringLiteral("FormatEquips")), QStringList());
        QCOMPARE(titles(db, QStringLiteral("CosLlistatJut")), QStringList({QStringLiteral("3:judges body")}));
        // Bodies outside the refreshed lists keep what they had.
        QCOMPARE(titles(db, QStringLiteral("CosIndividual")),
                 QStringList({QStringLiteral("12:user body"), QStringLiteral("1:stock body")}));
    }

    // From version 1: the stock formats are refreshed and the file replaced by the stock set; the
    // user's formats come along into the new file.
    void formatReplacedByStockSet()
    {
        const QString path = m_env->path(QStringLiteral("format1.mdb"));
        const QString stock = m_env->path(QStringLiteral("NewFor1.mdb"));
        buildOldFormat(path, 1);
        buildStockSet(stock);
        // A file of the user's beside it, whatever its name, stays as it was.
        const QString usuari = path + QStringLiteral(".new");
        copyFile(stock, usuari);
        const QByteArray seu = fileBytes(usuari);
        QCOMPARE(store::ActualitzarVersioFormat(path, stock, 1), 8);
        QCOMPARE(fileBytes(usuari), seu);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral(".format1.mdb*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());

        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM Versio")), QStringLiteral("8"));
        const QStringList individual = titles(db, QStringLiteral("FormatIndividual"));
        QCOMPARE(individual.mid(0, 3), QStringList({QStringLiteral("1:stock 1a"), QStringLiteral("2:stock 2"),
                                                    QStringLiteral("1:stock 1b")}));
        QVERIFY(individual.contains(QStringLiteral("12:Keep me")));
        QVERIFY(!individual.contains(QStringLiteral("1:old stock")));
        // A colour added by the ladder in another column order is carried by its name.
        QCOMPARE(text(db, QStringLiteral("SELECT CFons1 || '/' || CFont1 FROM FormatIndividual WHERE Titol = 'Keep me'")),
                 QStringLiteral("500/501"));
        QVERIFY(titles(db, QStringLiteral("CosIndividual")).contains(QStringLiteral("12:user body")));
        QVERIFY(db.hasTable(QStringLiteral("FormatCap")));
    }

    // Step 0 -> 1 gives every format table the colour columns; without the stock set the refresh
    // of step 1 -> 2 cannot complete and the run stops there.
    void formatColoursWithoutStockSet()
    {
        const QString path = m_env->path(QStringLiteral("format0.mdb"));
        buildOldFormat(path, 0);
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::ActualitzarVersioFormat(path, m_env->path(QStringLiteral("NewFor9.mdb")), 1));
        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM Versio")), QStringLiteral("1"));
        for (const QString &table : db.tableNames())
            if (table.startsWith(QLatin1String("Format")) || table.startsWith(QLatin1String("Cos")))
                for (const char *c : FormatColours)
                    QVERIFY2(db.hasColumn(table, QString::fromLatin1(c)), qPrintable(table));
        QVERIFY(titles(db, QStringLiteral("FormatIndividual")).contains(QStringLiteral("1:old stock")));
    }

    // Without the stock set the replacement cannot complete and the old file stays in place.
    void formatReplacementWithoutStockSet()
    {
        const QString path = m_env->path(QStringLiteral("format2.mdb"));
        buildOldFormat(path, 2);
        const QByteArray before = fileBytes(path);
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::ActualitzarVersioFormat(path, m_env->path(QStringLiteral("NewFor9.mdb")), 1));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral(".format2.mdb*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    // A damaged stock set is never read nor copied: the step that needs it (the replacement at 2,
    // the stock formats read again at 4 and 7) is not taken, the file stays as it was and nothing is
    // left beside it; once a sound stock set is put back the file is brought up whole.
    void formatStockSetDamaged_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("damage");
        for (int v : {2, 4, 7})
            for (const char *damage : {"index lost entries", "schema row garbled", "free pages", "no table"})
                QTest::addRow("version %d, %s", v, damage) << v << QString::fromLatin1(damage);
    }
    void formatStockSetDamaged()
    {
        QFETCH(int, version);
        QFETCH(QString, damage);
        const QString path = m_env->path(QStringLiteral("format-stockdamaged.mdb"));
        const QString stock = m_env->path(QStringLiteral("NewFor1-damaged.mdb"));
        buildOldFormat(path, qMin(version, 3));
        if (version > 3) {
            Database db = Database::open(path);
            db.execute(QStringLiteral("UPDATE Versio SET Versio = ?"), {version});
        }
        buildStockSet(stock);
        const QByteArray sound = fileBytes(stock);
        if (damage == QLatin1String("index lost entries")) {
            QString index;
            {
                Database db = Database::open(stock);
                index = text(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'FormatIndividual' LIMIT 1"));
            }
            QVERIFY(!index.isEmpty());
            testsupport::treureEntradesIndex(stock, index, QStringLiteral("rowid % 2 = 0"));
        } else if (damage == QLatin1String("schema row garbled")) {
            testsupport::garbarFilaEsquema(stock, QStringLiteral("FormatIndividual"));
        } else if (damage == QLatin1String("no table")) {
            // A database file the engine reads, holding nothing.
            QFile::remove(stock);
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(stock).constData(), &h), SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
            QVERIFY(QFileInfo(stock).size() > 0);
        } else {
            testsupport::danyarPaginesLliures(stock);
        }
        const QByteArray before = fileBytes(path);
        try {
            store::ActualitzarVersioFormat(path, stock, 1);
            QFAIL("a damaged stock set was read");
        } catch (const store::FitxerInstallacioDanyat &e) {
            QCOMPARE(e.path(), stock);
        } catch (const store::StoreError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral(".format-stockdamaged.mdb*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        // The install mended.
        QFile::remove(stock);
        {
            QFile f(stock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sound);
        }
        QCOMPARE(store::ActualitzarVersioFormat(path, stock, 1), 8);
        Database db = Database::open(path);
        QVERIFY(titles(db, QStringLiteral("FormatIndividual")).contains(QStringLiteral("1:stock 1b")));
    }

    // A shipped file found sound is not read again while its time and size stay as they were; a
    // change of either has it checked again.
    void shippedFileCheckedOnce()
    {
        const QString stock = m_env->path(QStringLiteral("NewFor1-once.mdb"));
        buildStockSet(stock);
        {
            // Free pages, for a damage that keeps the file's size.
            Database db = Database::open(stock);
            db.execute(QStringLiteral("CREATE TABLE Solta (x)"));
            db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                      "INSERT INTO Solta SELECT randomblob(900) FROM n"));
            db.execute(QStringLiteral("DROP TABLE Solta"));
        }
        store::comprovarFitxerInstallat(stock);
        const QDateTime temps = QFileInfo(stock).lastModified();
        const qint64 mida = QFileInfo(stock).size();
        {
            // The first free page's link made to point past the end.
            QFile f(stock);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray header = f.read(100);
            const qint64 pagina = (quint8(header.at(16)) << 8) | quint8(header.at(17));
            const qint64 trunk = (qint64(quint8(header.at(32))) << 24) | (quint8(header.at(33)) << 16) | (quint8(header.at(34)) << 8)
                                 | quint8(header.at(35));
            QVERIFY(trunk > 1);
            QVERIFY(f.seek((trunk - 1) * pagina + 4));
            QCOMPARE(f.write(QByteArray("\xff\xff\xff\xf0", 4)), qint64(4));
            QVERIFY(f.flush());
            QVERIFY(f.setFileTime(temps, QFileDevice::FileModificationTime));
        }
        QCOMPARE(QFileInfo(stock).size(), mida);
        QCOMPARE(QFileInfo(stock).lastModified(), temps);
        store::comprovarFitxerInstallat(stock);
        {
            QFile f(stock);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(temps.addSecs(1), QFileDevice::FileModificationTime));
        }
        QVERIFY_THROWS_EXCEPTION(store::FitxerInstallacioDanyat, store::comprovarFitxerInstallat(stock));
    }

    // Without a Versio table the file gets one and passes every step from the first.
    void formatWithoutVersionTable()
    {
        const QString path = m_env->path(QStringLiteral("format-noversion.mdb"));
        buildOldFormat(path, 0);
        {
            Database db = Database::open(path);
            db.execute(QStringLiteral("DROP TABLE Versio"));
        }
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::ActualitzarVersioFormat(path, m_env->path(QStringLiteral("NewFor9.mdb")), 1));
        Database db = Database::open(path);
        QCOMPARE(text(db, QStringLiteral("SELECT Versio FROM Versio")), QStringLiteral("1"));
        QVERIFY(db.hasColumn(QStringLiteral("FormatIndividual"), QStringLiteral("CFons2")));
    }

    void currentFormatUntouched()
    {
        const QString path = m_env->path(QStringLiteral("format8.mdb"));
        copyFile(shippedFile(QStringLiteral("format.mdb")), path);
        const QByteArray before = fileBytes(path);
        QCOMPARE(store::ActualitzarVersioFormat(path, m_env->path(QStringLiteral("NewFor9.mdb")), 1), 8);
        QCOMPARE(fileBytes(path), before);
    }

    // With no file open the program's own databases in the program folder are upgraded, the
    // registry first; a registry that cannot be upgraded leaves format.mdb for the next start.
    void programDatabases()
    {
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        const QString format = common::Paths::programFile(QStringLiteral("format.mdb"));
        buildOldGeneral(general);
        buildNewGener(common::Paths::programFile(QStringLiteral("NewGener.mdb")));
        buildOldFormat(format, 3);
        buildStockSet(common::Paths::programFile(QStringLiteral("NewFor1.mdb")));
        {
            Database db = Database::open(general);
            db.execute(QStringLiteral("UPDATE [El Meu Equip] SET Versio = NULL"));
        }
        const QByteArray formatBefore = fileBytes(format);
        QVERIFY(!upgrade());
        QCOMPARE(fileBytes(format), formatBefore);

        {
            Database db = Database::open(general);
            db.execute(QStringLiteral("UPDATE [El Meu Equip] SET Versio = 0"));
        }
        QVERIFY(upgrade());
        Database g = Database::open(general);
        QCOMPARE(text(g, QStringLiteral("SELECT Versio FROM [El Meu Equip]")), QStringLiteral("5"));
        Database f = Database::open(format);
        QCOMPARE(text(f, QStringLiteral("SELECT Versio FROM Versio")), QStringLiteral("8"));
        QCOMPARE(titles(f, QStringLiteral("FormatPeu")), QStringList({QStringLiteral("1:footer")}));
    }

    // The open's search for values held twice and the engine's unique index agree on every kind
    // of value (types mixed in a column, Null and empty, case and accents as the column compares
    // them, blanks at an end), and on a table of an earlier shape: the index is there after the
    // open exactly when it could be made over the rows as they were, nothing is told when it is,
    // the open never fails over it, and no row changes. While another computer keeps the file
    // locked the open neither waits for it nor fails: values held twice are told all the same,
    // and an index the rows allow is made by the next open.
    //   prep: SQL over the file (Correccions as the program makes it, without the index) before
    //   the open; version: the file's; index: the one looked at; held: another computer holds the
    //   write lock through the open
    void uniqueIndexAgainstTheRows_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("prep");
        QTest::addColumn<bool>("held");
        const int ara = store::VersioCompeticio;
        const QString lic = QStringLiteral("gim_Licencia");
        const QString num = QStringLiteral("CorreccionsNum");
        const QString clau = QStringLiteral("CorreccionsClau");
        const auto gim = [](const char *a, const char *b) {
            return QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (11, 'Repetida', %1), (12, 'Repetida', %2)")
                .arg(QString::fromUtf8(a), QString::fromUtf8(b));
        };
        const auto corr = [](const char *a, const char *b) {
            return QStringLiteral("INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (%1), (%2)")
                .arg(QString::fromUtf8(a), QString::fromUtf8(b));
        };
        QTest::newRow("licence as text and as a number") << ara << lic << gim("'500'", "500") << false;
        QTest::newRow("licence as a real and as a number") << ara << lic << gim("500.0", "500") << false;
        QTest::newRow("licence texts differing in case") << ara << lic << gim("'abc'", "'ABC'") << false;
        QTest::newRow("licence Null twice") << ara << lic << gim("NULL", "NULL") << false;
        QTest::newRow("licence empty twice") << ara << lic << gim("''", "''") << false;
        QTest::newRow("licence Null and empty") << ara << lic << gim("NULL", "''") << false;
        QTest::newRow("licence text and blob") << ara << lic << gim("'A'", "x'41'") << false;
        QTest::newRow("column differing in case beyond ASCII") << ara << clau << corr("1, 1, 'Ö1', 7", "2, 1, 'ö1', 7") << false;
        QTest::newRow("column differing in an accent") << ara << clau << corr("1, 1, 'E1', 7", "2, 1, 'É1', 7") << false;
        QTest::newRow("column with a blank at its end") << ara << clau << corr("1, 1, 'E1', 7", "2, 1, 'E1 ', 7") << false;
        QTest::newRow("bib as text and as a number") << ara << num << corr("'13', 1, 'E1', NULL", "13, 1, 'e1', NULL") << false;
        QTest::newRow("licence twice, the file held") << ara << lic << gim("500", "500") << true;
        QTest::newRow("licences apart, the file held") << ara << lic << gim("500", "501") << true;
        // Corrections an earlier program left naming their participant by bib (no key column).
        for (const int v : {ara, 21})
            QTest::addRow("corrections of the earlier shape, v%d", v)
                << v << num
                << QStringLiteral("DROP TABLE Correccions|CREATE TABLE Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                                  "Columna TEXT COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))|"
                                  "INSERT INTO Correccions VALUES (13, 1, 'E1'), (14, 1, 'E1')")
                << false;
    }
    void uniqueIndexAgainstTheRows()
    {
        QFETCH(int, version);
        QFETCH(QString, index);
        QFETCH(QString, prep);
        QFETCH(bool, held);
        const QString path = m_env->path(QStringLiteral("unique-rows.mdb"));
        const QString taula = index == QLatin1String("gim_Licencia") ? QStringLiteral("gim") : QStringLiteral("Correccions");
        buildOldCompetition(path, version);
        QString definicio;
        {
            Database db = Database::open(path);
            store::Transaction tx(db);
            db.execute(store::creacioTaulaPrograma(QStringLiteral("Correccions")));
            for (const QString &sql : store::indexosTaulaPrograma(QStringLiteral("Correccions")))
                db.execute(sql);
            definicio = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {index}).toString();
            db.execute(QStringLiteral("DROP INDEX [%1]").arg(index));
            for (const QString &sql : prep.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                QCOMPARE(sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            tx.commit();
        }
        QVERIFY(!definicio.isEmpty());
        // Whether the engine makes the index over the rows as they are (on a copy): made, refused
        // for values held twice, or not over this table at all (a table of an earlier shape).
        const QString copia = m_env->path(QStringLiteral("unique-rows-copy.mdb"));
        QFile::remove(copia);
        copyFile(path, copia);
        int rc = SQLITE_OK;
        {
            Database db = Database::open(copia);
            rc = sqlite3_exec(db.handle(), definicio.toUtf8().constData(), nullptr, nullptr, nullptr) & 0xff;
        }
        const QString files = taula == QLatin1String("gim") ? QStringLiteral("SELECT Dorsal, Licencia, typeof(Licencia) FROM gim ORDER BY 1")
                                                            : QStringLiteral("SELECT Num, Aparell, Columna, typeof(Num) FROM Correccions ORDER BY 1, 2, 3");
        const QList<QVariantList> abans = Database::open(path).rows(files);
        const int espera = store::esperaBloqueigMs();
        const auto restaura = qScopeGuard([espera] { store::setEsperaBloqueigMs(espera); });
        store::setEsperaBloqueigMs(0);
        std::optional<Database> altre;
        if (held) {
            altre.emplace(Database::open(path));
            altre->execute(QStringLiteral("BEGIN IMMEDIATE"));
        }
        QVector<store::IndexUnicRefusat> refusats;
        try {
            QCOMPARE(store::ActualitzarVersioCompeticio(path, QString(), QString(), nullptr, false, &refusats), store::VersioCompeticio);
        } catch (const store::StoreError &e) {
            QFAIL(qPrintable(QStringLiteral("the open failed: %1 %2").arg(e.number()).arg(e.description())));
        }
        const auto present = [&] {
            return Database::open(path)
                       .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {index})
                       .toInt() == 1;
        };
        if (rc == SQLITE_OK || rc == SQLITE_CONSTRAINT) {
            QCOMPARE(present(), rc == SQLITE_OK && !held);
            QCOMPARE(refusats.size(), rc == SQLITE_OK ? 0 : 1);
        } else {
            QVERIFY(refusats.isEmpty());
        }
        if (altre) {
            altre->execute(QStringLiteral("ROLLBACK"));
            altre.reset();
            refusats.clear();
            store::ActualitzarVersioCompeticio(path, QString(), QString(), nullptr, false, &refusats);
            QCOMPARE(present(), rc == SQLITE_OK);
            QCOMPARE(refusats.size(), rc == SQLITE_OK ? 0 : 1);
        }
        Database db = Database::open(path);
        QCOMPARE(db.rows(files), abans);
        QVERIFY(db.integrityProblems().isEmpty());
    }

private:
    std::unique_ptr<testsupport::TestEnv> m_env;
};

TORVEL_TEST_CLASS(TstUpgrade)
#include "tst_upgrade.moc"
