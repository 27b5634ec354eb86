// The print dialog: the tab and presets of each opener, the key rules of its number boxes, the
// default formats it stores, the subdivision list; the team penalties list, the order of passage
// and the score sheets printed to a PDF file named by the user and read back; the empty list and
// a file that cannot be written reported to the user.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QScopeGuard>
#include <QtTest>
#include <optional>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "printing/ui/form19.h"
#include "store/database.h"
#include "support/destiillegible.h"
#include "support/fixture.h"
#include "support/limitfitxers.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;
using printing::ui::Form19;
using printing::ui::Obertura;
using printing::ui::Obridor;

namespace {

const QString OrdUi = QString(QChar(0x00AA));

Obertura competicio()
{
    Obertura o;
    o.obridor = Obridor::Competicio;
    return o;
}

QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList checked(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// The team penalties list holds one row.
void unaPenalitzacio()
{
    store::Database db = store::Database::open(st::NomBaseDades);
    db.execute(QStringLiteral("Delete * from PenEquip"));
    db.execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen) VALUES ('1', 'Club A', '1')"));
}

// The dialog loaded on the team penalties list, printing to a PDF file.
void llistaAPdf(Form19 &form)
{
    form.carregar();
    form.OpCom_Click(5);
    form.CbImpresora->setCurrentIndex(form.CbImpresora->count() - 1);
}

using testsupport::LimitFitxers;

// Scripted answers; the first message box shown first makes room on the disk.
class DialegsAmbEspai : public common::ScriptedDialogBackend {
public:
    std::function<void()> espaiFet;
    QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override
    {
        if (espaiFet)
            std::exchange(espaiFet, nullptr)();
        return ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
    }
};

}  // namespace

class TstPrintingUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void penaltiesToPdf();
    void emptyListAndUnwritableFile();
    void programFileNeverReplaced_data();
    void programFileNeverReplaced();
    void unreadableTargetNeverReplaced_data();
    void unreadableTargetNeverReplaced();
    void fullDiskKeepsTheOldPdf_data();
    void fullDiskKeepsTheOldPdf();
    void separateFilesAllOrNothing_data();
    void separateFilesAllOrNothing();
    void orderOfPassageAndScoreSheetsToPdf();
    void scoreSheetsToPdfOverADamagedIndex();
    void subdivisionList();
    void openingFromMainWindow();
    void openingFromRankingWindow();
    void numberBoxes();
    void topBeingTypedReadByPrint_data();
    void topBeingTypedReadByPrint();
    void defaultFormatStored();
    void participantsSelectionAndPagePerGroup();
    void teamScoreAfterPenaltyToPdf_data();
    void teamScoreAfterPenaltyToPdf();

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

void TstPrintingUi::init()
{
    st::CategoriaSeleccio = common::Missatge(9, 1);
    st::ModeConjunts = 0;
    st::TipusParticipants = 0;
    st::Format12Hores = 0;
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
    Form19 f(nullptr, competicio());
    f.carregar();
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Imprimir"));
    // The competition window opens the lists tab only, on the participants list.
    QVERIFY(f.TbImprimir->isTabVisible(1));
    QVERIFY(!f.TbImprimir->isTabVisible(0));
    QVERIFY(f.OpCom[0]->isChecked());
    QTest::mouseClick(f.OpCom[5], Qt::LeftButton, {}, QPoint(5, f.OpCom[5]->height() / 2));
    QVERIFY(f.OpCom[5]->isChecked());
    QCOMPARE(f.TipusFormat, QStringLiteral("FormatLlistatPenal"));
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
    const QString text = pdfText(pdf + QStringLiteral(".pdf"));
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
    Form19 f(nullptr, competicio());
    f.carregar();
    f.OpCom_Click(5);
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

// A PDF, or one of its separate copies, never takes the place of one of the program's files that
// bears its name (a competition, or a display configuration, saved under a ".pdf" name).
void TstPrintingUi::programFileNeverReplaced_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("separats");
    QTest::addColumn<int>("missatge");
    QTest::newRow("competition") << st::NomBaseDades << false << 476;
    QTest::newRow("display configuration as the second copy") << common::Paths::programFile(QStringLiteral("RScreen.mdb")) << true << 1147;
}

