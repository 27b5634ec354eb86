// Copying a competition: what each kind of copy keeps and clears, and the copy options dialog.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QtTest>

#include "support/testmain.h"
#include "common/state.h"
#include "shell/desarcompeticio.h"
#include "shell/ui/form20.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace st = common::state;
using namespace shell;

using Rows = QMap<QString, QVariantMap>;

// Builds one source competition, copies it through crearFitxerCompeticio under different options
// and compares the copy with the source. initTestCase makes the source once and the tests share
// it, so they must only read it; a test that needs another source changes a copy of the file.
// peticio fills in a request with a new target name, and copiar runs it and turns a failure into
// an empty path, which has to be checked before the copy is opened. rows and keys then read tables
// back for comparison. The dialog test uses Form20 alone, without any file.
class TstForm20 : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    QString source;
    // Number of the last target file. It is raised before use, so the first copy is copia1.mdb,
    // and it is not reset between tests, so names do not repeat.
    int n = 0;

    // Digest of the whole file, used to show that copying leaves the source unchanged to the byte.
    // A file that cannot be opened gives an empty array, which no SHA-256 digest equals.
    static QByteArray hash(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Every row of a table keyed by the given columns, as column -> value.
    static Rows rows(const QString &path, const QString &table, const QStringList &key)
    {
        store::Database db = store::Database::open(path);
        Rows out;
        // The table name goes into the text because SQL cannot bind a name as a parameter.
        store::Query q = db.query(QStringLiteral("select * from [%1]").arg(table));
        int row = 0;
        while (q.next()) {
            QVariantMap m;
            // Values are stored by column name, so two tables compare equal even if their columns
            // stand in a different order.
            for (int i = 0; i < q.columnCount(); ++i)
                m.insert(q.columnName(i), q.value(i));
            // Key values are joined with a slash: Num 10 and Aparell 2 give "10/2". The key must
            // be unique in the table, since a later row with the same key replaces the earlier one
            // in the map.
            QStringList k;
            for (const QString &c : key)
                k << m.value(c).toString();
            // Without key columns the position in reading order becomes the key, so such tables
            // are equal only when their rows also come out in the same order.
            if (key.isEmpty())
                k << QString::number(row++);
            out.insert(k.join(QLatin1Char('/')), m);
        }
        return out;
    }
    // First column of each row as text, in the order the query gives. A null becomes an empty
    // string, so it stays distinct from "0" and "1".
    static QStringList keys(const QString &path, const QString &sql)
    {
        store::Database db = store::Database::open(path);
        QStringList out;
        for (const QVariantList &r : db.rows(sql))
            out << r.value(0).toString();
        return out;
    }

    // Each call uses up a new target name. The request points at the shared source; a caller can
    // replace origen before running it.
    PeticioCreacio peticio(const OpcionsCopia &o)
    {
        PeticioCreacio p;
        p.desti = env->path(QStringLiteral("copia%1.mdb").arg(++n));
        p.origen = source;
        // Mixed case on purpose: wholeCopy expects FINAL COPA, so the title is put in upper case
        // during creation.
        p.titol = QStringLiteral("Final Copa");
        p.lloc = QStringLiteral("Reus");
        p.data = QStringLiteral("7 de juny");
        p.identitat = QStringLiteral("NOVA");
        // Text of the none entry that withoutGroups expects to find in the group list of the copy.
        p.textCap = QStringLiteral("(Cap)");
        p.copia = o;
        return p;
    }
    // Runs a copy and returns its path, or an empty string on failure. The callback answers
    // whether the results of a final are cleared; left out, the request carries an empty function.
    QString copiar(const OpcionsCopia &o, const std::function<bool()> &ask = {})
    {
        PeticioCreacio p = peticio(o);
        p.esborrarResultatsFinal = ask;
        const ResultatCreacio r = crearFitxerCompeticio(p);
        // The tests see only an empty path, so the number and text of the error are logged here.
        if (!r.ok())
            qWarning() << "copy failed" << r.numero << r.descripcio;
        return r.ok() ? r.path : QString();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        // Eight individuals (bibs 10-17, each its own club, all six apparatus) and two groups
        // (18, 19), with marks, and every result column filled.
        source = env->path(QStringLiteral("font.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        spec.groups = 2;
        spec.categories = 1;
        spec.clubs = 8;
        spec.apparatusPerIndividual = 6;
        spec.apostrophes = false;
        testsupport::buildCompetition(source, spec);
        store::Database db = store::Database::open(source);
        // These values differ from those in peticio, so that wholeCopy can tell a replaced column
        // from a kept one. Qualificacio set to true says that the flags written below are already
        // computed; flagsComputedWhenMissing relies on the opposite.
        db.execute(QStringLiteral("update Dades set Titol = 'COPA', Lloc = 'Lleida', Data = 'abril', Clau = 'SECRET', "
                                  "Qualificacio = true, RanquinCat = false, QEquip = 1, Id_Compe = 'VELLA', XarxaMobil = 2"));
        // A column that was empty in the source would look cleared in the copy whatever the code
        // did, so each of these gets a value first.
        for (const QString &c : {QStringLiteral("RanCor"), QStringLiteral("RanAro"), QStringLiteral("RanPil"),
                                 QStringLiteral("RanMas"), QStringLiteral("RanCin"), QStringLiteral("RanMan"),
                                 QStringLiteral("RanTot"), QStringLiteral("RanEquip"), QStringLiteral("Desempat"),
                                 QStringLiteral("ClasMillor"), QStringLiteral("EquipCor"), QStringLiteral("EquipAro"),
                                 QStringLiteral("EquipPil"), QStringLiteral("EquipMas"), QStringLiteral("EquipCin"),
                                 QStringLiteral("EquipMan"), QStringLiteral("EquipTot"), QStringLiteral("EquipTotal"),
                                 QStringLiteral("PenEquip"), QStringLiteral("PuntCor"), QStringLiteral("free1")})
            db.execute(QStringLiteral("update gim set [%1] = '1'").arg(c));
        // Gives withoutGroups two participants whose group has to disappear.
        db.execute(QStringLiteral("update gim set Grup = 'Grup A' where Dorsal in (10, 11)"));
        // The second entry is a none entry in another language, which must survive when the groups
        // are dropped.
        db.execute(QStringLiteral("insert into Grups (Grup) values ('Grup A'), ('(Ninguno)')"));
        // Fills the exercise rows for the same reason as gim above. Veri starts at 1 because a
        // copy without results must bring it back to 0, not to null.
        db.execute(QStringLiteral("update Rot set EXPEXE = '1', A1 = '2', A2 = '2', A3 = '2', A4 = '2', TEMPS = '1:30', "
                                  "PANALL = '0.1', PANALT = '0.2', PANALO = '0.3', EXEELE = '1', TOTALEXE = '5', "
                                  "TOTALEA = 'ea', TOTALET = 'et', Veri = 1, HEscalfament = '9:00'"));
        // Qualification flags (QCor, QAro, QPil, QMas, QCin, QMan, QTot, QEquip, QConjun).
        const struct {
            // In the flags 1 is a finalist, 2 a reserve, 0 neither, and null was never computed.
            // The first six positions match apparatus 1 to 6: bib 12 has its 1 in second place and
            // so qualifies on apparatus 2, and bib 13 is a reserve on apparatus 5. Bib 16 has no
            // flag at all and must not reach any final.
            int dorsal;
            QVariantList flags;
        } flags[] = {
            {10, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1, 0, QVariant()}},
            {11, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 2, 0, QVariant()}},
            {12, {0, 1, 0, 0, 0, 0, 0, 0, QVariant()}},
            {13, {0, 0, 0, 0, 2, 0, 0, 0, QVariant()}},
            {14, {0, 0, 0, 0, 0, 0, 0, 1, QVariant()}},
            {15, {0, 0, 0, 0, 0, 0, 0, 0, QVariant()}},
            {16, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
            {17, {QVariant(), 1, QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, QVariant()}},
            {18, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1}},
            {19, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0}},
        };
        for (const auto &f : flags) {
            QVariantList v = f.flags;
            // The bib goes last because it fills the tenth placeholder, in the where clause, after
            // the nine flags.
            v << f.dorsal;
            db.execute(QStringLiteral("update gim set QCor = ?, QAro = ?, QPil = ?, QMas = ?, QCin = ?, QMan = ?, QTot = ?, "
                                      "QEquip = ?, QConjun = ? where Dorsal = ?"),
                       v);
        }
        // Only bib 14 counts for a team, so that the team final is decided.
        db.execute(QStringLiteral("update gim set NoEquip = true where Dorsal <> 14"));
        // One row in each of these tables is enough to tell a table that was copied from one that
        // was left out.
        db.execute(QStringLiteral("insert into Jutges (Nom, NumJut, Aparell, NumAparell, TipusCom) values ('J1', 'D-1', 'Corda', 1, 1)"));
        db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip) values ('Anna', 'Club 1')"));
        db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('1', 'Club 1', '0.30')"));
        db.execute(QStringLiteral("insert into Horari (Subdivisio, Rotacio, HE, HC) values (1, 1, '9:00', '9:30')"));
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal) values ('BAIXA', 99)"));
    }

    // Everything kept, no final: the copy equals the source but for its own title, place, dates
    // and identity; the web-service key stays with the source, which is never changed.
    void wholeCopy()
    {
        // Taken before the copy is made, to be compared with the digest afterwards.
        const QByteArray before = hash(source);
        const QString copy = copiar(OpcionsCopia());
        QVERIFY(!copy.isEmpty());
        QCOMPARE(hash(source), before);
        const struct {
            // An empty key means comparison by reading order, used for the tables whose rows need
            // no lookup.
            const char *table;
            QStringList key;
        } tables[] = {{"gim", {QStringLiteral("Dorsal")}}, {"Rot", {QStringLiteral("Num"), QStringLiteral("Aparell")}},
                      {"Jutges", {}}, {"Entrenador", {}}, {"PenEquip", {}}, {"Horari", {}}, {"Grups", {}}, {"Baixes", {}}};
        for (const auto &t : tables)
            QCOMPARE(rows(copy, QLatin1String(t.table), t.key), rows(source, QLatin1String(t.table), t.key));
        // Read without a key, so the single row is stored under "0" and first() returns it.
        QVariantMap a = rows(source, QStringLiteral("Dades"), {}).first();
        QVariantMap b = rows(copy, QStringLiteral("Dades"), {}).first();
        QCOMPARE(b.value(QStringLiteral("Titol")).toString(), QStringLiteral("FINAL COPA"));
        QCOMPARE(b.value(QStringLiteral("Lloc")).toString(), QStringLiteral("Reus"));
        QCOMPARE(b.value(QStringLiteral("Data")).toString(), QStringLiteral("7 de juny"));
        QCOMPARE(b.value(QStringLiteral("Id_Compe")).toString(), QStringLiteral("NOVA"));
        QVERIFY(b.value(QStringLiteral("Clau")).isNull());
        // The five columns checked above are taken out of both maps, so that one comparison covers
        // all the others, including columns added to Dades later.
        for (const char *c : {"Titol", "Lloc", "Data", "Id_Compe", "Clau"}) {
            a.remove(QLatin1String(c));
            b.remove(QLatin1String(c));
        }
        QCOMPARE(b, a);
    }

    // Which participants each final keeps, with which exercises, and the contest it gets.
    void finals_data()
    {
        // Value for OpcionsCopia::tipus: 1 all-around, 2 apparatus, 3 team, 4 groups, 0 all of
        // these finals together.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reserves");
        QTest::addColumn<QStringList>("kept");      // bib:apparatus left in Rot
        // Expected Concurs in the copy. It is not tipus plus one throughout: kinds 0 to 3 give 1
        // to 4, but groups give 2, like the all-around.
        QTest::addColumn<int>("concurs");
        const QString all4 = QStringLiteral("1,2,3,4,5,6");
        // The two exercises that a group has in Rot, against six for an individual.
        const QString grp = QStringLiteral("3,5");
        // Only bib 10 has 1 in QTot. Bib 11 has 2 there and so appears only when reserves are
        // wanted.
        QTest::newRow("all-around") << 1 << false << QStringList{QStringLiteral("10:") + all4} << 2;
        QTest::newRow("all-around with reserves") << 1 << true
                                                  << QStringList{QStringLiteral("10:") + all4, QStringLiteral("11:") + all4} << 2;
        // An apparatus flag never computed neither qualifies nor removes the apparatus (17).
        QTest::newRow("apparatus") << 2 << false << QStringList{QStringLiteral("12:2"), QStringLiteral("17:") + all4} << 3;
        // Bib 13 joins as a reserve with apparatus 5 alone, since its other apparatus flags are 0
        // and those exercises are dropped.
        QTest::newRow("apparatus with reserves")
            << 2 << true << QStringList{QStringLiteral("12:2"), QStringLiteral("13:5"), QStringLiteral("17:") + all4} << 3;
        // Bib 14 keeps all six exercises although its apparatus flags are 0: qualifying with the
        // team counts for each of them.
        QTest::newRow("team") << 3 << false << QStringList{QStringLiteral("14:") + all4} << 4;
        // Bib 18 has 1 in QConjun and stays; bib 19 has 0 and goes.
        QTest::newRow("groups") << 4 << false << QStringList{QStringLiteral("18:") + grp} << 2;
        // The union of the four finals. Bib 12 is still cut to apparatus 2, while bib 14 stays
        // whole through its team flag.
        QTest::newRow("every finalist")
            << 0 << false
            << QStringList{QStringLiteral("10:") + all4, QStringLiteral("12:2"), QStringLiteral("14:") + all4,
                           QStringLiteral("17:") + all4, QStringLiteral("18:") + grp}
            << 1;
        // Reserves add bib 11 from the all-around and bib 13 from the apparatus final.
        QTest::newRow("every finalist with reserves")
            << 0 << true
            << QStringList{QStringLiteral("10:") + all4, QStringLiteral("11:") + all4, QStringLiteral("12:2"),
                           QStringLiteral("13:5"), QStringLiteral("14:") + all4, QStringLiteral("17:") + all4,
                           QStringLiteral("18:") + grp}
            << 1;
    }
    void finals()
    {
        QFETCH(int, kind);
        QFETCH(bool, reserves);
        QFETCH(QStringList, kept);
        QFETCH(int, concurs);
        OpcionsCopia o;
        o.classificar = true;
        o.tipus = kind;
        o.reserves = reserves;
        int asked = 0;
        // Counts the questions and answers no, so the results stay and can be checked below.
        const QString copy = copiar(o, [&asked] {
            ++asked;
            return false;
        });
        QVERIFY(!copy.isEmpty());
        QCOMPARE(asked, 1);  // results kept: the user is asked whether to clear them
        QStringList got;
        const Rows gim = rows(copy, QStringLiteral("gim"), {QStringLiteral("Dorsal")});
        // The map is sorted by bib as text. All bibs have two digits, so this is also the numeric
        // order in which the expected list is written.
        for (const QString &bib : gim.keys()) {
            const QStringList apparatus =
                keys(copy, QStringLiteral("select Aparell from Rot where Num = %1 order by Aparell").arg(bib.toInt()));
            // Gives the same form as the test data, for example "18:3,5". A participant left
            // without exercises would show as a bare "18:" and fail the comparison.
            got << bib + QLatin1Char(':') + apparatus.join(QLatin1Char(','));
        }
        QCOMPARE(got, kept);
        QCOMPARE(keys(copy, QStringLiteral("select Concurs from Dades")), QStringList{QString::number(concurs)});

        // An apparatus finalist loses the marks and ranks of the apparatus it gave up, and its
        // all-around; what it keeps stays.
        const Rows before = rows(source, QStringLiteral("gim"), {QStringLiteral("Dorsal")});
        // Bib 12 reaches only the apparatus final and the copy of every finalist; in the other
        // rows there is nothing to check.
        if (gim.contains(QStringLiteral("12"))) {
            const QVariantMap c = gim.value(QStringLiteral("12"));
            for (const char *col : {"Corda", "Pilota", "Masses", "Cinta", "Mans", "Total", "RanCor", "RanPil", "RanMas",
                                    "RanCin", "RanMan", "RanTot"})
                QVERIFY2(c.value(QLatin1String(col)).isNull(), col);
            // Apparatus 2 is the one kept, so its mark must equal the source and its rank must
            // still be the '1' written in initTestCase.
            QCOMPARE(c.value(QStringLiteral("Aro")), before.value(QStringLiteral("12")).value(QStringLiteral("Aro")));
            QCOMPARE(c.value(QStringLiteral("RanAro")).toString(), QStringLiteral("1"));
        }
        // Kinds 2 and 4 do not keep bib 10, so in effect this runs for the all-around, where its
        // whole row must be the same as in the source.
        if (gim.contains(QStringLiteral("10")) && kind != 0 && kind != 3)
            QCOMPARE(gim.value(QStringLiteral("10")), before.value(QStringLiteral("10")));
    }

    // A copy for a final whose results the user asks to clear.
    void finalClearsResultsOnRequest()
    {
        OpcionsCopia o;
        o.classificar = true;
        o.tipus = 1;
        // Answers yes, the opposite of the callback in finals.
        const QString copy = copiar(o, [] { return true; });
        QVERIFY(!copy.isEmpty());
        // QTot is empty too, although it is what selects the finalists, so clearing has to come
        // after the selection.
        QCOMPARE(keys(copy, QStringLiteral("select count(*) from gim where Corda is not null or Total is not null or QTot is not null")),
                 QStringList{QStringLiteral("0")});
        // Control is set to 0, not null, so it needs a condition of its own.
        QCOMPARE(keys(copy, QStringLiteral("select count(*) from Rot where Control <> 0 or TOTAL is not null")),
                 QStringList{QStringLiteral("0")});
    }

    // Without results: exactly the result columns are emptied, in gim and in the exercise rows;
    // everything else keeps its value. The order of passage stays.
    void withoutResults()
    {
        OpcionsCopia o;
        o.resultats = false;
        // With the results left out there is nothing to ask about, so the callback must not be
        // called; the assertion stops the test if it is.
        const QString copy = copiar(o, [] {
            Q_ASSERT(false);
            return true;
        });
        QVERIFY(!copy.isEmpty());
        // The list comes from the copying code itself, so a result column added there is checked
        // here without a change to this test.
        const QStringList gimCleared = columnesResultatsGim();
        const Rows gimA = rows(source, QStringLiteral("gim"), {QStringLiteral("Dorsal")});
        const Rows gimB = rows(copy, QStringLiteral("gim"), {QStringLiteral("Dorsal")});
        QCOMPARE(gimB.keys(), gimA.keys());
        for (const QString &k : gimA.keys())
            for (auto it = gimA[k].cbegin(); it != gimA[k].cend(); ++it) {
                // Column names are compared without regard to case because the list and the
                // database may spell them differently.
                const bool cleared = gimCleared.contains(it.key(), Qt::CaseInsensitive);
                if (cleared)
                    QVERIFY2(gimB[k].value(it.key()).isNull(), qPrintable(it.key()));
                else
                    QVERIFY2(gimB[k].value(it.key()) == it.value(), qPrintable(it.key()));
            }
        const QStringList rotCleared = columnesResultatsRot();
        // One participant has several exercises, so Num alone would not be unique; the pair with
        // Aparell is.
        const QStringList key{QStringLiteral("Num"), QStringLiteral("Aparell")};
        const Rows rotA = rows(source, QStringLiteral("Rot"), key);
        const Rows rotB = rows(copy, QStringLiteral("Rot"), key);
        QCOMPARE(rotB.keys(), rotA.keys());
        for (const QString &k : rotA.keys())
            for (auto it = rotA[k].cbegin(); it != rotA[k].cend(); ++it) {
                // There are three outcomes: a result column is null, Control and Veri are 0, and
                // the remaining columns keep the value of the source.
                const QVariant v = rotB[k].value(it.key());
                if (rotCleared.contains(it.key(), Qt::CaseInsensitive))
                    QVERIFY2(v.isNull(), qPrintable(it.key()));
                else if (it.key() == QLatin1String("Control") || it.key() == QLatin1String("Veri"))
                    QCOMPARE(v.toInt(), 0);
                else
                    QVERIFY2(v == it.value(), qPrintable(it.key()));
            }
        // Team penalties count as results and the whole table is emptied, while the timetable and
        // the judges keep their row.
        QCOMPARE(rows(copy, QStringLiteral("PenEquip"), {}).size(), 0);
        QCOMPARE(rows(copy, QStringLiteral("Horari"), {}).size(), 1);
        QCOMPARE(rows(copy, QStringLiteral("Jutges"), {}).size(), 1);
    }

    // The tables each box leaves out.
    void leftOut_data()
    {
        // Name of the option to switch off; leftOut compares it with the same three literals, so
        // the spelling must match.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QStringList>("kept");
        // This option governs two tables: without the order of passage the timetable goes as well.
        QTest::newRow("order of passage") << QStringLiteral("rotacio") << QStringList{QStringLiteral("Rot"), QStringLiteral("Horari")}
                                          << QStringList{QStringLiteral("Jutges"), QStringLiteral("Entrenador")};
        QTest::newRow("judges") << QStringLiteral("jutges") << QStringList{QStringLiteral("Jutges")}
                                << QStringList{QStringLiteral("Rot"), QStringLiteral("Entrenador")};
        QTest::newRow("coaches") << QStringLiteral("entrenadors") << QStringList{QStringLiteral("Entrenador")}
                                 << QStringList{QStringLiteral("Jutges"), QStringLiteral("Horari")};
    }
    void leftOut()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, empty);
        QFETCH(QStringList, kept);
        OpcionsCopia o;
        // An option is true unless it is the one named, so one is off in each row: "jutges" leaves
        // rotacio and entrenadors on.
        o.rotacio = box != QLatin1String("rotacio");
        o.jutges = box != QLatin1String("jutges");
        o.entrenadors = box != QLatin1String("entrenadors");
        const QString copy = copiar(o);
        QVERIFY(!copy.isEmpty());
        for (const QString &t : empty)
            QVERIFY2(rows(copy, t, {}).isEmpty(), qPrintable(t));
        // Compared with the source and not with fixed numbers, so a change in the fixture needs no
        // change here.
        for (const QString &t : kept)
            QCOMPARE(rows(copy, t, {}).size(), rows(source, t, {}).size());
        // The eight individuals and two groups stay in each case, even when their exercises in Rot
        // are left out.
        QCOMPARE(rows(copy, QStringLiteral("gim"), {}).size(), 10);
    }

    // Without groups: the list holds only the none entry (in any language) and nobody has a group.
    void withoutGroups()
    {
        OpcionsCopia o;
        o.grups = false;
        const QString copy = copiar(o);
        QVERIFY(!copy.isEmpty());
        // 'Grup A' is gone, '(Ninguno)' comes from the source and '(Cap)' is the textCap of the
        // request.
        QCOMPARE(keys(copy, QStringLiteral("select Grup from Grups order by Grup")),
                 (QStringList{QStringLiteral("(Cap)"), QStringLiteral("(Ninguno)")}));
        // The group becomes null in the participants; it is not replaced by the text of the none
        // entry.
        QCOMPARE(keys(copy, QStringLiteral("select count(*) from gim where Grup is not null")), QStringList{QStringLiteral("0")});
    }

    // A source whose qualification was never computed gets its flags computed on the copy.
    void flagsComputedWhenMissing()
    {
        const QString src = env->path(QStringLiteral("sense-flags.mdb"));
        // The flags are removed from a copy because the shared source has to stay as it is for the
        // other tests.
        QVERIFY(QFile::copy(source, src));
        {
            store::Database db = store::Database::open(src);
            // Marks the qualification as not computed. With the flags emptied as well, the
            // finalists below can come only from a new computation.
            db.execute(QStringLiteral("update Dades set Qualificacio = false"));
            db.execute(QStringLiteral("update gim set QCor = Null, QAro = Null, QPil = Null, QMas = Null, QCin = Null, "
                                      "QMan = Null, QTot = Null, QConjun = Null"));
        }
        OpcionsCopia o;
        o.classificar = true;
        o.tipus = 1;
        o.reserves = false;
        PeticioCreacio p = peticio(o);
        // Replaces the shared source that peticio has put in the request.
        p.origen = src;
        const ResultatCreacio r = crearFitxerCompeticio(p);
        QVERIFY2(r.ok(), qPrintable(r.descripcio));
        QVERIFY(r.copiaFinal);
        const QStringList kept = keys(r.path, QStringLiteral("select QTot from gim"));
        // Needed because the next comparison would also hold for an empty list, with 0 equal to 0.
        QVERIFY(!kept.isEmpty());
        // Reserves are off, so each participant left must have 1 in QTot; a 2 or an empty flag
        // would make the count fall short.
        QCOMPARE(kept.count(QStringLiteral("1")), kept.size());
        // The program's open file is the one it was before.
        QCOMPARE(st::NomBaseDades, QString());
    }

    // The dialog: the qualify box follows the chosen source and drives the final options.
    void dialog()
    {
        Form20 f;
        // State before a source is given: the boxes already have their default ticks, but the
        // reserves box is still disabled.
        QVERIFY(f.ChClas()->isChecked());
        QVERIFY(f.OpClas(1)->isChecked());
        QVERIFY(f.ChReser()->isChecked());
        QVERIFY(!f.ChReser()->isEnabled());

        // The first argument decides whether the qualify box can be used, the second whether it is
        // ticked. With both false it is also unticked, so opcions asks for no final.
        f.setOrigen(false, false);
        QVERIFY(!f.ChClas()->isEnabled());
        QVERIFY(!f.ChClas()->isChecked());
        QVERIFY(!f.opcions().classificar);

        // The box can be used but starts unticked, and the kinds of final stay disabled until it
        // is ticked.
        f.setOrigen(true, false);
        QVERIFY(f.ChClas()->isEnabled());
        QVERIFY(!f.ChClas()->isChecked());
        QVERIFY(!f.OpClas(0)->isEnabled());

        f.setOrigen(true, true);
        QVERIFY(f.ChClas()->isChecked());
        QVERIFY(f.OpClas(4)->isEnabled());
        QVERIFY(f.ChReser()->isEnabled());
        f.OpClas(4)->setChecked(true);
        f.ChResul()->setChecked(false);
        // The click reaches the box only because setOrigen has enabled it, and turns it from
        // ticked to unticked.
        QTest::mouseClick(f.ChClas(), Qt::LeftButton);  // unchecked: the finals are off
        QVERIFY(!f.OpClas(4)->isEnabled());
        OpcionsCopia o = f.opcions();
        QVERIFY(!o.classificar);
        // The chosen kind is still reported while its button is disabled, so a reader of the
        // options must look at classificar before tipus.
        QCOMPARE(o.tipus, 4);
        QVERIFY(!o.resultats);
        QVERIFY(o.jutges && o.entrenadors && o.rotacio && o.grups);
    }
};

TORVEL_TEST_CLASS(TstForm20)
#include "tst_form20.moc"
