// The print dialog: the team penalties list printed to a PDF file named by the user, the empty
// list and a file that cannot be written reported to the user.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "common/ui/dialogs.h"
#include "common/messages.h"
#include "common/ui/current.h"
#include "common/paths.h"
#include "common/state.h"
#include "printing/ui/form19.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;
using printing::ui::Form19;

class TstPrintingUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void penaltiesToPdf();
    void emptyListAndUnwritableFile();

private:
    std::unique_ptr<testsupport::TestEnv> m_env;
};

void TstPrintingUi::initTestCase()
{
    m_env = std::make_unique<testsupport::TestEnv>();
    st::Idioma = 1;
    st::NomBaseDades = m_env->path(QStringLiteral("compe.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 4;
    spec.withMarks = false;
    testsupport::buildCompetition(st::NomBaseDades, spec);
    store::Database db = store::Database::open(st::NomBaseDades);
    db.execute(QStringLiteral("UPDATE Dades SET Titol = 'Campionat de Catalunya'"));
}

void TstPrintingUi::penaltiesToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("Delete * from PenEquip"));
        db.execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES "
                                  "('1', 'Club Rítmica Lleida', '00.300', 'Sortida del tapís')"));
    }
    Form19 f;
    f.carregar();
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Imprimir"));
    // The stock formats are chosen, and the PDF file is offered last among the printers.
    QCOMPARE(f.SdFormatCom->currentData().toInt(), 1);
    QCOMPARE(f.SdFormatCom0->currentData().toInt(), 1);
    QCOMPARE(f.SdFormatCom2->currentData().toInt(), 1);
    QCOMPARE(f.CbImpresora->itemText(f.CbImpresora->count() - 1), Form19::textFitxerPdf(1));
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    const QString pdf = m_env->path(QStringLiteral("penalitzacions"));
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY(dialogs->messages().isEmpty());
    QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &expected : {common::Missatge(741, 1).toUpper(), QStringLiteral("Campionat de Catalunya"),
                                    QStringLiteral("Club Rítmica Lleida"), QStringLiteral("0.300")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
}

void TstPrintingUi::emptyListAndUnwritableFile()
{
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("Delete * from PenEquip"));
    }
    Form19 f;
    f.carregar();
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(m_env->path(QStringLiteral("buida.pdf")));
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Information);
    QVERIFY(!QFile::exists(m_env->path(QStringLiteral("buida.pdf"))));

    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen) VALUES ('1', 'Club A', '1')"));
    }
    dialogs->clear();
    dialogs->answerFile(m_env->path(QStringLiteral("no-such-folder/llista.pdf")));
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(dialogs->lastMessage().title, common::Missatge(593, 1));
    QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(592, 1)));

    // Cancelling the file dialog prints nothing and says nothing.
    dialogs->clear();
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY(dialogs->messages().isEmpty());
}

TORVEL_TEST_CLASS(TstPrintingUi)
#include "tst_printing_ui.moc"
