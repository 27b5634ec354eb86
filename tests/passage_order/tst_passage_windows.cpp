// The organiser and the check driven as a user drives them: the subdivision list, the bib box and
// its keys, the grid's keys and clicks, the combination boxes, saving from the toolbar with the
// questions about results, closing with the check shown when something is wrong.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "common/messages.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "passage_order/ui/form21.h"
#include "passage_order/ui/form6.h"
#include "passagefixture.h"
#include "store/database.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "wiring.h"

using namespace passage_order;
using namespace passage_order::ui;
namespace fx = passagefixture;
namespace st = common::state;

namespace {

QString m(int code)
{
    return common::Missatge(code, 1);
}

// Runs f on the modal window of type T as soon as it is shown (for windows run with exec()).
template <typename T>
void quanAparegui(std::function<void(T *)> f, bool *vist = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f, vist] {
        if (T *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            if (vist)
                *vist = true;
            f(w);
        }
    });
    timer->start();
}

QStringList grid(Form21 &f)
{
    QStringList out;
    for (const FilaOrdre &r : f.model().files())
        out << (r.esCompetidor() ? QStringLiteral("%1 %2 r%3").arg(r.num).arg(r.aparell).arg(r.rotacio)
                                 : QStringLiteral("H ") + r.nom);
    return out;
}

void teclejar(QWidget *w, const QString &text, Qt::Key final = Qt::Key_unknown)
{
    QTest::keyClicks(w, text);
    if (final != Qt::Key_unknown)
        QTest::keyClick(w, final);
}

