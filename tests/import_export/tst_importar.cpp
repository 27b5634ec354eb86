// The import window as the organiser uses it: choosing the source (reserved names, the open
// competition, a missing file, another competition's participants), the table and the mapping
// proposed, and an import run that ends with the renumbering and the summary.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/progres.h"
#include "common/ui/dialogs.h"
#include "import_export/ui/importar.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace import_export;
using import_export::ui::Importar;
namespace st = common::state;

class TstImportar : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    int fitxers = 0;

    QString competicio(int individus)
    {
        const QString path = env->path(QStringLiteral("C%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = individus;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

    QString font()
    {
        const QString path = env->path(QStringLiteral("font%1.mdb").arg(++fitxers));
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("create table [Altres] ([x] TEXT)"));
        db.execute(QStringLiteral("create table [Entrades] ([Code] INTEGER, [Nom] TEXT, [Cognoms] TEXT, [Club] TEXT, [Born] DATETIME)"));
        db.execute(QStringLiteral("insert into [Entrades] values (null, 'Anna', 'Puig', 'Club X', '2012-01-02')"));
        db.execute(QStringLiteral("insert into [Entrades] values (null, 'Berta', 'Soler', 'Club X', null)"));
        return path;
    }

    // The source of font() chosen in the window, its table of entries and their surnames.
    void fontTriada(Importar &w)
    {
        dialogs.answerFile(font());
        w.BtExaminar->click();
        w.CbTaula->setCurrentIndex(1);
        w.CbTaula_Click();
        w.CbCamp[SlotCognoms]->setCurrentIndex(2);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
    }

    void init()
    {
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        st::Idioma = 1;
        st::TextCap = QStringLiteral("(Cap)");
        st::NomBaseDades = competicio(0);
        st::TitolCompeticio = QStringLiteral("Open");
    }

    void cleanup() { common::Dialogs::setBackend(nullptr); }

    void triarFont()
    {
        Importar w({});
        QVERIFY(!w.BtImportar->isEnabled());
        // A reserved name, then the open competition itself: nothing changes.
        dialogs.answerFile(env->path(QStringLiteral("general.MDB")));
        w.BtExaminar->click();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().text.startsWith(QStringLiteral("GENERAL.MDB : ")));
        dialogs.clear();
        dialogs.answerFile(st::NomBaseDades);
        w.BtExaminar->click();
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(w.Label1->text().isEmpty());
        // A missing file: the table list stays empty.
        dialogs.answerFile(env->path(QStringLiteral("cap.mdb")));
        w.BtExaminar->click();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(w.CbTaula->count(), 0);

        // Another competition: its participants only, fixed columns, no recipe.
        const QString altra = competicio(2);
        dialogs.answerFile(altra);
        w.BtExaminar->click();
        QCOMPARE(w.CbTaula->count(), 1);
        QCOMPARE(w.CbTaula->currentText(), QStringLiteral("gim"));
        QVERIFY(!w.CbTaula->isEnabled() && !w.BtOpcions->isEnabled());
        QCOMPARE(w.CbCamp[SlotNom]->currentText(), QStringLiteral("cognoms"));
        QVERIFY(!w.CbCamp[SlotNom]->isEnabled());
        QVERIFY(w.BtImportar->isEnabled());

        // A file with two tables: the first is proposed; its mapping by column type.
        dialogs.answerFile(font());
        w.BtExaminar->click();
        QCOMPARE(w.CbTaula->count(), 2);
        QVERIFY(w.CbTaula->isEnabled());
        w.CbTaula->setCurrentIndex(1);
        w.CbTaula_Click();
        QCOMPARE(w.CbCamp[SlotCodi]->currentText(), QStringLiteral("Code"));
        QCOMPARE(w.CbCamp[SlotNom]->count(), 3);
        QCOMPARE(w.CbCamp[SlotDataNeix]->currentText(), QStringLiteral("Born"));
        QVERIFY(!w.CbCamp[SlotConjunt]->isEnabled());
        QVERIFY(w.BtOpcions->isEnabled());
    }

    // The focus each time the window comes to the front: on the browse button while there is no table,
    // on the import button while it can import, on the table list once the run is over. The window is
    // shown for real and the recipe editor opened over it and closed.
    void focusEnActivar()
    {
        auto tancarOpcions = [] {
            QTimer::singleShot(0, qApp, [] {
                if (QWidget *m = QApplication::activeModalWidget(); m && m->objectName() != QLatin1String("Importar"))
                    m->close();
            });
        };
        Importar w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.focusWidget(), w.BtExaminar);

        dialogs.answerFile(font());
        w.BtExaminar->click();
        w.CbTaula->setCurrentIndex(1);
        w.CbTaula_Click();
        w.BtSortir->setFocus();
        tancarOpcions();
        w.BtOpcions->click();
        QCOMPARE(w.focusWidget(), w.BtImportar);

        dialogs.answerButton(QMessageBox::No);
        w.BtImportar->click();
        QCOMPARE(w.focusWidget(), w.BtSortir);
        tancarOpcions();
        w.BtOpcions->click();
        QCOMPARE(w.focusWidget(), w.CbTaula);
        w.reject();
    }

    // The chooser: a click on a candidate without a first category moves a selected option 5 to the
    // second category; Esc does not close it; its button hands the choice back.
    void triadorDeCandidats()
    {
        import_export::ui::ImportarBus w;
        EstatTriador e;
        e.opcio = 5;
        // Entries as the import writes them: eight fields joined by " / ", empty ones included.
        const QString s = QStringLiteral(" / ");
        const QStringList candidats = {QStringList{"1", "A", "B", "C", "F", "INF", "", "2012-01-01"}.join(s),
                                       QStringList{"2", "A", "B", "C", "F", "", "CAD", "2012-01-01"}.join(s),
                                       QStringList{"3", "A", "B", "C", "F", "", "", "2012-01-01"}.join(s)};
        QStringList vistes;
        bool inicial = false, obert = false;
        QTimer::singleShot(0, &w, [&] {
            inicial = w.OpBus[5]->isChecked() && w.OpBus[5]->isEnabled() && !w.OpBus[6]->isEnabled();
            QTest::keyClick(&w, Qt::Key_Escape);
            obert = w.isVisible();
            w.LsGim->setCurrentRow(1);
            vistes << QString::number(w.OpBus[5]->isEnabled()) + QString::number(w.OpBus[6]->isChecked());
            w.LsGim->setCurrentRow(2);
            vistes << QString::number(w.OpBus[2]->isChecked());
            w.ChBus->setChecked(true);
            w.BtAceptar->click();
        });
        w.triar(e, candidats, QStringLiteral(" / A"));
        QVERIFY(inicial && obert);
        QCOMPARE(vistes, (QStringList{"01", "1"}));
        QCOMPARE(e.opcio, 2);
        QCOMPARE(e.candidat, 2);
        QVERIFY(e.repetir);
        QCOMPARE(w.LbBus->text(), QStringLiteral(" / A"));
    }

    // A run: the rows join the competition, the chosen order is handed to the competition window for
    // the renumbering, the summary reports the count, and the choices are remembered.
    void importarFiles()
    {
        int ordreDemanat = -2;
        Importar w([&ordreDemanat](int o) { ordreDemanat = o; });
        dialogs.answerFile(font());
        w.BtExaminar->click();
        w.CbTaula->setCurrentIndex(1);
        w.CbTaula_Click();
        w.CbCamp[SlotNom]->setCurrentIndex(0);
        w.CbCamp[SlotCognoms]->setCurrentIndex(2);
        w.CbCamp[SlotEquip]->setCurrentIndex(3);
        w.OpOrdre[2]->setChecked(true);
        dialogs.answerButton(QMessageBox::No);  // not in the registry: inscribe as they are
        w.BtImportar->click();
        QCOMPARE(ordreDemanat, 2);
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Information);
        QVERIFY(dialogs.lastMessage().text.contains(QStringLiteral(" 2 ")));
        QVERIFY(!w.BtImportar->isEnabled());
        store::Database db = store::Database::open(st::NomBaseDades);
        QCOMPARE(db.rows(QStringLiteral("select Cognoms, Club from gim order by Dorsal")),
                 (QList<QVariantList>{{"Puig, Anna", "Club X"}, {"Soler, Berta", "Club X"}}));
        QCOMPARE(common::Settings::read("Preferencies", "FitxerInscriureTaula"), QStringLiteral("Entrades"));
        QCOMPARE(common::Settings::read("Preferencies", "FitxerInscriureTaulaCamp2"), QStringLiteral("Cognoms"));
        w.reject();
        QCOMPARE(common::Settings::read("Preferencies", "OdreInscriure"), QStringLiteral("2"));
    }

    // A long run shows its progress, rows done of rows, and the window keeps handling events; Cancel
    // stops it after the current row: the rows before are in the competition, the rest not, and the
    // summary says how many of how many.
    void cancellarAMigCami()
    {
        common::ProgresCancellable::demoraMs = 0;
        common::ProgresCancellable::intervalMs = 0;
        auto restaurar = qScopeGuard([] {
            common::ProgresCancellable::demoraMs = 1000;
            common::ProgresCancellable::intervalMs = 50;
        });
        const int total = 3000;
        const QString path = env->path(QStringLiteral("llarga%1.mdb").arg(++fitxers));
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table [Entrades] ([Nom] TEXT, [Cognoms] TEXT)"));
            store::Transaction tx(db);
            for (int i = 0; i < total; ++i)
                db.execute(QStringLiteral("insert into [Entrades] values (?, 'Llarg')"), {QStringLiteral("Nom%1").arg(i)});
            tx.commit();
        }
        bool renumerat = false;
        Importar w([&renumerat](int) { renumerat = true; });
        w.show();
        dialogs.answerFile(path);
        w.BtExaminar->click();
        QCOMPARE(w.CbTaula->currentText(), QStringLiteral("Entrades"));
        w.CbCamp[SlotCognoms]->setCurrentIndex(w.CbCamp[SlotCognoms]->findText(QStringLiteral("Cognoms")));
        dialogs.answerButton(QMessageBox::No);  // not in the registry: inscribe as they are
        int vist = -1;
        QString format;
        QTimer mirar;
        connect(&mirar, &QTimer::timeout, &w, [&] {
            auto *d = w.findChild<QProgressDialog *>(QStringLiteral("ProgresCancellable"));
            if (vist < 0 && d && d->isVisible() && d->value() > 0) {
                vist = d->value();
                format = d->findChild<QProgressBar *>()->text();
                QTest::mouseClick(d->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        mirar.start(0);
        w.BtImportar->click();
        mirar.stop();
        QVERIFY2(vist > 0 && vist < total, qPrintable(QString::number(vist)));
        QCOMPARE(format, QStringLiteral("%1 / %2").arg(vist).arg(total));
        store::Database db = store::Database::openReadOnly(st::NomBaseDades);
        const QList<QVariantList> files = db.rows(QStringLiteral("select Cognoms from gim order by Dorsal"));
        QCOMPARE(files.size(), vist);
        QCOMPARE(files.last().value(0).toString(), QStringLiteral("Llarg, Nom%1").arg(vist - 1));
        QVERIFY(renumerat);
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Information);
        QVERIFY(dialogs.lastMessage().text.contains(QStringLiteral("S'han inscrit %1 ").arg(vist)));
        QVERIFY(dialogs.lastMessage().text.contains(common::Missatge(1112) + QStringLiteral(" %1 / %2.").arg(vist).arg(total)));
    }

    // The competition or the registry held by another computer past the wait as Import opens them:
    // the cause is said, nobody is inscribed or renumbered, and Import stays for another try.
    void fitxerBloquejatEsDiu_data()
    {
        QTest::addColumn<bool>("registre");
        QTest::newRow("the competition") << false;
        QTest::newRow("the registry") << true;
    }
    void fitxerBloquejatEsDiu()
    {
        QFETCH(bool, registre);
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        bool renumerat = false;
        Importar w([&renumerat](int) { renumerat = true; });
        fontTriada(w);
        dialogs.clear();
        {
            store::Database altre = store::Database::open(
                registre ? common::Paths::programFile(QStringLiteral("General.mdb")) : st::NomBaseDades);
            altre.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            dialogs.answerButton(QMessageBox::No);
            w.BtImportar->click();
            altre.execute(QStringLiteral("ROLLBACK"));
        }
        const auto m = dialogs.lastMessage();
        QCOMPARE(m.icon, QMessageBox::Critical);
        QVERIFY2(m.text.startsWith(QStringLiteral("3218: ")), qPrintable(m.text));
        QVERIFY(!renumerat);
        QVERIFY(w.BtImportar->isEnabled());
        store::Database db = store::Database::openReadOnly(st::NomBaseDades);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 0);
    }

    // A competition file that cannot be written: the run stops at the first row and the summary is
    // an error with the rows inscribed (none), not a count of refused duplicates.
    void fitxerNomesLectura()
    {
        // Root writes through file modes: the immutable attribute holds for everyone.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), st::NomBaseDades}) != 0)
            QSKIP("this file system keeps no immutable attribute");
        const QString cami = st::NomBaseDades;
        auto desfer = qScopeGuard([cami] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), cami}); });
        bool renumerat = false;
        Importar w([&renumerat](int) { renumerat = true; });
        fontTriada(w);
        dialogs.answerButton(QMessageBox::No);
        w.BtImportar->click();
        const auto m = dialogs.lastMessage();
        QCOMPARE(m.icon, QMessageBox::Critical);
        QVERIFY2(m.text.startsWith(common::Missatge(1114) + QStringLiteral(" 3027 ")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("S'han inscrit 0 ")));
        QVERIFY(!m.text.contains(common::Missatge(555)));
        QVERIFY(!renumerat);
    }
};

TORVEL_TEST_CLASS(TstImportar)
#include "tst_importar.moc"
