// The stock texts of the print formats follow a change of interface language.
#include <QtTest>

#include <QFile>
#include <QHash>
#include <QSet>
#include <memory>

#include "common/messages.h"
#include "common/paths.h"
#include "format_language/canvi.h"
#include "format_language/regles.h"
#include "printing/kinds.h"
#include "printing/recipe.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace format_language;

namespace {

// The columns whose texts are compared. A format table need not have all four, so texts() looks up
// each one before it builds a query.
const char *const TextColumns[] = {"Nom", "PosicioPaper", "Titol", "Tipus"};

// The language number is part of the file name, so 3 gives RG/NewFor3.mdb under the shipped
// folder. Tests that write do so on a copy made by copyOf(); the shipped set itself is opened only
// by texts(), to be read.
QString stockSet(int idioma)
{
    return common::Paths::shippedFolder() + QStringLiteral("/RG/NewFor%1.mdb").arg(idioma);
}

// Every text the switch may touch, keyed by table and row: "table/IdAuto/column" -> text.
QHash<QString, QString> texts(const QString &path)
{
    store::Database db = store::Database::open(path);
    QHash<QString, QString> out;
    for (const QString &t : printing::taulesFormat()) {
        // A missing table is skipped rather than reported, which lets failureLeavesTheFileWhole()
        // take snapshots of a file after dropping one of its tables.
        if (!db.hasTable(t))
            continue;
        const QStringList cols = db.columnNames(t);
        for (const char *c : TextColumns) {
            const QString col = QString::fromLatin1(c);
            if (!cols.contains(col))
                continue;
            // IdAuto tells apart rows that share an Id, so every text gets its own key, such as
            // "FormatCap/12/Titol". A null text is stored as an empty string and the two compare
            // as equal.
            for (const QVariantList &r : db.rows(QStringLiteral("select [IdAuto], [%1] from [%2]").arg(col, t)))
                out.insert(QStringLiteral("%1/%2/%3").arg(t, r.value(0).toString(), col), r.value(1).toString());
        }
    }
    return out;
}

// Statements a list runs: one per text of each rule and column.
int statements(const LlistaRegles &l, int idioma)
{
    int n = 0;
    // Nothing is run here: the recipe is expanded in one language and its texts are counted. A
    // recipe of 4 texts applied to 2 columns adds 8.
    for (const Regla &r : l.regles)
        n += printing::Recipe(r.recepta).evaluate(idioma, reglesPrograma().noms).size() * r.columnes.size();
    return n;
}

// Returns the single value of a query as text, so a count is compared with "2" rather than with
// the number 2.
QString one(store::Database &db, const QString &sql)
{
    return db.scalar(sql).toString();
}

}  // namespace

