/*
 * Checks how places already stored in a competition file become qualification flags: 1 for
 * qualified, 2 for reserve and 0 for neither. A test that needs a file creates its own, adds
 * gymnasts, places and quotas, runs qualificar() and reads the flags back with flags(). The engine
 * reads stored places and does not compute them, so they are written by hand or come from
 * classificar(), which then has to run first. The remaining tests cover how quotas and options are
 * read from stored values.
 */
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "rankingfixture.h"
#include "ranking/classificacio.h"
#include "ranking/qualificacio.h"
#include "support/testenv.h"

using namespace rankingtest;

class TstRankingQualification : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> m_env;
    int m_n = 0;
    // A data-driven test runs once per row, and each row needs a file without the gymnasts of the
    // row before.
    QString nouFitxer() { return m_env->path(QStringLiteral("q%1.mdb").arg(++m_n)); }

    // Reads one flag column for consecutive bibs. Entry i belongs to bib first + i, so the
    // expected lists only line up when the gymnasts were added with bibs in sequence.
    QStringList flags(Fitxer &f, const QString &column, int first, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << f.text(first + i, column);
        return out;
    }

    // The qualification with the quotas stored in the file.
    static ranking::ResultatQualificacio qualificar(Fitxer &f)
    {
        // The quotas go through the file on purpose: they are read from its Dades row at each
        // call, so a test must write them with dades() before calling this.
        return ranking::calcularQualificats(f.db(), ranking::llegirOpcions(f.db()).quotes);
    }

