// The team procedures as the windows call them: they read the program-wide state (the open file,
// the cached options, the selection), run the team engine and write back what the state keeps.
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "support/testmain.h"
#include "support/savefaults.h"
#include <optional>
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/state.h"
#include "teams/ui/form31.h"
#include "teams/ui/noequip.h"
#include "teams/ui/procediments.h"
#include "teamsfixture.h"

using namespace teamstest;
namespace st = common::state;

class TstTeamsProcedures : public TeamsFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void init()
    {
        st::ModeConsulta = 0;
        st::OpcioDesempat = 0;
        st::OpcioNumNotesEquips = 0;
        st::CategoriaSeleccio = QStringLiteral("(Totes)");
    }

    // The whole-file procedures work on the open file with its own settings, and do nothing unless
    // the competition is a copy.
    void openFile()
    {
        const QString path = newFile(3, false, true, 1);
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.500", "", "", "", "", ""}, " 09.500"});
            addGym(db, Gym{11, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        }
        st::NomBaseDades = path;
        st::OpcioNumNt = 0;
        QVERIFY(teams::CalcularNotesEquip(true));
        QCOMPARE(st::OpcioNumNt, 3);
        QVERIFY(teams::ClassificarEquips(true));
        QVERIFY(teams::QualificarEquips(true));
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=1 11=0"));

        db.execute("update gim set EquipTotal = 'x', RanEquip = 'x', QEquip = 7");
        QVERIFY(teams::CalcularNotesEquip(false));
        QVERIFY(teams::ClassificarEquips(false));
        QVERIFY(teams::QualificarEquips(false));
        QCOMPARE(columnOf(db, "EquipTotal"), QStringLiteral("10=x 11=x"));

        st::NomBaseDades = env->path(QStringLiteral("missing.mdb"));
        QVERIFY(!teams::CalcularNotesEquip(true));
        QVERIFY(!teams::LimitarNotesEquip());
    }

    // The cap covers CategoriaSeleccio; "(Totes)" stands for every category.
    void capOfTheChosenCategory()
    {
        const QString path = newFile(3);
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Infantil"});
            addGym(db, Gym{11, "A", {"09.500", "09.400", "", "", "", ""}, " 18.900", "Cadet"});
            db.execute("update Dades set RanquinCat = true");
        }
        st::NomBaseDades = path;
        QVERIFY(teams::CalcularNotesEquip(true));
        st::OpcioNumNotesEquips = 1;
        st::CategoriaSeleccio = QStringLiteral("infantil");
        QVERIFY(teams::LimitarNotesEquip());
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=09.400"));
        st::CategoriaSeleccio = common::Missatge(9);
        QVERIFY(teams::LimitarNotesEquip());
        QCOMPARE(columnOf(db, "EquipAro"), QStringLiteral("10=<null> 11=<null>"));
    }

    // The team rankings' own selection: built from the selection state with the team condition, or
    // while printing the print dialog's as it stands; FiltreSeleccio is left as it was.
    void selectionFromState()
    {
        const QString path = newFile(3, false, false, 1);
        {
            Database db = Database::open(path);
            addScored(db, 10, "A", "030,000", {"09.000"});
            addScored(db, 11, "B", "031,000", {"09.000"});
            addScored(db, 12, "A", "030,000", {"09.000"}, "Cadet");
        }
        st::NomBaseDades = path;
        st::CategoriaSeleccio = QStringLiteral("Infantil");
        st::ClubSeleccio = common::Missatge(10);
        st::ModeConjunts = 0;
        const common::FiltreSeleccio before = teamSelection("Elsewhere");
        st::FiltreSeleccio = before;
        QVERIFY(teams::ClassificarEquipsSeleccio(false));
        QVERIFY(teams::QualificarEquipsSeleccio(false));
        QVERIFY(st::FiltreSeleccio == before);
        QCOMPARE(st::CondicioFiltre.sql, teams::condicioEquips(false).sql);
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=2 11=1 12=<null>"));
        QCOMPARE(columnOf(db, "QEquip"), QStringLiteral("10=0 11=1 12=<null>"));

        st::FiltreSeleccio = teamSelection("Cadet");
        QVERIFY(teams::ClassificarEquipsSeleccio(true));
        QCOMPARE(columnOf(db, "RanEquip"), QStringLiteral("10=2 11=1 12=1"));
    }

    // The team penalty window: a penalty entered in the grid is numbered and normalised, a wrong
    // value is refused with the data-format message, a deletion asks first and renumbers, and
    // closing the window writes the clubs' totals.
    void penaltyWindow()
    {
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
            addGym(db, Gym{11, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        }
        st::NomBaseDades = path;
        st::ResultatsCanviats = 0;
        common::ScopedScriptedDialogs dialogs;
        teams::Form31 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Penalitzar Equips"));
        QCOMPARE(w.SgPen->rowCount(), 1);

        // The editor open in the grid (an editor closed a moment ago may still be around, hidden).
        auto editor = [&](auto *tipus, const QString &nom) {
            using T = std::remove_pointer_t<decltype(tipus)>;
            for (T *e : w.SgPen->findChildren<T *>(nom))
                if (e->isVisible())
                    return e;
            return static_cast<T *>(nullptr);
        };
        auto entrar = [&](int row, const QString &club, const QString &keys, const QString &description) {
            w.SgPen->setCurrentCell(row, teams::Form31::ColClub);
            w.SgPen->editItem(w.SgPen->item(row, teams::Form31::ColClub));
            auto *combo = editor(static_cast<QComboBox *>(nullptr), QStringLiteral("SdClub"));
            QVERIFY(combo);
            const int i = combo->findText(club);
            QVERIFY(i >= 0);
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            QTRY_COMPARE(w.SgPen->currentColumn(), int(teams::Form31::ColValor));
            w.SgPen->editItem(w.SgPen->item(row, teams::Form31::ColValor));
            auto *valor = editor(static_cast<QLineEdit *>(nullptr), QStringLiteral("TxValor"));
            QVERIFY(valor);
            QTest::keyClicks(valor, keys);
            QTest::keyClick(valor, Qt::Key_Return);
            QTRY_COMPARE(w.SgPen->currentColumn(), int(teams::Form31::ColDescripcio));
            if (!description.isEmpty()) {
                w.SgPen->editItem(w.SgPen->item(row, teams::Form31::ColDescripcio));
                auto *d = editor(static_cast<QLineEdit *>(nullptr), QStringLiteral("TxDescripcio"));
                QVERIFY(d);
                QTest::keyClicks(d, description);
                QTest::keyClick(d, Qt::Key_Return);
                QTRY_COMPARE(w.SgPen->currentColumn(), int(teams::Form31::ColClub));
            }
        };
        // "," is the separator, a second one and letters are refused.
        entrar(0, QStringLiteral("A"), QStringLiteral("1,,x5"), QStringLiteral("l'entrada"));
        QCOMPARE(w.SgPen->item(0, teams::Form31::ColNum)->text(), QStringLiteral("PEN1"));
        QCOMPARE(w.SgPen->item(0, teams::Form31::ColValor)->text(), QStringLiteral("01.500"));
        QCOMPARE(w.SgPen->item(0, teams::Form31::ColDescripcio)->text(), QStringLiteral("l\u00B4entrada"));
        QCOMPARE(w.SgPen->rowCount(), 2);
        entrar(1, QStringLiteral("A"), QStringLiteral("123"), QString());
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(237));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(w.SgPen->item(1, teams::Form31::ColValor)->text(), QString());
        entrar(2, QStringLiteral("B"), QStringLiteral("2"), QString());
        QCOMPARE(w.SgPen->item(2, teams::Form31::ColNum)->text(), QStringLiteral("PEN3"));

        // Deleting PEN2: No keeps it, Yes deletes and renumbers.
        w.SgPen->setCurrentCell(1, teams::Form31::ColClub);
        dialogs->answerButton(QMessageBox::No);
        w.BtEsborrar->trigger();
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Segur que vols esborrar la penalització al equip A ?."));
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(w.SgPen->rowCount(), 4);
        w.SgPen->setCurrentCell(1, teams::Form31::ColClub);
        dialogs->answerButton(QMessageBox::Yes);
        w.BtEsborrar->trigger();
        QCOMPARE(w.SgPen->rowCount(), 3);
        QCOMPARE(w.SgPen->item(1, teams::Form31::ColNum)->text(), QStringLiteral("PEN2"));
        QCOMPARE(w.comptador(), 2);
        QCOMPARE(st::ResultatsCanviats, 1);

        w.BtSortir->trigger();
        QTRY_VERIFY(!w.isVisible());
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "PenEquip"), QStringLiteral("10=01,500 11=02,000"));
    }

    // A penalty written while another computer holds the file's write lock past the wait: the
    // change of a stored penalty, a new one and a deletion are said with their cause; the stored
    // penalty shows again what the file keeps, and once the lock is gone the same edit is stored.
    // The copy of the penalties to the members as the window closes, refused, is said as well.
    void penaltyWriteRefusedIsSaid_data()
    {
        QTest::addColumn<int>("cas");  // 0 a stored value, 1 a stored description, 2 a new penalty, 3 a deletion
        QTest::newRow("stored value") << 0;
        QTest::newRow("stored description") << 1;
        QTest::newRow("new penalty") << 2;
        QTest::newRow("deletion") << 3;
    }
    void penaltyWriteRefusedIsSaid()
    {
        QFETCH(int, cas);
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
            db.execute("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values ('PEN1', 'A', '01.000', 'retard')");
        }
        const auto penalitzacions = [&] {
            Database db = Database::open(path);
            QStringList r;
            for (const QVariantList &v : db.rows("select NumPen, Club, VarPen, Descripcio from PenEquip order by NumPen"))
                r << QStringList{v.value(0).toString(), v.value(1).toString(), v.value(2).toString(), v.value(3).toString()}.join('/');
            return r;
        };
        const QStringList abans = penalitzacions();
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        const auto editar = [&](teams::Form31 &w, const QString &valorNou) {
            if (cas == 0)
                w.SgPen->item(0, teams::Form31::ColValor)->setText("2");
            if (cas == 1)
                w.SgPen->item(0, teams::Form31::ColDescripcio)->setText("nova");
            if (cas == 2) {
                w.SgPen->item(1, teams::Form31::ColClub)->setText("A");
                w.SgPen->item(1, teams::Form31::ColValor)->setText(valorNou);
            }
            if (cas == 3) {
                w.SgPen->setCurrentCell(0, teams::Form31::ColClub);
                dialogs->answerButton(QMessageBox::Yes);
                w.BtEsborrar->trigger();
            }
            QCoreApplication::processEvents();
        };
        std::optional<testsupport::BloqueigEscriptura> bloqueig(std::in_place, path);
        teams::Form31 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        editar(w, QStringLiteral("3"));
        QCOMPARE(penalitzacions(), abans);
        // A new penalty is tried as its team is chosen and again as its value is typed.
        QCOMPARE(dialogs->messages().size(), cas >= 2 ? 2 : 1);
        QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1114)), qPrintable(dialogs->lastMessage().text));
        // The cause in the user's language (Catalan here), not the engine's English.
        const QString bloquejat = common::Missatge(1114) + QStringLiteral(" No s'ha pogut actualitzar: ara mateix ho té bloquejat un altre usuari.");
        QCOMPARE(dialogs->lastMessage().text, bloquejat);
        // The stored penalty as the file keeps it.
        QCOMPARE(w.SgPen->item(0, teams::Form31::ColValor)->text(), QStringLiteral("01.000"));
        QCOMPARE(w.SgPen->item(0, teams::Form31::ColDescripcio)->text(), QStringLiteral("retard"));
        bloqueig.reset();
        editar(w, QStringLiteral("4"));
        const QStringList esperat = cas == 0   ? QStringList{"PEN1/A/02.000/retard"}
                                    : cas == 1 ? QStringList{"PEN1/A/01.000/nova"}
                                    : cas == 2 ? QStringList{"PEN1/A/01.000/retard", "PEN2/A/04.000/"}
                                               : QStringList{};
        QCOMPARE(penalitzacions(), esperat);
        // Closing copies the penalties to the clubs' members: refused, that is said too.
        const qsizetype dites = dialogs->messages().size();
        bloqueig.emplace(path);
        w.BtSortir->trigger();
        QTRY_VERIFY(!w.isVisible());
        bloqueig.reset();
        QCOMPARE(dialogs->messages().size(), dites + 1);
        QCOMPARE(dialogs->lastMessage().text, bloquejat);
    }


    // A penalty stored, then the window closed while another computer holds the file's write lock
    // past the store's wait: the gymnasts' team penalty (what the team ranking reads) is not
    // written. That is said, or the penalty table and the gymnasts' rows disagree in silence
    // (tester's probe).
    void penaltyTotalsRefusedOnCloseAreSaid()
    {
        // The lock outlasts the wait: the program waits 50 ms for it, not the store's usual wait.
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
        }
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        std::optional<testsupport::BloqueigEscriptura> bloqueig;
        {
            teams::Form31 w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.SgPen->item(0, teams::Form31::ColClub)->setText("A");
            w.SgPen->item(0, teams::Form31::ColValor)->setText("2");
            QCoreApplication::processEvents();
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
            {
                Database db = Database::open(path);
                QCOMPARE(db.scalar("select VarPen from PenEquip where Club = 'A'").toString(), QStringLiteral("02.000"));
            }
            bloqueig.emplace(path);
            w.close();
            QCoreApplication::processEvents();
        }
        bloqueig.reset();
        Database db = Database::open(path);
        const QVariant pen = db.scalar("select PenEquip from gim where Dorsal = 10");
        QVERIFY2(!dialogs->messages().isEmpty() || !pen.isNull(),
                 qPrintable(QStringLiteral("PenEquip stored: %1, nothing said").arg(pen.toString())));
    }

    // The penalty cell is reached as the others are, on a stored penalty and on the grid's empty new
    // row: Tab from the team (its cell, or its drop-down open) lands on it, a key typed there opens the
    // editor with that key, and a double-click opens it. Keys go where the user's go: to the widget
    // with the focus.
    void penaltyCellEditorOpens_data()
    {
        QTest::addColumn<bool>("nova");
        QTest::addColumn<bool>("desplegable");
        QTest::addRow("stored penalty") << false << false;
        QTest::addRow("stored penalty, Tab from the open drop-down") << false << true;
        QTest::addRow("new row") << true << false;
        QTest::addRow("new row, Tab from the open drop-down") << true << true;
    }
    void penaltyCellEditorOpens()
    {
        QFETCH(bool, nova);
        QFETCH(bool, desplegable);
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addGym(db, Gym{10, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
            db.execute("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values ('PEN1', 'A', '01.000', 'retard')");
        }
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        teams::Form31 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QCOMPARE(w.SgPen->rowCount(), 2);
        const int row = nova ? 1 : 0;
        const int valor = teams::Form31::ColValor;
        auto editor = [&]() -> QLineEdit * {
            for (QLineEdit *e : w.SgPen->findChildren<QLineEdit *>(QStringLiteral("TxValor")))
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        auto focus = [] { return QApplication::focusWidget(); };
        // Tab from the team.
        w.SgPen->setCurrentCell(row, teams::Form31::ColClub);
        QTRY_COMPARE(focus(), static_cast<QWidget *>(w.SgPen));
        if (desplegable) {
            const QRect c = w.SgPen->visualRect(w.SgPen->model()->index(row, teams::Form31::ColClub));
            QTest::mouseClick(w.SgPen->viewport(), Qt::LeftButton, Qt::NoModifier, c.center());
            QTest::mouseDClick(w.SgPen->viewport(), Qt::LeftButton, Qt::NoModifier, c.center());
            QTRY_VERIFY(qobject_cast<QComboBox *>(focus()));
        }
        QTest::keyClick(focus(), Qt::Key_Tab);
        QTRY_COMPARE(w.SgPen->currentColumn(), valor);
        QCOMPARE(w.SgPen->currentRow(), row);
        if (editor())
            QTest::keyClick(editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editor());
        // A key typed on the cell.
        QTest::keyClick(focus(), Qt::Key_2);
        QTRY_VERIFY(editor());
        QCOMPARE(editor()->text(), QStringLiteral("2"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QTRY_COMPARE(w.SgPen->item(row, valor)->text(), QStringLiteral("02.000"));
        QTRY_COMPARE(w.SgPen->currentColumn(), int(teams::Form31::ColDescripcio));
        // A double-click.
        const QRect r = w.SgPen->visualItemRect(w.SgPen->item(row, valor));
        QTest::mouseClick(w.SgPen->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(w.SgPen->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTRY_VERIFY(editor());
        QCOMPARE(focus(), static_cast<QWidget *>(editor()));
        editor()->selectAll();
        QTest::keyClicks(focus(), QStringLiteral("0,5"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QTRY_COMPARE(w.SgPen->item(row, valor)->text(), QStringLiteral("00.500"));
        QCOMPARE(dialogs->messages().size(), 0);
        w.BtSortir->trigger();
        Database db = Database::open(path);
        // A new row without a team is not stored.
        QCOMPARE(db.scalar("select VarPen from PenEquip").toString(), nova ? QStringLiteral("01.000") : QStringLiteral("00.500"));
        QCOMPARE(db.scalar("select count(*) from PenEquip").toInt(), 1);
    }

    // A penalty cell edited in the window writes that cell only: another computer's change to the
    // penalty's other cells since the window read it stays; the same cell changed on both takes
    // this window's value; a penalty deleted elsewhere is not written back, and the user is told.
    void penaltyWindowWritesOnlyItsEdits_data()
    {
        QTest::addColumn<QString>("alla");  // the other computer: column changed, or "delete"
        QTest::addColumn<int>("aqui");      // the cell typed here
        const int valor = teams::Form31::ColValor, descripcio = teams::Form31::ColDescripcio;
        for (const char *alla : {"Club", "VarPen", "Descripcio", "delete"})
            for (int aqui : {valor, descripcio})
                QTest::addRow("%s elsewhere, %s here", alla, aqui == valor ? "value" : "description") << QString::fromLatin1(alla) << aqui;
    }
    void penaltyWindowWritesOnlyItsEdits()
    {
        QFETCH(QString, alla);
        QFETCH(int, aqui);
        const QString path = newFile();
        Database altre = Database::open(path);
        addGym(altre, Gym{10, "A", {"09.000", "", "", "", "", ""}, " 09.000"});
        addGym(altre, Gym{11, "B", {"09.000", "", "", "", "", ""}, " 09.000"});
        altre.execute("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values ('PEN1', 'A', '01.000', 'retard'), "
                      "('PEN2', 'B', '02.000', 'mallot')");
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        teams::Form31 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.SgPen->rowCount(), 3);
        // The other computer, after the window read PEN1.
        QStringList esperat{QStringLiteral("A"), QStringLiteral("01.000"), QStringLiteral("retard")};
        const int columnaAlla = QStringList{"Club", "VarPen", "Descripcio"}.indexOf(alla);
        const QString valorsAlla[] = {QStringLiteral("B"), QStringLiteral("03.000"), QStringLiteral("cinta")};
        if (alla == QLatin1String("delete")) {
            altre.execute("delete from PenEquip where NumPen = 'PEN1'");
        } else {
            altre.execute(QStringLiteral("update PenEquip set [%1] = ? where NumPen = 'PEN1'").arg(alla), {valorsAlla[columnaAlla]});
            esperat[columnaAlla] = valorsAlla[columnaAlla];
        }
        // Here: one cell of PEN1 typed.
        w.SgPen->setCurrentCell(0, aqui);
        w.SgPen->editItem(w.SgPen->item(0, aqui));
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : w.SgPen->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        QTest::keyClicks(editor, aqui == teams::Form31::ColValor ? QStringLiteral("5") : QStringLiteral("pista"));
        QTest::keyClick(editor, Qt::Key_Return);
        if (aqui == teams::Form31::ColValor)
            esperat[1] = QStringLiteral("05.000");
        else
            esperat[2] = QStringLiteral("pista");
        const auto fila = [&](const char *num) {
            QStringList r;
            for (const QVariant &v : altre.rows(QStringLiteral("select Club, VarPen, Descripcio from PenEquip where NumPen = ?"),
                                                {QString::fromLatin1(num)})
                                         .value(0))
                r << v.toString();
            return r;
        };
        if (alla == QLatin1String("delete")) {
            QTRY_COMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1330));
            QCOMPARE(altre.scalar("select count(*) from PenEquip").toInt(), 1);
            QTRY_COMPARE(w.SgPen->rowCount(), 2);
        } else {
            QCOMPARE(dialogs->messages().size(), 0);
            QTRY_COMPARE(fila("PEN1"), esperat);
        }
        QCOMPARE(fila("PEN2"), (QStringList{"B", "02.000", "mallot"}));
        w.BtSortir->trigger();
    }

    // The exclusion window: the main window's category is chosen for the first club, ticks are
    // stored when the category changes and at the OK button, and closing clears the team columns
    // of the excluded gymnasts.
    void exclusionWindow()
    {
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addScored(db, 10, "A", "030,000", {"09.000"});
            addScored(db, 11, "A", "030,000", {"09.000"}, "Cadet");
            addScored(db, 12, "B", "020,000", {"09.000"});
            db.execute("insert into gim (Dorsal, Cognoms, Club, Conjunt, NoEquip) values (13, 'GROUP', 'A', true, false)");
        }
        st::NomBaseDades = path;
        st::ResultatsCanviats = 0;
        int modificacions = 0;
        teams::NoEquip w(nullptr, teams::NoEquip::Altre, QStringLiteral("cadet"), [&] { ++modificacions; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), common::Missatge(1038));
        QCOMPARE(w.CbEquip->currentText(), QStringLiteral("A"));
        QCOMPARE(w.CbCate->currentText(), QStringLiteral("Cadet"));
        QCOMPARE(w.LsImSeleccio->topLevelItemCount(), 1);
        QCOMPARE(w.LsImSeleccio->topLevelItem(0)->text(0), QStringLiteral("11"));
        w.LsImSeleccio->topLevelItem(0)->setCheckState(0, Qt::Checked);
        w.CbCate->setCurrentIndex(0);  // all categories: the tick was stored
        QCOMPARE(w.LsImSeleccio->topLevelItemCount(), 2);
        QCOMPARE(w.LsImSeleccio->topLevelItem(0)->checkState(0), Qt::Checked);  // Cadet before Infantil
        QCOMPARE(w.BtSelec->text(), QLatin1Char('&') + common::Missatge(406));
        QTest::mouseClick(w.BtSelec, Qt::LeftButton);
        QCOMPARE(w.BtSelec->text(), QLatin1Char('&') + common::Missatge(411));
        QCOMPARE(w.LsImSeleccio->topLevelItem(1)->checkState(0), Qt::Checked);
        QTest::mouseClick(w.BtImSortir, Qt::LeftButton);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(st::ResultatsCanviats, 1);
        QCOMPARE(modificacions, 0);
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "NoEquip"), QStringLiteral("10=-1 11=-1 12=0 13=0"));
        QCOMPARE(columnOf(db, "ClasMillor"), QStringLiteral("10=<null> 11=<null> 12=020,000 13=<null>"));
    }

    // The exclusion window's ticks refused by the file (another computer holds it past the wait): the
    // category change and the OK button say so with the cause, store nothing, keep the list on show
    // with its ticks (and the window open); once the file takes the write, the same action stores them.
    void exclusionTicksRefusedAreSaid_data()
    {
        QTest::addColumn<bool>("ok");  // the OK button, or a change of category
        QTest::newRow("category changed") << false;
        QTest::newRow("OK") << true;
    }
    void exclusionTicksRefusedAreSaid()
    {
        QFETCH(bool, ok);
        // The lock outlasts the wait: the program waits 50 ms for it, not the store's usual wait.
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        const QString path = newFile();
        {
            Database db = Database::open(path);
            addScored(db, 10, "A", "030,000", {"09.000"});
            addScored(db, 11, "A", "030,000", {"09.000"}, "Cadet");
        }
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        teams::NoEquip w(nullptr, teams::NoEquip::Altre, QStringLiteral("cadet"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CbCate->currentText(), QStringLiteral("Cadet"));
        w.LsImSeleccio->topLevelItem(0)->setCheckState(0, Qt::Checked);
        const auto actuar = [&] {
            if (ok)
                QTest::mouseClick(w.BtImSortir, Qt::LeftButton);
            else
                w.CbCate->setCurrentIndex(0);
            QCoreApplication::processEvents();
        };
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            actuar();
        }
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1114)), qPrintable(dialogs->lastMessage().text));
        QVERIFY(w.isVisible());
        QCOMPARE(w.CbCate->currentText(), QStringLiteral("Cadet"));
        QCOMPARE(w.LsImSeleccio->topLevelItemCount(), 1);
        QCOMPARE(w.LsImSeleccio->topLevelItem(0)->checkState(0), Qt::Checked);
        {
            Database db = Database::open(path);
            QCOMPARE(columnOf(db, "NoEquip"), QStringLiteral("10=0 11=0"));
        }
        actuar();
        QCOMPARE(dialogs->messages().size(), 1);
        Database db = Database::open(path);
        QCOMPARE(columnOf(db, "NoEquip"), QStringLiteral("10=0 11=-1"));
        if (!ok)
            w.close();
    }

    // The exclusion window writes only the ticks its user changed, on the gymnast each row showed
    // (found by her key inside the write): another computer's change since the list was read stays,
    // a swap of bibs never sends a tick to someone else, and a tick for a gymnast gone elsewhere
    // writes nothing and is said. Each gymnast is found by a tag of the test (Institucio).
    void exclusionWindowWritesOnlyItsTicks_data()
    {
        QTest::addColumn<QString>("alla");
        QTest::addColumn<QString>("exclosesEsperades");  // the tags excluded at the end
        QTest::addColumn<bool>("avis");
        QTest::newRow("nothing elsewhere") << "" << "A" << false;
        QTest::newRow("bibs of A and B swapped") << "swap" << "A" << false;
        QTest::newRow("A2 excluded elsewhere") << "exclude A2" << "A A2" << false;
        QTest::newRow("A deleted elsewhere") << "delete" << "" << true;
    }
    void exclusionWindowWritesOnlyItsTicks()
    {
        QFETCH(QString, alla);
        QFETCH(QString, exclosesEsperades);
        QFETCH(bool, avis);
        const QString path = newFile();
        Database altre = Database::open(path);
        addScored(altre, 10, "A", "030,000", {"09.000"});
        addScored(altre, 11, "A", "030,000", {"09.000"});
        addScored(altre, 12, "B", "020,000", {"09.000"});
        altre.execute("update gim set Institucio = case Dorsal when 10 then 'A' when 11 then 'A2' else 'B' end");
        st::NomBaseDades = path;
        common::ScopedScriptedDialogs dialogs;
        teams::NoEquip w(nullptr, teams::NoEquip::Altre);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CbEquip->currentText(), QStringLiteral("A"));
        QTreeWidgetItem *filaA = nullptr;
        for (int i = 0; i < w.LsImSeleccio->topLevelItemCount(); ++i)
            if (w.LsImSeleccio->topLevelItem(i)->text(0) == QLatin1String("10"))
                filaA = w.LsImSeleccio->topLevelItem(i);
        QVERIFY(filaA);
        // The other computer, after the list was read.
        if (alla == QLatin1String("swap")) {
            altre.execute("update gim set Dorsal = 99 where Dorsal = 10");
            altre.execute("update gim set Dorsal = 10 where Dorsal = 12");
            altre.execute("update gim set Dorsal = 12 where Dorsal = 99");
            QCOMPARE(altre.scalar("select Institucio from gim where Dorsal = 10").toString(), QStringLiteral("B"));
        } else if (alla == QLatin1String("exclude A2")) {
            altre.execute("update gim set NoEquip = true where Institucio = 'A2'");
        } else if (alla == QLatin1String("delete")) {
            altre.execute("delete from gim where Institucio = 'A'");
        }
        // Here: the row that showed A ticked, and the window closed.
        filaA->setCheckState(0, Qt::Checked);
        QTest::mouseClick(w.BtImSortir, Qt::LeftButton);
        QTRY_VERIFY(!w.isVisible());
        QStringList excloses;
        for (const QVariantList &r : altre.rows("select Institucio from gim where NoEquip <> 0 order by Institucio"))
            excloses << r.value(0).toString();
        QCOMPARE(excloses.join(QLatin1Char(' ')), exclosesEsperades);
        // Only the excluded lose their team columns.
        QCOMPARE(altre.scalar("select ClasMillor from gim where Institucio = 'B'").toString(), QStringLiteral("020,000"));
        QCOMPARE(altre.scalar("select count(*) from gim where NoEquip = 0 and ClasMillor is null").toInt(), 0);
        QCOMPARE(dialogs->messages().size(), avis ? 1 : 0);
        if (avis)
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1310));
    }
};

TORVEL_TEST_CLASS(TstTeamsProcedures)
#include "tst_teams_procedures.moc"
