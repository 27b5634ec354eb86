// The network toolbar of the competition window, driven as an organiser uses it: the web service
// registered when the window opens, the phones' marks polled and the complete exercise accepted on
// the desk, and kept for the next pass when the file cannot take them; the export's wait box; the
// web password page; another computer's acceptance taken over through the shared file; and the
// connected-users window and its roster.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QNetworkReply>
#include <QProgressBar>
#include <QProgressDialog>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <optional>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

#include "common/apparatus.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/ui/progres.h"
#include "competition_window/form2controls.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/llista.h"
#include "competition_window/profile.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "network/notesmobil.h"
#include "network/soap.h"
#include "network/ui/conectbd.h"
#include "network/ui/panelpas.h"
#include "network/ui/xarxa.h"
#include "network/usuaris.h"
#include "scoring/rutesmobils.h"
#include "participants/dades.h"
#include "participants/llistes.h"
#include "participants/placament.h"
#include "participants/ui/dades.h"
#include "participants/ui/llistes.h"
#include "participantsprova.h"
#include "passage_order/ordrepas.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "scoring/totals.h"
#include "scoring/ui/deskwidget.h"
#include "servidorprova.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace competition_window;
using testnetwork::ServidorProva;
namespace st = common::state;

namespace {

const char *const VariablePasAltre = "TST_XARXA_PAS_ALTRE";

// What the file owes the service the host setting names now (its own debts and those of whichever
// service).
network::PassosAnotats deutesAra(store::Database &db)
{
    return network::llegirPassosAnotats(
        db, QStringLiteral("4321"),
        network::urlServeiWeb(common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"))));
}

// A SOAP Fault: a whole, well-formed reply that is not the marks.
QByteArray faltaSoap()
{
    return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable to "
           "process request.</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// The marks the stand-in service holds for the passes of the tests below (two of one exercise),
// and two more it counts as sent only after them.
const QByteArray NotesDelServei = "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|";
const QByteArray NotesTardanes = "3\t11\t1\tD1\t4.1\t0|4\t11\t1\tD2\t4.2\t0|";

// The "Control" questions a window asked (a refresh pass of a window following the file, with a
// row of its list selected).
int preguntesControl(common::ScopedScriptedDialogs &dialogs)
{
    int n = 0;
    for (const auto &m : dialogs->messages())
        n += m.title == QLatin1String("Control") ? 1 : 0;
    return n;
}

// Another computer following the competition file ("segueix"), its "PC" on and its own polling
// stopped: its refresh passes rest on the file's time, a row of its list is selected, and it writes
// "llest" on the standard output; then it makes a refresh pass at each "tick" line on the standard
// input (answering "ok") until another line comes, and ends with the number of "Control" questions
// it asked (10 and more: the window was not as described).
int seguirElFitxer(Form2 *f, common::ScopedScriptedDialogs &dialogs)
{
    f->tmMobil().setEnabled(false);
    if (!f->botoXarxa(QStringLiteral("PC"))->isChecked())
        return 10;
    for (int pas = 0; pas < 13; ++pas)
        hooks().Timer3_Timer();
    auto *sg = f->findChild<QTableView *>(QStringLiteral("SgGim"));
    if (!sg)
        return 11;
    sg->selectionModel()->select(sg->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!f->llistaAmbSeleccio() || preguntesControl(dialogs) != 0)
        return 12;
    std::fputs("llest\n", stdout);
    std::fflush(stdout);
    char linia[16];
    while (std::fgets(linia, sizeof linia, stdin) && qstrncmp(linia, "tick", 4) == 0) {
        hooks().Timer3_Timer();
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }
    const int n = preguntesControl(dialogs);
    f->close();
    testsupport::processarPendents();
    return n;
}

// The two marks of NotesDelServei with a record that cannot be read (its bib is not a number)
// before the first (lloc 0), between them (1) or after the second (2).
QByteArray notesAmbRegistreTrencat(int lloc)
{
    QList<QByteArray> r = NotesDelServei.split('|');
    r.removeLast();
    r.insert(lloc, "9\t1O\t1\tE1\t1.0\t0");
    return r.join('|') + '|';
}

// Another computer polling the competition file named by the variable ("<stop>\n<file>"), or this
// program before it was killed: its window opens on the file and makes the window's first pass of
// the phones' marks, which asks for every mark ("segueix" follows the file instead:
// seguirElFitxer). Its service answers a SOAP Fault for stops "mor" (killed once the failed pass
// is noted) and "acaba"; the two marks of NotesDelServei for the others: "rebuda" (killed once the
// answer came and was noted, nothing stored), "primera" (killed with the first mark's write
// transaction open, nothing stored), "mig" (killed with the first mark written and the second's
// under way, in one write transaction: nothing stored) and "sencer"; those two with a record that cannot be read for "trencat0",
// "trencat1" and "trencat2" (notesAmbRegistreTrencat: a failed pass, which ends); the two of
// NotesTardanes for "tard", whose service holds the request until a line comes on the standard
// input (it writes "enviada" on the standard output when it has it), and which is killed as "mig".
// "acaba", "sencer" and "trencat..." close the window and end: 0 when the file owed no fetch of
// every mark as the pass began, 1 when it owed one.
// "retinguda" polls the test's own service, whose address is the variable's third line: after the
// window's first pass it polls again, and the test kills it while that poll waits for its answer.
// "encurs" does the same at an interval of 1 s, writes "encurs" on the standard output once that
// poll is noted in flight and "esperat" once it has waited one second, and closes its window and
// ends (0) when the answer comes; "encursrapid" the same at an interval of 600 s; "encursabans" is
// killed once noted in flight, before its request goes out. Its login is another.
int pasEnUnAltre()
{
    const QStringList a = qEnvironmentVariable(VariablePasAltre).split(QLatin1Char('\n'));
    const QString stop = a.value(0);
    const bool trencat = stop.startsWith(QLatin1String("trencat"));
    const bool falla = stop == QLatin1String("mor") || stop == QLatin1String("acaba") || trencat;
    testsupport::TestEnv env;
    st::Idioma = 1;
    st::OpcioNotaMaximaE = 10;
    st::TitolCompeticio = QStringLiteral("Copa & Trofeu");
    st::CodisOrdreGim = QStringLiteral("1");
    hooks() = Hooks{};
    network::ui::instalarHooks(hooks());
    // Its fake service stands, given the fourth line, for the test's own: it answers at that port
    // while the test's is stopped, so that the program polls the test's service's address.
    ServidorProva srv(ServidorProva::Http, quint16(a.value(3).toUInt()));
    common::ScopedScriptedDialogs dialogs;
    const bool enCurs = stop.startsWith(QLatin1String("encurs"));
    const bool retinguda = stop == QLatin1String("retinguda") || enCurs;
    common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), retinguda ? a.value(2) : srv.url());
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"),
                            stop == QLatin1String("encurs") ? QStringLiteral("1") : QStringLiteral("600"));
    st::NomBaseDades = a.value(1);
    srv.respondreSoap("SetCompeticion", "0");
    QPointer<Form2> f = openForm2(nullptr);
    if (!f || !QTest::qWaitForWindowActive(f.data()))
        return 2;
    if (stop == QLatin1String("segueix"))
        return seguirElFitxer(f, dialogs);
    if (retinguda) {
        hooks().TmMobil_Timer();
        network::ui::pasNotesHook() = [stop](network::ui::PasNotes pas) {
            if (pas == network::ui::PasNotes::EnCursAnotat) {
                if (stop == QLatin1String("encursabans")) {
                    std::fflush(nullptr);
                    std::raise(SIGKILL);
                }
                std::fputs("encurs\n", stdout);
                std::fflush(stdout);
            }
        };
        // Once its request has waited one interval, it says so.
        QTimer esperat;
        esperat.setSingleShot(true);
        QObject::connect(&esperat, &QTimer::timeout, [] {
            std::fputs("esperat\n", stdout);
            std::fflush(stdout);
        });
        esperat.start(1000);
        hooks().TmMobil_Timer();
        if (!enCurs)
            return 5;
        f->close();
        testsupport::processarPendents();
        return 0;
    }
    const bool tard = stop == QLatin1String("tard");
    const QByteArray notes = tard ? NotesTardanes : trencat ? notesAmbRegistreTrencat(stop.mid(7).toInt()) : NotesDelServei;
    srv.respostes = {falla && !trencat ? testnetwork::RespostaProva{500, faltaSoap()}
                                       : testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", notes)}};
    const auto morir = [] {
        std::fflush(nullptr);
        std::raise(SIGKILL);
    };
    if (tard)
        srv.enRebre = [&srv](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            // Its request in, the port is the test's service's again.
            srv.aturar();
            std::fputs("enviada\n", stdout);
            std::fflush(stdout);
            char linia[8];
            if (!std::fgets(linia, sizeof linia, stdin))
                std::_Exit(4);
        };
    bool anotada = false;
    int escrites = 0;
    network::ui::pasNotesHook() = [&](network::ui::PasNotes pas) {
        if (pas == network::ui::PasNotes::FallidaAnotada)
            anotada = true;
        if (pas == network::ui::PasNotes::EscrivintNota)
            ++escrites;
        if ((pas == network::ui::PasNotes::FallidaAnotada && stop == QLatin1String("mor")) ||
            (pas == network::ui::PasNotes::RespostaRebuda && stop == QLatin1String("rebuda")) ||
            (pas == network::ui::PasNotes::EscrivintNota && escrites == 1 && stop == QLatin1String("primera")) ||
            (pas == network::ui::PasNotes::EscrivintNota && escrites == 2 && (stop == QLatin1String("mig") || tard)))
            morir();
    };
    // The pass's batches are timed by a stopped clock: its two records go in one write transaction
    // however slow the machine (a sanitized build can take a batch's time over the first one), so a
    // kill at the second undoes the first too.
    network::ui::rellotgeLotsHook() = [] { return qint64(0); };
    bool devia = false;
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        devia = deutesAra(db).pendents;
    }
    hooks().TmMobil_Timer();
    const bool totes = srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
    f->close();
    testsupport::processarPendents();
    return anotada != falla || srv.rebudes.size() != 2 || !totes ? 3 : devia ? 1 : 0;
}

}  // namespace

TORVEL_TEST_WINDOWS_CHILD(pasEnUnAltre, VariablePasAltre, pasEnUnAltre)