void TstPrintingUi::programFileNeverReplaced()
{
    QFETCH(QString, font);
    QFETCH(bool, separats);
    QFETCH(int, missatge);
    unaPenalitzacio();
    const QString pdf = m_env->path(QStringLiteral("llista.pdf"));
    const QString programa = separats ? m_env->path(QStringLiteral("llista (2).pdf")) : pdf;
    QFile::remove(pdf);
    QFile::remove(programa);
    QVERIFY(QFile::copy(font, programa));
    QFile f(programa);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray abans = f.readAll();
    f.close();
    Form19 form(nullptr, competicio());
    llistaAPdf(form);
    form.ChFitxersSeparats->setChecked(separats);
    form.TxCopia->setText(separats ? QStringLiteral("2") : QStringLiteral("1"));
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    QTest::mouseClick(form.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(dialogs->lastMessage().text, QFileInfo(programa).fileName().toUpper() + QStringLiteral(" : ") + common::Missatge(missatge, 1));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), abans);
    // Nothing is printed at all.
    if (separats)
        QVERIFY(!QFileInfo::exists(pdf));
}

// A PDF never takes the place of a file whose kind cannot be read: printing stops with the cause
// (in use with Retry, which then finds the competition it is), and the file and its journal keep
// their bytes.
void TstPrintingUi::unreadableTargetNeverReplaced_data()
{
    testsupport::DestiIllegible::files();
}

void TstPrintingUi::unreadableTargetNeverReplaced()
{
    QFETCH(int, cas);
    unaPenalitzacio();
    testsupport::DestiIllegible desti(testsupport::DestiIllegible::Cas(cas), QStringLiteral("llista.pdf"));
    if (!desti.ok())
        QSKIP("only the administrator can make a file another user's");
    Form19 form(nullptr, competicio());
    llistaAPdf(form);
    testsupport::DialegsDestiIllegible dialegs(desti);
    common::Dialogs::setBackend(&dialegs);
    QTest::mouseClick(form.BtImprimir, Qt::LeftButton);
    common::Dialogs::setBackend(nullptr);
    desti.tornar();
    QCOMPARE(dialegs.textos(), desti.missatges());
    QVERIFY(desti.intacte());
}

// A PDF printed onto a full disk never replaces the PDF already there: the new one is written
// beside it, every write checked, and takes its place only whole. The disk fills during the
// writes (no file of the process may grow past a size, as the system refuses writes on a full
// disk) or at the flush; the print says so with its cause, and the old file (both, with separate
// files) keeps its bytes. A retry once room is made prints the new PDF whole.
void TstPrintingUi::fullDiskKeepsTheOldPdf_data()
{
    QTest::addColumn<bool>("separats");
    QTest::addColumn<int>("tall");      // bytes a file may hold (from the new PDF's end when negative); 0: none
    QTest::addColumn<QString>("ple");   // else the file whose flush finds the disk full
    QTest::addColumn<bool>("tornar");   // room is made and the print retried
    QTest::newRow("one file, cut near its end") << false << -2000 << "" << false;
    QTest::newRow("one file, cut after its first bytes") << false << 512 << "" << false;
    QTest::newRow("separate files, cut near the end") << true << -2000 << "" << false;
    QTest::newRow("one file, at its flush") << false << 0 << "llista.pdf" << false;
    QTest::newRow("separate files, the second at its flush") << true << 0 << "llista (2).pdf" << false;
    QTest::newRow("one file cut, then room made") << false << -2000 << "" << true;
}

