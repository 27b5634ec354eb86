// The layout editor window driven offscreen: the layer the display shows decides the tab; cells take
// digits only and some boxes stay ticked; OK saves and leaves the display its word, cancel leaves
// nothing saved; the built-in layouts after a confirmation; the import from the general tab; and the
// display opening the editor on F12 through the program's wiring.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <optional>
#include <QTimer>
#include <QtTest>
#include <cerrno>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "display/ui/hooks.h"
#include "display/ui/panel.h"
#include "display_editor/taules.h"
#include "display_editor/ui/hooks.h"
#include "display_editor/ui/restringpanel.h"
#include "store/database.h"
#include "support/limitfitxers.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

using namespace display_editor;
using display_editor::ui::RestringPanel;
namespace st = common::state;

class TstRestringPanel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString rscreen;
    QString original;
    display::Capa capa = display::Capa::Notes;
    bool equips = false;
    QStringList tags;
    QStringList fets;
    int tempsCrono = 30;

    QVector<Fila> files(Taula t)
    {
        store::Database db = store::Database::open(rscreen);
        return llegirFiles(db, t);
    }
    static QString pantalla(const char *clau)
    {
        return common::Settings::read(QStringLiteral("Pantalla"), QLatin1String(clau));
    }
    // Types into a grid cell as a user does: the cell made current, the keys, Enter.
    static void escriure(ui::GraellaDisseny *g, int fila, int columna, const QString &text)
    {
        g->setFocus();
        g->setCurrentCell(fila, columna);
        g->editItem(g->item(fila, columna));
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::processarPendents();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        rscreen = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
        original = env->path(QStringLiteral("RScreen-original.mdb"));
        QVERIFY(QFile::copy(rscreen, original));
    }

    void init()
    {
        QFile::remove(rscreen);
        QVERIFY(QFile::copy(original, rscreen));
        QFile(rscreen).setPermissions(QFile(rscreen).permissions() | QFileDevice::WriteOwner);
        env->clearSettings();
        capa = display::Capa::Notes;
        equips = false;
        tags.clear();
        fets.clear();
        ui::HooksEditor &h = ui::hooksEditor();
        h = {};
        h.capaPanel = [this] { return capa; };
        h.posarTag = [this](const QString &t) { tags << t; };
        h.vistaEquips = [this] { return equips; };
        h.aplicarNotes = [this] { fets << QStringLiteral("aplicarNotes"); };
        h.aplicarCrono = [this] { fets << QStringLiteral("aplicarCrono"); };
        h.miniatura = [this] { fets << QStringLiteral("miniatura"); };
        h.focusPanel = [this] { fets << QStringLiteral("focus"); };
        h.tempsCrono = [this] { return tempsCrono; };
        h.setTempsCrono = [this](int s) { tempsCrono = s; };
        h.refrescarRecursos = [this] { fets << QStringLiteral("recursos"); };
    }

    // The score screen shown: only the general and score tabs; a typed number reaches the file on OK,
    // letters do not, the final mark stays visible, the display gets "VincOpcions".
    void scoreLayerSavedByOk()
    {
        RestringPanel w;
        QCOMPARE(tags, QStringList{QStringLiteral("VincOpcionsAnular")});
        QVERIFY(w.TbOpcions->isTabVisible(0));
        QVERIFY(w.TbOpcions->isTabVisible(1));
        QVERIFY(!w.TbOpcions->isTabVisible(2) && !w.TbOpcions->isTabVisible(3));
        QCOMPARE(w.TbOpcions->tabText(1), QStringLiteral("&Marcador Notes"));
        QCOMPARE(w.SgNotes->rowCount(), 25);
        QCOMPARE(w.SgNotes->verticalHeaderItem(15)->text(), QStringLiteral(" Nota Final"));
        QCOMPARE(w.TxPredeN[1]->text(), QStringLiteral("Free Text 2"));
        QCOMPARE(w.CbTime->currentText(), QStringLiteral("30"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        escriure(w.SgNotes, 1, 0, QStringLiteral("12a34"));
        QCOMPARE(w.SgNotes->item(1, 0)->text(), QStringLiteral("1234"));
        // The final mark's V. box is ticked again at once.
        w.SgNotes->item(15, 11)->setCheckState(Qt::Unchecked);
        QCOMPARE(w.SgNotes->item(15, 11)->checkState(), Qt::Checked);
        w.TxPredeN[0]->clear();
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        QCOMPARE(tags.last(), QStringLiteral("VincOpcions"));
        QVERIFY(fets.contains(QStringLiteral("aplicarNotes")));
        QCOMPARE(fets.last(), QStringLiteral("focus"));
        const QVector<Fila> f = files(Taula::Notes);
        QCOMPARE(f[1].left.toInt(), 1234);
        QVERIFY(f[15].visible);
        QCOMPARE(f[21].nomObjecte, QStringLiteral("Free Text"));
        QCOMPARE(pantalla("IntervalTimeGo"), QStringLiteral("30"));
        QVERIFY(!pantalla("PosRestringW").isEmpty());
    }

    // Cancel leaves the file and the word as they were.
    void cancelSavesNothing()
    {
        RestringPanel w;
        w.SgNotes->item(1, 0)->setText(QStringLiteral("999"));
        w.BtCancelar->click();
        QCOMPARE(tags, QStringList{QStringLiteral("VincOpcionsAnular")});
        QCOMPARE(files(Taula::Notes)[1].left.toInt(), 3060);
        QVERIFY(pantalla("IntervalTimeGo").isEmpty());
    }

    // The ranking pages in team view: three boxes; the save button stores, hides the window and
    // leaves "VincOpcionsLlistat"; OK leaves "VincOpcionsLlistat2".
    void rankingLayerTeamView()
    {
        capa = display::Capa::Llistats;
        equips = true;
        RestringPanel w;
        QVERIFY(w.TbOpcions->isTabVisible(2) && !w.TbOpcions->isTabVisible(1));
        QVERIFY(w.TxPercent[2]->isVisibleTo(&w) && !w.TxPercent[3]->isVisibleTo(&w));
        QCOMPARE(w.SgLlistat2->rowCount(), 2);
        QCOMPARE(w.LbSuma->text(), QStringLiteral("100"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The arrows jump over the colour cells of a text row; on the logo row the cursor never stops
        // on the colours or the font.
        w.SgLlistat->setFocus();
        w.SgLlistat->setCurrentCell(1, 6);
        QTest::keyClick(w.SgLlistat, Qt::Key_Right);
        QCOMPARE(w.SgLlistat->currentColumn(), 9);
        QTest::keyClick(w.SgLlistat, Qt::Key_Left);
        QCOMPARE(w.SgLlistat->currentColumn(), 6);
        w.SgLlistat->setCurrentCell(0, 6);
        QTest::keyClick(w.SgLlistat, Qt::Key_Right);
        QCOMPARE(w.SgLlistat->currentColumn(), 10);
        w.TxPercent[0]->setFocus();
        QTest::keyClick(w.TxPercent[0], Qt::Key_End);
        QTest::keyClick(w.TxPercent[0], Qt::Key_X);
        QTest::keyClick(w.TxPercent[0], Qt::Key_0);
        QCOMPARE(w.TxPercent[0]->text(), QStringLiteral("150"));
        QCOMPARE(w.LbSuma->text(), QStringLiteral("235"));
        QTest::mouseClick(w.BtAplicarLlist, Qt::LeftButton);
        QVERIFY(w.isHidden());
        QVERIFY(w.amagatPerLlistat());
        QCOMPARE(tags.last(), QStringLiteral("VincOpcionsLlistat"));
        // Nothing stored before: the save keeps what the display used (10 s, through the categories,
        // centred).
        QCOMPARE(pantalla("IntervalAuto"), QStringLiteral("10"));
        QCOMPARE(pantalla("SiPassarCate"), QStringLiteral("1"));
        QCOMPARE(pantalla("CentrarElements"), QStringLiteral("1"));
        for (const Fila &f : files(Taula::Llistats))
            if (f.nomObjecte == QLatin1String("%RanE"))
                QCOMPARE(f.left.toInt(), 150);
        w.BtSortir_Click();
        QCOMPARE(tags.last(), QStringLiteral("VincOpcionsLlistat2"));
    }

    // The ranking save hides the window; the display shows the same window again, with what it held.
    void rankingSaveKeepsTheWindow()
    {
        capa = display::Capa::Llistats;
        QPointer<RestringPanel> primer;
        QTimer::singleShot(0, [&] {
            primer = ui::editorObert();
            QVERIFY(primer);
            primer->TxPrede->setText(QStringLiteral("Final"));
            primer->BtAplicarLlist->click();
        });
        ui::mostrarEditor(nullptr);
        QVERIFY(primer);
        QVERIFY(primer->isHidden());
        QCOMPARE(tags, (QStringList{QStringLiteral("VincOpcionsAnular"), QStringLiteral("VincOpcionsLlistat")}));
        QCOMPARE(files(Taula::Llistats)[6].nomObjecte, QStringLiteral("Final"));
        QString text;
        QTimer::singleShot(0, [&] {
            QCOMPARE(ui::editorObert(), primer.data());
            text = primer->TxPrede->text();
            primer->BtSortir_Click();
        });
        ui::mostrarEditor(nullptr);
        QCOMPARE(text, QStringLiteral("Final"));
        QCOMPARE(tags.size(), 3);
        QCOMPARE(tags.last(), QStringLiteral("VincOpcionsLlistat2"));
        QVERIFY(!primer);
        QVERIFY(!ui::editorObert());

        // The display left the ranking pages meanwhile: a new window for the layer it shows.
        QTimer::singleShot(0, [&] {
            primer = ui::editorObert();
            primer->BtAplicarLlist->click();
        });
        ui::mostrarEditor(nullptr);
        capa = display::Capa::Notes;
        display::Capa editada = display::Capa::Llistats;
        QTimer::singleShot(0, [&] {
            editada = ui::editorObert()->capa();
            ui::editorObert()->reject();
        });
        ui::mostrarEditor(nullptr);
        QCOMPARE(editada, display::Capa::Notes);
        QVERIFY(!primer);
    }

    // The countdown: no shape list; OK stores the length and the competition window takes it.
    void countdownLayer()
    {
        capa = display::Capa::Crono;
        tempsCrono = 45;
        RestringPanel w;
        QVERIFY(w.TbOpcions->isTabVisible(3));
        QVERIFY(w.CbResult->isHidden());
        QCOMPARE(w.CbTimeC->currentText(), QStringLiteral("45"));
        w.CbTimeC->setCurrentText(QStringLiteral("60"));
        w.BtSortir_Click();
        QCOMPARE(tags.last(), QStringLiteral("VincOpcions"));
        QCOMPARE(pantalla("IntervalCrono"), QStringLiteral("60"));
        QCOMPARE(tempsCrono, 60);
        QVERIFY(fets.contains(QStringLiteral("aplicarCrono")));
    }

    // A background colour on the score tab: every row but the pictures takes it; cancelled, nothing.
    void backgroundPanel()
    {
        RestringPanel w;
        ui::triarColor() = [](QWidget *, const QColor &) -> std::optional<QColor> { return std::nullopt; };
        w.SpCFont_Click();
        QCOMPARE(w.SgNotes->item(1, 12)->text(), QStringLiteral("4194304"));
        ui::triarColor() = [](QWidget *, const QColor &) -> std::optional<QColor> { return QColor(255, 0, 0); };
        QTest::mouseClick(w.SpCFont, Qt::LeftButton);
        QCOMPARE(w.SgNotes->item(1, 12)->text(), QStringLiteral("255"));
        QCOMPARE(w.SgNotes->item(8, 12)->text(), QStringLiteral("255"));
        QCOMPARE(w.SgNotes->item(0, 12)->text(), QString());
        QCOMPARE(w.SgNotes->item(1, 8)->background().color(), QColor(255, 0, 0));
        w.GUARDARIAPLICAR();
        QCOMPARE(files(Taula::Notes)[8].cfons.toLongLong(), 255);
        ui::triarColor() = {};
    }

    // The built-in layouts chosen with the keys in the screen shape list: No changes nothing and
    // the list goes back to the layout in use; Yes writes 16:9, whose shipped wallpaper is found,
    // and the list shows 16:9, also when the window opens again. A missing picture is reported.
    void builtInAfterConfirmation()
    {
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        w.show();
        QCOMPARE(w.CbResult->currentIndex(), 0);
        w.CbResult->setFocus();
        dialogs->answerButton(QMessageBox::No);
        QTest::keyClick(w.CbResult, Qt::Key_Down);
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Segur que vols modificar la configuració de Pantalla?"));
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Control Screen"));
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(w.CbResult->currentIndex(), 0);
        QCOMPARE(files(Taula::Notes)[15].left.toInt(), 13000);
        QVERIFY(pantalla("ResolucioNotes").isEmpty());
        w.TxPredeN[0]->setText(QStringLiteral("Benvinguts"));
        dialogs->answerButton(QMessageBox::Yes);
        QTest::keyClick(w.CbResult, Qt::Key_Down);
        const QVector<Fila> f = files(Taula::Notes);
        QCOMPARE(f[15].left.toInt(), 22000);
        QVERIFY(f[10].visible);
        QCOMPARE(f[21].nomObjecte, QStringLiteral("Benvinguts"));
        QCOMPARE(f[25].nomObjecte, QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"));
        QCOMPARE(pantalla("ResolucioNotes"), QStringLiteral("1"));
        QCOMPARE(pantalla("IntervalTimeGo"), QStringLiteral("30"));
        QVERIFY(fets.contains(QStringLiteral("miniatura")));
        QCOMPARE(w.CbResult->currentIndex(), 1);
        // Only the two questions: the wallpaper the layout names ships with the program.
        QCOMPARE(dialogs->messages().size(), 2);
        const QString fons = common::Paths::dataRoot() + QStringLiteral("/Flags/Wallpaper/Wallpaper_1.jpg");
        QVERIFY(!QImage(fons).isNull());
        QCOMPARE(RestringPanel().CbResult->currentIndex(), 1);

        QVERIFY(QFile::rename(fons, fons + QStringLiteral(".apart")));
        const auto tornar = qScopeGuard([&fons] { QFile::rename(fons + QStringLiteral(".apart"), fons); });
        QTest::mouseClick(w.BtAplicar, Qt::LeftButton);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Warning);
        QVERIFY(dialogs->lastMessage().text.startsWith(QStringLiteral("No he trobat el fitxer")));
        QVERIFY(dialogs->lastMessage().text.contains(QStringLiteral("Wallpaper_1.jpg")));
    }

    // The import from the general tab: the file chosen, confirmed, media wanted; the grid shows
    // the imported layout and the display applies it.
    void importFromTheGeneralTab()
    {
        const QString carpeta = env->path(QStringLiteral("altre"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString font = carpeta + QStringLiteral("/RScreen.mdb");
        QFile::remove(font);
        QVERIFY(QFile::copy(original, font));
        QFile(font).setPermissions(QFile(font).permissions() | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(font);
            db.execute(QStringLiteral("Update Notes set [Left] = 777 where NomObjecte = 'Nom'"));
            db.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('x', 'X', 'Imatge', ?)"),
                       {QStringLiteral("C:\\Prog\\x.png")});
        }
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(carpeta + QStringLiteral("/x.png")));
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        // Cancelled, then the program's own file: nothing asked.
        w.BtImportar->click();
        dialogs->answerFile(rscreen);
        w.BtImportar->click();
        QVERIFY(dialogs->messages().isEmpty());
        dialogs->answerFile(font);
        dialogs->answerButton(QMessageBox::Yes);
        dialogs->answerButton(QMessageBox::Yes);
        w.BtImportar->click();
        QCOMPARE(dialogs->asked.size(), 5);
        QCOMPARE(dialogs->asked[2].fileAnswer, font);
        QCOMPARE(dialogs->asked[2].title, QStringLiteral("Importar Format"));
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(dialogs->messages()[0].title, QStringLiteral("Control Importar"));
        QCOMPARE(w.SgNotes->item(1, 0)->text(), QStringLiteral("777"));
        QVERIFY(fets.contains(QStringLiteral("recursos")));
        QVERIFY(fets.contains(QStringLiteral("aplicarNotes")));
        QVERIFY(QFileInfo(common::Paths::programFolder() + QStringLiteral("/Image/x.png")).isFile());
        QVERIFY(QFileInfo::exists(common::Paths::programFile(QStringLiteral("ScreenOld.mdb"))));
    }

    // An import that cannot write the program folder's files says why, by its cause: a full disk
    // or a file in use with Retry (which runs the step again: it fails while the cause stays and
    // goes through once it is gone), no permission or another cause with OK; a chosen file that
    // is no display configuration with message 1024. The configuration in use stays, and the
    // layer shown is not reloaded unless the import went through.
    void importSaysWhyItFailed_data()
    {
        QTest::addColumn<int>("pas");          // -1: the chosen file is no configuration
        QTest::addColumn<QString>("fitxer");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("vegades");      // times the step fails (-1: always)
        QTest::addColumn<QList<int>>("missatges");
        QTest::addColumn<bool>("reintent");
        const int prepare = int(common::ReplaceStep::Prepare), write = int(common::ReplaceStep::Write),
                  flush = int(common::ReplaceStep::Flush), swap = int(common::ReplaceStep::Swap);
        QTest::newRow("disk full") << write << "RScreen.mdb" << ENOSPC << -1 << QList<int>{1118, 1118} << true;
        QTest::newRow("disk full, then room made") << write << "ScreenOld.mdb" << ENOSPC << 1 << QList<int>{1118} << true;
        QTest::newRow("read-only folder") << prepare << "RScreen.mdb" << EROFS << -1 << QList<int>{1119} << false;
        QTest::newRow("no permission") << swap << "ScreenOld.mdb" << EACCES << -1 << QList<int>{1119} << false;
        QTest::newRow("in use") << swap << "RScreen.mdb" << EBUSY << -1 << QList<int>{467, 467} << true;
        QTest::newRow("in use, then closed") << swap << "RScreen.mdb" << EBUSY << 1 << QList<int>{467} << true;
        QTest::newRow("other") << flush << "ScreenOld.mdb" << EIO << -1 << QList<int>{1120} << false;
        QTest::newRow("no configuration") << -1 << "" << 0 << -1 << QList<int>{1024} << false;
    }

    void importSaysWhyItFailed()
    {
        QFETCH(int, pas);
        QFETCH(QString, fitxer);
        QFETCH(int, error);
        QFETCH(int, vegades);
        QFETCH(QList<int>, missatges);
        QFETCH(bool, reintent);
        const QString carpeta = env->path(QStringLiteral("causa"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString font = carpeta + QStringLiteral("/RScreen.mdb");
        QFile::remove(font);
        if (pas < 0) {
            QFile f(font);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("These are not the layouts of a display.");
        } else {
            QVERIFY(QFile::copy(original, font));
            QFile(font).setPermissions(QFile(font).permissions() | QFileDevice::WriteOwner);
            store::Database::open(font).execute(QStringLiteral("Update Notes set [Left] = 777 where NomObjecte = 'Nom'"));
        }
        const QByteArray abans = testsupport::contingut(rscreen);
        int queden = vegades;
        common::replaceFaultError() = error;
        common::replaceFaultHook() = [&](common::ReplaceStep s, const QString &target) {
            if (s != common::ReplaceStep(pas) || QFileInfo(target).fileName() != fitxer || queden == 0)
                return true;
            if (queden > 0)
                --queden;
            return false;
        };
        const auto neteja = qScopeGuard([] {
            common::replaceFaultHook() = nullptr;
            common::replaceFaultError() = EIO;
        });
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        dialogs->answerFile(font);
        dialogs->answerButton(QMessageBox::Yes);
        if (reintent) {
            dialogs->answerButton(QMessageBox::Retry);
            dialogs->answerButton(QMessageBox::Cancel);
        }
        w.BtImportar->click();
        const auto asked = dialogs->messages();
        // The confirmation, then the failures.
        QCOMPARE(asked.size(), 1 + missatges.size());
        for (int i = 0; i < missatges.size(); ++i) {
            const auto &m = asked[1 + i];
            QCOMPARE(m.title, QStringLiteral("Control Importar"));
            QCOMPARE(m.text, common::Missatge(missatges[i], 1));
            QCOMPARE(m.buttons, reintent ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        const bool feta = vegades == 1;
        QCOMPARE(testsupport::contingut(rscreen) == abans, !feta);
        QCOMPARE(w.SgNotes->item(1, 0)->text() == QLatin1String("777"), feta);
        QCOMPARE(fets.contains(QStringLiteral("aplicarNotes")), feta);
        QCOMPARE(testsupport::restesDesament(common::Paths::programFolder()), QStringList());
    }

    // A configuration the display or the layout editor could not read (a column of theirs renamed
    // or missing) is refused before anything is replaced, with what could not be read: the
    // configuration in use and its older copy stay as they were, and the layer is not reloaded.
    void importRefusesWhatTheDisplayCannotRead_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::addColumn<QString>("columna");
        QTest::newRow("score layout column renamed") << "ALTER TABLE Notes RENAME COLUMN Tamany TO Mida" << "Notes.Tamany";
        QTest::newRow("score box flag missing") << "ALTER TABLE Notes DROP COLUMN Transparent" << "Notes.Transparent";
        QTest::newRow("ranking column renamed") << "ALTER TABLE Llistats RENAME COLUMN CFons TO Fons" << "Llistats.CFons";
        QTest::newRow("countdown column renamed") << "ALTER TABLE Crono RENAME COLUMN Visible TO Veure" << "Crono.Visible";
        QTest::newRow("resource path renamed") << "ALTER TABLE Recursos RENAME COLUMN Direccio TO Cami" << "Recursos.Direccio";
    }

    void importRefusesWhatTheDisplayCannotRead()
    {
        QFETCH(QString, dany);
        QFETCH(QString, columna);
        const QString carpeta = env->path(QStringLiteral("illegible"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString font = carpeta + QStringLiteral("/RScreen.mdb");
        QFile::remove(font);
        QVERIFY(QFile::copy(original, font));
        QFile(font).setPermissions(QFile(font).permissions() | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(font);
            db.execute(QStringLiteral("Update Notes set [Left] = 777 where NomObjecte = 'Nom'"));
            db.execute(dany);
        }
        const QString vell = common::Paths::programFile(QStringLiteral("ScreenOld.mdb"));
        {
            QFile v(vell);
            QVERIFY(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
            v.write(testsupport::contingut(original));
        }
        const QByteArray abans = testsupport::contingut(rscreen), abansVell = testsupport::contingut(vell);
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        dialogs->answerFile(font);
        dialogs->answerButton(QMessageBox::Yes);
        w.BtImportar->click();
        const auto asked = dialogs->messages();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].text, common::Missatge(1024, 1) + QStringLiteral("\n\n") + common::Missatge(1258, 1).arg(columna));
        QCOMPARE(asked[1].icon, QMessageBox::Critical);
        QCOMPARE(testsupport::contingut(rscreen), abans);
        QCOMPARE(testsupport::contingut(vell), abansVell);
        QVERIFY(w.SgNotes->item(1, 0)->text() != QLatin1String("777"));
        QVERIFY(!fets.contains(QStringLiteral("aplicarNotes")));
        QCOMPARE(testsupport::restesDesament(common::Paths::programFolder()), QStringList());
    }

    // The pictures of an imported configuration copied onto a full disk (no file of the process
    // may grow past a size, as the system refuses writes on a full disk): the cause is said, with
    // Retry; given up, the window says how many were not copied, those resources keep their paths
    // and no copy cut short is left in Image; with room made, Retry brings them all over.
    void importOntoAFullDiskSaysWhatWasNotCopied_data()
    {
        QTest::addColumn<bool>("espai");  // room is made and the copy tried again
        QTest::newRow("given up") << false;
        QTest::newRow("room made") << true;
    }

    void importOntoAFullDiskSaysWhatWasNotCopied()
    {
        QFETCH(bool, espai);
        const QString carpeta = env->path(QStringLiteral("ple-%1").arg(espai));
        QVERIFY(QDir().mkpath(carpeta));
        const QString font = carpeta + QStringLiteral("/RScreen.mdb");
        QFile::remove(font);
        QVERIFY(QFile::copy(original, font));
        QFile(font).setPermissions(QFile(font).permissions() | QFileDevice::WriteOwner);
        const QStringList noms{QStringLiteral("ple-%1-a.png").arg(espai), QStringLiteral("ple-%1-b.png").arg(espai)};
        {
            store::Database db = store::Database::open(font);
            db.execute(QStringLiteral("Update Notes set [Left] = 777 where NomObjecte = 'Nom'"));
            for (const QString &n : noms)
                db.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values (?, ?, 'Imatge', ?)"),
                           {n, n.right(5).left(1).toUpper(), QStringLiteral("C:\\Prog\\") + n});
        }
        // Pictures far larger than what a file may hold while the disk is full.
        for (int i = 0; i < noms.size(); ++i) {
            QImage img(160, 160, QImage::Format_RGB32);
            quint32 x = 12345u + quint32(i);
            for (int y = 0; y < img.height(); ++y)
                for (int c = 0; c < img.width(); ++c) {
                    x = x * 1664525u + 1013904223u;
                    img.setPixel(c, y, x >> 8);
                }
            QVERIFY(img.save(carpeta + QLatin1Char('/') + noms[i]));
            QVERIFY(QFileInfo(carpeta + QLatin1Char('/') + noms[i]).size() > 64 * 1024);
        }
        const QString imatges = common::Paths::programFolder() + QStringLiteral("/Image");
        // The disk fills once the media are wanted; the first message after makes room.
        class Dialegs : public common::ScriptedDialogBackend {
        public:
            std::optional<testsupport::LimitFitxers> limit;
            QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) override
            {
                limit.reset();
                const auto r = ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
                if (text == common::Missatge(1023, 1))
                    limit.emplace(16 * 1024);
                return r;
            }
        } dialegs;
        dialegs.answerFile(font);
        dialegs.answerButton(QMessageBox::Yes);
        dialegs.answerButton(QMessageBox::Yes);
        dialegs.answerButton(espai ? QMessageBox::Retry : QMessageBox::Cancel);
        common::Dialogs::setBackend(&dialegs);
        RestringPanel w;
        w.BtImportar->click();
        common::Dialogs::setBackend(nullptr);
        dialegs.limit.reset();
        const auto asked = dialegs.messages();
        QCOMPARE(asked.size(), espai ? 3 : 4);
        QCOMPARE(asked[1].text, common::Missatge(1023, 1));
        QCOMPARE(asked[2].text, common::Missatge(1118, 1));
        QCOMPARE(asked[2].buttons, QMessageBox::Retry | QMessageBox::Cancel);
        if (!espai) {
            QCOMPARE(asked[3].icon, QMessageBox::Warning);
            QCOMPARE(asked[3].text, common::Missatge(1256, 1).arg(2).arg(2));
        }
        // The configuration went through either way, and the layer shows it.
        QCOMPARE(w.SgNotes->item(1, 0)->text(), QStringLiteral("777"));
        QVERIFY(fets.contains(QStringLiteral("aplicarNotes")));
        store::Database db = store::Database::open(rscreen);
        for (const QString &n : noms) {
            const QString direccio = db.scalar(QStringLiteral("Select Direccio from Recursos where Nom = ?"), {n}).toString();
            const QString copia = imatges + QLatin1Char('/') + n;
            QCOMPARE(direccio, espai ? copia : QStringLiteral("C:\\Prog\\") + n);
            QCOMPARE(QFileInfo::exists(copia), espai);
            if (espai)
                QCOMPARE(testsupport::contingut(copia), testsupport::contingut(carpeta + QLatin1Char('/') + n));
        }
        QCOMPARE(QDir(imatges).entryList({QStringLiteral(".torvel-media-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // A number cell takes the digits 0 to 9 only: digits of another script typed from the keyboard,
    // and a pasted text that is not all digits, are refused as typed letters are (the stored value
    // would otherwise be no number and the position lost).
    void numberCellsTakeOnlyPlainDigits_data()
    {
        QTest::addColumn<QString>("tecleig");
        QTest::addColumn<QString>("cella");
        QTest::addColumn<bool>("enganxat");
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662\u0663") << QString() << false;
        QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11\uFF12") << QString() << false;
        QTest::newRow("devanagari between plain digits") << QString::fromUtf8("4\u09675") << QStringLiteral("45") << false;
        QTest::newRow("pasted letters") << QStringLiteral("12a") << QString() << true;
        QTest::newRow("pasted arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << QString() << true;
        QTest::newRow("pasted digits") << QStringLiteral("77") << QStringLiteral("77") << true;
    }

    void numberCellsTakeOnlyPlainDigits()
    {
        QFETCH(QString, tecleig);
        QFETCH(QString, cella);
        QFETCH(bool, enganxat);
        const QVariant abans = files(Taula::Notes)[1].left;
        RestringPanel w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SgNotes->setFocus();
        w.SgNotes->setCurrentCell(1, 0);
        w.SgNotes->editItem(w.SgNotes->item(1, 0));
        auto *editor = w.SgNotes->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->clear();
        if (enganxat)
            editor->insert(tecleig);  // what the editor's paste does with the clipboard's text
        else
            for (const QChar c : tecleig) {
                QKeyEvent prem(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor, &prem);
            }
        const QString mostrat = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::processarPendents();
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        const QVariant despres = files(Taula::Notes)[1].left;
        if (cella.isEmpty())
            QCOMPARE(despres, abans);
        else
            QCOMPARE(despres.toInt(), cella.toInt());
        QCOMPARE(mostrat, cella);
    }

    // In English the captions follow the language; the final mark reads "Final Value".
    // A save that fails says why and keeps the window open with the edit: each layer's "Save and
    // Apply" and OK, with the file locked by another computer past the wait and with a file that
    // takes no write (no journal can be made beside it: said as a folder that may not be written). The file keeps what it held, the
    // display is told nothing and the settings the save writes are not written.
    void failedSaveKeepsTheWindow_data()
    {
        QTest::addColumn<int>("capa");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("bloquejat");
        const char *const noms[] = {"score screen", "ranking pages", "countdown"};
        const display::Capa capes[] = {display::Capa::Notes, display::Capa::Llistats, display::Capa::Crono};
        for (int c = 0; c < 3; ++c)
            for (bool ok : {false, true})
                for (bool bloquejat : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(noms[c]), ok ? QStringLiteral("OK") : QStringLiteral("save and apply"),
                                                      bloquejat ? QStringLiteral("locked") : QStringLiteral("unwritable"))))
                        << int(capes[c]) << ok << bloquejat;
    }

    void failedSaveKeepsTheWindow()
    {
        QFETCH(int, capa);
        QFETCH(bool, ok);
        QFETCH(bool, bloquejat);
        this->capa = display::Capa(capa);
        const QByteArray abans = testsupport::contingut(rscreen);
        const QString journal = rscreen + QStringLiteral("-journal");
        auto treure = qScopeGuard([&] { QDir(journal).removeRecursively(); });
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        w.show();
        ui::GraellaDisseny *g = this->capa == display::Capa::Llistats ? w.SgLlistat
                                : this->capa == display::Capa::Crono  ? w.SgLlistatC
                                                                      : w.SgNotes;
        QPushButton *desar = this->capa == display::Capa::Llistats ? w.BtAplicarLlist
                             : this->capa == display::Capa::Crono  ? w.BtAplicarCrono
                                                                   : w.BtAplicar;
        g->item(1, 0)->setText(QStringLiteral("999"));
        const QStringList tagsAbans = tags;
        dialogs->answerButton(QMessageBox::Cancel);
        {
            std::optional<testsupport::BloqueigEscriptura> bloqueig;
            if (bloquejat)
                bloqueig.emplace(rscreen);
            else
                QVERIFY(QDir().mkpath(journal));
            if (ok)
                QTest::mouseClick(w.BtSortir, Qt::LeftButton);
            else
                QTest::mouseClick(desar, Qt::LeftButton);
        }
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(bloquejat ? 467 : 1119, 1));
        QVERIFY(w.isVisible());
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("999"));
        QCOMPARE(tags, tagsAbans);
        QCOMPARE(fets, QStringList());
        QVERIFY(pantalla("IntervalTimeGo").isEmpty() && pantalla("IntervalAuto").isEmpty() && pantalla("IntervalCrono").isEmpty());
        treure.dismiss();
        QVERIFY(QDir(journal).removeRecursively());
        QCOMPARE(testsupport::contingut(rscreen), abans);
        // Once the file takes the write, the same window saves what it kept.
        QTest::mouseClick(ok ? w.BtSortir : desar, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(files(this->capa == display::Capa::Llistats ? Taula::Llistats
                       : this->capa == display::Capa::Crono  ? Taula::Crono
                                                             : Taula::Notes)[1].left.toInt(), 999);
        QVERIFY(tags != tagsAbans || !fets.isEmpty());
    }

    // The layout's rows deleted or renamed on another computer after the window read them: each
    // layer's "Save and Apply" and OK say so, store nothing of the save (the rows left keep what they
    // held), keep the window open with the edit and tell the display nothing.
    void saveOfALayoutGoneElsewhereIsSaid_data()
    {
        QTest::addColumn<int>("capa");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("totes");  // every row renamed away, or one row deleted
        const char *const noms[] = {"score screen", "ranking pages", "countdown"};
        const display::Capa capes[] = {display::Capa::Notes, display::Capa::Llistats, display::Capa::Crono};
        for (int c = 0; c < 3; ++c)
            for (bool ok : {false, true})
                for (bool totes : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(noms[c]), ok ? QStringLiteral("OK") : QStringLiteral("save and apply"),
                                                      totes ? QStringLiteral("rows renamed") : QStringLiteral("a row deleted"))))
                        << int(capes[c]) << ok << totes;
    }

    void saveOfALayoutGoneElsewhereIsSaid()
    {
        QFETCH(int, capa);
        QFETCH(bool, ok);
        QFETCH(bool, totes);
        this->capa = display::Capa(capa);
        const Taula taula = this->capa == display::Capa::Llistats ? Taula::Llistats
                            : this->capa == display::Capa::Crono  ? Taula::Crono
                                                                  : Taula::Notes;
        const QString nom = taula == Taula::Llistats ? QStringLiteral("Llistats")
                            : taula == Taula::Crono  ? QStringLiteral("Crono")
                                                     : QStringLiteral("Notes");
        common::ScopedScriptedDialogs dialogs;
        RestringPanel w;
        w.show();
        ui::GraellaDisseny *g = taula == Taula::Llistats ? w.SgLlistat : taula == Taula::Crono ? w.SgLlistatC : w.SgNotes;
        QPushButton *desar = taula == Taula::Llistats ? w.BtAplicarLlist : taula == Taula::Crono ? w.BtAplicarCrono : w.BtAplicar;
        g->item(1, 0)->setText(QStringLiteral("999"));
        const QVector<Fila> abans = files(taula);
        {
            store::Database altre = store::Database::open(rscreen);
            if (totes)
                altre.execute(QStringLiteral("UPDATE %1 SET NomRecurs = NomRecurs || 'x'").arg(nom));
            else
                altre.execute(QStringLiteral("DELETE FROM %1 WHERE IdAuto = ?").arg(nom), {abans.first().id});
        }
        const QStringList tagsAbans = tags;
        QTest::mouseClick(ok ? w.BtSortir : desar, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1336, 1));
        QVERIFY(w.isVisible());
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("999"));
        QCOMPARE(tags, tagsAbans);
        QCOMPARE(fets, QStringList());
        QVERIFY(pantalla("IntervalTimeGo").isEmpty() && pantalla("IntervalAuto").isEmpty() && pantalla("IntervalCrono").isEmpty());
        // Nothing of the save reached the rows still there.
        store::Database db = store::Database::open(rscreen);
        const QVariant left = db.scalar(QStringLiteral("SELECT [Left] FROM %1 WHERE IdAuto = ?").arg(nom), {abans.value(1).id});
        QCOMPARE(left.toInt(), abans.value(1).left.toInt());
    }

    void englishCaptions()
    {
        st::Idioma = 3;
        RestringPanel w;
        st::Idioma = 1;
        QCOMPARE(w.SgNotes->verticalHeaderItem(15)->text(), QStringLiteral(" Final Value"));
        QCOMPARE(w.BtAplicar->text(), QStringLiteral("Save &and Apply"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Options"));
    }

    // The display opens the editor on F12 through the program's wiring; OK applies the layout to the
    // display's line and background.
    void displayOpensTheEditor()
    {
        installProgramWiring();
        auto *p = new display::ui::Panel;
        QPointer<display::ui::Panel> viu(p);
        // A window the shipped layout fits as stored (a smaller one shrinks the layout to it).
        p->setGeometry(0, 0, 1920, 1080);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QLabel *fons = p->findChild<QLabel *>(QStringLiteral("ImFons"));
        QVERIFY(fons);
        QPixmap px(4, 4);
        px.fill(Qt::red);
        fons->setPixmap(px);
        fons->show();
        bool obert = false;
        QTimer::singleShot(0, [&] {
            RestringPanel *w = ui::editorObert();
            if (!w)
                return;
            obert = true;
            w->SgNotes->item(8, 0)->setText(QStringLiteral("1500"));
            w->BtSortir_Click();
        });
        QTest::keyClick(p, Qt::Key_F12);
        QVERIFY(obert);
        QTRY_VERIFY(!ui::editorObert());
        QCOMPARE(files(Taula::Notes)[8].left.toInt(), 1500);
        QFrame *linia = p->findChild<QFrame *>(QStringLiteral("Linia"));
        QVERIFY(linia);
        QCOMPARE(linia->x(), common::units::twipsToPixels(1500));
        // The stored "(none)" takes the background picture away.
        QVERIFY(fons->isHidden());
        p->close();
        QTRY_VERIFY(!viu);
        ui::hooksEditor() = {};
        display::ui::hooksPanel() = {};
    }
};

TORVEL_TEST_CLASS(TstRestringPanel)
#include "tst_restringpanel.moc"
