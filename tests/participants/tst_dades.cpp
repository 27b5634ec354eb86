// The participant form driven as the organiser uses it: add and modify modes, the licence look-up,
// completion of categories, a category new to the competition, duplicate names, two participants
// saved in one opening, and a group's members (rename, delete, apparatus kept).
#include <QtTest>
#include <QClipboard>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "common/ui/dialogs.h"
#include "competition_window/llista.h"
#include "participants/dades.h"
#include "participants/ui/dades.h"
#include "store/database.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/punts.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace participants;
using participants::ui::Dades;
namespace st = common::state;

class TstDades : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    common::ScriptedDialogBackend dialogs;
    QString path;
    int fitxers = 0;

    void nouFitxer()
    {
        path = env->path(QStringLiteral("Dades%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.groups = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        st::NomBaseDades = path;
    }

    std::unique_ptr<Dades> obrir(const Participant &fila = Participant())
    {
        auto d = std::make_unique<Dades>(fila);
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        return d;
    }

    Participant fila(qint64 dorsal)
    {
        store::Database db = store::Database::open(path);
        return participants::llegir(db, dorsal);
    }

    qint64 dorsalDe(const QString &nom)
    {
        store::Database db = store::Database::open(path);
        return db.scalar(QStringLiteral("select Dorsal from gim where Cognoms = ?"), {nom}).toLongLong();
    }

    // Types into a box and presses Enter, as the user does.
    static void escriure(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Presses a button's shortcut (Alt and its underlined letter) where the focus stands, and waits
    // for the click it starts.
    static void drecera(QAbstractButton *b)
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

    QString missatge()
    {
        const QString t = dialogs.lastMessage().text;
        dialogs.clear();
        return t;
    }

    // A new gymnast NOVA (bib 20 proposed) added on rope before bib 11 and saved; collocats counts
    // the placements the form reports.
    bool afegirNovaAbansDe11(int &collocats)
    {
        st::SeguentDorsal = 20;
        participants::ui::hooks().participantCollocat = [&collocats] { ++collocats; };
        auto d = obrir();
        if (!d)
            return false;
        escriure(d->TxDades[0], QStringLiteral("NOVA"));
        escriure(d->TxDades[1], QStringLiteral("Indiv"));
        escriure(d->TxDades[3], QStringLiteral("C"));
        d->CbApa->setCurrentIndex(1);  // rope
        d->LsPos->setCurrentRow(1);    // before bib 11
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        return true;
    }

    // A gymnast (tag "meva"), another one ("altra") and a group with two members ("grup"), each
    // on rope and hoop in subdivision 1.
    void dosOrdinadors()
    {
        store::Database db = store::Database::open(path);
        for (const char *taula : {"Rot", "gim", "Conjunts"})
            db.execute(QStringLiteral("delete from %1").arg(QLatin1String(taula)));
        db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCorI, DesAroI, DesPil, DesCor) "
                                  "values ('Indiv', '1', '1', '4', '0')"));
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Institucio, Fed, Licencia, Dataneix, Conjunt, free3) "
                                  "values (10, 'MEVA, Ona', 'Indiv', 'Club M', 'Inst M', 'FM', 100010, '2010-01-01', false, 'meva'), "
                                  "(11, 'ALTRA, Pia', 'Indiv', 'Club M', 'Inst M', 'FM', 100011, '2011-01-01', false, 'altra'), "
                                  "(12, 'CLUB A', 'Indiv', 'Club G', 'Inst G', null, null, null, true, 'grup')"));
        int ordre = 0;
        for (int dorsal : {10, 11, 12})
            for (int rot = 1; rot <= 2; ++rot)
                db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Categoria, Club, Institucio, Conjunt, Subdivisio, Rotacio, "
                                          "OrdrePas) select Dorsal, ?, Cognoms, Categoria, Club, Institucio, Conjunt, 1, ?, ? "
                                          "from gim where Dorsal = ?"),
                           {rot, rot, ++ordre, dorsal});
        for (const char *membre : {"PRIMER, Membre", "SEGON, Membre"})
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Categoria, IdGim) select 'CLUB A', ?, 'Indiv', IdGim "
                                      "from gim where Dorsal = 12"),
                       {QString::fromLatin1(membre)});
    }

    // Every field of each participant of dosOrdinadors, by her tag: her row, her rows of the order of
    // passage and a group's members, one line each.
    QStringList fitxes()
    {
        store::Database db = store::Database::open(path);
        QStringList f;
        for (const char *tag : {"meva", "altra", "grup"}) {
            const QString t = QString::fromLatin1(tag);
            const QStringList cols{"Dorsal", "Cognoms", "Categoria", "Club", "Institucio", "Fed", "Licencia", "Dataneix", "NoEquip"};
            const QVariantList g =
                db.rows(QStringLiteral("select %1, IdGim from gim where free3 = ?").arg(cols.join(QLatin1Char(','))), {t}).value(0);
            for (int i = 0; i < cols.size(); ++i)
                f << t + QLatin1Char('/') + cols.at(i) + QLatin1Char('=') +
                         (i == 7 ? g.value(i).toString().left(10) : g.value(i).toString());
            for (const char *c : {"Nom", "Categoria", "Club", "Institucio"})
                for (const QVariantList &r : db.rows(QStringLiteral("select %1, count(*) from Rot where Num = ? group by %1").arg(QLatin1String(c)),
                                                     {g.value(0)}))
                    f << t + QStringLiteral("/Rot.") + QLatin1String(c) + QLatin1Char('=') + r.value(0).toString() + QLatin1Char('*') +
                             r.value(1).toString();
            for (const QVariantList &r :
                 db.rows(QStringLiteral("select Conjunt, Nom from Conjunts where IdGim = ? order by rowid"), {g.value(9)}))
                f << t + QStringLiteral("/Conjunts=") + r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
        }
        return f;
    }

    // A field of the form as the file holds it: its column in gim, in Rot (none for the federation,
    // the licence, the birth date) and its box (-1: the date).
    struct CampFitxa {
        QString gim, rot;
        int caixa;
    };
    static CampFitxa campFitxa(const QString &camp)
    {
        static const QHash<QString, CampFitxa> camps{
            {"name", {"Cognoms", "Nom", 0}},         {"category", {"Categoria", "Categoria", 1}}, {"club", {"Club", "Club", 3}},
            {"institution", {"Institucio", "Institucio", 6}}, {"federation", {"Fed", "", 5}}, {"licence", {"Licencia", "", 4}},
            {"birth date", {"Dataneix", "", -1}}};
        return camps.value(camp);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        general.execute(QStringLiteral("delete from gimnasta where licencia = 555"));
        general.execute(QStringLiteral("insert into gimnasta (licencia, Gimnasta, Categoria, Club, fed, Dataneix, Rit) "
                                       "values (555, 'SERRA, Laia', 'Juvenil Or', 'Club Nou', 'FCG', '2011-06-07', true)"));
        general.execute(QStringLiteral("delete from Categoria where Categoria in ('Juvenil Or', 'Cadet Plata')"));
        general.execute(QStringLiteral("insert into Categoria (Selec, Categoria, Grup, Rit, DesCor, DesPilI, TotPil) "
                                       "values (true, 'Juvenil Or', false, true, '0', '1', 2), "
                                       "(true, 'Cadet Plata', false, true, null, '1', 1)"));
    }

    void init()
    {
        env->clearSettings();
        dialogs.clear();
        common::Dialogs::setBackend(&dialogs);
        participants::ui::hooks() = participants::ui::HooksDades{};
        st::Idioma = 1;
        st::TipusParticipants = 0;
        st::SeguentDorsal = 10;
        nouFitxer();
    }

    void cleanup()
    {
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastMessage().text));
        common::Dialogs::setBackend(nullptr);
    }

    // A category's apparatus, copied from the registry into the competition while another computer
    // copies them (before each statement of the copy, or right after it where the copy holds the
    // file): the competition gets one row, and the copy never fails on the other's.
    void categoryApparatusCopiedOnceWhileAnotherComputerCopiesThem()
    {
        const auto copiar = [](store::Database &altre) {
            store::Transaction tx(altre);
            if (altre.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = 'Juvenil Or'")).toInt() == 0)
                altre.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor) values ('Juvenil Or', '0')"));
            tx.commit();
        };
        const int entremig = testsupport::aCadaPunt(copiar, [&](testsupport::Punt &punt, int punts) {
            nouFitxer();
            store::Database db = store::Database::open(path);
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            store::Database altre = store::Database::open(path);
            const QString error =
                punt.executar(db, altre, [&] { participants::aparellsCategoria(db, general, QStringLiteral("Juvenil Or")); });
            if (punt.comptant())
                return;
            QVERIFY2(error.isEmpty(), qPrintable(punt.on(punts) + QStringLiteral(": ") + error));
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = 'Juvenil Or'")).toInt() == 1,
                     qPrintable(punt.on(punts)));
        });
        QVERIFY(entremig > 0);
    }

    void addModeCaptionsAndControls()
    {
        auto d = obrir();
        QVERIFY(d);
        QVERIFY(d->modeAfegir());
        QCOMPARE(d->windowTitle(), QStringLiteral(" (nova gimnasta)"));
        QVERIFY(d->BtAfegir->isVisible() && !d->BtAfegir->isEnabled());
        QCOMPARE(d->BtAfegir->text(), QStringLiteral("&Nou"));
        QCOMPARE(d->BtSortir->text(), QStringLiteral("&Desar"));
        QCOMPARE(d->BtCancelar->text(), QStringLiteral("&Sortir"));
        QCOMPARE(d->OpCon[0]->text(), QStringLiteral("Nova gimnasta"));
        QCOMPARE(d->OpCon[1]->text(), QStringLiteral("Nou conjunt"));
        QVERIFY(!d->TbDades->isTabEnabled(1));
        QVERIFY(d->OpCon[0]->isChecked());
        QVERIFY(d->TxDades[4]->isVisible() && d->ScDataNeix->isVisible() && !d->SgConju->isVisible());
        QCOMPARE(d->LbDades[0]->text(), QStringLiteral("Nom gimnasta"));
        // The kind switch: the group layout.
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        QVERIFY(!d->TxDades[4]->isVisible() && !d->ScDataNeix->isVisible() && !d->ChEquip->isVisible());
        QVERIFY(d->SgConju->isVisible());
        QCOMPARE(d->LbDades[0]->text(), QStringLiteral("Nom conjunt"));
        QCOMPARE(d->windowTitle(), QStringLiteral(" (nou conjunt)"));
        QTest::mouseClick(d->OpCon[0], Qt::LeftButton);
        QCOMPARE(d->windowTitle(), QStringLiteral(" (nova gimnasta)"));
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        // The last kind saved is proposed; a competition of gymnasts only keeps the gymnast kind.
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Conjunt"), QStringLiteral("1"));
        QVERIFY(obrir()->OpCon[1]->isChecked());
        st::TipusParticipants = 1;
        QVERIFY(obrir()->OpCon[0]->isChecked());
    }

    void modifyModeOnAGroup()
    {
        const qint64 grup = dorsalDe(QStringLiteral("CONJUNT 0")) ? dorsalDe(QStringLiteral("CONJUNT 0")) : 0;
        store::Database db = store::Database::open(path);
        const QVariantList g = db.rows(QStringLiteral("select Dorsal, Cognoms from gim where Conjunt = true")).first();
        const QString nom = g.value(1).toString();
        db.execute(QStringLiteral("delete from Conjunts"));
        db.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, Categoria, ApaPil) values "
                                  "(?, '1', 'Membre A', 'Cat', true), (?, null, 'Membre B', null, true), (?, '3', 'Membre C', null, false)"),
                   {nom, nom, nom});
        Q_UNUSED(grup);
        auto d = obrir(fila(g.value(0).toLongLong()));
        QVERIFY(d);
        QVERIFY(!d->modeAfegir());
        QCOMPARE(d->windowTitle(), nom);
        QVERIFY(!d->OpCon[0]->isEnabled() && !d->OpCon[1]->isEnabled() && d->OpCon[1]->isChecked());
        QVERIFY(!d->TxDades[4]->isVisible() && !d->ScDataNeix->isVisible() && !d->ChEquip->isVisible());
        QCOMPARE(d->BtSortir->text(), QStringLiteral("&D'acord"));
        QCOMPARE(d->SgConju->rowCount(), 3);
        QCOMPARE(d->SgConju->item(1, 1)->text(), QStringLiteral("Membre B"));
        // Delete the third member (asked), rename the group, OK.
        d->SgConju->setCurrentCell(2, 1);
        dialogs.answerButton(QMessageBox::Yes);
        d->TbGrup->actions().at(1)->trigger();
        QCOMPARE(missatge(), QStringLiteral("Segur que vols esborrar la gimnasta MEMBRE C ?."));
        escriure(d->TxDades[0], QStringLiteral("CONJUNT NOU"));
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QVERIFY(d->desat());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Conjunts where Conjunt = ?"), {nom}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Conjunts where Conjunt = 'CONJUNT NOU'")).toInt(), 2);
        // The members who stay keep their apparatus.
        QCOMPARE(db.scalar(QStringLiteral("select ApaPil from Conjunts where Nom = 'Membre B'")).toInt(), -1);
        QCOMPARE(db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = ?"), {g.value(0)}).toString(),
                 QStringLiteral("CONJUNT NOU"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = ? and Nom = 'CONJUNT NOU'"), {g.value(0)}).toInt(),
                 db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {g.value(0)}).toInt());
    }

    // Two groups of one name share the members kept under it: renaming one of them, in its form or
    // in the list, gives it a copy of them and leaves the other its own.
    void renamedGroupLeavesItsNamesakeItsMembers_data()
    {
        QTest::addColumn<bool>("fitxa");
        QTest::newRow("form") << true;
        QTest::newRow("list") << false;
    }
    void renamedGroupLeavesItsNamesakeItsMembers()
    {
        QFETCH(bool, fitxa);
        store::Database db = store::Database::open(path);
        const QVariantList g = db.rows(QStringLiteral("select Dorsal, Cognoms from gim where Conjunt = true")).first();
        const QString nom = g.value(1).toString();
        db.execute(QStringLiteral("delete from Conjunts"));
        db.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, ApaPil) values (?, '1', 'Membre A', true), "
                                  "(?, null, 'Membre B', false)"),
                   {nom, nom});
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Conjunt) values (90, ?, 'Cat', true)"), {nom});
        const auto membres = [&](const QString &grup) {
            return db.rows(QStringLiteral("select Nom, Licencia, ApaPil from Conjunts where Conjunt = ? order by Nom"), {grup});
        };
        const QList<QVariantList> seus = membres(nom);
        if (fitxa) {
            participants::Participant ara = participants::llegir(db, g.value(0).toLongLong());
            const participants::Participant carregat = ara;
            ara.nom = QStringLiteral("CONJUNT NOU");
            QCOMPARE(participants::modificar(db, carregat, ara), g.value(0).toLongLong());
        } else {
            competition_window::llista::canviarNom(db, g.value(0).toLongLong(), nom, QStringLiteral("CONJUNT NOU"));
        }
        QCOMPARE(membres(nom), seus);
        QCOMPARE(membres(QStringLiteral("CONJUNT NOU")), seus);
        // The last of its name takes them along.
        competition_window::llista::canviarNom(db, 90, nom, QStringLiteral("CONJUNT ALTRE"));
        QCOMPARE(membres(nom), QList<QVariantList>());
        QCOMPARE(membres(QStringLiteral("CONJUNT ALTRE")), seus);
    }

    // Two groups of one name, each with its own members (rows with its key): editing one's members
    // in its form, or renaming one in its form or in the list, leaves the other's rows as they were
    // and gives the first exactly its own.
    void groupsOfOneNameKeepTheirOwnMembers_data()
    {
        QTest::addColumn<QString>("accio");
        QTest::newRow("members edited in its form") << QStringLiteral("membres");
        QTest::newRow("renamed in its form") << QStringLiteral("fitxa");
        QTest::newRow("renamed in the list") << QStringLiteral("llista");
    }
    void groupsOfOneNameKeepTheirOwnMembers()
    {
        QFETCH(QString, accio);
        const QString nom = QStringLiteral("CONJUNT BESSO");
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, free3) values "
                                  "(91, ?, 'Cat', 'C', true, 'grup-a'), (92, ?, 'Cat', 'C', true, 'grup-b')"),
                   {nom, nom});
        const auto clau = [&](const char *tag) {
            return db.scalar(QStringLiteral("select IdGim from gim where free3 = ?"), {QString::fromLatin1(tag)}).toLongLong();
        };
        const qint64 a = clau("grup-a"), b = clau("grup-b");
        QVERIFY(a != 0 && b != 0 && a != b);
        db.execute(QStringLiteral("delete from Conjunts"));
        db.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, ApaPil, ApaMas, IdGim) values "
                                  "(?, '1', 'Membre A', true, false, ?), (?, null, 'Membre B', false, false, ?), "
                                  "(?, '9', 'Membre X', false, true, ?)"),
                   {nom, a, nom, a, nom, b});
        const auto files = [&](qint64 k) {
            return db.rows(QStringLiteral("select Conjunt, Nom, Licencia, ApaPil, ApaMas from Conjunts where IdGim = ? order by Nom"), {k});
        };
        const QList<QVariantList> seusB = files(b);
        QString nomA = nom;
        QList<QVariantList> seusA = files(a);
        const qint64 dorsalA = db.scalar(QStringLiteral("select Dorsal from gim where free3 = 'grup-a'")).toLongLong();
        if (accio == QLatin1String("membres")) {
            auto d = obrir(fila(dorsalA));
            QVERIFY(d);
            // Its form shows its own members only; the second is deleted and the form saved.
            QCOMPARE(d->SgConju->rowCount(), 2);
            d->SgConju->setCurrentCell(1, 1);
            QCOMPARE(d->SgConju->item(1, 1)->text(), QStringLiteral("Membre B"));
            dialogs.answerButton(QMessageBox::Yes);
            d->TbGrup->actions().at(1)->trigger();
            missatge();
            QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            QVERIFY(d->desat());
            seusA.removeAt(1);
        } else {
            nomA = QStringLiteral("CONJUNT NOU");
            if (accio == QLatin1String("fitxa")) {
                participants::Participant ara = participants::llegir(db, dorsalA);
                const participants::Participant carregat = ara;
                ara.nom = nomA;
                QCOMPARE(participants::modificar(db, carregat, ara), dorsalA);
            } else {
                competition_window::llista::canviarNom(db, dorsalA, nom, nomA);
            }
            for (QVariantList &r : seusA)
                r[0] = nomA;
        }
        QCOMPARE(files(b), seusB);
        QCOMPARE(files(a), seusA);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Conjunts where IdGim is null")).toInt(), 0);
        // Each form shows its own.
        QCOMPARE(participants::llegirMembres(db, b, nom).size(), 1);
        QCOMPARE(participants::llegirMembres(db, a, nomA).size(), seusA.size());
    }

    // The members grid saves only what it changed since it read the members: a member another
    // computer added, changed or removed meanwhile stays so, unless this grid changed or removed
    // that member (then the grid's edit is stored); the members kept keep their apparatus.
    void membersGridWritesOnlyItsEdits_data()
    {
        QTest::addColumn<QString>("alla");
        QTest::addColumn<QString>("aqui");
        for (const char *alla : {"add D", "change A", "remove A"})
            for (const char *aqui : {"change A", "change C", "add E", "remove A", "remove C"})
                QTest::addRow("%s elsewhere, %s here", alla, aqui) << QString::fromLatin1(alla) << QString::fromLatin1(aqui);
    }
    void membersGridWritesOnlyItsEdits()
    {
        QFETCH(QString, alla);
        QFETCH(QString, aqui);
        store::Database altre = store::Database::open(path);
        altre.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, free3) values "
                                     "(91, 'CONJUNT T', 'Cat', 'C', true, 'grup-t')"));
        const qint64 clau = altre.scalar(QStringLiteral("select IdGim from gim where free3 = 'grup-t'")).toLongLong();
        altre.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, Categoria, ApaPil, IdGim) values "
                                     "('CONJUNT T', '1', 'Membre A', 'Cat', true, ?), ('CONJUNT T', null, 'Membre B', null, true, ?), "
                                     "('CONJUNT T', '3', 'Membre C', null, false, ?)"),
                      {clau, clau, clau});
        // Name -> licence, category, rope: what the file must hold at the end.
        QMap<QString, QStringList> esperat{{"Membre A", {"1", "Cat", "-1"}}, {"Membre B", {"", "", "-1"}}, {"Membre C", {"3", "", "0"}}};
        auto d = obrir(fila(91));
        QVERIFY(d);
        QCOMPARE(d->SgConju->rowCount(), 3);

        // The other computer, after the form read the members.
        if (alla == QLatin1String("add D")) {
            altre.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, ApaPil, IdGim) values "
                                         "('CONJUNT T', '4', 'Membre D', false, ?)"), {clau});
            esperat.insert(QStringLiteral("Membre D"), {"4", "", "0"});
        } else if (alla == QLatin1String("change A")) {
            altre.execute(QStringLiteral("update Conjunts set Categoria = 'Alla' where Nom = 'Membre A'"));
            esperat[QStringLiteral("Membre A")][1] = QStringLiteral("Alla");
        } else {
            altre.execute(QStringLiteral("delete from Conjunts where Nom = 'Membre A'"));
            esperat.remove(QStringLiteral("Membre A"));
        }

        // Here, in the grid.
        const auto teclejarCella = [&d](int r, int c, const QString &text) {
            d->SgConju->setFocus();
            d->SgConju->setCurrentCell(r, c);
            for (const QChar ch : text)
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        const int filaA = 0, filaC = 2;
        if (aqui.startsWith(QLatin1String("change"))) {
            const bool a = aqui.endsWith(QLatin1Char('A'));
            teclejarCella(a ? filaA : filaC, 2, QStringLiteral("Aqui"));
            const QString nom = a ? QStringLiteral("Membre A") : QStringLiteral("Membre C");
            if (!esperat.contains(nom))
                esperat.insert(nom, {"1", "", "0"});  // removed elsewhere: stored again as the grid has it
            esperat[nom][1] = QStringLiteral("Aqui");
        } else if (aqui == QLatin1String("add E")) {
            d->TbGrup->actions().at(0)->trigger();
            QCOMPARE(d->SgConju->rowCount(), 4);
            teclejarCella(3, 1, QStringLiteral("Membre E"));
            esperat.insert(QStringLiteral("Membre E"), {"", "", "0"});
        } else {
            const bool a = aqui.endsWith(QLatin1Char('A'));
            d->SgConju->setCurrentCell(a ? filaA : filaC, 1);
            dialogs.answerButton(QMessageBox::Yes);
            d->TbGrup->actions().at(1)->trigger();
            missatge();
            esperat.remove(a ? QStringLiteral("Membre A") : QStringLiteral("Membre C"));
        }
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QVERIFY(d->desat());

        QMap<QString, QStringList> fitxer;
        for (const QVariantList &r : altre.rows(QStringLiteral("select Nom, Licencia, Categoria, ApaPil from Conjunts where IdGim = ?"), {clau}))
            fitxer.insert(r.value(0).toString(), {r.value(1).toString(), r.value(2).toString(), QString::number(r.value(3).toInt())});
        QCOMPARE(fitxer, esperat);
        QCOMPARE(altre.scalar(QStringLiteral("select count(*) from Conjunts where Conjunt <> 'CONJUNT T' and IdGim = ?"), {clau}).toInt(), 0);
    }

    // "+" over the members grid starts a row whose first cell takes what is typed next; the group
    // name box keeps its name. The form then goes with a member's name being typed: the edit the
    // grid stores as the form goes is not the form's to take.
    void newMemberRowTakesTheKeys()
    {
        auto d = obrir();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        QTest::keyClicks(d->TxDades[0], QStringLiteral("Conjunt Nord"));
        QVERIFY(d->TxDades[0]->hasFocus());
        auto *mes = qobject_cast<QToolButton *>(d->TbGrup->widgetForAction(d->TbGrup->actions().at(0)));
        QVERIFY(mes);
        QTest::mouseClick(mes, Qt::LeftButton);
        QCOMPARE(d->SgConju->rowCount(), 1);
        QCOMPARE(d->SgConju->currentRow(), 0);
        QCOMPARE(d->SgConju->currentColumn(), 0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(d->TxDades[0]->text(), QStringLiteral("Conjunt Nord"));
        QVERIFY(d->SgConju->item(0, 0));
        QCOMPARE(d->SgConju->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(d->SgConju->currentColumn(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Anna"));
        QVERIFY(d->SgConju->isAncestorOf(QApplication::focusWidget()));
        d.reset();
    }

    // The form destroyed while a member's cell is being typed into (its window still open, as when
    // the program goes down under it): the grid stores the open edit as its editor goes, after the
    // form itself has gone. The form's own handling of a changed member (the apostrophe becomes the
    // acute accent) must not run then: it would work on a form no longer there.
    void closedWhileAMemberCellIsEdited()
    {
        auto d = obrir();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        QTest::keyClicks(d->TxDades[0], QStringLiteral("Conjunt Sud"));
        auto *mes = qobject_cast<QToolButton *>(d->TbGrup->widgetForAction(d->TbGrup->actions().at(0)));
        QVERIFY(mes);
        QTest::mouseClick(mes, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(d->SgConju->currentColumn(), 1);
        // The first key opens the cell's editor, which takes the rest.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("D"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("'Anna"));
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && d->SgConju->isAncestorOf(editor));
        QCOMPARE(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("D'Anna"));

        // What the grid stores, each time it says a cell changed, as the widgets go.
        QObject testimoni;
        QStringList desats;
        connect(d->SgConju, &QTableWidget::itemChanged, &testimoni,
                [&desats](QTableWidgetItem *item) { desats << item->text(); });
        d.reset();
        QCOMPARE(desats, QStringList{QStringLiteral("D'Anna")});
    }

    // Tab walks the boxes in the order they stand on the page.
    void tabFollowsTheBoxes_data()
    {
        QTest::addColumn<bool>("conjunt");
        QTest::addColumn<QStringList>("ordre");
        QTest::newRow("gymnast") << false
                                 << QStringList{"TxDades4", "TxDades0", "ScDataNeix", "TxDades1", "TxDades3",
                                                "TxDades6", "TxDades5", "ChEquip"};
        QTest::newRow("group") << true
                               << QStringList{"TxDades0", "SgConju", "TxDades1", "TxDades3", "TxDades6", "TxDades5"};
    }
    void tabFollowsTheBoxes()
    {
        QFETCH(bool, conjunt);
        QFETCH(QStringList, ordre);
        auto d = obrir();
        QVERIFY(d);
        if (conjunt)
            QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), conjunt ? d->TxDades[0] : d->TxDades[4]);
        QStringList vist{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 3 * ordre.size() && vist.size() < ordre.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
                w = w->parentWidget();
            if (w && w->objectName() != vist.last())
                vist << w->objectName();
        }
        QCOMPARE(vist, ordre);
    }

    // Enter in the members grid stores the cell as typed and moves on: a licence found in the
    // registry fills the name and category, the name goes to the category, the category starts
    // the next member. The grid never meets an editor already closed.
    void membersTypedWithEnter()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        auto d = obrir();
        QVERIFY(d);
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        QTest::keyClicks(d->TxDades[0], QStringLiteral("Conjunt Nord"));
        auto *mes = qobject_cast<QToolButton *>(d->TbGrup->widgetForAction(d->TbGrup->actions().at(0)));
        QTest::mouseClick(mes, Qt::LeftButton);
        auto cella = [&d](int r, int c) {
            QTableWidgetItem *i = d->SgConju->item(r, c);
            return i ? i->text() : QString();
        };
        // The first key opens the cell's editor, which takes the next ones.
        auto teclejar = [](const QString &text) {
            for (const QChar ch : text)
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        };
        teclejar(QStringLiteral("555"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(d->SgConju->currentColumn(), 1);
        QCOMPARE(cella(0, 0), QStringLiteral("555"));
        QCOMPARE(cella(0, 1), QStringLiteral("SERRA, Laia"));
        QCOMPARE(cella(0, 2), QStringLiteral("Juvenil Or"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(d->SgConju->currentColumn(), 2);
        teclejar(QStringLiteral("Cadet  "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(d->SgConju->rowCount(), 2);
        QCOMPARE(cella(0, 2), QStringLiteral("Cadet"));  // as it is stored
        QCOMPARE(d->SgConju->currentRow(), 1);
        QCOMPARE(d->SgConju->currentColumn(), 0);
        QCoreApplication::processEvents();
    }

    // A category new to the competition whose apparatus the file refuses to take (another computer
    // holds it locked): said with the cause and nothing copied; leaving the box again copies them.
    void categoryApparatusRefusedIsSaid()
    {
        auto d = obrir();
        QVERIFY(d);
        const auto copiades = [&] {
            store::Database db = store::Database::open(path);
            return db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = 'Juvenil Or'")).toInt();
        };
        {
            testsupport::BloqueigEscriptura bloqueig(path);
            escriure(d->TxDades[1], QStringLiteral("Juvenil Or"));
        }
        const QString dit = missatge();
        QVERIFY2(dit.startsWith(common::Missatge(1114, st::Idioma) + QLatin1Char(' ')), qPrintable(dit));
        QCOMPARE(copiades(), 0);
        escriure(d->TxDades[1], QStringLiteral("Juvenil Or"));
        QCOMPARE(copiades(), 1);
    }

    void licenceLookup()
    {
        auto d = obrir();
        QVERIFY(d);
        escriure(d->TxDades[4], QStringLiteral("555"));
        QCOMPARE(d->TxDades[0]->text(), QStringLiteral("SERRA, Laia"));
        QCOMPARE(d->TxDades[1]->text(), QStringLiteral("Juvenil Or"));
        QCOMPARE(d->TxDades[3]->text(), QStringLiteral("Club Nou"));
        QCOMPARE(d->TxDades[6]->text(), QStringLiteral("Club Nou"));
        QCOMPARE(d->TxDades[5]->text(), QStringLiteral("FCG"));
        QCOMPARE(d->ScDataNeix->date(), QDate(2011, 6, 7));
        QCOMPARE(d->focusWidget(), d->TxDades[4]);
        // The category is new to the competition: its apparatus row is copied from the registry.
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select DesPilI from AparellsConjunts where Categoria = 'Juvenil Or'")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(db.scalar(QStringLiteral("select TotPil from AparellsConjunts where Categoria = 'Juvenil Or'")).toDouble(), 2.0);
        // A licence of another participant of the competition is refused.
        escriure(d->TxDades[4], QStringLiteral("100001"));
        QCOMPARE(missatge(), QStringLiteral("Aquest número de codi ja existeix en aquesta competició."));
        QCOMPARE(d->TxDades[4]->text(), QStringLiteral("555"));
        // A licence in neither file is accepted as typed.
        escriure(d->TxDades[4], QStringLiteral("424242"));
        QCOMPARE(d->TxDades[0]->text(), QStringLiteral("SERRA, Laia"));
        QVERIFY(dialogs.messages().isEmpty());
        // The participant's own licence, in modify mode, is accepted without a look-up.
        const Participant p = fila(11);
        auto m = obrir(p);
        escriure(m->TxDades[4], QString::number(p.licencia));
        QVERIFY(dialogs.messages().isEmpty());
    }


    // A licence typed past what the code's Long column holds, saved by the button: stored as typed
    // or refused with a word and the old licence kept, never stored as another number or as none
    // (tester's probe).
    void licencePastItsBound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("2147483647") << "2147483647";
        QTest::newRow("2147483648") << "2147483648";
        QTest::newRow("20 digits") << "99999999999999999999";
    }
    void licencePastItsBound()
    {
        QFETCH(QString, text);
        const Participant abans = fila(11);
        auto d = obrir(abans);
        QVERIFY(d);
        escriure(d->TxDades[4], text);
        const QString vist = d->TxDades[4]->text();  // the box takes nine digits at most
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCoreApplication::processEvents();
        const int dits = int(dialogs.messages().size());
        dialogs.clear();
        store::Database db = store::Database::open(path);
        const QString ara = db.scalar(QStringLiteral("select Licencia from gim where Dorsal = 11")).toString();
        if (ara == vist)
            return;  // stored as the box shows it
        QVERIFY2(ara == QString::number(abans.licencia) && dits > 0,
                 qPrintable(QStringLiteral("typed %1, stored %2 (was %3), messages %4")
                                .arg(text, ara).arg(abans.licencia).arg(dits)));
    }

    // A birth date still being typed when the form is saved, by its button, by its shortcut with
    // the focus still in the box, or by its shortcut after Enter: the form stores what leaving the
    // box makes of it (a short date read in full, an emptied box no date); a text that is not a
    // date is said and the old date stays.
    void typedDateReadByEverySave_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("desada");
        QTest::addColumn<int>("missatges");
        for (const char *com : {"click", "shortcut", "enter"}) {
            QTest::addRow("%s, short date", com) << com << "5/6/07" << QDate(2007, 6, 5) << 0;
            QTest::addRow("%s, emptied", com) << com << "" << QDate() << 0;
            QTest::addRow("%s, not a date", com) << com << "32/13/07" << QDate(2009, 8, 7) << 1;
        }
    }

    void typedDateReadByEverySave()
    {
        QFETCH(QString, com);
        QFETCH(QString, text);
        QFETCH(QDate, desada);
        QFETCH(int, missatges);
        store::Database::open(path).execute(QStringLiteral("update gim set Dataneix = '2009-08-07' where Dorsal = 11"));
        auto d = obrir(fila(11));
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->ScDataNeix->setFocus();
        d->ScDataNeix->selectAll();
        if (text.isEmpty())
            QTest::keyClick(d->ScDataNeix, Qt::Key_Backspace);
        else
            QTest::keyClicks(d->ScDataNeix, text);
        if (com == QLatin1String("click")) {
            QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        } else {
            if (com == QLatin1String("enter")) {
                QTest::keyClick(d->ScDataNeix, Qt::Key_Return);
                // Enter goes on to the category, as leaving the box; a refusal keeps the box.
                QCOMPARE(QApplication::focusWidget(), missatges ? static_cast<QWidget *>(d->ScDataNeix) : d->TxDades[1]);
            }
            drecera(d->BtSortir);
        }
        QCOMPARE(fila(11).dataneix.toDate(), desada);
        QCOMPARE(dialogs.messages().size(), missatges);
        if (missatges)
            QCOMPARE(missatge(), QStringLiteral("El format d'aquesta dada es incorrecta: 32/13/07"));
        // The box shows what was stored.
        QCOMPARE(d->ScDataNeix->date(), desada.isValid() ? desada : d->ScDataNeix->minimumDate());
    }

    // A name, club, federation or institution typed with blanks around it and saved by the
    // button, by its shortcut with the focus still in the box, or by its shortcut after Enter or
    // Tab: the form stores the text trimmed and shows it so. Pasted with a tab or a line break in
    // it (which the box shows as a blank), it is stored as shown, in the participant's row and in
    // her rows of the order of passage.
    void typedTextsStoredTrimmedByEverySave_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("desat");
        for (const char *com : {"click", "shortcut", "enter", "tab"}) {
            QTest::addRow("%s, name", com) << com << 0 << "Cognoms" << "  Nou Text  " << "Nou Text";
            QTest::addRow("%s, club", com) << com << 3 << "Club" << "  Nou Text " << "Nou Text";
            QTest::addRow("%s, federation", com) << com << 5 << "Fed" << " FN " << "FN";  // four characters at most
            QTest::addRow("%s, institution", com) << com << 6 << "Institucio" << " Nou Text  " << "Nou Text";
        }
        QTest::addRow("pasted, name with a tab") << "paste" << 0 << "Cognoms" << "Nou\tText" << "Nou Text";
        QTest::addRow("pasted, name with tabs around") << "paste" << 0 << "Cognoms" << "\tNou, Text\t\t" << "Nou, Text";
        QTest::addRow("pasted, club with a line break") << "paste" << 3 << "Club" << "Nou\r\nText" << "Nou Text";
        QTest::addRow("pasted, institution with line breaks")
            << "paste" << 6 << "Institucio" << "Nou\nText \n\tLlarg\n" << "Nou Text  Llarg";
        QTest::addRow("pasted, federation with a tab") << "paste" << 5 << "Fed" << "F\tN" << "F N";
        // Other space characters are the blank the box shows; an accent apart from its letter is
        // joined to it.
        QTest::addRow("pasted, club with a non-breaking space") << "paste" << 3 << "Club" << "Club\u00A02" << "Club 2";
        QTest::addRow("pasted, club with a figure space") << "paste" << 3 << "Club" << "Club\u20072" << "Club 2";
        QTest::addRow("pasted, name with a narrow non-breaking space") << "paste" << 0 << "Cognoms" << "Nou,\u202FText" << "Nou, Text";
        QTest::addRow("pasted, institution with wide spaces around")
            << "paste" << 6 << "Institucio" << "\u3000Nou\u2003Text\u00A0" << "Nou Text";
        QTest::addRow("pasted, name with a decomposed accent")
            << "paste" << 0 << "Cognoms" << QStringLiteral("Jose\u0301, Mari\u0300") << QStringLiteral("Jos\u00E9, Mar\u00EC");
    }

    void typedTextsStoredTrimmedByEverySave()
    {
        QFETCH(QString, com);
        QFETCH(int, caixa);
        QFETCH(QString, columna);
        QFETCH(QString, text);
        QFETCH(QString, desat);
        auto d = obrir(fila(11));
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QLineEdit *box = d->TxDades[caixa];
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        if (com == QLatin1String("paste")) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(box, QKeySequence::Paste);
            QCOMPARE(box->text(), text);
            QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        } else {
            QTest::keyClicks(box, text);
            if (com == QLatin1String("click")) {
                QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            } else {
                if (com == QLatin1String("enter"))
                    QTest::keyClick(box, Qt::Key_Return);
                else if (com == QLatin1String("tab"))
                    QTest::keyClick(box, Qt::Key_Tab);
                drecera(d->BtSortir);
            }
        }
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select %1 from gim where Dorsal = 11").arg(columna)).toString(), desat);
        if (columna != QLatin1String("Fed")) {
            const QString rot = columna == QLatin1String("Cognoms") ? QStringLiteral("Nom") : columna;
            QCOMPARE(db.rows(QStringLiteral("select distinct %1 from Rot where Num = 11").arg(rot)), (QList<QVariantList>{{desat}}));
        }
        QCOMPARE(box->text(), desat);
    }

    // Four gymnasts' clubs saved by the form, each with another space character or a decomposed
    // accent where the box shows a blank or an accented letter: the teams (grouped by club) meet
    // them in one club, and the club as shown finds all four.
    void clubsShownAlikeMeetInOneTeam()
    {
        const QStringList clubs{QStringLiteral("Escola\u00A0Bal\u00E9"), QStringLiteral("Escola\u2007Bale\u0301"),
                                QStringLiteral("Escola\u202FBal\u00E9"), QStringLiteral("Escola Bale\u0301")};
        QList<qint64> dorsals;
        {
            store::Database db = store::Database::open(path);
            for (const QVariantList &r : db.rows(QStringLiteral("select Dorsal from gim where Conjunt = false order by Dorsal")))
                dorsals << r.value(0).toLongLong();
        }
        QCOMPARE(dorsals.size(), clubs.size());
        for (int i = 0; i < clubs.size(); ++i) {
            auto d = obrir(fila(dorsals.at(i)));
            QVERIFY(d);
            d->TxDades[3]->setFocus();
            d->TxDades[3]->selectAll();
            QApplication::clipboard()->setText(clubs.at(i));
            QTest::keySequence(d->TxDades[3], QKeySequence::Paste);
            QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            QVERIFY(d->desat());
        }
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select club, count(*) from gim where Conjunt = false group by club")),
                 (QList<QVariantList>{{QStringLiteral("Escola Bal\u00E9"), 4}}));
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct Num) from Rot where Club = ?"), {QStringLiteral("Escola Bal\u00E9")}).toInt(), 4);
    }

    // A name and a club stored before saves gave texts their present form (a non-breaking space,
    // an accent apart from its letter): once the file has been opened, the name typed again is
    // found as a duplicate, and the club pasted for another gymnast is the same club (one team).
    void textsStoredBeforeTheirFormMeetTheTypedOnes()
    {
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Cognoms = ?, Club = ? where Dorsal = 10"),
                       {QStringLiteral("SERRA\u00A0PUIG, Ana"), QStringLiteral("Escola\u00A0Bale\u0301")});
        }
        // The open's pass over the file.
        store::ActualitzarVersioCompeticio(path);
        auto d = obrir();
        QVERIFY(d);
        escriure(d->TxDades[0], QStringLiteral("SERRA PUIG, Ana"));
        QCOMPARE(missatge(), QStringLiteral("La gimnasta SERRA PUIG, Ana ja està a la competició."));
        d->reject();
        auto e = obrir(fila(11));
        QVERIFY(e);
        e->TxDades[3]->setFocus();
        e->TxDades[3]->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Escola Bal\u00E9\u00A0"));
        QTest::keySequence(e->TxDades[3], QKeySequence::Paste);
        QTest::mouseClick(e->BtSortir, Qt::LeftButton);
        QVERIFY(e->desat());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select Club, count(*) from gim where Dorsal in (10, 11) group by Club")),
                 (QList<QVariantList>{{QStringLiteral("Escola Bal\u00E9"), 2}}));
    }

    void categoryCompletionAndANewCategory()
    {
        QStringList definides;
        participants::ui::hooks().definirCategoria = [&definides](QWidget *, const QString &c) { definides << c; };
        auto d = obrir();
        QVERIFY(d);
        d->TxDades[1]->setFocus();
        QTest::keyClicks(d->TxDades[1], QStringLiteral("Ca"));
        QCOMPARE(d->TxDades[1]->text(), QStringLiteral("Cadet Plata"));
        QCOMPARE(d->TxDades[1]->selectedText(), QStringLiteral("det Plata"));
        QVERIFY(!d->BtSortir->isEnabled() && !d->BtCancelar->isEnabled());
        // Backspace removes the selection without completing again.
        QTest::keyClick(d->TxDades[1], Qt::Key_Backspace);
        QCOMPARE(d->TxDades[1]->text(), QStringLiteral("Ca"));
        // A category of the competition itself completes too.
        escriure(d->TxDades[1], QStringLiteral("Categoria 2"));
        QVERIFY(d->BtSortir->isEnabled());
        // A category in neither file opens the registry's category dialog.
        escriure(d->TxDades[1], QStringLiteral("Xyz nova"));
        QCOMPARE(definides, QStringList({QStringLiteral("Xyz nova")}));
        // Esc puts back the category held when the box got the focus.
        d->TxDades[1]->setFocus();
        QTest::keyClicks(d->TxDades[1], QStringLiteral("Q"));
        QTest::keyClick(d->TxDades[1], Qt::Key_Escape);
        QCOMPARE(d->TxDades[1]->text(), QStringLiteral("Xyz nova"));
        // Typed wildcards stand for themselves.
        store::Database db = store::Database::open(path);
        QCOMPARE(participants::completar(db, nullptr, Llista::Club, QStringLiteral("*")), QString());
        QCOMPARE(participants::completar(db, nullptr, Llista::Club, QStringLiteral("?lub")), QString());
        QCOMPARE(participants::completar(db, nullptr, Llista::Club, QStringLiteral("club")), QStringLiteral("Club 1"));
    }

    void duplicateNames()
    {
        auto d = obrir();
        QVERIFY(d);
        escriure(d->TxDades[0], QStringLiteral("gimnasta 1, nom"));
        QCOMPARE(missatge(), QStringLiteral("La gimnasta gimnasta 1, nom ja està a la competició."));
        QCOMPARE(d->TxDades[0]->text(), QString());
        // A group's duplicate is a question, in the current language.
        st::Idioma = 3;
        auto g = obrir();
        QTest::mouseClick(g->OpCon[1], Qt::LeftButton);
        dialogs.answerButton(QMessageBox::Yes);
        escriure(g->TxDades[0], QStringLiteral("GIMNASTA 2, Nom"));
        const auto m = dialogs.lastMessage();
        QCOMPARE(m.text, QStringLiteral("This group already exists.\t\nDo you want to continue?"));
        QCOMPARE(m.defaultButton, QMessageBox::No);
        dialogs.clear();
        QCOMPARE(g->TxDades[0]->text(), QStringLiteral("GIMNASTA 2, Nom"));
        st::Idioma = 1;
    }

    void twoParticipantsInOneOpening()
    {
        QList<qint64> desats;
        participants::ui::hooks().participantDesat = [&desats](qint64 d) { desats << d; };
        st::SeguentDorsal = 14;
        auto d = obrir();
        QVERIFY(d);
        escriure(d->TxDades[0], QStringLiteral("PRIMERA, Ona"));
        escriure(d->TxDades[1], QStringLiteral("Categoria 1"));
        // OK without a club: nothing written, the focus in the club box.
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(d->focusWidget(), d->TxDades[3]);
        QVERIFY(desats.isEmpty());
        escriure(d->TxDades[3], QStringLiteral("Club 1"));
        d->ChEquip->setChecked(true);
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(desats.size(), 1);
        QVERIFY(d->BtAfegir->isEnabled());
        QTest::mouseClick(d->BtAfegir, Qt::LeftButton);
        QCOMPARE(d->TxDades[0]->text(), QString());
        QVERIFY(!d->BtAfegir->isEnabled());
        escriure(d->TxDades[0], QStringLiteral("SEGONA, Pau"));
        escriure(d->TxDades[1], QStringLiteral("Categoria 1"));
        escriure(d->TxDades[3], QStringLiteral("Club 2"));
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(desats.size(), 2);
        QVERIFY(desats.at(0) != desats.at(1));
        const Participant a = fila(desats.at(0)), b = fila(desats.at(1));
        QCOMPARE(a.nom, QStringLiteral("PRIMERA, Ona"));
        QVERIFY(a.noEquip);
        QCOMPARE(b.club, QStringLiteral("Club 2"));
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Conjunt")), QStringLiteral("0"));
        d->reject();
        QCOMPARE(st::TipusParticipants, 0);
    }

    // ---- The place in the order of passage -------------------------------------------------

    // Three gymnasts in subdivision 1 starting on rope, hoop and rope, each on rope and hoop.
    void ordrePetit()
    {
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Rot"));
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCorI, DesAroI, DesPil, DesCor) "
                                  "values ('Indiv', '1', '1', '4', '0')"));
        const int apa[3][2] = {{1, 2}, {2, 1}, {1, 2}};
        int ordre = 0;
        for (int rot = 1; rot <= 2; ++rot)
            for (int g = 0; g < 3; ++g)
                db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Categoria, Subdivisio, Rotacio, OrdrePas) "
                                          "values (?, ?, ?, 'Indiv', 1, ?, ?)"),
                           {10 + g, apa[g][rot - 1], QStringLiteral("G%1").arg(g), rot, ++ordre});
        for (int g = 0; g < 3; ++g)
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club) values (?, ?, 'Indiv', 'C')"),
                       {10 + g, QStringLiteral("G%1").arg(g)});
        db.execute(QStringLiteral("update Rot set D1 = '09.000', Control = 1 where Num = 10 and Aparell = 1"));
    }

    QList<QVariantList> rot()
    {
        store::Database db = store::Database::open(path);
        return db.rows(QStringLiteral("select Num, Aparell, Rotacio, OrdrePas, D1 from Rot order by OrdrePas"));
    }

    void placeLists()
    {
        ordrePetit();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Rot set Nom = 'Mora Gil, Eva', Club = 'Club Sur B' where Num = 10"));
        }
        auto d = obrir();
        QVERIFY(d);
        QCOMPARE(d->CbSub->count(), 21);
        QCOMPARE(d->CbSub->itemText(0), QString());
        QCOMPARE(d->CbSub->itemText(1), QStringLiteral("  1ª Subdivisió"));
        QCOMPARE(d->CbSub->itemText(12), QStringLiteral("12ª Subdivisió"));
        QVERIFY(!d->TbDades->isTabEnabled(1));
        // The category proposes its subdivision and first apparatus.
        escriure(d->TxDades[1], QStringLiteral("Indiv"));
        QVERIFY(d->TbDades->isTabEnabled(1));
        QCOMPARE(d->CbSub->currentIndex(), 1);
        QCOMPARE(d->CbApa->count(), 3);
        QCOMPARE(d->CbApa->itemText(1), QStringLiteral("Corda"));
        // On rope the list stands after the last rope starter (the final empty entry); on hoop after
        // the hoop starter.
        QCOMPARE(d->LsPos->count(), 4);
        QCOMPARE(d->LsPos->currentRow(), 3);
        // A line shows its order, bib, name and club apart, the club after the name's column.
        {
            const QRect fila = d->LsPos->visualItemRect(d->LsPos->item(0));
            const QImage img = d->LsPos->viewport()->grab(fila).toImage();
            const QRgb fons = img.pixel(img.width() - 1, img.height() / 2);
            QList<QPair<int, int>> trams;  // columns with ink, joined across gaps narrower than two digits
            const int buit = d->LsPos->fontMetrics().horizontalAdvance(QStringLiteral("00"));
            for (int x = 0; x < img.width(); ++x) {
                bool tinta = false;
                for (int y = 0; y < img.height() && !tinta; ++y)
                    tinta = qGray(img.pixel(x, y)) < qGray(fons) - 80;
                if (!tinta)
                    continue;
                if (!trams.isEmpty() && x - trams.last().second <= buit)
                    trams.last().second = x;
                else
                    trams << qMakePair(x, x);
            }
            QCOMPARE(trams.size(), 4);
            QVERIFY(trams.at(3).first >= common::units::twipsToPixels(1800));
        }
        d->CbApa->setCurrentIndex(2);
        QCOMPARE(d->LsPos->currentRow(), 2);
        // A group's entries.
        QTest::mouseClick(d->OpCon[1], Qt::LeftButton);
        d->BuscarAparellsSegonCategoria();
        QCOMPARE(d->CbApa->itemText(1), QStringLiteral("5 Corda"));
        QCOMPARE(d->CbApa->itemText(2), QStringLiteral("3 Pilota 2 Cinta"));
    }

    void newGymnastPlacedBeforeAnother()
    {
        ordrePetit();
        int collocats = 0;
        QVERIFY(afegirNovaAbansDe11(collocats));
        const QList<QVariantList> r = rot();
        QStringList ordre;
        for (const QVariantList &f : r)
            ordre << QStringLiteral("%1/%2/%3").arg(f.value(0).toInt()).arg(f.value(1).toInt()).arg(f.value(3).toInt());
        QCOMPARE(ordre, QStringList({"10/1/1", "20/1/2", "11/2/3", "12/1/4", "10/2/5", "20/2/6", "11/1/7", "12/2/8"}));
        QCOMPARE(collocats, 1);
    }

    // The newcomer's bib moved (or she deleted) between her row's write and her placement (a trigger
    // stands for it): she is placed under the bib she carries then; gone, nothing of the save is
    // kept, and the form says so; no row lands under a bib nobody carries.
    void newcomerPlacedUnderTheBibSheCarries_data()
    {
        QTest::addColumn<QString>("altreOrdinador");
        QTest::addColumn<int>("dorsal");
        QTest::newRow("bib moved") << QStringLiteral("update gim set Dorsal = 90 where rowid = new.rowid") << 90;
        QTest::newRow("deleted") << QStringLiteral("delete from gim where rowid = new.rowid") << 0;
    }

    void newcomerPlacedUnderTheBibSheCarries()
    {
        QFETCH(QString, altreOrdinador);
        QFETCH(int, dorsal);
        ordrePetit();
        {
            store::Database db = store::Database::open(path);
            // It acts once the file has given her row its key, as the insert that stores her ends.
            db.execute(QStringLiteral("create trigger altre after update of IdGim on gim when old.IdGim is null begin %1; end")
                           .arg(altreOrdinador));
        }
        int collocats = 0;
        QVERIFY(afegirNovaAbansDe11(collocats));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {dorsal}).toInt(), dorsal ? 2 : 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num not in (select Dorsal from gim)")).toInt(), 0);
        QCOMPARE(collocats, dorsal ? 1 : 0);
        if (dorsal == 0) {
            QCOMPARE(dialogs.lastMessage().text, common::Missatge(1310, 1));
            dialogs.clear();
        }
    }

    // Another computer changes the list while G1's form is open; her new club goes to the bib she
    // carries at the save (also when a namesake has come), and to no one when she is gone.
    void changesSavedUnderTheBibSheCarries_data()
    {
        QTest::addColumn<QStringList>("altreOrdinador");
        QTest::addColumn<int>("dorsal");
        QTest::newRow("untouched") << QStringList() << 11;
        QTest::newRow("renumbered") << QStringList({"update gim set Dorsal = 99 where Dorsal = 11", "update gim set Dorsal = 11 where Dorsal = 12",
                                                    "update gim set Dorsal = 12 where Dorsal = 99",
                                                    "update Rot set Num = 99 where Num = 11", "update Rot set Num = 11 where Num = 12",
                                                    "update Rot set Num = 12 where Num = 99"})
                                    << 12;
        QTest::newRow("bib given to another") << QStringList({"update gim set Dorsal = 21 where Dorsal = 11",
                                                              "update gim set Dorsal = 11 where Dorsal = 12"})
                                              << 21;
        QTest::newRow("deleted") << QStringList({"delete from gim where Dorsal = 11", "delete from Rot where Num = 11"}) << 0;
        QTest::newRow("withdrawn") << QStringList({"baixa"}) << 0;
        QTest::newRow("namesake") << QStringList({"update gim set Dorsal = 21 where Dorsal = 11",
                                                  "insert into gim (Dorsal, Cognoms, Categoria, Club) values (22, 'G1', 'Indiv', 'C')"})
                                  << 21;
    }

    void changesSavedUnderTheBibSheCarries()
    {
        QFETCH(QStringList, altreOrdinador);
        QFETCH(int, dorsal);
        ordrePetit();
        auto d = obrir(fila(11));
        QVERIFY(d);
        const auto llista = [this] {
            store::Database db = store::Database::open(path);
            return db.rows(QStringLiteral("select Dorsal, Cognoms, Categoria, Club from gim order by Dorsal")) +
                   db.rows(QStringLiteral("select Num, Nom, Categoria, Club from Rot order by OrdrePas"));
        };
        {
            store::Database db = store::Database::open(path);
            for (const QString &sql : altreOrdinador) {
                if (sql == QLatin1String("baixa")) {
                    QVERIFY(competition_window::llista::donarDeBaixa(db, 11));
                    competition_window::llista::esborrar(db, {11}, true);
                } else {
                    db.execute(sql);
                }
            }
        }
        QList<QVariantList> esperat = llista();
        for (QVariantList &f : esperat)
            if (f.value(0).toInt() == dorsal)
                f[3] = QStringLiteral("Nou");
        d->TxDades[3]->setText(QStringLiteral("Nou"));
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(llista(), esperat);
        if (dorsal == 0) {
            QCOMPARE(dialogs.lastMessage().text, common::Missatge(1310, 1));
            dialogs.clear();
        } else {
            QCOMPARE(d->dorsalDesat(), qint64(dorsal));
        }
    }

    // ---- Another computer changes a field while the form is open ----------------------------

    // The participant's form is open; another computer changes one field of hers (on her row, her
    // rows of the order of passage and, for a group's name, its members); here the user changes the
    // same field, another one, or only her place, and saves. Her field changed elsewhere keeps the
    // other computer's value unless the user changed it here; what the user changed is stored;
    // nothing else changes, the other participants included.
    void fieldChangedElsewhereStaysUnlessChangedHere_data()
    {
        QTest::addColumn<QString>("qui");
        QTest::addColumn<QString>("alla");
        QTest::addColumn<QString>("aqui");  // a field, or "place"
        const QHash<QString, QString> altre{{"name", "club"}, {"category", "club"}, {"club", "name"}, {"institution", "category"},
                                            {"federation", "birth date"}, {"licence", "name"}, {"birth date", "name"}};
        for (const char *camp : {"name", "category", "club", "institution", "federation", "licence", "birth date"}) {
            const QString c = QString::fromLatin1(camp);
            QTest::addRow("gymnast, %s elsewhere, same here", camp) << "meva" << c << c;
            QTest::addRow("gymnast, %s elsewhere, %s here", camp, qPrintable(altre.value(c))) << "meva" << c << altre.value(c);
        }
        for (const char *camp : {"name", "category", "club"}) {
            const QString c = QString::fromLatin1(camp);
            QTest::addRow("group, %s elsewhere, same here", camp) << "grup" << c << c;
            QTest::addRow("group, %s elsewhere, %s here", camp, c == "name" ? "club" : "name") << "grup" << c
                                                                                            << QString(c == "name" ? "club" : "name");
        }
        QTest::newRow("gymnast, category elsewhere, place here") << "meva" << "category" << "place";
        QTest::newRow("group, name elsewhere, place here") << "grup" << "name" << "place";
    }

    void fieldChangedElsewhereStaysUnlessChangedHere()
    {
        QFETCH(QString, qui);
        QFETCH(QString, alla);
        QFETCH(QString, aqui);
        dosOrdinadors();
        const qint64 dorsal = qui == QLatin1String("meva") ? 10 : 12;
        auto d = obrir(fila(dorsal));
        QVERIFY(d);
        const auto valor = [](const QString &camp, bool aqui) -> QVariant {
            if (camp == QLatin1String("licence"))
                return aqui ? 800002 : 700001;
            if (camp == QLatin1String("birth date"))
                return aqui ? QStringLiteral("2004-04-04") : QStringLiteral("2003-03-03");
            if (camp == QLatin1String("federation"))
                return aqui ? QStringLiteral("FQ") : QStringLiteral("FA");
            return (aqui ? QStringLiteral("Zq Aqui ") : QStringLiteral("Altre ")) + camp;
        };
        // The other computer, on a second connection to the file.
        {
            const CampFitxa c = campFitxa(alla);
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set %1 = ? where Dorsal = ?").arg(c.gim), {valor(alla, false), dorsal});
            if (!c.rot.isEmpty())
                db.execute(QStringLiteral("update Rot set %1 = ? where Num = ?").arg(c.rot), {valor(alla, false), dorsal});
            if (qui == QLatin1String("grup") && alla == QLatin1String("name"))
                db.execute(QStringLiteral("update Conjunts set Conjunt = ? where IdGim = (select IdGim from gim where Dorsal = ?)"),
                           {valor(alla, false), dorsal});
        }
        // What the file holds now, with what the user changes here.
        QStringList esperat = fitxes();
        if (aqui == QLatin1String("place")) {
            d->CbApa->setCurrentIndex(2);  // starting on hoop
        } else {
            const CampFitxa c = campFitxa(aqui);
            const QVariant v = valor(aqui, true);
            if (c.caixa < 0)
                d->ScDataNeix->setDate(v.toDate());
            else
                escriure(d->TxDades[c.caixa], v.toString());
            for (QString &linia : esperat) {
                const QString clau = linia.section(QLatin1Char('='), 0, 0);
                if (clau == qui + QLatin1Char('/') + c.gim)
                    linia = clau + QLatin1Char('=') + v.toString();
                else if (!c.rot.isEmpty() && clau == qui + QStringLiteral("/Rot.") + c.rot)
                    linia = clau + QStringLiteral("=") + v.toString() + QStringLiteral("*2");
                else if (qui == QLatin1String("grup") && aqui == QLatin1String("name") && clau == qui + QStringLiteral("/Conjunts"))
                    linia = clau + QLatin1Char('=') + v.toString() + QLatin1Char(':') + linia.section(QLatin1Char(':'), 1);
            }
        }
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QVERIFY(d->desat());
        QCOMPARE(fitxes(), esperat);
        if (aqui == QLatin1String("place")) {
            store::Database db = store::Database::open(path);
            // She starts on the second entry: hoop, or the group's "3 Pilota 2 Cinta".
            QCOMPARE(db.scalar(QStringLiteral("select Aparell from Rot where Num = ? and Rotacio = '1'"), {dorsal}).toInt(),
                     qui == QLatin1String("meva") ? 2 : 3);
        }
    }

    // Another computer swaps her bib with another gymnast's while her form is open: that gymnast's
    // name and licence are still another participant's; a licence another computer gives someone
    // between its check and the save is refused by the save. The program's own messages, nothing
    // written.
    void duplicateChecksAfterABibSwap()
    {
        dosOrdinadors();
        auto d = obrir(fila(10));
        QVERIFY(d);
        {
            store::Database db = store::Database::open(path);
            for (const char *sql : {"update gim set Dorsal = 99 where Dorsal = 10", "update gim set Dorsal = 10 where Dorsal = 11",
                                    "update gim set Dorsal = 11 where Dorsal = 99", "update Rot set Num = 99 where Num = 10",
                                    "update Rot set Num = 10 where Num = 11", "update Rot set Num = 11 where Num = 99"})
                db.execute(QString::fromLatin1(sql));
        }
        const QStringList abans = fitxes();
        escriure(d->TxDades[0], QStringLiteral("ALTRA, Pia"));
        QCOMPARE(missatge(), QStringLiteral("La gimnasta ALTRA, Pia ja està a la competició."));
        QCOMPARE(d->TxDades[0]->text(), QStringLiteral("MEVA, Ona"));
        escriure(d->TxDades[4], QStringLiteral("100011"));
        QCOMPARE(missatge(), common::Missatge(255, 1));
        QCOMPARE(d->TxDades[4]->text(), QStringLiteral("100010"));
        escriure(d->TxDades[4], QStringLiteral("800003"));
        QVERIFY(dialogs.messages().isEmpty());
        store::Database::open(path).execute(QStringLiteral("update gim set Licencia = 800003 where free3 = 'altra'"));
        QStringList esperat = abans;
        esperat.replaceInStrings(QStringLiteral("altra/Licencia=100011"), QStringLiteral("altra/Licencia=800003"));
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(missatge(), common::Missatge(255, 1));
        QVERIFY(!d->desat());
        QCOMPARE(fitxes(), esperat);
        // The same for a newcomer: she is not added.
        auto n = obrir();
        QVERIFY(n);
        escriure(n->TxDades[4], QStringLiteral("800005"));
        escriure(n->TxDades[0], QStringLiteral("NOVA, Ada"));
        escriure(n->TxDades[1], QStringLiteral("Indiv"));
        escriure(n->TxDades[3], QStringLiteral("Club M"));
        store::Database::open(path).execute(QStringLiteral("update gim set Licencia = 800005 where free3 = 'altra'"));
        esperat.replaceInStrings(QStringLiteral("altra/Licencia=800003"), QStringLiteral("altra/Licencia=800005"));
        QTest::mouseClick(n->BtSortir, Qt::LeftButton);
        QCOMPARE(missatge(), common::Missatge(255, 1));
        QVERIFY(!n->desat());
        QCOMPARE(fitxes(), esperat);
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select count(*) from gim")).toInt(), 3);
    }

    // Two participants the file holds apart while their fields do not: namesakes without a licence
    // (other birth dates), a namesake whose other one has a licence, two groups of one name. Each
    // is found by a tag of this test (free3: "meva" is the one whose form is open, "altra" her
    // namesake, "tercera" someone else). Both namesakes start on rope, the other one's exercise
    // with a judge's mark.
    void homonimes(const QString &tipus)
    {
        const bool conjunt = tipus == QLatin1String("groups of one name");
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("delete from Rot"));
        db.execute(QStringLiteral("delete from gim"));
        db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCorI, DesAroI, DesPil, DesCor) "
                                  "values ('Indiv', '1', '1', '4', '0')"));
        const QString nom = conjunt ? QStringLiteral("CONJUNT BESSÓ") : QStringLiteral("HOMÒNIMA, Anna");
        const auto gim = [&](int dorsal, const QString &n, const QVariant &data, const QVariant &licencia, const QString &tag) {
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Dataneix, Licencia, Conjunt, free3) "
                                      "values (?, ?, 'Indiv', 'C', ?, ?, ?, ?)"),
                       {dorsal, n, conjunt ? QVariant() : data, conjunt ? QVariant() : licencia, conjunt, tag});
        };
        gim(10, nom, QStringLiteral("2010-01-01"), QVariant(), QStringLiteral("meva"));
        gim(11, nom, QStringLiteral("2011-02-02"), tipus == QLatin1String("a namesake with a licence") ? QVariant(100001) : QVariant(),
            QStringLiteral("altra"));
        gim(12, QStringLiteral("TERCERA, Pia"), QStringLiteral("2012-05-05"), QVariant(), QStringLiteral("tercera"));
        int ordre = 0;
        for (int dorsal : {10, 11, 12})
            db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Categoria, Club, Conjunt, Subdivisio, Rotacio, OrdrePas) "
                                      "select Dorsal, ?, Cognoms, Categoria, Club, Conjunt, 1, 1, ? from gim where Dorsal = ?"),
                       {dorsal == 12 ? 2 : 1, ++ordre, dorsal});
        db.execute(QStringLiteral("update Rot set D1 = '09.000', Control = 1 where Num = 11"));
    }

    // Each participant by her tag: her list row, then her rows of the order of passage.
    QList<QVariantList> perEtiqueta(const QString &tag)
    {
        store::Database db = store::Database::open(path);
        return db.rows(QStringLiteral("select Dorsal, IdGim, Cognoms, Categoria, Club, Licencia, Dataneix from gim where free3 = ?"), {tag}) +
               db.rows(QStringLiteral("select r.Aparell, r.Rotacio, r.Subdivisio, r.Nom, r.Categoria, r.Club, r.D1, r.Control from Rot r "
                                      "join gim g on g.Dorsal = r.Num where g.free3 = ? order by r.Rotacio, r.Aparell"),
                       {tag});
    }

    // B opens her form (and chooses a new place before her namesake); another computer's list moves
    // the namesakes' bibs; B saves a change or the new place. It lands on her, under the bib she
    // carries now, whatever her namesake shares with her, and her place is before her namesake
    // wherever that one's bib went; her namesake and the third participant keep everything, her
    // judge's mark included.
    void namesakesKeepTheirOwnCard_data()
    {
        QTest::addColumn<QString>("tipus");
        QTest::addColumn<QStringList>("altreOrdinador");
        QTest::addColumn<bool>("collocar");
        const QStringList intercanvi{"update gim set Dorsal = 99 where Dorsal = 10", "update gim set Dorsal = 10 where Dorsal = 11",
                                     "update gim set Dorsal = 11 where Dorsal = 99", "update Rot set Num = 99 where Num = 10",
                                     "update Rot set Num = 10 where Num = 11", "update Rot set Num = 11 where Num = 99"};
        const QStringList donat{"update gim set Dorsal = 30 where Dorsal = 10", "update Rot set Num = 30 where Num = 10",
                                "update gim set Dorsal = 10 where Dorsal = 11", "update Rot set Num = 10 where Num = 11"};
        for (const char *tipus : {"namesakes without a licence", "a namesake with a licence", "groups of one name"})
            for (const auto &[pas, sql] : {std::pair{"bib swap", intercanvi}, std::pair{"bib given away", donat},
                                           std::pair{"renumbering", QStringList{"renumerar"}}})
                for (bool collocar : {false, true})
                    QTest::addRow("%s, %s, %s", tipus, pas, collocar ? "place" : "save")
                        << QString::fromLatin1(tipus) << sql << collocar;
    }

    void namesakesKeepTheirOwnCard()
    {
        QFETCH(QString, tipus);
        QFETCH(QStringList, altreOrdinador);
        QFETCH(bool, collocar);
        const bool conjunt = tipus == QLatin1String("groups of one name");
        homonimes(tipus);
        auto d = obrir(fila(10));
        QVERIFY(d);
        QCOMPARE(d->esConjunt(), conjunt);
        // Her new place is chosen before the other computer's step: before her namesake.
        if (collocar) {
            d->CbApa->setCurrentIndex(2);
            QCOMPARE(d->LsPos->currentRow(), 0);
        }
        {
            store::Database db = store::Database::open(path);
            for (const QString &sql : altreOrdinador) {
                if (sql == QLatin1String("renumerar"))
                    competition_window::llista::renumerar(db, QStringLiteral("Cognoms asc, Dorsal desc"));
                else
                    db.execute(sql);
            }
        }
        const QList<QVariantList> altra = perEtiqueta(QStringLiteral("altra")), tercera = perEtiqueta(QStringLiteral("tercera"));
        QList<QVariantList> meva = perEtiqueta(QStringLiteral("meva"));
        QVERIFY(meva.first().value(0).toInt() != 10);  // her bib is now another one
        const int aparell = conjunt ? 3 : 2;            // the second entry: "3 Pilota 2 Cinta", hoop
        if (collocar) {
            meva = {meva.first(),
                    {aparell, QStringLiteral("1"), 1, meva.at(1).value(3), QStringLiteral("Indiv"), QStringLiteral("C"), QVariant(), 0},
                    {1, QStringLiteral("2"), 1, meva.at(1).value(3), QStringLiteral("Indiv"), QStringLiteral("C"), QVariant(), 0}};
        } else if (conjunt) {
            escriure(d->TxDades[1], QStringLiteral("Zeta Grups"));
            meva[0][3] = QStringLiteral("Zeta Grups");
            meva[1][4] = QStringLiteral("Zeta Grups");
        } else {
            escriure(d->TxDades[4], QStringLiteral("200002"));
            d->ScDataNeix->setDate(QDate(2012, 3, 3));
            meva[0][5] = 200002;
            meva[0][6] = QStringLiteral("2012-03-03");
        }
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(perEtiqueta(QStringLiteral("altra")), altra);
        QCOMPARE(perEtiqueta(QStringLiteral("tercera")), tercera);
        QList<QVariantList> ara = perEtiqueta(QStringLiteral("meva"));
        if (!ara[0][6].isNull())
            ara[0][6] = ara[0][6].toString().left(10);  // the day of a date as stored
        QCOMPARE(ara, meva);
        if (collocar) {
            // Right before her namesake, under the bibs both carry now.
            store::Database db = store::Database::open(path);
            const QString primera = QStringLiteral("select r.OrdrePas from Rot r join gim g on g.Dorsal = r.Num "
                                                   "where g.free3 = ? and r.Rotacio = 1");
            QCOMPARE(db.scalar(primera, {QStringLiteral("meva")}).toInt() + 1, db.scalar(primera, {QStringLiteral("altra")}).toInt());
        }
        QVERIFY(d->desat());
        QCOMPARE(d->dorsalDesat(), meva.first().value(0).toLongLong());
    }

    void movedParticipantKeepsItsMarks()
    {
        ordrePetit();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Total = ' 9.000' where Dorsal = 11"));
        }
        // Unchanged place: nothing rewritten.
        auto d = obrir(fila(10));
        QVERIFY(d);
        QVERIFY(d->TbDades->isTabEnabled(1) && d->ChPas->isHidden());
        QCOMPARE(d->LsPos->currentRow(), 0);  // before G1
        const QList<QVariantList> abans = rot();
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QCOMPARE(rot(), abans);
        // After the last gymnast: its rope exercise keeps its mark.
        auto e = obrir(fila(10));
        e->LsPos->setCurrentRow(e->LsPos->count() - 1);
        QTest::mouseClick(e->BtSortir, Qt::LeftButton);
        QStringList ordre;
        for (const QVariantList &f : rot())
            ordre << QStringLiteral("%1/%2/%3").arg(f.value(0).toInt()).arg(f.value(3).toInt()).arg(f.value(4).toString());
        QCOMPARE(ordre, QStringList({"11/1/", "12/2/", "10/3/09.000", "11/4/", "12/5/", "10/6/"}));
        // A participant with results keeps its place.
        auto g = obrir(fila(11));
        QVERIFY(!g->CbSub->isEnabled() && !g->CbApa->isEnabled() && !g->LsPos->isEnabled());
        // An exercise with results would be lost on an apparatus the participant no longer performs.
        store::Database db = store::Database::open(path);
        QCOMPARE(participants::exercicisPerdudes(db, 10, {2}), QList<int>({1}));
        QVERIFY(participants::exercicisPerdudes(db, 10, {1, 2}).isEmpty());
    }

    // The warning of the results a placement would lose, the first rotation of a subdivision and a
    // category's subdivision read the order as the table holds it: the bib index, the order index
    // or the subdivision index that lost her exercise after the file was opened leaves it out of none.
    void placementReadsOverAnIndexThatLostEntries_data()
    {
        QTest::addColumn<QString>("index");  // empty: sound
        QTest::newRow("sound") << "";
        QTest::newRow("bib index lost her first exercise") << "sqlite_autoindex_Rot_1";
        QTest::newRow("order index lost her first exercise") << "Rot_OrdrePas";
        QTest::newRow("subdivision index lost her first exercise") << "Rot_Subdivisio_Control";
    }
    void placementReadsOverAnIndexThatLostEntries()
    {
        QFETCH(QString, index);
        const QString fitxer = env->path(QStringLiteral("PlacamentIndex%1.mdb").arg(++fitxers));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 2;
        spec.withMarks = false;
        testsupport::buildCompetition(fitxer, spec);
        QList<int> aparells;
        int subdivisio = 0;
        QString categoria;
        QStringList rotacio;
        {
            store::Database db = store::Database::open(fitxer);
            db.execute(QStringLiteral("update Rot set Control = 1, Rotacio = 1, Subdivisio = 1 where Num = 10"));
            db.execute(QStringLiteral("update Rot set Subdivisio = 2 where Num <> 10"));
            for (const QVariantList &r : db.rows(QStringLiteral("select Aparell, Subdivisio, Categoria from Rot not indexed where Num = 10 order by OrdrePas")))
                aparells << r.value(0).toInt();
            subdivisio = 1;
            categoria = db.scalar(QStringLiteral("select Categoria from Rot not indexed where Num = 10")).toString();
            for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell from Rot not indexed where Subdivisio = 1 and Rotacio = 1 "
                                                                "order by OrdrePas, rowid")))
                rotacio << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
        }
        QCOMPARE(aparells.size(), 2);
        if (!index.isEmpty())
            testsupport::treureEntradesIndex(fitxer, index, QStringLiteral("Num = 10 and Aparell = %1").arg(aparells.first()));
        store::Database db = store::Database::open(fitxer);
        QCOMPARE(participants::exercicisPerdudes(db, 10, {aparells.last()}), QList<int>{aparells.first()});
        QStringList llegida;
        for (const participants::FilaRotacio &f : participants::primeraRotacio(db, subdivisio))
            llegida << QString::number(f.num) + QLatin1Char('/') + QString::number(f.aparell);
        QCOMPARE(llegida, rotacio);
        if (db.scalar(QStringLiteral("select count(*) from Rot not indexed where Categoria = ? and Num <> 10"), {categoria}).toInt() > 0)
            QCOMPARE(participants::subdivisioCategoria(db, categoria), subdivisio);
    }

    // Placing a participant again deletes her rows of the order of passage by her bib and writes them
    // anew; a new name or club is carried into them by her bib. The unique index on bib and apparatus losing
    // her entries while the file is open would let the write pass over them (her old rows left beside
    // the new ones, or under her old name): the save is refused as a damaged file, said so, and
    // nothing changes. With the index sound it goes through.
    void writesOverADamagedIndex_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("index");
        for (const char *write : {"placement", "name", "club", "date and placement"})
            for (bool damaged : {false, true})
                QTest::addRow("%s, %s", write, damaged ? "index lost her entries" : "index sound")
                    << QString::fromLatin1(write) << damaged << QStringLiteral("sqlite_autoindex_Rot_1");
        // A scorer's correction of hers on an apparatus she has no exercise on goes with the
        // placement: its index losing it refuses the save too.
        for (bool damaged : {false, true})
            QTest::addRow("placement, corrections' index %s", damaged ? "lost her entry" : "sound")
                << QStringLiteral("placement") << damaged << QStringLiteral("CorreccionsClau");
        // The key index that lost her entry: she is not taken for a participant deleted elsewhere.
        for (const char *write : {"placement", "name", "club"})
            QTest::addRow("%s, key index lost her", write) << QString::fromLatin1(write) << true << QStringLiteral("gim_IdGim");
    }
    void writesOverADamagedIndex()
    {
        QFETCH(QString, write);
        QFETCH(bool, damaged);
        QFETCH(QString, index);
        const bool correccions = index == QLatin1String("CorreccionsClau");
        ordrePetit();
        if (correccions) {
            store::Database db = store::Database::open(path);
            for (const QString &sql : QStringList{store::creacioTaulaPrograma(QStringLiteral("Correccions"))} +
                                          store::indexosTaulaPrograma(QStringLiteral("Correccions")))
                db.execute(sql);
            db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) select 12, 3, 'E1', IdGim from gim "
                                      "where Dorsal = 12"));
        }
        const auto files = [this] {
            store::Database db = store::Database::open(path);
            QStringList o;
            for (const QVariantList &r :
                 db.rows(QStringLiteral("select Num, Nom, Club, Aparell, Rotacio, OrdrePas from Rot not indexed order by rowid")))
                o << QStringLiteral("%1/%2/%3/%4/%5/%6").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                             r.value(3).toString(), r.value(4).toString(), r.value(5).toString());
            for (const QVariantList &r :
                 db.rows(QStringLiteral("select Dorsal, Cognoms, Club, Dataneix from gim not indexed order by Dorsal")))
                o << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString() + QLatin1Char('/') + r.value(2).toString() +
                         QLatin1Char('/') + r.value(3).toString();
            if (db.hasTable(QStringLiteral("Correccions")))
                for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell from Correccions not indexed order by 1, 2")))
                    o << QStringLiteral("correction %1/%2").arg(r.value(0).toString(), r.value(1).toString());
            return o;
        };
        auto d = obrir(fila(12));
        QVERIFY(d);
        if (write == QLatin1String("date and placement")) {
            // The placement refused, the date typed with it is not kept either: the form's save is
            // one change, and the message says it was not saved.
            d->ScDataNeix->setDate(QDate(2010, 3, 4));
            d->LsPos->setCurrentRow(0);
        } else if (write == QLatin1String("placement"))
            d->LsPos->setCurrentRow(0);  // before G0
        else if (write == QLatin1String("name"))
            d->TxDades[0]->setText(QStringLiteral("NOVA"));
        else
            d->TxDades[3]->setText(QStringLiteral("Club X"));
        if (damaged)
            testsupport::treureEntradesIndex(
                path, index,
                index == QLatin1String("gim_IdGim")
                    ? QStringLiteral("IdGim = ") + store::Database::open(path).scalar(QStringLiteral("select IdGim from gim where Dorsal = 12")).toString()
                    : QStringLiteral("Num = 12"));
        const QStringList abans = files();
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        const QStringList despres = files();
        if (damaged) {
            QCOMPARE(missatge(), common::Missatge(1495, st::Idioma));
            QCOMPARE(despres, abans);
            return;
        }
        QVERIFY(despres != abans);
        if (correccions) {
            // Her correction went with the apparatus she has no exercise on.
            QVERIFY(abans.contains(QStringLiteral("correction 12/3")));
            QCOMPARE(despres.filter(QStringLiteral("correction")), QStringList());
            return;
        }
        QCOMPARE(despres.size(), abans.size());
        const QString ella = write == QLatin1String("name") ? QStringLiteral("^12/NOVA/")
                             : write == QLatin1String("club") ? QStringLiteral("^12/G2/Club X/")
                                                              : QStringLiteral("^12/G2/");
        QCOMPARE(despres.filter(QRegularExpression(ella)).size(), 2);
        if (write == QLatin1String("date and placement"))
            QCOMPARE(despres.filter(QRegularExpression(QStringLiteral("^12=.*/2010-03-04"))).size(), 1);
    }

    // The placement switched off as the category is entered: the newcomer is saved without rows of
    // the order of passage. Switched on again before OK, she is placed where the tab proposes, on
    // her category's apparatus.
    void placementSwitchedOff_data()
    {
        QTest::addColumn<bool>("tornaActivat");
        QTest::newRow("switched off") << false;
        QTest::newRow("switched off, then on again") << true;
    }

    void placementSwitchedOff()
    {
        QFETCH(bool, tornaActivat);
        ordrePetit();
        st::SeguentDorsal = 30;
        auto d = obrir();
        QVERIFY(d);
        QCOMPARE(d->ChPas->text(), QStringLiteral("Ordre de Pas : Activat"));
        QTest::mouseClick(d->ChPas, Qt::LeftButton);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("ActivarOrdrePas")), QStringLiteral("1"));
        escriure(d->TxDades[0], QStringLiteral("SENSE LLOC"));
        escriure(d->TxDades[1], QStringLiteral("Indiv"));
        QVERIFY(!d->TbDades->isTabEnabled(1));
        escriure(d->TxDades[3], QStringLiteral("C"));
        if (tornaActivat) {
            QTest::mouseClick(d->ChPas, Qt::LeftButton);
            QVERIFY(d->TbDades->isTabEnabled(1));
            QCOMPARE(d->CbApa->count(), 3);
            QCOMPARE(d->CbApa->currentIndex(), 1);
        }
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QVERIFY(d->desat());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select Aparell, Subdivisio, Rotacio from Rot where Num = ? order by Rotacio"), {d->dorsalDesat()}),
                 tornaActivat ? (QList<QVariantList>{{1, 1, QStringLiteral("1")}, {2, 1, QStringLiteral("2")}}) : QList<QVariantList>());
        auto e = obrir();
        QCOMPARE(e->ChPas->isChecked(), !tornaActivat);
        QCOMPARE(e->ChPas->text(), tornaActivat ? QStringLiteral("Ordre de Pas : Activat") : QStringLiteral("Ordre de Pas : Desactivat"));
    }

    // A federation and a licence stored longer than their boxes take (another program, the
    // registry or an import may store them): the form shows them whole, and OK after changing only
    // the club writes the club and leaves both as they were.
    void valuesLongerThanTheirBoxesKept()
    {
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Fed = 'FCGRS', Licencia = 1234567890 where Dorsal = 11"));
        }
        auto d = obrir(fila(11));
        QVERIFY(d);
        QCOMPARE(d->TxDades[5]->text(), QStringLiteral("FCGRS"));
        QCOMPARE(d->TxDades[4]->text(), QStringLiteral("1234567890"));
        escriure(d->TxDades[3], QStringLiteral("Club Nou"));
        QTest::mouseClick(d->BtSortir, Qt::LeftButton);
        QVERIFY(d->desat());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(QStringLiteral("select Fed, Licencia, Club from gim where Dorsal = 11")),
                 (QList<QVariantList>{{QStringLiteral("FCGRS"), 1234567890LL, QStringLiteral("Club Nou")}}));
        // Typed, a box keeps to its limit.
        auto n = obrir();
        QVERIFY(n);
        n->TxDades[5]->setFocus();
        QTest::keyClicks(n->TxDades[5], QStringLiteral("ABCDEF"));
        QCOMPARE(n->TxDades[5]->text(), QStringLiteral("ABCD"));
        QTest::keyClicks(n->TxDades[4], QStringLiteral("12345678901"));
        QCOMPARE(n->TxDades[4]->text(), QStringLiteral("123456789"));
    }
};

TORVEL_TEST_CLASS(TstDades)
#include "tst_dades.moc"
