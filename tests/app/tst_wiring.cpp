// The program's wiring fills the windows' hook sets, and what the competition window asks of the main
// window through them is the main window's real state.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "competition_window/form2controls.h"
#include "competition_window/gimmodel.h"
#include "competition_window/llista.h"
#include "competition_window/ui/panels.h"
#include "import_export/mapeig.h"
#include "import_export/ui/importar.h"
#include "participants/ui/dades.h"
#include "participants/ui/inscripcio.h"
#include "participants/ui/jutges.h"
#include "printing/ui/form19.h"
#include "ranking/criteri.h"
#include "ranking/ui/form9.h"
#include "ranking/ui/verirest.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "support/fixture.h"
#include "teams/ui/form31.h"
#include "teams/ui/noequip.h"
#include "common/paths.h"
#include "registry/llistatmodel.h"
#include "registry/ui/fitxes.h"
#include "registry/ui/form7.h"
#include "registry/ui/territorial.h"
#include "shell/ui/hooks.h"
#include "support/programenv.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

namespace {

// Closes the competition window (if still open) when the test ends, whatever its outcome.
auto tancarEnAcabar(QPointer<competition_window::Form2> &f)
{
    return qScopeGuard([&f] {
        if (f)
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::state::NomBaseDades.clear();
    });
}

}  // namespace

class TstWiring : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;

    // A competition file of gymnasts without marks, made the open competition.
    QString competicioOberta(const QString &nom, int individuals)
    {
        const QString path = env->path(nom);
        testsupport::FixtureSpec spec;
        spec.individuals = individuals;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        common::state::NomBaseDades = path;
        return path;
    }

    // Four participants whose rope marks are 10.250 (bib 10), 09.500 (11), none (12) and 09.000
    // (13), the open competition, its list in bib order.
    QString competicioAmbCorda(const QString &nom)
    {
        const QString path = competicioOberta(nom, 4);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Corda = '09.000'"));
        db.execute(QStringLiteral("update gim set Corda = '10.250' where Dorsal = 10"));
        db.execute(QStringLiteral("update gim set Corda = '09.500' where Dorsal = 11"));
        db.execute(QStringLiteral("update gim set Corda = null where Dorsal = 12"));
        common::state::CodisOrdreGim = QStringLiteral("2");
        return path;
    }

    // Six participants (bibs 10 to 15) with a value in every column the selection by criterion
    // offers, and the predefined groups.
    static void omplirCriteris(const QString &path)
    {
        store::Database db = store::Database::open(path);
        struct Fila {
            int dorsal;
            const char *categoria, *data, *club, *grup, *nota, *cinta, *total;
        };
        const Fila files[] = {
            {10, "Cat A", "2010-01-15", "Club Sud", "Mati", "10.000", "10.000", " 95.000"},
            {11, "Cat B", "2011-12-02", "Club Sud", "Mati", "09.500", "09.500", "100.500"},
            {12, "Cat A", "2011-03-04", "Club Nord", "Mati", "09.000", "09.000", " 89.000"},
            {13, "Cat B", "2010-06-07", "Club Nord", nullptr, nullptr, nullptr, nullptr},
            {14, "Cat A", "2009-02-03", "Club Nord", "Tarda", "15.600", "15.600", " 90.000"},
            {15, "Cat B", "2008-09-10", "Club Nord", "Tarda", "08.000", "08.000", " 45.250"},
        };
        for (const Fila &r : files) {
            const QVariant nota = r.nota ? QVariant(QString::fromLatin1(r.nota)) : QVariant();
            db.execute(QStringLiteral("update gim set Categoria = ?, Dataneix = ?, Club = ?, Grup = ?, Corda = ?, Aro = ?, "
                                      "Pilota = ?, Masses = ?, Salt2 = ?, Cinta = ?, Mans = ?, Total = ?, Licencia = ? "
                                      "where Dorsal = ?"),
                       {QString::fromLatin1(r.categoria), QString::fromLatin1(r.data), QString::fromLatin1(r.club),
                        r.grup ? QVariant(QString::fromLatin1(r.grup)) : QVariant(), nota, nota, nota, nota, nota,
                        r.cinta ? QVariant(QString::fromLatin1(r.cinta)) : QVariant(), nota,
                        r.total ? QVariant(QString::fromLatin1(r.total)) : QVariant(), 90 + r.dorsal, r.dorsal});
        }
        db.execute(QStringLiteral("delete from gim where Dorsal > 15"));
        db.execute(QStringLiteral("delete from Grups"));
        db.execute(QStringLiteral("insert into Grups (Grup) values ('Mati'), ('Tarda')"));
    }

    // The main window w loaded and the competition window it opens on the open competition, made
    // the active one; null where none opened.
    static competition_window::Form2 *form2Actiu(shell::MDIForm1 &w)
    {
        w.carregar();
        competition_window::Form2 *f = competition_window::openForm2(&w);
        if (f)
            f->Form_Activate();
        return f;
    }

    // Chooses a criterion in the selection dialog, opened by the competition window's command.
    static void triarCriteri(competition_window::Form2 &f, int codi, int operador, const QString &valor)
    {
        bool fet = false;
        // Acts once the dialog is the modal window on screen.
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *d = qobject_cast<ranking::Form9 *>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            d->CbCamp->setCurrentIndex(d->CbCamp->findData(codi));
            if (d->CbCate->isVisible()) {
                d->CbCate->setCurrentIndex(d->CbCate->findText(valor));
            } else {
                d->TxResultat->setFocus();
                d->TxResultat->clear();
                QTest::keyClicks(d->TxResultat, valor);
            }
            d->CbOpera->setCurrentIndex(operador);
            emit d->CbOpera->activated(operador);
            d->BtAcord->click();
            fet = !d->isVisible();
        });
        espera.start();
        f.findChild<QAction *>(QStringLiteral("MnuOpcionsSeleccio"))->trigger();
        QVERIFY(fet);
    }

    // Triggers the results check's command and acts on the window once it is the modal window on
    // screen (the check runs while the window loads).
    static void ambVeriRest(QAction *ordre, const std::function<void(ranking::VeriRest *)> &accio)
    {
        QTimer espera;
        int intents = 0;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *d = qobject_cast<ranking::VeriRest *>(QApplication::activeModalWidget());
            if (!d) {
                if (++intents > 200)
                    espera.stop();
                return;
            }
            espera.stop();
            accio(d);
        });
        espera.start();
        ordre->trigger();
    }

