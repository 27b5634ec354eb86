// A club's team penalty counts for its team whoever joined the club after it was entered: a gymnast
// who came into the club by her form, by a typed club cell, by a withdrawal put back or by an
// inscription from the registry, standing first or last of her club. The team pass, the team
// ranking printed to a PDF and read back, and the workbook's team sheet all give the members'
// counted marks less the penalty, and the print's penalty column shows it.
#include <QtTest>

#include <QPushButton>
#include <QComboBox>
#include <QScopeGuard>
#include <QStandardPaths>

#include "common/messages.h"
#include "common/paths.h"
#include "common/marks.h"
#include "common/state.h"
#include "competition_window/llista.h"
#include "equipspdf.h"
#include "participants/dades.h"
#include "participants/inscripcio.h"
#include "participants/llistes.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "teams/actualitzarequips.h"
#include "teams/dadesequips.h"
#include "teams/penalitzacions.h"
#include "teams/valorsequip.h"

namespace st = common::state;

class TstPenalitzacioClub : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    int fitxers = 0;

    static void gimnasta(store::Database &db, int dorsal, const QString &club)
    {
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip) "
                                  "values (?, ?, 'Infantil', ?, false, false)"),
                   {dorsal, QStringLiteral("GIMNASTA %1").arg(dorsal), club});
    }
    static void nota(store::Database &db, qint64 dorsal, const QString &mark)
    {
        db.execute(QStringLiteral("update gim set Mans = ?, Total = ? where Dorsal = ?"), {mark, mark, dorsal});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void joinerCountsWithThePenalty_data()
    {
        QTest::addColumn<QString>("cami");
        QTest::addColumn<bool>("primera");
        for (const char *cami : {"form", "cell", "restore", "inscription"})
            for (bool primera : {true, false})
                QTest::addRow("%s, %s", cami, primera ? "first" : "last") << QString::fromLatin1(cami) << primera;
    }

    void joinerCountsWithThePenalty()
    {
        QFETCH(QString, cami);
        QFETCH(bool, primera);
        // The main window's selection as opening a file leaves it: every category and every club in
        // the language of the run (a class before, in the same process, may have left a category of
        // its own file, or the all-clubs entry in another language).
        const QString categoria = st::CategoriaSeleccio, club = st::ClubSeleccio;
        const int conjunts = st::ModeConjunts;
        const auto restaurar = qScopeGuard([&] {
            st::CategoriaSeleccio = categoria;
            st::ClubSeleccio = club;
            st::ModeConjunts = conjunts;
        });
        st::CategoriaSeleccio = common::Missatge(9, st::Idioma);
        st::ClubSeleccio = common::Missatge(10, st::Idioma);
        st::ModeConjunts = 0;
        apptest::CompeticioEquips competicio(env->path(QStringLiteral("pen%1.mdb").arg(++fitxers)));
        store::Database &db = *competicio.db;

        // Boira: bibs 10 and 11; Cel: 13 and 14. The joiner is bib 12, of Cel (form, cell), of Boira
        // and withdrawn before the penalty (restore), or not there yet (inscription).
        gimnasta(db, 10, QStringLiteral("Boira"));
        gimnasta(db, 11, QStringLiteral("Boira"));
        gimnasta(db, 13, QStringLiteral("Cel"));
        gimnasta(db, 14, QStringLiteral("Cel"));
        nota(db, 10, QStringLiteral("10.000"));
        nota(db, 11, QStringLiteral("09.000"));
        nota(db, 13, QStringLiteral("09.500"));
        nota(db, 14, QStringLiteral("08.500"));
        if (cami != QLatin1String("inscription"))
            gimnasta(db, 12, cami == QLatin1String("restore") ? QStringLiteral("Boira") : QStringLiteral("Cel"));
        if (cami == QLatin1String("restore")) {
            store::Transaction tx(db);
            competition_window::llista::donarDeBaixa(db, 12);
            competition_window::llista::esborrar(db, {12}, true);
            tx.commit();
        }

        // The penalty as the team penalty window stores it and closes.
        teams::Penalitzacio pen;
        pen.club = QStringLiteral("Boira");
        pen.valor = QStringLiteral("00.300");
        int comptador = 0;
        QVERIFY(teams::desarPenalitzacio(db, pen, comptador));
        teams::gravarPenalEquip(db, 1, 1);

        // She joins.
        qint64 dorsal = 12;
        if (cami == QLatin1String("form")) {
            const participants::Participant carregat = participants::llegir(db, 12);
            participants::Participant ara = carregat;
            ara.club = QStringLiteral("Boira");
            QCOMPARE(participants::modificar(db, carregat, ara), qint64(12));
        } else if (cami == QLatin1String("cell")) {
            competition_window::llista::CanviIdentitat c;
            c.dorsal = 12;
            c.columna = 4;
            c.nou = QStringLiteral("Boira");
            QVERIFY(competition_window::llista::canviarIdentitat(
                db, nullptr, c, [] { return competition_window::llista::RespostaRegistre::No; }));
        } else if (cami == QLatin1String("restore")) {
            const participants::llistes::Reinsercio r =
                participants::llistes::reinsertar(db, participants::llistes::llegirBaixes(db));
            QCOMPARE(r.afegits, QList<qint64>{12});
        } else {
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            participants::inscripcio::Persona p;
            p.licencia = 4242;
            p.nom = QStringLiteral("GIMNASTA NOVA");
            p.categoria = QStringLiteral("Infantil");
            p.club = QStringLiteral("Boira");
            participants::inscripcio::Opcions o;
            o.ordrePas = false;
            o.aparellsCategoria = false;
            o.club = QStringLiteral("Boira");
            const participants::inscripcio::Resultat r =
                participants::inscripcio::inscriure(db, general, {p}, o, [](const auto &x) { return x.nom; }, 1);
            QCOMPARE(r.inscrits, 1);
            dorsal = db.scalar(QStringLiteral("select Dorsal from gim where Cognoms = 'GIMNASTA NOVA'")).toLongLong();
        }
        QCOMPARE(db.scalar(QStringLiteral("select Club from gim where Dorsal = ?"), {dorsal}).toString(),
                 QStringLiteral("Boira"));
        // Her marks: the best of the club, or the lowest.
        nota(db, dorsal, primera ? QStringLiteral("12.000") : QStringLiteral("07.000"));
        const qint64 total = 10000 + 9000 + (primera ? 12000 : 7000) - 300;
        const QString esperat = QString::number(double(total) / 1000, 'f', 3);

        // The team pass the team window runs.
        const teams::Opcions op = teams::llegirOpcions(db);
        common::FiltreSeleccio seleccio = common::FiltreSeleccio::base();
        QVERIFY(teams::actualitzarEquips(db, op, teams::PassadaSeleccio{}, seleccio, true, false));
        for (const QVariantList &r : db.rows(QStringLiteral("select Dorsal, ClasMillor, PenEquip from gim where Club = 'Boira'"))) {
            QCOMPARE(r.value(1).toString(), teams::formatEquip(total));
            QCOMPARE(r.value(2).toString(), QStringLiteral("00,300"));
        }

        // The team ranking printed to a PDF file.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QString avis;
            const QString text = apptest::textRanquingEquips(env->path(QStringLiteral("pen%1.pdf").arg(fitxers)), &avis);
            QVERIFY2(avis.isEmpty(), qPrintable(avis));
            QString linia;
            for (const QString &l : text.split(QLatin1Char('\n')))
                if (l.contains(QStringLiteral(" BOIRA ")) || l.contains(QStringLiteral(" Boira ")))
                    linia = l.simplified();
            QVERIFY2(!linia.isEmpty(), qPrintable(text));
            const QStringList camps = linia.split(QLatin1Char(' '));
            QVERIFY2(camps.contains(esperat), qPrintable(linia));
            QVERIFY2(linia.contains(common::penaltyText(QStringLiteral("0.3"))), qPrintable(linia));
        }

        // The workbook's team sheet: the team's line sums its members and the penalty.
        const auto llibre = competicio.fullEquips(env->path(QStringLiteral("pen%1.xlsx").arg(fitxers)));
        QVERIFY(llibre);
        const testsupport::LectorXlsx &x = *llibre;
        const QStringList equips = x.columna(1, QStringLiteral("B"));
        int fila = 0;
        for (const QString &e : equips)
            if (e.endsWith(QStringLiteral(":BOIRA")))
                fila = e.section(QLatin1Char(':'), 0, 0).toInt();
        QVERIFY2(fila > 0, qPrintable(equips.join(QLatin1Char('|'))));
        QCOMPARE(x.resultat(1, QStringLiteral("L%1").arg(fila)).toDouble(), double(total) / 1000);
        QCOMPARE(x.cella(1, QStringLiteral("K%1").arg(fila)), QStringLiteral("-0.3"));
    }
};

TORVEL_TEST_CLASS(TstPenalitzacioClub)
#include "tst_penalitzacioclub.moc"