void clicarCella(QTableView *view, int row, int column)
{
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TstPassageWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    int fitxers = 0;
    int seguentGimnasta = 0, buscarSubdivisions = 0, numPosat = -1;

    // Bibs 10-12 of "Aleví" (hoop, ball, clubs, ribbon); Rot as the caller fills it.
    QString competicio()
    {
        const QString path = env->path(QStringLiteral("w%1.mdb").arg(++fitxers));
        fx::crearCompeticio(path);
        store::Database db = store::Database::open(path);
        fx::afegirCategoria(db, QStringLiteral("Aleví"), QStringLiteral("2345"));
        for (int b = 10; b <= 12; ++b)
            fx::afegirGim(db, b, QStringLiteral("Cognom%1, Nom").arg(b), QStringLiteral("Aleví"));
        st::NomBaseDades = path;
        return path;
    }

    HooksOrganitzador hooksDeProva()
    {
        HooksOrganitzador h;
        h.captioOrdrePas = [] { return common::Missatge(195, 1); };
        h.SeguentGimnasta = [this] {
            ++seguentGimnasta;
            st::NumActual = 11;
        };
        h.BuscarSubdivisions = [this] { ++buscarSubdivisions; };
        h.posarNumActual = [this](int num) { numPosat = num; };
        return h;
    }

    std::unique_ptr<Form21> obrir()
    {
        auto f = std::make_unique<Form21>(nullptr, hooksDeProva());
        if (!f->Form_Load())
            return nullptr;
        f->show();
        QApplication::setActiveWindow(f.get());
        if (!QTest::qWaitForWindowActive(f.get()))
            return nullptr;
        return f;
    }

    // The whole order of passage of bibs 10-12, in one subdivision, saved.
    void ordreComplet(const QString &path)
    {
        store::Database db = store::Database::open(path);
        int ordre = 0;
        for (int rotacio = 1; rotacio <= 4; ++rotacio)
            for (int b = 10; b <= 12; ++b)
                fx::afegirRot(db, b, 2 + (b - 10 + rotacio - 1) % 4, 1, rotacio, ++ordre);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
    }

    void init()
    {
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        st::AccioOrganitzador = 0;
        st::NumSubdivisions = 0;
        st::AnarAGimnasta = 0;
        st::ResultatsCanviats = 0;
        seguentGimnasta = buscarSubdivisions = 0;
        numPosat = -1;
    }

    void cleanup() { common::Dialogs::setBackend(nullptr); }

    // The window opens on the stored order: caption, the combination read from the file, the
    // subdivision list without the subdivisions used, the grid with its headers.
    void opens()
    {
        const QString path = competicio();
        ordreComplet(path);
        store::Database::open(path).execute(QStringLiteral("update Dades set CombiApa = 4"));
        auto f = obrir();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Ordre de Pas"));
        QVERIFY(!f->ChCom(0)->isChecked());
        QVERIFY(f->ChCom(1)->isChecked());
        QCOMPARE(f->model().rowCount(), 13);
        QCOMPARE(f->model().fila(0).nom, QStringLiteral("PRIMERA SUBDIVISIÓ"));
        QCOMPARE(st::NumSubdivisions, 1);
        QCOMPARE(f->CbSub()->count(), 19);
        QCOMPARE(f->CbSub()->itemText(0), QStringLiteral("  2ª Subdivisió"));
        QCOMPARE(f->ControlGravar, 0);
        QVERIFY(f->GdRot()->isColumnHidden(ModelOrdrePas::ColRotacio));
        f->ControlGravar = 0;
        f->close();
        QCOMPARE(dialogs.messages().size(), 0);
    }

    // Building an order by hand: a header from the list, bibs typed with Enter, the refusals, the
    // keys of the grid, the move to another apparatus with the mouse, the combination boxes.
    void editsTheGrid()
    {
        const QString path = competicio();
        auto f = obrir();
        QVERIFY(f);
        QCOMPARE(f->model().rowCount(), 0);
        QCOMPARE(f->CbSub()->count(), 20);

        emit f->CbSub()->activated(0);
        QCOMPARE(grid(*f), QStringList{QStringLiteral("H PRIMERA SUBDIVISIÓ")});
        QCOMPARE(st::NumSubdivisions, 1);
        QCOMPARE(f->CbSub()->itemText(0), QStringLiteral("  2ª Subdivisió"));
        QCOMPARE(f->ControlGravar, 1);

        f->TxNum()->setFocus();
        teclejar(f->TxNum(), QStringLiteral("1x0"), Qt::Key_Return);  // the letter is refused
        teclejar(f->TxNum(), QStringLiteral("11"), Qt::Key_Return);
        QCOMPARE(grid(*f), (QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 2 r1"}));
        QCOMPARE(f->TxNum()->selectedText(), QStringLiteral("11"));

        // Bib 10 four more times: three apparatus left, then the message.
        for (int i = 0; i < 4; ++i)
            teclejar(f->TxNum(), QStringLiteral("10"), Qt::Key_Return);
        QCOMPARE(f->model().rowCount(), 6);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().title, QStringLiteral("Control de Aparells"));
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("La gimnasta 10 COGNOM10, NOM ja té assignats tots els aparells."));
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Critical);
        teclejar(f->TxNum(), QStringLiteral("99"), Qt::Key_Return);
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("El número 99 no existeix."));
        QCOMPARE(dialogs.lastMessage().title, m(321));
        dialogs.clear();

        // "+" searches; the grid's digits go to the bib box.
        f->TxNum()->setText(QStringLiteral("11"));
        QTest::keyClick(f->TxNum(), Qt::Key_Plus);
        QCOMPARE(f->model().filaActual(), 2);
        f->GdRot()->setFocus();
        QTest::keyClick(f->GdRot(), Qt::Key_1);
        QCOMPARE(f->TxNum()->text(), QStringLiteral("1"));
        QVERIFY(f->TxNum()->hasFocus());

        // A click on the ribbon cell moves the row; a click on the name takes its bib.
        clicarCella(f->GdRot(), 2, ModelOrdrePas::columnaAparell(5));
        QCOMPARE(f->model().fila(2).aparell, 5);
        clicarCella(f->GdRot(), 2, ModelOrdrePas::columnaAparell(1));  // rope: not performed
        QCOMPARE(f->model().fila(2).aparell, 5);
        clicarCella(f->GdRot(), 1, ModelOrdrePas::ColNom);
        QCOMPARE(f->TxNum()->text(), QStringLiteral("10"));

        // Delete in the grid on the header: asked, No keeps its rows in subdivision 0.
        f->model().setFilaActual(0);
        f->GdRot()->setFocus();
        dialogs.answerButton(QMessageBox::No);
        QTest::keyClick(f->GdRot(), Qt::Key_Delete);
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("Vols esborrar tots els elements associats a la primera Subdivisió ?"));
        QCOMPARE(dialogs.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(f->model().rowCount(), 5);
        QCOMPARE(st::NumSubdivisions, 0);
        QCOMPARE(f->CbSub()->itemText(0), QStringLiteral("  1ª Subdivisió"));
        dialogs.clear();

        // The combination boxes exclude each other and are written at once.
        f->ChCom(0)->click();
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select CombiApa from Dades")).toInt(), 2);
        f->ChCom(1)->click();
        QVERIFY(!f->ChCom(0)->isChecked());
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select CombiApa from Dades")).toInt(), 4);

        // Closing with changes: not saved on No; the check then finds the order incomplete and
        // shows itself; the competition window gets the exercise in progress back.
        dialogs.answerButton(QMessageBox::No);
        bool vist = false;
        quanAparegui<Form6>([](Form6 *w) { w->BtSortir()->click(); }, &vist);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QCOMPARE(dialogs.messages().first().text, m(320));
        QVERIFY(vist);
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select count(*) from Rot")).toInt(), 0);
        QCOMPARE(seguentGimnasta, 1);
        QCOMPARE(buscarSubdivisions, 1);
        QCOMPARE(numPosat, 11);
    }

    // Save from the toolbar with results stored: No keeps them on the exercises still in the grid,
    // Yes twice erases them; the grid is reloaded at the same place.
    void savesFromTheToolbar()
    {
        const QString path = competicio();
        ordreComplet(path);
        store::Database::open(path).execute(QStringLiteral("update Rot set Total = '9.000', Control = 1 where Num = 10"));
        auto f = obrir();
        QVERIFY(f);
        f->model().setFilaActual(5);
        f->StFormat_ButtonClick(3);  // deletes 11's second exercise
        QCOMPARE(f->ControlGravar, 1);
        dialogs.answerButton(QMessageBox::No);
        f->boto(1)->trigger();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("ATENCIÓ : Hi ha 4 gimnastes amb resultats. Vols esborrar-los ?"));
        QCOMPARE(dialogs.lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(f->ControlGravar, 0);
        QCOMPARE(f->model().filaActual(), 5);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 11);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Total = '9.000' and Control = 1")).toInt(), 4);
        QCOMPARE(db.scalar(QStringLiteral("select max(OrdrePas) from Rot")).toInt(), 11);

        dialogs.clear();
        f->StFormat_ButtonClick(3);
        dialogs.answerButton(QMessageBox::Yes);
        dialogs.answerButton(QMessageBox::Yes);
        f->StFormat_ButtonClick(1);
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.lastMessage().text, m(348));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Total is not null")).toInt(), 0);
        QCOMPARE(st::ResultatsCanviats, 1);

        // Control: the check shown modal lists the two exercises deleted.
        dialogs.clear();
        bool vist = false;
        QStringList llista2;
        quanAparegui<Form6>(
            [&](Form6 *w) {
                for (int i = 0; i < w->List2()->count(); ++i)
                    llista2 << w->List2()->item(i)->text();
                QCOMPARE(w->windowTitle(), QStringLiteral("Control Ordre de Pas"));
                w->BtSortir()->click();
            },
            &vist);
        f->StFormat_ButtonClick(9);
        QVERIFY(vist);
        QCOMPARE(llista2.size(), 2);
        // Closing runs the check again and shows it, as two exercises are still missing.
        vist = false;
        quanAparegui<Form6>([](Form6 *w) { w->BtSortir()->click(); }, &vist);
        f->close();
        QVERIFY(vist);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Through the program's wiring: the competition window's order-of-passage button opens the
    // organiser under that command's caption; a bib typed there lands in the grid, and closing saves
    // on request, checks the order and puts the exercise in progress back in the window's bib box.
    void opensFromTheCompetitionWindow()
    {
        const QString path = competicio();
        ordreComplet(path);
        store::Database::open(path).execute(QStringLiteral("delete from Rot where Num = 12 and Rotacio = 4"));
        competition_window::hooks() = competition_window::Hooks{};
        passage_order::ui::hooks() = HooksOrganitzador{};
        installProgramWiring();
        QVERIFY(passage_order::ui::entradesBuides(passage_order::ui::hooks()).size() == 3);
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        dialogs.clear();

        bool vist = false;
        QString titol;
        QStringList files;
        quanAparegui<Form21>(
            [&](Form21 *o) {
                titol = o->windowTitle();
                o->model().setFilaActual(o->model().rowCount() - 1);
                teclejar(o->TxNum(), QStringLiteral("12"), Qt::Key_Return);
                files = grid(*o);
                dialogs.answerButton(QMessageBox::Yes);  // save the change on closing
                o->boto(11)->trigger();
            },
            &vist);
        f->TbManten_ButtonClick(7);
        QVERIFY(vist);
        QCOMPARE(titol, QStringLiteral("Ordre de Pas"));
        QCOMPARE(files.size(), 13);
        QCOMPARE(files.last(), QStringLiteral("12 3 r4"));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().text, m(320));
        // Saved, complete: the check stayed hidden; the first exercise is the one in progress.
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select count(*) from Rot")).toInt(), 12);
        QCOMPARE(st::NumActual, 10);
        QCOMPARE(f->desk().numberText(), QStringLiteral("10"));
        f->close();
        QTRY_VERIFY(f.isNull());
        competition_window::hooks() = competition_window::Hooks{};
        passage_order::ui::hooks() = HooksOrganitzador{};
    }

    // The check removes a double and asks the organiser to reload; the organiser's next activation
    // reloads its grid from Rot.
    void checkAsksForReload()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            fx::treureClauRot(db);
        }
        ordreComplet(path);
        {
            store::Database db = store::Database::open(path);
            fx::afegirRot(db, 10, 2, 1, 5, 13);
        }
        auto f = obrir();
        QVERIFY(f);
        QCOMPARE(f->model().rowCount(), 14);
        bool vist = false;
        QString llista3;
        quanAparegui<Form6>(
            [&](Form6 *w) {
                llista3 = w->List3()->item(0)->text();
                w->BtSortir()->click();
            },
            &vist);
        f->StFormat_ButtonClick(9);
        QVERIFY(vist);
        QVERIFY(llista3.startsWith(QStringLiteral("Esborrat ... DUPLICAT L'APARELL DE CÈRCOL : 10")));
        QCOMPARE(st::AccioOrganitzador, 0);
        QCOMPARE(f->model().rowCount(), 13);
        f->close();
    }
};

TORVEL_TEST_CLASS(TstPassageWindows)
#include "tst_passage_windows.moc"