private slots:
    void initTestCase()
    {
        env = testsupport::programaCablejat(3);
    }

    void everyEntryFilled()
    {
        QCOMPARE(entradesBuides(), QStringList());
    }

    void competitionWindowReadsTheMainWindow()
    {
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        competition_window::Hooks &h = competition_window::hooks();

        // The category selector of the main window.
        w.CbCateg()->clear();
        w.CbCateg()->addItems({QStringLiteral("(All)"), QStringLiteral("Junior"), QStringLiteral("Senior")});
        w.CbCateg()->setCurrentIndex(2);
        QCOMPARE(h.indexCategoriaPrincipal(), 2);
        w.CbCateg()->setCurrentIndex(-1);
        QCOMPARE(h.indexCategoriaPrincipal(), -1);

        // The refresh request reaches the main window's ranking windows.
        w.RefrescarLlistats = 0;
        h.setRefrescarLlistats(1);
        QCOMPARE(w.RefrescarLlistats, 1);

        // The File menu and print captions are the main window's, in its language.
        QCOMPARE(h.captioFitxerPrincipal(), w.captioFitxer());
        QVERIFY(!h.captioFitxerPrincipal().isEmpty());
        QCOMPARE(h.captioImprimirPrincipal(), w.captioImprimir());
        QVERIFY(!h.captioImprimirPrincipal().isEmpty());
    }

    // The team penalty and exclusion windows open from the competition window's commands, and the
    // penalties are rewritten without the window when the competition window asks.
    void teamWindowsFromTheCommands()
    {
        const QString path = env->path(QStringLiteral("equips.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(testsupport::templatePath(), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from gim"));
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip, ClasMillor) values "
                                      "(10, 'A1', 'Junior', 'A', false, false, '009,000'), "
                                      "(11, 'B1', 'Junior', 'B', false, false, '008,000')"));
            db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('PEN1', 'A', '01.500')"));
        }
        common::state::NomBaseDades = path;
        competition_window::Hooks &h = competition_window::hooks();
        common::ScopedScriptedDialogs dialogs;

        QString titol;
        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<teams::Form31 *>(QApplication::activeModalWidget())) {
                titol = w->windowTitle();
                w->SiHiHaCanviPen = 1;
                w->BtSortir->trigger();
            }
        });
        h.ordre(QStringLiteral("MnuFitxerPenal"));
        QCOMPARE(titol, QStringLiteral("Penalise Teams"));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select PenEquip from gim where Dorsal = 10")).toString(), QStringLiteral("01,500"));

        db.execute(QStringLiteral("update gim set PenEquip = null"));
        h.GravarPenalEquip(1, 1);
        QCOMPARE(db.scalar(QStringLiteral("select PenEquip from gim where Dorsal = 10")).toString(), QStringLiteral("01,500"));

        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<teams::NoEquip *>(QApplication::activeModalWidget())) {
                titol = w->windowTitle();
                w->LsImSeleccio->topLevelItem(0)->setCheckState(0, Qt::Checked);
                w->BtImSortir->click();
            }
        });
        h.ordre(QStringLiteral("MnuEditarNoEquip"));
        QCOMPARE(titol, QStringLiteral("Gymnasts who are not part of the Team"));
        QCOMPARE(db.scalar(QStringLiteral("select NoEquip from gim where Dorsal = 10")).toInt(), -1);
        QVERIFY(db.scalar(QStringLiteral("select ClasMillor from gim where Dorsal = 10")).isNull());
        QCOMPARE(db.scalar(QStringLiteral("select ClasMillor from gim where Dorsal = 11")).toString(), QStringLiteral("008,000"));
    }

    // The print commands of the main window and of the competition window open the print dialog:
    // the main window on the rankings, the competition window on its lists, whose team penalties
    // list, order of passage, score sheets and participants list go to PDF files.
    void printCommandsWriteThePenaltiesList()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString compe = env->path(QStringLiteral("print.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.withMarks = false;
        testsupport::buildCompetition(compe, spec);
        {
            store::Database db = store::Database::open(compe);
            db.execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES "
                                      "('1', 'Club Rítmic Tarragona', '01.250', 'Late')"));
            db.execute(QStringLiteral("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (1, '10:00', '3''')"));
        }
        common::state::NomBaseDades = compe;
        shell::MDIForm1 w;
        w.carregar();
        common::ScopedScriptedDialogs dialogs;
        int n = 0;
        // Opens the dialog, lets choose pick the tab and the kind, prints to a PDF file and returns
        // its text.
        const auto command = [&](const std::function<void()> &open,
                                 const std::function<void(printing::ui::Form19 *)> &choose) {
            const QString pdf = env->path(QStringLiteral("print%1.pdf").arg(++n));
            dialogs->answerFile(pdf);
            bool printed = false;
            std::function<void()> press = [&] {
                auto *f = qobject_cast<printing::ui::Form19 *>(QApplication::activeModalWidget());
                if (!f) {
                    QTimer::singleShot(10, press);
                    return;
                }
                choose(f);
                f->CbImpresora->setCurrentIndex(f->CbImpresora->count() - 1);
                QTest::mouseClick(f->BtImprimir, Qt::LeftButton);
                printed = true;
                f->reject();
            };
            QTimer::singleShot(0, press);
            open();
            [&] { QVERIFY(printed); }();
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const auto competitionPrint = [] { competition_window::hooks().ordre(QStringLiteral("MnuFitxerImprimir")); };
        const auto kind = [](int k) {
            return [k](printing::ui::Form19 *f) {
                QVERIFY(f->TbImprimir->isTabVisible(1));
                QTest::mouseClick(f->OpCom[k], Qt::LeftButton, {}, QPoint(5, f->OpCom[k]->height() / 2));
            };
        };
        QString text = command(competitionPrint, kind(5));
        QVERIFY2(text.contains(QStringLiteral("Club Rítmic Tarragona")) && text.contains(QStringLiteral("1.250")),
                 qPrintable(text));
        text = command(competitionPrint, kind(6));
        QVERIFY2(text.contains(QStringLiteral("10:00:00")) && text.contains(QStringLiteral("10:03:00"))
                     && text.contains(QStringLiteral("GIMNASTA 1, Nom")),
                 qPrintable(text));
        text = command(competitionPrint, kind(7));
        QVERIFY2(text.contains(QStringLiteral("GIMNASTA 3, Nom")), qPrintable(text));
        text = command(competitionPrint, kind(0));
        QVERIFY2(text.contains(QStringLiteral("GIMNASTA 0, Nom")) && text.contains(QStringLiteral("GIMNASTA 3, Nom")),
                 qPrintable(text));
        // With the competition window open and one row selected in its list, the participants
        // list offers the selection and prints that row only.
        {
            competition_window::Form2 form(&w);
            QVERIFY(form.Form_Load());
            QTableView *grid = competition_window::Form2Controls(&form).SgGim();
            int row = -1;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == QLatin1String("GIMNASTA 1, Nom"))
                    row = r;
            QVERIFY(row >= 0);
            grid->clearSelection();
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            bool offered = false;
            text = command(competitionPrint, [&](printing::ui::Form19 *f) {
                kind(0)(f);
                offered = f->OpSelec1[0]->isEnabled() && f->OpSelec1[0]->isChecked();
            });
            QVERIFY(offered);
            QVERIFY2(text.contains(QStringLiteral("GIMNASTA 1, Nom")) && !text.contains(QStringLiteral("GIMNASTA 3, Nom")),
                     qPrintable(text));
            form.close();
        }
        QVERIFY(dialogs->messages().isEmpty());
        // The main window's command opens the rankings, whose reports are not printed yet.
        command([] { shell::hooks().mostrarImpressio(); },
                [](printing::ui::Form19 *f) { QVERIFY(f->TbImprimir->isTabVisible(0)); });
        QCOMPARE(dialogs->messages().size(), 1);
        common::state::NomBaseDades.clear();
    }

    // The registry window's print command opens the print dialog on its list, whose gymnasts go
    // to a PDF file: every row, or the selected ones.
    void registryListPrints()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        {
            store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            g.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Club, Rit) VALUES "
                                     "(900001, 'Aina d''Urgell', 'Club Nord', -1), (900002, 'Berta Puig', 'Club Sud', -1)"));
        }
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        int n = 0;
        const auto print = [&](bool onlyFirst) {
            const QString pdf = env->path(QStringLiteral("registre%1.pdf").arg(++n));
            dialogs->answerFile(pdf);
            QTimer::singleShot(0, &w, [&] {
                auto *f = qobject_cast<registry::ui::Form7 *>(QApplication::activeModalWidget());
                QVERIFY(f);
                if (onlyFirst) {
                    f->SgLlistat->clearSelection();
                    f->SgLlistat->selectRow(0);
                }
                QTimer::singleShot(0, f, [&, f] {
                    auto *d = qobject_cast<printing::ui::Form19 *>(QApplication::activeModalWidget());
                    QVERIFY(d);
                    QVERIFY(d->TbImprimir->isTabVisible(2));
                    QCOMPARE(d->OpSelec[0]->isChecked(), onlyFirst);
                    d->CbImpresora->setCurrentIndex(d->CbImpresora->count() - 1);
                    QTest::mouseClick(d->BtImprimir, Qt::LeftButton);
                    d->reject();
                    f->reject();
                });
                f->MnuLlistatsImprimir->trigger();
            });
            shell::hooks().mostrarRegistre();
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QString text = print(false);
        QVERIFY2(text.contains(QStringLiteral("Aina d'Urgell")) && text.contains(QStringLiteral("Berta Puig")), qPrintable(text));
        text = print(true);
        QVERIFY2(text.contains(QStringLiteral("Aina d'Urgell")) && !text.contains(QStringLiteral("Berta Puig")), qPrintable(text));
        QVERIFY(dialogs->messages().isEmpty());
        store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        g.execute(QStringLiteral("Delete * from Gimnasta where licencia >= 900001"));
    }

    // The federations window's print button prints the second-level federations it shows to a
    // PDF file, every row or the selected ones, and nothing of another federation.
    void secondLevelFederationsPrint()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        {
            store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            g.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Federació Prova', 'FPV', -1)"));
            g.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec, Ter) values "
                                     "('Territori Alfa', 'TA', -1, 'FPV'), ('Territori d''Or', 'TO', -1, 'FPV'), "
                                     "('Territori Aliè', 'TX', -1, 'ALTRA')"));
        }
        common::ScopedScriptedDialogs dialogs;
        registry::ui::Form7 f;
        f.show();
        f.boto(6)->trigger();  // the federations list
        int fila = -1;
        for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
            if (f.cella(r, 2).toString() == QStringLiteral("Federació Prova"))
                fila = r;
        QVERIFY(fila >= 0);
        f.anarA(fila, 2);
        int n = 0;
        const auto print = [&](bool onlySecond) {
            const QString pdf = env->path(QStringLiteral("territorial%1.pdf").arg(++n));
            dialogs->answerFile(pdf);
            QTimer::singleShot(0, &f, [&] {
                auto *t = qobject_cast<registry::ui::Territorial *>(QApplication::activeModalWidget());
                QVERIFY(t);
                QCOMPARE(t->SgLlistat->rowCount(), 2);
                t->SgLlistat->clearSelection();
                if (onlySecond)
                    t->SgLlistat->selectRow(1);
                QVERIFY(t->boto(4)->isEnabled());
                QTimer::singleShot(0, t, [&, t] {
                    auto *d = qobject_cast<printing::ui::Form19 *>(QApplication::activeModalWidget());
                    QVERIFY(d);
                    QVERIFY(d->TbImprimir->isTabVisible(2));
                    QCOMPARE(d->TbImprimir->tabText(2), f.windowTitle());
                    QCOMPARE(d->OpSelec[0]->isChecked(), onlySecond);
                    d->CbImpresora->setCurrentIndex(d->CbImpresora->count() - 1);
                    QTest::mouseClick(d->BtImprimir, Qt::LeftButton);
                    d->reject();
                    t->reject();
                });
                t->boto(4)->trigger();
            });
            f.botoCella(fila, 3);
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QString text = print(false);
        QVERIFY2(text.contains(QStringLiteral("Territori Alfa")) && text.contains(QStringLiteral("Territori d")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Territori Aliè")), qPrintable(text));
        text = print(true);
        QVERIFY2(!text.contains(QStringLiteral("Territori Alfa")) && text.contains(QStringLiteral("Territori d")), qPrintable(text));
        QVERIFY(dialogs->messages().isEmpty());
        f.close();
        store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        g.execute(QStringLiteral("delete from Federacio where abre in ('FPV', 'TA', 'TO', 'TX')"));
    }

    // The main window's general lists button opens the registry browser modal, on the gymnast
    // list in the program's language; closing it leaves no list shown.
    void registryOpensFromTheMainWindow()
    {
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        QString captio;
        QString fitxa;
        int files = -1;
        int filesDespres = -1;
        bool perfil = false;
        QTimer::singleShot(0, &w, [&] {
            auto *f = qobject_cast<registry::ui::Form7 *>(QApplication::activeModalWidget());
            QVERIFY(f);
            captio = f->windowTitle();
            files = f->SgLlistat->model()->rowCount();
            perfil = f->MnuLlistatsMeu->isEnabled();
            QCOMPARE(common::state::TipusLlistatGeneral, 0);
            // Add opens the gymnast card modal over the browser; its save adds the row.
            QTimer::singleShot(0, f, [&] {
                auto *c = qobject_cast<registry::ui::FitxaRegistre *>(QApplication::activeModalWidget());
                QVERIFY(c);
                fitxa = c->objectName();
                c->TxFitxa(1)->setText(QStringLiteral("Anna"));
                c->TxFitxa(2)->setText(QStringLiteral("Garcia"));
                c->BtGravar->click();
                c->BtDire(4)->click();
            });
            f->MnuEditarAfegir->trigger();
            filesDespres = f->SgLlistat->model()->rowCount();
            f->MnuLlistatsTancar->trigger();
        });
        QVERIFY(w.boto(3));
        w.boto(3)->click();
        QCOMPARE(captio, QStringLiteral("Listing of gymnasts"));
        QCOMPARE(files, 0);
        QCOMPARE(fitxa, QStringLiteral("FitxesGim"));
        QCOMPARE(filesDespres, 1);
        QVERIFY(perfil);
        QCOMPARE(common::state::TipusLlistatGeneral, 20);
    }

    // The competition window opened by the program: its commands whose windows are not built yet
    // are disabled, the others enabled; the list columns and workstation options dialogs open from
    // its view menu.
    void competitionWindowCommands()
    {
        const QString path = competicioOberta(QStringLiteral("ordres.mdb"), 3);
        common::state::CodisOrdreGim = QStringLiteral("1");
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        competition_window::Form2 *f = form2Actiu(w);
        QVERIFY(f);
        auto accio = [f](const char *name) { return f->findChild<QAction *>(QString::fromLatin1(name)); };
        QVERIFY(accio("MnuFitxerPenal")->isEnabled());
        QVERIFY(accio("MnuFitxerImprimir")->isEnabled());
        QVERIFY(accio("MnuFitxerJutges")->isEnabled());
        QVERIFY(f->botoManten(6)->isEnabled());
        QVERIFY(accio("MnuBlocVisual")->isEnabled());

        // The judges panel and the side lists open from their commands with the command's caption.
        for (const char *ordre : {"MnuFitxerJutges", "MnuFitxerEntrena", "MnuFitxerGrups", "MnuBlocVisual"}) {
            QString titol;
            QTimer::singleShot(0, [&titol] {
                QWidget *d = QApplication::activeModalWidget();
                titol = d ? d->windowTitle() : QString();
                if (d)
                    d->close();
            });
            accio(ordre)->trigger();
            QCOMPARE(titol, accio(ordre)->text().remove(QLatin1Char('&')));
        }
        // A judge given a function in the panel reaches the desk's count when the panel closes.
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from Jutges"));
            db.execute(QStringLiteral("insert into Jutges (Nom, Aparell, NumAparell) values ('Anna', 'Ball', 3)"));
        }
        QTimer::singleShot(0, [] {
            auto *p = qobject_cast<participants::ui::Form14 *>(QApplication::activeModalWidget());
            if (!p)
                return;
            p->triarFuncio(0, QLatin1Char('E'));
            p->BtSortir->trigger();
        });
        accio("MnuFitxerJutges")->trigger();
        QCOMPARE(common::state::NumJutgesEPil, 1);
        QVERIFY(accio("MnuEditarRenumerar")->isEnabled());
        // The tasks checklist is filled when the window loads.
        QCOMPARE(f->findChild<QListWidget *>(QStringLiteral("LsTareas"))->count(), 25);

        QStringList titols;
        QTimer::singleShot(0, [&titols] {
            QWidget *d = QApplication::activeModalWidget();
            titols << (d ? d->windowTitle() : QString());
            if (d)
                d->close();
        });
        accio("MnuOpcionsCol")->trigger();
        QTimer::singleShot(0, [&titols] {
            QWidget *d = QApplication::activeModalWidget();
            titols << (d ? d->windowTitle() : QString());
            if (d)
                d->close();
        });
        accio("MnuOpcionsOcultar")->trigger();
        QCOMPARE(titols, QStringList({QStringLiteral("Columns"), QStringLiteral("Options")}));

        // The participant form opens on the list's current participant.
        QVERIFY(accio("MnuEditarEditar")->isEnabled());
        auto *llista = f->findChild<QTableView *>(QStringLiteral("SgGim"));
        llista->setCurrentIndex(llista->model()->index(1, 0));
        const QString nom = llista->model()->index(1, 0).data().toString();
        titols.clear();
        QTimer::singleShot(0, [&titols] {
            QWidget *d = QApplication::activeModalWidget();
            titols << (d ? d->windowTitle() : QString());
            if (d)
                d->close();
        });
        accio("MnuEditarEditar")->trigger();
        QCOMPARE(titols, QStringList({nom}));

        // The renumbering the other windows ask for is the list's own.
        dialogs->answerButton(QMessageBox::No);
        competition_window::hooks().Renumerar();
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control of Number"));
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The Edit command opens the participant form on the participant the list's row shows, known by
    // her key, after another computer swapped bibs 10 and 11 (the row still shows gymnast 0 under
    // bib 10) or deleted or withdrew her: then no form opens and the user is told. The key index
    // that lost her entry after the file was opened is the damaged file, told as such, never a
    // participant deleted elsewhere.
    void editCommandOpensTheRowsParticipant_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::newRow("bibs swapped elsewhere") << "bescanvi";
        QTest::newRow("deleted elsewhere") << "esborrar";
        QTest::newRow("withdrawn elsewhere") << "baixa";
        QTest::newRow("the key index lost her") << "index";
    }
    void editCommandOpensTheRowsParticipant()
    {
        QFETCH(QString, canvi);
        const QString path = competicioOberta(QStringLiteral("edita.mdb"), 3);
        common::state::CodisOrdreGim = QStringLiteral("1");
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        competition_window::Form2 *f = form2Actiu(w);
        QVERIFY(f);
        competition_window::Form2Controls c(f);
        const int fila = c.DtGim()->filaDorsal(10);
        const QString nom = c.DtGim()->text(fila, 0);
        c.SgGim()->setCurrentIndex(c.DtGim()->index(fila, 0));
        {
            // The other computer, on its own connection; this list is not read again.
            namespace llista = competition_window::llista;
            store::Database db = store::Database::open(path);
            if (canvi == QLatin1String("bescanvi")) {
                llista::canviarDorsal(db, 10, 99);
                llista::canviarDorsal(db, 11, 10);
                llista::canviarDorsal(db, 99, 11);
            } else if (canvi == QLatin1String("index")) {
                const QString clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toString();
                testsupport::treureEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("IdGim = ") + clau);
            } else {
                if (canvi == QLatin1String("baixa"))
                    QVERIFY(llista::donarDeBaixa(db, 10));
                QVERIFY(llista::esborrar(db, {10}, true));
            }
        }
        QStringList titols;
        QTimer::singleShot(0, [&titols] {
            QWidget *d = QApplication::activeModalWidget();
            titols << (d ? d->windowTitle() : QString());
            if (d)
                d->close();
        });
        f->findChild<QAction *>(QStringLiteral("MnuEditarEditar"))->trigger();
        QCoreApplication::processEvents();
        if (canvi == QLatin1String("bescanvi")) {
            QCOMPARE(titols, QStringList{nom});
            QVERIFY(dialogs->messages().isEmpty());
        } else {
            QCOMPARE(titols, QStringList{QString()});
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().text, canvi == QLatin1String("index")
                                                      ? common::Missatge(1540)
                                                      : nom + QStringLiteral("\t\n\n") + common::Missatge(1320));
        }
        dialogs->clear();
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Task 2 of the tasks checklist, double-clicked in the active competition window: the
    // competition details open over that window, which stays open when they close.
    void detailsTaskKeepsTheCompetitionWindow()
    {
        competicioOberta(QStringLiteral("tasca2.mdb"), 3);
        common::state::CodisOrdreGim = QStringLiteral("1");
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        w.show();
        QPointer<competition_window::Form2> f = competition_window::openForm2(&w);
        QVERIFY(f);
        f->Form_Activate();
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        auto *tasques = f->findChild<QListWidget *>(QStringLiteral("LsTareas"));
        QListWidgetItem *tasca = nullptr;
        for (int i = 0; i < tasques->count() && !tasca; ++i)
            if (tasques->item(i)->data(Qt::UserRole).toInt() == 2)
                tasca = tasques->item(i);
        QVERIFY(tasca);
        tasques->scrollToItem(tasca);
        QWidget *pare = nullptr;
        QString titol;
        QTimer::singleShot(0, [&] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                pare = d->parentWidget();
                titol = d->metaObject()->className();
                d->close();
            }
        });
        const QPoint on = tasques->visualItemRect(tasca).center();
        QTest::mouseClick(tasques->viewport(), Qt::LeftButton, {}, on);
        QTest::mouseDClick(tasques->viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(titol, QStringLiteral("shell::Form15"));
        QCOMPARE(pare, static_cast<QWidget *>(f.data()));
        QTest::qWait(100);
        QVERIFY(f && f->isVisible());
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The selection by criterion opens from the competition window's command: an empty value is
    // refused, a typed "9,5" marks the rope marks of 09.500 and above, and the panel counts them.
    void selectionByCriterionFromTheCommand()
    {
        competicioAmbCorda(QStringLiteral("criteri.mdb"));
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        competition_window::Form2 *f = form2Actiu(w);
        QVERIFY(f);
        QAction *ordre = f->findChild<QAction *>(QStringLiteral("MnuOpcionsSeleccio"));
        QVERIFY(ordre->isEnabled());
        QString titol;
        bool refusat = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<ranking::Form9 *>(QApplication::activeModalWidget());
            if (!d)
                return;
            titol = d->windowTitle();
            d->CbCamp->setCurrentIndex(d->CbCamp->findData(6));
            d->CbOpera->setCurrentIndex(2);
            emit d->CbOpera->activated(2);
            d->TxResultat->clear();
            d->BtAcord->click();
            refusat = d->isVisible() && dialogs->messages().size() == 1;
            QTest::keyClicks(d->TxResultat, QStringLiteral("9,5x"));
            d->BtAcord->click();
        });
        ordre->trigger();
        QVERIFY(refusat);
        QCOMPARE(dialogs->messages().first().text, common::Missatge(399));
        QVERIFY(!titol.isEmpty() && !titol.contains(QLatin1Char('&')));
        QCOMPARE(common::state::ValorCriteri, QStringLiteral("09.500"));
        QCOMPARE(common::state::NumFilesSeleccio, 2);
        QCOMPARE(common::state::FilesSeleccio, QVector<int>({0, 1}));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("PnNumSel"))->text(), common::Missatge(226) + QStringLiteral("2"));

        // Reopening offers the last column and value; Deselect clears the selection.
        QString ofert;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<ranking::Form9 *>(QApplication::activeModalWidget())) {
                ofert = d->TxResultat->text();
                d->BtDessel->click();
            }
        });
        ordre->trigger();
        QCOMPARE(ofert, QStringLiteral("09.500"));
        QCOMPARE(common::state::NumFilesSeleccio, 0);
        QVERIFY(common::state::ValorCriteri.isEmpty());
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("PnNumSel"))->text(), common::Missatge(226) + QStringLiteral("0"));
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A criterion whose selection the file does not let be read (another computer holds it locked
    // past the wait) is said with its cause, and the dialog stays open; the criterion and the
    // selection in force stay as they were, counted by the competition window, and nothing is
    // marked for the window to apply.
    void selectionTheFileDoesNotLetBeReadIsSaid()
    {
        namespace st = common::state;
        const QString path = competicioAmbCorda(QStringLiteral("criterillegit.mdb"));
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        competition_window::Form2 *f = form2Actiu(w);
        QVERIFY(f);
        triarCriteri(*f, 6, 2, QStringLiteral("9,5"));
        QCOMPARE(st::NumFilesSeleccio, 2);
        st::CriteriAplicat = 0;
        const QVector<int> files = st::FilesSeleccio;
        const QVector<qint64> claus = st::ClausSeleccio;
        auto *numSel = f->findChild<QLabel *>(QStringLiteral("PnNumSel"));
        QCOMPARE(numSel->text(), common::Missatge(226) + QStringLiteral("2"));

        const int espera = store::esperaBloqueigMs();
        store::setEsperaBloqueigMs(50);
        const auto fi = qScopeGuard([espera] { store::setEsperaBloqueigMs(espera); });
        bool obert = false;
        QString valor, text;
        int aplicat = -1;
        QVector<int> filesDespres;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<ranking::Form9 *>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->CbCamp->setCurrentIndex(d->CbCamp->findData(6));
            d->CbOpera->setCurrentIndex(3);
            emit d->CbOpera->activated(3);
            d->TxResultat->setFocus();
            d->TxResultat->clear();
            QTest::keyClicks(d->TxResultat, QStringLiteral("9"));
            {
                store::Database altre = store::Database::open(path);
                altre.execute(QStringLiteral("BEGIN EXCLUSIVE"));
                d->BtAcord->click();
                altre.execute(QStringLiteral("ROLLBACK"));
            }
            obert = d->isVisible();
            valor = st::ValorCriteri;
            text = st::TextCriteri;
            aplicat = st::CriteriAplicat;
            filesDespres = st::FilesSeleccio;
            d->BtAnular->click();
        });
        f->findChild<QAction *>(QStringLiteral("MnuOpcionsSeleccio"))->trigger();
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().title, common::Missatge(400));
        QVERIFY2(dialogs->messages().first().text.startsWith(common::Missatge(1126) + QLatin1Char(' ')),
                 qPrintable(dialogs->messages().first().text));
        QVERIFY(obert);
        QCOMPARE(valor, QStringLiteral("09.500"));
        QCOMPARE(text, QStringLiteral("09.500"));
        QCOMPARE(aplicat, 0);
        QCOMPARE(filesDespres, files);
        QCOMPARE(st::ValorCriteri, QStringLiteral("09.500"));
        QCOMPARE(st::OperadorCriteri, 2);
        QCOMPARE(st::CriteriAplicat, 0);
        QCOMPARE(st::FilesSeleccio, files);
        QCOMPARE(st::ClausSeleccio, claus);
        QCOMPARE(st::NumFilesSeleccio, 2);
        QCOMPARE(numSel->text(), common::Missatge(226) + QStringLiteral("2"));
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The selection by criterion over every column it offers: the list marks exactly the
    // participants it counts (those the criterion holds for), the status panel names the
    // criterion's own column, and only that column's header and cells take the selection's style
    // (none for the second clubs, which the list does not show). After an import from another
    // file, whose renumbering in name order puts the newcomer first and moves every bib one up,
    // the list still marks those participants, told by a tag of the test's own.
    void selectionMarksTheRowsItCounts_data()
    {
        QTest::addColumn<int>("codi");
        QTest::addColumn<int>("operador");
        QTest::addColumn<QString>("valor");  // typed, or chosen from the value list
        QTest::addColumn<QList<int>>("dorsals");  // the bibs they held when selected
        QTest::addColumn<int>("columna");  // the list column marked, -1 none
        QTest::addColumn<bool>("importar");
        QTest::newRow("category") << 2 << 0 << "Cat B" << QList<int>{11, 13, 15} << 2 << false;
        QTest::newRow("birth date") << 3 << 2 << "01/01/2011" << QList<int>{11, 12} << 3 << false;
        QTest::newRow("team") << 4 << 0 << "Club Nord" << QList<int>{12, 13, 14, 15} << 4 << false;
        QTest::newRow("group") << 5 << 0 << "Tarda" << QList<int>{14, 15} << 5 << false;
        QTest::newRow("rope") << 6 << 2 << "9,5" << QList<int>{10, 11, 14} << 6 << false;
        QTest::newRow("hoop") << 7 << 3 << "9" << QList<int>{12, 15} << 7 << false;
        QTest::newRow("ball") << 8 << 0 << "9.5" << QList<int>{11} << 8 << false;
        QTest::newRow("clubs") << 9 << 1 << "10" << QList<int>{11, 12, 14, 15} << 9 << false;
        QTest::newRow("second clubs") << 10 << 2 << "9,5" << QList<int>{10, 11, 14} << -1 << false;
        QTest::newRow("ribbon") << 11 << 2 << "15,5" << QList<int>{14} << 10 << false;
        QTest::newRow("free hands") << 12 << 3 << "8" << QList<int>{15} << 11 << false;
        QTest::newRow("total") << 13 << 2 << "90" << QList<int>{10, 11, 14} << 12 << false;
        QTest::newRow("category, then an import") << 2 << 0 << "Cat B" << QList<int>{11, 13, 15} << 2 << true;
        QTest::newRow("total, then an import") << 13 << 2 << "90" << QList<int>{10, 11, 14} << 12 << true;
        QTest::newRow("birth date, then an import") << 3 << 2 << "01/01/2011" << QList<int>{11, 12} << 3 << true;
    }

    void selectionMarksTheRowsItCounts()
    {
        QFETCH(int, codi);
        QFETCH(int, operador);
        QFETCH(QString, valor);
        QFETCH(QList<int>, dorsals);
        QFETCH(int, columna);
        QFETCH(bool, importar);
        const QString path = competicioOberta(QStringLiteral("criteri%1%2.mdb").arg(codi).arg(importar ? "i" : ""), 6);
        omplirCriteris(path);
        {
            // Each participant's tag: the bib she was given first.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Institucio = 'tag ' || Dorsal"));
        }
        common::state::CodisOrdreGim = importar ? QString() : QStringLiteral("2");
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        QPointer<competition_window::Form2> f = form2Actiu(w);
        QVERIFY(f);
        triarCriteri(*f, codi, operador, valor);
        QVERIFY(dialogs->messages().isEmpty());
        f->Form_Activate();

        competition_window::GimModel *m = ctl(f).DtGim();
        const auto etiqueta = [m](int r) { return m->text(r, 16).mid(4).toInt(); };
        QList<int> comptades;
        for (int r : std::as_const(common::state::FilesSeleccio))
            comptades << m->dorsal(r);
        QCOMPARE(comptades, dorsals);
        if (importar) {
            // File > Import: one gymnast from another file, the list in name order: she comes first.
            const QString font = env->path(QStringLiteral("font%1.mdb").arg(codi));
            {
                store::Database db = store::Database::create(font);
                db.execute(QStringLiteral("create table [Entrades] ([Nom] TEXT, [Cognoms] TEXT)"));
                db.execute(QStringLiteral("insert into [Entrades] values ('Anna', 'ABRIL')"));
            }
            bool fet = false;
            QTimer espera;
            espera.setInterval(20);
            QObject::connect(&espera, &QTimer::timeout, [&] {
                auto *d = qobject_cast<import_export::ui::Importar *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                espera.stop();
                dialogs->answerFile(font);
                d->BtExaminar->click();
                d->CbTaula->setCurrentIndex(d->CbTaula->findText(QStringLiteral("Entrades")));
                d->CbTaula_Click();
                d->CbCamp[import_export::SlotNom]->setCurrentIndex(d->CbCamp[import_export::SlotNom]->findText(QStringLiteral("Nom")));
                d->CbCamp[import_export::SlotCognoms]->setCurrentIndex(
                    d->CbCamp[import_export::SlotCognoms]->findText(QStringLiteral("Cognoms")));
                d->OpOrdre[1]->setChecked(true);  // by name
                dialogs->answerButton(QMessageBox::No);  // not in the registry: inscribed as she is
                d->BtImportar->click();
                fet = true;
                d->BtSortir->click();
            });
            espera.start();
            f->findChild<QAction *>(QStringLiteral("MnuFitxerImportar"))->trigger();
            QVERIFY(fet);
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim where Cognoms = 'ABRIL, Anna'")).toInt(), 10);
            QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim where Institucio = 'tag 10'")).toInt(), 11);
            f->Form_Activate();
        }
        QList<int> marcades;
        for (int r = 0; r < m->participants(); ++r)
            if (m->seleccionada(r))
                marcades << etiqueta(r);
        std::sort(marcades.begin(), marcades.end());
        QCOMPARE(marcades, dorsals);
        QCOMPARE(common::state::NumFilesSeleccio, int(dorsals.size()));
        QCOMPARE(ctl(f).PnNumSel()->text(), common::Missatge(226) + QString::number(dorsals.size()));
        const ranking::ColumnaCriteri *c = ranking::columnaPerCodi(codi);
        QVERIFY(ctl(f).PnSelec()->text().startsWith(ranking::nomColumnaCriteri(*c, common::state::Idioma) + QLatin1Char(' ')));
        QVERIFY(ctl(f).PnSelec()->text().endsWith(common::state::TextCriteri));
        // Only the criterion's own column carries its style.
        int primera = 0;
        while (!m->seleccionada(primera))
            ++primera;
        for (int col = 1; col < competition_window::GimModel::NumColumnes; ++col) {
            const bool blava = m->headerData(col, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::blue);
            const bool vermella = m->index(primera, col).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(255, 0, 0);
            QVERIFY2(blava == (col == columna) && vermella == (col == columna), qPrintable(QString::number(col)));
        }
        f->Variables.ExerciciModificat = 0;
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A competition opened after one with a criterion starts without it: nothing marked or counted,
    // the status panel says there is no selection, and the dialog offers no value.
    void criterionStaysWithItsCompetition()
    {
        const QString primera = competicioOberta(QStringLiteral("criteriA.mdb"), 6);
        omplirCriteris(primera);
        const QString segona = competicioOberta(QStringLiteral("criteriB.mdb"), 6);
        omplirCriteris(segona);
        common::state::CodisOrdreGim = QStringLiteral("2");
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        w.carregar();
        w.obrirCami(primera);
        QCOMPARE(common::state::NomBaseDades, primera);
        QPointer<competition_window::Form2> f = competition_window::openForm2(&w);
        QVERIFY(f);
        f->Form_Activate();
        triarCriteri(*f, 13, 2, QStringLiteral("90"));
        f->Form_Activate();
        QCOMPARE(common::state::NumFilesSeleccio, 3);
        f->Variables.ExerciciModificat = 0;
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());

        w.obrirCami(segona);
        QCOMPARE(common::state::NomBaseDades, segona);
        f = competition_window::openForm2(&w);
        QVERIFY(f);
        f->Form_Activate();
        competition_window::GimModel *m = ctl(f).DtGim();
        for (int r = 0; r < m->participants(); ++r)
            QVERIFY(!m->seleccionada(r));
        for (int col = 1; col < competition_window::GimModel::NumColumnes; ++col)
            QVERIFY(m->headerData(col, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color() != QColor(Qt::blue));
        QCOMPARE(common::state::NumFilesSeleccio, 0);
        QCOMPARE(ctl(f).PnSelec()->text(), common::Missatge(231));
        QCOMPARE(ctl(f).PnNumSel()->text(), common::Missatge(226) + QStringLiteral("0"));
        QString ofert = QStringLiteral("-");
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<ranking::Form9 *>(QApplication::activeModalWidget())) {
                d->CbCamp->setCurrentIndex(d->CbCamp->findData(13));
                ofert = d->TxResultat->text();
                d->BtAnular->click();
            }
        });
        f->findChild<QAction *>(QStringLiteral("MnuOpcionsSeleccio"))->trigger();
        QCOMPARE(ofert, QString());
        f->Variables.ExerciciModificat = 0;
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The results check opens from the competition window's command, lists the missing marks, and a
    // double-click takes the window to the bib; closing adds the corrections to the running total.
    void resultsCheckFromTheCommand()
    {
        const QString path = competicioOberta(QStringLiteral("veri.mdb"), 3);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Corda = '10.000', Aro = '10.000', Pilota = '10.000', "
                                      "Masses = '10.000', Cinta = '10.000', Mans = '10.000', Total = null"));
            db.execute(QStringLiteral("update gim set Aro = '' where Dorsal = 11"));
        }
        common::state::SeguentTrobat = 0;
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("VerificarErrorsTotal"), QStringLiteral("5"));
        common::ScopedScriptedDialogs dialogs;
        shell::MDIForm1 w;
        competition_window::Form2 *f = form2Actiu(w);
        QVERIFY(f);
        QAction *ordre = f->findChild<QAction *>(QStringLiteral("MnuFitxerVeri"));
        QVERIFY(ordre->isEnabled());
        QStringList aro;
        QString titol;
        int demanda = 0;
        ambVeriRest(ordre, [&](ranking::VeriRest *d) {
            titol = d->windowTitle();
            for (int i = 0; i < d->List[1]->count(); ++i)
                aro << d->List[1]->item(i)->text();
            QListWidget *l = d->List[1];
            emit l->itemDoubleClicked(l->item(0));
            demanda = common::state::AnarAGimnasta;
            if (d->isVisible())
                d->reject();
        });
        QCOMPARE(titol, QStringLiteral("Verify Results"));
        QCOMPARE(aro.size(), 1);
        QVERIFY(aro.first().startsWith(QStringLiteral("HOOP ")));
        QVERIFY(aro.first().contains(QStringLiteral(" : 11  ")));
        // The request the competition window acts on at its next activation.
        QCOMPARE(demanda, 2);
        QCOMPARE(f->desk().numberText(), QStringLiteral("11"));
        QCOMPARE(f->dorsalActual(), 11);
        // Back in the competition window: the bib box shows the bib and the list stands on the
        // participant's hoop column.
        f->Form_Activate();
        QCoreApplication::processEvents();
        auto *bib = f->findChild<QLineEdit *>(QStringLiteral("TxNum"));
        QVERIFY(bib);
        QCOMPARE(bib->text(), QStringLiteral("11"));
        QTableView *llista = competition_window::ctl(f).SgGim();
        QCOMPARE(competition_window::ctl(f).DtGim()->dorsal(llista->currentIndex().row()), 11);
        QCOMPARE(llista->currentIndex().column(), 7);
        // Three all-arounds written.
        QCOMPARE(common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("VerificarErrorsTotal")),
                 QStringLiteral("8"));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select Total from gim where Dorsal = 10")).toString(), QStringLiteral(" 60.000"));
        common::state::AnarAGimnasta = 0;
        QVERIFY(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A double-click on a missing line of the results check takes the competition window to that
    // participant's exercise of the line's apparatus: at the desk when it is shown, else on the
    // list's apparatus column.
    void resultsCheckLineOpensItsApparatus_data()
    {
        QTest::addColumn<bool>("desk");
        QTest::addColumn<int>("aparell");
        QTest::newRow("desk, clubs") << true << 4;
        QTest::newRow("desk, ribbon") << true << 5;
        QTest::newRow("list, ribbon") << false << 5;
    }
    void resultsCheckLineOpensItsApparatus()
    {
        QFETCH(bool, desk);
        QFETCH(int, aparell);
        const QString path = env->path(QStringLiteral("veridesk%1%2.mdb").arg(desk).arg(aparell));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 6;
        testsupport::buildCompetition(path, spec);
        common::state::NomBaseDades = path;
        {
            // Bib 11 still has her ball, clubs and ribbon to do.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Control = 0, NumCon = null, TOTAL = null, D1 = null, D2 = null, "
                                      "D3 = null, D4 = null, E1 = null, E2 = null, E3 = null, E4 = null, E5 = null, "
                                      "E6 = null where Num = 11 and Aparell in (3, 4, 5)"));
            db.execute(QStringLiteral("update gim set Pilota = null, Masses = null, Cinta = null where Dorsal = 11"));
            if (desk)
                testsupport::addJudgesPanel(db);
        }
        common::ScopedScriptedDialogs dialogs;
        competition_window::Form2 *f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        auto tancar = qScopeGuard([f] {
            common::state::AnarAGimnasta = 0;
            f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        f->Form_Activate();
        QCOMPARE(common::state::SeguentTrobat == 1 && common::state::JutgesComptats == 1, desk);
        QString linia;
        ambVeriRest(f->findChild<QAction *>(QStringLiteral("MnuFitxerVeri")), [&](ranking::VeriRest *d) {
            QListWidget *l = d->List[aparell - 1];
            if (l->count() == 0 || !l->item(0)->text().contains(QStringLiteral(" : 11 "))) {
                d->reject();
                return;
            }
            linia = l->item(0)->text();
            // Press, release, then the double-click event, as a mouse gives them.
            const QPoint p = l->visualItemRect(l->item(0)).center();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
            QMouseEvent doble(QEvent::MouseButtonDblClick, p, l->viewport()->mapToGlobal(p), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &doble);
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, p);
            if (d->isVisible())
                d->reject();
        });
        QVERIFY2(!linia.isEmpty(), "bib 11 is listed as missing");
        f->Form_Activate();
        QCoreApplication::processEvents();
        QCOMPARE(f->desk().numberText(), QStringLiteral("11"));
        if (desk) {
            QCOMPARE(f->desk().exerciseApparatus(), aparell);
        } else {
            QTableView *llista = competition_window::ctl(f).SgGim();
            QCOMPARE(competition_window::ctl(f).DtGim()->dorsal(llista->currentIndex().row()), 11);
            QCOMPARE(llista->currentIndex().column(), aparell + 5);
        }
    }

    // The registry's tools open from the browser through the program's wiring: the apparatus
    // of a category, the members of a group, the second-level federations, the automatic
    // category control and the substitution of values.
    void registryToolsOpenFromTheBrowser()
    {
        common::ScopedScriptedDialogs dialogs;
        {
            store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            db.execute(QStringLiteral("insert into Categoria (Categoria, Grup, Selec) values ('Aleví', 0, -1), ('Base', -1, 0)"));
            db.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values ('Nord', 'FN', -1)"));
        }
        registry::ui::Form7 f;
        f.show();
        QStringList obertes;
        auto obrir = [&](const std::function<void()> &ordre) {
            QTimer::singleShot(0, &f, [&] {
                QWidget *w = QApplication::activeModalWidget();
                obertes << (w && w != &f ? w->objectName() : QString());
                if (auto *d = qobject_cast<QDialog *>(w); d && d != &f)
                    d->done(QDialog::Accepted);
            });
            ordre();
        };
        obrir([&] { f.MnuEinesCanvi->trigger(); });
        obrir([&] { f.MnuEinesSubs->trigger(); });
        f.boto(5)->trigger();
        auto fila = [&](const QString &nom) {
            for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
                if (f.cella(r, 1).toString() == nom)
                    return r;
            return -1;
        };
        f.anarA(fila(QStringLiteral("Aleví")), 1);
        obrir([&] { f.MnuEinesAparells->trigger(); });
        f.anarA(fila(QStringLiteral("Base")), 1);
        obrir([&] { f.MnuEinesCrear->trigger(); });
        f.boto(6)->trigger();
        int nord = -1;
        for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
            if (f.cella(r, 2).toString() == QLatin1String("Nord"))
                nord = r;
        f.anarA(nord, 2);
        obrir([&] { f.botoCella(nord, 3); });
        QCOMPARE(obertes, (QStringList{QStringLiteral("CateAuto"), QStringLiteral("CateSubs"), QStringLiteral("CatConju"),
                                       QStringLiteral("Form29"), QStringLiteral("Territorial")}));
        f.close();
    }

    // Inscribing from the registry window through the program's wiring: three gymnasts selected
    // in the list, the inscription window opened by the registry's command, the summary, and the
    // order of passage renumbered when the registry closes (everybody's rope before anybody's ball).
    // A surname split the recipe cannot settle is asked once.
    void inscriptionFromTheRegistry()
    {
        common::ScopedScriptedDialogs dialogs;
        const QString path = env->path(QStringLiteral("inscripcio.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(testsupport::templatePath(), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from gim"));
            db.execute(QStringLiteral("delete from Rot"));
        }
        {
            store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            g.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Nom, Cognom1, Categoria, Club, fed, Rit) VALUES "
                                     "(910001, 'Aina Puig Serra', 'aina', 'puig serra', 'Aleví', 'Club Nord', 'FN', -1), "
                                     "(910002, 'Berta de la Vall Roca', 'berta', 'de la vall roca', 'Aleví', 'Club Nord', 'FN', -1), "
                                     "(910003, 'Carla Mas', 'carla', 'mas', 'Aleví', 'Club Nord', 'FN', -1)"));
            g.execute(QStringLiteral("INSERT INTO FormatCognoms (Format) VALUES (' 7 - x'), ('12 - ,'), ('11 - x'), (' 2 - x')"));
        }
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("CateApa"), QStringLiteral("False"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("APA1"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("APA3"), QStringLiteral("1"));
        common::state::NomBaseDades = path;
        common::state::TitolCompeticio = QStringLiteral("Trofeu");
        common::state::TipusParticipants = 0;

        registry::ui::Form7 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(common::state::TipusLlistatGeneral, 0);
        // Only this test's gymnasts: others of the registry stay unselected.
        int seleccionades = 0;
        for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
            if (f.cella(r, 0).toLongLong() >= 910001) {
                f.SgLlistat->selectionModel()->select(f.SgLlistat->model()->index(r, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
                ++seleccionades;
            }
        QCOMPARE(seleccionades, 3);
        QStringList preguntes;
        QString titol, compe;
        QTimer::singleShot(0, &f, [&] {
            auto *w = qobject_cast<participants::ui::IncriureGim *>(QApplication::activeModalWidget());
            QVERIFY(w);
            titol = w->windowTitle();
            compe = w->LbCompe->text();
            QVERIFY(!w->ChCate->isChecked());
            QVERIFY(w->boto(1)->isChecked() && w->boto(5)->isChecked() && !w->boto(3)->isChecked());
            // The surname chooser comes up for Berta's four-word surname field.
            std::function<void()> triar = [&] {
                if (auto *c = qobject_cast<participants::ui::BuscarCog *>(QApplication::activeModalWidget())) {
                    preguntes << c->LbEti->text();
                    c->CbBuscar->setCurrentIndex(c->CbBuscar->findText(QStringLiteral("de la vall")));
                    c->reject();  // no way out but the choice
                    QTest::mouseClick(c->BtAceptar, Qt::LeftButton);
                } else {
                    QTimer::singleShot(10, triar);
                }
            };
            QTimer::singleShot(0, triar);
            QTest::mouseClick(w->BtInscriure, Qt::LeftButton);
        });
        f.MnuEinesGim->trigger();
        QCOMPARE(titol, QStringLiteral("Registration gymnasts competition"));
        QCOMPARE(compe, QStringLiteral("Trofeu"));
        QCOMPARE(preguntes, QStringList{QStringLiteral("Several options were found that could make up the first surname. "
                                                       "Please select the correct one.")});
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control Register Competition"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Registered 3 gymnasts.\t\n"));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Information);
        QVERIFY(f.filesSeleccionades().isEmpty());
        QVERIFY(f.HeInscritGimnastesALaCompe);
        f.close();

        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select Dorsal, Cognoms, Categoria, Club from gim order by Dorsal")),
                 (QList<QVariantList>{{10, "PUIG, Aina", "Aleví", "Club Nord"},
                                      {11, "DE LA VALL, Berta", "Aleví", "Club Nord"},
                                      {12, "MAS, Carla", "Aleví", "Club Nord"}}));
        QCOMPARE(db.rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot order by OrdrePas")),
                 (QList<QVariantList>{{10, 1, 1}, {11, 1, 2}, {12, 1, 3}, {10, 3, 4}, {11, 3, 5}, {12, 3, 6}}));
        store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        QCOMPARE(g.scalar(QStringLiteral("select BuscarCognom from Gimnasta where licencia = 910002")).toString(),
                 QStringLiteral("de la vall"));
        g.execute(QStringLiteral("Delete * from Gimnasta where licencia >= 910001"));
        g.execute(QStringLiteral("Delete * from FormatCognoms"));
        common::state::NomBaseDades.clear();
        common::state::TitolCompeticio.clear();
    }

    // Another competition file chosen with the inscription window's browse button and kept apart
    // from the open one: the gymnast goes into it, and only it is renumbered when the registry
    // window closes.
    void inscriptionIntoAnotherFile()
    {
        common::ScopedScriptedDialogs dialogs;
        const QString oberta = env->path(QStringLiteral("oberta.mdb"));
        const QString altra = env->path(QStringLiteral("altra.mdb"));
        for (const QString &p : {oberta, altra}) {
            QFile::remove(p);
            QVERIFY(QFile::copy(testsupport::templatePath(), p));
            QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
            store::Database db = store::Database::open(p);
            db.execute(QStringLiteral("delete from gim"));
            db.execute(QStringLiteral("delete from Rot"));
        }
        {
            store::Database db = store::Database::open(altra);
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (30, 'Zoe')"));
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Subdivisio, Rotacio, OrdrePas) values (30, 1, 'Zoe', 1, 1, 50)"));
        }
        {
            store::Database db = store::Database::open(oberta);
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Subdivisio, Rotacio, OrdrePas) values (40, 1, 'Open', 1, 1, 77)"));
        }
        {
            store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            g.execute(QStringLiteral("INSERT INTO Gimnasta (licencia, Gimnasta, Categoria, Club, Rit) VALUES "
                                     "(920001, 'Eva Roig', 'Aleví', 'Club Est', -1)"));
        }
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("AltaOrdrePas"), QStringLiteral("True"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("CateApa"), QStringLiteral("False"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("APA1"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("APA3"), QStringLiteral("1"));
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Conjunt"), QStringLiteral("0"));
        shell::MDIForm1 w;
        w.carregar();
        common::state::NomBaseDades = oberta;
        common::state::TitolCompeticio = QStringLiteral("Obert");

        registry::ui::Form7 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (int r = 0; r < f.DtLlistat().rowCount(); ++r)
            if (f.cella(r, 0).toLongLong() == 920001)
                f.anarA(r, 1);
        QCOMPARE(f.cella(f.filaActual(), 0).toLongLong(), 920001);
        dialogs->answerFile(altra);
        dialogs->answerButton(QMessageBox::No);
        QString compe, cami;
        QTimer::singleShot(0, &f, [&] {
            auto *ig = qobject_cast<participants::ui::IncriureGim *>(QApplication::activeModalWidget());
            QVERIFY(ig);
            QTest::mouseClick(ig->BtExaminar, Qt::LeftButton);
            compe = ig->LbCompe->text();
            cami = ig->LbPath->text();
            QTest::mouseClick(ig->BtInscriure, Qt::LeftButton);
        });
        f.MnuEinesGim->trigger();
        QCOMPARE(compe, QStringLiteral("ALTRA.MDB"));
        QCOMPARE(cami, altra);
        QCOMPARE(common::state::NomBaseDades, oberta);
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Registered 1 gymnast.\t\n"));
        f.close();

        store::Database a = store::Database::open(altra);
        QCOMPARE(a.rows(QStringLiteral("select Dorsal, Cognoms, Club from gim where Dorsal = 31")),
                 (QList<QVariantList>{{31, "Eva Roig", "Club Est"}}));
        QCOMPARE(a.rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot order by OrdrePas")),
                 (QList<QVariantList>{{31, 1, 1}, {31, 3, 2}, {30, 1, 3}}));
        store::Database o = store::Database::open(oberta);
        QCOMPARE(o.scalar(QStringLiteral("select OrdrePas from Rot")).toInt(), 77);
        store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        g.execute(QStringLiteral("Delete * from Gimnasta where licencia = 920001"));
        common::state::NomBaseDades.clear();
        common::state::TitolCompeticio.clear();
    }

    // The competition window of six gymnasts, its desk ready (a judges' panel) unless asked
    // otherwise, as the program opens it: the window active, the desk on the first exercise.
    QPointer<competition_window::Form2> finestraDisposicio(const QString &nom, bool jutges)
    {
        const QString path = competicioOberta(nom, 6);
        if (jutges) {
            store::Database db = store::Database::open(path);
            testsupport::addJudgesPanel(db);
        }
        common::state::CodisOrdreGim = QStringLiteral("1");
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        if (f && !QTest::qWaitForWindowActive(f.data()))
            return nullptr;
        return f;
    }

    // The window gives the focus to another window and takes it back, as around a box, a form or
    // another window of the program.
    static bool focusTornat(competition_window::Form2 *f)
    {
        QWidget altra;
        altra.resize(200, 100);
        altra.show();
        if (!QTest::qWaitForWindowActive(&altra))
            return false;
        altra.hide();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // With the desk ready the first activation shows the marks strip. The user then hides it
    // (F5: the list maximised), or hides it and shows it again, and the participant form's OK, a
    // delete (Ctrl+E) or a withdrawal (F8) follows, each ending with the window taking the focus
    // back from the form or the question: the layout stays as the user left it (the strip, the
    // switch, the list's place and size), so a click where the user saw a gymnast selects her. The
    // gymnast taken away may be the one on the desk: nothing is said but the question (no "does
    // not exist" for her freed bib), and she is in the withdrawals.
    void theStripStaysAsTheUserLeftIt_data()
    {
        QTest::addColumn<QString>("accio");
        QTest::addColumn<int>("f5");         // times the user pressed F5 (odd: the strip hidden)
        QTest::addColumn<bool>("delDesk");  // the gymnast deleted or withdrawn is on the desk
        QTest::newRow("form's OK, strip hidden") << "form" << 1 << false;
        QTest::newRow("delete, strip hidden") << "delete" << 1 << false;
        QTest::newRow("delete of the desk's gymnast, strip hidden") << "delete" << 1 << true;
        QTest::newRow("withdrawal, strip hidden") << "withdrawal" << 1 << false;
        QTest::newRow("withdrawal of the desk's gymnast, strip hidden") << "withdrawal" << 1 << true;
        QTest::newRow("withdrawal of the desk's gymnast, strip never hidden") << "withdrawal" << 0 << true;
        QTest::newRow("form's OK, strip hidden and shown again") << "form" << 2 << false;
        QTest::newRow("withdrawal of the desk's gymnast, strip hidden and shown again") << "withdrawal" << 2 << true;
    }
    void theStripStaysAsTheUserLeftIt()
    {
        QFETCH(QString, accio);
        QFETCH(int, f5);
        QFETCH(bool, delDesk);
        common::ScopedScriptedDialogs dialogs;
        QPointer<competition_window::Form2> f = finestraDisposicio(QStringLiteral("disposicio.mdb"), true);
        QVERIFY(f);
        auto tancar = tancarEnAcabar(f);
        competition_window::Form2Controls c(f);
        QAction *b11 = c.TbManten()->findChild<QAction *>(QStringLiteral("TbManten11"));
        QVERIFY(b11);
        // The first activation laid the desk out: the strip shown, the switch pressed.
        QVERIFY(!c.FrNotes()->isHidden());
        QVERIFY(b11->isChecked() && b11->isEnabled() && c.MnuOpcionsLlistat()->isEnabled());
        // The third row's gymnast goes; the user then clicks on the second row's.
        const int dorsal = c.DtGim()->dorsal(2);
        const int mirada = c.DtGim()->dorsal(1);
        const qint64 clau = c.DtGim()->clauGim(2);
        if (delDesk) {
            f->desk().setNumberText(QString::number(dorsal));
            f->desk().BtNum_Click();
            QCOMPARE(common::state::NumActual, dorsal);
        }
        for (int i = 0; i < f5; ++i)
            QTest::keyClick(f.data(), Qt::Key_F5);
        const bool amagada = f5 % 2 == 1;
        QCOMPARE(c.FrNotes()->isHidden(), amagada);
        // Another window of the program in front, then this one again: nothing moves.
        QVERIFY(focusTornat(f));
        QCOMPARE(c.FrNotes()->isHidden(), amagada);
        QCOMPARE(b11->isChecked(), !amagada);
        const QRect llista = c.SgGim()->geometry();
        // Where the user sees the gymnast she means, in the window.
        const QPoint on = c.SgGim()->viewport()->mapTo(
            f.data(), c.SgGim()->visualRect(c.DtGim()->index(c.DtGim()->filaDorsal(mirada), 1)).center());
        c.SgGim()->setCurrentIndex(c.DtGim()->index(c.DtGim()->filaDorsal(dorsal), 0));
        c.SgGim()->setFocus();
        dialogs->clear();
        if (accio == QLatin1String("form")) {
            bool obert = false;
            QTimer::singleShot(0, [&obert] {
                auto *d = qobject_cast<participants::ui::Dades *>(QApplication::activeModalWidget());
                obert = d != nullptr;
                if (d)
                    QTest::mouseClick(d->BtSortir, Qt::LeftButton);  // OK
            });
            QTest::keyClick(c.SgGim(), Qt::Key_M, Qt::ControlModifier);
            QVERIFY(obert);
        } else {
            dialogs->answerButton(QMessageBox::Yes);
            if (accio == QLatin1String("delete"))
                QTest::keyClick(c.SgGim(), Qt::Key_E, Qt::ControlModifier);
            else
                QTest::keyClick(c.SgGim(), Qt::Key_F8);
        }
        QVERIFY(focusTornat(f));
        QCOMPARE(c.FrNotes()->isHidden(), amagada);
        QCOMPARE(b11->isChecked(), !amagada);
        QVERIFY(b11->isEnabled());
        QCOMPARE(c.SgGim()->geometry(), llista);
        // The question (none for the form), and nothing more.
        QStringList dit;
        for (const auto &m : dialogs->messages())
            dit << m.text;
        QVERIFY2(dit.size() == (accio == QLatin1String("form") ? 0 : 1), qPrintable(dit.join(QStringLiteral(" | "))));
        store::Database db = store::Database::open(common::state::NomBaseDades);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where IdGim = ?"), {clau}).toInt(),
                 accio == QLatin1String("form") ? 1 : 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes where IdGim = ?"), {clau}).toInt(),
                 accio == QLatin1String("withdrawal") ? 1 : 0);
        // The click lands on the gymnast the user saw there.
        QWidget *vp = c.SgGim()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, vp->mapFrom(f.data(), on));
        QCOMPARE(c.DtGim()->dorsal(c.SgGim()->currentIndex().row()), mirada);
        QVERIFY2(dialogs->messages().size() == dit.size(), qPrintable(dialogs->lastMessage().text));
    }

    // A desk that cannot be used (no judges) leaves the list maximised and the switch off; once it
    // can (the judges entered), the next activation shows the strip by itself.
    void theStripComesWhenTheDeskBecomesReady()
    {
        common::ScopedScriptedDialogs dialogs;
        QPointer<competition_window::Form2> f = finestraDisposicio(QStringLiteral("disposicio0.mdb"), false);
        QVERIFY(f);
        auto tancar = tancarEnAcabar(f);
        competition_window::Form2Controls c(f);
        QAction *b11 = c.TbManten()->findChild<QAction *>(QStringLiteral("TbManten11"));
        QVERIFY(c.FrNotes()->isHidden());
        QVERIFY(!b11->isEnabled() && !c.MnuOpcionsLlistat()->isEnabled());
        QVERIFY(focusTornat(f));
        QVERIFY(c.FrNotes()->isHidden());
        {
            store::Database db = store::Database::open(common::state::NomBaseDades);
            testsupport::addJudgesPanel(db);
        }
        competition_window::hooks().ComptarJutges();
        QVERIFY(focusTornat(f));
        QVERIFY(!c.FrNotes()->isHidden());
        QVERIFY(b11->isChecked() && b11->isEnabled() && c.MnuOpcionsLlistat()->isEnabled());
        // From then on the switch is the user's.
        QTest::keyClick(f.data(), Qt::Key_F5);
        QVERIFY(c.FrNotes()->isHidden());
        QVERIFY(focusTornat(f));
        QVERIFY(c.FrNotes()->isHidden());
        QVERIFY(!b11->isChecked());
    }

    void withoutMainWindow()
    {
        competition_window::Hooks &h = competition_window::hooks();
        QCOMPARE(h.indexCategoriaPrincipal(), -1);
        QCOMPARE(h.captioFitxerPrincipal(), QString());
        h.setRefrescarLlistats(1);  // nothing to refresh, nothing fails
    }
};

TORVEL_TEST_CLASS(TstWiring)
#include "tst_wiring.moc"
