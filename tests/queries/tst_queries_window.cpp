#include <QtTest>

#include <QSpinBox>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <optional>

#include "common/causaerror.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "queries/ui/consulcontrol.h"
#include "queries/ui/consulta.h"
#include "queries/ui/criteri.h"
#include "queries/construir.h"
#include "queries/criteris.h"
#include "common/settings.h"
#include <QLineEdit>
#include "queries/ui/hooks.h"
#include "queries/ui/opconsul.h"
#include "shell/openfile.h"
#include "common/ui/current.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "support/fixture.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

namespace st = common::state;

namespace {

// The files added to the query window's list, each picked with Add.
void afegir(queries::Consulta &w, common::ScopedScriptedDialogs &dialogs, const QStringList &fitxers)
{
    for (const QString &f : fitxers) {
        dialogs->answerFile(f);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
    }
}

// The query window shown with the files added and its points and percentages left out: a build of
// the marks alone.
void sensePuntsNiPercentatges(queries::Consulta &w, common::ScopedScriptedDialogs &dialogs, const QStringList &fitxers)
{
    w.show();
    afegir(w, dialogs, fitxers);
    w.opConsul()->ChPunts->setChecked(false);
    w.opConsul()->ChPercent->setChecked(false);
}

// A competition with three gymnasts (licences 1-3) whose all-around differs per competition.
void competicio(const QString &path, const QString &titol, int base)
{
    QFile::remove(path);
    QVERIFY(QFile::copy(testsupport::templatePath(), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("UPDATE Dades SET Titol = ?, RanquinCat = true"), {titol});
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia, Categoria, Club, Corda, Total, RanCor, RanTot) "
                                  "VALUES (?, ?, ?, 'Aleví', 'Club', ?, ?, ?, ?)"),
                   {10 + i, QStringLiteral("Gimnasta %1").arg(i), i, QStringLiteral("%1.000").arg(base + i, 2, 10, QLatin1Char('0')),
                    QStringLiteral(" %1.000").arg(base + i, 2, 10, QLatin1Char('0')), QString::number(4 - i), QString::number(4 - i)});
}

// A writable copy of the empty query file at path (in place of what was there), its Notes given
// the rows the statement notes puts in (none where empty); false where the copy failed.
bool consultaBuida(const QString &path, const QString &notes = QString())
{
    QFile::remove(path);
    if (!QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), path))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    if (!notes.isEmpty()) {
        store::Database q = store::Database::open(path);
        q.execute(notes);
    }
    return true;
}

}  // namespace

class TstQueriesWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> m_env;

    struct CasControl {
        QString font;  // the source competition
        QString temp;  // the identity control's working file; "" where it could not be made
    };
    // A source competition at font<nom>.mdb (titled "Font", as competicio makes it) and the identity
    // control's working file at control<nom>.mdb, whose Notes list Gimnasta 1 (licence 1) and the
    // gymnast segona with the licence given (an SQL value: NULL for none), Aleví of Club, of "Font".
    CasControl casControl(const QString &nom, const QString &segona, const QString &licencia)
    {
        CasControl c{m_env->path(QStringLiteral("font%1.mdb").arg(nom)), m_env->path(QStringLiteral("control%1.mdb").arg(nom))};
        competicio(c.font, QStringLiteral("Font"), 5);
        if (!consultaBuida(c.temp, QStringLiteral("INSERT INTO Notes (Competicio, cognoms, Licencia, Categoria, Club, Id_Compe) VALUES "
                                                  "('Font', 'Gimnasta 1', 1, 'Aleví', 'Club', 1), ('Font', '%1', %2, 'Aleví', 'Club', 1)")
                                       .arg(segona, licencia)))
            c.temp.clear();
        return c;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<testsupport::TestEnv>();
        st::Idioma = 1;
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
    }

    void buildAndSaveAQueryOfTwoCompetitions()
    {
        const QString a = m_env->path(QStringLiteral("a.mdb")), b = m_env->path(QStringLiteral("b.mdb"));
        competicio(a, QStringLiteral("Primera"), 5);
        competicio(b, QStringLiteral("Segona"), 7);
        QString obert;
        queries::ui::hooks().obrirConsulta = [&obert](const QString &p) { obert = p; };
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        QVERIFY(!w.BtCrear->isEnabled());
        QCOMPARE(w.LbTitol->text(), QStringLiteral("NOVA CONSULTA"));

        // Refusals: a reserved name, a missing file; the same file twice is listed once.
        dialogs->answerFile(m_env->path(QStringLiteral("General.MDB")));
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        QVERIFY(dialogs->lastMessage().text.endsWith(QStringLiteral("NO ES POT UTILITZAR.")));
        dialogs->answerFile(m_env->path(QStringLiteral("no.mdb")));
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("AQUEST FITXER NO EXISTEIX"));
        for (const QString &f : {a, b, a}) {
            dialogs->answerFile(f);
            QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        }
        QCOMPARE(w.LsTitol->count(), 2);
        QCOMPARE(w.LsTitol->item(1)->text(), QStringLiteral("SEGONA"));
        QVERIFY(w.BtCrear->isEnabled());
        queries::OpConsul *o = w.opConsul();
        QCOMPARE(o->txNum(), QStringLiteral("2"));
        // N = all competitions: only the final-mark modes, no exclusion.
        QVERIFY(o->OpNotesPunts[0]->isEnabled());
        QVERIFY(!o->OpNotesPunts[1]->isEnabled());
        QVERIFY(!o->ChExclou->isEnabled());
        o->setTxNum(QStringLiteral("1"));
        QVERIFY(o->OpNotesPunts[1]->isEnabled());
        QVERIFY(o->ChExclou->isEnabled());
        QVERIFY(o->ChExclou->text().endsWith(QStringLiteral("menys de 1  Competicions")));
        o->ChPunts->setChecked(false);
        o->ChPercent->setChecked(false);

        // The build shows the identity control; continuing lets it rank the query.
        bool controlVist = false;
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (auto *c = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                espera.stop();
                controlVist = c->SgGim->rowCount() == 6;
                QTest::mouseClick(c->BtSortir, Qt::LeftButton);
            }
        });
        espera.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        QVERIFY(controlVist);
        QVERIFY(w.BtDesar->isEnabled());
        QCOMPARE(w.LbTitol->text(), QStringLiteral("NOVA CONSULTA"));
        const QString temp = w.fitxerTemp();
        QVERIFY(temp.startsWith(common::Paths::programFolder() + QStringLiteral("/.torvel-query-")));
        {
            store::Database q = store::Database::openReadOnly(temp);
            // The best of the two results of each gymnast: licence 3 had 08.000 and 10.000.
            QCOMPARE(q.rows(QStringLiteral("SELECT Licencia, Corda, Total, RanTot FROM gim ORDER BY Licencia")),
                     (QList<QVariantList>{{1, QStringLiteral("08.000"), QStringLiteral(" 08.000"), QStringLiteral("3")},
                                          {2, QStringLiteral("09.000"), QStringLiteral(" 09.000"), QStringLiteral("2")},
                                          {3, QStringLiteral("10.000"), QStringLiteral(" 10.000"), QStringLiteral("1")}}));
        }

        // Saving over a competition is refused; a new name saves and opens the query.
        dialogs->answerFile(a);
        QTest::mouseClick(w.BtDesar, Qt::LeftButton);
        QVERIFY(dialogs->lastMessage().text.contains(QStringLiteral("no es pot substituir")));
        QVERIFY(w.BtDesar->isEnabled());
        const QString desti = m_env->path(QStringLiteral("Lliga 2026.mdb"));
        dialogs->answerFile(desti);
        QTest::mouseClick(w.BtDesar, Qt::LeftButton);
        QVERIFY(!w.BtDesar->isEnabled());
        QCOMPARE(obert, desti);
        QCOMPARE(w.FitxerConsulta, desti);  // the base of a next build
        QCOMPARE(w.LbTitol->text(), QStringLiteral("LLIGA 2026"));
        // The working file went with the save, and its folder with it.
        QVERIFY(!QFileInfo::exists(QFileInfo(temp).absolutePath()));
        store::Database s = store::Database::openReadOnly(desti);
        QCOMPARE(s.rows(QStringLiteral("SELECT Titol, SiNoPunts, TxNum, PerPercent FROM Dades")).first(),
                 (QVariantList{QStringLiteral("LLIGA 2026"), 0, QStringLiteral("1"), 0}));
        QCOMPARE(s.scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 3);
        w.close();

        // Reopened from the saved file, the window lists its competitions and options.
        st::NomBaseDades = desti;
        st::ModeConsulta = 1;
        queries::Consulta r;
        QCOMPARE(r.LsTitol->count(), 2);
        QCOMPARE(r.LsId, (QStringList{"1", "2"}));
        QCOMPARE(r.LbTitol->text(), QStringLiteral("LLIGA 2026"));
        QCOMPARE(r.opConsul()->txNum(), QStringLiteral("1"));
        QVERIFY(!r.opConsul()->ChPunts->isChecked());
        QVERIFY(!r.opConsul()->ChPuntsApa->isEnabled());
        st::NomBaseDades.clear();
        st::ModeConsulta = 0;
    }

    // A saved query that passes the open's check but cannot then be read (another computer takes it,
    // locked past the wait, as the window reads its competitions and options) is refused with the
    // cause: the window keeps its list, its title and the query it had, nothing half read.
    void savedQueryUnreadIsRefused()
    {
        const QString a = m_env->path(QStringLiteral("qa.mdb")), b = m_env->path(QStringLiteral("qb.mdb"));
        competicio(a, QStringLiteral("QA"), 5);
        competicio(b, QStringLiteral("QB"), 6);
        const QString q = QFileInfo(m_env->path(QStringLiteral("desada.mdb"))).absoluteFilePath();
        QVERIFY(consultaBuida(q));
        {
            store::Database d = store::Database::open(q);
            d.execute(QStringLiteral("DELETE FROM Competicio"));
            d.execute(QStringLiteral("INSERT INTO Competicio (Competicio, Path, Id_Compe) VALUES ('QA', ?, 1)"), {a});
            QCOMPARE(d.execute(QStringLiteral("UPDATE Dades SET Titol = 'DESADA', Criteri = 'Lliga'")), 1);
        }
        const auto fi = qScopeGuard([espera = store::esperaBloqueigMs()] {
            store::sentenciaHook() = nullptr;
            store::setEsperaBloqueigMs(espera);
            st::ModeConsulta = 0;
        });
        common::ScopedScriptedDialogs dialogs;
        // Opened whole: the connections the open makes, the last of them reading it.
        int obertures = 0;
        {
            queries::Consulta w;
            const int abans = store::connexionsObertes(q);
            dialogs->answerFile(q);
            dialogs->answerButton(QMessageBox::Ok);
            QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
            QCOMPARE(w.FitxerConsulta, q);
            QCOMPARE(w.LbTitol->text(), QStringLiteral("DESADA"));
            QCOMPARE(w.LsFitxers, QStringList{a});
            obertures = store::connexionsObertes(q) - abans;
        }
        st::ModeConsulta = 0;
        dialogs->clear();

        queries::Consulta w;
        dialogs->answerFile(b);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        const QString titol = w.LbTitol->text();
        store::setEsperaBloqueigMs(50);
        std::optional<store::Database> altre;
        const int abans = store::connexionsObertes(q);
        store::sentenciaHook() = [&](store::Database &d) {
            if (!altre && d.path() == q && store::connexionsObertes(q) == abans + obertures) {
                altre.emplace(store::Database::open(q));
                altre->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            }
        };
        dialogs->answerFile(q);
        dialogs->answerButton(QMessageBox::Ok);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        store::sentenciaHook() = nullptr;
        QVERIFY(altre);
        altre->execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(dialogs->lastMessage().title, common::Missatge(50, 1));
        QVERIFY2(dialogs->lastMessage().text.startsWith(QStringLiteral("3218: ")), qPrintable(dialogs->lastMessage().text));
        QCOMPARE(w.FitxerConsulta, QString());
        QCOMPARE(w.LsFitxers, QStringList{b});
        QCOMPARE(w.LbTitol->text(), titol);
        QCOMPARE(st::ModeConsulta, 0);
    }

    // A build that fails is said with the cause and offers nothing to save: the program's query
    // template gone (no working file can be made), or the query's ranking refused (another computer
    // takes the working file, locked past the wait, as it is ranked).
    void buildThatFailsIsSaid_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::newRow("template gone") << true;
        QTest::newRow("ranking refused") << false;
    }
    void buildThatFailsIsSaid()
    {
        QFETCH(bool, plantilla);
        const QString a = m_env->path(QStringLiteral("ea.mdb")), b = m_env->path(QStringLiteral("eb.mdb"));
        competicio(a, QStringLiteral("EA"), 5);
        competicio(b, QStringLiteral("EB"), 6);
        const QString model = common::Paths::programFile(QStringLiteral("Consulta.mdb"));
        const auto fi = qScopeGuard([model, espera = store::esperaBloqueigMs()] {
            store::sentenciaHook() = nullptr;
            store::setEsperaBloqueigMs(espera);
            if (!QFileInfo::exists(model))
                QFile::rename(model + QStringLiteral(".fora"), model);
        });
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        sensePuntsNiPercentatges(w, dialogs, {a, b});
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (auto *c = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget()))
                QTest::mouseClick(c->BtSortir, Qt::LeftButton);
        });
        espera.start(20);
        // Built whole: the connections the build makes to its working file, the last of them ranking it.
        const QString temp = QFileInfo(w.fitxerTemp()).absoluteFilePath();
        int abans = store::connexionsObertes(temp);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(w.BtDesar->isEnabled());
        const int obertures = store::connexionsObertes(temp) - abans;

        std::optional<store::Database> altre;
        if (plantilla) {
            QVERIFY(QFile::rename(model, model + QStringLiteral(".fora")));
        } else {
            store::setEsperaBloqueigMs(50);
            abans = store::connexionsObertes(temp);
            store::sentenciaHook() = [&](store::Database &d) {
                if (!altre && d.path() == temp && store::connexionsObertes(temp) == abans + obertures) {
                    altre.emplace(store::Database::open(temp));
                    altre->execute(QStringLiteral("BEGIN EXCLUSIVE"));
                }
            };
        }
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        store::sentenciaHook() = nullptr;
        if (altre)
            altre->execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(bool(altre), !plantilla);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        const QString dit = common::Missatge(1400, 1) + QLatin1Char(' ');
        QVERIFY2(dialogs->lastMessage().text.startsWith(dit) && dialogs->lastMessage().text.size() > dit.size(),
                 qPrintable(dialogs->lastMessage().text));
        // The missing template is told in words, not by its path alone, in the user's language.
        if (plantilla)
            QCOMPARE(dialogs->lastMessage().text.mid(dit.size()), QStringLiteral("3024: No es troba el fitxer «%1».").arg(model));
        QVERIFY(!w.BtDesar->isEnabled());
        QVERIFY(w.LbResum->text().isEmpty());
    }

    void buildWarnsNamesUnreadFilesAndSaysWhatItBuilt()
    {
        const QString a = m_env->path(QStringLiteral("wa.mdb")), b = m_env->path(QStringLiteral("wb.mdb")),
                      c = m_env->path(QStringLiteral("wc.mdb"));
        competicio(a, QStringLiteral("WA"), 5);
        competicio(b, QStringLiteral("WB"), 6);
        competicio(c, QStringLiteral("WC"), 7);
        // One category described with other apparatus in the second competition.
        for (const QString &f : {a, b}) {
            store::Database db = store::Database::open(f);
            db.execute(QStringLiteral("DELETE FROM AparellsConjunts"));
            db.execute(QStringLiteral("INSERT INTO AparellsConjunts (Categoria, DesCor) VALUES ('Aleví', ?)"),
                       {f == a ? QStringLiteral("1") : QStringLiteral("2")});
        }
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        for (const QString &f : {a, b, c}) {
            dialogs->answerFile(f);
            QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        }
        w.opConsul()->ChPunts->setChecked(false);
        w.opConsul()->ChPercent->setChecked(false);
        // The third file is damaged after it was listed.
        {
            QFile f(c);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(2048, 'z'));
        }
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                espera.stop();
                QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            }
        });
        espera.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        const auto missatges = dialogs->messages();
        QCOMPARE(missatges.size(), 2);
        QCOMPARE(missatges[0].title, QStringLiteral("Control"));
        QVERIFY(missatges[0].text.startsWith(QStringLiteral("HI HA CATEGORIES AMB APARELLS DIFERENTS.")));
        // The file that could not be read is named once, at the end, with why.
        QCOMPARE(missatges[1].title, QStringLiteral("Control d'accés als fitxers"));
        QCOMPARE(missatges[1].text, QStringLiteral("No s'han pogut obrir aquestes competicions i no són a la consulta:\n\n") + c
                                        + QStringLiteral(" : 3343: El fitxer «%1» no té un format de base de dades reconegut.").arg(c));
        QCOMPARE(w.LbResum->text(), QStringLiteral("Consulta feta. Competicions: 2. Participants: 3. Resultats: 6."));
        w.BtNova_Click();
        QVERIFY(w.LbResum->text().isEmpty());
    }

    // The Add gets the open's verdict on a competition: one whose file format the engine does not
    // know, or that another connection holds locked past the wait, is refused with the cause the
    // open gives and not listed, its bytes untouched; one beside a journal a killed writer left is
    // taken as the open takes it (the journal put back into it) and the build reads it.
    void addGivesTheOpensVerdict_data()
    {
        QTest::addColumn<int>("cas");     // 0 format, 1 locked, 2 journal, 3 journal once listed
        QTest::addColumn<int>("numero");  // the engine's number of the refusal (0: taken)
        QTest::newRow("unsupported file format") << 0 << 3000;
        QTest::newRow("locked past the wait") << 1 << 3218;
        QTest::newRow("journal of a killed writer") << 2 << 0;
        QTest::newRow("journal of a writer killed once listed") << 3 << 0;
    }

    void addGivesTheOpensVerdict()
    {
        QFETCH(int, cas);
        QFETCH(int, numero);
        const QString a = m_env->path(QStringLiteral("veredicte-a.mdb"));
        const QString b = m_env->path(QStringLiteral("veredicte-%1.mdb").arg(cas));
        competicio(a, QStringLiteral("Primera"), 5);
        competicio(b, QStringLiteral("Segona"), 7);
        std::optional<store::Database> bloqueig;
        if (cas == 0) {
            // The header's schema format number (four bytes from byte 44): 9, one the engine does
            // not support.
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(44));
            QCOMPARE(f.write(QByteArray("\0\0\0\x09", 4)), qint64(4));
        }
        // The lock outlasts the wait: the program waits 50 ms for it, not the store's usual wait.
        const auto esperaTornada = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        if (cas == 1) {
            store::setEsperaBloqueigMs(50);
            bloqueig.emplace(store::Database::open(b));
            bloqueig->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else if (cas == 2) {
            QVERIFY(testsupport::journalAbandonat(b));
        }
        const QByteArray abans = testsupport::contingut(b);
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        afegir(w, dialogs, {a, b});
        if (numero != 0) {
            QCOMPARE(w.LsFitxers, QStringList{a});
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
            QCOMPARE(dialogs->lastMessage().title, common::Missatge(50, 1));
            QVERIFY2(dialogs->lastMessage().text.startsWith(QString::number(numero) + QStringLiteral(": ")),
                     qPrintable(dialogs->lastMessage().text));
            QCOMPARE(testsupport::contingut(b), abans);
            if (bloqueig)
                bloqueig->execute(QStringLiteral("ROLLBACK"));
            // What the open says of the same file.
            if (cas == 0) {
                try {
                    shell::llegirDades(b, common::connexioCompeticio());
                    QFAIL("the open took the file");
                } catch (const store::StoreError &e) {
                    QCOMPARE(dialogs->lastMessage().text,
                             QString::number(e.number()) + QStringLiteral(": ") + common::causaErrorBaseDades(e, 1));
                }
            }
            return;
        }
        QCOMPARE(w.LsFitxers, (QStringList{a, b}));
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(!QFileInfo::exists(b + QStringLiteral("-journal")));
        // The build reads it as the open does too.
        if (cas == 3)
            QVERIFY(testsupport::journalAbandonat(b));
        w.opConsul()->ChPunts->setChecked(false);
        w.opConsul()->ChPercent->setChecked(false);
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                espera.stop();
                QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            }
        });
        espera.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        // Nothing left out: both competitions are in the query.
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(w.LbResum->text(), QStringLiteral("Consulta feta. Competicions: 2. Participants: 3. Resultats: 6."));
        w.BtDesar->setEnabled(false);
    }

    // A save whose built query's working file (or its whole working folder) was removed while
    // the window waited says so, as the export says it: nothing is written, the chosen file is not
    // made, and Save goes off until the next build.
    void saveOfARemovedWorkingFileSaysSo_data()
    {
        QTest::addColumn<bool>("carpeta");
        QTest::newRow("working file removed") << false;
        QTest::newRow("working folder removed") << true;
    }

    void saveOfARemovedWorkingFileSaysSo()
    {
        QFETCH(bool, carpeta);
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        const QString temp = w.fitxerTemp();
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), temp));
        w.BtDesar->setEnabled(true);
        if (carpeta)
            QVERIFY(QDir(QFileInfo(temp).absolutePath()).removeRecursively());
        else
            QVERIFY(QFile::remove(temp));
        const QString desti = m_env->path(QStringLiteral("Perduda.mdb"));
        QFile::remove(desti);
        dialogs->answerFile(desti);
        QTest::mouseClick(w.BtDesar, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().title, common::Missatge(34, 1));
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1255, 1));
        QVERIFY(!QFileInfo::exists(desti));
        QVERIFY(!w.BtDesar->isEnabled());
        QCOMPARE(testsupport::restesDesament(m_env->root()), QStringList());
        // The next build has a working folder of its own again.
        QVERIFY(QFileInfo(QFileInfo(w.fitxerTemp()).absolutePath()).isDir());
    }

    // A best-results step that fails is said, and the window neither offers to save nor counts
    // the build as done.
    void failedBestResultsStepIsSaid()
    {
        const QString a = m_env->path(QStringLiteral("fa.mdb")), b = m_env->path(QStringLiteral("fb.mdb"));
        competicio(a, QStringLiteral("FA"), 5);
        competicio(b, QStringLiteral("FB"), 6);
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        sensePuntsNiPercentatges(w, dialogs, {a, b});
        w.BtDesar->setEnabled(true);  // as an earlier build left it
        // Between the identity control and the best results the working file loses its results table.
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                espera.stop();
                {
                    store::Database t = store::Database::open(w.fitxerTemp());
                    t.execute(QStringLiteral("DROP TABLE gim"));
                }
                QTest::mouseClick(d->BtSortir, Qt::LeftButton);
            }
        });
        espera.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1128, 1));
        QVERIFY(!w.BtDesar->isEnabled());
        QVERIFY(w.LbResum->text().isEmpty());
    }

    void optionsDialogRules()
    {
        queries::OpConsul o(nullptr, [] { return 3; });
        o.setTxNum(QStringLiteral("7"));
        auto quanObert = [](const std::function<void(queries::OpConsul *)> &fer) {
            auto *t = new QTimer;
            QObject::connect(t, &QTimer::timeout, [t, fer] {
                if (auto *d = qobject_cast<queries::OpConsul *>(QApplication::activeModalWidget())) {
                    // Focus moves, and the boxes check what was typed, only in the active window.
                    if (!d->isActiveWindow()) {
                        d->activateWindow();
                        return;
                    }
                    t->stop();
                    t->deleteLater();
                    fer(d);
                    if (d->isVisible())
                        d->reject();  // a failed check must not leave the dialog open
                }
            });
            t->start(10);
        };
        // The activation brings a number above the competitions listed down to them; a change
        // cancelled comes back to what it was, percentage thresholds included.
        quanObert([](queries::OpConsul *d) {
            QCOMPARE(d->LsTxNum->count(), 3);
            QCOMPARE(d->txNum(), QStringLiteral("3"));
            QVERIFY(!d->ChExclou->isEnabled());
            d->TxPerMin->setFocus();
            d->TxPerMin->clear();
            QTest::keyClicks(d->TxPerMin, QStringLiteral("12%a34"));
            QCOMPARE(d->TxPerMin->text(), QStringLiteral("1234"));
            d->ChDuplicar->setFocus();
            QCOMPARE(d->TxPerMin->text(), QStringLiteral("123%"));
            QVERIFY(d->LbPerMax->text().startsWith(QStringLiteral("De 124% a 99%")));
            d->ChDuplicar->setChecked(true);
            QTest::mouseClick(d->BtAnular, Qt::LeftButton);
        });
        o.mostrar();
        QVERIFY(!o.ChDuplicar->isChecked());
        QCOMPARE(o.TxPerMin->text(), QStringLiteral("79%"));
        // Fewer results than competitions open the per-apparatus modes; choosing every competition
        // again turns a per-apparatus mean into the final-mark mean.
        quanObert([](queries::OpConsul *d) {
            d->LsTxNum->setCurrentIndex(0);
            emit d->LsTxNum->activated(0);
            QCOMPARE(d->txNum(), QStringLiteral("1"));
            QVERIFY(d->OpNotesPunts[1]->isEnabled());
            QVERIFY(d->ChExclou->text().endsWith(QStringLiteral("menys de 1  Competicions")));
            d->OpNotesPunts[1]->setChecked(true);
            d->LsTxNum->setCurrentIndex(2);
            emit d->LsTxNum->activated(2);
            QVERIFY(d->OpNotesPunts[0]->isChecked());
            QVERIFY(!d->OpNotesPunts[1]->isEnabled());
            d->ChDesempat->setChecked(true);
            QTest::mouseClick(d->BtAcord, Qt::LeftButton);
        });
        o.mostrar();
        QCOMPARE(o.opcions().opNotes, 0);
        QCOMPARE(common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpatsConsul")),
                 QStringLiteral("1"));
    }

    // A threshold still being typed when the options are accepted, by the button, by its
    // shortcut with the focus still in the box, or by its shortcut after Enter: the options hold
    // what leaving the box makes of it, and the captions follow.
    void thresholdBeingTypedReadByOk_data()
    {
        QTest::addColumn<QString>("com");
        QTest::newRow("click") << "click";
        QTest::newRow("shortcut") << "shortcut";
        QTest::newRow("enter") << "enter";
    }

    void thresholdBeingTypedReadByOk()
    {
        QFETCH(QString, com);
        queries::OpConsul o(nullptr, [] { return 3; });
        bool fet = false;
        auto *t = new QTimer(&o);
        QObject::connect(t, &QTimer::timeout, [&] {
            auto *d = qobject_cast<queries::OpConsul *>(QApplication::activeModalWidget());
            if (!d)
                return;
            if (!d->isActiveWindow()) {
                d->activateWindow();
                return;
            }
            t->stop();
            d->TxPerMin->setFocus();
            d->TxPerMin->clear();
            QTest::keyClicks(d->TxPerMin, QStringLiteral("1234"));
            if (com == QLatin1String("click")) {
                QTest::mouseClick(d->BtAcord, Qt::LeftButton);
            } else {
                if (com == QLatin1String("enter"))
                    QTest::keyClick(d->TxPerMin, Qt::Key_Return);
                const QString text = d->BtAcord->text();
                const int lletra = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper().unicode() - 'A';
                // The shortcut's click comes a moment later.
                QSignalSpy clic(d->BtAcord, &QAbstractButton::clicked);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + lletra), Qt::AltModifier);
                QTRY_COMPARE(clic.count(), 1);
            }
            fet = true;
            if (d->isVisible())
                d->reject();
        });
        t->start(10);
        QCOMPARE(o.mostrar(), int(QDialog::Accepted));
        QVERIFY(fet);
        QCOMPARE(o.opcions().perMin, QStringLiteral("123%"));
        QVERIFY(o.LbPerMax->text().startsWith(QStringLiteral("De 124% a 99%")));
    }

    // Points typed into a criterion's grid are stored as the number typed (a comma or a point before
    // the decimals), an empty cell as none; anything else is refused with a word and the cell shows
    // the stored points again; a registry locked past the wait is said, the points kept.
    void criterionPointsTyped_data()
    {
        QTest::addColumn<QString>("tecleig");
        QTest::addColumn<QVariant>("desat");  // invalid: refused, the old 10 kept
        QTest::addColumn<bool>("bloquejat");
        QTest::newRow("a whole number") << QStringLiteral("12") << QVariant(12.0) << false;
        QTest::newRow("decimals after a comma") << QStringLiteral("12,5") << QVariant(12.5) << false;
        QTest::newRow("decimals after a point") << QStringLiteral(" 7.25 ") << QVariant(7.25) << false;
        QTest::newRow("an empty cell") << QString() << QVariant(QMetaType::fromType<double>()) << false;
        QTest::newRow("letters after the number") << QStringLiteral("12a") << QVariant() << false;
        QTest::newRow("a blank inside") << QStringLiteral("1 2") << QVariant() << false;
        QTest::newRow("a slip") << QStringLiteral("l2") << QVariant() << false;
        QTest::newRow("the registry locked") << QStringLiteral("12") << QVariant() << true;
    }

    void criterionPointsTyped()
    {
        QFETCH(QString, tecleig);
        QFETCH(QVariant, desat);
        QFETCH(bool, bloquejat);
        common::ScopedScriptedDialogs dialogs;
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        {
            store::Database g = store::Database::open(general);
            g.execute(QStringLiteral("DELETE FROM Puntuacio WHERE Nom = 'Tecleig'"));
            QCOMPARE(queries::crearCriteri(g, QStringLiteral("Tecleig"), 2), queries::ResultatNouCriteri::Creat);
            queries::posarPunts(g, QStringLiteral("Tecleig"), 1, 10);
        }
        QString nom = QStringLiteral("Tecleig");
        queries::Criteri c(nullptr, nom);
        QCOMPARE(c.CbCriteri->currentText(), QStringLiteral("Tecleig"));
        QCOMPARE(c.SgCriteri->item(0, 1)->text(), QStringLiteral("10"));
        {
            std::optional<testsupport::BloqueigEscriptura> bloqueig;
            if (bloquejat)
                bloqueig.emplace(general);
            c.SgCriteri->item(0, 1)->setText(tecleig);
        }
        QCoreApplication::processEvents();
        store::Database g = store::Database::openReadOnly(general);
        const QVariant punts = g.scalar(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Tecleig' AND NumPunt = 1"));
        if (!desat.isValid()) {
            QCOMPARE(punts.toDouble(), 10.0);
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->lastMessage().text.startsWith(common::Missatge(bloquejat ? 1397 : 237)));
            QTRY_COMPARE(c.SgCriteri->item(0, 1)->text(), QStringLiteral("10"));
        } else {
            QCOMPARE(punts.isNull(), desat.isNull());
            if (!desat.isNull())
                QCOMPARE(punts.toDouble(), desat.toDouble());
            QCOMPARE(dialogs->messages().size(), 0);
        }
    }

    // A reference D mark typed into the reference marks grid is stored as typed (a comma taken for
    // the point), an empty cell as none; a slip is refused with a word and the stored reference shown
    // again; a registry locked past the wait, or the category deleted elsewhere, is said and the
    // stored reference shown.
    void referenceMarksTyped_data()
    {
        QTest::addColumn<QString>("tecleig");
        QTest::addColumn<QString>("desat");  // DAro at the end ("" Null)
        QTest::addColumn<int>("missatge");   // 0 none
        QTest::addColumn<QString>("alla");   // what another computer does before the edit
        QTest::newRow("digit, point, digit") << QStringLiteral("8.5") << QStringLiteral("8.5") << 0 << QString();
        QTest::newRow("a comma for the point") << QStringLiteral("8,5") << QStringLiteral("8.5") << 0 << QString();
        QTest::newRow("one digit") << QStringLiteral("9") << QStringLiteral("9") << 0 << QString();
        QTest::newRow("an empty cell") << QString() << QString() << 0 << QString();
        QTest::newRow("two digits") << QStringLiteral("85") << QStringLiteral("7.5") << 237 << QString();
        QTest::newRow("the point first") << QStringLiteral(".85") << QStringLiteral("7.5") << 237 << QString();
        QTest::newRow("two points") << QStringLiteral("8..") << QStringLiteral("7.5") << 237 << QString();
        QTest::newRow("a point alone") << QStringLiteral(".") << QStringLiteral("7.5") << 237 << QString();
        QTest::newRow("the registry locked") << QStringLiteral("8.5") << QStringLiteral("7.5") << 1397 << QStringLiteral("lock");
        QTest::newRow("the category deleted elsewhere") << QStringLiteral("8.5") << QString() << 1330 << QStringLiteral("delete");
        QTest::newRow("deleted, one of its name added")
            << QStringLiteral("8.5") << QStringLiteral("6.5") << 1330 << QStringLiteral("delete,add");
    }

    void referenceMarksTyped()
    {
        QFETCH(QString, tecleig);
        QFETCH(QString, desat);
        QFETCH(int, missatge);
        QFETCH(QString, alla);
        common::ScopedScriptedDialogs dialogs;
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        {
            store::Database g = store::Database::open(general);
            g.execute(QStringLiteral("DELETE FROM Categoria WHERE Categoria IN ('Referència', 'Referència B')"));
            g.execute(QStringLiteral("INSERT INTO Categoria (Categoria, Grup, Rit, DCorda, DAro) VALUES "
                                     "('Referència', 0, -1, '9', '7.5'), ('Referència B', 0, -1, '9', '7.5')"));
        }
        queries::OpConCate w(nullptr, QStringLiteral("&Notes D"));
        w.show();
        auto *grid = w.findChild<QTableWidget *>(QStringLiteral("SgAuto"));
        QVERIFY(grid);
        int fila = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QStringLiteral("Referència"))
                fila = r;
        QVERIFY(fila >= 0);
        QCOMPARE(grid->item(fila, 2)->text(), QStringLiteral("7.5"));
        std::optional<testsupport::BloqueigEscriptura> bloqueig;
        {
            store::Database g = store::Database::open(general);
            if (alla.contains(QLatin1String("delete")))
                g.execute(QStringLiteral("DELETE FROM Categoria WHERE Categoria = 'Referència'"));
            if (alla.contains(QLatin1String("add")))
                g.execute(QStringLiteral("INSERT INTO Categoria (Categoria, Grup, Rit, DAro) VALUES ('Referència', 0, -1, '6.5')"));
        }
        if (alla == QLatin1String("lock"))
            bloqueig.emplace(general);
        grid->item(fila, 2)->setText(tecleig);
        bloqueig.reset();
        QCoreApplication::processEvents();
        store::Database g = store::Database::openReadOnly(general);
        QCOMPARE(g.scalar(QStringLiteral("SELECT DAro FROM Categoria WHERE Categoria = 'Referència'")).toString(), desat);
        // The other category and the other apparatus keep theirs.
        QCOMPARE(g.rows(QStringLiteral("SELECT DCorda, DAro FROM Categoria WHERE Categoria = 'Referència B'")),
                 (QList<QVariantList>{{QStringLiteral("9"), QStringLiteral("7.5")}}));
        if (missatge == 0) {
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(grid->item(fila, 2)->text(), desat);
        } else {
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(missatge)), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(grid->item(fila, 2)->text(), QStringLiteral("7.5"));
        }
    }

    // Deleting a criterion while another computer holds the registry's write lock past the wait:
    // said with the cause, the criterion still listed, chosen and stored; once the lock is gone the
    // deletion goes through.
    void criterionDeletionLockedIsSaid()
    {
        common::ScopedScriptedDialogs dialogs;
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        {
            store::Database g = store::Database::open(general);
            g.execute(QStringLiteral("DELETE FROM Puntuacio WHERE Nom = 'Esborrar'"));
            QCOMPARE(queries::crearCriteri(g, QStringLiteral("Esborrar"), 2), queries::ResultatNouCriteri::Creat);
        }
        const auto desat = [&] {
            store::Database g = store::Database::openReadOnly(general);
            return g.scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = 'Esborrar'")).toInt() > 0;
        };
        QString nom = QStringLiteral("Esborrar");
        queries::Criteri c(nullptr, nom);
        QCOMPARE(c.CbCriteri->currentText(), QStringLiteral("Esborrar"));
        {
            testsupport::BloqueigEscriptura bloqueig(general);
            dialogs->answerButton(QMessageBox::Yes);
            QTest::mouseClick(c.BtBorrar, Qt::LeftButton);
        }
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1397)), qPrintable(dialogs->lastMessage().text));
        QVERIFY(desat());
        QCOMPARE(c.CbCriteri->currentText(), QStringLiteral("Esborrar"));
        QCOMPARE(nom, QStringLiteral("Esborrar"));
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(c.BtBorrar, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 3);
        QVERIFY(!desat());
        QCOMPARE(c.CbCriteri->findText(QStringLiteral("Esborrar")), -1);
    }

    // A new criterion the registry refuses (another computer holds it locked): said with the cause,
    // the dialog stays open with the name typed, nothing is stored or listed; once the registry is
    // let go, OK makes it.
    void newCriterionLockedIsSaid()
    {
        common::ScopedScriptedDialogs dialogs;
        const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
        {
            store::Database g = store::Database::open(general);
            g.execute(QStringLiteral("DELETE FROM Puntuacio WHERE Nom = 'Nova'"));
        }
        const auto desat = [&] {
            store::Database g = store::Database::openReadOnly(general);
            return g.scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = 'Nova'")).toInt();
        };
        QString nom;
        queries::Criteri c(nullptr, nom);
        queries::NouCriteri n(&c);
        QTest::keyClicks(n.TxNom, QStringLiteral("Nova"));
        n.TxSub->setValue(3);
        {
            testsupport::BloqueigEscriptura bloqueig(general);
            QTest::mouseClick(n.BtAcord, Qt::LeftButton);
        }
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1397) + QLatin1Char(' ')),
                 qPrintable(dialogs->lastMessage().text));
        QCOMPARE(n.result(), int(QDialog::Rejected));
        QCOMPARE(n.TxNom->text(), QStringLiteral("Nova"));
        QCOMPARE(desat(), 0);
        QCOMPARE(c.CbCriteri->findText(QStringLiteral("Nova")), -1);
        QTest::mouseClick(n.BtAcord, Qt::LeftButton);
        QCOMPARE(n.result(), int(QDialog::Accepted));
        QCOMPARE(desat(), 3);
        QVERIFY(c.CbCriteri->findText(QStringLiteral("Nova")) >= 0);
    }

    void pointsCriteriaDialog()
    {
        common::ScopedScriptedDialogs dialogs;
        common::Settings::write(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"), QStringLiteral("(Torvel)"));
        {
            store::Database g = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
            QCOMPARE(queries::crearCriteri(g, QStringLiteral("Lliga"), 2), queries::ResultatNouCriteri::Creat);
        }
        QString nom;
        queries::Criteri c(nullptr, nom);
        QCOMPARE(c.CbCriteri->currentText(), QStringLiteral("(Torvel)"));
        QVERIFY(!c.BtBorrar->isEnabled());
        QVERIFY(!(c.SgCriteri->item(0, 1)->flags() & Qt::ItemIsEditable));
        // The stock criterion's grid drops every key but Tab.
        QVERIFY(c.SgCriteri->rowCount() > 1);
        c.SgCriteri->setCurrentCell(0, 1);
        QTest::keyClick(c.SgCriteri, Qt::Key_Down);
        QCOMPARE(c.SgCriteri->currentRow(), 0);
        c.CbCriteri->setCurrentIndex(c.CbCriteri->findText(QStringLiteral("Lliga")));
        QCOMPARE(c.SgCriteri->rowCount(), 2);
        c.SgCriteri->setCurrentCell(0, 1);
        QTest::keyClick(c.SgCriteri, Qt::Key_Down);
        QCOMPARE(c.SgCriteri->currentRow(), 1);
        QVERIFY(c.BtBorrar->isEnabled());
        c.SgCriteri->item(0, 1)->setText(QStringLiteral("12"));
        {
            store::Database g = store::Database::openReadOnly(common::Paths::programFile(QStringLiteral("General.mdb")));
            QCOMPARE(queries::llegirCriteri(g, QStringLiteral("Lliga")).puntsDe(1).value_or(-1), 12.0);
        }
        // Deleting the query's criterion: the query takes the one shown after it.
        nom = QStringLiteral("Lliga");
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(c.BtBorrar, Qt::LeftButton);
        QCOMPARE(nom, QStringLiteral("(Torvel)"));
        QCOMPARE(c.CbCriteri->findText(QStringLiteral("Lliga")), -1);
        // A new criterion's name is stored without the blanks typed around it.
        {
            queries::NouCriteri n(&c);
            QTest::keyClicks(n.TxNom, QStringLiteral("  Copa  "));
            n.TxSub->setValue(2);
            QTest::mouseClick(n.BtAcord, Qt::LeftButton);
            store::Database g = store::Database::openReadOnly(common::Paths::programFile(QStringLiteral("General.mdb")));
            QVERIFY(!queries::llegirCriteri(g, QStringLiteral("Copa")).buit());
            QVERIFY(c.CbCriteri->findText(QStringLiteral("Copa")) >= 0);
        }
        // A new default is asked for only when it differs from the stored one.
        c.afegirCriteri(QStringLiteral("Altre"));
        dialogs->answerButton(QMessageBox::Yes);
        QTest::mouseClick(c.BtAcord, Qt::LeftButton);
        QCOMPARE(nom, QStringLiteral("Altre"));
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Vols establir el Critèri ALTRE com a predeterminat ?"));
        QCOMPARE(common::Settings::read(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri")),
                 QStringLiteral("Altre"));
    }

    void identityControlWindow()
    {
        const auto [font, temp] = casControl(QString(), QStringLiteral("Gimnasta 2"), QStringLiteral("NULL"));
        QVERIFY(!temp.isEmpty());
        common::ScopedScriptedDialogs dialogs;
        queries::ConsulControl w(nullptr, temp, {font}, true);
        w.show();
        // The gymnast without a code got one above the largest by ten.
        QCOMPARE(w.SgGim->item(1, 3)->text(), QStringLiteral("12"));
        // Bands by code: the first is marked (every column on the band colour), the next is not; the
        // name column is navy in both.
        for (int col = 0; col <= 7; ++col)
            QCOMPARE(w.SgGim->item(0, col)->background().color(), QColor(255, 224, 192));
        QCOMPARE(w.SgGim->item(1, 1)->background().style(), Qt::NoBrush);
        QCOMPARE(w.SgGim->item(1, 2)->background().style(), Qt::NoBrush);
        QCOMPARE(w.SgGim->item(0, 0)->foreground().color(), QColor(0, 0, 128));
        QCOMPARE(w.SgGim->item(1, 0)->foreground().color(), QColor(0, 0, 128));
        // A category corrected with the write-back on: both warnings accepted, the source follows.
        w.ChDades->setChecked(true);
        dialogs->answerButton(QMessageBox::Ok);
        dialogs->answerButton(QMessageBox::Ok);
        w.SgGim->item(0, 5)->setText(QStringLiteral("Infantil"));
        QCOMPARE(dialogs->messages().size(), 2);
        {
            store::Database s = store::Database::openReadOnly(font);
            QCOMPARE(s.scalar(QStringLiteral("SELECT Categoria FROM gim WHERE Licencia = 1")).toString(), QStringLiteral("Infantil"));
        }
        // The warnings are not given again; a new name with an apostrophe is kept with an accent.
        w.SgGim->item(0, 2)->setText(QStringLiteral("Gimnasta d'u"));
        QCOMPARE(dialogs->messages().size(), 2);
        {
            store::Database s = store::Database::openReadOnly(font);
            QCOMPARE(s.scalar(QStringLiteral("SELECT Cognoms FROM gim WHERE Licencia = 1")).toString(),
                     QStringLiteral("Gimnasta d´u"));
        }
        // A code that the source already gives another gymnast is refused and put back.
        w.SgGim->item(0, 3)->setText(QStringLiteral("2"));
        QCOMPARE(w.SgGim->item(0, 3)->text(), QStringLiteral("1"));
        QVERIFY(dialogs->lastMessage().text.startsWith(QStringLiteral("La gimnasta amb el número de codi 2")));
        // A row left without a code keeps the window open.
        w.ChDades->setChecked(false);
        w.SgGim->item(1, 3)->setText(QStringLiteral("0"));
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->lastMessage().text, QStringLiteral("Hi ha gimnastes sense Número de Codi. Assigna el Número per continuar."));
        w.SgGim->item(1, 3)->setText(QStringLiteral("12"));
        QTest::mouseClick(w.BtSortir, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // The identity control's write-back into the source: another computer corrected her licence
    // there after the window loaded (1 -> 99) and, in one case, gave the freed 1 to Gimnasta 3. The
    // category typed here for Gimnasta 1 lands on nobody else, and a write-back that reached nobody
    // is said.
    void controlWriteBackAfterTheCodeMovedInTheSource_data()
    {
        QTest::addColumn<bool>("reutilitzat");
        QTest::newRow("licence corrected") << false;
        QTest::newRow("licence corrected, freed code given to another") << true;
    }
    void controlWriteBackAfterTheCodeMovedInTheSource()
    {
        QFETCH(bool, reutilitzat);
        const auto [font, temp] = casControl(QStringLiteral("codi"), QStringLiteral("Gimnasta 3"), QStringLiteral("3"));
        QVERIFY(!temp.isEmpty());
        common::ScopedScriptedDialogs dialogs;
        queries::ConsulControl w(nullptr, temp, {font}, true);
        w.show();
        QCOMPARE(w.SgGim->item(0, 2)->text(), QStringLiteral("Gimnasta 1"));
        {
            store::Database altre = store::Database::open(font);
            altre.execute(QStringLiteral("UPDATE gim SET Licencia = 99 WHERE Cognoms = 'Gimnasta 1'"));
            if (reutilitzat)
                altre.execute(QStringLiteral("UPDATE gim SET Licencia = 1 WHERE Cognoms = 'Gimnasta 3'"));
        }
        w.ChDades->setChecked(true);
        dialogs->answerButton(QMessageBox::Ok);
        dialogs->answerButton(QMessageBox::Ok);
        w.SgGim->item(0, 5)->setText(QStringLiteral("Infantil"));
        store::Database s = store::Database::openReadOnly(font);
        const QString g3 = s.scalar(QStringLiteral("SELECT Categoria FROM gim WHERE Cognoms = 'Gimnasta 3'")).toString();
        const QString g1 = s.scalar(QStringLiteral("SELECT Categoria FROM gim WHERE Cognoms = 'Gimnasta 1'")).toString();
        QCOMPARE(g3, QStringLiteral("Aleví"));  // Gimnasta 3 never takes Gimnasta 1's correction
        QCOMPARE(g1, QStringLiteral("Aleví"));
        // Beyond the two warnings, the user is told the gymnast shown is no longer there; the query
        // keeps what both files hold.
        QCOMPARE(dialogs->messages().size(), 3);
        QCOMPARE(dialogs->lastMessage().text, common::Missatge(1336));
        testsupport::processarPendents();
        store::Database q = store::Database::openReadOnly(temp);
        QCOMPARE(q.scalar(QStringLiteral("SELECT Categoria FROM Notes WHERE cognoms = 'Gimnasta 1'")).toString(), QStringLiteral("Aleví"));
        QCOMPARE(w.SgGim->item(0, 5)->text(), QStringLiteral("Aleví"));
    }

    // A value typed into the identity control with the write-back on is stored in both files as the
    // grid then shows it, or refused with a word and written nowhere: a code is the whole text as a
    // number, a date one the date boxes read (stored as a day, as the import stores it); a source
    // competition locked by another computer past the wait is said and neither file changes.
    void controlTypedValues_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("tecleig");
        QTest::addColumn<QString>("desat");    // in both files; empty: the old value kept
        QTest::addColumn<int>("missatge");     // the message shown, 0 none
        QTest::addColumn<bool>("bloquejada");  // the source competition locked
        QTest::newRow("a letter in the code") << 3 << QStringLiteral("10000l") << QString() << 237 << false;
        QTest::newRow("a blank inside the code") << 3 << QStringLiteral("100 000") << QString() << 237 << false;
        QTest::newRow("letters after the code") << 3 << QStringLiteral("100001x") << QString() << 237 << false;
        QTest::newRow("a fraction") << 3 << QStringLiteral("12.7") << QString() << 237 << false;
        QTest::newRow("an empty code") << 3 << QString() << QString() << 529 << false;
        QTest::newRow("a code with blanks around") << 3 << QStringLiteral(" 100001 ") << QStringLiteral("100001") << 0 << false;
        QTest::newRow("the largest code") << 3 << QStringLiteral("2147483647") << QStringLiteral("2147483647") << 0 << false;
        QTest::newRow("a code above the largest") << 3 << QStringLiteral("2147483648") << QString() << 1396 << false;
        QTest::newRow("a code far above the largest") << 3 << QStringLiteral("100000000000") << QString() << 1396 << false;
        QTest::newRow("a code below the smallest") << 3 << QStringLiteral("-2147483649") << QString() << 1396 << false;
        QTest::newRow("a negative code") << 3 << QStringLiteral("-5") << QString() << 1396 << false;
        QTest::newRow("a date that is none") << 4 << QStringLiteral("31/02/2012") << QString() << 237 << false;
        // tester's probes
        QTest::newRow("exponent") << 3 << QStringLiteral("1e3") << QString() << 237 << false;
        QTest::newRow("hexadecimal") << 3 << QStringLiteral("0x10") << QString() << 237 << false;
        QTest::newRow("full-width digits") << 3 << QString::fromUtf8("\uFF11\uFF12") << QString() << 237 << false;
        QTest::newRow("Arabic-Indic digits") << 3 << QString::fromUtf8("\u0661\u0662") << QString() << 237 << false;
        QTest::newRow("29 Feb of a non-leap year") << 4 << QStringLiteral("29/02/2011") << QString() << 237 << false;
        QTest::newRow("a date year first") << 4 << QStringLiteral("2012-04-09") << QStringLiteral("2012-04-09") << 0 << false;
        QTest::newRow("a date") << 4 << QStringLiteral("9/4/2012") << QStringLiteral("2012-04-09") << 0 << false;
        QTest::newRow("a code, the source locked") << 3 << QStringLiteral("100001") << QString() << 1114 << true;
        QTest::newRow("a club, the source locked") << 6 << QStringLiteral("Nou") << QString() << 1114 << true;
    }

    void controlTypedValues()
    {
        QFETCH(int, col);
        QFETCH(QString, tecleig);
        QFETCH(QString, desat);
        QFETCH(int, missatge);
        QFETCH(bool, bloquejada);
        const QString font = m_env->path(QStringLiteral("fonttecleig.mdb"));
        competicio(font, QStringLiteral("Font"), 5);
        const QString temp = m_env->path(QStringLiteral("controltecleig.mdb"));
        QVERIFY(consultaBuida(temp, QStringLiteral("INSERT INTO Notes (Competicio, cognoms, Licencia, Dataneix, Categoria, Club, "
                                                   "Id_Compe) VALUES ('Font', 'Gimnasta 1', 1, '2010-01-02', 'Aleví', 'Club', 1)")));
        const QString columna = col == 3 ? QStringLiteral("Licencia") : col == 4 ? QStringLiteral("Dataneix") : QStringLiteral("Club");
        {
            store::Database f = store::Database::open(font);
            f.execute(QStringLiteral("UPDATE gim SET Dataneix = '2010-01-02' WHERE Licencia = 1"));
        }
        const auto valors = [&] {
            store::Database q = store::Database::openReadOnly(temp);
            store::Database f = store::Database::openReadOnly(font);
            return QStringList{q.scalar(QStringLiteral("SELECT [%1] FROM Notes WHERE cognoms = 'Gimnasta 1'").arg(columna)).toString(),
                               f.scalar(QStringLiteral("SELECT [%1] FROM gim WHERE Cognoms = 'Gimnasta 1'").arg(columna)).toString()};
        };
        const QStringList abans = valors();
        common::ScopedScriptedDialogs dialogs;
        queries::ConsulControl w(nullptr, temp, {font}, true);
        w.show();
        const QString mostrat = w.SgGim->item(0, col)->text();
        w.ChDades->setChecked(true);
        dialogs->answerButton(QMessageBox::Ok);  // the write-back's warnings
        dialogs->answerButton(QMessageBox::Ok);
        {
            std::optional<testsupport::BloqueigEscriptura> bloqueig;
            if (bloquejada)
                bloqueig.emplace(font);
            w.SgGim->item(0, col)->setText(tecleig);
        }
        QCoreApplication::processEvents();
        QCOMPARE(valors(), desat.isEmpty() ? abans : (QStringList{desat, desat}));
        // The write-back's warning comes only for a value that is to be written.
        const int avis = missatge == 0 || bloquejada ? (col == 6 ? 2 : 1) : 0;
        if (missatge == 1396) {
            // What the code's column holds, and the number typed.
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().text,
                     QStringLiteral("Aquest nombre no cap a la columna, que va de 0 a 2147483647: ") + tecleig);
            QCOMPARE(w.SgGim->item(0, col)->text(), mostrat);
        } else if (missatge) {
            QCOMPARE(dialogs->messages().size(), avis + 1);
            QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(missatge)), qPrintable(dialogs->lastMessage().text));
            QCOMPARE(w.SgGim->item(0, col)->text(), mostrat);
        } else {
            QCOMPARE(dialogs->messages().size(), avis);
            QCOMPARE(w.SgGim->item(0, col)->text(), col == 4 ? QStringLiteral("09/04/2012") : desat);
        }
        // The column shows whole what its cell holds now.
        const int cal = static_cast<const QAbstractItemView *>(w.SgGim)->sizeHintForColumn(col);
        QVERIFY2(w.SgGim->columnWidth(col) >= cal, qPrintable(QStringLiteral("%1 < %2").arg(w.SgGim->columnWidth(col)).arg(cal)));
    }

    // "Exclude all" and "exclude none" with the query's working file locked by another computer past
    // the wait: said with the cause, nothing written, the button keeps its caption and the grid's
    // ticks are the file's; unlocked, every row follows.
    void excludeAllFailureIsSaid_data()
    {
        QTest::addColumn<bool>("primer");     // "exclude all" done once before
        QTest::addColumn<bool>("bloquejada");
        QTest::newRow("exclude all") << false << false;
        QTest::newRow("exclude none") << true << false;
        QTest::newRow("exclude all, the file locked") << false << true;
        QTest::newRow("exclude none, the file locked") << true << true;
    }
    void excludeAllFailureIsSaid()
    {
        QFETCH(bool, primer);
        QFETCH(bool, bloquejada);
        const QString temp = m_env->path(QStringLiteral("controlexclou.mdb"));
        QVERIFY(consultaBuida(temp, QStringLiteral("INSERT INTO Notes (Competicio, cognoms, Licencia, Categoria, Club, Id_Compe, Exclou) "
                                                   "VALUES ('Font', 'Gimnasta 1', 1, 'Aleví', 'Club', 1, false), "
                                                   "('Font', 'Gimnasta 2', 2, 'Aleví', 'Club', 1, true), "
                                                   "('Font', 'Gimnasta 3', 3, 'Aleví', 'Club', 1, false)")));
        const auto exclosos = [&] {
            store::Database q = store::Database::openReadOnly(temp);
            return q.scalar(QStringLiteral("SELECT group_concat(Exclou, ',') FROM (SELECT Exclou FROM Notes ORDER BY cognoms)")).toString();
        };
        common::ScopedScriptedDialogs dialogs;
        queries::ConsulControl w(nullptr, temp, {}, true);
        w.show();
        if (primer) {
            QTest::mouseClick(w.BtExclou, Qt::LeftButton);
            QCOMPARE(exclosos(), QStringLiteral("-1,-1,-1"));
        }
        const QString abans = exclosos(), boto = w.BtExclou->text();
        {
            std::optional<testsupport::BloqueigEscriptura> bloqueig;
            if (bloquejada)
                bloqueig.emplace(temp);
            QTest::mouseClick(w.BtExclou, Qt::LeftButton);
        }
        const QString ara = exclosos();
        if (bloquejada) {
            QCOMPARE(ara, abans);
            QCOMPARE(w.BtExclou->text(), boto);
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->lastMessage().text.startsWith(common::Missatge(1114)), qPrintable(dialogs->lastMessage().text));
        } else {
            QCOMPARE(ara, primer ? QStringLiteral("0,0,0") : QStringLiteral("-1,-1,-1"));
            QCOMPARE(w.BtExclou->text(), common::Missatge(primer ? 482 : 485));
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->lastMessage().text));
        }
        // The grid's ticks are the file's.
        QStringList marques;
        for (int r = 0; r < w.SgGim->rowCount(); ++r)
            marques << (w.SgGim->item(r, 1)->checkState() == Qt::Checked ? QStringLiteral("-1") : QStringLiteral("0"));
        QCOMPARE(marques.join(QLatin1Char(',')), ara);
    }

    // Another computer's change to the query's rows between the control window's load and an edit
    // of a cell (with the write-back into the source on): the edit lands only on the row shown, and
    // only its own field; a row gone, or holding another gymnast now, is said and nothing is written
    // (in the source either).
    void controlCellAfterAnotherChange_data()
    {
        QTest::addColumn<QString>("altre");  // %1: the row id of the row shown first
        QTest::addColumn<int>("missatge");
        QTest::addColumn<QString>("nomFila");  // the name the shown row's record has at the end
        QTest::newRow("nothing") << QString() << 0 << QStringLiteral("Gimnasta 1");
        QTest::newRow("another field changed") << QStringLiteral("UPDATE Notes SET Categoria = 'Cadet' WHERE rowid = %1") << 0
                                               << QStringLiteral("Gimnasta 1");
        QTest::newRow("renamed") << QStringLiteral("UPDATE Notes SET cognoms = 'Gimnasta U' WHERE rowid = %1") << 1336
                                 << QStringLiteral("Gimnasta U");
        QTest::newRow("deleted") << QStringLiteral("DELETE FROM Notes WHERE rowid = %1") << 1330 << QString();
        QTest::newRow("deleted, another on its row id")
            << QStringLiteral("DELETE FROM Notes WHERE rowid = %1; INSERT INTO Notes (rowid, Competicio, cognoms, Licencia, "
                              "Categoria, Club, Id_Compe) VALUES (%1, 'Font', 'Altra', 3, 'Aleví', 'Club', 1)")
            << 1336 << QString();
    }

    void controlCellAfterAnotherChange()
    {
        QFETCH(QString, altre);
        QFETCH(int, missatge);
        QFETCH(QString, nomFila);
        const auto [font, temp] = casControl(QStringLiteral("canvi"), QStringLiteral("Gimnasta 2"), QStringLiteral("2"));
        QVERIFY(!temp.isEmpty());
        const qint64 id = store::Database::open(temp).scalar(QStringLiteral("SELECT rowid FROM Notes WHERE Licencia = 1")).toLongLong();
        common::ScopedScriptedDialogs dialogs;
        queries::ConsulControl w(nullptr, temp, {font}, true);
        w.show();
        QCOMPARE(w.SgGim->item(0, 2)->text(), QStringLiteral("Gimnasta 1"));
        if (!altre.isEmpty()) {
            store::Database altra = store::Database::open(temp);
            for (const QString &sql : altre.arg(id).split(QLatin1Char(';')))
                altra.execute(sql);
        }
        w.ChDades->setChecked(true);
        if (missatge == 0) {
            dialogs->answerButton(QMessageBox::Ok);
            dialogs->answerButton(QMessageBox::Ok);
        }
        w.SgGim->item(0, 6)->setText(QStringLiteral("Nou"));
        QCoreApplication::processEvents();
        if (missatge) {
            QCOMPARE(dialogs->messages().size(), 1);
            QCOMPARE(dialogs->lastMessage().text, common::Missatge(missatge));
        } else {
            QCOMPARE(dialogs->messages().size(), 2);
        }
        store::Database q = store::Database::openReadOnly(temp);
        // The shown record (by its name at the end), the other gymnast and a newcomer on the row id.
        QCOMPARE(q.scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Club = 'Nou'")).toInt(), missatge ? 0 : 1);
        if (!nomFila.isEmpty())
            QCOMPARE(q.rows(QStringLiteral("SELECT cognoms, Club FROM Notes WHERE Licencia = 1")),
                     (QList<QVariantList>{{nomFila, missatge ? QStringLiteral("Club") : QStringLiteral("Nou")}}));
        QCOMPARE(q.scalar(QStringLiteral("SELECT Categoria FROM Notes WHERE Licencia = 1")).toString(),
                 altre.contains(QLatin1String("Cadet")) ? QStringLiteral("Cadet") : nomFila.isEmpty() ? QString() : QStringLiteral("Aleví"));
        QCOMPARE(q.rows(QStringLiteral("SELECT cognoms, Club FROM Notes WHERE Licencia <> 1 ORDER BY Licencia")).size(),
                 altre.contains(QLatin1String("Altra")) ? 2 : 1);
        store::Database s = store::Database::openReadOnly(font);
        QCOMPARE(s.scalar(QStringLiteral("SELECT Club FROM gim WHERE Licencia = 1")).toString(),
                 missatge ? QStringLiteral("Club") : QStringLiteral("Nou"));
        // A refused edit leaves the grid showing the file as it is.
        if (missatge)
            QCOMPARE(w.SgGim->rowCount(), q.scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt());
    }

    void missingCriterionAndReopeningIntoAList()
    {
        const QString a = m_env->path(QStringLiteral("ra.mdb")), b = m_env->path(QStringLiteral("rb.mdb"));
        competicio(a, QStringLiteral("RA"), 5);
        competicio(b, QStringLiteral("RB"), 6);
        common::Settings::write(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"), QString());
        queries::ui::hooks().obrirConsulta = [](const QString &) {};
        common::ScopedScriptedDialogs dialogs;
        const QString desti = m_env->path(QStringLiteral("Reoberta.mdb"));
        {
            queries::Consulta w;
            afegir(w, dialogs, {a, b});
            w.opConsul()->ChPunts->setChecked(true);
            w.opConsul()->ChPercent->setChecked(false);
            // A criterion that no longer exists: Yes takes the default one.
            w.NomCriteri = QStringLiteral("Desapareguda");
            dialogs->answerButton(QMessageBox::Yes);
            QTimer espera;
            QObject::connect(&espera, &QTimer::timeout, [&] {
                if (auto *c = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget())) {
                    espera.stop();
                    c->accept();
                }
            });
            espera.start(20);
            QTest::mouseClick(w.BtCrear, Qt::LeftButton);
            QVERIFY(dialogs->messages().last().text.contains(QStringLiteral("DESAPAREGUDA no existeix.")));
            QCOMPARE(w.NomCriteri, QStringLiteral("(Torvel)"));
            QVERIFY(w.BtDesar->isEnabled());
            {
                store::Database q = store::Database::openReadOnly(w.fitxerTemp());
                QCOMPARE(q.scalar(QStringLiteral("SELECT Criteri FROM Dades")).toString(), QStringLiteral("(Torvel)"));
                QVERIFY(q.scalar(QStringLiteral("SELECT count(*) FROM gim WHERE PuntTot > 0")).toInt() > 0);
            }
            dialogs->answerFile(desti);
            QTest::mouseClick(w.BtDesar, Qt::LeftButton);
            QVERIFY(QFileInfo::exists(desti));
        }
        // A new query listing b, then the saved query opened into it with No on the question:
        // b keeps its place and gets its saved number, a is appended.
        queries::Consulta w;
        dialogs->answerFile(b);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        dialogs->answerFile(desti);
        dialogs->answerButton(QMessageBox::Ok);
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        QCOMPARE(w.LsFitxers, (QStringList{b, a}));
        QCOMPARE(w.LsId, (QStringList{"2", "1"}));
        QCOMPARE(w.FitxerConsulta, desti);
        QCOMPARE(w.NomCriteri, QStringLiteral("(Torvel)"));
        st::ModeConsulta = 0;
    }

    // A save that cannot write the chosen file says why: a full disk or a file in use with Retry
    // (which fails again while the cause stays), no permission or another cause with OK. The
    // built query stays in its working file, unsaved, and the chosen file is not made.
    void failedSaveSaysItsCause_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("missatge");
        QTest::addColumn<bool>("reintent");
        QTest::newRow("disk full") << int(common::ReplaceStep::Write) << ENOSPC << 1118 << true;
        QTest::newRow("read-only folder") << int(common::ReplaceStep::Prepare) << EROFS << 1119 << false;
        QTest::newRow("no permission") << int(common::ReplaceStep::Swap) << EACCES << 1119 << false;
        QTest::newRow("in use") << int(common::ReplaceStep::Swap) << EBUSY << 467 << true;
        QTest::newRow("other") << int(common::ReplaceStep::Flush) << EIO << 1120 << false;
    }

    void failedSaveSaysItsCause()
    {
        QFETCH(int, pas);
        QFETCH(int, error);
        QFETCH(int, missatge);
        QFETCH(bool, reintent);
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        // What a build leaves: the working file and Save on.
        const QString temp = w.fitxerTemp();
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("Consulta.mdb")), temp));
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
        const QByteArray treball = testsupport::contingut(temp);
        w.BtDesar->setEnabled(true);
        const QString desti = m_env->path(QStringLiteral("Causa.mdb"));
        QFile::remove(desti);
        testsupport::FallidaDesament fallida(common::ReplaceStep(pas), QStringLiteral("Causa.mdb"), error);
        dialogs->answerFile(desti);
        if (reintent) {
            dialogs->answerButton(QMessageBox::Retry);
            dialogs->answerButton(QMessageBox::Cancel);
        }
        QTest::mouseClick(w.BtDesar, Qt::LeftButton);
        const auto missatges = dialogs->messages();
        QCOMPARE(missatges.size(), reintent ? 2 : 1);
        for (const auto &m : missatges) {
            QCOMPARE(m.text, common::Missatge(missatge, 1));
            QCOMPARE(m.title, common::Missatge(34, 1));
            QCOMPARE(m.buttons, reintent ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(!QFileInfo::exists(desti));
        QCOMPARE(testsupport::contingut(temp), treball);
        QVERIFY(w.BtDesar->isEnabled());
        QCOMPARE(testsupport::restesDesament(m_env->root()), QStringList());
        QCOMPARE(testsupport::restesDesament(common::Paths::programFolder()), QStringList());
        w.BtDesar->setEnabled(false);
    }

    // A build whose working folder cannot be made in the program folder says why (with Retry where
    // freeing room can help) and builds nothing.
    void buildWithoutAWorkingFolderSaysWhy_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("missatge");
        QTest::addColumn<bool>("reintent");
        QTest::newRow("read-only program folder") << EROFS << 1119 << false;
        QTest::newRow("full program disk") << ENOSPC << 1118 << true;
    }

    void buildWithoutAWorkingFolderSaysWhy()
    {
        QFETCH(int, error);
        QFETCH(int, missatge);
        QFETCH(bool, reintent);
        const QString a = m_env->path(QStringLiteral("sense.mdb"));
        competicio(a, QStringLiteral("Primera"), 5);
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        dialogs->answerFile(a);
        QTest::mouseClick(w.BtAfegir, Qt::LeftButton);
        w.opConsul()->ChPunts->setChecked(false);
        w.opConsul()->ChPercent->setChecked(false);
        dialogs->clear();
        testsupport::FallidaDesament fallida(common::ReplaceStep::Prepare, QStringLiteral(".torvel-query-"), error);
        if (reintent) {
            dialogs->answerButton(QMessageBox::Retry);
            dialogs->answerButton(QMessageBox::Cancel);
        }
        // (Were a build to start, its identity control would be closed at once.)
        QTimer control;
        QObject::connect(&control, &QTimer::timeout, [&] {
            if (auto *c = qobject_cast<queries::ConsulControl *>(QApplication::activeModalWidget()))
                c->accept();
        });
        control.start(20);
        QTest::mouseClick(w.BtCrear, Qt::LeftButton);
        const auto missatges = dialogs->messages();
        QCOMPARE(missatges.size(), reintent ? 2 : 1);
        for (const auto &m : missatges) {
            QCOMPARE(m.text, common::Missatge(missatge, 1));
            QCOMPARE(m.title, common::Missatge(103, 1));
        }
        QVERIFY(!w.BtDesar->isEnabled());
        QCOMPARE(QDir(common::Paths::programFolder()).entryList({QStringLiteral(".torvel-query-*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void closingAnUnsavedBuildAsks()
    {
        common::ScopedScriptedDialogs dialogs;
        queries::Consulta w;
        w.show();
        w.BtDesar->setEnabled(true);
        dialogs->answerButton(QMessageBox::Cancel);
        QTest::mouseClick(w.BtAnular, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs->lastMessage().title, QStringLiteral("Desar consulta"));
        dialogs->answerButton(QMessageBox::No);
        QTest::mouseClick(w.BtAnular, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

TORVEL_TEST_CLASS(TstQueriesWindow)
#include "tst_queries_window.moc"
