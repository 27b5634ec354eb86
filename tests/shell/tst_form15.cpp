// The competition details window.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "support/testmain.h"
#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/state.h"
#include "shell/ui/form15.h"
#include "shell/ui/form23.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace st = common::state;
using namespace shell;

// Drives Form15 against a competition database on disk and checks both its boxes and the row of
// Dades it stores. initTestCase builds the competition and a writable query file once. init then
// puts the row and the globals of common::state back to known values, because the tests share that
// one file. The globals have to be set before a window is constructed; the tests then change
// boxes, accept or cancel, and read the row back with dades over a connection of its own.
class TstForm15 : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    QString competition;
    QString query;

    // Returns the first row with its values in the order of the column list. The list goes into
    // the SQL as it is, so a name that begins with a digit must come in brackets, as [1LogoNom].
    // With no row the result is an empty list.
    static QVariantList dades(const QString &path, const QString &columns)
    {
        store::Database db = store::Database::open(path);
        return db.rows(QStringLiteral("select ") + columns + QStringLiteral(" from Dades")).value(0);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        competition = env->path(QStringLiteral("copa.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        testsupport::buildCompetition(competition, spec);
        query = env->path(QStringLiteral("consulta.mdb"));
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), query));
        // QFile::copy also copies the permissions, so a read-only program file would give a
        // read-only copy and the title could not be stored in it. The owner's write bit is added
        // to those already there.
        QFile::setPermissions(query, QFile::permissions(query) | QFileDevice::WriteOwner);
    }

    // Qt Test runs this before each test function and each data row, so what one test stores does
    // not reach the next.
    void init()
    {
        {
            // The inner block ends this connection before the test opens its window on the same
            // file.
            store::Database db = store::Database::open(competition);
            db.execute(QStringLiteral("update Dades set Titol = 'COPA', Lloc = 'Girona', Data = 'maig', [1LogoNom] = Null"));
        }
        st::NomBaseDades = competition;
        st::ModeConsulta = 0;
        // Must agree with the title just written: the cancel and failure tests expect to find this
        // value unchanged.
        st::TitolCompeticio = QStringLiteral("COPA");
    }

    // The row is shown; a typed apostrophe is stored as the acute accent; the title is taken as
    // typed (not in upper case); the texts are stored, and then shown, without the blanks typed
    // around them.
    void storesTypedTitle()
    {
        Form15 w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Dades de la competició"));
        QCOMPARE(w.LbTitol()->text(), QStringLiteral("&Nom de la competició"));
        QCOMPARE(w.TxTitol()->text(), QStringLiteral("COPA"));
        QCOMPARE(w.TxPave()->text(), QStringLiteral("Girona"));
        w.TxTitol()->clear();
        // Sent as key presses because the apostrophe has to change while typing. The blanks are
        // still in the box at this point and go only on accept.
        QTest::keyClicks(w.TxTitol(), QStringLiteral(" L'Hospitalet  "));
        QCOMPARE(w.TxTitol()->text(), QStringLiteral(" L´Hospitalet  "));
        // setText emits no textEdited, yet this date must be stored, so a change in a box cannot
        // be recognised by that signal alone.
        w.TxDate()->setText(QStringLiteral("  juny "));
        w.BtSortir()->click();
        QCOMPARE(w.TxTitol()->text(), QStringLiteral("L´Hospitalet"));
        QCOMPARE(w.TxDate()->text(), QStringLiteral("juny"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QVariantList d = dades(competition, QStringLiteral("Titol, Lloc, Data"));
        QCOMPARE(d[0].toString(), QStringLiteral("L´Hospitalet"));
        QCOMPARE(d[1].toString(), QStringLiteral("Girona"));
        QCOMPARE(d[2].toString(), QStringLiteral("juny"));
        QCOMPARE(st::TitolCompeticio, QStringLiteral("L´Hospitalet"));
    }

    // OK writes only the boxes typed in since the window read them: a field another computer
    // changed meanwhile keeps its value unless it was typed here too, then this window's value wins.
    void okWritesOnlyTheTypedFields_data()
    {
        QTest::addColumn<int>("alla");  // field changed on the other computer: 0 title, 1 place, 2 dates
        QTest::addColumn<int>("aqui");  // field typed here
        const char *const noms[] = {"title", "place", "dates"};
        // Each changed field is paired with itself and with the next one, wrapping round: for 2
        // the second value is (2 + 1) % 3 = 0, the title. That makes six rows.
        for (int alla = 0; alla < 3; ++alla)
            for (int aqui : {alla, (alla + 1) % 3})
                QTest::addRow("%s elsewhere, %s here", noms[alla], noms[aqui]) << alla << aqui;
    }
    void okWritesOnlyTheTypedFields()
    {
        QFETCH(int, alla);
        QFETCH(int, aqui);
        const QStringList columnes{QStringLiteral("Titol"), QStringLiteral("Lloc"), QStringLiteral("Data")};
        QVariantList esperat{QStringLiteral("COPA"), QStringLiteral("Girona"), QStringLiteral("maig")};
        Form15 w;
        w.show();
        {
            // This change has to come after the window has read the row; earlier, the window would
            // just load 'alla' as its own starting text.
            store::Database altre = store::Database::open(competition);
            altre.execute(QStringLiteral("update Dades set [%1] = 'alla'").arg(columnes[alla]));
        }
        esperat[alla] = QStringLiteral("alla");
        QLineEdit *caixa = QList<QLineEdit *>{w.TxTitol(), w.TxPave(), w.TxDate()}.at(aqui);
        // Selecting first makes the typed text replace the old one instead of being added to it.
        caixa->selectAll();
        QTest::keyClicks(caixa, QStringLiteral("aqui"));
        // Set after the other computer's value so that it wins when both indexes are equal: 0 and
        // 0 expect aqui, Girona, maig, while 0 and 1 expect alla, aqui, maig.
        esperat[aqui] = QStringLiteral("aqui");
        QTest::mouseClick(w.BtSortir(), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(dades(competition, QStringLiteral("Titol, Lloc, Data")), esperat);
        // The global follows the stored title even when only the other computer changed it, so it
        // cannot simply be taken from the box.
        QCOMPARE(st::TitolCompeticio, esperat[0].toString());
    }

    // An empty title keeps the window open; Cancel stores nothing.
    void emptyTitleAndCancel()
    {
        Form15 w;
        w.show();
        w.TxTitol()->clear();
        w.TxPave()->setText(QStringLiteral("Reus"));
        QVERIFY(!w.acceptar());
        QVERIFY(w.isVisible());
        // With a valid title in the box, the unchanged row below proves that Cancel discards the
        // edits, not that the empty title blocked them.
        w.TxTitol()->setText(QStringLiteral("Nou"));
        w.BtAnular()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(dades(competition, QStringLiteral("Titol, Lloc")), (QVariantList{QStringLiteral("COPA"), QStringLiteral("Girona")}));
        QCOMPARE(st::TitolCompeticio, QStringLiteral("COPA"));
    }

    // A query file: only its title can be edited.
    void queryFile()
    {
        st::NomBaseDades = query;
        st::ModeConsulta = 1;
        Form15 w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Dades de la consulta"));
        QCOMPARE(w.LbTitol()->text(), QStringLiteral("&Nom de la consulta"));
        QVERIFY(!w.TxPave()->isEnabled());
        QVERIFY(!w.TxDate()->isEnabled());
        QVERIFY(!w.LbPave()->isEnabled());
        w.TxTitol()->setText(QStringLiteral("Rànquing anual"));
        QVERIFY(w.acceptar());
        QCOMPARE(dades(query, QStringLiteral("Titol")).value(0).toString(), QStringLiteral("Rànquing anual"));
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Rànquing anual"));
    }

    // A row that cannot be stored is reported and the window stays open with the edits.
    void storeFailure()
    {
        {
            store::Database db = store::Database::open(competition);
            // The trigger aborts updates of Dades but leaves reading alone, so the window loads
            // normally and fails only when it stores.
            db.execute(QStringLiteral("create trigger no_update before update on Dades begin select raise(abort, 'no'); end"));
        }
        // Has to be in place before acceptar, as it collects the error message that is checked
        // below.
        common::ScopedScriptedDialogs dialogs;
        Form15 w;
        w.show();
        w.TxTitol()->setText(QStringLiteral("Nou"));
        QVERIFY(!w.acceptar());
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("COPA"));
        store::Database db = store::Database::open(competition);
        // The trigger lives in the shared file and would make the update in init fail for the next
        // test.
        db.execute(QStringLiteral("drop trigger no_update"));
    }

    // The logo chosen is stored with the row; clearing it empties the column.
    void logo()
    {
        // Not a decodable picture on purpose: the column must receive these bytes as they are, not
        // a new encoding of imatge.
        const QByteArray bytes("logo bytes");
        {
            Form15 w;
            ImatgeTriada i;
            i.caller = CallerImatge::Form15;
            i.dades = bytes;
            i.imatge = QImage(2, 2, QImage::Format_RGB32);
            w.logoTriat(i);
            QVERIFY(w.acceptar());
        }
        QCOMPARE(dades(competition, QStringLiteral("[1LogoNom]")).value(0).toByteArray(), bytes);
        {
            // A new window, so the logo that has to survive is the one stored in the row.
            Form15 w;
            ImatgeTriada keep;  // nothing readable chosen: the logo stays
            keep.caller = CallerImatge::Form15;
            w.logoTriat(keep);
            QVERIFY(w.acceptar());
        }
        QCOMPARE(dades(competition, QStringLiteral("[1LogoNom]")).value(0).toByteArray(), bytes);
        {
            Form15 w;
            ImatgeTriada none;
            none.caller = CallerImatge::Form15;
            // This flag alone separates clearing the logo from the unreadable choice above; both
            // leave dades and imatge empty.
            none.senseImatge = true;
            w.logoTriat(none);
            QVERIFY(w.acceptar());
        }
        QVERIFY(dades(competition, QStringLiteral("[1LogoNom]")).value(0).isNull());
    }
};

TORVEL_TEST_CLASS(TstForm15)
#include "tst_form15.moc"