class TstXarxaUi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;

    void competicio(float mobil, const QString &clau)
    {
        path = env->path(QStringLiteral("Xarxa.mdb"));
        QFile::remove(path);
        QFile::remove(network::fitxerUsuaris(path));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.categories = 1;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        testsupport::addJudgesPanel(db);
        db.execute(QStringLiteral("Update Dades set XarxaMobil = ?, Clau = ?, Id_Compe = '4321'"), {double(mobil), clau});
        st::NomBaseDades = path;
    }

    static void perfil(const QString &actualitzar, const QString &terminal)
    {
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), actualitzar);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), terminal);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), QStringLiteral("600"));
    }

    // The competition of a control computer whose web service is the fake one, over plain HTTP.
    void competicioAmbServei(const ServidorProva &srv, float mobil, const QString &clau, const QString &actualitzar)
    {
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), srv.url());
        competicio(mobil, clau);
        perfil(actualitzar, QStringLiteral("1"));
    }

    // The competition window of a control computer whose web service (the fake one, over plain
    // HTTP) accepted the competition's registration when the window opened.
    QPointer<Form2> obrirControlAmbServei(ServidorProva &srv, float mobil)
    {
        competicioAmbServei(srv, mobil, QStringLiteral("abcd"), QStringLiteral("1"));
        srv.respondreSoap("SetCompeticion", "0");
        QPointer<Form2> f = openForm2(nullptr);
        if (f && !QTest::qWaitForWindowActive(f.data()))
            return nullptr;
        return f;
    }

    // The control window open with the stand-in service `srv` (as obrirControlAmbServei), the
    // phones' clock of the window read from `monotonic`, which the test moves on. When this goes, the
    // clock is the system's again, the window is closed (when still open) and what its closing left
    // to do is done.
    struct ControlAmbRellotge {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        qint64 monotonic = 1000;
        QPointer<Form2> f;

        explicit ControlAmbRellotge(TstXarxaUi &t)
        {
            network::ui::rellotgeMobilHook() = [this] { return monotonic; };
            f = t.obrirControlAmbServei(srv, 1);
        }
        ~ControlAmbRellotge()
        {
            network::ui::rellotgeMobilHook() = nullptr;
            if (f)
                f->close();
            testsupport::processarPendents();
        }
        Q_DISABLE_COPY_MOVE(ControlAmbRellotge)
    };

    // At the test's end, the window `f` closed (when still open), and what its closing left to do
    // done unless `pendents` is false.
    static auto tancarAlFinal(QPointer<Form2> &f, bool pendents = true)
    {
        return qScopeGuard([&f, pendents] {
            if (f)
                f->close();
            if (pendents)
                testsupport::processarPendents();
        });
    }

    // The window's first pass of the phones' marks, against a service with no mark to send: true
    // when it asked for every mark.
    static bool primeraPassada(ServidorProva &srv)
    {
        const QList<testnetwork::RespostaProva> respostes =
            std::exchange(srv.respostes, {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}});
        const qsizetype abans = srv.rebudes.size();
        hooks().TmMobil_Timer();
        srv.respostes = respostes;
        return srv.rebudes.size() == abans + 1 && srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
    }

    static QToolButton *boto(Form2 *f, const QString &key)
    {
        for (QToolButton *b : f->findChildren<QToolButton *>())
            if (b->defaultAction() == f->botoXarxa(key))
                return b;
        return nullptr;
    }

    static GimModel *llista(Form2 *f)
    {
        auto *sg = f->findChild<QTableView *>(QStringLiteral("SgGim"));
        return sg ? qobject_cast<GimModel *>(sg->model()) : nullptr;
    }

    // The participant's apparatus cell as the list shows it.
    static QString cellaLlista(Form2 *f, int dorsal, int aparell)
    {
        GimModel *dt = llista(f);
        const int row = dt ? dt->filaDorsal(dorsal) : -1;
        return row >= 0 ? dt->data(dt->index(row, aparell + 5)).toString() : QStringLiteral("(no row)");
    }

    // Another computer accepts an exercise: its Rot row, the participant's mark and all-around.
    void acceptaAltre(int dorsal, int aparell, const QString &total)
    {
        QTest::qWait(30);  // the file's time moves on
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set D1 = ?, TOTALD = ?, TOTAL = ?, Control = 1 where Num = ? and Aparell = ?"),
                   {total, QString::number(total.toDouble(), 'f', 3), total, dorsal, aparell});
        db.execute(QStringLiteral("Update gim set [%1] = ?, Total = ? where Dorsal = ?").arg(common::apparatusColumn(aparell)),
                   {total, QLatin1Char(' ') + total, dorsal});
    }

    // The scorer loads an exercise on the strip and types its marks up to the total box (D 5.5,
    // E deductions 0.8: 13.700 at the most); returns the total box, which accepts with Return.
    static QLineEdit *teclejarExercici(Form2 *f, int dorsal, int aparell)
    {
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        scoring::DeskWidget *w = adapter ? adapter->widget() : nullptr;
        if (!w)
            return nullptr;
        w->v().ConvertDeduccio = false;
        f->Variables.ColumnaAparellDemanada = aparell + 5;
        f->desk().setNumberText(QString::number(dorsal));
        f->desk().BtNum_Click();
        if (w->desk().exercici().num != dorsal || w->desk().exercici().aparell != aparell)
            return nullptr;
        w->caixa({scoring::Caixa::D, 0})->setFocus();
        QTest::keyClicks(w->caixa({scoring::Caixa::D, 0}), QStringLiteral("5,5"));
        for (int pas = 0; pas < 14 && QApplication::focusWidget() != w->caixa({scoring::Caixa::Nota, 0}); ++pas) {
            if (QApplication::focusWidget() == w->caixa({scoring::Caixa::E, 2}))
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QLineEdit *nota = w->caixa({scoring::Caixa::Nota, 0});
        return QApplication::focusWidget() == nota && !nota->text().isEmpty() ? nota : nullptr;
    }

    // Each gymnast's apparatus-1 boxes D1, D3 and E1 ("-": empty), found by her licence:
    // "<licence> <D1> <D3> <E1>".
    static QStringList caixesPerLlicencia(store::Database &db, const QList<qint64> &llicencies)
    {
        QStringList caixes;
        for (const qint64 licencia : llicencies) {
            const QVariantList r = db.rows(QStringLiteral("select D1, D3, E1 from Rot where Aparell = 1 and Num = (select "
                                                          "Dorsal from gim where Licencia = ?)"),
                                           {licencia})
                                       .value(0);
            QStringList c{QString::number(licencia)};
            for (const QVariant &v : r)
                c << (v.isNull() ? QStringLiteral("-") : v.toString());
            caixes << c.join(QLatin1Char(' '));
        }
        return caixes;
    }

    // Each of these bibs' gymnast given the licence 770000 + bib, by which caixesPerLlicencia finds her.
    static void llicenciesPerDorsal(store::Database &db, const QList<int> &dorsals)
    {
        for (const int dorsal : dorsals)
            db.execute(QStringLiteral("update gim set Licencia = ? where Dorsal = ?"), {770000 + dorsal, dorsal});
    }

    // How many of the phones' routes are in doubt.
    static int rutesEnDubte(store::Database &db)
    {
        return db.scalar(QStringLiteral("select count(*) from RutesMobils where DubteFins is not null")).toInt();
    }

    // Bibs 10 and 11 swapped, through the free bib 99.
    static void intercanviar10i11(store::Database &db)
    {
        competition_window::llista::canviarDorsal(db, 10, 99);
        competition_window::llista::canviarDorsal(db, 11, 10);
        competition_window::llista::canviarDorsal(db, 99, 11);
    }

    // The window's export through its panel ("Exp", OK): whether it says the list was sent.
    static bool exportarPelPanel(Form2 &f, common::ScopedScriptedDialogs &dialogs)
    {
        network::ui::obrirPanelPas(f, QStringLiteral("Exp"));
        f.findChild<network::ui::PanelPas *>()->OK->click();
        return dialogs->lastMessage().text == common::Missatge(1059, 1);
    }

    // The window's export through its panel, taken by the service `s`; once routes are in force,
    // after the poll the window makes right before it (no mark). Whether it says the list was sent.
    static bool exportarAmbPassadaAbans(Form2 &f, common::ScopedScriptedDialogs &dialogs, store::Database &db, ServidorProva &s)
    {
        s.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        if (db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'RutesMobils'")).toInt() > 0)
            s.respostes.prepend(testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")});
        return exportarPelPanel(f, dialogs);
    }

    // A poll of the window's timer, the service `s` answering with the marks `notes`.
    static void passadaAmb(ServidorProva &s, const QByteArray &notes)
    {
        s.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", notes)}};
        hooks().TmMobil_Timer();
    }

    // An export of bibs 10 and 11 on apparatus 1 (competition 4321) that the service at `servei`
    // takes, made through the connection given: each bib to the gymnast holding it when the exporter
    // was made (read through db), or the two swapped.
    static std::function<void(store::Database &, bool)> exportadorDeuIOnze(store::Database &db, const QString &servei)
    {
        const qint64 clau10 = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
        const qint64 clau11 = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 11")).toLongLong();
        return [=](store::Database &on, bool canviats) {
            const QString competicio = QStringLiteral("4321");
            const QVector<scoring::ExerciciExportat> e{scoring::ExerciciExportat{10, 1, {}, {}, canviats ? clau11 : clau10},
                                                       scoring::ExerciciExportat{11, 1, {}, {}, canviats ? clau10 : clau11}};
            scoring::confirmarRutesExportades(on, competicio, scoring::prepararRutesExportades(on, competicio, e),
                                              network::urlServeiWeb(servei));
        };
    }

    // Starts the pass of another computer on the competition file (pasEnUnAltre), to stop as `stop`
    // says, polling the service at `servei` when given.
    // mateixLogin: another process of this computer's name and login (a second window of this
    // computer, or a computer imaged alike), which the roster's computer row does not tell apart.
    // mateix: the other computer polls the address of this test's service (stopped meanwhile: the
    // other answers at its port, stopping once it has its request when stop is "tard").
    void iniciarAltre(QProcess &p, const QString &stop, const QString &servei = QString(), bool mateixLogin = false,
                      ServidorProva *mateix = nullptr)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Another computer: the roster of connected computers names it apart from this one.
        if (!mateixLogin) {
            e.insert(QStringLiteral("USER"), QStringLiteral("altre"));
            e.insert(QStringLiteral("LOGNAME"), QStringLiteral("altre"));
        }
        e.insert(QString::fromLatin1(VariablePasAltre), stop + QLatin1Char('\n') + path + QLatin1Char('\n') + servei +
                                                            (mateix ? QLatin1Char('\n') + QString::number(mateix->port()) : QString()));
        p.setProcessEnvironment(e);
        p.start(QCoreApplication::applicationFilePath(), {});
    }
    // Waits until the other computer's process says `linia`; false when it ended first.
    static bool esperarLinia(QProcess &p, const QByteArray &linia)
    {
        QByteArray sortida;
        while (!sortida.contains(linia) && p.waitForReadyRead(-1))
            sortida += p.readAllStandardOutput();
        return sortida.contains(linia);
    }

    // Runs the pass of another computer on the competition file (pasEnUnAltre) to its stop; its exit
    // code, -1 when it was killed.
    int pasAltre(const QString &stop, ServidorProva *mateix = nullptr)
    {
        QProcess p;
        if (mateix)
            mateix->aturar();
        iniciarAltre(p, stop, QString(), false, mateix);
        const bool acabat = p.waitForFinished(-1);
        if (mateix)
            mateix->reprendre();
        if (!acabat)
            return -2;
        if (p.exitStatus() == QProcess::CrashExit)
            return -1;
        if (p.exitCode() != 0 && p.exitCode() != 1)
            qWarning("%s", p.readAllStandardError().constData());
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        st::OpcioNotaMaximaE = 10;
        st::TitolCompeticio = QStringLiteral("Copa & Trofeu");
        st::CodisOrdreGim = QStringLiteral("1");
    }

    void init()
    {
        hooks() = Hooks{};
        network::ui::instalarHooks(hooks());
    }

    // A control computer in a mobile network that validates by itself: opening the window registers
    // the competition with the service; a poll brings the judges' marks, and the exercise whose
    // judges have all marked is accepted on the desk. The window's first poll asks for every mark,
    // the next ones for the new marks only.
    void marquesDelsMobils()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 2);
        QVERIFY(f);
        QCOMPARE(srv.rebudes.size(), 1);
        QVERIFY(srv.rebudes.first().cos.contains("<compNom>Copa &amp; Trofeu</compNom>"));
        QVERIFY(srv.rebudes.first().cos.contains("<compId>4321</compId>"));
        QVERIFY(f->botoXarxa(QStringLiteral("SW"))->isChecked());
        QVERIFY(f->botoXarxa(QStringLiteral("Exp"))->isEnabled());
        QVERIFY(f->tmMobil().Interval() > 0);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|3\t10\t1\tE1\t1.0\t0|"
                                                        "4\t10\t1\tE2\t1.2\t0|5\t10\t1\tE3\t0.8\t0|6\t10\t1\tE4\t1.1\t0|"
                                                        "7\t11\t1\tD1\t3\t0|")}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select Control from Rot where Num = 10 and Aparell = 1")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("Select E1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("09.000"));
        QVERIFY(!db.scalar(QStringLiteral("Select TOTAL from Rot where Num = 10 and Aparell = 1")).toString().isEmpty());
        QVERIFY(!db.scalar(QStringLiteral("Select Corda from gim where Dorsal = 10")).toString().isEmpty());
        // Bib 11 has one mark of six: stored, not accepted.
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("03.000"));
        QCOMPARE(db.scalar(QStringLiteral("Select Control from Rot where Num = 11 and Aparell = 1")).toInt(), 0);
        QVERIFY(f->tmMobil().Enabled());
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));

        // Switching the web server off stops the polling and disables the web buttons.
        boto(f, QStringLiteral("SW"))->click();
        QCOMPARE(f->tmMobil().Interval(), 0);
        QVERIFY(!f->botoXarxa(QStringLiteral("Exp"))->isEnabled());

        // Deleting the competition from the service: the file sharing stays, the web buttons go and
        // the competition leaves the mobile network. The service forgets the competition's marks (a
        // new one numbers its marks afresh), and so does the file: the marks taken, and which gymnast
        // each bib stood for.
        const QString taken = QStringLiteral("Select count(*) from NotesMobilsPreses where Competicio = '4321'");
        QCOMPARE(db.scalar(taken).toInt(), 7);
        f->botoXarxa(QStringLiteral("Kil"))->setEnabled(true);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("DeleteCompeticion", "0")}};
        dialogs->answerButton(QMessageBox::Yes);
        boto(f, QStringLiteral("Kil"))->click();
        QVERIFY(srv.rebudes.last().cos.contains("<compPass>abcd</compPass>"));
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1084, 1) + QLatin1Char('.'));
        QCOMPARE(db.scalar(QStringLiteral("Select XarxaMobil from Dades")).toInt(), 0);
        QCOMPARE(db.scalar(taken).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from RutesMobils")).toInt(), 0);
        QVERIFY(!f->botoXarxaVisible(QStringLiteral("SW")));
        QVERIFY(f->botoXarxaVisible(QStringLiteral("PC")));
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->isChecked());
        QCOMPARE(f->tmMobil().Interval(), 0);
        QVERIFY(f->timer3().Interval() > 0);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The competition deleted from the service while the file cannot forget the phones' routes
    // (its write fails): the window says so, with the cause, besides the deletion itself.
    void oblitDeRutesFallitEsDiu()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = tancarAlFinal(f);
        store::Database db = store::Database::open(path);
        const QVector<scoring::ExerciciExportat> e{scoring::ExerciciExportat{
            10, 1, {}, {}, db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong()}};
        scoring::confirmarRutesExportades(db, QStringLiteral("4321"), scoring::prepararRutesExportades(db, QStringLiteral("4321"), e));
        db.execute(QStringLiteral("create trigger NoOblidar before delete on RutesMobils begin select raise(abort, 'kept'); end"));
        f->botoXarxa(QStringLiteral("Kil"))->setEnabled(true);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("DeleteCompeticion", "0")}};
        dialogs->answerButton(QMessageBox::Yes);
        boto(f, QStringLiteral("Kil"))->click();
        QStringList textos;
        for (const auto &m : dialogs->messages())
            textos << m.text;
        QVERIFY2(std::any_of(textos.cbegin(), textos.cend(),
                             [](const QString &t) {
                                 // The trigger's refusal told in the user's language with its own words.
                                 return t == common::Missatge(1392, 1) + QStringLiteral("\n\n3317 - ") + common::Missatge(1593, 1).arg(QStringLiteral("kept"));
                             }),
                 qPrintable(textos.join(QLatin1Char('\n'))));
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1084, 1) + QLatin1Char('.'));
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from RutesMobils")).toInt(), 1);
    }

    // A failure that is not the file's (no engine number tells it) met by the window's passes: told
    // in the user's language, never in the failure's own English (which the log keeps).
    void fallidaSenseNumeroEnLaLlenguaDeLUsuari_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("the phones' routes forgotten") << QStringLiteral("Kil");
        QTest::newRow("a pass of the phones' marks") << QStringLiteral("notes");
        QTest::newRow("the export to the phones") << QStringLiteral("Exp");
        QTest::newRow("the results' upload") << QStringLiteral("resultats");
    }
    void fallidaSenseNumeroEnLaLlenguaDeLUsuari()
    {
        QFETCH(QString, pas);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = tancarAlFinal(f);
        QVERIFY(primeraPassada(srv));
        const char *const angles = "the engine's own words";
        // Thrown once, at the statement after `saltar` more have run.
        int saltar = -1;
        bool llancada = false;
        store::sentenciaHook() = [&](store::Database &) {
            if (saltar < 0 || llancada || saltar-- > 0)
                return;
            llancada = true;
            throw std::runtime_error(angles);
        };
        const auto treure = qScopeGuard([] {
            store::sentenciaHook() = nullptr;
            network::ui::pasNotesHook() = nullptr;
        });
        dialogs->clear();
        if (pas == QLatin1String("Kil")) {
            // After the write that leaves the phones' network.
            f->botoXarxa(QStringLiteral("Kil"))->setEnabled(true);
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("DeleteCompeticion", "0")}};
            dialogs->answerButton(QMessageBox::Yes);
            saltar = 1;
            boto(f, QStringLiteral("Kil"))->click();
        } else if (pas == QLatin1String("notes")) {
            // As the marks are stored.
            network::ui::pasNotesHook() = [&](network::ui::PasNotes p) {
                if (p == network::ui::PasNotes::RespostaRebuda)
                    saltar = 0;
            };
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|")}};
            hooks().TmMobil_Timer();
        } else if (pas == QLatin1String("Exp")) {
            boto(f, QStringLiteral("Exp"))->click();
            auto *panel = f->findChild<network::ui::PanelPas *>();
            QVERIFY(panel && panel->isVisible());
            // After the look at the phones' routes in force (its failure lets the export go on).
            saltar = 1;
            panel->OK->click();
        } else {
            // The upload's own reading (the ranking before it is not the upload's).
            hooks().CalcularClassificacioIndividual = nullptr;
            saltar = 0;
            hooks().TbSWResult_ButtonClick();
        }
        QVERIFY(llancada);
        QStringList dits;
        for (const auto &m : dialogs->messages())
            dits << m.text;
        if (auto *p = f->findChild<network::ui::PanelPas *>(); p && p->LbAvis->isVisible())
            dits << p->avis();
        const QString tot = dits.join(QLatin1Char('\n'));
        QVERIFY2(tot.contains(common::Missatge(1618, 1)), qPrintable(tot));
        QVERIFY2(!tot.contains(QLatin1String(angles)), qPrintable(tot));
    }

    // The competition deleted from the service while the file refuses to leave the phones' network
    // (another computer holds it locked past the wait, or the file refuses that one write): the
    // window says so with the cause and stays in the mode the file holds, which every computer
    // reads; the phones' routes are forgotten when the file lets them be, and said otherwise.
    void modeMobilQueElFitxerRefusaEsDiu_data()
    {
        QTest::addColumn<float>("mobil");
        QTest::addColumn<bool>("bloquejat");
        QTest::newRow("locked, phones beside the computers") << 1.0f << true;
        QTest::newRow("the mode alone refused, phones only") << 3.0f << false;
    }
    void modeMobilQueElFitxerRefusaEsDiu()
    {
        QFETCH(float, mobil);
        QFETCH(bool, bloquejat);
        // The window's own connection waits for a lock as long as the store said when it opened.
        const int espera = store::esperaBloqueigMs();
        store::setEsperaBloqueigMs(50);
        const auto esperaAnterior = qScopeGuard([espera] { store::setEsperaBloqueigMs(espera); });
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, mobil);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f] {
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        store::Database db = store::Database::open(path);
        const QVector<scoring::ExerciciExportat> e{scoring::ExerciciExportat{
            10, 1, {}, {}, db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong()}};
        scoring::confirmarRutesExportades(db, QStringLiteral("4321"), scoring::prepararRutesExportades(db, QStringLiteral("4321"), e));
        QCOMPARE(st::OpcioXarxaMobil, mobil);
        const bool web = f->botoXarxaVisible(QStringLiteral("SW"));
        const int terminal = f->variables().TipusTerminal;
        std::optional<testsupport::BloqueigEscriptura> bloqueig;
        if (bloquejat)
            bloqueig.emplace(path);
        else
            db.execute(QStringLiteral("create trigger NoDeixar before update of XarxaMobil on Dades begin select raise(abort, 'kept'); end"));
        f->botoXarxa(QStringLiteral("Kil"))->setEnabled(true);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("DeleteCompeticion", "0")}};
        dialogs->answerButton(QMessageBox::Yes);
        boto(f, QStringLiteral("Kil"))->click();
        bloqueig.reset();
        QStringList textos;
        for (const auto &m : dialogs->messages())
            textos << m.text;
        const QString dit = common::Missatge(1084, 1) + QStringLiteral(".\n\n") + common::Missatge(1114, 1) + QLatin1Char(' ');
        QVERIFY2(std::any_of(textos.cbegin(), textos.cend(),
                             [&](const QString &t) { return t.startsWith(dit) && t.size() > dit.size(); }),
                 qPrintable(textos.join(QLatin1Char('\n'))));
        QVERIFY(!textos.contains(common::Missatge(1084, 1) + QLatin1Char('.')));
        const bool rutesDites = std::any_of(textos.cbegin(), textos.cend(),
                                            [](const QString &t) { return t.startsWith(common::Missatge(1392, 1)); });
        QCOMPARE(rutesDites, bloquejat);
        QCOMPARE(db.scalar(QStringLiteral("Select XarxaMobil from Dades")).toFloat(), mobil);
        QCOMPARE(st::OpcioXarxaMobil, mobil);
        QCOMPARE(f->botoXarxaVisible(QStringLiteral("SW")), web);
        QCOMPARE(f->variables().TipusTerminal, terminal);
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from RutesMobils")).toInt(), bloquejat ? 1 : 0);
    }

    // A control computer that validates by itself, with a mark still being typed on the desk (the
    // focus in its box): the phones' poll waits, so nothing takes the box's text, its focus or the
    // exercise from the scorer; once the box is left, the next poll accepts the phones' exercise.
    void phonesPollWaitsForTheMarkBeingTyped()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 2);
        QVERIFY(f);
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter && adapter->widget());
        scoring::DeskWidget *w = adapter->widget();
        w->TxNum()->setFocus();
        w->TxNum()->selectAll();
        QTest::keyClicks(w->TxNum(), QStringLiteral("12"));
        QTest::keyClick(w->TxNum(), Qt::Key_Return);
        QCOMPARE(w->desk().exercici().num, 12);
        QLineEdit *caixa = w->caixa({scoring::Caixa::E, 2});
        QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa));
        QTest::keyClicks(caixa, QStringLiteral("2,6"));

        const qsizetype peticions = srv.rebudes.size();
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|3\t10\t1\tE1\t1.0\t0|"
                                                        "4\t10\t1\tE2\t1.2\t0|5\t10\t1\tE3\t0.8\t0|6\t10\t1\tE4\t1.1\t0|")}};
        hooks().TmMobil_Timer();
        QCOMPARE(caixa->text(), QStringLiteral("2.6"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa));
        QCOMPARE(w->desk().exercici().num, 12);
        store::Database db = store::Database::open(path);
        const QString sql = QStringLiteral("Select %1 from Rot where Num = ? and Aparell = 1");
        QVERIFY(db.scalar(sql.arg(QStringLiteral("E3")), {12}).isNull());
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("Control")), {10}).toInt(), 0);
        QCOMPARE(srv.rebudes.size(), peticions);

        // The box left (its deduction taken as a mark), the next poll does the work.
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(caixa->text(), QStringLiteral("07.400"));
        hooks().TmMobil_Timer();
        QCOMPARE(srv.rebudes.size(), peticions + 1);
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("Control")), {10}).toInt(), 1);
        QCOMPARE(db.scalar(sql.arg(QStringLiteral("E3")), {12}).toString(), QStringLiteral("07.400"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->Variables.ExerciciModificat = 0;
        f->close();
        testsupport::processarPendents();
    }

    // The file cannot be written when the marks come (another computer holds it, or the order's
    // index lost the exercise since the open, told as the damaged file): the network panel and the
    // desk's error log say so, and the next pass asks the service for every mark again and stores
    // them (the damaged file once mended).
    void notesAmbElFitxerOcupat_data()
    {
        QTest::addColumn<bool>("danyat");
        QTest::newRow("another computer holds it") << false;
        QTest::newRow("the order's index lost the exercise") << true;
    }
    void notesAmbElFitxerOcupat()
    {
        QFETCH(bool, danyat);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        if (!f->BaseDadesCompeticio.isOpen())
            f->BaseDadesCompeticio = store::Database::open(path);
        // A short wait for the file, so the test does not sit out the ordinary one.
        sqlite3_busy_timeout(f->BaseDadesCompeticio.handle(), 200);
        const QDir carpeta(env->programFolder());
        // The lines the error logs hold about a pass of the phones' marks.
        const auto registrades = [&carpeta] {
            qsizetype n = 0;
            for (const QString &nom : carpeta.entryList({QStringLiteral("*.log")}, QDir::Files)) {
                QFile log(carpeta.filePath(nom));
                if (log.open(QIODevice::ReadOnly))
                    n += log.readAll().count("IMPORTARNOTESSERVICEWEB");
            }
            return n;
        };
        const qsizetype logs = registrades();
        const QByteArray notes = ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|");
        store::Database altre = store::Database::open(path);
        if (danyat)
            testsupport::treureEntradesIndex(path, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 10"));
        else
            altre.beginTransaction(true);
        srv.respostes = {testnetwork::RespostaProva{200, notes}};
        hooks().TmMobil_Timer();
        if (danyat)
            altre.execute(QStringLiteral("REINDEX"));
        else
            altre.rollback();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible() && p->LbAvis->isVisible());
        QVERIFY2(p->avis().startsWith(common::Missatge(1110, 1)), qPrintable(p->avis()));
        if (danyat)
            QVERIFY2(p->avis().contains(common::Missatge(1591, 1)), qPrintable(p->avis()));
        QCOMPARE(registrades(), logs + 1);
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).isNull());
        QVERIFY(f->tmMobil().Enabled());

        // The service sends marks once unless asked for all: the next pass asks for all.
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(!f->panelPas()->isVisible());
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A control computer on the phones whose file was damaged since the window opened where the poll
    // reads and notes its passes (the table of the polls in flight can no longer be read), while the
    // service has no mark to give: the poll tells the damaged file once, in the user's words, not on
    // every pass, and the polling goes on; the file sound again, nothing more is said.
    void pollDiuElFitxerMalmesUnCop()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = tancarAlFinal(f);
        QVERIFY(primeraPassada(srv));
        // The table's tree swapped for the order index's: reading it is the damaged file (3049).
        const auto arrel = [this](const QString &taula, qint64 nova) {
            store::Database altre = store::Database::open(path);
            const qint64 vella =
                altre.scalar(QStringLiteral("select rootpage from sqlite_master where name = ?"), {taula}).toLongLong();
            sqlite3_db_config(altre.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            const qint64 versio = altre.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
            for (const QString &sql : {QStringLiteral("UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'").arg(nova).arg(taula),
                                       QStringLiteral("PRAGMA schema_version = %1").arg(versio + 1)})
                if (sqlite3_exec(altre.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    return qint64(-1);
            return vella;
        };
        const qint64 index = store::Database::open(path)
                                 .scalar(QStringLiteral("select rootpage from sqlite_master where name = 'sqlite_autoindex_Rot_1'"))
                                 .toLongLong();
        const qint64 propia = arrel(QStringLiteral("NotesEnCurs"), index);
        QVERIFY(propia > 0);
        const qsizetype abans = dialogs->messages().size();
        const auto passada = [&srv] {
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
            hooks().TmMobil_Timer();
        };
        for (int i = 0; i < 3; ++i)
            passada();
        QStringList dits;
        for (qsizetype i = abans; i < dialogs->messages().size(); ++i)
            dits << dialogs->messages().at(i).text;
        QCOMPARE(dits.size(), 1);
        QVERIFY2(dits.first().contains(common::Missatge(1591, 1)), qPrintable(dits.first()));
        QVERIFY(f->tmMobil().Enabled());

        QVERIFY(arrel(QStringLiteral("NotesEnCurs"), propia) == index);
        passada();
        QCOMPARE(dialogs->messages().size(), abans + 1);
    }

    // A pass bringing several marks of 100 or more says so in one message box, naming them (bib as
    // the phone showed it, apparatus and function); a flood of records for one exercise, beyond what
    // its judges ever send, is refused and named on the network panel, the other marks stored.
    void marquesRefusadesDUnaPassada()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        QByteArray notes = "1\t10\t1\tD1\t120\t0|2\t10\t1\tD2\t100\t0|3\t11\t1\tD1\t150\t0|4\t11\t1\tE1\t1.5\t0|";
        for (int i = 0; i < network::RegistresPerExercici + 5; ++i)
            notes += QByteArray::number(100 + i) + "\t12\t1\tD1\t4." + QByteArray::number(100 + i) + "\t0|";
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", notes)}};
        hooks().TmMobil_Timer();
        const QString corda = QLatin1Char(' ') + common::apparatusName(1, 1) + QLatin1Char(' ');
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().title, common::Missatge(236, 1));
        QCOMPARE(dialogs->lastMessage().text, common::comprovarNotaMessage(1) + QStringLiteral("\n\n") + common::Missatge(1215, 1) +
                                                  QStringLiteral(" 10") + corda + QStringLiteral("D1, 10") + corda +
                                                  QStringLiteral("D2, 11") + corda + QStringLiteral("D1."));
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible());
        QCOMPARE(p->avis(), common::Missatge(1217, 1).arg(network::RegistresPerExercici) + QStringLiteral(" 12 ") +
                                common::apparatusName(1, 1) + QLatin1Char('.'));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select E1 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("08.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 12 and Aparell = 1")).toString(),
                 common::ComprovarNota(QStringLiteral("4.%1").arg(99 + network::RegistresPerExercici)).text);
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses where Num = 12")).toInt(),
                 network::RegistresPerExercici);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A phone's value the mark reader refuses is stored nowhere and named, as one of 100 or more
    // is: on the network panel and in the desk's error log (bib as the phone showed it, apparatus,
    // function and value); the pass's other marks are stored. So is a penalty the desk's penalty
    // box refuses typed (10 to below 100).
    void valorsRefusatsNomenats_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("funcio");
        for (const char *v : {"1e2", "9.5.5", "+5", "-0"})
            QTest::newRow(v) << QString::fromLatin1(v) << QStringLiteral("D1");
        for (const char *v : {"10", "99", "99.999"})
            QTest::newRow(qPrintable(QStringLiteral("penalty ") + QLatin1String(v))) << QString::fromLatin1(v) << QStringLiteral("P");
    }
    void valorsRefusatsNomenats()
    {
        QFETCH(QString, valor);
        QFETCH(QString, funcio);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        const auto tancar = tancarAlFinal(f);
        const QDir carpeta(env->programFolder());
        const QStringList abans = carpeta.entryList({QStringLiteral("*.log")}, QDir::Files);
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\t" + funcio.toLatin1() + "\t" + valor.toLatin1() +
                                                            "\t0|2\t10\t1\tD2\t4.3\t0|")}};
        hooks().TmMobil_Timer();
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).isNull());
        QVERIFY(db.scalar(QStringLiteral("Select PANALO from Rot where Num = 10 and Aparell = 1")).isNull());
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        const QString nom = common::Missatge(1350, 1) + QStringLiteral(" 10 ") + common::apparatusName(1, 1) + QLatin1Char(' ') +
                            funcio + QStringLiteral(" (") + valor + QStringLiteral(").");
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible());
        QCOMPARE(p->avis(), nom);
        bool alRegistre = false;
        for (const QString &nomFitxer : carpeta.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile log(carpeta.filePath(nomFitxer));
            alRegistre = alRegistre || (log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(nom));
        }
        QVERIFY(alRegistre);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    }

    // The phones' marks reach an exercise the scorer has on the desk. After a pass that could not
    // store them, the next one fetches every mark again: a box the scorer changed at the desk keeps
    // the scorer's mark, whether stored (the scorer moved on) or still on the strip, and the network
    // panel says which. Accepted, the exercise holds the marks its totals were made from: the
    // scorer's D1 and the second D judge's mark, in D3 (one of the two D judges in each pair).
    // The scorer corrects D1 of an open exercise (kept on this desk's strip, stored by this desk,
    // stored by another computer's desk, or stored before this program started again); a pass
    // fails, and the fetch of every mark that follows keeps the correction and names it.
    void marquesSobreLaFranja_data()
    {
        QTest::addColumn<QString>("qui");
        QTest::newRow("stored") << "desada";
        QTest::newRow("on the strip") << "franja";
        QTest::newRow("stored on another computer") << "altre";
        QTest::newRow("stored before a restart") << "reinici";
    }
    void marquesSobreLaFranja()
    {
        QFETCH(QString, qui);
        const bool desada = qui != QLatin1String("franja");
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        if (qui == QLatin1String("altre")) {
            // Another computer's desk on the same file: the scorer there corrects D1 and moves on.
            store::Database altre = store::Database::open(path);
            scoring::Opcions o;
            o.totals = scoring::OpcionsTotals::de(st::OpcioNotaMaximaD, st::OpcioNotaMaximaE, st::OpcioNotaEDeduccio != 0);
            scoring::EntornFix entorn(altre, o, scoring::ComptarJutges(altre));
            scoring::DeskEngine desk(entorn);
            desk.v().ColumnaAparellDemanada = 6;
            desk.setTxNum(QStringLiteral("10"));
            desk.BuscarNum();
            desk.entrarCaixa({scoring::Caixa::D, 0});
            desk.setText({scoring::Caixa::D, 0}, QStringLiteral("5,5"));
            desk.sortirCaixa({scoring::Caixa::D, 0});
            desk.setTxNum(QStringLiteral("11"));
            desk.BuscarNum();
        } else {
            QVERIFY(teclejarExercici(f, 10, 1));
            if (desada) {
                // The scorer moves on: the marks typed are stored with the exercise still open.
                f->desk().setNumberText(QStringLiteral("11"));
                f->desk().BtNum_Click();
            }
        }
        if (qui == QLatin1String("reinici")) {
            f->close();
            QTRY_VERIFY(f.isNull());
            srv.respondreSoap("SetCompeticion", "0");
            f = openForm2(nullptr);
            QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        }
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                 desada ? QStringLiteral("05.500") : QString());
        if (!f->BaseDadesCompeticio.isOpen())
            f->BaseDadesCompeticio = store::Database::open(path);
        sqlite3_busy_timeout(f->BaseDadesCompeticio.handle(), 200);
        const QByteArray notes = ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|");
        {
            store::Database altre = store::Database::open(path);
            altre.beginTransaction(true);
            srv.respostes = {testnetwork::RespostaProva{200, notes}};
            hooks().TmMobil_Timer();
            altre.rollback();
        }
        srv.respostes = {testnetwork::RespostaProva{200, notes}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        store::Database db = store::Database::open(path);
        const QVariant d1 = db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1"));
        QCOMPARE(d1.isNull() ? QStringLiteral("<null>") : d1.toString(), desada ? QStringLiteral("05.500") : QStringLiteral("<null>"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible());
        QCOMPARE(p->avis(), common::Missatge(1117, 1) + QStringLiteral(" 10 ") + common::apparatusName(1, 1) + QStringLiteral(" D1."));

        if (desada) {
            f->Variables.ColumnaAparellDemanada = 6;
            f->desk().setNumberText(QStringLiteral("10"));
            f->desk().BtNum_Click();
            f->Variables.ForcarAcceptacio = true;
        }
        f->desk().AcceptarExercici();
        if (!desada) {
            // The judges' marks reached the row under the strip: the strip shows the total they make
            // and the scorer is told; the next validation accepts it.
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->lastMessage().text.contains(common::Missatge(1203, 1)), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(db.scalar(QStringLiteral("Select Control from Rot where Num = 10 and Aparell = 1")).toInt(), 0);
            dialogs->clear();
            f->desk().AcceptarExercici();
        }
        const QList<QVariantList> fila = db.rows(QStringLiteral("Select Control, D1, D3, E3, TOTALD1, TOTALD2, TOTALD, TOTALA, "
                                                                "TOTALE, PANAL, TOTAL from Rot where Num = 10 and Aparell = 1"));
        QCOMPARE(fila.first().at(0).toInt(), 1);
        QCOMPARE(fila.first().at(1).toString(), QStringLiteral("05.500"));
        QCOMPARE(fila.first().at(2).toString(), QStringLiteral("04.300"));
        scoring::Caselles c;
        c.D[0] = fila.first().at(1).toString();
        c.D[2] = fila.first().at(2).toString();
        c.E[2] = fila.first().at(3).toString();
        const scoring::Totals t = scoring::calcularTotals(
            c, scoring::OpcionsTotals::de(st::OpcioNotaMaximaD, st::OpcioNotaMaximaE, st::OpcioNotaEDeduccio != 0));
        QStringList totals;
        for (const QVariant &v : fila.first().mid(4))
            totals << v.toString();
        QCOMPARE(totals, t.enOrdre());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The list changes bibs or participants between a pass of the phones' marks and a fetch of every
    // mark. The phones know the gymnasts by the bibs of the export, and a pass takes the D1 and E1
    // the judges gave every exercise. Then the list swaps two bibs, changes one (giving the old one
    // to another gymnast), renumbers, deletes a gymnast (and a newcomer may take her bib), or the
    // order of passage is saved (the open exercises keep the marks they hold). The fetch of every mark
    // that follows (the pass after a failed one, the list changed on another computer; or a
    // restart's first pass, the list changed in this program's window) brings those records again
    // under the bibs of the export, with the D2 and E2 the judges gave meanwhile on phones still
    // showing the export's list. Each gymnast's boxes, found by her licence, hold the marks her own
    // judges gave and nothing else; a deleted gymnast's marks reach no one, a newcomer on her bib
    // included, and are named on the network panel.
    void notesMobilsSegueixenLaGimnasta_data()
    {
        QTest::addColumn<QString>("canvi");
        QTest::addColumn<bool>("reinici");
        for (const bool reinici : {false, true}) {
            const char *const com = reinici ? "restart" : "failed pass";
            QTest::addRow("bibs swapped, %s", com) << "intercanvi" << reinici;
            QTest::addRow("bib changed, the old one given to another, %s", com) << "dorsal" << reinici;
            QTest::addRow("renumbered, %s", com) << "renumerar" << reinici;
            QTest::addRow("deleted, %s", com) << "esborrar" << reinici;
            QTest::addRow("deleted, a newcomer on her bib, %s", com) << "nouvinguda" << reinici;
            QTest::addRow("order of passage saved, %s", com) << "ordre" << reinici;
        }
    }
    void notesMobilsSegueixenLaGimnasta()
    {
        QFETCH(QString, canvi);
        QFETCH(bool, reinici);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        const QString ordre = st::ClausulaOrdreGim;
        const auto tornarOrdre = qScopeGuard([ordre] { st::ClausulaOrdreGim = ordre; });
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        // A failed row leaves no window behind for the next.
        const auto tancar = tancarAlFinal(f);
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));

        // The judges' marks, each given for the gymnast of the licence 100000 + k on the phones'
        // list: D1 and E1 first, D2 and E2 later. E marks are deductions.
        const auto marca = [](int k, int aparell, const QString &funcio) {
            const int base = funcio == QLatin1String("D1") ? 3 + k : funcio == QLatin1String("D2") ? 5 + k : funcio.mid(1).toInt();
            return funcio.startsWith(QLatin1Char('D')) ? QStringLiteral("%1.%2").arg(base).arg(aparell)
                                                       : QStringLiteral("%1.%2%3").arg(base).arg(k).arg(aparell);
        };
        store::Database db = store::Database::open(path);
        QString primeres, totes, despres;
        int id = 0;
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell, Licencia from Rot join gim on gim.Dorsal = Rot.Num "
                                                            "order by Num, Aparell"))) {
            const int k = r.value(2).toInt() - 100000;
            for (const QString &funcio : {QStringLiteral("D1"), QStringLiteral("E1"), QStringLiteral("D2"), QStringLiteral("E2")}) {
                const QString registre = QStringLiteral("%1\t%2\t%3\t%4\t%5\t0|")
                                             .arg(++id).arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(funcio, marca(k, r.value(1).toInt(), funcio));
                (funcio.endsWith(QLatin1Char('1')) ? primeres : despres) += registre;
            }
        }
        totes = primeres + despres;
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", primeres.toUtf8())}};
        hooks().TmMobil_Timer();
        QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Num = 12 and Aparell = 2")).toString(), QStringLiteral("05.200"));

        // The change, in this program's window while it does not poll the phones, or on another
        // computer's list.
        const auto canviarLlista = [&](Form2 *finestra) {
            const auto dorsal = [&](int vell, int nou) {
                if (!finestra) {
                    competition_window::llista::canviarDorsal(db, vell, nou);
                    return;
                }
                QTableView *grid = ctl(finestra).SgGim();
                const int fila = ctl(finestra).DtGim()->filaDorsal(vell);
                grid->selectRow(fila);
                grid->selectionModel()->setCurrentIndex(ctl(finestra).DtGim()->index(fila, 1), QItemSelectionModel::NoUpdate);
                grid->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(grid, Qt::Key_F2);
                QLineEdit *le = nullptr;
                QTRY_VERIFY((le = grid->findChild<QLineEdit *>(QStringLiteral("EdLlista1"))));
                le->clear();
                QTest::keyClicks(le, QString::number(nou));
                QTest::keyClick(le, Qt::Key_Return);
                QTRY_VERIFY(ctl(finestra).DtGim()->filaDorsal(nou) >= 0 && ctl(finestra).DtGim()->filaDorsal(vell) < 0);
            };
            if (canvi == QLatin1String("intercanvi")) {
                dorsal(10, 99);
                dorsal(11, 10);
                dorsal(99, 11);
            } else if (canvi == QLatin1String("dorsal")) {
                dorsal(10, 50);
                dorsal(11, 10);
            } else if (canvi == QLatin1String("renumerar")) {
                // By name, backwards: the first and the last swap bibs, and so do the other two.
                st::ClausulaOrdreGim = QStringLiteral("Cognoms desc");
                if (finestra) {
                    dialogs->answerButton(QMessageBox::Yes);
                    ctl(finestra).MnuEditarRenumerar()->trigger();
                } else {
                    competition_window::llista::renumerar(db, st::ClausulaOrdreGim);
                }
            } else if (canvi == QLatin1String("esborrar") || canvi == QLatin1String("nouvinguda")) {
                if (finestra) {
                    ctl(finestra).SgGim()->setCurrentIndex(ctl(finestra).DtGim()->index(ctl(finestra).DtGim()->filaDorsal(12), 0));
                    dialogs->answerButton(QMessageBox::Yes);
                    ctl(finestra).MnuEditarEsborrar()->trigger();
                } else {
                    QVERIFY(competition_window::llista::esborrar(db, {12}, true));
                }
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = 12")).toInt(), 0);
                if (canvi == QLatin1String("nouvinguda")) {
                    participants::Participant p;
                    p.nom = QStringLiteral("NOVA, Gimnasta");
                    p.categoria = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 10")).toString();
                    QCOMPARE(participants::afegir(db, p, 12), qint64(12));
                    testnetwork::collocarA(db, 12, {1, 2});
                }
            } else {
                passage_order::ModelOrdrePas model;
                passage_order::CarregarOrdrePas(db, model);
                passage_order::GravarOrdrePas(db, model, false);
                // The judges' marks an open exercise holds stay through the save.
                QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Num = 12 and Aparell = 2")).toString(),
                         QStringLiteral("05.200"));
            }
        };
        if (reinici) {
            f->close();
            QTRY_VERIFY(f.isNull());
            perfil(QStringLiteral("0"), QStringLiteral("1"));
            QPointer<Form2> llista = openForm2(nullptr);
            QVERIFY(llista && QTest::qWaitForWindowActive(llista.data()));
            canviarLlista(llista);
            llista->close();
            QTRY_VERIFY(llista.isNull());
            perfil(QStringLiteral("1"), QStringLiteral("1"));
            srv.respondreSoap("SetCompeticion", "0");
            f = openForm2(nullptr);
            QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        } else {
            canviarLlista(nullptr);
            // A reply cut short: the next pass asks for every mark.
            srv.conducta = testnetwork::Conducta::Talla;
            srv.tallaA = 20;
            hooks().TmMobil_Timer();
            srv.conducta = testnetwork::Conducta::Respon;
        }
        if (QTest::currentTestFailed())
            return;
        // The first gymnast's bib after the change.
        const QHash<QString, int> seu{{"intercanvi", 11}, {"dorsal", 50}, {"renumerar", 13}};
        QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim where Licencia = 100000")).toInt(), seu.value(canvi, 10));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", totes.toUtf8())}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));

        // Every gymnast's boxes, by her licence.
        const bool esborrada = canvi == QLatin1String("esborrar") || canvi == QLatin1String("nouvinguda");
        QStringList caixes, esperades;
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, Licencia from gim order by Licencia"))) {
            const int k = g.value(1).toInt() - 100000;
            const bool seva = k >= 0 && k < 4;
            for (int aparell = 1; aparell <= 2; ++aparell) {
                const QVariantList r = db.rows(QStringLiteral("select D1, D3, E1, E3 from Rot where Num = ? and Aparell = ?"),
                                               {g.value(0), aparell}).value(0);
                const QString qui = QStringLiteral("licence %1 apparatus %2:").arg(g.value(1).toLongLong()).arg(aparell);
                QString te = qui, ha = qui;
                for (int c = 0; c < 4; ++c) {
                    te += QLatin1Char(' ') + (r.value(c).isNull() ? QStringLiteral("-") : r.value(c).toString());
                    const QString m = marca(k, aparell, QStringList{"D1", "D2", "E1", "E2"}.at(c));
                    ha += QLatin1Char(' ') + (!seva ? QStringLiteral("-")
                                                    : c < 2 ? QString::asprintf("%06.3f", m.toDouble())
                                                            : QString::asprintf("%06.3f", 10 - m.toDouble()));
                }
                caixes << te;
                esperades << ha;
            }
        }
        QCOMPARE(caixes, esperades);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Licencia = 100002")).toInt(), esborrada ? 0 : 1);
        auto *p = f->findChild<network::ui::PanelPas *>();
        const QString avis = p ? p->avis() : QString();
        if (esborrada) {
            QVERIFY2(avis.startsWith(common::Missatge(1210, 1)), qPrintable(avis));
            for (const int aparell : {1, 2})
                for (const char *funcio : {"D1", "E1", "D2", "E2"})
                    QVERIFY2(avis.contains(QStringLiteral("12 ") + common::apparatusName(aparell, 1) + QLatin1Char(' ') +
                                           QLatin1String(funcio)),
                             qPrintable(avis));
            // Named once by the program's own fetches; on every import of all marks the user asks for.
            if (!reinici) {
                srv.conducta = testnetwork::Conducta::Talla;
                hooks().TmMobil_Timer();
                srv.conducta = testnetwork::Conducta::Respon;
                hooks().TmMobil_Timer();
                QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
                QVERIFY2(!p->avis().contains(common::Missatge(1210, 1)), qPrintable(p->avis()));
                dialogs->answerButton(QMessageBox::Yes);
                boto(f, QStringLiteral("Imp"))->click();
                QCOMPARE(p->avis(), avis);
            }
        } else {
            QVERIFY2(!avis.contains(common::Missatge(1210, 1)), qPrintable(avis));
        }
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A re-export after two gymnasts swapped bibs. The window first takes the marks the judges gave
    // under the list their phones hold (a GetNotas goes out before the list), so they reach the
    // gymnasts they were given for; a mark given under that list while the service takes the new
    // one is named and written nowhere. When the service cannot give the marks owed, the new list
    // is not sent.
    // The export page offers the subdivisions with exercises still to judge. Over a subdivision index
    // of Rot that lost subdivision 2's entries after the file was opened, it offers what it offers
    // over the sound file: never a subdivision fewer, nor "no exercises" while some are owed.
    void exportPageOverADamagedSubdivisionIndex()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = tancarAlFinal(f);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("UPDATE Rot SET Control = 0"));
            db.execute(QStringLiteral("UPDATE Rot SET Subdivisio = 1"));
            db.execute(QStringLiteral("UPDATE Rot SET Subdivisio = 2 WHERE Num = (select max(Num) from Rot)"));
        }
        const auto oferta = [&] {
            network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
            auto *p = f->findChild<network::ui::PanelPas *>();
            QStringList out{p->OK->isEnabled() ? QStringLiteral("OK") : QStringLiteral("-")};
            for (int i = 0; i < p->CbSub->count(); ++i)
                out << p->CbSub->itemText(i);
            p->KO->click();
            return out;
        };
        const QStringList sa = oferta();
        QCOMPARE(sa.size(), 4);
        testsupport::treureEntradesIndex(path, QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Subdivisio = 2"));
        QCOMPARE(oferta(), sa);
    }

    void reexportacioPrenLesNotesAbans_data()
    {
        QTest::addColumn<bool>("notesRebudes");
        QTest::newRow("marks owed taken") << true;
        QTest::newRow("marks owed not given") << false;
    }
    void reexportacioPrenLesNotesAbans()
    {
        QFETCH(bool, notesRebudes);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        qint64 ara = 1'900'000'000'000;
        network::ui::rellotgeRutesHook() = [&ara] { return ara; };
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f] {
            network::ui::rellotgeRutesHook() = nullptr;
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));
        store::Database db = store::Database::open(path);
        const qint64 primera = db.scalar(QStringLiteral("select Licencia from gim where Dorsal = 10")).toLongLong();
        const qint64 segona = db.scalar(QStringLiteral("select Licencia from gim where Dorsal = 11")).toLongLong();
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t1.1\t0|2\t11\t1\tD1\t2.1\t0|")}};
        hooks().TmMobil_Timer();

        intercanviar10i11(db);
        // D2 given under the phones' list before the export; E1 while the service takes it.
        const qsizetype enviades = srv.rebudes.size();
        srv.respostes = {notesRebudes ? testnetwork::RespostaProva{200, ServidorProva::respostaSoap(
                                                                            "GetNotas", "3\t10\t1\tD2\t1.5\t0|4\t11\t1\tD2\t2.5\t0|")}
                                      : testnetwork::RespostaProva{500, "down"},
                         testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QStringList peticions;
        for (const testnetwork::PeticioRebuda &p : srv.rebudes.mid(enviades))
            peticions << (p.cos.contains("<GetNotas ") ? QStringLiteral("GetNotas")
                                                       : p.cos.contains("<SetParticipantes ") ? QStringLiteral("SetParticipantes")
                                                                                              : QString::fromLatin1(p.cos.left(40)));
        if (!notesRebudes) {
            QCOMPARE(peticions, QStringList{QStringLiteral("GetNotas")});
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1265, 1));
            return;
        }
        QCOMPARE(peticions, (QStringList{QStringLiteral("GetNotas"), QStringLiteral("SetParticipantes")}));
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));
        ara += 1000;
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "5\t10\t1\tE1\t1.0\t0|6\t11\t1\tE1\t2.0\t0|")}};
        hooks().TmMobil_Timer();

        // Each gymnast's apparatus-1 boxes, by her licence.
        QStringList caixes;
        for (const qint64 licencia : {primera, segona}) {
            const QVariantList r = db.rows(QStringLiteral("select D1, D3, E1 from Rot where Aparell = 1 and Num = (select Dorsal "
                                                          "from gim where Licencia = ?)"),
                                           {licencia})
                                       .value(0);
            caixes << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(),
                                                     r.value(2).isNull() ? QStringLiteral("-") : r.value(2).toString());
        }
        QCOMPARE(caixes, (QStringList{QStringLiteral("01.100 01.500 -"), QStringLiteral("02.100 02.500 -")}));
        const QString avis = f->findChild<network::ui::PanelPas *>()->avis();
        // Given during the export, named as marks in doubt, with their values.
        QVERIFY2(avis.startsWith(common::Missatge(1391, 1)), qPrintable(avis));
        for (const char *nota : {"10 %1 E1 (1.0)", "11 %1 E1 (2.0)"})
            QVERIFY2(avis.contains(QString::fromLatin1(nota).arg(common::apparatusName(1, 1))), qPrintable(avis));
    }

    // The doubt after a re-export is measured on the roster's own time, never on the clock of the
    // computer taking a mark against the clock of the one that confirmed the list: whatever another
    // computer's clock says, a mark under a changed bib given within the window is named and written
    // nowhere, one given after it and a whole poll reaches the bib's new holder. Each gymnast is
    // found by a tag of the test's own (her licence).
    void dubteReexportacioSenseCompararRellotges_data()
    {
        QTest::addColumn<qint64>("desfasament");
        QTest::addColumn<qint64>("passat");
        const QList<QPair<const char *, qint64>> rellotges{
            {"behind 5 min", -5 * 60 * 1000}, {"ahead 5 min", 5 * 60 * 1000}, {"equal", 0}};
        for (const auto &[nom, d] : rellotges) {
            QTest::addRow("%s, during the window", nom) << d << qint64(30 * 1000);
            QTest::addRow("%s, after it", nom) << d << qint64(150 * 1000);
        }
    }
    void dubteReexportacioSenseCompararRellotges()
    {
        QFETCH(qint64, desfasament);
        QFETCH(qint64, passat);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        const QByteArray usuari = qgetenv("USER");
        qputenv("USER", "confirma");
        qint64 ara = 1'900'000'000'000;
        network::ui::rellotgeRutesHook() = [&ara] { return ara; };
        // The monotonic clock of the process, by which the roster's time moves on.
        qint64 monotonic = 1000;
        network::ui::rellotgeMobilHook() = [&monotonic] { return monotonic; };
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f, usuari] {
            network::ui::rellotgeRutesHook() = nullptr;
            network::ui::rellotgeMobilHook() = nullptr;
            qputenv("USER", usuari);
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Licencia = 770010 where Dorsal = 10"));
        db.execute(QStringLiteral("update gim set Licencia = 770011 where Dorsal = 11"));
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t1.1\t0|2\t11\t1\tD1\t2.1\t0|")}};
        hooks().TmMobil_Timer();
        intercanviar10i11(db);
        // The re-export, confirmed on this computer's clock.
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")},
                         testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));
        // Another computer on the file, its clock off by desfasament, seen at that moment; it takes
        // a mark under bib 10 (which the re-export gave to the other gymnast) passat later.
        qputenv("USER", "pren");
        ara += desfasament;
        network::ui::anotarAquestOrdinador();
        ara += passat;
        monotonic += passat;
        const bool dins = passat < scoring::DubteRutesMs;
        // After the window, a whole poll ends the doubt first.
        if (!dins) {
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
            hooks().TmMobil_Timer();
        }
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "3\t10\t1\tE1\t1.0\t0|")}};
        hooks().TmMobil_Timer();

        QStringList caixes;
        for (const qint64 etiqueta : {770010, 770011}) {
            const QVariantList r = db.rows(QStringLiteral("select D1, E1 from Rot where Aparell = 1 and Num = (select Dorsal "
                                                          "from gim where Licencia = ?)"),
                                           {etiqueta})
                                       .value(0);
            caixes << QStringLiteral("%1: %2 %3").arg(etiqueta).arg(r.value(0).toString(),
                                                                  r.value(1).isNull() ? QStringLiteral("-") : r.value(1).toString());
        }
        QCOMPARE(caixes, (QStringList{QStringLiteral("770010: 01.100 -"),
                                      dins ? QStringLiteral("770011: 02.100 -") : QStringLiteral("770011: 02.100 09.000")}));
        const QString avis = f->findChild<network::ui::PanelPas *>()->avis();
        QCOMPARE(avis.contains(QStringLiteral("10 ") + common::apparatusName(1, 1) + QStringLiteral(" E1")), dins);
    }

    // A re-export's doubt ends only by a whole pass that could have brought the marks given under
    // the earlier list: one polling the service address that took the export. The window exports
    // twice, swapping bibs 10 and 11; then the file is polled at another address (another process
    // on the file with its own service setting), long after the doubt began: its whole passes leave
    // the doubt, and the swapped bib's mark under the earlier list, sent afterwards by the export's
    // own service, is named and written on nobody; a whole pass of that service, once its passes
    // have watched the doubt for the whole time, ends it.
    void dubteNomesElDelServeiDeLExportacio()
    {
        ServidorProva altreServei;
        ControlAmbRellotge control(*this);
        auto &[srv, dialogs, monotonic, f] = control;
        QVERIFY(f);
        store::Database db = store::Database::open(path);
        llicenciesPerDorsal(db, {10, 11});
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        QVERIFY(exportarPelPanel(*f, dialogs));
        intercanviar10i11(db);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")},
                         testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        QVERIFY(exportarPelPanel(*f, dialogs));
        const int dubtes = rutesEnDubte(db);
        QVERIFY(dubtes > 0);
        // The other address, its passes whole, long after the doubt began.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), altreServei.url());
        for (int n = 0; n < 3; ++n) {
            monotonic += scoring::DubteRutesMs;
            altreServei.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
            hooks().TmMobil_Timer();
        }
        QCOMPARE(altreServei.rebudes.size(), 3);
        QCOMPARE(rutesEnDubte(db), dubtes);
        // The export's own service sends the mark given under the earlier list for bib 10.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), srv.url());
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t1.1\t0|")}};
        hooks().TmMobil_Timer();
        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}), (QStringList{QStringLiteral("770010 - - -"), QStringLiteral("770011 - - -")}));
        QVERIFY(f->findChild<network::ui::PanelPas *>()->avis().contains(QStringLiteral("10 ") + common::apparatusName(1, 1) +
                                                                          QStringLiteral(" D1")));
        // Watched by this address's passes for the whole time, its whole pass ends the doubt.
        monotonic += scoring::DubteRutesMs;
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
        hooks().TmMobil_Timer();
        QCOMPARE(rutesEnDubte(db), 0);
        QVERIFY2(dialogs->messages().size() == 2, qPrintable(dialogs->lastMessage().text));
    }

    // A doubt ends by whole passes of the service the list was last exported to, however its address
    // is written now: the list is exported, two bibs swapped and exported again (both in doubt under
    // the first address), then the setting names the service another way (or a new service) and the
    // list is exported there, giving the bibs to the same gymnasts or swapping them back (or, for an
    // address written otherwise, not exported again). A mark given meanwhile is named with its value
    // and written nowhere; once the window has watched the doubts for the whole time, a whole pass of
    // the address polled now ends them, and the new list's marks land on their gymnasts, by licence.
    void dubteAcabaPelServeiDeLaDarreraExportacio_data()
    {
        QTest::addColumn<QString>("abans");  // the setting of the first two exports ("ip": the fake service's IP)
        QTest::addColumn<QString>("ara");    // the setting afterwards; "nou": a new service
        QTest::addColumn<QString>("tercera");  // the third export gives each bib to the gymnast it had ("mateixa"),
                                               // swaps them back ("altra"), or is not made ("cap")
        for (const char *tercera : {"mateixa", "altra", "cap"}) {
            const QString com = QStringLiteral(" / ") + QLatin1String(tercera);
            const bool cap = QLatin1String(tercera) == QLatin1String("cap");
            if (!cap)
                QTest::newRow(qPrintable(QStringLiteral("address unchanged") + com)) << "ip" << "ip" << tercera;
            QTest::newRow(qPrintable(QStringLiteral("same service by IP") + com)) << "http://localhost:%1" << "ip" << tercera;
            QTest::newRow(qPrintable(QStringLiteral("a new service") + com)) << "ip" << "nou" << tercera;
            QTest::newRow(qPrintable(QStringLiteral("host name written otherwise") + com))
                << "http://LocalHost:%1" << "http://localhost:%1" << tercera;
            QTest::newRow(qPrintable(QStringLiteral("trailing slash and scheme") + com)) << "ip" << "HTTP://127.0.0.1:%1/" << tercera;
        }
    }
    void dubteAcabaPelServeiDeLaDarreraExportacio()
    {
        QFETCH(QString, abans);
        QFETCH(QString, ara);
        QFETCH(QString, tercera);
        const bool mateixa = tercera != QLatin1String("altra");
        ServidorProva nou;
        ControlAmbRellotge control(*this);
        auto &[srv, dialogs, monotonic, f] = control;
        QVERIFY(f);
        const QString port = srv.url().section(QLatin1Char(':'), -1);
        const auto adreca = [&](const QString &a) { return a == QLatin1String("ip") ? srv.url() : QString(a).arg(port); };
        ServidorProva &segon = ara == QLatin1String("nou") ? nou : srv;
        store::Database db = store::Database::open(path);
        llicenciesPerDorsal(db, {10, 11});
        const auto exportar = [&](ServidorProva &s) { return exportarAmbPassadaAbans(*f, dialogs, db, s); };
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), adreca(abans));
        QVERIFY(exportar(srv));
        intercanviar10i11(db);
        QVERIFY(exportar(srv));
        QVERIFY(rutesEnDubte(db) > 0);
        // Before a new service, the old one gives during the doubt the very record (number, bib,
        // function and value) the new one gives later under the new list.
        passadaAmb(srv, ara == QLatin1String("nou") ? "2\t10\t1\tD1\t2.2\t0|" : "");
        // The service named another way, or a new one; the list exported there.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), ara == QLatin1String("nou") ? nou.url() : adreca(ara));
        if (!mateixa)
            intercanviar10i11(db);
        monotonic += 1000;
        // Without an export there, another host's passes cannot end the doubts: the window says so
        // once, its whole passes leave them, and the list exported there ends them afterwards.
        const bool altreHost = tercera == QLatin1String("cap") &&
                               scoring::serveiCanonic(network::urlServeiWeb(adreca(abans))) !=
                                   scoring::serveiCanonic(network::urlServeiWeb(common::Settings::read(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"))));
        if (altreHost) {
            passadaAmb(segon, "");
            const QString dit = f->findChild<network::ui::PanelPas *>()->avis();
            QVERIFY2(dit.startsWith(common::Missatge(1394, 1).section(QStringLiteral("%1"), 0, 0)) &&
                         dit.contains(network::urlServeiWeb(adreca(abans))),
                     qPrintable(dit));
            for (int n = 0; n < 2; ++n) {
                monotonic += scoring::DubteRutesMs;
                passadaAmb(segon, "");
            }
            QVERIFY(rutesEnDubte(db) > 0);
        }
        if (tercera != QLatin1String("cap") || altreHost)
            QVERIFY(exportar(segon));
        QVERIFY(rutesEnDubte(db) > 0);
        // A mark given during the doubt: named with its value, written nowhere.
        monotonic += 1000;
        passadaAmb(segon, "1\t10\t1\tD1\t1.1\t0|");
        const QString nom = QStringLiteral("10 ") + common::apparatusName(1, 1) + QStringLiteral(" D1 (1.1)");
        QVERIFY2(f->findChild<network::ui::PanelPas *>()->avis().contains(common::Missatge(1391, 1) + QLatin1Char(' ') + nom),
                 qPrintable(f->findChild<network::ui::PanelPas *>()->avis()));
        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}), (QStringList{QStringLiteral("770010 - - -"), QStringLiteral("770011 - - -")}));
        // Watched for the whole time, whole passes of the address polled now end the doubts.
        for (int n = 0; n < 2; ++n) {
            monotonic += scoring::DubteRutesMs;
            passadaAmb(segon, "");
        }
        QCOMPARE(rutesEnDubte(db), 0);
        // The new list's marks land on their gymnasts by licence: bib 10 is the first gymnast's
        // again when the bibs were swapped back. A new service's record that is in every field the
        // one the old service gave during the doubt may be that very record (the new address the
        // old service's): it cannot be told, and is named with its value, written nowhere.
        const bool nouIgual = ara == QLatin1String("nou");
        passadaAmb(segon, "2\t10\t1\tD1\t2.2\t0|3\t11\t1\tD1\t3.3\t0|");
        const QString a10 = nouIgual ? QStringLiteral(" - - -") : QStringLiteral(" 02.200 - -"), a11 = QStringLiteral(" 03.300 - -");
        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}),
                 (QStringList{QStringLiteral("770010") + (mateixa ? a11 : a10), QStringLiteral("770011") + (mateixa ? a10 : a11)}));
        const QString nom2 = QStringLiteral("10 ") + common::apparatusName(1, 1) + QStringLiteral(" D1 (2.2)");
        QVERIFY2(f->findChild<network::ui::PanelPas *>()->avis().contains(nom2) == nouIgual,
                 qPrintable(f->findChild<network::ui::PanelPas *>()->avis()));
    }

    // One service, polled by its host name and then by its IP (the setting retyped; or a second
    // computer on the file that types the address its own way). The phones gave D1 to both
    // gymnasts; bibs 10 and 11 are swapped and the list exported again; whole passes end the doubt,
    // the service sending every mark again each time, all taken already. Then the same service is
    // polled by its IP, a pass fails, and the next asks for every mark: the service sends the same
    // records again. No box may change: each gymnast, by licence, keeps her own D1.
    void mateixServeiPerIPTornaATotes()
    {
        ControlAmbRellotge control(*this);
        auto &[srv, dialogs, monotonic, f] = control;
        QVERIFY(f);
        const QString port = srv.url().section(QLatin1Char(':'), -1);
        store::Database db = store::Database::open(path);
        llicenciesPerDorsal(db, {10, 11});
        const auto exportar = [&](ServidorProva &s) { return exportarAmbPassadaAbans(*f, dialogs, db, s); };
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), QStringLiteral("http://localhost:") + port);
        QVERIFY(exportar(srv));
        const QByteArray d1 = "1\t10\t1\tD1\t1.1\t0|2\t11\t1\tD1\t2.2\t0|";
        passadaAmb(srv, d1);
        const QStringList abans = caixesPerLlicencia(db, {770010, 770011});
        QCOMPARE(abans, (QStringList{QStringLiteral("770010 01.100 - -"), QStringLiteral("770011 02.200 - -")}));
        intercanviar10i11(db);
        QVERIFY(exportar(srv));
        QVERIFY(rutesEnDubte(db) > 0);
        monotonic += 1000;
        passadaAmb(srv, "");
        for (int n = 0; n < 2; ++n) {
            monotonic += scoring::DubteRutesMs;
            passadaAmb(srv, d1);
        }
        QCOMPARE(rutesEnDubte(db), 0);
        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}), abans);
        // The same service by its IP: a pass fails, and the next asks for every mark.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), srv.url());
        srv.respostes = {testnetwork::RespostaProva{500, faltaSoap()}};
        hooks().TmMobil_Timer();
        passadaAmb(srv, d1);
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}), abans);
    }

    // A window watches each doubt, not a route's Id: the competition is deleted on the service from
    // another computer (its routes forgotten) and that computer exports twice again, swapping the
    // bibs, so that the new doubts fall on the very Ids this window watched long ago. The window's
    // next whole pass starts watching the new doubts afresh and leaves them; once it has watched
    // them for the whole time, its whole pass ends them.
    void dubteNouAlMateixIdDeRuta()
    {
        ControlAmbRellotge control(*this);
        auto &[srv, dialogs, monotonic, f] = control;
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        store::Database db = store::Database::open(path);
        const QString competicio = QStringLiteral("4321");
        const auto exportar = exportadorDeuIOnze(db, srv.url());
        const auto exportarDues = [&] {
            exportar(db, false);
            exportar(db, true);
        };
        const auto idsEnDubte = [&db] {
            QList<qint64> ids;
            for (const QVariantList &r : db.rows(QStringLiteral("select Id from RutesMobils where DubteFins is not null order by Id")))
                ids << r.value(0).toLongLong();
            return ids;
        };
        exportarDues();
        network::ui::vigilarRutesEnDubte(*f);
        const QList<qint64> abans = idsEnDubte();
        QCOMPARE(abans.size(), 2);
        monotonic += scoring::DubteRutesMs + 1000;
        scoring::oblidarRutesMobils(db, competicio);
        exportarDues();
        QCOMPARE(idsEnDubte(), abans);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
        hooks().TmMobil_Timer();
        QCOMPARE(idsEnDubte(), abans);
        monotonic += scoring::DubteRutesMs;
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        QCOMPARE(idsEnDubte(), QList<qint64>());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    }

    // The write that ends a doubt checks, inside it, that the route still holds the very doubt the
    // window watched: another computer exports the list again (the same gymnasts on the bibs, so
    // the routes keep their Ids and their doubts are made again under that export) between the
    // window's whole pass and its write. The doubts stay, are watched afresh, and only a whole
    // pass once the window has watched the renewed ones for the whole time ends them.
    void dubteRenovatEntreLaPassadaILEscriptura()
    {
        ControlAmbRellotge control(*this);
        auto &[srv, dialogs, monotonic, f] = control;
        const auto oblidarPas = qScopeGuard([] { network::ui::pasNotesHook() = nullptr; });
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        store::Database db = store::Database::open(path);
        const auto exportar = exportadorDeuIOnze(db, srv.url());
        const auto dubtes = [&db] {
            QStringList d;
            for (const QVariantList &r : db.rows(QStringLiteral("select Id, DubteMarca from RutesMobils where DubteFins is not "
                                                                "null order by Id")))
                d << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
            return d;
        };
        const auto passada = [&] {
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
            hooks().TmMobil_Timer();
            return srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
        };
        exportar(db, false);
        exportar(db, true);
        // The window starts watching the doubts.
        QVERIFY(!passada());
        const QStringList primers = dubtes();
        QCOMPARE(primers.size(), 2);
        // The window has watched them long enough; its whole pass is answered, and the other
        // computer's export comes before the write that would end them.
        monotonic += scoring::DubteRutesMs + 1000;
        store::Database altre = store::Database::open(path);
        network::ui::pasNotesHook() = [&](network::ui::PasNotes pas) {
            if (pas == network::ui::PasNotes::NotesDesades)
                exportar(altre, true);
        };
        QVERIFY(passada());
        network::ui::pasNotesHook() = nullptr;
        const QStringList renovats = dubtes();
        QCOMPARE(renovats.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(renovats.at(i).section(QLatin1Char(' '), 0, 0), primers.at(i).section(QLatin1Char(' '), 0, 0));
            QVERIFY(renovats.at(i) != primers.at(i));
        }
        // Watched afresh: a pass before the whole time leaves them; one after it ends them.
        monotonic += scoring::DubteRutesMs / 2;
        passada();
        QCOMPARE(dubtes(), renovats);
        monotonic += scoring::DubteRutesMs;
        QVERIFY(passada());
        QCOMPARE(dubtes(), QStringList());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    }

    // The doubt after a re-export is judged only on the roster it was noted on. Computer B began
    // the roster with its clock 10 min behind; A (another login, its clock right) re-exports after
    // swapping bibs 10 and 11. The roster is then lost (deleted; emptied; deleted and made again by
    // a computer whose clock is an hour ahead; the competition file renamed while the program was
    // closed, a new roster under the new name; someone else's file at its name, no roster kept)
    // before the re-export, during the doubt or after it, and the phones send D2 under bib 10
    // (swapped) and bib 12 (unchanged): in doubt, the swapped one is named and written nowhere,
    // whatever time the new roster starts at; after it and a whole poll, it reaches bib 10's new
    // holder. The unchanged bib's mark always reaches its gymnast. The doubt is measured on the
    // window's own monotonic clock, from when it saw the list taken (or, opened again, from its
    // first poll), and a whole poll then ends it: an E1 two minutes later reaches the new holder.
    // Each gymnast is found by her licence.
    void dubteAmbElRosterPerdut_data()
    {
        QTest::addColumn<QString>("roster");
        QTest::addColumn<QString>("quan");
        for (const char *roster : {"deleted", "emptied", "made again", "file renamed", "unreadable"})
            for (const char *quan : {"before", "during", "after"})
                QTest::addRow("%s %s the doubt", roster, quan) << roster << quan;
    }
    void dubteAmbElRosterPerdut()
    {
        QFETCH(QString, roster);
        QFETCH(QString, quan);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        const QByteArray usuari = qgetenv("USER");
        // Each computer's clock is off by its own amount; time passes alike for all.
        qint64 ara = 1'900'000'000'000, monotonic = 5'000'000, desfasament = 0;
        network::ui::rellotgeRutesHook() = [&] { return ara + desfasament; };
        network::ui::rellotgeMobilHook() = [&] { return monotonic; };
        const auto passar = [&](qint64 ms) {
            ara += ms;
            monotonic += ms;
        };
        const auto com = [&](const char *login, qint64 d) {
            qputenv("USER", login);
            desfasament = d;
        };
        const QString reanomenat = env->path(QStringLiteral("Reanomenada.mdb"));
        QFile::remove(reanomenat);
        QFile::remove(network::fitxerUsuaris(reanomenat));
        com("b", -10 * 60 * 1000);
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f, usuari] {
            network::ui::rellotgeRutesHook() = nullptr;
            network::ui::rellotgeMobilHook() = nullptr;
            qputenv("USER", usuari);
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        network::ui::anotarAquestOrdinador();
        com("a", 0);
        store::Database db = store::Database::open(path);
        llicenciesPerDorsal(db, {10, 11, 12});
        const auto exportar = [&] { return exportarPelPanel(*f, dialogs); };
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        QVERIFY(exportar());
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t1.1\t0|2\t11\t1\tD1\t2.1\t0|3\t12\t1\tD1\t3.1\t0|")}};
        hooks().TmMobil_Timer();
        intercanviar10i11(db);

        const auto perdre = [&] {
            const QString fitxer = network::fitxerUsuaris(st::NomBaseDades);
            if (roster == QLatin1String("emptied")) {
                store::Database r = store::Database::open(fitxer);
                r.execute(QStringLiteral("delete from Usuaris"));
            } else if (roster == QLatin1String("file renamed")) {
                // The window makes its last poll and closes; the file is renamed and opened again
                // under its new name.
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
                hooks().TmMobil_Timer();
                f->close();
                QTRY_VERIFY(f.isNull());
                db = store::Database();
                QVERIFY(QFile::rename(path, reanomenat));
                st::NomBaseDades = path = reanomenat;
                db = store::Database::open(path);
                f = openForm2(nullptr);
                QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
            } else {
                QVERIFY(QFile::remove(fitxer));
            }
            if (roster == QLatin1String("made again")) {
                com("c", 60 * 60 * 1000);
                network::ui::anotarAquestOrdinador();
                com("a", 0);
            } else if (roster == QLatin1String("unreadable")) {
                QFile altre(fitxer);
                QVERIFY(altre.open(QIODevice::WriteOnly));
                altre.write("someone else's notes\n");
            }
        };
        if (quan == QLatin1String("before"))
            perdre();
        passar(1000);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")},
                         testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        QVERIFY(exportar());
        const bool despres = quan == QLatin1String("after");
        // A whole poll once the window has watched the doubt long enough ends it.
        const auto acabarDubte = [&] {
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
            hooks().TmMobil_Timer();
        };
        passar(despres ? scoring::DubteRutesMs + 30 * 1000 : 3000);
        if (despres)
            acabarDubte();
        if (quan != QLatin1String("before"))
            perdre();
        if (QTest::currentTestFailed())
            return;
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "4\t10\t1\tD2\t1.5\t0|5\t12\t1\tD2\t3.5\t0|")}};
        hooks().TmMobil_Timer();
        const QString avis = f->findChild<network::ui::PanelPas *>()->avis();
        QCOMPARE(avis.contains(QStringLiteral("10 ") + common::apparatusName(1, 1) + QStringLiteral(" D2")), !despres);
        passar(scoring::DubteRutesMs);
        acabarDubte();
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "6\t10\t1\tE1\t1.0\t0|7\t12\t1\tE1\t1.0\t0|")}};
        hooks().TmMobil_Timer();

        QCOMPARE(caixesPerLlicencia(db, {770010, 770011, 770012}), (QStringList{QStringLiteral("770010 01.100 - -"),
                                      despres ? QStringLiteral("770011 02.100 01.500 09.000") : QStringLiteral("770011 02.100 - 09.000"),
                                      QStringLiteral("770012 03.100 03.500 09.000")}));
        // The doubts it saw end are gone from the file: no window opened later nor roster made
        // afresh keeps those bibs in doubt again.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where DubteFins is not null")).toInt(), 0);
    }

    // The re-export's doubt ends by the polls that could bring a mark given under the earlier list,
    // never by a clock. Computer A (login "a") exports, the phones send D1 for bibs 10 and 11, the
    // list swaps them and A exports again; computer B (login "b", its clock 10 min behind) is in the
    // roster too. Then, for 150 s: A polls every 15 s; or makes no poll (its window inactive); or
    // every poll fails (the service down); or the process is paused 150 s while its poll waits for
    // the reply; or A polls while B's process notes a monotonic clock that jumped 300 s, or while
    // the roster holds a row an hour ahead. The phones' D2 for both bibs is given before the swap
    // (under the first list: each gets her own, taken before the re-export; sent again by the
    // whole passes after it, under bibs now leading to the other gymnast, each is named once with
    // its value, for a service started afresh could have given the same record anew), 5 s after
    // the confirmation (still the first list: named and written on nobody, whenever it is taken),
    // or after the doubt and a whole poll (under the new list: it reaches the bib's new holder). An
    // E1 under the new list at the end reaches her. The stand-in service sends each record once, or
    // every record when asked for all. Each gymnast is found by her licence.
    void dubteAcabaPerLesPassades_data()
    {
        QTest::addColumn<QString>("mentre");
        QTest::addColumn<QString>("quan");
        for (const char *mentre : {"polls running", "window inactive", "service down", "process paused in a poll",
                                   "another process's clock jumped", "a roster row an hour ahead"})
            for (const char *quan : {"before the swap", "5 s after the confirmation", "after the doubt and a whole poll"})
                QTest::addRow("%s, D2 %s", mentre, quan) << mentre << quan;
    }
    void dubteAcabaPerLesPassades()
    {
        QFETCH(QString, mentre);
        QFETCH(QString, quan);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        const QByteArray usuari = qgetenv("USER");
        qputenv("USER", "a");
        qint64 ara = 1'900'000'000'000, monotonic = 5'000'000, monotonicB = 70'000;
        network::ui::rellotgeRutesHook() = [&] { return ara; };
        network::ui::rellotgeMobilHook() = [&] { return monotonic; };
        const auto passar = [&](qint64 ms) {
            ara += ms;
            monotonic += ms;
            monotonicB += ms;
        };
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f, &srv, usuari] {
            srv.enRebre = nullptr;
            network::ui::rellotgeRutesHook() = nullptr;
            network::ui::rellotgeMobilHook() = nullptr;
            qputenv("USER", usuari);
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        const auto anotarB = [&] {
            network::anotarPresencia(path, QStringLiteral("B"), QStringLiteral("b"),
                                     {QDateTime::fromMSecsSinceEpoch(ara - 10 * 60 * 1000, Qt::UTC), monotonicB, QStringLiteral("pb")});
        };
        anotarB();
        store::Database db = store::Database::open(path);
        llicenciesPerDorsal(db, {10, 11});

        // The service: every record the phones gave, and those it has not sent yet.
        QByteArray donades, noves;
        bool caigut = false, pausa = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (p.cos.contains("<SetParticipantes ")) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
                return;
            }
            if (caigut) {
                srv.respostes = {testnetwork::RespostaProva{500, "down"}};
                return;
            }
            const bool totes = p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", totes ? donades : noves)}};
            noves.clear();
            // The process stops while its poll waits for the reply.
            if (std::exchange(pausa, false)) {
                ara += 150 * 1000;
                monotonic += 150 * 1000;
            }
        };
        const auto donar = [&](const char *registres) {
            donades += registres;
            noves += registres;
        };
        QStringList avisos;
        const auto passada = [&] {
            hooks().TmMobil_Timer();
            if (auto *p = f->findChild<network::ui::PanelPas *>())
                avisos << p->avis();
        };
        const auto exportar = [&] { return exportarPelPanel(*f, dialogs); };
        QVERIFY(exportar());
        donar("1\t10\t1\tD1\t1.1\t0|2\t11\t1\tD1\t2.1\t0|");
        passada();
        intercanviar10i11(db);
        // Given under the first list before the swap: the pass before the re-export takes them.
        if (quan == QLatin1String("before the swap"))
            donar("3\t10\t1\tD2\t1.5\t0|4\t11\t1\tD2\t2.5\t0|");
        passar(1000);
        QVERIFY(exportar());
        passar(5000);
        const bool vella = quan == QLatin1String("5 s after the confirmation");
        if (vella)
            donar("5\t10\t1\tD2\t1.5\t0|6\t11\t1\tD2\t2.5\t0|");

        // The next 150 s.
        if (mentre == QLatin1String("another process's clock jumped")) {
            monotonicB += 300 * 1000;
            anotarB();
        } else if (mentre == QLatin1String("a roster row an hour ahead")) {
            store::Database r = store::Database::open(network::fitxerUsuaris(path));
            r.execute(QStringLiteral("insert into Usuaris (Ordinador, Login, Vist, Roster) select 'H', 'h', ?, Roster from Usuaris limit 1"),
                      {QDateTime::fromMSecsSinceEpoch(ara + 60 * 60 * 1000, Qt::UTC).toString(Qt::ISODateWithMs)});
        }
        if (mentre == QLatin1String("window inactive")) {
            passar(150 * 1000);
        } else if (mentre == QLatin1String("process paused in a poll")) {
            pausa = true;
            passada();
        } else {
            caigut = mentre == QLatin1String("service down");
            for (int n = 0; n < 10; ++n) {
                passar(15 * 1000);
                passada();
            }
            caigut = false;
        }
        passar(5000);
        passada();
        if (quan == QLatin1String("after the doubt and a whole poll")) {
            donar("7\t10\t1\tD2\t2.5\t0|8\t11\t1\tD2\t1.5\t0|");
            passar(5000);
            passada();
        }
        donar("9\t10\t1\tE1\t1.0\t0|");
        passar(5000);
        passada();

        QCOMPARE(caixesPerLlicencia(db, {770010, 770011}), (QStringList{vella ? QStringLiteral("770010 01.100 - -") : QStringLiteral("770010 01.100 01.500 -"),
                                      vella ? QStringLiteral("770011 02.100 - 09.000") : QStringLiteral("770011 02.100 02.500 09.000")}));
        const QString dits = avisos.join(QLatin1Char('\n'));
        const bool presaAbans = quan == QLatin1String("before the swap");
        for (const char *dorsal : {"10 ", "11 "})
            QVERIFY2(dits.contains(QLatin1String(dorsal) + common::apparatusName(1, 1) + QStringLiteral(" D2")) == (vella || presaAbans),
                     qPrintable(dits));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where DubteFins is not null")).toInt(), 0);
    }

    // A gymnast withdrawn while the phones judge: her judges' mark is named and written nowhere.
    // Brought back from the withdrawals list (through this computer's window, or on another
    // computer), she has no exercise until she is placed again (by her form, on this computer its
    // window, or by the organiser's save, on the computer that brought her back, before or after the
    // next poll): a poll meanwhile
    // names the mark as waiting for her exercise and writes it nowhere; her placement notes a fetch
    // of every mark in its write, and the next poll writes the mark into her exercise. She is found
    // by a tag of the test's own (her licence).
    void retornadaRepLesNotesNomenades_data()
    {
        QTest::addColumn<bool>("abansDelPas");     // placed before the next poll
        QTest::addColumn<bool>("altreOrdinador");  // brought back and placed on another computer
        QTest::addColumn<bool>("organitzador");    // placed by the organiser's save, else by her form
        for (const bool abans : {true, false})
            for (const bool altre : {false, true})
                for (const bool organitzador : {false, true})
                    QTest::addRow("placed %s the poll, %s, %s", abans ? "before" : "after",
                                  altre ? "two computers" : "one computer", organitzador ? "organiser" : "form")
                        << abans << altre << organitzador;
    }
    void retornadaRepLesNotesNomenades()
    {
        QFETCH(bool, abansDelPas);
        QFETCH(bool, altreOrdinador);
        QFETCH(bool, organitzador);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f] {
            participants::ui::hooksLlistes() = {};
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        // As the program's wiring fills the withdrawals' and the placements' hooks.
        const auto deure = [](store::Database &db, qint64 clau) { network::deureNotesDeLaClau(db, clau); };
        participants::ui::hooksLlistes().participantTornat = deure;
        QVERIFY(primeraPassada(srv));
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Licencia = 880011 where Dorsal = 11"));
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        f->findChild<network::ui::PanelPas *>()->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));

        QVERIFY(competition_window::llista::donarDeBaixa(db, 11));
        QVERIFY(competition_window::llista::esborrar(db, {11}, true));
        const QByteArray marca = ServidorProva::respostaSoap("GetNotas", "7\t11\t1\tD1\t3.5\t0|");
        srv.respostes = {testnetwork::RespostaProva{200, marca}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));
        const QString nom = QStringLiteral("11 ") + common::apparatusName(1, 1) + QStringLiteral(" D1");
        QString avis = f->findChild<network::ui::PanelPas *>()->avis();
        QVERIFY2(avis.contains(nom), qPrintable(avis));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where D1 is not null")).toInt(), 0);

        // Brought back from the withdrawals list: her row, with no exercise.
        if (altreOrdinador) {
            store::Database altre = store::Database::open(path);
            QList<participants::llistes::Baixa> baixa;
            for (const participants::llistes::Baixa &b : participants::llistes::llegirBaixes(altre))
                if (b.licencia.toLongLong() == 880011)
                    baixa << b;
            QCOMPARE(participants::llistes::reinsertar(altre, baixa, deure).afegits, QList<qint64>{11});
        } else {
            participants::ui::Baixes w(QStringLiteral("Withdrawals"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTableWidget *t = w.SgPen;
            int fila = -1;
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, 1) && t->item(r, 1)->text() == QLatin1String("11"))
                    fila = r;
            QVERIFY(fila >= 0);
            t->selectRow(fila);
            QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
        }
        const QVariantList ella =
            db.rows(QStringLiteral("select Dorsal, IdGim, Cognoms, Categoria, Club from gim where Licencia = 880011")).value(0);
        QCOMPARE(ella.value(0).toInt(), 11);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 11")).toInt(), 0);

        // Placed again on rope, as her form or the organiser's save place her, on the computer that
        // brought her back.
        const auto collocar = [&] {
            store::Database altre = store::Database::open(path);
            if (!altreOrdinador && !f->BaseDadesCompeticio.isOpen())
                f->BaseDadesCompeticio = store::Database::open(path);
            store::Database &on = altreOrdinador ? altre : f->BaseDadesCompeticio;
            if (organitzador) {
                passage_order::ModelOrdrePas model;
                passage_order::CarregarOrdrePas(on, model);
                model.setFilaActual(model.rowCount() - 1);
                passage_order::FilaOrdre r;
                r.num = QStringLiteral("11");
                r.nom = ella.value(2).toString();
                r.categoria = ella.value(3).toString();
                r.club = ella.value(4).toString();
                r.aparell = 1;
                r.rotacio = QStringLiteral("1");
                r.conjunt = QStringLiteral("0");
                model.setFila(model.inserirFila(), r);
                const passage_order::ResultatGravar g = passage_order::GravarOrdrePas(on, model, false, deure);
                QVERIFY(!g.participantsCanviats && !g.ordreCanviat);
            } else if (!altreOrdinador) {
                // Her form on this computer, the apparatus chosen in its list of her category's.
                db.execute(QStringLiteral("delete from AparellsConjunts where Categoria = ?"), {ella.value(3)});
                db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCorI) values (?, '1')"), {ella.value(3)});
                participants::ui::hooks().exercicisNous = deure;
                participants::ui::Dades d(participants::llegir(db, 11), f);
                d.show();
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                QCOMPARE(d.CbApa->count(), 2);
                d.CbApa->setCurrentIndex(1);
                QTest::mouseClick(d.BtSortir, Qt::LeftButton);
                participants::ui::hooks().exercicisNous = nullptr;
            } else {
                participants::Identitat qui;
                qui.clau = ella.value(1).toLongLong();
                qui.dorsal = 11;
                participants::Lloc l;
                l.subdivisio = 1;
                l.aparells = {1};
                QCOMPARE(participants::collocar(on, qui, l, deure), 11);
            }
            db.execute(QStringLiteral("update Rot set Control = 0 where Num = 11"));
        };
        if (abansDelPas)
            collocar();
        else {
            // The poll asks for every mark (her return noted the fetch); she has no exercise yet:
            // the mark is named as waiting for it, and written nowhere.
            srv.respostes = {testnetwork::RespostaProva{200, marca}};
            hooks().TmMobil_Timer();
            QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
            avis = f->findChild<network::ui::PanelPas *>()->avis();
            QVERIFY2(avis.contains(common::Missatge(1351, 1) + QLatin1Char(' ') + nom), qPrintable(avis));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where D1 is not null")).toInt(), 0);
            collocar();
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 11 and Aparell = 1")).toInt(), 1);
        // The service sends a mark counted as sent only when asked for every mark.
        srv.respostes = {testnetwork::RespostaProva{200, marca}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        QCOMPARE(db.scalar(QStringLiteral("select D1 from Rot where Aparell = 1 and Num = (select Dorsal from gim where "
                                          "Licencia = 880011)")).toString(),
                 QStringLiteral("03.500"));
        QVERIFY(!deutesAra(db).pendents);
    }

    // A click on a widget as the window system delivers it: to the window, which hands it to the
    // widget under the cursor.
    static void clicReal(QWidget *w)
    {
        QWidget *finestra = w->window();
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, w->mapTo(finestra, w->rect().center()));
    }

    // A poll whose reply is cut short, reset or not XML may have lost marks the service now counts
    // as sent: the network panel says so, the next pass asks for every mark and stores them, and the
    // one after asks for the new ones only.
    void notesAmbRespostaIncompleta_data()
    {
        QTest::addColumn<int>("conducta");
        QTest::newRow("cut") << int(testnetwork::Conducta::Talla);
        QTest::newRow("reset") << int(testnetwork::Conducta::Reinicia);
        QTest::newRow("chunk cut") << int(testnetwork::Conducta::SenseFi);
    }
    void notesAmbRespostaIncompleta()
    {
        QFETCH(int, conducta);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        const QByteArray notes = ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|");
        srv.respostes = {testnetwork::RespostaProva{200, notes}};
        srv.conducta = testnetwork::Conducta(conducta);
        srv.tallaA = int(notes.indexOf('|') + 1);  // the first mark came, the second did not
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible() && p->LbAvis->isVisible());
        QVERIFY2(p->avis().startsWith(common::Missatge(1125, 1)), qPrintable(p->avis()));
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).isNull());
        QVERIFY(f->tmMobil().Enabled());

        srv.conducta = testnetwork::Conducta::Respon;
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(!f->panelPas()->isVisible());
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "")}};
        hooks().TmMobil_Timer();
        QVERIFY(srv.rebudes.last().cos.contains("<IncluirEnviadas>false</IncluirEnviadas>"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A poll answered by a reply that ends before its headers do, a connection reset before them,
    // a whole reply that is not a GetNotas answer, or an answer whose marks break off at a record
    // that cannot be read: the service counted the marks as sent all the same. The pass fails and
    // the network panel says so (with the record that broke the marks off); the marks stored before
    // that record stay stored; the service sees that one request (no copy of it is sent behind the
    // pass's back, which the service would answer without those marks); and the next pass, answered
    // properly, asks for every mark and stores them.
    void notesAmbRespostaDolenta_data()
    {
        QTest::addColumn<int>("conducta");
        QTest::addColumn<QByteArray>("marca");  // TallaTot: the answer is cut after its first ...
        QTest::addColumn<int>("mes");           // ... occurrence of marca and mes bytes more
        QTest::addColumn<int>("estat");         // the reply given instead of the marks (with cos)
        QTest::addColumn<QByteArray>("cos");
        QTest::addColumn<int>("missatge");
        QTest::addColumn<QString>("detall");  // what the panel says under the message, at its start
        QTest::addColumn<int>("desades");     // the marks (of two) the failed pass stored
        const int tallaTot = int(testnetwork::Conducta::TallaTot), respon = int(testnetwork::Conducta::Respon);
        const QByteArray falta = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                 "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable to "
                                 "process request.</faultstring></soap:Fault></soap:Body></soap:Envelope>";
        QTest::newRow("cut after the status line") << tallaTot << QByteArray("\r\n") << 2 << 0 << QByteArray() << 1125 << QStringLiteral("Error: ") << 0;
        QTest::newRow("cut inside a header") << tallaTot << QByteArray("Content-Type") << 7 << 0 << QByteArray() << 1125 << QStringLiteral("Error: ") << 0;
        QTest::newRow("cut at the header/body boundary") << tallaTot << QByteArray("\r\n\r\n") << 4 << 0 << QByteArray() << 1125 << QStringLiteral("Error: ") << 0;
        QTest::newRow("reset before the headers") << int(testnetwork::Conducta::Reinicia) << QByteArray() << 0 << 0 << QByteArray() << 1125 << QStringLiteral("Error: ") << 0;
        QTest::newRow("HTML page, 200") << respon << QByteArray() << 0 << 200
                                        << QByteArray("<html><body><h1>Service Unavailable</h1></body></html>") << 1135 << QStringLiteral("Error: ") << 0;
        QTest::newRow("SOAP Fault, 200") << respon << QByteArray() << 0 << 200 << falta << 1135 << QStringLiteral("Error: ") << 0;
        QTest::newRow("SOAP Fault, 500") << respon << QByteArray() << 0 << 500 << falta << 1135 << QStringLiteral("Error: ") << 0;
        QTest::newRow("another operation's answer") << respon << QByteArray() << 0 << 200
                                                    << ServidorProva::respostaSoap("SetCompeticion", "0") << 1135 << QStringLiteral("Error: ") << 0;
        QTest::newRow("GetNotasResult of the wrong form")
            << respon << QByteArray() << 0 << 200
            << ServidorProva::respostaSoap("GetNotas", "<string>1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|</string>") << 1135 << QStringLiteral("Error: ") << 0;
        for (int lloc = 0; lloc < 3; ++lloc)
            QTest::addRow("a record that cannot be read, %s", lloc == 0 ? "first" : lloc == 1 ? "in the middle" : "last")
                << respon << QByteArray() << 0 << 200 << ServidorProva::respostaSoap("GetNotas", notesAmbRegistreTrencat(lloc))
                << 1135 << QStringLiteral("9 1O 1 E1 1.0 0") << lloc;
    }
    void notesAmbRespostaDolenta()
    {
        QFETCH(int, conducta);
        QFETCH(QByteArray, marca);
        QFETCH(int, mes);
        QFETCH(int, estat);
        QFETCH(QByteArray, cos);
        QFETCH(int, missatge);
        QFETCH(QString, detall);
        QFETCH(int, desades);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f, false);
        // The service: a mark goes out once unless every one is asked for, and it counts as sent as
        // soon as it is asked for, whatever becomes of the reply. Its first reply is the bad one.
        const QByteArray notes = "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|";
        bool enviades = false, primera = true;
        int peticions = 0;
        QList<bool> totes;  // what each request asked for
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            ++peticions;
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            const testnetwork::RespostaProva bona{200, ServidorProva::respostaSoap("GetNotas", totes.last() || !enviades ? notes : "")};
            enviades = true;
            srv.conducta = primera ? testnetwork::Conducta(conducta) : testnetwork::Conducta::Respon;
            srv.respostes = {primera && !cos.isEmpty() ? testnetwork::RespostaProva{estat, cos} : bona};
            srv.tallaA = int(ServidorProva::respostaSencera(bona).indexOf(marca)) + mes;
            primera = false;
        };
        hooks().TmMobil_Timer();
        QCOMPARE(peticions, 1);
        QCOMPARE(totes, QList<bool>{false});
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && f->panelPas()->isVisible() && p->LbAvis->isVisible());
        QVERIFY2(p->avis().startsWith(common::Missatge(missatge, 1) + QLatin1Char('\n') + detall), qPrintable(p->avis()));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                 desades >= 1 ? QStringLiteral("04.500") : QString());
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(),
                 desades >= 2 ? QStringLiteral("04.300") : QString());
        QVERIFY(f->tmMobil().Enabled());

        // The service answers properly again: the next pass brings every mark, the one after the new ones.
        hooks().TmMobil_Timer();
        QCOMPARE(peticions, 2);
        QCOMPARE(totes.last(), true);
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(!f->panelPas()->isVisible());
        hooks().TmMobil_Timer();
        QCOMPARE(peticions, 3);
        QCOMPARE(totes.last(), false);
        QVERIFY(!f->panelPas()->isVisible());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The poll's marks are the decoded text of the body's GetNotasResult, read by the XML rules: a
    // result in the SOAP header or in a comment is not the answer's; references ("|" as &#124;, TAB
    // as &#9;) and CDATA are text, a comment inside the result is none. A reply whose result cannot
    // be read (an entity declared in a document type, or one never declared) is a failed poll,
    // never a poll without marks: the network panel says so and the next poll asks for every mark.
    // So is a reply of more than one body, answer or result (never read as its first part), a
    // result wrapped one level deeper, text beside the result, the answer or the body, an element
    // beside the body (a header before it aside), and a marks text whose last record has no "|" (the records before it stored): the next poll brings
    // every mark.
    void notesLlegidesComXML_data()
    {
        QTest::addColumn<QByteArray>("cos");
        QTest::addColumn<QString>("d1");   // bib 10's D1 after the poll
        QTest::addColumn<QString>("d3");   // bib 10's D3 (the second D judge's box)
        QTest::addColumn<bool>("fallida");
        const QByteArray sobre = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">";
        const auto cos = [&sobre](const QByteArray &abans, const QByteArray &resultat) {
            return sobre + abans + "<soap:Body><GetNotasResponse xmlns=\"http://ws/\"><GetNotasResult>" + resultat +
                   "</GetNotasResult></GetNotasResponse></soap:Body></soap:Envelope>";
        };
        const QByteArray esquer = "<GetNotasResult>1\t12\t1\tD1\t4.5\t0|</GetNotasResult>";
        const QByteArray d1 = "1\t10\t1\tD1\t4.5\t0|";
        QTest::newRow("a decoy in the header") << cos("<soap:Header>" + esquer + "</soap:Header>", d1) << "04.500" << "" << false;
        QTest::newRow("a decoy in a comment") << cos("<!-- " + esquer + " -->", d1) << "04.500" << "" << false;
        QTest::newRow("| as &#124;") << cos("", "1\t10\t1\tD1\t4.5\t0&#124;") << "04.500" << "" << false;
        QTest::newRow("TAB as &#9;") << cos("", "1&#9;10&#9;1&#9;D1&#9;4.5&#9;0|") << "04.500" << "" << false;
        QTest::newRow("CDATA") << cos("", "<![CDATA[1\t10\t1\tD1\t4.5\t0|]]>2\t10\t1\tD2\t4.3\t0|") << "04.500" << "04.300" << false;
        QTest::newRow("a comment inside the result")
            << cos("", d1 + "2\t1<!-- the bib -->0\t1\tD2\t4.3\t0|<!-- 3\t12\t1\tD1\t4.5\t0| -->") << "04.500" << "04.300" << false;
        QTest::newRow("an entity result")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE soap:Envelope [<!ENTITY n \"1&#9;10&#9;1&#9;D1&#9;4.5&#9;0|\">]>") +
                   cos("", "&n;").mid(sobre.indexOf("<soap:Envelope"))
            << "" << "" << true;
        QTest::newRow("an undeclared entity") << cos("", "&n;") << "" << "" << true;
        const QByteArray d2 = "2\t10\t1\tD2\t4.3\t0|";
        const auto resposta = [](const QByteArray &dins) { return "<GetNotasResponse xmlns=\"http://ws/\">" + dins + "</GetNotasResponse>"; };
        const auto resultat = [](const QByteArray &valor) { return "<GetNotasResult>" + valor + "</GetNotasResult>"; };
        const auto sencer = [&sobre](const QByteArray &cos) { return sobre + cos + "</soap:Envelope>"; };
        QTest::newRow("two bodies") << sencer("<soap:Body>" + resposta(resultat(d1)) + "</soap:Body><soap:Body>" +
                                              resposta(resultat(d2)) + "</soap:Body>")
                                    << "" << "" << true;
        QTest::newRow("two answers") << sencer("<soap:Body>" + resposta(resultat(d1)) + resposta(resultat(d2)) + "</soap:Body>")
                                     << "" << "" << true;
        QTest::newRow("two results") << sencer("<soap:Body>" + resposta(resultat(d1) + resultat(d2)) + "</soap:Body>") << ""
                                     << "" << true;
        QTest::newRow("an empty result, then a full one")
            << sencer("<soap:Body>" + resposta(resultat("") + resultat(d1 + d2)) + "</soap:Body>") << "" << "" << true;
        QTest::newRow("a result wrapped one level deeper")
            << sencer("<soap:Body>" + resposta("<Dins>" + resultat(d1 + d2) + "</Dins>") + "</soap:Body>") << "" << "" << true;
        QTest::newRow("the records beside an empty result")
            << sencer("<soap:Body>" + resposta(d1 + d2 + resultat("")) + "</soap:Body>") << "" << "" << true;
        QTest::newRow("the records beside the answer")
            << sencer("<soap:Body>" + resposta(resultat("")) + d1 + d2 + "</soap:Body>") << "" << "" << true;
        QTest::newRow("CDATA beside the result")
            << sencer("<soap:Body>" + resposta(resultat("") + "<![CDATA[" + d1 + d2 + "]]>") + "</soap:Body>") << "" << "" << true;
        QTest::newRow("the records before the body")
            << sencer(d1 + d2 + "<soap:Body>" + resposta(resultat("")) + "</soap:Body>") << "" << "" << true;
        QTest::newRow("the records after the body")
            << sencer("<soap:Body>" + resposta(resultat("")) + "</soap:Body>" + d1 + d2) << "" << "" << true;
        QTest::newRow("an element beside the body")
            << sencer("<soap:Body>" + resposta(resultat("")) + "</soap:Body><Notes>" + d1 + d2 + "</Notes>") << "" << "" << true;
        QTest::newRow("blanks beside the result and the answer")
            << sencer("<soap:Body>\n  " + resposta("\n    " + resultat(d1 + d2) + "\n  ") + "\n</soap:Body>") << "04.500"
            << "04.300" << false;
        QTest::newRow("a record after the last |") << cos("", d1 + d2.chopped(1)) << "04.500" << "" << true;
        QTest::newRow("one record, no |") << cos("", d1.chopped(1)) << "" << "" << true;
    }
    void notesLlegidesComXML()
    {
        QFETCH(QByteArray, cos);
        QFETCH(QString, d1);
        QFETCH(QString, d3);
        QFETCH(bool, fallida);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f, false);
        // The first poll gets the reply of the row; every mark asked for is bib 10's two marks.
        QList<bool> totes;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            srv.respostes = {testnetwork::RespostaProva{
                200, totes.size() == 1 ? cos : ServidorProva::respostaSoap("GetNotas", totes.last() ? NotesDelServei : "")}};
        };
        hooks().TmMobil_Timer();
        store::Database db = store::Database::open(path);
        const auto caixa = [&db](const char *columna, int dorsal) {
            return db.scalar(QStringLiteral("Select %1 from Rot where Num = ? and Aparell = 1").arg(QLatin1String(columna)), {dorsal})
                .toString();
        };
        QCOMPARE(caixa("D1", 10), d1);
        QCOMPARE(caixa("D3", 10), d3);
        QCOMPARE(caixa("D1", 12), QString());
        QCOMPARE(deutesAra(db).pendents, fallida);
        auto *p = f->findChild<network::ui::PanelPas *>();
        QCOMPARE(p && f->panelPas()->isVisible() && p->LbAvis->isVisible(), fallida);
        // An entity never declared makes the document not well-formed: no whole answer came.
        if (fallida)
            QVERIFY2(p->avis().startsWith(common::Missatge(1135, 1)) || p->avis().startsWith(common::Missatge(1125, 1)),
                     qPrintable(p->avis()));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, fallida}));
        QCOMPARE(caixa("D1", 10), QStringLiteral("04.500"));
        QCOMPARE(caixa("D3", 10), fallida ? QStringLiteral("04.300") : d3);
        QCOMPARE(caixa("D1", 12), QString());
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A failed pass (its marks broken off at a record that cannot be read too), or one killed while
    // its answer is on its way or being stored, leaves a fetch of every mark owed in the competition
    // file, whoever polls next: this program started again, another computer polling the same file
    // (opened before or after the failure), or the next start after the program was killed. That next
    // pass asks for every mark and stores them; the one after asks for the new ones only.
    void notesPendentsAlFitxer_data()
    {
        // whose pass failed: "aquest" (this window), "altre"; the other's marks broken off
        // ("trencat0" first, "trencat1" in the middle, "trencat2" last); or the stop another was killed
        // at (pasEnUnAltre): "mor" after the failed reply, "rebuda", "primera", "mig". A pass killed
        // while its request is out, before the answer comes, is noted only once it has waited one
        // interval (no write on every poll): the next window's first pass covers it
        // (notesRetingudesAlReiniciar), and so do the computers still polling (notesEnCursDUnOrdinadorMort).
        QTest::addColumn<QString>("qui");
        QTest::addColumn<bool>("oberta");  // this window is open when the other pass fails
        QTest::newRow("this computer, started again") << "aquest" << false;
        QTest::newRow("another computer, this one open") << "altre" << true;
        QTest::newRow("another computer, this one taking over") << "altre" << false;
        QTest::newRow("killed after the failed reply, next start") << "mor" << false;
        QTest::newRow("killed after the failed reply, this one open") << "mor" << true;
        QTest::newRow("killed with the first mark's write open, next start") << "primera" << false;
        QTest::newRow("killed with the first mark's write open, this one open") << "primera" << true;
        QTest::newRow("killed once the answer came, next start") << "rebuda" << false;
        QTest::newRow("killed once the answer came, this one open") << "rebuda" << true;
        QTest::newRow("killed halfway through storing, next start") << "mig" << false;
        QTest::newRow("killed halfway through storing, this one open") << "mig" << true;
        QTest::newRow("another computer's marks broken off first, this one open") << "trencat0" << true;
        QTest::newRow("another computer's marks broken off in the middle, this one open") << "trencat1" << true;
        QTest::newRow("another computer's marks broken off last, this one open") << "trencat2" << true;
        QTest::newRow("another computer's marks broken off in the middle, this one taking over") << "trencat1" << false;
    }
    void notesPendentsAlFitxer()
    {
        QFETCH(QString, qui);
        QFETCH(bool, oberta);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 1, QStringLiteral("abcd"), QStringLiteral("1"));
        // The service: the judges mark as the failed or killed pass asks, which counted the marks as
        // sent, so they come only when every mark is asked for.
        QList<bool> totes;  // what each request for marks asked for
        bool falla = false, marcades = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            srv.respostes = {falla ? testnetwork::RespostaProva{500, faltaSoap()}
                                   : testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", totes.last() && marcades ? NotesDelServei : "")}};
        };
        const auto obrir = [&srv] {
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
            QPointer<Form2> f = openForm2(nullptr);
            return f && QTest::qWaitForWindowActive(f.data()) ? f : QPointer<Form2>();
        };
        QPointer<Form2> f;
        auto tancar = tancarAlFinal(f, false);
        if (qui == QLatin1String("aquest")) {
            f = obrir();
            QVERIFY(f);
            falla = marcades = true;
            hooks().TmMobil_Timer();
            falla = false;
            QCOMPARE(totes, QList<bool>{true});  // the window's first pass
            f->close();
            QTRY_VERIFY(f.isNull());
            totes.clear();
        } else {
            if (oberta) {
                f = obrir();
                QVERIFY(f);
                hooks().TmMobil_Timer();
                QCOMPARE(totes, QList<bool>{true});  // the window's first pass
                totes.clear();
            }
            const bool altre = qui == QLatin1String("altre"), acaba = altre || qui.startsWith(QLatin1String("trencat"));
            marcades = true;
            QCOMPARE(pasAltre(altre ? QStringLiteral("acaba") : qui, &srv), acaba ? 0 : -1);
        }
        if (!f)
            f = obrir();
        QVERIFY(f);
        store::Database db = store::Database::open(path);
        // Its marks broken off after the first, the other computer had stored the first mark only;
        // broken off last, both. Killed halfway, it had written the first in the write transaction
        // of the second, undone whole: none.
        const bool primera = qui == QLatin1String("trencat1") || qui == QLatin1String("trencat2");
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                 primera ? QStringLiteral("04.500") : QString());
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(),
                 qui == QLatin1String("trencat2") ? QStringLiteral("04.300") : QString());
        hooks().TmMobil_Timer();
        QCOMPARE(totes, QList<bool>{true});
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{true, false}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The service counts two marks as sent to a poll and holds its reply; the program is killed
    // meanwhile (a crash, a power cut), before the reply comes, and that poll is noted nowhere in the
    // file. A window opened again on the file with the same settings (this computer started again, or
    // another one taking over) asks for every mark at its first pass and stores them; the next pass
    // asks for the new ones only.
    void notesRetingudesAlReiniciar()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 1, QStringLiteral("abcd"), QStringLiteral("1"));
        // The service: a mark goes out once unless every one is asked for, and it counts as sent as
        // soon as it is asked for. The judges mark after the other window's first pass; the poll
        // that follows is held.
        QList<bool> totes;
        bool marcades = false, perEnviar = false, retinguda = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>")) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
                return;
            }
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            const bool envia = marcades && (totes.last() || perEnviar);
            perEnviar = false;
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", envia ? NotesDelServei : "")}};
            if (totes.size() == 1) {
                marcades = perEnviar = true;
            } else if (totes.size() == 2) {
                srv.conducta = testnetwork::Conducta::Rete;
                retinguda = true;
            }
        };
        QProcess altre;
        auto matar = qScopeGuard([&altre] {
            if (altre.state() != QProcess::NotRunning) {
                altre.kill();
                altre.waitForFinished(-1);
            }
        });
        iniciarAltre(altre, QStringLiteral("retinguda"), srv.url());
        QVERIFY(QTest::qWaitFor([&] { return retinguda || altre.state() == QProcess::NotRunning; }, 120000));
        QVERIFY2(retinguda, altre.readAllStandardError().constData());
        altre.kill();
        QVERIFY(altre.waitForFinished(-1));
        QCOMPARE(altre.exitStatus(), QProcess::CrashExit);
        QCOMPARE(totes.size(), 2);
        srv.conducta = testnetwork::Conducta::Respon;
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).isNull());
        QVERIFY(!deutesAra(db).pendents);

        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        auto tancar = tancarAlFinal(f, false);
        hooks().TmMobil_Timer();
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        hooks().TmMobil_Timer();
        // Each window's first pass asked for every mark, the other polls for the new ones only.
        QCOMPARE(totes, (QList<bool>{true, false, true, false}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Two control computers poll the service on one file; the other computer dies at any moment of
    // a poll, whatever its reply would take: before its request goes out, as the service takes it
    // (counting two marks as sent to it, its reply held: due within an interval of 600 s, as a reply
    // of 0.5-5 s is within one of 5 s), or once its request has waited an interval (1 s); or its
    // reply comes and it closes its window. The other window stands in the file with a note in
    // flight while it polls. This window, polling on, asks for the new marks only while the roster
    // of connected computers may still see the other as live (a request waits 30 s at the most, and
    // three of this computer's intervals, 600 s each, more), on its own clock; at the next poll
    // after that it asks for every mark and stores the two, and the poll after asks for the new
    // marks only. A window that closes takes its note back: this window never asks for every mark.
    // The other may be another process of this computer's very name and login (a second window, a
    // computer imaged alike), which keeps the roster's row of that name fresh: its note is its
    // process's, judged as another computer's is.
    void notesEnCursDUnOrdinadorMort_data()
    {
        QTest::addColumn<QString>("stop");  // the other computer's pass (pasEnUnAltre)
        QTest::addColumn<QString>("mort");  // how it ends: killed at "nota" (its own step), "servei", "espera"; "viu"
        QTest::addColumn<bool>("mateixLogin");
        for (const bool mateix : {false, true}) {
            const QByteArray qui = mateix ? "same name and login, " : "other login, ";
            QTest::newRow(qui + "killed before its request goes out") << "encursabans" << "nota" << mateix;
            QTest::newRow(qui + "killed as the service takes its request, reply due within an interval")
                << "encursrapid" << "servei" << mateix;
            QTest::newRow(qui + "killed once its request has waited an interval") << "encurs" << "espera" << mateix;
            QTest::newRow(qui + "its reply comes after an interval") << "encurs" << "viu" << mateix;
            QTest::newRow(qui + "its reply comes within an interval") << "encursrapid" << "viu" << mateix;
        }
    }
    void notesEnCursDUnOrdinadorMort()
    {
        QFETCH(QString, stop);
        QFETCH(QString, mort);
        QFETCH(bool, mateixLogin);
        const bool viu = mort == QLatin1String("viu");
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 1, QStringLiteral("abcd"), QStringLiteral("1"));
        qint64 ara = 0;  // this computer's clock, in ms
        network::ui::rellotgeMobilHook() = [&ara] { return ara; };
        QProcess altre;
        QPointer<Form2> f;
        auto tancar = qScopeGuard([&] {
            network::ui::rellotgeMobilHook() = nullptr;
            if (altre.state() != QProcess::NotRunning) {
                altre.kill();
                altre.waitForFinished(-1);
            }
            if (f)
                f->close();
        });
        // The service: a mark goes out once unless every one is asked for, and counts as sent as
        // soon as it is asked for. The judges mark after the other computer's first pass, and the
        // poll that follows it is held.
        QList<bool> totes;      // what each request for marks of this window asked for
        bool altreViu = false;  // the other computer's process runs (this window makes no request meanwhile)
        int delAltre = 0;       // its requests for marks
        bool marcades = false, comptades = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>")) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
                return;
            }
            const bool totesNotes = p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            bool envia = marcades && totesNotes;
            if (altreViu && ++delAltre == 2) {
                envia = comptades = true;
                srv.conducta = testnetwork::Conducta::Rete;
            }
            if (!altreViu)
                totes << totesNotes;
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", envia ? NotesDelServei : "")}};
            marcades = marcades || delAltre == 1;
        };
        f = openForm2(nullptr);
        QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, QList<bool>{true});  // the window's first pass

        altreViu = true;
        iniciarAltre(altre, stop, srv.url(), mateixLogin);
        QByteArray sortida;
        // Until the other computer dies at its own step, its request is taken, or it has waited.
        QVERIFY(QTest::qWaitFor([&] {
            sortida += altre.readAllStandardOutput();
            if (altre.state() == QProcess::NotRunning)
                return true;
            if (delAltre < 2)
                return false;
            if (mort == QLatin1String("espera"))
                return sortida.contains("encurs") && sortida.contains("esperat");
            return stop == QLatin1String("encursrapid") || sortida.contains("esperat");
        }, 120000));
        store::Database db = store::Database::open(path);
        if (viu) {
            srv.conducta = testnetwork::Conducta::Respon;
            srv.alliberar();
            QVERIFY(QTest::qWaitFor([&] { return altre.state() == QProcess::NotRunning; }, 120000));
            QCOMPARE(altre.exitStatus(), QProcess::NormalExit);
            QCOMPARE(altre.exitCode(), 0);
        } else {
            if (altre.state() != QProcess::NotRunning) {
                altre.kill();
                QVERIFY(altre.waitForFinished(-1));
            }
            QCOMPARE(altre.exitStatus(), QProcess::CrashExit);
        }
        QVERIFY2(!altre.readAllStandardError().contains("FAIL"), "the other computer's pass");
        altreViu = false;
        srv.conducta = testnetwork::Conducta::Respon;
        QCOMPARE(comptades, mort != QLatin1String("nota"));
        const QString d1 = viu ? QStringLiteral("04.500") : QString();
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), d1);

        // This window's polls while the other may still be live: the new marks only.
        const qint64 espera = (30 + 3 * 600) * 1000;
        for (const qint64 t : {qint64(0), qint64(600 * 1000), espera - 60 * 1000}) {
            ara = t;
            hooks().TmMobil_Timer();
            QCOMPARE(totes.last(), false);
        }
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), d1);
        // Then every mark, once, when the other was killed.
        ara = espera + 60 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(totes.last(), !viu);
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(!deutesAra(db).pendents);
        // Only this window's own note stands.
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesEnCurs")).toInt(), 1);
        ara += 600 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(totes.last(), false);
        QCOMPARE(totes.size(), 6);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        network::ui::rellotgeMobilHook() = nullptr;
        f->close();
        QTRY_VERIFY(f.isNull());
        // The window closed has taken its note back.
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesEnCurs")).toInt(), 0);
    }

    // A poll of another computer killed with its reply carrying marks out, whatever stands at the
    // roster's name: the roster deleted after the kill (made again by this window's next note), a
    // file the program did not make there before anyone starts or put there after the kill, or a
    // roster whose tables have another shape (Processos a view, a table without its columns, Usuaris
    // without its key). The marks arrive: without a roster this window can use, the dead poll's note
    // is judged on this window's own clock (never before a live poll could have ended), one more
    // fetch of every mark follows once a request's time limit has passed, and the window says once
    // why no roster is kept; the file at the roster's name is left as it was.
    void notesEnCursSenseRosterFiable_data()
    {
        QTest::addColumn<QString>("roster");
        QTest::newRow("roster deleted after the kill") << "esborrat";
        QTest::newRow("someone else's file before the start") << "alieAbans";
        QTest::newRow("someone else's file put there after the kill") << "alieDespres";
        QTest::newRow("Processos a view") << "vista";
        QTest::newRow("Processos without its columns") << "columnes";
        QTest::newRow("Usuaris without its key") << "clau";
        // Tables that refuse the rows the notes write: every note would fail.
        QTest::newRow("Processos with a column the notes leave out") << "senseValorProcessos";
        QTest::newRow("Usuaris with a column the notes leave out") << "senseValorUsuaris";
        QTest::newRow("Processos with a check its rows fail") << "condicio";
        QTest::newRow("Processos with another key") << "altraClau";
        QTest::newRow("a trigger on Usuaris") << "disparador";
        QTest::newRow("Processos without a rowid") << "senseRowid";
    }
    void notesEnCursSenseRosterFiable()
    {
        QFETCH(QString, roster);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 1, QStringLiteral("abcd"), QStringLiteral("1"));
        const QString fitxerRoster = network::fitxerUsuaris(path);
        const QByteArray alie = "Notes of the organiser, not a roster\n";
        const auto posarAlie = [&] {
            QFile::remove(fitxerRoster);
            QFile fitxer(fitxerRoster);
            return fitxer.open(QIODevice::WriteOnly) && fitxer.write(alie) == alie.size();
        };
        // The roster's tables in another shape, made before anyone starts.
        QByteArray forma;
        if (roster == QLatin1String("alieAbans")) {
            QVERIFY(posarAlie());
        } else if (roster != QLatin1String("esborrat") && roster != QLatin1String("alieDespres")) {
            store::Database r = store::Database::create(fitxerRoster);
            r.execute(roster == QLatin1String("clau")
                          ? QStringLiteral("Create table Usuaris (Ordinador TEXT, Login TEXT, Vist TEXT, Rellotge TEXT, Roster TEXT, "
                                           "Proces TEXT, Monotonic INTEGER)")
                          : QStringLiteral("Create table Usuaris (Ordinador TEXT, Login TEXT, Vist TEXT, Rellotge TEXT, Roster TEXT, "
                                           "Proces TEXT, Monotonic INTEGER, primary key (Ordinador, Login))"));
            const QString processos = QStringLiteral("Create table Processos (Proces TEXT NOT NULL PRIMARY KEY, Ordinador TEXT, "
                                                     "Login TEXT, Vist TEXT, Roster TEXT%1)%2");
            const QHash<QString, QStringList> forma{
                {QStringLiteral("vista"),
                 {QStringLiteral("Create view Processos as select Proces, Ordinador, Login, Vist, Roster from Usuaris")}},
                {QStringLiteral("columnes"), {QStringLiteral("Create table Processos (Proces TEXT NOT NULL PRIMARY KEY)")}},
                {QStringLiteral("senseValorProcessos"), {processos.arg(QStringLiteral(", Sala TEXT NOT NULL"), QString())}},
                {QStringLiteral("senseValorUsuaris"),
                 {QStringLiteral("Alter table Usuaris add column Sala TEXT NOT NULL DEFAULT NULL"), processos.arg(QString(), QString())}},
                {QStringLiteral("condicio"), {processos.arg(QStringLiteral(", check (length(Roster) < 5)"), QString())}},
                {QStringLiteral("altraClau"),
                 {processos.arg(QString(), QString()), QStringLiteral("Create unique index ProcessosOrdinador on Processos (Ordinador, Login)")}},
                {QStringLiteral("disparador"),
                 {processos.arg(QString(), QString()),
                  QStringLiteral("Create trigger UsuarisFixos before update on Usuaris begin select raise(ignore); end")}},
                {QStringLiteral("senseRowid"), {processos.arg(QString(), QStringLiteral(" without rowid"))}},
            };
            for (const QString &sql : forma.value(roster))
                r.execute(sql);
        }
        const auto bytesRoster = [&] {
            QFile fitxer(fitxerRoster);
            return fitxer.open(QIODevice::ReadOnly) ? fitxer.readAll() : QByteArray();
        };
        if (roster != QLatin1String("esborrat") && roster != QLatin1String("alieDespres"))
            forma = bytesRoster();
        qint64 ara = 0;  // this computer's monotonic clock, in ms
        network::ui::rellotgeMobilHook() = [&ara] { return ara; };
        QProcess altre;
        QPointer<Form2> f;
        auto tancar = qScopeGuard([&] {
            network::ui::rellotgeMobilHook() = nullptr;
            if (altre.state() != QProcess::NotRunning) {
                altre.kill();
                altre.waitForFinished(-1);
            }
            if (f)
                f->close();
        });
        // The service: a mark goes out once unless every one is asked for; the other computer's
        // second request counts both marks as sent to it and is held.
        QList<bool> totes;
        bool altreViu = false;
        int delAltre = 0;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>")) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
                return;
            }
            const bool totesNotes = p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            bool envia = delAltre >= 2 && totesNotes;
            if (altreViu && ++delAltre == 2) {
                envia = true;
                srv.conducta = testnetwork::Conducta::Rete;
            }
            if (!altreViu)
                totes << totesNotes;
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", envia ? NotesDelServei : "")}};
        };
        f = openForm2(nullptr);
        QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, QList<bool>{true});
        altreViu = true;
        iniciarAltre(altre, QStringLiteral("encursrapid"), srv.url());
        QVERIFY(QTest::qWaitFor([&] { return altre.state() == QProcess::NotRunning || delAltre >= 2; }, 120000));
        if (altre.state() != QProcess::NotRunning) {
            altre.kill();
            QVERIFY(altre.waitForFinished(-1));
        }
        QCOMPARE(altre.exitStatus(), QProcess::CrashExit);
        altreViu = false;
        srv.conducta = testnetwork::Conducta::Respon;
        store::Database db = store::Database::open(path);
        QVERIFY(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).isNull());
        if (roster == QLatin1String("esborrat"))
            QVERIFY(QFile::remove(fitxerRoster));
        if (roster == QLatin1String("alieDespres")) {
            QVERIFY(posarAlie());
            forma = alie;
        }
        const bool fiable = roster == QLatin1String("esborrat");
        // While the other may still be live, a window without a roster it can use asks for the new
        // marks only.
        const qint64 espera = (30 + 3 * 600) * 1000;
        for (const qint64 t : {qint64(0), qint64(600 * 1000), espera - 60 * 1000}) {
            ara = t;
            hooks().TmMobil_Timer();
            if (!fiable)
                QCOMPARE(totes.last(), false);
        }
        ara = espera + 60 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(!deutesAra(db).pendents);
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from NotesEnCurs")).toInt(), 1);
        // Once a request's time limit has passed, every mark once more (only without a roster);
        // then the new marks only.
        ara += 600 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(totes.last(), !fiable);
        ara += 600 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(totes.last(), false);
        if (!fiable) {
            QCOMPARE(bytesRoster(), forma);
            // Said once, on the network panel and in the connected computers' window.
            QCOMPARE(f->findChild<network::ui::PanelPas *>()->avis(), network::ui::textRosterInservible(path));
            network::ui::ConectBD w(QStringLiteral("Usuaris"), path, 15);
            QCOMPARE(w.LbAvis->text(), network::ui::textRosterInservible(path));
            QVERIFY(!w.LbAvis->isHidden());
        }
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        network::ui::rellotgeMobilHook() = nullptr;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Notes in flight left in the file by an earlier start: one of this computer's window (killed),
    // taken away by the first poll of the window opened again, which asks for every mark itself;
    // and one of a single poll an earlier program noted (its table without the computers' columns,
    // which the window's own note adds), a dead poll's once this computer has found it there for
    // longer than any live poll waits: then every mark is asked for once.
    void notesEnCursDUnaEngegadaAnterior()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 1, QStringLiteral("abcd"), QStringLiteral("1"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Create table NotesEnCurs (Nota TEXT NOT NULL PRIMARY KEY, Competicio TEXT NOT NULL)"));
            db.execute(QStringLiteral("Insert into NotesEnCurs (Nota, Competicio) values ('antiga', '4321')"));
        }
        QString login = qEnvironmentVariable("USER");
        if (login.isEmpty())
            login = qEnvironmentVariable("LOGNAME");
        if (login.isEmpty())
            login = QDir::home().dirName();
        {
            store::Database db = store::Database::open(path);
            network::anotarPasEnCurs(db, QStringLiteral("4321"), QSysInfo::machineHostName(), login);
            QCOMPARE(network::passosEnCurs(db, QStringLiteral("4321")).size(), 2);
        }
        qint64 ara = 0;
        network::ui::rellotgeMobilHook() = [&ara] { return ara; };
        QPointer<Form2> f;
        auto tancar = qScopeGuard([&f] {
            network::ui::rellotgeMobilHook() = nullptr;
            if (f)
                f->close();
        });
        QList<bool> totes;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>")) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
                return;
            }
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", totes.last() ? NotesDelServei : "")}};
        };
        f = openForm2(nullptr);
        QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        hooks().TmMobil_Timer();
        store::Database db = store::Database::open(path);
        QStringList notes;
        for (const network::PasEnCurs &p : network::passosEnCurs(db, QStringLiteral("4321")))
            notes << (p.ordinador.isEmpty() ? p.nota : QStringLiteral("window"));
        notes.sort();
        QCOMPARE(notes, (QStringList{"antiga", "window"}));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        const qint64 espera = (30 + 3 * 600) * 1000;
        ara = espera - 1;
        hooks().TmMobil_Timer();
        ara = espera;
        hooks().TmMobil_Timer();
        ara += 600 * 1000;
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{true, false, true, false}));
        QCOMPARE(network::passosEnCurs(db, QStringLiteral("4321")).size(), 1);
        QVERIFY(!deutesAra(db).pendents);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        network::ui::rellotgeMobilHook() = nullptr;
        f->close();
        QTRY_VERIFY(f.isNull());
        QCOMPARE(network::passosEnCurs(db, QStringLiteral("4321")).size(), 0);
    }

    // A control computer whose judge keys were left by an earlier competition without phones (the
    // whole jury; the first D judge validating; the boxes chosen one by one) or stored empty, as the
    // options dialog stores them for phones, opens a competition judged with phones: every mark the
    // phones sent stands in a box the strip shows, with its mark.
    void marquesMobilsEnCaixesVistes_data()
    {
        QTest::addColumn<QString>("totJurat");
        QTest::addColumn<QString>("d1v");
        QTest::addColumn<QString>("caixes");  // the keys D1 ... D4, E1 ... E6, one character each (blank: empty)
        QTest::newRow("keys stored empty") << "" << "" << "          ";
        QTest::newRow("whole jury") << "1" << "0" << "          ";
        QTest::newRow("the first D judge validates") << "0" << "1" << "          ";
        QTest::newRow("boxes one by one, D-1 and E-1") << "0" << "0" << "1000100000";
        QTest::newRow("boxes one by one, every box") << "0" << "0" << "1111111111";
        QTest::newRow("boxes one by one, D-2 and E-2 only") << "0" << "0" << "0100010000";
    }
    void marquesMobilsEnCaixesVistes()
    {
        QFETCH(QString, totJurat);
        QFETCH(QString, d1v);
        QFETCH(QString, caixes);
        const QString seccio = QStringLiteral("LlistatCompe");
        static const char *const claus[10] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6"};
        common::Settings::write(seccio, QStringLiteral("TotJurat"), totJurat);
        common::Settings::write(seccio, QStringLiteral("D1V"), d1v);
        for (int i = 0; i < 10; ++i)
            common::Settings::write(seccio, QString::fromLatin1(claus[i]), caixes.mid(i, 1).trimmed());
        auto netejar = qScopeGuard([&] {
            for (const char *k : {"TotJurat", "D1V", "D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "E5", "E6"})
                common::Settings::write(seccio, QString::fromLatin1(k), QString());
        });
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        auto tancar = tancarAlFinal(f, false);
        // The competition's two D and four E judges mark bib 10's rope.
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|3\t10\t1\tE1\t1.0\t0|"
                                                        "4\t10\t1\tE2\t1.2\t0|5\t10\t1\tE3\t0.8\t0|6\t10\t1\tE4\t1.1\t0|")}};
        hooks().TmMobil_Timer();
        store::Database db = store::Database::open(path);
        const QVariantList fila = db.rows(QStringLiteral("Select D1, D2, D3, D4, E1, E2, E3, E4, E5, E6 from Rot where Num = 10 and Aparell = 1")).value(0);
        QCOMPARE(fila.size(), 10);
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        scoring::DeskWidget *w = adapter ? adapter->widget() : nullptr;
        QVERIFY(w);
        f->Variables.ColumnaAparellDemanada = 6;
        f->desk().setNumberText(QStringLiteral("10"));
        f->desk().BtNum_Click();
        QCOMPARE(w->desk().exercici().num, 10);
        int marques = 0;
        for (int i = 0; i < 10; ++i) {
            const QString valor = fila.at(i).toString();
            if (valor.isEmpty())
                continue;
            ++marques;
            const scoring::Caixa caixa{i < 4 ? scoring::Caixa::D : scoring::Caixa::E, i < 4 ? i : i - 4};
            QVERIFY2(w->caixa(caixa)->isVisible(), claus[i]);
            QVERIFY2(!w->caixa(caixa)->text().isEmpty(), claus[i]);
        }
        QCOMPARE(marques, 6);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A pass that fetched every mark owed has stored them all when another computer's pass fails
    // (before this one settles what it read, or as it asked): the failure stays owed, and this
    // window's next pass asks for every mark again, with the marks the other pass lost.
    void notesPendentsNoEsPerden_data()
    {
        QTest::addColumn<bool>("ambNotes");  // the pass that fetched every mark had some to store
        QTest::newRow("marks stored") << true;
        QTest::newRow("no mark left") << false;
    }
    void notesPendentsNoEsPerden()
    {
        QFETCH(bool, ambNotes);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = qScopeGuard([&f] {
            network::ui::pasNotesHook() = nullptr;
            if (f)
                f->close();
        });
        const QByteArray primeres = "1\t10\t1\tD1\t4.5\t0|", altres = "2\t10\t1\tD2\t4.3\t0|";
        QList<bool> totes;
        bool falla = true, perdudes = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            const QByteArray valor = !totes.last() ? QByteArray() : (ambNotes ? primeres : QByteArray()) + (perdudes ? altres : QByteArray());
            srv.respostes = {falla ? testnetwork::RespostaProva{500, faltaSoap()}
                                   : testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", valor)}};
        };
        hooks().TmMobil_Timer();
        falla = false;
        // The fetch of every mark has stored them: another computer's pass fails now, and the
        // marks it was sent count as sent.
        int altre = -3;
        network::ui::pasNotesHook() = [&](network::ui::PasNotes pas) {
            if (pas != network::ui::PasNotes::NotesDesades || altre != -3)
                return;
            altre = pasAltre(QStringLiteral("acaba"), &srv);
            perdudes = true;
        };
        hooks().TmMobil_Timer();
        QCOMPARE(altre, 1);  // it asked for every mark too: the debt was not settled yet
        QCOMPARE(totes, (QList<bool>{false, true}));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                 ambNotes ? QStringLiteral("04.500") : QString());
        QVERIFY(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).isNull());
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, true, true}));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, true, true, false}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        network::ui::pasNotesHook() = nullptr;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A fetch of every mark owed is owed of the service whose pass failed. A pass of service A fails
    // with a mark the service now counts as sent (or an earlier version left a debt naming no
    // service); then the window polls A again, another service B, A's address written otherwise (one
    // service), or A by its host name (another address). Only a whole pass of the service the debt
    // was noted for asks for every mark and ends it: no pass of another asks for every mark because
    // of it, and A polled again is asked for every mark and the mark lands on its gymnast, by
    // licence. A debt naming no service is ended by the first whole pass of any, as before. The
    // window's note in flight names the service it polls.
    void deutePerServei_data()
    {
        QTest::addColumn<bool>("anterior");  // the debt as an earlier version noted it
        QTest::addColumn<QString>("ara");    // polled next: "A", "B", or an address of A's server (%1: its port)
        QTest::addColumn<bool>("totes");     // that pass asks for every mark
        QTest::addColumn<bool>("queda");     // A's debt stands after it
        for (const bool anterior : {false, true}) {
            const char *deute = anterior ? "an earlier version's debt" : "a debt of A";
            QTest::addRow("%s, pass of A", deute) << anterior << "A" << true << false;
            QTest::addRow("%s, pass of B", deute) << anterior << "B" << anterior << !anterior;
            QTest::addRow("%s, A written otherwise", deute) << anterior << "HTTP://127.0.0.1:%1/" << true << false;
            QTest::addRow("%s, A by its host name", deute) << anterior << "http://localhost:%1" << anterior << !anterior;
        }
    }
    void deutePerServei()
    {
        QFETCH(bool, anterior);
        QFETCH(QString, ara);
        QFETCH(bool, totes);
        QFETCH(bool, queda);
        ServidorProva srv, b;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update gim set Licencia = 770010 where Dorsal = 10"));
        // Each service sends a mark once unless asked for every mark; a failed answer's marks count
        // as sent all the same.
        struct Servei {
            QByteArray noves, enviades;
            bool falla = false;
            QList<bool> totes;
        };
        Servei a, altre;
        const auto servir = [](ServidorProva &s, Servei &m) {
            s.enRebre = [&s, &m](const testnetwork::PeticioRebuda &p) {
                if (!p.cos.contains("<IncluirEnviadas>"))
                    return;
                m.totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
                const QByteArray valor = (m.totes.last() ? m.enviades : QByteArray()) + m.noves;
                m.enviades += std::exchange(m.noves, QByteArray());
                s.respostes = {m.falla ? testnetwork::RespostaProva{500, faltaSoap()}
                                       : testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", valor)}};
            };
        };
        servir(srv, a);
        servir(b, altre);
        const QByteArray nota = "1\t10\t1\tD1\t1.1\t0|";
        if (anterior) {
            // Sent to an earlier version's pass, which failed.
            a.enviades = nota;
            db.execute(store::creacioTaulaPrograma(QStringLiteral("NotesPendents")));
            db.execute(QStringLiteral("insert into NotesPendents (Competicio, Fallits, Saldats) values ('4321', 1, 0)"));
        } else {
            a.noves = nota;
            a.falla = true;
            hooks().TmMobil_Timer();
            a.falla = false;
        }
        const QString sense = QStringLiteral("770010 - - -"), amb = QStringLiteral("770010 01.100 - -");
        QCOMPARE(caixesPerLlicencia(db, {770010}), QStringList{sense});
        // The debts owed, by the service each names ("" for none).
        const auto deutes = [&db] {
            QStringList out;
            for (const QString &t : {QStringLiteral("NotesPendents"), QStringLiteral("NotesPendentsServei")})
                if (db.hasTable(t))
                    for (const QVariantList &r : db.rows(QStringLiteral("select %1 from %2 where Competicio = '4321' and Fallits > Saldats")
                                                             .arg(t == QLatin1String("NotesPendents") ? QStringLiteral("''") : QStringLiteral("Servei"), t)))
                        out << r.value(0).toString();
            return out;
        };
        const QString serveiA = scoring::serveiCanonic(network::urlServeiWeb(srv.url()));
        QCOMPARE(deutes(), QStringList{anterior ? QString() : serveiA});

        const QString adreca = ara == QLatin1String("A") ? srv.url() : ara == QLatin1String("B") ? b.url() : ara.arg(srv.port());
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), adreca);
        Servei &polled = ara == QLatin1String("B") ? altre : a;
        const qsizetype abans = polled.totes.size();
        hooks().TmMobil_Timer();
        hooks().TmMobil_Timer();
        QCOMPARE(polled.totes.mid(abans), (QList<bool>{totes, false}));
        QCOMPARE(deutes(), queda ? QStringList{serveiA} : QStringList{});
        QCOMPARE(db.scalar(QStringLiteral("select Servei from NotesEnCurs")).toString(),
                 scoring::serveiCanonic(network::urlServeiWeb(adreca)));
        QCOMPARE(caixesPerLlicencia(db, {770010}), QStringList{totes && ara != QLatin1String("B") ? amb : sense});

        // A polled again: asked for every mark while it owes them. An earlier version's debt, ended
        // by another service's pass, cannot be told A's: the mark waits for the window's next start.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), srv.url());
        const qsizetype despres = a.totes.size();
        hooks().TmMobil_Timer();
        QCOMPARE(a.totes.mid(despres), QList<bool>{queda});
        QCOMPARE(deutes(), QStringList{});
        QCOMPARE(caixesPerLlicencia(db, {770010}), QStringList{anterior && ara == QLatin1String("B") ? sense : amb});
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Two computers polling one file: another computer's pass, noted while this window's request is
    // out, ends (it settles its own note) or is killed halfway through storing. This window's pass,
    // whose answer with marks of its own comes after that note, notes itself and leaves both owed
    // (settling its count would settle the other's too, whose marks it never asked for): the next
    // pass fetches every mark, with the other's; once the passes no longer overlap, each asks for the
    // new ones only.
    void notesEnCursDosOrdinadors_data()
    {
        QTest::addColumn<QString>("stop");  // the other computer's pass (pasEnUnAltre)
        QTest::addColumn<int>("sortida");
        QTest::newRow("the other ends") << "sencer" << 0;
        QTest::newRow("the other is killed halfway") << "mig" << -1;
    }
    void notesEnCursDosOrdinadors()
    {
        QFETCH(QString, stop);
        QFETCH(int, sortida);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f, false);
        QList<bool> totes;
        int altre = -3;
        // This window's own new marks are NotesTardanes; every mark is the other's and these.
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            if (altre == -3)
                altre = pasAltre(stop, &srv);
            srv.respostes = {testnetwork::RespostaProva{
                200, ServidorProva::respostaSoap("GetNotas", totes.last() ? NotesDelServei + NotesTardanes : NotesTardanes)}};
        };
        hooks().TmMobil_Timer();
        QCOMPARE(altre, sortida);
        QCOMPARE(totes, QList<bool>{false});
        store::Database db = store::Database::open(path);
        // Killed halfway, the other had its two marks in one write transaction, undone whole.
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(),
                 stop == QLatin1String("mig") ? QString() : QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(),
                 stop == QLatin1String("mig") ? QString() : QStringLiteral("04.300"));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("04.100"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("04.200"));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, true}));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.500"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, true, false}));
        QCOMPARE(pasAltre(QStringLiteral("sencer"), &srv), 0);
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{false, true, false, false}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A fetch of every mark is owed (a pass failed on another computer). Another computer's pass,
    // which read that debt, has its request out when this window's pass fetches every mark and
    // settles; the service counts the marks of the other's answer as sent after that fetch, and the
    // other computer is killed halfway through storing them. They stay owed: this window's next pass
    // asks for every mark and stores them.
    void notesEnCursSaldatsPerUnAltre()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f, false);
        QList<bool> totes;
        bool tardanes = false;  // the service has answered the other computer
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            const QByteArray valor = !totes.last() ? QByteArray() : NotesDelServei + (tardanes ? NotesTardanes : QByteArray());
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", valor)}};
        };
        QCOMPARE(pasAltre(QStringLiteral("acaba"), &srv), 0);
        QProcess altre;
        srv.aturar();
        iniciarAltre(altre, QStringLiteral("tard"), QString(), false, &srv);
        QVERIFY2(esperarLinia(altre, "enviada"), altre.readAllStandardError().constData());
        QVERIFY(srv.reprendre());
        hooks().TmMobil_Timer();
        QCOMPARE(totes, QList<bool>{true});
        tardanes = true;
        altre.write("\n");
        QVERIFY(altre.waitForFinished(-1));
        QCOMPARE(altre.exitStatus(), QProcess::CrashExit);
        store::Database db = store::Database::open(path);
        // Killed halfway, the other had its two marks in one write transaction, undone whole.
        QVERIFY(db.scalar(QStringLiteral("Select D1 from Rot where Num = 11 and Aparell = 1")).isNull());
        QVERIFY(db.scalar(QStringLiteral("Select D3 from Rot where Num = 11 and Aparell = 1")).isNull());
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{true, true}));
        QCOMPARE(db.scalar(QStringLiteral("Select D1 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("04.100"));
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("04.200"));
        hooks().TmMobil_Timer();
        QCOMPARE(totes, (QList<bool>{true, true, false}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Polls that bring no mark leave the competition file as it was, its bytes and its time (what is
    // owed is only read, and a settled pass owes nothing): the computers following the file, another
    // one and this one, each with a row of its list selected, ask no "Control" question at their
    // refresh passes. A poll with marks stores them and settles its note, so the next poll asks for
    // the new marks only, and the computers following the file see that change.
    void passadesSenseNotesNoEscriuen()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        QProcess altre;
        auto tancar = qScopeGuard([&] {
            if (f)
                f->close();
            if (altre.state() != QProcess::NotRunning) {
                altre.kill();
                altre.waitForFinished(-1);
            }
        });
        QList<bool> totes;
        QByteArray notes;  // the new marks of the next poll, sent once
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            totes << p.cos.contains("<IncluirEnviadas>true</IncluirEnviadas>");
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", notes)}};
            notes.clear();
        };
        const auto saldat = [this] {
            store::Database db = store::Database::open(path);
            return db.scalar(QStringLiteral("Select Fallits - Saldats from NotesPendentsServei where Competicio = '4321'")).toInt() == 0;
        };
        notes = NotesDelServei;
        hooks().TmMobil_Timer();
        QVERIFY(saldat());

        // This window follows the file too ("PC" on): its passes rest on the file's time, then a row
        // of its list is selected; so does another computer's window.
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->isChecked());
        for (int pas = 0; pas < 13; ++pas)
            hooks().Timer3_Timer();
        auto *sg = f->findChild<QTableView *>(QStringLiteral("SgGim"));
        QVERIFY(sg);
        sg->selectionModel()->select(sg->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(f->llistaAmbSeleccio());
        iniciarAltre(altre, QStringLiteral("segueix"));
        const auto esperar = [&altre](const QByteArray &linia) { return esperarLinia(altre, linia); };
        QVERIFY2(esperar("llest"), altre.readAllStandardError().constData());
        const auto llegir = [this] {
            QFile fitxer(path);
            return fitxer.open(QIODevice::ReadOnly) ? fitxer.readAll() : QByteArray();
        };
        const QByteArray abans = llegir();
        const QDateTime temps = QFileInfo(path).lastModified();
        QVERIFY(!abans.isEmpty());
        for (int poll = 0; poll < 4; ++poll) {
            hooks().TmMobil_Timer();
            hooks().Timer3_Timer();
            altre.write("tick\n");
            QVERIFY(esperar("ok"));
        }
        QCOMPARE(totes, (QList<bool>{false, false, false, false, false}));
        QVERIFY(llegir() == abans);
        QCOMPARE(QFileInfo(path).lastModified(), temps);
        QCOMPARE(preguntesControl(dialogs), 0);

        // A poll with marks changes the file: stored and settled, and both windows see the change.
        QTest::qWait(30);  // the file's time moves on
        notes = NotesTardanes;
        hooks().TmMobil_Timer();
        QVERIFY(saldat());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 11 and Aparell = 1")).toString(), QStringLiteral("04.200"));
        hooks().Timer3_Timer();
        QCOMPARE(preguntesControl(dialogs), 1);
        altre.write("tick\n");
        QVERIFY(esperar("ok"));
        altre.write("fi\n");
        QVERIFY(altre.waitForFinished(-1));
        QCOMPARE(altre.exitStatus(), QProcess::NormalExit);
        QCOMPARE(altre.exitCode(), 1);
        hooks().TmMobil_Timer();
        QCOMPARE(totes.last(), false);
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The participants export against a service that holds its answer: meanwhile a tick of the
    // phones' polling does nothing (it would raise a box under the wait), a box shown anyway takes a
    // click, and the Cancel beside the wait notice takes a click through the window and ends the
    // wait; the export is reported as failed and its page stays open with the choice made, although
    // the message boxes take the window from the front. The panel says the connection is not
    // encrypted.
    void exportacioCancellada()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        // The message boxes take the window from the front, as they do on screen.
        struct TreuenLaFinestra : common::ScriptedDialogBackend {
            QPointer<QWidget> finestra;
            QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) override
            {
                if (finestra) {
                    QEvent e(QEvent::WindowDeactivate);
                    QApplication::sendEvent(finestra, &e);
                }
                return ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
            }
        } missatges;
        missatges.finestra = f.data();
        common::Dialogs::setBackend(&missatges);
        auto tornar = qScopeGuard([&dialogs] { common::Dialogs::setBackend(&dialogs.backend); });
        QVERIFY(f->botoXarxa(QStringLiteral("Exp"))->isEnabled());
        boto(f, QStringLiteral("Exp"))->click();
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && p->CbSub->isVisible());
        QVERIFY(p->LbXifrat->isVisible());
        QCOMPARE(p->LbXifrat->text(), common::Missatge(1108, 1));
        QVERIFY(p->CbSub->count() > 1);
        p->CbSub->setCurrentIndex(1);
        const QString escollit = p->CbSub->currentText();
        srv.conducta = testnetwork::Conducta::Rete;
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t140\t0|")}};
        bool esperaVista = false, ticSenseEfecte = false, capsaContestada = false, cancelClicat = false;
        connect(p->BtCancel, &QToolButton::clicked, this, [&] { cancelClicat = true; });
        srv.enRebre = [&](const testnetwork::PeticioRebuda &rebuda) {
            if (!rebuda.cos.contains("<SetParticipantes "))
                return;
            QTimer::singleShot(0, this, [&] {
                esperaVista = p->BtCancel->isVisible() && p->LbExport->isVisible();
                const qsizetype abans = srv.rebudes.size();
                hooks().TmMobil_Timer();
                ticSenseEfecte = srv.rebudes.size() == abans && missatges.messages().isEmpty();
                QMessageBox capsa(QMessageBox::Warning, QStringLiteral("Torvel RG"), QStringLiteral("?"), QMessageBox::Ok, f);
                QTimer::singleShot(0, &capsa, [&capsa, &capsaContestada] {
                    clicReal(capsa.button(QMessageBox::Ok));
                    capsaContestada = !capsa.isVisible();
                    if (!capsaContestada)
                        capsa.done(0);
                });
                capsa.exec();
                // The window system gives the window back once the box has gone.
                f->activateWindow();
                QTest::qWaitFor([&] { return f->isActiveWindow(); });
                clicReal(p->BtCancel);
                if (!cancelClicat)
                    srv.alliberar();
            });
        };
        p->OK->click();
        srv.enRebre = nullptr;
        QVERIFY(esperaVista);
        QVERIFY(ticSenseEfecte);
        QVERIFY(capsaContestada);
        QVERIFY(cancelClicat);
        QVERIFY(!p->BtCancel->isVisible());
        QCOMPARE(missatges.messages().size(), 2);
        QVERIFY(missatges.messages().first().text.startsWith(common::Missatge(1062, 1) + QStringLiteral(" :Error: ")));
        QCOMPARE(missatges.lastMessage().text, common::Missatge(1058, 1));
        QVERIFY(f->panelPas()->isVisible() && p->CbSub->isVisible());
        QVERIFY(f->botoXarxa(QStringLiteral("Exp"))->isChecked());
        QCOMPARE(p->CbSub->currentText(), escollit);

        // A competition file that cannot be read sends nothing and says so.
        missatges.clear();
        const qsizetype peticions = srv.rebudes.size();
        const QString fitxer = st::NomBaseDades;
        st::NomBaseDades = env->path(QStringLiteral("noes.mdb"));
        QFile brossa(st::NomBaseDades);
        QVERIFY(brossa.open(QIODevice::WriteOnly));
        brossa.write(QByteArray(4096, 'z'));
        brossa.close();
        p->OK->click();
        st::NomBaseDades = fitxer;
        QCOMPARE(srv.rebudes.size(), peticions);
        QCOMPARE(missatges.messages().size(), 2);
        QVERIFY2(missatges.messages().first().text.startsWith(common::Missatge(1126, 1)), qPrintable(missatges.messages().first().text));
        QCOMPARE(missatges.lastMessage().text, common::Missatge(1058, 1));
        QVERIFY(f->panelPas()->isVisible());

        // Over HTTPS (a host without a scheme) the panel has nothing to warn about.
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("Servidor"), srv.servidor());
        p->KO->click();
        boto(f, QStringLiteral("Exp"))->click();
        QVERIFY(!p->LbXifrat->isVisible());
        p->KO->click();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Disconnecting phones runs under one wait with a Cancel; the first request without an answer
    // ends it: the message names that phone and those not sent, and the page stays open.
    void desconnexioSenseResposta()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        boto(f, QStringLiteral("Des"))->click();
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && p->LsDesc->isVisible());
        const QString cercol = QLatin1Char('\t') + common::apparatusName(2, 1).toUpper();
        int capcalera = -1;
        for (int i = 0; i < p->LsDesc->count() && capcalera < 0; ++i)
            if (p->LsDesc->item(i)->data(Qt::UserRole).toString() == cercol)
                capcalera = i;
        QVERIFY(capcalera > 0);
        for (int i = 1; i <= 3; ++i)
            p->LsDesc->item(capcalera + i)->setCheckState(Qt::Checked);
        QCOMPARE(p->entradesMarcades(), QStringList({"2D1", "2D2", "2E1"}));
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("KillSession", "0")}};
        QSet<QString> esperes;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &rebuda) {
            esperes << (p->BtCancel->isVisible() ? p->LbExport->text() : QString());
            if (rebuda.cos.contains("<compFuncions>D2</compFuncions>"))
                srv.conducta = testnetwork::Conducta::Reinicia;
        };
        dialogs->answerButton(QMessageBox::Yes);
        p->OK->click();
        srv.enRebre = nullptr;
        QCOMPARE(esperes, QSet<QString>({common::Missatge(1122, 1)}));
        QVERIFY(std::none_of(srv.rebudes.cbegin(), srv.rebudes.cend(), [](const testnetwork::PeticioRebuda &r) {
            return r.cos.contains("<compFuncions>E1</compFuncions>");
        }));
        const QString text = dialogs->lastMessage().text;
        QVERIFY2(text.startsWith(common::Missatge(1123, 1) + QStringLiteral("\n") + cercol.mid(1) + QStringLiteral(" D2 : Error: ")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(common::Missatge(1124, 1) + QLatin1Char(' ') + cercol.mid(1) + QStringLiteral(" E1")), qPrintable(text));
        QVERIFY(f->panelPas()->isVisible() && p->LsDesc->isVisible());
        QVERIFY(!p->BtCancel->isVisible());
        QCOMPARE(p->entradesMarcades().size(), 3);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Opening the window of a control computer registers the competition under the wait notice in
    // the window: its Cancel ends a registration the service holds, as a failed one.
    void registreAmbEspera()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        competicioAmbServei(srv, 2, QStringLiteral("abcd"), QStringLiteral("1"));
        srv.conducta = testnetwork::Conducta::Rete;
        bool vista = false, clicat = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &) {
            QTimer::singleShot(0, this, [&] {
                Form2 *f = dynamic_cast<Form2 *>(competition_window::finestraXarxa());
                auto *p = f ? f->findChild<network::ui::PanelPas *>() : nullptr;
                vista = p && f->isVisible() && p->BtCancel->isVisible() && p->LbExport->text() == common::Missatge(1121, 1);
                if (vista) {
                    connect(p->BtCancel, &QToolButton::clicked, this, [&clicat] { clicat = true; });
                    clicReal(p->BtCancel);
                }
                if (!clicat)
                    srv.alliberar();
            });
        };
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f);
        const auto acabat = [&] {
            auto *p = f->findChild<network::ui::PanelPas *>();
            return srv.rebudes.size() == 1 && (!p || !p->BtCancel->isVisible());
        };
        QTRY_VERIFY(acabat());
        srv.enRebre = nullptr;
        QVERIFY(vista);
        QVERIFY(clicat);
        QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(1060, 1)));
        QVERIFY(!f->botoXarxa(QStringLiteral("SW"))->isChecked());
        f->close();
        QTRY_VERIFY(f.isNull());
    }

