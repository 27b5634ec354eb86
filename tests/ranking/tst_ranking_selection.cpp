/*
 * Checks how a chosen category, club and kind become a filter on the gymnasts. The category name
 * is first looked up in the registry, where it may stand for a group of categories;
 * construirSeleccio() then builds the filter from the members found, and seleccionats() runs it to
 * see which bibs come out. The registry and the main competition file are filled once in
 * initTestCase() and only read afterwards, so the tests can share them. The competition type and
 * the group membership check are tested alongside.
 */
#include <QtTest>

#include <memory>

#include "support/testmain.h"
#include "common/paths.h"
#include "rankingfixture.h"
#include "ranking/seleccio.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace rankingtest;

class TstRankingSelection : public QObject {
    Q_OBJECT

private:
    // Declared first, so it is destroyed last, after the two databases below that use its paths
    // are closed.
    std::unique_ptr<testsupport::TestEnv> m_env;
    std::unique_ptr<Fitxer> m_fitxer;
    std::unique_ptr<store::Database> m_general;

    // Bibs selected by a filter.
    QList<int> seleccionats(const common::FiltreSeleccio &filtre)
    {
        QList<int> out;
        // The filter's text contains placeholders, and values() supplies them in the same order,
        // so the two must be passed together. Sorting by bib makes the result comparable with the
        // expected list.
        const auto rows = m_fitxer->db().rows(QStringLiteral("SELECT Dorsal FROM gim WHERE ") + filtre.sql()
                                                  + QStringLiteral(" ORDER BY Dorsal"),
                                              filtre.values());
        for (const auto &r : rows)
            out << r[0].toInt();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        // Groups of categories in the registry: "Base" = A + Aleví d'Or; a group named like a
        // category ("B") whose only member is C; a group of another discipline.
        m_general = std::make_unique<store::Database>(
            store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb"))));
        store::Database &general = *m_general;
        // Leaves only the groups added below in the registry, so the expected members do not
        // depend on what it held.
        general.execute(QStringLiteral("DELETE FROM CategoriaGrup"));
        // The third field is the discipline flag Rit. "Altres" is the only group with false, and A
        // belongs to several groups.
        const QList<QVariantList> files{{"Base", "A", true}, {"Base", "Aleví d'Or", true}, {"B", "C", true},
                                        {"Altres", "A", false}, {"Grup d'Or", "A", true}};
        for (const auto &v : files)
            general.execute(QStringLiteral("INSERT INTO CategoriaGrup (Grup, Categoria, Rit) VALUES (?, ?, ?)"), v);

        m_fitxer = std::make_unique<Fitxer>(m_env->path(QStringLiteral("s.mdb")));
        // 10 A/Club 1, 11 Aleví d'Or/L'Hospitalet, 12 B/Club 1, 13 C/L'Hospitalet, 14 group A/Club 1,
        // 15 A without a mark.
        m_fitxer->afegir({10, QStringLiteral("G10"), QStringLiteral("A"), QStringLiteral("Club 1"), false, {}, QStringLiteral(" 10.000")});
        m_fitxer->afegir({11, QStringLiteral("G11"), QStringLiteral("Aleví d'Or"), QStringLiteral("L'Hospitalet"), false, {}, QStringLiteral(" 10.000")});
        m_fitxer->afegir({12, QStringLiteral("G12"), QStringLiteral("B"), QStringLiteral("Club 1"), false, {}, QStringLiteral(" 10.000")});
        m_fitxer->afegir({13, QStringLiteral("G13"), QStringLiteral("C"), QStringLiteral("L'Hospitalet"), false, {}, QStringLiteral(" 10.000")});
        m_fitxer->afegir({14, QStringLiteral("C14"), QStringLiteral("A"), QStringLiteral("Club 1"), true, {}, QStringLiteral(" 10.000")});
        // The null total is what the condition in seleccio() filters out, so bib 15 must not
        // appear in any row although its category and club match.
        m_fitxer->afegir({15, QStringLiteral("G15"), QStringLiteral("A"), QStringLiteral("Club 1"), false, {}, QVariant()});
    }

    void seleccio_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("club");
        QTest::addColumn<bool>("conjunts");
        QTest::addColumn<bool>("esGrup");
        QTest::addColumn<QList<int>>("esperat");
        const QString totes = QStringLiteral("(Totes)");
        const QString tots = QStringLiteral("(Tots)");
        // Of the six entries, 14 is missing because it is a group and 15 because it has no total.
        QTest::newRow("all categories, all clubs") << totes << tots << false << false << QList<int>{10, 11, 12, 13};
        QTest::newRow("groups only") << totes << tots << true << false << QList<int>{14};
        QTest::newRow("one category") << QStringLiteral("A") << tots << false << false << QList<int>{10};
        QTest::newRow("category with an apostrophe") << QStringLiteral("Aleví d'Or") << tots << false << false << QList<int>{11};
        QTest::newRow("one club with an apostrophe") << totes << QStringLiteral("L'Hospitalet") << false << false
                                                     << QList<int>{11, 13};
        QTest::newRow("category and club") << QStringLiteral("A") << QStringLiteral("Club 1") << false << false
                                           << QList<int>{10};
        // The gymnasts are stored under A and Aleví d'Or, never under "Base", so they are only
        // found if the name is replaced by its members.
        QTest::newRow("group of categories expands to its members") << QStringLiteral("Base") << tots << false << true
                                                                     << QList<int>{10, 11};
        QTest::newRow("group of categories and one club") << QStringLiteral("Base") << QStringLiteral("L'Hospitalet")
                                                          << false << true << QList<int>{11};
        // The group B has C as its only member, so bib 13 comes out and bib 12, whose own category
        // is B, does not.
        QTest::newRow("a name that is also a group is the group") << QStringLiteral("B") << tots << false << true
                                                                   << QList<int>{13};
        QTest::newRow("group name with an apostrophe") << QStringLiteral("Grup d'Or") << tots << false << true
                                                        << QList<int>{10};
        // The lookup finds no members for this discipline, so the name is treated as a plain
        // category, and no gymnast has it.
        QTest::newRow("another discipline's group is no group") << QStringLiteral("Altres") << tots << false << false
                                                                 << QList<int>{};
        // The test builds its filter with language 1, where "(All)" has no special meaning and is
        // searched for as a category.
        QTest::newRow("another language's all is a name") << QStringLiteral("(All)") << tots << false << false
                                                           << QList<int>{};
    }
    void seleccio()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, club);
        QFETCH(bool, conjunts);
        // An empty list means the name is not a group, which covers both a single category and the
        // text for all. This is what the column esGrup checks.
        const QStringList membres = ranking::membresGrupCategories(*m_general, categoria);
        const common::FiltreSeleccio filtre = ranking::construirSeleccio(
            categoria, membres, club, conjunts, {QStringLiteral("Isnull(Total) = false"), {}}, 1);
        QTEST(!membres.isEmpty(), "esGrup");
        QTEST(seleccionats(filtre), "esperat");
        // No name ever reaches the SQL text.
        QVERIFY(!filtre.sql().contains(QLatin1Char('\'') + categoria));
        QVERIFY(!filtre.sql().contains(QStringLiteral("Hospitalet")));
    }

    void cadaAlternativaPortaElTipusILaCondicio()
    {
        // The members are passed in directly, so this test needs no registry and looks only at the
        // shape of the filter.
        const common::FiltreSeleccio f = ranking::construirSeleccio(
            QStringLiteral("Base"), {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("C"), false,
            {QStringLiteral("Total > ?"), {QStringLiteral(" 05.000")}}, 1);
        QCOMPARE(f.alternatives.size(), 2);
        // A gymnast needs to match just one alternative. If the kind or the condition were missing
        // from one of them, that category would let in groups or gymnasts the condition excludes.
        for (const auto &alt : f.alternatives) {
            QCOMPARE(alt.first().sql, QStringLiteral("Conjunt = false"));
            QCOMPARE(alt.last().sql, QStringLiteral("Total > ?"));
        }
        // The club and the condition's value are repeated for each member: A, C, 05.000 and then
        // B, C, 05.000. This has to follow the placeholders from left to right, since a wrong
        // order would bind values to the wrong columns.
        QCOMPARE(f.values(), (QVariantList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral(" 05.000"),
                                           QStringLiteral("B"), QStringLiteral("C"), QStringLiteral(" 05.000")}));
        QCOMPARE(f.categories(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(f.firstCategory(), QStringLiteral("A"));
        // The all text follows the language.
        const auto angles = ranking::construirSeleccio(QStringLiteral("(All)"), {}, QStringLiteral("(All)"), false, {}, 3);
        // Language 3 recognises "(All)" for both category and club, so neither adds a condition.
        // What remains is the kind and a Cognoms that is not empty, with no placeholder to fill.
        QCOMPARE(angles.sql(), QStringLiteral("(Conjunt = false) and (Cognoms <> '')"));
    }

    void tipusCompeticio()
    {
        Fitxer f(m_env->path(QStringLiteral("t.mdb")));
        // The file is still empty. The steps below take it through gymnasts only (1), groups only
        // (2) and both (0).
        QCOMPARE(ranking::tipusCompeticio(f.db()), 0);
        f.afegir({10, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Club"), false, {}, QVariant()});
        QCOMPARE(ranking::tipusCompeticio(f.db()), 1);
        // Turns the only entry into a group, so that no individual gymnast is left.
        f.db().execute(QStringLiteral("UPDATE gim SET Conjunt = true"));
        QCOMPARE(ranking::tipusCompeticio(f.db()), 2);
        f.afegir({11, QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Club"), false, {}, QVariant()});
        // A mixed competition gives 0, the same as an empty one, so a caller cannot tell the two
        // apart from this value.
        QCOMPARE(ranking::tipusCompeticio(f.db()), 0);
    }

    void comprovarGrupCategoria()
    {
        QVERIFY(ranking::comprovarGrupCategoria(*m_general, QStringLiteral("Base"), QStringLiteral("Aleví d'Or")));
        // Group and category are both compared without regard to case.
        QVERIFY(ranking::comprovarGrupCategoria(*m_general, QStringLiteral("base"), QStringLiteral("a")));
        // C is in the registry, but as a member of the group B, so the pair has to match and not
        // just the category.
        QVERIFY(!ranking::comprovarGrupCategoria(*m_general, QStringLiteral("Base"), QStringLiteral("C")));
        // The discipline is not looked at here.
        QVERIFY(ranking::comprovarGrupCategoria(*m_general, QStringLiteral("Altres"), QStringLiteral("A")));
    }
};

TORVEL_TEST_CLASS(TstRankingSelection)
#include "tst_ranking_selection.moc"