void TstPrintingUi::fullDiskKeepsTheOldPdf()
{
    QFETCH(bool, separats);
    QFETCH(int, tall);
    QFETCH(QString, ple);
    QFETCH(bool, tornar);
    unaPenalitzacio();
    const QString carpeta = m_env->path(QStringLiteral("ple-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(carpeta));
    const QString pdf = carpeta + QStringLiteral("/llista.pdf");
    const QStringList fitxers = separats ? QStringList{pdf, carpeta + QStringLiteral("/llista (2).pdf")} : QStringList{pdf};
    Form19 form(nullptr, competicio());
    llistaAPdf(form);
    form.ChFitxersSeparats->setChecked(separats);
    form.TxCopia->setText(separats ? QStringLiteral("2") : QStringLiteral("1"));

    // A print with room first: the size of the new PDF.
    qint64 mida = 0;
    {
        common::ScopedScriptedDialogs dialogs;
        dialogs->answerFile(pdf);
        QTest::mouseClick(form.BtImprimir, Qt::LeftButton);
        QVERIFY(dialogs->messages().isEmpty());
        const QByteArray nou = testsupport::contingut(pdf);
        QVERIFY(nou.startsWith("%PDF") && nou.trimmed().endsWith("%%EOF"));
        mida = nou.size();
    }
    // Whole PDFs in place.
    QList<QByteArray> abans;
    for (const QString &f : fitxers) {
        abans << QByteArray("%PDF-1.4\n% the old list of ") + QFileInfo(f).fileName().toUtf8() + "\n%%EOF\n";
        QFile o(f);
        QVERIFY(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(o.write(abans.last()), qint64(abans.last().size()));
    }

    DialegsAmbEspai dialegs;
    dialegs.answerFile(pdf);
    if (tornar)
        dialegs.answerButton(QMessageBox::Retry);
    common::Dialogs::setBackend(&dialegs);
    {
        std::optional<LimitFitxers> limit;
        std::optional<testsupport::FallidaDesament> fallida;
        if (tall != 0)
            limit.emplace(tall > 0 ? tall : mida + tall);
        else
            fallida.emplace(common::ReplaceStep::Flush, ple, ENOSPC);
        dialegs.espaiFet = [&] {
            limit.reset();
            fallida.reset();
        };
        QTest::mouseClick(form.BtImprimir, Qt::LeftButton);
        dialegs.espaiFet = nullptr;
    }
    common::Dialogs::setBackend(nullptr);

    if (tornar) {
        const QByteArray escrit = testsupport::contingut(pdf);
        QVERIFY(escrit.startsWith("%PDF") && escrit.trimmed().endsWith("%%EOF"));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QVERIFY(pdfText(pdf).contains(QStringLiteral("Club A")));
    } else {
        for (int i = 0; i < fitxers.size(); ++i)
            QCOMPARE(testsupport::contingut(fitxers.at(i)), abans.at(i));
    }
    QCOMPARE(dialegs.messages().size(), 1);
    QCOMPARE(dialegs.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(dialegs.lastMessage().title, common::Missatge(593, 1));
    QCOMPARE(dialegs.lastMessage().text, common::Missatge(1118, 1));
    QCOMPARE(dialegs.lastMessage().buttons, QMessageBox::Retry | QMessageBox::Cancel);
    // Nothing of the print is left beside the files.
    QCOMPARE(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), fitxers.size());
}

// Separate files replace every target or none. One target refused before the swaps (beside it a
// file of the user's named as its journal) leaves every target as it was; a swap that itself fails
// after the first file took its place is told with the files that hold the new version and those
// that keep the old one.
void TstPrintingUi::separateFilesAllOrNothing_data()
{
    QTest::addColumn<bool>("refusat");  // else the second swap fails
    QTest::newRow("second target refused") << true;
    QTest::newRow("second swap fails") << false;
}

void TstPrintingUi::separateFilesAllOrNothing()
{
    QFETCH(bool, refusat);
    unaPenalitzacio();
    const QString carpeta = m_env->path(QStringLiteral("separats-%1").arg(refusat));
    QVERIFY(QDir().mkpath(carpeta));
    const QString pdf = carpeta + QStringLiteral("/llista.pdf"), pdf2 = carpeta + QStringLiteral("/llista (2).pdf");
    Form19 form(nullptr, competicio());
    llistaAPdf(form);
    form.ChFitxersSeparats->setChecked(true);
    form.TxCopia->setText(QStringLiteral("2"));
    QList<QByteArray> abans;
    for (const QString &f : {pdf, pdf2}) {
        abans << QByteArray("%PDF-1.4\n% the old list of ") + QFileInfo(f).fileName().toUtf8() + "\n%%EOF\n";
        QFile o(f);
        QVERIFY(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(o.write(abans.last()), qint64(abans.last().size()));
    }
    const QString journal = pdf2 + QStringLiteral("-journal");
    const QByteArray notes("the user's notes on the second list\n");
    int preguntes = 0;
    if (refusat) {
        QFile j(journal);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write(notes);
    } else {
        // The second target's swap fails the second time it is asked for (at its rename).
        common::replaceFaultError() = EIO;
        common::replaceFaultHook() = [&](common::ReplaceStep s, const QString &target) {
            return s != common::ReplaceStep::Swap || QFileInfo(target).fileName() != QLatin1String("llista (2).pdf")
                   || ++preguntes < 2;
        };
    }
    const auto neteja = qScopeGuard([] { common::replaceFaultHook() = nullptr; });
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    QTest::mouseClick(form.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(testsupport::contingut(pdf2), abans.at(1));
    if (refusat) {
        QCOMPARE(testsupport::contingut(pdf), abans.at(0));
        QCOMPARE(testsupport::contingut(journal), notes);
        QVERIFY(!dialogs->lastMessage().text.contains(common::Missatge(1257, 1).section(QLatin1Char('%'), 0, 0)));
    } else {
        const QByteArray nou = testsupport::contingut(pdf);
        QVERIFY(nou.startsWith("%PDF") && nou.trimmed().endsWith("%%EOF") && nou != abans.at(0));
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(592, 1) + QLatin1Char('\n') + pdf2 + QStringLiteral("\n\n")
                                                  + common::Missatge(1257, 1).arg(pdf, pdf2));
    }
    // Nothing of the print is left beside the files.
    QCOMPARE(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), refusat ? 3 : 2);
}

void TstPrintingUi::orderOfPassageAndScoreSheetsToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("Delete * from Horari"));
        db.execute(QStringLiteral("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (1, '9:00', '2''30')"));
    }
    Form19 f(nullptr, competicio());
    f.carregar();
    f.show();
    QTest::mouseClick(f.OpCom[6], Qt::LeftButton, {}, QPoint(5, f.OpCom[6]->height() / 2));
    QCOMPARE(f.TipusFormat, QStringLiteral("FormatLlistatPas"));
    QVERIFY(f.ChOrdreSub->isEnabled());
    QVERIFY(f.TbClas->isTabEnabled(1));
    QCOMPARE(checked(f.LsSeleccioClas), QStringList{"1" + OrdUi + " SUBDIVISIÓ"});
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    const QString pas = m_env->path(QStringLiteral("ordre-de-pas.pdf"));
    dialogs->answerFile(pas);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().isEmpty() ? QString() : dialogs->lastMessage().text));
    QString text = pdfText(pas);
    for (const QString &expected : {QStringLiteral("ORDRE DE PAS COMPETICIÓ"), "1" + OrdUi + QStringLiteral(" SUBDIVISIÓ"),
                                    QStringLiteral("9:00"), QStringLiteral("9:00:00"), QStringLiteral("9:02:30"),
                                    QStringLiteral("9:05:00"), QStringLiteral("GIMNASTA 0, Nom"), QStringLiteral("Aleví d'Or")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));

    // The score sheets: one per subdivision and apparatus, the first two only.
    QTest::mouseClick(f.OpCom[7], Qt::LeftButton, {}, QPoint(5, f.OpCom[7]->height() / 2));
    QVERIFY(!f.ChOrdreSub->isEnabled());
    QCOMPARE(f.LsSeleccioClas->count(), 4);
    QCOMPARE(f.LsSeleccioClas->item(0)->text(), "1" + OrdUi + QStringLiteral(" SUBDIVISIÓ  -  CORDA"));
    for (int i = 2; i < 4; ++i)
        f.LsSeleccioClas->item(i)->setCheckState(Qt::Unchecked);
    const QString actes = m_env->path(QStringLiteral("actes.pdf"));
    dialogs->answerFile(actes);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY(dialogs->messages().isEmpty());
    text = pdfText(actes);
    QCOMPARE(text.count(QChar('\f')), 2 * 2);  // two sheets of four exercises, three rows a page
    for (const QString &expected : {QStringLiteral("GIMNASTA 3, Nom"), QStringLiteral("Categoria 2")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));

    // Nothing checked: said as for the rankings.
    for (int i = 0; i < 4; ++i)
        f.LsSeleccioClas->item(i)->setCheckState(Qt::Unchecked);
    dialogs->clear();
    dialogs->answerFile(m_env->path(QStringLiteral("res.pdf")));
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->lastMessage().text, common::Missatge(1032, 1));
}

