// The export window as the organiser uses it (boxes by file kind, the workbook saved through the
// save dialog with the replace question) and the translated database copy (lists left out, names
// in the language of the export, positions, flags, reserved and protected targets).
#include <QProgressBar>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>
#include <cerrno>
#include <functional>
#include <optional>

#include "common/databasefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "import_export/copia.h"
#include "import_export/llibre.h"
#include "import_export/ui/exportar.h"
#include "lectorxlsx.h"
#include "store/database.h"
#include "support/destiillegible.h"
#include "support/fixture.h"
#include "support/lockprobe.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace import_export;
using import_export::ui::Exportar;
namespace st = common::state;

namespace {

const char *const VariableCopiaMorta = "TST_EXPORTAR_CANVI";

// A copy of this program that moves the database copy "<copy>|<target>" into place and is killed
// right after the swap.
int moureCopiaIMorir()
{
    const QStringList a = qEnvironmentVariable(VariableCopiaMorta).split(QLatin1Char('|'));
    testsupport::morirAlPas(common::ReplaceStep::Swapped, QFileInfo(a.at(1)).fileName());
    moureCopia(a.at(0), a.at(1));
    return 1;
}

}  // namespace

class TstExportar : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    int fitxers = 0;

    QString competicio()
    {
        const QString path = env->path(QStringLiteral("Comp%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update Dades set Titol = 'Open'"));
        return path;
    }

    // The working copies and working folders of exports left in the program folder.
    static QStringList restesDeCopia()
    {
        return QDir(common::Paths::programFolder()).entryList({QStringLiteral(".torvel-export-*"), QStringLiteral("temp.mdb*")},
                                                              QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static QStringList taules(const QString &path)
    {
        store::Database db = store::Database::open(path);
        QStringList t = db.tableNames();
        t.sort(Qt::CaseInsensitive);
        return t;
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
        st::ModeConsulta = 0;
        st::OpcioSiNoPunts = 0;
        st::TipusParticipants = 1;
        st::ModeConjunts = 0;
        st::NomBaseDades = competicio();
        st::TitolCompeticio = QStringLiteral("Open");
    }

    void cleanup() { common::Dialogs::setBackend(nullptr); }

    // A query file offers only the classifications; the order by points only for a query that ranks
    // by points; no ticked box leaves nothing to export; the kind switch only for mixed files.
    void caixesSegonsElFitxer()
    {
        {
            Exportar w;
            QVERIFY(!w.TbClasCon->isEnabled());
            QVERIFY(!w.ChOrdre->isEnabled() && !w.ChOrdre->isChecked());
            for (QCheckBox *c : w.ChExel)
                QVERIFY(c->isEnabled() && c->isChecked());
            for (QCheckBox *c : w.ChExel)
                c->click();
            QVERIFY(!w.BtExel->isEnabled() && !w.BtAcces->isEnabled());
            w.ChExel[FullAparells]->click();
            QVERIFY(w.BtExel->isEnabled() && w.BtAcces->isEnabled());
        }
        st::ModeConsulta = 1;
        st::OpcioSiNoPunts = 1;
        st::TipusParticipants = 0;
        Exportar q;
        for (int k = 0; k < NombreFulls; ++k)
            QCOMPARE(q.ChExel[k]->isEnabled(), k > FullHorari);
        QVERIFY(q.ChOrdre->isEnabled() && q.ChOrdre->isChecked());
        QVERIFY(q.TbClasCon->isEnabled());
        const QString abans = q.LbClas->text();
        q.TbClasCon->click();
        QVERIFY(q.LbClas->text() != abans);
        QVERIFY(q.ConjuntsExport);
    }

    // The workbook goes where the save dialog says, with ".xlsx" added; an existing file is
    // replaced only on Yes; the chosen path is remembered even when nothing is saved.
    void llibreDesatIPreguntaDeSubstitucio()
    {
        Exportar w;
        for (int k = 0; k < NombreFulls; ++k)
            w.ChExel[k]->setChecked(k == FullGimnastes || k == FullIndividual);
        const QString desti = env->path(QStringLiteral("resultats"));
        dialogs.answerFile(desti);
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        const testsupport::LectorXlsx x(desti + QStringLiteral(".xlsx"));
        QVERIFY(x.valid());
        QCOMPARE(x.fulls(), (QStringList{"GIMNASTES", "INDIVIDUAL"}));
        QCOMPARE(x.cella(1, "C1"), QStringLiteral("Open"));
        QCOMPARE(common::Settings::read("Preferencies", "Llibre"), desti + QStringLiteral(".xlsx"));
        QVERIFY(dialogs.messages().isEmpty());
        // The save dialog names what it saves: a workbook.
        QCOMPARE(dialogs.asked.last().kind, common::ScriptedDialogBackend::Kind::SaveFile);
        QCOMPARE(dialogs.asked.last().title, QStringLiteral("Desar llibre de càlcul"));

        // The same name again: asked; No leaves the file as it was.
        w.ChExel[FullIndividual]->setChecked(false);
        dialogs.answerFile(desti + QStringLiteral(".xlsx"));
        dialogs.answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().text.contains(QStringLiteral("RESULTATS.XLSX")));
        QCOMPARE(dialogs.lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(testsupport::LectorXlsx(desti + QStringLiteral(".xlsx")).fulls().size(), 2);
        dialogs.answerFile(desti + QStringLiteral(".xlsx"));
        dialogs.answerButton(QMessageBox::Yes);
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        QCOMPARE(testsupport::LectorXlsx(desti + QStringLiteral(".xlsx")).fulls(), QStringList{"GIMNASTES"});

        // A folder that is not there: said, with nothing to retry; no file is made.
        const QString dolent = env->path(QStringLiteral("no-such-folder/x.xlsx"));
        dialogs.answerFile(dolent);
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::Ok);
        QCOMPARE(dialogs.lastMessage().text, common::Missatge(1120, 1));
        QVERIFY(!QFile::exists(dolent));
    }

    // The competition held by another computer past the wait as the workbook is built: the cause is
    // said, no save is offered and no workbook is made.
    void llibreDeFitxerBloquejatEsDiu()
    {
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(50);
        Exportar w;
        const QString desti = env->path(QStringLiteral("bloquejat.xlsx"));
        dialogs.answerFile(desti);
        {
            store::Database altre = store::Database::open(st::NomBaseDades);
            altre.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            QTest::mouseClick(w.BtExel, Qt::LeftButton);
            altre.execute(QStringLiteral("ROLLBACK"));
        }
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Critical);
        QVERIFY2(dialogs.lastMessage().text.startsWith(QStringLiteral("3218: ")), qPrintable(dialogs.lastMessage().text));
        QVERIFY(!QFile::exists(desti));
    }

    // An export shows its progress where the buttons stand and gives the buttons back after: the
    // window keeps its size.
    void tamanyDespresDExportar()
    {
        Exportar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize abans = w.size();
        dialogs.answerFile(env->path(QStringLiteral("mida")));
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(w.size(), abans);
        QVERIFY(w.BtExel->isVisible());
        QVERIFY(!w.PbExcel->isVisible());
    }

    // The buttons, file filters and remembered folders say what they make, in every language, and
    // never name another product; a folder remembered under the older key is found once and moves.
    void nomsNeutres()
    {
        const QRegularExpression altres(QStringLiteral("excel|access|\\bfig\\b"), QRegularExpression::CaseInsensitiveOption);
        for (int idioma = 1; idioma <= 4; ++idioma) {
            st::Idioma = idioma;
            Exportar w;
            for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
                QVERIFY2(!b->text().contains(altres), qPrintable(b->text()));
            QVERIFY(!common::Missatge(1027, idioma).contains(altres));
        }
        st::Idioma = 2;
        const QString antic = env->path(QStringLiteral("antic.xlsx"));
        const QString anticCopia = env->path(QStringLiteral("antic.mdb"));
        common::Settings::write("Preferencies", "Excel", antic);
        common::Settings::write("Preferencies", "Access", anticCopia);
        Exportar w;
        for (int k = 0; k < NombreFulls; ++k)
            w.ChExel[k]->setChecked(k == FullGimnastes);
        dialogs.answerFile(QString());
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        dialogs.answerFile(QString());
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(dialogs.asked[0].dir, antic);
        QCOMPARE(dialogs.asked[0].filter, common::Missatge(1105, 2) + QStringLiteral("|*.xlsx"));
        QCOMPARE(dialogs.asked[1].dir, anticCopia);
        QCOMPARE(dialogs.asked[1].filter, common::Missatge(1106, 2) + QStringLiteral("|*.mdb"));
        for (const auto &a : dialogs.asked)
            QVERIFY(!a.filter.contains(altres));
        QCOMPARE(common::Settings::read("Preferencies", "Llibre"), antic);
        QCOMPARE(common::Settings::read("Preferencies", "Copia"), anticCopia);
        QCOMPARE(common::Settings::read("Preferencies", "Excel"), QString());
        QCOMPARE(common::Settings::read("Preferencies", "Access"), QString());
        QCOMPARE(restesDeCopia(), QStringList());
    }

    // A name longer than a cell holds: the workbook is saved with the name cut to the limit, and
    // the export says which cell was cut.
    void nomMassaLlargAlResum()
    {
        {
            store::Database db = store::Database::open(st::NomBaseDades);
            db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = (select min(Dorsal) from gim)"),
                       {QString(40000, u'n')});
        }
        Exportar w;
        for (int k = 0; k < NombreFulls; ++k)
            w.ChExel[k]->setChecked(k == FullGimnastes);
        const QString desti = env->path(QStringLiteral("llarg.xlsx"));
        dialogs.answerFile(desti);
        QTest::mouseClick(w.BtExel, Qt::LeftButton);
        const testsupport::LectorXlsx x(desti);
        QVERIFY(x.valid());
        QStringList noms = x.columna(1, "C");
        const auto llarg = std::find_if(noms.cbegin(), noms.cend(), [](const QString &c) { return c.size() > 1000; });
        QVERIFY(llarg != noms.cend());
        const QString cella = QStringLiteral("C") + llarg->section(u':', 0, 0);
        QCOMPARE(llarg->section(u':', 1).size(), 32767);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Information);
        QVERIFY(dialogs.lastMessage().text.contains(QStringLiteral("32.767")));
        QVERIFY(dialogs.lastMessage().text.contains(QStringLiteral("GIMNASTES!") + cella));
    }

    // A competition copy with only the classification boxes: the translated classification and
    // settings tables, no other list, no working tables, the flags of the first three boxes and of
    // the per-category box; the file opens and is a plain database. The competition's web password
    // is nowhere in it.
    void copiaDeCompeticio()
    {
        store::Database(store::Database::open(st::NomBaseDades)).execute(QStringLiteral("update Dades set Clau = 'Secret-Web-77'"));
        OpcionsCopia o;
        o.idioma = 1;
        o.fulls = {false, false, false, false, false, false, true, true, true};
        const QString copia = env->path(QStringLiteral("Temp.mdb"));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY2(taules(copia) == (QStringList{"Classificació", "Competició", "Vincles"}), qPrintable(taules(copia).join(u',')));
        store::Database db = store::Database::open(copia);
        // None of the competition file's bookkeeping: no trigger (the participants' keys, the notes
        // of texts to clean) is left to name a table the copy renamed or dropped, and no index of
        // the kept tables (those that tell the file's tables of one shape apart).
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger'")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select group_concat(name) from sqlite_master where type = 'index'")).toString(), QString());
        const QStringList cols = db.columnNames(QStringLiteral("Classificació"));
        // The placed columns in their order, the others where their ordinal puts them.
        const QStringList placades = {"Codi", "Gimnasta", "Categoria", "Data naixement", "Equip", "Sigles_Federació",
                                      "No_Participa_Equip", "Número", "Grup", "Corda", "Cèrcol"};
        QStringList vistes = cols;
        vistes.erase(std::remove_if(vistes.begin(), vistes.end(), [&](const QString &c) { return !placades.contains(c); }), vistes.end());
        QCOMPARE(vistes, placades);
        QCOMPARE(cols.first(), QStringLiteral("Codi"));
        QVERIFY(cols.contains(QStringLiteral("Equip_Mans Lliures")));
        QVERIFY(cols.contains(QStringLiteral("Total_Gimnasta")));
        QVERIFY(cols.contains(QStringLiteral("Institució")));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from [Classificació]")).toInt(), 6);
        const QStringList dades = db.columnNames(QStringLiteral("Competició"));
        QCOMPARE(dades.first(), QStringLiteral("Competició"));
        QVERIFY(!dades.contains(QStringLiteral("Versio")));
        QVERIFY(!dades.contains(QStringLiteral("Clau")));
        QCOMPARE(dades.mid(dades.size() - 4),
                 (QStringList{"Si_Individual", "Si_Equips", "Si_Aparells", "Classificació_per_Categoria"}));
        QCOMPARE(db.rows(QStringLiteral("select [Si_Individual], [Si_Equips], [Classificació_per_Categoria] from [Competició]")).value(0),
                 (QVariantList{0, 0, 1}));
        db.close();

        // In English, with the order of passage and the withdrawals.
        o.idioma = 3;
        o.fulls = {true, true, false, false, true, false, false, false, false};
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        const QStringList t = taules(copia);
        QVERIFY2(t.contains(QStringLiteral("Working_Order")), qPrintable(t.join(u',')));
        QVERIFY(t.contains(QStringLiteral("Outside")));
        QVERIFY(!t.contains(QStringLiteral("Rot")) && !t.contains(QStringLiteral("Tasques")));
        store::Database en = store::Database::open(copia);
        QCOMPARE(en.columnNames(QStringLiteral("Working_Order")).value(0), nomTraduit(QStringLiteral("_754"), 3));
        QVERIFY(!en.hasColumn(QStringLiteral("Working_Order"), QStringLiteral("HEscalfament")));
        QCOMPARE(en.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger'")).toInt(), 0);
        en.close();
        QFile bytes(copia);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QVERIFY(!bytes.readAll().contains("Secret-Web-77"));
        bytes.close();

        // The tables cannot be rewritten (a view holds the working name): the password still
        // leaves the copy. When it cannot be blanked either, there is no copy.
        const QString font = env->path(QStringLiteral("AmbVista.mdb"));
        QFile::remove(font);
        QVERIFY(QFile::copy(st::NomBaseDades, font));
        {
            store::Database db = store::Database::open(font);
            db.execute(QStringLiteral("CREATE VIEW TorvelTraduccio AS SELECT 1 AS x"));
        }
        QCOMPARE(prepararCopia(font, copia, o), copia);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QVERIFY(!bytes.readAll().contains("Secret-Web-77"));
        bytes.close();
        {
            store::Database db = store::Database::open(font);
            db.execute(QStringLiteral("CREATE TRIGGER GuardaClau BEFORE UPDATE ON Dades BEGIN SELECT RAISE(ABORT, 'no'); END"));
        }
        bool ambClau = false;
        QCOMPARE(prepararCopia(font, copia, o, nullptr, &ambClau), QString());
        QVERIFY(ambClau);
        QVERIFY(!QFileInfo::exists(copia));
    }

    // An index of the user's under the name of one that tells the file's tables of one shape apart,
    // defined otherwise, on a table the copy keeps as it is (the program's, or one of the user's),
    // stays in the copy as the user's other indexes do; the program's own leaves it, also as an
    // earlier build spaced it.
    void usersIndexUnderARowIndexName_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("queda");
        QTest::newRow("other columns") << "DROP INDEX Vincles_Fila; CREATE INDEX Vincles_Fila ON Vincles (Vincle DESC)"
                                       << "Vincles_Fila" << true;
        QTest::newRow("unique, on a table of the user's")
            << "DROP INDEX Grups_Fila; CREATE TABLE Usuari (Etiqueta TEXT); CREATE UNIQUE INDEX Grups_Fila ON Usuari (Etiqueta)"
            << "Grups_Fila" << true;
        QTest::newRow("the program's, spaced otherwise")
            << "DROP INDEX Vincles_Fila; create  index  [Vincles_Fila]  on [Vincles]  ([Vincle]  collate binary)" << "Vincles_Fila" << false;
    }
    void usersIndexUnderARowIndexName()
    {
        QFETCH(QString, setup);
        QFETCH(QString, index);
        QFETCH(bool, queda);
        const QString sql = QStringLiteral("select sql from sqlite_master where type = 'index' and name = ?");
        QString abans;
        {
            store::Database db = store::Database::open(st::NomBaseDades);
            for (const QString &s : setup.split(u';'))
                db.execute(s);
            abans = db.scalar(sql, {index}).toString();
        }
        OpcionsCopia o;
        o.idioma = 1;
        o.fulls = {false, false, false, false, false, false, true, true, true};
        const QString copia = env->path(QStringLiteral("Temp.mdb"));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        store::Database db = store::Database::open(copia);
        QCOMPARE(db.scalar(sql, {index}).toString(), queda ? abans : QString());
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // A query copy: every query table translated whatever the boxes, the flags of the lists 0, the
    // query's points flag renamed, its working columns gone.
    void copiaDeConsulta()
    {
        const QString consulta = env->path(QStringLiteral("Consulta%1.mdb").arg(++fitxers));
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), consulta));
        QFile::setPermissions(consulta, QFile::permissions(consulta) | QFile::WriteOwner);
        OpcionsCopia o;
        o.idioma = 1;
        o.consulta = true;
        o.fulls = {true, true, true, true, true, true, true, true, true};
        o.perCategoria = false;
        const QString copia = env->path(QStringLiteral("TempQ.mdb"));
        QCOMPARE(prepararCopia(consulta, copia, o), copia);
        const QStringList t = taules(copia);
        for (const char *nom : {"Classificació", "Competicions", "Consulta", "Notes_Competicions", "AparellsConjunts"})
            QVERIFY2(t.contains(QString::fromUtf8(nom)), qPrintable(t.join(u',')));
        for (const char *nom : {"Vincles", "Concurs", "gim", "Dades", "Notes"})
            QVERIFY2(!t.contains(QString::fromUtf8(nom)), nom);
        store::Database db = store::Database::open(copia);
        const QStringList gim = db.columnNames(QStringLiteral("Classificació"));
        const int g = int(gim.indexOf(QStringLiteral("Gimnasta")));
        QVERIFY(g >= 0);
        QCOMPARE(gim.mid(g, 4), (QStringList{"Gimnasta", "Codi", "Categoria", "Equip"}));
        QVERIFY(!gim.contains(QStringLiteral("Dataneix")) && !gim.contains(QStringLiteral("PenEquip")));
        QVERIFY(db.hasColumn(QStringLiteral("Consulta"), QStringLiteral("Si_Punts")));
        QCOMPARE(db.rows(QStringLiteral("select [Si_Individual], [Si_Equips], [Si_Aparells], [Classificació_per_Categoria] from [Consulta]")).value(0),
                 (QVariantList{0, 0, 0, 0}));
        QVERIFY(db.hasColumn(QStringLiteral("Competicions"), QStringLiteral("Id_Competició")));
        QVERIFY(!db.hasColumn(QStringLiteral("Competicions"), QStringLiteral("Path")));
    }

    // ACCESS: a reserved name is refused and the dialog shows again; a competition file at the
    // target is never replaced; a previous export there is replaced on Yes.
    void copiaDesdeLaFinestra()
    {
        Exportar w;
        const QString desti = env->path(QStringLiteral("copia.mdb"));
        dialogs.answerFile(env->path(QStringLiteral("TEMP.MDB")));
        dialogs.answerFile(desti);
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().text.startsWith(QStringLiteral("TEMP.MDB : ")));
        QVERIFY(QFile::exists(desti));
        QCOMPARE(restesDeCopia(), QStringList());
        QVERIFY(taules(desti).contains(QStringLiteral("Classificació")));

        // Again at the same path: replace question, Yes.
        dialogs.clear();
        dialogs.answerFile(desti);
        dialogs.answerButton(QMessageBox::Yes);
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(QFile::exists(desti));

        // A competition file at the target: refused, left as it was.
        const QString altra = competicio();
        const QByteArray abans = [&] { QFile f(altra); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        dialogs.clear();
        dialogs.answerFile(altra);
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Critical);
        QVERIFY(dialogs.lastMessage().text.contains(QFileInfo(altra).fileName().toUpper()));
        QFile f(altra);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), abans);
    }

    // Looking at a file a connection of this program holds locked (the kind of a target, which may
    // be the open competition; the working copy before it takes the target's place) leaves the
    // connection its locks: another computer still cannot write the file until it lets go.
    void lookingAtAFileKeepsOurLocks_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("the kind of a target") << "tipus";
        QTest::newRow("the working copy moved into place") << "moure";
    }
    void lookingAtAFileKeepsOurLocks()
    {
        QFETCH(QString, que);
        const QString path = env->path(QStringLiteral("retinguda.mdb"));
        const QString desti = env->path(QStringLiteral("moguda.mdb"));
        common::removeDatabaseFile(path);
        common::removeDatabaseFile(desti);
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table T (a BLOB)"));
            db.execute(QStringLiteral("insert into T values (randomblob(3000))"));
        }
        store::Database db = store::Database::open(path);
        db.beginTransaction();
        db.execute(QStringLiteral("update T set a = randomblob(3000)"));
        QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        if (que == QLatin1String("tipus")) {
            QCOMPARE(fitxerDelPrograma(path), FitxerDelPrograma::Cap);
            QCOMPARE(testsupport::altreProgramaEscriu(path), SQLITE_BUSY);
        } else {
            // Asked right before the copy takes the target's place (the working copy goes after).
            int abansDelCanvi = -1;
            common::replaceFaultHook() = [&](common::ReplaceStep step, const QString &) {
                if (step == common::ReplaceStep::Swap)
                    abansDelCanvi = testsupport::altreProgramaEscriu(path);
                return true;
            };
            const bool mogut = moureCopia(path, desti);
            common::replaceFaultHook() = nullptr;
            QVERIFY(mogut);
            QCOMPARE(abansDelCanvi, SQLITE_BUSY);
        }
        db.rollback();
    }

    // No file of the program (competition, the open one included, query, registry, formats,
    // display configuration) is ever replaced by an export of another kind: the workbook and the
    // database copy refuse it with its kind (or its reserved name) and never ask to replace it,
    // even when the user would answer Yes.
    void fitxerDelProgramaMaiSubstituit_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::addColumn<QString>("fitxer");
        QTest::addColumn<int>("missatge");
        const std::pair<const char *, int> fitxers[] = {
            {"competition", 476},       {"open competition", 476}, {"saved query", 476},
            {"registry", 29},           {"registry copy", 1147},   {"formats", 29},
            {"stock formats", 1147},    {"display configuration", 1147}, {"saved display configuration", 1147},
        };
        for (const bool llibre : {true, false})
            for (const auto &[fitxer, missatge] : fitxers)
                QTest::addRow("%s onto %s", llibre ? "workbook" : "copy", fitxer) << llibre << QString::fromLatin1(fitxer) << missatge;
    }

    void fitxerDelProgramaMaiSubstituit()
    {
        QFETCH(bool, llibre);
        QFETCH(QString, fitxer);
        QFETCH(int, missatge);
        const auto copiaDe = [this](const QString &font, const QString &nom) {
            const QString path = env->path(nom);
            QFile::remove(path);
            [&] { QVERIFY(QFile::copy(font, path)); }();
            return path;
        };
        const QHash<QString, std::function<QString()>> camins = {
            {"competition", [this] { return competicio(); }},
            {"open competition", [] { return st::NomBaseDades; }},
            {"saved query", [&] { return copiaDe(common::Paths::programFile(QStringLiteral("Consulta.mdb")), QStringLiteral("Desada.mdb")); }},
            {"registry", [] { return common::Paths::programFile(QStringLiteral("General.mdb")); }},
            {"registry copy", [&] { return copiaDe(common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral("Registre.mdb")); }},
            {"formats", [] { return common::Paths::programFile(QStringLiteral("format.mdb")); }},
            {"stock formats", [] { return common::Paths::programFile(QStringLiteral("NewFor1.mdb")); }},
            {"display configuration", [] { return common::Paths::programFile(QStringLiteral("RScreen.mdb")); }},
            {"saved display configuration", [&] { return copiaDe(common::Paths::programFile(QStringLiteral("RScreen.mdb")), QStringLiteral("Screen.mdb")); }},
        };
        const QString desti = camins.value(fitxer)();
        const FitxerDelPrograma tipus = fitxerDelPrograma(desti);
        QVERIFY(tipus != FitxerDelPrograma::Cap);
        const QByteArray abans = testsupport::contingut(desti);
        Exportar w;
        dialogs.answerFile(desti);
        dialogs.answerButton(QMessageBox::Yes);
        QTest::mouseClick(llibre ? w.BtExel : w.BtAcces, Qt::LeftButton);
        const auto missatges = dialogs.messages();
        QCOMPARE(missatges.size(), 1);
        QCOMPARE(missatges.first().icon, QMessageBox::Critical);
        QCOMPARE(missatges.first().text, QFileInfo(desti).fileName().toUpper() + QStringLiteral(" : ") + common::Missatge(missatge, 1));
        QCOMPARE(fitxerDelPrograma(desti), tipus);
        if (fitxer == QLatin1String("open competition")) {
            // The workbook brings the open competition's team scores up to date first; it is still
            // the competition it was.
            store::Database db = store::Database::open(desti);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 6);
        } else {
            QCOMPARE(testsupport::contingut(desti), abans);
        }
        // A reserved name shows the dialog again, cancelled here: the database copy's working copy
        // goes with the export, as after any cancelled dialog.
        QCOMPARE(restesDeCopia(), QStringList());
        QCOMPARE(testsupport::restesDesament(QFileInfo(desti).absolutePath()), QStringList());
    }

    // A target whose kind cannot be read is never replaced by the workbook or the database copy:
    // the export stops with the cause before the replace question (in use with Retry, which then
    // finds the competition it is), and the file and its journal keep their bytes.
    void destiIllegibleMaiSubstituit_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::addColumn<int>("cas");
        for (const bool llibre : {true, false})
            for (const auto &[nom, cas] : {std::pair{"journal of a killed writer", testsupport::DestiIllegible::JournalAbandonat},
                                           std::pair{"locked past the wait", testsupport::DestiIllegible::Bloquejat},
                                           std::pair{"first page damaged", testsupport::DestiIllegible::Malmes},
                                           std::pair{"another user's, unreadable", testsupport::DestiIllegible::AltreUsuari}})
                QTest::addRow("%s onto %s", llibre ? "workbook" : "copy", nom) << llibre << int(cas);
    }

    void destiIllegibleMaiSubstituit()
    {
        QFETCH(bool, llibre);
        QFETCH(int, cas);
        testsupport::DestiIllegible desti(testsupport::DestiIllegible::Cas(cas), QStringLiteral("Altra.mdb"));
        if (!desti.ok())
            QSKIP("only the administrator can make a file another user's");
        testsupport::DialegsDestiIllegible dialegs(desti);
        common::Dialogs::setBackend(&dialegs);
        Exportar w;
        QTest::mouseClick(llibre ? w.BtExel : w.BtAcces, Qt::LeftButton);
        desti.tornar();
        QCOMPARE(dialegs.textos(), desti.missatges());
        QVERIFY(desti.intacte());
        QCOMPARE(testsupport::restesDesament(QFileInfo(desti.path()).absolutePath()), desti.cas() == testsupport::DestiIllegible::JournalAbandonat ? QStringList{QStringLiteral("Altra.mdb-journal")} : QStringList());
        QCOMPARE(restesDeCopia(), QStringList());
    }

    // A copy of a competition that a writer killed in the middle of a transaction left with its
    // journal is the competition's committed state, as an opening of the file sees it: nothing of
    // the transaction that was never committed.
    void copiaAmbJournalDUnEscriptorMort()
    {
        const QString font = env->path(QStringLiteral("Matat.mdb"));
        QFile::remove(font);
        testsupport::FixtureSpec spec;
        spec.individuals = 300;
        spec.apostrophes = false;
        testsupport::buildCompetition(font, spec);
        QVERIFY(testsupport::journalAbandonat(font));
        QVERIFY(QFileInfo(font + QStringLiteral("-journal")).size() > 0);
        OpcionsCopia o;
        o.idioma = 1;
        o.fulls = {true, true, true, true, true, true, true, true, true};
        const QString copia = env->path(QStringLiteral("Temp.mdb"));
        QCOMPARE(prepararCopia(font, copia, o), copia);
        store::Database db = store::Database::open(copia);
        QCOMPARE(db.integrityProblems(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from [Classificació]")).toInt(), 300);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Abandonada")).toInt(), 100);
        db.close();
        store::Database original = store::Database::open(font);
        QCOMPARE(original.scalar(QStringLiteral("select count(*) from gim")).toInt(), 300);
    }

    // The workbook and the database copy replace a file the user keeps only by the complete new
    // one: a failure at any step leaves the old file whole, and the working copy where it was.
    void desamentQueFalla_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::addColumn<int>("pas");
        const std::pair<const char *, common::ReplaceStep> passos[] = {
            {"writing", common::ReplaceStep::Write}, {"flushing", common::ReplaceStep::Flush}, {"swapping", common::ReplaceStep::Swap}};
        for (const bool llibre : {true, false})
            for (const auto &[nom, pas] : passos)
                QTest::addRow("%s %s", llibre ? "workbook" : "copy", nom) << llibre << int(pas);
        QTest::newRow("copy without its working file") << false << -1;
    }

    void desamentQueFalla()
    {
        QFETCH(bool, llibre);
        QFETCH(int, pas);
        const QString desti = env->path(llibre ? QStringLiteral("Vell.xlsx") : QStringLiteral("Vell.mdb"));
        const QByteArray vell("the file the user keeps");
        {
            QFile f(desti);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(vell);
        }
        std::optional<testsupport::FallidaDesament> fallida;
        if (pas >= 0)
            fallida.emplace(common::ReplaceStep(pas), QFileInfo(desti).fileName());
        if (llibre) {
            Llibre l;
            l.afegirFull().text(1, 1, QStringLiteral("Open"));
            QVERIFY(!l.desar(desti).isEmpty());
        } else {
            const QString copia = env->path(QStringLiteral("Temp.mdb"));
            QFile::remove(copia);
            if (pas >= 0)
                QVERIFY(QFile::copy(st::NomBaseDades, copia));
            QVERIFY(!moureCopia(copia, desti));
            QCOMPARE(QFileInfo::exists(copia), pas >= 0);
        }
        QCOMPARE(testsupport::contingut(desti), vell);
        QCOMPARE(testsupport::restesDesament(env->root()), QStringList());
    }

    // A failed save says its cause, and offers Retry only where retrying can help: a file in use
    // or a full disk, not a folder that may not be written. So does a database copy whose working
    // folder cannot be made in the program folder.
    void causaDelDesamentQueFalla_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::addColumn<int>("pas");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("missatge");
        QTest::addColumn<bool>("reintent");
        QTest::addColumn<QString>("treball");  // the working folder that fails instead of the target's
        for (const bool llibre : {true, false}) {
            const char *tipus = llibre ? "workbook" : "copy";
            QTest::addRow("%s: disk full", tipus) << llibre << int(common::ReplaceStep::Write) << ENOSPC << 1118 << true << QString();
            QTest::addRow("%s: read-only folder", tipus) << llibre << int(common::ReplaceStep::Prepare) << EROFS << 1119 << false << QString();
            QTest::addRow("%s: no permission", tipus) << llibre << int(common::ReplaceStep::Swap) << EACCES << 1119 << false << QString();
            QTest::addRow("%s: in use", tipus) << llibre << int(common::ReplaceStep::Swap) << EBUSY << 467 << true << QString();
            QTest::addRow("%s: other", tipus) << llibre << int(common::ReplaceStep::Flush) << EIO << 1120 << false << QString();
        }
        const QString treball = QStringLiteral(".torvel-export-");
        QTest::newRow("copy: read-only program folder") << false << int(common::ReplaceStep::Prepare) << EROFS << 1119 << false << treball;
        QTest::newRow("copy: full program disk") << false << int(common::ReplaceStep::Prepare) << ENOSPC << 1118 << true << treball;
    }

    void causaDelDesamentQueFalla()
    {
        QFETCH(bool, llibre);
        QFETCH(int, pas);
        QFETCH(int, error);
        QFETCH(int, missatge);
        QFETCH(bool, reintent);
        QFETCH(QString, treball);
        Exportar w;
        const QString desti = env->path(llibre ? QStringLiteral("Causa.xlsx") : QStringLiteral("Causa.mdb"));
        QFile::remove(desti);
        testsupport::FallidaDesament fallida(common::ReplaceStep(pas), treball.isEmpty() ? QFileInfo(desti).fileName() : treball, error);
        if (treball.isEmpty())
            dialogs.answerFile(desti);
        if (reintent) {
            // Retry fails again while the cause stays; then Cancel.
            dialogs.answerButton(QMessageBox::Retry);
            dialogs.answerButton(QMessageBox::Cancel);
        }
        QTest::mouseClick(llibre ? w.BtExel : w.BtAcces, Qt::LeftButton);
        const auto missatges = dialogs.messages();
        QCOMPARE(missatges.size(), reintent ? 2 : 1);
        for (const auto &m : missatges) {
            QCOMPARE(m.text, common::Missatge(missatge, 1));
            QCOMPARE(m.buttons, reintent ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(!QFileInfo::exists(desti));
        QCOMPARE(restesDeCopia(), QStringList());
        QCOMPARE(testsupport::restesDesament(env->root()), QStringList());
    }

    // A file with other names (hard links) is not replaced after Yes, since those names would keep
    // the old version: the save says so and every name keeps the old file.
    void fitxerAmbAltresNomsNoEsSubstitueix_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::newRow("workbook") << true;
        QTest::newRow("copy") << false;
    }

    void fitxerAmbAltresNomsNoEsSubstitueix()
    {
        QFETCH(bool, llibre);
        Exportar w;
        const QString desti = env->path(llibre ? QStringLiteral("Enllac.xlsx") : QStringLiteral("Enllac.mdb"));
        const QString altre = env->path(QStringLiteral("AltreNom.dat"));
        QFile::remove(desti);
        QFile::remove(altre);
        {
            QFile f(desti);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QCOMPARE(::link(QFile::encodeName(desti).constData(), QFile::encodeName(altre).constData()), 0);
        dialogs.answerFile(desti);
        dialogs.answerButton(QMessageBox::Yes);
        QTest::mouseClick(llibre ? w.BtExel : w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.lastMessage().text, common::Missatge(1153, 1));
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(testsupport::contingut(desti), QByteArray("old"));
        QCOMPARE(testsupport::contingut(altre), QByteArray("old"));
        QCOMPARE(testsupport::restesDesament(env->root()), QStringList());
        QFile::remove(altre);
        QFile::remove(desti);
    }

    // A file beside which lies a file named like its journal that SQLite cannot put back into it
    // (the file is no database) is not replaced: the save says so, and both stay as they were.
    void journalQueNoEsDelFitxer_data()
    {
        QTest::addColumn<bool>("llibre");
        QTest::newRow("workbook") << true;
        QTest::newRow("copy") << false;
    }

    void journalQueNoEsDelFitxer()
    {
        QFETCH(bool, llibre);
        Exportar w;
        const QString desti = env->path(llibre ? QStringLiteral("Brossa.xlsx") : QStringLiteral("Brossa.mdb"));
        const QString journal = desti + QStringLiteral("-journal");
        for (const QString &f : {desti, journal}) {
            QFile::remove(f);
            QFile fitxer(f);
            QVERIFY(fitxer.open(QIODevice::WriteOnly));
            fitxer.write(f.toUtf8());
        }
        dialogs.answerFile(desti);
        dialogs.answerButton(QMessageBox::Yes);
        QTest::mouseClick(llibre ? w.BtExel : w.BtAcces, Qt::LeftButton);
        QCOMPARE(dialogs.lastMessage().text, common::Missatge(1176, 1));
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(testsupport::contingut(desti), desti.toUtf8());
        QCOMPARE(testsupport::contingut(journal), journal.toUtf8());
        QCOMPARE(testsupport::restesDesament(env->root()), QStringList{QFileInfo(journal).fileName()});
        QFile::remove(journal);
        QFile::remove(desti);
    }

    // The copy moved over one a killed writer left with its journal, by a run killed right after
    // the swap: the journal was put back into the old file first, so the copy opens whole.
    void copiaMatadaDespresDelCanvi()
    {
        OpcionsCopia o;
        o.idioma = 1;
        o.fulls = {false, false, false, false, false, false, true, true, true};
        const QString copia = env->path(QStringLiteral("Temp.mdb")), desti = env->path(QStringLiteral("Matada.mdb"));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY(moureCopia(copia, desti));
        QVERIFY(testsupport::journalAbandonat(desti));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY(testsupport::fillMatat(VariableCopiaMorta, copia + QLatin1Char('|') + desti));
        store::Database db = store::Database::open(desti);
        QCOMPARE(db.integrityProblems(), QStringList());
        QVERIFY(!db.hasTable(QStringLiteral("Abandonada")));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from [Classificació]")).toInt(), 6);
        // The next save of it sweeps the working folder the killed one left.
        { const common::FileReplacement seguent(desti); }
        QVERIFY(common::removeDatabaseFile(copia));
    }

    // A translation step that cannot write the working copy stops the copy with its cause; no
    // copy, translated or not, is left anywhere.
    void traduccioQueFalla_data()
    {
        QTest::addColumn<QStringList>("ordres");
        QTest::addColumn<int>("missatge");
        QTest::addColumn<bool>("reintent");
        // A title larger than the room the dropped lists free, no free page left, no room for more.
        QTest::newRow("disk full") << QStringList{"UPDATE Dades SET Titol = hex(randomblob(400000))", "VACUUM",
                                                  "PRAGMA max_page_count = 1"}
                                   << 1118 << true;
        QTest::newRow("read-only") << QStringList{"PRAGMA query_only = ON"} << 1119 << false;
    }

    void traduccioQueFalla()
    {
        QFETCH(QStringList, ordres);
        QFETCH(int, missatge);
        QFETCH(bool, reintent);
        copiaObertaHook() = [&](store::Database &db) {
            for (const QString &o : ordres)
                db.scalar(o);
        };
        Exportar w;
        const QString desti = env->path(QStringLiteral("Traduccio.mdb"));
        QFile::remove(desti);
        dialogs.answerFile(desti);
        if (reintent) {
            dialogs.answerButton(QMessageBox::Retry);
            dialogs.answerButton(QMessageBox::Cancel);
        }
        QTest::mouseClick(w.BtAcces, Qt::LeftButton);
        copiaObertaHook() = nullptr;
        const auto missatges = dialogs.messages();
        QCOMPARE(missatges.size(), reintent ? 2 : 1);
        for (const auto &m : missatges)
            QCOMPARE(m.text, common::Missatge(missatge, 1));
        QVERIFY(!QFileInfo::exists(desti));
        QCOMPARE(restesDeCopia(), QStringList());
        QCOMPARE(testsupport::restesDesament(env->root()), QStringList());
    }

    // A journal that a killed run left beside the working copy or beside the target never reaches
    // the copy: it is whole and holds what this export put in it.
    void journalAbandonatICopia()
    {
        OpcionsCopia o;
        o.idioma = 1;
        o.fulls = {false, false, false, false, false, false, true, true, true};
        const QString copia = env->path(QStringLiteral("Temp.mdb")), desti = env->path(QStringLiteral("Journal.mdb"));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY(moureCopia(copia, desti));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY(testsupport::journalAbandonat(copia));
        QVERIFY(testsupport::journalAbandonat(desti));
        QCOMPARE(prepararCopia(st::NomBaseDades, copia, o), copia);
        QVERIFY(moureCopia(copia, desti));
        store::Database db = store::Database::open(desti);
        QCOMPARE(db.integrityProblems(), QStringList());
        QVERIFY(!db.hasTable(QStringLiteral("Abandonada")));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from [Classificació]")).toInt(), 6);
    }
};

TORVEL_TEST_CLASS(TstExportar)
TORVEL_TEST_CHILD(copiaMorta, VariableCopiaMorta, moureCopiaIMorir)
#include "tst_exportar.moc"
