// The organiser and the check driven as a user drives them: the subdivision list, the bib box and
// its keys, the grid's keys and clicks, the combination boxes, saving from the toolbar with the
// questions about results, closing with the check shown when something is wrong.
#include <QStyle>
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
#include <QRadioButton>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "common/messages.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "passage_order/ui/form21.h"
#include "passage_order/ui/form25.h"
#include "passage_order/ui/form28.h"
#include "passage_order/ui/form6.h"
#include "passage_order/ui/horari.h"
#include "passage_order/sorteig.h"
#include "passagefixture.h"
#include "scoring/correccions.h"
#include "store/database.h"
#include "support/passosllista.h"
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

    // Closes the organiser over an incomplete order: the check is shown and closed.
    void tancarAmbControl(Form21 &f)
    {
        bool vist = false;
        quanAparegui<Form6>([](Form6 *w) { w->BtSortir()->click(); }, &vist);
        f.close();
        QVERIFY(vist);
    }

    // Places the late entry 13 and saves from the toolbar with these answers: the first question
    // asked is the one about the exercises with results.
    void gravarAmbNouvingut(Form21 &f, const QList<QMessageBox::StandardButton> &respostes, const QString &pregunta)
    {
        dialogs.clear();
        f.TxNum()->setFocus();
        teclejar(f.TxNum(), QStringLiteral("13"), Qt::Key_Return);
        QCOMPARE(f.ControlGravar, 1);
        for (const QMessageBox::StandardButton b : respostes)
            dialogs.answerButton(b);
        f.boto(1)->trigger();
        QCOMPARE(dialogs.messages().size(), respostes.size());
        QCOMPARE(dialogs.messages().first().text, pregunta);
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
        // 19 new subdivisions, a separator, and the one the grid holds.
        QCOMPARE(f->CbSub()->count(), 21);
        QCOMPARE(f->CbSub()->itemText(0), QStringLiteral("  2ª Subdivisió"));
        QCOMPARE(f->CbSub()->itemText(20), QStringLiteral("Inserir a la 1ª Subdivisió"));
        QCOMPARE(f->ControlGravar, 0);
        QVERIFY(f->GdRot()->isColumnHidden(ModelOrdrePas::ColRotacio));
        // The order and the bib columns hold five digits without cutting them.
        const int marges = 2 * (f->GdRot()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f->GdRot()) + 1);
        for (int c : {int(ModelOrdrePas::ColOrdrePas), int(ModelOrdrePas::ColNum)})
            QVERIFY(f->GdRot()->columnWidth(c) - marges >= f->GdRot()->fontMetrics().horizontalAdvance(QStringLiteral("30000")));
        f->ControlGravar = 0;
        f->close();
        QCOMPARE(dialogs.messages().size(), 0);
    }

    // The draw's summary follows the number of subdivisions the organiser chooses.
    void drawSummaryFollowsSubdivisions()
    {
        competicio();
        auto f = obrir();
        QVERIFY(f);
        Form25 w(*f);
        w.Form_Load();
        w.PlanificarSorteig();
        QVERIFY2(w.TxPanel()->text().startsWith(m(544) + QLatin1Char(' ')), qPrintable(w.TxPanel()->text()));
        w.CbSub()->setFocus();
        QTest::keyClick(w.CbSub(), Qt::Key_Down);
        QCOMPARE(w.CbSub()->currentText(), QStringLiteral("2"));
        QCOMPARE(w.TxPanel()->text(), QStringLiteral("Aquesta competició està formada per 2 subdivisions. Els grups són de 2 "
                                                     "gimnastes/conjunts (Aprox.), per un total de 3."));
        f->ControlGravar = 0;
        tancarAmbControl(*f);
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
        QCOMPARE(dialogs.lastMessage().text, QStringLiteral("ATENCIÓ : Hi ha 1 gimnastes amb resultats. Vols esborrar-los ?"));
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

    // An exercise accepted as not scored holds a result as a scored one does: saving the order
    // with a late entry placed counts it in the question and, answered No, keeps it accepted and
    // not scored, the scored one scored and the open one open; Yes twice erases what it counted.
    void noScoreSurvivesTheSave()
    {
        const QString path = competicio();
        ordreComplet(path);
        store::Database db = store::Database::open(path);
        fx::afegirGim(db, 13, QStringLiteral("Cognom13, Nom"), QStringLiteral("Aleví"));
        db.execute(QStringLiteral("update Rot set NoPuntuar = true, Control = 1, NumCon = 1 where Num = 10 and Aparell = 3"));
        db.execute(QStringLiteral("update Rot set D1 = '5.000', Total = '14.250', Control = 1, NumCon = 2 "
                                  "where Num = 11 and Aparell = 3"));
        const auto pilota = [&] {
            return db.rows(QStringLiteral("select Num, Control, NoPuntuar, D1, Total, NumCon from Rot "
                                          "where Aparell = 3 and Num < 13 order by Num"));
        };
        const QList<QVariantList> abans = pilota();
        QCOMPARE(abans.value(0), (QVariantList{10, 1, -1, QVariant(), QVariant(), 1}));
        QCOMPARE(abans.value(2), (QVariantList{12, 0, 0, QVariant(), QVariant(), QVariant()}));
        auto f = obrir();
        QVERIFY(f);
        const QString pregunta = QStringLiteral("ATENCIÓ : Hi ha 2 gimnastes amb resultats. Vols esborrar-los ?");

        gravarAmbNouvingut(*f, {QMessageBox::No}, pregunta);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(pilota(), abans);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 13);

        gravarAmbNouvingut(*f, {QMessageBox::Yes, QMessageBox::Yes}, pregunta);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 14);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Total is not null or NoPuntuar <> 0 "
                                          "or Control <> 0 or NumCon is not null")).toInt(), 0);
        dialogs.clear();
        tancarAmbControl(*f);
    }

    // Marks stored on an exercise without a total yet (a scorer's desk storing part of the strip,
    // a judge's phone), and an acceptance with no mark at all, are a result like a total: saving the
    // order with a late entry placed counts them in the question and, answered No, keeps every
    // exercise with exactly its marks and state (an empty text is no mark, and a box a scorer
    // emptied stays noted); Yes twice erases them all.
    void storedMarksSurviveTheSave()
    {
        struct Cas {
            const char *nom;
            int dorsal;
            int aparell;
            const char *notes;  // what the desk, a phone or the acceptance stored
            bool resultat;
        };
        const Cas casos[] = {
            {"desk, part of the strip", 10, 2, "D1 = '3.500', D2 = '2.100'", true},
            {"phone judge's mark", 11, 2, "E3 = '8.300'", true},
            {"phone penalty", 12, 2, "PANALO = '0.30'", true},
            {"time only", 10, 4, "TEMPS = '1:32'", true},
            {"accepted as not scored", 12, 3, "NoPuntuar = true, Control = 1, NumCon = 1", true},
            {"accepted with no mark", 11, 4, "Control = 1, NumCon = 3", true},
            {"scored", 10, 3, "D1 = '5.000', E1 = '8.100', TOTAL = '13.100', Control = 1, NumCon = 2", true},
            {"open, empty texts", 11, 3, "E2 = '', TEMPS = ' '", false},
        };
        const QString columnes = QStringLiteral(
            "D1, D2, D3, D4, A1, A2, A3, A4, E1, E2, E3, E4, E5, E6, PANAL, PANALL, PANALT, PANALO, TEMPS, TOTALD, "
            "TOTALD1, TOTALD2, TOTALA, TOTALE, TOTALEXE, EXEELE, EXPEXE, TOTAL, NumCon, NoPuntuar, Control");
        QVariantList buida;
        for (int i = 0; i < columnes.count(QLatin1Char(',')) - 2; ++i)
            buida << QVariant();
        buida << QVariant() << 0 << 0;

        const QString path = competicio();
        ordreComplet(path);
        store::Database db = store::Database::open(path);
        fx::afegirGim(db, 13, QStringLiteral("Cognom13, Nom"), QStringLiteral("Aleví"));
        QHash<int, qint64> claus;
        for (const QVariantList &g : db.rows(QStringLiteral("select Dorsal, IdGim from gim")))
            claus.insert(g.value(0).toInt(), g.value(1).toLongLong());
        // Each exercise by its participant's key and apparatus.
        const auto exercici = [&](const Cas &c) {
            return db.rows(QStringLiteral("select %1 from Rot where Aparell = ? and Num = "
                                          "(select Dorsal from gim where IdGim = ?)").arg(columnes),
                           {c.aparell, claus.value(c.dorsal)});
        };
        QHash<QString, QList<QVariantList>> abans;
        for (const Cas &c : casos) {
            db.execute(QStringLiteral("update Rot set %1 where Num = ? and Aparell = ?").arg(QLatin1String(c.notes)),
                       {c.dorsal, c.aparell});
            abans.insert(QLatin1String(c.nom), exercici(c));
        }
        // The scorer emptied the phone's mark of the open exercise: the next fetch keeps it empty.
        scoring::anotarCorreccions(db, 11, 3, {QStringLiteral("E2")});

        auto f = obrir();
        QVERIFY(f);
        const QString pregunta = QStringLiteral("ATENCIÓ : Hi ha 3 gimnastes amb resultats. Vols esborrar-los ?");
        gravarAmbNouvingut(*f, {QMessageBox::No}, pregunta);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 13);
        for (const Cas &c : casos)
            QVERIFY2(exercici(c) == (c.resultat ? abans.value(QLatin1String(c.nom)) : QList<QVariantList>{buida}),
                     c.nom);
        QCOMPARE(scoring::correccionsDesades(db, 11, 3), QStringList{QStringLiteral("E2")});

        gravarAmbNouvingut(*f, {QMessageBox::Yes, QMessageBox::Yes}, pregunta);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 14);
        for (const Cas &c : casos)
            QVERIFY2(exercici(c) == QList<QVariantList>{buida}, c.nom);
        QVERIFY(scoring::correccionsDesades(db, 11, 3).isEmpty());
        dialogs.clear();
        tancarAmbControl(*f);
    }

    // Another computer moves the participants' bibs while the organiser holds changes: saving (from
    // the toolbar, or on closing) writes nothing, says why and loads the order of passage again,
    // whose rows stay with their participants.
    void staleSaveReloads()
    {
        namespace passos = testsupport::passos;
        const QString path = competicio();
        ordreComplet(path);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("update Rot set Total = '9.000', Control = 1 where Num = 12 and Aparell = 2"));
        auto f = obrir();
        QVERIFY(f);
        f->model().setFilaActual(5);
        f->StFormat_ButtonClick(3);
        QCOMPARE(f->ControlGravar, 1);
        passos::canviarDorsal(db, 12, 50);
        const auto files = [&] { return db.scalar(QStringLiteral("select count(*) from Rot")).toInt(); };
        const auto dorsalsGraella = [&] {
            QSet<QString> d;
            for (const passage_order::FilaOrdre &fila : f->model().files())
                if (fila.esCompetidor())
                    d.insert(fila.num);
            return d;
        };
        dialogs.answerButton(QMessageBox::No);  // keeps the accepted result
        f->boto(1)->trigger();
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.lastMessage().text, m(1240));
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(f->ControlGravar, 0);
        QCOMPARE(files(), 12);
        QCOMPARE(dorsalsGraella(), (QSet<QString>{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("50")}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 50 and Total = '9.000'")).toInt(), 1);
        QCOMPARE(passos::incoherencies(db), QStringList());

        // On closing, after a renumbering elsewhere.
        dialogs.clear();
        f->model().setFilaActual(5);
        f->StFormat_ButtonClick(3);
        passos::renumerar(db);
        dialogs.answerButton(QMessageBox::Yes);  // save the changes
        dialogs.answerButton(QMessageBox::No);   // keeps the accepted result
        f->close();
        QCOMPARE(dialogs.messages().size(), 3);
        QCOMPARE(dialogs.lastMessage().text, m(1240));
        QCOMPARE(files(), 12);
        QCOMPARE(passos::incoherencies(db), QStringList());
    }

    // Another computer places a participant from her form while the organiser holds changes (nobody's
    // bib changes): saving writes nothing, says the order of passage changed, and loads it again
    // with her rows, which the organiser's grid would have dropped.
    void saveAfterAPlacementElsewhereReloads()
    {
        namespace passos = testsupport::passos;
        const QString path = competicio();
        ordreComplet(path);
        store::Database db = store::Database::open(path);
        fx::afegirGim(db, 13, QStringLiteral("Cognom13, Nom"), QStringLiteral("Aleví"));
        auto f = obrir();
        QVERIFY(f);
        f->model().setFilaActual(5);
        f->StFormat_ButtonClick(3);
        QCOMPARE(f->ControlGravar, 1);
        passos::recollocar(db, 13, {2, 3});
        const QStringList abans = [&] {
            QStringList out;
            for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot order by OrdrePas")))
                out << QStringLiteral("%1/%2/%3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt());
            return out;
        }();
        f->boto(1)->trigger();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().text, m(1275));
        QCOMPARE(dialogs.lastMessage().icon, QMessageBox::Warning);
        dialogs.clear();
        QCOMPARE(f->ControlGravar, 0);
        QStringList ara;
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell, OrdrePas from Rot order by OrdrePas")))
            ara << QStringLiteral("%1/%2/%3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt());
        QCOMPARE(ara, abans);
        int seves = 0;
        for (const passage_order::FilaOrdre &fila : f->model().files())
            seves += fila.esCompetidor() && fila.num == QLatin1String("13");
        QCOMPARE(seves, 2);
        // Saved again from the grid as it now stands: her rows stay.
        f->model().setFilaActual(1);
        f->StFormat_ButtonClick(3);
        f->boto(1)->trigger();
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 13")).toInt(), 2);
        QCOMPARE(passos::incoherencies(db), QStringList());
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
        QVERIFY(passage_order::ui::entradesBuides(passage_order::ui::hooks()).isEmpty());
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
    // ---- The organiser's tools, through the program's wiring -----------------------------------

    // The automatic button completes the rotations and offers to save; with later rotations
    // present it asks first, and No leaves the grid as it was.
    void automaticFromTheToolbar()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            for (int b = 10; b <= 12; ++b)
                fx::afegirRot(db, b, b - 8, 1, 1, b - 9);
        }
        passage_order::ui::hooks() = HooksOrganitzador{};
        installProgramWiring();
        Form21 f(nullptr);
        QVERIFY(f.Form_Load());
        f.show();
        dialogs.answerButton(QMessageBox::Yes);  // save
        f.boto(5)->trigger();
        QCOMPARE(dialogs.lastMessage().text, m(320));
        QCOMPARE(grid(f), (QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 3 r1", "12 4 r1", "10 3 r2", "11 4 r2",
                                       "12 5 r2", "10 4 r3", "11 5 r3", "12 2 r3", "10 5 r4", "11 2 r4", "12 3 r4"}));
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select count(*) from Rot")).toInt(), 12);
        QCOMPARE(f.ControlGravar, 0);
        QVERIFY(f.Panel3D2()->isVisible());

        dialogs.clear();
        dialogs.answerButton(QMessageBox::No);
        const QStringList abans = grid(f);
        f.boto(5)->trigger();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.lastMessage().text, m(326));
        QCOMPARE(grid(f), abans);

        f.StFormat_ButtonClick(2);
        dialogs.clear();
        f.boto(5)->trigger();
        QCOMPARE(dialogs.lastMessage().text, m(324));
        f.ControlGravar = 0;
        f.close();
        passage_order::ui::hooks() = HooksOrganitzador{};
    }

    // The draw: the warnings about groupings some gymnasts lack, the plan's summary, a fixed-seed
    // draw into two subdivisions, then the organiser offers the completion and builds it.
    void drawFromTheToolbar()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            for (int b = 13; b <= 16; ++b)
                fx::afegirGim(db, b, QStringLiteral("Cognom%1, Nom").arg(b), QStringLiteral("Aleví"));
        }
        passage_order::ui::hooks() = HooksOrganitzador{};
        installProgramWiring();
        generadorSorteig() = [] { return fontAleatoria(2024); };
        Form21 f(nullptr);
        QVERIFY(f.Form_Load());
        f.show();

        bool vist = false;
        QString resum;
        bool grupsDesactivat = false;
        quanAparegui<Form25>(
            [&](Form25 *w) {
                grupsDesactivat = !w->OpSorteig(3)->isEnabled();
                w->CbSub()->setCurrentText(QStringLiteral("2"));
                w->BtTest()->click();
                resum = w->TxPanel()->text();
                dialogs.answerButton(QMessageBox::Yes);  // complete the rotations now
                dialogs.answerButton(QMessageBox::Yes);  // and save
                w->BtAcord()->click();
            },
            &vist);
        f.boto(7)->trigger();
        QVERIFY(vist);
        QVERIFY(grupsDesactivat);
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("És imposible realitzar un sorteig agrupat per GRUPS. Hi han 7 gimnastes que no el tenen difinit."));
        QCOMPARE(resum, QStringLiteral("Aquesta competició està formada per 2 subdivisions. Els grups són de 4 gimnastes/conjunts (Aprox.), per un total de 7."));
        QCOMPARE(st::AccioOrganitzador, 0);
        QVERIFY(dialogs.messages().size() >= 3);
        QCOMPARE(dialogs.messages().at(dialogs.messages().size() - 2).text, m(343));
        // Two subdivisions of the drawn competitors, four rotations each.
        const QStringList g = grid(f);
        QCOMPARE(g.filter(QRegularExpression(QStringLiteral("^H "))).size(), 2);
        QCOMPARE(g.size(), 2 + 7 * 4);
        QCOMPARE(g.at(0), QStringLiteral("H PRIMERA SUBDIVISIÓ"));
        QCOMPARE(g.indexOf(QStringLiteral("H SEGONA SUBDIVISIÓ")), 1 + 4 * 4);
        QStringList primers;
        for (int i = 1; i <= 4; ++i)
            primers << g.at(i).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(f.ControlGravar, 0);
        QCOMPARE(f.AutomaticPendent, 0);
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select count(distinct Subdivisio) from Rot")).toInt(), 2);
        generadorSorteig() = [] { return fontDelRellotge(); };
        f.close();
        passage_order::ui::hooks() = HooksOrganitzador{};
    }

    // A predefined order: the clubs chosen in the predefined-order window are drawn in that order,
    // the others left out; a value with an apostrophe selects its members.
    void predefinedOrder()
    {
        const QString path = competicio();
        store::Database::open(path).execute(QStringLiteral("update gim set Club = 'L''Escola' where Dorsal = 12"));
        auto f = obrir();
        QVERIFY(f);
        generadorSorteig() = [] { return fontAleatoria(9); };
        Form25 w(*f);
        w.Form_Load();
        w.OpSorteig(1)->click();
        QVERIFY(w.OpOrdre(0)->isChecked());
        bool vist = false;
        QStringList esquerra;
        quanAparegui<Form28>(
            [&](Form28 *p) {
                for (int i = 0; i < p->LsImLlistat()->count(); ++i)
                    esquerra << p->LsImLlistat()->item(i)->text();
                p->LsImLlistat()->setCurrentRow(1);
                p->BtDeLlistat()->click();
                dialogs.answerButton(QMessageBox::No);
                p->BtImSortir()->click();
            },
            &vist);
        w.BtOrdreSele()->click();
        QVERIFY(vist);
        QCOMPARE(esquerra, (QStringList{"Club A", "L'Escola"}));
        QCOMPARE(w.form28()->seleccio(), QStringList{"L'Escola"});
        QCOMPARE(dialogs.messages().first().text, QStringLiteral("T'has deixat de seleccionar 1 equip. El vols incloure al llistat ?"));
        QVERIFY(!w.OpOrdre(0)->isChecked() && !w.OpOrdre(1)->isChecked() && !w.OpOrdre(2)->isChecked());
        QVERIFY(w.TxPanel()->text().endsWith(QStringLiteral("per un total de 1.")));
        // Closed from its frame, the predefined-order window drops the order: the plan falls back to
        // the random order of every club.
        quanAparegui<Form28>([](Form28 *p) { p->close(); });
        w.BtOrdreSele()->click();
        QVERIFY(!w.form28());
        QVERIFY(w.OpOrdre(0)->isChecked());
        QVERIFY(w.TxPanel()->text().endsWith(QStringLiteral("per un total de 1.")));  // not rewritten
        w.BtTest()->click();
        QVERIFY(w.TxPanel()->text().endsWith(QStringLiteral("per un total de 3.")));
        quanAparegui<Form28>([](Form28 *p) {
            p->LsImLlistat()->setCurrentRow(1);
            p->BtDeLlistat()->click();
            p->LsImLlistat()->setCurrentRow(0);
            p->BtDeLlistat()->click();
            p->BtImSortir()->click();
        });
        w.BtOrdreSele()->click();
        QCOMPARE(w.form28()->seleccio(), (QStringList{"L'Escola", "Club A"}));
        QVERIFY(w.form28()->isHidden());
        w.OpSorteig(1)->click();
        QVERIFY(!w.form28());
        quanAparegui<Form28>([](Form28 *p) {
            p->LsImLlistat()->setCurrentRow(1);
            p->BtDeLlistat()->click();
            p->BtImSortir()->click();
        });
        dialogs.answerButton(QMessageBox::No);
        w.BtOrdreSele()->click();
        dialogs.clear();
        w.BtAcord()->click();
        QCOMPARE(grid(*f), QStringList{"12 2 r1"});
        QCOMPARE(st::AccioOrganitzador, 1);
        QVERIFY(!w.form28());
        st::AccioOrganitzador = 0;
        generadorSorteig() = [] { return fontDelRellotge(); };
        f->ControlGravar = 0;
        tancarAmbControl(*f);
    }

    // The subdivision list offers the subdivisions the grid holds as well as new ones: choosing one
    // the grid holds makes its last row current, so a late entry inserted then goes at its end;
    // choosing a new one puts its header where the current row is, above the first when the first
    // row is current. Either way the saved passage follows the subdivisions, in grid order within
    // each, and the reload shows it so.
    void insertIntoASubdivision_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("filaActual");
        QTest::addColumn<QStringList>("graella");
        QTest::addColumn<QList<QVariantList>>("passada");
        QTest::newRow("into the first subdivision")
            << QStringLiteral("Inserir a la 1ª Subdivisió") << 4
            << QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 2 r1", "13 2 r1", "H SEGONA SUBDIVISIÓ", "12 2 r1"}
            << QList<QVariantList>{{1, 1, 10}, {2, 1, 11}, {3, 1, 13}, {4, 2, 12}};
        QTest::newRow("into the second subdivision")
            << QStringLiteral("Inserir a la 2ª Subdivisió") << 0
            << QStringList{"H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 2 r1", "H SEGONA SUBDIVISIÓ", "12 2 r1", "13 2 r1"}
            << QList<QVariantList>{{1, 1, 10}, {2, 1, 11}, {3, 2, 12}, {4, 2, 13}};
        QTest::newRow("a new third subdivision above the first")
            << QStringLiteral("  3ª Subdivisió") << 0
            << QStringList{"H TERCERA SUBDIVISIÓ", "13 2 r1", "H PRIMERA SUBDIVISIÓ", "10 2 r1", "11 2 r1",
                           "H SEGONA SUBDIVISIÓ", "12 2 r1"}
            << QList<QVariantList>{{1, 1, 10}, {2, 1, 11}, {3, 2, 12}, {4, 3, 13}};
    }

    void insertIntoASubdivision()
    {
        QFETCH(QString, entrada);
        QFETCH(int, filaActual);
        QFETCH(QStringList, graella);
        QFETCH(QList<QVariantList>, passada);
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 1, 1, 2);
        fx::afegirRot(db, 12, 2, 2, 1, 3);
        fx::afegirGim(db, 13, QStringLiteral("Cognom13, Nom"), QStringLiteral("Aleví"));
        auto f = obrir();
        QVERIFY(f);
        QCOMPARE(f->CbSub()->count(), 18 + 1 + 2);
        const int i = f->CbSub()->findText(entrada);
        QVERIFY(i >= 0);
        f->model().setFilaActual(filaActual);
        f->CbSub()->setCurrentIndex(i);
        emit f->CbSub()->activated(i);
        QVERIFY(f->TxNum()->hasFocus());
        teclejar(f->TxNum(), QStringLiteral("13"), Qt::Key_Return);
        QCOMPARE(grid(*f), graella);
        f->boto(1)->trigger();
        QCOMPARE(dialogs.messages().size(), 0);
        QCOMPARE(db.rows(QStringLiteral("select OrdrePas, Subdivisio, Num from Rot order by OrdrePas")), passada);
        QCOMPARE(grid(*f).first(), QStringLiteral("H PRIMERA SUBDIVISIÓ"));
        // The list offers the subdivisions saved, the new one among them.
        QVERIFY(f->CbSub()->findText(QStringLiteral("Inserir a la %1ª Subdivisió").arg(passada.last().value(1).toInt())) >= 0);
        dialogs.clear();
        tancarAmbControl(*f);
    }

    // The schedule: one row per subdivision; a start time typed with a point is stored normalised,
    // a second ":" cannot be typed; the exercise time comes from its list of 36 and cannot be typed.
    void scheduleWindow()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            fx::afegirRot(db, 10, 2, 1, 1, 1);
            fx::afegirRot(db, 11, 2, 2, 1, 2);
        }
        passage_order::ui::hooks() = HooksOrganitzador{};
        installProgramWiring();
        Form21 f(nullptr);
        QVERIFY(f.Form_Load());
        f.show();
        bool vist = false;
        int files = 0, opcions = 0;
        QString tipus;
        quanAparegui<Horari>(
            [&](Horari *h) {
                QTableWidget *t = h->SgAuto();
                files = t->rowCount();
                const auto editor = [t](int row) {
                    QCoreApplication::processEvents();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    t->setCurrentCell(row, 1);
                    t->editItem(t->item(row, 1));
                    return t->findChild<QLineEdit *>(QStringLiteral("TxHE"));
                };
                QLineEdit *ed = editor(0);
                QVERIFY(ed);
                QTest::keyClicks(ed, QStringLiteral("9.30"));
                QTest::keyClick(ed, Qt::Key_Return);
                ed = editor(1);
                QVERIFY(ed);
                QTest::keyClicks(ed, QStringLiteral("17::3"));
                tipus = ed->text();
                QTest::keyClick(ed, Qt::Key_Return);
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                t->setCurrentCell(0, 2);
                QTest::keyClick(t, Qt::Key_5);
                QCOMPARE(t->item(0, 2)->text(), QString());
                t->editItem(t->item(0, 2));
                auto *combo = t->findChild<QComboBox *>(QStringLiteral("SdTim"));
                QVERIFY(combo);
                opcions = combo->count();
                combo->setCurrentText(QStringLiteral("2'30"));
                QTest::keyClick(combo, Qt::Key_Tab);
                h->BtSortir()->click();
            },
            &vist);
        f.boto(8)->trigger();
        QVERIFY(vist);
        QCOMPARE(files, 2);
        QCOMPARE(tipus, QStringLiteral("17:3"));
        QCOMPARE(opcions, 36);
        QCOMPARE(store::Database::open(path).rows(QStringLiteral("select Subdivisio, HE, HC from Horari order by Subdivisio")),
                 (QList<QVariantList>{{1, QStringLiteral("9:30"), QStringLiteral("2'30")}, {2, QStringLiteral("17:30"), QVariant()}}));
        tancarAmbControl(f);
        passage_order::ui::hooks() = HooksOrganitzador{};
    }

    // Another computer's schedule work between the window's load and an edit of subdivision 2's
    // start time (a new time, or the time emptied): the edit lands on subdivision 2's row and only
    // in the start time, or, when subdivision 2 left the schedule, nowhere, said; subdivision 3,
    // added since on the row id subdivision 2 had, is never touched.
    void scheduleEditAfterAnotherComputer_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<bool>("buidar");
        const char *const noms[] = {"nothing", "exercise time changed", "subdivision 2 left",
                                    "subdivision 2 left, 3 on its row id", "subdivision 2 left and came back"};
        for (int pas = 0; pas < 5; ++pas)
            for (bool buidar : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(noms[pas]),
                                                                      buidar ? QStringLiteral("emptied")
                                                                             : QStringLiteral("edited"))))
                    << pas << buidar;
    }

    void scheduleEditAfterAnotherComputer()
    {
        QFETCH(int, pas);
        QFETCH(bool, buidar);
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        fx::afegirRot(db, 11, 2, 2, 1, 2);
        fx::afegirRot(db, 12, 2, 1, 1, 3);
        sincronitzarHorari(db);
        db.execute(QStringLiteral("update Horari set HE = '9:00', HC = '2''' where Subdivisio = 1"));
        db.execute(QStringLiteral("update Horari set HE = '11:00', HC = '2''30' where Subdivisio = 2"));
        const qint64 filaDe2 = db.scalar(QStringLiteral("select rowid from Horari where Subdivisio = 2")).toLongLong();

        Horari h;
        QVERIFY(h.Form_Load());
        h.show();
        QTableWidget *t = h.SgAuto();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("2"));

        // The other computer's step, then its schedule brought in step as its window's opening does.
        switch (pas) {
        case 1: db.execute(QStringLiteral("update Horari set HC = '4''10' where Subdivisio = 2")); break;
        case 2: db.execute(QStringLiteral("update Rot set Subdivisio = 1 where Num = 11")); break;
        case 3:
            db.execute(QStringLiteral("update Rot set Subdivisio = 1 where Num = 11"));
            sincronitzarHorari(db);
            db.execute(QStringLiteral("update Rot set Subdivisio = 3, HEscalfament = '16:00' where Num = 12"));
            break;
        case 4:
            db.execute(QStringLiteral("update Rot set Subdivisio = 1 where Num = 11"));
            sincronitzarHorari(db);
            db.execute(QStringLiteral("update Rot set Subdivisio = 2, HEscalfament = '12:00' where Num = 11"));
            break;
        default: break;
        }
        sincronitzarHorari(db);
        if (pas == 3)
            QCOMPARE(db.scalar(QStringLiteral("select rowid from Horari where Subdivisio = 3")).toLongLong(), filaDe2);

        // The cursor on the start time opens its editor; the one of the first row goes.
        QCoreApplication::processEvents();
        t->setCurrentCell(1, 1);
        t->editItem(t->item(1, 1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *ed = t->findChild<QLineEdit *>(QStringLiteral("TxHE"));
        QVERIFY(ed);
        QCOMPARE(ed->text(), QStringLiteral("11:00"));
        ed->selectAll();
        if (buidar)
            QTest::keyClick(ed, Qt::Key_Backspace);
        else
            QTest::keyClicks(ed, QStringLiteral("10.15"));
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();

        const QVariant nou = buidar ? QVariant() : QVariant(QStringLiteral("10:15"));
        QList<QVariantList> esperat{{1, QStringLiteral("9:00"), QStringLiteral("2'")}};
        switch (pas) {
        case 0: esperat << QVariantList{2, nou, QStringLiteral("2'30")}; break;
        case 1: esperat << QVariantList{2, nou, QStringLiteral("4'10")}; break;
        case 3: esperat << QVariantList{3, QStringLiteral("16:00"), QVariant()}; break;
        case 4: esperat << QVariantList{2, nou, QVariant()}; break;
        default: break;
        }
        QCOMPARE(db.rows(QStringLiteral("select Subdivisio, HE, HC from Horari order by Subdivisio")), esperat);
        const bool perdut = pas == 2 || pas == 3;
        QCOMPARE(dialogs.messages().size(), perdut ? 1 : 0);
        if (perdut) {
            QCOMPARE(dialogs.lastMessage().text, m(1330));
            // The window shows the schedule as the file holds it now.
            const auto darrera = [t] { return t->item(t->rowCount() - 1, 0) ? t->item(t->rowCount() - 1, 0)->text() : QString(); };
            QTRY_COMPARE(darrera(), esperat.last().value(0).toString());
            QCOMPARE(t->rowCount(), int(esperat.size()));
        }
    }

    // A value typed into a cell whose editor is still open when the window goes is stored while the
    // window is whole: when the window is closed (its close box, Escape on it) and when it is
    // deleted unclosed (its competition window goes).
    void scheduleEditorOpenWhenTheWindowGoes_data()
    {
        QTest::addColumn<int>("com");  // 0 closed, 1 rejected, 2 deleted
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("esperat");
        for (int com = 0; com < 3; ++com) {
            const char *const noms[] = {"closed", "rejected", "deleted unclosed"};
            QTest::newRow(qPrintable(QStringLiteral("%1, start time").arg(QLatin1String(noms[com]))))
                << com << 1 << QStringLiteral("HE") << QStringLiteral("10:30");
            QTest::newRow(qPrintable(QStringLiteral("%1, time per exercise").arg(QLatin1String(noms[com]))))
                << com << 2 << QStringLiteral("HC") << tempsExercici().value(3);
        }
    }

    void scheduleEditorOpenWhenTheWindowGoes()
    {
        QFETCH(int, com);
        QFETCH(int, columna);
        QFETCH(QString, camp);
        QFETCH(QString, esperat);
        const QString path = competicio();
        store::Database db = store::Database::open(path);
        fx::afegirRot(db, 10, 2, 1, 1, 1);
        sincronitzarHorari(db);
        db.execute(QStringLiteral("update Horari set HE = '9:00', HC = '2''' where Subdivisio = 1"));
        dialogs.clear();
        auto *h = new Horari;
        QVERIFY(h->Form_Load());
        h->show();
        QTableWidget *t = h->SgAuto();
        QCoreApplication::processEvents();
        t->setCurrentCell(0, columna);
        t->editItem(t->item(0, columna));
        if (columna == 1) {
            auto *ed = t->findChild<QLineEdit *>(QStringLiteral("TxHE"));
            QVERIFY(ed);
            ed->selectAll();
            QTest::keyClicks(ed, QStringLiteral("10.30"));
        } else {
            auto *ed = t->findChild<QComboBox *>(QStringLiteral("SdTim"));
            QVERIFY(ed);
            ed->setCurrentIndex(3);
        }
        if (com == 0)
            QVERIFY(h->close());
        if (com == 1)
            h->reject();
        delete h;
        QCOMPARE(db.scalar(QStringLiteral("select %1 from Horari where Subdivisio = 1").arg(camp)).toString(), esperat);
        QCOMPARE(dialogs.messages().size(), 0);
    }

    // The competition window's renumbering shows the wait window through the wiring and closes the
    // gaps in the order of passage.
    void renumberingShowsTheWaitWindow()
    {
        const QString path = competicio();
        {
            store::Database db = store::Database::open(path);
            fx::afegirRot(db, 10, 2, 1, 1, 1);
            fx::afegirRot(db, 11, 2, 1, 1, 4);
        }
        competition_window::hooks() = competition_window::Hooks{};
        installProgramWiring();
        QStringList textos;
        auto original = competition_window::hooks().finestraProgres;
        competition_window::hooks().finestraProgres = [&](const QString &t) {
            original(t);
            QWidget *w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("Buscar") && top->isVisible())
                    w = top;
            textos << (w ? w->findChild<QLabel *>()->text() : QStringLiteral("(none)"));
        };
        QPointer<competition_window::Form2> f = competition_window::openForm2(nullptr);
        QVERIFY(f);
        f->RecalcularOrdredePas();
        QCOMPARE(textos, (QStringList{"Actualitzant Ordre de Pas", "(none)"}));
        QCOMPARE(store::Database::open(path).rows(QStringLiteral("select OrdrePas from Rot order by OrdrePas")),
                 (QList<QVariantList>{{1}, {2}}));
        f->close();
        QTRY_VERIFY(f.isNull());
        competition_window::hooks() = competition_window::Hooks{};
        passage_order::ui::hooks() = HooksOrganitzador{};
    }
};

TORVEL_TEST_CLASS(TstPassageWindows)
#include "tst_passage_windows.moc"