// The score sheets printed to PDF from the print dialog over a subdivision index of Rot that lost
// the entries of subdivision 2 (its one gymnast's exercises) after the file was opened: the dialog
// offers her subdivision's sheets and the PDF read back holds her, or the print is refused; it never
// comes out without her, told as printed.
void TstPrintingUi::scoreSheetsToPdfOverADamagedIndex()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString abans = st::NomBaseDades;
    const auto tornar = qScopeGuard([&] { st::NomBaseDades = abans; });
    st::NomBaseDades = m_env->path(QStringLiteral("danyat.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 4;
    spec.withMarks = false;
    testsupport::buildCompetition(st::NomBaseDades, spec);
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("UPDATE Rot SET Subdivisio = 2 WHERE Nom = 'GIMNASTA 3, Nom'"));
        QVERIFY(db.scalar(QStringLiteral("select count(*) from Rot where Subdivisio = 2")).toInt() > 0);
    }
    testsupport::treureEntradesIndex(st::NomBaseDades, QStringLiteral("Rot_Subdivisio_Control"), QStringLiteral("Subdivisio = 2"));
    Form19 f(nullptr, competicio());
    f.carregar();
    f.show();
    QTest::mouseClick(f.OpCom[7], Qt::LeftButton, {}, QPoint(5, f.OpCom[7]->height() / 2));
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    const QString actes = m_env->path(QStringLiteral("actes-danyat.pdf"));
    dialogs->answerFile(actes);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    if (!dialogs->messages().isEmpty())
        return;  // refused, and told
    const QString text = pdfText(actes);
    QVERIFY2(text.contains(QStringLiteral("GIMNASTA 3, Nom")),
             qPrintable(QStringLiteral("offered: ") + checked(f.LsSeleccioClas).join(QStringLiteral(", "))));
}

