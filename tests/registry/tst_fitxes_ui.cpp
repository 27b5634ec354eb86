// The record cards and the teams window driven through their widgets from the registry browser:
// browse and editing states, saving with the browser's counts, new records with the values they
// inherit, cancelling, deleting from the browser, keys, the federation boxes and the teams.
#include <QtTest>
#include <QClipboard>

#include "support/testmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QScopeGuard>

#include "common/messages.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/ui/traduccions.h"
#include "registry/equips.h"
#include "registry/llistatmodel.h"
#include "registry/ui/equipsclub.h"
#include "registry/ui/fitxes.h"
#include "registry/ui/form7.h"
#include "registry/ui/hooks.h"
#include "registryfixture.h"
#include "store/database.h"
#include "support/testenv.h"

using namespace registry;
using namespace registry::ui;
using namespace registrytest;
namespace st = common::state;

namespace {

void escriure(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Presses a button's shortcut (Alt and its underlined letter) where the focus stands, and waits for
// the click it starts.
void drecera(QAbstractButton *b)
{
    const QString t = b->text();
    const qsizetype i = t.indexOf(QLatin1Char('&'));
    QVERIFY(i >= 0 && i + 1 < t.size());
    const int lletra = t.at(i + 1).toUpper().unicode() - 'A';
    QSignalSpy clic(b, &QAbstractButton::clicked);
    QWidget *w = QApplication::focusWidget();
    QTest::keyClick(w ? w : b->window(), Qt::Key(Qt::Key_A + lletra), Qt::AltModifier);
    QTRY_COMPARE(clic.count(), 1);
}

}  // namespace

class TstFitxesUi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;

    std::unique_ptr<Form7> navegador(int boto)
    {
        auto f = std::make_unique<Form7>();
        f->show();
        f->boto(boto)->trigger();
        return f;
    }

