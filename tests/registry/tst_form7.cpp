// The registry browser driven through its widgets: opening, each list kind (captions, columns,
// combos, counts, commands), the incremental search, sort and selection, the select-all
// thresholds, the keys of the grid, typing in the lists edited in place, and the clean-up when it
// closes.
#include <QtTest>

#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QToolBar>

#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "registry/llistatmodel.h"
#include "registry/ui/form7.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

using namespace registry;
using namespace registry::ui;
using namespace registrytest;
namespace st = common::state;

namespace {

GraellaLlistat *graella(Form7 &f)
{
    return static_cast<GraellaLlistat *>(f.SgLlistat);
}

QStringList captionsVisibles(Form7 &f)
{
    QStringList out;
    QAbstractItemModel *m = f.SgLlistat->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!f.SgLlistat->isColumnHidden(c))
            out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

QVariant valorActual(Form7 &f, int columna)
{
    return f.cella(f.filaActual(), columna);
}

// Types into the grid: the first key opens the cell's editor, the rest go to it.
void teclejar(Form7 &f, const QString &text)
{
    for (const QChar c : text) {
        QWidget *ed = graella(f)->delegat()->editorObert();
        QTest::keyClick(ed ? ed : static_cast<QWidget *>(f.SgLlistat), c.toLatin1());
    }
}

QString general1(const QString &sql, const QVariantList &params = {})
{
    store::Database db = store::Database::open(general());
    return db.scalar(sql, params).toString();
}

}  // namespace