void TstPrintingUi::subdivisionList()
{
    Form19 f(nullptr, competicio());
    f.carregar();
    f.OpCom_Click(7);
    QCOMPARE(f.BtSelecClas->text(), common::Missatge(601, 1) + QStringLiteral(" &") + common::Missatge(602, 1));
    QTest::mouseClick(f.BtSelecClas, Qt::LeftButton);
    QVERIFY(checked(f.LsSeleccioClas).isEmpty());
    // Enter checks the current entry.
    f.LsSeleccioClas->setCurrentRow(1);
    QTest::keyClick(f.LsSeleccioClas, Qt::Key_Return);
    QCOMPARE(checked(f.LsSeleccioClas).size(), 1);
    QTest::mouseClick(f.BtSelecClas, Qt::LeftButton);
    QCOMPARE(checked(f.LsSeleccioClas).size(), f.LsSeleccioClas->count());
    // Lists other than the order of passage and the score sheets leave the subdivisions aside.
    f.OpCom_Click(1);
    QVERIFY(!f.TbClas->isTabEnabled(1));
}

void TstPrintingUi::openingFromMainWindow()
{
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("UPDATE gim SET Total = NULL"));
        db.execute(QStringLiteral("UPDATE gim SET Total = '27.500' WHERE Categoria = 'Aleví d''Or'"));
    }
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("TopGym"), QStringLiteral("007"));
    Form19 f(nullptr, {.obridor = Obridor::Principal});
    f.carregar();
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.TbImprimir->isTabVisible(0));
    QVERIFY(!f.TbImprimir->isTabVisible(1));
    QVERIFY(f.OpClas[0]->isChecked());
    QCOMPARE(f.TipusFormat, QStringLiteral("FormatIndividual"));
    QCOMPARE(f.LbCate->text(), common::Missatge(114, 1));
    // Categories with marks are checked; the apostrophe counts.
    QCOMPARE(checked(f.LsImSeleccio), QStringList{"Aleví d'Or"});
    QCOMPARE(f.CbSub->itemText(0), QStringLiteral("(No hi ha subdivisions)"));
    QCOMPARE(f.TxTop->text(), QStringLiteral("7"));
    QCOMPARE(f.CbValor->count(), 2);
    QCOMPARE(f.CbDif->itemText(0), common::Missatge(85, 1));
    // The judges' marks kind locks the value, the differential and the subdivision boxes.
    f.OpClas_Click(3);
    QVERIFY(!f.CbValor->isEnabled());
    QVERIFY(!f.CbDif->isEnabled());
    QVERIFY(!f.ChTop->isEnabled());
    QCOMPARE(f.CbOrdre->count(), 2);
    // The judges' marks of the participants with a total print; with no total anywhere the job
    // prints nothing and says so.
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(m_env->path(QStringLiteral("classificacio.pdf")));
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    QVERIFY(QFile::exists(m_env->path(QStringLiteral("classificacio.pdf"))));
    store::Database::open(st::NomBaseDades).execute(QStringLiteral("UPDATE gim SET Total = NULL"));
    dialogs->answerFile(m_env->path(QStringLiteral("buida.pdf")));
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QCOMPARE(dialogs->lastMessage().text, common::Missatge(1032, 1));
    // Closing on the rankings tab stores the Top N.
    f.TxTop->setText(QStringLiteral("12"));
    f.reject();
    QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("TopGym")), QStringLiteral("12"));

    // The competition window's tasks checklist prints the rankings for its task 16.
    Form19 task(nullptr, {.obridor = Obridor::CompeticioTasca16});
    task.carregar();
    QVERIFY(task.TbImprimir->isTabVisible(0));
    QVERIFY(!task.TbImprimir->isTabVisible(1));
}

