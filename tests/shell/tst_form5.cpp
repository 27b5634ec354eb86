// The new-competition wizard: pages, checks, remembered choices and the creation it ends with.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/testmain.h"
#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/desarcompeticio.h"
#include "shell/ui/form20.h"
#include "shell/ui/form5.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"

#include <sqlite3.h>

namespace st = common::state;
using namespace shell;

// Drives the wizard Form5 through its pages 0 to 4 and checks what it allows, remembers, creates
// and reports. A test normally fills the title, accepts a target through finsDesti, moves on with
// seguent and finishes with one more seguent on page 4; choosing a source to copy shortens the way
// from page 1 straight to page 4. The wizard reads the stored preferences when it is built and
// writes to global state, so preferences come first and init clears what a former test left. The
// later tests put locked, foreign or damaged files beside the source or the target just before
// finishing, and check the message, the files and the absence of a new competition.
class TstForm5 : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    // Grows with each call of nouCami and is not reset between tests, so no two targets share a
    // folder.
    int n = 0;

    // Makes a new folder (w1, w2 and so on) and returns a path in it; the file itself is not
    // created. An own folder per target keeps journals and leftovers of one test away from
    // another, and lets finishFails check the whole folder content.
    QString nouCami(const QString &name)
    {
        const QString dir = env->path(QStringLiteral("w%1").arg(++n));
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }
    static QString pref(const char *key)
    {
        return common::Settings::read(QStringLiteral("Preferencies"), QLatin1String(key));
    }
    static void setPref(const char *key, const QString &value)
    {
        common::Settings::write(QStringLiteral("Preferencies"), QLatin1String(key), value);
    }
    // Page 0 filled and page 1 shown with a target chosen.
    static void finsDesti(Form5 &w, const QString &title, const QString &target)
    {
        // Typed where the text can be typed key by key; set otherwise.
        if (title.toLatin1() == title.toUtf8())
            QTest::keyClicks(w.TxTitol(), title);
        else
            w.TxTitol()->setText(title);
        // Leaves page 0, which needs the title to be in place already, because the button is
        // disabled without one.
        w.BtAceptar()->click();
        // Hands over the target directly, without the save dialog that BtUbicacio opens.
        QVERIFY(w.acceptarDesti(target));
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        // The wizard shows this text for "no maximum mark", which initialValues expects as
        // "CbD=(Cap)".
        st::TextCap = QStringLiteral("(Cap)");
    }

    void init()
    {
        // The language is not reset here, so tests that change it put it back themselves with a
        // scope guard.
        env->clearSettings();
        st::NomBaseDades.clear();
        st::TitolCompeticio.clear();
        st::ModeCopia = 0;
    }

    // Next needs a title, and from the second page on a target.
    void nextNeedsTitleAndTarget()
    {
        Form5 w;
        // Shown before the checks so that a page change acts on a visible window, as it does for
        // the user.
        w.show();
        QCOMPARE(w.pagina(), 0);
        QCOMPARE(w.LbSig()->text(), QStringLiteral("Dades de la competició"));
        QVERIFY(!w.BtAceptar()->isEnabled());
        QVERIFY(w.BtOpcions()->isHidden());
        QTest::keyClicks(w.TxTitol(), QStringLiteral("Copa"));
        QVERIFY(w.BtAceptar()->isEnabled());
        w.BtAceptar()->click();
        QCOMPARE(w.pagina(), 1);
        QVERIFY(!w.BtOpcions()->isHidden());
        QVERIFY(!w.BtAceptar()->isEnabled());
        w.seguent();  // disabled: nothing happens
        QCOMPARE(w.pagina(), 1);
        QVERIFY(w.acceptarDesti(nouCami(QStringLiteral("copa"))));
        // The target was given without an ending, and ".mdb" has been added.
        QVERIFY(w.TxUbicacio()->text().endsWith(QLatin1String("/copa.mdb")));
        QVERIFY(w.BtAceptar()->isEnabled());
        w.BtBorrarU()->click();
        QVERIFY(w.TxUbicacio()->text().isEmpty());
        QVERIFY(!w.BtAceptar()->isEnabled());
        // BtOpcions is the way back. Page 0 asks only for a title, so Next is enabled again
        // although the target was just cleared.
        w.BtOpcions()->click();
        QCOMPARE(w.pagina(), 0);
        QVERIFY(w.BtOpcions()->isHidden());
        QVERIFY(w.BtAceptar()->isEnabled());
        w.TxTitol()->clear();
        QVERIFY(!w.BtAceptar()->isEnabled());
    }

    // Characters a file name cannot hold never enter the title.
    void forbiddenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("colon and slash") << QStringLiteral("Copa: 2024/25") << QStringLiteral("Copa 202425");
        // Eight further characters, each between two letters, so that a wrongly dropped or kept
        // neighbour shows in the result.
        QTest::newRow("every one") << QStringLiteral("A*B?C<D>E|F\"G'H\\I") << QStringLiteral("ABCDEFGHI");
        QTest::newRow("only forbidden") << QStringLiteral("::") << QString();
    }
    void forbiddenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        Form5 w;
        w.show();
        // Sent key by key, so that each character passes through the field's own input check; text
        // set by code would take another path.
        QTest::keyClicks(w.TxTitol(), typed);
        QCOMPARE(w.TxTitol()->text(), title);
        QCOMPARE(w.BtAceptar()->isEnabled(), !title.isEmpty());
    }

    // The program's own databases cannot be a target, whatever their case; nor can a file that
    // exists.
    void refusedTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The messages carry the bare file name in capitals, without its folder.
        const QString reserved = QStringLiteral(" : ÉS UNA PARAULA CLAU DEL SISTEMA I NO ES POT UTILITZAR.");
        QTest::newRow("Temp.mdb") << QStringLiteral("Temp.mdb") << QStringLiteral("TEMP.MDB") + reserved;
        QTest::newRow("GENERAL.MDB") << QStringLiteral("GENERAL.MDB") << QStringLiteral("GENERAL.MDB") + reserved;
        QTest::newRow("template") << QStringLiteral("gim~¬.mdb") << QStringLiteral("GIM~¬.MDB") + reserved;
        // The ending is added before the name is compared, so "format" is refused as FORMAT.MDB.
        QTest::newRow("no extension") << QStringLiteral("format") << QStringLiteral("FORMAT.MDB") + reserved;
        QTest::newRow("Consulta.MDB") << QStringLiteral("Consulta.MDB") << QStringLiteral("CONSULTA.MDB") + reserved;
        QTest::newRow("existing") << QStringLiteral("existent.mdb") << QStringLiteral("La Competició EXISTENT.MDB ja existeix.");
    }
    void refusedTargets()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString path = nouCami(name);
        if (name.startsWith(QLatin1String("existent"))) {
            // Opening for writing is enough to create the empty file that makes the target an
            // existing one.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        common::ScopedScriptedDialogs dialogs;
        // Prepares the answer of the save dialog; it must be queued before BtUbicacio opens it.
        dialogs->answerFile(path);
        Form5 w;
        QTest::keyClicks(w.TxTitol(), QStringLiteral("Copa"));
        w.seguent();
        w.BtUbicacio()->click();
        QCOMPARE(dialogs->asked.first().kind, common::ScriptedDialogBackend::Kind::SaveFile);
        QCOMPARE(dialogs->asked.first().title, QStringLiteral("Desar competició com"));
        // The dialog proposes the title as the file name.
        QVERIFY(dialogs->asked.first().dir.endsWith(QLatin1String("/Copa")));
        const auto m = dialogs->lastMessage();
        QCOMPARE(m.title, QStringLiteral("Control Crear Competició"));
        QCOMPARE(m.text, message);
        QCOMPARE(m.icon, QMessageBox::Critical);
        // A refused name leaves no target behind, so Next stays disabled and the user has to
        // choose again.
        QVERIFY(w.TxUbicacio()->text().isEmpty());
        QVERIFY(!w.BtAceptar()->isEnabled());
    }

    // The wizard's defaults with nothing remembered, and the remembered choices.
    void initialValues_data()
    {
        // Each row lists only the controls it cares about; a control not named in "expected" is
        // not checked.
        QTest::addColumn<QStringList>("settings");  // key=value
        QTest::addColumn<QStringList>("expected");  // control=value
        // "CbNotesIndividual=3" also says that the list is disabled, because the test appends "!"
        // to the value of an enabled one.
        QTest::newRow("nothing remembered")
            << QStringList()
            << QStringList{QStringLiteral("CbD=10"), QStringLiteral("CbE=10"), QStringLiteral("CbExp=1"), QStringLiteral("CbJut=1"),
                           QStringLiteral("ChCate=1"), QStringLiteral("ChDesempat=0"), QStringLiteral("ChDeduccio=0"),
                           QStringLiteral("ChTem=000000"), QStringLiteral("OpFi=0"), QStringLiteral("CbNotesIndividual=3"),
                           QStringLiteral("Teams=5/4/3/10")};
        // Some settings hold the position in a list, not the value shown: VMAXD=0 is the first
        // entry "(Cap)", VMAXE=7 shows 12 and JUTE=5 shows 6. The APA numbers count from 1, so
        // APA2 and APA6 tick the second and sixth boxes, giving 010001.
        QTest::newRow("remembered")
            << QStringList{QStringLiteral("VMAXD=0"), QStringLiteral("VMAXE=7"), QStringLiteral("JUTD=3"), QStringLiteral("JUTE=5"),
                           QStringLiteral("CrearCompeCate=0"), QStringLiteral("DesferEmpats=1"), QStringLiteral("DEDUCCIOE=1"),
                           QStringLiteral("APA2=1"), QStringLiteral("APA6=1"), QStringLiteral("AltaInici=2")}
            << QStringList{QStringLiteral("CbD=(Cap)"), QStringLiteral("CbE=12"), QStringLiteral("CbExp=3"), QStringLiteral("CbJut=6"),
                           QStringLiteral("ChCate=0"), QStringLiteral("ChDesempat=1"), QStringLiteral("ChDeduccio=1"),
                           QStringLiteral("ChTem=010001"), QStringLiteral("OpFi=2")};
        // Values outside the range are treated in two ways: VMAXD=40 falls back to the default 10,
        // while AltaInici=7 leaves no finish option checked. JUTD=0 is valid, and disables the
        // other judges list and the boxes.
        QTest::newRow("no D judges, unknown finish")
            << QStringList{QStringLiteral("JUTD=0"), QStringLiteral("AltaInici=7"), QStringLiteral("VMAXD=40")}
            << QStringList{QStringLiteral("CbExp=0"), QStringLiteral("Disabled=1"), QStringLiteral("OpFi=-1"), QStringLiteral("CbD=10")};
    }
    void initialValues()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, expected);
        for (const QString &s : settings)
            setPref(s.section(QLatin1Char('='), 0, 0).toLatin1().constData(), s.section(QLatin1Char('='), 1));
        // Built after the settings are written, as its controls are compared without any further
        // step.
        Form5 w;
        for (const QString &e : expected) {
            const QString control = e.section(QLatin1Char('='), 0, 0);
            const QString value = e.section(QLatin1Char('='), 1);
            // Stays empty when no branch knows the control's name, so a misspelt name in a row
            // fails the comparison below.
            QString got;
            if (control == QLatin1String("CbD"))
                got = w.CbD()->currentText();
            else if (control == QLatin1String("CbE"))
                got = w.CbE()->currentText();
            else if (control == QLatin1String("CbExp"))
                got = w.CbExp()->currentText();
            else if (control == QLatin1String("CbJut"))
                got = w.CbJut()->currentText();
            else if (control == QLatin1String("CbNotesIndividual"))
                got = w.CbNotesIndividual()->currentText() + (w.CbNotesIndividual()->isEnabled() ? QStringLiteral("!") : QString());
            else if (control == QLatin1String("ChCate"))
                got = QString::number(w.ChCate()->isChecked());
            else if (control == QLatin1String("ChDesempat"))
                got = QString::number(w.ChDesempat()->isChecked());
            else if (control == QLatin1String("ChDeduccio"))
                got = QString::number(w.ChDeduccio()->isChecked());
            else if (control == QLatin1String("ChTem"))
                for (int i = 0; i < 6; ++i)
                    got += QString::number(w.ChTem(i)->isChecked());
            else if (control == QLatin1String("OpFi")) {
                // Starts at -1 so that a group with no option checked can be told from option 0.
                got = QStringLiteral("-1");
                for (int i = 0; i < 3; ++i)
                    if (w.OpFi(i)->isChecked())
                        got = QString::number(i);
            } else if (control == QLatin1String("Disabled")) {
                // Gives 1 only if both the judges list and the first box are disabled.
                got = QString::number(!w.CbJut()->isEnabled() && !w.ChTem(0)->isEnabled());
            } else if (control == QLatin1String("Teams")) {
                got = QStringLiteral("%1/%2/%3/%4").arg(w.CbEquip(0)->currentText(), w.CbEquip(1)->currentText(),
                                                        w.CbEquip(2)->currentText(), w.CbNotesEquip()->currentText());
            }
            QVERIFY2(got == value, qPrintable(control + QStringLiteral(": ") + got + QStringLiteral(" != ") + value));
        }
    }

    // The team lists only offer values compatible with each other; the marks list follows the
    // marks counted.
    void teamLists()
    {
        Form5 w;
        auto items = [](QComboBox *cb) {
            QStringList out;
            for (int i = 0; i < cb->count(); ++i)
                out << cb->itemText(i);
            return out.join(QLatin1Char(','));
        };
        // Template: 5 per team, 4 competing, 3 counted, 10 best marks.
        QCOMPARE(items(w.CbEquip(0)), QStringLiteral("4,5,6,7,8,9,10"));
        // Each list is bounded by its neighbours: members go from the number competing (4) up to
        // 10, competing from the number counted (3) up to the members (5), and counted from 1 up
        // to the number competing (4).
        QCOMPARE(items(w.CbEquip(1)), QStringLiteral("3,4,5"));
        QCOMPARE(items(w.CbEquip(2)), QStringLiteral("1,2,3,4"));
        // The length seen here is four times the marks counted, less one: 3 gives 11, 2 gives 7
        // and 4 gives 15.
        QCOMPARE(w.CbNotesEquip()->count(), 11);
        QCOMPARE(w.CbNotesEquip()->isEnabled(), w.ChSelNotesEquip()->isChecked());
        w.CbNotesEquip()->setCurrentText(QStringLiteral("9"));
        // Two marks counted shorten the marks list to 7 entries, so the 9 chosen before no longer
        // fits and 7 is shown. The competing list may now start at 2, and its own choice of 4
        // stays.
        w.CbEquip(2)->setCurrentText(QStringLiteral("2"));
        QCOMPARE(w.CbNotesEquip()->count(), 7);
        QCOMPARE(w.CbNotesEquip()->currentText(), QStringLiteral("7"));
        QCOMPARE(items(w.CbEquip(1)), QStringLiteral("2,3,4,5"));
        QCOMPARE(w.CbEquip(1)->currentText(), QStringLiteral("4"));
        w.CbEquip(0)->setCurrentText(QStringLiteral("8"));
        // More members raise only the upper end, and the number competing stays at 4 because it is
        // still allowed.
        QCOMPARE(items(w.CbEquip(1)), QStringLiteral("2,3,4,5,6,7,8"));
        QCOMPARE(w.CbEquip(1)->currentText(), QStringLiteral("4"));
        // Six competing moves two lists at once: members now start at 6, keeping the 8 chosen, and
        // counted reaches 6.
        w.CbEquip(1)->setCurrentText(QStringLiteral("6"));
        QCOMPARE(items(w.CbEquip(0)), QStringLiteral("6,7,8,9,10"));
        QCOMPARE(w.CbEquip(0)->currentText(), QStringLiteral("8"));
        QCOMPARE(items(w.CbEquip(2)), QStringLiteral("1,2,3,4,5,6"));
        // Back to 4 marks counted: the list reaches 15, and the template's 10 is shown again.
        w.CbEquip(2)->setCurrentText(QStringLiteral("4"));
        QCOMPARE(w.CbNotesEquip()->count(), 15);
        QCOMPARE(w.CbNotesEquip()->currentText(), QStringLiteral("10"));
        // The choice reaches the creation.
        w.ChSelNotesEquip()->setChecked(true);
        QVERIFY(w.CbNotesEquip()->isEnabled());
        const OpcionsNovaCompeticio o = w.opcions();
        // The options must hold the numbers shown in the lists (8, 6, 4 and 10), not their
        // positions.
        QCOMPARE(o.numGm, 8);
        QCOMPARE(o.numPar, 6);
        QCOMPARE(o.numNt, 4);
        QCOMPARE(o.numNotesEquips, 10);
        QVERIFY(o.selNotesEquips);
    }

    // With a competition to copy, the classification and judges pages are skipped.
    void copyModePages()
    {
        Form5 w;
        QVERIFY(!w.BtRelacio()->isEnabled());
        finsDesti(w, QStringLiteral("Final"), nouCami(QStringLiteral("final.mdb")));
        // Filled by hand in place of the program's file selection. No font.mdb is created, since
        // moving between pages does not need the file.
        MDIForm1::FitxerTriat f;
        f.path = env->path(QStringLiteral("font.mdb"));
        f.nomMajuscules = QStringLiteral("FONT.MDB");
        f.qualificacioDisponible = true;
        f.qualificacio = true;
        w.setOrigen(f);
        QCOMPARE(w.TxRelacio()->text(), QStringLiteral("FONT.MDB"));
        // The field shows the name in capitals, while the full path is kept apart in
        // DireTxRelacio; emptying the path is what the test takes as "no source" further down.
        QCOMPARE(w.DireTxRelacio, f.path);
        QVERIFY(w.BtRelacio()->isEnabled());
        QVERIFY(w.BtBorrar()->isEnabled());
        // The source's classification option is carried over to the box in the options window.
        QVERIFY(w.form20()->ChClas()->isChecked());
        w.seguent();
        QCOMPARE(w.pagina(), 4);
        QCOMPARE(w.BtAceptar()->text(), QStringLiteral("Finalitzar"));
        // Going back takes the same shortcut, from page 4 to page 1, and the button gets its
        // "Next" text again.
        w.anterior();
        QCOMPARE(w.pagina(), 1);
        QCOMPARE(w.BtAceptar()->text(), QStringLiteral("&Següent"));
        w.BtBorrar()->click();
        QVERIFY(w.DireTxRelacio.isEmpty());
        QVERIFY(!w.BtRelacio()->isEnabled());
        w.seguent();
        // Without the source the pages 2 and 3 are back in the way, in both directions.
        QCOMPARE(w.pagina(), 2);
        w.seguent();
        w.seguent();
        QCOMPARE(w.pagina(), 4);
        w.anterior();
        QCOMPARE(w.pagina(), 3);
    }

    // While the wizard is open the program is in copy mode and the open title is put aside;
    // cancelling or closing it puts both back.
    void cancelRestores()
    {
        // Set before the wizard is built, as the constructor is what puts the open title aside.
        st::TitolCompeticio = QStringLiteral("OBERTA");
        {
            Form5 w;
            QCOMPARE(st::ModeCopia, 1);
            QCOMPARE(st::TitolCompeticio, QString());
            QTest::keyClicks(w.TxTitol(), QStringLiteral("Una altra"));
            w.BtCancelar()->click();
            QCOMPARE(w.result(), int(QDialog::Rejected));
            // Checked while the wizard still exists, which shows that Cancel itself restores the
            // state and does not leave it to the destructor.
            QCOMPARE(st::ModeCopia, 0);
            QCOMPARE(st::TitolCompeticio, QStringLiteral("OBERTA"));
        }
        {
            // No button is used in this block: leaving it destroys the wizard, and the state must
            // be back after that.
            Form5 w;
            QCOMPARE(st::ModeCopia, 1);
        }
        QCOMPARE(st::ModeCopia, 0);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("OBERTA"));
    }

    // Finish remembers the choices, creates the file and makes it the open file.
    void finishCreates()
    {
        Form5 w;
        const QString target = nouCami(QStringLiteral("tardor.mdb"));
        finsDesti(w, QStringLiteral("Copa Tardor"), target);
        w.seguent();
        // The entry "(Cap)" means no maximum, and is expected below as 0 both in the state and in
        // the new file.
        w.CbD()->setCurrentIndex(0);  // "(Cap)"
        w.CbE()->setCurrentText(QStringLiteral("8"));
        w.ChCate()->setChecked(false);
        w.seguent();
        w.CbExp()->setCurrentText(QStringLiteral("2"));
        w.ChTem(2)->setChecked(true);
        w.seguent();
        QCOMPARE(w.pagina(), 4);
        w.OpFi(1)->setChecked(true);
        // On page 4 the same call finishes the wizard, so it creates the file and accepts the
        // dialog.
        w.seguent();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(st::NomBaseDades, target);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("COPA TARDOR"));
        QCOMPARE(st::OpcioNotaMaximaD, 0.0f);
        QCOMPARE(st::OpcioNotaMaximaE, 8.0f);
        QCOMPARE(st::OpcioRanquinCat, 0);
        QCOMPARE(st::ModeCopia, 0);
        QCOMPARE(pref("AltaInici"), QStringLiteral("1"));
        QCOMPARE(pref("VMAXD"), QStringLiteral("0"));
        // The position of "8" in the list is stored, not the 8 itself, which reaches the state as
        // 8.0. Reading back relies on the same rule, as the remembered row in initialValues shows.
        QCOMPARE(pref("VMAXE"), QStringLiteral("3"));
        QCOMPARE(pref("JUTD"), QStringLiteral("2"));
        // The judges list was left at its default 1, whose position is 0.
        QCOMPARE(pref("JUTE"), QStringLiteral("0"));
        // ChTem counts from 0 and the settings from 1, so box 2 is stored as APA3.
        QCOMPARE(pref("APA3"), QStringLiteral("1"));
        QCOMPARE(pref("APA1"), QStringLiteral("0"));
        QCOMPARE(pref("CrearCompeCate"), QStringLiteral("0"));
        QCOMPARE(pref("DesferEmpats"), QStringLiteral("0"));
        // Opens the file that was made, to show that the choices are in the competition itself and
        // not just in the program's state.
        store::Database db = store::Database::open(target);
        QCOMPARE(db.scalar(QStringLiteral("select NotaMaximaD from Dades")).toDouble(), 0.0);
        QCOMPARE(db.rows(QStringLiteral("select Nom from Jutges where NumAparell = 3 and Aparell = 'Pilota'")).size(), 3);
    }

    // A creation that fails leaves the wizard open, the previous file open and no new file.
    void finishFails()
    {
        // The path need not exist: it only stands for the file that was open and must still be
        // named after the failure.
        st::NomBaseDades = QStringLiteral("/previous.mdb");
        st::TitolCompeticio = QStringLiteral("PREVIA");
        common::ScopedScriptedDialogs dialogs;
        Form5 w;
        w.show();
        const QString target = nouCami(QStringLiteral("tard.mdb"));
        finsDesti(w, QStringLiteral("Tard"), target);
        // Three steps lead from page 1 to page 4 when nothing is copied.
        for (int i = 0; i < 3; ++i)
            w.seguent();
        // Another program takes the name meanwhile.
        {
            // Created after the target was accepted, because an existing file would have been
            // refused at that point. This way the check at creation time is the one that answers.
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("other");
        }
        w.seguent();
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("La Competició TARD.MDB ja existeix."));
        QCOMPARE(st::NomBaseDades, QStringLiteral("/previous.mdb"));
        // Hidden files are listed too, so a temporary file or a journal left by the failed
        // creation would be noticed.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tard.mdb")});
        w.cancelar();
        // The failure leaves the wizard open with the title still put aside; only cancelling gives
        // it back.
        QCOMPARE(st::TitolCompeticio, QStringLiteral("PREVIA"));
    }

    // A file at the journal's name of the new file, or of the competition copied, that the engine
    // did not write (the new file would take it as its own; opening the source would remove it):
    // told in the user's language, naming the file to move away; nothing is made and it stays.
    void foreignJournalStopsTheCreation_data()
    {
        QTest::addColumn<bool>("copia");
        QTest::addColumn<int>("idioma");
        // Gives four rows, each place of the journal in two languages.
        for (const int idioma : {1, 2})
            for (const bool copia : {false, true})
                QTest::addRow("%s, language %d", copia ? "beside the competition copied" : "at the new file's name", idioma)
                    << copia << idioma;
    }
    void foreignJournalStopsTheCreation()
    {
        QFETCH(bool, copia);
        QFETCH(int, idioma);
        // Restores the language also when a check fails and returns early, since init does not set
        // it.
        const auto tornar = qScopeGuard([] { st::Idioma = 1; });
        st::Idioma = idioma;
        // Just a path at first: the competition is built there only in the rows that copy it.
        const QString source = nouCami(QStringLiteral("origen.mdb"));
        if (copia) {
            testsupport::FixtureSpec spec;
            spec.individuals = 3;
            testsupport::buildCompetition(source, spec);
        }
        common::ScopedScriptedDialogs dialogs;
        Form5 w;
        w.show();
        const QString target = nouCami(QStringLiteral("tard.mdb"));
        finsDesti(w, QStringLiteral("Tard"), target);
        if (copia) {
            MDIForm1::FitxerTriat f;
            f.path = source;
            f.nomMajuscules = QStringLiteral("ORIGEN.MDB");
            w.setOrigen(f);
            // With a source set, one step leads from page 1 to page 4; the other branch needs
            // three.
            w.seguent();
        } else {
            for (int i = 0; i < 3; ++i)
                w.seguent();
        }
        // SQLite looks for its rollback journal under the database's name with "-journal" added,
        // so a stranger's file of that name stands in its way.
        const QString diari = (copia ? source : target) + QStringLiteral("-journal");
        {
            QFile f(diari);
            // NewOnly fails if the file exists, which proves that no journal was there before the
            // test put its own.
            QVERIFY(f.open(QIODevice::NewOnly));
            f.write("the user's notes");
        }
        const auto treure = qScopeGuard([&] { QFile::remove(diari); });
        // Taken just before finishing, to show afterwards that looking at the source did not
        // change a byte of it.
        const QByteArray abans = copia ? testsupport::contingut(source) : QByteArray();
        w.seguent();
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        // Message 1516 speaks of the competition copied and 1515 of the new file. The first
        // argument is the name in capitals, the second the journal's path with the system's
        // separators.
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(copia ? 1516 : 1515, idioma)
                                                  .arg(copia ? QStringLiteral("ORIGEN.MDB") : QStringLiteral("TARD.MDB"),
                                                       QDir::toNativeSeparators(diari)));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(testsupport::contingut(diari), QByteArray("the user's notes"));
        if (copia)
            QCOMPARE(testsupport::contingut(source), abans);
        w.cancelar();
    }

    // The copy stopped by what the first look at the source does not see: a log beside it that the
    // store's file layer refuses as the engine would take it in (left by another program's writer
    // killed while it kept the log's index in its own memory), told as the first look tells a
    // stranger beside the source, not as a file in use; and a failure no engine number tells, in
    // the user's words (its own English goes to the log). Nothing is made, the source is as it was.
    void copyStoppedToldInLanguage_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("idioma");
        QTest::newRow("log refused at take-in, language 1") << QStringLiteral("log") << 1;
        QTest::newRow("log refused at take-in, language 4") << QStringLiteral("log") << 4;
        QTest::newRow("a failure with no number, language 2") << QStringLiteral("altre") << 2;
    }
    void copyStoppedToldInLanguage()
    {
        QFETCH(QString, cas);
        QFETCH(int, idioma);
        const auto tornar = qScopeGuard([] { st::Idioma = 1; });
        st::Idioma = idioma;
        const QString source = nouCami(QStringLiteral("origen.mdb")), log = source + QStringLiteral("-wal");
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        testsupport::buildCompetition(source, spec);
        // The hook is global, so it has to be cleared even when a check returns early, or the
        // creations of later tests would throw too.
        const auto treure = qScopeGuard([&] {
            shell::pasCreacioHook() = nullptr;
            QFile::remove(log);
        });
        common::ScopedScriptedDialogs dialogs;
        Form5 w;
        w.show();
        const QString target = nouCami(QStringLiteral("copiada.mdb"));
        finsDesti(w, QStringLiteral("Copiada"), target);
        MDIForm1::FitxerTriat f;
        f.path = source;
        f.nomMajuscules = QStringLiteral("ORIGEN.MDB");
        w.setOrigen(f);
        w.seguent();
        if (cas == QLatin1String("log")) {
            sqlite3 *h = nullptr;
            // Names SQLite's own "unix" file layer explicitly, so that this writer bypasses any
            // default layer the program may have registered.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(source).constData(), &h, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
            // Exclusive locking is set before WAL mode: in that order SQLite keeps the log's index
            // in its own memory and makes no "-shm" file beside the database.
            QCOMPARE(sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; UPDATE Dades SET Titol = 'Killed'",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            // The log as it stood when its writer was killed (the close puts it into the file).
            QVERIFY(QFile::copy(log, log + QStringLiteral(".kept")));
            sqlite3_close(h);
            // Possible only after the close has removed the original log, because QFile::rename
            // does not overwrite an existing file.
            QVERIFY(QFile::rename(log + QStringLiteral(".kept"), log));
        } else {
            // A plain std::runtime_error carries no engine number, so the wizard has to fall back
            // on its general message 1618 and must not show these words.
            shell::pasCreacioHook() = [](shell::PasCreacio, const QString &) { throw std::runtime_error("the step's own words"); };
        }
        // Read after the log or the hook is in place and before finishing, so that the comparison
        // below covers the wizard's work alone.
        const QByteArray abans = testsupport::contingut(source), diari = testsupport::contingut(log);
        w.seguent();
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(dialogs->lastMessage().text,
                 cas == QLatin1String("log")
                     ? common::Missatge(1516, idioma).arg(QStringLiteral("ORIGEN.MDB"), QDir::toNativeSeparators(log))
                     : common::Missatge(1618, idioma));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(testsupport::contingut(source), abans);
        QCOMPARE(testsupport::contingut(log), diari);
        w.cancelar();
    }

    // The competition copied while another computer writes it: its write still in its memory, its
    // write spilled into the file (every reader kept out until it ends), or in its memory while a
    // journal of another file lies at the source's journal name. Whatever is told is in the user's
    // language; the source keeps its rows and its tables once the writer ends.
    void copiedWhileAnotherWrites_data()
    {
        QTest::addColumn<QString>("estat");
        QTest::addColumn<int>("idioma");
        // Three states of the writer in three languages give nine rows. Language 3, English, is
        // left out because the last check looks for English words.
        for (const char *estat : {"in its memory", "spilled", "another file's journal beside"})
            for (const int idioma : {1, 2, 4})
                QTest::addRow("%s, language %d", estat, idioma) << QString::fromLatin1(estat) << idioma;
    }
    void copiedWhileAnotherWrites()
    {
        QFETCH(QString, estat);
        QFETCH(int, idioma);
        const auto tornar = qScopeGuard([] { st::Idioma = 1; });
        const QString source = nouCami(QStringLiteral("origen.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        testsupport::buildCompetition(source, spec);
        // Returns an empty string on success and the engine's own text otherwise, so a failed
        // comparison prints the reason.
        const auto exec = [](sqlite3 *h, const char *sql) {
            char *err = nullptr;
            const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
            const QString e = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            return rc == SQLITE_OK ? QString() : e;
        };
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(source).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Holds the handle by reference. The test sets it to null after closing it itself, and
        // closing a null handle does nothing in SQLite.
        const auto tancar = qScopeGuard([&] { sqlite3_close(h); });
        // A table of the test's own, whose blob can be made large later without touching the
        // gymnasts that are counted.
        QCOMPARE(exec(h, "create table AltreOrdinador (x BLOB); insert into AltreOrdinador values (randomblob(100))"), QString());
        // Counted before the writer starts, and the connection ends with the lambda, so it holds
        // no lock during the rest.
        const int gimnastes = [&] {
            store::Database db = store::Database::open(source);
            return db.scalar(QStringLiteral("select count(*) from gim")).toInt();
        }();
        const QString diari = source + QStringLiteral("-journal");
        if (estat == QLatin1String("another file's journal beside")) {
            // A journal of another file, hot, at the source's journal name.
            const QString altre = nouCami(QStringLiteral("altre.mdb"));
            // Starts as a copy of the source, then loses its table gim. If its journal were ever
            // played back into the source, old pages of this other file would land there, and the
            // count or the integrity check at the end would show it.
            QVERIFY(QFile::copy(source, altre));
            sqlite3 *a = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(altre).constData(), &a, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(exec(a, "drop table gim"), QString());
            // With a cache of two pages the large blob does not fit in memory. SQLite must write
            // changed pages to the file, and before that it writes their old content to the
            // journal, which makes the journal a hot one.
            QCOMPARE(exec(a, "PRAGMA cache_size=2; BEGIN IMMEDIATE; update AltreOrdinador set x = randomblob(300000)"), QString());
            // The writer takes its lock before the foreign journal appears. With the journal there
            // first, starting the transaction could make this connection try to roll it back.
            QCOMPARE(exec(h, "BEGIN IMMEDIATE"), QString());
            // Copied while the transaction is open, since the rollback that follows removes the
            // original.
            QVERIFY(QFile::copy(altre + QStringLiteral("-journal"), diari));
            QCOMPARE(exec(a, "ROLLBACK"), QString());
            sqlite3_close(a);
        } else {
            // The cache size decides the state: two pages force the write into the file, while
            // 2000 pages hold at least 1,024,000 bytes even at the smallest page size of 512, so
            // the 300000 bytes stay in memory.
            QCOMPARE(exec(h, estat == QLatin1String("spilled") ? "PRAGMA cache_size=2" : "PRAGMA cache_size=2000"), QString());
            QCOMPARE(exec(h, "BEGIN IMMEDIATE; update AltreOrdinador set x = randomblob(300000)"), QString());
        }
        // The present wait is captured when the guard is made, so this line must stay ahead of the
        // change below.
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        // The writer does not end while the wizard works, so a long wait would only slow the test
        // down.
        store::setEsperaBloqueigMs(200);
        st::Idioma = idioma;
        common::ScopedScriptedDialogs dialogs;
        Form5 w;
        w.show();
        const QString target = nouCami(QStringLiteral("copia.mdb"));
        finsDesti(w, QStringLiteral("Copia"), target);
        MDIForm1::FitxerTriat f;
        f.path = source;
        f.nomMajuscules = QStringLiteral("ORIGEN.MDB");
        w.setOrigen(f);
        // The first step goes to page 4 and the second finishes. Whether the copy succeeds is left
        // open here; the messages and the source's state are what count.
        w.seguent();
        w.seguent();
        QStringList texts;
        for (const auto &m : dialogs->messages())
            texts << m.text;
        const QString tot = texts.join(QStringLiteral("\n---\n"));
        // The writer ends before the source is opened again, since its lock would otherwise decide
        // the result of the check.
        QCOMPARE(exec(h, "ROLLBACK"), QString());
        sqlite3_close(h);
        h = nullptr;
        w.cancelar();
        // The foreign journal has to go before the source is opened, or SQLite could take it for
        // the source's own.
        QFile::remove(diari);
        QString despres;
        try {
            store::Database db = store::Database::open(source);
            // The count is followed by whatever the integrity check reports. With no problems only
            // a blank remains after the number, which trimmed() removes, so the text equals the
            // count.
            despres = QString::number(db.scalar(QStringLiteral("select count(*) from gim")).toInt()) + u' '
                      + db.integrityProblems().join(u' ');
        } catch (const store::StoreError &e) {
            // An error becomes part of the text, so the comparison fails with the number and
            // description in view instead of an exception leaving the test.
            despres = QString::number(e.number()) + u' ' + e.description();
        }
        QCOMPARE(despres.trimmed(), QString::number(gimnastes));
        // Looks for whole English words, which would show that an engine's message came through
        // untranslated.
        static const QRegularExpression angles(QStringLiteral("\\b(the|file|database|cannot|could|not|is|open|locked)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!angles.match(tot).hasMatch(), qPrintable(tot));
    }

    // Finish in copy mode copies the chosen competition with the wizard's title, place and dates.
    void finishCopies()
    {
        const QString source = env->path(QStringLiteral("origen.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        testsupport::buildCompetition(source, spec);
        {
            // The block closes this connection before the wizard opens the same file.
            store::Database db = store::Database::open(source);
            db.execute(QStringLiteral("update Dades set Qualificacio = true, NotaMaximaD = 12, Clau = 'K'"));
        }
        common::ScopedScriptedDialogs dialogs;
        Form5 w;
        const QString target = nouCami(QStringLiteral("copia.mdb"));
        // The "ò" differs between Latin-1 and UTF-8, so finsDesti sets this title at once instead
        // of typing it.
        finsDesti(w, QStringLiteral(" Còpia  "), target);  // stored without the blanks around it
        MDIForm1::FitxerTriat f;
        f.path = source;
        f.nomMajuscules = QStringLiteral("ORIGEN.MDB");
        f.qualificacioDisponible = true;
        // Differs on purpose from the true stored in the source: the state is later expected as
        // -1, so the file's own value wins.
        f.qualificacio = false;
        w.setOrigen(f);
        w.TxPave()->setText(QStringLiteral("  Vic "));
        w.seguent();
        w.seguent();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(st::NomBaseDades, target);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("CÒPIA"));
        // The maximum mark comes from the copied file, not from the wizard's lists, whose pages
        // are skipped when copying.
        QCOMPARE(st::OpcioNotaMaximaD, 12.0f);
        QCOMPARE(st::OpcioQualificacio, -1);  // a whole copy keeps the source's option
        store::Database db = store::Database::open(target);
        QCOMPARE(db.scalar(QStringLiteral("select Lloc from Dades")).toString(), QStringLiteral("Vic"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 6);
        // The source's "K" must not travel with the copy, although the rows of gim do.
        QVERIFY(db.scalar(QStringLiteral("select Clau from Dades")).isNull());
    }
};

TORVEL_TEST_CLASS(TstForm5)
#include "tst_form5.moc"
