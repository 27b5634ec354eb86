// The tasks checklist of the competition window: filling from the file and the fold keys, ticks
// stored only from the check-box column, folding a group, help texts, and the tasks that open the
// workstation options dialog with its preset or do nothing without the right.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include "common/messages.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/tasques.h"
#include "competition_window/ui/form2.h"
#include "competition_window/ui/restring.h"
#include "form2controls.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace competition_window;
namespace st = common::state;

class TstTasques : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    common::ScriptedDialogBackend dialogs;

    std::unique_ptr<Form2> obrir()
    {
        st::NomBaseDades = path;
        hooks().SeguentGimnasta = [] { st::SeguentTrobat = 0; };
        auto f = std::make_unique<Form2>(nullptr);
        f->setDesk(std::make_unique<Desk>());
        hooks().omplirTasques = [p = f.get()] { p->omplirTasques(); };
        hooks().clickTasques = [p = f.get()] { p->LsTareas_Click(); };
        if (!f->Form_Load())
            return nullptr;
        f->Form_Activate();
        return f;
    }

    // The window shown with the tasks tab on view; null when it cannot be.
    std::unique_ptr<Form2> obrirAmbTasques()
    {
        auto f = obrir();
        if (!f)
            return nullptr;
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        if (!ctl(f).PnClas()->isVisible())
            ctl(f).MnuOpcionsTasques()->trigger();
        if (!ctl(f).LsTareas()->isVisible())
            return nullptr;
        return f;
    }

    static QList<int> items(Form2 &f)
    {
        QList<int> n;
        QListWidget *l = ctl(&f).LsTareas();
        for (int i = 0; i < l->count(); ++i)
            n << l->item(i)->data(Qt::UserRole).toInt();
        return n;
    }

    static int fila(Form2 &f, int n) { return items(f).indexOf(n); }

    static QList<int> tots(std::initializer_list<std::pair<int, int>> rangs)
    {
        QList<int> r;
        for (auto [a, b] : rangs)
            for (int i = a; i <= b; ++i)
                r << i;
        return r;
    }

    // Presses the mouse on an item at x pixels from the list's left edge.
    static void premer(Form2 &f, int n, int x)
    {
        QListWidget *l = ctl(&f).LsTareas();
        const QRect r = l->visualItemRect(l->item(fila(f, n)));
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }

    bool tick(int n)
    {
        store::Database db = store::Database::open(path);
        return db.scalar(QStringLiteral("select [%1] from Tasques").arg(n)).toInt() != 0;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Tasques.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.withMarks = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Tasques"));
    }

    void init()
    {
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        hooks() = Hooks{};
        st::Idioma = 1;
        st::CodisOrdreGim = QStringLiteral("1");
        st::TascaActual = 0;
    }

    void cleanup() { common::Dialogs::setBackend(nullptr); }

    void fillingAndFolding()
    {
        auto f = obrir();
        QVERIFY(f);
        // The first filling creates the row and stores the three group keys.
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Tasques")).toInt(), 1);
        for (const char *k : {"OcultarAbansCompe", "OcultarDespresCompe", "OcultarXarxaCompe"})
            QCOMPARE(common::Settings::read(QStringLiteral("LlistatCompe"), QString::fromLatin1(k)), QStringLiteral("True"));
        QCOMPARE(items(*f), tots({{1, 25}}));
        QListWidget *l = ctl(f).LsTareas();
        QCOMPARE(l->item(0)->text(), QStringLiteral("ABANS DE LA COMPETICIÓ"));
        QCOMPARE(l->item(1)->text(), QStringLiteral("\tDades de la competició"));
        QCOMPARE(l->item(fila(*f, 22))->text(), QStringLiteral("\tConfigurar ordenador de PILOTA"));
        QCOMPARE(l->currentRow(), 0);
        // Double-clicking the first title folds group 1, the title stays selected.
        l->setCurrentRow(0);
        f->LsTareas_DblClick();
        QCOMPARE(items(*f), tots({{1, 1}, {14, 25}}));
        QCOMPARE(l->currentRow(), 0);
        QCOMPARE(common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarAbansCompe")), QStringLiteral("False"));
        l->setCurrentRow(fila(*f, 14));
        f->LsTareas_DblClick();
        l->setCurrentRow(fila(*f, 17));
        f->LsTareas_DblClick();
        QCOMPARE(items(*f), QList<int>({1, 14, 17}));
        QCOMPARE(ctl(f).SpTareas()->findChild<QLabel *>()->text(), QStringLiteral("{doble click} Expandir"));
    }

    void ticksStoredFromTheCheckBoxColumnOnly()
    {
        auto f = obrirAmbTasques();
        QVERIFY(f);
        QListWidget *l = ctl(f).LsTareas();
        // A press on the text, then the tick changes: it springs back, nothing stored.
        premer(*f, 9, 150);
        l->item(fila(*f, 9))->setCheckState(Qt::Checked);
        QCOMPARE(l->item(fila(*f, 9))->checkState(), Qt::Unchecked);
        QVERIFY(!tick(9));
        // A press in the check-box column: the tick is stored, and so is the next one by keyboard.
        premer(*f, 9, 4);
        l->item(fila(*f, 9))->setCheckState(Qt::Checked);
        QVERIFY(tick(9));
        l->item(fila(*f, 14))->setCheckState(Qt::Checked);
        QVERIFY(tick(14));
        // A new filling reads the ticks from the file.
        f->OMPLIRLLISTATTASQUES();
        QCOMPARE(l->item(fila(*f, 9))->checkState(), Qt::Checked);
        QVERIFY(f->close());
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update Tasques set [9] = false, [14] = false"));
    }

    // A tick the competition file refuses (another computer holds its write lock past the wait):
    // said with the cause, and the tick springs back to what the file holds.
    void tickRefusedByTheFileIsSaid()
    {
        auto f = obrirAmbTasques();
        QVERIFY(f);
        QListWidget *l = ctl(f).LsTareas();
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            // The press in the check-box column ticks it.
            premer(*f, 9, 4);
        }
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.lastMessage().text.startsWith(common::Missatge(1114, 1)), qPrintable(dialogs.lastMessage().text));
        QCOMPARE(l->item(fila(*f, 9))->checkState(), Qt::Unchecked);
        QVERIFY(!tick(9));
        dialogs.clear();
        QVERIFY(f->close());
    }

    void helpTexts()
    {
        auto f = obrir();
        QVERIFY(f);
        QListWidget *l = ctl(f).LsTareas();
        l->setCurrentRow(fila(*f, 24));
        QCOMPARE(ctl(f).SpTareas()->findChild<QLabel *>()->text(), QStringLiteral("{doble click} Accés directe"));
        l->setCurrentRow(fila(*f, 18));
        QVERIFY(ctl(f).SpTareas()->findChild<QLabel *>()->text().startsWith(
            QStringLiteral("{doble click} Accés directe - Configurar ordenador Control de la Competició - ")));
    }

    // Task 19 opens the workstation options dialog with the viewer preset; task 7 does nothing
    // when this computer may not use the judges.
    void doubleClickedTasks()
    {
        common::Settings::write(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarJut"), QStringLiteral("0"));
        auto f = obrir();
        QVERIFY(f);
        QListWidget *l = ctl(f).LsTareas();
        bool visor = false, xarxa = false;
        int tasca = 0;
        QTimer::singleShot(0, [&] {
            if (auto *r = qobject_cast<Restring *>(QApplication::activeModalWidget())) {
                visor = r->OpXarxa[1]->isChecked();
                xarxa = r->ChAct->isChecked();
                tasca = st::TascaActual;
                r->reject();
            }
        });
        l->setCurrentRow(fila(*f, 19));
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila(*f, 19))).center());
        if (tasca == 0)
            f->LsTareas_DblClick();
        QVERIFY(visor && xarxa);
        QCOMPARE(tasca, 19);
        QCOMPARE(st::TascaActual, 0);
        QCOMPARE(items(*f), tots({{1, 25}}));

        QStringList ordres;
        hooks().ordre = [&ordres](const QString &o) { ordres << o; };
        QVERIFY(!ctl(f).MnuFitxerJutges()->isEnabled());
        l->setCurrentRow(fila(*f, 7));
        f->LsTareas_DblClick();
        l->setCurrentRow(fila(*f, 2));
        f->LsTareas_DblClick();
        QCOMPARE(ordres, QStringList({QStringLiteral("Tasca2")}));
    }

    // A task too long for the panel wraps as one block: every line starts at the task's indent,
    // past the check box and past the start of a group title.
    void wrappedTaskKeepsItsIndent()
    {
        auto f = obrirAmbTasques();
        QVERIFY(f);
        QListWidget *l = ctl(f).LsTareas();
        testsupport::processarPendents();
        const int linia = l->fontMetrics().lineSpacing();
        const QRect tasca = l->visualItemRect(l->item(fila(*f, 12)));
        const QRect titol = l->visualItemRect(l->item(fila(*f, 14)));
        const int linies = qRound(double(tasca.height()) / linia);
        QVERIFY2(linies >= 2, "task 12 fits one line: the panel is too wide for the case");
        const QImage img = l->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Where the blue text of a band of rows begins.
        const auto inici = [&img](int left, int right, int top, int bottom) {
            for (int x = left; x <= right; ++x)
                for (int y = top; y <= bottom; ++y) {
                    const QRgb p = img.pixel(x, y);
                    if (qBlue(p) > 160 && qRed(p) < 110 && qGreen(p) < 110)
                        return x;
                }
            return -1;
        };
        const int banda = tasca.height() / linies;
        const int primera = inici(tasca.left(), tasca.right(), tasca.top(), tasca.top() + banda - 1);
        const int darrera = inici(tasca.left(), tasca.right(), tasca.bottom() - banda + 1, tasca.bottom());
        const int capcalera = inici(titol.left(), titol.right(), titol.top(), titol.bottom());
        QVERIFY(primera >= 0 && darrera >= 0 && capcalera >= 0);
        QVERIFY2(qAbs(darrera - primera) <= 3, qPrintable(QStringLiteral("first line at %1, last at %2").arg(primera).arg(darrera)));
        QVERIFY2(darrera > capcalera + 5, qPrintable(QStringLiteral("last line at %1, title at %2").arg(darrera).arg(capcalera)));
        QVERIFY(f->close());
    }

    void storedTicks()
    {
        store::Database db = store::Database::open(path);
        tasques::escriure(db, 25, true);
        const QVector<bool> t = tasques::llegir(db);
        QCOMPARE(t.size(), 25);
        QVERIFY(t[24] && !t[0]);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Tasques")).toInt(), 1);
        tasques::escriure(db, 25, false);
    }
};

TORVEL_TEST_CLASS(TstTasques)
#include "tst_tasques.moc"