void TstPrintingUi::openingFromRankingWindow()
{
    st::CategoriaSeleccio = QStringLiteral("Categoria 2");
    Obertura o;
    o.obridor = Obridor::Ranquing;
    o.presets.kind = 1;
    o.presets.ordre = 0;
    o.presets.aparell = 2;
    Form19 f(nullptr, o);
    f.carregar();
    // The kind first, then the presets: the per-apparatus report on the ball.
    QVERIFY(f.OpClas[1]->isChecked());
    QCOMPARE(f.TipusFormat, QStringLiteral("FormatAparells"));
    for (int a = 0; a < 6; ++a)
        QCOMPARE(f.TbGim[a]->isChecked(), a == 2);
    // Only the window's category is checked.
    QCOMPARE(checked(f.LsImSeleccio), QStringList{"Categoria 2"});
    // Once the dialog is active the summary names the per-category classification.
    f.show();
    f.activateWindow();
    f.PRESENTAROPCIONSALFORMULARI();
    QCOMPARE(f.LbCate->text(), common::Missatge(69, 1) + QStringLiteral(" per ") + common::Missatge(93, 1));

    // Groups: the categories box is checked and locked, and switching back restores it.
    const bool before = f.ChCate->isChecked();
    f.TbClasCon_ButtonClick();
    QVERIFY(f.ImpressioConjunts);
    QVERIFY(f.ChCate->isChecked());
    QVERIFY(!f.ChCate->isEnabled());
    QCOMPARE(f.OpClas[0]->text(), common::Missatge(69, 1) + QLatin1Char(' ') + common::Missatge(981, 1));
    f.TbClasCon_ButtonClick();
    QCOMPARE(f.ChCate->isChecked(), before);
    QVERIFY(f.ChCate->isEnabled());
}

void TstPrintingUi::numberBoxes()
{
    Form19 f(nullptr, {.obridor = Obridor::Principal});
    f.carregar();
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Copies: digits only, two at most; "0" and an empty box become 1.
    f.TxCopia->setFocus();
    f.TxCopia->clear();
    QTest::keyClicks(f.TxCopia, QStringLiteral("a1b23"));
    QCOMPARE(f.TxCopia->text(), QStringLiteral("12"));
    f.TxCopia->clear();
    QTest::keyClicks(f.TxCopia, QStringLiteral("0"));
    QCOMPARE(f.TxCopia->text(), QStringLiteral("1"));
    f.TxCopia->clear();
    f.ChCentrar->setFocus();
    QCOMPARE(f.TxCopia->text(), QStringLiteral("1"));
    // Top N: typing "0" shows 10, "007" left shows 7.
    QTest::mouseClick(f.ChTop, Qt::LeftButton, {}, QPoint(5, f.ChTop->height() / 2));
    QVERIFY(f.TxTop->isEnabled());
    f.TxTop->clear();
    QTest::keyClicks(f.TxTop, QStringLiteral("0"));
    QCOMPARE(f.TxTop->text(), QStringLiteral("10"));
    f.TxTop->clear();
    QTest::keyClicks(f.TxTop, QStringLiteral("x5"));
    QCOMPARE(f.TxTop->text(), QStringLiteral("5"));
    f.TxTop->setText(QStringLiteral("007"));
    f.TxCopia->setFocus();
    QCOMPARE(f.TxTop->text(), QStringLiteral("7"));
}

// The Top N box still being typed (emptied) when the rankings are printed, by the button, by its
// shortcut or by Enter with the focus still in the box: the print takes what leaving the box makes
// of it, the default 10, and prints the ranking.
void TstPrintingUi::topBeingTypedReadByPrint_data()
{
    QTest::addColumn<QString>("com");
    QTest::newRow("click") << "click";
    QTest::newRow("shortcut") << "shortcut";
    QTest::newRow("enter") << "enter";
}

