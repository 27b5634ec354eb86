// The contest-per-category window driven by its widgets: opening brings the table in line with the
// categories in use and the registry's names, the drop-down sets a row's contest and marks the
// options dialog changed, the grid takes no keys, clearing asks for the rows chosen, and closing
// sets the dialog's contest option (contest I, per category, or the question about the categories
// without a contest).
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "ranking/ui/concurso.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;

namespace {

// The options dialog as the window sees it.
struct Dialeg {
    int concurVell = 1;
    int multi = 0;
    bool cancelar = true;
    QList<int> seleccionats;
    ranking::DialegConcursos hooks()
    {
        ranking::DialegConcursos d;
        d.captionsConcurs = [] {
            return QStringList{"Concurs I", "Concurs II", "Concurs III", "Concurs IV", "Concurs Modificat"};
        };
        d.concurVell = [this] { return concurVell; };
        d.modificacioMultiConcurs = [this] { return multi; };
        d.setModificacioMultiConcurs = [this](int v) { multi = v; };
        d.desactivarCancelar = [this] { cancelar = false; };
        d.seleccionarConcurs = [this](int i) { seleccionats << i; };
        return d;
    }
};

// The user opens a row's drop-down and clicks a name.
void triar(ranking::Concurso &w, int fila, const QString &nom)
{
    auto *c = qobject_cast<QComboBox *>(w.SgAuto->cellWidget(fila, 1));
    QVERIFY(c);
    const int i = c->findText(nom);
    QVERIFY(i >= 0);
    c->showPopup();
    QAbstractItemView *v = c->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(i, 0)).center());
    QCOMPARE(c->currentText(), nom);
}

}  // namespace

class TstContestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;
    QString path;

    QVariant valor(const QString &sql, const QVariantList &p = {})
    {
        store::Database db = store::Database::open(path);
        return db.scalar(sql, p);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        path = env->path(QStringLiteral("Concursos.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.categories = 3;
        spec.withMarks = false;
        spec.apostrophes = true;
        testsupport::buildCompetition(path, spec);
        st::NomBaseDades = path;
    }

    void init()
    {
        store::Database db = store::Database::open(path);
        db.execute("delete from Concurs");
    }

    // A category no longer in use goes, the new ones come; names follow the numbers; the grid takes no
    // keys; choosing contest III sets its number and marks the dialog changed; every category with a
    // contest closes on the per-category option.
    void openChooseAndClose()
    {
        {
            store::Database db = store::Database::open(path);
            db.execute("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values ('Vella', 'x', 1, 2, 0)");
            db.execute("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values (?, 'Old name', 2, 2, 0)",
                       {testsupport::fixtureCategory(1, testsupport::FixtureSpec())});
        }
        Dialeg d;
        d.concurVell = 6;
        common::ScopedScriptedDialogs dialogs;
        ranking::Concurso w(d.hooks());
        w.show();
        QCOMPARE(w.SgAuto->rowCount(), 3);
        QCOMPARE(valor("select count(*) from Concurs where Categoria = 'Vella'").toInt(), 0);
        QCOMPARE(valor("select NomConcurs from Concurs where Concurs = 2").toString(), QStringLiteral("Concurs II"));
        QCOMPARE(w.SgAuto->item(0, 0)->text(), testsupport::fixtureCategory(0, testsupport::FixtureSpec()));

        w.SgAuto->setFocus();
        w.SgAuto->setCurrentCell(0, 1);
        QTest::keyClicks(w.SgAuto, "Concurs");
        QTest::keyClick(w.SgAuto, Qt::Key_Delete);
        QCOMPARE(valor("select count(*) from Concurs where NomConcurs <> ''").toInt(), 1);

        triar(w, 0, "Concurs III");
        QCOMPARE(valor("select Concurs from Concurs where Categoria = ?", {w.SgAuto->item(0, 0)->text()}).toInt(), 3);
        QCOMPARE(valor("select Opti from Concurs where Categoria = ?", {w.SgAuto->item(0, 0)->text()}).toInt(), 2);
        QCOMPARE(d.multi, 1);
        triar(w, 2, "Concurs Modificat");
        QCOMPARE(valor("select Opti from Concurs where Categoria = ?", {w.SgAuto->item(2, 0)->text()}).toInt(), 1);

        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(d.seleccionats, QList<int>{5});
        QVERIFY(!d.cancelar);
        QVERIFY(!w.isVisible());
        QCOMPARE(valor("select count(*) from Concurs where Control <> 0").toInt(), 0);
    }

    // A category without a contest is asked about by name: Yes keeps the window open, No removes every
    // contest name (numbers stay) and closes on contest I.
    void closingQuestion()
    {
        Dialeg d;
        common::ScopedScriptedDialogs dialogs;
        ranking::Concurso w(d.hooks());
        w.show();
        triar(w, 0, "Concurs II");
        triar(w, 1, "Concurs I");
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        const QString sense = w.SgAuto->item(2, 0)->text();
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(101) + ' ' + sense.toUpper() + ' ' + common::Missatge(102));
        QCOMPARE(dialogs->lastMessage().title, common::Missatge(103) + ' ' + common::Missatge(92).toLower());
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::Yes);
        QVERIFY(w.isVisible());
        QVERIFY(d.seleccionats.isEmpty());
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(d.seleccionats, QList<int>{0});
        QVERIFY(d.cancelar);
        QCOMPARE(valor("select count(*) from Concurs where NomConcurs <> ''").toInt(), 0);
        QCOMPARE(valor("select count(*) from Concurs where Concurs is not null").toInt(), 2);

        // The next opening gives the numbered categories their names back; with none at all the window
        // closes on contest I without a question.
        Dialeg d2;
        ranking::Concurso w2(d2.hooks());
        QCOMPARE(valor("select count(*) from Concurs where NomConcurs <> ''").toInt(), 2);
        {
            store::Database db = store::Database::open(path);
            db.execute("update Concurs set NomConcurs = '', Concurs = NULL");
        }
        dialogs->clear();
        QTest::mouseClick(w2.BtSortir, Qt::LeftButton);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(d2.seleccionats, QList<int>{0});
    }

    // Clearing three rows asks with their number; No changes nothing, Yes clears them.
    void clearRows()
    {
        Dialeg d;
        common::ScopedScriptedDialogs dialogs;
        ranking::Concurso w(d.hooks());
        w.show();
        for (int i = 0; i < 3; ++i)
            triar(w, i, "Concurs I");
        w.SgAuto->selectAll();
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtBorrar, Qt::LeftButton);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(98) + " 3 " + common::Missatge(99).toLower() + " ?.");
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(valor("select count(*) from Concurs where NomConcurs <> ''").toInt(), 3);
        QVERIFY(w.SgAuto->selectionModel()->selectedRows().isEmpty());
        w.SgAuto->selectAll();
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(w.BtBorrar, Qt::LeftButton);
        QCOMPARE(valor("select count(*) from Concurs where NomConcurs <> '' or Concurs is not null").toInt(), 0);
        QCOMPARE(valor("select count(*) from Concurs where Control = 1").toInt(), 3);
        // One row: its category by name.
        w.SgAuto->setCurrentCell(1, 1);
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtBorrar, Qt::LeftButton);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(97) + ' ' + w.SgAuto->item(1, 0)->text().toUpper() + " ?.");
    }

    // Another computer between the window's opening and a choice (or a clearing) on one category's
    // row: the write finds the row by its category inside the write; a category whose row went
    // (another opening took it out with the category) is said and nothing is written, neither on
    // the category given its row id since; a category that came back takes the choice.
    void writesFindTheCategory_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<bool>("netejar");
        const char *const noms[] = {"nothing", "row gone", "row gone, another category on its row id",
                                    "row gone and the category back"};
        for (int pas = 0; pas < 4; ++pas)
            for (bool netejar : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(noms[pas]),
                                                                      netejar ? QStringLiteral("cleared")
                                                                              : QStringLiteral("chosen"))))
                    << pas << netejar;
    }

    void writesFindTheCategory()
    {
        QFETCH(int, pas);
        QFETCH(bool, netejar);
        Dialeg d;
        common::ScopedScriptedDialogs dialogs;
        ranking::Concurso w(d.hooks());
        w.show();
        store::Database db = store::Database::open(path);
        db.execute("update Concurs set NomConcurs = 'Concurs I', Concurs = 1, Opti = 2, Control = 0");
        const QList<QVariantList> darrera = db.rows("select rowid, Categoria from Concurs order by rowid desc limit 1");
        const qint64 rowid = darrera.first().value(0).toLongLong();
        const QString categoria = darrera.first().value(1).toString();
        int fila = -1;
        for (int i = 0; i < w.SgAuto->rowCount(); ++i)
            if (w.SgAuto->item(i, 0)->text() == categoria)
                fila = i;
        QVERIFY(fila >= 0);

        if (pas >= 1)
            db.execute("delete from Concurs where Categoria = ?", {categoria});
        if (pas == 2)
            db.execute("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values ('Nova', 'Concurs I', 1, 2, 0)");
        if (pas == 3)
            db.execute("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values (?, 'Concurs I', 1, 2, 0)",
                       {categoria});
        if (pas == 2)
            QCOMPARE(db.scalar("select rowid from Concurs where Categoria = 'Nova'").toLongLong(), rowid);
        const QList<QVariantList> altres =
            db.rows("select Categoria, NomConcurs, Concurs, Opti, Control from Concurs where Categoria <> ? order by Categoria",
                    {categoria});

        if (netejar) {
            w.SgAuto->setCurrentCell(fila, 1);
            dialogs->answerButton(QMessageBox::Yes);
            QTest::mouseClick(w.BtBorrar, Qt::LeftButton);
            QCOMPARE(dialogs->messages().first().text, common::Missatge(97) + ' ' + categoria.toUpper() + " ?.");
        } else {
            triar(w, fila, "Concurs III");
        }
        QCoreApplication::processEvents();

        // The other categories' rows as they were; this one's as the choice made it, or gone.
        QCOMPARE(db.rows("select Categoria, NomConcurs, Concurs, Opti, Control from Concurs where Categoria <> ? "
                         "order by Categoria",
                         {categoria}),
                 altres);
        const QList<QVariantList> seva = db.rows("select NomConcurs, Concurs, Opti, Control from Concurs where Categoria = ?",
                                                 {categoria});
        const bool perduda = pas == 1 || pas == 2;
        if (perduda) {
            QVERIFY(seva.isEmpty());
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(1330));
            QCOMPARE(dialogs->messages().size(), netejar ? 2 : 1);
        } else {
            QCOMPARE(seva, (QList<QVariantList>{netejar ? QVariantList{QString(), QVariant(), QVariant(), 1}
                                                        : QVariantList{QStringLiteral("Concurs III"), 3, 2, 0}}));
            QCOMPARE(dialogs->messages().size(), netejar ? 1 : 0);
        }
    }
};

TORVEL_TEST_CLASS(TstContestWindow)
#include "tst_contest_window.moc"