// The tests that change a database share one pattern: copy a stock set, edit the copy if needed,
// run modificarIdiomaFormats() on its path, then open it again and compare. Edits are made in an
// inner block, so the Database object is gone before the switch works on the same file.
class TstFormatLanguage : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

    // Gives a fresh writable copy of one language's stock set in the test folder, or an empty
    // string if the copy fails. Needs env, so it can't be called before initTestCase() has run.
    QString copyOf(int idioma, const QString &name)
    {
        const QString path = env->path(name);
        // QFile::copy() refuses to overwrite, and data-driven tests ask for the same name on every
        // row. Without this removal the second row would get an empty path.
        QFile::remove(path);
        if (!QFile::copy(stockSet(idioma), path))
            return QString();
        // The copy takes over the permissions of its source, so a stock set installed read-only
        // would give a copy that the switch can't write.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QVERIFY(QFile::exists(stockSet(1)));
    }

    // Every list runs the rewrites its report kind needs, in the program's order; a lost or
    // doubled line of a list shows here.
    void listsAndTheirRewrites_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        // Each number is what statements() must return for that list in any of the four languages.
        // Together they make 2924, the total that stockSetsFollowTheLanguage() expects from a full
        // switch, so a changed rule file means changing both places.
        const QList<QPair<const char *, int>> lists = {
            {"Encapçalament", 30}, {"PeuDePagina", 15}, {"ClassificacioIndividual", 308},
            {"ClassificacioAparells", 145}, {"ClassificacioEquips", 183}, {"ClassificacioEquipsConsulta", 79},
            {"ClassificacioNotesJutgesses", 305}, {"ClassificacioNotesJutgesses2", 88},
            {"CompeticioLlistatGimnastes", 77}, {"CompeticioLlistatBaixes", 77}, {"CompeticioLlistatEquips", 56},
            {"CompeticioLlistatEntrenadors", 64}, {"CompeticioLlistatJutgesses", 504}, {"CompeticioLlistatGrups", 51},
            {"CompeticioLlistatPenal", 60}, {"CompeticioOrdreDePas", 101}, {"CompeticioActesDePuntuacio", 68},
            {"GeneralLlistatGimnastes", 113}, {"GeneralLlistatEquips", 116}, {"GeneralLlistatJutgesses", 116},
            {"GeneralLlistatEntrenadors", 110}, {"GeneralLlistatCategoriesGimnastes", 77},
            {"GeneralLlistatFederacions", 63}, {"GeneralLlistatCategoriaJutgesses", 59},
            {"GeneralLlistatCategoriaEsntrenadors", 59},
        };
        for (const auto &l : lists)
            QTest::newRow(l.first) << QString::fromUtf8(l.first) << l.second;
    }
    void listsAndTheirRewrites()
    {
        QFETCH(QString, list);
        QFETCH(int, count);
        const QList<LlistaRegles> &all = reglesPrograma().llistes;
        // The loaded lists and ordreLlistes() must agree in length and position, because the index
        // found in one is used to read the other. Comparing the name at that index proves the
        // order as well as the presence of the list.
        QCOMPARE(all.size(), ordreLlistes().size());
        const int at = ordreLlistes().indexOf(list);
        QVERIFY(at >= 0);
        QCOMPARE(all.at(at).nom, list);
        // The count must not depend on the language: the texts of a recipe in the old and the new
        // language are paired by index, so a recipe yielding fewer texts in one language would
        // break the pairing.
        for (int idioma = 1; idioma <= 4; ++idioma)
            QCOMPARE(statements(all.at(at), idioma), count);
    }

    // In every pair of languages, no two rules of one column of one table seek the same text, and
    // no rule writes a text that a later rule of that column seeks (letter case aside): every text
    // is rewritten once, and switching back restores it.
    void noRuleSeesAnother()
    {
        // Faults are gathered over all pairs and reported together, so one run shows every clash
        // instead of stopping at the first.
        QStringList faults;
        for (int a = 1; a <= 4; ++a) {
            for (int b = 1; b <= 4; ++b) {
                if (a == b)
                    continue;
                // table.column -> sought texts (folded) and the texts written so far.
                QHash<QString, QSet<QString>> sought, written;
                // Both sets start empty for each language pair but carry on from list to list, so
                // a rule is also checked against the rules of earlier lists that touch the same
                // table and column.
                for (const LlistaRegles &l : reglesPrograma().llistes) {
                    for (const Regla &r : l.regles) {
                        // The same recipe expanded in both languages: olds.at(i) is the text
                        // sought and news.at(i) the one that replaces it.
                        const QStringList olds = printing::Recipe(r.recepta).evaluate(a, reglesPrograma().noms);
                        const QStringList news = printing::Recipe(r.recepta).evaluate(b, reglesPrograma().noms);
                        for (const QString &c : r.columnes) {
                            const QString key = r.taula + QLatin1Char('.') + c;
                            for (int i = 0; i < olds.size(); ++i) {
                                // Texts are folded because the switch matches without regard to
                                // letter case; two rules seeking "Imatge" and "IMATGE" would hit
                                // the same rows.
                                const QString old = olds.at(i).toCaseFolded();
                                if (sought[key].contains(old))
                                    faults << QStringLiteral("%1 %2->%3 %4 sought twice: %5").arg(r.origen).arg(a).arg(b).arg(key, olds.at(i));
                                else if (written[key].contains(old))
                                    faults << QStringLiteral("%1 %2->%3 %4 seeks a written text: %5").arg(r.origen).arg(a).arg(b).arg(key, olds.at(i));
                                sought[key].insert(old);
                            }
                            // New texts are added after all sought texts of this rule have been
                            // checked, so they count only against later rules. A text that is the
                            // same in both languages is left out; a later rule seeking it is
                            // already caught through the sought set.
                            for (int i = 0; i < news.size(); ++i)
                                if (news.at(i).toCaseFolded() != olds.at(i).toCaseFolded())
                                    written[key].insert(news.at(i).toCaseFolded());
                        }
                    }
                }
            }
        }
        if (!faults.isEmpty())
            qWarning().noquote() << faults.mid(0, 40).join(QLatin1Char('\n'));
        QCOMPARE(faults.size(), 0);
    }

    // A format file in the stock set of one language, switched to another, reads as the stock set
    // of that language, in every column the switch rewrites; and back again.
    void stockSetsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Gives 12 rows, one for each ordered pair of different languages, named "1-2", "1-3" and
        // so on.
        for (int a = 1; a <= 4; ++a)
            for (int b = 1; b <= 4; ++b)
                if (a != b)
                    QTest::addRow("%d-%d", a, b) << a << b;
    }
    void stockSetsFollowTheLanguage()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const QString path = copyOf(from, QStringLiteral("switch.mdb"));
        QVERIFY(!path.isEmpty());
        const ResultatCanvi r = modificarIdiomaFormats(path, QString(), {from, to});
        // The number of statements is the same for every pair: it is the sum of the counts in
        // listsAndTheirRewrites_data().
        QCOMPARE(r.sentencies, 2924);
        QVERIFY(r.files > 0);

        const QHash<QString, QString> got = texts(path);
        const QHash<QString, QString> want = texts(stockSet(to));
        // The loop below walks only the keys of the wanted set, so a surplus key would go unseen
        // there. A missing key would read as an empty string and pass for an empty text. Comparing
        // the sizes first covers both. The comparison also relies on matching rows having the same
        // IdAuto in every stock set.
        QCOMPARE(got.size(), want.size());
        QStringList differ;
        for (auto it = want.constBegin(); it != want.constEnd(); ++it)
            if (got.value(it.key()) != it.value())
                differ << QStringLiteral("%1: \"%2\" for \"%3\"").arg(it.key(), got.value(it.key()), it.value());
        // QHash has no fixed order; sorting groups the differences by table and keeps the printed
        // part the same from run to run.
        differ.sort();
        if (!differ.isEmpty())
            qWarning().noquote() << differ.mid(0, 30).join(QLatin1Char('\n'));
        QCOMPARE(differ.size(), 0);

        // And back.
        modificarIdiomaFormats(path, QString(), {to, from});
        // Compares whole hashes, keys included, so the way back must restore every text exactly,
        // letter case too.
        QCOMPARE(texts(path), texts(stockSet(from)));
    }

    // The user's formats keep their own texts: their captions (even one that reads like a stock
    // caption) and a user text; their kinds, their orientation word and a stock name follow the
    // language. A stock caption the user edited is kept too; letter case alone does not hide a text.
    void userFormatsKeepTheirWording()
    {
        const QString path = copyOf(1, QStringLiteral("user.mdb"));
        {
            store::Database db = store::Database::open(path);
            // In this test the rows with Id 10 and 11 stand for the user's formats, while the
            // queries on stock rows ask for Id below 10.
            const QString band = QStringLiteral(
                "insert into FormatLlistatGim (Id, Nom, PosicioPaper, Tipus, NomCamp, Titol) values (?, ?, ?, ?, ?, ?)");
            db.execute(band, {10, QStringLiteral("Format TORVEL: Llistat de gimnastes"), QStringLiteral("Horitzontal"),
                              QStringLiteral("999999"), QString(), QString()});
            // This caption is spelled like a stock one but belongs to a user format, so it must
            // still read "Competició GR" after the switch, while the Tipus of the same row is
            // translated.
            db.execute(band, {10, QStringLiteral("Format TORVEL: Llistat de gimnastes"), QStringLiteral("Horitzontal"),
                              QStringLiteral("TEXT DEFINIT PER L'USUARI"), QStringLiteral("TEXT"), QStringLiteral("Competició GR")});
            db.execute(band, {11, QStringLiteral("La meva llista"), QStringLiteral("Vertical"),
                              QStringLiteral("TEXT DEFINIT PER L'USUARI"), QStringLiteral("TEXT"), QStringLiteral("Benvinguts")});
            // Mixed case on purpose: the match ignores case, and the replacement comes in the
            // rule's own spelling, so both columns end as "IMAGEN".
            db.execute(band, {11, QStringLiteral("La meva llista"), QStringLiteral("Vertical"), QStringLiteral("Imatge"),
                              QStringLiteral("IMATGE"), QStringLiteral("Imatge")});
            db.execute(QStringLiteral("insert into CosLlistatGim (Id, Tipus, NomCamp, Titol) values (10, ?, 'Cognoms', ?)"),
                       {QStringLiteral("Nom de la gimnasta"), QStringLiteral("Nom de la gimnasta")});
            // A stock caption edited by the user.
            QVERIFY(db.execute(QStringLiteral("update FormatLlistatGim set Titol = 'Competició GR 2026' where Id < 10 and Titol = 'Competició GR' and IdAuto = (select min(IdAuto) from FormatLlistatGim where Titol = 'Competició GR')")) == 1);
        }
        modificarIdiomaFormats(path, QString(), {1, 2});
        {
            store::Database db = store::Database::open(path);
            // Both rows of format 10 carry a stock name, so the name is translated although the
            // format is the user's. Format 11 has a name of its own and keeps it.
            QCOMPARE(one(db, QStringLiteral("select count(*) from FormatLlistatGim where Id = 10 and Nom = 'Formato TORVEL: Listado de gimnastas'")), QStringLiteral("2"));
            QCOMPARE(one(db, QStringLiteral("select count(*) from FormatLlistatGim where Id = 10 and PosicioPaper = 'Horizontal'")), QStringLiteral("2"));
            QCOMPARE(one(db, QStringLiteral("select Titol from FormatLlistatGim where Id = 10 and NomCamp = 'TEXT'")), QStringLiteral("Competició GR"));
            QCOMPARE(one(db, QStringLiteral("select Tipus from FormatLlistatGim where Id = 10 and NomCamp = 'TEXT'")), QStringLiteral("TEXTO DEFINIDO POR EL USUARIO"));
            QCOMPARE(one(db, QStringLiteral("select Nom from FormatLlistatGim where Id = 11")), QStringLiteral("La meva llista"));
            QCOMPARE(one(db, QStringLiteral("select Titol from FormatLlistatGim where Id = 11 and NomCamp = 'TEXT'")), QStringLiteral("Benvinguts"));
            // Joining the two columns checks both in one query.
            QCOMPARE(one(db, QStringLiteral("select Titol || '|' || Tipus from FormatLlistatGim where Id = 11 and NomCamp = 'IMATGE'")), QStringLiteral("IMAGEN|IMAGEN"));
            QCOMPARE(one(db, QStringLiteral("select Titol || '|' || Tipus from CosLlistatGim where Id = 10")), QStringLiteral("Nombre de la gimnasta|Nombre de la gimnasta"));
            QCOMPARE(one(db, QStringLiteral("select count(*) from FormatLlistatGim where Titol = 'Competició GR 2026'")), QStringLiteral("1"));
            // The counterpart of the kept captions: unedited stock captions of another table did
            // become Spanish, so the texts above were kept by rule and not because the switch left
            // captions alone.
            QCOMPARE(one(db, QStringLiteral("select count(*) from FormatLlistatBaixes where Id < 10 and Titol = 'Competición GR'")).toInt() > 0, true);
        }
        // Back to Catalan: the apostrophe comes back single.
        modificarIdiomaFormats(path, QString(), {2, 1});
        {
            store::Database db = store::Database::open(path);
            // The stored text must hold one apostrophe, not the doubled form used inside an SQL
            // literal.
            QCOMPARE(one(db, QStringLiteral("select Tipus from FormatLlistatGim where Id = 10 and NomCamp = 'TEXT'")), QStringLiteral("TEXT DEFINIT PER L'USUARI"));
            QCOMPARE(one(db, QStringLiteral("select count(*) from FormatLlistatGim where Id = 10 and Nom = 'Format TORVEL: Llistat de gimnastes'")), QStringLiteral("2"));
        }
    }

    // Apostrophes in the texts sought and written, and the texts whose shape depends on the language.
    void composedTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Catalan shortens "de" to "d'" before a vowel, as in "d'entrenadors" against "de
        // gimnastes", so the phrase can't be put together from one fixed joining word.
        QTest::newRow("contraction into Catalan") << 20 << 3 << 1 << "FormatGeneralCateEnt" << "Nom"
            << "Format TORVEL: Listing of categories of trainers" << "Format TORVEL: Llistat de categories d'entrenadors";
        QTest::newRow("contraction from Catalan") << 20 << 1 << 3 << "FormatGeneralEntrena" << "Nom"
            << "Format TORVEL: Llistat d'entrenadors (Complert)" << "Format TORVEL: Listing of trainers (Complete)";
        QTest::newRow("apostrophe in English") << 20 << 3 << 1 << "FormatJutgesses" << "Nom"
            << "Format TORVEL: Judges' qualifications" << "Format TORVEL: Notes de les jutgesses";
        // The only row with a low Id: it stands for a stock caption, where the other rows use 20
        // for a user's format.
        QTest::newRow("order word (a stock caption)") << 5 << 3 << 2 << "FormatLlistatPas" << "Titol" << "Order" << "Orden";
        // The blank at the end belongs to the text and must survive the switch, as must the panel
        // code between the two translated words.
        QTest::newRow("judge panel") << 20 << 1 << 3 << "CosLlistatJut" << "Tipus"
            << "[CORDA] :  D-1-1 Nom " << "[ROPE] :  D-1-1 Name ";
        // The English text is sought with its two blanks and the Catalan one is written with a
        // single blank, so blanks must not be collapsed before matching.
        QTest::newRow("two blanks kept") << 20 << 3 << 1 << "FormatLlistatPas" << "Tipus"
            << "Competition Schedule  Subdivision" << "Horari Competició Subdivisió";
        QTest::newRow("letter case aside, accents included") << 20 << 1 << 2 << "FormatCap" << "Titol"
            << "imatge competició" << "IMAGEN COMPETICIÓN";
        // "Competicio" differs from "Competició" by an accent, so no rule matches and the text
        // stays as it was.
        QTest::newRow("an accent is not letter case") << 20 << 1 << 2 << "FormatCap" << "Titol"
            << "Competicio" << "Competicio";
        QTest::newRow("grouped D-score") << 20 << 1 << 3 << "CosJutgesses" << "Tipus"
            << "(Agrupat) % Notes D Corda" << "(Contained) % Score D Rope";
    }
    void composedTexts()
    {
        QFETCH(int, id);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString path = copyOf(from, QStringLiteral("composed.mdb"));
        {
            store::Database db = store::Database::open(path);
            // Table and column names can't be bound as parameters, so they are put into the
            // statement, while the values are bound and may hold apostrophes, as in "Judges'
            // qualifications".
            db.execute(QStringLiteral("insert into [%1] (Id, [%2]) values (?, ?)").arg(table, column), {id, before});
        }
        modificarIdiomaFormats(path, QString(), {from, to});
        store::Database db = store::Database::open(path);
        // A stock row may have the same Id, so the highest IdAuto picks the row inserted last. The
        // column comes first in arg() here, the reverse of the insert above.
        QCOMPARE(db.scalar(QStringLiteral("select [%1] from [%2] where Id = ? and IdAuto = (select max(IdAuto) from [%2])").arg(column, table), {id}).toString(), after);
    }

    // A failing rewrite (here a missing table) reports the error and leaves every text as it was;
    // the same language, or one out of range, rewrites nothing.
    void failureLeavesTheFileWhole()
    {
        const QString path = copyOf(1, QStringLiteral("broken.mdb"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("drop table CosLlistatPas"));
        }
        // Taken after the table was dropped, so both snapshots lack its texts and differ only if
        // the failed switch changed something.
        const QHash<QString, QString> before = texts(path);
        // Without this flag, a switch that ended without throwing would pass the test, since the
        // checks in the handler would not run.
        bool failed = false;
        try {
            modificarIdiomaFormats(path, QString(), {1, 3});
        } catch (const store::StoreError &e) {
            failed = true;
            QCOMPARE(e.number(), 3011);
        }
        QVERIFY(failed);
        // Statements that ran before the failing one must have left no trace: the switch takes
        // effect as a whole or not at all.
        QCOMPARE(texts(path), before);

        QCOMPARE(modificarIdiomaFormats(path, QString(), {1, 1}).sentencies, 0);
        // Valid languages are 1 to 4. The values 0 and 5 lie just outside, one tried as the source
        // and one as the target; neither throws, and zero statements are reported.
        QCOMPARE(modificarIdiomaFormats(path, QString(), {0, 3}).sentencies, 0);
        QCOMPARE(modificarIdiomaFormats(path, QString(), {1, 5}).sentencies, 0);
        QCOMPARE(texts(path), before);
    }

    // The rule files are checked when read: only the format tables and the four text columns.
    void rulesNameOnlyFormatTables()
    {
        // True only if the reader rejects the text with ErrorRegles; an exception of another type
        // would pass through and fail the test.
        const auto bad = [](const QString &text) {
            try {
                llegirRegles({{QStringLiteral("t.rules"), text}});
            } catch (const ErrorRegles &) {
                return true;
            }
            return false;
        };
        // The refused cases in turn: a table that is not a format table, a column outside the four
        // text columns, a star after Tipus, and a column line with no table line before it.
        QVERIFY(bad(QStringLiteral("list X\ntable gim\n  Titol L0063\n")));
        QVERIFY(bad(QStringLiteral("list X\ntable FormatCap\n  Id L0063\n")));
        QVERIFY(bad(QStringLiteral("list X\ntable FormatCap\n  Tipus* L0063\n")));
        QVERIFY(bad(QStringLiteral("list X\n  Titol L0063\n")));
        // The accepted case: the table name in lower case, a remark after the hash sign, and two
        // columns joined by a plus that share one text.
        QVERIFY(!bad(QStringLiteral("list X\ntable formatcap # any case\n  Titol+Tipus L0063\n")));
    }
};

TORVEL_TEST_CLASS(TstFormatLanguage)
#include "tst_format_language.moc"
