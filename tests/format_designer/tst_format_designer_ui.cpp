// The designer's windows driven as a user drives them, with scripted answers: the print dialog's
// format buttons, the format list (stock refusals, new format, leaving with another choice,
// deleting the default), the item editor (defaults, empty text, a vertical line, a body element,
// the line and frame previews, the competition logo),
// the editor's settings boxes, and the copy and align windows.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "format_designer/ui/colors.h"
#include "format_designer/magatzem.h"
#include "format_designer/ui/finestres.h"
#include "printing/ui/form19.h"
#include "store/database.h"
#include "support/savefaults.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace format_designer;
using namespace format_designer::ui;
namespace st = common::state;

namespace {

store::Database formats()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")));
}

// A session as the competition-lists tab of the print dialog opens it, on the list of gymnasts.
Sessio sessioLlistes(int part)
{
    Sessio s;
    s.dialeg.partFormat = part;
    s.dialeg.tab = 1;
    s.dialeg.ranquingsVisible = false;
    s.dialeg.tipusFormat = QStringLiteral("FormatLlistatGim");
    s.dialeg.tipusCos = QStringLiteral("CosLlistatGim");
    s.dialeg.tipusFormatEditat = 5;
    s.dialeg.opCom[0] = true;
    s.dialeg.captionsOpCom = QStringList(9, QStringLiteral("Gimnastes"));
    s.dialeg.fonts = {QStringLiteral("Arial"), QStringLiteral("Verdana")};
    s.tipusFormat = part == 1 ? QStringLiteral("FormatCap") : part == 2 ? QStringLiteral("FormatPeu")
                                                                        : s.dialeg.tipusFormat;
    return s;
}

// A blank list format of number id (any earlier one of that number gone), named nom, vertical, and
// the session of the list formats editing it.
Sessio sessioFormatBlanc(int id, const QString &nom)
{
    Sessio s = sessioLlistes(0);
    store::Database db = formats();
    db.execute(QStringLiteral("delete from FormatLlistatGim where Id = ?"), {id});
    crearFormatBlanc(db, s.tipusFormat, {id, nom, QStringLiteral("Vertical"), {}});
    s.id = id;
    s.nom = nom;
    s.posicio = QStringLiteral("Vertical");
    return s;
}

int filaDe(QTableWidget *grid, int id)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().toInt() == id)
            return r;
    return -1;
}

}  // namespace