void TstPrintingUi::topBeingTypedReadByPrint()
{
    QFETCH(QString, com);
    {
        store::Database db = store::Database::open(st::NomBaseDades);
        db.execute(QStringLiteral("UPDATE gim SET Total = NULL"));
        db.execute(QStringLiteral("UPDATE gim SET Total = '27.500' WHERE Categoria = 'Aleví d''Or'"));
    }
    Form19 f(nullptr, {.obridor = Obridor::Principal});
    f.carregar();
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    if (!f.ChTop->isChecked())
        QTest::mouseClick(f.ChTop, Qt::LeftButton, {}, QPoint(5, f.ChTop->height() / 2));
    QVERIFY(f.TxTop->isEnabled());
    f.TxTop->setFocus();
    f.TxTop->selectAll();
    QTest::keyClick(f.TxTop, Qt::Key_Backspace);
    QCOMPARE(f.TxTop->text(), QString());
    const QString pdf = m_env->path(QStringLiteral("top-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())));
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    if (com == QLatin1String("click")) {
        QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    } else if (com == QLatin1String("enter")) {
        QTest::keyClick(f.TxTop, Qt::Key_Return);
    } else {
        const QString text = f.BtImprimir->text();
        const int lletra = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper().unicode() - 'A';
        // The shortcut's click comes a moment later.
        QSignalSpy clic(f.BtImprimir, &QAbstractButton::clicked);
        QTest::keyClick(f.TxTop, Qt::Key(Qt::Key_A + lletra), Qt::AltModifier);
        QTRY_COMPARE(clic.count(), 1);
    }
    QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    QCOMPARE(dialogs->asked.size(), 1);  // the file asked for
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(f.TxTop->text(), QStringLiteral("10"));
}

void TstPrintingUi::defaultFormatStored()
{
    common::ScopedScriptedDialogs dialogs;
    Form19 f(nullptr, competicio());
    f.carregar();
    f.OpCom_Click(5);
    const int other = f.SdFormatCom->findData(2);
    QVERIFY(other >= 0);
    const QString fitxerFormats = common::Paths::programFile(QStringLiteral("format.mdb"));
    const auto predeterminat = [&] {
        store::Database formats = store::Database::openReadOnly(fitxerFormats);
        return formats.scalar(QStringLiteral("select Id from FormatLlistatPenal where predeterminat = true group by Id")).toInt();
    };
    // format.mdb locked by another computer past the wait: the choice is said not stored.
    {
        testsupport::BloqueigEscriptura bloqueig(fitxerFormats);
        f.SdFormatCom->setCurrentIndex(other);
        emit f.SdFormatCom->activated(other);
    }
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1397)), qPrintable(dialogs->lastMessage().text));
    QCOMPARE(predeterminat(), 1);
    f.SdFormatCom->setCurrentIndex(other);
    emit f.SdFormatCom->activated(other);
    QCOMPARE(dialogs->messages().size(), 1);
    store::Database formats = store::Database::open(fitxerFormats);
    QCOMPARE(formats.scalar(QStringLiteral("select Id from FormatLlistatPenal where predeterminat = true group by Id"))
                 .toInt(),
             2);
    // Typing in a body format box picks nothing.
    QTest::keyClick(f.SdFormatCom, Qt::Key_Down);
    QCOMPARE(f.SdFormatCom->currentIndex(), other);
    // The next opening preselects it.
    Form19 again(nullptr, competicio());
    again.carregar();
    again.OpCom_Click(5);
    QCOMPARE(again.SdFormatCom->currentData().toInt(), 2);
    formats.execute(QStringLiteral("Update FormatLlistatPenal set predeterminat = false where Id <> 1"));
    formats.execute(QStringLiteral("Update FormatLlistatPenal set predeterminat = true where Id = 1"));
}

void TstPrintingUi::participantsSelectionAndPagePerGroup()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    Obertura o = competicio();
    o.filesSeleccionades = 1;
    o.seleccionats = [] { return QList<QPair<QString, QString>>{{QStringLiteral("GIMNASTA 1, Nom"), QStringLiteral("100001")}}; };
    Form19 f(nullptr, o);
    f.carregar();
    // One row selected in the competition window: "Selecció" is offered and chosen (the summary
    // counts it until the dialog shows, which fills the summary anew).
    QVERIFY(f.OpCom[0]->isChecked());
    QVERIFY(f.OpSelec1[0]->isChecked());
    QCOMPARE(f.LbSelec1->text(), QStringLiteral("(1)"));
    QCOMPARE(f.LbNum->text(), common::Missatge(91, 1) + QStringLiteral("1"));
    f.show();
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    const QString selected = m_env->path(QStringLiteral("seleccio.pdf"));
    dialogs->answerFile(selected);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY(dialogs->messages().isEmpty());
    QString text = pdfText(selected);
    QVERIFY2(text.contains(QStringLiteral("GIMNASTA 1, Nom")) && !text.contains(QStringLiteral("GIMNASTA 0, Nom")),
             qPrintable(text));

    // All of them, a page per category: the page break box asks for the categories.
    QTest::mouseClick(f.OpSelec1[1], Qt::LeftButton, {}, QPoint(5, f.OpSelec1[1]->height() / 2));
    QVERIFY(!f.ChGrup->isEnabled());
    f.CbOrdreCom->setCurrentIndex(4);
    emit f.CbOrdreCom->activated(4);
    QVERIFY(f.ChGrup->isEnabled());
    // Nothing picked: the box unchecks itself.
    QTimer::singleShot(0, [] {
        auto *pick = qobject_cast<printing::ui::ImCate *>(QApplication::activeModalWidget());
        QVERIFY(pick);
        QCOMPARE(pick->LsImSeleccio->count(), 3);
        QTest::mouseClick(pick->BtSelec, Qt::LeftButton);
        QTest::mouseClick(pick->BtImSortir, Qt::LeftButton);
    });
    QTest::mouseClick(f.ChGrup, Qt::LeftButton, {}, QPoint(5, f.ChGrup->height() / 2));
    QVERIFY(!f.ChGrup->isChecked());
    QVERIFY(!f.imCate());
    QTimer::singleShot(0, [] {
        auto *pick = qobject_cast<printing::ui::ImCate *>(QApplication::activeModalWidget());
        QVERIFY(pick);
        QTest::mouseClick(pick->BtImSortir, Qt::LeftButton);
    });
    QTest::mouseClick(f.ChGrup, Qt::LeftButton, {}, QPoint(5, f.ChGrup->height() / 2));
    QVERIFY(f.ChGrup->isChecked());
    const QString perCategory = m_env->path(QStringLiteral("per-categoria.pdf"));
    dialogs->answerFile(perCategory);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY(dialogs->messages().isEmpty());
    text = pdfText(perCategory);
    QCOMPARE(text.count(QChar('\f')), 3);
    QVERIFY2(text.contains(QStringLiteral("GIMNASTA 0, Nom")) && text.contains(QStringLiteral("GIMNASTA 3, Nom")),
             qPrintable(text));
}