private:
    // The three waits on the network panel: the participants export, the registration when the
    // window opens, the phones' disconnection.
    enum class Espera { Exportacio, Registre, Desconnexio };

    struct EsperaFeta {
        QPointer<Form2> f;
        bool durantFet = false;    // the request was held and durant ran inside the wait
        bool cancelClicat = false;  // the wait's Cancel took a real click afterwards
    };

    // Runs a wait against a service that holds its answer (or behaves as told); while the request
    // waits, durant acts on the program; then a real click on the Cancel ends the wait, if it still
    // runs, or (ambCancel false) the service answers with the reply queued then. Returns once the
    // wait is over.
    EsperaFeta ferEspera(ServidorProva &srv, common::ScopedScriptedDialogs &dialogs, Espera espera,
                         const std::function<void(Form2 *, network::ui::PanelPas *)> &durant,
                         testnetwork::Conducta conducta = testnetwork::Conducta::Rete, bool ambCancel = true)
    {
        EsperaFeta out;
        const bool retinguda = conducta == testnetwork::Conducta::Rete;
        const QByteArray operacio = espera == Espera::Exportacio ? "<SetParticipantes " : espera == Espera::Registre ? "<SetCompeticion " : "<KillSession ";
        srv.enRebre = [&, operacio, retinguda, ambCancel](const testnetwork::PeticioRebuda &rebuda) {
            if (!retinguda)
                return;
            if (!rebuda.cos.contains(operacio) || out.durantFet) {
                QTimer::singleShot(0, this, [&srv] { srv.alliberar(); });
                return;
            }
            out.durantFet = true;
            QTimer::singleShot(0, this, [&] {
                Form2 *f = dynamic_cast<Form2 *>(competition_window::finestraXarxa());
                auto *p = f ? f->findChild<network::ui::PanelPas *>() : nullptr;
                if (!f || !p) {
                    srv.alliberar();
                    return;
                }
                QPointer<QToolButton> cancel = p->BtCancel;
                const QMetaObject::Connection c = connect(cancel, &QToolButton::clicked, this, [&out] { out.cancelClicat = true; });
                if (durant)
                    durant(f, p);
                if (ambCancel && cancel && cancel->isVisible() && !out.cancelClicat)
                    clicReal(cancel);
                disconnect(c);
                if (!out.cancelClicat)
                    srv.alliberar();
            });
        };
        srv.conducta = conducta;
        if (espera == Espera::Registre) {
            competicioAmbServei(srv, 2, QStringLiteral("abcd"), QStringLiteral("1"));
            srv.respondreSoap("SetCompeticion", "0");
            out.f = openForm2(nullptr);
            QTest::qWaitFor([&] {
                auto *p = out.f ? out.f->findChild<network::ui::PanelPas *>() : nullptr;
                return !out.f || (!srv.rebudes.isEmpty() && (!p || !p->BtCancel->isVisible()));
            });
        } else {
            srv.conducta = testnetwork::Conducta::Respon;
            out.f = obrirControlAmbServei(srv, 1);
            if (!out.f)
                return out;
            srv.conducta = conducta;
            const bool exportacio = espera == Espera::Exportacio;
            boto(out.f, exportacio ? QStringLiteral("Exp") : QStringLiteral("Des"))->click();
            auto *p = out.f->findChild<network::ui::PanelPas *>();
            if (!p)
                return out;
            if (exportacio) {
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
            } else {
                for (int i = 1; i <= 2; ++i)
                    p->LsDesc->item(i + 1)->setCheckState(Qt::Checked);
                srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("KillSession", "0")}};
                dialogs->answerButton(QMessageBox::Yes);
            }
            p->OK->click();
        }
        srv.enRebre = nullptr;
        return out;
    }

    // The window as it stands after a wait: alive, the wait gone, the timers that were running
    // before it running again; a failed registration leaves the web service off.
    static void comprovarDespres(Form2 *f, Espera espera, bool registreFallit)
    {
        QVERIFY(f);
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && !p->BtCancel->isVisible() && !p->LbExport->isVisible());
        QVERIFY(!network::ui::PeticioEnCurs::activa());
        QVERIFY(f->timer3().actiu());
        if (espera == Espera::Registre && registreFallit) {
            QVERIFY(!f->botoXarxa(QStringLiteral("SW"))->isChecked());
            for (const char *k : {"Exp", "Imp", "Kil", "Des"})
                QVERIFY2(!f->botoXarxa(QString::fromLatin1(k))->isEnabled(), k);
            QCOMPARE(f->tmMobil().Interval(), 0);
        } else {
            QVERIFY(f->tmMobil().actiu());
        }
    }

    static void filesEsperes()
    {
        QTest::addColumn<int>("espera");
        QTest::addColumn<QString>("accio");
    }

