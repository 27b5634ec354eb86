// A report printed from a stock format after a change of language carries the captions of the new
// language.
#include <QtTest>

#include "../printing/printtest.h"
#include "common/messages.h"
#include "format_language/canvi.h"
#include "printing/job.h"
#include "printing/output.h"
#include "support/testmain.h"

using namespace printing;

// Rewrites the stock formats from language 1 to a target language, prints an individual ranking
// and a team list with them, and looks for the translated captions among the recorded texts.
// QtTest runs init and cleanup around every data row, so the format and competition databases are
// opened before each rewrite, and both reports of a row print from the same rewritten formats.
class TstFormatLanguagePrint : public QObject, protected FitxersImpressio {
    Q_OBJECT

    int stockFormat(const char *table)
    {
        // An aggregate over no matching rows gives null, which toInt turns into 0, so a table
        // without a stock format yields Id 0 here and no error.
        return m_fdb->scalar(QStringLiteral("select min(Id) from [%1] where Tipus = '999999' and Id between 1 and 9")
                                 .arg(QLatin1String(table)))
            .toInt();
    }

    QStringList printed(Dialeg d)
    {
        RecordingOutput out;
        TreballImpressio job(*m_fdb, *m_cdb, d, out);
        job.BtImprimir_Click();
        // With nothing printed the result is an empty list, so the caption check fails with a
        // message instead of front() being called on an empty container.
        return out.documents.empty() ? QStringList() : allTexts(*out.documents.front());
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 1;
        spec.clubs = 2;
        m_competition = m_env->path(QStringLiteral("compe.mdb"));
        testsupport::buildCompetition(m_competition, spec);
    }
    void init() { QVERIFY(obrirFitxers()); }
    void cleanup() { tancarFitxers(); }

    void reportsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("to");
        for (int to : {2, 3, 4})
            QTest::addRow("%d", to) << to;
    }
    void reportsFollowTheLanguage()
    {
        QFETCH(int, to);
        // The source language is fixed at 1, which is why the data rows start at 2.
        format_language::modificarIdiomaFormats(*m_fdb, {1, to});

        // The individual ranking.
        Dialeg rank;
        rank.tab = 0;
        rank.opClas = 0;
        rank.SdFormat = stockFormat("FormatIndividual");
        rank.idioma = to;
        const QStringList ranking = printed(rank);
        QVERIFY2(ranking.contains(common::Missatge(664, to)), qPrintable(ranking.mid(0, 20).join(QLatin1Char('|'))));
        // The old caption must be gone too, since a report carrying both languages would pass the
        // check above.
        QVERIFY(!ranking.contains(common::Missatge(664, 1)));

        // The list of teams.
        Dialeg teams;
        teams.tab = 1;
        teams.opCom = 1;
        teams.SdFormatCom = stockFormat("FormatLlistatEquip");
        teams.idioma = to;
        const QStringList list = printed(teams);
        QVERIFY2(list.contains(common::Missatge(738, to).toUpper()), qPrintable(list.mid(0, 20).join(QLatin1Char('|'))));
        QVERIFY(!list.contains(common::Missatge(738, 1).toUpper()));
    }
};

TORVEL_TEST_CLASS(TstFormatLanguagePrint)
#include "tst_format_language_print.moc"
