// The organisation profile.
#include <QtTest>
#include <QtWidgets>

#include <memory>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/ui/form23.h"
#include "shell/ui/meuequip.h"
#include "store/database.h"
#include "support/testenv.h"

namespace st = common::state;
using shell::MeuEquip;

namespace {

// Path of the working copy in the program folder. The helpers and the tests reach the profile
// through it, while the pristine copy stays under RG in the shipped folder.
QString generalMeuEquip()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

// Puts a fresh copy of the shipped database in place, so that a test may delete rows, or the file
// itself, without affecting the next one.
void restoreMeuEquip()
{
    const QString target = generalMeuEquip();
    // QFile::copy refuses to overwrite, so the old file has to go first. The result is ignored
    // because there may be no file, as after registryMissing().
    QFile::remove(target);
    QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/General.mdb"), target));
    // The copy inherits the permissions of its source; without the added owner write bit, a
    // read-only shipped file would give a database that cannot be changed.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

// Reads the given columns from every row of the profile table through a connection of its own, so
// the result is what the file holds and not what a dialog shows. The column list goes into the SQL
// as it stands: callers bracket names themselves where needed.
QList<QVariantList> profileRows(const QString &columns)
{
    store::Database db = store::Database::open(generalMeuEquip());
    return db.rows(QStringLiteral("select %1 from [El Meu Equip]").arg(columns));
}

// Runs f while the window that is modal at that moment is a picture chooser.
void onChooser(QObject *context, std::function<void(shell::Form23 *)> f)
{
    // Must be armed before the call that opens the chooser: that call blocks in a nested event
    // loop, and it is this loop that fires the zero timer. f is captured by copy because
    // onChooser() has returned by then.
    QTimer::singleShot(0, context, [f] {
        auto *chooser = qobject_cast<shell::Form23 *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        f(chooser);
    });
}

}  // namespace

// Each test starts from the state init() builds: restored database, cleared settings, known
// globals. Most then follow one pattern: open a MeuEquip in an inner block, drive its widgets,
// close it, and read the table back with profileRows() once the dialog is destroyed.
class TestMeuEquip : public QObject {
    Q_OBJECT

private:
    // Lives for the whole class, so logo.bmp, written once, serves every test.
    std::unique_ptr<testsupport::TestEnv> env;
    // Renewed for each test, so the messages it collects belong to that test alone.
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(env->path(QStringLiteral("logo.bmp")), "BMP"));
    }

    void init()
    {
        restoreMeuEquip();
        env->clearSettings();
        st::Idioma = 1;
        // A global that outlives the dialogs; without the reset a flag set by one test would carry
        // over into the next.
        st::FederacioResultatsWeb = 0;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
    }

    // Released before the next init() builds another: assigning over a live one would construct
    // the new object before destroying the old.
    void cleanup() { dialogs.reset(); }

    // Each box stores into its column, with a typed apostrophe kept as the acute accent and the
    // text cut at the box's length.
    void storesTypedFields_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("code") << 0 << "123" << "123";
        QTest::newRow("name with apostrophe") << 1 << "Club d'Esports L'Hospitalet" << "Club d´Esports L´Hospitalet";
        QTest::newRow("federation cut at 4") << 2 << "FCGRX" << "FCGR";
        QTest::newRow("tax number") << 3 << "B-12345678" << "B-12345678";
        QTest::newRow("town") << 4 << "L'Hospitalet" << "L´Hospitalet";
        QTest::newRow("postal code") << 5 << "08901" << "08901";
        QTest::newRow("address") << 6 << "Carrer de l'Alt, 3" << "Carrer de l´Alt, 3";
        QTest::newRow("first telephone") << 7 << "930000001" << "930000001";
        QTest::newRow("second telephone") << 8 << "930000002" << "930000002";
        QTest::newRow("fax") << 9 << "930000003" << "930000003";
        QTest::newRow("e-mail") << 10 << "club@example.org" << "club@example.org";
        QTest::newRow("web") << 11 << "https://example.org/o'k" << "https://example.org/o´k";
    }

    void storesTypedFields()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        {
            MeuEquip d;
            QVERIFY(d.dadesCarregades());
            // Typing adds to what was loaded, so the box is emptied first.
            d.TxFitxa(box)->clear();
            QTest::keyClicks(d.TxFitxa(box), typed);
            // Both the accent and the cut show while typing, before anything is stored: of "FCGRX"
            // the fifth letter never enters the box.
            QCOMPARE(d.TxFitxa(box)->text(), stored);
            d.BtDire()->click();
        }
        const auto rows = profileRows(QStringLiteral("[%1], Versio").arg(MeuEquip::columna(box)));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), stored);
        QCOMPARE(rows.first().value(1).toInt(), 5);  // the other columns are kept

        // A second dialog reads the value back, which checks loading as well as storing.
        MeuEquip again;
        QCOMPARE(again.TxFitxa(box)->text(), stored);
    }

    // Another process changes the profile while the window is open: its fields the user left alone
    // keep the other's values, the field the user typed takes hers; a logo the user left alone too.
    void keepsWhatAnotherProcessChanged()
    {
        {
            store::Database db = store::Database::open(generalMeuEquip());
            db.execute(QStringLiteral("update [El Meu Equip] set Email = 'old@example.org', Web = 'old.example.org', Fotos = ?"),
                       {QByteArray("logo1")});
        }
        {
            MeuEquip d;
            QVERIFY(d.dadesCarregades());
            {
                store::Database altre = store::Database::open(generalMeuEquip());
                altre.execute(QStringLiteral("update [El Meu Equip] set Email = 'new@example.org', Fotos = ?"), {QByteArray("logo2")});
            }
            d.TxFitxa(11)->clear();
            QTest::keyClicks(d.TxFitxa(11), QStringLiteral("web.example.org"));
            d.BtDire()->click();
        }
        QCOMPARE(profileRows(QStringLiteral("Email, Web, Fotos")),
                 (QList<QVariantList>{{QStringLiteral("new@example.org"), QStringLiteral("web.example.org"), QByteArray("logo2")}}));
    }

    // Only the exact code "QFV" sets the flag, and only the close button sets it.
    void federationFlag_data()
    {
        QTest::addColumn<QString>("fed");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<int>("flag");
        QTest::newRow("QFV") << "QFV" << true << -1;
        QTest::newRow("lower case") << "qfv" << true << 0;
        QTest::newRow("trailing blank") << "QFV " << true << 0;
        QTest::newRow("other") << "FCG" << true << 0;
        QTest::newRow("close box leaves it") << "QFV" << false << 7;
    }

    void federationFlag()
    {
        QFETCH(QString, fed);
        QFETCH(bool, closeButton);
        QFETCH(int, flag);
        // Neither of the values the close button gives (-1 or 0), so a 7 found afterwards proves
        // that the flag was not touched.
        st::FederacioResultatsWeb = 7;
        MeuEquip d;
        QTest::keyClicks(d.TxFitxa(2), fed);
        if (closeButton)
            d.BtDire()->click();
        else
            d.reject();
        QCOMPARE(st::FederacioResultatsWeb, flag);
        // The column is stored by both ways of closing, with case and trailing blank kept; only
        // the flag depends on the button.
        QCOMPARE(profileRows(QStringLiteral("fed")).value(0).value(0).toString(), fed);
    }

    // An empty profile table: nothing is stored unless something was typed, then one row.
    void emptyTable()
    {
        {
            store::Database db = store::Database::open(generalMeuEquip());
            db.execute(QStringLiteral("delete from [El Meu Equip]"));
        }
        {
            MeuEquip d;
            for (int i = 0; i < MeuEquip::NumCaixes; ++i)
                QVERIFY(d.TxFitxa(i)->text().isEmpty());
            d.BtDire()->click();
        }
        QCOMPARE(profileRows(QStringLiteral("club")).size(), 0);
        {
            MeuEquip d;
            QTest::keyClicks(d.TxFitxa(1), QStringLiteral("Ritmica"));
            // reject() stores too, so the single row must appear without the close button.
            d.reject();
        }
        QCOMPARE(profileRows(QStringLiteral("club")), (QList<QVariantList>{{QStringLiteral("Ritmica")}}));
    }

    // Enter moves on; the arrows leave a box at its ends, except past the first and last boxes;
    // the label of the box with the focus is marked.
    void keysAndLabels()
    {
        MeuEquip d;
        d.show();
        // focusWidget() reports a box only while its window is active, so the focus checks have to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(0));
        QVERIFY(d.LbFitxa(0)->font().underline());

        QTest::keyClick(d.TxFitxa(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(1));
        QVERIFY(d.isVisible());  // Enter did not close the window
        QVERIFY(d.LbFitxa(1)->font().underline());
        QVERIFY(!d.LbFitxa(0)->font().underline());
        QCOMPARE(d.LbFitxa(1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));

        // Typing leaves the cursor after the B, so the next Left still has a character to cross
        // and the focus stays.
        QTest::keyClicks(d.TxFitxa(1), QStringLiteral("AB"));
        QTest::keyClick(d.TxFitxa(1), Qt::Key_Left);  // inside the text: an ordinary move
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(1));
        QTest::keyClick(d.TxFitxa(1), Qt::Key_End);
        QTest::keyClick(d.TxFitxa(1), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(2));

        d.TxFitxa(3)->setFocus();
        d.TxFitxa(3)->setCursorPosition(0);
        // With the cursor at 0 and nothing selected, Left has nothing left to do in the text and
        // goes to box 2.
        d.TxFitxa(3)->deselect();
        QTest::keyClick(d.TxFitxa(3), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(2));

        d.TxFitxa(11)->setFocus();
        d.TxFitxa(11)->end(false);
        QTest::keyClick(d.TxFitxa(11), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(11));

        d.TxFitxa(0)->setFocus();
        d.TxFitxa(0)->home(false);
        QTest::keyClick(d.TxFitxa(0), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), d.TxFitxa(0));

        // The button is no box, so giving it the focus must leave no label underlined.
        d.BtFoto()->setFocus();
        for (int i = 0; i < MeuEquip::NumCaixes; ++i)
            QVERIFY(!d.LbFitxa(i)->font().underline());
        d.reject();
    }

    // The logo comes from the picture chooser and is stored with the row; "Sense Imatge" clears it
    // and the notice about the logo comes back.
    void logoThroughChooser()
    {
        // Points the images folder at the place where initTestCase() saved logo.bmp, which lets
        // the chooser find it by its bare name.
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), env->root());
        {
            MeuEquip d;
            d.show();
            QVERIFY(!d.teLogo());
            QCOMPARE(d.LbAtencio()->text(), common::Missatge(43));
            onChooser(this, [](shell::Form23 *c) {
                QCOMPARE(c->caller(), shell::CallerImatge::MeuEquip);
                c->clicFitxer(QStringLiteral("logo.bmp"));
                c->BtAcord()->click();
            });
            // Returns only once the chooser has closed, so the lambda has already run when the
            // logo is checked.
            d.clicFoto();
            QVERIFY(d.teLogo());
            QCOMPARE(d.LbAtencio()->text(), QString());
            d.BtDire()->click();
        }
        QFile f(env->path(QStringLiteral("logo.bmp")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The stored bytes equal the file's own: the picture is not encoded again on its way to
        // the row.
        QCOMPARE(profileRows(QStringLiteral("Fotos")).value(0).value(0).toByteArray(), f.readAll());

        {
            MeuEquip d;
            d.show();
            // The logo is there before any chooser opens, so it came from the row.
            QVERIFY(d.teLogo());
            QCOMPARE(d.LbAtencio()->text(), QString());
            onChooser(this, [](shell::Form23 *c) {
                c->ChGrafic()->setChecked(true);
                c->BtAcord()->click();
            });
            d.clicFoto();
            QVERIFY(!d.teLogo());
            QCOMPARE(d.LbAtencio()->text(), common::Missatge(43));
            d.BtDire()->click();
        }
        QVERIFY(profileRows(QStringLiteral("Fotos")).value(0).value(0).isNull());
    }

    // Without General.mdb the window shows nothing and stores nothing.
    void registryMissing()
    {
        QVERIFY(QFile::remove(generalMeuEquip()));
        {
            MeuEquip d;
            QVERIFY(!d.dadesCarregades());
            QTest::keyClicks(d.TxFitxa(1), QStringLiteral("Club"));
            d.BtDire()->click();
        }
        // Closing with typed text must not create the database anew.
        QVERIFY(!QFile::exists(generalMeuEquip()));
        QVERIFY(dialogs->backend.messages().isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included after it, as the
// next line does.
TORVEL_TEST_CLASS(TestMeuEquip)
#include "tst_meuequip.moc"
