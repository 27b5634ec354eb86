// The competition window at a 3,000-gymnast competition, as a scorer and an organiser use it:
// the program's own wiring, the window opened offscreen on a control computer of a shared file
// (the category re-ranked after each acceptance, the register of entered marks shown).
// Fixture: 3,000 gymnasts in 20 categories, four apparatus each (12,000 exercises), three in four
// accepted.
//   accept   the Return key in the total box of an exercise typed on the strip, until the
//            participant's list row shows the mark (50 acceptances: median and 95th percentile);
//            floor: the scoring engine's own acceptance of the same exercises on a copy of the file;
//   sort     the list ordered by all-around from the window's menu, until the first screen of rows
//            is read; floor: one SELECT of the list in that order, read to the end;
//   tab      the classification tab shown from the window's menu, until its first screen of rows
//            is read; floor: one SELECT of the category's participants by all-around;
//   ranking  the all-around ranking window opened, until its first screen of rows is read; floor:
//            one SELECT of the individuals by all-around.
// Targets: acceptance p95 under 150 ms and within 10x the engine's; sort, tab and ranking window
// each under 500 ms.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>

#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/gimmodel.h"
#include "competition_window/ui/deskadapter.h"
#include "competition_window/ui/form2.h"
#include "ranking_windows/ui/tabclassificacio.h"
#include "scoring/desk.h"
#include "scoring/jutges.h"
#include "scoring/ui/deskwidget.h"
#include "shell/ui/mdiform1.h"
#include "shell/ui/hooks.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/programenv.h"

namespace st = common::state;
using competition_window::Form2;
using scoring::Caixa;

