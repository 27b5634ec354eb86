// The participant list of the competition window, driven through its grid, menus and toolbar:
// typed marks, names and bibs with their refusals and their carry-over into the order of passage,
// the new row (a name or a registry licence), deleting and withdrawing with their questions, sort
// keys, renumbering, the keys each workstation state lets through, hidden apparatus, and the list
// columns dialog.
#include <QMouseEvent>
#include <QtTest>
#include <sqlite3.h>
#include <tuple>
#include <optional>
#include <QScopeGuard>
#include <QClipboard>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>

#include "common/settings.h"
#include "common/state.h"
#include "common/paths.h"
#include "common/ui/dialogs.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/llista.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/form8.h"
#include "form2controls.h"
#include "ranking/criteri.h"
#include "ranking/ui/form9.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace competition_window;
namespace st = common::state;

class TstLlista : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    int fitxers = 0;

    // A fresh competition: five gymnasts "GIMNASTA 0, Nom" ... with bibs 10-14, each with rows of
    // the order of passage on two apparatus, no marks.
    QString competicio(int individuals = 5)
    {
        const QString path = env->path(QStringLiteral("Llista%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = individuals;
        spec.categories = 2;
        spec.clubs = 2;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        return path;
    }

    std::unique_ptr<Form2> obrir(const QString &path)
    {
        st::NomBaseDades = path;
        hooks().SeguentGimnasta = [] { st::SeguentTrobat = 0; };
        auto f = std::make_unique<Form2>(nullptr);
        f->setDesk(std::make_unique<Desk>());
        if (!f->Form_Load())
            return nullptr;
        f->Form_Activate();
        return f;
    }

    static void processar()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static int fila(Form2 &f, qint64 bib) { return ctl(&f).DtGim()->filaDorsal(bib); }

    // Opens the cell's editor, types the text and presses Enter, as the user does.
    static void escriure(Form2 &f, int row, int col, const QString &text)
    {
        QTableView *v = ctl(&f).SgGim();
        const QModelIndex idx = ctl(&f).DtGim()->index(row, col);
        v->setCurrentIndex(idx);
        auto obert = [v, col] {
            QWidget *w = v->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(col));
            if (!w)
                w = v->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(col));
            return w;
        };
        if (!obert())
            v->edit(idx);
        if (auto *cb = v->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(col))) {
            cb->lineEdit()->selectAll();
            QTest::keyClick(cb->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(cb->lineEdit(), text);
            QTest::keyClick(cb, Qt::Key_Return);
        } else {
            auto *le = v->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(col));
            QVERIFY2(le, "no editor opened");
            le->selectAll();
            QTest::keyClick(le, Qt::Key_Delete);
            QTest::keyClicks(le, text);
            QTest::keyClick(le, Qt::Key_Return);
        }
        processar();
    }

    static QVariant gim(const QString &path, const QString &field, qint64 bib)
    {
        store::Database db = store::Database::open(path);
        return db.scalar(QStringLiteral("select [%1] from gim where Dorsal = ?").arg(field), {bib});
    }

    static QStringList rotNoms(const QString &path, qint64 bib)
    {
        store::Database db = store::Database::open(path);
        QStringList noms;
        for (const QVariantList &r : db.rows(QStringLiteral("select Nom from Rot where Num = ?"), {bib}))
            noms << r.value(0).toString();
        return noms;
    }

    QString treureMissatge()
    {
        const QString t = dialogs.messages().isEmpty() ? QString() : dialogs.messages().first().text;
        dialogs.clear();
        return t;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        // A gymnast of the registry with a licence.
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from gimnasta where licencia in (777, 778)"));
        general.execute(QStringLiteral("insert into gimnasta (licencia, Gimnasta, Categoria, Club, fed, Dataneix, Rit) "
                                       "values (777, 'REGISTRE, Anna', 'Categoria 2', 'Club 1', 'FCG', '2010-03-04', true)"));
    }

    void init()
    {
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        hooks() = Hooks{};
        st::Idioma = 1;
        st::TextCap = QStringLiteral("(Cap)");
        st::CodisOrdreGim = QStringLiteral("1");
        st::SeguentTrobat = 0;
        st::JutgesComptats = 0;
        st::treureCriteri();
        st::SeguentDorsal = 0;
        st::OpcioSelNotesIndividual = 0;
        st::ResultatsCanviats = 0;
    }

    void cleanup()
    {
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastMessage().text));
        common::Dialogs::setBackend(nullptr);
    }

    // ---- Marks ---------------------------------------------------------------------------------

    void markTypedIntoTheGrid_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // "" Null; "old" the mark stays 08.000
        QTest::addColumn<bool>("refused");
        QTest::newRow("9.5") << "9.5" << "09.500" << false;
        QTest::newRow("12") << "12" << "12.000" << false;
        QTest::newRow("12.3456") << "12.3456" << "12.345" << false;
        QTest::newRow("comma") << "7,25" << "07.250" << false;
        QTest::newRow("0") << "0" << "0" << false;
        QTest::newRow("0.000") << "0.000" << "0" << false;
        QTest::newRow("cleared") << "" << "" << false;
        QTest::newRow("100") << "100" << "old" << true;
        QTest::newRow("99.9999") << "99.9999" << "old" << true;
    }

    void markTypedIntoTheGrid()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Corda = '08.000', Aro = '01.000', Total = ' 9.000' where Dorsal = 10"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        escriure(*f, fila(*f, 10), 6, typed);
        if (refused) {
            const auto m = dialogs.lastMessage();
            QCOMPARE(m.text, QStringLiteral("El format d'aquesta dada es incorrecta"));
            QCOMPARE(m.title, QStringLiteral("Control de Dades"));
            dialogs.clear();
            QCOMPARE(gim(path, QStringLiteral("Corda"), 10).toString(), QStringLiteral("08.000"));
            return;
        }
        const QVariant v = gim(path, QStringLiteral("Corda"), 10);
        QCOMPARE(v.isNull() ? QString() : v.toString(), stored);
        // The all-around follows; the list shows it.
        const double aro = 1.0, corda = stored.isEmpty() ? 0 : stored.toDouble();
        QCOMPARE(gim(path, QStringLiteral("Total"), 10).toString().trimmed().toDouble(), aro + corda);
        QCOMPARE(ctl(f).DtGim()->text(fila(*f, 10), 6), stored);
        QCOMPARE(st::ResultatsCanviats, 1);
    }

    void markNormalisationRules()
    {
        using llista::Nota;
        QCOMPARE(llista::normalitzarNota(QStringLiteral(".5")).estat, Nota::MalFormada);
        QCOMPARE(llista::normalitzarNota(QStringLiteral("9")).text, QStringLiteral("09.000"));
        QCOMPARE(llista::normalitzarNota(QStringLiteral("99.999")).text, QStringLiteral("99.999"));
        QCOMPARE(llista::normalitzarNota(QStringLiteral("99.9991")).estat, Nota::MassaAlta);
        QCOMPARE(llista::normalitzarNota(QString()).estat, Nota::Buida);
    }

    // ---- Names and bibs ------------------------------------------------------------------------

    void duplicateNameAndBibRefused()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        // Another participant's name, in other letter case.
        escriure(*f, fila(*f, 11), 0, QStringLiteral("gimnasta 0, nom"));
        auto m = dialogs.lastMessage();
        QCOMPARE(m.text, QStringLiteral("La gimnasta gimnasta 0, nom ja està a la competició."));
        QCOMPARE(m.title, QStringLiteral("Control del Nom"));
        QCOMPARE(m.icon, QMessageBox::Critical);
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 11).toString(), QStringLiteral("GIMNASTA 1, Nom"));
        // Another participant's bib.
        escriure(*f, fila(*f, 11), 1, QStringLiteral("12"));
        m = dialogs.lastMessage();
        QCOMPARE(m.text, QStringLiteral("El número 12 ja està a la competició."));
        QCOMPARE(m.title, QStringLiteral("Control del número"));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 11).toString(), QStringLiteral("GIMNASTA 1, Nom"));
        // The case of one's own name may change (no other participant holds it).
        dialogs.answerButton(QMessageBox::Ok);
        escriure(*f, fila(*f, 11), 0, QStringLiteral("Gimnasta 1, Nom"));
        QCOMPARE(treureMissatge(), QStringLiteral("S'ha modificat el nom de la gimnasta GIMNASTA 1, Nom."));
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 11).toString(), QStringLiteral("Gimnasta 1, Nom"));
    }

    void renameCarriedIntoTheOrderByBib()
    {
        const QString path = competicio();
        {
            // A stale row of the order of passage carries the name under another bib: it is not renamed.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Nom = 'GIMNASTA 2, Nom' where Num = 13"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        dialogs.answerButton(QMessageBox::Cancel);
        escriure(*f, fila(*f, 12), 0, QStringLiteral("NOVA, Maria"));
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 12).toString(), QStringLiteral("GIMNASTA 2, Nom"));
        dialogs.answerButton(QMessageBox::Ok);
        escriure(*f, fila(*f, 12), 0, QStringLiteral("NOVA, Maria"));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 12).toString(), QStringLiteral("NOVA, Maria"));
        QCOMPARE(rotNoms(path, 12), QStringList({QStringLiteral("NOVA, Maria"), QStringLiteral("NOVA, Maria")}));
        QCOMPARE(rotNoms(path, 13).first(), QStringLiteral("GIMNASTA 2, Nom"));
        // The list follows the participant to its new place in the order.
        QCOMPARE(ctl(f).DtGim()->text(ctl(f).SgGim()->currentIndex().row(), 0), QStringLiteral("NOVA, Maria"));

        // A new bib carries its rows of the order of passage with it.
        escriure(*f, fila(*f, 12), 1, QStringLiteral("40"));
        QCOMPARE(rotNoms(path, 40).size(), 2);
        QVERIFY(rotNoms(path, 12).isEmpty());
    }

    void groupRenameKeepsItsMembers()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Cognoms = 'CONJUNT A', Conjunt = true where Dorsal = 14"));
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom) values ('CONJUNT A', 'Membre 1'), ('CONJUNT A', 'Membre 2')"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        dialogs.answerButton(QMessageBox::Ok);
        escriure(*f, fila(*f, 14), 0, QStringLiteral("CONJUNT B"));
        dialogs.clear();
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Conjunts where Conjunt = 'CONJUNT B'")).toInt(), 2);
    }

    void nextFreeBib()
    {
        const QString path = competicio(0);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (10, 'A'), (11, 'B'), (13, 'C')"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        st::SeguentDorsal = 12;
        for (const QString &nom : {QStringLiteral("D"), QStringLiteral("E")}) {
            ctl(f).MnuEditarAfegir()->trigger();
            QVERIFY(ctl(f).DtGim()->filaNovaOberta());
            escriure(*f, ctl(f).DtGim()->participants(), 0, nom);
        }
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 12).toString(), QStringLiteral("D"));
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 14).toString(), QStringLiteral("E"));
        QCOMPARE(st::SeguentDorsal, 15);
        QVERIFY(!ctl(f).DtGim()->filaNovaOberta());
        // A cleared bib takes the next free one at once.
        escriure(*f, fila(*f, 10), 1, QString());
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 15).toString(), QStringLiteral("A"));
        QVERIFY(gim(path, QStringLiteral("Cognoms"), 10).isNull());
    }

    // Rows of the order of passage whose bib nobody carries (another computer's participant gone)
    // keep the bib taken: the next free bib, a typed bib and the renumbering pass over it, so no
    // participant takes over those exercises.
    void orphanRowsKeepTheirBib()
    {
        const QString path = competicio(0);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (10, 'A'), (11, 'B'), (13, 'C')"));
        db.execute(QStringLiteral("insert into Rot (Num, Nom, Aparell, Subdivisio, OrdrePas, Total) values "
                                  "(10, 'A', 2, 1, 1, null), (12, 'Z', 2, 1, 2, '9.000'), (14, 'Y', 3, 1, 3, null)"));
        QCOMPARE(llista::dorsalLliure(db, 12), 15);
        QCOMPARE(llista::dorsalLliure(db, 11), 15);
        QVERIFY(llista::dorsalRepetit(db, 12));
        QVERIFY(llista::dorsalRepetit(db, 14));
        QVERIFY(!llista::dorsalRepetit(db, 15));

        // Typed into the list.
        auto f = obrir(path);
        QVERIFY(f);
        escriure(*f, fila(*f, 11), 1, QStringLiteral("12"));
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("El número 12 ja està a la competició."));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 11).toString(), QStringLiteral("B"));
        f.reset();

        const auto parells = [&](const QString &sql) {
            QStringList out;
            for (const QVariantList &r : db.rows(sql))
                out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
            return out;
        };
        llista::renumerar(db, QStringLiteral("Cognoms desc"));
        QCOMPARE(parells(QStringLiteral("select Dorsal, Cognoms from gim order by Dorsal")), (QStringList{"10 C", "11 B", "13 A"}));
        QCOMPARE(parells(QStringLiteral("select Num, Nom from Rot order by OrdrePas")), (QStringList{"13 A", "12 Z", "14 Y"}));
    }

    void licenceTypedIntoTheNewRow()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        st::SeguentDorsal = 15;
        QTest::keySequence(f.get(), QKeySequence(Qt::CTRL | Qt::Key_A));
        ctl(f).MnuEditarAfegir()->trigger();
        escriure(*f, ctl(f).DtGim()->participants(), 0, QStringLiteral("777"));
        processar();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 15).toString(), QStringLiteral("REGISTRE, Anna"));
        QCOMPARE(gim(path, QStringLiteral("Categoria"), 15).toString(), QStringLiteral("Categoria 2"));
        QCOMPARE(gim(path, QStringLiteral("Club"), 15).toString(), QStringLiteral("Club 1"));
        QCOMPARE(gim(path, QStringLiteral("Fed"), 15).toString(), QStringLiteral("FCG"));
        QCOMPARE(gim(path, QStringLiteral("Licencia"), 15).toInt(), 777);
        QCOMPARE(gim(path, QStringLiteral("Dataneix"), 15).toDate(), QDate(2010, 3, 4));
        // Again: already in the competition; an unknown licence: not in the registry.
        ctl(f).MnuEditarAfegir()->trigger();
        escriure(*f, ctl(f).DtGim()->participants(), 0, QStringLiteral("777"));
        processar();
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("Aquest número de codi ja existeix en aquesta competició."));
        QCOMPARE(dialogs.lastMessage().title, QStringLiteral("Control Codis"));
        dialogs.clear();
        ctl(f).MnuEditarAfegir()->trigger();
        escriure(*f, ctl(f).DtGim()->participants(), 0, QStringLiteral("4242"));
        processar();
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("No hi ha cap Gimnasta amb aquest número de codi"));
        dialogs.clear();
        QCOMPARE(ctl(f).DtGim()->participants(), 6);
        QVERIFY(!ctl(f).DtGim()->filaNovaOberta());
    }

    // A text pasted into a cell with a tab or a line break in it (the cell shows a blank there) is
    // stored as the cell showed it: each run of them one blank, trimmed, in the participant's row
    // and her rows of the order of passage; on the new row too.
    void pastedTextsStoredAsTheCellShows_data()
    {
        QTest::addColumn<int>("dorsal");  // 0: the new row
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("desat");
        QTest::newRow("name with a tab") << 11 << 0 << "NOVA,\tMaria" << "NOVA, Maria";
        QTest::newRow("name with a line break and tabs") << 11 << 0 << "\tNOVA\r\n\tMaria\n" << "NOVA Maria";
        QTest::newRow("new row, name with a tab") << 0 << 0 << "NOVA\t\tMaria" << "NOVA Maria";
        QTest::newRow("category with a tab") << 11 << 2 << "NOVA\tCAT" << "NOVA CAT";
        QTest::newRow("club with a line break") << 11 << 4 << "Club\nNou" << "Club Nou";
    }
    void pastedTextsStoredAsTheCellShows()
    {
        QFETCH(int, dorsal);
        QFETCH(int, columna);
        QFETCH(QString, text);
        QFETCH(QString, desat);
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        QTableView *v = ctl(f).SgGim();
        for (int c = 0; c < GimModel::NumColumnes; ++c)
            v->setColumnHidden(c, false);
        int row = fila(*f, dorsal);
        if (dorsal == 0) {
            ctl(f).MnuEditarAfegir()->trigger();
            processar();
            row = ctl(f).DtGim()->participants();
        }
        const QModelIndex idx = ctl(f).DtGim()->index(row, columna);
        v->setCurrentIndex(idx);
        if (!v->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(columna))
            && !v->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(columna)))
            v->edit(idx);
        QLineEdit *le = v->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(columna));
        if (auto *cb = v->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(columna)))
            le = cb->lineEdit();
        QVERIFY2(le, "no editor opened");
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Delete);
        QApplication::clipboard()->setText(text);
        QTest::keySequence(le, QKeySequence::Paste);
        QCOMPARE(le->text(), text);
        for (int i = 0; i < 4; ++i)
            dialogs.answerButton(QMessageBox::Ok);  // the name or the category changed
        QTest::keyClick(le, Qt::Key_Return);
        processar();
        dialogs.clear();
        store::Database db = store::Database::open(path);
        static const char *const camps[] = {"Cognoms", "", "Categoria", "", "Club"};
        const QString camp = QString::fromLatin1(camps[columna]);
        if (dorsal == 0) {
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Cognoms = ?"), {desat}).toInt(), 1);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Cognoms like '%' || char(9) || '%'")).toInt(), 0);
            return;
        }
        QCOMPARE(gim(path, camp, dorsal).toString(), desat);
        const QString rot = columna == 0 ? QStringLiteral("Nom") : camp;
        QCOMPARE(db.rows(QStringLiteral("select distinct [%1] from Rot where Num = ?").arg(rot), {dorsal}),
                 (QList<QVariantList>{{desat}}));
        QCOMPARE(ctl(f).DtGim()->text(fila(*f, dorsal), columna), desat);
    }

    // A category change with its carry-over happens as one: Cancel at the registry question
    // leaves the competition, its order of passage and the categories' apparatus as they were.
    void categoryChangeAndTheRegistry()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Licencia = 777 where Dorsal = 10"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        const QString abans = gim(path, QStringLiteral("Categoria"), 10).toString();
        auto aparells = [&path] {
            store::Database db = store::Database::open(path);
            return db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = 'NOVA CAT'")).toInt();
        };
        dialogs.answerButton(QMessageBox::Ok);      // the category changed
        dialogs.answerButton(QMessageBox::Cancel);  // the registry question
        escriure(*f, fila(*f, 10), 2, QStringLiteral("NOVA CAT"));
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(1).text,
                 QStringLiteral("S'ha modificat la categoria de la gimnasta GIMNASTA 0, Nom. Vols que es realitzi el canvi al fitxer general ?"));
        QCOMPARE(dialogs.messages().at(1).defaultButton, QMessageBox::Cancel);
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Categoria"), 10).toString(), abans);
        QCOMPARE(aparells(), 0);
        // Yes: the competition, the order of passage, the categories' apparatus and the registry.
        dialogs.answerButton(QMessageBox::Ok);
        dialogs.answerButton(QMessageBox::Yes);
        escriure(*f, fila(*f, 10), 2, QStringLiteral("NOVA CAT"));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Categoria"), 10).toString(), QStringLiteral("NOVA CAT"));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 10 and Categoria = 'NOVA CAT'")).toInt(), 2);
        QCOMPARE(aparells(), 1);
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        QCOMPARE(general.scalar(QStringLiteral("select Categoria from gimnasta where licencia = 777")).toString(),
                 QStringLiteral("NOVA CAT"));
        general.execute(QStringLiteral("update gimnasta set Categoria = 'Categoria 2' where licencia = 777"));
        // "(Cap)" empties the category.
        dialogs.answerButton(QMessageBox::Ok);
        escriure(*f, fila(*f, 11), 2, QStringLiteral("(Cap)"));
        dialogs.clear();
        QVERIFY(gim(path, QStringLiteral("Categoria"), 11).isNull());
    }

    // ---- Deleting and withdrawals ---------------------------------------------------------------

    void deleteAsksAndTakesTheOrderRows()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        QTableView *v = ctl(f).SgGim();
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 0));
        v->selectionModel()->select(ctl(f).DtGim()->index(fila(*f, 11), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v->selectionModel()->select(ctl(f).DtGim()->index(fila(*f, 12), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.answerButton(QMessageBox::No);
        f->botoManten(3)->trigger();
        QCOMPARE(treureMissatge(), QStringLiteral("Segur que vols esborrar 2 gimnastes ?."));
        QCOMPARE(ctl(f).DtGim()->participants(), 5);
        QVERIFY(v->selectionModel()->selectedRows().isEmpty());

        v->selectionModel()->select(ctl(f).DtGim()->index(fila(*f, 11), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v->selectionModel()->select(ctl(f).DtGim()->index(fila(*f, 12), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.answerButton(QMessageBox::Yes);
        ctl(f).MnuEditarEsborrar()->trigger();
        const auto m = dialogs.lastMessage();
        QCOMPARE(m.title, QStringLiteral("Control Esborrar"));
        QCOMPARE(m.defaultButton, QMessageBox::No);
        dialogs.clear();
        QCOMPARE(ctl(f).DtGim()->participants(), 3);
        QVERIFY(rotNoms(path, 11).isEmpty() && rotNoms(path, 12).isEmpty());
        QCOMPARE(rotNoms(path, 13).size(), 2);
        QCOMPARE(st::ResultatsCanviats, 1);
        // Only gymnasts are left: the individual/group switches are disabled.
        QCOMPARE(st::TipusParticipants, 1);
        QVERIFY(!f->botoClas(9)->isEnabled() && !f->botoPanel(30)->isEnabled());

        // One row: its name in capitals.
        v->clearSelection();
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 13), 0));
        dialogs.answerButton(QMessageBox::Yes);
        ctl(f).MnuEditarEsborrar()->trigger();
        QCOMPARE(treureMissatge(), QStringLiteral("Segur que vols esborrar la gimnasta GIMNASTA 3, NOM ?."));
        QCOMPARE(ctl(f).DtGim()->participants(), 2);
    }

    void withdrawalsSkipParticipantsWithResults()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Corda = '09.000', Total = ' 9.000' where Dorsal = 11"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        QTableView *v = ctl(f).SgGim();
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 10), 0));
        for (qint64 bib : {10, 11, 12})
            v->selectionModel()->select(ctl(f).DtGim()->index(fila(*f, bib), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.answerButton(QMessageBox::Ok);   // with results
        dialogs.answerButton(QMessageBox::Yes);  // withdraw 2
        QTest::keyClick(f.get(), Qt::Key_F8);
        if (dialogs.messages().isEmpty())
            ctl(f).MnuBlocAfegir()->trigger();
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(0).text, QStringLiteral("Gimnasta amb resultats.\t\n\nNo es pot donar de baixa."));
        QCOMPARE(dialogs.messages().at(0).icon, QMessageBox::Information);
        QCOMPARE(dialogs.messages().at(1).text, QStringLiteral("Segur que vols donar de baixa 2 gimnastes ?."));
        dialogs.clear();
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes")).toInt(), 2);
        QCOMPARE(ctl(f).DtGim()->participants(), 3);
        QVERIFY(fila(*f, 11) >= 0);
        QVERIFY(rotNoms(path, 10).isEmpty());

        // Withdrawn twice (put back in between): one notebook row.
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Dataneix, Club, IdGim) select Dorsal, Cognoms, Categoria, Dataneix, Club, IdGim from Baixes where Dorsal = 10"));
        QVERIFY(!llista::donarDeBaixa(db, 10));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Baixes")).toInt(), 2);
    }

    // A failed write of the notebook stops the withdrawal: the participant stays.
    void failedNotebookWriteStopsTheWithdrawal()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create trigger no_baixes before insert on Baixes begin select raise(abort, 'locked'); end"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 12), 0));
        dialogs.answerButton(QMessageBox::Yes);
        ctl(f).MnuBlocAfegir()->trigger();
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(0).text, QStringLiteral("Segur que vols donar de baixa la gimnasta GIMNASTA 2, NOM ?."));
        QCOMPARE(dialogs.messages().at(1).icon, QMessageBox::Critical);
        dialogs.clear();
        QCOMPARE(ctl(f).DtGim()->participants(), 5);
        QCOMPARE(rotNoms(path, 12).size(), 2);
    }

    // Each action of a list row lands on the participant the row shows, whatever another computer
    // did to the file after the list was read: it swapped bibs 10 and 11 (the row still shows
    // gymnast 0 under bib 10), or deleted or withdrew gymnast 0. Every participant is told by a tag
    // of the test's own; the other computer is a second connection to the file.
    void rowActsOnTheParticipantItShows_data()
    {
        QTest::addColumn<QString>("canvi");  // bescanvi, esborrar, baixa
        QTest::addColumn<QString>("accio");  // esborrar, baixa, or the list column typed into
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("camp");   // gim field of gymnast 0 written, and its expected value
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campRot");  // the field of her rows of the order of passage it reaches
        struct Accio {
            const char *nom;
            int columna;
            const char *text, *camp, *valor, *campRot;
        };
        static const Accio accions[] = {
            {"delete", -1, "", "", "", ""},
            {"withdraw", -2, "", "", "", ""},
            {"name", 0, "NOVA, Anna", "Cognoms", "NOVA, Anna", "Nom"},
            {"bib", 1, "30", "Dorsal", "30", "Num"},
            {"category", 2, "Categoria 9", "Categoria", "Categoria 9", "Categoria"},
            {"birth date", 3, "01/02/2011", "Dataneix", "2011-02-01", ""},
            {"club", 4, "Club 9", "Club", "Club 9", "Club"},
            {"group", 5, "G9", "Grup", "G9", "Grup"},
            {"registry licence", 0, "777", "Cognoms", "REGISTRE, Anna", "Nom"},
            {"mark", 6, "9.5", "Corda", "09.500", ""},
        };
        for (const char *canvi : {"bescanvi", "esborrar", "baixa"})
            for (const Accio &a : accions)
                QTest::addRow("%s, %s", canvi, a.nom)
                    << canvi << (a.columna == -1 ? "esborrar" : a.columna == -2 ? "baixa" : "cella") << a.columna << a.text
                    << a.camp << a.valor << a.campRot;
    }

    void rowActsOnTheParticipantItShows()
    {
        QFETCH(QString, canvi);
        QFETCH(QString, accio);
        QFETCH(int, columna);
        QFETCH(QString, text);
        QFETCH(QString, camp);
        QFETCH(QString, valor);
        QFETCH(QString, campRot);
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Licencia = null, Institucio = 'tag ' || (Dorsal - 10)"));
        // A participant as the file holds her, by her tag: her row and her rows of the order of passage.
        const auto estat = [&db](int tag) {
            const QVariantList g = db.rows(QStringLiteral("select Dorsal, Cognoms, Categoria, Dataneix, Club, Grup, Licencia, "
                                                          "Corda, Total from gim where Institucio = ?"),
                                           {QStringLiteral("tag %1").arg(tag)})
                                       .value(0);
            QStringList t;
            for (const QVariant &v : g)
                t << v.toString();
            for (const QVariantList &r : db.rows(QStringLiteral("select Aparell, Nom, Categoria, Club, Grup from Rot where Num = ? "
                                                                "order by Aparell"),
                                                 {g.value(0).isNull() ? QVariant(-1) : g.value(0)}))
                t << QStringLiteral("rot %1 %2 %3 %4 %5").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                             r.value(3).toString(), r.value(4).toString());
            return t.join(QLatin1Char('|'));
        };
        const auto fitxer = [&db, &estat] {
            QStringList t;
            for (int tag = 0; tag < 5; ++tag)
                t << estat(tag);
            for (const QVariantList &r : db.rows(QStringLiteral("select Cognoms, Institucio from Baixes order by Cognoms")))
                t << QStringLiteral("baixa %1 %2").arg(r.value(0).toString(), r.value(1).toString());
            t << QStringLiteral("rot %1").arg(db.scalar(QStringLiteral("select count(*) from Rot")).toInt());
            return t;
        };
        const QString nomX = QStringLiteral("GIMNASTA 0, Nom");
        auto f = obrir(path);
        QVERIFY(f);
        GimModel *m = ctl(f).DtGim();
        QTableView *v = ctl(f).SgGim();
        const int fila = TstLlista::fila(*f, 10);
        QCOMPARE(m->text(fila, 16), QStringLiteral("tag 0"));

        // The other computer's change; this list is not read again.
        if (canvi == QLatin1String("bescanvi")) {
            store::Transaction tx(db);
            llista::canviarDorsal(db, 10, 99);
            llista::canviarDorsal(db, 11, 10);
            llista::canviarDorsal(db, 99, 11);
            tx.commit();
        } else {
            if (canvi == QLatin1String("baixa"))
                QVERIFY(llista::donarDeBaixa(db, 10));
            QVERIFY(llista::esborrar(db, {10}, true));
        }
        const QStringList abans = fitxer();
        QCOMPARE(m->text(fila, 0), nomX);

        // The user's action on the row showing gymnast 0.
        if (accio == QLatin1String("cella")) {
            if (columna == 0 || columna == 2 || columna == 4)
                dialogs.answerButton(QMessageBox::Ok);  // a name, category or club replaced
            escriure(*f, fila, columna, text);
        } else {
            v->clearSelection();
            v->setCurrentIndex(m->index(fila, 0));
            dialogs.answerButton(QMessageBox::Yes);
            (accio == QLatin1String("esborrar") ? ctl(f).MnuEditarEsborrar() : ctl(f).MnuBlocAfegir())->trigger();
            QCOMPARE(dialogs.messages().value(0).text,
                     QStringLiteral("Segur que vols %1 la gimnasta GIMNASTA 0, NOM ?.")
                         .arg(accio == QLatin1String("esborrar") ? QStringLiteral("esborrar") : QStringLiteral("donar de baixa")));
        }
        processar();
        const QString darrer = dialogs.messages().isEmpty() ? QString() : dialogs.lastMessage().text;
        dialogs.clear();

        const QStringList ara = fitxer();
        if (canvi != QLatin1String("bescanvi")) {
            // She is gone: nothing is written, and the user is told who.
            QCOMPARE(ara, abans);
            QCOMPARE(darrer, nomX + QStringLiteral("\t\n\n") + common::Missatge(1320));
        } else {
            // Every other participant stays as the file held her.
            QCOMPARE(ara.mid(1, 4), abans.mid(1, 4));
            QVERIFY2(!darrer.contains(common::Missatge(1320)), qPrintable(darrer));
            if (accio != QLatin1String("cella")) {
                QCOMPARE(ara.first(), QString());
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Nom = ?"), {nomX}).toInt(), 0);
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 8);
                QCOMPARE(db.scalar(QStringLiteral("select group_concat(Institucio) from Baixes")).toString(),
                         accio == QLatin1String("baixa") ? QStringLiteral("tag 0") : QString());
            } else {
                const QVariantList x = db.rows(QStringLiteral("select [%1], Dorsal from gim where Institucio = 'tag 0'").arg(camp)).value(0);
                QCOMPARE(camp == QLatin1String("Dataneix") ? x.value(0).toDate().toString(Qt::ISODate) : x.value(0).toString(), valor);
                if (!campRot.isEmpty()) {
                    const QList<QVariantList> rot =
                        db.rows(QStringLiteral("select [%1] from Rot where Num = ?").arg(campRot), {x.value(1)});
                    QCOMPARE(rot.size(), 2);
                    for (const QVariantList &r : rot)
                        QCOMPARE(r.value(0).toString(), valor);
                }
            }
        }
        // The list shows the file as it stands: each row's bib is its participant's.
        QCOMPARE(m->participants(), db.scalar(QStringLiteral("select count(*) from gim")).toInt());
        for (int r = 0; r < m->participants(); ++r)
            QCOMPARE(m->text(r, 1),
                     db.scalar(QStringLiteral("select Dorsal from gim where Institucio = ?"), {m->text(r, 16)}).toString());
    }

    // A box said while a typed cell is stored runs the event loop as a modal box on screen does, and
    // the list is read again under it (her row is gone): the cell's editor the reading lets go of
    // outlives the store, which the grid ends by closing it, and the window carries on.
    void listReadAgainUnderABoxOfATypedCell()
    {
        // Each box, once recorded, turns the event loop a few times before it is answered.
        struct BoxesModals : common::ScriptedDialogBackend {
            QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) override
            {
                const auto r = ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
                QEventLoop bucle;
                int torns = 0;
                QTimer torn;
                torn.setInterval(0);
                connect(&torn, &QTimer::timeout, &bucle, [&] {
                    if (++torns == 10)
                        bucle.quit();
                });
                torn.start();
                bucle.exec();
                return r;
            }
        } boxes;
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        common::Dialogs::setBackend(&boxes);
        // A name, then a club (which asks first): each typed on a row whose participant another
        // computer deleted meanwhile.
        int restants = 5;
        for (const auto &[bib, column, text] : {std::tuple{10, 0, QStringLiteral("NOVA, Anna")}, std::tuple{11, 4, QStringLiteral("Club 9")}}) {
            const int row = fila(*f, bib);
            QVERIFY(row >= 0);
            const QString nom = ctl(f).DtGim()->text(row, 0);
            QCOMPARE(nom, QStringLiteral("GIMNASTA %1, Nom").arg(bib - 10));
            {
                store::Database db = store::Database::open(path);
                QVERIFY(llista::esborrar(db, {bib}, true));
            }
            boxes.clear();
            boxes.answerButton(QMessageBox::Ok);
            escriure(*f, row, column, text);
            QCOMPARE(boxes.lastMessage().text, nom + QStringLiteral("\t\n\n") + common::Missatge(1320));
            QCOMPARE(ctl(f).DtGim()->participants(), --restants);
            QCOMPARE(ctl(f).DtGim()->filaDorsal(bib), -1);
        }
        common::Dialogs::setBackend(&dialogs);
    }

    // A row's write finds her bib by her key inside its own transaction: another computer that swaps
    // two bibs while holding the file, and lets go while this write waits for it (the wait is the
    // step between), never sends the write to the participant who took her bib.
    void keyLookedUpInsideTheWrite()
    {
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        store::Database altre = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Institucio = 'tag ' || (Dorsal - 10)"));
        const qint64 clau = db.scalar(QStringLiteral("select IdGim from gim where Institucio = 'tag 0'")).toLongLong();
        auto bescanvi = std::make_unique<store::Transaction>(altre);
        llista::canviarDorsal(altre, 10, 99);
        llista::canviarDorsal(altre, 11, 10);
        llista::canviarDorsal(altre, 99, 11);
        // This write's wait for the file: the other computer commits the swap.
        sqlite3_busy_handler(
            db.handle(),
            [](void *b, int) {
                auto &t = *static_cast<std::unique_ptr<store::Transaction> *>(b);
                if (!t)
                    return 0;
                t->commit();
                t.reset();
                return 1;
            },
            &bescanvi);
        const std::optional<qint64> dorsal = llista::ambLaClau(db, clau, [&](qint64 d) {
            db.execute(QStringLiteral("update gim set Club = 'Escrit' where Dorsal = ?"), {d});
        });
        sqlite3_busy_timeout(db.handle(), 15000);
        QVERIFY(!bescanvi);  // the write did wait for the other computer
        QCOMPARE(dorsal, std::optional<qint64>(11));
        QCOMPARE(db.rows(QStringLiteral("select Institucio, Dorsal from gim where Club = 'Escrit'")),
                 (QList<QVariantList>{{QStringLiteral("tag 0"), 11}}));
    }

    // ---- Sorting and renumbering ----------------------------------------------------------------

    void sortKeysFromTheMenu()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        QAction *const *ordre = ctl(f).MnuOpcionsOrdre();
        // Switching off the only key, then category and total.
        ordre[1]->trigger();
        QCOMPARE(st::CodisOrdreGim, QString());
        QCOMPARE(ctl(f).PnOrdre()->text(), QStringLiteral("Ordre sense especificar"));
        ordre[3]->trigger();
        ordre[6]->trigger();
        QCOMPARE(st::CodisOrdreGim, QStringLiteral("36"));
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Categoria,Total desc"));
        QCOMPARE(ctl(f).DtGim()->RecordSource(), QStringLiteral("select * from gim where Cognoms <> '' order by Categoria,Total desc;"));
        QCOMPARE(ctl(f).PnOrdre()->text(), QStringLiteral("Ordre del Llistat : Categoria+Total"));
        QVERIFY(f->botoManten(18)->isChecked() && f->botoManten(21)->isChecked());
        // The name may not follow the total: its button springs back.
        ordre[1]->trigger();
        QCOMPARE(st::CodisOrdreGim, QStringLiteral("36"));
        QVERIFY(!f->botoManten(16)->isChecked());
        QVERIFY(!ordre[1]->isChecked());
        // Switching off the first of two keys keeps the other.
        ordre[3]->trigger();
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Total desc"));
    }

    void renumberingFollowsTheListOrder()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        ctl(f).MnuOpcionsOrdre()[1]->trigger();  // off
        ctl(f).MnuOpcionsOrdre()[3]->trigger();  // category
        ctl(f).MnuOpcionsOrdre()[1]->trigger();  // then name
        QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Categoria,Cognoms asc"));
        store::Database db = store::Database::open(path);
        QStringList abans;
        for (const QVariantList &r : db.rows(QStringLiteral("select Cognoms from gim order by Categoria, Cognoms")))
            abans << r.value(0).toString();
        QMap<QString, int> rotAbans;
        for (const QVariantList &r : db.rows(QStringLiteral("select Nom, count(*) from Rot group by Nom")))
            rotAbans.insert(r.value(0).toString(), r.value(1).toInt());

        dialogs.answerButton(QMessageBox::No);
        ctl(f).MnuEditarRenumerar()->trigger();
        QCOMPARE(dialogs.lastMessage().title, QStringLiteral("Control del número"));
        QVERIFY(dialogs.lastMessage().text.endsWith(QStringLiteral("\t\n\nSEGUR QUE VOLS CONTINUAR LA RENUMERACIÓ?.")));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 10).toString(), QStringLiteral("GIMNASTA 0, Nom"));

        dialogs.answerButton(QMessageBox::Yes);
        QTest::keySequence(f.get(), QKeySequence(Qt::CTRL | Qt::Key_R));
        if (dialogs.messages().isEmpty())
            ctl(f).MnuEditarRenumerar()->trigger();
        dialogs.clear();
        for (int i = 0; i < abans.size(); ++i) {
            QCOMPARE(gim(path, QStringLiteral("Cognoms"), 10 + i).toString(), abans.at(i));
            // Each participant's rows of the order of passage carry its new bib.
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = ? and Nom = ?"), {10 + i, abans.at(i)}).toInt(),
                     rotAbans.value(abans.at(i)));
        }
        QCOMPARE(ctl(f).DtGim()->text(0, 1), QStringLiteral("10"));
    }

    // A renumbering the file refuses (another computer holds it locked) is said with the cause, and
    // nobody's bib changes, in the file or the list; once the file is let go it goes through.
    void lockedRenumberingIsSaid()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        ctl(f).MnuOpcionsOrdre()[1]->trigger();  // off
        ctl(f).MnuOpcionsOrdre()[3]->trigger();  // category: another order than the bibs'
        const auto dorsals = [&] {
            store::Database db = store::Database::open(path);
            QStringList d;
            for (const QVariantList &r : db.rows(QStringLiteral("select Cognoms, Dorsal from gim order by Cognoms")))
                d << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
            for (const QVariantList &r : db.rows(QStringLiteral("select Nom, Num from Rot order by Nom, Num")))
                d << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
            return d;
        };
        const QStringList abans = dorsals();
        const QString llistaAbans = ctl(f).DtGim()->text(0, 0) + QLatin1Char('=') + ctl(f).DtGim()->text(0, 1);
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarRenumerar()->trigger();
        }
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114) + QLatin1Char(' ')), qPrintable(dialogs.lastMessage().text));
        dialogs.clear();
        QCOMPARE(dorsals(), abans);
        QCOMPARE(ctl(f).DtGim()->text(0, 0) + QLatin1Char('=') + ctl(f).DtGim()->text(0, 1), llistaAbans);
        // Let go, the same renumbering moves bibs.
        dialogs.answerButton(QMessageBox::Yes);
        ctl(f).MnuEditarRenumerar()->trigger();
        dialogs.clear();
        QVERIFY(dorsals() != abans);
    }

    // A bib whose rows of the order stand without a participant is taken, as the table holds them:
    // the bib index losing their entries after the file was opened never offers the bib to a
    // newcomer (who would take those rows as hers) nor says it holds no exercise.
    void bibOfRowsWithoutParticipantOverALostIndex_data()
    {
        QTest::addColumn<bool>("perdut");
        QTest::newRow("sound") << false;
        QTest::newRow("bib index lost its rows") << true;
    }
    void bibOfRowsWithoutParticipantOverALostIndex()
    {
        QFETCH(bool, perdut);
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from gim where Dorsal = 14"));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot not indexed where Num = 14")).toInt(), 2);
        }
        if (perdut)
            testsupport::treureEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 14"));
        store::Database db = store::Database::open(path);
        QCOMPARE(llista::dorsalLliure(db, 14), 15);
        QVERIFY(llista::dorsalRepetit(db, 14));
        QVERIFY(llista::rotTeDorsal(db, 14));
    }

    // A bib change, a deletion, a withdrawal or a renumbering moves or deletes a participant's rows of the order of
    // passage by her bib, and a new name, club or registry card is carried into them by her bib. The
    // unique index on bib and
    // apparatus losing bib 11's entries while the file is open (the check at the opening cannot see
    // it) would let the write pass over her rows: it is refused as a damaged file, said so, and
    // nothing changes. With the index sound it goes through. The same holds for the records kept on
    // the bib without a key (a scorer's correction, a phone's route), which follow it or go with it:
    // their own indexes losing bib 11's entries refuse the write too.
    void participantRowsMovedWhole_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("index");
        const QString rot = QStringLiteral("sqlite_autoindex_Rot_1");
        for (const char *write : {"bib change", "delete", "withdrawal", "renumbering", "rename", "club", "registry card"})
            for (bool damaged : {false, true})
                QTest::addRow("%s, %s", write, damaged ? "index lost her entries" : "index sound") << QString::fromLatin1(write) << damaged
                                                                                                   << rot;
        for (const char *write : {"bib change", "delete", "renumbering"})
            for (const char *index : {"CorreccionsNum", "RutesMobilsDorsal"})
                QTest::addRow("%s, %s lost her entries", write, index) << QString::fromLatin1(write) << true << QString::fromLatin1(index);
        // As many rows for her bib as the table holds, one of them bib 12's: counting them is not
        // enough, the rows written must be hers.
        for (const char *write : {"bib change", "delete", "withdrawal", "renumbering", "rename", "club", "registry card"})
            QTest::addRow("%s, index leads her entry to another's row", write) << QString::fromLatin1(write) << true << QStringLiteral("desviat");
        // The correction noted on her bib without a key, whose index leads its entry to bib 12's
        // correction: the move takes out hers, never bib 12's.
        for (const char *write : {"bib change", "renumbering"})
            QTest::addRow("%s, CorreccionsNum leads her entry to another's", write) << QString::fromLatin1(write) << true
                                                                                    << QStringLiteral("CorreccionsNum desviat");
    }
    void participantRowsMovedWhole()
    {
        QFETCH(QString, write);
        QFETCH(bool, damaged);
        QFETCH(QString, index);
        const QString path = competicio();
        {
            // A correction and a phone's route noted on bib 11 without a key.
            store::Database db = store::Database::open(path);
            for (const QString &t : {QStringLiteral("Correccions"), QStringLiteral("RutesMobils")})
                for (const QString &sql : QStringList{store::creacioTaulaPrograma(t)} + store::indexosTaulaPrograma(t))
                    db.execute(sql);
            db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna) values (11, 1, 'E1'), (12, 1, 'E1')"));
            db.execute(QStringLiteral("insert into RutesMobils (Competicio, Num, Aparell, Dorsal) values ('C', 11, 1, 11), ('C', 12, 1, 12)"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        st::ClausulaOrdreGim = QStringLiteral("Cognoms desc");  // renumbering moves every bib but the middle one
        if (index == QLatin1String("desviat")) {
            const QString aparell = QStringLiteral("Aparell = (select min(Aparell) from Rot where Num = 11)");
            testsupport::desviarEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 11 and ") + aparell,
                                              QStringLiteral("Num = 12 and ") + aparell);
        } else if (index == QLatin1String("CorreccionsNum desviat")) {
            testsupport::desviarEntradesIndex(path, QStringLiteral("CorreccionsNum"), QStringLiteral("Num = 11"), QStringLiteral("Num = 12"));
        } else if (damaged) {
            testsupport::treureEntradesIndex(path, index, QStringLiteral("Num = 11"));
        }
        // Every table's rows, and each participant with her rows, read from the tables themselves.
        const auto files = [&] {
            store::Database db = store::Database::open(path);
            QStringList t;
            for (const QVariantList &r : db.rows(QStringLiteral("select name from sqlite_master where type = 'table' order by name")))
                t << r.value(0).toString() + QLatin1Char('=') +
                         db.scalar(QStringLiteral("select count(*) from [%1] not indexed").arg(r.value(0).toString())).toString();
            for (const QVariantList &r : db.rows(QStringLiteral("select g.Dorsal, g.Cognoms, g.Club, (select count(*) from Rot not indexed "
                                                                "where Num = g.Dorsal and Nom = g.Cognoms and Club is g.Club and "
                                                                "Categoria is g.Categoria) from gim g order by g.Dorsal")))
                t << QStringLiteral("%1 %2 (%3) *%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                         r.value(3).toString());
            for (const QVariantList &r : db.rows(QStringLiteral("select Num from Correccions not indexed order by 1")))
                t << QStringLiteral("correction on ") + r.value(0).toString();
            for (const QVariantList &r : db.rows(QStringLiteral("select Num, Dorsal from RutesMobils not indexed order by 1")))
                t << QStringLiteral("route %1 to %2").arg(r.value(0).toString(), r.value(1).toString());
            return t;
        };
        const QStringList abans = files();
        QString pregunta;
        if (write == QLatin1String("bib change")) {
            escriure(*f, fila(*f, 11), 1, QStringLiteral("900"));
        } else if (write == QLatin1String("delete")) {
            ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 0));
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarEsborrar()->trigger();
            pregunta = QStringLiteral("Segur que vols esborrar la gimnasta GIMNASTA 1, NOM ?.");
        } else if (write == QLatin1String("withdrawal")) {
            ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 0));
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuBlocAfegir()->trigger();
            pregunta = QStringLiteral("Segur que vols donar de baixa la gimnasta GIMNASTA 1, NOM ?.");
        } else if (write == QLatin1String("club")) {
            dialogs.answerButton(QMessageBox::Ok);
            escriure(*f, fila(*f, 11), 4, QStringLiteral("Club Nou"));
            pregunta = common::Missatge(250) + QStringLiteral(" GIMNASTA 1, Nom.");
        } else if (write == QLatin1String("registry card")) {
            escriure(*f, fila(*f, 11), 0, QStringLiteral("777"));
        } else if (write == QLatin1String("rename")) {
            dialogs.answerButton(QMessageBox::Ok);
            escriure(*f, fila(*f, 11), 0, QStringLiteral("NOVA, Nom"));
            pregunta = QStringLiteral("S'ha modificat el nom de la gimnasta GIMNASTA 1, Nom.");
        } else {
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarRenumerar()->trigger();
            pregunta = common::Missatge(458) + QStringLiteral("\t\n\n") + common::Missatge(459);
        }
        QStringList dit;
        for (const auto &m : dialogs.messages())
            dit << m.text;
        dialogs.clear();
        if (!pregunta.isEmpty())
            QCOMPARE(dit.value(0), pregunta);
        dit.removeAll(pregunta);
        const QStringList despres = files();
        if (damaged) {
            QCOMPARE(dit, QStringList{common::Missatge(1495)});
            QCOMPARE(despres, abans);
            // The damage stays for the check of the next opening to find, which offers the repair.
            QVERIFY(!store::Database::open(path).integrityProblems().isEmpty());
            return;
        }
        QVERIFY2(dit.isEmpty(), qPrintable(dit.join(QLatin1Char('\n'))));
        QVERIFY(despres != abans);
        // Each participant left carries her two rows, under the bib she holds and with her name.
        const QStringList participants = despres.filter(QRegularExpression(QStringLiteral("^\\d+ ")));
        for (const QString &p : participants)
            QVERIFY2(p.endsWith(QLatin1String(" *2")), qPrintable(p));
        const QString ella = write == QLatin1String("rename")          ? QStringLiteral(" NOVA, Nom (")
                             : write == QLatin1String("registry card") ? QStringLiteral(" REGISTRE, Anna (Club 1)")
                             : write == QLatin1String("club")          ? QStringLiteral(" GIMNASTA 1, Nom (Club Nou)")
                                                                       : QStringLiteral(" GIMNASTA 1, Nom (");
        const QString dorsal = write == QLatin1String("bib change") ? QStringLiteral("900")
                               : write == QLatin1String("delete") || write == QLatin1String("withdrawal") ? QString()
                               : write == QLatin1String("renumbering") ? QStringLiteral("13")
                                                                       : QStringLiteral("11");
        QCOMPARE(participants.filter(ella).value(0).section(QLatin1Char(' '), 0, 0), dorsal);
        // Her bib's correction and route went where her rows went.
        QCOMPARE(despres.filter(QStringLiteral("correction on ")).contains(QStringLiteral("correction on ") + (dorsal.isEmpty() ? QStringLiteral("11") : dorsal)),
                 !dorsal.isEmpty());
        QVERIFY(despres.contains(QStringLiteral("route 11 to ") + dorsal));
    }

    // A renumbering moves every participant's rows of the order with her, and leaves the bib of rows
    // without a participant (bib 14's, she deleted) to them. The order's bib index damaged after the
    // file was opened (two participants' entries crossed, the bib 14 rows' entries lost or led to a
    // participant's row) gives the renumbering of the sound file (a copy taken before), or refuses
    // it as the damaged file, changing nothing: never rows moved to another participant's bib or
    // taken into hers.
    void renumberingOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << QString();
        QTest::newRow("two participants' entries crossed") << "crossed";
        QTest::newRow("entries of the rows without participant lost") << "orphans lost";
        QTest::newRow("entry of a row without participant leads to a participant's") << "orphan leads";
    }
    void renumberingOverADamagedIndex()
    {
        QFETCH(QString, damage);
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("delete from gim where Dorsal = 14"));
        }
        const QString rot = QStringLiteral("sqlite_autoindex_Rot_1");
        const QString primer = QStringLiteral("Aparell = (select min(Aparell) from Rot where Num = %1)");
        const auto files = [&](const QString &p) {
            store::Database db = store::Database::open(p);
            QStringList t;
            for (const QVariantList &r : db.rows(QStringLiteral("select Num, Nom, Aparell from Rot not indexed order by Num, Aparell")))
                t << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
            for (const QVariantList &r : db.rows(QStringLiteral("select Dorsal, Cognoms from gim not indexed order by Dorsal")))
                t << QStringLiteral("gim %1 %2").arg(r.value(0).toString(), r.value(1).toString());
            return t;
        };
        const QStringList abans = files(path);
        const QString sa = path + QStringLiteral(".sa");
        QFile::remove(sa);
        QVERIFY(QFile::copy(path, sa));
        {
            store::Database db = store::Database::open(sa);
            llista::renumerar(db, QStringLiteral("Cognoms desc"));
        }
        const QStringList despresSa = files(sa);
        QVERIFY(despresSa != abans);
        if (damage == QLatin1String("crossed")) {
            store::Database db = store::Database::open(path);
            const qint64 a = db.scalar(QStringLiteral("select rowid from Rot where Num = 11 and ") + primer.arg(11)).toLongLong();
            const qint64 b = db.scalar(QStringLiteral("select rowid from Rot where Num = 12 and ") + primer.arg(12)).toLongLong();
            db.close();
            testsupport::creuarEntradesIndex(path, rot, a, b);
        } else if (damage == QLatin1String("orphans lost")) {
            testsupport::treureEntradesIndex(path, rot, QStringLiteral("Num = 14"));
        } else if (damage == QLatin1String("orphan leads")) {
            testsupport::desviarEntradesIndex(path, rot, QStringLiteral("Num = 14 and ") + primer.arg(14),
                                              QStringLiteral("Num = 13 and ") + primer.arg(13));
        }
        int error = 0;
        {
            store::Database db = store::Database::open(path);
            try {
                llista::renumerar(db, QStringLiteral("Cognoms desc"));
            } catch (const store::StoreError &e) {
                error = e.number();
            }
        }
        if (error != 0) {
            QCOMPARE(error, int(store::jet::Damaged));
            QCOMPARE(files(path), abans);
            return;
        }
        QCOMPARE(files(path), despresSa);
    }

    // The list finds a participant's row by her key (the row it stands on, after another computer's
    // write is read). Her key's index losing her entry after the file was opened, or leading it to
    // another participant's row, still finds her own row, never none or another's.
    void listRowOfAKeyOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << QString();
        QTest::newRow("key index lost her entry") << "lost";
        QTest::newRow("key index leads her entry to another's row") << "leads";
    }
    void listRowOfAKeyOverADamagedIndex()
    {
        QFETCH(QString, damage);
        const QString path = competicio();
        const qint64 clau = gim(path, QStringLiteral("IdGim"), 11).toLongLong();
        QVERIFY(clau != 0);
        auto f = obrir(path);
        QVERIFY(f);
        if (damage == QLatin1String("lost"))
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("Dorsal = 11"));
        else if (damage == QLatin1String("leads"))
            testsupport::desviarEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("Dorsal = 11"), QStringLiteral("Dorsal = 12"));
        GimModel *m = ctl(f).DtGim();
        QVERIFY(fila(*f, 11) >= 0);
        QCOMPARE(m->filaClauGim(clau), fila(*f, 11));
        QCOMPARE(m->dorsal(m->filaClauGim(clau)), 11);
    }

    // Another computer's write makes the list read again (a bib moved out of it), and another one
    // swaps two participants' bibs right after that reading, before the list looks for the row of
    // the participant it stood on: the list still stands on her, never on the participant whose
    // row now holds her bib in the file.
    void listStaysOnHerWhenBibsAreSwappedAfterItsReading()
    {
        const QString path = competicio();
        const qint64 clauA = gim(path, QStringLiteral("IdGim"), 11).toLongLong();
        const qint64 clauB = gim(path, QStringLiteral("IdGim"), 12).toLongLong();
        QVERIFY(clauA != 0 && clauB != 0 && clauA != clauB);
        auto f = obrir(path);
        QVERIFY(f);
        GimModel *m = ctl(f).DtGim();
        ctl(f).SgGim()->setCurrentIndex(m->index(fila(*f, 11), 0));
        QCOMPARE(m->clauGim(ctl(f).SgGim()->currentIndex().row()), clauA);
        store::Database altre = store::Database::open(path);
        {
            store::Transaction tx(altre);
            altre.execute(QStringLiteral("update Rot set Num = 900 where Num = 13"));
            altre.execute(QStringLiteral("update gim set Dorsal = 900 where Dorsal = 13"));
            tx.commit();
        }
        const int abans = m->lecturesLlista();
        bool fet = false;
        store::sentenciaHook() = [&](store::Database &db) {
            if (fet || &db == &altre || db.inTransaction() || m->lecturesLlista() < abans + 2)
                return;
            fet = true;
            store::Transaction tx(altre);
            for (const auto &[de, a] : {std::pair{11, 999}, std::pair{12, 11}, std::pair{999, 12}}) {
                altre.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {a, de});
                altre.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {a, de});
            }
            tx.commit();
        };
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        f->seguirLlistaDelFitxer();
        store::sentenciaHook() = nullptr;
        QVERIFY(fet);
        QCOMPARE(gim(path, QStringLiteral("IdGim"), 12).toLongLong(), clauA);
        const int ara = ctl(f).SgGim()->currentIndex().row();
        QCOMPARE(m->clauGim(ara), clauA);
        // The next look at the file (nobody writing) leaves it there.
        f->seguirLlistaDelFitxer();
        QCOMPARE(m->clauGim(ctl(f).SgGim()->currentIndex().row()), clauA);
    }

    // A list row acts on the participant it shows, found by her key. When the key index lost her
    // entry after the file was opened, she is not taken for a participant another computer deleted
    // or withdrew: each change (a mark, her name, bib, club, registry card, a deletion, a
    // withdrawal) writes nothing and tells the damaged file, whose next opening offers the repair.
    // With the index sound each goes through. What she holds is read from the tables themselves.
    void rowWhoseKeyTheIndexLost_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("after");  // her row after a write that goes through, "" gone
        const QStringList writes{"mark", "rename", "bib change", "club", "registry card", "delete", "withdrawal"};
        const QStringList after{"11 GIMNASTA 1, Nom (Club 1) 09.500", "11 NOVA, Nom (Club 1) -", "900 GIMNASTA 1, Nom (Club 1) -",
                                "11 GIMNASTA 1, Nom (Club Nou) -", "11 REGISTRE, Anna (Club 1) -", "", ""};
        for (int i = 0; i < writes.size(); ++i)
            for (bool damaged : {false, true})
                QTest::addRow("%s, %s", qPrintable(writes.at(i)), damaged ? "key index lost her" : "index sound")
                    << writes.at(i) << damaged << after.at(i);
    }
    void rowWhoseKeyTheIndexLost()
    {
        QFETCH(QString, write);
        QFETCH(bool, damaged);
        QFETCH(QString, after);
        const QString path = competicio();
        const qint64 clau = gim(path, QStringLiteral("IdGim"), 11).toLongLong();
        QVERIFY(clau != 0);
        auto f = obrir(path);
        QVERIFY(f);
        if (damaged)
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("IdGim = %1").arg(clau));
        // Her row, and every participant with her rows of the order, from the tables themselves.
        const auto seva = [&] {
            store::Database db = store::Database::open(path);
            const QVariantList r =
                db.rows(QStringLiteral("select Dorsal, Cognoms, Club, Corda from gim not indexed where IdGim = ?"), {clau}).value(0);
            return r.isEmpty() ? QString()
                               : QStringLiteral("%1 %2 (%3) %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                                    r.value(3).isNull() ? QStringLiteral("-") : r.value(3).toString());
        };
        const auto files = [&] {
            store::Database db = store::Database::open(path);
            QStringList t;
            for (const QVariantList &r : db.rows(QStringLiteral("select g.Dorsal, g.Cognoms, g.Club, g.Corda, g.IdGim, (select count(*) "
                                                                "from Rot not indexed where Num = g.Dorsal and Nom = g.Cognoms) "
                                                                "from gim g not indexed order by g.Dorsal")))
                t << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                                 r.value(4).toString(), r.value(5).toString()}
                         .join(QLatin1Char('|'));
            t << QStringLiteral("withdrawn ") + db.scalar(QStringLiteral("select count(*) from Baixes not indexed")).toString();
            return t;
        };
        const QStringList abans = files();
        QString pregunta;
        if (write == QLatin1String("mark")) {
            escriure(*f, fila(*f, 11), 6, QStringLiteral("9.5"));
        } else if (write == QLatin1String("rename")) {
            dialogs.answerButton(QMessageBox::Ok);
            escriure(*f, fila(*f, 11), 0, QStringLiteral("NOVA, Nom"));
            // Her key looked up before the question: a lost one is told before anything is asked.
            if (!damaged)
                pregunta = QStringLiteral("S'ha modificat el nom de la gimnasta GIMNASTA 1, Nom.");
        } else if (write == QLatin1String("bib change")) {
            escriure(*f, fila(*f, 11), 1, QStringLiteral("900"));
        } else if (write == QLatin1String("club")) {
            dialogs.answerButton(QMessageBox::Ok);
            escriure(*f, fila(*f, 11), 4, QStringLiteral("Club Nou"));
            pregunta = common::Missatge(250) + QStringLiteral(" GIMNASTA 1, Nom.");
        } else if (write == QLatin1String("registry card")) {
            escriure(*f, fila(*f, 11), 0, QStringLiteral("777"));
        } else if (write == QLatin1String("delete")) {
            ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 0));
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarEsborrar()->trigger();
            pregunta = QStringLiteral("Segur que vols esborrar la gimnasta GIMNASTA 1, NOM ?.");
        } else {
            ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 0));
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuBlocAfegir()->trigger();
            pregunta = QStringLiteral("Segur que vols donar de baixa la gimnasta GIMNASTA 1, NOM ?.");
        }
        processar();
        QStringList dit;
        for (const auto &m : dialogs.messages())
            dit << m.text;
        dialogs.clear();
        if (!pregunta.isEmpty())
            QCOMPARE(dit.value(0), pregunta);
        dit.removeAll(pregunta);
        if (damaged) {
            QCOMPARE(dit, QStringList{common::Missatge(1495)});
            QCOMPARE(files(), abans);
            QVERIFY(!store::Database::open(path).integrityProblems().isEmpty());
            return;
        }
        QVERIFY2(dit.isEmpty(), qPrintable(dit.join(QLatin1Char('\n'))));
        QCOMPARE(seva(), after);
    }

    // ---- Keys ------------------------------------------------------------------------------------

    // Whatever opens a cell's editor (a typed key, F2, a double-click) obeys one rule: marks are
    // typed on the desk while its layout is shown; in list mode they are typed into the cell.
    void keysByWorkstationState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");
        // What the window says: the locked-mark message ("NO TÉ PERMIS..."), that the list is not
        // edited while the marks strip is shown ("Mentre es mostra..."), or nothing.
        QTest::addColumn<QString>("says");
        const QString bloquejada = QStringLiteral("NO TÉ PERMIS"), franja = QStringLiteral("Mentre es mostra la franja de notes");
        QTest::newRow("alone, name") << "" << 0 << true << "";
        QTest::newRow("alone, bib") << "" << 1 << true << "";
        QTest::newRow("alone, mark") << "" << 7 << true << "";
        QTest::newRow("apparatus terminal, name") << "terminal" << 0 << false << "";
        QTest::newRow("apparatus terminal, club") << "terminal" << 4 << false << "";
        QTest::newRow("marks locked, name") << "nomodificar" << 0 << false << "";
        QTest::newRow("marks locked, recorded mark") << "nomodificar" << 6 << false << bloquejada;
        QTest::newRow("marks locked, empty mark") << "nomodificar" << 7 << true << "";
        QTest::newRow("editing locked, name") << "bloquejat" << 0 << false << "";
        QTest::newRow("desk shown, name") << "escriptori" << 0 << false << franja;
        QTest::newRow("desk shown, bib") << "escriptori" << 1 << false << franja;
        QTest::newRow("desk shown, club") << "escriptori" << 4 << false << franja;
        QTest::newRow("desk shown, mark") << "escriptori" << 7 << false << "";
        QTest::newRow("desk hidden, name") << "escriptori amagat" << 0 << true << "";
        QTest::newRow("desk hidden, mark") << "escriptori amagat" << 7 << false << "";
    }

    void keysByWorkstationState()
    {
        QFETCH(QString, state);
        QFETCH(int, column);
        QFETCH(bool, opens);
        QFETCH(QString, says);
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Corda = '08.000', Aro = Null"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        if (state == QLatin1String("terminal"))
            f->Variables.TipusTerminal = 3;
        else if (state == QLatin1String("nomodificar"))
            f->Variables.NoModificarNotes = true;
        else if (state == QLatin1String("bloquejat"))
            f->EditarOcultar();
        else if (state.startsWith(QLatin1String("escriptori"))) {
            st::SeguentTrobat = 1;
            st::JutgesComptats = 1;
            f->botoManten(11)->setEnabled(true);
            f->botoManten(11)->setChecked(state == QLatin1String("escriptori"));
        }
        QTableView *v = ctl(f).SgGim();
        v->setColumnHidden(column, false);
        const QModelIndex idx = ctl(f).DtGim()->index(1, column);
        auto editor = [v, column]() -> QWidget * {
            if (auto *le = v->findChild<QLineEdit *>(QStringLiteral("EdLlista%1").arg(column)))
                return le;
            return v->findChild<QComboBox *>(QStringLiteral("SdLlista%1").arg(column));
        };
        v->setFocus();
        processar();
        for (const QString &how : {QStringLiteral("key"), QStringLiteral("F2"), QStringLiteral("double-click")}) {
            // A key typed on a mark shows the desk; each way starts from the hidden desk.
            if (state == QLatin1String("escriptori amagat"))
                f->botoManten(11)->setChecked(false);
            v->setCurrentIndex(ctl(f).DtGim()->index(0, column));
            v->setCurrentIndex(idx);
            if (how == QLatin1String("key"))
                QTest::keyClick(v, Qt::Key_5);
            else if (how == QLatin1String("F2"))
                QTest::keyClick(v, Qt::Key_F2);
            else {
                // Press, release, then the double-click event, as a mouse gives them.
                const QPoint p = v->visualRect(idx).center();
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
                QMouseEvent doble(QEvent::MouseButtonDblClick, p, v->viewport()->mapToGlobal(p), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(v->viewport(), &doble);
                QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, p);
            }
            processar();
            QWidget *w = editor();
            QVERIFY2(bool(w && w->isVisibleTo(v)) == opens, qPrintable(how));
            if (state == QLatin1String("escriptori amagat") && how == QLatin1String("key"))
                QCOMPARE(f->botoManten(11)->isChecked(), column >= 6 && column <= 11);
            const QString dit = treureMissatge();
            QVERIFY2(says.isEmpty() ? dit.isEmpty() : dit.startsWith(says), qPrintable(how + QLatin1Char(' ') + dit));
            if (w) {
                QTest::keyClick(w, Qt::Key_Escape);
                processar();
            }
        }
        // The list keeps the stored marks, and her bib.
        QCOMPARE(gim(path, QStringLiteral("Corda"), ctl(f).DtGim()->dorsal(1)).toString(), QStringLiteral("08.000"));
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), ctl(f).DtGim()->dorsal(1)).toString(), ctl(f).DtGim()->text(1, 0));
        st::SeguentTrobat = 0;
        st::JutgesComptats = 0;
    }

    void bibTakesFourDigitsAndDateTakesSlashes()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        QTableView *v = ctl(f).SgGim();
        v->setCurrentIndex(ctl(f).DtGim()->index(0, 1));
        v->edit(v->currentIndex());
        auto *le = v->findChild<QLineEdit *>(QStringLiteral("EdLlista1"));
        QVERIFY(le);
        le->clear();
        QTest::keyClicks(le, QStringLiteral("12345"));
        QCOMPARE(le->text(), QStringLiteral("1234"));
        QTest::keyClick(le, Qt::Key_Escape);
        processar();
        v->setColumnHidden(3, false);
        v->setCurrentIndex(ctl(f).DtGim()->index(0, 3));
        v->edit(v->currentIndex());
        le = v->findChild<QLineEdit *>(QStringLiteral("EdLlista3"));
        QVERIFY(le);
        le->clear();
        QTest::keyClicks(le, QStringLiteral("12a05--2009"));
        QCOMPARE(le->text(), QStringLiteral("12/05/2009"));
        QTest::keyClick(le, Qt::Key_Return);
        processar();
        QCOMPARE(gim(path, QStringLiteral("Dataneix"), ctl(f).DtGim()->dorsal(0)).toDate(), QDate(2009, 5, 12));
        // A typed apostrophe becomes the acute accent.
        dialogs.answerButton(QMessageBox::Ok);
        escriure(*f, fila(*f, 13), 0, QStringLiteral("D'ORS, Eva"));
        dialogs.clear();
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 13).toString(), QString::fromUtf8("D´ORS, Eva"));
    }

    void lockedMarkRefusesDelete()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Aro = '08.000', Total = ' 8.000' where Dorsal = 10"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        f->Variables.NoModificarNotes = true;
        QTableView *v = ctl(f).SgGim();
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 7));
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 10), 7));
        QCOMPARE(f->NotaBloquejada, -1);
        QTest::keyClick(v, Qt::Key_Delete);
        QCOMPARE(treureMissatge(),
                 QStringLiteral("NO TÉ PERMIS PER MODIFICAR AQUEST RESULTAT.\t\n\nConsulta a la direcció de la competició."));
        QCOMPARE(gim(path, QStringLiteral("Aro"), 10).toString(), QStringLiteral("08.000"));
        // Without the lock, Delete clears the mark.
        f->Variables.NoModificarNotes = false;
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 11), 7));
        v->setCurrentIndex(ctl(f).DtGim()->index(fila(*f, 10), 7));
        QTest::keyClick(v, Qt::Key_Delete);
        QVERIFY(gim(path, QStringLiteral("Aro"), 10).isNull());
    }

    void hiddenApparatusPassedOver()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        f->Variables.OcultCorda = true;
        f->Variables.OcultMans = true;
        QTableView *v = ctl(f).SgGim();
        for (int c = 2; c <= 12; ++c)
            v->setColumnHidden(c, false);
        v->setCurrentIndex(ctl(f).DtGim()->index(0, 10));
        QTest::keyClick(v, Qt::Key_Right);
        QCOMPARE(v->currentIndex().column(), 7);
        QTest::keyClick(v, Qt::Key_Left);
        QCOMPARE(v->currentIndex().column(), 5);
        // Every apparatus hidden: moving right from the group reaches the total.
        for (int a = 1; a <= 6; ++a)
            f->Variables.setOcult(a, true);
        v->setCurrentIndex(ctl(f).DtGim()->index(0, 5));
        QTest::keyClick(v, Qt::Key_Right);
        QCOMPARE(v->currentIndex().column(), 12);
    }

    // The rows that meet the selection criterion are highlighted: grey, the criterion's cell red,
    // the name, bib and total bold; birth dates compare as dates.
    void rowsMeetingTheCriterionStyled_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("operador");  // 0 equal, 1 other than, 2 at least, 3 at most
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QList<int>>("meeting");  // bibs
        QTest::newRow("category") << 2 << 0 << "categoria 1" << QList<int>{10, 12, 14};
        QTest::newRow("category, at least") << 2 << 2 << "Categoria 2" << QList<int>{11, 13};
        QTest::newRow("born on") << 3 << 0 << "04/03/2010" << QList<int>{10, 14};
        QTest::newRow("born on or after") << 3 << 2 << "6.5.2011" << QList<int>{11, 12};
        QTest::newRow("born on or before") << 3 << 3 << "06052011" << QList<int>{10, 11, 14};
    }
    void rowsMeetingTheCriterionStyled()
    {
        QFETCH(int, column);
        QFETCH(int, operador);
        QFETCH(QString, valor);
        QFETCH(QList<int>, meeting);
        const QString path = competicio();
        {
            // Bib 13 has no date of birth.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Dataneix = '2010-03-04' where Dorsal in (10, 14)"));
            db.execute(QStringLiteral("update gim set Dataneix = '2011-05-06' where Dorsal = 11"));
            db.execute(QStringLiteral("update gim set Dataneix = '2012-01-01' where Dorsal = 12"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        // The criterion as the selection dialog leaves it.
        st::ColumnaCriteri = column;
        st::ColumnaCriteriDesada = column;
        st::OperadorCriteri = operador;
        st::TextCriteri = valor;
        st::ValorCriteri = valor;
        st::CampCriteri = ranking::columnaPerCodi(column)->camp;
        st::CriteriAplicat = 1;
        hooks().SeleccionarCriteri = [] { ranking::SeleccionarCriteri(); };
        auto restaurar = qScopeGuard([] { st::treureCriteri(); });
        f->Form_Activate();
        GimModel *m = ctl(f).DtGim();
        QCOMPARE(st::NumFilesSeleccio, int(meeting.size()));
        QList<int> compleixen;
        int si = -1, no = -1;
        for (int r = 0; r < m->participants(); ++r) {
            if (m->seleccionada(r)) {
                compleixen << int(m->dorsal(r));
                si = r;
            } else {
                no = r;
            }
        }
        std::sort(compleixen.begin(), compleixen.end());
        QCOMPARE(compleixen, meeting);
        QVERIFY(si >= 0 && no >= 0);
        auto color = [m](int r, int c, int role) { return m->index(r, c).data(role).value<QBrush>().color(); };
        QCOMPARE(color(si, 4, Qt::BackgroundRole), QColor(192, 192, 192));
        QCOMPARE(color(si, column, Qt::ForegroundRole), QColor(255, 0, 0));
        QVERIFY(m->index(si, 0).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->index(si, 4).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(color(no, 4, Qt::BackgroundRole), QColor(255, 255, 255));
        QCOMPARE(color(no, column, Qt::ForegroundRole), QColor(0, 0, 0));
        // The header of the criterion's column is blue and underlined.
        QCOMPARE(m->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    }

    // Enter steps through the participants the selection counted (Shift+Enter backwards), in the
    // list's order as it stands, on from the row the list stands on, whatever its column and
    // whether the selection holds it, again and again; one that left the list is passed over. The
    // criterion "category 1" counts gymnasts 0, 2 and 4 of five (bibs 10 to 14, listed by name; by
    // total 4, 0, 1, 2, 3), each told by a tag of the test's own. Then another computer or this
    // window changes the list (bibs too) and the keys are pressed; the list marks the same
    // participants all along.
    void enterStepsThroughTheSelection_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<int>("inici");   // the gymnast the list stands on first
        QTest::addColumn<int>("columna");  // and the column
        QTest::addColumn<QString>("abans");  // keys pressed before the change: + Enter, - Shift+Enter
        QTest::addColumn<QString>("despres");
        QTest::addColumn<QList<int>>("vistes");  // the gymnasts the list stands on after each key
        QTest::newRow("as selected") << "" << 0 << 2 << "" << "+++-" << QList<int>{2, 4, 0, 4};
        QTest::newRow("from the name column") << "" << 0 << 0 << "" << "++++-" << QList<int>{2, 4, 0, 2, 0};
        QTest::newRow("from a row outside, name column") << "" << 1 << 0 << "" << "+++" << QList<int>{2, 4, 0};
        QTest::newRow("from a row outside, club column") << "" << 3 << 4 << "" << "++" << QList<int>{4, 0};
        QTest::newRow("from a row outside, back") << "" << 3 << 4 << "" << "--" << QList<int>{2, 0};
        QTest::newRow("from a row outside, licence column") << "" << 1 << 13 << "" << "-+" << QList<int>{0, 2};
        QTest::newRow("row added before") << "afegir" << 0 << 2 << "" << "+++" << QList<int>{2, 4, 0};
        QTest::newRow("unselected row deleted") << "esborrar 11" << 0 << 2 << "" << "++" << QList<int>{2, 4};
        QTest::newRow("selected row deleted") << "esborrar 12" << 0 << 2 << "" << "++-" << QList<int>{4, 0, 4};
        QTest::newRow("the row stood on deleted") << "esborrar 12" << 0 << 2 << "+" << "+" << QList<int>{2, 4};
        QTest::newRow("the row stood on deleted, back") << "esborrar 12" << 0 << 2 << "+" << "-" << QList<int>{2, 0};
        QTest::newRow("re-sorted by total") << "total" << 0 << 2 << "+" << "++" << QList<int>{2, 4, 0};
        QTest::newRow("marks re-order the list, with a tie") << "empat" << 4 << 2 << "" << "+++" << QList<int>{0, 2, 4};
        // Sorted by total and renumbered here: bibs 10 to 14 go to gymnasts 4, 0, 1, 2, 3.
        QTest::newRow("renumbered") << "renumerar" << 0 << 2 << "+" << "+++" << QList<int>{2, 4, 0, 2};
        // Another computer swaps the bibs of gymnasts 1 and 2 (categories 2 and 1).
        QTest::newRow("bibs swapped elsewhere") << "bescanvi" << 0 << 2 << "" << "+++" << QList<int>{2, 4, 0};
        QTest::newRow("bibs swapped elsewhere, back") << "bescanvi" << 3 << 0 << "" << "--" << QList<int>{2, 0};
    }
    void enterStepsThroughTheSelection()
    {
        QFETCH(QString, canvi);
        QFETCH(int, inici);
        QFETCH(int, columna);
        QFETCH(QString, abans);
        QFETCH(QString, despres);
        QFETCH(QList<int>, vistes);
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Total = case Dorsal when 10 then ' 50.000' when 11 then ' 40.000' "
                                  "when 12 then ' 30.000' when 13 then ' 20.000' else ' 60.000' end"));
        // The test's own tag of each gymnast, in a column the keys and the change leave alone.
        db.execute(QStringLiteral("update gim set Institucio = 'tag ' || (Dorsal - 10)"));
        auto f = obrir(path);
        QVERIFY(f);
        if (canvi == QLatin1String("empat")) {
            ctl(f).MnuOpcionsOrdre()[1]->trigger();
            ctl(f).MnuOpcionsOrdre()[6]->trigger();
            QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Total desc"));
        }
        st::ColumnaCriteri = 2;
        st::ColumnaCriteriDesada = 2;
        st::OperadorCriteri = 0;
        st::TextCriteri = st::ValorCriteri = QStringLiteral("Categoria 1");
        st::CampCriteri = ranking::columnaPerCodi(2)->camp;
        st::CriteriAplicat = 1;
        hooks().SeleccionarCriteri = [] { ranking::SeleccionarCriteri(); };
        auto restaurar = qScopeGuard([] { st::treureCriteri(); });
        f->Form_Activate();
        QCOMPARE(st::NumFilesSeleccio, 3);
        QTableView *v = ctl(f).SgGim();
        GimModel *m = ctl(f).DtGim();
        for (int c = 0; c < GimModel::NumColumnes; ++c)
            v->setColumnHidden(c, false);
        const auto etiqueta = [m](int r) { return m->text(r, 16).mid(4).toInt(); };
        const auto filaDe = [&](int gimnasta) {
            for (int r = 0; r < m->participants(); ++r)
                if (etiqueta(r) == gimnasta)
                    return r;
            return -1;
        };
        const auto marcades = [&] {
            QList<int> t;
            for (int r = 0; r < m->participants(); ++r)
                if (m->seleccionada(r))
                    t << etiqueta(r);
            std::sort(t.begin(), t.end());
            return t;
        };
        QCOMPARE(marcades(), (QList<int>{0, 2, 4}));
        v->setCurrentIndex(m->index(filaDe(inici), columna));
        QList<int> vistos;
        // The keys go to the list where it stands: the cell a step lands on is the next key's.
        const auto premer = [&](const QString &tecles) {
            for (const QChar t : tecles) {
                QTest::keyClick(v, Qt::Key_Return, t == u'-' ? Qt::ShiftModifier : Qt::NoModifier);
                vistos << etiqueta(v->currentIndex().row());
            }
        };
        premer(abans);
        QList<int> queden{0, 2, 4};
        if (canvi == QLatin1String("afegir")) {
            // Another computer adds a participant of the category, listed first: not counted.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Institucio) "
                                      "values (20, 'AAA, Nova', 'Categoria 1', 'Club 1', 'tag 9')"));
            f->TimerRefresh();
        } else if (canvi.startsWith(QLatin1String("esborrar"))) {
            // Another computer deletes a participant.
            const int dorsal = canvi.mid(9).toInt();
            db.execute(QStringLiteral("delete from gim where Dorsal = ?"), {dorsal});
            queden.removeAll(dorsal - 10);
            f->TimerRefresh();
        } else if (canvi == QLatin1String("total")) {
            // This window sorts by total, highest first (4, 0, 1, 2, 3), and the user clicks
            // on the participant she stood on.
            ctl(f).MnuOpcionsOrdre()[1]->trigger();
            ctl(f).MnuOpcionsOrdre()[6]->trigger();
            QCOMPARE(st::ClausulaOrdreGim, QStringLiteral("Total desc"));
            v->setCurrentIndex(m->index(filaDe(2), 2));
        } else if (canvi == QLatin1String("empat")) {
            // Another computer's marks take 1 to the top, tied with 4: 1, 4, 0, 2, 3.
            db.execute(QStringLiteral("update gim set Total = ' 60.000' where Dorsal = 11"));
            f->TimerRefresh();
            QCOMPARE(etiqueta(0), 1);
            QCOMPARE(etiqueta(1), 4);
        } else if (canvi == QLatin1String("renumerar")) {
            // This window sorts by total, the list is renumbered in that order (Edit > Renumber),
            // and the user clicks on the participant she stood on.
            ctl(f).MnuOpcionsOrdre()[1]->trigger();
            ctl(f).MnuOpcionsOrdre()[6]->trigger();
            dialogs.answerButton(QMessageBox::Yes);
            ctl(f).MnuEditarRenumerar()->trigger();
            dialogs.clear();
            QCOMPARE(db.scalar(QStringLiteral("select Institucio from gim where Dorsal = 10")).toString(), QStringLiteral("tag 4"));
            QCOMPARE(db.scalar(QStringLiteral("select Institucio from gim where Dorsal = 12")).toString(), QStringLiteral("tag 1"));
            v->setCurrentIndex(m->index(filaDe(2), 2));
        } else if (canvi == QLatin1String("bescanvi")) {
            // Another computer swaps bibs 11 and 12, as its list's bib cells do.
            store::Transaction tx(db);
            for (const auto &[de, a] : {std::pair{11, -1}, std::pair{12, 11}, std::pair{-1, 12}}) {
                db.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {a, de});
                db.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {a, de});
            }
            tx.commit();
            f->TimerRefresh();
            QCOMPARE(m->text(filaDe(2), 1), QStringLiteral("11"));
        }
        QCOMPARE(marcades(), queden);
        premer(despres);
        QCOMPARE(vistos, vistes);
        QCOMPARE(marcades(), queden);
    }


    // ---- Typed digits of other scripts and a locked file (tester's probes) -------------------

    // A cell typed while another computer holds the file's write lock past the store's wait: the
    // failure is said, the file keeps its value and the list shows what the file holds.
    void lockedGridEditIsSaid_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("camp");
        QTest::newRow("mark") << 6 << "9.5" << "Corda";
        QTest::newRow("name") << 0 << "NOVA, Maria" << "Cognoms";
        QTest::newRow("bib") << 1 << "77" << "Dorsal";
        QTest::newRow("club") << 4 << "Club 2" << "Club";
    }
    void lockedGridEditIsSaid()
    {
        QFETCH(int, columna);
        QFETCH(QString, text);
        QFETCH(QString, camp);
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Corda = '08.000', Aro = '01.000', Total = ' 9.000', "
                                      "Licencia = 4711 where Dorsal = 10"));
        }
        auto f = obrir(path);
        QVERIFY(f);
        ctl(f).SgGim()->setColumnHidden(columna, false);
        const QString abans = ctl(f).DtGim()->text(fila(*f, 10), columna);
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            for (int i = 0; i < 3; ++i)
                dialogs.answerButton(QMessageBox::Ok);  // "the name changes", if asked
            escriure(*f, fila(*f, 10), columna, text);
        }
        QStringList dits;
        for (const auto &m : dialogs.messages())
            dits << m.text;
        dialogs.clear();
        store::Database db = store::Database::open(path);
        const QString ara = db.scalar(QStringLiteral("select [%1] from gim where Licencia = 4711").arg(camp)).toString();
        QCOMPARE(ara, abans);  // nothing written
        QCOMPARE(ctl(f).DtGim()->text(fila(*f, 10), columna), abans);
        // The refusal is said: a question about the change alone is not that.
        const int preguntes = columna == 0 || columna == 4 ? 1 : 0;  // the "it changes" question
        QVERIFY2(dits.size() > preguntes, qPrintable(QStringLiteral("nothing said; messages: [%1]").arg(dits.join(QStringLiteral(" | ")))));
    }

    // A registry licence typed into the new row while the file is locked: nobody is added, the
    // refusal is said and the new row is given up.
    void lockedLicenceTypedIntoTheNewRowIsSaid()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        st::SeguentDorsal = 15;
        const int abans = ctl(f).DtGim()->participants();
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            ctl(f).MnuEditarAfegir()->trigger();
            escriure(*f, ctl(f).DtGim()->participants(), 0, QStringLiteral("777"));
            processar();
        }
        QCOMPARE(gim(path, QStringLiteral("Cognoms"), 15), QVariant());
        QCOMPARE(ctl(f).DtGim()->participants(), abans);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114)), qPrintable(dialogs.lastMessage().text));
        dialogs.clear();
    }

    // ---- List columns dialog -------------------------------------------------------------------

    void listColumnsDialog()
    {
        const QString path = competicio();
        auto f = obrir(path);
        QVERIFY(f);
        Form8 &d = f->form8();
        QCOMPARE(d.windowTitle(), QStringLiteral("Columnes"));
        for (int k = 0; k < Form8::NumCaselles; ++k)
            QCOMPARE(d.ChGim[k]->isChecked(), k >= 4);
        // Defaults then Cancel: nothing changes.
        QTimer::singleShot(0, [&d] {
            QTest::mouseClick(d.BtDefecte, Qt::LeftButton);
            QTest::mouseClick(d.BtCancelar, Qt::LeftButton);
        });
        ctl(f).MnuOpcionsCol()->trigger();
        QVERIFY(common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("ColCat")).isEmpty());
        QVERIFY(!d.ChGim[0]->isChecked());
        // Defaults then OK: stored, and the list shows category and club.
        QTimer::singleShot(0, [&d] {
            QTest::mouseClick(d.BtDefecte, Qt::LeftButton);
            QTest::mouseClick(d.BtSortir, Qt::LeftButton);
        });
        f->botoManten(14)->trigger();
        QStringList valors;
        for (int k = 0; k < Form8::NumCaselles; ++k)
            valors << common::Settings::read(QStringLiteral("LlistatCompe"), Form8::clau(k));
        QCOMPARE(valors.join(QLatin1Char(',')), QStringLiteral("1,0,1,0,1,1,1,1,1,1,1"));
        QVERIFY(!ctl(f).SgGim()->isColumnHidden(2));
        QVERIFY(ctl(f).SgGim()->isColumnHidden(3));
        QVERIFY(!ctl(f).SgGim()->isColumnHidden(4));
    }

    // A participant's bib change, deletion, withdrawal or the renumbering on a sound file, with
    // another computer trying to commit before each statement the write makes (a newcomer with a
    // correction noted on her bib, or bib 12 moving to a new bib with her rows and correction).
    // Where it gets in, it comes before our write, whose reads then see it: our write goes
    // through, never refused as a damaged file, and every row of both is kept.
    void aSoundWriteWithAnotherComputerBeforeEachStatement_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("altre");
        QTest::addColumn<bool>("finestra");  // made through the list's grid and menus (else by the list's engine)
        for (bool finestra : {false, true})
            for (const char *write : {"bib change", "delete", "withdrawal", "renumbering"})
                for (const char *altre : {"newcomer", "bib 12 moves"})
                    QTest::addRow("%s, %s, %s", finestra ? "window" : "engine", write, altre)
                        << QString::fromLatin1(write) << QString::fromLatin1(altre) << finestra;
    }
    void aSoundWriteWithAnotherComputerBeforeEachStatement()
    {
        QFETCH(QString, write);
        QFETCH(QString, altre);
        QFETCH(bool, finestra);
        const QString path = competicio();
        qint64 clau = 0;
        {
            store::Database db = store::Database::open(path);
            for (const QString &t : {QStringLiteral("Correccions"), QStringLiteral("RutesMobils")})
                for (const QString &sql : QStringList{store::creacioTaulaPrograma(t)} + store::indexosTaulaPrograma(t))
                    db.execute(sql);
            db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna) values (11, 1, 'E1'), (12, 1, 'E2')"));
            clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11")).toLongLong();
            QVERIFY(clau != 0);
        }
        int intents = 0, passades = 0;
        store::sentenciaHook() = [&](store::Database &) {
            const int i = ++intents;
            const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
            store::setEsperaBloqueigMs(0);
            try {
                store::Database altra = store::Database::open(path);
                store::Transaction tx(altra);
                if (altre == QLatin1String("newcomer")) {
                    altra.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (?, ?)"), {1000 + i, QStringLiteral("ALTRE %1").arg(i)});
                    altra.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna) values (?, 2, 'E3')"), {1000 + i});
                } else {
                    const qint64 b = altra.scalar(QStringLiteral("select Dorsal from gim where Cognoms = 'GIMNASTA 2, Nom'")).toLongLong();
                    altra.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {2000 + i, b});
                    altra.execute(QStringLiteral("update Rot set Num = ? where Num = ?"), {2000 + i, b});
                    altra.execute(QStringLiteral("update Correccions set Num = ? where Num = ? and IdGim is null"), {2000 + i, b});
                }
                tx.commit();
                ++passades;
            } catch (const store::StoreError &) {
            }
        };
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        QString error;
        if (finestra) {
            const auto hook = std::exchange(store::sentenciaHook(), nullptr);
            auto f = obrir(path);
            QVERIFY(f);
            st::ClausulaOrdreGim = QStringLiteral("Cognoms desc");
            const int seva = fila(*f, 11);
            store::sentenciaHook() = hook;
            QString pregunta;
            if (write == QLatin1String("bib change")) {
                escriure(*f, seva, 1, QStringLiteral("900"));
            } else if (write == QLatin1String("delete")) {
                ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(seva, 0));
                dialogs.answerButton(QMessageBox::Yes);
                ctl(f).MnuEditarEsborrar()->trigger();
                pregunta = QStringLiteral("Segur que vols esborrar la gimnasta GIMNASTA 1, NOM ?.");
            } else if (write == QLatin1String("withdrawal")) {
                ctl(f).SgGim()->setCurrentIndex(ctl(f).DtGim()->index(seva, 0));
                dialogs.answerButton(QMessageBox::Yes);
                ctl(f).MnuBlocAfegir()->trigger();
                pregunta = QStringLiteral("Segur que vols donar de baixa la gimnasta GIMNASTA 1, NOM ?.");
            } else {
                dialogs.answerButton(QMessageBox::Yes);
                ctl(f).MnuEditarRenumerar()->trigger();
                pregunta = common::Missatge(458) + QStringLiteral("\t\n\n") + common::Missatge(459);
            }
            processar();
            store::sentenciaHook() = nullptr;
            QStringList dit;
            for (const auto &m : dialogs.messages())
                dit << m.text;
            dialogs.clear();
            dit.removeAll(pregunta);
            error = dit.join(QStringLiteral(" | "));
        } else try {
            store::Database db = store::Database::open(path);
            std::optional<qint64> feta;
            if (write == QLatin1String("bib change"))
                feta = llista::ambLaClau(db, clau, [&](qint64 d) { llista::canviarDorsal(db, d, 900); });
            else if (write == QLatin1String("delete"))
                feta = llista::ambLaClau(db, clau, [&](qint64 d) { llista::esborrar(db, {d}, true); });
            else if (write == QLatin1String("withdrawal"))
                feta = llista::ambLaClau(db, clau, [&](qint64 d) {
                    QVERIFY(llista::donarDeBaixa(db, d));
                    llista::esborrar(db, {d}, true);
                });
            else
                llista::renumerar(db, QStringLiteral("Cognoms desc")), feta = 0;
            if (!feta)
                error = QStringLiteral("she was not found by her key");
        } catch (const store::StoreError &e) {
            error = QString::number(e.number()) + u' ' + e.description();
        }
        store::sentenciaHook() = nullptr;
        QVERIFY(intents > 0);
        store::Database db = store::Database::open(path);
        QStringList faltes;
        if (!error.isEmpty())
            faltes << QStringLiteral("our write failed: ") + error;
        // Each participant of the competition with her two rows under her bib and name, each
        // newcomer with none; hers as the write left her.
        for (const QVariantList &r : db.rows(QStringLiteral("select g.Dorsal, g.Cognoms, g.IdGim, (select count(*) from Rot not indexed where "
                                                            "Num = g.Dorsal and Nom = g.Cognoms) from gim g not indexed order by g.Dorsal"))) {
            const bool nou = r.value(1).toString().startsWith(QLatin1String("ALTRE"));
            if (r.value(3).toInt() != (nou ? 0 : 2))
                faltes << QStringLiteral("%1 %2 has %3 rows").arg(r.value(0).toString(), r.value(1).toString(), r.value(3).toString());
        }
        const int seus = db.scalar(QStringLiteral("select count(*) from gim not indexed where IdGim = ?"), {clau}).toInt();
        const int baixes = db.scalar(QStringLiteral("select count(*) from Baixes not indexed where IdGim = ?"), {clau}).toInt();
        const bool fora = write == QLatin1String("delete") || write == QLatin1String("withdrawal");
        if (seus != (fora ? 0 : 1) || baixes != (write == QLatin1String("withdrawal") ? 1 : 0))
            faltes << QStringLiteral("she is %1 times in the list and %2 in the withdrawals").arg(seus).arg(baixes);
        if (write == QLatin1String("bib change") && db.scalar(QStringLiteral("select Dorsal from gim where IdGim = ?"), {clau}).toLongLong() != 900)
            faltes << QStringLiteral("her bib is not 900");
        // The corrections: hers followed her or went with her; bib 12's and each newcomer's stay on
        // their participant's bib.
        const int nous = db.scalar(QStringLiteral("select count(*) from gim not indexed where Cognoms like 'ALTRE *'")).toInt();
        if (altre == QLatin1String("newcomer") && nous != passades)
            faltes << QStringLiteral("%1 newcomers committed, %2 in the file").arg(passades).arg(nous);
        const int correccions = db.scalar(QStringLiteral("select count(*) from Correccions not indexed")).toInt();
        const int esperades = (fora ? 0 : 1) + 1 + (altre == QLatin1String("newcomer") ? passades : 0);
        if (correccions != esperades)
            faltes << QStringLiteral("%1 corrections where %2 were kept").arg(correccions).arg(esperades);
        const int soltes = db.scalar(QStringLiteral("select count(*) from Correccions c not indexed where not exists "
                                                    "(select * from gim g where g.Dorsal = c.Num)")).toInt();
        if (soltes != 0)
            faltes << QStringLiteral("%1 corrections on a bib nobody holds").arg(soltes);
        if (const QStringList p = db.integrityProblems(); !p.isEmpty())
            faltes << p;
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("; ")) + QStringLiteral(" (the other computer committed %1 of %2 times)").arg(passades).arg(intents)));
    }

};

TORVEL_TEST_CLASS(TstLlista)
#include "tst_llista.moc"
