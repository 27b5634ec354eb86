// One club is one team, and one category one category, in every reader of one file whatever the case
// of the texts the members hold: the team pass's stored RanEquip, the team window's rows, the team
// ranking printed to a PDF and read back, the workbook's team sheet and the display's team page all
// give Club Alba first and Club Brisa second, each once.
#include <QtTest>

#include <QScopeGuard>
#include <QStandardPaths>

#include "common/messages.h"
#include "common/state.h"
#include "display/pagina.h"
#include "equipspdf.h"
#include "ranking_windows/ui/form16.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "teams/actualitzarequips.h"
#include "teams/dadesequips.h"

namespace st = common::state;

namespace {

// A reader's teams, best first: "place CLUB".
using Equips = QStringList;

QString lloc(const QString &t)
{
    QString n;
    for (QChar c : t)
        if (c.isDigit())
            n += c;
    return n;
}

}  // namespace

class TstCollacioLectors : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void oneTeamInEveryReader_data()
    {
        QTest::addColumn<QString>("clubTeclejat");
        QTest::addColumn<QString>("categoriaTeclejada");
        QTest::newRow("club in lower case") << QStringLiteral("club alba") << QStringLiteral("Infantil");
        QTest::newRow("club in upper case") << QStringLiteral("CLUB ALBA") << QStringLiteral("Infantil");
        QTest::newRow("category in upper case") << QStringLiteral("Club Alba") << QStringLiteral("INFANTIL");
    }

    void oneTeamInEveryReader()
    {
        QFETCH(QString, clubTeclejat);
        QFETCH(QString, categoriaTeclejada);
        const QString categoria = st::CategoriaSeleccio, club = st::ClubSeleccio;
        const auto restaurar = qScopeGuard([&] {
            st::CategoriaSeleccio = categoria;
            st::ClubSeleccio = club;
        });
        st::CategoriaSeleccio = QStringLiteral("Infantil");
        st::ClubSeleccio = common::Missatge(10);
        const bool perCategoria = categoriaTeclejada != QLatin1String("Infantil");
        apptest::CompeticioEquips competicio(env->path(QStringLiteral("cas%1.mdb").arg(++fitxers)), perCategoria);
        store::Database &db = *competicio.db;
        // Club Alba: three members, one of them typed another way; Club Brisa behind.
        const struct {
            int dorsal;
            QString club, categoria, nota;
        } gimnastes[] = {
            {10, QStringLiteral("Club Alba"), QStringLiteral("Infantil"), QStringLiteral("10.000")},
            {11, clubTeclejat, categoriaTeclejada, QStringLiteral("09.000")},
            {12, QStringLiteral("Club Alba"), QStringLiteral("Infantil"), QStringLiteral("08.000")},
            {13, QStringLiteral("Club Brisa"), QStringLiteral("Infantil"), QStringLiteral("07.000")},
            {14, QStringLiteral("Club Brisa"), QStringLiteral("Infantil"), QStringLiteral("06.000")},
        };
        for (const auto &g : gimnastes)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip, Mans, Total) "
                                      "values (?, ?, ?, ?, false, false, ?, ?)"),
                       {g.dorsal, QStringLiteral("GIMNASTA %1").arg(g.dorsal), g.categoria, g.club, g.nota, g.nota});
        const Equips esperats{QStringLiteral("1 CLUB ALBA"), QStringLiteral("2 CLUB BRISA")};

        // The team pass: every member of a team ranked alike.
        const teams::Opcions op = teams::llegirOpcions(db);
        common::FiltreSeleccio seleccio = common::FiltreSeleccio::base();
        QVERIFY(teams::actualitzarEquips(db, op, teams::PassadaSeleccio{}, seleccio, true, false));
        {
            Equips e;
            for (const QVariantList &r : db.rows(QStringLiteral("select RanEquip, upper(Club) from gim group by RanEquip, upper(Club) order by RanEquip")))
                e << lloc(r.value(0).toString()) + u' ' + r.value(1).toString();
            QCOMPARE(e, esperats);
        }

        // The team window's rows.
        {
            ranking_windows::ui::Form16 f;
            f.show();
            f.PresentarEquips();
            Equips e;
            for (const ranking_windows::FilaEquip &r : f.llista().files)
                if (r.esEquip())
                    e << lloc(r.posicio) + u' ' + r.club.toUpper();
            QCOMPARE(e, esperats);
        }

        // The display's team page.
        {
            display::OpcionsPagina o;
            o.vista = display::VistaEquips;
            o.categoria = QStringLiteral("Infantil");
            o.equips = op;
            Equips e;
            for (const display::FilaPagina &r : display::construirPagina(db, o).files)
                e << lloc(r.lloc) + u' ' + r.nom.toUpper();
            QCOMPARE(e, esperats);
        }

        // The workbook's team sheet: one line per team.
        {
            const auto llibre = competicio.fullEquips(env->path(QStringLiteral("cas%1.xlsx").arg(fitxers)));
            QVERIFY(llibre);
            const testsupport::LectorXlsx &x = *llibre;
            Equips e;
            for (const QString &c : x.columna(1, QStringLiteral("B"))) {
                const QString text = c.section(QLatin1Char(':'), 1).toUpper();
                if (text.startsWith(QLatin1String("CLUB ")))
                    e << lloc(x.cella(1, QStringLiteral("A") + c.section(QLatin1Char(':'), 0, 0))) + u' ' + text;
            }
            QCOMPARE(e, esperats);
        }

        // The team ranking printed to a PDF file.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QString avis;
        const QString text = apptest::textRanquingEquips(env->path(QStringLiteral("cas%1.pdf").arg(fitxers)), &avis);
        QVERIFY2(avis.isEmpty(), qPrintable(avis));
        Equips e;
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            const QString s = l.simplified().toUpper();
            for (const QString &club : {QStringLiteral("CLUB ALBA"), QStringLiteral("CLUB BRISA")})
                if (s.contains(club))
                    e << lloc(s.section(QLatin1Char(' '), 0, 0)) + u' ' + club;
        }
        QVERIFY2(e == esperats, qPrintable(text));
    }
};

TORVEL_TEST_CLASS(TstCollacioLectors)
#include "tst_collaciolectors.moc"