namespace {

constexpr int Acceptances = 50;

using Stats = testsupport::Percentils;

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// A key pressed and released on a widget, as the keyboard delivers it.
void tecla(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent prem(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &prem);
    QKeyEvent deixa(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &deixa);
}

void teclejar(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        tecla(w, c.unicode(), QString(c));
}

void pendents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One SELECT read to the end, best of five.
double selectMs(const QString &path, const QString &sql, const QVariantList &valors = {})
{
    return testsupport::bestOfMs({}, [&] {
        store::Database db = store::Database::open(path);
        store::Query q = db.query(sql, valors);
        qint64 n = 0;
        while (q.next())
            n += q.text(0).size();
        (void)n;
    }, 5);
}

// The exercises the scorer accepts: pending ones spread over the order of passage.
QVector<QPair<int, int>> exercicisPendents(const QString &path)
{
    store::Database db = store::Database::open(path);
    const QList<QVariantList> files =
        db.rows(QStringLiteral("select Num, Aparell from Rot where Control = 0 and Aparell < 7 order by ordrepas"));
    QVector<QPair<int, int>> v;
    const int pas = qMax(1, int(files.size()) / Acceptances);
    for (int i = 0; i < files.size() && v.size() < Acceptances; i += pas)
        v << qMakePair(files.at(i).value(0).toInt(), files.at(i).value(1).toInt());
    return v;
}

// The engine's acceptance of the same exercises, with the same marks and the same re-ranking.
QVector<double> acceptacionsMotor(const QString &path, const QVector<QPair<int, int>> &exercicis, bool perCategoria)
{
    store::Database db = store::Database::open(path);
    scoring::Opcions opcions;
    opcions.totals = scoring::OpcionsTotals::de(10, 10, false);
    opcions.perCategoria = perCategoria;
    scoring::EntornFix entorn(db, opcions, scoring::ComptarJutges(db));
    scoring::DeskEngine desk(entorn);
    desk.v().ConvertDeduccio = false;
    desk.v().RegistreVisible = true;
    desk.v().XarxaPC = true;
    QVector<double> v;
    for (const auto &[bib, aparell] : exercicis) {
        desk.v().ColumnaAparellDemanada = aparell + 5;
        desk.setTxNum(QString::number(bib));
        desk.BuscarNum();
        desk.entrarCaixa({Caixa::D, 0});
        desk.setText({Caixa::D, 0}, QStringLiteral("5,5"));
        desk.sortirCaixa({Caixa::D, 0});
        desk.entrarCaixa({Caixa::E, 2});
        desk.setText({Caixa::E, 2}, QStringLiteral("8"));
        desk.sortirCaixa({Caixa::E, 2});
        QElapsedTimer t;
        t.start();
        desk.AcceptarExercici();
        v << ms(t);
    }
    return v;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QApplication app(argc, argv);
    auto env = testsupport::programaCablejat(3);
    const QString path = env->path(QStringLiteral("bench.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 3000;
    spec.categories = 20;
    spec.clubs = 40;
    spec.apparatusPerIndividual = 4;
    spec.withMarks = true;
    spec.markedShare = 0.75;
    testsupport::buildCompetition(path, spec);
    {
        store::Database db = store::Database::open(path);
        testsupport::addJudgesPanel(db);
    }
    const QString copia = env->path(QStringLiteral("motor.mdb"));
    testsupport::copyWritable(path, copia);
    const QVector<QPair<int, int>> exercicis = exercicisPendents(path);

    // A control computer of the shared file: network on from the saved profile.
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
    common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), QStringLiteral("600"));
    st::NomBaseDades = path;
    st::OpcioNotaMaximaE = 10;
    st::CodisOrdreGim = QStringLiteral("1");
    common::ScopedScriptedDialogs dialogs;
    shell::MDIForm1 principal;
    principal.carregar();
    principal.resize(1280, 720);
    principal.show();
    QPointer<Form2> f = competition_window::openForm2(&principal);
    if (!f) {
        std::printf("the competition window did not open\ntarget: competition window at 3000 gymnasts: not met\n");
        return 1;
    }
    f->Form_Activate();
    pendents();
    auto *adapter = dynamic_cast<competition_window::DeskAdapter *>(&f->desk());
    scoring::DeskWidget *w = adapter ? adapter->widget() : nullptr;
    auto *sg = f->findChild<QTableView *>(QStringLiteral("SgGim"));
    auto *dt = sg ? qobject_cast<competition_window::GimModel *>(sg->model()) : nullptr;
    if (!w || !dt) {
        std::printf("the competition window has no desk or no list\ntarget: competition window at 3000 gymnasts: not met\n");
        return 1;
    }
    w->v().ConvertDeduccio = false;
    const bool perCategoria = st::OpcioRanquinCat != 0;

    // ---- Acceptance ----
    QVector<double> finestra;
    int errades = 0;
    for (const auto &[bib, aparell] : exercicis) {
        f->Variables.ColumnaAparellDemanada = aparell + 5;
        f->desk().setNumberText(QString::number(bib));
        f->desk().BtNum_Click();
        pendents();
        QLineEdit *d0 = w->caixa({Caixa::D, 0});
        d0->setFocus();
        teclejar(d0, QStringLiteral("5,5"));
        for (int pas = 0; pas < 14 && QApplication::focusWidget() != w->caixa({Caixa::Nota, 0}); ++pas) {
            if (QApplication::focusWidget() == w->caixa({Caixa::E, 2}))
                teclejar(QApplication::focusWidget(), QStringLiteral("8"));
            tecla(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        }
        QLineEdit *nota = w->caixa({Caixa::Nota, 0});
        const QString total = nota->text();
        QElapsedTimer t;
        t.start();
        tecla(nota, Qt::Key_Return, QStringLiteral("\r"));
        pendents();
        const int fila = dt->filaDorsal(bib);
        const QString mostrat = fila >= 0 ? dt->data(dt->index(fila, aparell + 5)).toString() : QString();
        finestra << ms(t);
        if (total.isEmpty() || mostrat.trimmed() != total.trimmed())
            ++errades;
    }
    const Stats acceptar = testsupport::percentils(finestra);
    const Stats motor = testsupport::percentils(acceptacionsMotor(copia, exercicis, perCategoria));

    // ---- Sort of the list by all-around ----
    QElapsedTimer t;
    QAction *perTotal = f->findChild<QAction *>(QStringLiteral("MnuOpcionsOrdre(6)"));
    double ordenar = -1;
    if (perTotal) {
        t.start();
        perTotal->trigger();
        pendents();
        testsupport::readFirstScreen(sg->model());
        ordenar = ms(t);
    }
    const double ordenarTerra =
        selectMs(path, QStringLiteral("select Dorsal from gim where Cognoms <> '' order by Cognoms asc, Total desc"));

    // ---- Classification tab ----
    double pestanya = -1;
    if (QAction *clas = f->findChild<QAction *>(QStringLiteral("MnuOpcionsClas"))) {
        t.start();
        clas->trigger();
        pendents();
        if (auto *g = f->findChild<QTableView *>(QStringLiteral("SgClas")); g && g->isVisible())
            testsupport::readFirstScreen(g->model());
        pestanya = ms(t);
    }
    const double pestanyaTerra =
        selectMs(path, QStringLiteral("select Dorsal, Cognoms, Club, Categoria, Total from gim where Conjunt = 0 and Categoria = ? "
                                      "order by Total desc"),
                 {testsupport::fixtureCategory(0, spec)});

    // ---- All-around ranking window ----
    t.start();
    shell::rankingWindows().open(shell::RanquingIndividual);
    pendents();
    for (QTableView *g : principal.findChildren<QTableView *>())
        if (g->isVisible() && g->window() != f->window() && g->objectName() != QLatin1String("SgGim"))
            testsupport::readFirstScreen(g->model());
    const double ranquing = shell::rankingWindows().isOpen(shell::RanquingIndividual) ? ms(t) : -1;
    const double ranquingTerra = selectMs(
        path, QStringLiteral("select Dorsal, Cognoms, Club, Categoria, Total, RanTot from gim where Conjunt = 0 order by Total desc"));

    std::printf("%-44s %10s %10s %10s %10s\n", "step", "median ms", "p95 ms", "floor med", "floor p95");
    std::printf("%-44s %10.2f %10.2f %10.2f %10.2f\n", "accept key to list row updated (50)", acceptar.median,
                acceptar.p95, motor.median, motor.p95);
    std::printf("%-44s %10.2f %10s %10.2f\n", "list sorted by all-around", ordenar, "", ordenarTerra);
    std::printf("%-44s %10.2f %10s %10.2f\n", "classification tab opened", pestanya, "", pestanyaTerra);
    std::printf("%-44s %10.2f %10s %10.2f\n", "all-around ranking window opened", ranquing, "", ranquingTerra);
    if (errades)
        std::printf("acceptances whose list row did not show the mark: %d\n", errades);
    if (!dialogs->messages().isEmpty())
        std::printf("unexpected messages: %d (last: %s)\n", int(dialogs->messages().size()),
                    qPrintable(dialogs->lastMessage().text));

    const double ratio = motor.p95 > 0 ? acceptar.p95 / motor.p95 : 0;
    std::printf("acceptance p95 %.1f ms (target < 150 ms), %.1fx the engine's p95 (target <= 10x)\n", acceptar.p95, ratio);
    const bool met = errades == 0 && acceptar.p95 < 150 && ratio <= 10 && ordenar >= 0 && ordenar < 500 && pestanya >= 0 &&
                     pestanya < 500 && ranquing >= 0 && ranquing < 500;
    f->close();
    pendents();
    std::printf("target: acceptance under 150 ms p95 and within 10x the engine, sort, tab and ranking window under 500 ms: %s\n",
                met ? "met" : "not met");
    return 0;
}
