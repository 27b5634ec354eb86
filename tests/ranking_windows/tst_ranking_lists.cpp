// The rules the ranking lists share (position texts, reference and differential, shown values,
// popup placement, the apparatus header band) and the lists read from a competition file.
#include <QtTest>

#include <QLocale>
#include <utility>

#include "common/filtreseleccio.h"
#include "ranking_windows/consultes.h"
#include "ranking_windows/equips.h"
#include "ranking_windows/llistat.h"
#include "ranking_windows/posicions.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace ranking_windows;

// Lets a whole row list travel through a QVariant, which addColumn and QFETCH rely on. It has to
// stand at global scope and ahead of the first use of the type in the test tables.
Q_DECLARE_METATYPE(QVector<FilaRanquing>)

namespace {
// Builds ranking rows from parallel lists. Only valors fixes the row count; rangs and q may be
// shorter or left out, and the rows past their end get an empty rank and the default qualification
// flag.
QVector<FilaRanquing> files(const QStringList &valors, const QStringList &rangs = {}, const QList<int> &q = {})
{
    QVector<FilaRanquing> f;
    for (int i = 0; i < valors.size(); ++i) {
        FilaRanquing r;
        r.valor = valors.at(i);
        // value() yields an empty string past the end of the list, where at() would be out of
        // range.
        r.rang = rangs.value(i);
        if (i < q.size())
            r.qualificacio = q.at(i);
        // Names count from 1, so the second row is G2; the reference test picks its participant by
        // that name.
        r.nom = QStringLiteral("G%1").arg(i + 1);
        f << r;
    }
    return f;
}
}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without the suffix.
class TstRankingLists : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    // QtTest calls this once before the other slots, so the tests that write competition files can
    // take their paths from env.
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // One walk for the all-around window, the apparatus windows and the competition window's tab.
    void positionTexts_data()
    {
        // The values streamed into each newRow must follow the order and the exact types of these
        // columns, and the column names must match the QFETCH names in positionTexts.
        QTest::addColumn<QVector<FilaRanquing>>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("desempat");
        QTest::addColumn<bool>("qualificacio");
        QTest::addColumn<QStringList>("texts");
        // The second and third totals are equal, so the same four values serve the cases with and
        // without a tie-break.
        const QStringList totals = {QStringLiteral(" 50.000"), QStringLiteral(" 48.000"), QStringLiteral(" 48.000"), QStringLiteral(" 47.000")};
        // The third row repeats 48.000 and gets an empty text. The fourth then takes its row
        // number, 4, rather than the next unused place, 3. A limit of -1 leaves all four rows in.
        QTest::newRow("ties share") << files(totals) << -1 << false << false
                                    << QStringList{" 1.-", " 2.-", "", " 4.-"};
        // With desempat on, the differing ranks 2 and 3 split the equal totals, so the third row
        // gets its own place.
        QTest::newRow("tie-breaks give four places")
            << files(totals, {"1", "2", "3", "4"}) << -1 << true << false << QStringList{" 1.-", " 2.-", " 3.-", " 4.-"};
        // Equal total and equal rank 2 together keep the place shared, even with desempat on.
        QTest::newRow("tie-break left the tie") << files(totals, {"1", "2", "2", "4"}) << -1 << true << false
                                                << QStringList{" 1.-", " 2.-", "", " 4.-"};
        // Two empty ranks count as equal, so the missing ranks do not split the tie.
        QTest::newRow("tie-break without ranks") << files(totals, {"1", "", "", "4"}) << -1 << true << false
                                                 << QStringList{" 1.-", " 2.-", "", " 4.-"};
        // Flag 1 gives Q, flag 2 gives R and flag 0 gives two blanks, which keep the text as wide
        // as the others need it. These texts have no leading blank and no dash.
        QTest::newRow("qualification") << files({"50", "49", "48"}, {}, {1, 2, 0}) << -1 << false << true
                                       << QStringList{"1.Q", "2.R", "3.  "};
        // The tied second row drops the number but keeps its Q, and the row after it is numbered
        // 3.
        QTest::newRow("shared qualified place") << files({"50", "50", "48"}, {}, {1, 1, 2}) << -1 << false << true
                                                << QStringList{"1.Q", "Q", "3.R"};
        // Flag 7 has no text of its own, so the row repeats 1.Q although its value, 49, differs
        // from the 50 above it.
        QTest::newRow("unknown flag takes the previous text") << files({"50", "49"}, {}, {1, 7}) << -1 << false << true
                                                              << QStringList{"1.Q", "1.Q"};
        // A value of one blank counts as empty. The list ends there, so the 48 behind it gets no
        // text either.
        QTest::newRow("empty value ends the list") << files({"50", " ", "48"}) << -1 << false << false << QStringList{" 1.-"};
        // The second and third rows tie at 49, so a limit of 2 yields three texts, the last one
        // empty; the 48 stays out.
        QTest::newRow("limit keeps the ties of the last row") << files({"50", "49", "49", "48"}) << 2 << false << false
                                                              << QStringList{" 1.-", " 2.-", ""};
        // Zero is a real limit and must not be read as "no limit", which is -1.
        QTest::newRow("limit zero lists nothing") << files({"50"}) << 0 << false << false << QStringList{};
        // Team scores come padded with zeros and with a decimal comma; the ranks 2 and 3 must
        // still split the equal 044,000.
        QTest::newRow("tab team scores, tie broken") << files({"045,000", "044,000", "044,000"}, {"1", "2", "3"}) << -1 << true
                                                     << false << QStringList{" 1.-", " 2.-", " 3.-"};
    }
    void positionTexts()
    {
        // QFETCH needs the same type the column was declared with; a mismatch stops the test at
        // run time.
        QFETCH(QVector<FilaRanquing>, rows);
        QFETCH(int, limit);
        QFETCH(bool, desempat);
        QFETCH(bool, qualificacio);
        QFETCH(QStringList, texts);
        OpcionsPosicions o;
        o.limit = limit;
        o.desempat = desempat;
        o.qualificacio = qualificacio;
        QCOMPARE(textosPosicio(rows, o), texts);
    }

    // The expected text is value minus reference, with a sign. Plain scores carry three decimals,
    // while perPunts leaves out the trailing zeros.
    void differential_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("perPunts");
        QTest::addColumn<QString>("expected");
        // 17.750 - 20.000 = -2.250.
        QTest::newRow("below") << "20.000" << "17.750" << false << "-2.250";
        QTest::newRow("above") << "20.000" << "21.100" << false << "+1.100";
        // Equality gives a bare 0, without a sign or decimals.
        QTest::newRow("equal") << "20.000" << "20.000" << false << "0";
        // The two texts differ but the numbers are equal, so a comparison of the strings would
        // give a wrong result here.
        QTest::newRow("stored with a leading zero") << "9.500" << "09.500" << false << "0";
        QTest::newRow("total with a blank") << "45.500" << " 45.500" << false << "0";
        QTest::newRow("total far below") << "45.500" << " 33.250" << false << "-12.250";
        // A value of 0 is still subtracted like the others: 0 - 20.000 = -20.000.
        QTest::newRow("a zero row shows minus the reference") << "20.000" << "0" << false << "-20.000";
        // 25.5 - 30 = -4.5, not padded to -4.500.
        QTest::newRow("points below") << "30" << "25.5" << true << "-4.5";
        QTest::newRow("points above") << "30" << "32" << true << "+2";
        QTest::newRow("points equal") << "30" << "30.0" << true << "0";
    }
    void differential()
    {
        QFETCH(QString, reference);
        QFETCH(QString, value);
        QFETCH(bool, perPunts);
        QFETCH(QString, expected);
        QCOMPARE(diferencial(reference, value, perPunts), expected);
    }

    // The reference: the first row, a chosen participant, and the fallback when the choice is gone.
    void reference()
    {
        // The values mix a leading blank and padding zeros, so the cut made at the front of the
        // text shows in the result.
        const QVector<FilaRanquing> rows = files({" 09.500", " 08.250", "007.000"});
        Referencia r;
        // The third argument equals the number of rows in each call of this test.
        calcularReferencia(r, rows, 3, false);
        // The first row loses two characters, the blank and the zero: " 09.500" becomes 9.500.
        QCOMPARE(r.valor, QStringLiteral("9.500"));
        r.nom = QStringLiteral("G2");
        // Referencia is both input and output: nom and triada set the choice before the call, and
        // r keeps its state from one call to the next.
        r.triada = true;
        calcularReferencia(r, rows, 3, false);
        // The chosen row loses only its first character, so " 08.250" keeps its zero, unlike the
        // first row above.
        QCOMPARE(r.valor, QStringLiteral("08.250"));
        QVERIFY(r.triada);
        // Listed no more: back to the first row.
        r.nom = QStringLiteral("Nobody");
        // triada is still true from the call before. As no row bears the name, the call has to
        // clear both the flag and the name, not just change the value.
        calcularReferencia(r, rows, 3, false);
        QVERIFY(!r.triada);
        QVERIFY(r.nom.isEmpty());
        QCOMPARE(r.valor, QStringLiteral("9.500"));
        // Apparatus windows drop one character on the first row.
        Referencia a;
        // The value has no blank in front, so one character is the right cut: 09.500 becomes
        // 9.500, while a cut of two would leave .500.
        calcularReferencia(a, files({"09.500"}), 1, false, {1, 1, 2});
        QCOMPARE(a.valor, QStringLiteral("9.500"));
        Referencia buida;
        // Without rows there is no first row to fall back on, and the value stays empty.
        calcularReferencia(buida, {}, 0, false);
        QVERIFY(buida.valor.isEmpty());
    }

    // Each formatter has its own rule for leading blanks and zeros, so they are not
    // interchangeable even where some inputs give the same text.
    void shownValues()
    {
        QCOMPARE(textAparellIndividual(QStringLiteral("09.500")), QStringLiteral("9.500"));
        QCOMPARE(textAparellIndividual(QVariant()), QString());
        // A zero score shrinks to a single 0 instead of 0.000.
        QCOMPARE(textAparellIndividual(QStringLiteral("0.000")), QStringLiteral("0"));
        QCOMPARE(textAparellIndividual(QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(textTotalIndividual(QStringLiteral("009.500")), QStringLiteral("9.500"));
        // The blank stays when a digit other than zero follows it; in the next case the blank goes
        // together with the padding zero.
        QCOMPARE(textTotalIndividual(QStringLiteral(" 45.500")), QStringLiteral(" 45.500"));
        QCOMPARE(textTotalIndividual(QStringLiteral(" 09.500")), QStringLiteral("9.500"));
        QCOMPARE(textNotaAparell(QStringLiteral("09.500")), QStringLiteral("9.500"));
        QCOMPARE(textNotaAparell(QStringLiteral("12.250")), QStringLiteral("12.250"));
        QCOMPARE(textValorPestanya(QStringLiteral("045.500")), QStringLiteral("45.500"));
        // The decimal comma turns into a point, and the leading blank is kept.
        QCOMPARE(textValorPestanya(QStringLiteral(" 45,500")), QStringLiteral(" 45.500"));
        QCOMPARE(textValorPestanya(QStringLiteral("09.500")), QStringLiteral("9.500"));
        // The lone 0 must survive the removal of leading zeros, or the cell would be blank.
        QCOMPARE(textValorPestanya(QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(textValorPestanya(QStringLiteral("004.250")), QStringLiteral("4.250"));
        QCOMPARE(textValorPestanya(QStringLiteral(" 09.500")), QStringLiteral("9.500"));
    }

    // Popup placement in twips: height capped at 1520, scroll bar from six rows, above the row
    // when it would run past the grid.
    void popupPlacement_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("visibleRow");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scroll");
        // The 1000 that opens each expected top is the third argument given to situarPopup. Here
        // the sum is 1235.
        QTest::newRow("empty") << 0 << 0 << 1000 - 510 + 520 + 225 << 301 << false;
        // The height grows by 244 a row from the empty popup's 301: 301 + 3 * 244 = 1033. The top,
        // 1474, is 239 further down than for visible row 0.
        QTest::newRow("three rows") << 3 << 1 << 1000 - 510 + 759 + 225 << 1033 << false;
        // 301 + 5 * 244 = 1521, one more than the cap, so the height is 1520. The scroll bar
        // follows the row count and not the cap, so it is still off.
        QTest::newRow("five rows") << 5 << 3 << 1000 + 967 << 1520 << false;
        QTest::newRow("six rows") << 6 << 3 << 1000 + 967 << 1520 << true;
        // At 239 a row from 1235, visible row 15 would put the top at 4820; the expected 3060 lies
        // well above that.
        QTest::newRow("opens above") << 10 << 15 << 1000 + 2060 << 1520 << true;
    }
    void popupPlacement()
    {
        QFETCH(int, rows);
        QFETCH(int, visibleRow);
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(bool, scroll);
        const PlacaPopup p = situarPopup(rows, visibleRow, 1000);
        QCOMPARE(p.height, height);
        QCOMPARE(p.top, top);
        QCOMPARE(p.scroll, scroll);
    }

    void apparatusBand_data()
    {
        QTest::addColumn<int>("aparell");
        QTest::addColumn<QVariant>("des");
        QTest::addColumn<QVariant>("tot");
        QTest::addColumn<int>("imApa");
        QTest::addColumn<int>("imApa2");
        QTest::addColumn<QString>("lbApa");
        QTest::addColumn<QString>("lbApa2");
        // A null des means there is no pairing: one image, the second image 0 and both labels
        // empty.
        QTest::newRow("individuals") << 1 << QVariant() << QVariant() << 1 << 0 << "" << "";
        // The text "0" also means a single apparatus, but here the total goes to the second label.
        QTest::newRow("rope alone") << 1 << QVariant("0") << QVariant(5) << 1 << 0 << "" << "5";
        // With a pair, imApa holds the partner and imApa2 the apparatus itself. The second label
        // is 2 and the first is the rest of the total: 5 - 2 = 3. For apparatus 1 the partner is
        // des + 1, so 2 gives 3.
        QTest::newRow("rope and ball") << 1 << QVariant("2") << QVariant(5) << 3 << 1 << "3" << "2";
        QTest::newRow("rope and hoop, ten") << 1 << QVariant("1") << QVariant(10) << 2 << 1 << "8" << "2";
        // For apparatus 6 the partner is des itself, 4, without the step of one used for apparatus
        // 1. The labels split as before: 8 - 2 = 6.
        QTest::newRow("free hands m 4") << 6 << QVariant("4") << QVariant(8) << 4 << 6 << "6" << "2";
        QTest::newRow("free hands m 5") << 6 << QVariant("5") << QVariant(5) << 5 << 6 << "3" << "2";
        // An empty text, unlike a null one, is handled as "0": the total appears in the second
        // label.
        QTest::newRow("empty text is alone") << 3 << QVariant("") << QVariant(5) << 3 << 0 << "" << "5";
    }
    void apparatusBand()
    {
        QFETCH(int, aparell);
        QFETCH(QVariant, des);
        QFETCH(QVariant, tot);
        const BandaAparell b = bandaAparell(aparell, des, tot);
        // QTEST compares with the named column of the current data row, so the expected values
        // need no QFETCH.
        QTEST(b.imApa, "imApa");
        QTEST(b.imApa2, "imApa2");
        QTEST(b.lbApa, "lbApa");
        QTEST(b.lbApa2, "lbApa2");
    }

    // The team list: places shared by tied teams (also after the tie-break rounds), the members
    // shown per team, the reference team and its differentials.
    void teamList_data()
    {
        // Here a tied team repeats the shared place, " 2.-", where textosPosicio leaves the text
        // empty.
        QTest::addColumn<bool>("desempat");
        QTest::addColumn<QStringList>("rangs");
        QTest::addColumn<QStringList>("texts");
        // Ranks 2 and 3 differ, but with desempat off they must not split the equal scores.
        QTest::newRow("ties share") << false << QStringList{"1", "2", "3", "4"} << QStringList{" 1.-", " 2.-", " 2.-", " 4.-"};
        QTest::newRow("still tied after tie-breaks") << true << QStringList{"1", "2", "2", "4"}
                                                     << QStringList{" 1.-", " 2.-", " 2.-", " 4.-"};
        QTest::newRow("tie broken") << true << QStringList{"1", "2", "3", "4"} << QStringList{" 1.-", " 2.-", " 3.-", " 4.-"};
    }
    void teamList()
    {
        QFETCH(bool, desempat);
        QFETCH(QStringList, rangs);
        QFETCH(QStringList, texts);
        // Teams 1 and 2 tie at 048,000, so only their rangs can tell them apart.
        const QStringList scores = {"050,000", "048,000", "048,000", "047,000"};
        QVector<QVariantHash> regs;
        // Team 0 gets six members and the others two each, so that one team exceeds the limit of
        // four set in numGm.
        for (int t = 0; t < 4; ++t)
            for (int g = 0; g < (t == 0 ? 6 : 2); ++g) {
                QVariantHash h;
                h.insert("cognoms", QStringLiteral("G%1%2").arg(t).arg(g));
                h.insert("club", QStringLiteral("Club %1").arg(t));
                h.insert("clasmillor", scores.at(t));
                // The score and the rank belong to the team and are repeated in each member's
                // record.
                h.insert("ranequip", rangs.at(t));
                // Member totals fall by one, padded to three digits: 020,000 for g = 0, then
                // 019,000.
                h.insert("equiptot", QStringLiteral("%1,000").arg(20 - g, 3, 10, QLatin1Char('0')));
                regs << h;
            }
        OpcionsEquips o;
        o.numGm = 4;
        o.desempat = desempat;
        int sumes = 0;
        // The callback returns a fixed 12.5 and counts its calls, so both the number of sums asked
        // for and their formatting can be checked.
        const LlistaEquips l = construirEquips(regs, o, [&](const QString &, const QString &) { ++sumes; return QVariant(12.5); });
        QStringList posicions;
        int membres0 = 0;
        // Team rows and member rows share one list. Only team rows add a position here; a member
        // row is assigned to its team by the club name.
        for (const FilaEquip &f : l.files) {
            if (f.esEquip())
                posicions << f.posicio;
            else if (f.club == QLatin1String("Club 0"))
                ++membres0;
        }
        QCOMPARE(posicions, texts);
        QCOMPARE(membres0, 4);  // the club of six shows its four best
        // Six sums for each of the four teams, whatever the team's size: teams 1 to 3 have only
        // two members.
        QCOMPARE(sumes, 4 * 6);
        // The expected text takes the decimal sign from QLocale, so the test holds whatever the
        // machine's default locale is.
        QCOMPARE(l.files.at(0).valors[0].toString(), QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("500"));
        // The first member's distance is 0, the next one's to the best.
        QCOMPARE(l.files.at(1).diferencial, QStringLiteral("0"));
        // 19 - 20 = -1, written with three decimals and the locale's decimal sign.
        QCOMPARE(l.files.at(2).diferencial, QStringLiteral("-1") + QLocale().decimalPoint() + QStringLiteral("000"));
    }

    void teamReference()
    {
        QVector<QVariantHash> regs;
        // One member per club makes the list run team, member, team, member, so the teams are at
        // indexes 0 and 2.
        for (const auto &[club, score] : {std::pair{"A", "045,350"}, std::pair{"B", "044,100"}}) {
            QVariantHash h;
            h.insert("cognoms", QStringLiteral("X"));
            h.insert("club", QString::fromLatin1(club));
            h.insert("clasmillor", QString::fromLatin1(score));
            regs << h;
        }
        OpcionsEquips o;
        // A null sum is enough, since these checks look only at the scores and the reference.
        const auto suma = [](const QString &, const QString &) { return QVariant(); };
        LlistaEquips l = construirEquips(regs, o, suma);
        QCOMPARE(l.referencia, QStringLiteral("45.350"));
        QCOMPARE(diferencialEquip(l.referencia, l.files.at(0), ModeEquips::Competicio), QStringLiteral("0"));
        // 44.100 - 45.350 = -1.250, with a point in every locale, unlike the members' distances in
        // teamList.
        QCOMPARE(diferencialEquip(l.referencia, l.files.at(2), ModeEquips::Competicio), QStringLiteral("-1.250"));
        // The second team as reference: the first shows its lead.
        o.clubReferencia = QStringLiteral("B");
        // The reference is worked out inside construirEquips, so a new choice of club takes effect
        // only once the list is built again.
        l = construirEquips(regs, o, suma);
        QCOMPARE(l.referencia, QStringLiteral("44.100"));
        QCOMPARE(diferencialEquip(l.referencia, l.files.at(0), ModeEquips::Competicio), QStringLiteral("+1.250"));
        // A reference team no longer listed falls back to the first.
        o.clubReferencia = QStringLiteral("Z");
        l = construirEquips(regs, o, suma);
        // The fallback is reported through the returned list, whose clubReferencia is empty, while
        // the options still hold Z.
        QVERIFY(l.clubReferencia.isEmpty());
        QCOMPARE(l.referencia, QStringLiteral("45.350"));
    }

    void teamValueForms()
    {
        QCOMPARE(formaCurta(QStringLiteral("09.500")), QStringLiteral("9.500"));
        QCOMPARE(formaCurta(QStringLiteral("12.250")), QStringLiteral("12.250"));
        // An empty text stays empty; it is not turned into 0 as 0.000 is.
        QCOMPARE(formaCurta(QString()), QString());
        QCOMPARE(formaCurta(QStringLiteral("0.000")), QStringLiteral("0"));
        QCOMPARE(formaCurta(QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(formaPuntuacio(QStringLiteral("045,350")), QStringLiteral("45.350"));
        QCOMPARE(formaPuntuacio(QStringLiteral("009,500")), QStringLiteral("9.500"));
        // Removing all the padding zeros would leave no digit in front of the comma, so a zero
        // score becomes a plain 0.
        QCOMPARE(formaPuntuacio(QStringLiteral("000,000")), QStringLiteral("0"));
        QCOMPARE(formaTotal(QStringLiteral("09,500")), QStringLiteral("9.500"));
        // formaTotal drops the leading blank, which textTotalIndividual keeps for the same kind of
        // value.
        QCOMPARE(formaTotal(QStringLiteral(" 45,500")), QStringLiteral("45.500"));
        QCOMPARE(formaTotal(QStringLiteral("01.500")), QStringLiteral("1.500"));
        QCOMPARE(formaTotal(QStringLiteral("052,000")), QStringLiteral("52.000"));
        // Only the part before the comma counts: 045,350 gives 45.0, not 45.35. An empty text
        // gives 0.
        QCOMPARE(valorInicial(QStringLiteral("045,350")), 45.0);
        QCOMPARE(valorInicial(QString()), 0.0);
    }

    // The lists read from a file: the selection is bound (a category with an apostrophe), ties are
    // ordered by the rank's value, the list stops on an empty deciding field and the tab finds a bib.
    void listsFromAFile()
    {
        const QString path = env->path(QStringLiteral("lists.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 1;
        // The fixture is built without marks because the updates below write the totals, ranks and
        // rope marks the test needs.
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        const QString cat = testsupport::fixtureCategory(0, spec);
        // Bibs 11 and 12 tie on the total, and 10 and 11 on the rope mark. A nullptr stands for a
        // null field, which differs from the blank total of bib 14.
        const struct { int dorsal; const char *total; const char *ran; const char *corda; const char *rancor; } rows[] = {
            {10, " 50.000", "1", "09.000", "10"}, {11, " 48.000", "3", "09.000", "9"}, {12, " 48.000", "2", "12.000", "1"},
            {13, " 47.000", "4", nullptr, nullptr}, {14, " ", "", nullptr, nullptr}, {15, " 10.000", "6", nullptr, nullptr}};
        for (const auto &r : rows)
            db.execute(QStringLiteral("update gim set Total = ?, RanTot = ?, Corda = ?, RanCor = ? where Dorsal = ?"),
                       {QString::fromLatin1(r.total), QString::fromLatin1(r.ran),
                        r.corda ? QVariant(QString::fromLatin1(r.corda)) : QVariant(),
                        r.rancor ? QVariant(QString::fromLatin1(r.rancor)) : QVariant(), r.dorsal});
        OpcionsConsulta o;
        o.filtre = common::FiltreSeleccio::base();
        o.filtre.addToEvery(common::FiltreSeleccio::categoria(cat));
        o.filtre.addToEvery(condicioTotal());
        o.desempat = true;
        Llistat l;
        // The list needs its database before the first executar; the same object then runs the
        // later queries one after another.
        l.setDatabase(&db);
        l.executar(definicioIndividual(o));
        QCOMPARE(l.files(), 5);  // a blank total sorts last and is not listed
        QCOMPARE(l.camp(1, 1).toInt(), 12);  // rank 2 before rank 3
        // desempat is on and the ranks differ, so the two rows with 48.000 show separate places.
        QCOMPARE(l.textPosicio(1), QStringLiteral(" 2.-"));
        QCOMPARE(l.textPosicio(2), QStringLiteral(" 3.-"));
        o.limit = 2;
        l.executar(definicioIndividual(o));
        // Bibs 12 and 11 have the same total but different ranks, and the list stops at two rows.
        QCOMPARE(l.files(), 2);

        // The rope list: equal marks ordered by the rank's value (9 before 10).
        OpcionsConsulta a;
        a.filtre = common::FiltreSeleccio::base().withCondition(condicioAparell(1));
        l.executar(definicioAparell(1, a));
        // Only bibs 10, 11 and 12 have a rope mark; the null ones fall outside condicioAparell.
        QCOMPARE(l.files(), 3);
        QCOMPARE(l.camp(0, 1).toInt(), 12);
        // Compared as text, "10" would sort before "9" and put bib 10 ahead of bib 11.
        QCOMPARE(l.camp(1, 1).toInt(), 11);
        QCOMPARE(l.camp(2, 1).toInt(), 10);

        // The tab's all-around view finds a bib in the list.
        OpcionsConsulta t;
        t.filtre = common::FiltreSeleccio::base().withCondition(condicioTotal());
        l.executar(definicioPestanya(1, t));
        // Rows count from 0: bibs 10, 11 and 12 fill rows 0 to 2, so bib 13 is in row 3.
        QCOMPARE(l.filaDe(0, 13), 3);
        // Bib 14 has a blank total and is not listed, which filaDe reports as -1.
        QCOMPARE(l.filaDe(0, 14), -1);
    }
    // A category's all-around list, as the ranking window shows it, over a category index of gim
    // that lost a member's entry after the open, or led it to a participant of another category:
    // the window lists what it lists over the sound file.
    void categoryListOverADamagedIndex_data()
    {
        // The text is a condition that picks the gim row the entry is led to.
        QTest::addColumn<QString>("a");  // empty: the entry is lost
        QTest::newRow("entry lost") << QString();
        QTest::newRow("entry led to another category's") << QStringLiteral("Dorsal = 13");
    }
    void categoryListOverADamagedIndex()
    {
        QFETCH(QString, a);
        // The counter outlives a single data row, so each case builds and damages a file of its
        // own.
        static int n = 0;
        const QString path = env->path(QStringLiteral("listdamaged%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.categories = 1;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        const QString cat = testsupport::fixtureCategory(0, spec);
        // Totals rise with the bib and ranks fall: bib 10 gets " 410.000" and rank 4, bib 12 gets
        // " 412.000" and rank 2. No two rows tie, so the order is fixed.
        db.execute(QStringLiteral("update gim set Categoria = ?, Total = ' 4' || Dorsal || '.000', RanTot = 14 - Dorsal"), {cat});
        // Bib 13 leaves the category so that the index holds an entry of another category to which
        // bib 11's can be led.
        db.execute(QStringLiteral("update gim set Categoria = 'Altra' where Dorsal = 13"));
        OpcionsConsulta o;
        o.filtre = common::FiltreSeleccio::base();
        o.filtre.addToEvery(common::FiltreSeleccio::categoria(cat));
        o.filtre.addToEvery(condicioTotal());
        Llistat l;
        l.setDatabase(&db);
        // Each call runs the query again and returns the bib and place of every row, so comparing
        // two results checks members, order and position texts at once.
        const auto llista = [&] {
            l.executar(definicioIndividual(o));
            QStringList out;
            for (int r = 0; r < l.files(); ++r)
                out << l.camp(r, 1).toString() + QLatin1Char(' ') + l.textPosicio(r);
            return out;
        };
        const QStringList sa = llista();
        // Bibs 10, 11 and 12 remain. Checking the count first keeps the final comparison from
        // passing on two empty lists.
        QCOMPARE(sa.size(), 3);
        // The index is changed while db is still open on the file, so the second reading goes
        // through a connection that saw it sound.
        if (a.isEmpty())
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"));
        else
            testsupport::desviarEntradesIndex(path, QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = 11"), a);
        // Bib 11 must still be listed, and in the second case bib 13 must not appear in its place.
        QCOMPARE(llista(), sa);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included below, after the class.
TORVEL_TEST_CLASS(TstRankingLists)
#include "tst_ranking_lists.moc"