private slots:
    void initTestCase() { m_env = std::make_unique<testsupport::TestEnv>(); }

    // Each row gives one stored value and the two results it must lead to. Numbers of places are
    // kept within 1 to 50 and limits within 0 to 9, so 120 becomes 50 and 9, while -3 becomes 1
    // and 0. A missing value reads like zero.
    void quotesFora_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("limit");
        QTest::newRow("in range") << QVariant(8) << 8 << 8;
        QTest::newRow("zero places is one, zero limit is no limit") << QVariant(0) << 1 << 0;
        QTest::newRow("too many") << QVariant(120) << 50 << 9;
        QTest::newRow("negative") << QVariant(-3) << 1 << 0;
        QTest::newRow("missing") << QVariant() << 1 << 0;
    }
    void quotesFora()
    {
        QFETCH(QVariant, stored);
        // The same value fills all seven numeric arguments, so one row checks both ranges at once.
        // The two nulls at the end cover a grouping that cannot be read.
        const ranking::Quotes q = ranking::llegirQuotes(stored, stored, stored, stored, stored, stored, stored,
                                                        QVariant(), QVariant());
        QTEST(q.qApa, "places");
        QTEST(q.qInd, "places");
        QTEST(q.qConjun, "places");
        QTEST(q.qApaMax, "limit");
        // Reserves follow the range of the limits, not that of the places: a stored 0 means no
        // reserves, while a quota of 0 places is raised to 1.
        QTEST(q.qApaRes, "limit");
        QTEST(q.qIndMax, "limit");
        QVERIFY(q.perClub);  // a grouping that cannot be read counts per club
    }

    // The walk of an apparatus final over stored places.
    void finalAparell_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("llocs");
        QTest::addColumn<QStringList>("clubs");
        QTest::addColumn<int>("quota");
        QTest::addColumn<int>("reserves");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("perClub");
        QTest::addColumn<QStringList>("esperat");
        const QStringList cinc{"09.900", "09.800", "09.800", "09.600", "09.500"};
        // Five different clubs, so that a limit per club cannot influence the rows that use this
        // list.
        const QStringList totsDiferents{"A", "B", "C", "D", "E"};
        // Places 1 and 2 fill the quota of 2, and the second gymnast at place 2 ties with the last
        // one in, so three qualify. The extra one does not use up the reserve: place 4 still gets
        // it and place 5 gets nothing.
        QTest::newRow("a tie at the cut adds a place, the reserves stay whole")
            << cinc << QStringList{"1", "2", "2", "4", "5"} << totsDiferents << 2 << 1 << 0 << true
            << QStringList{"1", "1", "1", "2", "0"};
        // Two gymnasts share place 3 when one reserve is left. The first takes it and the other
        // gets 0, unlike a tie at the qualifying cut.
        QTest::newRow("no extension at the reserves' cut")
            << QStringList{"09.900", "09.800", "09.700", "09.700"} << QStringList{"1", "2", "3", "3"} << totsDiferents
            << 2 << 1 << 0 << true << QStringList{"1", "1", "2", "0"};
        // Club A reaches its limit of 2 with the first two gymnasts, so the third is skipped
        // without using a place. B takes the third place and C becomes the reserve.
        QTest::newRow("limit per club passes the third club-mate over")
            << cinc.mid(0, 3) + QStringList{"09.700", "09.600"} << QStringList{"1", "2", "3", "4", "5"}
            << QStringList{"A", "A", "A", "B", "C"} << 3 << 1 << 2 << true << QStringList{"1", "1", "0", "1", "2"};
        // The first A qualifies and the second is a reserve, which already makes 2 for the club.
        // The third A is passed over and B gets the second reserve.
        QTest::newRow("a reserve counts for the limit")
            << QStringList{"09.900", "09.800", "09.700", "09.600"} << QStringList{"1", "2", "3", "4"}
            << QStringList{"A", "A", "A", "B"} << 1 << 2 << 2 << true << QStringList{"1", "2", "0", "2"};
        // The third name differs only in case and still counts as the same club, so it is over the
        // limit of 2 and the last gymnast takes the third place.
        QTest::newRow("club names with apostrophes are counted like any other")
            << QStringList{"09.900", "09.800", "09.700", "09.600"} << QStringList{"1", "2", "3", "4"}
            << QStringList{"L'Hospitalet", "L'Hospitalet", "l'hospitalet", "Club"} << 3 << 0 << 2 << true
            << QStringList{"1", "1", "0", "1"};
        // The limit is 1, yet three gymnasts without a club all qualify. B gets 0 because the
        // quota of 3 is used up, not because of the limit.
        QTest::newRow("an empty or blank club is no club: never passed over")
            << QStringList{"09.900", "09.800", "09.700", "09.600"} << QStringList{"1", "2", "3", "4"}
            << QStringList{"", "", "  ", "B"} << 3 << 0 << 1 << true << QStringList{"1", "1", "1", "0"};
        // The three clubs differ, yet a limit of 1 lets only the first through: with perClub false
        // the club is not what is counted.
        QTest::newRow("per federation") << QStringList{"09.900", "09.800", "09.700"} << QStringList{"1", "2", "3"}
                                        << QStringList{"A", "B", "C"} << 2 << 0 << 1 << false
                                        << QStringList{"1", "0", "0"};
        // A tie is judged by the stored place and not by the mark. Both have 09.000, but places 2
        // and 3 differ, so the quota of 2 is not extended.
        QTest::newRow("places split by a tie-break are no tie")
            << QStringList{"09.900", "09.000", "09.000"} << QStringList{"1", "2", "3"} << totsDiferents << 2 << 0 << 0
            << true << QStringList{"1", "1", "0"};
        // The quota is raised to 1 when it is read. Two gymnasts share place 1 and both qualify
        // through the tie; the next one is the reserve.
        QTest::newRow("quota 0 still qualifies the first place, then the reserves")
            << QStringList{"09.900", "09.900", "09.000"} << QStringList{"1", "1", "3"} << totsDiferents << 0 << 1 << 0
            << true << QStringList{"1", "1", "2"};
        // There is room for everyone, so the zeros can only come from the null place and from the
        // empty place and mark.
        QTest::newRow("no place or no mark: never a candidate")
            << QStringList{"09.900", "09.800", ""} << QStringList{"1", "<null>", ""} << totsDiferents << 5 << 5 << 0
            << true << QStringList{"1", "0", "0"};
    }
    void finalAparell()
    {
        QFETCH(QStringList, notes);
        QFETCH(QStringList, llocs);
        QFETCH(QStringList, clubs);
        QFETCH(int, quota);
        QFETCH(int, reserves);
        QFETCH(int, limit);
        QFETCH(bool, perClub);
        Fitxer f(nouFitxer());
        for (int i = 0; i < notes.size(); ++i) {
            f.afegir({10 + i, QStringLiteral("G%1").arg(i), QStringLiteral("A"), clubs[i], false, {notes[i]}, QVariant()});
            // The marker "<null>" becomes a real SQL NULL, while an empty string is stored as
            // empty text. The table needs both, since each is a different way of having no place.
            f.db().execute(QStringLiteral("UPDATE gim SET RanCor = ? WHERE Dorsal = ?"),
                           {llocs[i] == QLatin1String("<null>") ? QVariant() : QVariant(llocs[i]), 10 + i});
        }
        f.dades(QStringLiteral("QApa"), quota);
        f.dades(QStringLiteral("QApaRes"), reserves);
        f.dades(QStringLiteral("QApaMax"), limit);
        f.dades(QStringLiteral("QAgrupar"), perClub);
        f.dades(QStringLiteral("RanquinCat"), true);
        QVERIFY(qualificar(f).ok);
        QTEST(flags(f, QStringLiteral("QCor"), 10, notes.size()), "esperat");
        // Every other flag was written 0.
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM gim WHERE QAro <> 0 OR QTot <> 0 OR QConjun <> 0 "
                                              "OR QAro IS NULL OR QTot IS NULL OR QConjun IS NULL")).toInt(), 0);
    }

    // The options come from the file's Dades row; a query file is told by its model code.
    void opcionsDelFitxer()
    {
        Fitxer f(nouFitxer());
        f.dades(QStringLiteral("RanquinCat"), true);
        f.dades(QStringLiteral("Desempat"), false);
        f.dades(QStringLiteral("QApa"), 3);
        ranking::Opcions o = ranking::llegirOpcions(f.db());
        QVERIFY(o.perCategoria);
        QVERIFY(!o.desempat);
        QVERIFY(!o.consulta);
        // One stored option feeds two settings, the ranking's and the quotas', and they have to
        // agree.
        QVERIFY(o.quotes.perCategoria);
        QCOMPARE(o.quotes.qApa, 3);
        f.dades(QStringLiteral("RanquinCat"), false);
        f.dades(QStringLiteral("Desempat"), true);
        o = ranking::llegirOpcions(f.db());
        QVERIFY(!o.perCategoria);
        QVERIFY(o.desempat);
        // No option is written here; the file made from the query template is recognised as such
        // by itself.
        Fitxer consulta(nouFitxer(), plantillaConsulta());
        QVERIFY(ranking::llegirOpcions(consulta.db()).consulta);
    }

    void grupsSenseReserves()
    {
        Fitxer f(nouFitxer());
        const QStringList totals{" 30.000", " 29.000", " 28.000", " 28.000", " 27.000"};
        const QStringList llocs{"1", "2", "3", "3", "5"};
        for (int i = 0; i < 5; ++i) {
            f.afegir({10 + i, QStringLiteral("C%1").arg(i), QStringLiteral("A"), QStringLiteral("Club"), true, {}, totals[i]});
            f.db().execute(QStringLiteral("UPDATE gim SET RanTot = ? WHERE Dorsal = ?"), {llocs[i], 10 + i});
        }
        // Three places, with two groups sharing place 3: four qualify. Place 5 gets 0 and not 2,
        // because groups have no reserves.
        f.dades(QStringLiteral("QConjun"), 3);
        QVERIFY(qualificar(f).ok);
        QCOMPARE(flags(f, QStringLiteral("QConjun"), 10, 5), (QStringList{"1", "1", "1", "1", "0"}));
        // A group's total qualifies in QConjun only; the individual flag stays 0.
        QCOMPARE(flags(f, QStringLiteral("QTot"), 10, 5), (QStringList{"0", "0", "0", "0", "0"}));
    }

    void perCategoriaOTotaLaCompeticio()
    {
        // Two categories ranked and qualified by the engine, then the same over the whole competition.
        Fitxer f(nouFitxer());
        // The apostrophe would break any query that pasted the category name into its text.
        const QString apostrof = QStringLiteral("Aleví d'Or");
        f.afegir({10, QStringLiteral("A1"), apostrof, QStringLiteral("Club"), false, {QStringLiteral("09.000")}, QStringLiteral(" 09.000")});
        f.afegir({11, QStringLiteral("A2"), apostrof, QStringLiteral("Club"), false, {QStringLiteral("08.000")}, QStringLiteral(" 08.000")});
        f.afegir({12, QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("Club"), false, {QStringLiteral("08.500")}, QStringLiteral(" 08.500")});
        // The best mark of all, but no category. This gymnast is left out when ranking by category
        // and comes first over the whole competition.
        f.afegir({13, QStringLiteral("N"), QVariant(), QStringLiteral("Club"), false, {QStringLiteral("09.900")}, QStringLiteral(" 09.900")});
        f.dades(QStringLiteral("QApa"), 1);
        f.dades(QStringLiteral("QApaRes"), 0);
        f.dades(QStringLiteral("QInd"), 1);
        f.dades(QStringLiteral("QIndRes"), 1);

        // The qualification reads this from the file, while classificar() gets its options as an
        // argument. Both must say the same, or places would be ranked one way and cut another.
        f.dades(QStringLiteral("RanquinCat"), true);
        QVERIFY(ranking::classificar(f.db(), opcions(true, false)).ok);
        QVERIFY(qualificar(f).ok);
        // Each category has its own quota of 1, so 10 and 12 both qualify. Bib 11, second in its
        // category, gets nothing here and the reserve in QTot below.
        QCOMPARE(flags(f, QStringLiteral("QCor"), 10, 4), (QStringList{"1", "0", "1", "0"}));
        QCOMPARE(flags(f, QStringLiteral("QTot"), 10, 4), (QStringList{"1", "2", "1", "0"}));

        // Running it again changes nothing and writes nothing.
        f.netejarCanvis();
        const auto again = qualificar(f);
        QVERIFY(again.ok);
        // The engine's own count and the changes seen in the file must both be zero: values that
        // are already right are not written again.
        QCOMPARE(again.valorsEscrits, 0);
        QCOMPARE(f.canvis(), 0);

        f.dades(QStringLiteral("RanquinCat"), false);
        // The stored places are still those per category, so the ranking has to be redone before
        // the qualification.
        QVERIFY(ranking::classificar(f.db(), opcions(false, false)).ok);
        QVERIFY(qualificar(f).ok);
        // In one list the order is 13, 10, 12, 11. The flags that 10 and 12 held from the first
        // pass must go back to 0.
        QCOMPARE(flags(f, QStringLiteral("QCor"), 10, 4), (QStringList{"0", "0", "0", "1"}));
        QCOMPARE(flags(f, QStringLiteral("QTot"), 10, 4), (QStringList{"2", "0", "0", "1"}));
    }
};

TORVEL_TEST_CLASS(TstRankingQualification)
#include "tst_ranking_qualification.moc"