void TstPrintingUi::teamScoreAfterPenaltyToPdf_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("stock format") << QString();
    // A format file kept from earlier versions reads the team's score column from EquipTotal.
    QTest::newRow("stored earlier") << QStringLiteral("EquipTotal");
}

// The team ranking printed with the stock format to a PDF file, one team penalised: each team's
// total reads as the team window shows its score (after the penalty, ClasMillor), and the leader's
// total less a team's is the difference printed beside it.
void TstPrintingUi::teamScoreAfterPenaltyToPdf()
{
    QFETCH(QString, element);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString abans = st::NomBaseDades;
    const int numNt = st::OpcioNumNt;
    store::Database formats = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")));
    const auto restaurar = qScopeGuard([&] {
        st::NomBaseDades = abans;
        st::OpcioNumNt = numNt;
        formats.execute(QStringLiteral("Update CosEquips set NomCamp = 'Clasmillor' where Id = 1 and NomCamp = 'EquipTotal'"));
    });
    if (!element.isEmpty())
        formats.execute(QStringLiteral("Update CosEquips set NomCamp = ? where Id = 1 and NomCamp = 'Clasmillor'"), {element});
    st::NomBaseDades = m_env->path(QStringLiteral("equips.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 8;
    spec.categories = 1;
    spec.clubs = 2;
    spec.withMarks = true;
    testsupport::buildCompetition(st::NomBaseDades, spec);
    st::OpcioNumNt = 3;
    const QStringList clubs{testsupport::fixtureClub(0, spec), testsupport::fixtureClub(1, spec)};
    store::Database db = store::Database::open(st::NomBaseDades);
    db.execute(QStringLiteral("delete from PenEquip"));
    db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen) values ('PEN1', ?, '00.300')"), {clubs.first()});

    Form19 f(nullptr, {.obridor = Obridor::Principal});
    f.carregar();
    f.show();
    f.OpClas_Click(2);
    QCOMPARE(f.TipusFormat, QStringLiteral("FormatEquips"));
    QCOMPARE(f.SdFormat->currentData().toInt(), 1);
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    const QString pdf = m_env->path(QStringLiteral("equips.pdf"));
    dialogs->answerFile(pdf);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
    const QString text = pdfText(pdf);

    // Each team's row: its score as the team window reads it, and the last two columns printed.
    struct Equip {
        double puntuacio = 0;
        QString total, diferencia;
    };
    QList<Equip> equips;
    for (const QVariantList &r : db.rows(QStringLiteral("select Club, ClasMillor, EquipTotal from gim where Club in (?, ?) "
                                                         "group by Club order by ClasMillor desc"),
                                         {clubs.at(0), clubs.at(1)})) {
        Equip e;
        e.puntuacio = r.value(1).toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (r.value(0).toString() == clubs.first())
            QVERIFY2(r.value(2) != r.value(1), qPrintable(r.value(2).toString()));  // the penalty counts
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QStringList camps = line.simplified().split(QLatin1Char(' '));
            if (line.contains(QLatin1Char(' ') + r.value(0).toString() + QLatin1Char(' ')) && camps.size() > 3) {
                e.total = camps.at(camps.size() - 2);
                e.diferencia = camps.last();
            }
        }
        QVERIFY2(!e.total.isEmpty(), qPrintable(r.value(0).toString() + QStringLiteral(" missing in:\n") + text));
        equips << e;
    }
    QCOMPARE(equips.size(), 2);
    for (const Equip &e : std::as_const(equips)) {
        QCOMPARE(e.total, QString::number(e.puntuacio, 'f', 3));
        const double diferencia = e.total.toDouble() - equips.first().total.toDouble();
        QCOMPARE(e.diferencia, diferencia == 0 ? QStringLiteral("0") : QString::number(diferencia, 'f', 3));
    }
}

TORVEL_TEST_CLASS(TstPrintingUi)
#include "tst_printing_ui.moc"