private slots:
    // While a request waits, the user can act on the program only through the wait: closing the
    // window (its title bar, or close()), every menu shortcut, a click or a key on another window
    // of the program neither closes anything nor runs a command; the wait goes on and its Cancel
    // then ends it, and the window is as it was.
    void esperaNomesCancel_data()
    {
        filesEsperes();
        const std::pair<const char *, Espera> esperes[] = {
            {"export", Espera::Exportacio}, {"registration", Espera::Registre}, {"disconnection", Espera::Desconnexio}};
        for (const auto &[nom, e] : esperes)
            for (const char *accio : {"title-bar close", "close()", "shortcuts", "click other window", "key other window"})
                QTest::addRow("%s, %s", nom, accio) << int(e) << QString::fromLatin1(accio);
    }
    void esperaNomesCancel()
    {
        QFETCH(int, espera);
        QFETCH(QString, accio);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        // Another window of the program (a display, a ranking window).
        QWidget altra;
        altra.setWindowTitle(QStringLiteral("altra"));
        auto *boto = new QPushButton(QStringLiteral("Go"), &altra);
        auto *text = new QLineEdit(&altra);
        text->move(0, 40);
        altra.resize(200, 100);
        altra.show();
        int clicsAltra = 0;
        connect(boto, &QPushButton::clicked, this, [&clicsAltra] { ++clicsAltra; });
        bool activa = false, viva = false, esperant = false, tancadaRefusada = true;
        int ordres = -1, dreceres = 0;
        qsizetype missatges = -1, missatgesDespres = -2;
        QList<QWidget *> finestresAbans, finestresDespres;
        const auto visibles = [] {
            QList<QWidget *> out;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    out << w;
            return out;
        };
        const EsperaFeta feta = ferEspera(srv, dialogs, Espera(espera), [&](Form2 *f, network::ui::PanelPas *p) {
            if (accio.contains(QLatin1String("other window"))) {
                altra.activateWindow();
                QTest::qWaitFor([&] { return altra.isActiveWindow(); });
            } else {
                f->activateWindow();
                QTest::qWaitFor([&] { return f->isActiveWindow(); });
                activa = f->isActiveWindow();
            }
            QPointer<Form2> guard(f);
            ordres = 0;
            for (QAction *a : f->findChildren<QAction *>())
                connect(a, &QAction::triggered, this, [&ordres] { ++ordres; });
            missatges = dialogs->messages().size();
            finestresAbans = visibles();
            if (accio == QLatin1String("title-bar close")) {
                // As the window system delivers it: to the window, which hands it to the widget.
                QCloseEvent tancar;
                QApplication::sendEvent(f->windowHandle(), &tancar);
                tancadaRefusada = !tancar.isAccepted();
            } else if (accio == QLatin1String("close()")) {
                tancadaRefusada = !f->close();
            } else if (accio == QLatin1String("shortcuts")) {
                for (QAction *a : f->findChildren<QAction *>())
                    for (const QKeySequence &k : a->shortcuts()) {
                        if (!guard)
                            return;
                        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : f;
                        QTest::keyClick(focus, Qt::Key(k[0].key()), k[0].keyboardModifiers());
                        ++dreceres;
                    }
            } else if (accio == QLatin1String("click other window")) {
                clicReal(boto);
            } else {
                text->setFocus();
                QTest::keyClicks(text, QStringLiteral("ab"));
                QTest::keyClick(text, Qt::Key_Return);
            }
            QCoreApplication::processEvents();
            viva = !guard.isNull();
            if (!viva)
                return;
            finestresDespres = visibles();
            missatgesDespres = dialogs->messages().size();
            esperant = p->BtCancel->isVisible();
            f->activateWindow();
            QTest::qWaitFor([&] { return f->isActiveWindow(); });
        });
        QVERIFY(feta.durantFet);
        QVERIFY(viva);
        if (!accio.contains(QLatin1String("other window")))
            QVERIFY(activa);
        QVERIFY(tancadaRefusada);
        QCOMPARE(ordres, 0);
        QCOMPARE(clicsAltra, 0);
        QVERIFY(text->text().isEmpty());
        QCOMPARE(finestresDespres, finestresAbans);
        QCOMPARE(missatgesDespres, missatges);
        if (accio == QLatin1String("shortcuts"))
            QVERIFY(dreceres >= 10);
        QVERIFY(esperant);
        QVERIFY(feta.cancelClicat);
        comprovarDespres(feta.f, Espera(espera), true);
        QVERIFY(feta.f);
        feta.f->close();
        QTRY_VERIFY(feta.f.isNull());
    }

    // However a wait ends (its Cancel clicked, Escape, the request failed or refused, or answered),
    // and whatever was shown meanwhile (a box, which takes the window from the front and its own
    // click or key), the Cancel is on view and takes a real click while the wait runs. The network
    // timers go on afterwards when the window is the active one; when another window of the program
    // was activated meanwhile and is still the active one, they stay stopped, as that window's
    // activation left them, and go on when the window is active again.
    void esperaAcaba_data()
    {
        filesEsperes();
        QTest::addColumn<bool>("altra");  // another window is activated during the wait
        const std::pair<const char *, Espera> esperes[] = {
            {"export", Espera::Exportacio}, {"registration", Espera::Registre}, {"disconnection", Espera::Desconnexio}};
        for (const auto &[nom, e] : esperes)
            for (const bool altra : {false, true})
                for (const char *accio : {"cancel", "escape", "box, then cancel", "box by key, then cancel", "failure", "refused", "answer"}) {
                    if (altra && qstrcmp(accio, "failure") == 0)
                        continue;  // nothing runs during that wait
                    QTest::addRow("%s, %s%s", nom, accio, altra ? ", another window activated" : "")
                        << int(e) << QString::fromLatin1(accio) << altra;
                }
    }
    void esperaAcaba()
    {
        QFETCH(int, espera);
        QFETCH(QString, accio);
        QFETCH(bool, altra);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        // Another window of the program (a display, a ranking window).
        QWidget altraFinestra;
        altraFinestra.setWindowTitle(QStringLiteral("altra"));
        altraFinestra.resize(200, 100);
        const auto activar = [](QWidget *w) {
            w->activateWindow();
            return QTest::qWaitFor([w] { return w->isActiveWindow(); });
        };
        bool capsaClicada = false, cancelVist = false, altraActiva = !altra, aturats = !altra;
        const bool fallada = accio == QLatin1String("failure"), refusada = accio == QLatin1String("refused"),
                   resposta = refusada || accio == QLatin1String("answer");
        const EsperaFeta feta = ferEspera(
            srv, dialogs, Espera(espera),
            [&](Form2 *f, network::ui::PanelPas *p) {
                if (altra) {
                    altraFinestra.show();
                    altraActiva = activar(&altraFinestra);
                    // Its activation took the competition window from the front: the timers stopped.
                    aturats = !f->timer3().Enabled() && !f->tmMobil().Enabled() && !f->tmFun().Enabled();
                }
                if (accio == QLatin1String("escape")) {
                    activar(f);
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
                } else if (accio.startsWith(QLatin1String("box"))) {
                    QMessageBox capsa(QMessageBox::Warning, QStringLiteral("Torvel RG"), QStringLiteral("?"), QMessageBox::Ok, f);
                    const bool perTecla = accio.contains(QLatin1String("key"));
                    QTimer::singleShot(0, &capsa, [&capsa, &capsaClicada, perTecla] {
                        QTest::qWaitForWindowExposed(&capsa);
                        if (perTecla)
                            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &capsa, Qt::Key_Escape);
                        else
                            clicReal(capsa.button(QMessageBox::Ok));
                        capsaClicada = !capsa.isVisible();
                        if (!capsaClicada)
                            capsa.done(0);
                    });
                    capsa.exec();
                    QCoreApplication::processEvents();
                    // The window system gives the window back once the box has gone, unless another
                    // window is taken.
                    activar(altra ? static_cast<QWidget *>(&altraFinestra) : f);
                }
                if (refusada)
                    srv.respostes = {testnetwork::RespostaProva{500, faltaSoap()}};
                // The panel a window taken from the front hid comes back.
                QCoreApplication::processEvents();
                cancelVist = p->BtCancel->isVisible() && p->BtCancel->isEnabled() &&
                             f->centralWidget()->rect().contains(p->BtCancel->mapTo(f->centralWidget(), p->BtCancel->rect().center()));
            },
            fallada ? testnetwork::Conducta::Reinicia : testnetwork::Conducta::Rete, !resposta);
        QVERIFY(feta.f);
        auto tancar = qScopeGuard([&feta] {
            if (feta.f)
                feta.f->close();
        });
        QVERIFY(altraActiva);
        QVERIFY(aturats);
        if (fallada) {
            QVERIFY(!feta.cancelClicat);
        } else {
            QVERIFY(feta.durantFet);
            if (accio.startsWith(QLatin1String("box")))
                QVERIFY(capsaClicada);
            if (accio != QLatin1String("escape"))
                QVERIFY(cancelVist);
            QCOMPARE(feta.cancelClicat, !resposta);
        }
        const bool exit = accio == QLatin1String("answer");
        const QString text = dialogs->messages().isEmpty() ? QString() : dialogs->lastMessage().text;
        const int missatge = Espera(espera) == Espera::Exportacio ? (exit ? 1059 : 1058)
                             : Espera(espera) == Espera::Registre ? (exit ? 0 : 1060)
                                                                  : (exit ? 1077 : 1123);
        QVERIFY2(missatge == 0 ? text.isEmpty() : text.startsWith(common::Missatge(missatge, 1)), qPrintable(text));
        const bool tornada = altra && accio != QLatin1String("escape");
        if (tornada) {
            // Another window is the active one: the competition window's timers wait for it.
            QVERIFY(altraFinestra.isActiveWindow());
            QVERIFY(!feta.f->timer3().Enabled());
            QVERIFY(!feta.f->tmMobil().Enabled());
            QVERIFY(!feta.f->tmFun().Enabled());
            // Back to the window: its activation starts them, and registers the competition again.
            srv.conducta = testnetwork::Conducta::Respon;
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
            const qsizetype abans = srv.rebudes.size();
            QVERIFY(activar(feta.f));
            QTRY_VERIFY(srv.rebudes.size() > abans && srv.rebudes.last().cos.contains("<SetCompeticion ") &&
                        !network::ui::PeticioEnCurs::activa());
        }
        QVERIFY(feta.f->isActiveWindow());
        comprovarDespres(feta.f, Espera(espera), !exit && !tornada);
        tancar.dismiss();
        feta.f->close();
        QTRY_VERIFY(feta.f.isNull());
    }

    // A poll of the phones' marks, or the toolbar's fetch of every mark, while another window of the
    // program is activated: its activation stopped the polling, which does not start again behind that
    // window once the request ends; the competition window's next activation starts it. With no other
    // window it goes on at once.
    void mobilDespresDUnaPeticio_data()
    {
        QTest::addColumn<bool>("importacio");
        QTest::addColumn<bool>("altra");
        QTest::newRow("poll") << false << false;
        QTest::newRow("poll, another window activated") << false << true;
        QTest::newRow("fetch of every mark") << true << false;
        QTest::newRow("fetch of every mark, another window activated") << true << true;
    }
    void mobilDespresDUnaPeticio()
    {
        QFETCH(bool, importacio);
        QFETCH(bool, altra);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        QVERIFY(primeraPassada(srv));
        auto tancar = tancarAlFinal(f, false);
        QWidget altraFinestra;
        altraFinestra.setWindowTitle(QStringLiteral("altra"));
        altraFinestra.resize(200, 100);
        const auto activar = [](QWidget *w) {
            w->activateWindow();
            return QTest::qWaitFor([w] { return w->isActiveWindow(); });
        };
        bool aturat = !altra;
        srv.conducta = testnetwork::Conducta::Rete;
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("GetNotas", NotesDelServei)}};
        srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
            if (!p.cos.contains("<IncluirEnviadas>"))
                return;
            QTimer::singleShot(0, this, [&] {
                if (altra) {
                    altraFinestra.show();
                    aturat = activar(&altraFinestra) && !f->tmMobil().Enabled();
                }
                srv.alliberar();
            });
        };
        if (importacio) {
            dialogs->answerButton(QMessageBox::Yes);
            boto(f, QStringLiteral("Imp"))->click();
        } else {
            hooks().TmMobil_Timer();
        }
        srv.enRebre = nullptr;
        srv.conducta = testnetwork::Conducta::Respon;
        QVERIFY(srv.rebudes.last().cos.contains(importacio ? "<IncluirEnviadas>true</IncluirEnviadas>" : "<IncluirEnviadas>false</IncluirEnviadas>"));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select D3 from Rot where Num = 10 and Aparell = 1")).toString(), QStringLiteral("04.300"));
        QVERIFY(aturat);
        if (altra) {
            QVERIFY(altraFinestra.isActiveWindow());
            QVERIFY(!f->tmMobil().Enabled());
            // Back to the window: its activation registers the competition again and starts the polling.
            srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetCompeticion", "0")}};
            const qsizetype abans = srv.rebudes.size();
            QVERIFY(activar(f));
            QTRY_VERIFY(srv.rebudes.size() > abans && srv.rebudes.last().cos.contains("<SetCompeticion ") &&
                        !network::ui::PeticioEnCurs::activa());
        }
        QVERIFY(f->tmMobil().actiu());
        tancar.dismiss();
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // Requests that wait without the panel (deleting the competition from the service, a poll of
    // the phones' marks) hold back the user's input; closing the window meanwhile, by its title
    // bar or by the program, is refused too, and the request ends as usual.
    void tancarDuranteUnaPeticio_data()
    {
        QTest::addColumn<bool>("esborrar");
        QTest::addColumn<bool>("barraTitol");
        QTest::newRow("delete, title-bar close") << true << true;
        QTest::newRow("delete, close()") << true << false;
        QTest::newRow("poll, title-bar close") << false << true;
        QTest::newRow("poll, close()") << false << false;
    }
    void tancarDuranteUnaPeticio()
    {
        QFETCH(bool, esborrar);
        QFETCH(bool, barraTitol);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        srv.conducta = testnetwork::Conducta::Rete;
        srv.respostes = {testnetwork::RespostaProva{
            200, esborrar ? ServidorProva::respostaSoap("DeleteCompeticion", "0") : ServidorProva::respostaSoap("GetNotas", "")}};
        bool durant = false, refusat = false;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &) {
            QTimer::singleShot(0, this, [&] {
                durant = true;
                if (barraTitol) {
                    QCloseEvent tancar;
                    QApplication::sendEvent(f->windowHandle(), &tancar);
                    refusat = !tancar.isAccepted();
                } else {
                    refusat = !f->close();
                }
                QCoreApplication::processEvents();
                refusat = refusat && f && f->isVisible();
                srv.alliberar();
            });
        };
        if (esborrar) {
            dialogs->answerButton(QMessageBox::Yes);
            f->botoXarxa(QStringLiteral("Kil"))->trigger();
        } else {
            hooks().TmMobil_Timer();
        }
        srv.enRebre = nullptr;
        QVERIFY(durant);
        QVERIFY(refusat);
        QVERIFY(f);
        if (esborrar)
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1084, 1) + QLatin1Char('.'));
        QVERIFY(!network::ui::PeticioEnCurs::activa());
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A disconnection the service refuses (a SOAP fault, or a result other than "0") failed, as one
    // without an answer: the message names that phone and those not sent, and the page stays open.
    void desconnexioRefusada_data()
    {
        QTest::addColumn<int>("estat");
        QTest::addColumn<QByteArray>("cos");
        QTest::addColumn<bool>("refusada");
        const QByteArray falta = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                                 "<faultcode>soap:Server</faultcode><faultstring>Session not found</faultstring>"
                                 "</soap:Fault></soap:Body></soap:Envelope>";
        QTest::newRow("fault") << 500 << falta << true;
        QTest::newRow("result 1") << 200 << ServidorProva::respostaSoap("KillSession", "1") << true;
        QTest::newRow("result 0") << 200 << ServidorProva::respostaSoap("KillSession", "0") << false;
    }
    void desconnexioRefusada()
    {
        QFETCH(int, estat);
        QFETCH(QByteArray, cos);
        QFETCH(bool, refusada);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        boto(f, QStringLiteral("Des"))->click();
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && p->LsDesc->isVisible());
        // The hoop's first three judges; the service answers the first, then as the row says.
        const QString cercol = QLatin1Char('\t') + common::apparatusName(2, 1).toUpper();
        int capcalera = -1;
        for (int i = 0; i < p->LsDesc->count() && capcalera < 0; ++i)
            if (p->LsDesc->item(i)->data(Qt::UserRole).toString() == cercol)
                capcalera = i;
        QVERIFY(capcalera > 0);
        for (int i = 1; i <= 3; ++i)
            p->LsDesc->item(capcalera + i)->setCheckState(Qt::Checked);
        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("KillSession", "0")},
                         testnetwork::RespostaProva{estat, cos}};
        dialogs->answerButton(QMessageBox::Yes);
        p->OK->click();
        const QString text = dialogs->lastMessage().text;
        if (refusada) {
            QCOMPARE(srv.rebudes.size(), 3);
            QVERIFY2(text.startsWith(common::Missatge(1123, 1) + QStringLiteral("\n") + cercol.mid(1) + QStringLiteral(" D2 : ")),
                     qPrintable(text));
            QVERIFY2(text.endsWith(common::Missatge(1124, 1) + QLatin1Char(' ') + cercol.mid(1) + QStringLiteral(" E1")), qPrintable(text));
            QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
            QVERIFY(f->panelPas()->isVisible() && p->LsDesc->isVisible());
            QCOMPARE(p->entradesMarcades().size(), 3);
        } else {
            QCOMPARE(srv.rebudes.size(), 4);
            QCOMPARE(text, common::Missatge(1077, 1));
            QVERIFY(!f->panelPas()->isVisible());
        }
        QVERIFY(f->tmMobil().actiu());
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The export page: a long export shows its progress, rows read of rows, and Cancel stops it with
    // nothing sent; an export run to its end posts the exercises still to judge.
    void exportarParticipants()
    {
        common::ProgresCancellable::demoraMs = 0;
        common::ProgresCancellable::intervalMs = 0;
        auto restaurar = qScopeGuard([] {
            common::ProgresCancellable::demoraMs = 1000;
            common::ProgresCancellable::intervalMs = 50;
        });
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        auto enviats = [&srv] {
            QList<QByteArray> out;
            for (const testnetwork::PeticioRebuda &p : srv.rebudes)
                if (p.cos.contains("<SetParticipantes "))
                    out << p.cos;
            return out;
        };
        QPointer<Form2> f = obrirControlAmbServei(srv, 2);
        QVERIFY(f);
        boto(f, QStringLiteral("Exp"))->click();
        auto *panel = f->findChild<network::ui::PanelPas *>();
        QVERIFY(panel && panel->isVisible() && panel->CbSub->isVisible());

        QString vist;
        QTimer mirar;
        connect(&mirar, &QTimer::timeout, f, [&] {
            auto *d = f->findChild<QProgressDialog *>(QStringLiteral("ProgresCancellable"));
            if (vist.isEmpty() && d && d->isVisible()) {
                vist = d->findChild<QProgressBar *>()->text();
                QTest::mouseClick(d->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        mirar.start(0);
        panel->OK->click();
        mirar.stop();
        QVERIFY(vist.endsWith(QStringLiteral(" / 8")));
        QVERIFY(enviats().isEmpty());
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1113, 1));

        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));

        srv.respostes = {testnetwork::RespostaProva{200, ServidorProva::respostaSoap("SetParticipantes", "0")}};
        panel->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1059, 1));
        QCOMPARE(enviats().size(), 1);
        // 4 gymnasts x 2 apparatus, 2 D and 4 E judges: 7 records an exercise.
        QCOMPARE(enviats().first().count('|'), 8 * 7);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The export notes, before its records go out, which gymnast each bib sent stands for; the note
    // comes into force when the service takes the records and goes when it does not. A file that
    // cannot take the note sends nothing; one that cannot take it once the service has the records
    // says the export must be made again (the phones have a list the file does not know).
    void exportacioAnotaLesRutes_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("enviades");    // SetParticipantes requests
        QTest::addColumn<int>("missatge");    // the message before the export's outcome (0: none)
        QTest::addColumn<bool>("enVigor");    // the export's routes are in force
        QTest::newRow("taken") << "presa" << 1 << 0 << true;
        QTest::newRow("refused by the service") << "refusada" << 1 << 1062 << false;
        QTest::newRow("note refused before sending") << "abans" << 0 << 1126 << false;
        QTest::newRow("note refused after the answer") << "despres" << 1 << 1211 << false;
    }
    void exportacioAnotaLesRutes()
    {
        QFETCH(QString, cas);
        QFETCH(int, enviades);
        QFETCH(int, missatge);
        QFETCH(bool, enVigor);
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        // A table of that name the note cannot use: the file refuses the note.
        const auto espatllar = [this] {
            store::Database altre = store::Database::open(path);
            altre.execute(QStringLiteral("Drop table if exists RutesMobils"));
            altre.execute(QStringLiteral("Create table RutesMobils (Id INTEGER PRIMARY KEY)"));
        };
        if (cas == QLatin1String("abans"))
            espatllar();
        if (cas == QLatin1String("despres"))
            srv.enRebre = [&](const testnetwork::PeticioRebuda &p) {
                if (p.cos.contains("<SetParticipantes "))
                    espatllar();
            };
        srv.respostes = {testnetwork::RespostaProva{
            200, ServidorProva::respostaSoap("SetParticipantes", cas == QLatin1String("refusada") ? "1 Error" : "0")}};
        network::ui::obrirPanelPas(*f, QStringLiteral("Exp"));
        const qsizetype abans = dialogs->messages().size();
        f->findChild<network::ui::PanelPas *>()->OK->click();
        int sets = 0;
        for (const testnetwork::PeticioRebuda &p : srv.rebudes)
            sets += p.cos.contains("<SetParticipantes ") ? 1 : 0;
        QCOMPARE(sets, enviades);
        QStringList textos;
        for (const auto &m : dialogs->messages().mid(abans))
            textos << m.text;
        QCOMPARE(textos.size(), missatge ? 2 : 1);
        if (missatge)
            QVERIFY2(textos.first().startsWith(common::Missatge(missatge, 1)), qPrintable(textos.first()));
        QCOMPARE(textos.last(), common::Missatge(enVigor ? 1059 : 1058, 1));
        if (cas == QLatin1String("presa") || cas == QLatin1String("refusada")) {
            // Nothing is left pending; the routes in force are the export's, or none.
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where Exportacio is not null")).toInt(), 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where Vigent <> 0 and Dorsal = Num")).toInt(),
                     enVigor ? 8 : 0);
        }
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // The refresh interval in whole seconds, a part of a second counting as a whole one.
    void intervalXarxa_data()
    {
        QTest::addColumn<QString>("segons");
        QTest::addColumn<int>("ms");
        QTest::newRow("2.6") << "2.6" << 3000;
        QTest::newRow("2.2") << "2.2" << 3000;
        QTest::newRow("4") << "4" << 4000;
        QTest::newRow("0") << "0" << 5000;
        QTest::newRow("missing") << "" << 5000;
    }
    void intervalXarxa()
    {
        QFETCH(QString, segons);
        QFETCH(int, ms);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), segons);
        QCOMPARE(profile::intervalXarxaMs(), ms);
    }

    // The roster keeps its own time: a computer not seen for a day of it leaves, while a clock a day
    // ahead of the others, or set right a day forward while the program runs, drops nobody (each
    // computer moves the roster's time on only by the time its own monotonic clock saw pass since
    // its previous note, an hour at the most); a roster that cannot be read is started afresh and
    // the connected-users window says so.
    void rosterUsuaris()
    {
        const QString fitxer = env->path(QStringLiteral("Roster.mdb"));
        const QDateTime ara = QDateTime::currentDateTimeUtc();
        // A computer's note at its clock (seconds from ara) and its process's monotonic clock (s).
        const auto anotar = [&](const char *ordinador, const char *login, qint64 rellotge, qint64 monotonic) {
            return network::anotarPresencia(fitxer, QLatin1String(ordinador), QLatin1String(login),
                                            {ara.addSecs(rellotge), monotonic * 1000, QLatin1String(ordinador)});
        };
        const auto llista = [&] {
            QStringList noms;
            for (const network::UsuariConnectat &u : network::llegirUsuaris(fitxer, 15))
                noms << u.ordinador + (u.connectat ? QStringLiteral(" on") : QStringLiteral(" off"));
            return noms;
        };
        anotar("VELL", "a", 0, 0);
        anotar("AHIR", "b", 0, 0);
        // AHIR works on for more than a day; VELL is not seen again.
        for (qint64 h = 1; h <= 25; ++h)
            anotar("AHIR", "b", h * 3600, h * 3600);
        // A computer whose clock runs a day ahead joins and ticks; AHIR ticks too.
        QVERIFY(!anotar("DEMA", "c", 50 * 3600, 7));
        QVERIFY(!anotar("DEMA", "c", 50 * 3600 + 5, 12));
        anotar("AHIR", "b", 25 * 3600 + 5, 25 * 3600 + 5);
        QCOMPARE(llista(), QStringList({"AHIR on", "DEMA on"}));
        // DEMA's clock is set right, a day forward; another note says three days passed on its
        // monotonic clock (at most an hour counts); nobody leaves.
        anotar("DEMA", "c", 74 * 3600 + 10, 17);
        QCOMPARE(llista(), QStringList({"AHIR on", "DEMA on"}));
        anotar("DEMA", "c", 74 * 3600 + 15, 17 + 3 * 24 * 3600);
        QCOMPARE(llista(), QStringList({"AHIR off", "DEMA on"}));
        // Notes closer than a second apart lose none of the time passed.
        network::HoraRoster primera, darrera;
        network::RellotgesPresencia rellotges{ara, 0, QStringLiteral("RAPID")};
        network::anotarPresencia(fitxer, QStringLiteral("RAPID"), QStringLiteral("d"), rellotges, &primera);
        for (int n = 0; n < 10; ++n) {
            rellotges.monotonic += 600;
            network::anotarPresencia(fitxer, QStringLiteral("RAPID"), QStringLiteral("d"), rellotges, &darrera);
        }
        QCOMPARE(darrera.roster, primera.roster);
        QCOMPARE(primera.hora.msecsTo(darrera.hora), 6000);

        // A damaged roster: its header is a database's, the rest is garbage.
        QFile roster(network::fitxerUsuaris(fitxer));
        QVERIFY(roster.open(QIODevice::ReadOnly));
        const QByteArray malmes = roster.read(100) + QByteArray(3996, 'z');
        roster.close();
        QVERIFY(roster.open(QIODevice::WriteOnly | QIODevice::Truncate));
        roster.write(malmes);
        roster.close();
        {
            network::ui::ConectBD w(QStringLiteral("Usuaris"), fitxer, 15);
            QVERIFY(!w.LbAvis->isHidden());
            QCOMPARE(w.LbAvis->text(), common::Missatge(1111, 1));
            QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        }
        QVERIFY(!network::anotarPresencia(fitxer, QStringLiteral("ARA"), QStringLiteral("c"), {ara}));
        QCOMPARE(network::llegirUsuaris(fitxer, 15).size(), 1);
        // A damaged roster met while noting this computer is rewritten too, and said when the
        // window opens.
        QVERIFY(roster.open(QIODevice::WriteOnly | QIODevice::Truncate));
        roster.write(malmes);
        roster.close();
        QVERIFY(network::anotarPresencia(fitxer, QStringLiteral("ARA"), QStringLiteral("c"), {ara}));
        QCOMPARE(network::llegirUsuaris(fitxer, 15).size(), 1);
    }

    // Another computer's clock set right a day forward while it runs drops nobody from the roster:
    // this window stays in it, seen. A note in flight another computer took away (as it does with
    // the note of a computer its roster no longer shows) is made again at the window's next pass.
    void rellotgeCorregitNoTreuNingu()
    {
        ServidorProva srv;
        common::ScopedScriptedDialogs dialogs;
        const QByteArray usuari = qgetenv("USER");
        qputenv("USER", "finestra");
        QPointer<Form2> f = obrirControlAmbServei(srv, 1);
        QVERIFY(f);
        const auto tancar = qScopeGuard([&f, usuari] {
            qputenv("USER", usuari);
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        QVERIFY(primeraPassada(srv));
        network::ui::anotarAquestOrdinador();
        network::RellotgesPresencia altre{QDateTime::currentDateTimeUtc(), 1000, QStringLiteral("altre")};
        QVERIFY(!network::anotarPresencia(path, QStringLiteral("ALTRE"), QStringLiteral("x"), altre));
        altre.paret = altre.paret.addDays(1);
        altre.monotonic += 5000;
        QVERIFY(!network::anotarPresencia(path, QStringLiteral("ALTRE"), QStringLiteral("x"), altre));
        QStringList vistos;
        for (const network::UsuariConnectat &u : network::llegirUsuaris(path, 60))
            vistos << u.ordinador + QLatin1Char(' ') + u.login + (u.connectat ? QStringLiteral(" on") : QStringLiteral(" off"));
        QCOMPARE(vistos, (QStringList{QSysInfo::machineHostName() + QStringLiteral(" finestra on"), QStringLiteral("ALTRE x on")}));

        store::Database db = store::Database::open(path);
        const auto meves = [&] {
            QStringList notes;
            for (const network::PasEnCurs &p : network::passosEnCurs(db, QStringLiteral("4321")))
                if (p.ordinador == QSysInfo::machineHostName() && p.login == QLatin1String("finestra"))
                    notes << p.nota;
            return notes;
        };
        const QStringList abans = meves();
        QCOMPARE(abans.size(), 1);
        network::vencerPassosEnCurs(db, QStringLiteral("4321"), abans);
        QVERIFY(meves().isEmpty());
        QVERIFY(primeraPassada(srv));
        QCOMPARE(meves().size(), 1);
    }

    // The password page refuses a short password and a repetition that differs, and stores a good one.
    void paginaPassword()
    {
        ServidorProva srv;
        competicioAmbServei(srv, 1, QString(), QStringLiteral("0"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        // No password yet: the web server switch asks for one and opens the password page.
        boto(f, QStringLiteral("SW"))->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1067, 1));
        QVERIFY(!f->botoXarxa(QStringLiteral("SW"))->isChecked());
        QVERIFY(f->botoXarxa(QStringLiteral("Key"))->isChecked());
        auto *p = f->findChild<network::ui::PanelPas *>();
        QVERIFY(p && p->isVisible());
        QVERIFY(p->TxPas1->isVisible() && !p->CbSub->isVisible());
        dialogs->clear();
        p->TxPas1->clear();
        QTest::keyClicks(p->TxPas1, QStringLiteral("abc"));
        p->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1067, 1));
        p->TxPas1->clear();
        QTest::keyClicks(p->TxPas1, QStringLiteral("abcd1234x"));
        QCOMPARE(p->TxPas1->text(), QStringLiteral("abcd1234"));
        QTest::keyClicks(p->TxPas2, QStringLiteral("abcd"));
        p->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1066, 1));
        p->TxPas2->clear();
        QTest::keyClicks(p->TxPas2, QStringLiteral("abcd1234"));
        {
            // Another computer holds the file: the password is not stored, and that is said.
            testsupport::BloqueigEscriptura bloqueig(path);
            p->OK->click();
            QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(1114, 1)));
            QVERIFY(f->panelPas()->isVisible());
            QVERIFY(st::ClauWebCompeticio.isEmpty());
        }
        p->OK->click();
        QVERIFY(!f->panelPas()->isVisible());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select Clau from Dades")).toString(), QStringLiteral("abcd1234"));
        QCOMPARE(st::ClauWebCompeticio, QStringLiteral("abcd1234"));

        // The disconnection page: ticking the hoop header ticks its six judges only.
        boto(f, QStringLiteral("Des"))->setEnabled(true);
        f->botoXarxa(QStringLiteral("Des"))->setEnabled(true);
        boto(f, QStringLiteral("Des"))->click();
        QVERIFY(p->LsDesc->isVisible());
        QCOMPARE(p->LsDesc->count(), 1 + 6 * 7);
        p->LsDesc->item(8)->setCheckState(Qt::Checked);
        QCOMPARE(p->entradesMarcades(), QStringList({"2D1", "2D2", "2E1", "2E2", "2E3", "2E4"}));
        p->LsDesc->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(p->entradesMarcades().size(), 36);
        srv.respondreSoap("KillSession", "0");
        // Reading the ticked lines leaves the list scrolled where it was, on the item it was on.
        p->LsDesc->setCurrentRow(12);
        p->LsDesc->scrollToItem(p->LsDesc->item(30), QAbstractItemView::PositionAtTop);
        const int primerVisible = p->LsDesc->row(p->LsDesc->itemAt(0, 0));
        QVERIFY(primerVisible > 12);
        dialogs->answerButton(QMessageBox::No);
        p->OK->click();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1075, 1) + QStringLiteral(" 36 ") + common::Missatge(1076, 1));
        QVERIFY(srv.rebudes.isEmpty());
        QVERIFY(f->panelPas()->isVisible());
        QVERIFY(p->LsDesc->isVisible());
        QCOMPARE(p->LsDesc->currentRow(), 12);
        QCOMPARE(p->LsDesc->row(p->LsDesc->itemAt(0, 0)), primerVisible);
        QCOMPARE(p->entradesMarcades().size(), 36);
        p->KO->click();
        QVERIFY(!f->panelPas()->isVisible());
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A control computer on the shared file takes over an exercise accepted on another computer.
    void presaDAltreOrdinador()
    {
        competicio(0, QString());
        perfil(QStringLiteral("1"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QVERIFY(f->GdRed.size() >= 8);
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->isChecked());
        const QPair<int, int> primer = f->GdRed.at(1);
        QTest::qWait(30);
        {
            // Another computer accepts the second queued exercise.
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Update Rot set D1 = '04.000', TOTALD = '4.000', TOTAL = '04.000', Control = 1 "
                                      "where Num = ? and Aparell = ?"),
                       {primer.first, primer.second});
        }
        hooks().Timer3_Timer();
        QVERIFY(!f->GdRed.contains(primer));
        QVERIFY(f->timer3().Enabled());
        store::Database db = store::Database::open(path);
        // Accepted here too: the participant's apparatus mark and all-around are written.
        QCOMPARE(db.scalar(QStringLiteral("Select [%1] from gim where Dorsal = ?").arg(common::apparatusColumn(primer.second)),
                           {primer.first})
                     .toString(),
                 QStringLiteral("04.000"));
        QCOMPARE(cellaLlista(f, primer.first, primer.second), QStringLiteral("04.000"));

        // The other computer wrote the participant's row too: the list shows the mark all the same.
        const QPair<int, int> segon = f->GdRed.at(1);
        QCOMPARE(cellaLlista(f, segon.first, segon.second), QString());
        acceptaAltre(segon.first, segon.second, QStringLiteral("10.000"));
        hooks().Timer3_Timer();
        QVERIFY(!f->GdRed.contains(segon));
        QCOMPARE(cellaLlista(f, segon.first, segon.second), QStringLiteral("10.000"));

        // It replaces that result: this computer follows, strip and list.
        acceptaAltre(segon.first, segon.second, QStringLiteral("06.000"));
        hooks().Timer3_Timer();
        QCOMPARE(cellaLlista(f, segon.first, segon.second), QStringLiteral("06.000"));
        auto *adapter = dynamic_cast<DeskAdapter *>(&f->desk());
        QVERIFY(adapter && adapter->widget());
        QCOMPARE(adapter->widget()->caixa({scoring::Caixa::Nota, 0})->text(), QStringLiteral("06.000"));
        // Its own acceptances are not followed again: a tick with nothing new changes nothing.
        const QString strip = f->desk().numberText();
        QTest::qWait(30);
        db.execute(QStringLiteral("Update Dades set XarxaMobil = 0"));
        hooks().Timer3_Timer();
        QCOMPARE(f->desk().numberText(), strip);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));

        // The connected-users window lists this computer.
        network::ui::anotarAquestOrdinador();
        {
            store::Database roster = store::Database::open(network::fitxerUsuaris(path));
            const QString faUnaHora = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
            roster.execute(QStringLiteral("Insert into Usuaris (Ordinador, Login, Vist, Rellotge) values ('ALTRE', 'jutge', ?, ?)"),
                           {faUnaHora, faUnaHora});
        }
        network::ui::ConectBD w(QStringLiteral("Usuaris Conectats  "), path, 15);
        QCOMPARE(w.windowTitle(), QStringLiteral("Usuaris Conectats : Copa & Trofeu"));
        QCOMPARE(w.ListView1->topLevelItemCount(), 2);
        // This computer noted itself when the window took its queue; the other one left long ago.
        QCOMPARE(w.ListView1->topLevelItem(0)->text(0), QSysInfo::machineHostName());
        QCOMPARE(w.ListView1->topLevelItem(0)->text(2), QStringLiteral("True"));
        QCOMPARE(w.ListView1->topLevelItem(1)->text(0), QStringLiteral("ALTRE"));
        QCOMPARE(w.ListView1->topLevelItem(1)->text(2), QStringLiteral("False"));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A control computer whose network comes on from the saved profile re-ranks the participant's
    // category at each acceptance, as when the toolbar switched it on.
    void ranquingAmbXarxaDelPerfil()
    {
        competicio(0, QString());
        perfil(QStringLiteral("1"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->isChecked());
        QLineEdit *nota = teclejarExercici(f, 11, 1);
        QVERIFY(nota);
        QTest::keyClick(nota, Qt::Key_Return);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select Control from Rot where Num = 11 and Aparell = 1")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("Select RanCor from gim where Dorsal = 11")).toString(), QStringLiteral("1"));
        QCOMPARE(db.scalar(QStringLiteral("Select RanTot from gim where Dorsal = 11")).toString(), QStringLiteral("1"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // An exercise another computer accepted after this desk loaded it is replaced only when the
    // scorer says so; otherwise the desk shows the other computer's result.
    void acceptatEnAltreLloc_data()
    {
        QTest::addColumn<bool>("substituir");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }

    void acceptatEnAltreLloc()
    {
        QFETCH(bool, substituir);
        competicio(0, QString());
        perfil(QStringLiteral("1"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QLineEdit *nota = teclejarExercici(f, 12, 1);
        QVERIFY(nota);
        const QString meu = nota->text();
        acceptaAltre(12, 1, QStringLiteral("10.000"));
        dialogs->answerButton(substituir ? QMessageBox::Ok : QMessageBox::Cancel);
        QTest::keyClick(nota, Qt::Key_Return);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->lastMessage().text.endsWith(common::Missatge(1115, 1) + QStringLiteral(" 10.000 - ") +
                                                      common::Missatge(1116, 1)),
                 qPrintable(dialogs->lastMessage().text));
        const QString esperat = substituir ? meu : QStringLiteral("10.000");
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select TOTAL from Rot where Num = 12 and Aparell = 1")).toString(), esperat);
        QCOMPARE(db.scalar(QStringLiteral("Select Corda from gim where Dorsal = 12")).toString(), esperat);
        QCOMPARE(cellaLlista(f, 12, 1), esperat);
        QCOMPARE(db.scalar(QStringLiteral("Select Control from Rot where Num = 12 and Aparell = 1")).toInt(), 1);
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A participant being added in the list holds the take-over back, while its name is typed and
    // after its editor closed with nothing stored; once the row is given up, the next tick takes over.
    void presaEsperaFilaNova()
    {
        competicio(0, QString());
        perfil(QStringLiteral("1"), QStringLiteral("1"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        auto *sg = f->findChild<QTableView *>(QStringLiteral("SgGim"));
        auto *dt = sg ? qobject_cast<GimModel *>(sg->model()) : nullptr;
        QVERIFY(dt);
        const QPair<int, int> primer = f->GdRed.at(1);
        QTest::qWait(30);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Update Rot set D1 = '04.000', TOTALD = '4.000', TOTAL = '04.000', Control = 1 "
                                      "where Num = ? and Aparell = ?"),
                       {primer.first, primer.second});
        }
        // The list's editing commands are given back, as the toolbar does when the refresh goes off,
        // while the queue stays taken.
        f->EditarMostrar();
        auto *afegir = f->findChild<QAction *>(QStringLiteral("MnuEditarAfegir"));
        QVERIFY(afegir && afegir->isEnabled());
        afegir->trigger();
        QVERIFY(dt->filaNovaOberta());
        QPointer<QLineEdit> nom = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(nom);
        QTest::keyClicks(nom, QStringLiteral("Nova"));
        hooks().Timer3_Timer();
        QVERIFY(f->GdRed.contains(primer));
        QCOMPARE(nom->text(), QStringLiteral("Nova"));
        QVERIFY(f->timer3().Enabled());

        // Escape closes the editor; the empty row stays the current one, still not in the file.
        QTest::keyClick(nom, Qt::Key_Escape);
        QTRY_VERIFY(nom.isNull() || !nom->isVisible());
        QCOMPARE(QApplication::focusWidget(), sg);
        QVERIFY(dt->esFilaNova(sg->currentIndex().row()));
        hooks().Timer3_Timer();
        QVERIFY(f->GdRed.contains(primer));
        QVERIFY(dt->filaNovaOberta());

        f->findChild<QAction *>(QStringLiteral("MnuEditarEsborrar"))->trigger();
        QVERIFY(!dt->filaNovaOberta());
        hooks().Timer3_Timer();
        QVERIFY(!f->GdRed.contains(primer));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select [%1] from gim where Dorsal = ?").arg(common::apparatusColumn(primer.second)),
                           {primer.first})
                     .toString(),
                 QStringLiteral("04.000"));
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from gim where Cognoms = 'Nova'")).toInt(), 0);
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // An apparatus terminal where the judges' functions are split follows the exercise on its strip:
    // once another computer accepts it, the participant's mark is written and the strip moves on.
    void terminalSegueix()
    {
        competicio(0, QString());
        perfil(QStringLiteral("1"), QStringLiteral("3"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("TotJurat"), QStringLiteral("0"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("D1V"), QStringLiteral("0"));
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QCOMPARE(f->Variables.TipusTerminal, 3);
        QCOMPARE(f->Variables.ModeJurat, 2);
        QVERIFY(f->tmFun().Interval() > 0);
        QCOMPARE(f->timer3().Interval(), 0);
        const int dorsal = f->desk().numberText().toInt();
        const int aparell = f->desk().exerciseApparatus();
        QVERIFY(dorsal > 0 && aparell > 0);
        // Nothing accepted yet: the strip stays.
        hooks().TmFun_Timer();
        QCOMPARE(f->desk().numberText().toInt(), dorsal);
        QCOMPARE(f->desk().exerciseApparatus(), aparell);
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("Update Rot set TOTAL = '07.250', Control = 1 where Num = ? and Aparell = ?"),
                       {dorsal, aparell});
        }
        hooks().TmFun_Timer();
        QVERIFY(f->tmFun().Enabled());
        QVERIFY(f->desk().numberText().toInt() != dorsal || f->desk().exerciseApparatus() != aparell);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("Select [%1] from gim where Dorsal = ?").arg(common::apparatusColumn(aparell)), {dorsal})
                     .toString(),
                 QStringLiteral("07.250"));
        // A terminal cannot leave the network from the toolbar: its "PC" stays pressed.
        boto(f, QStringLiteral("PC"))->click();
        QVERIFY(f->botoXarxa(QStringLiteral("PC"))->isChecked());
        QCOMPARE(f->Variables.TipusTerminal, 3);
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("TotJurat"), QStringLiteral("1"));
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // An apparatus terminal of a phones' network whose file an index damaged since it opened (the
    // key index lost the strip's participant, or the order's index her exercise): its poll of the
    // judges' validation tells the damaged file once, in the user's words, not on every tick, and
    // writes nothing (the validation stays in the file); the polling goes on, and once the file is
    // sound again the next tick takes the validation.
    void terminalDeMobilsDiuElFitxerMalmesUnCop_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("perdudes");  // %1 her key, %2 her bib, %3 the apparatus
        QTest::newRow("key index lost her") << "gim_IdGim" << "IdGim = %1";
        QTest::newRow("order index lost her exercise") << "sqlite_autoindex_Rot_1" << "Num = %2 and Aparell = %3";
    }
    void terminalDeMobilsDiuElFitxerMalmesUnCop()
    {
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        ServidorProva srv;
        competicioAmbServei(srv, 2, QStringLiteral("abcd"), QStringLiteral("1"));
        perfil(QStringLiteral("1"), QStringLiteral("3"));
        srv.respondreSoap("SetCompeticion", "0");
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(f && QTest::qWaitForWindowActive(f.data()));
        const auto tancar = qScopeGuard([&f] {
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        QCOMPARE(f->Variables.TipusTerminal, 3);
        const int dorsal = f->desk().numberText().toInt();
        const int aparell = f->desk().exerciseApparatus();
        QVERIFY(dorsal > 0 && aparell > 0);
        const qsizetype abans = dialogs->messages().size();
        store::Database db = store::Database::open(path);
        const QString veri = QStringLiteral("Select Veri from Rot not indexed where Num = ? and Aparell = ?");
        db.execute(QStringLiteral("Update Rot set Veri = 1 where Num = ? and Aparell = ?"), {dorsal, aparell});
        const qint64 clau = db.scalar(QStringLiteral("Select IdGim from gim where Dorsal = ?"), {dorsal}).toLongLong();
        perdudes.replace(QStringLiteral("%1"), QString::number(clau))
            .replace(QStringLiteral("%2"), QString::number(dorsal))
            .replace(QStringLiteral("%3"), QString::number(aparell));
        testsupport::treureEntradesIndex(path, index, perdudes);
        for (int tic = 0; tic < 3; ++tic)
            hooks().TmMobil_Timer();
        QStringList dits;
        for (qsizetype i = abans; i < dialogs->messages().size(); ++i)
            dits << dialogs->messages().at(i).text;
        QCOMPARE(dits.size(), 1);
        QVERIFY2(dits.first().contains(common::Missatge(1591, 1)), qPrintable(dits.first()));
        QCOMPARE(db.scalar(veri, {dorsal, aparell}).toInt(), 1);
        QVERIFY(f->tmMobil().Enabled());
        QCOMPARE(f->desk().numberText().toInt(), dorsal);

        // The file mended, the validation is taken: the strip moves on, and nothing more is said.
        db.execute(QStringLiteral("REINDEX"));
        hooks().TmMobil_Timer();
        QCOMPARE(db.scalar(veri, {dorsal, aparell}).toInt(), 0);
        QCOMPARE(dialogs->messages().size(), abans + 1);
    }

    // A competition with marks and results-service keys, whose organisation is of the results
    // service's federation, the service the one srv answers as.
    void competicioAmbResultats(ServidorProva &srv)
    {
        srv.respostes << testnetwork::RespostaProva{200, QByteArray()};
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("ServidorResultats"), srv.servidor());
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("UsuariResultats"), QStringLiteral("org@example.org"));
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("TokenResultats"), QStringLiteral("t0k"));
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("EnviarResultWeb"), QStringLiteral("1"));
        competicio(0, QString());
        perfil(QStringLiteral("0"), QStringLiteral("1"));
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set TOTAL = '09.000', Control = 1"));
        db.execute(QStringLiteral("Update gim set Corda = '09.000', Aro = '09.000', Total = ' 018.000', free1 = 'R' || Dorsal"));
        st::FederacioResultatsWeb = -1;
    }

    // The results upload while another computer holds the file past the wait: nothing is sent and
    // the upload's error says the cause.
    void pujadaDeFitxerBloquejatEsDiu()
    {
        const auto fi = qScopeGuard([espera = store::esperaBloqueigMs()] {
            store::setEsperaBloqueigMs(espera);
            st::FederacioResultatsWeb = 0;
        });
        store::setEsperaBloqueigMs(50);
        ServidorProva srv(ServidorProva::Https);
        competicioAmbResultats(srv);
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        const auto tancar = qScopeGuard([&f] {
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        QVERIFY(f->botoSWResult()->isEnabled());
        {
            store::Database altre = store::Database::open(path);
            altre.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            f->botoSWResult()->trigger();
            altre.execute(QStringLiteral("ROLLBACK"));
        }
        QVERIFY(srv.rebudes.isEmpty());
        const QString dit = QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\n");
        QVERIFY2(dialogs->lastMessage().text.startsWith(dit + QStringLiteral("3218 - ")), qPrintable(dialogs->lastMessage().text));
    }

    // The results upload button of an organisation of the results service's federation ranks the
    // competition and sends it; the summary tells what was sent.
    void pujadaResultats()
    {
        ServidorProva srv(ServidorProva::Https);
        competicioAmbResultats(srv);
        common::ScopedScriptedDialogs dialogs;
        QPointer<Form2> f = openForm2(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QVERIFY(f->botoSWResult()->isEnabled());
        f->botoSWResult()->trigger();
        QCOMPARE(srv.rebudes.size(), 1);
        store::Database db = store::Database::open(path);
        const int exercicis = db.scalar(QStringLiteral("Select count(*) from Rot where Total <> '' and Aparell between 1 and 6")).toInt();
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("S'han desat 4 participants\t\t\nS'han desat %1 registres").arg(exercicis + 4));
        // The ranking ran first: the ranks sent are filled in.
        QVERIFY(srv.rebudes.first().cami.contains("PalmaresRanquin%22%3A%221%22"));

        // Given with http://, the service gets nothing: the token never travels in clear.
        ServidorProva clar;
        common::Settings::write(QStringLiteral("ServeiWeb"), QStringLiteral("ServidorResultats"), clar.url());
        f->botoSWResult()->trigger();
        QVERIFY(clar.rebudes.isEmpty());
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1109, 1));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Warning);
        st::FederacioResultatsWeb = 0;
        f->close();
        QTRY_VERIFY(f.isNull());
    }

    // A service that refuses or cuts its answer is told in the window's language: the registration
    // when the window opens (a fault, with the service's words) and the results upload (a reply cut
    // short), never the program's own English.
    void fallidaDelServeiEnLaLlenguaDeLaFinestra_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<bool>("pujada");
        for (const int l : {1, 3}) {
            const char *const ll = l == 1 ? "ca" : "en";
            QTest::addRow("registration, %s", ll) << l << false;
            QTest::addRow("results upload, %s", ll) << l << true;
        }
    }
    void fallidaDelServeiEnLaLlenguaDeLaFinestra()
    {
        QFETCH(int, idioma);
        QFETCH(bool, pujada);
        const auto fi = qScopeGuard([] {
            st::Idioma = 1;
            st::FederacioResultatsWeb = 0;
        });
        st::Idioma = idioma;
        const auto m = [idioma](int code) { return common::Missatge(code, idioma); };
        common::ScopedScriptedDialogs dialogs;
        QString esperat;
        ServidorProva srv(pujada ? ServidorProva::Https : ServidorProva::Http);
        QPointer<Form2> f;
        const auto tancar = qScopeGuard([&f] {
            if (f)
                f->close();
            testsupport::processarPendents();
        });
        if (pujada) {
            competicioAmbResultats(srv);
            const QByteArray cos = "bad token";
            srv.respostes = {testnetwork::RespostaProva{200, cos}};
            srv.conducta = testnetwork::Conducta::Talla;
            srv.tallaA = 3;
            f = openForm2(nullptr);
            QVERIFY(QTest::qWaitForWindowActive(f.data()));
            f->botoSWResult()->trigger();
            QCOMPARE(srv.rebudes.size(), 1);
            // Told with the network layer's own words of the failure.
            esperat = QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\nError: %1 - ").arg(int(QNetworkReply::RemoteHostClosedError))
                      + m(1608).section(QStringLiteral("%1"), 0, 0) + QStringLiteral("...");
        } else {
            competicioAmbServei(srv, 2, QStringLiteral("abcd"), QStringLiteral("1"));
            const QByteArray falta = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                     "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Competici\xc3\xb3 tancada"
                                     "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
            srv.respostes = {testnetwork::RespostaProva{500, falta}};
            f = openForm2(nullptr);
            QVERIFY(f);
            QTRY_VERIFY(!dialogs->messages().isEmpty());
            esperat = m(1060) + QStringLiteral(" :Error: %1 - ").arg(int(QNetworkReply::ProtocolFailure))
                      + m(1602).arg(QStringLiteral("SetCompeticion"), QStringLiteral("Competició tancada")) + QStringLiteral("\t\n\n")
                      + m(1061).toUpper();
        }
        const QString dit = dialogs->lastMessage().text;
        if (esperat.endsWith(QLatin1String("...")))
            QVERIFY2(dit.startsWith(esperat.chopped(3)) && dit.endsWith(QLatin1String(").")), qPrintable(dit));
        else
            QCOMPARE(dit, esperat);
    }
};

TORVEL_TEST_CLASS(TstXarxaUi)
#include "tst_xarxaui.moc"