class tst_format_designer_ui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        st::ModeConsulta = 0;
        st::TextCap = QStringLiteral("(Cap)");
    }

    // The print dialog's format buttons open the designer on the part and kind on show.
    void printDialogButtons()
    {
        printing::ui::ObrirFormats rebut;
        int crides = 0;
        printing::ui::hooksFormats().mostrarFormats = [&](QWidget *, const printing::ui::ObrirFormats &o) {
            rebut = o;
            ++crides;
        };
        st::NomBaseDades = m_env->path(QStringLiteral("compe.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 2;
        testsupport::buildCompetition(st::NomBaseDades, spec);
        printing::ui::Obertura o;
        o.obridor = printing::ui::Obridor::Competicio;
        printing::ui::Form19 f(nullptr, o);
        f.carregar();
        QVERIFY(f.BtFormatCom0->isEnabled());
        QTest::mouseClick(f.BtFormatCom0, Qt::LeftButton);
        QCOMPARE(crides, 1);
        QCOMPARE(rebut.partFormat, 1);
        QCOMPARE(rebut.tab, 1);
        QVERIFY(!rebut.ranquingsVisible);
        QCOMPARE(rebut.tipusFormat, QStringLiteral("FormatLlistatGim"));
        QCOMPARE(rebut.valorCaixa, f.SdFormatCom0->currentData().toInt());
        // Choosing a format through the designer moves the dialog's box.
        QTest::mouseClick(f.BtFormatCom, Qt::LeftButton);
        QCOMPARE(rebut.partFormat, 0);
        const int other = f.SdFormatCom->itemData(f.SdFormatCom->count() - 1).toInt();
        rebut.posarFormat(other);
        QCOMPARE(f.SdFormatCom->currentData().toInt(), other);

        // The test print runs the dialog's print job on the sample file with the edited format and
        // gives back the open file, the selection, the per-category box and the box's format.
        f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);  // the PDF file
        f.ChCate->setChecked(true);
        const common::FiltreSeleccio filtre = st::FiltreSeleccio;
        QString usat;
        {
            // The file dialog of the PDF is the moment of the print: look at the open file then.
            struct Espia : common::ScriptedDialogBackend {
                QString *usat;
                QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &) override
                {
                    *usat = st::NomBaseDades;
                    return QString();
                }
            } espia;
            espia.usat = &usat;
            common::Dialogs::setBackend(&espia);
            rebut.provarFormat(1);
            common::Dialogs::setBackend(nullptr);
        }
        QVERIFY(usat.endsWith(QStringLiteral("Sample Competition.mdb")));
        QCOMPARE(st::NomBaseDades, m_env->path(QStringLiteral("compe.mdb")));
        QVERIFY(st::FiltreSeleccio == filtre);
        QVERIFY(f.ChCate->isChecked());
        QCOMPARE(f.SdFormatCom->currentData().toInt(), other);
        printing::ui::hooksFormats().mostrarFormats = nullptr;
    }

    // The test print of a ranking format (competition open) and of a query format (query open)
    // prints pages from the shipped samples: the sample's gymnasts, none of the open file's.
    void testPrintOfTheSamples_data()
    {
        QTest::addColumn<bool>("consulta");
        QTest::newRow("ranking") << false;
        QTest::newRow("query") << true;
    }
    void testPrintOfTheSamples()
    {
        QFETCH(bool, consulta);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString obert = st::NomBaseDades;
        const auto refer = qScopeGuard([obert] {
            st::NomBaseDades = obert;
            st::ModeConsulta = 0;
            printing::ui::hooksFormats().mostrarFormats = nullptr;
        });
        printing::ui::ObrirFormats rebut;
        printing::ui::hooksFormats().mostrarFormats = [&](QWidget *, const printing::ui::ObrirFormats &o) { rebut = o; };
        st::NomBaseDades = m_env->path(consulta ? QStringLiteral("consulta.mdb") : QStringLiteral("obert.mdb"));
        if (consulta) {
            QFile::remove(st::NomBaseDades);
            QVERIFY(QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), st::NomBaseDades));
            QFile::setPermissions(st::NomBaseDades, QFile::permissions(st::NomBaseDades) | QFileDevice::WriteOwner);
        } else {
            testsupport::FixtureSpec spec;
            spec.individuals = 3;
            testsupport::buildCompetition(st::NomBaseDades, spec);
        }
        st::ModeConsulta = consulta ? 1 : 0;
        const common::FiltreSeleccio filtre = st::FiltreSeleccio;
        {
            printing::ui::Obertura o;
            o.obridor = printing::ui::Obridor::Principal;
            printing::ui::Form19 f(nullptr, o);
            f.carregar();
            QCOMPARE(f.TbImprimir->currentIndex(), 0);
            QTest::mouseClick(f.BtFormat, Qt::LeftButton);
            QVERIFY(rebut.provarFormat);
            f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);  // the PDF file
            common::ScopedScriptedDialogs dialogs;
            const QString pdf = m_env->path(consulta ? QStringLiteral("prova-consulta.pdf") : QStringLiteral("prova.pdf"));
            dialogs->answerFile(pdf);
            rebut.provarFormat(f.SdFormat->currentData().toInt());
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            QVERIFY(p.waitForFinished(30000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(text.contains(QStringLiteral("PUIG SOLER")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("GIMNASTA")));
        }
        QVERIFY(st::FiltreSeleccio == filtre);
    }

    // Stock formats are refused with their number and name; a new format is proposed the next
    // number, needs a name, and leaving with it selected asks to make it the print choice.
    void formatList()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioLlistes(0);
        int posat = 0;
        s.dialeg.posarFormat = [&](int id) { posat = id; };
        s.dialeg.valorCaixa = 1;
        FormatLlistat w(s);
        QVERIFY(w.windowTitle().startsWith(common::Missatge(607, 1)));
        QCOMPARE(w.SgFormat->currentRow(), filaDe(w.SgFormat, 1));
        QTest::keyClick(w.SgFormat, Qt::Key_P);
        const auto refusal = dialogs->lastMessage();
        QCOMPARE(refusal.icon, QMessageBox::Critical);
        QVERIFY(refusal.text.startsWith(common::Missatge(608, 1) + QStringLiteral(" 1  ")));
        QVERIFY(refusal.text.endsWith(common::Missatge(609, 1) + QLatin1Char('.')));
        QTest::keyClick(w.SgFormat, Qt::Key_E);
        QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(613, 1)));

        {
            FormatAlta alta(s, true);
            const int proposed = alta.TxNum->text().toInt();
            QVERIFY(proposed >= 10);
            alta.TxNum->setText(QStringLiteral("3"));
            emit alta.TxNum->editingFinished();
            QCOMPARE(alta.TxNum->text().toInt(), proposed);
            QTest::mouseClick(alta.BtAcord, Qt::LeftButton);
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(618, 1));
            alta.TxNum->setText(QStringLiteral("1"));
            alta.TxNom->setText(QStringLiteral("Meu"));
            QTest::mouseClick(alta.BtAcord, Qt::LeftButton);
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(619, 1));
            alta.TxNum->setText(QString::number(proposed));
            alta.OpPagina[1]->setChecked(true);
            QTest::mouseClick(alta.BtAcord, Qt::LeftButton);
            QCOMPARE(alta.numero(), proposed);
            w.refrescar(proposed);
        }
        const auto nou = w.seleccionat();
        QVERIFY(nou && nou->id >= 10);
        QCOMPARE(nou->posicioPaper, common::Missatge(615, 1));
        // Renaming keeps an apostrophe.
        s.id = nou->id;
        s.nom = nou->nom;
        s.posicio = nou->posicioPaper;
        {
            FormatAlta canvi(s, false);
            QVERIFY(canvi.TxNum->isReadOnly());
            QVERIFY(canvi.OpPagina[1]->isChecked());
            canvi.TxNom->setText(QStringLiteral("L'equip"));
            QTest::mouseClick(canvi.BtAcord, Qt::LeftButton);
        }
        w.refrescar(nou->id);
        QCOMPARE(w.seleccionat()->nom, QStringLiteral("L'equip"));

        dialogs->clear();
        dialogs->answerButton(QMessageBox::Yes);
        w.sortir();
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Question);
        QCOMPARE(posat, nou->id);
    }

    // Deleting the default and leaving puts the row then selected into the dialog without asking.
    void deleteDefault()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioLlistes(2);
        {
            store::Database db = formats();
            crearFormatBlanc(db, QStringLiteral("FormatPeu"), {77, QStringLiteral("peu"), QStringLiteral("Vertical"), {}});
            db.execute(QStringLiteral("update FormatPeu set Predeterminat = (Id = 77)"));
        }
        int posat = 0;
        s.dialeg.posarFormat = [&](int id) { posat = id; };
        s.dialeg.valorCaixa = 77;
        FormatLlistat w(s);
        QCOMPARE(w.seleccionat()->id, 77);
        dialogs->answerButton(QMessageBox::Yes);
        QTest::keyClick(w.SgFormat, Qt::Key_E);
        QCOMPARE(dialogs->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(filaDe(w.SgFormat, 77), -1);
        QVERIFY(w.ShaEsborratelPredetrminat);
        dialogs->clear();
        w.sortir();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(posat, w.seleccionat()->id);
        store::Database db = formats();
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatPeu where Id = 77")).toInt(), 0);
    }

    // A position still being typed when the item is accepted by the button, by its shortcut with
    // the focus still in the box, or after Enter: the item stores what leaving the box writes back
    // (a millimetre to one decimal).
    void positionBeingTypedReadByOk_data()
    {
        QTest::addColumn<QString>("com");
        QTest::newRow("click") << "click";
        QTest::newRow("shortcut") << "shortcut";
        QTest::newRow("enter") << "enter";
    }

    void positionBeingTypedReadByOk()
    {
        QFETCH(QString, com);
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioFormatBlanc(81, QStringLiteral("Posicions"));
        FormatAcces editor(s);
        FormatPartida p(s, 0, &editor);
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        QTest::keyClicks(p.TxDefinit, QStringLiteral("Posicio"));
        p.TxLinI->setFocus();
        p.TxLinI->selectAll();
        QTest::keyClicks(p.TxLinI, QStringLiteral("12.26"));
        QSignalSpy clic(p.BtAcord, &QAbstractButton::clicked);
        if (com == QLatin1String("click")) {
            QTest::mouseClick(p.BtAcord, Qt::LeftButton);
        } else {
            if (com == QLatin1String("enter"))
                QTest::keyClick(p.TxLinI, Qt::Key_Return);
            const QString text = p.BtAcord->text();
            const int lletra = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper().unicode() - 'A';
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + lletra), Qt::AltModifier);
        }
        QTRY_COMPARE(clic.count(), 1);  // a shortcut's click comes a moment later
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        QCOMPARE(formats().scalar(QStringLiteral("select LiniaInicial from FormatLlistatGim where Id = 81 and Titol = 'Posicio'"))
                     .toDouble(),
                 12.3);
    }

    // The item editor: a new text item's defaults and refusal, the stored page item, a vertical
    // line, and a body element without font columns; the editor lists them and deletes one.
    void itemEditor()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioFormatBlanc(80, QStringLiteral("Proves"));
        formats().execute(QStringLiteral("update FormatLlistatGim set Predeterminat = true where Id = 80"));
        FormatAcces editor(s);
        QVERIFY(editor.TbFormat->isTabVisible(1));
        QCOMPARE(editor.SgFormat->rowCount(), 0);
        {
            FormatPartida p(s, 0, &editor);
            QCOMPARE(p.CbTipus->currentText(), common::Missatge(663, 1));
            QCOMPARE(p.CbTipus->itemText(1), QStringLiteral("IMATGE COMPETICIÓ"));
            QCOMPARE(p.TxLinI->text(), unDecimal(0));
            QCOMPARE(p.CbTam->currentText(), QStringLiteral("8"));
            QCOMPARE(p.CbImp->currentText(), QStringLiteral("Arial"));
            QCOMPARE(p.CbAliniacio->currentIndex(), 0);
            QVERIFY(!p.acceptar());
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(657, 1));
            QTest::keyClicks(p.TxDefinit, QStringLiteral("Resultats"));
            p.TxLinI->setText(QStringLiteral("12.5"));
            QVERIFY(p.acceptar());
        }
        {
            FormatPartida p(s, 0, &editor);
            p.CbTipus->setCurrentIndex(p.CbTipus->findText(QStringLiteral("DIBUIX LÍNIA")));
            emit p.CbTipus->activated(p.CbTipus->currentIndex());
            QVERIFY(!p.TxColF->isVisible() || p.TxColF->isHidden());
            p.ChSombra->setChecked(true);
            emit p.ChSombra->clicked(true);
            QCOMPARE(p.LbDades[2]->text(), common::Missatge(633, 1));
            p.TxLinF->setText(QStringLiteral("50"));
            QVERIFY(p.acceptar());
        }
        editor.refrescar();
        QCOMPARE(editor.SgFormat->rowCount(), 2);
        store::Database db = formats();
        const QList<QVariantList> rows = db.rows(QStringLiteral(
            "select NomCamp, Titol, Nom, PosicioPaper, Predeterminat, LiniaInicial, LiniaFinal, ColumnaFinal, Sombrejat, "
            "TipusLletre from FormatLlistatGim where Id = 80 and Tipus <> '999999' order by IdAuto"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("TEXT"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Resultats"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("Proves"));
        QCOMPARE(rows[0][3].toString(), QStringLiteral("Vertical"));
        QVERIFY(rows[0][4].toInt() != 0);
        QCOMPARE(rows[0][5].toDouble(), 12.5);
        QCOMPARE(rows[0][9].toString(), QStringLiteral("Arial"));
        QCOMPARE(rows[1][0].toString(), QStringLiteral("LINIA"));
        QCOMPARE(rows[1][6].toDouble(), 50.0);
        QCOMPARE(rows[1][7].toDouble(), 0.0);
        QVERIFY(rows[1][8].toInt() != 0);

        // A body element: the font comes from the settings row.
        editor.TbFormat->setCurrentIndex(1);
        QCOMPARE(s.tabEditor, 2);
        QVERIFY(!editor.acCopiar->isEnabled());
        {
            FormatPartida p(s, 0, &editor);
            QVERIFY(p.CbImp->isHidden());
            const int i = p.CbTipus->findText(QStringLiteral("Dorsal"));
            QVERIFY(i > 0);
            p.CbTipus->setCurrentIndex(i);
            emit p.CbTipus->activated(i);
            QVERIFY(p.acceptar());
        }
        const QList<QVariantList> body = db.rows(QStringLiteral(
            "select NomCamp, TipusLletre, Temany, CFont1 from CosLlistatGim where Id = 80"));
        QCOMPARE(body.size(), 1);
        QCOMPARE(body[0][0].toString(), QStringLiteral("Dorsal"));
        QVERIFY(body[0][1].isNull() && body[0][2].isNull() && body[0][3].isNull());

        // Lines per page stay within 1 and 100 and are stored in the settings row.
        editor.TxMulti->setText(QStringLiteral("250"));
        emit editor.TxMulti->editingFinished();
        QCOMPARE(editor.TxMulti->text(), QStringLiteral("100"));
        QCOMPARE(db.scalar(QStringLiteral("select TotalLinies from FormatLlistatGim where Id = 80 and Tipus = '999999'")).toInt(), 100);
        QVERIFY(editor.SpGim2->isHidden());
        editor.ChOdd->setChecked(true);
        QVERIFY(!editor.SpGim2->isHidden());

        // Deleting the second page item selects the one before it.
        editor.TbFormat->setCurrentIndex(0);
        editor.SgFormat->selectRow(1);
        dialogs->answerButton(QMessageBox::Yes);
        QTest::keyClick(editor.SgFormat, Qt::Key_E);
        QCOMPARE(editor.SgFormat->rowCount(), 1);
        QCOMPARE(editor.SgFormat->currentRow(), 0);
    }

    // The editor's settings and a deletion with format.mdb locked by another computer past the
    // wait: each is said with its cause and nothing is written; the box keeps what was typed and the
    // item stays listed; once the lock is gone the next change stores the settings.
    void lockedFormatsFileIsSaid()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioFormatBlanc(82, QStringLiteral("Bloqueig"));
        formats().execute(QStringLiteral("insert into FormatLlistatGim (Id, Tipus, NomCamp, Titol) values (82, '1', 'TEXT', 'Un')"));
        FormatAcces editor(s);
        editor.TbFormat->setCurrentIndex(0);
        QCOMPARE(editor.SgFormat->rowCount(), 1);
        const auto linies = [] {
            return formats().scalar(QStringLiteral("select TotalLinies from FormatLlistatGim where Id = 82 and Tipus = '999999'"));
        };
        const QVariant abans = linies();
        {
            testsupport::BloqueigEscriptura bloqueig(common::Paths::programFile(QStringLiteral("format.mdb")));
            editor.TxMulti->setText(QStringLiteral("30"));
            emit editor.TxMulti->editingFinished();
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1397, 1)), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(editor.TxMulti->text(), QStringLiteral("30"));
            editor.SgFormat->selectRow(0);
            dialogs->answerButton(QMessageBox::Yes);
            QTest::keyClick(editor.SgFormat, Qt::Key_E);
            QCOMPARE(dialogs->messages().size(), 3);
            QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1397, 1)), qPrintable(dialogs->lastMessage().text));
        }
        QCOMPARE(linies(), abans);
        QCOMPARE(editor.SgFormat->rowCount(), 1);
        QCOMPARE(formats().scalar(QStringLiteral("select count(*) from FormatLlistatGim where Id = 82 and NomCamp = 'TEXT'")).toInt(), 1);
        emit editor.TxMulti->editingFinished();
        QCOMPARE(linies().toInt(), 30);
        QCOMPARE(dialogs->messages().size(), 3);
    }

    // A new frame starts with the colours of the last frame saved in the same editor; on the body
    // of a team ranking the grouped flag follows the field chosen.
    void frameColoursAndGroupedFlag()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s;
        s.dialeg.partFormat = 0;
        s.dialeg.tab = 0;
        s.dialeg.tipusFormat = QStringLiteral("FormatEquips");
        s.dialeg.tipusCos = QStringLiteral("CosEquips");
        s.dialeg.tipusFormatEditat = 3;
        s.dialeg.opClas[2] = true;
        s.dialeg.fonts = {QStringLiteral("Arial")};
        s.tipusFormat = s.dialeg.tipusFormat;
        {
            store::Database db = formats();
            crearFormatBlanc(db, s.tipusFormat, {95, QStringLiteral("Equips"), QStringLiteral("Vertical"), 0});
        }
        s.id = 95;
        s.nom = QStringLiteral("Equips");
        s.posicio = QStringLiteral("Vertical");
        FormatAcces editor(s);
        const QString frame = QStringLiteral("DIBUIX REQUADRE");
        {
            FormatPartida p(s, 0, &editor);
            p.CbTipus->setCurrentIndex(p.CbTipus->findText(frame));
            emit p.CbTipus->activated(p.CbTipus->currentIndex());
            QVERIFY(p.SpRBorde->isHidden());
            p.setProperty("colorTriat", QColor(Qt::red));
            p.SpRFont->click();
            p.setProperty("colorTriat", QColor(Qt::yellow));
            p.SpRFons->click();
            QVERIFY(p.acceptar());
        }
        {
            FormatPartida p(s, 0, &editor);
            p.CbTipus->setCurrentIndex(p.CbTipus->findText(frame));
            emit p.CbTipus->activated(p.CbTipus->currentIndex());
            QCOMPARE(common::units::vbColorToQColor(colorSwatch(p.SpRFont)), QColor(Qt::red));
            QCOMPARE(common::units::vbColorToQColor(colorSwatch(p.SpRFons)), QColor(Qt::yellow));
            QCOMPARE(common::units::vbColorToQColor(colorSwatch(p.SpRBorde)), QColor(Qt::red));
        }
        store::Database db = formats();
        QCOMPARE(db.scalar(QStringLiteral("select CFons1 from FormatEquips where Id = 95 and NomCamp = 'REQUADRE'")).toLongLong(),
                 qint64(0x00FFFF));  // yellow: red and green bytes
        // A page item of a team ranking in a competition file stores EsConsulta 0.
        QCOMPARE(db.scalar(QStringLiteral("select EsConsulta from FormatEquips where Id = 95 and NomCamp = 'REQUADRE'")).toInt(), 0);

        editor.TbFormat->setCurrentIndex(1);
        FormatPartida p(s, 0, &editor);
        const auto triar = [&p](const QString &t) {
            const int i = p.CbTipus->findText(t);
            QVERIFY2(i >= 0, qPrintable(t));
            p.CbTipus->setCurrentIndex(i);
            emit p.CbTipus->activated(i);
        };
        triar(QStringLiteral("(Agrupat) Nota Corda"));
        QVERIFY(p.ChAgrupat->isChecked());
        triar(QStringLiteral("Equip"));
        QVERIFY(!p.ChAgrupat->isChecked());
        triar(common::Missatge(663, 1));
        QVERIFY(!p.ChAgrupat->isChecked());
        QVERIFY(!p.ChAgrupat->isHidden());
        QVERIFY(p.SpCFont->isHidden());
    }

    // The line and frame previews stand at their fixed places on the line-and-frame box (given in
    // twips, here at 96 dpi) and take the swatches' colours; the competition picture shows the logo
    // of the open competition file as the print engine reads it.
    void previewsAndLogo()
    {
        common::ScopedScriptedDialogs dialogs;
        common::units::setLogicalDpi(96);
        const QString compe = st::NomBaseDades;
        st::NomBaseDades = m_env->path(QStringLiteral("logo.mdb"));
        testsupport::buildCompetition(st::NomBaseDades);
        {
            QImage logo(30, 20, QImage::Format_RGB32);
            logo.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            logo.save(&buffer, "PNG");
            store::Database db = store::Database::open(st::NomBaseDades);
            db.execute(QStringLiteral("update Dades set [1LogoNom] = ?"), {bytes});
        }
        Sessio s = sessioFormatBlanc(81, QStringLiteral("Mostres"));
        FormatAcces editor(s);
        FormatPartida p(s, 0, &editor);
        const auto triar = [&p](const QString &t) {
            const int i = p.CbTipus->findText(t);
            QVERIFY2(i >= 0, qPrintable(t));
            p.CbTipus->setCurrentIndex(i);
            emit p.CbTipus->activated(i);
        };
        const auto color = [](QToolButton *sw) { return common::units::vbColorToQColor(colorSwatch(sw)); };

        triar(QStringLiteral("DIBUIX LÍNIA"));
        QVERIFY(p.Quadre->isHidden() && p.Line2->isHidden() && !p.Line1->isHidden());
        QCOMPARE(p.Line1->parentWidget(), p.FrRequadre);
        QCOMPARE(p.Line1->geometry(), QRect(40, 67, 170, 1));
        p.setProperty("colorTriat", QColor(Qt::blue));
        p.SpRFont->click();
        QCOMPARE(p.Line1->color, QColor(Qt::blue));
        p.ChSombra->setChecked(true);
        emit p.ChSombra->clicked(true);
        QCOMPARE(p.Line1->geometry(), QRect(133, 17, 1, 103));
        p.ChSombra->setChecked(false);
        emit p.ChSombra->clicked(false);
        QCOMPARE(p.Line1->geometry(), QRect(40, 67, 170, 1));

        // The frame after a vertical line: the frame shown, its shadow hidden until asked for.
        p.ChSombra->setChecked(true);
        emit p.ChSombra->clicked(true);
        triar(QStringLiteral("DIBUIX REQUADRE"));
        QVERIFY(!p.Quadre->isHidden() && p.Line1->isHidden() && p.Line2->isHidden());
        QCOMPARE(p.Quadre->geometry(), QRect(37, 17, 170, 86));
        QCOMPARE(p.Line1->geometry(), QRect(40, 106, 170, 2));
        p.setProperty("colorTriat", QColor(Qt::green));
        p.SpRFons->click();
        QCOMPARE(p.Quadre->fons, QColor(Qt::green));
        QCOMPARE(p.Quadre->color, color(p.SpRFont));
        p.ChSombra->setChecked(true);
        emit p.ChSombra->clicked(true);
        QVERIFY(!p.Line1->isHidden() && !p.Line2->isHidden() && !p.SpRBorde->isHidden());
        QCOMPARE(p.Line2->geometry(), QRect(210, 20, 2, 88));
        p.setProperty("colorTriat", QColor(Qt::magenta));
        p.SpRBorde->click();
        QCOMPARE(p.Line1->color, QColor(Qt::magenta));
        QCOMPARE(p.Line2->color, QColor(Qt::magenta));
        // No preview falls on the box's own controls.
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QRect previews = p.Quadre->geometry() | p.Line1->geometry() | p.Line2->geometry();
        for (QWidget *w : {static_cast<QWidget *>(p.TxGruix), static_cast<QWidget *>(p.ChSombra),
                           static_cast<QWidget *>(p.SpRFont), static_cast<QWidget *>(p.SpRBorde)})
            QVERIFY2(!previews.intersects(w->geometry()), qPrintable(w->objectName()));

        triar(QStringLiteral("IMATGE COMPETICIÓ"));
        QVERIFY(!p.ImImatge->isHidden());
        const QPixmap shown = p.ImImatge->pixmap();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        st::NomBaseDades.clear();
        triar(QStringLiteral("DIBUIX LÍNIA"));
        triar(QStringLiteral("IMATGE COMPETICIÓ"));
        QVERIFY(p.ImImatge->pixmap().isNull());
        st::NomBaseDades = compe;
        common::units::setLogicalDpi(0);
    }

    // Copying ticked items from another format, and shifting and centring the items.
    void copyAndAlign()
    {
        common::ScopedScriptedDialogs dialogs;
        Sessio s = sessioFormatBlanc(90, QStringLiteral("Desti"));
        {
            FormatCopiar c(s);
            QCOMPARE(c.CbLlistat->count(), 23);
            QCOMPARE(c.CbLlistat->itemText(1), QStringLiteral("Classificació Individual"));
            c.triarLlistat(1);
            QVERIFY(c.CbFormat->count() > 1);
            c.triarFormat(1);
            const int n = c.LsImSeleccio->count();
            QVERIFY(n > 1);
            c.commutarTots();
            QCOMPARE(c.LsImSeleccio->item(0)->checkState(), Qt::Unchecked);
            c.LsImSeleccio->item(0)->setCheckState(Qt::Checked);
            QCOMPARE(c.aplicar(), 1);
        }
        store::Database db = formats();
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from FormatLlistatGim where Id = 90 and Nom = 'Desti'")).toInt(), 2);

        FormatAliniar a(s);
        QCOMPARE(a.LsImSeleccio->count(), 2);
        QVERIFY(!a.BtAcord->isEnabled());
        a.TxLinI->setText(QStringLiteral("5"));
        QVERIFY(a.BtAcord->isEnabled());
        a.OpFila[1]->setChecked(true);
        a.LsImSeleccio->item(1)->setCheckState(Qt::Unchecked);
        const QList<FilaAlinear> before = filesAlinear(db, s.tipusFormat, 90);
        QTest::mouseClick(a.BtAcord, Qt::LeftButton);
        const QList<FilaAlinear> after = filesAlinear(db, s.tipusFormat, 90);
        double moved = 0;
        for (const FilaAlinear &f : after)
            for (const FilaAlinear &b : before)
                if (f.idAuto == b.idAuto)
                    moved += f.liniaInicial - b.liniaInicial;
        QCOMPARE(moved, 5.0);
        QCOMPARE(a.TxLinI->text(), unDecimal(0));
        // Centring items that span 20 to 170 on a page 210 wide asks to add 10 millimetres (a whole
        // amount written without decimals), and Cancel moves nothing.
        db.execute(QStringLiteral("update FormatLlistatGim set ColumnaInicial = 20, ColumnaFinal = 150 where Id = 90"));
        dialogs->answerButton(QMessageBox::Cancel);
        dialogs->answerButton(QMessageBox::Cancel);
        a.centrar(210, 297);
        QVERIFY(!dialogs->messages().isEmpty());
        QCOMPARE(dialogs->messages().first().defaultButton, QMessageBox::Cancel);
        QVERIFY2(dialogs->messages().first().text.endsWith(QStringLiteral("\nSumar : 10 m.m  (Dreta)")),
                 qPrintable(dialogs->messages().first().text));
        QCOMPARE(filesAlinear(db, s.tipusFormat, 90).first().columnaInicial, 20.0);
    }

private:
    std::unique_ptr<testsupport::TestEnv> m_env;
};

TORVEL_TEST_CLASS(tst_format_designer_ui)
#include "tst_format_designer_ui.moc"