    // Places the browser on the row of a record.
    static void anarA(Form7 &f, const QString &taula, int codi)
    {
        const qint64 id = consultaGeneral(QStringLiteral("select rowid from [%1] where licencia = ?").arg(taula), {codi}).toLongLong();
        f.anarA(f.DtLlistat().filaDeRowid(id), 1);
        QCOMPARE(f.rowidActual(), id);
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    void init()
    {
        restaurarGeneral();
        env->clearSettings();
        st::Idioma = 1;
        st::TextCap = QStringLiteral("(Cap)");
        st::TipusLlistatGeneral = 20;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        hooks() = Hooks();
        hooks().mostrarFitxa = [](Form7 &f, int mode) { mostrarFitxa(f, mode); };
        store::Database db = store::Database::open(general());
        club(db, 3, QStringLiteral("Club Ribes"), QStringLiteral("Federació Catalana"));
        club(db, 7, QStringLiteral("Aurora"), QStringLiteral("Federació Balear"));
        db.execute(QStringLiteral("update Club set Fed = 'FCG' where licencia = 3"));
        db.execute(QStringLiteral("update Club set Fed = 'FBG' where licencia = 7"));
        federacio(db, QStringLiteral("Federació Catalana"), QStringLiteral("FCG"));
        federacio(db, QStringLiteral("Federació Balear"), QStringLiteral("FBG"));
        categoria(db, QStringLiteral("Aleví"), false, true);
        categoriaJutge(db, QStringLiteral("Nacional"), true);
        for (auto [codi, nom, cognom, club] :
             {std::tuple{12, "Anna", "Garcia", "Club Ribes"}, std::tuple{5, "Marta", "Abad", "Aurora"},
              std::tuple{20, "Laia", "Serra", "Club Ribes"}}) {
            db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Nom, Cognom1, Club, fed, Categoria, "
                                      "Direccio, ciutat, Provincia) values (?, ?, ?, ?, ?, 'FCG', 'Aleví', 'C/ Major', "
                                      "'Reus', 'Tarragona')"),
                       {codi, QString::fromUtf8(cognom) + ", " + QString::fromUtf8(nom), QString::fromUtf8(nom),
                        QString::fromUtf8(cognom), QString::fromUtf8(club)});
        }
        db.execute(QStringLiteral("update Gimnasta set BuscarCognom = 'SERRA'"));
        db.execute(QStringLiteral("insert into Jutges (licencia, Jutges, Nom, Cognom1, Categoria) values (2, "
                                  "'Puig, Núria', 'Núria', 'Puig', 'Nacional')"));
    }

    void cleanup()
    {
        hooks() = Hooks();
        dialogs.reset();
    }

    // Modify: the card shows the browser's record, the first change enters editing, the save
    // stores it and goes back to browsing; closing refreshes the browser on the record.
    void modifyAndSave()
    {
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 20);
        auto c = obrirFitxa(*f, 0);
        QVERIFY(c);
        QCOMPARE(c->objectName(), QStringLiteral("FitxesGim"));
        QCOMPARE(c->windowTitle(), QStringLiteral("Gimnastes"));
        QCOMPARE(c->TxFitxa(1)->text(), QStringLiteral("Laia"));
        QCOMPARE(c->LbFitxa(6)->text(), QStringLiteral("Primera Categoria"));
        QCOMPARE(c->BtBorrar->text(), QStringLiteral("&Esborrar"));
        QVERIFY(!c->BtGravar->isEnabled());
        c->show();

        escriure(c->TxFitxa(13), QStringLiteral("Barcelona"));
        QVERIFY(c->editant());
        QCOMPARE(c->BtBorrar->text(), QStringLiteral("&Anul.la"));
        QVERIFY(!c->BtDire(4)->isEnabled() && !c->BtNou->isEnabled());
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QVERIFY(!c->editant());
        QVERIFY(c->HiHaCanvis);
        QCOMPARE(consultaGeneral(QStringLiteral("select Provincia || '/' || ifnull(BuscarCognom, 'buit') from Gimnasta where licencia = 20")),
                 QStringLiteral("Barcelona/buit"));

        // A photo chosen puts the card into editing and is stored by the save.
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        foto.save(&buffer, "PNG");
        c->posarImatge(false, bytes);
        QVERIFY(c->editant());
        QVERIFY(!c->ImFoto->pixmap().isNull());
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        {
            store::Database db = store::Database::open(general());
            QCOMPARE(db.scalar(QStringLiteral("select Fotos from Gimnasta where licencia = 20")).toByteArray(), bytes);
        }

        // A surname change renames the display name; the browser shows it after closing.
        escriure(c->TxFitxa(2), QStringLiteral("Serrat"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QVERIFY((*dialogs)->messages().isEmpty());
        QCOMPARE(consultaGeneral(QStringLiteral("select Gimnasta from Gimnasta where licencia = 20")), QStringLiteral("Serrat, Laia"));
        QTest::mouseClick(c->BtDire(4), Qt::LeftButton);
        QVERIFY(!c->isVisible());
        QCOMPARE(f->cella(f->filaActual(), 1).toString(), QStringLiteral("Serrat, Laia"));
    }

    // A birth date typed into the card (with or without separators) is stored; one that cannot
    // be read is said and nothing is stored; an emptied box stores no date; a date typed over the
    // selected one replaces it.
    void typedBirthDate()
    {
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 20);
        auto c = obrirFitxa(*f, 0);
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        auto teclejar = [&](const QString &text) {
            c->ScDataNeix->setFocus();
            c->ScDataNeix->selectAll();
            QTest::keyClick(c->ScDataNeix, Qt::Key_Backspace);
            QTest::keyClicks(c->ScDataNeix, text);
            QTest::keyClick(c->ScDataNeix, Qt::Key_Return);
            QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        };
        const QString desada = QStringLiteral("select ifnull(Dataneix, 'buida') from Gimnasta where licencia = 20");
        teclejar(QStringLiteral("15/03/2008"));
        QCOMPARE(consultaGeneral(desada), QStringLiteral("2008-03-15"));
        teclejar(QStringLiteral("02112009"));
        QCOMPARE(consultaGeneral(desada), QStringLiteral("2009-11-02"));
        QVERIFY((*dialogs)->messages().isEmpty());
        teclejar(QStringLiteral("32/13/2009"));
        QCOMPARE((*dialogs)->messages().size(), 1);
        QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("El format d'aquesta dada es incorrecta: 32/13/2009"));
        QCOMPARE(consultaGeneral(desada), QStringLiteral("2009-11-02"));
        teclejar(QString());
        QCOMPARE(consultaGeneral(desada), QStringLiteral("buida"));
        // A date typed over the selected one replaces it.
        teclejar(QStringLiteral("15/03/2008"));
        (*dialogs)->clear();
        c->ScDataNeix->setFocus();
        QTest::keyClick(c->ScDataNeix, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c->ScDataNeix, QStringLiteral("03.04.2007"));
        QTest::keyClick(c->ScDataNeix, Qt::Key_Return);
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE(consultaGeneral(desada), QStringLiteral("2007-04-03"));
        QVERIFY((*dialogs)->messages().isEmpty());
    }

    // A box still being typed when the card is saved, by its button, by its shortcut with the
    // focus still in the box, by its shortcut after Enter or after Tab: the card stores what
    // leaving the box makes of it, on the gymnast, judge, coach and club cards and on a new card.
    // A short date is read in full, a date that cannot be read is said and the old one stays, a
    // text box or a drop-down that takes typed text (club, categories, federations) loses the
    // blanks typed around it, as the card then shows it.
    void typedBoxReadByEverySave_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<int>("boto");  // the browser's list
        QTest::addColumn<QString>("taula");
        QTest::addColumn<int>("codi");
        QTest::addColumn<bool>("nova");
        QTest::addColumn<QString>("caixa");  // "date", a combo's name, or TxFitxaN
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("desat");
        QTest::addColumn<int>("missatges");
        for (const char *com : {"click", "shortcut", "enter", "tab"}) {
            QTest::addRow("%s, gymnast, short date", com)
                << com << 1 << "Gimnasta" << 20 << false << "date" << "5/6/07" << "Dataneix" << "2007-06-05" << 0;
            QTest::addRow("%s, judge, short date", com)
                << com << 3 << "Jutges" << 2 << false << "date" << "5/6/71" << "Dataneix" << "1971-06-05" << 0;
            QTest::addRow("%s, coach, short date", com)
                << com << 4 << "Entrenador" << 4 << false << "date" << "5/6/07" << "Dataneix" << "2007-06-05" << 0;
            QTest::addRow("%s, gymnast, not a date", com)
                << com << 1 << "Gimnasta" << 20 << false << "date" << "32/13/07" << "Dataneix" << "2009-08-07" << 1;
            QTest::addRow("%s, new gymnast, short date", com)
                << com << 1 << "Gimnasta" << 21 << true << "date" << "5/6/07" << "Dataneix" << "2007-06-05" << 0;
            QTest::addRow("%s, gymnast, padded surname", com)
                << com << 1 << "Gimnasta" << 20 << false << "TxFitxa2" << "  Serrat  " << "Gimnasta || '/' || Cognom1" << "Serrat, Laia/Serrat" << 0;
            QTest::addRow("%s, judge, padded surname", com)
                << com << 3 << "Jutges" << 2 << false << "TxFitxa2" << " Pujol " << "Jutges || '/' || Cognom1" << "Pujol, Núria/Pujol" << 0;
            QTest::addRow("%s, gymnast, padded town", com)
                << com << 1 << "Gimnasta" << 20 << false << "TxFitxa11" << "  Valls " << "ciutat" << "Valls" << 0;
            QTest::addRow("%s, gymnast, club on the none entry", com)
                << com << 1 << "Gimnasta" << 20 << false << "CbClub" << "(Cap)" << "nullif(Club, '')" << "buida" << 0;
            QTest::addRow("%s, gymnast, padded club", com)
                << com << 1 << "Gimnasta" << 20 << false << "CbClub" << "  Club Nou  " << "Club" << "Club Nou" << 0;
            QTest::addRow("%s, new gymnast, padded club", com)
                << com << 1 << "Gimnasta" << 21 << true << "CbClub" << " Aurora " << "Club" << "Aurora" << 0;
            QTest::addRow("%s, gymnast, padded second category", com)
                << com << 1 << "Gimnasta" << 20 << false << "CbCate2" << " Infantil  " << "Categoria2" << "Infantil" << 0;
            QTest::addRow("%s, coach, padded club", com)
                << com << 4 << "Entrenador" << 4 << false << "CbClub" << "  Club Nou " << "club" << "Club Nou" << 0;
            QTest::addRow("%s, coach, padded category", com)
                << com << 4 << "Entrenador" << 4 << false << "CbCate" << " Nivell 1 " << "categoria" << "Nivell 1" << 0;
            QTest::addRow("%s, judge, padded federation", com)
                << com << 3 << "Jutges" << 2 << false << "CbClub" << "  Fed Nova  " << "Federacio" << "Fed Nova" << 0;
            QTest::addRow("%s, judge, padded category", com)
                << com << 3 << "Jutges" << 2 << false << "CbCate" << " Internacional " << "Categoria" << "Internacional" << 0;
            QTest::addRow("%s, club, padded federation", com)
                << com << 2 << "Club" << 3 << false << "CbClub" << " Fed Nova " << "Federacio" << "Fed Nova" << 0;
            QTest::addRow("%s, club, padded second-level federation", com)
                << com << 2 << "Club" << 3 << false << "CbClub2" << "  Delegacio  " << "Territorial" << "Delegacio" << 0;
            QTest::addRow("%s, club, padded address", com)
                << com << 2 << "Club" << 3 << false << "TxFitxa6" << " C/ Nova, 2 " << "Direccio" << "C/ Nova, 2" << 0;
        }
        // Pasted with tabs or line breaks, which the box shows as blanks: stored as shown.
        QTest::addRow("paste, gymnast, town with a tab")
            << "paste" << 1 << "Gimnasta" << 20 << false << "TxFitxa11" << "Valls\tAlt" << "ciutat" << "Valls Alt" << 0;
        QTest::addRow("paste, gymnast, club with a line break")
            << "paste" << 1 << "Gimnasta" << 20 << false << "CbClub" << "Club\nNou" << "Club" << "Club Nou" << 0;
        QTest::addRow("paste, club, address with line breaks") << "paste" << 2 << "Club" << 3 << false << "TxFitxa6"
                                                               << "C/ Nova, 2\r\n08001\n" << "Direccio" << "C/ Nova, 2 08001" << 0;
    }

    void typedBoxReadByEverySave()
    {
        QFETCH(QString, com);
        QFETCH(int, boto);
        QFETCH(QString, taula);
        QFETCH(int, codi);
        QFETCH(bool, nova);
        QFETCH(QString, caixa);
        QFETCH(QString, text);
        QFETCH(QString, columna);
        QFETCH(QString, desat);
        QFETCH(int, missatges);
        {
            store::Database db = store::Database::open(general());
            db.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, Nom, Cognom1) values (4, 'Roca, Pau', 'Pau', 'Roca')"));
            for (const char *t : {"Gimnasta", "Jutges", "Entrenador"})
                db.execute(QStringLiteral("update [%1] set Dataneix = '2009-08-07'").arg(QLatin1String(t)));
        }
        auto f = navegador(boto);
        if (!nova)
            anarA(*f, taula, codi);
        auto c = obrirFitxa(*f, nova ? 1 : 0);
        QVERIFY(c);
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        if (nova) {
            escriure(c->TxFitxa(1), QStringLiteral("Nina"));
            escriure(c->TxFitxa(2), QStringLiteral("Vidal"));
        }
        auto *combo = c->findChild<QComboBox *>(caixa);
        QWidget *box = caixa == QLatin1String("date") ? static_cast<QWidget *>(c->ScDataNeix)
                     : combo                         ? static_cast<QWidget *>(combo)
                                                     : c->TxFitxa(caixa.mid(7).toInt());
        QVERIFY(box);
        box->setFocus();
        if (box == c->ScDataNeix) {
            c->ScDataNeix->selectAll();
            QTest::keyClicks(c->ScDataNeix, text);
        } else if (com == QLatin1String("paste")) {
            QLineEdit *e = combo ? combo->lineEdit() : c->TxFitxa(caixa.mid(7).toInt());
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QApplication::clipboard()->setText(text);
            QTest::keySequence(e, QKeySequence::Paste);
            QCOMPARE(e->text(), text);
        } else {
            escriure(combo ? combo->lineEdit() : c->TxFitxa(caixa.mid(7).toInt()), text);
        }
        QVERIFY(c->editant());
        // What the box shows once saved.
        const QString mostrat = com == QLatin1String("paste") ? desat : text.trimmed();
        if (com == QLatin1String("click") || com == QLatin1String("paste")) {
            QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        } else {
            if (com == QLatin1String("enter"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else if (com == QLatin1String("tab"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            drecera(c->BtGravar);
        }
        QCOMPARE((*dialogs)->messages().size(), missatges);
        if (missatges)
            QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("El format d'aquesta dada es incorrecta: ") + text);
        QCOMPARE(consultaGeneral(QStringLiteral("select ifnull(%1, 'buida') from [%2] where licencia = ?").arg(columna, taula), {codi}),
                 desat);
        // A club typed with blanks around it still brings its federation.
        if (caixa == QLatin1String("CbClub") && text.trimmed() == QLatin1String("Aurora"))
            QCOMPARE(consultaGeneral(QStringLiteral("select fed from Gimnasta where licencia = ?"), {codi}), QStringLiteral("FBG"));
        // The card shows what it stored.
        if (combo && !missatges)
            QCOMPARE(combo->currentText(), mostrat == st::TextCap ? QString() : mostrat);
        else if (box != c->ScDataNeix)
            QCOMPARE(c->TxFitxa(caixa.mid(7).toInt())->text(), mostrat);
    }

    // A date being typed is a change of the card before it is a whole date: the card goes into
    // editing, so that neither the navigator nor Tancar drops what was typed.
    void partialDateEntersEditing()
    {
        store::Database::open(general()).execute(QStringLiteral("update Gimnasta set Dataneix = '2009-08-07' where licencia = 20"));
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 20);
        auto c = obrirFitxa(*f, 0);
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        QVERIFY(!c->editant());
        c->ScDataNeix->setFocus();
        QTest::keyClick(c->ScDataNeix, Qt::Key_End);
        QTest::keyClick(c->ScDataNeix, Qt::Key_Backspace);
        QCOMPARE(c->ScDataNeix->date(), QDate(2009, 8, 7));  // "07/08/200" is no date yet
        QVERIFY(c->editant());
        QVERIFY(!c->BtDire(2)->isEnabled() && !c->BtDire(4)->isEnabled());
        QTest::keyClicks(c->ScDataNeix, QStringLiteral("8"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE(consultaGeneral(QStringLiteral("select Dataneix from Gimnasta where licencia = 20")), QStringLiteral("2008-08-07"));
    }

    // A refusal keeps the card editing with the box focused; Anul.la goes back to the record.
    void refusalAndCancel()
    {
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 12);
        auto c = obrirFitxa(*f, 0);
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        escriure(c->TxFitxa(1), QString());
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("Error: No has posat el nom."));
        QCOMPARE((*dialogs)->lastMessage().icon, QMessageBox::Critical);
        QVERIFY(c->editant());
        QTRY_VERIFY(c->TxFitxa(1)->hasFocus());

        // A duplicate code: the old code goes back into the box.
        escriure(c->TxFitxa(1), QStringLiteral("Anna"));
        escriure(c->TxFitxa(0), QStringLiteral("5"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("EL NÚMERO DE CODI 5  JA EXISTEIX."));
        QCOMPARE(c->TxFitxa(0)->text(), QStringLiteral("12"));

        escriure(c->TxFitxa(10), QStringLiteral("Altre carrer"));
        QTest::mouseClick(c->BtBorrar, Qt::LeftButton);
        QVERIFY(!c->editant());
        QCOMPARE(c->TxFitxa(10)->text(), QStringLiteral("C/ Major"));
        QCOMPARE(consultaGeneral(QStringLiteral("select Direccio from Gimnasta where licencia = 12")), QStringLiteral("C/ Major"));
    }

    // New from the browser: the next code, the values of the browser's row; saving raises the
    // counts; Anul.la on a card opened to add closes it.
    void newRecord()
    {
        auto f = navegador(1);
        QCOMPARE(st::MaximaLlicencia, 20);
        QCOMPARE(f->LbOrdreNum->text(), QStringLiteral("3"));
        anarA(*f, QStringLiteral("Gimnasta"), 12);
        auto c = obrirFitxa(*f, 1);
        QVERIFY(c->editant());
        QCOMPARE(c->TxFitxa(0)->text(), QStringLiteral("21"));
        QCOMPARE(c->CbClub->currentText(), QStringLiteral("Club Ribes"));
        QCOMPARE(c->CbCate->currentText(), QStringLiteral("Aleví"));
        QCOMPARE(c->TxFitxa(8)->text(), QStringLiteral("FCG"));
        QCOMPARE(c->TxFitxa(10)->text(), QStringLiteral("C/ Major"));
        QCOMPARE(c->TxFitxa(13)->text(), QString());  // the province is not carried
        QCOMPARE(c->TxFitxa(1)->text(), QString());
        c->show();
        // The federation follows the club typed: none for a club the list does not hold.
        escriure(c->CbClub->lineEdit(), QStringLiteral("Club Nou"));
        QCOMPARE(c->TxFitxa(8)->text(), QString());
        escriure(c->CbClub->lineEdit(), QStringLiteral("Aurora"));
        QCOMPARE(c->TxFitxa(8)->text(), QStringLiteral("FBG"));
        escriure(c->CbClub->lineEdit(), QStringLiteral("Club Ribes"));
        escriure(c->TxFitxa(1), QStringLiteral("Nina"));
        escriure(c->TxFitxa(2), QStringLiteral("Vidal"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QVERIFY(!c->editant());
        QCOMPARE(st::NumRegistresLlistat, 4);
        QCOMPARE(f->LbOrdreNum->text(), QStringLiteral("4"));
        QCOMPARE(st::MaximaLlicencia, 21);
        QCOMPARE(consultaGeneral(QStringLiteral("select Gimnasta || '/' || Club || '/' || Rit from Gimnasta where licencia = 21")),
                 QStringLiteral("Vidal, Nina/Club Ribes/-1"));
        QTest::mouseClick(c->BtDire(4), Qt::LeftButton);
        QCOMPARE(f->DtLlistat().rowCount(), 4);
        QCOMPARE(f->cella(f->filaActual(), 0).toInt(), 21);

        anarA(*f, QStringLiteral("Gimnasta"), 5);
        c = obrirFitxa(*f, 1);
        c->show();
        QTest::mouseClick(c->BtBorrar, Qt::LeftButton);
        QVERIFY(!c->isVisible());
        QCOMPARE(f->cella(f->filaActual(), 0).toInt(), 5);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta")).toInt(), 4);
    }

    // In Portuguese the list shows dates of birth as dd/mm/yyyy and the card's calendar names the
    // months in Portuguese, its weeks starting on Sunday with the date of birth marked.
    void datesInTheLanguage()
    {
        {
            store::Database db = store::Database::open(general());
            db.execute(QStringLiteral("update Gimnasta set Dataneix = '2013-02-14' where licencia = 12"));
        }
        const QLocale abans;
        QLocale::setDefault(QLocale::c());
        st::Idioma = 4;
        common::aplicarTraduccionsQt(4);
        const auto tornar = qScopeGuard([abans] {
            st::Idioma = 1;
            common::aplicarTraduccionsQt(1);
            QLocale::setDefault(abans);
        });
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 12);
        QStringList fila;
        for (int c = 0; c < f->SgLlistat->model()->columnCount(); ++c)
            fila << f->SgLlistat->model()->index(f->filaActual(), c).data().toString();
        QVERIFY2(fila.contains(QStringLiteral("14/02/2013")), qPrintable(fila.join(QLatin1Char('|'))));

        auto c = obrirFitxa(*f, 0);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.get()));
        QTest::mouseClick(c->ScDataNeix, Qt::LeftButton, {}, QPoint(c->ScDataNeix->width() - 6, c->ScDataNeix->height() / 2));
        QCalendarWidget *calendari = c->findChild<QCalendarWidget *>();
        QVERIFY(calendari);
        QTRY_VERIFY(calendari->isVisible());
        auto *mes = calendari->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("fevereiro"));
        QCOMPARE(calendari->firstDayOfWeek(), Qt::Sunday);
        auto *dies = calendari->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(dies);
        QCOMPARE(dies->currentIndex().data().toInt(), 14);
        calendari->window()->hide();
    }

    // With a club chosen in the browser, moving a gymnast to another club lowers the selected
    // count; navigation stays at the ends.
    void selectionCountAndNavigation()
    {
        auto f = navegador(1);
        f->CbSelec->setCurrentIndex(f->CbSelec->findText(QStringLiteral("Club Ribes")));
        QCOMPARE(f->LbSelecNum->text(), QStringLiteral("2"));
        auto c = obrirFitxa(*f, 0);
        QCOMPARE(c->registres().size(), 2);
        c->show();
        QTest::mouseClick(c->BtDire(3), Qt::LeftButton);
        const qint64 ultim = c->rowidActual();
        QTest::mouseClick(c->BtDire(2), Qt::LeftButton);
        QCOMPARE(c->rowidActual(), ultim);
        QTest::mouseClick(c->BtDire(0), Qt::LeftButton);
        c->CbClub->setFocus();
        c->CbClub->setCurrentIndex(c->CbClub->findText(QStringLiteral("Aurora")));
        c->CbClub->activated(c->CbClub->currentIndex());
        QCOMPARE(c->TxFitxa(8)->text(), QStringLiteral("FBG"));
        QVERIFY(c->editant());
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE(st::NumRegistresSeleccio, 1);
        QCOMPARE(f->LbSelecNum->text(), QStringLiteral("1"));
    }

    // Delete from the browser: the card asks, deletes and the browser's count drops.
    void deleteFromTheBrowser()
    {
        auto f = navegador(1);
        anarA(*f, QStringLiteral("Gimnasta"), 5);
        (*dialogs)->answerButton(QMessageBox::Yes);
        f->MnuEditarEsborrar->trigger();
        QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("Segur que vols esborrar aquesta gimnasta ?."));
        QCOMPARE((*dialogs)->lastMessage().defaultButton, QMessageBox::No);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta where licencia = 5")).toInt(), 0);
        QCOMPARE(f->LbOrdreNum->text(), QStringLiteral("2"));
        QCOMPARE(f->DtLlistat().rowCount(), 2);
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == f.get());
    }

    // Keys: the code takes digits only, an apostrophe becomes the acute accent, Enter walks the
    // boxes; a judge's federation fills the grey box with its abbreviation.
    void keysAndJudgeFederation()
    {
        auto f = navegador(3);
        auto c = obrirFitxa(*f, 0);
        QCOMPARE(c->objectName(), QStringLiteral("FitxesJut"));
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        c->TxFitxa(0)->setFocus();
        c->TxFitxa(0)->end(false);
        QTest::keyClicks(c->TxFitxa(0), QStringLiteral("a7"));
        QCOMPARE(c->TxFitxa(0)->text(), QStringLiteral("27"));
        QTest::keyClick(c->TxFitxa(0), Qt::Key_Return);
        QVERIFY(c->TxFitxa(1)->hasFocus());
        c->TxFitxa(1)->end(false);
        QTest::keyClicks(c->TxFitxa(1), QStringLiteral("'"));
        QCOMPARE(c->TxFitxa(1)->text(), QStringLiteral("Núria´"));
        QVERIFY(c->editant());
        c->CbClub->setCurrentIndex(c->CbClub->findText(QStringLiteral("Federació Balear")));
        c->CbClub->activated(c->CbClub->currentIndex());
        QCOMPARE(c->TxFitxa(8)->text(), QStringLiteral("FBG"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE(consultaGeneral(QStringLiteral("select Jutges || '/' || Federacio || '/' || fed from Jutges")),
                 QStringLiteral("Puig, Núria´/Federació Balear/FBG"));
    }

    // The club card renames its gymnasts when asked, and opens the club's teams.
    void clubCardAndTeams()
    {
        {
            store::Database db = store::Database::open(general());
            afegirEquip(db, 3, QStringLiteral("Ribes A"));
            afegirEquip(db, 3, QStringLiteral("Ribes B"));
            afegirEquip(db, 3, QStringLiteral("Ribes C"));
        }
        auto f = navegador(2);
        anarA(*f, QStringLiteral("Club"), 3);
        auto c = obrirFitxa(*f, 0);
        QCOMPARE(c->objectName(), QStringLiteral("FitxesClub"));
        QCOMPARE(c->TxFitxa(4)->text(), QStringLiteral("FCG"));
        c->show();
        escriure(c->TxFitxa(1), QStringLiteral("Club Ribes Nou"));
        (*dialogs)->answerButton(QMessageBox::Yes);
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);
        QCOMPARE((*dialogs)->lastMessage().title, QStringLiteral("Control Modificar"));
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Gimnasta where Club = 'Club Ribes Nou'")).toInt(), 2);

        // The teams window: the default flag asks first; clicking the default again clears it;
        // three teams are deleted after one question.
        bool vist = false;
        QTimer::singleShot(0, this, [&] {
            auto *e = qobject_cast<FitxesEquips *>(QApplication::activeModalWidget());
            QVERIFY(e);
            vist = true;
            QCOMPARE(e->windowTitle(), QStringLiteral("CLUB RIBES NOU"));
            QCOMPARE(e->SgGrup->rowCount(), 4);
            (*dialogs)->answerButton(QMessageBox::Ok);
            e->SgGrup->setCurrentCell(1, FitxesEquips::ColPrefe);
            e->Predefinit();
            QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("SEGUR QUE VOLS AQUEST ESQUIP COM A PREDETERMINAT ?"));
            QCOMPARE(e->equips().at(1).prefe.toInt(), -1);
            const int preguntes = (*dialogs)->messages().size();
            e->Predefinit();
            QCOMPARE((*dialogs)->messages().size(), preguntes);
            QCOMPARE(e->equips().at(1).prefe.toInt(), 0);
            e->SgGrup->selectAll();
            (*dialogs)->answerButton(QMessageBox::Yes);
            e->boto(2)->trigger();
            QCOMPARE((*dialogs)->lastMessage().text, QStringLiteral("Segur que vols esborrar 3 equips ?."));
            QCOMPARE(e->SgGrup->rowCount(), 1);
            e->boto(4)->trigger();
        });
        QTest::mouseClick(c->BtEquips, Qt::LeftButton);
        QVERIFY(vist);
        QCOMPARE(consultaGeneral(QStringLiteral("select count(*) from Equips")).toInt(), 0);
    }

    // A gymnast's or coach's card saves only the boxes typed in since it showed the record: a
    // field another computer changed meanwhile keeps its value unless it was typed here too (then
    // this card's value wins); the display name is built from the name and surnames as they stand;
    // a record deleted elsewhere is not written back, and the card says so.
    void cardWritesOnlyItsEdits_data()
    {
        QTest::addColumn<int>("llistat");
        QTest::addColumn<QString>("alla");
        QTest::addColumn<QString>("aqui");
        for (int llistat : {1, 4})
            for (const char *alla : {"ciutat", "Cognom1", "delete"})
                for (const char *aqui : {"ciutat", "Nom"})
                    QTest::addRow("%s: %s elsewhere, %s here", llistat == 1 ? "gymnast" : "coach", alla, aqui)
                        << llistat << QString::fromLatin1(alla) << QString::fromLatin1(aqui);
    }
    void cardWritesOnlyItsEdits()
    {
        QFETCH(int, llistat);
        QFETCH(QString, alla);
        QFETCH(QString, aqui);
        const bool gim = llistat == 1;
        const QString taula = gim ? QStringLiteral("Gimnasta") : QStringLiteral("Entrenador");
        const int codi = gim ? 20 : 40;
        store::Database altre = store::Database::open(general());
        if (!gim)
            altre.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, Nom, Cognom1, club, Direccio, ciutat, Provincia) "
                                         "values (40, 'Vila, Pere', 'Pere', 'Vila', 'Club Ribes', 'C/ Major', 'Reus', 'Tarragona')"));
        const QStringList columnes{QStringLiteral("Nom"), QStringLiteral("Cognom1"), taula, QStringLiteral("Direccio"),
                                   QStringLiteral("ciutat"), QStringLiteral("Provincia"), QStringLiteral("licencia")};
        const QString select = QStringLiteral("select [%1] from [%2] where licencia = ?").arg(columnes.join(QStringLiteral("], [")), taula);
        QVariantList esperat = altre.rows(select, {codi}).value(0);
        auto f = navegador(llistat);
        anarA(*f, taula, codi);
        auto c = obrirFitxa(*f, 0);
        QVERIFY(c);
        c->show();

        // The other computer, after the card showed the record.
        if (alla == QLatin1String("delete")) {
            altre.execute(QStringLiteral("delete from [%1] where licencia = ?").arg(taula), {codi});
        } else {
            // Its card writes the display name along with the surnames.
            altre.execute(QStringLiteral("update [%1] set [%2] = 'Alla' where licencia = ?").arg(taula, alla), {codi});
            altre.execute(QStringLiteral("update [%1] set [%1] = Cognom1 || ', ' || Nom where licencia = ?").arg(taula), {codi});
            esperat[columnes.indexOf(alla)] = QStringLiteral("Alla");
        }
        // Here.
        escriure(c->TxFitxa(aqui == QLatin1String("Nom") ? 1 : gim ? 11 : 10), QStringLiteral("Aqui"));
        esperat[columnes.indexOf(aqui)] = QStringLiteral("Aqui");
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);

        if (alla == QLatin1String("delete")) {
            QCOMPARE((*dialogs)->messages().size(), 1);
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
            QCOMPARE(altre.scalar(QStringLiteral("select count(*) from [%1] where licencia = ?").arg(taula), {codi}).toInt(), 0);
            return;
        }
        QVERIFY((*dialogs)->messages().isEmpty());
        QVERIFY(!c->editant());
        esperat[2] = esperat[1].toString() + QStringLiteral(", ") + esperat[0].toString();
        QCOMPARE(altre.rows(select, {codi}).value(0), esperat);
    }

    // Every card (gymnast, judge, coach, club) saves on the record it showed and on no other: a
    // field another computer changed meanwhile keeps that value beside this card's; a record
    // deleted elsewhere is not written back, and a newcomer added after it never takes its row id
    // (nor receives this card's values), even with the deleted record's code. The card says so.
    void cardSavesOnTheRecordItShowed_data()
    {
        QTest::addColumn<int>("boto");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<QString>("alla");
        const std::tuple<int, TipusFitxa, const char *> fitxes[] = {{1, TipusFitxa::Gimnasta, "gymnast"},
                                                                     {3, TipusFitxa::Jutge, "judge"},
                                                                     {4, TipusFitxa::Entrenador, "coach"},
                                                                     {2, TipusFitxa::Club, "club"}};
        for (auto [boto, tipus, nom] : fitxes)
            for (const char *alla : {"city changed", "deleted", "deleted and another added"})
                QTest::addRow("%s: %s elsewhere", nom, alla) << boto << int(tipus) << QString::fromLatin1(alla);
    }
    void cardSavesOnTheRecordItShowed()
    {
        QFETCH(int, boto);
        QFETCH(int, tipus);
        QFETCH(QString, alla);
        const auto t = TipusFitxa(tipus);
        const QString taula = taulaFitxa(t);
        store::Database altre = store::Database::open(general());
        if (t == TipusFitxa::Entrenador)
            altre.execute(QStringLiteral("insert into Entrenador (licencia, Entrenador, Nom, Cognom1, club) "
                                         "values (40, 'Vila, Pere', 'Pere', 'Vila', 'Club Ribes')"));
        // The card's record is its table's last row, so that a newcomer would take its row id.
        const qint64 rowid = altre.scalar(QStringLiteral("select max(rowid) from [%1]").arg(taula)).toLongLong();
        const int codi = altre.scalar(QStringLiteral("select licencia from [%1] where rowid = ?").arg(taula), {rowid}).toInt();
        altre.execute(QStringLiteral("update [%1] set email = 'meva', Provincia = 'Lleida', ciutat = 'Reus' where rowid = ?").arg(taula),
                      {rowid});
        auto f = navegador(boto);
        anarA(*f, taula, codi);
        auto c = obrirFitxa(*f, 0);
        QVERIFY(c);
        c->show();

        // The other computer, after the card showed the record.
        if (alla == QLatin1String("city changed")) {
            altre.execute(QStringLiteral("update [%1] set ciutat = 'Alla' where email = 'meva'").arg(taula));
        } else {
            altre.execute(QStringLiteral("delete from [%1] where email = 'meva'").arg(taula));
            if (alla == QLatin1String("deleted and another added")) {
                // A newcomer with the deleted record's code.
                if (t == TipusFitxa::Club)
                    altre.execute(QStringLiteral("insert into Club (licencia, Club, email, Provincia) values (?, 'Club Nou', 'nova', 'Girona')"),
                                  {codi});
                else
                    altre.execute(QStringLiteral("insert into [%1] (licencia, [%1], Nom, Cognom1, email, Provincia) "
                                                 "values (?, 'Nou, Nou', 'Nou', 'Nou', 'nova', 'Girona')").arg(taula),
                                  {codi});
            }
        }
        // Here: the province.
        const int provincia = t == TipusFitxa::Gimnasta ? 13 : t == TipusFitxa::Club ? 9 : 12;
        escriure(c->TxFitxa(provincia), QStringLiteral("Aqui"));
        QTest::mouseClick(c->BtGravar, Qt::LeftButton);

        const auto registre = [&](const char *etiqueta) {
            return altre.scalar(QStringLiteral("select group_concat(licencia || '/' || ifnull(ciutat, '') || '/' || "
                                               "ifnull(Provincia, '')) from [%1] where email = ?").arg(taula),
                                {QString::fromLatin1(etiqueta)}).toString();
        };
        if (alla == QLatin1String("city changed")) {
            QVERIFY((*dialogs)->messages().isEmpty());
            QCOMPARE(registre("meva"), QStringLiteral("%1/Alla/Aqui").arg(codi));
            return;
        }
        QCOMPARE(registre("meva"), QString());
        if (alla == QLatin1String("deleted and another added"))
            QCOMPARE(registre("nova"), QStringLiteral("%1//Girona").arg(codi));
        QCOMPARE(altre.scalar(QStringLiteral("select count(*) from [%1] where Provincia = 'Aqui'").arg(taula)).toInt(), 0);
        QCOMPARE((*dialogs)->messages().size(), 1);
        QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
        // A row id is never given again.
        if (alla == QLatin1String("deleted and another added"))
            QVERIFY(altre.scalar(QStringLiteral("select rowid from [%1] where email = 'nova'").arg(taula)).toLongLong() != rowid);
    }

    // The teams window writes only what it does to a team: a rename writes the name, a new team and
    // the default flag go with the code the club holds at the write, whatever another computer
    // changed meanwhile (the club's code, another team); a team deleted elsewhere is not written
    // back, and the window says so.
    void teamWindowWritesOnlyItsEdits_data()
    {
        QTest::addColumn<QString>("alla");
        QTest::addColumn<QString>("aqui");
        QTest::addColumn<bool>("perCodi");
        for (const char *alla : {"club code", "A renamed", "B renamed", "A deleted"})
            for (const char *aqui : {"rename A", "add", "default A"})
                QTest::addRow("%s elsewhere, %s here", alla, aqui) << QString::fromLatin1(alla) << QString::fromLatin1(aqui) << false;
        // The inscription opens the window by the club's code alone.
        for (const char *aqui : {"rename A", "add", "default A"})
            QTest::addRow("club code elsewhere, %s here, opened by code", aqui)
                << QStringLiteral("club code") << QString::fromLatin1(aqui) << true;
    }
    void teamWindowWritesOnlyItsEdits()
    {
        QFETCH(QString, alla);
        QFETCH(QString, aqui);
        QFETCH(bool, perCodi);
        store::Database altre = store::Database::open(general());
        afegirEquip(altre, 3, QStringLiteral("Ribes A"));
        altre.execute(QStringLiteral("update Equips set Prefe = -1 where rowid = ?"), {afegirEquip(altre, 3, QStringLiteral("Ribes B"))});
        const qint64 rowidClub = altre.scalar(QStringLiteral("select rowid from Club where licencia = 3")).toLongLong();
        FitxesEquips e(3, QStringLiteral("Club Ribes"), nullptr, perCodi ? -1 : rowidClub);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QCOMPARE(e.SgGrup->rowCount(), 3);
        // Name -> club code and default flag: what the file must hold at the end.
        int codi = 3;
        QMap<QString, QString> noms{{QStringLiteral("A"), QStringLiteral("Ribes A")}, {QStringLiteral("B"), QStringLiteral("Ribes B")}};
        bool senseA = false;
        if (alla == QLatin1String("club code")) {
            // The club card of another computer changes the code and takes the teams along.
            altre.execute(QStringLiteral("update Club set licencia = 30 where licencia = 3"));
            altre.execute(QStringLiteral("update Equips set Id = 30 where Id = 3"));
            codi = 30;
        } else if (alla == QLatin1String("A deleted")) {
            altre.execute(QStringLiteral("delete from Equips where Equip = 'Ribes A'"));
            senseA = true;
        } else {
            const QString qui = alla.left(1);
            altre.execute(QStringLiteral("update Equips set Equip = 'Ribes Alla' where Equip = ?"), {noms[qui]});
            noms[qui] = QStringLiteral("Ribes Alla");
        }
        QMap<QString, QStringList> esperat;
        const auto equip = [&](const QString &nom, bool predefinit) {
            esperat.insert(nom, {QString::number(codi), predefinit ? QStringLiteral("-1") : QStringLiteral("0")});
        };
        bool missatge = false;
        if (aqui == QLatin1String("default A")) {
            (*dialogs)->answerButton(QMessageBox::Ok);
            e.SgGrup->setCurrentCell(0, FitxesEquips::ColPrefe);
            e.Predefinit();
            missatge = senseA;
            if (!senseA)
                equip(noms[QStringLiteral("A")], true);
            equip(noms[QStringLiteral("B")], senseA);
        } else {
            const int fila = aqui == QLatin1String("add") ? 2 : 0;
            e.SgGrup->setFocus();
            e.SgGrup->setCurrentCell(fila, FitxesEquips::ColEquip);
            e.SgGrup->editItem(e.SgGrup->item(fila, FitxesEquips::ColEquip));
            QLineEdit *editor = nullptr;
            for (QLineEdit *l : e.SgGrup->findChildren<QLineEdit *>())
                if (l->isVisible())
                    editor = l;
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Ribes Aqui"));
            QTest::keyClick(editor, Qt::Key_Return);
            if (aqui == QLatin1String("add")) {
                equip(QStringLiteral("Ribes Aqui"), false);
                if (!senseA)
                    equip(noms[QStringLiteral("A")], false);
            } else {
                missatge = senseA;
                if (!senseA)
                    equip(QStringLiteral("Ribes Aqui"), false);
            }
            equip(noms[QStringLiteral("B")], true);
        }
        // The grid stores an edit as its editor closes, after the key.
        const auto fitxer = [&altre] {
            QMap<QString, QStringList> f;
            for (const QVariantList &r : altre.rows(QStringLiteral("select Equip, Id, Prefe from Equips")))
                f.insert(r.value(0).toString(), {r.value(1).toString(), QString::number(r.value(2).toInt())});
            return f;
        };
        QTRY_COMPARE(fitxer(), esperat);
        QTRY_COMPARE((*dialogs)->messages().size(), (aqui == QLatin1String("default A") ? 1 : 0) + (missatge ? 1 : 0));
        if (missatge)
            QCOMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
        // The window shows the club's teams as they are now.
        QTRY_COMPARE(e.SgGrup->rowCount(), int(esperat.size()) + 1);
    }

    // The teams window acts on the teams it shows and on no other: a team deleted elsewhere and a
    // newcomer added after it (of another club or of this one) never takes its row id, and a
    // rename, the default flag or a deletion of the deleted team leaves the newcomer as it is.
    void teamWindowKeepsToItsTeams_data()
    {
        QTest::addColumn<int>("clubNou");
        QTest::addColumn<QString>("aqui");
        for (int clubNou : {7, 3})
            for (const char *aqui : {"rename", "default", "delete"})
                QTest::addRow("%s here, a team of %s added elsewhere", aqui, clubNou == 7 ? "another club" : "the club")
                    << clubNou << QString::fromLatin1(aqui);
    }
    void teamWindowKeepsToItsTeams()
    {
        QFETCH(int, clubNou);
        QFETCH(QString, aqui);
        store::Database altre = store::Database::open(general());
        afegirEquip(altre, 3, QStringLiteral("Ribes A"));
        const qint64 rowid = afegirEquip(altre, 3, QStringLiteral("Ribes B"));
        FitxesEquips e(3, QStringLiteral("Club Ribes"));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QCOMPARE(e.SgGrup->rowCount(), 3);
        // The other computer deletes the last team, Ribes B, and adds another.
        altre.execute(QStringLiteral("delete from Equips where Equip = 'Ribes B'"));
        altre.execute(QStringLiteral("insert into Equips (Id, Prefe, Equip) values (?, 0, 'Nou')"), {clubNou});
        const auto equips = [&altre] {
            return altre.scalar(QStringLiteral("select group_concat(Equip || '/' || Id || '/' || Prefe) from "
                                               "(select * from Equips order by Equip)")).toString();
        };
        const QString esperat = QStringLiteral("Nou/%1/0,Ribes A/3/0").arg(clubNou);
        // Here, on Ribes B's row.
        e.SgGrup->setFocus();
        if (aqui == QLatin1String("rename")) {
            e.SgGrup->setCurrentCell(1, FitxesEquips::ColEquip);
            e.SgGrup->editItem(e.SgGrup->item(1, FitxesEquips::ColEquip));
            QLineEdit *editor = nullptr;
            for (QLineEdit *l : e.SgGrup->findChildren<QLineEdit *>())
                if (l->isVisible())
                    editor = l;
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Ribes Aqui"));
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (aqui == QLatin1String("default")) {
            (*dialogs)->answerButton(QMessageBox::Ok);
            e.SgGrup->setCurrentCell(1, FitxesEquips::ColPrefe);
            e.Predefinit();
        } else {
            e.SgGrup->setCurrentCell(1, FitxesEquips::ColEquip);
            (*dialogs)->answerButton(QMessageBox::Yes);
            e.boto(2)->trigger();
        }
        // A rename is stored as the editor closes, after the key.
        if (aqui != QLatin1String("delete")) {
            QTRY_VERIFY(!(*dialogs)->messages().isEmpty());
            QTRY_COMPARE((*dialogs)->lastMessage().text, common::Missatge(1330));
        }
        QCOMPARE(equips(), esperat);
        QVERIFY(altre.scalar(QStringLiteral("select rowid from Equips where Equip = 'Nou'")).toLongLong() != rowid);
    }

    // The import's hand-back: the card stores the imported gymnast and gives the boxes back.
    void importHandBack()
    {
        DadesImportacio d;
        d.nom = QStringLiteral("Pia");
        d.cognoms = QStringLiteral("Roig");
        d.club = QStringLiteral("  Aurora ");  // as the file read had it
        d.fed = QStringLiteral("FBG");
        d.dataNeix = QDate(2012, 3, 4);
        st::MaximaLlicencia = 20;
        FitxesGim c(nullptr, 1, nullptr, &d);
        c.iniciar();
        QCOMPARE(c.TxFitxa(0)->text(), QStringLiteral("21"));
        c.show();
        QTest::mouseClick(c.BtGravar, Qt::LeftButton);
        QVERIFY(d.tornat);
        QCOMPARE(d.InsCodi, 21);
        QCOMPARE(d.InsInst, QStringLiteral("Aurora"));
        QCOMPARE(d.InsDat, QStringLiteral("2012-03-04"));
        QCOMPARE(consultaGeneral(QStringLiteral("select Gimnasta || '/' || Dataneix || '/' || Club from Gimnasta where licencia = 21")),
                 QStringLiteral("Roig, Pia/2012-03-04/Aurora"));
    }
};

TORVEL_TEST_CLASS(TstFitxesUi)
#include "tst_fitxes_ui.moc"
