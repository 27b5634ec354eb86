// The databases the build ships: every table and column the program relies on, in the order the
// windows read them by position, the keys, the text columns (marks stay text, every text column
// compares with the JET collation) and the rows the templates start with.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include "support/testmain.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

using store::Database;
using store::StoreError;

namespace {

// The path is built anew on each call from TORVEL_SHIPPED_DIR. With the variable unset the result
// would be "/RG/Gim~¬.mdb", a path at the root of the disk, so initTestCase checks the variable
// before any test asks for a file.
QString shipped(const QString &name)
{
    return qEnvironmentVariable("TORVEL_SHIPPED_DIR") + QStringLiteral("/RG/") + name;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name is both the path below RG, which is why the two samples carry their folder,
// and the tag of a test row. The soundness test and the collation test run over this list: a
// database left out of it gets neither check.
const QStringList &allDatabases()
{
    static const QStringList names = {
        QStringLiteral("Gim~¬.mdb"),   QStringLiteral("General.mdb"),  QStringLiteral("format.mdb"),
        QStringLiteral("NewFor1.mdb"), QStringLiteral("NewFor2.mdb"),  QStringLiteral("NewFor3.mdb"),
        QStringLiteral("NewFor4.mdb"), QStringLiteral("RScreen.mdb"),  QStringLiteral("Consulta.mdb"),
        QStringLiteral("NewGener.mdb"), QStringLiteral("Samples/Sample Competition.mdb"),
        QStringLiteral("Samples/Query.mdb"),
    };
    return names;
}

// "Cor" … "Man" after a prefix, then the extras: ("Ran", {"Tot"}) gives RanCor … RanMan, RanTot.
QStringList apparatus(const QString &prefix, const QStringList &extra = {}, const QString &suffix = QString())
{
    // The six short forms come out in a fixed order. This matters for the tables marked as
    // ordered: apparatus("Des", {}, "I") gives DesCorI, DesAroI, DesPilI, DesMasI, DesCinI,
    // DesManI, and they are compared at exactly those positions.
    QStringList out;
    for (const char *a : {"Cor", "Aro", "Pil", "Mas", "Cin", "Man"})
        out << prefix + QLatin1String(a) + suffix;
    // The extras take the prefix but not the suffix, so a call that passes both would give
    // suffixed apparatus names followed by plain extras.
    for (const QString &e : extra)
        out << prefix + e;
    return out;
}

// These columns carry the full words, "Corda" and not "Cor", so apparatus() cannot produce them.
// They are shared by the competition's gim and by the query's gim and Notes.
const QStringList Marks = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

// The 21 report kinds that the print dialog offers.
const QStringList ReportKinds = {
    "Individual",    "Aparells",       "Equips",          "Jutgesses",     "LlistatGim",     "LlistatEquip",
    "LlistatEntrena", "LlistatJut",    "LlistatGrup",     "LlistatPenal",  "LlistatPas",     "LlistatPaper",
    "LlistatBaixes", "GeneralGim",     "GeneralEquip",    "GeneralCateGim", "GeneralJutges", "GeneralFed",
    "GeneralCateJut", "GeneralEntrena", "GeneralCateEnt",
};

// Columns of every page table after the format's own columns, and of every body table.
const QStringList FormatItemColumns = {
    "Tipus", "NomCamp", "Titol", "LiniaInicial", "ColumnaInicial", "LiniaFinal", "ColumnaFinal", "TipusLletre",
    "Temany", "Aliniacio", "Negreta", "Cursiva", "Subrellat", "Multilinia", "CFont1", "CFons1", "CFont2", "CFons2",
    "Sombrejat", "GrosLinia", "Imatge", "TotalLinies",
};

// The names come in the order of the table's columns. The tests that take the first names with
// mid() or compare whole lists depend on that order.
QStringList names(Database &db, const QString &table)
{
    return db.columnNames(table);
}

// The declared collation of a column, "" when the column declares none.
QString collationOf(Database &db, const QString &table, const QString &column)
{
    // SQLite owns the texts these two pointers receive and keeps them only until the next call
    // into it, so the collation is copied into a QString before returning and neither pointer
    // leaves the function.
    const char *type = nullptr;
    const char *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    // The UTF-8 forms are kept in named variables because SQLite is handed raw pointers into them;
    // they have to live through the whole call.
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    // A table or column that SQLite cannot find gives a null string. The caller compares the
    // result with "JET", so a failed lookup fails the test just as a wrong collation does.
    if (sqlite3_table_column_metadata(db.handle(), "main", t.constData(), c.constData(), &type, &coll, &notNull, &pk,
                                      &autoinc) != SQLITE_OK)
        return QString();
    return QString::fromUtf8(coll ? coll : "");
}

// Turns the outcome of a statement into a number that can be compared: 0 when it went through,
// otherwise the number carried by the StoreError. A test that expects a refusal therefore also
// fails when the statement is accepted, since it then gets 0. An exception of another type is not
// caught and reaches the test.
int errorOf(Database &db, const QString &sql, const QVariantList &params = {})
{
    try {
        db.execute(sql, params);
    } catch (const StoreError &e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Tests that only read open the shipped file itself, while tests that insert, delete or add a
// trigger first take a copy with copyOf(), so the shipped files stay as built and no test sees
// another's rows. Most checks are driven by data: a "_data" slot fills a table of rows and the
// slot of the same name without the suffix runs once per row, fetching the values by column name.
class TstShippedDatabases : public QObject {
    Q_OBJECT

private:
    // Holds the copies and is deleted with its contents when the test object goes. Each Database
    // on a copy is a local of its test function, so it is gone before the folder is.
    QTemporaryDir work;

    // A writable copy of a shipped database.
    QString copyOf(const QString &name)
    {
        // QFile::copy refuses to overwrite, and a data-driven test asks for the same database once
        // per row, so each call needs a fresh name: copy1.mdb, copy2.mdb and so on through the
        // whole run.
        static int n = 0;
        const QString target = work.path() + QStringLiteral("/copy%1.mdb").arg(++n);
        // QVERIFY cannot be used here, because it leaves the function with a plain return and this
        // one has to return a string. A failed copy therefore ends the program at once, with the
        // name of the file.
        if (!QFile::copy(shipped(name), target))
            qFatal("cannot copy %s", qPrintable(shipped(name)));
        // The copy takes over the permissions of its source. If the shipped file is read-only the
        // inserts of the tests would fail, so the owner's write permission is added to whatever
        // was there.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        return target;
    }

private slots:
    void initTestCase()
    {
        // When initTestCase fails, QtTest runs none of the test functions. A missing setting is
        // thus reported once, by name, instead of as a failed open in each row.
        QVERIFY2(!qEnvironmentVariable("TORVEL_SHIPPED_DIR").isEmpty(), "TORVEL_SHIPPED_DIR is not set");
        QVERIFY(work.isValid());
    }

    // The tag of a row is the file name, so a failure says which database is at fault. newRow
    // copies the tag, so the temporary made by qPrintable may end with the statement. The
    // collation test calls this function too and relies on the column being called "name".
    void everyDatabaseIsShippedAndSound_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : allDatabases())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyDatabaseIsShippedAndSound()
    {
        QFETCH(QString, name);
        // Existence is checked before opening, so that a file left out of the build is reported
        // with its full path and not as an error from the database engine.
        QVERIFY2(QFileInfo::exists(shipped(name)), qPrintable(shipped(name)));
        Database db = Database::open(shipped(name));
        // An empty file is a valid SQLite database without tables, and an integrity check has
        // nothing to report about it. This line is what makes such a file fail.
        QVERIFY(!db.tableNames().isEmpty());
        QCOMPARE(db.integrityProblems(), QStringList());
    }

    // Tables and their columns as the program uses them. "ordered" tables are read by position
    // (whole rows bound to grids, rows copied column by column): their columns must stand exactly
    // at these positions. The others must hold every column named.
    void tablesAndColumns_data()
    {
        // The values streamed into each row must follow this order and these types: file, table,
        // columns, ordered. The last one picks the comparison made in tablesAndColumns(): true
        // compares names at their positions, false only looks for them anywhere in the table.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("ordered");

        const QString competition = QStringLiteral("Gim~¬.mdb");
        QTest::newRow("competition Dades") << competition << "Dades"
            << QStringList{"Titol", "Lloc", "Data", "Model", "Versio", "Concurs", "NumGm", "NumPar", "NumNt",
                           "RanquinCat", "1LogoNom", "CombiApa", "Desempat", "Qualificacio", "QInd", "QIndMax",
                           "QIndRes", "QApa", "QApaMax", "QApaRes", "QEquip", "QConjun", "QAgrupar", "LogoFila",
                           "LogoColumna", "LogoAlsada", "LogoAmplada", "MaxNotesEquip", "SelNotesEquips",
                           "NumNotesEquips", "SelNotesIndividual", "NumNotesIndividual", "Id_Compe", "Clau",
                           "XarxaMobil", "MaximNotaD", "Compe", "TipusRot", "NotaMaximaD", "NotaMaximaE",
                           "NotaMaximaA", "NotaEDeduccio"}
            << false;
        // The list is put together from pieces: apparatus("Q", {"Tot", "Equip", "Conjun"}) stands
        // for nine names, QCor to QMan and then QTot, QEquip and QConjun. The pieces need not
        // follow the table's own order, because this row is not ordered.
        QTest::newRow("competition gim") << competition << "gim"
            << QStringList{"Dorsal", "Cognoms", "Licencia", "Dataneix", "Categoria", "Club", "Fed", "Institucio", "Grup",
                           "Conjunt", "NoEquip", "Logo"}
                   + Marks + QStringList{"Total"} + apparatus("Ran", {"Tot"}) + apparatus("Punt", {"Tot"})
                   + QStringList{"Desempat"} + apparatus("Q", {"Tot", "Equip", "Conjun"})
                   + apparatus("Equip", {"Tot", "Total"}) + apparatus("PuntEquip", {"Tot", "Total"})
                   + QStringList{"ClasMillor", "PenEquip", "RanEquip", "free1", "free2", "free3", "Salt2"}
            << false;
        // The two calls for "Des" name twelve different columns: DesCor to DesMan, and DesCorI to
        // DesManI with the suffix.
        QTest::newRow("competition Rot") << competition << "Rot"
            << QStringList{"Num", "Aparell", "Nom", "Club", "Categoria", "Institucio", "Grup", "Conjunt", "Subdivisio",
                           "Rotacio", "OrdrePas", "HEscalfament", "HCompeticio", "D1", "D2", "D3", "D4", "A1", "A2",
                           "A3", "A4", "E1", "E2", "E3", "E4", "E5", "E6", "PANAL", "PANALL", "PANALO", "PANALT",
                           "TEMPS", "EXEELE", "TOTALD", "TOTALD1", "TOTALD2", "TOTALA", "TOTALE", "TOTAL", "TOTALEA",
                           "TOTALET", "EXPEXE", "TOTALEXE", "Control", "NumCon", "NoPuntuar", "Veri"}
                   + apparatus("Des") + apparatus("Des", {}, "I")
            << false;
        // Nineteen names: Categoria, six Des, six Des with the suffix I, and six Tot. The
        // competition and the query use the same list for AparellsConjunts and both rows are
        // ordered, so the two tables must agree position by position; a column moved in one has to
        // be moved in the other.
        const QStringList categoryApparatus =
            QStringList{"Categoria"} + apparatus("Des") + apparatus("Des", {}, "I") + apparatus("Tot");
        QTest::newRow("competition AparellsConjunts") << competition << "AparellsConjunts" << categoryApparatus << true;
        QTest::newRow("competition Jutges") << competition << "Jutges"
            << QStringList{"Nom", "Fed", "Club", "Aparell", "NumAparell", "NumJut", "TipusCom", "SiNoRes"} << false;
        QTest::newRow("competition Grups") << competition << "Grups" << QStringList{"Grup"} << true;
        QTest::newRow("competition Entrenador") << competition << "Entrenador"
            << QStringList{"Entrenador", "Equip", "Federacio", "Fed", "Licencia"} << true;
        QTest::newRow("competition Conjunts") << competition << "Conjunts"
            << QStringList{"Conjunt", "Nom", "Licencia", "Categoria"} + apparatus("Apa") << false;
        QTest::newRow("competition PenEquip") << competition << "PenEquip"
            << QStringList{"NumPen", "Club", "VarPen", "Descripcio"} << true;
        QTest::newRow("competition Baixes") << competition << "Baixes"
            << QStringList{"Cognoms", "Dorsal", "Categoria", "Dataneix", "Club", "Grup", "Licencia", "Fed", "NoEquip",
                           "Institucio", "Conjunt"}
            << true;
        QTest::newRow("competition Horari") << competition << "Horari"
            << QStringList{"Subdivisio", "Rotacio", "HE", "HC"} << false;
        // The columns of Tasques are named by numbers, "1" to "25". competitionTemplateRows()
        // later expects one row of 25 values from this table.
        QStringList tasks;
        for (int i = 1; i <= 25; ++i)
            tasks << QString::number(i);
        QTest::newRow("competition Tasques") << competition << "Tasques" << tasks << true;
        QTest::newRow("competition Concurs") << competition << "Concurs"
            << QStringList{"Categoria", "NomConcurs", "Concurs", "Opti", "Control"} << true;
        // With no columns listed and ordered false, the comparison has nothing to look for and the
        // row checks only that the table exists. The query's Vincles row works the same way.
        QTest::newRow("competition Vincles") << competition << "Vincles" << QStringList{} << false;

        const QString general = QStringLiteral("General.mdb");
        // These five names sit between each person table's own columns and its five closing flags.
        // The tables are ordered and differ in length before this point, so Nom stands at index 16
        // in Gimnasta, 17 in Jutges and 15 in Entrenador. The comparison also tells upper from
        // lower case: Gimnasta has "Club" where Entrenador has "club".
        const QStringList personTail{"Nom", "Cognom1", "BuscarCognom", "BuscarCognom2", "Fotos"};
        QTest::newRow("registry Gimnasta") << general << "Gimnasta"
            << QStringList{"licencia", "Gimnasta", "LicenciaFed", "DNI", "Dataneix", "Categoria", "Categoria2", "Club",
                           "fed", "Direccio", "ciutat", "codipostal", "Provincia", "telefon", "email", "web"}
                   + personTail + QStringList{"Rit", "Fem", "Mas", "Air", "Tra"}
            << true;
        QTest::newRow("registry Jutges") << general << "Jutges"
            << QStringList{"licencia", "Jutges", "LicenciaFed", "Nif", "Dataneix", "Categoria", "Federacio", "fed",
                           "Direccio", "ciutat", "codipostal", "Provincia", "telefon1", "telefon2", "Fax", "email", "web"}
                   + personTail + QStringList{"Rit", "Fem", "Mas", "Air", "Tra"}
            << true;
        QTest::newRow("registry Entrenador") << general << "Entrenador"
            << QStringList{"licencia", "Entrenador", "LicenciaFed", "DNI", "Dataneix", "categoria", "club", "fed",
                           "Direccio", "ciutat", "codipostal", "Provincia", "telefon", "email", "web"}
                   + personTail + QStringList{"Rit", "Fem", "Mas", "Air", "Tra"}
            << true;
        QTest::newRow("registry Federacio") << general << "Federacio"
            << QStringList{"Federacio", "abre", "Ter", "Logo", "selec"} << false;
        QTest::newRow("registry CategoriaJut") << general << "CategoriaJut" << QStringList{"Selec", "CategoriaJut"} << true;
        QTest::newRow("registry CategoriaEntrena") << general << "CategoriaEntrena"
            << QStringList{"Selec", "CategoriaEntrena"} << true;
        QTest::newRow("registry CategoriaAuto") << general << "CategoriaAuto"
            << QStringList{"Categoria1", "de", "a", "Categoria2", "Rit"} << true;
        QTest::newRow("registry CategoriaGrup") << general << "CategoriaGrup"
            << QStringList{"Grup", "Categoria", "Rit"} << true;
        QTest::newRow("registry Equips") << general << "Equips" << QStringList{"Id", "Prefe", "Equip"} << true;
        QTest::newRow("registry El Meu Equip") << general << "El Meu Equip"
            << QStringList{"licencia", "club", "fed", "Nif", "Ciutat", "CodiPostal", "direccio", "1Telefon", "2Telefon",
                           "Fax", "Email", "Web", "Fotos", "Versio", "LogoFila", "LogoColumna", "LogoAlsada",
                           "LogoAmplada"}
            << false;
        QTest::newRow("registry FormatCognoms") << general << "FormatCognoms" << QStringList{"Format"} << true;
        QTest::newRow("registry Concurs") << general << "Concurs" << QStringList{"Concurs"} << true;
        QTest::newRow("registry Puntuacio") << general << "Puntuacio" << QStringList{"Nom", "NumPunt", "NumVal"} << false;
        // The stock file needs the same named columns as the registry's Federacio. registryRows()
        // goes further and compares the full column lists of the two tables.
        QTest::newRow("stock federations") << QStringLiteral("NewGener.mdb") << "Federacio"
            << QStringList{"Federacio", "abre", "Ter", "Logo", "selec"} << false;

        const QString query = QStringLiteral("Consulta.mdb");
        QTest::newRow("query Dades") << query << "Dades"
            << QStringList{"Model", "Titol", "Criteri", "RanquinCat", "SiNoPunts", "SiPuntsCate", "SiPuntsApa", "OpNotes",
                           "TxNum", "ChExclou", "ChValor", "Duplicar", "MarcarExcloses", "SiEquip", "PerPercent",
                           "PerMillor", "PerMin", "PerMax", "Desempat", "1LogoNom", "NumGm", "NumNt", "NumPar",
                           "SelNotesIndividual", "NumNotesIndividual", "SelNotesEquips", "NumNotesEquips", "LogoFila",
                           "LogoColumna", "LogoAlsada", "LogoAmplada", "MaxNotesEquip", "Versio", "Concurs",
                           "NomAcumulat", "PathAcumulat"}
            << false;
        QTest::newRow("query Competicio") << query << "Competicio"
            << QStringList{"Competicio", "Lloc", "Data", "Path", "Id_Compe"} << false;
        // These names use the full words after the D, as in DCorda, and so are written out;
        // apparatus("D") would give DCor. dPercent is written out for the same reason.
        const QStringList dMarks{"DCorda", "DAro", "DPilota", "DMasses", "DCinta", "DMans", "DTotal"};
        const QStringList dPercent{"PerCorda", "PerAro", "PerPilota", "PerMasses", "PerCinta", "PerMans", "PerTotal"};
        // The closing name differs between groups: the ranks and points end in "Tot", as RanTot,
        // while the SiNoNota and SiNoPunts groups end in "Total", as SiNoNotaTotal. A shared list
        // of extras would ask for columns that are named differently.
        QTest::newRow("query Notes") << query << "Notes"
            << QStringList{"cognoms", "Licencia", "Dataneix", "Categoria", "Club", "Fed", "Conjunt", "Competicio",
                           "Id_Compe", "Concurs", "Exclou"}
                   + Marks + QStringList{"Total"} + apparatus("Ran", {"Tot"}) + apparatus("Punt", {"Tot"}) + dMarks
                   + dPercent + apparatus("SiNoNota", {"Total"}) + apparatus("SiNoPunts", {"Total"})
            << false;
        QTest::newRow("query gim") << query << "gim"
            << QStringList{"Dorsal", "Cognoms", "Licencia", "Dataneix", "Categoria", "Club", "Fed", "Conjunt", "NumCom",
                           "Total", "PenEquip", "Desempat", "EquipTot", "EquipTotal", "ClasMillor", "PuntEquipTot",
                           "PuntEquipTotal"}
                   + Marks + apparatus("Ran", {"Tot"}) + apparatus("Punt", {"Tot"}) + apparatus("Num") + dMarks
                   + dPercent + apparatus("Equip") + apparatus("PuntEquip")
            << false;
        QTest::newRow("query AparellsConjunts") << query << "AparellsConjunts" << categoryApparatus << true;
        QTest::newRow("query Concurs") << query << "Concurs" << QStringList{"Categoria"} << false;
        QTest::newRow("query Vincles") << query << "Vincles" << QStringList{} << false;

        const QString screen = QStringLiteral("RScreen.mdb");
        QTest::newRow("display Recursos") << screen << "Recursos"
            << QStringList{"Nom", "Tecla", "Recurs", "Direccio", "Enllas", "Completa"} << false;
        // Notes has one column more than Llistats and Crono: Transparent comes after these nine.
        // As the three tables are ordered, Font is expected at index 10 in Notes and at index 9 in
        // the other two, which is why the tail is kept apart.
        const QStringList layout{"NomRecurs", "NomObjecte", "Left", "Top", "Tamany", "Llarg", "Bold", "Italic", "Under"};
        const QStringList layoutTail{"Font", "Visible", "CFons", "CFont"};
        QTest::newRow("display Notes") << screen << "Notes" << layout + QStringList{"Transparent"} + layoutTail << true;
        QTest::newRow("display Llistats") << screen << "Llistats" << layout + layoutTail << true;
        QTest::newRow("display Crono") << screen << "Crono" << layout + layoutTail << true;

        // The page header, footer and timing tables are asked of these two files. The report
        // tables shared by the five format files are checked in printFormatTables(). The file name
        // goes into the tag because both files give the same table names.
        for (const QString &f : {QStringLiteral("format.mdb"), QStringLiteral("NewFor3.mdb")}) {
            QTest::newRow(qPrintable(f + " Versio")) << f << "Versio" << QStringList{"Versio"} << true;
            // FormatCap has EsConsulta as its sixth column, so its item columns start at index 6,
            // while in FormatPeu and FormatTiming they start at index 5.
            QTest::newRow(qPrintable(f + " FormatCap")) << f << "FormatCap"
                << QStringList{"IdAuto", "Id", "Nom", "PosicioPaper", "Predeterminat", "EsConsulta"} + FormatItemColumns
                << true;
            QTest::newRow(qPrintable(f + " FormatPeu")) << f << "FormatPeu"
                << QStringList{"IdAuto", "Id", "Nom", "PosicioPaper", "Predeterminat"} + FormatItemColumns << true;
            QTest::newRow(qPrintable(f + " FormatTiming")) << f << "FormatTiming"
                << QStringList{"IdAuto", "Id", "Nom", "PosicioPaper", "Predeterminat"} + FormatItemColumns << true;
            QTest::newRow(qPrintable(f + " CosLlistatTiming")) << f << "CosLlistatTiming"
                << QStringList{"IdAuto", "Id"} << true;
        }
    }

    void tablesAndColumns()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(bool, ordered);
        Database db = Database::open(shipped(file));
        QVERIFY2(db.hasTable(table), qPrintable(table));
        const QStringList actual = names(db, table);
        // An ordered table must begin with the listed columns but may have more after them: for
        // CategoriaGrup a fourth column at the end passes, while one put between Grup and
        // Categoria fails. The size is checked first so that a table that is too short is reported
        // with the columns it does have.
        if (ordered) {
            QVERIFY2(actual.size() >= columns.size(), qPrintable(actual.join(',')));
            QCOMPARE(actual.mid(0, columns.size()), columns);
        } else {
            // The search tells upper from lower case although SQLite does not when it resolves
            // column names, so a column that merely changed its case fails here while queries on
            // it would still run.
            for (const QString &c : columns)
                QVERIFY2(actual.contains(c), qPrintable(table + QLatin1Char('.') + c));
        }
    }

    // The print dialog's report kinds: one page table and one body table each. Rows are copied
    // between formats by position: the ranking and registry page tables carry EsConsulta as sixth
    // column, the competition lists do not, and every body table has the same columns.
    void printFormatTables_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"format.mdb", "NewFor1.mdb", "NewFor2.mdb", "NewFor3.mdb", "NewFor4.mdb"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void printFormatTables()
    {
        QFETCH(QString, file);
        Database db = Database::open(shipped(file));
        // scalar() gives a single value, so the number of rows is checked first; a second version
        // row would otherwise go unnoticed by the next line.
        QCOMPARE(db.scalar("select count(*) from Versio").toInt(), 1);
        QCOMPARE(db.scalar("select Versio from Versio").toInt(), 8);
        // The body table of Individual serves as the model. It is checked here for its first two
        // columns, EsAgrupat and the item columns; the loop below then needs only to compare each
        // other body table with it, including columns that are not named in this test.
        const QStringList body = names(db, "CosIndividual");
        QCOMPARE(body.mid(0, 2), (QStringList{"IdAuto", "Id"}));
        QVERIFY(body.contains("EsAgrupat"));
        for (const QString &c : FormatItemColumns)
            QVERIFY2(body.contains(c), qPrintable(c));
        for (const QString &kind : ReportKinds) {
            // Decides whether the page table has EsConsulta. "GeneralFed" starts with "General",
            // so its page table must have 6 + 22 = 28 columns; "LlistatGim" matches none of the
            // cases and must have 27. A new kind added to ReportKinds has to fall on the right
            // side of this condition.
            const bool withQuery = kind == "Individual" || kind == "Aparells" || kind == "Equips"
                                   || kind == "Jutgesses" || kind.startsWith("General");
            QStringList page{"IdAuto", "Id", "Nom", "PosicioPaper", "Predeterminat"};
            if (withQuery)
                page << "EsConsulta";
            // The whole list is appended and the result is then compared for equality, so unlike
            // in tablesAndColumns() even an extra column at the end of a page table fails.
            page << FormatItemColumns;
            QCOMPARE(names(db, "Format" + kind), page);
            QCOMPARE(names(db, "Cos" + kind), body);
            // Every kind ships its stock formats.
            QVERIFY(db.scalar("select count(*) from Format" + kind + " where Id < 10").toInt() > 0);
            QVERIFY(db.scalar("select count(*) from Cos" + kind + " where Id < 10").toInt() > 0);
        }
        // The rows of a format are read in the order they were stored: IdAuto numbers them.
        QVERIFY(db.columns("FormatIndividual").first().primaryKey);
        // The comparisons above see only names. The key is asked for separately because a table
        // with the right columns but without the key would pass them.
        QVERIFY(db.columns("CosIndividual").first().primaryKey);
    }

    void everyTextColumnDeclaresTheJetCollation_data()
    {
        // The rows are those of the soundness test. Called from here, it fills the data table of
        // the present test.
        everyDatabaseIsShippedAndSound_data();
    }

    void everyTextColumnDeclaresTheJetCollation()
    {
        QFETCH(QString, name);
        Database db = Database::open(shipped(name));
        int textColumns = 0;
        for (const QString &table : db.tableNames()) {
            for (const store::ColumnInfo &c : db.columns(table)) {
                // The declared type is matched by its beginning, so that types with a length, such
                // as TEXT(50), count as text. Columns of other types are passed over.
                if (!c.type.startsWith("TEXT", Qt::CaseInsensitive))
                    continue;
                ++textColumns;
                QVERIFY2(collationOf(db, table, c.name) == "JET", qPrintable(table + '.' + c.name));
            }
        }
        // Without this count a database whose text columns were declared under some other type
        // name would pass, because the loop would have skipped each column and compared nothing.
        QVERIFY(textColumns > 0);
    }

    void competitionTemplateRows()
    {
        Database db = Database::open(shipped("Gim~¬.mdb"));
        // The values are read below by their position in this list, from 0 for Model to 27 for
        // Id_Compe. A column inserted in the middle moves the index of each one after it.
        const QList<QVariantList> dades = db.rows(
            "select Model, Versio, QInd, QIndMax, QIndRes, QApa, QApaMax, QApaRes, QEquip, QConjun, QAgrupar, "
            "Qualificacio, Desempat, SelNotesEquips, NumNotesEquips, SelNotesIndividual, NumNotesIndividual, "
            "MaximNotaD, NotaMaximaD, NotaMaximaE, NotaMaximaA, NotaEDeduccio, XarxaMobil, NumGm, NumPar, NumNt, "
            "Titol, Id_Compe from Dades");
        // The template must have exactly one settings row. The check also protects the next line,
        // since first() may not be called on an empty list.
        QCOMPARE(dades.size(), 1);
        const QVariantList &d = dades.first();
        QCOMPARE(d.at(0).toString(), QString("ARIT"));
        QCOMPARE(d.at(1).toInt(), store::VersioCompeticio);
        // The eight numbers belong to the positions 2 to 9 of the query, QInd to QConjun in that
        // order. For example i = 3 reads position 5, QApa, and expects 8.
        const int quotas[] = {24, 2, 3, 8, 2, 3, 8, 8};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(d.at(2 + i).toInt(), quotas[i]);
        // A yes/no column gives -1 for true and 0 for false, so a comparison with 1 would fail
        // here. queryTemplateRows() and queryRowDefaults() read the same values.
        QCOMPARE(d.at(10).toInt(), -1);   // QAgrupar true
        QCOMPARE(d.at(11).toInt(), 0);    // Qualificacio false
        QCOMPARE(d.at(12).toInt(), 0);    // Desempat false
        QCOMPARE(d.at(13).toInt(), 0);
        QCOMPARE(d.at(14).toInt(), 10);
        QCOMPARE(d.at(15).toInt(), 0);
        QCOMPARE(d.at(16).toInt(), 3);
        // MaximNotaD is compared as text and has to read "10" exactly; the three maxima that
        // follow are compared as numbers.
        QCOMPARE(d.at(17).toString(), QString("10"));
        QCOMPARE(d.at(18).toDouble(), 10.0);
        QCOMPARE(d.at(19).toDouble(), 10.0);
        QCOMPARE(d.at(20).toDouble(), 10.0);
        QCOMPARE(d.at(21).toInt(), 0);
        QCOMPARE(d.at(22).toDouble(), 0.0);
        // The team defaults keep marks counted <= competing <= team size <= 10.
        QVERIFY(d.at(25).toInt() >= 1 && d.at(25).toInt() <= d.at(24).toInt() && d.at(24).toInt() <= d.at(23).toInt()
                && d.at(23).toInt() <= 10);
        // Title and identifier must be without a value in the template. The sample made from it is
        // expected to have its own title, which is checked in the test after this one.
        QVERIFY(d.at(26).isNull());
        QVERIFY(d.at(27).isNull());

        QCOMPARE(db.rows("select Grup from Grups"), (QList<QVariantList>{{QStringLiteral("(Cap)")}}));
        const QList<QVariantList> tasks = db.rows("select * from Tasques");
        QCOMPARE(tasks.size(), 1);
        // This size counts the columns of "select *". It catches a column added after "25", which
        // the ordered comparison of tablesAndColumns() would let pass.
        QCOMPARE(tasks.first().size(), 25);
        for (const QVariant &v : tasks.first())
            QCOMPARE(v.toInt(), 0);
        // The template must hold no participants, exercises or other entries, since whatever stood
        // here would turn up in each competition started from it. The table name doubles as the
        // failure message.
        for (const char *t : {"gim", "Rot", "AparellsConjunts", "Jutges", "Entrenador", "Conjunts", "PenEquip", "Baixes",
                              "Horari", "Concurs", "Vincles"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toInt() == 0, t);
    }

    void sampleCompetitionAndQueryMatchTheirTemplates_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("templ");
        QTest::newRow("competition") << "Samples/Sample Competition.mdb" << "Gim~¬.mdb";
        QTest::newRow("query") << "Samples/Query.mdb" << "Consulta.mdb";
    }

    void sampleCompetitionAndQueryMatchTheirTemplates()
    {
        QFETCH(QString, sample);
        QFETCH(QString, templ);
        Database s = Database::open(shipped(sample));
        Database t = Database::open(shipped(templ));
        // The lists of tables are compared first, so each name taken from the template in the loop
        // below is known to exist in the sample as well.
        QCOMPARE(s.tableNames(), t.tableNames());
        for (const QString &table : t.tableNames())
            QCOMPARE(names(s, table), names(t, table));
        // The settings are the template's; only the title block names the sample.
        const QString settings = QStringLiteral("select Model, Versio, RanquinCat, Desempat, NumNt from Dades");
        QCOMPARE(s.rows(settings), t.rows(settings));
        QVERIFY(!s.scalar("select Titol from Dades").toString().isEmpty());
    }

    // The samples hold what the test print shows: individual Senior gymnasts with a mark and a place
    // on every apparatus and in the all-around, a group, teams with their places, judges and an order
    // of passage in the competition; result rows with places in the query.
    void samplesHoldAPlausibleCompetition()
    {
        Database c = Database::open(shipped("Samples/Sample Competition.mdb"));
        // The text ends inside its where clause so that further conditions can be appended with
        // "and". An "order by" at the end would break the two queries built from it.
        const QString seniors = QStringLiteral(
            "select count(*) from gim where Conjunt = false and Categoria = 'Senior' and isnull(Cognoms) = false");
        QVERIFY(c.scalar(seniors).toInt() >= 3);
        // The brackets around the chain of "or" are needed: "and" binds more tightly, and without
        // them a single missing mark of any gymnast, senior or not, would be counted. The expected
        // count of 0 means that no senior lacks one of these values.
        QCOMPARE(c.scalar(seniors + QStringLiteral(" and (Corda is null or Aro is null or Pilota is null or Masses is null "
                                                    "or Cinta is null or Mans is null or RanCor is null or RanMan is null "
                                                    "or RanTot is null)")).toInt(), 0);
        // Places are stored as text, hence the quotes. Exactly one senior may hold the first
        // place, so a tie at the top of the sample would fail.
        QCOMPARE(c.scalar(seniors + QStringLiteral(" and RanTot = '1'")).toInt(), 1);
        QVERIFY(c.scalar("select count(*) from gim where Conjunt = true and isnull(RanTot) = false").toInt() >= 1);
        QVERIFY(c.scalar("select count(distinct Club) from gim where isnull(RanEquip) = false").toInt() >= 2);
        QVERIFY(c.scalar("select count(*) from Jutges").toInt() > 0);
        QVERIFY(c.scalar("select count(*) from Rot where isnull(TOTAL) = false and OrdrePas > 0").toInt() > 0);
        // Shows that each exercise belongs to a participant. The join drops rows of Rot whose Num
        // has no Dorsal, and as a Dorsal cannot occur twice it never adds any: with 30 exercises
        // of which one has no participant, the counts would be 30 and 29.
        QCOMPARE(c.scalar("select count(*) from Rot").toInt(),
                 c.scalar("select count(*) from Rot r join gim g on g.Dorsal = r.Num").toInt());

        Database q = Database::open(shipped("Samples/Query.mdb"));
        // The comparison with '' leaves out rows without a name as well as empty names, because
        // comparing NULL never gives true in SQL.
        QVERIFY(q.scalar("select count(*) from gim where cognoms <> '' and isnull(RanTot) = false").toInt() >= 3);
        QVERIFY(q.scalar("select count(*) from Notes").toInt() > 0);
        QVERIFY(q.scalar("select count(*) from Competicio").toInt() > 0);
    }

    void queryTemplateRows()
    {
        Database db = Database::open(shipped("Consulta.mdb"));
        // As with the competition template, the values are read by position, 0 for Model to 7 for
        // NumNotesEquips. The version is expected as a plain number here, while the competition's
        // is taken from store::VersioCompeticio.
        const QList<QVariantList> d = db.rows(
            "select Model, Versio, RanquinCat, Desempat, SelNotesIndividual, NumNotesIndividual, SelNotesEquips, "
            "NumNotesEquips from Dades");
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.first().at(0).toString(), QString("CRIT"));
        QCOMPARE(d.first().at(1).toInt(), 2);
        QCOMPARE(d.first().at(2).toInt(), -1);
        QCOMPARE(d.first().at(3).toInt(), 0);
        QCOMPARE(d.first().at(4).toInt(), 0);
        QCOMPARE(d.first().at(5).toInt(), 3);
        QCOMPARE(d.first().at(6).toInt(), 0);
        QCOMPARE(d.first().at(7).toInt(), 10);
        for (const char *t : {"Competicio", "Notes", "gim", "AparellsConjunts"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toInt() == 0, t);
    }

    // A new result counts for the gymnast until the best-results step clears it, and an
    // aggregated row gets its key from the table.
    void queryRowDefaults()
    {
        Database db = Database::open(copyOf("Consulta.mdb"));
        // The insert names three columns, and none of them is read back below. The six values
        // compared are therefore the ones the database itself supplied: the four SiNo columns
        // start as true (-1), Exclou and Conjunt as false (0).
        db.execute("insert into Notes (cognoms, Licencia, Id_Compe) values ('ANNA', 7, 1)");
        const QVariantList n = db.rows("select SiNoNotaCor, SiNoNotaTotal, SiNoPuntsMan, SiNoPuntsTotal, Exclou, Conjunt "
                                       "from Notes").first();
        QCOMPARE(n, (QVariantList{-1, -1, -1, -1, 0, 0}));
        db.execute("insert into gim (Cognoms, Licencia) values ('ANNA', 7)");
        // The second row repeats the Licencia 7 on purpose. In the query's gim that must be
        // accepted, while the competition's gim refuses a repeated Licencia; the two rows are told
        // apart by the Dorsal that neither insert gives.
        db.execute("insert into gim (Cognoms, Licencia) values ('BEA', 7)");
        QCOMPARE(db.scalar("select count(distinct Dorsal) from gim where Dorsal is not null").toInt(), 2);
    }

    void registryRows()
    {
        Database db = Database::open(shipped("General.mdb"));
        QCOMPARE(db.rows("select Versio from [El Meu Equip]"), (QList<QVariantList>{{5}}));
        QStringList contests;
        // Reads the contests without "order by" and compares them as a list, so their stored order
        // is part of what is checked and not just their presence.
        for (const QVariantList &r : db.rows("select * from Concurs"))
            contests << r.first().toString();
        QCOMPARE(contests, (QStringList{"Concurs I", "Concurs II", "Concurs III", "Concurs IV", "Concurs Modificat"}));
        QVERIFY(db.scalar("select count(*) from Puntuacio where Nom = '(Torvel)'").toInt() > 0);
        // In these five tables the main column has the name of the table, so one argument fills
        // both places: for "Club" the query asks for rows of [Club] where [Club] = '(Cap)'.
        // Exactly one such row is expected, neither missing nor doubled.
        for (const char *t : {"Categoria", "CategoriaJut", "CategoriaEntrena", "Club", "Federacio"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from [%1] where [%1] = '(Cap)'").arg(t)).toInt() == 1, t);
        QCOMPARE(db.scalar("select count(*) from Categoria where Categoria = '(Cap)' and Rit = true and Fem = true "
                           "and Mas = true and Air = true and Tra = true").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from Club where Club = '(Cap)' and selec = true and Rit = true").toInt(), 1);
        for (const char *t : {"Gimnasta", "Jutges", "Entrenador", "FormatCognoms", "Equips", "CategoriaAuto"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toInt() == 0, t);

        Database stock = Database::open(shipped("NewGener.mdb"));
        // Compares the full lists with their order, so a column added to one of the two Federacio
        // tables must be added to the other at the same place.
        QCOMPARE(names(stock, "Federacio"), names(db, "Federacio"));
    }

    // Marks, totals, ranks and team values keep their text: blanks and leading zeros stay, and
    // text order is numeric order.
    void marksStayText_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("all-around") << "gim" << "Total";
        QTest::newRow("apparatus mark") << "gim" << "Corda";
        QTest::newRow("rank") << "gim" << "RanTot";
        QTest::newRow("team total") << "gim" << "EquipTotal";
        QTest::newRow("team score") << "gim" << "ClasMillor";
        QTest::newRow("tie-break value") << "gim" << "Desempat";
        QTest::newRow("exercise total") << "Rot" << "TOTAL";
        QTest::newRow("judge mark") << "Rot" << "E5";
    }

    void marksStayText()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        Database db = Database::open(copyOf("Gim~¬.mdb"));
        // Each value would lose something if it were stored as a number: SQLite would turn "
        // 27.500" into 27.5 and "09.500" into 9.5. "000,000" has a comma and "7" a single digit,
        // so the set also covers text of different shapes and lengths.
        const QStringList values{" 27.500", "09.500", "000,000", "100.000", "7"};
        // Gives the five rows different keys, 10 to 14, so that none of the inserts is refused as
        // a duplicate.
        int key = 10;
        for (const QString &v : values) {
            // A row of Rot is entered with Num and Aparell, a row of gim with Dorsal alone, so the
            // two tables need different statements. Aparell can stay at 1 because Num changes.
            if (table == "gim")
                db.execute(QStringLiteral("insert into gim (Dorsal, [%1]) values (?, ?)").arg(column), {key++, v});
            else
                db.execute(QStringLiteral("insert into Rot (Num, Aparell, [%1]) values (?, 1, ?)").arg(column), {key++, v});
        }
        QStringList stored;
        // typeof() reports how SQLite really stored the value, whatever type the column declares.
        // The sort is done by the database, so the collation of the column decides the order
        // checked below.
        for (const QVariantList &r :
             db.rows(QStringLiteral("select [%1], typeof([%1]) from [%2] order by [%1] desc").arg(column, table))) {
            QCOMPARE(r.at(1).toString(), QString("text"));
            stored << r.at(0).toString();
        }
        // The order goes character by character from the highest: "7" comes before "100.000"
        // because 7 is above 1, "09.500" before "000,000" because the second character decides,
        // and the value with the leading blank comes last.
        QCOMPARE(stored, (QStringList{"7", "100.000", "09.500", "000,000", " 27.500"}));
    }

    // Keys the program relies on: a duplicate gives the engine's duplicate-key error.
    void keysRefuseDuplicates_data()
    {
        // The first statement must succeed and the second must be refused. Where a table has more
        // than one key the pairs differ in the others, so that the refusal can come only from the
        // key named in the tag.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("bib") << "Gim~¬.mdb" << "insert into gim (Dorsal, Cognoms) values (10, 'A')"
                             << "insert into gim (Dorsal, Cognoms) values (10, 'B')";
        // The bibs 10 and 11 differ, so what clashes here is the Licencia 55. Rows without a
        // Licencia do not clash, which competitionRowDefaults() checks.
        QTest::newRow("registry code in a competition")
            << "Gim~¬.mdb" << "insert into gim (Dorsal, Licencia) values (10, 55)"
            << "insert into gim (Dorsal, Licencia) values (11, 55)";
        QTest::newRow("exercise") << "Gim~¬.mdb" << "insert into Rot (Num, Aparell) values (10, 3)"
                                  << "insert into Rot (Num, Aparell) values (10, 3)";
        // The names differ in case on an accented letter too. SQLite's built-in NOCASE folds just
        // the 26 ASCII letters and would take Í and í for different, so this row needs a collation
        // that goes further.
        QTest::newRow("category apparatus, any case")
            << "Gim~¬.mdb" << "insert into AparellsConjunts (Categoria) values ('Aleví')"
            << "insert into AparellsConjunts (Categoria) values ('ALEVÍ')";
        QTest::newRow("query category apparatus")
            << "Consulta.mdb" << "insert into AparellsConjunts (Categoria) values ('Infantil')"
            << "insert into AparellsConjunts (Categoria) values ('infantil')";
        // The same pair of inserts is built for four tables, each with its own licencia 12. The
        // statement is run twice unchanged, so the second run repeats the code.
        for (const char *t : {"Gimnasta", "Jutges", "Entrenador", "Club"})
            QTest::newRow(qPrintable(QStringLiteral("registry %1 code").arg(t)))
                << "General.mdb" << QStringLiteral("insert into %1 (licencia) values (12)").arg(t)
                << QStringLiteral("insert into %1 (licencia) values (12)").arg(t);
        QTest::newRow("category name") << "General.mdb" << "insert into Categoria (Categoria) values ('Junior')"
                                       << "insert into Categoria (Categoria) values ('junior')";
        // The codes 1 and 2 differ, which leaves the club's name, equal but for its case, as the
        // only cause for refusal. The federation row below does the same with the names X and Y
        // and one abbreviation.
        QTest::newRow("club name") << "General.mdb" << "insert into Club (licencia, Club) values (1, 'Club A')"
                                   << "insert into Club (licencia, Club) values (2, 'CLUB A')";
        QTest::newRow("federation abbreviation") << "General.mdb"
                                                 << "insert into Federacio (Federacio, abre) values ('X', 'FCG')"
                                                 << "insert into Federacio (Federacio, abre) values ('Y', 'fcg')";
        QTest::newRow("display resource name") << "RScreen.mdb" << "insert into Recursos (Nom, Tecla) values ('Logo', 'A')"
                                               << "insert into Recursos (Nom, Tecla) values ('Logo', 'B')";
    }

    void keysRefuseDuplicates()
    {
        QFETCH(QString, file);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Database db = Database::open(copyOf(file));
        // Run outside errorOf() on purpose: if this first insert fails, its exception fails the
        // test, instead of the second insert being judged on a table that never got the first row.
        db.execute(first);
        QCOMPARE(errorOf(db, second), store::jet::DuplicateKey);
    }

    // A trigger of another program that refuses the noting of a text refuses the participant's row
    // with its own word, never as a duplicated key (nothing was duplicated).
    void foreignTriggerRefusalIsNotADuplicate()
    {
        Database db = Database::open(copyOf(QStringLiteral("Gim~¬.mdb")));
        // The trigger stands on TextosPerNetejar and not on gim. It can fire only when the insert
        // into gim leads in turn to an insert into that table; RAISE(ABORT) then undoes the outer
        // statement too, so the participant is not stored.
        db.execute(QStringLiteral("CREATE TRIGGER Aliena BEFORE INSERT ON TextosPerNetejar BEGIN SELECT RAISE(ABORT, 'notes closed'); END"));
        try {
            // char(160) puts a no-break space at the end of the name, and this is the text whose
            // noting the trigger refuses. If a change stopped such a text from being noted, the
            // row would go in and the test would fail on the next line.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (1, 'Núria' || char(160))"));
            QFAIL("the row went in");
        } catch (const StoreError &e) {
            QVERIFY(e.number() != store::jet::DuplicateKey);
            QVERIFY2(e.description().contains(QStringLiteral("notes closed")), qPrintable(e.description()));
        }
    }

    // Rows added without a value keep the defaults the program relies on, and participants
    // without a registry code may be many.
    void competitionRowDefaults()
    {
        Database db = Database::open(copyOf("Gim~¬.mdb"));
        db.execute("insert into gim (Dorsal, Cognoms) values (10, 'A')");
        // Neither row gives a Licencia. SQLite treats NULL values as different from one another in
        // a unique key, so the second insert must go through. A default of 0 instead of NULL would
        // make it clash with the first.
        db.execute("insert into gim (Dorsal, Cognoms) values (11, 'B')");
        QCOMPARE(db.rows("select Conjunt, NoEquip, Licencia from gim where Dorsal = 10").first(),
                 (QVariantList{0, 0, QVariant()}));
        // Rot is empty in the template, so this is its only row and first() below can mean no
        // other. Control, Conjunt and NoPuntuar must come back as 0, while NumCon stays without a
        // value.
        db.execute("insert into Rot (Num, Aparell, Nom) values (10, 1, 'A')");
        QCOMPARE(db.rows("select Control, Conjunt, NoPuntuar, NumCon from Rot").first(),
                 (QVariantList{0, 0, 0, QVariant()}));
    }

    // Rows that are read in stored order (the display layouts, the name recipe, the contest
    // names, the team penalties) come back in the order they were added, also after deletions.
    void storedOrderIsKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("score-screen layout") << "RScreen.mdb" << "Notes" << "NomObjecte";
        QTest::newRow("countdown layout") << "RScreen.mdb" << "Crono" << "NomObjecte";
        QTest::newRow("name recipe") << "General.mdb" << "FormatCognoms" << "Format";
        QTest::newRow("team penalties") << "Gim~¬.mdb" << "PenEquip" << "NumPen";
        QTest::newRow("page header items") << "format.mdb" << "FormatCap" << "Titol";
    }

    void storedOrderIsKept()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, column);
        Database db = Database::open(copyOf(file));
        // Several of these tables may be shipped with rows. They are removed so that the list read
        // at the end holds only what this test adds.
        db.execute(QStringLiteral("delete from [%1]").arg(table));
        const QString insert = QStringLiteral("insert into [%1] ([%2]) values (?)").arg(table, column);
        for (const char *v : {"c", "a", "b"})
            db.execute(insert, {QString::fromLatin1(v)});
        // Removes the row added last, so that the next insert takes its place at the end of the
        // table. The new rows must still come after the ones that stayed.
        db.execute(QStringLiteral("delete from [%1] where [%2] = 'b'").arg(table, column));
        db.execute(insert, {QStringLiteral("z")});
        db.execute(insert, {QStringLiteral("b")});
        QStringList order;
        // There is deliberately no "order by": what is tested is the order in which the table
        // itself gives its rows.
        for (const QVariantList &r : db.rows(QStringLiteral("select [%1] from [%2]").arg(column, table)))
            order << r.first().toString();
        // The rows go from c, a, b to c, a after the deletion and then to c, a, z, b. Sorted by
        // value they would be a, b, c, z, so a table that is read along a key on this column
        // fails.
        QCOMPARE(order, (QStringList{"c", "a", "z", "b"}));
    }
};

// The class is declared in a .cpp file and has Q_OBJECT, so the code moc generates for it must be
// included below, after the class. QtTest finds the private slots through that code.
TORVEL_TEST_CLASS(TstShippedDatabases)
#include "tst_shipped_databases.moc"
