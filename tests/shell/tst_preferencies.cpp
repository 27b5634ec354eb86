// The options dialog: team defaults, Apply, the first-run form and its categories, the folders.
#include <QtTest>
#include <QtWidgets>

#include <memory>

#include "support/testmain.h"
#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/prefedir.h"
#include "shell/ui/preferencies.h"
#include "store/database.h"
#include "support/testenv.h"
#include "common/messages.h"
#include "shelltest.h"

namespace st = common::state;
using shell::Preferencies;

namespace {

void restorePreferencies(const QString &name)
{
    const QString target = common::Paths::programFile(name);
    QFile::remove(target);
    QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/") + name, target));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

QString templateFilePreferencies()
{
    return common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
}

QString generalPreferencies()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

void setTeamDefaults(int gm, int par, int nt, int best, bool sel)
{
    store::Database db = store::Database::open(templateFilePreferencies());
    db.execute(QStringLiteral("update Dades set NumGm = ?, NumPar = ?, NumNt = ?, NumNotesEquips = ?, SelNotesEquips = ?"),
               {gm, par, nt, best, sel});
}

QVariantList teamDefaults()
{
    store::Database db = store::Database::open(templateFilePreferencies());
    return db.rows(QStringLiteral("select NumGm, NumPar, NumNt, NumNotesEquips, SelNotesEquips from Dades")).value(0);
}

QStringList entries(const QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

QStringList range(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}

// Chooses a value in a drop-down list as a pick in its open list does: one choice.
void choose(QComboBox *cb, int value)
{
    const int target = cb->findText(QString::number(value));
    QVERIFY2(target >= 0, qPrintable(QStringLiteral("%1 not in the list").arg(value)));
    cb->setCurrentIndex(target);
    emit cb->activated(target);
}

QString setting(const char *key)
{
    return common::Settings::read(QStringLiteral("Preferencies"), QString::fromLatin1(key));
}

}  // namespace

class TestPreferencies : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    QList<QPair<int, int>> formatCalls;
    QStringList competitionFolders;

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        shell::idioma::ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) { formatCalls << qMakePair(a, n); };
        Preferencies::onCarpetaCompeticio() = [this](const QString &c) { competitionFolders << c; };
    }

    void init()
    {
        restorePreferencies(QStringLiteral("General.mdb"));
        restorePreferencies(QStringLiteral("Gim~¬.mdb"));
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        st::Idioma = 1;
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
        formatCalls.clear();
        competitionFolders.clear();
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        setTeamDefaults(5, 4, 3, 6, true);
    }

    void cleanup() { dialogs.reset(); }

    // The lists keep marks counted <= competing <= gymnasts per team <= 10, each keeping its value
    // when another refills it.
    void linkedTeamLists()
    {
        Preferencies d;
        QCOMPARE(entries(d.CbEquip(0)), range(4, 10));
        QCOMPARE(entries(d.CbEquip(1)), range(3, 5));
        QCOMPARE(entries(d.CbEquip(2)), range(1, 4));
        QCOMPARE(entries(d.CbNotesEquip()), range(1, 12));
        QCOMPARE(d.CbEquip(0)->currentText(), QStringLiteral("5"));
        QCOMPARE(d.CbEquip(1)->currentText(), QStringLiteral("4"));
        QCOMPARE(d.CbEquip(2)->currentText(), QStringLiteral("3"));
        QCOMPARE(d.CbNotesEquip()->currentText(), QStringLiteral("6"));
        QVERIFY(d.CbNotesEquip()->isEnabled());
        QVERIFY(!d.BtAplica()->isEnabled());

        // The arrow keys choose too, one step at a time.
        QTest::keyClick(d.CbEquip(2), Qt::Key_Up);
        QCOMPARE(d.CbEquip(2)->currentText(), QStringLiteral("2"));
        QCOMPARE(entries(d.CbEquip(1)), range(2, 5));
        QCOMPARE(d.CbEquip(1)->currentText(), QStringLiteral("4"));
        QCOMPARE(entries(d.CbNotesEquip()), range(1, 8));
        QCOMPARE(d.CbNotesEquip()->currentText(), QStringLiteral("6"));

        choose(d.CbEquip(2), 1);
        QCOMPARE(entries(d.CbNotesEquip()), range(1, 4));
        QCOMPARE(d.CbNotesEquip()->currentText(), QStringLiteral("4"));

        choose(d.CbEquip(1), 2);
        QCOMPARE(entries(d.CbEquip(0)), range(2, 10));
        QCOMPARE(d.CbEquip(0)->currentText(), QStringLiteral("5"));
        QCOMPARE(entries(d.CbEquip(2)), range(1, 2));
        QCOMPARE(d.CbEquip(2)->currentText(), QStringLiteral("1"));

        choose(d.CbEquip(0), 3);
        QCOMPARE(entries(d.CbEquip(1)), range(1, 3));
        QCOMPARE(d.CbEquip(1)->currentText(), QStringLiteral("2"));
    }

    // The best-marks value after a new count of marks: the new last entry when the value shown no
    // longer fits, else the applied value when it fits, else the value shown.
    void bestMarksAfterNewCount_data()
    {
        QTest::addColumn<int>("shownBefore");
        QTest::addColumn<int>("counted");
        QTest::addColumn<int>("expected");
        QTest::newRow("shown no longer fits") << 6 << 1 << 4;
        QTest::newRow("applied fits") << 3 << 2 << 6;
        QTest::newRow("applied does not fit") << 3 << 1 << 3;
    }

    void bestMarksAfterNewCount()
    {
        QFETCH(int, shownBefore);
        QFETCH(int, counted);
        QFETCH(int, expected);
        Preferencies d;
        choose(d.CbNotesEquip(), shownBefore);
        choose(d.CbEquip(2), counted);
        QCOMPARE(entries(d.CbNotesEquip()), range(1, 4 * counted));
        QCOMPARE(d.CbNotesEquip()->currentText(), QString::number(expected));
    }

    void applyEnabledByChanges()
    {
        Preferencies d;
        choose(d.CbEquip(0), 6);
        QVERIFY(d.BtAplica()->isEnabled());
        choose(d.CbEquip(0), 5);
        QVERIFY(d.BtAplica()->isEnabled());

        Preferencies e;
        e.ChSelNotesEquip()->click();
        QVERIFY(!e.CbNotesEquip()->isEnabled());
        QVERIFY(e.BtAplica()->isEnabled());

        Preferencies f;
        f.OpIdioma(0)->click();  // the language already current
        QVERIFY(f.BtAplica()->isEnabled());

        Preferencies g;
        QTest::mouseClick(g.Image1(0), Qt::LeftButton);  // the flag of the United Kingdom
        QVERIFY(g.OpIdioma(2)->isChecked());
        QCOMPARE(g.idiomaTriat(), 3);
        QVERIFY(g.BtAplica()->isEnabled());
    }

    // Another process changes the template's team defaults while the dialog is open: Apply writes
    // only the defaults the user changed here; the others keep the other process's values, and an
    // Apply that changed none of them writes none.
    void applyKeepsDefaultsChangedElsewhere()
    {
        Preferencies d;
        setTeamDefaults(6, 4, 2, 5, false);
        choose(d.CbEquip(0), 7);
        QVERIFY(d.aplicar());
        QCOMPARE(teamDefaults(), (QVariantList{7, 4, 2, 5, 0}));
        setTeamDefaults(8, 3, 1, 2, true);
        d.TxCompe(1)->setText(env->path(QStringLiteral("consultes")));
        QVERIFY(d.aplicar());
        QCOMPARE(teamDefaults(), (QVariantList{8, 3, 1, 2, -1}));
    }

    // Probe (brkd): two copies of the dialog on one template, each applying only what its user
    // changed. The team defaults hang together (marks counted <= competing <= gymnasts per team,
    // best marks <= 4 x counted): the dialog keeps them so, and the file must too once both applied.
    void applyOfTwoDialogsKeepsTheDefaultsTogether_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("B raises counted, A lowers competing") << 0;
        QTest::newRow("B raises best marks, A lowers counted") << 1;
    }
    void applyOfTwoDialogsKeepsTheDefaultsTogether()
    {
        QFETCH(int, caso);
        setTeamDefaults(5, 4, 3, 6, true);
        Preferencies a;
        Preferencies b;
        if (caso == 0) {
            choose(b.CbEquip(2), 4);  // counted 3 -> 4 (competing 4)
            QVERIFY(b.aplicar());
            choose(a.CbEquip(1), 3);  // competing 4 -> 3 (counted 3 here)
        } else {
            choose(b.CbNotesEquip(), 12);  // best marks 6 -> 12 (4 x counted 3)
            QVERIFY(b.aplicar());
            choose(a.CbEquip(2), 2);  // counted 3 -> 2: best marks 6 here, within 4 x 2
        }
        QVERIFY(a.aplicar());
        const QVariantList v = teamDefaults();
        const int gm = v.value(0).toInt(), par = v.value(1).toInt(), nt = v.value(2).toInt(), best = v.value(3).toInt();
        QVERIFY2(nt <= par && par <= gm && best <= 4 * nt,
                 qPrintable(QStringLiteral("template holds gymnasts %1, competing %2, counted %3, best %4").arg(gm).arg(par).arg(nt).arg(best)));
    }

    // Apply with the current language writes the folders and the team defaults and does not
    // switch the language.
    void applySameLanguage()
    {
        Preferencies d;
        QCOMPARE(d.TxCompe(0)->text(), common::Paths::programFolder());
        const QString folder = env->path(QStringLiteral("Competitions"));
        d.TxCompe(0)->setText(folder);
        choose(d.CbEquip(0), 6);
        choose(d.CbEquip(1), 5);
        d.ChSelNotesEquip()->click();
        d.OpIdioma(0)->click();
        QVERIFY(d.aplicar());

        QCOMPARE(setting("Competicio"), folder);
        QCOMPARE(setting("Consulta"), common::Paths::programFolder());
        QCOMPARE(setting("Imatges"), common::Paths::programFolder());
        QCOMPARE(competitionFolders, QStringList{folder});
        QCOMPARE(teamDefaults(), (QVariantList{6, 5, 3, 6, 0}));
        QVERIFY(formatCalls.isEmpty());
        QVERIFY(!d.BtAplica()->isEnabled());
        QVERIFY(dialogs->backend.messages().isEmpty());
    }

    // A write that fails is reported and the language is not changed; OK still closes the dialog.
    void applyFailureKeepsLanguage_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("template") << "template";
        QTest::newRow("language switch") << "registry";
        // A failure no engine number tells: told in the user's language, not in its own English.
        QTest::newRow("language switch, a failure with no number") << "formats";
    }

    void applyFailureKeepsLanguage()
    {
        QFETCH(QString, broken);
        Preferencies d;
        d.show();
        if (broken == QLatin1String("template")) {
            // A team default changed, so that Apply writes the template.
            choose(d.CbEquip(0), 6);
            store::Database db = store::Database::open(templateFilePreferencies());
            db.execute(QStringLiteral("drop table Dades"));
        } else if (broken == QLatin1String("formats")) {
            shell::idioma::ModificarIdiomaFormatsHook() = [](store::Database &, int, int) {
                throw std::runtime_error("the step's own words");
            };
        } else {
            store::Database db = store::Database::open(generalPreferencies());
            db.execute(QStringLiteral("drop table Concurs"));
        }
        const auto tornar = qScopeGuard([this] {
            shell::idioma::ModificarIdiomaFormatsHook() = [this](store::Database &, int a, int n) { formatCalls << qMakePair(a, n); };
        });
        d.OpIdioma(2)->click();
        QTest::mouseClick(d.BtAcord(), Qt::LeftButton);

        QCOMPARE(dialogs->backend.messages().size(), 1);
        QCOMPARE(dialogs->backend.lastMessage().icon, QMessageBox::Critical);
        if (broken == QLatin1String("formats")) {
            const QString dit = dialogs->backend.lastMessage().text;
            QVERIFY2(dit.endsWith(common::Missatge(1618, 1)) && !dit.contains(QLatin1String("own words")), qPrintable(dit));
        }
        QVERIFY(!d.isVisible());
        QCOMPARE(st::Idioma, 1);
        QCOMPARE(d.idiomaActual(), 1);
        QCOMPARE(setting("Idioma"), QStringLiteral("1"));
        QCOMPARE(formatCalls.isEmpty(), broken != QLatin1String("registry"));
    }

    // A file of the switch that another program holds open in WAL mode: the switch is refused
    // with its cause said in the user's language, and nothing changes.
    void applyRefusedWhileAFileStaysInWal()
    {
        restorePreferencies(QStringLiteral("format.mdb"));
        const QString formats = common::Paths::programFile(QStringLiteral("format.mdb"));
        Preferencies d;
        d.show();
        d.OpIdioma(2)->click();
        {
            shelltest::ObertEnWal altre(formats);
            QTest::mouseClick(d.BtAplica(), Qt::LeftButton);
        }
        QCOMPARE(dialogs->backend.messages().size(), 1);
        QCOMPARE(dialogs->backend.lastMessage().icon, QMessageBox::Critical);
        const QString text = dialogs->backend.lastMessage().text;
        QVERIFY2(text.startsWith(formats) && text.contains(common::Missatge(1154, 1)), qPrintable(text));
        QVERIFY(formatCalls.isEmpty());
        QCOMPARE(st::Idioma, 1);
        QCOMPARE(d.idiomaActual(), 1);
        QCOMPARE(setting("Idioma"), QStringLiteral("1"));
        QVERIFY(d.BtAplica()->isEnabled());
        // Once the file is let go, Apply switches.
        QVERIFY(d.aplicar());
        QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));
        restorePreferencies(QStringLiteral("format.mdb"));
    }

    void applySwitchesLanguage()
    {
        Preferencies d;
        d.OpIdioma(2)->click();
        QVERIFY(d.aplicar());
        QCOMPARE(formatCalls, (QList<QPair<int, int>>{qMakePair(1, 3)}));
        QCOMPARE(st::Idioma, 3);
        QCOMPARE(d.idiomaActual(), 3);
        QCOMPARE(setting("Idioma"), QStringLiteral("3"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(d.BtAplica()->text(), QStringLiteral("&Apply"));
        QVERIFY(!d.BtAplica()->isEnabled());
    }

    void captionWithoutFirstAmpersand_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Catalan") << 1 << "Preferències";
        QTest::newRow("English") << 3 << "Preferences";
    }

    void captionWithoutFirstAmpersand()
    {
        QFETCH(int, idioma);
        QFETCH(QString, caption);
        st::Idioma = idioma;
        Preferencies d;
        QCOMPARE(d.windowTitle(), caption);
    }

    void firstRunForm()
    {
        Preferencies d(true);
        d.show();
        QVERIFY(!d.TbOpcions()->isTabVisible(0));
        QVERIFY(d.TbOpcions()->isTabVisible(1));
        QVERIFY(!d.TbOpcions()->isTabVisible(2));
        QCOMPARE(d.TbOpcions()->currentIndex(), 1);
        QVERIFY(!d.BtAplica()->isVisible());
        QVERIFY(!d.BtCancelar()->isVisible());
        // OK stands where Apply stands in the full form: at the right end of the button row.
        Preferencies full(false);
        full.resize(d.size());
        full.show();
        QTRY_COMPARE(d.BtAcord()->geometry().right(), full.BtAplica()->geometry().right());
        QVERIFY(d.OpIdioma(0)->isChecked());
        // Each language is named in itself, accents included.
        QStringList noms;
        for (int i = 0; i < 4; ++i)
            noms << d.OpIdioma(i)->text();
        QCOMPARE(noms, QStringList({QStringLiteral("Català"), QStringLiteral("Español"), QStringLiteral("English"),
                                    QStringLiteral("Português")}));
        // Escape does not close it: OK is the only way out.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
    }

    // OK in the first-run form adds the five categories of the language, each with the apparatus
    // of a stock category.
    void firstRunCategories_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("chosen");  // the option clicked, 0 none
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Catalan") << 1 << 0 << QStringList{"Benjamí", "Aleví", "Infantil", "Junior", "Senior"};
        QTest::newRow("Spanish") << 2 << 0 << QStringList{"Benjamín", "Alevín", "Infantil", "Junior", "Senior"};
        QTest::newRow("English") << 3 << 0 << QStringList{"Lavel  8", "Lavel  9", "Lavel 10", "Junior", "Senior"};
        QTest::newRow("Portuguese") << 4 << 0
                                    << QStringList{"Pré-Infantil Iniciante", "Pré-Infantil Intermediário", "Infantil",
                                                   "Juvenil", "Adulto"};
        QTest::newRow("English chosen") << 1 << 3 << QStringList{"Lavel  8", "Lavel  9", "Lavel 10", "Junior", "Senior"};
    }

    void firstRunCategories()
    {
        QFETCH(int, idioma);
        QFETCH(int, chosen);
        QFETCH(QStringList, names);
        st::Idioma = idioma;
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(idioma));
        Preferencies d(true);
        d.show();
        if (chosen)
            d.OpIdioma(chosen - 1)->click();
        QTest::mouseClick(d.BtAcord(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QVERIFY(dialogs->backend.messages().isEmpty());

        store::Database db = store::Database::open(generalPreferencies());
        QStringList added;
        const QString expectedRow = QStringLiteral("-1|-1|0|1|1|1|1|0|5|4|5");
        for (const QVariantList &r :
             db.rows(QStringLiteral("select Categoria, Selec, Rit, Grup, DesAroI, DesPilI, DesMasI, DesCinI, DesMas, "
                                    "TotMas, DesPil, TotPil from Categoria where Categoria not like '(*' order by rowid"))) {
            added << r.value(0).toString();
            QStringList rest;
            for (int i = 1; i < r.size(); ++i)
                rest << r.at(i).toString();
            QCOMPARE(rest.join(QLatin1Char('|')), expectedRow);
        }
        QCOMPARE(added, names);
        if (chosen) {
            QCOMPARE(setting("Idioma"), QString::number(chosen));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Categoria where Categoria = '(None)'")).toInt(), 1);
        }
    }

    // A category already in the registry is passed over; the others are still added.
    void firstRunCategoryAlreadyThere()
    {
        {
            store::Database db = store::Database::open(generalPreferencies());
            db.execute(QStringLiteral("insert into Categoria (Categoria, Grup) values ('INFANTIL', -1)"));
        }
        Preferencies d(true);
        d.acordar();
        QVERIFY(dialogs->backend.messages().isEmpty());
        store::Database db = store::Database::open(generalPreferencies());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Categoria where Categoria not like '(*'")).toInt(), 5);
        QCOMPARE(db.scalar(QStringLiteral("select Grup from Categoria where Categoria = 'Infantil'")).toInt(), -1);
    }

    // The folder boxes take no typing; their chooser opens on the box's folder, and only its OK
    // changes the box.
    void folderBoxes()
    {
        const QString base = env->path(QStringLiteral("Folders"));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/Queries/Old")));
        Preferencies d;
        d.show();
        d.TxCompe(1)->setText(base);
        QTest::keyClicks(d.TxCompe(1), QStringLiteral("xyz"));
        QCOMPARE(d.TxCompe(1)->text(), base);

        // Cancel leaves the box as it was.
        QString shownAt;
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<shell::PrefeDir *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            shownAt = chooser->carpeta();
            chooser->Dir1()->setCarpeta(base + QStringLiteral("/Queries"));
            chooser->BtCancelar()->click();
        });
        d.clicDir(1);
        QCOMPARE(shownAt, QDir::cleanPath(base));
        QCOMPARE(d.TxCompe(1)->text(), base);

        // OK puts the folder browsed to, in its own letters (a double click on the box opens it).
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<shell::PrefeDir *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            chooser->Dir1()->setCarpeta(base + QStringLiteral("/Queries"));
            QListWidget *list = chooser->Dir1();
            const QList<QListWidgetItem *> old = list->findItems(QStringLiteral("Old"), Qt::MatchExactly);
            QVERIFY(!old.isEmpty());
            list->setCurrentItem(old.first());
            QTest::keyClick(list, Qt::Key_Return);
            chooser->BtContinuar()->click();
        });
        QTest::mouseDClick(d.TxCompe(1), Qt::LeftButton);
        QCOMPARE(d.TxCompe(1)->text(), QDir::cleanPath(base + QStringLiteral("/Queries/Old")));
        QVERIFY(d.BtAplica()->isEnabled());
    }
};

TORVEL_TEST_CLASS(TestPreferencies)
#include "tst_preferencies.moc"