class TstForm7 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    QList<int> modesFitxa;
    int inscripcions = 0;
    QList<QList<qint64>> esborrats;

    std::unique_ptr<Form7> obrir()
    {
        auto f = std::make_unique<Form7>();
        f->show();
        return f;
    }

    void omplir()
    {
        store::Database db = store::Database::open(general());
        club(db, 3, QStringLiteral("Club Ribes"), QStringLiteral("Federació Catalana"));
        club(db, 7, QStringLiteral("L'Aurora"), QStringLiteral("Federació Balear"), false);
        gimnasta(db, 12, QStringLiteral("Garcia, Anna"), QStringLiteral("Club Ribes"));
        gimnasta(db, 5, QStringLiteral("Abad, Marta"), QStringLiteral("L'Aurora"));
        gimnasta(db, 120, QStringLiteral("GARRIGA, Laia"), QStringLiteral("Club Ribes"));
        gimnasta(db, 40, QStringLiteral("Altra, Disciplina"), QString(), QStringLiteral("Fem"));
        jutge(db, 2, QStringLiteral("Puig, Núria"), QStringLiteral("Nacional"));
        jutge(db, 1, QStringLiteral("Vila, Olga"), QStringLiteral("Internacional"));
        entrenador(db, 4, QStringLiteral("Roca, Pau"), QStringLiteral("Club Ribes"));
        categoria(db, QStringLiteral("Aleví"), false, true);
        categoria(db, QStringLiteral("Benjamí"));
        categoria(db, QStringLiteral("Base"), true);
        federacio(db, QStringLiteral("Federació Catalana"), QStringLiteral("FCG"));
        categoriaJutge(db, QStringLiteral("Nacional"), true);
    }

    void triar(Form7 &f, int tipus)
    {
        static const int botons[] = {1, 2, 5, 3, 6, 7, 4, 8};
        f.boto(botons[tipus])->trigger();
        QCOMPARE(st::TipusLlistatGeneral, tipus);
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void init()
    {
        restaurarGeneral();
        env->clearSettings();
        st::Idioma = 1;
        st::TextCap = QStringLiteral("(Cap)");
        st::NomBaseDades.clear();
        st::TipusLlistatGeneral = 20;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        hooks() = Hooks();
        modesFitxa.clear();
        inscripcions = 0;
        esborrats.clear();
        omplir();
    }

    void cleanup()
    {
        hooks() = Hooks();
        dialogs.reset();
    }

    // Opening with nothing stored: 9285 x 7080 twips, centred across, a third down; the gymnast
    // list with its count and highest code, the default row height.
    void opensOnTheGymnastList()
    {
        auto f = obrir();
        using common::units::pixelsToTwips;
        QVERIFY(qAbs(pixelsToTwips(f->width()) - 9285) <= 30);
        QVERIFY(qAbs(pixelsToTwips(f->height()) - 7080) <= 30);
        const QRect pantalla = f->screen()->availableGeometry();
        QVERIFY(qAbs(f->x() - (pantalla.x() + (pantalla.width() - f->width()) / 2)) <= 1);
        QVERIFY(qAbs(f->y() - (pantalla.y() + (pantalla.height() - f->height()) / 3)) <= 1);
        QCOMPARE(st::TipusLlistatGeneral, int(Gimnastes));
        QVERIFY(f->MnuLlistatsGim->isChecked());
        QVERIFY(f->boto(1)->isChecked());
        QCOMPARE(f->windowTitle(), QStringLiteral("Llistat de gimnastes"));
        QCOMPARE(f->LbOrdreNum->text(), QStringLiteral("3"));
        QCOMPARE(st::MaximaLlicencia, 120);
        QCOMPARE(f->SgLlistat->model()->rowCount(), 3);
        QCOMPARE(f->SgLlistat->currentIndex().column(), 0);
        QCOMPARE(f->SgLlistat->verticalHeader()->defaultSectionSize(),
                 qMax(common::units::twipsToPixels(239.811), f->fontMetrics().height() + 2));
        // The commands whose windows are not in the program stay disabled.
        QVERIFY(!f->MnuEditarModificar->isEnabled());
        QVERIFY(!f->MnuEinesGim->isEnabled());
        QVERIFY(!f->MnuLlistatsImprimir->isEnabled());
        // Choosing the list shown again through its menu entry changes nothing.
        f->TxBus->setText(QStringLiteral("gar"));
        const int fila = f->filaActual();
        f->MnuLlistatsGim->trigger();
        QCOMPARE(f->filaActual(), fila);
    }

    // Each list: window caption, column captions, combos, count, the marks command.
    void listKinds_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("captio");
        QTest::addColumn<QStringList>("primeres");  // the first visible column captions
        QTest::addColumn<int>("visibles");
        QTest::addColumn<int>("entradesOrdre");
        QTest::addColumn<QString>("tots");
        QTest::addColumn<QString>("recompte");
        QTest::addColumn<int>("files");
        QTest::newRow("gymnasts") << 1 << int(Gimnastes) << "Llistat de gimnastes"
                                  << QStringList{"Codi", "Gimnasta", "Llicència", "D.N.I.", "Data naixement",
                                                 "Primera Categoria", "Segona Categoria", "Equip", "Federació"}
                                  << 16 << 15 << "(Tots)" << "3" << 3;
        QTest::newRow("clubs") << 1 << int(Clubs) << "Llistat d'equips" << QStringList{"", "Codi", "Equip", "Llicència", "N.I.F."}
                               << 18 << 15 << "(Totes)" << "2" << 2;
        QTest::newRow("categories") << 1 << int(Categories) << "Llistat de categories de gimnastes"
                                    << QStringList{"", "Categoria gimnasta", "Notes D corda", "Notes D cèrcol"} << 8 << 0
                                    << "" << "" << 3;
        QTest::newRow("judges") << 1 << int(Jutges) << "Llistat de jutgesses"
                                << QStringList{"Codi", "Jutgessa", "Llicència", "D.N.I.", "Data naixement", "Categoria",
                                               "Federació", ""}
                                << 17 << 16 << "(Totes)" << "2" << 2;
        QTest::newRow("federations") << 1 << int(Federacions) << "Llistat de federacions"
                                     << QStringList{"", "", "Federació", "Sigles"} << 4 << 0 << "" << "" << 1;
        QTest::newRow("judge categories") << 1 << int(CategoriesJutges) << "Llistat de categories de jutgesses"
                                          << QStringList{"", "Categoria jutgessa"} << 2 << 0 << "" << "" << 1;
        QTest::newRow("coaches") << 1 << int(Entrenadors) << "Llistat d'entrenadors"
                                 << QStringList{"Codi", "Entrenador", "Llicència"} << 15 << 14 << "(Tots)" << "1" << 1;
        QTest::newRow("coach categories") << 1 << int(CategoriesEntrenadors) << "Llistat de categories d'entrenadors"
                                          << QStringList{"", "Categoria entrenador"} << 2 << 0 << "" << "" << 0;
        QTest::newRow("coaches, Spanish") << 2 << int(Entrenadors) << "Listado de entrenadores"
                                          << QStringList{"Código"} << 15 << 14 << "(Todos)" << "1" << 1;
    }
    void listKinds()
    {
        QFETCH(int, idioma);
        QFETCH(int, tipus);
        QFETCH(QString, captio);
        QFETCH(QStringList, primeres);
        QFETCH(int, visibles);
        QFETCH(int, entradesOrdre);
        QFETCH(QString, tots);
        QFETCH(QString, recompte);
        QFETCH(int, files);
        st::Idioma = idioma;
        st::TextCap = common::Missatge(8);
        auto f = obrir();
        triar(*f, tipus);
        QCOMPARE(f->windowTitle(), captio);
        const QStringList captions = captionsVisibles(*f);
        QCOMPARE(captions.size(), visibles);
        QCOMPARE(captions.mid(0, primeres.size()), primeres);
        QCOMPARE(f->CbOrdre->count(), entradesOrdre);
        QCOMPARE(f->CbOrdre->isVisible(), entradesOrdre > 0);
        QCOMPARE(f->CbSelec->isVisible(), entradesOrdre > 0);
        if (entradesOrdre > 0) {
            QCOMPARE(f->CbOrdre->currentIndex(), 0);
            QCOMPARE(f->CbSelec->itemText(0), tots);
            QCOMPARE(f->CbSelec->currentIndex(), 0);
        }
        QCOMPARE(f->LbOrdreNum->text(), recompte);
        QCOMPARE(f->SgLlistat->model()->rowCount(), files);
        QCOMPARE(f->MnuEditarSelect->isEnabled(), teMarcaSeleccio(tipus));
        QCOMPARE(f->boto(16)->isEnabled(), teMarcaSeleccio(tipus));
        QCOMPARE(f->MnuEditarAfegir->isEnabled(), esEditatALaGraella(tipus));
        if (tipus == Federacions)
            QCOMPARE(f->SgLlistat->verticalHeader()->defaultSectionSize(),
                     qMax(common::units::twipsToPixels(360), f->fontMetrics().height() + 2));
    }

    // The commands of the record cards, the inscription and the tools are enabled per list once
    // their windows are in the program.
    void commandsPerList()
    {
        hooks().mostrarFitxa = [this](Form7 &, int mode) { modesFitxa << mode; };
        hooks().mostrarInscripcio = [this](Form7 &) { ++inscripcions; };
        hooks().mostrarAparells = [](Form7 &, const QString &) {};
        hooks().mostrarCanviAutomatic = [](Form7 &) {};
        hooks().mostrarSubstitucio = [](Form7 &) {};
        auto f = obrir();
        struct Cas { int tipus; bool fitxa, inscripcio, aparells, canvi, subs; };
        for (const Cas &c : {Cas{Gimnastes, true, true, false, true, true}, Cas{Clubs, true, false, false, false, true},
                             Cas{Categories, false, false, true, false, false}, Cas{Jutges, true, true, false, false, true},
                             Cas{Federacions, false, false, false, false, false}, Cas{Entrenadors, true, true, false, false, true}}) {
            triar(*f, c.tipus);
            QCOMPARE(f->MnuEditarModificar->isEnabled(), c.fitxa);
            QCOMPARE(f->boto(11)->isEnabled(), c.fitxa);
            QCOMPARE(f->MnuEinesGim->isEnabled(), c.inscripcio);
            QCOMPARE(f->MnuEinesAparells->isEnabled(), c.aparells);
            QCOMPARE(f->MnuEinesCanvi->isEnabled(), c.canvi);
            QCOMPARE(f->MnuEinesSubs->isEnabled(), c.subs);
        }
        triar(*f, Jutges);
        QCOMPARE(f->MnuEinesGim->text(), QStringLiteral("&Inscripció jutgesses competició"));
        QCOMPARE(f->MnuEinesSubs->text(), QStringLiteral("&Substituïr valors del Llistat Jutgesses"));
    }

    // The incremental search: codes by their digits, names without regard to case, the first
    // name for an empty box; with a selection that leaves the record out the grid stays.
    void incrementalSearch()
    {
        auto f = obrir();
        QTest::keyClicks(f->TxBus, QStringLiteral("12"));
        QCOMPARE(valorActual(*f, 0).toInt(), 12);
        f->TxBus->setText(QStringLiteral("120"));
        QCOMPARE(valorActual(*f, 0).toInt(), 120);
        f->TxBus->setText(QStringLiteral("gar"));
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("Garcia, Anna"));
        f->TxBus->setText(QStringLiteral("GARR"));
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("GARRIGA, Laia"));
        f->TxBus->clear();
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("Abad, Marta"));
        f->TxBus->setText(QStringLiteral("zzz"));
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("Abad, Marta"));
        // Enter in the box searches again and keeps the focus there.
        f->TxBus->setFocus();
        QTest::keyClick(f->TxBus, Qt::Key_Return);
        QCOMPARE(f->TxBus->text(), QStringLiteral("zzz"));

        f->CbSelec->setCurrentIndex(f->CbSelec->findText(QStringLiteral("L'Aurora")));
        QCOMPARE(f->SgLlistat->model()->rowCount(), 1);
        f->TxBus->setText(QStringLiteral("gar"));
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("Abad, Marta"));

        // Categories: digits are searched among the names.
        {
            store::Database db = store::Database::open(general());
            categoria(db, QStringLiteral("12 anys"));
        }
        triar(*f, Categories);
        f->TxBus->setText(QStringLiteral("12"));
        QCOMPARE(valorActual(*f, 1).toString(), QStringLiteral("12 anys"));
    }

    // Sort and selection: the sort column then the name; the selection count; F5 keeps the
    // chosen entry while it has rows and falls back to the whole list when it has none.
    void sortAndSelection()
    {
        auto f = obrir();
        f->CbOrdre->setCurrentIndex(1);  // Codi
        QCOMPARE(f->cella(0, 0).toInt(), 5);
        QCOMPARE(f->cella(2, 0).toInt(), 120);
        QCOMPARE(f->LbOrdreNum->text(), QStringLiteral("3"));
        QCOMPARE(f->LbSelecNum->text(), QString());
        QCOMPARE(f->descripcio().ordre, 1);

        f->CbSelec->setCurrentIndex(f->CbSelec->findText(QStringLiteral("Club Ribes")));
        QCOMPARE(f->SgLlistat->model()->rowCount(), 2);
        QCOMPARE(f->LbSelecNum->text(), QStringLiteral("2"));
        QCOMPARE(st::NumRegistresSeleccio, 2);
        QCOMPARE(f->cella(0, 0).toInt(), 12);  // still sorted by code
        QVERIFY(f->descripcio().ambSeleccio);
        QCOMPARE(f->descripcio().seleccio, QStringLiteral("Club Ribes"));

        f->MnuEditarOrder->trigger();  // F5
        QCOMPARE(f->CbSelec->currentText(), QStringLiteral("Club Ribes"));
        QCOMPARE(f->LbSelecNum->text(), QStringLiteral("2"));
        QCOMPARE(f->SgLlistat->model()->rowCount(), 2);

        {
            store::Database db = store::Database::open(general());
            db.execute(QStringLiteral("update Gimnasta set Club = 'L''Aurora'"));
        }
        f->MnuEditarOrder->trigger();
        QCOMPARE(f->CbSelec->currentIndex(), 0);
        QCOMPARE(f->SgLlistat->model()->rowCount(), 3);
        QCOMPARE(f->LbSelecNum->text(), QString());

        // Choosing the all-entry of the clubs list empties the count.
        triar(*f, Clubs);
        f->CbSelec->setCurrentIndex(f->CbSelec->findText(QStringLiteral("Federació Balear")));
        QCOMPARE(f->LbSelecNum->text(), QStringLiteral("1"));
        f->CbSelec->setCurrentIndex(0);
        QCOMPARE(f->LbSelecNum->text(), QString());
        QCOMPARE(f->SgLlistat->currentIndex().column(), 1);
    }

    // Select all / deselect all: the question follows the count of marked rows and its
    // threshold; No changes nothing.
    void selectAllThresholds_data()
    {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<int>("extraMarcades");
        QTest::addColumn<int>("pregunta");
        QTest::newRow("judge categories, two marked") << int(CategoriesJutges) << 0 << 441;
        QTest::newRow("judge categories, three marked") << int(CategoriesJutges) << 1 << 439;
        QTest::newRow("clubs, two marked") << int(Clubs) << 0 << 439;
        QTest::newRow("categories, one marked") << int(Categories) << -1 << 441;
    }
    void selectAllThresholds()
    {
        QFETCH(int, tipus);
        QFETCH(int, extraMarcades);
        QFETCH(int, pregunta);
        {
            store::Database db = store::Database::open(general());
            if (extraMarcades > 0)
                categoriaJutge(db, QStringLiteral("Autonòmica"), true);
            if (extraMarcades < 0)
                db.execute(QStringLiteral("update Categoria set Selec = false where Categoria = 'Aleví'"));
        }
        auto f = obrir();
        triar(*f, tipus);
        const QString taula = taulaLlistat(tipus);
        const QString abans = general1(QStringLiteral("select group_concat(selec) from %1").arg(taula));
        (*dialogs)->answerButton(QMessageBox::No);
        f->boto(16)->trigger();
        QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(pregunta));
        QCOMPARE((*dialogs)->lastMessage().title, QStringLiteral("Control del Llistat"));
        QCOMPARE((*dialogs)->lastMessage().icon, QMessageBox::Question);
        QCOMPARE(general1(QStringLiteral("select group_concat(selec) from %1").arg(taula)), abans);
        (*dialogs)->answerButton(QMessageBox::Yes);
        f->boto(16)->trigger();
        const int marcades = general1(QStringLiteral("select count(*) from %1 where selec = true and %1 <> '(Cap)'").arg(taula)).toInt();
        if (pregunta == 439) {
            QCOMPARE(marcades, 0);
            QCOMPARE(general1(QStringLiteral("select selec from %1 where %1 = '(Cap)'").arg(taula)).toInt(), -1);
        } else {
            QVERIFY(marcades > 0);
            if (tipus == Categories)
                QCOMPARE(general1(QStringLiteral("select Selec from Categoria where Categoria = 'Base'")).toInt(), 0);
        }
        QCOMPARE(f->SgLlistat->currentIndex().column(), 0);
    }

    // The mark of a row: Enter in the federation list toggles it; a group of categories never
    // takes it; the clubs list toggles through the command.
    void toggleMark()
    {
        auto f = obrir();
        triar(*f, Federacions);
        f->anarA(0, 2);
        f->SgLlistat->setFocus();
        QCOMPARE(general1(QStringLiteral("select selec from Federacio where abre = 'FCG'")).toInt(), -1);
        QTest::keyClick(f->SgLlistat, Qt::Key_Return);
        QCOMPARE(general1(QStringLiteral("select selec from Federacio where abre = 'FCG'")).toInt(), 0);
        QCOMPARE(f->SgLlistat->currentIndex().column(), 0);
        QCOMPARE(f->SgLlistat->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        triar(*f, Categories);
        f->anarA(0, 1);  // Base, a group
        QCOMPARE(f->cella(0, 1).toString(), QStringLiteral("Base"));
        QCOMPARE(f->SgLlistat->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
        f->MnuEditarSelect->trigger();
        QCOMPARE(general1(QStringLiteral("select Selec from Categoria where Categoria = 'Base'")).toInt(), 0);
        QCOMPARE(f->SgLlistat->currentIndex().column(), 0);
        // A click on the group's check box is refused as well.
        QVERIFY(!f->SgLlistat->model()->setData(f->SgLlistat->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));

        triar(*f, Clubs);
        f->anarA(1, 1);  // L'Aurora, unmarked
        f->MnuEditarSelect->trigger();
        QCOMPARE(general1(QStringLiteral("select selec from Club where licencia = 7")).toInt(), -1);
    }

    // A cell of a row another computer deleted since the list was read, and entered again under the
    // same name and abbreviation (it gets a key of its own): the newcomer is not written, the row
    // gone is said.
    void cellOfARowGoneElsewhere()
    {
        auto f = obrir();
        triar(*f, Federacions);
        f->anarA(0, 2);
        f->SgLlistat->setFocus();
        const QVariant nom = f->cella(0, 2);
        QCOMPARE(nom.toString(), QStringLiteral("Federació Catalana"));
        {
            store::Database altre = store::Database::open(registrytest::general());
            altre.execute(QStringLiteral("delete from Federacio where abre = 'FCG'"));
            altre.execute(QStringLiteral("insert into Federacio (Federacio, abre, selec) values (?, 'FCG', -1)"), {nom});
        }
        QTest::keyClick(f->SgLlistat, Qt::Key_Return);
        QCOMPARE(general1(QStringLiteral("select selec from Federacio where abre = 'FCG'")).toInt(), -1);
        QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
    }

    // Typing in the lists edited in place: a new row at the end with the cursor in the name
    // column; an apostrophe becomes "´"; the difficulty columns take 8,5 as 8.5, clear 10 and
    // refuse a fourth character; the name is trimmed; a duplicate name is reported; a federation's
    // name is trimmed too.
    void typingInCategories()
    {
        auto f = obrir();
        triar(*f, Categories);
        f->MnuEditarAfegir->trigger();
        QCOMPARE(f->SgLlistat->model()->rowCount(), 4);
        QCOMPARE(f->filaActual(), 3);
        QCOMPARE(f->SgLlistat->currentIndex().column(), 1);
        QCOMPARE(general1(QStringLiteral("select Rit from Categoria where rowid = ?"), {f->rowidActual()}).toInt(), -1);
        teclejar(*f, QStringLiteral("L'Hospi "));
        graella(*f)->desarEdicio();
        QCOMPARE(f->cella(3, 1).toString(), QStringLiteral("L´Hospi"));

        f->anarA(3, 7);
        teclejar(*f, QStringLiteral("8,5"));
        graella(*f)->desarEdicio();
        QCOMPARE(f->cella(3, 7).toString(), QStringLiteral("8.5"));
        f->anarA(3, 8);
        teclejar(*f, QStringLiteral("10"));
        graella(*f)->desarEdicio();
        QVERIFY(f->cella(3, 8).toString().isEmpty());
        f->anarA(3, 9);
        teclejar(*f, QStringLiteral("9.55a"));
        QCOMPARE(qobject_cast<QLineEdit *>(graella(*f)->delegat()->editorObert())->text(), QStringLiteral("9.5"));
        graella(*f)->desarEdicio();
        QCOMPARE(f->cella(3, 9).toString(), QStringLiteral("9.5"));

        // The new row stays in the list after a refresh.
        f->MnuEditarOrder->trigger();
        QCOMPARE(f->SgLlistat->model()->rowCount(), 4);

        // A name already stored is refused and the row keeps its name.
        f->anarA(3, 1);
        teclejar(*f, QStringLiteral("base"));
        graella(*f)->desarEdicio();
        QCOMPARE((*dialogs)->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(f->cella(3, 1).toString(), QStringLiteral("L´Hospi"));

        // Federations: a new row is marked with the cursor in the name column; the abbreviation
        // takes four characters.
        triar(*f, Federacions);
        f->boto(10)->trigger();
        QCOMPARE(f->SgLlistat->currentIndex().column(), 2);
        QCOMPARE(f->SgLlistat->model()->index(f->filaActual(), 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        f->anarA(f->filaActual(), 3);
        teclejar(*f, QStringLiteral("ABCDE"));
        graella(*f)->desarEdicio();
        QCOMPARE(f->cella(f->filaActual(), 3).toString(), QStringLiteral("ABCD"));
        // Any text of these lists is stored without the blanks typed around it.
        f->anarA(f->filaActual(), 2);
        teclejar(*f, QStringLiteral("Fed Nova  "));
        graella(*f)->desarEdicio();
        QCOMPARE(f->cella(f->filaActual(), 2).toString(), QStringLiteral("Fed Nova"));
    }

    // Delete in an in-place list: with a cell being edited the edit is dropped and nothing is
    // deleted; otherwise the current row goes to the deletion.
    void deleteInPlaceList()
    {
        auto f = obrir();
        triar(*f, CategoriesJutges);
        QVERIFY(!f->MnuEditarEsborrar->isEnabled());
        f->close();
        hooks().esborrarFiles = [this](Form7 &, const QList<qint64> &ids) { esborrats << ids; };
        f = obrir();
        triar(*f, CategoriesJutges);
        QVERIFY(f->MnuEditarEsborrar->isEnabled());
        f->anarA(0, 1);
        teclejar(*f, QStringLiteral("Regional"));
        QVERIFY(graella(*f)->editant());
        f->MnuEditarEsborrar->trigger();
        QVERIFY(!graella(*f)->editant());
        QVERIFY(esborrats.isEmpty());
        QCOMPARE(f->cella(0, 1).toString(), QStringLiteral("Nacional"));
        f->MnuEditarEsborrar->trigger();
        QCOMPARE(esborrats.size(), 1);
        QCOMPARE(esborrats.first(), QList<qint64>{f->rowidActual()});
    }

    // The keys of the person lists: Enter opens the card, Insert a new card, Delete the card in
    // delete mode over the current row only, Space adds the row to the selection, Tab goes to
    // the search box, letters do nothing.
    void personListKeys()
    {
        QList<int> seleccionadesEnFitxa;
        hooks().mostrarFitxa = [&](Form7 &f, int mode) {
            modesFitxa << mode;
            seleccionadesEnFitxa = f.filesSeleccionades();
        };
        auto f = obrir();
        f->SgLlistat->setFocus();
        f->anarA(1, 0);
        QTest::keyClick(f->SgLlistat, Qt::Key_Return);
        QTest::keyClick(f->SgLlistat, Qt::Key_Insert);
        QCOMPARE(modesFitxa, (QList<int>{0, 1}));
        QCOMPARE(st::ModeFitxa, 1);
        QTest::keyClick(f->SgLlistat, Qt::Key_Space);
        QCOMPARE(f->filesSeleccionades(), QList<int>{1});
        // One other row selected: it is unselected and the current one goes to the card.
        f->anarA(2, 0);
        QTest::keyClick(f->SgLlistat, Qt::Key_Delete);
        QCOMPARE(modesFitxa.last(), 2);
        QCOMPARE(seleccionadesEnFitxa, QList<int>{2});
        QVERIFY(f->filesSeleccionades().isEmpty());
        QCOMPARE(f->SgLlistat->currentIndex().column(), 1);
        QTest::keyClicks(f->SgLlistat, QStringLiteral("ab"));
        QCOMPARE(modesFitxa.size(), 3);
        QTest::keyClick(f->SgLlistat, Qt::Key_Tab);
        QVERIFY(f->TxBus->hasFocus() || QApplication::focusWidget() == nullptr);
        QCOMPARE(f->SgLlistat->currentIndex().column(), 0);
    }

    // The inscription: with no row selected the current row is taken; rows dropped on the
    // toolbar run it too.
    void inscription()
    {
        QList<int> files;
        hooks().mostrarInscripcio = [&](Form7 &f) {
            ++inscripcions;
            files = f.filesSeleccionades();
        };
        auto f = obrir();
        triar(*f, Jutges);
        f->anarA(1, 0);
        f->MnuEinesGim->trigger();
        QCOMPARE(inscripcions, 1);
        QCOMPARE(files, QList<int>{1});

        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("application/x-torvel-registre"), "1");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->TbLlistat, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->TbLlistat, &drop);
        QTRY_COMPARE(inscripcions, 2);
        delete mime;
    }

    // Row heights are kept per list: leaving the clubs list stores its height under its key and
    // coming back restores it.
    void rowHeightPerList()
    {
        auto f = obrir();
        triar(*f, Clubs);
        f->SgLlistat->verticalHeader()->setDefaultSectionSize(40);
        triar(*f, Categories);
        QCOMPARE(common::Settings::read(QStringLiteral("LlistatGeneral"), QStringLiteral("1RowHeight")),
                 QString::number(common::units::pixelsToTwips(40)));
        QVERIFY(f->SgLlistat->verticalHeader()->defaultSectionSize() != 40);
        triar(*f, Clubs);
        QCOMPARE(f->SgLlistat->verticalHeader()->defaultSectionSize(), 40);
    }

    // Closing: nameless rows deleted, the category selection restored, the window's place
    // stored, no list, and the order of passage renumbered only after an inscription.
    void closing()
    {
        const QString comp = env->path(QStringLiteral("comp.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.withMarks = false;
        testsupport::buildCompetition(comp, spec);
        {
            store::Database db = store::Database::open(comp);
            db.execute(QStringLiteral("update Rot set OrdrePas = OrdrePas + 100"));
        }
        st::NomBaseDades = comp;
        int aparells = 0;
        int imatges = 0;
        hooks().llegirAparellsConjunts = [&] { ++aparells; };
        hooks().tancarImatgesImpressio = [&] { ++imatges; };
        const QString ordre = QStringLiteral("select group_concat(OrdrePas) from (select OrdrePas from Rot order by Subdivisio, Rotacio, OrdrePas)");
        auto ordreDe = [&] {
            store::Database db = store::Database::open(comp);
            return db.scalar(ordre).toString();
        };
        const QString abans = ordreDe();

        auto f = obrir();
        triar(*f, Categories);
        f->MnuEditarAfegir->trigger();  // left without a name
        {
            store::Database db = store::Database::open(general());
            db.execute(QStringLiteral("update Categoria set Selec = false"));
        }
        f->move(50, 60);
        f->boto(25)->trigger();
        QVERIFY(!f->isVisible());
        QCOMPARE(st::TipusLlistatGeneral, 20);
        QCOMPARE(general1(QStringLiteral("select count(*) from Categoria where Categoria is null")).toInt(), 0);
        QCOMPARE(general1(QStringLiteral("select Selec from Categoria where Categoria = 'Benjamí'")).toInt(), -1);
        QCOMPARE(common::Settings::read(QStringLiteral("LlistatGeneral"), QStringLiteral("WindowState")), QStringLiteral("0"));
        QCOMPARE(common::Settings::read(QStringLiteral("LlistatGeneral"), QStringLiteral("Left")),
                 QString::number(common::units::pixelsToTwips(50)));
        QVERIFY(!common::Settings::read(QStringLiteral("LlistatGeneral"), QStringLiteral("2RowHeight")).isEmpty());
        QCOMPARE(aparells, 1);
        QCOMPARE(imatges, 1);
        QCOMPARE(ordreDe(), abans);

        // After an inscription the order of passage becomes 1..n.
        f = obrir();
        QCOMPARE(f->x(), 50);
        f->inscritA(comp);
        f->close();
        QStringList esperat;
        const int n = abans.split(QLatin1Char(',')).size();
        for (int i = 1; i <= n; ++i)
            esperat << QString::number(i);
        QCOMPARE(ordreDe(), esperat.join(QLatin1Char(',')));
        st::NomBaseDades.clear();
    }
};

TORVEL_TEST_CLASS(TstForm7)
#include "tst_form7.moc"
